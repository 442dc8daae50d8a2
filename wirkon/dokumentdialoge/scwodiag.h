// The keyword dialog: the document's keywords, chosen from an overview that the user extends.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wirkon::dokumentdialoge {

inline constexpr int kSchlagwortEingabeLaenge = 26;

class TSchlagwoerterDlg : public QDialog {
 public:
  // The overview starts with the default keywords.
  explicit TSchlagwoerterDlg(const std::vector<std::string>& uebersicht, QWidget* parent = nullptr);

  // Shows the dialog modally on the document's keywords; every change goes to them at once.
  void Bearbeiten(const std::string& dokumentname, std::vector<std::string>& schlagwoerter);
  // The overview as it stands (written back to the default keywords at program end).
  std::vector<std::string> Uebersicht() const;

  // "Übernehmen": the typed keyword joins the overview unless it holds it already.
  void Uebernehmen();
  // "<-" or a double click in the overview: the selected entry joins the document's keywords.
  void Hinzufuegen();
  // "X": deletes the selected keyword.
  void Loeschen();

  QGroupBox* Gruppe;
  QListWidget* Schlagwoerter;
  QListWidget* SWUebersicht;
  QLineEdit* Eingabe1;
  QPushButton* UebernehmenButton;
  QPushButton* HinzufuegenButton;
  QPushButton* LoeschenButton;
  QPushButton* SchliessenButton;

 private:
  void Anzeigen();

  std::vector<std::string>* woerter_ = nullptr;
};

}  // namespace wirkon::dokumentdialoge
