// The activation of output windows on a real main window: the reordering of save places, the
// cut state and tool buttons on a switch, and focus that leaves the MDI area for a dialog.
#include "qubra/output/geditaktivierung.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <memory>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/output/geditfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

constexpr const char* kFertig = "Die Reihenfolge der Fenster wurde erfolgreich geändert.";

class Geditaktivierung : public qubtest::Geditfixture {
 protected:
  void SetUp() override {
    Geditfixture::SetUp();
    ASSERT_TRUE(qubtest::waitFor([&] { return form->ErsteAktivierungErledigt; }));
    // The other child is an input window: its activation, followed before the output windows
    // exist, says that no output window is active.
    QObject::connect(form->mdiArea(), &QMdiArea::subWindowActivated, form.get(),
                     [this](QMdiSubWindow* w) {
                       if (w && w == anderes) form->AktivesAusgabefenster = -1;
                     });
    a = Fenster();
    b = Fenster();
    c = Fenster();
    auto* w = new QWidget;
    anderes = form->mdiArea()->addSubWindow(w);
    anderes->resize(200, 100);
    anderes->show();
    Aktivieren(anderes);
    ui::Script::clear();
  }
  void TearDown() override {
    ReihenfolgeZaehler = -1;
    Geditfixture::TearDown();
  }

  static QMdiSubWindow* Sub(Tgedit* f) { return qobject_cast<QMdiSubWindow*>(f->parentWidget()); }
  void Aktivieren(QMdiSubWindow* sub) {
    form->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
  }
  void Aktivieren(Tgedit* f) { Aktivieren(Sub(f)); }
  bool Knopf(const char* name) { return form->Menueleiste->Modell().Knopf(name).enabled; }
  int Fertigmeldungen() const {
    int n = 0;
    for (const ui::BoxRecord& box : ui::Script::boxes())
      n += box.text == QString::fromUtf8(kFertig);
    return n;
  }

  Tgedit *a = nullptr, *b = nullptr, *c = nullptr;
  QMdiSubWindow* anderes = nullptr;
};

TEST_F(Geditaktivierung, DieAktiviertenFensterNehmenDiePlaetzeVonUntenHer) {
  ReihenfolgeAendernBeginnen(*form);
  EXPECT_EQ(ReihenfolgeZaehler, 3);
  Aktivieren(c);
  EXPECT_EQ(c->Speicherreihenfolge, 2);
  Aktivieren(b);
  EXPECT_EQ(b->Speicherreihenfolge, 1);
  // Activating a placed window again gives nothing away.
  Aktivieren(c);
  EXPECT_EQ(c->Speicherreihenfolge, 2);
  EXPECT_EQ(Fertigmeldungen(), 0);
  Aktivieren(a);
  EXPECT_EQ(a->Speicherreihenfolge, 0);
  EXPECT_EQ(ReihenfolgeZaehler, -1);
  EXPECT_EQ(Fertigmeldungen(), 1);
  ASSERT_EQ(ui::Script::boxes().size(), 1U);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
}

TEST_F(Geditaktivierung, DasAktiveAusgabefensterNimmtSofortDenLetztenPlatz) {
  Aktivieren(b);
  ReihenfolgeAendernBeginnen(*form);
  EXPECT_EQ(ReihenfolgeZaehler, 2);
  EXPECT_EQ(b->Speicherreihenfolge, 2);
  Aktivieren(a);
  EXPECT_EQ(a->Speicherreihenfolge, 1);
  Aktivieren(c);
  EXPECT_EQ(c->Speicherreihenfolge, 0);
  EXPECT_EQ(Fertigmeldungen(), 1);
}

TEST_F(Geditaktivierung, EinVerlassenesFensterGiltAlsPlatziert) {
  Aktivieren(a);
  ReihenfolgeAendernBeginnen(*form);
  a->ReihenfolgeGesetzt = 0;  // as if the reordering had begun before a was activated
  Aktivieren(anderes);
  EXPECT_EQ(a->ReihenfolgeGesetzt, 1);
  EXPECT_EQ(ReihenfolgeZaehler, 2);
}

TEST_F(Geditaktivierung, EinModalerDialogLoestKeineAktivierungAus) {
  Aktivieren(b);
  ASSERT_EQ(form->AktivesAusgabefenster, b->Fensternummer);
  // An activation would take a place, a deactivation would mark the window as placed.
  ReihenfolgeZaehler = 3;
  b->ReihenfolgeGesetzt = 0;
  QApplication::setActiveWindow(form.get());
  QApplication::processEvents();
  ASSERT_TRUE(form->isActiveWindow());
  QDialog dialog(form.get());
  bool dialogHatteDenFokus = false;
  QTimer::singleShot(0, &dialog, [&] {
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    dialogHatteDenFokus = dialog.isActiveWindow() && !form->isActiveWindow();
    dialog.accept();
  });
  dialog.exec();
  QApplication::setActiveWindow(form.get());
  QApplication::processEvents();
  EXPECT_TRUE(dialogHatteDenFokus);
  EXPECT_EQ(form->mdiArea()->activeSubWindow(), Sub(b));
  EXPECT_EQ(b->ReihenfolgeGesetzt, 0);
  EXPECT_EQ(ReihenfolgeZaehler, 3);
}

TEST_F(Geditaktivierung, EinWechselVerwirftDenSchnittUndSetztDieKnoepfe) {
  Aktivieren(a);
  EXPECT_EQ(form->AktivesAusgabefenster, 0);
  EXPECT_EQ(form->AktuellesAusgabefenster, 0);
  EXPECT_TRUE(Knopf("bAusgabefensterVorher"));
  EXPECT_FALSE(Knopf("bAusgabefensterNachher"));

  // A cut stays while its window stays the current one, also across another child window.
  const void* schnitt = &a->Ablauf();
  form->Ausschneidefenster = schnitt;
  form->Ausschneideliste = std::make_unique<TObjektliste>();
  Aktivieren(anderes);
  EXPECT_EQ(form->AktivesAusgabefenster, -1);
  EXPECT_EQ(form->AktuellesAusgabefenster, 0);
  Aktivieren(a);
  EXPECT_EQ(form->Ausschneidefenster, schnitt);
  EXPECT_NE(form->Ausschneideliste, nullptr);

  Aktivieren(c);
  EXPECT_EQ(form->AktivesAusgabefenster, 2);
  EXPECT_EQ(form->AktuellesAusgabefenster, 2);
  EXPECT_EQ(form->Ausschneidefenster, nullptr);
  EXPECT_EQ(form->Ausschneideliste, nullptr);
  EXPECT_FALSE(Knopf("bAusgabefensterVorher"));
  EXPECT_TRUE(Knopf("bAusgabefensterNachher"));
  EXPECT_EQ(form->Menueleiste->Modell().Fensterart, FensterartAusgabe);

  Aktivieren(b);
  EXPECT_TRUE(Knopf("bAusgabefensterVorher"));
  EXPECT_TRUE(Knopf("bAusgabefensterNachher"));
}

}  // namespace
}  // namespace qubra
