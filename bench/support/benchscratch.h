// A benchmark's own scratch folder with its window station and Windows folder, so that a run
// never meets the user's windows or files. Call before the QApplication exists.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qubbench {

inline std::string makeScratch() {
  const std::string scratch =
      std::filesystem::temp_directory_path().string() + "/qubbench-" + std::to_string(::getpid());
  std::filesystem::create_directories(scratch + "/run");
  std::filesystem::permissions(scratch + "/run", std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", (scratch + "/run").c_str(), 1);
  ::setenv("QUBRA_WINDIR", (scratch + "/windows").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return scratch;
}

}  // namespace qubbench
