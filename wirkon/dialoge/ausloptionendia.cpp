/*
 * Builds and runs the trigger symbol's properties page: a description field, a key combo box
 * listing a to z, four exclusive number buttons, the base class's colour and size controls, and a
 * description label group. Fuellen copies a trigger into these controls. OKGeklickt asks about an
 * empty or non-letter key before closing with mrOK. Schreiben copies the controls back and marks
 * the symbol valid.
 */
#include "wirkon/dialoge/ausloptionendia.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "platform/ui/messagebox.h"
#include "wirkon/symbols/ausloese.h"

namespace wirkon::dialoge {

using core::TSymbol;
using symbols::TAusloeser;

// Only the first character counts and case matters: "ab" passes, while "A" or "1" is Unzulaessig.
TTastenpruefung TastePruefen(std::string_view taste) {
  if (taste.empty()) return TTastenpruefung::Leer;
  return taste[0] >= 'a' && taste[0] <= 'z' ? TTastenpruefung::Gueltig
                                            : TTastenpruefung::Unzulaessig;
}

TAuslOptionen::TAuslOptionen(QWidget* parent)
    : TSymbolOptionen({QStringLiteral("Eigenschaften des Auslösers"),
                       QSize(386, 356),
                       QPoint(240, 238),
                       QStringLiteral("Algemeines"),
                       {601, 602}},
                      parent) {
  BeschreibungEdit = new QLineEdit;
  TexteingabeBegrenzen(BeschreibungEdit);
  TasteEdit = new QComboBox;
  TasteEdit->setEditable(true);
  // Editable with no insertion, so typed text never adds items to the a to z list; the length
  // limit goes on the combo's own line edit.
  TasteEdit->setInsertPolicy(QComboBox::NoInsert);
  for (char c = 'a'; c <= 'z'; ++c) TasteEdit->addItem(QString(QLatin1Char(c)));
  TexteingabeBegrenzen(TasteEdit->lineEdit());
  auto* nummerGruppe = new QButtonGroup(this);
  auto* nummern = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    Nummer[i] = new QRadioButton(QString::number(i + 1));
    nummerGruppe->addButton(Nummer[i]);
    nummern->addWidget(Nummer[i]);
  }

  auto* felder = new QGridLayout;
  felder->addWidget(new QLabel(QStringLiteral("Beschreibung:")), 0, 0);
  felder->addWidget(BeschreibungEdit, 0, 1);
  felder->addWidget(new QLabel(QStringLiteral("Taste:")), 1, 0);
  felder->addWidget(TasteEdit, 1, 1);
  felder->addWidget(new QLabel(QStringLiteral("Nummer:")), 2, 0);
  felder->addLayout(nummern, 2, 1);
  auto* unten = new QHBoxLayout;
  unten->addWidget(Farben);
  unten->addWidget(Symbolgroesse);
  auto* seite = new QVBoxLayout(Allgemeines);
  seite->addLayout(felder);
  seite->addLayout(unten);

  // The description label may sit above, below, right or left of the symbol.
  BeschreibungGruppe = BeschriftungsgruppeAnlegen(QStringLiteral("Beschreibung"),
                                                  {bpOben, bpUnten, bpRechts, bpLinks},
                                                  kBeschreibungSonst, QStringLiteral("anzeigen"));

  // A key is one character.
  connect(TasteEdit, &QComboBox::editTextChanged, this, [this](const QString& t) {
    // Also catches pasted text; setEditText emits editTextChanged again with one character, which
    // ends the loop.
    if (t.size() > 1) TasteEdit->setEditText(t.left(1));
  });
}

bool TAuslOptionen::ArtPasst(const TSymbol& s) const { return s.Art == core::oaAusloeser; }

void TAuslOptionen::Fuellen(const TSymbol& symbol) {
  const auto& a = static_cast<const TAusloeser&>(symbol);
  BeschreibungEdit->setText(QString::fromStdString(a.Beschreibung));
  TasteEdit->setEditText(QString::fromStdString(a.Taste));
  auto* g = Nummer[0]->group();
  // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted while
  // all four are cleared; a number outside 1 to 4 then leaves none checked.
  g->setExclusive(false);
  for (QRadioButton* n : Nummer) n->setChecked(false);
  g->setExclusive(true);
  if (a.Ausloesernummer >= 1 && a.Ausloesernummer <= 4)
    platform::ui::setCheckedWithClick(Nummer[a.Ausloesernummer - 1], true);
  BeschreibungGruppe->PositionSetzen(a.BeschreibungPosition);
  BeschreibungGruppe->SchriftSetzen(a.BeschreibungFont);
  platform::ui::setCheckedWithClick(BeschreibungGruppe->Schalter, a.BeschreibungZeigen != 0);
}

void TAuslOptionen::OKGeklickt() {
  using namespace platform::ui;
  const QString frage = [&] {
    switch (TastePruefen(TasteEdit->currentText().toStdString())) {
      case TTastenpruefung::Leer:
        return QStringLiteral("Es ist keine Taste gewählt! Trotzdem fortfahren?");
      case TTastenpruefung::Unzulaessig:
        return QStringLiteral("Die gewählte Taste ist nicht zulässig! Trotzdem fortfahren?");
      case TTastenpruefung::Gueltig:
        break;
    }
    return QString();
  }();
  // An empty question means the key passed; otherwise No returns with the dialog still open and
  // Yes falls through to done.
  if (!frage.isEmpty() &&
      messageBox(this, QStringLiteral("Warnung"), frage, Buttons::YesNo, Icon::Warning) != IDYES)
    return;
  done(mrOK);
}

void TAuslOptionen::Schreiben(TSymbol& symbol) {
  auto& a = static_cast<TAusloeser&>(symbol);
  a.Beschreibung = BeschreibungEdit->text().toStdString();
  // left(1) keeps at most one character; an empty field stores an empty key.
  a.Taste = TasteEdit->currentText().left(1).toStdString();
  // With no button checked, as after Fuellen with a number outside 1 to 4, this falls through to
  // 4.
  a.Ausloesernummer = Nummer[0]->isChecked()   ? 1
                      : Nummer[1]->isChecked() ? 2
                      : Nummer[2]->isChecked() ? 3
                                               : 4;
  FarbenUndGroesseSchreiben(a);
  a.BeschreibungZeigen = BeschreibungGruppe->Schalter->isChecked() ? 1 : 0;
  a.BeschreibungPosition = BeschreibungGruppe->Position();
  a.BeschreibungFont = BeschreibungGruppe->Schrift();
  // Set without checking the key again: the state is valid, and Farbindex is 1 when the symbol is
  // output, else 2.
  a.Zustand = core::szGueltig;
  a.Farbindex = a.Ausgeben ? 1 : 2;
}

}  // namespace wirkon::dialoge
