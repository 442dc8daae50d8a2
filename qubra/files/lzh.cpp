#include "qubra/files/lzh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace qubra::lzh {
namespace {

constexpr int N = 4096;                        // ring buffer
constexpr int F = 60;                          // look-ahead
constexpr int kSchwelle = 2;                   // matches this long or shorter go as literals
constexpr int NIL = N;                         // no node
constexpr int kZeichen = 256 - kSchwelle + F;  // 314 character codes
constexpr int T = kZeichen * 2 - 1;            // 627 nodes
constexpr int R = T - 1;                       // root
constexpr unsigned kMaxFreq = 0x8000;

// Prefix code of the upper six bits of a position: lengths 3, 4 (3x), 5 (8x), 6 (12x),
// 7 (24x), 8 (16x), codes assigned consecutively, left-aligned in a byte.
struct Positionscode {
  std::array<std::uint8_t, 64> laenge{};
  std::array<std::uint8_t, 64> code{};
  std::array<std::uint8_t, 256> dCode{};  // decoder: upper bits by the next 8 bits read
  std::array<std::uint8_t, 256> dLaenge{};
  Positionscode() {
    const int anzahl[] = {1, 3, 8, 12, 24, 16};
    int v = 0;
    unsigned c = 0;
    for (int l = 3; l <= 8; ++l) {
      for (int k = 0; k < anzahl[l - 3]; ++k, ++v) {
        laenge[v] = static_cast<std::uint8_t>(l);
        code[v] = static_cast<std::uint8_t>(c << (8 - l));
        const unsigned erstes = c << (8 - l), letztes = erstes + (1u << (8 - l));
        for (unsigned b = erstes; b < letztes; ++b) {
          dCode[b] = static_cast<std::uint8_t>(v);
          dLaenge[b] = static_cast<std::uint8_t>(l);
        }
        ++c;
      }
      c <<= 1;
    }
  }
};

const Positionscode& positionscode() {
  static const Positionscode p;
  return p;
}

// The adaptive Huffman tree shared by both directions.
class Huffman {
 public:
  Huffman() {
    for (int i = 0; i < kZeichen; ++i) {
      freq_[i] = 1;
      son_[i] = i + T;
      prnt_[i + T] = i;
    }
    for (int i = 0, j = kZeichen; j <= R; i += 2, ++j) {
      freq_[j] = freq_[i] + freq_[i + 1];
      son_[j] = i;
      prnt_[i] = prnt_[i + 1] = j;
    }
    freq_[T] = 0xFFFF;  // sentinel: ends the search in update()
    prnt_[R] = 0;
  }

  // Bits of code c, root side first, as (count, bits right-aligned). The path's nodes, the
  // root first and c's leaf last, are stored just before `pfadEnde`; there are count + 1.
  std::pair<int, std::uint64_t> codeVon(int c, int* pfadEnde) const {
    std::uint64_t bits = 0;
    int anzahl = 0;
    int k = prnt_[c + T];
    do {
      *--pfadEnde = k;
      if (k & 1) bits |= std::uint64_t{1} << anzahl;
      ++anzahl;
    } while ((k = prnt_[k]) != R);
    *--pfadEnde = R;
    return {anzahl, bits};
  }

  int sohn(int knoten) const { return son_[knoten]; }

  void update(int c) {
    if (freq_[R] == kMaxFreq) neuAufbauen();
    aufwaerts(prnt_[c + T]);
  }

  // The same update for code c, given the path the code was read or written along (root
  // first, `anzahl` nodes). Up to the first node that changes places the parents are known,
  // so those increments do not wait for one parent lookup after another.
  void update(int c, const int* pfad, int anzahl) {
    if (freq_[R] == kMaxFreq) {  // rebuilding changes the tree: the path no longer holds
      update(c);
      return;
    }
    int i = anzahl - 1;
    for (; i >= 0 && freq_[pfad[i]] < freq_[pfad[i] + 1]; --i) ++freq_[pfad[i]];
    if (i >= 0) aufwaerts(pfad[i]);
  }

 private:
  // Counts the code at node c and every node above it, keeping the nodes ordered by frequency
  // by moving a node past the last one of equal frequency.
  void aufwaerts(int c) {
    do {
      const unsigned k = ++freq_[c];
      int l = c + 1;
      if (k > freq_[l]) {
        while (k > freq_[++l]) {
        }
        --l;
        freq_[c] = freq_[l];
        freq_[l] = k;
        const int i = son_[c];
        prnt_[i] = l;
        if (i < T) prnt_[i + 1] = l;
        const int j = son_[l];
        son_[l] = i;
        prnt_[j] = c;
        if (j < T) prnt_[j + 1] = c;
        son_[c] = j;
        c = l;
      }
    } while ((c = prnt_[c]) != 0);
  }

  void neuAufbauen() {
    int j = 0;
    for (int i = 0; i < T; ++i) {
      if (son_[i] >= T) {
        freq_[j] = (freq_[i] + 1) / 2;
        son_[j] = son_[i];
        ++j;
      }
    }
    for (int i = 0, n = kZeichen; n < T; i += 2, ++n) {
      const unsigned f = freq_[i] + freq_[i + 1];
      int k = n - 1;
      while (f < freq_[k]) --k;
      ++k;
      for (int m = n; m > k; --m) {
        freq_[m] = freq_[m - 1];
        son_[m] = son_[m - 1];
      }
      freq_[k] = f;
      son_[k] = i;
    }
    for (int i = 0; i < T; ++i) {
      const int k = son_[i];
      if (k >= T) {
        prnt_[k] = i;
      } else {
        prnt_[k] = prnt_[k + 1] = i;
      }
    }
  }

  std::array<unsigned, T + 1> freq_{};
  std::array<int, T + kZeichen> prnt_{};
  std::array<int, T> son_{};
};

// Collects bits in a word and stores whole bytes; a code is at most 24 bits (the frequencies
// are halved at 32768, which bounds the tree's depth).
class BitSchreiber {
 public:
  explicit BitSchreiber(std::string& ziel) : ziel_(ziel) {}
  void schreiben(int anzahl, std::uint64_t bits) {  // the `anzahl` low bits, highest first
    wort_ = (wort_ << anzahl) | (bits & ((std::uint64_t{1} << anzahl) - 1));
    belegt_ += anzahl;
    while (belegt_ >= 8) {
      belegt_ -= 8;
      ziel_.push_back(static_cast<char>(wort_ >> belegt_));
    }
  }
  void abschliessen() {
    if (belegt_ > 0) ziel_.push_back(static_cast<char>(wort_ << (8 - belegt_)));
    wort_ = 0;
    belegt_ = 0;
  }

 private:
  std::string& ziel_;
  std::uint64_t wort_ = 0;
  int belegt_ = 0;
};

class BitLeser {
 public:
  explicit BitLeser(std::string_view q) : q_(q), gesamt_(q.size() * 8) {}
  // Past the end: zero bits.
  unsigned bit() {
    if (vorrat_ == 0) auffuellen();
    const auto b = static_cast<unsigned>(wort_ >> 63);
    nehmen(1);
    return b;
  }
  unsigned byte() {
    if (vorrat_ < 8) auffuellen();
    const auto v = static_cast<unsigned>(wort_ >> 56);
    nehmen(8);
    return v;
  }
  bool amEnde() const { return naechstes_ * 8 - static_cast<std::size_t>(vorrat_) >= gesamt_; }

 private:
  void nehmen(int anzahl) {
    wort_ <<= anzahl;
    vorrat_ -= anzahl;
  }
  // Tops the word up to at least 57 bits, zero bytes after the stream's end. Eight bytes read
  // at once may set bits below those counted: they are the same stream bits, so the next
  // top-up sets them again.
  void auffuellen() {
    if (naechstes_ + 8 <= q_.size()) {
      std::uint64_t x;
      std::memcpy(&x, q_.data() + naechstes_, 8);
      if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
      wort_ |= x >> vorrat_;
      const int bytes = (63 - vorrat_) >> 3;
      naechstes_ += static_cast<std::size_t>(bytes);
      vorrat_ += bytes * 8;
      return;
    }
    for (; vorrat_ <= 56; vorrat_ += 8, ++naechstes_) {
      const std::uint8_t b = naechstes_ < q_.size() ? static_cast<std::uint8_t>(q_[naechstes_]) : 0;
      wort_ |= std::uint64_t{b} << (56 - vorrat_);
    }
  }

  std::string_view q_;
  std::size_t gesamt_;
  std::size_t naechstes_ = 0;  // next byte to load
  std::uint64_t wort_ = 0;     // bits not taken yet, from the top
  int vorrat_ = 0;             // how many
};

// The encoder's match search: hash chains over the input itself. Every position is entered
// under the hash of its first three bytes; a search follows the chain from the nearest
// position back, at most kKettenlaenge steps and no further than the ring buffer reaches, and
// takes the longest match (the nearest of equally long ones). Matches only reach back into
// the input, never into the ring buffer's initial blanks.
constexpr int kMaxAbstand = N - F - 1;  // as far back as the decoder's ring buffer holds
constexpr int kKettenlaenge = 1024;
constexpr int kHashBits = 15;

struct Ketten {
  std::array<std::int32_t, 1 << kHashBits> kopf{};  // position + 1, 0: none
  std::array<std::int32_t, N> vorige{};             // by position modulo N, position + 1
};

inline std::uint32_t hashVon(const std::uint8_t* p) {
  const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

// How many bytes of a and b agree, at most `grenze`.
inline int gleicheBytes(const std::uint8_t* a, const std::uint8_t* b, int grenze) {
  int i = 0;
  for (; i + 8 <= grenze; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (const std::uint64_t d = x ^ y) {
      if constexpr (std::endian::native == std::endian::little) {
        return i + __builtin_ctzll(d) / 8;
      } else {
        return i + __builtin_clzll(d) / 8;
      }
    }
  }
  for (; i < grenze; ++i)
    if (a[i] != b[i]) return i;
  return grenze;
}

// What the decoder's ring buffer holds at output index `index` (-N <= index < 0) before
// anything is written there: blanks, and zeros in the F bytes the output fills first.
inline char vorBeginn(std::ptrdiff_t index) { return index >= -(N - F) ? ' ' : '\0'; }

template <class Tabellen>
std::unique_ptr<Tabellen> tabellenHolen() {
  try {
    return std::make_unique<Tabellen>();
  } catch (const std::bad_alloc&) {
    throw ELzhException("LZH : Cannot get memory for dictionary tables");
  }
}

}  // namespace

std::string LZHPacken(std::string_view eingabe, std::string vorne) {
  std::string aus = std::move(vorne);
  if (eingabe.empty()) return aus;
  auto ketten = tabellenHolen<Ketten>();
  auto huffman = tabellenHolen<Huffman>();
  const Positionscode& pc = positionscode();
  // Room for a stream a little longer than its input (noise), reserved but not yet touched: it
  // need not be moved as it grows.
  aus.reserve(aus.size() + eingabe.size() + eingabe.size() / 8 + 64);
  BitSchreiber schreiber(aus);
  std::array<int, T> pfad;  // deeper than the tree can grow
  int* const pfadEnde = pfad.data() + pfad.size();
  auto codeSchreiben = [&](int c) {
    const auto [bitzahl, bits] = huffman->codeVon(c, pfadEnde);
    schreiber.schreiben(bitzahl, bits);
    huffman->update(c, pfadEnde - bitzahl - 1, bitzahl + 1);
  };

  const auto* ein = reinterpret_cast<const std::uint8_t*>(eingabe.data());
  const auto n = static_cast<std::int64_t>(eingabe.size());
  auto eintragen = [&](std::int64_t p) {
    if (p + 3 > n) return;
    std::int32_t& kopf = ketten->kopf[hashVon(ein + p)];
    ketten->vorige[static_cast<std::size_t>(p) & (N - 1)] = kopf;
    kopf = static_cast<std::int32_t>(p + 1);
  };
  std::int64_t pos = 0;
  while (pos < n) {
    const int grenze = static_cast<int>(std::min<std::int64_t>(F, n - pos));
    int laenge = 0;
    std::int64_t abstand = 0;
    if (grenze > kSchwelle) {
      std::int32_t kandidat = ketten->kopf[hashVon(ein + pos)];
      for (int schritte = kKettenlaenge; kandidat > 0 && schritte > 0; --schritte) {
        const std::int64_t p = kandidat - 1;
        if (pos - p > kMaxAbstand) break;
        // Only a candidate that beats the best so far at its last byte is compared whole.
        if (ein[p + laenge] == ein[pos + laenge]) {
          const int l = gleicheBytes(ein + p, ein + pos, grenze);
          if (l > laenge) {
            laenge = l;
            abstand = pos - p;
            if (l >= grenze) break;
          }
        }
        kandidat = ketten->vorige[static_cast<std::size_t>(p) & (N - 1)];
      }
    }
    if (laenge <= kSchwelle) {
      const int c = ein[pos];
      codeSchreiben(c);
      eintragen(pos);
      ++pos;
      continue;
    }
    const int code = 255 - kSchwelle + laenge;
    codeSchreiben(code);
    const int p = static_cast<int>(abstand - 1);
    schreiber.schreiben(pc.laenge[p >> 6], pc.code[p >> 6] >> (8 - pc.laenge[p >> 6]));
    schreiber.schreiben(6, p & 0x3F);
    for (int k = 0; k < laenge; ++k) eintragen(pos + k);
    pos += laenge;
  }
  schreiber.abschliessen();
  return aus;
}

// A match may end up to F - 1 bytes past what is asked, and its copy in steps of eight bytes
// writes up to seven more.
constexpr std::size_t kUeber = F + 8;

struct Dekoder::Zustand {
  Zustand(std::string_view strom, std::uint32_t groesse)
      : huffman(tabellenHolen<Huffman>()), leser(strom), groesse(groesse), quelle(strom.size()) {}
  std::unique_ptr<Huffman> huffman;
  BitLeser leser;
  std::uint32_t groesse;
  std::size_t quelle;
  std::string aus;
  std::size_t n = 0;
};

Dekoder::Dekoder(std::string_view strom, std::uint32_t groesse)
    : z_(std::make_unique<Zustand>(strom, groesse)) {}

Dekoder::~Dekoder() = default;

void Dekoder::weiter(std::uint32_t bis) {
  Zustand& z = *z_;
  const std::size_t ziel = std::min(bis, z.groesse);
  if (z.n >= ziel) return;
  const Positionscode& pc = positionscode();
  BitLeser& leser = z.leser;
  std::array<int, T> pfad;  // deeper than the tree can grow
  // The output grows by doubling from what the stream can plausibly give (a size field is outside
  // input), never beyond what is asked.
  std::string& aus = z.aus;
  const std::size_t hoechstens = ziel + kUeber;
  if (aus.size() < hoechstens)
    aus.resize(std::min(
        hoechstens, std::max(aus.size(), std::min<std::size_t>(ziel, z.quelle * 8 + 64) + kUeber)));
  std::size_t n = z.n;
  while (n < ziel && !leser.amEnde()) {
    if (n + kUeber > aus.size()) aus.resize(std::min(hoechstens, aus.size() * 2));
    int tiefe = 0;
    pfad[tiefe++] = R;
    int knoten = R;
    do {
      knoten = z.huffman->sohn(knoten) + static_cast<int>(leser.bit());
      pfad[tiefe++] = knoten;
    } while (z.huffman->sohn(knoten) < T);
    const int c = z.huffman->sohn(knoten) - T;
    z.huffman->update(c, pfad.data(), tiefe);
    char* const zielbyte = aus.data() + n;
    if (c < 256) {
      *zielbyte = static_cast<char>(c);
      ++n;
      continue;
    }
    unsigned i = leser.byte();
    const unsigned oben = unsigned(pc.dCode[i]) << 6;
    int j = pc.dLaenge[i] - 2;
    while (j-- > 0) i = (i << 1) | leser.bit();
    const std::size_t abstand = (oben | (i & 0x3F)) + 1;
    const int laenge = c - 255 + kSchwelle;
    if (abstand >= 8 && abstand <= n) {
      for (int k = 0; k < laenge; k += 8) std::memcpy(zielbyte + k, zielbyte + k - abstand, 8);
    } else {
      // Byte by byte: a short distance repeats the bytes being written, and the first N bytes
      // may reach before the output, into the ring buffer's initial fill.
      for (int k = 0; k < laenge; ++k) {
        const auto quelle = static_cast<std::ptrdiff_t>(n + static_cast<std::size_t>(k)) -
                            static_cast<std::ptrdiff_t>(abstand);
        zielbyte[k] = quelle >= 0 ? aus[static_cast<std::size_t>(quelle)] : vorBeginn(quelle);
      }
    }
    n += static_cast<std::size_t>(laenge);
  }
  z.n = n;
}

std::string_view Dekoder::daten() const { return std::string_view(z_->aus).substr(0, z_->n); }

bool Dekoder::vollstaendig() const { return z_->n == z_->groesse; }

bool Dekoder::amEnde() const { return z_->n >= z_->groesse || z_->leser.amEnde(); }

std::string Dekoder::nehmen() {
  std::string aus = std::move(z_->aus);
  aus.resize(z_->n);
  z_->aus.clear();
  z_->n = 0;
  return aus;
}

Entpackt LZHEntpacken(std::string_view strom, std::uint32_t groesse) {
  Entpackt e;
  if (groesse == 0) {
    e.vollstaendig = true;
    return e;
  }
  Dekoder dekoder(strom, groesse);
  dekoder.weiter(groesse);
  e.vollstaendig = dekoder.vollstaendig();
  e.daten = dekoder.nehmen();
  return e;
}

}  // namespace qubra::lzh
