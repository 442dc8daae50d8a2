// Picture files built in code, many of them such that decoding them would cost far more than
// their pixels: JPEG files that libjpeg writes from a scan script of our own or in CMYK, PNG
// files with chunks of our own, GIF files (a small encoder of our own: Qt writes none), icons
// around a picture, and kinds whose parsing no pixel count bounds. Shared by the picture tests,
// the picture elements' tests and the fuzz corpora.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <zlib.h>

namespace bilddateien {

// The most scans a progressive file of three components can have: every bit of every
// coefficient of each component in a scan of its own (libjpeg sends at most 11 bits so).
inline constexpr int kAlleScans = 11 + 3 * 63 * 11;

// How JpegGeschrieben writes a file: in `komponenten` (1 grey, 3 colour, 4 CMYK stored inverted
// as Adobe's programs do, so that a black of 255 gives the colour itself), sequential or with
// libjpeg's own progressive script, or with a scan script of our own; `arithmetisch`: in
// arithmetic coding instead of Huffman codes.
struct JpegArt {
  int komponenten = 3;
  bool progressiv = false;
  std::vector<jpeg_scan_info> skript;
  bool arithmetisch = false;
};

// A JPEG file of `bild` written by libjpeg as `art` says.
inline std::string JpegGeschrieben(const QImage& bild, const JpegArt& art) {
  jpeg_compress_struct c;
  jpeg_error_mgr fehler;
  c.err = jpeg_std_error(&fehler);
  jpeg_create_compress(&c);
  unsigned char* ziel = nullptr;
  unsigned long laenge = 0;
  jpeg_mem_dest(&c, &ziel, &laenge);
  c.image_width = static_cast<JDIMENSION>(bild.width());
  c.image_height = static_cast<JDIMENSION>(bild.height());
  const int n = art.komponenten;
  c.input_components = n;
  c.in_color_space = n == 1 ? JCS_GRAYSCALE : n == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  if (art.progressiv) jpeg_simple_progression(&c);
  if (!art.skript.empty()) {
    c.scan_info = art.skript.data();
    c.num_scans = static_cast<int>(art.skript.size());
  }
  c.arith_code = art.arithmetisch ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> zeile(static_cast<std::size_t>(bild.width()) * n);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < bild.width(); ++x) {
      const QRgb p = bild.pixel(x, static_cast<int>(c.next_scanline));
      unsigned char* z = &zeile[static_cast<std::size_t>(x) * n];
      if (n == 1) {
        z[0] = static_cast<unsigned char>(qGray(p));
        continue;
      }
      z[0] = static_cast<unsigned char>(qRed(p));
      z[1] = static_cast<unsigned char>(qGreen(p));
      z[2] = static_cast<unsigned char>(qBlue(p));
      if (n == 4) z[3] = 255;
    }
    JSAMPROW zeilen[1] = {zeile.data()};
    jpeg_write_scanlines(&c, zeilen, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(ziel), laenge);
  std::free(ziel);
  return bytes;
}

// One scan of a script: `komponenten` components from `erste` on, the band Ss..Se, the bits
// Ah and Al of successive approximation.
inline jpeg_scan_info JpegScan(int komponenten, int erste, int ss, int se, int ah, int al) {
  jpeg_scan_info s{};
  s.comps_in_scan = komponenten;
  for (int i = 0; i < komponenten; ++i) s.component_index[i] = erste + i;
  s.Ss = ss;
  s.Se = se;
  s.Ah = ah;
  s.Al = al;
  return s;
}

// A JPEG file of `bild` written by libjpeg. With `scans`, a progressive one with the first
// `scans` scans of the script that sends every bit of every coefficient on its own: the colour's
// DC bits together, then each component's AC coefficients one by one, highest bit first (scans
// of the high bits hold nothing: a file of thousands of them is small). `cmyk`: in four
// components.
inline std::string Jpeg(const QImage& bild, int scans = 0, bool cmyk = false) {
  JpegArt art;
  art.komponenten = cmyk ? 4 : 3;
  std::vector<jpeg_scan_info>& skript = art.skript;
  skript.push_back(JpegScan(3, 0, 0, 0, 0, 10));
  for (int ah = 10; ah >= 1; --ah) skript.push_back(JpegScan(3, 0, 0, 0, ah, ah - 1));
  for (int k = 0; k < 3; ++k)
    for (int koeffizient = 1; koeffizient <= 63; ++koeffizient) {
      skript.push_back(JpegScan(1, k, koeffizient, koeffizient, 0, 10));
      for (int ah = 10; ah >= 1; --ah)
        skript.push_back(JpegScan(1, k, koeffizient, koeffizient, ah, ah - 1));
    }
  if (scans < 0 || scans > static_cast<int>(skript.size())) std::abort();
  skript.resize(static_cast<std::size_t>(scans));
  return JpegGeschrieben(bild, art);
}

// Where the scan that begins at `an` (its SOS marker) ends: at the next marker that is neither a
// stuffed 0xFF nor a restart marker.
inline std::size_t JpegScanende(const std::string& jpeg, std::size_t an) {
  std::size_t i =
      an + 2 +
      (static_cast<unsigned char>(jpeg[an + 2]) << 8 | static_cast<unsigned char>(jpeg[an + 3]));
  for (; i + 1 < jpeg.size(); ++i) {
    if (static_cast<unsigned char>(jpeg[i]) != 0xFF) continue;
    const unsigned char m = static_cast<unsigned char>(jpeg[i + 1]);
    if (m != 0 && (m < 0xD0 || m > 0xD7)) return i;
  }
  return jpeg.size();
}

// A grey progressive JPEG file of `scans` scans in arithmetic coding (at least 4): the DC and AC
// coefficients' high bits, then their low bits, and the refinement of every AC coefficient sent
// again and again. Every such scan works on the whole band of every block, while with nothing
// new to correct its data takes a few bytes; the decoder only warns of a band sent again. Its
// first four scans go over each block's 64 coefficients twice, each further one over 63 of them.
inline std::string JpegVerfeinert(const QImage& bild, int scans) {
  JpegArt art;
  art.komponenten = 1;
  art.arithmetisch = true;
  art.skript = {JpegScan(1, 0, 0, 0, 0, 1), JpegScan(1, 0, 1, 63, 0, 1), JpegScan(1, 0, 0, 0, 1, 0),
                JpegScan(1, 0, 1, 63, 1, 0)};
  std::string jpeg = JpegGeschrieben(bild, art);
  if (scans < 4) std::abort();
  // The last scan: its SOS is the last one in the file.
  const std::size_t an = jpeg.rfind("\xFF\xDA");
  const std::size_t ende = JpegScanende(jpeg, an);
  const std::string scan = jpeg.substr(an, ende - an);
  std::string mehr;
  for (int i = 4; i < scans; ++i) mehr += scan;
  jpeg.insert(ende, mehr);
  return jpeg;
}

// Where the scan of number `nummer` (from 0) begins: its SOS marker, found by walking the
// file's segments.
inline std::size_t JpegScananfang(const std::string& jpeg, int nummer) {
  std::size_t i = 2;
  while (i + 4 <= jpeg.size()) {
    const unsigned char m = static_cast<unsigned char>(jpeg[i + 1]);
    if (m == 0xDA && nummer-- == 0) return i;
    i = m == 0xDA ? JpegScanende(jpeg, i)
                  : i + 2 +
                        (static_cast<unsigned char>(jpeg[i + 2]) << 8 |
                         static_cast<unsigned char>(jpeg[i + 3]));
  }
  std::abort();
}

// A progressive script of one first pass for each coefficient: the DC of the three components
// together, then each component's AC coefficients.
inline std::vector<jpeg_scan_info> JpegErstePaesse() {
  return {JpegScan(3, 0, 0, 0, 0, 0), JpegScan(1, 0, 1, 63, 0, 0), JpegScan(1, 1, 1, 63, 0, 0),
          JpegScan(1, 2, 1, 63, 0, 0)};
}

// `jpeg` with its scan of number `nummer` (from 0) sent `mal` more times right after it.
inline std::string ScanNochmal(std::string jpeg, int nummer, int mal) {
  const std::size_t an = JpegScananfang(jpeg, nummer);
  const std::string scan = jpeg.substr(an, JpegScanende(jpeg, an) - an);
  std::string mehr;
  for (int i = 0; i < mal; ++i) mehr += scan;
  jpeg.insert(an + scan.size(), mehr);
  return jpeg;
}

// How JpegGrosseKoeffizienten codes its file: in arithmetic coding, whose decoder takes
// coefficients up to 32767, or with Huffman codes, which hold up to 1023 (what 8-bit samples
// give); its colour sampled 4:2:0 or, `volleFarbe`, 4:4:4.
struct GrosseKoeffizientenArt {
  bool arithmetisch = true;
  bool volleFarbe = false;
};

// A colour JPEG file whose every AC coefficient has the largest magnitude its coding holds: in
// arithmetic coding each costs the decoder about 33 binary decisions while the adaptive coder
// takes about a bit for it. Written by libjpeg from its coefficients as `skript` says
// (sequential when every scan takes whole blocks), then the scan of number `nochmal` (from 0)
// sent `mal` more times right after it: the decoder decodes a first pass sent again as it did
// the first time.
inline std::string JpegGrosseKoeffizienten(int breite, int hoehe,
                                           const std::vector<jpeg_scan_info>& skript,
                                           int nochmal = 0, int mal = 0,
                                           GrosseKoeffizientenArt art = {}) {
  jpeg_compress_struct c;
  jpeg_error_mgr fehler;
  c.err = jpeg_std_error(&fehler);
  jpeg_create_compress(&c);
  unsigned char* ziel = nullptr;
  unsigned long laenge = 0;
  jpeg_mem_dest(&c, &ziel, &laenge);
  c.image_width = static_cast<JDIMENSION>(breite);
  c.image_height = static_cast<JDIMENSION>(hoehe);
  c.input_components = 3;
  c.in_color_space = JCS_YCbCr;
  jpeg_set_defaults(&c);
  if (art.volleFarbe)
    for (int k = 0; k < 3; ++k) c.comp_info[k].h_samp_factor = c.comp_info[k].v_samp_factor = 1;
  for (JQUANT_TBL* t : c.quant_tbl_ptrs)
    if (t)
      for (UINT16& q : t->quantval) q = 1;
  c.scan_info = skript.data();
  c.num_scans = static_cast<int>(skript.size());
  c.arith_code = art.arithmetisch ? TRUE : FALSE;
  const JCOEF groesste = art.arithmetisch ? 32767 : 1023;
  const int hMax = c.comp_info[0].h_samp_factor, vMax = c.comp_info[0].v_samp_factor;
  jvirt_barray_ptr felder[3];
  JDIMENSION spalten[3], zeilen[3];
  for (int k = 0; k < 3; ++k) {
    const jpeg_component_info& ki = c.comp_info[k];
    const int h = ki.h_samp_factor, v = ki.v_samp_factor;
    spalten[k] = static_cast<JDIMENSION>((breite * h + hMax - 1) / hMax + 7) / 8;
    zeilen[k] = static_cast<JDIMENSION>((hoehe * v + vMax - 1) / vMax + 7) / 8;
    felder[k] =
        c.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE, TRUE,
                                   (spalten[k] + h - 1) / h * h, (zeilen[k] + v - 1) / v * v, v);
  }
  c.mem->realize_virt_arrays(reinterpret_cast<j_common_ptr>(&c));
  for (int k = 0; k < 3; ++k)
    for (JDIMENSION y = 0; y < zeilen[k]; ++y) {
      JBLOCKARRAY zeile =
          c.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&c), felder[k], y, 1, TRUE);
      for (JDIMENSION x = 0; x < spalten[k]; ++x)
        for (int i = 1; i < DCTSIZE2; ++i) zeile[0][x][i] = groesste;
    }
  jpeg_write_coefficients(&c, felder);
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string jpeg(reinterpret_cast<const char*>(ziel), laenge);
  std::free(ziel);
  return ScanNochmal(std::move(jpeg), nochmal, mal);
}

// First passes sent again within the bound of coefficient passes even when each counts eight
// times: a colour file (4:4:4) in arithmetic coding of the largest coefficients, each first pass
// once, then the luma's AC first pass sent twice more and the DC's fourteen times more (20
// scans, eight passes over the coefficients so counted). It costs the decoder about twice as
// much as the same file with each first pass once.
inline std::string JpegErstePaesseNochmal(int breite, int hoehe) {
  return ScanNochmal(JpegGrosseKoeffizienten(breite, hoehe, JpegErstePaesse(), 1, 2, {true, true}),
                     0, 14);
}

// A progressive script that goes over every coefficient `paesse` times, as libjpeg writes it
// from a script of its user: each first pass without its `paesse` - 1 low bits, then a
// refinement for each of them; the DC of all components together, each component's AC
// coefficients on their own, the first one's in `baender` bands of about the same width.
inline std::vector<jpeg_scan_info> JpegPaesse(int komponenten, int paesse, int baender = 1) {
  std::vector<jpeg_scan_info> skript;
  const auto band = [&](int k, int ss, int se) {
    skript.push_back(JpegScan(k < 0 ? komponenten : 1, k < 0 ? 0 : k, ss, se, 0, paesse - 1));
    for (int ah = paesse - 1; ah >= 1; --ah)
      skript.push_back(JpegScan(k < 0 ? komponenten : 1, k < 0 ? 0 : k, ss, se, ah, ah - 1));
  };
  band(-1, 0, 0);
  for (int b = 0; b < baender; ++b) band(0, 1 + 63 * b / baender, 63 * (b + 1) / baender);
  for (int k = 1; k < komponenten; ++k) band(k, 1, 63);
  return skript;
}

// `jpeg` without its end marker, as a file whose last bytes were lost.
inline std::string OhneEnde(const std::string& jpeg) {
  if (jpeg.size() < 2 || jpeg.substr(jpeg.size() - 2) != "\xFF\xD9") std::abort();
  return jpeg.substr(0, jpeg.size() - 2);
}

inline std::string Kodiert(const QImage& bild, const char* format) {
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  bild.save(&puffer, format);
  return bytes.toStdString();
}

inline std::string Gross32(std::uint32_t v) {
  std::string s;
  for (int i = 3; i >= 0; --i) s += static_cast<char>(v >> (8 * i));
  return s;
}

inline std::uint32_t Crc32(std::string_view d) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char z : d) {
    c ^= static_cast<unsigned char>(z);
    for (int i = 0; i < 8; ++i) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// One PNG chunk with its length and checksum.
inline std::string Chunk(std::string_view typ, std::string_view daten) {
  const std::string inhalt = std::string(typ) + std::string(daten);
  return Gross32(static_cast<std::uint32_t>(daten.size())) + inhalt + Gross32(Crc32(inhalt));
}

// A compressed text chunk: `text` inflated from a few bytes.
inline std::string ZText(std::string_view schluessel, const std::string& text) {
  const QByteArray z = qCompress(QByteArray::fromStdString(text)).mid(4);  // zlib's own stream
  return Chunk("zTXt", std::string(schluessel) + std::string("\0\0", 2) + z.toStdString());
}

// `png` with `chunks` after its header chunk, and `vorEnde` before its end chunk.
inline std::string MitChunks(std::string png, const std::string& chunks,
                             const std::string& vorEnde = {}) {
  png.insert(png.size() - 12, vorEnde);
  png.insert(8 + 25, chunks);
  return png;
}

// The rows of `bild` as a PNG file in RGB holds them before they are compressed, each with its
// filter byte (no filter): 16 bits a sample when `tief`, in the seven passes when `verschraenkt`.
inline std::string PngZeilen(const QImage& bild, bool tief, bool verschraenkt) {
  struct Durchgang {
    int x0, y0, dx, dy;
  };
  const std::vector<Durchgang> durchgaenge =
      verschraenkt ? std::vector<Durchgang>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : std::vector<Durchgang>{{0, 0, 1, 1}};
  std::string zeilen;
  for (const Durchgang& d : durchgaenge) {
    if (d.x0 >= bild.width() || d.y0 >= bild.height()) continue;  // a pass without pixels
    for (int y = d.y0; y < bild.height(); y += d.dy) {
      zeilen += '\0';  // no filter
      for (int x = d.x0; x < bild.width(); x += d.dx) {
        const QRgb p = bild.pixel(x, y);
        for (const int v : {qRed(p), qGreen(p), qBlue(p)})
          zeilen +=
              tief ? std::string(2, static_cast<char>(v)) : std::string(1, static_cast<char>(v));
      }
    }
  }
  return zeilen;
}

// A PNG file in RGB of the sides of `bild` whose image data are `daten` (a zlib stream), in chunks
// of `teil` bytes.
inline std::string PngMitDaten(const QImage& bild, bool tief, bool verschraenkt,
                               const std::string& daten, std::size_t teil = 1 << 16) {
  std::string kopf = Gross32(static_cast<std::uint32_t>(bild.width())) +
                     Gross32(static_cast<std::uint32_t>(bild.height()));
  kopf += {static_cast<char>(tief ? 16 : 8), 2, 0, 0, static_cast<char>(verschraenkt)};
  std::string png = "\x89PNG\r\n\x1A\n" + Chunk("IHDR", kopf);
  for (std::size_t i = 0; i < daten.size(); i += teil) png += Chunk("IDAT", daten.substr(i, teil));
  return png + Chunk("IEND", "");
}

// A PNG file of `bild` in RGB written here, not by Qt: 16 bits a sample when `tief`, interlaced
// when `verschraenkt`, its image data in chunks of `teil` bytes (as encoders that flush often
// write it), their stream going on for `nachZeilen` zero bytes after the rows.
inline std::string Png(const QImage& bild, bool tief, bool verschraenkt, std::size_t teil,
                       std::size_t nachZeilen = 0) {
  std::string zeilen = PngZeilen(bild, tief, verschraenkt);
  zeilen.append(nachZeilen, '\0');
  const std::string daten = qCompress(QByteArray::fromStdString(zeilen)).mid(4).toStdString();
  return PngMitDaten(bild, tief, verschraenkt, daten, teil);
}

// A PNG file of `breite` x `hoehe` pixels of colour type `farbtyp` and `tiefe` bits a sample,
// interlaced when `verschraenkt`, its rows of bytes that vary (any bytes are pixels of any
// type), with a palette of every index and a transparency chunk where the type takes them, its
// image data in chunks of `teil` bytes.
inline std::string PngDerArt(int breite, int hoehe, int farbtyp, int tiefe, bool verschraenkt,
                             std::size_t teil = 1 << 16) {
  const int kanaele = farbtyp == 2 ? 3 : farbtyp == 4 ? 2 : farbtyp == 6 ? 4 : 1;
  struct Durchgang {
    int x0, y0, dx, dy;
  };
  const std::vector<Durchgang> durchgaenge =
      verschraenkt ? std::vector<Durchgang>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : std::vector<Durchgang>{{0, 0, 1, 1}};
  std::string zeilen;
  std::uint32_t zufall = 12345;
  for (const Durchgang& d : durchgaenge) {
    if (d.x0 >= breite || d.y0 >= hoehe) continue;
    const int spalten = (breite - d.x0 + d.dx - 1) / d.dx;
    for (int y = d.y0; y < hoehe; y += d.dy) {
      zeilen += '\0';
      for (int i = 0; i < (spalten * kanaele * tiefe + 7) / 8; ++i) {
        zufall = zufall * 1103515245u + 12345u;
        zeilen += static_cast<char>(zufall >> 16);
      }
    }
  }
  std::string kopf =
      Gross32(static_cast<std::uint32_t>(breite)) + Gross32(static_cast<std::uint32_t>(hoehe));
  kopf +=
      {static_cast<char>(tiefe), static_cast<char>(farbtyp), 0, 0, static_cast<char>(verschraenkt)};
  std::string png = "\x89PNG\r\n\x1A\n" + Chunk("IHDR", kopf);
  if (farbtyp == 3) {
    std::string palette, alpha;
    for (int i = 0; i < (1 << tiefe); ++i) {
      palette += {static_cast<char>(i * 37), static_cast<char>(255 - i), static_cast<char>(i * 11)};
      alpha += static_cast<char>(i * 29);
    }
    png += Chunk("PLTE", palette) + Chunk("tRNS", alpha);
  } else if (farbtyp == 0 || (farbtyp == 2 && tiefe == 8)) {
    // One sample value (or colour) is transparent. Not of 16-bit colours: of those Qt's reader
    // leaves some pixels unset, each read giving others.
    const std::string eins("\0\1", 2);
    png += Chunk("tRNS", farbtyp == 0 ? eins : eins + eins + eins);
  }
  const std::string daten = qCompress(QByteArray::fromStdString(zeilen)).mid(4).toStdString();
  for (std::size_t i = 0; i < daten.size(); i += teil) png += Chunk("IDAT", daten.substr(i, teil));
  return png + Chunk("IEND", "");
}

// `anzahl` chunks of type `typ`, each empty.
inline std::string LeereChunks(std::string_view typ, std::size_t anzahl) {
  const std::string leer = Chunk(typ, "");
  std::string s;
  s.reserve(leer.size() * anzahl);
  for (std::size_t i = 0; i < anzahl; ++i) s += leer;
  return s;
}

// The kinds of a deflate block: stored, with the fixed codes, with code tables of its own.
enum class Blockart { Gespeichert, Fest, Tabellen };

// `daten` as zlib's deflate packs them at these settings, up to the flush given.
inline std::string Gedeflatet(std::string_view daten, int stufe, int fenster, int speicher,
                              int strategie, int flush) {
  z_stream z{};
  deflateInit2(&z, stufe, Z_DEFLATED, fenster, speicher, strategie);
  std::string gepackt(deflateBound(&z, static_cast<uLong>(daten.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten.data()));
  z.avail_in = static_cast<uInt>(daten.size());
  z.next_out = reinterpret_cast<Bytef*>(gepackt.data());
  z.avail_out = static_cast<uInt>(gepackt.size());
  deflate(&z, flush);
  gepackt.resize(z.total_out);
  deflateEnd(&z);
  return gepackt;
}

// A zlib stream written block by block, as encoders do that choose each block's kind or flush
// often (zlib, zopfli), or as no encoder does.
class Deflate {
 public:
  Deflate() : bytes_("\x78\x01", 2) {}

  // A block of `art` holding `daten` (literals only), or none: an empty block. A block with code
  // tables brings lengths for all 286 literal and length codes (8 and 9 bits) and 30 distance
  // codes (4 and 5 bits), each sent on its own in 2 bits.
  Deflate& Block(Blockart art, std::string_view daten = {}) {
    if (art == Blockart::Gespeichert) {
      do {
        const std::string_view teil = daten.substr(0, 65535);
        daten.remove_prefix(teil.size());
        Bits(0, 3);
        Ausrichten();
        const auto n = static_cast<std::uint32_t>(teil.size());
        for (const std::uint32_t v : {n & 0xFF, n >> 8, ~n & 0xFF, (~n >> 8) & 0xFF})
          bytes_ += static_cast<char>(v);
        bytes_ += teil;
        for (const char z : teil) Pruefsumme(static_cast<unsigned char>(z));
      } while (!daten.empty());
      return *this;
    }
    std::vector<int> literale(286, 8), abstaende(30, 5);
    if (art == Blockart::Fest) {
      literale.resize(288, 8);
      std::fill(literale.begin() + 144, literale.begin() + 256, 9);
      std::fill(literale.begin() + 256, literale.begin() + 280, 7);
      Bits(2, 3);
    } else {
      std::fill(literale.begin() + 226, literale.end(), 9);
      abstaende[0] = abstaende[1] = 4;
      Bits(4, 3);
      Bits(286 - 257, 5);
      Bits(30 - 1, 5);
      Bits(12 - 4, 4);
      // The lengths' own code: 4, 5, 8 and 9 in 2 bits each, in the order the format sends them.
      for (const int laenge : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4})
        Bits(laenge == 4 || laenge == 5 || laenge == 8 || laenge == 9 ? 2 : 0, 3);
      const std::vector<std::uint32_t> code = Kanonisch({0, 0, 0, 0, 2, 2, 0, 0, 2, 2});
      for (const std::vector<int>* l : {&literale, &abstaende})
        for (const int laenge : *l) Code(code[std::size_t(laenge)], 2);
    }
    const std::vector<std::uint32_t> code = Kanonisch(literale);
    for (const char z : daten) {
      const auto b = static_cast<unsigned char>(z);
      Code(code[b], literale[b]);
      Pruefsumme(b);
    }
    Code(code[256], literale[256]);
    return *this;
  }

  // An empty block with code tables of the given lengths of literal and length codes and of
  // distance codes, each length sent on its own (no repeats), in a code of 1 bit for two kinds of
  // lengths or 2 bits for four.
  Deflate& LeererBlock(const std::vector<int>& literale, const std::vector<int>& abstaende) {
    std::vector<int> arten;
    for (const std::vector<int>* l : {&literale, &abstaende})
      for (const int laenge : *l)
        if (std::find(arten.begin(), arten.end(), laenge) == arten.end()) arten.push_back(laenge);
    if (arten.size() != 2 && arten.size() != 4) std::abort();
    std::vector<int> laengen(19, 0);
    for (const int a : arten) laengen[std::size_t(a)] = arten.size() == 2 ? 1 : 2;
    static constexpr int kReihenfolge[] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    int n = 19;
    while (laengen[std::size_t(kReihenfolge[n - 1])] == 0) --n;
    Bits(4, 3);
    Bits(static_cast<std::uint32_t>(literale.size() - 257), 5);
    Bits(static_cast<std::uint32_t>(abstaende.size() - 1), 5);
    Bits(static_cast<std::uint32_t>(n - 4), 4);
    for (int i = 0; i < n; ++i)
      Bits(static_cast<std::uint32_t>(laengen[std::size_t(kReihenfolge[i])]), 3);
    const std::vector<std::uint32_t> code = Kanonisch(laengen);
    for (const std::vector<int>* l : {&literale, &abstaende})
      for (const int laenge : *l) Code(code[std::size_t(laenge)], laengen[std::size_t(laenge)]);
    Code(Kanonisch(literale)[256], literale[256]);
    return *this;
  }

  // `zeilen` as zlib packs them at its usual settings, in blocks that are not the last.
  Deflate& Gepackt(std::string_view zeilen) {
    Ausrichten();
    bytes_ += Gedeflatet(zeilen, Z_DEFAULT_COMPRESSION, -15, 8, Z_DEFAULT_STRATEGY, Z_SYNC_FLUSH);
    for (const char c : zeilen) Pruefsumme(static_cast<unsigned char>(c));
    return *this;
  }

  // The stream ended by an empty final block, with its checksum.
  std::string Ende() {
    Bits(3, 3);  // final, fixed codes
    Bits(0, 7);  // end of block
    Ausrichten();
    return bytes_ + Gross32(b_ << 16 | a_);
  }

 private:
  // Codes of the given lengths in the canonical order.
  static std::vector<std::uint32_t> Kanonisch(const std::vector<int>& laengen) {
    std::vector<std::uint32_t> anzahl(16), naechster(16), code(laengen.size());
    for (const int l : laengen) ++anzahl[std::size_t(l)];
    anzahl[0] = 0;
    for (std::size_t l = 1; l < 16; ++l) naechster[l] = (naechster[l - 1] + anzahl[l - 1]) << 1;
    for (std::size_t i = 0; i < laengen.size(); ++i)
      if (laengen[i]) code[i] = naechster[std::size_t(laengen[i])]++;
    return code;
  }
  // Values go from their lowest bit on, codes from their highest.
  void Bits(std::uint32_t wert, int n) {
    for (int i = 0; i < n; ++i) Bit((wert >> i) & 1);
  }
  void Code(std::uint32_t code, int n) {
    for (int i = n - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  void Bit(std::uint32_t b) {
    sammler_ |= b << belegt_;
    if (++belegt_ == 8) Ausrichten();
  }
  void Ausrichten() {
    if (belegt_ == 0) return;
    bytes_ += static_cast<char>(sammler_);
    sammler_ = 0;
    belegt_ = 0;
  }
  void Pruefsumme(unsigned char b) {
    a_ = (a_ + b) % 65521;
    b_ = (b_ + a_) % 65521;
  }

  std::string bytes_;
  std::uint32_t sammler_ = 0, a_ = 1, b_ = 0;
  int belegt_ = 0;
};

// A PNG file of `bild` in RGB (as Png writes it, 16 bits a sample when `tief`) whose rows zlib
// compresses at memory level `stufe` (1 to 9): the lower, the fewer codes a block holds.
inline std::string PngSpeicherstufe(const QImage& bild, int stufe, bool tief) {
  std::string zeilen = PngZeilen(bild, tief, false);
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, stufe, Z_DEFAULT_STRATEGY);
  std::string daten(deflateBound(&z, static_cast<uLong>(zeilen.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(zeilen.data());
  z.avail_in = static_cast<uInt>(zeilen.size());
  z.next_out = reinterpret_cast<Bytef*>(daten.data());
  z.avail_out = static_cast<uInt>(daten.size());
  deflate(&z, Z_FINISH);
  daten.resize(z.total_out);
  deflateEnd(&z);
  return PngMitDaten(bild, tief, false, daten);
}

// The samples of a picture in RGB, 8 or 16 bits each, as a PNG file's rows hold them before they
// are filtered, and how deep they are.
struct Fotopunkte {
  int breite = 0, hoehe = 0;
  bool tief = false;
  std::vector<std::uint16_t> werte;  // red, green, blue of each pixel, row by row
};

// A photo-like picture: smooth gradients with noise of up to `rauschen` steps of 8 bits (of the
// sensor, in 16 bits scaled so), made cheaply.
inline Fotopunkte Foto(int breite, int hoehe, bool tief, int rauschen) {
  Fotopunkte f{breite, hoehe, tief, std::vector<std::uint16_t>(std::size_t(breite) * hoehe * 3)};
  const double oben = tief ? 65535 : 255;
  std::uint32_t zufall = 1;
  const auto wurf = [&] {
    zufall = zufall * 1103515245u + 12345u;
    return static_cast<int>((zufall >> 8) % static_cast<std::uint32_t>(2 * rauschen + 1)) -
           rauschen;
  };
  // The gradients' factors by column and by row, for each channel.
  std::vector<double> spalten(std::size_t(breite) * 3), zeilen(std::size_t(hoehe) * 3);
  for (int k = 0; k < 3; ++k) {
    for (int x = 0; x < breite; ++x)
      spalten[std::size_t(x) * 3 + k] = std::sin(x * (0.011 + 0.003 * k) + k);
    for (int y = 0; y < hoehe; ++y) zeilen[std::size_t(y) * 3 + k] = std::cos(y * 0.017 + 0.5 * k);
  }
  std::size_t i = 0;
  for (int y = 0; y < hoehe; ++y)
    for (int x = 0; x < breite; ++x)
      for (std::size_t k = 0; k < 3; ++k) {
        const double v = 0.5 +
                         0.3 * spalten[std::size_t(x) * 3 + k] * zeilen[std::size_t(y) * 3 + k] +
                         0.15 * x / breite - 0.1 * y / hoehe;
        const double s = v * oben + (wurf() + wurf()) * (tief ? 257.0 : 1.0) / 2;
        f.werte[i++] = static_cast<std::uint16_t>(std::clamp(s, 0.0, oben));
      }
  return f;
}

// A plasma of 16 bits a sample, as picture programs render it: each channel a fractal of
// midpoints displaced ever less.
inline Fotopunkte Plasma(int breite, int hoehe) {
  int n = 1;
  while (n < std::max(breite, hoehe)) n *= 2;
  Fotopunkte f{breite, hoehe, true, std::vector<std::uint16_t>(std::size_t(breite) * hoehe * 3)};
  std::uint32_t zufall = 7;
  std::vector<double> g(std::size_t(n + 1) * (n + 1));
  const auto at = [&](int x, int y) -> double& { return g[std::size_t(y) * (n + 1) + x]; };
  const auto wurf = [&](double weite) {
    zufall = zufall * 1103515245u + 12345u;
    return (static_cast<double>((zufall >> 8) % 20001) / 10000 - 1) * weite;
  };
  for (int k = 0; k < 3; ++k) {
    for (const int y : {0, n})
      for (const int x : {0, n}) at(x, y) = 0.5 + wurf(0.3);
    double weite = 0.35;
    for (int schritt = n; schritt > 1; schritt /= 2, weite *= 0.55) {
      const int h = schritt / 2;
      for (int y = h; y < n; y += schritt)
        for (int x = h; x < n; x += schritt)
          at(x, y) =
              (at(x - h, y - h) + at(x + h, y - h) + at(x - h, y + h) + at(x + h, y + h)) / 4 +
              wurf(weite);
      for (int y = 0; y <= n; y += h)
        for (int x = (y / h) % 2 ? 0 : h; x <= n; x += schritt) {
          double summe = 0;
          int anzahl = 0;
          for (const auto& [dx, dy] : {std::pair{-h, 0}, {h, 0}, {0, -h}, {0, h}})
            if (x + dx >= 0 && x + dx <= n && y + dy >= 0 && y + dy <= n) {
              summe += at(x + dx, y + dy);
              ++anzahl;
            }
          at(x, y) = summe / anzahl + wurf(weite);
        }
    }
    for (int y = 0; y < hoehe; ++y)
      for (int x = 0; x < breite; ++x)
        f.werte[(std::size_t(y) * breite + x) * 3 + std::size_t(k)] =
            static_cast<std::uint16_t>(std::clamp(at(x, y), 0.0, 1.0) * 65535);
  }
  return f;
}

// The rows of `f` as encoders filter them: each row with the filter whose bytes sum to the least
// as signed values (libpng's choice).
inline std::string FotoZeilen(const Fotopunkte& f) {
  const std::size_t bpp = f.tief ? 6 : 3, zeile = std::size_t(f.breite) * bpp;
  std::vector<unsigned char> vorige(zeile), diese(zeile), gefiltert(zeile), beste(zeile);
  std::string zeilen;
  for (int y = 0; y < f.hoehe; ++y) {
    for (std::size_t i = 0; i < std::size_t(f.breite) * 3; ++i) {
      const std::uint16_t v = f.werte[std::size_t(y) * f.breite * 3 + i];
      if (f.tief) {
        diese[2 * i] = static_cast<unsigned char>(v >> 8);
        diese[2 * i + 1] = static_cast<unsigned char>(v);
      } else {
        diese[i] = static_cast<unsigned char>(v);
      }
    }
    long kleinste = -1;
    char filter = 0;
    for (int t = 0; t < 5; ++t) {
      long summe = 0;
      for (std::size_t i = 0; i < zeile; ++i) {
        const int a = i >= bpp ? diese[i - bpp] : 0, b = vorige[i],
                  c = i >= bpp ? vorige[i - bpp] : 0;
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        const int vorhersage = t == 0                 ? 0
                               : t == 1               ? a
                               : t == 2               ? b
                               : t == 3               ? (a + b) / 2
                               : pa <= pb && pa <= pc ? a
                               : pb <= pc             ? b
                                                      : c;
        gefiltert[i] = static_cast<unsigned char>(diese[i] - vorhersage);
        summe += std::abs(static_cast<signed char>(gefiltert[i]));
      }
      if (kleinste < 0 || summe < kleinste) {
        kleinste = summe;
        filter = static_cast<char>(t);
        beste = gefiltert;
      }
    }
    zeilen += filter;
    zeilen.append(reinterpret_cast<const char*>(beste.data()), zeile);
    vorige = diese;
  }
  return zeilen;
}

// How zlib packs a PNG file's rows: deflateInit2's settings.
struct Zlibart {
  int stufe = Z_DEFAULT_COMPRESSION, fenster = 15, speicher = 8, strategie = Z_DEFAULT_STRATEGY;
};

// A PNG file of `f` whose image data are `daten` (a zlib stream), in chunks of 8 KiB (as libpng
// writes them).
inline std::string FotoPngMitDaten(const Fotopunkte& f, std::string_view daten) {
  std::string kopf =
      Gross32(static_cast<std::uint32_t>(f.breite)) + Gross32(static_cast<std::uint32_t>(f.hoehe));
  kopf += {static_cast<char>(f.tief ? 16 : 8), 2, 0, 0, 0};
  std::string png = "\x89PNG\r\n\x1A\n" + Chunk("IHDR", kopf);
  for (std::size_t i = 0; i < daten.size(); i += 8192) png += Chunk("IDAT", daten.substr(i, 8192));
  return png + Chunk("IEND", "");
}

// A PNG file of `f` whose rows (as FotoZeilen gives them) zlib packs as `art` says.
inline std::string FotoPng(const Fotopunkte& f, const std::string& zeilen, const Zlibart& art) {
  return FotoPngMitDaten(
      f, Gedeflatet(zeilen, art.stufe, art.fenster, art.speicher, art.strategie, Z_FINISH));
}

// A PNG file of `bild` in RGB (as Png writes it) whose image data begin with `anzahl` empty blocks
// of `art`, then hold its rows in stored blocks.
inline std::string PngLeererBloecke(const QImage& bild, Blockart art, std::size_t anzahl,
                                    bool tief = false, bool verschraenkt = false) {
  Deflate d;
  for (std::size_t i = 0; i < anzahl; ++i) d.Block(art);
  d.Block(Blockart::Gespeichert, PngZeilen(bild, tief, verschraenkt));
  return PngMitDaten(bild, tief, verschraenkt, d.Ende());
}

// A PNG file of `bild` in RGB (as Png writes it) whose image data hold each row in a block of `art`
// of its own, each followed by an empty stored one: as zlib writes them flushing after each row.
inline std::string ZeileJeBlock(const QImage& bild, Blockart art, bool tief = false) {
  const std::string zeilen = PngZeilen(bild, tief, false);
  const std::size_t zeile = zeilen.size() / static_cast<std::size_t>(bild.height());
  Deflate d;
  for (std::size_t i = 0; i < zeilen.size(); i += zeile)
    d.Block(art, std::string_view(zeilen).substr(i, zeile)).Block(Blockart::Gespeichert);
  return PngMitDaten(bild, tief, false, d.Ende());
}

// An icon of one picture (`bild`, a PNG file or a bitmap) whose directory states its sides.
inline std::string Icon(std::uint8_t breite, std::uint8_t hoehe, const std::string& bild) {
  std::string s("\0\0\1\0\1\0", 6);
  s += static_cast<char>(breite);
  s += static_cast<char>(hoehe);
  s += std::string("\0\0\1\0\x20\0", 6);
  for (std::uint32_t v : {std::uint32_t(bild.size()), 22u})
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  return s + bild;
}

// A GIF file of `bild` (at most 256 colours), whose codes stay 9 bits long: a clear code after
// every 254. `vorBild` comes between the colour table and the picture (extension blocks),
// `nachBild` after the picture.
inline std::string Gif(const QImage& bild, const std::string& vorBild = {},
                       const std::string& nachBild = {}) {
  std::vector<QRgb> farben;
  std::vector<int> punkte;
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x) {
      const QRgb p = bild.pixel(x, y) | 0xFF000000u;
      std::size_t i = 0;
      while (i < farben.size() && farben[i] != p) ++i;
      if (i == farben.size()) farben.push_back(p);
      if (i > 255) std::abort();
      punkte.push_back(static_cast<int>(i));
    }
  const auto wort = [](int v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  std::string g =
      "GIF89a" + wort(bild.width()) + wort(bild.height()) + "\xF7" + std::string(2, '\0');
  for (int i = 0; i < 256; ++i) {
    const QRgb f = i < static_cast<int>(farben.size()) ? farben[std::size_t(i)] : 0;
    g += {static_cast<char>(qRed(f)), static_cast<char>(qGreen(f)), static_cast<char>(qBlue(f))};
  }
  g += vorBild + "," + wort(0) + wort(0) + wort(bild.width()) + wort(bild.height()) + '\0' + '\x08';
  std::string daten;
  std::uint32_t sammler = 0;
  int bits = 0;
  const auto code = [&](int c) {
    sammler |= static_cast<std::uint32_t>(c) << bits;
    for (bits += 9; bits >= 8; bits -= 8, sammler >>= 8) daten += static_cast<char>(sammler & 0xFF);
  };
  code(256);
  int seitLoeschen = 0;
  for (const int p : punkte) {
    code(p);
    if (++seitLoeschen == 254) {
      code(256);
      seitLoeschen = 0;
    }
  }
  code(257);
  if (bits > 0) daten += static_cast<char>(sammler & 0xFF);
  for (std::size_t i = 0; i < daten.size(); i += 255) {
    const std::string teil = daten.substr(i, 255);
    g += static_cast<char>(teil.size()) + teil;
  }
  return g + '\0' + nachBild + ';';
}

// A comment extension of `laenge` bytes, in blocks of 255.
inline std::string GifKommentar(std::size_t laenge) {
  std::string k = "!\xFE";
  for (std::size_t i = 0; i < laenge; i += 255) {
    const std::size_t n = std::min<std::size_t>(255, laenge - i);
    k += static_cast<char>(n) + std::string(n, 'k');
  }
  return k + '\0';
}

// An XMP packet of `laenge` bytes as GIF files carry it: an application extension whose text is
// not cut into sub-blocks, followed by the trailer that leads a reader of sub-blocks past it.
inline std::string GifXmp(std::size_t laenge) {
  std::string x = "!\xFF\x0BXMP DataXMP<?xpacket?>" + std::string(laenge, ' ') + '\x01';
  for (int i = 255; i >= 0; --i) x += static_cast<char>(i);
  return x + '\0';
}

// `gif` (as Gif writes it, with nothing after its picture) whose picture's data hold `laenge`
// more bytes, in sub-blocks of 255, before they end.
inline std::string MehrBilddaten(std::string gif, std::size_t laenge) {
  std::string mehr;
  for (std::size_t i = 0; i < laenge; i += 255) mehr += '\xFF' + std::string(255, '\0');
  gif.insert(gif.size() - 2, mehr);
  return gif;
}

// An SVG file stating 16 x 16 whose body holds `elemente` rectangles.
inline std::string Svg(int elemente) {
  std::string s =
      "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" "
      "height=\"16\">\n";
  for (int i = 0; i < elemente; ++i) s += "<rect x=\"1\" y=\"1\" width=\"14\" height=\"14\"/>\n";
  return s + "</svg>\n";
}

}  // namespace bilddateien
