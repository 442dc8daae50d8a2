// The list of the COM-port instrument definitions ("Serielle Geräte definieren").
#pragma once

#include <QDialog>

#include <string>

class QTreeWidget;
class QPushButton;

namespace qubra {

class TDeviceDialog;

class TQubraEingebegeraetForm : public QDialog {
 public:
  explicit TQubraEingebegeraetForm(QWidget* parent = nullptr);

  // The alias of the selected row; empty when none.
  std::string GewaehlterAlias() const;

  QTreeWidget* Liste;  // "Aliasname", "Hersteller", "Bezeichnung"
  QPushButton* NeuBtn;
  QPushButton* BearbeitenBtn;
  QPushButton* LoeschenBtn;
  QPushButton* SchliessenBtn;
  TDeviceDialog* Definitionsdialog;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ListeFuellen();
  void NeuKlick();
  void BearbeitenKlick();
  void LoeschenKlick();
};

}  // namespace qubra
