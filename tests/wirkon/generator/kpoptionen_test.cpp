/*
 * Tests TKPOptionen as a raw 1546-byte record made of single option bytes and 256-byte text
 * fields, each with a length byte. The tests pin the default bytes. They check that text setters
 * touch only the length byte and the new characters, and that texts are cut at 255 CP1252 bytes.
 * They also check how out-of-range stored bytes map to effective methods, and that AusBytes
 * zero-fills after a short source.
 */
#include "wirkon/generator/kpoptionen.h"

#include <gtest/gtest.h>

#include <string>

namespace wirkon::generator {
namespace {

// The stored form of a text field: length byte, characters, zero tail.
std::string Textfeld(const std::string& s) {
  // s must be at most 255 bytes. "0.1" gives 3, '0', '.', '1', then 252 zeros.
  std::string f(256, '\0');
  f[0] = static_cast<char>(s.size());
  f.replace(1, s.size(), s);
  return f;
}

TEST(KPOptionen, DefaultRecordByteForByte) {
  std::string erwartet;
  erwartet += '\0';  // Integration
  erwartet += '\0';  // Differentiation
  erwartet += Textfeld("0") + Textfeld("0.1");
  erwartet += '\0';  // Abbruch
  erwartet += Textfeld("10") + Textfeld("t > 10");
  erwartet += std::string("\x01\x01\x01\x05\x02\x00", 6);  // Kommentare .. Versionswort, Ausgabe
  erwartet += Textfeld("10") + Textfeld("1");
  erwartet += '\0';  // Pseudo
  // 1+1+512+1+512+6+512+1 = 1546 bytes.
  ASSERT_EQ(erwartet.size(), 1546u);

  const TKPOptionen o;
  EXPECT_EQ(sizeof(o.Roh()), 1546u);
  EXPECT_EQ(std::string(o.Roh().begin(), o.Roh().end()), erwartet);
  EXPECT_EQ(o.Versionswort(), 0x0205);
  EXPECT_EQ(o.Reserviert(), 1);
  EXPECT_EQ(o.t0(), "0");
  EXPECT_EQ(o.Bedingung(), "t > 10");
  EXPECT_EQ(o.Ablage(), "1");
}

TEST(KPOptionen, SettingATextKeepsTheBytesBehindIt) {
  TKPOptionen o;
  // This junk lies beyond the four characters that dtSetzen writes, so it survives both the setter
  // and the copy.
  o.Roh()[TKPOptionen::OfsDt + 200] = 0xAB;  // junk after the text, as older files carry
  o.dtSetzen("0.05");
  TKPOptionen kopie = o;
  EXPECT_EQ(kopie.Roh()[TKPOptionen::OfsDt], 4);
  EXPECT_EQ(kopie.Roh()[TKPOptionen::OfsDt + 200], 0xAB);
  EXPECT_EQ(kopie.dt(), "0.05");
  // Shortening writes no zeros over the old characters either.
  kopie.dtSetzen("1");
  // Writing "1" over "0.05" sets the length to 1 and byte 1 to '1'. Byte 2 still holds the old
  // '.'.
  EXPECT_EQ(kopie.Roh()[TKPOptionen::OfsDt + 2], '.');
}

TEST(KPOptionen, EveryTextIsCutTo255Cp1252Bytes) {
  for (auto feld : {TKPText::t0, TKPText::dt, TKPText::tEnde, TKPText::Bedingung,
                    TKPText::Zeitschritte, TKPText::Ablage}) {
    TKPOptionen o;
    const TKPOptionen vorher = o;
    o.TextSetzen(feld, std::string(300, 'x'));
    const std::size_t ofs = TKPOptionen::TextOffset(feld);
    EXPECT_EQ(o.Roh()[ofs], 255);
    EXPECT_EQ(o.TextBytes(feld), std::string(255, 'x'));
    // Nothing after the field changed.
    for (std::size_t i = ofs + 256; i < TKPOptionen::Groesse; ++i)
      ASSERT_EQ(o.Roh()[i], vorher.Roh()[i]) << "byte " << i;
  }
  // Umlauts count as one byte each.
  TKPOptionen o;
  std::string lang;
  // In UTF-8 these are 600 bytes. In CP1252 each "ä" is one byte 0xE4, so 255 of them remain.
  for (int i = 0; i < 300; ++i) lang += "ä";
  o.t0Setzen(lang);
  EXPECT_EQ(o.TextBytes(TKPText::t0), std::string(255, '\xE4'));
}

TEST(KPOptionen, EffectiveValuesOfStoredBytes) {
  struct Fall {
    std::uint8_t integration, differentiation, abbruch, pseudo;
    TIntegrationsverfahren iv;
    TDifferentiationsverfahren dv;
    bool bedingung, pseudoWirksam;
  };
  // In these rows, Pseudo is effective only with the Euler method. Abbruch 1 selects the
  // condition, while 0, 2 and 255 do not.
  const Fall faelle[] = {
      {0, 0, 0, 1, ivEuler, dvDifferenzenquotient, false, true},
      {2, 2, 1, 0, ivRungeKutta, dvFuenfpunkteNaeherung, true, false},
      {1, 1, 2, 1, ivEulerVerbessert, dvQuadratischeNaeherung, false, false},
      {2, 0, 0, 1, ivRungeKutta, dvDifferenzenquotient, false, false},
      {3, 9, 255, 1, ivEuler, dvDifferenzenquotient, false, true},  // above 2 counts as Euler
  };
  for (const auto& f : faelle) {
    TKPOptionen o;
    o.IntegrationSetzen(f.integration);
    o.DifferentiationSetzen(f.differentiation);
    o.AbbruchSetzen(f.abbruch);
    o.PseudoSetzen(f.pseudo);
    EXPECT_EQ(o.IntegrationWirksam(), f.iv);
    EXPECT_EQ(o.DifferentiationWirksam(), f.dv);
    EXPECT_EQ(o.AbbruchDurchBedingung(), f.bedingung);
    EXPECT_EQ(o.PseudoWirksam(), f.pseudoWirksam);
  }
}

TEST(KPOptionen, ShortSourceLeavesTheRestZero) {
  // Only Integration and Differentiation come from the source. Every other byte is 0, so t0 has
  // length 0.
  const std::uint8_t kurz[] = {2, 1};
  const auto o = TKPOptionen::AusBytes(kurz, sizeof kurz);
  EXPECT_EQ(o.Integration(), 2);
  EXPECT_EQ(o.Differentiation(), 1);
  EXPECT_EQ(o.t0(), "");
  EXPECT_EQ(o.Pseudo(), 0);
}

}  // namespace
}  // namespace wirkon::generator
