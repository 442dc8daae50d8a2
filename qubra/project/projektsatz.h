// The project file's items as bytes: the 893-byte settings block with its field offsets, the
// number of counted blocks, and the whole file read and checked into `TProjektdaten` before
// anything of the program changes. What the items mean to the main window is projektdatei.h's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qubra/files/fenstersaetze.h"
#include "qubra/project/abschnitte.h"

namespace qubra {

struct TFensterlage;

inline constexpr std::size_t Einstellungsblockgroesse = 893;
// The window count and the stacking numbers are one byte each.
inline constexpr int GroessteAusgabefensteranzahl = 255;
inline constexpr int GroessteImportspaltenanzahl = 50;
inline constexpr std::size_t Importkopfgroesse = 32;
inline constexpr std::size_t ImportWertgroesse = 6;
inline constexpr std::size_t CassyWertgroesse = 12;

// Offsets of the settings block's fields.
namespace einstellung {
inline constexpr std::size_t Links = 0, Oben = 2, Breite = 4, Hoehe = 6, Maximiert = 8,
                             Fensteranzahl = 9, Bildzwischenspeicher = 10, Sofortstartmodus = 11,
                             Geschwindigkeit = 12, ComAnzahl1 = 14, Build = 30,
                             MitWirkungsgefuege = 32, WasZuerstLaden = 33, Laufmodus = 34,
                             LageEditor = 35, LageStartwerte = 52, LageBereichsgrenzen = 69,
                             GraphendatenImmerZeichnen = 86, ComAnzahl2bis8 = 87,
                             BefehlslisteOffen = 199, ZeigeBefehle = 200, ZeigeVariablen = 201,
                             ZeigeMessbefehle = 202, Importspalten = 203, GitterAnzeigen = 207,
                             Gitterfarbe = 208, GitterVorElementen = 212, GitterUrsprungX = 213,
                             GitterUrsprungY = 217, Gitterweite = 221, LageErweiterung = 225,
                             GraphendatenImmerAktualisieren = 242, Bemerkungsposition = 243,
                             ErweiterungSeite = 247, MausAnzahl = 251, Fliesskommaemulation = 379,
                             CassyMessAnzahl = 380, CassyZaehlAnzahl = 636, CassyAutostart = 892;
// Offset of the count of COM port p (1..4), store a (1..8).
std::size_t ComAnzahl(int p, int a);
}  // namespace einstellung

// A window placement in the settings block: left, top, width, height (int32) and the
// maximised byte, 17 bytes.
TFensterlage LageLesen(const TSatz& s, std::size_t o);
void LageSchreiben(TSatz& s, std::size_t o, const TFensterlage& l);

// A project file read and checked whole.
struct TProjektdaten {
  TSatz Einstellungen;  // 893 bytes; bytes a short block lacks read as zero
  TSatzversion Version;
  TKernprogrammAbschnitt Kern;
  TBereichsgrenzenAbschnitt Grenzen;
  TEingebettet GrafDat, Mestmp;
  std::vector<TFensterdaten> Fenster;
  // The embedded pictures by picture number, in increasing order.
  std::vector<std::pair<std::uint8_t, TEingebettet>> Bilder;
  TEingebettet KernExe;
  TAblagensatz Com, Maus;
  TEingebettet Wirkungsgefuege;
  std::vector<TAblagengruppe> Import;
  TEingebettet KernPas, Bemerkungen;
  std::array<TAblagengruppe, 8> CassyMess, CassyZaehl;
};

// Reads everything after the header of an opened project file, as far as the file's version
// has it, and the counted blocks a newer version added. 1; or 201 with "Datei ist beschädigt"
// when an item runs past the end, the settings block is empty, or a count is one that no
// writer produces (window records, over 50 import columns, a store count outside 0..65535, a
// run mode other than 0-2 or 255); `aus` must not be used then.
int ProjektdatenLesen(ContainerLeser& datei, TProjektdaten& aus);

// Picture numbers of the windows that carry a picture, each once, in increasing order: the
// embedded pictures follow in this order.
std::vector<std::uint8_t> Bildnummern(const std::vector<TFensterdaten>& fenster);

}  // namespace qubra
