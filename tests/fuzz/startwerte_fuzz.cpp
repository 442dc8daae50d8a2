// var.dat from outside: the start-values window reads it into rows, writes them back and commits
// them in both editing modes, which runs every reader of var.dat (range bounds, the variable
// scanner). Cells must be single lines of at most 40 characters without edge blanks; what the
// window writes is lines of exactly 200 characters and reads back to itself.
#include <string>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/startwerte.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

namespace {

void zellenPruefen(const std::vector<TStartwertzeile>& zeilen) {
  for (const TStartwertzeile& z : zeilen)
    for (const std::string& zelle : z) {
      const std::string c = platform::cp1252::fromUtf8(zelle);
      QUBFUZZ_CHECK(c.size() <= StartwerteSpaltenbreite);
      QUBFUZZ_CHECK(c.empty() || (c.front() != ' ' && c.back() != ' '));
      for (char ch : c) QUBFUZZ_CHECK(static_cast<unsigned char>(ch) >= 0x20);
    }
}

void textPruefen(const std::string& text) {
  for (std::size_t a = 0; a < text.size();) {
    const auto e = text.find("\r\n", a);
    QUBFUZZ_CHECK(e == a + 200);
    for (std::size_t i = a; i < e; ++i) QUBFUZZ_CHECK(static_cast<unsigned char>(text[i]) >= 0x20);
    a = e + 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ui::Script::activate();
  platform::ui::Script::clear();
  static const bool bereit = [] {
    Tempverzeichnis = qubfuzz::scratch();
    Programmverzeichnis = qubfuzz::scratch();
    PfadeSetzen();
    qubfuzz::writeFile(PfadTempPwk, "{P   1}g:=2.25;\r\n{P   2}ausgabe(x, b[1,2]);\r\n");
    return true;
  }();
  (void)bereit;
  const std::string eingabe(qubfuzz::bytes(data, size));

  const auto zeilen = StartwerteAusText(eingabe);
  zellenPruefen(zeilen);
  const std::string text = StartwerteAlsText(zeilen);
  textPruefen(text);
  QUBFUZZ_CHECK(StartwerteAlsText(StartwerteAusText(text)) == text);

  // The window's commits over the file, as typed in both editable modes.
  for (const TStartwertemodus modus : {TStartwertemodus::Editierbar, TStartwertemodus::NurZahlen}) {
    qubfuzz::writeFile(PfadVarDat, eingabe);
    qubfuzz::writeFile(StartAltPfad(), eingabe);
    TStartwerteBearbeitung b;
    b.Modus = modus;
    b.Laden();
    QUBFUZZ_CHECK(!b.Zeilen.empty());
    QUBFUZZ_CHECK(b.Anzahl == static_cast<int>(zeilen.size()));
    zellenPruefen(b.Zeilen);
    b.Neu();
    b.VorgabeKopieren();
    const auto ergebnis = b.Uebernehmen();
    const std::string nachher = platform::files::readFile(PfadVarDat).value_or("");
    if (ergebnis == TStartwerteBearbeitung::Ergebnis::Uebernommen)
      textPruefen(nachher);
    else
      QUBFUZZ_CHECK(nachher == eingabe);  // numbers only: the state of creation is back
    b.Zuruecksetzen();
  }
  return 0;
}
