// The output window's part of the video elements: their frames in the paint and the step, the
// run-start frame, the step width from the core program's interval and the commanded frame.
#pragma once

namespace qubra {

// Fills the video entries of `GeditErweiterungen`.
void GeditVideosAnbinden();

}  // namespace qubra
