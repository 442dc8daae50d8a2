/*
 * Packs and unpacks picture data in the two headed stream formats, and reads the older format that
 * states no size, both in memory and between files. Every parse goes through Leser, whose failed
 * read moves to the end so that all later reads fail too. StromPacken and StromEntpacken hold the
 * stream layout and AltesFormatDekodieren the older one; the file functions and Tlzrw1 wrap them
 * with open, write and delete. The file functions share the one HauptKompressor instance and set
 * its InputFile, OutputFile and CompressMode before each call. TAnfangsentpacker decodes a prefix
 * in steps, keeping the undecoded blocks or an lzh::Dekoder between calls and charging the budget
 * as the data grows.
 */
#include "qubra/files/lzrw1.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/files/paths.h"
#include "qubra/files/lzh.h"
#include "qubra/files/lzrw1kh.h"

namespace qubra {
namespace {

namespace files = platform::files;

// Fast chunks are cut at this size, and a decoded chunk shorter than it marks the last one, so an
// input that is a multiple of it (or empty) ends with an empty chunk.
constexpr std::size_t kStueck = 32768;     // Fast chunks and pieces of the input
// The chunk size of the older format; here too a shorter decoded block ends the stream.
constexpr std::size_t kAltStueck = 16384;  // blocks of the older format
// Inputs up to this many bytes are always advised Good, without sampling.
constexpr std::size_t kKleinFuerGood = 98303;

// Appends v as four little-endian bytes, e.g. 70000 (0x11170) as 70 11 01 00.
void int32Anhaengen(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads little-endian values from a byte view; every read is checked.
class Leser {
 public:
  explicit Leser(std::string_view q) : q_(q) {}
  // Returns the next n bytes as a view into q_; on a short read it moves pos_ to the end, so every
  // later read fails as well and a cut stream never yields items past the cut.
  std::optional<std::string_view> bytes(std::size_t n) {
    if (q_.size() - pos_ < n) {
      pos_ = q_.size();
      return std::nullopt;
    }
    auto v = q_.substr(pos_, n);
    pos_ += n;
    return v;
  }
  // Assembles n bytes low byte first; n must be at most 4 for the shifts to fit the 32-bit result,
  // and callers use 2 for block lengths and 4 for sizes.
  std::optional<std::uint32_t> wort(std::size_t n) {
    auto b = bytes(n);
    if (!b) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
      v |= std::uint32_t(static_cast<std::uint8_t>((*b)[i])) << (8 * i);
    return v;
  }
  // What follows the last successful read; empty after a failed one.
  std::string_view rest() const { return q_.substr(pos_); }

 private:
  std::string_view q_;
  std::size_t pos_ = 0;
};

// When resolveExisting finds a file for the path, that resolved name is written to; otherwise the
// path is converted to native form.
std::string ausgabeName(std::string_view pfad) {
  if (auto vorhanden = files::resolveExisting(pfad)) return *vorhanden;
  return files::toNative(pfad);
}

// Creates or truncates the file; -1 when that fails.
int anlegen(const std::string& pfad) {
  // The 0666 mode is reduced by the process umask; O_TRUNC makes an existing file start empty
  // before anything is written.
  return ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

// Writes until all bytes are out, because write may take fewer than asked, and retries a call
// interrupted by a signal; any other error gives false.
bool allesSchreiben(int fd, std::string_view daten) {
  while (!daten.empty()) {
    const ssize_t n = ::write(fd, daten.data(), daten.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    daten.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The component returns int32, so sizes beyond that range are clamped to its maximum instead of
// wrapping negative.
std::int32_t alsInt32(std::size_t n) {
  return n > std::size_t(std::numeric_limits<std::int32_t>::max())
             ? std::numeric_limits<std::int32_t>::max()
             : static_cast<std::int32_t>(n);
}

// Samples two 32768-byte chunks, aligned down to chunk boundaries at a third and at two thirds of
// the input, and packs them with LZRW1/KH; the result is Fast when they shrink below `schwelle`
// percent. Example: 200000 bytes are sampled at 65536 and 131072, and with 40 the samples must
// pack to under 26214 of their 65536 bytes.
TCompressMode ratschlag(std::string_view eingabe, std::uint16_t schwelle) {
  if (eingabe.size() <= kKleinFuerGood) return TCompressMode::Good;
  std::size_t gelesen = 0, gepackt = 0;
  for (std::size_t anteil : {eingabe.size() / 3, eingabe.size() * 2 / 3}) {
    const std::size_t von = anteil / kStueck * kStueck;
    const std::string_view probe = eingabe.substr(von, kStueck);
    gelesen += probe.size();
    gepackt += lzrw1kh::BlockPacken(probe).size();
  }
  return gepackt < gelesen * schwelle / 100 ? TCompressMode::Fast : TCompressMode::Good;
}

}  // namespace

// Reads only the identifier and the size word; the older identifier is not accepted here, so it
// gives nullopt like any other bytes.
std::optional<std::uint32_t> AngegebeneGroesse(std::string_view strom) {
  Leser leser(strom);
  const auto kennung = leser.bytes(4);
  if (!kennung || (*kennung != kKennungGood && *kennung != kKennungFast)) return std::nullopt;
  return leser.wort(4);
}

bool GepacktesBildZulaessig(std::string_view strom) {
  // Anything that states no size (older format, too short, unknown) passes; only a stated size
  // above the limit fails.
  return AngegebeneGroesse(strom).value_or(0) <= kGroessteEntpackteGroesse;
}

// The header is the identifier, then the input size as four little-endian bytes. Good appends the
// LZH stream behind it; Fast follows it with chunks, each a two-byte little-endian block length
// and then the block.
std::string StromPacken(std::string_view eingabe, TCompressMode mode) {
  std::string aus;
  const bool schnell = mode == TCompressMode::Fast;
  aus.append(schnell ? kKennungFast : kKennungGood);
  int32Anhaengen(aus, static_cast<std::uint32_t>(eingabe.size()));
  if (!schnell) {
    return lzh::LZHPacken(eingabe, std::move(aus));
  }
  std::size_t pos = 0;
  for (;;) {
    const std::string_view stueck = eingabe.substr(pos, kStueck);
    const std::string block = lzrw1kh::BlockPacken(stueck);
    // A block is at most a flag byte plus one chunk, so its length fits the two bytes.
    aus.push_back(static_cast<char>(block.size() & 0xFF));
    aus.push_back(static_cast<char>(block.size() >> 8));
    aus += block;
    pos += stueck.size();
    // The loop ends after the first short chunk: 70000 bytes give chunks of 32768, 32768 and 4464,
    // while 65536 bytes give a third, empty chunk.
    if (stueck.size() < kStueck) break;
  }
  return aus;
}

// Identifier, size word and limits are checked before any decoding; after that point a failure
// still returns what was decoded, with the text in `fehler`.
StromEntpackt StromEntpacken(std::string_view strom, std::string_view name,
                             TEntpackbudget* budget) {
  StromEntpackt e;
  const std::string datei(name);
  const std::string lesefehler = "Lzrw1 : Error reading from input file : " + datei;
  Leser leser(strom);
  const auto kennung = leser.bytes(4);
  if (!kennung || (*kennung != kKennungGood && *kennung != kKennungFast)) {
    e.fehler = datei + " : Lzrw1 decompression : this file has no valid header !";
    return e;
  }
  const auto groesse = leser.wort(4);
  if (!groesse) {
    e.fehler = lesefehler;
    return e;
  }
  const auto soll = static_cast<std::int32_t>(*groesse);
  // With a budget, the full stated size is charged here, before a single byte is decoded.
  if (*groesse > kGroessteEntpackteGroesse || (budget && !budget->Nehmen(*groesse))) {
    e.fehler = "Lzrw1 : the uncompressed size is too large : " + datei;
    return e;
  }

  if (*kennung == kKennungGood) {
    // The LZH decoder stops at the stated size; a shorter result means the stream ended early,
    // which is reported as a size mismatch while the decoded bytes are kept.
    auto lzh = lzh::LZHEntpacken(leser.rest(), soll < 0 ? 0 : static_cast<std::uint32_t>(soll));
    e.daten = std::move(lzh.daten);
    if (soll < 0 || e.daten.size() != static_cast<std::size_t>(soll))
      e.fehler = "Lzrw1 (LZH decompression) : Original and compressed sizes do not match !";
    return e;
  }

  // The stated size (already taken from the budget) at once, bounded by what the blocks can
  // give: the bytes are not moved as they grow, so they are never held twice.
  e.daten.reserve(std::min<std::size_t>(*groesse, (leser.rest().size() / 2 + 1) * kStueck));
  // Starts at a full chunk so the loop runs at least once; it goes on only while each block
  // decodes to exactly kStueck bytes.
  std::size_t letzter = kStueck;
  while (letzter == kStueck) {
    const auto laenge = leser.wort(2);
    const auto block = laenge ? leser.bytes(*laenge) : std::nullopt;
    if (!block) {
      e.fehler = lesefehler;
      return e;
    }
    // Each block appends to e.daten and may produce at most one chunk; a damaged block can leave
    // the bytes it appended before the damage was found.
    const auto n = lzrw1kh::BlockEntpacken(*block, e.daten, kStueck);
    if (!n) {
      e.fehler = "Lzrw1 (decompression LZRW1/KH) : damaged block in : " + datei;
      return e;
    }
    letzter = *n;
    // Chunks past the stated size can only be a damaged stream: they are not decoded.
    if (e.daten.size() > *groesse) break;
  }
  // A stream that ended early and one cut off by the size check above both end up here as a
  // mismatch.
  if (soll < 0 || e.daten.size() != static_cast<std::size_t>(soll))
    e.fehler = "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !";
  return e;
}

// Decodes blocks of 16384 bytes until one is shorter; each block goes into its own string first,
// so the limits and the budget are checked before it joins a.daten.
AltEntpackt AltesFormatDekodieren(std::string_view quelle, TEntpackbudget* budget,
                                  std::uint64_t hoechstens) {
  AltEntpackt a;
  Leser leser(quelle);
  const auto kennung = leser.bytes(4);
  if (!kennung) {
    a.code = 3;
    return a;
  }
  if (*kennung != kKennungAlt) {
    a.code = 4;
    return a;
  }
  for (;;) {
    const auto laenge = leser.wort(2);
    if (!laenge) {
      a.code = 5;
      return a;
    }
    const auto block = leser.bytes(*laenge);
    if (!block) {
      a.code = 6;
      return a;
    }
    std::string stueck;
    const auto n = lzrw1kh::BlockEntpacken(*block, stueck, kAltStueck);
    // The older format states no size: it ends where no picture can be larger.
    const std::uint64_t danach = a.daten.size() + stueck.size();
    // zuViel is set only when the block decoded and passed `hoechstens` while staying within the
    // global limit, so callers can tell a picture too large for them from a damaged file.
    if (n && danach > hoechstens && danach <= kGroessteEntpackteGroesse) a.zuViel = true;
    // By short-circuit the budget is charged only when every other test passed, so a refused block
    // costs nothing.
    if (!n || danach > kGroessteEntpackteGroesse || danach > hoechstens ||
        (budget && !budget->Nehmen(stueck.size()))) {
      a.code = 6;
      return a;
    }
    a.daten += stueck;
    if (*n < kAltStueck) break;
  }
  a.code = 0;
  return a;
}

// The whole input is read into memory; an input beyond the int32 range is refused with the same
// message as an unreadable one.
std::int32_t Tlzrw1::Compress() {
  const auto pfad = files::resolveExisting(InputFile);
  const auto eingabe = pfad ? files::readFile(*pfad) : std::nullopt;
  if (!eingabe || eingabe->size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
    throw ELzrw1Exception("Lzrw1 compression : Failed to obtain the size of : " + InputFile);
  TCompressMode mode = CompressMode;
  // Auto is resolved here for this call only; a small input also sets the member CompressMode to
  // Good, which later calls keep.
  if (mode == TCompressMode::Auto) {
    mode = ratschlag(*eingabe, Threshold);
    if (eingabe->size() <= kKleinFuerGood) CompressMode = TCompressMode::Good;
  }
  const std::string ziel = ausgabeName(OutputFile);
  // The output is created before packing, so a failed create throws before any packing is done.
  const int fd = anlegen(ziel);
  if (fd < 0)
    throw ELzrw1Exception("Lzrw1 (de)compression : Failed to open output file : " + OutputFile);
  const std::string strom = StromPacken(*eingabe, mode);
  const bool gut = allesSchreiben(fd, strom);
  // close is checked as well as the writes, and either one failing removes the partial file before
  // the throw.
  if (::close(fd) != 0 || !gut) {
    ::unlink(ziel.c_str());
    throw ELzrw1Exception("Lzrw1 : Error writing to output file : " + OutputFile);
  }
  return alsInt32(strom.size());
}

// Unlike Compress, a damaged stream does not throw: the output is created (and truncated) first,
// whatever was decoded is written, and the failure text stays in meldung_.
std::int32_t Tlzrw1::Decompress() {
  meldung_.clear();
  const auto pfad = files::resolveExisting(InputFile);
  const auto eingabe = pfad ? files::readFile(*pfad) : std::nullopt;
  if (!eingabe)
    throw ELzrw1Exception("Lzrw1 (de)compression : Failed to open input file : " + InputFile);
  const std::string ziel = ausgabeName(OutputFile);
  const int fd = anlegen(ziel);
  if (fd < 0)
    throw ELzrw1Exception("Lzrw1 (de)compression : Failed to open output file : " + OutputFile);
  StromEntpackt e = StromEntpacken(*eingabe, InputFile);
  // Set before writing, so a write failure can replace it with its own text.
  meldung_ = e.fehler;
  std::size_t geschrieben = e.daten.size();
  if (!allesSchreiben(fd, e.daten)) {
    meldung_ = "Lzrw1 : Error writing to output file : " + OutputFile;
    // After a failed write the result counts nothing as written, even if part of the data reached
    // the file.
    geschrieben = 0;
  }
  ::close(fd);
  return alsInt32(geschrieben);
}

TCompressMode Tlzrw1::Advise() {
  const auto pfad = files::resolveExisting(InputFile);
  const auto eingabe = pfad ? files::readFile(*pfad) : std::nullopt;
  if (!eingabe) throw ELzrw1Exception("Lzrw1 advise : can not get the size of : " + InputFile);
  const TCompressMode mode = ratschlag(*eingabe, Threshold);
  if (eingabe->size() <= kKleinFuerGood) CompressMode = TCompressMode::Good;
  return mode;
}

// A function-local static, so there is one instance for the process, built on first use; each file
// function below sets its fields and so overwrites what the previous caller left.
Tlzrw1& HauptKompressor() {
  static Tlzrw1 lzrw;
  return lzrw;
}

std::int32_t DateiPacken(std::string_view quelle, std::string_view ziel) {
  Tlzrw1& lzrw = HauptKompressor();
  // Always Good, whatever mode the shared instance was left in.
  lzrw.CompressMode = TCompressMode::Good;
  lzrw.InputFile = std::string(quelle);
  lzrw.OutputFile = std::string(ziel);
  return lzrw.Compress();
}

namespace {

// Prepares the shared instance for Decompress, which picks the format by the identifier whatever
// CompressMode holds.
Tlzrw1& EntpackerFuer(std::string_view quelle, std::string_view ziel) {
  Tlzrw1& lzrw = HauptKompressor();
  lzrw.CompressMode = TCompressMode::Good;
  lzrw.InputFile = std::string(quelle);
  lzrw.OutputFile = std::string(ziel);
  return lzrw;
}

}  // namespace

std::int32_t DateiEntpacken(std::string_view quelle, std::string_view ziel) {
  // A zero from the older decoder means done; on any other code Decompress opens the same target
  // again and reads the identifier itself.
  if (AltesPackformatEntpacken(quelle, ziel) == 0) return 0;
  return EntpackerFuer(quelle, ziel).Decompress();
}

bool DateiVollstaendigEntpacken(std::string_view quelle, std::string_view ziel) {
  if (AltesPackformatEntpacken(quelle, ziel) == 0) return true;
  Tlzrw1& lzrw = EntpackerFuer(quelle, ziel);
  try {
    lzrw.Decompress();
  } catch (const ELzrw1Exception&) {
    return false;
  }
  // Meldung is empty only when the stream decoded to its stated size and the write succeeded.
  return lzrw.Meldung().empty();
}

std::optional<std::string> VollstaendigEntpackt(std::string_view gepackt, TEntpackbudget* budget,
                                                std::uint64_t hoechstens, bool* zuViel) {
  if (zuViel) *zuViel = false;
  // The older format is tried first; its failures other than zuViel fall through to the headed
  // formats.
  if (AltEntpackt a = AltesFormatDekodieren(gepackt, budget, hoechstens); a.code == 0) {
    return std::move(a.daten);
  } else if (a.zuViel) {
    if (zuViel) *zuViel = true;
    return std::nullopt;
  }
  const std::optional<std::uint32_t> angegeben = AngegebeneGroesse(gepackt);
  // A stated size over hoechstens but within the global limit is refused here without decoding and
  // flagged zuViel; a size past the global limit is left to StromEntpacken, which refuses it as
  // damaged.
  if (angegeben && *angegeben > hoechstens && *angegeben <= kGroessteEntpackteGroesse) {
    if (zuViel) *zuViel = true;
    return std::nullopt;
  }
  // With an empty name the failure texts carry no file name; only whether a failure occurred
  // matters here.
  StromEntpackt e = StromEntpacken(gepackt, "", budget);
  if (!e.fehler.empty()) return std::nullopt;
  return std::move(e.daten);
}

// Decodes only as far as n needs: for Good the LZH decoder is asked for min(stated size, n) bytes,
// and for the chunked formats blocks are decoded until n bytes are there.
std::string EntpackterAnfang(std::string_view gepackt, std::size_t n) {
  std::string anfang;
  Leser leser(gepackt);
  const auto kennung = leser.bytes(4);
  if (!kennung) return anfang;
  if (*kennung == kKennungGood) {
    const auto groesse = leser.wort(4);
    if (!groesse) return anfang;
    // A match may end past the size asked for.
    anfang = std::move(lzh::LZHEntpacken(leser.rest(), static_cast<std::uint32_t>(
                                                           std::min<std::uint64_t>(*groesse, n)))
                           .daten);
    if (anfang.size() > n) anfang.resize(n);
    return anfang;
  }
  const bool schnell = *kennung == kKennungFast;
  if (!schnell && *kennung != kKennungAlt) return anfang;
  // The size word of a Fast stream is skipped; the older format has none, so its blocks follow the
  // identifier at once.
  if (schnell && !leser.wort(4)) return anfang;
  // Blocks of either chunked format, each no more than a chunk.
  const std::size_t stueck = schnell ? kStueck : kAltStueck;
  // Each pass adds at most one chunk, so before the trim the result goes past n by less than a
  // chunk; a short or damaged block ends the loop and keeps the bytes so far.
  while (anfang.size() < n) {
    const auto laenge = leser.wort(2);
    const auto block = laenge ? leser.bytes(*laenge) : std::nullopt;
    if (!block) break;
    const auto erzeugt = lzrw1kh::BlockEntpacken(*block, anfang, stueck);
    if (!erzeugt || *erzeugt < stueck) break;
  }
  if (anfang.size() > n) anfang.resize(n);
  return anfang;
}

// Classifies the contents once; anything it cannot start on sets ende_ with ganz_ false, so Bis
// returns at once and Daten stays empty.
TAnfangsentpacker::TAnfangsentpacker(std::string_view gepackt, TEntpackbudget* budget)
    : budget_(budget) {
  Leser leser(gepackt);
  const auto kennung = leser.bytes(4);
  const bool gut = kennung && *kennung == kKennungGood,
             schnell = kennung && *kennung == kKennungFast;
  std::optional<std::uint32_t> groesse;
  if (gut || schnell) groesse = leser.wort(4);
  // No stream, or one that states more than any picture: damaged.
  if ((!gut && !schnell && kennung != kKennungAlt) || ((gut || schnell) && !groesse) ||
      (groesse && *groesse > kGroessteEntpackteGroesse)) {
    ende_ = true;
    return;
  }
  art_ = gut ? Art::Good : schnell ? Art::Fast : Art::Alt;
  // For the older format the global limit becomes angegeben_, the bound BloeckeBis checks decoded
  // bytes against.
  angegeben_ = groesse.value_or(kGroessteEntpackteGroesse);
  bloecke_ = leser.rest();
  // For Good all later decoding goes through the Dekoder, and daten_ stays unused.
  if (gut) lzh_ = std::make_unique<lzh::Dekoder>(bloecke_, *groesse);
  // A Good stream of nothing has no code to read; a Fast one still has its one chunk, which
  // must be there and give nothing.
  if (gut && angegeben_ == 0) ende_ = ganz_ = true;
}

TAnfangsentpacker::~TAnfangsentpacker() = default;

// Charges n to the budget when there is one, and adds it to genommen_ only if it was granted.
bool TAnfangsentpacker::Nehmen(std::uint64_t n) {
  if (budget_ && !budget_->Nehmen(n)) return false;
  genommen_ += n;
  return true;
}

// For Good only the part of the target not charged yet is charged, before decoding: with 3000
// stated, Bis(1000) charges 1000, and a later Bis(5000) charges 2000 for a target of 3000.
bool TAnfangsentpacker::Bis(std::uint64_t n) {
  if (ende_ || Daten().size() >= n) return true;
  if (art_ != Art::Good) return BloeckeBis(n);
  // The bytes asked for are taken before they are decoded, as the whole stream's size was.
  const std::uint64_t ziel = std::min(n, angegeben_);
  if (ziel > genommen_ && !Nehmen(ziel - genommen_)) return false;
  lzh_->weiter(static_cast<std::uint32_t>(ziel));
  // ganz_ then depends on whether the Dekoder reached the stated size, not merely the end of its
  // input.
  if (lzh_->amEnde()) {
    ende_ = true;
    ganz_ = lzh_->vollstaendig();
  }
  return true;
}

// Resumes from bloecke_, the part left by the last call, and stores the rest back at the end, so
// each block is decoded once over all calls.
bool TAnfangsentpacker::BloeckeBis(std::uint64_t n) {
  const bool schnell = art_ == Art::Fast;
  const std::size_t stueck = schnell ? kStueck : kAltStueck;
  // What is asked for at once, as far as the stated size and the blocks can give it: the bytes
  // are not moved as they grow, so they are never held twice.
  if (schnell)
    daten_.reserve(static_cast<std::size_t>(std::min(
        {n, angegeben_, daten_.size() + (bloecke_.size() / 2 + 1) * std::uint64_t{stueck}})));
  Leser leser(bloecke_);
  while (daten_.size() < n && !ende_) {
    const auto laenge = leser.wort(2);
    const auto block = laenge ? leser.bytes(*laenge) : std::nullopt;
    const std::size_t vorher = daten_.size();
    const auto erzeugt = block ? lzrw1kh::BlockEntpacken(*block, daten_, stueck) : std::nullopt;
    // Chunks past the stated size, or past any picture in the older format: damaged.
    if (!erzeugt || daten_.size() > angegeben_) {
      // The bytes the bad block appended are cut off, so Daten holds only whole blocks; ganz_
      // stays false.
      daten_.resize(vorher);
      ende_ = true;
      break;
    }
    // Unlike the Good path, blocks are charged after decoding, by what they actually produced; a
    // refused charge removes them and ends decoding with false.
    if (!Nehmen(daten_.size() - vorher)) {
      daten_.resize(vorher);
      ende_ = true;
      return false;
    }
    if (*erzeugt < stueck) {
      ende_ = true;
      // The older format states no size, so its first short block makes it whole; a Fast stream is
      // whole only at exactly its stated size.
      ganz_ = !schnell || daten_.size() == angegeben_;
    }
  }
  bloecke_ = leser.rest();
  return true;
}

std::string_view TAnfangsentpacker::Daten() const {
  return lzh_ ? lzh_->daten() : std::string_view(daten_);
}

std::string TAnfangsentpacker::Nehmen() { return lzh_ ? lzh_->nehmen() : std::move(daten_); }

// The whole file is read and unpacked in memory within the global limit; nullopt covers a missing
// file, a damaged one and a budget refusal.
std::optional<std::string> DateiVollstaendigEntpackt(std::string_view datei,
                                                     TEntpackbudget* budget) {
  const auto pfad = files::resolveExisting(datei);
  const auto inhalt = pfad ? files::readFile(*pfad) : std::nullopt;
  return inhalt ? VollstaendigEntpackt(*inhalt, budget) : std::nullopt;
}

// Decodes without a budget and within the global limit. Codes 1 and 2 return before a target
// exists, so only codes 3 to 7 leave a file to remove, which is closed before it is unlinked.
int AltesPackformatEntpacken(std::string_view quelle, std::string_view ziel) {
  const auto pfad = files::resolveExisting(quelle);
  const auto eingabe = pfad ? files::readFile(*pfad) : std::nullopt;
  if (!eingabe) return 1;
  const std::string zielpfad = ausgabeName(ziel);
  const int fd = anlegen(zielpfad);
  if (fd < 0) return 2;
  AltEntpackt a = AltesFormatDekodieren(*eingabe);
  if (a.code == 0 && !allesSchreiben(fd, a.daten)) a.code = 7;
  ::close(fd);
  if (a.code != 0) ::unlink(zielpfad.c_str());
  return a.code;
}

}  // namespace qubra
