// tpcw.exe: the compiler driver of the core program (see compilertreiber.h).
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "runtime/tpcw/compilertreiber.h"

int main(int argc, char** argv) {
  std::vector<std::string> argumente(argv + 1, argv + argc);
  char selbst[PATH_MAX];
  // readlink does not end the path with a NUL, so its length n builds the string; when it fails,
  // the driver's folder is passed on empty.
  const ssize_t n = ::readlink("/proc/self/exe", selbst, sizeof selbst - 1);
  const std::string ordner =
      n > 0 ? platform::files::folderOf(std::string(selbst, static_cast<std::size_t>(n)))
            : std::string();
  const tpcw::Aufruf aufruf = tpcw::aufrufBilden(argumente, ordner);
  const tpcw::Zeilen bericht = tpcw::ausfuehren(aufruf);
  if (!tpcw::berichtSchreiben(aufruf, bericht)) return 2;
  // A successful compile gives a two-line report and exit code 0; a longer report gives 1, and a
  // report that could not be written gives 2.
  return bericht.size() <= 2 ? 0 : 1;
}
