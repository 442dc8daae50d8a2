/*
 * Maps element kinds, slider subtypes and connection kinds to display strings, falling back to a
 * caller-supplied default, and applies the naming rules across all output windows. The name
 * generator and the validity check both go through one shared scan over every element of every
 * output window, skipping a given element. The generator gathers every other name into a set
 * first; the check stops at the first exact match. Names are compared as plain std::string, so
 * case and blanks count.
 */
#include "qubra/elements/elementnamen.h"

#include <unordered_set>
#include <utility>

#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"

namespace qubra {

std::string ElementtypBezeichnung(std::uint8_t typ, std::string bisher) {
  switch (typ) {
    case etLinie:
      return "Linie";
    case etRechteck:
      return "Rechteck";
    case etDreieck:
      return "Dreieck";
    case etVideo:
      return "Video";
    case etBreitpfeilNeu:
    case etBreitpfeil:
      return "Breitpfeil";
    case etVektor:
      return "Vektor";
    case etFeder:
      return "Feder";
    case etRechteckkette:
      return "Rechteckkette";
    case etBitmap:
      return "Bitmap";
    case etKreis:
      return "Kreis";
    case etUhr:
      return "Uhr";
    case etText:
      return "Text";
    case etSkala:
      return "Skala";
    case etReihenvektor:
      return "Reihenvektor";
    case etBenutzerBitmap:
      return "Ben. Bitmap";
    case etGrossanzeige:
      return "Großanzeige";
    case etSchieber:
      return "Schieber";
    case etGraphenfenster:
      return "Graphenfenster";
    case etZeiger:
      return "Zeiger";
    case etBalken:
      return "Balken";
    default:
      return bisher;
  }
}

std::string ElementBezeichnung(const TAnimationselement& e, std::string bisher) {
  // Only kind etSchieber is split by Untertyp: 505, 506 and 507 get their own names, and any other
  // subtype returns bisher rather than "Schieber".
  if (e.Typ != etSchieber) return ElementtypBezeichnung(e.Typ, std::move(bisher));
  switch (e.Untertyp()) {
    case 505:
      return "Schieber";
    case 506:
      return "Schalter";
    case 507:
      return "Taster";
    default:
      return bisher;
  }
}

std::string VerbindungsartBezeichnung(std::uint8_t art, std::string bisher) {
  switch (art) {
    case vaFixiert:
      return "fixiert";
    case vaAbsolut:
      return "absolut";
    case vaRelativ:
      return "relativ";
    case vaNachlaeufer:
      return "Nachläufer";
    case vaKonstForm:
      return "konst. Form";
    default:
      return bisher;
  }
}

namespace {

// Calls f with the name of every element of every output window other than `ausser`; stops when
// f returns true.
template <class F>
void AndereNamen(const TAnimationselement* ausser, F f) {
  const TVerweisliste* fensterliste = Elementhauptfenster.Ausgabefenster;
  if (!fensterliste) return;
  for (int i = 0; i < fensterliste->Anzahl(); ++i) {
    // Entries of the window list that are not a TElementfenster are skipped by the dynamic_cast.
    auto* fenster = dynamic_cast<TElementfenster*>(fensterliste->Element(i));
    if (!fenster) continue;
    const TObjektliste& elemente = fenster->Elemente();
    for (int j = 0; j < elemente.Anzahl(); ++j) {
      const auto* anderes = elemente.ElementAls<TAnimationselement>(j);
      // Null entries and the excluded element are skipped; f returning true leaves both loops at
      // once.
      if (anderes && anderes != ausser && f(anderes->Name)) return;
    }
  }
}

}  // namespace

std::string ElementnameVergeben(const TAnimationselement& e) {
  std::unordered_set<std::string> vergeben;
  AndereNamen(&e, [&vergeben](const std::string& name) {
    vergeben.insert(name);
    return false;
  });
  // With the default empty bisher, an element of unknown kind gets the base " ", giving names like
  // " 1".
  const std::string basis = ElementBezeichnung(e) + " ";
  // Example: if "Kreis 1" and "Kreis 3" exist elsewhere, n = 1 is taken and n = 2 yields "Kreis
  // 2"; gaps are filled before higher numbers.
  for (std::int32_t n = 1;; ++n) {
    std::string kandidat = basis + GanzzahlAlsText(n);
    if (!vergeben.count(kandidat)) return kandidat;
  }
}

bool ElementnameGueltig(const std::string& name, const TAnimationselement* e) {
  if (name.empty()) return false;
  bool vergeben = false;
  // The assignment stores and returns the comparison, so the scan stops at the first element
  // bearing the name with vergeben true; otherwise the last comparison, or the initial value when
  // there are no other elements, leaves it false.
  AndereNamen(e, [&](const std::string& anderer) { return vergeben = anderer == name; });
  return !vergeben;
}

}  // namespace qubra
