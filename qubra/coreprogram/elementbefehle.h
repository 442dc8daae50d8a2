// Element commands addressing several elements at once: «element_sichtbar('ball','pfeil',s)»
// becomes one call of element_sichtbar_ per quoted name, inside begin and end.
#pragma once

#include <optional>
#include <string>

#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/zeilenmarke.h"

namespace qubra::coreprogram {

struct Meldung {
  Zeilenmarke ort;   // the line the message belongs to
  std::string text;  // UTF-8, for the message box
};

// Expands "element_sichtbar", "element_linienfarbe", "element_fuellfarbe" and "video_frame" in
// every line of kern.pas; the first malformed parameter list stops and is returned.
std::optional<Meldung> elementbefehleErweitern(Zeilen& programm);

}  // namespace qubra::coreprogram
