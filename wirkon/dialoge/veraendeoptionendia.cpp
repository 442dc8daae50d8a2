/*
 * Edits a rate-of-change quantity symbol. The general page holds name, derived name, description,
 * the two output boxes and the appearance groups; a calculation page is inserted second; three
 * label groups are split over the sub-pages "Name" and "Beschreibung". Fuellen copies the symbol's
 * fields into the controls and Schreiben copies them back. Schreiben then calls
 * VeraenderungsgroesseBewerten, which sets the colour index and state from validity checks made
 * with the version word the dialog was opened with. Editing the name keeps the caption, the
 * derived name and the formula label in step.
 */
#include "wirkon/dialoge/veraendeoptionendia.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "wirkon/core/syntax.h"
#include "wirkon/core/utility.h"
#include "wirkon/symbols/veraende.h"

namespace wirkon::dialoge {

using core::TSymbol;
using symbols::TVeraenderungsGroesse;

namespace {}  // namespace

// When all three checks pass the symbol counts as valid. Otherwise the later failing check decides
// the state: a bad name and a bad formula together give szNameUngueltig, while a bad formula alone
// gives szFormelUngueltig.
void VeraenderungsgroesseBewerten(TSymbol& v, bool name, bool formel, bool abgeleitet) {
  if (name && formel && abgeleitet) {
    // Either QUBRA output box gives colour index 1; neither gives 2.
    v.Farbindex = (v.Ausgeben || v.AbgeleitetenAusgeben) ? 1 : 2;
    v.Zustand = core::szGueltig;
    return;
  }
  v.Farbindex = 0;
  if (!formel) v.Zustand = core::szFormelUngueltig;
  if (!name || !abgeleitet) v.Zustand = core::szNameUngueltig;
}

// Help contexts go by page index; the calculation page is inserted at index 1 below, so it takes
// the second entry, 1102.
TVeraendeOptionen::TVeraendeOptionen(QWidget* parent)
    : TSymbolOptionen({QStringLiteral("Eigenschaften der Veränderungsgröße"),
                       QSize(501, 373),
                       QPoint(185, 106),
                       QStringLiteral("Allgemeines"),
                       {1101, 1102, 1103}},
                      parent) {
  NameEdit = new QLineEdit;
  AbgeleiteterNameEdit = new QLineEdit;
  AbgeleiteterNameEdit->setReadOnly(true);
  BeschreibungEdit = new QLineEdit;
  // Only the two typed fields get the short-string limit; the derived name is read only and is set
  // by code.
  for (QLineEdit* e : {NameEdit, BeschreibungEdit}) TexteingabeBegrenzen(e);
  Ausgabe = new QCheckBox(QStringLiteral("Veränderungsgröße in QUBRA ausgeben"));
  AbgeleitetenAusgabe = new QCheckBox(QStringLiteral("Veränderung in QUBRA ausgeben"));
  {
    auto* felder = new QGridLayout;
    felder->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    felder->addWidget(NameEdit, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Name der Veränderung:")), 1, 0);
    felder->addWidget(AbgeleiteterNameEdit, 1, 1);
    felder->addWidget(new QLabel(QStringLiteral("Beschreibung:")), 2, 0);
    felder->addWidget(BeschreibungEdit, 2, 1);
    felder->addWidget(Ausgabe, 3, 1);
    felder->addWidget(AbgeleitetenAusgabe, 4, 1);
    auto* seite = new QVBoxLayout(Allgemeines);
    seite->addLayout(felder);
    seite->addWidget(DarstellungsgruppeAnlegen());
  }

  Berechnung = new QWidget;
  Seiten->insertTab(1, Berechnung, QStringLiteral("Berechnung"));
  // The call below uses GleichungEdit, so this call must have set it, along with GleichungLabel
  // and Eingabe, which are used later.
  GleichungsseiteFuellen(Berechnung, GleichungLabel, GleichungEdit, Eingabe);
  KommaBeimVerlassen(GleichungEdit);

  // OK reads Oben, Unten and Links in turn and falls back to bpMitte, so the centre button needs
  // no place in the read order: when it is checked, none of the three is, and the result is
  // bpMitte.
  NameGruppe = BeschriftungsgruppeAnlegen(
      QStringLiteral("Name"), {bpMitte, bpOben, bpUnten, bpLinks},
      {{bpOben, bpUnten, bpLinks}, bpMitte}, QStringLiteral("gesamte Gleichung zeigen"));
  AbgeleiteterNameGruppe = BeschriftungsgruppeAnlegen(QStringLiteral("Name der Veränderung"),
                                                      {bpMitte, bpOben, bpUnten, bpRechts},
                                                      {{bpOben, bpUnten, bpRechts}, bpMitte});
  BeschreibungGruppe = BeschriftungsgruppeAnlegen(QStringLiteral("Beschreibung"),
                                                  {bpLinks, bpOben, bpUnten, bpRechts},
                                                  kBeschreibungSonst, QStringLiteral("anzeigen"));
  Beschriftungsseiten =
      BeschriftungsunterseitenAnlegen({NameGruppe, AbgeleiteterNameGruppe}, BeschreibungGruppe);

  // Fuellen's setText on NameEdit also fires this when the name changes. Fuellen therefore sets
  // the derived name after the name, so the stored value stays shown until the user edits the
  // name.
  connect(NameEdit, &QLineEdit::textChanged, this, [this] { BeschriftungenAktualisieren(); });
}

bool TVeraendeOptionen::ArtPasst(const TSymbol& s) const {
  return s.Art == core::oaVeraenderungsgroesse;
}

void TVeraendeOptionen::SeitenZuruecksetzen() {
  TSymbolOptionen::SeitenZuruecksetzen();
  // Reopening for another symbol also returns the label page to its "Name" sub-page.
  Beschriftungsseiten->setCurrentIndex(0);
}

unsigned long TVeraendeOptionen::Hilfekontext() const {
  // Sub-page 1 is "Beschreibung", which has its own context; every other view uses the base's
  // per-page list.
  if (Seiten->currentWidget() == Beschriftung && Beschriftungsseiten->currentIndex() == 1)
    return 1104;
  return TSymbolOptionen::Hilfekontext();
}

void TVeraendeOptionen::BeschriftungenAktualisieren() {
  const QString name = NameEdit->text();
  setWindowTitle(QStringLiteral("Eigenschaften der Veränderungsgröße \"") + name + '"');
  // The derived name follows the name here: "x" gives "dx".
  AbgeleiteterNameEdit->setText('d' + name);
  GleichungLabel->setText(QStringLiteral("Gleichung zur Berechnung von ") + name + ':');
}

void TVeraendeOptionen::Fuellen(const TSymbol& symbol) {
  const auto& s = static_cast<const TVeraenderungsGroesse&>(symbol);
  NameEdit->setText(QS(s.Name));
  AbgeleiteterNameEdit->setText(QS(s.AbgeleiteterName));
  BeschreibungEdit->setText(QS(s.Beschreibung));
  GleichungEdit->setText(QS(s.Formel));
  platform::ui::setCheckedWithClick(Ausgabe, s.Ausgeben != 0);
  platform::ui::setCheckedWithClick(AbgeleitetenAusgabe, s.AbgeleitetenAusgeben != 0);
  Eingabe->EingaengeFuellen(s);
  NameGruppe->PositionSetzen(s.NamePosition);
  NameGruppe->SchriftSetzen(s.NameFont);
  AbgeleiteterNameGruppe->PositionSetzen(s.AbgeleiteterNamePosition);
  AbgeleiteterNameGruppe->SchriftSetzen(s.AbgeleiteterNameFont);
  platform::ui::setCheckedWithClick(NameGruppe->Schalter, s.FormelZeigen != 0);
  BeschreibungGruppe->PositionSetzen(s.BeschreibungPosition);
  BeschreibungGruppe->SchriftSetzen(s.BeschreibungFont);
  platform::ui::setCheckedWithClick(BeschreibungGruppe->Schalter, s.BeschreibungZeigen != 0);
}

void TVeraendeOptionen::Schreiben(TSymbol& symbol) {
  auto& s = static_cast<TVeraenderungsGroesse&>(symbol);
  s.Name = Std(NameEdit->text());
  s.AbgeleiteterName = Std(AbgeleiteterNameEdit->text());
  s.Beschreibung = Std(BeschreibungEdit->text());
  s.Ausgeben = Ausgabe->isChecked() ? 1 : 0;
  s.AbgeleitetenAusgeben = AbgeleitetenAusgabe->isChecked() ? 1 : 0;
  FarbenUndGroesseSchreiben(s);
  s.Formel = Std(GleichungEdit->text());
  s.NamePosition = NameGruppe->Position();
  s.FormelZeigen = NameGruppe->Schalter->isChecked() ? 1 : 0;
  s.AbgeleiteterNamePosition = AbgeleiteterNameGruppe->Position();
  s.AbgeleiteterNameFont = AbgeleiteterNameGruppe->Schrift();
  s.NameFont = NameGruppe->Schrift();
  s.BeschreibungZeigen = BeschreibungGruppe->Schalter->isChecked() ? 1 : 0;
  s.BeschreibungPosition = BeschreibungGruppe->Position();
  s.BeschreibungFont = BeschreibungGruppe->Schrift();
  // Validation comes last, after every field is written, and uses the version word from
  // Bearbeiten, so the checks match the version the symbol was opened with.
  const std::uint16_t v = Versionswort();
  VeraenderungsgroesseBewerten(s, core::IstGueltigerBezeichner(s.Name, v),
                               core::IstGueltigeFormel(s.Formel, v),
                               core::IstGueltigerBezeichner(s.AbgeleiteterName, v));
}

}  // namespace wirkon::dialoge
