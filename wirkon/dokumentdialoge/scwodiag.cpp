/*
 * Builds the keyword dialog with two lists: the document's keywords on the left and an overview of
 * known words on the right. Bearbeiten binds woerter_ to the caller's vector for the length of the
 * modal run. Adding and deleting therefore change that vector directly, and Anzeigen rebuilds the
 * left list from it. Words typed into Eingabe1 join only the overview, and Uebersicht returns the
 * overview for the caller to keep.
 */
#include "wirkon/dokumentdialoge/scwodiag.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wirkon::dokumentdialoge {

TSchlagwoerterDlg::TSchlagwoerterDlg(const std::vector<std::string>& uebersicht, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("SchlagwoerterDlg"));
  setWindowTitle(QStringLiteral("Schlagwörter"));
  auto* layout = new QGridLayout(this);
  Gruppe = new QGroupBox(this);
  Gruppe->setObjectName(QStringLiteral("Gruppe"));
  auto* gruppe = new QVBoxLayout(Gruppe);
  Schlagwoerter = new QListWidget(Gruppe);
  Schlagwoerter->setObjectName(QStringLiteral("Schlagwoerter"));
  gruppe->addWidget(Schlagwoerter);
  // The keyword group spans all four rows of the first column.
  layout->addWidget(Gruppe, 0, 0, 4, 1);

  HinzufuegenButton = new QPushButton(QStringLiteral("<-"), this);
  HinzufuegenButton->setObjectName(QStringLiteral("HinzufuegenButton"));
  LoeschenButton = new QPushButton(QStringLiteral("X"), this);
  LoeschenButton->setObjectName(QStringLiteral("LoeschenButton"));
  layout->addWidget(HinzufuegenButton, 1, 1);
  layout->addWidget(LoeschenButton, 2, 1);

  SWUebersicht = new QListWidget(this);
  SWUebersicht->setObjectName(QStringLiteral("SWUebersicht"));
  // The overview starts from the words passed in, in their order.
  for (const auto& wort : uebersicht) SWUebersicht->addItem(QString::fromStdString(wort));
  layout->addWidget(SWUebersicht, 0, 2, 2, 2);
  Eingabe1 = new QLineEdit(this);
  Eingabe1->setObjectName(QStringLiteral("Eingabe1"));
  Eingabe1->setMaxLength(kSchlagwortEingabeLaenge);
  UebernehmenButton = new QPushButton(QStringLiteral("Übernehmen"), this);
  UebernehmenButton->setObjectName(QStringLiteral("UebernehmenButton"));
  layout->addWidget(Eingabe1, 2, 2);
  layout->addWidget(UebernehmenButton, 2, 3);
  SchliessenButton = new QPushButton(QStringLiteral("Schließen"), this);
  SchliessenButton->setObjectName(QStringLiteral("SchliessenButton"));
  layout->addWidget(SchliessenButton, 3, 3);

  connect(UebernehmenButton, &QPushButton::clicked, this, [this] { Uebernehmen(); });
  connect(HinzufuegenButton, &QPushButton::clicked, this, [this] { Hinzufuegen(); });
  // Double-clicking an overview word adds it just like the "<-" button.
  connect(SWUebersicht, &QListWidget::itemDoubleClicked, this, [this] { Hinzufuegen(); });
  connect(LoeschenButton, &QPushButton::clicked, this, [this] { Loeschen(); });
  connect(SchliessenButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TSchlagwoerterDlg::Bearbeiten(const std::string& dokumentname,
                                   std::vector<std::string>& schlagwoerter) {
  Gruppe->setTitle(QStringLiteral("Schlagwörter zu ") + QString::fromStdString(dokumentname));
  // Valid only during exec; it is cleared afterwards, so later calls of Hinzufuegen or Loeschen
  // change nothing.
  woerter_ = &schlagwoerter;
  Anzeigen();
  exec();
  woerter_ = nullptr;
}

std::vector<std::string> TSchlagwoerterDlg::Uebersicht() const {
  std::vector<std::string> woerter;
  for (int i = 0; i < SWUebersicht->count(); ++i)
    woerter.push_back(SWUebersicht->item(i)->text().toStdString());
  return woerter;
}

void TSchlagwoerterDlg::Uebernehmen() {
  const QString wort = Eingabe1->text();
  // Compared with case: "Energie" and "energie" are two entries.
  if (SWUebersicht->findItems(wort, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
    SWUebersicht->addItem(wort);
  // Cleared even when the word was already there.
  Eingabe1->clear();
}

void TSchlagwoerterDlg::Hinzufuegen() {
  const QListWidgetItem* eintrag = SWUebersicht->currentItem();
  if (!eintrag || !woerter_) return;
  // Appends even when the word is already in the list, so it can appear twice.
  woerter_->push_back(eintrag->text().toStdString());
  Anzeigen();
}

void TSchlagwoerterDlg::Loeschen() {
  const int i = Schlagwoerter->currentRow();
  // Rows match vector positions because Anzeigen lists the vector in order; -1 means no row is
  // chosen.
  if (i < 0 || !woerter_ || i >= static_cast<int>(woerter_->size())) return;
  woerter_->erase(woerter_->begin() + i);
  // Relists, so the rows match the vector again after the erase.
  Anzeigen();
}

void TSchlagwoerterDlg::Anzeigen() {
  Schlagwoerter->clear();
  if (!woerter_) return;
  for (const auto& wort : *woerter_) Schlagwoerter->addItem(QString::fromStdString(wort));
}

}  // namespace wirkon::dokumentdialoge
