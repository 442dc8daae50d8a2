/*
 * Builds and parses the container format: a writer that gathers the whole file in memory, and a
 * reader that walks a file held in memory one item at a time. Both sides frame each item with a
 * little-endian int32 length placed at the next multiple of 4, so writer and reader must handle
 * items in the same order. The writer leaves the 38-byte header as zeros until Inhalt or
 * Abschliessen stamps the current size over a copy of it. The reader first checks the header's
 * size and type, then moves pos_ forward and sets beschaedigt_ whenever a frame runs past the end.
 * Errors and notices are shown as DateimeldungMelden boxes.
 */
#include "qubra/files/qubsave.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/dateimeldung.h"

namespace qubra {
namespace {

namespace files = platform::files;

// Rounds up to a multiple of 4, so 0 stays 0, 38 becomes 40 and 41 becomes 44; clearing the two
// low bits after adding 3 works because 4 is a power of two.
std::size_t aufgerundet(std::size_t pos) { return (pos + 3) & ~std::size_t{3}; }

void fehlerMelden(std::string text) {
  DateimeldungMelden({Meldungsart::Fehler, "Fehler", std::move(text)});
}

void beschaedigtMelden() { fehlerMelden("Datei ist beschädigt"); }

}  // namespace

// Builds the value least significant byte first, so the bytes 01 00 00 80 give 0x80000001, which
// the cast turns into a negative int32.
std::int32_t Int32Von(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                   std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

// The inverse of Int32Von: byte i holds bits 8*i to 8*i+7 of the unsigned form, so negative values
// are written in two's complement.
void Int32Nach(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Built once on the first call, so every header written gets the same Real48 bytes.
const platform::Real48& Programmversion() {
  static const platform::Real48 v = platform::Real48::fromDouble(kProgrammversionWert);
  return v;
}

// Type name in bytes 0 to 25, version in 26 to 31, size in 32 to 35, and block count in 36 to 37
// with the low byte first, which fills exactly kGroesse bytes.
void TDateikopf::schreiben(std::uint8_t* ziel) const {
  Typname.write(ziel);
  Version.write(ziel + 26);
  Int32Nach(ziel + 32, Dateigroesse);
  ziel[36] = static_cast<std::uint8_t>(Blockanzahl);
  ziel[37] = static_cast<std::uint8_t>(Blockanzahl >> 8);
}

TDateikopf TDateikopf::lesen(const std::uint8_t* quelle) {
  TDateikopf k;
  k.Typname = platform::ShortString<25>::read(quelle, 26);
  k.Version = platform::Real48::fromBytes(quelle + 26);
  k.Dateigroesse = Int32Von(quelle + 32);
  // Little-endian 16-bit count; quelle[37] is promoted to int before the shift, so the high byte
  // is kept.
  k.Blockanzahl = static_cast<std::uint16_t>(quelle[36] | quelle[37] << 8);
  return k;
}

// ---------------------------------------------------------------------------------------------

ContainerSchreiber::ContainerSchreiber(std::string_view typname, std::uint16_t blockanzahl) {
  kopf_.Typname = platform::ShortString<25>::fromUtf8(typname);
  kopf_.Version = Programmversion();
  kopf_.Dateigroesse = 0;
  kopf_.Blockanzahl = blockanzahl;
  // Reserves room for the header with zeros, so the first item's length goes to offset 40 after
  // alignment.
  daten_.assign(TDateikopf::kGroesse, '\0');
}

int ContainerSchreiber::Beginnen(std::string_view pfad, bool ohneFrage,
                                 std::string_view anzeigename) {
  pfad_ = std::string(pfad);
  anzeigename_ = std::string(anzeigename.empty() ? pfad : anzeigename);
  // The path is stored whatever the check gives, and the check's result is passed back unchanged.
  return ZieldateiPruefen(pfad, ohneFrage);
}

// Pads with zero bytes, so any gap before a length field reads as zeros.
void ContainerSchreiber::ausrichten() { daten_.resize(aufgerundet(daten_.size()), '\0'); }

void ContainerSchreiber::int32Schreiben(std::int32_t v) {
  ausrichten();
  std::uint8_t b[4];
  Int32Nach(b, v);
  daten_.append(reinterpret_cast<const char*>(b), 4);
}

// The data follow the length with no padding; only the next length is aligned. For example, at
// offset 40 a 5-byte block uses 40 to 43 for the length and 44 to 48 for the data, and the next
// length starts at 52.
void ContainerSchreiber::BlockSchreiben(std::string_view daten) {
  int32Schreiben(static_cast<std::int32_t>(daten.size()));
  daten_.append(daten);
}

// A missing file still gets a frame, with length 0, so the items after it keep their order for the
// reader.
void ContainerSchreiber::DateiEinbetten(std::string_view pfad) {
  const auto inhalt = files::readFile(pfad);
  if (!inhalt) {
    int32Schreiben(0);
    return;
  }
  int32Schreiben(static_cast<std::int32_t>(inhalt->size()));
  daten_.append(*inhalt);
}

void ContainerSchreiber::Ueberschreiben(std::size_t offset, std::string_view bytes) {
  // An offset past the end is ignored, and bytes that would run past the current end are cut off,
  // so the data never grow here: 8 bytes at offset 10 into 14 bytes of data replace only 4.
  if (offset > daten_.size()) return;
  const std::size_t n = std::min(bytes.size(), daten_.size() - offset);
  daten_.replace(offset, n, bytes.substr(0, n));
}

std::string ContainerSchreiber::Inhalt() const {
  // Works on a copy, so daten_ keeps its zeroed header and Inhalt can be called again after more
  // items are added.
  std::string aus = daten_;
  TDateikopf k = kopf_;
  k.Dateigroesse = static_cast<std::int32_t>(aus.size());
  k.schreiben(reinterpret_cast<std::uint8_t*>(aus.data()));
  return aus;
}

int ContainerSchreiber::Abschliessen() {
  // Records the size in kopf_ as well, so Kopf() shows it afterwards; Inhalt works out the size
  // again for the bytes it writes.
  kopf_.Dateigroesse = static_cast<std::int32_t>(daten_.size());
  std::string fehler;
  // The name the user chose, never another file whose name differs only in case.
  if (!files::writeFileAtomic(pfad_, Inhalt(), &fehler, files::Durability::Durable,
                              files::TargetName::AsWritten)) {
    fehlerMelden("Die Datei " + anzeigename_ + " konnte nicht geschrieben werden (" + fehler +
                 ").");
    return ergebnisSchreibgeschuetzt;
  }
  return ergebnisOk;
}

// ---------------------------------------------------------------------------------------------

int ContainerLeser::Oeffnen(std::string_view pfad, std::string_view typname) {
  // Only an existing regular file counts; a path that cannot be resolved, a directory, or a failed
  // read all give ergebnisQuelleFehlt.
  const auto p = files::resolveExisting(pfad);
  struct stat st;
  if (!p || ::stat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ergebnisQuelleFehlt;
  auto inhalt = files::readFile(*p);
  if (!inhalt) return ergebnisQuelleFehlt;
  return DatenOeffnen(std::move(*inhalt), typname);
}

// Resets all per-file state before any check, so the same reader can open another file.
int ContainerLeser::DatenOeffnen(std::string daten, std::string_view typname) {
  daten_ = std::move(daten);
  pos_ = 0;
  beschaedigt_ = false;
  buildnummer_ = 0;
  // A file shorter than the header is also marked damaged, so a later Abschliessen reports it
  // again.
  if (daten_.size() < TDateikopf::kGroesse) {
    beschaedigt_ = true;
    beschaedigtMelden();
    return ergebnisBeschaedigt;
  }
  kopf_ = TDateikopf::lesen(reinterpret_cast<const std::uint8_t*>(daten_.data()));
  pos_ = TDateikopf::kGroesse;
  // The stored size must match exactly, and this is checked before the type; unlike the short
  // case, beschaedigt_ stays false here.
  if (static_cast<std::int64_t>(daten_.size()) != kopf_.Dateigroesse) {
    beschaedigtMelden();
    return ergebnisBeschaedigt;
  }
  if (!DateitypPruefen(kopf_, typname)) return ergebnisFalscherTyp;
  // A newer version is only reported; the file still opens.
  NeuereVersionMelden(Version());
  Blockzaehler = kopf_.Blockanzahl;
  return ergebnisOk;
}

std::optional<std::uint32_t> ContainerLeser::laengeLesen() {
  // Each length starts at the next multiple of 4, matching the writer's padding.
  pos_ = aufgerundet(pos_);
  // With fewer than four bytes left, the reader jumps to the end, so every later read fails as
  // well.
  if (pos_ > daten_.size() || daten_.size() - pos_ < 4) {
    pos_ = daten_.size();
    beschaedigt_ = true;
    return std::nullopt;
  }
  const std::int32_t n = Int32Von(reinterpret_cast<const std::uint8_t*>(daten_.data()) + pos_);
  pos_ += 4;
  // A negative length is treated as damage, just like one that runs past the end.
  if (n < 0) {
    beschaedigt_ = true;
    pos_ = daten_.size();
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

std::optional<std::string_view> ContainerLeser::BlockLesen() {
  const auto block = DateiLesen();
  // DateiLesen has already consumed the oversized block, so the next read starts after it and
  // beschaedigt_ stays false.
  if (block && block->size() > kGroessterBlock) return std::nullopt;  // skipped unread
  return block;
}

std::optional<std::string_view> ContainerLeser::DateiLesen() {
  const auto n = laengeLesen();
  // A zero length uses up only its frame and is not damage; a failed length read has already set
  // beschaedigt_ in laengeLesen.
  if (!n || *n == 0) return std::nullopt;
  // After a successful laengeLesen, pos_ is at most the size, so this subtraction cannot wrap.
  if (daten_.size() - pos_ < *n) {
    pos_ = daten_.size();
    beschaedigt_ = true;
    return std::nullopt;
  }
  // A view into daten_, valid until a later DatenOeffnen replaces the buffer.
  const std::string_view datei = std::string_view(daten_).substr(pos_, *n);
  pos_ += *n;
  return datei;
}

bool ContainerLeser::DateiHerausschreiben(std::string_view pfad) {
  const auto datei = DateiLesen();
  // A zero-length file writes nothing and counts as success; only a frame running past the end
  // gives false here.
  if (!datei) return !beschaedigt_;
  return files::writeFileAtomic(pfad, *datei);
}

int ContainerLeser::Abschliessen() {
  // Consumes the remaining counted frames whatever they hold and stops at the first damage; with
  // Blockzaehler 2, the next two frames are skipped.
  while (Blockzaehler > 0 && !beschaedigt_) {
    BlockLesen();
    --Blockzaehler;
  }
  // Damage from any earlier read is reported here too, not only damage from the skipped blocks.
  if (beschaedigt_) return BeschaedigtMelden();
  return ergebnisOk;
}

bool ContainerLeser::PositionSetzen(std::size_t pos) {
  // The position is not aligned here; laengeLesen aligns it on the next read.
  if (pos > daten_.size()) return false;
  pos_ = pos;
  return true;
}

int ContainerLeser::BeschaedigtMelden() {
  beschaedigtMelden();
  return ergebnisBeschaedigt;
}

bool ContainerLeser::VersionMindestens(std::uint16_t build, double version) const {
  // Rounding the limit through Real48 lets it equal a version read from a file, so the exact
  // equality check can fall through to the build comparison.
  const double grenze = platform::Real48::rounded(version);
  const double datei = Version();
  return datei > grenze || (datei == grenze && buildnummer_ >= build);
}

// ---------------------------------------------------------------------------------------------

double DateiversionLesen(std::string_view pfad) {
  const auto p = files::resolveExisting(pfad);
  // Unlike Oeffnen, this does not check the stored size or the full type; a missing, unreadable or
  // short file gives 0.
  if (!p) return 0;
  const auto inhalt = files::readFile(*p);
  if (!inhalt || inhalt->size() < TDateikopf::kGroesse) return 0;
  const TDateikopf kopf = TDateikopf::lesen(reinterpret_cast<const std::uint8_t*>(inhalt->data()));
  // Only the first five bytes of the type name are compared, so every Qubra- type name passes.
  if (kopf.Typname.bytes().substr(0, 5) != "Qubra") return platform::Real48::rounded(2.4);
  return kopf.Version.toDouble();
}

void NeuereVersionMelden(double version) {
  // Written as a negated less-than, so a NaN version, which compares false, reports nothing.
  if (!(Programmversion().toDouble() < version)) return;
  char zahl[64];
  // Two decimals, so 5 appears as 5.00.
  std::snprintf(zahl, sizeof zahl, "%.2f", version);
  DateimeldungMelden({Meldungsart::Information, "Information",
                      std::string("Diese Datei wurde mit einer neueren QUBRA-Version (") + zahl +
                          ") erstellt. Daher können nicht alle Optionen dieser neuen Version"
                          " ausgenutzt werden. Unbekannte Elemente werden als rote Rechtecke "
                          "dargestellt.",
                      true});
}

bool DateigroessePruefen(std::string_view pfad, std::int64_t erwartet) {
  if (DateigroesseErmitteln(pfad) == erwartet) return true;
  beschaedigtMelden();
  return false;
}

bool DateitypPruefen(const TDateikopf& kopf, std::string_view erwartet) {
  // The expected UTF-8 name is converted to CP1252 before the byte comparison, so a name with ß
  // matches its one-byte form in the file.
  if (kopf.Typname.bytes() == platform::cp1252::fromUtf8(erwartet)) return true;
  fehlerMelden("Dies ist keine " + std::string(erwartet) + "-Datei sondern eine " +
               kopf.Typname.toUtf8() + "-Datei.");
  return false;
}

}  // namespace qubra
