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
  intersectClipRect(0, 0, surface.width(), surface.height());
}

WindowDC::~WindowDC() {
  if (!dirty_.isEmpty()) surface_->update(dirty_);
}

void WindowDC::changed(const Rect& r) { dirty_ |= QRect(r.left, r.top, r.width(), r.height()); }

WindowSurface::WindowSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  ensureImage();
}

void WindowSurface::ensureImage() {
  const int w = std::max(width(), 1);
  const int h = std::max(height(), 1);
  if (w == image_.width() && h == image_.height() && !image_.isNull()) return;
  QImage grown = newBitmap(w, h, QImage::Format_RGB32, toQRgb(background_));
  if (!image_.isNull()) {
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(grown);
}

ColorRef WindowSurface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return kInvalidColor;
  return fromQRgb(image_.pixel(x, y));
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
  QPainter p(this);
  p.drawImage(event->rect(), image_, event->rect());
}

void WindowSurface::resizeEvent(QResizeEvent* event) {
  const QSize old = event->oldSize().isValid() ? event->oldSize() : QSize(0, 0);
  ensureImage();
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
