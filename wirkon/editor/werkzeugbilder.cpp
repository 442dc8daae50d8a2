/*
 * Makes the tool palette's icons. A symbol icon comes from letting a real symbol of the kind draw
 * itself into a key-coloured RGB image through a device context. Every key-coloured pixel then
 * turns transparent, the image is cropped to the pixels that remain, and Eingepasst scales the
 * result into kWerkzeugbildgroesse. The other tools are drawn directly, with antialiasing, on a
 * transparent pixmap of that size through Gezeichnet.
 */
#include "wirkon/editor/werkzeugbilder.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/gdi/devicecontext.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::editor {

namespace {

// No symbol draws in this colour: it marks the background, which becomes transparent.
constexpr QRgb kHintergrund = qRgb(255, 0, 255);

// The picture scaled into the icon size, centred, proportions kept.
QIcon Eingepasst(const QImage& bild) {
  QPixmap ziel(kWerkzeugbildgroesse);
  ziel.fill(Qt::transparent);
  const QImage klein =
      bild.scaled(kWerkzeugbildgroesse, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter maler(&ziel);
  // Centres the scaled picture: a 100×50 picture fits 32×24 as 32×16 and lands at (0, 4).
  maler.drawImage((ziel.width() - klein.width()) / 2, (ziel.height() - klein.height()) / 2, klein);
  return QIcon(ziel);
}

// A drawing on a transparent icon of the palette's size.
template <class F>
QIcon Gezeichnet(F zeichnen) {
  QPixmap bild(kWerkzeugbildgroesse);
  bild.fill(Qt::transparent);
  QPainter maler(&bild);
  maler.setRenderHint(QPainter::Antialiasing);
  zeichnen(maler);
  return QIcon(bild);
}

}  // namespace

QIcon Symbolwerkzeugbild(core::TObjektart art) {
  // RGB32 carries no alpha, so transparency comes only from the key-colour pass below.
  QImage flaeche(240, 160, QImage::Format_RGB32);
  flaeche.fill(kHintergrund);
  platform::gdi::DeviceContext dc(flaeche);
  auto symbol = symbols::NeuesSymbol(art, &dc, 1, {4, 4}, core::sgKlein);
  // No symbol for this kind: the caller gets a null QIcon.
  if (!symbol) return {};
  // Drawn as a valid symbol: a black outline.
  symbol->Farbindex = 1;
  if (art == core::oaText) {
    symbol->Name = "Text";
  } else {
    // The labels are cleared so that only the shape is drawn.
    symbol->Name.clear();
    symbol->AbgeleiteterName.clear();
    symbol->BeschreibungZeigen = 0;
    symbol->FormelZeigen = 0;
  }
  symbol->Zeichnen();
  // The text symbol measures its size from its text.
  const QRect rahmen = art == core::oaText
                           ? flaeche.rect()
                           : QRect(symbol->X, symbol->Y, symbol->Breite + 1, symbol->Hoehe + 1);
  QImage bild = flaeche.copy(rahmen).convertToFormat(QImage::Format_ARGB32);
  QRect belegt;
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x) {
      // Only the colour bits are compared, because pixel() reports full opacity in the top byte.
      if ((bild.pixel(x, y) & 0xFFFFFF) == (kHintergrund & 0xFFFFFF))
        bild.setPixel(x, y, qRgba(0, 0, 0, 0));
      else
        belegt |= QRect(x, y, 1, 1);
    }
  // When nothing but background remains, the whole, fully transparent image is scaled instead of
  // an empty crop.
  return Eingepasst(belegt.isEmpty() ? bild : bild.copy(belegt));
}

QIcon Bearbeitenbild() {
  return Gezeichnet([](QPainter& m) {
    QPainterPath zeiger;
    zeiger.moveTo(11, 2);
    zeiger.lineTo(11, 19);
    zeiger.lineTo(15, 15);
    zeiger.lineTo(18, 22);
    zeiger.lineTo(20, 21);
    zeiger.lineTo(17, 14);
    zeiger.lineTo(22, 14);
    zeiger.closeSubpath();
    m.setPen(QPen(Qt::black, 1));
    m.setBrush(Qt::white);
    m.drawPath(zeiger);
  });
}

QIcon Pfeilbild() {
  return Gezeichnet([](QPainter& m) {
    m.setPen(QPen(Qt::black, 2));
    m.drawLine(QPointF(3, 19), QPointF(24, 7));
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::black);
    const QPointF spitze[3] = {{29, 4}, {20, 5}, {25, 13}};
    m.drawPolygon(spitze, 3);
  });
}

QIcon Rahmenbild() {
  return Gezeichnet([](QPainter& m) {
    m.setPen(QPen(Qt::black, 1));
    m.setBrush(Qt::white);
    const QRectF r(3.5, 3.5, 25, 17);
    m.drawRect(r);
    m.drawLine(r.topLeft(), r.bottomRight());
    m.drawLine(r.topRight(), r.bottomLeft());
  });
}

}  // namespace wirkon::editor
