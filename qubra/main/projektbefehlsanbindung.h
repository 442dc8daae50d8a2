// The project commands on the main window: what they need of it beyond the project folder's
// interface, and the main window's entries into them (command line, hand-over).
#pragma once

#include "qubra/main/qubrain.h"
#include "qubra/project/projektbefehle.h"

#include <utility>

namespace qubra {

inline TProjektbefehle& ProjektbefehleVerbinden(Tqubraform& form) {
  TProjektbefehlsdienste d;
  d.LetzteDateien = &form.LetzteDateien;
  d.LetzteDateienAnzahl = &form.LetzteDateienAnzahl;
  d.AlleFensterSchliessen = [&form] { form.AlleFensterSchliessen(); };
  d.TempdateienLoeschen = [&form] { form.TempdateienLoeschen(); };
  d.TempverzeichnisVorbereiten = [&form] { form.TempverzeichnisVorbereiten(); };
  d.Argumente = [] { return Aufrufparameter.argumente; };
  TProjektbefehle& b = ProjektbefehleAnbinden(form, std::move(d));
  form.ProjektOeffnen = [&b](const std::string& pfad) { b.OeffnenAusUebergabe(pfad); };
  form.ProjektSpeichern = [&b] { return b.Speichern(); };
  return b;
}

}  // namespace qubra
