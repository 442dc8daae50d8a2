/*
 * Keeps one installed dialog per object kind and a single text dialog in function-local statics,
 * and fills the editor's change record around a dialog run. DialogMitAenderung first records the
 * old names, then runs the kind's dialog if one is installed. After that, AenderungEintragen
 * writes the outcome into the record.
 */
#include "wirkon/symbols/symboldialoge.h"

#include <array>

namespace wirkon::symbols {

namespace {

// The table is indexed directly by object kind. The setter ignores kinds above kLetzteObjektart,
// and the lookup answers nullptr for them.
std::array<Symboldialog, core::kLetzteObjektart + 1>& dialoge() {
  static std::array<Symboldialog, core::kLetzteObjektart + 1> d;
  return d;
}

Textdialog& textdialog() {
  static Textdialog d;
  return d;
}

}  // namespace

void SymboldialogSetzen(TObjektart art, Symboldialog dialog) {
  if (art <= core::kLetzteObjektart) dialoge()[art] = std::move(dialog);
}

const Symboldialog* SymboldialogSuchen(TObjektart art) {
  // An empty std::function counts as not installed, so removing a dialog makes the lookup return
  // nullptr.
  if (art > core::kLetzteObjektart || !dialoge()[art]) return nullptr;
  return &dialoge()[art];
}

void TextdialogSetzen(Textdialog dialog) { textdialog() = std::move(dialog); }

const Textdialog* TextdialogSuchen() { return textdialog() ? &textdialog() : nullptr; }

void AenderungEintragen(const TSymbol& symbol, int ergebnis, Namensfelder felder,
                        TVO_EinstellungsAenderung& a) {
  a.Geaendert = ergebnis;
  if (ergebnis == mrOK) {
    a.Akzeptiert = 1;
    a.NeuerName = symbol.Name;
    a.NeuerAbgeleiteterName = symbol.AbgeleiteterName;
    a.NameGeaendert = felder.Name ? 1 : 0;
    a.AbgeleiteterNameGeaendert = felder.AbgeleiteterName ? 1 : 0;
  } else {
    a.Akzeptiert = 0;
    a.NameGeaendert = 0;
    a.AbgeleiteterNameGeaendert = 0;
    // When the result is anything but OK, the old and new names are both set to the symbol's
    // current names, so the editor sees no rename.
    a.AlterName = a.NeuerName = symbol.Name;
    a.AlterAbgeleiteterName = a.NeuerAbgeleiteterName = symbol.AbgeleiteterName;
  }
}

int DialogMitAenderung(TSymbol& symbol, std::uint16_t versionswort, Namensfelder felder,
                       TVO_EinstellungsAenderung& a) {
  // The old names must be taken before the dialog runs, because on OK the dialog writes the new
  // names into the symbol.
  a.AlterName = symbol.Name;
  a.AlterAbgeleiteterName = symbol.AbgeleiteterName;
  const Symboldialog* dialog = SymboldialogSuchen(symbol.Art);
  int ergebnis = dialog ? (*dialog)(symbol, versionswort) : mrAbbrechen;
  AenderungEintragen(symbol, ergebnis, felder, a);
  return ergebnis;
}

}  // namespace wirkon::symbols
