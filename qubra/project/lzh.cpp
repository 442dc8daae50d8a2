/*
 * Packs and unpacks bytes with a sliding-window (LZ77) scheme over a 4096-byte ring buffer with
 * matches of 3 to 60 bytes. Literal bytes and match lengths share one adaptive Huffman tree. A
 * match position is sent as a fixed prefix code for its upper six bits plus six plain bits. Both
 * directions start from the same state, a window of spaces and a fresh tree, and update the tree
 * after every symbol in the same way, so the stream carries no tables. Only the packer needs the
 * search trees (Baeume). The unpacked size is not in the stream and must be passed to
 * LZHEntpacken.
 */
#include "qubra/project/lzh.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace qubra::lzh {
namespace {

// A power of two, so `& (N - 1)` wraps positions.
constexpr int N = 4096;                        // ring buffer
constexpr int F = 60;                          // look-ahead
constexpr int kSchwelle = 2;                   // matches this long or shorter go as literals
// One past the last buffer position, so it can never be a real node.
constexpr int NIL = N;                         // no node
// 256 literal bytes plus one code per match length 3 to 60 (58 codes) gives 314.
constexpr int kZeichen = 256 - kSchwelle + F;  // 314 character codes
// A full binary tree with 314 leaves has 627 nodes. son_ refers to a leaf as its code plus T, so
// any value of T or more marks a leaf.
constexpr int T = kZeichen * 2 - 1;            // 627 nodes
constexpr int R = T - 1;                       // root
// When the root's count reaches this, update halves all counts first.
constexpr unsigned kMaxFreq = 0x8000;

// Prefix code of the upper six bits of a position: lengths 3, 4 (3x), 5 (8x), 6 (12x),
// 7 (24x), 8 (16x), codes assigned consecutively, left-aligned in a byte.
struct Positionscode {
  // These tables are indexed by the upper six bits of a position; code holds the bits left-aligned
  // in a byte.
  std::array<std::uint8_t, 64> laenge{};
  std::array<std::uint8_t, 64> code{};
  // Codes are at most 8 bits long, so the next 8 bits read always contain a whole code.
  std::array<std::uint8_t, 256> dCode{};  // decoder: upper bits by the next 8 bits read
  std::array<std::uint8_t, 256> dLaenge{};
  Positionscode() {
    const int anzahl[] = {1, 3, 8, 12, 24, 16};
    int v = 0;
    unsigned c = 0;
    // The single length-3 code is 000, covering bytes 0x00 to 0x1F. The shift makes c = 2, so the
    // three length-4 codes are 0010, 0011 and 0100, each covering 16 byte values. The lengths fill
    // the code space exactly, so every byte value gets an entry.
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
  // Built once on first use; initialising a static local is thread-safe in C++11.
  static const Positionscode p;
  return p;
}

// The adaptive Huffman tree shared by both directions.
class Huffman {
 public:
  // Every leaf starts with count 1. Internal nodes are then made by pairing nodes 0 and 1, 2 and
  // 3, and so on, in index order. son_ stores only the first child; the second is the next index.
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
    // update's upward walk ends when it reaches this 0.
    prnt_[R] = 0;
  }

  // Bits of code c, root side first, as (count, bits right-aligned).
  std::pair<int, std::uint64_t> codeVon(int c) const {
    std::uint64_t bits = 0;
    int anzahl = 0;
    int k = prnt_[c + T];
    do {
      if (k & 1) bits |= std::uint64_t{1} << anzahl;
      ++anzahl;
    } while ((k = prnt_[k]) != R);
    return {anzahl, bits};
  }

  int wurzelKind() const { return son_[R]; }
  int sohn(int knoten) const { return son_[knoten]; }

  void update(int c) {
    if (freq_[R] == kMaxFreq) neuAufbauen();
    c = prnt_[c + T];
    do {
      // Counts are kept non-decreasing by index. When an increment breaks that, node c swaps
      // places with the highest-indexed node whose count is still below k, and the scan stops at
      // the sentinel at the latest.
      const unsigned k = ++freq_[c];
      int l = c + 1;
      if (k > freq_[l]) {
        while (k > freq_[++l]) {
        }
        --l;
        freq_[c] = freq_[l];
        freq_[l] = k;
        // An internal child stands for a pair (i and i+1), so both parents change; a leaf has a
        // single entry.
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

 private:
  // Leaves are gathered at the front with halved counts, rounded up so none falls to 0 (1 stays 1,
  // 3 becomes 2). Internal nodes are then rebuilt by pairing neighbours and inserting each sum in
  // sorted place, and the parent links are redone at the end.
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

  // freq_ has one extra slot for the sentinel; prnt_ has room for leaves at code + T.
  std::array<unsigned, T + 1> freq_{};
  std::array<int, T + kZeichen> prnt_{};
  std::array<int, T> son_{};
};

class BitSchreiber {
 public:
  explicit BitSchreiber(std::string& ziel) : ziel_(ziel) {}
  // For example, schreiben(3, 0b101) emits 1, 0, 1.
  void schreiben(int anzahl, std::uint64_t bits) {  // the `anzahl` low bits, highest first
    for (int i = anzahl - 1; i >= 0; --i) {
      puffer_ = static_cast<std::uint8_t>((puffer_ << 1) | ((bits >> i) & 1));
      if (++belegt == 8) {
        ziel_.push_back(static_cast<char>(puffer_));
        puffer_ = 0;
        belegt = 0;
      }
    }
  }
  void abschliessen() {
    // The last byte is padded with zero bits at its low end.
    if (belegt > 0) ziel_.push_back(static_cast<char>(puffer_ << (8 - belegt)));
    puffer_ = 0;
    belegt = 0;
  }

 private:
  std::string& ziel_;
  std::uint8_t puffer_ = 0;
  int belegt = 0;
};

class BitLeser {
 public:
  explicit BitLeser(std::string_view q) : q_(q), gesamt_(q.size() * 8) {}
  // Past the end: zero bits.
  unsigned bit() {
    unsigned b = 0;
    // Bits are read most significant first, matching BitSchreiber.
    if (pos_ < gesamt_) b = (static_cast<std::uint8_t>(q_[pos_ >> 3]) >> (7 - (pos_ & 7))) & 1;
    ++pos_;
    return b;
  }
  unsigned byte() {
    unsigned v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 1) | bit();
    return v;
  }
  bool amEnde() const { return pos_ >= gesamt_; }

 private:
  std::string_view q_;
  std::size_t gesamt_;
  std::size_t pos_ = 0;
};

// How many of the first F bytes of a and b agree, counting from byte 1 (byte 0 is equal by
// the choice of the tree); F when all do. Compares eight bytes at a time.
int gleicheBytes(const std::uint8_t* a, const std::uint8_t* b) {
  int i = 1;
  for (; i + 8 <= F; i += 8) {
    std::uint64_t x, y;
    // memcpy avoids unaligned reads. The last word starts at byte 49 and ends at byte 56, which
    // stays inside text even for keys near the buffer's end.
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (const std::uint64_t d = x ^ y) {
      if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian machine, the first differing byte holds the lowest set bit of d. For
        // example, a first difference at offset 3 gives ctz 24 to 31, and 3 after dividing by 8.
        return i + __builtin_ctzll(d) / 8;
      } else {
        return i + __builtin_clzll(d) / 8;
      }
    }
  }
  for (; i < F; ++i)
    if (a[i] != b[i]) return i;
  return F;
}

// The encoder's binary search trees over the ring buffer (one root per first byte).
class Baeume {
 public:
  // The roots sit at N+1 to N+256, one per first byte; every buffer position starts outside the
  // trees.
  Baeume() {
    for (int i = N + 1; i <= N + 256; ++i) rson[i] = NIL;
    for (int i = 0; i < N; ++i) dad[i] = NIL;
  }

  // This walks the tree for r's first byte, leaving the longest and then nearest match in laenge
  // and position. On a full F-byte match, r takes over the old node p, so the tree keeps the
  // nearer copy.
  void einfuegen(int r) {
    int cmp = 1;
    const std::uint8_t* key = &text[r];
    int p = N + 1 + key[0];
    rson[r] = lson[r] = NIL;
    laenge = 0;
    for (;;) {
      if (cmp >= 0) {
        if (rson[p] != NIL) {
          p = rson[p];
        } else {
          rson[p] = r;
          dad[r] = p;
          return;
        }
      } else {
        if (lson[p] != NIL) {
          p = lson[p];
        } else {
          lson[p] = r;
          dad[r] = p;
          return;
        }
      }
      const int i = gleicheBytes(key, &text[p]);
      if (i < F) cmp = int(key[i]) - int(text[p + i]);
      if (i > kSchwelle) {
        // This is the distance minus one: r = 100 and p = 90 give 9, and the unpacker recovers 100
        // - 9 - 1 = 90.
        const int c = ((r - p) & (N - 1)) - 1;
        if (i > laenge) {
          position = c;
          if ((laenge = i) >= F) break;
        } else if (i == laenge && c < position) {
          position = c;  // equally long: the nearest
        }
      }
    }
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    // lson[p] or rson[p] may be NIL. The arrays are sized N + 257, so dad[NIL] is a valid spare
    // slot.
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    if (rson[dad[p]] == p) {
      rson[dad[p]] = r;
    } else {
      lson[dad[p]] = r;
    }
    dad[p] = NIL;
  }

  // A node with two children is replaced by its predecessor, the rightmost node of its left
  // subtree.
  void entfernen(int p) {
    if (dad[p] == NIL) return;
    int q;
    if (rson[p] == NIL) {
      q = lson[p];
    } else if (lson[p] == NIL) {
      q = rson[p];
    } else {
      q = lson[p];
      if (rson[q] != NIL) {
        do {
          q = rson[q];
        } while (rson[q] != NIL);
        rson[dad[q]] = lson[q];
        dad[lson[q]] = dad[q];
        lson[q] = lson[p];
        dad[lson[p]] = q;
      }
      rson[q] = rson[p];
      dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p) {
      rson[dad[p]] = q;
    } else {
      lson[dad[p]] = q;
    }
    dad[p] = NIL;
  }

  // Ring buffer with the first F - 1 bytes mirrored behind its end, so keys need no wrap; 8
  // more bytes let the comparison read whole words (they never decide anything).
  std::array<std::uint8_t, N + F - 1 + 8> text{};
  std::array<int, N + 257> lson{}, rson{}, dad{};
  // These are the results of the latest einfuegen.
  int laenge = 0;
  int position = 0;
};

template <class Tabellen>
std::unique_ptr<Tabellen> tabellenHolen() {
  try {
    return std::make_unique<Tabellen>();
  } catch (const std::bad_alloc&) {
    // An allocation failure is reported as ELzhException instead of std::bad_alloc.
    throw ELzhException("LZH : Cannot get memory for dictionary tables");
  }
}

}  // namespace

std::string LZHPacken(std::string_view eingabe) {
  std::string aus;
  // Empty input gives empty output; LZHEntpacken with size 0 returns complete.
  if (eingabe.empty()) return aus;
  auto baeume = tabellenHolen<Baeume>();
  auto huffman = tabellenHolen<Huffman>();
  Baeume& b = *baeume;
  const Positionscode& pc = positionscode();
  BitSchreiber schreiber(aus);
  auto& text = b.text;

  const auto* ein = reinterpret_cast<const std::uint8_t*>(eingabe.data());
  std::size_t gelesen = 0;
  int s = 0, r = N - F;
  // The unpacker fills the same spaces, so matches into this area decode identically.
  for (int i = s; i < r; ++i) text[i] = ' ';
  int len = 0;
  for (; len < F && gelesen < eingabe.size(); ++len) text[r + len] = ein[gelesen++];
  // The F positions before r are inserted so the first bytes can already match the spaces.
  for (int i = 1; i <= F; ++i) b.einfuegen(r - i);
  b.einfuegen(r);
  do {
    // Near the end fewer than F bytes remain, and a match may not run past them.
    if (b.laenge > len) b.laenge = len;
    if (b.laenge <= kSchwelle) {
      b.laenge = 1;
      const auto [n, bits] = huffman->codeVon(text[r]);
      schreiber.schreiben(n, bits);
      huffman->update(text[r]);
    } else {
      // Length 3 gives code 256 and length 60 gives 313, the last code.
      const int code = 255 - kSchwelle + b.laenge;
      const auto [n, bits] = huffman->codeVon(code);
      schreiber.schreiben(n, bits);
      huffman->update(code);
      const int p = b.position;
      // This shifts the left-aligned prefix down to its low bits for the writer.
      schreiber.schreiben(pc.laenge[p >> 6], pc.code[p >> 6] >> (8 - pc.laenge[p >> 6]));
      schreiber.schreiben(6, p & 0x3F);
    }
    const int letzteLaenge = b.laenge;
    int i = 0;
    for (; i < letzteLaenge && gelesen < eingabe.size(); ++i) {
      const std::uint8_t c = ein[gelesen++];
      b.entfernen(s);
      text[s] = c;
      // Bytes 0 to F-2 are mirrored past N so keys read without wrapping.
      if (s < F - 1) text[s + N] = c;
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      b.einfuegen(r);
    }
    // Once the input is used up, the window still slides and len shrinks until nothing is left to
    // code.
    while (i++ < letzteLaenge) {
      b.entfernen(s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      // Once len reaches 0 there is no key left to insert.
      if (--len) b.einfuegen(r);
    }
  } while (len > 0);
  schreiber.abschliessen();
  return aus;
}

Entpackt LZHEntpacken(std::string_view strom, std::uint32_t groesse) {
  Entpackt e;
  if (groesse == 0) {
    e.vollstaendig = true;
    return e;
  }
  auto huffman = tabellenHolen<Huffman>();
  const Positionscode& pc = positionscode();
  std::array<std::uint8_t, N> text{};
  for (int i = 0; i < N - F; ++i) text[i] = ' ';
  int r = N - F;
  BitLeser leser(strom);
  // Reserve no more than the stream can plausibly give; a size field is outside input.
  e.daten.reserve(std::min<std::size_t>(groesse, strom.size() * 8 + 64));
  while (e.daten.size() < groesse) {
    // If the stream ends at a symbol boundary, the bytes so far are returned marked incomplete. A
    // symbol cut off inside reads zero bits.
    if (leser.amEnde()) return e;
    int c = huffman->wurzelKind();
    while (c < T) c = huffman->sohn(c + static_cast<int>(leser.bit()));
    c -= T;
    huffman->update(c);
    if (c < 256) {
      e.daten.push_back(static_cast<char>(c));
      text[r] = static_cast<std::uint8_t>(c);
      r = (r + 1) & (N - 1);
    } else {
      // Eight bits hold a code of length l plus 8 - l position bits. l - 2 more bits complete the
      // six low bits; for example, l = 3 reads one more.
      unsigned i = leser.byte();
      const unsigned oben = unsigned(pc.dCode[i]) << 6;
      int j = pc.dLaenge[i] - 2;
      while (j-- > 0) i = (i << 1) | leser.bit();
      const unsigned position = oben | (i & 0x3F);
      // Wraps with the mask, so this buffer needs no mirrored tail.
      int von = (r - static_cast<int>(position) - 1) & (N - 1);
      const int laenge = c - 255 + kSchwelle;
      for (int k = 0; k < laenge; ++k) {
        const std::uint8_t b = text[(von + k) & (N - 1)];
        e.daten.push_back(static_cast<char>(b));
        text[r] = b;
        r = (r + 1) & (N - 1);
      }
    }
  }
  // Complete only when exactly groesse bytes came out; a match reaching past groesse leaves this
  // false.
  e.vollstaendig = e.daten.size() == groesse;
  return e;
}

}  // namespace qubra::lzh
