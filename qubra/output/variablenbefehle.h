// The dialogs of the variable-list commands of the range-limits window: defining or editing one
// self-defined variable (`Tnew_var`), and the lists to delete (`Tfdel_var`) or edit (`Tfedit_var`)
// one. They are made once with the window's binding and centre themselves on the main window;
// the file work lies in fqubrang_variablen.
#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qubra {

class Tbereichsgrenzen;

// "Laufvariable definieren": a name (at most 19 characters) and its formula (at most 90); OK only
// while both hold text.
class Tnew_var : public QDialog {
 public:
  explicit Tnew_var(QWidget* parent);
  QLineEdit* eid_var;
  QLineEdit* eid_formula;
  QPushButton* bok;
  QPushButton* babbruch;
  // 0 a new variable, 1 the formula of an existing one (the caller fills both fields).
  std::uint8_t Bearbeiten = 0;

  void FormShow();
  void eid_varChange();
  // A new name that exists already is only warned about: the start refuses the duplicate.
  void bokClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

// The list of self-defined variables; a click on one acts on it at once, "Schließen" ends.
class TVariablenlistendialog : public QDialog {
 public:
  TVariablenlistendialog(QWidget* parent, const char* name, const char* titel);
  QListWidget* mid_listbox;
  QPushButton* bfertig;
  // The window whose list is read again after a change.
  QPointer<Tbereichsgrenzen> Fenster;

  virtual void FormShow() = 0;
  virtual void mid_listboxClick() = 0;

 protected:
  void showEvent(QShowEvent* event) override;
};

// "Variablen löschen": the names as they stand; a click asks and deletes.
class Tfdel_var : public TVariablenlistendialog {
 public:
  explicit Tfdel_var(QWidget* parent);
  void FormShow() override;
  void mid_listboxClick() override;
};

// "Variablen editieren": the names trimmed; a click opens `Tnew_var` with the formula.
class Tfedit_var : public TVariablenlistendialog {
 public:
  explicit Tfedit_var(QWidget* parent);
  void FormShow() override;
  void mid_listboxClick() override;
};

// Made once with the window's binding, over the main window.
void VariablendialogeErzeugen(QWidget* hauptfenster);

}  // namespace qubra
