/*
 * Helpers for MDI children: a tracker that turns the area's subWindowActivated signal into one
 * activated or deactivated call per switch, an event filter that remembers whether a child was
 * maximised when it was minimised, and functions that restore children or record their frame. The
 * filter stores that record as a dynamic property on the sub-window, and restoreMinimisedChild
 * later reads it, so followMinimisedChildren must run before the child is minimised.
 */
#include "qubra/frame/mdiactivation.h"

#include <QChildEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindowStateChangeEvent>

#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"

namespace qubra {

// The lambda captures this, so disconnecting here stops it from running after the tracker is gone
// while child still lives.
MdiActivationTracker::~MdiActivationTracker() { QObject::disconnect(connection_); }

void MdiActivationTracker::track(QMdiArea* mdi, QWidget* child, std::function<void()> activated,
                                 std::function<void()> deactivated) {
  // The child is the connection's context, so the connection ends when the child is destroyed.
  connection_ = QObject::connect(mdi, &QMdiArea::subWindowActivated, child,
                                 [this, child, activated = std::move(activated),
                                  deactivated = std::move(deactivated)](QMdiSubWindow* w) {
                                   // A null sub-window changes nothing, and the active_ checks
                                   // make repeated activations of the same child report only once.
                                   if (!w || stopped_) return;
                                   if (w->widget() == child) {
                                     if (!active_) {
                                       active_ = true;
                                       activated();
                                     }
                                   } else if (active_) {
                                     active_ = false;
                                     deactivated();
                                   }
                                 });
}

void MdiActivationTracker::stop() {
  stopped_ = true;
  active_ = false;
}

void restoreCoveringOutputWindow(QMdiArea* mdi) {
  // Only an output window that is the current child and maximised or minimised is reset; other
  // kinds are left as they are.
  if (QMdiSubWindow* a = mdi->currentSubWindow();
      a && FensterartVon(a) == FensterartAusgabe && (a->isMaximized() || a->isMinimized()))
    a->showNormal();
}

namespace {

constexpr const char* kMaximisedWhenMinimised = "maximisedWhenMinimised";

// Hears the area's new children and their state changes.
class MinimisedChildren : public QObject {
 public:
  // Parented to the area, so it lives as long as the area and findChild can find it by its object
  // name.
  explicit MinimisedChildren(QMdiArea* mdi) : QObject(mdi), viewport_(mdi->viewport()) {
    setObjectName(QStringLiteral("minimisedChildren"));
    viewport_->installEventFilter(this);
    // Sub-windows already present are watched directly; later ones are caught through the
    // viewport's ChildAdded event.
    for (QMdiSubWindow* sub : mdi->subWindowList()) sub->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == viewport_ && event->type() == QEvent::ChildAdded) {
      // A child may still be under construction: what it is counts when it changes state.
      static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::WindowStateChange) {
      auto* sub = qobject_cast<QMdiSubWindow*>(watched);
      const Qt::WindowStates vorher = static_cast<QWindowStateChangeEvent*>(event)->oldState();
      // Only the change into the minimised state is recorded, taken from the old state's maximised
      // bit: maximised to minimised stores true, normal to minimised stores false.
      if (sub && sub->isMinimized() && !(vorher & Qt::WindowMinimized))
        sub->setProperty(kMaximisedWhenMinimised, bool(vorher & Qt::WindowMaximized));
    }
    // Returns false, so every event still reaches its target.
    return false;
  }

 private:
  QObject* viewport_;
};

}  // namespace

void followMinimisedChildren(QMdiArea* mdi) {
  // The name lookup stops a second call from installing a second filter.
  if (!mdi->findChild<MinimisedChildren*>(QStringLiteral("minimisedChildren"),
                                          Qt::FindDirectChildrenOnly))
    new MinimisedChildren(mdi);
}

void restoreMinimisedChild(QMdiSubWindow* sub) {
  if (!sub->isMinimized()) return;
  if (sub->property(kMaximisedWhenMinimised).toBool())
    sub->showMaximized();
  else
    sub->showNormal();
}

void showOpenInputWindow(QMdiArea* mdi, QWidget* child) {
  // Acts only when the widget's parent is an MDI sub-window.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) {
    restoreMinimisedChild(sub);
    sub->show();
    mdi->setActiveSubWindow(sub);
  }
}

void rememberPlacement(TFensterlage& lage, const QWidget* frame) {
  // Takes the sub-window's geometry when the frame sits in one, so the stored place is that of the
  // MDI frame within the area.
  const QWidget* w =
      frame->parentWidget() && qobject_cast<const QMdiSubWindow*>(frame->parentWidget())
          ? frame->parentWidget()
          : frame;
  lage.left = w->x();
  lage.top = w->y();
  lage.width = w->width();
  lage.height = w->height();
}

}  // namespace qubra
