// The list of all symbols: a plain text that describes every symbol of the diagram by kind, and
// the dialog "Liste aller Symbole" that shows it and saves it as a text file.
#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "wirkon/core/listevisuellerobjekte.h"

class QPlainTextEdit;
class QPushButton;

namespace wirkon::editor {

// The lines of the list, each already indented by five blanks per level.
std::vector<std::string> SymbolListe(const core::TListeVisuellerObjekte& diagramm,
                                     std::string_view dokumentname);

// Writes the lines in CP1252, each ended by CR LF, under a temporary name that then replaces
// the file; false (the file as it was) on failure, with the system's reason in `fehler`.
bool ListeSchreiben(const std::vector<std::string>& zeilen, const std::string& pfad,
                    std::string* fehler);

class TListeAllerSymboleDialog : public QDialog {
 public:
  explicit TListeAllerSymboleDialog(QWidget* parent = nullptr);

  // Fills the text with the lines and shows the dialog modally.
  void Zeigen(const std::vector<std::string>& zeilen);
  // "Speichern als...": asks for a file and writes the lines; false when cancelled or failed.
  bool SpeichernAls();

  QPlainTextEdit* EMemo;
  QPushButton* SpeichernKnopf;
  QPushButton* OKBtn;

 private:
  std::vector<std::string> zeilen_;
};

}  // namespace wirkon::editor
