// The whole text of one diagram with every kind of symbol under each method, against frozen
// files. QUB_GOLDEN_UPDATE=1 rewrites the files (review the difference before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/wirkon/generator/vollmodell.h"

namespace wirkon::generator::test {
namespace {

TEST(GoldeneTexte, JedeMethode) {
  VisobjKlassenRegistrieren();
  SymbolklassenRegistrieren();
  const bool neu = std::getenv("QUB_GOLDEN_UPDATE") != nullptr;
  for (const auto& v : kVarianten) {
    Modell m;
    Vollmodell(m);
    const std::string text = Text(m.Erzeugen(OptionenFuer(v)));
    // A diagram the editor would hand over without a question.
    ASSERT_EQ(m.Erzeuger.Erzeugbar, 1);
    ASSERT_EQ(m.Erzeuger.Syntaxfehler + m.Erzeuger.UngueltigeSymbole, 0);
    ASSERT_EQ(m.Erzeuger.MaxVerzoegerung, 2);
    const std::string pfad = std::string(QUB_GOLDEN_DIR) + "/" + v.datei + ".txt";
    if (neu) {
      std::ofstream(pfad, std::ios::binary) << text;
      continue;
    }
    std::ifstream in(pfad, std::ios::binary);
    ASSERT_TRUE(in) << pfad;
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(text, s.str()) << v.datei;
  }
}

}  // namespace
}  // namespace wirkon::generator::test
