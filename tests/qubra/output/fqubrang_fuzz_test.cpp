// The readers of temp.dat, "values" and bound expressions against the committed corpus and
// seeded random mutations of it: no crash, no hang, and a working list that every reader takes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/fqubrang.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using Uhr = std::chrono::steady_clock;

// Runs the readers of temp.dat, values and bound expressions against the committed corpus, first
// each file unchanged and then as seeded random mutations, within a 20-second budget per test.
// korpus loads the corpus files with a given name prefix, and veraendern mutates a text.
// allesLesen pushes the current files through reading, autoscaling, writing, discovery, the
// duplicate check and the table, validating the working list twice with arbeitslisteGueltig. Fixed
// seeds make each failing input repeatable, and the scoped trace names the corpus file and
// iteration.
std::vector<std::pair<std::string, std::string>> korpus(const std::string& praefix) {
  std::vector<std::pair<std::string, std::string>> r;
  for (const auto& e : std::filesystem::directory_iterator(QUB_FUZZ_KORPUS)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(praefix, 0) == 0)
      r.emplace_back(name, platform::files::readFile(e.path().string()).value_or(""));
  }
  // Directory order is unspecified, so sorting by name keeps the files, and the random stream each
  // one meets, in the same order on every run.
  std::sort(r.begin(), r.end());
  return r;
}

std::string veraendern(std::string s, std::mt19937& rng) {
  // sizeof counts the whole array, so subtracting 1 leaves out only the final terminator, and the
  // embedded NUL and the characters after it can be picked.
  static const char zeichen[] = "()*+-/^eE.,0123456789 \r\n\0=[]/";
  const int schritte = 1 + static_cast<int>(rng() % 4);
  for (int k = 0; k < schritte; ++k) {
    // On an empty text p is 0, which insert and erase accept.
    const std::size_t p = s.empty() ? 0 : rng() % s.size();
    // Each step either overwrites one byte, inserts a listed character, erases up to 40 bytes,
    // duplicates up to 300 bytes in place, or cuts the text short.
    switch (rng() % 5) {
      case 0:
        if (!s.empty()) s[p] = static_cast<char>(rng());
        break;
      case 1:
        s.insert(p, 1, zeichen[rng() % (sizeof zeichen - 1)]);
        break;
      case 2:
        s.erase(p, 1 + rng() % 40);
        break;
      case 3:
        s.insert(p, s.substr(p, rng() % 300));
        break;
      default:
        s.resize(s.empty() ? 0 : rng() % s.size());
        break;
    }
  }
  return s;
}

// The working list must hold no error text and end every line with CRLF. Lines are limited to 255
// characters, each line after the header needs numeric bounds in columns 40–59 and 60–79, and
// there are at most 256 lines.
void arbeitslisteGueltig() {
  const std::string t = platform::files::readFile(PfadTempDwk).value_or("");
  ASSERT_EQ(t.find(FalscherAusdruck), std::string::npos);
  std::size_t zeilen = 0;
  for (std::size_t a = 0; a < t.size(); ++zeilen) {
    const auto e = t.find("\r\n", a);
    ASSERT_NE(e, std::string::npos);
    const std::string z = t.substr(a, e - a);
    ASSERT_LE(z.size(), 255u);
    if (zeilen > 0) {
      ASSERT_TRUE(GrenzeAlsZahl(LeerzeichenEntfernen(z.substr(40, 20))).has_value()) << z;
      ASSERT_TRUE(GrenzeAlsZahl(LeerzeichenEntfernen(z.substr(60, 20))).has_value()) << z;
    }
    a = e + 2;
  }
  ASSERT_LE(zeilen, 256u);
}

void allesLesen() {
  // Clears the shared state so nothing from the previous input carries over.
  BereichsgrenzenZuruecksetzenFuerTest();
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  ASSERT_LE(Bereichsgrenzenstand.GefundeneZeilen, 255);
  for (int r = 1; r <= Bereichsgrenzenstand.GefundeneZeilen; ++r)
    VariableAutoskalieren(r, liste, gitter);
  BereichsdateiSchreiben(nullptr, liste, gitter);
  ASSERT_TRUE(ArbeitslisteSchreiben());
  arbeitslisteGueltig();
  AusgabevariablenErmitteln();
  DoppelteVariablenPruefen();
  BereichsgrenzenAutoskalieren(true);
  arbeitslisteGueltig();
  TBereichstabelle tabelle;
  ASSERT_LE(BereichstabelleFuellen(tabelle), 255);
}

class BereichsgrenzenFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    qubtest::bereichsumgebungEinrichten();
    qubtest::writeFile(PfadTempPwk, "{P   1}g:=2.25;\r\n{P   2}ausgabe(x, v, b[1,2]);\r\n");
    qubtest::laufdatenSchreiben({"x", "v", "w"}, {{1, 2, 3}, {-4, 5, 1e-19}});
  }
};

TEST_F(BereichsgrenzenFuzz, Bereichsdateien) {
  std::mt19937 rng(4101);
  const auto dateien = korpus("dat_");
  ASSERT_FALSE(dateien.empty());
  const auto ende = Uhr::now() + std::chrono::seconds(20);
  // The first dateien.size() iterations use the files unchanged and later ones use mutations. The
  // loop stops after 200 inputs or 20 seconds.
  for (int i = 0; i < 200 && Uhr::now() < ende; ++i) {
    const auto& [name, inhalt] = dateien[static_cast<std::size_t>(i) % dateien.size()];
    const std::string dat = i < static_cast<int>(dateien.size()) ? inhalt : veraendern(inhalt, rng);
    qubtest::writeFile(PfadTempDat, dat);
    SCOPED_TRACE(name + " #" + std::to_string(i));
    allesLesen();
    // An ASSERT inside a helper only leaves the helper, so the test stops here after the first
    // fatal failure.
    if (HasFatalFailure()) return;
  }
}

TEST_F(BereichsgrenzenFuzz, Wertedateien) {
  std::mt19937 rng(4102);
  // temp.dat stays one unmutated corpus file, so only values varies.
  qubtest::writeFile(PfadTempDat, korpus("dat_").front().second);
  for (const auto& [name, inhalt] : korpus("values_")) {
    for (int i = 0; i < 60; ++i) {
      // Iteration 0 of each values file is the file itself.
      qubtest::writeFile(PfadValues, i == 0 ? inhalt : veraendern(inhalt, rng));
      SCOPED_TRACE(name + " #" + std::to_string(i));
      allesLesen();
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(BereichsgrenzenFuzz, Ausdruecke) {
  std::mt19937 rng(4103);
  const auto ausdruecke = korpus("ausdruck_");
  ASSERT_FALSE(ausdruecke.empty());
  std::vector<std::string> zeilen;
  for (const auto& [name, inhalt] : ausdruecke) {
    std::size_t a = 0;
    while (a < inhalt.size()) {
      // Lines are split at \n only, so a \r before it stays in the line and is tested too.
      const auto e = inhalt.find('\n', a);
      zeilen.push_back(inhalt.substr(a, e == std::string::npos ? std::string::npos : e - a));
      if (e == std::string::npos) break;
      a = e + 1;
    }
  }
  const std::vector<std::string> pwk = {"{P   1}g:=2.25;", "{P   2}e:=1.6e-19;"};
  const auto ende = Uhr::now() + std::chrono::seconds(20);
  for (int i = 0; i < 20000 && Uhr::now() < ende; ++i) {
    const std::string& basis = zeilen[static_cast<std::size_t>(i) % zeilen.size()];
    const std::string text = i < static_cast<int>(zeilen.size()) ? basis : veraendern(basis, rng);
    // Constants come only from the two pwk lines, and std::nullopt supplies no start values.
    const std::string r = AusdruckBerechnen(KonstantenEinsetzen(text, pwk, std::nullopt));
    // Every result must be the error text or a number that GrenzeAlsZahl reads.
    ASSERT_TRUE(r == FalscherAusdruck || GrenzeAlsZahl(r).has_value()) << text << " -> " << r;
  }
}

}  // namespace
}  // namespace qubra
