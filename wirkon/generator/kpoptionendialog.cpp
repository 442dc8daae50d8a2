/*
 * Builds the options dialog for core-program generation from grouped radio buttons, check boxes
 * and line edits, and moves values between these controls and the dialog's Optionen record. Laden
 * fills the controls from Optionen each time the dialog is shown. done always calls Speichern
 * before closing, for every result code, so both OK (1) and Abbrechen (2) write into the dialog's
 * copy. VorgabenBearbeiten copies the editor's record in, runs the dialog modally and copies the
 * record back only when exec returns 1. The Pseudo box follows the Euler radio: choosing either
 * other method clears and disables it.
 */
#include "wirkon/generator/kpoptionendialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "wirkon/core/hilfe.h"

namespace wirkon::generator {

namespace {
// Help context that the Hilfe button hands to core::HilfeKontext.
constexpr unsigned long kOptionenHilfe = 221;

// Converters between the record's std::string values and the controls' QStrings, used only by
// Laden and Speichern; fromStdString and toStdString treat the bytes as UTF-8.
QString QS(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string Std(const QString& s) { return s.toStdString(); }
}  // namespace

// The widgets are created without a parent. They become children of the dialog once their layouts
// are installed on the group boxes and the dialog, so Qt deletes them together with the dialog.
TKPOptionenDialog::TKPOptionenDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Optionen - Kernprogrammerzeugung"));

  auto* integration = new QGroupBox(QStringLiteral("Integrationsverfahren"));
  BtnEu = new QRadioButton(QStringLiteral("Euler"));
  BtnEV = new QRadioButton(QStringLiteral("Euler, verbessert"));
  BtnRK = new QRadioButton(QStringLiteral("Runge-Kutta"));
  PseudoBox = new QCheckBox(QStringLiteral("Pseudo"));
  {
    // Pseudo shares row 0 with Euler, the only method that enables it.
    auto* l = new QGridLayout(integration);
    l->addWidget(BtnEu, 0, 0);
    l->addWidget(PseudoBox, 0, 1);
    l->addWidget(BtnEV, 1, 0);
    l->addWidget(BtnRK, 2, 0);
  }

  auto* differentiation = new QGroupBox(QStringLiteral("Differentationsverfahren"));
  BtnDQ = new QRadioButton(QStringLiteral("Differenzenquotient"));
  BtnQN = new QRadioButton(QStringLiteral("Quadratische Näherung"));
  BtnFP = new QRadioButton(QStringLiteral("Fünfpunkte Näherung"));
  {
    auto* l = new QVBoxLayout(differentiation);
    l->addWidget(BtnDQ);
    l->addWidget(BtnQN);
    l->addWidget(BtnFP);
  }

  auto* zeit = new QGroupBox(QStringLiteral("Zeiteinstellungen"));
  Et0 = new QLineEdit;
  Edt = new QLineEdit;
  {
    auto* l = new QGridLayout(zeit);
    l->addWidget(new QLabel(QStringLiteral("Startzeit   t0 =")), 0, 0);
    l->addWidget(Et0, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Zeitschritt dt =")), 1, 0);
    l->addWidget(Edt, 1, 1);
  }

  auto* abbruch = new QGroupBox(QStringLiteral("Abbruchbedingung"));
  BtnZe = new QRadioButton(QStringLiteral("t > tEnde"));
  BtnAB = new QRadioButton(QStringLiteral("Bedingung"));
  EtEnde = new QLineEdit;
  EBedingung = new QLineEdit;
  {
    auto* l = new QGridLayout(abbruch);
    l->addWidget(BtnZe, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("tEnde =")), 0, 1);
    l->addWidget(EtEnde, 0, 2);
    l->addWidget(BtnAB, 1, 0);
    // The Bedingung edit spans columns 1 and 2, so it reaches under both the tEnde label and its
    // edit.
    l->addWidget(EBedingung, 1, 1, 1, 2);
  }

  auto* allgemein = new QGroupBox(QStringLiteral("Allgemeine Einstellungen"));
  EKommentare = new QCheckBox(QStringLiteral("Kommentare einfügen"));
  EStartwerte = new QCheckBox(QStringLiteral("QUBRA-Startwerte übernehmen"));
  {
    auto* l = new QVBoxLayout(allgemein);
    l->addWidget(EKommentare);
    l->addWidget(EStartwerte);
  }

  auto* zusaetzlich = new QGroupBox(QStringLiteral("Zusätzliche Einstellungen"));
  EAusgabeAlle = new QCheckBox(QStringLiteral("Ausgabe nur alle"));
  EZeitschritte = new QLineEdit;
  EAblage = new QLineEdit;
  {
    auto* l = new QGridLayout(zusaetzlich);
    l->addWidget(EAusgabeAlle, 0, 0);
    l->addWidget(EZeitschritte, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Zeitschritte")), 0, 2);
    l->addWidget(new QLabel(QStringLiteral("Ablage ")), 1, 0);
    l->addWidget(EAblage, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("benutzen")), 1, 2);
  }

  // Each group of radios is exclusive on its own.
  for (auto gruppe : {std::initializer_list<QRadioButton*>{BtnEu, BtnEV, BtnRK},
                      std::initializer_list<QRadioButton*>{BtnDQ, BtnQN, BtnFP},
                      std::initializer_list<QRadioButton*>{BtnZe, BtnAB}}) {
    // Each group is parented to the dialog and lives exactly as long as it does.
    auto* g = new QButtonGroup(this);
    for (auto* b : gruppe) g->addButton(b);
  }

  OKBtn = new QPushButton(QStringLiteral("OK"));
  AbbrechenBtn = new QPushButton(QStringLiteral("Abbrechen"));
  HilfeBtn = new QPushButton(QStringLiteral("Hilfe"));
  OKBtn->setDefault(true);
  // The result codes matter: VorgabenBearbeiten accepts only 1. The value 2 is neither Accepted
  // nor Rejected.
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });
  connect(AbbrechenBtn, &QPushButton::clicked, this, [this] { done(2); });
  // Help leaves the dialog open and its entries untouched.
  connect(HilfeBtn, &QPushButton::clicked, this,
          [this] { core::HilfeKontext(this, kOptionenHilfe); });

  // Euler allows Pseudo; the other methods clear and lock it.
  connect(BtnEu, &QRadioButton::clicked, this, [this] {
    // A click on Euler also unchecks Pseudo, even when Euler was already selected.
    PseudoBox->setChecked(false);
    PseudoBox->setEnabled(true);
  });
  // Improved Euler and Runge-Kutta share one handler that clears and locks Pseudo.
  for (auto* b : {BtnEV, BtnRK})
    connect(b, &QRadioButton::clicked, this, [this] {
      PseudoBox->setChecked(false);
      PseudoBox->setEnabled(false);
    });

  // Arranges the six groups in a 3×2 grid above a row of buttons.
  auto* raster = new QGridLayout;
  raster->addWidget(integration, 0, 0);
  raster->addWidget(differentiation, 0, 1);
  raster->addWidget(zeit, 1, 0);
  raster->addWidget(abbruch, 1, 1);
  raster->addWidget(allgemein, 2, 0);
  raster->addWidget(zusaetzlich, 2, 1);
  auto* knoepfe = new QHBoxLayout;
  // The stretch pushes the three buttons to the right edge.
  knoepfe->addStretch();
  knoepfe->addWidget(OKBtn);
  knoepfe->addWidget(AbbrechenBtn);
  knoepfe->addWidget(HilfeBtn);
  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(raster);
  haupt->addLayout(knoepfe);
}

void TKPOptionenDialog::Laden() {
  using platform::ui::setCheckedWithClick;
  // Selects the radio for the effective integration method. A value that matches none of the three
  // cases leaves the radios as they were.
  switch (Optionen.IntegrationWirksam()) {
    case ivEuler:
      setCheckedWithClick(BtnEu, true);
      break;
    case ivEulerVerbessert:
      setCheckedWithClick(BtnEV, true);
      break;
    case ivRungeKutta:
      setCheckedWithClick(BtnRK, true);
      break;
  }
  switch (Optionen.DifferentiationWirksam()) {
    case dvDifferenzenquotient:
      setCheckedWithClick(BtnDQ, true);
      break;
    case dvQuadratischeNaeherung:
      setCheckedWithClick(BtnQN, true);
      break;
    case dvFuenfpunkteNaeherung:
      setCheckedWithClick(BtnFP, true);
      break;
  }
  // A nonzero AbbruchDurchBedingung selects Bedingung; otherwise t > tEnde is selected.
  setCheckedWithClick(Optionen.AbbruchDurchBedingung() ? BtnAB : BtnZe, true);
  Et0->setText(QS(Optionen.t0()));
  Edt->setText(QS(Optionen.dt()));
  EAblage->setText(QS(Optionen.Ablage()));
  EtEnde->setText(QS(Optionen.tEnde()));
  EBedingung->setText(QS(Optionen.Bedingung()));
  // The record stores flags as integers, and any nonzero value checks the box.
  setCheckedWithClick(EKommentare, Optionen.Kommentare() != 0);
  setCheckedWithClick(EStartwerte, Optionen.Startwerte() != 0);
  // After the radios, whose clicks clear it; with another method than Euler it stays clear.
  setCheckedWithClick(PseudoBox, Optionen.PseudoWirksam());
  setCheckedWithClick(EAusgabeAlle, Optionen.AusgabeNurAlle() != 0);
  EZeitschritte->setText(QS(Optionen.Zeitschritte()));
}

void TKPOptionenDialog::Speichern() {
  // If no integration radio is checked, the record keeps its previous method.
  if (BtnEu->isChecked())
    Optionen.IntegrationSetzen(ivEuler);
  else if (BtnEV->isChecked())
    Optionen.IntegrationSetzen(ivEulerVerbessert);
  else if (BtnRK->isChecked())
    Optionen.IntegrationSetzen(ivRungeKutta);
  // Three separate ifs; the exclusive button group lets at most one of them apply, and if none is
  // checked the method stays unchanged.
  if (BtnDQ->isChecked()) Optionen.DifferentiationSetzen(dvDifferenzenquotient);
  if (BtnQN->isChecked()) Optionen.DifferentiationSetzen(dvQuadratischeNaeherung);
  if (BtnFP->isChecked()) Optionen.DifferentiationSetzen(dvFuenfpunkteNaeherung);
  // Flags are written back as 1 or 0. This matches Laden, which reads any nonzero value as true.
  Optionen.AbbruchSetzen(BtnAB->isChecked() ? 1 : 0);
  Optionen.t0Setzen(Std(Et0->text()));
  Optionen.dtSetzen(Std(Edt->text()));
  Optionen.AblageSetzen(Std(EAblage->text()));
  Optionen.tEndeSetzen(Std(EtEnde->text()));
  Optionen.BedingungSetzen(Std(EBedingung->text()));
  Optionen.KommentareSetzen(EKommentare->isChecked() ? 1 : 0);
  Optionen.StartwerteSetzen(EStartwerte->isChecked() ? 1 : 0);
  Optionen.PseudoSetzen(PseudoBox->isChecked() ? 1 : 0);
  Optionen.AusgabeNurAlleSetzen(EAusgabeAlle->isChecked() ? 1 : 0);
  Optionen.ZeitschritteSetzen(Std(EZeitschritte->text()));
}

// Saves first and then closes, for every result code; whether the editor receives the values is
// decided only by VorgabenBearbeiten.
void TKPOptionenDialog::done(int r) {
  Speichern();
  QDialog::done(r);
}

// Loads the controls, then centres the frame on the available area of the dialog's screen before
// the base class shows it. If no screen is known, the position is left alone.
void TKPOptionenDialog::showEvent(QShowEvent* e) {
  Laden();
  if (const QScreen* s = screen()) {
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  QDialog::showEvent(e);
}

bool VorgabenBearbeiten(TKPOptionenDialog& dialog, TKPOptionen& editorOptionen) {
  // Only the dialog's copy is overwritten, so Speichern on Abbrechen never reaches the editor.
  dialog.Optionen = editorOptionen;
  if (dialog.exec() != 1) return false;
  // Reached only on result 1, the OK button.
  editorOptionen = dialog.Optionen;
  return true;
}

}  // namespace wirkon::generator
