// A window whose client area is a retained image. Code may draw on it at any time through
// getDC(); an expose shows the image without running the program's paint handler. Invalidating
// makes the next paint run the handler into the image first, as the original's paint message did.
#pragma once

#include "platform/gdi/devicecontext.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::gdi {

class WindowSurface;

// A device context on a surface's image, clipped to the client area; what it draws is shown on
// the next expose. The surface must not be resized while it lives.
class WindowDC : public DeviceContext {
 public:
  explicit WindowDC(WindowSurface& surface);
  ~WindowDC() override;

 protected:
  void changed(const Rect& r) override;

 private:
  WindowSurface* surface_;
  QRect dirty_;
};

class WindowSurface : public QWidget {
 public:
  // Paints into the image; the device context is clipped to the invalid area, which `bounds`
  // encloses (the paint structure's rectangle).
  using PaintHandler = std::function<void(DeviceContext& dc, const Rect& bounds)>;

  explicit WindowSurface(QWidget* parent = nullptr);

  void setPaintHandler(PaintHandler handler) { handler_ = std::move(handler); }
  // Colour of the window class's background: invalid areas are erased to it.
  void setBackground(ColorRef color) { background_ = color; }
  ColorRef background() const { return background_; }

  // GetDC: draw on the window outside the paint handler.
  WindowDC getDC() { return WindowDC(*this); }

  // InvalidateRect: the area is painted by the handler on the next paint.
  void invalidateRect(const Rect& r, bool erase = true);
  void invalidate(bool erase = true);  // the whole client area
  void validate();                     // ValidateRect(nil): forget the pending paint
  bool hasPendingPaint() const { return !invalid_.isEmpty(); }
  // UpdateWindow: runs the handler now when something is invalid, and shows the result.
  void updateWindow();

  // Counts the changes of the retained image (drawing on it, paints, resizes); starts at 1.
  std::uint64_t changeCount() const { return changes_; }
  // Copies these rectangles of `src` (the client area's size) into the image and shows them.
  void copyRects(const QImage& src, const std::vector<QRect>& rects);

  // The retained client image, the size of the client area; resizing keeps what still fits. It is
  // made on first use: a window that is never drawn or shown (minimised, or resized while a
  // project loads) costs no image.
  const QImage& image() const {
    ensureImage();
    return image_;
  }
  QImage& image() {
    ensureImage();
    return image_;
  }
  ColorRef pixel(int x, int y) const;
  Rect clientRect() const { return Rect{0, 0, width(), height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class WindowDC;
  void runPaintHandler();
  void ensureImage() const;

  mutable QImage image_;
  mutable std::uint64_t changes_ = 1;
  QRegion invalid_;
  bool erase_ = false;
  bool painting_ = false;
  bool shownOnce_ = false;
  ColorRef background_ = color::white;
  PaintHandler handler_;
};

// Copies the rectangles of src into dst, opaque as a block transfer leaves them (both images
// 32-bit, the rectangles inside both).
void copyImageRects(QImage& dst, const QImage& src, const std::vector<QRect>& rects);

// Region <-> QRegion for clipping window paints.
Region fromQRegion(const QRegion& q);

}  // namespace platform::gdi
