#include "qubra/output/zeigerinstrument.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/grundformen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/geditablauf.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/output/instrumentfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
using platform::Real48;

class Zeigerinstrument : public qubtest::Instrumentfixture {
 protected:
  void SetUp() override {
    Instrumentfixture::SetUp();
    zeiger = std::make_unique<TZeigerinstrument>(TPunkt{100, 50}, TPunkt{400, 250}, FarbeSchwarz,
                                                 FarbeWeiss, false, &fenster);
  }

  // temp.dwk with the variable x in these limits, the range table and a value table for x.
  void Variable(const std::string& unten, const std::string& oben) {
    VariableXEinrichten(unten, oben);
    zeiger->Variable = "x";
    zeiger->StartzustandMerken();
  }
  // One step: x takes the value and the needle follows.
  void Schritt(double x) {
    XWert(x);
    Datenzeile[1] = Real48::fromDouble(x);
    zeiger->Bewegen(dc);
  }
  int Schwarz() const {
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
      for (int x = 0; x < bild.width(); ++x) n += gdi::fromQRgb(bild.pixel(x, y)) == FarbeSchwarz;
    return n;
  }
  // Black pixels on the needle's ray at angle a, from the centre outwards.
  bool NadelBei(double a) const {
    const int x = zeiger->MitteX + zeiger->CosBei(a) / 2;
    const int y = zeiger->BasisY - zeiger->SinBei(a) / 2;
    return gdi::fromQRgb(bild.pixel(x, y)) == FarbeSchwarz;
  }

  std::unique_ptr<TZeigerinstrument> zeiger;
};

TEST_F(Zeigerinstrument, TabellenAusDerGroesse) {
  // 300 x 200 pixels: rx 100, ry trunc(180 / 1.1) = 163.
  EXPECT_EQ(zeiger->MitteX, 250);
  EXPECT_EQ(zeiger->BasisY, 250);
  EXPECT_EQ(zeiger->CosBei(30), 86);
  EXPECT_EQ(zeiger->SinBei(90), 163);
  EXPECT_EQ(zeiger->CosBei(90), 0);
  EXPECT_EQ(zeiger->CosBei(150), -86);
  EXPECT_EQ(zeiger->SinBei(29), 0);
  EXPECT_EQ(zeiger->SinBei(151), 0);
  // Sizes far beyond 16 bits are clamped, not wrapped.
  zeiger->P2 = TPunkt{2000000000, 2000000000};
  zeiger->TabellenBerechnen();
  EXPECT_EQ(zeiger->MitteX, 32767);
  EXPECT_EQ(zeiger->SinBei(90), 32767);
}

TEST_F(Zeigerinstrument, OrtDerNullUndZeigerwinkel) {
  const double aus = std::numeric_limits<double>::quiet_NaN();
  struct Fall {
    double min, max;
    double nullwinkel;  // NaN: at (MitteX, BasisY - 20)
  };
  const Fall faelle[] = {
      {-1, 3, 120},               // "0" where the needle points for 0
      {1, 5, aus},                // zero below the range: a0 = 180 is off the scale
      {-5, -1, 60},               // zero above the range, by the same rule
      {2, 2, aus},                // equal limits
      {1, 1.0000000000001, aus},  // nearly equal: an angle far beyond any integer
      {-1, 1, 90},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(::testing::Message() << f.min << ".." << f.max);
    const TPunkt p = zeiger->NullTextOrt(f.min, f.max);
    const double a = std::isnan(f.nullwinkel) ? 0 : f.nullwinkel;
    EXPECT_EQ(p.x, static_cast<int>(std::trunc(zeiger->CosBei(a) * 1.1 + zeiger->MitteX)));
    EXPECT_EQ(p.y, static_cast<int>(std::trunc(zeiger->BasisY - 20 - zeiger->SinBei(a) * 1.1)));
  }
  EXPECT_EQ(zeiger->NullTextOrt(1, 5).x, zeiger->MitteX);
  EXPECT_EQ(zeiger->NullTextOrt(1, 5).y, zeiger->BasisY - 20);

  EXPECT_EQ(TZeigerinstrument::Zeigerwinkel(0, -1, 3), 120);
  EXPECT_EQ(TZeigerinstrument::Zeigerwinkel(-1, -1, 3), 150);
  EXPECT_EQ(TZeigerinstrument::Zeigerwinkel(3, -1, 3), 30);
  EXPECT_EQ(TZeigerinstrument::Zeigerwinkel(2, 2, 2), 150);  // equal limits
  EXPECT_FALSE(TZeigerinstrument::Zeigerwinkel(3.5, -1, 3));
  EXPECT_FALSE(TZeigerinstrument::Zeigerwinkel(aus, -1, 3));
  EXPECT_FALSE(TZeigerinstrument::Zeigerwinkel(2.5, 2, 2));
}

TEST_F(Zeigerinstrument, NadelFolgtUndLoeschtSich) {
  Variable("-1", "3");
  Datenzeile[1] = Real48::fromDouble(0);
  zeiger->Zeichnen(dc);
  EXPECT_TRUE(NadelBei(120));
  const int skala = Schwarz();
  // Two equal steps leave one needle; a long run leaves no trace.
  Schritt(0);
  Schritt(0);
  EXPECT_EQ(Schwarz(), skala);
  for (int i = 0; i < 200; ++i) Schritt(-1 + 4.0 * (i % 17) / 16);
  Schritt(0);
  EXPECT_EQ(Schwarz(), skala);
  EXPECT_TRUE(NadelBei(120));
  // Beyond the limits the needle goes and comes back.
  Schritt(7);
  EXPECT_FALSE(NadelBei(120));
  EXPECT_FALSE(NadelBei(30));
  Schritt(3);
  EXPECT_TRUE(NadelBei(30));
}

TEST_F(Zeigerinstrument, OhneNadel) {
  struct Fall {
    const char* was;
    std::int16_t index;
  };
  const Fall faelle[] = {{"not an output variable", 0},
                         {"stored number beyond the row", 300},
                         {"negative stored number", -4}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    bild.fill(gdi::toQRgb(FarbeWeiss));
    zeiger->VariablenIndex = f.index;
    Datenzeile[0] = Real48::fromDouble(0.5);
    zeiger->Zeichnen(dc);
    const int skala = Schwarz();
    EXPECT_GT(skala, 0);  // dots and labels
    zeiger->Bewegen(dc);
    EXPECT_EQ(Schwarz(), skala);
  }
}

TEST_F(Zeigerinstrument, GleicheGrenzenBei150Grad) {
  Variable("2", "2");
  Datenzeile[1] = Real48::fromDouble(2);
  zeiger->Zeichnen(dc);
  EXPECT_TRUE(NadelBei(150));
}

TEST_F(Zeigerinstrument, KlonRechnetSeineTabellen) {
  zeiger->Variable = "x";
  zeiger->VariablenText = "x";
  zeiger->VariablenIndex = 1;
  zeiger->Reserve = {1, 2, 3, 4};
  zeiger->P2 = TPunkt{700, 450};  // resized since the last drawing
  auto k = zeiger->Klonen();
  auto& z = dynamic_cast<TZeigerinstrument&>(*k);
  EXPECT_EQ(z.Variable, "x");
  EXPECT_EQ(z.VariablenText, "x");
  EXPECT_EQ(z.VariablenIndex, 1);
  EXPECT_EQ(z.Reserve, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(z.MitteX, 400);
  EXPECT_EQ(z.BasisY, 450);
}

}  // namespace
}  // namespace qubra
