// Windows font names stand for installed Linux fonts (Liberation, DejaVu; see
// tools/install-deps.sh). Heights follow the original: negative = character height,
// positive = cell height in pixels.
#pragma once

#include <QFont>
#include <QString>

namespace platform::gdi {

// The installed family that draws the face (compared without case); unknown faces draw in the
// sans-serif substitute.
QString substituteFace(const QString& face);

// Faces whose characters are in the symbol encoding (Latin letters stand for Greek ones).
bool isSymbolFace(const QString& face);

// Unicode text for text written in the symbol encoding.
QString mapSymbolText(const QString& text);

// The QFont for a logical font, anti-aliasing off, pixel size from the height rule.
QFont makeQFont(const QString& face, int height, int weight, bool italic, bool underline,
                bool strikeOut);

}  // namespace platform::gdi
