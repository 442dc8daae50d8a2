/*
 * Keeps at most one override cursor of its own on Qt's stack. Later calls replace it, and a reset
 * pops it only if one was set.
 */
#include "platform/ui/screencursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

namespace {
bool gesetzt = false;
}

void setScreenCursor(const QCursor& cursor) {
  if (gesetzt) {
    QGuiApplication::changeOverrideCursor(cursor);
    return;
  }
  QGuiApplication::setOverrideCursor(cursor);
  gesetzt = true;
}

void resetScreenCursor() {
  if (!gesetzt) return;
  QGuiApplication::restoreOverrideCursor();
  gesetzt = false;
}

bool screenCursorSet() { return gesetzt; }

}  // namespace platform::ui
