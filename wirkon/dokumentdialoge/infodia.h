// The information dialog: the document's name, author, description and dates.
#pragma once

#include <QDialog>

#include <string>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wirkon::dokumentdialoge {

inline constexpr char kVersionstext[] = "Wirkon Version 1.5d";

struct Dokumentangaben {
  std::string Dokumentname;
  std::string Autor;
  std::string Beschreibung;
  double ErstelltAm = 0;
  double GeaendertAm = 0;
};

class TInfoDialog : public QDialog {
 public:
  explicit TInfoDialog(QWidget* parent = nullptr);
  // Fills the dialog from the document.
  void Fuellen(const Dokumentangaben& angaben);
  // Fills and shows it modally.
  void Zeigen(const Dokumentangaben& angaben);

  QGroupBox* Informationen;
  QLabel* AutorText;
  QPlainTextEdit* Beschreibung;
  QLabel* ErstelltText;
  QLabel* GeaendertText;
  QLabel* Versionstext;
  QPushButton* OKButton;
};

}  // namespace wirkon::dokumentdialoge
