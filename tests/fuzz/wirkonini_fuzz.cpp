// The model editor's INI file and registry from outside: reading never fails on content, the
// counted lists hold no more entries than their section has keys, texts keep their lengths, and
// what is written reads back the same. The same bytes as the registry give an INI file name, a
// plain one in the program folder.
#include <algorithm>
#include <string>

#include "platform/files/inifile.h"
#include "platform/files/registry.h"
#include "platform/text/cp1252.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "wirkon/programm/einstellungen.h"

namespace {

using wirkon::programm::TEinstellungen;

std::size_t laenge(const std::string& utf8) { return platform::cp1252::fromUtf8(utf8).size(); }

// A lone CR inside a line can be read but not written: it is written as a blank.
std::string alsGeschrieben(std::string s) {
  std::replace(s.begin(), s.end(), '\r', ' ');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string ordner = qubfuzz::scratch();
  const std::string ini = ordner + "/wirkon.ini";
  if (!qubfuzz::writeFile(ini, qubfuzz::bytes(data, size))) return 0;

  TEinstellungen e;
  if (wirkon::programm::EinstellungenLesen(e, ordner) != wirkon::programm::Leseergebnis::Gelesen)
    qubfuzz::fault("a readable file did not read");
  const platform::files::IniText text(std::string(qubfuzz::bytes(data, size)));
  if (e.Konstanten.size() > text.keys("Konstanten").size())
    qubfuzz::fault("more constants than keys");
  if (laenge(e.StandardAutor) > 30 || laenge(e.StandardOrdner) > 160)
    qubfuzz::fault("author or folder too long");
  for (const std::string& d : e.ZuletztGeoeffnet)
    if (laenge(d) > 160) qubfuzz::fault("recent file too long");

  platform::files::Registry registry(ordner + "/registry");
  if (!wirkon::programm::EinstellungenSchreiben(e, ordner, registry))
    qubfuzz::fault("the settings could not be written");
  TEinstellungen wieder;
  wirkon::programm::EinstellungenLesen(wieder, ordner);
  const auto gleich = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (alsGeschrieben(a[i]) != b[i]) return false;
    return true;
  };
  if (alsGeschrieben(e.StandardAutor) != wieder.StandardAutor ||
      alsGeschrieben(e.Dokumentordner) != wieder.StandardOrdner ||
      alsGeschrieben(e.Austauschordner) != wieder.Austauschordner ||
      e.InfoZeigen != wieder.InfoZeigen || e.StillerImport != wieder.StillerImport ||
      e.Qubra99Bevorzugen != wieder.Qubra99Bevorzugen || !gleich(e.Konstanten, wieder.Konstanten) ||
      !gleich(e.StandardSchlagwoerter, wieder.StandardSchlagwoerter) ||
      !gleich({e.ZuletztGeoeffnet.begin(), e.ZuletztGeoeffnet.end()},
              {wieder.ZuletztGeoeffnet.begin(), wieder.ZuletztGeoeffnet.end()}))
    qubfuzz::fault("written settings read back otherwise");

  if (!qubfuzz::writeFile(ordner + "/registry", qubfuzz::bytes(data, size))) return 0;
  TEinstellungen name;
  wirkon::programm::IniNameLesen(name, registry);
  const std::string& n = name.IniDateiname;
  if (n.empty()) qubfuzz::fault("no INI file name");
  if (n == "." || n == ".." || n.find_first_of("/\\") != std::string::npos)
    qubfuzz::fault("the INI file name leads out of the program folder");
  return 0;
}
