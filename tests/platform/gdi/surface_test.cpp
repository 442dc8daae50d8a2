// Retained window surfaces: drawing outside the paint handler survives exposes; invalidation
// runs the program's handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <stdexcept>

#include "gdi_test_util.h"
#include "platform/gdi/surface.h"

using namespace gditest;

namespace {

template <class F>
bool waitFor(F&& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

ColorRef shown(WindowSurface& s, int x, int y) { return fromQRgb(s.grab().toImage().pixel(x, y)); }

struct Counting {
  int runs = 0;
  Rect lastBounds;
  void install(WindowSurface& s) {
    s.setPaintHandler([this](DeviceContext& dc, const Rect& bounds) {
      ++runs;
      lastBounds = bounds;
      auto brush = dc.use(Brush(color::yellow));
      dc.rectangle(0, 0, 20, 20);
    });
  }
};

}  // namespace

TEST(WindowSurface, DrawingOutsideThePaintHandlerShowsAfterAnExpose) {
  WindowSurface s;
  Counting c;
  c.install(s);
  s.resize(120, 80);
  s.show();
  ASSERT_TRUE(waitFor([&] { return c.runs > 0 && !s.hasPendingPaint(); }));
  const int runs = c.runs;
  {
    WindowDC dc = s.getDC();
    auto pen = dc.use(Pen(PenStyle::Solid, 1, color::red));
    dc.moveTo(30, 40);
    dc.lineTo(90, 40);
  }
  EXPECT_EQ(s.pixel(30, 40), color::red);
  EXPECT_EQ(s.pixel(90, 40), color::white);
  // Exposes: hide and show again, a synchronous repaint and a grab.
  s.hide();
  s.show();
  QApplication::processEvents();
  s.repaint();
  EXPECT_EQ(shown(s, 60, 40), color::red);
  EXPECT_EQ(shown(s, 5, 5), color::yellow);
  EXPECT_EQ(c.runs, runs);
}

TEST(WindowSurface, InvalidationRunsTheHandlerOnTheNextPaint) {
  WindowSurface s;
  Counting c;
  c.install(s);
  s.resize(100, 60);
  s.updateWindow();  // the hidden window has nothing invalid yet
  EXPECT_EQ(c.runs, 0);
  {
    WindowDC dc = s.getDC();
    dc.fillRect(Rect{0, 0, 100, 60}, Brush(color::blue));
  }
  s.invalidateRect(Rect{10, 10, 30, 30});
  EXPECT_TRUE(s.hasPendingPaint());
  EXPECT_EQ(c.runs, 0);
  s.updateWindow();
  EXPECT_EQ(c.runs, 1);
  EXPECT_EQ(c.lastBounds, (Rect{10, 10, 30, 30}));
  EXPECT_FALSE(s.hasPendingPaint());
  // The handler drew only inside the invalid area, which was erased first.
  EXPECT_EQ(s.pixel(15, 15), color::yellow);
  EXPECT_EQ(s.pixel(5, 5), color::blue);
  EXPECT_EQ(s.pixel(25, 25), color::white);
  EXPECT_EQ(s.pixel(50, 50), color::blue);
  // Without erasing, the old pixels stay where the handler does not draw.
  s.invalidate(false);
  s.updateWindow();
  EXPECT_EQ(c.runs, 2);
  EXPECT_EQ(s.pixel(50, 50), color::blue);
  // A grab paints through the pending invalidation.
  s.invalidate();
  EXPECT_EQ(shown(s, 50, 50), color::white);
  EXPECT_EQ(c.runs, 3);
}

TEST(WindowSurface, ResizeKeepsTheImageAndPaintsOnlyTheUncoveredPart) {
  WindowSurface s;
  Counting c;
  c.install(s);
  s.resize(50, 40);
  s.show();
  ASSERT_TRUE(waitFor([&] { return c.runs > 0 && !s.hasPendingPaint(); }));
  {
    WindowDC dc = s.getDC();
    dc.setPixel(45, 35, color::green);
    dc.setPixel(60, 10, color::green);  // outside the client area: clipped
  }
  EXPECT_EQ(s.pixel(60, 10), kInvalidColor);
  s.resize(80, 40);
  ASSERT_TRUE(waitFor([&] { return !s.hasPendingPaint(); }));
  EXPECT_EQ(s.pixel(45, 35), color::green);
  EXPECT_EQ(s.pixel(60, 10), color::white);
  EXPECT_GE(c.lastBounds.left, 50);
  EXPECT_EQ(shown(s, 45, 35), color::green);
  EXPECT_EQ(s.image().width(), 80);
}

// A window resized before anything drew on it (as a project's windows while they load) shows
// what one made at its last size shows: its background, and the handler's paint over all of it.
TEST(WindowSurface, ResizedBeforeFirstUseIsPaintedWholeAtItsLastSize) {
  WindowSurface s;
  s.setBackground(color::blue);
  Counting c;
  c.install(s);
  for (const QSize& z : {QSize(30, 20), QSize(90, 70), QSize(60, 50)}) s.resize(z);
  s.show();
  ASSERT_TRUE(waitFor([&] { return c.runs > 0 && !s.hasPendingPaint(); }));
  EXPECT_EQ(s.image().size(), QSize(60, 50));
  EXPECT_EQ(c.lastBounds, (Rect{0, 0, 60, 50}));
  EXPECT_EQ(shown(s, 10, 10), color::yellow);
  EXPECT_EQ(shown(s, 55, 45), color::blue);
  EXPECT_EQ(s.pixel(59, 49), color::blue);
}

// A paint handler that throws ends that paint only: the event handler returns, what was drawn
// is shown, and the next invalidation paints again.
TEST(WindowSurface, AnExceptionInThePaintHandlerEndsOnlyThatPaint) {
  WindowSurface s;
  int runs = 0;
  s.setPaintHandler([&runs](DeviceContext& dc, const Rect&) {
    ++runs;
    dc.fillRect(Rect{0, 0, 10, 10}, Brush(runs == 1 ? color::red : color::lime));
    if (runs == 1) throw std::out_of_range("range");
  });
  s.resize(40, 30);
  s.show();
  ASSERT_TRUE(waitFor([&] { return runs >= 1 && !s.hasPendingPaint(); }));
  s.repaint();
  EXPECT_EQ(shown(s, 5, 5), color::red);
  s.invalidate();
  s.repaint();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(shown(s, 5, 5), color::lime);
  // Outside an event handler the exception reaches the program's caller.
  s.setPaintHandler([](DeviceContext&, const Rect&) { throw std::out_of_range("range"); });
  s.invalidate();
  EXPECT_THROW(s.updateWindow(), std::out_of_range);
  EXPECT_FALSE(s.hasPendingPaint());
}

// The copy of a few rectangles changes exactly them, opaque, and shows them; the count of changes
// moves with every drawing, paint of the handler, resize and copy, not with a plain expose.
TEST(WindowSurface, CopiedRectanglesAndTheCountOfChanges) {
  WindowSurface s;
  Counting c;
  c.install(s);
  s.resize(60, 40);
  s.show();
  ASSERT_TRUE(waitFor([&] { return c.runs > 0 && !s.hasPendingPaint(); }));
  QImage src(60, 40, QImage::Format_RGB32);
  src.fill(toQRgb(color::blue));
  // A pixel without its alpha, as an xor drawing may leave one.
  reinterpret_cast<QRgb*>(src.scanLine(12))[33] = 0x00FF0000;

  std::uint64_t n = s.changeCount();
  s.repaint();
  EXPECT_EQ(s.changeCount(), n);
  s.copyRects(src, {QRect(30, 10, 8, 8), QRect(0, 30, 4, 4), QRect(58, 38, 10, 10)});
  EXPECT_GT(s.changeCount(), n);
  EXPECT_EQ(s.pixel(30, 10), color::blue);
  EXPECT_EQ(s.pixel(37, 17), color::blue);
  EXPECT_EQ(s.pixel(38, 17), color::white);
  EXPECT_EQ(s.pixel(29, 10), color::white);
  EXPECT_EQ(s.pixel(3, 33), color::blue);
  EXPECT_EQ(s.pixel(59, 39), color::blue);  // cut to the client area
  EXPECT_EQ(s.image().pixel(33, 12), 0xFFFF0000u);
  EXPECT_EQ(shown(s, 34, 14), color::blue);
  EXPECT_EQ(shown(s, 5, 5), color::yellow);

  n = s.changeCount();
  { WindowDC dc = s.getDC(); }
  EXPECT_EQ(s.changeCount(), n);
  {
    WindowDC dc = s.getDC();
    dc.setPixel(1, 1, color::red);
  }
  EXPECT_GT(s.changeCount(), n);
  n = s.changeCount();
  s.invalidate(false);
  s.updateWindow();
  EXPECT_GT(s.changeCount(), n);
  n = s.changeCount();
  s.resize(70, 40);
  EXPECT_GT(s.changeCount(), n);
}
