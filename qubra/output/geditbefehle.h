// The commands of an output window on its elements besides the clipboard: the properties with a
// backup that a cancel puts back, the double click, the popup menu `popelemente` and its state,
// stamping, showing the relations, and the state of the main window's element menus with the
// creation tools' screen cursors. The window's own part is in `Tgedit` (geditbefehle.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qubra/output/geditmaus.h"

class QMenu;

namespace qubra {

class TMenuemodell;
class THauptfenster;

// ---- Creation tools ----

struct TWerkzeugeintrag {
  std::uint8_t werkzeug;  // the element kind
  const char* punkt;      // the main-menu item
  int cursor;             // the screen cursor while the tool is chosen
};
// The fifteen creation tools in the order of the kinds.
extern const TWerkzeugeintrag Werkzeugtabelle[15];
// The entry of a tool; nullptr for any other value of `Werkzeug`.
const TWerkzeugeintrag* WerkzeugeintragVon(std::int32_t werkzeug);

// ---- Menu state ----

// What the element menus of the main window depend on.
struct TAusgabemenuelage {
  bool editiermodus = false;         // the global edit mode
  bool fensterEditiermodus = false;  // the window is in edit mode
  bool gruppeSichtbar = true;        // the window's current group is shown
  bool projektwechsel = false;       // ProjektwechselLaeuft
  bool zeichnenGesperrt = false;
  bool projektFrischGeladen = false;
  int ausgewaehlt = 0;  // selected elements of the window
  bool ablageLeer = true;
};
// Sets the enabled states of the element items in the model.
void AusgabemenueSetzen(TMenuemodell& modell, const TAusgabemenuelage& lage);
// Checks the item of the chosen tool and clears the others.
void WerkzeugpunkteSetzen(TMenuemodell& modell, std::int32_t werkzeug);

// Every selected element takes the window's fill and line colour, pen width and pen style.
void StiftUebernehmen(TGeditMaus& fenster);

// ---- Properties ----

// The properties of `AktuellesElement`. Kinds below 28 are backed up first: a cancelled dialog
// puts the backup in the element's place with its name, group and picked points, and every
// reference to that place stays. Instruments keep what their dialogs changed.
void pmEigenschaftenClick(TGeditMaus& fenster);
// The backup around a properties dialog of `AktuellesElement`, shared by the openers: `zeigen`
// runs the dialog and says whether it ended with OK; otherwise the backup is put back as above.
// False without a current element.
bool MitSicherung(TGeditMaus& fenster, const std::function<bool(TAnimationselement&)>& zeigen);
// The double click: in development and edit mode with no pick pending, the properties of the
// current element (every other one deselected) or, on empty space, the window options.
void Doppelklick(TGeditMaus& fenster);

// ---- Popup menu ----

struct TPopupgruppe {
  std::int32_t tag;
  std::string text;
  bool checked = false;
  bool enabled = true;
};
struct TElementpopup {
  bool stempelnSichtbar = true, stempelnFrei = true, stempelnAngekreuzt = false;
  bool eigenschaftenFrei = true;
  bool nachhintenFrei = true, nachvorneFrei = true;
  bool gruppeFrei = true;
  std::vector<TPopupgruppe> gruppen;
};
// The popup's state for the window's selection; nullopt when nothing is selected, which leaves
// the menu as it was.
std::optional<TElementpopup> popelementePopup(TGeditMaus& fenster);
// Applies a state to the menu built by `ElementpopupBauen`; the group sub-items are rebuilt.
void ElementpopupSetzen(QMenu& menue, const TElementpopup& zustand);
// `pmStempelnClick`: the current element stamps when the item was unchecked.
void pmStempelnClick(TGeditMaus& fenster, bool warAngekreuzt);

// ---- Stamping and relations ----

// The stamping dialog: on OK the window's `Stempeln` and `Stempelschritt` (0, less or no number
// gives 1).
void StempelnEinstellen(TGeditMaus& fenster);
// Selects every element, marks its user zero points, and draws the follower lines, marks and
// zero-point lines.
void BeziehungenZeigen(TGeditMaus& fenster);

// Connects "&Stempeln...", "Beziehungen &zeigen" and the five "&Verbinden" items of the main menu
// to the active output window.
void GeditbefehleAnbinden(THauptfenster& form);

}  // namespace qubra
