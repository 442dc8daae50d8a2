/*
 * Shows and writes the properties of a measurement symbol: name, description, channel, output
 * flag, measurement type and, for a voltage measurement, its range. Fuellen maps the stored type
 * and range onto two exclusive radio groups, and GewaehlteMessart and Schreiben map them back; the
 * range buttons are enabled only while the voltage type is checked. Before the dialog closes with
 * OK, KanalFragen collects warnings about the channel, checking it against the type's highest
 * channel and against other valid measurement symbols in the diagram, and the user must confirm
 * each warning. Schreiben then rates the symbol by its name alone.
 */
#include "wirkon/dialoge/messwoptionendia.h"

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
#include "platform/ui/messagebox.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/syntax.h"
#include "wirkon/symbols/messwert.h"

namespace wirkon::dialoge {

using core::TSymbol;
using symbols::TMesswert;

namespace {

// Checks the button, or none of the group's buttons when there is none to check.
void KnopfSetzen(QButtonGroup* gruppe, QAbstractButton* knopf) {
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while all the buttons are cleared.
  gruppe->setExclusive(false);
  for (QAbstractButton* k : gruppe->buttons()) k->setChecked(false);
  gruppe->setExclusive(true);
  // With a null button the group is left with nothing checked.
  if (knopf) platform::ui::setCheckedWithClick(knopf, true);
}

// A counter wheel and a sonar count on the same inputs.
bool KanalKonflikt(std::uint8_t gewaehlt, std::uint8_t andere) {
  // Example: a counter wheel on channel 2 conflicts with a sonar on channel 2, and either one
  // conflicts with another of its own type. A counter wheel and a voltage measurement never
  // conflict.
  return andere == gewaehlt || (andere == symbols::maZaehlrad && gewaehlt == symbols::maSonar) ||
         (andere == symbols::maSonar && gewaehlt == symbols::maZaehlrad);
}

}  // namespace

std::optional<long long> HoechsterKanal(std::uint8_t messart) {
  // Maus, Bitmuster and any unknown type have no upper bound, which also skips the whole-number
  // check in KanalFragen.
  switch (messart) {
    case symbols::maZaehlrad:
      return 3;
    case symbols::maSonar:
      return 1;
    case symbols::maImpulse:
      return 6;
    case symbols::maSpannung:
      return 8;
    default:
      return std::nullopt;
  }
}

std::vector<std::string> KanalFragen(std::uint8_t messart, std::string_view kanal,
                                     std::string_view name, const TSymbol* selbst,
                                     const core::TListeVisuellerObjekte* diagramm) {
  std::vector<std::string> fragen;
  // Questions come in a fixed order: not positive, too large, not whole, then one for each
  // conflicting symbol.
  const long long nummer = symbols::Kanalnummer(kanal);
  const std::optional<long long> hoechster = HoechsterKanal(messart);
  // This check applies to every type, including those without a highest channel.
  if (nummer <= 0) fragen.emplace_back("Kanalnummer muss positiv sein! Trotzdem fortfahren?");
  // Example: a voltage measurement on channel 9 gets the too-large question, which names 8 as the
  // highest.
  if (hoechster && nummer > *hoechster)
    fragen.push_back(
        "Die Nummer des gewählten Kanals ist zu groß; für den gewählten Messtyp ist die "
        "höchstmögliche Kanalnummer " +
        std::to_string(*hoechster) + ". Trotzdem fortfahren?");
  if (hoechster && !symbols::AlsGanzzahl(kanal))
    fragen.emplace_back("\"Kanal\" muß eine ganze Zahl sein! Trotzdem fortfahren?");
  // Without a diagram, only the channel's own checks are made.
  if (!diagramm) return fragen;
  for (const core::TVisuellesObjekt* o = diagramm->Erstes; o; o = o->Nachfolger) {
    // The edited symbol itself is skipped, and other objects count only if they are measurement
    // symbols.
    if (o == selbst || o->Art != core::oaMesswert) continue;
    const auto& w = static_cast<const TMesswert&>(*o);
    // Symbols with Farbindex 0 (not rated valid) and symbols with the same name are left out. So
    // only a different valid symbol with the same channel number and a conflicting type raises a
    // question.
    if (w.Farbindex != 0 && w.Name != name && symbols::Kanalnummer(w.Kanal) == nummer &&
        KanalKonflikt(messart, w.Messart))
      fragen.push_back("Dieser Kanal wird schon von " + w.Name + " benutzt. Trotzdem fortfahren?");
  }
  return fragen;
}

void MessOderSteuerwertBewerten(TSymbol& s, bool nameGueltig) {
  // Only the name decides. A valid name gives state szGueltig and Farbindex 1 when the symbol is
  // output, else 2.
  if (nameGueltig) {
    s.Zustand = core::szGueltig;
    s.Farbindex = s.Ausgeben ? 1 : 2;
  } else {
    s.Zustand = core::szNameUngueltig;
    s.Farbindex = 0;
  }
}

TMesswOptionen::TMesswOptionen(QWidget* parent)
    : TSymbolOptionen({QStringLiteral("Eigenschaften des Messwerts"),
                       QSize(470, 430),
                       QPoint(260, 160),
                       QStringLiteral("Algemeines"),
                       {1201, 1202}},
                      parent) {
  NameEdit = new QLineEdit;
  BeschreibungEdit = new QLineEdit;
  KanalEdit = new QLineEdit;
  for (QLineEdit* e : {NameEdit, BeschreibungEdit, KanalEdit}) TexteingabeBegrenzen(e);
  Ausgabe = new QCheckBox(QStringLiteral("In QUBRA ausgeben"));
  ImpulseZaehlen = new QRadioButton(QStringLiteral("Impulse zählen"));
  Zaehlrad = new QRadioButton(QStringLiteral("Zählrad"));
  Sonar = new QRadioButton(QStringLiteral("Sonar"));
  Maus = new QRadioButton(QStringLiteral("Maus"));
  Spannungsmessung = new QRadioButton(QStringLiteral("Spannungsmessung"));
  BitmusterEinlesen = new QRadioButton(QStringLiteral("Bitmuster einlesen"));
  // Both groups are locals owned by the dialog; Fuellen reaches them again through a member
  // button's group().
  auto* typGruppe = new QButtonGroup(this);
  auto* bereichGruppe = new QButtonGroup(this);
  const char* bereiche[] = {"10 V", "1 V", "0.1 V", "0.01 V"};
  auto* bereichZeile = new QHBoxLayout;
  // The left margin indents the range row under the voltage button above it.
  bereichZeile->setContentsMargins(20, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    Bereich[i] = new QRadioButton(QString::fromLatin1(bereiche[i]));
    bereichGruppe->addButton(Bereich[i]);
    bereichZeile->addWidget(Bereich[i]);
  }

  auto* typ = new QGroupBox(QStringLiteral("Typ:"));
  {
    auto* l = new QVBoxLayout(typ);
    for (QRadioButton* k : {ImpulseZaehlen, Zaehlrad, Sonar, Maus, Spannungsmessung}) {
      typGruppe->addButton(k);
      l->addWidget(k);
    }
    l->addLayout(bereichZeile);
    // BitmusterEinlesen is added after the range row, so the ranges sit under Spannungsmessung
    // while all six types share one group.
    typGruppe->addButton(BitmusterEinlesen);
    l->addWidget(BitmusterEinlesen);
  }
  auto* allgemein = new QGroupBox(QStringLiteral("Allgemeine Einstellungen"));
  {
    auto* felder = new QGridLayout;
    felder->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    felder->addWidget(NameEdit, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Beschreibung:")), 1, 0);
    felder->addWidget(BeschreibungEdit, 1, 1);
    felder->addWidget(new QLabel(QStringLiteral("Kanal Nr.:")), 2, 0);
    felder->addWidget(KanalEdit, 2, 1);
    felder->addWidget(Ausgabe, 3, 1);
    auto* l = new QHBoxLayout(allgemein);
    l->addLayout(felder);
    l->addWidget(typ);
  }
  QWidget* darstellung = DarstellungsgruppeAnlegen();
  auto* seite = new QVBoxLayout(Allgemeines);
  seite->addWidget(allgemein);
  seite->addWidget(darstellung);

  NameGruppe =
      BeschriftungsgruppeAnlegen(QStringLiteral("Name"), {bpOben, bpUnten, bpRechts, bpLinks},
                                 {{bpOben, bpUnten, bpRechts}, bpLinks});
  BeschreibungGruppe = BeschriftungsgruppeAnlegen(QStringLiteral("Beschreibung"),
                                                  {bpOben, bpUnten, bpRechts, bpLinks},
                                                  kBeschreibungSonst, QStringLiteral("anzeigen"));

  connect(NameEdit, &QLineEdit::textChanged, this, [this] { BeschriftungenAktualisieren(); });
  // Every click on a type re-evaluates whether the range buttons are enabled.
  connect(typGruppe, &QButtonGroup::buttonClicked, this, [this] { BereicheFreigeben(); });
}

bool TMesswOptionen::ArtPasst(const TSymbol& s) const { return s.Art == core::oaMesswert; }

// When no type button is checked, as after Fuellen with an unknown stored type, the result falls
// through to maSpannung.
std::uint8_t TMesswOptionen::GewaehlteMessart() const {
  if (ImpulseZaehlen->isChecked()) return symbols::maImpulse;
  if (Zaehlrad->isChecked()) return symbols::maZaehlrad;
  if (Maus->isChecked()) return symbols::maMaus;
  if (Sonar->isChecked()) return symbols::maSonar;
  if (BitmusterEinlesen->isChecked()) return symbols::maBitmuster;
  return symbols::maSpannung;
}

void TMesswOptionen::BereicheFreigeben() {
  for (QRadioButton* b : Bereich) b->setEnabled(Spannungsmessung->isChecked());
}

void TMesswOptionen::BeschriftungenAktualisieren() {
  setWindowTitle(QStringLiteral("Eigenschaften des Messwerts \"") + NameEdit->text() + '"');
}

void TMesswOptionen::Fuellen(const TSymbol& symbol) {
  const auto& m = static_cast<const TMesswert&>(symbol);
  NameEdit->setText(QString::fromStdString(m.Name));
  BeschreibungEdit->setText(QString::fromStdString(m.Beschreibung));
  KanalEdit->setText(QString::fromStdString(m.Kanal));
  platform::ui::setCheckedWithClick(Ausgabe, m.Ausgeben != 0);
  // A stored type or range no dialog writes checks no button of its group.
  QRadioButton* typ = nullptr;
  switch (m.Messart) {
    case symbols::maZaehlrad:
      typ = Zaehlrad;
      break;
    case symbols::maSonar:
      typ = Sonar;
      break;
    case symbols::maMaus:
      typ = Maus;
      break;
    case symbols::maSpannung:
      typ = Spannungsmessung;
      break;
    case symbols::maImpulse:
      typ = ImpulseZaehlen;
      break;
    case symbols::maBitmuster:
      typ = BitmusterEinlesen;
      break;
    default:
      break;
  }
  KnopfSetzen(Zaehlrad->group(), typ);
  // Messbereich 0 to 3 picks 10 V, 1 V, 0.1 V or 0.01 V. Any other value leaves the range group
  // empty.
  KnopfSetzen(Bereich[0]->group(), m.Messbereich < 4 ? Bereich[m.Messbereich] : nullptr);
  // Called here so that the ranges' enabled state matches the type just loaded.
  BereicheFreigeben();
  NameGruppe->PositionSetzen(m.NamePosition);
  NameGruppe->SchriftSetzen(m.NameFont);
  BeschreibungGruppe->PositionSetzen(m.BeschreibungPosition);
  BeschreibungGruppe->SchriftSetzen(m.BeschreibungFont);
  platform::ui::setCheckedWithClick(BeschreibungGruppe->Schalter, m.BeschreibungZeigen != 0);
}

void TMesswOptionen::OKGeklickt() {
  using namespace platform::ui;
  const std::vector<std::string> fragen =
      KanalFragen(GewaehlteMessart(), KanalEdit->text().toStdString(),
                  NameEdit->text().toStdString(), Symbol(), diagramm_);
  // Each question is shown in turn as a Yes/No box. The first answer other than Yes returns with
  // the dialog still open.
  for (const std::string& frage : fragen)
    if (messageBox(this, QStringLiteral("Warnung"), QString::fromStdString(frage), Buttons::YesNo,
                   Icon::Warning) != IDYES)
      return;
  // Reached only when there was no question, or every question was answered Yes.
  done(mrOK);
}

void TMesswOptionen::Schreiben(TSymbol& symbol) {
  auto& m = static_cast<TMesswert&>(symbol);
  m.Name = NameEdit->text().toStdString();
  m.Beschreibung = BeschreibungEdit->text().toStdString();
  m.Kanal = KanalEdit->text().toStdString();
  m.Ausgeben = Ausgabe->isChecked() ? 1 : 0;
  m.Messart = GewaehlteMessart();
  // The range belongs to a voltage measurement; other types keep the stored one.
  if (Spannungsmessung->isChecked())
    m.Messbereich = Bereich[0]->isChecked()   ? 0
                    : Bereich[1]->isChecked() ? 1
                    : Bereich[2]->isChecked() ? 2
                                              : 3;
  FarbenUndGroesseSchreiben(m);
  m.NamePosition = NameGruppe->Position();
  m.NameFont = NameGruppe->Schrift();
  m.BeschreibungZeigen = BeschreibungGruppe->Schalter->isChecked() ? 1 : 0;
  m.BeschreibungPosition = BeschreibungGruppe->Position();
  m.BeschreibungFont = BeschreibungGruppe->Schrift();
  // The channel does not take part in the rating; it was checked only through the questions in
  // OKGeklickt.
  MessOderSteuerwertBewerten(m, core::IstGueltigerBezeichner(m.Name, Versionswort()));
}

}  // namespace wirkon::dialoge
