// The messages of the menu-item seam (platform/ui/menutest): a program that runs under the box
// script and receives one triggers the menu item, dialog button or list entry it names.
#pragma once

#include <string_view>

#include "platform/messages/window.h"
#include "platform/ui/menutest.h"

namespace qubtest {

// Names a menu item, an open dialog by its title, one of its buttons or a list entry (clicked).
inline platform::messages::UINT menuepunkt(std::string_view text) {
  return platform::messages::registerWindowMessage(platform::ui::menuTestMessageName(text));
}

// Double-clicks a list entry of the open dialog.
inline platform::messages::UINT doppelklick(std::string_view text) {
  return platform::messages::registerWindowMessage(platform::ui::menuTestDoubleClickName(text));
}

}  // namespace qubtest
