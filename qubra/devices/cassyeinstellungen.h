// The CASSY-S settings dialog ("CASSY-S-Einstellungen"): how the interface is reached (USB or a
// serial port 1..8), whether CASSY-S is used whenever a Sensor-CASSY answers, and a test of the
// connection that counts the Sensor-CASSY modules.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qubra {

// The outcome of a connection test: an error box or an information box with the text.
struct TCassyAnschlusstest {
  bool Fehler = false;
  int Anzahl = 0;  // Sensor-CASSY modules found
  std::string Text;
};

// Asks positions 1 to 8 over a link of its own (USB, else "COM<port>"), freed at the end.
TCassyAnschlusstest CassyAnschlussTesten(bool usb, int port);

class TCassySEinstellungenForm : public QDialog {
 public:
  explicit TCassySEinstellungenForm(QWidget* parent = nullptr);

  QCheckBox* CBAutomatisch;
  QRadioButton* RBUSB;
  QRadioButton* RBSeriell;
  QLabel* LComPort;
  QSpinBox* SEComPort;
  QPushButton* BTesten;
  QPushButton* OKBtn;
  QPushButton* AbbrechenBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AnschlussAktualisieren();
  void Testen();
  void OkKlick();

  bool Zentriert_ = false;
};

}  // namespace qubra
