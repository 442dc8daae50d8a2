// What the point-connection frame shows, worked out without widgets: the pick lists of a window's
// variables and elements, the translations between list entries, element list indexes and point
// codes, the visibility rules of its groups and the page sizes the properties dialog takes from
// it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qubra {

class TObjektliste;

// First entries of the lists; "[ konstant ]" is the connection's own text (punktverbindung.h).
inline constexpr std::string_view NullEintrag = "[ 0 ]";
inline constexpr std::string_view KeinesEintrag = "[ keines ]";
inline constexpr std::string_view VersatzEintrag = "[ Versatz ]";
// A "[ Versatz ]" axis's alternative variable in the binding.
inline constexpr std::string_view VersatzAlt = "[ konstant ]=1";

// ---- Pick lists ----

struct TVerbindungslisten {
  // Variables: "[ 0 ]" or "[ konstant ]" first (not the two alternative lists), then temp.dwk.
  std::vector<std::string> RelativDx, RelativDy, AbsolutX, AbsolutY, AbsolutXWie, AbsolutYWie;
  // Element names in list order, for the kinds each list holds.
  std::vector<std::string> NachlaeuferElement, AbsolutXIn, AbsolutYIn, AbsolutRelNullpunkt;
  // "[ keines ]", then the names of the elements of kinds 12 to 27.
  std::vector<std::string> SkalaReferenzName;
};

// The lists from the variable names of temp.dwk and the window's elements (the edited element
// among them).
TVerbindungslisten VerbindungslistenBerechnen(const std::vector<std::string>& variablen,
                                              const TObjektliste& elemente);

// ---- Entries and elements ----

// The element lists and the kinds each counts: followed elements 12 to 27, relative zero points
// 12 to 27 and 31, in-windows 31 and 33.
enum class TElementliste { Nachlaeufer, RelNullpunkt, InFenster };
bool ImElementliste(TElementliste liste, std::uint8_t typ);

// The list index of the element behind entry `eintrag`; 0 for -1 (an empty list) and for an
// entry past the counted elements.
int ListenElement(TElementliste liste, const TObjektliste& elemente, int eintrag);
// The entry of the element at list index `index`: the counted elements among 0 to `index`,
// minus 1; entry 0 for -1 (no reference).
int ListenEintrag(TElementliste liste, const TObjektliste& elemente, int index);

inline int NachlaeuferlistenElement(const TObjektliste& l, int eintrag) {
  return ListenElement(TElementliste::Nachlaeufer, l, eintrag);
}
inline int NachlaeuferlistenIndex(const TObjektliste& l, int index) {
  return ListenEintrag(TElementliste::Nachlaeufer, l, index);
}
inline int RelNullpunktlistenElement(const TObjektliste& l, int eintrag) {
  return ListenElement(TElementliste::RelNullpunkt, l, eintrag);
}
inline int RelNullpunktlistenIndex(const TObjektliste& l, int index) {
  return ListenEintrag(TElementliste::RelNullpunkt, l, index);
}
inline int InFensterlistenElement(const TObjektliste& l, int eintrag) {
  return ListenElement(TElementliste::InFenster, l, eintrag);
}
inline int InFensterlistenIndex(const TObjektliste& l, int index) {
  return ListenEintrag(TElementliste::InFenster, l, index);
}

// ---- Points ----

// The point lists: of a followed element (also the scale's reference point) and of a relative
// zero point, whose graph window lists the frame's assignments instead.
enum class TPunktliste { Nachlaeufer, RelNullpunkt };
// The entries for a chosen element of kind `typ`; `zuordnungen` are the entries of the frame's
// x assignment list, which a graph window's zero-point list copies.
std::vector<std::string> Punktliste(TPunktliste liste, std::uint8_t typ,
                                    const std::vector<std::string>& zuordnungen = {});
// Entry to point code: a row vector's entries follow its on-screen labels ("P2" is code 2,
// "P3" code 1); a graph window's entry n is assignment n + 1, at least 1.
std::uint8_t Punktcode(std::uint8_t typ, int eintrag);
// Point code to entry, the inverse; a graph window's assignment n is entry n - 1, at least 0.
int Punkteintrag(std::uint8_t typ, std::uint8_t code);

// ---- Visibility rules ----

// An axis text names a variable unless it is "[ konstant ]", "[ Versatz ]" or empty.
bool AchseIstVariable(std::string_view text);

// What the absolute group shows for one axis text.
struct TAchsenanzeige {
  bool Faktor;       // the factor label and edit
  bool Pixel;        // the factor label reads as a pixel offset
  bool Alternative;  // the "alternative Skal." box, its label and the scaling panel
};
TAchsenanzeige Achsenanzeige(std::string_view text, bool polar);

// The relative group shows an axis's factor unless its text is "[ 0 ]" or empty.
bool RelativFaktorSichtbar(std::string_view text);

// ---- Page sizes ----

// The frame's group boxes stand at this left edge; the page control is 116 pixels wider than the
// visible box, the dialog's client 16 wider than the page control.
inline constexpr int Gruppenlinks = 102;
inline constexpr int Seitenhoehe = 258;
// The page control's width for a visible group box whose right edge lies at `gruppenrechts`.
inline int Seitenbreite(int gruppenrechts) { return gruppenrechts - Gruppenlinks + 116; }
inline int Clientbreite(int seitenbreite) { return seitenbreite + 16; }
inline int Clienthoehe(int seitenhoehe) { return seitenhoehe + 76; }

}  // namespace qubra
