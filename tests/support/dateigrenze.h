// A writer that fails half-way: run under a file size limit of the process.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <functional>

namespace qubtest {

// Runs `schreiben` while files of this process cannot grow past `bytes` (the signal that
// would end the process is ignored, so the write itself fails); gives its result.
inline int MitDateigrenze(rlim_t bytes, const std::function<int()>& schreiben) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit alt{};
  getrlimit(RLIMIT_FSIZE, &alt);
  rlimit grenze = alt;
  grenze.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &grenze);
  const int ergebnis = schreiben();
  setrlimit(RLIMIT_FSIZE, &alt);
  return ergebnis;
}

}  // namespace qubtest
