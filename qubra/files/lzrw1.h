// The compressor of pictures and previews: two stream formats behind an 8-byte header
// (identifier and uncompressed size), "Good" (LZH) and "Fast" (LZRW1/KH chunks of 32768 bytes),
// plus the decoder of the older packed format. The system writes Good and reads all three.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "qubra/files/entpackbudget.h"

namespace qubra {

namespace lzh {
class Dekoder;
}

// Failures of the compressor; the texts are English, as the component always had them.
class ELzrw1Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class ELzrw1KHCompressor : public ELzrw1Exception {
 public:
  using ELzrw1Exception::ELzrw1Exception;
};
class ELzhException : public ELzrw1Exception {
 public:
  using ELzrw1Exception::ELzrw1Exception;
};

enum class TCompressMode { Good, Fast, Auto };

// Stream identifiers.
constexpr std::string_view kKennungGood{"!HZL", 4};
constexpr std::string_view kKennungFast{"WRZL", 4};
constexpr std::string_view kKennungAlt{"\0GIL", 4};

// The largest uncompressed data the decoders produce: a picture of 16384 x 16384 pixels at 32
// bits with the largest bitmap headers and palette. A stream that states more is damaged (a
// small file could make the program unpack gigabytes), and no stream decodes to more.
constexpr std::uint32_t kGroessteEntpackteGroesse = 16384u * 16384u * 4u + 14u + 124u + 1024u;

// The uncompressed size a Good or Fast stream states; nullopt for the older format (which states
// none) and for bytes that are no stream.
std::optional<std::uint32_t> AngegebeneGroesse(std::string_view strom);
// False when a compressed picture states more than kGroessteEntpackteGroesse: the file that
// holds it is damaged.
bool GepacktesBildZulaessig(std::string_view strom);

// In-memory form of the two stream formats (header included). `mode` Auto is taken as Good.
std::string StromPacken(std::string_view eingabe, TCompressMode mode);

struct StromEntpackt {
  std::string daten;   // what was decoded, also after a failure
  std::string fehler;  // empty when the stream was whole; else the failure text
};
// Decodes a stream in either format; `name` goes into the failure texts. With a budget, a stream
// whose stated size it cannot give is refused as too large before anything is decoded.
StromEntpackt StromEntpacken(std::string_view strom, std::string_view name,
                             TEntpackbudget* budget = nullptr);

struct AltEntpackt {
  int code = 0;  // 0 done, 3 identifier incomplete, 4 wrong identifier, 5 block length
                 // incomplete, 6 block incomplete or damaged
  std::string daten;
  bool zuViel = false;  // with 6: it went on beyond `hoechstens`
};
// The older format states no size: with a budget, each block is taken from it, and a block it
// cannot give ends the decoding as damaged (6); so does a block that would go beyond
// `hoechstens` bytes, before it is added.
AltEntpackt AltesFormatDekodieren(std::string_view quelle, TEntpackbudget* budget = nullptr,
                                  std::uint64_t hoechstens = kGroessteEntpackteGroesse);

// The compressor component. It works on files named by InputFile and OutputFile.
class Tlzrw1 {
 public:
  std::string InputFile;
  std::string OutputFile;
  TCompressMode CompressMode = TCompressMode::Good;
  std::uint16_t Threshold = 40;  // percent used by Advise

  // Compresses InputFile into OutputFile; the size written (header included). On failure the
  // output is deleted and ELzrw1Exception is thrown.
  std::int32_t Compress();
  // Decompresses by the identifier found in the file; the number of bytes written. Failing to
  // open either file throws; a damaged stream ends quietly with what was decoded so far written
  // (see Meldung()).
  std::int32_t Decompress();
  // Fast or Good for the input: small inputs Good, else two sampled blocks decide.
  TCompressMode Advise();

  // The last failure text of Decompress (what the visible component would show); empty when
  // the last call succeeded.
  const std::string& Meldung() const { return meldung_; }

 private:
  std::string meldung_;
};

// The main window's hidden compressor instance.
Tlzrw1& HauptKompressor();

// Compresses source into target in Good mode: the compressed size with the 8-byte header.
// Throws ELzrw1Exception when it fails (the target is then deleted).
std::int32_t DateiPacken(std::string_view quelle, std::string_view ziel);

// Decompresses source into target: the older format first (its 0 gives 0), else Good or Fast
// by identifier; the number of bytes written. Throws ELzrw1Exception only when source or
// target cannot be opened.
std::int32_t DateiEntpacken(std::string_view quelle, std::string_view ziel);
// The same, for callers that must not take a damaged stream for a picture: true only when the
// whole source was decoded (either format) and written.
bool DateiVollstaendigEntpacken(std::string_view quelle, std::string_view ziel);

// The same in memory: the unpacked bytes of a packed file's contents (the older format first,
// then Good or Fast), or nullopt unless all of it was decoded. Contents that unpack to more than
// `hoechstens` bytes give nullopt too, with `zuViel` set: a stream that states more is not
// decoded, the older format no further than that.
std::optional<std::string> VollstaendigEntpackt(
    std::string_view gepackt, TEntpackbudget* budget = nullptr,
    std::uint64_t hoechstens = kGroessteEntpackteGroesse, bool* zuViel = nullptr);
// The first bytes a packed file's contents unpack to, at most `n` (fewer where they end or are
// damaged before): decoding them costs about what they are, whatever follows. The headers of the
// file packed are learned from them before it is unpacked.
std::string EntpackterAnfang(std::string_view gepackt, std::size_t n);
// A packed file's contents unpacked from their start only as far as asked, in steps, each going
// on from where the last one stopped (either format): a prefix costs about what it holds, however
// much follows it. With a budget, what is unpacked is taken from it as it grows (the bytes asked
// for, no more than the stream states).
class TAnfangsentpacker {
 public:
  explicit TAnfangsentpacker(std::string_view gepackt, TEntpackbudget* budget = nullptr);
  ~TAnfangsentpacker();
  TAnfangsentpacker(const TAnfangsentpacker&) = delete;
  TAnfangsentpacker& operator=(const TAnfangsentpacker&) = delete;

  // Unpacks on until at least `n` bytes are there or the contents end; false, with no more
  // unpacked, when the budget cannot give them.
  bool Bis(std::uint64_t n);
  // What is unpacked so far; it may go a little beyond what was asked.
  std::string_view Daten() const;
  // Whether the contents are unpacked to their end, whole: Daten() is all the packed file holds.
  bool Ganz() const { return ganz_; }
  // Whether nothing more comes: the contents are whole, or end damaged or cut short.
  bool Ende() const { return ende_; }
  // The bytes unpacked so far, taken out.
  std::string Nehmen();

 private:
  bool Nehmen(std::uint64_t n);
  bool BloeckeBis(std::uint64_t n);

  enum class Art { Good, Fast, Alt };
  Art art_ = Art::Alt;
  TEntpackbudget* budget_;
  std::string_view bloecke_;  // the blocks not decoded yet, of either chunked format
  std::uint64_t angegeben_ = 0;
  std::unique_ptr<lzh::Dekoder> lzh_;
  std::string daten_;
  std::uint64_t genommen_ = 0;  // taken from the budget
  bool ende_ = false, ganz_ = false;
};

// The unpacked bytes of a packed file (its name found without case), or nullopt when it is
// missing or does not unpack whole. Unpacked in memory: a large picture is held once, not also
// as a file that is read back.
std::optional<std::string> DateiVollstaendigEntpackt(std::string_view datei,
                                                     TEntpackbudget* budget = nullptr);

// The older packed format: 0 done; 1 source cannot be opened; 2 target cannot be created;
// 3 identifier incomplete; 4 wrong identifier; 5 block length incomplete; 6 block incomplete or
// damaged; 7 fewer bytes written than decoded. With 3..7 the target is deleted.
int AltesPackformatEntpacken(std::string_view quelle, std::string_view ziel);

}  // namespace qubra
