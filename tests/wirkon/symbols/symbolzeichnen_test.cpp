/*
 * Tests how diagram symbols are drawn, labelled and placed. Each fixture test builds a symbol with
 * Neu on a 600×400 image wrapped in a DeviceContext, changes its state, calls Zeichnen, and then
 * checks single pixels or whole images. A table of Probe rows pairs a symbol kind with a setter
 * and a function that picks one pixel, and every row runs at all three size classes. The
 * Symbolgeometrie tests use no image: they check where arrows leave and enter each kind, which
 * part an arrow between a rate, a takeover and a stock attaches to, and grid snapping. Every test
 * calls AllesRegistrieren before its first Neu.
 */
#include "wirkon/symbols/symbolzeichnen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <map>

#include "platform/gdi/devicecontext.h"
#include "tests/wirkon/symbols/testsymbole.h"

using namespace wirkon::symbols;
using namespace wirkon::symbols::test;
namespace gdi = platform::gdi;

namespace {

// The fill colour of the fixture image, so ErsteVonLinks and the scan loops read it as "nothing
// drawn here".
constexpr gdi::ColorRef kWeiss = gdi::color::white;
// Custom colours that Eigene assigns; a probe that finds one of them knows the pixel came from the
// symbol's own-colour setting and not from a colour index.
constexpr gdi::ColorRef kEigenerGrund = gdi::rgb(10, 200, 30);
constexpr gdi::ColorRef kEigenerRahmen = gdi::rgb(200, 10, 150);

// Fixture holding one image and the device context that draws into it; each test draws symbols
// there and reads the pixels back.
class Symbolbild : public ::testing::Test {
 protected:
  // Registration has to happen before Symbol calls Neu. The fill is needed because a QImage
  // created with only a size and format starts with uninitialised pixels.
  void SetUp() override {
    AllesRegistrieren();
    bild.fill(Qt::white);
  }
  // A symbol at (100, 100) on the image, its labels placed beside it.
  std::unique_ptr<TSymbol> Symbol(TObjektart art, TSymbolgroesse g) {
    // Symbol id 1 at (100, 100), which is also the origin every pixel offset below is measured
    // from.
    auto s = Neu(art, 1, g, {100, 100});
    // Without a canvas, Zeichnen would have nothing to paint into; dc routes the drawing into
    // bild.
    s->CanvasSetzen(&dc);
    // Function quantities take the name on the right. SliderNameAboveSitsOverTheMark relies on
    // this when it checks the rectangle top before moving the name.
    s->NamePosition = art == oaFunktionsgroesse ? boRechts : boOben;
    s->AbgeleiteterNamePosition = art == oaSammelgroesse ? boLinks : boRechts;
    // Hiding the description keeps it out of the bounding rectangle and the image, so only the
    // name labels can widen them.
    s->BeschreibungZeigen = 0;
    return s;
  }

 public:
  // Offsets are relative to the symbol's top-left corner, so one probe works for any position.
  gdi::ColorRef Pixel(const TSymbol& s, int dx, int dy) const {
    return dc.getPixel(s.X + dx, s.Y + dy);
  }
  // The first pixel that is not white on the row, from just left of the symbol.
  gdi::ColorRef ErsteVonLinks(const TSymbol& s, int dy, int abX = -3) const {
    // Scans the row from X + abX up to the right edge of the symbol. It returns white when every
    // pixel on that stretch is white, which lets a probe expect "nothing drawn".
    for (int x = s.X + abX; x < s.X + s.Breite; ++x)
      if (dc.getPixel(x, s.Y + dy) != kWeiss) return dc.getPixel(x, s.Y + dy);
    return kWeiss;
  }

  // bild must be declared before dc: members are initialised in declaration order, and dc is built
  // from bild.
  QImage bild{600, 400, QImage::Format_RGB32};
  gdi::DeviceContext dc{bild};
};

using Setzen = std::function<void(TSymbol&)>;
using Messen = std::function<gdi::ColorRef(const Symbolbild&, const TSymbol&, int g)>;

// One row of the pixel table: a kind, a text for failure messages, the state change, the pixel to
// sample and the colour expected there.
struct Probe {
  TObjektart art;
  const char* was;
  Setzen setzen;
  // g is the size class as an int, used to index the per-size offset arrays in the test.
  Messen messen;
  gdi::ColorRef erwartet;
};

// Leaves the symbol in its default state, for the baseline rows.
void Nichts(TSymbol&) {}
void Markiert(TSymbol& s) { s.Markiert = 1; }
void Eigene(TSymbol& s) {
  s.EigeneFarben = 1;
  s.Hintergrundfarbe = kEigenerGrund;
  s.Rahmenfarbe = kEigenerRahmen;
}
// Captures i by value, so each returned setter keeps its own index after Farbindex returns.
Setzen Farbindex(std::uint8_t i) {
  return [i](TSymbol& s) { s.Farbindex = i; };
}
// Applies a and then b to the same symbol, so one row can combine two state changes.
Setzen Und(Setzen a, Setzen b) {
  return [a, b](TSymbol& s) {
    a(s);
    b(s);
  };
}
// Each of these setters reaches a field of one concrete class through Als, so the table pairs it
// only with the kind of that class.
void KonstanteSchieber(TSymbol& s) { Als<TKonstante>(s).Wertart = waSchieber; }
void FunktionSchieber(TSymbol& s) { Als<TFunktionsGroesse>(s).Berechnungsart = baSchieber; }
void StartwertSchieber(TSymbol& s) { Als<TSammelGroesse>(s).Wertart = waSchieber; }

}  // namespace

// --- pictures ------------------------------------------------------------------------------

TEST_F(Symbolbild, PixelProbesOverKindSizeAndState) {
  // Per-size offsets indexed by g. Their three entries assume sgKlein, sgMittel and sgGross
  // convert to 0, 1 and 2.
  constexpr int L[] = {27, 45, 64};
  constexpr int s_[] = {6, 9, 12}, q[] = {32, 48, 74};
  constexpr int markeX[] = {15, 25, 35};
  constexpr int pentagonY[] = {17, 28, 38};
  constexpr int kastenMitte[][2] = {{57, 20}, {87, 30}, {133, 44}};
  constexpr int kappe[][2] = {{11, 11}, {19, 19}, {27, 27}};

  // The centre of the symbol's box, where the fill colour shows.
  Messen mitte = [](const Symbolbild& t, const TSymbol& s, int) {
    return t.Pixel(s, s.Breite / 2, s.Hoehe / 2);
  };
  Messen umriss = [](const Symbolbild& t, const TSymbol& s, int) {
    return t.ErsteVonLinks(s, s.Hoehe / 2);
  };
  // Starts the row scan 3 pixels before column L[g]; for the small size that is X + 24. The first
  // non-white pixel from there is expected in the outline colour.
  Messen teiler = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.ErsteVonLinks(s, s.Hoehe / 2, L[g] - 3);
  };
  // Samples halfway between column L[g] and the right edge, so the fill to the right of that
  // column is read, not the part to its left.
  Messen funktionsfeld = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.Pixel(s, (L[g] + s.Breite) / 2, s.Hoehe / 2);
  };
  // Samples 3 pixels above the symbol's top edge. That spot is white unless the slider mark is
  // drawn.
  Messen marke = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.Pixel(s, markeX[g], -3);
  };
  Messen kasten = [](const Symbolbild& t, const TSymbol& s, int) {
    // Half the height in from the right edge, on the middle row.
    return t.Pixel(s, s.Breite - s.Hoehe / 2, s.Hoehe / 2);
  };
  Messen pentagon = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.Pixel(s, 10, pentagonY[g]);
  };
  Messen hinten = [&](const Symbolbild& t, const TSymbol& s, int g) {
    // For the small size this samples (35, 3) and vorne samples (16, 22), so the two probes read
    // different squares.
    return t.Pixel(s, s_[g] + q[g] - 3, 3);
  };
  Messen vorne = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.Pixel(s, q[g] / 2, s_[g] + q[g] / 2);
  };
  Messen ausgang = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.Pixel(s, kastenMitte[g][0], kastenMitte[g][1]);
  };
  // 5 pixels in from the bottom-right corner, inside the square's fill.
  Messen ecke = [](const Symbolbild& t, const TSymbol& s, int) {
    return t.Pixel(s, s.Breite - 5, s.Hoehe - 5);
  };
  Messen taste = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.Pixel(s, kappe[g][0], kappe[g][1]);
  };

  // Per-size sample points for the measured-value and control-value kinds, again indexed by g.
  constexpr int radMitte[][2] = {{15, 9}, {25, 14}, {36, 19}};
  constexpr int textOben[] = {14, 25, 36};
  constexpr int scheibe[][2] = {{13, 8}, {20, 13}, {28, 18}};
  Messen rad = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.Pixel(s, radMitte[g][0], radMitte[g][1]);
  };
  // The icon's top: the first pixel drawn in the wheel's column above the text.
  Messen symbolOben = [&](const Symbolbild& t, const TSymbol& s, int g) {
    // Stops two rows above textOben[g]. If nothing in the column is drawn it returns white, which
    // the "pulses: no icon" row expects.
    for (int y = 2; y < textOben[g] - 1; ++y)
      if (t.Pixel(s, radMitte[g][0], y) != kWeiss) return t.Pixel(s, radMitte[g][0], y);
    return kWeiss;
  };
  // "Mess": the colour of its pixels (the first one that is neither white nor the fill).
  Messen mess = [&](const Symbolbild& t, const TSymbol& s, int g) {
    // Scans only from textOben[g] down, with a 3-pixel margin. Skipping kEigenerGrund lets the
    // own-colours row find the text colour instead of the fill.
    for (int y = textOben[g]; y < s.Hoehe - 3; ++y)
      for (int x = 3; x < s.Breite - 3; ++x)
        if (t.Pixel(s, x, y) != kWeiss && t.Pixel(s, x, y) != kEigenerGrund)
          return t.Pixel(s, x, y);
    return kWeiss;
  };
  Messen obenRechts = [](const Symbolbild& t, const TSymbol& s, int) {
    return t.Pixel(s, s.Breite - 4, 3);
  };
  Messen lampe = [&](const Symbolbild& t, const TSymbol& s, int g) {
    return t.Pixel(s, scheibe[g][0], scheibe[g][1]);
  };
  // Returns a setter for the measurement kind, used together with Farbindex or Eigene through Und.
  auto messart = [](std::uint8_t art) {
    return [art](TSymbol& s) { Als<TMesswert>(s).Messart = art; };
  };

  const gdi::ColorRef rot = gdi::color::red, schwarz = gdi::color::black, grau = gdi::color::gray,
                      silber = gdi::color::silver, blau = gdi::color::blue;
  // Taken together, the rows expect index 9 to draw like index 0, index 2 to draw black for the
  // takeover and the trigger cap, selection to turn fills blue, and the rate's back square to stay
  // silver even with own colours.
  const Probe proben[] = {
      {oaKonstante, "number", Nichts, mitte, kWeiss},
      {oaKonstante, "slider", KonstanteSchieber, mitte, silber},
      {oaKonstante, "slider selected", Und(KonstanteSchieber, Markiert), mitte, blau},
      {oaKonstante, "own colours", Und(KonstanteSchieber, Eigene), mitte, kEigenerGrund},
      {oaKonstante, "own colours selected", Und(Eigene, Markiert), mitte, blau},
      {oaKonstante, "index 0", Farbindex(0), umriss, rot},
      {oaKonstante, "index 1", Farbindex(1), umriss, schwarz},
      {oaKonstante, "index 2", Farbindex(2), umriss, grau},
      {oaKonstante, "index 9", Farbindex(9), umriss, rot},
      {oaKonstante, "own frame", Und(Farbindex(1), Eigene), umriss, kEigenerRahmen},

      {oaFunktionsgroesse, "box", Nichts, funktionsfeld, kWeiss},
      {oaFunktionsgroesse, "selected", Markiert, funktionsfeld, blau},
      {oaFunktionsgroesse, "own colours", Eigene, funktionsfeld, kEigenerGrund},
      {oaFunktionsgroesse, "divider", Farbindex(1), teiler, schwarz},
      {oaFunktionsgroesse, "outline", Farbindex(2), umriss, grau},
      {oaFunktionsgroesse, "no slider mark", Farbindex(1), marke, kWeiss},
      {oaFunktionsgroesse, "slider mark", Und(FunktionSchieber, Farbindex(1)), marke, schwarz},

      {oaSammelgroesse, "box", Nichts, kasten, kWeiss},
      {oaSammelgroesse, "pentagon", Nichts, pentagon, kWeiss},
      {oaSammelgroesse, "slider box", StartwertSchieber, kasten, silber},
      {oaSammelgroesse, "slider pentagon", StartwertSchieber, pentagon, silber},
      {oaSammelgroesse, "selected", Und(StartwertSchieber, Markiert), kasten, blau},
      {oaSammelgroesse, "own colours", Eigene, pentagon, kEigenerGrund},
      {oaSammelgroesse, "outline", Farbindex(1), umriss, schwarz},

      {oaVeraenderungsgroesse, "back square", Nichts, hinten, silber},
      {oaVeraenderungsgroesse, "back square own colours", Eigene, hinten, silber},
      {oaVeraenderungsgroesse, "back square selected", Und(Eigene, Markiert), hinten, grau},
      {oaVeraenderungsgroesse, "front square", Nichts, vorne, kWeiss},
      {oaVeraenderungsgroesse, "front square selected", Markiert, vorne, blau},
      {oaVeraenderungsgroesse, "output box", Eigene, ausgang, kEigenerGrund},
      {oaVeraenderungsgroesse, "outline", Farbindex(0), umriss, rot},

      {oaWertuebernahme, "square", Nichts, ecke, kWeiss},
      {oaWertuebernahme, "selected", Markiert, ecke, blau},
      {oaWertuebernahme, "index 2 draws black", Farbindex(2), umriss, schwarz},
      {oaWertuebernahme, "index 0", Farbindex(0), umriss, rot},

      {oaAusloeser, "square", Nichts, ecke, kWeiss},
      {oaAusloeser, "own colours", Eigene, ecke, kEigenerGrund},
      {oaAusloeser, "cap index 0", Farbindex(0), taste, rot},
      {oaAusloeser, "cap index 1", Farbindex(1), taste, schwarz},
      {oaAusloeser, "cap index 2", Farbindex(2), taste, schwarz},
      {oaAusloeser, "cap index 9", Farbindex(9), taste, rot},
      {oaAusloeser, "outline index 2", Farbindex(2), umriss, schwarz},

      {oaMesswert, "square", Nichts, obenRechts, kWeiss},
      {oaMesswert, "selected", Markiert, obenRechts, blau},
      {oaMesswert, "wheel selected", Markiert, rad, blau},
      {oaMesswert, "wheel", Farbindex(1), symbolOben, schwarz},
      {oaMesswert, "mouse", Und(messart(maMaus), Farbindex(2)), symbolOben, grau},
      {oaMesswert, "dial", Und(messart(maSpannung), Farbindex(0)), symbolOben, rot},
      {oaMesswert, "pulses: no icon", Und(messart(maImpulse), Farbindex(1)), symbolOben, kWeiss},
      {oaMesswert, "text index 2", Und(messart(maImpulse), Farbindex(2)), mess, grau},
      {oaMesswert, "text own frame", Und(messart(maImpulse), Eigene), mess, kEigenerRahmen},
      {oaMesswert, "outline", Farbindex(9), umriss, rot},
      {oaSteuerwert, "square", Eigene, obenRechts, kEigenerGrund},
      {oaSteuerwert, "lamp index 0", Farbindex(0), lampe, rot},
      {oaSteuerwert, "lamp index 2", Farbindex(2), lampe, grau},
      {oaSteuerwert, "outline", Farbindex(1), umriss, schwarz},
  };
  // Each row runs at every size on a freshly whitened image with a fresh symbol, so nothing drawn
  // by an earlier row can reach the sampled pixel.
  for (const Probe& p : proben)
    for (TSymbolgroesse g : {sgKlein, sgMittel, sgGross}) {
      bild.fill(Qt::white);
      auto s = Symbol(p.art, g);
      p.setzen(*s);
      s->Zeichnen();
      EXPECT_EQ(p.messen(*this, *s, g), p.erwartet)
          << s->ClassName() << " " << p.was << " size " << int(g);
    }
}

// Draws a text symbol on yellow, so its own background can be told apart from the untouched image
// around it.
TEST_F(Symbolbild, TextBackground) {
  struct Fall {
    std::uint8_t markiert;
    gdi::ColorRef schrift, grund;
  };
  // Unselected text sits on white and selected text on blue. Blue text when selected gets a navy
  // background instead, so the text still stands out from its fill.
  const Fall faelle[] = {{0, gdi::color::black, kWeiss},
                         {1, gdi::color::black, gdi::color::blue},
                         {1, gdi::color::blue, gdi::color::navy}};
  for (const Fall& f : faelle) {
    bild.fill(Qt::yellow);
    auto s = Neu(oaText, 1, sgKlein, {100, 100});
    s->CanvasSetzen(&dc);
    s->NameFont.Color = f.schrift;
    s->Markiert = f.markiert;
    s->Zeichnen();
    std::map<gdi::ColorRef, int> anzahl;
    for (int x = s->X; x < s->X + s->Breite; ++x)
      for (int y = s->Y; y < s->Y + s->Hoehe; ++y) ++anzahl[dc.getPixel(x, y)];
    // More than half of the box must be background and at least one pixel must be text colour, so
    // the text is drawn on top of the fill.
    EXPECT_GT(anzahl[f.grund], s->Breite * s->Hoehe / 2) << int(f.markiert) << f.schrift;
    EXPECT_GT(anzahl[f.schrift], 0);
    // The first column right of the box must stay yellow, so the drawing is no wider than Breite.
    EXPECT_EQ(dc.getPixel(s->X + s->Breite, s->Y), gdi::color::yellow);  // no wider
    EXPECT_EQ(s->Umgebungsrechteck(), (TRect{100, 100, 100 + s->Breite, 100 + s->Hoehe}));
  }
}

// A size value past sgGross must give the same pixels, bounding rectangle and exit point as
// sgGross itself, for each kind listed.
TEST_F(Symbolbild, ASizeClassAboveGrossDrawsAsGross) {
  for (TObjektart art : {oaKonstante, oaSammelgroesse, oaVeraenderungsgroesse, oaAusloeser}) {
    auto s = Symbol(art, sgGross);
    s->Zeichnen();
    const QImage gross = bild.copy();
    const TRect r = s->Umgebungsrechteck();
    // nullptr as the other symbol; the result is taken again after the size change and compared.
    const TPoint aus = s->Austrittspunkt({0, 0}, nullptr);
    bild.fill(Qt::white);
    s->Groesse = static_cast<TSymbolgroesse>(7);
    s->Zeichnen();
    EXPECT_EQ(bild, gross) << s->ClassName();
    EXPECT_EQ(s->Umgebungsrechteck(), r);
    EXPECT_EQ(s->Austrittspunkt({0, 0}, nullptr), aus);
    bild.fill(Qt::white);
  }
}

// The test requires that a second Hervorheben followed by HervorhebungAufheben leaves bild
// pixel-identical to the plain drawing.
TEST_F(Symbolbild, HoverMarkAndMoveOutlineDrawnTwiceLeaveTheImageAsItWas) {
  for (TObjektart art : {oaKonstante, oaSammelgroesse, oaText}) {
    bild.fill(Qt::white);
    auto s = Symbol(art, sgMittel);
    s->Zeichnen();
    const QImage vorher = bild.copy();
    s->Hervorheben();
    EXPECT_EQ(dc.getPixel(s->X - 2, s->Y + 5), gdi::color::purple) << s->ClassName();
    s->Hervorheben();
    s->HervorhebungAufheben();
    EXPECT_EQ(bild, vorher) << s->ClassName();
    s->VerschiebenBeginnen({s->X, s->Y});
    // With Y = 100, Y - 20 is not negative, so the check is at (X - 1, Y + 5). A gray pixel there
    // shows the move outline was drawn.
    EXPECT_EQ(dc.getPixel(s->X - 1, s->Y - 20 < 0 ? 0 : s->Y + 5), gdi::color::gray);
    // After two moves, ending the move must return true and leave bild exactly as it was before
    // the move began.
    s->Verschieben(30, 7);
    s->Verschieben(-5, 50);
    EXPECT_TRUE(s->VerschiebenBeenden());
    EXPECT_EQ(bild, vorher) << s->ClassName();
  }
}

// --- labels --------------------------------------------------------------------------------

TEST_F(Symbolbild, LabelPlacesPerKind) {
  // Which places each kind draws, per label: name, derived name, description.
  struct Fall {
    TObjektart art;
    // Each string lists the place numbers, as digits, where that label is drawn; an empty string
    // means the kind never draws that label.
    const char* orte[3];
  };
  const Fall faelle[] = {
      {oaKonstante, {"01234", "", "1234"}},
      {oaFunktionsgroesse, {"01234", "", "1234"}},
      {oaSammelgroesse, {"0234", "0124", "1234"}},
      {oaVeraenderungsgroesse, {"0124", "0234", "1234"}},
      {oaWertuebernahme, {"", "", "1234"}},
      {oaAusloeser, {"", "", "1234"}},
      {oaMesswert, {"01234", "", "1234"}},
      {oaSteuerwert, {"01234", "", "1234"}},
  };
  // Tries every kind, size, label and place 0 to 6. A place missing from the string must yield no
  // label at all.
  for (const Fall& f : faelle)
    for (TSymbolgroesse g : {sgKlein, sgMittel, sgGross})
      for (int teil = 0; teil < 3; ++teil)
        for (std::uint8_t ort = 0; ort <= 6; ++ort) {
          bild.fill(Qt::white);
          auto s = Symbol(f.art, g);
          s->Formel = "a+b";
          s->FormelZeigen = 1;
          s->Beschreibung = "Beschreibung";
          s->BeschreibungZeigen = teil == 2;
          // 9 appears in no orte string, so the two labels not being tested are switched off.
          s->NamePosition = teil == 0 ? ort : 9;
          s->AbgeleiteterNamePosition = teil == 1 ? ort : 9;
          s->BeschreibungPosition = teil == 2 ? ort : 9;
          const bool gezeichnet =
              std::string(f.orte[teil]).find(char('0' + ort)) != std::string::npos;
          // false asks for the labels as drawn; LabelTexts shows that true gives the measuring
          // form, with spaces around "=".
          const auto labels = Beschriftungen(*s, dc, false);
          const std::string wo = std::string(s->ClassName()) + " label " + std::to_string(teil) +
                                 " place " + std::to_string(ort) + " size " + std::to_string(g);
          ASSERT_EQ(labels.size(), gezeichnet ? 1u : 0u) << wo;

          // Every label, and every painted pixel, lies in the bounding rectangle; a place not
          // drawn widens nothing.
          const TRect r = s->Umgebungsrechteck();
          // The symbol's own box without labels; when nothing is drawn the bounding rectangle must
          // equal it.
          const TRect eigen{s->X, s->Y, s->X + s->Breite, s->Y + s->Hoehe};
          if (!gezeichnet) {
            EXPECT_EQ(r, eigen) << wo;
          }
          for (const TBeschriftung& b : labels) {
            EXPECT_GE(b.Ort.x, r.left) << wo;
            EXPECT_GE(b.Ort.y, r.top) << wo;
            EXPECT_LE(b.Ort.x + b.Breite, r.right) << wo;
            EXPECT_LE(b.Ort.y + b.Hoehe, r.bottom) << wo;
            EXPECT_GT(b.Breite, 0) << wo;
          }
          s->Zeichnen();
          for (int y = 0; y < bild.height(); ++y) {
            // Reads raw scan lines for speed. Masking with 0xFFFFFF drops the alpha byte of
            // Format_RGB32, so only the colour is compared with white.
            const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
            for (int x = 0; x < bild.width(); ++x)
              if ((zeile[x] & 0xFFFFFF) != 0xFFFFFF) {
                // Outlines of width 2 lie on the edges and reach one pixel beyond them.
                ASSERT_TRUE(x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 1 &&
                            y <= r.bottom + 1)
                    << wo << " pixel " << x << "," << y;
              }
          }
        }
}

// Checks the texts the labels carry, in drawing order, in both drawn and measuring form.
TEST_F(Symbolbild, LabelTexts) {
  auto texte = [&](TSymbol& s, bool fuerRechteck) {
    std::vector<std::string> v;
    for (const auto& b : Beschriftungen(s, dc, fuerRechteck)) v.push_back(b.Text);
    return v;
  };
  using T = std::vector<std::string>;
  auto f = Symbol(oaFunktionsgroesse, sgKlein);
  f->Formel = "K1*2";
  f->FormelZeigen = 1;
  // A function quantity puts name and formula into one label with spaces around "=", even in drawn
  // form.
  EXPECT_EQ(texte(*f, false), (T{"F1 = K1*2"}));
  auto st = Symbol(oaSammelgroesse, sgKlein);
  st->Formel = "F1";
  st->FormelZeigen = 1;
  // A stock has two labels, its name and the derived name with the formula. Only the measuring
  // form puts spaces around "=".
  EXPECT_EQ(texte(*st, false), (T{"S1", "dS1=F1"}));
  EXPECT_EQ(texte(*st, true), (T{"S1", "dS1 = F1"}));
  auto v = Symbol(oaVeraenderungsgroesse, sgKlein);
  v->Formel = "t";
  v->FormelZeigen = 1;
  v->BeschreibungZeigen = 1;
  v->BeschreibungPosition = boUnten;
  // For a rate the formula joins the name, and the derived name stands alone.
  EXPECT_EQ(texte(*v, false), (T{"V1=t", "dV1", "Veränderungsgröße"}));
  EXPECT_EQ(texte(*v, true), (T{"V1 = t", "dV1", "Veränderungsgröße"}));
  v->Beschreibung.clear();
  // An empty description gives no label, even though BeschreibungZeigen is still set.
  EXPECT_EQ(texte(*v, false), (T{"V1=t", "dV1"}));

  // The rectangle measures " = ": it is wider than the drawn label.
  v->NamePosition = boOben;
  const int links = v->Umgebungsrechteck().left;
  EXPECT_LT(links, Beschriftungen(*v, dc, false)[0].Ort.x);
}

TEST_F(Symbolbild, SliderNameAboveSitsOverTheMark) {
  // Per-size distance by which the slider mark reaches above the top edge, indexed by g.
  constexpr int hub[] = {5, 6, 7};
  for (TSymbolgroesse g : {sgKlein, sgMittel, sgGross}) {
    auto s = Symbol(oaFunktionsgroesse, g);
    Als<TFunktionsGroesse>(*s).Berechnungsart = baSchieber;
    // For the small size the rectangle top is Y - 5 even with the name at the right, because the
    // mark alone widens it.
    EXPECT_EQ(s->Umgebungsrechteck().top, s->Y - hub[g]);  // name at the right
    s->NamePosition = boOben;
    const TBeschriftung name = Beschriftungen(*s, dc, false).at(0);
    // The name above ends 2 pixels over the mark; for the small size its bottom is Y - 7, and it
    // becomes the rectangle top.
    EXPECT_EQ(name.Ort.y + name.Hoehe, s->Y - 2 - hub[g]);
    EXPECT_EQ(s->Umgebungsrechteck().top, name.Ort.y);
    Als<TFunktionsGroesse>(*s).Berechnungsart = baGleichung;
    // Without the slider the name above moves down by exactly hub[g].
    EXPECT_EQ(Beschriftungen(*s, dc, false).at(0).Ort.y, name.Ort.y + hub[g]);
  }
}

// --- where arrows meet the symbols ---------------------------------------------------------

TEST(Symbolgeometrie, ExitAndEntryPoints) {
  // No fixture here, so registration is called directly. wu and fq serve only as the other end of
  // an arrow, since some kinds choose their part by that end's kind.
  AllesRegistrieren();
  auto wu = Neu(oaWertuebernahme, 1, sgKlein, {0, 0});
  auto fq = Neu(oaFunktionsgroesse, 1, sgKlein, {0, 0});
  struct Fall {
    TObjektart art;
    TSymbolgroesse g;
    bool austritt;
    const TSymbol* anderes;
    TPoint p, erwartet;
  };
  const TSymbol* W = wu.get();
  const TSymbol* F = fq.get();
  // Every symbol at (100, 100).
  const Fall faelle[] = {
      // constant: the circle rule out, the centre in
      {oaKonstante, sgKlein, true, F, {200, 112}, {124, 112}},
      {oaKonstante, sgKlein, true, F, {112, 112}, {112, 106}},
      {oaKonstante, sgKlein, true, F, {112, 0}, {112, 100}},
      {oaKonstante, sgKlein, true, F, {212, 212}, {120, 120}},  // 8.49 each way
      {oaKonstante, sgMittel, true, nullptr, {120, 120}, {120, 110}},
      {oaKonstante, sgGross, true, F, {0, 128}, {100, 128}},
      {oaKonstante, sgKlein, false, F, {0, 0}, {112, 112}},
      // function quantity
      {oaFunktionsgroesse, sgKlein, true, F, {50, 105}, {136, 100}},
      {oaFunktionsgroesse, sgKlein, true, F, {50, 120}, {136, 124}},
      {oaFunktionsgroesse, sgKlein, true, F, {200, 130}, {136, 124}},
      {oaFunktionsgroesse, sgKlein, true, F, {200, 110}, {136, 110}},
      {oaFunktionsgroesse, sgKlein, false, F, {50, 130}, {100, 124}},
      {oaFunktionsgroesse, sgKlein, false, F, {110, 105}, {110, 100}},
      {oaFunktionsgroesse, sgKlein, false, F, {200, 120}, {127, 124}},
      {oaFunktionsgroesse, sgMittel, false, F, {200, 0}, {145, 100}},
      {oaFunktionsgroesse, sgGross, false, F, {200, 0}, {164, 100}},
      // stock: out of the box; in through the pentagon, from a takeover on the box
      {oaSammelgroesse, sgKlein, true, F, {50, 110}, {132, 100}},
      {oaSammelgroesse, sgKlein, true, F, {150, 120}, {150, 134}},
      {oaSammelgroesse, sgKlein, true, F, {300, 500}, {166, 134}},
      {oaSammelgroesse, sgKlein, false, F, {50, 200}, {100, 125}},
      {oaSammelgroesse, sgKlein, false, F, {120, 100}, {120, 109}},
      {oaSammelgroesse, sgKlein, false, F, {150, 130}, {132, 125}},
      {oaSammelgroesse, sgMittel, false, F, {0, 0}, {100, 115}},
      {oaSammelgroesse, sgGross, false, F, {0, 1000}, {100, 156}},
      {oaSammelgroesse, sgKlein, false, W, {50, 110}, {132, 100}},
      {oaSammelgroesse, sgGross, false, W, {0, 1000}, {176, 178}},
      // rate: out of the output box; towards a takeover from the squares
      {oaVeraenderungsgroesse, sgKlein, true, F, {300, 120}, {170, 120}},
      {oaVeraenderungsgroesse, sgKlein, true, F, {150, 105}, {150, 112}},
      {oaVeraenderungsgroesse, sgKlein, true, F, {0, 0}, {144, 112}},
      {oaVeraenderungsgroesse, sgMittel, true, F, {1000, 0}, {205, 118}},
      {oaVeraenderungsgroesse, sgGross, true, F, {1000, 1000}, {260, 162}},
      {oaVeraenderungsgroesse, sgKlein, true, W, {300, 110}, {100, 100}},
      {oaVeraenderungsgroesse, sgKlein, true, W, {50, 120}, {100, 120}},
      {oaVeraenderungsgroesse, sgKlein, true, W, {300, 117}, {100, 138}},  // c = Y + 16
      {oaVeraenderungsgroesse, sgMittel, true, W, {300, 0}, {145, 100}},
      {oaVeraenderungsgroesse, sgGross, true, W, {300, 1000}, {164, 186}},
      {oaVeraenderungsgroesse, sgKlein, false, F, {50, 120}, {100, 120}},
      {oaVeraenderungsgroesse, sgKlein, false, F, {110, 0}, {110, 106}},
      {oaVeraenderungsgroesse, sgMittel, false, F, {0, 1000}, {100, 157}},
      {oaVeraenderungsgroesse, sgGross, false, F, {1000, 1000}, {174, 186}},
      {oaVeraenderungsgroesse, sgKlein, false, W, {50, 110}, {132, 100}},
      // value takeover: the rectangle rule both ways
      {oaWertuebernahme, sgKlein, true, F, {50, 105}, {100, 105}},
      {oaWertuebernahme, sgKlein, false, F, {110, 50}, {110, 100}},
      {oaWertuebernahme, sgKlein, true, F, {300, 200}, {124, 124}},
  };
  // A fresh symbol at (100, 100) for each case; austritt chooses between the exit and the entry
  // query.
  for (const Fall& f : faelle) {
    auto s = Neu(f.art, 1, f.g, {100, 100});
    const TPoint ist =
        f.austritt ? s->Austrittspunkt(f.p, f.anderes) : s->Eintrittspunkt(f.p, f.anderes);
    EXPECT_EQ(ist, f.erwartet) << s->ClassName() << " size " << int(f.g)
                               << (f.austritt ? " exit" : " entry") << " from " << f.p.x << ","
                               << f.p.y;
  }
}

// Builds a rate → takeover → stock chain in a diagram list, so the arrows' paths come from the
// same exit and entry rules.
TEST(Symbolgeometrie, AnArrowMeetsTheRightParts) {
  AllesRegistrieren();
  TListeVisuellerObjekte d;
  auto* v = Einfuegen(d, Neu(oaVeraenderungsgroesse, 1, sgKlein, {100, 100}));
  auto* w = Einfuegen(d, Neu(oaWertuebernahme, 1, sgKlein, {300, 100}));
  auto* s = Einfuegen(d, Neu(oaSammelgroesse, 1, sgKlein, {500, 100}));
  TPfeil* vw = Pfeil(d, v, w);
  TPfeil* ws = Pfeil(d, w, s);
  // (100, 138) is also the point the rate-to-takeover exit rows above give for the small size.
  EXPECT_EQ(vw->Pfad().front(), (TPoint{100, 138}));  // the rate's squares, not its box
  EXPECT_EQ(ws->Pfad().back(), (TPoint{532, 100}));   // the stock's box, not its pentagon
}

// Each case snaps a fresh symbol and checks the resulting top-left corner.
TEST(Symbolgeometrie, GridSnap) {
  AllesRegistrieren();
  struct Fall {
    TObjektart art;
    TSymbolgroesse g;
    int raster;
    TPoint vorher, nachher;
  };
  const Fall faelle[] = {
      {oaSammelgroesse, sgKlein, 10, {37, 23}, {30, 15}},  // 15 + 5 lies on the grid
      {oaSammelgroesse, sgMittel, 10, {37, 23}, {30, 22}},
      {oaSammelgroesse, sgGross, 10, {37, 23}, {30, 19}},
      {oaKonstante, sgKlein, 10, {37, 23}, {30, 20}},
      {oaVeraenderungsgroesse, sgKlein, 10, {37, 23}, {30, 20}},
      {oaText, sgKlein, 10, {37, 23}, {30, 20}},
      {oaKonstante, sgKlein, 0, {37, 23}, {37, 23}},
      {oaSammelgroesse, sgKlein, 0, {37, 23}, {37, 23}},
      {oaKonstante, sgKlein, -10, {37, -23}, {30, -20}},
      {oaSammelgroesse, sgKlein, -10, {37, 23}, {30, 15}},
      {oaSammelgroesse, sgKlein, -1, {INT32_MIN, INT32_MIN + 2}, {INT32_MIN, INT32_MIN + 2}},
  };
  for (const Fall& f : faelle) {
    auto s = Neu(f.art, 1, f.g, f.vorher);
    s->AmRasterAusrichten(f.raster);
    EXPECT_EQ((TPoint{s->X, s->Y}), f.nachher) << s->ClassName() << " grid " << f.raster;
  }
}
