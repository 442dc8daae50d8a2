// The CASSY-S byte link: HID reports, the choice of the way, the missing libraries, and a device
// unplugged and plugged in again (also under the sanitizers).
#include "qubra/devices/usbserial.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/hid/devicewatch.h"
#include "platform/hid/hid.h"
#include "platform/serial/serialport.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/cassyserial.h"
#include "tests/qubra/devices/cassysim.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

// The test program's folder is the program folder, where CASSY.DLL lies.
const bool kLinkZurueck = qubtest::beforeEachCase([] {
  // The program folder becomes the test binary's folder, found through /proc/self/exe; the note
  // sink is cleared.
  Programmverzeichnis = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  setLinkLog({});
  // The terminals have no modem lines; the notes about it would only fill the output.
  platform::serial::setLogSink([](const std::string&) {});
  // Library and device folder go back to their empty settings, so a case that changed them leaves
  // nothing behind.
  platform::hid::setLibraryForTesting("");
  platform::hid::setDeviceFolder("");
});

using testhilfen::CassySim;
using testhilfen::TSimuhr;
using testhilfen::Weg;
using Bytes = std::vector<std::uint8_t>;

// A counter of the HID shim (loaded as the hidapi library).
int ShimZaehler(const char* name) {
  EXPECT_TRUE(platform::hid::available());
  // RTLD_NOLOAD finds the library only if it is already loaded and loads nothing; the handle adds
  // a reference, which dlclose drops again.
  void* lib = dlopen("libhidapi-hidraw.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return -1;
  const auto f = reinterpret_cast<int (*)()>(dlsym(lib, name));
  // -1 stands both for a library that is not loaded and for a counter it lacks.
  const int n = f ? f() : -1;
  dlclose(lib);
  return n;
}

TEST(CustomUSBSerial, FramesAreCutIntoReports) {
  struct Fall {
    Bytes daten;
    std::vector<Bytes> berichte;
  };
  // Each report is nine bytes: 0, then either a count and up to 7 data bytes, or 8 data bytes with
  // no count. {27, 0xFF, 1} goes as count 3 plus zero padding. In the second case 27 cannot be a
  // count, so the first 8 bytes go raw and the last byte goes as count 1. In the third case 5
  // could be a count, so a 7 is put in front and only 7 bytes fit. No data gives no report.
  const std::vector<Fall> faelle = {
      {{27, 0xFF, 1}, {{0, 3, 27, 0xFF, 1, 0, 0, 0, 0}}},
      {{27, 0xFF, 30, 0, 0, 0, 120, 0, 1},
       {{0, 27, 0xFF, 30, 0, 0, 0, 120, 0}, {0, 1, 1, 0, 0, 0, 0, 0, 0}}},
      // A full chunk whose first byte reads as a count goes with a count.
      {{5, 1, 2, 3, 4, 5, 6, 7}, {{0, 7, 5, 1, 2, 3, 4, 5, 6}, {0, 1, 7, 0, 0, 0, 0, 0, 0}}},
      {{8, 1, 2, 3, 4, 5, 6, 7, 9, 9, 9, 9, 9, 9, 9, 9},
       {{0, 8, 1, 2, 3, 4, 5, 6, 7}, {0, 9, 9, 9, 9, 9, 9, 9, 9}}},
      {{}, {}},
  };
  for (const Fall& f : faelle) {
    std::vector<Bytes> berichte;
    for (const THidBericht& b : hidReports(f.daten.data(), f.daten.size()))
      berichte.emplace_back(b.begin(), b.end());
    EXPECT_EQ(berichte, f.berichte) << testing::PrintToString(f.daten);
  }
}

TEST(CustomUSBSerial, InputReportDataNeverBeyondWhatCame) {
  struct Fall {
    Bytes bericht;
    std::size_t anfang, anzahl;
  };
  // Anfang and Anzahl locate the data inside the report. A count byte gives start 2 and that
  // count, while a value that cannot be a count gives start 1 and the rest of the report. A count
  // beyond the bytes present is cut to them ({0, 7, 1, 2} gives 2), and reports of one byte or
  // none give nothing.
  const std::vector<Fall> faelle = {
      {{0, 3, 1, 2, 3, 0, 0, 0, 0}, 2, 3},
      {{0, 27, 1, 2, 3, 4, 5, 6, 7}, 1, 8},
      {{0, 7, 1, 2}, 2, 2},  // counts 7, brings 2
      {{0, 200, 1, 2, 3}, 1, 4},
      {{0, 0, 9, 9}, 2, 0},
      {{0}, 0, 0},
      {{}, 0, 0},
  };
  for (const Fall& f : faelle) {
    const THidDaten d = hidReportData(f.bericht.data(), f.bericht.size());
    EXPECT_EQ(d.Anfang, f.anfang) << testing::PrintToString(f.bericht);
    EXPECT_EQ(d.Anzahl, f.anzahl) << testing::PrintToString(f.bericht);
  }
}

TEST(CustomUSBSerial, PortNamesAndTheUsbSwitch) {
  CassySim sim;
  // No "\\.\" prefix: COM10 is the tenth port like any other.
  setenv("QUBRA_COM10", sim.Terminal().c_str(), 1);
  TCASSYSerial link;
  // COM10 maps to QUBRA_COM10 and opens the terminal on the serial way, which reports product id
  // 0.
  link.SetCommPort("COM10");
  EXPECT_TRUE(link.IstOffen());
  EXPECT_FALSE(link.USB());
  EXPECT_EQ(link.Geraetepfad(), sim.Terminal());
  EXPECT_EQ(link.ProduktId(), 0);

  setenv("CASSYSIM_HID", sim.Socket().c_str(), 1);
  // Switching to USB uses the simulator's HID socket; the port name becomes COM0 and the device
  // reports its product id and version.
  link.SetUSB(true);
  EXPECT_EQ(link.CommPort(), "COM0");
  EXPECT_TRUE(link.IstOffen());
  EXPECT_EQ(link.ProduktId(), 4096);
  EXPECT_EQ(link.Version(), 123);
  // Setting a COM port leaves USB and opens that port again.
  link.SetCommPort("COM10");
  EXPECT_FALSE(link.USB());
  EXPECT_EQ(link.Geraetepfad(), sim.Terminal());
  link.SetUSB(true);
  // Leaving USB directly, rather than by naming a port, leaves no port name and a closed link.
  link.SetUSB(false);
  EXPECT_EQ(link.CommPort(), "");
  EXPECT_FALSE(link.IstOffen());
}

class Abgelehnt : public TCASSYSerial {
 public:
  // Rejects every device offered, so even a matching product stays closed.
  bool GeraetAblehnen(const std::string&) override { return true; }
};

TEST(CustomUSBSerial, RejectedOrOtherProductsStayClosed) {
  // The simulator offers product 4097: the link's default product does not match, and only after
  // SetUSBProdukt asks for it does an explicit Oeffnen open the link.
  CassySim sim({"--module", "1:1", "--product", "4097"});
  setenv("CASSYSIM_HID", sim.Socket().c_str(), 1);
  TCASSYSerial link;
  link.SetUSB(true);
  EXPECT_FALSE(link.IstOffen());
  link.SetUSBProdukt(4097);
  link.Oeffnen();
  EXPECT_TRUE(link.IstOffen());

  Abgelehnt abgelehnt;
  abgelehnt.SetUSBProdukt(4097);
  abgelehnt.SetUSB(true);
  EXPECT_FALSE(abgelehnt.IstOffen());
}

TEST(CustomUSBSerial, AutoPortFindsTheInterfaceOrKeepsTheName) {
  CassySim sim;
  // Ports 1 to 9 point at missing files, then port 3 at the simulator, so only COM3 can answer a
  // search.
  for (int n = 1; n <= 9; ++n)
    setenv(("QUBRA_COM" + std::to_string(n)).c_str(),
           (qubtest::scratchDir() + "/keinport" + std::to_string(n)).c_str(), 1);
  setenv("QUBRA_COM3", sim.Terminal().c_str(), 1);
  {
    TCASSYSerial link;
    link.setClock(std::make_unique<TSimuhr>(sim));
    link.SetCommPort("COM7");
    // Turning AutoPort on searches and settles on COM3; while it stays on, neither a new port name
    // nor the USB switch moves it away.
    link.SetAutoPort(true);
    EXPECT_EQ(link.CommPort(), "COM3");
    EXPECT_TRUE(link.IstOffen());
    // Fixed while AutoPort is on.
    link.SetCommPort("COM5");
    link.SetUSB(true);
    EXPECT_EQ(link.CommPort(), "COM3");
  }
  // Now no port answers: the search keeps the name COM7 and leaves the link closed, and AutoPort
  // stays on.
  setenv("QUBRA_COM3", (qubtest::scratchDir() + "/keinport3").c_str(), 1);
  TCASSYSerial link;
  link.setClock(std::make_unique<TSimuhr>(sim));
  link.SetCommPort("COM7");
  link.SetAutoPort(true);
  EXPECT_TRUE(link.AutoPort());
  EXPECT_EQ(link.CommPort(), "COM7");
  EXPECT_FALSE(link.IstOffen());
}

TEST(CustomUSBSerial, WithoutBothLibrariesTheSerialWayStillWorks) {
  std::vector<std::string> notizen;
  setLinkLog([&](const std::string& s) { notizen.push_back(s); });
  // The HID library is pointed at a name that cannot load and the driver library at a missing
  // file, so USB has no way to open.
  platform::hid::setLibraryForTesting("libkeinhid.so.0");
  CassySim sim;
  setenv("CASSYSIM_HID", sim.Socket().c_str(), 1);
  {
    TCASSYSerial link;
    link.SetDLLName("FEHLT.DLL");
    link.SetUSB(true);
    EXPECT_FALSE(link.IstOffen());
    link.setClock(std::make_unique<TSimuhr>(sim));
    // The serial way connects all the same.
    testhilfen::Verbinden(link, sim, Weg::Seriell);
    EXPECT_EQ(link.ModulTyp(1), 1);
  }
  platform::hid::setLibraryForTesting("");
  setLinkLog({});
  // Exactly two notes, the driver library's first, and none of them raised a message box.
  ASSERT_EQ(notizen.size(), 2u);
  EXPECT_NE(notizen[0].find("FEHLT.DLL is not in the program folder"), std::string::npos);
  EXPECT_NE(notizen[1].find("USB by HID is unavailable"), std::string::npos);
  EXPECT_TRUE(platform::ui::Script::boxes().empty());
}

TEST(CustomUSBSerial, ALibraryLackingAFunctionOrOutsideTheFolderIsUnused) {
  std::vector<std::string> notizen;
  setLinkLog([&](const std::string& s) { notizen.push_back(s); });
  TCASSYSerial link;
  // The HID shim lacks the four functions; a path is no file name of the program folder.
  const std::string ordner = qubtest::makeTempDir("programm");
  Programmverzeichnis = ordner;
  // The shim, copied under the driver library's name, loads but lacks the four functions.
  std::filesystem::copy_file(qubtest::binDir() + "/../tests/hidshim/libhidapi-hidraw.so.0",
                             ordner + "/CASSY.DLL");
  link.SetDLLName("");
  link.SetDLLName("CASSY.DLL");
  link.SetUSB(true);
  // A name with a path part is refused as no file name of the program folder.
  link.SetDLLName("../tests/CASSY.DLL");
  // Only notes about the driver library are kept for the check.
  std::erase_if(notizen, [](const std::string& n) { return n.find("driver-library") == n.npos; });
  ASSERT_EQ(notizen.size(), 2u);
  EXPECT_NE(notizen[0].find("lacks Connect, Disconnect, Write or Read"), std::string::npos);
  EXPECT_NE(notizen[1].find("is no file name"), std::string::npos);
}

// A link that is made but not asked for USB says nothing; asked, each note comes once a run,
// however many links ask.
TEST(CustomUSBSerial, NotesComeOnceAndOnlyWhenUsbIsAskedFor) {
  std::vector<std::string> notizen;
  setLinkLog([&](const std::string& s) { notizen.push_back(s); });
  Programmverzeichnis = qubtest::makeTempDir("ohnedll");
  platform::hid::setLibraryForTesting("libkeinhid.so.0");
  {
    TCASSYSerial a, b;
    // Making links writes no note.
    EXPECT_EQ(notizen, std::vector<std::string>{});
    for (int i = 0; i < 2; ++i) {
      a.SetUSB(true);
      b.SetUSB(true);
      a.SetUSB(false);
      b.SetUSB(false);
    }
  }
  TCASSYSerial c;
  c.SetUSB(true);
  platform::hid::setLibraryForTesting("");
  setLinkLog({});
  // Two links toggled twice, and a third made after they are gone, still give each note only once.
  ASSERT_EQ(notizen.size(), 2u);
  EXPECT_NE(notizen[0].find("CASSY.DLL is not in the program folder"), std::string::npos);
  EXPECT_NE(notizen[1].find("USB by HID is unavailable"), std::string::npos);
}

class CustomUSBSerialWege : public testing::TestWithParam<Weg> {};

// Unplugged while idle: the next command fails and closes the link; HID's reader ended at the
// failed read and read no more. Plugged in again, a device change reopens it.
TEST_P(CustomUSBSerialWege, UnpluggedWhileIdleAndPluggedInAgain) {
  const std::string geraete = qubtest::makeTempDir("dev");
  platform::hid::setDeviceFolder(geraete);
  CassySim sim;
  // The shim's count of reads after a failure, taken before this case; it must not grow, which
  // shows the HID reader stopped at its failed read.
  const int vorher = ShimZaehler("cassysim_hid_reads_after_failure");
  {
    TCASSYSerial link;
    link.setClock(std::make_unique<TSimuhr>(sim));
    int aenderungen = 0;
    // Counts the device-node changes reported to the link.
    link.OnDevNodesChanged = [&] { ++aenderungen; };
    testhilfen::Verbinden(link, sim, GetParam());
    ASSERT_EQ(link.ModulTyp(1), 1);

    EXPECT_EQ(sim.Befehl("unplug"), "ok");
    // On HID the reader notices the unplug by itself, so the case waits for it before the next
    // command.
    if (GetParam() == Weg::Hid) {
      EXPECT_TRUE(qubtest::waitFor([&] { return link.unplugged(); }));
    }
    // The next command fails, returns 0 and closes the link.
    EXPECT_EQ(link.ModulTyp(1), 0);
    EXPECT_FALSE(link.IstOffen());
    EXPECT_FALSE(link.IstVerbunden());

    EXPECT_EQ(sim.Befehl("replug"), "ok");
    // A new node in the watched device folder makes the watch report a change, after which the
    // link is open again.
    qubtest::writeFile(geraete + "/hidraw3", "");
    EXPECT_TRUE(qubtest::waitFor([&] { return aenderungen > 0; }));
    EXPECT_TRUE(link.IstOffen());
    EXPECT_EQ(link.ModulTyp(1), 1);
  }
  platform::hid::setDeviceFolder("");
  if (GetParam() == Weg::Hid) {
    EXPECT_EQ(ShimZaehler("cassysim_hid_reads_after_failure"), vorher);
    // Once the link is gone, the shim holds no open HID device.
    EXPECT_EQ(ShimZaehler("cassysim_hid_open_devices"), 0);
  }
}

// Unplugged in the middle of a recorder stream: the stream's time-out, the reader ended.
TEST_P(CustomUSBSerialWege, UnpluggedInsideRecorderReading) {
  CassySim sim;
  const int vorher = ShimZaehler("cassysim_hid_reads_after_failure");
  {
    TCASSYSerial link;
    link.setClock(std::make_unique<TSimuhr>(sim));
    testhilfen::Verbinden(link, sim, GetParam());
    ASSERT_EQ(link.ModulTyp(1), 1);
    link.RecorderEinstellen(1, 200, 0, 0, 0.001);
    link.RecorderStarten(0);
    // Spins until RecorderZustand(1) reports at least 200, with no time limit of its own.
    while (link.RecorderZustand(1) < 200) {
    }
    sim.Fehler(30, "unplug", 20);
    try {
      // The read must throw ECASSYError; reaching ADD_FAILURE means it returned normally.
      link.RecorderLesen(1, TCASSYSerial::kEingangA, 1, 200, 0);
      ADD_FAILURE() << "no error";
    } catch (const ECASSYError& e) {
      EXPECT_EQ(std::string(e.what()), "Transmission error in CASSY 1");
    }
    if (GetParam() == Weg::Hid) {
      EXPECT_TRUE(qubtest::waitFor([&] { return link.unplugged(); }));
    }
    EXPECT_EQ(link.ModulTyp(1), 0);
    EXPECT_FALSE(link.IstOffen());
  }
  if (GetParam() == Weg::Hid) {
    EXPECT_EQ(ShimZaehler("cassysim_hid_reads_after_failure"), vorher);
  }
}

INSTANTIATE_TEST_SUITE_P(CustomUSBSerial, CustomUSBSerialWege,
                         testing::Values(Weg::Hid, Weg::Bibliothek),
                         [](const testing::TestParamInfo<Weg>& i) {
                           // Case names come from WegName; the serial way has its own case below.
                           return testhilfen::WegName(i.param);
                         });

TEST(CustomUSBSerial, SerialPortHungUpFailsTheNextCommand) {
  CassySim sim;
  TCASSYSerial link;
  link.setClock(std::make_unique<TSimuhr>(sim));
  testhilfen::Verbinden(link, sim, Weg::Seriell);
  ASSERT_EQ(link.ModulTyp(1), 1);
  sim.Fehler(1, "unplug", 0);
  // The first command after the hang-up fails and returns 0.
  EXPECT_EQ(link.ModulTyp(1), 0);
  // The port sees the hang-up asynchronously, so the case waits for unplugged(), and the link
  // stays closed.
  EXPECT_TRUE(qubtest::waitFor([&] { return link.unplugged(); }));
  EXPECT_EQ(link.ModulTyp(1), 0);
  EXPECT_FALSE(link.IstOffen());
}

}  // namespace
}  // namespace qubra
