// The control value's real dialog inside its modal loop, and the state rule it shares with the
// measured value's dialog.
#include "wirkon/dialoge/steuerwertoptionendia.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>

#include "platform/ui/commondialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/wirkon/dialoge/symboldialogtest.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/steuerwe.h"

namespace wirkon::dialoge {
namespace {

using namespace wirkon::core;
using platform::ui::Script;
using symbols::TSteuerwert;
using test::Bearbeiten;
using test::Datensatz;
using test::Durchlauf;
using test::Neu;

// Fixture giving both the control value's and the measured value's dialog, for the state rule they
// share.
class SteuerwertOptionenDia : public test::Symboldialogtest {
 protected:
  TSteuerwertOptionen& S() { return *Symboldialoge().SteuerwertOptionen; }
  TMesswOptionen& M() { return *Symboldialoge().MesswOptionen; }
};

// The two modes, relay condition or bit pattern: the condition field is enabled only for the
// relay, and its text is kept while the bit pattern is chosen.
TEST_F(SteuerwertOptionenDia, RelayConditionOrBitPattern) {
  auto s = Neu<TSteuerwert>(oaSteuerwert, 1);
  Bearbeiten<TSteuerwertOptionen>(*s, S(), [](TSteuerwertOptionen& d) {
    EXPECT_EQ(d.BedingungLabel->text().toStdString(), "Relais auf \"ein\", wenn:");
    // A new control value opens on the bit pattern with the condition field disabled.
    EXPECT_TRUE(d.BitmusterAusgeben->isChecked());
    EXPECT_FALSE(d.BedingungEdit->isEnabled());
    d.RelaisSchalten->click();
    EXPECT_TRUE(d.BedingungEdit->isEnabled());
    d.BedingungEdit->setText("M1>2");
    d.OKBtn->click();
  });
  EXPECT_EQ(s->RelaisSchalten, 1);
  EXPECT_EQ(s->Bedingung, "M1>2");
  EXPECT_EQ(s->Zustand, szGueltig);
  EXPECT_EQ(s->Statustext(), std::string("Steuerwert ") + "ST1" + ". " +
                                 "Ein Relais wird geschaltet, wenn " + "M1>2" + " gilt.");

  // Back to the bit pattern: the condition stays for a later switch.
  Bearbeiten<TSteuerwertOptionen>(*s, S(), [](TSteuerwertOptionen& d) {
    EXPECT_TRUE(d.RelaisSchalten->isChecked());
    EXPECT_TRUE(d.BedingungEdit->isEnabled());
    EXPECT_EQ(d.BedingungEdit->text(), "M1>2");
    d.BitmusterAusgeben->click();
    // While the field is disabled, text set into it is not stored; OK keeps "M1>2".
    EXPECT_FALSE(d.BedingungEdit->isEnabled());
    d.BedingungEdit->setText("anders");
    d.OKBtn->click();
  });
  EXPECT_EQ(s->RelaisSchalten, 0);
  EXPECT_EQ(s->Bedingung, "M1>2");
  EXPECT_EQ(s->Statustext(), "Steuerwert ST1. Es wird ein Bitmuster ausgegeben.");

  // Whatever is typed as a condition is taken without a question.
  Bearbeiten<TSteuerwertOptionen>(*s, S(), [](TSteuerwertOptionen& d) {
    d.RelaisSchalten->click();
    // Even an unfinished expression is taken as typed; the empty box list below shows that no
    // question was asked.
    d.BedingungEdit->setText("x > 1,5 und (");
    d.OKBtn->click();
  });
  EXPECT_TRUE(Script::boxes().empty());
  EXPECT_EQ(s->Bedingung, "x > 1,5 und (");
  EXPECT_EQ(s->Zustand, szGueltig);
}

// Both dialogs decide the state from the name alone.
TEST_F(SteuerwertOptionenDia, StateFromTheNameInBothDialogs) {
  // A name, the output switch, and the version word the dialogs are opened with, with the state
  // and farbindex expected from both dialogs.
  struct Fall {
    const char* was;
    const char* name;
    bool ausgeben;
    std::uint16_t versionswort;
    TSymbolzustand zustand;
    int farbindex;
  };
  // Traced from the table: a valid name gives farbindex 2, or 1 with output; an invalid or empty
  // name gives szNameUngueltig and farbindex 0 whatever the output. Under kVersionOhneSyntax the
  // name is not checked, so "2x" is valid.
  const Fall faelle[] = {
      {"valid", "Licht", false, kStandardVersionswort, szGueltig, 2},
      {"valid and output", "Licht", true, kStandardVersionswort, szGueltig, 1},
      {"invalid name", "2x", false, kStandardVersionswort, szNameUngueltig, 0},
      {"invalid name, output", "2x", true, kStandardVersionswort, szNameUngueltig, 0},
      {"empty name", "", false, kStandardVersionswort, szNameUngueltig, 0},
      {"invalid name under 0x0300", "2x", false, kVersionOhneSyntax, szGueltig, 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    auto s = Neu<TSteuerwert>(oaSteuerwert, 1);
    Bearbeiten<TSteuerwertOptionen>(
        *s, S(),
        [&](TSteuerwertOptionen& d) {
          d.NameEdit->setText(f.name);
          if (f.ausgeben) d.Ausgabe->click();
          d.OKBtn->click();
        },
        f.versionswort);
    EXPECT_EQ(s->Zustand, f.zustand);
    EXPECT_EQ(s->Farbindex, f.farbindex);
    // Output is stored even when the name is invalid.
    EXPECT_EQ(s->Ausgeben, f.ausgeben ? 1 : 0);

    // The same name and output run through the measured value's dialog; the mouse type keeps the
    // channel check from raising a question.
    auto m = Neu<symbols::TMesswert>(oaMesswert, 1);
    Bearbeiten<TMesswOptionen>(
        *m, M(),
        [&](TMesswOptionen& d) {
          d.NameEdit->setText(f.name);
          d.Maus->click();  // asks nothing about the channel
          if (f.ausgeben) d.Ausgabe->click();
          d.OKBtn->click();
        },
        f.versionswort);
    EXPECT_EQ(m->Zustand, f.zustand);
    EXPECT_EQ(m->Farbindex, f.farbindex);
    if (f.zustand == szNameUngueltig) {
      EXPECT_EQ(m->Statustext(), "Name des Messwertes ist kein gültiger Name!");
    }
  }
}

TEST_F(SteuerwertOptionenDia, OkKeepsWhatWasChosenThroughTheStream) {
  auto s = Neu<TSteuerwert>(oaSteuerwert, 4);
  // Consumed by the frame colour button, so the read copy's Rahmenfarbe must be this colour.
  platform::ui::CommonDialogScript::queueColor(RGB(200, 100, 50));
  auto a = Bearbeiten<TSteuerwertOptionen>(*s, S(), [](TSteuerwertOptionen& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Eigenschaften des Steuerwerts \"ST4\"");
    d.NameEdit->setText("Lampe");
    EXPECT_EQ(d.windowTitle().toStdString(), "Eigenschaften des Steuerwerts \"Lampe\"");
    d.BeschreibungEdit->setText("Heizung");
    d.RelaisSchalten->click();
    d.BedingungEdit->setText("T<20");
    d.Ausgabe->click();
    d.RahmenfarbeBtn->click();
    // The click on StandardsVerwenden leaves EigeneFarben at 1, the symbol's own colours.
    d.StandardsVerwenden->click();
    d.Gross->click();
    d.NameGruppe->Knopf(bpUnten)->click();
    d.BeschreibungGruppe->Knopf(bpRechts)->click();
    d.OKBtn->click();
  });
  EXPECT_EQ(a.Geaendert, mrOK);
  EXPECT_EQ(a.Akzeptiert, 1);
  EXPECT_EQ(a.NameGeaendert, 1);
  EXPECT_EQ(a.AlterName, "ST4");
  EXPECT_EQ(a.NeuerName, "Lampe");

  auto gelesen = Durchlauf(*s);
  auto& r = static_cast<TSteuerwert&>(*gelesen);
  EXPECT_EQ(Datensatz(r), Datensatz(*s));
  EXPECT_EQ(r.Name, "Lampe");
  EXPECT_EQ(r.Beschreibung, "Heizung");
  EXPECT_EQ(r.RelaisSchalten, 1);
  EXPECT_EQ(r.Bedingung, "T<20");
  EXPECT_EQ(r.Ausgeben, 1);
  EXPECT_EQ(r.Farbindex, 1);
  EXPECT_EQ(r.Rahmenfarbe, RGB(200, 100, 50));
  EXPECT_EQ(r.EigeneFarben, 1);
  EXPECT_EQ(r.Groesse, sgGross);
  EXPECT_EQ(r.Breite, 56);
  EXPECT_EQ(r.NamePosition, bpUnten);
  EXPECT_EQ(r.BeschreibungPosition, bpRechts);

  // Cancel after changes: the record says nothing changed and keeps the current name.
  const std::string vorher = Datensatz(*s);
  auto b = Bearbeiten<TSteuerwertOptionen>(*s, S(), [](TSteuerwertOptionen& d) {
    d.NameEdit->setText("Anders");
    d.BitmusterAusgeben->click();
    d.AbbrechenBtn->click();
  });
  EXPECT_EQ(b.Geaendert, mrAbbrechen);
  EXPECT_EQ(b.Akzeptiert, 0);
  EXPECT_EQ(b.NameGeaendert, 0);
  EXPECT_EQ(b.AlterName, "Lampe");
  EXPECT_EQ(b.NeuerName, "Lampe");
  EXPECT_EQ(Datensatz(*s), vorher);
}

// A relay byte other than 1 (from a file) is no relay, as the generator reads it.
TEST_F(SteuerwertOptionenDia, StoredRelayByteOtherThanOne) {
  // A relay byte of 7 opens as the bit pattern, Cancel keeps the 7, and OK rewrites it as 0 while
  // keeping the condition.
  auto s = Neu<TSteuerwert>(oaSteuerwert, 1);
  s->RelaisSchalten = 7;
  s->Bedingung = "M1>0";
  const std::string vorher = Datensatz(*s);
  Bearbeiten<TSteuerwertOptionen>(*s, S(), [](TSteuerwertOptionen& d) {
    EXPECT_TRUE(d.BitmusterAusgeben->isChecked());
    EXPECT_FALSE(d.BedingungEdit->isEnabled());
    d.AbbrechenBtn->click();
  });
  EXPECT_EQ(Datensatz(*s), vorher);
  Bearbeiten<TSteuerwertOptionen>(*s, S(), [](TSteuerwertOptionen& d) { d.OKBtn->click(); });
  EXPECT_EQ(s->RelaisSchalten, 0);
  EXPECT_EQ(s->Bedingung, "M1>0");
}

}  // namespace
}  // namespace wirkon::dialoge
