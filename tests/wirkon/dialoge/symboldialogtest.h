// What the tests of the real properties dialogs share: a fresh installation per test, new
// symbols, their stored records, and a run of a symbol's properties operation whose steps act on
// the dialog inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/commondialogs.h"
#include "platform/ui/messagebox.h"
#include "wirkon/core/streams.h"
#include "wirkon/core/syntax.h"
#include "wirkon/dialoge/symboldialogeinstallieren.h"
#include "wirkon/symbols/symboldialoge.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::dialoge::test {

using core::TObjektart;
using core::TSymbol;
using core::TVO_EinstellungsAenderung;

// Focus leaving or reaching an edit, as a tab key would move it.
inline void FokusVerlassen(QWidget* w) {
  QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(w, &e);
}
inline void FokusErhalten(QWidget* w) {
  QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(w, &e);
}

// Scripted message boxes and common dialogs, the dialogs installed; all undone afterwards.
class Symboldialogtest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::VisobjKlassenRegistrieren();
    symbols::SymbolklassenRegistrieren();
    platform::ui::Script::clear();
    platform::ui::CommonDialogScript::clear();
    platform::ui::Script::activate();
    VordefinierteKonstanten().clear();
    KonstantenListeneditorSetzen({});
    SymboldialogeInstallieren();
  }
  void TearDown() override {
    SymboldialogeEntfernen();
    KonstantenListeneditorSetzen({});
    VordefinierteKonstanten().clear();
    platform::ui::Script::deactivate();
    platform::ui::Script::clear();
    platform::ui::CommonDialogScript::clear();
  }
};

template <class S = TSymbol>
std::unique_ptr<S> Neu(TObjektart art, int n = 1) {
  auto s = symbols::NeuesSymbol(art, nullptr, n, {100, 100}, core::sgKlein);
  return std::unique_ptr<S>(static_cast<S*>(s.release()));
}

inline std::string Datensatz(const TSymbol& s) {
  core::TObjectStream w;
  w.FormatversionSetzen(5);
  w.ObjektSchreiben(&s);
  return w.Inhalt();
}

inline std::unique_ptr<TSymbol> Durchlauf(const TSymbol& s) {
  core::TObjectStream r(Datensatz(s));
  r.FormatversionSetzen(5);
  return r.BesitzLesen<TSymbol>();
}

// Runs the symbol's properties operation; `schritte` act on the shown dialog inside its modal
// loop and must close it. Returns the change record.
template <class D>
TVO_EinstellungsAenderung Bearbeiten(TSymbol& s, D& dialog, const std::function<void(D&)>& schritte,
                                     std::uint16_t versionswort = core::kStandardVersionswort) {
  bool lief = false;
  QTimer::singleShot(0, &dialog, [&] {
    lief = true;
    EXPECT_TRUE(dialog.isVisible());
    schritte(dialog);
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the steps left the dialog open";
      dialog.reject();
    }
  });
  TVO_EinstellungsAenderung a;
  s.EigenschaftenBearbeiten(versionswort, a);
  EXPECT_TRUE(lief);
  return a;
}

}  // namespace wirkon::dialoge::test
