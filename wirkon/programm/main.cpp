/*
 * Starts the program by passing the command line to WirkonProgramm and returning its exit code.
 */
#include "wirkon/programm/programmstart.h"

int main(int argc, char** argv) { return wirkon::programm::WirkonProgramm(argc, argv); }
