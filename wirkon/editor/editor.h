// The model editor's drawing logic: the document's diagram and frames, the selection, and the
// mouse state machine that places symbols, draws arrows, selects, moves and makes frames. The
// window feeds it mouse events and shows its cursor, hint and drawing area; tests drive it alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiobjects.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/listen.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/editor/markrahm.h"

namespace wirkon::editor {

using core::TPoint;

enum TEditorModus : std::uint8_t {
  emBearbeiten = 0,
  emMarkierungsrahmen = 1,
  emSymbolSetzen = 2,
  emPfeilanfang = 3,
  emPfeilZiehen = 4,
  emVerschieben = 5,
  emAngeklickt = 6,
  emRahmengroesseAendern = 7,
  emRahmenAufziehen = 8,
  emRahmenErzeugen = 9,
};

// Cursor numbers: 0 the default, 1 to 13 the editor's own, then the system's.
enum TCursor : int {
  crStandard = 0,
  crKonstante = 1,
  crPfeilStart = 10,
  crEckpunkt = 11,
  crPfeilEnde = 12,
  crBox = 13,
  crNoDrop = 20,
  crGroesseNWSO = 21,
  crGroesseNS = 22,
  crGroesseWO = 23,
  crGroesseNOSW = 24,
};

inline constexpr const char* kHinweisBearbeiten = "Bearbeitungs-Modus";

class TEditor {
 public:
  TEditor();
  ~TEditor();
  TEditor(const TEditor&) = delete;
  TEditor& operator=(const TEditor&) = delete;

  // Replaces the document's diagram and frames (the editor owns them from now on).
  void DokumentSetzen(std::unique_ptr<core::TListeVisuellerObjekte> diagramm,
                      std::unique_ptr<boxes::TBoxList> rahmen);

  void ModusSetzen(TEditorModus m);
  void Neuzeichnen();
  bool HervorhebungAktualisieren(TPoint p);
  void MauszustandAktualisieren();
  void GeaendertSetzen(bool flag);
  void AuswahlVerschieben(TPoint p);
  bool SymbolPasst(TPoint p) const;

  // Mouse events of the drawing area at the reported position.
  void MausGedrueckt(bool links, bool strg, TPoint p);
  void MausBewegt(TPoint p);
  void MausLosgelassen(bool links, bool strg, TPoint p);
  void Doppelklick(TPoint p);

  // The grid applies only with a usable size; a size of 0 or below acts as grid use off.
  bool RasterAktiv() const { return RasterVerwenden != 0 && Rastergroesse > 0; }

  // Call points of the object commands: the properties command of an object and the pop-up
  // menu at a right click (object or nullptr for the editor menu; Ctrl held).
  std::function<void(core::TVisuellesObjekt&)> EigenschaftenAufruf;
  std::function<void(core::TVisuellesObjekt*, TPoint, bool strg)> KontextmenueAufruf;
  // Called by GeaendertSetzen; the document menu enables "&Speichern" through it.
  std::function<void(bool)> GeaendertMeldung;
  // Moves the screen pointer by a correction; false when the display does not allow it, and
  // the correction is then added to the following reported positions.
  std::function<bool(int dx, int dy)> ZeigerVersetzen;

  platform::gdi::Bitmap Bild;  // the drawing area
  platform::gdi::DeviceContext Canvas;

  std::uint8_t RasterVerwenden = 0;
  std::int16_t Rastergroesse = 12;
  std::uint8_t RasterAnzeigen = 1;
  int RestX = 0;
  int RestY = 0;
  int LetzteX = 0;
  int LetzteY = 0;
  TPoint KlickPunkt{};
  TEditorModus Modus = emBearbeiten;
  core::TObjektart SymbolArt = core::oaKonstante;
  std::uint8_t Standardgroesse = 0;
  core::TFont Schrift;
  std::array<std::uint16_t, 11> Namenszaehler{};
  std::uint8_t SymbolGesetzt = 1;
  int GemerkterCursor = crStandard;
  int AnkerX = 0;
  int AnkerY = 0;
  std::uint8_t AuswahlImBild = 0;
  core::TVisuellesObjekt* HoverObjekt = nullptr;
  std::unique_ptr<core::TPfeil> NeuerPfeil;
  std::unique_ptr<core::TListeVisuellerObjekte> Diagramm;
  std::unique_ptr<boxes::TBoxList> Rahmenliste;
  core::TListeAufVisuelleObjekte Auswahl;
  std::unique_ptr<TMarkierungsRahmen> Auswahlrahmen;
  std::unique_ptr<core::TListeAufVisuelleObjekte> Rahmenauswahl;
  std::uint8_t Umschalten = 0;
  std::uint8_t KlickIgnorieren = 0;
  std::uint8_t Griff = 0;
  std::uint8_t Erzwungen = 0;
  std::unique_ptr<boxes::TBoxCreator> Rahmenersteller;
  std::uint8_t DokumentGeaendert = 0;

  // What the window shows: the image's cursor and hint, and the screen cursor that overrides
  // it (crStandard: none).
  int Cursor = crStandard;
  int Bildschirmcursor = crStandard;
  std::string Bildhinweis;
  // The correction a display without pointer moves still owes.
  TPoint Zeigerkorrektur{};

 private:
  bool ZeigerRasten() const;
  TPoint Position(TPoint gemeldet) const;
  core::TSymbol* SymbolUnterMaus() const;
  boxes::TPictureBox* RahmenUnterMaus() const;
  boxes::TPictureBox* Groessenrahmen = nullptr;  // the frame of mode 7
  void AuswahlLeeren();
  void LinksGedrueckt(bool strg, TPoint p);
  void RechtsGedrueckt(bool strg, TPoint p);
  void SymbolSetzen(TPoint p);
};

// The cursor of a kind that mode 2 places.
int SymbolCursor(core::TObjektart art);
// The sizing cursor of a frame handle.
int GriffCursor(std::uint8_t griff);

}  // namespace wirkon::editor
