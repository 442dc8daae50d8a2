/*
 * Handles the mouse and keyboard for an output window's elements. A press (`FormMouseDown`)
 * chooses a mode in `Werkzeug`: 1 for a creation held in `neu_`, 2 to 6 for handle drags, 11 for a
 * move, 7 for a band selection and 8 for an absolute zero point. Each move (`FormMouseMove`) runs
 * `Ziehschritt` on the geometry and then repaints, either straight onto a window DC or through the
 * work and background DCs of the image buffer. The release (`Loslassen`) finishes the chosen mode
 * and sets `Werkzeug` back to 0. These steps share `Druckpunkt`, `Mauspunkt`, `Letzterpunkt`,
 * `GezogenerPunkt`, `AktuellesElement`, `MausGedrueckt` and `MausBewegt`. Kinds whose geometry is
 * handled elsewhere go through the optional hooks in `GeditMausErweiterungen`.
 */
#include "qubra/output/geditmaus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementnamen.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"

namespace qubra {

// Each hook is tested before it is called; an empty hook means a fallback (no extent, 10 on every
// side for row vectors, no element) or a skipped step.
TGeditMausErweiterungen GeditMausErweiterungen;

namespace {

TRechteck Aufgespannt(TPunkt a, TPunkt b) { return RechteckAusPunkten(a.x, a.y, b.x, b.y); }

TRechteck Vereinigt(const TRechteck& a, const TRechteck& b) {
  TRechteck c;
  RechteckVereinigen(a, b, c);
  return c;
}

// How far an element reaches beyond its points while it is drawn, resized or moved.
TRechteck Ausdehnung(const TAnimationselement& e) {
  // Example: a vector reaches 5 beyond its points on every side and a scale reaches 100. Springs,
  // rectangle chains and wide arrows ask the hook, and every other kind reaches 0.
  std::int32_t d = 0;
  switch (e.Typ) {
    case etVektor:
      d = 5;
      break;
    case etSkala:
      d = 100;
      break;
    case etFeder:
    case etRechteckkette:
    case etBreitpfeilNeu:
      if (GeditMausErweiterungen.Ausdehnung) d = GeditMausErweiterungen.Ausdehnung(e);
      break;
    case etReihenvektor:
      if (GeditMausErweiterungen.ReihenvektorAusdehnung)
        return GeditMausErweiterungen.ReihenvektorAusdehnung(e);
      return {10, 10, 10, 10};
    default:
      break;
  }
  return {d, d, d, d};
}

TRechteck UmAusdehnung(const TRechteck& r, const TAnimationselement& e) {
  const TRechteck a = Ausdehnung(e);
  return Vergroessert(r, a.left, a.top, a.right, a.bottom);
}

// The rectangle of a dragged element with room for its marks: 4 left and right, and e + 4 above
// and e + 5 below, e being 5 for vectors and row vectors.
TRechteck MitRand(const TRechteck& r, const TAnimationselement* e) {
  // Example: a vector spanning {10,10,50,50} gets {6,1,54,60}; any other kind gets {6,6,54,55}.
  const std::int32_t z = e && (e->Typ == etVektor || e->Typ == etReihenvektor) ? 5 : 0;
  return Vergroessert(r, 4, z + 4, 4, z + 5);
}

// A clock's hand length and a circle's radius stand for the element's size while it is drawn.
bool MitRadius(const TAnimationselement& e) { return e.Typ == etKreis || e.Typ == etUhr; }

// A clock uses its hand length; a circle uses the distance from P1 to P2, rounded.
std::int32_t Radius(const TAnimationselement& e) {
  if (e.Typ == etUhr) return e.Zeigerlaenge;
  return static_cast<std::int32_t>(std::lround(PunktAbstand(e.P1, e.P2)));
}

// Only clocks store a hand length; every other kind is left unchanged.
void UhrRadiusSetzen(TAnimationselement& e, TPunkt von, TPunkt bis) {
  if (e.Typ == etUhr)
    e.Zeigerlaenge = static_cast<std::int32_t>(std::lround(PunktAbstand(von, bis)));
}

// The clock's point that the drag does not move.
TPunkt AndererPunkt(const TAnimationselement& e, const TPunkt* gezogen) {
  // Compares addresses: a drag on P1 gives P2, and any other pointer, null included, gives P1.
  return gezogen == &e.P1 ? e.P2 : e.P1;
}

// Both points start at the press point, and the first move sets P2. Kinds not built here go to the
// hook; without one the press creates nothing.
std::unique_ptr<TAnimationselement> Erzeugen(std::uint8_t typ, TPunkt p, TFarbe lf, TFarbe ff,
                                             TElementfenster* f) {
  switch (typ) {
    case etLinie:
      return std::make_unique<TLinie>(p, p, lf, ff, true, f);
    case etRechteck:
      return std::make_unique<TRechteckelement>(p, p, lf, ff, true, f);
    case etDreieck:
      return std::make_unique<TDreieck>(p, p, lf, ff, true, f);
    case etKreis:
      return std::make_unique<TKreis>(p, p, lf, ff, true, f);
    default:
      if (GeditMausErweiterungen.ElementErzeugen)
        return GeditMausErweiterungen.ElementErzeugen(typ, p, p, lf, ff, f);
      return nullptr;
  }
}

// The tools of the handle codes 0 to 4.
std::int32_t WerkzeugVonGriff(std::int32_t code) {
  switch (code) {
    case 0:
      return 4;
    case 1:
      return 3;
    case 3:
      return 5;
    case 4:
      return 6;
    default:
      return 2;
  }
}

}  // namespace

// Left and top move by the negative amount, so positive values grow the rectangle on all four
// sides.
TRechteck Vergroessert(const TRechteck& r, std::int32_t l, std::int32_t t, std::int32_t rr,
                       std::int32_t b) {
  return {KoordinateVersetzt(r.left, -l), KoordinateVersetzt(r.top, -t),
          KoordinateVersetzt(r.right, rr), KoordinateVersetzt(r.bottom, b)};
}

TGeditMaus::TGeditMaus(TGeditAblauf& ablauf, TGeditUmgebung& umgebung)
    : ablauf_(ablauf), umgebung_(umgebung) {}

TGeditMaus::~TGeditMaus() = default;

TAnimationselement* TGeditMaus::an(int i) const {
  return ablauf_.Elemente.ElementAls<TAnimationselement>(i);
}

bool TGeditMaus::AuswahlOffen() const { return umgebung_.Auswahlmodus() != amKeiner; }

// Hidden groups hide their elements from the mouse; out of edit mode only instruments answer.
bool TGeditMaus::GriffZaehlt(const TAnimationselement& e) const {
  return ablauf_.Gezeigt(e) && (ablauf_.Editiermodus || Instrument(e));
}

// A `Treffer` result of 255 means a miss.
bool TGeditMaus::Trifft(TAnimationselement& e, DC& dc, TPunkt p) const {
  return GriffZaehlt(e) && e.Treffer(dc, p) != 255;
}

// Buffered mode returns the work DC and leaves `fenster` empty. Otherwise the window DC is stored
// in `fenster`, which the caller must keep alive while it uses the returned reference. The work DC
// is the fallback when no window DC is available.
TGeditMaus::DC& TGeditMaus::Zeichenflaeche(std::unique_ptr<DC>& fenster) {
  if (ablauf_.Bildzwischenspeicher || !(fenster = umgebung_.FensterDC()))
    return ablauf_.ArbeitsDC();
  return *fenster;
}

int TGeditMaus::AnzahlAusgewaehlt() const {
  int n = 0;
  for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i)
    if (an(i)->Ausgewaehlt) ++n;
  return n;
}

// The current element wins if it is selected; otherwise the first selected one in list order, or
// nullptr.
TAnimationselement* TGeditMaus::GewaehltesElement() const {
  if (AktuellesElement && AktuellesElement->Ausgewaehlt) return AktuellesElement;
  for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i)
    if (an(i)->Ausgewaehlt) return an(i);
  return nullptr;
}

void TGeditMaus::ErstellungAbbrechen() {
  AktuellesElement = nullptr;
  if (!neu_) return;
  neu_.reset();
  // The drag of the creation ends here; its release finds nothing to insert.
  if (Werkzeug == 1) Werkzeug = 0;
}

// The dragged point is compared by address, since it points into an element's own fields.
void TGeditMaus::ElementEntsorgt(const TAnimationselement* e) {
  if (!e) return;
  if (AktuellesElement == e) AktuellesElement = nullptr;
  if (GezogenerPunkt == &e->P1 || GezogenerPunkt == &e->P2) GezogenerPunkt = nullptr;
}

// ---- Press ----

void TGeditMaus::FormMouseDown(TMaustaste taste, TPunkt p, unsigned umschalt) {
  // Presses are ignored while a zero point is being placed, outside development mode, and while
  // `KernFenster` is set.
  if (NullpunktGewaehlt || !umgebung_.Entwicklungsmodus() || KernFenster != 0) return;
  Druckpunkt = p;
  GezogenerPunkt = nullptr;
  // The press that follows a double click only clears the flag; the lines at the end of this
  // method still run.
  if (DoppelklickErfolgt) {
    DoppelklickErfolgt = 0;
  } else {
    const bool wahl = AuswahlOffen();
    // Shift and Ctrl are ignored while a pick is pending.
    UmschaltGedrueckt = (umschalt & ssUmschalt) && !wahl ? 1 : 0;
    StrgGedrueckt = (umschalt & ssStrg) && !wahl ? 1 : 0;
    if (taste == TMaustaste::Links) {
      MausGedrueckt = 1;
      if (!wahl) umgebung_.CursorBegrenzen(true);
      if (!qubra::Editiermodus && ProjektGeaendert) {
        AuswahlTreffen();
      } else {
        ProjektGeaendert = true;
        // After the zero-point click, a tool that is not a creation kind still leads to
        // `AuswahlTreffen` below.
        if (Werkzeug == 8) AbsolutenNullpunktKlick();
        if (Werkzeug >= etLinie && Werkzeug <= etBenutzerBitmap) {
          // The new element stays outside the list, in `neu_`, until the release inserts it. Its
          // kind is kept in `GespeichertesWerkzeug` while `Werkzeug` becomes 1.
          neu_ = Erzeugen(static_cast<std::uint8_t>(Werkzeug), Druckpunkt, ablauf_.Linienfarbe,
                          ablauf_.Fuellfarbe, umgebung_.Elementfenster());
          if (neu_) {
            neu_->Linienbreite = ablauf_.Linienbreite;
            neu_->Linienart = ablauf_.Linienart;
            AktuellesElement = neu_.get();
            GespeichertesWerkzeug = static_cast<std::uint8_t>(Werkzeug);
            Werkzeug = 1;
          }
          ablauf_.AuswahlAufheben();
        } else {
          AuswahlTreffen();
        }
      }
    } else if (taste == TMaustaste::Rechts && !wahl) {
      umgebung_.Fokussieren();
      if (!qubra::Editiermodus) return;
      if (!UmschaltGedrueckt) ablauf_.AuswahlAufheben();
      std::unique_ptr<DC> fenster;
      DC& dc = Zeichenflaeche(fenster);
      const int n = ablauf_.Elemente.Anzahl();
      if (n == 0) {
        AktuellesElement = nullptr;
      } else if (!(StrgGedrueckt && AktuellesElement &&
                   ablauf_.Elemente.IndexVon(AktuellesElement) >= 0 &&
                   Trifft(*AktuellesElement, dc, p))) {
        AktuellesElement = nullptr;
        for (int i = n - 1; i >= 0; --i)
          if (Trifft(*an(i), dc, p)) {
            AktuellesElement = an(i);
            break;
          }
      }
      if (!AktuellesElement) ablauf_.AuswahlAufheben();
      // In buffered mode the window is redrawn at once, so the changed selection shows before the
      // menu opens.
      if (ablauf_.Bildzwischenspeicher) ablauf_.SofortZeichnen(true);
      if (AktuellesElement)
        umgebung_.ElementmenueOeffnen(p);
      else
        umgebung_.AusgabefensterOptionen();
    }
  }
  // Every press that passes the first check clears the cut window and the cut list.
  umgebung_.UebersichtAuswahlAktualisieren();
  umgebung_.Ausschneidefenster() = nullptr;
  umgebung_.Ausschneideliste().reset();
}

void TGeditMaus::FormDblClick() {
  umgebung_.Doppelklick();
  // Makes the next press skip its handling.
  DoppelklickErfolgt = 1;
}

void TGeditMaus::AuswahlTreffen() {
  // Outside the global edit mode a press only redraws.
  if (!qubra::Editiermodus) {
    ablauf_.NeuZeichnen();
    return;
  }
  TAnimationselement* const p = AktuellesElement;
  TObjektliste& liste = ablauf_.Elemente;
  const int n = liste.Anzahl();
  std::int32_t code = 2;
  TPunkt* punkt = nullptr;
  // With tool 8 the handle search is skipped: the current element stays, and the tool is not
  // replaced at 831.
  if (Werkzeug != 8) {
    AktuellesElement = nullptr;
    for (int i = 0; i < n; ++i) {
      TPunkt* q = nullptr;
      std::int32_t c = 2;
      // The first listed element whose handle is hit becomes current.
      if (GriffZaehlt(*an(i)) && an(i)->GriffTreffer(Druckpunkt, q, c)) {
        AktuellesElement = an(i);
        break;
      }
    }
  }
  if (AktuellesElement) {
    // Every element records which of its points the press picked; the last hit decides.
    for (int i = 0; i < n; ++i) {
      TPunkt* q = nullptr;
      std::int32_t c = 2;
      if (GriffZaehlt(*an(i)) && an(i)->GriffTreffer(Druckpunkt, q, c)) {
        punkt = q;
        code = c;
      }
    }
    if (Werkzeug != 8) {
      GezogenerPunkt = punkt;
      // Example: handle code 1 gives tool 3, so the drag moves only the x coordinate.
      Werkzeug = WerkzeugVonGriff(code);
    }
    umgebung_.AusgabeMenueAktualisieren(true);
    // Unbuffered windows repaint for drawing kinds (below 28) so the handles appear.
    if (!ablauf_.Bildzwischenspeicher && AktuellesElement->Typ < 28) {
      umgebung_.Invalidieren();
      umgebung_.Aktualisieren();
    }
    return;
  }
  // No handle was hit: Shift keeps the current selection and adds to it.
  if (!UmschaltGedrueckt) ablauf_.AuswahlAufheben();
  std::unique_ptr<DC> fenster;
  DC& dc = Zeichenflaeche(fenster);
  TAnimationselement* gefunden = nullptr;
  if (n > 0) {
    // Only an element still in the list may be asked again.
    const int ip = p ? liste.IndexVon(p) : -1;
    if (StrgGedrueckt && ip >= 0 && Trifft(*p, dc, Druckpunkt)) {
      if (!UmschaltGedrueckt) p->Abwaehlen();
      // Ctrl cycles backwards from the previous element. Example: n = 4 and ip = 1 test 0, 3, 2
      // and then 1, so the previous element is picked again only if nothing else is hit.
      for (int k = 1; k <= n; ++k) {
        TAnimationselement* e = an(((ip - k) % n + n) % n);
        if (Trifft(*e, dc, Druckpunkt)) {
          gefunden = e;
          break;
        }
      }
    } else {
      for (int i = n - 1; i >= 0; --i)
        if (Trifft(*an(i), dc, Druckpunkt)) {
          gefunden = an(i);
          break;
        }
    }
    AktuellesElement = gefunden;
    // With the whole-group option, and no pick pending, every element of the hit element's group
    // is selected. A window out of edit mode selects only instruments.
    if (gefunden && umgebung_.GanzeGruppeWaehlen() && !AuswahlOffen())
      for (int i = 0; i < n; ++i) {
        TAnimationselement* e = an(i);
        if (e->Gruppe == gefunden->Gruppe && (ablauf_.Editiermodus || Instrument(*e)))
          e->Ausgewaehlt = 1;
      }
  }
  if (AktuellesElement) {
    Werkzeug = 11;
    umgebung_.AusgabeMenueAktualisieren(true);
  } else if (ablauf_.Editiermodus) {
    Werkzeug = 7;
    Letzterpunkt = Druckpunkt;
    // A band released without a move spans nothing, not the last hover position.
    Mauspunkt = Druckpunkt;
    bandGezeigt_ = false;
  }
}

void TGeditMaus::AbsolutenNullpunktKlick() {
  if (TAnimationselement* e = GewaehltesElement()) e->AbsNullpunktSetzen(Druckpunkt, Druckpunkt);
  // Releases the cursor clipping set at the press.
  umgebung_.CursorBegrenzen(false);
  umgebung_.CursorZeigen(crPfeil);
  // In the zero-point pick mode, `NullpunktGewaehlt` blocks the mouse until Return or Escape in
  // `FormKeyDown`; otherwise the tool goes back to 0.
  if (umgebung_.Auswahlmodus() == amAbsoluterNullpunkt)
    NullpunktGewaehlt = 1;
  else
    Werkzeug = 0;
  ablauf_.NullpunktmarkeX = Druckpunkt.x;
  ablauf_.NullpunktmarkeY = Druckpunkt.y;
  ablauf_.NeuZeichnen();
  umgebung_.Aktualisieren();
}

// ---- Move ----

void TGeditMaus::FormMouseMove(TPunkt p) {
  // Moves are ignored in the same cases as presses, and also outside the global edit mode or while
  // a pick is pending.
  if (NullpunktGewaehlt || !umgebung_.Entwicklungsmodus() || !qubra::Editiermodus ||
      AuswahlOffen() || KernFenster != 0)
    return;
  Mauspunkt = p;
  // With no tool, a move only sets the hover cursor: the handle code of the first shown element
  // hit, or an arrow.
  if (Werkzeug == 0) {
    int form = crPfeil;
    for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i) {
      TAnimationselement* e = an(i);
      TPunkt* q = nullptr;
      std::int32_t code = 2;
      // A hover must not move the drag start of an element that a press picked.
      const TPunkt s1 = e->P1Start, s2 = e->P2Start;
      const std::uint8_t g1 = e->P1Gewaehlt, g2 = e->P2Gewaehlt, n1 = e->NullpunktP1Gewaehlt,
                         n2 = e->NullpunktP2Gewaehlt;
      const bool treffer = ablauf_.Gezeigt(*e) && e->GriffTreffer(p, q, code);
      e->P1Start = s1;
      e->P2Start = s2;
      e->P1Gewaehlt = g1;
      e->P2Gewaehlt = g2;
      e->NullpunktP1Gewaehlt = n1;
      e->NullpunktP2Gewaehlt = n2;
      if (treffer) {
        form = code;
        break;
      }
    }
    umgebung_.CursorZeigen(form);
    return;
  }
  // Only tools 1 to 11 drag.
  if (Werkzeug < 1 || Werkzeug > 11) return;
  MausBewegt = 1;
  TAnimationselement* e = AktuellesElement;
  // `o` is the area that needs repainting from before this step: the band's last frame, or the
  // current element's span joined with the bounds of every shown selected element. For tool 8 it
  // stays empty.
  TRechteck o{};
  if (Werkzeug == 7) {
    o = Aufgespannt(Druckpunkt, Letzterpunkt);
  } else if (Werkzeug != 8 && e && !AuswahlOffen()) {
    o = Aufgespannt(e->P1, e->P2);
    for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i) {
      TAnimationselement* s = an(i);
      if (!ablauf_.Gezeigt(*s) || !s->Ausgewaehlt) continue;
      TRechteck b;
      s->Begrenzung(b);
      o = Vereinigt(o, b);
    }
  }
  o = MitRand(o, e);
  // True only on the first move after a left press, because `MausGedrueckt` is cleared at the end
  // of this method.
  const bool erste = MausGedrueckt != 0;
  std::unique_ptr<DC> fenster = umgebung_.FensterDC();
  // Drawing straight to the window happens only when unbuffered and a window DC exists; otherwise
  // `Ziehschritt` gets nullptr and only changes the geometry.
  const bool direkt = !ablauf_.Bildzwischenspeicher && fenster;
  // The first move of an element drag changes nothing, while the band updates on every move.
  if (!erste || Werkzeug == 7) Ziehschritt(e, o, direkt ? fenster.get() : nullptr);
  if (Werkzeug == 7 && fenster) {
    // The first frame is drawn alone; later frames also pass `Letzterpunkt`, the corner of the
    // previous frame.
    if (bandGezeigt_)
      ZiehrahmenPaarZeichnen(*fenster, Druckpunkt, Mauspunkt, Letzterpunkt);
    else
      ZiehrahmenZeichnen(*fenster, Druckpunkt, Mauspunkt);
    bandGezeigt_ = true;
  }
  TRechteck n{};
  if (Werkzeug == 7)
    n = MitRand(Aufgespannt(Druckpunkt, Mauspunkt), e);
  else if (e)
    n = MitRand(Aufgespannt(e->P1, e->P2), e);
  // The repaint area covers both the old and the new position.
  const TRechteck u = Vereinigt(o, n);
  if (!ablauf_.Bildzwischenspeicher) {
    // Unbuffered windows invalidate only when something draws: a creation, or a shown selected
    // drawing kind.
    bool zeichnet = Werkzeug == 1;
    for (int i = 0; !zeichnet && i < ablauf_.Elemente.Anzahl(); ++i)
      zeichnet = ablauf_.Gezeigt(*an(i)) && an(i)->Ausgewaehlt && an(i)->Typ < 28;
    if (zeichnet) umgebung_.RechteckInvalidieren(u, false);
  }
  // This move's point becomes the "old" corner for the next step.
  Letzterpunkt = Mauspunkt;
  if (ablauf_.Bildzwischenspeicher && Werkzeug != 7 && e) {
    DC& arbeit = ablauf_.ArbeitsDC();
    DC& hinter = ablauf_.HintergrundDC();
    // On the first step the old area is redrawn and the background DC prepared; a slider is drawn
    // into the background; the background is copied to the work DC; the whole window is copied
    // once.
    if (erste) {
      ablauf_.RechteckNeuZeichnen(o);
      if (e->Typ == etSchieber) e->Zeichnen(hinter);
      ablauf_.DCKopieren(arbeit, hinter);
      if (GeditErweiterungen.VideosZeichnen) GeditErweiterungen.VideosZeichnen(ablauf_, false);
      umgebung_.AufFensterKopieren({0, 0, umgebung_.Breite(), umgebung_.Hoehe()});
    }
    // On each step the old area of the work DC is restored from the background before the moved
    // elements are drawn over it.
    arbeit.bitBlt(o.left, o.top, o.right - o.left, o.bottom - o.top, hinter, o.left, o.top,
                  platform::gdi::Rop3::SrcCopy);
    if (GeditErweiterungen.VideosZeichnen) GeditErweiterungen.VideosZeichnen(ablauf_, false);
    if (Werkzeug == 11) {
      // Every selected drawing element follows the mouse; instruments show their outline.
      for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i) {
        TAnimationselement* s = an(i);
        if (!ablauf_.Gezeigt(*s) || !s->Ausgewaehlt) continue;
        if (s->Typ < 28) {
          if (s->Typ == etBitmap || s->Typ == etBenutzerBitmap) {
            const TRechteck nb = MitRand(Aufgespannt(s->P1, s->P2), s);
            arbeit.bitBlt(nb.left, nb.top, nb.right - nb.left, nb.bottom - nb.top, hinter, nb.left,
                          nb.top, platform::gdi::Rop3::SrcCopy);
            if (GeditErweiterungen.VideosZeichnen)
              GeditErweiterungen.VideosZeichnen(ablauf_, false);
          }
          s->Zeichnen(arbeit);
        } else {
          if (erste) {
            if (s->Typ == etGraphenfenster && GeditErweiterungen.GraphDatenZeichnen)
              GeditErweiterungen.GraphDatenZeichnen(*s, hinter);
            s->Zeichnen(hinter);
          }
          s->ZiehbildZeichnen(arbeit);
        }
      }
    } else {
      e->ZiehbildZeichnen(arbeit);
      if (erste && Instrument(*e)) {
        if (e->Typ == etGraphenfenster && GeditErweiterungen.GraphDatenZeichnen)
          GeditErweiterungen.GraphDatenZeichnen(*e, hinter);
        e->Zeichnen(hinter);
      }
    }
    // Only the changed area `u` is copied to the window.
    umgebung_.AufFensterKopieren(u);
  }
  MausGedrueckt = 0;
}

void TGeditMaus::Ziehschritt(TAnimationselement* e, TRechteck& o, DC* fenster) {
  // Band and zero point have no geometry to change here; `o` is widened in place for the extent.
  if (Werkzeug == 7 || Werkzeug == 8 || !e) return;
  const TPunkt m = Mauspunkt;
  switch (Werkzeug) {
    case 1: {
      if (fenster) e->Ausradieren(*fenster);
      // The old radius sets the area, at least 10. Example: radius 20 gives lround(28.28) = 28 on
      // each side of P1.
      if (MitRadius(*e)) {
        const std::int32_t r = std::max<std::int32_t>(
            10, static_cast<std::int32_t>(std::lround(Radius(*e) * std::numbers::sqrt2)));
        o = Vergroessert(Aufgespannt(e->P1, e->P1), r, r, r, r);
        // The clock's hand length is taken from P1 to the mouse before P2 moves.
        UhrRadiusSetzen(*e, e->P1, m);
      }
      o = UmAusdehnung(o, *e);
      if (e->Typ == etReihenvektor)
        o = Vergroessert(Vereinigt(o, Aufgespannt(e->P1, e->P2)), 90, 0, 90, 0);
      e->P2 = m;
      e->ElementeVerteilen();
      if (fenster) e->Zeichnen(*fenster);
      break;
    }
    case 2: {
      if (fenster) e->ZiehbildAusradieren(*fenster);
      if (GezogenerPunkt) {
        const TPunkt alt = *GezogenerPunkt;
        *GezogenerPunkt = m;
        e->ZusatzpunktNachfuehren();
        if (Instrument(*e)) {
          // Instruments keep a minimum size. Example: with P1.x = 100, dragging to x = 110 gives a
          // width of 10 < 17, so the dragged x goes back.
          if (e->P2.x - e->P1.x < 17) GezogenerPunkt->x = alt.x;
          if (e->P2.y - e->P1.y < 17) GezogenerPunkt->y = alt.y;
        }
        UhrRadiusSetzen(*e, AndererPunkt(*e, GezogenerPunkt), m);
      }
      o = UmAusdehnung(o, *e);
      e->NachZiehenAnpassen();
      if (e->Typ == etReihenvektor && GeditMausErweiterungen.PunktlagenUebernehmen)
        GeditMausErweiterungen.PunktlagenUebernehmen(*e);
      if (fenster) e->ZiehbildZeichnen(*fenster);
      break;
    }
    case 3:
    case 4: {
      if (fenster) e->ZiehbildAusradieren(*fenster);
      if (GezogenerPunkt) {
        const TPunkt alt = *GezogenerPunkt;
        if (Werkzeug == 3) {
          GezogenerPunkt->x = m.x;
          // These single-axis drags keep the 17 limit for every kind, and the tool's extent is not
          // added to `o`.
          if (e->P2.x - e->P1.x < 17) GezogenerPunkt->x = alt.x;
        } else {
          GezogenerPunkt->y = m.y;
          if (e->P2.y - e->P1.y < 17) GezogenerPunkt->y = alt.y;
        }
        UhrRadiusSetzen(*e, AndererPunkt(*e, GezogenerPunkt), m);
      }
      if (fenster) e->ZiehbildZeichnen(*fenster);
      break;
    }
    case 5:
    case 6: {
      if (fenster) e->ZiehbildAusradieren(*fenster);
      const TPunkt p1 = e->P1, p2 = e->P2;
      // Tool 5 moves P1's y and P2's x; tool 6 moves P1's x and P2's y.
      if (Werkzeug == 5) {
        e->P1.y = m.y;
        e->P2.x = m.x;
      } else {
        e->P1.x = m.x;
        e->P2.y = m.y;
      }
      e->EndpunkteUebertragen();
      // Below 15 in either direction, only the coordinate this tool moved on that axis goes back,
      // and the end points are passed on again.
      if (e->P2.x - e->P1.x < 15) {
        if (Werkzeug == 5)
          e->P2.x = p2.x;
        else
          e->P1.x = p1.x;
        e->EndpunkteUebertragen();
      }
      if (e->P2.y - e->P1.y < 15) {
        if (Werkzeug == 5)
          e->P1.y = p1.y;
        else
          e->P2.y = p2.y;
        e->EndpunkteUebertragen();
      }
      if (e->Typ == etUhr) UhrRadiusSetzen(*e, e->P1, m);
      if (fenster) e->ZiehbildZeichnen(*fenster);
      break;
    }
    case 11: {
      o = UmAusdehnung(o, *e);
      // The delta is measured from `Druckpunkt`, which is set to the mouse at the end. Example:
      // press at (100,100) and a move to (103,98) give (3,-2), and the next step counts from
      // (103,98).
      const std::int32_t dx = m.x - Druckpunkt.x, dy = m.y - Druckpunkt.y;
      for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i) {
        TAnimationselement* s = an(i);
        if (!ablauf_.Gezeigt(*s)) continue;
        // With a window DC, every shown element except row vectors goes to `Verschieben`, selected
        // or not, and the coordinates below are skipped.
        if (fenster && s->Typ != etReihenvektor) {
          s->Verschieben(*fenster, dx, dy);
          continue;
        }
        if (!s->Ausgewaehlt) continue;
        const bool bild = Instrument(*s) || (fenster && s->Typ == etReihenvektor);
        if (bild && fenster) s->ZiehbildAusradieren(*fenster);
        s->P1 = {KoordinateVersetzt(s->P1.x, dx), KoordinateVersetzt(s->P1.y, dy)};
        s->P2 = {KoordinateVersetzt(s->P2.x, dx), KoordinateVersetzt(s->P2.y, dy)};
        for (auto [gewaehlt, v] : {std::pair{s->NullpunktP1Gewaehlt, s->VerbindungP1},
                                   std::pair{s->NullpunktP2Gewaehlt, s->VerbindungP2}}) {
          if (!gewaehlt) continue;
          // Picked zero points move with the element; the sum is formed in 64 bits and then passed
          // through `Auf16Bit`.
          v->NullpunktX = Auf16Bit(std::int64_t{v->NullpunktX} + dx);
          v->NullpunktY = Auf16Bit(std::int64_t{v->NullpunktY} + dy);
        }
        if (s->Typ == etReihenvektor && GeditMausErweiterungen.ReihenvektorVerschieben)
          GeditMausErweiterungen.ReihenvektorVerschieben(*s, dx, dy);
        if (Instrument(*s) && fenster) s->ZiehbildZeichnen(*fenster);
      }
      Druckpunkt = m;
      if (e->Typ == etReihenvektor) {
        e->NachZiehenAnpassen();
        if (GeditMausErweiterungen.PunktlagenUebernehmen)
          GeditMausErweiterungen.PunktlagenUebernehmen(*e);
      }
      // A scale repaints 100 more on every side.
      if (e->Typ == etSkala) o = Vergroessert(o, 100, 100, 100, 100);
      break;
    }
    default:
      break;
  }
}

// ---- Release ----

void TGeditMaus::FormMouseUp(TMaustaste taste, TPunkt p) {
  (void)taste;
  (void)p;
  if (NullpunktGewaehlt) return;
  // A pending pick only redraws on release.
  if (AuswahlOffen()) {
    ablauf_.NeuZeichnen();
    return;
  }
  if (!umgebung_.Entwicklungsmodus() || KernFenster != 0) return;
  Loslassen();
}

void TGeditMaus::Loslassen() {
  umgebung_.CursorBegrenzen(false);
  const int n = ablauf_.Elemente.Anzahl();
  // After a drag in an unbuffered window, the start rectangles (`P1Start`, `P2Start`) are
  // invalidated. Drawing kinds are redrawn directly, and instruments are invalidated at their new
  // and their start positions.
  if (MausBewegt) {
    if (!ablauf_.Bildzwischenspeicher) {
      for (int i = 0; i < n; ++i) {
        TAnimationselement* s = an(i);
        if (ablauf_.Gezeigt(*s) && s->Ausgewaehlt)
          umgebung_.RechteckInvalidieren(
              Vergroessert(Aufgespannt(s->P1Start, s->P2Start), 5, 5, 5, 5), true);
      }
      std::unique_ptr<DC> fenster = umgebung_.FensterDC();
      for (int i = 0; fenster && i < n; ++i) {
        TAnimationselement* s = an(i);
        if (!ablauf_.Gezeigt(*s) || !s->Ausgewaehlt) continue;
        if (Instrument(*s)) {
          umgebung_.RechteckInvalidieren(Vergroessert(Aufgespannt(s->P1, s->P2), 3, 3, 3, 3), true);
          umgebung_.RechteckInvalidieren(
              Vergroessert(Aufgespannt(s->P1Start, s->P2Start), 5, 5, 5, 5), true);
        } else {
          if (s->Typ != etBitmap) s->Ausradieren(*fenster);
          s->Zeichnen(*fenster);
        }
      }
    }
    MausBewegt = 0;
  }
  switch (Werkzeug) {
    case 1: {
      Werkzeug = 0;
      umgebung_.MenuesAktualisieren();
      // `neu_` gives up the element here, so every path out of this case leaves no pending
      // creation.
      std::unique_ptr<TAnimationselement> e = std::move(neu_);
      AktuellesElement = nullptr;
      if (!e) break;
      const std::uint8_t t = e->Typ;
      // Text, bitmaps, user bitmaps and videos may be created by a single click; any other kind
      // with P1 == P2 is rejected with a beep.
      const bool einPunkt = t == etText || t == etBitmap || t == etBenutzerBitmap || t == etVideo;
      if (e->P1 == e->P2 && !einPunkt) {
        umgebung_.Piepen();
        break;
      }
      if (ablauf_.Elemente.Anzahl() >= TObjektliste::Kapazitaet) {
        umgebung_.Meldung("Das Ausgabefenster kann höchstens 1000 Elemente aufnehmen.");
        break;
      }
      e->Name = ElementnameVergeben(*e);
      TAnimationselement* neu = e.release();
      ablauf_.Elemente.Hinzufuegen(neu);
      AktuellesElement = neu;
      // A cancelled properties dialog removes the new element again. `ElementEntsorgt` comes
      // first, so no pointer to it stays in this object.
      if (!neu->EigenschaftenZeigen()) {
        Werkzeug = 0;
        ElementEntsorgt(neu);
        ablauf_.Elemente.Loeschen(neu);
        ablauf_.NeuZeichnen();
      }
      umgebung_.UebersichtAktualisieren();
      break;
    }
    case 2:
    case 11:
      if (AktuellesElement) {
        AktuellesElement->RelNullpunkteNachfuehren();
        AktuellesElement->KonstanteUebernehmen();
      }
      Werkzeug = 0;
      // Unbuffered windows repaint fully when a point of the current element is picked.
      if (!ablauf_.Bildzwischenspeicher && AktuellesElement && AktuellesElement->PunktGewaehlt()) {
        umgebung_.Invalidieren();
        umgebung_.Aktualisieren();
      }
      break;
    case 3:
    case 4:
    case 5:
    case 6:
      if (AktuellesElement) {
        AktuellesElement->RelNullpunkteNachfuehren();
        AktuellesElement->KonstanteUebernehmen();
      }
      Werkzeug = 0;
      break;
    case 7:
      Werkzeug = 0;
      RahmenauswahlBeenden();
      break;
    default:
      break;
  }
  if (TAnimationselement* e = AktuellesElement) {
    // The window's pen takes the current element's values, so the next creation uses them.
    ablauf_.Linienfarbe = e->Linienfarbe;
    ablauf_.Linienbreite = e->Linienbreite;
    ablauf_.Linienart = e->Linienart;
    ablauf_.Fuellfarbe = e->Fuellfarbe;
  }
  umgebung_.AusgabeMenueAktualisieren(false);
  if (qubra::Editiermodus) ablauf_.SofortZeichnen(false);
  // The window DC must outlive the mark drawing; in the unbuffered path it is released before
  // `NeuZeichnen`.
  std::unique_ptr<DC> fenster;
  if (TAnimationselement* e = AktuellesElement) {
    DC& dc = Zeichenflaeche(fenster);
    e->MarkenZeichnen(dc);
    e->NullpunktLinienZeichnen(dc, 0);
  }
  if (ablauf_.Bildzwischenspeicher) {
    umgebung_.AufFensterKopieren({0, 0, umgebung_.Breite(), umgebung_.Hoehe()});
  } else {
    fenster.reset();
    ablauf_.NeuZeichnen();
  }
  umgebung_.UebersichtAktualisieren();
}

void TGeditMaus::RahmenauswahlBeenden() {
  if (!qubra::Editiermodus) return;
  // The corners are passed as press and release points, not sorted; each shown element's
  // `ImRechteck` decides on its own selection.
  const TRechteck r{Druckpunkt.x, Druckpunkt.y, Mauspunkt.x, Mauspunkt.y};
  std::unique_ptr<DC> fenster = umgebung_.FensterDC();
  // The band's last frame is drawn once more, at the corner it was last drawn to.
  if (fenster && bandGezeigt_) ZiehrahmenZeichnen(*fenster, Druckpunkt, Letzterpunkt);
  bandGezeigt_ = false;
  DC& dc = fenster && !ablauf_.Bildzwischenspeicher ? *fenster : ablauf_.ArbeitsDC();
  for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i)
    if (ablauf_.Gezeigt(*an(i))) an(i)->ImRechteck(dc, r);
}

// ---- Keyboard ----

bool TGeditMaus::FormKeyDown(int taste, unsigned umschalt) {
  const bool pfeil = taste >= vkLinks && taste <= vkUnten;
  const std::int32_t dx = taste == vkLinks ? -1 : taste == vkRechts ? 1 : 0;
  const std::int32_t dy = taste == vkOben ? -1 : taste == vkUnten ? 1 : 0;
  // Escape cancels a pending pick, except while the zero-point mark is shown.
  if (taste == vkEscape && AuswahlOffen() && !ablauf_.NullpunktmarkeZeigen)
    umgebung_.AuswahlmodusSetzen(amAbgebrochen);
  if (ablauf_.NullpunktmarkeZeigen) {
    // While the mark is shown, Return or Escape ends the placement and arrows move the mark one
    // pixel, setting the selected element's absolute zero point there.
    if (taste == vkReturn || taste == vkEscape) {
      ablauf_.NullpunktmarkeZeigen = 0;
      NullpunktGewaehlt = 0;
      Werkzeug = 0;
    } else if (pfeil) {
      ablauf_.NullpunktmarkeX += dx;
      ablauf_.NullpunktmarkeY += dy;
      const TPunkt mark{ablauf_.NullpunktmarkeX, ablauf_.NullpunktmarkeY};
      if (TAnimationselement* e = GewaehltesElement()) e->AbsNullpunktSetzen(mark, mark);
      ablauf_.NeuZeichnen();
    }
  }
  // While a pick is pending, keys do not reach the main window.
  if (AuswahlOffen()) return true;
  if (!ablauf_.NullpunktmarkeZeigen && qubra::Editiermodus && pfeil) {
    // Resizing only with Shift alone among Shift, Ctrl and Alt; any other combination moves the
    // selected elements.
    const bool groesse = (umschalt & (ssUmschalt | ssStrg | ssAlt)) == ssUmschalt;
    for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i)
      if (an(i)->Ausgewaehlt) an(i)->Ziehen(ablauf_.ArbeitsDC(), dx, dy, groesse);
    ablauf_.NeuZeichnen();
  }
  // Keys are passed on to the main window; the result reports the global edit mode.
  umgebung_.HauptfensterTasteRunter(taste, umschalt);
  return qubra::Editiermodus;
}

void TGeditMaus::FormKeyPress(char zeichen) {
  if (!AuswahlOffen()) umgebung_.HauptfensterTastendruck(zeichen);
}

void TGeditMaus::FormKeyUp(int taste, unsigned umschalt) {
  umgebung_.HauptfensterTasteHoch(taste, umschalt);
}

}  // namespace qubra
