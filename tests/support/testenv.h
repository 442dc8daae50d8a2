// Each test process runs in its own Windows folder and window station, so tests that run in
// parallel never see each other's windows, temp files or settings.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qubtest {

// The fresh folder of this test process (removed at exit).
const std::string& scratchDir();

// A new empty folder under scratchDir().
std::string makeTempDir(const std::string& name);

// Bytes as upper-case hex pairs separated by blanks ("00 1F"), for readable failure output.
std::string hex(std::string_view bytes);

// Writes a file (bytes as given); the test fails on error.
void writeFile(const std::string& path, const std::string& bytes);

// The program folder of the build (build/bin).
std::string binDir();

// A program folder of its own for a test (QUBRA.INI lives beside the program): the named files
// of build/bin linked (or copied) into a new folder under scratchDir().
std::string makeProgramFolder(const std::string& name, const std::vector<std::string>& files);

// Runs the Qt event loop in short steps until `done()` or the time-out; for waiting on another
// process where no event tells us (a window appearing, a process ending).
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);

}  // namespace qubtest
