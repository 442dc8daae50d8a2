// The file choice that open and save dialogs share: the name field, the file list of the current
// folder under a mask, the folder list, the drive list and the filter list. Names are listed
// without regard to case; the drive list shows the roots the platform reports.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace platform::ui {

class FilePanel : public QWidget {
 public:
  // `maske`: one or more masks separated by ";" ("*.prj; *.prv").
  FilePanel(const QString& maske, const QString& filter, QWidget* parent);

  // The current folder, without trailing separator ("/" for the root).
  std::string Ordner() const { return ordner_; }
  // Makes a folder current and lists it; false (nothing changed) when it is no folder.
  bool OrdnerSetzen(const std::string& ordner);
  // Lists the current folder again.
  void Aktualisieren();
  // Where the name field leads from the current folder (EingabePfad).
  std::string Pfad() const;

  // The file list's mask as given (a filter choice sets it); lists the folder again.
  void MaskeSetzen(const QString& maske);
  const QString& Maske() const { return maske_; }

  // The name field changed (typed or set); a file was double-clicked.
  std::function<void()> NameGeaendert;
  std::function<void()> DateiGewaehlt;
  // The folder changed (by the folder or drive list, or OrdnerSetzen).
  std::function<void()> OrdnerGeaendert;

  QLabel* DateinameBeschriftung;
  QLineEdit* DateinameFeld;
  QListWidget* Dateiliste;
  // The current folder with a trailing "/".
  QLabel* Ordneranzeige;
  QListWidget* Ordnerliste;
  QComboBox* Laufwerksliste;
  QComboBox* Filterliste;

 private:
  void OrdnerEintragGewaehlt(QListWidgetItem* eintrag);

  QString maske_;
  QStringList masken_;
  std::string ordner_;
};

// The pieces of a mask list: split at ";", blanks around each piece dropped, empty pieces left
// out.
QStringList MaskenTeilen(const QString& maske);

// Where a text typed into a name field leads from `ordner`: an absolute path as it stands, any
// other below the folder; "\" counts as "/", and "." and ".." are resolved.
std::string EingabePfad(const std::string& ordner, const std::string& eingabe);

// What a text typed into a name field means from `ordner`.
struct Eingabeort {
  enum Deutung {
    Datei,        // a file: a name without extension gets the first of the endings whose file
                  // exists, else the first ending
    Ordner,       // an existing folder: the dialog opens it
    OrdnerFehlt,  // the folder the name lies in (or the folder typed) is not there
    Nichts,       // nothing but blanks typed
  } Art;
  std::string Pfad;  // the file, the folder to open, or the missing folder
};
// `endungen` like ".prj"; ".*" adds nothing. Folders are found without regard to case.
Eingabeort EingabeDeuten(const std::string& ordner, const std::string& eingabe,
                         const std::vector<std::string>& endungen);

}  // namespace platform::ui
