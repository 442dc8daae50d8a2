// The groups and layers of an output window without widgets: naming new ones, adding, deleting
// and moving them, storing the groups' visibility into a layer and applying a layer, and the
// redraw after a visibility change. The layer window (ebenenform.h) drives these for the current
// output window. Every change of the lists ends with the main window's menu update.
#pragma once

#include <string>

#include "qubra/output/geditmaus.h"

namespace qubra {

// "Neue Gruppe n" and "Neue Ebene n" with the smallest n from 1 that no group (layer) is named.
std::string NeuerGruppenname(const TGeditAblauf& a);
std::string NeuerEbenenname(const TGeditAblauf& a);

// Appends a shown group named `name`; its index, or -1 when the window has the most groups a
// file can hold.
int GruppeAnfuegen(TGeditMaus& m, const std::string& name);
// Whether an element of the window belongs to group k.
bool GruppeHatElemente(const TGeditAblauf& a, int k);
// Deletes group k with its elements; the elements of later groups move down one group, the
// layers keep their bytes by position, the current group becomes min(k, count - 1). False, and
// nothing changes, for the last group or an index past the list. Both this and the exchange
// below end a cut's claim to restore the window's list with the group numbers it kept.
bool GruppeLoeschen(TGeditMaus& m, int k);
// Exchanges groups k and m: names, visibility, the elements' groups and every layer's two bytes.
bool GruppenTauschen(TGeditMaus& m, int k, int ziel);

// Inserts a layer at the top (index 0) with the groups' current visibility; it becomes current.
// False when the list is full.
bool EbeneEinfuegen(TGeditMaus& m, const std::string& name);
// Deletes layer k; the current layer becomes min(k, count - 1). False for the last layer or an
// index past the list.
bool EbeneLoeschen(TGeditMaus& m, int k);
// Exchanges the records of layers k and m.
bool EbenenTauschen(TGeditMaus& m, int k, int ziel);
// Layer k takes the groups' visibility; false for an index past the list.
bool SichtbarkeitSpeichern(TGeditAblauf& a, int k);
// The groups take layer k's visibility and k becomes current; false for an index past the list.
bool EbeneAnwenden(TGeditAblauf& a, int k);

// Redraws the window after a visibility change. While a core program runs (`kernLaeuft`) the
// shown controls and background elements are drawn again and every shown graph starts a new
// segment (replotting its data when `GraphdatenNeuZeichnen` is set); otherwise the elements of
// hidden groups are deselected. Then the window repaints and its menu state follows.
void SichtbarkeitAnwenden(TGeditMaus& m, bool kernLaeuft);

}  // namespace qubra
