// Text room of controls as the style lays them out, for the layout tests.
#include "tests/support/textfit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <typeinfo>

namespace qubtest {

namespace {

// The text as shown: a mnemonic "&" is not drawn, "&&" is one "&".
QString shown(QString text) {
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(1), QLatin1Char('&'));
  return text;
}

std::string line(const QWidget& w, const QString& text, QSize needs, QSize has) {
  return std::string(w.metaObject()->className()) + " '" + text.toStdString() + "': needs " +
         std::to_string(needs.width()) + " x " + std::to_string(needs.height()) + ", has " +
         std::to_string(has.width()) + " x " + std::to_string(has.height());
}

void check(std::vector<std::string>& out, const QWidget& w, const QString& text, QRect room) {
  const QFontMetrics fm(w.font());
  // A text of several lines needs its widest line and a line height per line.
  QSize needs(0, 0);
  for (const QString& zeile : text.split(QLatin1Char('\n')))
    needs =
        QSize(std::max(needs.width(), fm.horizontalAdvance(zeile)), needs.height() + fm.height());
  if (room.width() < needs.width() || room.height() < needs.height())
    out.push_back(line(w, text, needs, room.size()));
}

void checkButton(std::vector<std::string>& out, const QAbstractButton& b) {
  if (b.text().isEmpty()) return;
  if (auto* t = qobject_cast<const QToolButton*>(&b))
    if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) return;
  QStyleOptionButton opt;
  opt.initFrom(&b);
  opt.text = b.text();
  QStyle::SubElement inhalt = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(&b)) inhalt = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(&b)) inhalt = QStyle::SE_RadioButtonContents;
  QRect room = qobject_cast<const QToolButton*>(&b) ? b.rect().adjusted(3, 3, -3, -3)
                                                    : b.style()->subElementRect(inhalt, &opt, &b);
  if (!b.icon().isNull() && inhalt == QStyle::SE_PushButtonContents)
    room.setWidth(room.width() - b.iconSize().width() - 4);
  check(out, b, shown(b.text()), room);
}

// Header sections as far as the header shows them: a section past its right edge is cut too.
void checkHeader(std::vector<std::string>& out, const QHeaderView& h) {
  if (h.orientation() != Qt::Horizontal || !h.model()) return;
  const int margin = h.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &h);
  for (int i = 0; i < h.count(); ++i) {
    if (h.isSectionHidden(i)) continue;
    const QString text = h.model()->headerData(i, Qt::Horizontal).toString();
    if (text.isEmpty()) continue;
    const QRect section(h.sectionViewportPosition(i), 0, h.sectionSize(i), h.height());
    const QRect shown = section.intersected(h.viewport()->rect());
    if (shown.isEmpty()) continue;  // scrolled away, not cut
    check(out, h, text, QRect(0, 0, shown.width() - 2 * margin, shown.height()));
  }
}

// The texts of the cells in view that the standard delegates draw (a delegate of its own may
// draw a cell's text as a picture): each within its cell (a table's grid line left out) and the
// view's visible area, less the margins the delegates keep either side.
void checkCells(std::vector<std::string>& out, const QAbstractItemView& v) {
  const QAbstractItemModel* m = v.model();
  if (!m) return;
  const int rand = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
  const QRect sicht = v.viewport()->rect();
  for (int r = 0; r < m->rowCount(v.rootIndex()); ++r) {
    for (int c = 0; c < m->columnCount(v.rootIndex()); ++c) {
      const QModelIndex i = m->index(r, c, v.rootIndex());
      const QAbstractItemDelegate* d = v.itemDelegateForIndex(i);
      if (!d || (typeid(*d) != typeid(QStyledItemDelegate) && typeid(*d) != typeid(QItemDelegate)))
        continue;
      const QRect zelle = v.visualRect(i);
      if (zelle.isEmpty() || !sicht.intersects(zelle) || zelle.top() < sicht.top() ||
          zelle.bottom() > sicht.bottom())
        continue;  // out of view, or a row only partly shown at the bottom
      const QString text = i.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      QRect room = zelle.intersected(sicht).adjusted(rand, 0, -rand, 0);
      if (i.data(Qt::DecorationRole).isValid())
        room.setLeft(room.left() + v.iconSize().width() + 2 * rand);
      QFont schrift = v.font();
      if (const QVariant f = i.data(Qt::FontRole); f.isValid()) schrift = f.value<QFont>();
      const QFontMetrics fm(schrift);
      // A row lower than a line is the grid's choice; only the width is judged.
      const QSize needs(fm.horizontalAdvance(text), 0);
      if (room.width() < needs.width())
        out.push_back(std::string(v.metaObject()->className()) + " cell '" + text.toStdString() +
                      "': needs " + std::to_string(needs.width()) + ", has " +
                      std::to_string(room.width()));
    }
  }
}

// A combo box's current item in its edit field; an editable one's in its line edit.
void checkCombo(std::vector<std::string>& out, const QComboBox& c) {
  if (c.currentText().isEmpty()) return;
  if (const QLineEdit* e = c.lineEdit()) {
    // The line edit's own frame-less margins: 2 pixels either side, as QLineEdit draws.
    const QMargins m = e->textMargins();
    check(out, c, c.currentText(), e->rect().adjusted(2 + m.left(), 0, -2 - m.right(), 0));
    return;
  }
  QStyleOptionComboBox opt;
  opt.initFrom(&c);
  opt.editable = false;
  opt.currentText = c.currentText();
  opt.currentIcon = c.itemIcon(c.currentIndex());
  opt.iconSize = c.iconSize();
  QRect room =
      c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
  if (!opt.currentIcon.isNull()) room.setWidth(room.width() - opt.iconSize.width() - 4);
  check(out, c, c.currentText(), room);
}

}  // namespace

std::vector<std::string> clippedTexts(const QWidget& window) {
  std::vector<std::string> out;
  // A window manager cuts a caption wider than the window's title bar. It draws the caption in
  // bold between the bar's icon and its buttons, which take about 80 pixels in openbox's default
  // layout; a caption wider than the screen's free area is cut by any window.
  if (window.isWindow() && window.isVisible() && !window.windowTitle().isEmpty() &&
      !(window.windowFlags() & Qt::FramelessWindowHint)) {
    QFont fett = window.font();
    fett.setBold(true);
    int needs = QFontMetrics(fett).horizontalAdvance(window.windowTitle()) + 80;
    if (const QScreen* s = window.screen()) needs = std::min(needs, s->availableGeometry().width());
    if (window.width() < needs)
      out.push_back("caption '" + window.windowTitle().toStdString() + "': needs " +
                    std::to_string(needs) + ", has " + std::to_string(window.width()));
  }
  QList<const QWidget*> widgets{&window};
  for (const QWidget* w : window.findChildren<const QWidget*>()) widgets << w;
  for (const QWidget* w : widgets) {
    if (!w->isVisible()) continue;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
      if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
      // Without a buddy a label shows its "&" as it stands.
      static const QRegularExpression kMnemonic(QStringLiteral("(^|[^&])&[^&\\s]"));
      if (!l->buddy() && l->textFormat() != Qt::RichText && l->text().contains(kMnemonic))
        out.push_back(std::string("QLabel '") + l->text().toStdString() +
                      "': shows its '&' (no buddy)");
      const QString text = l->buddy() ? shown(l->text()) : l->text();
      const int einzug = l->indent() > 0 ? l->indent() : 0;
      check(out, *l, text,
            l->contentsRect().adjusted(l->margin() + einzug, l->margin(), -l->margin(),
                                       -l->margin()));
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
      checkButton(out, *b);
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
      if (g->title().isEmpty()) continue;
      QStyleOptionGroupBox opt;
      opt.initFrom(g);
      opt.text = g->title();
      opt.subControls = QStyle::SC_GroupBoxLabel;
      // The style sizes the title's place from the text itself: it is cut only where the box
      // is narrower than that place.
      const QRect room =
          g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
      const QRect has = room.intersected(g->rect());
      if (has.size() != room.size())
        out.push_back(line(*g, shown(g->title()), room.size(), has.size()));
    } else if (auto* h = qobject_cast<const QHeaderView*>(w)) {
      checkHeader(out, *h);
    } else if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
      checkCells(out, *v);
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
      checkCombo(out, *c);
    }
  }
  return out;
}

}  // namespace qubtest
