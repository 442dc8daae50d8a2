#include "platform/ui/captionfit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>

#include <algorithm>

#include "platform/ui/appfilter.h"

namespace platform::ui {

namespace {

// The title bar's icon, its buttons and the margins around the caption.
constexpr int kTitleBarRoom = 120;

class CaptionKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowTitleChange && type != QEvent::Resize)
      return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isWindow() && (type == QEvent::Show || dialog->isVisible()))
      widenForCaption(*dialog);
    return false;
  }
};

}  // namespace

int captionWidth(const QWidget& window) {
  // Window managers draw the caption in bold.
  QFont titelschrift = window.font();
  titelschrift.setBold(true);
  const int wanted =
      QFontMetrics(titelschrift).horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
  const QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

void widenForCaption(QWidget& window) {
  if (window.windowFlags() & Qt::FramelessWindowHint) return;  // no title bar
  int needed = captionWidth(window);
  // A window held at least that wide is on its way to a width the program asked for: narrower, it
  // shows a size the window manager reports late, which the program has left behind.
  if (window.width() >= needed || window.minimumWidth() >= needed) return;
  // Shown before its layout has sized it, a window must not be held narrower than the layout
  // makes it.
  if (const QLayout* l = window.layout())
    needed = std::max(needed, l->sizeConstraint() == QLayout::SetFixedSize
                                  ? l->totalSizeHint().width()
                                  : l->totalMinimumSize().width());
  if (window.minimumWidth() == window.maximumWidth()) {
    window.setFixedWidth(needed);
  } else {
    if (window.maximumWidth() < needed) window.setMaximumWidth(needed);
    window.setMinimumWidth(needed);
    window.resize(needed, window.height());
  }
}

QObject* keepCaptionsWhole(QApplication& app) {
  return installFilterOnce<CaptionKeeper>(app, "platform_ui_caption_keeper");
}

}  // namespace platform::ui
