// The frame of the model editor's open and save dialogs around the shared file choice.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

#include "platform/ui/filepanel.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace wirkon::dokumentdialoge {

using platform::ui::EingabePfad;
using platform::ui::FilePanel;

// What the open and save dialogs share: the file choice with the column of OK, cancel, help and
// "Zeige Info" beside it, and below them the group "Informationen", which "Zeige Info" shows or
// hides.
class TDateidialog : public QDialog {
 public:
  TDateidialog(const QString& name, const QString& titel, QWidget* parent);

  // The dialogs show the document information.
  std::uint8_t InfoZeigen = 1;

  FilePanel* Dateiauswahl;
  QPushButton* OKButton;
  QPushButton* AbbrechenButton;
  QPushButton* HilfeButton;
  QCheckBox* ZeigeInfo;
  QGroupBox* Informationen;

 protected:
  // Check box and group after InfoZeigen.
  void InfoAnzeigen();
  // The column beside the file choice, for further controls.
  QVBoxLayout* Knoepfe;

 private:
  void GruppeZeigen(bool zeigen);
};

// A date value (days since 30 December 1899, fraction = time of day) as German text: the short
// date, with the time when `mitZeit` and the value has a time (a fraction other than 0).
QString Datumstext(double datum, bool mitZeit);

}  // namespace wirkon::dokumentdialoge
