#include "qubra/main/statusfeld.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/qubglob.h"

namespace qubra {

TStatusfeld::TStatusfeld(QWidget* parent) : QWidget(parent), text_(new QLabel(this)) {
  setObjectName(QStringLiteral("StatusBar"));
  text_->setObjectName(QStringLiteral("StatusBar0"));
  // The pictures sit at y 3 to 19.
  setMinimumHeight(std::max(3 + kStatusbildHoehe + 3, text_->fontMetrics().height()));
}

int TStatusfeld::Textbreite() const {
  return std::max(0, StatustextBreite(width(), art_.MitWirkungsgefuege));
}

void TStatusfeld::Anordnen() { text_->setGeometry(0, 0, Textbreite(), height()); }

void TStatusfeld::Lesen() {
  art_ = Projektart ? Projektart() : TProjektart{};
  Anordnen();
}

void TStatusfeld::Aktualisieren() {
  Lesen();
  update();
}

void TStatusfeld::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Anordnen();
}

void TStatusfeld::paintEvent(QPaintEvent*) {
  // While a project changes its kind is half read.
  if (ProjektwechselLaeuft) return;
  // The kind as it is now, also after a project change that updated no menus.
  Lesen();
  const int links = Textbreite();
  QImage bild(width() - links, height(), QImage::Format_RGB32);
  bild.fill(palette().color(backgroundRole()));
  {
    platform::gdi::DeviceContext dc(bild);
    StatusbilderZeichnen(dc, 0, art_);
  }
  QPainter(this).drawImage(links, 0, bild);
}

}  // namespace qubra
