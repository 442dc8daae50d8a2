// Which parts of a picture changed since it was last copied: a grid of 8 x 8 pixel tiles, marked
// by the rectangles drawn, read back as rectangles of whole tiles to copy.
#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace qubra {

class DirtyTiles {
 public:
  static constexpr int kTile = 8;

  // An empty grid over a picture of w x h pixels.
  void resize(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  void mark(const platform::gdi::Rect& r);
  void markAll();
  void clear();
  bool empty() const { return !any_; }
  // The marked area as rectangles that do not overlap, cut to the picture, top to bottom:
  // each run of marked tiles in a tile row, runs of the same columns in following rows joined.
  std::vector<QRect> rects() const;

 private:
  int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
  bool any_ = false;
  std::vector<std::uint8_t> tiles_;
};

}  // namespace qubra
