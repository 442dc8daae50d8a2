/*
 * Edits a control value symbol. The Allgemeines page holds the name, the description, the output
 * box, a type group that chooses bit pattern output or relay switching with its condition, and the
 * shared colour and size group; the Beschriftung page holds name and description placement. The
 * two type buttons share one exclusive group, and its clicks enable the condition edit only for
 * the relay. Schreiben stores all controls and rates the symbol by its name.
 */
#include "wirkon/dialoge/steuerwertoptionendia.h"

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
#include "wirkon/core/syntax.h"
#include "wirkon/dialoge/messwoptionendia.h"
#include "wirkon/symbols/steuerwe.h"

namespace wirkon::dialoge {

using core::TSymbol;
using symbols::TSteuerwert;

// Help contexts by tab index: 1301 for the first page, 1302 for Beschriftung.
TSteuerwertOptionen::TSteuerwertOptionen(QWidget* parent)
    : TSymbolOptionen({QStringLiteral("Eigenschaften des Steuerwerts"),
                       QSize(431, 400),
                       QPoint(280, 180),
                       QStringLiteral("Algemeines"),
                       {1301, 1302}},
                      parent) {
  NameEdit = new QLineEdit;
  BeschreibungEdit = new QLineEdit;
  BedingungEdit = new QLineEdit;
  for (QLineEdit* e : {NameEdit, BeschreibungEdit, BedingungEdit}) TexteingabeBegrenzen(e);
  Ausgabe = new QCheckBox(QStringLiteral("In QUBRA ausgeben"));
  BitmusterAusgeben = new QRadioButton(QStringLiteral("Bitmuster ausgeben"));
  RelaisSchalten = new QRadioButton(QStringLiteral("Relais schalten"));
  BedingungLabel = new QLabel(QStringLiteral("Relais auf \"ein\", wenn:"));
  // Parented to the dialog and exclusive by default, so the two type buttons exclude each other
  // and their clicks reach BedingungFreigeben.
  auto* typGruppe = new QButtonGroup(this);
  typGruppe->addButton(BitmusterAusgeben);
  typGruppe->addButton(RelaisSchalten);

  auto* typ = new QGroupBox(QStringLiteral("Typ"));
  {
    auto* l = new QVBoxLayout(typ);
    l->addWidget(BitmusterAusgeben);
    l->addWidget(RelaisSchalten);
    l->addWidget(BedingungLabel);
    l->addWidget(BedingungEdit);
  }
  auto* felder = new QGridLayout;
  felder->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
  felder->addWidget(NameEdit, 0, 1);
  felder->addWidget(new QLabel(QStringLiteral("Beschreibung:")), 1, 0);
  felder->addWidget(BeschreibungEdit, 1, 1);
  felder->addWidget(Ausgabe, 2, 1);
  QWidget* darstellung = DarstellungsgruppeAnlegen();
  auto* seite = new QVBoxLayout(Allgemeines);
  seite->addLayout(felder);
  seite->addWidget(typ);
  seite->addWidget(darstellung);

  // Reads Oben, Unten and Rechts and falls back to Links, so the Links button's own state is never
  // consulted.
  NameGruppe =
      BeschriftungsgruppeAnlegen(QStringLiteral("Name"), {bpOben, bpUnten, bpRechts, bpLinks},
                                 {{bpOben, bpUnten, bpRechts}, bpLinks});
  BeschreibungGruppe = BeschriftungsgruppeAnlegen(QStringLiteral("Beschreibung"),
                                                  {bpOben, bpUnten, bpRechts, bpLinks},
                                                  kBeschreibungSonst, QStringLiteral("anzeigen"));

  connect(NameEdit, &QLineEdit::textChanged, this, [this] { BeschriftungenAktualisieren(); });
  connect(typGruppe, &QButtonGroup::buttonClicked, this, [this] { BedingungFreigeben(); });
}

bool TSteuerwertOptionen::ArtPasst(const TSymbol& s) const { return s.Art == core::oaSteuerwert; }

void TSteuerwertOptionen::BedingungFreigeben() {
  BedingungEdit->setEnabled(RelaisSchalten->isChecked());
}

void TSteuerwertOptionen::BeschriftungenAktualisieren() {
  // Runs on every name edit and once from Bearbeiten after Fuellen.
  setWindowTitle(QStringLiteral("Eigenschaften des Steuerwerts \"") + NameEdit->text() + '"');
}

void TSteuerwertOptionen::Fuellen(const TSymbol& symbol) {
  const auto& s = static_cast<const TSteuerwert&>(symbol);
  NameEdit->setText(QString::fromStdString(s.Name));
  BeschreibungEdit->setText(QString::fromStdString(s.Beschreibung));
  platform::ui::setCheckedWithClick(Ausgabe, s.Ausgeben != 0);
  // The relay as the generator reads it: RelaisSchalten 1.
  platform::ui::setCheckedWithClick(s.SchaltetRelais() ? RelaisSchalten : BitmusterAusgeben, true);
  // Called directly so that the condition edit's enabled state follows the stored type, whether or
  // not the checking above emits the group's buttonClicked.
  BedingungFreigeben();
  // Filled for the bit pattern type too, so the disabled edit still shows the kept condition.
  BedingungEdit->setText(QString::fromStdString(s.Bedingung));
  NameGruppe->PositionSetzen(s.NamePosition);
  NameGruppe->SchriftSetzen(s.NameFont);
  BeschreibungGruppe->PositionSetzen(s.BeschreibungPosition);
  BeschreibungGruppe->SchriftSetzen(s.BeschreibungFont);
  platform::ui::setCheckedWithClick(BeschreibungGruppe->Schalter, s.BeschreibungZeigen != 0);
}

void TSteuerwertOptionen::Schreiben(TSymbol& symbol) {
  auto& s = static_cast<TSteuerwert&>(symbol);
  s.Name = NameEdit->text().toStdString();
  s.Beschreibung = BeschreibungEdit->text().toStdString();
  s.Ausgeben = Ausgabe->isChecked() ? 1 : 0;
  // Any state other than a checked bit pattern button counts as relay switching.
  if (BitmusterAusgeben->isChecked()) {
    s.RelaisSchalten = 0;  // the condition stays for a later switch back
  } else {
    // Taken as typed; the generator checks it.
    s.RelaisSchalten = 1;
    s.Bedingung = BedingungEdit->text().toStdString();
  }
  FarbenUndGroesseSchreiben(s);
  s.NamePosition = NameGruppe->Position();
  s.NameFont = NameGruppe->Schrift();
  s.BeschreibungZeigen = BeschreibungGruppe->Schalter->isChecked() ? 1 : 0;
  s.BeschreibungPosition = BeschreibungGruppe->Position();
  s.BeschreibungFont = BeschreibungGruppe->Schrift();
  // The rating reads Ausgeben as written above, so it must come after that line.
  MessOderSteuerwertBewerten(s, core::IstGueltigerBezeichner(s.Name, Versionswort()));
}

}  // namespace wirkon::dialoge
