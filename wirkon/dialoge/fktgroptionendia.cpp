/*
 * Builds and runs the function quantity's properties dialog. A general page holds name,
 * description and the output flag. On a calculation page, three radio buttons switch a stacked
 * widget between an equation, a condition and an empty slider page. A shared TFormeleingabe keypad
 * inserts into the formula field that last took focus, which the event filter tracks. Fuellen
 * loads a symbol and picks the page; Schreiben stores the fields, assembles the formula text for
 * the chosen kind and rates the result with FunktionsgroesseBewerten.
 */
#include "wirkon/dialoge/fktgroptionendia.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "wirkon/core/syntax.h"
#include "wirkon/core/utility.h"
#include "wirkon/symbols/funktion.h"

namespace wirkon::dialoge {

using core::TSymbol;
using symbols::TFunktionsGroesse;

namespace {}  // namespace

void FunktionsgroesseBewerten(TSymbol& f, bool nameGueltig, bool formelGueltig) {
  if (nameGueltig && formelGueltig) {
    f.Farbindex = f.Ausgeben ? 1 : 2;
    f.Zustand = core::szGueltig;
    return;
  }
  f.Farbindex = 0;
  // At least one check failed here, so Zustand is always overwritten; when both fail, the name's
  // state is set last and wins.
  if (!formelGueltig) f.Zustand = core::szFormelUngueltig;
  if (!nameGueltig) f.Zustand = core::szNameUngueltig;
}

TFktgrOptionen::TFktgrOptionen(QWidget* parent)
    : TSymbolOptionen({QStringLiteral("Eigenschaften der Funktionsgröße"),
                       QSize(435, 374),
                       QPoint(445, 176),
                       QStringLiteral("Allgemeines"),
                       {301, 302, 303}},
                      parent) {
  NameEdit = new QLineEdit;
  BeschreibungEdit = new QLineEdit;
  TexteingabeBegrenzen(BeschreibungEdit);
  ausgebenCheckBox = new QCheckBox(QStringLiteral("in QUBRA ausgeben"));
  {
    auto* felder = new QGridLayout;
    felder->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    felder->addWidget(NameEdit, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Beschreibung:")), 1, 0);
    felder->addWidget(BeschreibungEdit, 1, 1);
    felder->addWidget(ausgebenCheckBox, 2, 1);
    auto* seite = new QVBoxLayout(Allgemeines);
    seite->addLayout(felder);
    seite->addWidget(DarstellungsgruppeAnlegen());
  }

  Berechnung = new QWidget;
  // Tab index 1 puts the calculation page right after the general page.
  Seiten->insertTab(1, Berechnung, QStringLiteral("Berechnung"));
  GleichungRadio = new QRadioButton(QStringLiteral("Gleichung"));
  BedingungRadio = new QRadioButton(QStringLiteral("Bedingung"));
  SchieberRadio = new QRadioButton(QStringLiteral("Schieber"));
  auto* artGruppe = new QButtonGroup(Berechnung);
  // The ids are the Berechnungsart values; ArtWaehlen uses them as page indexes of Arten, whose
  // pages are added as equation, condition, empty slider page.
  artGruppe->addButton(GleichungRadio, symbols::baGleichung);
  artGruppe->addButton(BedingungRadio, symbols::baBedingung);
  artGruppe->addButton(SchieberRadio, symbols::baSchieber);
  GleichungLabel = new QLabel;
  GleichungEdit = new QLineEdit;
  TexteingabeBegrenzen(GleichungEdit);
  WennEdit = new QLineEdit;
  DannEdit = new QLineEdit;
  SonstEdit = new QLineEdit;
  DannLabel = new QLabel;
  SonstLabel = new QLabel;
  // The conditional formula joins these four; together they stay within a stored string.
  GemeinsamBegrenzen({NameEdit, WennEdit, DannEdit, SonstEdit}, kBedingungsteileMax);
  Arten = new QStackedWidget;
  {
    auto* gleichung = new QWidget;
    auto* l = new QHBoxLayout(gleichung);
    l->addWidget(GleichungLabel);
    l->addWidget(GleichungEdit);
    auto* bedingung = new QWidget;
    auto* g = new QGridLayout(bedingung);
    g->addWidget(new QLabel(QStringLiteral("Wenn")), 0, 0);
    g->addWidget(WennEdit, 0, 1);
    g->addWidget(DannLabel, 1, 0);
    g->addWidget(DannEdit, 1, 1);
    g->addWidget(SonstLabel, 2, 0);
    g->addWidget(SonstEdit, 2, 1);
    Arten->addWidget(gleichung);
    Arten->addWidget(bedingung);
    Arten->addWidget(new QWidget);
  }
  Eingabe = new TFormeleingabe;
  {
    auto* knoepfe = new QHBoxLayout;
    for (QRadioButton* r : {GleichungRadio, BedingungRadio, SchieberRadio}) knoepfe->addWidget(r);
    auto* seite = new QVBoxLayout(Berechnung);
    seite->addLayout(knoepfe);
    seite->addWidget(Arten);
    seite->addWidget(Eingabe);
  }
  connect(artGruppe, &QButtonGroup::idClicked, this, [this](int art) { ArtWaehlen(art); });
  for (QLineEdit* e : {GleichungEdit, WennEdit, DannEdit, SonstEdit}) {
    KommaBeimVerlassen(e);
    // Focus events on these fields reach eventFilter, which retargets the keypad.
    e->installEventFilter(this);
  }

  // Unlike the description, the name label may also sit in the middle.
  NameGruppe = BeschriftungsgruppeAnlegen(
      QStringLiteral("Name und Gleichung"), {bpMitte, bpOben, bpUnten, bpRechts, bpLinks},
      {{bpLinks, bpRechts, bpOben, bpUnten}, bpMitte}, QStringLiteral("Gleichung anzeigen"));
  BeschreibungGruppe = BeschriftungsgruppeAnlegen(
      QStringLiteral("Beschreibung"), {bpOben, bpUnten, bpRechts, bpLinks}, kBeschreibungKonstante,
      QStringLiteral("anzeigen"));

  // Keeps the title and the Dann and Sonst labels in step with the name as it is typed.
  connect(NameEdit, &QLineEdit::textChanged, this, [this] { BeschriftungenAktualisieren(); });
}

bool TFktgrOptionen::ArtPasst(const TSymbol& s) const { return s.Art == core::oaFunktionsgroesse; }

bool TFktgrOptionen::eventFilter(QObject* o, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(o);
  // Focus on Wenn, Dann or Sonst makes it the keypad's target; the equation field is targeted only
  // through ArtWaehlen. The base filter still sees every event.
  if (edit && e->type() == QEvent::FocusIn && edit != GleichungEdit) Eingabe->ZielSetzen(edit);
  return TSymbolOptionen::eventFilter(o, e);
}

void TFktgrOptionen::ArtWaehlen(int art) {
  Arten->setCurrentIndex(art);
  // A slider has no formula, so the keypad is hidden; choosing condition always targets Wenn,
  // whichever condition field had focus.
  Eingabe->setVisible(art != symbols::baSchieber);
  if (art == symbols::baGleichung) Eingabe->ZielSetzen(GleichungEdit);
  if (art == symbols::baBedingung) Eingabe->ZielSetzen(WennEdit);
}

void TFktgrOptionen::BeschriftungenAktualisieren() {
  const QString name = NameEdit->text();
  setWindowTitle(QStringLiteral("Eigenschaften der Funktionsgröße \"") + name + '"');
  GleichungLabel->setText(name + QStringLiteral(" :="));
  // Long names are shortened by Kurzname so the labels stay narrow.
  DannLabel->setText(QStringLiteral("Dann  ") + Kurzname(name) + QStringLiteral(" :="));
  SonstLabel->setText(QStringLiteral("Sonst  ") + Kurzname(name) + QStringLiteral(" :="));
}

void TFktgrOptionen::Fuellen(const TSymbol& symbol) {
  const auto& f = static_cast<const TFunktionsGroesse&>(symbol);
  // Fields first: the four joint fields are only checked against each other when typed into.
  NameEdit->setText(QS(f.Name));
  BeschreibungEdit->setText(QS(f.Beschreibung));
  GleichungEdit->setText(QS(f.Gleichung));
  WennEdit->setText(QS(f.Wenn));
  DannEdit->setText(QS(f.Dann));
  SonstEdit->setText(QS(f.Sonst));
  platform::ui::setCheckedWithClick(ausgebenCheckBox, f.Ausgeben != 0);
  // A stored kind above the slider falls back to equation.
  const int art =
      f.Berechnungsart <= symbols::baSchieber ? int{f.Berechnungsart} : int{symbols::baGleichung};
  QRadioButton* r = art == symbols::baBedingung  ? BedingungRadio
                    : art == symbols::baSchieber ? SchieberRadio
                                                 : GleichungRadio;
  r->setChecked(true);
  // setChecked doesn't emit idClicked, so the page and keypad target are switched directly.
  ArtWaehlen(art);
  Eingabe->EingaengeFuellen(f);
  NameGruppe->PositionSetzen(f.NamePosition);
  NameGruppe->SchriftSetzen(f.NameFont);
  platform::ui::setCheckedWithClick(NameGruppe->Schalter, f.FormelZeigen != 0);
  BeschreibungGruppe->PositionSetzen(f.BeschreibungPosition);
  BeschreibungGruppe->SchriftSetzen(f.BeschreibungFont);
  platform::ui::setCheckedWithClick(BeschreibungGruppe->Schalter, f.BeschreibungZeigen != 0);
}

void TFktgrOptionen::Schreiben(TSymbol& symbol) {
  auto& f = static_cast<TFunktionsGroesse&>(symbol);
  f.Name = Std(NameEdit->text());
  f.Beschreibung = Std(BeschreibungEdit->text());
  f.Ausgeben = ausgebenCheckBox->isChecked() ? 1 : 0;
  FarbenUndGroesseSchreiben(f);
  // Only the chosen kind's fields are written: an equation leaves the stored Wenn, Dann and Sonst
  // as they were, and a condition leaves Gleichung.
  if (BedingungRadio->isChecked()) {
    f.Berechnungsart = symbols::baBedingung;
    f.Wenn = Std(WennEdit->text());
    f.Dann = Std(DannEdit->text());
    f.Sonst = Std(SonstEdit->text());
    // Example: name y, Wenn x>0, Dann 1, Sonst 0 gives "0; if x>0 then y:=1".
    f.Formel = f.Sonst + "; if " + f.Wenn + " then " + f.Name + ":=" + f.Dann;
  } else if (SchieberRadio->isChecked()) {
    f.Berechnungsart = symbols::baSchieber;
    // Example: name y gives "Schieber (y)".
    f.Formel = "Schieber (" + f.Name + ")";
  } else {
    f.Berechnungsart = symbols::baGleichung;
    f.Gleichung = Std(GleichungEdit->text());
    f.Formel = f.Gleichung;
  }
  f.NameFont = NameGruppe->Schrift();
  f.FormelZeigen = NameGruppe->Schalter->isChecked() ? 1 : 0;
  f.NamePosition = NameGruppe->Position();
  f.BeschreibungFont = BeschreibungGruppe->Schrift();
  f.BeschreibungZeigen = BeschreibungGruppe->Schalter->isChecked() ? 1 : 0;
  f.BeschreibungPosition = BeschreibungGruppe->Position();
  // The formula check runs on the assembled Formel, so a condition is judged as a whole.
  FunktionsgroesseBewerten(f, core::IstGueltigerBezeichner(f.Name, Versionswort()),
                           core::IstGueltigeFormel(f.Formel, Versionswort()));
}

}  // namespace wirkon::dialoge
