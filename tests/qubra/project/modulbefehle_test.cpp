// The module commands in an off-screen main window bound as the program binds it: the items
// triggered, the file dialogs and boxes answered by script. Proposed names, the dialogs' texts,
// refused old files, round trips into a fresh project, the renaming of loaded elements, a copy
// that fails, and bringing back the previous core program and measured data.
#include "qubra/project/modulbefehle.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/text/real48.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messcom.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/elements/grundformen.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/gedit.h"
#include "qubra/project/elementsaetze.h"
#include "qubra/project/moduldateien.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/dateigrenze.h"
#include "tests/support/dateirechte.h"
#include "tests/support/kontozugriff.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

// Every save and export command with the ending of the file it writes.
constexpr std::pair<const char*, const char*> kSpeicherbefehle[] = {
    {"mskernprogramm", ".pkp"},
    {"msBereichsgrenzen", ".dat"},
    {"msAktivesAusgabefenster", ".out"},
    {"msMessdaten", ".mdt"},
    {"msMessdatenexportieren", ".csv"},
    {"msSerielleMessdaten", ".sdt"},
    {"msSerielleMessdatenExportieren", ".csv"},
};

std::string Lesen(const std::string& pfad) {
  return platform::files::readFile(pfad).value_or("<fehlt>");
}

// A container's bytes with its header's version set.
std::string MitVersion(std::string bytes, double version) {
  platform::Real48::fromDouble(version).write(reinterpret_cast<std::uint8_t*>(bytes.data()) + 26);
  return bytes;
}

class Modulbefehle : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    ui::FileDialogScript::clear();
    qubtest::ordnerEinrichten();
    resetMesscom();
    vorher_ = DateimeldungAnzeigeSetzen(DateimeldungAlsBox);
    platform::messages::attachToQtEventLoop();
    Aufrufparameter.argumente = {"/S"};  // no splash screen to wait for
    form_ = std::make_unique<Tqubraform>();
    ProgrammteileAnbinden(*form_);
    // A splash would hold every case for its seconds; none comes.
    form_->SplashscreenZeigen = [this] {
      splashGezeigt_ = true;
      form_->SplashLaeuft = false;
    };
    ModulbefehleAnbinden(*form_, [this] { return form_->Projektpfad; });
    form_->resize(900, 700);
    form_->show();
    ASSERT_TRUE(qubtest::waitFor([&] { return form_->ErsteAktivierungErledigt; }));
    ASSERT_FALSE(splashGezeigt_);
    ordner_ = qubtest::makeTempDir("daten");
  }
  void TearDown() override {
    form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    platform::messages::detachFromQtEventLoop();
    DateimeldungAnzeigeSetzen(std::move(vorher_));
    ui::FileDialogScript::clear();
    ui::Script::clear();
    ui::Script::deactivate();
    resetMesscom();
  }

  void Ausloesen(const char* punkt) {
    QAction* a = form_->Menueleiste->Aktion(punkt);
    ASSERT_TRUE(a) << punkt;
    ASSERT_TRUE(a->isEnabled()) << punkt;
    a->trigger();
  }
  void Speichern(const char* punkt, const std::string& pfad) {
    ui::FileDialogScript::queueSave(QString::fromStdString(pfad));
    Ausloesen(punkt);
  }
  void Laden(const char* punkt, const std::string& pfad) {
    ui::FileDialogScript::queueOpen(QString::fromStdString(pfad));
    Ausloesen(punkt);
  }
  static std::vector<std::string> Boxen() {
    std::vector<std::string> t;
    for (const ui::BoxRecord& b : ui::Script::boxes()) t.push_back(b.text.toStdString());
    return t;
  }
  Tgedit* Fenster(int i) { return dynamic_cast<Tgedit*>(form_->AusgabefensterListe.Element(i)); }

  std::unique_ptr<Tqubraform> form_;
  std::string ordner_;
  DateimeldungZeigen vorher_;
  bool splashGezeigt_ = false;
};

TEST_F(Modulbefehle, ProposedNamesAndTheDetourRule) {
  const std::pair<const char*, const char*> faelle[] = {
      {"/versuche/Fall.prj", "/versuche/Fall_Ausgaben 1.out"},
      // Cut before the first "." of the file name; a folder's dot does not count.
      {"/kurs.neu/fall.b.prj", "/kurs.neu/fall_Ausgaben 1.out"},
      {"/home/kurs/.local/Fall", "/home/kurs/.local/Fall_Ausgaben 1.out"},
      {"", "Ausgaben 1.out"},
  };
  for (const auto& [projekt, fenster] : faelle)
    EXPECT_EQ(AusgabefensterVorschlag(projekt, "Ausgaben 1"), fenster) << projekt;
  EXPECT_TRUE(UeberTempdatei("/home/kurs/a.pkp"));
  EXPECT_TRUE(UeberTempdatei("C:\\Versuche\\a.pkp"));
  EXPECT_FALSE(UeberTempdatei("\\\\server\\a.pkp"));
  EXPECT_FALSE(UeberTempdatei("kurs/a.pkp"));
}

// Every save command: its dialog, the name proposed beside a project in a folder with a dot, a
// chosen name without extension in another such folder, and the file written there by way of
// the temp folder.
TEST_F(Modulbefehle, SaveCommandsShowTheirDialogAndWriteTheChosenFile) {
  form_->Projektpfad = ordner_ + "/Physik.2024/Fall.prj";
  form_->AktivesAusgabefenster = 0;
  Fenster(0)->Ablauf().Titel = "Ausgaben 1";
  fs::create_directories(ordner_ + "/kurs.neu");
  qubtest::writeFile(PfadTempPkp, "x := 1;\r\n");
  struct Fall {
    const char* punkt;
    const char* titel;
    const char* filter;
    std::string vorschlag;
    const char* endung;
    std::string kopf;  // what the written file begins with
  };
  const std::string fall = ordner_ + "/Physik.2024/Fall";
  const std::string csv = "%%identifier,sid\r\n%%title," + ordner_ + "/kurs.neu/fall.csv\r\n";
  const Fall faelle[] = {
      {"mskernprogramm", "Kernprogramm speichern unter", "QUBRA Kernprogramm (*.pkp)",
       fall + ".pkp", "pkp", "\x12Qubra-Kernprogramm"},
      {"msBereichsgrenzen", "Bereichsgrenzen speichern unter", "QUBRA Bereichsgrenzen (*.dat)",
       fall + ".dat", "dat", "\x15Qubra-Bereichsgrenzen"},
      {"msAktivesAusgabefenster", "Aktives Ausgabefenster speichern unter",
       "QUBRA Ausgabefenster (*.out)", fall + "_Ausgaben 1.out", "out", "\x14Qubra-Ausgabefenster"},
      {"msMessdaten", "Meßdaten speichern unter", "QUBRA Meßdaten (*.mdt)", fall + ".mdt", "mdt",
       "\x0EQubra-Me\xDF"
       "daten"},
      {"msMessdatenexportieren", "Meßdaten exportieren", "Meßdaten CSV-Format (*.csv)",
       fall + ".csv", "csv", csv},
      {"msSerielleMessdaten", "Serielle Meßdaten speichern unter", "QUBRA Meßdaten (*.sdt)",
       fall + ".sdt", "sdt",
       "\x17Qubra-Serielle Me\xDF"
       "daten"},
      {"msSerielleMessdatenExportieren", "Serielle Meßdaten exportieren",
       "Meßdaten CSV-Format (*.csv)", fall + ".csv", "csv", csv},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.punkt);
    ui::FileDialogScript::clear();
    const std::string ziel = ordner_ + "/kurs.neu/fall." + f.endung;
    fs::remove(ziel);
    Speichern(f.punkt, ordner_ + "/kurs.neu/fall");
    ASSERT_EQ(ui::FileDialogScript::saveCalls().size(), 1u);
    const ui::SaveFileCall& c = ui::FileDialogScript::saveCalls()[0];
    EXPECT_EQ(c.caption.toStdString(), f.titel);
    EXPECT_EQ(c.filter.toStdString(), f.filter);
    EXPECT_EQ(c.initialFile.toStdString(), f.vorschlag);
    EXPECT_EQ(c.defaultSuffix.toStdString(), f.endung);
    EXPECT_EQ(Lesen(ziel).substr(0, f.kopf.size()), f.kopf);
    EXPECT_TRUE(Boxen().empty());
  }
  // The temp folder keeps none of the files it wrote on the way.
  for (const char* t :
       {"editor.tmp", "range.tmp", "ausgabe.tmp", "messdat.tmp", "csv.tmp", "smessdat.tmp"})
    EXPECT_FALSE(platform::files::existsIgnoreCase(Tempverzeichnis + "/" + t)) << t;
}

TEST_F(Modulbefehle, WithoutActiveOutputWindowNothingIsAsked) {
  form_->AktivesAusgabefenster = -1;
  Ausloesen("msAktivesAusgabefenster");
  EXPECT_TRUE(ui::FileDialogScript::saveCalls().empty());
  EXPECT_EQ(Boxen(), std::vector<std::string>{"Kein Ausgabefenster aktiv."});
}

// A file older than 2.5 is refused with the command's text, and its dialog comes again.
TEST_F(Modulbefehle, OldFilesAreRefusedAndTheDialogComesAgain) {
  qubtest::writeFile(PfadTempPkp, "x := 1;\r\n");
  struct Fall {
    const char* speichern;
    const char* laden;
    const char* endung;
    const char* text;  // after the quoted path
    const char* titel;
  };
  const Fall faelle[] = {
      {"mskernprogramm", "mlKernprogramm", ".pkp", " ist kein gültiges QUBRA 2002-Kernprogramm.",
       "Kernprogramm laden"},
      {"msBereichsgrenzen", "mlBereichsgrenzen", ".dat",
       " enthält keine gültigen QUBRA 2002-Bereichsgrenzen.", "Bereichsgrenzen laden"},
      {"msAktivesAusgabefenster", "mlAusgabefenster", ".out",
       " ist kein gültiges QUBRA 2002-Ausgabefenster.", "Ausgabefenster laden"},
      {"msMessdaten", "mlMessdaten", ".mdt", " enthält keine gültigen QUBRA 2002-Meßdaten.",
       "Meßdaten laden"},
      {"msSerielleMessdaten", "mlSerielleMessdaten", ".sdt", nullptr, "Serielle Meßdaten laden"},
  };
  form_->AktivesAusgabefenster = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.laden);
    const std::string datei = ordner_ + "/alt" + f.endung;
    Speichern(f.speichern, datei);
    qubtest::writeFile(datei, MitVersion(Lesen(datei), 2.4));
    const int fenster = form_->AusgabefensterListe.Anzahl();
    ui::Script::clear();
    ui::FileDialogScript::clear();
    ui::FileDialogScript::queueOpen(QString::fromStdString(datei));
    ui::FileDialogScript::queueOpen(std::nullopt);
    Ausloesen(f.laden);
    ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 2u);
    const ui::OpenFileCall& c = ui::FileDialogScript::openCalls()[0];
    EXPECT_EQ(c.caption.toStdString(), f.titel);
    // In the project's folder (the program's before a project is open).
    EXPECT_EQ(c.initialFile.toStdString(),
              platform::files::join(form_->Projektverzeichnis, std::string("*") + f.endung));
    EXPECT_EQ(c.filter.toStdString().find(";;Alle Dateien (*)") != std::string::npos, true);
    const std::string text =
        f.text ? "Die Datei \"" + datei + "\"" + f.text : "Diese Datei ist fehlerhaft.";
    EXPECT_EQ(Boxen(), std::vector<std::string>{text});
    EXPECT_EQ(form_->AusgabefensterListe.Anzahl(), fenster);
  }
}

// Each module saved, a fresh project, loaded: the project's files and stores as they were.
TEST_F(Modulbefehle, ModulesRoundTripIntoAFreshProject) {
  const auto ablage = [](int port, int nr, int n) {
    auto& a = ComAblagen[static_cast<std::size_t>(port)].Ablagen[static_cast<std::size_t>(nr)];
    a.Anlegen();
    for (int i = 0; i < n; ++i)
      a.Werte[static_cast<std::size_t>(i)] = platform::Real48::fromDouble(i * 0.5 + port);
    a.Anzahl = n;
    auto& m = MausAblagen[static_cast<std::size_t>(port)].Ablagen[static_cast<std::size_t>(nr)];
    m.Anlegen();
    m.Werte[0] = {port, -nr};
    m.Anzahl = 1;
  };
  struct Fall {
    const char* name;
    const char* speichern;
    const char* laden;
    std::vector<std::string> dateien;  // compared byte for byte
    bool ablagen;                      // with COM and mouse stores
  };
  const Fall faelle[] = {
      {"core program with extensions",
       "mskernprogramm",
       "mlKernprogramm",
       {PfadTempPkp, PfadTempXIPkp, PfadTempXAPkp, PfadTempPwk, PfadVarDat},
       false},
      {"range limits", "msBereichsgrenzen", "mlBereichsgrenzen", {PfadTempDat, PfadTempDwk}, false},
      {"measured data", "msMessdaten", "mlMessdaten", {PfadMestmp}, false},
      {"serial data, full", "msSerielleMessdaten", "mlSerielleMessdaten", {}, true},
      {"serial data, empty", "msSerielleMessdaten", "mlSerielleMessdaten", {}, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    resetMesscom();
    qubtest::writeFile(PfadTempPkp, "x := 1;\r\nausgabe(x);\r\n");
    qubtest::writeFile(PfadTempXIPkp, "y := 2;\r\n");
    qubtest::writeFile(PfadTempXAPkp, "z := 3;\r\n");
    qubtest::writeFile(PfadTempPwk, "PWK\r\n");
    qubtest::writeFile(PfadVarDat, "VAR\r\n");
    qubtest::writeFile(PfadTempDat, "DAT\r\n");
    qubtest::writeFile(PfadTempDwk, "DWK\r\n");
    qubtest::writeFile(PfadMestmp, std::string("\x02\0\0\0\0\0\0\0\0\0\x01\0ABCDEFGHIJKLMNOP", 28));
    if (f.ablagen) {
      ablage(2, 3, kAblagegroesse);
      ablage(4, 8, 2);
    }
    std::vector<std::string> vorher;
    for (const std::string& d : f.dateien) vorher.push_back(Lesen(d));
    const std::string datei = ordner_ + "/modul";
    Speichern(f.speichern, datei);
    // A fresh project: other files, other stores.
    for (const std::string& d : f.dateien) qubtest::writeFile(d, "neu\r\n");
    resetMesscom();
    ablage(1, 1, 5);
    ui::Script::clear();
    Laden(f.laden, datei);
    EXPECT_TRUE(Boxen().empty());
    for (std::size_t i = 0; i < f.dateien.size(); ++i)
      EXPECT_EQ(Lesen(f.dateien[i]), vorher[i]) << f.dateien[i];
    if (f.speichern == std::string("msSerielleMessdaten")) {
      EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, 0);
      EXPECT_EQ(MausAblagen[1].Ablagen[1].Anzahl, 0);
      EXPECT_EQ(ComAblagen[2].Ablagen[3].Anzahl, f.ablagen ? kAblagegroesse : 0);
      EXPECT_EQ(MausAblagen[4].Ablagen[8].Anzahl, f.ablagen ? 1 : 0);
      if (f.ablagen) {
        EXPECT_EQ(ComAblagen[2].Ablagen[3].Werte[65534],
                  platform::Real48::fromDouble(65534 * 0.5 + 2));
        EXPECT_EQ(MausAblagen[4].Ablagen[8].Werte[0], (TMausbewegung{4, -8}));
      }
    }
  }
}

// A window saved and loaded twice: its elements' names are made unique over all windows, and
// the window as loaded saves to the same bytes.
TEST_F(Modulbefehle, LoadedWindowsRenameTakenElementNames) {
  Tgedit* f = Fenster(0);
  f->Ablauf().Titel = "Bahn";
  auto* linie = new TLinie({1, 2}, {30, 40}, 0, 0, false, f);
  linie->Name = "Linie 1";
  f->Ablauf().Elemente.Hinzufuegen(linie);
  auto* kreis = new TKreis({10, 10}, {30, 30}, 0, 0, false, f);
  kreis->Name = "Kreis 1";
  f->Ablauf().Elemente.Hinzufuegen(kreis);
  form_->AktivesAusgabefenster = 0;
  const std::string datei = ordner_ + "/bahn.out";
  Speichern("msAktivesAusgabefenster", datei);
  kreis->Name = "Kreis 7";
  for (const char* erwartet : {"Linie 1_2", "Linie 1_3"}) {
    SCOPED_TRACE(erwartet);
    const int n = form_->AusgabefensterListe.Anzahl();
    Laden("mlAusgabefenster", datei);
    ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), n + 1);
    Tgedit* neu = Fenster(n);
    EXPECT_EQ(neu->Ablauf().Titel, "Bahn");
    EXPECT_EQ(neu->Ablauf().Laeuft, 0);
    ASSERT_EQ(neu->Ablauf().Elemente.Anzahl(), 2);
    EXPECT_EQ(neu->Ablauf().Elemente.ElementAls<TAnimationselement>(0)->Name, erwartet);
    // Renamed only once taken: the first load keeps "Kreis 1", the second renames it.
    EXPECT_EQ(neu->Ablauf().Elemente.ElementAls<TAnimationselement>(1)->Name,
              n == 1 ? "Kreis 1" : "Kreis 1_2");
  }
  // The window as loaded (names set back) writes what was read.
  Tgedit* erstes = Fenster(1);
  erstes->Ablauf().Elemente.ElementAls<TAnimationselement>(0)->Name = "Linie 1";
  form_->AktivesAusgabefenster = 1;
  const std::string wieder = ordner_ + "/wieder.out";
  Speichern("msAktivesAusgabefenster", wieder);
  EXPECT_EQ(Lesen(wieder), Lesen(datei));
  EXPECT_TRUE(Boxen().empty());
}

// A window with a background picture and a graph, saved, gone with its files, loaded: it saves
// to the same bytes, picture and graph data included.
TEST_F(Modulbefehle, WindowWithPictureAndGraphRoundTrips) {
  Tgedit* f = Fenster(0);
  f->Ablauf().Titel = "Graph";
  f->Ablauf().Elemente.Hinzufuegen(
      ElementartErzeugen(etGraphenfenster, {10, 10}, {200, 150}, 0, 0, false, f).release());
  const std::string bmp = Tempverzeichnis + "/quelle.bmp";
  QImage bild(20, 10, QImage::Format_RGB32);
  bild.fill(Qt::red);
  bild.save(QString::fromStdString(bmp), "BMP");
  DateiPacken(bmp, Bilddateiname(f->Fensternummer, ".tmp"));
  ASSERT_TRUE(f->HintergrundbildLaden());
  f->Ablauf().HintergrundbildZustand = 1;
  qubtest::writeFile(PfadGrafDat, "GRAF");
  // Drawn, as the loaded window will be (a drawn graph starts a new section).
  f->Ablauf().NeuZeichnen();
  form_->AktivesAusgabefenster = 0;
  const std::string datei = ordner_ + "/graph.out";
  Speichern("msAktivesAusgabefenster", datei);
  const std::string gespeichert = Lesen(datei);
  // A fresh project: the window and the temp folder's files gone.
  fs::remove(Bilddateiname(f->Fensternummer, ".tmp"));
  fs::remove(PfadGrafDat);
  form_->AusgabefensterListe.AlleEntfernen();
  delete f->parentWidget();
  Laden("mlAusgabefenster", datei);
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  Tgedit* z = Fenster(0);
  EXPECT_EQ(z->Ablauf().HintergrundbildZustand, 1);
  EXPECT_EQ(z->Ablauf().Hintergrundbild.size(), QSize(20, 10));
  EXPECT_EQ(Lesen(PfadGrafDat), "GRAF");
  form_->AktivesAusgabefenster = 0;
  Speichern("msAktivesAusgabefenster", ordner_ + "/wieder.out");
  EXPECT_EQ(Lesen(ordner_ + "/wieder.out"), gespeichert);
  EXPECT_TRUE(Boxen().empty());
}

// The active program editor shows the program just loaded; left with its old text, it would
// write that back when it loses the focus.
TEST_F(Modulbefehle, ActiveEditorShowsTheLoadedProgram) {
  qubtest::writeFile(PfadTempPkp, "neu := 1;\r\n");
  Speichern("mskernprogramm", ordner_ + "/neu.pkp");
  qubtest::writeFile(PfadTempPkp, "alt := 2;\r\n");
  TEditorfenster* e = ProgrammeditorOeffnen(*form_);
  ASSERT_TRUE(e);
  ASSERT_EQ(AktiverEditor(*form_), e);
  EXPECT_EQ(e->Text(0)->toPlainText().toStdString(), "alt := 2;");
  Laden("mlKernprogramm", ordner_ + "/neu.pkp");
  EXPECT_EQ(e->Text(0)->toPlainText().toStdString(), "neu := 1;");
  ASSERT_TRUE(e->Fokusverlust());
  EXPECT_EQ(Lesen(PfadTempPkp), "neu := 1;\r\n");
}

// An open range-limits window shows the limits just loaded.
TEST_F(Modulbefehle, OpenRangeLimitsWindowShowsTheLoadedLimits) {
  qubtest::writeFile(PfadTempDat, qubtest::datMit({qubtest::datZeile("x", "", "0", "10")}));
  Speichern("msBereichsgrenzen", ordner_ + "/grenzen.dat");
  qubtest::writeFile(PfadTempDat, qubtest::datMit({qubtest::datZeile("y", "", "1", "2")}));
  Ausloesen("mbereichsgrenzen");
  QApplication::processEvents();
  Tbereichsgrenzen* g = BereichsgrenzenfensterVon(*form_);
  ASSERT_TRUE(g);
  const auto name = [g] {
    const QTableWidgetItem* i = g->sggrenzen->item(0, 0);
    return i ? i->text().trimmed().toStdString() : std::string();
  };
  ASSERT_EQ(name(), "y");
  Laden("mlBereichsgrenzen", ordner_ + "/grenzen.dat");
  EXPECT_EQ(name(), "x");
  EXPECT_TRUE(Boxen().empty());
}

// The copy from the temp folder fails (the target's name leaves no room for a temporary name
// beside it): the message, the dialog again, and the target as it was.
TEST_F(Modulbefehle, FailingCopyLeavesTheTargetAndOffersTheDialogAgain) {
  qubtest::writeFile(PfadTempPkp, "x := 1;\r\n");
  struct Fall {
    const char* punkt;
    const char* endung;
    const char* was;
  };
  const Fall faelle[] = {
      {"mskernprogramm", ".pkp", "Das Kernprogramm kann"},
      {"msMessdatenexportieren", ".csv", "Die Meßdaten (CSV-Format) können"},
      {"msSerielleMessdaten", ".sdt", "Die seriellen Meßdaten können"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.punkt);
    const std::string ziel = ordner_ + "/" + std::string(246, 'k') + f.endung;
    qubtest::writeFile(ziel, "bisher");
    ui::Script::clear();
    ui::FileDialogScript::clear();
    ui::FileDialogScript::queueSave(QString::fromStdString(ziel));
    ui::FileDialogScript::queueSave(std::nullopt);
    Ausloesen(f.punkt);
    EXPECT_EQ(ui::FileDialogScript::saveCalls().size(), 2u);
    // The overwrite question (Yes), then the copy's message.
    EXPECT_EQ(Boxen(), (std::vector<std::string>{
                           "Datei existiert bereits. Überschreiben?",
                           std::string(f.was) +
                               " nicht gespeichert werden, weil nicht genügend Platz vorhanden "
                               "oder der Datenträger nicht beschreibbar ist!"}));
    EXPECT_EQ(Lesen(ziel), "bisher");
  }
}

// The copy in the temp folder fails half-way: the message names the file the user chose.
// Modules from a CD (0444 in a 0555 folder) are loaded through copies in the temp folder that
// are the program's own: each module saved afterwards, which goes through a file of the same
// name there, is written without a box, and the temp folder keeps none of them.
TEST_F(Modulbefehle, ModulesFromACdAreLoadedAndSavedAgain) {
  const struct {
    const char* was;
    void (*speichern)(THauptfenster&, const std::string&);
    void (*laden)(THauptfenster&);
    const char* endung;
  } faelle[] = {
      {"core program", mskernprogrammClick, mlKernprogrammClick, ".pkp"},
      {"range limits", msBereichsgrenzenClick, mlBereichsgrenzenClick, ".dat"},
      {"output window", msAktivesAusgabefensterClick, mlAusgabefensterClick, ".out"},
      {"measured data", msMessdatenClick, mlMessdatenClick, ".mdt"},
      {"serial data", msSerielleMessdatenClick, mlSerielleMessdatenClick, ".sdt"},
  };
  qubtest::writeFile(PfadTempPkp, "x := 1;\r\n");
  qubtest::writeFile(PfadTempDat, "DAT\r\n");
  qubtest::writeFile(PfadMestmp, std::string("\x02\0\0\0\0\0\0\0\0\0\x01\0ABCDEFGHIJKLMNOP", 28));
  const std::string cd = ordner_ + "/cd", eigene = ordner_ + "/eigene";
  ASSERT_TRUE(fs::create_directory(cd));
  ASSERT_TRUE(fs::create_directory(eigene));
  std::vector<std::string> schutz = {cd};
  for (const auto& f : faelle) {
    form_->AktivesAusgabefenster = 0;
    ui::FileDialogScript::queueSave(QString::fromStdString(cd + "/modul" + f.endung));
    f.speichern(*form_, "");
    schutz.push_back(cd + "/modul" + f.endung);
    ASSERT_TRUE(fs::exists(schutz.back())) << f.was;
  }
  ui::Script::clear();
  const qubtest::Schreibschutz cdSchutz(schutz);
  const qubtest::AlsKonto konto({Tempverzeichnis, eigene});
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    ui::FileDialogScript::queueOpen(QString::fromStdString(cd + "/modul" + f.endung));
    f.laden(*form_);
    form_->AktivesAusgabefenster = 0;
    ui::FileDialogScript::queueSave(QString::fromStdString(eigene + "/modul" + f.endung));
    f.speichern(*form_, "");
    EXPECT_EQ(Lesen(eigene + "/modul" + f.endung).substr(1, 5), "Qubra");
  }
  EXPECT_TRUE(Boxen().empty()) << Boxen().front();
  for (const char* t : {"editor.tmp", "range.tmp", "ausgabe.tmp", "messdat.tmp", "smessdat.tmp"})
    EXPECT_FALSE(platform::files::existsIgnoreCase(Tempverzeichnis + "/" + t)) << t;
}

TEST_F(Modulbefehle, AWriteFailingHalfWayNamesTheChosenFile) {
  qubtest::writeFile(PfadTempPkp, "x := 1;\r\n");
  const struct {
    const char* punkt;
    const char* endung;
  } faelle[] = {{"mskernprogramm", ".pkp"},
                {"msMessdatenexportieren", ".csv"},
                {"msSerielleMessdaten", ".sdt"}};
  for (const auto& [punkt, endung] : faelle) {
    SCOPED_TRACE(punkt);
    const std::string ziel = ordner_ + "/voll" + endung;
    ui::Script::clear();
    ui::FileDialogScript::clear();
    ui::FileDialogScript::queueSave(QString::fromStdString(ziel));
    ui::FileDialogScript::queueSave(std::nullopt);
    qubtest::MitDateigrenze(16, [&] {
      Ausloesen(punkt);
      return 0;
    });
    EXPECT_EQ(ui::FileDialogScript::saveCalls().size(), 2u);
    ASSERT_EQ(Boxen().size(), 1u);
    EXPECT_EQ(Boxen()[0].rfind("Die Datei " + ziel + " konnte nicht geschrieben werden", 0), 0u)
        << Boxen()[0];
    EXPECT_EQ(Boxen()[0].find(Tempverzeichnis), std::string::npos) << Boxen()[0];
  }
}

// A module file shared in a class folder (0664, the class's group) keeps its rights when a save
// command replaces it by way of the temp folder, also under the common umask 022; it is replaced
// whole, not rewritten in place.
TEST_F(Modulbefehle, SavingOverASharedFileKeepsItsModeAndGroup) {
  const qubtest::Umaske umaske(022);
  form_->AktivesAusgabefenster = 0;
  qubtest::writeFile(PfadTempPkp, "x := 1;\r\n");
  for (const auto& [punkt, endung] : kSpeicherbefehle) {
    SCOPED_TRACE(punkt);
    const std::string ziel = ordner_ + "/geteilt" + endung;
    qubtest::writeFile(ziel, "bisher");
    const qubtest::Rechte vorher = qubtest::gemeinsamMachen(ziel);
    ui::Script::clear();
    ui::FileDialogScript::clear();
    Speichern(punkt, ziel);
    EXPECT_EQ(Boxen(), std::vector<std::string>{"Datei existiert bereits. Überschreiben?"});
    EXPECT_NE(Lesen(ziel), "bisher");
    const qubtest::Rechte nachher = qubtest::rechteVon(ziel);
    EXPECT_EQ(nachher.modus, 0664u);
    EXPECT_EQ(nachher.gruppe, vorher.gruppe);
    EXPECT_NE(nachher.inode, vorher.inode);
  }
}

// Every save and export command writes exactly the name chosen: beside "Fall.pkp" the name
// "fall.pkp" is a new file, written without a question, and "Fall.pkp" keeps its bytes. Only the
// file of exactly that name is asked about.
TEST_F(Modulbefehle, ANameDifferingInCaseIsAnotherFile) {
  form_->AktivesAusgabefenster = 0;
  qubtest::writeFile(PfadTempPkp, "x := 1;\r\n");
  int nummer = 0;
  for (const auto& [punkt, endung] : kSpeicherbefehle) {
    for (const bool gleicherName : {false, true}) {
      SCOPED_TRACE(std::string(punkt) + (gleicherName ? " same name" : " other case"));
      const std::string ordner = qubtest::makeTempDir("modul" + std::to_string(++nummer));
      const std::string anderes = ordner + (gleicherName ? "/fall" : "/Fall") + endung;
      const std::string ziel = ordner + "/fall" + endung;
      qubtest::writeFile(anderes, "bisher");
      ui::Script::clear();
      ui::FileDialogScript::clear();
      // Taken only if the question comes.
      ui::Script::queueAnswer(ui::IDYES);
      Speichern(punkt, ziel);
      EXPECT_EQ(Boxen(), gleicherName ? std::vector<std::string>{"Datei existiert bereits. "
                                                                 "Überschreiben?"}
                                      : std::vector<std::string>{});
      EXPECT_NE(Lesen(ziel), "bisher");
      EXPECT_NE(Lesen(ziel), "<fehlt>");
      if (!gleicherName) {
        EXPECT_EQ(Lesen(anderes), "bisher");
        EXPECT_TRUE(fs::exists(ziel));
      }
    }
  }
}

TEST_F(Modulbefehle, DeclinedOverwriteOffersTheDialogAgain) {
  qubtest::writeFile(PfadTempPkp, "x := 1;\r\n");
  const std::string ziel = ordner_ + "/da.pkp";
  qubtest::writeFile(ziel, "bisher");
  ui::Script::queueAnswer(ui::IDNO);
  ui::FileDialogScript::queueSave(QString::fromStdString(ziel));
  ui::FileDialogScript::queueSave(QString::fromStdString(ordner_ + "/neu"));
  Ausloesen("mskernprogramm");
  EXPECT_EQ(Lesen(ziel), "bisher");
  EXPECT_EQ(Lesen(ordner_ + "/neu.pkp").substr(0, 19), "\x12Qubra-Kernprogramm");
}

// A damaged serial file is reported and leaves the recorded stores.
TEST_F(Modulbefehle, DamagedSerialFileLeavesTheStores) {
  auto& a = ComAblagen[1].Ablagen[1];
  a.Ablegen(platform::Real48::fromDouble(3));
  Speichern("msSerielleMessdaten", ordner_ + "/s.sdt");
  std::string bytes = Lesen(ordner_ + "/s.sdt");
  bytes.resize(bytes.size() - 3);
  for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(bytes.size() >> (8 * i));
  qubtest::writeFile(ordner_ + "/s.sdt", bytes);
  a.Ablegen(platform::Real48::fromDouble(4));
  Laden("mlSerielleMessdaten", ordner_ + "/s.sdt");
  EXPECT_EQ(Boxen(), std::vector<std::string>{"Datei ist beschädigt"});
  EXPECT_EQ(a.Anzahl, 2);
}

// The previous core program, measured data and serial data from the temp folder.
TEST_F(Modulbefehle, PreviousDataComeBackFromTheTempFolder) {
  struct Fall {
    const char* name;
    const char* punkt;
    void (*vorbereiten)();
    std::vector<int> antworten;
    std::vector<std::string> boxen;
    bool ersetzt;
  };
  const auto kernAlt = [] {
    qubtest::writeFile(PfadTempPkp, "alt := 1;\r\n");
    // As the model editor's take-over keeps it.
    qubraform()->Wirkondienste.KernAltSchreiben(Tempverzeichnis + "/kern.alt");
    qubtest::writeFile(PfadTempPkp, "neu := 2;\r\n");
  };
  const char* kernFrage = "Wollen Sie das aktuelle Kernprogramm wirklich durch das alte ersetzen?";
  const char* messFrage = "Wollen Sie die aktuellen Meßdaten wirklich durch die alten ersetzen?";
  const char* seriellFrage =
      "Wollen Sie die aktuellen seriellen Meßdaten wirklich durch die alten ersetzen?";
  const Fall faelle[] = {
      {"no kern.alt",
       "mlAltesKernprogrammaktivieren",
       [] {},
       {},
       {"Es ist kein altes Kernprogramm verfügbar."},
       false},
      {"kern.alt, declined",
       "mlAltesKernprogrammaktivieren",
       kernAlt,
       {ui::IDNO},
       {kernFrage},
       false},
      {"kern.alt, confirmed",
       "mlAltesKernprogrammaktivieren",
       kernAlt,
       {ui::IDYES},
       {kernFrage},
       true},
      {"no mestmp.alt",
       "mlAlteMessdatenaktivieren",
       [] {},
       {},
       {"Es sind keine alten Meßdaten verfügbar."},
       false},
      {"mestmp.alt without MESTMP asks nothing",
       "mlAlteMessdatenaktivieren",
       [] { qubtest::writeFile(Tempverzeichnis + "/mestmp.alt", "ALT"); },
       {},
       {"Die alten Meßdaten wurden erfolgreich geladen."},
       true},
      {"mestmp.alt, declined",
       "mlAlteMessdatenaktivieren",
       [] {
         qubtest::writeFile(Tempverzeichnis + "/mestmp.alt", "ALT");
         qubtest::writeFile(PfadMestmp, "NEU");
       },
       {ui::IDNO},
       {messFrage},
       false},
      {"no smestmp.alt",
       "mlAlteserielleMessdatenaktivieren",
       [] {},
       {},
       {"Es sind keine alten seriellen Meßdaten verfügbar."},
       false},
      {"smestmp.alt without COM values asks nothing",
       "mlAlteserielleMessdatenaktivieren",
       [] {
         ComAblagen[3].Ablagen[2].Ablegen(platform::Real48::fromDouble(5));
         SerielleMessdatenSichern(false);
         resetMesscom();
         MausAblagen[1].Ablagen[1].Ablegen({1, 1});
       },
       {},
       {"Die alten seriellen Meßdaten wurden erfolgreich geladen."},
       true},
      {"smestmp.alt, confirmed",
       "mlAlteserielleMessdatenaktivieren",
       [] {
         ComAblagen[3].Ablagen[2].Ablegen(platform::Real48::fromDouble(5));
         SerielleMessdatenSichern(false);
         resetMesscom();
         ComAblagen[1].Ablagen[1].Ablegen(platform::Real48::fromDouble(1));
       },
       {ui::IDYES},
       {seriellFrage, "Die alten seriellen Meßdaten wurden erfolgreich geladen."},
       true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const char* d : {"kern.alt", "mestmp.alt", "smestmp.alt", "MESTMP", "temp.pkp"})
      fs::remove(Tempverzeichnis + "/" + d);
    resetMesscom();
    ModuldateienAnbinden();
    f.vorbereiten();
    ui::Script::clear();
    for (const int a : f.antworten) ui::Script::queueAnswer(a);
    Ausloesen(f.punkt);
    EXPECT_EQ(Boxen(), f.boxen);
    if (f.punkt == std::string("mlAltesKernprogrammaktivieren") && !f.antworten.empty()) {
      EXPECT_EQ(Lesen(PfadTempPkp), f.ersetzt ? "alt := 1;\r\n" : "neu := 2;\r\n");
    }
    if (f.punkt == std::string("mlAlteMessdatenaktivieren")) {
      EXPECT_EQ(Lesen(PfadMestmp), f.ersetzt ? "ALT" : (f.antworten.empty() ? "<fehlt>" : "NEU"));
    }
    if (f.punkt == std::string("mlAlteserielleMessdatenaktivieren") && f.ersetzt) {
      EXPECT_EQ(ComAblagen[3].Ablagen[2].Anzahl, 1);
      EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, 0);
      EXPECT_EQ(MausAblagen[1].Ablagen[1].Anzahl, 0);
    }
  }
}

}  // namespace
}  // namespace qubra
