// The core program's commands on the elements of one output window: line and fill colour,
// visibility, video frame, clearing graphs and stamping. A command that does not fit the element
// changes nothing and says why; the main window shows the box and ends the run.
#pragma once

#include <cstdint>

#include "platform/gdi/devicecontext.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

namespace qubra {

class TAnimationselement;
class TGeditAblauf;

TElementbefehlsfehler LinienfarbeSetzen(TAnimationselement& e, std::int32_t farbkonstante);
// Big displays take the colour as their line colour, bar displays as their bar colour.
TElementbefehlsfehler FuellfarbeSetzen(TAnimationselement& e, std::int32_t farbkonstante);
// 0 hides, any other value shows; a slider's control follows with its group.
TElementbefehlsfehler SichtbarSetzen(TGeditAblauf& f, TAnimationselement& e, std::int32_t wert);
// The video's position, limited to its frames; a video without frames stays.
TElementbefehlsfehler VideoFrameSetzen(TAnimationselement& e, std::int32_t frame);
TElementbefehlsfehler GrafEinenLoeschen(TGeditAblauf& f, TAnimationselement& e);

// Clears the area of a graph of a shown group and draws it empty on `dc`, which is the window's
// in direct painting and the background bitmap's in buffered painting.
void GrafLoeschen(platform::gdi::DeviceContext& dc, TGeditAblauf& f, TAnimationselement& e);
// GrafLoeschen for every element of the window.
void GraphenLoeschen(TGeditAblauf& f);
void StempelnSetzen(TGeditAblauf& f, int art);

// One element command on the element at place `element`.
TElementbefehlsfehler Elementbefehl(TGeditAblauf& f, TElementbefehl befehl, int element,
                                    std::int32_t wert);

}  // namespace qubra
