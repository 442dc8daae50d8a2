// The monitoring and settings dialog: the listing, the composing of a freestyle program, its
// presets and its generation, and the flags, in the real frame and editor window.
#include "wirkon/programm/expertendialg.h"
#include "wirkon/editor/editordatei.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/generator/vollmodell.h"
#include "wirkon/dialoge/kobediag.h"
#include "wirkon/dialoge/konstoptionendia.h"
#include "wirkon/dialoge/symboldialogeinstallieren.h"
#include "wirkon/dokumentdialoge/startdia.h"
#include "wirkon/editor/dateimenue.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/generator/textfenster.h"
#include "wirkon/programm/dateityp.h"
#include "wirkon/programm/programmstart.h"
#include "wirkon/programm/verbindung.h"

namespace wirkon::programm {
namespace {

namespace fs = std::filesystem;
namespace gt = generator::test;
namespace ui = platform::ui;
using generator::TKP_Erzeuger;
using Zeilen = std::vector<std::string>;

// ===== Composing =====

TEST(TFreistilprogramm, EdgeCasesOfTheCommands) {
  // The four commands that the table drives on TFreistilprogramm; each case names one of them.
  enum Befehl { Einfuegen, Hoch, Runter, Weg };
  // One case: the lines and selected index before, the command, then the lines and selection
  // expected after; -1 stands for no selection in every case here.
  struct Fall {
    const char* was;
    Zeilen vorher;
    int auswahl;
    Befehl befehl;
    Zeilen nachher;
    int auswahlNachher;
  } faelle[] = {
      {"insert, nothing selected: appended",
       {"A", "B", "C"},
       -1,
       Einfuegen,
       {"A", "B", "C", "X"},
       -1},
      {"insert, line 2 selected: before it",
       {"A", "B", "C"},
       1,
       Einfuegen,
       {"A", "X", "B", "C"},
       1},
      {"insert into an empty list", {}, -1, Einfuegen, {"X"}, -1},
      {"up on the first line: nothing", {"A", "B", "C"}, 0, Hoch, {"A", "B", "C"}, 0},
      {"up on line 3", {"A", "B", "C"}, 2, Hoch, {"A", "C", "B"}, 1},
      {"down on the last line: nothing", {"A", "B", "C"}, 2, Runter, {"A", "B", "C"}, 2},
      {"down on line 1", {"A", "B", "C"}, 0, Runter, {"B", "A", "C"}, 1},
      {"delete the last of three", {"A", "B", "C"}, 2, Weg, {"A", "B"}, 1},
      {"delete the middle one", {"A", "B", "C"}, 1, Weg, {"A", "C"}, 1},
      {"delete the only line", {"A"}, 0, Weg, {}, -1},
      {"up without a selection", {"A", "B"}, -1, Hoch, {"A", "B"}, -1},
      {"down without a selection", {"A", "B"}, -1, Runter, {"A", "B"}, -1},
      {"delete without a selection", {"A", "B"}, -1, Weg, {"A", "B"}, -1},
  };
  // Each case builds a fresh program from its own lines and selection, so no case sees another's
  // result; SCOPED_TRACE labels a failure with the case's text.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TFreistilprogramm p{f.vorher, f.auswahl};
    switch (f.befehl) {
      case Einfuegen:
        p.Einfuegen("X");
        break;
      case Hoch:
        p.Hoch();
        break;
      case Runter:
        p.Runter();
        break;
      case Weg:
        p.Weg();
        break;
    }
    EXPECT_EQ(p.Zeilen, f.nachher);
    // Deleting the last of three leaves index 1 on the new last line, and deleting the middle
    // keeps index 1 on the line that moved up. Deleting the only line gives -1, and an insert
    // keeps the index it had.
    EXPECT_EQ(p.Auswahl, f.auswahlNachher);
  }
}

// ===== The listing =====

TUeberwachung Zustand() {
  // A state with every field set. The three flags keep their defaults, which the expected listing
  // shows as active.
  TUeberwachung u;
  u.Programmordner = "/opt/wirkon/";
  u.Qubraordner = "/opt/wirkon/";
  u.QubraFenster = 4660;
  u.Dokumentname = "FALL.WKN";
  u.Dokumentordner = "/home/lehrer/modelle/";
  u.Geaendert = true;
  u.Autor = "Müller";
  u.Pfad = "/home/lehrer/modelle/";
  // Five recent-file slots, the last three empty. The listing writes a line for every slot, so an
  // empty one still yields four spaces.
  u.Dateien = {"/home/lehrer/modelle/FALL.WKN", "/tmp/a.wkn", "", "", ""};
  u.Standardbefehl = "\"/opt/wirkon/wirkon\" %f";
  return u;
}

// The expected listing has 33 lines, with the modified-document wording, the handle, every slot
// and the three flags shown as on.
TEST(Ueberwachungsliste, ModifiedDocumentWithEveryFlagOn) {
  EXPECT_EQ(Ueberwachungsliste(Zustand()), (Zeilen{"Wirkon V1.5d",
                                                   "",
                                                   "Heimatverzeichnis von Wirkon :",
                                                   "   /opt/wirkon/",
                                                   "",
                                                   "Gefundene QUBRA Version :",
                                                   "   Qubra 2.x gefunden in : /opt/wirkon/",
                                                   "   QUBRA Winhandle : 4660",
                                                   "",
                                                   "Aktives Projekt ist : FALL.WKN",
                                                   "   Es ist gespeichert in : ",
                                                   "     /home/lehrer/modelle/",
                                                   "   Es ist seit dem letzten Speichern ",
                                                   "   geändert worden.",
                                                   "",
                                                   "",
                                                   "Wirkon Config Information :",
                                                   "   Def. Autor : Müller",
                                                   "   Def. Pfad  : /home/lehrer/modelle/",
                                                   "   Folgende Dateien werden im Dateimenü",
                                                   "   geführt :",
                                                   "    /home/lehrer/modelle/FALL.WKN",
                                                   "    /tmp/a.wkn",
                                                   "    ",
                                                   "    ",
                                                   "    ",
                                                   "   Beim Laden/Speichern Info zeigen : aktiv",
                                                   "   Stiller Import aktiv",
                                                   "   QUBRA 99 wird bevorzugt",
                                                   "",
                                                   "",
                                                   "Default-Tool für WKN-Dateien ist :",
                                                   "   \"/opt/wirkon/wirkon\" %f"}));
}

// Turning everything off keeps 33 lines: each switch swaps lines in place and adds or drops none,
// so the indexes below match the full listing's.
TEST(Ueberwachungsliste, SavedDocumentWithEveryFlagOff) {
  TUeberwachung u = Zustand();
  u.Geaendert = false;
  u.InfoZeigen = u.StillerImport = u.Qubra99Bevorzugen = false;
  u.QubraFenster = 0;
  u.Standardbefehl.clear();
  const Zeilen z = Ueberwachungsliste(u);
  ASSERT_EQ(z.size(), 33u);
  EXPECT_EQ(z[7], "   QUBRA Winhandle : 0");
  EXPECT_EQ(Zeilen(z.begin() + 12, z.begin() + 14),
            (Zeilen{"   Seit dem letzten Speichern wurden", "   keine Änderungen vorgenommen."}));
  EXPECT_EQ(Zeilen(z.begin() + 26, z.begin() + 29),
            (Zeilen{"   Beim Laden/Speichern Info zeigen : nicht aktiv",
                    "   Stiller Import nicht aktiv", "   QUBRA 2.x wird bevorzugt"}));
  // An empty default command still leaves its indented line: three spaces and nothing after them.
  EXPECT_EQ(z.back(), "   ");
}

// ===== Freestyle generation =====

std::string Golden(const char* name) {
  // Reads a reference text whole, in binary mode, so its bytes are compared exactly as stored.
  std::ifstream in(std::string(QUB_GOLDEN_DIR) + "/" + name + ".txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Joins the lines from index `ab` on, each followed by a newline; Text(z, 3) drops the first
// three, and an `ab` at or past the end gives an empty string.
std::string Text(const Zeilen& z, std::size_t ab = 0) {
  std::string t;
  for (std::size_t i = ab; i < z.size(); ++i) t += z[i] + "\n";
  return t;
}

// The three lines every freestyle output begins with: rule, title, rule.
const Zeilen kKopf = {kFreistilRegel, kFreistilTitel, kFreistilRegel};

TEST(FreistilSchreiben, TheEulerPresetWritesTheAutomaticEulerBlocks) {
  core::VisobjKlassenRegistrieren();
  symbols::SymbolklassenRegistrieren();
  EXPECT_EQ(std::string(kFreistilRegel), "//" + std::string(49, '-'));
  gt::Modell m;
  gt::Vollmodell(m);
  // The automatic output is checked against the golden file first, so a later difference lies in
  // the freestyle path and not in the automatic one.
  const Zeilen automatisch = m.Erzeugen(gt::OptionenFuer(gt::kVarianten[0]));
  const std::string golden = Golden("euler_dq");
  ASSERT_EQ(Text(automatisch), golden);
  // The automatic header: three lines, the two methods and the rule.
  constexpr std::size_t kAutoKopf = 6;
  // Checking the header's last line fixes where the automatic blocks start, so the comparison
  // below skips exactly six lines.
  ASSERT_EQ(automatisch[kAutoKopf - 1], "//---------------------------------------------");

  TFreistilprogramm p;
  p.Vorgabe(1);
  // The generator must be prepared on the diagram before FreistilSchreiben. Using the same options
  // as the automatic run lets the blocks match.
  m.Erzeuger.Vorbereiten(m.Diagramm, gt::OptionenFuer(gt::kVarianten[0]));
  // The stale line shows that FreistilSchreiben replaces the output instead of appending to it.
  Zeilen frei = {"alter Inhalt"};
  FreistilSchreiben(m.Erzeuger, p.Zeilen, frei);
  ASSERT_GT(frei.size(), 3u);
  EXPECT_EQ(Zeilen(frei.begin(), frei.begin() + 3), kKopf);
  EXPECT_EQ(Text(frei, 3), Text(automatisch, kAutoKopf));
  // After writing, the generator's line target is null again, so it keeps no pointer into `frei`.
  EXPECT_EQ(m.Erzeuger.Zeilen, nullptr);
}

// A cycle FA→FB→FA and a value takeover with no arrows make the diagram not generatable (Erzeugbar
// 0), yet the freestyle writer still writes both functions' assignments.
TEST(FreistilSchreiben, FaultyDiagramsAreWrittenAllTheSame) {
  core::VisobjKlassenRegistrieren();
  symbols::SymbolklassenRegistrieren();
  gt::Modell m;
  auto* a = m.Funktion("FA", "FB+1");
  auto* b = m.Funktion("FB", "FA*2");
  m.Uebernahme("W1", 1);  // no arrows
  m.Pfeil(a, b);
  m.Pfeil(b, a);
  m.Fertig();
  m.Erzeuger.Vorbereiten(m.Diagramm, gt::Optionen(0, 0));
  EXPECT_EQ(m.Erzeuger.Erzeugbar, 0);
  TFreistilprogramm p;
  p.Vorgabe(1);
  Zeilen frei;
  FreistilSchreiben(m.Erzeuger, p.Zeilen, frei);
  const std::string text = Text(frei);
  EXPECT_NE(text.find("FA:="), std::string::npos) << text;
  EXPECT_NE(text.find("FB:="), std::string::npos) << text;
}

// Lines naming no block, whether unknown or empty, add nothing. An empty program gives only the
// header, and the mixed list must equal the repeat pair alone.
TEST(FreistilSchreiben, LinesThatNameNoBlockWriteNothing) {
  core::VisobjKlassenRegistrieren();
  symbols::SymbolklassenRegistrieren();
  gt::Modell m;
  m.Konstante("K", "1");
  m.Fertig();
  m.Erzeuger.Vorbereiten(m.Diagramm, gt::Optionen(0, 0));
  Zeilen leer, nur, gemischt;
  FreistilSchreiben(m.Erzeuger, {}, leer);
  EXPECT_EQ(leer, kKopf);
  FreistilSchreiben(m.Erzeuger, {"StartRepeat", "EndeRepeat"}, nur);
  FreistilSchreiben(m.Erzeuger, {"Unsinn", "StartRepeat", "", "EndeRepeat"}, gemischt);
  EXPECT_GT(nur.size(), 3u);
  EXPECT_EQ(gemischt, nur);
}

// ===== The dialog in the program =====

std::string Ordner() { return qubtest::scratchDir() + "/prog"; }

// Start values pointing at a scratch program folder. The folder is created first because the
// program reads and writes wirkon.ini there.
TStartwerte Start() {
  fs::create_directories(Ordner());
  TStartwerte s;
  s.Programmordner = Ordner();
  s.Programmdatei = Ordner() + "/wirkon";
  return s;
}

// Builds a whole program for each test with scripted message boxes, and keeps the expert dialog
// that program owns.
class Expertendialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers are queued before any box appears, so no box blocks. The first box at start is the
    // document-type question; answering No leaves the type unregistered.
    ui::Script::clear();
    ui::Script::activate();
    ui::Script::queueAnswer(ui::IDNO);  // the document type's question
    p = std::make_unique<TProgramm>(Start());
    // `d` is a plain pointer into the program's dialog and is valid only while `p` lives. TearDown
    // therefore resets `p` before turning the script off.
    d = p->ExpertenDialog.get();
  }
  void TearDown() override {
    p.reset();
    ui::Script::deactivate();
    ui::Script::clear();
  }
  // The memo's text split at each newline into the listing's lines, so they can be compared by
  // index.
  Zeilen Memo() const {
    Zeilen z;
    for (const QString& l : d->Memo1->toPlainText().split(QLatin1Char('\n')))
      z.push_back(l.toStdString());
    return z;
  }
  // Opens the dialog through the editor's button; `schritte` act on it while it is shown.
  void Oeffnen(const std::function<void()>& schritte) {
    // The dialog runs modally. A zero-delay timer posted before the click runs the steps inside
    // its loop and then closes it, so the click returns; `lief` proves the steps ran.
    bool lief = false;
    QTimer::singleShot(0, d, [&] {
      lief = true;
      EXPECT_TRUE(d->isVisible());
      schritte();
      d->Schliessen->click();
    });
    // The button as the start dialog's hidden label unlocks it.
    p->Editorfenster->ExperteAktion->setVisible(true);
    p->Editorfenster->Experte->click();
    EXPECT_TRUE(lief);
    EXPECT_FALSE(d->isVisible());
  }
  // Reads one key of the program folder's wirkon.ini fresh at each call, so it sees what
  // EinstellungenSichern just wrote.
  std::optional<std::string> Ini(const char* section, const char* key) const {
    return platform::files::IniFile(Ordner() + "/wirkon.ini").readValue(section, key);
  }
  std::unique_ptr<TProgramm> p;
  TExpertenDialg* d = nullptr;
};

TEST_F(Expertendialog, TheListingShowsTheProgramsState) {
  // The start dialog's hidden label unlocks the button that opens the dialog.
  ASSERT_FALSE(p->Editorfenster->ExperteAktion->isVisible());
  QTest::mouseClick(p->Editorfenster->Datei->StartDialog->ExperteLabel, Qt::LeftButton);
  EXPECT_TRUE(p->Editorfenster->ExperteAktion->isVisible());
  Oeffnen([&] {
    const Zeilen z = Memo();
    // At the start no qubra window exists, so the handle is 0, the document is the new NEU.WKN and
    // it counts as unchanged.
    ASSERT_EQ(z.size(), 33u);
    EXPECT_EQ(z[3], "   " + Ordner() + "/");
    EXPECT_EQ(z[6], "   Qubra 2.x gefunden in : " + Ordner() + "/");
    EXPECT_EQ(z[7], "   QUBRA Winhandle : 0");
    EXPECT_EQ(z[9], "Aktives Projekt ist : NEU.WKN");
    EXPECT_EQ(z[12], "   Seit dem letzten Speichern wurden");
    EXPECT_EQ(z.back(), "   ");
  });
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Überwachungs- und Einstellungsdialog"));
  EXPECT_TRUE(d->Memo1->isReadOnly());

  // A qubra registered, the document modified and the type registered: shown at the next show.
  const msg::HWND qubra = msg::createWindow(
      "Tqubraform", "QUBRA",
      [](msg::HWND, msg::UINT, msg::WPARAM, msg::LPARAM) -> msg::LRESULT { return 0; });
  ASSERT_NE(qubra, 0);
  // The link looks for the window again so the handle is known. The listing is rebuilt at each
  // showing, which is why the second opening sees all three changes.
  p->Verbindung->Finder();
  p->Editorfenster->Logik().GeaendertSetzen(true);
  ASSERT_TRUE(DateitypRegistrieren(p->Dateityp));
  Oeffnen([&] {
    const Zeilen z = Memo();
    EXPECT_EQ(z[7], "   QUBRA Winhandle : " + std::to_string(qubra));
    EXPECT_EQ(z[12], "   Es ist seit dem letzten Speichern ");
    // Once the type is registered, the default-tool line is the quoted program file followed by
    // %f.
    EXPECT_EQ(z.back(), "   \"" + Ordner() + "/wirkon\" %f");
  });
  // The window is destroyed so that it does not outlive this test.
  msg::destroyWindow(qubra);
}

// Each box is paired with the program flag it must drive. A click must flip that flag to the box's
// new state and leave the other three as they were.
TEST_F(Expertendialog, EachBoxSetsItsOwnFlagAndTheFlagsReachTheIniFile) {
  struct Fall {
    // A pointer to member lets the table name each box, which is then reached through `d`.
    QCheckBox* TExpertenDialg::*box;
    std::function<bool(const TProgramm&)> flag;
  } faelle[] = {
      {&TExpertenDialg::CheckBox1, [](const TProgramm& p) { return p.Datei().InfoZeigen != 0; }},
      {&TExpertenDialg::CheckBox2,
       [](const TProgramm& p) { return p.Einstellungen.Qubra99Bevorzugen; }},
      {&TExpertenDialg::CheckBox3,
       [](const TProgramm& p) { return p.AbwaertskompatibelSpeichern; }},
      {&TExpertenDialg::CheckBox4,
       [](const TProgramm& p) { return p.Einstellungen.StillerImport; }},
  };
  Oeffnen([&] {
    EXPECT_TRUE(d->CheckBox1->isChecked());
    EXPECT_TRUE(d->CheckBox2->isChecked());
    EXPECT_FALSE(d->CheckBox3->isChecked());
    EXPECT_TRUE(d->CheckBox4->isChecked());
    for (const Fall& f : faelle) {
      // Snapshot of all four flags before each click; afterwards only the clicked box's flag may
      // differ.
      std::vector<bool> vorher;
      for (const Fall& g : faelle) vorher.push_back(g.flag(*p));
      const bool soll = !(d->*f.box)->isChecked();
      (d->*f.box)->click();
      for (std::size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(faelle[i].flag(*p), &faelle[i] == &f ? soll : vorher[i]);
    }
  });
  // Boxes 1, 2 and 4 follow the flags at every show; 3 keeps its state. The info flag is the
  // document's, which the file dialogs use too; so is the listing's recent file.
  p->Datei().InfoZeigen = 1;
  p->Datei().ZuletztGeoeffnetEintragen("/m/a.wkn");
  Oeffnen([&] {
    EXPECT_EQ(Memo()[21], "    /m/a.wkn");
    EXPECT_TRUE(d->CheckBox1->isChecked());
    EXPECT_FALSE(d->CheckBox2->isChecked());
    EXPECT_TRUE(d->CheckBox3->isChecked());
    EXPECT_FALSE(d->CheckBox4->isChecked());
    EXPECT_EQ(Memo()[26], "   Beim Laden/Speichern Info zeigen : aktiv");
    EXPECT_EQ(Memo()[28], "   QUBRA 2.x wird bevorzugt");
  });
  // What is written matches the flags as they stand: info 1, qubra 99 and silent import both 0.
  ASSERT_TRUE(p->EinstellungenSichern());
  EXPECT_EQ(Ini("Pref", "LS_Info"), "1");
  EXPECT_EQ(Ini("Pref", "QUBRA99"), "0");
  EXPECT_EQ(Ini("Pref", "S-Imp"), "0");
  // A box cleared in the dialog is what the end writes.
  Oeffnen([&] { d->CheckBox1->click(); });
  ASSERT_TRUE(p->EinstellungenSichern());
  EXPECT_EQ(Ini("Pref", "LS_Info"), "0");
}

// Each preset's expected list as 1-based positions into the 35 block names; "Manuell" gives an
// empty list.
TEST_F(Expertendialog, PresetsFillTheProgramListAndEditingFollowsTheSelection) {
  const std::vector<std::pair<const char*, std::vector<int>>> vorgaben = {
      {"Manuell", {}},
      {"Euler - Differenzenquotient", {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}},
      {"Euler verb. - Differenzenqu.", {1, 3, 2, 4, 5, 7, 9, 10, 13, 11, 3, 6, 8, 14, 12}},
      {"Runge Kutta - Differenzenqu.",
       {1, 3, 2, 4, 5, 7, 9, 13, 10, 15, 18, 3, 19, 20, 6, 8, 21, 17, 8, 22, 16, 23, 8, 24, 12}},
      {"Euler - quadr. Näheru.", {1, 2, 4, 3, 5, 25, 28, 10, 29, 30, 12}},
      {"Euler verb. - quadr. Näheru.", {1, 3, 2, 4, 5, 25, 28, 10, 29, 30, 3, 26, 31, 12}},
      {"Runge Kutta - quadr. Näheru.",
       {1, 3, 2, 4, 5, 25, 28, 10, 29, 32, 3, 27, 21, 33, 27, 22, 34, 26, 35, 12}},
  };
  ASSERT_EQ(d->Elemente->count(), 35);
  ASSERT_EQ(d->ModusSel->count(), static_cast<int>(vorgaben.size()));
  const auto programm = [&] {
    Zeilen z;
    for (int i = 0; i < d->Programm->count(); ++i)
      z.push_back(d->Programm->item(i)->text().toStdString());
    return z;
  };
  Oeffnen([&] {
    for (std::size_t i = 0; i < vorgaben.size(); ++i) {
      SCOPED_TRACE(vorgaben[i].first);
      EXPECT_EQ(d->ModusSel->itemText(static_cast<int>(i)).toStdString(), vorgaben[i].first);
      // A stray line is added before each preset, showing that choosing a preset replaces the list
      // instead of appending to it.
      d->Programm->addItem(QStringLiteral("vorher"));
      d->ModusSel->setCurrentIndex(static_cast<int>(i));
      // setCurrentIndex does not emit activated, so the signal is emitted to run the handler as a
      // user's choice would.
      emit d->ModusSel->activated(static_cast<int>(i));
      Zeilen soll;
      for (int b : vorgaben[i].second)
        soll.push_back(d->Elemente->item(b - 1)->text().toStdString());
      EXPECT_EQ(programm(), soll);
    }
    // Composing with the buttons: insert needs a block, goes before the selected line.
    d->ModusSel->setCurrentIndex(0);
    emit d->ModusSel->activated(0);
    // With no block selected, insert does nothing.
    d->Einfueg->click();
    EXPECT_TRUE(programm().empty());
    d->Elemente->setCurrentRow(0);
    d->Einfueg->click();
    d->Elemente->setCurrentRow(11);
    d->Einfueg->click();
    d->Programm->setCurrentRow(1);
    d->Elemente->setCurrentRow(1);
    d->Einfueg->click();
    EXPECT_EQ(programm(), (Zeilen{"Initialisierungsblock", "StartRepeat", "EndeRepeat"}));
    d->Programm->setCurrentRow(2);
    // Deleting the last line moves the selection to the new last line, 1. Hoch then moves that
    // line up, and the selection follows it to 0.
    d->Weg->click();
    EXPECT_EQ(programm(), (Zeilen{"Initialisierungsblock", "StartRepeat"}));
    EXPECT_EQ(d->Programm->currentRow(), 1);
    d->Hoch->click();
    EXPECT_EQ(programm(), (Zeilen{"StartRepeat", "Initialisierungsblock"}));
    EXPECT_EQ(d->Programm->currentRow(), 0);
  });
  // The list keeps its lines between showings.
  Oeffnen([&] { EXPECT_EQ(programm(), (Zeilen{"StartRepeat", "Initialisierungsblock"})); });
}

TEST_F(Expertendialog, GenerationWritesTheTextWindowOnly) {
  p->TextfensterZuordnen();
  p->Ausgabeziel = nullptr;  // "Erzeugen" makes the text window the target again
  Oeffnen([&] {
    d->ModusSel->setCurrentIndex(1);
    emit d->ModusSel->activated(1);
    // Generates with preset 1, the Euler one, selected.
    d->erzeug->click();
  });
  EXPECT_EQ(p->Ausgabeziel, p->Textfenster);
  // The empty diagram: the freestyle header and then the automatic Euler blocks after their
  // three header lines.
  Zeilen automatisch;
  // The expected text is the automatic generator run over the same empty diagram with the
  // document's options, its first three lines swapped for the freestyle header.
  p->Erzeuger.Vorbereiten(*p->Editorfenster->Logik().Diagramm, p->Datei().Optionen);
  p->Erzeuger.Erzeugen(automatisch);
  Zeilen soll = kKopf;
  soll.insert(soll.end(), automatisch.begin() + 3, automatisch.end());
  EXPECT_EQ(p->Textfenster->Zeilen(), soll);
  // Generation writes none of the exchange files: kernel program, start values and project are all
  // absent.
  EXPECT_FALSE(fs::exists(p->Austauschpfade.Kernprogramm));
  EXPECT_FALSE(fs::exists(p->Austauschpfade.Startwerte));
  EXPECT_FALSE(fs::exists(p->Austauschpfade.Projekt));
}

// The constants list: from the constant dialog's "Liste bearbeiten" into the INI file.
TEST_F(Expertendialog, TheConstantsListIsEditedAndWrittenAtTheEnd) {
  // `konst` is the constant dialog from the shared symbol dialogs, and `liste` is the program's
  // own list editor.
  auto& konst = *dialoge::Symboldialoge().KonstOptionen;
  auto& liste = *p->Konstantenbearbeiten;
  // Two constants, one with non-ASCII letters, to check how the INI file encodes them.
  p->Einstellungen.Konstanten = {"Lichtgeschwindigkeit c=299792458", "Gr\u00f6\u00dfe x=1"};
  bool lief = false;
  // The list editor runs modally when opened from the constant dialog. The timer's steps add a
  // third constant through the edit fields and confirm with OK.
  QTimer::singleShot(0, &liste, [&] {
    lief = true;
    EXPECT_EQ(liste.AuswahlListe->count(), 2);
    liste.EBeschreibung->setText(QStringLiteral("Erdbeschleunigung"));
    liste.EName->setText(QStringLiteral("g"));
    liste.EWert->setText(QStringLiteral("9.81"));
    liste.ENeu->click();
    liste.OKBtn->click();
  });
  konst.ListeBearbeiten->click();
  EXPECT_TRUE(lief);
  // The constant dialog fills its own list again.
  ASSERT_EQ(konst.KonstantenListe->count(), 3);
  EXPECT_EQ(konst.KonstantenListe->item(2)->text(), QStringLiteral("Erdbeschleunigung g=9.81"));
  // And offers what it takes over into the list the same way.
  EXPECT_EQ(&dialoge::VordefinierteKonstanten(), &p->Einstellungen.Konstanten);

  // The count and each entry are written as K_1 to K_3 in list order. The entry with umlauts is
  // stored in code page 1252, so it is compared with the converted string.
  ASSERT_TRUE(p->EinstellungenSichern());
  EXPECT_EQ(Ini("Konstanten", "Anzahl"), "3");
  EXPECT_EQ(Ini("Konstanten", "K_1"), "Lichtgeschwindigkeit c=299792458");
  EXPECT_EQ(Ini("Konstanten", "K_2"), platform::cp1252::fromUtf8("Gr\u00f6\u00dfe x=1"));
  EXPECT_EQ(Ini("Konstanten", "K_3"), "Erdbeschleunigung g=9.81");
}

}  // namespace
}  // namespace wirkon::programm
