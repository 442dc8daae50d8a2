// The measured value's real dialog inside its modal loop: type and range buttons, the channel
// checks against the open diagram, and what reaches the generated core program.
#include "wirkon/dialoge/messwoptionendia.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/commondialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/wirkon/dialoge/symboldialogtest.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/generator/kp_erzeuger.h"
#include "wirkon/symbols/messwert.h"

namespace wirkon::dialoge {
namespace {

using namespace wirkon::core;
using platform::ui::IDNO;
using platform::ui::IDYES;
using platform::ui::Script;
using symbols::TMesswert;
using test::Bearbeiten;
using test::Datensatz;
using test::Durchlauf;
using test::Neu;

// Fixture for the measured value's dialog: it keeps a diagram of placed values for the dialog's
// channel checks and hands out rising numbers for them.
class MesswOptionenDia : public test::Symboldialogtest {
 protected:
  // Dereferences the dialog pointer held by Symboldialoge(), so that pointer must be set before
  // any test calls this.
  TMesswOptionen& M() { return *Symboldialoge().MesswOptionen; }

  // A measured value placed in the diagram (in front of the others), drawn valid unless
  // `farbindex` is 0.
  TMesswert* Setzen(const std::string& name, std::uint8_t art, const std::string& kanal,
                    std::uint8_t farbindex = 2) {
    // The pre-increment numbers placed values 1, 2, 3… in placement order, and the counter is
    // never reset, so numbers keep rising across the cases of one test; names are set explicitly
    // just below.
    auto m = Neu<TMesswert>(oaMesswert, ++n_);
    m->Name = name;
    m->Messart = art;
    m->Kanal = kanal;
    // A farbindex of 0 also marks the state as an invalid name; the case "a value drawn invalid on
    // the same channel" relies on this to see no clash warning.
    m->Zustand = farbindex ? szGueltig : szNameUngueltig;
    m->Farbindex = farbindex;
    // The raw pointer is taken before the move hands ownership to the diagram; it stays usable
    // until the diagram is emptied.
    auto* roh = m.get();
    diagramm_.Einfuegen(std::move(m));
    return roh;
  }

  // Texts of every message box recorded since the last Script::clear(), in order; each box must be
  // a Yes/No warning, so any other kind of box fails the test here.
  std::vector<std::string> Fragen() const {
    std::vector<std::string> t;
    for (const auto& b : Script::boxes()) {
      EXPECT_EQ(b.icon, platform::ui::Icon::Warning);
      EXPECT_EQ(b.buttons, platform::ui::Buttons::YesNo);
      t.push_back(b.text.toStdString());
    }
    return t;
  }

  // Holds the values placed by Setzen; EdgeCases empties it at the start of each case.
  TListeVisuellerObjekte diagramm_;
  int n_ = 0;
};

// Maps a type byte to its radio button; any byte not matched above, whatever its value, falls to
// the bit pattern button.
QRadioButton* Typknopf(TMesswOptionen& d, std::uint8_t messart) {
  switch (messart) {
    case symbols::maZaehlrad:
      return d.Zaehlrad;
    case symbols::maSonar:
      return d.Sonar;
    case symbols::maMaus:
      return d.Maus;
    case symbols::maSpannung:
      return d.Spannungsmessung;
    case symbols::maImpulse:
      return d.ImpulseZaehlen;
    default:
      return d.BitmusterEinlesen;
  }
}

// The expected questions are compared with the dialog's texts character for character, so these
// strings must follow them exactly.
std::string Positiv() { return "Kanalnummer muss positiv sein! Trotzdem fortfahren?"; }
// For example, ZuGross(3) yields "…höchstmögliche Kanalnummer 3. Trotzdem fortfahren?", the
// question for a counter wheel on channel 4.
std::string ZuGross(int hoechster) {
  return "Die Nummer des gewählten Kanals ist zu groß; für den gewählten Messtyp ist die "
         "höchstmögliche Kanalnummer " +
         std::to_string(hoechster) + ". Trotzdem fortfahren?";
}
std::string Ganzzahl() { return "\"Kanal\" muß eine ganze Zahl sein! Trotzdem fortfahren?"; }
std::string Benutzt(const std::string& name) {
  return "Dieser Kanal wird schon von " + name + " benutzt. Trotzdem fortfahren?";
}

// Table of cases, each run against a fresh diagram: values placed first, then the edited value,
// the dialog driven, answers queued, and either the unchanged record (dialog left open) or the
// stored type, range and channel checked.
TEST_F(MesswOptionenDia, EdgeCases) {
  // Another measured value placed before the edited one; a farbindex of 0 draws it invalid.
  struct Anderer {
    const char* name;
    std::uint8_t art;
    const char* kanal;
    std::uint8_t farbindex = 2;
  };
  // vorher adjusts the edited value before the dialog opens, schritte run inside the dialog,
  // antworten are queued just before OK, and fragen lists the expected questions in order; the
  // last three fields are what OK must store.
  struct Fall {
    const char* was;
    std::vector<Anderer> diagramm;  // placed in this order: the last placed comes first
    std::function<void(TMesswert&)> vorher;
    std::function<void(TMesswOptionen&)> schritte;
    std::vector<int> antworten;
    std::vector<std::string> fragen;
    bool bleibtOffen;
    std::uint8_t messart;
    std::uint8_t messbereich;
    std::string kanal;
  };
  // Builds a step that clicks the type button and then types the channel; kanal points to a string
  // literal, so capturing the pointer is enough.
  auto typ = [](std::uint8_t art, const char* kanal) {
    return [art, kanal](TMesswOptionen& d) {
      Typknopf(d, art)->click();
      d.KanalEdit->setText(kanal);
    };
  };
  // Leaves the edited value as the loop made it: a new counter wheel with an empty channel.
  const auto nichts = [](TMesswert&) {};
  using namespace symbols;
  // Where the dialog stays open the expected channel is "", the edited value's channel before
  // opening, because nothing is written. In "each clash once", M4 on channel 2 raises nothing, and
  // M3 is asked about before M1 because the last placed value comes first.
  const Fall faelle[] = {
      {"4 with the counter wheel asks for 3 at most; No keeps the dialog open",
       {},
       nichts,
       typ(maZaehlrad, "4"),
       {IDNO},
       {ZuGross(3)},
       true,
       maZaehlrad,
       0,
       ""},
      {"x with the mouse asks nothing and is stored as typed",
       {},
       nichts,
       typ(maMaus, "x"),
       {},
       {},
       false,
       maMaus,
       0,
       "x"},
      {"a second valid sonar on channel 1 warns about the first",
       {{"M1", maSonar, "1"}},
       nichts,
       typ(maSonar, "1"),
       {IDYES},
       {Benutzt("M1")},
       false,
       maSonar,
       0,
       "1"},
      {"a counter wheel on a valid sonar's channel warns",
       {{"M1", maSonar, "1"}},
       nichts,
       typ(maZaehlrad, "1"),
       {IDYES},
       {Benutzt("M1")},
       false,
       maZaehlrad,
       0,
       "1"},
      {"a sonar on a valid counter wheel's channel warns",
       {{"M1", maZaehlrad, "1"}},
       nichts,
       typ(maSonar, "1"),
       {IDYES},
       {Benutzt("M1")},
       false,
       maSonar,
       0,
       "1"},
      {"a value drawn invalid on the same channel does not",
       {{"M1", maSonar, "1", 0}},
       nichts,
       typ(maSonar, "1"),
       {},
       {},
       false,
       maSonar,
       0,
       "1"},
      {"another type on the same channel does not",
       {{"M1", maMaus, "1"}, {"M3", maImpulse, "1"}},
       nichts,
       typ(maSonar, "1"),
       {},
       {},
       false,
       maSonar,
       0,
       "1"},
      {"channel texts meet as numbers",
       {{"M1", maImpulse, "+2"}},
       nichts,
       typ(maImpulse, " 2"),
       {IDYES},
       {Benutzt("M1")},
       false,
       maImpulse,
       0,
       " 2"},
      {"a value carrying the name typed is no other one",
       {{"M1", maSonar, "1"}},
       [](TMesswert&) {},
       [&](TMesswOptionen& d) {
         // Typing "M1" as the edited value's own name makes the placed M1 count as the edited
         // value, so no clash question comes.
         typ(maSonar, "1")(d);
         d.NameEdit->setText("M1");
       },
       {},
       {},
       false,
       maSonar,
       0,
       "1"},
      {"the edited value, renamed, is no clash with itself",
       {},
       [](TMesswert& m) {
         // Makes the edited value itself look like a valid sonar on channel 1; renaming it must
         // still not make it clash with itself, so identity, not the name, excludes it.
         m.Messart = maSonar;
         m.Kanal = "1";
         m.Farbindex = 2;
       },
       [](TMesswOptionen& d) { d.NameEdit->setText("Weg"); },
       {},
       {},
       false,
       maSonar,
       0,
       "1"},
      {"each clash once, in diagram order",
       {{"M1", maSonar, "1"}, {"M3", maZaehlrad, "1"}, {"M4", maSonar, "2"}},
       nichts,
       typ(maSonar, "1"),
       {IDYES, IDYES},
       {Benutzt("M3"), Benutzt("M1")},
       false,
       maSonar,
       0,
       "1"},
      {"the first No ends the checks",
       {{"M1", maZaehlrad, "0"}},
       nichts,
       typ(maZaehlrad, "0"),
       {IDNO},
       {Positiv()},
       true,
       maZaehlrad,
       0,
       ""},
      {"a No to a later check keeps it open too",
       {{"M1", maZaehlrad, "0"}},
       nichts,
       typ(maZaehlrad, "0"),
       {IDYES, IDNO},
       {Positiv(), Benutzt("M1")},
       true,
       maZaehlrad,
       0,
       ""},
      {"a voltage value switched to pulse counting keeps its range",
       {},
       [](TMesswert& m) {
         // Stored as voltage in range 2, so the dialog opens with Bereich[2] checked and enabled.
         m.Messart = maSpannung;
         m.Messbereich = 2;
         m.Kanal = "1";
       },
       [](TMesswOptionen& d) {
         EXPECT_TRUE(d.Bereich[2]->isChecked());
         EXPECT_TRUE(d.Bereich[2]->isEnabled());
         d.ImpulseZaehlen->click();
         // Pulse counting disables every range button, yet OK still writes the range 2 kept from
         // before.
         for (QRadioButton* b : d.Bereich) EXPECT_FALSE(b->isEnabled());
       },
       {},
       {},
       false,
       maImpulse,
       2,
       "1"},
  };
  // The order inside each case matters: clear, place, add the edited value, set the diagram,
  // snapshot, then open.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // Emptying the diagram and the script keeps earlier cases' values and boxes out of this case's
    // checks and of Fragen().
    diagramm_.Leeren();
    Script::clear();
    for (const Anderer& a : f.diagramm) Setzen(a.name, a.art, a.kanal, a.farbindex);
    // The edited value is in the diagram too, as in the editor.
    auto* m = Setzen("M2", symbols::maZaehlrad, "");
    // Made to look freshly created: state new and farbindex 0, unless vorher overrides them.
    m->Zustand = szNeu;
    m->Farbindex = 0;
    f.vorher(*m);
    // The dialog checks channels against this diagram, a fixture member that outlives the call.
    M().DiagrammSetzen(&diagramm_);
    // Snapshot of the whole record; a dialog left open and then cancelled must leave it byte for
    // byte.
    const std::string vorher = Datensatz(*m);
    bool offen = false;
    // Bearbeiten drives the lambda inside the dialog's modal loop and returns the edit record
    // checked below.
    auto a = Bearbeiten<TMesswOptionen>(*m, M(), [&](TMesswOptionen& d) {
      f.schritte(d);
      // Queued after the steps, so each question OK raises takes the next answer in order; with
      // "the first No ends the checks", the single No stops before the clash with M1 is asked
      // about.
      for (int antwort : f.antworten) Script::queueAnswer(antwort);
      d.OKBtn->click();
      // Still visible after OK means a No kept the dialog open; Cancel then closes it, so the
      // record must read mrAbbrechen and keep every byte.
      offen = d.isVisible();
      if (offen) d.AbbrechenBtn->click();
    });
    EXPECT_EQ(Fragen(), f.fragen);
    EXPECT_EQ(offen, f.bleibtOffen);
    if (f.bleibtOffen) {
      EXPECT_EQ(Datensatz(*m), vorher);
      EXPECT_EQ(a.Geaendert, mrAbbrechen);
      continue;
    }
    EXPECT_EQ(a.Geaendert, mrOK);
    EXPECT_EQ(m->Messart, f.messart);
    EXPECT_EQ(m->Messbereich, f.messbereich);
    EXPECT_EQ(m->Kanal, f.kanal);
    // After OK the state is valid even though the edited value started out as new.
    EXPECT_EQ(m->Zustand, szGueltig);
  }
}

// Every type with the channel texts that matter: which questions come, in which order, and
// what Yes to all of them writes.
TEST_F(MesswOptionenDia, ChecksByTypeAndChannel) {
  // One type and one channel text, with the questions expected when OK is clicked.
  struct Fall {
    std::uint8_t messart;
    const char* kanal;
    std::vector<std::string> fragen;
  };
  using namespace symbols;
  // Highest channels traced from the table: pulses 6, counter wheel 3, sonar 1, voltage 8. Mouse
  // and bit pattern ask only about 0 and negative numbers, taking any other text. For the other
  // types "", "3.0" and a number too big for an int all count as no whole number.
  const Fall faelle[] = {
      {maImpulse, "0", {Positiv()}},
      {maImpulse, "-1", {Positiv()}},
      {maImpulse, "6", {}},
      {maImpulse, "7", {ZuGross(6)}},
      {maImpulse, "x", {Ganzzahl()}},
      {maZaehlrad, "0", {Positiv()}},
      {maZaehlrad, "-1", {Positiv()}},
      {maZaehlrad, "3", {}},
      {maZaehlrad, "4", {ZuGross(3)}},
      {maZaehlrad, "x", {Ganzzahl()}},
      {maZaehlrad, "", {Ganzzahl()}},
      {maZaehlrad, "3.0", {Ganzzahl()}},
      {maZaehlrad, "99999999999999999999", {Ganzzahl()}},
      {maSonar, "0", {Positiv()}},
      {maSonar, "-1", {Positiv()}},
      {maSonar, "1", {}},
      {maSonar, "2", {ZuGross(1)}},
      {maSonar, "x", {Ganzzahl()}},
      {maMaus, "0", {Positiv()}},
      {maMaus, "-1", {Positiv()}},
      {maMaus, "2147483647", {}},
      {maMaus, "2147483648", {}},
      {maMaus, "x", {}},
      {maMaus, "", {}},
      {maSpannung, "0", {Positiv()}},
      {maSpannung, "-1", {Positiv()}},
      {maSpannung, "8", {}},
      {maSpannung, "9", {ZuGross(8)}},
      {maSpannung, "x", {Ganzzahl()}},
      {maBitmuster, "0", {Positiv()}},
      {maBitmuster, "-1", {Positiv()}},
      {maBitmuster, "2147483647", {}},
      {maBitmuster, "2147483648", {}},
      {maBitmuster, "x", {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.messart) + " \"" + f.kanal + "\"");
    Script::clear();
    // A fresh value per case; no diagram is set in this test, so no clash question is expected.
    auto m = Neu<TMesswert>(oaMesswert, 1);
    Bearbeiten<TMesswOptionen>(*m, M(), [&](TMesswOptionen& d) {
      Typknopf(d, f.messart)->click();
      d.Bereich[1]->click();  // only a voltage measurement takes it
      d.KanalEdit->setText(f.kanal);
      d.OKBtn->click();  // the script answers Yes
    });
    EXPECT_EQ(Fragen(), f.fragen);
    EXPECT_EQ(m->Messart, f.messart);
    // The range is written only for a voltage measurement; every other type stores 0 even though
    // Bereich[1] was clicked.
    EXPECT_EQ(m->Messbereich, f.messart == symbols::maSpannung ? 1 : 0);
    EXPECT_EQ(m->Kanal, f.kanal);
    EXPECT_EQ(m->Zustand, szGueltig);
    // Yes to every question still yields a valid value drawn with farbindex 2.
    EXPECT_EQ(m->Farbindex, 2);
  }
}

// The range buttons are enabled only while the voltage button is checked, and a chosen range
// survives switching the type away and back.
TEST_F(MesswOptionenDia, RangeButtonsFollowTheVoltageButton) {
  auto m = Neu<TMesswert>(oaMesswert, 1);
  Bearbeiten<TMesswOptionen>(*m, M(), [](TMesswOptionen& d) {
    // A new value opens as a counter wheel with range 0 checked and every range button disabled.
    EXPECT_TRUE(d.Zaehlrad->isChecked());
    EXPECT_TRUE(d.Bereich[0]->isChecked());
    for (QRadioButton* b : d.Bereich) EXPECT_FALSE(b->isEnabled());
    d.Spannungsmessung->click();
    for (QRadioButton* b : d.Bereich) EXPECT_TRUE(b->isEnabled());
    d.Bereich[3]->click();
    // Switching to the mouse disables the range buttons, but the choice of range 3 is kept and
    // written after switching back.
    d.Maus->click();
    for (QRadioButton* b : d.Bereich) EXPECT_FALSE(b->isEnabled());
    d.Spannungsmessung->click();
    d.KanalEdit->setText("2");
    d.OKBtn->click();
  });
  EXPECT_EQ(m->Messart, symbols::maSpannung);
  EXPECT_EQ(m->Messbereich, 3);
  EXPECT_EQ(m->Statustext(),
            "Messwert M1. Es wird eine Spannung im Messbereich 0.01 Volt gemessen.");
  // Reopened, the range buttons are enabled from the start.
  Bearbeiten<TMesswOptionen>(*m, M(), [](TMesswOptionen& d) {
    EXPECT_TRUE(d.Spannungsmessung->isChecked());
    EXPECT_TRUE(d.Bereich[3]->isChecked());
    for (QRadioButton* b : d.Bereich) EXPECT_TRUE(b->isEnabled());
    d.AbbrechenBtn->click();
  });
}

// A type or range from a file that no button shows: nothing checked; Cancel keeps the byte,
// OK writes the last value of the row.
TEST_F(MesswOptionenDia, StoredTypeOrRangeNoButtonShows) {
  // A stored type and range, and what OK must write for each.
  struct Fall {
    std::uint8_t messart, messbereich;
    std::uint8_t nachOK_messart, nachOK_messbereich;
  };
  // {3, 7, 3, 3}: type 3 has a button and range 7 has none, so OK writes range 3, the last of
  // Bereich[0..3]. Where the stored type has no button (9 or 200), OK writes type 3 and leaves the
  // range byte as stored, 1 or 255.
  const Fall faelle[] = {{9, 1, 3, 1}, {3, 7, 3, 3}, {200, 255, 3, 255}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.messart) + "/" + std::to_string(f.messbereich));
    auto m = Neu<TMesswert>(oaMesswert, 1);
    m->Messart = f.messart;
    m->Messbereich = f.messbereich;
    m->Kanal = "2";
    m->NamePosition = 0;  // no centre button: OK writes Links
    const std::string vorher = Datensatz(*m);
    auto keiner = [&](TMesswOptionen& d) {
      // Only the button of the stored type may be checked; for a type with no button, none is.
      for (auto art : {0, 1, 2, 3, 4, 5})
        EXPECT_EQ(Typknopf(d, static_cast<std::uint8_t>(art))->isChecked(), art == f.messart);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Bereich[i]->isChecked(), i == f.messbereich);
      // The name group of this dialog has no centre button, so a stored position 0 shows
      // unchecked.
      EXPECT_EQ(d.NameGruppe->Knopf(bpMitte), nullptr);
    };
    Bearbeiten<TMesswOptionen>(*m, M(), [&](TMesswOptionen& d) {
      keiner(d);
      d.AbbrechenBtn->click();
    });
    // Cancel must keep the out-of-range bytes as read, not the values OK would write.
    EXPECT_EQ(Datensatz(*m), vorher);
    Bearbeiten<TMesswOptionen>(*m, M(), [&](TMesswOptionen& d) {
      keiner(d);
      d.OKBtn->click();
    });
    EXPECT_EQ(m->Messart, f.nachOK_messart);
    EXPECT_EQ(m->Messbereich, f.nachOK_messbereich);
    EXPECT_EQ(m->NamePosition, bpLinks);
  }
}

TEST_F(MesswOptionenDia, OkKeepsWhatWasChosenThroughTheStream) {
  auto m = Neu<TMesswert>(oaMesswert, 1);
  // Queued before opening, so the name group's font button receives this choice.
  platform::ui::CommonDialogScript::queueFont(platform::ui::FontChoice{"Arial", 12, true});
  auto a = Bearbeiten<TMesswOptionen>(*m, M(), [](TMesswOptionen& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Eigenschaften des Messwerts \"M1\"");
    d.NameEdit->setText("Weg");
    EXPECT_EQ(d.windowTitle().toStdString(), "Eigenschaften des Messwerts \"Weg\"");
    d.BeschreibungEdit->setText("Strecke");
    d.KanalEdit->setText("1");
    d.Sonar->click();
    // Output ticked makes a valid value draw with farbindex 1, as the read copy's Farbindex shows.
    d.Ausgabe->click();
    d.Mittel->click();
    d.NameGruppe->Knopf(bpRechts)->click();
    d.BeschreibungGruppe->Knopf(bpLinks)->click();
    // Clicking the description's switch clears BeschreibungZeigen to 0.
    d.BeschreibungGruppe->Schalter->click();
    d.NameGruppe->SchriftartAendern->click();
    d.OKBtn->click();
  });
  EXPECT_EQ(a.Geaendert, mrOK);
  EXPECT_EQ(a.Akzeptiert, 1);
  EXPECT_EQ(a.NameGeaendert, 1);
  EXPECT_EQ(a.AbgeleiteterNameGeaendert, 0);
  EXPECT_EQ(a.AlterName, "M1");
  EXPECT_EQ(a.NeuerName, "Weg");
  EXPECT_EQ(m->Statustext(),
            "Messwert Weg. Es wird eine Strecke per Sonarmeter gemessen. Wird in QUBRA "
            "ausgegeben.");

  // Durchlauf returns a second object read back from the first; equal Datensatz strings show that
  // every field set here survives the stream.
  auto gelesen = Durchlauf(*m);
  auto& r = static_cast<TMesswert&>(*gelesen);
  EXPECT_EQ(Datensatz(r), Datensatz(*m));
  EXPECT_EQ(r.Name, "Weg");
  EXPECT_EQ(r.Beschreibung, "Strecke");
  EXPECT_EQ(r.Kanal, "1");
  EXPECT_EQ(r.Messart, symbols::maSonar);
  EXPECT_EQ(r.Ausgeben, 1);
  EXPECT_EQ(r.Zustand, szGueltig);
  EXPECT_EQ(r.Farbindex, 1);
  EXPECT_EQ(r.Groesse, sgMittel);
  EXPECT_EQ(r.Breite, 40);
  EXPECT_EQ(r.NamePosition, bpRechts);
  EXPECT_EQ(r.BeschreibungPosition, bpLinks);
  EXPECT_EQ(r.BeschreibungZeigen, 0);
  EXPECT_EQ(r.NameFont.Name, "Arial");
  EXPECT_EQ(r.NameFont.Style, TFont::fsBold);
}

// From the dialog into the generated program: the channel as the generator reads it.
TEST_F(MesswOptionenDia, ChannelReachesTheCoreProgram) {
  // A channel text and generated lines that must each appear somewhere in the output.
  struct Fall {
    const char* kanal;
    std::vector<std::string> zeilen;
  };
  // Channel "2" reaches the generator as the argument of mes_p and mes_wp. The non-numeric "x"
  // yields the forms without a channel, mes and mes_w, and a different second argument to
  // m_bereich.
  const Fall faelle[] = {
      {"2", {"m_bereich(1, 2);", "mes_p(2);", "M1:=mes_wp(2);"}},
      {"x", {"m_bereich(1, 1);", "mes;", "M1:=mes_w;"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.kanal);
    // A diagram per case, so the generator sees only this one value.
    TListeVisuellerObjekte diagramm;
    diagramm.Einfuegen(Neu<TMesswert>(oaMesswert, 1));
    // Erstes is the value just inserted, and the diagram owns it.
    auto& m = static_cast<TMesswert&>(*diagramm.Erstes);
    // Set to this local diagram and reset to nullptr at the end of the case, before the diagram is
    // destroyed.
    M().DiagrammSetzen(&diagramm);
    Bearbeiten<TMesswOptionen>(m, M(), [&](TMesswOptionen& d) {
      d.Spannungsmessung->click();
      d.Bereich[1]->click();
      d.KanalEdit->setText(f.kanal);
      d.OKBtn->click();  // "x" is no whole number: the script answers Yes
    });
    // Stops this case if the value is not valid, since the lines below would then say nothing
    // about the channel.
    ASSERT_EQ(m.Zustand, szGueltig);
    generator::TKP_Erzeuger erzeuger;
    generator::TZeilen zeilen;
    // Vorbereiten must run on the diagram before Erzeugen writes the lines.
    erzeuger.Vorbereiten(diagramm, generator::TKPOptionen());
    erzeuger.Erzeugen(zeilen);
    std::vector<std::string> ohneEinzug;
    // Each line is copied and its leading spaces stripped, so indentation does not matter; a line
    // of only spaces becomes empty, since find_first_not_of returns npos.
    for (std::string z : zeilen) {
      z.erase(0, z.find_first_not_of(' '));
      ohneEinzug.push_back(z);
    }
    // Each expected line only has to appear somewhere; the order of the generated lines is not
    // checked.
    for (const std::string& z : f.zeilen)
      EXPECT_NE(std::find(ohneEinzug.begin(), ohneEinzug.end(), z), ohneEinzug.end()) << z;
    M().DiagrammSetzen(nullptr);
  }
}

}  // namespace
}  // namespace wirkon::dialoge
