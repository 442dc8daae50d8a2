// The project's remarks file: CP1252 lines ending in CR LF, read and written whole. The remarks
// dialog and the save-as dialog show and edit its text; the project file carries its bytes.
#pragma once

#include <string>
#include <string_view>

namespace qubra {

// The text of the file for an editor (UTF-8, lines separated by "\n"; CR LF, a lone CR and a lone
// LF all end a line). Empty when the file is missing or cannot be read.
std::string BemerkungenLesen(std::string_view pfad);

// Writes an editor's text: every line in CP1252 followed by CR LF (a final empty line is the end
// of the line before it, so a text read back gives the same bytes), atomically. False, with the
// system's reason in `fehler`, when it could not be written; the previous file then stays.
bool BemerkungenSchreiben(std::string_view pfad, std::string_view text,
                          std::string* fehler = nullptr);

}  // namespace qubra
