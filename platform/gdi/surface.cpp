#include "platform/gdi/surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <exception>

#include "platform/gdi/bitmapmemory.h"

namespace platform::gdi {

Region fromQRegion(const QRegion& q) {
  Region r;
  for (const QRect& rect : q)
    r.combine(r, Region::rect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1),
              CombineMode::Or);
  return r;
}

WindowDC::WindowDC(WindowSurface& surface)
    : DeviceContext((surface.ensureImage(), surface.image_)), surface_(&surface) {
  // The image has the client area's size unless that is empty; a clip region where it is not
  // needed would cost every drawing call a region operation.
  if (surface.width() < width() || surface.height() < height())
    intersectClipRect(0, 0, surface.width(), surface.height());
}

WindowDC::~WindowDC() {
  if (!dirty_.isEmpty()) surface_->update(dirty_);
}

void WindowDC::changed(const Rect& r) {
  dirty_ |= QRect(r.left, r.top, r.width(), r.height());
  ++surface_->changes_;
}

void copyImageRects(QImage& dst, const QImage& src, const std::vector<QRect>& rects) {
  if (rects.empty()) return;
  uchar* d = dst.bits();
  const uchar* s = src.constBits();
  const qsizetype dpl = dst.bytesPerLine(), spl = src.bytesPerLine();
  for (const QRect& r : rects) {
    const int left = r.left(), w = r.width(), bottom = r.bottom();
    for (int y = r.top(); y <= bottom; ++y) {
      QRgb* __restrict to = reinterpret_cast<QRgb*>(d + y * dpl) + left;
      const QRgb* __restrict from = reinterpret_cast<const QRgb*>(s + y * spl) + left;
      for (int x = 0; x < w; ++x) to[x] = from[x] | 0xFF000000u;
    }
  }
}

WindowSurface::WindowSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void WindowSurface::ensureImage() const {
  const int w = std::max(width(), 1);
  const int h = std::max(height(), 1);
  if (w == image_.width() && h == image_.height() && !image_.isNull()) return;
  ++changes_;
  QImage grown = newBitmap(w, h, QImage::Format_RGB32, toQRgb(background_));
  if (!image_.isNull()) {
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(grown);
}

ColorRef WindowSurface::pixel(int x, int y) const {
  const QImage& bild = image();
  if (x < 0 || y < 0 || x >= bild.width() || y >= bild.height()) return kInvalidColor;
  return fromQRgb(bild.pixel(x, y));
}

void WindowSurface::invalidateRect(const Rect& r, bool erase) {
  const QRect q = QRect(r.left, r.top, r.width(), r.height()) & rect();
  if (q.isEmpty()) return;
  invalid_ |= q;
  erase_ = erase_ || erase;
  update(q);
}

void WindowSurface::invalidate(bool erase) { invalidateRect(clientRect(), erase); }

void WindowSurface::validate() {
  invalid_ = QRegion();
  erase_ = false;
}

void WindowSurface::runPaintHandler() {
  if (invalid_.isEmpty() || painting_) return;
  ensureImage();
  const QRegion area = invalid_ & rect();
  const bool erase = erase_;
  validate();
  if (area.isEmpty()) return;
  ++changes_;
  painting_ = true;
  // A handler that throws has ended its paint: what it drew is shown and later paints run.
  struct Done {
    WindowSurface* s;
    const QRegion& area;
    ~Done() {
      s->painting_ = false;
      s->update(area);
    }
  } done{this, area};
  DeviceContext dc(image_);
  dc.selectClipRgn(fromQRegion(area));
  if (erase) dc.fillRect(Rect{0, 0, image_.width(), image_.height()}, Brush(background_));
  if (handler_) {
    const QRect b = area.boundingRect();
    handler_(dc, Rect{b.left(), b.top(), b.right() + 1, b.bottom() + 1});
  }
}

void WindowSurface::copyRects(const QImage& src, const std::vector<QRect>& rects) {
  ensureImage();
  const QRect client = image_.rect() & src.rect();
  std::vector<QRect> inside;
  inside.reserve(rects.size());
  for (const QRect& r : rects)
    if (const QRect c = r & client; !c.isEmpty()) inside.push_back(c);
  if (inside.empty()) return;
  ++changes_;
  copyImageRects(image_, src, inside);
  // Shown as a few bands: a region of many small rectangles costs more to build than to paint.
  constexpr int kBand = 64;
  QRect band;
  for (const QRect& r : inside) {
    if (!band.isEmpty() && r.top() / kBand != band.top() / kBand) {
      update(band);
      band = QRect();
    }
    band |= r;
  }
  update(band);
}

void WindowSurface::updateWindow() {
  if (invalid_.isEmpty()) return;
  const QRegion area = invalid_;
  runPaintHandler();
  if (isVisible()) repaint(area);
}

void WindowSurface::paintEvent(QPaintEvent* event) {
  // No exception may leave an event handler: one from the program's paint ends that paint.
  try {
    runPaintHandler();
  } catch (const std::exception&) {
  }
  ensureImage();
  QPainter p(this);
  for (const QRect& r : event->region()) p.drawImage(r, image_, r);
}

void WindowSurface::resizeEvent(QResizeEvent* event) {
  const QSize old = event->oldSize().isValid() ? event->oldSize() : QSize(0, 0);
  // An image not made yet is made at its first use, at the size the window then has.
  if (!image_.isNull()) ensureImage();
  // Newly uncovered parts need the program's paint.
  QRegion uncovered(rect());
  uncovered -= QRect(QPoint(0, 0), old);
  if (!uncovered.isEmpty()) {
    invalid_ |= uncovered;
    erase_ = true;
  }
  QWidget::resizeEvent(event);
}

void WindowSurface::showEvent(QShowEvent* event) {
  // A window that appears for the first time is painted by the program once.
  if (!shownOnce_) {
    shownOnce_ = true;
    ensureImage();
    invalidate();
  }
  QWidget::showEvent(event);
}

}  // namespace platform::gdi
