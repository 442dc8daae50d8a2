// The project commands on the main window: what they need of it beyond the project folder's
// interface, and the main window's entries into them (command line, hand-over).
#pragma once

#include "qubra/main/qubrain.h"
#include "qubra/project/projektbefehle.h"
#include "qubra/runcontrol/tempordner.h"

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
  // The start's and the hand-over's open, and the save on closing, check the temp folder as
  // the menu commands do; a refused save keeps the program open with its project.
  form.ProjektOeffnen = [&b, &form](const std::string& pfad) {
    if (TempordnerVorBefehl(&form)) b.OeffnenAusUebergabe(pfad);
  };
  form.ProjektSpeichern = [&b, &form] { return TempordnerVorBefehl(&form) && b.Speichern(); };
  return b;
}

}  // namespace qubra
