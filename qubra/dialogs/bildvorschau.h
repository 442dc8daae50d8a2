// The grid of the thirty built-in pictures on the page "Bitmap": each picture measured once by
// its ink and shown centred in a cell of a 6 x 5 grid, the chosen cell silver. Plain logic over a
// device context, so that the page's paint box only shows what it draws.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiobjects.h"

namespace qubra {

struct TBildvorschau {
  platform::gdi::Bitmap Bild;
  // The box of the inked (not white) pixels; a picture without ink keeps 0, 71, 0, 71.
  std::uint8_t MinX = 0, MaxX = 71, MinY = 0, MaxY = 71;
};

// Measures the ink of `bild` (a null picture has none).
TBildvorschau BildVermessen(const platform::gdi::Bitmap& bild);

class TBildraster {
 public:
  static constexpr int Spalten = 6, Zeilen = 5, Zellenabstand = 77;
  static constexpr int Breite = 461, Hoehe = 381;

  // Loads and measures the thirty pictures.
  TBildraster();

  // Follows the element's picture number; a number outside 1..30 chooses no cell.
  void Setzen(std::int32_t bildnummer);
  // A press at (x, y): chooses the cell under it when it lies in one of the thirty; true when the
  // chosen picture changed.
  bool Druecken(int x, int y);
  // The whole grid: white, the lines, every picture, the chosen cell silver with its picture.
  void Zeichnen(platform::gdi::DeviceContext& dc) const;
  // One picture centred in its cell (column 1..6, row 1..5), white transparent; a picture larger
  // than a cell is clipped to it.
  void BildvorschauZeichnen(platform::gdi::DeviceContext& dc, int spalte, int zeile) const;

  std::array<TBildvorschau, Spalten * Zeilen> Bildvorschau;
  std::uint8_t GewaehltesBild = 0;  // 1..30, 0 none
  std::uint8_t BildSpalte = 0, BildZeile = 0;
};

}  // namespace qubra
