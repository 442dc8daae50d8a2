// "Projekt speichern unter": the target file, and what the project file will carry: the remarks,
// whether it is an immediate-start project (compiled first when needed), which model-editor
// document goes with it and which program loads first. It shows the preview of the current output
// window that the project file stores. Created once with the main window and reused.
#pragma once

#include <QDialog>
#include <QImage>

#include <string>

#include "qubra/project/dateiauswahl.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class FilePanel;
}

namespace qubra {

class TProjektfenster;

// The model document that goes with the saved project.
enum class TWirkonwahl { Kein, Aktuell, Fremd };

// The project's file name for the model-document choice: the name (a folder may stand before
// it) without the extension of its last part, with ".prv" when a document goes with it, else
// ".prj".
std::string ProjektdateinameMitEndung(const std::string& name, bool mitWirkungsgefuege);

// Whether both paths name the same file on disk (device and inode); names resolve without
// regard to case. False when either is missing.
bool DieselbeDatei(const std::string& a, const std::string& b);

// Puts the model document for the project `neuerPfad` in place in the temp folder
// (Wirkungsgefuegedatei): Aktuell copies the one of `alterPfad`, Fremd the file `fremd`; neither
// copies a file onto itself. Kein deletes the one of `alterPfad`. Empty when done, else the
// German text of what failed (the temp folder then holds what it held before).
std::string WirkungsgefuegeBereitstellen(TWirkonwahl wahl, const std::string& alterPfad,
                                         const std::string& neuerPfad, const std::string& fremd);

class Tspeichernform : public QDialog, public TDateiauswahlfelder {
 public:
  explicit Tspeichernform(TProjektfenster& form);

  // Shows the dialog modally. Accepted: the remarks are in the temp folder's Bemerkungen.txt,
  // the model document for the new name is in place (or removed), and the main window's
  // Sofortstartmodus, MitWirkungsgefuege and WasZuerstLaden are set; the caller then writes the
  // project to Datei(). Anything else: nothing is to be saved.
  int ShowModal() { return exec(); }
  // After OK: the target, folder and file name.
  std::string Datei() const;
  // After OK: a file was there and the user agreed to replace it, so the caller writes without
  // asking again. The old file stays until the new one is complete.
  bool Ueberschreiben() const { return ueberschreiben_; }

  // The rules as the controls run them.
  void WirkonRegel();
  void edateiChange();
  void bdurchsuchenClick();
  void bspeichernClick();

  QPushButton* bspeichern;
  QPushButton* babbrechen;
  QPlainTextEdit* mBemerkungen;
  QFrame* bVorschau;
  QLabel* iVorschau;
  QCheckBox* cruntime;
  QLabel* iruntime;
  QGroupBox* gwirkon;
  QLabel* iwirkon;
  QRadioButton* rkeinwirkon;
  QRadioButton* raktuelleswirkon;
  QRadioButton* rfremdeswirkon;
  QLineEdit* efremdeswirkon;
  QPushButton* bdurchsuchen;
  QRadioButton* rqubra_zuerst_laden;
  QRadioButton* rwirkon_zuerst_laden;
  QRadioButton* rbeim_laden_fragen;
  QLabel* iqubra_zuerst_laden;
  QLabel* iwirkon_zuerst_laden;
  QLabel* ibeim_laden_fragen;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormShow();
  void FilterSetzen(int index);
  void efremdeswirkonChange();
  void VorschauZeigen(const QImage& bild);
  void Symbole();
  TWirkonwahl Wirkonwahl() const;
  void AlsOk();

  TProjektfenster& form_;
  bool ueberschreiben_ = false;
};

// The dialog of the running program (made by the main window); null before.
extern Tspeichernform* Speichernform;

}  // namespace qubra
