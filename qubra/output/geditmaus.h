// The mouse and keyboard editing of an output window without widgets: the tool state machine
// (select, draw a new element, resize by a handle, rubber band, absolute zero point, move), hit
// testing, the redraw of what a drag touches, and the arrow keys. The window (gedit.h) forwards
// its events and supplies the screen, the cursor and the main window through `TGeditUmgebung`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qubra/base/lvutils.h"
#include "qubra/output/geditablauf.h"

namespace qubra {

class TAnimationselement;
class TElementfenster;
struct TElementanker;

// Key codes of the keyboard handling (the virtual-key numbers).
inline constexpr int vkReturn = 13;
inline constexpr int vkEscape = 27;
inline constexpr int vkLinks = 37;
inline constexpr int vkOben = 38;
inline constexpr int vkRechts = 39;
inline constexpr int vkUnten = 40;

// Modifier bits of a key or mouse event.
inline constexpr unsigned ssUmschalt = 1;
inline constexpr unsigned ssStrg = 2;
inline constexpr unsigned ssAlt = 4;

// Cursor shapes over the window: a handle code 0 to 4, the arrow, the zero-point cursor.
inline constexpr int crPfeil = -1;
inline constexpr int crNullpunkt = 3001;

// What the editing needs of the window, the screen and the main window besides the painting.
class TGeditUmgebung : public TAusgabeflaeche {
 public:
  // ---- The main window ----
  virtual bool Entwicklungsmodus() const = 0;
  virtual std::uint8_t Auswahlmodus() const = 0;
  virtual void AuswahlmodusSetzen(std::uint8_t modus) = 0;
  // The element clipboard: the copies, the window of the last cut (nullptr none) and the copies
  // of that window's whole list as it was before the cut.
  virtual TObjektliste& Elementablage() = 0;
  virtual const void*& Ausschneidefenster() = 0;
  virtual std::unique_ptr<TObjektliste>& Ausschneideliste() = 0;
  // The window that elements of this window name as theirs.
  virtual TElementfenster* Elementfenster() = 0;

  // ---- The window and the screen ----
  // A handle code 0 to 4, `crPfeil` or `crNullpunkt`.
  virtual void CursorZeigen(int form) = 0;
  // Positions between a left press and its release stay inside the client area.
  virtual void CursorBegrenzen(bool begrenzt) = 0;
  virtual void Fokussieren() {}
  virtual void RechteckInvalidieren(const TRechteck& r, bool loeschen) = 0;
  // BitBlt of the rectangle from the work bitmap to the window.
  virtual void AufFensterKopieren(const TRechteck& r) = 0;
  virtual void Piepen() = 0;
  virtual void Meldung(const std::string& text) = 0;

  // ---- Neighbours that join later; each does nothing until its owner is built ----
  // The window's own items of the main menu and the tool buttons.
  virtual void AusgabeMenueAktualisieren(bool /*nurWerkzeug*/) {}
  // The main window's menus as a whole.
  virtual void MenuesAktualisieren() {}
  // The element overview: its list, and its selection only.
  virtual void UebersichtAktualisieren() {}
  virtual void UebersichtAuswahlAktualisieren() {}
  // The layer window's "G&ruppe" button: a hit selects the element's whole group.
  virtual bool GanzeGruppeWaehlen() const { return false; }
  // The element popup at a window point, and the window options dialog.
  virtual void ElementmenueOeffnen(TPunkt /*ort*/) {}
  virtual void AusgabefensterOptionen() {}
  // The window's double-click command.
  virtual void Doppelklick() {}
  // The main window's key handlers.
  virtual void HauptfensterTasteRunter(int /*taste*/, unsigned /*umschalt*/) {}
  virtual void HauptfensterTastendruck(char /*zeichen*/) {}
  virtual void HauptfensterTasteHoch(int /*taste*/, unsigned /*umschalt*/) {}
};

enum class TMaustaste { Links, Rechts, Mitte };

// What element kinds that are built elsewhere add to the editing; empty entries do nothing.
struct TGeditMausErweiterungen {
  // A new element of a creation tool's kind; the four basic shapes need none of this.
  std::unique_ptr<TAnimationselement> (*ElementErzeugen)(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                         TFarbe linienfarbe, TFarbe fuellfarbe,
                                                         TElementfenster* fenster) = nullptr;
  // How far a spring, rectangle chain or wide arrow reaches beyond its points while dragged.
  std::int32_t (*Ausdehnung)(const TAnimationselement& e) = nullptr;
  // A row vector's extra reach around its tip picture (left, top, right, bottom).
  TRechteck (*ReihenvektorAusdehnung)(const TAnimationselement& e) = nullptr;
  // A row vector moves its third point and items by (dx, dy); and stores its item positions.
  void (*ReihenvektorVerschieben)(TAnimationselement& e, std::int32_t dx,
                                  std::int32_t dy) = nullptr;
  void (*PunktlagenUebernehmen)(TAnimationselement& e) = nullptr;
};
extern TGeditMausErweiterungen GeditMausErweiterungen;

class TGeditMaus {
 public:
  using DC = platform::gdi::DeviceContext;

  TGeditMaus(TGeditAblauf& ablauf, TGeditUmgebung& umgebung);
  ~TGeditMaus();
  TGeditMaus(const TGeditMaus&) = delete;
  TGeditMaus& operator=(const TGeditMaus&) = delete;

  // ---- Fields ----
  std::int32_t Werkzeug = 0;
  std::uint8_t GespeichertesWerkzeug = 0;
  TAnimationselement* AktuellesElement = nullptr;
  TPunkt Druckpunkt, Mauspunkt, Letzterpunkt;
  std::uint8_t UmschaltGedrueckt = 0, StrgGedrueckt = 0;
  std::uint8_t MausGedrueckt = 0, MausBewegt = 0;
  std::uint8_t DoppelklickErfolgt = 0;
  std::uint8_t NullpunktGewaehlt = 0;
  // The point a handle drag moves; only ever one the same press's hit returned.
  TPunkt* GezogenerPunkt = nullptr;

  // What a cut in this window left: the remaining elements in order, and the master and
  // reference graphs before the cut. A paste restores the list only while it is unchanged.
  struct TSchnittstand {
    std::vector<std::shared_ptr<const TElementanker>> Rest;
    std::int32_t Masterelement = -1, BezugsGraphX = -1, BezugsGraphY = -1;
  } Schnittstand;

  // ---- Events ----
  void FormMouseDown(TMaustaste taste, TPunkt p, unsigned umschalt);
  void FormMouseMove(TPunkt p);
  void FormMouseUp(TMaustaste taste, TPunkt p);
  void FormDblClick();
  // True when the key is used up (it goes no further).
  bool FormKeyDown(int taste, unsigned umschalt);
  void FormKeyPress(char zeichen);
  void FormKeyUp(int taste, unsigned umschalt);

  void AuswahlTreffen();
  void AbsolutenNullpunktKlick();
  void RahmenauswahlBeenden();
  int AnzahlAusgewaehlt() const;
  // An element of the list is about to be disposed: nothing may keep pointing at it.
  void ElementEntsorgt(const TAnimationselement* e);
  // A run starts: the element being drawn with a creation tool is dropped and no element is
  // current any more. A creation tool chosen but not yet used stays chosen.
  void ErstellungAbbrechen();
  // The element being drawn with a creation tool (not in the list yet); nullptr otherwise.
  const TAnimationselement* NeuesElement() const { return neu_.get(); }

  TGeditAblauf& Ablauf() { return ablauf_; }
  TGeditUmgebung& Umgebung() { return umgebung_; }
  // The properties dialog waits for a pick in this window.
  bool AuswahlOffen() const;

 private:
  TAnimationselement* an(int i) const;
  // The element whose zero point a click or the arrow keys set: the current one when selected,
  // else the first selected one.
  TAnimationselement* GewaehltesElement() const;
  bool Trifft(TAnimationselement& e, DC& dc, TPunkt p) const;
  bool GriffZaehlt(const TAnimationselement& e) const;
  DC& Zeichenflaeche(std::unique_ptr<DC>& fenster);
  // The move steps of the tools 1 to 11.
  void Ziehschritt(TAnimationselement* e, TRechteck& o, DC* fenster);
  void Loslassen();

  TGeditAblauf& ablauf_;
  TGeditUmgebung& umgebung_;
  std::unique_ptr<TAnimationselement> neu_;
  bool bandGezeigt_ = false;
};

// The rectangle grown by l, t, r, b pixels outwards.
TRechteck Vergroessert(const TRechteck& r, std::int32_t l, std::int32_t t, std::int32_t rr,
                       std::int32_t b);

}  // namespace qubra
