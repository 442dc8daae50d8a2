// An output window inside a container file: `FensterSchreiben` appends its records (the project
// file writes one run per window, the output-window file one), `FensterLesen` reads them back
// into a new window of the main window.
#pragma once

#include <QSize>

#include <cstdint>
#include <string>

namespace qubra {

struct TFensterdaten;
struct TSatzversion;
class ContainerLeser;
class ContainerSchreiber;
class Tgedit;
class THauptfenster;
class TEntpackbudget;

// Appends the window's records. A window whose background file is missing from the temp
// folder is stored, and from now on kept, without a shown picture.
void FensterSchreiben(ContainerSchreiber& datei, Tgedit& fenster);

// Reads one window's records, gated by the file's version and the build number the reader has
// set, and creates the window with its elements. `dateiordner`: the folder of the file being
// read (videos are looked up there). nullptr with "Datei ist beschädigt" when the records are
// damaged; then no window is created. A maximised window is left to the caller to show.
Tgedit* FensterLesen(ContainerLeser& datei, THauptfenster& haupt, const std::string& dateiordner);

// The second half of FensterLesen: the window from records already read (a file reader that
// checks the rest of its file first creates the window only then).
Tgedit* FensterErzeugen(const TFensterdaten& d, const TSatzversion& v, THauptfenster& haupt,
                        const std::string& dateiordner);

// The largest size a stored window takes: twice the desktop, beyond any window a user makes.
// Larger sizes in a file would only make bitmaps of gigabytes.
QSize GroessteFenstergroesse();

// The largest background picture a window uses, unpacked with its headers: a window of the
// largest size at 32 bits per pixel, never less than a picture of 4096 x 4096 pixels (so that a
// project opens on a smaller desktop than the one it was made on). A file whose picture states
// more is damaged.
std::uint64_t GroessteHintergrundbildbytes();

// Unpacks the window's background file bild<id>.tmp of the temp folder and shows it (a picture
// of a kind other than BMP only beeps); the compressed file stays. The picture takes at most
// GroessteHintergrundbildbytes(), also from `lesebudget` (a read's budget) when given.
void HintergrundbildLaden(Tgedit& fenster, TEntpackbudget* lesebudget = nullptr);

}  // namespace qubra
