/*
 * Builds the inputs the core-program tests feed to the preprocessor, generator and scanner, and
 * offers small line searches over their results. pwkAus runs the real preprocessing with the
 * standard switch line and keeps only its pwk lines. dwkMit and startwertzeile write the
 * fixed-width line formats of the variable and start-value files. mitFpcUebersetzen compiles a
 * Pascal text in its own temp folder and hands back the compiler output only on failure.
 */
#include "tests/qubra/coreprogram/kerntesthilfen.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/testenv.h"

namespace qubtest {

using namespace qubra::coreprogram;

Zeilen pwkAus(const Zeilen& programm, const Zeilen& init, const Zeilen& ausgabe) {
  return kernprogrammVorverarbeiten({programm, init, ausgabe}, StandardSchalterzeile).pwk;
}

// Each line holds the name cut or padded to 20 characters, 20 blanks, the fixed values -1 and 1,
// and 80 blanks. Any part of the name beyond character 20 is appended at the end, so a
// 25-character name leaves its last 5 characters there.
Zeilen dwkMit(const std::vector<std::string>& namen) {
  Zeilen z{"Standard"};
  for (const auto& n : namen) {
    std::string kopf = n.substr(0, 20);
    kopf.resize(20, ' ');
    std::string zeile = kopf + std::string(20, ' ') + "-1.0000000000000000 " +
                        "1.00000000000000000 " + std::string(80, ' ');
    if (n.size() > 20) zeile += n.substr(20);
    z.push_back(zeile);
  }
  return z;
}

// Each of the five fields is truncated or padded to exactly 40 characters, giving 200 in all. The
// fifth column therefore starts at character 161, the position lese_startwert in the test template
// copies from.
std::string startwertzeile(const std::string& variable, const std::string& vorgabe,
                           const std::string& letzter, const std::string& neu) {
  std::string z;
  for (const auto& f : {variable, std::string("Beschreibung"), vorgabe, letzter, neu}) {
    std::string s = f;
    s.resize(40, ' ');
    z += s;
  }
  return z;
}

bool hatZeile(const Zeilen& zeilen, const std::string& zeile) {
  for (const auto& z : zeilen)
    if (z == zeile) return true;
  return false;
}

Zeilen zeilenMit(const Zeilen& zeilen, const std::string& teil) {
  Zeilen r;
  for (const auto& z : zeilen)
    if (z.find(teil) != std::string::npos) r.push_back(z);
  return r;
}

// Every line, the last included, ends with "\n"; no lines give "".
std::string text(const Zeilen& zeilen) {
  std::string t;
  for (const auto& z : zeilen) t += z + "\n";
  return t;
}

// fpc is looked up on every call. The compiler runs inside the new folder, so its output files
// land there, and no unit path is given, so only standard units are found.
std::string mitFpcUebersetzen(const Zeilen& programm, const std::string& name, bool& verfuegbar) {
  verfuegbar = std::system("command -v fpc >/dev/null 2>&1") == 0;
  if (!verfuegbar) return {};
  const std::string ordner = makeTempDir("fpc_" + name);
  writeFile(ordner + "/" + name + ".pas", text(programm));
  const std::string befehl =
      "cd '" + ordner + "' && fpc -Mtp -O1 -dVER15 -vew " + name + ".pas > ausgabe.txt 2>&1";
  if (std::system(befehl.c_str()) == 0) return {};
  std::ifstream in(ordner + "/ausgabe.txt");
  std::stringstream s;
  s << in.rdbuf();
  return "fpc failed:\n" + s.str() + "\n--- program ---\n" + text(programm);
}

}  // namespace qubtest
