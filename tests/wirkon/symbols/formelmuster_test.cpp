#include "wirkon/symbols/formelmuster.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace wirkon::symbols;

namespace {

struct SchieberFall {
  std::string text;
  bool schieber;
};

TEST(Schiebererkennung, FirstEightCharactersIgnoringAsciiCase) {
  const SchieberFall faelle[] = {
      {"Schieber (K1);", true},
      {"schieber (K1);", true},
      {"SCHIEBER", true},
      {"Schieber(S1)", true},
      {"SchieberXYZ", true},  // only the first 8 characters count
      {"Schiebe", false},     // 7 characters
      {"", false},
      {" Schieber (K1);", false},
      {"Schieb3r (K1)", false},
      {"ſchieber (K1)", false},  // not an ASCII letter, so not upper-cased to S
      {"Schiebär", false},
  };
  for (const auto& f : faelle) EXPECT_EQ(IstSchieberText(f.text), f.schieber) << f.text;
}

struct ParseFall {
  std::string text;
  std::optional<TBedingteDefinition> ergebnis;
};

TEST(Bedingungsparser, MarksAndParts) {
  using B = TBedingteDefinition;
  const ParseFall faelle[] = {
      {"0; if t > 5 then F1:=1", B{"t > 5", "1", "0"}},
      {"x; if t>5 then F1:=1", B{"t>5", "1", "x"}},
      {"x; if t>5 then F1 1", std::nullopt},  // no "="
      {"; if  then F1:=", B{"", "", ""}},
      {"a*2;IF x<1 THEN F:=b+1", B{"x<1", "b+1", "a*2"}},
      {"a; If x=1 Then F:=2", B{"x=1", "2", "a"}},  // "=" counts only after "then "
      // An "f" not right after the "i" drops the "i"; the search for "i" goes on after it.
      {"s; i f if y then G:=1", B{"y", "1", "s"}},
      {"s; ix if y then G:=3", std::nullopt},  // the f of "if" dropped the i of "ix"
      {"s; iif y then G:=3", std::nullopt},    // the second i does not replace the first
      // "t" not followed by "hen " is dropped; the next t is tried.
      {"s; if tt>0 then G:=1", B{"tt>0", "1", "s"}},
      {"s; if a thenG:=1", std::nullopt},      // no blank after then
      {"0;if x then F:=1", B{"x", "1", "0"}},  // text between "if" and "then" taken by position
      {"Schieber (F1)", std::nullopt},
      {"a+b", std::nullopt},
      // Never reading outside the text.
      {"", std::nullopt},
      {";", std::nullopt},
      {";;;;;", std::nullopt},         // 5 characters: not parsed
      {"; if x", std::nullopt},        // "if" without "then"
      {"; if x the", std::nullopt},    // "then" cut off by the end
      {"; if x then", std::nullopt},   // no blank after it
      {"; if x then ", std::nullopt},  // no "="
      {"a;if", std::nullopt},
      // Non-ASCII characters count as one character each.
      {"ä; if ö > 1 then Größe:=ü", B{"ö > 1", "ü", "ä"}},
  };
  for (const auto& f : faelle) {
    auto r = BedingungZerlegen(f.text);
    ASSERT_EQ(r.has_value(), f.ergebnis.has_value()) << f.text;
    if (r) {
      EXPECT_EQ(*r, *f.ergebnis) << f.text;
    }
  }
}

// The positions of a text of `laenge` characters whose "=" of ":=" stands at `gleich`.
std::string MitGleichheitszeichenAn(int gleich, int laenge, const std::string& zeichen = "x") {
  std::string kopf = "0; if t>1 then F1:";
  std::string t = kopf;
  int n = static_cast<int>(kopf.size());
  while (n < gleich - 1) {
    t += zeichen;
    ++n;
  }
  t += "=";
  ++n;
  while (n < laenge) {
    t += "1";
    ++n;
  }
  return t;
}

TEST(Bedingungsparser, MarksPastPosition249AreNotFound) {
  // ASCII fill: characters and bytes agree.
  auto an249 = BedingungZerlegen(MitGleichheitszeichenAn(249, 255));
  ASSERT_TRUE(an249.has_value());
  EXPECT_EQ(an249->Dann, std::string(6, '1'));
  EXPECT_FALSE(BedingungZerlegen(MitGleichheitszeichenAn(250, 255)).has_value());
  EXPECT_FALSE(BedingungZerlegen(MitGleichheitszeichenAn(255, 255)).has_value());

  // The limit counts characters, not UTF-8 bytes: "ä" is one character (one CP1252 byte).
  auto umlaute = BedingungZerlegen(MitGleichheitszeichenAn(249, 255, "ä"));
  ASSERT_TRUE(umlaute.has_value());
  EXPECT_FALSE(BedingungZerlegen(MitGleichheitszeichenAn(250, 255, "ä")).has_value());
}

TEST(Bedingungsparser, LongTextsEndWhereTheTextEnds) {
  // 255 characters of one kind each: nothing is found, nothing is read beyond them.
  for (char c : {';', 'i', 't', '=', ' '})
    EXPECT_FALSE(BedingungZerlegen(std::string(255, c)).has_value()) << c;
  EXPECT_FALSE(BedingungZerlegen(std::string(1000, ';')).has_value());
}

}  // namespace
