/*
 * Supplies the fixed Pascal text that testprogramm joins with the generated pieces through
 * kernPasZusammensetzen. vorDemAusgabesatz ends inside an open record TVariable and
 * nachDemAusgabesatz begins with its end;, so only field declarations fit between them. bibliothek
 * stubs the runtime routines the generated code calls. methodenBisKern and rest wrap the core into
 * TKern_Kern and call it from the main program.
 */
#include "tests/qubra/coreprogram/testvorlage.h"

namespace qubtest {

using namespace qubra::coreprogram;

Zeilen Testvorlage::vorDemAusgabesatz() const {
  return {"var taste :Char;", "type pgm_lauf_modus=(pl_stop, pl_einzel, pl_lauf, pl_exit);",
          "  PVariable = ^TVariable;", "  TVariable = record"};
}

Zeilen Testvorlage::nachDemAusgabesatz() const {
  return {"              end;", "const wm_qubra_getdata = 1024 + 3;",
          "{R   0}var ausgabe:tvariable;", "           pgm_ablauf: pgm_lauf_modus;"};
}

// zuweisung moves zielgr bytes from quelle and ignores quellgr. schieber returns the slider's own
// number, so its value is known without a window.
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
  // ausg_wert is local to TKern_Kern; the generated code for self-defined variables assigns to it.
  return {"procedure TKern_Kern;", "var ausg_wert: real;"};
}

// The first begin..end; is the body of TKern_Kern: it sets the run mode and calls kern. The second
// block is the main program, which calls TKern_Kern.
Zeilen Testvorlage::rest() const {
  return {"begin", "  pgm_ablauf:=pl_lauf;", "  kern;", "end;", "begin", "  TKern_Kern;", "end."};
}

Zeilen Testvorlage::startwertFunktionen() const {
  return {"function trim(s: string): string; begin trim := s end;",
          "function lese_startwert: real; var z: string; w: real; c: integer;",
          "begin readln(source, z); val(copy(z, 161, entry_vars), w, c); lese_startwert := w end;"};
}

// Works on a copy with an empty unit list, so kern.pas compiles without the runtime units.
Zeilen testprogramm(const GenerierteTeile& teile) {
  GenerierteTeile ohneUnits = teile;
  ohneUnits.unitliste = "";
  return kernPasZusammensetzen(ohneUnits, Testvorlage(), false);
}

}  // namespace qubtest
