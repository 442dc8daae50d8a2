/*
 * Tests the measurement-data import. A program line Import('name') names a separated text file.
 * MessgeraeteVorbereiten(mode) looks for that line, loads the file into ImportZeilenliste, and
 * sets ImportZustand and ImportSpalten. ImportZeileWeiterschalten moves through the rows, and
 * ImportMesswertSenden(column) answers through Messumgebung.Antworten with a Real48 value.
 * ImportAblageVorbereiten selects a store that records the values and replays them when the file
 * is gone. The fixture replaces every Messumgebung callback with a lambda that logs into one
 * Importprotokoll, so each test checks the messages, questions, Stop and editor calls, and the
 * replies.
 */
#include "qubra/devices/messimport.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using platform::Real48;

// What the services did to the window: boxes, questions, Stop, editor, replies.
struct Importprotokoll {
  // meldungen collects the texts given to Fehlermeldung, and fragen collects those given to
  // Rueckfrage.
  std::vector<std::string> meldungen, fragen;
  std::vector<bool> antworten;  // answers to the questions, in order (empty: OK)
  // These count the calls of StopDruecken and ProgrammeditorOeffnen.
  int stop = 0, editor = 0;
  // Each reply, decoded from its Real48 message parts back to a double, in the order the replies
  // came.
  std::vector<double> werte;
};
// The captureless service lambdas reach the fixture's record through this pointer. SetUp points it
// at p_ and TearDown clears it.
Importprotokoll* importprotokoll = nullptr;

// Runs before each case: it clears the program state and makes fresh program and temp folders.
// PfadeSetzen is called only after both are set, so the paths it sets follow them.
const bool kMessimportZurueck = qubtest::beforeEachCase([] {
  resetProgramState();
  Programmverzeichnis = qubtest::makeTempDir("prog");
  Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
  PfadeSetzen();
});

class Messimport : public ::testing::Test {
 protected:
  void SetUp() override {
    importprotokoll = &p_;
    // The project file p.prj is never created; Projektpfad only hands out its path, and relative
    // import names resolve in this folder.
    ordner_ = qubtest::makeTempDir("projekte") + "/versuch.neu";
    std::filesystem::create_directory(ordner_);
    projektpfad_ = ordner_ + "/p.prj";
    Messumgebung.Fehlermeldung = [](const std::string& t) {
      importprotokoll->meldungen.push_back(t);
    };
    Messumgebung.Rueckfrage = [](const std::string& t) {
      auto& p = *importprotokoll;
      p.fragen.push_back(t);
      // With no queued answers, every question counts as confirmed.
      if (p.antworten.empty()) return true;
      const bool a = p.antworten.front();
      p.antworten.erase(p.antworten.begin());
      return a;
    };
    Messumgebung.StopDruecken = [] { ++importprotokoll->stop; };
    Messumgebung.ProgrammeditorOeffnen = [] { ++importprotokoll->editor; };
    Messumgebung.Projektpfad = [this] { return projektpfad_; };
    // Every reply must carry the import-value message number; its word and long parameters are put
    // back together as a Real48.
    Messumgebung.Antworten = [](unsigned n, std::uint32_t w, std::int32_t l) {
      EXPECT_EQ(n, wm_kern_getimportvalue_receive);
      importprotokoll->werte.push_back(
          Real48::fromMessage(static_cast<std::uint16_t>(w), static_cast<std::uint32_t>(l))
              .toDouble());
    };
    // A nonzero core window means requests get replies; a run error sets it to 0, after which
    // nothing is sent.
    KernFenster = 77;
  }
  void TearDown() override {
    resetMessgeraete();
    importprotokoll = nullptr;
  }

  // Writes the program text to the file that MessgeraeteVorbereiten scans for an Import line.
  static void programm(const std::string& text) { qubtest::writeFile(PfadTempPkp, text); }
  void datei(const std::string& name, const std::string& bytes) {
    qubtest::writeFile(ordner_ + "/" + name, bytes);
  }
  // The value the core program gets for a column.
  double wert(int spalte) {
    // Exactly one reply is expected per request; without one, -999 is returned so the mismatch
    // shows in the calling check instead of aborting.
    const std::size_t vorher = p_.werte.size();
    ImportMesswertSenden(spalte);
    EXPECT_EQ(p_.werte.size(), vorher + 1) << "no reply for column " << spalte;
    return p_.werte.size() > vorher ? p_.werte.back() : -999.0;
  }

  Importprotokoll p_;
  std::string ordner_, projektpfad_;
};

TEST_F(Messimport, TheFileNameResolvesInTheProjectFolder) {
  datei("daten.txt", "1\r\n");
  std::filesystem::create_directory(ordner_ + "/Unter");
  datei("Unter/Werte.csv", "2\r\n");
  std::filesystem::create_directory(ordner_ + "/ordner");
  const std::string absolut = qubtest::makeTempDir("anderswo") + "/abs.txt";
  qubtest::writeFile(absolut, "3\r\n");
  qubtest::writeFile(Programmverzeichnis + "/prog.txt", "4\r\n");
  // zustand is the expected ImportZustand: 1 when the file is found, 2 when a file is named but
  // cannot be used, 0 when there is no Import line.
  struct Fall {
    std::string programm;
    std::string projekt;  // "-": no project file open
    std::uint8_t zustand;
  };
  const std::vector<Fall> faelle = {
      {"Import('Daten.TXT')", "", 1},
      {"  import ( 'daten.txt' )", "", 1},
      {"Import('\\daten.txt')", "", 1},
      {"Import('unter\\werte.csv')", "", 1},
      {"Import('unter/WERTE.csv')", "", 1},
      {"Import('" + absolut + "')", "", 1},
      {"Import('prog.txt')", "-", 1},
      {"Import('daten.txt')", "-", 2},
      // A Windows path, a folder, an empty name and broken lines name no file.
      {"Import('C:\\versuch.neu\\daten.txt')", "", 2},
      {"Import('ordner')", "", 2},
      {"Import('')", "", 2},
      {"Import daten.txt", "", 2},
      {"Import(daten.txt)", "", 2},
      {"Import('daten.txt)", "", 2},
      {"Import", "", 2},
      // No IMPORT line: inside another word, after a comment mark, or only a measuring command.
      {"x = Mes_W_Import(1)\r\nVorb_Import(2)", "", 0},
      {"// Import('daten.txt')\r\n{Import('daten.txt')} x = 1", "", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.programm);
    // With "-", the project path is empty, so 'prog.txt' is found in Programmverzeichnis while
    // 'daten.txt' from the project folder is not.
    projektpfad_ = f.projekt == "-" ? "" : ordner_ + "/p.prj";
    programm(f.programm + "\r\n");
    // Set to 9 first, to prove that every call writes the state.
    ImportZustand = 9;
    // Mode 1 accepts the start even when the file is missing, and it gives no message, as the next
    // checks show.
    EXPECT_TRUE(MessgeraeteVorbereiten(1));
    EXPECT_EQ(ImportZustand, f.zustand);
    EXPECT_TRUE(p_.meldungen.empty());
  }
  // A file that cannot be read counts as missing (the owner of a file may always read it as
  // root).
  if (::geteuid() != 0) {
    // Mode 0 removes every access right; root could still read the file, so the check is skipped
    // there.
    ASSERT_EQ(::chmod((ordner_ + "/daten.txt").c_str(), 0), 0);
    programm("Import('daten.txt')\r\n");
    EXPECT_TRUE(MessgeraeteVorbereiten(1));
    EXPECT_EQ(ImportZustand, 2);
  }
}

TEST_F(Messimport, FieldsColumnsAndRefusals) {
  // Three fields: "1", a run of 200000 zeros followed by 2.5, and "x"; the long middle field reads
  // as 0.
  const std::string lang = "1;" + std::string(200000, '0') + "2.5;x";
  struct Abfrage {
    int weiter;  // next-row calls before it
    int spalte;
    double wert;
  };
  struct Fall {
    const char* was;
    std::vector<std::pair<std::string, std::string>> dateien;
    std::string programm;
    int modus;
    bool gut;
    std::string meldung;
    // vorher is set before the call, so a refused start can be seen to keep the old count.
    std::int32_t vorher, spalten;  // ImportSpalten before and afterwards
    std::vector<Abfrage> abfragen;
    std::string laufmeldung;  // after the requests
  };
  const std::vector<Fall> faelle = {
      {"a decimal comma is no number",
       {{"d.txt", "1;2,5;3\r\n"}},
       "Import('d.txt')",
       0,
       true,
       "",
       0,
       3,
       {{0, 1, 1.0}, {0, 2, 0.0}, {0, 3, 3.0}},
       ""},
      {"no separator: one column",
       {{"d.txt", "7.5\r\n-2e3\r\n"}},
       "Import('d.txt')",
       1,
       true,
       "",
       0,
       1,
       {{0, 1, 7.5}, {1, 1, -2000.0}, {1, 1, 0.0}},
       ""},
      {"a short row gives its last field; commas separate",
       {{"d.txt", "1,2,3\n4\n5,6\n"}},
       "Import('d.txt')",
       0,
       true,
       "",
       0,
       3,
       {{0, 3, 3.0}, {1, 3, 4.0}, {1, 3, 6.0}, {0, 2, 6.0}},
       ""},
      {"column 51 is column 50, beyond the file",
       {{"d.txt", "1;2;3"}},
       "Import('d.txt')",
       0,
       true,
       "",
       0,
       3,
       {{0, 3, 3.0}},
       "Aus der Meßdaten-Import-Datei soll ein Meßwert von Spalte 50 eingelesen werden, obwohl "
       "diese Datei nur 3 Spalten hat! Bitte überprüfen."},
      {"a first line of only separators, empty lines, CR line ends",
       {{"d.txt", ";;;\r\r1;2;3;4\r\n\n9"}},
       "Import('d.txt')",
       0,
       true,
       "",
       0,
       4,
       {{0, 1, 0.0}, {1, 4, 0.0}, {1, 4, 4.0}, {1, 1, 0.0}, {1, 1, 9.0}, {1, 1, 0.0}},
       ""},
      {"NUL and bytes without a character spoil only their field; a field longer than any "
       "number is none",
       {{"d.txt", std::string("1\0;2\r\n\x81;3\x8D\r\n", 12) + lang}},
       "Import('d.txt')",
       0,
       true,
       "",
       0,
       2,
       {{0, 1, 0.0}, {0, 2, 2.0}, {1, 1, 0.0}, {0, 2, 0.0}, {1, 2, 0.0}, {0, 1, 1.0}},
       ""},
      {"an empty file: one column without rows",
       {{"d.txt", ""}},
       "Import('d.txt')",
       0,
       true,
       "",
       0,
       1,
       {{0, 1, 0.0}},
       ""},
      {"50 columns are allowed",
       {{"d.txt", std::string(49, ';') + "50"}},
       "Import('d.txt')",
       0,
       true,
       "",
       0,
       50,
       {{0, 50, 50.0}},
       ""},
      {"51 columns refuse the start and keep the old count",
       {{"d.txt", std::string(50, ';')}},
       "Import('d.txt')",
       0,
       false,
       "Die Meßdaten-Import-Datei \"<ordner>/d.txt\" hat zu viele Spalten (51 bei maximal 50 "
       "erlaubten Spalten). Bitte überprüfen!",
       2,
       2,
       {},
       ""},
      {"two files refuse the start",
       {{"d.txt", "1;2"}, {"e.txt", "3;4"}},
       "Import('d.txt')\r\nImport('e.txt')",
       1,
       false,
       "Es wurde schon eine Meßdaten-Import-Datei angegeben. Bitte überprüfen!",
       2,
       2,
       {},
       ""},
      {"two missing files in Modell replay",
       {},
       "Import('d.txt')\r\nImport('e.txt')",
       1,
       true,
       "",
       2,
       2,
       {{0, 2, 0.0}},
       ""},
      {"a missing file, then one that exists",
       {{"e.txt", "3;4"}},
       "Import('d.txt')\r\nImport('e.txt')",
       2,
       true,
       "",
       0,
       2,
       {{0, 2, 4.0}},
       ""},
      {"a missing file in Original refuses the start and keeps the old count",
       {},
       "Import('d.txt')",
       0,
       false,
       "Die Meßdaten-Import-Datei \"<ordner>/d.txt\" konnte nicht gefunden werden. Bitte "
       "überprüfen!",
       2,
       2,
       {},
       ""},
  };
  // Trace of the CR case: ";;;\r\r1;2;3;4\r\n\n9" gives the rows ";;;", "", "1;2;3;4", "" and "9",
  // because CR LF ends one line and a lone CR or LF each end a line. The first row sets 4 columns.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    MessgeraeteZuruecksetzen();
    // The folder is rebuilt, so files from an earlier case cannot be found.
    std::filesystem::remove_all(ordner_);
    std::filesystem::create_directory(ordner_);
    p_ = {};
    // A case ending in a run error leaves the core window at 0, so it is set again for the next
    // one.
    KernFenster = 77;
    ImportSpalten = f.vorher;
    for (const auto& [name, bytes] : f.dateien) datei(name, bytes);
    programm(f.programm + "\r\n");
    EXPECT_EQ(MessgeraeteVorbereiten(f.modus), f.gut);
    std::string meldung = f.meldung;
    // The expected message holds <ordner> where the folder path goes; eight characters are
    // replaced.
    if (const auto p = meldung.find("<ordner>"); p != std::string::npos)
      meldung.replace(p, 8, ordner_);
    EXPECT_EQ(p_.meldungen, f.gut ? std::vector<std::string>{} : std::vector{meldung});
    // Every refusal opens the program editor once; an accepted start never does.
    EXPECT_EQ(p_.editor, f.gut ? 0 : 1);
    EXPECT_TRUE(p_.fragen.empty());
    EXPECT_EQ(ImportSpalten, f.spalten);
    if (!f.gut) {
      // Only the first of two files stays loaded.
      EXPECT_EQ(ImportZeilenliste.size(), f.dateien.size() == 2 ? 1u : 0u);
      EXPECT_EQ(ImportZustand, 0);
      continue;
    }
    for (const Abfrage& a : f.abfragen) {
      // Next-row calls with argument 0 come before each request; in the short-row case, rows
      // "1,2,3", "4" and "5,6" give 3, then 4 (its last field), then 6.
      for (int i = 0; i < a.weiter; ++i) ImportZeileWeiterschalten(0);
      EXPECT_EQ(wert(a.spalte), a.wert) << "row " << ImportZeile << ", column " << a.spalte;
    }
    if (!f.laufmeldung.empty()) {
      // Column 51 is taken as 50, which is beyond the 3 columns, so this is a run error: one
      // message, Stop, the editor, and the core window cleared.
      ImportMesswertSenden(51);
      EXPECT_EQ(p_.meldungen, std::vector{f.laufmeldung});
      EXPECT_EQ(p_.stop, 1);
      EXPECT_EQ(p_.editor, 1);
      EXPECT_EQ(KernFenster, 0u);
    }
  }
}

TEST_F(Messimport, TheRowCounterFollowsTheMessages) {
  // -1: the preparation of the next run; -2: the stores are reset.
  struct Fall {
    const char* was;
    std::vector<int> nachrichten;
    std::int32_t zeile, zaehler;
  };
  const std::vector<Fall> faelle = {
      {"only next-row calls", {0, 0, 0}, 3, 0},
      {"only measurement points: the first one only counts", {1, 1, 1}, 2, 1},
      {"a next-row call after a point stops the rows", {1, 1, 0, 1, 1, 0}, 1, 5},
      {"next-row calls before the first point", {0, 0, 1, 1}, 3, 1},
      {"the counter survives runs", {1, 1, -1, 1, 1}, 2, 1},
      {"the stores' reset clears it", {1, 0, 1, -2, -1, 1, 1}, 1, 1},
  };
  datei("d.txt", "1\r\n2\r\n3\r\n4\r\n");
  programm("Import('d.txt')\r\n");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // Every case starts from reset stores, since the counter survives a new preparation, as one of
    // the cases shows.
    MessgeraeteZuruecksetzen();
    ASSERT_TRUE(MessgeraeteVorbereiten(0));
    for (int n : f.nachrichten) {
      if (n == -1)
        ASSERT_TRUE(MessgeraeteVorbereiten(0));
      else if (n == -2)
        MessgeraeteZuruecksetzen();
      else
        ImportZeileWeiterschalten(n);
    }
    EXPECT_EQ(ImportZeile, f.zeile);
    EXPECT_EQ(ImportZaehler, f.zaehler);
    // Row r of this four-row file holds r+1 in column 1, e.g. row 2 gives 3.0; past row 3 the
    // reply is 0.
    EXPECT_EQ(wert(1), f.zeile < 4 ? f.zeile + 1.0 : 0.0);
  }
}

TEST_F(Messimport, RecordsLiveAndReplaysWithoutTheFile) {
  datei("daten.txt", "1;10\r\n2;20\r\n3;30\r\n");
  programm("Import('daten.txt')\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(0));
  // Selecting the store before the row loop makes both columns record into it rather than into
  // store 1.
  ImportAblageVorbereiten(12);  // store 8
  for (int i = 0; i < 4; ++i) {
    // The fourth pass is beyond the three rows, so it replies 0 twice, yet every store counts 4
    // values.
    ImportZeileWeiterschalten(1);
    wert(1);
    wert(2);
  }
  EXPECT_EQ(p_.werte, (std::vector<double>{1, 10, 2, 20, 3, 30, 0, 0}));
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(ImportAblagen[c].Auswahl, 8);
    EXPECT_EQ(ImportAblagen[c].Ablagen[8].Anzahl, 4);
    EXPECT_EQ(ImportAblagen[c].Ablagen[1].Anzahl, 0);
  }

  // The file is gone: every mode but Original replays from the stores, past their end 0.
  std::filesystem::remove(ordner_ + "/daten.txt");
  // With the file removed, modes 1 and 2 accept the start with state 2 and answer from the stores.
  for (int modus : {1, 2}) {
    SCOPED_TRACE(modus);
    p_.werte.clear();
    ASSERT_TRUE(MessgeraeteVorbereiten(modus));
    EXPECT_EQ(ImportZustand, 2);
    wert(1);  // no store selected in this run: store 1, empty
    ImportAblageVorbereiten(8);
    // Column 2 replays 10, 20, 30 and the recorded 0, then gives 0 past the end.
    for (int i = 0; i < 5; ++i) wert(2);
    // Column 1 has its own replay position, so after the selection it starts at its first recorded
    // value, 1.
    wert(1);
    EXPECT_EQ(p_.werte, (std::vector<double>{0, 10, 20, 30, 0, 0, 1}));
    EXPECT_EQ(ImportAblagen[2].Ablagen[8].Anzahl, 4);
  }
  // Original refuses the start; the recordings stay the project's, so replay still works.
  ASSERT_FALSE(MessgeraeteVorbereiten(0));
  EXPECT_EQ(ImportSpalten, 2);
  p_.werte.clear();
  ASSERT_TRUE(MessgeraeteVorbereiten(1));
  ImportAblageVorbereiten(8);
  wert(2);
  EXPECT_EQ(p_.werte, std::vector<double>{10});
}

TEST_F(Messimport, ServicesWithoutAFileAreRunErrors) {
  struct Fall {
    const char* was;
    void (*dienst)();
    std::string meldung;
  };
  const std::vector<Fall> faelle = {
      {"a store selected", [] { ImportAblageVorbereiten(1); },
       "Für die Meßdaten-Import-Datei soll eine Ablage ausgewählt werden, obwohl sie nicht "
       "geladen wurde! Bitte überprüfen."},
      {"a value requested", [] { ImportMesswertSenden(1); },
       "Aus der Meßdaten-Import-Datei soll ein Meßwert eingelesen werden, obwohl sie nicht "
       "geladen wurde! Bitte überprüfen."},
  };
  // The program has no Import line, so every service call below is a run error.
  programm("x = 1\r\n");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    p_ = {};
    KernFenster = 77;
    ASSERT_TRUE(MessgeraeteVorbereiten(1));
    f.dienst();
    EXPECT_EQ(p_.meldungen, std::vector{f.meldung});
    EXPECT_EQ(p_.stop, 1);
    EXPECT_EQ(p_.editor, 1);
    EXPECT_TRUE(p_.werte.empty());
    EXPECT_EQ(KernFenster, 0u);
  }
  // Without a core program window a request is not answered at all.
  p_ = {};
  // The last case left the core window at 0, so this request draws neither a reply nor a message.
  ImportMesswertSenden(1);
  EXPECT_TRUE(p_.meldungen.empty());
}

TEST_F(Messimport, AChangedColumnCountClearsTheStoresOnlyWhenConfirmed) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Abbrechen");
    MessgeraeteZuruecksetzen();
    p_ = {};
    datei("daten.txt", "1;2;3\r\n");
    programm("Import('daten.txt')\r\n");
    ASSERT_TRUE(MessgeraeteVorbereiten(0));
    // No store was selected, so this value goes into store 1 of column 3; after a cancel, that
    // store still counts 1.
    wert(3);
    // Anlegen gives the store its values, so the check below can see the OK answer free them
    // again.
    ImportAblagen[50].Ablagen[8].Anlegen();  // a store beyond the file's columns
    ImportAblagen[50].Ablagen[8].Anzahl = 7;
    EXPECT_TRUE(p_.fragen.empty());

    datei("daten.txt", "1;2;3;4\r\n");
    // The only question is answered with ok, which decides whether the start goes on.
    p_.antworten = {ok};
    EXPECT_EQ(MessgeraeteVorbereiten(1), ok);
    EXPECT_EQ(p_.fragen, std::vector<std::string>{
                             "Die Spaltenanzahl der Meßdaten-Import-Datei \"" + ordner_ +
                             "/daten.txt\" hat sich von 3 auf 4 Spalten geändert. Deswegen "
                             "müssen alle Ablagen gelöscht werden."});
    EXPECT_TRUE(p_.meldungen.empty());
    EXPECT_EQ(p_.editor, ok ? 0 : 1);
    EXPECT_EQ(ImportSpalten, ok ? 4 : 3);
    // A cancel refuses the start, leaving the row list empty while the old stores and count
    // remain.
    EXPECT_EQ(ImportZeilenliste.size(), ok ? 1u : 0u);
    EXPECT_EQ(ImportAblagen[3].Ablagen[1].Anzahl, ok ? 0 : 1);
    EXPECT_EQ(ImportAblagen[50].Ablagen[8].Anzahl, ok ? 0 : 7);
    EXPECT_EQ(ImportAblagen[50].Ablagen[8].Werte == nullptr, ok);
  }
}

TEST_F(Messimport, TheResetEmptiesEverything) {
  datei("daten.txt", "1;2\r\n");
  programm("Import('daten.txt')\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(0));
  ImportZeileWeiterschalten(1);
  ImportZeileWeiterschalten(1);
  wert(2);
  MessgeraeteZuruecksetzen();
  EXPECT_EQ(ImportZustand, 0);
  EXPECT_EQ(ImportZaehler, 0);
  EXPECT_EQ(ImportZeile, 0);
  EXPECT_EQ(ImportSpalten, 0);
  EXPECT_TRUE(ImportZeilenliste.empty());
  EXPECT_EQ(ImportAblagen[2].Auswahl, 0);
  EXPECT_EQ(ImportAblagen[2].Ablagen[1].Anzahl, 0);
  EXPECT_FALSE(ImportAblagen[2].Ablagen[1].Werte);
}

// A field of /proc/self/status in kB; 0 when it cannot be read.
std::size_t StatusKb(const std::string& feld) {
  std::ifstream status("/proc/self/status");
  // Reads whitespace-separated tokens, so the "kB" unit after a value is just one more token that
  // never equals a field name.
  for (std::string name; status >> name;) {
    std::size_t wert = 0;
    if (name == feld && status >> wert) return wert;
  }
  return 0;
}

// The file is read piece by piece and every row is kept: a CR LF across two pieces ends one
// line; 16 MB of line ends add far less than 150 MB to the peak of resident memory; a file over
// 256 MiB refuses the start unread.
TEST_F(Messimport, TheFileIsReadWholeWithinItsBound) {
  programm("Import('daten.txt')\r\n");
  // One line of 65535 characters, then "7": two rows, and the second gives 7 in column 1.
  datei("daten.txt", std::string(65535, '1') + "\r\n7\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(0));
  ASSERT_EQ(ImportZeilenliste.size(), 2u);
  ImportZeileWeiterschalten(0);
  EXPECT_EQ(wert(1), 7.0);

  MessgeraeteZuruecksetzen();
  datei("daten.txt", "1;2\n" + std::string(16u << 20, '\n'));
  // The peak of resident memory is set back to what is resident now, then read after the read.
  qubtest::writeFile("/proc/self/clear_refs", "5");
  const std::size_t vorher = StatusKb("VmRSS:");
  ASSERT_GT(vorher, 0u);
  ASSERT_TRUE(MessgeraeteVorbereiten(0));
  // 150 << 10 kB is 150 MiB of growth allowed over the resident size before the read.
  EXPECT_LT(StatusKb("VmHWM:") - vorher, std::size_t{150} << 10);
  EXPECT_EQ(ImportSpalten, 2);
  // The first line plus one empty row for each of the 16 Mi line feeds makes 16 Mi + 1 rows.
  EXPECT_EQ(ImportZeilenliste.size(), (std::size_t{16} << 20) + 1);
  EXPECT_TRUE(p_.meldungen.empty());

  MessgeraeteZuruecksetzen();
  const std::string gross = ordner_ + "/daten.txt";
  datei("daten.txt", "1;2\n");
  // The file is padded with zero bytes to one byte over 256 MiB, which is 268435457 bytes, and it
  // is refused without being read.
  std::filesystem::resize_file(gross, (std::size_t{256} << 20) + 1);
  EXPECT_FALSE(MessgeraeteVorbereiten(0));
  EXPECT_EQ(p_.meldungen, std::vector<std::string>{"Die Meßdaten-Import-Datei \"" + gross +
                                                   "\" ist zu groß (mehr als 268 MB "
                                                   "Dateigröße, wobei jede Zeile 4 Bytes mehr "
                                                   "zählt). Bitte überprüfen!"});
  EXPECT_EQ(ImportZustand, 0);
  EXPECT_EQ(ImportSpalten, 0);
  EXPECT_TRUE(ImportZeilenliste.empty());
}

// The offsets of the lines count against the bound with the file's size, about 4 bytes a line:
// line ends just within it are all kept, more are refused as soon as the bound is reached, and
// the peak of resident memory stays within it either way.
TEST_F(Messimport, LineOffsetsCountAgainstTheBound) {
  struct Fall {
    std::size_t zeilenenden;  // MiB of line ends after a first line of two columns
    bool gut;
  };
  // Worked bound: 51 MiB of line feeds plus about 4 bytes a line comes to about 51 + 204 = 255
  // MiB, which is within 256 MiB. For 80 MiB the total is about 400 MiB, which is refused.
  const Fall faelle[] = {{51, true}, {80, false}};
  programm("Import('daten.txt')\r\n");
  const std::string pfad = ordner_ + "/daten.txt";
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.zeilenenden);
    MessgeraeteZuruecksetzen();
    p_ = {};
    {
      std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
      aus << "1;2\n";
      const std::string mib(std::size_t{1} << 20, '\n');
      for (std::size_t i = 0; i < f.zeilenenden; ++i) aus << mib;
      ASSERT_TRUE(aus.flush());
    }
    // Freed memory goes back first, so that it cannot hide a new peak.
    ::malloc_trim(0);
    qubtest::writeFile("/proc/self/clear_refs", "5");
    const std::size_t vorher = StatusKb("VmRSS:");
    ASSERT_GT(vorher, 0u);
    EXPECT_EQ(MessgeraeteVorbereiten(0), f.gut);
    // 256 << 10 kB is 256 MiB, the same bound the file is measured against.
    EXPECT_LE(StatusKb("VmHWM:") - vorher, std::size_t{256} << 10);
    if (f.gut) {
      EXPECT_TRUE(p_.meldungen.empty());
      EXPECT_EQ(ImportZeilenliste.size(), (f.zeilenenden << 20) + 1);
      EXPECT_LE(ImportZeilenliste.Speicherbedarf(), std::size_t{256} << 20);
      // The last row is an empty line, so column 2 there reads 0.
      ImportZeile = static_cast<std::int32_t>(ImportZeilenliste.size() - 1);
      EXPECT_EQ(wert(2), 0.0);
    } else {
      EXPECT_EQ(p_.meldungen, std::vector<std::string>{"Die Meßdaten-Import-Datei \"" + pfad +
                                                       "\" ist zu groß (mehr als 268 MB "
                                                       "Dateigröße, wobei jede Zeile 4 Bytes mehr "
                                                       "zählt). Bitte überprüfen!"});
      EXPECT_TRUE(ImportZeilenliste.empty());
      EXPECT_EQ(ImportZustand, 0);
    }
  }
}

// A field is a short string: a longer one is cut to its first 255 characters, and they are
// converted. A row of many MB gives its values without going through them.
TEST_F(Messimport, AFieldIsCutToItsFirst255Characters) {
  // n255 is 254 zeros and a 7, which fits and reads 7. n256 loses its 7 to the cut and reads 0.
  const std::string n255 = std::string(254, '0') + "7", n256 = std::string(255, '0') + "7";
  const std::string nullen255(255, '0');
  // 300 digits: the first 255 are 12345, the whole would be 12345 followed by 45 nines.
  const std::string n300 = std::string(250, '0') + "12345" + std::string(45, '9');
  const std::string riesig(std::size_t{16} << 20, '0');
  struct Fall {
    const char* was;
    std::string zeile;
    int spalte;
    std::string feld;
    double wert;
  };
  const std::vector<Fall> faelle = {
      {"255 characters are a number", "1;" + n255, 2, n255, 7.0},
      {"300 digits give the value of their first 255", "1;" + n300 + ";3", 2, n300.substr(0, 255),
       12345.0},
      {"the 256th character is cut off", "1;" + n256, 2, nullen255, 0.0},
      {"the first field too long", n256 + ";5", 1, nullen255, 0.0},
      {"the field after it is read", n256 + ";5", 2, "5", 5.0},
      {"a column beyond the fields gives the last one, cut", "1;" + n300, 3, n300.substr(0, 255),
       12345.0},
      {"a huge last field", "1;" + riesig, 2, nullen255, 0.0},
      {"a huge field before", riesig + ";" + riesig + ";3", 3, "3", 3.0},
      {"a huge row without separators", riesig, 1, nullen255, 0.0},
  };
  programm("Import('d.txt')\r\n");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    MessgeraeteZuruecksetzen();
    p_ = {};
    // The first line fixes 3 columns; f.zeile is row 1, reached by the one next-row call below.
    datei("d.txt", "1;2;3\r\n" + f.zeile + "\r\n");
    ASSERT_TRUE(MessgeraeteVorbereiten(0));
    ImportZeileWeiterschalten(0);
    // ImportFeld returns the cut field text itself, checked apart from its converted value.
    EXPECT_EQ(ImportFeld(';', ImportZeilenliste[1], f.spalte), f.feld);
    EXPECT_EQ(wert(f.spalte), f.wert);
    EXPECT_TRUE(p_.meldungen.empty());
  }
}

// A logger file of more rows than a store holds: every row is read live, the last one too, and
// only the recording stops at 65535 values.
TEST_F(Messimport, RowsBeyondAStoreAreReadLive) {
  std::string zeilen;
  // Row i holds i and -i, so any misplaced row shows up as a wrong pair.
  for (int i = 1; i <= 100000; ++i) zeilen += std::to_string(i) + ";" + std::to_string(-i) + "\r\n";
  datei("logger.csv", zeilen);
  programm("Import('logger.csv')\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(0));
  ASSERT_EQ(ImportZeilenliste.size(), 100000u);
  for (int i = 1; i <= 100000; ++i) {
    const double a = wert(1), b = wert(2);
    // The asserts run only on a mismatch or at rows 65536 and 100000, which keeps 100000 rows fast
    // while still checking the rows past a full store.
    if (i == 65536 || i == 100000 || a != i || b != -i) {
      ASSERT_EQ(a, i) << "row " << i;
      ASSERT_EQ(b, -i) << "row " << i;
    }
    ImportZeileWeiterschalten(0);
  }
  EXPECT_EQ(wert(1), 0.0);  // past the file's end
  EXPECT_TRUE(p_.meldungen.empty());
  for (int c : {1, 2}) {
    const auto& ablage = ImportAblagen[static_cast<std::size_t>(c)].Ablagen[1];
    // Store 1 of each column ends full, and its last value is row 65535's, so recording stopped
    // there while the reads went on.
    EXPECT_EQ(ablage.Anzahl, kAblagegroesse);
    EXPECT_EQ(ablage.Werte[kAblagegroesse - 1].toDouble(), c == 1 ? 65535.0 : -65535.0);
  }
}

}  // namespace
}  // namespace qubra
