// The drawing objects a device context selects: pens, brushes, fonts and bitmaps. They are
// values; a device context keeps a copy of what is selected, so deleting the caller's object
// after selecting it is harmless.
#pragma once

#include "platform/gdi/gdi.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <memory>

namespace platform::gdi {

class Pen {
 public:
  Pen() = default;  // the stock black pen: solid, width 1
  Pen(PenStyle style, int width, ColorRef color) : style_(style), width_(width), color_(color) {}
  static Pen null() { return Pen(PenStyle::Null, 1, 0); }

  PenStyle style() const { return style_; }
  int width() const { return width_; }
  ColorRef color() const { return color_; }
  // Width in pixels as drawn: 0 and 1 draw one pixel wide.
  int pixelWidth() const { return width_ < 1 ? 1 : width_; }
  // Dash patterns apply only to one pixel wide pens; wider ones draw solid, as the original did.
  bool isStyled() const {
    return style_ != PenStyle::Solid && style_ != PenStyle::Null && pixelWidth() == 1;
  }
  friend bool operator==(const Pen&, const Pen&) = default;

 private:
  PenStyle style_ = PenStyle::Solid;
  int width_ = 1;
  ColorRef color_ = color::black;
};

class Brush {
 public:
  Brush() = default;  // the stock white brush
  explicit Brush(ColorRef color) : style_(BrushStyle::Solid), color_(color) {}
  Brush(Hatch hatch, ColorRef color) : style_(BrushStyle::Hatched), hatch_(hatch), color_(color) {}
  static Brush null() {
    Brush b;
    b.style_ = BrushStyle::Null;
    return b;
  }
  static Brush solid(ColorRef color) { return Brush(color); }

  BrushStyle style() const { return style_; }
  Hatch hatch() const { return hatch_; }
  ColorRef color() const { return color_; }
  // Hatch pixel test, period 8, aligned to the device origin.
  bool hatchAt(int x, int y) const;
  friend bool operator==(const Brush&, const Brush&) = default;

 private:
  BrushStyle style_ = BrushStyle::Solid;
  Hatch hatch_ = Hatch::Horizontal;
  ColorRef color_ = color::white;
};

// Weights as the original numbered them (400 normal, 700 bold).
namespace fw {
constexpr int DontCare = 0;
constexpr int Normal = 400;
constexpr int Bold = 700;
}  // namespace fw

// A logical font: the face name passes through the substitution table (fontmap.h). A negative
// height is the character height (em size) in pixels, a positive one the cell height
// (ascent + descent), 0 the default size.
class Font {
 public:
  Font();  // the canvas default: "MS Sans Serif" 8 points (character height 11 pixels)
  Font(const QString& face, int height, int weight = fw::Normal, bool italic = false,
       bool underline = false, bool strikeOut = false);

  const QString& face() const { return face_; }
  int height() const { return height_; }
  int weight() const { return weight_; }
  bool italic() const { return italic_; }
  bool underline() const { return underline_; }
  bool strikeOut() const { return strikeOut_; }
  // The installed font that draws it (anti-aliasing off), and whether its characters are
  // mapped from the symbol encoding.
  const QFont& qfont() const { return *qfont_; }
  bool isSymbolEncoded() const { return symbol_; }
  // Text as it is drawn in this font (symbol encoding mapped to Unicode).
  QString mapText(const QString& text) const;

  bool operator==(const Font& o) const {
    return face_ == o.face_ && height_ == o.height_ && weight_ == o.weight_ &&
           italic_ == o.italic_ && underline_ == o.underline_ && strikeOut_ == o.strikeOut_;
  }

 private:
  QString face_;
  int height_ = 0;
  int weight_ = fw::Normal;
  bool italic_ = false;
  bool underline_ = false;
  bool strikeOut_ = false;
  bool symbol_ = false;
  std::shared_ptr<const QFont> qfont_;
};

// `image` as it shows drawn on white, in 32-bit RGB: white where it is transparent and blended
// with white where it is partly so, so that a copy that leaves white out shows what lies behind
// it; an image without transparency keeps its pixels. With `size` given and another than the
// image's, it is stretched onto that size (nearest pixel). A null image for an empty side or when
// there is no memory for it. Converts in place where the image's format allows.
QImage onWhite(QImage image, QSize size = QSize());

// A device-dependent bitmap: 32-bit RGB pixels. A device context over it is a memory DC.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, ColorRef fill = color::white);
  // The image drawn on white (onWhite): a bitmap has no transparency of its own.
  explicit Bitmap(QImage image);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  bool isNull() const { return image_.isNull(); }
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

// Converting between colour references and image pixels (0xFFRRGGBB).
inline QRgb toQRgb(ColorRef c) { return qRgb(getR(c), getG(c), getB(c)); }
inline ColorRef fromQRgb(QRgb p) { return rgb(qRed(p), qGreen(p), qBlue(p)); }

}  // namespace platform::gdi
