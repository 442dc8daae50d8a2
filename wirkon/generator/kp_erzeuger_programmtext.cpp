// The core program as a whole: header, block sequences of the methods, the freestyle block
// list, line writing and the delayed identifiers.
#include <algorithm>
#include <string>
#include <vector>

#include "wirkon/core/syntax.h"
#include "wirkon/generator/kp_erzeuger.h"
#include "wirkon/generator/kp_text.h"

namespace wirkon::generator {

using core::TSymbol;

// The 35 block names listed here follow BlockSchreiben's numbering: the name at index i is the
// block that case i writes. For example, 14 is Integrationsblock_rk("0.5*", true) and 33 is
// Integrationsblock_rk_QN("", true).
const std::array<std::string_view, TKP_Erzeuger::kFreistilBloecke> TKP_Erzeuger::Blocknamen = {
    "Initialisierungsblock",
    "StartRepeat",
    "Messblock",
    "Ausloeserblock",
    "WertuebernahmeFuerSammelgroessen",
    "VG_Merken_DQ",
    "Berechnungsblock_DQ(mit WU)",
    "Berechnungsblock_DQ(ohne WU)",
    "AusgabeBefehl",
    "Steuerblock",
    "Integrationsblock",
    "EndeRepeat",
    "SG_Merken",
    "Integrationsblock_DQ_EV",
    "Integrationsblock_rk(0.5,0.5)",
    "Integrationsblock_rk(1,0.5)",
    "Integrationsblock_rk(0.5,1)",
    "MW_Merken(Alt)",
    "MW_Merken(Neu)",
    "MW_Mitteln",
    "SG_Merken_rk(2)",
    "SG_Merken_rk(3)",
    "MW_Zurueckholen",
    "Integrationsblock_rk4",
    "Berechnungsblock_QN(mit WU,n. Mitteln)",
    "Berechnungsblock_QN(ohne WU,n. Mitteln)",
    "Berechnungsblock_QN(ohne WU,Mitteln)",
    "Ausgabeblock_QN",
    "WertelistenShiften_QN",
    "Integrationsblock_QN",
    "Integrationsblock_QN_EV",
    "Integrationsblock_rk_QN(0.5,0.5)",
    "Integrationsblock_rk_QN(0.5,1)",
    "Integrationsblock_rk_QN(1,0.5)",
    "Integrationsblock_rk4_QN",
};

namespace {

// Blocks beyond the freestyle list, used only by the automatic sequences.
enum : int {
  // These numbers start at 35, just after the last freestyle index 34, so they never reach
  // BlockSchreiben's cases. Erzeugen dispatches them itself.
  kBerFNmitNM = 35,
  kBerFNohneNM,
  kBerFNohneM,
  kAusgabeFN,
  kVorberechnungQN,
  kVorberechnungFN,
};

// "//" followed by 45 dashes: the rule line that frames the header.
const std::string kRegel = "//" + std::string(45, '-');

// The sequences of the quadratic approximation; the five-point one swaps its own blocks in.
const std::vector<int> kEulerQN = {0, 1, 3, 2, 4, 24, 4, 27, 9, 28, 29, 11};
// Compared with kEulerQN, the precomputation takes the place of the first calculation, and the
// calculation (24) moves after the shift (28), just before the control block.
const std::vector<int> kPseudoQN = {0, 1, 3, 2, 4, kVorberechnungQN, 4, 27, 28, 24, 9, 29, 11};
const std::vector<int> kEvQN = {0, 2, 1, 3, 4, 24, 27, 9, 28, 29, 2, 25, 30, 11};
const std::vector<int> kRkQN = {0, 2,  1,  3,  4,  24, 27, 9,  28, 31,
                                2, 26, 20, 32, 26, 21, 33, 25, 34, 11};

// With difference quotients (differentiation 0), the list is fixed per integration method: 1 is
// improved Euler, 2 is Runge-Kutta, and anything else is Euler; pseudo plays no part there.
// Otherwise a quadratic list is chosen, and for the five-point method its own blocks are swapped
// in. Example: five-point with Euler gives {0,1,3,2,4,35,4,38,9,28,29,11}.
std::vector<int> Folge(int integration, int differentiation, bool pseudo) {
  if (differentiation == 0) {
    switch (integration) {
      case 1:
        return {0, 2, 1, 3, 4, 6, 8, 9, 12, 10, 2, 5, 7, 13, 11};
      case 2:
        return {0,  2, 1, 3,  4,  6, 8,  12, 9,  14, 17, 2, 18,
                19, 5, 7, 20, 16, 7, 21, 15, 22, 7,  23, 11};
      default:
        return {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    }
  }
  // A copy, so the swap below never changes the shared constant lists.
  std::vector<int> f = integration == 1   ? kEvQN
                       : integration == 2 ? kRkQN
                       : pseudo           ? kPseudoQN
                                          : kEulerQN;
  // Only the calculation blocks 24–26, the output block 27 and the quadratic precomputation are
  // exchanged. Shifting and integration (28–34) are the same for both methods.
  if (differentiation == 2) {
    for (int& b : f) {
      switch (b) {
        case 24:
          b = kBerFNmitNM;
          break;
        case 25:
          b = kBerFNohneNM;
          break;
        case 26:
          b = kBerFNohneM;
          break;
        case 27:
          b = kAusgabeFN;
          break;
        case kVorberechnungQN:
          b = kVorberechnungFN;
          break;
        default:
          break;
      }
    }
  }
  return f;
}

// ASCII letters in lower case, every other character as it is (as identifiers compare).
std::string KleinOhneGross(std::string_view a) {
  std::string r(a);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Bytes at or above 0x80 never count as separators, so they stay inside a word and a character of
// several bytes is never split.
bool Trennzeichen(char c) {
  return static_cast<unsigned char>(c) < 0x80 && core::IstTrennzeichen(static_cast<char32_t>(c));
}

}  // namespace

// Does nothing until Erzeugen has set Zeilen. Einzeilig turns any line break inside the text into
// a blank, so each call adds exactly one line.
void TKP_Erzeuger::ZeileSchreiben(std::string_view text) {
  if (Zeilen) Zeilen->push_back(Einzeilig(Einrueckung + std::string(text)));
}

void TKP_Erzeuger::Einruecken() { Einrueckung += "  "; }

// Never shrinks below empty, so an extra Ausruecken leaves the indentation at zero instead of
// failing.
void TKP_Erzeuger::Ausruecken() {
  Einrueckung.resize(Einrueckung.size() >= 2 ? Einrueckung.size() - 2 : 0);
}

void TKP_Erzeuger::Kommentar(std::string_view text) {
  if (Optionen.Kommentare()) ZeileSchreiben(text);
}

// Value lists are used by both approximation methods; only the difference quotient does without
// them.
bool TKP_Erzeuger::MitWertelisten() const {
  return Optionen.DifferentiationWirksam() != dvDifferenzenquotient;
}

// The index is built once per Erzeugen, which clears gueltig. Keys are lower case, and try_emplace
// keeps an existing key, so for a name shared by several symbols the first one in chain order
// wins. mitSymbolen becomes true as soon as any non-empty name is entered.
const TKP_Erzeuger::Namensindex& TKP_Erzeuger::Namen() const {
  if (namen_.gueltig) return namen_;
  namen_.namen.clear();
  namen_.mitSymbolen = false;
  auto eintragen = [&](const TSymbol& s, const std::string& name, bool abgeleitet) {
    if (name.empty()) return;
    namen_.mitSymbolen = true;
    namen_.namen.try_emplace(KleinOhneGross(name), Namensfund{&s, abgeleitet});
  };
  for (auto* o = Objekte ? Objekte->Erstes : nullptr; o; o = o->Nachfolger) {
    switch (o->Art) {
      case core::oaKonstante:
      case core::oaPfeil:
      case core::oaSteuerwert:
      case core::oaText:
        continue;
      default:
        break;
    }
    // Every object kind not skipped above is handled as a TSymbol. Stocks and rates also enter
    // their derived name, marked as abgeleitet.
    const auto& s = static_cast<const TSymbol&>(*o);
    eintragen(s, s.Name, false);
    if (s.Art == core::oaSammelgroesse || s.Art == core::oaVeraenderungsgroesse)
      eintragen(s, s.AbgeleiteterName, true);
  }
  namen_.gueltig = true;
  return namen_;
}

std::string TKP_Erzeuger::VerzoegerteBezeichner(std::string_view text, int k, bool mitteln) const {
  // Each word takes the replacement of the first symbol in chain order that carries it, as
  // replacing name after name over the chain would do; "t" only when no symbol is called so.
  const Namensindex& index = Namen();
  // Without named symbols and with k ≤ 0 no word can change, because "t" is replaced only for k >
  // 0. The text therefore comes back unchanged, before the version check.
  if (!index.mitSymbolen && k <= 0) return std::string(text);
  if (Optionen.Versionsfehler()) return core::kVersionsfehler;
  std::string r;
  r.reserve(text.size() + 16);
  std::string schluessel;
  // Separators are copied one at a time. Each maximal run of other characters is one word, looked
  // up in lower case.
  for (std::size_t i = 0; i < text.size();) {
    if (Trennzeichen(text[i])) {
      r += text[i++];
      continue;
    }
    std::size_t e = i;
    while (e < text.size() && !Trennzeichen(text[e])) ++e;
    const std::string_view w = text.substr(i, e - i);
    i = e;
    schluessel = KleinOhneGross(w);
    if (const auto it = index.namen.find(schluessel); it != index.namen.end()) {
      const TSymbol& s = *it->second.symbol;
      if (it->second.abgeleitet) {
        r += Feld(s.AbgeleiteterName, k);
      } else if (s.Art == core::oaMesswert && mitteln) {
        // A measured value averaged over two steps. Example: name "U", k = 1 gives
        // "(0.5*(U___[1]+U___[2]))".
        r += "(0.5*(" + Feld(s.Name, k) + "+" + Feld(s.Name, k + 1) + "))";
      } else {
        r += Feld(s.Name, k);
      }
    } else if (k > 0 && schluessel == "t") {
      // Example: k = 2 gives "(t-2*dt)". Because the index is consulted first, a symbol called t
      // takes precedence.
      r += "(t-" + std::to_string(k) + "*dt)";
    } else {
      // An unknown word is copied in its original case.
      r += w;
    }
  }
  return r;
}

// The integration line appears only when stocks exist, and the differentiation line only when
// rates exist. The closing rule follows only if at least one of them was written.
void TKP_Erzeuger::Kopfzeilen() {
  ZeileSchreiben(kRegel);
  ZeileSchreiben("// Kernprogramm erzeugt durch Wirkon 1.5d");
  ZeileSchreiben(kRegel);
  const bool stock = Sammelgroessenliste.Erster != nullptr;
  const bool rate = Veraenderungsgroessenliste.Erster != nullptr;
  if (stock) {
    // PseudoWirksam is true only with Euler, so the two overrides below never meet a
    // "Pseudo-Euler" name.
    std::string name = Optionen.PseudoWirksam() ? "Pseudo-Euler" : "Euler";
    if (Optionen.IntegrationWirksam() == ivEulerVerbessert) name = "Euler verbessert";
    if (Optionen.IntegrationWirksam() == ivRungeKutta) name = "Runge-Kutta";
    ZeileSchreiben("// Integrationsverfahren: " + name);
  }
  if (rate) {
    std::string name = "Differenzenquotient";
    if (Optionen.DifferentiationWirksam() == dvQuadratischeNaeherung)
      name = "Quadratische Näherung";
    if (Optionen.DifferentiationWirksam() == dvFuenfpunkteNaeherung) name = "Fünfpunkte Näherung";
    ZeileSchreiben("// Differentiationsverfahren: " + name);
  }
  if (stock || rate) ZeileSchreiben(kRegel);
}

// Clears the name cache, the output and the indentation, writes the header, then walks the block
// sequence of the effective options. Indices 35 and above are handled here, all others by
// BlockSchreiben. Zeilen keeps pointing at zeilen after the return.
void TKP_Erzeuger::Erzeugen(TZeilen& zeilen) {
  namen_.gueltig = false;  // the names as they are now
  Zeilen = &zeilen;
  Zeilen->clear();
  Einrueckung.clear();
  Kopfzeilen();
  for (int b : Folge(Optionen.IntegrationWirksam(), Optionen.DifferentiationWirksam(),
                     Optionen.PseudoWirksam())) {
    switch (b) {
      case kBerFNmitNM:
        Berechnungsblock_FN(true, false);
        break;
      case kBerFNohneNM:
        Berechnungsblock_FN(false, false);
        break;
      case kBerFNohneM:
        Berechnungsblock_FN(false, true);
        break;
      case kAusgabeFN:
        Ausgabeblock_FN();
        break;
      case kVorberechnungQN:
        Vorberechnung_QN();
        break;
      case kVorberechnungFN:
        Vorberechnung_FN();
        break;
      default:
        BlockSchreiben(b);
        break;
    }
  }
}

// Returns false when no output list has been set or the index lies outside 0..34; otherwise it
// writes the block and returns true.
bool TKP_Erzeuger::BlockSchreiben(int index) {
  if (!Zeilen) return false;
  switch (index) {
    case 0:
      Initialisierungsblock();
      break;
    case 1:
      StartRepeat();
      break;
    case 2:
      Messblock();
      break;
    case 3:
      Ausloeserblock();
      break;
    case 4:
      WertuebernahmeFuerSammelgroessen();
      break;
    case 5:
      VG_Merken_DQ();
      break;
    case 6:
      Berechnungsblock_DQ(true);
      break;
    case 7:
      Berechnungsblock_DQ(false);
      break;
    case 8:
      AusgabeBefehl();
      break;
    case 9:
      Steuerblock();
      break;
    case 10:
      Integrationsblock();
      break;
    case 11:
      EndeRepeat();
      break;
    case 12:
      SG_Merken();
      break;
    case 13:
      Integrationsblock_DQ_EV();
      break;
    case 14:
      Integrationsblock_rk("0.5*", true);
      break;
    case 15:
      Integrationsblock_rk("", true);
      break;
    case 16:
      Integrationsblock_rk("0.5*", false);
      break;
    case 17:
      MW_Merken(false);
      break;
    case 18:
      MW_Merken(true);
      break;
    case 19:
      MW_Mitteln();
      break;
    case 20:
      SG_Merken_rk(2);
      break;
    case 21:
      SG_Merken_rk(3);
      break;
    case 22:
      MW_Zurueckholen();
      break;
    case 23:
      Integrationsblock_rk4();
      break;
    case 24:
      Berechnungsblock_QN(true, false);
      break;
    case 25:
      Berechnungsblock_QN(false, false);
      break;
    case 26:
      Berechnungsblock_QN(false, true);
      break;
    case 27:
      Ausgabeblock_QN();
      break;
    case 28:
      WertelistenShiften_QN();
      break;
    case 29:
      Integrationsblock_QN();
      break;
    case 30:
      Integrationsblock_QN_EV();
      break;
    case 31:
      Integrationsblock_rk_QN("0.5*", true);
      break;
    case 32:
      Integrationsblock_rk_QN("0.5*", false);
      break;
    case 33:
      Integrationsblock_rk_QN("", true);
      break;
    case 34:
      Integrationsblock_rk4_QN();
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace wirkon::generator
