/*
 * Runs the non-modal properties dialog for one graph element. It reads the graph's assignments
 * (use flag, x and y variable, plot type, colour) from the graph data file into `Zeilen` and shows
 * them in a table. The current row is edited through a check box and combo boxes that float over
 * its cells, next to the graph's name and size. OK writes the rows back to the file atomically,
 * copies the use flags, name and size into the graph, marks range-limit rows for autoscaling,
 * rereads the graph and closes. While the dialog is open, the main window's menus, toolbars, layer
 * window, palette and overview are disabled. It holds the graph through a weak anchor and closes
 * itself once the graph leaves its window or the window is destroyed. The binding keeps one dialog
 * per main window and plugs it into the `Graphenhauptfenster` callbacks.
 */
#include "qubra/dialogs/feigengraph.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/elements/elementnamen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/ebenenform.h"
#include "qubra/output/elementablage.h"
#include "qubra/output/elementuebersicht.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenachsen.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/output/neueelementeform.h"

namespace qubra {

using platform::ui::qs;

namespace {

// Table column indices; the delegate, the floating editors and the header click all use them.
constexpr int SpalteVerwenden = 0, SpalteX = 1, SpaltePfeil = 2, SpalteY = 3, SpalteTyp = 4,
              SpalteFarbe = 5;
// Side length in pixels of every drawn picture: type icons, arrow, swatches and check boxes. Cells
// centre it with `Bildort`.
constexpr int Bildseite = 16;
// The dialog's starting height and the lower bound `HoeheBegrenzen` keeps for its maximum height.
constexpr int Mindesthoehe = 337;

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

// The index of a text in a list, compared without case; 0 when it is not there.
int ListenIndex(const QComboBox* box, const QString& text) {
  // Returns 0 when nothing matches, so an unknown name selects the first entry. For the x and y
  // lists that entry is the constant, which `Lesen` adds first.
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  return 0;
}

// The picture of plot type t (0..7), black on white.
QImage Typbild(int t) {
  // Every type is drawn on the same four points. 0 draws small squares, 1 crosses, 2 bars up from
  // the bottom edge, 3 circles, 4 larger squares, 5 triangles. Any other value joins the points
  // with a line, and 7 also rings each point.
  QImage bild(Bildseite, Bildseite, QImage::Format_RGB32);
  bild.fill(Qt::white);
  QPainter p(&bild);
  p.setPen(Qt::black);
  const QPoint punkte[] = {{2, 12}, {6, 8}, {10, 10}, {14, 4}};
  switch (t) {
    case 0:
      for (QPoint q : punkte) p.drawRect(q.x() - 1, q.y() - 1, 2, 2);
      break;
    case 1:
      for (QPoint q : punkte) {
        p.drawLine(q + QPoint(-2, -2), q + QPoint(2, 2));
        p.drawLine(q + QPoint(-2, 2), q + QPoint(2, -2));
      }
      break;
    case 2:
      // Each bar runs from the bottom pixel row (y 15) up to its point.
      for (QPoint q : punkte) p.drawLine(q.x(), 15, q.x(), q.y());
      break;
    case 3:
      for (QPoint q : punkte) p.drawEllipse(q, 2, 2);
      break;
    case 4:
      for (QPoint q : punkte) p.drawRect(q.x() - 2, q.y() - 2, 4, 4);
      break;
    case 5:
      for (QPoint q : punkte) {
        const QPoint ecken[] = {q + QPoint(0, -2), q + QPoint(2, 2), q + QPoint(-2, 2)};
        p.drawPolygon(ecken, 3);
      }
      break;
    default:
      p.drawPolyline(punkte, 4);
      if (t == 7)
        for (QPoint q : punkte) p.drawEllipse(q, 1, 1);
      break;
  }
  return bild;
}

// The right-pointing arrow drawn between the x and y cells of rows that have an x variable.
QImage Pfeilbild() {
  QImage bild(Bildseite, Bildseite, QImage::Format_RGB32);
  bild.fill(Qt::white);
  QPainter p(&bild);
  p.setPen(Qt::black);
  p.drawLine(2, 8, 13, 8);
  p.drawLine(13, 8, 9, 4);
  p.drawLine(13, 8, 9, 12);
  return bild;
}

// Selected rows get inverted pictures so that black on white stays readable on the highlight
// colour.
QImage Invertiert(QImage bild) {
  bild.invertPixels();
  return bild;
}

// Where the cell `zelle` shows its picture: centred.
QPoint Bildort(const QRect& zelle) {
  // Example: a cell 21 wide at left 100 with a 16-pixel picture gives x = 100 + (21-16)/2 = 102;
  // the division rounds down.
  return {zelle.left() + (zelle.width() - Bildseite) / 2,
          zelle.top() + (zelle.height() - Bildseite) / 2};
}

// Columns 0, 2, 4 and 5 drawn as pictures: the use box, the arrow, the type's icon and a swatch.
// The current row's use box is the editor's check box, which shows in the cell instead.
class Grafzellen : public QStyledItemDelegate {
 public:
  Grafzellen(QObject* eltern, QWidget* verwenden)
      : QStyledItemDelegate(eltern), verwenden_(verwenden) {}
  // The x and y columns, and any empty cell outside the arrow column, are left to the base
  // delegate as plain text.
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int spalte = index.column();
    // The arrow column's text is always empty (`ZeileAnzeigen` writes an empty string there), so
    // it is exempt from the empty test.
    const bool leer = index.data().toString().isEmpty() && spalte != SpaltePfeil;
    if (spalte == SpalteX || spalte == SpalteY || leer) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    const bool gewaehlt = option.state & QStyle::State_Selected;
    p->fillRect(option.rect, gewaehlt ? option.palette.highlight() : option.palette.base());
    const QRect r = option.rect;
    const QPoint mitte = Bildort(r);
    const QString text = index.data().toString();
    switch (spalte) {
      case SpalteVerwenden: {
        // Nothing is drawn where the visible floating check box covers the cell, so the current
        // row never shows two boxes.
        if (verwenden_ && verwenden_->isVisible() && r.intersects(verwenden_->geometry())) break;
        QStyleOptionButton box;
        box.rect = QRect(mitte, QSize(Bildseite, Bildseite));
        // Only the text "1" draws a ticked box; any other text draws it unticked.
        box.state = QStyle::State_Enabled |
                    (text == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, p);
        break;
      }
      case SpaltePfeil:
        // The arrow is shown only for rows whose x cell has text.
        if (index.model()->index(index.row(), SpalteX).data().toString().isEmpty()) break;
        p->drawImage(mitte, gewaehlt ? Invertiert(Pfeilbild()) : Pfeilbild());
        break;
      case SpalteTyp: {
        // Starts at 6 so that an unknown type name gets the plain-line picture. The loop keeps the
        // last case-insensitive match.
        int t = 6;
        for (int i = 0; i < static_cast<int>(Grafentypen.size()); ++i)
          if (text.compare(QString::fromUtf8(Grafentypen[static_cast<std::size_t>(i)]),
                           Qt::CaseInsensitive) == 0)
            t = i;
        p->drawImage(mitte, gewaehlt ? Invertiert(Typbild(t)) : Typbild(t));
        break;
      }
      case SpalteFarbe: {
        // The colour number holds red in its low byte, green in the next and blue in the third.
        // Example: 0x0000FF paints pure red.
        const auto farbe = static_cast<TFarbe>(text.toLongLong());
        // The swatch is inset 4 pixels left and right and 3 pixels top and bottom. The outline
        // rectangle is one pixel smaller on the right and bottom because a one-pixel pen draws one
        // pixel past the rectangle's size.
        p->fillRect(r.adjusted(4, 3, -4, -3),
                    QColor(static_cast<int>(farbe & 0xFF), static_cast<int>((farbe >> 8) & 0xFF),
                           static_cast<int>((farbe >> 16) & 0xFF)));
        p->setPen(Qt::black);
        p->drawRect(r.adjusted(4, 3, -5, -4));
        break;
      }
      default:
        break;
    }
  }

 private:
  // A guarded pointer, so painting keeps working (without the overlap test) once the check box is
  // gone.
  QPointer<QWidget> verwenden_;
};

// Icon for a palette entry in the colour list, using the same byte order as the swatches, with a
// black border.
QIcon Farbfeldchen(TFarbe farbe) {
  QImage bild(Bildseite, Bildseite, QImage::Format_RGB32);
  bild.fill(QColor(static_cast<int>(farbe & 0xFF), static_cast<int>((farbe >> 8) & 0xFF),
                   static_cast<int>((farbe >> 16) & 0xFF)));
  QPainter p(&bild);
  p.setPen(Qt::black);
  p.drawRect(0, 0, Bildseite - 1, Bildseite - 1);
  return QIcon(QPixmap::fromImage(bild));
}

// The header cell of column 0: a check box, ticked when every row is used.
QIcon Kopfbox(bool an) {
  // A transparent background lets the header's own background show around the box.
  QPixmap bild(Bildseite, Bildseite);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  QStyleOptionButton box;
  box.rect = QRect(0, 0, Bildseite, Bildseite);
  box.state = QStyle::State_Enabled | (an ? QStyle::State_On : QStyle::State_Off);
  QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, &p);
  return QIcon(bild);
}

// Yields nullptr when the graph's window is not a `Tgedit`; callers treat that as having no
// window.
Tgedit* FensterVon(TGraphenfenster& graph) { return dynamic_cast<Tgedit*>(graph.Fenster); }

}  // namespace

Tgrapheneigenschaftenform::Tgrapheneigenschaftenform(THauptfenster& haupt)
    : QDialog(&haupt), haupt_(haupt) {
  // `Grapheneigenschaftenform` finds the dialog among the main window's children by this object
  // name.
  setObjectName(QStringLiteral("grapheneigenschaftenform"));
  setWindowTitle(QStringLiteral("Graphenfenster-Eigenschaften"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Non-modal; `AndereFreigeben` disables the rest of the main window instead.
  setModal(false);
  setMinimumHeight(Mindesthoehe);
  resize(520, Mindesthoehe);

  lname = new QLabel(QStringLiteral("&Name:"), this);
  ename = new QLineEdit(this);
  ename->setMaxLength(255);
  lname->setBuddy(ename);
  bneu = new QPushButton(QStringLiteral("&Neu"), this);
  bloeschen = new QPushButton(QStringLiteral("&Löschen"), this);
  balleloeschen = new QPushButton(QStringLiteral("&Alles löschen"), this);
  // Hidden, but still connected to `balleloeschenClick`.
  balleloeschen->hide();

  sggraphen = new QTableWidget(0, 6, this);
  sggraphen->setObjectName(QStringLiteral("sggraphen"));
  const QStringList kopf = {QString(),
                            QStringLiteral("x-Achse"),
                            QString(),
                            QStringLiteral("y-Achse"),
                            QStringLiteral("Typ"),
                            QStringLiteral("Farbe")};
  for (int c = 0; c < 6; ++c) sggraphen->setHorizontalHeaderItem(c, new QTableWidgetItem(kopf[c]));
  sggraphen->verticalHeader()->hide();
  sggraphen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  sggraphen->horizontalHeader()->setSectionsClickable(true);
  sggraphen->setSelectionBehavior(QAbstractItemView::SelectRows);
  sggraphen->setSelectionMode(QAbstractItemView::SingleSelection);
  // The cells never edit in place; all input goes through the floating editors created below.
  sggraphen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sggraphen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The editors are children of the viewport because `visualRect`, which `EditorenPlatzieren` uses
  // to place them, returns viewport coordinates.
  QWidget* vp = sggraphen->viewport();
  cverwenden = new QCheckBox(vp);
  sggraphen->setItemDelegate(new Grafzellen(sggraphen, cverwenden));
  cx = new QComboBox(vp);
  cy = new QComboBox(vp);
  ctyp = new QComboBox(vp);
  for (std::size_t t = 0; t < Grafentypen.size(); ++t)
    ctyp->addItem(QIcon(QPixmap::fromImage(Typbild(static_cast<int>(t)))),
                  QString::fromUtf8(Grafentypen[t]));
  cfarbe = new QComboBox(vp);
  // Entries 0 to 7 are the palette colours. Entry 8, "andere", opens the colour dialog in
  // `FarbeGewaehlt`.
  for (int i = 0; i < 8; ++i)
    cfarbe->addItem(Farbfeldchen(PalettenFarbe(i)), QString::fromUtf8(Palettennamen[i]));
  cfarbe->addItem(QStringLiteral("andere"));
  for (QWidget* w : std::initializer_list<QWidget*>{cverwenden, cx, cy, ctyp, cfarbe}) w->hide();

  auto* groesse = new QGroupBox(QStringLiteral("Graphenfenstergröße"), this);
  ebreite = new QSpinBox(groesse);
  ehoehe = new QSpinBox(groesse);
  for (QSpinBox* s : {ebreite, ehoehe}) s->setRange(1, 9999);
  auto* lbreite = new QLabel(QStringLiteral("Brei&te:"), groesse);
  auto* lhoehe = new QLabel(QStringLiteral("H&öhe:"), groesse);
  lbreite->setBuddy(ebreite);
  lhoehe->setBuddy(ehoehe);
  auto* gl = new QHBoxLayout(groesse);
  gl->addWidget(lbreite);
  gl->addWidget(ebreite);
  gl->addWidget(lhoehe);
  gl->addWidget(ehoehe);
  bbereichsgrenzen = new QPushButton(QStringLiteral("&Bereichsgrenzen"), this);
  bok = new QPushButton(QStringLiteral("OK"), this);
  bok->setDefault(true);
  babbruch = new QPushButton(QStringLiteral("Abbruch"), this);

  auto* layout = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  oben->addWidget(lname);
  oben->addWidget(ename, 1);
  oben->addWidget(bneu);
  oben->addWidget(bloeschen);
  oben->addWidget(balleloeschen);
  layout->addLayout(oben);
  layout->addWidget(sggraphen, 1);
  auto* mitte = new QHBoxLayout;
  mitte->addWidget(groesse);
  mitte->addStretch();
  mitte->addWidget(bbereichsgrenzen);
  layout->addLayout(mitte);
  auto* unten = new QHBoxLayout;
  unten->addStretch();
  unten->addWidget(bok);
  unten->addSpacing(16);
  unten->addWidget(babbruch);
  unten->addStretch();
  layout->addLayout(unten);

  connect(ename, &QLineEdit::textChanged, this, [this] { enameChange(); });
  connect(bneu, &QPushButton::clicked, this, [this] { bneuClick(); });
  connect(bloeschen, &QPushButton::clicked, this, [this] { bloeschenClick(); });
  connect(balleloeschen, &QPushButton::clicked, this, [this] { balleloeschenClick(); });
  connect(bbereichsgrenzen, &QPushButton::clicked, this, [this] { bbereichsgrenzenClick(); });
  connect(bok, &QPushButton::clicked, this, [this] { bokClick(); });
  connect(babbruch, &QPushButton::clicked, this, [this] { babbruchClick(); });
  connect(sggraphen->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int spalte) { KopfKlick(spalte); });
  // While `setzend_` is set, the dialog itself is changing the current cell, and `GitterZeigen`
  // calls `EditorenSetzen` on its own afterwards.
  connect(sggraphen, &QTableWidget::currentCellChanged, this, [this] {
    if (!setzend_) EditorenSetzen();
  });
  // Scrolling moves the current row, so the editors follow it or hide.
  connect(sggraphen->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { EditorenPlatzieren(); });

  // The editors write into the selected row.
  connect(cverwenden, &QCheckBox::toggled, this, [this](bool an) {
    // `setzend_` is set while the dialog fills the editors itself; without this check, filling
    // would write straight back into the row. `Zeile()` is -1 when there is no row to write to.
    if (setzend_ || Zeile() < 0) return;
    Zeilen[static_cast<std::size_t>(Zeile())].verwenden = an;
    ZeileAnzeigen(Zeile());
  });
  for (QComboBox* box : {cx, cy})
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
      if (setzend_ || Zeile() < 0) return;
      TGrafzeile& z = Zeilen[static_cast<std::size_t>(Zeile())];
      (box == cx ? z.x : z.y) = Utf8(box->currentText());
      ZeileAnzeigen(Zeile());
    });
  connect(ctyp, &QComboBox::currentIndexChanged, this, [this] {
    if (setzend_ || Zeile() < 0) return;
    Zeilen[static_cast<std::size_t>(Zeile())].typ = Utf8(ctyp->currentText());
    ZeileAnzeigen(Zeile());
  });
  // Uses `activated` rather than an index change, so picking "andere" again opens the colour
  // dialog even when it is already the current entry.
  connect(cfarbe, &QComboBox::activated, this, [this](int i) { FarbeGewaehlt(i); });
}

// Returns the graph while its anchor lives and its window still exists; otherwise nullptr.
TGraphenfenster* Tgrapheneigenschaftenform::Element() const {
  const std::shared_ptr<TElementanker> a = anker_.lock();
  if (!a || !a->Element || !fenster_) return nullptr;
  // A cut graph lives on in the clipboard's keeping, but no longer in its window. A new graph
  // joins its window only after the dialog has opened.
  auto* f = static_cast<Tgedit*>(fenster_.data());
  // Once the graph has been seen in its window, leaving the window (for example by being cut)
  // makes the result nullptr. A new graph that has not joined its window yet still counts.
  if (f->Elemente().IndexVon(a->Element) >= 0)
    imFenster_ = true;
  else if (imFenster_)
    return nullptr;
  return static_cast<TGraphenfenster*>(a->Element);
}

void Tgrapheneigenschaftenform::Oeffnen(TGraphenfenster& graph) {
  // While the dialog is open, a further call only brings it forward, even for another graph.
  if (offen_) {
    raise();
    activateWindow();
    return;
  }
  anker_ = graph.Anker;
  imFenster_ = false;
  Tgedit* f = FensterVon(graph);
  fenster_ = f;
  // Destroying the window clears the guarded `fenster_`, so `ElementPruefen` finds no element and
  // closes without asking.
  if (f) fensterWeg_ = connect(f, &QObject::destroyed, this, [this] { ElementPruefen(); });
  offen_ = true;
  AndereFreigeben(false);
  show();
}

void Tgrapheneigenschaftenform::ElementPruefen() {
  // Called when the window is destroyed and through `ElementlisteGeaendert`.
  if (offen_ && !Element()) Schliessen(false);
}

int Tgrapheneigenschaftenform::Zeile() const {
  const int r = sggraphen->currentRow();
  // Gives -1 for no current row and for the placeholder row that `GitterZeigen` shows when
  // `Zeilen` is empty.
  return r >= 0 && r < static_cast<int>(Zeilen.size()) ? r : -1;
}

void Tgrapheneigenschaftenform::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // The dialog is centred over the main window only on its first show; later shows keep where the
  // user moved it.
  if (!platziert_) {
    platform::ui::centerOver(*this, haupt_);
    platziert_ = true;
  }
  // Each show rereads the graph and the file, so edits left by a cancelled session do not carry
  // over.
  Lesen();
}

void Tgrapheneigenschaftenform::Lesen() {
  TGraphenfenster* g = Element();
  if (!g) return;
  // The guard covers the whole read, so refilling the combo boxes writes nothing into the rows.
  const QScopedValueRollback<bool> sperre(setzend_, true);
  for (QComboBox* box : {cx, cy}) {
    box->clear();
    // The constant comes first, so `ListenIndex`'s fallback to index 0 selects it.
    box->addItem(qs(std::string(Konstante)));
    for (const std::string& v : DwkVariablen()) box->addItem(qs(v));
  }
  Zeilen.clear();
  // A missing or unreadable file leaves the list empty.
  if (const auto pfad = platform::files::resolveExisting(PfadGrafDat))
    if (const auto text = platform::files::readFile(*pfad))
      Zeilen = GrafzeilenLesen(*text, g->Verwenden);
  ename->setText(qs(g->Name));
  // The size counts both corners. Example: P1.x 10 and P2.x 109 give width 100.
  ebreite->setValue(g->P2.x - g->P1.x + 1);
  ehoehe->setValue(g->P2.y - g->P1.y + 1);
  // Slots 1 to `Grafzuweisungen` are used. The active states at opening are kept for
  // `GrafbereichszeilenFuer` in `bokClick`.
  for (int k = 1; k <= Grafzuweisungen; ++k)
    aktivBeimOeffnen_[static_cast<std::size_t>(k)] =
        g->Zuweisungen[static_cast<std::size_t>(k)].Aktiv;
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  // The autoscaling found from the range file is kept for OK and also written into the graph's
  // axis flags at once.
  autoskalierung_ = GrafautoskalierungErmitteln(*g, liste, Bereichsgrenzenstand.GefundeneZeilen);
  g->AutoskalierenX = autoskalierung_.x ? 1 : 0;
  g->AutoskalierenY = autoskalierung_.y ? 1 : 0;
  // Selects the first row, or no row when the list is empty.
  GitterZeigen(Zeilen.empty() ? -1 : 0);
  // Sets the label colour and the OK button for the loaded name.
  enameChange();
}

// Writes row `r`'s texts into the table, creating the items on first use. The header box is ticked
// only when the list is non-empty and every row is used.
void Tgrapheneigenschaftenform::ZeileAnzeigen(int r) {
  const TGrafzeile& z = Zeilen[static_cast<std::size_t>(r)];
  const QString texte[] = {z.verwenden ? QStringLiteral("1") : QStringLiteral("0"),
                           qs(z.x),
                           QString(),
                           qs(z.y),
                           qs(z.typ),
                           QString::number(z.farbe)};
  for (int c = 0; c < 6; ++c) {
    QTableWidgetItem* item = sggraphen->item(r, c);
    if (!item) sggraphen->setItem(r, c, item = new QTableWidgetItem);
    item->setText(texte[c]);
  }
  bool alle = !Zeilen.empty();
  for (const TGrafzeile& y : Zeilen) alle = alle && y.verwenden;
  sggraphen->horizontalHeaderItem(SpalteVerwenden)->setIcon(Kopfbox(alle));
}

void Tgrapheneigenschaftenform::GitterZeigen(int auswahl) {
  {
    // The guard is scoped so that it ends before the calls below; `EditorenSetzen` sets its own
    // guard.
    const QScopedValueRollback<bool> sperre(setzend_, true);
    sggraphen->clearContents();
    const int n = static_cast<int>(Zeilen.size());
    // Without rows, one empty row that takes no input.
    sggraphen->setRowCount(std::max(n, 1));
    sggraphen->setEnabled(n > 0);
    for (int r = 0; r < n; ++r) ZeileAnzeigen(r);
    if (n == 0) sggraphen->horizontalHeaderItem(SpalteVerwenden)->setIcon(Kopfbox(false));
    // Selects column x so the row becomes current. Any out-of-range value, such as -1, clears the
    // current cell.
    if (auswahl >= 0 && auswahl < n)
      sggraphen->setCurrentCell(auswahl, SpalteX);
    else
      sggraphen->setCurrentCell(-1, -1);
  }
  // Height, column widths and then the editors, so the editors are placed using the final
  // geometry.
  KnoepfeSetzen();
  HoeheBegrenzen();
  Spaltenbreiten();
  EditorenSetzen();
}

void Tgrapheneigenschaftenform::HoeheBegrenzen() {
  // Caps the dialog's height at what the header, frame and all rows need. Example: dialog 400
  // high, table 250, rows and header 150 gives 400-250+150 = 300, which is raised to 337.
  int raster = sggraphen->horizontalHeader()->sizeHint().height() + 2 * sggraphen->frameWidth();
  for (int r = 0; r < sggraphen->rowCount(); ++r) raster += sggraphen->rowHeight(r);
  setMaximumHeight(std::max(Mindesthoehe, height() - sggraphen->height() + raster));
}

void Tgrapheneigenschaftenform::Spaltenbreiten() {
  // The check box and arrow columns are fixed at 21 pixels.
  sggraphen->setColumnWidth(SpalteVerwenden, 21);
  sggraphen->setColumnWidth(SpaltePfeil, 21);
  // The type and colour lists show their longest entry with its picture and arrow.
  const int typ = std::max(62, ctyp->sizeHint().width());
  const int farbe = std::max(62, cfarbe->sizeHint().width());
  sggraphen->setColumnWidth(SpalteTyp, typ);
  sggraphen->setColumnWidth(SpalteFarbe, farbe);
  // Keeps 26 pixels for a visible vertical scroll bar, otherwise 10. The rest is split between x
  // and y, with any odd pixel going to y. Example: width 520, type 90, colour 80, margin 10 gives
  // rest 298, so 149 and 149.
  const int rand = sggraphen->verticalScrollBar()->isVisible() ? 26 : 10;
  const int rest = std::max(0, sggraphen->width() - 2 * 21 - typ - farbe - rand);
  sggraphen->setColumnWidth(SpalteX, rest / 2);
  sggraphen->setColumnWidth(SpalteY, rest - rest / 2);
  EditorenPlatzieren();
}

void Tgrapheneigenschaftenform::resizeEvent(QResizeEvent* ereignis) {
  QDialog::resizeEvent(ereignis);
  Spaltenbreiten();
}

void Tgrapheneigenschaftenform::KnoepfeSetzen() {
  const int n = static_cast<int>(Zeilen.size());
  // A new row is only possible below `Grafzuweisungen` rows.
  bneu->setEnabled(n < Grafzuweisungen);
  bloeschen->setEnabled(n > 0);
}

// Fills the editors from the current row under the guard, then places them; with no row it only
// hides them.
void Tgrapheneigenschaftenform::EditorenSetzen() {
  const int r = Zeile();
  if (r >= 0) {
    const QScopedValueRollback<bool> sperre(setzend_, true);
    const TGrafzeile& z = Zeilen[static_cast<std::size_t>(r)];
    cverwenden->setChecked(z.verwenden);
    cx->setCurrentIndex(ListenIndex(cx, qs(z.x)));
    cy->setCurrentIndex(ListenIndex(cy, qs(z.y)));
    ctyp->setCurrentIndex(ListenIndex(ctyp, qs(z.typ)));
    cfarbe->setCurrentIndex(PalettenIndex(z.farbe));
  }
  EditorenPlatzieren();
}

void Tgrapheneigenschaftenform::EditorenPlatzieren() {
  const int r = Zeile();
  const QRect sicht = sggraphen->viewport()->rect();
  const QRect zeile = r >= 0 ? sggraphen->visualRect(sggraphen->model()->index(r, 0)) : QRect();
  // The editors are shown only when the whole current row lies inside the viewport; a partly
  // scrolled-out row hides them.
  const bool zeigen = r >= 0 && sicht.contains(zeile.topLeft()) && sicht.bottom() >= zeile.bottom();
  const std::pair<QWidget*, int> editoren[] = {{cverwenden, SpalteVerwenden},
                                               {cx, SpalteX},
                                               {cy, SpalteY},
                                               {ctyp, SpalteTyp},
                                               {cfarbe, SpalteFarbe}};
  for (auto [w, c] : editoren) {
    if (!zeigen) {
      w->hide();
      continue;
    }
    const QRect zelle = sggraphen->visualRect(sggraphen->model()->index(r, c));
    // The check box where the other rows show theirs.
    w->setGeometry(w == cverwenden
                       ? QRect(Bildort(zelle), QSize(Bildseite, Bildseite)).intersected(zelle)
                       : zelle);
    w->show();
  }
}

void Tgrapheneigenschaftenform::FarbeGewaehlt(int index) {
  const int r = Zeile();
  if (r < 0) return;
  TGrafzeile& z = Zeilen[static_cast<std::size_t>(r)];
  // Indices below 8 are palette colours. Index 8 asks the colour dialog, and only a result of 1
  // takes its colour; without a dialog, or when the dialog is cancelled, the colour stays.
  if (index < 8) {
    z.farbe = PalettenFarbe(index);
  } else if (TFarbdialog* d = Farbdialog()) {
    d->setWindowTitle(qs("Farbe für " + z.x + " -> " + z.y));
    d->GewaehlteFarbe = z.farbe;
    if (d->ShowModal() == 1) z.farbe = d->GewaehlteFarbe;
  }
  const QScopedValueRollback<bool> sperre(setzend_, true);
  // Resets the list to the stored colour so that "andere" does not stay selected for a colour that
  // is in the palette.
  cfarbe->setCurrentIndex(PalettenIndex(z.farbe));
  ZeileAnzeigen(r);
}

void Tgrapheneigenschaftenform::KopfKlick(int spalte) {
  // Clicking the header of the use column unticks every row when all are used, and otherwise ticks
  // them all.
  if (spalte != SpalteVerwenden || Zeilen.empty()) return;
  bool alle = true;
  for (const TGrafzeile& z : Zeilen) alle = alle && z.verwenden;
  for (TGrafzeile& z : Zeilen) z.verwenden = !alle;
  GitterZeigen(Zeile());
}

void Tgrapheneigenschaftenform::bneuClick() {
  // When the list is full, the click does nothing.
  if (static_cast<int>(Zeilen.size()) >= Grafzuweisungen) return;
  Zeilen.emplace_back();
  GitterZeigen(static_cast<int>(Zeilen.size()) - 1);
}

void Tgrapheneigenschaftenform::bloeschenClick() {
  const int r = Zeile();
  if (r < 0) return;
  Zeilen.erase(Zeilen.begin() + r);
  // Selects the row that moved into the deleted one's place, or the new last row. Example: 3 rows,
  // delete index 2, select min(2,1) = 1. An emptied list gives -1.
  GitterZeigen(std::min(r, static_cast<int>(Zeilen.size()) - 1));
}

void Tgrapheneigenschaftenform::balleloeschenClick() {
  if (platform::ui::confirmBox(this, qs(Programmtitel),
                               QStringLiteral("Sollen wirklich alle Daten gelöscht werden?")) !=
      platform::ui::IDYES)
    return;
  Zeilen.clear();
  GitterZeigen(-1);
}

bool Tgrapheneigenschaftenform::NameGueltig() const {
  return ElementnameGueltig(Utf8(ename->text()), Element());
}

void Tgrapheneigenschaftenform::enameChange() {
  const bool gueltig = NameGueltig();
  QPalette p = lname->palette();
  // An invalid name turns the label red and disables OK.
  p.setColor(QPalette::WindowText, gueltig ? palette().color(QPalette::WindowText) : Qt::red);
  lname->setPalette(p);
  bok->setEnabled(gueltig);
}

void Tgrapheneigenschaftenform::bbereichsgrenzenClick() {
  // Opens the range-limits window through the main window's menu handler, then moves it.
  mbereichsgrenzenClick(haupt_);
  Tbereichsgrenzen* b = BereichsgrenzenfensterVon(haupt_);
  if (!b) return;
  // The range window lives in the MDI area: below the dialog, centred on it, as far as the
  // area allows.
  QWidget* sub = b->parentWidget() ? b->parentWidget() : b;
  QMdiArea* mdi = haupt_.mdiArea();
  sub->setWindowFlag(Qt::WindowStaysOnTopHint, false);
  const QRect d = frameGeometry();
  QPoint ziel(d.center().x() - sub->width() / 2, d.bottom() + 1);
  if (mdi && sub != b) {
    // Converts the target to viewport coordinates and clamps it into the area. A window wider or
    // taller than the area goes to 0 on that axis.
    ziel = mdi->viewport()->mapFromGlobal(ziel);
    const QRect flaeche = mdi->viewport()->rect();
    ziel.setX(std::clamp(ziel.x(), 0, std::max(0, flaeche.width() - sub->width())));
    ziel.setY(std::clamp(ziel.y(), 0, std::max(0, flaeche.height() - sub->height())));
  }
  sub->move(ziel);
  sub->show();
}

void Tgrapheneigenschaftenform::bokClick() {
  TGraphenfenster* g = Element();
  // A graph that has gone away just closes the dialog without asking.
  if (!g) {
    Schliessen(false);
    return;
  }
  if (!NameGueltig()) return;
  std::string text;
  // Every line is ended with CR LF, including the last.
  for (const std::string& l : GrafzeilenSchreiben(Zeilen)) text += l + "\r\n";
  std::string fehler;
  // Writes to the existing file where one is found, otherwise to `PfadGrafDat` itself.
  const std::string pfad = platform::files::resolveExisting(PfadGrafDat).value_or(PfadGrafDat);
  // When writing fails, nothing in the graph is changed and the dialog stays open.
  if (!platform::files::writeFileAtomic(pfad, text, &fehler)) {
    platform::ui::errorBox(this, qs(Programmtitel),
                           qs("Die Datei \"" + PfadGrafDat + "\" konnte nicht geschrieben werden" +
                              (fehler.empty() ? std::string() : " (" + fehler + ")") +
                              ". Die Zuweisungen bleiben im vorigen Stand."));
    return;
  }
  const std::array<std::uint8_t, 21> verwenden = GrafverwendungAus(Zeilen);
  // Slot 0 of the flag array is not touched.
  for (int k = 1; k <= Grafzuweisungen; ++k)
    g->Verwenden[static_cast<std::size_t>(k)] = verwenden[static_cast<std::size_t>(k)];
  g->Name = Utf8(ename->text());

  // The range window's edits go first; it reads the marks back afterwards.
  Tbereichsgrenzen* fenster = BereichsgrenzenfensterVon(haupt_);
  if (fenster) fenster->ListeUebernehmen();
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  // For each range row that the graph needs autoscaled, the first flag is set while the locked
  // flag and mode are kept, and the variable is autoscaled.
  for (int r : GrafbereichszeilenFuer(*g, aktivBeimOeffnen_, autoskalierung_, liste,
                                      Bereichsgrenzenstand.GefundeneZeilen)) {
    std::int32_t& f = liste.Flags[static_cast<std::size_t>(r)];
    f = FlagsAus(true, FlagLocked(f), FlagMode(f));
    VariableAutoskalieren(r, liste, gitter);
  }
  // Stores the changed range list before the range window rereads it.
  AenderungenUebernehmen(nullptr, liste, gitter);
  if (fenster) fenster->ListeNeuLesen();

  // The inverse of `Lesen`: width 100 at P1.x 10 puts P2.x at 109.
  g->P2 = {g->P1.x + ebreite->value() - 1, g->P1.y + ehoehe->value() - 1};
  // Activates only the used assignments before autoscaling. The same is done again after
  // `GraphendateiLesen`, so the graph ends with the use flags chosen here.
  for (int k = 1; k <= Grafzuweisungen; ++k)
    g->Zuweisungen[static_cast<std::size_t>(k)].Aktiv = g->Verwenden[static_cast<std::size_t>(k)];
  // Autoscales both axes, x only or y only; with neither flag set, nothing is rescaled.
  if (g->AutoskalierenX && g->AutoskalierenY)
    BeideAchsenAutoskalieren(*g);
  else if (g->AutoskalierenX)
    RechtswertachseAutoskalieren(*g);
  else if (g->AutoskalierenY)
    HochwertachseAutoskalieren(*g);
  g->GraphendateiLesen();
  for (int k = 1; k <= Grafzuweisungen; ++k)
    g->Zuweisungen[static_cast<std::size_t>(k)].Aktiv = g->Verwenden[static_cast<std::size_t>(k)];
  g->AchsenAnordnen();
  g->RelNullpunkteNachfuehren();
  Schliessen(true);
}

// Asks about deleting an unused graph only while the graph still exists.
void Tgrapheneigenschaftenform::babbruchClick() { Schliessen(Element() != nullptr); }

// Escape and closing go through the same path, so `offen_` and the disabled main window are always
// restored.
void Tgrapheneigenschaftenform::reject() { babbruchClick(); }

void Tgrapheneigenschaftenform::Schliessen(bool fragen) {
  // Clearing `offen_` first makes any further call, such as a check fired during the confirmation
  // box, return at once.
  if (!offen_) return;
  offen_ = false;
  hide();
  TGraphenfenster* g = Element();
  Tgedit* f = g ? FensterVon(*g) : nullptr;
  // The deletion question comes only for a live graph in a `Tgedit`, when asking is wanted and no
  // assignment is used. This covers cancelling as well as OK.
  if (g && f && fragen) {
    bool benutzt = false;
    for (int k = 1; k <= Grafzuweisungen; ++k)
      benutzt = benutzt || g->Verwenden[static_cast<std::size_t>(k)] != 0;
    if (!benutzt &&
        platform::ui::confirmBox(
            &haupt_, qs(Programmtitel),
            qs("Für das Graphenfenster \"" + g->Name +
               "\" wurden keine keine Zuweisungen ausgewählt. Soll es gelöscht werden?")) ==
            platform::ui::IDYES) {
      // The window's current element is cleared before the graph is removed, so the window does
      // not keep pointing at it.
      if (f->AktuellesElement() == g) f->AktuellesElementSetzen(nullptr);
      const TAnimationselement* weg = g;
      // Removes exactly this graph, matched by address.
      ElementeEntfernen(f->Maus(), [weg](const TAnimationselement& e) { return &e == weg; });
      g = nullptr;
      f->Maus().Umgebung().UebersichtAktualisieren();
    }
  }
  if (f) f->Ablauf().NeuZeichnen();
  anker_.reset();
  fenster_ = nullptr;
  // Disconnects so that a later destruction of this window no longer reaches `ElementPruefen`.
  disconnect(fensterWeg_);
  AndereFreigeben(true);
  // An open range window is confirmed through its OK handler. The pending events are processed
  // before returning so that confirmation takes effect.
  if (Tbereichsgrenzen* b = BereichsgrenzenfensterVon(haupt_)) {
    b->bOKClick();
    QApplication::processEvents();
  }
}

void Tgrapheneigenschaftenform::AndereFreigeben(bool frei) {
  // On opening, the menu bar, every toolbar, the layer window and the palette are disabled, and so
  // is the overview. On closing, the others are enabled again, while the overview is only
  // refreshed with `Aktualisieren`.
  if (haupt_.menuBar()) haupt_.menuBar()->setEnabled(frei);
  for (QToolBar* t : haupt_.findChildren<QToolBar*>()) t->setEnabled(frei);
  if (Tebenenform* e = Ebenenfenster(haupt_)) e->setEnabled(frei);
  if (Tneueelementeform* p = NeueElementePalette(haupt_)) p->setEnabled(frei);
  if (Tanimationselementeuebersichtform* u = Elementuebersicht(haupt_)) {
    if (frei)
      u->Aktualisieren();
    else
      u->setEnabled(false);
  }
}

// ---- Binding ----

namespace {

// A guarded pointer becomes null once the main window destroys its dialog, after which the
// callbacks below do nothing.
QPointer<Tgrapheneigenschaftenform> grafdialog;

}  // namespace

Tgrapheneigenschaftenform* Grapheneigenschaftenform(const THauptfenster& form) {
  // Only a direct child with the object name set in the constructor counts.
  return form.findChild<Tgrapheneigenschaftenform*>(QStringLiteral("grapheneigenschaftenform"),
                                                    Qt::FindDirectChildrenOnly);
}

void GrapheneigenschaftenAnbinden(THauptfenster& form) {
  // Running the binding again for the same main window reuses its dialog instead of making a
  // second one.
  grafdialog = Grapheneigenschaftenform(form);
  if (!grafdialog) grafdialog = new Tgrapheneigenschaftenform(form);
  // Opening a graph's properties, asking whether the dialog is visible and reporting a changed
  // element list all go through these callbacks.
  Graphenhauptfenster.EigenschaftsdialogZeigen = [](TGraphenfenster& g) {
    if (grafdialog) grafdialog->Oeffnen(g);
  };
  Graphenhauptfenster.EigenschaftsdialogSichtbar = [] {
    return grafdialog && grafdialog->isVisible();
  };
  Graphenhauptfenster.ElementlisteGeaendert = [] {
    if (grafdialog) grafdialog->ElementPruefen();
  };
}

}  // namespace qubra
