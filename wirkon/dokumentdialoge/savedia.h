// The save dialog of documents: the name, the format version to write, and the author and
// description that the new save target takes.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "wirkon/dokumentdialoge/dateidialog.h"
#include "wirkon/files/files.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wirkon::dokumentdialoge {

// What the dialog shows of the document.
struct Speicherangaben {
  std::string Autor;
  std::string Beschreibung;
  double ErstelltAm = 0;
  double Heute = 0;  // the changed date it shows
};

// What OK makes of the text in the name field, seen from the dialog's folder (".wkn" added when
// the name has no extension).
using TSpeicherort = platform::ui::Eingabeort;
TSpeicherort SpeicherortDeuten(const std::string& ordner, const std::string& eingabe);

class TSaveDialogPlus : public TDateidialog {
 public:
  explicit TSaveDialogPlus(QWidget* parent = nullptr);
  ~TSaveDialogPlus() override;

  // Shows the dialog modally; the prepared save target, or nullptr when it ended otherwise.
  std::unique_ptr<files::TWKN_File> Ausfuehren(const Speicherangaben& angaben);
  // OK: checks the name, asks before an older format and prepares the save target.
  void Bestaetigen();

  // The folder the dialog shows when it opens; the home folder when it cannot be shown.
  std::function<std::string()> Startordner;
  // The button "Schlagwörter".
  std::function<void()> SchlagwoerterAufruf;

  QLineEdit* AutorFeld;
  QLineEdit* BemerkungFeld;
  QLabel* ErstelltWert;
  QLabel* GeaendertWert;
  QPushButton* SchlagwoerterButton;
  QComboBox* VersionSelector;

 private:
  std::unique_ptr<files::TWKN_File> ziel_;
  QString letzterName_;
  QString startName_;  // the name the dialog opened with
};

}  // namespace wirkon::dokumentdialoge
