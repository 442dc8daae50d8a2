// The program settings dialog on a real main window with real output windows (offscreen, boxes
// and colour dialog by script), opened by its menu items: the edge cases of docking, colours,
// network mode and the exception mode, QUBRA.INI byte by byte (odd keys included), a file that
// cannot be replaced, the live repaint of element names, the colour depth, and the core program
// that the next start compiles.
#include "qubra/dialogs/fqubeig.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdiobjects.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/dialogs/colorgrid.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

constexpr TFarbe kLime = RGBFarbe(0, 255, 0);  // the names' default 65280
constexpr TFarbe kRot = RGBFarbe(255, 0, 0);
constexpr TFarbe kBlau = RGBFarbe(0, 0, 255);
constexpr TFarbe kAqua = RGBFarbe(0, 255, 255);  // the marks' default 16776960
// Text of the box shown when the colour-depth settings change; Boxen counts it by exact text.
const QString kNeustart = QStringLiteral(
    "Die neuen Einstellungen für die Farbtiefe werden erst nach einem Neustart von QUBRA aktiv.");

class QUBRAEinstellungenForm : public ::testing::Test {
 public:  // the case tables drive the fixture
  // The box script is active before any window shows, so no real box blocks; both directories are
  // made before PfadeSetzen so the paths it sets point into them.
  void SetUp() override {
    resetProgramState();
    ui::Script::activate();
    ui::Script::clear();
    ui::CommonDialogScript::clear();
    Programmverzeichnis = qubtest::makeTempDir("prog");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    PfadeSetzen();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::attachToQtEventLoop();
  }
  // The window goes first so its core process is killed while the globals still stand;
  // Ausgabewerte is cleared before werte is freed.
  void TearDown() override {
    Beenden();
    Ausgabewerte = nullptr;
    werte.reset();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::detachFromQtEventLoop();
    ui::CommonDialogScript::clear();
    ui::Script::clear();
    ui::Script::deactivate();
    resetProgramState();
  }

  // QUBRA.INI in the temporary program directory, the file the dialog reads and writes.
  std::string Ini() const { return Programmverzeichnis + "/QUBRA.INI"; }

  // A start of the program on the settings file as it stands: the depth keys read as the
  // program block reads them, the main window with its output windows and dialogs bound.
  void Starten() {
    // Reading the depth keys before the window is built mirrors the program block; the tests check
    // the dialog leaves these globals as read.
    Beenden();
    FarbtiefeEinstellungenLesen();
    form = std::make_unique<Tqubraform>();
    form->resize(500, 400);
    form->show();
    AusgabefensterAnbinden(*form);
    FarbdialogAnlegen(*form);
    d = &EinstellungenAnbinden(*form, *form);
    QApplication::processEvents();
    // Away from where the first activation centred it.
    form->move(40, 30);
    // Boxes from the start are cleared so Boxen counts only what the dialog shows.
    Editiermodus = true;
    ui::Script::clear();
  }
  // Writes the settings file, then starts on it.
  void Starten(const std::string& ini) {
    qubtest::writeFile(Ini(), ini);
    Starten();
  }
  void Beenden() {
    if (!form) return;
    // A running core process is killed before the output windows are removed and the window is
    // destroyed.
    if (form->KernProzess && form->KernProzess->running()) form->KernProzess->kill();
    form->AusgabefensterListe.AlleEntfernen();
    form.reset();
    d = nullptr;
  }

  // Opens the dialog by its item, does `tun` in it and ends it with OK or "Abbruch".
  void Oeffnen(const std::function<void()>& tun, bool ok,
               const char* punkt = "mQUBRAEigenschaften") {
    // The menu action opens the dialog and does not return until it closes; the zero-delay timer
    // on d fires inside that wait, runs tun and presses the button, which ends it.
    bool getan = false;
    QTimer::singleShot(0, d, [&] {
      tun();
      (ok ? d->bok : d->babbruch)->click();
      getan = true;
    });
    QAction* a = form->Menueleiste->Aktion(punkt);
    ASSERT_TRUE(a);
    a->trigger();
    // getan still false here would mean trigger returned before the timer ran, so the dialog never
    // waited.
    EXPECT_TRUE(getan);
    EXPECT_FALSE(d->isVisible());
  }

  // An output window with one selected element named "A", whose name is drawn above it.
  Tgedit* FensterMitElement() {
    auto* f = new Tgedit(*form);
    f->parentWidget()->show();
    auto* e = new TRechteckelement({40, 60}, {120, 100}, FarbeSchwarz, FarbeBlau, false, f);
    e->Name = "A";
    e->Ausgewaehlt = 1;
    f->Elemente().Hinzufuegen(e);
    // Drawn at once and the events handled, so image() already holds the name in the default lime
    // before pixels are counted.
    f->Ablauf().SofortZeichnen(true);
    QApplication::processEvents();
    return f;
  }
  // Counts pixels of exactly this colour over the window's whole image.
  static int Pixel(const Tgedit* f, TFarbe farbe) {
    const QImage& bild = f->image();
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
      for (int x = 0; x < bild.width(); ++x)
        if (gdi::fromQRgb(bild.pixel(x, y)) == farbe) ++n;
    return n;
  }
  // The pixel at the icon's centre stands for the colour the button shows.
  static TFarbe Glyphfarbe(const QToolButton* b) {
    const QImage bild = b->icon().pixmap(b->iconSize()).toImage();
    return gdi::fromQRgb(bild.pixel(bild.width() / 2, bild.height() / 2));
  }
  // Clicks the grid's cell of a colour.
  void GitterKlick(TFarbe farbe) {
    // The cell is found from the colour's grid index and clicked at its centre, so only colours in
    // the grid can be picked this way.
    const QRect r = d->cgfarbe->cellRect(ColorGrid::indexOf(farbe));
    QTest::mouseClick(d->cgfarbe, Qt::LeftButton, {}, r.center());
  }
  static int Boxen(const QString& text) {
    int n = 0;
    for (const ui::BoxRecord& b : ui::Script::boxes()) n += b.text == text;
    return n;
  }
  // The docked spot: the available area's right edge less the frame width, at its top; an area
  // ending at x 1919 with a 516-pixel frame gives x 1404.
  QPoint Rechtsoben() const {
    const QRect frei = form->screen()->availableGeometry();
    return {frei.right() + 1 - form->frameGeometry().width(), frei.top()};
  }

  // Held for the fixture's life because the global Ausgabewerte points at it.
  std::unique_ptr<TAusgabeWerte> werte;
  std::unique_ptr<Tqubraform> form;
  TQUBRAEinstellungenForm* d = nullptr;
};

TEST_F(QUBRAEinstellungenForm, Randfaelle) {
  // One foreign key under [QUBRA]; the network case expects these exact bytes back.
  const std::string ini = "[QUBRA]\r\nAnderes=x\r\n";
  struct Fall {
    const char* name;
    std::function<void(QUBRAEinstellungenForm&)> vorher;
    std::function<void(QUBRAEinstellungenForm&)> tun;
    bool ok;
    std::function<void(QUBRAEinstellungenForm&)> pruefen;
  };
  const Fall faelle[] = {
      {"Netzversion: OK schreibt nichts, die Farben bleiben",
       [](QUBRAEinstellungenForm&) { Netzversion = true; },
       [](QUBRAEinstellungenForm& t) {
         t.GitterKlick(kRot);
         t.d->bmarken->click();
         t.GitterKlick(kBlau);
         t.d->rStetsRechtsOben->click();
         t.d->cautofarbtiefe->click();
       },
       true,
       [&](QUBRAEinstellungenForm& t) {
         // In network mode OK leaves the file byte-identical, yet the colours and docking take
         // effect and the restart box still appears once.
         EXPECT_EQ(qubtest::lesen(t.Ini()), ini);
         EXPECT_EQ(t.form->Elementnamenfarbe, kRot);
         EXPECT_EQ(t.form->Markenfarbe, kBlau);
         EXPECT_TRUE(t.form->ObenRechts);
         EXPECT_EQ(Boxen(kNeustart), 1);
       }},
      {"Andere Farbe ausserhalb der 16: keine Auswahl, der Knopf in der Farbe",
       [](QUBRAEinstellungenForm&) {},
       [](QUBRAEinstellungenForm& t) {
         // The scripted colour dialog answers the next call with this colour.
         ui::CommonDialogScript::queueColor(RGBFarbe(10, 20, 30));
         t.d->banderefarbe->click();
         EXPECT_EQ(Farbdialog()->windowTitle(), QStringLiteral("Elementnamenfarbe auswählen"));
         EXPECT_EQ(t.d->cgfarbe->selectedIndex(), -1);
         EXPECT_EQ(Glyphfarbe(t.d->belementnamen), RGBFarbe(10, 20, 30));
         // For the marks the dialog starts from their colour; one of the 16 selects its cell.
         t.d->bmarken->click();
         ui::CommonDialogScript::queueColor(kRot);
         t.d->banderefarbe->click();
         EXPECT_EQ(Farbdialog()->windowTitle(), QStringLiteral("Markenfarbe auswählen"));
         EXPECT_EQ(t.d->cgfarbe->selectedIndex(), ColorGrid::indexOf(kRot));
         EXPECT_EQ(Glyphfarbe(t.d->bmarken), kRot);
         // Cancelled, nothing changes.
         t.d->banderefarbe->click();
         EXPECT_EQ(t.form->Markenfarbe, kRot);
       },
       true,
       [](QUBRAEinstellungenForm& t) {
         // Each call started from the colour then in effect: lime for the names, aqua for the
         // marks, then red after the marks took it.
         EXPECT_EQ(ui::CommonDialogScript::colorCalls(),
                   (std::vector<gdi::ColorRef>{kLime, kAqua, kRot}));
         EXPECT_EQ(t.form->Elementnamenfarbe, RGBFarbe(10, 20, 30));
         EXPECT_EQ(t.form->Markenfarbe, kRot);
       }},
      {"Ausnahmemodus zweimal umgeschaltet: Ablaufmodus bleibt",
       [](QUBRAEinstellungenForm&) { Ablaufmodus = 1; },
       [](QUBRAEinstellungenForm& t) {
         // Imprecise and back to precise within one dialog: Ablaufmodus keeps its 1.
         t.d->rUngenaueExceptions->click();
         t.d->rGenaueExceptions->click();
       },
       true,
       [](QUBRAEinstellungenForm& t) {
         EXPECT_EQ(Ablaufmodus, 1);
         EXPECT_TRUE(t.form->GenaueFehlerbehandlung);
       }},
      {"Ausnahmemodus umgeschaltet und Abbruch: Modus und Ablaufmodus wie vorher",
       [](QUBRAEinstellungenForm&) { Ablaufmodus = 1; },
       [](QUBRAEinstellungenForm& t) {
         t.d->rUngenaueExceptions->click();
         EXPECT_FALSE(t.form->GenaueFehlerbehandlung);
       },
       false,
       [](QUBRAEinstellungenForm& t) {
         EXPECT_EQ(Ablaufmodus, 1);
         EXPECT_TRUE(t.form->GenaueFehlerbehandlung);
         // The radio shows precise again, as the window's mode was restored.
         EXPECT_TRUE(t.d->rGenaueExceptions->isChecked());
       }},
      {"Abbruch nach dem Andocken: das Fenster steht wieder an seinem Ort",
       [](QUBRAEinstellungenForm&) {},
       [](QUBRAEinstellungenForm& t) {
         t.d->rStetsRechtsOben->click();
         EXPECT_TRUE(t.form->ObenRechts);
         EXPECT_EQ(t.form->pos(), t.Rechtsoben());
         // Free again, it returns; docked once more, "Abbruch" brings it back.
         t.d->rFreiPositionierbar->click();
         EXPECT_EQ(t.form->pos(), QPoint(40, 30));
         t.d->rStetsRechtsOben->click();
       },
       false,
       [](QUBRAEinstellungenForm& t) {
         EXPECT_FALSE(t.form->ObenRechts);
         EXPECT_EQ(t.form->pos(), QPoint(40, 30));
       }},
      {"Abbruch im angedockten Fenster dockt es wieder an",
       [](QUBRAEinstellungenForm& t) {
         t.form->ObenRechts = true;
         // Docked before the dialog opens, so it starts with "Stetsrechtsoben" chosen.
         t.form->Andocken();
       },
       [](QUBRAEinstellungenForm& t) {
         EXPECT_TRUE(t.d->rStetsRechtsOben->isChecked());
         t.d->rFreiPositionierbar->click();
         // Moved while free; Abbruch must dock it again at the top-right spot.
         t.form->move(70, 80);
       },
       false,
       [](QUBRAEinstellungenForm& t) {
         EXPECT_TRUE(t.form->ObenRechts);
         EXPECT_EQ(t.form->pos(), t.Rechtsoben());
       }},
  };
  // Each case starts afresh and rewrites the file, since the start writes keys of its own;
  // afterwards Netzversion and Ablaufmodus are restored for the next case.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Starten(ini);
    qubtest::writeFile(Ini(), ini);
    CompilerVorhanden = true;
    f.vorher(*this);
    Oeffnen([&] { f.tun(*this); }, f.ok);
    f.pruefen(*this);
    Netzversion = false;
    Ablaufmodus = 255;
  }
}

TEST_F(QUBRAEinstellungenForm, OkSchreibtQubraIniByteFuerByte) {
  struct Fall {
    const char* name;
    std::string ini;
    std::function<void(QUBRAEinstellungenForm&)> gezeigt;  // checks of the filled dialog
    std::function<void(QUBRAEinstellungenForm&)> tun;
    std::string danach;
  };
  // Colours are written in Windows COLORREF order, red in the low byte: red becomes 255 and blue
  // 16711680; the existing key is rewritten in place, new keys are appended.
  const Fall faelle[] = {
      {"alle fuenf geaendert, die anderen Zeilen bleiben",
       "[QUBRA]\r\nA=1\r\nElementnamen_farbe=65280\r\nB=2\r\n",
       [](QUBRAEinstellungenForm& t) {
         EXPECT_TRUE(t.d->r16bit->isChecked());
         EXPECT_FALSE(t.d->cautofarbtiefe->isChecked());
       },
       [](QUBRAEinstellungenForm& t) {
         t.GitterKlick(kRot);
         t.d->bmarken->click();
         t.GitterKlick(kBlau);
         t.d->rStetsRechtsOben->click();
         t.d->cautofarbtiefe->click();
         t.d->r8bit->click();
       },
       "[QUBRA]\r\nA=1\r\nElementnamen_farbe=255\r\nB=2\r\nPosition_Oben_Rechts=1\r\n"
       "Marken_farbe=16711680\r\nAutomatischer_Farbtiefenwechsel=1\r\nFarbtiefe=8\r\n"},
      {"seltsame Schluessel: 16 Bit, die Farben wie gelesen, gueltige Werte",
       "[QUBRA]\r\nFarbtiefe=32\r\nElementnamen_farbe=-1\r\nMarken_farbe=99999999999\r\n"
       "Automatischer_Farbtiefenwechsel=abc\r\nPosition_Oben_Rechts=ja\r\n",
       [](QUBRAEinstellungenForm& t) {
         EXPECT_TRUE(t.d->r16bit->isChecked());
         EXPECT_FALSE(t.d->cautofarbtiefe->isChecked());
         EXPECT_TRUE(t.d->rFreiPositionierbar->isChecked());
         EXPECT_EQ(Glyphfarbe(t.d->belementnamen), kLime);
         EXPECT_EQ(Glyphfarbe(t.d->bmarken), FarbeSchwarz);
         EXPECT_EQ(t.d->cgfarbe->selectedIndex(), ColorGrid::indexOf(kLime));
       },
       [](QUBRAEinstellungenForm&) {},
       "[QUBRA]\r\nFarbtiefe=16\r\nElementnamen_farbe=65280\r\nMarken_farbe=0\r\n"
       "Automatischer_Farbtiefenwechsel=0\r\nPosition_Oben_Rechts=0\r\n"},
      {"Farbtiefe als Text, 24 Bit und Hex-Farbe",
       "[QUBRA]\r\nFarbtiefe=abc\r\nMarken_farbe=$FF\r\n",
       [](QUBRAEinstellungenForm& t) {
         EXPECT_TRUE(t.d->r16bit->isChecked());
         EXPECT_EQ(Glyphfarbe(t.d->bmarken), kRot);
       },
       [](QUBRAEinstellungenForm& t) {
         t.d->cautofarbtiefe->click();
         t.d->r24bit->click();
       },
       "[QUBRA]\r\nFarbtiefe=24\r\nMarken_farbe=255\r\nPosition_Oben_Rechts=0\r\n"
       "Elementnamen_farbe=65280\r\nAutomatischer_Farbtiefenwechsel=1\r\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Starten(f.ini);
    // The start writes keys of its own; the dialog meets the fixture.
    qubtest::writeFile(Ini(), f.ini);
    Oeffnen(
        [&] {
          f.gezeigt(*this);
          f.tun(*this);
        },
        true);
    // Compared byte for byte, CR LF line ends and key order included.
    EXPECT_EQ(qubtest::lesen(Ini()), f.danach);
  }
}

TEST_F(QUBRAEinstellungenForm, NichtErsetzbareQubraIniMeldetJedesOk) {
  // A folder in the file's place cannot be replaced, not even by root.
  std::filesystem::create_directory(Ini());
  Starten();
  for (int i = 0; i < 2; ++i) {
    ui::Script::clear();
    Oeffnen([&] { GitterKlick(i == 0 ? kRot : kBlau); }, true);
    // Each OK shows exactly one error box naming the file's path.
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    const ui::BoxRecord& b = ui::Script::boxes()[0];
    EXPECT_EQ(b.icon, ui::Icon::Error);
    EXPECT_TRUE(b.text.contains(QString::fromStdString(Ini()))) << b.text.toStdString();
    // The colour stays in effect for this run.
    EXPECT_EQ(form->Elementnamenfarbe, i == 0 ? kRot : kBlau);
  }
  // The folder is left as it was.
  EXPECT_TRUE(std::filesystem::is_directory(Ini()));
}

TEST_F(QUBRAEinstellungenForm, GitterfarbeZeichnetJedesAusgabefensterNeu) {
  Starten("[QUBRA]\r\n");
  // Two windows, each showing its element's name in the default lime.
  Tgedit* fenster[] = {FensterMitElement(), FensterMitElement()};
  for (Tgedit* f : fenster) {
    ASSERT_GT(Pixel(f, kLime), 0);
    ASSERT_EQ(Pixel(f, kRot), 0);
  }
  Oeffnen(
      [&] {
        GitterKlick(kRot);
        EXPECT_EQ(form->Elementnamenfarbe, kRot);
        EXPECT_EQ(Glyphfarbe(d->belementnamen), kRot);
        for (Tgedit* f : fenster) {
          EXPECT_GT(Pixel(f, kRot), 0);
          EXPECT_EQ(Pixel(f, kLime), 0);
        }
        // The marks' button moves the selection quietly: no colour changes, no window repaints
        // (a pixel set in each window stays).
        constexpr TFarbe kMarke = RGBFarbe(1, 2, 3);
        for (Tgedit* f : fenster) f->image().setPixel(0, 0, gdi::toQRgb(kMarke));
        d->bmarken->click();
        for (Tgedit* f : fenster) EXPECT_EQ(Pixel(f, kMarke), 1);
        EXPECT_EQ(d->xfarbe->title(), QStringLiteral(" Marken "));
        EXPECT_EQ(d->cgfarbe->selectedIndex(), ColorGrid::indexOf(kAqua));
        EXPECT_EQ(form->Elementnamenfarbe, kRot);
        EXPECT_EQ(form->Markenfarbe, kAqua);
        // The label presses its button too.
        QTest::mouseClick(d->lelementnamen, Qt::LeftButton);
        EXPECT_TRUE(d->belementnamen->isChecked());
        EXPECT_EQ(d->xfarbe->title(), QStringLiteral(" Elementnamen "));
        EXPECT_EQ(d->cgfarbe->selectedIndex(), ColorGrid::indexOf(kRot));
      },
      false);
  // Abbruch restores lime and repaints both windows without red.
  EXPECT_EQ(form->Elementnamenfarbe, kLime);
  for (Tgedit* f : fenster) {
    EXPECT_GT(Pixel(f, kLime), 0);
    EXPECT_EQ(Pixel(f, kRot), 0);
  }
}

TEST_F(QUBRAEinstellungenForm, FarbtiefeMeldetNeustartUndFuelltDenNaechstenStart) {
  struct Fall {
    const char* name;
    std::function<void(QUBRAEinstellungenForm&)> tun;
    int meldungen;
    bool automatisch;
    int farbtiefe;  // as the next start reads it
  };
  // The box appears once per OK whenever the automatic box was clicked, even back to off; a click
  // on a disabled radio changes nothing.
  const Fall faelle[] = {
      {"unberuehrt", [](QUBRAEinstellungenForm&) {}, 0, false, 16},
      {"Kasten an", [](QUBRAEinstellungenForm& t) { t.d->cautofarbtiefe->click(); }, 1, true, 16},
      {"Kasten zweimal",
       [](QUBRAEinstellungenForm& t) {
         t.d->cautofarbtiefe->click();
         t.d->cautofarbtiefe->click();
       },
       1, false, 16},
      {"Kasten an, 24 Bit",
       [](QUBRAEinstellungenForm& t) {
         t.d->cautofarbtiefe->click();
         t.d->r24bit->click();
       },
       1, true, 24},
      {"Knopf bei abgeschaltetem Kasten", [](QUBRAEinstellungenForm& t) { t.d->r8bit->click(); }, 0,
       false, 16},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Starten("[QUBRA]\r\n");
    Oeffnen(
        [&] {
          // With no depth keys in the file the automatic box is off, so the three radios start
          // disabled.
          for (QRadioButton* r : {d->r8bit, d->r16bit, d->r24bit}) EXPECT_FALSE(r->isEnabled());
          f.tun(*this);
          for (QRadioButton* r : {d->r8bit, d->r16bit, d->r24bit})
            EXPECT_EQ(r->isEnabled(), d->cautofarbtiefe->isChecked());
        },
        true);
    EXPECT_EQ(Boxen(kNeustart), f.meldungen);
    // The globals stay as the start read them.
    EXPECT_FALSE(FarbtiefeAutomatisch);
    EXPECT_EQ(Farbtiefe, 16);

    // A new start fills the dialog from the keys written; opened and closed untouched, it says
    // nothing.
    Starten();
    EXPECT_EQ(FarbtiefeAutomatisch, f.automatisch);
    EXPECT_EQ(Farbtiefe, f.farbtiefe);
    Oeffnen(
        [&] {
          EXPECT_EQ(d->cautofarbtiefe->isChecked(), f.automatisch);
          EXPECT_TRUE((f.farbtiefe == 24 ? d->r24bit : d->r16bit)->isChecked());
          for (QRadioButton* r : {d->r8bit, d->r16bit, d->r24bit})
            EXPECT_EQ(r->isEnabled(), f.automatisch);
        },
        true, "mQUBRAEinstellungen_runtime");
    EXPECT_EQ(Boxen(kNeustart), 0);
  }
}

TEST_F(QUBRAEinstellungenForm, OhneCompilerIstDieFehlerbehandlungGesperrt) {
  Starten("[QUBRA]\r\n");
  for (const bool vorhanden : {false, true}) {
    CompilerVorhanden = vorhanden;
    // The exception group is enabled only while a compiler is present.
    Oeffnen([&] { EXPECT_EQ(d->xfehlerbehandlung->isEnabled(), vorhanden); }, false);
  }
}

TEST_F(QUBRAEinstellungenForm, NaechsterStartUebersetztImGewaehltenModus) {
  if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
  qubtest::laufumgebungEinrichten();
  werte = std::make_unique<TAusgabeWerte>(true);
  Ausgabewerte = werte.get();
  Starten();
  int enden = 0;
  // Each end of a run calls this hook, so the counter marks finished runs.
  form->Ablaufdienste.BereichsgrenzenAutoskalieren = [&] { ++enden; };
  const coreprogram::Zeilen programm = {"x = 1", "Ausgabe(x)"};
  // The program, its .pwk and the two variable files the core program is built from.
  coreprogram::zeilenSchreiben(PfadTempPkp, programm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
  coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"x"}));
  coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"x"}));
  const std::string kern = Tempverzeichnis + "/kern.pas";
  // The program line of the kern.pas the start compiled; empty when it compiled none.
  auto starten = [&]() -> std::string {
    std::filesystem::remove(kern);
    const int vorher = enden;
    form->mstart_modellClick();
    EXPECT_TRUE(qubtest::waitFor(
        [&] { return enden > vorher && !form->KernLaeuft && !form->KernProzess; }, 60000))
        << qubtest::lesen(PfadTErr);
    for (const std::string& z : coreprogram::zeilenLesen(kern).value_or(coreprogram::Zeilen{}))
      if (z.ends_with("program Kernprogramm;")) return z;
    return {};
  };

  struct Schritt {
    const char* name;
    std::function<void(QUBRAEinstellungenForm&)> tun;
    bool ok;
    int ablaufmodus;            // after the dialog
    std::string programmzeile;  // of the next start
  };
  // The steps build on each other: the mode chosen with OK shows in the next start's program line,
  // with "{$n+}" when imprecise; after precise and Abbruch the start compiles nothing.
  const Schritt schritte[] = {
      {"ungenau und Abbruch vor dem ersten Start",
       [](QUBRAEinstellungenForm& t) { t.d->rUngenaueExceptions->click(); }, false, 255,
       "program Kernprogramm;"},
      {"ungenau und OK", [](QUBRAEinstellungenForm& t) { t.d->rUngenaueExceptions->click(); }, true,
       255, "{$n+}program Kernprogramm;"},
      {"genau und Abbruch: der Start uebersetzt nicht",
       [](QUBRAEinstellungenForm& t) { t.d->rGenaueExceptions->click(); }, false, 1, ""},
      {"genau und OK", [](QUBRAEinstellungenForm& t) { t.d->rGenaueExceptions->click(); }, true,
       255, "program Kernprogramm;"},
  };
  for (const Schritt& s : schritte) {
    SCOPED_TRACE(s.name);
    Oeffnen([&] { s.tun(*this); }, s.ok);
    EXPECT_EQ(Ablaufmodus, s.ablaufmodus);
    EXPECT_EQ(starten(), s.programmzeile);
    // Every start leaves Ablaufmodus at 1, which is why the cancelled step reads 1 after its
    // dialog.
    EXPECT_EQ(Ablaufmodus, 1);
  }
}

}  // namespace
}  // namespace qubra
