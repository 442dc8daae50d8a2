/*
 * Edits a value takeover symbol. The general page holds the description, a "Typ" group that
 * chooses between a trigger number from 1 to 4 and a typed condition, and the base's colour and
 * size groups; the label page holds one description group. ArtUmschalten enables either the number
 * buttons or the condition edit to match the chosen type. It runs on each type click and after
 * filling. Schreiben stores only the chosen type's field and leaves the other type's stored value
 * as it was.
 */
#include "wirkon/dialoge/wertuoptionendia.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "wirkon/symbols/wertuebe.h"

namespace wirkon::dialoge {

using core::TSymbol;
using symbols::TWertUebernahme;

TWertuOptionen::TWertuOptionen(QWidget* parent)
    : TSymbolOptionen({QStringLiteral("Eigenschaften der Wertübernahme"),
                       QSize(431, 383),
                       QPoint(419, 263),
                       QStringLiteral("Algemeines"),
                       {701, 702}},
                      parent) {
  BeschreibungEdit = new QLineEdit;
  BedingungEdit = new QLineEdit;
  TexteingabeBegrenzen(BeschreibungEdit);
  TexteingabeBegrenzen(BedingungEdit);
  DurchAusloeser = new QRadioButton(QStringLiteral("aktiviert durch Auslöser"));
  DurchBedingung = new QRadioButton(QStringLiteral("aktiviert durch Bedingung"));
  // Two separate button groups keep the type choice and the number choice each exclusive within
  // itself but independent of each other.
  auto* typGruppe = new QButtonGroup(this);
  typGruppe->addButton(DurchAusloeser);
  typGruppe->addButton(DurchBedingung);
  auto* nummerGruppe = new QButtonGroup(this);
  auto* nummern = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    Nummer[i] = new QRadioButton(QString::number(i + 1));
    nummerGruppe->addButton(Nummer[i]);
    nummern->addWidget(Nummer[i]);
  }

  auto* typ = new QGroupBox(QStringLiteral("Typ"));
  {
    auto* l = new QVBoxLayout(typ);
    l->addWidget(DurchAusloeser);
    l->addLayout(nummern);
    l->addWidget(DurchBedingung);
    l->addWidget(BedingungEdit);
  }
  auto* beschreibung = new QHBoxLayout;
  beschreibung->addWidget(new QLabel(QStringLiteral("Beschreibung:")));
  beschreibung->addWidget(BeschreibungEdit);
  auto* unten = new QHBoxLayout;
  unten->addWidget(Farben);
  unten->addWidget(Symbolgroesse);
  auto* seite = new QVBoxLayout(Allgemeines);
  seite->addLayout(beschreibung);
  seite->addWidget(typ);
  seite->addLayout(unten);

  BeschreibungGruppe = BeschriftungsgruppeAnlegen(QStringLiteral("Beschreibung"),
                                                  {bpOben, bpUnten, bpRechts, bpLinks},
                                                  kBeschreibungSonst, QStringLiteral("anzeigen"));

  connect(DurchAusloeser, &QRadioButton::clicked, this, [this] { ArtUmschalten(); });
  connect(DurchBedingung, &QRadioButton::clicked, this, [this] { ArtUmschalten(); });
}

bool TWertuOptionen::ArtPasst(const TSymbol& s) const { return s.Art == core::oaWertuebernahme; }

void TWertuOptionen::ArtUmschalten() {
  const bool ausloeser = DurchAusloeser->isChecked();
  for (QRadioButton* n : Nummer) n->setEnabled(ausloeser);
  BedingungEdit->setEnabled(!ausloeser);
}

void TWertuOptionen::Fuellen(const TSymbol& symbol) {
  const auto& w = static_cast<const TWertUebernahme&>(symbol);
  BeschreibungEdit->setText(QString::fromStdString(w.Beschreibung));
  platform::ui::setCheckedWithClick(w.AusgeloestDurchBedingung() ? DurchBedingung : DurchAusloeser,
                                    true);
  ArtUmschalten();  // also when the button was checked already
  auto* g = Nummer[0]->group();
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while all four are cleared. This keeps a number from an earlier symbol from still showing.
  g->setExclusive(false);
  for (QRadioButton* n : Nummer) n->setChecked(false);
  g->setExclusive(true);
  // A stored number outside 1 to 4 leaves no number button checked.
  if (w.Ausloesernummer >= 1 && w.Ausloesernummer <= 4)
    platform::ui::setCheckedWithClick(Nummer[w.Ausloesernummer - 1], true);
  BedingungEdit->setText(QString::fromStdString(w.Bedingung));
  BeschreibungGruppe->PositionSetzen(w.BeschreibungPosition);
  BeschreibungGruppe->SchriftSetzen(w.BeschreibungFont);
  platform::ui::setCheckedWithClick(BeschreibungGruppe->Schalter, w.BeschreibungZeigen != 0);
}

void TWertuOptionen::Schreiben(TSymbol& symbol) {
  auto& w = static_cast<TWertUebernahme&>(symbol);
  w.Beschreibung = BeschreibungEdit->text().toStdString();
  if (DurchAusloeser->isChecked()) {
    w.DurchBedingung = 0;
    // The chain picks the first checked button, so button 2 gives 2, and with no number checked it
    // falls through to 4.
    w.Ausloesernummer = Nummer[0]->isChecked()   ? 1
                        : Nummer[1]->isChecked() ? 2
                        : Nummer[2]->isChecked() ? 3
                                                 : 4;
  } else {
    // The condition is taken as typed; the generator checks it.
    w.DurchBedingung = 1;
    // In this branch Ausloesernummer keeps its stored value, just as Bedingung does in the trigger
    // branch.
    w.Bedingung = BedingungEdit->text().toStdString();
  }
  // Colours and size are written from the base's groups, the same way for both types.
  FarbenUndGroesseSchreiben(w);
  w.BeschreibungZeigen = BeschreibungGruppe->Schalter->isChecked() ? 1 : 0;
  w.BeschreibungPosition = BeschreibungGruppe->Position();
  w.BeschreibungFont = BeschreibungGruppe->Schrift();
}

}  // namespace wirkon::dialoge
