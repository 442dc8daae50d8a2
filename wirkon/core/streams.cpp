/*
 * Implements the object stream declared alongside it. A registry maps stored class names to
 * factories, and a per-stream TObjectList maps objects to numbers. The stream writes fixed-width
 * little-endian integers, length-prefixed CP1252 text and tagged object references. Writing an
 * object enters it in the table before its fields, so later pointers to it become tag 2
 * back-references. Reading creates new objects by class name, enters them under the stored number,
 * and records in erzeugt_ whether an owner took each one over, so that the destructor can free the
 * rest.
 */
#include "wirkon/core/streams.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"

namespace wirkon::core {

namespace {

// A function-local static is built on first use, so RegisterClass works whatever order static
// initialisers run in; std::less<> lets KlasseSuchen look up a string_view without building a
// string.
std::map<std::string, Klassenfabrik, std::less<>>& registry() {
  static std::map<std::string, Klassenfabrik, std::less<>> r;
  return r;
}

// Shifts through the unsigned type so the shift is defined for negative values, lowest byte first
// whatever the host order; e.g. int16 -2 (0xFFFE) gives FE FF.
template <class T>
void littleEndian(T v, unsigned char* out) {
  auto u = static_cast<std::make_unsigned_t<T>>(v);
  for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Each byte is widened to the unsigned type before shifting; e.g. bytes FE FF give 0xFFFE, which
// the final cast turns back into int16 -2.
template <class T>
T fromLittleEndian(const unsigned char* in) {
  std::make_unsigned_t<T> u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    u |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(in[i])
                                              << (8 * i));
  return static_cast<T>(u);
}

}  // namespace

// A second registration under the same name replaces the earlier factory.
void RegisterClass(std::string name, Klassenfabrik fabrik) {
  registry()[std::move(name)] = std::move(fabrik);
}

// The pointer refers to the map entry, which std::map does not move when other names are inserted.
const Klassenfabrik* KlasseSuchen(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

// --- TObjectList ---------------------------------------------------------------------------

std::int32_t TObjectList::NeuAufnehmen(const TStreamableObject* objekt) {
  // LetzteNummer starts at 0, so the first object gets 1 and 0 stays free to mean "not in the
  // table" for NummerVon.
  ++LetzteNummer;
  Aufnehmen(LetzteNummer, const_cast<TStreamableObject*>(objekt));
  return LetzteNummer;
}

void TObjectList::Aufnehmen(std::int32_t nummer, TStreamableObject* objekt) {
  // The vector keeps insertion order; both maps store an index into it.
  eintraege_.push_back({objekt, nummer});
  // emplace keeps an existing key: lookups find the first entry, as a linear search would.
  nachNummer_.emplace(nummer, eintraege_.size() - 1);
  nachObjekt_.emplace(objekt, eintraege_.size() - 1);
}

std::int32_t TObjectList::NummerVon(const TStreamableObject* objekt) const {
  auto it = nachObjekt_.find(objekt);
  return it == nachObjekt_.end() ? 0 : eintraege_[it->second].Nummer;
}

TStreamableObject* TObjectList::ObjektZuNummer(std::int32_t nummer) const {
  auto it = nachNummer_.find(nummer);
  return it == nachNummer_.end() ? nullptr : eintraege_[it->second].Objekt;
}

// Erasing shifts the indices held by both maps, so they are rebuilt; the rebuild emplaces in
// vector order, so the first entry still wins.
void TObjectList::Entfernen(const TStreamableObject* objekt) {
  std::erase_if(eintraege_, [&](const TObjectEntry& e) { return e.Objekt == objekt; });
  IndexNeuAufbauen();
}

void TObjectList::IndexNeuAufbauen() {
  nachNummer_.clear();
  nachObjekt_.clear();
  for (std::size_t i = 0; i < eintraege_.size(); ++i) {
    nachNummer_.emplace(eintraege_[i].Nummer, i);
    nachObjekt_.emplace(eintraege_[i].Objekt, i);
  }
}

// --- TObjectStream -------------------------------------------------------------------------

struct TObjectStream::Impl {
  std::fstream datei;
  std::stringstream speicher;
  std::iostream* io = nullptr;
  bool imSpeicher = false;
};

TObjectStream::TObjectStream(const std::string& dateiname, Modus modus)
    : impl_(std::make_unique<Impl>()) {
  if (modus == Modus::Lesen) {
    // When resolveExisting finds nothing, the native form of the name is tried, and a failure
    // reports the name as given.
    std::string pfad =
        platform::files::resolveExisting(dateiname).value_or(platform::files::toNative(dateiname));
    impl_->datei.open(pfad, std::ios::in | std::ios::binary);
    if (!impl_->datei.is_open())
      throw EFOpenError("Datei " + dateiname + " kann nicht geöffnet werden");
  } else {
    impl_->datei.open(platform::files::toNative(dateiname),
                      std::ios::out | std::ios::binary | std::ios::trunc);
    if (!impl_->datei.is_open())
      throw EFCreateError("Datei " + dateiname + " kann nicht erstellt werden");
  }
  impl_->io = &impl_->datei;
}

// imSpeicher lets Inhalt refuse file streams.
TObjectStream::TObjectStream(std::string daten) : impl_(std::make_unique<Impl>()) {
  impl_->speicher.str(std::move(daten));
  impl_->io = &impl_->speicher;
  impl_->imSpeicher = true;
}

TObjectStream::TObjectStream() : TObjectStream(std::string()) {}

TObjectStream::~TObjectStream() {
  // Objects marked true belong to whoever took them over, so only the others are deleted here.
  for (auto& [objekt, uebernommen] : erzeugt_)
    if (!uebernommen) delete objekt;
}

std::string TObjectStream::Inhalt() const {
  if (!impl_->imSpeicher) throw std::logic_error("Inhalt() of a file stream");
  return impl_->speicher.str();
}

void TObjectStream::Flush() {
  impl_->io->flush();
  if (!*impl_->io) throw EWriteError("Stream-Schreibfehler");
}

void TObjectStream::Schreiben(const void* daten, std::size_t n) {
  if (n == 0) return;
  impl_->io->write(static_cast<const char*>(daten), static_cast<std::streamsize>(n));
  if (!*impl_->io) throw EWriteError("Stream-Schreibfehler");
}

std::size_t TObjectStream::Lesen(void* daten, std::size_t n) {
  if (n == 0) return 0;
  // A short read sets eofbit and failbit; only bad() is an error here, since callers compare the
  // returned count.
  impl_->io->read(static_cast<char*>(daten), static_cast<std::streamsize>(n));
  auto got = static_cast<std::size_t>(impl_->io->gcount());
  if (impl_->io->bad()) throw EReadError("Stream-Lesefehler");
  // Resetting the state to eofbit alone drops failbit but keeps the end mark that Restgroesse
  // tests.
  if (impl_->io->eof()) impl_->io->clear(std::ios::eofbit);
  return got;
}

// Seeks to the end and back to the current position; e.g. at position 10 of a 25-byte stream it
// returns 15.
std::uint64_t TObjectStream::Restgroesse() {
  std::iostream& io = *impl_->io;
  // At the end of the data (Lesen keeps the end mark) nothing is left.
  if (!io.good()) return 0;
  const std::streampos hier = io.tellg();
  if (hier < 0) return 0;
  io.seekg(0, std::ios::end);
  const std::streampos ende = io.tellg();
  io.seekg(hier);
  return ende > hier ? static_cast<std::uint64_t>(ende - hier) : 0;
}

void TObjectStream::LesenGenau(void* daten, std::size_t n) {
  if (Lesen(daten, n) != n) throw EDateiBeschaedigt();
}

void TObjectStream::Int16Schreiben(std::int16_t v) {
  unsigned char b[2];
  littleEndian(v, b);
  Schreiben(b, 2);
}
void TObjectStream::Int32Schreiben(std::int32_t v) {
  unsigned char b[4];
  littleEndian(v, b);
  Schreiben(b, 4);
}
void TObjectStream::UInt32Schreiben(std::uint32_t v) {
  unsigned char b[4];
  littleEndian(v, b);
  Schreiben(b, 4);
}
void TObjectStream::DoubleSchreiben(double v) {
  unsigned char b[8];
  // A double is stored as its 64-bit pattern, little-endian like the integers.
  littleEndian(std::bit_cast<std::uint64_t>(v), b);
  Schreiben(b, 8);
}

std::uint8_t TObjectStream::ByteLesen() {
  std::uint8_t v;
  LesenGenau(&v, 1);
  return v;
}
std::int16_t TObjectStream::Int16Lesen() {
  unsigned char b[2];
  LesenGenau(b, 2);
  return fromLittleEndian<std::int16_t>(b);
}
std::int32_t TObjectStream::Int32Lesen() {
  unsigned char b[4];
  LesenGenau(b, 4);
  return fromLittleEndian<std::int32_t>(b);
}
std::uint32_t TObjectStream::UInt32Lesen() {
  unsigned char b[4];
  LesenGenau(b, 4);
  return fromLittleEndian<std::uint32_t>(b);
}
double TObjectStream::DoubleLesen() {
  unsigned char b[8];
  LesenGenau(b, 8);
  return std::bit_cast<double>(fromLittleEndian<std::uint64_t>(b));
}

void TObjectStream::TextSchreiben(std::string_view utf8) {
  // The text is converted before the cut, and CP1252 has one byte per character, so the 255-byte
  // limit of the length byte truncates at a character boundary.
  std::string bytes = platform::cp1252::fromUtf8(utf8);
  if (bytes.size() > 255) bytes.resize(255);
  ByteSchreiben(static_cast<std::uint8_t>(bytes.size()));
  Schreiben(bytes.data(), bytes.size());
}

std::string TObjectStream::TextLesen() {
  std::uint8_t n = ByteLesen();
  // A length byte of 0 gives an empty string; LesenGenau reads nothing for n 0.
  std::string bytes(n, '\0');
  LesenGenau(bytes.data(), n);
  return platform::cp1252::toUtf8(bytes);
}

// Layout: tag byte; for tag 2 the number; for tag 1 the number, the class name as text, then the
// object's own fields.
void TObjectStream::ObjektSchreiben(const TStreamableObject* objekt) {
  if (!objekt) {
    ByteSchreiben(0);
    return;
  }
  if (std::int32_t nummer = tabelle_.NummerVon(objekt); nummer != 0) {
    ByteSchreiben(2);
    Int32Schreiben(nummer);
    return;
  }
  // Entered before its data is written, so that pointers back to it become back-references.
  std::int32_t nummer = tabelle_.NeuAufnehmen(objekt);
  ByteSchreiben(1);
  Int32Schreiben(nummer);
  TextSchreiben(objekt->ClassName());
  objekt->Speichern(*this);
}

TStreamableObject* TObjectStream::ObjektLesen() {
  std::uint8_t tag = ByteLesen();
  if (tag == 0) return nullptr;
  // Any tag other than 0 and 2 is read as a new object.
  std::int32_t nummer = Int32Lesen();
  if (tag == 2) {
    TStreamableObject* o = tabelle_.ObjektZuNummer(nummer);
    if (!o) throw EStreamError(kUngueltigeObjektId);
    return o;
  }
  std::string klasse = TextLesen();
  const Klassenfabrik* fabrik = KlasseSuchen(klasse);
  if (!fabrik) throw EStreamError(kKlasseNichtRegistriert);
  // The depth check comes before creation, so nesting deeper than kMaxTiefe throws
  // EDateiBeschaedigt instead of recursing further through Laden.
  if (tiefe_ >= kMaxTiefe) throw EDateiBeschaedigt();

  std::unique_ptr<TStreamableObject> neu = (*fabrik)();
  TStreamableObject* o = neu.get();
  // Entered before Laden, mirroring ObjektSchreiben, so back-references inside its own fields
  // resolve to it.
  tabelle_.Aufnehmen(nummer, o);
  erzeugt_.emplace(o, false);
  ++tiefe_;
  try {
    o->Laden(*this);
  } catch (...) {
    // The object leaves the table and erzeugt_ before `neu` frees it, so neither a later lookup
    // nor the destructor can reach the freed pointer.
    --tiefe_;
    tabelle_.Entfernen(o);
    erzeugt_.erase(o);
    throw;  // `neu` frees the object
  }
  --tiefe_;
  // Released only after Laden succeeded; from here erzeugt_ tracks it until an owner takes it or
  // the stream ends.
  neu.release();
  return o;
}

void TObjectStream::Uebernehmen(TStreamableObject* objekt) {
  auto it = erzeugt_.find(objekt);
  // A second take-over of the same object throws, so two owners can never both delete it.
  if (it == erzeugt_.end() || it->second) throw EStreamError(kUngueltigeObjektId);
  it->second = true;
}

void TObjectStream::WaisenPruefen() const {
  for (const auto& [objekt, uebernommen] : erzeugt_)
    if (!uebernommen) throw EStreamError(kUngueltigeObjektId);
}

}  // namespace wirkon::core
