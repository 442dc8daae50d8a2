// Helpers the pages of the element properties dialog share: the line glyph of the width and
// style buttons, the width lists with their integer key filter, and a glyph from a picture.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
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

// The width a glyph button needs for its glyph and its whole caption: the style draws the caption
// beside the glyph and 4 pixels from it, within a 3-pixel bevel.
int Glyphknopfbreite(const QToolButton& k);

// A caption at `ort` whose mnemonic goes to `partner`.
QLabel* Seitenbeschriftung(const QString& text, QWidget* partner, QWidget* seite, QPoint ort);
// The same for a caption that a layout places.
QLabel* Seitenbeschriftung(const QString& text, QWidget* partner, QWidget* seite);

// ---- Layouts of the pages ----
// Pages whose controls must make room for the display's font lay them out in rows and columns;
// the dialog then gives such a page the room its layout needs at least (Teigenschaftenform).

// A grid on `traeger` (a page or a group box, nullptr: one to nest) with the pages' margin of 8
// pixels.
QGridLayout* Seitenraster(QWidget* traeger, QMargins rand = {8, 8, 8, 8});
// `w` at the left of its cells; it keeps its room while hidden, as a control at a fixed place does,
// so that showing it moves nothing.
void Zelle(QGridLayout* raster, QWidget* w, int zeile, int spalte, int zeilen = 1, int spalten = 1);
// After the last cell: the room beyond the last column and row takes what a larger page has over,
// so that the controls keep to its top left.
void RasterAbschliessen(QGridLayout* raster);
// `w` keeps its room in a layout while it is hidden.
void PlatzHalten(QWidget* w);
// `teile` side by side, `abstand` pixels apart and `einzug` in from the left, each keeping its
// room while hidden; what the row has over stays right of them.
QHBoxLayout* Reihe(std::initializer_list<QWidget*> teile, int abstand = 6, int einzug = 0);
// `w` `breite` pixels wide, or as wide as it needs at the least.
void BreiteSetzen(QWidget* w, int breite);
// The list `breite` pixels wide, or as wide as it needs to show each of `texte` whole.
void ListenbreiteSetzen(QComboBox* liste, int breite, const QStringList& texte);
// The caption's room: the widest of the texts it shows.
void BeschriftungsbreiteSetzen(QLabel* l, const QStringList& texte);

// ---- Variable lists ----

// The constant that the variable lists offer first, "[ konstant ]=1".
QString Konstantentext();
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
