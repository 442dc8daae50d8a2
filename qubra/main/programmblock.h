// The program block of qubra: single instance, hand-over to a running instance, the checks and
// settings before the main window exists, and the message loop.
#pragma once

#include <string>

class QString;

namespace platform::messages {
struct StationRefusal;
}

namespace qubra {

struct Dateimeldung;
class Tqubraform;

// `anbinden` connects the units above the main window's own (range limits ...) to it once it
// exists.
int QubraProgramm(int argc, char** argv, void (*anbinden)(Tqubraform&) = nullptr);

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
