/*
 * Implements the template by converting each embedded UTF-8 section to CP1252 and splitting it
 * into lines.
 */
#include "qubra/coreprogram/kernvorlage.h"

#include "platform/text/cp1252.h"
#include "qubra/coreprogram/kernvorlage_texte.h"

namespace qubra::coreprogram {

namespace {

// The template files are UTF-8; kern.pas is CP1252.
Zeilen zeilen(std::string_view utf8) { return zeilenTeilen(platform::cp1252::fromUtf8(utf8)); }

}  // namespace

// Nothing is cached: every call repeats the conversion and the split and returns a new vector, so
// callers may change the lines freely.
Zeilen Kernvorlage::vorDemAusgabesatz() const { return zeilen(vorlagentexte::vor_dem_ausgabesatz); }
Zeilen Kernvorlage::nachDemAusgabesatz() const {
  return zeilen(vorlagentexte::nach_dem_ausgabesatz);
}
Zeilen Kernvorlage::bibliothek() const { return zeilen(vorlagentexte::bibliothek); }
Zeilen Kernvorlage::methodenBisKern() const { return zeilen(vorlagentexte::methoden_bis_kern); }
Zeilen Kernvorlage::rest() const { return zeilen(vorlagentexte::rest); }
Zeilen Kernvorlage::startwertFunktionen() const {
  return zeilen(vorlagentexte::startwertfunktionen);
}

}  // namespace qubra::coreprogram
