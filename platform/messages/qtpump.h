// Serves the transport from the Qt event loop of the GUI thread: sent messages are handled as
// they arrive, posted messages and due timers are dispatched to their windows. Part of
// platform_messages_qt; the core logic does not depend on Qt.
#pragma once

namespace platform::messages {

// Call on the GUI thread once a QCoreApplication exists; idempotent.
void attachToQtEventLoop();
void detachFromQtEventLoop();

// Handles everything that is due now (sent messages, posted messages, timers) and returns.
// Used by the notifier; callable on its own.
void pumpPendingMessages();

}  // namespace platform::messages
