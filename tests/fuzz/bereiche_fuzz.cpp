// The range limits from outside: the first byte chooses the input, the rest is its bytes.
// 0: temp.dat, 1: "values" (beside a fixed temp.dat), 2: a bound expression. Every reader and
// writer runs over it; the working list must hold only numbers as bounds, never the error text
// (names and labels are the file's own text and may hold anything).
#include <optional>
#include <string>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/fqubrang.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

namespace {

std::string spalten(const std::string& s, std::size_t breite) {
  std::string r = s;
  r.resize(breite, ' ');
  return r;
}

// Standard set with x (0..10) and v relative to x, all three sets alike.
std::string festeBereichsdatei() {
  std::string t = "Standard\r\nAlternative 1\r\nAlternative 2\r\n1\r\n";
  for (const char* name : {"x", "v"})
    for (int satz = 0; satz < 3; ++satz)
      t += spalten(name, 20) + spalten(name[0] == 'v' ? "x" : "", 20) + spalten("0", 20) +
           spalten("10", 20) + "\r\n";
  return t;
}

void arbeitslistePruefen() {
  const std::string t = platform::files::readFile(PfadTempDwk).value_or("");
  std::size_t zeilen = 0;
  for (std::size_t a = 0; a < t.size(); ++zeilen) {
    const auto e = t.find("\r\n", a);
    QUBFUZZ_CHECK(e != std::string::npos);
    const std::string z = t.substr(a, e - a);
    QUBFUZZ_CHECK(z.size() <= 255);
    if (zeilen > 0) {
      QUBFUZZ_CHECK(z.size() >= 80);
      QUBFUZZ_CHECK(GrenzeAlsZahl(LeerzeichenEntfernen(z.substr(40, 20))).has_value());
      QUBFUZZ_CHECK(GrenzeAlsZahl(LeerzeichenEntfernen(z.substr(60, 20))).has_value());
    }
    a = e + 2;
  }
  QUBFUZZ_CHECK(zeilen <= 256);
}

void allesLesen() {
  BereichsgrenzenZuruecksetzenFuerTest();
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  QUBFUZZ_CHECK(Bereichsgrenzenstand.GefundeneZeilen <= 255);
  for (int r = 1; r <= Bereichsgrenzenstand.GefundeneZeilen; ++r)
    VariableAutoskalieren(r, liste, gitter);
  BereichsdateiSchreiben(nullptr, liste, gitter);
  QUBFUZZ_CHECK(ArbeitslisteSchreiben());
  arbeitslistePruefen();
  AusgabevariablenErmitteln();
  DoppelteVariablenPruefen();
  BereichsgrenzenAutoskalieren(true);
  arbeitslistePruefen();
  TBereichstabelle tabelle;
  QUBFUZZ_CHECK(BereichstabelleFuellen(tabelle) <= 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  platform::ui::Script::activate();
  platform::ui::Script::clear();
  // Duplicates are answered "Ignorieren", so every path runs on.
  platform::ui::Script::queueAnswer(platform::ui::IDIGNORE);
  static const bool bereit = [] {
    Tempverzeichnis = qubfuzz::scratch();
    Programmverzeichnis = qubfuzz::scratch();
    PfadeSetzen();
    return true;
  }();
  (void)bereit;
  const std::string_view rest = qubfuzz::bytes(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      qubfuzz::writeFile(PfadTempPwk, "{P   1}g:=2.25;\r\n{P   2}ausgabe(x, v, b[1,2]);\r\n");
      qubfuzz::writeFile(PfadTempDw2, "Standard\r\nx\r\nv\r\n");
      qubfuzz::writeFile(PfadValues, "");
      qubfuzz::writeFile(PfadTempDat, rest);
      allesLesen();
      break;
    case 1:
      qubfuzz::writeFile(PfadTempPwk, "{P   1}ausgabe(x, v);\r\n");
      qubfuzz::writeFile(PfadTempDw2, "Standard\r\nx\r\nv\r\n");
      qubfuzz::writeFile(PfadTempDat, festeBereichsdatei());
      qubfuzz::writeFile(PfadValues, rest);
      allesLesen();
      break;
    default: {
      const std::vector<std::string> pwk = {"{P   1}g:=2.25;", "{P   2}e:=1.6e-19;"};
      const std::string r =
          AusdruckBerechnen(KonstantenEinsetzen(std::string(rest), pwk, std::nullopt));
      QUBFUZZ_CHECK(r == FalscherAusdruck || GrenzeAlsZahl(r).has_value());
      break;
    }
  }
  return 0;
}
