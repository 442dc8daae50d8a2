// The hand-over of a generated core program to qubra: the four exchange files in the exchange
// folder (the core program, the diagram as a document, its picture, the start values), message
// 1124, the generation commands of the menu "&Kernprogramm" and the start of qubra with the
// document's project.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wirkon/generator/kp_erzeuger.h"

class QDialog;

namespace wirkon::files {
class FileSink;
}

namespace wirkon::programm {

class TProgramm;

// The exchange folder followed directly by each file's name (the folder ends in "/"); all empty
// without a folder.
struct TAustauschpfade {
  std::string Kernprogramm;  // Wirkon.txt
  std::string Startwerte;    // Var.tmp
  std::string Projekt;       // projekt_.wkn
  std::string Bild;          // projekt_.bmp
};
TAustauschpfade AustauschpfadeBilden(const std::string& austauschordner);

// The lines of Var.tmp for a prepared generator: empty unless the option Startwerte is set.
generator::TZeilen Startwertzeilen(const generator::TKP_Erzeuger& erzeuger);
// Lines as the exchange files hold them: CP1252, each ended by CR LF.
std::string AlsAustauschtext(const generator::TZeilen& zeilen);

// The project of a document: the file (never a folder) of the document's name with the
// extension ".prj", found without case; empty when there is none.
std::string ProjektZumDokument(const std::string& dokument);

class TUebergabe {
 public:
  explicit TUebergabe(TProgramm& programm) : p_(programm) {}

  // "&Erzeugen und Transfer" (F9) and the tool button.
  void ErzeugenUndTransfer();
  // "Erzeugen und Transfer mit &Information" (Strg+F9).
  void ErzeugenMitInformation();
  // "Aufruf QUBRA-Projekt und Erzeugen etc." (Umschalt+Strg+F9).
  void AufrufQubraProjekt();

  // Writes the four files and sends 1124 to a registered qubra. False when the core program,
  // the picture or the start values could not be written (a box said so; nothing was sent).
  bool KernprogrammUebertragen();

  // Seams: showing a dialog modally (its result), the document writer's file layer, and the
  // start of a program with its arguments.
  std::function<int(QDialog&)> DialogZeigen;
  std::function<std::unique_ptr<files::FileSink>(const std::string&)> ProjektSchreiber;
  std::function<void(const std::string&, const std::vector<std::string>&)> ProgrammStarten;

 private:
  // The verdict of the consistency dialog after Vorbereiten.
  void Pruefen(bool mitInformation);
  bool Schreiben(const std::string& pfad, const std::string& inhalt);
  void ProjektdateiSchreiben(const std::string& pfad);
  void Neuzeichnen();

  TProgramm& p_;
};

}  // namespace wirkon::programm
