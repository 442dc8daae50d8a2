// The model editor's object stream from outside: a diagram is loaded, saved, loaded and saved
// again; the two saved forms are the same bytes. The first byte gives the format version.
#include <QGuiApplication>

#include <cstdlib>

#include "tests/fuzz/fuzzhilfen.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/streams.h"
#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolklassen.h"

using namespace wirkon::core;

namespace {

std::unique_ptr<TListeVisuellerObjekte> laden(const std::string& daten, int version) {
  TObjectStream r(daten);
  r.FormatversionSetzen(version);
  auto d = r.BesitzLesen<TListeVisuellerObjekte>();
  r.WaisenPruefen();
  return d;
}

std::string speichern(const TListeVisuellerObjekte& d, int version) {
  TObjectStream w;
  w.FormatversionSetzen(version);
  w.ObjektSchreiben(&d);
  return w.Inhalt();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registriert = [] {
    // Symbols measure their fonts: a GUI application without a screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_wkn";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    VisobjKlassenRegistrieren();
    wirkon::symbols::SymbolklassenRegistrieren();
    return true;
  }();
  (void)registriert;
  if (size < 1) return 0;
  const int version = 1 + data[0] % 5;
  std::unique_ptr<TListeVisuellerObjekte> erst;
  try {
    erst = laden(std::string(qubfuzz::bytes(data + 1, size - 1)), version);
  } catch (const EStreamError&) {
    return 0;  // damaged: refused
  }
  if (!erst) return 0;
  const std::string eins = speichern(*erst, version);
  std::unique_ptr<TListeVisuellerObjekte> zweit;
  try {
    zweit = laden(eins, version);
  } catch (const EStreamError& e) {
    qubfuzz::fault(e.what());  // what we wrote must load
  }
  QUBFUZZ_CHECK(zweit);
  QUBFUZZ_CHECK(speichern(*zweit, version) == eins);
  return 0;
}
