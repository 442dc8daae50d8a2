// The start dialog for the graph-data storage slots `Tstartdialog` ("Kernprogramm ist nun
// startbereit"): made once by its binding and shown modally by run control when a run starts
// with a previous run's data present. The user chooses the slot that keeps the previous run (or
// none), whether the slot rolls on after each run, and which slots the graphs draw beside the
// current run.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qubra {

class THauptfenster;

// The state of a slot's drawing box: enabled when the slot is in use or chosen to receive the
// previous run, checked when enabled and the stored choice says so.
struct TZeichenbox {
  bool frei = false;
  bool an = false;
  bool operator==(const TZeichenbox&) const = default;
};
TZeichenbox ZeichenboxZustand(bool belegt, bool gewaehlt, bool vorgabe);

class Tstartdialog : public QDialog {
 public:
  explicit Tstartdialog(THauptfenster& form);

  // Modal; 1 OK, anything else "Abbruch".
  int ShowModal();

  // Index 0 unused; 1..4 the slots.
  QCheckBox* cid_used[5] = {};
  QRadioButton* rid_save[5] = {};
  QCheckBox* cid_graphzeichnen[5] = {};
  QRadioButton* rid_clear;
  QCheckBox* cid_roll;
  QLabel* lzeichnen;
  QPushButton* bok;
  QPushButton* babbruch;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void done(int ergebnis) override;

 private:
  void FormShow();
  void ZeichenboxenAktualisieren();
  void OkAusfuehren();
  // Some output window holds a graph element.
  bool GraphVorhanden() const;

  THauptfenster& form_;
  QButtonGroup* gruppe_;
};

// The dialog of the running main window (nullptr before its binding and after the main window,
// which owns it, is gone).
Tstartdialog* Startdialog();
// Makes the dialog for the main window and hands it to run control's start.
Tstartdialog& StartdialogAnbinden(THauptfenster& form);

}  // namespace qubra
