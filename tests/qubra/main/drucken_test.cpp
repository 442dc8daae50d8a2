// Printing into the PDF file of $QUBRA_DRUCKDATEI, read back with pdftotext and pdftoppm: text
// over pages with every line once and long lines continued, the picture across the page in its
// proportion, and the jobs that cannot begin.
#include "qubra/main/drucken.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/editors/varwindow.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

bool werkzeugeDa() {
  return std::system("command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null") == 0;
}

class Drucken : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!werkzeugeDa()) GTEST_SKIP() << "pdftotext/pdftoppm (poppler-utils) are not installed";
    pdf_ = qubtest::makeTempDir("druck") + "/druck.pdf";
    ::setenv("QUBRA_DRUCKDATEI", pdf_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("QUBRA_DRUCKDATEI");
    DruckerZuruecksetzen();
  }
  std::string text() {
    const std::string txt = pdf_ + ".txt";
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf_ + "' '" + txt + "'").c_str()), 0);
    return platform::files::readFile(txt).value_or("");
  }
  std::string pdf_;
};

std::size_t anzahl(const std::string& text, const std::string& teil) {
  std::size_t n = 0;
  for (auto p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
  return n;
}

// Every part found in the text, each after the one before.
template <std::size_t N>
void inReihenfolge(const std::string& text, const char* (&teile)[N]) {
  std::size_t ab = 0;
  for (const char* z : teile) {
    const auto p = text.find(z, ab);
    EXPECT_NE(p, std::string::npos) << z << "\n" << text;
    if (p != std::string::npos) ab = p;
  }
}

TEST_F(Drucken, ZweihundertZeilenUeberSeitenJedeEinmal) {
  std::vector<std::string> zeilen;
  for (int i = 1; i <= 200; ++i) zeilen.push_back("Zeile " + std::to_string(1000 + i));
  ASSERT_TRUE(TextDrucken(Drucker(), zeilen));
  const std::string t = text();
  for (int i = 1; i <= 200; ++i) EXPECT_EQ(anzahl(t, "Zeile " + std::to_string(1000 + i)), 1u) << i;
  EXPECT_GE(anzahl(t, "\f"), 2u);  // more than one page
  // In order.
  EXPECT_LT(t.find("Zeile 1001"), t.find("Zeile 1200"));
}

TEST_F(Drucken, LangeZeileMitUmlautenWirdFortgesetzt) {
  std::string lang;
  for (int i = 0; lang.size() < 300; ++i) lang += "äöü" + std::to_string(i) + "|";
  ASSERT_TRUE(TextDrucken(Drucker(), {lang, "Ende"}));
  std::string t = text();
  std::erase(t, '\n');
  EXPECT_NE(t.find(lang), std::string::npos) << t;
}

TEST_F(Drucken, BildSeitenbreitImSeitenverhaeltnis) {
  QImage bild(200, 100, QImage::Format_RGB32);
  bild.fill(Qt::blue);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 200; ++x) bild.setPixelColor(x, y, Qt::red);
  ASSERT_TRUE(BildDrucken(Drucker(), bild));
  const std::string png = pdf_ + "-seite";
  ASSERT_EQ(std::system(("pdftoppm -r 30 -png -singlefile '" + pdf_ + "' '" + png + "'").c_str()),
            0);
  QImage seite;
  ASSERT_TRUE(seite.load(QString::fromStdString(png + ".png")));
  // The page's printable area starts at its margin; find the picture's left and right edge on
  // the first red row.
  int links = -1, rechts = -1, oben = -1;
  for (int y = 0; y < seite.height() && oben < 0; ++y)
    for (int x = 0; x < seite.width(); ++x)
      if (seite.pixelColor(x, y).red() > 200 && seite.pixelColor(x, y).blue() < 80) {
        if (oben < 0) oben = y;
        if (links < 0) links = x;
        rechts = x;
      }
  ASSERT_GE(oben, 0);
  const int breite = rechts - links + 1;
  EXPECT_GT(breite, seite.width() * 3 / 4);  // across the page's printable width
  int unten = oben;
  while (unten + 1 < seite.height() && seite.pixelColor(links + 2, unten + 1) != Qt::white &&
         seite.pixelColor(links + 2, unten + 1).lightness() < 240)
    ++unten;
  const int hoehe = unten - oben + 1;
  EXPECT_NEAR(hoehe, breite / 2, 3);  // the client's proportion
}

TEST_F(Drucken, AuftraegeDieNichtBeginnen) {
  EXPECT_FALSE(BildDrucken(Drucker(), QImage()));
  ::setenv("QUBRA_DRUCKDATEI", "/fehlt/ordner/druck.pdf", 1);
  EXPECT_FALSE(TextDrucken(Drucker(), {"x"}));
  QImage bild(10, 10, QImage::Format_RGB32);
  bild.fill(Qt::red);
  EXPECT_FALSE(BildDrucken(Drucker(), bild));
}

// The command on an output window: No prints nothing, Yes prints its picture, a job that cannot
// begin gets the box; the hourglass is gone afterwards in every case.
TEST_F(Drucken, AusgabefensterDruckenFragtUndMeldet) {
  namespace ui = platform::ui;
  qubtest::Hauptfensterumgebung umgebung;
  {
    Tqubraform form;
    Tgedit* fenster = NeuesAusgabefenster(form);
    ASSERT_NE(fenster, nullptr);
    form.mdiArea()->setActiveSubWindow(form.mdiArea()->subWindowList().value(0));
    const struct {
      int antwort;
      const char* datei;
      bool gedruckt;
      bool fehler;
    } faelle[] = {
        {ui::IDNO, nullptr, false, false},
        {ui::IDYES, nullptr, true, false},
        {ui::IDYES, "/fehlt/ordner/druck.pdf", false, true},
    };
    for (const auto& f : faelle) {
      SCOPED_TRACE(f.antwort);
      ui::Script::clear();
      std::filesystem::remove(pdf_);
      ::setenv("QUBRA_DRUCKDATEI", f.datei ? f.datei : pdf_.c_str(), 1);
      ui::Script::queueAnswer(f.antwort);
      if (f.fehler) ui::Script::queueAnswer(ui::IDOK);
      form.Menueleiste->Aktion("mdrucken")->trigger();
      ASSERT_GE(ui::Script::boxes().size(), 1u);
      EXPECT_EQ(ui::Script::boxes()[0].text,
                QString::fromStdString("Soll das aktive Ausgabefenster \"") +
                    form.mdiArea()->currentSubWindow()->windowTitle() + "\" gedruckt werden?");
      EXPECT_EQ(std::filesystem::exists(pdf_), f.gedruckt);
      EXPECT_EQ(ui::Script::boxes().size(), f.fehler ? 2u : 1u);
      if (f.fehler) {
        EXPECT_EQ(ui::Script::boxes()[1].text,
                  "Beim Drucken ist ein Fehler aufgetreten. Bitte reduzieren Sie evtl. die "
                  "Druckauflösung.");
      }
      EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    form.AusgabefensterListe.AlleEntfernen();
  }
}

// Where no printer is installed the program's printer writes a PDF file into the home folder.
TEST_F(Drucken, OhneDruckerEntstehtEinePdfDatei) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  ::unsetenv("QUBRA_DRUCKDATEI");
  const std::string heim = qubtest::makeTempDir("heim");
  const char* vorher = std::getenv("HOME");
  const std::string alt = vorher ? vorher : "";
  ::setenv("HOME", heim.c_str(), 1);
  DruckerZuruecksetzen();
  EXPECT_EQ(Ersatzdruckdatei(), heim + "/QUBRA-Druck.pdf");
  pdf_ = Ersatzdruckdatei();
  const bool gedruckt = TextDrucken(Drucker(), {"ohne Drucker"});
  vorher ? ::setenv("HOME", alt.c_str(), 1) : ::unsetenv("HOME");
  ASSERT_TRUE(gedruckt);
  EXPECT_NE(text().find("ohne Drucker"), std::string::npos);
}

// Without a printer every print replaces the file in the home folder, and a box says so, naming
// the file; a print into a file the user chose says nothing more.
TEST_F(Drucken, OhneDruckerSagtEineBoxWohinGedrucktWurde) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  namespace ui = platform::ui;
  qubtest::Hauptfensterumgebung umgebung;
  const std::string heim = qubtest::makeTempDir("heim");
  // The home folder for the time of the test, whatever way it ends.
  struct Heim {
    explicit Heim(const std::string& neu) {
      if (const char* v = std::getenv("HOME")) alt = v;
      ::setenv("HOME", neu.c_str(), 1);
    }
    ~Heim() { alt ? ::setenv("HOME", alt->c_str(), 1) : ::unsetenv("HOME"); }
    std::optional<std::string> alt;
  } heimGesetzt(heim);
  {
    Tqubraform form;
    ASSERT_NE(NeuesAusgabefenster(form), nullptr);
    form.mdiArea()->setActiveSubWindow(form.mdiArea()->subWindowList().value(0));
    const struct {
      const char* name;
      const char* datei;  // $QUBRA_DRUCKDATEI, nullptr: unset
      bool box;
    } faelle[] = {
        {"first print", nullptr, true},
        {"the next replaces it", nullptr, true},
        {"into a chosen file", "gewaehlt.pdf", false},
    };
    for (const auto& f : faelle) {
      SCOPED_TRACE(f.name);
      f.datei ? ::setenv("QUBRA_DRUCKDATEI", (heim + "/" + f.datei).c_str(), 1)
              : ::unsetenv("QUBRA_DRUCKDATEI");
      DruckerZuruecksetzen();
      const std::string ziel = f.datei ? heim + "/" + f.datei : heim + "/QUBRA-Druck.pdf";
      std::filesystem::remove(ziel);
      ui::Script::clear();
      ui::Script::queueAnswer(ui::IDYES);
      form.Menueleiste->Aktion("mdrucken")->trigger();
      EXPECT_TRUE(std::filesystem::exists(ziel));
      EXPECT_EQ(ui::Script::boxes().size(), f.box ? 2u : 1u);
      if (!f.box || ui::Script::boxes().size() < 2) continue;
      const ui::BoxRecord& box = ui::Script::boxes()[1];
      EXPECT_EQ(box.text.toStdString(),
                "Es ist kein Drucker eingerichtet. Der Ausdruck wurde in die Datei \"" + ziel +
                    "\" geschrieben.");
      EXPECT_EQ(box.icon, ui::Icon::Information);
      EXPECT_EQ(box.caption.toStdString(), Programmtitel);
    }
    form.AusgabefensterListe.AlleEntfernen();
  }
}

// A print that could not begin (no file name, as Qt's printer has without an installed printer,
// or a missing folder) leaves the printer usable: the set-up takes a new file, and the next print
// writes it.
TEST_F(Drucken, NachEinemFehlgeschlagenenDruckDrucktDerDruckerWieder) {
  namespace ui = platform::ui;
  qubtest::Hauptfensterumgebung umgebung;
  Tqubraform form;
  ASSERT_NE(NeuesAusgabefenster(form), nullptr);
  form.mdiArea()->setActiveSubWindow(form.mdiArea()->subWindowList().value(0));
  for (const char* erste : {"", "/fehlt/ordner/druck.pdf"}) {
    SCOPED_TRACE(erste);
    ::unsetenv("QUBRA_DRUCKDATEI");
    DruckerZuruecksetzen();
    Drucker().setOutputFormat(QPrinter::PdfFormat);
    Drucker().setOutputFileName(QString::fromUtf8(erste));
    ui::Script::clear();
    ui::Script::queueAnswer(ui::IDYES);
    ui::Script::queueAnswer(ui::IDOK);
    form.Menueleiste->Aktion("mdrucken")->trigger();
    ASSERT_EQ(ui::Script::boxes().size(), 2u);
    EXPECT_EQ(Drucker().printerState(), QPrinter::Idle);
    // What the set-up dialog does when "In PDF-Datei drucken" is chosen.
    std::filesystem::remove(pdf_);
    Drucker().setOutputFileName(QString::fromStdString(pdf_));
    EXPECT_EQ(Drucker().outputFileName().toStdString(), pdf_);
    EXPECT_EQ(Drucker().outputFormat(), QPrinter::PdfFormat);
    ui::Script::clear();
    ui::Script::queueAnswer(ui::IDYES);
    form.Menueleiste->Aktion("mdrucken")->trigger();
    EXPECT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(pdf_));
  }
  form.AusgabefensterListe.AlleEntfernen();
}

// The text prints of the editors and the start values, each framed by title and markers: the
// program's lines unchanged, the extension's two pages, the start values' rows as fields.
TEST_F(Drucken, EingabefensterDruckenIhrenText) {
  namespace ui = platform::ui;
  qubtest::Hauptfensterumgebung umgebung;
  {
    Tqubraform form;
    EditorenAnbinden(form);
    StartwerteAnbinden(form);
    form.Projektdateiname = "Versuch.prj";
    form.Menueleiste->Aktion("mProgrammeditor")->trigger();
    auto* editor = dynamic_cast<TEditorfenster*>(form.Editorfenster.data());
    ASSERT_NE(editor, nullptr);
    editor->Text(0)->setPlainText(QStringLiteral("x = 1\n  Ausgabe(x)"));
    form.mdiArea()->setActiveSubWindow(editor->Unterfenster());
    ui::Script::queueAnswer(ui::IDYES);
    form.Menueleiste->Aktion("mdrucken")->trigger();
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].text, "Soll das Kernprogramm gedruckt werden?");
    std::string t = text();
    const char* reihe[] = {"QUBRA-Kernprogramm von \"Versuch.prj\":", "--- Kernprogramm-Anfang ---",
                           "x = 1", "Ausgabe(x)", "--- Kernprogramm-Ende ---"};
    inReihenfolge(t, reihe);
    // No prints nothing.
    std::filesystem::remove(pdf_);
    ui::Script::queueAnswer(ui::IDNO);
    form.Menueleiste->Aktion("mdrucken")->trigger();
    EXPECT_FALSE(std::filesystem::exists(pdf_));

    form.Menueleiste->Aktion("mKernprogrammErweiterung")->trigger();
    auto* erweiterung = dynamic_cast<TEditorfenster*>(form.Erweiterungsfenster.data());
    ASSERT_NE(erweiterung, nullptr);
    erweiterung->Text(0)->setPlainText(QStringLiteral("a = 2"));
    erweiterung->Text(1)->setPlainText(QStringLiteral("Ausgabe(a)"));
    form.mdiArea()->setActiveSubWindow(erweiterung->Unterfenster());
    ui::Script::queueAnswer(ui::IDYES);
    form.Menueleiste->Aktion("mdrucken")->trigger();
    t = text();
    const char* reihe2[] = {"QUBRA-Kernprogramm-Erweiterungen von",
                            "--- Kernprogramm-Erweiterungen-Anfang ---",
                            "--- Initialisierung ---",
                            "a = 2",
                            "--- Ausgabe ---",
                            "Ausgabe(a)",
                            "--- Kernprogramm-Erweiterungen-Ende ---"};
    inReihenfolge(t, reihe2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

// The start values' own window prints its grid: the header and each row as fields joined by
// " | ", between title and markers, in the monospaced font.
TEST_F(Drucken, StartwertefensterDrucktSeinGitter) {
  namespace ui = platform::ui;
  qubtest::Hauptfensterumgebung umgebung;
  {
    Tqubraform form;
    auto feld = [](const std::string& s) { return s + std::string(40 - s.size(), ' '); };
    qubtest::writeFile(PfadVarDat, feld("x") + feld("") + feld("") + feld("") + feld("5") + "\r\n" +
                                       feld("weg") + feld("Strecke") + feld("1") + feld("") +
                                       feld("") + "\r\n");
    StartwerteAnbinden(form);
    form.Projektdateiname = "Versuch.prj";
    form.Menueleiste->Aktion("mstartwerte")->trigger();
    Tvarwindow* fenster = StartwertefensterVon(form);
    ASSERT_NE(fenster, nullptr);
    form.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(fenster->parentWidget()));
    ui::Script::queueAnswer(ui::IDYES);
    form.Menueleiste->Aktion("mdrucken")->trigger();
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].text, "Sollen die Startwerte gedruckt werden?");
    // Read back at the fixed pitch of the 10-point monospaced font, so that columns stay.
    const std::string txt = pdf_ + ".txt";
    ASSERT_EQ(std::system(("pdftotext -fixed 6 '" + pdf_ + "' '" + txt + "'").c_str()), 0);
    const std::string t = platform::files::readFile(txt).value_or("");
    // All of it in order (the wide rows are continued on the next line).
    std::string ohneLeer = t;
    std::erase_if(ohneLeer, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    EXPECT_EQ(ohneLeer,
              "QUBRA-Startwertevon\"Versuch.prj\":---Startwerte-Anfang---"
              "Variable|Bezeichnung|Vorgabe|LetzterW.|NeuerW.x||||5weg|Strecke|1||1"
              "---Startwerte-Ende---");
    // The fields: every row's separators under the header's, each cell at its field's end (the
    // reading may be a column off far along the line).
    auto zeileMit = [&](const std::string& teil) {
      const auto p = t.find(teil);
      if (p == std::string::npos) return std::string();
      const auto a = t.rfind('\n', p) + 1;
      return t.substr(a, t.find('\n', p) - a);
    };
    auto trenner = [](const std::string& z) {
      std::vector<std::size_t> stellen;
      for (std::size_t i = z.find('|'); i != std::string::npos; i = z.find('|', i + 1))
        stellen.push_back(i);
      return stellen;
    };
    const std::string kopf = zeileMit("Variable |");
    ASSERT_EQ(trenner(kopf).size(), 4u) << t;
    for (const char* zelle : {"x |", "weg |"}) {
      const std::string z = zeileMit(zelle);
      const auto stellen = trenner(z);
      ASSERT_EQ(stellen.size(), 4u) << z;
      for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(double(stellen[i]), double(trenner(kopf)[i]), 1.0) << z << "\n" << kopf;
      EXPECT_EQ(z.find(zelle) + std::strlen(zelle) - 1, trenner(kopf)[0]) << z;
    }
    EXPECT_EQ(zeileMit("Strecke |").find("Strecke |") + 8, trenner(kopf)[1]);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

// "Drucker &einrichten..." shows the print dialog over the program's one printer and prints
// nothing, whichever way it is left.
TEST_F(Drucken, DruckereinrichtenZeigtDenDialogDesDruckers) {
  Programmverzeichnis = qubtest::makeTempDir("prog");
  Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
  PfadeSetzen();
  platform::messages::attachToQtEventLoop();
  {
    Tqubraform form;
    for (const bool ok : {false, true}) {
      SCOPED_TRACE(ok);
      QPrintDialog* gesehen = nullptr;
      QTimer blick;
      QObject::connect(&blick, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!d || gesehen) return;
        gesehen = d;
        EXPECT_EQ(d->printer(), &Drucker());
        EXPECT_EQ(d->parentWidget(), &form);
        ok ? d->accept() : d->reject();
      });
      blick.start(5);
      form.Menueleiste->Aktion(ok ? "mdruckereinrichten" : "mDruckereinrichten_runtime")->trigger();
      EXPECT_NE(gesehen, nullptr);
      EXPECT_FALSE(std::filesystem::exists(pdf_));
    }
  }
  platform::messages::detachFromQtEventLoop();
}

}  // namespace
}  // namespace qubra
