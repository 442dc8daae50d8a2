// The core program the benchmarks preprocess, generate and compile: blocks of a falling-body
// step with branches, a loop over an array, strings and output, repeated to the wanted length.
#pragma once

#include <cstddef>

#include "qubra/coreprogram/textzeilen.h"

namespace qubbench {

using qubra::coreprogram::Zeilen;

// `zeilen` lines; with `kommentare`, every block carries a line comment and a bracket comment.
Zeilen benchprogramm(std::size_t zeilen, bool kommentare);

// temp.dwk naming the program's output variables; `mitFormel` adds a self-defined variable.
Zeilen benchDwk(bool mitFormel);

}  // namespace qubbench
