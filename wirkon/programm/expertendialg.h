// The monitoring and settings dialog ("Überwachungs- und Einstellungsdialog") for advanced
// users: a listing of the editor's state and configuration, four configuration flags, and
// freestyle generation, where the user composes a core program from the generator's blocks.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "wirkon/generator/kp_erzeuger.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace wirkon::programm {

struct TEinstellungen;
class TProgramm;

// What the listing shows.
struct TUeberwachung {
  std::string Programmordner;  // with its trailing "/"
  std::string Qubraordner;     // the folder qubra is started from, with its trailing "/"
  unsigned long QubraFenster = 0;
  std::string Dokumentname;
  std::string Dokumentordner;
  bool Geaendert = false;
  std::string Autor;
  std::string Pfad;
  std::array<std::string, 5> Dateien;
  bool InfoZeigen = true;
  bool StillerImport = true;
  bool Qubra99Bevorzugen = true;
  std::string Standardbefehl;  // the document type's open command, empty when none
};
std::vector<std::string> Ueberwachungsliste(const TUeberwachung& u);

// The composed program and its selected line (-1: none).
struct TFreistilprogramm {
  std::vector<std::string> Zeilen;
  int Auswahl = -1;

  // Before the selected line when there is one inside the list, else appended.
  void Einfuegen(std::string_view block);
  void Hoch();
  void Runter();
  void Weg();
  // A preset by its entry (0 "Manuell" ... 6): cleared, then its blocks appended.
  void Vorgabe(int eintrag);
};

struct TVorgabe {
  const char* Name;
  std::vector<int> Bloecke;  // positions 1 to 35 in the block list
};
const std::vector<TVorgabe>& Vorgaben();

inline constexpr const char* kFreistilRegel = "//-------------------------------------------------";
inline constexpr const char* kFreistilTitel = "//-- Freestyle Kernprogramm: Erzeugt mit Wirkon --";

// After Vorbereiten: `ziel` becomes the target and is cleared, the indentation emptied, the
// three header lines written, then each line's block by its name; a line that names no block
// writes nothing.
void FreistilSchreiben(generator::TKP_Erzeuger& erzeuger, const std::vector<std::string>& programm,
                       generator::TZeilen& ziel);

class TExpertenDialg : public QDialog {
 public:
  explicit TExpertenDialg(TProgramm& programm, QWidget* parent = nullptr);

  // The state the listing shows, from the program.
  TUeberwachung Ueberwachung() const;
  // "Erzeugen": the editor's generator prepares the diagram without the consistency dialog and
  // writes the composed program into the text window; nothing is saved or sent.
  void Erzeugen();
  // The list `Programm` shows the model again (after every command).
  void ProgrammAnzeigen();

  TFreistilprogramm Freistil;

  QTabWidget* Seiten;
  QPlainTextEdit* Memo1;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  QListWidget* Elemente;
  QListWidget* Programm;
  QComboBox* ModusSel;
  QToolButton* Einfueg;
  QToolButton* Hoch;
  QToolButton* Runter;
  QToolButton* Weg;
  QPushButton* erzeug;
  QPushButton* Schliessen;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Einfuegen();
  void AuswahlUebernehmen();
  TProgramm& p_;
  bool zeigt_ = false;
};

}  // namespace wirkon::programm
