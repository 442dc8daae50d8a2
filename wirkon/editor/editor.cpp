/*
 * Holds the editor's drawing state and turns mouse events into edits of the diagram. Each press,
 * move and release is dispatched on Modus: edit, place a symbol, start or draw an arrow, resize or
 * drag out a frame, rubber band, clicked, and move. Neuzeichnen repaints Bild from white, then the
 * grid dots, the frames and the diagram; it runs after left releases and after most presses.
 * Auswahl and HoverObjekt point into Diagramm and Rahmenliste, so they are cleared before either
 * list is replaced or destroyed. While placing a symbol, drawing an arrow or resizing a frame, the
 * pointer snaps to the grid, and Zeigerkorrektur holds the offset between the reported position
 * and the one used.
 */
#include "wirkon/editor/editor.h"

#include <cstdlib>

#include "wirkon/core/definiti.h"
#include "wirkon/core/utility.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::editor {

namespace gdi = platform::gdi;
using core::TRect;
using core::TVisuellesObjekt;

namespace {

// Symbols must fit inside this area, and a moved selection must end inside it, or the move is
// cancelled.
constexpr TRect kZeichenflaeche{0, 0, boxes::kZeichenbreite, boxes::kZeichenhoehe};

bool IstRahmen(const TVisuellesObjekt* o) { return o && o->Art == core::oaRahmen; }
bool IstPfeil(const TVisuellesObjekt* o) { return o && o->Art == core::oaPfeil; }

TPoint operator+(TPoint a, TPoint b) { return TPoint{a.x + b.x, a.y + b.y}; }
TPoint operator-(TPoint a, TPoint b) { return TPoint{a.x - b.x, a.y - b.y}; }

}  // namespace

// Symbol kinds up to oaVeraenderungsgroesse get cursors counted from crKonstante. The kinds from
// oaMesswert to oaText use their own value as the cursor. Every other kind gets crStandard.
int SymbolCursor(core::TObjektart art) {
  if (art <= core::oaVeraenderungsgroesse) return static_cast<int>(crKonstante) + art;
  if (art >= core::oaMesswert && art <= core::oaText) return art;
  return crStandard;
}

// Opposite grips share a cursor; for example, both the top-left and the bottom-right grip get the
// diagonal cursor crGroesseNWSO.
int GriffCursor(std::uint8_t griff) {
  switch (griff) {
    case boxes::grUntenRechts:
    case boxes::grObenLinks:
      return crGroesseNWSO;
    case boxes::grUnten:
    case boxes::grOben:
      return crGroesseNS;
    case boxes::grRechts:
    case boxes::grLinks:
      return crGroesseWO;
    case boxes::grUntenLinks:
    case boxes::grObenRechts:
      return crGroesseNOSW;
    default:
      return crStandard;
  }
}

TEditor::TEditor()
    : Bild(boxes::kZeichenbreite, boxes::kZeichenhoehe),
      Canvas(Bild),
      Diagramm(std::make_unique<core::TListeVisuellerObjekte>()),
      Rahmenliste(std::make_unique<boxes::TBoxList>()) {
  Diagramm->RahmenlisteSetzen(Rahmenliste.get());
  ModusSetzen(emBearbeiten);
  Neuzeichnen();
}

TEditor::~TEditor() {
  // The selection refers into the diagram: empty it before the objects go.
  Auswahl.Leeren();
  if (Rahmenauswahl) Rahmenauswahl->Leeren();
  NeuerPfeil.reset();
}

// A null diagram or null frame list is replaced by an empty one. The selection and hover pointers
// are cleared before the old lists are freed, and the new lists are then linked to each other and
// to the canvas.
void TEditor::DokumentSetzen(std::unique_ptr<core::TListeVisuellerObjekte> diagramm,
                             std::unique_ptr<boxes::TBoxList> rahmen) {
  ModusSetzen(emBearbeiten);
  Auswahl.Leeren();
  HoverObjekt = nullptr;
  Groessenrahmen = nullptr;
  Diagramm = diagramm ? std::move(diagramm) : std::make_unique<core::TListeVisuellerObjekte>();
  Rahmenliste = rahmen ? std::move(rahmen) : std::make_unique<boxes::TBoxList>();
  Diagramm->RahmenlisteSetzen(Rahmenliste.get());
  Diagramm->CanvasSetzen(&Canvas);
  Rahmenliste->CanvasSetzen(&Canvas);
  Neuzeichnen();
}

// Leaving emPfeilZiehen by any path discards the unfinished arrow. Entering emBearbeiten reruns
// the mouse handling at the last position, so the hint and cursor fit whatever lies under the
// pointer. emRahmengroesseAendern keeps the current cursor, which is the grip cursor.
void TEditor::ModusSetzen(TEditorModus m) {
  if (Modus == emPfeilZiehen) NeuerPfeil.reset();
  Modus = m;
  switch (m) {
    case emBearbeiten:
      Cursor = crStandard;
      Bildhinweis = kHinweisBearbeiten;
      MauszustandAktualisieren();
      break;
    case emSymbolSetzen:
      Cursor = SymbolCursor(SymbolArt);
      SymbolGesetzt = 1;
      break;
    case emPfeilanfang:
      Cursor = crStandard;
      Bildhinweis = "|LINKS auf Symbol: Wirkungs-Pfeil-Anfang setzen, RECHTS: Bearbeitungsmodus.";
      break;
    case emRahmengroesseAendern:
      Bildhinweis = "Neue Größe festlegen oder mit der rechten Maustaste abbrechen";
      break;
    case emRahmenAufziehen:
      Bildhinweis = "Größe des Rahmens durch Ziehen festlegen; mit der rechten Maustaste abbrechen";
      Cursor = crBox;
      break;
    case emRahmenErzeugen:
      Bildhinweis = "Klicken und Ziehen, um einen neuen Rahmen zu erzeugen";
      Cursor = crBox;
      break;
    default:
      break;
  }
}

// With the grid shown, a black dot is drawn every Rastergroesse pixels in both directions. Frames
// are drawn before the diagram, so symbols and arrows lie on top of them.
void TEditor::Neuzeichnen() {
  Canvas.fillRect(gdi::Rect{0, 0, Bild.width(), Bild.height()}, gdi::Brush(gdi::color::white));
  if (RasterAktiv() && RasterAnzeigen) {
    const int g = Rastergroesse;
    for (int y = 0; y < Bild.height(); y += g)
      for (int x = 0; x < Bild.width(); x += g) Canvas.setPixel(x, y, gdi::color::black);
  }
  Rahmenliste->AllesZeichnen();
  Diagramm->AllesZeichnen();
  // Inverting figures in progress are drawn again so that their next removal stays exact.
  if (Modus == emPfeilZiehen && NeuerPfeil) NeuerPfeil->GummibandZeichnen();
  if (Modus == emRahmenAufziehen && Rahmenersteller) Rahmenersteller->RahmenZeichnen();
  if (Modus == emMarkierungsrahmen && Auswahlrahmen) Auswahlrahmen->Zeichnen();
}

// Diagram objects take priority over frames at the same point. Returns false only when the hover
// object has not changed and the call is not forced; callers use that result to avoid resetting
// the cursor.
bool TEditor::HervorhebungAktualisieren(TPoint p) {
  TVisuellesObjekt* objekt = Diagramm->ObjektAn(p);
  if (!objekt) objekt = Rahmenliste->RahmenAn(p);
  if (!Erzwungen && objekt == HoverObjekt) return false;
  if (HoverObjekt) HoverObjekt->HervorhebungAufheben();
  HoverObjekt = objekt;
  if (HoverObjekt) HoverObjekt->Hervorheben();
  return true;
}

// Feeds the last used position back in with Erzwungen set. That recomputes the hover object, the
// cursor and the hint without any real movement and skips grid snapping. The correction is
// subtracted here because MausBewegt adds it again while snapping.
void TEditor::MauszustandAktualisieren() {
  Erzwungen = 1;
  MausBewegt(TPoint{LetzteX, LetzteY} - Zeigerkorrektur);
  Erzwungen = 0;
}

// The callback is told on every call, including when the flag does not change.
void TEditor::GeaendertSetzen(bool flag) {
  DokumentGeaendert = flag ? 1 : 0;
  if (GeaendertMeldung) GeaendertMeldung(flag);
}

// A symbol fits only if its full rectangle, at the default size, lies inside the drawing area and
// its position is not already taken.
bool TEditor::SymbolPasst(TPoint p) const {
  return core::RechteckInRechteck(core::SymbolRechteck(p, SymbolArt, Standardgroesse),
                                  kZeichenflaeche) &&
         !Diagramm->PositionBelegt(p);
}

bool TEditor::ZeigerRasten() const {
  return RasterAktiv() &&
         (Modus == emSymbolSetzen || Modus == emPfeilZiehen || Modus == emRahmengroesseAendern);
}

// A press or release gets the same correction as the moves, so it lands on the same snapped grid
// point.
TPoint TEditor::Position(TPoint gemeldet) const {
  return ZeigerRasten() ? gemeldet + Zeigerkorrektur : gemeldet;
}

// Anything under the mouse that is neither an arrow nor a frame is treated as a symbol.
core::TSymbol* TEditor::SymbolUnterMaus() const {
  if (!HoverObjekt || IstPfeil(HoverObjekt) || IstRahmen(HoverObjekt)) return nullptr;
  return static_cast<core::TSymbol*>(HoverObjekt);
}

boxes::TPictureBox* TEditor::RahmenUnterMaus() const {
  return IstRahmen(HoverObjekt) ? static_cast<boxes::TPictureBox*>(HoverObjekt) : nullptr;
}

void TEditor::AuswahlLeeren() {
  Auswahl.AlleMarkierungenAufheben();
  Auswahl.Leeren();
}

// After a double click, the next left press in edit mode is swallowed once and causes no redraw.
void TEditor::MausGedrueckt(bool links, bool strg, TPoint gemeldet) {
  const TPoint p = Position(gemeldet);
  if (links) {
    if (Modus == emBearbeiten && KlickIgnorieren) {
      KlickIgnorieren = 0;
      return;
    }
    LinksGedrueckt(strg, p);
  } else {
    RechtsGedrueckt(strg, p);
  }
  Neuzeichnen();
}

// In edit mode, a frame grip wins over selection: pressing on a grip starts a resize, with strg
// passed on for keeping proportions, and the frame is aligned to the grid at once.
void TEditor::LinksGedrueckt(bool strg, TPoint p) {
  switch (Modus) {
    case emBearbeiten: {
      HervorhebungAktualisieren(p);
      if (auto* rahmen = RahmenUnterMaus()) {
        if (auto griff = rahmen->GriffAn(p); griff != boxes::grKeiner) {
          ModusSetzen(emRahmengroesseAendern);
          Groessenrahmen = rahmen;
          AnkerX = p.x;
          AnkerY = p.y;
          rahmen->GroesseAendernBeginnen(griff, strg);
          if (RasterAktiv()) rahmen->AmRasterAusrichten(Rastergroesse);
          return;
        }
      }
      // A plain click on an unselected object replaces the selection, while a plain click on an
      // object that is already selected keeps the whole selection, so a group can be dragged. With
      // strg the object is toggled. If that toggle empties the selection, no drag state is
      // entered.
      if (HoverObjekt) {
        if (!strg) {
          if (!Auswahl.Enthaelt(HoverObjekt)) {
            AuswahlLeeren();
            HoverObjekt->Markieren();
            Auswahl.Hinzufuegen(HoverObjekt);
          }
        } else if (Auswahl.Enthaelt(HoverObjekt)) {
          HoverObjekt->MarkierungAufheben();
          Auswahl.Entfernen(HoverObjekt);
          if (Auswahl.Anzahl() == 0) return;
        } else {
          HoverObjekt->Markieren();
          Auswahl.Hinzufuegen(HoverObjekt);
        }
        AnkerX = p.x;
        AnkerY = p.y;
        // Set directly, not through ModusSetzen, so the hint and cursor stay as they were until
        // the pointer moves or is released.
        Modus = emAngeklickt;
        return;
      }
      // A press on empty space starts a rubber band. Without strg the old selection is dropped
      // first; with strg, Umschalten tells the release to combine the band with the existing
      // selection.
      if (!strg) {
        AuswahlLeeren();
        Umschalten = 0;
      } else {
        Umschalten = 1;
      }
      Auswahlrahmen = std::make_unique<TMarkierungsRahmen>(p.x, &Canvas, p.y);
      Rahmenauswahl = std::make_unique<core::TListeAufVisuelleObjekte>();
      Modus = emMarkierungsrahmen;
      return;
    }
    case emSymbolSetzen:
      SymbolSetzen(p);
      return;
    case emPfeilanfang: {
      HervorhebungAktualisieren(p);
      auto* symbol = SymbolUnterMaus();
      // Only a symbol that can send an arrow starts one; a press anywhere else in this mode does
      // nothing.
      if (symbol && symbol->KannPfeilAussenden()) {
        NeuerPfeil = std::make_unique<core::TPfeil>(
            symbol, static_cast<core::TSymbolgroesse>(Standardgroesse), &Canvas, p);
        Modus = emPfeilZiehen;
        Bildhinweis = "| LINKS: Pfeilende/ Eckpunkt setzen, RECHTS: Abbruch";
      }
      return;
    }
    case emPfeilZiehen: {
      HervorhebungAktualisieren(p);
      // A press on an existing arrow is ignored while drawing.
      if (IstPfeil(HoverObjekt) || !NeuerPfeil) return;
      if (auto* symbol = SymbolUnterMaus()) {
        // The target decides whether it accepts an arrow from this source; if it does not, the
        // press is ignored.
        if (!symbol->NimmtPfeilAn(*NeuerPfeil->Quelle)) return;
        GeaendertSetzen(true);
        symbol->HervorhebungAufheben();
        NeuerPfeil->ZielSetzen(symbol);
        // Ownership of the arrow moves into the diagram and NeuerPfeil is left empty. The mode
        // returns to emPfeilanfang so the next arrow can be started.
        Diagramm->Einfuegen(std::move(NeuerPfeil));
        symbol->Hervorheben();
        Modus = emPfeilanfang;
        Bildhinweis =
            "| LINKS auf Symbol: Wirkungs-Pfeil-Anfang setzen, RECHTS: Bearbeitungsmodus.";
        return;
      }
      // A press on empty space or on a frame adds a corner point to the arrow.
      NeuerPfeil->EckpunktAnhaengen(p);
      return;
    }
    case emRahmenErzeugen:
      Rahmenersteller = std::make_unique<boxes::TBoxCreator>(p, &Canvas, p);
      ModusSetzen(emRahmenAufziehen);
      return;
    default:
      return;
  }
}

// If the symbol does not fit, the no-drop cursor is shown and the previous cursor is kept, to be
// restored on release.
void TEditor::SymbolSetzen(TPoint p) {
  if (!SymbolPasst(p)) {
    SymbolGesetzt = 0;
    GemerkterCursor = Bildschirmcursor;
    Bildschirmcursor = crNoDrop;
    return;
  }
  const auto groesse = static_cast<core::TSymbolgroesse>(Standardgroesse);
  TPoint ort = p;
  // A Sammelgroesse symbol is shifted down by the offset for its size; sizes past
  // kLetzteSymbolgroesse get no offset.
  if (SymbolArt == core::oaSammelgroesse && groesse <= core::kLetzteSymbolgroesse)
    ort.y += core::kSammelgroessenVersatz[groesse];
  // The number passed is one above the counter for that kind. The counter is raised only when a
  // symbol was actually made: after two constants it stands at 2, so the next constant gets 3.
  auto symbol =
      symbols::NeuesSymbol(SymbolArt, &Canvas, Namenszaehler[SymbolArt] + 1, ort, groesse);
  if (!symbol) return;
  GeaendertSetzen(true);
  ++Namenszaehler[SymbolArt];
  symbol->NameFont = Schrift;
  symbol->AbgeleiteterNameFont = Schrift;
  symbol->BeschreibungFont = Schrift;
  if (HoverObjekt) HoverObjekt->HervorhebungAufheben();
  // The new symbol becomes the hover object, and the previous one loses its highlight first.
  HoverObjekt = symbol.get();
  HoverObjekt->Hervorheben();
  Diagramm->Einfuegen(std::move(symbol));
  SymbolGesetzt = 1;
}

// In edit mode the context menu gets the hover object, which may be null, and the point, which is
// also kept in KlickPunkt. In the other modes the right button cancels one step: an arrow in
// progress goes back to emPfeilanfang, a resize restores the old size, and a frame being dragged
// out goes back to emRahmenErzeugen.
void TEditor::RechtsGedrueckt(bool strg, TPoint p) {
  switch (Modus) {
    case emBearbeiten:
      HervorhebungAktualisieren(p);
      KlickPunkt = p;
      if (KontextmenueAufruf) KontextmenueAufruf(HoverObjekt, p, strg);
      return;
    case emSymbolSetzen:
    case emPfeilanfang:
    case emRahmenErzeugen:
      ModusSetzen(emBearbeiten);
      return;
    case emPfeilZiehen:
      ModusSetzen(emPfeilanfang);
      return;
    case emRahmengroesseAendern:
      if (Groessenrahmen) Groessenrahmen->GroesseZuruecksetzen();
      Groessenrahmen = nullptr;
      ModusSetzen(emBearbeiten);
      return;
    case emRahmenAufziehen:
      Rahmenersteller.reset();
      ModusSetzen(emRahmenErzeugen);
      return;
    default:
      return;
  }
}

// Grid snap example with grid 10 and RestX 0: a pointer at x 37 gives RestX 7, so x 30 is used and
// the correction is -7. If ZeigerVersetzen moves the real pointer and returns true, nothing
// accumulates; otherwise -7 is added to Zeigerkorrektur and applied to later reports.
void TEditor::MausBewegt(TPoint gemeldet) {
  TPoint p = gemeldet;
  if (ZeigerRasten()) {
    p = p + Zeigerkorrektur;
  } else {
    Zeigerkorrektur = {};
  }
  // Repeated reports of the same position are skipped unless the call is forced.
  if (p.x == LetzteX && p.y == LetzteY && !Erzwungen) return;
  if (ZeigerRasten() && !Erzwungen) {
    const int g = Rastergroesse;
    const int x = p.x + RestX;
    const int y = p.y + RestY;
    RestX = x % g;
    RestY = y % g;
    const TPoint genutzt{x - RestX, y - RestY};
    const TPoint korrektur = genutzt - p;
    if (!ZeigerVersetzen || !ZeigerVersetzen(korrektur.x, korrektur.y))
      Zeigerkorrektur = Zeigerkorrektur + korrektur;
    p = genutzt;
  }
  LetzteX = p.x;
  LetzteY = p.y;

  switch (Modus) {
    case emBearbeiten: {
      HervorhebungAktualisieren(p);
      if (auto* rahmen = RahmenUnterMaus()) {
        Griff = rahmen->GriffAn(p);
        Cursor = GriffCursor(Griff);
        Bildhinweis = Griff != boxes::grKeiner
                          ? "Klicken und ziehen, um die Größe zu verändern; [strg] drücken, um "
                            "dabei die Proportionen zu erhalten."
                          : kHinweisBearbeiten;
      } else if (HoverObjekt) {
        Bildhinweis = HoverObjekt->Statustext();
        Cursor = crStandard;
      } else {
        Bildhinweis = kHinweisBearbeiten;
        Cursor = crStandard;
      }
      return;
    }
    case emMarkierungsrahmen:
      if (!Auswahlrahmen || !Rahmenauswahl) return;
      Auswahlrahmen->Entfernen();
      Auswahlrahmen->EckeSetzen(p.x, p.y);
      // The tracker's objects follow the current band while the mouse moves; the final selection
      // is made on release.
      Rahmenauswahl->RechteckVerfolgen(core::Normalisiert(Auswahlrahmen->Rechteck()), *Diagramm);
      Auswahlrahmen->Zeichnen();
      return;
    case emPfeilanfang: {
      // The cursor is changed only when the hover object changed, so repeated moves over one
      // object cost nothing. Over a frame the cursor stays as it is.
      if (!HervorhebungAktualisieren(p)) return;
      if (IstPfeil(HoverObjekt)) {
        Cursor = crNoDrop;
      } else if (IstRahmen(HoverObjekt)) {
      } else if (auto* symbol = SymbolUnterMaus()) {
        Cursor = symbol->KannPfeilAussenden() ? crPfeilStart : crNoDrop;
      } else {
        Cursor = crStandard;
      }
      return;
    }
    case emPfeilZiehen: {
      if (!NeuerPfeil) return;
      const bool geaendert = HervorhebungAktualisieren(p);
      if (IstPfeil(HoverObjekt)) {
        if (geaendert) Cursor = crNoDrop;
        // The loose end follows the pointer, except over a symbol that accepts the arrow: there it
        // snaps to that symbol's entry point, taken from the arrow's last point.
        NeuerPfeil->LosesEndeSetzen(p);
      } else if (IstRahmen(HoverObjekt)) {
        NeuerPfeil->LosesEndeSetzen(p);
      } else if (auto* symbol = SymbolUnterMaus()) {
        if (symbol->NimmtPfeilAn(*NeuerPfeil->Quelle)) {
          if (geaendert) Cursor = crPfeilEnde;
          NeuerPfeil->LosesEndeSetzen(
              symbol->Eintrittspunkt(NeuerPfeil->LetzterPunkt(), NeuerPfeil->Quelle));
        } else {
          if (geaendert) Cursor = crNoDrop;
          NeuerPfeil->LosesEndeSetzen(p);
        }
      } else {
        if (geaendert) Cursor = crEckpunkt;
        NeuerPfeil->LosesEndeSetzen(p);
      }
      return;
    }
    case emVerschieben:
      AuswahlVerschieben(p);
      return;
    case emAngeklickt:
      // The drag begins only after a move of more than 4 pixels in x or y from the press. A
      // smaller move is still treated as a click when the button is released.
      if (std::abs(p.x - AnkerX) > 4 || std::abs(p.y - AnkerY) > 4) {
        Auswahl.VerschiebenBeginnen(TPoint{AnkerX, AnkerY});
        Modus = emVerschieben;
        if (HoverObjekt) HoverObjekt->HervorhebungAufheben();
        HoverObjekt = nullptr;
        AuswahlImBild = 1;
        AuswahlVerschieben(p);
      }
      return;
    case emRahmengroesseAendern:
      // Resizing uses the step since the last move, and the anchor then moves on to the current
      // point.
      if (Groessenrahmen) Groessenrahmen->GroesseAendern(p.x - AnkerX, p.y - AnkerY);
      AnkerX = p.x;
      AnkerY = p.y;
      return;
    case emRahmenAufziehen:
      if (Rahmenersteller) Rahmenersteller->Ziehen(p);
      return;
    default:
      return;
  }
}

// With the grid on, the step is chosen so that the selection's top-left corner lands on the grid.
// For example, with grid 10, corner x 23 and a movement of 14: dx = 10 * (37 / 10) - 23 = 7. The
// anchor advances by only 7, so the remaining 7 counts toward the next step.
void TEditor::AuswahlVerschieben(TPoint p) {
  int dx = p.x - AnkerX;
  int dy = p.y - AnkerY;
  const TPoint r = Auswahl.ObenLinks();
  if (RasterAktiv() && !(r == core::TListeAufVisuelleObjekte::kKeinPunkt)) {
    const int g = Rastergroesse;
    dx = g * ((r.x + p.x - AnkerX) / g) - r.x;
    dy = g * ((r.y + p.y - AnkerY) / g) - r.y;
    AnkerX += dx;
    AnkerY += dy;
  } else {
    AnkerX = p.x;
    AnkerY = p.y;
  }
  Auswahl.Verschieben(dx, dy);
  // The no-drop cursor is shown while any part of the selection lies outside the drawing area; it
  // switches only when that state changes.
  if (Auswahl.LiegenInRechteck(kZeichenflaeche)) {
    if (AuswahlImBild == 0) Bildschirmcursor = crStandard;
    AuswahlImBild = 1;
  } else {
    if (AuswahlImBild == 1) Bildschirmcursor = crNoDrop;
    AuswahlImBild = 0;
  }
}

// Only the left button is handled here; a right release causes no redraw.
void TEditor::MausLosgelassen(bool links, bool strg, TPoint gemeldet) {
  if (!links) return;
  const TPoint p = Position(gemeldet);
  switch (Modus) {
    case emMarkierungsrahmen: {
      if (Auswahlrahmen) {
        const TRect r = core::Normalisiert(Auswahlrahmen->Rechteck());
        if (Rahmenauswahl) Rahmenauswahl->Leeren();
        Rahmenauswahl.reset();
        Auswahlrahmen->Entfernen();
        // The temporary tracker is emptied and dropped before the band is removed. The selection
        // is then built from the normalized band, and with strg held at the press it is combined
        // with the selection that was there before.
        Auswahl.RechteckAuswahl(r, *Diagramm, Umschalten != 0);
        Auswahl.AlleMarkieren();
        Auswahlrahmen.reset();
      }
      ModusSetzen(emBearbeiten);
      break;
    }
    case emSymbolSetzen:
      if (SymbolGesetzt == 0) {
        SymbolGesetzt = 1;
        Bildschirmcursor = GemerkterCursor;
      }
      break;
    case emVerschieben:
      // A selection that does not lie inside the drawing area goes back to where it started. The
      // document counts as modified only when VerschiebenBeenden reports true.
      if (!Auswahl.LiegenInRechteck(kZeichenflaeche)) {
        Auswahl.VerschiebenAbbrechen();
      } else if (Auswahl.VerschiebenBeenden()) {
        Neuzeichnen();
        GeaendertSetzen(true);
      }
      if (AuswahlImBild == 0) Bildschirmcursor = crStandard;
      ModusSetzen(emBearbeiten);
      break;
    case emAngeklickt:
      // A release without a drag, and without strg, narrows the selection to the object under the
      // pointer. For example, clicking one of three selected objects leaves just that one
      // selected.
      if (!strg) {
        HervorhebungAktualisieren(p);
        if (HoverObjekt) {
          AuswahlLeeren();
          HoverObjekt->Markieren();
          Auswahl.Hinzufuegen(HoverObjekt);
        }
      }
      ModusSetzen(emBearbeiten);
      break;
    case emRahmengroesseAendern:
      if (Groessenrahmen) {
        Groessenrahmen->GroesseAendernBeenden();
        // A frame marked Verankert does not mark the document as modified.
        if (!Groessenrahmen->Verankert) GeaendertSetzen(true);
      }
      Groessenrahmen = nullptr;
      ModusSetzen(emBearbeiten);
      break;
    case emRahmenAufziehen:
      if (Rahmenersteller) {
        Rahmenersteller->RahmenAnlegen(*Rahmenliste);
        Rahmenersteller.reset();
      }
      // Returns to emRahmenErzeugen so that another frame can be dragged out. The document is
      // marked modified here even when no creator existed.
      ModusSetzen(emRahmenErzeugen);
      GeaendertSetzen(true);
      break;
    default:
      break;
  }
  Neuzeichnen();
}

// Only edit mode reacts. Properties open for the object under the pointer, when there is one and a
// handler is set. KlickIgnorieren makes the next left press in edit mode be ignored once.
void TEditor::Doppelklick(TPoint p) {
  if (Modus != emBearbeiten) return;
  HervorhebungAktualisieren(p);
  if (HoverObjekt && EigenschaftenAufruf) EigenschaftenAufruf(*HoverObjekt);
  KlickIgnorieren = 1;
}

}  // namespace wirkon::editor
