/*
 * Drives TKPOptionenDialog through VorgabenBearbeiten. A zero-delay timer runs each test's steps
 * once the dialog's event loop is running, and the steps end by clicking OK or Cancel. Zustand
 * flattens the states of the buttons, fields and boxes into one string that can be compared. The
 * tests cover the shown defaults, how the method radios lock Pseudo, Cancel leaving the record
 * unchanged against OK taking every field, stored bytes out of range, keeping typed text on
 * reactivation, and the help button.
 */
#include "wirkon/generator/kpoptionendialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include "platform/ui/messagebox.h"

namespace wirkon::generator {
namespace {

// Runs the menu command with `schritte` acting on the shown dialog.
bool Vorgaben(TKPOptionenDialog& d, TKPOptionen& editor,
              const std::function<void(TKPOptionenDialog&)>& schritte) {
  // The timer is queued before VorgabenBearbeiten starts, so it only fires inside that call's
  // event loop.
  QTimer::singleShot(0, &d, [&] { schritte(d); });
  // True after OK, false after Cancel, as the tests below check.
  return VorgabenBearbeiten(d, editor);
}

std::string Zustand(const TKPOptionenDialog& d) {
  // "x" means checked and "-" unchecked; "(aus)" is appended when the widget is disabled. For
  // example, "--x P-(aus)" means Runge-Kutta is chosen and Pseudo is unchecked and locked.
  auto an = [](const QAbstractButton* b) {
    return std::string(b->isChecked() ? "x" : "-") + (b->isEnabled() ? "" : "(aus)");
  };
  // The order is the three integration radios, Pseudo, the three differentiation radios and the
  // two end radios, then the texts and check boxes. substr(0, 6) covers integration and Pseudo;
  // substr(0, 11) also covers "(aus)".
  return an(d.BtnEu) + an(d.BtnEV) + an(d.BtnRK) + " P" + an(d.PseudoBox) + " " + an(d.BtnDQ) +
         an(d.BtnQN) + an(d.BtnFP) + " " + an(d.BtnZe) + an(d.BtnAB) +
         " t0=" + d.Et0->text().toStdString() + " dt=" + d.Edt->text().toStdString() +
         " tEnde=" + d.EtEnde->text().toStdString() + " B=" + d.EBedingung->text().toStdString() +
         " K" + an(d.EKommentare) + " S" + an(d.EStartwerte) + " A" + an(d.EAusgabeAlle) + " " +
         d.EZeitschritte->text().toStdString() + " Ablage=" + d.EAblage->text().toStdString();
}

TEST(KPOptionenDialog, ShowsTheDefaults) {
  EXPECT_STREQ("Optionen - Kernprogrammerzeugung",
               TKPOptionenDialog().windowTitle().toUtf8().constData());
  TKPOptionenDialog d;
  TKPOptionen editor;
  std::string gezeigt;
  EXPECT_FALSE(Vorgaben(d, editor, [&](TKPOptionenDialog& dlg) {
    gezeigt = Zustand(dlg);
    dlg.AbbrechenBtn->click();
  }));
  EXPECT_EQ(gezeigt, "x-- P- x-- x- t0=0 dt=0.1 tEnde=10 B=t > 10 Kx Sx A- 10 Ablage=1");
}

TEST(KPOptionenDialog, MethodRadiosDrivePseudo) {
  TKPOptionenDialog d;
  TKPOptionen editor;
  editor.PseudoSetzen(1);
  std::vector<std::string> schritte;
  Vorgaben(d, editor, [&](TKPOptionenDialog& dlg) {
    schritte.push_back(Zustand(dlg).substr(0, 6));
    dlg.BtnRK->click();
    schritte.push_back(Zustand(dlg).substr(0, 11));
    dlg.BtnEu->click();
    schritte.push_back(Zustand(dlg).substr(0, 6));
    dlg.AbbrechenBtn->click();
  });
  // A stored Pseudo with Euler shows checked; Runge-Kutta clears and locks it.
  EXPECT_EQ(schritte, (std::vector<std::string>{"x-- Px", "--x P-(aus)", "x-- P-"}));
}

TEST(KPOptionenDialog, CancelChangesNothingOkTakesEverything) {
  TKPOptionenDialog d;
  TKPOptionen editor;
  // Junk behind the condition text must still be there after OK.
  editor.Roh()[TKPOptionen::OfsBedingung + 100] = 0x5A;  // junk behind a text
  const TKPOptionen vorher = editor;
  auto aendern = [](TKPOptionenDialog& dlg) {
    dlg.BtnEV->click();
    dlg.BtnFP->click();
    dlg.BtnAB->click();
    // 300 sevens are entered, and only 255 are stored.
    dlg.Et0->setText(QString(300, QLatin1Char('7')));
    dlg.Edt->setText("0.01");
    dlg.EtEnde->setText("20");
    dlg.EBedingung->setText("x < 0");
    dlg.EKommentare->setChecked(false);
    dlg.EStartwerte->setChecked(false);
    dlg.EAusgabeAlle->setChecked(true);
    dlg.EZeitschritte->setText("5");
    // "Ä" must be stored as the single CP1252 byte 0xC4.
    dlg.EAblage->setText("Ä");
  };
  EXPECT_FALSE(Vorgaben(d, editor, [&](TKPOptionenDialog& dlg) {
    aendern(dlg);
    dlg.AbbrechenBtn->click();
  }));
  // Cancel leaves the record equal byte for byte.
  EXPECT_EQ(editor, vorher);

  EXPECT_TRUE(Vorgaben(d, editor, [&](TKPOptionenDialog& dlg) {
    aendern(dlg);
    dlg.OKBtn->click();
  }));
  EXPECT_EQ(editor.Integration(), ivEulerVerbessert);
  EXPECT_EQ(editor.Differentiation(), dvFuenfpunkteNaeherung);
  EXPECT_EQ(editor.Abbruch(), 1);
  EXPECT_EQ(editor.t0(), std::string(255, '7'));
  EXPECT_EQ(editor.dt(), "0.01");
  EXPECT_EQ(editor.tEnde(), "20");
  EXPECT_EQ(editor.Bedingung(), "x < 0");
  EXPECT_EQ(editor.Kommentare(), 0);
  EXPECT_EQ(editor.Startwerte(), 0);
  EXPECT_EQ(editor.AusgabeNurAlle(), 1);
  EXPECT_EQ(editor.Zeitschritte(), "5");
  EXPECT_EQ(editor.TextBytes(TKPText::Ablage), "\xC4");
  // Pseudo ends up 0 because the improved Euler method was chosen.
  EXPECT_EQ(editor.Pseudo(), 0);
  EXPECT_EQ(editor.Reserviert(), 1);
  EXPECT_EQ(editor.Versionswort(), 0x0205);
  EXPECT_EQ(editor.Roh()[TKPOptionen::OfsBedingung + 100], 0x5A);
}

TEST(KPOptionenDialog, StoredBytesOutOfRangeShowTheirEffectiveValues) {
  TKPOptionenDialog d;
  TKPOptionen editor;
  editor.IntegrationSetzen(7);
  editor.DifferentiationSetzen(3);
  editor.AbbruchSetzen(2);
  std::string gezeigt;
  Vorgaben(d, editor, [&](TKPOptionenDialog& dlg) {
    gezeigt = Zustand(dlg).substr(0, 15);
    dlg.AbbrechenBtn->click();
  });
  // Bytes 7, 3 and 2 show as Euler, the difference quotient and the first end radio.
  EXPECT_EQ(gezeigt, "x-- P- x-- x- t");

  // Pseudo stored with Runge-Kutta is not shown and not kept.
  editor = TKPOptionen();
  editor.IntegrationSetzen(ivRungeKutta);
  editor.PseudoSetzen(1);
  Vorgaben(d, editor, [&](TKPOptionenDialog& dlg) {
    gezeigt = Zustand(dlg).substr(0, 11);
    dlg.OKBtn->click();
  });
  EXPECT_EQ(gezeigt, "--x P-(aus)");
  // With Runge-Kutta, OK stores Pseudo as 0.
  EXPECT_EQ(editor.Pseudo(), 0);
}

TEST(KPOptionenDialog, ComingBackFromAnotherProgramKeepsWhatWasTyped) {
  TKPOptionenDialog d;
  // The dialog is shown directly, without VorgabenBearbeiten. The activation event is sent by
  // hand, and OK writes to d.Optionen.
  d.show();
  d.Et0->setText("3");
  QEvent aktiv(QEvent::WindowActivate);
  QApplication::sendEvent(&d, &aktiv);
  EXPECT_EQ(d.Et0->text(), "3");
  d.OKBtn->click();
  EXPECT_EQ(d.Optionen.t0(), "3");
}

TEST(KPOptionenDialog, HelpOpensItsContext) {
  platform::ui::Script::activate();
  platform::ui::Script::clear();
  TKPOptionenDialog d;
  d.HilfeBtn->click();
  // The help button makes exactly one help call, carrying the values checked below.
  ASSERT_EQ(platform::ui::Script::helpCalls().size(), 1u);
  EXPECT_EQ(platform::ui::Script::helpCalls()[0].data, 221u);
  EXPECT_EQ(platform::ui::Script::helpCalls()[0].command, 1u);
}

}  // namespace
}  // namespace wirkon::generator
