// The model editor's start values (Var.tmp) and the range limits (temp.dat) from outside: the
// take-over writes var.dat and the time variable's bounds. Input: Var.tmp, then after a 0 byte
// temp.dat (without one, a temp.dat with the line of t). Every var.dat line is 200 characters
// with the value three times; temp.dat keeps its lines, only t's gets bounds; a second run
// changes nothing more.
#include <filesystem>
#include <string>

#include "platform/files/paths.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/main/wirkonverbindung.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;
namespace cp = qubra::coreprogram;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string temp = qubfuzz::scratch() + "/temp";
  std::filesystem::remove_all(temp);
  std::filesystem::create_directories(temp);
  const std::string eingabe(qubfuzz::bytes(data, size));
  const std::size_t null = eingabe.find('\0');
  const std::string varTmp = eingabe.substr(0, null);
  const std::string tempDat = null == std::string::npos
                                  ? "Standard\r\nt" + std::string(39, ' ') + "0  1\r\n"
                                  : eingabe.substr(null + 1);
  QUBFUZZ_CHECK(qubfuzz::writeFile(temp + "/Var.tmp", varTmp));
  QUBFUZZ_CHECK(qubfuzz::writeFile(temp + "/temp.dat", tempDat));

  QUBFUZZ_CHECK(StartwerteDateienSchreiben(temp).empty());
  std::size_t mitTrenner = 0;
  for (const std::string& z : cp::zeilenTeilen(varTmp)) mitTrenner += z.find("||") != z.npos;
  const std::string varText = platform::files::readFile(temp + "/var.dat").value_or("");
  QUBFUZZ_CHECK(varText.size() == mitTrenner * 202);
  for (std::size_t i = 0; i < mitTrenner; ++i) {
    const std::string z = varText.substr(i * 202, 202);
    QUBFUZZ_CHECK(z.substr(200) == "\r\n");
    QUBFUZZ_CHECK(z.substr(80, 40) == z.substr(120, 40) && z.substr(80, 40) == z.substr(160, 40));
  }

  const cp::Zeilen vorher = cp::zeilenTeilen(tempDat);
  const cp::Zeilen nachher = cp::zeilenLesen(temp + "/temp.dat").value_or(cp::Zeilen{});
  QUBFUZZ_CHECK(nachher.size() == vorher.size());
  const std::string t = "t" + std::string(39, ' ');
  for (std::size_t i = 0; i < vorher.size(); ++i) {
    if (vorher[i].compare(0, 40, t) != 0 || vorher[i].size() < 40) {
      QUBFUZZ_CHECK(nachher[i] == vorher[i]);
      continue;
    }
    // The other fields stay; a short line is filled with blanks.
    std::string alt = vorher[i];
    if (alt.size() < 140) alt.resize(140, ' ');
    std::string erwartet = alt;
    erwartet.replace(40, 40, "t0" + std::string(18, ' ') + "tEnde" + std::string(15, ' '));
    erwartet.replace(100, 40, "t0" + std::string(18, ' ') + "tEnde" + std::string(15, ' '));
    QUBFUZZ_CHECK(nachher[i] == erwartet);
  }
  QUBFUZZ_CHECK(!std::filesystem::exists(temp + "/range.tmp"));

  const std::string einmal = platform::files::readFile(temp + "/temp.dat").value_or("");
  QUBFUZZ_CHECK(StartwerteDateienSchreiben(temp).empty());
  QUBFUZZ_CHECK(platform::files::readFile(temp + "/temp.dat").value_or("") == einmal);
  QUBFUZZ_CHECK(platform::files::readFile(temp + "/var.dat").value_or("") == varText);
  return 0;
}
