// The buffered animation step of a window that outgrew its background bitmap during the run: the
// step grows the background and draws into the grown one.
#include "qubra/output/geditablauf.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "platform/gdi/surface.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

// A client area of any size whose picture is an image; it counts what the step copies.
class Bildflaeche : public TAusgabeflaeche {
 public:
  Bildflaeche(int w, int h) { Groesse(w, h); }
  void Groesse(int w, int h) {
    bild = QImage(w, h, QImage::Format_RGB32);
    bild.fill(Qt::black);
    ++stand;
  }
  int Breite() const override { return bild.width(); }
  int Hoehe() const override { return bild.height(); }
  std::unique_ptr<gdi::DeviceContext> FensterDC() override {
    ++stand;
    return std::make_unique<gdi::DeviceContext>(bild);
  }
  void Invalidieren() override {}
  void Aktualisieren() override {}
  void JetztZeichnen() override {}
  std::uint64_t Bildstand() const override { return stand; }
  void RechteckeKopieren(const QImage& quelle, const std::vector<QRect>& r) override {
    gdi::copyImageRects(bild, quelle, r);
    ++stand;
  }
  QImage bild;
  std::uint64_t stand = 0;
};

class GeditAblauf : public ::testing::Test {
 protected:
  void TearDown() override { AnimationselementGlobaleZuruecksetzen(); }
  TFensterattrappe attrappe_;
  bool gepuffert_ = true;
};

TEST_F(GeditAblauf, StepGrowsTheBackgroundAndDrawsIntoIt) {
  Elementhauptfenster.Bildzwischenspeicher = &gepuffert_;
  Bildflaeche flaeche(100, 80);
  TGeditAblauf a(flaeche);
  a.HintergrundDC();
  const int alt = a.Hintergrundbitmap.width();
  auto* stempel = new TRechteckelement({alt + 10, 10}, {alt + 30, 30}, FarbeSchwarz, FarbeRot,
                                       false, &attrappe_);
  stempel->ImBildhintergrund = 0;
  stempel->Stempel = 1;
  a.Elemente.Hinzufuegen(stempel);
  a.Stempeln = 1;
  a.ElementeFuerAblaufVorbereiten();
  a.Laeuft = 1;
  a.Animationsschritt();
  EXPECT_EQ(a.Hintergrundbitmap.width(), alt);
  // The window grows past the background between two steps, and no resize reached the bitmaps.
  flaeche.Groesse(alt + 60, 80);
  a.Stempelzaehler = 0;
  a.Animationsschritt();
  ASSERT_GE(a.Hintergrundbitmap.width(), alt + 60);
  EXPECT_EQ(gdi::fromQRgb(a.Hintergrundbitmap.pixel(alt + 20, 20)), FarbeRot);
  EXPECT_EQ(gdi::fromQRgb(flaeche.bild.pixel(5, 5)), FarbeWeiss);
}

}  // namespace
}  // namespace qubra
