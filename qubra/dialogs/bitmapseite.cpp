/*
 * Hosts the built-in picture grid on the dialog page and writes the choice into the dialog's
 * bitmap element. The paint box owns an offscreen bitmap that TBildraster draws into, and it
 * passes presses and double clicks on through the two callbacks the page sets. A press that
 * changes the cell resets both mirror toggles and writes the picture at once. The toggles write
 * through the same handler, which reads the state of both.
 */
#include "qubra/dialogs/bitmapseite.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

#include <memory>

#include "platform/gdi/devicecontext.h"
#include "qubra/dialogs/seitenhelfer.h"
#include "qubra/elements/bildelemente.h"

namespace qubra {

// ---- Paint box ----

TBildrasterfeld::TBildrasterfeld(TBildraster& raster, QWidget* eltern)
    : QWidget(eltern), raster_(raster), bild_(TBildraster::Breite, TBildraster::Hoehe) {
  setFixedSize(TBildraster::Breite, TBildraster::Hoehe);
  // The grid is drawn at once, so the first paint already shows it rather than an empty bitmap.
  Neuzeichnen();
}

void TBildrasterfeld::Neuzeichnen() {
  // The grid draws into the offscreen bitmap; update only schedules paintEvent, which copies that
  // bitmap to the screen.
  platform::gdi::DeviceContext dc(bild_);
  raster_.Zeichnen(dc);
  update();
}

void TBildrasterfeld::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, bild_.image());
}

void TBildrasterfeld::mousePressEvent(QMouseEvent* ereignis) {
  // Only left presses pass, and only once the page has set the callback.
  if (ereignis->button() == Qt::LeftButton && Gedrueckt)
    Gedrueckt(ereignis->position().toPoint().x(), ereignis->position().toPoint().y());
}

// Qt delivers the double click in place of the second press; the first has already chosen.
void TBildrasterfeld::mouseDoubleClickEvent(QMouseEvent* ereignis) {
  if (ereignis->button() == Qt::LeftButton && Doppelklick) Doppelklick();
}

// ---- Page ----

TBitmapseite::TBitmapseite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  auto* rahmen = new QFrame(&seite);
  rahmen->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  rahmen->setLineWidth(1);
  // The frame is two pixels larger than the grid, one for the frame line on each side; the box
  // sits at (1, 1) inside it.
  rahmen->setGeometry(8, 8, TBildraster::Breite + 2, TBildraster::Hoehe + 2);
  pBitmapBilder = new TBildrasterfeld(Raster, rahmen);
  pBitmapBilder->setObjectName(QStringLiteral("pBitmapBilder"));
  pBitmapBilder->move(1, 1);
  bBitmapHorizontalGespiegelt =
      Glyphknopf(&seite, "bBitmapHorizontalGespiegelt", QStringLiteral("&Horizontal gespiegelt"),
                 "object-flip-horizontal", true, QRect(8, TBildraster::Hoehe + 18, 180, 25));
  bBitmapVertikalGespiegelt =
      Glyphknopf(&seite, "bBitmapVertikalGespiegelt", QStringLiteral("&Vertikal gespiegelt"),
                 "object-flip-vertical", true, QRect(196, TBildraster::Hoehe + 18, 180, 25));

  pBitmapBilder->Gedrueckt = [this](int x, int y) { pBitmapBilderMouseDown(x, y); };
  pBitmapBilder->Doppelklick = [this] { dialog_.done(TEigenschaftendialog::ErgebnisOK); };
  // Both toggles go to the one handler, since it writes both mirror flags from their states. The
  // box is the connection's context, so the connection ends with it.
  for (QToolButton* k : {bBitmapHorizontalGespiegelt, bBitmapVertikalGespiegelt})
    QObject::connect(k, &QToolButton::clicked, pBitmapBilder,
                     [this] { bBitmapHorizontalGespiegeltClick(); });
}

TBitmapElement* TBitmapseite::Bitmap() const {
  // Returns nullptr when the dialog's element is not a bitmap element; every caller checks for it.
  return dynamic_cast<TBitmapElement*>(dialog_.Element);
}

void TBitmapseite::Einrichten() {
  TBitmapElement* b = Bitmap();
  if (!b) return;
  Raster.Setzen(b->Bildnummer);
  {
    // Signals are blocked while the toggles follow the element, so following it writes nothing
    // back.
    const QSignalBlocker h(bBitmapHorizontalGespiegelt), v(bBitmapVertikalGespiegelt);
    bBitmapHorizontalGespiegelt->setChecked(b->HorizontalGespiegelt != 0);
    bBitmapVertikalGespiegelt->setChecked(b->VertikalGespiegelt != 0);
  }
  pBitmapBilder->Neuzeichnen();
}

void TBitmapseite::pBitmapBilderMouseDown(int x, int y) {
  if (!Raster.Druecken(x, y)) return;
  pBitmapBilder->Neuzeichnen();
  {
    const QSignalBlocker h(bBitmapHorizontalGespiegelt), v(bBitmapVertikalGespiegelt);
    // A newly chosen picture starts unmirrored. The handler then writes its number, flags and
    // size.
    bBitmapHorizontalGespiegelt->setChecked(false);
    bBitmapVertikalGespiegelt->setChecked(false);
  }
  bBitmapHorizontalGespiegeltClick();
}

void TBitmapseite::bBitmapHorizontalGespiegeltClick() {
  TBitmapElement* b = Bitmap();
  // A damaged file's number outside the table chose no picture: nothing to write yet.
  if (dialog_.Aktualisierung || !b || Raster.GewaehltesBild == 0) return;
  const TBildvorschau& v = Raster.Bildvorschau[Raster.GewaehltesBild - 1u];
  b->Bildnummer = Raster.GewaehltesBild;
  b->HorizontalGespiegelt = bBitmapHorizontalGespiegelt->isChecked() ? 1 : 0;
  b->VertikalGespiegelt = bBitmapVertikalGespiegelt->isChecked() ? 1 : 0;
  // The stored size is the ink's right and bottom edge plus one. MaxX 59 gives width 60; a picture
  // without ink gives 72.
  b->Bildbreite = static_cast<std::uint8_t>(v.MaxX + 1);
  b->Bildhoehe = static_cast<std::uint8_t>(v.MaxY + 1);
  // The picture is reloaded only after every field it depends on has been set.
  b->BildLaden();
  dialog_.Neuzeichnen();
}

void BitmapseiteEintragen(TEigenschaftenteile& teile) {
  teile["tsBitmap"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TBitmapseite>(d, seite);
  };
}

}  // namespace qubra
