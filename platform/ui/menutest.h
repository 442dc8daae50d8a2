// A seam for tests that drive whole programs: a registered window message names a menu item by
// its caption ("QUB_MENUEPUNKT " + caption, e.g. "&Beenden"), and a window procedure that passes
// its unknown messages here triggers that item, queued, and answers 1 (0 when no item under its
// window has that caption). While a modal dialog is open the name may also be its title (answered
// 1, nothing else happens: the dialog is up), the caption of one of its enabled buttons (clicked)
// or the text of an entry of one of its lists (clicked; double-clicked under the name of
// menuTestDoubleClickName, as a folder of a file panel is entered), each queued in the order the
// messages came. Inert unless the program runs under the box script of $QUB_UI_LOG.
#pragma once

#include <string>
#include <string_view>

#include "platform/messages/types.h"

class QWidget;

namespace platform::ui {

// The name to register for a caption.
std::string menuTestMessageName(std::string_view caption);
// The name to register for a double click on a list entry of the open modal dialog.
std::string menuTestDoubleClickName(std::string_view entry);

// True (and `result` 1) when `msg` named an item; false for every other message, which the
// window's procedure then answers itself (0 for a message it does not know), and always while
// the seam is inert.
bool menuTestMessage(QWidget* root, messages::UINT msg, messages::LRESULT& result);

}  // namespace platform::ui
