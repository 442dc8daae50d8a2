// The model editor's exchange files from outside, as the main window takes them over: Wirkon.txt,
// NUL, projekt_.wkn. The core program becomes the edited program byte for byte, the document is
// kept under the bare extension (no project open) and leaves the exchange folder, and no box
// is shown.
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>

#include <string>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/main/qubrain.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;
namespace files = platform::files;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tqubraform* form = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    (void)qubfuzz::scratch();  // the runtime folder first, for Qt too
    static int argc = 1;
    static char name[] = "fuzz_wirkonuebernahme";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    const std::string s = qubfuzz::scratch();
    Programmverzeichnis = s + "/prog";
    ::mkdir(Programmverzeichnis.c_str(), 0700);
    qubfuzz::writeFile(Programmverzeichnis + "/QUBRA.INI",
                       "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    Tempverzeichnis = s + "/windows/QUBTemp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    PfadeSetzen();
    platform::ui::Script::activate();
    platform::messages::attachToQtEventLoop();
    return new Tqubraform;
  }();
  const auto [programm, dokument] = qubfuzz::parts<2>(data, size);
  platform::ui::Script::clear();
  if (!qubfuzz::writeFile(Tempverzeichnis + "/Wirkon.txt", programm) ||
      !qubfuzz::writeFile(Tempverzeichnis + "/projekt_.wkn", dokument))
    return 0;
  form->WirkonUebernehmen();
  QUBFUZZ_CHECK(platform::ui::Script::boxes().empty());
  QUBFUZZ_CHECK(files::readFile(PfadTempPkp) == std::optional<std::string>(programm));
  QUBFUZZ_CHECK(files::readFile(Tempverzeichnis + "/.wkn") == std::optional<std::string>(dokument));
  QUBFUZZ_CHECK(!files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"));
  return 0;
}
