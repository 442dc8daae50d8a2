/*
 * Turns the diagram into a picture and writes that picture as a bitmap file. The bitmap is first
 * encoded in memory, so an encoding failure leaves the target file untouched.
 */
#include "wirkon/editor/diagrammbild.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <string_view>

#include "platform/files/atomicfile.h"
#include "wirkon/core/listevisuellerobjekte.h"

namespace wirkon::editor {

namespace {
constexpr int kRand = 20;
}  // namespace

// Example: a bounding rectangle of (100,50)-(300,200) grows to (98,48)-(302,202), so w = 204 and h
// = 154. The picture is then 204 + 41 by 154 + 41, that is 245 x 195, with the drawing copied in
// at (20,20).
QImage Diagrammbild(const core::TListeVisuellerObjekte& diagramm, const QImage& zeichnung) {
  core::TRect r = diagramm.Umgebungsrechteck();
  r = {std::max(r.left - 2, 0), std::max(r.top - 2, 0), std::min(r.right + 2, zeichnung.width()),
       std::min(r.bottom + 2, zeichnung.height())};
  int w = r.right - r.left;
  int h = r.bottom - r.top;
  const bool leer = !diagramm.Erstes || w < 0 || h < 0;
  if (leer) w = h = 2;
  QImage bild(w + 2 * kRand + 1, h + 2 * kRand + 1, QImage::Format_RGB32);
  bild.fill(Qt::white);
  if (!leer) {
    QPainter maler(&bild);
    maler.drawImage(QRect(kRand, kRand, w, h), zeichnung, QRect(r.left, r.top, w, h));
  }
  return bild;
}

bool BitmapSchreiben(const QImage& bild, const std::string& pfad, std::string* fehler) {
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  // The encoded bitmap goes to a byte array first, and only then is it written to the file in one
  // step.
  if (!bild.save(&puffer, "BMP")) {
    if (fehler) *fehler = "Bild nicht darstellbar";
    return false;
  }
  return platform::files::writeFileAtomic(pfad, std::string_view(bytes.constData(), bytes.size()),
                                          fehler, platform::files::Durability::Durable,
                                          platform::files::TargetName::AsWritten);
}

}  // namespace wirkon::editor
