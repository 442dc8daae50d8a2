#include "wirkon/editor/editor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include <functional>
#include <vector>

#include "platform/files/paths.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/editor/editorhilfen.h"
#include "wirkon/files/files.h"

using namespace wirkon::editor;
using namespace wirkon::editor::test;
using wirkon::core::TSymbol;

namespace {

TPoint Mitte(const TSymbol* s) { return s->Mittelpunkt(); }

TPoint Lage(const TSymbol* s) { return TPoint{s->X, s->Y}; }

// A frame made by dragging with the frame tool.
wirkon::boxes::TPictureBox* RahmenAufziehen(Fenster& w, TPoint von, TPoint nach) {
  w.Werkzeug(w.f->CreateBoxButton);
  w.Ziehen(von, nach);
  w.Werkzeug(w.f->CursorButton);
  return w.L().Rahmenliste->Rahmen(0);
}

// A point on the frame's handle.
TPoint GriffPunkt(const wirkon::boxes::TPictureBox& r, std::uint8_t griff) {
  for (int y = r.Y - 12; y < r.Y + r.Hoehe + 12; ++y)
    for (int x = r.X - 12; x < r.X + r.Breite + 12; ++x)
      if (r.GriffAn(TPoint{x, y}) == griff) return TPoint{x, y};
  ADD_FAILURE() << "kein Griff " << int(griff);
  return TPoint{};
}

}  // namespace

TEST(Editorfenster, PlacesSymbolsAndSelectsWithTheMouse) {
  Fenster w;
  auto* k = w.Setzen(w.f->KonstantenButton, {30, 30});
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(Lage(k), (TPoint{30, 30}));
  EXPECT_EQ(w.L().Modus, emSymbolSetzen);
  w.Werkzeug(w.f->CursorButton);
  w.Ziehen(Mitte(k), TPoint{Mitte(k).x + 20, Mitte(k).y + 10});
  EXPECT_EQ(Lage(k), (TPoint{50, 40}));
  EXPECT_EQ(w.L().Modus, emBearbeiten);
}
