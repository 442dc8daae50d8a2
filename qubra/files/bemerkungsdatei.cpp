/*
 * Converts the remarks file between its disk form (CP1252 with CR LF line ends) and an editor's
 * UTF-8 text with "\n" breaks. Reading first turns every line end into "\n" and then converts.
 * Writing first converts and then puts CR LF after each line, in one atomic write.
 */
#include "qubra/files/bemerkungsdatei.h"

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"

namespace qubra {

std::string BemerkungenLesen(std::string_view pfad) {
  const auto bytes = platform::files::readFile(pfad);
  if (!bytes) return {};
  std::string zeilen;
  zeilen.reserve(bytes->size());
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    const char c = (*bytes)[i];
    if (c == '\r') {
      // A CR followed by an LF is one line end. Skipping the LF keeps "a\r\nb" from becoming
      // "a\n\nb". A lone LF passes through unchanged as an ordinary character.
      if (i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') ++i;
      zeilen += '\n';
    } else {
      zeilen += c;
    }
  }
  return platform::cp1252::toUtf8(zeilen);
}

bool BemerkungenSchreiben(std::string_view pfad, std::string_view text, std::string* fehler) {
  const std::string bytes = platform::cp1252::fromUtf8(text);
  std::string datei;
  // Leaves room for about one CR per 16 bytes of text, plus a final pair.
  datei.reserve(bytes.size() + bytes.size() / 16 + 2);
  std::size_t anfang = 0;
  // An empty text writes an empty file. Both "a\nb" and "a\nb\n" give "a\r\nb\r\n": after the last
  // "\n", anfang equals the size and no further line is added.
  while (anfang < bytes.size()) {
    std::size_t ende = bytes.find('\n', anfang);
    if (ende == std::string::npos) ende = bytes.size();
    datei.append(bytes, anfang, ende - anfang);
    datei += "\r\n";
    anfang = ende + 1;
  }
  return platform::files::writeFileAtomic(pfad, datei, fehler);
}

}  // namespace qubra
