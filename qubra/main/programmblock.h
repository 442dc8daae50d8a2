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
// The bound on all waits of a second start, from its beginning to its hand-over's answer.
inline constexpr int kUebergabeWartezeitMs = 60000;
// How long a start waits at its beginning for the queue of hand-overs to take its place: another
// start holds it only for a moment. One that cannot have it then tries again, should it have to
// hand over, within its bound.
inline constexpr int kPlatzWartezeitMs = 1000;

// ProjektUebergeben's result when the running instance's connection went before it answered and
// the instance has ended: nothing is handed over (a key written is taken back, or was taken by the
// instance that ended) and the start may take the instance's place. An instance whose window still
// reads as live then is waited for within the bound, unless it answers a message meanwhile: one
// that lives on without the connection opens the project when it took the key. Likewise when the
// instance answered that it is being ended from outside and then ended.
inline constexpr int kUebergabeEmpfaengerFort = 2;

// The bound of a second start in milliseconds: kUebergabeWartezeitMs, or the positive number in
// the environment variable QUBRA_UEBERGABEFRIST (tests shorten it).
int UebergabeFrist();

// A second start's hand-over to the running instance `laufend`, all of it within `wartezeitMs`:
// once `platz` (this start's place in the queue of hand-overs; nullptr when it could not be
// taken, for `platzFehler`; for ETIMEDOUT it is taken now) has its turn, the project (empty: none)
// with `zusatz` goes into the settings key outside network mode, then message 255, whose answer
// the instance gives before it opens the project. Whatever keeps it from its turn, from writing
// the key or from its answer within the time, a box says why and nothing is handed over (a key
// written is taken back), unless the instance took the key before the take-back: then it opens the
// project, and the start has handed it over. 0 when handed over, else 1, or
// kUebergabeEmpfaengerFort without a box when the instance ended before it answered.
int ProjektUebergeben(platform::messages::NamedLock* platz, int platzFehler,
                      platform::messages::HWND laufend, const std::string& projekt,
                      const std::string& zusatz, int wartezeitMs);

// Why a system call failed, in words for a box (German where the cause is a common one).
QString Systemfehlertext(int fehler);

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
