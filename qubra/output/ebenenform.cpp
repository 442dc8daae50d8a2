/*
 * Builds the "Ebenen" tool window and keeps its two lists in step with the current output window's
 * TGeditAblauf: the combo box mirrors the layers, and the checkable list mirrors the groups. Most
 * handlers change the model through the ebenenliste functions and then refresh the affected
 * controls themselves. Rebuilds and selections made by code run inside an Aufbau guard on
 * Aufbauend, so the combo box and group list lambdas, which test that flag, do not re-enter the
 * handlers. UebernehmenNoetig records whether the group checks differ from what the current layer
 * last applied or stored, and enables "Übernehmen". The free functions at the end create the form
 * once per main window and route the menu's layer entries and toggle action to it.
 */
#include "qubra/output/ebenenform.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/messagebox.h"
#include "platform/ui/textedits.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/ebenenliste.h"
#include "qubra/output/gedit.h"

namespace qubra {

namespace ui = platform::ui;
using platform::ui::qs;

namespace {

// Creates a flat, auto-raised tool button parented to form, so Qt deletes it with the form; the
// object name is built from a Latin-1 C string.
QToolButton* Schaltknopf(QWidget* form, const char* name, const QString& text = {}) {
  auto* b = new QToolButton(form);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setAutoRaise(true);
  return b;
}

// An arrow button with no text, built on Schaltknopf.
QToolButton* Pfeilknopf(QWidget* form, const char* name, Qt::ArrowType pfeil) {
  QToolButton* b = Schaltknopf(form, name);
  b->setArrowType(pfeil);
  return b;
}

// Sets the current row or index without running the handlers.
class Aufbau {
 public:
  // Saves the flag's previous value and raises it to 1. The destructor restores that saved value
  // rather than 0, so guards nest: an inner guard ending inside an outer one leaves the flag at 1.
  explicit Aufbau(std::uint8_t& merker) : merker_(merker), vorher_(merker) { merker_ = 1; }
  ~Aufbau() { merker_ = vorher_; }
  Aufbau(const Aufbau&) = delete;
  Aufbau& operator=(const Aufbau&) = delete;

 private:
  // Held by reference, so a guard must not outlive the object that owns the flag.
  std::uint8_t& merker_;
  std::uint8_t vorher_;
};

}  // namespace

// Parented to the main window as a Qt::Tool that stays on top, so it floats over that window and
// Qt deletes it with that window. Widgets are created first, then laid out, then wired;
// Aktualisieren runs last, once every control it touches exists.
Tebenenform::Tebenenform(THauptfenster& haupt)
    : QWidget(&haupt, Qt::Tool | Qt::WindowStaysOnTopHint), haupt_(haupt) {
  setObjectName(QStringLiteral("ebenenform"));
  setWindowTitle(QStringLiteral("Ebenen"));
  setMinimumSize(233, 125);
  resize(233, 260);

  bneuegruppe = Schaltknopf(this, "bneuegruppe", QStringLiteral("&Ebene"));
  bgruppeloeschen = Schaltknopf(this, "bgruppeloeschen", QStringLiteral("&Löschen"));
  bgruppeaendern = Schaltknopf(this, "bgruppeaendern", QStringLiteral("&Übernehmen"));
  Label1 = new QLabel(QStringLiteral("E&bene:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  cebenengruppe = new QComboBox(this);
  cebenengruppe->setObjectName(QStringLiteral("cebenengruppe"));
  cebenengruppe->setEditable(true);
  // Typing renames the current layer; Enter adds no entry.
  cebenengruppe->setInsertPolicy(QComboBox::NoInsert);
  ui::restrictToCp1252(cebenengruppe->lineEdit(), 255);
  Label1->setBuddy(cebenengruppe);
  bEbenenGruppeHoch = Pfeilknopf(this, "bEbenenGruppeHoch", Qt::UpArrow);
  bEbenenGruppeRunter = Pfeilknopf(this, "bEbenenGruppeRunter", Qt::DownArrow);
  bneueebene = Schaltknopf(this, "bneueebene", QStringLiteral("&Gruppe"));
  bebeneloeschen = Schaltknopf(this, "bebeneloeschen", QStringLiteral("L&öschen"));
  bGesamteEbeneMarkieren = Schaltknopf(this, "bGesamteEbeneMarkieren", QStringLiteral("G&ruppe"));
  // Checkable; GanzeGruppeWaehlen reads its checked state.
  bGesamteEbeneMarkieren->setCheckable(true);
  cebenen = new QListWidget(this);
  cebenen->setObjectName(QStringLiteral("cebenen"));
  // Group names are not edited inside the list; a double-click or Enter opens eEbene over the row
  // instead.
  cebenen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  bEbeneHoch = Pfeilknopf(this, "bEbeneHoch", Qt::UpArrow);
  bEbeneRunter = Pfeilknopf(this, "bEbeneRunter", Qt::DownArrow);
  eEbene = new QLineEdit(this);
  eEbene->setObjectName(QStringLiteral("eEbene"));
  ui::restrictToCp1252(eEbene, 255);
  // Shown only while a group is being renamed.
  eEbene->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);
  auto* ebenenknoepfe = new QHBoxLayout;
  for (QToolButton* b : {bneuegruppe, bgruppeloeschen, bgruppeaendern}) ebenenknoepfe->addWidget(b);
  ebenenknoepfe->addStretch();
  layout->addLayout(ebenenknoepfe);
  auto* ebenenzeile = new QHBoxLayout;
  ebenenzeile->addWidget(Label1);
  ebenenzeile->addWidget(cebenengruppe, 1);
  auto* ebenenpfeile = new QVBoxLayout;
  ebenenpfeile->setSpacing(0);
  ebenenpfeile->addWidget(bEbenenGruppeHoch);
  ebenenpfeile->addWidget(bEbenenGruppeRunter);
  ebenenzeile->addLayout(ebenenpfeile);
  layout->addLayout(ebenenzeile);
  auto* gruppenknoepfe = new QHBoxLayout;
  for (QToolButton* b : {bneueebene, bebeneloeschen, bGesamteEbeneMarkieren})
    gruppenknoepfe->addWidget(b);
  gruppenknoepfe->addStretch();
  layout->addLayout(gruppenknoepfe);
  auto* gruppenzeile = new QHBoxLayout;
  gruppenzeile->addWidget(cebenen, 1);
  auto* gruppenpfeile = new QVBoxLayout;
  gruppenpfeile->addWidget(bEbeneHoch);
  gruppenpfeile->addWidget(bEbeneRunter);
  gruppenpfeile->addStretch();
  gruppenzeile->addLayout(gruppenpfeile);
  // Stretch factor 1 gives the group list any extra height when the window is resized.
  layout->addLayout(gruppenzeile, 1);

  connect(bneuegruppe, &QToolButton::clicked, this, [this] { bneuegruppeClick(); });
  connect(bgruppeloeschen, &QToolButton::clicked, this, [this] { bgruppeloeschenClick(); });
  connect(bgruppeaendern, &QToolButton::clicked, this, [this] { bgruppeaendernClick(); });
  connect(bEbenenGruppeHoch, &QToolButton::clicked, this, [this] { bEbenenGruppeHochClick(); });
  connect(bEbenenGruppeRunter, &QToolButton::clicked, this, [this] { bEbenenGruppeRunterClick(); });
  connect(bneueebene, &QToolButton::clicked, this, [this] { bneueebeneClick(); });
  connect(bebeneloeschen, &QToolButton::clicked, this, [this] { bebeneloeschenClick(); });
  connect(bEbeneHoch, &QToolButton::clicked, this, [this] { bEbeneHochClick(); });
  connect(bEbeneRunter, &QToolButton::clicked, this, [this] { bEbeneRunterClick(); });
  // Qt emits activated only for a choice the user makes, and the flag test also covers calls made
  // during a rebuild.
  connect(cebenengruppe, &QComboBox::activated, this, [this] {
    if (!Aufbauend) cebenengruppeClick();
  });
  // Only what the user types: choosing another entry changes the text too.
  connect(cebenengruppe->lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (!Aufbauend) cebenengruppeChange();
  });
  // Both a row change and a click run cebenenClick, because a click on the already current row
  // emits no currentRowChanged.
  connect(cebenen, &QListWidget::currentRowChanged, this, [this] {
    if (!Aufbauend) cebenenClick();
  });
  connect(cebenen, &QListWidget::itemClicked, this, [this] {
    if (!Aufbauend) cebenenClick();
  });
  // itemChanged also fires on setText and setCheckState. Those calls run under an Aufbau guard
  // when code makes them, so only the user's tick reaches cebenenClickCheck.
  connect(cebenen, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!Aufbauend) cebenenClickCheck(cebenen->row(item));
  });
  // No Aufbauend test is needed, because a double-click always comes from the user.
  connect(cebenen, &QListWidget::itemDoubleClicked, this, [this] { UmbenennenBeginnen(); });
  connect(eEbene, &QLineEdit::textEdited, this, [this] { eEbeneChange(); });
  // Enter only ends renaming: eEbeneChange has already stored the name keystroke by keystroke, so
  // there is nothing left to commit.
  connect(eEbene, &QLineEdit::returnPressed, this, [this] {
    eEbene->hide();
    cebenen->setFocus();
  });
  // The combo box's edit holds its focus; a key it leaves goes on to the combo box, which must
  // not pass it to the main window a second time.
  for (QWidget* w : {static_cast<QWidget*>(cebenengruppe->lineEdit()),
                     static_cast<QWidget*>(cebenen), static_cast<QWidget*>(eEbene)})
    w->installEventFilter(this);

  // Aktualisieren can return early without an output window. For that reason UebernehmenNoetig is
  // reset here, and Ebenenname falls back to the first combo entry, which is empty when the combo
  // box has no entries.
  Aktualisieren();
  UebernehmenNoetig = 0;
  Ebenenname = cebenengruppe->itemText(0).toStdString();
}

// Resolves the main window's current output window. It returns nullptr when the index lies outside
// the list or the element is not a Tgedit, and every caller checks for that before touching a
// model.
Tgedit* Tebenenform::Aktuelles() const {
  const TVerweisliste& liste = haupt_.AusgabefensterListe;
  const int k = haupt_.AktuellesAusgabefenster;
  if (k < 0 || k >= liste.Anzahl()) return nullptr;
  return dynamic_cast<Tgedit*>(liste.Element(k));
}

void Tebenenform::Geaendert() {
  if (haupt_.Entwicklungsmodus) ProjektGeaendert = true;
}

// Calls the menu bar's title callback only when both the menu bar and the callback are set.
void Tebenenform::UeberschriftSetzen() {
  if (haupt_.Menueleiste && haupt_.Menueleiste->UeberschriftSetzen)
    haupt_.Menueleiste->UeberschriftSetzen();
}

bool Tebenenform::GanzeGruppeWaehlen() const { return bGesamteEbeneMarkieren->isChecked(); }

// Entries are numbered from the bottom: with three layers the first reads "&3: …" and the last
// "&1: …". The bool marks the current layer, and each name passes through LeerzeichenEntfernen.
void Tebenenform::EbenenmenueSetzen(const TGeditAblauf& a) {
  if (!haupt_.Menueleiste) return;
  std::vector<std::pair<std::string, bool>> eintraege;
  const int n = a.Ebenen.Anzahl();
  for (int i = 0; i < n; ++i)
    eintraege.emplace_back("&" + std::to_string(n - i) + ": " +
                               LeerzeichenEntfernen(a.Ebenen.ElementAls<TEbene>(i)->Name),
                           i == a.AktuelleEbene);
  haupt_.Menueleiste->EbenenlisteSetzen(eintraege);
}

// Enables the group buttons from the list's current row k and the group count n. For n = 3, k = 0
// enables only down, k = 2 only up, and k = -1 (no row) neither. Deleting needs at least two
// groups and Auswahlmodus 0; adding stops at GroessteGruppenanzahl.
void Tebenenform::GruppenknoepfeSetzen(const TGeditAblauf& a) {
  const int n = a.Gruppen.Anzahl();
  const int k = cebenen->currentRow();
  bEbeneHoch->setEnabled(k > 0 && k < n);
  bEbeneRunter->setEnabled(k >= 0 && k < n - 1);
  bneueebene->setEnabled(n < GroessteGruppenanzahl);
  bebeneloeschen->setEnabled(n >= 2 && haupt_.Auswahlmodus == 0);
}

// Rebuilds both lists from scratch. The form hides only when the main window has no output windows
// at all. If the current entry is not a Tgedit, the form stays shown but the menu's layer entries
// are cleared. During a project switch nothing is rebuilt.
void Tebenenform::Aktualisieren() {
  const int fenster = haupt_.AusgabefensterListe.Anzahl();
  Tgedit* f = Aktuelles();
  if (!f && fenster == 0) hide();
  // Without a current window its layers leave "&Ebenen" with it.
  if (!f && haupt_.Menueleiste) haupt_.Menueleiste->EbenenlisteSetzen({});
  if (fenster == 0 || ProjektwechselLaeuft || !f) return;
  const TGeditAblauf& a = f->Ablauf();
  // The clears, inserts and selections below emit change signals. Under the guard the lambdas skip
  // their handlers, so a rebuild writes nothing back to the model.
  const Aufbau aufbau(Aufbauend);
  eEbene->hide();
  cebenengruppe->clear();
  cebenen->clear();
  for (int i = 0; i < a.Ebenen.Anzahl(); ++i)
    cebenengruppe->addItem(qs(a.Ebenen.ElementAls<TEbene>(i)->Name));
  EbenenmenueSetzen(a);
  for (int j = 0; j < a.Gruppen.Anzahl(); ++j) {
    const auto* g = a.Gruppen.ElementAls<TElementgruppe>(j);
    auto* item = new QListWidgetItem(qs(g->Name), cebenen);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(g->Sichtbar ? Qt::Checked : Qt::Unchecked);
  }
  // A stored index past the list selects nothing (-1) rather than a wrong entry.
  cebenengruppe->setCurrentIndex(a.AktuelleEbene < cebenengruppe->count() ? a.AktuelleEbene : -1);
  cebenen->setCurrentRow(a.AktuelleGruppe < cebenen->count() ? a.AktuelleGruppe : -1);
  Ebenenname = cebenengruppe->currentText().toStdString();
  KnoepfeAktualisieren();
  // Whole-group selection is offered only in edit mode.
  bGesamteEbeneMarkieren->setEnabled(Editiermodus);
  GruppenknoepfeSetzen(a);
  // The window title shows the current group's name; without a current group the previous title
  // stays.
  if (QListWidgetItem* item = cebenen->currentItem()) setWindowTitle(item->text());
}

// Layer buttons follow the current window's layer count n and current layer k; with no window n =
// k = 0 and every layer button is off. Up needs k > 0, down needs k < n - 1, delete needs at least
// two layers, and new needs fewer than TObjektliste::Kapazitaet. The menu model's copies of the
// arrow buttons are also disabled while Auswahlmodus is not 0, and Abgleichen is called after the
// model changes.
void Tebenenform::KnoepfeAktualisieren() {
  Tgedit* f = Aktuelles();
  const int n = f ? f->Ablauf().Ebenen.Anzahl() : 0;
  const int k = f ? f->Ablauf().AktuelleEbene : 0;
  bgruppeaendern->setEnabled(UebernehmenNoetig != 0);
  bgruppeloeschen->setEnabled(n >= 2);
  bneuegruppe->setEnabled(f && n < TObjektliste::Kapazitaet);
  const bool hoch = f && k > 0;
  const bool runter = f && k < n - 1;
  bEbenenGruppeHoch->setEnabled(hoch);
  bEbenenGruppeRunter->setEnabled(runter);
  if (haupt_.Menueleiste) {
    TMenuemodell& m = haupt_.Menueleiste->Modell();
    m.Knopf("bEbenenGruppeHoch").enabled = hoch && haupt_.Auswahlmodus == 0;
    m.Knopf("bEbenenGruppeRunter").enabled = runter && haupt_.Auswahlmodus == 0;
    haupt_.Menueleiste->Abgleichen();
  }
}

// Only the first show positions the window; later shows keep wherever the user left it. Example: a
// main frame at left 100 with width 800 and a form width of 233 gives x = 100 + 800 - 233 - 4 =
// 663. The status bar height is subtracted so the form sits above the status bar. The lists are
// rebuilt on every show.
void Tebenenform::Umschalten() {
  if (isVisible()) {
    hide();
    return;
  }
  if (!platziert_) {
    platziert_ = true;
    const QRect h = haupt_.frameGeometry();
    const int statuszeile = haupt_.statusBar() ? haupt_.statusBar()->height() : 0;
    move(h.left() + h.width() - width() - 4, h.top() + h.height() - statuszeile - height() - 4);
  }
  show();
  Aktualisieren();
}

// Redraws the current window with the groups' current visibility. The global GraphdatenNeuZeichnen
// takes the "mGraphendatenimmeraktualisieren" menu check only while a run is active (KernFenster),
// and its previous value is restored afterwards. The call is qualified because this member hides
// the free function of the same name.
void Tebenenform::SichtbarkeitAnwenden() {
  Tgedit* f = Aktuelles();
  if (!f) return;
  const bool kern = KernFenster != 0;
  const bool vorher = GraphdatenNeuZeichnen;
  GraphdatenNeuZeichnen =
      kern && haupt_.Menueleiste &&
      haupt_.Menueleiste->Modell().Punkt("mGraphendatenimmeraktualisieren").checked;
  qubra::SichtbarkeitAnwenden(f->Maus(), kern);
  GraphdatenNeuZeichnen = vorher;
  if (haupt_.Menueleiste && haupt_.Menueleiste->PaletteAktualisieren)
    haupt_.Menueleiste->PaletteAktualisieren();
}

// ---- Layers ----

void Tebenenform::cebenengruppeClick() {
  if (ProjektwechselLaeuft) return;
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  // The index comes from the combo box rather than AktuelleEbene, so callers must select the combo
  // entry first, as EbeneVerschieben and bgruppeloeschenClick do.
  const int k = cebenengruppe->currentIndex();
  if (k < 0 || k >= a.Ebenen.Anzahl()) return;
  // Choosing a layer drops pending group changes, because the layer's stored visibility overwrites
  // them below.
  UebernehmenNoetig = 0;
  a.AktuelleEbene = k;
  Ebenenname = cebenengruppe->currentText().toStdString();
  KnoepfeAktualisieren();
  // When called during a rebuild, only the index, name, menus and title follow the combo box, and
  // nothing is applied.
  if (!Aufbauend) {
    // Copies the layer's stored visibility into the groups, then mirrors it in the check boxes.
    // The guard keeps those setCheckState calls from reaching cebenenClickCheck, which would set
    // UebernehmenNoetig again.
    EbeneAnwenden(a, k);
    {
      const Aufbau aufbau(Aufbauend);
      // Bounded by both counts in case the list and the model differ in length.
      for (int j = 0; j < a.Gruppen.Anzahl() && j < cebenen->count(); ++j)
        cebenen->item(j)->setCheckState(
            a.Gruppen.ElementAls<TElementgruppe>(j)->Sichtbar ? Qt::Checked : Qt::Unchecked);
    }
    // Whoever chose the layer, the window shows it: hidden elements must not stay selected.
    SichtbarkeitAnwenden();
  }
  EbenenmenueSetzen(a);
  f->Maus().Umgebung().UebersichtAktualisieren();
  f->TitelAktualisieren();
}

void Tebenenform::cebenengruppeChange() {
  // Runs on every keystroke in the combo's edit. The buttons are refreshed first, even when there
  // is no window.
  KnoepfeAktualisieren();
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  // Renames AktuelleEbene, which cebenengruppeClick and Aktualisieren keep equal to the combo's
  // index.
  if (a.AktuelleEbene < 0 || a.AktuelleEbene >= a.Ebenen.Anzahl()) return;
  Ebenenname = cebenengruppe->currentText().toStdString();
  a.Ebenen.ElementAls<TEbene>(a.AktuelleEbene)->Name = Ebenenname;
  Geaendert();
  EbenenmenueSetzen(a);
  f->TitelAktualisieren();
}

void Tebenenform::bgruppeaendernClick() {
  Tgedit* f = Aktuelles();
  if (!f) return;
  // The current layer itself, also when another layer bears the same name.
  SichtbarkeitSpeichern(f->Ablauf(), f->Ablauf().AktuelleEbene);
  Geaendert();
  // The groups now match the stored layer, so "Übernehmen" is disabled again.
  UebernehmenNoetig = 0;
  KnoepfeAktualisieren();
}

void Tebenenform::bneuegruppeClick() {
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  // The new layer goes to index 0 of the model, because EbeneEinfuegen inserts at the front and
  // makes it current. It starts with the groups' current visibility, so nothing needs applying.
  const std::string name = NeuerEbenenname(a);
  // Fails when the layer list is at capacity, which is also when KnoepfeAktualisieren disables
  // this button.
  if (!EbeneEinfuegen(f->Maus(), name)) return;
  Geaendert();
  UebernehmenNoetig = 0;
  {
    // Inserts and selects without running cebenengruppeClick, which would reapply the visibility
    // that was just copied.
    const Aufbau aufbau(Aufbauend);
    cebenengruppe->insertItem(0, qs(name));
    cebenengruppe->setCurrentIndex(0);
  }
  Ebenenname = name;
  f->TitelAktualisieren();
  KnoepfeAktualisieren();
  // Focus goes to the combo box so that typing renames the new layer straight away.
  cebenengruppe->setFocus();
  EbenenmenueSetzen(a);
  f->Maus().Umgebung().MenuesAktualisieren();
}

void Tebenenform::bgruppeloeschenClick() {
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  const int k = cebenengruppe->currentIndex();
  // k is the combo's index, checked against the model before the question is asked.
  if (k < 0 || k >= a.Ebenen.Anzahl() || a.Ebenen.Anzahl() < 2) return;
  const QString text = QStringLiteral("Soll die Ebene \"%1\" wirklich gelöscht werden?")
                           .arg(cebenengruppe->currentText());
  if (ui::confirmBox(this, qs(Programmtitel), text) != ui::IDYES) return;
  // The box may have let a project switch or a closing window pass.
  if (Aktuelles() != f || k >= a.Ebenen.Anzahl()) return;
  // EbeneLoeschen makes min(k, n - 1) current: deleting layer 2 of 3 selects layer 1, and deleting
  // layer 0 selects the new layer 0.
  EbeneLoeschen(f->Maus(), k);
  Geaendert();
  {
    const Aufbau aufbau(Aufbauend);
    cebenengruppe->removeItem(k);
    cebenengruppe->setCurrentIndex(a.AktuelleEbene);
  }
  Ebenenname = cebenengruppe->currentText().toStdString();
  UebernehmenNoetig = 0;
  KnoepfeAktualisieren();
  // Applies the visibility of the now current layer to the groups and the window.
  cebenengruppeClick();
  f->Maus().Umgebung().MenuesAktualisieren();
}

// Moves the current layer one place: richtung -1 moves it up, 1 moves it down. EbenenTauschen
// swaps names and visibility between the two positions and rejects a target out of range (k = 0
// with richtung = -1 gives -1), so nothing changes at either end.
void Tebenenform::EbeneVerschieben(int richtung) {
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  const int k = a.AktuelleEbene;
  const int ziel = k + richtung;
  if (!EbenenTauschen(f->Maus(), k, ziel)) return;
  Geaendert();
  {
    const Aufbau aufbau(Aufbauend);
    cebenengruppe->setItemText(k, qs(a.Ebenen.ElementAls<TEbene>(k)->Name));
    cebenengruppe->setItemText(ziel, qs(a.Ebenen.ElementAls<TEbene>(ziel)->Name));
    cebenengruppe->setCurrentIndex(ziel);
  }
  // The combo box already shows ziel, so cebenengruppeClick makes ziel AktuelleEbene and applies
  // its visibility.
  cebenengruppeClick();
}

// ---- Groups ----

void Tebenenform::cebenenClick() {
  if (ProjektwechselLaeuft) return;
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  // The current row chooses the group. GruppenknoepfeSetzen reads the row itself, so it may run
  // before AktuelleGruppe is set.
  const int k = cebenen->currentRow();
  if (k < 0 || k >= a.Gruppen.Anzahl()) return;
  // A row change ends any renaming in progress and keeps the name as typed so far.
  eEbene->hide();
  GruppenknoepfeSetzen(a);
  setWindowTitle(cebenen->item(k)->text());
  a.AktuelleGruppe = k;
  f->Maus().Umgebung().MenuesAktualisieren();
}

void Tebenenform::cebenenClickCheck(int index) {
  if (ProjektwechselLaeuft) return;
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  // index is the row of the ticked item, which need not be the current row.
  if (index < 0 || index >= a.Gruppen.Anzahl() || index >= cebenen->count()) return;
  // A tick makes the groups differ from the current layer's stored visibility, so "Übernehmen" is
  // enabled.
  UebernehmenNoetig = 1;
  KnoepfeAktualisieren();
  a.Gruppen.ElementAls<TElementgruppe>(index)->Sichtbar =
      cebenen->item(index)->checkState() == Qt::Checked ? 1 : 0;
  Geaendert();
  a.AktuelleGruppe = index;
  {
    // The ticked row becomes current. The guard keeps currentRowChanged from calling cebenenClick,
    // and the steps that handler would take follow here.
    const Aufbau aufbau(Aufbauend);
    cebenen->setCurrentRow(index);
  }
  GruppenknoepfeSetzen(a);
  f->Maus().Umgebung().MenuesAktualisieren();
  f->Maus().Umgebung().UebersichtAktualisieren();
  // Redraws the window; outside a run this also deselects elements of hidden groups.
  SichtbarkeitAnwenden();
}

void Tebenenform::bneueebeneClick() {
  if (ProjektwechselLaeuft) return;
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  const std::string name = NeuerGruppenname(a);
  // GruppeAnfuegen appends the group, so j is the last index, or -1 once GroessteGruppenanzahl is
  // reached.
  const int j = GruppeAnfuegen(f->Maus(), name);
  if (j < 0) return;
  Geaendert();
  {
    // The new row is shown checked and selected without handlers. cebenenClick below then runs on
    // purpose to make it AktuelleGruppe.
    const Aufbau aufbau(Aufbauend);
    auto* item = new QListWidgetItem(qs(name), cebenen);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    cebenen->setCurrentRow(j);
  }
  // Marks the groups as changed against the current layer, which enables "Übernehmen".
  UebernehmenNoetig = 1;
  cebenenClick();
  KnoepfeAktualisieren();
  GruppenknoepfeSetzen(a);
  UeberschriftSetzen();
  // Opens the rename edit over the new row at once.
  UmbenennenBeginnen();
}

void Tebenenform::bebeneloeschenClick() {
  if (ProjektwechselLaeuft) return;
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  const int k = cebenen->currentRow();
  if (k < 0 || k >= a.Gruppen.Anzahl() || a.Gruppen.Anzahl() < 2 || haupt_.Auswahlmodus != 0)
    return;
  // Only a group that holds elements asks first; an empty group is deleted without a question.
  // After the modal box, the window, counts and mode are tested again.
  if (GruppeHatElemente(a, k)) {
    const QString text =
        QStringLiteral(
            "Die Gruppe \"%1\" enthält Elemente. Soll sie und damit auch ihre Elemente wirklich "
            "gelöscht werden?")
            .arg(qs(a.Gruppen.ElementAls<TElementgruppe>(k)->Name));
    if (ui::confirmBox(this, qs(Programmtitel), text) != ui::IDYES) return;
    if (Aktuelles() != f || k >= a.Gruppen.Anzahl() || a.Gruppen.Anzahl() < 2 ||
        haupt_.Auswahlmodus != 0)
      return;
  }
  // Removes the group's elements and moves the elements of later groups down by one group number.
  GruppeLoeschen(f->Maus(), k);
  Geaendert();
  UebernehmenNoetig = 1;
  KnoepfeAktualisieren();
  {
    const Aufbau aufbau(Aufbauend);
    // takeItem hands the item back to the caller, hence the delete.
    delete cebenen->takeItem(k);
    // Keeps the same row where possible: deleting row 2 of 3 leaves 2 rows and selects row 1,
    // matching the AktuelleGruppe that GruppeLoeschen sets.
    cebenen->setCurrentRow(std::min(cebenen->count() - 1, k));
  }
  GruppenknoepfeSetzen(a);
  // Run explicitly, because the guarded setCurrentRow called no handler.
  cebenenClick();
  UeberschriftSetzen();
  SichtbarkeitAnwenden();
}

// Moves the current group one row: richtung -1 moves it up, 1 moves it down. Only upper bounds are
// checked here; GruppenTauschen refuses negative rows, such as no selection or row 0 moving up.
void Tebenenform::GruppeVerschieben(int richtung) {
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  const int k = cebenen->currentRow();
  const int ziel = k + richtung;
  if (k >= cebenen->count() || ziel >= cebenen->count()) return;
  if (!GruppenTauschen(f->Maus(), k, ziel)) return;
  Geaendert();
  {
    const Aufbau aufbau(Aufbauend);
    // The swap exchanges names and visibility between the two positions, so both rows are
    // rewritten. Under the guard, the setText and setCheckState calls do not reach
    // cebenenClickCheck.
    for (const int i : {k, ziel}) {
      const auto* g = a.Gruppen.ElementAls<TElementgruppe>(i);
      cebenen->item(i)->setText(qs(g->Name));
      cebenen->item(i)->setCheckState(g->Sichtbar ? Qt::Checked : Qt::Unchecked);
    }
    // The selection goes with the moved group.
    cebenen->setCurrentRow(ziel);
  }
  // Makes ziel AktuelleGruppe and refreshes the buttons and the title.
  cebenenClick();
}

void Tebenenform::UmbenennenBeginnen() {
  QListWidgetItem* item = cebenen->currentItem();
  if (!item) return;
  // The edit is placed in form coordinates over the row. Its top is the row rectangle mapped out
  // of the viewport, and its left edge is 18 px into the list so the check box stays visible. The
  // width loses those 18 px plus 16 more when a vertical scroll bar is shown, with a floor of 20:
  // a 200 px list with a scroll bar gives 166.
  const QRect zeile = cebenen->visualItemRect(item);
  const QPoint oben = cebenen->viewport()->mapTo(this, zeile.topLeft());
  const QPoint links = cebenen->mapTo(this, QPoint(0, 0));
  int breite = cebenen->width() - 18;
  if (cebenen->verticalScrollBar()->isVisible()) breite -= 16;
  eEbene->setGeometry(links.x() + 18, oben.y(), std::max(breite, 20), zeile.height());
  eEbene->setText(item->text());
  eEbene->show();
  // raise puts the edit above the list it overlaps.
  eEbene->raise();
  eEbene->setFocus();
  eEbene->selectAll();
}

void Tebenenform::eEbeneChange() {
  if (ProjektwechselLaeuft) return;
  Tgedit* f = Aktuelles();
  if (!f) return;
  TGeditAblauf& a = f->Ablauf();
  // Runs on every keystroke. It renames the current row, over which UmbenennenBeginnen placed the
  // edit; a row change hides the edit in cebenenClick.
  const int k = cebenen->currentRow();
  if (k < 0 || k >= a.Gruppen.Anzahl()) return;
  {
    // setText emits itemChanged, and the guard keeps that signal from being taken for a tick.
    const Aufbau aufbau(Aufbauend);
    cebenen->item(k)->setText(eEbene->text());
  }
  a.Gruppen.ElementAls<TElementgruppe>(k)->Name = eEbene->text().toStdString();
  Geaendert();
  setWindowTitle(eEbene->text());
  UeberschriftSetzen();
}

bool Tebenenform::eventFilter(QObject* objekt, QEvent* event) {
  // Events other than key presses pass to the base class unchanged.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(objekt, event);
  auto* taste = static_cast<QKeyEvent*>(event);
  // Return or Enter on the group list starts renaming and is consumed.
  if (objekt == cebenen && (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
    UmbenennenBeginnen();
    return true;
  }
  // Every other key press goes to the main window's key handling first; the watched control still
  // receives it unless the space case below consumes it.
  haupt_.FormKeyDown(taste);
  // During a run a blank is the run's and types nothing here (nor ticks a group).
  if (KernFenster != 0 && taste->text() == QStringLiteral(" ")) {
    haupt_.FormKeyPress(taste->text());
    return true;
  }
  return QWidget::eventFilter(objekt, event);
}

// ---- The main window's part ----

Tebenenform* Ebenenfenster(const THauptfenster& form) {
  // Found among the main window's direct children by the object name set in the constructor, since
  // the form's parent is the main window.
  return form.findChild<Tebenenform*>(QStringLiteral("ebenenform"), Qt::FindDirectChildrenOnly);
}

// The path a layer entry of the menu takes. Aktualisieren rebuilds the combo box so its index is
// tag, and cebenengruppeClick then applies that layer. Without a form, the layer only becomes
// current and no visibility is applied.
void EbeneGewaehlt(THauptfenster& form, int tag) {
  const TVerweisliste& liste = form.AusgabefensterListe;
  const int k = form.AktuellesAusgabefenster;
  auto* f = k >= 0 && k < liste.Anzahl() ? dynamic_cast<Tgedit*>(liste.Element(k)) : nullptr;
  if (!f || tag < 0 || tag >= f->Ablauf().Ebenen.Anzahl()) return;
  f->Ablauf().AktuelleEbene = tag;
  // Flags the project as Geaendert would, since that member is private to the form.
  if (form.Entwicklungsmodus) ProjektGeaendert = true;
  if (Tebenenform* e = Ebenenfenster(form)) {
    e->Aktualisieren();
    e->cebenengruppeClick();
  }
}

// Creates the form at most once per main window. Without a menu bar the form still exists but
// nothing is connected. The callback captures form by reference, while the action connection uses
// e as its context and ends when the form is deleted.
void EbenenfensterAnbinden(THauptfenster& form) {
  if (Ebenenfenster(form)) return;
  auto* e = new Tebenenform(form);
  if (!form.Menueleiste) return;
  form.Menueleiste->EbeneGewaehlt = [&form](int tag) { EbeneGewaehlt(form, tag); };
  if (QAction* a = form.Menueleiste->Aktion("mEbenenFenster"))
    QObject::connect(a, &QAction::triggered, e, [e] { e->Umschalten(); });
}

}  // namespace qubra
