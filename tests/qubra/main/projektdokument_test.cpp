// The project's document and clip: the files beside the project tried in order, the open dialog
// only when neither exists, and the error box when nothing started.
#include "qubra/main/projektdokument.h"

#include <gtest/gtest.h>

#include <strings.h>
#include <sys/stat.h>

#include <QAction>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

// The base is cut at the first dot of the file name, never of a folder: "/k/kurs.neu/Versuch"
// keeps its folder's dot, "/k/a.b.prj" gives "/k/a", and a name without any dot stays whole.
TEST(Projektdokument, DokumentbasisEndetAmPunktDesDateinamens) {
  const std::pair<std::string, std::string> faelle[] = {
      {"/k/Versuch.prj", "/k/Versuch"},
      {"/k/kurs.neu/Versuch.prj", "/k/kurs.neu/Versuch"},
      {"/k/kurs.neu/Versuch", "/k/kurs.neu/Versuch"},
      {"/k/a.b.prj", "/k/a"},
      {"Versuch", "Versuch"},
  };
  for (const auto& [pfad, basis] : faelle) EXPECT_EQ(Dokumentbasis(pfad), basis) << pfad;
}

// One case of starting the project info: the files present, the endings that have an application,
// the dialog's answer, the start's return code, the files expected to start, and whether a dialog
// and an error box are expected.
struct Fall {
  const char* name;
  std::vector<std::string> dateien;  // in the project folder
  // File endings, compared without regard to case, for which the fake application lookup returns a
  // viewer; any other file has no application.
  std::vector<std::string> mitProgramm;
  std::optional<std::string> wahl;  // the open dialog's answer
  // In these cases 33 counts as a successful start, while 2 ("start fails") still records the
  // start but must also bring the error box.
  unsigned code;                    // what the application's start gives
  std::vector<std::string> gestartet;
  bool dialog;
  bool fehler;
};

TEST(Projektdokument, ProjektinfoStarten) {
  // "htm beside" has both files with applications yet only Versuch.htm starts, so .htm is tried
  // before .wri; "case of the name" finds VERSUCH.HTM for Versuch.prj; a chosen file without an
  // application still ends in the error text.
  const Fall faelle[] = {
      {"htm beside",
       {"Versuch.htm", "Versuch.wri"},
       {".htm", ".wri"},
       {},
       33,
       {"Versuch.htm"},
       false,
       false},
      {"only wri, no application", {"Versuch.wri"}, {".htm"}, {}, 33, {}, false, true},
      {"wri with application", {"Versuch.wri"}, {".wri"}, {}, 33, {"Versuch.wri"}, false, false},
      {"start fails",
       {"Versuch.htm"},
       {".htm"},
       {},
       2,
       {
           "Versuch.htm",
       },
       false,
       true},
      {"neither, cancelled", {}, {".htm"}, std::nullopt, 33, {}, true, false},
      {"neither, chosen",
       {"anderes.htm"},
       {".htm"},
       "anderes.htm",
       33,
       {"anderes.htm"},
       true,
       false},
      {"neither, chosen without application", {"x.doc"}, {".htm"}, "x.doc", 33, {}, true, true},
      {"case of the name", {"VERSUCH.HTM"}, {".htm"}, {}, 33, {"VERSUCH.HTM"}, false, false},
  };
  // Each case gets its own numbered folder, so files from an earlier case cannot be found by a
  // later one.
  int nummer = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The project folder's name "kurs.neu" contains a dot, and "kurs.htm" placed beside it must
    // never be started.
    const std::string ordner =
        qubtest::makeTempDir("fall" + std::to_string(++nummer) + "/kurs.neu");
    // The folder's own name would be the base if it were cut at the path's first ".".
    qubtest::writeFile(std::filesystem::path(ordner).parent_path().string() + "/kurs.htm", "");
    // The files are left empty because only their presence matters to the lookup.
    for (const std::string& d : f.dateien) qubtest::writeFile(ordner + "/" + d, "");
    std::vector<std::string> gestartet;
    std::vector<std::string> fehler;
    int dialoge = 0;
    TDokumentdienste d;
    // This stands in for the application lookup: it returns a fixed viewer path when the file ends
    // in one of the case's endings, and an empty string otherwise.
    d.Programm = [&](const std::string& datei) -> std::string {
      for (const std::string& e : f.mitProgramm)
        if (datei.size() >= e.size() &&
            strcasecmp(datei.c_str() + datei.size() - e.size(), e.c_str()) == 0)
          return "/usr/bin/betrachter";
      return {};
    };
    d.Ausfuehren = [&](const std::string& programm, const std::string& datei) {
      EXPECT_EQ(programm, "/usr/bin/betrachter");
      // Only the file name is recorded, so the expectations hold whatever the temporary folder is
      // called.
      gestartet.push_back(std::filesystem::path(datei).filename().string());
      return f.code;
    };
    d.Oeffnen = [&](const TDokumentart& art) -> std::optional<std::string> {
      ++dialoge;
      EXPECT_STREQ(art.titel, "Projekt-Info starten");
      // A chosen answer becomes a path inside the project folder; nullopt plays a cancelled
      // dialog, which must start nothing and show no box.
      return f.wahl ? std::optional<std::string>(ordner + "/" + *f.wahl) : std::nullopt;
    };
    d.Fehler = [&](const std::string& text) { fehler.push_back(text); };
    ProjektdokumentStarten(Projektinfo, ordner + "/Versuch.prj", d);
    EXPECT_EQ(gestartet, f.gestartet);
    EXPECT_EQ(dialoge, f.dialog ? 1 : 0);
    EXPECT_EQ(fehler,
              f.fehler
                  ? std::vector<std::string>{"Es ist ein Fehler beim Laden der Informationsdatei "
                                             "aufgetreten!"}
                  : std::vector<std::string>{});
  }
}

// The clip tries its own extensions; without a project nothing happens.
TEST(Projektdokument, VideoclipUndOhneProjekt) {
  // The project has only Versuch.avi, so the clip kind must find it by its own extensions without
  // falling back to the dialog.
  const std::string ordner = qubtest::makeTempDir("clip");
  qubtest::writeFile(ordner + "/Versuch.avi", "");
  std::vector<std::string> gestartet;
  TDokumentdienste d;
  d.Programm = [](const std::string&) { return std::string("/usr/bin/spieler"); };
  d.Ausfuehren = [&](const std::string&, const std::string& datei) {
    gestartet.push_back(datei);
    return 33u;
  };
  // These two hooks fail the test if they are called, because the clip is expected to be found
  // beside the project.
  d.Oeffnen = [](const TDokumentart&) -> std::optional<std::string> {
    ADD_FAILURE() << "no dialog";
    return std::nullopt;
  };
  d.Fehler = [](const std::string& text) { ADD_FAILURE() << text; };
  ProjektdokumentStarten(Videoclip, ordner + "/Versuch.prj", d);
  EXPECT_EQ(gestartet, std::vector<std::string>{ordner + "/Versuch.avi"});
  // With an empty project path nothing starts: the count stays at 1 and neither the dialog nor the
  // error hook is reached.
  ProjektdokumentStarten(Videoclip, "", d);
  EXPECT_EQ(gestartet.size(), 1u);
}

namespace ui = platform::ui;

// The desktop of the case: an application for HTML pages and QuickTime clips in its own XDG
// folders, and an xdg-open that records its arguments (one a line, their count first).
struct Schreibtisch {
  // Members are initialised in declaration order, so bin exists before protokoll and the PATH
  // setting are built from it.
  std::string xdg = qubtest::makeTempDir("xdg");
  std::string bin = qubtest::makeTempDir("bin");
  std::string protokoll = bin + "/aufruf";
  qubtest::EnvSetting daten{"XDG_DATA_HOME", xdg + "/data"};
  qubtest::EnvSetting konfig{"XDG_CONFIG_HOME", xdg + "/config"};
  qubtest::EnvSetting share{"XDG_DATA_DIRS", xdg + "/share"};
  // PATH holds only the scratch bin, so the xdg-open that runs is the recording script.
  qubtest::EnvSetting pfad{"PATH", bin};
  Schreibtisch() {
    std::filesystem::create_directories(xdg + "/data/applications");
    // The system's entries stay out, its type database stays in.
    std::filesystem::create_directories(xdg + "/share");
    // The first system MIME database found is linked in, so .htm and .mov still get their types
    // although the system's application entries are kept out.
    for (const char* mime : {"/usr/local/share/mime", "/usr/share/mime"})
      if (std::filesystem::exists(mime)) {
        std::filesystem::create_directory_symlink(mime, xdg + "/share/mime");
        break;
      }
    std::filesystem::create_directories(xdg + "/config");
    qubtest::writeFile(xdg + "/data/applications/betrachter.desktop",
                       "[Desktop Entry]\nType=Application\nName=B\nExec=betrachter %f\n");
    // These lines make the one desktop entry the default for HTML and QuickTime, so both kinds of
    // document have an application.
    qubtest::writeFile(xdg + "/config/mimeapps.list",
                       "[Default Applications]\ntext/html=betrachter.desktop;\n"
                       "video/quicktime=betrachter.desktop;\n");
    // The script writes to a temporary file and then moves it, so Aufruf never reads half a
    // record. Example: one argument gives "1\n<folder>/Versuch.htm\n".
    qubtest::writeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                              protokoll + ".tmp\" && /bin/mv \"" + protokoll +
                                              ".tmp\" \"" + protokoll + "\"\n");
    ::chmod((bin + "/xdg-open").c_str(), 0755);
  }
  // The error boxes' texts so far.
  static std::vector<std::string> Fehlerboxen() {
    std::vector<std::string> texte;
    // Every box must be an error box; only the texts are returned for comparison.
    for (const auto& b : ui::Script::boxes()) {
      EXPECT_EQ(b.icon, ui::Icon::Error);
      texte.push_back(b.text.toStdString());
    }
    return texte;
  }
  // The arguments of the one start, once it has run.
  std::string Aufruf() {
    // Without a record within the wait the result is empty; removing the file afterwards lets the
    // next case check that nothing started.
    if (!qubtest::waitFor([&] { return std::filesystem::exists(protokoll); })) return {};
    std::string aufruf = platform::files::readFile(protokoll).value_or("");
    std::filesystem::remove(protokoll);
    return aufruf;
  }
};

// The items on the main window with the desktop's application and a recording xdg-open.
TEST(Projektdokument, BefehleStartenMitDemSchreibtisch) {
  Schreibtisch s;
  ui::Script::activate();
  ui::Script::clear();
  ui::FileDialogScript::clear();
  // Both folders are set before PfadeSetzen, which derives the program's paths from them.
  Programmverzeichnis = qubtest::makeTempDir("prog");
  Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
  PfadeSetzen();
  platform::messages::attachToQtEventLoop();
  const std::string fehler = "Es ist ein Fehler beim Laden der Informationsdatei aufgetreten!";
  const struct {
    const char* name;
    std::string ordner;  // under the scratch folder
    std::string projekt;
    std::vector<std::string> dateien;  // beside the project
    const char* punkt;
    std::optional<std::string> gestartet;  // in the project folder
    bool dialog;
    std::vector<std::string> boxen;
  } faelle[] = {
      {"htm beside",
       "k1",
       "Versuch.prj",
       {"Versuch.htm"},
       "mProjektInfostarten",
       "Versuch.htm",
       false,
       {}},
      // The folder's dot does not cut the name: kurs.htm beside the folder stays unused.
      {"folder with a dot",
       "k2/kurs.neu",
       "Versuch.prj",
       {"Versuch.htm", "../kurs.htm"},
       "mProjektInfostarten_runtime",
       "Versuch.htm",
       false,
       {}},
      {"only wri, no application",
       "k3",
       "Versuch.prj",
       {"Versuch.wri"},
       "mProjektInfostarten",
       std::nullopt,
       false,
       {fehler}},
      {"neither, cancelled",
       "k4",
       "Versuch.prj",
       {},
       "mProjektInfostarten",
       std::nullopt,
       true,
       {}},
      {"clip",
       "k5",
       "Versuch.prj",
       {"Versuch.mov"},
       "mVideoclipstarten_runtime",
       "Versuch.mov",
       false,
       {}},
      {"blanks and quotes",
       "mein \"kurs\"",
       "Ver such.prj",
       {"Ver such.htm"},
       "mProjektInfostarten",
       "Ver such.htm",
       false,
       {}},
  };
  {
    // One window serves all cases; each case clears the scripted boxes and dialogs and sets the
    // project before updating the menus.
    Tqubraform form;
    for (const auto& f : faelle) {
      SCOPED_TRACE(f.name);
      ui::Script::clear();
      ui::FileDialogScript::clear();
      const std::string ordner = qubtest::makeTempDir(f.ordner);
      for (const std::string& d : f.dateien) qubtest::writeFile(ordner + "/" + d, "");
      form.Projektpfad = ordner + "/" + f.projekt;
      form.Projektverzeichnis = ordner;
      // The menus are updated before the trigger, so the item's enabled state follows the new
      // project path.
      form.UpdateMenuItems();
      form.Menueleiste->Aktion(f.punkt)->trigger();
      if (f.gestartet)
        EXPECT_EQ(s.Aufruf(), "1\n" + ordner + "/" + *f.gestartet + "\n");
      else
        EXPECT_FALSE(std::filesystem::exists(s.protokoll));
      ASSERT_EQ(ui::FileDialogScript::openCalls().size(), f.dialog ? 1u : 0u);
      if (f.dialog) {
        const auto& aufruf = ui::FileDialogScript::openCalls()[0];
        EXPECT_EQ(aufruf.caption, "Projekt-Info starten");
        EXPECT_EQ(aufruf.filter,
                  "HTML-Informationsdatei (*.htm);;Write-Informationsdatei "
                  "(*.wri);;Alle Dateien (*.*)");
        // The dialog starts in the project folder with a pattern for the first extension, .htm.
        EXPECT_EQ(aufruf.initialFile.toStdString(), ordner + "/*.htm");
      }
      EXPECT_EQ(Schreibtisch::Fehlerboxen(), f.boxen);
    }
    // Without a project the items are off.
    form.Projektpfad.clear();
    form.UpdateMenuItems();
    EXPECT_FALSE(form.Menueleiste->Aktion("mProjektInfostarten")->isEnabled());
    EXPECT_FALSE(form.Menueleiste->Aktion("mVideoclipstarten_runtime")->isEnabled());
  }
  // The inner block destroys the window before the event loop is detached.
  platform::messages::detachFromQtEventLoop();
}

// A chosen file is started; without xdg-open the start fails with the clip's box.
TEST(Projektdokument, GewaehlteDateiUndKeinXdgOpen) {
  Schreibtisch s;
  ui::Script::activate();
  ui::Script::clear();
  ui::FileDialogScript::clear();
  Programmverzeichnis = qubtest::makeTempDir("prog");
  Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
  PfadeSetzen();
  platform::messages::attachToQtEventLoop();
  {
    Tqubraform form;
    const std::string ordner = qubtest::makeTempDir("kurs");
    // The chosen clip lies in another folder and Versuch.mov is absent, so the dialog must open
    // and its answer is started as given.
    const std::string anderer = qubtest::makeTempDir("clips") + "/Fall.mov";
    qubtest::writeFile(anderer, "");
    form.Projektpfad = ordner + "/Versuch.prj";
    form.Projektverzeichnis = ordner;
    form.UpdateMenuItems();
    ui::FileDialogScript::queueOpen(QString::fromStdString(anderer));
    form.Menueleiste->Aktion("mVideoclipstarten")->trigger();
    EXPECT_EQ(s.Aufruf(), "1\n" + anderer + "\n");
    ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 1u);
    EXPECT_EQ(ui::FileDialogScript::openCalls()[0].caption, "Videoclip starten");
    EXPECT_EQ(ui::FileDialogScript::openCalls()[0].initialFile.toStdString(), ordner + "/*.mov");
    EXPECT_TRUE(ui::Script::boxes().empty());

    // Now Versuch.mov exists, so no dialog opens; PATH is an empty folder, so xdg-open is missing
    // and the start fails with the video's error text.
    qubtest::writeFile(ordner + "/Versuch.mov", "");
    qubtest::EnvSetting ohne("PATH", qubtest::makeTempDir("leer"));
    form.Menueleiste->Aktion("mVideoclipstarten")->trigger();
    EXPECT_EQ(Schreibtisch::Fehlerboxen(),
              std::vector<std::string>{"Es ist ein Fehler beim Laden des Videos aufgetreten!"});
  }
  platform::messages::detachFromQtEventLoop();
}

}  // namespace
}  // namespace qubra
