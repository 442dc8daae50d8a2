/*
 * Holds the tool bar's buttons as two constant tables in display order, and resolves for a button
 * the menu item it runs in the current mode and for the kind of the active child window.
 */
#include "qubra/main/werkzeugleiste.h"

#include "qubra/base/menuezustand.h"

namespace qubra {

namespace {

// Each hint ends in "|", so its status text part is empty; in the back table bgitteranzeigen is
// the only toggle button.
constexpr TWerkzeugknopf kVorne[] = {
    {"bladen", "Öffnen|", false, "moeffnen", "moeffnen_runtime"},
    {"bspeichern", "Speichern|", false, "mspeichern", "mspeichern"},
    {"bwirkonladen", "Wirkon laden|", false, "mWirkonladen1", "mWirkonladen1"},
    {"bbeenden", "Beenden|", false, "mbeenden", "mBeenden_runtime"},
    {"bmodus", "zum Sofortstart-Modus wechseln|", false, "mmodus", "mmodus_runtime"},
};

constexpr TWerkzeugknopf kHinten[] = {
    {"bgitteranzeigen", "Gitter anzeigen|", true, "mGitteranzeigen", "mGitteranzeigen"},
    {"bAndereFenster", "Andere Ausgabefenster|", false, {}, {}},
    {"bAusgabefensterVorher", "ein Ausgabefenster hoch|", false, {}, {}},
    {"bAusgabefensterNachher", "ein Ausgabefenster runter|", false, {}, {}},
    {"bEbenenGruppen", "Ebenen|", false, {}, {}},
    {"bEbenenGruppeHoch", "eine Ebene hoch|", false, {}, {}},
    {"bEbenenGruppeRunter", "eine Ebene runter|", false, {}, {}},
    {"bdrucken", "Aktives Fenster drucken|", false, "mdrucken", "mDrucken_runtime"},
    {"bscreenshot", "Screenshot speichern unter|", false, "mScreenshotspeichern",
     "mScreenshotspeichern_runtime"},
    {"bausschneiden", "Ausschneiden|", false, "*", "*"},
    {"bkopieren", "Kopieren|", false, "*", "*"},
    {"beinfuegen", "Einfügen|", false, "*", "*"},
};

}  // namespace

std::span<const TWerkzeugknopf> WerkzeugknoepfeVorne() { return kVorne; }
std::span<const TWerkzeugknopf> WerkzeugknoepfeHinten() { return kHinten; }

std::string_view Zwilling(const TWerkzeugknopf& knopf, bool entwicklungsmodus,
                          std::uint8_t aktivesKind) {
  // A plain name, or an empty one for a button with its own command, comes back as it stands.
  const std::string_view z = entwicklungsmodus ? knopf.zwilling : knopf.zwillingSofortstart;
  if (z != "*") return z;
  const bool ausgabe = aktivesKind == FensterartAusgabe;
  // For "*" only an output window or an editor has items: bkopieren gives "mKopieren2" with an
  // output window active, "mKopieren1" with an editor, and empty with any other kind.
  if (!ausgabe && aktivesKind != FensterartEditor) return {};
  if (knopf.name == "bausschneiden") return ausgabe ? "mAusschneiden2" : "mAusschneiden1";
  if (knopf.name == "bkopieren") return ausgabe ? "mKopieren2" : "mKopieren1";
  if (knopf.name == "beinfuegen") return ausgabe ? "mEinfuegen2" : "mEinfuegen1";
  // A "*" button other than the three editing ones has no item.
  return {};
}

}  // namespace qubra
