/*
 * Edits a stock symbol. The Allgemeines page holds the name, the derived name, the start value
 * with its slider switch, the description and the two output boxes. An inserted Berechnung page
 * holds the rate-of-change formula, and the Beschriftung page gets Name and Beschreibung sub-tabs.
 * The base class's Bearbeiten sets the order: SeitenZuruecksetzen on a new symbol, then Fuellen,
 * then BeschriftungenAktualisieren, and Schreiben only after OK. Schreiben copies every control
 * back and ends with SammelgroesseBewerten, which sets colour index and state from the syntax
 * checks; merkStartwert_ carries the typed start value across slider toggles and is stored in the
 * symbol.
 */
#include "wirkon/dialoge/sammeloptionendia.h"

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
#include "wirkon/symbols/sammelgr.h"

namespace wirkon::dialoge {

using core::TSymbol;
using symbols::TSammelGroesse;

namespace {}  // namespace

// All four of Name, Formel, Startwert and AbgeleiteterName must pass for validity; StartwertZahl
// never blocks it and only picks a failure state. Example: with p.StartwertZahl false and all
// other fields true, the symbol comes out valid with state szGueltig.
void SammelgroesseBewerten(TSymbol& s, const TSammelpruefung& p) {
  if (p.Name && p.Formel && p.Startwert && p.AbgeleiteterName) {
    s.Farbindex = (s.Ausgeben || s.AbgeleitetenAusgeben) ? 1 : 2;
    s.Zustand = core::szGueltig;
    return;
  }
  s.Farbindex = 0;
  bool gesetzt = false;
  // Each failing check overwrites Zustand, so the last failure in the calls below wins. With both
  // Formel and Name false, the state ends as szNameUngueltig, not szFormelUngueltig.
  auto setzen = [&](bool fehlt, core::TSymbolzustand zustand) {
    if (!fehlt) return;
    s.Zustand = zustand;
    gesetzt = true;
  };
  setzen(!p.StartwertZahl, core::szStartwertUngueltig);
  setzen(!p.Formel, core::szFormelUngueltig);
  setzen(!p.Name, core::szNameUngueltig);
  setzen(!p.AbgeleiteterName, core::szNameUngueltig);
  // Reached only when the start value fails as a formula and every other check passes. A valid
  // state is lowered to szUngueltig; any other earlier state is left as it was.
  if (!gesetzt && s.Zustand == core::szGueltig) s.Zustand = core::szUngueltig;
}

// The three help contexts follow the tab index: Allgemeines 0, Berechnung 1 once inserted below,
// Beschriftung 2.
TSammelOptionen::TSammelOptionen(QWidget* parent)
    : TSymbolOptionen({QStringLiteral("Eigenschaften der Sammelgröße"),
                       QSize(504, 405),
                       QPoint(171, 265),
                       QStringLiteral("Allgemeines"),
                       {901, 902, 903}},
                      parent) {
  NameEdit = new QLineEdit;
  AbgeleiteterNameEdit = new QLineEdit;
  // Read only because BeschriftungenAktualisieren always sets it to "d" plus the name; it is also
  // left out of the length limit below.
  AbgeleiteterNameEdit->setReadOnly(true);
  StartwertEdit = new QLineEdit;
  BeschreibungEdit = new QLineEdit;
  for (QLineEdit* e : {NameEdit, StartwertEdit, BeschreibungEdit}) TexteingabeBegrenzen(e);
  SchieberCheck = new QCheckBox(QStringLiteral("Startwert als Schieber"));
  Ausgabe = new QCheckBox(QStringLiteral("Sammelgröße in QUBRA ausgeben"));
  AbgeleitetenAusgabe = new QCheckBox(QStringLiteral("Veränderung in QUBRA ausgeben"));
  {
    auto* felder = new QGridLayout;
    felder->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    felder->addWidget(NameEdit, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Name der Veränderung:")), 1, 0);
    felder->addWidget(AbgeleiteterNameEdit, 1, 1);
    felder->addWidget(new QLabel(QStringLiteral("Startwert:")), 2, 0);
    felder->addWidget(StartwertEdit, 2, 1);
    felder->addWidget(new QLabel(QStringLiteral("Beschreibung:")), 3, 0);
    felder->addWidget(BeschreibungEdit, 3, 1);
    felder->addWidget(SchieberCheck, 4, 1);
    felder->addWidget(Ausgabe, 5, 1);
    felder->addWidget(AbgeleitetenAusgabe, 6, 1);
    auto* seite = new QVBoxLayout(Allgemeines);
    seite->addLayout(felder);
    seite->addWidget(DarstellungsgruppeAnlegen());
  }

  Berechnung = new QWidget;
  // Inserted at index 1 so that it sits between Allgemeines and Beschriftung, which moves
  // Beschriftung to index 2.
  Seiten->insertTab(1, Berechnung, QStringLiteral("Berechnung"));
  // Fills the page and sets the label, formula edit and formula input members. They must exist
  // before the comma filter is put on GleichungEdit in the next line.
  GleichungsseiteFuellen(Berechnung, GleichungLabel, GleichungEdit, Eingabe);
  for (QLineEdit* e : {GleichungEdit, StartwertEdit}) KommaBeimVerlassen(e);

  // Position reading tries Oben, Unten and Rechts and falls back to Mitte, so Mitte is the result
  // whenever none of those three is checked.
  NameGruppe =
      BeschriftungsgruppeAnlegen(QStringLiteral("Name"), {bpMitte, bpOben, bpUnten, bpRechts},
                                 {{bpOben, bpUnten, bpRechts}, bpMitte});
  // Same scheme with Links in place of Rechts; its switch is stored as FormelZeigen.
  AbgeleiteterNameGruppe = BeschriftungsgruppeAnlegen(
      QStringLiteral("Name der Veränderung"), {bpMitte, bpOben, bpUnten, bpLinks},
      {{bpOben, bpUnten, bpLinks}, bpMitte}, QStringLiteral("Ganze Gleichung zeigen"));
  BeschreibungGruppe = BeschriftungsgruppeAnlegen(QStringLiteral("Beschreibung"),
                                                  {bpLinks, bpOben, bpUnten, bpRechts},
                                                  kBeschreibungSonst, QStringLiteral("anzeigen"));
  // Moves the groups just created from the Beschriftung page into the Name and Beschreibung
  // sub-tabs, so it must run after them.
  Beschriftungsseiten =
      BeschriftungsunterseitenAnlegen({NameGruppe, AbgeleiteterNameGruppe}, BeschreibungGruppe);

  // textChanged also fires for Fuellen's setText when the text changes, which keeps the title, the
  // derived name and the formula label in step.
  connect(NameEdit, &QLineEdit::textChanged, this, [this] { BeschriftungenAktualisieren(); });
  connect(SchieberCheck, &QCheckBox::clicked, this, [this] { SchieberUmschalten(); });
}

bool TSammelOptionen::ArtPasst(const TSymbol& s) const { return s.Art == core::oaSammelgroesse; }

void TSammelOptionen::SeitenZuruecksetzen() {
  TSymbolOptionen::SeitenZuruecksetzen();
  Beschriftungsseiten->setCurrentIndex(0);
}

// Sub-tab 1 is Beschreibung; every other place, including the Name sub-tab, uses the base lookup
// by main tab index.
unsigned long TSammelOptionen::Hilfekontext() const {
  if (Seiten->currentWidget() == Beschriftung && Beschriftungsseiten->currentIndex() == 1)
    return 904;
  return TSymbolOptionen::Hilfekontext();
}

void TSammelOptionen::SchieberUmschalten() {
  // Only a click while showing gets here: opening sets the box without touching the field.
  if (SchieberCheck->isChecked()) {
    StartwertEdit->setEnabled(false);
    // Keeps what was typed so that unchecking restores it; the slider text takes its place in the
    // field and is what Schreiben stores as Startwert.
    merkStartwert_ = Std(StartwertEdit->text());
    // The name is taken at click time: for the name "x" the field reads "Schieber(x)" and does not
    // follow later renames.
    StartwertEdit->setText(QStringLiteral("Schieber(") + NameEdit->text() + ')');
  } else {
    StartwertEdit->setEnabled(true);
    StartwertEdit->setText(QS(merkStartwert_));
  }
}

void TSammelOptionen::BeschriftungenAktualisieren() {
  const QString name = NameEdit->text();
  setWindowTitle(QStringLiteral("Eigenschaften der Sammelgröße \"") + name + '"');
  AbgeleiteterNameEdit->setText('d' + name);
  GleichungLabel->setText(QStringLiteral("Gleichung zur Berechnung von d") + name);
}

void TSammelOptionen::Fuellen(const TSymbol& symbol) {
  // The cast relies on Bearbeiten having checked ArtPasst before calling Fuellen; Schreiben relies
  // on the same.
  const auto& s = static_cast<const TSammelGroesse&>(symbol);
  NameEdit->setText(QS(s.Name));
  // Bearbeiten calls BeschriftungenAktualisieren after Fuellen, so this stored text is replaced by
  // "d" plus the name before the dialog shows.
  AbgeleiteterNameEdit->setText(QS(s.AbgeleiteterName));
  BeschreibungEdit->setText(QS(s.Beschreibung));
  StartwertEdit->setText(QS(s.Startwert));
  // Restored from the symbol so that unchecking the slider in a later run brings back the value
  // typed before the slider was switched on.
  merkStartwert_ = s.MerkStartwert;
  const bool schieber = s.Wertart == symbols::waSchieber;
  SchieberCheck->setChecked(schieber);
  StartwertEdit->setEnabled(!schieber);
  GleichungEdit->setText(QS(s.Formel));
  platform::ui::setCheckedWithClick(Ausgabe, s.Ausgeben != 0);
  platform::ui::setCheckedWithClick(AbgeleitetenAusgabe, s.AbgeleitetenAusgeben != 0);
  Eingabe->EingaengeFuellen(s);
  NameGruppe->PositionSetzen(s.NamePosition);
  NameGruppe->SchriftSetzen(s.NameFont);
  AbgeleiteterNameGruppe->PositionSetzen(s.AbgeleiteterNamePosition);
  AbgeleiteterNameGruppe->SchriftSetzen(s.AbgeleiteterNameFont);
  platform::ui::setCheckedWithClick(AbgeleiteterNameGruppe->Schalter, s.FormelZeigen != 0);
  BeschreibungGruppe->PositionSetzen(s.BeschreibungPosition);
  BeschreibungGruppe->SchriftSetzen(s.BeschreibungFont);
  platform::ui::setCheckedWithClick(BeschreibungGruppe->Schalter, s.BeschreibungZeigen != 0);
}

void TSammelOptionen::Schreiben(TSymbol& symbol) {
  auto& s = static_cast<TSammelGroesse&>(symbol);
  s.Name = Std(NameEdit->text());
  s.AbgeleiteterName = Std(AbgeleiteterNameEdit->text());
  s.Beschreibung = Std(BeschreibungEdit->text());
  s.MerkStartwert = merkStartwert_;
  s.Startwert = Std(StartwertEdit->text());
  s.Wertart = SchieberCheck->isChecked() ? symbols::waSchieber : symbols::waZahl;
  s.Ausgeben = Ausgabe->isChecked() ? 1 : 0;
  s.AbgeleitetenAusgeben = AbgeleitetenAusgabe->isChecked() ? 1 : 0;
  FarbenUndGroesseSchreiben(s);
  s.Formel = Std(GleichungEdit->text());
  s.NamePosition = NameGruppe->Position();
  s.FormelZeigen = AbgeleiteterNameGruppe->Schalter->isChecked() ? 1 : 0;
  s.AbgeleiteterNamePosition = AbgeleiteterNameGruppe->Position();
  s.AbgeleiteterNameFont = AbgeleiteterNameGruppe->Schrift();
  s.NameFont = NameGruppe->Schrift();
  s.BeschreibungZeigen = BeschreibungGruppe->Schalter->isChecked() ? 1 : 0;
  s.BeschreibungPosition = BeschreibungGruppe->Position();
  s.BeschreibungFont = BeschreibungGruppe->Schrift();
  // The checks run on the values just written, so with the slider box checked the start value
  // being checked is the "Schieber(...)" text.
  const std::uint16_t v = Versionswort();
  SammelgroesseBewerten(s,
                        {.Name = core::IstGueltigerBezeichner(s.Name, v),
                         .Formel = core::IstGueltigeFormel(s.Formel, v),
                         .Startwert = core::IstGueltigeFormel(s.Startwert, v),
                         .StartwertZahl = core::IstGueltigeZahl(s.Startwert),
                         .AbgeleiteterName = core::IstGueltigerBezeichner(s.AbgeleiteterName, v)});
}

}  // namespace wirkon::dialoge
