/*
 * Lets a test name a UI element by a registered window message, then act on it. Each candidate
 * caption is turned into a name, registered, and its number compared with the incoming message.
 * The open modal dialog is searched first, then every action under the root widget. A match is
 * acted on later through a queued invocation, so nothing runs inside the window procedure itself.
 */
#include "platform/ui/menutest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QWidget>

#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

bool names(messages::UINT msg, const QString& caption) {
  // An empty caption never matches, so separators and unnamed widgets are skipped without
  // registering anything.
  return !caption.isEmpty() &&
         messages::registerWindowMessage(menuTestMessageName(caption.toStdString())) == msg;
}

// The open modal dialog's title, buttons and list entries.
bool dialogMessage(messages::UINT msg) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog) return false;
  if (names(msg, dialog->windowTitle())) return true;
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || !b->isEnabled() || !names(msg, b->text())) continue;
    // Queued, the click runs from the event loop after the window procedure has answered, not
    // within the message handling.
    QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
    return true;
  }
  for (QListWidget* l : dialog->findChildren<QListWidget*>()) {
    if (!l->isVisible()) continue;
    for (int i = 0; i < l->count(); ++i) {
      const QString text = l->item(i)->text();
      const bool click = names(msg, text);
      // The double-click name is tried only when the plain name failed, so an entry whose click
      // name matches is clicked, never double-clicked.
      const bool doubleClick =
          !click && !text.isEmpty() &&
          messages::registerWindowMessage(menuTestDoubleClickName(text.toStdString())) == msg;
      if (!click && !doubleClick) continue;
      // The list may be filled anew until then: the entry is looked up again.
      QMetaObject::invokeMethod(
          l,
          [l, text, doubleClick] {
            const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
            if (found.isEmpty()) return;
            l->setCurrentItem(found.front());
            if (doubleClick)
              emit l->itemDoubleClicked(found.front());
            else
              emit l->itemClicked(found.front());
          },
          Qt::QueuedConnection);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string menuTestMessageName(std::string_view caption) {
  return "QUB_MENUEPUNKT " + std::string(caption);
}

std::string menuTestDoubleClickName(std::string_view entry) {
  return "QUB_DOPPELKLICK " + std::string(entry);
}

bool menuTestMessage(QWidget* root, messages::UINT msg, messages::LRESULT& result) {
  // Numbers below the first registered one cannot be names. The seam also stays inert unless the
  // script was activated from the environment with a log file.
  if (msg < messages::kFirstRegistered || !root || !Script::activeFromEnvironment()) return false;
  if (dialogMessage(msg)) {
    result = 1;
    return true;
  }
  // Only names of this seam count; other registered messages pass on (and the window's own
  // procedure answers them, 0 for one it does not know).
  for (QAction* a : root->findChildren<QAction*>()) {
    if (!names(msg, a->text())) continue;
    QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
    result = 1;
    return true;
  }
  return false;
}

}  // namespace platform::ui
