// The container of every file the main program saves for the user: a 38-byte header (type
// name, format version, file size, number of counted blocks), then data blocks and embedded
// files, each framed by an int32 length that starts at the next multiple of 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/real48.h"
#include "platform/text/shortstring.h"

namespace qubra {

// Format version written into every header (stored bytes 83 29 5C 8F C2 1D) and build number.
constexpr double kProgrammversionWert = 4.93;
const platform::Real48& Programmversion();
constexpr std::uint16_t Buildnummer = 8;

// Type names (UTF-8 here; CP1252 in the file).
namespace typname {
inline constexpr std::string_view Projekt = "Qubra-Projekt";
inline constexpr std::string_view Kernprogramm = "Qubra-Kernprogramm";
inline constexpr std::string_view Bereichsgrenzen = "Qubra-Bereichsgrenzen";
inline constexpr std::string_view Ausgabefenster = "Qubra-Ausgabefenster";
inline constexpr std::string_view Messdaten = "Qubra-Meßdaten";
inline constexpr std::string_view SerielleMessdaten = "Qubra-Serielle Meßdaten";
}  // namespace typname

// The largest block the original reading buffer held.
constexpr std::size_t kLesepuffergroesse = 65000;
// The largest block the format writes: a full store of 65535 twelve-byte entries. Blocks up to
// this size are read (a store larger than the old buffer used to be written and then skipped).
constexpr std::size_t kGroessterBlock = 65535u * 12u;

struct TDateikopf {
  static constexpr std::size_t kGroesse = 38;
  platform::ShortString<25> Typname;
  platform::Real48 Version;
  std::int32_t Dateigroesse = 0;
  std::uint16_t Blockanzahl = 0;

  void schreiben(std::uint8_t* ziel) const;  // kGroesse bytes
  static TDateikopf lesen(const std::uint8_t* quelle);
};

// Writes one container file: Beginnen (overwrite question, write check), the type's items, then
// Abschliessen, which patches `Dateigroesse` and replaces the file atomically.
class ContainerSchreiber {
 public:
  ContainerSchreiber(std::string_view typname, std::uint16_t blockanzahl);

  // 1 ready; 100 or 101 (with their boxes) when the target may not be written: then nothing
  // is written. A failed write names `anzeigename` (the target that `pfad` is a copy for),
  // else `pfad`.
  int Beginnen(std::string_view pfad, bool ohneFrage, std::string_view anzeigename = {});

  void BlockSchreiben(std::string_view daten);
  void BlockSchreiben(const void* daten, std::size_t n) {
    BlockSchreiben(std::string_view(static_cast<const char*>(daten), n));
  }
  // Appends the file as an embedded file (size 0 when it is missing or empty).
  void DateiEinbetten(std::string_view pfad);

  // Byte offset where the next item would go (before alignment), and in-place rewriting of
  // bytes already written (a project rewrites its settings block at the end).
  std::size_t Position() const { return daten_.size(); }
  void Ueberschreiben(std::size_t offset, std::string_view bytes);

  TDateikopf& Kopf() { return kopf_; }
  // The file as it would be written (header with the current size).
  std::string Inhalt() const;

  // 1 written; 101 with an error box when the file could not be written (the previous file
  // stays as it was).
  int Abschliessen();

 private:
  void ausrichten();
  void int32Schreiben(std::int32_t v);

  TDateikopf kopf_;
  std::string daten_;
  std::string pfad_;
  std::string anzeigename_;
};

// Reads one container file: Oeffnen checks it, then the type's items are read in order.
class ContainerLeser {
 public:
  // 1 ready; 200 file missing; 201 damaged ("Datei ist beschädigt"; also a file shorter than
  // the header); 202 wrong type (with the message naming both types). Reports a newer version.
  int Oeffnen(std::string_view pfad, std::string_view typname);

  // The same on a file's bytes already in memory.
  int DatenOeffnen(std::string daten, std::string_view typname);

  const TDateikopf& Kopf() const { return kopf_; }
  double Version() const { return kopf_.Version.toDouble(); }

  // The next data block's bytes, or nullopt for an empty block, a block longer than
  // kGroessterBlock (skipped), or a frame that runs past the end (then Beschaedigt()). The view
  // stays valid while the reader lives.
  std::optional<std::string_view> BlockLesen();
  // Reads the next embedded file; unless its size is 0, writes it to `pfad` (created or
  // overwritten). False when it runs past the end or cannot be written.
  bool DateiHerausschreiben(std::string_view pfad);
  // The next embedded file's bytes without writing them (nullopt like BlockLesen).
  std::optional<std::string_view> DateiLesen();

  // Counted blocks still to come; the type's reader decreases it for every counted block.
  int Blockzaehler = 0;
  // Reads and discards the remaining counted blocks; 1, or 201 with "Datei ist beschädigt"
  // when any item ran past the end of the file.
  int Abschliessen();

  // True when an item ran past the end of the file.
  bool Beschaedigt() const { return beschaedigt_; }
  // Reports the file as damaged (box) and gives 201; for type readers that find a needed
  // block missing.
  int BeschaedigtMelden();

  // Version gate: the file's version is greater than `version`, or equal to it and the build
  // number stored in the file is at least `build`. The settings block reader stores the build
  // number; readers of files without one set it to 1.
  bool VersionMindestens(std::uint16_t build, double version) const;
  void GespeicherteBuildnummerSetzen(std::uint16_t build) { buildnummer_ = build; }
  std::uint16_t GespeicherteBuildnummer() const { return buildnummer_; }

  std::size_t Position() const { return pos_; }
  // Goes to a byte offset (the next item starts at its next multiple of 4); false, with the
  // position unchanged, when it lies past the end of the file.
  bool PositionSetzen(std::size_t pos);

 private:
  std::optional<std::uint32_t> laengeLesen();

  TDateikopf kopf_;
  std::string daten_;
  std::size_t pos_ = 0;
  bool beschaedigt_ = false;
  std::uint16_t buildnummer_ = 0;
};

// A little-endian 32-bit field as container files hold them.
std::int32_t Int32Von(const std::uint8_t* p);
void Int32Nach(std::uint8_t* p, std::int32_t v);

// The format version of a container file: 0 when it does not exist or cannot be read (also
// shorter than a header), 2.4 when its type name does not begin with "Qubra".
double DateiversionLesen(std::string_view pfad);

// Beep and information box when `version` is newer than this program's.
void NeuereVersionMelden(double version);
// Compares the file's real size with `erwartet`; on a difference "Datei ist beschädigt".
bool DateigroessePruefen(std::string_view pfad, std::int64_t erwartet);
// Compares the header's type name (case-sensitive) with `erwartet`; on a difference the message
// naming both types.
bool DateitypPruefen(const TDateikopf& kopf, std::string_view erwartet);

}  // namespace qubra
