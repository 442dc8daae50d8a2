// The output window on a real main window, offscreen: painting in both modes, the run start,
// the animation step with stamping, and the window's life from creation to closing.
#include "qubra/output/gedit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages/qtpump.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/files/lzrw1.h"
#include "qubra/main/qubrain.h"
#include "tests/platform/picture/scheibenbilder.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/output/geditfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;
using platform::Real48;

constexpr gdi::ColorRef kWeiss = gdi::color::white;

std::string Lesen(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class Gedit : public qubtest::Geditfixture {
 protected:
  // Four scalar output variables x, y, u, v in a value table the elements bind to.
  void Werttabelle() {
    qubtest::writeFile(PfadKernarryInc,
                       "  ausgabe1: array[1..1     ] of real;\r\n"
                       "  ausgabe2: array[1..1     ] of real;\r\n"
                       "  ausgabe3: array[1..1     ] of real;\r\n"
                       "  ausgabe4: array[1..1     ] of real;\r\n");
    qubtest::writeFile(PfadKernvarsInc, "{PV001}var x: real; y: real; u: real; v: real;\r\n");
    qubtest::writeFile(PfadTempDwk, "Standard\r\nx\r\ny\r\nu\r\nv\r\n");
    tabelle = std::make_unique<TAusgabeWerte>(true);
    Ausgabewerte = tabelle.get();
  }
  void Werte(double x, double y, double u, double v) {
    std::string block(static_cast<std::size_t>(tabelle->Groesse), '\0');
    const double w[] = {x, y, u, v};
    for (int i = 1; i <= 4; ++i)
      Real48::fromDouble(w[i - 1]).write(reinterpret_cast<std::uint8_t*>(block.data()) +
                                         tabelle->Werte[i]);
    tabelle->WerteUebernehmen(block);
  }
  static void Binden(TPunktverbindung& v, const char* x, const char* y) {
    v.Art = vaAbsolut;
    v.XVariable = x;
    v.YVariable = y;
  }

  // A static rectangle, a bound circle, a line following the circle and a stamping triangle.
  struct Szene {
    TRechteckelement* rechteck;
    TKreis* kreis;
    TLinie* linie;
    TDreieck* dreieck;
  };
  Szene SzeneAufbauen(Tgedit& f) {
    Szene s{};
    auto& l = f.Elemente();
    s.rechteck = new TRechteckelement({450, 20}, {490, 50}, FarbeSchwarz, FarbeBlau, false, &f);
    s.kreis = new TKreis({20, 100}, {30, 100}, FarbeRot, FarbeWeiss, false, &f);
    s.linie = new TLinie({30, 100}, {50, 100}, FarbeSchwarz, FarbeWeiss, false, &f);
    s.dreieck = new TDreieck({20, 170}, {40, 190}, FarbeSchwarz, FarbeRot, false, &f);
    for (TAnimationselement* e :
         {static_cast<TAnimationselement*>(s.rechteck), static_cast<TAnimationselement*>(s.kreis),
          static_cast<TAnimationselement*>(s.linie), static_cast<TAnimationselement*>(s.dreieck)})
      l.Hinzufuegen(e);
    Binden(*s.kreis->VerbindungP1, "x", "y");
    s.kreis->VerbindungP2->Art = vaKonstForm;
    s.linie->VerbindungP1->Art = vaNachlaeufer;
    s.linie->VerbindungP1->BezugIndex = 1;
    s.linie->VerbindungP1->BezugPunkt = 1;
    s.linie->VerbindungP2->Art = vaKonstForm;
    Binden(*s.dreieck->VerbindungP1, "u", "v");
    s.dreieck->VerbindungP2->Art = vaKonstForm;
    s.dreieck->Stempel = 1;
    // The properties dialog clears it for points with a connection.
    s.kreis->ImBildhintergrund = s.linie->ImBildhintergrund = s.dreieck->ImBildhintergrund = 0;
    return s;
  }
  void Vorbereiten(Tgedit& f) {
    Editiermodus = true;
    f.FuerAblaufVorbereiten();
    Editiermodus = false;
  }

  std::unique_ptr<TAusgabeWerte> tabelle;
};

// Six data rows over the scene: the window's surface after every step, and the positions.
struct Lauf {
  std::vector<QImage> bilder;
  QImage hintergrund;
};

TEST_F(Gedit, SzeneGepuffertUndDirektGleich) {
  for (int schritt : {1, 3}) {
    SCOPED_TRACE(schritt);
    Lauf laeufe[2];
    for (bool gepuffert : {true, false}) {
      form->Bildzwischenspeicher = gepuffert;
      Tgedit* f = Fenster();
      Werttabelle();
      const Szene s = SzeneAufbauen(*f);
      f->Ablauf().Stempeln = 1;
      f->Ablauf().Stempelschritt = schritt;
      f->Ablauf().NeuZeichnen();
      Vorbereiten(*f);
      EXPECT_EQ(f->Ablauf().Stempelzaehler, gepuffert ? 0 : -1);
      for (int k = 1; k <= 6; ++k) {
        Werte(60 + 50 * k, -100, 20 + 40 * k, -170);
        f->Animationsschritt();
        EXPECT_EQ(s.kreis->P1, (TPunkt{60 + 50 * k, 100}));
        EXPECT_EQ(s.linie->P1, (TPunkt{70 + 50 * k, 100}));
        EXPECT_EQ(s.dreieck->P1, (TPunkt{20 + 40 * k, 170}));
        EXPECT_EQ(s.rechteck->P1, (TPunkt{450, 20}));
        laeufe[gepuffert ? 0 : 1].bilder.push_back(f->image().copy());
        // The circle's left edge is drawn at its new place, its old place is clear.
        EXPECT_NE(f->pixel(50 + 50 * k, 100), kWeiss);
        EXPECT_EQ(f->pixel(50 * k, 100), kWeiss);
      }
      if (gepuffert) {
        const QImage& h = f->Ablauf().Hintergrundbitmap;
        // The static rectangle and the stamps, never the moving circle or line.
        EXPECT_NE(h.pixel(470, 35) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(h.pixel(60 + 50 * 6 - 10, 100) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(h.pixel(90 + 50 * 6, 100) & 0xFFFFFF, 0xFFFFFFu);
        // Stamps at steps 1 and 4 (every step when the step is 1); the triangle's right angle
        // sits at its lower left corner.
        for (int k = 1; k <= 6; ++k) {
          const bool stempel = schritt == 1 || k == 1 || k == 4;
          const QRgb p = h.pixel(20 + 40 * k + 2, 188);
          EXPECT_EQ((p & 0xFFFFFF) != 0xFFFFFFu, stempel) << "Schritt " << k;
        }
      }
      f->Ablauf().Laeuft = 0;
      form->AusgabefensterListe.AlleEntfernen();
      delete f->parentWidget();
    }
    for (int k = 0; k < 6; ++k) EXPECT_EQ(laeufe[0].bilder[k], laeufe[1].bilder[k]) << k;
  }
}

TEST_F(Gedit, LeeresFensterLoeschtUndKopiertJedenSchritt) {
  Tgedit* f = Fenster();
  Vorbereiten(*f);
  {
    auto dc = f->Leinwand();
    dc->fillRect({0, 0, 50, 50}, gdi::Brush(gdi::color::black));
  }
  f->Animationsschritt();
  EXPECT_EQ(f->pixel(10, 10), kWeiss);
  EXPECT_EQ(f->Ablauf().Laeuft, 1);
}

TEST_F(Gedit, MinimiertUebersprungen) {
  Tgedit* f = Fenster();
  Werttabelle();
  const Szene s = SzeneAufbauen(*f);
  Vorbereiten(*f);
  const TPunkt alt = s.kreis->P1Alt;
  f->parentWidget()->showMinimized();
  QApplication::processEvents();
  Werte(300, -100, 100, -170);
  f->Animationsschritt();
  EXPECT_EQ(s.kreis->P1, (TPunkt{20, 100}));
  EXPECT_EQ(s.kreis->P1Alt, alt);
  EXPECT_EQ(f->Ablauf().Laeuft, 1);
}

// The zero-point mark the user places shows in both painting modes, its point at the mark's
// position: the x axis runs right of it, the y axis down, a square around it.
TEST_F(Gedit, NullpunktmarkeInBeidenMalarten) {
  for (bool gepuffert : {true, false}) {
    SCOPED_TRACE(gepuffert);
    form->Bildzwischenspeicher = gepuffert;
    Tgedit* f = Fenster();
    TGeditAblauf& a = f->Ablauf();
    a.NullpunktmarkeX = 100;
    a.NullpunktmarkeY = 80;
    const TPunkt marke[] = {{112, 80}, {100, 92}, {97, 77}, {103, 83}};
    a.NeuZeichnen();
    for (const TPunkt& p : marke) EXPECT_EQ(f->pixel(p.x, p.y), kWeiss);
    a.NullpunktmarkeZeigen = 1;
    a.NeuZeichnen();
    for (const TPunkt& p : marke) EXPECT_EQ(f->pixel(p.x, p.y), FarbeRot) << p.x << "," << p.y;
    EXPECT_EQ(f->pixel(110, 90), kWeiss);
    form->AusgabefensterListe.AlleEntfernen();
    delete f->parentWidget();
  }
}

TEST_F(Gedit, ZeichnenGesperrtMaltNichts) {
  Tgedit* f = Fenster();
  f->Elemente().Hinzufuegen(
      new TRechteckelement({10, 10}, {40, 40}, FarbeSchwarz, FarbeSchwarz, false, f));
  f->image().fill(Qt::white);
  ZeichnenGesperrt = true;
  f->Ablauf().NeuZeichnen();
  EXPECT_EQ(f->pixel(20, 20), kWeiss);
  ZeichnenGesperrt = false;
  f->Ablauf().NeuZeichnen();
  EXPECT_EQ(f->pixel(20, 20), gdi::color::black);
}

TEST_F(Gedit, GroesseAendernBautNurArbeitsbitmapNeu) {
  Tgedit* f = Fenster();
  const uchar* hintergrund = f->Ablauf().Hintergrundbitmap.constBits();
  ASSERT_NE(hintergrund, nullptr);
  f->parentWidget()->resize(400, 250);
  QApplication::processEvents();
  EXPECT_EQ(f->Ablauf().Arbeitsbitmap.size(), f->size());
  EXPECT_EQ(f->Ablauf().Hintergrundbitmap.constBits(), hintergrund);
  EXPECT_EQ(f->Ablauf().LetzteClientbreite, f->width());
}

// A window painted directly draws on the window alone: it is shown, edited and run without a
// background bitmap, whose screen size would cost every such window.
TEST_F(Gedit, DirektGemaltesFensterHatKeinenHintergrund) {
  form->Bildzwischenspeicher = false;
  Tgedit* f = Fenster();
  auto* e = new TRechteckelement({10, 10}, {40, 40}, FarbeSchwarz, FarbeSchwarz, false, f);
  e->ImBildhintergrund = 0;
  f->Elemente().Hinzufuegen(e);
  f->Ablauf().NeuZeichnen();
  QApplication::processEvents();
  Vorbereiten(*f);
  f->Animationsschritt();
  EXPECT_EQ(f->pixel(20, 20), gdi::color::black);
  EXPECT_TRUE(f->Ablauf().Hintergrundbitmap.isNull());
  f->Ablauf().Laeuft = 0;
}

TEST_F(Gedit, FensterGroesserAlsBildschirmHinterlaesstKeineSpuren) {
  Tgedit* f = Fenster();
  const QSize schirm = f->Ablauf().Hintergrundbitmap.size();
  f->parentWidget()->resize(schirm.width() + 200, 300);
  QApplication::processEvents();
  ASSERT_GT(f->width(), schirm.width());
  auto* e = new TRechteckelement({schirm.width() + 20, 10}, {schirm.width() + 40, 30}, FarbeSchwarz,
                                 FarbeSchwarz, false, f);
  e->ImBildhintergrund = 0;
  f->Elemente().Hinzufuegen(e);
  Vorbereiten(*f);
  f->Animationsschritt();
  e->P1 = e->P1Start = {schirm.width() + 100, 10};
  e->P2 = e->P2Start = {schirm.width() + 120, 30};
  f->Animationsschritt();
  EXPECT_EQ(f->pixel(schirm.width() + 30, 20), kWeiss);
  EXPECT_EQ(f->pixel(schirm.width() + 110, 20), gdi::color::black);
}

TEST_F(Gedit, EditierenNachLaufStelltStartzustandHer) {
  Tgedit* f = Fenster();
  Werttabelle();
  const Szene s = SzeneAufbauen(*f);
  Vorbereiten(*f);
  Werte(300, -100, 100, -170);
  f->Animationsschritt();
  ASSERT_EQ(s.kreis->P1, (TPunkt{300, 100}));
  f->EditiermodusVerlassen();
  Editiermodus = true;
  f->Ablauf().EditierenEinschalten(false);
  EXPECT_EQ(s.kreis->P1, (TPunkt{20, 100}));
  EXPECT_EQ(s.linie->P1, (TPunkt{30, 100}));
  EXPECT_EQ(s.dreieck->P1, (TPunkt{20, 170}));
  EXPECT_EQ(f->Ablauf().Laeuft, 0);
  EXPECT_EQ(f->Ablauf().Editiermodus, 1);
}

TEST_F(Gedit, SchliessenNummeriertUmUndBilddateienFolgen) {
  Tgedit* a = Fenster();
  Tgedit* b = Fenster();
  Tgedit* c = Fenster();
  EXPECT_EQ(c->Titel(), "Ausgaben 3");
  b->Speicherreihenfolge = 2;
  c->Speicherreihenfolge = 1;
  qubtest::writeFile(Bilddateiname(1, ".tmp"), "B");
  qubtest::writeFile(Bilddateiname(2, ".tmp"), "C");
  qubtest::writeFile(Bilddateiname(2, ".bmp"), "Cb");
  QPointer<QWidget> weg(a);
  a->parentWidget()->close();
  QApplication::processEvents();
  EXPECT_TRUE(weg.isNull());
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 2);
  EXPECT_EQ(form->AusgabefensterListe.Element(0), static_cast<TListenobjekt*>(b));
  EXPECT_EQ(b->Fensternummer, 0);
  EXPECT_EQ(c->Fensternummer, 1);
  EXPECT_EQ(b->Speicherreihenfolge, 1);
  EXPECT_EQ(c->Speicherreihenfolge, 0);
  EXPECT_EQ(Lesen(Bilddateiname(0, ".tmp")), "B");
  EXPECT_EQ(Lesen(Bilddateiname(1, ".tmp")), "C");
  EXPECT_EQ(Lesen(Bilddateiname(1, ".bmp")), "Cb");
  EXPECT_FALSE(std::filesystem::exists(Bilddateiname(2, ".tmp")));
}

TEST_F(Gedit, SchliessenVerweigert) {
  Tgedit* f = Fenster();
  f->Ablauf().Laeuft = 1;
  EXPECT_FALSE(f->FormClose());
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith("Ausgabefenster dürfen nur"));
  f->Ablauf().Laeuft = 0;
  form->Auswahlmodus = amAbsoluterNullpunkt;
  EXPECT_FALSE(f->FormClose());
  form->Auswahlmodus = amKeiner;
  // With elements the user is asked; Yes and Cancel keep the window.
  f->Elemente().Hinzufuegen(
      new TRechteckelement({10, 10}, {40, 40}, FarbeSchwarz, FarbeSchwarz, false, f));
  ui::Script::queueAnswer(ui::IDCANCEL);
  EXPECT_FALSE(f->FormClose());
  ui::Script::queueAnswer(ui::IDNO);
  EXPECT_TRUE(f->FormClose());
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 0);
}

// Rebuilding a rectangle of the background leaves out the selected element being dragged.
TEST_F(Gedit, RechteckNeuZeichnen) {
  Tgedit* f = Fenster();
  auto* ruhend = new TRechteckelement({10, 10}, {30, 30}, FarbeSchwarz, FarbeSchwarz, false, f);
  auto* gezogen = new TRechteckelement({40, 10}, {60, 30}, FarbeSchwarz, FarbeSchwarz, true, f);
  f->Elemente().Hinzufuegen(ruhend);
  f->Elemente().Hinzufuegen(gezogen);
  f->Ablauf().RechteckNeuZeichnen(TRechteck{0, 0, 100, 50});
  const QImage& h = f->Ablauf().Hintergrundbitmap;
  EXPECT_EQ(h.pixel(20, 20) & 0xFFFFFF, 0u);
  EXPECT_EQ(h.pixel(50, 20) & 0xFFFFFF, 0xFFFFFFu);
}

// A value outside an element's range ends that window's step, not the run or the other windows.
TEST_F(Gedit, BereichsfehlerImSchrittBleibtImFenster) {
  class Kaputt : public TAnimationselement {
   public:
    using TAnimationselement::TAnimationselement;
    void AbsolutRelativBerechnen() override { throw ERangeError("Bereichsfehler"); }
  };
  Tgedit* a = Fenster();
  Tgedit* b = Fenster();
  a->Elemente().Hinzufuegen(new Kaputt({0, 0}, {5, 5}, FarbeSchwarz, FarbeSchwarz, false, a));
  Vorbereiten(*a);
  Vorbereiten(*b);
  b->Ablauf().Laeuft = 0;
  EXPECT_NO_THROW(form->Animationsschritte());
  EXPECT_EQ(b->Ablauf().Laeuft, 1);
}

TEST_F(Gedit, Beschriftung) {
  Tgedit* f = Fenster();
  auto& a = f->Ablauf();
  EXPECT_EQ(a.Beschriftung(), "Ausgaben 1: Ebene 1: Standardebene");
  a.Titel = "   ";
  a.Ebenen.Hinzufuegen(new TEbene("Zwei"));
  a.Ebenen.Hinzufuegen(new TEbene("Drei"));
  a.AktuelleEbene = 0;
  EXPECT_EQ(a.Beschriftung(), "Ebene 3: Standardebene");
}

TEST_F(Gedit, BereichstabelleLaden) {
  Tgedit* f = Fenster();
  auto& a = f->Ablauf();
  Bereichstabelle.Name[1] = "alt";
  a.Variablenanzahl = 7;
  a.BereichstabelleLaden();  // no temp.dwk: nothing changes
  EXPECT_EQ(a.Variablenanzahl, 7);
  EXPECT_EQ(Bereichstabelle.Name[1], "alt");
  std::string dwk = "Satz\r\n";
  dwk += std::string("kurz\r\n");
  dwk += std::string("zahl") + std::string(36, ' ') + "abc" + std::string(17, ' ') + "2.5\r\n";
  for (int i = 0; i < 300; ++i) dwk += "v" + std::to_string(i) + "\r\n";
  qubtest::writeFile(PfadTempDwk, dwk);
  a.BereichstabelleLaden();
  EXPECT_EQ(a.Variablenanzahl, 255);
  EXPECT_EQ(Bereichstabelle.Name[1], "kurz");
  EXPECT_EQ(Bereichstabelle.Minimum[2].toDouble(), 0.0);
  EXPECT_EQ(Bereichstabelle.Maximum[2].toDouble(), 2.5);
  EXPECT_EQ(Bereichstabelle.Name[255], "v252");
}

TEST_F(Gedit, GitterMitKaputterWeiteEndet) {
  Tgedit* f = Fenster();
  Gitter = TGitter{};
  Gitter.Anzeigen = true;
  Gitter.Weite = 0;
  Gitter.UrsprungX = -1000001;
  Gitter.UrsprungY = 5;
  f->Ablauf().NeuZeichnen();
  // Lines every 2 pixels from x = 1 (inside the window) and from y = 5.
  EXPECT_EQ(f->pixel(1, 7), Gitter.Farbe);
  EXPECT_EQ(f->pixel(2, 5), Gitter.Farbe);
  EXPECT_EQ(f->pixel(2, 8), kWeiss);
  Gitter = TGitter{};
}

// A picture with a transparent ground of every kind, as an element's picture and as a row
// vector's tip pictures, shows over a filled element that element's colour where it is
// transparent, and its pixels as Qt shows them drawn on white where it is not or partly so (the
// ground showed as the black the files store beneath it); a picture without transparency shows
// its own pixels. In both painting modes.
TEST_F(Gedit, EinDurchsichtigerGrundZeigtWasDahinterLiegt) {
  using namespace scheibenbilder;
  for (const Art& art : Arten())
    for (const bool gepuffert : {true, false}) {
      SCOPED_TRACE(std::string(art.was) + (gepuffert ? ", buffered" : ", direct"));
      const QImage aufWeiss = AufWeiss(art.bytes);
      ASSERT_EQ(aufWeiss.size(), QSize(kSeite, kSeite));
      if (!art.durchsichtig) {
        ASSERT_EQ(aufWeiss, QImage::fromData(QByteArray::fromStdString(art.bytes))
                                .convertToFormat(QImage::Format_RGB32));
      }
      const std::string roh = qubtest::scratchDir() + "/scheibe" + art.endung;
      qubtest::writeFile(roh, art.bytes);
      form->Bildzwischenspeicher = gepuffert;
      Tgedit* f = Fenster();
      f->Elemente().Hinzufuegen(
          new TRechteckelement({20, 20}, {400, 100}, FarbeBlau, FarbeBlau, false, f));
      auto* b = new TBenutzerBitmap({40, 40}, {41, 41}, FarbeSchwarz, FarbeWeiss, false, f);
      DateiPacken(roh, b->Bilddatei());
      b->BildLaden();
      f->Elemente().Hinzufuegen(b);
      // Tips at x = 150, 210, 270 and 330, y = 40; no lines of their own.
      auto* r = new TReihenvektor({150, 90}, {150, 40}, PalettenFarbe(1), FarbeWeiss, false, f);
      r->P3 = {330, 90};
      r->EndpunkteUebertragen();
      r->Spitzenbilddatei = roh;
      DateiPacken(roh, r->Spitzenbilddateiname());
      r->SpitzenbildLaden();
      f->Elemente().Hinzufuegen(r);
      f->Ablauf().NeuZeichnen();
      EXPECT_EQ(Abweichungen(f->image(), {40, 40}, aufWeiss, qRgb(0, 0, 255)), 0);
      ASSERT_EQ(r->Anzahl, 4);
      for (const TElt_Item& item : r->Items) {
        const TPunkt s = item.Spitze.Position;
        EXPECT_EQ(Abweichungen(f->image(), {s.x, s.y}, aufWeiss, qRgb(0, 0, 255)), 0)
            << s.x << "," << s.y;
      }
      form->AusgabefensterListe.AlleEntfernen();
      delete f->parentWidget();
    }
}

}  // namespace
}  // namespace qubra
