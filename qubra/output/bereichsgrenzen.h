// The range-limits window `Tbereichsgrenzen`: an MDI child of the main window that edits the
// active data set's range limits in a grid with an autoscale box per row, and runs the data-set
// commands of the main window's menu. Every switch to another child window commits the list;
// OK commits and closes; Cancel brings back temp.dat as it was when the window was created.
// The work on list and grid lies in TBereichsgrenzenBearbeitung; this form shows it.
#pragma once

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "qubra/frame/mdiactivation.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/fqubrang_bearbeitung.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qubra {

class THauptfenster;
class TAutoScaleCheckBox;

// What a file dialog of the data-set commands is asked for.
struct TDateiauswahl {
  bool speichern = false;
  std::string dateiname;  // proposed name ("*.dat", or a name)
  std::string filter;     // the original's form: "Text (*.x)|*.x|..."
  std::string ordner;     // start folder
};
// The file dialog as the program shows it: nullopt when cancelled.
std::optional<std::string> DateiauswahlZeigen(QWidget* parent, const TDateiauswahl& auswahl);

// "Umbenennen": the active data set's name, old and new.
class Trenameset : public QDialog {
 public:
  explicit Trenameset(QWidget* parent);
  QLineEdit* eid_oldname;
  QLineEdit* eid_newname;
};

// "Datensatz-Info:": the information line of a data-set file that is saved.
class Tinfo_dialog : public QDialog {
 public:
  explicit Tinfo_dialog(QWidget* parent);
  QPlainTextEdit* mid_infofeld;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

class Tbereichsgrenzen : public QWidget, public TBereichsgrenzenFenster, public TEingabefenster {
 public:
  // FormCreate: copies temp.dat to bereich.alt and builds grid and boxes.
  explicit Tbereichsgrenzen(THauptfenster& form);
  ~Tbereichsgrenzen() override;

  enum class Modalergebnis { Keines, OK, Ignorieren };

  void FormActivate();
  void FormDeactivate();
  void bOKClick();
  void bAbbruchClick();
  void OkDruecken() override { bOKClick(); }

  // Data-set commands of the main window's menu.
  void DatensatzWaehlen(int n);
  void KopierenNachDatensatz(int n);
  void TauschenMitDatensatz(int n);
  void DatensatzUmbenennen();
  void DatensatzLaden();
  void DatensatzSpeichern();
  void DatensatzAnzeigeAktualisieren();

  // Variable-list commands (variablenbefehle.cpp). The tidy-up keeps exactly the core program's
  // output variables and the self-defined ones, and clears vanished ones from graf.dat and the
  // output windows' elements; the others define, edit and delete self-defined variables.
  void VariablenlisteBereinigen();
  void NeueVariableDefinieren();
  void SelbstdefinierteVariableEditieren();
  void SelbstdefinierteVariableLoeschen();

  // Commits the list as a switch to another window does, and reads temp.dat again as the
  // activation does: around changes to temp.dat made without the window.
  void ListeUebernehmen();
  void ListeNeuLesen();

  // The all-rows switch (a left press on the header of the autoscale column).
  void AlleAutoskalierenUmschalten();
  void AutoskalierungGeaendert(TAutoScaleCheckBox* box);

  TBereichsgrenzenBearbeitung& Bearbeitung() { return b_; }
  QTableWidget* sggrenzen = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bAbbruch = nullptr;
  // Box of row i (1..255); index 0 is unused.
  std::array<TAutoScaleCheckBox*, MaxBereichsvariablen + 1> Autoskalierung{};
  Modalergebnis ModalResult = Modalergebnis::Keines;
  // The file dialogs of the data-set commands (tests put their own answers here).
  std::function<std::optional<std::string>(const TDateiauswahl&)> DateiWaehlen;

  // TBereichsgrenzenFenster
  void InitialisierungSetzen(bool an) override { b_.Initialisierung = an; }
  void DatensatzAnzeigen(const TBereichsgrenzenliste&) override { DatensatzAnzeigeAktualisieren(); }
  std::int32_t AutoskalierungSetzen(int zeile, std::int32_t flags) override;
  void ZeilenAnzeigen(int gefunden) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Editor;
  class Kopf;
  void lesen();
  void gitterZeigen();
  void boxenZeigen();
  void layoutSetzen();
  void boxenPlatzieren();
  void editorGeaendert(int zeile, int spalte, const QString& text);
  void aktuelleZelleGeaendert(int zeile, int spalte);
  // Writes the grid's limits to temp.dat; the caller has checked the temp folder.
  void grenzenUebernehmen();
  bool formCloseQuery();
  void formClose();
  QMdiSubWindow* unterfenster() const;

  THauptfenster& form_;
  TBereichsgrenzenBearbeitung b_;
  bool geschlossen_ = false;
  int maxHoehe_ = QWIDGETSIZE_MAX;
  int minHoehe_ = 0;
  // The open cell editor and its cell (grid rows counted from 1).
  QLineEdit* editor_ = nullptr;
  int editorZeile_ = -1, editorSpalte_ = -1;
  MdiActivationTracker aktivierung_;
};

// F7 and its runtime twin: restores or creates the window.
void mbereichsgrenzenClick(THauptfenster& form);
// The open window of the main window, nullptr when closed.
Tbereichsgrenzen* BereichsgrenzenfensterVon(const THauptfenster& form);
// Connects F7, the data-set items of the menu bar and the run control's opening of the window.
// The end-of-run autoscaling and the core program's autoscale request go around an open window:
// it commits its list before, and reads again after.
void BereichsgrenzenfensterAnbinden(THauptfenster& form);

}  // namespace qubra
