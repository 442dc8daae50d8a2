// Writes the seed corpora of the fuzz harnesses: valid inputs made by the program's own writers,
// plus the inputs that once showed faults. fuzz_seeds <folder of the corpora (tests/fuzz)>
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/messages/clipboard.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/window.h"
#include "platform/messages/wire.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messcom.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/schieber.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/lzh.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/lzrw1kh.h"
#include "qubra/files/qubsave.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/project/abschnitte.h"
#include "qubra/project/elementsaetze.h"
#include "qubra/project/moduldateien.h"
#include "qubra/project/projektsatz.h"
#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/bitmapfaelle.h"
#include "tests/platform/picture/giffaelle.h"
#include "tests/platform/picture/werkzeugbilder.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/wirkon/files/dokumente.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/streams.h"
#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolklassen.h"

namespace {

std::string gZiel;

void schreiben(const std::string& harness, const std::string& name, const std::string& bytes) {
  const std::string dir = gZiel + "/" + harness;
  ::mkdir(dir.c_str(), 0755);
  FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string bild(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i % 64 < 40) ? 0x20 : (i * 7) & 0xFF);
  return s;
}

std::string frame(std::uint8_t kind, std::uint32_t hwnd, std::uint32_t msg, std::uint32_t w,
                  std::int32_t l, std::uint32_t seq = 1) {
  platform::messages::detail::Frame f;
  f.kind = kind;
  f.hwnd = hwnd;
  f.message = msg;
  f.wParam = w;
  f.lParam = l;
  f.seq = seq;
  return std::string(reinterpret_cast<const char*>(&f), sizeof f);
}

void projekt() {
  using namespace qubra;
  const std::string tmp = "/tmp/fuzz_seeds_" + std::to_string(::getpid());
  ::mkdir(tmp.c_str(), 0700);
  schreiben("container", "leer", "");
  for (int variante = 0; variante < 3; ++variante) {
    ContainerSchreiber w(typname::Projekt, 3);
    if (w.Beginnen(tmp + "/p.prj", true) != 1) return;
    w.BlockSchreiben("Einstellungen");
    if (variante > 0) {
      std::FILE* f = std::fopen((tmp + "/eingebettet").c_str(), "wb");
      const std::string inhalt =
          StromPacken(bild(3000), variante == 1 ? TCompressMode::Good : TCompressMode::Fast);
      std::fwrite(inhalt.data(), 1, inhalt.size(), f);
      std::fclose(f);
      w.DateiEinbetten(tmp + "/eingebettet");
    }
    w.BlockSchreiben(std::string(300, 'b'));
    w.BlockSchreiben(StromPacken("abcabcabcabcabc", TCompressMode::Good));
    w.BlockSchreiben("");
    schreiben("container", "projekt" + std::to_string(variante), w.Inhalt());
  }
  ContainerSchreiber m(typname::Messdaten, 1);
  if (m.Beginnen(tmp + "/m.dat", true) == 1) {
    m.BlockSchreiben("x");
    schreiben("container", "falscher_typ", m.Inhalt());
  }

  for (TCompressMode mode : {TCompressMode::Good, TCompressMode::Fast}) {
    const char* n = mode == TCompressMode::Good ? "good" : "fast";
    schreiben("dekoder", std::string("strom_") + n, '\0' + StromPacken(bild(5000), mode));
    schreiben("dekoder", std::string("lauf_") + n,
              '\0' + StromPacken(std::string(70000, 'r'), mode));
    schreiben("dekoder", std::string("leer_") + n, '\0' + StromPacken("", mode));
    // A stream that states more than the largest picture unpacks to.
    std::string gross = StromPacken(std::string(40000, '\0'), mode);
    for (int i = 0; i < 4; ++i)
      gross[4 + i] = static_cast<char>((kGroessteEntpackteGroesse + 1) >> (8 * i));
    schreiben("dekoder", std::string("zu_gross_") + n, '\0' + gross);
  }
  std::string alt(kKennungAlt);
  alt += std::string("\x06\x00\x40\x40\x00\x5A\x00\x1B", 8);
  schreiben("dekoder", "alt", '\1' + alt);
  const std::string text = bild(2000);
  const std::uint32_t groesse = static_cast<std::uint32_t>(text.size());
  schreiben("dekoder", "lzh",
            '\2' + std::string(reinterpret_cast<const char*>(&groesse), 4) + lzh::LZHPacken(text));
  schreiben("dekoder", "block", '\3' + lzrw1kh::BlockPacken(text));
  schreiben("dekoder", "block_gespeichert",
            '\3' + lzrw1kh::BlockPacken(std::string("\x01\x02\x03", 3)));

  schreiben("rundlauf", "leer", "");
  schreiben("rundlauf", "text", "abcabcabcabcabc Anfang und Ende, abcabc");
  schreiben("rundlauf", "bild", bild(4000));
  schreiben("rundlauf", "lauf", std::string(33000, 'x'));
}

void einstellungen() {
  schreiben("ini", "qubra",
            "[QUBRA]\r\nFarbtiefe=16\r\nNetz=0\r\nLetzte Datei1=/a b/c.prj\r\n"
            "TempDir=/tmp/QUBTemp\r\nZu ladendes Projekt=N/A\r\n");
  schreiben("ini", "doppelt",
            "[QUBRA]\r\nfarbtiefe=8\r\nFarbtiefe=16=x\r\nNetz\r\nFarbtiefe=24\r\nleer=\r\n");
  schreiben("ini", "cp1252",
            "[QUBRA]\nLetzte Datei2=/home/\xF6/p.prj\nZu ladendes Projekt=/x.prj /WIRKON\n");
  // A project path with a line break must not become a line of its own.
  schreiben("ini", "zeilenumbruch", "[QUBRA]\r\nNetz=0\r\nZu ladendes Projekt=x.prj\rNetz=1");
  schreiben("wirkonini", "wirkon",
            "[Haupt]\r\nAutor=J\xFC"
            "rgen\r\nPfad=/m/\r\n[Pref]\r\nLS_Info=0\r\nQUBRA_Temp=/w/QUBTemp/"
            "\r\nS-Imp=1\r\nQUBRA99=2\r\n[Dateien]\r\nDatei1=/m/"
            "a.wkn\r\n[Konstanten]\r\nAnzahl=2\r\nK_1=Erdbeschleunigung g=9.81\r\nK_2=Pi "
            "pi=3.14\r\n[Schlagw\xF6"
            "rter]\r\nAnzahl=1\r\nS_1=\xD6"
            "l\r\n");
  schreiben("wirkonini", "zaehler",
            "[Konstanten]\nAnzahl=2147483647\nK_1=a\nK_9=b\n[Schlagw\xF6"
            "rter]\nAnzahl=-5\nS_1=x\n");
  schreiben("wirkonini", "registry",
            "[Software\\Wirkon]\n.ini=\n[software\\wirkon]\n.INI=a\rb.ini\n");
}

void diagramme() {
  using namespace wirkon::core;
  VisobjKlassenRegistrieren();
  wirkon::symbols::SymbolklassenRegistrieren();
  for (int version : {3, 4, 5}) {
    TListeVisuellerObjekte d;
    TObjektart arten[] = {oaKonstante, oaFunktionsgroesse, oaSammelgroesse,  oaVeraenderungsgroesse,
                          oaMesswert,  oaSteuerwert,       oaWertuebernahme, oaAusloeser,
                          oaText};
    int n = 1;
    for (TObjektart art : arten) {
      auto s = wirkon::symbols::NeuesSymbol(art, nullptr, n, {40 * n, 30}, sgMittel);
      if (s) d.Einfuegen(std::move(s));
      ++n;
    }
    TObjectStream w;
    w.FormatversionSetzen(version);
    w.ObjektSchreiben(&d);
    // The harness takes the version from the first byte: 1 + byte % 5.
    schreiben("wkn", "diagramm_v" + std::to_string(version),
              std::string(1, char(version - 1)) + w.Inhalt());
    TListeVisuellerObjekte leer;
    TObjectStream l;
    l.FormatversionSetzen(version);
    l.ObjektSchreiben(&leer);
    schreiben("wkn", "leer_v" + std::to_string(version),
              std::string(1, char(version - 1)) + l.Inhalt());
  }
}

void kernprogramme() {
  schreiben("kernprogramm", "einfach", "t = 30\r\nx = sinus(t)\r\nausgabe(x)\r\n");
  schreiben("kernprogramm", "felder",
            "dim a[10],b$[2,0..3],s$[5] of 20;\r\nvar gr\xF6\xDF"
            "e: real;\r\n"
            "a[1] = 2\r\nb$[1,2] = 'x'\r\nausgabe(a, gr\xF6\xDF"
            "e)\r\n");
  schreiben("kernprogramm", "seiten",
            std::string("x := schieber(h)\r\nausgabe(x)\0y = 1\0ausgabe(y)", 44));
  schreiben("kernprogramm", "bloecke",
            "if x > 1 then\r\nbegin\r\n  y := 2; { Kommentar }\r\nend;\r\n"
            "for i := 1 to 10 do z := z + i;\r\nausgabe(x, y, z)\r\n");
  // Bounds at the ends of 32 bits.
  schreiben("kernprogramm", "dim_grenzen",
            "dim a[2147483647]\r\ndim b[-2147483648..2147483647, 0..2147483647]\r\n"
            "a[1] = 1\r\nausgabe(a, b)\r\n");
}

void transport() {
  using namespace platform::messages::detail;
  schreiben("transport", "senden", frame(kSend, 0, 0x405, 7, 9) + frame(kSend, 1, 0x400, 2, 3, 2));
  schreiben("transport", "posten", frame(kPost, 2, 0x403, 1, 5) + frame(kPost, 0, 0x402, 0, 0));
  schreiben("transport", "zerstoeren",
            frame(kSend, 0, 0x404, 0, 0) + frame(kSend, 0, 0x400, 1, 0, 2) +
                frame(kSend, 0, 0x401, 0, 0, 3));
  std::string verschachtelt;
  for (std::uint32_t i = 0; i < 24; ++i)
    verschachtelt += frame(kSend, i % 3, 0x401 + (i % 2), i, 0, i + 1);
  schreiben("transport", "verschachtelt", verschachtelt);
  schreiben("transport", "fremde_antwort",
            frame(kReply, 0, 0, 0, 0, 77) + frame(kSend, 0, 0x405, 0, 1));
  schreiben("transport", "kurz", frame(kSend, 0, 0x405, 0, 1) + "kurz");
  schreiben("transport", "breite_nummer",
            frame(kPost, 0, 0x10012, 0, 0) + frame(kSend, 0, 0x104CB, 0, 0));
}

// Connection blocks as the project files store them, then a variable's value.
void verbindungen() {
  using namespace qubra;
  using platform::Real48;
  auto block = [](const TPunktverbindung& v, double wert) {
    std::string b(Verbindungsblockgroesse, '\0');
    v.BlockSchreiben(std::span<std::uint8_t, Verbindungsblockgroesse>(
        reinterpret_cast<std::uint8_t*>(b.data()), Verbindungsblockgroesse));
    std::uint8_t w[6];
    Real48::fromDouble(wert).write(w);
    return b + std::string(reinterpret_cast<const char*>(w), 6);
  };
  TPunktverbindung v;
  schreiben("verbindung", "init", block(v, 0));
  v.Art = vaAbsolut;
  v.XVariable = "x";
  v.YVariable = "2.5";
  v.NullpunktX = 100;
  v.NullpunktY = 200;
  v.XSkala = Real48::fromDouble(18.6);
  v.YSkala = Real48::fromDouble(10);
  schreiben("verbindung", "absolut", block(v, 3.5));
  v.Polar = 1;
  v.AutoNullpunkt = 0;
  v.XVariable = "[ konstant ]";
  v.YVariable = "phi";
  schreiben("verbindung", "polar", block(v, -90));
  v.Polar = 0;
  v.BezugIndex = 0;
  v.XVariable = "[ konstant ]=1";
  v.XSkala = Real48::fromDouble(2147483647.0);
  schreiben("verbindung", "relnullpunkt", block(v, 1e30));
  TPunktverbindung r;
  r.Art = vaRelativ;
  r.XVariable = "dx";
  r.YVariable = "[ konstant ]";
  r.XSkala = Real48::fromDouble(2);
  schreiben("verbindung", "relativ", block(r, 1));
  TPunktverbindung n;
  n.Art = vaNachlaeufer;
  n.BezugIndex = 0;
  n.BezugPunkt = 1;
  n.VersatzX = -32768;
  n.VersatzY = 32767;
  schreiben("verbindung", "nachlaeufer", block(n, 0));
  n.Art = vaKonstForm;
  n.VersatzX = 12;
  schreiben("verbindung", "konstform", block(n, 0));
  TPunktverbindung s;
  s.Art = vaAbsolut;
  s.XSkalierung = saBereichsgrenzen;
  s.XSkalierungsvariable = "v";
  s.YSkalierung = saWieX;
  schreiben("verbindung", "bereich", block(s, 1));
  s.XSkalierung = saInGraph;
  s.XGraphX = "t";
  s.XGraphY = "s";
  s.YSkalierung = saInBalken;
  s.YFensterIndex = 5;
  schreiben("verbindung", "graph", block(s, 1));
  // Unknown codes, a reference far outside, and length bytes above 20.
  std::string fremd = block(s, 1);
  fremd[0] = 9;
  fremd[121] = 42;
  fremd[187] = 77;
  fremd[92] = static_cast<char>(0xF4);
  fremd[93] = 0x01;
  fremd[94] = static_cast<char>(200);
  fremd[1] = static_cast<char>(255);
  fremd[100] = 99;
  schreiben("verbindung", "fremd", fremd);
}

std::string kodiert(const QImage& bild, const char* format) {
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  bild.save(&puffer, format, 90);
  return bytes.toStdString();
}

// The first byte picks the kind: 0 bitmap, 1 icon, 2 JPEG (".jpg"), 3 JPEG (".jpeg"), 4 metafile;
// from 5 on the same, kept at a reduced size.
void bilder() {
  QImage b(9, 7, QImage::Format_RGB32);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) b.setPixel(x, y, qRgb(x * 28, y * 36, 100));
  QImage a(5, 5, QImage::Format_ARGB32);
  a.fill(Qt::transparent);
  a.setPixel(2, 2, qRgba(0, 255, 0, 255));
  const std::string bmp = kodiert(b, "BMP");
  const std::string jpg = kodiert(b, "JPG");
  schreiben("bild", "bitmap", '\0' + bmp);
  schreiben("bild", "bitmap_8bit",
            '\0' + kodiert(b.convertToFormat(QImage::Format_Indexed8), "BMP"));
  schreiben("bild", "bitmap_kurz", '\0' + bmp.substr(0, bmp.size() - 10));
  schreiben("bild", "symbol", '\1' + kodiert(a, "ICO"));
  schreiben("bild", "jpeg", '\2' + jpg);
  schreiben("bild", "jpeg_grau",
            '\3' + kodiert(b.convertToFormat(QImage::Format_Grayscale8), "JPG"));
  schreiben("bild", "jpeg_kurz", '\2' + jpg.substr(0, jpg.size() / 2));
  // Cut short by its end marker, sequential and progressive; refinements of every coefficient
  // sent again in arithmetic coding, far past the decoder's coefficient bound.
  schreiben("bild", "jpeg_ohne_ende", '\2' + bilddateien::OhneEnde(jpg));
  schreiben("bild", "jpeg_progressiv_ohne_ende",
            '\3' + bilddateien::OhneEnde(bilddateien::JpegGeschrieben(b, {3, true, {}, false})));
  schreiben("bild", "jpeg_verfeinert", '\2' + bilddateien::JpegVerfeinert(b, 100));
  schreiben("bild", "metadatei", '\4' + bmp);
  // A JPEG declaring 20000 x 20000 pixels in its frame header.
  std::string gross = jpg;
  for (std::size_t i = 0; i + 9 < gross.size(); ++i)
    if (static_cast<unsigned char>(gross[i]) == 0xFF &&
        static_cast<unsigned char>(gross[i + 1]) == 0xC0) {
      gross[i + 5] = gross[i + 7] = static_cast<char>(0x4E);
      gross[i + 6] = gross[i + 8] = static_cast<char>(0x20);
      break;
    }
  schreiben("bild", "jpeg_zu_gross", '\2' + gross);
  // Larger than it is shown: kept reduced (a JPEG decoded at a smaller scale).
  const QImage breit = b.scaled(180, 70);
  schreiben("bild", "bitmap_verkleinert", '\5' + kodiert(breit, "BMP"));
  schreiben("bild", "jpeg_verkleinert", '\7' + kodiert(breit, "JPG"));
  // Files whose decoding would cost far more than their pixels: a JPEG of thousands of empty
  // scans, one in arithmetic coding that sends its first passes again, an icon whose PNG carries
  // texts to inflate; PNG and GIF files as user pictures are.
  using namespace bilddateien;
  schreiben("bild", "jpeg_viele_scans", '\2' + Jpeg(b, kAlleScans));
  schreiben("bild", "jpeg_erste_paesse_nochmal",
            '\2' + JpegGrosseKoeffizienten(16, 16, JpegErstePaesse(), 1, 2));
  // First passes sent again within the bound of coefficient passes, and with Huffman codes.
  schreiben("bild", "jpeg_erste_paesse_im_rahmen", '\2' + JpegErstePaesseNochmal(16, 16));
  schreiben("bild", "jpeg_huffman_erster_durchgang_nochmal",
            '\2' + JpegGrosseKoeffizienten(16, 16, JpegErstePaesse(), 1, 1, {false, false}));
  const std::string png = kodiert(b, "PNG");
  const std::string texte = ZText("Text", std::string(1 << 20, 'z'));
  schreiben("bild", "symbol_png_mit_texten", '\1' + Icon(9, 7, MitChunks(png, texte)));
  // More empty chunks than the pixels allow, alone and in an icon; real PNGs of other forms; a
  // GIF's XMP, which is only skipped; a cursor named as an icon.
  const std::string leer = MitChunks(png, LeereChunks("IDAT", 4000));
  schreiben("bild", "png_leere_chunks", '\0' + leer);
  schreiben("bild", "symbol_png_leere_chunks", '\1' + Icon(9, 7, leer));
  schreiben("bild", "png_16bit_verschraenkt", '\0' + Png(b, true, true, 64));
  // Image data going on after the rows, which are inflated no further, alone and in an icon.
  const std::string nachZeilen = Png(b, false, true, 64, 64 << 10);
  schreiben("bild", "png_nach_zeilen", '\0' + nachZeilen);
  schreiben("bild", "symbol_png_nach_zeilen", '\1' + Icon(9, 7, nachZeilen));
  // Image data of deflate blocks: empty ones with code tables beyond what the rows allow, alone and
  // in an icon; empty ones of fixed codes within; a block with code tables a row.
  const std::string bloecke = PngLeererBloecke(b, Blockart::Tabellen, 100);
  schreiben("bild", "png_leere_bloecke", '\0' + bloecke);
  schreiben("bild", "symbol_png_leere_bloecke", '\1' + Icon(9, 7, bloecke));
  schreiben("bild", "png_feste_bloecke", '\0' + PngLeererBloecke(b, Blockart::Fest, 1000));
  schreiben("bild", "png_block_je_zeile", '\0' + ZeileJeBlock(b, Blockart::Tabellen));
  // zlib at its lowest memory level: small blocks, each with code tables of its own.
  schreiben("bild", "png_speicherstufe", '\0' + PngSpeicherstufe(b, 1, false));
  schreiben("bild", "gif_xmp", '\0' + Gif(b, GifXmp(300)));
  // A picture on a screen set to a fifth of its width and half its height, as giftool's -s sets
  // it: 5 pixels expanded a pixel shown.
  QImage breiter(100, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) breiter.setPixel(x, y, qRgb(x / 10 * 25, y / 4 * 50, 90));
  std::string kleinerSchirm = Gif(breiter);
  kleinerSchirm.replace(6, 4, std::string("\x14\0\x0A\0", 4));
  schreiben("bild", "gif_kleiner_schirm", '\0' + kleinerSchirm);
  std::string cursor = kodiert(a, "ICO");
  cursor[2] = 2;
  schreiben("bild", "cursor", '\1' + cursor);
  std::string hinterApp = jpg.substr(0, 2);
  for (int i = 0; i < 3; ++i)
    hinterApp += std::string("\xFF\xE1\x00\x66", 4) + std::string(100, 'x');
  schreiben("bild", "jpeg_hinter_app", '\2' + hinterApp + jpg.substr(2));

  schreiben("bild", "png_mit_texten", '\0' + MitChunks(png, texte, texte));
  // As tools write them: an animation of frames after the image data, a workflow text before
  // them, XMP before a JPEG file's frame, a GIF animation, an icon of two PNG files.
  schreiben("bild", "png_animiert", '\0' + werkzeugbilder::AnimiertesPng({b, b.mirrored()}));
  schreiben("bild", "png_text_vor_bilddaten", '\0' + werkzeugbilder::PngMitText(png, 600));
  schreiben("bild", "jpeg_xmp_vor_rahmen", '\2' + werkzeugbilder::JpegMitXmp(jpg, 70000));
  schreiben("bild", "gif_zwei_bilder", '\0' + werkzeugbilder::GifAnimation(b, 2));
  schreiben("bild", "symbol_zwei_pngs",
            '\1' + werkzeugbilder::IconZweierPngs(b.scaled(4, 4), b.scaled(300, 20)));
  schreiben("bild", "gif", '\0' + Gif(b, GifKommentar(300), Gif(b).substr(13 + 768)));
}

// GIF files: growing codes and a full table, palettes of every kind, transparency, interlacing,
// frames offset, beyond or larger than the screen, data ending early, codes of long runs, files
// cut short, codes that clear their table every 2 pixels.
void gifs() {
  using namespace giffaelle;
  std::vector<QRgb> palette;
  for (int i = 0; i < 16; ++i) palette.push_back(qRgb(i * 16, 255 - i * 8, i * 3));
  const auto bild = [](int l, int o, int w, int h, int farben) {
    Bild b;
    b.links = l;
    b.oben = o;
    b.breite = w;
    b.hoehe = h;
    for (int i = 0; i < w * h; ++i)
      b.punkte.push_back(static_cast<std::uint8_t>((i * 7 / 3) % farben));
    return b;
  };
  const auto datei = [&](int w, int h, Bild b, std::vector<QRgb> p, std::string vor = {}) {
    Datei d;
    d.breite = w;
    d.hoehe = h;
    d.palette = std::move(p);
    d.hintergrund = 2;
    d.vorBildern = std::move(vor);
    d.bilder = {std::move(b)};
    return Schreiben(d);
  };
  schreiben("gif", "klein", datei(6, 4, bild(0, 0, 6, 4, 5), palette));
  Bild gross = bild(0, 0, 120, 90, 16);
  std::uint32_t z = 1;
  for (std::uint8_t& p : gross.punkte)
    p = static_cast<std::uint8_t>((z = z * 1103515245u + 12345u) >> 27);
  schreiben("gif", "zwoelf_bit", datei(120, 90, gross, palette));
  gross.volleTabelle = true;
  schreiben("gif", "volle_tabelle", datei(120, 90, gross, palette));
  Bild lokal = bild(3, 2, 10, 7, 16);
  lokal.lokal = palette;
  lokal.transparent = 4;
  schreiben("gif", "lokal_transparent_versetzt", datei(20, 12, lokal, {}));
  Bild verschachtelt = bild(1, 1, 9, 13, 16);
  verschachtelt.verschachtelt = true;
  schreiben("gif", "verschachtelt",
            datei(12, 16, verschachtelt, palette,
                  std::string("!\xFE\x03"
                              "abc\0",
                              7)));
  schreiben("gif", "ueber_den_rand", datei(10, 8, bild(6, 5, 9, 7, 16), palette));
  schreiben("gif", "ohne_schirm", datei(0, 0, bild(2, 3, 5, 4, 16), palette));
  Bild frueh = bild(0, 0, 12, 10, 16);
  frueh.daten = Bloecke(Lzw(std::vector<std::uint8_t>(30, 3), 8));
  schreiben("gif", "fruehes_ende", datei(12, 10, frueh, palette));
  Bild laeufe = bild(0, 0, 16, 16, 4);
  laeufe.daten = LangeLaeufe(20000);
  schreiben("gif", "lange_laeufe", datei(16, 16, laeufe, palette));
  Bild hoch = bild(1, 2, 12, 40, 16);
  hoch.verschachtelt = true;
  schreiben("gif", "hoeher_als_der_schirm", datei(14, 10, hoch, palette));
  const std::string ganz = datei(12, 10, bild(0, 0, 12, 10, 16), palette);
  schreiben("gif", "abgeschnitten", ganz.substr(0, ganz.size() - 20));
  // A picture on a screen set smaller than a third of it: within the pixels any picture may have.
  schreiben("gif", "kleiner_schirm", datei(40, 30, bild(0, 0, 160, 40, 16), palette));
  Bild unverdichtet = bild(0, 0, 12, 10, 4);
  unverdichtet.mindestbreite = 2;
  unverdichtet.daten = Unverdichtet(unverdichtet.punkte, 2, 3);
  schreiben("gif", "unverdichtet", datei(12, 10, unverdichtet, palette));
}

void rahmenlisten() {
  using namespace wirkon::boxes;
  auto gespeichert = [](const TBoxList& l) {
    wirkon::core::TObjectStream w;
    l.Speichern(w);
    return w.Inhalt();
  };
  TBoxList l;
  schreiben("rahmen", "leer", gespeichert(l));
  TPictureBox* a = l.RahmenErzeugen(nullptr, {120, 80}, {100, 100});
  a->Hintergrundfarbe = 0x00FF00;
  TPictureBox* b = l.RahmenErzeugen(nullptr, {200, 150}, {150, 150});
  b->BildAnlegen(1);
  b->Ordner = "C:\\Bilder\\";
  b->Dateiname = "foto.jpg";
  TPictureBox* c = l.RahmenErzeugen(nullptr, {40, 40}, {980, 720});
  c->Verankert = 1;
  c->RahmenbreiteSetzen(10);
  schreiben("rahmen", "drei", gespeichert(l));
}

// Packed pictures for display: a bitmap in either stream format, a PNG, two and four pictures
// unpacked side by side (the first byte counts them, the parts are equal), a stream cut short,
// and a whole stream of a bitmap that holds one of its 64 rows.
void gepackteBilder() {
  using namespace qubra;
  QImage bmp(9, 6, QImage::Format_RGB32);
  bmp.fill(Qt::white);
  for (int x = 0; x < 6; ++x) bmp.setPixel(x, x, qRgb(200, 40 * x, 0));
  const std::string gut = StromPacken(kodiert(bmp, "BMP"), TCompressMode::Good);
  const std::string schnell = StromPacken(kodiert(bmp, "BMP"), TCompressMode::Fast);
  schreiben("gepacktesbild", "bmp_good", '\0' + gut);
  schreiben("gepacktesbild", "bmp_fast", '\0' + schnell);
  schreiben("gepacktesbild", "png", '\0' + StromPacken(kodiert(bmp, "PNG"), TCompressMode::Good));
  if (gut.size() == schnell.size()) schreiben("gepacktesbild", "zwei", '\1' + gut + schnell);
  schreiben("gepacktesbild", "zwei_gleiche", '\1' + gut + gut);
  schreiben("gepacktesbild", "vier", '\3' + schnell + schnell + schnell + schnell);
  schreiben("gepacktesbild", "abgeschnitten", '\0' + gut.substr(0, gut.size() - 5));
  QImage gross(64, 64, QImage::Format_RGB888);
  gross.fill(Qt::blue);
  schreiben("gepacktesbild", "eine_zeile",
            '\0' + StromPacken(kodiert(gross, "BMP").substr(0, 54 + 64 * 3), TCompressMode::Good));
  // Pictures whose decoding would cost far more than their pixels, and kinds not read.
  {
    using namespace bilddateien;
    const auto gepackt = [](const std::string& bytes) {
      return '\0' + StromPacken(bytes, TCompressMode::Good);
    };
    schreiben("gepacktesbild", "jpeg_viele_scans", gepackt(Jpeg(bmp, kAlleScans)));
    schreiben("gepacktesbild", "jpeg_erste_paesse_nochmal",
              gepackt(JpegGrosseKoeffizienten(16, 16, JpegErstePaesse(), 1, 2)));
    schreiben("gepacktesbild", "jpeg_huffman_erster_durchgang_nochmal",
              gepackt(JpegGrosseKoeffizienten(16, 16, JpegErstePaesse(), 1, 1, {false, false})));
    schreiben("gepacktesbild", "svg", gepackt(Svg(2000)));
    schreiben("gepacktesbild", "gif_voller_kommentare", gepackt(Gif(bmp, GifKommentar(2 << 20))));
    const std::string png = kodiert(bmp, "PNG");
    schreiben("gepacktesbild", "png_mit_texten",
              gepackt(MitChunks(png, ZText("Text", std::string(4 << 20, 'z')))));
    schreiben("gepacktesbild", "png_uebervoll",
              gepackt(MitChunks(png, {}, Chunk("IDAT", std::string(2 << 20, '\0')))));
    // Bitmaps holding far more than their pixels need: megabytes behind the pixels, and
    // run-length codes going on past the rows.
    const std::string dahinter = kodiert(bmp, "BMP") + std::string(2 << 20, '\0');
    schreiben("gepacktesbild", "bmp_megabytes_dahinter",
              '\0' + StromPacken(dahinter, TCompressMode::Fast));
    schreiben(
        "gepacktesbild", "bmp_laeufe_ueber_die_zeilen",
        '\0' + StromPacken(bitmapfaelle::Datei(
                               16, 16, 8, 1, bitmapfaelle::Palette(252),
                               bitmapfaelle::LaufzeilenBis(16, 16, (1 << 20) + 4096), 54 + 1024, 0),
                           TCompressMode::Good));
    // A PNG file, a JPEG file behind 64 KiB of metadata and an icon, each followed by megabytes
    // that no reader reads.
    const std::string megabytes(2 << 20, '\0');
    const std::string metadaten = std::string("\xFF\xE1\xFF\xFF", 4) + std::string(65533, 'e');
    const std::string jpeg = Jpeg(bmp);
    const auto schnell = [](const std::string& bytes) {
      return '\0' + StromPacken(bytes, TCompressMode::Fast);
    };
    schreiben("gepacktesbild", "png_megabytes_dahinter", schnell(png + megabytes));
    schreiben("gepacktesbild", "jpeg_megabytes_dahinter",
              schnell(jpeg.substr(0, 2) + metadaten + jpeg.substr(2) + megabytes));
    schreiben("gepacktesbild", "icon_megabytes_dahinter", schnell(Icon(9, 6, png) + megabytes));
    // As tools write them: an animation of frames after the image data, a workflow text before
    // them, XMP before a JPEG file's frame, a GIF animation, an icon of two PNG files.
    schreiben("gepacktesbild", "png_animiert",
              gepackt(werkzeugbilder::AnimiertesPng({bmp, bmp.mirrored(), bmp})));
    schreiben("gepacktesbild", "png_text_vor_bilddaten",
              gepackt(werkzeugbilder::PngMitText(png, 70000)));
    schreiben("gepacktesbild", "jpeg_xmp_vor_rahmen",
              schnell(werkzeugbilder::JpegMitXmp(jpeg, 140000)));
    schreiben("gepacktesbild", "gif_zwei_bilder", gepackt(werkzeugbilder::GifAnimation(bmp, 2)));
    schreiben("gepacktesbild", "icon_zwei_pngs",
              gepackt(werkzeugbilder::IconZweierPngs(bmp, bmp.scaled(200, 100))));
  }
  // Bitmaps built byte by byte: pixel offsets inside the palette or masks, run-length data that
  // ends early or skips pixels, and whole ones of every depth.
  for (const bitmapfaelle::Fall& f : bitmapfaelle::Faelle()) {
    schreiben("gepacktesbild", f.name, '\0' + StromPacken(f.bytes, TCompressMode::Good));
    schreiben("bild", f.name, '\0' + f.bytes);
    schreiben("hintergrundbild", f.name, f.bytes);
  }
}

// Documents of every format version; "schnitte_" seeds also load cuts of the document.
void dokumente() {
  using namespace wirkon::files::test;
  AllesRegistrieren();
  wirkon::boxes::BildmeldungSetzen([](const std::string&) {});
  const std::pair<const char*, std::string> faelle[] = {
      {"v1", Dokument(1)}, {"v2_7", Dokument(2, 7)}, {"v2_11", Dokument(2, 11)},
      {"v3", Dokument(3)}, {"v4", Dokument(4)},      {"v5", Dokument(5)}};
  for (const auto& [name, bytes] : faelle) schreiben("dokument", name, '\0' + bytes);
  schreiben("dokument", "schnitte_v1", '\1' + Dokument(1));
  // Counts changed: keywords at offset 218 (int16), frames before the two stored frames (int32).
  const std::string v5 = Dokument(5);
  const std::size_t rahmenzahl = v5.size() - RahmenBytes().size();
  const std::pair<std::size_t, std::size_t> zahlen[] = {{218, 2}, {rahmenzahl, 4}};
  for (const auto& [ofs, breite] : zahlen)
    for (long long wert : {-1LL, 3LL, 32767LL, 2147483647LL}) {
      std::string b = v5;
      for (std::size_t i = 0; i < breite; ++i) b[ofs + i] = static_cast<char>(wert >> (8 * i));
      schreiben("dokument", "zahl_" + std::to_string(ofs) + "_" + std::to_string(wert), '\0' + b);
    }
  // A saved document with every symbol kind, arrows with corners and frames.
  const std::string pfad = gZiel + "/dokument_voll.tmp";
  {
    wirkon::files::TWKN_File w;
    DokumentFuellen(w, 9, 6, 2, "");
    w.setClock([] { return 46000.0; });
    w.Vorbereiten(pfad, 5);
    w.Speichern();
  }
  if (auto bytes = platform::files::readFile(pfad)) {
    schreiben("dokument", "voll_v5", '\0' + *bytes);
    schreiben("dokument", "schnitte_voll_v5", '\1' + *bytes);
  }
  ::unlink(pfad.c_str());
}

}  // namespace

// Module files made by their writers: a core program with both extension parts, range limits,
// measured data, serial data with COM and mouse stores, and an empty serial file.
void moduldateien() {
  using namespace qubra;
  char vorlage[] = "/tmp/qubseeds-XXXXXX";
  if (!::mkdtemp(vorlage)) return;
  Tempverzeichnis = vorlage;
  PfadeSetzen();
  auto datei = [](const std::string& pfad, const std::string& inhalt) {
    platform::files::writeFileAtomic(pfad, inhalt);
  };
  auto ablegen = [](const std::string& name) {
    schreiben("moduldateien", name,
              platform::files::readFile(Tempverzeichnis + "/" + name).value_or(std::string()));
  };
  datei(PfadTempPkp, "x := 1;\r\nausgabe(x);\r\n");
  datei(PfadTempXIPkp, "y := 2;\r\n// z\r\n");
  datei(PfadTempXAPkp, "z := 3;\r\n");
  datei(PfadTempPwk, "{P   1}{Editor-Einstellungen=I1K1S1A1F1}\r\n");
  datei(PfadVarDat, "a");
  datei(PfadTempDat, "DAT");
  datei(PfadTempDwk, "DWK");
  datei(PfadMestmp, "MESS");
  SerielleMessdatenSchreiben(Tempverzeichnis + "/leer.sdt", true);
  for (int port : {1, 3}) {
    auto& c = ComAblagen[port].Ablagen[2];
    c.Anlegen();
    c.Anzahl = 5;
    auto& m = MausAblagen[port + 1].Ablagen[8];
    m.Anlegen();
    m.Anzahl = 3;
  }
  KernprogrammdateiSchreiben(Tempverzeichnis + "/kern.pkp", true);
  BereichsgrenzendateiSchreiben(Tempverzeichnis + "/grenzen.dat", true);
  MessdatendateiSchreiben(Tempverzeichnis + "/mess.mdt", true);
  SerielleMessdatenSchreiben(Tempverzeichnis + "/seriell.sdt", true);
  for (const char* n : {"kern.pkp", "grenzen.dat", "mess.mdt", "seriell.sdt", "leer.sdt"})
    ablegen(n);
  resetMesscom();
  std::filesystem::remove_all(vorlage);
}

// A window's records with every kind, an unknown kind and two layers and groups.
qubra::TFensterdaten AlleArten() {
  using namespace qubra;
  TFensterattrappe f;
  TFensterdaten d;
  d.Kopf.Titel = "Ausgaben 1";
  d.Ebenen = {{"Standardebene", {}}, {"Zweite", {}}};
  d.Ebenen[0].Sichtbar[0] = 1;
  d.Gruppen = {{"Standardgruppe", 1}, {"Zweite", 0}};
  for (std::uint8_t typ = 12; typ <= 33; ++typ) {
    auto e = ElementartErzeugen(typ, {10, 20}, {80, 60}, 0, 0xFFFFFF, false, &f);
    if (!e) continue;
    e->Name = "E" + std::to_string(typ);
    if (auto* g = dynamic_cast<TGraphenfenster*>(e.get())) {
      g->Verwenden[2] = g->Verwenden[7] = 1;
      g->Zuweisungen[2].XName = "t";
      g->Zuweisungen[7].YName = "x";
    }
    if (auto* s = dynamic_cast<TSchieber*>(e.get())) s->Horizontal = 0;
    e->VerbindungP1->Art = vaAbsolut;
    e->VerbindungP1->XVariable = "x";
    e->VerbindungP1->XSkalierung = saBereichsgrenzen;
    d.Elemente.push_back(ElementsatzBilden(*e));
  }
  TElementsatz unbekannt = d.Elemente[0];
  unbekannt.Satz.U8(0, 42);
  unbekannt.Posten.emplace_back(16);
  d.Elemente.push_back(unbekannt);
  return d;
}

// Labelling kinds that draw from other elements: an x and a y scale bound to a line whose zero
// point is another element's point, a bold text of 255 characters and a clock whose full turn is
// 0.
qubra::TFensterdaten Beschriftungen() {
  using namespace qubra;
  TFensterattrappe f;
  TFensterdaten d;
  d.Kopf.Titel = "Ausgaben 1";
  d.Ebenen = {{"Standardebene", {}}};
  d.Ebenen[0].Sichtbar[0] = 1;
  d.Gruppen = {{"Standardgruppe", 1}};
  auto linie = ElementartErzeugen(etLinie, {10, 10}, {40, 10}, 0, 0, false, &f);
  linie->Name = "L";
  TPunktverbindung& v = *linie->VerbindungP1;
  v.Art = vaAbsolut;
  v.AutoNullpunkt = 0;
  v.BezugIndex = 3;
  v.XSkala = platform::Real48::fromDouble(2);
  v.YSkala = platform::Real48::fromDouble(-3);
  v.XSkalierungsvariable = "x";
  d.Elemente.push_back(ElementsatzBilden(*linie));
  for (const std::uint8_t achse : {1, 0}) {
    auto e = ElementartErzeugen(etSkala, {4, 30}, {60, 50}, 0, 0xFFFFFF, false, &f);
    auto& skala = dynamic_cast<TSkala&>(*e);
    skala.Name = achse ? "X" : "Y";
    skala.Bezugsname = "L";
    skala.KoordinateX = achse;
    skala.NullEnthalten = 1;
    skala.UnterteilungMehr = 1;
    d.Elemente.push_back(ElementsatzBilden(skala));
  }
  auto t = ElementartErzeugen(etText, {2, 2}, {3, 3}, 0, 0xFFFFFF, false, &f);
  auto& text = dynamic_cast<TTextElement&>(*t);
  text.Text = std::string(255, 'W');
  text.Schriftgroesse = 40;
  text.Fett = 1;
  d.Elemente.push_back(ElementsatzBilden(text));
  auto uhr = ElementartErzeugen(etUhr, {30, 30}, {30, 10}, 0, 0xFFFFFF, false, &f);
  uhr->VerbindungP2->Art = vaAbsolut;
  uhr->VerbindungP2->XVariable = "t";
  uhr->VerbindungP2->XFaktor = platform::Real48::fromDouble(0);
  d.Elemente.push_back(ElementsatzBilden(*uhr));
  return d;
}

// A user picture whose record carries its packed bitmap, mirrored left to right: the picture
// reader unpacks and decodes it when the window is built.
qubra::TFensterdaten Benutzerbild() {
  using namespace qubra;
  TFensterattrappe f;
  TFensterdaten d;
  d.Kopf.Titel = "Ausgaben 1";
  d.Ebenen = {{"Standardebene", {}}};
  d.Ebenen[0].Sichtbar[0] = 1;
  d.Gruppen = {{"Standardgruppe", 1}};
  auto e = ElementartErzeugen(etBenutzerBitmap, {10, 20}, {11, 21}, 0, 0xFFFFFF, false, &f);
  auto& b = dynamic_cast<TBenutzerBitmap&>(*e);
  b.Name = "B";
  b.Dateiname = "bild.bmp";
  b.SpiegelnH = 1;
  QImage bild(7, 5, QImage::Format_RGB32);
  bild.fill(Qt::white);
  for (int x = 0; x < 5; ++x) bild.setPixel(x, x, qRgb(200, 40 * x, 0));
  TElementsatz satz = ElementsatzBilden(b);
  satz.Bild = StromPacken(kodiert(bild, "BMP"), TCompressMode::Good);
  d.Elemente.push_back(std::move(satz));
  return d;
}

// Output-window runs: every kind at the current version and at older ones, an unknown kind,
// records skipped by the count at offset 0, labels and a user picture with its bitmap.
void fenster() {
  using namespace qubra;
  const TFensterdaten d = AlleArten();
  for (const double version : {4.93, 4.9, 4.7, 4.4, 4.0, 2.4}) {
    qubra::ContainerSchreiber w(qubra::typname::Ausgabefenster, 0);
    w.Kopf().Version = platform::Real48::fromDouble(version);
    FensterdatenSchreiben(w, d);
    char name[32];
    std::snprintf(name, sizeof name, "alle_arten_%.2f", version);
    schreiben("fenster", name, w.Inhalt());
  }
  qubra::ContainerSchreiber w(qubra::typname::Ausgabefenster, 0);
  TFensterkopf k = d.Kopf;
  k.Satzanzahl = 3;
  k.Ebenenanzahl = 1;
  k.Gruppenanzahl = 1;
  k.Elementanzahl = 1;
  w.BlockSchreiben(k.Schreiben().Bytes());
  w.BlockSchreiben(TSatz(Ebenensatzgroesse).Bytes());
  w.BlockSchreiben(TSatz(Gruppensatzgroesse).Bytes());
  w.BlockSchreiben("neu");
  w.BlockSchreiben(d.Elemente[0].Satz.Bytes());
  w.BlockSchreiben(d.Elemente[0].Zusatz->Bytes());
  schreiben("fenster", "uebersprungen", w.Inhalt());
  qubra::ContainerSchreiber b(qubra::typname::Ausgabefenster, 0);
  FensterdatenSchreiben(b, Beschriftungen());
  schreiben("fenster", "beschriftungen", b.Inhalt());
  qubra::ContainerSchreiber u(qubra::typname::Ausgabefenster, 0);
  FensterdatenSchreiben(u, Benutzerbild());
  schreiben("fenster", "benutzerbild", u.Inhalt());
}

// Output-window module files as "Ausgabefenster speichern" writes them: the records, the packed
// background picture, graf.dat and the build block; with and without picture and graph data.
void ausgabefensterdateien() {
  using namespace qubra;
  char vorlage[] = "/tmp/qubseeds-XXXXXX";
  if (!::mkdtemp(vorlage)) return;
  Tempverzeichnis = vorlage;
  PfadeSetzen();
  QImage bmp(12, 8, QImage::Format_RGB32);
  bmp.fill(Qt::blue);
  const std::string bild = Tempverzeichnis + "/bild.tmp";
  platform::files::writeFileAtomic(bild, StromPacken(kodiert(bmp, "BMP"), TCompressMode::Good));
  for (const bool mitBild : {false, true}) {
    for (const char* graf : {"", "G1 2 3\r\n"}) {
      std::remove(PfadGrafDat.c_str());
      if (*graf) platform::files::writeFileAtomic(PfadGrafDat, graf);
      TFensterdaten d = AlleArten();
      d.Kopf.HintergrundbildZustand = mitBild ? 1 : 0;
      ContainerSchreiber w(typname::Ausgabefenster, 1);
      FensterdatenSchreiben(w, d);
      if (mitBild) w.DateiEinbetten(bild);
      GraphendatenAbschnittSchreiben(w);
      const std::uint8_t build[2] = {8, 0};
      w.BlockSchreiben(build, 2);
      schreiben("ausgabefensterdatei",
                std::string(mitBild ? "mit_bild" : "ohne_bild") + (*graf ? "_graf" : ""),
                w.Inhalt());
    }
  }
  std::filesystem::remove_all(vorlage);
}

// Project files as versions from 3.0 to this one wrote them: settings, sections, two windows
// (one with a picture), the counted items of their version with a store of each kind; then cut
// and count-changed copies of the newest.
void projektdateien() {
  using namespace qubra;
  namespace e = einstellung;
  const TFensterdaten alle = AlleArten();
  struct Stand {
    double version;
    std::uint16_t build;
  };
  std::string neuester;
  for (const Stand st : {Stand{4.93, 8}, Stand{4.92, 11}, Stand{4.9, 11}, Stand{4.5, 8},
                         Stand{4.4, 20}, Stand{4.2, 0}, Stand{3.0, 0}}) {
    qubtest::Projektbau p;
    p.version = st.version;
    p.build = st.build;
    TSatz& s = p.einstellungen;
    s.U8(e::Sofortstartmodus, 1);
    s.U8(e::MitWirkungsgefuege, 1);
    s.I32(e::ComAnzahl(1, 1), 2);
    s.I32(e::ComAnzahl(3, 5), 1);
    s.I32(e::Importspalten, 1);
    s.I32(e::MausAnzahl + 4, 1);
    s.I32(e::CassyMessAnzahl, 1);
    s.I32(e::CassyZaehlAnzahl + 4 * 63, 2);
    p.fenster = {alle, TFensterdaten{}};
    p.fenster[0].Kopf.HintergrundbildZustand = 1;
    p.fenster[0].Kopf.Hintergrundbildnummer = 1;
    p.fenster[1].Kopf.Titel = "Ausgaben 2";
    p.bilder = {StromPacken(bild(600), TCompressMode::Good)};
    p.vorschau = StromPacken(bild(200), TCompressMode::Good);
    const std::string datei = p.bauen();
    char name[32];
    std::snprintf(name, sizeof name, "projekt_%.2f_%u", st.version, st.build);
    schreiben("projektdatei", name, datei);
    if (neuester.empty()) neuester = datei;
  }
  // Cut copies and changed counts: window count, import columns, a store count, the mode.
  for (const std::size_t rest : {40u, 60u, 1000u, 5000u})
    if (rest < neuester.size())
      schreiben("projektdatei", "geschnitten_" + std::to_string(rest), neuester.substr(0, rest));
  struct Aenderung {
    const char* name;
    std::size_t offset;
    std::uint32_t wert;
  };
  for (const Aenderung& a :
       {Aenderung{"fenster_3", e::Fensteranzahl, 3}, Aenderung{"spalten_51", e::Importspalten, 51},
        Aenderung{"anzahl_65536", e::ComAnzahl(1, 1), 65536},
        Aenderung{"modus_7", e::Sofortstartmodus, 7}}) {
    std::string b = neuester;
    const std::size_t o = 44 + a.offset;
    const int breite = a.offset == e::Fensteranzahl || a.offset == e::Sofortstartmodus ? 1 : 4;
    for (int i = 0; i < breite; ++i) b[o + i] = static_cast<char>(a.wert >> (8 * i));
    schreiben("projektdatei", a.name, b);
  }
}

// Projects as the open dialog examines them: remarks and preview at the settings block's offset,
// an older one without them, a newer one, and copies with the offset or the size changed.
void projektinfos() {
  using namespace qubra;
  namespace e = einstellung;
  struct Stand {
    const char* name;
    double version;
    std::uint16_t build;
  };
  std::string neuester;
  for (const Stand st : {Stand{"aktuell", 4.93, 8}, Stand{"bemerkungen", 4.9, 11},
                         Stand{"ohne_bemerkungen", 4.9, 10}, Stand{"neuer", 5.5, 1}}) {
    qubtest::Projektbau p;
    p.version = st.version;
    p.build = st.build;
    p.einstellungen.U8(e::Sofortstartmodus, 255);
    p.einstellungen.U8(e::MitWirkungsgefuege, 1);
    p.einstellungen.U8(e::WasZuerstLaden, 2);
    p.bemerkungen = "Schiefer Wurf\r\nmit Reibung";
    p.vorschau = StromPacken(bild(200), TCompressMode::Good);
    p.zusatz = 200;
    const std::string datei = p.bauen();
    schreiben("projektinfo", st.name, datei);
    if (neuester.empty()) neuester = datei;
  }
  std::string ort = neuester;
  for (int i = 0; i < 4; ++i) ort[44 + e::Bemerkungsposition + i] = static_cast<char>(0x7F);
  schreiben("projektinfo", "ort_ausserhalb", ort);
  schreiben("projektinfo", "groesse_falsch", neuester + "x");
  schreiben("projektinfo", "geschnitten_1000", neuester.substr(0, 1000));
}

// The station's files: the clipboard file as an output step leaves it, cut after its block
// (header with owner, sequence and length at byte 16, then "QCB1" and the formats); the table of
// registered names and a window's registration.
void stationsdateien() {
  namespace msg = platform::messages;
  char ordner[] = "/tmp/qubseeds-XXXXXX";
  if (!::mkdtemp(ordner)) return;
  ::setenv("XDG_RUNTIME_DIR", ordner, 1);
  const msg::UINT format = msg::registerClipboardFormat("cf_qubra");  // first: 0xC000
  std::string werte;                                                  // x, a[1..3], b[1..2,1..4]
  for (int i = 0; i < 12; ++i) {
    const auto r = platform::Real48::fromDouble(i * 1.5 - 3);
    werte.append(reinterpret_cast<const char*>(r.bytes().data()), 6);
  }
  auto datei = [&](const std::function<void()>& schreibe) {
    msg::openClipboard(1);
    msg::emptyClipboard();
    schreibe();
    msg::closeClipboard();
    const std::string inhalt =
        platform::files::readFile(msg::stationDir() + "/clipboard.shm").value_or("");
    std::uint64_t laenge = 0;
    std::memcpy(&laenge, inhalt.data() + 16, 8);
    return inhalt.substr(0, 64 + laenge);
  };
  const std::string schritt = datei([&] { msg::setClipboardData(format, werte); });
  schreiben("ausgabeschritt", "schritt", schritt);
  schreiben("ausgabeschritt", "kurz",
            datei([&] { msg::setClipboardData(format, werte.substr(0, 10)); }));
  schreiben("ausgabeschritt", "zwei_formate", datei([&] {
              msg::setClipboardData(msg::registerClipboardFormat("Elementablage"), "abc");
              msg::setClipboardData(format, werte + werte);
            }));
  schreiben("ausgabeschritt", "leer", datei([] {}));
  std::string halb = schritt;
  halb[8] = static_cast<char>(halb[8] | 1);  // odd sequence: the writer died half-way
  schreiben("ausgabeschritt", "halb_geschrieben", halb);
  std::string laenger = schritt;
  laenger[16] = static_cast<char>(laenger[16] + 8);  // the last format runs past the block
  schreiben("ausgabeschritt", "format_ueber_das_ende", laenger);
  std::string umlauf = schritt;
  for (int i = 16; i < 24; ++i) umlauf[i] = static_cast<char>(0xFF);  // 64 + length wraps
  umlauf[16] = static_cast<char>(0xF0);
  schreiben("ausgabeschritt", "laenge_umlauf", umlauf);

  msg::registerWindowMessage("wm_qubra_getdata");
  msg::registerWindowMessage("QUBRA_Start_Event");
  const std::string namen = platform::files::readFile(msg::stationDir() + "/atoms").value_or("");
  const msg::HWND kern = msg::createWindow("TKern", "Kernprogramm", {});
  const std::string eintrag =
      platform::files::readFile(msg::detail::registrationPath(kern)).value_or("");
  msg::destroyWindow(kern);
  schreiben("station", "namen_und_fenster", namen + '\0' + eintrag);
  schreiben("station", "abgerissen",
            namen.substr(0, namen.size() - 3) + '\0' + eintrag.substr(0, eintrag.size() - 4));
  std::string beendet = eintrag;  // a process that ended long ago
  beendet.replace(4, beendet.find(' ', 4) - 4, "999999");
  schreiben("station", "beendet", '\0' + beendet);
  std::filesystem::remove_all(ordner);
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  gZiel = argv[1];
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);  // symbols measure their fonts; sliders have controls
  platform::ui::Script::activate();
  projekt();
  einstellungen();
  diagramme();
  kernprogramme();
  transport();
  verbindungen();
  bilder();
  gifs();
  gepackteBilder();
  rahmenlisten();
  dokumente();
  fenster();
  ausgabefensterdateien();
  moduldateien();
  projektdateien();
  projektinfos();
  stationsdateien();
  return 0;
}
