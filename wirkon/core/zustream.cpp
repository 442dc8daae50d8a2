/*
 * Converts a label font between point size and negative pixel height at 96 pixels per inch. It
 * writes the font to an object stream, or reads it back, as a fixed record: height, a 32-byte
 * short-string face name, size, colour and the low four style bits.
 */
#include "wirkon/core/zustream.h"

#include <array>
#include <cmath>

#include "platform/text/shortstring.h"
#include "wirkon/core/streams.h"

namespace wirkon::core {

namespace {

// a * b / c rounded half away from zero.
int mulDiv(int a, int b, int c) {
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

using Schriftname = platform::ShortString<31>;

}  // namespace

// Example: height -11 gives -lround(-11 * 72 / 96) = -lround(-8.25) = 8 points.
int TFont::Size() const { return -mulDiv(height_, 72, kPixelsPerInch); }

void TFont::SetSize(int punkte) { height_ = -mulDiv(punkte, kPixelsPerInch, 72); }

void SchriftSchreiben(TObjectStream& s, const TFont& font) {
  s.Int16Schreiben(static_cast<std::int16_t>(font.Height()));
  std::array<std::uint8_t, Schriftname::storedSize> name;
  Schriftname::fromUtf8(font.Name).write(name.data());
  s.Schreiben(name.data(), name.size());
  s.Int16Schreiben(static_cast<std::int16_t>(font.Size()));
  s.UInt32Schreiben(font.Color);
  s.ByteSchreiben(font.Style & 0x0F);
}

TFont SchriftLesen(TObjectStream& s) {
  std::int16_t height = s.Int16Lesen();
  std::array<std::uint8_t, Schriftname::storedSize> name;
  s.LesenGenau(name.data(), name.size());
  std::int16_t size = s.Int16Lesen();
  TColor color = s.UInt32Lesen();
  std::uint8_t style = s.ByteLesen();

  TFont f;
  f.SetHeight(height);
  f.Name = Schriftname::read(name.data(), name.size()).toUtf8();
  // Runs after SetHeight, so the stored size overrides the stored height: size 8 sets height
  // -lround(8 * 96 / 72) = -11.
  f.SetSize(size);
  f.Style = style & 0x0F;
  f.Color = color;
  return f;
}

}  // namespace wirkon::core
