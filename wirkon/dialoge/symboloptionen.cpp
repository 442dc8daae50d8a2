/*
 * Shared base and helpers for the symbol properties dialogs. TSymbolOptionen builds a tab widget
 * with a kind-specific first page and a Beschriftung page, a colour group, a size group and the
 * OK, Abbrechen and Hilfe buttons; subclasses add their own controls and override the fill, write
 * and label hooks. Bearbeiten is the entry point: it checks the kind, fills the shared and then
 * the specific controls, runs the dialog modally and writes back only on OK. TBeschriftungsgruppe
 * places one radio button per label position around a symbol frame, shows the label font, and
 * reads the chosen position through a TPositionsreihe.
 */
#include "wirkon/dialoge/symboloptionen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/gdi/syscolors.h"
#include "platform/ui/controls.h"
#include "platform/ui/textedits.h"
#include "wirkon/core/hilfe.h"
#include "wirkon/core/utility.h"
#include "wirkon/dialoge/colcombo.h"
#include "wirkon/symbols/gdischrift.h"

namespace wirkon::dialoge {

using core::TFont;
using core::TSymbol;

// The positions are tried in this order, and the last value is returned when none of them is
// checked, so that position's own button is never read.
const TPositionsreihe kBeschreibungKonstante{{bpLinks, bpRechts, bpOben}, bpUnten};
const TPositionsreihe kBeschreibungSonst{{bpOben, bpRechts, bpUnten}, bpLinks};

// Returns the first position in Reihenfolge that the predicate accepts, else Sonst. Example: for
// {{bpOben, bpUnten, bpRechts}, bpMitte} with Rechts checked the result is bpRechts; with Mitte
// checked or nothing checked it is bpMitte.
std::uint8_t PositionLesen(const TPositionsreihe& reihe,
                           const std::function<bool(TBeschriftungsposition)>& geprueft) {
  for (TBeschriftungsposition p : reihe.Reihenfolge)
    if (geprueft(p)) return p;
  return reihe.Sonst;
}

// Each style bit becomes its own flag; the size comes through TFont::Size.
platform::ui::FontChoice SchriftAlsWahl(const TFont& s) {
  platform::ui::FontChoice w;
  w.face = QString::fromStdString(s.Name);
  w.pointSize = s.Size();
  w.bold = s.Style & TFont::fsBold;
  w.italic = s.Style & TFont::fsItalic;
  w.underline = s.Style & TFont::fsUnderline;
  w.strikeOut = s.Style & TFont::fsStrikeOut;
  w.color = s.Color;
  return w;
}

TFont SchriftAusWahl(const TFont& alt, const platform::ui::FontChoice& wahl) {
  // An unchanged choice returns the old font untouched, so nothing goes through SetSize or the
  // conversions below.
  if (wahl == SchriftAlsWahl(alt)) return alt;
  TFont s = alt;
  s.Name = wahl.face.toStdString();
  s.SetSize(wahl.pointSize);
  // Clears the low four bits of Style and ORs in the flag constants; the upper bits and every
  // member the choice does not carry stay as they are in alt.
  s.Style = static_cast<std::uint8_t>(
      (s.Style & ~0x0F) | (wahl.bold ? TFont::fsBold : 0) | (wahl.italic ? TFont::fsItalic : 0) |
      (wahl.underline ? TFont::fsUnderline : 0) | (wahl.strikeOut ? TFont::fsStrikeOut : 0));
  s.Color = wahl.color;
  return s;
}

// Restricts the edit to code page 1252 text of at most 255 characters, through the platform
// helper.
void TexteingabeBegrenzen(QLineEdit* edit) { platform::ui::restrictToCp1252(edit, 255); }

namespace {
class KommaFilter : public QObject {
 public:
  using QObject::QObject;
  // Acts only on focus loss and always returns false, so the event still reaches the edit; other
  // events pass untouched.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::FocusOut) return false;
    auto* edit = qobject_cast<QLineEdit*>(o);
    if (!edit) return false;
    const QString punkte = QS(core::KommaZuPunkt(Std(edit->text())));
    // An unchanged text is not set again, since QLineEdit::setText clears the undo history and
    // moves the caret to the end.
    if (punkte == edit->text()) return false;
    // The caret stays where it was: the formula keys insert there later.
    const int caret = edit->cursorPosition();
    edit->setText(punkte);
    edit->setCursorPosition(caret);
    return false;
  }
};
}  // namespace

// The filter is a child of the edit and is deleted with it; each call installs another filter.
void KommaBeimVerlassen(QLineEdit* edit) { edit->installEventFilter(new KommaFilter(edit)); }

namespace {

// Supplies the button labels and object names; a value not listed yields an empty string.
QString Positionsname(TBeschriftungsposition p) {
  switch (p) {
    case bpMitte:
      return QStringLiteral("Mitte");
    case bpLinks:
      return QStringLiteral("Links");
    case bpOben:
      return QStringLiteral("Oben");
    case bpRechts:
      return QStringLiteral("Rechts");
    case bpUnten:
      return QStringLiteral("Unten");
  }
  return {};
}

}  // namespace

TBeschriftungsgruppe::TBeschriftungsgruppe(const QString& titel,
                                           const std::vector<TBeschriftungsposition>& positionen,
                                           TPositionsreihe lesereihe, const QString& schalter,
                                           QWidget* parent)
    : QGroupBox(titel, parent), gruppe_(new QButtonGroup(this)), lesereihe_(std::move(lesereihe)) {
  // The buttons stand around the place of the symbol: above, left, on it, right, below.
  auto* raster = new QGridLayout;
  // The frame stands for the symbol in the centre cell of a 3 by 3 grid; Mitte shares that cell,
  // aligned to its bottom.
  auto* bild = new QFrame;
  bild->setFrameShape(QFrame::Box);
  bild->setMinimumSize(40, 24);
  raster->addWidget(bild, 1, 1, Qt::AlignCenter);
  // Only the listed positions get a button. Knopf returns nullptr for the rest, and both
  // PositionSetzen and Position allow for that.
  for (TBeschriftungsposition p : positionen) {
    auto* k = new QRadioButton(Positionsname(p));
    // Title plus position, for example "NameOben", gives the buttons of different groups different
    // names.
    k->setObjectName(title() + Positionsname(p));
    gruppe_->addButton(k);
    knoepfe_[p] = k;
    switch (p) {
      case bpOben:
        raster->addWidget(k, 0, 1);
        break;
      case bpLinks:
        raster->addWidget(k, 1, 0);
        break;
      case bpMitte:
        raster->addWidget(k, 1, 1, Qt::AlignBottom | Qt::AlignHCenter);
        break;
      case bpRechts:
        raster->addWidget(k, 1, 2);
        break;
      case bpUnten:
        raster->addWidget(k, 2, 1);
        break;
    }
  }
  SchriftPanel = new QLabel;
  SchriftPanel->setFrameShape(QFrame::Panel);
  SchriftPanel->setFrameShadow(QFrame::Sunken);
  SchriftPanel->setAlignment(Qt::AlignCenter);
  SchriftartAendern = new QPushButton(QStringLiteral("Schriftart ändern"));
  connect(SchriftartAendern, &QPushButton::clicked, this, [this] { SchriftWaehlen(); });

  auto* spalte = new QVBoxLayout(this);
  spalte->addLayout(raster);
  spalte->addWidget(SchriftPanel);
  spalte->addWidget(SchriftartAendern);
  // Schalter is only created when a switch text is given, so callers touch it only on such groups.
  if (!schalter.isEmpty()) {
    Schalter = new QCheckBox(schalter);
    spalte->addWidget(Schalter);
  }
}

void TBeschriftungsgruppe::PositionSetzen(std::uint8_t position) {
  // An exclusive group cannot clear its last checked button.
  gruppe_->setExclusive(false);
  for (auto& [p, k] : knoepfe_) k->setChecked(false);
  gruppe_->setExclusive(true);
  // A value above bpUnten, or a position without a button, leaves every button unchecked, and
  // Position then returns the reading order's fallback.
  if (position <= bpUnten)
    if (QRadioButton* k = Knopf(static_cast<TBeschriftungsposition>(position)))
      platform::ui::setCheckedWithClick(k, true);
}

std::uint8_t TBeschriftungsgruppe::Position() const {
  return PositionLesen(lesereihe_, [this](TBeschriftungsposition p) {
    QRadioButton* k = Knopf(p);
    return k && k->isChecked();
  });
}

QRadioButton* TBeschriftungsgruppe::Knopf(TBeschriftungsposition position) const {
  auto it = knoepfe_.find(position);
  return it == knoepfe_.end() ? nullptr : it->second;
}

void TBeschriftungsgruppe::SchriftSetzen(const TFont& schrift) {
  // Kept as the full TFont so that SchriftWaehlen can start from it and SchriftAusWahl can keep
  // the members the chooser does not carry.
  schrift_ = schrift;
  SchriftPanel->setText(QString::fromStdString(schrift_.Name));
  // The panel shows the name in the font itself.
  SchriftPanel->setFont(symbols::GdiSchrift(schrift_).qfont());
  QPalette p = SchriftPanel->palette();
  p.setColor(QPalette::WindowText, FarbeAlsQColor(schrift_.Color));
  SchriftPanel->setPalette(p);
}

void TBeschriftungsgruppe::SchriftWaehlen() {
  // A cancelled chooser leaves the stored font and the panel as they were.
  if (auto wahl = platform::ui::chooseFont(this, SchriftAlsWahl(schrift_)))
    SchriftSetzen(SchriftAusWahl(schrift_, *wahl));
}

TSymbolOptionen::TSymbolOptionen(TDialogform form, QWidget* parent)
    : QDialog(parent), form_(std::move(form)) {
  setWindowTitle(form_.Titel);
  setFixedSize(form_.Client);  // grown at showing where the controls need more room
  // The stored place; once the user moves the dialog, it reopens where it was left.
  move(form_.Platz);

  Seiten = new QTabWidget;
  Allgemeines = new QWidget;
  Beschriftung = new QWidget;
  Seiten->addTab(Allgemeines, form_.ErsteSeite);
  Seiten->addTab(Beschriftung, QStringLiteral("Beschriftung"));
  // An empty layout that BeschriftungsgruppeAnlegen and BeschriftungsunterseitenAnlegen add to;
  // both need it to exist.
  new QHBoxLayout(Beschriftung);

  // Farben and Symbolgroesse are built without a parent; DarstellungsgruppeAnlegen puts them on a
  // subclass page.
  Farben = new QGroupBox(QStringLiteral("Farben"));
  HintergrundfarbeBtn = new QPushButton(QStringLiteral("Hintergrundfarbe"));
  RahmenfarbeBtn = new QPushButton(QStringLiteral("Rahmenfarbe"));
  HintergrundBox = new QFrame;
  RahmenBox = new QFrame;
  for (QFrame* box : {HintergrundBox, RahmenBox}) {
    box->setFrameShape(QFrame::Box);
    box->setFixedSize(25, 25);
    // Needed so that the Window palette colour set by FarbeZeigen is painted.
    box->setAutoFillBackground(true);
  }
  StandardsVerwenden = new QCheckBox(QStringLiteral("Standards verwenden"));
  {
    auto* l = new QGridLayout(Farben);
    l->addWidget(HintergrundfarbeBtn, 0, 0);
    l->addWidget(HintergrundBox, 0, 1);
    l->addWidget(RahmenfarbeBtn, 1, 0);
    l->addWidget(RahmenBox, 1, 1);
    l->addWidget(StandardsVerwenden, 2, 0, 1, 2);
  }
  connect(HintergrundfarbeBtn, &QPushButton::clicked, this,
          [this] { FarbeWaehlen(HintergrundBox, hintergrund_); });
  connect(RahmenfarbeBtn, &QPushButton::clicked, this,
          [this] { FarbeWaehlen(RahmenBox, rahmen_); });

  Symbolgroesse = new QGroupBox(QStringLiteral("Symbolgröße"));
  Klein = new QRadioButton(QStringLiteral("klein"));
  Mittel = new QRadioButton(QStringLiteral("mittel"));
  Gross = new QRadioButton(QStringLiteral("groß"));
  {
    auto* l = new QVBoxLayout(Symbolgroesse);
    // One exclusive group for the three size buttons; FarbenUndGroesseFuellen turns exclusivity
    // off for a moment to clear them.
    auto* g = new QButtonGroup(Symbolgroesse);
    for (QRadioButton* k : {Klein, Mittel, Gross}) {
      l->addWidget(k);
      g->addButton(k);
    }
  }

  OKBtn = new QPushButton(QStringLiteral("OK"));
  AbbrechenBtn = new QPushButton(QStringLiteral("Abbrechen"));
  HilfeBtn = new QPushButton(QStringLiteral("Hilfe"));
  OKBtn->setDefault(true);
  // OK goes through the virtual OKGeklickt, while Abbrechen closes with mrAbbrechen directly.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKGeklickt(); });
  connect(AbbrechenBtn, &QPushButton::clicked, this, [this] { done(mrAbbrechen); });
  connect(HilfeBtn, &QPushButton::clicked, this,
          [this] { core::HilfeKontext(this, Hilfekontext()); });

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(OKBtn);
  knoepfe->addWidget(AbbrechenBtn);
  knoepfe->addWidget(HilfeBtn);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(Seiten);
  haupt->addLayout(knoepfe);
}

int TSymbolOptionen::Bearbeiten(TSymbol& symbol, std::uint16_t versionswort) {
  // The kind check guards the static_casts in the subclasses' Fuellen and Schreiben.
  if (!ArtPasst(symbol)) return mrAbbrechen;
  // symbol_ still holds the previous symbol here, so pages are reset only for a different symbol;
  // reopening the same one keeps its last tab.
  if (&symbol != symbol_) SeitenZuruecksetzen();
  FarbenUndGroesseFuellen(symbol);
  Fuellen(symbol);
  symbol_ = &symbol;
  versionswort_ = versionswort;
  // Runs after Fuellen so that the title and labels reflect the filled name.
  BeschriftungenAktualisieren();
  // Any exec result other than mrOK counts as cancel, and only OK writes back.
  const int ergebnis = exec() == mrOK ? mrOK : mrAbbrechen;
  if (ergebnis == mrOK) Schreiben(symbol);
  return ergebnis;
}

void TSymbolOptionen::showEvent(QShowEvent* e) {
  // The form's size, or what its controls need at this font, whichever is larger.
  setFixedSize(form_.Client.expandedTo(minimumSizeHint()));
  QDialog::showEvent(e);
}

void TSymbolOptionen::SeitenZuruecksetzen() { Seiten->setCurrentIndex(0); }

unsigned long TSymbolOptionen::Hilfekontext() const {
  // A currentIndex of -1 becomes a huge size_t and, like any index past the list, yields 0.
  // Example: with {901, 902, 903} the third tab gives 903.
  const auto seite = static_cast<std::size_t>(Seiten->currentIndex());
  return seite < form_.Hilfekontexte.size() ? form_.Hilfekontexte[seite] : 0;
}

void TSymbolOptionen::FarbenUndGroesseFuellen(const TSymbol& s) {
  // The colours are copied into members that the colour buttons edit, so a cancelled dialog leaves
  // the symbol's colours unchanged.
  hintergrund_ = s.Hintergrundfarbe;
  rahmen_ = s.Rahmenfarbe;
  FarbeZeigen(HintergrundBox, hintergrund_);
  FarbeZeigen(RahmenBox, rahmen_);
  platform::ui::setCheckedWithClick(StandardsVerwenden, s.EigeneFarben == 0);
  // A size class no dialog writes checks none of the three.
  auto* g = Klein->group();
  g->setExclusive(false);
  for (QRadioButton* k : {Klein, Mittel, Gross}) k->setChecked(false);
  g->setExclusive(true);
  QRadioButton* k = s.Groesse == core::sgKlein    ? Klein
                    : s.Groesse == core::sgMittel ? Mittel
                    : s.Groesse == core::sgGross  ? Gross
                                                  : nullptr;
  if (k) platform::ui::setCheckedWithClick(k, true);
}

void TSymbolOptionen::FarbenUndGroesseSchreiben(TSymbol& s) const {
  s.EigeneFarben = StandardsVerwenden->isChecked() ? 0 : 1;
  s.Hintergrundfarbe = hintergrund_;
  s.Rahmenfarbe = rahmen_;
  // With neither Klein nor Mittel checked the result is sgGross, so an unknown size class that
  // showed no button is written as sgGross on OK.
  s.GroesseSetzen(Klein->isChecked()    ? core::sgKlein
                  : Mittel->isChecked() ? core::sgMittel
                                        : core::sgGross);
}

// Moves the shared Farben and Symbolgroesse groups into a new box; a second call would take them
// away from the first box.
QWidget* TSymbolOptionen::DarstellungsgruppeAnlegen() {
  auto* darstellung = new QGroupBox(QStringLiteral("Darstellung"));
  auto* l = new QHBoxLayout(darstellung);
  l->addWidget(Farben);
  l->addWidget(Symbolgroesse);
  return darstellung;
}

QTabWidget* TSymbolOptionen::BeschriftungsunterseitenAnlegen(
    const std::vector<QWidget*>& namensgruppen, QWidget* beschreibung) {
  // removeWidget only drops the layout item; adding the group to the sub-tab's layout reparents
  // it.
  auto umsetzen = [](QWidget* gruppe, QWidget* unterseite) {
    // Expects the group to sit in its parent's layout, where BeschriftungsgruppeAnlegen leaves it.
    gruppe->parentWidget()->layout()->removeWidget(gruppe);
    unterseite->layout()->addWidget(gruppe);
  };
  auto* unterseiten = new QTabWidget;
  auto* nameSeite = new QWidget;
  new QHBoxLayout(nameSeite);
  auto* beschreibungSeite = new QWidget;
  new QHBoxLayout(beschreibungSeite);
  unterseiten->addTab(nameSeite, QStringLiteral("Name"));
  unterseiten->addTab(beschreibungSeite, QStringLiteral("Beschreibung"));
  for (QWidget* g : namensgruppen) umsetzen(g, nameSeite);
  umsetzen(beschreibung, beschreibungSeite);
  Beschriftung->layout()->addWidget(unterseiten);
  return unterseiten;
}

TBeschriftungsgruppe* TSymbolOptionen::BeschriftungsgruppeAnlegen(
    const QString& titel, const std::vector<TBeschriftungsposition>& positionen,
    TPositionsreihe lesereihe, const QString& schalter) {
  // Parented to Beschriftung and added to its layout, which is where
  // BeschriftungsunterseitenAnlegen later takes it from.
  auto* g =
      new TBeschriftungsgruppe(titel, positionen, std::move(lesereihe), schalter, Beschriftung);
  Beschriftung->layout()->addWidget(g);
  return g;
}

void TSymbolOptionen::FarbeWaehlen(QFrame* box, TColor& farbe) {
  // A cancelled chooser leaves farbe and the box unchanged; only the member is edited, and the
  // symbol receives it in FarbenUndGroesseSchreiben.
  if (auto neu = platform::ui::chooseColor(this, platform::gdi::colorToRgb(farbe))) {
    farbe = *neu;
    FarbeZeigen(box, farbe);
  }
}

void TSymbolOptionen::FarbeZeigen(QFrame* box, TColor farbe) {
  QPalette p = box->palette();
  p.setColor(QPalette::Window, FarbeAlsQColor(farbe));
  box->setPalette(p);
}

}  // namespace wirkon::dialoge
