#include "platform/ui/placement.h"

#include <QWidget>

namespace platform::ui {

void centerOver(QWidget& window, const QWidget& owner) {
  const QRect o = owner.frameGeometry();
  const QRect w = window.frameGeometry();
  window.move(o.left() + (o.width() - w.width()) / 2, o.top() + (o.height() - w.height()) / 2);
}

}  // namespace platform::ui
