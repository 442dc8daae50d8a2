// A device context over a QImage with the original platform's pixel rules: lines leave out their
// end point, rectangles and regions their right and bottom edges; raster operations are exact
// per pixel (an inverting or xor outline drawn twice restores the image bit for bit).
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/region.h"

#include <QImage>
#include <QString>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace platform::gdi {

class DeviceContext;

// Restores the previously selected object when it goes out of scope.
template <class T>
class Selected {
 public:
  Selected(DeviceContext* dc, T previous) : dc_(dc), previous_(std::move(previous)) {}
  Selected(Selected&& o) noexcept : dc_(std::exchange(o.dc_, nullptr)), previous_(o.previous_) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  Selected& operator=(Selected&&) = delete;
  ~Selected();
  const T& previous() const { return previous_; }

 private:
  DeviceContext* dc_;
  T previous_;
};

struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

// ExtTextOut options.
namespace eto {
constexpr unsigned Opaque = 2;
constexpr unsigned Clipped = 4;
}  // namespace eto

// GetPixel's answer outside the image or the clipping region.
constexpr ColorRef kInvalidColor = 0xFFFFFFFF;

class DeviceContext {
 public:
  // Draws on the image (converted to 32-bit RGB if needed); the image must outlive the context.
  explicit DeviceContext(QImage& image);
  explicit DeviceContext(Bitmap& bitmap) : DeviceContext(bitmap.image()) {}
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  virtual ~DeviceContext() = default;

  QImage& image() { return *image_; }
  const QImage& image() const { return *image_; }
  int width() const { return image_->width(); }
  int height() const { return image_->height(); }
  Rect deviceRect() const { return Rect{0, 0, width(), height()}; }

  // Selection: select*() returns what was selected before (SelectObject); use() returns a guard
  // that selects the previous object again at the end of the scope.
  Pen selectPen(const Pen& pen);
  Brush selectBrush(const Brush& brush);
  Font selectFont(const Font& font);
  [[nodiscard]] Selected<Pen> use(const Pen& pen) { return {this, selectPen(pen)}; }
  [[nodiscard]] Selected<Brush> use(const Brush& brush) { return {this, selectBrush(brush)}; }
  [[nodiscard]] Selected<Font> use(const Font& font) { return {this, selectFont(font)}; }
  void select(const Pen& pen) { selectPen(pen); }
  void select(const Brush& brush) { selectBrush(brush); }
  void select(const Font& font) { selectFont(font); }
  // The raster operation and background mode restored the same way.
  [[nodiscard]] Selected<Rop2> use(Rop2 mode) { return {this, setROP2(mode)}; }
  [[nodiscard]] Selected<BkMode> use(BkMode mode) { return {this, setBkMode(mode)}; }
  void select(Rop2 mode) { setROP2(mode); }
  void select(BkMode mode) { setBkMode(mode); }
  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  const Font& font() const { return font_; }

  // Attributes; each setter returns the previous value.
  Rop2 setROP2(Rop2 mode);
  Rop2 rop2() const { return rop2_; }
  ColorRef setTextColor(ColorRef c);
  ColorRef textColor() const { return textColor_; }
  ColorRef setBkColor(ColorRef c);
  ColorRef bkColor() const { return bkColor_; }
  BkMode setBkMode(BkMode mode);
  BkMode bkMode() const { return bkMode_; }
  unsigned setTextAlign(unsigned flags);
  unsigned textAlign() const { return textAlign_; }
  PolyFillMode setPolyFillMode(PolyFillMode mode);
  PolyFillMode polyFillMode() const { return polyFill_; }

  // Clipping. A null region removes the clipping; the region is in device pixels.
  void selectClipRgn(const Region* region);
  void selectClipRgn(const Region& region) { selectClipRgn(&region); }
  RegionKind intersectClipRect(int left, int top, int right, int bottom);
  RegionKind excludeClipRect(int left, int top, int right, int bottom);
  std::optional<Region> clipRegion() const { return clip_; }
  Rect clipBox() const;
  bool ptVisible(int x, int y) const;

  // Lines with the current pen and raster operation; the end point is left out.
  Point moveTo(int x, int y);
  Point moveTo(Point p) { return moveTo(p.x, p.y); }
  void lineTo(int x, int y);
  void lineTo(Point p) { lineTo(p.x, p.y); }
  Point currentPosition() const { return pos_; }
  void polyline(std::span<const Point> points);
  void polyline(std::initializer_list<Point> points) {
    polyline(std::span<const Point>(points.begin(), points.size()));
  }

  // Closed figures: current brush inside, current pen around.
  void rectangle(int left, int top, int right, int bottom);
  void rectangle(const Rect& r) { rectangle(r.left, r.top, r.right, r.bottom); }
  void ellipse(int left, int top, int right, int bottom);
  void roundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  // Counter-clockwise from the radial through (xs, ys) to the radial through (xe, ye).
  void arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  void pie(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  void chord(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  void polygon(std::span<const Point> points);
  void polygon(std::initializer_list<Point> points) {
    polygon(std::span<const Point>(points.begin(), points.size()));
  }

  // Rectangle and region operations (no pen; raster operation not applied, as in the original).
  void fillRect(const Rect& r, const Brush& brush);
  void frameRect(const Rect& r, const Brush& brush);
  void invertRect(const Rect& r);
  void drawFocusRect(const Rect& r);  // dotted, inverting: drawing it twice removes it
  void fillRgn(const Region& rgn, const Brush& brush);
  void paintRgn(const Region& rgn);  // current brush and raster operation
  void invertRgn(const Region& rgn);
  void frameRgn(const Region& rgn, const Brush& brush, int width, int height);

  ColorRef setPixel(int x, int y, ColorRef c);
  ColorRef getPixel(int x, int y) const;

  // Text in the current font, text colour, alignment and background mode.
  void textOut(int x, int y, const QString& text);
  void extTextOut(int x, int y, unsigned options, const Rect* rect, const QString& text);
  Size getTextExtent(const QString& text) const;
  TextMetrics getTextMetrics() const;

  // Block transfers. Pattern operations use the current brush. Sources may be this context.
  void bitBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, Rop3 rop);
  void bitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, Rop3 rop);
  void stretchBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, int sw,
                  int sh, Rop3 rop);
  void stretchBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw, int sh,
                  Rop3 rop);
  void patBlt(int x, int y, int w, int h, Rop3 rop);
  // StretchBlt in copy mode that leaves out every source pixel of the colour `transparent` (the
  // masked stretch copy: the mask is taken from the source with the same pixel mapping).
  void transparentStretchBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw,
                             int sh, ColorRef transparent);

 protected:
  // Called after drawing that changed pixels inside the rectangle (window surfaces show it).
  virtual void changed(const Rect&) {}

 private:
  struct Stroke;
  enum class ArcKind { Arc, Pie, Chord };
  void applyShape(const Region& shape, ColorRef color, Rop2 rop);
  void applyBrush(const Region& shape, const Brush& brush, Rop2 rop, bool opaque);
  Region clipped(Region shape) const;
  // Calls fn(line, y, x0, x1) for each span of the shape inside the device and the clipping;
  // returns the bounds of those spans.
  template <class F>
  Rect eachSpan(const Region& shape, F&& fn);
  Stroke pathStroke(std::span<const Point> points, bool closed) const;
  Stroke orderedStroke(Region ring, double cx, double cy, double start,
                       std::vector<Point> tail) const;
  // `shapeOfR`: make(r) when the caller has it already.
  template <class Make>
  Stroke ringStroke(const Rect& r, Make make, double startAngle,
                    const Region* shapeOfR = nullptr) const;
  void paintStroke(const Stroke& st);
  void closedFigure(const Region& fill, const Stroke& st);
  void blit(int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw, int sh, Rop3 rop,
            std::optional<ColorRef> transparent);
  void arcFigure(ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe,
                 int ye);

  QImage* image_;
  Pen pen_;
  Brush brush_;
  Font font_;
  Rop2 rop2_ = Rop2::CopyPen;
  ColorRef textColor_ = color::black;
  ColorRef bkColor_ = color::white;
  BkMode bkMode_ = BkMode::Opaque;
  unsigned textAlign_ = 0;
  PolyFillMode polyFill_ = PolyFillMode::Alternate;
  std::optional<Region> clip_;
  Point pos_;
  int styleStep_ = 0;  // position in the dash pattern, carried from one LineTo to the next
};

template <class T>
Selected<T>::~Selected() {
  if (dc_) dc_->select(previous_);
}

}  // namespace platform::gdi
