/*
 * Edits the three CASSY-S connection settings held in globals (autostart, USB or serial, and the
 * COM port) and tests a connection. Each show loads the globals into the widgets, and Cancel only
 * rejects. OK writes the three keys to the settings file, and only when every write succeeds does
 * it copy them to the globals and close. The test builds a link of its own with makeCassyLink
 * instead of using the run's CassyLink.
 */
#include "qubra/devices/cassyeinstellungen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/cassymessung.h"
#include "qubra/devices/cassyserial.h"
#include "qubra/devices/devicedialog.h"
#include "qubra/devices/messgeraete.h"

namespace qubra {

TCassyAnschlusstest CassyAnschlussTesten(bool usb, int port) {
  TCassyAnschlusstest t;
  {
    const std::shared_ptr<TCASSYSerial> link = makeCassyLink(usb, port);
    // Positions are asked in turn until the first error. Type 1 counts as a Sensor-CASSY and any
    // other non-zero type fails. An empty position fails only at position 1; a later empty
    // position is skipped and the scan goes on.
    for (int p = 1; p <= 8 && !t.Fehler; ++p) {
      const std::uint8_t typ = link->ModulTyp(p);
      if (typ == 1) {
        ++t.Anzahl;
      } else if (typ != 0) {
        t.Fehler = true;
        t.Text = CassyNichtUnterstuetzt(p);
      } else if (p == 1) {
        t.Fehler = true;
        t.Text = "An diesem Anschluß konnte kein CASSY-S-Gerät gefunden werden!";
      }
    }
  }
  // Without an error, position 1 held a type-1 module, so Anzahl is at least 1 and "< 2" means
  // exactly one.
  if (!t.Fehler)
    t.Text = t.Anzahl < 2 ? "An diesem Anschluß wurde 1 CASSY-S-Gerät gefunden."
                          : "An diesem Anschluß wurden " + std::to_string(t.Anzahl) +
                                " CASSY-S-Geräte gefunden.";
  return t;
}

TCassySEinstellungenForm::TCassySEinstellungenForm(QWidget* parent) : QDialog(parent) {
  setObjectName("CassySEinstellungenForm");
  setWindowTitle("CASSY-S-Einstellungen");
  CBAutomatisch = new QCheckBox("Automatisch CASSY-S-Geräte verwenden, wenn angeschlossen", this);
  auto* anschluss = new QGroupBox("CASSY-S-Anschluß", this);
  RBUSB = new QRadioButton("USB", anschluss);
  RBSeriell = new QRadioButton("Serielle Schnittstelle", anschluss);
  LComPort = new QLabel("Com-Port", anschluss);
  SEComPort = new QSpinBox(anschluss);
  SEComPort->setRange(1, 8);
  LComPort->setBuddy(SEComPort);
  BTesten = new QPushButton("Anschluß testen", anschluss);
  auto* g = new QGridLayout(anschluss);
  g->addWidget(RBUSB, 0, 0, 1, 3);
  g->addWidget(RBSeriell, 1, 0, 1, 3);
  g->addWidget(LComPort, 2, 1);
  g->addWidget(SEComPort, 2, 2);
  g->addWidget(BTesten, 3, 0, 1, 3, Qt::AlignRight);

  auto* knoepfe = OkAbbrechenZeile(this, OKBtn, AbbrechenBtn);
  auto* alles = new QVBoxLayout(this);
  alles->addWidget(CBAutomatisch);
  alles->addWidget(anschluss);
  alles->addLayout(knoepfe);

  connect(RBUSB, &QRadioButton::toggled, this, [this] { AnschlussAktualisieren(); });
  connect(RBSeriell, &QRadioButton::toggled, this, [this] { AnschlussAktualisieren(); });
  connect(BTesten, &QPushButton::clicked, this, [this] { Testen(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OkKlick(); });
  connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TCassySEinstellungenForm::showEvent(QShowEvent* event) {
  // The dialog is sized and centred over its parent only on the first show, so later shows keep
  // the position the user gave it.
  if (!Zentriert_) {
    Zentriert_ = true;
    adjustSize();
    if (QWidget* haupt = parentWidget()) platform::ui::centerOver(*this, *haupt);
  }
  // The widgets are reloaded from the globals on every show, so edits left behind by Cancel are
  // discarded.
  CBAutomatisch->setChecked(CassyAutostartEin);
  RBUSB->setChecked(CassyUeberUSB);
  RBSeriell->setChecked(!CassyUeberUSB);
  // The field shows a port outside 1..8 at its nearest end.
  SEComPort->setValue(CassyComPort);
  // setChecked emits toggled only when the state changes, so the port field's enabling is
  // refreshed here directly.
  AnschlussAktualisieren();
  QDialog::showEvent(event);
}

void TCassySEinstellungenForm::AnschlussAktualisieren() {
  const bool seriell = RBSeriell->isChecked();
  LComPort->setEnabled(seriell);
  SEComPort->setEnabled(seriell);
}

void TCassySEinstellungenForm::Testen() {
  // The test uses the values currently in the dialog, not the saved ones.
  const TCassyAnschlusstest t = CassyAnschlussTesten(RBUSB->isChecked(), SEComPort->value());
  const QString titel = QString::fromStdString(Programmtitel);
  if (t.Fehler)
    platform::ui::errorBox(this, titel, QString::fromStdString(t.Text));
  else
    platform::ui::informationBox(this, titel, QString::fromStdString(t.Text));
}

void TCassySEinstellungenForm::OkKlick() {
  const bool automatisch = CBAutomatisch->isChecked();
  const bool usb = RBUSB->isChecked();
  const int port = SEComPort->value();
  // Written also in network mode; a failed write changes no setting.
  const std::string datei = Einstellungsdateiname();
  // The writes run in order and stop at the first failure. The globals change only after all three
  // succeed, and on failure the dialog stays open.
  if (!EinstellungSchreiben(datei, "AutoCassyS", automatisch ? "1" : "0") ||
      !EinstellungSchreiben(datei, "CassySUSB", usb ? "1" : "0") ||
      !EinstellungSchreiben(datei, "CassySComPort", std::to_string(port))) {
    platform::ui::errorBox(
        this, windowTitle(),
        QStringLiteral("Die Einstellungsdatei \"%1\" konnte nicht geschrieben werden.")
            .arg(QString::fromStdString(datei)));
    return;
  }
  CassyAutostartEin = automatisch;
  CassyUeberUSB = usb;
  CassyComPort = port;
  accept();
}

}  // namespace qubra
