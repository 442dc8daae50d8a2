/*
 * Tests how the program hands a generated core program over to qubra through an exchange folder
 * and window messages. Umgebung builds the whole program in-process with scripted message boxes
 * and a DialogZeigen hook that records each dialog and returns a preset answer. Qubra stands in
 * for the other side as a window of its class: it logs every message and copies the exchange files
 * when the core-program message arrives. Modell builds a diagram, and Umgebung::Diagramm moves it
 * into the editor before a command is triggered. Box texts, dialog captions, messages and files on
 * disk are then compared with what each case expects.
 */
#include "wirkon/programm/uebergabe.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/generator/modell.h"
#include "wirkon/editor/diagrammbild.h"
#include "wirkon/editor/editordatei.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/files/files.h"
#include "wirkon/generator/konsistenzdialog.h"
#include "wirkon/generator/kperzeugtdialog.h"
#include "wirkon/generator/textfenster.h"
#include "wirkon/programm/haupt.h"
#include "wirkon/programm/programmstart.h"
#include "wirkon/programm/qoptdia.h"
#include "wirkon/programm/verbindung.h"

namespace wirkon::programm {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using generator::test::Modell;

// Yields "<fehlt>" when readFile has no value, so a missing file shows up as that marker in
// comparisons and in the snapshot Qubra takes.
std::string Lesen(const std::string& pfad) {
  return platform::files::readFile(pfad).value_or("<fehlt>");
}

// A main window of qubra's class that records what it is sent and, at 1124, what the exchange
// folder holds.
struct Qubra {
  // Kept with its trailing "/", because file names are appended to it directly.
  std::string ordner;
  // 0 while no window exists; the destructor checks it before destroying anything.
  msg::HWND handle = 0;
  // Each message in order of arrival with its WPARAM; the LPARAM is dropped.
  std::vector<std::pair<msg::UINT, msg::WPARAM>> nachrichten;
  // Filled only at the first core-program message, because the emptiness check skips later ones;
  // it shows what the folder held at the moment qubra was told.
  std::map<std::string, std::string> dateien;  // at the first 1124

  // The window procedure writes into this object through the captured this, so the object must
  // stay in place as long as its window exists.
  explicit Qubra(std::string austausch) : ordner(std::move(austausch)) {
    handle = msg::createWindow(
        kQubraKlasse, "QUBRA", [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM) {
          nachrichten.emplace_back(m, w);
          // The snapshot is taken inside the handler, before the sender goes on, so the files were
          // in place when the message was sent.
          if (m == wm_qubra_wirkon_kernprogramm && dateien.empty())
            for (const char* n : {"Wirkon.txt", "projekt_.wkn", "projekt_.bmp", "Var.tmp"})
              dateien[n] = Lesen(ordner + n);
          return 0;
        });
  }
  ~Qubra() {
    if (handle) msg::destroyWindow(handle);
  }
  // Counts entries with message number m. For example, one registration followed by a sign-off
  // gives 2 for wm_qubra_wirkon_fenster.
  int Anzahl(msg::UINT m) const {
    int n = 0;
    for (const auto& [nr, w] : nachrichten) n += nr == m;
    return n;
  }
};

// Moves every object out of von, which is left empty. Objects are unhooked from the front into
// alle, then inserted into the new list from the last one back to the first.
std::unique_ptr<core::TListeVisuellerObjekte> Uebernehmen(core::TListeVisuellerObjekte& von) {
  auto nach = std::make_unique<core::TListeVisuellerObjekte>();
  std::vector<std::unique_ptr<core::TVisuellesObjekt>> alle;
  while (von.Erstes) alle.push_back(von.Aushaengen(von.Erstes));
  for (auto it = alle.rbegin(); it != alle.rend(); ++it) nach->Einfuegen(std::move(*it));
  return nach;
}

// A new folder on every call.
std::string Ordner(const std::string& name) {
  // The counter is shared by all names, so Ordner("ziel") followed by Ordner("anders") asks for
  // "ziel1" and "anders2"; two calls never ask for the same name.
  static int n = 0;
  return qubtest::makeTempDir(name + std::to_string(++n));
}

// The program in-process with its exchange folder in the scratch folder; the file type is not
// asked about.
struct Umgebung {
  // Ends in "/", as the stored setting expects and as Qubra and Vorhanden append names to it.
  std::string austausch = Ordner("austausch") + "/";
  std::unique_ptr<TProgramm> p;
  // For the consistency dialog the caption is followed by its verdict label and the button state;
  // for the generated-program dialog it is followed by the length label.
  std::vector<QString> dialoge;  // captions of the dialogs shown, with the verdict label
  // The result every dialog returns through the hook; tests set it before triggering a command.
  int antwort = 1;

  // An IDNO is queued before the program is built, so the question asked during start is answered
  // No. The script is cleared afterwards, so Boxen only lists boxes shown by the test itself.
  Umgebung() {
    ui::Script::activate();
    ui::Script::queueAnswer(ui::IDNO);
    TStartwerte s;
    s.Programmordner = qubtest::makeTempDir("prog");
    s.Programmdatei = s.Programmordner + "/wirkon";
    p = std::make_unique<TProgramm>(s);
    ui::Script::clear();
    p->Einstellungen.Austauschordner = austausch;
    // The exchange paths are built again from the new folder; without this call they would still
    // point where the start put them.
    p->AustauschpfadeSetzen();
    // Stands in for running the dialog modally. It shows the dialog so its labels and button state
    // are current, records them, hides it and returns antwort.
    p->Uebergabe->DialogZeigen = [this](QDialog& d) {
      d.show();
      QString eintrag = d.windowTitle();
      if (&d == p->KonsistenzDialog.get())
        eintrag += " " + p->KonsistenzDialog->EKPMoeglichLabel->text() +
                   (p->KonsistenzDialog->KPBtn->isEnabled() ? " [erzeugen]" : " [gesperrt]");
      if (&d == p->KPErzeugtDialog.get()) eintrag += " " + p->KPErzeugtDialog->LaengeLabel->text();
      d.hide();
      dialoge.push_back(eintrag);
      return antwort;
    };
  }
  // Finishes the model, gives its objects to the editor, and sets the start-values option to 1 or
  // 0.
  void Diagramm(Modell& m, bool startwerte = false) {
    m.Fertig();
    p->Editorfenster->DokumentSetzen(Uebernehmen(m.Diagramm), nullptr);
    p->Datei().Optionen.StartwerteSetzen(startwerte ? 1 : 0);
  }
  // The texts of the message boxes shown since the script was last cleared.
  std::vector<std::string> Boxen() const {
    std::vector<std::string> t;
    for (const auto& b : ui::Script::boxes()) t.push_back(b.text.toStdString());
    return t;
  }
  bool Vorhanden(const char* name) const { return fs::exists(austausch + name); }
};

// Each case builds the start-value file from fixed options (dt 0.01, t0 0, tEnde 10, storage 1).
// Each line has the form name||description||value followed by CR LF. With the option off, the
// result is empty.
TEST(Uebergabe, StartValues) {
  struct Fall {
    const char* wozu;
    bool an;
    std::function<void(Modell&, generator::TKPOptionen&)> aufbauen;
    std::string bytes;
  } faelle[] = {
      {"start values off: the file is empty", false,
       [](Modell& m, generator::TKPOptionen&) { m.Konstante("K1", "3"); }, ""},
      {"on, thinned output of 10 steps, a constant", true,
       [](Modell& m, generator::TKPOptionen& o) {
         m.Konstante("K1", "3")->Beschreibung = "Konstante";
         // Output thinned to every 10th step adds the n_ausgabe line with the step count 10.
         o.AusgabeNurAlleSetzen(1);
         o.ZeitschritteSetzen("10");
       },
       "dt||Zeitschritt||0.01\r\nt0||Anfangszeit||0\r\ntEnde||Abbruchzeit||10\r\n"
       "mdat__ablage||benutzte Ablage||1\r\nn_ausgabe||Durchl\xE4ufe ohne Ausgabe||10\r\n"
       "K1||Konstante||3\r\n"},
      {"sliders are left out; a line break in a description stays on its line", true,
       [](Modell& m, generator::TKPOptionen&) {
         // Values given as Schieber(...) are left out of the file, so only T appears in the
         // expected bytes.
         m.Konstante("K", "Schieber(0,1)");
         m.Sammel("S", "0", "Schieber(0,5)");
         m.Sammel("T", "0", "2")->Beschreibung = "zwei\r\nZeilen";
       },
       "dt||Zeitschritt||0.01\r\nt0||Anfangszeit||0\r\ntEnde||Abbruchzeit||10\r\n"
       "mdat__ablage||benutzte Ablage||1\r\nT||zwei  Zeilen||2\r\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wozu);
    Modell m;
    generator::TKPOptionen o;
    o.dtSetzen("0.01");
    o.t0Setzen("0");
    o.tEndeSetzen("10");
    o.AblageSetzen("1");
    o.StartwerteSetzen(f.an ? 1 : 0);
    f.aufbauen(m, o);
    m.Fertig();
    m.Erzeuger.Vorbereiten(m.Diagramm, o);
    // Compared as hex, so a failure shows exactly which byte differs.
    EXPECT_EQ(qubtest::hex(AlsAustauschtext(Startwertzeilen(m.Erzeuger))), qubtest::hex(f.bytes));
  }
}

// A fault-free diagram goes over at once: no dialog, the four files before 1124.
TEST(Uebergabe, AFaultFreeDiagramIsHandedOverAtOnce) {
  Umgebung u;
  Qubra qubra(u.austausch);
  // Called after the Qubra window exists, so the connection can register it before the hand-over.
  u.p->Verbindung->Erstellt();
  Modell m;
  auto* k = m.Konstante("K1", "3");
  auto* f = m.Funktion("F", "K1*2");
  m.Pfeil(k, f);
  u.Diagramm(m, true);
  u.p->AktErzeugen->trigger();
  EXPECT_TRUE(u.dialoge.empty());
  EXPECT_TRUE(u.Boxen().empty());
  // Exactly one core-program message; the snapshot in qubra.dateien comes from it.
  ASSERT_EQ(qubra.Anzahl(wm_qubra_wirkon_kernprogramm), 1);
  for (const auto& [name, inhalt] : qubra.dateien) EXPECT_NE(inhalt, "<fehlt>") << name;
  EXPECT_EQ(qubra.dateien["Wirkon.txt"], AlsAustauschtext(u.p->Textfenster->Zeilen()));
  EXPECT_FALSE(u.p->Textfenster->Zeilen().empty());
  EXPECT_NE(qubra.dateien["Var.tmp"].find("K1||Konstante||3\r\n"), std::string::npos);
  EXPECT_EQ(qubra.dateien["projekt_.bmp"].substr(0, 2), "BM");

  // The diagram as a document: objects, options and counters; no author, text or frames.
  files::TWKN_File d;
  d.Oeffnen(u.austausch + "projekt_.wkn");
  ASSERT_EQ(d.Status(), files::dsOk);
  d.Laden();
  ASSERT_EQ(d.Status(), files::dsOk);
  // Three objects: the constant, the function and the arrow between them.
  EXPECT_EQ(d.Objekte->Anzahl(), 3);
  EXPECT_EQ(d.Optionen, u.p->Datei().Optionen);
  // The counter is compared as std::int16_t because that is the width the document stores.
  EXPECT_EQ(d.Namenszaehler[0],
            static_cast<std::int16_t>(u.p->Editorfenster->Logik().Namenszaehler[0]));
  EXPECT_TRUE(d.Autor.empty());
  EXPECT_TRUE(d.Beschreibung.empty());
  EXPECT_EQ(d.Rahmenliste->Anzahl(), 0);
  // The editor has its diagram back.
  EXPECT_EQ(u.p->Editorfenster->Logik().Diagramm->Anzahl(), 3);
}

// In each case the answer returned from the consistency dialog decides. Answer 1 on a diagram with
// only an invalid symbol hands it over. With a circular reference the generate button is locked,
// and nothing is sent even though the answer is 2.
TEST(Uebergabe, TheConsistencyDialogDecides) {
  struct Fall {
    const char* wozu;
    std::function<void(Modell&)> aufbauen;
    int antwort;
    std::vector<QString> dialoge;
    bool uebertragen;
  } faelle[] = {
      {"an invalid symbol: possible without warranty",
       [](Modell& m) {
         auto* k = m.Konstante("K1", "3");
         // The symbol is marked invalid, which makes the check possible only without warranty.
         k->Zustand = core::szUngueltig;
         k->Farbindex = 0;
       },
       1,
       {"Konsistenzprüfung möglich, aber ohne Gewähr. [erzeugen]"},
       true},
      {"a circular reference: not possible, the button locked",
       [](Modell& m) {
         // A and B refer to each other, with arrows both ways, to form the cycle.
         auto* a = m.Funktion("A", "B");
         auto* b = m.Funktion("B", "A");
         m.Pfeil(a, b);
         m.Pfeil(b, a);
       },
       2,
       {"Konsistenzprüfung hier nicht möglich. [gesperrt]"},
       false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wozu);
    Umgebung u;
    Qubra qubra(u.austausch);
    u.p->Verbindung->Erstellt();
    Modell m;
    f.aufbauen(m);
    u.Diagramm(m);
    u.antwort = f.antwort;
    u.p->Editorfenster->ErzeugenButton->click();
    EXPECT_EQ(u.dialoge, f.dialoge);
    EXPECT_TRUE(u.Boxen().empty());
    // The files and the message go together: either all of them appear or none do.
    EXPECT_EQ(qubra.Anzahl(wm_qubra_wirkon_kernprogramm), f.uebertragen ? 1 : 0);
    EXPECT_EQ(u.Vorhanden("Wirkon.txt"), f.uebertragen);
    EXPECT_EQ(u.Vorhanden("Var.tmp"), f.uebertragen);
  }
}

// Without qubra the files are written all the same, and a warning says so.
TEST(Uebergabe, WithoutQubraTheFilesAndAWarning) {
  // No Qubra window exists here, so the hand-over still writes every file but warns.
  Umgebung u;
  Modell m;
  m.Konstante("K1", "3");
  u.Diagramm(m);
  u.p->AktErzeugen->trigger();
  EXPECT_EQ(u.Boxen(), std::vector<std::string>{"Fehler: Es läuft keine Instanz von QUBRA! Das "
                                                "Kernprogramm wurde nicht übertragen..."});
  for (const char* n : {"Wirkon.txt", "projekt_.wkn", "projekt_.bmp", "Var.tmp"})
    EXPECT_TRUE(u.Vorhanden(n)) << n;
  // Start values are off by default in Umgebung::Diagramm, so Var.tmp is empty, as in the first
  // StartValues case.
  EXPECT_EQ(Lesen(u.austausch + "Var.tmp"), "");

  // With information: the dialog always, then the report of the generated lines.
  ui::Script::clear();
  // AktErzeugen showed no dialog before, so the two entries come from this command alone: the
  // consistency dialog, then the report of the line count.
  u.p->AktErzeugenInfo->trigger();
  ASSERT_EQ(u.dialoge.size(), 2u);
  EXPECT_EQ(u.dialoge[0], "Konsistenzprüfung möglich. [erzeugen]");
  EXPECT_EQ(u.dialoge[1], QStringLiteral("Kernprogramm erzeugt: Länge: %1 Zeilen.")
                              .arg(u.p->Textfenster->Zeilen().size()));
  EXPECT_TRUE(u.Boxen().empty());
}

// Failures: a document writer that fails shows its box and the hand-over goes on; a missing
// exchange folder ends it at the first file, with nothing sent.
TEST(Uebergabe, WriteFailures) {
  Umgebung u;
  Qubra qubra(u.austausch);
  u.p->Verbindung->Erstellt();
  Modell m;
  m.Konstante("K1", "3");
  u.Diagramm(m);
  // Creation succeeds while write and commit fail, so only writing the .wkn document fails and the
  // rest of the hand-over can go on.
  struct Kaputt : files::FileSink {
    bool created() const override { return true; }
    bool write(std::string_view) override { return false; }
    bool commit() override { return false; }
  };
  u.p->Uebergabe->ProjektSchreiber = [](const std::string&) { return std::make_unique<Kaputt>(); };
  u.p->AktErzeugen->trigger();
  ASSERT_EQ(u.Boxen().size(), 1u);
  EXPECT_EQ(u.Boxen()[0].rfind("Fehler beim Schreiben der temporären .WKN-Datei;", 0), 0u);
  // The message is still sent once, after the box about the .wkn file.
  EXPECT_EQ(qubra.Anzahl(wm_qubra_wirkon_kernprogramm), 1);
  EXPECT_TRUE(u.Vorhanden("Var.tmp"));

  ui::Script::clear();
  u.p->Uebergabe->ProjektSchreiber = nullptr;
  // Points the exchange folder at a path that does not exist, so writing Wirkon.txt fails first.
  u.p->Einstellungen.Austauschordner = qubtest::scratchDir() + "/fehlt/";
  u.p->AustauschpfadeSetzen();
  u.p->AktErzeugen->trigger();
  ASSERT_EQ(u.Boxen().size(), 1u);
  EXPECT_EQ(u.Boxen()[0].rfind("Datei " + qubtest::scratchDir() +
                                   "/fehlt/Wirkon.txt kann nicht "
                                   "erstellt werden (",
                               0),
            0u);
  // Still 1 from the first part, so nothing was sent the second time.
  EXPECT_EQ(qubra.Anzahl(wm_qubra_wirkon_kernprogramm), 1);
  // The hand-over does not create the missing folder.
  EXPECT_FALSE(fs::exists(qubtest::scratchDir() + "/fehlt"));
}

// The exchange folder held since the choice is checked before each hand-over: one that others
// may write to since then, or another folder under its name, gives way to qubra's choice; a link
// re-pointed since leaves the files where it led; one made since is chosen now.
TEST(Uebergabe, TheExchangeFolderIsCheckedBeforeEachHandOver) {
  // qubra's own temporary folder, where files go when the configured one is rejected.
  const std::string qubras = std::string(std::getenv("QUBRA_WINDIR")) + "/QUBTemp/";
  struct Fall {
    const char* wozu;
    // Makes the configured folder, changes it after the choice; gives the folder the files
    // go to, and the folders that stay empty.
    std::function<std::pair<std::string, std::vector<std::string>>(std::string& eingestellt,
                                                                   std::function<void()>& danach)>
        aufbauen;
  } faelle[] = {
      {"opened to all since",
       [&](std::string& e, std::function<void()>& danach) {
         e = Ordner("offen") + "/";
         // Mode 0777 lets others write to the folder after it was chosen.
         danach = [e] { ::chmod(e.c_str(), 0777); };
         return std::pair{qubras, std::vector<std::string>{e}};
       }},
      {"the folder above opened to all since",
       [&](std::string& e, std::function<void()>& danach) {
         const std::string oben = Ordner("oben");
         e = oben + "/austausch/";
         fs::create_directories(e);
         danach = [oben] { ::chmod(oben.c_str(), 0777); };
         return std::pair{qubras, std::vector<std::string>{e}};
       }},
      {"another folder under its name since",
       [&](std::string& e, std::function<void()>& danach) {
         const std::string o = Ordner("getauscht");
         e = o + "/";
         // The chosen folder moves to ".weg" and an empty folder takes its name, so both must stay
         // empty.
         danach = [o] {
           fs::rename(o, o + ".weg");
           fs::create_directories(o);
         };
         return std::pair{qubras, std::vector<std::string>{e, o + ".weg/"}};
       }},
      {"a link re-pointed since",
       [&](std::string& e, std::function<void()>& danach) {
         const std::string ziel = Ordner("ziel"), anders = Ordner("anders");
         const std::string link = Ordner("link") + "/zum";
         fs::create_directory_symlink(ziel, link);
         e = link + "/";
         // The link now leads to anders. The expected files are in ziel, where it led at the
         // choice.
         danach = [link, anders] {
           fs::remove(link);
           fs::create_directory_symlink(anders, link);
         };
         return std::pair{ziel + "/", std::vector<std::string>{anders + "/"}};
       }},
      {"made since the choice",
       [&](std::string& e, std::function<void()>& danach) {
         // The folder does not exist when the paths are built; danach creates it.
         e = Ordner("spaeter") + "/neu/";
         danach = [e] { fs::create_directories(e); };
         return std::pair{e, std::vector<std::string>{}};
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wozu);
    Umgebung u;
    // Emptied first, so files found in it come from this hand-over.
    fs::remove_all(qubras);
    std::function<void()> danach;
    const auto [ziel, leer] = f.aufbauen(u.p->Einstellungen.Austauschordner, danach);
    u.p->AustauschpfadeSetzen();
    // Runs after AustauschpfadeSetzen, so the change lies between the choice and the hand-over.
    danach();
    Modell m;
    m.Konstante("K1", "3");
    u.Diagramm(m, true);
    u.p->AktErzeugen->trigger();
    for (const char* n : {"Wirkon.txt", "projekt_.wkn", "projekt_.bmp", "Var.tmp"})
      EXPECT_TRUE(fs::exists(ziel + n)) << n;
    for (const std::string& o : leer) EXPECT_TRUE(fs::is_empty(o)) << o;
  }
}

TEST(Uebergabe, ThePicture) {
  // The colour of each pixel depends on x%256 and y%256, so a crop taken at the wrong offset
  // compares unequal.
  QImage zeichnung(1024, 768, QImage::Format_RGB32);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) zeichnung.setPixel(x, y, qRgb(x % 256, y % 256, 7));
  core::TListeVisuellerObjekte leer;
  // An empty diagram gives a 43 by 43 picture with a white centre.
  const QImage weiss = editor::Diagrammbild(leer, zeichnung);
  EXPECT_EQ(weiss.size(), QSize(43, 43));
  EXPECT_EQ(weiss.pixel(21, 21), qRgb(255, 255, 255));

  Modell m;
  m.Konstante("K", "1");
  m.Fertig();
  auto* k = static_cast<core::TSymbol*>(m.Diagramm.Erstes);
  const core::TRect r = m.Diagramm.Umgebungsrechteck();
  // w is measured from x 0, which matches the symbol only when its rectangle starts near the left
  // edge.
  ASSERT_LE(r.left, 2);  // reaches the left edge
  const QImage bild = editor::Diagrammbild(m.Diagramm, zeichnung);
  // Example: for a rectangle with top 10, right 60 and bottom 40, w is 62 and h is 42-8=34. The
  // picture is then 103 by 75 and holds the drawing's area at (0,8) placed at (20,20).
  const int w = r.right + 2, h = r.bottom + 2 - std::max(r.top - 2, 0);
  EXPECT_EQ(bild.size(), QSize(w + 41, h + 41));
  EXPECT_EQ(bild.copy(20, 20, w, h), zeichnung.copy(0, std::max(r.top - 2, 0), w, h));
  EXPECT_EQ(bild.pixel(19, 25), qRgb(255, 255, 255));
  EXPECT_EQ(bild.pixel(20 + w, 25), qRgb(255, 255, 255));

  // Wholly outside the drawing: the white picture.
  k->VerschiebenBeginnen({0, 0});
  // Moved 3000 right and down, beyond the 1024 by 768 drawing.
  k->Verschieben(3000, 3000);
  k->VerschiebenBeenden();
  EXPECT_EQ(editor::Diagrammbild(m.Diagramm, zeichnung).size(), QSize(43, 43));
}

TEST(Uebergabe, StartingQubraWithTheProject) {
  struct Fall {
    const char* wozu;
    bool projekt;
    bool qubraDa;
    std::vector<std::string> erwartet;  // empty: nothing started
  } faelle[] = {
      {"the project beside the document", true, false, {"<prj>", "/wirkon"}},
      {"the project beside the document, qubra running", true, true, {"<prj>", "/wirkon"}},
      {"no project, no qubra", false, false, {"/wirkon"}},
      {"no project, qubra registered", false, true, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wozu);
    Umgebung u;
    // Optional, so qubra's window exists only in the cases that want it.
    std::optional<Qubra> qubra;
    if (f.qubraDa) qubra.emplace(u.austausch);
    u.p->Verbindung->Erstellt();
    const std::string ordner = Ordner("modelle");
    const std::string prj = ordner + "/fall.PRJ";
    if (f.projekt) qubtest::writeFile(prj, "Projekt");
    // A folder named with the lower-case extension sits beside the document and must not count as
    // a project.
    fs::create_directories(ordner + "/fall.prj");  // a folder is no project
    u.p->Datei().Dokumentordner = ordner + "/";
    u.p->Datei().Dokumentname = "fall.wkn";
    std::vector<std::vector<std::string>> starts;
    // Replaces starting a process: it checks that qubra is started from the program folder and
    // records the arguments.
    u.p->Uebergabe->ProgrammStarten = [&](const std::string& programm,
                                          const std::vector<std::string>& argumente) {
      EXPECT_EQ(programm, u.p->Start().Programmordner + "/qubra");
      starts.push_back(argumente);
    };
    Modell m;
    m.Konstante("K1", "3");
    u.Diagramm(m);
    ui::Script::queueAnswer(ui::IDOK);
    u.p->AktAufruf->trigger();
    std::vector<std::string> erwartet = f.erwartet;
    // The project path is known only at run time, so the "<prj>" placeholder is replaced here.
    for (auto& a : erwartet)
      if (a == "<prj>") a = prj;
    if (erwartet.empty())
      EXPECT_TRUE(starts.empty());
    else
      EXPECT_EQ(starts, std::vector<std::vector<std::string>>{erwartet});
  }
}

TEST(Uebergabe, TheOptionsDialog) {
  Umgebung u;
  TQOptDia& d = *u.p->QOptDia;
  const std::string vorher = u.p->Einstellungen.Austauschordner;
  d.show();
  // The field starts with the stored folder.
  EXPECT_EQ(d.PPath->text().toStdString(), vorher);
  EXPECT_EQ(d.IniFile->text(), QStringLiteral("wirkon.ini"));
  // Defaults fill only the fields; the setting is unchanged until OK is answered.
  d.VoreinstellungenBtn->click();
  EXPECT_EQ(d.PPath->text().toStdString(), std::string(std::getenv("QUBRA_WINDIR")) + "/QUBTemp/");
  EXPECT_EQ(d.IniFile->text(), QStringLiteral("wirkon15.ini"));
  EXPECT_EQ(u.p->Einstellungen.Austauschordner, vorher);  // nothing stored yet

  // "Nein" to the first question stores nothing and keeps the dialog open.
  d.PPath->setText(QString::fromStdString(qubtest::scratchDir() + "/neu"));
  ui::Script::queueAnswer(ui::IDNO);
  d.OKBtn->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(u.p->Einstellungen.Austauschordner, vorher);
  // The first question was answered No, so only that one box was shown.
  ASSERT_EQ(u.Boxen().size(), 1u);
  EXPECT_EQ(u.Boxen()[0].rfind("Warnung: Sie sind im Begriff das temporäre Verzeichnis", 0), 0u);

  // "Ja" to both: stored, with the final "/", and the paths built again.
  ui::Script::clear();
  ui::Script::queueAnswer(ui::IDYES);
  ui::Script::queueAnswer(ui::IDYES);
  d.OKBtn->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), 1);
  // Both questions were answered Yes, so there are two boxes.
  EXPECT_EQ(u.Boxen().size(), 2u);
  // The trailing "/" is added to "/neu" when the folder is stored.
  EXPECT_EQ(u.p->Einstellungen.Austauschordner, qubtest::scratchDir() + "/neu/");
  EXPECT_EQ(u.p->Einstellungen.IniDateiname, "wirkon15.ini");
  // The paths are rebuilt from the stored folder, so the core program goes to "/neu/Wirkon.txt".
  EXPECT_EQ(u.p->Austauschpfade.Kernprogramm, qubtest::scratchDir() + "/neu/Wirkon.txt");
}

// The registration with the real messages and a test window.
TEST(Uebergabe, Registration) {
  Umgebung u;
  const msg::HWND rahmen = u.p->Hauptfenster->Handle();
  auto& v = *u.p->Verbindung;
  // No qubra window yet, so the finder registers nothing.
  v.Finder();
  EXPECT_EQ(v.QubraFenster, 0);
  {
    Qubra qubra(u.austausch);
    // The window is found within one tick; the second call checks that it does not announce again.
    v.Finder();  // found within a tick
    v.Finder();
    ASSERT_EQ(qubra.nachrichten.size(), 1u);
    EXPECT_EQ(qubra.nachrichten[0], std::make_pair(wm_qubra_wirkon_fenster, msg::WPARAM(rahmen)));
    // qubra announcing itself twice with the same handle: no second registration.
    msg::sendMessage(rahmen, wm_wirkon_qubra_fenster, qubra.handle, 0);
    msg::sendMessage(rahmen, wm_wirkon_qubra_fenster, qubra.handle, 0);
    EXPECT_EQ(qubra.Anzahl(wm_qubra_wirkon_fenster), 1);
    // Closing the frame signs off.
    u.p->Hauptfenster->close();
    EXPECT_EQ(qubra.nachrichten.back(), std::make_pair(wm_qubra_wirkon_fenster, msg::WPARAM(0)));
    EXPECT_EQ(v.QubraFenster, 0);
    // A new announcement registers again; qubra closing says 0.
    msg::sendMessage(rahmen, wm_wirkon_qubra_fenster, qubra.handle, 0);
    // Three messages: the first registration, the sign-off with 0, and this registration.
    EXPECT_EQ(qubra.Anzahl(wm_qubra_wirkon_fenster), 3);
    // An announcement with handle 0, as qubra closing sends, clears the registered window.
    msg::sendMessage(rahmen, wm_wirkon_qubra_fenster, 0, 0);
    EXPECT_EQ(v.QubraFenster, 0);
    msg::sendMessage(rahmen, wm_wirkon_qubra_fenster, qubra.handle, 0);
  }
  // Its window gone: a hand-over warns, and the finder forgets it.
  Modell m;
  m.Konstante("K1", "3");
  u.Diagramm(m);
  // qubra's window was destroyed at the end of the block, so the hand-over shows one warning box.
  u.p->AktErzeugen->trigger();
  EXPECT_EQ(u.Boxen().size(), 1u);
  v.Finder();
  EXPECT_EQ(v.QubraFenster, 0);
  // An announcement from a handle that is no window: no hang, nothing registered for long.
  msg::sendMessage(rahmen, wm_wirkon_qubra_fenster, 0x7777, 0);
  EXPECT_FALSE(v.Registriert());
}

// The frame finds a qubra that is there when it is created.
TEST(Uebergabe, AQubraPresentAtTheStartIsRegisteredAtOnce) {
  // Created before Umgebung, so the window already exists when the frame is created. The folder is
  // the scratch folder, because the exchange folder of Umgebung is not yet known.
  Qubra qubra(qubtest::scratchDir() + "/");
  Umgebung u;
  ASSERT_EQ(qubra.nachrichten.size(), 1u);
  EXPECT_EQ(qubra.nachrichten[0],
            std::make_pair(wm_qubra_wirkon_fenster, msg::WPARAM(u.p->Hauptfenster->Handle())));
  EXPECT_EQ(u.p->Verbindung->QubraFenster, qubra.handle);
}

}  // namespace
}  // namespace wirkon::programm
