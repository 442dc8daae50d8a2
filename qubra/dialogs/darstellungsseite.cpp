/*
 * Builds the appearance page of the properties dialog. On the left, four row buttons in one
 * exclusive group choose line colour, width, style or fill colour. On the right, one of three
 * groups stacked in the same place is shown for the active row. Einrichten makes the controls
 * follow the element, setting dialog_.Aktualisierung around the steps that would otherwise write.
 * While that flag is non-zero, the grid, checkbox, width and style handlers write nothing into the
 * element; otherwise they write it, redraw the dialog and update the row's glyph.
 */
#include "qubra/dialogs/darstellungsseite.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/ui/controls.h"
#include "qubra/dialogs/colorgrid.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/dialogs/seitenhelfer.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/formzeichner.h"

namespace qubra {

namespace {

// A row's caption, which clicks the row's button when it is clicked.
class Zeilenbeschriftung : public QLabel {
 public:
  Zeilenbeschriftung(const QString& text, QAbstractButton* knopf, QWidget* eltern)
      : QLabel(text, eltern), knopf_(knopf) {
    // The buddy lets the caption's mnemonic move focus to the button.
    setBuddy(knopf);
  }

 protected:
  void mousePressEvent(QMouseEvent* ereignis) override {
    // This acts only when the caption is enabled, so the fill caption, disabled while fill is off,
    // never reaches the hidden fill button.
    if (ereignis->button() == Qt::LeftButton && isEnabled()) knopf_->click();
  }

 private:
  QAbstractButton* knopf_;
};

// Rows on the left, the groups on the right.
constexpr int ZeilenOben = 24, Zeilenabstand = 32, BeschriftungLinks = 24, ZeilenknopfLinks = 100;
constexpr int ZeilenknopfBreite = 40, ZeilenknopfHoehe = 26;
constexpr int GruppeLinks = 146, GruppeBreite = 104, GruppeHoehe = 154;

// Every button made here is checkable, so the groups can show which one is active.
QToolButton* Knopf(QWidget* eltern, const char* name, QRect ort) {
  auto* b = new QToolButton(eltern);
  b->setObjectName(QString::fromLatin1(name));
  b->setCheckable(true);
  b->setGeometry(ort);
  return b;
}

// A colour read from a file may be a system colour constant, which the renderers refuse.
void Farbglyph(QToolButton* knopf, TFarbe farbe) {
  // A negative value as a signed 32-bit number marks such a constant, and the button then shows no
  // glyph.
  if (static_cast<std::int32_t>(farbe) < 0)
    knopf->setIcon(QIcon());
  else
    FarbglyphSetzen(knopf, farbe);
}

// Presses the button of the group, or none when `knopf` is nullptr.
void Druecken(QButtonGroup* gruppe, QAbstractButton* knopf) {
  if (knopf) {
    knopf->setChecked(true);
    return;
  }
  // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
  // while all buttons are cleared.
  gruppe->setExclusive(false);
  for (QAbstractButton* b : gruppe->buttons()) b->setChecked(false);
  gruppe->setExclusive(true);
}

bool OhneFuellung(std::uint8_t typ) {
  return typ == etLinie || typ == etFeder || typ == etText || typ == etSkala ||
         typ == etReihenvektor;
}

}  // namespace

TDarstellungsseite::TDarstellungsseite(Teigenschaftenform& dialog, QWidget& seite)
    : dialog_(dialog) {
  lrveinzelvektor = new QLabel(QStringLiteral("Einzelvektor:"), &seite);
  lrveinzelvektor->move(8, 4);
  lrveinzelvektor->hide();

  // One group holds the four row buttons. QButtonGroup is exclusive by default, so one row is
  // active at a time.
  Zeilenknoepfe = new QButtonGroup(&seite);
  const auto zeile = [&](int i, const char* name, const QString& text, QLabel*& beschriftung) {
    QToolButton* b = Knopf(
        &seite, name,
        {ZeilenknopfLinks, ZeilenOben + i * Zeilenabstand, ZeilenknopfBreite, ZeilenknopfHoehe});
    Zeilenknoepfe->addButton(b, i);
    beschriftung = new Zeilenbeschriftung(text, b, &seite);
    beschriftung->adjustSize();
    // The caption is centred on its button's height: a caption 16 pixels high sits (26 - 16) / 2 =
    // 5 pixels below the button's top.
    beschriftung->move(BeschriftungLinks, ZeilenOben + i * Zeilenabstand +
                                              (ZeilenknopfHoehe - beschriftung->height()) / 2);
    return b;
  };
  blinienfarbe = zeile(0, "blinienfarbe", QStringLiteral("&Linienfarbe:"), lLinienfarbe);
  bliniendicke = zeile(1, "bliniendicke", QStringLiteral("Linien&dicke:"), lLiniendicke);
  blinienart = zeile(2, "blinienart", QStringLiteral("Linienar&t:"), lLinienart);
  bfuellfarbe = zeile(3, "bfuellfarbe", QStringLiteral("&Füllfarbe:"), lFuellfarbe);
  // The line colour row starts active, matching the colour group shown first.
  blinienfarbe->setChecked(true);
  cfuellfarbe = new QCheckBox(&seite);
  cfuellfarbe->setObjectName(QStringLiteral("cfuellfarbe"));
  cfuellfarbe->setChecked(true);
  cfuellfarbe->adjustSize();
  cfuellfarbe->move(
      6, ZeilenOben + 3 * Zeilenabstand + (ZeilenknopfHoehe - cfuellfarbe->height()) / 2);

  const auto gruppe = [&seite](const QString& titel) {
    auto* g = new QGroupBox(titel, &seite);
    // All three groups share one place, and GruppeZeigen shows one of them.
    g->setGeometry(GruppeLinks, 2, GruppeBreite, GruppeHoehe);
    return g;
  };
  xfarbe = gruppe(QStringLiteral(" Linienfarbe "));
  cgfarbe = new ColorGrid(xfarbe);
  cgfarbe->setObjectName(QStringLiteral("cgfarbe"));
  cgfarbe->move(4, 18);
  banderefarbe = new QPushButton(QStringLiteral("Andere Fa&rbe"), xfarbe);
  banderefarbe->setObjectName(QStringLiteral("banderefarbe"));
  banderefarbe->setGeometry(4, 120, 96, 26);

  const auto knopfreihe = [](QGroupBox* g, std::array<const char*, 5> namen,
                             std::array<QToolButton**, 5> knoepfe) {
    auto* reihe = new QButtonGroup(g);
    for (int i = 0; i < 5; ++i) {
      *knoepfe[i] = Knopf(g, namen[i], {4, 16 + i * 27, 96, 25});
      reihe->addButton(*knoepfe[i], i);
    }
    return reihe;
  };
  xliniendicke = gruppe(QStringLiteral(" Liniendicke "));
  Breitenknoepfe = knopfreihe(xliniendicke, {"bkeine", "bduenn", "bmittel", "bdick", "bsehrdick"},
                              {&bkeine, &bduenn, &bmittel, &bdick, &bsehrdick});
  xlinienart = gruppe(QStringLiteral(" Linienart "));
  Stilknoepfe = knopfreihe(xlinienart, {"bsolid", "bdash", "bdot", "bdashdot", "bdashdotdot"},
                           {&bsolid, &bdash, &bdot, &bdashdot, &bdashdotdot});
  xliniendicke->hide();
  xlinienart->hide();
  for (int i = 0; i < 5; ++i) {
    // Each width button shows width i, solid; each style button shows width 1 in style i.
    LinienglyphSetzen(Breitenknoepfe->button(i), i, 0);
    LinienglyphSetzen(Stilknoepfe->button(i), 1, i);
  }

  QObject* ziel = &seite;
  QObject::connect(blinienfarbe, &QToolButton::clicked, ziel, [this] { blinienfarbeClick(); });
  QObject::connect(bliniendicke, &QToolButton::clicked, ziel, [this] { bliniendickeClick(); });
  QObject::connect(blinienart, &QToolButton::clicked, ziel, [this] { blinienartClick(); });
  QObject::connect(bfuellfarbe, &QToolButton::clicked, ziel, [this] { bfuellfarbeClick(); });
  QObject::connect(cfuellfarbe, &QCheckBox::clicked, ziel, [this] { cfuellfarbeClick(); });
  QObject::connect(banderefarbe, &QPushButton::clicked, ziel, [this] { banderefarbeClick(); });
  // The grid calls this on every change of its selection, including changes made in code, hence
  // the guard in cgfarbeChange.
  cgfarbe->onChange = [this] { cgfarbeChange(); };
  QObject::connect(Breitenknoepfe, &QButtonGroup::idClicked, ziel,
                   [this](int i) { BreiteClick(i); });
  QObject::connect(Stilknoepfe, &QButtonGroup::idClicked, ziel, [this](int i) { StilClick(i); });
}

// ---- Set-up ----

void TDarstellungsseite::Einrichten() {
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  // The Einzelvektor caption shows only for a row vector.
  lrveinzelvektor->setVisible(e->Typ == etReihenvektor);
  Farbglyph(blinienfarbe, e->Linienfarbe);

  const std::uint8_t gehalten = dialog_.Aktualisierung;
  // The flag is set so that the click the checkbox emits runs cfuellfarbeClick for the controls
  // only, without storing a fill colour. The former value is restored afterwards.
  dialog_.Aktualisierung = 1;
  // Types without fill get the box unchecked and hidden. For the others, the box is checked when
  // the fill is not transparent.
  if (OhneFuellung(e->Typ)) {
    platform::ui::setCheckedWithClick(cfuellfarbe, false);
    cfuellfarbe->hide();
  } else {
    platform::ui::setCheckedWithClick(cfuellfarbe, e->Fuellfarbe != Transparentfarbe);
    cfuellfarbe->show();
    Farbglyph(bfuellfarbe, e->Fuellfarbe);
  }
  dialog_.Aktualisierung = gehalten;

  if (e->Typ == etRechteckkette || e->Typ == etText) {
    // These types are drawn thin and solid: the element is set to width 1 and style 0, and both
    // rows are hidden.
    e->Linienbreite = 1;
    e->Linienart = 0;
    BreitenzeileZeigen(false);
    StilzeileZeigen(false);
  } else if (e->Typ == etReihenvektor) {
    // For a row vector, the width row shows only up to width 4 and the style row only at width 1.
    BreitenzeileZeigen(e->Linienbreite <= 4);
    StilzeileZeigen(e->Linienbreite == 1);
  } else {
    BreitenzeileZeigen(true);
    StilzeileZeigen(true);
  }
  // Each set-up opens the line colour row, its group and the grid on the line colour.
  blinienfarbeClick();
  LinienglyphSetzen(bliniendicke, e->Linienbreite, 0);
  // Dashes exist only at width 1, as in BreiteClick.
  if (e->Linienbreite != 1) StilzeileZeigen(false);
  // The wide widths of an earlier use come back for a solid line.
  BreitenZeigen(e->Linienart == 0);
  LinienglyphSetzen(blinienart, 1, e->Linienart);
}

void TDarstellungsseite::BreitenzeileZeigen(bool sichtbar) {
  lLiniendicke->setVisible(sichtbar);
  bliniendicke->setVisible(sichtbar);
}

void TDarstellungsseite::StilzeileZeigen(bool sichtbar) {
  lLinienart->setVisible(sichtbar);
  blinienart->setVisible(sichtbar);
}

void TDarstellungsseite::BreitenZeigen(bool sichtbar) {
  for (QToolButton* b : {bmittel, bdick, bsehrdick}) b->setVisible(sichtbar);
  // CRVBreite can be nullptr and is then left out.
  if (CRVBreite) CRVBreite->setVisible(sichtbar);
}

// ---- Row buttons ----

void TDarstellungsseite::GruppeZeigen(QGroupBox* gruppe) {
  // Only the given group stays visible; the other two are hidden.
  for (QGroupBox* g : {xfarbe, xliniendicke, xlinienart}) g->setVisible(g == gruppe);
}

void TDarstellungsseite::GitterZeigen(TFarbe farbe) {
  const std::uint8_t gehalten = dialog_.Aktualisierung;
  // Without the flag, the grid's onChange would write the colour it only shows back into the
  // element.
  dialog_.Aktualisierung = 1;
  cgfarbe->setSelectedColor(farbe);
  dialog_.Aktualisierung = gehalten;
}

void TDarstellungsseite::blinienfarbeClick() {
  blinienfarbe->setChecked(true);
  GruppeZeigen(xfarbe);
  xfarbe->setTitle(QStringLiteral(" Linienfarbe "));
  if (dialog_.Element) GitterZeigen(dialog_.Element->Linienfarbe);
}

void TDarstellungsseite::bfuellfarbeClick() {
  bfuellfarbe->setChecked(true);
  GruppeZeigen(xfarbe);
  xfarbe->setTitle(QStringLiteral(" Füllfarbe "));
  if (dialog_.Element) GitterZeigen(dialog_.Element->Fuellfarbe);
}

void TDarstellungsseite::bliniendickeClick() {
  bliniendicke->setChecked(true);
  GruppeZeigen(xliniendicke);
  const TAnimationselement* e = dialog_.Element;
  // A width outside 0..4 has no button, so no button is pressed. Otherwise the click runs
  // BreiteClick, so the style row follows the width and the same value is written back.
  QAbstractButton* b = e ? Breitenknoepfe->button(e->Linienbreite) : nullptr;
  Druecken(Breitenknoepfe, b);
  if (b) b->click();
}

void TDarstellungsseite::blinienartClick() {
  blinienart->setChecked(true);
  GruppeZeigen(xlinienart);
  const TAnimationselement* e = dialog_.Element;
  QAbstractButton* b = e ? Stilknoepfe->button(e->Linienart) : nullptr;
  Druecken(Stilknoepfe, b);
  if (b) b->click();
}

// ---- Colours ----

TFarbe& TDarstellungsseite::GewaehlteFarbe() const {
  TAnimationselement* e = dialog_.Element;
  // Needs an element. It returns the line colour while the line row is active and the fill colour
  // otherwise.
  return blinienfarbe->isChecked() ? e->Linienfarbe : e->Fuellfarbe;
}

QToolButton* TDarstellungsseite::Farbknopf() const {
  return blinienfarbe->isChecked() ? blinienfarbe : bfuellfarbe;
}

void TDarstellungsseite::cgfarbeChange() {
  // A selection of -1 comes from showing a colour outside the grid and leaves nothing to write.
  if (dialog_.Aktualisierung || !dialog_.Element || cgfarbe->selectedIndex() < 0) return;
  // While the width or style row is active, the grid is hidden and no colour belongs to it.
  if (!blinienfarbe->isChecked() && !bfuellfarbe->isChecked()) return;
  GewaehlteFarbe() = cgfarbe->selectedColor();
  dialog_.Neuzeichnen();
  Farbglyph(Farbknopf(), GewaehlteFarbe());
}

void TDarstellungsseite::banderefarbeClick() {
  TFarbdialog* d = Farbdialog();
  if (!d || !dialog_.Element) return;
  // Which colour is meant is read before the modal dialog runs, and that colour is the one written
  // after it.
  const bool linie = blinienfarbe->isChecked();
  d->setWindowTitle(linie ? QStringLiteral("Linienfarbe auswählen")
                          : QStringLiteral("Füllfarbe auswählen"));
  d->GewaehlteFarbe = linie ? dialog_.Element->Linienfarbe : dialog_.Element->Fuellfarbe;
  // Only result 1 writes; any other result ends without a change.
  if (d->ShowModal() != 1) return;
  const TFarbe farbe = d->GewaehlteFarbe;
  // The grid follows first, quietly, and selects no cell for a colour outside it.
  GitterZeigen(farbe);
  (linie ? dialog_.Element->Linienfarbe : dialog_.Element->Fuellfarbe) = farbe;
  dialog_.Neuzeichnen();
  Farbglyph(linie ? blinienfarbe : bfuellfarbe, farbe);
}

void TDarstellungsseite::cfuellfarbeClick() {
  const bool an = cfuellfarbe->isChecked();
  // Turning the fill off while its row is active moves to the line row first, because the fill
  // button is hidden next.
  if (bfuellfarbe->isChecked() && !an) blinienfarbeClick();
  // The controls follow even while Aktualisierung is set; only the write to the element waits for
  // it.
  lFuellfarbe->setEnabled(an);
  bfuellfarbe->setVisible(an);
  TAnimationselement* e = dialog_.Element;
  if (dialog_.Aktualisierung || !e) return;
  if (an) {
    // Turning the fill on brings back the colour remembered when it was last turned off.
    e->Fuellfarbe = dialog_.LetzteFuellfarbe;
    dialog_.Neuzeichnen();
    bfuellfarbeClick();
    Farbglyph(bfuellfarbe, e->Fuellfarbe);
  } else {
    // The colour is remembered in the dialog, so turning the fill on again restores it.
    dialog_.LetzteFuellfarbe = e->Fuellfarbe;
    e->Fuellfarbe = Transparentfarbe;
    dialog_.Neuzeichnen();
    bfuellfarbe->setIcon(QIcon());
  }
}

// ---- Width and style ----

void TDarstellungsseite::BreiteClick(int breite) {
  // The style row follows the width even while Aktualisierung is set; only the write to the
  // element waits for it.
  StilzeileZeigen(breite == 1);
  TAnimationselement* e = dialog_.Element;
  if (dialog_.Aktualisierung || !e) return;
  // The button id is the width value itself.
  e->Linienbreite = static_cast<std::uint8_t>(breite);
  dialog_.Neuzeichnen();
  LinienglyphSetzen(bliniendicke, breite, 0);
}

void TDarstellungsseite::StilClick(int stil) {
  // A dashed or dotted line is one pixel wide.
  BreitenZeigen(stil == 0);
  TAnimationselement* e = dialog_.Element;
  if (dialog_.Aktualisierung || !e) return;
  // The button id is the style value itself.
  e->Linienart = static_cast<std::uint8_t>(stil);
  dialog_.Neuzeichnen();
  LinienglyphSetzen(blinienart, 1, stil);
}

// ---- Binding ----

void DarstellungsseiteEintragen(TEigenschaftenteile& teile) {
  teile["tsdarstellung"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TDarstellungsseite>(d, seite);
  };
}

}  // namespace qubra
