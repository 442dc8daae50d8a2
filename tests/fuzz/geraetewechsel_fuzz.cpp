// The device folder's change notices from outside: the names of nodes that come and go. Input:
// names between NUL or "/" bytes (cut to the longest name a folder holds), each created and
// removed in the watched folder, then a hidraw node comes. The watch reads every notice of the
// batch and calls back once; the node's going is one more batch.
#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/hid/devicewatch.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace hid = platform::hid;

namespace {

int gMeldungen = 0;

void warten(int bis) {
  for (int i = 0; gMeldungen < bis; ++i) {
    if (i == 1000) qubfuzz::fault("no call for a hidraw node");
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QUBFUZZ_CHECK(gMeldungen == bis);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static hid::DeviceWatch* watch = [] {
    static int argc = 1;
    static char name[] = "fuzz_geraetewechsel";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    const std::string dev = qubfuzz::scratch() + "/dev";
    ::mkdir(dev.c_str(), 0700);
    hid::setDeviceFolder(dev);
    auto* w = new hid::DeviceWatch([] { ++gMeldungen; });
    if (!w->active()) qubfuzz::fault("no watch");
    return w;
  }();
  (void)watch;
  const std::string dev = hid::deviceFolder();
  std::vector<std::string> namen;
  std::string name;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == '\0' || data[i] == '/') {
      if (!name.empty() && name != "." && name != "..") namen.push_back(name.substr(0, 255));
      name.clear();
    } else {
      name += static_cast<char>(data[i]);
    }
  }
  for (const std::string& n : namen) {
    const std::string pfad = dev + "/" + n;
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    ::chmod(pfad.c_str(), 0644);
    ::unlink(pfad.c_str());
  }
  const std::string knoten = dev + "/hidraw7";
  const int fd = ::open(knoten.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) qubfuzz::fault("no node");
  ::close(fd);
  const int vorher = gMeldungen;
  warten(vorher + 1);
  ::unlink(knoten.c_str());
  warten(vorher + 2);
  return 0;
}
