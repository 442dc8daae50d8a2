// German texts for Qt's standard buttons and dialogs.
#pragma once

class QCoreApplication;

namespace platform::ui {

// Loads Qt's German translation into the application; false when it is not installed.
bool installGermanTranslation(QCoreApplication& app);

}  // namespace platform::ui
