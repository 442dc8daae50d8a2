// Vorbereiten: sorting by kind, the dependency chains, delay levels and calculation order.
#include "wirkon/generator/kp_erzeuger.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/messwert.h"

namespace wirkon::generator {

using core::TObjektart;
using core::TSymbol;

namespace {

// A dependency chain: the symbols downstream of its owner in the order the walk met them.
struct Kette {
  std::vector<TSymbol*> Reihe;
  std::unordered_set<const TSymbol*> Menge;

  bool Enthaelt(const TSymbol* s) const { return Menge.contains(s); }
  void Anhaengen(TSymbol* s) {
    if (Menge.insert(s).second) Reihe.push_back(s);
  }
};

// What a chain's rule does with a target: append it, and whether (and with which flag) the
// walk goes on from it.
struct Regelergebnis {
  bool anhaengen = false;
  bool absteigen = false;
  int flag = 0;
};

// Depth-first walk from `start` over the outgoing arrows, with an explicit stack so that long
// chains cannot overflow the call stack. Each descent follows an append, so every symbol is
// descended from at most once and the walk ends on any graph, cycles included.
template <class Regel>
void KetteFuellen(TSymbol* start, Kette& kette, Regel regel) {
  struct Rahmen {
    core::TPfeilInListe* naechster;
    int flag;
  };
  auto ersterPfeil = [](const TSymbol* s) -> core::TPfeilInListe* {
    return s->Ausgangspfeile ? s->Ausgangspfeile->Erster : nullptr;
  };
  std::vector<Rahmen> stapel{{ersterPfeil(start), 0}};
  while (!stapel.empty()) {
    Rahmen& oben = stapel.back();
    if (oben.naechster == nullptr) {
      stapel.pop_back();
      continue;
    }
    const core::TPfeil* pfeil = oben.naechster->Pfeil;
    oben.naechster = oben.naechster->Nachfolger;
    TSymbol* ziel = pfeil ? pfeil->Ziel : nullptr;
    if (ziel == nullptr || kette.Enthaelt(ziel)) continue;
    const Regelergebnis r = regel(ziel->Art, oben.flag);
    if (r.anhaengen) kette.Anhaengen(ziel);
    if (r.absteigen) stapel.push_back({ersterPfeil(ziel), r.flag});  // `oben` is stale now
  }
}

Regelergebnis RegelKette1(TObjektart art, int) {
  const bool f = art == core::oaFunktionsgroesse;
  return {f, f, 0};
}

Regelergebnis RegelKette2(TObjektart art, int) {
  const bool f = art == core::oaFunktionsgroesse || art == core::oaWertuebernahme;
  return {f, f, 0};
}

// Through value takeovers into stocks: a stock reached from a value takeover is walked on.
Regelergebnis RegelKette3(TObjektart art, int flag) {
  if (art == core::oaFunktionsgroesse || art == core::oaWertuebernahme)
    return {true, true, art == core::oaWertuebernahme ? 1 : 0};
  if (art == core::oaSammelgroesse) return {true, flag == 1, 0};
  return {};
}

Regelergebnis RegelRate(TObjektart art, int) {
  const bool f = art == core::oaFunktionsgroesse || art == core::oaSammelgroesse ||
                 art == core::oaVeraenderungsgroesse || art == core::oaSteuerwert ||
                 art == core::oaWertuebernahme;
  return {f, f, 0};
}

template <class F>
void FuerAlleSymbole(const core::TListeAufVisuelleObjekte& liste, F f) {
  for (auto* k = liste.Erster; k != nullptr; k = k->Nachfolger)
    if (auto* s = dynamic_cast<TSymbol*>(k->Objekt)) f(s);
}

}  // namespace

void TKP_Erzeuger::Vorbereiten(core::TListeVisuellerObjekte& objekte, const TKPOptionen& optionen) {
  Objekte = &objekte;
  Optionen = optionen;
  namen_.gueltig = false;
  Syntaxfehler = Zirkelbezuege = Zeitlogikfehler = Wertuebernahmefehler = UngueltigeSymbole = 0;

  NachArtSortieren();

  // Dependency chains; they live only while preparing.
  std::unordered_map<const TSymbol*, std::array<Kette, 3>> fKetten;
  std::unordered_map<const TSymbol*, Kette> rKetten;
  FuerAlleSymbole(Funktionsgroessenliste, [&](TSymbol* f) {
    auto& k = fKetten[f];
    KetteFuellen(f, k[0], RegelKette1);
    if (k[0].Enthaelt(f)) ++Zirkelbezuege;
    KetteFuellen(f, k[1], RegelKette2);
    KetteFuellen(f, k[2], RegelKette3);
  });
  FuerAlleSymbole(Veraenderungsgroessenliste, [&](TSymbol* r) {
    auto& k = rKetten[r];
    KetteFuellen(r, k, RegelRate);
    if (k.Enthaelt(r)) ++Zeitlogikfehler;
  });

  // Delay levels. A rate's level counts the rates whose chains reach it; everything else
  // downstream of a rate lies at least one level below that rate.
  FuerAlleSymbole(Veraenderungsgroessenliste, [&](TSymbol* r) {
    for (TSymbol* s : rKetten[r].Reihe)
      if (s->Art == core::oaVeraenderungsgroesse) ++s->Verzoegerungsstufe;
  });
  FuerAlleSymbole(Veraenderungsgroessenliste, [&](TSymbol* r) {
    for (TSymbol* s : rKetten[r].Reihe)
      if (s->Art != core::oaVeraenderungsgroesse)
        s->Verzoegerungsstufe = std::max(s->Verzoegerungsstufe, r->Verzoegerungsstufe + 1);
  });
  MaxVerzoegerung = 0;
  for (auto* o = objekte.Erstes; o != nullptr; o = o->Nachfolger) {
    if (o->Art == core::oaPfeil || o->Art == core::oaText) continue;
    const auto* s = dynamic_cast<const TSymbol*>(o);
    if (s == nullptr) continue;
    const std::int32_t stufe =
        s->Verzoegerungsstufe + (s->Art == core::oaVeraenderungsgroesse ? 1 : 0);
    MaxVerzoegerung = std::max(MaxVerzoegerung, stufe);
  }

  // Calculation order of the function quantities: pairwise, B before A when A lies in B's
  // chain and not the other way round; first by chain 1, then 2, then 3.
  // The pairs are tested on a table: bit (b, n, a) is set when chain n of b holds a, with the
  // function quantities numbered in list order; swapping two entries swaps their numbers.
  std::vector<core::TObjektInListe*> knoten;
  for (auto* i = Funktionsgroessenliste.Erster; i != nullptr; i = i->Nachfolger)
    knoten.push_back(i);
  const std::size_t anzahl = knoten.size();
  const std::size_t worte = (anzahl + 63) / 64;
  std::unordered_map<const TSymbol*, std::size_t> nummer;
  for (std::size_t k = 0; k < anzahl; ++k)
    nummer.emplace(static_cast<const TSymbol*>(knoten[k]->Objekt), k);
  std::vector<std::uint64_t> enthaelt(anzahl * 3 * worte, 0);
  auto bit = [&](std::size_t b, int n, std::size_t a) -> std::uint64_t& {
    return enthaelt[(b * 3 + static_cast<std::size_t>(n)) * worte + a / 64];
  };
  for (std::size_t b = 0; b < anzahl; ++b) {
    const auto& kb = fKetten[static_cast<const TSymbol*>(knoten[b]->Objekt)];
    for (int n = 0; n < 3; ++n)
      for (const TSymbol* s : kb[n].Reihe)
        if (auto it = nummer.find(s); it != nummer.end())
          bit(b, n, it->second) |= std::uint64_t{1} << (it->second % 64);
  }
  auto hat = [&](std::size_t b, int n, std::size_t a) { return (bit(b, n, a) >> (a % 64)) & 1; };
  std::vector<std::size_t> nr(anzahl);
  for (std::size_t k = 0; k < anzahl; ++k) nr[k] = k;
  for (std::size_t i = 0; i < anzahl; ++i) {
    for (std::size_t j = i + 1; j < anzahl; ++j) {
      const std::size_t a = nr[i], b = nr[j];
      for (int n = 0; n < 3; ++n) {
        if (hat(b, n, a) && !hat(a, n, b)) {
          Funktionsgroessenliste.Tauschen(knoten[i], knoten[j]);
          std::swap(nr[i], nr[j]);
          break;
        }
      }
    }
  }

  AusloeserErmitteln();

  Erzeugbar = (Zirkelbezuege == 0 && Zeitlogikfehler == 0 && Wertuebernahmefehler == 0) ? 1 : 0;
}

void TKP_Erzeuger::NachArtSortieren() {
  core::TListeAufVisuelleObjekte* artlisten[] = {
      &Konstantenliste, &Funktionsgroessenliste, &Sammelgroessenliste, &Veraenderungsgroessenliste,
      nullptr,          &Messwertliste,          &Steuerwertliste,     &Wertuebernahmeliste,
      &Ausloeserliste};
  for (auto* l : artlisten)
    if (l) l->Leeren();

  for (auto* o = Objekte->Erstes; o != nullptr && o->Art != core::oaPfeil; o = o->Nachfolger) {
    auto* s = dynamic_cast<TSymbol*>(o);
    if (s == nullptr) continue;
    if (s->Art < std::size(artlisten) && artlisten[s->Art] != nullptr)
      artlisten[s->Art]->Hinzufuegen(s);
    if (s->Art != core::oaText && s->Farbindex == 0) {
      switch (s->Zustand) {
        case core::szUngueltig:
        case core::szNeu:
          ++UngueltigeSymbole;
          break;
        case core::szNameUngueltig:
        case core::szFormelUngueltig:
        case core::szStartwertUngueltig:
          ++Syntaxfehler;
          break;
        case core::szOhnePfeile:
        case core::szOhneEingangspfeil:
        case core::szOhneAusgangspfeil:
          ++Wertuebernahmefehler;
          break;
        default:
          break;
      }
    }
    s->Verzoegerungsstufe = 0;
  }

  for (auto& l : Messartlisten) l.Leeren();
  FuerAlleSymbole(Messwertliste, [&](TSymbol* s) {
    if (const auto* m = dynamic_cast<const symbols::TMesswert*>(s);
        m && m->Messart < AnzahlMessarten)
      Messartlisten[m->Messart].Hinzufuegen(s);
  });
}

void TKP_Erzeuger::AusloeserErmitteln() {
  AusloeserBenutzt.fill(0);
  AusloeserVerzoegerung.fill(0);
  FuerAlleSymbole(Ausloeserliste, [&](TSymbol* s) {
    const auto* a = dynamic_cast<const symbols::TAusloeser*>(s);
    if (a && a->Ausloesernummer >= 1 && a->Ausloesernummer <= AnzahlAusloeser)
      AusloeserBenutzt[a->Ausloesernummer] = 1;
  });
}

}  // namespace wirkon::generator
