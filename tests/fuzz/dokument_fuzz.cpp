// Model-editor documents (.wkn) from outside, through the file as the editor reads them. A
// document that loads is saved, loaded and saved again: the same bytes. A document that does
// not load leaves the document object as it was. With the first byte odd, cuts of the rest are
// loaded too: at every offset of a small input, at a bounded number of offsets spread over a
// larger one (so that the fuzzer keeps exploring).
#include <QGuiApplication>

#include <cstdlib>

#include "platform/files/paths.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/visobj.h"
#include "wirkon/files/files.h"
#include "wirkon/symbols/symbolklassen.h"

using namespace wirkon;

namespace {

std::uint8_t laden(files::TWKN_File& w, const std::string& pfad) {
  w.Oeffnen(pfad);
  if (const std::uint8_t status = w.Status(); status != files::dsOk) return status;
  try {
    w.Laden();
  } catch (const core::EStreamError&) {
    return 255;
  }
  return w.Status();
}

std::string lesen(const std::string& pfad) {
  return platform::files::readFile(pfad).value_or(std::string());
}

// Loads the bytes into a document object that holds a diagram already; what a failed load
// must keep.
bool probe(files::TWKN_File& w, std::string_view bytes, const std::string& pfad) {
  if (!qubfuzz::writeFile(pfad, bytes)) qubfuzz::fault("scratch file");
  const core::TListeVisuellerObjekte* vorher = w.Objekte.get();
  const std::size_t anzahl = vorher->Anzahl();
  const int rahmen = w.Rahmenliste->Anzahl();
  if (laden(w, pfad) == files::dsOk) return true;
  QUBFUZZ_CHECK(w.Objekte.get() == vorher);
  QUBFUZZ_CHECK(w.Objekte->Anzahl() == anzahl);
  QUBFUZZ_CHECK(w.Rahmenliste->Anzahl() == rahmen);
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    // Symbols measure their fonts: a GUI application without a screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_dokument";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    core::VisobjKlassenRegistrieren();
    symbols::SymbolklassenRegistrieren();
    boxes::BoxesKlassenRegistrieren();
    boxes::BildmeldungSetzen([](const std::string&) {});
    return true;
  }();
  (void)bereit;
  if (size < 1) return 0;
  const std::string pfad = qubfuzz::scratch() + "/probe.wkn";
  const std::string_view bytes = qubfuzz::bytes(data + 1, size - 1);

  files::TWKN_File w;
  w.setClock([] { return 46000.0; });
  w.Objekte->Einfuegen(
      symbols::NeuesSymbol(core::oaKonstante, nullptr, 1, {50, 50}, core::sgKlein));

  if (data[0] % 2 == 1) {
    constexpr std::size_t kAlle = 256, kSchnitte = 64;
    const std::size_t n = bytes.size();
    if (n <= kAlle) {
      for (std::size_t i = 0; i < n; ++i) probe(w, bytes.substr(0, i), pfad);
    } else {
      for (std::size_t i = 0; i < kSchnitte; ++i)
        probe(w, bytes.substr(0, n * i / kSchnitte), pfad);
    }
  }
  if (!probe(w, bytes, pfad)) return 0;

  // What loaded is written in the newest version and must load back to the same bytes.
  const std::string eins = qubfuzz::scratch() + "/eins.wkn";
  w.Vorbereiten(eins, 5);
  w.Speichern();
  QUBFUZZ_CHECK(w.Status() == files::dsOk);
  files::TWKN_File zweit;
  zweit.setClock([] { return 46000.0; });
  QUBFUZZ_CHECK(laden(zweit, eins) == files::dsOk);
  const std::string zwei = qubfuzz::scratch() + "/zwei.wkn";
  zweit.Vorbereiten(zwei, 5);
  zweit.Speichern();
  QUBFUZZ_CHECK(zweit.Status() == files::dsOk);
  QUBFUZZ_CHECK(lesen(zwei) == lesen(eins));
  return 0;
}
