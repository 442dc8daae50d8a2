/*
 * Provides the MDI window for the core program's text: one page backed by temp.pkp, or, for the
 * extension, two pages backed by tempXI.pkp and tempXA.pkp. At creation each temp file is backed
 * up to an .alt file. Activation reloads the pages from the temp files. Losing the focus saves
 * them, preprocesses and stores the cursors in the main form. OK closes through that same save;
 * Cancel restores the backups. Enter and Down hand the line to the core's line completion. A
 * command panel offers three lists whose entries can be inserted, and find and replace act on the
 * active page.
 */
#include "qubra/editors/editorfenster.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/gdi/fontmap.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/fehlendeschieber.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/variablenscanner.h"
#include "qubra/editors/editorbefehle.h"
#include "qubra/editors/editordialoge.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/fqubrang.h"
#include "qubra/runcontrol/laufsteuerung.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace cp = coreprogram;
namespace files = platform::files;
namespace ui = platform::ui;

namespace {

using platform::ui::qs;

// Editor text (UTF-8 in the widget) and file text (CP1252) meet here; one character stays one
// position, since the widget holds only characters CP1252 has.
std::string nachCp(const QString& s) { return platform::cp1252::fromUtf8(s.toStdString()); }
// The reverse of nachCp; texts from files go through here before they reach the control.
QString vonCp(const std::string& s) { return qs(platform::cp1252::toUtf8(s)); }

// The source is resolved case-insensitively when it exists, and used as given otherwise. A failed
// read writes nothing, so the target keeps its content.
void kopieren(const std::string& von, const std::string& nach) {
  if (const auto inhalt = files::readFile(files::resolveExisting(von).value_or(von)))
    files::writeFileAtomic(nach, *inhalt);
}

// Index 0 holds the commands, 1 the measuring commands and 2 the variables. This is the same order
// as listeneintraege, listen_ and the form's three fold flags.
constexpr const char* kListentitel[3] = {
    "Kernprogramm-&Befehle:", "Kernprogramm-&Meßbefehle:", "Kernprogramm-&Variablen, Konstanten:"};
constexpr const char* kListenname[3] = {"cnormale_befehle", "cmess_befehle", "cvariablen"};

// Any index other than 0 or 1 gives the variable list.
const std::vector<std::string>& listeneintraege(int liste) {
  return liste == 0 ? cp::NormaleBefehle() : liste == 1 ? cp::Messbefehle() : cp::Variablenliste();
}

}  // namespace

// ---- The text control ----

TEditortext::TEditortext(TEditorfenster* fenster, int seite, QWidget* parent)
    : Cp1252PlainTextEdit(parent), fenster_(fenster), seite_(seite) {
  // Without wrapping, each text block is one line of the file, which is why block numbers serve as
  // line numbers throughout.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(false);
  setFont(platform::gdi::makeQFont(QStringLiteral("Courier New"), 15, 700, false, false, false));
}

void TEditortext::keyPressEvent(QKeyEvent* e) {
  // The window gets the key first; when it has handled it, the control never sees the key.
  if (fenster_->TasteGedrueckt(seite_, e)) return;
  Cp1252PlainTextEdit::keyPressEvent(e);
}

void TEditortext::keyReleaseEvent(QKeyEvent* e) {
  QPlainTextEdit::keyReleaseEvent(e);
  // A key may change the selection or the text, so the enabled state of the edit menu is refreshed
  // after every key.
  fenster_->BearbeitenMenueAktualisieren();
}

// ---- Creation ----

namespace {

std::string imTemp(const std::string& name) { return files::join(Tempverzeichnis, name); }

}  // namespace

TEditorfenster::TEditorfenster(THauptfenster& form, bool erweiterung) : form_(form) {
  if (erweiterung) {
    // Each page holds its control (set in aufbauen), its temp file, its backup file and a pointer
    // to the form's cursor field for it. Page 0 is the initialization and page 1 the output,
    // matching the tab indices.
    seiten_.push_back({nullptr, "tempXI.pkp", "editorXI.alt", &form.CursorInitialisierung});
    seiten_.push_back({nullptr, "tempXA.pkp", "editorXA.alt", &form.CursorAusgabe});
  } else {
    seiten_.push_back({nullptr, "temp.pkp", "editor.alt", &form.CursorProgramm});
  }
  setObjectName(erweiterung ? QStringLiteral("eXwindow") : QStringLiteral("ewindow"));
  FensterartSetzen(this, FensterartEditor);
  aufbauen();
  // The texts of this moment are what Cancel restores; without a file there is nothing to
  // restore, and a backup of an earlier window must not stand in for it.
  for (const Seite& s : seiten_) {
    // The old backup goes first, so a page whose temp file is missing is left with no backup
    // rather than a stale one.
    cp::dateiLoeschen(imTemp(s.sicherung));
    if (files::existsIgnoreCase(imTemp(s.datei))) kopieren(imTemp(s.datei), imTemp(s.sicherung));
  }
  // Pages are editable only in development mode with a compiler present; otherwise every page is
  // read-only.
  editierbar_ = form.Entwicklungsmodus && CompilerVorhanden;
  const QString name = erweiterung ? QStringLiteral("Erweiterung") : QStringLiteral("Kernprogramm");
  setWindowTitle(name + (editierbar_ ? QStringLiteral(" (editierbar)")
                                     : QStringLiteral(" (nicht editierbar)")));
  // This comes after aufbauen, because the controls only exist from there on.
  for (const Seite& s : seiten_) s.text->setReadOnly(!editierbar_);
}

TEditorfenster::~TEditorfenster() = default;

void TEditorfenster::aufbauen() {
  // The layout is chosen from the page count, so seiten_ must already be filled.
  const bool erweiterung = seiten_.size() == 2;
  if (erweiterung) {
    seitenwahl_ = new QTabWidget(this);
    seitenwahl_->setObjectName(QStringLiteral("pcEditorText"));
    const char* namen[2] = {"mInitText", "mAusgabeText"};
    const char* titel[2] = {"Initialisierung", "Ausgabe"};
    for (int i = 0; i < 2; ++i) {
      // No parent is given here; addTab makes the tab widget the parent.
      auto* t = new TEditortext(this, i, nullptr);
      t->setObjectName(QString::fromLatin1(namen[i]));
      seitenwahl_->addTab(t, QString::fromLatin1(titel[i]));
      seiten_[static_cast<std::size_t>(i)].text = t;
    }
  } else {
    beschriftung_ = new QLabel(QStringLiteral("&Kernprogramm:"), this);
    auto* t = new TEditortext(this, 0, this);
    t->setObjectName(QStringLiteral("meditortext"));
    beschriftung_->setBuddy(t);
    seiten_[0].text = t;
  }
  for (std::size_t i = 0; i < seiten_.size(); ++i) {
    TEditortext* t = seiten_[i].text;
    connect(t, &QPlainTextEdit::textChanged, this, [this] { BearbeitenMenueAktualisieren(); });
    connect(t, &QPlainTextEdit::selectionChanged, this, [this] { BearbeitenMenueAktualisieren(); });
  }

  bOK_ = new QPushButton(QStringLiteral("OK"), this);
  bOK_->setObjectName(QStringLiteral("bOK"));
  bOK_->setDefault(true);
  bAbbruch_ = new QPushButton(QStringLiteral("Abbruch"), this);
  bAbbruch_->setObjectName(QStringLiteral("bAbbruch"));
  bbefehle_ = new QPushButton(QStringLiteral("Befehle &usw."), this);
  bbefehle_->setObjectName(QStringLiteral("bbefehle"));
  bbefehle_->setCheckable(true);
  for (QPushButton* b : {bOK_, bAbbruch_, bbefehle_}) b->setAutoDefault(false);
  connect(bOK_, &QPushButton::clicked, this, [this] { bOKClick(); });
  connect(bAbbruch_, &QPushButton::clicked, this, [this] { bAbbruchClick(); });
  connect(bbefehle_, &QPushButton::clicked, this,
          [this](bool unten) { BefehlslisteUmschalten(unten); });

  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("befehlspanel"));
  panel_->hide();
  panelTrenner_ = new QFrame(panel_);
  panelTrenner_->setFrameShape(QFrame::VLine);
  panelTrenner_->setFrameShadow(QFrame::Sunken);
  // The fold state of each list lives in the form's flags, so it outlasts this window.
  bool* offen[3] = {&form_.ZeigeBefehle, &form_.ZeigeMessbefehle, &form_.ZeigeVariablen};
  for (int i = 0; i < 3; ++i) {
    Listenblock& b = listen_[static_cast<std::size_t>(i)];
    b.offen = offen[i];
    b.knopf = new QToolButton(panel_);
    b.knopf->setObjectName(QStringLiteral("bfalten%1").arg(i));
    b.beschriftung = new QLabel(QString::fromUtf8(kListentitel[i]), panel_);
    b.liste = new QListWidget(panel_);
    b.liste->setObjectName(QString::fromLatin1(kListenname[i]));
    b.beschriftung->setBuddy(b.liste);
    // The extension editor hides the labels of its panel.
    b.beschriftung->setVisible(!erweiterung);
    // Each list is filled once at construction from the core's fixed entries.
    for (const std::string& e : listeneintraege(i)) b.liste->addItem(qs(e));
    if (i > 0) {
      b.trenner = new QFrame(panel_);
      b.trenner->setFrameShape(QFrame::HLine);
      b.trenner->setFrameShadow(QFrame::Sunken);
    }
    // The fold button toggles its own list; listenknoepfeSetzen keeps the last open list from
    // being folded.
    connect(b.knopf, &QToolButton::clicked, this, [this, i] { ListeFalten(i, !ListeOffen(i)); });
    connect(b.liste, &QListWidget::itemActivated, this,
            [this, i](QListWidgetItem* item) { EintragEinfuegen(i, Liste(i)->row(item)); });
  }
  listenknoepfeSetzen();
}

TEditorfenster* EditorErstellen(THauptfenster& form, bool erweiterung) {
  TEditorfenster* e =
      erweiterung ? static_cast<TEditorfenster*>(new TeXwindow(form)) : new Tewindow(form);
  // Both the widget and its subwindow are deleted when closed, which is why the form's pointer is
  // reset in closeEvent.
  e->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = form.mdiArea()->addSubWindow(e);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(e->windowTitle());
  e->unterfenster_ = sub;
  const TFensterlage& lage = erweiterung ? LageErweiterung : LageEditor;
  // A stored position is used only when it has a size; otherwise the MDI area places the window.
  if (lage.width > 0 && lage.height > 0)
    sub->setGeometry(lage.left, lage.top, lage.width, lage.height);
  (erweiterung ? form.Erweiterungsfenster : form.Editorfenster) = e;
  // Activation calls FormActivate and focus loss calls Fokusverlust, until aktivierung_.stop() in
  // closeEvent.
  e->aktivierung_.track(
      form.mdiArea(), e, [e] { e->FormActivate(); }, [e] { e->Fokusverlust(); });
  sub->show();
  // The panel is reopened if it was open when the last editor closed.
  if (form.BefehlslisteOffen) e->BefehlslisteUmschalten(true);
  return e;
}

// ---- Activation, focus loss, OK and Cancel ----

int TEditorfenster::AktiveSeite() const { return seitenwahl_ ? seitenwahl_->currentIndex() : 0; }

void TEditorfenster::SeiteWaehlen(int seite) {
  // Ignored for the single-page editor and for an index out of range.
  if (seitenwahl_ && seite >= 0 && seite < SeitenAnzahl()) seitenwahl_->setCurrentIndex(seite);
}

void TEditorfenster::FormActivate() {
  form_.AktivesAusgabefenster = -1;
  // 255 is written whenever an editable editor becomes active.
  if (editierbar_) Ablaufmodus = 255;
  form_.MenueleisteAufbauen(FensterartEditor);
  // Brings back the page that was active when the extension editor last stored its cursors.
  if (Erweiterung()) SeiteWaehlen(ErweiterungSeite == 1 ? 1 : 0);
  // A refused folder leaves the texts as the window has them.
  if (TempordnerVorBefehl(&form_)) texteLaden();
  AktiverText()->setFocus();
  // A missing pwk file gives the switches of an empty line list.
  Schalter = cp::schalterAusPwk(cp::zeilenLesen(PfadTempPwk).value_or(cp::Zeilen{}));
  EditorMeldungZeigen();
  BearbeitenMenueAktualisieren();
}

void TEditorfenster::texteLaden() {
  for (const Seite& s : seiten_) {
    const auto zeilen = cp::zeilenLesen(imTemp(s.datei));
    // A page whose file cannot be read keeps the text it has.
    if (!zeilen) continue;
    QStringList teile;
    for (const std::string& z : *zeilen) teile << vonCp(z);
    // Loaded text counts as unchanged, so Ungespeichert only reports edits made after this point.
    s.text->setPlainText(teile.join(QLatin1Char('\n')));
    s.text->document()->setModified(false);
    QTextCursor c = s.text->textCursor();
    // characterCount includes the final block separator, so the last valid position is count - 1.
    // Example: "ab" counts 3, so a stored cursor of 9 becomes 2.
    c.setPosition(std::clamp(*s.cursor, 0, s.text->document()->characterCount() - 1));
    s.text->setTextCursor(c);
    s.text->ensureCursorVisible();
  }
}

bool TEditorfenster::texteSpeichern() {
  bool ok = true;
  // The pages are saved one by one; a failed page is reported and the rest are still written. The
  // result is false if any page failed.
  for (const Seite& s : seiten_) {
    cp::Zeilen zeilen;
    const QString text = s.text->toPlainText();
    // Every line of the control is a line of the file, a last empty one included.
    if (!text.isEmpty())
      for (const QString& z : text.split(QLatin1Char('\n'))) zeilen.push_back(nachCp(z));
    // An empty control writes no lines at all. "a\n" writes two lines, "a" and an empty one.
    if (cp::zeilenSchreiben(imTemp(s.datei), zeilen)) {
      s.text->document()->setModified(false);
    } else {
      ok = false;
      ui::messageBox(this, qs(Programmtitel),
                     QStringLiteral("Der Text konnte nicht in der Datei \"%1\" gespeichert "
                                    "werden. Die Datei behält ihren vorigen Inhalt.")
                         .arg(qs(imTemp(s.datei))),
                     ui::Buttons::Ok, ui::Icon::Error);
    }
  }
  return ok;
}

// Read-only pages never count as unsaved.
bool TEditorfenster::Ungespeichert() const {
  for (const Seite& s : seiten_)
    if (!s.text->isReadOnly() && s.text->document()->isModified()) return true;
  return false;
}

void TEditorfenster::vorverarbeiten() { VorverarbeitenMitFolgeschritten(Schalter); }

void TEditorfenster::cursorMerken() {
  // The positions go into the form's fields, where the next window's texteLaden finds them.
  for (const Seite& s : seiten_) *s.cursor = s.text->textCursor().position();
  if (Erweiterung()) ErweiterungSeite = AktiveSeite();
}

bool TEditorfenster::Fokusverlust() {
  // Once closing has begun, nothing is saved again; the close that called this already did.
  if (schliesst_) return true;
  // The project is marked changed whenever the active page is editable, whether or not it was
  // modified.
  if (!AktiverText()->isReadOnly()) ProjektGeaendert = true;
  // A refused folder keeps the texts in the window, and the window open when it is closed.
  if (editierbar_ && !TempordnerVorBefehl(&form_)) return false;
  // A return of false keeps the window open in closeEvent.
  bool gespeichert = true;
  if (editierbar_) {
    gespeichert = texteSpeichern();
    vorverarbeiten();
  }
  // Offered after preprocessing, so new variables can get sliders.
  if (form_.Entwicklungsmodus) FehlendeSchieberErzeugen(form_);
  cursorMerken();
  return gespeichert;
}

void TEditorfenster::bOKClick() {
  ok_ = true;
  // Closing the subwindow closes the MDI frame as well. closeEvent reads ok_ to tell OK from
  // Cancel.
  if (unterfenster_)
    unterfenster_->close();
  else
    close();
}

void TEditorfenster::bAbbruchClick() {
  ok_ = false;
  if (unterfenster_)
    unterfenster_->close();
  else
    close();
}

void TEditorfenster::closeEvent(QCloseEvent* e) {
  // A second close during the first one is simply accepted.
  if (schliesst_) {
    e->accept();
    return;
  }
  if (ok_) {
    // A text that could not be saved keeps its window open, so it is not lost.
    if (!Fokusverlust()) {
      // Resetting ok_ means the next close by the close box counts as Cancel.
      ok_ = false;
      e->ignore();
      return;
    }
  } else {
    // Cancel and the close box: back to the texts of the window's creation.
    if (editierbar_ && !TempordnerVorBefehl(&form_)) {
      e->ignore();
      return;
    }
    if (editierbar_) {
      // Each page with a backup gets its file back. Pages without one keep their current file,
      // which is then reloaded and preprocessed like the others.
      for (const Seite& s : seiten_)
        if (files::existsIgnoreCase(imTemp(s.sicherung)))
          kopieren(imTemp(s.sicherung), imTemp(s.datei));
      texteLaden();
      vorverarbeiten();
    }
    if (form_.Entwicklungsmodus) FehlendeSchieberErzeugen(form_);
    cursorMerken();
  }
  // Set before the steps below, so any activation or focus change they cause does not save again.
  schliesst_ = true;
  aktivierung_.stop();
  // The backups are removed on every accepted close, whether by OK or Cancel.
  for (const Seite& s : seiten_) cp::dateiLoeschen(imTemp(s.sicherung));
  if (suchdialog_) suchdialog_->hide();
  if (ersetzendialog_) ersetzendialog_->hide();

  // The position is stored only in the normal state. The panel is closed first so the stored width
  // excludes it. The form's flag is set back to true afterwards (closing cleared it), so the next
  // editor reopens the panel.
  if (unterfenster_ && !unterfenster_->isMinimized() && !unterfenster_->isMaximized()) {
    if (BefehlslisteOffen()) {
      BefehlslisteUmschalten(false);
      form_.BefehlslisteOffen = true;
    }
    // The fifth field is always stored as 0.
    const QRect g = unterfenster_->geometry();
    (Erweiterung() ? LageErweiterung : LageEditor) = {g.left(), g.top(), g.width(), g.height(), 0};
  }
  form_.MenueleisteAufbauen(FensterartKeines);
  (Erweiterung() ? form_.Erweiterungsfenster : form_.Editorfenster) = nullptr;
  // While the core runs, the main window and its current output window are brought back to the
  // front.
  if (form_.Lauf().KernLaeuft) {
    form_.activateWindow();
    if (form_.AktuellesAusgabefenster >= 0 &&
        form_.AktuellesAusgabefenster < form_.AusgabefensterListe.Anzahl())
      if (auto* w = dynamic_cast<QWidget*>(
              form_.AusgabefensterListe.Element(form_.AktuellesAusgabefenster)))
        for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList())
          if (sub == w || sub->widget() == w) form_.mdiArea()->setActiveSubWindow(sub);
  }
  e->accept();
}

// ---- Messages at a line ----

void TEditorfenster::MeldungAnSeitenzeileZeigen(const std::string& meldung, int seite, int zeile) {
  // Out-of-range pages and lines are clamped, so a message always lands somewhere.
  seite = std::clamp(seite, 0, SeitenAnzahl() - 1);
  SeiteWaehlen(seite);
  if (unterfenster_ && form_.mdiArea()->activeSubWindow() != unterfenster_)
    form_.mdiArea()->setActiveSubWindow(unterfenster_);
  TEditortext* t = Text(seite);
  t->setFocus();
  const QTextDocument* d = t->document();
  // The whole line is selected, from its start to its end.
  const QTextBlock b = d->findBlockByNumber(std::clamp(zeile, 0, d->blockCount() - 1));
  QTextCursor c(b);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  t->setTextCursor(c);
  t->ensureCursorVisible();
  // Only a message with visible text beeps and shows a box; a blank one just moves the cursor.
  if (!cp::trimmen(meldung).empty()) {
    ui::messageBeep();
    ui::messageBox(this, qs(Programmtitel), qs(meldung), ui::Buttons::Ok, ui::Icon::Information);
  }
}

void TEditorfenster::MeldungAnZeileZeigen(const std::string& meldung, int zeile) {
  if (!Erweiterung()) {
    MeldungAnSeitenzeileZeigen(meldung, 0, zeile);
  } else if (zeile >= 1000) {
    MeldungAnSeitenzeileZeigen(meldung, 0, zeile - 1000);
  } else {
    MeldungAnSeitenzeileZeigen(meldung, 1, zeile);
  }
}

void TEditorfenster::EditorMeldungZeigen() {
  const auto m = cp::EditormeldungLesen(PfadEditorMsg);
  if (!m) return;
  // Section 'I' means page 0; any other section of the extension means page 1.
  const int seite = Erweiterung() ? (m->abschnitt == 'I' ? 0 : 1) : 0;
  MeldungAnSeitenzeileZeigen(m->text, seite, m->zeile);
}

bool TEditorfenster::ZeileSyntaxPruefen(const std::string& zeile, int seite, int zeilennummer) {
  const std::string m = cp::ZeileSyntaxPruefen(zeile);
  // true means the line has no finding; otherwise the cursor goes to the line and the message is
  // shown.
  if (m.empty()) return true;
  MeldungAnSeitenzeileZeigen(m, seite, zeilennummer);
  return false;
}

bool TEditorfenster::ZeileKontrollieren(const std::string& zeile, int seite, int zeilennummer) {
  const std::string m = struktur_.ZeileKontrollieren(zeile);
  if (m.empty()) return true;
  MeldungAnSeitenzeileZeigen(m, seite, zeilennummer);
  return false;
}

void TEditorfenster::Textueberpruefung() {
  // Nothing is checked when no switch is on.
  if (!cp::irgendeinSchalterAn(Schalter)) return;
  for (int seite = 0; seite < SeitenAnzahl(); ++seite) seiteUeberpruefen(seite);
}

void TEditorfenster::seiteUeberpruefen(int seite) {
  TEditortext* t = Text(seite);
  // Read-only pages are skipped.
  if (t->isReadOnly()) return;
  QTextDocument* d = t->document();
  // An empty document gives no lines at all, not one empty line.
  cp::Zeilen zeilen;
  if (!d->isEmpty())
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) zeilen.push_back(nachCp(b.text()));
  // The result's lines are compared index for index with the lines sent, and only lines that
  // changed are rewritten.
  const cp::Textpruefung r = cp::TextUeberpruefen(zeilen, Schalter, struktur_);
  QTextCursor block(d);
  // All rewrites form one edit block, so a single undo takes back the whole check.
  block.beginEditBlock();
  for (std::size_t i = 0; i < zeilen.size(); ++i)
    if (r.zeilen[i] != zeilen[i]) zeileSetzen(seite, static_cast<int>(i), r.zeilen[i]);
  block.endEditBlock();
  if (!r.ok) {
    // On a finding the cursor stays at the reported line; otherwise it goes to the start of the
    // text.
    MeldungAnSeitenzeileZeigen(r.meldung, seite, static_cast<int>(r.zeile));
    return;
  }
  t->setTextCursor(QTextCursor(d));
}

// ---- Keys ----

std::string TEditorfenster::zeileText(int seite, int block) const {
  const QTextBlock b = Text(seite)->document()->findBlockByNumber(block);
  // A block past the end gives an empty string, which is how missing neighbour lines reach the
  // line completion.
  return b.isValid() ? nachCp(b.text()) : std::string();
}

void TEditorfenster::zeileSetzen(int seite, int block, const std::string& zeile) {
  TEditortext* t = Text(seite);
  // Replaces the block's text and keeps the block, so line numbers do not shift.
  QTextCursor c(t->document()->findBlockByNumber(block));
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(vonCp(zeile));
}

bool TEditorfenster::TasteGedrueckt(int seite, QKeyEvent* e) {
  TEditortext* t = Text(seite);
  // On read-only pages every key keeps its normal meaning.
  if (t->isReadOnly()) return false;
  // The keypad flag is dropped, so keypad Enter counts as plain Enter.
  const auto mods = e->modifiers() & ~Qt::KeypadModifier;
  switch (e->key()) {
    case Qt::Key_Tab:
      if (mods != Qt::NoModifier) return false;
      // Tab inserts two spaces instead of moving the focus or inserting a tab.
      t->insertPlainText(QStringLiteral("  "));
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
      // Enter and Shift+Enter both break the line and then complete it.
      eingabeAbschliessen(seite, true);
      return true;
    case Qt::Key_Down:
      if (mods != Qt::NoModifier) return false;
      eingabeAbschliessen(seite, false);
      return false;  // the caret moves on as usual
    default:
      return false;
  }
}

// With a break, the new block is inserted first, and the line to complete is the one before it.
// Without a break (Down), it is the cursor's line. Nothing more happens when no switch is on.
void TEditorfenster::eingabeAbschliessen(int seite, bool mitUmbruch) {
  TEditortext* t = Text(seite);
  QTextCursor c = t->textCursor();
  int block = c.blockNumber();
  if (mitUmbruch) {
    QTextCursor anfang = c;
    anfang.setPosition(c.selectionStart());
    const bool amAnfang = anfang.positionInBlock() == 0;
    c.insertBlock();
    t->setTextCursor(c);
    // A break at the very start of a line (taken from the selection's start) completes nothing,
    // because the line above is left untouched.
    if (amAnfang || !cp::irgendeinSchalterAn(Schalter)) return;
    block = c.blockNumber() - 1;
  } else if (!cp::irgendeinSchalterAn(Schalter)) {
    return;
  }
  const std::string zeile = zeileText(seite, block);
  const std::string vorige = block > 0 ? zeileText(seite, block - 1) : std::string();
  std::string naechste = zeileText(seite, block + 1);
  // After a break the line below is usually the new empty one, so the line after that is taken as
  // the next line.
  if (mitUmbruch && cp::trimmen(naechste).empty()) naechste = zeileText(seite, block + 2);
  const cp::Zeilenabschluss r = cp::ZeileAbschliessen(zeile, vorige, naechste, Schalter);
  // The completion may rewrite the line; a message then selects that line and ends here.
  if (r.geaendert) zeileSetzen(seite, block, r.zeile);
  if (!r.meldung.empty()) {
    MeldungAnSeitenzeileZeigen(r.meldung, seite, block);
    return;
  }
  if (mitUmbruch) {
    // The cursor goes to the start of the new line, since rewriting the line above can move it.
    QTextCursor neu(t->document()->findBlockByNumber(block + 1));
    t->setTextCursor(neu);
    t->ensureCursorVisible();
  }
}

void TEditorfenster::BearbeitenMenueAktualisieren() {
  // Only the active editor sets the menu, so a background editor cannot change what the active one
  // shows.
  if (!form_.Menueleiste || !unterfenster_ || form_.mdiArea()->activeSubWindow() != unterfenster_)
    return;
  TMenuemodell& m = form_.Menueleiste->Modell();
  TEditortext* t = AktiverText();
  const bool auswahl = t->textCursor().hasSelection();
  const bool text = !t->document()->isEmpty();
  const QClipboard* ablage = QGuiApplication::clipboard();
  const bool einfuegbar = ablage && !ablage->text().isEmpty();
  // Cut, copy and delete need a selection, and paste needs text on the clipboard. The rest need a
  // non-empty document.
  for (const char* p : {"mAusschneiden1", "mKopieren1", "mLoeschen"}) m.Punkt(p).enabled = auswahl;
  m.Punkt("mEinfuegen1").enabled = einfuegbar;
  for (const char* p : {"mallesauswaehlen", "mSuchennach", "mErsetzen", "mAllesloeschen"})
    m.Punkt(p).enabled = text;
  // The flags are set in the menu model; this call brings them to the real menu.
  form_.UpdateMenuItems();
}

// ---- Command panel ----

bool TEditorfenster::BefehlslisteOffen() const { return bbefehle_->isChecked(); }

bool TEditorfenster::ListeOffen(int liste) const {
  return *listen_[static_cast<std::size_t>(liste)].offen;
}

void TEditorfenster::BefehlslisteUmschalten(bool offen) {
  bbefehle_->setChecked(offen);
  QWidget* rahmen = unterfenster_ ? static_cast<QWidget*>(unterfenster_) : this;
  // A minimised or maximised frame is made normal for the resize and restored afterwards.
  const Qt::WindowStates vorher = rahmen->windowState();
  if (vorher & (Qt::WindowMinimized | Qt::WindowMaximized)) rahmen->showNormal();
  // rand is the frame's share of the width, and 179 the least width of the text area. Example:
  // frame 600, widget 592 and panel 220 give a frame of 820 on opening, with a minimum of 8 + 179
  // + 220 = 407.
  const int rand = rahmen->width() - width();
  if (offen) {
    rahmen->resize(rahmen->width() + panelbreite(), rahmen->height());
    rahmen->setMinimumWidth(rand + 179 + panelbreite());
    panel_->show();
  } else {
    rahmen->setMinimumWidth(rand + 179);
    rahmen->resize(rahmen->width() - panelbreite(), rahmen->height());
    panel_->hide();
  }
  if (vorher & (Qt::WindowMinimized | Qt::WindowMaximized)) rahmen->setWindowState(vorher);
  form_.BefehlslisteOffen = offen;
  anordnen();
}

// 220 pixels as the form has it, wider when a list's label needs more at this font.
int TEditorfenster::panelbreite() const {
  // Example: a label 200 pixels wide gives 13 + 16 + 200 + 4 = 233. Hidden labels (the
  // extension's) leave the width at 220.
  int breite = 220;
  for (const Listenblock& b : listen_)
    if (!b.beschriftung->isHidden())
      breite = std::max(breite, 13 + 16 + b.beschriftung->sizeHint().width() + 4);
  return breite;
}

// The flag is stored in the form, and the buttons and layout follow at once.
void TEditorfenster::ListeFalten(int liste, bool offen) {
  *listen_[static_cast<std::size_t>(liste)].offen = offen;
  listenknoepfeSetzen();
  anordnen();
}

void TEditorfenster::listenknoepfeSetzen() {
  // Example: with only list 0 open, button 0 is disabled while buttons 1 and 2 stay enabled.
  for (int i = 0; i < 3; ++i) {
    Listenblock& b = listen_[static_cast<std::size_t>(i)];
    b.knopf->setIcon(QIcon(ListeOffen(i) ? QStringLiteral(":/editor/SCHLIESSEN.svg")
                                         : QStringLiteral(":/editor/AUFKLAPPEN.svg")));
    b.knopf->setProperty("bild", ListeOffen(i) ? "SCHLIESSEN" : "AUFKLAPPEN");
    // One list always stays open.
    b.knopf->setEnabled(ListeOffen((i + 1) % 3) || ListeOffen((i + 2) % 3));
  }
}

void TEditorfenster::EintragEinfuegen(int liste, int index) {
  TEditortext* t = AktiverText();
  if (t->isReadOnly()) return;
  const auto& eintraege = listeneintraege(liste);
  if (index < 0 || index >= static_cast<int>(eintraege.size())) return;
  // Entries from the variable list (index 2) are inserted with false, the other two lists with
  // true.
  t->insertPlainText(qs(cp::Einfuegetext(eintraege[static_cast<std::size_t>(index)], liste != 2)));
  t->setFocus();
}

void TEditorfenster::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Every child is placed by hand, so each resize lays them out again.
  anordnen();
}

void TEditorfenster::anordnen() {
  const int W = width(), H = height();
  const bool mitPanel = !panel_->isHidden();
  const int breite = panelbreite();
  const int rechts = mitPanel ? breite + 8 : 8;
  // The label row and the button row as the form has them, higher where the font needs it;
  // the text (or the pages) between them.
  const int knopfhoehe = std::max(25, bOK_->sizeHint().height());
  const int befehlehoehe = std::max(21, bbefehle_->sizeHint().height());
  const QSize label =
      beschriftung_ ? beschriftung_->sizeHint().expandedTo(QSize(150, 16)) : QSize();
  // With default sizes, a 21-pixel button row and a 16-pixel label give max(22, 22, 22) = 22.
  const int oben = std::max({22, befehlehoehe + 1, 4 + label.height() + 2});
  const int unten = H - 9 - knopfhoehe;
  QWidget* text = seitenwahl_ ? static_cast<QWidget*>(seitenwahl_) : seiten_[0].text;
  // Widths and heights are kept at 0 or more when the window is very small.
  text->setGeometry(8, oben, std::max(0, W - rechts - 8), std::max(0, unten - 10 - oben));
  if (beschriftung_) beschriftung_->setGeometry(8, 4, label.width(), label.height());
  bAbbruch_->setGeometry(W - bAbbruch_->sizeHint().width() - rechts, unten,
                         bAbbruch_->sizeHint().width(), knopfhoehe);
  // OK sits left of Cancel with 13 pixels between them, and both sit left of the panel when it is
  // shown.
  bOK_->setGeometry(W - bOK_->sizeHint().width() - bAbbruch_->sizeHint().width() - rechts - 13,
                    unten, bOK_->sizeHint().width(), knopfhoehe);
  bbefehle_->setGeometry(W - bbefehle_->sizeHint().width() - rechts, 0,
                         bbefehle_->sizeHint().width(), befehlehoehe);
  if (!mitPanel) return;

  panel_->setGeometry(W - breite, 0, breite, H);
  panelTrenner_->setGeometry(2, 0, 2, H);
  std::array<bool, 3> offen{};
  std::array<int, 3> n{}, h{};
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    offen[k] = ListeOffen(i);
    n[k] = listen_[k].liste->count();
    h[k] = std::max(1, listen_[k].liste->sizeHintForRow(0));
  }
  // A label row higher than the form's 16 pixels takes its room from the lists.
  const int zeile = std::max(16, listen_[0].beschriftung->fontMetrics().height() + 2);
  // The panel's height is shrunk by three times the extra label height. Example: a row of 20
  // leaves 12 pixels less for the lists.
  const cp::Listenhoehen hoehen = cp::ListenhoehenBerechnen(H - 3 * (zeile - 16), offen, n, h);
  const int hoehe[3] = {hoehen.befehle, hoehen.messbefehle, hoehen.variablen};
  const int links = 13;  // W - 207 in the window
  int y = 8;
  for (int i = 0; i < 3; ++i) {
    Listenblock& b = listen_[static_cast<std::size_t>(i)];
    if (b.trenner) {
      b.trenner->setGeometry(links - 10, y, breite - 10, 2);
      y += 6;
    }
    b.knopf->setGeometry(links, y, 14, 14);
    b.beschriftung->setGeometry(links + 16, y, breite - links - 16 - 4, zeile - 2);
    b.liste->setGeometry(links, y + zeile, breite - 20, hoehe[i]);
    b.liste->setVisible(offen[static_cast<std::size_t>(i)]);
    // An open list adds 5 pixels below it and a folded one 2. Folded lists keep their geometry but
    // are hidden.
    y += zeile + hoehe[i] + (offen[static_cast<std::size_t>(i)] ? 5 : 2);
  }
}

// ---- Find and replace ----

void TEditorfenster::SuchenDialogZeigen() {
  // Created on first use and then kept, so its texts and options survive hiding.
  if (!suchdialog_) suchdialog_ = new TSuchdialog(this, false);
  suchdialog_->Platzieren(&form_);
  suchdialog_->show();
  suchdialog_->raise();
}

void TEditorfenster::Weitersuchen() {
  // With the dialog showing, this searches again with its text and options; otherwise it only
  // opens the dialog.
  if (suchdialog_ && suchdialog_->isVisible())
    suchdialog_->WeitersuchenClick();
  else
    SuchenDialogZeigen();
}

void TEditorfenster::ErsetzenDialogZeigen() {
  if (!ersetzendialog_) ersetzendialog_ = new TSuchdialog(this, true);
  ersetzendialog_->Platzieren(&form_);
  ersetzendialog_->show();
  ersetzendialog_->raise();
}

namespace {
// The next hit behind the selection (from the start without one), selected; beeps when there is
// none.
std::optional<QTextCursor> naechsterTreffer(QPlainTextEdit* t, const QString& muster,
                                            const cp::Suchoptionen& o) {
  const QTextCursor c = t->textCursor();
  // The search starts at the selection's end, so after a hit it finds the next one. Without a
  // selection it starts at the beginning, not at the caret.
  const std::size_t von = c.hasSelection() ? static_cast<std::size_t>(c.selectionEnd()) : 0;
  // CP1252 gives one byte per character, so the byte offset found is also the position in the
  // control.
  const auto p = cp::TextSuchen(nachCp(t->toPlainText()), nachCp(muster), von, o);
  if (!p) {
    ui::messageBeep();
    return std::nullopt;
  }
  QTextCursor treffer(t->document());
  treffer.setPosition(static_cast<int>(*p));
  // The hit's length is the pattern's length in characters.
  treffer.setPosition(static_cast<int>(*p) + static_cast<int>(muster.size()),
                      QTextCursor::KeepAnchor);
  return treffer;
}
}  // namespace

bool TEditorfenster::Suchen(const QString& muster, const cp::Suchoptionen& o) {
  TEditortext* t = AktiverText();
  std::optional<QTextCursor> gefunden = naechsterTreffer(t, muster, o);
  if (!gefunden) return false;
  t->setTextCursor(*gefunden);
  t->ensureCursorVisible();
  return true;
}

bool TEditorfenster::Ersetzen(const QString& muster, const QString& ersatz,
                              const cp::Suchoptionen& o, bool alle) {
  TEditortext* t = AktiverText();
  if (t->isReadOnly()) return false;
  if (alle) {
    std::string text = nachCp(t->toPlainText());
    // Replacing all rewrites the whole document in one insertion, which is one undo step. No
    // replacement beeps and returns false.
    if (cp::AllesErsetzen(text, nachCp(muster), nachCp(ersatz), o) == 0) {
      ui::messageBeep();
      return false;
    }
    QTextCursor c(t->document());
    c.select(QTextCursor::Document);
    c.insertText(vonCp(text));
    return true;
  }
  std::optional<QTextCursor> gefunden = naechsterTreffer(t, muster, o);
  if (!gefunden) return false;
  QTextCursor& treffer = *gefunden;
  const int anfang = treffer.selectionStart();
  // The replacement is then selected, so the next search starts behind it.
  treffer.insertText(ersatz);
  treffer.setPosition(anfang);
  treffer.setPosition(anfang + static_cast<int>(ersatz.size()), QTextCursor::KeepAnchor);
  t->setTextCursor(treffer);
  t->ensureCursorVisible();
  return true;
}

// ---- Opening, preprocessing, sliders ----

namespace {

TEditorfenster* oeffnen(THauptfenster& form, bool erweiterung) {
  QMdiArea* mdi = form.mdiArea();
  // An output window covering the MDI area is restored first, so the editor can become visible.
  restoreCoveringOutputWindow(mdi);
  auto* e = dynamic_cast<TEditorfenster*>(
      (erweiterung ? form.Erweiterungsfenster : form.Editorfenster).data());
  if (e) {
    // An existing editor is restored and shown; otherwise a new one is created.
    restoreMinimisedChild(e->Unterfenster());
    e->Unterfenster()->show();
  } else {
    e = EditorErstellen(form, erweiterung);
  }
  // If the editor is already active, no activation follows, so the editor message is shown here
  // directly.
  if (mdi->activeSubWindow() == e->Unterfenster())
    e->EditorMeldungZeigen();  // already active: no activation would show it
  else
    mdi->setActiveSubWindow(e->Unterfenster());
  return e;
}

}  // namespace

TEditorfenster* ProgrammeditorOeffnen(THauptfenster& form) { return oeffnen(form, false); }
TEditorfenster* ErweiterungOeffnen(THauptfenster& form) { return oeffnen(form, true); }

void VorverarbeitenMitFolgeschritten(const std::optional<cp::Editorschalter>& schalter) {
  // Without switches, the switch line of the pwk file is passed on; with switches, an empty one.
  const std::string erste =
      schalter ? std::string()
               : cp::schalterzeileAus(cp::zeilenLesen(PfadTempPwk).value_or(cp::Zeilen{}));
  const cp::Schiebernamen namen =
      cp::KernprogrammVorverarbeiten(Tempverzeichnis, schalter, erste, [] {
        AusgabevariablenErmitteln();
        ArbeitslisteSchreiben();
        cp::KernvariablenErmitteln(Tempverzeichnis);
        if (Ausgabeverzeichnis) Ausgabeverzeichnis->NeuLaden();
      });
  // The table is 1-based and the returned names 0-based: slider s takes namen[s - 1].
  for (int s = 1; s <= cp::SchieberAnzahl; ++s)
    Schiebertabelle[s].Name = namen[static_cast<std::size_t>(s - 1)];
}

void FehlendeSchieberErzeugen(THauptfenster& form) {
  cp::TSchieberumgebung u;
  u.programmVorhanden = files::existsIgnoreCase(PfadTempPkp);
  // Without temp.pkp nothing is offered.
  if (!u.programmVorhanden) return;
  u.text = KernprogrammText();
  // Collects the slider variables and element names of every run window before the core decides
  // what is missing.
  for (TAusgabefensterAblauf* f : form.AblaufFenster()) {
    for (const auto& [variable, element] : f->Schieberelemente()) u.schieber.push_back(variable);
    for (const std::string& n : f->Elementnamen()) u.elementnamen.push_back(n);
  }
  // Only OK counts as yes.
  u.fragen = [&form](const std::string& frage) {
    return ui::messageBox(&form, qs(Programmtitel), qs(frage), ui::Buttons::OkCancel,
                          ui::Icon::Information) == ui::IDOK;
  };
  // Collected anew on every call, so windows opened or closed during the question are seen.
  auto schieberfenster = [&form] {
    std::vector<cp::TSchieberfenster*> r;
    for (int i = 0; i < form.AusgabefensterListe.Anzahl(); ++i)
      if (auto* s = dynamic_cast<cp::TSchieberfenster*>(form.AusgabefensterListe.Element(i)))
        r.push_back(s);
    return r;
  };
  u.anlegen = [&](const cp::TSchieberanlage& a) {
    for (cp::TSchieberfenster* s : schieberfenster()) s->SchieberAnlegen(a);
  };
  u.neuzeichnen = [&] {
    for (cp::TSchieberfenster* s : schieberfenster()) s->Neuzeichnen();
  };
  cp::FehlendeSchieberErzeugen(u);
}

TEditorfenster* AktiverEditor(THauptfenster& form) {
  const QMdiSubWindow* aktiv = form.mdiArea()->activeSubWindow();
  // nullptr when no subwindow is active or the active one is not an editor.
  return aktiv ? dynamic_cast<TEditorfenster*>(aktiv->widget()) : nullptr;
}

void EditorenAnbinden(THauptfenster& form) {
  EditorbefehleAnbinden(form);
  auto verbinden = [&form](const char* punkt, bool erweiterung) {
    if (QAction* a = form.Menueleiste->Aktion(punkt))
      QObject::connect(a, &QAction::triggered, &form, [&form, erweiterung] {
        // The menu items open an editor only after the temp-folder check. The run services below
        // open it without that check.
        if (TempordnerVorBefehl(&form)) oeffnen(form, erweiterung);
      });
  };
  verbinden("mProgrammeditor", false);
  verbinden("mProgrammeditor_runtime", false);
  verbinden("mKernprogrammErweiterung", true);
  verbinden("mKernprogrammErweiterung_Runtime", true);
  form.Lauf().Ablaufdienste.EditorOeffnen = [&form](bool erweiterung) {
    oeffnen(form, erweiterung);
  };
  form.Lauf().Ablaufdienste.MeldungAnEditorzeile = [&form](char abschnitt, int zeile,
                                                           const std::string& text) {
    const bool erweiterung = abschnitt == 'I' || abschnitt == 'X';
    TEditorfenster* e = oeffnen(form, erweiterung);
    e->MeldungAnSeitenzeileZeigen(text, abschnitt == 'X' ? 1 : 0, std::max(0, zeile - 1));
  };
  // The model editor's take-over: the open editor's text first, then the new text with the
  // editor's switches, shown again (its activation reloads temp.pkp).
  auto programmeditor = [&form] {
    return dynamic_cast<TEditorfenster*>(form.Editorfenster.data());
  };
  form.Wirkondienste.EditorSichern = [programmeditor] {
    // Saves only an editable program editor, through the same path as a focus loss.
    if (TEditorfenster* e = programmeditor(); e && e->EditierenErlaubt()) e->Fokusverlust();
  };
  form.Wirkondienste.Vorverarbeiten = [&form, programmeditor] {
    TEditorfenster* e = programmeditor();
    // With an open program editor, its switches are used; without one, the pwk file's switch line
    // is read.
    VorverarbeitenMitFolgeschritten(e ? std::optional(e->Schalter) : std::nullopt);
    if (!e) return;
    // An editor that is active already gets no new activation: it would keep the old text,
    // and its next commit would write that over the new program.
    if (form.mdiArea()->activeSubWindow() == e->Unterfenster())
      e->FormActivate();
    else
      oeffnen(form, false);
  };
  form.Wirkondienste.ArbeitslisteSchreiben = [] { ArbeitslisteSchreiben(); };
  form.Wirkondienste.SchieberAnbieten = [&form] { FehlendeSchieberErzeugen(form); };
}

}  // namespace qubra
