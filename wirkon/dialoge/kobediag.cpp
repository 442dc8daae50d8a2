/*
 * Lets the user edit a list of constant lines in a modal dialog. Bearbeiten copies the lines into
 * the list box, and every change made with Ändern, Neu and Löschen works only on that copy. Zeilen
 * reads the copy back, and only an accepted dialog writes it into the caller's vector. Clicking an
 * entry splits it into the three edits, and Zeile joins the edits into one line again with
 * KonstantenzeileBilden.
 */
#include "wirkon/dialoge/kobediag.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "wirkon/core/hilfe.h"
#include "wirkon/dialoge/konstoptionendia.h"
#include "wirkon/dialoge/symboloptionen.h"

namespace wirkon::dialoge {

TKonstantenbearbeiten::TKonstantenbearbeiten(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Konstantenliste bearbeiten"));
  AuswahlListe = new QListWidget;
  AuswahlListe->setObjectName(QStringLiteral("AuswahlListe"));
  EName = new QLineEdit;
  EWert = new QLineEdit;
  EBeschreibung = new QLineEdit;
  EBearbeiten = new QPushButton(QStringLiteral("Ändern"));
  ENeu = new QPushButton(QStringLiteral("Neu"));
  ELoeschen = new QPushButton(QStringLiteral("Löschen"));
  OKBtn = new QPushButton(QStringLiteral("OK"));
  CancelBtn = new QPushButton(QStringLiteral("Abbrechen"));
  HilfeBtn = new QPushButton(QStringLiteral("Hilfe"));
  // With auto-default off, pressing Enter in an edit triggers only OK, the one default button, and
  // not whichever button last had focus.
  for (QPushButton* b : {EBearbeiten, ENeu, ELoeschen, CancelBtn, HilfeBtn})
    b->setAutoDefault(false);
  OKBtn->setDefault(true);

  auto* felder = new QGridLayout;
  felder->addWidget(new QLabel(QStringLiteral("Name")), 0, 0);
  felder->addWidget(EName, 0, 1);
  felder->addWidget(new QLabel(QStringLiteral("Wert")), 1, 0);
  felder->addWidget(EWert, 1, 1);
  felder->addWidget(new QLabel(QStringLiteral("Beschreibung")), 2, 0);
  felder->addWidget(EBeschreibung, 2, 1);
  auto* bearbeiten = new QHBoxLayout;
  for (QPushButton* b : {EBearbeiten, ENeu, ELoeschen}) bearbeiten->addWidget(b);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  for (QPushButton* b : {OKBtn, CancelBtn, HilfeBtn}) knoepfe->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(AuswahlListe);
  layout->addLayout(felder);
  layout->addLayout(bearbeiten);
  layout->addLayout(knoepfe);

  connect(AuswahlListe, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* e) { EintragZeigen(AuswahlListe->row(e)); });
  connect(EBearbeiten, &QPushButton::clicked, this, [this] { Aendern(); });
  connect(ENeu, &QPushButton::clicked, this, [this] { Neu(); });
  connect(ELoeschen, &QPushButton::clicked, this, [this] { Loeschen(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HilfeBtn, &QPushButton::clicked, this,
          [this] { core::HilfeKontext(this, kKonstantenlisteHilfe); });
}

bool TKonstantenbearbeiten::Bearbeiten(std::vector<std::string>& liste) {
  // Clearing first lets the same dialog object be run again with a new list.
  AuswahlListe->clear();
  for (const std::string& z : liste) AuswahlListe->addItem(QS(z));
  // On cancel, `liste` stays exactly as it came in.
  if (exec() != QDialog::Accepted) return false;
  liste = Zeilen();
  return true;
}

std::vector<std::string> TKonstantenbearbeiten::Zeilen() const {
  std::vector<std::string> z;
  z.reserve(static_cast<std::size_t>(AuswahlListe->count()));
  for (int i = 0; i < AuswahlListe->count(); ++i) z.push_back(Std(AuswahlListe->item(i)->text()));
  return z;
}

int TKonstantenbearbeiten::Auswahl() const {
  const int i = AuswahlListe->currentRow();
  // currentRow can point at a row that is not selected. Such a row yields -1, so Ändern and
  // Löschen act only on a visibly selected entry.
  return AuswahlListe->currentItem() && AuswahlListe->currentItem()->isSelected() ? i : -1;
}

std::string TKonstantenbearbeiten::Zeile() const {
  // Empty edits still give a line: all three empty yields " =" (a blank, then "="), which splits
  // back into three empty parts.
  return KonstantenzeileBilden(
      {Std(EBeschreibung->text()), Std(EName->text()), Std(EWert->text())});
}

void TKonstantenbearbeiten::EintragZeigen(int zeile) {
  if (zeile < 0 || zeile >= AuswahlListe->count()) return;
  const TKonstantenzeile z = KonstantenzeileZerlegen(Std(AuswahlListe->item(zeile)->text()));
  EName->setText(QS(z.Name));
  EWert->setText(QS(z.Wert));
  EBeschreibung->setText(QS(z.Beschreibung));
}

void TKonstantenbearbeiten::Aendern() {
  const int i = Auswahl();
  // The edits are not checked, so any text the user typed replaces the entry as it is.
  if (i >= 0) AuswahlListe->item(i)->setText(QS(Zeile()));
}

// Appends even with nothing selected and even when an equal line already exists.
void TKonstantenbearbeiten::Neu() { AuswahlListe->addItem(QS(Zeile())); }

void TKonstantenbearbeiten::Loeschen() {
  const int i = Auswahl();
  // takeItem removes the item from the list box and hands it over, so it has to be deleted here.
  if (i >= 0) delete AuswahlListe->takeItem(i);
}

}  // namespace wirkon::dialoge
