// A helper object that a top-level window owns while it waits for events of the window and of its
// native window (restore.cpp, windowstate.cpp). Its name finds it again among the window's
// children; end() lets go of it once.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace platform::ui {

class WindowWatch : public QObject {
 public:
  WindowWatch(QWidget& window, const QString& name) : QObject(&window), window_(&window) {
    setObjectName(name);
    window.installEventFilter(this);
  }

  // Hears the native window too (its Expose), once the window has one.
  void watchNative() {
    if (QWindow* handle = window_->windowHandle()) {
      native_ = handle;
      handle->installEventFilter(this);
    }
  }

  void end() {
    if (window_) window_->removeEventFilter(this);
    if (native_) native_->removeEventFilter(this);
    setObjectName(QString());  // no longer found while it waits for its deletion
    deleteLater();
  }

  // The watch of that name that `window` holds; the only child of that name.
  template <typename T>
  static T* of(const QWidget& window, const QString& name) {
    return static_cast<T*>(window.findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
  }

 protected:
  QPointer<QWidget> window_;
  QPointer<QWindow> native_;
};

}  // namespace platform::ui
