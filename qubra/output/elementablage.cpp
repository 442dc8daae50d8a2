/*
 * Copies, cuts and pastes the selected elements of an output window through the main window's
 * clipboard list. It also deletes, reorders and regroups elements while keeping the indexes into
 * the list in step. A copy clones the selection and notes each clone's source index and the names
 * its connections refer to. A paste appends fresh clones and resolves those references to the
 * pasted copies first, then to the window's own elements by name. A cut copies, keeps a clone of
 * the whole list, then deletes; pasting into the same unchanged window restores that list instead.
 */
#include "qubra/output/elementablage.h"

#include <QWidget>

#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

// Hooks filled by element kinds defined elsewhere; each is checked for null before use, so an
// empty entry skips its step.
TElementablageErweiterungen ElementablageErweiterungen;

namespace {

// The name of the element at `index`, or an empty string when no element stands there, as for a
// connection that points nowhere.
std::string NameAn(const TObjektliste& l, std::int32_t index) {
  const TAnimationselement* e = ElementAnPosition(l, index);
  return e ? e->Name : std::string();
}

// P1's, P2's and a row vector's third connection.
template <class F>
void JedeVerbindung(TAnimationselement& e, F f) {
  for (std::uint8_t code : {1, 2, 3})
    if (TPunktverbindung* v = e.Verbindung(code)) f(*v);
}

// Clears what a copy recorded: the source index, the source name and the reference names of up to
// three connections.
void KopieVergessen(TAnimationselement& e) {
  e.KopieQuellindex = -1;
  e.KopieQuellname.clear();
  JedeVerbindung(e, [](TPunktverbindung& v) {
    v.BezugName.clear();
    v.XFensterName.clear();
    v.YFensterName.clear();
  });
}

// The common end of delete and paste: redraw the window, then the main window's state, the element
// overview and the output menu.
void Nachbereiten(TGeditMaus& m) {
  TGeditAblauf& a = m.Ablauf();
  a.NeuZeichnen();
  m.Umgebung().Aktualisieren();
  m.Umgebung().UebersichtAktualisieren();
  m.Umgebung().AusgabeMenueAktualisieren(false);
}

// Rebinds each Skala after a deletion, since the indexes may have shifted; without the hook
// nothing happens.
void SkalenAktualisieren(TGeditAblauf& a) {
  if (!GeditErweiterungen.SkalaBezugAktualisieren) return;
  for (int i = 0; i < a.Elemente.Anzahl(); ++i)
    if (ElementAn(a.Elemente, i)->Typ == etSkala)
      GeditErweiterungen.SkalaBezugAktualisieren(*ElementAn(a.Elemente, i));
}

// Whether the window's list is still exactly what the cut left.
bool SchnittUnveraendert(TGeditMaus& m) {
  // Rest holds the anchors of the elements that survived the cut, in list order; any added,
  // deleted or moved element changes the count or a position and fails the check.
  const auto& rest = m.Schnittstand.Rest;
  const TObjektliste& l = m.Ablauf().Elemente;
  if (static_cast<int>(rest.size()) != l.Anzahl()) return false;
  for (int i = 0; i < l.Anzahl(); ++i)
    if (rest[static_cast<std::size_t>(i)]->Element != ElementAn(l, i)) return false;
  return true;
}

// Restores the window's whole list from the cut: the elements now in the window are disposed and
// freed, and the kept clones take their places in the same order, so the stored indexes fit again
// without any resolution.
void NachSchnittEinfuegen(TGeditMaus& m) {
  TGeditUmgebung& u = m.Umgebung();
  TGeditAblauf& a = m.Ablauf();
  // Takes ownership out of the main window, leaving it without a cut list; the caller resets it
  // once more afterwards.
  std::unique_ptr<TObjektliste> liste = std::move(u.Ausschneideliste());
  const bool gesperrt = ZeichnenGesperrt;
  // Drawing stays blocked while the list is empty or half refilled, and the earlier state comes
  // back at the end.
  ZeichnenGesperrt = true;
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) m.ElementEntsorgt(ElementAn(a.Elemente, i));
  a.Elemente.AlleFreigeben();
  // Taking entry 0 each time keeps the kept order: a list of A, B, C is appended as A, B, C.
  while (liste->Anzahl() > 0) {
    TListenobjekt* e = liste->Element(0);
    liste->Entfernen(0);
    a.Elemente.Hinzufuegen(e);
  }
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) {
    TAnimationselement* e = ElementAn(a.Elemente, i);
    // The cut elements were the selected ones, so they land in the current group, which may differ
    // from the group they were cut from.
    if (e->Ausgewaehlt) e->Gruppe = a.AktuelleGruppe;
    if (e->Typ == etSchieber && ElementablageErweiterungen.SchieberleisteNeu)
      ElementablageErweiterungen.SchieberleisteNeu(*e, a);
  }
  for (int i = 0; i < a.Elemente.Anzahl(); ++i)
    ElementAn(a.Elemente, i)->BezugsversatzMerken(a.Elemente);
  // The cut's deletion moved these; the list is whole again.
  a.Masterelement = m.Schnittstand.Masterelement;
  a.BezugsGraphX = m.Schnittstand.BezugsGraphX;
  a.BezugsGraphY = m.Schnittstand.BezugsGraphY;
  ZeichnenGesperrt = gesperrt;
}

// The index the pasted references resolve to: the last pasted copy of the element at `index`,
// else the last of the window's own elements named `name`; -1 when neither exists.
std::int32_t Aufloesen(const TObjektliste& l, int eigene, std::int32_t index,
                       const std::string& name) {
  // Example: with 3 own elements and pasted copies at 3 and 4 whose sources were 7 and 2, a
  // reference to 2 resolves to 4; a reference to 5 named "Kreis" goes to the last own element so
  // named, else -1.
  std::int32_t r = -1;
  for (int j = eigene; j < l.Anzahl(); ++j)
    if (ElementAn(l, j)->KopieQuellindex == index) r = j;
  if (r == -1 && !name.empty())
    for (int j = 0; j < eigene; ++j)
      if (ElementAn(l, j)->Name == name) r = j;
  return r;
}

// A reference that resolves to nothing becomes a fixed point with an automatic zero point instead
// of a link to a wrong element.
void ReferenzAufloesen(const TObjektliste& l, int eigene, TPunktverbindung& v) {
  if (!v.BezugIstReferenz()) return;
  const std::int32_t r = Aufloesen(l, eigene, v.BezugIndex, v.BezugName);
  v.BezugIndex = static_cast<std::int16_t>(r);
  if (r == -1) {
    v.Art = vaFixiert;
    v.AutoNullpunkt = 1;
  }
}

// An unresolved window reference falls back to scaling by the range limits, for each axis on its
// own.
void FensterAufloesen(const TObjektliste& l, int eigene, TPunktverbindung& v) {
  if (v.XFensterIstReferenz()) {
    const std::int32_t r = Aufloesen(l, eigene, v.XFensterIndex, v.XFensterName);
    v.XFensterIndex = static_cast<std::int16_t>(r);
    if (r == -1) v.XSkalierung = saBereichsgrenzen;
  }
  if (v.YFensterIstReferenz()) {
    const std::int32_t r = Aufloesen(l, eigene, v.YFensterIndex, v.YFensterName);
    v.YFensterIndex = static_cast<std::int16_t>(r);
    if (r == -1) v.YSkalierung = saBereichsgrenzen;
  }
}

}  // namespace

std::unique_ptr<TAnimationselement> ElementKlonen(const TAnimationselement& e) {
  return e.Klonen();
}

// With the window and the kept list forgotten, a later paste takes the clipboard path.
void AusschneidenVerwerfen(TGeditUmgebung& umgebung) {
  umgebung.Ausschneidefenster() = nullptr;
  umgebung.Ausschneideliste().reset();
}

namespace {

// The copy without the temp folder's check, which its callers have made.
void kopieren(TGeditMaus& m) {
  // Replaces the clipboard with clones of the selected elements in list order; kinds that give no
  // clone are skipped. It also ends any pending cut, so ElementeAusschneiden may store its cut
  // state only after calling it.
  TGeditUmgebung& u = m.Umgebung();
  const TObjektliste& l = m.Ablauf().Elemente;
  AusschneidenVerwerfen(u);
  TObjektliste& ablage = u.Elementablage();
  ablage.AlleFreigeben();
  for (int i = 0; i < l.Anzahl(); ++i) {
    const TAnimationselement& e = *ElementAn(l, i);
    if (!e.Ausgewaehlt) continue;
    std::unique_ptr<TAnimationselement> k = ElementKlonen(e);
    if (!k) continue;
    // The source index lets a paste map references between copied elements; the names let it find
    // the window's own elements when the target was not copied.
    k->KopieQuellindex = i;
    k->KopieQuellname = e.Name;
    JedeVerbindung(*k, [&l](TPunktverbindung& v) {
      // The names are read from the window's list at copy time, so a later rename or deletion
      // there does not change what a paste looks for.
      v.BezugName = v.BezugIstReferenz() ? NameAn(l, v.BezugIndex) : std::string();
      v.XFensterName = v.XFensterIstReferenz() ? NameAn(l, v.XFensterIndex) : std::string();
      v.YFensterName = v.YFensterIstReferenz() ? NameAn(l, v.YFensterIndex) : std::string();
    });
    ablage.Hinzufuegen(k.release());
  }
  u.AusgabeMenueAktualisieren(false);
}

}  // namespace

void ElementeKopieren(TGeditMaus& m) {
  // A copied picture element copies its picture file in the temp folder.
  if (TempordnerVorBefehl(dynamic_cast<QWidget*>(&m.Umgebung()))) kopieren(m);
}

void ElementeAusschneiden(TGeditMaus& m) {
  TGeditUmgebung& u = m.Umgebung();
  // Checked before the copy: a refused copy must not cut.
  if (!TempordnerVorBefehl(dynamic_cast<QWidget*>(&u))) return;
  TGeditAblauf& a = m.Ablauf();
  // kopieren clears the cut state, so it must run before the window and the kept list are stored
  // below.
  kopieren(m);
  auto liste = std::make_unique<TObjektliste>();
  // Clones every element, not only the selection, so that the list as it was before the deletion
  // can come back whole.
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) {
    const TAnimationselement& e = *ElementAn(a.Elemente, i);
    std::unique_ptr<TAnimationselement> k = ElementKlonen(e);
    // A kind without a copy cannot come back: the cut keeps no list then.
    if (!k) {
      liste.reset();
      break;
    }
    // Name, group and selection are set on the clone; the restore uses the selection to move the
    // cut elements into the current group.
    k->Name = e.Name;
    k->Gruppe = e.Gruppe;
    k->Ausgewaehlt = e.Ausgewaehlt;
    liste->Hinzufuegen(k.release());
  }
  // Saved even when no list is kept; only the restore reads them back, and it needs the list.
  auto& stand = m.Schnittstand;
  stand.Masterelement = a.Masterelement;
  stand.BezugsGraphX = a.BezugsGraphX;
  stand.BezugsGraphY = a.BezugsGraphY;
  if (liste) {
    u.Ausschneidefenster() = &a;
    u.Ausschneideliste() = std::move(liste);
  }
  // Deletes the selection and shifts the indexes; the whole list must be kept before this.
  ElementeLoeschen(m);
  // Recorded after the deletion, so Rest describes the list that the paste has to find unchanged.
  stand.Rest.clear();
  for (int i = 0; i < a.Elemente.Anzahl(); ++i)
    stand.Rest.push_back(ElementAn(a.Elemente, i)->Anker);
}

// Searches again after each removal and takes the highest matching index each time, so the indexes
// of matches not yet removed stay valid.
void ElementeEntfernen(TGeditMaus& m, const std::function<bool(const TAnimationselement&)>& weg) {
  TGeditAblauf& a = m.Ablauf();
  TObjektliste& l = a.Elemente;
  for (;;) {
    int k = -1;
    for (int i = 0; i < l.Anzahl(); ++i)
      if (weg(*ElementAn(l, i))) k = i;
    if (k < 0) break;
    TAnimationselement* e = ElementAn(l, k);
    m.ElementEntsorgt(e);
    l.Loeschen(e);
    // Each remaining element is told the removed index so that its references follow.
    for (int i = 0; i < l.Anzahl(); ++i) ElementAn(l, i)->ElementEntfernt(k);
    // Example: with Masterelement 5, removing 2 makes it 4, removing 5 makes it -1 and removing 7
    // leaves it.
    for (std::int32_t* index : {&a.Masterelement, &a.BezugsGraphX, &a.BezugsGraphY}) {
      if (*index == k)
        *index = -1;
      else if (*index > k)
        --*index;
    }
  }
  SkalenAktualisieren(a);
}

void ElementeLoeschen(TGeditMaus& m) {
  ElementeEntfernen(m, [](const TAnimationselement& e) { return e.Ausgewaehlt != 0; });
  Nachbereiten(m);
}

void ElementeEinfuegen(TGeditMaus& m) {
  TGeditUmgebung& u = m.Umgebung();
  // A pasted picture element copies its picture file in the temp folder.
  if (!TempordnerVorBefehl(dynamic_cast<QWidget*>(&u))) return;
  TGeditAblauf& a = m.Ablauf();
  TObjektliste& l = a.Elemente;
  // The cut is restored only when it came from this window, its list was kept and the window's
  // list is still exactly what the cut left; every other case pastes from the clipboard.
  if (u.Ausschneidefenster() == &a && u.Ausschneideliste() && SchnittUnveraendert(m)) {
    NachSchnittEinfuegen(m);
  } else {
    const TObjektliste& ablage = u.Elementablage();
    // Half a paste would leave references that nothing resolves: all or nothing.
    if (l.Anzahl() + ablage.Anzahl() > TObjektliste::Kapazitaet) {
      u.Meldung(ZuVieleElemente);
      return;
    }
    u.Ausschneideliste().reset();
    for (int i = 0; i < l.Anzahl(); ++i) ElementAn(l, i)->Abwaehlen();
    // Elements from `eigene` on are the pasted ones; resolution searches the copies at and above
    // it first and the own elements below it.
    const int eigene = l.Anzahl();
    for (int i = 0; i < ablage.Anzahl(); ++i) {
      std::unique_ptr<TAnimationselement> k = ElementKlonen(*ElementAn(ablage, i));
      // A kind that gives no clone is left out; references to it then resolve by name or become
      // fixed.
      if (!k) continue;
      k->Fenster = u.Elementfenster();
      k->Gruppe = a.AktuelleGruppe;
      if (k->Typ == etSchieber && ElementablageErweiterungen.SchieberleisteNeu)
        ElementablageErweiterungen.SchieberleisteNeu(*k, a);
      l.Hinzufuegen(k.release());
    }
    // Resolution waits until every copy is appended, since a reference may point to a copy that
    // comes later in the clipboard.
    for (int i = eigene; i < l.Anzahl(); ++i) {
      TAnimationselement& e = *ElementAn(l, i);
      ReferenzAufloesen(l, eigene, *e.VerbindungP1);
      ReferenzAufloesen(l, eigene, *e.VerbindungP2);
      // Only an element with a third connection has one resolved here, with its window references
      // too.
      if (TPunktverbindung* p3 = e.Verbindung(3)) {
        ReferenzAufloesen(l, eigene, *p3);
        FensterAufloesen(l, eigene, *p3);
      }
      FensterAufloesen(l, eigene, *e.VerbindungP1);
      FensterAufloesen(l, eigene, *e.VerbindungP2);
      // A pasted graph window reads its graph file and arranges its axes once its references are
      // settled.
      if (auto* graph = e.Typ == etGraphenfenster ? dynamic_cast<TGraphenfenster*>(&e) : nullptr) {
        graph->GraphendateiLesen();
        graph->AchsenAnordnen();
      }
    }
    // A Skala's reference name becomes the name of the last pasted copy of the element it named.
    // Failing that, an own element of that name keeps it, and otherwise the name is emptied.
    if (ElementablageErweiterungen.SkalaBezugsname)
      for (int i = eigene; i < l.Anzahl(); ++i) {
        TAnimationselement& e = *ElementAn(l, i);
        std::string* bezug =
            e.Typ == etSkala ? ElementablageErweiterungen.SkalaBezugsname(e) : nullptr;
        if (!bezug) continue;
        std::string neu;
        for (int j = eigene; j < l.Anzahl(); ++j)
          if (ElementAn(l, j)->KopieQuellname == *bezug) neu = ElementAn(l, j)->Name;
        if (neu.empty() && !bezug->empty())
          for (int j = 0; j < eigene; ++j)
            if (ElementAn(l, j)->Name == *bezug) neu = ElementAn(l, j)->Name;
        *bezug = neu;
        if (GeditErweiterungen.SkalaBezugAktualisieren)
          GeditErweiterungen.SkalaBezugAktualisieren(e);
      }
    // The source indexes and names served only the resolution above; both the clipboard's entries
    // and the new elements drop them.
    for (int i = 0; i < ablage.Anzahl(); ++i) KopieVergessen(*ElementAn(ablage, i));
    for (int i = eigene; i < l.Anzahl(); ++i) KopieVergessen(*ElementAn(l, i));
  }
  // Both paths end the cut, so a second paste always takes the clipboard path.
  u.Ausschneidefenster() = nullptr;
  u.Ausschneideliste().reset();
  Nachbereiten(m);
}

namespace {

// Moves the current element one place by `richtung` (+1 later, -1 earlier); without a current
// element, or at either end of the list, nothing happens.
void Tauschen(TGeditMaus& m, std::int32_t richtung) {
  TGeditAblauf& a = m.Ablauf();
  TObjektliste& l = a.Elemente;
  TAnimationselement* e = m.AktuellesElement;
  const std::int32_t i = e ? l.IndexVon(e) : -1;
  if (i < 0) return;
  const std::int32_t b = i + richtung;
  if (b < 0 || b >= l.Anzahl()) return;
  // The element itself changes places: it keeps its control, its player and every field.
  l.Entfernen(i);
  ReferenzenTauschen(l, i, b);
  // The element's own references exchange i and b through a parking value; replacing i by b
  // directly would let the next step turn both into i.
  e->ReferenzErsetzen(i, Parkwert);
  e->ReferenzErsetzen2(b, i);
  e->ReferenzErsetzen(Parkwert, b);
  // The master and graph indexes exchange places the same way: one at i moves to b and one at b to
  // i.
  for (std::int32_t* index : {&a.Masterelement, &a.BezugsGraphX, &a.BezugsGraphY}) {
    if (*index == i)
      *index = b;
    else if (*index == b)
      *index = i;
  }
  // Reinserted at b only after the references of the list and of the element are adjusted.
  l.Einfuegen(b, e);
  a.NeuZeichnen();
  m.Umgebung().UebersichtAktualisieren();
  m.Umgebung().AusgabeMenueAktualisieren(false);
}

}  // namespace

void pmNachvorneClick(TGeditMaus& m) { Tauschen(m, 1); }
void pmNachhintenClick(TGeditMaus& m) { Tauschen(m, -1); }

void ZuGruppeVerschieben(TGeditMaus& m, std::int32_t g) {
  TGeditAblauf& a = m.Ablauf();
  // An index outside the group list changes nothing; otherwise g also becomes the current group.
  if (g < 0 || g >= a.Gruppen.Anzahl()) return;
  a.AktuelleGruppe = g;
  const std::uint8_t sichtbar = a.Gruppen.ElementAls<TElementgruppe>(g)->Sichtbar;
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) {
    TAnimationselement* e = ElementAn(a.Elemente, i);
    if (!e->Ausgewaehlt) continue;
    e->Gruppe = g;
    // Elements moved into a hidden group lose their selection; in a shown group they stay
    // selected.
    e->Ausgewaehlt = sichtbar ? 1 : 0;
  }
  a.NeuZeichnen();
  m.Umgebung().UebersichtAktualisieren();
  m.Umgebung().MenuesAktualisieren();
}

}  // namespace qubra
