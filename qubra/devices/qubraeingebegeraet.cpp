/*
 * Dialog that lists the stored COM-port instrument definitions by alias, maker and name, and
 * starts adding, editing and deleting them. The list is rebuilt from devices.ini each time the
 * dialog is shown and after every add, edit or delete, so it shows the file rather than a copy of
 * its own. Editing happens in TDeviceDialog through its Bearbeiten call. The edit and delete
 * buttons are enabled only while a row is selected.
 */
#include "qubra/devices/qubraeingebegeraet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"
#include "qubra/devices/devicedialog.h"
#include "qubra/devices/qubmessx.h"

namespace qubra {

TQubraEingebegeraetForm::TQubraEingebegeraetForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Serielle Geräte definieren");
  Liste = new QTreeWidget(this);
  Liste->setHeaderLabels({"Aliasname", "Hersteller", "Bezeichnung"});
  Liste->setRootIsDecorated(false);
  Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  Liste->setSelectionMode(QAbstractItemView::SingleSelection);
  // Sorting on the alias column keeps the rows in alias order, whatever the key order in the file.
  Liste->setSortingEnabled(true);
  Liste->sortByColumn(0, Qt::AscendingOrder);
  NeuBtn = new QPushButton("&Neu...", this);
  BearbeitenBtn = new QPushButton("&Bearbeiten...", this);
  LoeschenBtn = new QPushButton("&Löschen", this);
  SchliessenBtn = new QPushButton("Schließen", this);
  Definitionsdialog = new TDeviceDialog(this);

  auto* knoepfe = new QHBoxLayout;
  for (QPushButton* b : {NeuBtn, BearbeitenBtn, LoeschenBtn}) knoepfe->addWidget(b);
  knoepfe->addStretch();
  knoepfe->addWidget(SchliessenBtn);
  auto* alles = new QVBoxLayout(this);
  alles->addWidget(Liste);
  alles->addLayout(knoepfe);

  // The edit and delete buttons follow the selection. ListeFuellen disables them again after it
  // clears the selection.
  connect(Liste, &QTreeWidget::itemSelectionChanged, this, [this] {
    const bool gewaehlt = !GewaehlterAlias().empty();
    BearbeitenBtn->setEnabled(gewaehlt);
    LoeschenBtn->setEnabled(gewaehlt);
  });
  // A double click edits the row, the same as the edit button.
  connect(Liste, &QTreeWidget::itemDoubleClicked, this, [this] { BearbeitenKlick(); });
  connect(NeuBtn, &QPushButton::clicked, this, [this] { NeuKlick(); });
  connect(BearbeitenBtn, &QPushButton::clicked, this, [this] { BearbeitenKlick(); });
  connect(LoeschenBtn, &QPushButton::clicked, this, [this] { LoeschenKlick(); });
  connect(SchliessenBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// The alias comes from column 0 as UTF-8, the form GeraeteListe delivers and GeraetLesen takes.
// SingleSelection means at most one row is selected.
std::string TQubraEingebegeraetForm::GewaehlterAlias() const {
  const auto auswahl = Liste->selectedItems();
  return auswahl.isEmpty() ? std::string() : auswahl.front()->text(0).toStdString();
}

// The list is filled before the base class shows the dialog, so the dialog opens with the file's
// current contents.
void TQubraEingebegeraetForm::showEvent(QShowEvent* e) {
  ListeFuellen();
  QDialog::showEvent(e);
}

void TQubraEingebegeraetForm::ListeFuellen() {
  Liste->clear();
  for (const std::string& alias : GeraeteListe()) {
    // A key that leaves the file between listing and reading leaves only the alias in its row.
    const auto g = GeraetLesen(alias);
    auto* zeile = new QTreeWidgetItem(Liste);
    zeile->setText(0, QString::fromStdString(alias));
    if (g) {
      zeile->setText(1, QString::fromStdString(g->Definition.Firma));
      zeile->setText(2, QString::fromStdString(g->Definition.Name));
    }
  }
  Liste->clearSelection();
  BearbeitenBtn->setEnabled(false);
  LoeschenBtn->setEnabled(false);
}

// A new device starts with an empty old alias and a default definition.
void TQubraEingebegeraetForm::NeuKlick() {
  Definitionsdialog->Bearbeiten("Serielles Gerät hinzufügen", "", TGeraetedefinition());
  ListeFuellen();
}

void TQubraEingebegeraetForm::BearbeitenKlick() {
  const std::string alias = GewaehlterAlias();
  if (alias.empty()) return;
  const auto g = GeraetLesen(alias);
  // If the key has vanished, the dialog opens with a default definition under the selected alias.
  Definitionsdialog->Bearbeiten("Serielles Gerät bearbeiten", alias,
                                g ? g->Definition : TGeraetedefinition());
  ListeFuellen();
}

void TQubraEingebegeraetForm::LoeschenKlick() {
  const std::string alias = GewaehlterAlias();
  if (alias.empty()) return;
  const QString frage = QStringLiteral("Wollen Sie das serielle Gerät \"%1\" wirklich löschen?")
                            .arg(QString::fromStdString(alias));
  // Nothing is deleted unless the user answers yes.
  if (platform::ui::confirmBox(this, windowTitle(), frage) != platform::ui::IDYES) return;
  if (!GeraetLoeschen(alias))
    platform::ui::errorBox(
        this, windowTitle(),
        QStringLiteral("Die Gerätedatei \"%1\" konnte nicht geschrieben werden.\n%2")
            .arg(QString::fromStdString(Geraetedateiname()),
                 QString::fromStdString(GeraetedateiFehler())));
  // The list is refilled after a failed delete too, so it shows what the file holds.
  ListeFuellen();
}

}  // namespace qubra
