// The project file (.prj, .prv): `ProjektdateiSchreiben` saves the program's state and the temp
// folder's files, `ProjektdateiLesen` restores them. The project commands and the open and
// save-as dialogs call these two.
#pragma once

#include <QImage>

#include <functional>
#include <string>

namespace qubra {

class TProjektfenster;

// 1; or 100/101 from the target check; or 101 with a message when the project has more than
// 255 output windows (nothing is written) or when writing failed (the previous file then stays
// as it was). A failed write names `anzeigename` (the target that `pfad` is a copy for), else
// `pfad`.
int ProjektdateiSchreiben(TProjektfenster& form, const std::string& pfad, bool ohneFrage,
                          const std::string& anzeigename = {});

// 1, 200 (missing: nothing changes), 201 (damaged) or 202 (wrong type). The whole file is read
// and checked before the program's state changes; on 201 and 202 only the temp folder's
// missing working files are created and the editor's texts prepared again. `frage`: the open
// command did not come from the open dialog (the load-order question is asked then).
int ProjektdateiLesen(TProjektfenster& form, const std::string& pfad, bool frage);

// The preview the file carries, as the save-as dialog shows it: the current output window's work
// picture scaled to 200 pixels wide (a window that paints directly is switched to buffered
// painting for the copy and back); without a current window, or for one without client width or
// minimised, the white 200 x 148 picture "Kein Ausgabefenster!".
QImage Vorschau(TProjektfenster& form);

// The model document in the temp folder that goes with the project of this path:
// <temp>/<name without extension>.wkn (<temp>/.wkn without a project).
std::string Wirkungsgefuegedatei(const std::string& projektpfad);

// What the reader asks of dialogs and the model editor. Empty entries: the main program loads
// first, and the main window's own start of the model editor is used.
struct TProjektdateidienste {
  // The load-order dialog for the project path: 1 main program first, 2 model editor first.
  std::function<int(const std::string& pfad)> LadereihenfolgeFragen;
  // The open dialog's load-order radio buttons: 1 or 2.
  std::function<int()> LadereihenfolgeGewaehlt;
  std::function<void()> WirkonStarten;
};
extern TProjektdateidienste Projektdateidienste;

// The text of the refused save of too many windows.
extern const char* const ZuVieleAusgabefensterText;

void resetProjektdatei();

}  // namespace qubra
