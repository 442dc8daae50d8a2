// GIF files built in code with a full LZW encoder (codes that grow to 12 bits, a clear code when
// the table is full or a table kept full) or as encoders that do not compress write them, with
// local palettes, transparency, interlacing and frames anywhere on their logical screen; and files
// whose few bytes stand for long runs of codes. Shared by the picture tests and the fuzz corpus.
#pragma once

#include <QRgb>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace giffaelle {

inline std::string Wort(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// Codes written least significant bit first, as GIF packs them.
class Bitschreiber {
 public:
  void Code(int c, int breite) {
    sammler_ |= static_cast<std::uint32_t>(c) << bits_;
    for (bits_ += breite; bits_ >= 8; bits_ -= 8, sammler_ >>= 8)
      daten_ += static_cast<char>(sammler_ & 0xFF);
  }
  std::string Ende() {
    if (bits_ > 0) daten_ += static_cast<char>(sammler_ & 0xFF);
    bits_ = 0;
    return daten_;
  }

 private:
  std::string daten_;
  std::uint32_t sammler_ = 0;
  int bits_ = 0;
};

// The LZW codes of `punkte` with `mindestbreite` bits a colour. With `volleTabelle` a full table
// is kept (no clear code, the codes stay 12 bits), else a clear code starts it afresh.
inline std::string Lzw(const std::vector<std::uint8_t>& punkte, int mindestbreite,
                       bool volleTabelle = false) {
  const int loeschen = 1 << mindestbreite, ende = loeschen + 1;
  Bitschreiber b;
  std::map<std::pair<int, int>, int> tabelle;
  int naechster = loeschen + 2, breite = mindestbreite + 1;
  b.Code(loeschen, breite);
  int w = -1;
  for (const std::uint8_t k : punkte) {
    if (w < 0) {
      w = k;
      continue;
    }
    const auto it = tabelle.find({w, k});
    if (it != tabelle.end()) {
      w = it->second;
      continue;
    }
    b.Code(w, breite);
    if (naechster < 4096) {
      tabelle[{w, k}] = naechster++;
      if (naechster > (1 << breite) && breite < 12) ++breite;
    }
    if (naechster == 4096 && !volleTabelle) {
      b.Code(loeschen, breite);
      tabelle.clear();
      naechster = loeschen + 2;
      breite = mindestbreite + 1;
    }
    w = k;
  }
  if (w >= 0) b.Code(w, breite);
  b.Code(ende, breite);
  return b.Ende();
}

// `daten` in sub-blocks of 255 bytes and their terminator.
inline std::string Bloecke(const std::string& daten) {
  std::string s;
  for (std::size_t i = 0; i < daten.size(); i += 255) {
    const std::string teil = daten.substr(i, 255);
    s += static_cast<char>(teil.size()) + teil;
  }
  return s + '\0';
}

// `punkte` as encoders that do not compress write them: each pixel a code of its own, a clear
// code before the codes would grow (`mindestbreite` at least 2); `vorweg` clear codes more before
// them.
inline std::string Unverdichtet(const std::vector<std::uint8_t>& punkte, int mindestbreite,
                                int vorweg) {
  const int loeschen = 1 << mindestbreite;
  Bitschreiber b;
  for (int i = 0; i < vorweg; ++i) b.Code(loeschen, mindestbreite + 1);
  for (std::size_t i = 0; i < punkte.size(); ++i) {
    if (i % std::size_t(loeschen - 2) == 0) b.Code(loeschen, mindestbreite + 1);
    b.Code(punkte[i], mindestbreite + 1);
  }
  b.Code(loeschen + 1, mindestbreite + 1);
  return Bloecke(b.Ende());
}

// A colour table of 2^n entries (at least 2), `farben` padded with black.
inline std::string Tabelle(std::vector<QRgb> farben, int& groessenbits) {
  groessenbits = 0;
  while ((2u << groessenbits) < farben.size()) ++groessenbits;
  farben.resize(std::size_t{2} << groessenbits, 0);
  std::string s;
  for (const QRgb f : farben)
    s += {static_cast<char>(qRed(f)), static_cast<char>(qGreen(f)), static_cast<char>(qBlue(f))};
  return s;
}

struct Bild {
  int links = 0, oben = 0, breite = 0, hoehe = 0;
  // The colour indexes row by row, top to bottom (written interlaced when `verschachtelt`).
  std::vector<std::uint8_t> punkte;
  std::vector<QRgb> lokal;  // its own palette, when not empty
  int transparent = -1;     // the transparent index of its control extension
  bool verschachtelt = false;
  bool volleTabelle = false;
  int mindestbreite = 8;
  std::string daten;  // when not empty: the image data as they stand (sub-blocks and terminator)
};

struct Datei {
  int breite = 0, hoehe = 0;  // the logical screen
  std::vector<QRgb> palette;  // global; none when empty
  int hintergrund = 0;
  std::string vorBildern;  // extension blocks before the first picture
  std::vector<Bild> bilder;
  bool ohneEnde = false;  // no trailer
};

inline std::vector<std::uint8_t> Verschachtelt(const std::vector<std::uint8_t>& p, int w, int h) {
  std::vector<std::uint8_t> v;
  for (const auto& [start, schritt] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
    for (int y = start; y < h; y += schritt)
      v.insert(v.end(), p.begin() + std::ptrdiff_t(y) * w, p.begin() + std::ptrdiff_t(y + 1) * w);
  return v;
}

inline std::string Schreiben(const Datei& d) {
  std::string s = "GIF89a" + Wort(d.breite) + Wort(d.hoehe);
  int bits = 0;
  const std::string global = d.palette.empty() ? std::string() : Tabelle(d.palette, bits);
  s += static_cast<char>(d.palette.empty() ? 0 : 0xF0 | bits);
  s += static_cast<char>(d.hintergrund);
  s += '\0';
  s += global + d.vorBildern;
  for (const Bild& b : d.bilder) {
    if (b.transparent >= 0)
      s += std::string("!\xF9\x04\x01\x0A\x00", 6) + static_cast<char>(b.transparent) + '\0';
    s += ',' + Wort(b.links) + Wort(b.oben) + Wort(b.breite) + Wort(b.hoehe);
    int lokalBits = 0;
    const std::string lokal = b.lokal.empty() ? std::string() : Tabelle(b.lokal, lokalBits);
    s += static_cast<char>((b.lokal.empty() ? 0 : 0x80 | lokalBits) | (b.verschachtelt ? 0x40 : 0));
    s += lokal;
    s += static_cast<char>(b.mindestbreite);
    s += !b.daten.empty()
             ? b.daten
             : Bloecke(Lzw(b.verschachtelt ? Verschachtelt(b.punkte, b.breite, b.hoehe) : b.punkte,
                           b.mindestbreite, b.volleTabelle));
  }
  return d.ohneEnde ? s : s + ';';
}

// Image data whose codes stand for long runs: codes that build a run of colour 0 up to the
// table's longest entry (3,839 pixels at 8 bits), then that longest code again and again up to
// `laenge` bytes; the frame's pixels are filled by the first few.
inline std::string LangeLaeufe(std::size_t laenge) {
  Bitschreiber b;
  b.Code(256, 9);
  int breite = 9, naechster = 258;
  b.Code(0, breite);
  std::size_t bits = 18;
  // Each code the one the reader makes of it: runs of 2, 3, 4, ... pixels.
  while (naechster < 4096) {
    b.Code(naechster++, breite);
    bits += std::size_t(breite);
    if (naechster >= (1 << breite) && breite < 12) ++breite;
  }
  for (; bits < 8 * laenge; bits += 12) b.Code(4095, 12);
  return Bloecke(b.Ende());
}

// A GIF file of a `breite` x `hoehe` picture of colour 0 (dark blue), interlaced when
// `verschachtelt`, on a `schirmBreite` x `schirmHoehe` screen, whose data are LangeLaeufe(laenge).
inline std::string LangeLaeufeGif(int breite, int hoehe, int schirmBreite, int schirmHoehe,
                                  bool verschachtelt, std::size_t laenge) {
  Datei d;
  d.breite = schirmBreite;
  d.hoehe = schirmHoehe;
  d.palette = {qRgb(0, 0, 120), qRgb(255, 255, 255)};
  d.bilder.resize(1);
  d.bilder[0].breite = breite;
  d.bilder[0].hoehe = hoehe;
  d.bilder[0].verschachtelt = verschachtelt;
  d.bilder[0].daten = LangeLaeufe(laenge);
  return Schreiben(d);
}

// A GIF file of a `seite` x `seite` picture of colour 0 (dark blue) on a `schirm` x `schirm`
// screen whose data are LangeLaeufe(laenge).
inline std::string LangeLaeufeGif(int seite, int schirm, std::size_t laenge) {
  return LangeLaeufeGif(seite, seite, schirm, schirm, false, laenge);
}

}  // namespace giffaelle
