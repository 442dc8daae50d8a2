#include "qubra/frame/mdiactivation.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"

namespace qubra {

MdiActivationTracker::~MdiActivationTracker() { QObject::disconnect(connection_); }

void MdiActivationTracker::track(QMdiArea* mdi, QWidget* child, std::function<void()> activated,
                                 std::function<void()> deactivated) {
  connection_ = QObject::connect(mdi, &QMdiArea::subWindowActivated, child,
                                 [this, child, activated = std::move(activated),
                                  deactivated = std::move(deactivated)](QMdiSubWindow* w) {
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
  if (QMdiSubWindow* a = mdi->currentSubWindow();
      a && FensterartVon(a) == FensterartAusgabe && (a->isMaximized() || a->isMinimized()))
    a->showNormal();
}

void showOpenInputWindow(QMdiArea* mdi, QWidget* child) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) {
    if (sub->isMinimized()) sub->showNormal();
    sub->show();
    mdi->setActiveSubWindow(sub);
  }
}

void rememberPlacement(TFensterlage& lage, const QWidget* frame) {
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
