// The screen cursors of the creation tools and of the zero-point picks: our own 32 x 32
// pictures under their numbers 3000 to 3017 (there is no 3010), painted once on first use. The
// screen cursor is the application's one override cursor (platform/ui/screencursor.h).
#pragma once

#include <QCursor>

#include <optional>

namespace qubra {

// Cursor numbers besides the pictures.
inline constexpr int crStandard = 0;
inline constexpr int crKreuz = -3;
inline constexpr int crSanduhr = -11;

// The registered cursor of a number, nullopt for a number without one.
std::optional<QCursor> Werkzeugcursor(int nummer);
// Screen.Cursor := nummer: `crStandard` gives the windows their own cursors back, `crKreuz` the
// cross, `crSanduhr` the hourglass, a registered number its picture; an unknown number counts as
// `crStandard`.
void BildschirmcursorSetzen(int nummer);
// The number the screen cursor shows (`crStandard` when none is set).
int Bildschirmcursor();

// The hourglass for the time of a scope, the default cursor again on every way out of it.
class Sanduhr {
 public:
  Sanduhr() { BildschirmcursorSetzen(crSanduhr); }
  ~Sanduhr() { BildschirmcursorSetzen(crStandard); }
  Sanduhr(const Sanduhr&) = delete;
  Sanduhr& operator=(const Sanduhr&) = delete;
};

}  // namespace qubra
