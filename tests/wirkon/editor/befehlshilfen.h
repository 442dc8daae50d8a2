// The editor window with its menus for the command tests: objects placed in code, a right click
// that reports the pop-up it opened, modal dialogs answered from a timer, and the box script.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/commondialogs.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/wirkon/editor/editorhilfen.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/editor/editormenues.h"
#include "wirkon/symbols/symboldialoge.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::editor::test {

namespace ui = platform::ui;
using core::TSymbol;

class Befehlsfixture : public ::testing::Test {
 public:
  void SetUp() override {
    ui::Script::clear();
    ui::FileDialogScript::clear();
    ui::CommonDialogScript::clear();
    ui::Script::activate();
    boxes::BildmeldungSetzen([this](const std::string& t) { bildmeldungen.push_back(t); });
    w = std::make_unique<Fenster>();
  }
  void TearDown() override {
    for (QMenu* m : Menues())
      if (m) m->hide();
    w.reset();
    for (std::uint8_t art = 0; art <= core::kLetzteObjektart; ++art)
      symbols::SymboldialogSetzen(static_cast<core::TObjektart>(art), nullptr);
    symbols::TextdialogSetzen(nullptr);
    boxes::BildmeldungSetzen(nullptr);
    ui::Script::deactivate();
    ui::Script::clear();
    ui::FileDialogScript::clear();
    ui::CommonDialogScript::clear();
  }

  TEditor& L() { return w->L(); }
  TEditormenues& M() { return *w->f->Befehle; }
  std::vector<QMenu*> Menues() {
    if (!w) return {};
    return {M().SymbolPopUpMenu, M().TextSymbolPopUpMenu,     M().PfeilPopUpMenu,
            M().EditorPopUpMenu, M().MehrereSymbolePopUpMenu, M().BoxPopUp};
  }

  // A symbol whose centre lies at p.
  TSymbol* Symbol(core::TObjektart art, TPoint p, core::TSymbolgroesse g = core::sgKlein) {
    auto s = symbols::NeuesSymbol(art, &L().Canvas, ++nummer, p, g);
    auto* roh = s.get();
    roh->X -= roh->Mittelpunkt().x - p.x;
    roh->Y -= roh->Mittelpunkt().y - p.y;
    L().Diagramm->Einfuegen(std::move(s));
    L().Neuzeichnen();
    return roh;
  }
  core::TPfeil* Pfeil(TSymbol* von, TSymbol* nach, const std::vector<TPoint>& ecken = {}) {
    auto p = std::make_unique<core::TPfeil>(von, core::sgKlein, &L().Canvas, von->Mittelpunkt());
    for (TPoint e : ecken) p->EckpunktAnhaengen(e);
    p->ZielSetzen(nach);
    p->ImAufbau = 0;
    auto* roh = p.get();
    L().Diagramm->Einfuegen(std::move(p));
    L().Neuzeichnen();
    return roh;
  }
  boxes::TPictureBox* Rahmen(TPoint lage, TPoint groesse = {80, 60}) {
    auto* r = L().Rahmenliste->RahmenErzeugen(&L().Canvas, groesse, lage);
    L().Neuzeichnen();
    return r;
  }

  // A right press (after moving there) and its release; the pop-up it opened, then closed.
  QMenu* Rechtsklick(TPoint p, Qt::KeyboardModifiers m = {}) {
    w->Bewegen(p);
    w->Druecken(p, Qt::RightButton, m);
    QMenu* offen = nullptr;
    for (QMenu* menue : Menues())
      if (menue->isVisible()) offen = offen ? nullptr : menue;
    for (QMenu* menue : Menues()) menue->hide();
    w->Loslassen(p, Qt::RightButton, m);
    return offen;
  }
  // A right click, then an item of the pop-up, as the user chooses it.
  void Befehl(TPoint p, QAction* aktion, Qt::KeyboardModifiers m = {}) {
    Rechtsklick(p, m);
    aktion->trigger();
  }

  // Runs `schritte` on the modal dialog that `oeffnen` shows, as soon as it is shown.
  static void MitDialog(const std::function<void()>& oeffnen,
                        const std::function<void(QDialog&)>& schritte) {
    bool gesehen = false;
    QTimer wache;
    wache.setInterval(0);
    QObject::connect(&wache, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        wache.stop();
        gesehen = true;
        schritte(*d);
      }
    });
    wache.start();
    oeffnen();
    wache.stop();
    EXPECT_TRUE(gesehen);
  }

  std::unique_ptr<Fenster> w;
  std::vector<std::string> bildmeldungen;
  int nummer = 0;
};

}  // namespace wirkon::editor::test
