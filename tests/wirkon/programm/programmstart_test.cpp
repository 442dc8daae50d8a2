#include "wirkon/programm/programmstart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "tests/support/accesslist.h"
#include "tests/support/empfaenger.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/files/dokumente.h"
#include "wirkon/boxes/boxdialog.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/dokumentdialoge/scwodiag.h"
#include "wirkon/dokumentdialoge/startdia.h"
#include "wirkon/editor/dateimenue.h"
#include "wirkon/editor/editordatei.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/editor/editormenues.h"
#include "wirkon/generator/kpoptionendialog.h"
#include "wirkon/generator/textfenster.h"
#include "wirkon/programm/haupt.h"

namespace wirkon::programm {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

std::string Ordner() { return qubtest::scratchDir() + "/prog"; }
std::string Daten() { return std::getenv("XDG_DATA_HOME"); }
std::string Konfig() { return std::getenv("XDG_CONFIG_HOME"); }

TStartwerte Start(std::vector<std::string> argumente = {}, const std::string& datei = "wirkon") {
  fs::create_directories(Ordner());
  TStartwerte s;
  s.Programmordner = Ordner();
  s.Programmdatei = Ordner() + "/" + datei;
  s.Argumente = std::move(argumente);
  return s;
}

std::vector<std::string> Boxen() {
  std::vector<std::string> texte;
  for (const auto& b : ui::Script::boxes()) texte.push_back(b.text.toStdString());
  return texte;
}

std::vector<std::string> Texte(const std::vector<QString>& l) {
  std::vector<std::string> t;
  for (const QString& s : l) t.push_back(s.toStdString());
  return t;
}

const std::string kFrage =
    "Wirkon ist nicht korrekt als Programm zum Öffnen von .wkn-Dateien registriert. Soll dies "
    "jetzt korrigiert werden?";

std::string Dokument(const std::string& ordner, const std::string& name) {
  files::test::AllesRegistrieren();
  fs::create_directories(ordner);
  files::TWKN_File w;
  files::test::DokumentFuellen(w, 12, 6, 0, ordner);
  w.Vorbereiten(ordner + "/" + name, 5);
  w.Speichern();
  EXPECT_EQ(w.Status(), files::dsOk);
  return ordner + "/" + name;
}

// A program started with a document: the forms in their order, the frame, the document in the
// editor and among the recent files, the text window minimized.
TEST(Programmstart, FormsInOrderAndTheDocumentShown) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  const std::string ordner = qubtest::scratchDir() + "/modelle";
  const std::string pfad = Dokument(ordner, "fall.wkn");
  ASSERT_EQ(::chdir(ordner.c_str()), 0);  // the argument is relative
  TProgramm p(Start({"fall.wkn"}));
  EXPECT_EQ(Texte(p.Formen),
            (std::vector<std::string>{
                "Wirkon 1.5d", "Optionen - Kernprogrammerzeugung", "Konsistenzprüfung",
                "Kernprogramm erzeugt:", "Kernprogramm", "NEU.WKN", "Konstantenliste bearbeiten",
                "Überwachungs- und Einstellungsdialog", "Eigenschaften der Funktionsgröße",
                "Eigenschaften der Konstante", "Eigenschaften der Sammelgröße",
                "Eigenschaften der Veränderungsgröße", "Eigenschaften des Messwerts",
                "Eigenschaften des Steuerwerts", "Eigenschaften der Wertübernahme",
                "Eigenschaften des Auslösers", "Eigenschaften des Rahmens", "QUBRA-Optionen"}));
  EXPECT_EQ(p.Hauptfenster->windowTitle(), QStringLiteral("Wirkon 1.5d"));
  EXPECT_EQ(p.Editorfenster->windowTitle().toStdString(), pfad);
  EXPECT_EQ(p.Editorfenster->Logik().Diagramm->Anzahl(), 18);
  EXPECT_EQ(p.Datei().ZuletztGeoeffnet[0], pfad);
  EXPECT_EQ(p.Datei().Dokumentordner, ordner + "/");
  EXPECT_EQ(p.Datei().Dokumentname, "fall.wkn");
  EXPECT_TRUE(p.TextfensterRahmen->isMinimized());
  EXPECT_TRUE(p.EditorRahmen->isMaximized());
  EXPECT_EQ(p.Ausgabeziel, p.Textfenster);
  EXPECT_EQ(Boxen(), std::vector<std::string>{kFrage});
}

TEST(Programmstart, ABadDocumentArgumentLeavesANewDocument) {
  struct Fall {
    const char* name;
    std::string inhalt;  // empty: no file
    const char* meldung;
  } faelle[] = {
      {"fehlt.wkn", "", "Ungültiger Dateiname oder Datei nicht gefunden!"},
      {"fremd.wkn", "Das ist kein Modell, sondern ein Text.", "Datei ist keine Wirkon-Datei!"},
      {"kurz.wkn", std::string("\x03WKN\x05\x00", 6), "Datei ist beschädigt!"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ui::Script::clear();
    ui::Script::activate();
    ui::Script::queueAnswer(ui::IDNO);
    const std::string ordner = qubtest::makeTempDir("modelle");
    if (!std::string(f.inhalt).empty()) qubtest::writeFile(ordner + "/" + f.name, f.inhalt);
    TProgramm p(Start({ordner + "/" + f.name}));
    EXPECT_EQ(p.Editorfenster->windowTitle(), QStringLiteral("NEU.WKN"));
    EXPECT_EQ(p.Editorfenster->Logik().Diagramm->Anzahl(), 0);
    EXPECT_TRUE(p.Datei().ZuletztGeoeffnet[0].empty());
    EXPECT_EQ(Boxen(), (std::vector<std::string>{kFrage, f.meldung}));
  }
}

// The active child's menus join the frame's; the editor's own "&Datei" takes the frame's place,
// and the link's items join the editor's menus of the same captions.
TEST(Programmstart, TheActiveChildsMenusJoinTheFrames) {
  ui::Script::activate();
  TProgramm p(Start());
  p.Hauptfenster->show();
  const auto titel = [&] {
    QStringList t;
    for (QAction* a : p.Hauptfenster->menuBar()->actions()) t << a->text();
    return t;
  };
  p.TextfensterZeigen();
  EXPECT_EQ(titel(), (QStringList{"&Datei", "&Kernprogramm", "&Hilfe"}));
  EXPECT_EQ(p.Hauptfenster->Mdi->activeSubWindow(), p.TextfensterRahmen);
  p.EditorZeigen();
  EXPECT_EQ(titel(),
            (QStringList{"&Datei", "&Bearbeiten", "&Optionen", "&Kernprogramm", "&Hilfe"}));
  EXPECT_EQ(p.Hauptfenster->menuBar()->actions().first()->menu(), p.Editorfenster->Datei->Menue);
  // Each item once: the editor's "&Anzeigen" is the link's.
  QStringList kp;
  for (QAction* a : p.Editorfenster->Befehle->MenueKernprogramm->actions()) kp << a->text();
  EXPECT_EQ(kp.count(QStringLiteral("&Anzeigen")), 1);
  EXPECT_EQ(p.AktAnzeigen, p.Editorfenster->Befehle->AktAnzeigen);
  p.Textfenster->AktEditor->trigger();
  EXPECT_EQ(p.Hauptfenster->Mdi->activeSubWindow(), p.EditorRahmen);
}

// The settings live in the document while the program runs: read into it, written from it.
TEST(Programmstart, TheDocumentKeepsTheSettingsOfTheIniFile) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  fs::create_directories(Ordner());
  qubtest::writeFile(Ordner() + "/wirkon.ini",
                     "[Haupt]\r\nAutor=Eva\r\nPfad=/m/\r\n[Pref]\r\nLS_Info=0\r\n"
                     "[Dateien]\r\nDatei1=/m/a.wkn\r\n"
                     "[Schlagw\xF6rter]\r\nAnzahl=1\r\nS_1=Mechanik\r\n");
  TProgramm p(Start());
  editor::TDateimenue& datei = *p.Editorfenster->Datei;
  EXPECT_EQ(p.Datei().StandardAutor, "Eva");
  EXPECT_EQ(p.Datei().StandardOrdner, "/m/");
  EXPECT_EQ(p.Datei().Dokumentordner, "/m/");
  EXPECT_EQ(p.Datei().InfoZeigen, 0);
  EXPECT_EQ(p.Datei().ZuletztGeoeffnet[0], "/m/a.wkn");
  EXPECT_EQ(datei.FileItems[0]->text(), QStringLiteral("a.wkn"));
  EXPECT_TRUE(datei.FileItems[0]->isVisible());
  EXPECT_FALSE(datei.FileItems[1]->isVisible());
  EXPECT_TRUE(datei.Trenner->isVisible());
  EXPECT_EQ(datei.Schlagwortdialog()->Uebersicht(), std::vector<std::string>{"Mechanik"});

  p.Datei().StandardAutor = "Max";
  p.Datei().InfoZeigen = 1;
  p.Datei().ZuletztGeoeffnetEintragen("/n/b.wkn");
  ASSERT_TRUE(p.EinstellungenSichern());
  TEinstellungen gelesen;
  ASSERT_EQ(EinstellungenLesen(gelesen, Ordner()), Leseergebnis::Gelesen);
  EXPECT_EQ(gelesen.StandardAutor, "Max");
  EXPECT_TRUE(gelesen.InfoZeigen);
  EXPECT_EQ(gelesen.ZuletztGeoeffnet[0], "/n/b.wkn");
  EXPECT_EQ(gelesen.ZuletztGeoeffnet[1], "/m/a.wkn");
  EXPECT_EQ(gelesen.StandardSchlagwoerter, std::vector<std::string>{"Mechanik"});
}

// The frame closes only when the document may be given up; "&Beenden" of the editor's menu
// closes the frame.
TEST(Programmstart, TheFrameAsksBeforeAModifiedDocumentIsLost) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  TProgramm p(Start());
  p.Hauptfenster->show();
  p.Editorfenster->Logik().GeaendertSetzen(true);
  ui::Script::clear();
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDCANCEL);
  p.Editorfenster->Datei->BeendenItem->trigger();
  EXPECT_TRUE(p.Hauptfenster->isVisible());
  EXPECT_EQ(Boxen(), std::vector<std::string>{"Änderungen speichern ?"});
  ui::Script::queueAnswer(ui::IDNO);
  EXPECT_TRUE(p.Hauptfenster->close());
  EXPECT_FALSE(p.Hauptfenster->isVisible());
}

// The frame fits a 1024 x 768 screen, and every tool of the palette can be reached: on the tool
// bar, or in its overflow menu once the frame is narrower than the bar.
TEST(Programmstart, TheFrameFitsSmallScreensAndEveryToolIsReachable) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  TProgramm p(Start());
  p.Hauptfenster->ErstesZeigen = nullptr;  // no splash
  p.Hauptfenster->show();
  const QSize kleinste =
      p.Hauptfenster->minimumSizeHint().expandedTo(p.Hauptfenster->minimumSize());
  EXPECT_LE(kleinste.width(), 1024);
  EXPECT_LE(kleinste.height(), 768);
  editor::TEditorfenster& e = *p.Editorfenster;
  const struct {
    QToolButton* knopf;
    int modus;
    core::TObjektart art;
  } werkzeuge[] = {
      {e.CursorButton, editor::emBearbeiten, core::oaKonstante},
      {e.KonstantenButton, editor::emSymbolSetzen, core::oaKonstante},
      {e.FunktionsgroessenButton, editor::emSymbolSetzen, core::oaFunktionsgroesse},
      {e.SammelgroessenButton, editor::emSymbolSetzen, core::oaSammelgroesse},
      {e.VeraenderungsgroessenButton, editor::emSymbolSetzen, core::oaVeraenderungsgroesse},
      {e.WirkungspfeilButton, editor::emPfeilanfang, core::oaKonstante},
      {e.MesswertButton, editor::emSymbolSetzen, core::oaMesswert},
      {e.SteuerwertButton, editor::emSymbolSetzen, core::oaSteuerwert},
      {e.WertuebernahmeButton, editor::emSymbolSetzen, core::oaWertuebernahme},
      {e.AusloeserButton, editor::emSymbolSetzen, core::oaAusloeser},
      {e.TextButton, editor::emSymbolSetzen, core::oaText},
      {e.CreateBoxButton, editor::emRahmenErzeugen, core::oaKonstante},
  };
  auto* ueberlauf = e.Mauspalette->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  ASSERT_NE(ueberlauf, nullptr);
  for (const QSize groesse : {QSize(1024, 768), QSize(320, 400)}) {
    SCOPED_TRACE(groesse.width());
    p.Hauptfenster->resize(groesse);
    ASSERT_TRUE(qubtest::waitFor([&] { return p.Hauptfenster->size() == groesse; }));
    QApplication::processEvents();
    // The whole palette shows at full width; a narrow frame moves the rest into the overflow.
    EXPECT_EQ(ueberlauf->isVisible(), groesse.width() < 1024);
    int imMenue = 0;
    for (const auto& w : werkzeuge) {
      SCOPED_TRACE(w.knopf->objectName().toStdString());
      e.Logik().ModusSetzen(w.modus == editor::emBearbeiten ? editor::emRahmenErzeugen
                                                            : editor::emBearbeiten);
      e.Logik().SymbolArt = core::oaKonstante;
      if (w.knopf->isVisible()) {
        QTest::mouseClick(w.knopf, Qt::LeftButton);
      } else {
        ASSERT_TRUE(ueberlauf->isVisible());
        QMenu* menue = ueberlauf->menu();
        ASSERT_NE(menue, nullptr);
        QAction* aktion = w.knopf->defaultAction();
        ASSERT_TRUE(menue->actions().contains(aktion));
        menue->popup(ueberlauf->mapToGlobal(QPoint(0, ueberlauf->height())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menue));
        QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(aktion).center());
        ++imMenue;
      }
      EXPECT_EQ(e.Logik().Modus, w.modus);
      if (w.modus == editor::emSymbolSetzen) {
        EXPECT_EQ(e.Logik().SymbolArt, w.art);
      }
      EXPECT_TRUE(w.knopf->defaultAction()->isChecked());
    }
    EXPECT_EQ(imMenue > 0, groesse.width() < 1024);
    // The command that hands the program over stays reachable too.
    EXPECT_TRUE(e.ErzeugenButton->isVisible() ||
                (ueberlauf->menu() && ueberlauf->menu()->actions().contains(e.ErzeugenAktion)));
  }
}

// Showing the frame shows the splash once; its timer closes it.
TEST(Programmstart, TheSplashIsClosedByItsTimer) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  TProgramm p(Start());
  auto* splash = p.Editorfenster->Datei->StartDialog;
  bool gezeigt = false;
  // The splash runs modally: looked at from within its own loop.
  QTimer blick;
  QObject::connect(&blick, &QTimer::timeout, [&] {
    if (gezeigt || !splash->isVisible()) return;
    gezeigt = true;
    EXPECT_EQ(splash->Zeitgeber->interval(), dokumentdialoge::kStartdialogDauerMs);
    EXPECT_TRUE(splash->Zeitgeber->isActive());
    splash->Zeitgeber->start(1);
  });
  blick.start(5);
  p.Hauptfenster->show();
  EXPECT_TRUE(qubtest::waitFor([&] { return gezeigt && !splash->isVisible(); }));
}

// The check of the document type and its registration in the test's own XDG folders.
TEST(Programmstart, TheDocumentTypeIsCheckedAndRegistered) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDYES);
  { TProgramm p(Start()); }
  EXPECT_EQ(Boxen(), (std::vector<std::string>{kFrage, "Registrierung erfolgreich!"}));
  const std::string desktop = Daten() + "/applications/wirkon.desktop";
  const auto eintrag = platform::files::readFile(desktop);
  ASSERT_TRUE(eintrag);
  EXPECT_NE(eintrag->find("\nExec=\"" + Ordner() + "/wirkon\" %f\n"), std::string::npos);
  EXPECT_NE(eintrag->find("\nIcon=" + Ordner() + "/wirkon.png\n"), std::string::npos);
  EXPECT_TRUE(platform::files::readFile(Daten() + "/mime/packages/wirkon.xml"));
  EXPECT_EQ(platform::files::readFile(Konfig() + "/mimeapps.list"),
            "[Default Applications]\napplication/x-wirkon=wirkon.desktop;\n");
  if (fs::exists("/usr/bin/update-mime-database")) {
    const auto globs = platform::files::readFile(Daten() + "/mime/globs2");
    ASSERT_TRUE(globs);
    EXPECT_NE(globs->find("application/x-wirkon:*.wkn"), std::string::npos);
  }
  if (fs::exists("/usr/bin/desktop-file-validate")) {
    const std::string ausgabe = qubtest::scratchDir() + "/validate.txt";
    const std::string befehl = "desktop-file-validate '" + desktop + "' > '" + ausgabe + "' 2>&1";
    EXPECT_EQ(std::system(befehl.c_str()), 0);
    EXPECT_EQ(platform::files::readFile(ausgabe), "");
  }

  // Registered: the next start asks nothing.
  ui::Script::clear();
  { TProgramm p(Start()); }
  EXPECT_TRUE(Boxen().empty());
  // Moved elsewhere: asked again; "Nein" changes nothing.
  ui::Script::queueAnswer(ui::IDNO);
  { TProgramm p(Start({}, "anders/wirkon")); }
  EXPECT_EQ(Boxen(), std::vector<std::string>{kFrage});
  EXPECT_EQ(platform::files::readFile(desktop), eintrag);
}

TEST(Programmstart, NoAnswerWritesNothingAndAFailureIsReported) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  { TProgramm p(Start()); }
  EXPECT_TRUE(fs::is_empty(Daten()));
  EXPECT_TRUE(fs::is_empty(Konfig()));

  // A file where the data folder belongs.
  ui::Script::clear();
  fs::remove(Daten());
  qubtest::writeFile(Daten(), "kein Ordner");
  ui::Script::queueAnswer(ui::IDYES);
  { TProgramm p(Start()); }
  EXPECT_EQ(Boxen(), (std::vector<std::string>{kFrage, "Registrierung fehlgeschlagen!"}));
}

// The INI file's failures: read (its box and the fallback) and write (its box).
TEST(Programmstart, IniFailuresAreShown) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDOK);
  ui::Script::queueAnswer(ui::IDNO);
  fs::create_directories(Ordner() + "/wirkon.ini");
  TProgramm p(Start());
  EXPECT_EQ(p.Einstellungen.Austauschordner,
            std::string(std::getenv("QUBRA_WINDIR")) + "/QUBTemp/");
  EXPECT_FALSE(p.EinstellungenSichern());
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"Fehler beim Lesen der .ini-Datei...", kFrage,
                                               "Fehler beim Schreiben der .ini-Datei..."}));
}

// The registry as another account could leave it: a name that leads out of the program folder
// is not followed, and the registry in a Windows folder another account may write to is not used
// at all (the box says so). The user's file stays as it was and the settings stay in wirkon.ini.
TEST(Programmstart, APlantedRegistryIsNotFollowed) {
  const std::string windows = std::getenv("QUBRA_WINDIR");
  const std::string registrierung = windows + "/registry";
  const std::string geplant = "[Software\\Wirkon]\n.ini=../klausur.txt\n";
  const std::string klausur = qubtest::scratchDir() + "/klausur.txt";
  const std::string inhalt = "[Haupt]\r\nAutor=Klausur\r\n";
  const std::string privat = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/qubra/registry";
  for (const bool fremdBeschreibbar : {false, true}) {
    SCOPED_TRACE(fremdBeschreibbar ? "another account may write to the Windows folder" : "own");
    ui::Script::clear();
    ui::Script::activate();
    fs::remove(Ordner() + "/wirkon.ini");
    fs::remove(privat);
    qubtest::writeFile(klausur, inhalt);
    qubtest::writeFile(registrierung, geplant);
    std::vector<std::string> boxen = {kFrage};
    if (fremdBeschreibbar) {
      using E = platform::files::AccessEntry;
      if (!qubtest::setAccessList(windows, qubtest::accessListBytes({{E::user, 7, 65534}}, 7)))
        GTEST_SKIP() << "the file system keeps no access lists";
      ui::Script::queueAnswer(ui::IDOK);
      boxen.insert(boxen.begin(),
                   "Andere Benutzer dürfen in den Ordner \"" + windows +
                       "\" schreiben; die Registrierung \"" + registrierung +
                       "\" wird aus Sicherheitsgründen nicht benutzt. Wirkon verwendet "
                       "stattdessen die Registrierung \"" +
                       privat + "\".");
    }
    ui::Script::queueAnswer(ui::IDNO);
    {
      TProgramm p(Start());
      EXPECT_EQ(p.Einstellungen.IniDateiname, "wirkon.ini");
      EXPECT_TRUE(p.Datei().StandardAutor.empty());
      p.Datei().StandardAutor = "Eva";
      ASSERT_TRUE(p.EinstellungenSichern());
    }
    EXPECT_EQ(Boxen(), boxen);
    EXPECT_EQ(platform::files::readFile(klausur), inhalt);
    TEinstellungen gelesen;
    ASSERT_EQ(EinstellungenLesen(gelesen, Ordner()), Leseergebnis::Gelesen);
    EXPECT_EQ(gelesen.StandardAutor, "Eva");
    // The planted registry is left alone where it is not used, put right where it is.
    EXPECT_EQ(platform::files::readFile(registrierung),
              fremdBeschreibbar ? geplant : "[Software\\Wirkon]\n.ini=wirkon.ini\n");
    EXPECT_EQ(platform::files::readFile(privat),
              fremdBeschreibbar
                  ? std::optional<std::string>("[Software\\Wirkon]\n.ini=wirkon.ini\n")
                  : std::nullopt);
  }
}

// The sweep over the program as it starts: every item of every menu and pop-up menu and every
// tool of the palette runs a command of its own, not only the widgets' plumbing.
TEST(Programmstart, EveryMenuItemAndToolRunsACommand) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  TProgramm p(Start());
  std::vector<QPointer<QAction>> aktionen;
  const auto sammeln = [&](const QList<QAction*>& liste) {
    for (QAction* a : liste)
      if (!a->isSeparator() && !a->menu()) aktionen.emplace_back(a);
  };
  for (QMenu* m : p.Hauptfenster->findChildren<QMenu*>()) {
    if (qobject_cast<QMdiSubWindow*>(m->parent())) continue;  // the MDI frames' system menus
    sammeln(m->actions());
  }
  sammeln(p.Editorfenster->Mauspalette->actions());
  EXPECT_GT(aktionen.size(), 80u);

  std::vector<std::string> knoepfe;
  for (QToolButton* b : p.Editorfenster->Mauspalette->findChildren<QToolButton*>()) {
    if (b->objectName().startsWith(QLatin1String("qt_"))) continue;  // the overflow button
    // A tool's button runs its action, which the sweep below checks.
    if (b->defaultAction() &&
        std::find(aktionen.begin(), aktionen.end(), b->defaultAction()) != aktionen.end())
      continue;
    knoepfe.push_back(b->objectName().toStdString());
  }
  EXPECT_EQ(knoepfe, std::vector<std::string>{});

  std::vector<std::string> offen;
  for (const QPointer<QAction>& a : aktionen) {
    if (!a) continue;
    if (qubtest::ownTriggerReceivers(a) == 0)
      offen.push_back(a->objectName().toStdString() + " \"" + a->text().toStdString() + "\"");
  }
  EXPECT_EQ(offen, std::vector<std::string>{});
}

// The hooks the windows leave to the program block are filled, so that the commands behind them
// do something; the seams with a built-in fallback that the program uses stay empty.
TEST(Programmstart, EveryHookOfTheWindowsIsFilled) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  TProgramm p(Start());
  editor::TEditorfenster& e = *p.Editorfenster;
  const editor::TEditormenues& m = *e.Befehle;
  const editor::TEditordatei& d = p.Datei();
  const generator::TTextfenster& t = *p.Textfenster;
  const struct {
    const char* name;
    bool gesetzt;
  } haken[] = {
      {"Hauptfenster.DarfSchliessen", bool(p.Hauptfenster->DarfSchliessen)},
      {"Hauptfenster.ErstesZeigen", bool(p.Hauptfenster->ErstesZeigen)},
      {"Editorfenster.ErzeugenAufruf", bool(e.ErzeugenAufruf)},
      {"Editorfenster.ExperteAufruf", bool(e.ExperteAufruf)},
      {"Editor.EigenschaftenAufruf", bool(e.Logik().EigenschaftenAufruf)},
      {"Editor.KontextmenueAufruf", bool(e.Logik().KontextmenueAufruf)},
      {"Editor.GeaendertMeldung", bool(e.Logik().GeaendertMeldung)},
      {"Editor.ZeigerVersetzen", bool(e.Logik().ZeigerVersetzen)},
      {"Editormenues.TextfensterZeigen", bool(m.TextfensterZeigen)},
      {"Editormenues.UeberWirkon", bool(m.UeberWirkon)},
      {"Editorbefehle.Dokumentname", bool(m.Befehle.Dokumentname)},
      {"Editorbefehle.Dokumentordner", bool(m.Befehle.Dokumentordner)},
      {"Editorbefehle.Fehlermeldung", bool(m.Befehle.Fehlermeldung)},
      {"Dateimenue.BeendenAufruf", bool(e.Datei->BeendenAufruf)},
      {"Editordatei.OeffnenDialog", bool(d.OeffnenDialog)},
      {"Editordatei.SpeichernDialog", bool(d.SpeichernDialog)},
      {"Editordatei.AutorDialog", bool(d.AutorDialog)},
      {"Editordatei.DiagrammSetzen", bool(d.DiagrammSetzen)},
      {"Editordatei.TitelSetzen", bool(d.TitelSetzen)},
      {"Editordatei.ZuletztAnzeigen", bool(d.ZuletztAnzeigen)},
      {"Editordatei.ScrollZuruecksetzen", bool(d.ScrollZuruecksetzen)},
      {"Editordatei.Anzeigen", bool(d.Anzeigen)},
      {"Editordatei.Fenstergroesse", bool(d.Fenstergroesse)},
      {"Editordatei.FenstergroesseSetzen", bool(d.FenstergroesseSetzen)},
      {"Editordatei.Heute", bool(d.Heute)},
      {"Textfenster.EditorTitel", bool(t.EditorTitel)},
      {"Textfenster.EditorZeigen", bool(t.EditorZeigen)},
      {"Textfenster.UeberZeigen", bool(t.UeberZeigen)},
      {"Textfenster.DateiWaehlen", bool(t.DateiWaehlen)},
  };
  std::vector<std::string> leer;
  for (const auto& h : haken)
    if (!h.gesetzt) leer.push_back(h.name);
  EXPECT_EQ(leer, std::vector<std::string>{});

  // Seams for tests: the frame dialog's own editing, the dialogs' exec, the file writer and the
  // process start of the hand-over.
  EXPECT_FALSE(m.Befehle.RahmendialogZeigen);
  EXPECT_FALSE(p.Uebergabe->DialogZeigen);
  EXPECT_FALSE(p.Uebergabe->ProjektSchreiber);
  EXPECT_FALSE(p.Uebergabe->ProgrammStarten);
}

// "&Vorgaben ..." and a frame's properties show the dialogs made at the start, the frame dialog
// the same one at every opening.
TEST(Programmstart, TheCommandsShowTheDialogsMadeAtTheStart) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  TProgramm p(Start());
  std::vector<QWidget*> gezeigt;
  QTimer blick;
  QObject::connect(&blick, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    gezeigt.push_back(d);
    d->reject();
  });
  blick.start(5);
  p.Editorfenster->Befehle->AktVorgaben->trigger();
  auto rahmen = std::make_unique<boxes::TBoxList>();
  boxes::TPictureBox* r = rahmen->RahmenErzeugen(nullptr, {100, 100}, {300, 300});
  p.Editorfenster->DokumentSetzen(std::make_unique<core::TListeVisuellerObjekte>(),
                                  std::move(rahmen));
  for (int i = 0; i < 2; ++i) p.Editorfenster->Befehle->Befehle.Eigenschaften(r);
  EXPECT_EQ(gezeigt, (std::vector<QWidget*>{p.KPOptionenDialog.get(), p.RahmenDialog.get(),
                                            p.RahmenDialog.get()}));
}

// "Über Wirkon..." of the text window shows the editor's about box.
TEST(Programmstart, TheTextWindowsAboutItemShowsTheAboutBox) {
  ui::Script::activate();
  ui::Script::queueAnswer(ui::IDNO);
  TProgramm p(Start());
  QString gezeigt;
  // The box runs modally: looked at from within its own loop.
  QTimer blick;
  QObject::connect(&blick, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    gezeigt = d->windowTitle();
    d->reject();
  });
  blick.start(5);
  p.Textfenster->AktUeber->trigger();
  EXPECT_EQ(gezeigt, QStringLiteral("Über Wirkon"));
}

}  // namespace
}  // namespace wirkon::programm
