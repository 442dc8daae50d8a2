/*
 * The range-limits window: an MDI child holding a six-column grid of variables and limits, one
 * autoscale box per possible row laid over the grid's second column, OK and Cancel buttons, and
 * the data-set commands with their rename and info dialogs. On activation the grid is read from
 * temp.dat into the editing state b_. Edits, box clicks and header clicks go into b_, and
 * gitterZeigen and boxenZeigen then show b_ again. Deactivation and OK write b_ back. On opening,
 * temp.dat is copied to bereich.alt so that Cancel can restore it. The functions at the end create
 * the window from the menu and wrap the run services' autoscaling around it.
 */
#include "qubra/output/bereichsgrenzen.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/autoscalecheckbox.h"
#include "qubra/output/fqubrang_datensaetze.h"
#include "qubra/output/variablenbefehle.h"
#include "qubra/runcontrol/laufsteuerung.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;

namespace {

// Row height in pixels; it also sets the header's minimum height and the window's height limits.
constexpr int Zeilenhoehe = 19;
// Widths of the first five columns; the sixth takes the rest in layoutSetzen.
constexpr std::array<int, 5> Spaltenbreiten = {100, 56, 95, 95, 95};

using platform::ui::qs;

// The Cancel backup of temp.dat, kept in the temp folder.
std::string bereichAlt() { return files::join(Tempverzeichnis, "bereich.alt"); }

void fehler(QWidget* w, const std::string& text) { ui::errorBox(w, qs(Programmtitel), qs(text)); }

// Changes to the list are only possible while temp.dat is there; the user is told otherwise.
bool bereichsdateiDa(QWidget* w) {
  // The name is matched regardless of case.
  if (files::existsIgnoreCase(PfadTempDat)) return true;
  fehler(w, "Die Datei " + PfadTempDat +
                " kann nicht geöffnet werden! Die Bereichsgrenzen werden nicht gespeichert.");
  return false;
}

// "Text (*.a)|*.a|Alle (*.*)|*.*" as Qt's name filters ("*.*" matches every name).
QStringList namensfilter(const std::string& filter) {
  // Parts are read in pairs of text and pattern; a lone trailing part is ignored. "Alle Dateien
  // (*.*)|*.*" becomes "Alle Dateien (*)", and "*.a;*.b" becomes "*.a *.b".
  const QStringList teile = qs(filter).split(QLatin1Char('|'));
  QStringList r;
  for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
    QString text = teile[i];
    // The text's own parenthesised pattern is dropped and rebuilt from the pattern part.
    if (const auto k = text.indexOf(QLatin1String(" (")); k >= 0) text.truncate(k);
    QString muster = teile[i + 1];
    muster.replace(QLatin1String("*.*"), QLatin1String("*"));
    muster.replace(QLatin1Char(';'), QLatin1Char(' '));
    r << text + QStringLiteral(" (") + muster + QStringLiteral(")");
  }
  return r;
}

void mittig(QWidget* d, const QRect& ueber) {
  // Sizes the widget first, so the centring uses its real size.
  d->adjustSize();
  d->move(ueber.center() - QPoint(d->width() / 2, d->height() / 2));
}

}  // namespace

std::optional<std::string> DateiauswahlZeigen(QWidget* parent, const TDateiauswahl& a) {
  QFileDialog d(parent);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(a.speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts any name; opening requires an existing file.
  d.setFileMode(a.speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The command asks about an existing file itself.
  d.setOption(QFileDialog::DontConfirmOverwrite);
  d.setNameFilters(namensfilter(a.filter));
  // "messung.DAT" is a data set as well.
  d.setFilter(d.filter() & ~QDir::CaseSensitive);
  if (!a.ordner.empty()) d.setDirectory(qs(a.ordner));
  // A name with a wildcard only names the filter, so it is not put in as the selection.
  if (!a.dateiname.empty() && a.dateiname.find('*') == std::string::npos)
    d.selectFile(qs(a.dateiname));
  // Cancel, or accepting with nothing selected, gives no path.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first().toStdString();
}

// ---- Dialogs ----

Trenameset::Trenameset(QWidget* parent) : QDialog(parent) {
  // DatensatzUmbenennen finds this instance among the main window's children by this name.
  setObjectName(QStringLiteral("renameset"));
  setWindowTitle(QStringLiteral("Umbenennen"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Aktuellen Datensatz umbenennen:")));
  auto* alt = new QLabel(QStringLiteral("&Alter Name:"));
  eid_oldname = new QLineEdit;
  eid_oldname->setObjectName(QStringLiteral("eid_oldname"));
  eid_oldname->setReadOnly(true);
  eid_oldname->setEnabled(false);
  alt->setBuddy(eid_oldname);
  auto* neu = new QLabel(QStringLiteral("&Neuer Name:"));
  eid_newname = new QLineEdit;
  eid_newname->setObjectName(QStringLiteral("eid_newname"));
  // Data-set names are at most 17 characters long.
  eid_newname->setMaxLength(17);
  neu->setBuddy(eid_newname);
  for (QWidget* w : std::initializer_list<QWidget*>{alt, eid_oldname, neu, eid_newname})
    l->addWidget(w);
  auto* knoepfe = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  auto* abbruch = new QPushButton(QStringLiteral("Abbruch"));
  knoepfe->addWidget(ok);
  knoepfe->addWidget(abbruch);
  l->addLayout(knoepfe);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
}

Tinfo_dialog::Tinfo_dialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("info_dialog"));
  setWindowTitle(QStringLiteral("Datensatz-Info:"));
  auto* l = new QVBoxLayout(this);
  mid_infofeld = new QPlainTextEdit;
  mid_infofeld->setObjectName(QStringLiteral("mid_infofeld"));
  mid_infofeld->installEventFilter(this);
  l->addWidget(mid_infofeld);
  auto* schliessen = new QPushButton(QStringLiteral("Schließen"));
  l->addWidget(schliessen);
  connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
}

// Enter does not break the line: the information is one line.
bool Tinfo_dialog::eventFilter(QObject* o, QEvent* e) {
  if (o == mid_infofeld && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    // Returning true swallows the key, so no newline reaches the field.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(o, e);
}

// ---- Grid parts ----

// The cell editor: at most 20 characters; the window hears every change the user makes.
class Tbereichsgrenzen::Editor : public QStyledItemDelegate {
 public:
  explicit Editor(Tbereichsgrenzen* f) : QStyledItemDelegate(f), f_(f) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setMaxLength(20);
    const int zeile = index.row() + 1, spalte = index.column();
    // Records the open editor and its cell, with the row 1-based like the text grid. textEdited
    // fires only for the user's typing, not for text the program sets.
    f_->editor_ = e;
    f_->editorZeile_ = zeile;
    f_->editorSpalte_ = spalte;
    connect(e, &QLineEdit::textEdited, f_,
            [f = f_, zeile, spalte](const QString& t) { f->editorGeaendert(zeile, spalte, t); });
    // Cleared only if it is still the recorded editor, since a newer one may have replaced it.
    connect(e, &QObject::destroyed, f_, [f = f_, e] {
      if (f->editor_ == e) f->editor_ = nullptr;
    });
    return e;
  }

 private:
  Tbereichsgrenzen* f_;
};

// The header row: the autoscale column's cell is drawn by the window and is the all-rows switch.
class Tbereichsgrenzen::Kopf : public QHeaderView {
 public:
  explicit Kopf(Tbereichsgrenzen* f) : QHeaderView(Qt::Horizontal), f_(f) {}

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override {
    // Every other section is drawn the default way.
    if (logicalIndex != 1) {
      QHeaderView::paintSection(p, rect, logicalIndex);
      return;
    }
    p->save();
    p->fillRect(rect, QColor(144, 144, 255));
    p->setFont(Fett());
    p->setPen(Qt::black);
    p->drawText(rect.adjusted(kEinzug, kEinzug, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                model()->headerData(1, Qt::Horizontal).toString());
    p->restore();
  }

 public:
  // The autoscale column's header text is drawn bold, 2 pixels in from the corner.
  static constexpr int kEinzug = 2;
  QFont Fett() const {
    QFont fett = font();
    fett.setBold(true);
    return fett;
  }
  // The width a section needs for its text.
  int Textbreite(int spalte) const {
    const QString text = model()->headerData(spalte, Qt::Horizontal).toString();
    // The bold autoscale header measures with the bold font plus the indent on both sides; others
    // use the style's header margin.
    if (spalte == 1) return QFontMetrics(Fett()).horizontalAdvance(text) + 2 * kEinzug;
    const int rand = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return fontMetrics().horizontalAdvance(text) + 2 * rand;
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // The column toggles before default header handling runs.
    if (e->button() == Qt::LeftButton && logicalIndexAt(e->position().toPoint()) == 1)
      f_->AlleAutoskalierenUmschalten();
    QHeaderView::mousePressEvent(e);
  }

 private:
  Tbereichsgrenzen* f_;
};

namespace {

// Tab goes from cell to cell of the editable columns.
class Gitter : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

 protected:
  QModelIndex moveCursor(CursorAction aktion, Qt::KeyboardModifiers m) override {
    QModelIndex i = QTableWidget::moveCursor(aktion, m);
    // Only a move that lands in fixed column 0 or 1 is redirected. Tab then goes to column 2 of
    // that row, and Backtab to the last column of the row before. On the first row Backtab keeps
    // the standard result.
    if (!i.isValid() || i.column() >= 2) return i;
    if (aktion == MoveNext) return model()->index(i.row(), 2);
    if (aktion == MovePrevious && i.row() > 0)
      return model()->index(i.row() - 1, model()->columnCount() - 1);
    return i;
  }
};

}  // namespace

// ---- Creation ----

Tbereichsgrenzen::Tbereichsgrenzen(THauptfenster& form) : form_(form) {
  setObjectName(QStringLiteral("bereichsgrenzen"));
  setWindowTitle(QStringLiteral("Bereichsgrenzen"));
  FensterartSetzen(this, FensterartBereichsgrenzen);
  // The backup is taken at creation, so Cancel restores the file as it was when the window opened.
  if (files::existsIgnoreCase(PfadTempDat))
    DateiKopieren(files::resolveExisting(PfadTempDat).value_or(PfadTempDat), bereichAlt());
  // While this flag is set, box placement and box and header changes are ignored.
  b_.Initialisierung = true;
  // File selection goes through this replaceable hook.
  DateiWaehlen = [this](const TDateiauswahl& a) { return DateiauswahlZeigen(this, a); };

  sggrenzen = new Gitter(1, TTextgitter::Spalten, this);
  sggrenzen->setObjectName(QStringLiteral("sggrenzen"));
  sggrenzen->setHorizontalHeader(new Kopf(this));
  sggrenzen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  sggrenzen->horizontalHeader()->setHighlightSections(false);
  sggrenzen->verticalHeader()->hide();
  // A minimum of 1 lets rows keep the 19-pixel height instead of a style minimum.
  sggrenzen->verticalHeader()->setMinimumSectionSize(1);
  sggrenzen->verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
  sggrenzen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  sggrenzen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sggrenzen->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  sggrenzen->setSelectionMode(QAbstractItemView::SingleSelection);
  sggrenzen->setEditTriggers(QAbstractItemView::AllEditTriggers);
  sggrenzen->setTabKeyNavigation(true);
  sggrenzen->setItemDelegate(new Editor(this));
  sggrenzen->setHorizontalHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Autoskal."),
                                        QStringLiteral("Referenz"), QStringLiteral("links/unten"),
                                        QStringLiteral("rechts/oben"),
                                        QStringLiteral("Bezeichnung")});
  // The form's widths, wider where the header's text needs more at this font.
  auto* kopf = static_cast<Kopf*>(sggrenzen->horizontalHeader());
  for (int s = 0; s < 5; ++s)
    sggrenzen->setColumnWidth(s, std::max(Spaltenbreiten[s], kopf->Textbreite(s)));
  // At least 20 pixels, or the bold font's height plus 3 when that is more.
  kopf->setFixedHeight(
      std::max(Zeilenhoehe + 1, QFontMetrics(kopf->Fett()).height() + Kopf::kEinzug + 1));
  // The boxes sit on the viewport rather than in cells, so they must be moved whenever the grid
  // scrolls.
  connect(sggrenzen->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { boxenPlatzieren(); });

  bOK = new QPushButton(QStringLiteral("OK"), this);
  bOK->setObjectName(QStringLiteral("bOK"));
  bOK->setDefault(true);
  bAbbruch = new QPushButton(QStringLiteral("Abbruch"), this);
  bAbbruch->setObjectName(QStringLiteral("bAbbruch"));
  connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
  connect(bAbbruch, &QPushButton::clicked, this, [this] { bAbbruchClick(); });

  // Boxes are indexed 1 to MaxBereichsvariablen, leaving slot 0 unused. Each box's Tag holds its
  // row.
  for (int i = 1; i <= MaxBereichsvariablen; ++i) {
    auto* box = new TAutoScaleCheckBox(sggrenzen->viewport());
    box->Tag = i;
    box->setObjectName(QStringLiteral("cAutoSkalierung%1").arg(i));
    box->setToolTip(
        QStringLiteral("Links: an/aus; rechts: (n)normal, stets mit (0), symmetrisch (±)"));
    box->OnChanged = [this](TAutoScaleCheckBox* b) { AutoskalierungGeaendert(b); };
    box->hide();
    Autoskalierung[static_cast<std::size_t>(i)] = box;
  }

  Bereichsgrenzenstand.AktiverDatensatz = 0;
  Bereichsgrenzenstand.GefundeneZeilen = 0;
  b_.AlleAutoskalieren = 0;
  b_.Initialisierung = false;

  // Runs FormActivate and FormDeactivate as this window gains and loses activity in the MDI area.
  aktivierung_.track(
      form_.mdiArea(), this, [this] { FormActivate(); }, [this] { FormDeactivate(); });
}

Tbereichsgrenzen::~Tbereichsgrenzen() {
  // Once set, ListeUebernehmen, ListeNeuLesen and closeEvent do nothing.
  geschlossen_ = true;
  aktivierung_.stop();
}

QMdiSubWindow* Tbereichsgrenzen::unterfenster() const {
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// ---- Activation and commits ----

void Tbereichsgrenzen::FormActivate() {
  // The output window is cleared while the range limits are active, and the menu is rebuilt for
  // this window kind.
  form_.AktivesAusgabefenster = -1;
  form_.MenueleisteAufbauen(FensterartBereichsgrenzen);
  // A refused temp folder is not read: the grid keeps what it shows.
  if (TempordnerVorBefehl(&form_)) {
    AusgabevariablenErmitteln();
    lesen();
  }
  BereichsmeldungZeigen();
  DatensatzAnzeigeAktualisieren();
  layoutSetzen();
}

void Tbereichsgrenzen::FormDeactivate() {
  // Closing sets Ignorieren, so a deactivation during or after closing commits nothing more.
  if (ModalResult == Modalergebnis::Ignorieren) return;
  ProjektGeaendert = true;
  // A refused temp folder: the limits stay in the grid for the next commit.
  if (TempordnerVorBefehl(&form_)) grenzenUebernehmen();
}

void Tbereichsgrenzen::grenzenUebernehmen() {
  // Commits only while temp.dat exists; otherwise the user sees an error.
  if (bereichsdateiDa(this)) AenderungenUebernehmen(this, b_.Liste, b_.Gitter);
}

void Tbereichsgrenzen::ListeUebernehmen() {
  if (!geschlossen_) FormDeactivate();
}

void Tbereichsgrenzen::ListeNeuLesen() {
  if (!geschlossen_) lesen();
}

void Tbereichsgrenzen::bOKClick() {
  // OK marks the result so that formCloseQuery commits; Cancel leaves it, which restores from the
  // backup. The MDI frame is closed when there is one, so it goes away with the window.
  ModalResult = Modalergebnis::OK;
  if (QMdiSubWindow* sub = unterfenster())
    sub->close();
  else
    close();
}

void Tbereichsgrenzen::bAbbruchClick() {
  if (QMdiSubWindow* sub = unterfenster())
    sub->close();
  else
    close();
}

void Tbereichsgrenzen::closeEvent(QCloseEvent* event) {
  // Both ways write temp.dat: a refused temp folder keeps the window open with its limits.
  if (!geschlossen_ && !TempordnerVorBefehl(&form_)) {
    event->ignore();
    return;
  }
  // Once formClose has run, a later close is just accepted.
  if (!geschlossen_) {
    formCloseQuery();
    formClose();
  }
  event->accept();
}

bool Tbereichsgrenzen::formCloseQuery() {
  // The closing has checked the temp folder already.
  if (ModalResult == Modalergebnis::OK) {
    ProjektGeaendert = true;
    grenzenUebernehmen();
  } else {
    // Restores temp.dat from the backup, reads it again and commits that list, which undoes every
    // commit made while the window was open.
    if (files::existsIgnoreCase(bereichAlt()))
      DateiKopieren(bereichAlt(), files::resolveExisting(PfadTempDat).value_or(PfadTempDat));
    // The active set is the restored file's, not one chosen since.
    Bereichsgrenzenstand.AktiverDatensatz = 0;
    lesen();
    AenderungenUebernehmen(this, b_.Liste, b_.Gitter);
  }
  // Later deactivations do nothing.
  ModalResult = Modalergebnis::Ignorieren;
  // The backup is removed on both paths.
  DateiLoeschen(bereichAlt());
  return true;
}

void Tbereichsgrenzen::formClose() {
  geschlossen_ = true;
  aktivierung_.stop();
  form_.MenueleisteAufbauen(FensterartKeines);
  // The main window's pointer is cleared only if it still points here.
  if (form_.Bereichsgrenzenfenster == this) form_.Bereichsgrenzenfenster = nullptr;
  // The placement is stored and used the next time the window opens.
  rememberPlacement(LageBereichsgrenzen, this);
  // During a run the main window takes the keys again, and the first slider's control the focus.
  if (KernFenster != 0) {
    form_.activateWindow();
    form_.setFocus();
    form_.Lauf().ErstenSchieberFokussieren();
  }
}

// ---- Reading and showing ----

void Tbereichsgrenzen::lesen() {
  // The file goes into b_ first; the grid, the boxes, their placement and then the title and menu
  // follow from b_.
  BereichsdateiLesen(this, b_.Liste, b_.Gitter);
  gitterZeigen();
  boxenZeigen();
  boxenPlatzieren();
  DatensatzAnzeigeAktualisieren();
}

std::int32_t Tbereichsgrenzen::AutoskalierungSetzen(int zeile, std::int32_t flags) {
  // A row out of range gets its flags back unchanged. Otherwise the result is what the box keeps
  // after decoding them.
  if (zeile < 1 || zeile > MaxBereichsvariablen) return flags;
  TAutoScaleCheckBox* box = Autoskalierung[static_cast<std::size_t>(zeile)];
  box->FlagsSetzen(flags);
  return box->Flags();
}

void Tbereichsgrenzen::ZeilenAnzeigen(int gefunden) {
  QMdiSubWindow* sub = unterfenster();
  // The frame is the sub-window's height beyond this widget's height.
  const int rahmen = sub ? sub->height() - height() : 0;
  if (gefunden == 0) {
    sggrenzen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no rows, the minimum leaves room for the header and buttons only.
    minHoehe_ = rahmen + 67;
  } else {
    sggrenzen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With rows, the minimum also leaves room for one row. With a 30-pixel frame that is 117, and
    // for 10 rows the maximum is 297.
    minHoehe_ = rahmen + Zeilenhoehe + 68;
  }
  maxHoehe_ = gefunden * (Zeilenhoehe + 1) + rahmen + 67;
  if (sub) {
    sub->setMinimumSize(578, minHoehe_);
    // The maximum is never below the minimum.
    sub->setMaximumHeight(std::max(maxHoehe_, minHoehe_));
  }
}

void Tbereichsgrenzen::gitterZeigen() {
  const TTextgitter& g = b_.Gitter;
  // Row 0 of the text grid is the header, so the table shows the rest, but always at least one
  // row.
  const int zeilen = std::max(1, g.Zeilenanzahl() - 1);
  if (sggrenzen->rowCount() != zeilen) sggrenzen->setRowCount(zeilen);
  const QBrush fest = palette().button();
  for (int r = 1; r <= zeilen; ++r)
    for (int s = 0; s < TTextgitter::Spalten; ++s) {
      const QString text = qs(g.Zelle(s, r));
      QTableWidgetItem* item = sggrenzen->item(r - 1, s);
      if (!item) {
        item = new QTableWidgetItem;
        // Columns 0 and 1 can be enabled but never edited, and they are shaded in the button
        // colour.
        if (s < 2) {
          item->setFlags(Qt::ItemIsEnabled);
          item->setBackground(fest);
        }
        sggrenzen->setItem(r - 1, s, item);
      }
      // The open editor already holds what the user typed there.
      if (editor_ && r == editorZeile_ && s == editorSpalte_ && editor_->text() == text) continue;
      // An item is written only when its text differs.
      if (item->text() != text) item->setText(text);
    }
}

void Tbereichsgrenzen::boxenZeigen() {
  // Rows beyond the number of boxes have no box.
  const int zeilen = std::min(b_.Zeilen(), MaxBereichsvariablen);
  for (int r = 1; r <= zeilen; ++r) {
    TAutoScaleCheckBox* box = Autoskalierung[static_cast<std::size_t>(r)];
    if (box->Flags() != b_.Liste.Flags[r]) box->FlagsSetzen(b_.Liste.Flags[r]);
  }
}

void Tbereichsgrenzen::boxenPlatzieren() {
  if (b_.Initialisierung) return;
  const int gefunden = Bereichsgrenzenstand.GefundeneZeilen;
  const QRect sichtbar = sggrenzen->viewport()->rect();
  for (int i = 1; i <= MaxBereichsvariablen; ++i) {
    TAutoScaleCheckBox* box = Autoskalierung[static_cast<std::size_t>(i)];
    // A box shows only for a found row that exists and whose cell is in view. It is centred in its
    // cell: in a 56 x 19 cell it sits 15 pixels in and 3 down.
    bool zeigen = i <= gefunden && i <= sggrenzen->rowCount();
    if (zeigen) {
      const QRect z = sggrenzen->visualRect(sggrenzen->model()->index(i - 1, 1));
      zeigen = z.intersects(sichtbar);
      if (zeigen)
        box->move(z.x() + (z.width() - TAutoScaleCheckBox::Breite) / 2,
                  z.y() + (z.height() - TAutoScaleCheckBox::Hoehe) / 2);
    }
    // Visibility changes only when it differs from what is wanted.
    if (box->isVisibleTo(sggrenzen->viewport()) != zeigen) box->setVisible(zeigen);
  }
}

void Tbereichsgrenzen::layoutSetzen() {
  const int w = width(), h = height();
  // Margins of 8 pixels, with 35 pixels kept below the grid for the buttons.
  sggrenzen->setGeometry(8, 8, std::max(0, w - 16), std::max(0, h - 43));
  bOK->setGeometry(w - 171, h - 31, 75, 25);
  bAbbruch->setGeometry(w - 83, h - 31, 75, 25);
  // The sixth column fills the viewport's width, less 6 pixels, after the first five.
  int rest = sggrenzen->viewport()->width() - 6;
  for (int s = 0; s < 5; ++s) rest -= sggrenzen->columnWidth(s);
  sggrenzen->setColumnWidth(5, std::max(0, rest));
  boxenPlatzieren();
}

void Tbereichsgrenzen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutSetzen();
}

void Tbereichsgrenzen::DatensatzAnzeigeAktualisieren() {
  // Works out the switch, copy and swap menu texts and which of the three sets are free.
  const TDatensatzanzeige a =
      DatensatzanzeigeBerechnen(b_.Liste.Datensatzname, Bereichsgrenzenstand.AktiverDatensatz);
  if (TMenueleiste* m = form_.Menueleiste) {
    TMenuemodell& modell = m->Modell();
    for (int n = 1; n <= 3; ++n) {
      const auto i = static_cast<std::size_t>(n);
      const std::string z = std::to_string(n);
      modell.Punkt("mw" + z).text = a.Wechseln[i];
      modell.Punkt("mk" + z).text = a.Ziel[i];
      modell.Punkt("mt" + z).text = a.Ziel[i];
      for (const char* p : {"mw", "mk", "mt"}) modell.Punkt(p + z).enabled = a.Frei[i];
    }
    // Applies the changed model to the real menu.
    m->Abgleichen();
  }
  setWindowTitle(qs(a.Ueberschrift));
}

// ---- The user's work in grid and boxes ----

void Tbereichsgrenzen::editorGeaendert(int zeile, int spalte, const QString& text) {
  // The keystroke is recorded before the new text.
  b_.Tastendruck(spalte, zeile);
  b_.TextBearbeitet(spalte, zeile, text.toStdString());
  gitterZeigen();
  boxenZeigen();
}

void Tbereichsgrenzen::AlleAutoskalierenUmschalten() {
  if (b_.Initialisierung) return;
  b_.AlleUmschalten();
  gitterZeigen();
  boxenZeigen();
}

void Tbereichsgrenzen::AutoskalierungGeaendert(TAutoScaleCheckBox* box) {
  if (b_.Initialisierung || !box) return;
  // The box's Tag gives the row.
  b_.AutoskalierungGeaendert(box->Tag, box->Flags());
  gitterZeigen();
  boxenZeigen();
}

// ---- Data-set commands ----

namespace {

bool schreiben(Tbereichsgrenzen& f) {
  if (!bereichsdateiDa(&f)) return false;
  // Box changes and box placement are suppressed while the file is written. A missing temp.dat
  // returns before this, so the flag is never left set.
  f.InitialisierungSetzen(true);
  const bool ok = BereichsdateiSchreiben(&f, f.Bearbeitung().Liste, f.Bearbeitung().Gitter);
  f.InitialisierungSetzen(false);
  return ok;
}

}  // namespace

void Tbereichsgrenzen::DatensatzWaehlen(int n) {
  // Only sets 1 to 3 can be chosen. The switch happens only after the current grid was written
  // successfully.
  if (n < 1 || n > 3 || !schreiben(*this)) return;
  Bereichsgrenzenstand.AktiverDatensatz = n;
  lesen();
}

void Tbereichsgrenzen::KopierenNachDatensatz(int n) {
  if (!schreiben(*this)) return;
  // true copies to set n, and false swaps with it.
  DatensatzUebertragen(n, true);
  lesen();
}

void Tbereichsgrenzen::TauschenMitDatensatz(int n) {
  if (!schreiben(*this)) return;
  DatensatzUebertragen(n, false);
  lesen();
}

void Tbereichsgrenzen::DatensatzUmbenennen() {
  // Reuses the dialog that BereichsgrenzenfensterAnbinden created, or creates one.
  auto* d = dynamic_cast<Trenameset*>(form_.findChild<QDialog*>(QStringLiteral("renameset")));
  if (!d) d = new Trenameset(&form_);
  // The active set is clamped to 1..3, so set 0, as set on creation, renames set 1.
  const auto a = static_cast<std::size_t>(std::clamp(Bereichsgrenzenstand.AktiverDatensatz, 1, 3));
  d->eid_oldname->setText(qs(b_.Liste.Datensatzname[a]));
  d->eid_newname->setText(qs(b_.Liste.Datensatzname[a]));
  d->eid_newname->setFocus();
  mittig(d, form_.geometry());
  if (d->exec() != QDialog::Accepted) return;
  b_.Liste.Datensatzname[a] = BezeichnerNormieren(d->eid_newname->text().toStdString());
  DatensatzAnzeigeAktualisieren();
}

void Tbereichsgrenzen::DatensatzLaden() {
  std::string pfad;
  // Answering "No" opens the file selection again. Cancel, or a file that cannot be read, ends the
  // command.
  while (true) {
    const auto wahl =
        DateiWaehlen({false, "*.dat", "Datensatz (*.dat)|*.dat|Alle Dateien (*.*)|*.*",
                      form_.Projektverzeichnis});
    if (!wahl) return;
    pfad = *wahl;
    const auto info = DatensatzdateiInfo(pfad);
    if (!info) {
      fehler(this, "Die Datei " + pfad + " kann nicht geöffnet werden!");
      return;
    }
    if (ui::messageBox(this, qs(Programmtitel),
                       qs(*info + "\n\nSoll der Datensatz geladen werden?"), ui::Buttons::YesNo,
                       ui::Icon::Question) == ui::IDYES)
      break;
  }
  // The grid's changes go into temp.dat first, so rows the file does not hold keep them.
  if (!schreiben(*this)) return;
  DatensatzdateiEinlesen(pfad);
  lesen();
}

void Tbereichsgrenzen::DatensatzSpeichern() {
  const auto wahl = DateiWaehlen({true, DatensatzdateiVorschlag(form_.Projektdateiname),
                                  "Datensatz (*.dat)|*.dat", form_.Projektverzeichnis});
  if (!wahl) return;
  const std::string name = DatensatzdateiNameErgaenzen(*wahl);
  // Only the file of exactly this name is replaced: "messung.dat" is not "Messung.dat".
  if (files::existsAsWritten(name) &&
      ui::messageBox(this, qs(Programmtitel),
                     qs("Die Datei " + name + " existiert bereits! Soll Sie ersetzt werden?"),
                     ui::Buttons::YesNo, ui::Icon::Question) != ui::IDYES)
    return;
  if (!schreiben(*this)) return;
  // Closing the info dialog any way other than its button leaves the information empty.
  auto* d = dynamic_cast<Tinfo_dialog*>(form_.findChild<QDialog*>(QStringLiteral("info_dialog")));
  if (!d) d = new Tinfo_dialog(&form_);
  d->mid_infofeld->clear();
  // Centred on the primary screen, when one exists.
  if (const QScreen* s = QGuiApplication::primaryScreen()) mittig(d, s->geometry());
  const std::string info =
      d->exec() == QDialog::Accepted ? d->mid_infofeld->toPlainText().toStdString() : "";
  DatensatzdateiSchreiben(name, info);
}

// ---- The main window's side ----

Tbereichsgrenzen* BereichsgrenzenfensterVon(const THauptfenster& form) {
  // Null when there is no window, or when it is not a range-limits window.
  return dynamic_cast<Tbereichsgrenzen*>(form.Bereichsgrenzenfenster.data());
}

void mbereichsgrenzenClick(THauptfenster& form) {
  QMdiArea* mdi = form.mdiArea();
  restoreCoveringOutputWindow(mdi);
  // An open window is shown again instead of creating a second one.
  if (Tbereichsgrenzen* f = BereichsgrenzenfensterVon(form)) {
    showOpenInputWindow(mdi, f);
    return;
  }
  auto* f = new Tbereichsgrenzen(form);
  form.Bereichsgrenzenfenster = f;
  QMdiSubWindow* sub =
      mdi->addSubWindow(f, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // The sub-window, and this window with it, is deleted when closed.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The stored placement is never used below 578 x 94.
  sub->setMinimumSize(578, 94);
  sub->setGeometry(LageBereichsgrenzen.left, LageBereichsgrenzen.top,
                   std::max(LageBereichsgrenzen.width, 578),
                   std::max(LageBereichsgrenzen.height, 94));
  sub->show();
  mdi->setActiveSubWindow(sub);
}

void BereichsgrenzenfensterAnbinden(THauptfenster& form) {
  // The window wraps the run services' autoscaling, so those come first.
  BereichsgrenzenAnbinden(form);
  form.Lauf().Ablaufdienste.BereichsgrenzenOeffnen = [&form] { mbereichsgrenzenClick(form); };
  // Commits the open window before autoscaling and reads it again afterwards. The window is looked
  // up each time, since it may close in between.
  auto umFenster = [&form](std::function<void()> autoskalieren) {
    return [&form, autoskalieren] {
      if (Tbereichsgrenzen* f = BereichsgrenzenfensterVon(form)) f->ListeUebernehmen();
      if (autoskalieren) autoskalieren();
      if (Tbereichsgrenzen* f = BereichsgrenzenfensterVon(form)) f->ListeNeuLesen();
    };
  };
  form.Lauf().Ablaufdienste.BereichsgrenzenAutoskalieren =
      umFenster(form.Lauf().Ablaufdienste.BereichsgrenzenAutoskalieren);
  form.Lauf().Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage =
      umFenster(form.Lauf().Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage);

  TMenueleiste* m = form.Menueleiste;
  if (!m) return;
  // Both menu entries open the window only after the temp folder check passes.
  for (const char* n : {"mbereichsgrenzen", "mBereichsgrenzen_runtime"})
    if (QAction* a = m->Aktion(n))
      QObject::connect(a, &QAction::triggered, &form, [&form] {
        // The window keeps its backup of temp.dat in the temp folder.
        if (TempordnerVorBefehl(&form)) mbereichsgrenzenClick(form);
      });
  // The data-set commands act on the open window only.
  auto verbinden = [&form, m](const std::string& name, std::function<void(Tbereichsgrenzen&)> f) {
    if (QAction* a = m->Aktion(name))
      QObject::connect(a, &QAction::triggered, &form, [&form, f] {
        if (Tbereichsgrenzen* w = BereichsgrenzenfensterVon(form)) f(*w);
      });
  };
  for (int n = 1; n <= 3; ++n) {
    const std::string z = std::to_string(n);
    verbinden("mw" + z, [n](Tbereichsgrenzen& w) { w.DatensatzWaehlen(n); });
    verbinden("mk" + z, [n](Tbereichsgrenzen& w) { w.KopierenNachDatensatz(n); });
    verbinden("mt" + z, [n](Tbereichsgrenzen& w) { w.TauschenMitDatensatz(n); });
  }
  verbinden("mwDatensatzladen", [](Tbereichsgrenzen& w) { w.DatensatzLaden(); });
  verbinden("mwaktuellenDatensatz", [](Tbereichsgrenzen& w) { w.DatensatzSpeichern(); });
  verbinden("maktuellenDatensatzumben", [](Tbereichsgrenzen& w) { w.DatensatzUmbenennen(); });
  verbinden("mVariablenlistebereinigen", [](Tbereichsgrenzen& w) { w.VariablenlisteBereinigen(); });
  // The variable commands open the window first.
  auto mitFenster = [&form, m](const char* name, void (Tbereichsgrenzen::*befehl)()) {
    if (QAction* a = m->Aktion(name))
      QObject::connect(a, &QAction::triggered, &form, [&form, befehl] {
        mbereichsgrenzenClick(form);
        if (Tbereichsgrenzen* w = BereichsgrenzenfensterVon(form)) (w->*befehl)();
      });
  };
  mitFenster("mNeueVariabledefinieren", &Tbereichsgrenzen::NeueVariableDefinieren);
  mitFenster("mSelbstdefinierteVariableeditieren",
             &Tbereichsgrenzen::SelbstdefinierteVariableEditieren);
  mitFenster("mSelbstdefinierteVariableloeschen",
             &Tbereichsgrenzen::SelbstdefinierteVariableLoeschen);
  // Created with the program and shown again and again.
  new Trenameset(&form);
  new Tinfo_dialog(&form);
  VariablendialogeErzeugen(&form);
}

}  // namespace qubra
