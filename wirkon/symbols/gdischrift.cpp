/*
 * Maps a diagram font onto the drawing layer's font. Face and height pass through unchanged, and
 * the bold, italic, underline and strike-out bits of core::TFont each set the matching attribute.
 */
#include "wirkon/symbols/gdischrift.h"

#include <QString>

#include "platform/gdi/fontmap.h"

namespace wirkon::symbols {

platform::gdi::Font GdiSchrift(const core::TFont& font) {
  using core::TFont;
  return platform::gdi::Font(
      QString::fromStdString(font.Name), font.Height(),
      (font.Style & TFont::fsBold) ? platform::gdi::fw::Bold : platform::gdi::fw::Normal,
      (font.Style & TFont::fsItalic) != 0, (font.Style & TFont::fsUnderline) != 0,
      (font.Style & TFont::fsStrikeOut) != 0);
}

std::string Schriftfamilie(const core::TFont& font) {
  return platform::gdi::substituteFace(QString::fromStdString(font.Name)).toStdString();
}

}  // namespace wirkon::symbols
