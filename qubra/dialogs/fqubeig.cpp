/*
 * Provides the QUBRA settings dialog for the window position, the colours of element names and
 * marks, the colour depth and the core program's error handling, together with the key/value list
 * that is written to the settings file. Position and colour changes act on the main window and its
 * output windows at once. Each show records the current values, and `done` either saves them
 * (result 1) or puts the recorded values back. `EinstellungenAnbinden` makes the dialog, keeps it
 * in a static guarded pointer and opens it modally from two menu entries. One of two toggle
 * buttons chooses which colour the shared grid and the "other colour" dialog edit, and
 * `FarbeSetzen` stores that colour and redraws the graphic output windows.
 */
#include "qubra/dialogs/fqubeig.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/colorgrid.h"
#include "qubra/dialogs/einstellungsfenster.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/gedit.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

namespace ui = platform::ui;

namespace {

// The function-local static starts as null. Because it is a `QPointer`, it becomes null again once
// the dialog is destroyed.
QPointer<TQUBRAEinstellungenForm>& EinstellungenformZeiger() {
  static QPointer<TQUBRAEinstellungenForm> dialog;
  return dialog;
}

// The button is made without a parent; adding it to a layout gives it one.
QRadioButton* Optionsfeld(const char* name, const char* text) {
  auto* r = new QRadioButton(QString::fromUtf8(text));
  r->setObjectName(QString::fromLatin1(name));
  return r;
}

QGroupBox* Gruppe(const char* text, QLayout* inhalt) {
  auto* g = new QGroupBox(QString::fromUtf8(text));
  g->setLayout(inhalt);
  return g;
}

}  // namespace

// Only 8 and 24 are kept. Any other depth, such as 32 or 0, is shown and written as 16.
std::int32_t FarbtiefeGezeigt(std::int32_t farbtiefe) {
  return farbtiefe == 8 || farbtiefe == 24 ? farbtiefe : 16;
}

// `OkAusfuehren` writes the keys in this order and stops at the first one that fails.
std::vector<std::pair<std::string, std::string>> Einstellungsschluessel(
    const TProgrammeinstellungen& e) {
  return {{"Position_Oben_Rechts", BoolAlsText(e.ObenRechts)},
          {"Elementnamen_farbe", GanzzahlAlsText(static_cast<std::int32_t>(e.Elementnamenfarbe))},
          {"Marken_farbe", GanzzahlAlsText(static_cast<std::int32_t>(e.Markenfarbe))},
          {"Automatischer_Farbtiefenwechsel", BoolAlsText(e.FarbtiefeAutomatisch)},
          {"Farbtiefe", GanzzahlAlsText(FarbtiefeGezeigt(e.Farbtiefe))}};
}

TQUBRAEinstellungenForm::TQUBRAEinstellungenForm(THauptfenster& form, TEinstellungsfenster& fenster)
    : QDialog(&form), form_(form), fenster_(fenster) {
  setObjectName(QStringLiteral("QUBRAEinstellungenForm"));
  setWindowTitle(QStringLiteral("QUBRA-Einstellungen"));
  auto* aussen = new QVBoxLayout(this);

  rFreiPositionierbar = Optionsfeld("rFreiPositionierbar", "&frei positionierbar");
  rStetsRechtsOben = Optionsfeld("rStetsRechtsOben", "&stets in der rechten oberen Ecke");
  auto* position = new QVBoxLayout;
  position->addWidget(rFreiPositionierbar);
  position->addWidget(rStetsRechtsOben);
  aussen->addWidget(Gruppe(" QUBRA-Fenster ", position));
  connect(rFreiPositionierbar, &QRadioButton::clicked, this, [this] { PositionFrei(); });
  connect(rStetsRechtsOben, &QRadioButton::clicked, this, [this] { PositionRechtsOben(); });

  auto* farben = new QHBoxLayout;
  auto* knoepfe = new QGridLayout;
  int zeile = 0;
  // Each row gets a label and a toggle for one colour. With auto-exclusivity one toggle stays
  // pressed and marks the colour being edited. The label is its buddy, and the event filter lets a
  // click on the label press the toggle.
  for (auto [knopf, label, name, text] :
       {std::tuple{&belementnamen, &lelementnamen, "belementnamen", "&El.-Namen:"},
        std::tuple{&bmarken, &lmarken, "bmarken", "&Marken:"}}) {
    *knopf = new QToolButton;
    (*knopf)->setObjectName(QString::fromLatin1(name));
    (*knopf)->setCheckable(true);
    (*knopf)->setAutoExclusive(true);
    (*knopf)->setFixedSize(33, 25);
    (*knopf)->setIconSize(QSize(29, 21));
    *label = new QLabel(QString::fromUtf8(text));
    (*label)->setBuddy(*knopf);
    (*label)->installEventFilter(this);
    knoepfe->addWidget(*label, zeile, 0);
    knoepfe->addWidget(*knopf, zeile, 1);
    ++zeile;
  }
  // The stretch row below keeps the two rows at the top.
  knoepfe->setRowStretch(zeile, 1);
  connect(belementnamen, &QToolButton::clicked, this, [this] { FarbknopfDruecken(true); });
  connect(bmarken, &QToolButton::clicked, this, [this] { FarbknopfDruecken(false); });
  farben->addLayout(knoepfe);
  QVBoxLayout* gitter = FarbwahlSpalte(
      this, cgfarbe, banderefarbe, [this] { cgfarbeChange(); }, [this] { banderefarbeClick(); });
  xfarbe = Gruppe(" Elementnamen ", gitter);
  xfarbe->setObjectName(QStringLiteral("xfarbe"));
  farben->addWidget(xfarbe);
  aussen->addWidget(Gruppe(" Farben ", farben));

  cautofarbtiefe = new QCheckBox(QStringLiteral("automatischer Farbtiefen&wechsel zu"));
  cautofarbtiefe->setObjectName(QStringLiteral("cautofarbtiefe"));
  r8bit = Optionsfeld("r8bit", "&8 Bit (256 Farben)");
  r16bit = Optionsfeld("r16bit", "&16 Bit (65536 Farben)");
  r24bit = Optionsfeld("r24bit", "&24 Bit (16,8 Millionen Farben)");
  auto* tiefe = new QVBoxLayout;
  tiefe->addWidget(cautofarbtiefe);
  // Any click on a depth button counts as a change, even a click on the button already pressed.
  for (QRadioButton* r : {r8bit, r16bit, r24bit}) {
    tiefe->addWidget(r);
    connect(r, &QRadioButton::clicked, this, [this] { FarbtiefeGeaendert = true; });
  }
  auto* hinweis = new QLabel(QStringLiteral(
      "Bei alten Rechnern funktioniert der automatische Farbtiefenwechsel evtl. nicht. Dann die "
      "Farbtiefe manuell dauerhaft auf 8 oder 16 Bit setzen."));
  hinweis->setWordWrap(true);
  tiefe->addWidget(hinweis);
  // The depth buttons are usable only while the automatic switch is on.
  connect(cautofarbtiefe, &QCheckBox::toggled, this, [this](bool an) {
    for (QRadioButton* r : {r8bit, r16bit, r24bit}) r->setEnabled(an);
  });
  connect(cautofarbtiefe, &QCheckBox::clicked, this, [this] { FarbtiefeGeaendert = true; });
  aussen->addWidget(Gruppe(" Farbtiefe ", tiefe));

  rUngenaueExceptions =
      Optionsfeld("rUngenaueExceptions", "&ungenau, aber schnell (Gleitkommaprozessor)");
  rGenaueExceptions = Optionsfeld("rGenaueExceptions", "genau, aber langsam (Emulation)");
  // "genau" is the default until `FormShow` reads the run logic's field.
  rGenaueExceptions->setChecked(true);
  auto* fehler = new QVBoxLayout;
  fehler->addWidget(rUngenaueExceptions);
  fehler->addWidget(rGenaueExceptions);
  xfehlerbehandlung = Gruppe(" Fehlerbehandlung im Kernprogramm ", fehler);
  xfehlerbehandlung->setObjectName(QStringLiteral("xfehlerbehandlung"));
  aussen->addWidget(xfehlerbehandlung);
  // The run logic reads the mode from its field, which the buttons show and set.
  connect(rGenaueExceptions, &QRadioButton::toggled, this,
          [this](bool genau) { form_.Lauf().GenaueFehlerbehandlung = genau; });

  OkAbbruchZeile(this, aussen, bok, babbruch);
  // The dialog takes its fixed size from the layout.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The result is `exec`'s value, and 1 means OK.
int TQUBRAEinstellungenForm::ShowModal() { return exec(); }

void TQUBRAEinstellungenForm::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  FormShow();
}

void TQUBRAEinstellungenForm::FormShow() {
  // The dialog is centred over the main window only on its first show. After that it opens where
  // it was last.
  if (!gezeigt_) {
    ui::centerOver(*this, form_);
    gezeigt_ = true;
  }
  // Checked in code: the position handlers stay out of it, as the kept place is not set yet.
  obenRechts_ = fenster_.StetsRechtsOben();
  (obenRechts_ ? rStetsRechtsOben : rFreiPositionierbar)->setChecked(true);
  // Position, both colours and the error mode are recorded so that `AbbruchAusfuehren` can restore
  // them.
  lage_ = form_.pos();
  namenfarbe_ = form_.Elementnamenfarbe;
  markenfarbe_ = form_.Markenfarbe;
  genau_ = form_.Lauf().GenaueFehlerbehandlung;
  (genau_ ? rGenaueExceptions : rUngenaueExceptions)->setChecked(true);

  // Each show starts with the element-name colour selected in the grid.
  FarbknopfDruecken(true);
  FarbglyphSetzen(belementnamen, form_.Elementnamenfarbe);
  FarbglyphSetzen(bmarken, form_.Markenfarbe);

  cautofarbtiefe->setChecked(FarbtiefeAutomatisch);
  for (QRadioButton* r : {r8bit, r16bit, r24bit}) r->setEnabled(FarbtiefeAutomatisch);
  const std::int32_t tiefe = FarbtiefeGezeigt(Farbtiefe);
  (tiefe == 8 ? r8bit : tiefe == 24 ? r24bit : r16bit)->setChecked(true);
  // The flag is cleared after the buttons are set, since `setChecked` does not emit `clicked`.
  FarbtiefeGeaendert = false;

  // The error handling can be chosen only when a compiler is present.
  xfehlerbehandlung->setEnabled(CompilerVorhanden);
}

bool TQUBRAEinstellungenForm::eventFilter(QObject* objekt, QEvent* ereignis) {
  // A click on a colour's label presses its button.
  if (ereignis->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
    if (objekt == lelementnamen) belementnamen->click();
    if (objekt == lmarken) bmarken->click();
  }
  // The event is still passed on, so the label behaves as usual.
  return QDialog::eventFilter(objekt, ereignis);
}

void TQUBRAEinstellungenForm::FarbknopfDruecken(bool namen) {
  (namen ? belementnamen : bmarken)->setChecked(true);
  xfarbe->setTitle(namen ? QStringLiteral(" Elementnamen ") : QStringLiteral(" Marken "));
  GitterWaehlen(namen ? form_.Elementnamenfarbe : form_.Markenfarbe);
}

void TQUBRAEinstellungenForm::GitterWaehlen(TFarbe farbe) {
  // `ruhig_` keeps `cgfarbeChange` from treating this programmatic selection as a user choice.
  ruhig_ = true;
  cgfarbe->setSelectedColor(farbe);
  ruhig_ = false;
}

void TQUBRAEinstellungenForm::cgfarbeChange() {
  // An index below zero means no grid colour is selected, so nothing is written.
  if (ruhig_ || cgfarbe->selectedIndex() < 0) return;
  FarbeSetzen(cgfarbe->selectedColor());
}

void TQUBRAEinstellungenForm::banderefarbeClick() {
  TFarbdialog* d = Farbdialog();
  if (!d) return;
  const bool namen = belementnamen->isChecked();
  d->setWindowTitle(namen ? QStringLiteral("Elementnamenfarbe auswählen")
                          : QStringLiteral("Markenfarbe auswählen"));
  d->GewaehlteFarbe = namen ? form_.Elementnamenfarbe : form_.Markenfarbe;
  // Any result other than 1 leaves the colour unchanged.
  if (d->ShowModal() != 1) return;
  // The grid is updated quietly first, then the colour is stored once.
  GitterWaehlen(d->GewaehlteFarbe);
  FarbeSetzen(d->GewaehlteFarbe);
}

void TQUBRAEinstellungenForm::FarbeSetzen(TFarbe farbe) {
  const bool namen = belementnamen->isChecked();
  (namen ? form_.Elementnamenfarbe : form_.Markenfarbe) = farbe;
  AlleNeuZeichnen();
  FarbglyphSetzen(namen ? belementnamen : bmarken, farbe);
}

void TQUBRAEinstellungenForm::AlleNeuZeichnen() {
  // Only `Tgedit` output windows are redrawn at once. Other windows in the list are skipped.
  for (int i = 0; i < form_.AusgabefensterListe.Anzahl(); ++i)
    if (auto* g = dynamic_cast<Tgedit*>(form_.AusgabefensterListe.Element(i)))
      g->Ablauf().SofortZeichnen(true);
}

void TQUBRAEinstellungenForm::PositionFrei() {
  fenster_.StetsRechtsObenSetzen(false);
  // Returns the main window to the place recorded at show time.
  form_.move(lage_);
}

void TQUBRAEinstellungenForm::PositionRechtsOben() {
  fenster_.StetsRechtsObenSetzen(true);
  fenster_.Andocken();
  // The dialog is activated again after the main window has been docked.
  activateWindow();
}

void TQUBRAEinstellungenForm::done(int ergebnis) {
  // `done` covers OK, Abbruch and closing the window. Every result other than 1 undoes the
  // changes.
  if (ergebnis == 1)
    OkAusfuehren();
  else
    AbbruchAusfuehren();
  QDialog::done(ergebnis);
}

void TQUBRAEinstellungenForm::OkAusfuehren() {
  const QString titel = QString::fromStdString(Programmtitel);
  if (FarbtiefeGeaendert)
    ui::informationBox(this, titel,
                       QStringLiteral("Die neuen Einstellungen für die Farbtiefe werden erst nach "
                                      "einem Neustart von QUBRA aktiv."));
  // In the network version nothing is written, so the settings last only for this run.
  if (!Netzversion) {
    TProgrammeinstellungen e;
    e.ObenRechts = fenster_.StetsRechtsOben();
    e.Elementnamenfarbe = form_.Elementnamenfarbe;
    e.Markenfarbe = form_.Markenfarbe;
    e.FarbtiefeAutomatisch = cautofarbtiefe->isChecked();
    // The depth is taken from the buttons even when the automatic switch is off.
    e.Farbtiefe = r8bit->isChecked() ? 8 : r24bit->isChecked() ? 24 : 16;
    const std::string datei = Einstellungsdateiname();
    bool geschrieben = true;
    // The assignment inside the condition keeps the last result, so a failure at any key ends the
    // loop with `geschrieben` false.
    for (const auto& [schluessel, wert] : Einstellungsschluessel(e))
      if (!(geschrieben = EinstellungSchreiben(datei, schluessel, wert))) break;
    // Said at every failed "OK": the run-wide note of the settings file comes only once.
    if (!geschrieben)
      ui::errorBox(this, titel,
                   QStringLiteral("Die Einstellungsdatei \"%1\" konnte nicht geschrieben werden. "
                                  "Die Einstellungen gelten nur bis zum Ende dieses "
                                  "Programmlaufs.")
                       .arg(QString::fromStdString(datei)));
  }
  // The next start compiles the core program in the other mode.
  if (rGenaueExceptions->isChecked() != genau_) Ablaufmodus = 255;
}

void TQUBRAEinstellungenForm::AbbruchAusfuehren() {
  // Position, colours and error mode return to their values from the last show. The colour change
  // is redrawn at once.
  fenster_.StetsRechtsObenSetzen(obenRechts_);
  if (obenRechts_)
    fenster_.Andocken();
  else
    form_.move(lage_);
  form_.Elementnamenfarbe = namenfarbe_;
  form_.Markenfarbe = markenfarbe_;
  AlleNeuZeichnen();
  (genau_ ? rGenaueExceptions : rUngenaueExceptions)->setChecked(true);
}

// Null before `EinstellungenAnbinden` has run, or after the dialog is gone.
TQUBRAEinstellungenForm* QUBRAEinstellungenForm() { return EinstellungenformZeiger(); }

TQUBRAEinstellungenForm& EinstellungenAnbinden(THauptfenster& form, TEinstellungsfenster& fenster) {
  auto* d = new TQUBRAEinstellungenForm(form, fenster);
  EinstellungenformZeiger() = d;
  // Both menu points open the same dialog. A missing menu bar or action is skipped, with no
  // connection made.
  for (const char* punkt : {"mQUBRAEigenschaften", "mQUBRAEinstellungen_runtime"})
    if (QAction* a = form.Menueleiste ? form.Menueleiste->Aktion(punkt) : nullptr)
      QObject::connect(a, &QAction::triggered, d, [d] { d->ShowModal(); });
  return *d;
}

}  // namespace qubra
