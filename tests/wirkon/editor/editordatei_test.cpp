/*
 * Tests drive the editor's document commands through their menu actions and the dialogs these
 * raise: save, save as, open, new, recent files, bitmap export and the remaining document items. A
 * step queued with waechter.Schritt before a command handles each dialog the command shows, mostly
 * by typing into fields and pressing buttons. waechter.gezeigt records which dialogs appeared, in
 * order. Message boxes take answers queued with platform::ui::Script::queueAnswer before the
 * command, and Boxen() afterwards gives the texts they showed, joined by "|". The edge cases are
 * rows of one parameterised suite, and each row is a function that gets the fixture.
 */
#include "wirkon/editor/editordatei.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "tests/wirkon/editor/dokumenthilfen.h"
#include "wirkon/dokumentdialoge/autordia.h"
#include "wirkon/dokumentdialoge/infodia.h"
#include "wirkon/dokumentdialoge/opendia.h"
#include "wirkon/dokumentdialoge/savedia.h"
#include "wirkon/dokumentdialoge/scwodiag.h"
#include "wirkon/dokumentdialoge/startdia.h"

using namespace wirkon::editor;
using namespace wirkon::editor::test;
namespace dd = wirkon::dokumentdialoge;

namespace {

// Box text expected when the target file cannot be created; both the "/proc" edge case and the
// typed-name table use it.
const std::string kSchreibschutz =
    "Fehler beim Anlegen der Datei; möglicherweise ist der Datenträger schreibgeschützt!";
// Box text expected when writing fails after the target was opened; the failed-export case checks
// for it.
const std::string kSchreibfehler =
    "Fehler beim Schreiben der Datei; möglicherweise ist auf dem Datenträger kein freier Platz "
    "mehr vorhanden!";

// Clearing first makes the typed text replace what the dialog proposed, such as "NEU.WKN".
// keyClicks sends real key events, so the field's own handlers react as they do to typing.
void Tippen(QLineEdit* feld, const char* text) {
  feld->clear();
  QTest::keyClicks(feld, QString::fromLatin1(text));
}

// A reference dynamic_cast throws std::bad_cast when the shown dialog is of another class, so a
// step that meets the wrong dialog fails loudly.
dd::TSaveDialogPlus& Speicherdialog(QDialog& d) { return dynamic_cast<dd::TSaveDialogPlus&>(d); }
dd::TOpenDialogPlus& Oeffnendialog(QDialog& d) { return dynamic_cast<dd::TOpenDialogPlus&>(d); }

// The save dialog: a name typed, OK.
std::function<void(QDialog&)> SpeichernAls(const char* name, int version = 0) {
  // Only name and version are captured, and the pointer must outlive the step, which string
  // literals do. The version index is set before the name is typed; the older-format case passes
  // 1.
  return [name, version](QDialog& d) {
    auto& s = Speicherdialog(d);
    s.VersionSelector->setCurrentIndex(version);
    Tippen(s.Dateiauswahl->DateinameFeld, name);
    QTest::mouseClick(s.OKButton, Qt::LeftButton);
  };
}

// cleanPath folds "." and ".." and doubled or trailing slashes, so "/tmp/x/../y/" becomes
// "/tmp/y". Fixture paths then compare equal to what the dialogs report.
std::string Sauber(const std::string& pfad) {
  return QDir::cleanPath(QString::fromStdString(pfad)).toStdString();
}

// Exactly one slash follows the cleaned folder, which matches captions and recent entries built as
// folder + "/" + name.
std::string Folder(const std::string& ordner) { return Sauber(ordner) + "/"; }

}  // namespace

using Editordatei = Dokumenttest;

namespace {

// Round trip: two symbols, an arrow and a frame are drawn, grid settings and options are set, the
// document is saved with author, remark and keywords, then cleared with "Neu", and finally opened
// again. Everything saved must come back.
TEST_F(Editordatei, ADiagramDrawnSavedAndOpenedAgainIsEqual) {
  auto* f = w->f.get();
  // Setzen returns the diagram's first object after the click, which is the symbol just placed.
  auto* k = w->Setzen(f->KonstantenButton, {60, 60});
  auto* g = w->Setzen(f->FunktionsgroessenButton, {260, 60});
  // The three clicks run from k's centre over a free point to g's centre. The assertion of three
  // objects below shows they leave exactly one arrow.
  w->Werkzeug(f->WirkungspfeilButton);
  w->Klick(k->Mittelpunkt());
  w->Klick({160, 150});
  w->Klick(g->Mittelpunkt());
  w->Werkzeug(f->CreateBoxButton);
  w->Ziehen({400, 300}, {520, 380});
  w->Werkzeug(f->CursorButton);
  // These values differ from the ones forced onto the new document further down, so equal values
  // after loading can only come from the file.
  L().RasterVerwenden = 1;
  L().Rastergroesse = 16;
  L().RasterAnzeigen = 0;
  L().Standardgroesse = 2;
  D().Optionen.t0Setzen("2,5");
  ASSERT_TRUE(L().DokumentGeaendert);
  ASSERT_EQ(L().Diagramm->Anzahl(), 3u);
  ASSERT_EQ(L().Rahmenliste->Anzahl(), 1);
  const std::string gezeichnet = Beschreibung(*L().Diagramm, *L().Rahmenliste);
  // Copies taken before saving are compared after loading; Beschreibung covers kinds, names,
  // positions, arrow paths and frame layers.
  const auto zaehler = L().Namenszaehler;
  const auto optionen = D().Optionen;
  // Within the screen: a stored size larger than its free area is fitted into it.
  f->resize(640, 450);
  // The size is read back after resize, so it is whatever the window accepted. The window is set
  // to 700x500 before loading, and the load must restore this value.
  const QSize groesse = f->size();
  // The save dialog starts in the document's folder; the open dialog where it was left.
  D().Dokumentordner = ordner;
  M().OpenDialog->Dateiauswahl->OrdnerSetzen(ordner);

  // "&Speichern" on a new document asks for the name; two keywords come from the overview.
  waechter.Schritt([&](QDialog& d) {
    auto& s = Speicherdialog(d);
    // A new document has no file, so "&Speichern" proposes "NEU.WKN" like "Speichern unter".
    EXPECT_EQ(s.Dateiauswahl->DateinameFeld->text(), QStringLiteral("NEU.WKN"));
    Tippen(s.Dateiauswahl->DateinameFeld, "modell");
    Tippen(s.AutorFeld, "Jutta");
    Tippen(s.BemerkungFeld, "Zwei Groessen");
    // The keyword button opens the keyword dialog from inside the save dialog. The second queued
    // step handles it, and gezeigt lists it after the save dialog.
    QTest::mouseClick(s.SchlagwoerterButton, Qt::LeftButton);
    QTest::mouseClick(s.OKButton, Qt::LeftButton);
  });
  waechter.Schritt([](QDialog& d) {
    auto& sw = dynamic_cast<dd::TSchlagwoerterDlg&>(d);
    // For each word: type it, take it over into the overview, select the last row (the word just
    // taken over) and add it. The result is the document's keyword list {"Wachstum", "Zerfall"}.
    for (const char* wort : {"Wachstum", "Zerfall"}) {
      Tippen(sw.Eingabe1, wort);
      QTest::mouseClick(sw.UebernehmenButton, Qt::LeftButton);
      sw.SWUebersicht->setCurrentRow(sw.SWUebersicht->count() - 1);
      QTest::mouseClick(sw.HinzufuegenButton, Qt::LeftButton);
    }
    QTest::mouseClick(sw.SchliessenButton, Qt::LeftButton);
  });
  M().SpeichernItem->trigger();
  EXPECT_EQ(waechter.gezeigt, (std::vector<std::string>{"SaveDialogPlus", "SchlagwoerterDlg"}));
  // An empty Boxen() means the save raised no message box.
  EXPECT_EQ(Boxen(), "");
  EXPECT_TRUE(std::filesystem::exists(Pfad("modell.wkn")));
  // The typed "modell" gained ".wkn", and the caption shows the cleaned folder followed by the
  // name.
  EXPECT_EQ(Titel(), Folder(ordner) + "modell.wkn");
  EXPECT_FALSE(L().DokumentGeaendert);
  // Once the document is unmodified, "&Speichern" is disabled.
  EXPECT_FALSE(M().SpeichernItem->isEnabled());

  // No "save changes?" box appears here because the document was just saved. "Neu" empties
  // diagram, frames, caption, keywords and name counters.
  M().NeuItem->trigger();
  EXPECT_EQ(L().Diagramm->Anzahl(), 0u);
  EXPECT_EQ(L().Rahmenliste->Anzahl(), 0);
  EXPECT_EQ(Titel(), "NEU.WKN");
  EXPECT_TRUE(D().Schlagwoerter.empty());
  EXPECT_EQ(L().Namenszaehler[0], 0);
  // What a new document keeps is changed by hand, so that the load must bring it back.
  L().RasterVerwenden = 0;
  L().Rastergroesse = 12;
  L().Standardgroesse = 0;
  D().Optionen = wirkon::generator::TKPOptionen();
  f->resize(700, 500);

  // Typing the full name fills the preview with the saved author, remark, keywords and dates:
  // created as the document records it, changed today. The name is then retyped without extension
  // before OK.
  waechter.Schritt([&](QDialog& d) {
    auto& o = Oeffnendialog(d);
    Tippen(o.Dateiauswahl->DateinameFeld, "modell.wkn");
    EXPECT_EQ(o.AutorWert->text(), QStringLiteral("Jutta"));
    EXPECT_EQ(o.Bemerkung->toPlainText(), QStringLiteral("Zwei Groessen"));
    EXPECT_EQ(o.Schlagwoerter->count(), 2);
    EXPECT_EQ(o.ErstelltWert->text(), dd::Datumstext(D().ErstelltAm, false));
    EXPECT_EQ(o.GeaendertWert->text(), dd::Datumstext(wirkon::files::todayLocal(), false));
    Tippen(o.Dateiauswahl->DateinameFeld, "modell");
    QTest::mouseClick(o.OKButton, Qt::LeftButton);
  });
  // After OK the document is read back; nothing may raise a box.
  M().OeffnenItem->trigger();
  EXPECT_EQ(Boxen(), "");
  EXPECT_EQ(Beschreibung(*L().Diagramm, *L().Rahmenliste), gezeichnet);
  EXPECT_EQ(L().Namenszaehler, zaehler);
  EXPECT_EQ(L().RasterVerwenden, 1);
  EXPECT_EQ(L().Rastergroesse, 16);
  EXPECT_EQ(L().RasterAnzeigen, 0);
  EXPECT_EQ(L().Standardgroesse, 2);
  EXPECT_EQ(D().Optionen, optionen);
  EXPECT_EQ(f->size(), groesse);
  EXPECT_EQ(D().Autor, "Jutta");
  EXPECT_EQ(D().Schlagwoerter, (std::vector<std::string>{"Wachstum", "Zerfall"}));
  // ".WKN" was added to the typed name; the file was found without case, and the caption and
  // the recent list name it as the folder spells it.
  EXPECT_EQ(Titel(), Folder(ordner) + "modell.wkn");
  EXPECT_FALSE(L().DokumentGeaendert);
  // The opened file heads the recent list under the same spelling as the caption.
  EXPECT_EQ(D().ZuletztGeoeffnet[0], Folder(ordner) + "modell.wkn");
}

// --- The edge cases of the document commands, one row each -------------------------------

struct Randfall {
  // Rows keep a plain function pointer, so they must be captureless lambdas, which convert to it.
  const char* name;
  void (*lauf)(Dokumenttest&);
};

// gtest prints a row by its name in failure messages instead of dumping its bytes.
void PrintTo(const Randfall& r, std::ostream* os) { *os << r.name; }

class EditordateiRandfall : public Dokumenttest, public ::testing::WithParamInterface<Randfall> {};

// Each row is a complete scenario on a fresh fixture. Rows answer message boxes by queueing
// answers before the command that asks.
const Randfall kRandfaelle[] = {
    {"OlderFormatAsksAndNoLeavesTheDocumentUnsaved",
     [](Dokumenttest& r) {
       r.Aendern();
       r.D().Dokumentordner = r.ordner;
       // IDNO answers the single question that saving in an older format raises. Declining leaves
       // no file, keeps the document modified and keeps the caption "NEU.WKN".
       platform::ui::Script::queueAnswer(platform::ui::IDNO);
       // Version index 1 picks the older format in the save dialog.
       r.waechter.Schritt(SpeichernAls("alt", 1));
       r.M().SpeichernItem->trigger();
       EXPECT_EQ(platform::ui::Script::boxes().size(), 1u);
       EXPECT_FALSE(std::filesystem::exists(r.Pfad("alt.wkn")));
       EXPECT_TRUE(r.L().DokumentGeaendert);
       EXPECT_EQ(r.Titel(), "NEU.WKN");
     }},
    {"AWriteProtectedTargetSaysSoAndTheDocumentStaysModified",
     [](Dokumenttest& r) {
       r.Aendern();
       // A folder that takes no file, whoever runs the test.
       r.waechter.Schritt(SpeichernAls("/proc/modell.wkn"));
       r.M().SpeichernItem->trigger();
       EXPECT_EQ(Dokumenttest::Boxen(), kSchreibschutz);
       EXPECT_TRUE(r.L().DokumentGeaendert);
       EXPECT_EQ(r.Titel(), "NEU.WKN");
       // IDCANCEL answers the "save changes?" question on closing, so close() returns false and
       // the window stays. The last box shows which question it was.
       platform::ui::Script::queueAnswer(platform::ui::IDCANCEL);
       EXPECT_FALSE(r.w->f->close());
       EXPECT_EQ(platform::ui::Script::boxes().back().text,
                 QStringLiteral("Änderungen speichern ?"));
     }},
    {"SpeichernWritesBackToTheSameFileInItsVersion",
     [](Dokumenttest& r) {
       // Versions 3 and 5 are each written from a fixture file, opened, changed and saved with
       // "&Speichern". No dialog may appear because the document already has its file.
       for (int version : {3, 5}) {
         SCOPED_TRACE(version);
         const std::string pfad = r.Datei("v" + std::to_string(version) + ".wkn",
                                          wirkon::files::test::Dokument(version));
         const int vorher = Objektzahl(pfad);
         r.D().DateiOeffnen(pfad);
         const std::string titel = r.Titel();
         r.Aendern();
         r.M().SpeichernItem->trigger();
         EXPECT_EQ(Dokumenttest::Boxen(), "");
         // Bytes 4 and 5 of the saved file must equal the version and 1, so the file keeps the
         // version it was read in.
         EXPECT_EQ(platform::files::readFile(pfad).value_or("").substr(4, 2),
                   std::string({static_cast<char>(version), 1}));
         // Aendern plus the save raise the file's object count by one.
         EXPECT_EQ(Objektzahl(pfad), vorher + 1);
         EXPECT_EQ(r.Titel(), titel);
         EXPECT_FALSE(r.L().DokumentGeaendert);
       }
       EXPECT_TRUE(r.waechter.gezeigt.empty());
     }},
    {"AVersionOneDocumentAsksForTheAuthorOnceAndCannotBeSaved",
     [](Dokumenttest& r) {
       // A version-1 file is opened and changed. Its bytes are kept so the test can prove that
       // neither save attempt touched the file.
       const std::string pfad = r.Datei("alt.wkn", wirkon::files::test::Dokument(1));
       const auto bytes = platform::files::readFile(pfad);
       r.D().DateiOeffnen(pfad);
       r.Aendern();
       r.waechter.Schritt([](QDialog& d) {
         auto& a = dynamic_cast<dd::TAutorDialog&>(d);
         Tippen(a.AutorFeld, "Ute");
         QTest::mouseClick(a.OKButton, Qt::LeftButton);
       });
       const std::string intern =
           "Interner Fehler (Dateien dieser Versionsnummer können nicht geschrieben werden).";
       // Two saves in a row: the author dialog appears only for the first, and each save reports
       // the internal error, hence the two texts joined by "|".
       r.M().SpeichernItem->trigger();
       r.M().SpeichernItem->trigger();
       EXPECT_EQ(r.waechter.gezeigt, std::vector<std::string>{"AutorDialog"});
       EXPECT_EQ(Dokumenttest::Boxen(), intern + "|" + intern);
       EXPECT_EQ(r.D().Autor, "Ute");
       EXPECT_TRUE(r.L().DokumentGeaendert);
       EXPECT_EQ(platform::files::readFile(pfad), bytes);
     }},
    {"RecentFilesKeepTheirOrderAndASixthDropsTheOldest",
     [](Dokumenttest& r) {
       // Five opens fill the list newest first. Reopening the head changes nothing, reopening p[2]
       // moves it to the front, and the sixth file pushes out p[0].
       auto& m = r.M();
       EXPECT_FALSE(m.Trenner->isVisible());
       EXPECT_FALSE(m.FileItems[0]->isVisible());
       std::vector<std::string> p;
       for (int i = 1; i <= 6; ++i)
         p.push_back(r.Datei("f" + std::to_string(i) + ".wkn", wirkon::files::test::Dokument(5)));
       for (int i = 0; i < 5; ++i) r.D().DateiOeffnen(p[i]);
       using Liste = std::array<std::string, 5>;
       EXPECT_EQ(r.D().ZuletztGeoeffnet, (Liste{p[4], p[3], p[2], p[1], p[0]}));
       r.D().DateiOeffnen(p[4]);
       EXPECT_EQ(r.D().ZuletztGeoeffnet, (Liste{p[4], p[3], p[2], p[1], p[0]}));
       r.D().DateiOeffnen(p[2]);
       EXPECT_EQ(r.D().ZuletztGeoeffnet, (Liste{p[2], p[4], p[3], p[1], p[0]}));
       r.D().DateiOeffnen(p[5]);
       EXPECT_EQ(r.D().ZuletztGeoeffnet, (Liste{p[5], p[2], p[4], p[3], p[1]}));
       // With all five entries filled, the separator and every item are visible. An item shows the
       // file name and keeps the full path as its status tip.
       EXPECT_TRUE(m.Trenner->isVisible());
       for (auto* item : m.FileItems) EXPECT_TRUE(item->isVisible());
       EXPECT_EQ(m.FileItems[0]->text(), QStringLiteral("f6.wkn"));
       EXPECT_EQ(m.FileItems[0]->statusTip().toStdString(), p[5]);
       // Choosing an item opens its file.
       m.FileItems[3]->trigger();
       EXPECT_EQ(r.Titel(), p[3]);
       EXPECT_EQ(r.D().ZuletztGeoeffnet, (Liste{p[3], p[5], p[2], p[4], p[1]}));
       EXPECT_EQ(Dokumenttest::Boxen(), "");
     }},
    {"ARecentPathMovesToTheHeadComparedCaseSensitively",
     [](Dokumenttest& r) {
       using Liste = std::array<std::string, 5>;
       // A path found in the list moves to the front, and the entries before it shift down one. A
       // new path enters at the front and the fifth entry drops. "A" counts as new beside "a". An
       // empty list takes "x" at its head and keeps four empty entries.
       struct Fall {
         Liste vorher;
         const char* pfad;
         Liste nachher;
       } faelle[] = {
           {{"a", "b", "c", "d", "e"}, "a", {"a", "b", "c", "d", "e"}},
           {{"a", "b", "c", "d", "e"}, "c", {"c", "a", "b", "d", "e"}},
           {{"a", "b", "c", "d", "e"}, "d", {"d", "a", "b", "c", "e"}},
           {{"a", "b", "c", "d", "e"}, "e", {"e", "a", "b", "c", "d"}},
           {{"a", "b", "c", "d", "e"}, "f", {"f", "a", "b", "c", "d"}},
           {{"a", "b", "c", "d", "e"}, "A", {"A", "a", "b", "c", "d"}},
           {{"", "", "", "", ""}, "x", {"x", "", "", "", ""}},
       };
       for (const Fall& f : faelle) {
         r.D().ZuletztGeoeffnet = f.vorher;
         r.D().ZuletztGeoeffnetEintragen(f.pfad);
         EXPECT_EQ(r.D().ZuletztGeoeffnet, f.nachher) << f.pfad;
       }
     }},
    {"RecentFileItemsFollowTheirEntriesGapsIncluded",
     [](Dokumenttest& r) {
       auto& m = r.M();
       // Items follow their indices: an empty entry hides its item, and entry 2 still shows in
       // item 2 although item 1 is hidden.
       r.D().ZuletztGeoeffnet = {"/a/eins.wkn", "", "/b/drei.wkn", "", ""};
       r.D().ZuletztAnzeigen();
       EXPECT_TRUE(m.Trenner->isVisible());
       EXPECT_EQ(m.FileItems[0]->text(), QStringLiteral("eins.wkn"));
       EXPECT_EQ(m.FileItems[0]->statusTip(), QStringLiteral("/a/eins.wkn"));
       EXPECT_FALSE(m.FileItems[1]->isVisible());
       EXPECT_TRUE(m.FileItems[2]->isVisible());
       EXPECT_EQ(m.FileItems[2]->text(), QStringLiteral("drei.wkn"));
     }},
    {"TheExportedBitmapFramesTheDiagramOnWhite",
     [](Dokumenttest& r) {
       r.Aendern({100, 100});
       r.w->Setzen(r.w->f->FunktionsgroessenButton, {300, 200});
       r.w->Klick({900, 700});  // nothing hovered or selected
       // u is the diagram's bounding rectangle, and flaeche is a copy of the drawing surface taken
       // before the export. The expected bitmap is built from both.
       const auto u = r.L().Diagramm->Umgebungsrechteck();
       const QImage flaeche = r.L().Bild.image().copy();
       // The name is given without extension; the export writes it with ".BMP" appended.
       const std::string ziel = r.Pfad("bild");
       r.waechter.Schritt([&](QDialog& d) {
         auto& f = dynamic_cast<QFileDialog&>(d);
         EXPECT_EQ(f.windowTitle(), QStringLiteral("Bild des Wirkungsgefüges speichern unter..."));
         f.selectFile(QString::fromStdString(ziel));
         static_cast<QDialog&>(f).accept();
       });
       r.M().BitmapItem->trigger();
       const QImage bild(QString::fromStdString(ziel + ".BMP"));
       ASSERT_FALSE(bild.isNull());
       // The diagram area is u widened by 2 pixels on every side (hence +4), placed 20 pixels in
       // from the left and top. The whole image adds 41 to each dimension. For example, u from 80
       // to 180 gives b = 104 and a width of 145.
       const int b = u.right - u.left + 4, h = u.bottom - u.top + 4;
       ASSERT_EQ(bild.size(), QSize(b + 41, h + 41));
       int anders = 0;
       for (int y = 0; y < bild.height(); ++y)
         for (int x = 0; x < bild.width(); ++x) {
           // Bitmap pixel (20, 20) maps to surface pixel (u.left-2, u.top-2); pixels outside the
           // diagram area must be white.
           const bool innen = x >= 20 && y >= 20 && x < 20 + b && y < 20 + h;
           const QRgb soll =
               innen ? flaeche.pixel(u.left - 2 + x - 20, u.top - 2 + y - 20) : qRgb(255, 255, 255);
           // The 0xFFFFFF mask drops alpha, so only the colour counts.
           if ((bild.pixel(x, y) & 0xFFFFFF) != (soll & 0xFFFFFF)) ++anders;
         }
       EXPECT_EQ(anders, 0);
       // The diagram is in it.
       int dunkel = 0;
       for (int y = 20; y < 20 + h; ++y)
         for (int x = 20; x < 20 + b; ++x) dunkel += qGray(bild.pixel(x, y)) < 128;
       EXPECT_GT(dunkel, 50);
     }},
    {"AFailedExportSaysSoAndKeepsWhatIsThere",
     [](Dokumenttest& r) {
       r.Aendern({100, 100});
       // A folder in the file's place cannot be replaced by the bitmap.
       const std::string ziel = r.Pfad("bild.BMP");
       std::filesystem::create_directory(ziel);
       qubtest::writeFile(platform::files::join(ziel, "drin"), "x");
       EXPECT_FALSE(r.D().BildSpeichern(ziel));
       EXPECT_EQ(Dokumenttest::Boxen(), kSchreibfehler);
       EXPECT_TRUE(std::filesystem::exists(platform::files::join(ziel, "drin")));
     }},
    {"AStarInTheSaveDialogIsRefused",
     [](Dokumenttest& r) {
       // A "*" in the typed name is refused with a box, the document stays modified and the folder
       // stays empty.
       r.Aendern();
       r.D().Dokumentordner = r.ordner;
       r.waechter.Schritt(SpeichernAls("*.wkn"));
       r.M().SpeichernUnterItem->trigger();
       EXPECT_EQ(Dokumenttest::Boxen(),
                 "Ungültiger Dateiname ! Datei kann nicht gespeichert werden !");
       EXPECT_TRUE(r.L().DokumentGeaendert);
       EXPECT_TRUE(std::filesystem::is_empty(r.ordner));
     }},
    {"AnUnknownVersionIsNamedInThePreviewAndNotOpened",
     [](Dokumenttest& r) {
       r.Aendern();
       // The file carries a header that the open dialog's preview reports as coming from an
       // unknown version.
       const std::string pfad =
           r.Datei("neu.wkn", std::string("\x03WKN\x06\x00", 6) + std::string(400, '\0'));
       r.M().OpenDialog->Dateiauswahl->OrdnerSetzen(r.ordner);
       // IDNO answers "Änderungen speichern ?", which opening raises because Aendern modified the
       // document; it heads the expected box texts.
       platform::ui::Script::queueAnswer(platform::ui::IDNO);
       bool offen = false;
       r.waechter.Schritt([&](QDialog& d) {
         auto& o = Oeffnendialog(d);
         Tippen(o.Dateiauswahl->DateinameFeld, "neu.wkn");
         EXPECT_EQ(o.Bemerkung->toPlainText(),
                   QStringLiteral("Datei wurde von einer unbekannten Wirkon-Version erstellt!"));
         QTest::mouseClick(o.OKButton, Qt::LeftButton);
         // Read right after OK: the dialog is still visible, so OK on this file did not close it.
         offen = o.isVisible();
       });
       r.M().OeffnenItem->trigger();
       EXPECT_TRUE(offen);
       // Both attempts end in "Fehler beim Öffnen der Datei!". The editor keeps its one object and
       // its caption.
       r.D().DateiOeffnen(pfad);
       EXPECT_EQ(Dokumenttest::Boxen(),
                 "Änderungen speichern ?|Fehler beim Öffnen der Datei!|"
                 "Fehler beim Öffnen der Datei!");
       EXPECT_EQ(r.L().Diagramm->Anzahl(), 1u);
       EXPECT_EQ(r.Titel(), "NEU.WKN");
     }},
    {"AFailedLoadKeepsTheEditorsDocumentAndItsFile",
     [](Dokumenttest& r) {
       // Three files: a good one, one with a class name changed in place (9 characters for 9, so
       // the length stays) and one cut after 400 bytes.
       const std::string gut = r.Datei("gut.wkn", wirkon::files::test::Dokument(5));
       std::string fremd = wirkon::files::test::Dokument(5);
       fremd.replace(fremd.find("TMesswert"), 9, "TMesswerx");
       const std::string klasse = r.Datei("klasse.wkn", fremd);
       const std::string ganz = wirkon::files::test::Dokument(5);
       const std::string kaputt = r.Datei("kaputt.wkn", ganz.substr(0, 400));
       r.D().DateiOeffnen(gut);
       r.Aendern();
       const std::size_t n = r.L().Diagramm->Anzahl();
       // Each failed load shows one box: the damaged file, then the unregistered class. The
       // editor's document, caption and modified flag stay as they were before.
       r.D().DateiOeffnen(kaputt);
       r.D().DateiOeffnen(klasse);
       const auto& boxen = platform::ui::Script::boxes();
       ASSERT_EQ(boxen.size(), 2u);
       EXPECT_EQ(boxen[0].text, QStringLiteral("Datei ist beschädigt!"));
       EXPECT_EQ(boxen[1].text.toStdString(), wirkon::core::kKlasseNichtRegistriert);
       EXPECT_EQ(r.L().Diagramm->Anzahl(), n);
       EXPECT_EQ(r.Titel(), Folder(r.ordner) + "gut.wkn");
       EXPECT_TRUE(r.L().DokumentGeaendert);
       // "&Speichern" still writes the editor's own file, not the one that failed.
       r.M().SpeichernItem->trigger();
       // "&Speichern" writes gut.wkn with the editor's n objects, and both failed files remain
       // byte for byte as written.
       EXPECT_EQ(Objektzahl(gut), static_cast<int>(n));
       EXPECT_EQ(platform::files::readFile(kaputt), ganz.substr(0, 400));
       EXPECT_EQ(platform::files::readFile(klasse), fremd);
     }},
};

// Every row runs against this fixture instance.
TEST_P(EditordateiRandfall, Holds) { GetParam().lauf(*this); }

// Row names become the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Editordatei, EditordateiRandfall, ::testing::ValuesIn(kRandfaelle),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A file named on the command line is opened at program start and then cleared. The default
// keywords fill the keyword dialog's overview list.
TEST_F(Editordatei, TheOtherItemsShowTheirDialogsAndTheStartOpensTheCommandLineFile) {
  const std::string pfad = Datei("start.wkn", wirkon::files::test::Dokument(5));
  D().Kommandozeilendatei = pfad;
  D().StandardSchlagwoerter = {"Mechanik"};
  M().Programmstart();
  EXPECT_EQ(Titel(), pfad);
  EXPECT_TRUE(D().Kommandozeilendatei.empty());
  EXPECT_EQ(M().Schlagwortdialog()->SWUebersicht->count(), 1);

  // The info dialog names the opened file and shows the author stored in it.
  waechter.Schritt([](QDialog& d) {
    auto& info = dynamic_cast<dd::TInfoDialog&>(d);
    EXPECT_EQ(info.Informationen->title(), QStringLiteral("Informationen zu start.wkn"));
    EXPECT_EQ(info.AutorText->text(), QStringLiteral("Autor : Jörg"));
  });
  M().InformationItem->trigger();
  waechter.Schritt([](QDialog& d) {
    auto& sw = dynamic_cast<dd::TSchlagwoerterDlg&>(d);
    EXPECT_EQ(sw.Gruppe->title(), QStringLiteral("Schlagwörter zu start.wkn"));
    // The document's own two keywords are shown, apart from the one default keyword.
    EXPECT_EQ(sw.Schlagwoerter->count(), 2);
  });
  M().SchlagwoerterItem->trigger();
  M().UeberZeigen();
  EXPECT_EQ(waechter.gezeigt,
            (std::vector<std::string>{"InfoDialog", "SchlagwoerterDlg", "UberDialog"}));

  // The splash's hidden label unlocks the button Experte.
  EXPECT_FALSE(w->f->ExperteAktion->isVisible());
  M().StartDialog->show();
  QTest::mouseClick(M().StartDialog->ExperteLabel, Qt::LeftButton);
  EXPECT_TRUE(w->f->ExperteAktion->isVisible());

  // Quitting calls BeendenAufruf, replaced here by a counter, so the test application keeps
  // running.
  int beendet = 0;
  M().BeendenAufruf = [&] { ++beendet; };
  M().BeendenItem->trigger();
  EXPECT_EQ(beendet, 1);
  EXPECT_EQ(Boxen(), "");
}

}  // namespace

namespace {

// A name typed into the save dialog: where the document lands, or what the editor says and
// that the document stays modified. The dialog starts in the document's folder.
TEST_F(Editordatei, ATypedNameSavesWhereItPointsOrSaysWhyNot) {
  // The table expects anderer beside ordner, because "../anderer/hoch.wkn" typed from ordner lands
  // there.
  const std::string anderer = qubtest::makeTempDir("anderer");
  std::filesystem::create_directory(Pfad("sub"));
  struct Fall {
    std::string eingabe;
    std::string datei;  // where the document lands; empty: nowhere
    std::string boxen;
  } const faelle[] = {
      {"modell.wkn", Pfad("modell.wkn"), ""},
      {"ohne", Pfad("ohne.wkn"), ""},
      {"sub/rel.wkn", Pfad("sub/rel.wkn"), ""},
      {"SUB\\win", Pfad("sub/win.wkn"), ""},
      {"../anderer/hoch.wkn", anderer + "/hoch.wkn", ""},
      {anderer + "/abs.wkn", anderer + "/abs.wkn", ""},
      {anderer + "/absohne", anderer + "/absohne.wkn", ""},
      // A folder nobody may write in, whoever runs the test.
      {"/proc/modell.wkn", "", kSchreibschutz},
      {"fehlt/modell.wkn", "", "Der Ordner \"" + Pfad("fehlt") + "\" existiert nicht!"},
  };
  // Each row starts from a fresh state: no boxes, the dialog's folder set to ordner, the document
  // marked modified.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.eingabe);
    platform::ui::Script::clear();
    D().Dokumentordner = ordner;
    L().GeaendertSetzen(true);
    // The step records the folder the dialog started in, which must be the cleaned ordner on every
    // row.
    std::string gezeigt;
    waechter.Schritt([&](QDialog& d) {
      auto& s = Speicherdialog(d);
      gezeigt = s.Dateiauswahl->Ordner();
      Tippen(s.Dateiauswahl->DateinameFeld, f.eingabe.c_str());
      QTest::mouseClick(s.OKButton, Qt::LeftButton);
    });
    M().SpeichernUnterItem->trigger();
    EXPECT_EQ(gezeigt, Sauber(ordner));
    EXPECT_EQ(Boxen(), f.boxen);
    // The document stays modified exactly when nothing was saved.
    EXPECT_EQ(L().DokumentGeaendert, f.datei.empty());
    if (!f.datei.empty()) {
      // GeaendertSetzen only sets the flag and adds no objects, so every saved file holds 0
      // objects.
      EXPECT_EQ(Objektzahl(f.datei), 0);
      EXPECT_EQ(Titel(),
                Folder(platform::files::folderOf(f.datei)) + platform::files::nameOf(f.datei));
    }
  }
  // A missing folder is reported and never created.
  EXPECT_FALSE(std::filesystem::exists(Pfad("fehlt")));
  // Exactly the files of the table, no stray joined names.
  std::vector<std::string> dateien;
  // Only the relative rows land under ordner; absolute and "../" names went to anderer. "SUB\\win"
  // landed in "sub" as "win.wkn".
  for (const auto& d : std::filesystem::recursive_directory_iterator(ordner))
    dateien.push_back(d.path().lexically_relative(ordner).string());
  std::sort(dateien.begin(), dateien.end());
  EXPECT_EQ(dateien, (std::vector<std::string>{"modell.wkn", "ohne.wkn", "sub", "sub/rel.wkn",
                                               "sub/win.wkn"}));
}

// Names that differ only in case are different files: save as "fall.wkn" beside "Fall.wkn" writes
// the new file and keeps the other one byte for byte, and so does the save that follows. A
// document opened under another spelling is saved back into the file it was read from, whose
// name the caption shows.
TEST_F(Editordatei, ANameDifferingInCaseIsAnotherFile) {
  // Fall.wkn exists first; saving as "fall.wkn" must create a second file and leave Fall.wkn
  // unchanged.
  const std::string anderes = Datei("Fall.wkn", wirkon::files::test::Dokument(5));
  const auto bytes = platform::files::readFile(anderes);
  D().Dokumentordner = ordner;
  Aendern();
  waechter.Schritt(SpeichernAls("fall.wkn"));
  M().SpeichernUnterItem->trigger();
  EXPECT_EQ(Boxen(), "");
  EXPECT_EQ(Titel(), Folder(ordner) + "fall.wkn");
  ASSERT_TRUE(std::filesystem::exists(Pfad("fall.wkn")));
  // One object after Aendern; the change that follows and "&Speichern" give 2 in the same file.
  EXPECT_EQ(Objektzahl(Pfad("fall.wkn")), 1);
  Aendern({300, 200});
  M().SpeichernItem->trigger();
  EXPECT_EQ(Objektzahl(Pfad("fall.wkn")), 2);
  EXPECT_EQ(platform::files::readFile(anderes), bytes);

  // Opened as "FALL.WKN": the file on disk is "Fall.wkn".
  const int vorher = Objektzahl(anderes);
  // Opening "FALL.WKN" finds Fall.wkn. The caption takes the disk spelling, and the later save
  // goes to that file without creating "FALL.WKN".
  D().DateiOeffnen(Pfad("FALL.WKN"));
  EXPECT_EQ(Titel(), Folder(ordner) + "Fall.wkn");
  Aendern();
  M().SpeichernItem->trigger();
  EXPECT_EQ(Boxen(), "");
  EXPECT_EQ(Objektzahl(anderes), vorher + 1);
  EXPECT_FALSE(std::filesystem::exists(Pfad("FALL.WKN")));
  EXPECT_EQ(Objektzahl(Pfad("fall.wkn")), 2);
}

// A folder typed is opened in the dialog, which stays open with the name it had; a folder of
// the document that is gone, or none, starts the dialog in the home folder.
TEST_F(Editordatei, TheSaveDialogOpensATypedFolderAndStartsAtHomeWithoutAFolder) {
  std::filesystem::create_directory(Pfad("sub"));
  D().Dokumentordner = ordner;
  // "sub" names a folder, so OK moves the dialog there, keeps it open and resets the name field to
  // "NEU.WKN". "drin" then saves as sub/drin.wkn.
  waechter.Schritt([&](QDialog& d) {
    auto& s = Speicherdialog(d);
    Tippen(s.Dateiauswahl->DateinameFeld, "sub");
    QTest::mouseClick(s.OKButton, Qt::LeftButton);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.Dateiauswahl->Ordner(), Sauber(Pfad("sub")));
    EXPECT_EQ(s.Dateiauswahl->DateinameFeld->text(), QStringLiteral("NEU.WKN"));
    Tippen(s.Dateiauswahl->DateinameFeld, "drin");
    QTest::mouseClick(s.OKButton, Qt::LeftButton);
  });
  M().SpeichernUnterItem->trigger();
  EXPECT_EQ(Boxen(), "");
  EXPECT_EQ(Objektzahl(Pfad("sub/drin.wkn")), 0);

  // An empty document folder and one that does not exist both start the dialog at the home folder.
  for (const std::string& dokumentordner : {std::string(), Pfad("weg")}) {
    SCOPED_TRACE(dokumentordner);
    D().Dokumentordner = dokumentordner;
    std::string gezeigt;
    waechter.Schritt([&](QDialog& d) { gezeigt = Speicherdialog(d).Dateiauswahl->Ordner(); });
    M().SpeichernUnterItem->trigger();
    EXPECT_EQ(gezeigt, Sauber(QDir::homePath().toStdString()));
  }
}

}  // namespace
