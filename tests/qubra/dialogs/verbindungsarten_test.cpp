// The pages P1 and P2 on the real dialog (offscreen) for the kinds besides absolute: what each
// kind button writes and shows, bindings from files that fit no list, and the follower's target
// picked in the window.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/elements/punktverbindung.h"
#include "tests/qubra/dialogs/verbindungsfixture.h"

namespace qubra {
namespace {

using qubtest::Waehlen;

// Uses the fixture's six elements L, G, B, T, R and M as they are; each test opens the properties
// dialog on one of them and works the P1 or P2 page.
class Verbindungsarten : public qubtest::Verbindungsfixture {};

// Resets a binding to the plain absolute kind: constant axes, fixed scaling, automatic origin and
// no reference element (BezugIndex -1). Cases start from it and then clear AutoNullpunkt or set a
// reference.
void Absolut(TPunktverbindung& v) {
  v.Art = vaAbsolut;
  v.XVariable = v.YVariable = "[ konstant ]";
  v.XSkalierungsvariable = v.YSkalierungsvariable = "*";
  v.XSkalierung = v.YSkalierung = saFest;
  v.AutoNullpunkt = 1;
  v.BezugIndex = -1;
}

// True only when all five origin controls of the absolute frame are hidden. The relative-to kind
// is expected to hide every one of them.
bool NullpunktknoepfeVerborgen(const TfrPunktverbindung& r) {
  return r.bAbsolutAbsNullpunktSetzen->isHidden() && r.bAbsolutRelNullpunkt->isHidden() &&
         r.bAbsolutNullpunktLoeschen->isHidden() && r.cAbsolutRelNullpunkt->isHidden() &&
         r.bAbsolutWaehlen->isHidden();
}

TEST_F(Verbindungsarten, Randfaelle) {
  // One row of the table: the element, the page opened (1 or 2), a setup run before the dialog
  // opens, and the steps on the open dialog. The loop below adds a check that the other page's
  // kind is left alone.
  struct Fall {
    const char* fall;
    int element;
    int punkt;  // 1 page P1, 2 page P2
    std::function<void()> vorher;
    std::function<void(Teigenschaftenform&, TfrPunktverbindung&, TAnimationselement&)> bedienen;
  };
  // Picks the binding behind page 1 or page 2, so the loop can read the page that the case does
  // not work on.
  const auto seite = [](TAnimationselement& e, int punkt) -> TPunktverbindung& {
    return punkt == 1 ? *e.VerbindungP1 : *e.VerbindungP2;
  };
  const Fall faelle[] = {
      {"Fixiert, P2 absolut", L, 1, [&] { Absolut(*El(L)->VerbindungP2); },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         // Set before the click so the check shows that fixing P1 while P2 is still absolute hides
         // the background box and its label, whatever ImBildhintergrund holds.
         e.ImBildhintergrund = 1;
         r.bfixiert->click();
         EXPECT_EQ(e.VerbindungP1->Art, vaFixiert);
         EXPECT_TRUE(r.cFixiertBildhintergrund->isHidden());
         EXPECT_TRUE(r.lFixiertBildhintergrund->isHidden());
       }},
      {"Fixiert, beide fixiert, im Hintergrund", L, 1, [&] { El(L)->ImBildhintergrund = 1; },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         // With both points fixed the box is shown and mirrors ImBildhintergrund. A click writes
         // the toggled value straight into the element, here 1 to 0.
         EXPECT_FALSE(r.cFixiertBildhintergrund->isHidden());
         EXPECT_TRUE(r.cFixiertBildhintergrund->isChecked());
         r.cFixiertBildhintergrund->click();
         EXPECT_EQ(e.ImBildhintergrund, 0);
       }},
      {"Fixiert, beide fixiert, davor", L, 1, [&] { El(L)->ImBildhintergrund = 0; },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         EXPECT_FALSE(r.cFixiertBildhintergrund->isChecked());
         r.cFixiertBildhintergrund->click();
         EXPECT_EQ(e.ImBildhintergrund, 1);
       }},
      {"Fixiert, ImBildhintergrund 7 aus einer Datei", T, 1, [&] { El(T)->ImBildhintergrund = 7; },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement&) {
         // A stored 7 still shows the box as checked: a value other than 0 or 1 read from a file
         // does not hide it.
         EXPECT_FALSE(r.cFixiertBildhintergrund->isHidden());
         EXPECT_TRUE(r.cFixiertBildhintergrund->isChecked());
       }},
      {"Reihenvektor nie im Hintergrund", R, 1, [] {},
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement&) {
         // The loop has fixed both of R's points, yet the box stays hidden for the row vector.
         EXPECT_TRUE(r.cFixiertBildhintergrund->isHidden());
       }},
      {"Konst. Form", L, 2, [&] { El(L)->ImBildhintergrund = 1; },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         // ImBildhintergrund was set to 1 beforehand. Constant form on P2 clears it, sets fixed
         // scaling and automatic origin, and leaves P1 fixed.
         r.bkonstanteform->click();
         const TPunktverbindung& v = *e.VerbindungP2;
         EXPECT_EQ(v.Art, vaKonstForm);
         EXPECT_EQ(v.XSkalierung, saFest);
         EXPECT_EQ(v.AutoNullpunkt, 1);
         EXPECT_EQ(e.ImBildhintergrund, 0);
         EXPECT_EQ(e.VerbindungP1->Art, vaFixiert);
       }},
      {"Nachlaeufer ohne Masterpunkt: das Element selbst", L, 1, [] {},
       [](Teigenschaftenform& dlg, TfrPunktverbindung& r, TAnimationselement& e) {
         // With no master element (the loop sets -1), the follower's target falls back to the
         // element itself at P1, code 0. The dialog also marks L as its selected element.
         r.bnachlaeufer->click();
         const TPunktverbindung& v = *e.VerbindungP1;
         EXPECT_EQ(v.Art, vaNachlaeufer);
         EXPECT_EQ(v.BezugIndex, L);
         EXPECT_EQ(v.BezugPunkt, 0);
         EXPECT_EQ(r.cNachlaeuferElement->currentText(), QStringLiteral("L"));
         EXPECT_EQ(r.cNachlaeuferPunkt->currentText(), QStringLiteral("P1"));
         EXPECT_FALSE(r.bNachlaeuferElementnamenZeigen->isChecked());
         EXPECT_EQ(dlg.Auswahlelement, L);
       }},
      {"Nachlaeufer ohne Masterpunkt: das erste Element", T, 1,
       [&] { f->Ablauf().Masterelement = -1; },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         // Opened on T with no master, the target is L, the first element, rather than T itself.
         r.bnachlaeufer->click();
         EXPECT_EQ(e.VerbindungP1->BezugIndex, L);
         EXPECT_EQ(r.cNachlaeuferElement->currentText(), QStringLiteral("L"));
       }},
      {"Nachlaeufer am Masterpunkt (P2 des Reihenvektors)", L, 2,
       [&] {
         // The master point becomes the follower's default target. For R, code 2 is shown as "P2",
         // while "P3" stores code 1 (see the case after next).
         f->Ablauf().Masterelement = R;
         f->Ablauf().Masterpunkt = 2;
       },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         r.bnachlaeufer->click();
         EXPECT_EQ(e.VerbindungP2->BezugIndex, R);
         EXPECT_EQ(e.VerbindungP2->BezugPunkt, 2);
         EXPECT_EQ(r.cNachlaeuferElement->currentText(), QStringLiteral("R"));
         EXPECT_EQ(r.cNachlaeuferPunkt->currentText(), QStringLiteral("P2"));
       }},
      {"Text als Ziel: nur P1", L, 1, [] {},
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         r.bnachlaeufer->click();
         Waehlen(r.cNachlaeuferElement, QStringLiteral("T"));
         // A text offers only P1, so choosing T leaves one point entry and stores code 0.
         EXPECT_EQ(r.cNachlaeuferPunkt->count(), 1);
         EXPECT_EQ(r.cNachlaeuferPunkt->currentText(), QStringLiteral("P1"));
         EXPECT_EQ(e.VerbindungP1->BezugIndex, T);
         EXPECT_EQ(e.VerbindungP1->BezugPunkt, 0);
       }},
      {"Reihenvektor als Ziel, sein P3", L, 1, [] {},
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         r.bnachlaeufer->click();
         Waehlen(r.cNachlaeuferElement, QStringLiteral("R"));
         // Choosing R's "P3" stores point code 1, not 3.
         Waehlen(r.cNachlaeuferPunkt, QStringLiteral("P3"));
         EXPECT_EQ(e.VerbindungP1->BezugIndex, R);
         EXPECT_EQ(e.VerbindungP1->BezugPunkt, 1);
       }},
      {"Relativ zu P2 am Reihenvektor", R, 1, [] {},
       [&](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         // Relative-to on R's P1 page keeps the absolute kind, turns off the automatic origin and
         // refers to R's code 2. The origin is copied from the member P3, whose coordinates become
         // NullpunktX and NullpunktY. The title still names "P2", since code 2 is shown as P2 for
         // the row vector.
         r.bRelativZu->click();
         const TPunktverbindung& v = *e.VerbindungP1;
         const TPunkt p3 = static_cast<TReihenvektor&>(e).P3;
         EXPECT_EQ(v.Art, vaAbsolut);
         EXPECT_EQ(v.AutoNullpunkt, 0);
         EXPECT_EQ(v.BezugIndex, R);
         EXPECT_EQ(v.BezugPunkt, 2);
         EXPECT_EQ(v.Bezugspunkt(), &static_cast<TReihenvektor&>(e).P3);
         EXPECT_EQ(v.NullpunktX, p3.x);
         EXPECT_EQ(v.NullpunktY, p3.y);
         EXPECT_EQ(r.xabsolut->title(), QStringLiteral(" Verbindung: relativ zu P2 "));
         EXPECT_TRUE(NullpunktknoepfeVerborgen(r));
       }},
      {"Relativ zu P1 auf Seite P2", L, 2, [] {},
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         // The factor 2.5 is set first to show that relative-to replaces it. The axis becomes "[
         // Versatz ]" with the x offset as factor: L's P1 is (40, 40) and P2 stays (140, 100), so
         // 140 - 40 = 100.000.
         e.VerbindungP2->XFaktor = platform::Real48::fromDouble(2.5);
         r.bRelativZu->click();
         const TPunktverbindung& v = *e.VerbindungP2;
         EXPECT_EQ(v.BezugIndex, L);
         EXPECT_EQ(v.BezugPunkt, 0);
         EXPECT_EQ(v.Bezugspunkt(), &e.P1);
         EXPECT_EQ(v.NullpunktX, 40);
         EXPECT_EQ(v.NullpunktY, 40);
         EXPECT_EQ(r.xabsolut->title(), QStringLiteral(" Verbindung: relativ zu P1 "));
         // The offset of P2 from P1 is what the axes show.
         EXPECT_EQ(r.cAbsolutX->currentText(), QStringLiteral("[ Versatz ]"));
         EXPECT_EQ(r.eAbsolutFaktorX->text(), QStringLiteral("100.000"));
         EXPECT_EQ(e.P2, (TPunkt{140, 100}));
       }},
      {"gespeichert relativ zu P2", L, 1,
       [&] {
         // Stored as absolute with no automatic origin and a reference to L's own point code 1. On
         // opening, this is recognised as relative-to, not as absolute.
         TPunktverbindung& v = *El(L)->VerbindungP1;
         Absolut(v);
         v.AutoNullpunkt = 0;
         v.BezugIndex = L;
         v.BezugPunkt = 1;
         v.NullpunktX = 140;
         v.NullpunktY = 100;
       },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         EXPECT_TRUE(r.bRelativZu->isChecked());
         EXPECT_FALSE(r.babsolut->isChecked());
         EXPECT_TRUE(NullpunktknoepfeVerborgen(r));
         EXPECT_EQ(r.xabsolut->title(), QStringLiteral(" Verbindung: relativ zu P2 "));
         EXPECT_EQ(e.VerbindungP1->BezugIndex, L);
       }},
      {"gespeichert mit fremdem Bezug bleibt absolut", L, 1,
       [&] {
         // A reference to another element (M) does not count as relative-to. The page opens as
         // absolute with the origin buttons shown.
         TPunktverbindung& v = *El(L)->VerbindungP1;
         Absolut(v);
         v.AutoNullpunkt = 0;
         v.BezugIndex = M;
         v.BezugPunkt = 1;
       },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement&) {
         EXPECT_TRUE(r.babsolut->isChecked());
         EXPECT_FALSE(r.bAbsolutRelNullpunkt->isHidden());
       }},
      {"Fixiert nach gescheiterter Pruefung auf P2", L, 2, [] {},
       [](Teigenschaftenform& dlg, TfrPunktverbindung& r, TAnimationselement& e) {
         // Choosing w in G makes P2's X check fail and disables OK. Switching the page to fixed
         // then sets both P2 validity flags back to 1 and enables OK again.
         r.babsolut->click();
         Waehlen(r.cAbsolutX, QStringLiteral("w"));
         Waehlen(r.cAbsolutXIn, QStringLiteral("G"));
         ASSERT_FALSE(dlg.bok->isEnabled());
         EXPECT_EQ(dlg.P2XGueltig, 0);
         r.bfixiert->click();
         EXPECT_EQ(dlg.P2XGueltig, 1);
         EXPECT_EQ(dlg.P2YGueltig, 1);
         EXPECT_TRUE(dlg.bok->isEnabled());
         EXPECT_EQ(e.VerbindungP2->Art, vaFixiert);
       }},
      {"gespeichert relativ, Variable fehlt", L, 1,
       [&] {
         TPunktverbindung& v = *El(L)->VerbindungP1;
         // A relative binding as a file might hold it: an X entry "v=2" that fits no list entry as
         // it stands, and a Y variable "fehlt" that is not in the list at all.
         v.Art = vaRelativ;
         v.XVariable = "v=2";
         v.YVariable = "fehlt";
         v.XFaktor = platform::Real48::fromDouble(0.5);
       },
       [](Teigenschaftenform&, TfrPunktverbindung& r, TAnimationselement& e) {
         EXPECT_TRUE(r.brelativ->isChecked());
         EXPECT_TRUE(r.brelativ->isHidden());
         EXPECT_FALSE(r.xrelativ->isHidden());
         // "v=2" is shown as "v" and the missing Y as "[ 0 ]". Dx's stored factor 0.500 is shown
         // but disabled, and the Dy factor is hidden because its axis is "[ 0 ]".
         EXPECT_EQ(r.cRelativDx->currentText(), QStringLiteral("v"));
         EXPECT_EQ(r.cRelativDy->currentText(), QStringLiteral("[ 0 ]"));
         EXPECT_EQ(r.eRelativFaktorDx->text(), QStringLiteral("0.500"));
         EXPECT_FALSE(r.eRelativFaktorDx->isEnabled());
         EXPECT_TRUE(r.eRelativFaktorDy->isHidden());
         // Nothing is written while the page is filled.
         EXPECT_EQ(e.VerbindungP1->YVariable, "fehlt");
         // The first user choice writes the whole page back: Y becomes "w", X is rewritten as the
         // shown "v", and the X factor stays 0.5.
         Waehlen(r.cRelativDy, QStringLiteral("w"));
         EXPECT_EQ(e.VerbindungP1->YVariable, "w");
         EXPECT_EQ(e.VerbindungP1->XVariable, "v");
         EXPECT_EQ(e.VerbindungP1->XFaktor.toDouble(), 0.5);
       }},
      {"unbekannte Art", L, 1, [&] { El(L)->VerbindungP1->Art = 9; },
       [](Teigenschaftenform& dlg, TfrPunktverbindung& r, TAnimationselement& e) {
         EXPECT_EQ(r.Artknoepfe->checkedButton(), nullptr);
         EXPECT_EQ(e.VerbindungP1->Art, 9);
         EXPECT_TRUE(dlg.bok->isEnabled());
       }},
  };
  // Every case starts from no master element and both points of every element fixed, so earlier
  // cases' kinds do not leak in. ImBildhintergrund is not reset here, so cases that depend on it
  // set it in their setup.
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    f->Ablauf().Masterelement = -1;
    for (int i = 0; i < f->Elemente().Anzahl(); ++i) {
      El(i)->VerbindungP1->Art = vaFixiert;
      El(i)->VerbindungP2->Art = vaFixiert;
    }
    fall.vorher();
    // The point picked when opening equals the page number. The other page's kind is read before
    // the steps and compared after them, and OK closes the dialog before the next case.
    Oeffnen(fall.element, fall.punkt, [&](Teigenschaftenform& dlg) {
      // A kind change on one page leaves the other page's binding alone.
      const int andere = fall.punkt == 1 ? 2 : 1;
      const std::uint8_t art = seite(*El(fall.element), andere).Art;
      fall.bedienen(dlg, fall.punkt == 1 ? *dlg.frP1 : *dlg.frP2, *El(fall.element));
      EXPECT_EQ(seite(*El(fall.element), andere).Art, art);
      dlg.bok->click();
    });
  }
}

// A follower stored with a target outside the list shows entries that exist and keeps its binding
// until the user chooses.
TEST_F(Verbindungsarten, NachlaeuferzielAusserhalb) {
  // -1 lies before the list and 999 past its end. The combos must still land on valid entries,
  // while the stored BezugIndex and BezugPunkt stay untouched until the user picks.
  for (std::int16_t ziel : {std::int16_t{-1}, std::int16_t{999}}) {
    SCOPED_TRACE(ziel);
    TPunktverbindung& v = *El(L)->VerbindungP1;
    v.Art = vaNachlaeufer;
    v.BezugIndex = ziel;
    v.BezugPunkt = 2;
    Oeffnen(L, 1, [&](Teigenschaftenform& dlg) {
      const TfrPunktverbindung& r = *dlg.frP1;
      EXPECT_TRUE(r.bnachlaeufer->isChecked());
      EXPECT_GE(r.cNachlaeuferElement->currentIndex(), 0);
      EXPECT_GE(r.cNachlaeuferPunkt->currentIndex(), 0);
      EXPECT_LT(r.cNachlaeuferPunkt->currentIndex(), r.cNachlaeuferPunkt->count());
      EXPECT_EQ(El(L)->VerbindungP1->BezugIndex, ziel);
      EXPECT_EQ(El(L)->VerbindungP1->BezugPunkt, 2);
      dlg.bok->click();
    });
  }
}

// The user's road to a follower: "Punkt wählen" hands over to the window, the first click selects
// M, the second picks its P2 handle; the dialog comes back with M and P2 chosen.
TEST_F(Verbindungsarten, NachlaeuferzielGewaehlt) {
  // A zero-interval timer polls the event loop until the form is in follower-target pick mode and
  // no properties dialog is visible. Only then does it click into the window: (110, 165) lies on
  // M's line from (60, 150) to (160, 180), since 150 + 0.3 * 50 = 165, and (160, 180) is M's P2
  // handle.
  bool geklickt = false;
  QTimer fensterwahl;
  fensterwahl.setInterval(0);
  QObject::connect(&fensterwahl, &QTimer::timeout, &fensterwahl, [&] {
    const auto* d = dynamic_cast<const Teigenschaftenform*>(eigenschaftenform);
    if (form->Auswahlmodus != amNachlaeuferziel || (d && d->isVisible())) return;
    fensterwahl.stop();
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(110, 165));
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(160, 180));
    geklickt = true;
  });
  std::unique_ptr<qubtest::Dialogbedienung> wieder;
  Oeffnen(L, 2, [&](Teigenschaftenform& dlg) {
    TfrPunktverbindung& r = *dlg.frP2;
    r.bnachlaeufer->click();
    // The handler for the reopened dialog must be armed before "Punkt wählen" is clicked, because
    // the dialog returns after the pick, within that click's handling.
    wieder = std::make_unique<qubtest::Dialogbedienung>([&](Teigenschaftenform& d) {
      const TfrPunktverbindung& s = *d.frP2;
      EXPECT_TRUE(s.bnachlaeufer->isChecked());
      EXPECT_EQ(s.cNachlaeuferElement->currentText(), QStringLiteral("M"));
      EXPECT_EQ(s.cNachlaeuferPunkt->currentText(), QStringLiteral("P2"));
      EXPECT_EQ(El(L)->VerbindungP2->BezugIndex, M);
      // M's P2 is stored as point code 1.
      EXPECT_EQ(El(L)->VerbindungP2->BezugPunkt, 1);
      // Selected again, its P2 picked as before the opening.
      EXPECT_EQ(El(L)->Ausgewaehlt, 1);
      EXPECT_EQ(El(L)->P2Gewaehlt, 1);
      EXPECT_EQ(El(L)->P1Gewaehlt, 0);
      d.bok->click();
    });
    // Started just before the click, so the poll can only fire once the dialog has handed over to
    // the window.
    fensterwahl.start();
    r.bNachlaeuferWaehlen->click();
    EXPECT_FALSE(dlg.isVisible());
  });
  // The clicks happened, the reopened dialog was handled, the binding was kept after OK, and the
  // form left pick mode.
  EXPECT_TRUE(geklickt);
  ASSERT_TRUE(wieder && wieder->gelaufen());
  EXPECT_EQ(El(L)->VerbindungP2->Art, vaNachlaeufer);
  EXPECT_EQ(El(L)->VerbindungP2->BezugIndex, M);
  EXPECT_EQ(El(L)->VerbindungP2->BezugPunkt, 1);
  EXPECT_EQ(form->Auswahlmodus, amKeiner);
}

// A pick that ends on no element leaves the follower where it was chosen before and the points
// picked as before the opening.
TEST_F(Verbindungsarten, NachlaeuferwahlAbgebrochen) {
  // Escape in pick mode ends the pick on no element. The reopened dialog still shows the follower
  // kind chosen before the pick, with P1 unpicked while it is open.
  bool abgebrochen = false;
  QTimer fensterwahl;
  fensterwahl.setInterval(0);
  QObject::connect(&fensterwahl, &QTimer::timeout, &fensterwahl, [&] {
    const auto* d = dynamic_cast<const Teigenschaftenform*>(eigenschaftenform);
    if (form->Auswahlmodus != amNachlaeuferziel || (d && d->isVisible())) return;
    fensterwahl.stop();
    QTest::keyClick(f, Qt::Key_Escape);
    abgebrochen = true;
  });
  std::unique_ptr<qubtest::Dialogbedienung> wieder;
  Oeffnen(L, 1, [&](Teigenschaftenform& dlg) {
    dlg.frP1->bnachlaeufer->click();
    wieder = std::make_unique<qubtest::Dialogbedienung>([&](Teigenschaftenform& d) {
      EXPECT_EQ(El(L)->VerbindungP1->Art, vaNachlaeufer);
      EXPECT_EQ(El(L)->P1Gewaehlt, 0);
      d.bok->click();
    });
    fensterwahl.start();
    dlg.frP1->bNachlaeuferWaehlen->click();
  });
  EXPECT_TRUE(abgebrochen);
  ASSERT_TRUE(wieder && wieder->gelaufen());
  // After the dialog closes, P1 is picked again, as it was when the dialog was opened with point
  // 1.
  EXPECT_EQ(El(L)->P1Gewaehlt, 1);
  EXPECT_EQ(El(L)->VerbindungP1->Art, vaNachlaeufer);
}

}  // namespace
}  // namespace qubra
