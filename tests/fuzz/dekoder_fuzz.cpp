// Each decoder alone on bytes from outside. The first byte picks the decoder; the output never
// exceeds what the input can express (or the size asked for). A stream unpacked in steps from its
// start gives the first bytes of what it gives whole.
#include <algorithm>
#include <cstring>

#include "qubra/files/lzh.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/lzrw1kh.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view rest = qubfuzz::bytes(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {  // a whole stream, Good or Fast by its identifier
      const StromEntpackt e = StromEntpacken(rest, "f");
      // Fast: a 4-byte run item gives at most 4095 bytes, a chunk at most 32768;
      // Good: at most 60 bytes per code of at least one bit.
      QUBFUZZ_CHECK(e.daten.size() <= rest.size() * 1024 + 32768);
      // No stream decodes much beyond the largest picture, whatever size it states.
      QUBFUZZ_CHECK(e.daten.size() <= std::size_t{kGroessteEntpackteGroesse} + 32768);
      if (AngegebeneGroesse(rest).value_or(0) > kGroessteEntpackteGroesse)
        QUBFUZZ_CHECK(e.daten.empty() && !GepacktesBildZulaessig(rest));
      // Unpacked whole in memory: what the stream gave, unless the older format read it.
      const auto ganz = VollstaendigEntpackt(rest);
      if (ganz && AltesFormatDekodieren(rest).code != 0)
        QUBFUZZ_CHECK(e.fehler.empty() && *ganz == e.daten);
      if (!ganz) QUBFUZZ_CHECK(!e.fehler.empty());
      // The first bytes by themselves are those of the whole, no more than asked for; unpacked
      // up to a most, the contents are whole within it or none, and told as too many only when
      // they are.
      const std::size_t hoechstens = rest.size() % 4096;
      const std::string anfang = EntpackterAnfang(rest, hoechstens);
      QUBFUZZ_CHECK(anfang.size() <= hoechstens);
      if (ganz)
        QUBFUZZ_CHECK(anfang.size() == std::min(hoechstens, ganz->size()) &&
                      ganz->compare(0, anfang.size(), anfang) == 0);
      bool zuViel = false;
      const auto begrenzt = VollstaendigEntpackt(rest, nullptr, hoechstens, &zuViel);
      if (begrenzt) QUBFUZZ_CHECK(ganz && *begrenzt == *ganz && begrenzt->size() <= hoechstens);
      if (ganz && ganz->size() <= hoechstens) QUBFUZZ_CHECK(begrenzt == ganz);
      if (zuViel) QUBFUZZ_CHECK(!begrenzt && (!ganz || ganz->size() > hoechstens));
      // Unpacked in steps from the start (either format): at every step the first bytes of the
      // whole, at least as many as asked for where the whole has them; to its end, the whole.
      TAnfangsentpacker schritte(rest);
      for (std::uint64_t n = hoechstens;; n = 2 * n + 1) {
        QUBFUZZ_CHECK(schritte.Bis(n));
        const std::string_view d = schritte.Daten();
        if (ganz)
          QUBFUZZ_CHECK(d.size() >= std::min<std::uint64_t>(n, ganz->size()) &&
                        ganz->compare(0, d.size(), d) == 0);
        if (schritte.Ende()) break;
      }
      QUBFUZZ_CHECK(schritte.Ganz() == ganz.has_value());
      if (ganz) QUBFUZZ_CHECK(schritte.Daten() == *ganz);
      break;
    }
    case 1: {
      const AltEntpackt a = AltesFormatDekodieren(rest);
      QUBFUZZ_CHECK(a.daten.size() <= rest.size() * 1024 + 16384);
      QUBFUZZ_CHECK(a.code == 0 || (a.code >= 3 && a.code <= 6));
      QUBFUZZ_CHECK(a.daten.size() <= kGroessteEntpackteGroesse);
      break;
    }
    case 2: {  // the LZH bit stream with a size from the input
      if (rest.size() < 4) return 0;
      std::uint32_t groesse;
      std::memcpy(&groesse, rest.data(), 4);
      groesse %= 1u << 20;
      const lzh::Entpackt e = lzh::LZHEntpacken(rest.substr(4), groesse);
      // A damaged stream may end in a match that runs past the size (at most 60 bytes).
      QUBFUZZ_CHECK(e.daten.size() < std::size_t{groesse} + 60);
      QUBFUZZ_CHECK(e.daten.size() <= (rest.size() - 4) * 60 + 60);
      QUBFUZZ_CHECK(!e.vollstaendig || e.daten.size() == groesse);
      break;
    }
    default: {  // one LZRW1/KH block
      std::string aus = "vorher";
      const auto n = lzrw1kh::BlockEntpacken(rest, aus, lzrw1kh::kMaxBlock);
      QUBFUZZ_CHECK(aus.size() <= 6 + lzrw1kh::kMaxBlock);
      if (n) QUBFUZZ_CHECK(*n == aus.size() - 6);
      QUBFUZZ_CHECK(aus.compare(0, 6, "vorher") == 0);
      break;
    }
  }
  return 0;
}
