// The steps every module file's writer and reader share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qubra/files/dateihilfen.h"
#include "qubra/files/qubsave.h"

namespace qubra::moduldatei {

// The target checked (question, write access), the items, then the file replaced atomically. A
// failed write names `anzeigename` (the chosen target of a copy), else `pfad`.
template <class Inhalt>
int Schreiben(std::string_view typ, std::uint16_t bloecke, const std::string& pfad, bool ohneFrage,
              const std::string& anzeigename, Inhalt inhalt) {
  ContainerSchreiber w(typ, bloecke);
  if (const int c = w.Beginnen(pfad, ohneFrage, anzeigename); c != ergebnisOk) return c;
  inhalt(w);
  return w.Abschliessen();
}

// Module files have no settings block: their gates compare with build 1.
inline int Oeffnen(ContainerLeser& r, const std::string& pfad, std::string_view typ) {
  const int c = r.Oeffnen(pfad, typ);
  if (c == ergebnisOk) r.GespeicherteBuildnummerSetzen(1);
  return c;
}

// After the type's items: the counted blocks are skipped; 201 when anything ran past the end.
inline int Beenden(ContainerLeser& r, bool gelesen) {
  if (!gelesen) return r.BeschaedigtMelden();
  return r.Abschliessen();
}

}  // namespace qubra::moduldatei
