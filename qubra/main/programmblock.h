// The program block of qubra: single instance, hand-over to a running instance, the checks and
// settings before the main window exists, and the message loop.
#pragma once

namespace qubra {

int QubraProgramm(int argc, char** argv);

// The settings that a start of the program writes back before its main window exists (outside
// network mode): "QubraDir" empty, no project handed over, the recent files as read.
void StartEinstellungenSchreiben();

}  // namespace qubra
