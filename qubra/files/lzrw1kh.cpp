/*
 * Packs and unpacks single LZRW1/KH blocks of at most kMaxBlock bytes. A block starts with a flag
 * byte: a stored block follows it with the raw bytes, and a compressed one with groups of a
 * big-endian 16-bit control word and up to 16 items. The control word's bits, high bit first, mark
 * each item as a literal byte (0) or as a two-byte copy or four-byte run (1). BlockPacken tries
 * runs first, then copies found through a hash of three bytes, and stores the block raw when
 * compressing does not shrink it; BlockEntpacken checks each item against the block and a caller's
 * limit.
 */
#include "qubra/files/lzrw1kh.h"

#include <array>
#include <cstring>

namespace qubra::lzrw1kh {
namespace {

// With lauf at most 4095, the high byte of lauf-16 is at most 15, so its top four bits are zero
// and the decoder reads the run item's offset as 0.
constexpr unsigned kMaxLauf = 4095;
// Length minus 3 must fit the four low bits of a copy item.
constexpr unsigned kMaxKopie = 18;
// Copies reach back less than this, so the offset fits twelve bits and is never 0.
constexpr unsigned kFenster = 4096;

// Mixes three bytes into a 12-bit index into the 4096-entry table.
unsigned hashVon(const std::uint8_t* p) {
  const unsigned v = ((((unsigned(p[0]) << 4) ^ p[1]) << 4) ^ p[2]) * 40543u;
  return (v >> 4) & 0x0FFF;
}

}  // namespace

std::string BlockPacken(std::string_view eingabe) {
  const std::size_t n = std::min(eingabe.size(), kMaxBlock);
  // The input padded by two zero bytes: the hash of the last positions looks past the end.
  std::array<std::uint8_t, kMaxBlock + 2> quelle{};
  std::memcpy(quelle.data(), eingabe.data(), n);
  // The output may run a few items past n before the loop notices; then the block is stored.
  std::array<std::uint8_t, kMaxBlock + 16> ziel{};
  // For each hash, the last position whose step looked that hash up; -1 for none.
  std::array<std::int32_t, 4096> tabelle;
  tabelle.fill(-1);

  ziel[0] = kFlagKomprimiert;
  // x reads the input, y is the next output byte and z the two bytes held for the current control
  // word; y starts after the flag and the first control word.
  std::size_t x = 0, y = 3, z = 1;
  unsigned bit = 0;
  std::uint32_t befehl = 0;
  while (x < n && y <= n) {
    // After 16 items the control word goes to its place, and two bytes are held for the next one
    // at the current end of the output.
    if (bit > 15) {
      ziel[z] = static_cast<std::uint8_t>(befehl >> 8);
      ziel[z + 1] = static_cast<std::uint8_t>(befehl);
      z = y;
      bit = 0;
      y += 2;
    }
    std::size_t lauf = 1;
    while (lauf < kMaxLauf && x + lauf < n && quelle[x] == quelle[x + lauf]) ++lauf;
    // A run of 16 or more equal bytes becomes a 4-byte item: 300 bytes of value b give 00 01 1C b,
    // since 300-16 = 0x011C.
    if (lauf >= 16) {
      ziel[y] = 0;
      ziel[y + 1] = static_cast<std::uint8_t>((lauf - 16) >> 8);
      ziel[y + 2] = static_cast<std::uint8_t>(lauf - 16);
      ziel[y + 3] = quelle[x];
      y += 4;
      x += lauf;
      befehl = (befehl << 1) | 1;
    } else {
      const unsigned h = hashVon(&quelle[x]);
      const std::int32_t frueher = tabelle[h];
      tabelle[h] = static_cast<std::int32_t>(x);
      std::size_t laenge = 0;
      if (frueher >= 0 && x - static_cast<std::size_t>(frueher) < kFenster) {
        const std::size_t pos = static_cast<std::size_t>(frueher);
        while (laenge < kMaxKopie && x + laenge < n && quelle[x + laenge] == quelle[pos + laenge])
          ++laenge;
        if (laenge >= 3) {
          // The offset goes in the high 12 bits and length-3 in the low 4: offset 100 with length
          // 7 gives 0x0644, stored as 06 44.
          const unsigned schluessel = unsigned((x - pos) << 4) + unsigned(laenge - 3);
          ziel[y] = static_cast<std::uint8_t>(schluessel >> 8);
          ziel[y + 1] = static_cast<std::uint8_t>(schluessel);
          y += 2;
          x += laenge;
          befehl = (befehl << 1) | 1;
        }
      }
      if (laenge < 3) {
        ziel[y++] = quelle[x++];
        befehl <<= 1;
      }
    }
    ++bit;
  }
  // Shifts the last group's bits so that its first item sits in the top bit; only the low 16 bits
  // are written, so the bits of earlier groups above them drop out.
  befehl <<= (16 - bit);
  ziel[z] = static_cast<std::uint8_t>(befehl >> 8);
  ziel[z + 1] = static_cast<std::uint8_t>(befehl);
  // When the output is longer than the input, the block is stored raw.
  if (y > n) {
    std::string gespeichert(1, static_cast<char>(kFlagGespeichert));
    gespeichert.append(eingabe.substr(0, n));
    return gespeichert;
  }
  return std::string(reinterpret_cast<const char*>(ziel.data()), y);
}

// Returns how many bytes were appended: 0 for a block under two bytes (an empty stored block is
// one byte), nullopt for damage; bytes appended before damage is found stay in ausgabe.
std::optional<std::size_t> BlockEntpacken(std::string_view block, std::string& ausgabe,
                                          std::size_t grenze) {
  const auto* q = reinterpret_cast<const std::uint8_t*>(block.data());
  const std::size_t groesse = block.size();
  if (groesse < 2) return 0;
  if (q[0] == kFlagGespeichert) {
    if (groesse - 1 > grenze) return std::nullopt;
    ausgabe.append(block.substr(1));
    return groesse - 1;
  }
  if (groesse < 3) return std::nullopt;  // the first control word is cut off
  const std::size_t anfang = ausgabe.size();
  std::size_t x = 3;
  unsigned befehl = (unsigned(q[1]) << 8) | q[2];
  unsigned bit = 16;
  while (x < groesse) {
    if (bit == 0) {
      if (x + 2 > groesse) return std::nullopt;
      befehl = (unsigned(q[x]) << 8) | q[x + 1];
      bit = 16;
      x += 2;
      // A control word at the very end (its items cut off) is what the coder never writes.
      if (x >= groesse) return std::nullopt;
    }
    const std::size_t erzeugt = ausgabe.size() - anfang;
    if ((befehl & 0x8000) == 0) {
      if (erzeugt + 1 > grenze) return std::nullopt;
      ausgabe.push_back(static_cast<char>(q[x]));
      ++x;
    } else {
      if (x + 2 > groesse) return std::nullopt;
      // A zero offset marks a run, because copies always reach back at least one byte: 00 01 1C b
      // gives offset 0 and a count of 0x011C+16 = 300.
      const unsigned abstand = (unsigned(q[x]) << 4) | (q[x + 1] >> 4);
      if (abstand == 0) {
        if (x + 4 > groesse) return std::nullopt;
        const std::size_t anzahl = ((std::size_t(q[x + 1]) << 8) | q[x + 2]) + 16;
        if (erzeugt + anzahl > grenze) return std::nullopt;
        ausgabe.append(anzahl, static_cast<char>(q[x + 3]));
        x += 4;
      } else {
        const std::size_t laenge = (q[x + 1] & 0x0F) + 3u;
        // A copy may reach back only into the bytes this call produced, never into earlier
        // contents of ausgabe, and it must end within grenze.
        if (abstand > erzeugt || erzeugt + laenge > grenze) return std::nullopt;
        // Byte by byte: the source may overlap the bytes being written.
        std::size_t von = ausgabe.size() - abstand;
        for (std::size_t k = 0; k < laenge; ++k) ausgabe.push_back(ausgabe[von + k]);
        x += 2;
      }
    }
    befehl <<= 1;
    --bit;
  }
  return ausgabe.size() - anfang;
}

}  // namespace qubra::lzrw1kh
