// Fonts of the diagram's labels and their 41-byte stored record.
#pragma once

#include <cstdint>
#include <string>

namespace wirkon::core {

class TObjectStream;

using TColor = std::uint32_t;  // Windows colour value 0x00BBGGRR

// A label font as the diagram keeps it. Height and size are two views of one value, linked
// through the screen's 96 pixels per inch: setting one recomputes the other.
class TFont {
 public:
  enum Stil : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
  static constexpr int kPixelsPerInch = 96;

  std::string Name = "MS Sans Serif";  // face name, UTF-8
  TColor Color = 0;
  std::uint8_t Style = 0;  // Stil bits

  // Negative: character height in pixels.
  int Height() const { return height_; }
  void SetHeight(int h) { height_ = h; }
  int Size() const;
  void SetSize(int punkte);

  friend bool operator==(const TFont&, const TFont&) = default;

 private:
  int height_ = -11;  // 8 points
};

// The stored record: height int16, face name string[31] (32 bytes), size int16, colour,
// style bits.
inline constexpr int kSchriftsatzGroesse = 41;
void SchriftSchreiben(TObjectStream& s, const TFont& font);
// Applies height, face name, size, style and colour in this order: the size decides.
TFont SchriftLesen(TObjectStream& s);

}  // namespace wirkon::core
