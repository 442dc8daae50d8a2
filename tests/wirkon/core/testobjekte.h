// Small concrete diagram objects for the tests: a symbol kind and an arrow kind that supply the
// operations the bases leave to the kinds, recording the calls in a shared log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/core/syntax.h"

namespace wirkon::core::test {

inline std::vector<std::string>& Protokoll() {
  static std::vector<std::string> p;
  return p;
}

class TTestSymbol : public TSymbol {
 public:
  static constexpr const char* Klassenname = "TTestSymbol";
  TTestSymbol() = default;
  TTestSymbol(TPoint pos, TObjektart art, std::string name, TSymbolgroesse g = sgKlein)
      : TSymbol(nullptr, pos, art, g) {
    Name = std::move(name);
    GroesseSetzen(g);
  }
  const char* ClassName() const override { return Klassenname; }
  std::string Statustext() const override { return Name; }
  void Zeichnen() override { Protokoll().push_back("Zeichnen " + Name); }
  void HervorhebungZeichnen() override { Protokoll().push_back("Hervorhebung " + Name); }
  void UmrissZeichnen() override { ++umrisse; }
  void UmrissLoeschen() override { --umrisse; }
  int umrisse = 0;
};

class TTestPfeil : public TPfeil {
 public:
  static constexpr const char* Klassenname = "TTestPfeil";
  TTestPfeil() = default;
  TTestPfeil(TSymbol* quelle, TSymbol* ziel, std::string name)
      : TPfeil(quelle, sgKlein, nullptr, quelle->Mittelpunkt()), name(std::move(name)) {
    ZielSetzen(ziel);
  }
  const char* ClassName() const override { return Klassenname; }
  void Zeichnen() override { Protokoll().push_back("Zeichnen " + name); }
  void HervorhebungZeichnen() override { Protokoll().push_back("Hervorhebung " + name); }
  // Hit and touched everywhere: the list decides precedence.
  bool Getroffen(TPoint) const override { return true; }
  bool SchneidetRechteck(const TRect&) const override { return true; }
  TRect Umgebungsrechteck() const override { return {0, 0, 1, 1}; }
  void UmrissZeichnen() override {
    if (!UmrissSichtbar) ++umrissZuege;
    UmrissSichtbar = 1;
  }
  void UmrissLoeschen() override {
    if (UmrissSichtbar) ++umrissZuege;
    UmrissSichtbar = 0;
  }
  std::string name;
  int umrissZuege = 0;
};

inline void KlassenRegistrieren() {
  VisobjKlassenRegistrieren();
  RegisterClass<TTestSymbol>();
  RegisterClass<TTestPfeil>();
}

// Creates a symbol, puts it into the diagram and returns it.
inline TTestSymbol* NeuesSymbol(TListeVisuellerObjekte& d, TPoint pos, TObjektart art,
                                const std::string& name) {
  auto s = std::make_unique<TTestSymbol>(pos, art, name);
  auto* roh = s.get();
  d.Einfuegen(std::move(s));
  return roh;
}

inline TTestPfeil* NeuerPfeil(TListeVisuellerObjekte& d, TSymbol* quelle, TSymbol* ziel,
                              const std::string& name) {
  auto p = std::make_unique<TTestPfeil>(quelle, ziel, name);
  auto* roh = p.get();
  d.Einfuegen(std::move(p));
  return roh;
}

// The objects of the diagram in chain order, by name.
inline std::vector<std::string> Kette(const TListeVisuellerObjekte& d) {
  std::vector<std::string> namen;
  for (auto* o = d.Erstes; o; o = o->Nachfolger) {
    if (auto* s = dynamic_cast<TSymbol*>(o))
      namen.push_back(s->Name);
    else if (auto* p = dynamic_cast<TTestPfeil*>(o))
      namen.push_back(p->name);
    else
      namen.push_back("?");
  }
  return namen;
}

}  // namespace wirkon::core::test
