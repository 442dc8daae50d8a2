// The font of the programs' windows and dialogs.
#pragma once

class QApplication;

namespace platform::ui {

// Gives the application font full hinting. With the desktop's usual slight hinting the dots of a
// capital umlaut fall between pixel rows at the default size and show as a faint grey, so that
// "Öffnen" reads as "Offnen"; full hinting puts them on whole pixels. Widgets that set a font
// of their own keep its hinting.
void hintApplicationFontFully(QApplication& app);

}  // namespace platform::ui
