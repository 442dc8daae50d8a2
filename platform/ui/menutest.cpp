#include "platform/ui/menutest.h"

#include <QAction>
#include <QWidget>

#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

std::string menuTestMessageName(std::string_view caption) {
  return "QUB_MENUEPUNKT " + std::string(caption);
}

bool menuTestMessage(QWidget* root, messages::UINT msg, messages::LRESULT& result) {
  if (msg < messages::kFirstRegistered || !root || !Script::activeFromEnvironment()) return false;
  // Only names of this seam count; other registered messages pass on (and the window's own
  // procedure answers them, 0 for one it does not know).
  for (QAction* a : root->findChildren<QAction*>()) {
    if (a->text().isEmpty() ||
        messages::registerWindowMessage(menuTestMessageName(a->text().toStdString())) != msg)
      continue;
    QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
    result = 1;
    return true;
  }
  return false;
}

}  // namespace platform::ui
