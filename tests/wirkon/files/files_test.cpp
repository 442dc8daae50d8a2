/*
 * Tests the WKN document reader and writer with documents built byte by byte in dokumente.h and
 * with documents the writer itself produced. Reading takes two calls in order. Oeffnen checks the
 * header, version and information and sets Dateistatus and Variante; Laden then reads the body,
 * the diagram and the frames, and without a successful Oeffnen it gives dsNichtsZuLesen. Writing
 * takes Vorbereiten with a path and version, then Speichern. setClock fixes the dates, and
 * setFileSinkFactory swaps in a failing file layer, so the tests can check that failed loads and
 * saves leave both the document and the file as they were.
 */
#include "wirkon/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "tests/support/dateirechte.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/files/dokumente.h"
#include "wirkon/symbols/messwert.h"

using namespace wirkon::files;
using namespace wirkon::files::test;
using wirkon::generator::TKPOptionen;

namespace {

// A fixed day number handed to setClock, so the changed date a save writes is known.
constexpr double kHeute = 46000;

// Registers every object class so streams can rebuild objects, collects picture messages in
// meldungen, and provides a fresh temporary folder.
struct Umgebung {
  Umgebung() {
    AllesRegistrieren();
    wirkon::boxes::BildmeldungSetzen([this](const std::string& t) { meldungen.push_back(t); });
  }
  // Resets the message hook, because the lambda set above captures this object and must not be
  // called once it is gone.
  ~Umgebung() { wirkon::boxes::BildmeldungSetzen(nullptr); }
  std::vector<std::string> meldungen;
  // A new folder for each Umgebung, so cases run in a loop never see each other's files.
  std::string ordner = qubtest::makeTempDir("dokumente");
  std::string Pfad(const std::string& name) const { return platform::files::join(ordner, name); }
  std::string Datei(const std::string& name, const std::string& bytes) const {
    qubtest::writeFile(Pfad(name), bytes);
    return Pfad(name);
  }
};

std::string Lesen(const std::string& pfad) {
  // A missing file reads as a marker text, so it simply compares unequal to any document.
  return platform::files::readFile(pfad).value_or("<fehlt>");
}

// Class names and names of the diagram in chain order.
std::string Inhalt(const TListeVisuellerObjekte& d) {
  std::string s;
  // Walks the chain from Erstes through Nachfolger. Symbols add their name and arrows the name of
  // their target, so both order and links are compared.
  for (auto* o = d.Erstes; o; o = o->Nachfolger) {
    s += o->ClassName();
    if (auto* sym = dynamic_cast<const TSymbol*>(o)) s += ":" + sym->Name;
    if (auto* p = dynamic_cast<const TPfeil*>(o)) s += ">" + p->Ziel->Name;
    s += " ";
  }
  return s;
}

std::string Rahmen(const wirkon::boxes::TBoxList& l) {
  std::string s;
  for (int i = 0; i < l.Anzahl(); ++i) {
    const auto* r = l.Rahmen(i);
    // Each frame is written as level@X,Y/border width, with +Bild when its picture is valid.
    s += std::to_string(r->Ebene) + "@" + std::to_string(r->X) + "," + std::to_string(r->Y) + "/" +
         std::to_string(r->Rahmenbreite) + (r->BildGueltig ? "+Bild " : " ");
  }
  return s;
}

std::uint8_t OeffnenUndLaden(TWKN_File& w, const std::string& pfad) {
  w.Oeffnen(pfad);
  // A failed open is returned as it is, without calling Laden.
  if (const std::uint8_t status = w.Status(); status != dsOk) return status;
  w.Laden();
  return w.Status();
}

// Offsets where two byte strings differ.
std::vector<std::size_t> Unterschiede(const std::string& a, const std::string& b) {
  std::vector<std::size_t> d;
  // Runs to the longer length; every offset past the end of the shorter string counts as a
  // difference, so a change in length always shows.
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) d.push_back(i);
  return d;
}

}  // namespace

TEST(WKNFile, CreateStartsEmpty) {
  Umgebung u;
  TWKN_File w;
  EXPECT_EQ(w.Dateistatus, dsNichtsGeoeffnet);
  EXPECT_EQ(w.Variante, kKeineVariante);
  EXPECT_EQ(w.Geoeffnet, 0);
  EXPECT_EQ(w.Objekte->Anzahl(), 0u);
  EXPECT_EQ(w.Rahmenliste->Anzahl(), 0);
  EXPECT_EQ(w.Schrift(), TFont());
  EXPECT_EQ(w.Optionen, TKPOptionen());
  EXPECT_EQ(w.Status(), dsNichtsGeoeffnet);
  EXPECT_EQ(w.Status(), dsNichtsGeoeffnet);
}

// Every reader variant from a document built after the layout tables: what Oeffnen sets and
// what Laden takes over.
TEST(WKNFile, ReadsEveryFormatVersion) {
  struct Fall {
    const char* was;
    std::string bytes;
    int variante;
    double erstellt, geaendert;
    std::vector<std::string> schlagwoerter;
    std::size_t optionslaenge;
    bool farben;
    int rahmen;
    std::uint8_t messart;  // of the first measured value, stored as 4
  };
  const std::vector<std::string> sw = {"Kreislauf", "Größe"};
  // Versions 1 and 2.7 carry no dates or keywords and shorter option blocks of 1289 and 1545
  // bytes. Own colours appear from version 4 on, and frames only in version 5.
  const Fall faelle[] = {
      {"version 1", Dokument(1), 0, 0, 0, {}, 1289, false, 0, 5},
      {"version 2.7", Dokument(2, 7), 1, 0, 0, {}, 1545, false, 0, 4},
      {"version 2.11", Dokument(2, 11), 2, 40000.25, 40100.5, sw, 1546, false, 0, 4},
      {"version 3", Dokument(3), 3, 40000.25, 40100.5, sw, 1546, false, 0, 4},
      {"version 4", Dokument(4), 4, 40000.25, 40100.5, sw, 1546, true, 0, 4},
      {"version 5", Dokument(5), 5, 40000.25, 40100.5, sw, 1546, true, 2, 4},
  };
  const TKPOptionen muster = Musteroptionen(), standard;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Umgebung u;
    TWKN_File w;
    w.Rahmenliste->RahmenErzeugen(nullptr, {30, 30}, {5, 5});  // replaced by any load
    const std::string pfad = u.Datei("doc.wkn", f.bytes);
    w.Oeffnen(pfad);
    ASSERT_EQ(w.Dateistatus, dsOk);
    EXPECT_EQ(w.Variante, f.variante);
    EXPECT_EQ(w.Geoeffnet, 1);
    EXPECT_EQ(w.Dateiname, "doc.wkn");
    // Dateiname holds the bare name, and Ordner holds the folder with a trailing slash.
    EXPECT_EQ(w.Ordner, u.ordner + "/");
    EXPECT_EQ(w.Autor, f.variante == 0 ? "" : "Jörg");
    EXPECT_EQ(w.Beschreibung, f.variante == 0 ? "" : "Beschreibung ä");
    EXPECT_EQ(w.ErstelltAm, f.erstellt);
    EXPECT_EQ(w.GeaendertAm, f.geaendert);
    EXPECT_EQ(w.Schlagwoerter, f.schlagwoerter);

    w.Laden();
    ASSERT_EQ(w.Status(), dsOk);
    EXPECT_EQ(w.Breite, 800);
    EXPECT_EQ(w.Hoehe, 600);
    EXPECT_EQ(w.RasterVerwenden, 1);
    EXPECT_EQ(w.RasterAnzeigen, 0);
    EXPECT_EQ(w.Rastergroesse, 16);
    EXPECT_EQ(w.Standardgroesse, 2);
    EXPECT_EQ(w.Schrift().Name, "Courier");
    for (std::size_t i = 0; i < TKPOptionen::Groesse; ++i) {
      // Option bytes the file holds come from the pattern. The byte at OfsPseudo reads 0 when the
      // file stops before it, and any other missing byte keeps its default. For version 2.7 this
      // gives pattern bytes 0 to 1544 and 0 at OfsPseudo, though the pattern sets that byte to 1.
      const std::uint8_t soll = i < f.optionslaenge           ? muster.Roh()[i]
                                : i == TKPOptionen::OfsPseudo ? 0
                                                              : standard.Roh()[i];
      ASSERT_EQ(w.Optionen.Roh()[i], soll) << "options byte " << i;
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w.Namenszaehler[i], 10 + i);
    // The fixture inserted M1, M2 and F1, then both arrows; the chain read back lists the symbols
    // in reverse order with the arrows after them.
    EXPECT_EQ(Inhalt(*w.Objekte),
              "TFunktionsGroesse:F1 TMesswert:M2 TMesswert:M1 TPfeil>F1 TPfeil>F1 ");
    auto* f1 = dynamic_cast<TSymbol*>(w.Objekte->Erstes);
    auto* m2 = dynamic_cast<wirkon::symbols::TMesswert*>(f1->Nachfolger);
    auto* m1 = dynamic_cast<wirkon::symbols::TMesswert*>(m2->Nachfolger);
    // The case table expects version 1 to read this measure kind as 5, while every later version
    // gives the stored 4.
    EXPECT_EQ(m1->Messart, f.messart);
    EXPECT_EQ(m2->Messart, wirkon::symbols::maSpannung);
    EXPECT_EQ(f1->EigeneFarben, f.farben ? 1 : 0);
    EXPECT_EQ(f1->Hintergrundfarbe, f.farben ? RGB(255, 0, 0) : clWhite);
    EXPECT_EQ(w.Rahmenliste->Anzahl(), f.rahmen);
    EXPECT_EQ(w.Objekte->Rahmenliste(), w.Rahmenliste.get());
  }
}

TEST(WKNFile, HeaderAndInformationDecideTheStatus) {
  auto mitKopf = [](std::string doc, const std::string& kopf) {
    return doc.replace(0, kopf.size(), kopf);
  };
  // Writes a little-endian 16-bit value at ofs. Offset 218 holds the keyword count, after the
  // 6-byte header and the 212-byte information block (4 + 8 + 8 + 31 + 161 bytes, as InfoBytes
  // writes them).
  auto mitWort = [](std::string doc, std::size_t ofs, std::int16_t n) {
    doc[ofs] = static_cast<char>(n & 0xFF);
    doc[ofs + 1] = static_cast<char>((n >> 8) & 0xFF);
    return doc;
  };
  const std::string v5 = Dokument(5);
  struct Fall {
    const char* was;
    std::string bytes;
    std::uint8_t status;
    int variante;
  };
  // Only the low byte of the version word decides: 0x0203 opens as version 3, while 0x0006 and a
  // low byte of 0 are unknown. The cut points fall at 100 bytes, inside the information; at 219,
  // inside the keyword count; and at 240, inside the first 27-byte keyword field, which starts at
  // 220.
  const Fall faelle[] = {
      {"identifier letters, first byte not 3", mitKopf(v5, "\x04WKN"), dsKeinDokument, -1},
      {"other letters", mitKopf(v5, "\x03WKM"), dsKeinDokument, -1},
      {"shorter than the header", "\x03WKN\x05", dsKeinDokument, -1},
      {"empty file", "", dsKeinDokument, -1},
      {"version word 0x0006", mitKopf(v5, std::string("\x03WKN\x06\x00", 6)), dsUnbekannteVersion,
       -1},
      {"version byte 0", mitKopf(v5, std::string("\x03WKN\x00\x01", 6)), dsUnbekannteVersion, -1},
      {"version word 0x0203 reads as 3", mitKopf(Dokument(3), "\x03WKN\x03\x02"), dsOk, 3},
      {"version 2 sub-version 4", Dokument(2, 4), dsUnbekannteVersion, -1},
      {"version 2 sub-version 13", Dokument(2, 13), dsUnbekannteVersion, -1},
      {"information cut short", v5.substr(0, 100), dsBeschaedigt, -1},
      {"keyword count missing", v5.substr(0, 219), dsBeschaedigt, -1},
      {"keyword count below 0", mitWort(v5, 218, -1), dsBeschaedigt, -1},
      {"keyword count beyond the file", mitWort(v5, 218, 32767), dsBeschaedigt, -1},
      {"keywords cut short", v5.substr(0, 240), dsBeschaedigt, -1},
      {"version 1: nothing after the header", std::string("\x03WKN\x01\x00", 6), dsOk, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Umgebung u;
    TWKN_File w;
    w.Oeffnen(u.Datei("doc.wkn", f.bytes));
    EXPECT_EQ(w.Dateistatus, f.status);
    if (f.status == dsOk) {
      EXPECT_EQ(w.Variante, f.variante);
    } else {
      // A failed open takes nothing over and leaves nothing to load.
      EXPECT_EQ(w.Variante, kKeineVariante);
      EXPECT_EQ(w.Dateiname, "");
      EXPECT_EQ(w.Geoeffnet, 0);
      w.Laden();
      EXPECT_EQ(w.Dateistatus, dsNichtsZuLesen);
    }
  }
  Umgebung u;
  TWKN_File w;
  w.Oeffnen(u.Pfad("fehlt.wkn"));
  // The missing file is reported once; the next Status() call already gives dsNichtsGeoeffnet.
  EXPECT_EQ(w.Status(), dsNichtGefunden);
  EXPECT_EQ(w.Status(), dsNichtsGeoeffnet);
  // A folder opens but cannot be read.
  w.Oeffnen(u.ordner);
  EXPECT_EQ(w.Status(), dsLesefehler);
}

TEST(WKNFile, ALengthByteBeyondItsFieldIsCutAtTheField) {
  Umgebung u;
  std::string doc = Dokument(5);
  // The author field starts at 26, after the header, the 4-byte info word and two 8-byte dates,
  // and is 31 bytes wide; its length byte of 255 is read as the 30 characters the field can hold.
  doc.replace(26, 31, "\xFF" + std::string(30, 'a'));
  // The first keyword field, at 220, claims 200 characters and is read as the 26 that its 27 bytes
  // allow.
  doc.replace(6 + 212 + 2, 27, "\xC8" + std::string(26, 'k'));
  TWKN_File w;
  ASSERT_EQ(OeffnenUndLaden(w, u.Datei("doc.wkn", doc)), dsOk);
  EXPECT_EQ(w.Autor, std::string(30, 'a'));
  EXPECT_EQ(w.Beschreibung, "Beschreibung ä");
  EXPECT_EQ(w.Schlagwoerter, (std::vector<std::string>{std::string(26, 'k'), "Größe"}));
}

TEST(WKNFile, OpeningFindsTheFileWithoutRegardToCase) {
  Umgebung u;
  u.Datei("Modell.WKN", Dokument(5));
  TWKN_File w;
  // Asked for in lower case, the file stored as Modell.WKN is still found and loads its five
  // objects.
  EXPECT_EQ(OeffnenUndLaden(w, u.Pfad("modell.wkn")), dsOk);
  EXPECT_EQ(w.Objekte->Anzahl(), 5u);
}

TEST(WKNFile, LoadingWithoutASuccessfulOpenGivesEight) {
  Umgebung u;
  TWKN_File w;
  w.Laden();
  EXPECT_EQ(w.Status(), dsNichtsZuLesen);
  // Vorbereiten only prepares a save and does not count as an open.
  w.Vorbereiten(u.Pfad("ziel.wkn"), 5);
  w.Laden();
  EXPECT_EQ(w.Status(), dsNichtsZuLesen);
}

// A load that fails leaves the document as it was: diagram, frames and every field; the
// stream's own errors reach the caller with their text.
TEST(WKNFile, AFailedLoadTakesNothingOver) {
  const std::string v5 = Dokument(5);
  // The body starts at 274, after the header, information, keyword count and two keyword fields.
  // Nine bytes of size and grid values and a 41-byte font lead to the options. 1546 option bytes,
  // the 20 bytes of ten name counters and 256 fixed bytes then lead to the object graph.
  const std::size_t koerper = 6 + 212 + 2 + 2 * 27;
  const std::size_t optionen = koerper + 9 + 41;
  const std::size_t graph = optionen + 1546 + 20 + 256;
  auto klasse = [&](const std::string& name) {
    // The diagram list, then an object of a class nobody registered.
    std::string s = v5.substr(0, graph);
    s += "\x01";
    Anhaengen(s, std::int32_t{1});
    s += Feld("TListeVisuellerObjekte", 23) + "\x01";
    Anhaengen(s, std::int32_t{2});
    s += Feld(name, name.size() + 1);
    return s;
  };
  // Same start, but in place of a first object it writes a reference to id 99, which no earlier
  // record introduced.
  auto rueckverweis = [&] {
    std::string s = v5.substr(0, graph) + "\x01";
    Anhaengen(s, std::int32_t{1});
    s += Feld("TListeVisuellerObjekte", 23) + "\x02";
    Anhaengen(s, std::int32_t{99});
    return s;
  };
  // Replaces the 4-byte count at the start of the frame bytes with n and keeps the two stored
  // frames behind it.
  auto rahmenzahl = [&](std::int32_t n) {
    std::string s = v5.substr(0, v5.size() - RahmenBytes().size());
    Anhaengen(s, n);
    return s + RahmenBytes().substr(4);
  };
  struct Fall {
    const char* was;
    std::string bytes;
    std::uint8_t status;  // 0: the stream error below
    const char* fehler;
  };
  // Header and information are intact in every case, so Oeffnen succeeds and only Laden meets the
  // damage.
  const Fall faelle[] = {
      {"ends inside the options", v5.substr(0, optionen + 700), dsBeschaedigt, ""},
      {"ends inside the font", v5.substr(0, optionen - 3), dsBeschaedigt, ""},
      {"ends inside the fixed bytes", v5.substr(0, graph - 1), dsBeschaedigt, ""},
      {"ends inside the object graph", v5.substr(0, graph + 200), dsBeschaedigt, ""},
      {"ends inside the frames", v5.substr(0, v5.size() - 3), dsBeschaedigt, ""},
      {"no frame count", v5.substr(0, v5.size() - RahmenBytes().size()), dsBeschaedigt, ""},
      {"negative frame count", rahmenzahl(-1), dsBeschaedigt, ""},
      {"more frames than stored", rahmenzahl(3), dsBeschaedigt, ""},
      {"a nil diagram", v5.substr(0, graph) + std::string(1, '\0') + RahmenBytes(), dsBeschaedigt,
       ""},
      {"unknown class", klasse("TUnbekannt"), 0, kKlasseNichtRegistriert},
      {"reference to an object never read", rueckverweis(), 0, kUngueltigeObjektId},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Umgebung u;
    TWKN_File w;
    // Starts from a loaded version 3 document, then changes the frames, width, a name counter and
    // the options. A failed load that reset anything to file or default values would then show.
    ASSERT_EQ(OeffnenUndLaden(w, u.Datei("gut.wkn", Dokument(3))), dsOk);
    const auto* objekte = w.Objekte.get();
    const std::string vorher = Inhalt(*w.Objekte);
    w.Rahmenliste->RahmenErzeugen(nullptr, {30, 30}, {7, 7});
    const std::string rahmenVorher = Rahmen(*w.Rahmenliste);
    w.Breite = 333;
    w.Namenszaehler[3] = 77;
    w.Optionen.t0Setzen("7");
    const TKPOptionen optionenVorher = w.Optionen;

    w.Oeffnen(u.Datei("kaputt.wkn", f.bytes));
    ASSERT_EQ(w.Status(), dsOk);
    if (f.status != 0) {
      w.Laden();
      EXPECT_EQ(w.Dateistatus, f.status);
    } else {
      // A status of 0 marks the cases where Laden throws EStreamError, whose text must equal the
      // stream's constant.
      try {
        w.Laden();
        ADD_FAILURE() << "no stream error";
      } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), f.fehler);
      }
    }
    // The diagram is still the same object, not a replacement, and every field changed above keeps
    // its changed value.
    EXPECT_EQ(w.Objekte.get(), objekte);
    EXPECT_EQ(Inhalt(*w.Objekte), vorher);
    EXPECT_EQ(Rahmen(*w.Rahmenliste), rahmenVorher);
    EXPECT_EQ(w.Breite, 333);
    EXPECT_EQ(w.Namenszaehler[3], 77);
    EXPECT_EQ(w.Optionen, optionenVorher);
  }
}

// A rich document written, read and written again gives the same bytes; on the next day only
// the changed date differs. Version 3 drops colours and frames and is stable from then on.
TEST(WKNFile, RoundTripIsByteIdentical) {
  for (std::uint8_t version : {5, 3}) {
    SCOPED_TRACE(static_cast<int>(version));
    Umgebung u;
    TWKN_File a;
    DokumentFuellen(a, 27, 20, 3, u.ordner);
    // Keywords are stored in 27-byte fields that include a length byte, so this 30-character
    // keyword comes back cut to its first 26 characters.
    a.Schlagwoerter.push_back("Ein Schlagwort mit dreißig Zei");  // 30 characters
    const std::string original = Inhalt(*a.Objekte), rahmen = Rahmen(*a.Rahmenliste);
    // The list holds the last created frame first: level 0 is the one without a picture and with
    // border width 2.
    ASSERT_EQ(rahmen, "0@65,400/2 1@35,400/1+Bild 2@5,400/0+Bild ");
    a.setClock([] { return kHeute; });
    a.Vorbereiten(u.Pfad("eins.wkn"), version);
    a.Speichern();
    ASSERT_EQ(a.Status(), dsOk);
    const std::string eins = Lesen(u.Pfad("eins.wkn"));
    // The header is 3, WKN, the version byte and a high byte of 1.
    EXPECT_EQ(eins.substr(0, 6), std::string("\x03WKN", 4) + static_cast<char>(version) + "\x01");

    TWKN_File b;
    b.setClock([] { return kHeute; });
    ASSERT_EQ(OeffnenUndLaden(b, u.Pfad("eins.wkn")), dsOk);
    EXPECT_EQ(b.Variante, version);
    EXPECT_EQ(b.Autor, "Jürgen Müßig");
    EXPECT_EQ(b.Beschreibung, a.Beschreibung);
    EXPECT_EQ(b.ErstelltAm, 45123.625);
    EXPECT_EQ(b.GeaendertAm, kHeute);
    EXPECT_EQ(b.Schlagwoerter, (std::vector<std::string>{"Ökologie", "Räuber-Beute", "Lotka",
                                                         "Ein Schlagwort mit dreißig"}));
    EXPECT_EQ(b.Schrift(), a.Schrift());
    EXPECT_EQ(b.Optionen, a.Optionen);
    EXPECT_EQ(b.Breite, 1024);
    EXPECT_EQ(b.Rastergroesse, 12);
    EXPECT_EQ(b.Standardgroesse, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(b.Namenszaehler[i], 3 * i + 1);
    EXPECT_EQ(Inhalt(*b.Objekte), original);
    // Version 3 stores neither frames nor own colours, so these come back empty and off.
    EXPECT_EQ(Rahmen(*b.Rahmenliste), version == 5 ? rahmen : "");
    bool farben = false;
    for (auto* o = b.Objekte->Erstes; o; o = o->Nachfolger) farben |= o->EigeneFarben != 0;
    EXPECT_EQ(farben, version == 5);
    EXPECT_TRUE(u.meldungen.empty());

    b.Vorbereiten(u.Pfad("zwei.wkn"), version);
    b.Speichern();
    ASSERT_EQ(b.Status(), dsOk);
    // Saving what was read on the same day gives the very same bytes.
    EXPECT_EQ(Lesen(u.Pfad("zwei.wkn")), eins);

    b.setClock([] { return kHeute + 1; });
    b.Speichern();
    // Bytes 18 to 25 hold the changed date, after the 6-byte header, the 4-byte info word and the
    // 8-byte creation date.
    const std::vector<std::size_t> datum = {18, 19, 20, 21, 22, 23, 24, 25};
    const auto diff = Unterschiede(Lesen(u.Pfad("zwei.wkn")), eins);
    ASSERT_FALSE(diff.empty());
    for (std::size_t i : diff) EXPECT_TRUE(std::ranges::find(datum, i) != datum.end()) << i;
  }
}

// Rewriting a document changes only what a save writes anew: the version word's high byte, the
// info word, the changed date and the fixed bytes. Tails after texts in their fields stay.
TEST(WKNFile, RewriteKeepsEveryOtherByte) {
  Umgebung u;
  std::string doc = Dokument(5);
  // The high byte of the version word is set to 0; a save writes it anew.
  doc[5] = 0;
  // Remains after the author's text, in a keyword slot and in the font's face name.
  doc[6 + 20 + 10] = 'x';
  doc[6 + 212 + 2 + 20] = 'y';
  const std::size_t font = 6 + 212 + 2 + 54 + 9;
  doc[font + 2 + 20] = 'z';
  // Start of the 256 fixed bytes, after the font, the options and the 20 bytes of name counters.
  // They are zeroed here so that a save changes them.
  const std::size_t fix = font + 41 + 1546 + 20;
  for (std::size_t i = 0; i < 256; ++i) doc[fix + i] = 0;
  TWKN_File w;
  w.setClock([] { return kHeute; });
  ASSERT_EQ(OeffnenUndLaden(w, u.Datei("alt.wkn", doc)), dsOk);
  w.Vorbereiten(u.Pfad("neu.wkn"), 5);
  w.Speichern();
  ASSERT_EQ(w.Status(), dsOk);
  for (std::size_t i : Unterschiede(Lesen(u.Pfad("neu.wkn")), doc)) {
    const bool erlaubt =
        i == 5 || (i >= 6 && i < 10) || (i >= 18 && i < 26) || (i >= fix && i < fix + 256);
    EXPECT_TRUE(erlaubt) << "byte " << i;
  }
  // A changed author loses the old remains.
  w.Autor = "Eva";
  w.Speichern();
  // The author field is written fresh: a length byte, the three letters, then zeros to the end of
  // its 31 bytes.
  EXPECT_EQ(Lesen(u.Pfad("neu.wkn")).substr(26, 31), Feld("Eva", 31));
}

// A document shared in a class folder (0664, the class's group) keeps its rights when it is
// saved over, in each written version, also under the common umask 022; it is replaced whole.
TEST(WKNFile, SavingOverASharedDocumentKeepsItsModeAndGroup) {
  // A umask of 022 would clear group write on a newly made file, so a mode of 0664 afterwards
  // shows that the mode was carried over.
  const qubtest::Umaske umaske(022);
  Umgebung u;
  for (const std::uint8_t version : {3, 5}) {
    SCOPED_TRACE(version);
    const std::string pfad = u.Datei("geteilt.wkn", Dokument(5));
    const qubtest::Rechte vorher = qubtest::gemeinsamMachen(pfad);
    TWKN_File w;
    ASSERT_EQ(OeffnenUndLaden(w, pfad), dsOk);
    w.Vorbereiten(pfad, version);
    w.Speichern();
    ASSERT_EQ(w.Status(), dsOk);
    const qubtest::Rechte nachher = qubtest::rechteVon(pfad);
    EXPECT_EQ(nachher.modus, 0664u);
    EXPECT_EQ(nachher.gruppe, vorher.gruppe);
    // A new inode shows the file was replaced rather than rewritten in place.
    EXPECT_NE(nachher.inode, vorher.inode);
  }
}

TEST(WKNFile, OnlyVersionsThreeAndFiveAreWritten) {
  for (std::uint8_t v : {0, 1, 2, 4, 6}) {
    Umgebung u;
    TWKN_File w;
    w.Vorbereiten(u.Pfad("x.wkn"), v);
    w.Speichern();
    EXPECT_EQ(w.Status(), dsVersionNichtSchreibbar);
    EXPECT_FALSE(platform::files::existsIgnoreCase(u.Pfad("x.wkn")));
  }
}

namespace {

// A file layer that fails: at creation, after `grenze` bytes, or at the rename.
class Fehlschicht : public FileSink {
 public:
  // With art 0 creation fails, with 1 a write fails after grenze bytes, and with 2 the commit
  // fails; everything else goes to a real AtomicFile at the path.
  Fehlschicht(const std::string& pfad, int art, std::size_t grenze)
      : echt_(pfad), art_(art), grenze_(grenze) {}
  bool created() const override { return art_ != 0 && echt_.ok(); }
  bool write(std::string_view bytes) override {
    // Passes the first grenze bytes through and then reports failure anyway, so a partial
    // temporary file exists when the save gives up.
    if (art_ == 1) return echt_.write(bytes.substr(0, grenze_)) && false;
    return echt_.write(bytes);
  }
  bool commit() override {
    if (art_ == 2) return false;
    return echt_.commit();
  }

 private:
  platform::files::AtomicFile echt_;
  int art_;
  std::size_t grenze_;
};

}  // namespace

TEST(WKNFile, AFailedSaveKeepsTheOldFile) {
  struct Fall {
    const char* was;
    int art;
    std::size_t grenze;
    std::uint8_t status;
  };
  const Fall faelle[] = {
      {"cannot create", 0, 0, dsNichtAngelegt},
      {"fails after 0 bytes", 1, 0, dsSchreibfehler},
      {"fails after 1000 bytes", 1, 1000, dsSchreibfehler},
      {"rename fails", 2, 0, dsSchreibfehler},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Umgebung u;
    const std::string alt = u.Datei("doc.wkn", Dokument(5));
    TWKN_File w;
    DokumentFuellen(w, 9, 5, 1, "");
    w.setFileSinkFactory(
        [&](const std::string& p) { return std::make_unique<Fehlschicht>(p, f.art, f.grenze); });
    w.Vorbereiten(alt, 5);
    w.Speichern();
    EXPECT_EQ(w.Status(), f.status);
    // The old document is unchanged byte for byte, and the folder count below shows no temporary
    // file was left.
    EXPECT_EQ(Lesen(alt), Dokument(5));
    // No temporary file stays behind.
    int dateien = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(u.ordner)) ++dateien;
    EXPECT_EQ(dateien, 1);
  }
}

TEST(WKNFile, SavingIntoAMissingFolderGivesNine) {
  Umgebung u;
  TWKN_File w;
  w.Vorbereiten(u.Pfad("fehlt/doc.wkn"), 5);
  w.Speichern();
  EXPECT_EQ(w.Status(), dsNichtAngelegt);
}

TEST(WKNFile, SavingIntoAReadOnlyFolderGivesNine) {
  Umgebung u;
  TWKN_File w;
  // The superuser ignores the folder's mode, so file creation could not be made to fail.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string ordner = qubtest::makeTempDir("schreibgeschuetzt");
  const std::string alt = platform::files::join(ordner, "doc.wkn");
  qubtest::writeFile(alt, Dokument(3));
  // The folder stays readable but not writable, so no new file can be made beside the old one.
  ASSERT_EQ(::chmod(ordner.c_str(), 0555), 0);
  w.Vorbereiten(alt, 5);
  w.Speichern();
  EXPECT_EQ(w.Status(), dsNichtAngelegt);
  ::chmod(ordner.c_str(), 0755);
  EXPECT_EQ(Lesen(alt), Dokument(3));
}

// Cut at every offset or with a count changed, a document never loads in part: a status or
// the stream's error, and the document keeps what it had.
TEST(WKNFile, DamagedDocumentsNeverLoadInPart) {
  Umgebung u;
  TWKN_File quelle;
  // The source is written by the writer itself: 10 symbols, 6 arrows and 2 frames without
  // pictures.
  DokumentFuellen(quelle, 10, 6, 2, "");
  quelle.setClock([] { return kHeute; });
  quelle.Vorbereiten(u.Pfad("quelle.wkn"), 5);
  quelle.Speichern();
  const std::string doc = Lesen(u.Pfad("quelle.wkn"));

  TWKN_File w;
  ASSERT_EQ(OeffnenUndLaden(w, u.Datei("gut.wkn", Dokument(5))), dsOk);
  const auto* objekte = w.Objekte.get();
  const std::string vorher = Inhalt(*w.Objekte) + Rahmen(*w.Rahmenliste);
  const std::string probe = u.Pfad("probe.wkn");
  // When ganz is set the bytes may form a whole document, so a successful load is allowed. The
  // good file is then loaded again to restore the baseline, and its new diagram pointer is taken
  // over.
  auto pruefen = [&](const std::string& bytes, bool ganz) {
    std::uint8_t status = 0;
    try {
      // Written plainly: thousands of probes need no durable writes.
      std::ofstream(probe, std::ios::binary | std::ios::trunc) << bytes;
      status = OeffnenUndLaden(w, probe);
    } catch (const EStreamError&) {
      // 255 stands for an EStreamError, which also counts as a failed load.
      status = 255;
    }
    if (ganz && status == dsOk) {
      ASSERT_TRUE(OeffnenUndLaden(w, u.Pfad("gut.wkn")) == dsOk);
      objekte = w.Objekte.get();
      return;
    }
    ASSERT_NE(status, dsOk) << bytes.size();
    ASSERT_EQ(w.Objekte.get(), objekte);
    ASSERT_EQ(Inhalt(*w.Objekte) + Rahmen(*w.Rahmenliste), vorher);
  };
  // Every prefix shorter than the whole file must fail and change nothing.
  for (std::size_t n = 0; n < doc.size(); ++n) pruefen(doc.substr(0, n), false);

  TObjectStream rahmen;
  quelle.Rahmenliste->Speichern(rahmen);
  // The frame part, count included, is what the frame list's Speichern writes, and it sits at the
  // end of the file; so the 4-byte count begins at this offset.
  const std::size_t rahmenzahl = doc.size() - rahmen.Inhalt().size();
  struct Zahl {
    std::size_t ofs, breite;
  };
  for (Zahl z : {Zahl{218, 2}, Zahl{rahmenzahl, 4}})
    for (std::int64_t wert : {-32768LL, -1LL, 4LL, 2LL, 1LL, 0LL, 32767LL, 2147483647LL}) {
      std::string b = doc;
      // Writes the low bytes of wert in little-endian order; at width 2, the value 2147483647
      // becomes 0xFFFF, which reads as -1.
      for (std::size_t i = 0; i < z.breite; ++i) b[z.ofs + i] = static_cast<char>(wert >> (8 * i));
      pruefen(b, true);
    }
}
