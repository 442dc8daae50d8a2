// A screenshot of the active output window: its client area as shown, saved as a Windows
// bitmap under a name proposed from the project and the window's title.
#pragma once

#include <QImage>

#include <string>

class QWidget;

namespace qubra {

class Tqubraform;

// The proposal: the project path up to its first "." (folders included), "_", the title and
// ".bmp"; without a project the title and ".bmp".
std::string ScreenshotVorschlag(const std::string& projektpfad, const std::string& titel);

// The widget and its children as they are shown.
QImage ScreenshotAufnehmen(QWidget* client);

// Writes the picture as a Windows bitmap, whatever the name's extension, replacing a previous
// file only once the new one is complete. False when it could not be written.
bool ScreenshotSpeichern(const QImage& bild, const std::string& pfad);

// "S&creenshot speichern unter...": the active output window's client area as it is shown now,
// saved under the name the save dialog gives. Nothing without an active output window.
void mScreenshotspeichernClick(Tqubraform& form);

}  // namespace qubra
