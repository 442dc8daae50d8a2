// The author dialog: a document converted from the first format gets its author and
// description.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wirkon::dokumentdialoge {

class TAutorDialog : public QDialog {
 public:
  explicit TAutorDialog(QWidget* parent = nullptr);
  // Shows the dialog with empty edits; author and description when it closed with OK.
  std::optional<std::pair<std::string, std::string>> Ausfuehren();

  QLabel* Hinweis;
  QLineEdit* AutorFeld;
  QLineEdit* BemerkungFeld;
  QPushButton* OKButton;
};

}  // namespace wirkon::dokumentdialoge
