/*
 * Builds the pick lists of a point-connection frame from the window's variables and elements, and
 * translates between list entries, element indexes and point codes. VerbindungslistenBerechnen
 * asks ImElementliste which lists an element's kind belongs to. ListenElement and ListenEintrag
 * walk the same element list with the same test, so an entry and an element index map back and
 * forth. The point functions cover the points offered for a chosen element, and the last three
 * functions decide which axis controls show.
 */
#include "qubra/dialogs/verbindungslisten.h"

#include <algorithm>

#include "qubra/base/lvutils.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/punktverbindung.h"

namespace qubra {

namespace {

// A plain range test, so every kind code from etLinie through etBenutzerBitmap counts as a drawing
// element.
bool Zeichenelement(std::uint8_t typ) { return typ >= etLinie && typ <= etBenutzerBitmap; }

const TAnimationselement* ElementBei(const TObjektliste& elemente, int i) {
  // Both callers use the result directly, so every entry is taken to be an animation element.
  return elemente.ElementAls<TAnimationselement>(i);
}

}  // namespace

TVerbindungslisten VerbindungslistenBerechnen(const std::vector<std::string>& variablen,
                                              const TObjektliste& elemente) {
  TVerbindungslisten l;
  // The relative lists start with "[ 0 ]" and the absolute ones with "[ konstant ]". The two Wie
  // lists get no leading entry.
  l.RelativDx = {std::string(NullEintrag)};
  l.RelativDy = {std::string(NullEintrag)};
  l.AbsolutX = {std::string(Konstant)};
  l.AbsolutY = {std::string(Konstant)};
  for (auto* liste :
       {&l.RelativDx, &l.RelativDy, &l.AbsolutX, &l.AbsolutY, &l.AbsolutXWie, &l.AbsolutYWie})
    liste->insert(liste->end(), variablen.begin(), variablen.end());

  // "[ keines ]" comes first and the follower kinds follow, so entry n here is follower entry n -
  // 1.
  l.SkalaReferenzName = {std::string(KeinesEintrag)};
  // Elements are added in list order, which is the same order in which ListenElement and
  // ListenEintrag count.
  for (int i = 0; i < elemente.Anzahl(); ++i) {
    const TAnimationselement& e = *ElementBei(elemente, i);
    if (ImElementliste(TElementliste::Nachlaeufer, e.Typ)) {
      l.NachlaeuferElement.push_back(e.Name);
      l.SkalaReferenzName.push_back(e.Name);
    }
    if (ImElementliste(TElementliste::InFenster, e.Typ)) {
      l.AbsolutXIn.push_back(e.Name);
      l.AbsolutYIn.push_back(e.Name);
    }
    if (ImElementliste(TElementliste::RelNullpunkt, e.Typ)) l.AbsolutRelNullpunkt.push_back(e.Name);
  }
  return l;
}

bool ImElementliste(TElementliste liste, std::uint8_t typ) {
  switch (liste) {
    case TElementliste::Nachlaeufer:
      return Zeichenelement(typ);
    case TElementliste::RelNullpunkt:
      return Zeichenelement(typ) || typ == etGraphenfenster;
    case TElementliste::InFenster:
      return typ == etGraphenfenster || typ == etBalken;
  }
  // Reached only for a value outside the enum.
  return false;
}

int ListenElement(TElementliste liste, const TObjektliste& elemente, int eintrag) {
  // A negative entry gives 0, the same as an entry past the counted elements.
  if (eintrag < 0) return 0;
  // Starts at -1 so that the first matching element becomes entry 0. For InFenster over the kinds
  // graph window, line, bar, entry 1 is the bar, so the result is index 2.
  int gezaehlt = -1;
  for (int i = 0; i < elemente.Anzahl(); ++i) {
    if (!ImElementliste(liste, ElementBei(elemente, i)->Typ)) continue;
    if (++gezaehlt == eintrag) return i;
  }
  return 0;
}

int ListenEintrag(TElementliste liste, const TObjektliste& elemente, int index) {
  if (index < 0) return 0;
  // Indexes past the end are clamped to the last element. On an empty list bis is -1, the loop is
  // skipped and the result is -1.
  const int bis = std::min(index, elemente.Anzahl() - 1);
  int gezaehlt = 0;
  for (int i = 0; i <= bis; ++i)
    if (ImElementliste(liste, ElementBei(elemente, i)->Typ)) ++gezaehlt;
  // For an index whose element is not counted, this gives the entry of the nearest counted element
  // before it, or -1 if there is none.
  return gezaehlt - 1;
}

std::vector<std::string> Punktliste(TPunktliste liste, std::uint8_t typ,
                                    const std::vector<std::string>& zuordnungen) {
  // A graph window offers no follower points. Its zero-point list reuses the frame's assignments.
  if (typ == etGraphenfenster)
    return liste == TPunktliste::RelNullpunkt ? zuordnungen : std::vector<std::string>{};
  if (!Zeichenelement(typ)) return {};
  switch (typ) {
    case etVideo:
    case etBitmap:
    case etText:
    case etBenutzerBitmap:
      return {"P1"};
    case etReihenvektor:
      return {"P1", "P2", "P3"};
    default:
      return {"P1", "P2"};
  }
}

// Graph window: entry + 1, kept within 1 to 255. Entry 0 gives code 1 and entry -1 also gives 1.
std::uint8_t Punktcode(std::uint8_t typ, int eintrag) {
  if (typ == etGraphenfenster) return static_cast<std::uint8_t>(std::clamp(eintrag + 1, 1, 255));
  if (eintrag <= 0) return 0;
  // Row vector: entry 1 ("P2") is code 2 and entry 2 ("P3") is code 1. For other kinds, entries
  // from 1 up give code 1.
  if (eintrag == 1) return typ == etReihenvektor ? 2 : 1;
  return 1;
}

int Punkteintrag(std::uint8_t typ, std::uint8_t code) {
  // Round trip for a row vector: entry 2 gives code 1, which gives entry 2 again. Codes other than
  // 1 and 2 give entry 0.
  if (typ == etGraphenfenster) return std::max(code - 1, 0);
  if (code == 1) return typ == etReihenvektor ? 2 : 1;
  if (code == 2) return 1;
  return 0;
}

bool AchseIstVariable(std::string_view text) {
  return !text.empty() && text != Konstant && text != VersatzEintrag;
}

TAchsenanzeige Achsenanzeige(std::string_view text, bool polar) {
  const bool versatz = text == VersatzEintrag;
  // The factor shows for a variable and for an offset, except for an offset in polar mode.
  return {!text.empty() && text != Konstant && !(versatz && polar), versatz,
          AchseIstVariable(text)};
}

bool RelativFaktorSichtbar(std::string_view text) { return !text.empty() && text != NullEintrag; }

}  // namespace qubra
