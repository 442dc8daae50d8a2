#include "platform/gdi/gdiobjects.h"

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontmap.h"

#include <algorithm>

namespace platform::gdi {

bool Brush::hatchAt(int x, int y) const {
  const int hx = x & 7;
  const int hy = y & 7;
  switch (hatch_) {
    case Hatch::Horizontal:
      return hy == 0;
    case Hatch::Vertical:
      return hx == 0;
    case Hatch::FDiagonal:
      return hx == hy;
    case Hatch::BDiagonal:
      return hx + hy == 7;
    case Hatch::Cross:
      return hx == 0 || hy == 0;
    case Hatch::DiagCross:
      return hx == hy || hx + hy == 7;
  }
  return false;
}

Font::Font() : Font(QStringLiteral("MS Sans Serif"), -11) {}

Font::Font(const QString& face, int height, int weight, bool italic, bool underline, bool strikeOut)
    : face_(face),
      height_(height),
      weight_(weight),
      italic_(italic),
      underline_(underline),
      strikeOut_(strikeOut),
      symbol_(isSymbolFace(face)),
      qfont_(std::make_shared<const QFont>(
          makeQFont(face, height, weight, italic, underline, strikeOut))) {}

QString Font::mapText(const QString& text) const { return symbol_ ? mapSymbolText(text) : text; }

Bitmap::Bitmap(int width, int height, ColorRef fill)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
  image_.fill(toQRgb(fill));
}

Bitmap::Bitmap(QImage image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

}  // namespace platform::gdi
