// The start-values window `Tvarwindow`: an MDI child of the main window that shows var.dat in a
// grid of its five columns. Every switch to another child window commits the grid; OK commits
// and closes; Cancel brings back var.dat as it was when the window was created. Closing a window
// whose grid was editable while a core program runs restarts the run with the new values. The
// work on the rows lies in TStartwerteBearbeitung; this form shows it.
#pragma once

#include <QWidget>

#include "qubra/editors/startwerte.h"
#include "qubra/frame/mdiactivation.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

class QMdiSubWindow;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qubra {

class THauptfenster;

class Tvarwindow : public QWidget, public TEingabefenster {
 public:
  // FormCreate: backs var.dat up to start.alt and chooses the mode.
  explicit Tvarwindow(THauptfenster& form);
  ~Tvarwindow() override;

  enum class Modalergebnis { Keines, OK, Abbruch, Ignorieren };

  void FormActivate();
  void FormDeactivate();
  void bokClick();
  void bAbbruchClick();
  void bneuClick();
  void bvorgabeClick();
  void bletzterwertClick();
  // The main window commits the window (before a start, a save, a mode switch, on closing):
  // the commit restarts no run, since the caller decides what runs next.
  void OkDruecken() override;

  // Selects "Neuer W." of start value k (from 1) without opening its editor.
  void NeuerWertWaehlen(int zeile);

  TStartwerteBearbeitung& Bearbeitung() { return b_; }
  QTableWidget* sgvars = nullptr;
  QToolButton* bneu = nullptr;
  QToolButton* bvorgabe = nullptr;
  QToolButton* bletzterwert = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bAbbruch = nullptr;
  Modalergebnis ModalResult = Modalergebnis::Keines;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Editor;
  class Gitter;
  void gitterZeigen();
  // The open cell editor's text into its cell, then every cell into the rows.
  void gitterUebernehmen();
  void hoehenGrenzenSetzen();
  bool formCloseQuery();
  void formClose();
  void schliessen();
  QMdiSubWindow* unterfenster() const;

  THauptfenster& form_;
  TStartwerteBearbeitung b_;
  bool geschlossen_ = false;
  bool vomProgramm_ = false;
  bool ungespeichert_ = false;
  MdiActivationTracker aktivierung_;
};

// F6 and its runtime twin: restores or creates the window.
void mstartwerteClick(THauptfenster& form);
// The open window of the main window, nullptr when closed.
Tvarwindow* StartwertefensterVon(const THauptfenster& form);
// Connects F6 and run control's opening of the window at a faulty start value.
void StartwerteAnbinden(THauptfenster& form);

}  // namespace qubra
