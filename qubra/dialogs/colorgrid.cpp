/*
 * Paints the standard colours as cells of a fixed 96 x 96 widget, four per row, and keeps one
 * selected index. Clicks and code both go through setSelectedIndex, the one place that repaints
 * and calls onChange.
 */
#include "qubra/dialogs/colorgrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "platform/gdi/gdiobjects.h"

namespace qubra {

namespace {

constexpr int kGitterSpalten = 4;

}  // namespace

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent) { setFixedSize(96, 96); }

int ColorGrid::indexOf(TFarbe farbe) {
  // Linear search; a colour listed twice finds its first cell.
  for (int i = 0; i < static_cast<int>(Standardfarben.size()); ++i)
    if (Standardfarben[i] == farbe) return i;
  return -1;
}

TFarbe ColorGrid::selectedColor() const {
  return selected_ >= 0 ? Standardfarben[selected_] : FarbeSchwarz;
}

void ColorGrid::setSelectedColor(TFarbe farbe) { setSelectedIndex(indexOf(farbe)); }

void ColorGrid::setSelectedIndex(int index) {
  // Any index out of range means no selection. Setting the current index again neither repaints
  // nor calls onChange.
  if (index < -1 || index >= static_cast<int>(Standardfarben.size())) index = -1;
  if (index == selected_) return;
  selected_ = index;
  update();
  if (onChange) onChange();
}

QRect ColorGrid::cellRect(int index) const {
  // 96 / 4 gives 24-pixel cells, so index 5 is column 1, row 1, at (24, 24).
  const int w = width() / kGitterSpalten, h = height() / kGitterSpalten;
  return {(index % kGitterSpalten) * w, (index / kGitterSpalten) * h, w, h};
}

int ColorGrid::cellAt(QPoint p) const {
  // QRect's right edge is x + w - 1, so neighbouring cells do not overlap and a point matches at
  // most one.
  for (int i = 0; i < static_cast<int>(Standardfarben.size()); ++i)
    if (cellRect(i).contains(p)) return i;
  return -1;
}

void ColorGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < static_cast<int>(Standardfarben.size()); ++i) {
    const QRect r = cellRect(i);
    p.fillRect(r, QColor(platform::gdi::toQRgb(Standardfarben[i])));
    p.setPen(QColor(Qt::gray));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (selected_ < 0) return;
  // The selected cell carries a frame that stands out against its own colour.
  const TFarbe c = Standardfarben[selected_];
  // A channel sum above 384 counts as light. White gives 765 and a black frame; black gives 0 and
  // a white one.
  const bool hell = RotAnteil(c) + GruenAnteil(c) + BlauAnteil(c) > 3 * 128;
  p.setPen(QPen(hell ? Qt::black : Qt::white, 2));
  p.drawRect(cellRect(selected_).adjusted(2, 2, -2, -2));
}

void ColorGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int zelle = cellAt(event->pos());
  // A press outside every cell changes nothing, and a press on the cell already selected calls no
  // handler.
  if (zelle >= 0) setSelectedIndex(zelle);
}

QVBoxLayout* FarbwahlSpalte(QWidget* eigner, ColorGrid*& gitter, QPushButton*& andereFarbe,
                            std::function<void()> geaendert, std::function<void()> andere) {
  // The layout has no parent, so the caller must place it; the two widgets come back through the
  // references.
  auto* spalte = new QVBoxLayout;
  gitter = new ColorGrid;
  gitter->setObjectName(QStringLiteral("cgfarbe"));
  gitter->onChange = std::move(geaendert);
  andereFarbe = new QPushButton(QStringLiteral("Andere Fa&rbe"));
  andereFarbe->setObjectName(QStringLiteral("banderefarbe"));
  QObject::connect(andereFarbe, &QPushButton::clicked, eigner, std::move(andere));
  spalte->addWidget(gitter);
  spalte->addWidget(andereFarbe);
  return spalte;
}

}  // namespace qubra
