// The compiler's report from outside, at both ends. Input: fpc's output, NUL, the compiled
// source, NUL, the driver's configuration file, NUL, fpc's English message file, NUL, its German
// one. The driver reads its configuration and fpc's output, puts the message into German and
// writes t.err as it would; run control reads that t.err, and also the output itself
// as a t.err. A report with an error reads as an error, one without as a clean compile; an
// error on a marked line names the marker's kind; no line of the report is longer than what it
// quotes plus a short frame.
#include <string>

#include "qubra/coreprogram/textzeilen.h"
#include "qubra/runcontrol/ablaufsteuerung.h"
#include "runtime/tpcw/compilertreiber.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace {

bool ohneZeilenende(const tpcw::Zeilen& zeilen) {
  for (const std::string& z : zeilen)
    if (z.find_first_of("\r\n") != std::string::npos) return false;
  return true;
}

qubra::Compilerergebnis lesen(const std::string& pfad) {
  return qubra::CompilerergebnisLesen(qubra::coreprogram::zeilenLesen(pfad));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string terr = qubfuzz::scratch() + "/t.err";
  const auto teile = qubfuzz::parts<5>(data, size);
  const std::string_view ausgabe = teile[0];
  // The source as the generator writes it.
  const tpcw::Zeilen quelltext = qubra::coreprogram::zeilenTeilen(teile[1]);

  // The configuration's switches, then the call's.
  tpcw::Aufruf aufruf;
  for (const std::string& schalter : tpcw::konfigurationLesen(teile[2]))
    tpcw::argumentAnwenden(aufruf, schalter);
  tpcw::argumentAnwenden(aufruf, "kern.pas");
  (void)tpcw::fpcArgumente(aufruf, "kern.exe");

  // The driver's report.
  std::optional<tpcw::Compilermeldung> meldung = tpcw::ersteFehlermeldung(ausgabe);
  if (meldung) {
    const tpcw::Compilermeldung englisch = *meldung;
    meldung = tpcw::aufDeutsch(englisch, tpcw::meldungsdateiLesen(teile[3]),
                               tpcw::meldungsdateiLesen(teile[4]));
    // Only the text after the kind changes; each placeholder of the German text is a piece of
    // the English one.
    const std::size_t art = englisch.text.find(": ") + 2;
    QUBFUZZ_CHECK(meldung->text.substr(0, art) == englisch.text.substr(0, art));
    QUBFUZZ_CHECK(meldung->datei == englisch.datei && meldung->zeile == englisch.zeile &&
                  meldung->spalte == englisch.spalte);
    QUBFUZZ_CHECK(meldung->text.size() <= englisch.text.size() * (teile[4].size() + 1));
  }
  // What the report may quote: the input and the message as written.
  const std::size_t zitat = size + (meldung ? meldung->text.size() : 0);
  const tpcw::Zeilen bericht =
      meldung ? tpcw::fehlerbericht(*meldung, "kern.pas", quelltext)
              : tpcw::erfolgsbericht("kern.pas", tpcw::uebersetzteZeilen(ausgabe), 0.5);
  for (const std::string& z : bericht) QUBFUZZ_CHECK(z.size() <= 2 * zitat + 200);
  tpcw::Aufruf schreiber;
  schreiber.bericht = terr;
  QUBFUZZ_CHECK(tpcw::berichtSchreiben(schreiber, bericht));

  // Run control's reading of it.
  const qubra::Compilerergebnis r = lesen(terr);
  using Stand = qubra::Compilerergebnis::Stand;
  QUBFUZZ_CHECK(r.stand == (meldung ? Stand::Fehler : Stand::Fehlerfrei));
  // (fpc's messages hold no line ends of their own.)
  if (meldung && bericht.size() == 4 && ohneZeilenende(bericht) && tpcw::hatZeilenmarke(bericht[2]))
    QUBFUZZ_CHECK(r.quelle == bericht[2][1]);
  QUBFUZZ_CHECK(r.meldung.size() <= 4 * zitat + 200);

  // fpc's output itself as t.err.
  if (!qubfuzz::writeFile(terr, ausgabe)) return 0;
  const qubra::Compilerergebnis roh = lesen(terr);
  QUBFUZZ_CHECK(roh.stand != Stand::Offen);
  QUBFUZZ_CHECK(roh.meldung.size() <= 2 * size + 200);
  return 0;
}
