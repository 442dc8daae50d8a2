/*
 * Builds the tool cursors as 32 x 32 pixmaps and switches the screen cursor between them and the
 * standard shapes. Each table entry pairs a cursor number with a sign kind. Cursor draws the
 * hot-spot cross and the sign twice, first wide in white and then thin in black. Tabelle paints
 * every entry into a map once, the first time any number is looked up. BildschirmcursorSetzen sets
 * the override cursor through the platform layer and records the number in a file-level variable,
 * which Bildschirmcursor reports only while the platform says a cursor is set.
 */
#include "qubra/base/werkzeugcursor.h"

#include <QPainter>
#include <QPixmap>

#include <map>

#include "platform/ui/screencursor.h"

namespace qubra {

namespace {

// The kinds of sign drawn in the lower right of a tool cursor; several kinds share drawing code
// and differ by one extra stroke or shape.
enum class TZeichen {
  Linie,
  Nullpunkt,
  Rechteck,
  Kreis,
  Vektor,
  Pfeil,
  Feder,
  Bild,
  Uhr,
  Text,
  Reihe,
  Kette,
  Dreieck,
  BenutzerBild,
  RelNullpunkt,
  Skala,
  Video
};

struct TCursorbild {
  int nummer;
  TZeichen zeichen;
};

// The number-to-sign table; 3010 is absent, so Werkzeugcursor(3010) gives nullopt and
// BildschirmcursorSetzen(3010) falls back to crStandard.
constexpr TCursorbild Cursorbilder[] = {
    {3000, TZeichen::Linie},   {3001, TZeichen::Nullpunkt},    {3002, TZeichen::Rechteck},
    {3003, TZeichen::Kreis},   {3004, TZeichen::Vektor},       {3005, TZeichen::Pfeil},
    {3006, TZeichen::Feder},   {3007, TZeichen::Bild},         {3008, TZeichen::Uhr},
    {3009, TZeichen::Text},    {3011, TZeichen::Reihe},        {3012, TZeichen::Kette},
    {3013, TZeichen::Dreieck}, {3014, TZeichen::BenutzerBild}, {3015, TZeichen::RelNullpunkt},
    {3016, TZeichen::Skala},   {3017, TZeichen::Video},
};

// The hot spot: the centre of the cross in the upper left; the kind's sign sits lower right.
constexpr int Heiss = 7;

// The number last set by BildschirmcursorSetzen; it means something only while the platform
// reports an override cursor, which is why Bildschirmcursor checks that first.
int aktuell = crStandard;

void Zeichen(QPainter& p, TZeichen z) {
  // The sign's box is 14 x 14 from (16,16), so its right and bottom edges are 29: it stays inside
  // the pixmap and clear of the cross, which ends at 14.
  const QRect r(16, 16, 14, 14);
  switch (z) {
    case TZeichen::Linie:
      p.drawLine(r.bottomLeft(), r.topRight());
      break;
    case TZeichen::Nullpunkt:
    case TZeichen::RelNullpunkt:
      p.drawEllipse(r.adjusted(3, 3, -3, -3));
      p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
      p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
      if (z == TZeichen::RelNullpunkt) p.drawRect(r);
      break;
    case TZeichen::Rechteck:
      p.drawRect(r.adjusted(0, 3, 0, -3));
      break;
    case TZeichen::Kreis:
      p.drawEllipse(r);
      break;
    case TZeichen::Vektor:
    case TZeichen::Reihe:
      p.drawLine(r.bottomLeft(), r.topRight());
      p.drawLine(r.topRight(), r.topRight() + QPoint(-5, 0));
      p.drawLine(r.topRight(), r.topRight() + QPoint(0, 5));
      if (z == TZeichen::Reihe)
        p.drawLine(r.bottomLeft() + QPoint(4, 0), r.topRight() + QPoint(0, 4));
      break;
    case TZeichen::Pfeil:
      p.drawPolygon(QPolygon({r.topLeft() + QPoint(0, 4), r.topLeft() + QPoint(8, 4),
                              r.topLeft() + QPoint(8, 0), r.center() + QPoint(7, 0),
                              r.bottomLeft() + QPoint(8, 0), r.bottomLeft() + QPoint(8, -4),
                              r.bottomLeft() + QPoint(0, -4)}));
      break;
    case TZeichen::Feder:
      // A zigzag of six 2-pixel-wide strokes: i=0 runs from (16,29) up to (18,16), i=1 from
      // (18,16) down to (20,29), and so on up to x=28.
      for (int i = 0; i < 6; ++i)
        p.drawLine(r.left() + i * 2, r.top() + (i % 2 ? 0 : 13), r.left() + i * 2 + 2,
                   r.top() + (i % 2 ? 13 : 0));
      break;
    case TZeichen::Bild:
    case TZeichen::BenutzerBild:
      p.drawRect(r);
      p.drawLine(r.bottomLeft(), r.center());
      p.drawLine(r.center(), r.bottomRight());
      if (z == TZeichen::BenutzerBild) p.drawEllipse(r.topRight() + QPoint(-4, 2), 2, 2);
      break;
    case TZeichen::Uhr:
      p.drawEllipse(r);
      p.drawLine(r.center(), r.center() + QPoint(0, -5));
      p.drawLine(r.center(), r.center() + QPoint(4, 0));
      break;
    case TZeichen::Text:
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
      break;
    case TZeichen::Kette:
      for (int i = 0; i < 3; ++i) p.drawRect(r.left() + i * 5, r.top() + 4, 4, 6);
      break;
    case TZeichen::Dreieck:
      p.drawPolygon(QPolygon({r.bottomLeft(), r.bottomRight(), QPoint(r.center().x(), r.top())}));
      break;
    case TZeichen::Skala:
      p.drawLine(r.bottomLeft(), r.bottomRight());
      // Five ticks 3 px apart at x = 16, 19, ..., 28; even i gives a 7 px tick, odd i a 3 px tick.
      for (int i = 0; i <= 4; ++i)
        p.drawLine(r.left() + i * 3, r.bottom(), r.left() + i * 3, r.bottom() - (i % 2 ? 3 : 7));
      break;
    case TZeichen::Video:
      p.drawRect(r.adjusted(0, 2, -5, -2));
      p.drawPolygon(QPolygon({r.topRight() + QPoint(-4, 5), r.topRight() + QPoint(0, 2),
                              r.bottomRight() + QPoint(0, -2), r.bottomRight() + QPoint(-4, -5)}));
      break;
  }
}

QCursor Cursor(TZeichen z) {
  QPixmap bild(32, 32);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  // White under black keeps the picture visible on any background.
  for (const auto& [farbe, breite] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
    p.setPen(QPen(farbe, breite));
    p.setBrush(Qt::NoBrush);
    // The cross runs through the hot spot (7,7) from 0 to 14 on both axes, so it is drawn in both
    // passes like the sign.
    p.drawLine(Heiss, 0, Heiss, 14);
    p.drawLine(0, Heiss, 14, Heiss);
    Zeichen(p, z);
  }
  // Painting is finished before the pixmap is handed to QCursor.
  p.end();
  return QCursor(bild, Heiss, Heiss);
}

// Painted on first use, not at start: most sessions never pick a creation tool.
const std::map<int, QCursor>& Tabelle() {
  // A function-local static, so the map is built once, on the first call, by the lambda.
  static const std::map<int, QCursor> t = [] {
    std::map<int, QCursor> r;
    for (const TCursorbild& c : Cursorbilder) r.emplace(c.nummer, Cursor(c.zeichen));
    return r;
  }();
  return t;
}

}  // namespace

std::optional<QCursor> Werkzeugcursor(int nummer) {
  const auto& t = Tabelle();
  const auto it = t.find(nummer);
  // Numbers without a table entry, including crStandard, crKreuz and crSanduhr, give nullopt here.
  if (it == t.end()) return std::nullopt;
  return it->second;
}

void BildschirmcursorSetzen(int nummer) {
  // The cross and the hourglass are Qt's built-in shapes, not table pictures, so they are checked
  // before the table.
  if (nummer == crKreuz) {
    platform::ui::setScreenCursor(QCursor(Qt::CrossCursor));
    aktuell = crKreuz;
    return;
  }
  if (nummer == crSanduhr) {
    platform::ui::setScreenCursor(QCursor(Qt::WaitCursor));
    aktuell = crSanduhr;
    return;
  }
  if (const std::optional<QCursor> c = Werkzeugcursor(nummer)) {
    platform::ui::setScreenCursor(*c);
    aktuell = nummer;
    return;
  }
  // Every other number, crStandard and any unregistered one alike, removes the override and is
  // recorded as crStandard.
  platform::ui::resetScreenCursor();
  aktuell = crStandard;
}

// After the override was removed elsewhere, crStandard is reported even though `aktuell` still
// holds an older number.
int Bildschirmcursor() { return platform::ui::screenCursorSet() ? aktuell : crStandard; }

}  // namespace qubra
