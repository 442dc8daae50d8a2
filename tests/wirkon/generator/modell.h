// Small diagrams built in code for the generator tests: symbols in diagram order, arrows
// between them, and the generated lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/generator/kp_erzeuger.h"
#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/funktion.h"
#include "wirkon/symbols/konstant.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/steuerwe.h"
#include "wirkon/symbols/symbolklassen.h"
#include "wirkon/symbols/veraende.h"
#include "wirkon/symbols/wertuebe.h"

namespace wirkon::generator::test {

using namespace wirkon::core;
using namespace wirkon::symbols;

// Generated lines as one text, each line ended by "\n".
inline std::string Text(const TZeilen& z) {
  // Every line, the last one included, is followed by "\n".
  std::string t;
  for (const auto& l : z) t += l + "\n";
  return t;
}

class Modell {
 public:
  // Symbols are listed in the order they are added (the diagram puts new symbols in front,
  // so they are inserted when the model is finished).
  template <class T>
  T* Neu(TObjektart art, const std::string& name) {
    // n_ numbers the symbols from 1 and also places them apart: the third symbol sits at (30, 30).
    ++n_;
    auto s = NeuesSymbol(art, nullptr, n_, {10 * n_, 10 * n_}, sgKlein);
    s->Name = name;
    s->Zustand = szGueltig;
    s->Farbindex = 1;
    // The raw pointer stays valid after ownership moves into Diagramm in Fertig, as long as the
    // model lives.
    auto* roh = static_cast<T*>(s.get());
    wartend_.push_back(std::move(s));
    return roh;
  }
  TKonstante* Konstante(const std::string& name, const std::string& wert) {
    auto* k = Neu<TKonstante>(oaKonstante, name);
    k->Formel = wert;
    // A slider text gives slider values, and any other text a number.
    k->Wertart = IstSchieberText(wert) ? waSchieber : waZahl;
    return k;
  }
  TFunktionsGroesse* Funktion(const std::string& name, const std::string& formel) {
    auto* f = Neu<TFunktionsGroesse>(oaFunktionsgroesse, name);
    f->Formel = formel;
    return f;
  }
  TSammelGroesse* Sammel(const std::string& name, const std::string& formel,
                         const std::string& start = "0") {
    auto* s = Neu<TSammelGroesse>(oaSammelgroesse, name);
    // The derived name is "d" plus the name, so S1 becomes dS1 and R becomes dR.
    s->AbgeleiteterName = "d" + name;
    s->Formel = formel;
    s->Startwert = start;
    s->Wertart = IstSchieberText(start) ? waSchieber : waZahl;
    return s;
  }
  TVeraenderungsGroesse* Rate(const std::string& name, const std::string& formel) {
    auto* r = Neu<TVeraenderungsGroesse>(oaVeraenderungsgroesse, name);
    r->AbgeleiteterName = "d" + name;
    r->Formel = formel;
    return r;
  }
  TMesswert* Mess(const std::string& name, std::uint8_t art, const std::string& kanal,
                  std::uint8_t bereich = 0) {
    auto* m = Neu<TMesswert>(oaMesswert, name);
    m->Messart = art;
    m->Kanal = kanal;
    m->Messbereich = bereich;
    return m;
  }
  TSteuerwert* Steuer(const std::string& name, const std::string& relaisBedingung = {}) {
    auto* s = Neu<TSteuerwert>(oaSteuerwert, name);
    // Relay switching is on only when a condition is given.
    s->RelaisSchalten = relaisBedingung.empty() ? 0 : 1;
    s->Bedingung = relaisBedingung;
    return s;
  }
  // A takeover by trigger n, or by the condition when it is not empty.
  TWertUebernahme* Uebernahme(const std::string& name, int ausloeser,
                              const std::string& bedingung = {}) {
    auto* w = Neu<TWertUebernahme>(oaWertuebernahme, name);
    // The trigger number is stored even when a condition is used instead.
    w->DurchBedingung = bedingung.empty() ? 0 : 1;
    w->Bedingung = bedingung;
    w->Ausloesernummer = static_cast<std::uint8_t>(ausloeser);
    return w;
  }
  TAusloeser* Ausloeser(const std::string& name, const std::string& taste, int nummer) {
    auto* a = Neu<TAusloeser>(oaAusloeser, name);
    a->Taste = taste;
    a->Ausloesernummer = static_cast<std::uint8_t>(nummer);
    return a;
  }
  void Pfeil(TSymbol* von, TSymbol* nach) { pfeile_.push_back({von, nach}); }

  // Inserts the symbols and arrows (once), prepares and generates.
  TZeilen Erzeugen(const TKPOptionen& optionen) {
    // Fertig empties both lists, so calling this again only prepares and generates again.
    Fertig();
    TZeilen zeilen;
    Erzeuger.Vorbereiten(Diagramm, optionen);
    Erzeuger.Erzeugen(zeilen);
    return zeilen;
  }
  void Fertig() {
    // The list is inserted last-first because each insert goes in front; the diagram then lists
    // the symbols in the order they were added.
    for (auto it = wartend_.rbegin(); it != wartend_.rend(); ++it)
      Diagramm.Einfuegen(std::move(*it));
    wartend_.clear();
    // Arrows are inserted after all symbols. Each one starts at the source's centre and is aimed
    // at the target.
    for (auto [von, nach] : pfeile_) {
      auto p = std::make_unique<TPfeil>(von, sgKlein, nullptr, von->Mittelpunkt());
      p->ZielSetzen(nach);
      Diagramm.Einfuegen(std::move(p));
    }
    pfeile_.clear();
  }

  TListeVisuellerObjekte Diagramm;
  TKP_Erzeuger Erzeuger;

 private:
  // n_ counts symbols; wartend_ owns them until Fertig; pfeile_ holds source and target pairs
  // until then.
  int n_ = 0;
  std::vector<std::unique_ptr<TSymbol>> wartend_;
  std::vector<std::pair<TSymbol*, TSymbol*>> pfeile_;
};

inline TKPOptionen Optionen(int integration, int differentiation, bool pseudo = false) {
  TKPOptionen o;
  // The bytes are stored as given, with no range check, so values above 2 reach the record.
  o.IntegrationSetzen(static_cast<std::uint8_t>(integration));
  o.DifferentiationSetzen(static_cast<std::uint8_t>(differentiation));
  o.PseudoSetzen(pseudo ? 1 : 0);
  return o;
}

}  // namespace wirkon::generator::test
