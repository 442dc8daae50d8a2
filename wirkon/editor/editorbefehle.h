// The editor's commands on objects: what a right click selects and which pop-up it opens, the
// sizes, styles, properties (with renaming), delete, select all, grid alignment, corners, the
// frame commands, the grid switches and the editor options. Plain logic on TEditor; the menus
// of the editor window call it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "wirkon/boxes/boxes.h"
#include "wirkon/core/visobj.h"
#include "wirkon/core/zustream.h"
#include "wirkon/editor/editor.h"
#include "wirkon/generator/kpoptionen.h"

namespace wirkon::editor {

// The pop-up menus of a right click in mode 0.
enum TPopUp : std::uint8_t {
  puEditor = 0,  // EditorPopUpMenu: empty space
  puSymbol,      // SymbolPopUpMenu
  puTextSymbol,  // TextSymbolPopUpMenu
  puPfeil,       // PfeilPopUpMenu
  puMehrere,     // MehrereSymbolePopUpMenu
  puBox,         // BoxPopUp
};

// Which pop-up a right click opens and the state of its items.
struct TKontextmenue {
  TPopUp Menue = puEditor;
  int Groesse = -1;  // the checked size item (0 to 2), -1 none
  bool Fett = false;
  bool Kursiv = false;
  bool Unterstrichen = false;
  bool EckpunktLoeschen = false;    // enabled: the arrow has corners
  bool AmRasterAusrichten = false;  // enabled in the menu of several objects
  bool Verankert = false;           // checked; every other frame item is then disabled
  bool BildNeuLaden = false;        // enabled
  bool Proportionen = false;        // enabled
};

// The grid items of the main menu and the editor pop-up.
struct TRastermenue {
  bool Verwenden = false;        // "Raster verwenden" checked
  bool Anzeigen = false;         // "Raster anzeigen" checked
  bool AnzeigenAktiv = false;    // both "Raster anzeigen" enabled
  bool AusrichtenAktiv = false;  // the pop-up's "am Raster ausrichten" enabled
  std::string HinweisVerwenden;  // hint of "&Raster verwenden" ("short|long")
  std::string HinweisAnzeigen;   // hint of "Raster an&zeigen" (empty while disabled)
};

// What the editor options dialog edits.
struct TEditoroptionen {
  std::uint8_t RasterVerwenden = 0;
  std::int16_t Rastergroesse = 12;
  std::uint8_t RasterAnzeigen = 1;
  std::uint8_t Standardgroesse = 0;
  bool AlleSymbole = false;  // "alle Symbole auf ... ändern"
  bool AllePfeile = false;   // "alle Pfeildicken auf ... ändern"
  core::TFont Schrift;
  bool SchriftFuerAlle = false;  // "diese Schriftart für alle Symbole setzen"
};

inline constexpr const char* kNameVorhanden =
    "Bezeichner schon vorhanden, verwende alten Bezeichner !";

class TEditorbefehle {
 public:
  explicit TEditorbefehle(TEditor& editor) : editor_(editor) {}

  // The right press in mode 0 on `objekt` (nullptr: empty space): adjusts the selection and
  // tells which pop-up to open. The object becomes Kontextobjekt.
  TKontextmenue RechtsKlick(core::TVisuellesObjekt* objekt, bool strg);
  // The frame menu's state for a frame.
  static TKontextmenue Rahmenmenue(const boxes::TPictureBox& r);

  // The commands of the pop-ups and the main menu.
  void GroesseSetzen(core::TSymbolgroesse groesse);
  void SchriftstilUmschalten(std::uint8_t stil);  // TFont::Stil bit of the pop-up's text symbol
  // Properties of an object (the pop-up's, or the double-clicked one).
  void Eigenschaften(core::TVisuellesObjekt* objekt);
  void ObjektLoeschen();
  void Allesauswaehlen();
  void AmRasterAusrichten();
  void EckpunktEinfuegen();
  void EckpunktLoeschen();

  // The frame commands, on the frame of the pop-up.
  void VerankertUmschalten();
  void EineEbeneNachVorne();
  void EineEbeneNachHinten();
  void GanzNachVorne();
  void GanzNachHinten();
  void RahmenEigenschaften();
  void ProportionenWiederherstellen();
  void BildNeuLaden();
  void RahmenLoeschen();

  void RasterVerwendenUmschalten();
  void RasterAnzeigenUmschalten();
  TRastermenue Rastermenue() const;

  // The options dialog's start values, and what OK takes over.
  TEditoroptionen Optionen() const;
  void OptionenUebernehmen(const TEditoroptionen& o);

  // The lines of "Liste aller Symbole".
  std::vector<std::string> SymbolListe() const;

  // The pop-up's object while it still belongs to the document, else nullptr.
  core::TVisuellesObjekt* Kontextobjekt() const;

  // The document's generator options (held by the document commands); their version word
  // goes to the symbol dialogs.
  generator::TKPOptionen* KPOptionen = nullptr;
  // The document's name and folder (the document commands supply them).
  std::function<std::string()> Dokumentname;
  std::function<std::string()> Dokumentordner;
  // Where pictures are looked for when the document has no folder.
  std::string Programmordner;
  // Error boxes, and the frame properties dialog (true on OK).
  std::function<void(const std::string&)> Fehlermeldung;
  std::function<bool(boxes::TPictureBox&)> RahmendialogZeigen;

 private:
  boxes::TPictureBox* KontextRahmen() const;
  // A command on the pop-up's arrow; on its frame unless anchored (true: it changed something).
  template <class F>
  void AmPfeil(F befehl);
  template <class F>
  void AmRahmen(F befehl);
  void Geaendert() { editor_.GeaendertSetzen(true); }
  void HoverAufheben();
  void TextsymbolEntfernen(core::TSymbol* symbol);

  TEditor& editor_;
  core::TVisuellesObjekt* kontext_ = nullptr;
};

}  // namespace wirkon::editor
