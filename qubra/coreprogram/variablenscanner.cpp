#include "qubra/coreprogram/variablenscanner.h"

#include "qubra/coreprogram/deklarationen.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/variablentabelle.h"
#include "qubra/coreprogram/zeilenmarke.h"

namespace qubra::coreprogram {

namespace {

bool istKernkopf(const std::string& zeile) {
  return enthaelt(zeile, "procedure kern;") || enthaelt(zeile, "procedure core;") ||
         enthaelt(zeile, "procedure kern_initialisierung;");
}

// The table is full at 500 names; a further name is left out (the generator reports it when the
// program is compiled).
void registrieren(Variablentabelle& tabelle, const std::string& zeile) {
  const std::string text = ohneMarke(zeile);
  if (beginntMit(text, "var ")) {
    for (const auto& d : varDeklarationen(text)) tabelle.eintragen(d.name, d.anzahl);
  } else if (beginntMit(text, "dim ")) {
    for (const auto& d : dimUmwandeln(text).deklarationen) tabelle.eintragen(d.name, d.anzahl);
  }
}

}  // namespace

Scanergebnis kernvariablenScannen(const Zeilen& pwk, const std::optional<Zeilen>& dwk,
                                  const std::optional<Zeilen>& varDat) {
  Scanergebnis r;
  Variablentabelle tabelle;
  r.kernvars.push_back("{P   0}var end_of_locals:boolean;");

  // Start values become implicit reals unless declared.
  if (varDat) {
    for (const auto& zeile : *varDat) {
      if (trimmen(zeile).empty()) continue;
      const std::string feld = spalten(zeile, 1, 40);
      if (enthaelt(feld, "[")) continue;
      tabelle.eintragen(klein(trimmen(bezeichnerNormieren(trimmen(feld)))), 1);
    }
  }

  // Pass 1: implicit variables.
  for (const auto& zeile : pwk)
    for (const auto& name : zugewieseneNamen(zeile)) tabelle.eintragen(name, 1);

  // Pass 2: the extensions' declarations, known to earlier output statements.
  bool an = false;
  for (const auto& zeile : pwk) {
    if (enthaelt(zeile, "procedure kern_initialisierung;")) an = true;
    if (an) registrieren(tabelle, zeile);
  }

  // Pass 3.
  bool kopieren = true;
  for (const auto& zeile : pwk) {
    const std::string text = ohneMarke(zeile);
    if (const auto liste = ausgabeArgumente(zeile)) {
      if (dwk) r.kernarry = ausgabeFeldliste(*dwk, *liste, tabelle);
    } else if (kopieren && beginntMit(text, "var ")) {
      registrieren(tabelle, zeile);
      r.kernvars.push_back(zeile);
    } else if (kopieren && beginntMit(text, "dim ")) {
      registrieren(tabelle, zeile);
      r.kernvars.push_back(markeVon(zeile) + dimUmwandeln(text).varZeile);
    } else if (!istKernkopf(zeile)) {
      // Declarations after a user's procedure or function header are its locals.
      if (beginntMit(text, "procedure ") || beginntMit(text, "function ")) kopieren = false;
    } else {
      kopieren = true;
    }
  }

  tabelle.doppelteStreichen();
  Zeilen implizit = impliziteDeklarationen(tabelle);
  // Without its first and last line ("end_of_locals", "begin_of_locals"): the declarations only.
  r.kernvars.insert(r.kernvars.end(), implizit.begin() + 1, implizit.end() - 1);
  r.kernvars.push_back("{P   0}var begin_of_locals:boolean;");
  return r;
}

void KernvariablenErmitteln(const std::string& tempverzeichnis) {
  const auto pfad = [&](std::string_view name) { return dateiIn(tempverzeichnis, name); };
  const Zeilen pwk = zeilenLesen(pfad("temp.pwk")).value_or(Zeilen{});
  const Scanergebnis r =
      kernvariablenScannen(pwk, zeilenLesen(pfad("temp.dwk")), zeilenLesen(pfad("var.dat")));
  zeilenSchreiben(pfad("kernvars.inc"), r.kernvars);
  zeilenSchreiben(pfad("kernarry.inc"), r.kernarry);
}

}  // namespace qubra::coreprogram
