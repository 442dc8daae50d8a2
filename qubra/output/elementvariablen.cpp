/*
 * Replaces or clears the bindings of elements to variables that the known-variable list no longer
 * contains, then redraws each output window. ElementvariablenBereinigen decides by the element's
 * type. Figures from etLinie to etBenutzerBitmap get their point connections and count or width
 * texts replaced by Konstant or KonstantEins. Large displays, pointer instruments and bar displays
 * get their variable cleared. Any other element stays as it is. AusgabefensterVariablenBereinigen
 * applies this to every element of every Tgedit in the main window's output-window list.
 */
#include "qubra/output/elementvariablen.h"

#include <string>
#include <string_view>

#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/fqubrang_variablen.h"
#include "qubra/output/gedit.h"
#include "qubra/output/zeigerinstrument.h"

namespace qubra {

void ElementvariablenBereinigen(TAnimationselement& e, const TBekannteVariablen& bekannt) {
  // A constant binding is no known name either; it is simply set again.
  auto ersetzen = [&bekannt](std::string& name, std::string_view ersatz) {
    if (bekannt.Bekannt(name)) return false;
    name = ersatz;
    return true;
  };
  // A null connection is skipped; each of the two components is checked and replaced on its own.
  auto beide = [&](TPunktverbindung* v, std::string_view ersatz) {
    if (!v) return;
    ersetzen(v->XVariable, ersatz);
    ersetzen(v->YVariable, ersatz);
  };
  // A null connection counts as not absolute, so the callers replace nothing for it.
  auto absolut = [](const TPunktverbindung* v) { return v && v->Art == vaAbsolut; };
  // An unknown variable is emptied and its index reset to 0 together, so no stale index outlives
  // its name.
  auto leeren = [&bekannt](std::string& variable, std::int16_t& index) {
    if (bekannt.Bekannt(variable)) return;
    variable.clear();
    index = 0;
  };

  // The type range relies on the order of the type enumeration: every type between these two is a
  // figure bound through point connections.
  if (e.Typ >= etLinie && e.Typ <= etBenutzerBitmap) {
    if (absolut(e.VerbindungP1)) beide(e.VerbindungP1, Konstant);
    TPunktverbindung* p2 = e.VerbindungP2;
    // Both the cast and the type code must match; an object of this class with another Typ falls
    // through to the later branches.
    if (auto* kette = dynamic_cast<TRechteckkette*>(&e); kette && e.Typ == etRechteckkette) {
      if (absolut(p2)) beide(p2, Konstant);
      ersetzen(kette->AnzahlText, Konstant);
    } else if (auto* pfeil = dynamic_cast<TBreitpfeil*>(&e); pfeil && e.Typ == etBreitpfeil) {
      // The replaced component no longer counts.
      if (p2 && ersetzen(p2->XVariable, KonstantEins)) p2->XFaktor = Real48::fromDouble(0);
      if (p2 && ersetzen(p2->YVariable, KonstantEins)) p2->YFaktor = Real48::fromDouble(0);
      ersetzen(pfeil->BreiteVariable, KonstantEins);
    } else if (e.Typ == etUhr) {
      // For the clock both components of P2 are replaced whatever the connection's Art.
      beide(p2, KonstantEins);
    } else if (auto* reihe = dynamic_cast<TReihenvektor*>(&e); reihe && e.Typ == etReihenvektor) {
      if (absolut(p2)) beide(p2, KonstantEins);
      if (absolut(reihe->VerbindungP3)) beide(reihe->VerbindungP3, Konstant);
      ersetzen(reihe->AnzahlText, Konstant);
    } else if (absolut(p2)) {
      beide(p2, Konstant);
    }
  } else if (auto* anzeige = dynamic_cast<TGrossanzeige*>(&e)) {
    leeren(anzeige->Variable, anzeige->VariablenIndex);
  } else if (auto* zeiger = dynamic_cast<TZeigerinstrument*>(&e)) {
    leeren(zeiger->Variable, zeiger->VariablenIndex);
  } else if (auto* balken = dynamic_cast<TBalkendarstellung*>(&e)) {
    leeren(balken->Variable, balken->VariablenIndex);
  }
}

void AusgabefensterVariablenBereinigen(THauptfenster& form, const TBekannteVariablen& bekannt) {
  for (int i = 0; i < form.AusgabefensterListe.Anzahl(); ++i) {
    auto* f = dynamic_cast<Tgedit*>(form.AusgabefensterListe.Element(i));
    // Entries of the window list that are no Tgedit are skipped.
    if (!f) continue;
    TObjektliste& elemente = f->Elemente();
    for (int k = 0; k < elemente.Anzahl(); ++k)
      if (TAnimationselement* e = ElementAn(elemente, k)) ElementvariablenBereinigen(*e, bekannt);
    // One redraw per window, after all of its elements have been tidied.
    f->Ablauf().NeuZeichnen();
  }
}

}  // namespace qubra
