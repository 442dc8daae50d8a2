/*
 * Paints an output window's elements in two modes and drives the animation steps of a run. In
 * direct mode (Bildzwischenspeicher 0) elements draw straight onto the window DC. In buffered mode
 * a background bitmap holds what stays put, and a work bitmap takes a copy of that background plus
 * the moving elements before it goes to the window. Both bitmaps are drawn through MarkierenderDC,
 * which marks changed tiles in abweichung_ (work against background) and, for the work bitmap,
 * also in fensterAbweichung_ (window against work), so a step restores and shows only those tiles.
 * The bitmaps are made lazily, and replacing one sets ganzWiederherstellen_ to force a whole copy.
 */
#include "qubra/output/geditablauf.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>

#include "platform/gdi/bitmapmemory.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/transparentcopy.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementmarken.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/punktverbindung.h"

namespace qubra {

namespace gdi = platform::gdi;

// Shared by every output window; BereichstabelleLaden refills it and stores the filled count in
// the loading window's Variablenanzahl.
TBereichstabelle Bereichstabelle;
// Every entry is checked for null before each call, so a unit that does not register a hook simply
// leaves that part undrawn.
TGeditErweiterungen GeditErweiterungen;

namespace {

// Falls back to 1024 by 768 when Qt reports no primary screen, so the background bitmap still gets
// a size.
QSize Bildschirmgroesse() {
  if (const QScreen* s = QGuiApplication::primaryScreen()) return s->size();
  return {1024, 768};
}

// New bitmaps start all white, the colour that TransparentKopieren and the zero-point mark leave
// out.
QImage NeuesBild(int w, int h) { return gdi::newBitmap(w, h, QImage::Format_RGB32, 0xFFFFFFFF); }

// A bitmap's DC that marks what is drawn on it.
class MarkierenderDC : public gdi::DeviceContext {
 public:
  // Starts in transparent background mode; the direct step path switches its own window DC to
  // opaque instead.
  MarkierenderDC(QImage& bild, DirtyTiles& a, DirtyTiles* b) : DeviceContext(bild), a_(a), b_(b) {
    setBkMode(gdi::BkMode::Transparent);
  }

 protected:
  // The rectangle of every reported drawing goes into a_; only the work DC passes b_, because only
  // the work bitmap is copied to the window.
  void changed(const gdi::Rect& r) override {
    a_.mark(r);
    if (b_) b_->mark(r);
  }

 private:
  DirtyTiles& a_;
  DirtyTiles* b_;
};

}  // namespace

// Each rectangle is copied at the same position it has in bild; without a client area nothing is
// copied.
void TAusgabeflaeche::RechteckeKopieren(const QImage& bild, const std::vector<QRect>& rechtecke) {
  auto fenster = FensterDC();
  if (!fenster) return;
  for (const QRect& r : rechtecke)
    fenster->bitBlt(r.x(), r.y(), r.width(), r.height(), bild, r.x(), r.y(), gdi::Rop3::SrcCopy);
}

// Every window starts with one default group and one default layer.
TGeditAblauf::TGeditAblauf(TAusgabeflaeche& flaeche) : flaeche_(flaeche) {
  GruppenUndEbenenZuruecksetzen();
}

// The tile sets are sized to the new bitmap so that marks cover exactly its area; the first
// background is drawn without the picture.
TGeditAblauf::DC& TGeditAblauf::ArbeitsDC() {
  if (!arbeitsDC_) {
    Arbeitsbitmap = NeuesBild(flaeche_.Breite(), flaeche_.Hoehe());
    abweichung_.resize(Arbeitsbitmap.width(), Arbeitsbitmap.height());
    fensterAbweichung_.resize(Arbeitsbitmap.width(), Arbeitsbitmap.height());
    arbeitsDC_ = std::make_unique<MarkierenderDC>(Arbeitsbitmap, abweichung_, &fensterAbweichung_);
    HintergrundZeichnen(*arbeitsDC_, false);
  }
  return *arbeitsDC_;
}

// Screen-sized, so that a window grown during a run shows the background drawn beyond its
// former size; larger while the window is.
TGeditAblauf::DC& TGeditAblauf::HintergrundDC() {
  if (!hintergrundDC_) {
    const QSize schirm = Bildschirmgroesse();
    Hintergrundbitmap = NeuesBild(std::max(schirm.width(), flaeche_.Breite()),
                                  std::max(schirm.height(), flaeche_.Hoehe()));
    hintergrundDC_ = std::make_unique<MarkierenderDC>(Hintergrundbitmap, abweichung_, nullptr);
  }
  return *hintergrundDC_;
}

TAnimationselement* TGeditAblauf::an(int i) const {
  return Elemente.ElementAls<TAnimationselement>(i);
}

// A group index outside the list, for example -1, counts as hidden, so such an element is never
// drawn.
bool TGeditAblauf::Gezeigt(const TAnimationselement& e) const {
  if (e.Gruppe < 0 || e.Gruppe >= Gruppen.Anzahl()) return false;
  return Gruppen.ElementAls<TElementgruppe>(e.Gruppe)->Sichtbar != 0;
}

// ---- Painting ----

void TGeditAblauf::HintergrundZeichnen(DC& dc, bool mitBild) {
  // Only the client area is filled, not the whole bitmap; the picture is drawn only when its state
  // is 1 and it is loaded, at its stored offset.
  dc.fillRect({0, 0, flaeche_.Breite(), flaeche_.Hoehe()}, gdi::Brush(gdi::color::white));
  if (mitBild && HintergrundbildZustand == 1 && !Hintergrundbild.isNull())
    dc.bitBlt(HintergrundbildX, HintergrundbildY, Hintergrundbild.width(), Hintergrundbild.height(),
              Hintergrundbild, 0, 0, gdi::Rop3::SrcCopy);
}

void TGeditAblauf::GitterZeichnen(DC& dc) {
  // A damaged spacing below 2 would never end; lines left of the window are never seen.
  const int weite = std::max(Gitter.Weite, 2);
  const int w = flaeche_.Breite(), h = flaeche_.Hoehe();
  // Example with weite 10: an origin of -23 gives -23 % 10 = -3, corrected to 7, so lines fall at
  // 7, 17, 27 and so on. An origin of 150 in a 100-wide window gives 0.
  auto start = [weite](int ursprung) {
    int s = ursprung % weite;
    return s < 0 ? s + weite : s;
  };
  const auto pen = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, Gitter.Farbe));
  // An origin inside the window starts the lines there, so no lines are drawn to its left.
  for (int x = Gitter.UrsprungX >= 0 && Gitter.UrsprungX < w ? Gitter.UrsprungX
                                                             : start(Gitter.UrsprungX);
       x < w; x += weite) {
    dc.moveTo(x, 0);
    dc.lineTo(x, h - 1);
  }
  for (int y = Gitter.UrsprungY >= 0 && Gitter.UrsprungY < h ? Gitter.UrsprungY
                                                             : start(Gitter.UrsprungY);
       y < h; y += weite) {
    dc.moveTo(0, y);
    dc.lineTo(w - 1, y);
  }
}

// Copies only the client area, top-left aligned, and does nothing while painting is locked.
void TGeditAblauf::DCKopieren(DC& ziel, const DC& quelle) {
  if (ZeichnenGesperrt) return;
  ziel.bitBlt(0, 0, flaeche_.Breite(), flaeche_.Hoehe(), quelle, 0, 0, gdi::Rop3::SrcCopy);
}

void TGeditAblauf::TransparentKopieren(DC& ziel, const DC& quelle, const gdi::Rect& r) {
  if (ZeichnenGesperrt) return;
  // The same rectangle is passed as source and target, so the stretch copy does not scale.
  gdi::transparentStretchCopy(quelle, ziel, r, FarbeWeiss, r);
}

void TGeditAblauf::FormPaint(DC& fenster) {
  if (ZeichnenGesperrt) return;
  const int n = Elemente.Anzahl();
  // Direct mode draws every shown element on the window in list order, with graphs adding their
  // data. ElementzeichnenAussetzen skips only the elements, not the overlay or the mark.
  if (!Bildzwischenspeicher) {
    if (!ElementzeichnenAussetzen)
      for (int i = 0; i < n; ++i) {
        TAnimationselement* e = an(i);
        if (!Gezeigt(*e)) continue;
        e->Zeichnen(fenster);
        if (e->Typ == etGraphenfenster && GeditErweiterungen.GraphDatenZeichnen)
          GeditErweiterungen.GraphDatenZeichnen(*e, fenster);
      }
    if (GeditErweiterungen.DialogUeberlagerung)
      GeditErweiterungen.DialogUeberlagerung(*this, fenster);
    NullpunktmarkeZeichnen(fenster);
    return;
  }
  DC& arbeit = ArbeitsDC();
  DC& hinter = HintergrundDC();
  // Outside a run, in edit mode, the background is repainted with its picture on every paint.
  // During a run, a range change only asks the graphs to redraw their data.
  if (!Laeuft && qubra::Editiermodus) {
    HintergrundZeichnen(hinter, true);
  } else if (BereicheGeaendert) {
    BereicheGeaendert = 0;
    GraphdatenNeuZeichnen = true;
  }
  // The grid needs both the global and the window's edit mode. With VorElementen off it goes into
  // the background under the elements; with it on, it is drawn last over the work bitmap.
  const bool gitter = qubra::Editiermodus && Editiermodus && Gitter.Anzeigen;
  if (gitter && !Gitter.VorElementen) GitterZeichnen(hinter);
  DCKopieren(arbeit, hinter);
  if (GeditErweiterungen.VideosZeichnen) GeditErweiterungen.VideosZeichnen(*this, false);
  // Outside a run, background elements of type below 28 are drawn here. During a run they already
  // sit in the background bitmap from AblaufhintergrundAufbauen.
  if (!Laeuft)
    for (int i = 0; i < n; ++i) {
      TAnimationselement* e = an(i);
      if (Gezeigt(*e) && e->ImBildhintergrund && e->Typ < 28) e->Zeichnen(arbeit);
    }
  // Draws everything the pass above did not: graphs with their data, sliders, and elements not in
  // the background or of type 28 and up.
  for (int i = 0; i < n; ++i) {
    TAnimationselement* e = an(i);
    if (!Gezeigt(*e)) continue;
    if (e->Typ == etGraphenfenster) {
      e->Zeichnen(arbeit);
      if (GeditErweiterungen.GraphDatenZeichnen) GeditErweiterungen.GraphDatenZeichnen(*e, arbeit);
    } else if (e->Typ == etSchieber || !(e->ImBildhintergrund && e->Typ < 28)) {
      e->Zeichnen(arbeit);
    }
  }
  if (GeditErweiterungen.DialogUeberlagerung) GeditErweiterungen.DialogUeberlagerung(*this, arbeit);
  NullpunktmarkeZeichnen(arbeit);
  if (gitter && Gitter.VorElementen) GitterZeichnen(arbeit);
  // SofortZeichnen(false) sets this to 0 so the work bitmap is built without reaching the window.
  if (AufFensterKopieren) DCKopieren(fenster, arbeit);
}

// Drawn in both painting modes: the user places the mark by what he sees.
void TGeditAblauf::NullpunktmarkeZeichnen(DC& dc) {
  if (!NullpunktmarkeZeigen) return;
  BitmapTransparentKopieren(dc, KoordinateVersetzt(NullpunktmarkeX, -3),
                            KoordinateVersetzt(NullpunktmarkeY, -3), FarbeWeiss, BildAbsNullMove());
}

void TGeditAblauf::SofortZeichnen(bool aufFenster) {
  if (ZeichnenGesperrt) return;
  // Reset to 1 right after the synchronous paint, so later system paints copy to the window again.
  AufFensterKopieren = aufFenster ? 1 : 0;
  flaeche_.JetztZeichnen();
  AufFensterKopieren = 1;
}

void TGeditAblauf::NeuZeichnen() {
  if (ZeichnenGesperrt) return;
  // Sliders show or hide their controls by their group's visibility, and Skalen refresh before the
  // repaint.
  for (int i = 0; i < Elemente.Anzahl(); ++i) {
    TAnimationselement* e = an(i);
    if (e->Typ == etSchieber && GeditErweiterungen.SchieberLeisteZeigen)
      GeditErweiterungen.SchieberLeisteZeigen(*e, Gezeigt(*e));
    else if (e->Typ == etSkala && GeditErweiterungen.SkalaBezugAktualisieren)
      GeditErweiterungen.SkalaBezugAktualisieren(*e);
  }
  ElementzeichnenAussetzen = false;
  // Buffered mode paints at once; direct mode invalidates the window and lets the update paint it.
  if (Bildzwischenspeicher) {
    SofortZeichnen(true);
  } else {
    flaeche_.Invalidieren();
    flaeche_.Aktualisieren();
  }
}

void TGeditAblauf::HintergrundAnpassen() {
  if (!hintergrundDC_) return;
  const int w = flaeche_.Breite(), h = flaeche_.Hoehe();
  // The bitmap only grows. Example: a background of 1920×1080 and a window of 2000×900 give
  // 2000×1080, with the old pixels kept at the top left.
  if (w <= Hintergrundbitmap.width() && h <= Hintergrundbitmap.height()) return;
  QImage groesser =
      NeuesBild(std::max(w, Hintergrundbitmap.width()), std::max(h, Hintergrundbitmap.height()));
  {
    DC dc(groesser);
    dc.bitBlt(0, 0, Hintergrundbitmap.width(), Hintergrundbitmap.height(), Hintergrundbitmap, 0, 0,
              gdi::Rop3::SrcCopy);
  }
  // The old DC was built on Hintergrundbitmap, so it is dropped before that image is replaced.
  hintergrundDC_.reset();
  Hintergrundbitmap = std::move(groesser);
  hintergrundDC_ = std::make_unique<MarkierenderDC>(Hintergrundbitmap, abweichung_, nullptr);
  // The tile marks do not describe the new area, so the next restore copies the whole background.
  ganzWiederherstellen_ = true;
}

void TGeditAblauf::ArbeitsbitmapNeu() {
  arbeitsDC_.reset();
  // A bitmap of the same size is cleared in place: a load switches every window's painting mode
  // right after sizing it.
  if (Arbeitsbitmap.size() == QSize(std::max(flaeche_.Breite(), 1), std::max(flaeche_.Hoehe(), 1)))
    Arbeitsbitmap.fill(0xFFFFFFFF);
  else
    Arbeitsbitmap = NeuesBild(flaeche_.Breite(), flaeche_.Hoehe());
  abweichung_.resize(Arbeitsbitmap.width(), Arbeitsbitmap.height());
  fensterAbweichung_.resize(Arbeitsbitmap.width(), Arbeitsbitmap.height());
  arbeitsDC_ = std::make_unique<MarkierenderDC>(Arbeitsbitmap, abweichung_, &fensterAbweichung_);
  ganzWiederherstellen_ = true;
  // 0 makes the next step copy the whole picture to the window.
  fensterStand_ = 0;
  // The background grows first, so a following whole restore has the full window area to copy
  // from.
  HintergrundAnpassen();
  HintergrundZeichnen(*arbeitsDC_, true);
}

void TGeditAblauf::RechteckNeuZeichnen(const TRechteck& r) {
  DC& hinter = HintergrundDC();
  // Only r's part of the picture is copied, offset by the picture's position, with one pixel less
  // than r's width and height.
  if (HintergrundbildZustand == 1 && !Hintergrundbild.isNull())
    hinter.bitBlt(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1, Hintergrundbild,
                  r.left - HintergrundbildX, r.top - HintergrundbildY, gdi::Rop3::SrcCopy);
  const bool gitter = qubra::Editiermodus && Editiermodus && Gitter.Anzeigen;
  if (gitter && !Gitter.VorElementen) GitterZeichnen(hinter);
  // Selected elements touching r are skipped only while no selection mode is active.
  const bool wahlOffen =
      Elementhauptfenster.Auswahlmodus && *Elementhauptfenster.Auswahlmodus != amKeiner;
  for (int i = 0; i < Elemente.Anzahl(); ++i) {
    TAnimationselement* e = an(i);
    if (!Gezeigt(*e)) continue;
    if (e->Typ != etSchieber && e->Ausgewaehlt && !wahlOffen &&
        RechteckeBeruehren(r, TRechteck{e->P1.x, e->P1.y, e->P2.x, e->P2.y}))
      continue;
    if (e->Typ == etGraphenfenster && GeditErweiterungen.GraphDatenZeichnen)
      GeditErweiterungen.GraphDatenZeichnen(*e, hinter);
    e->Zeichnen(hinter);
  }
  if (gitter && Gitter.VorElementen) GitterZeichnen(hinter);
}

void TGeditAblauf::FormResize() {
  const int w = flaeche_.Breite(), h = flaeche_.Hoehe();
  // The work bitmap is rebuilt only in buffered mode and only on a real size change, but the last
  // size is always recorded.
  if ((w != LetzteClientbreite || h != LetzteClienthoehe) && Bildzwischenspeicher) {
    ArbeitsbitmapNeu();
    flaeche_.JetztZeichnen();
  }
  LetzteClientbreite = w;
  LetzteClienthoehe = h;
}

// ---- Run ----

void TGeditAblauf::BereichstabelleLaden() {
  std::error_code fehler;
  // A missing file or a filesystem error returns quietly, leaving the table and Variablenanzahl
  // untouched; the error_code overload does not throw.
  if (!std::filesystem::is_regular_file(PfadTempDwk, fehler)) return;
  // The table holds 255 variables; further lines are left out.
  Variablenanzahl = static_cast<std::int16_t>(BereichstabelleFuellen(Bereichstabelle));
}

void TGeditAblauf::ElementeFuerAblaufVorbereiten() {
  if (!Editiermodus) StartzustandWiederherstellen();
  AuswahlAufheben();
  if (!Bildzwischenspeicher) flaeche_.Invalidieren();
  BereichstabelleLaden();
  if (!Bildzwischenspeicher) NeuZeichnen();
  Bereichstabelle.Reserve[0] = platform::Real48();
  flaeche_.Aktualisieren();
  const int n = Elemente.Anzahl();
  // Each pass runs over all elements before the next begins, so a pass such as BezugsversatzMerken
  // sees every element already bound and stored.
  for (int i = 0; i < n; ++i) an(i)->VariablenBinden();
  for (int i = 0; i < n; ++i) an(i)->KonstanteFormMerken();
  for (int i = 0; i < n; ++i) an(i)->BezugsversatzMerken(Elemente);
  for (int i = 0; i < n; ++i) an(i)->StartzustandMerken();
  for (int i = 0; i < n; ++i) an(i)->SkalierungBerechnen();
  for (int i = 0; i < n; ++i) an(i)->PolarwerteUebernehmen();
  if (GeditErweiterungen.SkalaBezugAktualisieren)
    for (int i = 0; i < n; ++i)
      if (an(i)->Typ == etSkala) GeditErweiterungen.SkalaBezugAktualisieren(*an(i));
  // With Stempelschritt 16 and a start of 0, steps 1, 17, 33 and so on stamp. -1 in direct mode
  // delays the first stamp by one step.
  Stempelzaehler = Bildzwischenspeicher ? 0 : -1;
}

void TGeditAblauf::AblaufhintergrundAufbauen() {
  if (GeditErweiterungen.VideosFuerAblauf) GeditErweiterungen.VideosFuerAblauf(*this);
  // Direct mode has no background bitmap to build.
  if (!Bildzwischenspeicher) return;
  HintergrundAnpassen();
  if (!Laeuft) HintergrundZeichnen(HintergrundDC(), true);
  const int n = Elemente.Anzahl();
  for (int i = 0; i < n; ++i)
    if (an(i)->Typ == etReihenvektor) an(i)->SchrittNachbereiten();
  if (!Laeuft && GeditErweiterungen.GraphenFuerAblauf) GeditErweiterungen.GraphenFuerAblauf(*this);
  // Sliders draw on the work bitmap and graphs into the background. Other elements store their
  // current position as the intermediate one, and background elements below type 28 are drawn into
  // the background.
  for (int i = 0; i < n; ++i) {
    TAnimationselement* e = an(i);
    if (!Gezeigt(*e)) continue;
    if (e->Typ == etSchieber) {
      e->Zeichnen(ArbeitsDC());
    } else if (e->Typ == etGraphenfenster) {
      e->Zeichnen(HintergrundDC());
    } else {
      e->P1Zwischenposition = e->P1;
      e->P2Zwischenposition = e->P2;
      if (e->ImBildhintergrund && e->Typ < 28) e->Zeichnen(HintergrundDC());
    }
  }
  if (!Laeuft && GeditErweiterungen.GraphenFuerAblauf) GeditErweiterungen.GraphenFuerAblauf(*this);
}

void TGeditAblauf::StartAnzeigeVorbereiten() {
  // The first call after activation only sets the flag, since FormActivate clears it. Later calls
  // in direct mode repaint the window first.
  if (!AnzeigeVorbereitet) {
    AnzeigeVorbereitet = 1;
  } else if (!Bildzwischenspeicher) {
    flaeche_.Invalidieren();
    flaeche_.Aktualisieren();
  }
  AblaufhintergrundAufbauen();
}

void TGeditAblauf::Animationsschritt() {
  Laeuft = 1;
  // Laeuft is set even for a hidden window, but nothing is computed or drawn.
  if (flaeche_.Verborgen()) return;
  ElementeNeuBerechnen(Elemente);
  Stempelmaske = Stempelzaehler == 0 ? Stempeln : 0;
  if (++Stempelzaehler >= Stempelschritt) Stempelzaehler = 0;
  const int n = Elemente.Anzahl();
  if (!Bildzwischenspeicher) {
    auto fenster = flaeche_.FensterDC();
    if (!fenster) return;
    // Direct mode lets each shown element move itself on the window with opaque text background.
    fenster->setBkMode(gdi::BkMode::Opaque);
    for (int i = 0; i < n; ++i)
      if (Gezeigt(*an(i))) an(i)->Bewegen(*fenster);
    return;
  }
  // A window larger than the screen-sized background would keep old images outside it. Growing
  // it gives it a new DC: taken only after.
  HintergrundAnpassen();
  DC& arbeit = ArbeitsDC();
  DC& hinter = HintergrundDC();
  // The first pass keeps each new position in the intermediate fields and puts P1/P2 back to the
  // old ones. Sliders and background elements stay there until the second pass; the others take
  // their new position back and, on a stamp step, draw it into the background.
  for (int i = 0; i < n; ++i) {
    TAnimationselement* e = an(i);
    if (!Gezeigt(*e)) continue;
    if (e->Typ == etGraphenfenster) {
      e->Bewegen(hinter);
      continue;
    }
    e->P1Zwischenposition = e->P1;
    e->P2Zwischenposition = e->P2;
    e->P1 = e->P1Alt;
    e->P2 = e->P2Alt;
    if (e->Typ == etSchieber || e->ImBildhintergrund) continue;
    e->P1 = e->P1Zwischenposition;
    e->P2 = e->P2Zwischenposition;
    if (e->Stempel && Stempelmaske) e->Zeichnen(hinter);
  }
  // Runs after the stamps so they show in the restored work bitmap; the videos then draw over it.
  SchrittbildWiederherstellen();
  if (GeditErweiterungen.VideosZeichnen) GeditErweiterungen.VideosZeichnen(*this, true);
  for (int i = 0; i < n; ++i) {
    TAnimationselement* e = an(i);
    if (!Gezeigt(*e)) continue;
    // Wide arrows move themselves on the work bitmap instead of drawing at a position.
    if (e->Typ == etBreitpfeilNeu || e->Typ == etBreitpfeil) {
      e->Bewegen(arbeit);
    } else if (e->Typ == etGraphenfenster) {
    } else if (!e->ImBildhintergrund || e->Typ == etSchieber) {
      e->P1 = e->P1Zwischenposition;
      e->P2 = e->P2Zwischenposition;
      e->Zeichnen(arbeit);
    } else if (e->VerbindungP1->Art != vaFixiert || e->VerbindungP2->Art != vaFixiert) {
    } else if (e->Typ >= 28) {
      e->P1 = e->P1Zwischenposition;
      e->P2 = e->P2Zwischenposition;
      e->Zeichnen(arbeit);
    }
  }
  SchrittbildZeigen();
}

bool TGeditAblauf::SchrittbildPasst() const {
  // A mismatch between the window, the work bitmap and the tile grid means the marks cannot be
  // trusted.
  return Arbeitsbitmap.width() == flaeche_.Breite() && Arbeitsbitmap.height() == flaeche_.Hoehe() &&
         abweichung_.width() == Arbeitsbitmap.width() &&
         abweichung_.height() == Arbeitsbitmap.height();
}

// Outside the marked tiles the work bitmap equals the background: after this it equals it
// everywhere, as after a whole copy.
void TGeditAblauf::SchrittbildWiederherstellen() {
  if (ZeichnenGesperrt) return;
  if (ganzWiederherstellen_ || !SchrittbildPasst()) {
    DCKopieren(ArbeitsDC(), HintergrundDC());
    // While the sizes still do not fit, ganzWiederherstellen_ stays set, so every step copies the
    // whole background until ArbeitsbitmapNeu runs.
    if (!SchrittbildPasst()) return;
    ganzWiederherstellen_ = false;
    abweichung_.clear();
    return;
  }
  const std::vector<QRect> r = abweichung_.rects();
  // This copy works on the images, not the DC, so it marks nothing. The window tiles are therefore
  // marked by hand, with QRect's inclusive right and bottom made exclusive: QRect(0,0,16,16)
  // becomes {0,0,16,16}.
  gdi::copyImageRects(Arbeitsbitmap, Hintergrundbitmap, r);
  for (const QRect& q : r)
    fensterAbweichung_.mark({q.left(), q.top(), q.right() + 1, q.bottom() + 1});
  abweichung_.clear();
}

// The window shows the last step's picture unless something else drew on it since (its count
// of changes moved): then it gets the whole picture.
void TGeditAblauf::SchrittbildZeigen() {
  if (ZeichnenGesperrt) return;
  const std::uint64_t stand = flaeche_.Bildstand();
  // A window that reports 0 never counts changes and always gets the whole picture.
  if (stand == 0 || stand != fensterStand_ || !SchrittbildPasst()) {
    auto fenster = flaeche_.FensterDC();
    if (!fenster) return;
    DCKopieren(*fenster, ArbeitsDC());
  } else {
    flaeche_.RechteckeKopieren(Arbeitsbitmap, fensterAbweichung_.rects());
  }
  fensterAbweichung_.clear();
  // Read again after the copy, because that copy itself moves the window's count.
  fensterStand_ = flaeche_.Bildstand();
}

void TGeditAblauf::BereicheUebernehmen() {
  const int n = Elemente.Anzahl();
  for (int i = 0; i < n; ++i) {
    TAnimationselement* e = an(i);
    // Only types above 28 store their start state again.
    if (e->Typ > 28) e->StartzustandMerken();
    if (e->Typ == etGraphenfenster && GeditErweiterungen.GraphBereicheUebernehmen)
      GeditErweiterungen.GraphBereicheUebernehmen(*e);
  }
  for (int i = 0; i < n; ++i) an(i)->SkalierungBerechnen();
  NeuZeichnen();
}

void TGeditAblauf::StartzustandWiederherstellen() {
  if (GeditErweiterungen.VideosZuruecksetzen) GeditErweiterungen.VideosZuruecksetzen(*this);
  for (int i = 0; i < Elemente.Anzahl(); ++i) an(i)->StartzustandWiederherstellen();
  NeuZeichnen();
  flaeche_.Aktualisieren();
}

void TGeditAblauf::EditierenEinschalten(bool frischGeladen) {
  // Laeuft is cleared first, so the repaint of the restored start state takes FormPaint's
  // edit-mode branches.
  Laeuft = 0;
  Editiermodus = 1;
  if (!frischGeladen) {
    StartzustandWiederherstellen();
    flaeche_.JetztZeichnen();
  }
}

void TGeditAblauf::ElementeEditiermodusBeginnen() {
  for (int i = 0; i < Elemente.Anzahl(); ++i) an(i)->EditiermodusBeginnen();
}

void TGeditAblauf::AuswahlAufheben() {
  std::unique_ptr<DC> fenster;
  // Without a window DC, selected elements are only deselected. In direct mode their marks are
  // erased and elements below type 28 redrawn; buffered mode repaints once at the end.
  if (!Bildzwischenspeicher) fenster = flaeche_.FensterDC();
  for (int i = 0; i < Elemente.Anzahl(); ++i) {
    TAnimationselement* e = an(i);
    if (!Gezeigt(*e) || !e->Ausgewaehlt) continue;
    if (fenster) e->MarkenAusradieren(*fenster);
    e->Abwaehlen();
    if (fenster && e->Typ < 28) e->Zeichnen(*fenster);
  }
  if (Bildzwischenspeicher) NeuZeichnen();
  flaeche_.AuswahlAufgehoben();
}

// ---- Window ----

void TGeditAblauf::GruppenUndEbenenZuruecksetzen() {
  Gruppen.AlleFreigeben();
  Gruppen.Hinzufuegen(new TElementgruppe("Standardgruppe"));
  AktuelleGruppe = 0;
  Ebenen.AlleFreigeben();
  auto* ebene = new TEbene("Standardebene");
  // The new layer's other entries are zero, so it shows group 0 only.
  ebene->Sichtbar[0] = 1;
  Ebenen.Hinzufuegen(ebene);
  AktuelleEbene = 0;
}

std::string TGeditAblauf::Beschriftung() const {
  // Layers are numbered from the end: with 3 layers and current layer 1 named "Oben", and Titel
  // "Pendel", the result is "Pendel: Ebene 2: Oben". A blank title gives only the layer part, and
  // an invalid current layer gives an empty name.
  const int nummer = Ebenen.Anzahl() - AktuelleEbene;
  const std::string name = AktuelleEbene >= 0 && AktuelleEbene < Ebenen.Anzahl()
                               ? Ebenen.ElementAls<TEbene>(AktuelleEbene)->Name
                               : std::string();
  const std::string ebene = "Ebene " + std::to_string(nummer) + ": " + name;
  const auto anfang = Titel.find_first_not_of(' ');
  return anfang == std::string::npos ? ebene : Titel + ": " + ebene;
}

}  // namespace qubra
