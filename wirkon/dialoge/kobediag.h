// The list editor of the predefined constants ("Konstantenliste bearbeiten"): the list box holds
// a working copy of the editor's lines, the three edits compose a line, and only OK puts the list
// box's lines back into the editor's list.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace wirkon::dialoge {

inline constexpr unsigned long kKonstantenlisteHilfe = 401;

class TKonstantenbearbeiten : public QDialog {
 public:
  explicit TKonstantenbearbeiten(QWidget* parent = nullptr);

  // Fills the list box with `liste`, runs the dialog modally and on OK replaces `liste` by the
  // list box's lines in order. True when OK ended it.
  bool Bearbeiten(std::vector<std::string>& liste);

  // The list box's lines.
  std::vector<std::string> Zeilen() const;
  // Clicking an entry: its three parts go into the edits (split as the constant dialog does).
  void EintragZeigen(int zeile);
  // "Ändern": the selected entry becomes the edits' line; nothing without a selection.
  void Aendern();
  // "Neu": the edits' line is appended.
  void Neu();
  // "Löschen": the selected entry goes; nothing without a selection.
  void Loeschen();

  QListWidget* AuswahlListe;
  QLineEdit* EName;
  QLineEdit* EWert;
  QLineEdit* EBeschreibung;
  QPushButton* EBearbeiten;
  QPushButton* ENeu;
  QPushButton* ELoeschen;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HilfeBtn;

 private:
  std::string Zeile() const;
  int Auswahl() const;
};

}  // namespace wirkon::dialoge
