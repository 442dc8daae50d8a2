/*
 * Keeps one byte per 8 x 8 tile: resize sizes and clears the grid, mark and markAll set tiles,
 * clear resets them, and rects turns the set tiles into rectangles to copy.
 */
#include "qubra/output/dirtytiles.h"

#include <algorithm>

namespace qubra {

void DirtyTiles::resize(int w, int h) {
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  // Rounds up so that a part tile at the edge counts: a width of 20 gives 3 columns.
  cols_ = (w_ + kTile - 1) / kTile;
  rows_ = (h_ + kTile - 1) / kTile;
  tiles_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
  any_ = false;
}

void DirtyTiles::mark(const platform::gdi::Rect& r) {
  const int left = std::max(r.left, 0), top = std::max(r.top, 0);
  const int right = std::min(r.right, w_), bottom = std::min(r.bottom, h_);
  // A rectangle that lies wholly outside the picture, or is empty after cutting, marks nothing.
  if (left >= right || top >= bottom) return;
  const int c0 = left / kTile, c1 = (right - 1) / kTile;
  for (int row = top / kTile; row <= (bottom - 1) / kTile; ++row) {
    std::uint8_t* t = tiles_.data() + static_cast<std::size_t>(row) * cols_;
    std::fill(t + c0, t + c1 + 1, std::uint8_t{1});
  }
  any_ = true;
}

void DirtyTiles::markAll() {
  std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{1});
  // Stays false on a zero-sized grid, so rects then returns nothing.
  any_ = !tiles_.empty();
}

void DirtyTiles::clear() {
  if (!any_) return;
  std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{0});
  any_ = false;
}

std::vector<QRect> DirtyTiles::rects() const {
  std::vector<QRect> out;
  if (!any_) return out;
  // Rectangles still open at the previous tile row, as their first and last column.
  struct Offen {
    int c0, c1;
    std::size_t index;
  };
  std::vector<Offen> offen, weiter;
  for (int row = 0; row < rows_; ++row) {
    const std::uint8_t* t = tiles_.data() + static_cast<std::size_t>(row) * cols_;
    const int y = row * kTile;
    // The last tile row may be shorter: a height of 20 leaves 4 pixels for row 2.
    const int hoehe = std::min(kTile, h_ - y);
    weiter.clear();
    std::size_t k = 0;
    for (int c = 0; c < cols_;) {
      if (!t[c]) {
        ++c;
        continue;
      }
      int e = c;
      while (e + 1 < cols_ && t[e + 1]) ++e;
      while (k < offen.size() && offen[k].c0 < c) ++k;
      // The open rectangles are in column order, so k only moves forward. A run extends the
      // rectangle above only when its columns match exactly; otherwise it starts a new rectangle.
      if (k < offen.size() && offen[k].c0 == c && offen[k].c1 == e) {
        out[offen[k].index].setBottom(y + hoehe - 1);
        weiter.push_back(offen[k]);
      } else {
        const int x = c * kTile;
        out.emplace_back(x, y, std::min((e + 1) * kTile, w_) - x, hoehe);
        weiter.push_back({c, e, out.size() - 1});
      }
      c = e + 1;
    }
    offen.swap(weiter);
  }
  return out;
}

}  // namespace qubra
