/*
 * Shows and writes the properties of a constant symbol, and keeps the editor-wide list of
 * predefined constants the dialog offers. That list is either a file-local vector or a vector
 * bound from outside. Two helpers, shared with the list editor, split its lines into description,
 * name and value and join them back. Fuellen fills the edits from the symbol, and a click on a
 * list entry overwrites them. Schreiben stores the edits back and rates the result with
 * KonstanteBewerten, which sets the color index and the state.
 */
#include "wirkon/dialoge/konstoptionendia.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "wirkon/core/syntax.h"
#include "wirkon/core/utility.h"
#include "wirkon/symbols/konstant.h"

namespace wirkon::dialoge {

using core::TSymbol;
using symbols::TKonstante;

namespace {

// Function-local static, created on the first call. It stays empty until
// KonstantenListeneditorSetzen installs an editor.
TKonstantenListeneditor& listeneditor() {
  static TKonstantenListeneditor e;
  return e;
}

// Holds the bound list. nullptr means the dialogs' own list below is used.
std::vector<std::string>*& gebundeneKonstanten() {
  static std::vector<std::string>* liste = nullptr;
  return liste;
}

}  // namespace

std::vector<std::string>& VordefinierteKonstanten() {
  static std::vector<std::string> liste;
  // The binding is checked on every call, so a reference kept from before a call of
  // VordefinierteKonstantenBinden may refer to the other list.
  return gebundeneKonstanten() ? *gebundeneKonstanten() : liste;
}

void VordefinierteKonstantenBinden(std::vector<std::string>* liste) {
  gebundeneKonstanten() = liste;
}

void KonstantenListeneditorSetzen(TKonstantenListeneditor editor) {
  listeneditor() = std::move(editor);
}

// Example: "Erdbeschleunigung g=9.81" gives description "Erdbeschleunigung", name "g" and value
// "9.81". "a b=1" gives description "a" and name "b", so a description cannot itself hold a blank.
TKonstantenzeile KonstantenzeileZerlegen(std::string_view zeile) {
  TKonstantenzeile z;
  std::string_view rest = zeile;
  if (auto blank = zeile.find(' '); blank != std::string_view::npos) {
    z.Beschreibung = zeile.substr(0, blank);
    rest = zeile.substr(blank + 1);
  }
  if (auto gleich = rest.find('='); gleich != std::string_view::npos) {
    z.Name = rest.substr(0, gleich);
    z.Wert = rest.substr(gleich + 1);
  } else {
    z.Name = rest;
  }
  return z;
}

std::string KonstantenzeileBilden(const TKonstantenzeile& z) {
  // Always writes the blank and the "=", so {"", "g", "9.81"} becomes " g=9.81", which
  // KonstantenzeileZerlegen splits back into the same three parts.
  return z.Beschreibung + " " + z.Name + "=" + z.Wert;
}

void KonstanteBewerten(symbols::TKonstante& k, bool nameGueltig, bool wertGueltig) {
  // Any value kind other than a plain number counts as valid here, whatever was passed in.
  if (k.Wertart != symbols::waZahl) wertGueltig = true;
  if (nameGueltig && wertGueltig) {
    k.Farbindex = k.Ausgeben ? 1 : 2;
    k.Zustand = core::szGueltig;
    return;
  }
  k.Farbindex = 0;
  if (!wertGueltig) k.Zustand = core::szFormelUngueltig;
  // Set after the value's state, so when both fail the name's state is the one kept.
  if (!nameGueltig) k.Zustand = core::szNameUngueltig;
  if (nameGueltig && wertGueltig && k.Zustand == core::szGueltig) k.Zustand = core::szUngueltig;
}

TKonstOptionen::TKonstOptionen(QWidget* parent)
    : TSymbolOptionen({QStringLiteral("Eigenschaften der Konstante"),
                       QSize(516, 452),
                       QPoint(277, 148),
                       QStringLiteral("Allgemeines"),
                       {401, 402}},
                      parent) {
  NameEdit = new QLineEdit;
  BeschreibungEdit = new QLineEdit;
  WertEdit = new QLineEdit;
  WertLabel = new QLabel(QStringLiteral("Wert:"));
  for (QLineEdit* e : {NameEdit, BeschreibungEdit, WertEdit}) TexteingabeBegrenzen(e);
  alsSchieber = new QCheckBox(QStringLiteral("Schieber"));
  Ausgabe = new QCheckBox(QStringLiteral("in QUBRA ausgeben"));
  KonstantenListe = new QListWidget;
  InListeUebernehmen = new QPushButton(QStringLiteral("in Liste übernehmen"));
  ListeBearbeiten = new QPushButton(QStringLiteral("Liste bearbeiten"));

  auto* felder = new QGridLayout;
  felder->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
  felder->addWidget(NameEdit, 0, 1);
  felder->addWidget(new QLabel(QStringLiteral("Beschreibung:")), 1, 0);
  felder->addWidget(BeschreibungEdit, 1, 1);
  felder->addWidget(WertLabel, 2, 0);
  felder->addWidget(WertEdit, 2, 1);
  felder->addWidget(alsSchieber, 3, 1);
  felder->addWidget(Ausgabe, 4, 1);
  auto* liste = new QVBoxLayout;
  liste->addWidget(new QLabel(QStringLiteral("Liste (Größen in SI-Einheiten)")));
  liste->addWidget(KonstantenListe);
  auto* listenknoepfe = new QHBoxLayout;
  listenknoepfe->addWidget(InListeUebernehmen);
  listenknoepfe->addWidget(ListeBearbeiten);
  liste->addLayout(listenknoepfe);
  auto* oben = new QHBoxLayout;
  oben->addLayout(felder);
  oben->addLayout(liste);
  auto* unten = new QHBoxLayout;
  unten->addWidget(Farben);
  unten->addWidget(Symbolgroesse);
  auto* seite = new QVBoxLayout(Allgemeines);
  seite->addLayout(oben);
  seite->addLayout(unten);

  NameGruppe = BeschriftungsgruppeAnlegen(QStringLiteral("Name"),
                                          {bpMitte, bpOben, bpUnten, bpRechts, bpLinks},
                                          {{bpLinks, bpRechts, bpOben, bpUnten}, bpMitte});
  BeschreibungGruppe = BeschriftungsgruppeAnlegen(
      QStringLiteral("Beschreibung"), {bpOben, bpUnten, bpRechts, bpLinks}, kBeschreibungKonstante,
      QStringLiteral("anzeigen"));

  connect(NameEdit, &QLineEdit::textChanged, this, [this] { TitelSetzen(); });
  // While a slider, the value is set in the main program.
  connect(alsSchieber, &QCheckBox::clicked, this, [this] {
    WertEdit->setEnabled(!alsSchieber->isChecked());
    WertLabel->setEnabled(!alsSchieber->isChecked());
  });
  KommaBeimVerlassen(WertEdit);
  connect(KonstantenListe, &QListWidget::currentRowChanged, this,
          [this](int zeile) { ZeileUebernehmen(zeile); });
  // Appends to the shared list and to the list box together, so the two stay in step without
  // refilling the box.
  connect(InListeUebernehmen, &QPushButton::clicked, this, [this] {
    const std::string zeile = KonstantenzeileBilden(
        {Std(BeschreibungEdit->text()), Std(NameEdit->text()), Std(WertEdit->text())});
    VordefinierteKonstanten().push_back(zeile);
    KonstantenListe->addItem(QS(zeile));
  });
  connect(ListeBearbeiten, &QPushButton::clicked, this, [this] {
    // The box is refilled after the editor returns, and also when none is installed, because the
    // editor may have changed the shared list.
    if (listeneditor()) listeneditor()(this);
    ListeFuellen();
  });
}

bool TKonstOptionen::ArtPasst(const TSymbol& s) const { return s.Art == core::oaKonstante; }

void TKonstOptionen::TitelSetzen() {
  setWindowTitle(QStringLiteral("Eigenschaften der Konstante \"") + NameEdit->text() + '"');
}

void TKonstOptionen::ListeFuellen() {
  // The flag makes ZeileUebernehmen ignore row changes signalled while the box is cleared and
  // refilled, so rebuilding it never overwrites the edits.
  fuellt_ = true;
  KonstantenListe->clear();
  for (const std::string& z : VordefinierteKonstanten()) KonstantenListe->addItem(QS(z));
  fuellt_ = false;
}

void TKonstOptionen::ZeileUebernehmen(int zeile) {
  // Only a row chosen outside a refill copies the entry into the three edits. A row of -1 (no
  // current row) or one past the end is ignored.
  if (fuellt_ || zeile < 0 || zeile >= KonstantenListe->count()) return;
  const TKonstantenzeile z = KonstantenzeileZerlegen(Std(KonstantenListe->item(zeile)->text()));
  NameEdit->setText(QS(z.Name));
  BeschreibungEdit->setText(QS(z.Beschreibung));
  WertEdit->setText(QS(z.Wert));
}

void TKonstOptionen::Fuellen(const TSymbol& symbol) {
  const auto& k = static_cast<const TKonstante&>(symbol);
  // The list is rebuilt on every fill, so each opening shows the shared list as it is at that
  // moment.
  ListeFuellen();
  NameEdit->setText(QS(k.Name));
  BeschreibungEdit->setText(QS(k.Beschreibung));
  WertEdit->setText(QS(k.Wert));
  // Any stored value kind other than a plain number shows as a slider.
  platform::ui::setCheckedWithClick(alsSchieber, k.Wertart != symbols::waZahl);
  // The click handler runs only on a change; the value field follows the box in either case.
  WertEdit->setEnabled(!alsSchieber->isChecked());
  WertLabel->setEnabled(!alsSchieber->isChecked());
  platform::ui::setCheckedWithClick(Ausgabe, k.Ausgeben != 0);
  NameGruppe->PositionSetzen(k.NamePosition);
  NameGruppe->SchriftSetzen(k.NameFont);
  BeschreibungGruppe->PositionSetzen(k.BeschreibungPosition);
  BeschreibungGruppe->SchriftSetzen(k.BeschreibungFont);
  platform::ui::setCheckedWithClick(BeschreibungGruppe->Schalter, k.BeschreibungZeigen != 0);
}

void TKonstOptionen::Schreiben(TSymbol& symbol) {
  auto& k = static_cast<TKonstante&>(symbol);
  k.Name = Std(NameEdit->text());
  k.Beschreibung = Std(BeschreibungEdit->text());
  k.Ausgeben = Ausgabe->isChecked() ? 1 : 0;
  // A slider keeps its stored Wert, and its formula is built from the name: name "v" gives
  // "Schieber (v);". For a number, the formula is the value text itself.
  if (alsSchieber->isChecked()) {
    k.Wertart = symbols::waSchieber;
    k.Formel = "Schieber (" + k.Name + ");";
  } else {
    k.Wertart = symbols::waZahl;
    k.Wert = Std(WertEdit->text());
    k.Formel = k.Wert;
  }
  FarbenUndGroesseSchreiben(k);
  k.BeschreibungFont = BeschreibungGruppe->Schrift();
  k.NameFont = NameGruppe->Schrift();
  k.NamePosition = NameGruppe->Position();
  k.BeschreibungZeigen = BeschreibungGruppe->Schalter->isChecked() ? 1 : 0;
  k.BeschreibungPosition = BeschreibungGruppe->Position();
  // Wertart is set above, so for a slider KonstanteBewerten ignores the number check of the value
  // field.
  KonstanteBewerten(k, core::IstGueltigerBezeichner(k.Name, Versionswort()),
                    core::IstGueltigeZahl(Std(WertEdit->text())));
}

}  // namespace wirkon::dialoge
