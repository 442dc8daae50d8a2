// The diagram as a picture: what "als Bitmap exportieren" saves and the link hands to qubra.
#pragma once

#include <QImage>

#include <string>

namespace wirkon::core {
class TListeVisuellerObjekte;
}

namespace wirkon::editor {

// The diagram's bounding rectangle grown by 2 and clipped to the drawing, copied unscaled into a
// white bitmap with a margin of 20 pixels. A rectangle with nothing inside the drawing gives the
// 43 x 43 white picture.
QImage Diagrammbild(const core::TListeVisuellerObjekte& diagramm, const QImage& zeichnung);
// The picture as a Windows bitmap under exactly the name given, replacing the file atomically (a
// failed write keeps an existing file); false with `fehler`.
bool BitmapSchreiben(const QImage& bild, const std::string& pfad, std::string* fehler = nullptr);

}  // namespace wirkon::editor
