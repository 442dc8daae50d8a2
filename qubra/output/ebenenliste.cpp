/*
 * Model operations on a TGeditAblauf's groups and layers; the layer window calls them, and they
 * touch no widgets. Elements refer to their group by index (Gruppe), and each layer keeps one
 * visibility entry per group index in TEbene::Sichtbar. Deleting or swapping groups therefore
 * renumbers elements, and swapping also exchanges every layer's entries. Groups and layers are
 * swapped by exchanging their contents, not the objects. SichtbarkeitSpeichern copies the groups'
 * visibility into a layer, EbeneAnwenden copies it back, and SichtbarkeitAnwenden then redraws.
 */
#include "qubra/output/ebenenliste.h"

#include <algorithm>
#include <utility>

#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/output/elementablage.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {

namespace {

TElementgruppe* GruppeNr(const TGeditAblauf& a, int i) {
  return a.Gruppen.ElementAls<TElementgruppe>(i);
}

TEbene* EbeneNr(const TGeditAblauf& a, int i) { return a.Ebenen.ElementAls<TEbene>(i); }

template <class Name>
std::string FreierName(const std::string& stamm, int anzahl, Name name) {
  for (int n = 1;; ++n) {
    const std::string kandidat = stamm + std::to_string(n);
    bool vergeben = false;
    for (int i = 0; i < anzahl && !vergeben; ++i) vergeben = name(i) == kandidat;
    if (!vergeben) return kandidat;
  }
}

// A paste after a cut puts back the list as the cut found it, with the group numbers of then:
// once the groups change, the kept list is dropped and a paste takes the clipboard's copies.
void SchnittVergessen(TGeditMaus& m) {
  if (m.Umgebung().Ausschneidefenster() == &m.Ablauf()) AusschneidenVerwerfen(m.Umgebung());
}

bool GruppenindexGueltig(const TGeditAblauf& a, int k) { return k >= 0 && k < a.Gruppen.Anzahl(); }
bool EbenenindexGueltig(const TGeditAblauf& a, int k) { return k >= 0 && k < a.Ebenen.Anzahl(); }

}  // namespace

std::string NeuerGruppenname(const TGeditAblauf& a) {
  return FreierName("Neue Gruppe ", a.Gruppen.Anzahl(),
                    [&a](int i) -> const std::string& { return GruppeNr(a, i)->Name; });
}

std::string NeuerEbenenname(const TGeditAblauf& a) {
  return FreierName("Neue Ebene ", a.Ebenen.Anzahl(),
                    [&a](int i) -> const std::string& { return EbeneNr(a, i)->Name; });
}

int GruppeAnfuegen(TGeditMaus& m, const std::string& name) {
  TGeditAblauf& a = m.Ablauf();
  // Returns the new group's index, which is the last one, or -1 at GroessteGruppenanzahl without
  // adding anything.
  if (a.Gruppen.Anzahl() >= GroessteGruppenanzahl) return -1;
  a.Gruppen.Hinzufuegen(new TElementgruppe(name));
  m.Umgebung().MenuesAktualisieren();
  return a.Gruppen.Anzahl() - 1;
}

bool GruppeHatElemente(const TGeditAblauf& a, int k) {
  for (int i = 0; i < a.Elemente.Anzahl(); ++i)
    if (ElementAn(a.Elemente, i)->Gruppe == k) return true;
  return false;
}

bool GruppeLoeschen(TGeditMaus& m, int k) {
  TGeditAblauf& a = m.Ablauf();
  if (!GruppenindexGueltig(a, k) || a.Gruppen.Anzahl() < 2) return false;
  // The delete command's path: references to the deleted elements are repaired, and the
  // selection of the others stays as it is.
  SchnittVergessen(m);
  // Elements of group k are removed first, then those of higher groups move down one: with groups
  // 0–2, deleting group 1 makes group-2 elements group 1.
  ElementeEntfernen(m, [k](const TAnimationselement& e) { return e.Gruppe == k; });
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) {
    TAnimationselement* e = ElementAn(a.Elemente, i);
    if (e->Gruppe > k) --e->Gruppe;
  }
  a.Gruppen.Loeschen(GruppeNr(a, k));
  // Clamped: deleting the last group selects the new last group.
  a.AktuelleGruppe = std::min(k, a.Gruppen.Anzahl() - 1);
  m.Umgebung().UebersichtAktualisieren();
  m.Umgebung().MenuesAktualisieren();
  return true;
}

bool GruppenTauschen(TGeditMaus& m, int k, int ziel) {
  TGeditAblauf& a = m.Ablauf();
  if (!GruppenindexGueltig(a, k) || !GruppenindexGueltig(a, ziel) || k == ziel) return false;
  SchnittVergessen(m);
  // The group objects stay at their positions and exchange name and visibility, so pointers into
  // the list keep their index.
  TElementgruppe* g = GruppeNr(a, k);
  TElementgruppe* h = GruppeNr(a, ziel);
  std::swap(g->Name, h->Name);
  std::swap(g->Sichtbar, h->Sichtbar);
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) {
    TAnimationselement* e = ElementAn(a.Elemente, i);
    if (e->Gruppe == k)
      e->Gruppe = ziel;
    else if (e->Gruppe == ziel)
      e->Gruppe = k;
  }
  // Each layer's entries for k and ziel trade places, so every layer still shows or hides the same
  // groups after the move.
  for (int i = 0; i < a.Ebenen.Anzahl(); ++i) {
    auto& bytes = EbeneNr(a, i)->Sichtbar;
    std::swap(bytes[static_cast<std::size_t>(k)], bytes[static_cast<std::size_t>(ziel)]);
  }
  m.Umgebung().UebersichtAktualisieren();
  m.Umgebung().MenuesAktualisieren();
  return true;
}

bool EbeneEinfuegen(TGeditMaus& m, const std::string& name) {
  TGeditAblauf& a = m.Ablauf();
  if (a.Ebenen.Anzahl() >= TObjektliste::Kapazitaet) return false;
  auto* ebene = new TEbene(name);
  // The new layer takes the groups' current visibility, for as many groups as its Sichtbar holds,
  // and goes to the front as the current layer.
  for (int j = 0; j < a.Gruppen.Anzahl() && j < static_cast<int>(ebene->Sichtbar.size()); ++j)
    ebene->Sichtbar[static_cast<std::size_t>(j)] = GruppeNr(a, j)->Sichtbar;
  a.Ebenen.Einfuegen(0, ebene);
  a.AktuelleEbene = 0;
  m.Umgebung().MenuesAktualisieren();
  return true;
}

bool EbeneLoeschen(TGeditMaus& m, int k) {
  TGeditAblauf& a = m.Ablauf();
  if (!EbenenindexGueltig(a, k) || a.Ebenen.Anzahl() < 2) return false;
  a.Ebenen.Loeschen(EbeneNr(a, k));
  // Clamped like groups: deleting the last layer selects the new last layer.
  a.AktuelleEbene = std::min(k, a.Ebenen.Anzahl() - 1);
  m.Umgebung().MenuesAktualisieren();
  return true;
}

bool EbenenTauschen(TGeditMaus& m, int k, int ziel) {
  TGeditAblauf& a = m.Ablauf();
  if (!EbenenindexGueltig(a, k) || !EbenenindexGueltig(a, ziel) || k == ziel) return false;
  // Only the contents move; AktuelleEbene stays as it was for the caller to set.
  TEbene* e = EbeneNr(a, k);
  TEbene* f = EbeneNr(a, ziel);
  std::swap(e->Name, f->Name);
  std::swap(e->Sichtbar, f->Sichtbar);
  m.Umgebung().MenuesAktualisieren();
  return true;
}

// Copies the groups' visibility into layer k. Like EbeneAnwenden, it stops at the shorter of the
// group count and the layer's Sichtbar length.
bool SichtbarkeitSpeichern(TGeditAblauf& a, int k) {
  if (!EbenenindexGueltig(a, k)) return false;
  TEbene* e = EbeneNr(a, k);
  for (int j = 0; j < a.Gruppen.Anzahl() && j < static_cast<int>(e->Sichtbar.size()); ++j)
    e->Sichtbar[static_cast<std::size_t>(j)] = GruppeNr(a, j)->Sichtbar;
  return true;
}

bool EbeneAnwenden(TGeditAblauf& a, int k) {
  if (!EbenenindexGueltig(a, k)) return false;
  // Makes k current and then copies its stored visibility into the groups.
  a.AktuelleEbene = k;
  const TEbene* e = EbeneNr(a, k);
  for (int j = 0; j < a.Gruppen.Anzahl() && j < static_cast<int>(e->Sichtbar.size()); ++j)
    GruppeNr(a, j)->Sichtbar = e->Sichtbar[static_cast<std::size_t>(j)];
  return true;
}

void SichtbarkeitAnwenden(TGeditMaus& m, bool kernLaeuft) {
  TGeditAblauf& a = m.Ablauf();
  // The background is redrawn first, then whatever depends on the groups' visibility.
  a.HintergrundZeichnen(a.HintergrundDC(), true);
  const int n = a.Elemente.Anzahl();
  // During a run, shown sliders are drawn onto the work DC. Other shown background elements with
  // Typ up to 28, graph windows excluded, are drawn onto the background DC.
  if (kernLaeuft) {
    // What the run keeps in the background, and the controls, come back for the shown groups.
    for (int i = 0; i < n; ++i) {
      TAnimationselement* e = ElementAn(a.Elemente, i);
      if (!a.Gezeigt(*e)) continue;
      if (e->Typ == etSchieber)
        e->Zeichnen(a.ArbeitsDC());
      else if (e->Typ != etGraphenfenster && e->ImBildhintergrund && e->Typ <= 28)
        e->Zeichnen(a.HintergrundDC());
    }
    // Graph windows get a second pass so they are drawn after the other elements. Each starts a
    // new section, and its data is redrawn only when GraphdatenNeuZeichnen and the extension hook
    // are both set.
    for (int i = 0; i < n; ++i) {
      TAnimationselement* e = ElementAn(a.Elemente, i);
      auto* graph = e->Typ == etGraphenfenster ? dynamic_cast<TGraphenfenster*>(e) : nullptr;
      if (!graph || !a.Gezeigt(*e)) continue;
      graph->NeuerAbschnitt = 1;
      graph->Zeichnen(a.HintergrundDC());
      if (GraphdatenNeuZeichnen && GeditErweiterungen.GraphDatenZeichnen)
        GeditErweiterungen.GraphDatenZeichnen(*graph, a.HintergrundDC());
    }
  } else {
    // Outside a run, elements of hidden groups are deselected.
    for (int i = 0; i < n; ++i) {
      TAnimationselement* e = ElementAn(a.Elemente, i);
      if (!a.Gezeigt(*e)) e->Abwaehlen();
    }
  }
  a.Laeuft = 0;
  a.NeuZeichnen();
  m.Umgebung().AusgabeMenueAktualisieren(false);
}

}  // namespace qubra
