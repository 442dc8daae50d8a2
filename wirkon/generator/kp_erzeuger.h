// The generator of the core program. Vorbereiten sorts a diagram by kind, counts the faults
// its symbols carry, works out the dependency chains, gives every symbol its delay level
// (TSymbol::Verzoegerungsstufe), puts the function quantities into calculation order and
// notes the trigger numbers in use. Erzeugen then writes the program text from these results.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wirkon/core/listen.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/generator/kpoptionen.h"

namespace wirkon::generator {

// The lines the generator writes (UTF-8; the text window holds them).
using TZeilen = std::vector<std::string>;

class TKP_Erzeuger {
 public:
  static constexpr int AnzahlMessarten = 6;
  static constexpr int AnzahlAusloeser = 4;

  TKP_Erzeuger() = default;
  TKP_Erzeuger(const TKP_Erzeuger&) = delete;
  TKP_Erzeuger& operator=(const TKP_Erzeuger&) = delete;

  // Sorts, counts and levels the diagram; copies the options. Refuses nothing: faults are
  // counted. The results stay valid until the next call (the diagram must not change in
  // between).
  void Vorbereiten(core::TListeVisuellerObjekte& objekte, const TKPOptionen& optionen);

  // Fault counts.
  std::uint16_t Syntaxfehler = 0;          // drawn red, Zustand 3 to 5
  std::uint16_t Zirkelbezuege = 0;         // function quantities in their own first chain
  std::uint16_t Zeitlogikfehler = 0;       // rates in their own chain
  std::uint16_t Wertuebernahmefehler = 0;  // drawn red, Zustand 6 to 8
  std::uint16_t UngueltigeSymbole = 0;     // drawn red, Zustand 1 or 2
  // 1 when no circular reference, wrong time logic or value-takeover fault was found.
  std::uint8_t Erzeugbar = 0;

  core::TListeVisuellerObjekte* Objekte = nullptr;  // not owned
  TKPOptionen Optionen;

  // The symbols by kind, in diagram order (Funktionsgroessenliste in calculation order after
  // Vorbereiten). Reference lists: they own nothing.
  core::TListeAufVisuelleObjekte Konstantenliste;             // kind 0
  core::TListeAufVisuelleObjekte Funktionsgroessenliste;      // kind 1
  core::TListeAufVisuelleObjekte Sammelgroessenliste;         // kind 2
  core::TListeAufVisuelleObjekte Veraenderungsgroessenliste;  // kind 3
  core::TListeAufVisuelleObjekte Messwertliste;               // kind 5
  core::TListeAufVisuelleObjekte Steuerwertliste;             // kind 6
  core::TListeAufVisuelleObjekte Wertuebernahmeliste;         // kind 7
  core::TListeAufVisuelleObjekte Ausloeserliste;              // kind 8
  // The measured values of each Messart 0 to 5, in the order of Messwertliste.
  std::array<core::TListeAufVisuelleObjekte, AnzahlMessarten> Messartlisten;

  // The largest delay level of the diagram (a rate counts its level + 1).
  std::int32_t MaxVerzoegerung = 0;
  // The indentation of written lines.
  std::string Einrueckung;
  // Where the lines go; not owned.
  TZeilen* Zeilen = nullptr;
  // Index 1 to 4: trigger number n is used by some trigger symbol (index 0 unused).
  std::array<std::uint8_t, AnzahlAusloeser + 1> AusloeserBenutzt{};
  // Index 1 to 4: the largest delay level at which a value takeover tests trigger n; set to 0
  // by Vorbereiten, filled while writing (index 0 unused).
  std::array<std::int32_t, AnzahlAusloeser + 1> AusloeserVerzoegerung{};

 private:
  void NachArtSortieren();
  void AusloeserErmitteln();

  // ===== Core-program text: Erzeugen (kp_erzeuger_programmtext.cpp) and its blocks
  // (kp_erzeuger_bloecke.cpp) =====
 public:
  // The blocks in the order of the freestyle list (index 0 to 34).
  static constexpr int kFreistilBloecke = 35;
  static const std::array<std::string_view, kFreistilBloecke> Blocknamen;

  // Makes `zeilen` the target, clears it, empties the indentation, then writes the header and
  // the block sequence that the options choose. Runs after Vorbereiten.
  void Erzeugen(TZeilen& zeilen);
  // Writes block `index` of the freestyle list into the current target; false (and nothing
  // written) for an index outside 0 to 34 or without a target.
  bool BlockSchreiben(int index);

  // The blocks; each writes through ZeileSchreiben and changes nothing but Einrueckung and
  // AusloeserVerzoegerung.
  void Initialisierungsblock();
  void StartRepeat();
  void EndeRepeat();
  void Messblock();
  void Ausloeserblock();
  void WertuebernahmeFuerSammelgroessen();
  void VG_Merken_DQ();
  void Berechnungsblock_DQ(bool mitWU);
  void Berechnungsblock_QN(bool mitWU, bool mitteln);
  void Berechnungsblock_FN(bool mitWU, bool mitteln);
  void Vorberechnung_QN();
  void Vorberechnung_FN();
  void AusgabeBefehl();
  void Ausgabeblock_QN();
  void Ausgabeblock_FN();
  void Steuerblock();
  void Integrationsblock();
  void SG_Merken();
  void Integrationsblock_DQ_EV();
  // f is the factor in front of the change ("0.5*" or empty); z advances t by half a step.
  void Integrationsblock_rk(std::string_view f, bool z);
  void SG_Merken_rk(int j);
  void MW_Merken(bool neu);
  void MW_Mitteln();
  void MW_Zurueckholen();
  void Integrationsblock_rk4();
  void Integrationsblock_QN();
  void Integrationsblock_QN_EV();
  void Integrationsblock_rk_QN(std::string_view f, bool z);
  void Integrationsblock_rk4_QN();
  void WertelistenShiften_QN();

  // The text with every quantity of the diagram replaced by its value k steps back (a measured
  // value averaged with the step before when `mitteln`), and t by (t-k*dt) when k > 0. From
  // version word 0x0300 on it is the version error text.
  std::string VerzoegerteBezeichner(std::string_view text, int k, bool mitteln) const;

  void ZeileSchreiben(std::string_view text);
  void Einruecken();
  void Ausruecken();

 private:
  void Kommentar(std::string_view text);
  void Kopfzeilen();
  // QN or FN: past values live in arrays.
  bool MitWertelisten() const;
  // The value of a symbol k steps back as the delayed blocks read it; a constant has no array.
  std::string Vergangen(const core::TSymbol& s, int k) const;
  void WertuebernahmeSchreiben(const core::TSymbol& w);
  void WertuebernahmenNach(const core::TSymbol& q);
  // How one level writes its lines: a quantity's target, the formula it computes, a stock's
  // change target, and (Pseudo-Euler) the stock's own step.
  struct Ebenenform {
    std::function<std::string(const core::TSymbol&)> wert, formel, aenderung, schritt;
  };
  void EbeneSchreiben(int k, bool mitWU, const Ebenenform& form);
  void EbeneDQ(int k, bool mitWU);
  void EbeneMitWertelisten(int k, bool mitWU, bool mitteln);
  void BerechnungsblockMitWertelisten(bool fn, bool mitWU, bool mitteln);
  void AusgabeblockMitWertelisten(int zeitversatz);
  void Vorberechnung(std::string_view kommentar);
  void Messwerte(const std::vector<const core::TSymbol*>& werte, std::string_view s);

  // The names of the diagram for VerzoegerteBezeichner, made once per preparation: each name
  // (ASCII letters lower case) gives the first symbol in chain order that carries it, as its
  // own name or as the derived name of a stock or rate.
  struct Namensfund {
    const core::TSymbol* symbol = nullptr;
    bool abgeleitet = false;
  };
  struct Namensindex {
    bool gueltig = false;
    bool mitSymbolen = false;  // some symbol carries a name: formulas are rewritten
    std::unordered_map<std::string, Namensfund> namen;
  };
  const Namensindex& Namen() const;
  mutable Namensindex namen_;
};

}  // namespace wirkon::generator
