/*
 * Supplies the editor's insertion lists, its find and replace on text, and the heights of its
 * three side lists. The lists are fixed and built on the first call; Einfuegetext turns an entry
 * into the text to insert. TextSuchen compares bytes, folding case through the CP1252 table when
 * asked, and AllesErsetzen repeats it over the text. ListenhoehenBerechnen shares a window height
 * among the command, measurement-command and variable lists, by which of them are open, their item
 * counts and their item heights.
 */
#include "qubra/coreprogram/editorhilfen.h"

#include <algorithm>
#include <cmath>

#include "platform/text/cp1252.h"
#include "qubra/coreprogram/zeilennormierer.h"

namespace qubra::coreprogram {

// Entries may carry a hint after the name, such as "(x): Winkel/rad"; Einfuegetext inserts only
// the part up to and including the bracket.
const std::vector<std::string>& NormaleBefehle() {
  static const std::vector<std::string> liste = {"Ablauf_Ruecksetzen",
                                                 "Ablauf_Zeigen",
                                                 "ArcCos (x): Winkel/rad",
                                                 "ArcCosinus (x): Winkel/°",
                                                 "ArcSin (x): Winkel/rad",
                                                 "ArcSinus (x): Winkel/°",
                                                 "ArcTan (x): Winkel/rad",
                                                 "ArcTangens (x): Winkel/°",
                                                 "Ausgabe ( ...)",
                                                 "Autoskalieren",
                                                 "Cos (Winkel/rad)",
                                                 "Cosinus (Winkel/°)",
                                                 "Dim ",
                                                 "Element_FuellFarbe ('El.',  ..., Farbe)",
                                                 "Element_LinienFarbe ('El.',  ..., Farbe)",
                                                 "Element_Sichtbar ('El.',  ..., 0 bzw. 1)",
                                                 "Graf_Loeschen ('Name')",
                                                 "Grafen_Loeschen",
                                                 "Mitt ()",
                                                 "Neu_Graf",
                                                 "Random",
                                                 "Random (n)",
                                                 "Round (Variable)",
                                                 "Schalter (Variable)",
                                                 "Schieber (Variable)",
                                                 "Schleifenzeit (Zeit/s)",
                                                 "Sin (Winkel/rad)",
                                                 "Sinus (Winkel/°)",
                                                 "Startwerte",
                                                 "Stempeln (Stempeln-Konstante)",
                                                 "Tan (Winkel/rad)",
                                                 "Tangens (Winkel/°)",
                                                 "Taster (Variable)",
                                                 "Trunc (Variable)",
                                                 "Video_Frame ('El.',  ..., Frame-Nr.)",
                                                 "Video_Intervall (Zeit/s)",
                                                 "Warte_Sek (Zeit/s)"};
  return liste;
}

const std::vector<std::string>& Messbefehle() {
  static const std::vector<std::string> liste = {"Anzahl_Mes(Anzahl)",
                                                 "Bit_Aus",
                                                 "Bit_Ein",
                                                 "CASSY_S",
                                                 "F_Länge",
                                                 "Import ('DateiName')",
                                                 "Init_Seriell (ComPort)",
                                                 "M_Bereich (,)",
                                                 "Maus_Seriell(ComPort)",
                                                 "Mausort",
                                                 "Mauszaehlen",
                                                 "Mes",
                                                 "Mes_P (Kanal)",
                                                 "Mes_P_Import",
                                                 "Mes_R (Kanal)",
                                                 "Mes_W",
                                                 "Mes_W_Seriell (ComPort)",
                                                 "Mes_Warte ()",
                                                 "Mes_WP (Kanal)",
                                                 "Mes_WP_Import (Spalte)",
                                                 "Original",
                                                 "Relais (Nummer)",
                                                 "Repro",
                                                 "S_Folg (,)",
                                                 "Seriell (ComPort, AliasName)",
                                                 "Sonar ()",
                                                 "Trigger(Wert, 'Richtung')",
                                                 "U_Generator (,)",
                                                 "U_Meter",
                                                 "Vor_Rück",
                                                 "Vorb (Ablage)",
                                                 "Vorb_Import (Ablage)",
                                                 "Vorb_Seriell (ComPort, Ablage)",
                                                 "Zaehlen"};
  return liste;
}

const std::vector<std::string>& Variablenliste() {
  static const std::vector<std::string> liste = {
      "Ablauf_An",    "Ablauf_Start", "FBlau",      "FDunkelBlau",    "FDunkelGelb",
      "FDunkelGrau",  "FDunkelGruen", "FDunkelRot", "FDunkelTuerkis", "FDunkelViolett",
      "FGelb",        "FGruen",       "FHellGrau",  "FRot",           "FSchwarz",
      "FTuerkis",     "FViolett",     "FWeiss",     "I100mA",         "I1A",
      "I300mA",       "I3A",          "Pi",         "Stempeln_Aus",   "Stempeln_Ein",
      "Stempeln_Neu", "Taste",        "U100V",      "U10V",           "U1V",
      "U300mV",       "U30V",         "U3V"};
  return liste;
}

// As a command, "Cos (Winkel/rad)" gives "Cos (" and "Random" gives "Random"; a variable entry is
// returned whole.
std::string Einfuegetext(std::string_view eintrag, bool istBefehl) {
  if (!istBefehl) return std::string(eintrag);
  const auto p = eintrag.find('(');
  return std::string(p == std::string_view::npos ? eintrag : eintrag.substr(0, p + 1));
}

namespace {

// Without `grossKlein`, each byte is lowered through the CP1252 table before comparing.
bool gleich(char a, char b, bool grossKlein) {
  if (grossKlein) return a == b;
  return platform::cp1252::toLower(static_cast<unsigned char>(a)) ==
         platform::cp1252::toLower(static_cast<unsigned char>(b));
}

}  // namespace

// The scan starts at `von`; a `von` past the last possible start gives nullopt. With `ganzesWort`,
// a match next to a name character is skipped and the scan goes on, so "ab" in "cab ab" is found
// at 4.
std::optional<std::size_t> TextSuchen(std::string_view text, std::string_view muster,
                                      std::size_t von, const Suchoptionen& o) {
  if (muster.empty() || muster.size() > text.size()) return std::nullopt;
  for (std::size_t p = von; p + muster.size() <= text.size(); ++p) {
    bool treffer = true;
    for (std::size_t i = 0; i < muster.size() && treffer; ++i)
      treffer = gleich(text[p + i], muster[i], o.grossKlein);
    if (!treffer) continue;
    if (o.ganzesWort) {
      const std::size_t e = p + muster.size();
      if ((p > 0 && istNamenszeichen(text[p - 1])) ||
          (e < text.size() && istNamenszeichen(text[e])))
        continue;
    }
    return p;
  }
  return std::nullopt;
}

// Searching resumes after the inserted text, so a replacement that contains the pattern cannot
// repeat for ever: "aXa" with "a" to "aa" gives "aaXaa" and returns 2. An empty pattern replaces
// nothing, because TextSuchen rejects it.
int AllesErsetzen(std::string& text, std::string_view muster, std::string_view ersatz,
                  const Suchoptionen& o) {
  int anzahl = 0;
  std::size_t von = 0;
  while (auto p = TextSuchen(text, muster, von, o)) {
    text.replace(*p, muster.size(), ersatz);
    von = *p + ersatz.size();
    ++anzahl;
  }
  return anzahl;
}

// Index 0 of `offen`, `n` and `h` is the command list, 1 the measurement list, 2 the variable
// list. Example: H=600, all open, n={37,34,33} and h=16 for each. The variables get max(36,
// min(532, round(0.25*525)=131)) = 131, and the measurement list also gets 131. The commands get
// 600-86-131-131 = 252. With n[0]=5 the commands take only 84, and the measurement list grows to
// 299.
Listenhoehen ListenhoehenBerechnen(int H, const std::array<bool, 3>& offen,
                                   const std::array<int, 3>& n, const std::array<int, 3>& h) {
  const bool befehle = offen[0], mess = offen[1], vars = offen[2];
  auto runden = [](double x) { return static_cast<int>(std::nearbyint(x)); };
  // The measurement list (i = 1, with the variable list as the other) or the variable list
  // (i = 2, with the measurement list as the other).
  auto nebenliste = [&](int i, bool andereOffen, int abzug) {
    // The lower bound of two items plus 4 px holds even when the share computed below is smaller.
    const int mindest = 2 * h[i] + 4;
    if (befehle) {
      const double anteil = andereOffen ? 0.25 : 0.33;
      return std::max(mindest, std::min(n[i] * h[i] + 4, runden(anteil * (H - 75))));
    }
    // Without the command list, two open side lists split the height in halves, and one alone
    // takes H-80.
    if (andereOffen) return std::max(mindest, static_cast<int>(0.5 * (H - abzug)));
    return H - 80;
  };
  Listenhoehen r;
  r.variablen = vars ? nebenliste(2, mess, 83) : 0;
  r.messbefehle = mess ? nebenliste(1, vars, 82) : 0;
  if (befehle) {
    // Each closed side list gives 3 px back to the command list.
    const int a = H - 86 - r.messbefehle - r.variablen + (mess ? 0 : 3) + (vars ? 0 : 3);
    if (mess) {
      r.befehle = std::min(a, n[0] * h[0] + 4);
      // When the command list needs less than its space, the measurement list takes the rest.
      r.messbefehle += a - r.befehle;
    } else {
      r.befehle = a;
    }
    // A window too low for the lists shows the command list empty, never negative.
    r.befehle = std::max(0, r.befehle);
  }
  return r;
}

}  // namespace qubra::coreprogram
