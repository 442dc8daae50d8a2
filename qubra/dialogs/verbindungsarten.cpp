// The pages P1 and P2 for the kinds besides absolute: fixed, constant form, relative, follower
// with its pick in the window, and absolute measured from the element's own other point.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <string>

#include "platform/ui/controls.h"
#include "qubra/base/lvutils.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/dialogs/verbindungslisten.h"
#include "qubra/dialogs/verbindungsseite.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/punktverbindung.h"

namespace qubra {

namespace {

// What a kind without axes leaves of a binding.
void NeutralSetzen(TPunktverbindung& v) {
  // Both axes get fixed scaling, both value pointers are cleared and the zero point becomes
  // automatic.
  v.XSkalierung = v.YSkalierung = saFest;
  v.XWertZeiger = v.YWertZeiger = nullptr;
  v.AutoNullpunkt = 1;
}

// The kinds that may draw into the picture's background when fixed.
bool HintergrundMoeglich(std::uint8_t typ, std::uint8_t andereArt) {
  const bool einzeln = typ == etBitmap || typ == etText || typ == etBenutzerBitmap;
  const bool nie = typ == etVideo || typ == etBreitpfeilNeu || typ == etVektor ||
                   typ == etBreitpfeil || typ == etUhr || typ == etSkala || typ == etReihenvektor;
  // Bitmap, text and user bitmap may always use the background; other kinds only when the other
  // point is also fixed. The kinds in nie never do. For example, etText with a relative other
  // point gives true, and etUhr always gives false.
  return (einzeln || andereArt == vaFixiert) && !nie;
}

// A variable field's entry for the binding's variable: its text before any "=", or "[ 0 ]" when
// the list lacks its name.
void RelativeVariableZeigen(QComboBox* c, const std::string& variable) {
  // The entry is looked up by the name VariablennameAbtrennen takes from the variable. A match at
  // row 1 or later selects that row and shows the text before any "=". Otherwise row 0 is selected
  // (or none when the list is empty) and NullEintrag is shown.
  const int eintrag = EintragSuchen(c, VariablennameAbtrennen(variable));
  if (eintrag >= 1) {
    c->setCurrentIndex(eintrag);
    c->setEditText(QString::fromStdString(TextVorGleich(variable)));
  } else {
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    c->setEditText(
        QString::fromUtf8(NullEintrag.data(), static_cast<qsizetype>(NullEintrag.size())));
  }
}

std::string FeldText(const QComboBox* c) {
  std::string s = c->currentText().trimmed().toStdString();
  // Trimmed text is stored with at most 20 characters; longer text is cut.
  if (s.size() > 20) s.resize(20);
  return s;
}

// The follower's point entry for `code` on a target of kind `typ`; entry 0 where the list is
// shorter.
int NachlaeuferEintrag(std::uint8_t typ, std::uint8_t code, int anzahl) {
  // Code 0 gives row 0, code 1 gives row 2 on an etReihenvektor and row 1 on any other kind, and
  // every other code gives row 1. For example, code 1 on an etReihenvektor with only 2 rows gives
  // 2, which is not below 2, so the result is row 0.
  const int eintrag = code == 0 ? 0 : code == 1 ? (typ == etReihenvektor ? 2 : 1) : 1;
  return eintrag < anzahl ? eintrag : 0;
}

}  // namespace

void TVerbindungsseite::ArtenAnbinden() {
  TfrPunktverbindung& f = rahmen_;
  // disconnect with the frame as receiver removes only the frame's own connections from a sender.
  // Connections to other receivers stay, and the page's lambdas below reconnect with the frame as
  // context.
  const auto uebernehmen = [&f](QObject* o) { QObject::disconnect(o, nullptr, &f, nullptr); };
  for (QObject* o : {static_cast<QObject*>(f.bfixiert), static_cast<QObject*>(f.bkonstanteform),
                     static_cast<QObject*>(f.brelativ), static_cast<QObject*>(f.bnachlaeufer),
                     static_cast<QObject*>(f.bRelativZu)})
    uebernehmen(o);
  for (QComboBox* c : {f.cRelativDx, f.cRelativDy, f.cNachlaeuferElement, f.cNachlaeuferPunkt}) {
    uebernehmen(c);
    // An editable combo's line edit is a separate sender, so the frame's connections to it are
    // removed too.
    if (c->lineEdit()) uebernehmen(c->lineEdit());
  }
  QObject::connect(f.bfixiert, &QToolButton::clicked, &f, [this] { bfixiertClick(); });
  QObject::connect(f.cFixiertBildhintergrund, &QCheckBox::clicked, &f,
                   [this] { cFixiertBildhintergrundClick(); });
  QObject::connect(f.bkonstanteform, &QToolButton::clicked, &f, [this] { bkonstanteformClick(); });
  QObject::connect(f.brelativ, &QToolButton::clicked, &f, [this] { brelativClick(); });
  BeiAenderung(f.cRelativDx, &f, [this] { cdxChange(); });
  BeiAenderung(f.cRelativDy, &f, [this] { cdxChange(); });
  // textEdited fires only on user edits, so setText in brelativClick does not reach cdxChange.
  for (QLineEdit* e : {f.eRelativFaktorDx, f.eRelativFaktorDy})
    QObject::connect(e, &QLineEdit::textEdited, &f, [this] { cdxChange(); });
  QObject::connect(f.bnachlaeufer, &QToolButton::clicked, &f, [this] { bnachlaeuferClick(); });
  BeiAenderung(f.cNachlaeuferElement, &f, [this] { cNachlaeuferElementChange(); });
  BeiAenderung(f.cNachlaeuferPunkt, &f, [this] { cNachlaeuferPunktChange(); });
  QObject::connect(f.bNachlaeuferWaehlen, &QToolButton::clicked, &f,
                   [this] { bNachlaeuferWaehlenClick(); });
  QObject::connect(f.bRelativZu, &QToolButton::clicked, &f, [this] { bRelativZuClick(); });
  // The names toggles change only what the overlay shows.
  for (QToolButton* b : {f.bNachlaeuferElementnamenZeigen, f.bAbsolutElementnamenZeigen})
    QObject::connect(b, &QToolButton::clicked, &f, [this] { dialog_.Neuzeichnen(); });
  // Reached only from a stored relative binding or the "&relativ" command.
  f.brelativ->hide();
}

// On page P1 the other point is the dialog's binding for page 2; on P2 it is the element's P1
// binding. dialog_.Element must be non-null.
TPunktverbindung& TVerbindungsseite::AndereVerbindung() const {
  return seiteP1_ ? *dialog_.VerbindungSeite2 : *dialog_.Element->VerbindungP1;
}

void TVerbindungsseite::OhneAchsenpruefung() {
  // Kinds without axes need no scale check, so both pages are marked valid before enameChange
  // re-evaluates.
  Gueltig(false) = 1;
  Gueltig(true) = 1;
  dialog_.enameChange();
}

// ---- Fixed ----

void TVerbindungsseite::bfixiertClick() {
  // The frame switches its panel first; the binding is rewritten only when a user click arrives,
  // not during setup.
  rahmen_.bfixiertClick();
  if (!dialog_.Element) return;
  if (!dialog_.Aktualisierung) {
    TPunktverbindung& v = Verbindung();
    v.Art = vaFixiert;
    NeutralSetzen(v);
    dialog_.Neuzeichnen();
  }
  // HintergrundZeigen dereferences dialog_.Element, so it runs only after the null return.
  HintergrundZeigen();
  OhneAchsenpruefung();
}

void TVerbindungsseite::HintergrundZeigen() {
  TfrPunktverbindung& f = rahmen_;
  const TAnimationselement& e = *dialog_.Element;
  const bool zeigen = HintergrundMoeglich(e.Typ, AndereVerbindung().Art);
  f.cFixiertBildhintergrund->setVisible(zeigen);
  f.lFixiertBildhintergrund->setVisible(zeigen);
  f.cFixiertBildhintergrund->setChecked(e.ImBildhintergrund != 0);
}

void TVerbindungsseite::cFixiertBildhintergrundClick() {
  TAnimationselement* e = dialog_.Element;
  if (!e || dialog_.Aktualisierung) return;
  // A video never goes into the background, even when the box is checked.
  e->ImBildhintergrund = rahmen_.cFixiertBildhintergrund->isChecked() && e->Typ != etVideo ? 1 : 0;
  dialog_.Neuzeichnen();
}

// ---- Constant form ----

// The offsets to the other point are taken from the geometry when a run starts.
void TVerbindungsseite::bkonstanteformClick() {
  rahmen_.bkonstanteformClick();
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  if (!dialog_.Aktualisierung) {
    TPunktverbindung& v = Verbindung();
    v.Art = vaKonstForm;
    NeutralSetzen(v);
    dialog_.Neuzeichnen();
  }
  // The background flag is cleared even during setup.
  e->ImBildhintergrund = 0;
  OhneAchsenpruefung();
}

// ---- Relative ----

void TVerbindungsseite::brelativClick() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  f.brelativClick();
  f.cRelativDxChange();
  if (!e) return;
  TPunktverbindung& v = Verbindung();
  if (!dialog_.Aktualisierung) {
    // Only a switch from another kind resets the variables to NullEintrag and the factors to 1. On
    // P1 it also binds to the window's master element and point. An existing relative binding
    // keeps its values.
    if (v.Art != vaRelativ) {
      v.XVariable = v.YVariable = std::string(NullEintrag);
      v.XFaktor = v.YFaktor = platform::Real48::fromDouble(1.0);
      NeutralSetzen(v);
      if (seiteP1_ && e->Fenster) {
        v.BezugIndex = static_cast<std::int16_t>(e->Fenster->Masterelement());
        v.BezugPunkt = e->Fenster->Masterpunkt();
      }
    }
    v.Art = vaRelativ;
  }
  {
    // halten covers dialog_.Aktualisierung for this block, and Vorher() is its value on entry. The
    // redraw happens only when the page was not already being set up.
    const TAktualisierung halten(dialog_.Aktualisierung);
    RelativeVariableZeigen(f.cRelativDx, v.XVariable);
    RelativeVariableZeigen(f.cRelativDy, v.YVariable);
    f.eRelativFaktorDx->setText(QString::fromStdString(ZahlAlsText(v.XFaktor.toDouble(), 3)));
    f.eRelativFaktorDy->setText(QString::fromStdString(ZahlAlsText(v.YFaktor.toDouble(), 3)));
    f.cRelativDxChange();
    e->ImBildhintergrund = 0;
    if (!halten.Vorher()) dialog_.Neuzeichnen();
  }
  OhneAchsenpruefung();
}

// "[ 0 ]" is stored as it stands.
void TVerbindungsseite::cdxChange() {
  TfrPunktverbindung& f = rahmen_;
  f.cRelativDxChange();
  if (!dialog_.Element || dialog_.Aktualisierung) return;
  TPunktverbindung& v = Verbindung();
  v.XVariable = FeldText(f.cRelativDx);
  v.YVariable = FeldText(f.cRelativDy);
  v.XFaktor = platform::Real48::fromDouble(TextAlsZahl(f.eRelativFaktorDx->text().toStdString()));
  v.YFaktor = platform::Real48::fromDouble(TextAlsZahl(f.eRelativFaktorDy->text().toStdString()));
}

// ---- Follower ----

void TVerbindungsseite::bnachlaeuferClick() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  f.bnachlaeuferClick();
  f.bNachlaeuferElementnamenZeigen->setChecked(false);
  if (!e) return;
  TPunktverbindung& v = Verbindung();
  if (!dialog_.Aktualisierung) {
    if (v.Art != vaNachlaeufer) {
      // Without a master element, the first element whose kind is at most etBenutzerBitmap is
      // followed; with none such, index 0 is kept.
      const std::int32_t master = e->Fenster ? e->Fenster->Masterelement() : -1;
      if (master != -1) {
        v.BezugIndex = static_cast<std::int16_t>(master);
        v.BezugPunkt = e->Fenster->Masterpunkt();
      } else {
        // The first element that can be followed, which may be this one.
        v.BezugIndex = 0;
        v.BezugPunkt = 0;
        const TObjektliste* l = e->Fenster ? &e->Fenster->Elemente() : nullptr;
        for (int i = 0; l && i < l->Anzahl(); ++i)
          if (ElementAn(*l, i)->Typ <= etBenutzerBitmap) {
            v.BezugIndex = static_cast<std::int16_t>(i);
            break;
          }
      }
    }
    v.Art = vaNachlaeufer;
    NeutralSetzen(v);
  }
  {
    const TAktualisierung halten(dialog_.Aktualisierung);
    const TObjektliste* l = e->Fenster ? &e->Fenster->Elemente() : nullptr;
    QComboBox* c = f.cNachlaeuferElement;
    // NachlaeuferlistenIndex maps the element index to a list row, which is clamped to the last
    // row; an empty list selects no entry.
    const int eintrag = l ? NachlaeuferlistenIndex(*l, v.BezugIndex) : 0;
    c->setCurrentIndex(c->count() > 0 ? std::min(eintrag, c->count() - 1) : -1);
    // Called directly because setCurrentIndex emits nothing when the row is unchanged. The call
    // selects the target's first point, and the stored point is shown again after it.
    cNachlaeuferElementChange();
    NachlaeuferpunktZeigen(v.BezugPunkt);
    // The pick fields mirror the binding, so a later pick in the window starts from it.
    dialog_.Auswahlpunkt = v.BezugPunkt;
    dialog_.Auswahlelement = v.BezugIndex;
    e->ImBildhintergrund = 0;
    if (!halten.Vorher()) dialog_.Neuzeichnen();
  }
  OhneAchsenpruefung();
}

void TVerbindungsseite::NachlaeuferpunktZeigen(std::uint8_t code) {
  const TAnimationselement* e = dialog_.Element;
  const TAnimationselement* ziel =
      e->Fenster ? ElementAnPosition(e->Fenster->Elemente(), Verbindung().BezugIndex) : nullptr;
  QComboBox* p = rahmen_.cNachlaeuferPunkt;
  p->setCurrentIndex(p->count() > 0 ? NachlaeuferEintrag(ziel ? ziel->Typ : 0, code, p->count())
                                    : -1);
}

void TVerbindungsseite::cNachlaeuferElementChange() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  const TObjektliste* l = e->Fenster ? &e->Fenster->Elemente() : nullptr;
  {
    const TAktualisierung halten(dialog_.Aktualisierung);
    const int eintrag = f.cNachlaeuferElement->currentIndex();
    // The row is mapped to an element index, or 0 without a window. The point list is refilled for
    // that element's kind and starts at row 0.
    const int index = l ? NachlaeuferlistenElement(*l, eintrag) : 0;
    dialog_.Auswahlelement = static_cast<std::int16_t>(index);
    const TAnimationselement* ziel = l ? ElementAnPosition(*l, index) : nullptr;
    f.NachlaeuferPunkteFuellen(ziel ? ziel->Typ : 0);
    QComboBox* p = f.cNachlaeuferPunkt;
    p->setCurrentIndex(p->count() > 0 ? 0 : -1);
  }
  cNachlaeuferPunktChange();
  f.cNachlaeuferPunkt->setVisible(f.cNachlaeuferPunkt->count() > 0);
  // During setup the binding keeps its index; only a user change stores the new element and
  // redraws.
  if (dialog_.Aktualisierung) return;
  Verbindung().BezugIndex = dialog_.Auswahlelement;
  dialog_.Neuzeichnen();
}

void TVerbindungsseite::cNachlaeuferPunktChange() {
  TAnimationselement* e = dialog_.Element;
  if (!e || dialog_.Aktualisierung) return;
  TPunktverbindung& v = Verbindung();
  const TAnimationselement* ziel =
      e->Fenster ? ElementAnPosition(e->Fenster->Elemente(), v.BezugIndex) : nullptr;
  // No selection (-1) counts as row 0.
  const int eintrag = std::max(0, rahmen_.cNachlaeuferPunkt->currentIndex());
  dialog_.Auswahlpunkt = Punktcode(ziel ? ziel->Typ : 0, eintrag);
  v.BezugPunkt = dialog_.Auswahlpunkt;
  dialog_.Neuzeichnen();
}

void TVerbindungsseite::bNachlaeuferWaehlenClick() {
  TAnimationselement* e = dialog_.Element;
  if (!e) return;
  // The index is reset before the dialog closes for the pick.
  Verbindung().BezugIndex = 0;
  // No point of the element is picked, so a click on another element's point ends the pick.
  e->P1Gewaehlt = 0;
  *dialog_.Seite2Gewaehlt = 0;
  e->Ausgewaehlt = 0;
  if (Elementhauptfenster.Auswahlmodus) *Elementhauptfenster.Auswahlmodus = amNachlaeuferziel;
  dialog_.done(TEigenschaftendialog::ErgebnisWaehlen);
}

void TVerbindungsseite::NachlaeuferAuswahlAnwenden() {
  TAnimationselement* e = dialog_.Element;
  // Whatever happens below, the element's points are picked as before the opening.
  struct TGewaehltZurueck {
    Teigenschaftenform& d;
    ~TGewaehltZurueck() {
      // The destructor runs at every exit from this function and restores the saved pick flags of
      // both points.
      d.Element->P1Gewaehlt = d.GemerktP1Gewaehlt;
      *d.Seite2Gewaehlt = d.GemerktSeite2Gewaehlt;
    }
  } zurueck{dialog_};
  TPunktverbindung& v = Verbindung();
  const std::int16_t element = dialog_.Auswahlelement;
  const std::uint8_t punkt = dialog_.Auswahlpunkt;
  // The element handler below rewrites Auswahlelement from the list row and, outside setup, the
  // bound point from row 0. So the picked element and point are stored again once it returns.
  v.BezugIndex = element;
  // The entry's change binds the target's first point; the picked point follows.
  const TObjektliste* l = e->Fenster ? &e->Fenster->Elemente() : nullptr;
  QComboBox* c = rahmen_.cNachlaeuferElement;
  const int eintrag = l ? NachlaeuferlistenIndex(*l, element) : 0;
  c->setCurrentIndex(c->count() > 0 ? std::min(eintrag, c->count() - 1) : -1);
  cNachlaeuferElementChange();
  dialog_.Auswahlelement = element;
  dialog_.Auswahlpunkt = punkt;
  v.BezugIndex = element;
  v.BezugPunkt = punkt;
  NachlaeuferpunktZeigen(punkt);
}

// ---- Relative to the other point ----

void TVerbindungsseite::bRelativZuClick() {
  TfrPunktverbindung& f = rahmen_;
  TAnimationselement* e = dialog_.Element;
  platform::ui::setCheckedWithClick(f.cAbsolutAlternativeSkalierungX, true);
  platform::ui::setCheckedWithClick(f.cAbsolutAlternativeSkalierungY, true);
  f.cAbsolutXChange();
  f.bAbsolutElementnamenZeigen->setChecked(false);
  f.bRelativZuClick();
  // The title names the other point, which this kind is measured from.
  f.xabsolut->setTitle(seiteP1_ ? QStringLiteral(" Verbindung: relativ zu P2 ")
                                : QStringLiteral(" Verbindung: relativ zu P1 "));
  if (!e) return;
  TPunktverbindung& v = Verbindung();
  if (!dialog_.Aktualisierung) {
    // Only a switch from another kind loads the absolute defaults; an existing absolute binding
    // keeps its settings apart from the fields set below.
    if (v.Art != vaAbsolut) AbsolutVorgaben(false);
    v.AutoNullpunkt = 0;
    v.Art = vaAbsolut;
    // The reference is the element itself, at its index in the window's list, or -1 without a
    // window.
    const std::int32_t eigener = e->Fenster ? e->Fenster->Elemente().IndexVon(e) : -1;
    v.BezugIndex = static_cast<std::int16_t>(eigener);
    const TPunkt* anderer = &e->P1;
    v.BezugPunkt = 0;
    // Page P1 measures from P2, or from P3 with code 2 on a Reihenvektor; page P2 measures from P1
    // with code 0.
    if (seiteP1_) {
      auto* rv = dynamic_cast<TReihenvektor*>(e);
      anderer = rv ? &rv->P3 : &e->P2;
      v.BezugPunkt = rv ? 2 : 1;
    }
    v.BezugSetzen(e->Anker, anderer);
    // The zero point is the other point passed through PunktPacken and PunktEntpacken, so it
    // matches that point's packed form.
    const TPunkt null = PunktEntpacken(PunktPacken(*anderer));
    v.NullpunktX = static_cast<std::int16_t>(null.x);
    v.NullpunktY = static_cast<std::int16_t>(null.y);
  }
  // Uebernehmen fills the frame from the binding before the frame's panel is switched back.
  Uebernehmen();
  // Filling shows the zero point's controls again; this kind has none.
  f.bRelativZuClick();
  f.bAbsolutNullpunktLoeschen->hide();
  if (!dialog_.Aktualisierung) dialog_.Neuzeichnen();
}

}  // namespace qubra
