/*
 * An MDI child window shows the start values in a table over a TStartwerteBearbeitung, which holds
 * the rows and does the file work. gitterZeigen copies b_.Zeilen into the grid, and
 * gitterUebernehmen copies the grid back. Each button pulls the grid in, changes b_ and redraws.
 * Activation rereads var.dat and deactivation commits, with ungespeichert_ keeping unsaved grid
 * contents from being read over. Closing runs formCloseQuery, which commits or cancels, and then
 * formClose, which detaches from the main window and may restart the run. The free functions open
 * or reuse this single window and connect it to the menu and the run services.
 */
#include "qubra/editors/varwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/runcontrol/laufsteuerung.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace ui = platform::ui;

namespace {

// Row height in pixels, used for the rows, the header and the subwindow's height limits.
constexpr int Zeilenhoehe = 19;

using platform::ui::qs;

}  // namespace

// The cell editor: a cell is a 40-character column of var.dat.
class Tvarwindow::Editor : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    // Typing stops at 40 characters, so a value does not lose characters when the column is cut on
    // saving.
    e->setMaxLength(static_cast<int>(StartwerteSpaltenbreite));
    return e;
  }
};

// Qt writes an editor's text into its cell only when the editor commits; a save must not lose
// the value being typed.
class Tvarwindow::Gitter : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  void editorSchliessen() {
    // With no open editor there is nothing pending to commit.
    if (state() != EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
      // commitData writes the typed text into the item before the editor closes, which the grid
      // would not do on its own here.
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
};

// ---- Creation ----

Tvarwindow::Tvarwindow(THauptfenster& form) : form_(form) {
  setObjectName(QStringLiteral("varwindow"));
  FensterartSetzen(this, FensterartStartwerte);
  // Messages from b_ become boxes parented to this window.
  b_.Fehler = [this](const std::string& text) { ui::errorBox(this, qs(Programmtitel), qs(text)); };
  b_.Information = [this](const std::string& text) {
    ui::informationBox(this, qs(Programmtitel), qs(text));
  };
  // The mode has to be known before the grid and the buttons are built, since the title, the
  // enabling and the buttons all depend on it.
  b_.Erzeugen(form_.Entwicklungsmodus, CompilerVorhanden);
  setWindowTitle(qs(StartwerteUeberschrift(b_.Modus)));

  // The grid starts with one empty row, which gitterZeigen fills on activation.
  auto* gitter = new Gitter(1, StartwerteSpalten, this);
  sgvars = gitter;
  sgvars->setObjectName(QStringLiteral("sgvars"));
  sgvars->setHorizontalHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Bezeichnung"),
                                     QStringLiteral("Vorgabe"), QStringLiteral("Letzter W."),
                                     QStringLiteral("Neuer W.")});
  QHeaderView* kopf = sgvars->horizontalHeader();
  kopf->setFixedHeight(Zeilenhoehe + 1);
  kopf->setHighlightSections(false);
  kopf->setSectionResizeMode(QHeaderView::Fixed);
  kopf->setSectionResizeMode(SpalteBezeichnung, QHeaderView::Stretch);
  sgvars->setColumnWidth(SpalteVariable, 100);
  for (int s : {SpalteVorgabe, SpalteLetzterWert, SpalteNeuerWert}) sgvars->setColumnWidth(s, 70);
  sgvars->verticalHeader()->hide();
  sgvars->verticalHeader()->setMinimumSectionSize(1);
  sgvars->verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
  sgvars->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  sgvars->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgvars->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  sgvars->setSelectionMode(QAbstractItemView::SingleSelection);
  sgvars->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  sgvars->setTabKeyNavigation(true);
  sgvars->setItemDelegate(new Editor(this));
  // Nothing editable: the grid is greyed.
  sgvars->setEnabled(b_.Modus != TStartwertemodus::Gesperrt);

  auto knopf = [this](QToolButton*& b, const char* name, const QString& text) {
    b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setFocusPolicy(Qt::NoFocus);
    // Buttons are enabled only in the fully editable mode, and FormActivate then narrows the two
    // copy buttons.
    b->setEnabled(b_.Modus == TStartwertemodus::Editierbar);
  };
  knopf(bneu, "bneu", QStringLiteral("&Neu"));
  knopf(bvorgabe, "bvorgabe", QStringLiteral("&Vorgabe"));
  knopf(bletzterwert, "bletzterwert", QStringLiteral("&Letzter Wert"));
  bOK = new QPushButton(QStringLiteral("OK"), this);
  bOK->setObjectName(QStringLiteral("bOK"));
  bOK->setDefault(true);
  bAbbruch = new QPushButton(QStringLiteral("Abbruch"), this);
  bAbbruch->setObjectName(QStringLiteral("bAbbruch"));
  connect(bneu, &QToolButton::clicked, this, [this] { bneuClick(); });
  connect(bvorgabe, &QToolButton::clicked, this, [this] { bvorgabeClick(); });
  connect(bletzterwert, &QToolButton::clicked, this, [this] { bletzterwertClick(); });
  connect(bOK, &QPushButton::clicked, this, [this] { bokClick(); });
  connect(bAbbruch, &QPushButton::clicked, this, [this] { bAbbruchClick(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(sgvars, 1);
  auto* leiste = new QHBoxLayout;
  leiste->setContentsMargins(4, 0, 4, 4);
  for (QWidget* w : std::initializer_list<QWidget*>{bneu, bvorgabe, bletzterwert})
    leiste->addWidget(w);
  leiste->addStretch(1);
  leiste->addWidget(bOK);
  leiste->addWidget(bAbbruch);
  layout->addLayout(leiste);

  // FormActivate and FormDeactivate run when this window gains or loses activation in the MDI
  // area.
  aktivierung_.track(
      form_.mdiArea(), this, [this] { FormActivate(); }, [this] { FormDeactivate(); });
}

Tvarwindow::~Tvarwindow() {
  // Set first, so a close event that arrives during destruction skips the query.
  geschlossen_ = true;
  // The main window may be half destroyed already (its children go last): its reference is a
  // guarded pointer and forgets this window by itself.
  aktivierung_.stop();
}

QMdiSubWindow* Tvarwindow::unterfenster() const {
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// ---- The grid ----

void Tvarwindow::gitterZeigen() {
  const int zeilen = static_cast<int>(b_.Zeilen.size());
  // The open editor is committed into the old items, which are then replaced. That text reaches b_
  // only when the caller ran gitterUebernehmen first, as every button handler does.
  static_cast<Gitter*>(sgvars)->editorSchliessen();
  sgvars->setRowCount(zeilen);
  for (int r = 0; r < zeilen; ++r)
    for (int s = 0; s < StartwerteSpalten; ++s) {
      auto* item = new QTableWidgetItem(
          qs(b_.Zeilen[static_cast<std::size_t>(r)][static_cast<std::size_t>(s)]));
      if (b_.Editierbar(s)) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      } else {
        item->setFlags(Qt::ItemIsEnabled);
        // The look of the grid's fixed cells.
        if (b_.Modus == TStartwertemodus::NurZahlen) item->setBackground(palette().button());
      }
      sgvars->setItem(r, s, item);
    }
  hoehenGrenzenSetzen();
}

void Tvarwindow::gitterUebernehmen() {
  static_cast<Gitter*>(sgvars)->editorSchliessen();
  // Only rows present in both the grid and b_ are copied, so neither index can go out of range.
  const int zeilen = std::min(sgvars->rowCount(), static_cast<int>(b_.Zeilen.size()));
  for (int r = 0; r < zeilen; ++r)
    for (int s = 0; s < StartwerteSpalten; ++s)
      if (const QTableWidgetItem* item = sgvars->item(r, s))
        b_.Zeilen[static_cast<std::size_t>(r)][static_cast<std::size_t>(s)] =
            item->text().toStdString();
}

// The largest height shows every row, the smallest the header and one row.
void Tvarwindow::hoehenGrenzenSetzen() {
  QMdiSubWindow* sub = unterfenster();
  if (!sub) return;
  // The layouts are activated first so that the heights read below are current.
  if (sub->layout()) sub->layout()->activate();
  if (layout()) layout()->activate();
  // rahmen covers everything of the subwindow except the grid's viewport: a 200-pixel subwindow
  // with a 150-pixel viewport gives 50. With 3 rows that allows 69 to 107 pixels.
  const int rahmen = sub->height() - sgvars->viewport()->height();
  // At least one row, so the maximum height never falls below the minimum.
  const int zeilen = std::max(sgvars->rowCount(), 1);
  sub->setMinimumHeight(rahmen + Zeilenhoehe);
  sub->setMaximumHeight(rahmen + zeilen * Zeilenhoehe);
}

void Tvarwindow::NeuerWertWaehlen(int zeile) {
  // zeile counts from 1, so zeile 1 is grid row 0; out-of-range numbers do nothing.
  if (zeile < 1 || zeile > sgvars->rowCount()) return;
  sgvars->setCurrentCell(zeile - 1, SpalteNeuerWert);
  sgvars->scrollToItem(sgvars->item(zeile - 1, SpalteNeuerWert));
}

// ---- Activation and commits ----

void Tvarwindow::FormActivate() {
  form_.AktivesAusgabefenster = -1;
  form_.MenueleisteAufbauen(FensterartStartwerte);
  // After a failed save the grid holds what the file does not: it is not read over; nor is
  // what a refused temp folder holds.
  if (!ungespeichert_ && TempordnerVorBefehl(&form_)) {
    b_.Laden();
    gitterZeigen();
  }
  // Copying needs at least one start value in use.
  const bool kopieren = b_.Modus == TStartwertemodus::Editierbar && b_.Anzahl > 0;
  bvorgabe->setEnabled(kopieren);
  bletzterwert->setEnabled(kopieren);
}

void Tvarwindow::FormDeactivate() {
  // Closing has committed already; nothing can have changed in a greyed grid.
  if (ModalResult == Modalergebnis::Ignorieren || b_.Modus == TStartwertemodus::Gesperrt) return;
  gitterUebernehmen();
  // A refused temp folder: the values stay in the grid for the next commit.
  if (!TempordnerVorBefehl(&form_)) {
    ungespeichert_ = true;
    return;
  }
  const auto ergebnis = b_.Uebernehmen();
  // Success and reset both clear the flag, and only a failed write keeps it.
  ungespeichert_ = ergebnis == TStartwerteBearbeitung::Ergebnis::Fehlgeschlagen;
  // After a reset b_ holds the restored values, and the grid must show them.
  if (ergebnis == TStartwerteBearbeitung::Ergebnis::Zurueckgesetzt) gitterZeigen();
}

// ---- Buttons ----

void Tvarwindow::bneuClick() {
  gitterUebernehmen();
  // false means the placeholder row was put into use, so no row appeared and the window does not
  // grow.
  const bool angehaengt = b_.Neu();
  gitterZeigen();
  // A start value is now in use, so both copy buttons are enabled.
  bvorgabe->setEnabled(true);
  bletzterwert->setEnabled(true);
  if (QMdiSubWindow* sub = unterfenster(); sub && angehaengt)
    sub->resize(sub->width(), sub->height() + Zeilenhoehe);
}

void Tvarwindow::bvorgabeClick() {
  gitterUebernehmen();
  b_.VorgabeKopieren();
  gitterZeigen();
}

void Tvarwindow::bletzterwertClick() {
  gitterUebernehmen();
  b_.LetztenWertKopieren();
  gitterZeigen();
}

void Tvarwindow::bokClick() {
  ModalResult = Modalergebnis::OK;
  schliessen();
}

void Tvarwindow::OkDruecken() {
  // The flag is set only around bokClick, and formClose reads it during that call through the
  // close, which lets the main window start the run itself.
  vomProgramm_ = true;
  bokClick();
  vomProgramm_ = false;
}

void Tvarwindow::bAbbruchClick() {
  ModalResult = Modalergebnis::Abbruch;
  schliessen();
}

void Tvarwindow::schliessen() {
  // Inside the MDI area the subwindow is closed, so its frame goes too. Outside it, the widget
  // closes itself.
  if (QMdiSubWindow* sub = unterfenster())
    sub->close();
  else
    close();
}

// ---- Closing ----

void Tvarwindow::closeEvent(QCloseEvent* event) {
  // After formClose or the destructor, the query and cleanup do not run a second time.
  if (!geschlossen_) {
    if (!formCloseQuery()) {
      event->ignore();
      return;
    }
    formClose();
  }
  event->accept();
}

bool Tvarwindow::formCloseQuery() {
  // Both ways write var.dat: a refused temp folder keeps the window open with its values.
  if (!TempordnerVorBefehl(&form_)) {
    // Keines lets a later deactivation commit the grid normally.
    ModalResult = Modalergebnis::Keines;
    return false;
  }
  if (ModalResult == Modalergebnis::Abbruch) {
    // A cancel restores start.alt and rereads, and the grid is not taken in.
    b_.Zuruecksetzen();
  } else if (b_.Modus != TStartwertemodus::Gesperrt) {
    // OK, and the close box too: what was typed is kept.
    gitterUebernehmen();
    const auto ergebnis = b_.Uebernehmen();
    if (ergebnis != TStartwerteBearbeitung::Ergebnis::Uebernommen) {
      if (ergebnis == TStartwerteBearbeitung::Ergebnis::Zurueckgesetzt) gitterZeigen();
      // A failed or reset commit keeps the window open. The user sees the box or the restored
      // values.
      ModalResult = Modalergebnis::Keines;
      return false;
    }
  }
  // Losing the focus while closing does nothing.
  ModalResult = Modalergebnis::Ignorieren;
  // The backup is deleted only when the close goes ahead.
  b_.SicherungLoeschen();
  return true;
}

void Tvarwindow::formClose() {
  geschlossen_ = true;
  aktivierung_.stop();
  rememberPlacement(LageStartwerte, this);
  form_.MenueleisteAufbauen(FensterartKeines);
  // The main window's reference is cleared only when it points at this window.
  if (form_.Startwertefenster == this) form_.Startwertefenster = nullptr;
  // New values for the running core program: the run starts again once the window is gone.
  // A commit by the main window leaves that to its caller (a start would run twice).
  if (b_.Modus != TStartwertemodus::Gesperrt && KernFenster != 0 && !vomProgramm_) {
    THauptfenster* form = &form_;
    // With delay 0 the lambda runs after control returns to the event loop, once closing is done.
    // It is tied to the main window, so it does not run if that window is destroyed first.
    QTimer::singleShot(0, form, [form] {
      form->activateWindow();
      form->setFocus();
      const int i = form->AktuellesAusgabefenster;
      // The current output index is checked against the list before it is used.
      if (i >= 0 && i < form->AusgabefensterListe.Anzahl())
        if (auto* w = dynamic_cast<QWidget*>(form->AusgabefensterListe.Element(i))) {
          auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
          if (sub) form->mdiArea()->setActiveSubWindow(sub);
        }
      form->mErneutstartenClick();
    });
  }
}

// ---- The main window's side ----

Tvarwindow* StartwertefensterVon(const THauptfenster& form) {
  // The cast yields null when no window is stored or the stored one is no Tvarwindow.
  return dynamic_cast<Tvarwindow*>(form.Startwertefenster.data());
}

void mstartwerteClick(THauptfenster& form) {
  QMdiArea* mdi = form.mdiArea();
  restoreCoveringOutputWindow(mdi);
  // Only one start-values window exists, so an open one is shown instead of a second.
  if (Tvarwindow* f = StartwertefensterVon(form)) {
    showOpenInputWindow(mdi, f);
    return;
  }
  auto* f = new Tvarwindow(form);
  form.Startwertefenster = f;
  QMdiSubWindow* sub =
      mdi->addSubWindow(f, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Closing deletes the subwindow and this window with it, and the guarded pointer in the main
  // window then clears.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The position saved by rememberPlacement in formClose is used again here.
  sub->setGeometry(LageStartwerte.left, LageStartwerte.top, LageStartwerte.width,
                   LageStartwerte.height);
  sub->show();
  mdi->setActiveSubWindow(sub);
}

void StartwerteAnbinden(THauptfenster& form) {
  // The run service opens or shows the window and selects Neuer W. of start value zeile, counted
  // from 1.
  form.Lauf().Ablaufdienste.StartwerteOeffnen = [&form](int zeile) {
    mstartwerteClick(form);
    if (Tvarwindow* f = StartwertefensterVon(form)) f->NeuerWertWaehlen(zeile);
  };
  // Both menu entries get the same handler, and a missing menu bar or action is skipped.
  if (TMenueleiste* m = form.Menueleiste)
    for (const char* n : {"mstartwerte", "mStartwerte_runtime"})
      if (QAction* a = m->Aktion(n))
        QObject::connect(a, &QAction::triggered, &form, [&form] {
          // The window keeps its backup of var.dat in the temp folder.
          if (TempordnerVorBefehl(&form)) mstartwerteClick(form);
        });
}

}  // namespace qubra
