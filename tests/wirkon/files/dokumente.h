// Documents for the tests, the benchmark and the fuzz seeds: a diagram of every symbol kind
// with arrows and corners, frames with and without pictures, and documents of every format
// version built byte by byte from the layout tables.
#pragma once

#include <QImage>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/core/streams.h"
#include "wirkon/files/files.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::files::test {

using namespace wirkon::core;

inline void AllesRegistrieren() {
  VisobjKlassenRegistrieren();
  symbols::SymbolklassenRegistrieren();
  boxes::BoxesKlassenRegistrieren();
}

inline constexpr TObjektart kSymbolarten[] = {
    oaKonstante, oaFunktionsgroesse, oaSammelgroesse,  oaVeraenderungsgroesse,
    oaMesswert,  oaSteuerwert,       oaWertuebernahme, oaAusloeser,
    oaText};

// `symbole` symbols, cycling through every kind, with umlauts in names and texts, some with
// their own colours; `pfeile` arrows between symbols other than texts, with 0 to 3 corners.
inline void DiagrammFuellen(TListeVisuellerObjekte& d, int symbole, int pfeile, unsigned seed = 7) {
  std::mt19937 zufall(seed);
  std::uniform_int_distribution<int> x(20, 900), y(30, 700), ecken(0, 3);
  std::vector<TSymbol*> ziele;
  for (int i = 0; i < symbole; ++i) {
    const TObjektart art = kSymbolarten[i % std::size(kSymbolarten)];
    auto s = symbols::NeuesSymbol(art, nullptr, i + 1, {x(zufall), y(zufall)},
                                  static_cast<TSymbolgroesse>(i % 3));
    if (art != oaText) s->Name = "Größe" + std::to_string(i + 1);
    s->Beschreibung = "Wärme über Öl " + std::to_string(i);
    s->BeschreibungZeigen = static_cast<std::uint8_t>(i % 2);
    if (i % 4 == 1) {
      s->EigeneFarben = 1;
      s->Hintergrundfarbe = RGB(255, 200, static_cast<std::uint8_t>(i));
      s->Rahmenfarbe = RGB(0, 0, 128);
    }
    if (art != oaText) ziele.push_back(s.get());
    d.Einfuegen(std::move(s));
  }
  if (ziele.size() < 2) return;
  std::uniform_int_distribution<std::size_t> wahl(0, ziele.size() - 1);
  for (int i = 0; i < pfeile; ++i) {
    TSymbol* quelle = ziele[wahl(zufall)];
    TSymbol* ziel = ziele[wahl(zufall)];
    auto p = std::make_unique<TPfeil>(quelle, static_cast<TSymbolgroesse>(i % 3), nullptr,
                                      quelle->Mittelpunkt());
    for (int e = ecken(zufall); e > 0; --e) p->EckpunktAnhaengen({x(zufall), y(zufall)});
    p->ZielSetzen(ziel);
    d.Einfuegen(std::move(p));
  }
}

// A 3 x 2 picture file in the folder; returns its name.
inline std::string Bilddatei(const std::string& ordner, const std::string& name, QRgb farbe) {
  QImage b(3, 2, QImage::Format_RGB32);
  b.fill(farbe);
  b.save(QString::fromStdString(platform::files::join(ordner, name)), "BMP");
  return name;
}

// `anzahl` frames; every frame but the last shows a picture written into `bildordner` (none when
// it is empty).
inline void RahmenFuellen(boxes::TBoxList& l, int anzahl, const std::string& bildordner) {
  for (int i = 0; i < anzahl; ++i) {
    boxes::TPictureBox* r = l.RahmenErzeugen(nullptr, {60 + 10 * i, 40 + 5 * i}, {30 * i + 5, 400});
    r->RahmenbreiteSetzen(i % 4);
    r->Hintergrundfarbe = RGB(10 * i, 100, 200);
    r->Verankert = static_cast<std::uint8_t>(i == 1);
    if (!bildordner.empty() && i + 1 < anzahl) {
      r->Ordner = bildordner + "/";
      r->Dateiname =
          Bilddatei(bildordner, "bild" + std::to_string(i) + ".bmp", qRgb(40 * i, 200, 100));
      r->BildAnlegen(1);
      r->BildLaden("");
    }
  }
}

// A document object holding every kind of content with values other than the defaults.
inline void DokumentFuellen(TWKN_File& w, int symbole, int pfeile, int rahmen,
                            const std::string& bildordner) {
  DiagrammFuellen(*w.Objekte, symbole, pfeile);
  RahmenFuellen(*w.Rahmenliste, rahmen, bildordner);
  w.Autor = "Jürgen Müßig";
  w.Beschreibung = "Räuber und Beute – ein Modell für die Übung";
  w.Schlagwoerter = {"Ökologie", "Räuber-Beute", "Lotka"};
  w.ErstelltAm = 45123.625;
  w.Breite = 1024;
  w.Hoehe = 700;
  w.RasterVerwenden = 1;
  w.RasterAnzeigen = 1;
  w.Rastergroesse = 12;
  w.Standardgroesse = 1;
  TFont f;
  f.Name = "Arial";
  f.SetSize(10);
  f.Style = TFont::fsBold;
  f.Color = RGB(0, 0, 255);
  w.SchriftSetzen(f);
  w.Optionen.IntegrationSetzen(generator::ivRungeKutta);
  w.Optionen.t0Setzen("0,5");
  w.Optionen.dtSetzen("0.01");
  w.Optionen.KommentareSetzen(1);
  for (int i = 0; i < 11; ++i) w.Namenszaehler[i] = static_cast<std::int16_t>(3 * i + 1);
}

// --- Documents byte by byte ---------------------------------------------------------------

template <class T>
void Anhaengen(std::string& s, T v) {
  auto u = static_cast<std::make_unsigned_t<T>>(v);
  for (std::size_t i = 0; i < sizeof(T); ++i) s.push_back(static_cast<char>(u >> (8 * i)));
}
inline void DatumAnhaengen(std::string& s, double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, 8);
  Anhaengen(s, u);
}
// A short string in a field of `feld` bytes (length byte included), tail zero.
inline std::string Feld(const std::string& cp1252, std::size_t feld) {
  std::string s(feld, '\0');
  s[0] = static_cast<char>(cp1252.size());
  std::memcpy(s.data() + 1, cp1252.data(), cp1252.size());
  return s;
}

// The stored options of the fixtures: every byte a pattern, byte 1545 = 1.
inline generator::TKPOptionen Musteroptionen() {
  generator::TKPOptionen o;
  for (std::size_t i = 0; i < o.Roh().size(); ++i)
    o.Roh()[i] = static_cast<std::uint8_t>(i * 7 + 3);
  o.Roh()[generator::TKPOptionen::OfsPseudo] = 1;
  return o;
}

// The parts of a document after the keywords, for a given object-stream version and options
// length; the diagram holds a counter-wheel and an impulse measured value, a constant with its
// own colours and two arrows, one with a corner.
struct Koerper {
  std::int16_t breite = 800, hoehe = 600;
  std::uint8_t rasterVerwenden = 1, rasterAnzeigen = 0;
  std::int16_t raster = 16;
  std::uint8_t standardgroesse = 2;
};

inline std::string KoerperBytes(int formatversion, std::size_t optionslaenge,
                                const Koerper& k = {}) {
  std::string s;
  Anhaengen(s, k.breite);
  Anhaengen(s, k.hoehe);
  s.push_back(static_cast<char>(k.rasterVerwenden));
  s.push_back(static_cast<char>(k.rasterAnzeigen));
  Anhaengen(s, k.raster);
  s.push_back(static_cast<char>(k.standardgroesse));
  TObjectStream f;
  TFont font;
  font.Name = "Courier";
  SchriftSchreiben(f, font);
  s += f.Inhalt();
  const auto o = Musteroptionen();
  s.append(reinterpret_cast<const char*>(o.Roh().data()), optionslaenge);
  for (std::int16_t i = 0; i < 10; ++i) Anhaengen(s, static_cast<std::int16_t>(10 + i));
  for (int i = 1; i <= 256; ++i) s.push_back(static_cast<char>(i & 0xFF));

  TListeVisuellerObjekte d;
  auto m1 = symbols::NeuesSymbol(oaMesswert, nullptr, 1, {50, 50}, sgKlein);
  auto m2 = symbols::NeuesSymbol(oaMesswert, nullptr, 2, {50, 150}, sgKlein);
  dynamic_cast<symbols::TMesswert&>(*m1).Messart = symbols::maImpulse;
  dynamic_cast<symbols::TMesswert&>(*m2).Messart = symbols::maSpannung;
  auto f1 = symbols::NeuesSymbol(oaFunktionsgroesse, nullptr, 1, {250, 100}, sgMittel);
  f1->EigeneFarben = 1;
  f1->Hintergrundfarbe = RGB(255, 0, 0);
  TSymbol *q1 = m1.get(), *q2 = m2.get(), *z = f1.get();
  d.Einfuegen(std::move(m1));
  d.Einfuegen(std::move(m2));
  d.Einfuegen(std::move(f1));
  for (TSymbol* q : {q1, q2}) {
    auto p = std::make_unique<TPfeil>(q, sgKlein, nullptr, q->Mittelpunkt());
    if (q == q1) p->EckpunktAnhaengen({150, 40});
    p->ZielSetzen(z);
    d.Einfuegen(std::move(p));
  }
  TObjectStream w;
  w.FormatversionSetzen(formatversion);
  w.ObjektSchreiben(&d);
  s += w.Inhalt();
  return s;
}

// Two frames without pictures as version 5 stores them.
inline std::string RahmenBytes() {
  boxes::TBoxList l;
  RahmenFuellen(l, 2, "");
  TObjectStream w;
  l.Speichern(w);
  return w.Inhalt();
}

inline std::string InfoBytes(std::int32_t wort, double erstellt, double geaendert,
                             const std::string& autor, const std::string& beschreibung) {
  std::string s;
  Anhaengen(s, wort);
  DatumAnhaengen(s, erstellt);
  DatumAnhaengen(s, geaendert);
  s += Feld(autor, 31);
  s += Feld(beschreibung, 161);
  return s;
}

inline std::string SchlagwortBytes(const std::vector<std::string>& cp1252) {
  std::string s;
  Anhaengen(s, static_cast<std::int16_t>(cp1252.size()));
  for (const auto& w : cp1252) s += Feld(w, 27);
  return s;
}

// A document of a format version (1 to 5) as its layout table says; `unterversion` is the
// info word of version 2.
inline std::string Dokument(int version, std::int32_t unterversion = 0) {
  std::string s = "\x03WKN";
  s.push_back(static_cast<char>(version));
  s.push_back(0);
  std::size_t optionslaenge = 1546;
  if (version == 1) {
    optionslaenge = 1289;
  } else {
    const bool altesDatum = version == 2 && unterversion >= 10;
    const double versatz = altesDatum ? 693594 : 0;
    s += InfoBytes(version == 2 ? unterversion : 4711, 40000.25 + versatz, 40100.5 + versatz,
                   "J\xF6rg", "Beschreibung \xE4");
    s += SchlagwortBytes({"Kreislauf",
                          "Gr\xF6\xDF"
                          "e"});
    if (version == 2 && unterversion <= 9) optionslaenge = 1545;
  }
  s += KoerperBytes(version, optionslaenge);
  if (version == 5) s += RahmenBytes();
  return s;
}

}  // namespace wirkon::files::test
