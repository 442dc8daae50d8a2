// The desktop's association files from outside: the user's mimeapps.list, NUL, a desktop entry
// it may name ("a.desktop"), NUL, another desktop entry ("b.desktop"). The default application
// found is an existing desktop entry of an application folder, its command a single line
// without blanks around it, and asking again gives the same answer.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/desktop/defaultapps.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace desktop = platform::desktop;

namespace {

constexpr const char* kTyp = "application/x-qubra";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string programme = [] {
    const std::string s = qubfuzz::scratch();
    for (const char* sub : {"/konfig", "/daten", "/daten/applications", "/leer"})
      ::mkdir((s + sub).c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", (s + "/konfig").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (s + "/leer").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (s + "/daten").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (s + "/leer").c_str(), 1);
    return s + "/daten/applications";
  }();
  const auto [liste, a, b] = qubfuzz::parts<3>(data, size);
  if (!qubfuzz::writeFile(qubfuzz::scratch() + "/konfig/mimeapps.list", liste) ||
      !qubfuzz::writeFile(programme + "/a.desktop", a) ||
      !qubfuzz::writeFile(programme + "/b.desktop", b))
    return 0;

  const auto pfad = desktop::defaultApplication(kTyp);
  if (pfad) {
    const std::string name = pfad->substr(pfad->rfind('/') + 1);
    QUBFUZZ_CHECK(pfad->compare(0, programme.size() + 1, programme + "/") == 0);
    QUBFUZZ_CHECK(name.find('/') == std::string::npos && !name.empty());
    struct stat st {};
    QUBFUZZ_CHECK(::stat(pfad->c_str(), &st) == 0 && S_ISREG(st.st_mode));
  }
  QUBFUZZ_CHECK(desktop::defaultApplication(kTyp) == pfad);
  const auto befehl = desktop::defaultApplicationCommand(kTyp);
  if (!pfad) QUBFUZZ_CHECK(!befehl);
  if (befehl) {
    QUBFUZZ_CHECK(befehl->find('\n') == std::string::npos);
    if (!befehl->empty()) {
      QUBFUZZ_CHECK(befehl->front() != ' ' && befehl->front() != '\t');
      QUBFUZZ_CHECK(befehl->back() != ' ' && befehl->back() != '\t');
    }
  }
  return 0;
}
