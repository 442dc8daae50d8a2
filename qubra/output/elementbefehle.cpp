/*
 * Carries out the core program's element commands on one output window: colour, visibility, video
 * position, graph clearing and the stamping switches. Each command checks the element's kind first
 * and returns a TElementbefehlsfehler. It returns Keiner when the command applied, and also when a
 * needed hook, frame or element is missing. Graph clearing draws on the background bitmap in
 * buffered painting and on the window otherwise. Elementbefehl picks the element by its place in
 * the list and dispatches the command.
 */
#include "qubra/output/elementbefehle.h"

#include <algorithm>

#include "qubra/base/lvutils.h"
#include "qubra/elements/animationselement.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {

namespace gdi = platform::gdi;
using F = TElementbefehlsfehler;

namespace {

// Graphs, pointer instruments, scales, videos and background elements keep their colours.
bool FarbeErlaubt(const TAnimationselement& e) {
  // Background elements refuse colour changes whatever their kind.
  if (e.ImBildhintergrund) return false;
  return e.Typ != etVideo && e.Typ != etSkala && e.Typ != etGraphenfenster && e.Typ != etZeiger;
}

// The graph's area: its frame with the axis labels below and beside it.
gdi::Rect Graphbereich(const TAnimationselement& e) {
  // Example: P1 (20, 30) and P2 (120, 80) give left 15, top 30, right 125 and bottom 95: 5 pixels
  // beside the frame on each side and 15 below it.
  const int links = e.P1.x - 5, oben = e.P1.y;
  return {links, oben, links + e.P2.x - e.P1.x + 10, oben + e.P2.y - e.P1.y + 15};
}

}  // namespace

namespace {

// The checks of both colour commands; a bar display takes the colour as its bar colour, every
// other kind into `ziel`.
TElementbefehlsfehler FarbeSetzen(TAnimationselement& e, std::int32_t farbkonstante, TFarbe& ziel) {
  if (!FarbeErlaubt(e)) return F::FalscheArt;
  // A negative value means the constant names no colour, and the element is left as it was.
  const std::int64_t farbe = FarbkonstanteAlsFarbe(farbkonstante);
  if (farbe < 0) return F::FalscheFarbe;
  // A bar display without the hook changes nothing and still reports success.
  if (e.Typ != etBalken)
    ziel = static_cast<TFarbe>(farbe);
  else if (GeditErweiterungen.BalkenfarbeSetzen)
    GeditErweiterungen.BalkenfarbeSetzen(e, static_cast<TFarbe>(farbe));
  return F::Keiner;
}

}  // namespace

TElementbefehlsfehler LinienfarbeSetzen(TAnimationselement& e, std::int32_t farbkonstante) {
  return FarbeSetzen(e, farbkonstante, e.Linienfarbe);
}

TElementbefehlsfehler FuellfarbeSetzen(TAnimationselement& e, std::int32_t farbkonstante) {
  // A big display takes the fill command as its line colour.
  return FarbeSetzen(e, farbkonstante, e.Typ == etGrossanzeige ? e.Linienfarbe : e.Fuellfarbe);
}

TElementbefehlsfehler SichtbarSetzen(TGeditAblauf& f, TAnimationselement& e, std::int32_t wert) {
  // A slider passes even in the background; graphs, pointers, bars and other background elements
  // refuse.
  if (e.Typ != etSchieber &&
      (e.Typ == etGraphenfenster || e.Typ == etZeiger || e.Typ == etBalken || e.ImBildhintergrund))
    return F::FalscheArt;
  // The slider's control is shown only when the value shows and the element's group is shown.
  if (e.Typ == etSchieber && GeditErweiterungen.SchieberLeisteZeigen)
    GeditErweiterungen.SchieberLeisteZeigen(e, wert != 0 && f.Gezeigt(e));
  // Hiding erases the element at once only without the picture buffer, and only when the window
  // gives a device context.
  if (wert == 0 && !f.Bildzwischenspeicher)
    if (auto dc = f.FensterDC()) {
      dc->setBkMode(gdi::BkMode::Opaque);
      e.Ausradieren(*dc);
    }
  // Any value but 0 shows: a byte of the value would hide the element at 256.
  e.Sichtbar = wert != 0 ? 1 : 0;
  return F::Keiner;
}

TElementbefehlsfehler VideoFrameSetzen(TAnimationselement& e, std::int32_t frame) {
  if (e.Typ != etVideo) return F::FalscheArt;
  // Without the video hooks, or with no frames, the command succeeds and nothing changes.
  if (!GeditErweiterungen.VideoFrameanzahl || !GeditErweiterungen.VideoPositionSetzen)
    return F::Keiner;
  const std::int32_t anzahl = GeditErweiterungen.VideoFrameanzahl(e);
  if (anzahl <= 0) return F::Keiner;
  // Example: with 120 frames, 500 becomes 119 and -3 becomes 0.
  GeditErweiterungen.VideoPositionSetzen(e, std::clamp(frame, 0, anzahl - 1));
  return F::Keiner;
}

void GrafLoeschen(gdi::DeviceContext& dc, TGeditAblauf& f, TAnimationselement& e) {
  auto* graph = dynamic_cast<TGraphenfenster*>(&e);
  // Other kinds, and graphs of hidden groups, are left untouched.
  if (!graph || !f.Gezeigt(e)) return;
  const gdi::Rect bereich = Graphbereich(e);
  dc.fillRect(bereich, gdi::Brush(gdi::color::white));
  if (f.Bildzwischenspeicher && f.HintergrundbildZustand == 1 && !f.Hintergrundbild.isNull()) {
    // What of the picture lies under the area; white stays where it does not reach.
    const int links = std::max(bereich.left, f.HintergrundbildX);
    const int oben = std::max(bereich.top, f.HintergrundbildY);
    const int rechts = std::min(bereich.right, f.HintergrundbildX + f.Hintergrundbild.width());
    const int unten = std::min(bereich.bottom, f.HintergrundbildY + f.Hintergrundbild.height());
    // Example: the area (15, 30)-(125, 95) and a 100×50 picture at (0, 0) copy (15, 30)-(100, 50)
    // from the picture's point (15, 30); the rest stays white.
    if (rechts > links && unten > oben)
      dc.bitBlt(links, oben, rechts - links, unten - oben, f.Hintergrundbild,
                links - f.HintergrundbildX, oben - f.HintergrundbildY, gdi::Rop3::SrcCopy);
  }
  // The graph starts a new segment, reloads its data and draws itself on the cleared area.
  graph->NeuerAbschnitt = 1;
  graph->GraphendateiLesen();
  graph->Zeichnen(dc);
}

namespace {

void GrafLoeschenImFenster(TGeditAblauf& f, TAnimationselement& e) {
  if (f.Bildzwischenspeicher) {
    GrafLoeschen(f.HintergrundDC(), f, e);
  } else if (auto dc = f.FensterDC()) {
    GrafLoeschen(*dc, f, e);
  } else if (auto* graph = dynamic_cast<TGraphenfenster*>(&e); graph && f.Gezeigt(e)) {
    // Nothing to paint on, but the next point starts a new section all the same.
    graph->NeuerAbschnitt = 1;
  }
}

}  // namespace

TElementbefehlsfehler GrafEinenLoeschen(TGeditAblauf& f, TAnimationselement& e) {
  if (e.Typ != etGraphenfenster) return F::FalscheArt;
  GrafLoeschenImFenster(f, e);
  return F::Keiner;
}

void GraphenLoeschen(TGeditAblauf& f) {
  // Other kinds drop out at GrafLoeschen's cast, so only graphs of shown groups are cleared.
  for (int i = 0; i < f.Elemente.Anzahl(); ++i)
    GrafLoeschenImFenster(f, *f.Elemente.ElementAls<TAnimationselement>(i));
}

// 0 turns stamping off, 1 turns it on, 2 resets the stamp counter, and any other value does
// nothing.
void StempelnSetzen(TGeditAblauf& f, int art) {
  switch (art) {
    case 0:
      f.Stempeln = 0;
      break;
    case 1:
      f.Stempeln = 1;
      break;
    case 2:
      f.Stempelzaehler = 0;
      break;
    default:
      break;
  }
}

TElementbefehlsfehler Elementbefehl(TGeditAblauf& f, TElementbefehl befehl, int element,
                                    std::int32_t wert) {
  // A place with no element is no error: the command is ignored.
  auto* e = f.Elemente.ElementAls<TAnimationselement>(element);
  if (!e) return F::Keiner;
  switch (befehl) {
    case TElementbefehl::Linienfarbe:
      return LinienfarbeSetzen(*e, wert);
    case TElementbefehl::Fuellfarbe:
      return FuellfarbeSetzen(*e, wert);
    case TElementbefehl::GrafLoeschen:
      return GrafEinenLoeschen(f, *e);
    case TElementbefehl::Sichtbar:
      return SichtbarSetzen(f, *e, wert);
    case TElementbefehl::VideoFrame:
      return VideoFrameSetzen(*e, wert);
  }
  return F::Keiner;
}

}  // namespace qubra
