/*
 * Shows the elements of the current output window in a five-column table sorted by a chosen key,
 * and links its rows to the window's selection. Aktualisieren rebuilds the rows from
 * Uebersichtszeilen, and AuswahlAnzeigen marks the row of the window's selected element. A chosen
 * row selects that element in the window, and both directions match rows to elements by name.
 * aufbauend_ is set while code changes the table, so that the table's own selection signals do not
 * feed back into the window. The output window and the main window reach the form through the
 * lookup and hook-up functions at the end.
 */
#include "qubra/output/elementuebersicht.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/placement.h"
#include "platform/ui/utf8.h"
#include "qubra/elements/animationselement.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditneu.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/output/neueelementeform.h"
#include "qubra/output/uebersichtszeilen.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

using platform::ui::qs;

namespace {

// A group index outside the list counts as hidden.
bool GruppeGezeigt(const TGeditAblauf& a, const TAnimationselement& e) {
  return e.Gruppe >= 0 && e.Gruppe < a.Gruppen.Anzahl() &&
         a.Gruppen.ElementAls<TElementgruppe>(e.Gruppe)->Sichtbar != 0;
}

// The buttons start disabled until a window with elements is shown.
QPushButton* Uebersichtsknopf(QWidget* form, const char* name, const QString& text) {
  auto* b = new QPushButton(text, form);
  b->setObjectName(QString::fromLatin1(name));
  b->setEnabled(false);
  return b;
}

// At least `breite`, and as wide as the widest text that the column shows, its header's
// included, with the margins that the cells, the grid line and the header keep.
int Spaltenbreite(const QTableWidget& tabelle, int spalte, int breite) {
  // A cell keeps the focus frame margin plus one on each side, plus one pixel for the grid line
  // when the grid is shown; the header keeps its header margin on both sides.
  const int zelle =
      2 * (tabelle.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tabelle) + 1) +
      (tabelle.showGrid() ? 1 : 0);
  const QFontMetrics masse(tabelle.font());
  for (int r = 0; r < tabelle.rowCount(); ++r)
    if (const QTableWidgetItem* i = tabelle.item(r, spalte))
      breite = std::max(breite, masse.horizontalAdvance(i->text()) + zelle);
  const QHeaderView& kopf = *tabelle.horizontalHeader();
  const int rand = 2 * kopf.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &kopf);
  if (const QTableWidgetItem* k = tabelle.horizontalHeaderItem(spalte))
    breite = std::max(breite, kopf.fontMetrics().horizontalAdvance(k->text()) + rand);
  return breite;
}

}  // namespace

// A tool window kept above the main window, which is its parent.
Tanimationselementeuebersichtform::Tanimationselementeuebersichtform(THauptfenster& haupt)
    : QWidget(&haupt, Qt::Tool | Qt::WindowStaysOnTopHint), haupt_(haupt) {
  setObjectName(QStringLiteral("animationselementeuebersichtform"));
  setWindowTitle(QStringLiteral("Elemente-Übersicht"));
  setMinimumSize(385, 192);
  resize(385, 260);

  lausgabefenster = new QLabel(QStringLiteral("&Ausgabefenster:"), this);
  lausgabefenster->setObjectName(QStringLiteral("lausgabefenster"));
  sgelemente = new QTableWidget(0, 5, this);
  sgelemente->setObjectName(QStringLiteral("sgelemente"));
  sgelemente->setHorizontalHeaderLabels({QStringLiteral("Typ"), QStringLiteral("Name"),
                                         QStringLiteral("Gruppe"), QStringLiteral("P1"),
                                         QStringLiteral("P2")});
  sgelemente->verticalHeader()->hide();
  sgelemente->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows keep a fixed height of 19 pixels.
  sgelemente->verticalHeader()->setDefaultSectionSize(19);
  sgelemente->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgelemente->setSelectionMode(QAbstractItemView::SingleSelection);
  sgelemente->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgelemente->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A form narrowed below its columns scrolls to them.
  sgelemente->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A right-click goes to Rechtsklick, which opens the window's element menu at the click.
  sgelemente->setContextMenuPolicy(Qt::CustomContextMenu);
  for (int c = 0; c < 5; ++c)
    sgelemente->setColumnWidth(c, spaltenbreiten_[static_cast<std::size_t>(c)]);
  lausgabefenster->setBuddy(sgelemente);
  auto* sortiert = new QLabel(QStringLiteral("sortiert &nach:"), this);
  csortiertnach = new QComboBox(this);
  csortiertnach->setObjectName(QStringLiteral("csortiertnach"));
  csortiertnach->addItems({QStringLiteral("Position"), QStringLiteral("Typ"),
                           QStringLiteral("Name"), QStringLiteral("Gruppe")});
  // Sorted by type at the start.
  csortiertnach->setCurrentIndex(1);
  sortiert->setBuddy(csortiertnach);
  beigenschaften = Uebersichtsknopf(this, "beigenschaften", QStringLiteral("&Eigenschaften"));
  bstempeln = Uebersichtsknopf(this, "bstempeln", QStringLiteral("&Stempeln"));
  bstempeln->setCheckable(true);
  bhinter = Uebersichtsknopf(this, "bhinter", QStringLiteral("Eins &hinter"));
  bvor = Uebersichtsknopf(this, "bvor", QStringLiteral("Eins &vor"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(lausgabefenster);
  layout->addWidget(sgelemente, 1);
  auto* unten = new QHBoxLayout;
  unten->addWidget(sortiert);
  unten->addWidget(csortiertnach);
  unten->addStretch();
  layout->addLayout(unten);
  auto* knoepfe = new QHBoxLayout;
  for (QPushButton* b : {beigenschaften, bstempeln, bhinter, bvor}) knoepfe->addWidget(b);
  layout->addLayout(knoepfe);

  // Both a change of the current cell and a click on the row already current reach ZeileGewaehlt,
  // which ignores them while aufbauend_ is set.
  connect(sgelemente, &QTableWidget::currentCellChanged, this,
          [this](int zeile) { ZeileGewaehlt(zeile); });
  connect(sgelemente, &QTableWidget::cellClicked, this,
          [this](int zeile) { ZeileGewaehlt(zeile); });
  // A double-click opens the properties only when the button would allow it.
  connect(sgelemente, &QTableWidget::cellDoubleClicked, this, [this] {
    if (beigenschaften->isEnabled()) beigenschaftenClick();
  });
  connect(sgelemente, &QWidget::customContextMenuRequested, this,
          [this](QPoint ort) { Rechtsklick(ort); });
  connect(csortiertnach, &QComboBox::currentIndexChanged, this, [this] { Aktualisieren(); });
  connect(beigenschaften, &QPushButton::clicked, this, [this] { beigenschaftenClick(); });
  connect(bstempeln, &QPushButton::clicked, this, [this] { bstempelnClick(); });
  connect(bhinter, &QPushButton::clicked, this, [this] { bhinterClick(); });
  connect(bvor, &QPushButton::clicked, this, [this] { bvorClick(); });
}

// Null when no output window stands at the main window's current index.
Tgedit* Tanimationselementeuebersichtform::Aktuelles() const {
  return AusgabefensterBei(haupt_, haupt_.AktuellesAusgabefenster);
}

void Tanimationselementeuebersichtform::Aktualisieren() {
  Tgedit* f = Aktuelles();
  if (!f) {
    // A closed window leaves nothing of its elements behind.
    Fenster = nullptr;
    const QScopedValueRollback<bool> aufbau(aufbauend_, true);
    sgelemente->clearSelection();
    sgelemente->setRowCount(0);
    lausgabefenster->setText(QStringLiteral("&Ausgabefenster:"));
    for (QPushButton* b : {beigenschaften, bstempeln, bhinter, bvor}) b->setEnabled(false);
    // The form hides itself when no output window is left at all.
    if (haupt_.AusgabefensterListe.Anzahl() == 0) hide();
  } else {
    {
      // The rows are rebuilt with aufbauend_ set, so the signals from clearing and refilling
      // select nothing in the window.
      const QScopedValueRollback<bool> aufbau(aufbauend_, true);
      Fenster = f;
      lausgabefenster->setText(QStringLiteral("Ausgabefenster: ") + f->windowTitle());
      // An empty combo box reports -1, which is taken as the first order.
      const auto ordnung =
          static_cast<TUebersichtsordnung>(std::max(0, csortiertnach->currentIndex()));
      const std::vector<TUebersichtszeile> zeilen = Uebersichtszeilen(f->Ablauf(), ordnung);
      const int n = static_cast<int>(zeilen.size());
      sgelemente->clearContents();
      sgelemente->setRowCount(n);
      sgelemente->setEnabled(n > 0);
      for (int r = 0; r < n; ++r) {
        const TUebersichtszeile& z = zeilen[static_cast<std::size_t>(r)];
        int c = 0;
        for (const std::string* t : {&z.typ, &z.name, &z.gruppe, &z.p1, &z.p2})
          sgelemente->setItem(r, c++, new QTableWidgetItem(qs(*t)));
      }
      // Moving one place forward or back needs at least two rows.
      beigenschaften->setEnabled(n >= 1);
      bstempeln->setEnabled(n >= 1);
      bhinter->setEnabled(n >= 2);
      bvor->setEnabled(n >= 2);
    }
    // Called after the guard has ended, since AuswahlAnzeigen does nothing while aufbauend_ is
    // set.
    AuswahlAnzeigen();
    SpaltenAnpassen();
    FormResize();
  }
  // The whole form is disabled while the main window's Auswahlmodus is not 0 or a graph properties
  // dialog is open.
  const bool grafdialog = Graphenhauptfenster.EigenschaftsdialogSichtbar &&
                          Graphenhauptfenster.EigenschaftsdialogSichtbar();
  setEnabled(haupt_.Auswahlmodus == 0 && !grafdialog);
}

void Tanimationselementeuebersichtform::KnoepfeFuer(const TAnimationselement* e) {
  Tgedit* f = Fenster;
  if (!e || !f) {
    for (QPushButton* b : {beigenschaften, bstempeln, bhinter, bvor}) b->setEnabled(false);
    bstempeln->setChecked(false);
    return;
  }
  const TGeditAblauf& a = f->Ablauf();
  // Elements of hidden groups are listed but cannot be edited, stamped or moved from here.
  const bool gezeigt = GruppeGezeigt(a, *e);
  const int pos = a.Elemente.IndexVon(e);
  beigenschaften->setEnabled(gezeigt);
  // Stamping is offered only for kinds up to etBenutzerBitmap in the kind order.
  bstempeln->setEnabled(e->Typ <= etBenutzerBitmap && gezeigt);
  bstempeln->setChecked(e->Stempel != 0);
  bhinter->setEnabled(pos > 0 && gezeigt);
  bvor->setEnabled(pos < sgelemente->rowCount() - 1 && gezeigt);
  // The window's current element follows; an element of a hidden group leaves the window without
  // one.
  f->AktuellesElementSetzen(gezeigt ? const_cast<TAnimationselement*>(e) : nullptr);
}

void Tanimationselementeuebersichtform::AuswahlAnzeigen() {
  Tgedit* f = Fenster;
  // Acts only for the window the form shows, while that window is still current and no rebuild
  // runs.
  if (!f || f != Aktuelles() || aufbauend_) return;
  const TObjektliste& l = f->Ablauf().Elemente;
  int zeile = -1;
  TAnimationselement* gefunden = nullptr;
  // Rows match elements by name: among several selected elements the last one with a row wins, and
  // among equal names the last row.
  for (int i = 0; i < l.Anzahl(); ++i) {
    TAnimationselement* e = ElementAn(l, i);
    if (!e->Ausgewaehlt) continue;
    const QString name = qs(e->Name);
    for (int r = 0; r < sgelemente->rowCount(); ++r)
      if (sgelemente->item(r, 1) && sgelemente->item(r, 1)->text() == name) {
        zeile = r;
        gefunden = e;
      }
  }
  // The row is marked under the guard, so setting the current cell does not select the element in
  // the window again.
  const QScopedValueRollback<bool> aufbau(aufbauend_, true);
  KnoepfeFuer(gefunden);
  if (zeile >= 0) {
    sgelemente->scrollToItem(sgelemente->item(zeile, 0));
    sgelemente->setCurrentCell(zeile, 0);
    sgelemente->selectRow(zeile);
  } else {
    // When no selected element has a row, the table's selection is cleared and KnoepfeFuer has
    // disabled the buttons.
    sgelemente->setCurrentCell(-1, -1);
    sgelemente->clearSelection();
  }
}

void Tanimationselementeuebersichtform::ZeileGewaehlt(int zeile) {
  Tgedit* f = Fenster;
  if (!f || f != Aktuelles() || aufbauend_ || zeile < 0 || zeile >= sgelemente->rowCount()) return;
  TGeditAblauf& a = f->Ablauf();
  const QString name = sgelemente->item(zeile, 1) ? sgelemente->item(zeile, 1)->text() : QString();
  TAnimationselement* e = nullptr;
  // Each element is deselected; the last one whose name is the row's name becomes the only
  // selection.
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) {
    TAnimationselement* x = ElementAn(a.Elemente, i);
    x->Abwaehlen();
    if (qs(x->Name) == name) e = x;
  }
  if (e) e->Ausgewaehlt = 1;
  // Without a match nothing is selected, but the first element still decides the buttons and, when
  // its group is shown, becomes the window's current element.
  if (!e && a.Elemente.Anzahl() > 0) e = ElementAn(a.Elemente, 0);
  a.NeuZeichnen();
  {
    const QScopedValueRollback<bool> aufbau(aufbauend_, true);
    // The guard keeps AuswahlAnzeigen from acting while the buttons and the window's current
    // element are set.
    KnoepfeFuer(e);
  }
  haupt_.UpdateMenuItems();
}

void Tanimationselementeuebersichtform::beigenschaftenClick() {
  if (Tgedit* f = Fenster) f->pmEigenschaftenClick();
}

void Tanimationselementeuebersichtform::bstempelnClick() {
  Tgedit* f = Fenster;
  if (!f) return;
  // Flips bit 0 of the current element's stamp flag; AuswahlAnzeigen then sets the button's
  // checked state from it.
  if (TAnimationselement* e = f->AktuellesElement()) e->Stempel ^= 1;
  AuswahlAnzeigen();
}

void Tanimationselementeuebersichtform::bhinterClick() {
  if (Tgedit* f = Fenster) f->pmNachhintenClick();
}

void Tanimationselementeuebersichtform::bvorClick() {
  if (Tgedit* f = Fenster) f->pmNachvorneClick();
}

void Tanimationselementeuebersichtform::Rechtsklick(QPoint ort) {
  // A click below the last row gives -1 and opens no menu.
  const int zeile = sgelemente->rowAt(ort.y());
  Tgedit* f = Fenster;
  if (!f || zeile < 0) return;
  {
    const QScopedValueRollback<bool> aufbau(aufbauend_, true);
    sgelemente->setCurrentCell(zeile, 0);
    sgelemente->selectRow(zeile);
  }
  // Called directly, since the guarded row change above sent no selection to the window.
  ZeileGewaehlt(zeile);
  QMenu* m = f->popelemente();
  // The window prepares the menu's items before it pops up at the click.
  f->popelementePopup();
  m->popup(sgelemente->viewport()->mapToGlobal(ort));
}

void Tanimationselementeuebersichtform::SpaltenAnpassen() {
  // Each column's width is its widest text, at least 76 for the type and 60 for each point; the
  // extra 5 matches the one FormResize adds.
  const std::array<int, 5> mindestens{76, 0, 0, 60, 60};
  int summe = 5;
  for (std::size_t c = 0; c < spaltenbreiten_.size(); ++c) {
    spaltenbreiten_[c] = Spaltenbreite(*sgelemente, static_cast<int>(c), mindestens[c]);
    summe += spaltenbreiten_[c];
  }
  // Example: columns summing to 400 in a 360-pixel view miss 40, and the form grows 40 pixels to
  // the left, as far as the free screen area allows.
  const int fehlt = summe - sgelemente->viewport()->width();
  // A hidden form, or columns that fit, keep the form's size.
  if (fehlt <= 0 || !isVisible()) return;
  // Its right edge stays where it was placed, next to the main window's.
  QRect rahmen = frameGeometry();
  rahmen.setLeft(rahmen.left() - fehlt);
  rahmen = platform::ui::fitInto(rahmen, platform::ui::freeArea(*this));
  // Only the width follows the fitted frame; the height stays.
  resize(width() + rahmen.width() - frameGeometry().width(), height());
  move(rahmen.topLeft());
}

void Tanimationselementeuebersichtform::FormResize() {
  const int breite = sgelemente->viewport()->width();
  const auto& b = spaltenbreiten_;
  // Spare width goes to Name and Gruppe: 7 pixels give Name 4, since 3.5 rounds up, and Gruppe 3.
  // Columns wider than the view get nothing added.
  const int rest = std::max(breite - (b[0] + b[1] + b[2] + b[3] + b[4] + 5), 0);
  const int halb = static_cast<int>(std::lround(rest / 2.0));
  for (int c : {0, 3, 4}) sgelemente->setColumnWidth(c, b[static_cast<std::size_t>(c)]);
  sgelemente->setColumnWidth(1, b[1] + halb);
  sgelemente->setColumnWidth(2, b[2] + rest - halb);
}

void Tanimationselementeuebersichtform::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void Tanimationselementeuebersichtform::Umschalten() {
  if (isVisible()) {
    hide();
    return;
  }
  show();
}

void Tanimationselementeuebersichtform::PaletteKnopfSetzen(bool unten) {
  // The palette's overview button stays pressed while the form is shown.
  if (Tneueelementeform* p = NeueElementePalette(haupt_)) p->bUebersicht->setChecked(unten);
}

void Tanimationselementeuebersichtform::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Placed only on the first show; later shows keep the place the form was moved to.
  if (!platziert_) {
    platziert_ = true;
    // The palette's top, at the main window's right edge.
    const QRect h = haupt_.frameGeometry();
    const int statuszeile = haupt_.statusBar() ? haupt_.statusBar()->height() : 0;
    const int menue = haupt_.menuBar() ? haupt_.menuBar()->height() : 0;
    move(h.left() + h.width() - frameGeometry().width() - 4,
         h.top() + h.height() + statuszeile - (haupt_.height() - menue) + 6);
  }
  // A hidden form is not rebuilt by UebersichtAktualisieren, so showing it rebuilds it.
  Aktualisieren();
  PaletteKnopfSetzen(isVisible());
}

void Tanimationselementeuebersichtform::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  PaletteKnopfSetzen(false);
}

// ---- The window's part ----

void Tgedit::UebersichtAktualisieren() {
  // The graph main window hears of each list change even while the overview is hidden.
  if (Graphenhauptfenster.ElementlisteGeaendert) Graphenhauptfenster.ElementlisteGeaendert();
  auto* u = Elementuebersicht(haupt_);
  // A hidden overview skips the rebuild; its showEvent catches up.
  if (u && u->isVisible()) u->Aktualisieren();
}

void Tgedit::UebersichtAuswahlAktualisieren() {
  auto* u = Elementuebersicht(haupt_);
  if (u && u->isVisible()) u->AuswahlAnzeigen();
}

// ---- The main window's part ----

Tanimationselementeuebersichtform* Elementuebersicht(const THauptfenster& form) {
  // The form is found by the object name its constructor sets, among the main window's direct
  // children only.
  return form.findChild<Tanimationselementeuebersichtform*>(
      QStringLiteral("animationselementeuebersichtform"), Qt::FindDirectChildrenOnly);
}

void ElementuebersichtAnbinden(THauptfenster& form) {
  // A second call finds the form and changes nothing.
  if (Elementuebersicht(form)) return;
  auto* u = new Tanimationselementeuebersichtform(form);
  // The run control hides the form through its hook, while the palette's button and the menu item
  // toggle it.
  form.Lauf().Ablaufdienste.ElementuebersichtVerbergen = [u] { u->hide(); };
  if (Tneueelementeform* p = NeueElementePalette(form))
    p->UebersichtUmschalten = [u] { u->Umschalten(); };
  if (!form.Menueleiste) return;
  if (QAction* a = form.Menueleiste->Aktion("manimationselementeuebersicht"))
    QObject::connect(a, &QAction::triggered, u, [u] { u->Umschalten(); });
}

}  // namespace qubra
