/*
 * Builds the scale page's controls on a page widget, loads a TSkala's settings into them and
 * writes every change back to it. Setup runs Einrichten, then BezugWaehlen, then the two reference
 * handlers. Each handler ends in eSkalaStrichAbstandChange, which copies all controls into the
 * scale and redraws, but does nothing while dialog_.Aktualisierung is nonzero. The chosen
 * reference's element index is kept in dialog_.SkalaBezugselement. The direction and option
 * controls show only while a reference is chosen whose point binding allows them. "&Wählen" closes
 * the dialog for a pick in the window, and AuswahlAnwenden applies that pick later.
 */
#include "qubra/dialogs/skalaseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/textedits.h"
#include "qubra/base/lvutils.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/dialogs/seitenhelfer.h"
#include "qubra/dialogs/verbindungslisten.h"
#include "qubra/dialogs/verbindungsueberlagerung.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/frame/dialogknoepfe.h"

namespace qubra {

namespace {

// Inside the groups, below their captions.
const QMargins Gruppenrand(8, 2, 8, 4);

// Replaces the combo's entries with the given texts. The blocker keeps clear() and addItem() from
// emitting the combo's signals, so the change handlers connected to it don't run half way through
// the refill. The caller sets the current entry afterwards.
void Skalenliste(QComboBox* c, const std::vector<std::string>& eintraege) {
  const QSignalBlocker still(c);
  c->clear();
  for (const std::string& e : eintraege) c->addItem(QString::fromStdString(e));
}

}  // namespace

// The reference list is not created here: it is the dialog's own combo, re-parented onto this page
// so the page's layout can place it.
TSkalaseite::TSkalaseite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  cSkalaReferenzName = dialog.cSkalaReferenzName;
  cSkalaReferenzName->setParent(&seite);
  BreiteSetzen(cSkalaReferenzName, 170);
  lSkalaReferenzName =
      Seitenbeschriftung(QStringLiteral("Re&ferenz-Element:"), cSkalaReferenzName, &seite);
  bSkalaWaehlen = new QToolButton(&seite);
  bSkalaWaehlen->setObjectName(QStringLiteral("bSkalaWaehlen"));
  bSkalaWaehlen->setText(QStringLiteral("&Wählen"));
  bSkalaWaehlen->setIcon(QIcon::fromTheme(QStringLiteral("edit-select")));
  bSkalaWaehlen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The button is at least 72 pixels wide and grows to what its icon and text need.
  bSkalaWaehlen->setFixedSize(std::max(72, Glyphknopfbreite(*bSkalaWaehlen)), 24);

  cSkalaReferenzPunkt = new QComboBox(&seite);
  cSkalaReferenzPunkt->setObjectName(QStringLiteral("cSkalaReferenzPunkt"));
  ListenbreiteSetzen(cSkalaReferenzPunkt, 80, {QStringLiteral("P3")});
  lSkalaReferenzPunkt = Seitenbeschriftung(QStringLiteral("&Punkt:"), cSkalaReferenzPunkt, &seite);
  bSkalaElementnamenZeigen = new QToolButton(&seite);
  bSkalaElementnamenZeigen->setText(QStringLiteral("Elementnamen &zeigen"));
  bSkalaElementnamenZeigen->setCheckable(true);
  BreiteSetzen(bSkalaElementnamenZeigen, 160);
  bSkalaElementnamenZeigen->setFixedHeight(24);

  cSkalaAutomatischeUnterteilung =
      new QCheckBox(QStringLiteral("Au&tomatische Skala-Unterteilung"), &seite);
  cSkalaAutomatischeUnterteilung->setChecked(true);
  eSkalaStrichAbstand = new QLineEdit(QStringLiteral("0.000"), &seite);
  platform::ui::restrictToNumberKeys(eSkalaStrichAbstand);
  BreiteSetzen(eSkalaStrichAbstand, 100);
  lSkalaStrichAbstand =
      Seitenbeschriftung(QStringLiteral("&Unterteilungs-Abstand:"), eSkalaStrichAbstand, &seite);

  const auto gruppe = [&seite](const QString& titel) {
    auto* g = new QGroupBox(titel, &seite);
    PlatzHalten(g);
    return g;
  };
  const auto knopf = [](QWidget* g, const QString& text) { return new QRadioButton(text, g); };
  // The choices of a group side by side, those of the options one below the other.
  const auto knopfzeile = [](QGroupBox* g, QAbstractButton* a, QAbstractButton* b) {
    QHBoxLayout* l = Reihe({a, b}, 12);
    l->setContentsMargins(Gruppenrand);
    g->setLayout(l);
  };
  xSkalaRichtung = gruppe(QStringLiteral(" Koordinate (kartesisch) "));
  // Both radio buttons have the group box as parent, so Qt's auto-exclusive buttons let only one
  // of them be checked; the same holds for the unit position pair.
  rSkalaXR = knopf(xSkalaRichtung, QStringLiteral("&x"));
  rSkalaYP = knopf(xSkalaRichtung, QStringLiteral("&y"));
  rSkalaXR->setChecked(true);
  knopfzeile(xSkalaRichtung, rSkalaXR, rSkalaYP);
  xSkalaEinheitPosition = gruppe(QStringLiteral(" Position der Einheit "));
  rSkalaObenLinks = knopf(xSkalaEinheitPosition, QStringLiteral("oben / links"));
  rSkalaUntenRechts = knopf(xSkalaEinheitPosition, QStringLiteral("unten / rechts"));
  rSkalaUntenRechts->setChecked(true);
  knopfzeile(xSkalaEinheitPosition, rSkalaObenLinks, rSkalaUntenRechts);
  xSkalaOptionen = gruppe(QStringLiteral(" Während des Projektlaufs "));
  cSkalaNullZeichnen = new QCheckBox(QStringLiteral("0 stets in Skala enthalten"), xSkalaOptionen);
  cSkalaUnterteilungMehrZeichnen =
      new QCheckBox(QStringLiteral("immer eine Unterteilung mehr zeichnen"), xSkalaOptionen);
  {
    auto* l = new QVBoxLayout(xSkalaOptionen);
    l->setContentsMargins(Gruppenrand);
    l->setSpacing(2);
    for (QCheckBox* c : {cSkalaNullZeichnen, cSkalaUnterteilungMehrZeichnen}) {
      PlatzHalten(c);
      l->addWidget(c);
    }
  }
  // The caption of the coordinate's group reads longer once a reference is chosen.
  {
    // Each candidate title is set in turn and its minimum size hint measured, and the current
    // title is then restored. The widest of the three becomes the group's minimum width, so
    // SkalaBezugPruefen can switch titles without the group and the right column changing width.
    const QString titel = xSkalaRichtung->title();
    int breite = 0;
    for (const QString& t : {QStringLiteral(" &Koordinate (kartesisch): "),
                             QStringLiteral(" &Koordinate (polar): "), titel}) {
      xSkalaRichtung->setTitle(t);
      breite = std::max(breite, xSkalaRichtung->minimumSizeHint().width());
    }
    xSkalaRichtung->setTitle(titel);
    xSkalaRichtung->setMinimumWidth(breite);
  }

  // The reference and the division on the left, the groups on the right.
  auto* links = new QVBoxLayout;
  links->setSpacing(4);
  for (QLayout* zeile : std::initializer_list<QLayout*>{
           Reihe({lSkalaReferenzName}), Reihe({cSkalaReferenzName, bSkalaWaehlen}),
           Reihe({lSkalaReferenzPunkt}), Reihe({cSkalaReferenzPunkt, bSkalaElementnamenZeigen}),
           Reihe({cSkalaAutomatischeUnterteilung}),
           Reihe({lSkalaStrichAbstand, eSkalaStrichAbstand})})
    links->addLayout(zeile);
  // The stretch keeps the left column's rows at the top instead of spreading them over the page's
  // height.
  links->addStretch();
  auto* rechts = new QVBoxLayout;
  rechts->setSpacing(4);
  for (QGroupBox* g : {xSkalaRichtung, xSkalaEinheitPosition, xSkalaOptionen}) rechts->addWidget(g);
  rechts->addStretch();
  auto* seitenlayout = new QHBoxLayout(&seite);
  seitenlayout->setContentsMargins(8, 4, 8, 4);
  seitenlayout->setSpacing(12);
  seitenlayout->addLayout(links);
  seitenlayout->addLayout(rechts);
  // The trailing stretch keeps both columns at the left edge when the page is wider.
  seitenlayout->addStretch();

  // The page is the context of every connection, so Qt drops them all when the page widget is
  // destroyed.
  QObject* ziel = &seite;
  BeiAenderung(cSkalaReferenzName, ziel, [this] { cSkalaReferenzNameChange(); });
  BeiAenderung(cSkalaReferenzPunkt, ziel, [this] { cSkalaReferenzPunktChange(); });
  QObject::connect(eSkalaStrichAbstand, &QLineEdit::textChanged, ziel,
                   [this] { eSkalaStrichAbstandChange(); });
  // Each radio button and option box only rewrites the whole scale. The signal is clicked rather
  // than toggled, so the setChecked calls in Einrichten and SkalaBezugPruefen write nothing.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           rSkalaXR, rSkalaYP, rSkalaObenLinks, rSkalaUntenRechts, cSkalaNullZeichnen,
           cSkalaUnterteilungMehrZeichnen})
    QObject::connect(b, &QAbstractButton::clicked, ziel, [this] { eSkalaStrichAbstandChange(); });
  QObject::connect(cSkalaAutomatischeUnterteilung, &QCheckBox::clicked, ziel,
                   [this] { cSkalaAutomatischeUnterteilungClick(); });
  QObject::connect(bSkalaWaehlen, &QToolButton::clicked, ziel, [this] { bSkalaWaehlenClick(); });
  // The names toggle changes only the overlay, which UeberlagerungZeichnen reads from its check
  // state, so a redraw is all it needs.
  QObject::connect(bSkalaElementnamenZeigen, &QToolButton::clicked, ziel,
                   [this] { dialog_.Neuzeichnen(); });
}

// Null when the dialog's element is not a scale; every writing handler returns early then.
TSkala* TSkalaseite::Skala() const { return dynamic_cast<TSkala*>(dialog_.Element); }

TAnimationselement* TSkalaseite::Bezugselement() const {
  const TAnimationselement* e = dialog_.Element;
  // A negative SkalaBezugselement means no reference is chosen.
  if (!e || !e->Fenster || dialog_.SkalaBezugselement < 0) return nullptr;
  const TObjektliste& l = e->Fenster->Elemente();
  // An index at or past the end of the window's list yields nullptr rather than an element.
  return dialog_.SkalaBezugselement < l.Anzahl() ? ElementAn(l, dialog_.SkalaBezugselement)
                                                 : nullptr;
}

// Only codes 0 to 2 are mapped. The reference's kind turns the code into a list row, and a row the
// refilled list doesn't have becomes -1, which leaves the combo with no entry selected.
int TSkalaseite::Punkteintrag(std::uint8_t code) const {
  const TAnimationselement* bezug = Bezugselement();
  if (!bezug || code > 2) return -1;
  const int eintrag = qubra::Punkteintrag(bezug->Typ, code);
  return eintrag < cSkalaReferenzPunkt->count() ? eintrag : -1;
}

// ---- Set-up ----

void TSkalaseite::Einrichten() {
  TSkala* s = Skala();
  if (!s) return;
  // The reference must be chosen first: it refills the point list and sets which controls are
  // hidden, and the direction check below reads that.
  BezugWaehlen(s->Bezugsname, s->Bezugspunkt);
  // The two are exclusive: checking one clears the other.
  const bool y = s->KoordinateX == 0 && !rSkalaXR->isHidden() && !rSkalaYP->isHidden();
  (y ? rSkalaYP : rSkalaXR)->setChecked(true);
  (s->EinheitObenLinks ? rSkalaObenLinks : rSkalaUntenRechts)->setChecked(true);
  {
    // The blocker keeps setText from emitting textChanged, so it doesn't reach
    // eSkalaStrichAbstandChange.
    const QSignalBlocker still(eSkalaStrichAbstand);
    eSkalaStrichAbstand->setText(
        QString::fromStdString(ZahlAlsText(s->Unterteilung.toDouble(), 3)));
  }
  // A stored division of zero means automatic: Unterteilung 0 checks the box, and any other value
  // clears it and leaves the value in the edit.
  cSkalaAutomatischeUnterteilung->setChecked(s->Unterteilung.toDouble() == 0);
  // This runs after the box has been set, because the spacing row's visibility follows the box's
  // state.
  AbstandZeigen();
  cSkalaNullZeichnen->setChecked(s->NullEnthalten != 0);
  cSkalaUnterteilungMehrZeichnen->setChecked(s->UnterteilungMehr != 0);
  bSkalaElementnamenZeigen->setChecked(false);
}

// An empty name, a name the list lacks (-1) or one found at entry 0 all select entry 0, which the
// handlers treat as no reference. The name handler runs before the point is set, because
// Punkteintrag checks the row against the refilled point list. Both handlers are called directly
// because setCurrentIndex emits nothing when the index doesn't change.
void TSkalaseite::BezugWaehlen(const std::string& name, std::uint8_t code) {
  const int eintrag =
      name.empty() ? -1 : cSkalaReferenzName->findText(QString::fromStdString(name));
  cSkalaReferenzName->setCurrentIndex(eintrag > 0 ? eintrag : 0);
  cSkalaReferenzNameChange();
  cSkalaReferenzPunkt->setCurrentIndex(Punkteintrag(code));
  cSkalaReferenzPunktChange();
}

// ---- Reference ----

void TSkalaseite::cSkalaReferenzNameChange() {
  // The flag is held at 1 while the lists are rebuilt, so nothing reached from here writes the
  // scale with half-updated controls. The caller's value is restored before the point handler,
  // which then writes unless the caller was itself updating.
  const std::uint8_t gehalten = dialog_.Aktualisierung;
  dialog_.Aktualisierung = 1;
  const int eintrag = cSkalaReferenzName->currentIndex();
  const TAnimationselement* e = dialog_.Element;
  // The index is reset first, so entry 0, a missing element or a missing window all leave no
  // reference.
  dialog_.SkalaBezugselement = -1;
  std::vector<std::string> punkte;
  if (eintrag > 0 && e && e->Fenster) {
    const TObjektliste& l = e->Fenster->Elemente();
    // Row 0 is the no-reference entry, so row n stands for the (n-1)th entry of the follower list,
    // which NachlaeuferlistenElement maps to an element index.
    dialog_.SkalaBezugselement =
        static_cast<std::int16_t>(NachlaeuferlistenElement(l, eintrag - 1));
    if (const TAnimationselement* bezug = Bezugselement())
      punkte = Punktliste(TPunktliste::Nachlaeufer, bezug->Typ);
  }
  Skalenliste(cSkalaReferenzPunkt, punkte);
  // The first point is preselected, or no entry when the reference has no points.
  cSkalaReferenzPunkt->setCurrentIndex(punkte.empty() ? -1 : 0);
  const bool gewaehlt = eintrag > 0;
  cSkalaReferenzPunkt->setVisible(gewaehlt && !punkte.empty());
  RichtungZeigen(gewaehlt);
  OptionenZeigen(gewaehlt);
  dialog_.Aktualisierung = gehalten;
  cSkalaReferenzPunktChange();
}

void TSkalaseite::cSkalaReferenzPunktChange() {
  const int eintrag = cSkalaReferenzPunkt->currentIndex();
  TAnimationselement* bezug = Bezugselement();
  // Only rows 0 to 2 are checked. The row is turned back into the reference's point code, and the
  // binding is fetched with code + 1. When there is no binding for that point, the controls stay
  // as they are.
  if (bezug && eintrag >= 0 && eintrag <= 2) {
    const std::uint8_t code = Punktcode(bezug->Typ, eintrag);
    if (const TPunktverbindung* v = bezug->Verbindung(static_cast<std::uint8_t>(code + 1)))
      SkalaBezugPruefen(*v);
  }
  // The scale is written at the end whether or not the reference was checked.
  eSkalaStrichAbstandChange();
}

void TSkalaseite::SkalaBezugPruefen(const TPunktverbindung& v) {
  const bool polar = v.Polar != 0;
  xSkalaRichtung->setTitle(polar ? QStringLiteral(" &Koordinate (polar): ")
                                 : QStringLiteral(" &Koordinate (kartesisch): "));
  rSkalaXR->setText(polar ? QStringLiteral("r") : QStringLiteral("x"));
  rSkalaYP->setText(polar ? QStringLiteral("p") : QStringLiteral("y"));
  // A polar reference forces the first button, so the scale is written with KoordinateX 1, meaning
  // r.
  if (polar) rSkalaXR->setChecked(true);
  // Absolute and cartesian shows the direction group; absolute and polar hides it but shows the
  // options; any kind other than absolute hides both.
  RichtungZeigen(!polar);
  const bool absolut = v.Art == vaAbsolut;
  BeschriftungRot(lSkalaReferenzPunkt, !absolut);
  dialog_.SkalaBezugGueltig = absolut ? 1 : 0;
  if (absolut) {
    OptionenZeigen(true);
  } else {
    RichtungZeigen(false);
    OptionenZeigen(false);
  }
  // This is called last, so it sees the new SkalaBezugGueltig.
  dialog_.enameChange();
}

void TSkalaseite::RichtungZeigen(bool sichtbar) {
  for (QWidget* w : {static_cast<QWidget*>(xSkalaRichtung), static_cast<QWidget*>(rSkalaXR),
                     static_cast<QWidget*>(rSkalaYP)})
    w->setVisible(sichtbar);
}

void TSkalaseite::OptionenZeigen(bool sichtbar) {
  for (QWidget* w :
       {static_cast<QWidget*>(cSkalaAutomatischeUnterteilung),
        static_cast<QWidget*>(xSkalaOptionen), static_cast<QWidget*>(xSkalaEinheitPosition),
        static_cast<QWidget*>(rSkalaObenLinks), static_cast<QWidget*>(rSkalaUntenRechts)})
    w->setVisible(sichtbar);
  // The spacing row depends on whether the automatic box is hidden, so it must be updated after
  // the box's visibility changes.
  AbstandZeigen();
}

void TSkalaseite::AbstandZeigen() {
  // isHidden is used rather than isVisible because isVisible is also false while the page itself
  // isn't showing; isHidden reflects only an explicit hide.
  const bool sichtbar =
      !cSkalaAutomatischeUnterteilung->isHidden() && !cSkalaAutomatischeUnterteilung->isChecked();
  lSkalaStrichAbstand->setVisible(sichtbar);
  eSkalaStrichAbstand->setVisible(sichtbar);
}

// ---- Writing ----

void TSkalaseite::eSkalaStrichAbstandChange() {
  TSkala* s = Skala();
  // Nothing is written during setup or for an element that is not a scale.
  if (dialog_.Aktualisierung || !s) return;
  const int eintrag = cSkalaReferenzName->currentIndex();
  // Entry 0 stores an empty reference name.
  s->Bezugsname = eintrag > 0 ? cSkalaReferenzName->currentText().toStdString() : std::string();
  const int punkt = cSkalaReferenzPunkt->currentIndex();
  // With no reference or no point selected, the stored point code is kept.
  if (const TAnimationselement* bezug = Bezugselement(); bezug && punkt >= 0)
    s->Bezugspunkt = Punktcode(bezug->Typ, punkt);
  s->KoordinateX = rSkalaXR->isChecked() ? 1 : 0;
  // Automatic stores 0.0, so a spacing of 0 typed by hand also reads back as automatic in
  // Einrichten.
  s->Unterteilung =
      platform::Real48::fromDouble(cSkalaAutomatischeUnterteilung->isChecked()
                                       ? 0.0
                                       : TextAlsZahl(eSkalaStrichAbstand->text().toStdString()));
  s->EinheitObenLinks = rSkalaObenLinks->isChecked() ? 1 : 0;
  s->NullEnthalten = cSkalaNullZeichnen->isChecked() ? 1 : 0;
  s->UnterteilungMehr = cSkalaUnterteilungMehrZeichnen->isChecked() ? 1 : 0;
  // The reference is refreshed only after all the fields are set, so it works with the new name
  // and point.
  s->BezugAktualisieren();
  dialog_.Neuzeichnen();
}

void TSkalaseite::cSkalaAutomatischeUnterteilungClick() {
  // The spacing row is shown or hidden first, then the scale is written with the box's new state.
  AbstandZeigen();
  eSkalaStrichAbstandChange();
}

// ---- Picking ----

void TSkalaseite::bSkalaWaehlenClick() {
  // Clears the element's point and selection flags and sets the main window's pick mode to
  // amSkalabezug. The dialog then closes with ErgebnisWaehlen, and AuswahlAnwenden takes the pick
  // when the dialog returns.
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  e->P1Gewaehlt = 0;
  if (dialog_.Seite2Gewaehlt) *dialog_.Seite2Gewaehlt = 0;
  e->Ausgewaehlt = 0;
  if (Elementhauptfenster.Auswahlmodus) *Elementhauptfenster.Auswahlmodus = amSkalabezug;
  dialog_.done(TEigenschaftendialog::ErgebnisWaehlen);
}

void TSkalaseite::AuswahlAnwenden(std::uint8_t auswahlmodus) {
  TSkala* s = Skala();
  const TAnimationselement* e = dialog_.Element;
  // A non-null scale comes from dialog_.Element, so e is non-null whenever e->Fenster is reached.
  if (auswahlmodus != amSkalabezug || !s || !e->Fenster) return;
  const TObjektliste& l = e->Fenster->Elemente();
  const int index = dialog_.Auswahlelement;
  if (index < 0 || index >= l.Anzahl()) return;
  // The picked element's name is looked up in the reference list by BezugWaehlen, and the point
  // picked in the window becomes the point list's entry.
  s->Bezugsname = ElementAn(l, index)->Name;
  BezugWaehlen(s->Bezugsname, dialog_.Auswahlpunkt);
}

void TSkalaseite::UeberlagerungZeichnen(platform::gdi::DeviceContext& dc) {
  // Names are drawn only while this page is the current tab and its toggle is down.
  if (dialog_.pceigenschaften->currentWidget() == dialog_.Seite(sSkala) &&
      bSkalaElementnamenZeigen->isChecked())
    ElementnamenZeichnen(dialog_, dc);
}

// ---- Binding ----

void SkalaseiteEintragen(TEigenschaftenteile& teile) {
  // A part factory registered under "tsSkala" that builds a fresh page object for a given dialog
  // and page widget.
  teile["tsSkala"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TSkalaseite>(d, seite);
  };
}

}  // namespace qubra
