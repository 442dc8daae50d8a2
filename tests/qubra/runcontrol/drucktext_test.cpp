// The printed text of the input windows: grid rows as fixed fields counted in CP1252
// characters, and the frame of title and markers around a window's content.
#include "qubra/runcontrol/drucktext.h"

#include <gtest/gtest.h>

namespace qubra {
namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(Drucktext, GitterzeileInFeldernVonZwanzigZeichen) {
  const std::string lang(25, 'a');
  struct Fall {
    std::vector<std::string> zellen;
    std::string zeile;
  } faelle[] = {
      {{"x", "5"}, blanks(19) + "x | " + blanks(19) + "5"},
      {{}, ""},
      {{""}, blanks(20)},
      // Umlauts count once: "Größe" is five characters.
      {{"Größe", "0,5"}, blanks(15) + "Größe | " + blanks(17) + "0,5"},
      // A long cell keeps its whole width; a quote is text like any other.
      {{lang, "\"q\""}, lang + " | " + blanks(17) + "\"q\""},
      {{std::string(20, 'b')}, std::string(20, 'b')},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Gitterzeile(f.zellen), f.zeile);
}

TEST(Drucktext, TitelUndMarkenUmDenInhalt) {
  TDruckauftrag a;
  a.name = "Kernprogramm";
  a.inhalt = {"x = 1", "", "Ausgabe(x)"};
  EXPECT_EQ(Drucktext(a, "Versuch.prj"),
            (std::vector<std::string>{"QUBRA-Kernprogramm von \"Versuch.prj\":", "",
                                      "--- Kernprogramm-Anfang ---", "x = 1", "", "Ausgabe(x)",
                                      "--- Kernprogramm-Ende ---"}));
  // Without a project name the quotes stay empty.
  a.name = "Startwerte";
  a.inhalt.clear();
  EXPECT_EQ(Drucktext(a, ""),
            (std::vector<std::string>{"QUBRA-Startwerte von \"\":", "", "--- Startwerte-Anfang ---",
                                      "--- Startwerte-Ende ---"}));
}

}  // namespace
}  // namespace qubra
