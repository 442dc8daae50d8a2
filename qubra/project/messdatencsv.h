// The measured data as CSV text: MESTMP of the last run (`MessdatenCsvSchreiben`) and the
// COM-port and serial-mouse stores (`SerielleMessdatenCSVSchreiben`). Lines end in CR LF, the
// text is CP1252, numbers are written without regard to the locale.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qubra {

// The layout of a MESTMP file as the export reads it: five block sizes (bytes per channel, one
// per data type), then per type its channel count (a stored 1 counts as 8) and that many blocks.
// Whatever lies past the end of the file reads as 0.
struct TMestmpAufbau {
  std::array<std::uint16_t, 5> Blockgroesse{};
  std::array<std::uint32_t, 5> Kanaele{};
  // Offset of each type's first block in the file (may lie past its end).
  std::array<std::uint64_t, 5> Anfang{};
  std::uint32_t GroessteKanalzahl = 0;  // C
  int TypenMitKanaelen = 0;             // N
  // Rows of each type with channels (block size of type 1 / 2).
  std::uint32_t Zeilen() const { return Blockgroesse[0] / 2u; }
};
TMestmpAufbau MestmpAufbauLesen(std::string_view mestmp);

// The CSV text of MESTMP's bytes, handed to `ausgabe` in pieces. `titel`: the path the user
// chose, as the title line names it (UTF-8).
void MessdatenCsvErzeugen(std::string_view mestmp, const std::string& titel,
                          const std::function<void(std::string_view)>& ausgabe);
// The CSV text of the COM-port and mouse stores.
void SerielleMessdatenCsvErzeugen(const std::string& titel,
                                  const std::function<void(std::string_view)>& ausgabe);

// Write the export to `pfad` (replaced atomically); the title line names `titel`. 1; or 100/101
// from the target check (`ohneFrage` skips the overwrite question); or 101 with a message when
// writing failed (an existing file then stays as it was), naming `anzeigename` (the target that
// `pfad` is a copy for), else `pfad`. A missing MESTMP exports as empty.
int MessdatenCsvSchreiben(const std::string& pfad, bool ohneFrage, const std::string& titel,
                          const std::string& anzeigename = {});
int SerielleMessdatenCSVSchreiben(const std::string& pfad, bool ohneFrage, const std::string& titel,
                                  const std::string& anzeigename = {});

}  // namespace qubra
