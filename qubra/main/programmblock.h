// The program block of qubra: single instance, hand-over to a running instance, the checks and
// settings before the main window exists, and the message loop.
#pragma once

#include <string>

#include "platform/messages/types.h"

class QString;

namespace platform::messages {
class NamedLock;
struct StationRefusal;
}  // namespace platform::messages

namespace qubra {

struct Dateimeldung;
class Tqubraform;

// `anbinden` connects the units above the main window's own (range limits ...) to it once it
// exists.
int QubraProgramm(int argc, char** argv, void (*anbinden)(Tqubraform&) = nullptr);

// The name of the queue of hand-overs, whose place a start takes first thing.
inline constexpr const char* kUebergabeSperre = "QUBRA_Handover_Lock";
// How long a second start waits for its turn to hand over.
inline constexpr int kUebergabeWartezeitMs = 60000;

// A second start's hand-over to the running instance `laufend`: once `platz` (this start's place
// in the queue of hand-overs; nullptr when it could not be taken, for `platzFehler`) has its turn,
// at most `wartezeitMs` later, the project (empty: none) with `zusatz` goes into the settings key
// outside network mode, then message 255. Whatever keeps it from its turn, a box says why and
// nothing is handed over. 0 when handed over, else 1.
int ProjektUebergeben(platform::messages::NamedLock* platz, int platzFehler,
                      platform::messages::HWND laufend, const std::string& projekt,
                      const std::string& zusatz, int wartezeitMs);

// Connects the program's windows and layers above the main window to it: range limits, editors,
// start values, output windows (with the empty first one), the dialogs and the module files.
void ProgrammteileAnbinden(Tqubraform& form);

// Shows a message of the file layer as its message box (the beep first where it asks for one);
// true when a question was answered Yes. QubraProgramm installs it.
bool DateimeldungAlsBox(const Dateimeldung& meldung);

// The settings that a start of the program writes back before its main window exists (outside
// network mode): "QubraDir" empty, no project handed over, the recent files as read.
void StartEinstellungenSchreiben();

// The colour-depth keys into FarbtiefeAutomatisch and Farbtiefe, written back as they stand (at
// start, before the main window exists).
void FarbtiefeEinstellungenLesen();

// The warning about a window station folder that was passed over (`abgelehnt`), naming the cause
// as the temp folder's box does; `ordner` is the station used instead (empty: none).
QString StationsmeldungText(const platform::messages::StationRefusal& abgelehnt,
                            const std::string& ordner, const QString& titel);

}  // namespace qubra
