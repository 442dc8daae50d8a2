// A project file as the open dialog examines it: header, settings block, remarks at the offset
// the block names, and the preview unpacked (no larger than a preview) and loaded as a picture.
// The file must stay as it was.
#include <QImage>

#include "platform/files/paths.h"
#include "qubra/files/entpackbudget.h"
#include "qubra/project/projektinfo.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string pfad = qubfuzz::scratch() + "/x.prj";
  std::string bytes(qubfuzz::bytes(data, size));
  qubfuzz::containerSizeFollowsInput(bytes, 38);
  if (!qubfuzz::writeFile(pfad, bytes)) return 0;
  for (const bool mitVorschau : {false, true}) {
    const TProjektinfo info = ProjektInfoLesen(pfad, mitVorschau);
    QUBFUZZ_CHECK(info.Ergebnis != TProjektinfoErgebnis::KeineDatei);
    QUBFUZZ_CHECK(info.Gueltig() || (info.Bemerkungen.empty() && !info.Vorschau));
    QUBFUZZ_CHECK(info.BemerkungenVorhanden || (info.Bemerkungen.empty() && !info.Vorschau));
    QUBFUZZ_CHECK(mitVorschau || !info.Vorschau);
    // A preview is never larger than the largest one at 32 bits.
    constexpr std::size_t kGroessteVorschau =
        std::size_t{kVorschaubreiteProjekt} * kGroessteVorschauhoehe * 4 + kBmpKoepfe;
    QUBFUZZ_CHECK(!info.Vorschau || info.Vorschau->size() <= kGroessteVorschau);
    if (info.Vorschau) {
      QImage bild;
      bild.loadFromData(reinterpret_cast<const uchar*>(info.Vorschau->data()),
                        static_cast<int>(std::min<std::size_t>(info.Vorschau->size(), 1u << 30)),
                        "BMP");
    }
  }
  QUBFUZZ_CHECK(platform::files::readFile(pfad) == bytes);
  return 0;
}
