#include "platform/ui/windowstate.h"

#include <QEvent>
#include <QMargins>
#include <QPoint>
#include <QWidget>
#include <QWindow>

#include <optional>

#include "platform/ui/placement.h"
#include "platform/ui/windowwatch.h"

namespace platform::ui {

namespace {

constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

bool inNormalState(const QWidget& window) { return !(window.windowState() & kNotNormal); }

// What a window is to take in its normal state.
struct NormalGeometry {
  std::optional<QPoint> pos;  // outer position; none: where it is, moved only to fit
  QSize size;                 // client size
  bool fit = false;           // the frame kept on the free area
  bool maximiseWhenFull = false;
  // The window's own outer position and client size, where it took a stored size while its frame
  // was unknown: its restore gives them back when that size turns out to be a maximised one.
  std::optional<QRect> own;
};

// The window manager's decorations around the window's client area as Qt knows them now; none
// before the window was framed.
QMargins decorations(const QWidget& window) {
  const QRect client = window.geometry();
  const QRect frame = window.frameGeometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Whether a frame of `size` covers the free area in both directions: that of a maximised window.
bool coversFreeArea(const QSize& size, const QRect& free) {
  return !free.isEmpty() && size.width() >= free.width() && size.height() >= free.height();
}

void keepOwnForRestore(QWidget& window, std::optional<QRect> own);

void apply(QWidget& window, const NormalGeometry& g) {
  if (!g.fit) {
    window.resize(g.size);
    if (g.pos) moveFrame(window, *g.pos);
    return;
  }
  const QMargins d = decorations(window);  // none before the window was framed
  const QRect free = freeArea(window);
  const QRect wanted(g.pos.value_or(window.frameGeometry().topLeft()), g.size.grownBy(d));
  if (g.maximiseWhenFull && coversFreeArea(wanted.size(), free)) {
    // A maximised size is no normal size: the window is maximised as it is, and its restore gives
    // it its own normal geometry back. Not sized first: the window manager may take the size
    // after the state and leave the frame flagged maximised at the normal size.
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    keepOwnForRestore(window, g.own);
    return;
  }
  const QRect fitted = fitInto(wanted, free);
  window.resize(fitted.size().shrunkBy(d));
  if (g.pos || fitted.topLeft() != window.frameGeometry().topLeft())
    moveFrame(window, fitted.topLeft());
}

// Holds the geometry until its window is back in the normal state, or, for a window not yet
// framed, until it first shows; then applies it once.
class PendingNormalGeometry : public WindowWatch {
 public:
  explicit PendingNormalGeometry(QWidget& window)
      : WindowWatch(window, QStringLiteral("pendingNormalGeometry")) {}

  // Applies `geometry` when the window next shows (its frame known by then).
  void whenShown() { watchNative(); }

  NormalGeometry geometry;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!window_ || !inNormalState(*window_)) return false;
    const bool restored = watched == window_ && event->type() == QEvent::WindowStateChange;
    const bool shown =
        native_ && watched == native_ && event->type() == QEvent::Expose && native_->isExposed();
    if (restored || shown) {
      QWidget& window = *window_;
      const NormalGeometry g = geometry;
      end();
      apply(window, g);
    }
    return false;
  }
};

// Keeps the decorations that the window manager gives the window in its normal state: while the
// window is maximised only those of that state are known, and the place of its normal frame
// follows from its normal client area and these.
class NormalFrame : public QObject {
 public:
  explicit NormalFrame(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("normalFrame"));
    window.installEventFilter(this);
    take();
  }
  std::optional<QMargins> seen;  // none until the window was seen in its normal state

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                event->type() == QEvent::WindowStateChange))
      take();
    return false;
  }

 private:
  void take() {
    // A frame that covers the free area is taken for one still in its change to maximised,
    // whose state arrives after its geometry.
    if (window_.isVisible() && inNormalState(window_) &&
        window_.frameGeometry() != freeArea(window_))
      seen = decorations(window_);
  }
  QWidget& window_;
};

NormalFrame& normalFrameOf(QWidget& window) {
  auto* f = static_cast<NormalFrame*>(
      window.findChild<QObject*>(QStringLiteral("normalFrame"), Qt::FindDirectChildrenOnly));
  return f ? *f : *new NormalFrame(window);
}

PendingNormalGeometry* pendingOf(QWidget& window) {
  return WindowWatch::of<PendingNormalGeometry>(window, QStringLiteral("pendingNormalGeometry"));
}

// Lets a maximised window's restore give it its own normal geometry: `own` or that of a held
// stored size, else what the window keeps itself. A stored size held before is dropped.
void keepOwnForRestore(QWidget& window, std::optional<QRect> own) {
  if (PendingNormalGeometry* pending = pendingOf(window)) {
    if (!own) own = pending->geometry.own;
    pending->end();
  }
  if (own)
    (new PendingNormalGeometry(window))->geometry = {own->topLeft(), own->size(), false, false,
                                                     own};
}

void setOrHold(QWidget& window, const NormalGeometry& g) {
  normalFrameOf(window);
  PendingNormalGeometry* pending = pendingOf(window);
  // A stored size that the window took before is not its own geometry; a given one is.
  NormalGeometry held = g;
  if (pending) {
    if (g.fit) held.own = pending->geometry.own;
    pending->end();
  }
  if (inNormalState(window)) {
    const QRect now(window.frameGeometry().topLeft(), window.size());
    apply(window, held);
    const QWindow* handle = window.windowHandle();
    // Not shown yet: its frame is unknown, so fit once more when it shows; a window maximised by
    // now has its restore settled.
    if (!g.fit || (handle && handle->isExposed()) || !inNormalState(window)) return;
    window.winId();  // the native window, whose first showing the holder hears of
    pending = new PendingNormalGeometry(window);
    pending->geometry = held;
    if (!pending->geometry.own) pending->geometry.own = now;
    pending->whenShown();
    return;
  }
  pending = new PendingNormalGeometry(window);
  pending->geometry = held;
}

}  // namespace

void setNormalGeometry(QWidget& window, const QPoint& pos, const QSize& size) {
  setOrHold(window, {pos, size, false, false, std::nullopt});
}

void takeStoredSize(QWidget& window, QSize size) {
  if (window.isMaximized()) {
    // Maximised already, as the size asks: that size is no normal size, so the restore gives the
    // window's own. The later call wins here too.
    const QMargins d = normalFrameOf(window).seen.value_or(decorations(window));
    if (coversFreeArea(size.grownBy(d), freeArea(window))) {
      keepOwnForRestore(window, std::nullopt);
      return;
    }
  }
  setOrHold(window, {std::nullopt, size, true, true, std::nullopt});
}

void keepNormalFrame(QWidget& window) { normalFrameOf(window); }

QRect normalFrameGeometry(QWidget& window) {
  const NormalFrame& frame = normalFrameOf(window);
  QRect r;
  if (inNormalState(window) || !window.normalGeometry().isValid())
    r = QRect(window.frameGeometry().topLeft(), window.size());
  else {
    // Never seen normal: the decorations it has now are the best known.
    const QMargins d = frame.seen.value_or(decorations(window));
    r = window.normalGeometry().translated(-d.left(), -d.top());
  }
  if (const PendingNormalGeometry* pending = pendingOf(window)) {
    if (pending->geometry.pos) r.moveTopLeft(*pending->geometry.pos);
    r.setSize(pending->geometry.size);
  }
  return r;
}

}  // namespace platform::ui
