// The sections that module files share with the project file: the core program with its two
// extension texts, the range limits, the graph data, the measured data and the COM-port and
// mouse stores. Each reader comes in two steps: `...Lesen` takes the section's items from the
// open container and changes nothing; `...Anwenden` puts them into the temp folder or the
// stores. A file reader applies only once the whole file has been read without damage.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qubra/files/fenstersaetze.h"

namespace qubra {

class ContainerLeser;
class ContainerSchreiber;

// An embedded file as read: nullopt when its size was 0 (nothing is extracted then).
using TEingebettet = std::optional<std::string>;

// The next embedded file; false when its frame runs past the end of the file.
bool EingebettetLesen(ContainerLeser& datei, TEingebettet& aus);
// The same for a compressed picture; false also when it states more than any stream decodes to
// (GepacktesBildZulaessig): the file is damaged. A picture merely over the picture limit is read:
// its window goes without it, and the file keeps it.
bool BildLesen(ContainerLeser& datei, TEingebettet& aus);
// Extracting an embedded file into the temp folder: written over the old one unless its size was
// 0; a working copy, not waited for on the disk.
void Herausschreiben(const TEingebettet& d, const std::string& pfad);

// ---- Core program ----

// The joined program text (CP1252 lines, CR LF): temp.pkp, then, only when temp.pkp exists,
// the two extension texts under their headings. Empty when temp.pkp does not exist.
std::string KernprogrammVerbinden();

// The joined text split back: the program, and the two extension texts where the text names
// them (nullopt: that file is left as it is).
struct TKernprogrammteile {
  std::vector<std::string> Programm;
  std::optional<std::vector<std::string>> Initialisierung, Ausgabe;
};
TKernprogrammteile KernprogrammTrennen(std::string_view text);

void KernprogrammAbschnittSchreiben(ContainerSchreiber& datei);
struct TKernprogrammAbschnitt {
  TEingebettet Text, Pwk, VarDat;
};
bool KernprogrammAbschnittLesen(ContainerLeser& datei, TKernprogrammAbschnitt& aus);
// Before 4.9 build 2 temp.pwk is rebuilt from the texts just extracted.
void KernprogrammAbschnittAnwenden(const TKernprogrammAbschnitt& a, const TSatzversion& v);

// The switch line of temp.pwk's lines: the last line holding "Editor-Einstellungen" up to and
// including the first line numbered above 1; the standard line when there is none.
std::string EditorEinstellungszeile(const std::vector<std::string>& pwk);

// ---- Range limits, graph data, measured data ----

void BereichsgrenzenAbschnittSchreiben(ContainerSchreiber& datei);
struct TBereichsgrenzenAbschnitt {
  TEingebettet TempDat, TempDwk;
};
bool BereichsgrenzenAbschnittLesen(ContainerLeser& datei, TBereichsgrenzenAbschnitt& aus);
void BereichsgrenzenAbschnittAnwenden(const TBereichsgrenzenAbschnitt& a);

void GraphendatenAbschnittSchreiben(ContainerSchreiber& datei);
bool GraphendatenAbschnittLesen(ContainerLeser& datei, TEingebettet& aus);
// Over graf.dat, or appended to it.
void GraphendatenAbschnittAnwenden(const TEingebettet& grafDat, bool anhaengen);

void MessdatenAbschnittSchreiben(ContainerSchreiber& datei);
bool MessdatenAbschnittLesen(ContainerLeser& datei, TEingebettet& aus);
// MESTMP is replaced; a missing embedded file leaves none.
void MessdatenAbschnittAnwenden(const TEingebettet& mestmp);

// ---- COM-port and mouse stores ----

inline constexpr std::size_t Ablagenverzeichnisgroesse = 132;
inline constexpr std::size_t ComWertgroesse = 6;
inline constexpr std::size_t MausWertgroesse = 8;

// A store's count as written: 0 without values, never above the 65535 slots.
template <class Ablage>
std::int32_t GespeicherteAnzahl(const Ablage& ablage) {
  return ablage.Werte ? std::clamp<std::int32_t>(ablage.Anzahl, 0, 65535) : 0;
}

// The values of a store as one block's bytes: that many slots of `groesse` bytes each.
template <class Ablage, class Wertschreiber>
std::string AblagenBytes(const Ablage& ablage, std::size_t groesse, Wertschreiber wert) {
  const auto n = static_cast<std::size_t>(GespeicherteAnzahl(ablage));
  std::string b(n * groesse, '\0');
  for (std::size_t i = 0; i < n; ++i)
    wert(reinterpret_cast<std::uint8_t*>(b.data()) + i * groesse, ablage.Werte[i]);
  return b;
}

// One group's stores as stored (COM port, import column, CASSY-S position): the counts and the
// values' bytes of stores 1..8.
struct TAblagengruppe {
  std::array<std::int32_t, 8> Anzahl{};
  std::array<std::string, 8> Werte;
};
// One kind's stores of ports 1..4 as stored.
using TAblagensatz = std::array<TAblagengruppe, 4>;

// Stores 1..8 of `ablagen` set from a group as stored (none: all emptied), each value read from
// its `groesse` bytes by `wert`.
template <class Ablagen, class Wertleser>
void GruppeAnwenden(const TAblagengruppe* g, Ablagen& ablagen, std::size_t groesse,
                    Wertleser wert) {
  for (std::size_t a = 1; a <= 8; ++a) {
    auto& ablage = ablagen[a];
    const std::int32_t n = g ? g->Anzahl[a - 1] : 0;
    if (n > 0) {
      ablage.Anlegen();
      const auto* b = reinterpret_cast<const std::uint8_t*>(g->Werte[a - 1].data());
      for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        ablage.Werte[i] = wert(b + i * groesse);
    }
    ablage.Anzahl = n;
  }
}

struct TMausbewegung;
// One value as a store block holds it.
void ComWertSchreiben(std::uint8_t* p, const platform::Real48& wert);
void MausWertSchreiben(std::uint8_t* p, const TMausbewegung& wert);

void ComAblagenSchreiben(ContainerSchreiber& datei);
void MausAblagenSchreiben(ContainerSchreiber& datei);
// False on a damaged directory or store block (see the checks in the source).
bool ComAblagenLesen(ContainerLeser& datei, TAblagensatz& aus);
bool MausAblagenLesen(ContainerLeser& datei, TAblagensatz& aus);
void ComAblagenAnwenden(const TAblagensatz& s);
void MausAblagenAnwenden(const TAblagensatz& s);

}  // namespace qubra
