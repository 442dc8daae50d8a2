// Whether a window shows its whole caption in a window manager's title bar and its controls their
// whole texts: labels, buttons, check boxes, radio buttons, group box titles, read-only combo
// boxes' current items, the sections of horizontal headers and the cells in view of item views,
// measured with the font metrics of each control's own font, against the room its style gives the
// text and as far as the view shows it.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace qubtest {

// One line per visible control of `window` whose text does not fit ("class 'text': needs w x h,
// has w x h", or a label that shows a mnemonic "&" for want of a buddy), and one for the caption
// of a top-level `window` narrower than it needs; empty when every text fits. Word-wrapped labels
// and icon-only tool buttons are not measured.
std::vector<std::string> clippedTexts(const QWidget& window);

}  // namespace qubtest
