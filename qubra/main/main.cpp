/*
 * Runs the program, binding all layers above the main window once it exists.
 */
#include "qubra/main/programmanbindung.h"
#include "qubra/main/programmblock.h"

int main(int argc, char** argv) {
  return qubra::QubraProgramm(argc, argv, qubra::ProgrammAnbinden);
}
