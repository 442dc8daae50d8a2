// The five module files: core program (.pkp), range limits (.dat), one output window (.out),
// the measured data of the last run (.mdt) and the serial measured data (.sdt). Writers give 1,
// or 100/101 from the target check, or 101 with a German message when writing failed (the
// previous file then stays as it was). Readers give 1, 200 (missing), 201 (damaged, with
// "Datei ist beschädigt") or 202 (wrong type); on any code but 1 neither the temp folder nor
// the stores have changed. A writer given `anzeigename` writes a copy for that target and names
// the target when the write fails. Choosing files and refreshing windows is the commands' work.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qubra {

class Tgedit;
class THauptfenster;

int KernprogrammdateiSchreiben(const std::string& pfad, bool ohneFrage,
                               const std::string& anzeigename = {});
int KernprogrammdateiLesen(const std::string& pfad);

int BereichsgrenzendateiSchreiben(const std::string& pfad, bool ohneFrage,
                                  const std::string& anzeigename = {});
int BereichsgrenzendateiLesen(const std::string& pfad);

int AusgabefensterdateiSchreiben(Tgedit& fenster, const std::string& pfad, bool ohneFrage,
                                 const std::string& anzeigename = {});
// The new window through `fenster` (nullptr unless the result is 1). Videos are looked up in
// `dateiordner`, by default the file's folder (a copy being read names the original's).
int AusgabefensterdateiLesen(const std::string& pfad, THauptfenster& haupt, Tgedit*& fenster,
                             const std::optional<std::string>& dateiordner = std::nullopt);

int MessdatendateiSchreiben(const std::string& pfad, bool ohneFrage,
                            const std::string& anzeigename = {});
int MessdatendateiLesen(const std::string& pfad);

int SerielleMessdatenSchreiben(const std::string& pfad, bool ohneFrage,
                               const std::string& anzeigename = {});
// A file read whole empties every COM and mouse store first (a file older than 4.92 brings no
// mouse stores: they stay empty).
int SerielleMessdatenLesen(const std::string& pfad);

// 0 when the window has no graph element, 2 when graf.dat does not exist, else the answer to
// "Wollen Sie die Graphendatei anhängen?" (1 yes, 0 no).
int GraphendateiAnhaengenFragen(Tgedit& fenster);

// Gives the device layer its writer of smestmp.alt (the serial data kept when the temp folder
// is prepared), and the readers the refresh of the layer window.
void ModuldateienAnbinden();

// Refreshes the layer window after a window was read (empty: not bound).
extern std::function<void()> EbenenfensterAktualisieren;

}  // namespace qubra
