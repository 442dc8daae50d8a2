// The picture grid built with the address sanitizer: a stored picture number outside the table
// reads no entry of it, also when the grid is painted and pressed afterwards.
#include "qubra/dialogs/bildvorschau.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace qubra {
namespace {

namespace gdi = platform::gdi;

TEST(Bildvorschau, NummerAusserhalb) {
  for (const std::int32_t nummer : {0, 31, 255, 256 + 9, -1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(nummer);
    TBildraster r;
    r.Setzen(nummer);
    EXPECT_EQ(r.GewaehltesBild, 0);
    gdi::Bitmap ziel(TBildraster::Breite, TBildraster::Hoehe);
    gdi::DeviceContext dc(ziel);
    r.Zeichnen(dc);
    r.BildvorschauZeichnen(dc, 0, 0);
    r.BildvorschauZeichnen(dc, 7, 6);
    EXPECT_FALSE(r.Druecken(0, 0));
    EXPECT_TRUE(r.Druecken(TBildraster::Breite - 1, TBildraster::Hoehe - 1));
    EXPECT_EQ(r.GewaehltesBild, 30);
    r.Zeichnen(dc);
  }
}

}  // namespace
}  // namespace qubra
