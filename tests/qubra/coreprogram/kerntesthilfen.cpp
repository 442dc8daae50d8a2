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

std::string text(const Zeilen& zeilen) {
  std::string t;
  for (const auto& z : zeilen) t += z + "\n";
  return t;
}

Zeilen Testvorlage::vorDemAusgabesatz() const {
  return {"var taste :Char;", "type pgm_lauf_modus=(pl_stop, pl_einzel, pl_lauf, pl_exit);",
          "  PVariable = ^TVariable;", "  TVariable = record"};
}

Zeilen Testvorlage::nachDemAusgabesatz() const {
  return {"              end;",
          "const wm_qubra_getdata = 1024 + 3;",
          "{R   0}var ausgabe:tvariable;",
          "           pgm_ablauf: pgm_lauf_modus;"};
}

Zeilen Testvorlage::bibliothek() const {
  return {"{P   0}var end_of_globals:boolean;",
          "var startwerte_einlesen: byte; Qubra_HWindow: longint; TD: string;",
          "    VideoIntervall__: real; VideoIntervallGesetzt__: boolean;",
          "procedure zuweisung(var ziel; var quelle; zielgr, quellgr: longint);",
          "begin move(quelle, ziel, zielgr) end;",
          "procedure uebergeben; begin end;",
          "procedure Nachrichten_auswerten(var t: char); begin t := #0 end;",
          "function sendmessage(h: longint; m, w: word; l: longint): longint;",
          "begin sendmessage := 0 end;",
          "function schieber(id: integer): real; begin schieber := id end;",
          "function schalter(id: integer): real; begin schalter := 0 end;",
          "procedure element_sichtbar_(n: string; w: real); begin end;",
          "procedure element_linienfarbe_(n: string; w: real); begin end;",
          "function sinus(w: real): real; begin sinus := sin(w * pi / 180) end;",
          "procedure schleifenzeit(z: real); begin end;"};
}

Zeilen Testvorlage::methodenBisKern() const {
  return {"procedure TKern_Kern;", "var ausg_wert: real;"};
}

Zeilen Testvorlage::rest() const {
  return {"begin", "  pgm_ablauf:=pl_lauf;", "  kern;", "end;", "begin", "  TKern_Kern;",
          "end."};
}

Zeilen Testvorlage::startwertFunktionen() const {
  return {"function trim(s: string): string; begin trim := s end;",
          "function lese_startwert: real; var z: string; w: real; c: integer;",
          "begin readln(source, z); val(copy(z, 161, entry_vars), w, c); lese_startwert := w end;"};
}

Zeilen testprogramm(const GenerierteTeile& teile) {
  GenerierteTeile ohneUnits = teile;
  ohneUnits.unitliste = "";
  return kernPasZusammensetzen(ohneUnits, Testvorlage(), false);
}

std::string mitFpcUebersetzen(const Zeilen& programm, const std::string& name, bool& verfuegbar) {
  verfuegbar = std::system("command -v fpc >/dev/null 2>&1") == 0;
  if (!verfuegbar) return {};
  const std::string ordner = makeTempDir("fpc_" + name);
  writeFile(ordner + "/" + name + ".pas", text(programm));
  const std::string befehl = "cd '" + ordner + "' && fpc -Mtp -O1 -dVER15 -vew " + name +
                             ".pas > ausgabe.txt 2>&1";
  if (std::system(befehl.c_str()) == 0) return {};
  std::ifstream in(ordner + "/ausgabe.txt");
  std::stringstream s;
  s << in.rdbuf();
  return "fpc failed:\n" + s.str() + "\n--- program ---\n" + text(programm);
}

}  // namespace qubtest
