// A main window for tests of the windows below the main program, in the real one's place: an MDI
// frame whose menu bar follows the active child's kind, run control on a window of its own, and
// nothing of the main window's own commands, message handlers or life cycle. `Basis` is
// THauptfenster or an interface derived from it (the project's stand-in adds its own part).
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages/types.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubtest {

template <class Basis>
class HauptfensterattrappeAuf : public Basis, private qubra::TLauffenster {
 protected:
  qubra::TLaufsteuerung lauf_{*this};

 public:
  using Basis::AusgabefensterListe;
  using Basis::Auswahlmodus;
  using Basis::Bildzwischenspeicher;
  using Basis::Entwicklungsmodus;
  using Basis::Menueleiste;
  using Basis::Projektpfad;

  HauptfensterattrappeAuf() {
    mdi_ = new QMdiArea(this);
    this->setCentralWidget(mdi_);
    Menueleiste = new qubra::TMenueleiste(this, mdi_);
    QObject::connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
      if (!w && mdi_->currentSubWindow()) return;
      MenueleisteAufbauen(qubra::FensterartVon(w));
      UpdateMenuItems();
    });
    MenueleisteAufbauen(qubra::FensterartKeines);
  }

  QMdiArea* mdiArea() const override { return mdi_; }
  void MenueleisteAufbauen(std::uint8_t art) override {
    Menueleiste->Modell().MenueleisteAufbauen(art, Entwicklungsmodus);
    Menueleiste->Abgleichen();
  }
  // The item states from what every window sees of the main window.
  void UpdateMenuItems(QObject* = nullptr) override {
    qubra::TMenuelage l;
    l.kernLaeuft = lauf_.KernLaeuft;
    l.auswahl = Auswahlmodus != 0;
    l.entwicklung = Entwicklungsmodus;
    l.ausgabefenster = AusgabefensterListe.Anzahl();
    l.kinder = !mdi_->subWindowList().isEmpty();
    l.compilerVorhanden = qubra::CompilerVorhanden;
    l.projektpfadGesetzt = !Projektpfad.empty();
    if (QMdiSubWindow* aktiv = mdi_->currentSubWindow())
      l.aktivesKind = qubra::FensterartVon(aktiv);
    l.bildzwischenspeicher = Bildzwischenspeicher;
    l.editiermodus = qubra::Editiermodus;
    Menueleiste->Modell().UpdateMenuItems(l, {});
    Menueleiste->Abgleichen();
  }
  qubra::TLaufsteuerung& Lauf() override { return lauf_; }
  // The output windows as the real main window gives them: focusing a slider and the run's
  // window state reach them.
  std::vector<qubra::TAusgabefensterAblauf*> AblaufFenster() const override {
    std::vector<qubra::TAusgabefensterAblauf*> r;
    for (int i = 0; i < AusgabefensterListe.Anzahl(); ++i)
      if (auto* f = dynamic_cast<qubra::TAusgabefensterAblauf*>(AusgabefensterListe.Element(i)))
        r.push_back(f);
    return r;
  }
  void mErneutstartenClick() override {}
  void FormKeyDown(QKeyEvent*) override {}
  void FormKeyPress(const QString&) override {}
  void FormKeyUp(QKeyEvent*) override {}

 private:
  platform::messages::HWND Hauptfenster() const override { return 0; }
  void Freigeben(bool) override {}
  bool Freigegeben() const override { return true; }
  void Statustext(const std::string&) override {}
  void MenuesAktualisieren() override { UpdateMenuItems(); }
  qubra::TMenuemodell& Menuemodell() override { return Menueleiste->Modell(); }
  void MenuesAbgleichen() override { Menueleiste->Abgleichen(); }
  int Meldung(const std::string&, platform::ui::Buttons, platform::ui::Icon) override { return 0; }
  qubra::TAusgabefensterAblauf* AktivesAblauffenster() const override { return nullptr; }

  QMdiArea* mdi_ = nullptr;
};

using Hauptfensterattrappe = HauptfensterattrappeAuf<qubra::THauptfenster>;

}  // namespace qubtest
