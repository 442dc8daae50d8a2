// What the element properties dialog shows over its element's output window while it is open:
// the element's point markers (the page's point highlighted), the followed point or relative
// zero point as a labelled diamond, the zero-point and follower lines, on request the names of
// all elements, and the frames of the graph windows and bar displays an axis is placed in.
#pragma once

namespace platform::gdi {
class DeviceContext;
}

namespace qubra {

class Teigenschaftenform;

// Draws the overlay in the coordinates of the edited element's window; keeps no state, and the
// window's graph references and the element's picked flags are as before afterwards.
void VerbindungsueberlagerungZeichnen(Teigenschaftenform& dialog, platform::gdi::DeviceContext& dc);

// The names of all elements in the edited element's window (the scale page's names toggle).
void ElementnamenZeichnen(Teigenschaftenform& dialog, platform::gdi::DeviceContext& dc);

// Output windows paint the dialog's overlay while it shows, the edited element's window only.
void UeberlagerungAnbinden();

}  // namespace qubra
