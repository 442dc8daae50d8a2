/*
 * Builds and runs the modal dialog that edits one serial instrument's definition. Bearbeiten
 * copies a definition into the fields and lists, remembers the alias it came under and runs the
 * dialog. OK stays enabled only while every list has a choice and GeraetealiasGueltig accepts the
 * alias. OkKlick checks the polling interval, builds a TGeraetedefinition from the widgets and
 * passes it to GeraetSchreiben, and the dialog closes only when that write succeeds.
 */
#include "qubra/devices/devicedialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <charconv>

#include "platform/ui/messagebox.h"

namespace qubra {
namespace {

// The field separator of devices.ini ("ÿ") cannot be part of a text.
class TOhneTrenner : public QValidator {
 public:
  using QValidator::QValidator;
  // Returning Invalid makes the line edit refuse the change, so a typed or pasted separator never
  // reaches the text.
  State validate(QString& text, int&) const override {
    return text.contains(QChar(0x00FF)) ? Invalid : Acceptable;
  }
};

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* e) { return e->text().toStdString(); }

// An index outside the list, such as -1 or a Baudrate past the last entry, leaves the list with no
// choice, and OK is disabled until one is made.
void Waehlen(QComboBox* box, int index) {
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

}  // namespace

// The buttons are children of the dialog. The layout is returned without a parent for the caller
// to add, and ok and abbrechen receive the new buttons.
QHBoxLayout* OkAbbrechenZeile(QDialog* dialog, QPushButton*& ok, QPushButton*& abbrechen) {
  ok = new QPushButton("OK", dialog);
  ok->setDefault(true);
  abbrechen = new QPushButton("Abbrechen", dialog);
  auto* zeile = new QHBoxLayout;
  zeile->addStretch();
  zeile->addWidget(ok);
  zeile->addWidget(abbrechen);
  return zeile;
}

TDeviceDialog::TDeviceDialog(QWidget* parent) : QDialog(parent) {
  auto* validator = new TOhneTrenner(this);
  // The text fields of the definition share the one separator validator, which the dialog owns.
  // The interval field is left without it because OkKlick parses that field as a number.
  const auto feld = [&] {
    auto* e = new QLineEdit(this);
    e->setValidator(validator);
    return e;
  };
  EAlias = feld();
  EFirma = feld();
  EName = feld();
  EInitText = feld();
  ESendekommando = feld();
  EAbfrageintervall = new QLineEdit(this);
  // The data format stays hidden but is still loaded and written back, so its value survives an
  // edit.
  EDatenformat = feld();
  EDatenformat->hide();
  Formathinweis = new QLabel(this);
  Formathinweis->hide();

  CBBaudrate = new QComboBox(this);
  // Entry 0 is "Custom" and entry i shows Baudraten[i], so a list index equals the definition's
  // Baudrate index.
  CBBaudrate->addItem("Custom");
  for (std::size_t i = 1; i < Baudraten.size(); ++i)
    CBBaudrate->addItem(QString::number(Baudraten[i]));
  CBStopbits = new QComboBox(this);
  CBStopbits->addItems({"1", "1.5", "2"});
  CBDatenbits = new QComboBox(this);
  CBDatenbits->addItems({"5", "6", "7", "8"});
  CBParitaet = new QComboBox(this);
  CBParitaet->addItems({"Keine", "Odd", "Even", "Mark", "Space"});

  auto* oben = new QFormLayout;
  oben->addRow("&Aliasname:", EAlias);
  auto* geraet = new QGroupBox("Geräteeinstellungen", this);
  auto* g = new QFormLayout(geraet);
  g->addRow("&Firma:", EFirma);
  g->addRow("&Name:", EName);
  g->addRow("&Initialisierungstext:", EInitText);
  g->addRow("&Sendekommando:", ESendekommando);
  g->addRow("A&bfrageintervall:", EAbfrageintervall);
  auto* schnitt = new QGroupBox("Schnittstelleneinstellungen", this);
  auto* s = new QFormLayout(schnitt);
  s->addRow("Baud&rate:", CBBaudrate);
  s->addRow("Sto&pbits:", CBStopbits);
  s->addRow("Datenbi&ts:", CBDatenbits);
  s->addRow("Parit&y:", CBParitaet);

  auto* knoepfe = OkAbbrechenZeile(this, OKBtn, AbbrechenBtn);

  auto* alles = new QVBoxLayout(this);
  alles->addLayout(oben);
  alles->addWidget(geraet);
  alles->addWidget(schnitt);
  alles->addWidget(EDatenformat);
  alles->addWidget(Formathinweis);
  alles->addLayout(knoepfe);

  // Only the alias and the four lists feed OkErlaubt, so only their changes need to refresh the
  // button.
  connect(EAlias, &QLineEdit::textChanged, this, [this] { OkAktualisieren(); });
  for (QComboBox* box : {CBBaudrate, CBStopbits, CBDatenbits, CBParitaet})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { OkAktualisieren(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OkKlick(); });
  connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDeviceDialog::OkErlaubt() const {
  for (const QComboBox* box : {CBBaudrate, CBStopbits, CBDatenbits, CBParitaet})
    if (box->currentIndex() < 0) return false;
  return GeraetealiasGueltig(S(EAlias));
}

void TDeviceDialog::OkAktualisieren() { OKBtn->setEnabled(OkErlaubt()); }

bool TDeviceDialog::Bearbeiten(const QString& caption, const std::string& alias,
                               const TGeraetedefinition& d) {
  setWindowTitle(caption);
  AlterAlias_ = alias;
  EAlias->setText(Q(alias));
  EFirma->setText(Q(d.Firma));
  EName->setText(Q(d.Name));
  EInitText->setText(Q(d.InitText));
  EDatenformat->setText(Q(d.Datenformat));
  ESendekommando->setText(Q(d.Sendekommando));
  EAbfrageintervall->setText(QString::number(d.Abfrageintervall));
  Waehlen(CBBaudrate, d.Baudrate);
  Waehlen(CBStopbits, d.Stopbits);
  Waehlen(CBDatenbits, d.Datenbits);
  Waehlen(CBParitaet, d.Paritaet);
  // This call is needed after loading because a list whose index does not change emits no
  // currentIndexChanged.
  OkAktualisieren();
  // This is true only when OkKlick reached accept() after a successful write; Abbrechen rejects.
  return exec() == QDialog::Accepted;
}

void TDeviceDialog::OkKlick() {
  // The check is repeated here so nothing is written with a missing choice or a refused alias,
  // whatever triggered the click.
  if (!OkErlaubt()) return;
  const std::string intervallText = EAbfrageintervall->text().trimmed().toStdString();
  std::int32_t intervall = 0;
  const auto [ende, fehler] =
      std::from_chars(intervallText.data(), intervallText.data() + intervallText.size(), intervall);
  // The trimmed text must be digits only. " 250 " gives 250, while "12a" stops early, "+5" fails,
  // "-5" is below zero, and a value past the int32 range fails with result_out_of_range.
  if (intervallText.empty() || fehler != std::errc() ||
      ende != intervallText.data() + intervallText.size() || intervall < 0) {
    platform::ui::errorBox(this, windowTitle(),
                           QStringLiteral("\"%1\" ist kein gültiger ganzzahliger Wert.")
                               .arg(EAbfrageintervall->text()));
    return;
  }
  TGeraetedefinition d;
  d.Firma = S(EFirma);
  d.Name = S(EName);
  // Each list's index is stored as it is, for example Datenbits 3 for "8" and Stopbits 1 for
  // "1.5".
  d.Baudrate = CBBaudrate->currentIndex();
  d.Stopbits = static_cast<std::uint8_t>(CBStopbits->currentIndex());
  d.Datenbits = static_cast<std::uint8_t>(CBDatenbits->currentIndex());
  d.Paritaet = static_cast<std::uint8_t>(CBParitaet->currentIndex());
  d.InitText = S(EInitText);
  d.Datenformat = S(EDatenformat);
  d.Sendekommando = S(ESendekommando);
  d.Abfrageintervall = intervall;
  // GeraetSchreiben gets both the alias the dialog was opened with and the one typed now.
  if (!GeraetSchreiben(AlterAlias_, S(EAlias), d)) {
    // The dialog stays open with everything typed, so nothing is lost.
    platform::ui::errorBox(
        this, windowTitle(),
        QStringLiteral("Die Gerätedatei \"%1\" konnte nicht geschrieben werden.\n%2")
            .arg(Q(Geraetedateiname()), Q(GeraetedateiFehler())));
    return;
  }
  accept();
}

}  // namespace qubra
