// Helpers the pages of the element properties dialog share: the line glyph of the width and
// style buttons, the width lists with their integer key filter, and a glyph from a picture.
#pragma once

#include <QImage>

#include <cstdint>

class QAbstractButton;
class QComboBox;

namespace qubra {

// Width 0: the caption "keine" and no glyph. Otherwise no caption and a glyph 4 pixels narrower
// and lower than the button: a black horizontal line of that pen width and style (0 solid to 4
// dash-dot-dot, any other solid) at half its height, shortened at the ends for the wider pens.
void LinienglyphSetzen(QAbstractButton* knopf, int breite, int stil);

// Empties the list, offers "(auto)" first when asked (selected for the value 0), then "1" to
// "10"; a value above 10 is added at the end. The entry of the value is selected; none for a
// value without one.
void BreitenlisteFuellen(QComboBox* liste, std::int32_t wert, bool mitAuto);

// The integer key filter on an editable list's edit.
void GanzzahlfilterSetzen(QComboBox* liste);

// The button's only glyph: the picture with the colour of its bottom-left pixel left out.
void GlyphSetzen(QAbstractButton* knopf, const QImage& bild);

}  // namespace qubra
