/*
 * Implements the parts of pens, brushes, fonts and bitmaps that are not inline. Brush hatches are
 * tested on an 8×8 cell. A font builds its QFont once at construction and shares it among copies
 * through a shared pointer. onWhite flattens any image into opaque 32-bit RGB for Bitmap.
 */
#include "platform/gdi/gdiobjects.h"

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontmap.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace platform::gdi {

bool Brush::hatchAt(int x, int y) const {
  // Masking with 7 also wraps negative coordinates: x = -1 gives 7. Example: FDiagonal sets (3,3)
  // and BDiagonal sets (2,5).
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

QImage onWhite(QImage image, QSize size) {
  // An invalid size means the image's own size. An image that is null or of another size is drawn
  // with nearest-pixel scaling onto a new white canvas.
  if (!size.isValid()) size = image.size();
  if (size.isEmpty()) return {};
  if (image.isNull() || size != image.size()) {
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return {};
    out.fill(Qt::white);
    if (!image.isNull()) {
      QPainter p(&out);
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      p.drawImage(QRect(QPoint(0, 0), size), image);
    }
    return out;
  }
  if (!image.hasAlphaChannel()) {
    image.convertTo(QImage::Format_RGB32);
    return image;
  }
  // White laid under the premultiplied pixels gives what drawing them on white gives.
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  // If the conversion fails, the result is a null image.
  if (image.format() != QImage::Format_ARGB32_Premultiplied) return {};
  {
    QPainter p(&image);
    // DestinationOver paints white only under the transparent or partly transparent pixels.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    p.fillRect(image.rect(), Qt::white);
  }
  // Every pixel is opaque now: premultiplied and plain pixels agree.
  image.reinterpretAsFormat(QImage::Format_RGB32);
  return image;
}

Bitmap::Bitmap(QImage image) : image_(onWhite(std::move(image))) {}

}  // namespace platform::gdi
