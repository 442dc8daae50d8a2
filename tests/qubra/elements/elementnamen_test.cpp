/*
 * Checks the text names for connection kinds, element types and whole elements. Each known value
 * yields its name whatever fallback is passed. An unknown value returns the fallback unchanged, or
 * an empty string when none is given.
 */
#include "qubra/elements/elementnamen.h"

#include <gtest/gtest.h>

#include <utility>

#include "qubra/elements/animationselement.h"
#include "qubra/elements/punktverbindung.h"

namespace qubra {
namespace {

TEST(Elementnamen, VerbindungsartenUndUnbekannteWerte) {
  // Each connection-kind constant is paired with the name it must produce; the loop tries it
  // without and with a fallback.
  const std::pair<int, const char*> arten[] = {{vaFixiert, "fixiert"},
                                               {vaAbsolut, "absolut"},
                                               {vaRelativ, "relativ"},
                                               {vaNachlaeufer, "Nachläufer"},
                                               {vaKonstForm, "konst. Form"}};
  for (auto [art, name] : arten) {
    EXPECT_EQ(VerbindungsartBezeichnung(static_cast<std::uint8_t>(art)), name);
    EXPECT_EQ(VerbindungsartBezeichnung(static_cast<std::uint8_t>(art), "alt"), name);
  }
  // Any other value leaves the result as it was.
  for (int art : {5, 6, 128, 255}) {
    EXPECT_EQ(VerbindungsartBezeichnung(static_cast<std::uint8_t>(art), "alt"), "alt") << art;
    EXPECT_EQ(VerbindungsartBezeichnung(static_cast<std::uint8_t>(art)), "") << art;
  }
  // Unknown type codes, including 0 and the byte maximum, keep the fallback; etKreis shows that a
  // known type replaces it.
  for (int typ : {0, 11, 28, 34, 255})
    EXPECT_EQ(ElementtypBezeichnung(static_cast<std::uint8_t>(typ), "alt"), "alt") << typ;
  EXPECT_EQ(ElementtypBezeichnung(etKreis, "alt"), "Kreis");

  // Only Typ changes between the three lookups that follow; 99 matches no type, so the fallback
  // comes back.
  TAnimationselement e({0, 0}, {1, 1}, FarbeSchwarz, FarbeWeiss, false, nullptr);
  e.Typ = 99;
  EXPECT_EQ(ElementBezeichnung(e, "alt"), "alt");
  e.Typ = etSchieber;  // the base has no subtype: 0 is none of 505 to 507
  EXPECT_EQ(ElementBezeichnung(e, "alt"), "alt");
  e.Typ = etUhr;
  EXPECT_EQ(ElementBezeichnung(e, "alt"), "Uhr");
}

}  // namespace
}  // namespace qubra
