// The change record that a symbol's properties operation fills for the editor, and the seam
// through which the symbols reach their properties dialogs.
//
// Each kind's dialog is installed once at program start (the GUI does it; tests install
// scripted answers). A dialog fills its controls from the symbol, runs modally and, on OK only,
// writes the fields back and decides the symbol's state and colour index; it returns the modal
// result (1 OK, 2 Abbrechen). The symbol fills the change record around that call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "wirkon/core/definiti.h"
#include "wirkon/core/visobj.h"
#include "wirkon/core/zustream.h"

namespace wirkon::core {

struct TVO_EinstellungsAenderung {
  std::uint8_t Akzeptiert = 0;
  std::uint8_t NameGeaendert = 0;
  std::uint8_t AbgeleiteterNameGeaendert = 0;
  std::string AlterName;
  std::string NeuerName;
  std::string AlterAbgeleiteterName;
  std::string NeuerAbgeleiteterName;
  std::int32_t Geaendert = 0;  // the dialog's modal result
};

}  // namespace wirkon::core

namespace wirkon::symbols {

using core::TObjektart;
using core::TSymbol;
using core::TVO_EinstellungsAenderung;

inline constexpr int mrOK = 1;
inline constexpr int mrAbbrechen = 2;

// The dialog of one symbol kind: edits the symbol in place on OK, returns the modal result.
using Symboldialog = std::function<int(TSymbol& symbol, std::uint16_t versionswort)>;

// Installs (or, with an empty function, removes) the dialog of a kind. The text symbol's
// dialog has its own form below.
void SymboldialogSetzen(TObjektart art, Symboldialog dialog);
// nullptr when none is installed.
const Symboldialog* SymboldialogSuchen(TObjektart art);

// What the text symbol hands its dialog and takes back on OK.
struct TTextDialogDaten {
  std::string Text;
  core::TFont Schrift;
};
using Textdialog = std::function<int(TTextDialogDaten& daten)>;
void TextdialogSetzen(Textdialog dialog);
const Textdialog* TextdialogSuchen();

// Which names a kind's dialog edits.
struct Namensfelder {
  bool Name = false;              // the dialog has a name field
  bool AbgeleiteterName = false;  // and derives the rate-of-change name from it
};

// Takes the old names, runs the installed dialog of the symbol's kind and fills the record:
// on OK the new names and the flags of `felder`, otherwise nothing changed. A kind without an
// installed dialog answers Abbrechen. Returns the modal result.
int DialogMitAenderung(TSymbol& symbol, std::uint16_t versionswort, Namensfelder felder,
                       TVO_EinstellungsAenderung& aenderung);

// Fills the record for a dialog that ended with `ergebnis`.
void AenderungEintragen(const TSymbol& symbol, int ergebnis, Namensfelder felder,
                        TVO_EinstellungsAenderung& aenderung);

}  // namespace wirkon::symbols
