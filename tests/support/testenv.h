// Each test process runs in its own Windows folder and window station, so tests that run in
// parallel never see each other's windows, temp files or settings.
#pragma once

#include <string>

namespace qubtest {

// The fresh folder of this test process (removed at exit).
const std::string& scratchDir();

// A new empty folder under scratchDir().
std::string makeTempDir(const std::string& name);

// Writes a file (bytes as given); the test fails on error.
void writeFile(const std::string& path, const std::string& bytes);

// The program folder of the build (build/bin).
std::string binDir();

}  // namespace qubtest
