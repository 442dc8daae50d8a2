// Small text helpers of the core-program pipeline. Its texts are CP1252 bytes, exactly as the
// temp files hold them: one byte is one character, so column layouts and lengths count bytes.
// Callers holding UTF-8 (the editors) convert with platform/text/cp1252.h at their boundary.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qubra::coreprogram {

using Zeilen = std::vector<std::string>;

// Lines of a text; CR LF, LF and a lone CR each end a line. A final line break adds no line.
Zeilen zeilenTeilen(std::string_view text);

// Lines of a file; nullopt when it cannot be read. The name is resolved without regard to case.
std::optional<Zeilen> zeilenLesen(const std::string& pfad);

// The length of a string[255]; files read line by line into one keep that much of each line.
inline constexpr std::size_t Kurzzeilenlaenge = 255;
// Lines of a file, each cut at Kurzzeilenlaenge characters; nullopt when it cannot be read.
std::optional<Zeilen> kurzzeilenLesen(const std::string& pfad);

// Writes the lines, each ended by CR LF, atomically. False on failure.
bool zeilenSchreiben(const std::string& pfad, const Zeilen& zeilen);

// Path of a file in a folder (native separator).
std::string dateiIn(const std::string& ordner, std::string_view name);

// Deletes a file when it exists (resolved without regard to case); silent otherwise.
void dateiLoeschen(const std::string& pfad);

// ASCII-only case conversion and blank trimming (character 32 only).
std::string klein(std::string_view s);
std::string gross(std::string_view s);
std::string trimmen(std::string_view s);
std::string rechtsTrimmen(std::string_view s);

// Text right-aligned in a field of `breite` characters (longer text is kept whole).
std::string rechtsbuendig(std::string_view s, std::size_t breite);

// Characters `von` to `bis` (1-based, inclusive) of s, as far as they exist.
std::string spalten(std::string_view s, std::size_t von, std::size_t bis);

// Concatenation (a plain loop of appends; avoids a false -Wrestrict of g++ 12 on operator+).
std::string kette(std::initializer_list<std::string_view> teile);

bool enthaelt(std::string_view s, std::string_view teil);
bool beginntMit(std::string_view s, std::string_view anfang);

}  // namespace qubra::coreprogram
