// An output window of the main window written into a container and read back as a new window:
// head fields, layers, groups and elements; the background state of a missing picture file;
// damaged records create no window. Then the output-window file: the items after the record,
// the background picture, the graph data with its append question, a damaged file, and the
// absolute bindings the properties dialog sets.
#include "qubra/project/fensterdatei.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/grundformen.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/output/ebenenform.h"
#include "qubra/output/gedit.h"
#include "qubra/project/elementsaetze.h"
#include "qubra/project/moduldateien.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/qubra/files/meldungsprotokoll.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/project/projektfensterattrappe.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
namespace files = platform::files;

std::string Lesen(const std::string& pfad) { return files::readFile(pfad).value_or("<fehlt>"); }

// The fields of a binding that the properties dialog writes, factors to six decimals: the file
// keeps a range-scaled x factor as 465/600 of it, which may move its last bit.
std::vector<std::string> Dialogfelder(const TPunktverbindung& v) {
  const auto n = [](int i) { return std::to_string(i); };
  return {n(v.Art),
          n(v.Polar),
          n(v.PolarNullwinkel),
          v.XVariable,
          ZahlAlsText(v.XFaktor.toDouble(), 6),
          v.XSkalierungsvariable,
          n(v.XSkalierung),
          n(v.XFensterIndex),
          v.XGraphX,
          v.XGraphY,
          v.YVariable,
          ZahlAlsText(v.YFaktor.toDouble(), 6),
          v.YSkalierungsvariable,
          n(v.YSkalierung),
          n(v.YFensterIndex),
          v.YGraphX,
          v.YGraphY};
}

class Fensterdatei : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    qubtest::ordnerEinrichten();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::attachToQtEventLoop();
    form = std::make_unique<qubtest::Projektfensterattrappe>();
    form->resize(1000, 800);
    form->show();
    AusgabefensterAnbinden(*form);
    QApplication::processEvents();
  }
  void TearDown() override {
    form->AusgabefensterListe.AlleEntfernen();
    form.reset();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::detachFromQtEventLoop();
    ui::Script::clear();
    ui::Script::deactivate();
  }

  std::string Geschrieben(Tgedit& f) {
    ContainerSchreiber w(typname::Ausgabefenster, 0);
    FensterSchreiben(w, f);
    return w.Inhalt();
  }
  Tgedit* Gelesen(std::string bytes) {
    ContainerLeser r;
    EXPECT_EQ(r.DatenOeffnen(std::move(bytes), typname::Ausgabefenster), 1);
    r.GespeicherteBuildnummerSetzen(1);
    return FensterLesen(r, *form, Tempverzeichnis);
  }

  qubtest::Meldungsprotokoll protokoll;
  std::unique_ptr<qubtest::Projektfensterattrappe> form;
};

TEST_F(Fensterdatei, WindowReadsBackAsANewWindow) {
  auto* f = new Tgedit(*form);
  f->parentWidget()->show();
  TGeditAblauf& a = f->Ablauf();
  a.Titel = "Pendel";
  f->parentWidget()->setGeometry(30, 40, 420, 310);
  f->Ablauf().Linienfarbe = RGBFarbe(1, 2, 3);
  a.Stempeln = 1;
  a.Stempelschritt = 5;
  a.HintergrundbildZustand = 1;  // no picture file: stored and kept as 0
  f->Hintergrundbilddatei = "bild.bmp";
  a.GruppenUndEbenenZuruecksetzen();
  auto* g = new TElementgruppe("Zweite");
  g->Sichtbar = 0;
  a.Gruppen.Hinzufuegen(g);
  a.AktuelleGruppe = 1;
  a.Elemente.Hinzufuegen(new TKreis({10, 10}, {30, 30}, 0, 0, false, f));
  a.Elemente.Hinzufuegen(new TLinie({1, 2}, {3, 4}, 0, 0, false, f));
  f->Ablauf().BezugsGraphX = 1;
  const std::string bytes = Geschrieben(*f);
  EXPECT_EQ(a.HintergrundbildZustand, 0);

  Tgedit* z = Gelesen(bytes);
  ASSERT_TRUE(z);
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 2);
  TGeditAblauf& b = z->Ablauf();
  EXPECT_EQ(b.Titel, "Pendel");
  EXPECT_EQ(z->parentWidget()->geometry(), QRect(30, 40, 420, 310));
  EXPECT_EQ(z->Ablauf().Linienfarbe, RGBFarbe(1, 2, 3));
  EXPECT_EQ(b.Stempeln, 1);
  EXPECT_EQ(b.Stempelschritt, 5);
  EXPECT_EQ(z->Hintergrundbilddatei, "bild.bmp");
  EXPECT_EQ(b.HintergrundbildZustand, 0);
  ASSERT_EQ(b.Gruppen.Anzahl(), 2);
  EXPECT_EQ(b.Gruppen.ElementAls<TElementgruppe>(1)->Name, "Zweite");
  EXPECT_EQ(b.AktuelleGruppe, 0);  // the stored current group was hidden
  ASSERT_EQ(b.Elemente.Anzahl(), 2);
  EXPECT_EQ(b.Elemente.ElementAls<TAnimationselement>(1)->Typ, etLinie);
  EXPECT_EQ(b.Elemente.ElementAls<TAnimationselement>(1)->Fenster, z);
  EXPECT_EQ(z->Ablauf().BezugsGraphX, 1);
  EXPECT_EQ(Geschrieben(*z), bytes);
}

// A stored size far past the desktop would make work bitmaps of gigabytes: the window keeps to
// the limit.
TEST_F(Fensterdatei, WindowLargerThanTheDesktopIsKeptToIt) {
  TFensterdaten d;
  d.Kopf.Titel = "Riesig";
  d.Kopf.Breite = 65535;
  d.Kopf.Hoehe = 65535;
  ContainerSchreiber w(typname::Ausgabefenster, 0);
  FensterdatenSchreiben(w, d);
  Tgedit* z = Gelesen(w.Inhalt());
  ASSERT_TRUE(z);
  const QSize grenze = GroessteFenstergroesse();
  EXPECT_LT(grenze.width(), 10000);
  EXPECT_LE(z->parentWidget()->width(), grenze.width());
  EXPECT_LE(z->parentWidget()->height(), grenze.height());
  EXPECT_LE(z->Ablauf().Arbeitsbitmap.width(), grenze.width());
}

TEST_F(Fensterdatei, DamagedRecordsCreateNoWindow) {
  auto* f = new Tgedit(*form);
  f->Ablauf().Elemente.Hinzufuegen(new TKreis({10, 10}, {30, 30}, 0, 0, false, f));
  std::string bytes = Geschrieben(*f);
  bytes.resize(bytes.size() - 30);
  for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(bytes.size() >> (8 * i));
  EXPECT_EQ(Gelesen(bytes), nullptr);
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  ASSERT_FALSE(protokoll.texte().empty());
  EXPECT_EQ(protokoll.texte().back(), "Datei ist beschädigt");
}

// The output-window file around the records: picture, graph data and the build block.
class Ausgabefensterdatei : public Fensterdatei {
 protected:
  void SetUp() override {
    Fensterdatei::SetUp();
    ziel = qubtest::makeTempDir("module") + "/fenster.out";
  }

  // A window with a graph element; with `bild` a background picture of 20 x 10 pixels.
  Tgedit* Fenster(bool bild) {
    auto* f = new Tgedit(*form);
    f->Ablauf().Titel = "Graph";
    f->Ablauf().Elemente.Hinzufuegen(
        ElementartErzeugen(etGraphenfenster, {10, 10}, {200, 150}, 0, 0, false, f).release());
    if (bild) {
      const std::string bmp = Tempverzeichnis + "/quelle.bmp";
      QImage(20, 10, QImage::Format_RGB32).save(QString::fromStdString(bmp), "BMP");
      DateiPacken(bmp, Bilddateiname(f->Fensternummer, ".tmp"));
      f->Ablauf().HintergrundbildZustand = 1;
    }
    return f;
  }

  std::string ziel;
};

TEST_F(Ausgabefensterdatei, WithoutPictureTheBuildBlockIsSkipped) {
  Tgedit* f = Fenster(false);
  ASSERT_EQ(AusgabefensterdateiSchreiben(*f, ziel, true), 1);
  const std::string bytes = Lesen(ziel);
  EXPECT_EQ(bytes[36], 1);  // Blockanzahl
  // Last item: graf.dat (missing, size 0), then the 2-byte block with the build number.
  EXPECT_EQ(bytes.substr(bytes.size() - 10), std::string("\0\0\0\0\x02\0\0\0\x08\0", 10));
  Tgedit* z = nullptr;
  ASSERT_EQ(AusgabefensterdateiLesen(ziel, *form, z), 1);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->Ablauf().Titel, "Graph");
  EXPECT_EQ(z->Ablauf().Elemente.Anzahl(), 1);
  EXPECT_TRUE(z->Ablauf().Hintergrundbild.isNull());
  EXPECT_TRUE(protokoll.meldungen().empty());  // no graf.dat: no question
}

TEST_F(Ausgabefensterdatei, PictureAndGraphDataAppendedOnYes) {
  Tgedit* f = Fenster(true);
  files::writeFileAtomic(PfadGrafDat, "G1");
  ASSERT_EQ(AusgabefensterdateiSchreiben(*f, ziel, true), 1);
  files::writeFileAtomic(PfadGrafDat, "G0");
  protokoll.antworten(true);
  Tgedit* z = nullptr;
  ASSERT_EQ(AusgabefensterdateiLesen(ziel, *form, z), 1);
  ASSERT_TRUE(z);
  ASSERT_EQ(protokoll.texte().size(), 1u);
  EXPECT_EQ(protokoll.texte()[0], "Wollen Sie die Graphendatei anhängen?");
  EXPECT_EQ(Lesen(PfadGrafDat), "G0G1");
  EXPECT_EQ(z->Ablauf().HintergrundbildZustand, 1);
  EXPECT_EQ(z->Ablauf().Hintergrundbild.size(), QSize(20, 10));
  EXPECT_EQ(Lesen(Bilddateiname(z->Fensternummer, ".tmp")),
            Lesen(Bilddateiname(f->Fensternummer, ".tmp")));
  EXPECT_FALSE(std::filesystem::exists(Bilddateiname(z->Fensternummer, ".bmp")));
}

// A window file whose picture is over the picture limit is no damaged file: the window opens
// without it, one message names it, and the picture file keeps its bytes for the next save.
TEST_F(Ausgabefensterdatei, APictureOverTheLimitOpensWithoutItAndIsTold) {
  Tgedit* f = Fenster(true);
  const std::string gepackt =
      StromPacken(qubtest::einBitBitmap(8193, 8192, 0xC80000), TCompressMode::Fast);
  files::writeFileAtomic(Bilddateiname(f->Fensternummer, ".tmp"), gepackt);
  ASSERT_EQ(AusgabefensterdateiSchreiben(*f, ziel, true), 1);
  Tgedit* z = nullptr;
  ASSERT_EQ(AusgabefensterdateiLesen(ziel, *form, z), 1);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->Ablauf().HintergrundbildZustand, 1);
  EXPECT_TRUE(z->Ablauf().Hintergrundbild.isNull());
  EXPECT_EQ(Lesen(Bilddateiname(z->Fensternummer, ".tmp")), gepackt);
  ASSERT_EQ(protokoll.texte().size(), 1u);
  EXPECT_NE(protokoll.texte()[0].find(
                "„Graph“: das Hintergrundbild (größer als 67.108.864 Bildpunkte (8192 × 8192))"),
            std::string::npos)
      << protokoll.texte()[0];
}

TEST_F(Ausgabefensterdatei, AppendAnsweredNoLeavesGraphData) {
  Tgedit* f = Fenster(false);
  files::writeFileAtomic(PfadGrafDat, "G1");
  ASSERT_EQ(AusgabefensterdateiSchreiben(*f, ziel, true), 1);
  files::writeFileAtomic(PfadGrafDat, "G0");
  protokoll.antworten(false);
  Tgedit* z = nullptr;
  ASSERT_EQ(AusgabefensterdateiLesen(ziel, *form, z), 1);
  EXPECT_EQ(Lesen(PfadGrafDat), "G0");
}

// The layer window shows the groups of the window just read.
TEST_F(Ausgabefensterdatei, ReadWindowRefreshesTheLayerWindow) {
  ModuldateienAnbinden();
  Tgedit* f = Fenster(false);
  f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("Zweite"));
  ASSERT_EQ(AusgabefensterdateiSchreiben(*f, ziel, true), 1);
  Tgedit* z = nullptr;
  ASSERT_EQ(AusgabefensterdateiLesen(ziel, *form, z), 1);
  ASSERT_EQ(form->AusgabefensterListe.IndexVon(z), form->AktuellesAusgabefenster);
  const QListWidget* gruppen = Ebenenfenster(*form)->cebenen;
  ASSERT_EQ(gruppen->count(), 2);
  EXPECT_EQ(gruppen->item(1)->text().toStdString(), "Zweite");
}

TEST_F(Ausgabefensterdatei, DamagedFileCreatesNoWindow) {
  Tgedit* f = Fenster(true);
  ASSERT_EQ(AusgabefensterdateiSchreiben(*f, ziel, true), 1);
  std::string bytes = Lesen(ziel);
  bytes.resize(bytes.size() - 12);  // into the picture or graph data
  for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(bytes.size() >> (8 * i));
  files::writeFileAtomic(ziel, bytes);
  Tgedit* z = nullptr;
  EXPECT_EQ(AusgabefensterdateiLesen(ziel, *form, z), 201);
  EXPECT_EQ(z, nullptr);
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  EXPECT_EQ(protokoll.texte().back(), "Datei ist beschädigt");
}

// A binding set in the properties dialog comes back from the file as the dialog left it: the
// graph it is placed in is found again, and the reopened dialog shows it and writes it unchanged.
TEST_F(Ausgabefensterdatei, AbsoluteBindingsFromTheDialogRoundTrip) {
  files::writeFileAtomic(PfadTempDwk,
                         qubtest::crlf({"Standard", qubtest::f20("t"), qubtest::f20("v"),
                                        qubtest::f20("w"), qubtest::f20("x")}));
  files::writeFileAtomic(PfadGrafDat, qubtest::f20("v") + qubtest::f20("t") + "\r\n");
  DialogeAnbinden(*form);
  auto* f = new Tgedit(*form);
  f->parentWidget()->show();
  f->Ablauf().Elemente.Hinzufuegen(
      ElementartErzeugen(etLinie, {40, 40}, {140, 100}, 0, 0, false, f).release());
  f->Ablauf().Elemente.Hinzufuegen(
      ElementartErzeugen(etGraphenfenster, {200, 20}, {400, 180}, 0, 0, false, f).release());
  f->Ablauf().Elemente.Hinzufuegen(
      ElementartErzeugen(etBalken, {200, 200}, {400, 240}, 0, 0, false, f).release());
  const auto an = [](Tgedit& w, int i) {
    return w.Ablauf().Elemente.ElementAls<TAnimationselement>(i);
  };
  an(*f, 0)->Name = "L";
  an(*f, 1)->Name = "G";
  an(*f, 2)->Name = "B";

  // P1 in the graph by t with factor 2.5, y like x; P2 polar, r by x scaled like t, phi by v.
  qubtest::EigenschaftenBedienen(*f, *an(*f, 0), 1, [](Teigenschaftenform& d) {
    TfrPunktverbindung& r1 = *d.frP1;
    r1.babsolut->click();
    qubtest::Waehlen(r1.cAbsolutX, QStringLiteral("t"));
    qubtest::Waehlen(r1.cAbsolutXIn, QStringLiteral("G"));
    r1.eAbsolutFaktorX->setText(QStringLiteral("2.5"));
    qubtest::Waehlen(r1.cAbsolutY, QStringLiteral("w"));
    r1.rAbsolutYWieX->click();
    d.pceigenschaften->setCurrentWidget(d.Seite(sP2));
    TfrPunktverbindung& r2 = *d.frP2;
    r2.babsolut->click();
    r2.rPolar->click();
    qubtest::Waehlen(r2.cAbsolutX, QStringLiteral("x"));
    r2.cAbsolutAlternativeSkalierungX->click();
    qubtest::Waehlen(r2.cAbsolutXWie, QStringLiteral("t"));
    qubtest::Waehlen(r2.cAbsolutY, QStringLiteral("v"));
    r2.eAbsolutPhiNull->setValue(45);
    ASSERT_TRUE(d.bok->isEnabled());
    d.bok->click();
  });
  TAnimationselement* linie = an(*f, 0);
  ASSERT_EQ(linie->VerbindungP1->XSkalierung, saInGraph);
  ASSERT_EQ(linie->VerbindungP2->Polar, 1);
  const auto p1 = Dialogfelder(*linie->VerbindungP1);
  const auto p2 = Dialogfelder(*linie->VerbindungP2);

  ASSERT_EQ(AusgabefensterdateiSchreiben(*f, ziel, true), 1);
  // Closed before it is read again, or its names would make the read ones invalid.
  form->AusgabefensterListe.AlleEntfernen();
  protokoll.antworten(false);  // graf.dat stays as it is
  Tgedit* z = nullptr;
  ASSERT_EQ(AusgabefensterdateiLesen(ziel, *form, z), 1);
  ASSERT_TRUE(z);
  EXPECT_EQ(Dialogfelder(*an(*z, 0)->VerbindungP1), p1);
  EXPECT_EQ(Dialogfelder(*an(*z, 0)->VerbindungP2), p2);

  qubtest::EigenschaftenBedienen(*z, *an(*z, 0), 1, [](Teigenschaftenform& d) {
    const TfrPunktverbindung& r1 = *d.frP1;
    EXPECT_EQ(r1.cAbsolutX->currentText(), QStringLiteral("t"));
    EXPECT_EQ(r1.cAbsolutXIn->currentText(), QStringLiteral("G"));
    EXPECT_EQ(r1.cAbsolutXGraph->currentText(), QStringLiteral("v -> t"));
    EXPECT_EQ(r1.eAbsolutFaktorX->text(), QStringLiteral("2.500"));
    EXPECT_TRUE(r1.rAbsolutYWieX->isChecked());
    const TfrPunktverbindung& r2 = *d.frP2;
    EXPECT_TRUE(r2.rPolar->isChecked());
    EXPECT_EQ(r2.cAbsolutX->currentText(), QStringLiteral("x"));
    EXPECT_TRUE(r2.cAbsolutAlternativeSkalierungX->isChecked());
    EXPECT_EQ(r2.cAbsolutXWie->currentText(), QStringLiteral("t"));
    EXPECT_EQ(r2.cAbsolutY->currentText(), QStringLiteral("v"));
    EXPECT_EQ(r2.eAbsolutPhiNull->value(), 45);
    EXPECT_TRUE(d.bok->isEnabled());
    d.bok->click();
  });
  EXPECT_EQ(Dialogfelder(*an(*z, 0)->VerbindungP1), p1);
  EXPECT_EQ(Dialogfelder(*an(*z, 0)->VerbindungP2), p2);
}

}  // namespace
}  // namespace qubra
