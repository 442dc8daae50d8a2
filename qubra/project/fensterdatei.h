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
class TBilderlesung;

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

// Unpacks the window's background file bild<id>.tmp of the temp folder and shows it (a picture
// of a kind other than BMP only beeps); the compressed file stays. The picture is kept to the
// picture limit (kGroessteBildbytes); within a file read it also draws from the read's budget,
// and a picture left out for its size is told with the read's message.
void HintergrundbildLaden(Tgedit& fenster, TBilderlesung* lesung = nullptr);

}  // namespace qubra
