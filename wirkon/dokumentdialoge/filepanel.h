// The file choice that the open and save dialogs of documents share: the name field, the file
// list of the current folder under a mask, the folder list, the drive list and the filter list.
// Names are listed without regard to case; the drive list shows the roots the platform reports.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

namespace wirkon::dokumentdialoge {

class FilePanel : public QWidget {
 public:
  FilePanel(const QString& maske, const QString& filter, QWidget* parent);

  // The current folder, without trailing separator ("/" for the root).
  std::string Ordner() const { return ordner_; }
  // Makes a folder current and lists it; false (nothing changed) when it is no folder.
  bool OrdnerSetzen(const std::string& ordner);
  // Lists the current folder again.
  void Aktualisieren();
  // Where the name field leads from the current folder (EingabePfad).
  std::string Pfad() const;

  // The name field changed (typed or set); a file was double-clicked.
  std::function<void()> NameGeaendert;
  std::function<void()> DateiGewaehlt;
  // The folder changed (by the folder or drive list, or OrdnerSetzen).
  std::function<void()> OrdnerGeaendert;

  QLineEdit* DateinameFeld;
  QListWidget* Dateiliste;
  QLabel* Ordneranzeige;
  QListWidget* Ordnerliste;
  QComboBox* Laufwerksliste;
  QComboBox* Filterliste;

 private:
  void OrdnerEintragGewaehlt(QListWidgetItem* eintrag);

  QString maske_;
  std::string ordner_;
};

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

// Where a text typed into a name field leads from `ordner`: an absolute path as it stands, any
// other below the folder; "\" counts as "/", and "." and ".." are resolved.
std::string EingabePfad(const std::string& ordner, const std::string& eingabe);

// A date value (days since 30 December 1899, fraction = time of day) as German text: the short
// date, with the time when `mitZeit`.
QString Datumstext(double datum, bool mitZeit);

}  // namespace wirkon::dokumentdialoge
