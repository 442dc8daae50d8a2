/*
 * Drives the absolute part of one point-connection page (P1 or the second point) of the properties
 * dialog. It takes the frame's absolute-group controls away from the frame's own handlers and
 * routes their signals through this class. This class writes the chosen texts into the page's
 * TPunktverbindung and into the edited element's point. Uebernehmen fills the controls while
 * dialog_.Aktualisierung is held, so handlers that test that flag skip writing. Most changes end
 * in cAbsolutXChange, the common write path. The zero-point buttons either set the binding and
 * recompute scales, or close the dialog with ErgebnisWaehlen for a pick in the window whose result
 * AuswahlAnwenden applies.
 */
#include "qubra/dialogs/verbindungsseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/ui/controls.h"
#include "qubra/base/lvutils.h"
#include "qubra/dialogs/absolutachsen.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/dialogs/verbindungslisten.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditablauf.h"

namespace qubra {

namespace {

using platform::ui::setCheckedWithClick;

std::string Text(const QComboBox* c) { return c->currentText().toStdString(); }
// The upper-cased name part of a text. It is the search key in the alternative list and the value
// AlternativeAbgleichen compares.
std::string NamensTeil(std::string_view s) { return InGrossbuchstaben(VariablennameAbtrennen(s)); }

// The element of an in-window list entry; nullptr when the entry names no graph or bar display.
TAnimationselement* InFensterElement(const TObjektliste& l, int eintrag) {
  // Caught here because ListenElement would map a negative entry to index 0.
  if (eintrag < 0) return nullptr;
  const int index = InFensterlistenElement(l, eintrag);
  // The bound check covers an empty list, where the fallback index 0 does not exist.
  TAnimationselement* e = index < l.Anzahl() ? ElementAn(l, index) : nullptr;
  return e && (e->Typ == etGraphenfenster || e->Typ == etBalken) ? e : nullptr;
}

// The element at list index `index` when the reference list holds its kind; nullptr otherwise.
TAnimationselement* NullpunktBezug(const TObjektliste* l, int index) {
  if (!l || index < 0 || index >= l->Anzahl()) return nullptr;
  TAnimationselement* e = ElementAn(*l, index);
  return e && ImElementliste(TElementliste::RelNullpunkt, e->Typ) ? e : nullptr;
}

// The point list's entry for point `code` of the reference; 0 for a point the element lacks (an
// assignment outside 1 to 20 on a graph window).
int NullpunktPunkteintrag(TAnimationselement* bezug, std::uint8_t code, int anzahl) {
  if (!bezug) return 0;
  // A graph window's points are its assignments 1 to 20. Other elements have a point when
  // PunktAdresse finds one for the code.
  const bool vorhanden = bezug->Typ == etGraphenfenster ? code >= 1 && code <= 20
                                                        : bezug->PunktAdresse(code) != nullptr;
  const int eintrag = vorhanden ? Punkteintrag(bezug->Typ, code) : 0;
  // An entry the shown list cannot hold falls back to 0. For example, a row vector's code 1 gives
  // entry 2, which stays only while three points are listed.
  return eintrag < anzahl ? eintrag : 0;
}

// Swaps an axis list's first entry from `alt` to `neu`; a list that showed `alt` shows `neu`,
// any other text stays.
void ErstenAchseneintragTauschen(QComboBox* c, std::string_view alt, std::string_view neu) {
  // An empty list is left alone.
  if (c->count() == 0) return;
  QString text = c->currentText();
  const QString neuText = QString::fromUtf8(neu.data(), static_cast<qsizetype>(neu.size()));
  // Only a list that showed the old first entry follows the rename. A chosen variable keeps its
  // text.
  if (text.toStdString() == alt) text = neuText;
  c->setItemText(0, neuText);
  // Re-applied after the item rename so the edit shows either the new first entry or the text it
  // had before.
  c->setEditText(text);
}

}  // namespace

TVerbindungsseite::TVerbindungsseite(Teigenschaftenform& dialog, bool seiteP1)
    : dialog_(dialog), rahmen_(seiteP1 ? *dialog.frP1 : *dialog.frP2), seiteP1_(seiteP1) {
  TfrPunktverbindung& f = rahmen_;
  // Take the absolute group's controls over from the frame; each handler runs its rule.
  const auto uebernehmen = [&f](QObject* o) { QObject::disconnect(o, nullptr, &f, nullptr); };
  for (QObject* o : std::initializer_list<QObject*>{
           f.babsolut, f.cAbsolutX, f.cAbsolutY, f.cAbsolutXIn, f.cAbsolutYIn, f.cAbsolutXGraph,
           f.cAbsolutYGraph, f.rKartesisch, f.rPolar, f.cAbsolutAlternativeSkalierungX,
           f.cAbsolutAlternativeSkalierungY, f.bAbsolutAbsNullpunktSetzen, f.bAbsolutRelNullpunkt,
           f.bAbsolutWaehlen, f.bAbsolutNullpunktLoeschen})
    uebernehmen(o);
  // The editable combo box's line edit carries its own connections to the frame.
  for (QComboBox* c : {f.cAbsolutX, f.cAbsolutY})
    if (c->lineEdit()) uebernehmen(c->lineEdit());
  for (QRadioButton* r : {f.rAbsolutXBereich, f.rAbsolutXIn, f.rAbsolutXWieY, f.rAbsolutYBereich,
                          f.rAbsolutYIn, f.rAbsolutYWieX})
    uebernehmen(r);

  QObject::connect(f.babsolut, &QToolButton::clicked, &f, [this] { babsolutClick(); });
  // Both axes get the same wiring; y picks the Y controls and the Y variant of each handler.
  for (bool y : {false, true}) {
    const TAchse a = Achse(y);
    BeiAenderung(a.liste, &f, [this, y] { cAbsolutEditChange(y); });
    BeiAenderung(a.in, &f, [this, y] { cAbsolutInChange(y); });
    BeiAenderung(a.graph, &f, [this, y] { cAbsolutGraphChange(y); });
    // A change of the alternative list or the factor text goes straight to the common write path.
    BeiAenderung(a.wie, &f, [this] { cAbsolutXChange(); });
    QObject::connect(a.faktor, &QLineEdit::textChanged, &f, [this] { cAbsolutXChange(); });
    for (QRadioButton* r : {a.bereich, a.imFenster, a.wieAndere})
      QObject::connect(r, &QRadioButton::clicked, &f, [this, y] { rAbsolutBereichClick(y); });
    QObject::connect(a.alternative, &QCheckBox::clicked, &f,
                     [this, y] { cAbsolutAlternativeSkalierungClick(y); });
  }
  QObject::connect(f.eAbsolutPhiNull, &QSpinBox::valueChanged, &f, [this] { cAbsolutXChange(); });
  for (QRadioButton* r : {f.rKartesisch, f.rPolar})
    QObject::connect(r, &QRadioButton::clicked, &f, [this] { rKartesischClick(); });
  QObject::connect(f.bAbsolutAbsNullpunktSetzen, &QToolButton::clicked, &f,
                   [this] { bAbsolutAbsNullpunktSetzenClick(); });
  QObject::connect(f.bAbsolutRelNullpunkt, &QToolButton::clicked, &f,
                   [this] { bAbsolutRelNullpunktClick(); });
  QObject::connect(f.bAbsolutWaehlen, &QToolButton::clicked, &f,
                   [this] { bAbsolutWaehlenClick(); });
  QObject::connect(f.bAbsolutNullpunktLoeschen, &QToolButton::clicked, &f,
                   [this] { bAbsolutNullpunktLoeschenClick(); });
  BeiAenderung(f.cAbsolutRelNullpunkt, &f, [this] { cAbsolutRelNullpunktChange(); });
  BeiAenderung(f.cAbsolutRelNullpunktPunkt, &f, [this] { cAbsolutRelNullpunktPunktChange(); });
  ArtenAnbinden();
}

// Returned in TAchse's field order. A new control has to be added at the same place in both
// branches.
TVerbindungsseite::TAchse TVerbindungsseite::Achse(bool y) const {
  const TfrPunktverbindung& f = rahmen_;
  if (!y)
    return {f.cAbsolutX,
            f.cAbsolutXWie,
            f.cAbsolutXIn,
            f.cAbsolutXGraph,
            f.eAbsolutFaktorX,
            f.cAbsolutAlternativeSkalierungX,
            f.lx,
            f.lAbsolutAlternativeSkalierungX,
            f.lAbsolutXGraph,
            f.pX,
            f.rAbsolutXBereich,
            f.rAbsolutXIn,
            f.rAbsolutXWieY};
  return {f.cAbsolutY,
          f.cAbsolutYWie,
          f.cAbsolutYIn,
          f.cAbsolutYGraph,
          f.eAbsolutFaktorY,
          f.cAbsolutAlternativeSkalierungY,
          f.ly,
          f.lAbsolutAlternativeSkalierungY,
          f.lAbsolutYGraph,
          f.pY,
          f.rAbsolutYBereich,
          f.rAbsolutYIn,
          f.rAbsolutYWieX};
}

TPunktverbindung& TVerbindungsseite::Verbindung() const {
  // The P1 binding lives on the element, the second page's binding on the dialog.
  return seiteP1_ ? *dialog_.Element->VerbindungP1 : *dialog_.VerbindungSeite2;
}

TPunkt& TVerbindungsseite::Punkt() const {
  TAnimationselement& e = *dialog_.Element;
  if (seiteP1_) return e.P1;
  auto* rv = dynamic_cast<TReihenvektor*>(&e);
  // The second page edits P3 on a row vector and P2 on any other element.
  return rv ? rv->P3 : e.P2;
}

std::uint8_t& TVerbindungsseite::SeitenGewaehlt() const {
  return seiteP1_ ? dialog_.Element->P1Gewaehlt : *dialog_.Seite2Gewaehlt;
}

std::uint8_t& TVerbindungsseite::Gueltig(bool y) const {
  if (seiteP1_) return y ? dialog_.P1YGueltig : dialog_.P1XGueltig;
  return y ? dialog_.P2YGueltig : dialog_.P2XGueltig;
}

void TVerbindungsseite::Neuzeichnen() {
  // No redraw while the page is being filled.
  if (!dialog_.Aktualisierung) dialog_.Neuzeichnen();
}

// Recomputes the element's scaling and the scales that depend on it, then redraws even while the
// page is being filled.
void TVerbindungsseite::NeuBerechnen() {
  TAnimationselement* e = dialog_.Element;
  e->SkalierungBerechnen();
  if (e->Fenster) e->AbhaengigeSkalenAktualisieren(e->Fenster->Elemente());
  dialog_.Neuzeichnen();
}

// ---- Switching to absolute ----

void TVerbindungsseite::babsolutClick() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  // Ticks both alternative-scaling boxes through their click path before the frame switches the
  // group to absolute.
  setCheckedWithClick(f.cAbsolutAlternativeSkalierungX, true);
  setCheckedWithClick(f.cAbsolutAlternativeSkalierungY, true);
  f.cAbsolutXChange();
  f.bAbsolutElementnamenZeigen->setChecked(false);
  f.babsolutClick();
  f.xabsolut->setTitle(QStringLiteral(" Verbindung: absolut "));

  TPunktverbindung& v = Verbindung();
  // Defaults, with factors reset to 1, are written only when the binding was not yet absolute and
  // the page is not being filled, so an absolute binding keeps its settings.
  if (!dialog_.Aktualisierung && v.Art != vaAbsolut) AbsolutVorgaben(true);
  v.Art = vaAbsolut;
  // Shows the binding, defaulted or kept, in the controls.
  Uebernehmen();
  Neuzeichnen();
  // The clear button shows only while an absolute or a relative zero point is set.
  f.bAbsolutNullpunktLoeschen->setVisible(f.bAbsolutAbsNullpunktSetzen->isChecked() ||
                                          f.bAbsolutRelNullpunkt->isChecked());
}

void TVerbindungsseite::AbsolutVorgaben(bool mitFaktoren) {
  TAnimationselement* e = dialog_.Element;
  TPunktverbindung& v = Verbindung();
  v.XVariable = v.YVariable = std::string(Konstant);
  // With mitFaktoren false the stored factors stay.
  if (mitFaktoren) v.XFaktor = v.YFaktor = platform::Real48::fromDouble(1.0);
  v.XSkalierung = v.YSkalierung = saBereichsgrenzen;
  v.XSkalierungsvariable = v.YSkalierungsvariable = std::string(KeineVariable);
  v.XGraphX = v.YGraphX = std::string(KeineVariable);
  // The window's graph references are list indexes of up to 16 bits.
  const auto bezug = [](std::int32_t i) {
    // Values outside the 16-bit range are clamped: for example 40000 becomes 32767 and -40000
    // becomes -32768.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(i, -32768, 32767));
  };
  // Without a window the index is -1, which Uebernehmen shows as the first in-window entry.
  v.XFensterIndex = e->Fenster ? bezug(e->Fenster->GraphbezugX()) : -1;
  v.YFensterIndex = e->Fenster ? bezug(e->Fenster->GraphbezugY()) : -1;
  // -1 means no relative reference, and AutoNullpunkt 1 means no fixed zero point.
  v.BezugIndex = -1;
  v.BezugPunkt = 0;
  v.XWertZeiger = v.YWertZeiger = nullptr;
  v.AutoNullpunkt = 1;
  v.Polar = 0;
}

// The controls from the binding, with Aktualisierung held.
void TVerbindungsseite::Uebernehmen() {
  TfrPunktverbindung& f = rahmen_;
  const TPunktverbindung& v = Verbindung();
  // Held for the whole fill, so the handlers reached through the control changes below do not
  // write back.
  const TAktualisierung halten(dialog_.Aktualisierung);
  setCheckedWithClick(v.Polar ? f.rPolar : f.rKartesisch, true);
  f.eAbsolutPhiNull->setValue(v.PolarNullwinkel);
  // Shown again after NullpunktZeigen has renamed the first entries.
  AchseZeigen(false);
  AchseZeigen(true);
  f.eAbsolutFaktorX->setText(QString::fromStdString(ZahlAlsText(v.XFaktor.toDouble(), 3)));
  f.eAbsolutFaktorY->setText(QString::fromStdString(ZahlAlsText(v.YFaktor.toDouble(), 3)));
  EintragWaehlen(f.cAbsolutXWie, v.XSkalierungsvariable);
  EintragWaehlen(f.cAbsolutYWie, v.YSkalierungsvariable);
  const TObjektliste* l =
      dialog_.Element->Fenster ? &dialog_.Element->Fenster->Elemente() : nullptr;
  for (bool y : {false, true}) {
    const TAchse a = Achse(y);
    const int index = y ? v.YFensterIndex : v.XFensterIndex;
    // An index that names no graph or bar display shows the first entry.
    int eintrag = 0;
    // Only an index inside the window's list that names a graph or bar display selects an entry.
    if (l && index >= 0 && index < l->Anzahl()) {
      const TAnimationselement* ziel = ElementAn(*l, index);
      if (ziel && (ziel->Typ == etGraphenfenster || ziel->Typ == etBalken))
        eintrag = std::max(0, InFensterlistenIndex(*l, index));
    }
    // The entry is clamped to the list's last item, and an empty list gets no selection.
    a.in->setCurrentIndex(a.in->count() > 0 ? std::min(eintrag, a.in->count() - 1) : -1);
  }
  // For a graph window this fills the assignment list, which the stored pair is looked up in
  // below.
  cAbsolutInChange(false);
  cAbsolutInChange(true);
  for (bool y : {false, true}) {
    const TAchse a = Achse(y);
    // Assignments are listed as "X -> Y". A pair that is not found keeps the first entry chosen by
    // cAbsolutInChange.
    const std::string paar = y ? v.YGraphX + " -> " + v.YGraphY : v.XGraphX + " -> " + v.XGraphY;
    const int eintrag = a.graph->findText(QString::fromStdString(paar));
    if (eintrag >= 0) a.graph->setCurrentIndex(eintrag);
  }
  // Range limits and fixed scaling select the range button, graph and bar scaling select the
  // in-window button, and the axis's own "like the other" code selects the third. Any other code
  // leaves the buttons as they are.
  const auto skalierung = [](const TAchse& a, std::uint8_t art, std::uint8_t wieAndere) {
    if (art == saBereichsgrenzen || art == saFest)
      setCheckedWithClick(a.bereich, true);
    else if (art == saInGraph || art == saInBalken)
      setCheckedWithClick(a.imFenster, true);
    else if (art == wieAndere)
      setCheckedWithClick(a.wieAndere, true);
  };
  skalierung(Achse(false), v.XSkalierung, saWieY);
  skalierung(Achse(true), v.YSkalierung, saWieX);
  // Sets the zero-point buttons and, through ErstenEintragSetzen, the first axis entries that
  // AchseZeigen depends on.
  NullpunktZeigen();
  f.cAbsolutXChange();
  AchseZeigen(false);
  AchseZeigen(true);
  AlternativeAbgleichen(false);
  AlternativeAbgleichen(true);
  f.cAbsolutXChange();
  // While held, VersatzZeigen also writes the offset fields from the shown text.
  VersatzZeigen(false);
  VersatzZeigen(true);
  dialog_.Element->ImBildhintergrund = 0;
}

// An axis list shows the binding's variable: its text before any "=", or the first entry when the
// list lacks its name.
void TVerbindungsseite::AchseZeigen(bool y) {
  const TPunktverbindung& v = Verbindung();
  const std::string& variable = y ? v.YVariable : v.XVariable;
  QComboBox* c = Achse(y).liste;
  // The list is searched by the variable's name part.
  const int eintrag = EintragSuchen(c, VariablennameAbtrennen(variable));
  c->setCurrentIndex(c->count() > 0 ? eintrag : -1);
  // Entry 0 keeps its own item text, while a variable shows the stored text cut at "=".
  if (eintrag > 0) c->setEditText(QString::fromStdString(TextVorGleich(variable)));
}

// ---- The write rule ----

void TVerbindungsseite::cAbsolutXChange() {
  TfrPunktverbindung& f = rahmen_;
  // The frame's handler runs first and sets the visibility that the steps below read through
  // isHidden.
  f.cAbsolutXChange();
  TAnimationselement* e = dialog_.Element;
  // The binding is written only outside filling and only with an element.
  if (!dialog_.Aktualisierung && e) {
    TPunktverbindung& v = Verbindung();
    v.Polar = f.rPolar->isChecked() ? 1 : 0;
    v.PolarNullwinkel = static_cast<std::int16_t>(f.eAbsolutPhiNull->value());
    AchseSchreiben(false);
    AchseSchreiben(true);
    // Scales are recomputed after both axes are written, because the X and Y settings can refer to
    // each other.
    e->SkalierungBerechnen();
    if (e->Fenster) e->AbhaengigeSkalenAktualisieren(e->Fenster->Elemente());
  }
  AlternativeAbgleichen(false);
  // In polar mode the Y alternative box is left as it is.
  if (!f.rPolar->isChecked()) AlternativeAbgleichen(true);
  // Validation runs on every change, including while filling.
  ImFensterPruefen(false);
  ImFensterPruefen(true);
  dialog_.enameChange();
}

void TVerbindungsseite::AchseSchreiben(bool y) {
  TfrPunktverbindung& f = rahmen_;
  TPunktverbindung& v = Verbindung();
  const TAchse a = Achse(y);
  const std::string text = Text(a.liste);
  // An offset axis writes through VersatzSchreiben and skips the general conversion.
  if (text == VersatzEintrag) {
    VersatzSchreiben(y);
    return;
  }
  if (AchseIstVariable(text)) {
    if (y && !f.rPolar->isChecked()) AlternativeAbgleichen(true);
    // Unless an alternative is ticked, the alternative list follows the axis variable by its name
    // part.
    if (!a.alternative->isChecked()) a.wie->setCurrentIndex(EintragSuchen(a.wie, NamensTeil(text)));
  }
  TAchsenwahl w;
  w.Text = text;
  w.Faktor = a.faktor->text().toStdString();
  w.Wie = Text(a.wie);
  // With neither the in-window button nor the "like the other" button checked, range scaling is
  // chosen.
  w.Skalierung = a.imFenster->isChecked()   ? TSkalierungswahl::ImFenster
                 : a.wieAndere->isChecked() ? TSkalierungswahl::WieAndere
                                            : TSkalierungswahl::Bereich;
  // A visible assignment label marks the axis as placed in a graph window.
  w.Graph = !a.graphlabel->isHidden();
  w.YAchse = y;
  // The free function from absolutachsen.h turns the control texts into the stored fields.
  const TAchsenfelder felder = qubra::AchseSchreiben(w);
  (y ? v.YVariable : v.XVariable) = felder.Variable;
  (y ? v.YFaktor : v.XFaktor) = felder.Faktor;
  (y ? v.YSkalierungsvariable : v.XSkalierungsvariable) = felder.AltVariable;
  (y ? v.YSkalierung : v.XSkalierung) = felder.Skalierung;
  // With a window, the element index of the chosen in-window entry is stored, or 0 when nothing is
  // chosen.
  if (TElementfenster* fenster = dialog_.Element->Fenster)
    (y ? v.YFensterIndex : v.XFensterIndex) = static_cast<std::int16_t>(
        a.in->currentIndex() >= 0
            ? InFensterlistenElement(fenster->Elemente(), a.in->currentIndex())
            : 0);
  // A bar display's entry is no assignment: the fields keep what they held.
  if (!a.graphlabel->isHidden()) {
    const TGraphpaar paar = ZuordnungZerlegen(Text(a.graph));
    (y ? v.YGraphX : v.XGraphX) = paar.X;
    (y ? v.YGraphY : v.XGraphY) = paar.Y;
  }
}

// The "alternative Skal." box follows whether the axis's variable differs from its alternative.
void TVerbindungsseite::AlternativeAbgleichen(bool y) {
  const TAchse a = Achse(y);
  const std::string text = Text(a.liste);
  // Ticked only when the axis holds a variable whose name part differs from the alternative's. "[
  // konstant ]" always clears it.
  setCheckedWithClick(a.alternative,
                      AchseIstVariable(text) && NamensTeil(text) != NamensTeil(Text(a.wie)));
  // The alternative list shows only while its box is both ticked and visible.
  a.wie->setVisible(a.alternative->isChecked() && !a.alternative->isHidden());
}

// An axis placed in a graph or bar display passes when its variable is what the chosen entry
// shows; a failing axis marks its labels red and holds OK back.
void TVerbindungsseite::ImFensterPruefen(bool y) {
  const TAchse a = Achse(y);
  // The marks are cleared and the axis counts as valid before the check. It stays valid unless its
  // panel shows with the in-window button checked.
  BeschriftungRot(a.label, false);
  BeschriftungRot(a.alternativlabel, false);
  BeschriftungRot(a.graphlabel, false);
  Gueltig(y) = 1;
  if (a.panel->isHidden() || !a.imFenster->isChecked()) return;
  const bool mitWie = !a.wie->isHidden();
  const bool graph = !a.graph->isHidden();
  // When the alternative list shows, its variable is checked against the chosen entry instead of
  // the axis text.
  if (AchseImFensterPasst(Text(mitWie ? a.wie : a.liste), Text(a.graph), graph)) return;
  BeschriftungRot(mitWie ? a.alternativlabel : a.label, true);
  BeschriftungRot(a.graphlabel, true);
  Gueltig(y) = 0;
}

// ---- Axis handlers ----

void TVerbindungsseite::cAbsolutEditChange(bool y) {
  const TAchse a = Achse(y);
  // A variable whose factor text reads as 0 gets the factor 1.000.
  if (AchseIstVariable(Text(a.liste)) && TextAlsZahl(a.faktor->text().toStdString()) == 0)
    a.faktor->setText(QStringLiteral("1.000"));
  if (Text(a.liste) == VersatzEintrag) VersatzZeigen(y);
  cAbsolutXChange();
}

void TVerbindungsseite::cAbsolutInChange(bool y) {
  const TAchse a = Achse(y);
  TAnimationselement* e = dialog_.Element;
  const TAnimationselement* ziel =
      e && e->Fenster ? InFensterElement(e->Fenster->Elemente(), a.in->currentIndex()) : nullptr;
  // An entry that names neither a graph nor a bar display changes nothing.
  if (!ziel) return;
  if (ziel->Typ == etGraphenfenster) {
    a.graphlabel->show();
    a.graph->show();
    {
      // The refill is held, so the list's own change signals and the call below do not write
      // before the in-window button is set.
      const TAktualisierung halten(dialog_.Aktualisierung);
      a.graph->clear();
      for (const std::string& z : GrafDatZuordnungen()) a.graph->addItem(QString::fromStdString(z));
      a.graph->setCurrentIndex(a.graph->count() > 0 ? 0 : -1);
      cAbsolutGraphChange(y);
    }
  } else if (const auto* balken = dynamic_cast<const TBalkendarstellung*>(ziel)) {
    a.graphlabel->hide();
    a.graph->hide();
    a.graph->clear();
    a.graph->addItem(QString::fromStdString(Balkeneintrag(balken->Variable)));
    a.graph->setCurrentIndex(0);
  }
  // Choosing a display selects the in-window button, then writes and redraws.
  setCheckedWithClick(a.imFenster, true);
  cAbsolutXChange();
  Neuzeichnen();
}

void TVerbindungsseite::cAbsolutGraphChange(bool y) {
  // The frame's in-window handler for the axis runs before the write.
  if (y)
    rahmen_.cAbsolutYInChange();
  else
    rahmen_.cAbsolutXInChange();
  cAbsolutXChange();
}

void TVerbindungsseite::rAbsolutBereichClick(bool y) {
  // All three scaling buttons of an axis call the same frame handler.
  if (y)
    rahmen_.rAbsolutYWieXClick();
  else
    rahmen_.rAbsolutXWieYClick();
  cAbsolutXChange();
  Neuzeichnen();
}

void TVerbindungsseite::cAbsolutAlternativeSkalierungClick(bool y) {
  const TAchse a = Achse(y);
  // The frame's handler runs only outside filling.
  if (!dialog_.Aktualisierung) {
    if (y)
      rahmen_.cAbsolutAlternativeSkalierungYClick();
    else
      rahmen_.cAbsolutAlternativeSkalierungXClick();
  }
  // Unticking writes at once. Ticking waits for a choice in the alternative list, whose change
  // also writes.
  if (!a.alternative->isChecked()) cAbsolutXChange();
}

void TVerbindungsseite::rKartesischClick() {
  rahmen_.rKartesischClick();
  cAbsolutXChange();
}

// ---- Zero point ----

void TVerbindungsseite::ErstenEintragSetzen(bool versatz) {
  TfrPunktverbindung& f = rahmen_;
  // true turns a first entry of "[ konstant ]" into "[ Versatz ]", and false turns it back.
  for (QComboBox* c : {f.cAbsolutX, f.cAbsolutY})
    if (versatz)
      ErstenAchseneintragTauschen(c, Konstant, VersatzEintrag);
    else
      ErstenAchseneintragTauschen(c, VersatzEintrag, Konstant);
  f.cAbsolutXChange();
}

void TVerbindungsseite::NullpunktZeigen() {
  TfrPunktverbindung& f = rahmen_;
  const TPunktverbindung& v = Verbindung();
  // The absolute button stands for a fixed zero point with no reference.
  f.bAbsolutAbsNullpunktSetzen->setChecked(v.AutoNullpunkt == 0 && v.BezugIndex == -1);
  // Without a reference, the relative button is turned off and the first reference entry is
  // chosen. The absolute button is set again after the frame's handler has run.
  if (v.BezugIndex == -1) {
    f.bAbsolutRelNullpunkt->setChecked(false);
    f.bAbsolutRelNullpunktClick();
    f.bAbsolutAbsNullpunktSetzen->setChecked(v.AutoNullpunkt == 0);
    f.cAbsolutRelNullpunkt->setCurrentIndex(f.cAbsolutRelNullpunkt->count() > 0 ? 0 : -1);
    cAbsolutRelNullpunktChange();
  } else {
    f.bAbsolutRelNullpunkt->setChecked(v.AutoNullpunkt == 0);
    f.bAbsolutRelNullpunktClick();
    // With a reference, the relative button follows AutoNullpunkt and the stored element and point
    // are shown.
    BezugZeigen(v.BezugIndex, v.BezugPunkt);
  }
  // The first axis entries read "[ Versatz ]" exactly while a zero point is fixed.
  ErstenEintragSetzen(v.AutoNullpunkt == 0);
}

// A reference the list lacks (outside the window's list, or of a kind it does not hold) and a
// point the element lacks show the first entry.
void TVerbindungsseite::BezugZeigen(std::int32_t index, std::uint8_t punkt) {
  TfrPunktverbindung& f = rahmen_;
  const TObjektliste* l =
      dialog_.Element->Fenster ? &dialog_.Element->Fenster->Elemente() : nullptr;
  // A negative index is looked up as index 0.
  TAnimationselement* bezug = NullpunktBezug(l, std::max<std::int32_t>(0, index));
  const int eintrag = bezug ? RelNullpunktlistenIndex(*l, std::max<std::int32_t>(0, index)) : 0;
  QComboBox* c = f.cAbsolutRelNullpunkt;
  c->setCurrentIndex(c->count() > 0 ? std::min(eintrag, c->count() - 1) : -1);
  // The entry's change refills the point list and chooses its first point, so the stored point is
  // chosen afterwards.
  cAbsolutRelNullpunktChange();
  QComboBox* p = f.cAbsolutRelNullpunktPunkt;
  p->setCurrentIndex(p->count() == 0 ? -1 : NullpunktPunkteintrag(bezug, punkt, p->count()));
}

void TVerbindungsseite::MitSeitenpunkt(const std::function<void()>& aktion, bool zurueck) {
  // Marks only this page's point as chosen while the action runs, so the element applies the
  // action to that point. With zurueck false the marks stay set.
  TAnimationselement& e = *dialog_.Element;
  std::uint8_t& p1 = e.P1Gewaehlt;
  std::uint8_t& seite2 = *dialog_.Seite2Gewaehlt;
  const std::uint8_t p1Vorher = p1, seite2Vorher = seite2;
  // On the second page this gives P1Gewaehlt 0 and Seite2Gewaehlt 1.
  p1 = seiteP1_ ? 1 : 0;
  seite2 = seiteP1_ ? 0 : 1;
  if (aktion) aktion();
  if (!zurueck) return;
  p1 = p1Vorher;
  seite2 = seite2Vorher;
}

void TVerbindungsseite::VersatzZeigen(bool y) {
  if (Text(Achse(y).liste) != VersatzEintrag) return;
  VersatzTextSetzen(y);
  // While the page is filled nothing else writes: the offset shown is the offset kept.
  if (dialog_.Aktualisierung) VersatzFelderSchreiben(y);
}

void TVerbindungsseite::VersatzSchreiben(bool y) {
  // An axis already kept as a plain constant, with no alternative or with the offset marker,
  // writes the edit's own text. Otherwise the text is first recomputed from the point and the zero
  // point.
  const TPunktverbindung& v = Verbindung();
  const std::string& variable = y ? v.YVariable : v.XVariable;
  const std::string& alt = y ? v.YSkalierungsvariable : v.XSkalierungsvariable;
  const bool konstant = variable == Konstant && (alt == KeineVariable || alt == VersatzAlt);
  if (!konstant) VersatzTextSetzen(y);
  VersatzFelderSchreiben(y);
}

void TVerbindungsseite::VersatzTextSetzen(bool y) {
  const TPunktverbindung& v = Verbindung();
  const TPunkt& p = Punkt();
  QLineEdit* faktor = Achse(y).faktor;
  // Blocked so that setting the text does not fire textChanged, which leads to cAbsolutXChange.
  const QSignalBlocker still(faktor);
  faktor->setText(
      QString::fromStdString(VersatzText(y ? p.y : p.x, y ? v.NullpunktY : v.NullpunktX)));
}

void TVerbindungsseite::VersatzFelderSchreiben(bool y) {
  TPunktverbindung& v = Verbindung();
  // The offset text is read relative to the zero point of the axis. It becomes a constant with a
  // factor, a point coordinate, the "[ konstant ]=1" marker and fixed scaling.
  const TVersatzfelder w = qubra::VersatzSchreiben(Achse(y).faktor->text().toStdString(),
                                                   y ? v.NullpunktY : v.NullpunktX);
  (y ? v.YVariable : v.XVariable) = std::string(Konstant);
  (y ? v.YFaktor : v.XFaktor) = w.Faktor;
  (y ? Punkt().y : Punkt().x) = w.Koordinate;
  (y ? v.YSkalierungsvariable : v.XSkalierungsvariable) = std::string(VersatzAlt);
  (y ? v.YSkalierung : v.XSkalierung) = saFest;
}

void TVerbindungsseite::bAbsolutAbsNullpunktSetzenClick() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  f.bAbsolutAbsNullpunktSetzenClick();
  // The first axis entries switch to "[ Versatz ]" and both reference lists return to their first
  // entries.
  ErstenEintragSetzen(true);
  for (QComboBox* c : {f.cAbsolutRelNullpunkt, f.cAbsolutRelNullpunktPunkt})
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
  TPunktverbindung& v = Verbindung();
  // A copy of the point from before the binding is changed.
  const TPunkt p = Punkt();
  // The zero-point mark is set only when the dialog's window is a Tgedit.
  if (auto* g = dynamic_cast<Tgedit*>(dialog_.Fenster)) {
    TGeditAblauf& ablauf = g->Ablauf();
    ablauf.NullpunktmarkeZeigen = 1;
    // An absolute zero point is where the mark starts; else the point.
    const bool absolut = v.AutoNullpunkt == 0 && v.BezugIndex == -1;
    const TPunkt start = absolut ? PunktEntpacken(PunktPacken({v.NullpunktX, v.NullpunktY})) : p;
    ablauf.NullpunktmarkeX = start.x;
    ablauf.NullpunktmarkeY = start.y;
  }
  // Until the pick, the binding stays automatic, with the zero point at the point.
  v.AutoNullpunkt = 1;
  v.BezugIndex = -1;
  v.NullpunktX = static_cast<std::int16_t>(p.x);
  v.NullpunktY = static_cast<std::int16_t>(p.y);
  // The window places the zero point of the picked point; the reopened dialog restores the flags.
  MitSeitenpunkt(nullptr, false);
  // AuswahlAnwenden handles this mode once the pick is done.
  if (e && Elementhauptfenster.Auswahlmodus)
    *Elementhauptfenster.Auswahlmodus = amAbsoluterNullpunkt;
  dialog_.done(TEigenschaftendialog::ErgebnisWaehlen);
}

void TVerbindungsseite::bAbsolutRelNullpunktClick() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  // Acts only when the button turns checked and there is an element.
  if (f.bAbsolutRelNullpunkt->isChecked() && e) {
    f.bAbsolutRelNullpunktClick();
    ErstenEintragSetzen(true);
    TPunktverbindung& v = Verbindung();
    // The window's master element, or -1 without a window, is kept within 0 to 32767, so no window
    // gives reference 0.
    const std::int32_t master = e->Fenster ? e->Fenster->Masterelement() : -1;
    const std::int16_t index =
        static_cast<std::int16_t>(std::clamp<std::int32_t>(master, 0, 32767));
    const std::uint8_t punkt = e->Fenster ? e->Fenster->Masterpunkt() : 0;
    v.AutoNullpunkt = 0;
    v.BezugIndex = index;
    v.BezugPunkt = punkt;
    // Choosing the entry binds the reference's first point; the master point is the one meant.
    BezugZeigen(index, punkt);
    MitSeitenpunkt([&] { e->RelNullpunktSetzen(index, punkt); });
    NeuBerechnen();
  }
  // The button stays checked whatever the click did. The clear button removes a relative zero
  // point.
  f.bAbsolutRelNullpunkt->setChecked(true);
  f.bAbsolutNullpunktLoeschen->show();
}

void TVerbindungsseite::cAbsolutRelNullpunktChange() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  const TObjektliste* l = e->Fenster ? &e->Fenster->Elemente() : nullptr;
  const TAnimationselement* ziel = nullptr;
  {
    // Held so that the refill and the first-point choice do not write.
    const TAktualisierung halten(dialog_.Aktualisierung);
    const int eintrag = f.cAbsolutRelNullpunkt->currentIndex();
    // No window or no choice gives element 0.
    const int index = l && eintrag >= 0 ? RelNullpunktlistenElement(*l, eintrag) : 0;
    dialog_.Auswahlelement = static_cast<std::int16_t>(index);
    ziel = NullpunktBezug(l, index);
    // The point list is filled by the reference's kind, or by kind 0 when the entry names no valid
    // reference.
    f.RelNullpunktPunkteFuellen(ziel ? ziel->Typ : 0);
    QComboBox* p = f.cAbsolutRelNullpunktPunkt;
    p->setCurrentIndex(p->count() > 0 ? 0 : -1);
  }
  // Runs after the hold ends, but it still returns early while filling or while the relative
  // button is off.
  cAbsolutRelNullpunktPunktChange();
  // A graph window starts at its first assignment (1); other elements start at code 0.
  dialog_.Auswahlpunkt = ziel && ziel->Typ == etGraphenfenster ? 1 : 0;
  // The point list and its label show only when there are points and both the relative and the
  // absolute buttons are checked.
  const bool punkte = f.cAbsolutRelNullpunktPunkt->count() > 0 &&
                      f.bAbsolutRelNullpunkt->isChecked() && f.babsolut->isChecked();
  f.cAbsolutRelNullpunktPunkt->setVisible(punkte);
  f.lAbsolutRelNullpunktPunkt->setVisible(punkte);
  if (dialog_.Aktualisierung || !f.bAbsolutRelNullpunkt->isChecked()) return;
  MitSeitenpunkt([&] { e->RelNullpunktSetzen(dialog_.Auswahlelement, dialog_.Auswahlpunkt); });
  NeuBerechnen();
}

void TVerbindungsseite::cAbsolutRelNullpunktPunktChange() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  if (!e || dialog_.Aktualisierung || !f.bAbsolutRelNullpunkt->isChecked()) return;
  const TObjektliste* l = e->Fenster ? &e->Fenster->Elemente() : nullptr;
  const int eintrag = f.cAbsolutRelNullpunktPunkt->currentIndex();
  const int elementeintrag = f.cAbsolutRelNullpunkt->currentIndex();
  const int index = l && elementeintrag >= 0 ? RelNullpunktlistenElement(*l, elementeintrag) : 0;
  const TAnimationselement* ziel = NullpunktBezug(l, index);
  const TAnimationselement* bisher = NullpunktBezug(l, Verbindung().BezugIndex);
  // While the stored reference is a graph window, entry n gives code n + 1. Otherwise the code
  // follows the kind of the newly chosen element.
  if (bisher && bisher->Typ == etGraphenfenster)
    dialog_.Auswahlpunkt = static_cast<std::uint8_t>(std::clamp(eintrag + 1, 1, 255));
  else
    dialog_.Auswahlpunkt = Punktcode(ziel ? ziel->Typ : 0, eintrag);
  dialog_.Auswahlelement = static_cast<std::int16_t>(index);
  MitSeitenpunkt([&] { e->RelNullpunktSetzen(dialog_.Auswahlelement, dialog_.Auswahlpunkt); });
  {
    // Held so that VersatzZeigen also writes the offset fields for the moved reference.
    const TAktualisierung halten(dialog_.Aktualisierung);
    VersatzZeigen(false);
    VersatzZeigen(true);
  }
  NeuBerechnen();
}

void TVerbindungsseite::bAbsolutWaehlenClick() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  f.bAbsolutWaehlenClick();
  ErstenEintragSetzen(true);
  TPunktverbindung& v = Verbindung();
  v.AutoNullpunkt = 0;
  // Element 0 stands in until AuswahlAnwenden sets the picked element.
  v.BezugIndex = 0;
  v.NullpunktX = Auf16Bit(Punkt().x);
  v.NullpunktY = Auf16Bit(Punkt().y);
  // No point of the element is picked, so a click on another element's point ends the pick.
  e->P1Gewaehlt = 0;
  *dialog_.Seite2Gewaehlt = 0;
  e->Ausgewaehlt = 0;
  // Like the absolute button, this closes the dialog for a pick in the window.
  if (Elementhauptfenster.Auswahlmodus) *Elementhauptfenster.Auswahlmodus = amRelativerNullpunkt;
  dialog_.done(TEigenschaftendialog::ErgebnisWaehlen);
}

void TVerbindungsseite::bAbsolutNullpunktLoeschenClick() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  f.bAbsolutNullpunktLoeschenClick();
  // The first axis entries go back to "[ konstant ]", and the zero point becomes automatic at the
  // point.
  ErstenEintragSetzen(false);
  TPunktverbindung& v = Verbindung();
  v.AutoNullpunkt = 1;
  v.BezugIndex = -1;
  v.NullpunktX = Auf16Bit(Punkt().x);
  v.NullpunktY = Auf16Bit(Punkt().y);
  for (QComboBox* c : {f.cAbsolutRelNullpunkt, f.cAbsolutRelNullpunktPunkt})
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
  NeuBerechnen();
  f.bAbsolutNullpunktLoeschen->hide();
}

void TVerbindungsseite::AuswahlAnwenden(std::uint8_t auswahlmodus) {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  // The page's choice flag as it was remembered, restored for both zero-point modes.
  const std::uint8_t gemerkt = seiteP1_ ? dialog_.GemerktP1Gewaehlt : dialog_.GemerktSeite2Gewaehlt;
  if (auswahlmodus == amAbsoluterNullpunkt) {
    f.bAbsolutAbsNullpunktSetzen->setChecked(true);
    f.bAbsolutNullpunktLoeschen->show();
    SeitenGewaehlt() = gemerkt;
  } else if (auswahlmodus == amRelativerNullpunkt) {
    TPunktverbindung& v = Verbindung();
    const std::int16_t element = dialog_.Auswahlelement;
    const std::uint8_t punkt = dialog_.Auswahlpunkt;
    v.BezugIndex = element;
    // The entry's change binds the element's first point; the picked point follows.
    BezugZeigen(element, punkt);
    dialog_.Auswahlelement = element;
    dialog_.Auswahlpunkt = punkt;
    v.BezugPunkt = punkt;
    // The marks are not restored here; the line below sets the page's own flag from the remembered
    // value.
    MitSeitenpunkt([&] { e->RelNullpunktSetzen(element, punkt); }, false);
    SeitenGewaehlt() = gemerkt;
  } else if (auswahlmodus == amNachlaeuferziel) {
    // Follower picks are applied separately, without the offset refresh.
    NachlaeuferAuswahlAnwenden();
    return;
  } else {
    return;
  }
  // Held so that both offset axes write their fields from the moved zero point.
  const TAktualisierung halten(dialog_.Aktualisierung);
  VersatzZeigen(false);
  VersatzZeigen(true);
}

// ---- Binding ----

void VerbindungsseitenEintragen(TEigenschaftenteile& teile) {
  for (const char* name : {"tsp1", "tsp2"})
    teile[name] = [](Teigenschaftenform& d, QWidget& seite) {
      return std::make_unique<TVerbindungsseite>(d, &seite == d.Seite(sP1));
    };
}

}  // namespace qubra
