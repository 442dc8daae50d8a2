/*
 * Paints the properties dialog's overlay onto the edited element's output window, and installs the
 * hook through which output windows ask for it. UeberlagerungAnbinden puts a lambda into
 * GeditErweiterungen. The lambda lets the open, visible dialog paint only when that dialog's
 * window owns the run being painted. VerbindungsueberlagerungZeichnen then builds a short-lived
 * TUeberlagerung that marks P1, the page-2 point and any row-vector or broad-arrow extra point,
 * and adds reference diamonds, zero-point or follower lines and graph frames for the point page
 * now shown. Every temporary change to a picked flag or graph reference goes through
 * TFuerDenAufruf, so it is undone on every exit.
 */
#include "qubra/dialogs/verbindungsueberlagerung.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <cstdint>

#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/dialogs/verbindungslisten.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementmarken.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditablauf.h"

namespace qubra {

namespace {

using DC = platform::gdi::DeviceContext;

// Sets a field for the time of one call and puts the previous value back on every path.
template <class T>
class TFuerDenAufruf {
 public:
  // The old value is saved before the new one is written, so nested guards on one field unwind in
  // reverse order back to the first value.
  TFuerDenAufruf(T& feld, T wert) : feld_(feld), vorher_(feld) { feld_ = wert; }
  ~TFuerDenAufruf() { feld_ = vorher_; }
  TFuerDenAufruf(const TFuerDenAufruf&) = delete;
  TFuerDenAufruf& operator=(const TFuerDenAufruf&) = delete;

 private:
  T& feld_;
  T vorher_;
};

// Each element of the run draws its own name; the point pages use this when their names box is
// ticked.
void NamenZeichnen(TGeditAblauf& a, DC& dc) {
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) ElementAn(a.Elemente, i)->NamenZeichnen(dc);
}

class TUeberlagerung {
 public:
  TUeberlagerung(Teigenschaftenform& d, TAnimationselement& e, TGeditAblauf& a, DC& dc)
      : d_(d), e_(e), a_(a), dc_(dc) {}

  // The two point pages draw first. The row vector's "P3" marker and the broad arrow's "P2" marker
  // carry VerbindungP2's kind and are highlighted only while their own pages, sRVP3 or
  // sBreitpfeil, are the current tab.
  void Zeichnen() {
    ErsterPunkt();
    ZweiterPunkt();
    if (auto* rv = dynamic_cast<TReihenvektor*>(&e_))
      Marke(e_.VerbindungP2->Art, "P3", rv->P2, Gezeigt(sRVP3));
    if (e_.Typ == etBreitpfeil) Marke(e_.VerbindungP2->Art, "P2", e_.P2, Gezeigt(sBreitpfeil));
  }

 private:
  // A page counts as shown only while it is the tab control's current widget, so switching tabs
  // changes which marker is highlighted.
  bool Gezeigt(TSeite s) const { return d_.pceigenschaften->currentWidget() == d_.Seite(s); }

  void Marke(std::uint8_t art, const char* text, TPunkt p, bool hervorgehoben) {
    PunktmarkeZeichnen(dc_, e_.Fenster, art, true, text, p, hervorgehoben);
  }

  void AlleNamen() { NamenZeichnen(a_, dc_); }

  TAnimationselement* Bezug(const TPunktverbindung& v) const {
    return ElementAnPosition(a_.Elemente, v.BezugIndex);
  }

  // The diamond at the referenced point, labelled as the point is named on screen; nothing for
  // a reference outside the list or a point the element lacks.
  void Bezugsmarke(const TPunktverbindung& v) {
    TAnimationselement* r = Bezug(v);
    const TPunkt* p = r ? r->PunktAdresse(v.BezugPunkt) : nullptr;
    if (!p) return;
    const bool rv = r->Typ == etReihenvektor;
    // Point codes map to the names used on screen: 0 is (P1); 1 is (P2), or (P3) on a row vector;
    // any other code, such as a row vector's 2, is (P2). The diamond is drawn in the follower's
    // style and always highlighted.
    const char* text = v.BezugPunkt == 0          ? "(P1)"
                       : v.BezugPunkt == 1 && !rv ? "(P2)"
                       : v.BezugPunkt == 1        ? "(P3)"
                                                  : "(P2)";
    Marke(vaNachlaeufer, text, *p, true);
  }

  // A relative zero point on a graph window is an assignment, no point to mark.
  void NullpunktBezugsmarke(const TPunktverbindung& v) {
    // Only a manual zero point with a reference gets a diamond. An automatic one (AutoNullpunkt
    // non-zero), BezugIndex -1 and a null Bezug all draw nothing.
    if (v.AutoNullpunkt != 0 || v.BezugIndex == -1) return;
    const TAnimationselement* r = Bezug(v);
    if (r && r->Typ != etGraphenfenster) Bezugsmarke(v);
  }

  void ErsterPunkt() {
    const TPunktverbindung& v = *e_.VerbindungP1;
    const TfrPunktverbindung& f = *d_.frP1;
    // When its page is not shown, P1 gets only an unhighlighted marker; the reference, lines and
    // frames belong to the page being edited.
    if (!Gezeigt(sP1)) {
      Marke(v.Art, "P1", e_.P1, false);
      return;
    }
    Marke(v.Art, "P1", e_.P1, true);
    if (v.Art == vaNachlaeufer) {
      if (f.bNachlaeuferElementnamenZeigen->isChecked()) AlleNamen();
      Bezugsmarke(v);
      // P1Gewaehlt is held at 1 just for the drawing call, so the element's own picked state is as
      // before once the guard goes out of scope.
      const TFuerDenAufruf<std::uint8_t> gewaehlt(e_.P1Gewaehlt, 1);
      e_.NachlaeuferBezugZeichnen(dc_);
    } else if (v.Art == vaAbsolut) {
      if (f.bAbsolutElementnamenZeigen->isChecked()) AlleNamen();
      NullpunktBezugsmarke(v);
      {
        const TFuerDenAufruf<std::uint8_t> gewaehlt(e_.P1Gewaehlt, 1);
        e_.NullpunktLinienZeichnen(dc_, 2);
      }
      InFensterZeichnen(f);
    }
  }

  void ZweiterPunkt() {
    const std::uint8_t t = e_.Typ;
    // These types get no page-2 marker here; the broad arrow's P2 is drawn by Zeichnen instead.
    if (t == etVideo || t == etBitmap || t == etBreitpfeil || t == etText || t == etBenutzerBitmap)
      return;
    auto* rv = dynamic_cast<TReihenvektor*>(&e_);
    // On a row vector the page-2 point is its P3, still labelled "P2" like the page.
    const TPunkt p = rv ? rv->P3 : e_.P2;
    const TPunktverbindung& v = *d_.VerbindungSeite2;
    const TfrPunktverbindung& f = *d_.frP2;
    if (!Gezeigt(sP2)) {
      Marke(v.Art, "P2", p, false);
      return;
    }
    Marke(v.Art, "P2", p, true);
    if (v.Art == vaNachlaeufer) {
      if (f.bNachlaeuferElementnamenZeigen->isChecked() ||
          f.bAbsolutElementnamenZeigen->isChecked())
        AlleNamen();
      Bezugsmarke(v);
      // Page 2's picked flag is reached through the dialog's Seite2Gewaehlt pointer, which
      // VerbindungsueberlagerungZeichnen has checked to be non-null.
      const TFuerDenAufruf<std::uint8_t> gewaehlt(*d_.Seite2Gewaehlt, 1);
      e_.NachlaeuferBezugZeichnen(dc_);
    } else if (v.Art == vaAbsolut) {
      if (f.bAbsolutElementnamenZeigen->isChecked()) AlleNamen();
      NullpunktBezugsmarke(v);
      {
        const TFuerDenAufruf<std::uint8_t> gewaehlt(*d_.Seite2Gewaehlt, 1);
        e_.NullpunktLinienZeichnen(dc_, 3);
      }
      InFensterZeichnen(f);
    }
  }

  // The graph window or bar display an axis is placed in draws its frame in the colour of the
  // axes it carries; one chosen for both draws a second time, in the colour for both.
  void InFensterZeichnen(const TfrPunktverbindung& f) {
    // Both references start at -1, so only this page's axes set them. The X reference stays set
    // during the Y pass, so when X and Y pick the same target, the Y pass draws it with both
    // references equal to its index.
    const TFuerDenAufruf<std::int32_t> x(a_.BezugsGraphX, -1);
    const TFuerDenAufruf<std::int32_t> y(a_.BezugsGraphY, -1);
    for (bool yAchse : {false, true}) {
      const QRadioButton* in = yAchse ? f.rAbsolutYIn : f.rAbsolutXIn;
      const QComboBox* achse = yAchse ? f.cAbsolutY : f.cAbsolutX;
      const QComboBox* liste = yAchse ? f.cAbsolutYIn : f.cAbsolutXIn;
      // An axis is skipped when it is not placed in a window or shows the offset entry; the next
      // checks skip an empty selection and any element that is not a graph window or bar display.
      if (!in->isChecked() || achse->currentText().toStdString() == VersatzEintrag) continue;
      if (liste->currentIndex() < 0) continue;
      // The list's row is converted to the element's index in the run before the lookup; that
      // index is what the graph references hold.
      const int index = InFensterlistenElement(a_.Elemente, liste->currentIndex());
      TAnimationselement* ziel = ElementAnPosition(a_.Elemente, index);
      if (!ziel || (ziel->Typ != etGraphenfenster && ziel->Typ != etBalken)) continue;
      (yAchse ? a_.BezugsGraphY : a_.BezugsGraphX) = index;
      ziel->MarkenZeichnen(dc_);
    }
  }

  Teigenschaftenform& d_;
  TAnimationselement& e_;
  TGeditAblauf& a_;
  DC& dc_;
};

// Only a visible Teigenschaftenform counts; a hidden dialog paints nothing.
Teigenschaftenform* OffenerDialog() {
  auto* d = dynamic_cast<Teigenschaftenform*>(eigenschaftenform);
  return d && d->isVisible() ? d : nullptr;
}

TGeditAblauf* AblaufDes(const Teigenschaftenform& d) {
  auto* g = dynamic_cast<Tgedit*>(d.Fenster);
  return g ? &g->Ablauf() : nullptr;
}

}  // namespace

// Nothing is drawn without an element, a gedit window, or page 2's binding and picked flag.
void VerbindungsueberlagerungZeichnen(Teigenschaftenform& dialog, DC& dc) {
  TAnimationselement* e = dialog.Element;
  TGeditAblauf* a = AblaufDes(dialog);
  if (!e || !a || !dialog.VerbindungSeite2 || !dialog.Seite2Gewaehlt) return;
  TUeberlagerung(dialog, *e, *a, dc).Zeichnen();
}

void ElementnamenZeichnen(Teigenschaftenform& dialog, DC& dc) {
  if (TGeditAblauf* a = AblaufDes(dialog)) NamenZeichnen(*a, dc);
}

void UeberlagerungAnbinden() {
  // Output windows call this while painting; the dialog draws only onto the window holding its own
  // element's run, so other windows stay bare.
  GeditErweiterungen.DialogUeberlagerung = [](TGeditAblauf& ablauf, DC& dc) {
    Teigenschaftenform* d = OffenerDialog();
    if (d && AblaufDes(*d) == &ablauf) d->UeberlagerungZeichnen(dc);
  };
}

}  // namespace qubra
