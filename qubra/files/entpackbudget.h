// A budget of unpacked bytes for one task (a project read, a preview): the pictures a file
// carries are unpacked only while the bytes they take fit, however many the file holds and
// however many threads unpack them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qubra {

class TEntpackbudget {
 public:
  // `oben`, when given, is the task's budget that this one (what one picture is unpacked into)
  // also draws from; what it took from there goes back at its end, as its bytes are freed then.
  explicit TEntpackbudget(std::uint64_t bytes, TEntpackbudget* oben = nullptr)
      : anfang_(bytes), rest_(bytes), oben_(oben) {}
  ~TEntpackbudget();
  TEntpackbudget(const TEntpackbudget&) = delete;
  TEntpackbudget& operator=(const TEntpackbudget&) = delete;

  // One picture at work on a budget (none for nullptr) while it exists: the bytes it holds for a
  // while come back at its end at the latest.
  class Arbeit {
   public:
    explicit Arbeit(TEntpackbudget* budget);
    ~Arbeit();
    Arbeit(const Arbeit&) = delete;
    Arbeit& operator=(const Arbeit&) = delete;

   private:
    TEntpackbudget* budget_;
  };

  // Takes n bytes from this budget and the one above it; false, with nothing taken, when either
  // has fewer left. While other pictures are at work on a budget it waits for the bytes they
  // give back, unless all of them wait too: so which pictures fit does not hang on which thread
  // came first. Safe from several threads.
  bool Nehmen(std::uint64_t n);
  // Gives back n bytes taken before (to the one above it too): they are no longer held.
  void Zurueckgeben(std::uint64_t n);
  std::uint64_t Rest() const { return rest_.load(); }
  // How many pictures wait for bytes now.
  int Wartende() const;

 private:
  bool SelbstNehmen(std::uint64_t n);
  bool SelbstNehmenOderWarten(std::uint64_t n);
  void Melden(int arbeiten);

  const std::uint64_t anfang_;
  std::atomic<std::uint64_t> rest_;
  TEntpackbudget* oben_;
  mutable std::mutex sperre_;
  std::condition_variable frei_;
  int arbeiten_ = 0, wartend_ = 0;
  std::uint64_t stand_ = 0;  // counts what may let a waiting picture take its bytes
};

// The headers a BMP file may have in front of its pixels: file header, the largest info header
// and a full palette.
constexpr std::uint32_t kBmpKoepfe = 14u + 124u + 1024u;

struct TBmpMasse {
  std::uint32_t Breite = 0;
  std::uint32_t Hoehe = 0;  // without its sign (a top-down picture states it negative)
  // The bytes the picture takes at 32 bits per pixel, as a window holds it.
  std::uint64_t Bytes() const { return std::uint64_t{Breite} * Hoehe * 4; }
};
// Width and height as a BMP file states them (an old core header included), read before the
// picture is decoded; nullopt for bytes that are no BMP file or state no width or height.
std::optional<TBmpMasse> BmpMasse(std::string_view bmp);

// The largest picture a window or an element takes, wherever it comes from (chosen by the
// teacher or brought by a file): 8192 x 8192 pixels at 4 bytes each, so a camera photo of
// 8000 x 6000 fits. A picture may be larger than its window: it is drawn at its own size.
constexpr std::uint64_t kGroessteBildpixel = std::uint64_t{8192} * 8192;
constexpr std::uint64_t kGroessteBildbytes = kGroessteBildpixel * 4;
// What one picture's file takes at most while it is unpacked: the bytes with its headers.
constexpr std::uint64_t kBildbudget = kGroessteBildbytes + kBmpKoepfe;
// What the pictures of one file read hold at once (1 GiB, four of the largest), whatever the
// file holds: the pictures kept, and beside them the files being unpacked and the pictures being
// decoded from them.
constexpr std::uint64_t kLesebudget = 4 * kBildbudget;

// The picture limit: the one check of it, whoever takes a picture.
inline bool BildZuGross(const TBmpMasse& m) { return m.Bytes() > kGroessteBildbytes; }
// The limit as the teacher reads it: "67.108.864 Bildpunkte (8192 × 8192)".
std::string Bildgrenzentext();
// What the teacher is told when a chosen picture is over the limit, `einBild` naming the kind
// ("Ein Hintergrundbild"); `bisheriges`: the former picture stays.
std::string BildZuGrossText(std::string_view einBild, bool bisheriges);

// Why a picture a file brings is not shown.
enum class TBildauslassung {
  ZuGross,         // over the limit above
  Budget,          // the read's pictures together would take more than kLesebudget
  Speicher,        // its memory could not be had
  Groessenangabe,  // its headers understate its size or do not give it for sure
  Bildart,         // a kind of picture that is not read
  Aufwand,         // its file holds far more than its pixels need: decoding it costs as much
  Seite,           // a side longer than an element's picture may have (32767)
  Fehler,          // unpacking it failed otherwise
};
enum class TBildart { Hintergrundbild, Elementbild };

// Why a picture of `art` is not shown, as the read's message and the assignment's box word it
// ("diese Bildart wird nicht gelesen, nur BMP, JPEG, PNG, GIF und ICO").
std::string Auslassungsgrund(TBildauslassung grund, TBildart art);
// The box of an assignment that failed: "Fehler beim Laden des Bildes", and below it the reason
// where one is known.
std::string Ladefehlertext(std::optional<TBildauslassung> grund, TBildart art);

// One file read's pictures: the budget they all draw from, and the pictures left out, told to
// the teacher in one message when the read ends. While one exists, the pictures that elements
// load (on the reading thread) draw from it; the latest one made is the current one.
class TBilderlesung {
 public:
  TBilderlesung();
  ~TBilderlesung();
  TBilderlesung(const TBilderlesung&) = delete;
  TBilderlesung& operator=(const TBilderlesung&) = delete;

  // The read in progress; nullptr outside a read.
  static TBilderlesung* Aktuelle();

  TEntpackbudget& Budget() { return budget_; }
  // The window whose elements are made next (their pictures are told under its title).
  void FensterSetzen(std::string titel);
  void Auslassen(TBildart art, TBildauslassung grund);
  void Auslassen(const std::string& fenster, TBildart art, TBildauslassung grund);
  // The message for what was left out (empty when nothing was); Melden shows it once.
  std::string Meldungstext() const;
  void Melden();

 private:
  struct Auslassung {
    std::string fenster;
    TBildart art;
    TBildauslassung grund;
    int anzahl;
  };
  TEntpackbudget budget_{kLesebudget};
  mutable std::mutex sperre_;
  std::string fenster_;
  std::vector<Auslassung> ausgelassen_;
  bool gemeldet_ = false;
  TBilderlesung* vorher_;
};

}  // namespace qubra
