// Helpers the pages of the element properties dialog share: the line glyph of the width and
// style buttons, the width lists with their integer key filter, and a glyph from a picture.
#pragma once

#include <QImage>

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QToolButton;
class QWidget;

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

// A tool button named `name` at `ort`: the caption beside the theme glyph `symbol` (none when
// null: the page sets its own), a toggle when `schalter`.
QToolButton* Glyphknopf(QWidget* seite, const char* name, const QString& text, const char* symbol,
                        bool schalter, QRect ort);

// A caption at `ort` whose mnemonic goes to `partner`.
QLabel* Seitenbeschriftung(const QString& text, QWidget* partner, QWidget* seite, QPoint ort);

// ---- Variable lists ----

// Makes the list editable for a name of at most 20 CP1252 characters.
void NamenlisteEinrichten(QComboBox* liste);
// The list becomes the names, after the constant "[ konstant ]=1" when asked; it shows whether it
// has any.
void VariablenlisteFuellen(QComboBox* liste, const std::vector<std::string>& namen,
                           bool mitKonstant);
// Whether the name part of `text` is one of the list's entries (blanks and case aside).
bool ListenEintrag(const QComboBox* liste, std::string_view text);
// A binding's variable on its list: the text before "=" when its name part is an entry after
// the first, otherwise the first entry.
void VariableZeigen(QComboBox* liste, const std::string& variable);
// A width, count or variable list shows `text` trimmed when it names a listed variable or is an
// integer other than 0, otherwise `sonst` (nullptr: the first entry).
void ListentextZeigen(QComboBox* liste, const std::string& text, const std::string* sonst);
// The list's text without blanks at the ends, at most 20 characters.
std::string Listentext(const QComboBox* liste);

// The integer a text holds (blanks before it, a sign, decimal or hexadecimal digits); nothing
// for a text that is no integer.
std::optional<std::int32_t> GanzzahlLesen(std::string_view text);

// The file filter of the picture pages' file dialogs, bitmaps first.
inline const QString kBitmapfilter = QStringLiteral("Bitmaps (*.bmp);;Alle Dateien (*)");

// "Bitmap exportieren" from the program folder: the picture file `gepackt` as it was assigned,
// never the mirrored picture, unpacked into a file the user names.
void BitmapExportieren(QWidget* eltern, const std::string& gepackt);

}  // namespace qubra
