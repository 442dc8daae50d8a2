// The stored form of an output window inside a container: the window head, one record per layer
// and per group, and per element its record, its further records (row-vector items, graph
// assignments, an embedded picture) and its 24-byte extension. Plain bytes only: this layer
// checks the counts and frames; what the fields mean to windows and elements lies above it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/real48.h"

namespace qubra {

class ContainerLeser;
class ContainerSchreiber;

inline constexpr std::size_t Fensterkopfgroesse = 574;
inline constexpr std::size_t Ebenensatzgroesse = 512;
inline constexpr std::size_t Gruppensatzgroesse = 257;
inline constexpr std::size_t Zusatzgroesse = 24;
inline constexpr std::size_t Postengroesse = 302;
inline constexpr std::size_t Zuweisungsgroesse = 1151;
inline constexpr std::size_t Zuweisungssatzgroesse = Zuweisungsgroesse + 2;
// Limits beyond which no writer goes: a window with more is damaged.
inline constexpr int GroessteElementanzahl = 1000;
inline constexpr int GroessteGruppenanzahl = 255;
inline constexpr int GroessteReihenvektoranzahl = 250;

// Stored type codes 0..20; any other code is read as a placeholder rectangle.
inline constexpr std::uint8_t tcLinie = 0, tcRechteck = 1, tcVektor = 2, tcFeder = 3,
                              tcRechteckkette = 4, tcBitmap = 5, tcKreis = 6, tcBreitpfeil = 7,
                              tcUhr = 8, tcText = 9, tcReihenvektor = 10, tcGrossanzeige = 11,
                              tcSchieber = 12, tcGraphenfenster = 13, tcZeiger = 14, tcBalken = 15,
                              tcBenutzerBitmap = 16, tcDreieck = 17, tcSkala = 18, tcVideo = 19,
                              tcBreitpfeilNeu = 20;
inline constexpr std::uint8_t Typcodeanzahl = 21;

// Record bytes of a type code; an unknown code has the placeholder's 748.
std::size_t Satzgroesse(std::uint8_t code);
// Element kind of a code (0 for an unknown code), and the code of a kind (255: not stored).
std::uint8_t ElementtypVonCode(std::uint8_t code);
std::uint8_t TypcodeVonElementtyp(std::uint8_t typ);

// The format version and the build number that the file's gates compare with.
struct TSatzversion {
  double Version = 0;
  std::uint16_t Build = 0;
  // True when the version is above `version` (taken as a Real48), or equal with the build at
  // least `build`.
  bool Mindestens(std::uint16_t build, double version) const;
};

// The version of the file the reader has open, with the build its reader has set.
TSatzversion SatzversionVon(const ContainerLeser& datei);

// Little-endian fields of a record. Reads outside the record give zero; writes outside it are
// dropped. Texts are CP1252 in the record and UTF-8 here.
class TSatz {
 public:
  TSatz() = default;
  explicit TSatz(std::size_t groesse) : b_(groesse, '\0') {}
  // The bytes, cut or filled with zeros to `groesse`.
  TSatz(std::string_view bytes, std::size_t groesse);

  std::size_t Groesse() const { return b_.size(); }
  const std::string& Bytes() const { return b_; }
  std::string& Bytes() { return b_; }

  std::uint8_t U8(std::size_t o) const;
  std::uint16_t U16(std::size_t o) const;
  std::int16_t I16(std::size_t o) const { return static_cast<std::int16_t>(U16(o)); }
  std::int32_t I32(std::size_t o) const;
  platform::Real48 R48(std::size_t o) const;
  // string[n]: a length byte (above n counts as n) and n characters.
  std::string Kurz(std::size_t o, std::size_t n) const;
  // text[n]: zero-ended within n bytes (no zero: all n).
  std::string Text(std::size_t o, std::size_t n) const;
  std::string Roh(std::size_t o, std::size_t n) const;

  void U8(std::size_t o, std::uint8_t v);
  void U16(std::size_t o, std::uint16_t v);
  void I16(std::size_t o, std::int16_t v) { U16(o, static_cast<std::uint16_t>(v)); }
  void I32(std::size_t o, std::int32_t v);
  void R48(std::size_t o, const platform::Real48& v);
  void Kurz(std::size_t o, std::size_t n, std::string_view utf8);
  // Cut to n - 1 characters so that the zero fits.
  void Text(std::size_t o, std::size_t n, std::string_view utf8);
  void Roh(std::size_t o, std::string_view bytes);

 private:
  std::string b_;
};

struct TFensterkopf {
  std::uint16_t Satzanzahl = 0;  // layer and group records that follow
  std::string Titel;
  std::int16_t Links = 0, Oben = 0;
  std::uint16_t Breite = 0, Hoehe = 0;
  std::int32_t Fensterzustand = 9;
  std::int32_t Linienfarbe = 0, Fuellfarbe = 0;
  std::uint8_t Stempeln = 0;
  std::int16_t Stempelschritt = 0;
  std::uint16_t Elementanzahl = 0;
  std::string Hintergrundbilddatei;
  std::int32_t Hintergrundbilddatum = 0;
  std::uint8_t Hintergrundbildnummer = 0, HintergrundbildZustand = 0, Hintergrundbildart = 0;
  std::int16_t HintergrundbildX = 0, HintergrundbildY = 0;
  std::int32_t BezugsGraphX = -1, BezugsGraphY = -1, Masterelement = -1;
  std::uint8_t Masterpunkt = 0;
  std::int32_t Ebenenanzahl = 0, AktuelleEbene = 0, Gruppenanzahl = 0, AktuelleGruppe = 0;

  static TFensterkopf Lesen(const TSatz& s);
  TSatz Schreiben() const;
};

struct TEbenensatz {
  std::string Name;
  std::array<std::uint8_t, 256> Sichtbar{};
};

struct TGruppensatz {
  std::string Name;
  std::uint8_t Sichtbar = 1;
};

// One element as stored. `Satz` has its code's layout size.
struct TElementsatz {
  TSatz Satz;
  std::vector<TSatz> Posten;        // row-vector items (302) or graph assignments (1153)
  std::optional<std::string> Bild;  // embedded picture (row-vector tip, user picture)
  std::optional<TSatz> Zusatz;      // the extension
  std::uint16_t Uebersprungen = 0;  // further records read past (unknown to this version)

  std::uint8_t Code() const { return Satz.U8(0); }
};

struct TFensterdaten {
  TFensterkopf Kopf;
  std::vector<TEbenensatz> Ebenen;
  std::vector<TGruppensatz> Gruppen;
  std::vector<TElementsatz> Elemente;
};

// Common-head and tail offsets that more than one layer uses.
namespace satz {
inline constexpr std::size_t Folgesaetze = 1, P1X = 3, P1Y = 5, P2X = 7, P2Y = 9, VerbindungP1 = 11,
                             VerbindungP2 = 243, Stempel = 475, Behalten = 476, Linienfarbe = 477,
                             Fuellfarbe = 481, Kettenlinie = 485, Zweitwert = 487, Schwanz = 489;
// Row vector: item count, tip picture name; graph: the 20 use flags.
inline constexpr std::size_t RvAnzahl = 489, RvBildname = 1028, GrNutzung = 489;
}  // namespace satz

// Further records that an element's reader takes before the extension (the row vector's
// picture not counted), from the record alone.
int PflichtFolgesaetze(const TSatz& satz);

// Reads one window's records from the open container. 1, or 201 with "Datei ist beschädigt"
// when a frame runs past the end or a count is one that no writer produces; `aus` is then
// incomplete and must not be used.
int FensterdatenLesen(ContainerLeser& datei, const TSatzversion& version, TFensterdaten& aus);

// Appends the window's records. The head's counts are written as the lists hold them.
void FensterdatenSchreiben(ContainerSchreiber& datei, const TFensterdaten& d);

}  // namespace qubra
