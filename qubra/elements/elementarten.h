// Creating an element of kind 12..30 by its number. The kinds live in units of their own:
// plane shapes (grundformen.h), arrows (pfeilformen.h), clock, text and scale (uhrtextskala.h),
// pictures and video (bildelemente.h), row vector (reihenvektor.h), large display
// (grossanzeige.h) and slider (schieber.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/real48.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/elements/uhrtextskala.h"

namespace qubra {

using platform::Real48;

// Creates an element of kind `typ` (12..30) with its constructor's defaults; a slider gets its
// control. The graph and the pointer and bar instruments (31 to 33) belong to the output
// module, which builds them itself. nullptr for an unknown kind.
std::unique_ptr<TAnimationselement> ElementErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                    TFarbe linienfarbe, TFarbe fuellfarbe,
                                                    bool ausgewaehlt, TElementfenster* fenster);

}  // namespace qubra
