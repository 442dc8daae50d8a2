// The core program's commands on elements and windows as the main window decodes them: the
// element address and the texts of the boxes that refuse a command.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages/types.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

namespace qubra {

// A place of a list of `anzahl` entries: a place past the end means the last; -1 for an empty
// list.
int PlatzInListe(int platz, int anzahl);

// The element command of a message number; false for other messages.
bool ElementbefehlVon(platform::messages::UINT nachricht, TElementbefehl& befehl);

// The box text (UTF-8) of a refused command; `wert` is the colour constant of a bad colour.
std::string ElementbefehlMeldung(TElementbefehl befehl, TElementbefehlsfehler fehler,
                                 const std::string& name, const std::string& titel,
                                 std::int32_t wert);

}  // namespace qubra
