// The shape renderers: each draws one shape into a device context, creating its pens, brushes and
// fonts and leaving the context's objects and attributes as it found them. The shapes' geometry
// is formgeometrie.h. Unless a routine says otherwise, the pen has the style `Stiftart` and the
// width `Stiftbreite` in the line colour, and a fill colour equal to `Transparentfarbe` leaves
// the shape hollow. Negative colours and coordinates beyond int32 raise the range error.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "qubra/elements/formgeometrie.h"

class QAbstractButton;

namespace qubra {

class TElementfenster;

using DC = platform::gdi::DeviceContext;

// The outline of the rectangle A-B inverted (drawing it twice removes it), in the context's pen.
void ZiehrahmenZeichnen(DC& dc, TPunkt a, TPunkt b);
// Inverts the band A-C away and the band A-B in.
void ZiehrahmenPaarZeichnen(DC& dc, TPunkt a, TPunkt b, TPunkt c);
// A line A -> B in the style `Stiftart` and the given width.
void LinieZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe farbe, std::int32_t breite);
// The thin vector with its tip legs and foot bar; a width of 0 draws nothing visible.
void VektorZeichnen(DC& dc, TPunkt a, TPunkt b, std::int32_t breite, TFarbe farbe, bool fuss,
                    bool spitze);
void DoppelvektorZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe);
void FederZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe farbe, std::int32_t windungen,
                   std::int32_t halbbreite);
void RechteckketteZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe,
                           R48 versatzX, R48 versatzY, std::int32_t gliederanzahl,
                           std::int32_t gliedlaenge, std::int32_t gliedbreite);
void KreisZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe);
// Nothing when `breite` is 0.
void BreitpfeilNeuZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe,
                           bool drehpunktMitte, bool laengeFest, R48 laenge, R48 breite);
void BreitpfeilZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe,
                        bool drehpunktMitte, R48 laenge, R48 breite);
void UhrZeichnen(DC& dc, TPunkt a, TPunkt b, std::int32_t radius, TFarbe fuellfarbe,
                 TFarbe linienfarbe);

// ---- Texts ----

// Writes the text in "Arial" of the given height (a cell height), bold or not, with the given
// alignment (platform::gdi::ta); the background is transparent while the main window paints
// buffered and opaque otherwise. The extent: height in the high 16 bits, width in the low 16.
std::uint32_t TextZeichnen(DC& dc, TPunkt p, const std::string& text, bool fett,
                           unsigned ausrichtung, std::int32_t hoehe, TFarbe farbe);
// The text four times around P in the outline colour, then at P in the text colour.
void UmrandetenTextZeichnen(DC& dc, TPunkt p, const std::string& text, bool fett,
                            unsigned ausrichtung, std::int32_t hoehe, TFarbe umrandung,
                            TFarbe textfarbe);
// The big display's line at P1 in a fixed font as high as P1-P2; gives the font back in
// `schrift`, the line's width in `textbreite`, and returns the place where the number begins.
TPunkt AnzeigeTextZeichnen(DC& dc, TPunkt p1, TPunkt p2, platform::gdi::Font& schrift,
                           const TAnzeigeeinstellungen& einstellungen, std::int32_t& textbreite,
                           TFarbe farbe, double wert);
// Rewrites the number alone: exactly `Feldgroesse` characters at P in the font.
void ZahlZeichnen(DC& dc, TPunkt p, const TAnzeigeeinstellungen& einstellungen,
                  const platform::gdi::Font& schrift, TFarbe farbe, double wert);

// ---- Frames, pictures and glyphs ----

// The instrument's selection frame around r: mode 0 erases it (white), mode 1 draws it in the
// colour with a black outline.
void InstrumentrahmenZeichnen(DC& dc, const TRechteck& r, TFarbe farbe, std::uint8_t modus);

// Sizes of the built-in pictures 1 to 30 (index 0 unused), the table's (bitmapbilder.h) from the
// start.
struct TBildmass {
  std::int32_t Breite = 0;
  std::int32_t Hoehe = 0;
};
extern TBildmass Bitmapbildmasse[31];

// Draws the built-in picture `nummer` (its bitmap `bild`) at P with white left out; erasing
// paints its rectangle white on the window's own canvas, and only while the main window paints
// directly. A number outside 1 to 30 raises the range error.
void BitmapbildZeichnen(DC& dc, TPunkt p, std::int32_t nummer, const platform::gdi::Bitmap& bild,
                        TElementfenster* fenster, bool zeichnen);
// Every pixel of the bitmap that is not the key colour, at (x + i, y + j).
void BitmapTransparentKopieren(DC& dc, std::int32_t x, std::int32_t y, TFarbe schluessel,
                               const platform::gdi::Bitmap& bild);
// The button's only glyph becomes a rectangle in the colour (white shown as Transparentfarbe).
void FarbglyphSetzen(QAbstractButton* knopf, TFarbe farbe);

// ---- Hit regions (winding fill; `grenze` limits the pixels a region holds) ----

platform::gdi::Region VektorRegion(
    TPunkt a, TPunkt b, const platform::gdi::Rect& grenze = platform::gdi::Region::kLimit);
platform::gdi::Region BreitpfeilNeuRegion(
    TPunkt a, TPunkt b, bool drehpunktMitte, bool laengeFest, R48 laenge, R48 breite,
    const platform::gdi::Rect& grenze = platform::gdi::Region::kLimit);
platform::gdi::Region BreitpfeilRegion(
    TPunkt a, TPunkt b, bool drehpunktMitte, R48 laenge, R48 breite,
    const platform::gdi::Rect& grenze = platform::gdi::Region::kLimit);

// Start values of this unit's globals (the picture sizes).
void FormzeichnerZuruecksetzen();

}  // namespace qubra
