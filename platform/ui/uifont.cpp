/*
 * Sets the application font again with full hinting, keeping its other properties.
 */
#include "platform/ui/uifont.h"

#include <QApplication>
#include <QFont>

namespace platform::ui {

void hintApplicationFontFully(QApplication& app) {
  QFont font = app.font();
  font.setHintingPreference(QFont::PreferFullHinting);
  QApplication::setFont(font);
}

}  // namespace platform::ui
