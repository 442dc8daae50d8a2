/*
 * Implements a colour picker combo box in which every item, whether in the open list or the closed
 * box, is painted by DrawItem as a swatch followed by a name, laid out by EintragAufteilen. The
 * item count and each colour come from GetColorNum and GetColor, which start from the 16-entry
 * table and then let the owner's events change them. FillList rebuilds the items from these and
 * reselects the remembered colour. A user selection runs Click, which updates SelectedColor and
 * fires OnClick, and then OnChange fires. Colours are matched as RGB after colorToRgb.
 */
#include "wirkon/dialoge/colcombo.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>

#include "platform/gdi/syscolors.h"

namespace wirkon::dialoge {

namespace {

// Lets the list of the drop-down draw through the box's DrawItem.
class Farbdelegat : public QAbstractItemDelegate {
 public:
  // The box is the delegate's Qt parent and so owns it.
  explicit Farbdelegat(TCustomColorComboBox* box) : QAbstractItemDelegate(box), box_(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    // The delegate paints the row background and sets the pen; DrawItem only adds swatch and text
    // on top.
    const bool gewaehlt = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect,
                      option.palette.brush(gewaehlt ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(gewaehlt ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(box_->font());
    box_->DrawItem(*painter, index.row(), option.rect, option.state);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Every list row is ItemHeight tall, whatever the font.
    return {option.rect.width(), box_->ItemHeight};
  }

 private:
  TCustomColorComboBox* box_;
};

}  // namespace

QColor FarbeAlsQColor(TColor farbe) {
  const TColor rgb = platform::gdi::colorToRgb(farbe);
  return QColor(platform::gdi::getR(rgb), platform::gdi::getG(rgb), platform::gdi::getB(rgb));
}

QString Farbname(TColor farbe) {
  // Compares raw values without colorToRgb, so only a value identical to a table entry gets its
  // name.
  for (const TStandardfarbe& f : kStandardfarben)
    if (f.Farbe == farbe) return QString::fromUtf8(f.Name);
  return QStringLiteral("eine Farbe");
}

TEintragsflaechen EintragAufteilen(const QRect& eintrag, int pictureWidth, int textHoehe) {
  // Rectangles as left, top, right, bottom with the right and bottom edges outside.
  int links = eintrag.left() + 3;
  const int rechts = eintrag.left() + eintrag.width() - 3;
  const int oben = eintrag.top();
  const int unten = eintrag.top() + eintrag.height();
  TEintragsflaechen f;
  if (pictureWidth > 0) {
    f.Farbfeld = QRect(links, oben + 2, pictureWidth, unten - oben - 4);
    links += pictureWidth + 3;
  }
  f.Textbereich = QRect(links, oben, rechts - links, unten - oben);
  f.TextOben = oben + (unten - oben - textHoehe) / 2;
  return f;
}

TCustomColorComboBox::TCustomColorComboBox(QWidget* owner) : QComboBox(owner) {
  setEditable(false);
  setItemDelegate(new Farbdelegat(this));
  connect(this, &QComboBox::activated, this, [this] {
    Click();
    if (OnChange) OnChange(this);
  });
  FillList();
}

void TCustomColorComboBox::SetSelectedColor(TColor farbe) {
  selectedColor_ = farbe;
  // Searching backwards and breaking picks the last match; with none the index is -1 and nothing
  // is shown, though selectedColor_ keeps the value. OnChange hangs on activated, which
  // programmatic selection doesn't emit.
  const TColor gesucht = platform::gdi::colorToRgb(farbe);
  int gefunden = -1;
  for (int i = count() - 1; i >= 0; --i) {
    TColor f = core::clBlack;
    QString name;
    GetColor(i, f, name);
    if (platform::gdi::colorToRgb(f) == gesucht) {
      gefunden = i;
      break;
    }
  }
  setCurrentIndex(gefunden);
}

int TCustomColorComboBox::PictureWidth() const { return pictureWidth_ < 0 ? 32 : pictureWidth_; }

void TCustomColorComboBox::SetPictureWidth(int breite) {
  if (breite == pictureWidth_) return;
  pictureWidth_ = breite;
  update();
}

int TCustomColorComboBox::GetColorNum() {
  int anzahl = static_cast<int>(kStandardfarben.size());
  // The event may change the count; indexes past 15 get black and an empty name unless OnGetColor
  // fills them.
  if (OnGetColorNum) OnGetColorNum(this, anzahl);
  return anzahl;
}

void TCustomColorComboBox::GetColor(int index, TColor& farbe, QString& name) {
  farbe = core::clBlack;
  name.clear();
  if (index >= 0 && index < static_cast<int>(kStandardfarben.size())) {
    farbe = kStandardfarben[static_cast<std::size_t>(index)].Farbe;
    name = Farbname(farbe);
  }
  if (OnGetColor) OnGetColor(this, index, name, farbe);
}

void TCustomColorComboBox::FillList() {
  const TColor merk = platform::gdi::colorToRgb(selectedColor_);
  // Blocks index-change signals during the rebuild; selectedColor_ isn't tied to the items, so the
  // remembered colour survives clear().
  const QSignalBlocker ruhe(this);
  clear();
  const int anzahl = GetColorNum();
  int gewaehlt = -1;
  for (int i = 0; i < anzahl; ++i) {
    TColor f = core::clBlack;
    QString name;
    GetColor(i, f, name);
    addItem(name);
    if (platform::gdi::colorToRgb(f) == merk) gewaehlt = i;
  }
  setCurrentIndex(gewaehlt);
}

void TCustomColorComboBox::DrawItem(QPainter& canvas, int index, const QRect& rect,
                                    QStyle::State state) {
  TColor farbe = core::clBlack;
  QString name;
  GetColor(index, farbe, name);
  const QFontMetrics fm(canvas.font());
  const TEintragsflaechen f = EintragAufteilen(rect, PictureWidth(), fm.height());
  // The swatch is filled, then outlined with a one-pixel cosmetic pen in the caller's text colour;
  // adjusted(0, 0, -1, -1) puts the outline on the swatch's own edge pixels.
  if (f.Farbfeld) {
    // A rectangle in the current pen, filled with the item's colour.
    const QRect& r = *f.Farbfeld;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.fillRect(r, FarbeAlsQColor(farbe));
    QPen stift = canvas.pen();
    stift.setWidth(0);
    canvas.setPen(stift);
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(r.adjusted(0, 0, -1, -1));
    canvas.restore();
  }
  canvas.save();
  // Clipping keeps long names inside the right margin; the baseline is TextOben plus the font's
  // ascent.
  canvas.setClipRect(f.Textbereich);
  canvas.drawText(QPoint(f.Textbereich.left(), f.TextOben + fm.ascent()), name);
  canvas.restore();
  // Runs after the default drawing, so the owner can paint over it.
  if (OnDrawItem) OnDrawItem(this, canvas, index, rect, state);
}

void TCustomColorComboBox::Click() {
  if (currentIndex() >= 0) {
    QString name;
    // GetColor writes straight into selectedColor_, so a colour changed by OnGetColor is what gets
    // remembered.
    GetColor(currentIndex(), selectedColor_, name);
  }
  if (OnClick) OnClick(this);
}

void TCustomColorComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  // The style draws only frame and arrow; with text and icon cleared, DrawItem paints the current
  // item into the edit field.
  opt.currentText.clear();
  opt.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  if (currentIndex() < 0) return;
  const QRect feld =
      style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  p.setPen(palette().color(QPalette::Text));
  DrawItem(p, currentIndex(), feld, opt.state);
}

}  // namespace wirkon::dialoge
