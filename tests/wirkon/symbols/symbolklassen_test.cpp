// Defaults, stored records, loading and the arrow rules and status texts of the nine kinds.
#include "wirkon/symbols/symbolklassen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "platform/gdi/devicecontext.h"
#include "tests/wirkon/symbols/testsymbole.h"
#include "wirkon/symbols/gdischrift.h"

using namespace wirkon::core;
using namespace wirkon::symbols;
using namespace wirkon::symbols::test;

namespace {

// Each test first registers all kinds through AllesRegistrieren.
class Symbolarten : public ::testing::Test {
 protected:
  void SetUp() override { AllesRegistrieren(); }
};

// The last line of Felder: the kind's own fields.
std::string Eigenes(const TSymbol& s) {
  // rfind gives npos when there is no newline, and npos + 1 wraps to 0, so the whole text is
  // returned; a text ending in a newline gives "", as the rate and text rows expect.
  std::string f = Felder(s);
  return f.substr(f.rfind('\n') + 1);
}

// --- Defaults ------------------------------------------------------------------------------

struct Vorgabe {
  // One row per kind of the values a new symbol numbered 3 must have, with size class mittel at
  // (120, 80).
  TObjektart art;
  const char* klasse;
  const char* name;
  const char* abgeleitet;
  const char* beschreibung;
  // The positions of the name, the derived name and the description; only the measured and control
  // values put the name at 2.
  int namePos, abgPos, beschrPos;
  // Flags stored as ints: describe, show formula, output the value, output the derived value.
  int beschrZeigen, formelZeigen, ausgeben, abgAusgeben;
  const char* formel;
  int breite, hoehe;  // size class mittel; 0 for the text symbol (measured)
  // The initial state: 2 for all kinds except the takeover's 6; the status table maps 2 to "Neu
  // erzeugte …" and the takeover's 6 to needing both arrows.
  int zustand;
  const char* eigenes;
};

TEST_F(Symbolarten, DefaultsOfANewSymbolNumberThree) {
  const Vorgabe tabelle[] = {
      {oaKonstante, "TKonstante", "K3", "", "Konstante", 0, 0, 4, 1, 0, 0, 0, "3", 40, 40, 2,
       "Wertart 3 Wert [3]"},
      {oaFunktionsgroesse, "TFunktionsGroesse", "F3", "", "Funktionsgröße", 0, 0, 4, 0, 0, 1, 0, "",
       60, 40, 2, "Berechnungsart 0 Wenn [] Dann [] Sonst [] Gleichung []"},
      {oaSammelgroesse, "TSammelGroesse", "S3", "dS3", "Sammelgröße", 0, 0, 4, 0, 0, 1, 0, "", 110,
       56, 2, "Startwert [0] Wertart 3 Merk [0]"},
      {oaVeraenderungsgroesse, "TVeraenderungsGroesse", "V3", "dV3", "Veränderungsgröße", 0, 0, 4,
       0, 0, 1, 0, "", 105, 57, 2, ""},
      {oaMesswert, "TMesswert", "M3", "", "Messwert", 2, 0, 4, 1, 0, 0, 0, "", 40, 40, 2,
       "Messart 0 Bereich 0 Kanal []"},
      {oaSteuerwert, "TSteuerwert", "ST3", "", "Steuerwert", 2, 0, 4, 1, 0, 0, 0, "", 40, 40, 2,
       "Relais 0 Bedingung []"},
      {oaWertuebernahme, "TWertUebernahme", "WertUebernahme3", "", "Wertübernahme", 0, 0, 4, 1, 0,
       0, 0, "", 40, 40, 6, "DurchBedingung 0 Nummer 1 Bedingung [1>4]"},
      {oaAusloeser, "TAusloeser", "Ausloeser3", "", "Auslöser", 0, 0, 4, 1, 0, 0, 0, "", 40, 40, 2,
       "Taste [a] Nummer 1"},
      {oaText, "TTextSymbol", "Text3", "", "", 0, 0, 0, 1, 0, 0, 0, "", 0, 0, 2, ""},
  };
  for (const auto& v : tabelle) {
    SCOPED_TRACE(v.klasse);
    // The number 3 shows up in the names, as in "K3" and "dS3", and as the constant's value "3".
    auto s = Neu(v.art, 3, sgMittel, {120, 80});
    ASSERT_TRUE(s);
    EXPECT_STREQ(s->ClassName(), v.klasse);
    EXPECT_EQ(s->Art, v.art);
    EXPECT_EQ(s->Name, v.name);
    EXPECT_EQ(s->AbgeleiteterName, v.abgeleitet);
    EXPECT_EQ(s->Beschreibung, v.beschreibung);
    EXPECT_EQ(s->NamePosition, v.namePos);
    EXPECT_EQ(s->AbgeleiteterNamePosition, v.abgPos);
    EXPECT_EQ(s->BeschreibungPosition, v.beschrPos);
    EXPECT_EQ(s->BeschreibungZeigen, v.beschrZeigen);
    EXPECT_EQ(s->FormelZeigen, v.formelZeigen);
    EXPECT_EQ(s->Ausgeben, v.ausgeben);
    EXPECT_EQ(s->AbgeleitetenAusgeben, v.abgAusgeben);
    EXPECT_EQ(s->Formel, v.formel);
    EXPECT_EQ(s->Zustand, v.zustand);
    EXPECT_EQ(Eigenes(*s), v.eigenes);
    // Common to all kinds.
    EXPECT_EQ(s->X, 120);
    EXPECT_EQ(s->Y, 80);
    EXPECT_EQ(s->Farbindex, 0);
    EXPECT_EQ(s->EigeneFarben, 0);
    EXPECT_EQ(s->Rahmenfarbe, clBlack);
    EXPECT_EQ(s->Hintergrundfarbe, clWhite);
    ASSERT_TRUE(s->Eingangspfeile && s->Ausgangspfeile);
    EXPECT_FALSE(s->Eingangspfeile->Erster || s->Ausgangspfeile->Erster);
    // The text symbol is always of class klein, its size measured from its text, so the table's 0
    // sizes are not checked.
    if (v.art == oaText) {
      EXPECT_EQ(s->Groesse, sgKlein);  // whatever size class was asked for
    } else {
      EXPECT_EQ(s->Groesse, sgMittel);
      EXPECT_EQ(s->Breite, v.breite);
      EXPECT_EQ(s->Hoehe, v.hoehe);
    }
  }
}

TEST_F(Symbolarten, NewConstantK3IsTheNumberThreeUntilEdited) {
  auto k = Neu(oaKonstante, 3);
  EXPECT_EQ(Als<TKonstante>(*k).Wert, "3");
  EXPECT_EQ(Als<TKonstante>(*k).Wertart, waZahl);
  EXPECT_EQ(k->Statustext(), "Neu erzeugte Konstante. Bitte noch bearbeiten!");
}

// The text symbol's size is the extent of its name in its own font, and GroesseSetzen changes
// neither its class nor its size.
TEST_F(Symbolarten, TextSymbolIsAsLargeAsItsTextAndKeepsThatSize) {
  auto t = Neu(oaText, 3);
  // A 1×1 image is enough: the device context only measures the text with the selected font.
  QImage bild(1, 1, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(bild);
  dc.select(GdiSchrift(t->NameFont));
  auto ausmass = dc.getTextExtent("Text3");
  ASSERT_GT(ausmass.cx, 0);
  EXPECT_EQ(t->Breite, ausmass.cx);
  EXPECT_EQ(t->Hoehe, ausmass.cy);

  for (auto g : {sgGross, sgMittel, sgKlein}) {
    t->GroesseSetzen(g);
    EXPECT_EQ(t->Groesse, sgKlein);
    EXPECT_EQ(t->Breite, ausmass.cx);
    EXPECT_EQ(t->Hoehe, ausmass.cy);
  }
  // The other kinds follow the size table.
  auto k = Neu(oaKonstante);
  // At class gross a constant is 56 wide, against 40 at mittel in the defaults table.
  k->GroesseSetzen(sgGross);
  EXPECT_EQ(k->Breite, 56);
}

// Neu yields no symbol for the arrow and frame kinds.
TEST_F(Symbolarten, NoSymbolForArrowAndFrameKinds) {
  EXPECT_EQ(Neu(oaPfeil), nullptr);
  EXPECT_EQ(Neu(oaRahmen), nullptr);
}

// --- Stored records ------------------------------------------------------------------------

struct Satz {
  const char* fall;
  TObjektart art;
  std::function<void(TSymbol&)> setzen;
  std::string bytes;  // after Zustand
};

TEST_F(Symbolarten, StoredBytesAfterZustand) {
  using namespace std::string_literals;
  // Rows with no setter check the defaults; the s suffix makes the whole literal a std::string, so
  // rows containing a zero byte are not cut short at it.
  const Satz tabelle[] = {
      {"constant", oaKonstante, {}, ""},
      {"function quantity", oaFunktionsgroesse, {}, ""},
      {"rate", oaVeraenderungsgroesse, {}, ""},
      {"text", oaText, {}, ""},
      {"stock",
       oaSammelgroesse,
       {},
       "\x01"
       "0"},
      {"stock, CP1252 start value", oaSammelgroesse,
       [](TSymbol& s) { Als<TSammelGroesse>(s).Startwert = "ä+1"; }, "\x03\xe4+1"},
      {"takeover",
       oaWertuebernahme,
       {},
       "\x00\x01\x03"
       "1>4"s},
      {"takeover by condition", oaWertuebernahme,
       [](TSymbol& s) {
         // A takeover by condition with trigger number 3 and a condition of its own.
         auto& w = Als<TWertUebernahme>(s);
         w.DurchBedingung = 1;
         w.Ausloesernummer = 3;
         w.Bedingung = "t>2";
       },
       "\x01\x03\x03t>2"},
      {"trigger",
       oaAusloeser,
       {},
       "\x01"
       "a"
       "\x01"},
      {"trigger without key", oaAusloeser,
       [](TSymbol& s) {
         // An empty key is still stored, with the trigger number 4.
         Als<TAusloeser>(s).Taste = "";
         Als<TAusloeser>(s).Ausloesernummer = 4;
       },
       "\x00\x00\x04"s},
      {"trigger key cut to one character", oaAusloeser,
       [](TSymbol& s) { Als<TAusloeser>(s).Taste = "äb"; }, "\x01\xe4\x01"},
      {"measured value", oaMesswert, {}, "\x00\x00\x00"s},
      {"measured voltage", oaMesswert,
       [](TSymbol& s) {
         // A voltage measurement with range 2 on channel "2".
         auto& m = Als<TMesswert>(s);
         m.Messart = maSpannung;
         m.Messbereich = 2;
         m.Kanal = "2";
       },
       "\x03\x02\x01"
       "2"},
      {"control value", oaSteuerwert, {}, "\x00\x00"s},
      {"control relay", oaSteuerwert,
       [](TSymbol& s) {
         // A control value that switches a relay under a condition.
         Als<TSteuerwert>(s).RelaisSchalten = 1;
         Als<TSteuerwert>(s).Bedingung = "M1>2";
       },
       "\x01\x04M1>2"},
  };
  for (const auto& f : tabelle) {
    SCOPED_TRACE(f.fall);
    auto s = Neu(f.art);
    if (f.setzen) f.setzen(*s);
    // EigeneFelder gives only the kind's own bytes, so the common fields do not appear in the
    // expected strings.
    EXPECT_EQ(EigeneFelder(*s), f.bytes);
  }
}

// A diagram with every kind, non-default fields and arrows.
// Returns the constant, which carries own colours.
TSymbol* VollesDiagramm(TListeVisuellerObjekte& d) {
  // The constant gets class gross, the stock klein at y = -3 and the rest mittel, so several size
  // classes and a negative coordinate pass through the stream.
  auto* k = Einfuegen(d, Neu(oaKonstante, 1, sgGross, {10, 10}));
  k->Formel = "Schieber (K1);";
  Als<TKonstante>(*k).Wertart = waSchieber;
  // A slider constant keeps an empty Wert, matching what loading derives from "Schieber (K1);" in
  // the loading table, so the loaded copy compares equal.
  Als<TKonstante>(*k).Wert.clear();
  k->Zustand = szGueltig;
  k->Farbindex = 1;
  k->EigeneFarben = 1;
  k->Rahmenfarbe = RGB(1, 2, 3);
  k->Hintergrundfarbe = RGB(4, 5, 6);
  auto* f = Einfuegen(d, Neu(oaFunktionsgroesse, 1, sgMittel, {60, 10}));
  // The parts are set to agree with the formula, since the loading table shows that loading
  // derives them again from Formel.
  f->Formel = "0; if t > 5 then F1:=K1*2";
  auto& fg = Als<TFunktionsGroesse>(*f);
  fg.Berechnungsart = baBedingung;
  fg.Wenn = "t > 5";
  fg.Dann = "K1*2";
  fg.Sonst = "0";
  // A font of its own, so name, size and style also pass through the stream.
  f->NameFont.Name = "Arial";
  f->NameFont.SetSize(12);
  f->NameFont.Style = TFont::fsBold | TFont::fsItalic;
  auto* g = Einfuegen(d, Neu(oaSammelgroesse, 1, sgKlein, {200, -3}));
  g->Formel = "F1-S1";
  // A slider start value with waSchieber, as loading derives from "Schieber(S1)"; Merk stays "0"
  // for a slider in the loading table too.
  Als<TSammelGroesse>(*g).Startwert = "Schieber(S1)";
  Als<TSammelGroesse>(*g).Wertart = waSchieber;
  auto* v = Einfuegen(d, Neu(oaVeraenderungsgroesse, 1, sgGross, {300, 300}));
  v->Formel = "S1*2";
  // A non-default output flag on the rate.
  v->AbgeleitetenAusgeben = 1;
  auto* m = Einfuegen(d, Neu(oaMesswert, 1, sgMittel, {400, 20}));
  Als<TMesswert>(*m).Messart = maSpannung;
  Als<TMesswert>(*m).Messbereich = 3;
  Als<TMesswert>(*m).Kanal = "x";
  auto* st = Einfuegen(d, Neu(oaSteuerwert, 1, sgMittel, {500, 20}));
  Als<TSteuerwert>(*st).RelaisSchalten = 1;
  Als<TSteuerwert>(*st).Bedingung = "M1>2";
  auto* w = Einfuegen(d, Neu(oaWertuebernahme, 1, sgMittel, {600, 20}));
  Als<TWertUebernahme>(*w).DurchBedingung = 1;
  Als<TWertUebernahme>(*w).Bedingung = "t>=1";
  auto* a = Einfuegen(d, Neu(oaAusloeser, 1, sgKlein, {700, 20}));
  Als<TAusloeser>(*a).Taste = "z";
  Als<TAusloeser>(*a).Ausloesernummer = 3;
  auto* t = Einfuegen(d, Neu(oaText, 1, sgKlein, {800, 700}));
  t->Name = "Größe über Zeit";
  // The name was changed after creation, so the size is measured again to match it.
  Als<TTextSymbol>(*t).GroesseBerechnen();

  Pfeil(d, k, f);
  Pfeil(d, f, g);
  // The rule table lets a stock accept an arrow from itself.
  Pfeil(d, g, g);  // a stock onto itself
  Pfeil(d, g, v);
  Pfeil(d, v, w);
  Pfeil(d, w, g);
  Pfeil(d, m, st);
  // The constant is returned because the version 3 pass has to drop its own colours from the
  // expected diagram.
  return k;
}

// Writes the whole diagram in the given format version and returns the stream's bytes.
std::string Speichern(const TListeVisuellerObjekte& d, int version) {
  TObjectStream w;
  w.FormatversionSetzen(version);
  w.ObjektSchreiben(&d);
  return w.Inhalt();
}

// Reads a diagram the caller then owns; WaisenPruefen runs only after the whole diagram has been
// read.
std::unique_ptr<TListeVisuellerObjekte> Laden(const std::string& bytes, int version) {
  TObjectStream r(bytes);
  r.FormatversionSetzen(version);
  auto d = r.BesitzLesen<TListeVisuellerObjekte>();
  r.WaisenPruefen();
  return d;
}

// Each symbol in chain order with the kinds of its arrows' other ends.
std::vector<std::string> Beschreibung(const TListeVisuellerObjekte& d) {
  std::vector<std::string> z;
  for (auto* o = d.Erstes; o; o = o->Nachfolger) {
    auto* s = dynamic_cast<TSymbol*>(o);
    // Any object in the chain that is not a symbol is taken as an arrow and printed by the names
    // of its ends.
    if (!s) {
      auto* p = dynamic_cast<TPfeil*>(o);
      z.push_back("Pfeil " + p->Quelle->Name + " -> " + p->Ziel->Name);
      continue;
    }
    std::string pfeile = "ein:";
    for (auto* k = s->Eingangspfeile->Erster; k; k = k->Nachfolger)
      pfeile += " " + k->Pfeil->Quelle->Name;
    pfeile += " aus:";
    for (auto* k = s->Ausgangspfeile->Erster; k; k = k->Nachfolger)
      pfeile += " " + k->Pfeil->Ziel->Name;
    z.push_back(Felder(*s) + "\n" + pfeile);
  }
  return z;
}

// Version 5 runs first: the version 3 pass then resets the constant's colours in d, so a later
// version 5 pass would no longer see them.
TEST_F(Symbolarten, AllNineKindsRoundTripThroughTheObjectStream) {
  TListeVisuellerObjekte d;
  TSymbol* k = VollesDiagramm(d);
  for (int version : {5, 3}) {
    SCOPED_TRACE(version);
    std::string bytes = Speichern(d, version);
    // The bytes are written before the reset, so the stream gets the colours and has to leave them
    // out itself.
    if (version == 3) {  // keeps no own colours
      k->EigeneFarben = 0;
      k->Rahmenfarbe = clBlack;
      k->Hintergrundfarbe = clWhite;
    }
    auto geladen = Laden(bytes, version);
    ASSERT_TRUE(geladen);
    auto ist = Beschreibung(*geladen), soll = Beschreibung(d);
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < ist.size(); ++i) EXPECT_EQ(ist[i], soll[i]);
    // Writing the loaded diagram again gives the same bytes, so no field is lost or changed by a
    // reload.
    EXPECT_EQ(Speichern(*geladen, version), bytes);
  }
}

// --- Loading -------------------------------------------------------------------------------

struct Ladefall {
  const char* fall;
  TObjektart art;
  std::string text;  // Formel, or the stock's Startwert
  std::string eigenes;
};

// Places the "=" of ":=" at character 250 of a 255-character formula, beyond the parser's reach.
std::string GleichheitszeichenAn250() {
  std::string t = "0; if t>1 then F1:";
  // The 18-character head is padded with 231 x to 249 characters.
  t += std::string(249 - t.size(), 'x');
  t += "=";
  // The "=" makes 250 characters, and five 1s bring the total to 255.
  t += std::string(255 - t.size(), '1');
  return t;
}

// Loading chooses each kind's mode from its text: the constant and stock take slider mode only
// from a "Schieber" head, and the function quantity takes the condition mode only when
// BedingungZerlegen finds all the marks.
TEST_F(Symbolarten, LoadingDerivesModesFromTheFormulaText) {
  const std::string lang = GleichheitszeichenAn250();
  const Ladefall tabelle[] = {
      {"constant slider", oaKonstante, "schieber (K1);", "Wertart 2 Wert []"},
      {"constant 7 characters", oaKonstante, "Schiebe", "Wertart 3 Wert [Schiebe]"},
      {"constant number", oaKonstante, "1.5e3", "Wertart 3 Wert [1.5e3]"},
      {"stock slider", oaSammelgroesse, "Schieber(S1)",
       "Startwert [Schieber(S1)] Wertart 2 Merk [0]"},
      {"stock formula", oaSammelgroesse, "2*K1", "Startwert [2*K1] Wertart 3 Merk [2*K1]"},
      {"conditional", oaFunktionsgroesse, "0; if t > 5 then F1:=1",
       "Berechnungsart 1 Wenn [t > 5] Dann [1] Sonst [0] Gleichung []"},
      {"conditional without blanks", oaFunktionsgroesse, "x; if t>5 then F1:=1",
       "Berechnungsart 1 Wenn [t>5] Dann [1] Sonst [x] Gleichung []"},
      {"no =", oaFunktionsgroesse, "x; if t>5 then F1 1",
       "Berechnungsart 0 Wenn [] Dann [] Sonst [] Gleichung [x; if t>5 then F1 1]"},
      {"empty parts", oaFunktionsgroesse,
       "; if  then F1:=", "Berechnungsart 1 Wenn [] Dann [] Sonst [] Gleichung []"},
      {"slider", oaFunktionsgroesse, "Schieber (F1)",
       "Berechnungsart 2 Wenn [] Dann [] Sonst [] Gleichung []"},
      {"slider inside a condition", oaFunktionsgroesse, "Schieber (K1); if t>1 then F1:=2",
       "Berechnungsart 1 Wenn [t>1] Dann [2] Sonst [Schieber (K1)] Gleichung []"},
      {"= past 249", oaFunktionsgroesse, lang,
       "Berechnungsart 0 Wenn [] Dann [] Sonst [] Gleichung [" + lang + "]"},
      {"empty", oaFunktionsgroesse, "", "Berechnungsart 0 Wenn [] Dann [] Sonst [] Gleichung []"},
  };
  for (const auto& f : tabelle) {
    SCOPED_TRACE(f.fall);
    auto s = Neu(f.art);
    // A stock's mode comes from Startwert, not from Formel.
    if (f.art == oaSammelgroesse)
      Als<TSammelGroesse>(*s).Startwert = f.text;
    else
      s->Formel = f.text;
    // The derived fields are checked on the symbol Durchlauf returns, not on s.
    auto geladen = Durchlauf(*s);
    ASSERT_TRUE(geladen);
    EXPECT_EQ(Eigenes(*geladen), f.eigenes);
  }
}

// The key always takes two bytes, a length and one character, whatever the length byte says: with
// 0 the key is empty but its character byte is still read past.
TEST_F(Symbolarten, KeyLengthAboveOneReadsOneCharacterFromTwoBytes) {
  auto a = Neu(oaAusloeser);
  Als<TAusloeser>(*a).Ausloesernummer = 2;
  const std::string gut = Datensatz(*a);
  // 0, 1, 2, 5 and 255 cover an empty key, the exact length and lengths beyond the one character.
  for (std::uint8_t laenge : {0, 1, 2, 5, 255}) {
    SCOPED_TRACE(int(laenge));
    std::string bytes = gut;
    // Overwrites the key's length byte, which stands third from the end of the record.
    bytes[bytes.size() - 3] = static_cast<char>(laenge);
    // If the reader took more bytes than the record, it would read this nil reference as part of
    // it.
    bytes += '\0';  // a nil reference right after the record
    TObjectStream r(bytes);
    auto s = r.BesitzLesen<TSymbol>();
    ASSERT_TRUE(s);
    // Any length from 1 up gives the one stored character "a".
    EXPECT_EQ(Als<TAusloeser>(*s).Taste, laenge == 0 ? "" : "a");
    EXPECT_EQ(Als<TAusloeser>(*s).Ausloesernummer, 2);
    EXPECT_EQ(r.ObjektLesen(), nullptr);  // exactly the record was read
  }
}

// The byte fields load unchanged whatever their value, including values outside the named cases.
TEST_F(Symbolarten, AnyByteInTheSmallFieldsLoads) {
  for (std::uint8_t b : {0, 2, 3, 7, 9, 128, 255}) {
    SCOPED_TRACE(int(b));
    auto w = Neu(oaWertuebernahme);
    auto& wu = Als<TWertUebernahme>(*w);
    wu.DurchBedingung = b;
    wu.Ausloesernummer = b;
    w->Farbindex = b;
    auto geladen = Durchlauf(*w);
    ASSERT_TRUE(geladen);
    EXPECT_EQ(Als<TWertUebernahme>(*geladen).DurchBedingung, b);
    EXPECT_EQ(Als<TWertUebernahme>(*geladen).Ausloesernummer, b);
    EXPECT_EQ(geladen->Farbindex, b);
    // Set to szGueltig so Statustext describes the takeover; the next test shows that states with
    // no text give "".
    geladen->Zustand = szGueltig;
    // Only 1 means "by condition"; every other byte fires by the trigger number.
    EXPECT_EQ(geladen->Statustext(),
              b == 1 ? "Wertübernahme findet statt, wann immer 1>4 gilt."
                     : "Wertübernahme findet statt, wann immer Auslöser Nummer " +
                           std::to_string(b) + " gedrückt wird.");

    auto a = Neu(oaAusloeser);
    Als<TAusloeser>(*a).Ausloesernummer = b;
    auto ga = Durchlauf(*a);
    EXPECT_EQ(Als<TAusloeser>(*ga).Ausloesernummer, b);
  }
}

// States with no enumerator are kept as read and give an empty status text; the text symbol is
// skipped because its status text ignores the state.
TEST_F(Symbolarten, UnknownStatesLoadAndShowNoText) {
  for (TObjektart art : kAlleArten) {
    if (art == oaText) continue;  // its text does not depend on the state
    for (std::uint8_t z : {1, 9, 200, 255}) {
      SCOPED_TRACE(std::to_string(art) + "/" + std::to_string(z));
      auto s = Neu(art);
      // Any byte can be stored in Zustand through the cast, including values with no name.
      s->Zustand = static_cast<TSymbolzustand>(z);
      auto geladen = Durchlauf(*s);
      ASSERT_TRUE(geladen);
      EXPECT_EQ(geladen->Zustand, z);
      EXPECT_EQ(geladen->Statustext(), "");
    }
  }
}

// Every shorter prefix of a kind's record, from empty up to one byte short, must throw
// EDateiBeschaedigt instead of reading past the end.
TEST_F(Symbolarten, ARecordThatEndsEarlyIsADamagedDocument) {
  for (TObjektart art : kAlleArten) {
    SCOPED_TRACE(int(art));
    auto s = Neu(art);
    const std::string bytes = Datensatz(*s);
    for (std::size_t n = 0; n < bytes.size(); ++n)
      EXPECT_THROW(Lesen(bytes.substr(0, n)), EDateiBeschaedigt) << n;
    // The full record reads, so the throws above come from the cut alone.
    EXPECT_NO_THROW(Lesen(bytes));
  }
}

// The kind byte written must match the class read: a constant saved as a measured value and a text
// symbol saved as a constant are both refused.
TEST_F(Symbolarten, AClassWithAnotherKindByteIsRefused) {
  auto k = Neu(oaKonstante);
  k->Art = oaMesswert;
  EXPECT_THROW(Lesen(Datensatz(*k)), EDateiBeschaedigt);
  auto t = Neu(oaText);
  t->Art = oaKonstante;
  EXPECT_THROW(Lesen(Datensatz(*t)), EDateiBeschaedigt);
}

// --- Arrow rules ---------------------------------------------------------------------------

TEST_F(Symbolarten, ArrowRulesKindBySource) {
  // Rows: target kind; columns: source kind in kAlleArten order, then the target itself.
  struct Regel {
    // The target kind of the row.
    TObjektart art;
    bool sendet;
    // Columns 1 to 9 are fresh sources of each kind; column 10 is the target itself.
    const char* nimmt;  // '1' accepts, '.' refuses; 10 columns
  };
  // E.g. the control value accepts everything except a takeover and also accepts itself; the stock
  // is the only other kind that accepts an arrow from itself.
  const Regel tabelle[] = {
      //                                    K F S V M S W A T self
      {oaKonstante, true, /*              */
       "........."
       "."},
      {oaFunktionsgroesse, true, /*       */
       "111111111"
       "."},
      {oaSammelgroesse, true, /*          */
       "111111111"
       "1"},
      {oaVeraenderungsgroesse, true, /*   */
       "111111111"
       "."},
      {oaMesswert, true, /*               */
       "........."
       "."},
      {oaSteuerwert, false, /*            */
       "111111.11"
       "1"},
      {oaWertuebernahme, true, /*         */
       "111111.11"
       "."},
      {oaAusloeser, false, /*             */
       "........."
       "."},
      {oaText, false, /*                  */
       "........."
       "."},
  };
  for (const auto& r : tabelle) {
    auto ziel = Neu(r.art);
    // The check is made on fresh symbols without arrows, so only the kind decides.
    EXPECT_EQ(ziel->KannPfeilAussenden(), r.sendet) << int(r.art);
    // Each source is a new symbol of kind kAlleArten[i], with no arrows of its own.
    for (int i = 0; i < 9; ++i) {
      auto quelle = Neu(kAlleArten[i]);
      EXPECT_EQ(ziel->NimmtPfeilAn(*quelle), r.nimmt[i] == '1')
          << int(r.art) << " <- " << int(kAlleArten[i]);
    }
    // The target as its own source, which tests the self-arrow case in column 10.
    EXPECT_EQ(ziel->NimmtPfeilAn(*ziel), r.nimmt[9] == '1') << int(r.art) << " <- itself";
  }
}

// With arrows in place the answers also depend on the arrows already drawn, beyond the kind table.
TEST_F(Symbolarten, ArrowRulesWithArrowsInPlace) {
  TListeVisuellerObjekte d;
  auto* k = Einfuegen(d, Neu(oaKonstante, 1));
  auto* k2 = Einfuegen(d, Neu(oaKonstante, 2));
  auto* f = Einfuegen(d, Neu(oaFunktionsgroesse, 1));
  auto* g = Einfuegen(d, Neu(oaSammelgroesse, 1));
  auto* w = Einfuegen(d, Neu(oaWertuebernahme, 1));
  auto* st = Einfuegen(d, Neu(oaSteuerwert, 1));

  // The common rule: one arrow per source.
  Pfeil(d, k, f);
  // A second arrow from k to f is refused, while k2 as a new source is still accepted.
  EXPECT_FALSE(f->NimmtPfeilAn(*k));
  EXPECT_TRUE(f->NimmtPfeilAn(*k2));

  // A takeover: one input, one output, never back to the target of its output.
  EXPECT_TRUE(w->NimmtPfeilAn(*g));
  Pfeil(d, w, g);
  // With its output drawn, the takeover may send no further arrow.
  EXPECT_FALSE(w->KannPfeilAussenden());
  // The takeover refuses an input from the symbol its output already reaches.
  EXPECT_FALSE(w->NimmtPfeilAn(*g));  // g is the target of its output
  EXPECT_TRUE(w->NimmtPfeilAn(*k));
  Pfeil(d, k, w);
  // k's input is in place, so the input from k2 would be a second one.
  EXPECT_FALSE(w->NimmtPfeilAn(*k2));  // a second input
  // The common rule: never from a takeover whose input starts at the target.
  EXPECT_TRUE(g->NimmtPfeilAn(*f));
  auto* w2 = Einfuegen(d, Neu(oaWertuebernahme, 2));
  Pfeil(d, g, w2);
  // g refuses w2 because w2's input starts at g, while f, which is not that source, accepts it.
  EXPECT_FALSE(g->NimmtPfeilAn(*w2));  // w2's input starts at g
  EXPECT_TRUE(f->NimmtPfeilAn(*w2));

  // A control value takes one input.
  EXPECT_TRUE(st->NimmtPfeilAn(*k));
  Pfeil(d, k, st);
  // After its one input the control value refuses every further source.
  EXPECT_FALSE(st->NimmtPfeilAn(*k2));
}

// --- Status texts --------------------------------------------------------------------------

struct Statusfall {
  TObjektart art;
  std::function<void(TSymbol&)> setzen;
  std::string text;
};

// Stores any byte as the state, including values that have no enumerator.
void Zustand(TSymbol& s, std::uint8_t z) { s.Zustand = static_cast<TSymbolzustand>(z); }

// Sets only the state and leaves every other default, so the constant's rows show K1 with the
// value 1.
std::function<void(TSymbol&)> NurZustand(std::uint8_t z) {
  return [z](TSymbol& s) { Zustand(s, z); };
}

// A valid stock with formula "k*S1", the given output flags and either a number or a slider as its
// start value.
std::function<void(TSymbol&)> Sammel(int aus, int abg, bool schieber) {
  return [=](TSymbol& s) {
    Zustand(s, 0);
    s.Formel = "k*S1";
    s.Ausgeben = aus;
    s.AbgeleitetenAusgeben = abg;
    auto& g = Als<TSammelGroesse>(s);
    g.Startwert = schieber ? "Schieber(S1)" : "10";
    g.Wertart = schieber ? waSchieber : waZahl;
  };
}

// A valid rate with formula "sin(t)" and the given output flags.
std::function<void(TSymbol&)> Veraenderung(int aus, int abg) {
  return [=](TSymbol& s) {
    Zustand(s, 0);
    s.Formel = "sin(t)";
    s.Ausgeben = aus;
    s.AbgeleitetenAusgeben = abg;
  };
}

// A valid measured value with the given type, range and output flag.
std::function<void(TSymbol&)> Messung(std::uint8_t art, std::uint8_t bereich, int aus) {
  return [=](TSymbol& s) {
    Zustand(s, 0);
    Als<TMesswert>(s).Messart = art;
    Als<TMesswert>(s).Messbereich = bereich;
    s.Ausgeben = aus;
  };
}

// For each kind the valid state describes its fields, each known fault state has its own message,
// and the first state with no message gives an empty text.
TEST_F(Symbolarten, StatusTextsPerKindAndState) {
  // The stock rows share this prefix and append the output list: "S1", "dS1", "S1, dS1" or
  // "keine".
  const std::string summe = "Summiert S1 auf mit dS1 = k*S1;    Ausgabe in QUBRA: ";
  const Statusfall tabelle[] = {
      // Constant (K1, value 1).
      {oaKonstante, NurZustand(0), "Konstante:    K1 = 1"},
      {oaKonstante,
       [](TSymbol& s) {
         Zustand(s, 0);
         Als<TKonstante>(s).Wertart = waSchieber;
       },
       "Konstante \"K1\" ist ein Schieber in QUBRA."},
      {oaKonstante, NurZustand(2), "Neu erzeugte Konstante. Bitte noch bearbeiten!"},
      {oaKonstante, NurZustand(3), "Name der Konstante ist kein gültiger Name!"},
      {oaKonstante, NurZustand(4), "Wert der Konstanten ist keine gültige Zahl!"},
      {oaKonstante, NurZustand(5), ""},
      // Function quantity.
      {oaFunktionsgroesse,
       [](TSymbol& s) {
         Zustand(s, 0);
         s.Formel = "a+b";
       },
       "F1 berechnet sich zu:  F1 = a+b"},
      {oaFunktionsgroesse,
       [](TSymbol& s) {
         Zustand(s, 0);
         auto& f = Als<TFunktionsGroesse>(s);
         f.Berechnungsart = baBedingung;
         f.Wenn = "t>5";
         f.Dann = "1";
         f.Sonst = "0";
       },
       "F1 wird durch eine Bedingung bestimmt:     WENN  [ t>5 ]    DANN  [ F1 = 1 ]    "
       "SONST [ F1 = 0 ]"},
      {oaFunktionsgroesse,
       [](TSymbol& s) {
         Zustand(s, 0);
         Als<TFunktionsGroesse>(s).Berechnungsart = baSchieber;
       },
       "F1 ist ein Schieber in QUBRA."},
      {oaFunktionsgroesse, NurZustand(2), "Neu erzeugte Funktionsgröße. Bitte noch bearbeiten!"},
      {oaFunktionsgroesse, NurZustand(3), "Name der Funktionsgröße ist kein gültiger Name!"},
      {oaFunktionsgroesse, NurZustand(4), "Formel zur Berechnung der Funktionsgröße ist ungültig!"},
      {oaFunktionsgroesse, NurZustand(5), ""},
      // Stock: the four output combinations and a slider start value.
      {oaSammelgroesse, Sammel(1, 0, false), summe + "S1;     Startwert ist 10 ."},
      {oaSammelgroesse, Sammel(0, 1, false), summe + "dS1;     Startwert ist 10 ."},
      {oaSammelgroesse, Sammel(1, 1, false), summe + "S1, dS1;     Startwert ist 10 ."},
      {oaSammelgroesse, Sammel(0, 0, false), summe + "keine;     Startwert ist 10 ."},
      {oaSammelgroesse, Sammel(1, 0, true), summe + "S1;     Startwert ist ein Schieber in QUBRA."},
      {oaSammelgroesse, NurZustand(2), "Neu erzeugte Sammelgröße. Bitte noch bearbeiten!"},
      {oaSammelgroesse, NurZustand(3), "Name der Sammelgröße ist kein gültiger Name!"},
      {oaSammelgroesse, NurZustand(4), "Formel zur Berechnung ist ungültig!"},
      {oaSammelgroesse, NurZustand(5), "Der Startwert für die Integration ist ungültig!"},
      {oaSammelgroesse, NurZustand(6), ""},
      // Rate: the four output combinations.
      {oaVeraenderungsgroesse, Veraenderung(0, 0), "Differenziert V1 = sin(t)"},
      {oaVeraenderungsgroesse, Veraenderung(1, 0),
       "Differenziert V1 = sin(t), V1 wird in QUBRA ausgegeben."},
      {oaVeraenderungsgroesse, Veraenderung(0, 1),
       "Differenziert V1 = sin(t), dV1 wird in QUBRA ausgegeben."},
      {oaVeraenderungsgroesse, Veraenderung(1, 1),
       "Differenziert V1 = sin(t), V1, dV1 werden in QUBRA ausgegeben."},
      {oaVeraenderungsgroesse, NurZustand(2),
       "Neu erzeugte Veränderungsgröße. Bitte noch bearbeiten!"},
      {oaVeraenderungsgroesse, NurZustand(3), "Name der Veränderungsgröße ist kein gültiger Name!"},
      {oaVeraenderungsgroesse, NurZustand(4), "Formel zur Berechnung ist ungültig!"},
      {oaVeraenderungsgroesse, NurZustand(5), ""},
      // Value takeover.
      {oaWertuebernahme,
       [](TSymbol& s) {
         Zustand(s, 0);
         Als<TWertUebernahme>(s).Ausloesernummer = 3;
       },
       "Wertübernahme findet statt, wann immer Auslöser Nummer 3 gedrückt wird."},
      {oaWertuebernahme,
       [](TSymbol& s) {
         Zustand(s, 0);
         Als<TWertUebernahme>(s).DurchBedingung = 1;
         Als<TWertUebernahme>(s).Bedingung = "x>1";
       },
       "Wertübernahme findet statt, wann immer x>1 gilt."},
      {oaWertuebernahme, NurZustand(2), "Neu erzeugte Wertübernahme. Bitte noch bearbeiten!"},
      {oaWertuebernahme, NurZustand(6),
       "Die Wertübernahme benötigt noch je einen Eingangs- und Ausgangspfeil!"},
      {oaWertuebernahme, NurZustand(7), "Die Wertübernahme benötigt noch einen Eingangspfeil!"},
      {oaWertuebernahme, NurZustand(8), "Die Wertübernahme benötigt noch einen Ausgangspfeil!"},
      {oaWertuebernahme, NurZustand(3), ""},
      // Trigger.
      {oaAusloeser,
       [](TSymbol& s) {
         Zustand(s, 0);
         Als<TAusloeser>(s).Taste = "q";
         Als<TAusloeser>(s).Ausloesernummer = 2;
       },
       "Auslöser. Bei Druck der Taste \"q\" werden alle Wertübernahmen mit Nummer 2 ausgelöst."},
      {oaAusloeser, NurZustand(2), "Neu erzeugter Auslöser. Bitte noch bearbeiten!"},
      {oaAusloeser, NurZustand(3), ""},
      // Text symbol, whatever its state.
      {oaText, NurZustand(2), "Schriftart: Liberation Sans 8"},
      {oaText,
       [](TSymbol& s) {
         s.NameFont.Name = "Arial";
         s.NameFont.SetSize(12);
         s.NameFont.Style = TFont::fsBold | TFont::fsItalic | TFont::fsUnderline;
       },
       "Schriftart: Liberation Sans 12 fett kursiv unterstrichen"},
      {oaText,
       [](TSymbol& s) {
         Zustand(s, 0);
         s.NameFont.Style = TFont::fsItalic | TFont::fsStrikeOut;
       },
       "Schriftart: Liberation Sans 8 kursiv"},
      // Measured value: the six types.
      {oaMesswert, Messung(0, 0, 0), "Messwert M1. Es werden die Impulse eines Zählrades gezählt."},
      {oaMesswert, Messung(1, 0, 0), "Messwert M1. Es wird eine Strecke per Sonarmeter gemessen."},
      {oaMesswert, Messung(2, 0, 0), "Messwert M1. Es wird eine Mausmessung vorgenommen."},
      {oaMesswert, Messung(3, 2, 0),
       "Messwert M1. Es wird eine Spannung im Messbereich 0.1 Volt gemessen."},
      {oaMesswert, Messung(3, 3, 1),
       "Messwert M1. Es wird eine Spannung im Messbereich 0.01 Volt gemessen. Wird in QUBRA "
       "ausgegeben."},
      {oaMesswert, Messung(4, 1, 0), "Messwert M1. Es werden Impulse gezählt."},
      {oaMesswert, Messung(5, 0, 1),
       "Messwert M1. Ein Bitmuster wird eingelesen. Wird in QUBRA ausgegeben."},
      {oaMesswert, Messung(9, 9, 0), "Messwert M1. "},  // bytes of others
      {oaMesswert, NurZustand(2), "Neu erzeugter Messwert. Bitte noch bearbeiten!"},
      {oaMesswert, NurZustand(3), "Name des Messwertes ist kein gültiger Name!"},
      {oaMesswert, NurZustand(4), ""},
      // Control value.
      {oaSteuerwert, NurZustand(0), "Steuerwert ST1. Es wird ein Bitmuster ausgegeben."},
      {oaSteuerwert,
       [](TSymbol& s) {
         Zustand(s, 0);
         Als<TSteuerwert>(s).RelaisSchalten = 1;
         Als<TSteuerwert>(s).Bedingung = "M1>2";
         s.Ausgeben = 1;
       },
       "Steuerwert ST1. Ein Relais wird geschaltet, wenn M1>2 gilt. Wird in QUBRA ausgegeben."},
      {oaSteuerwert, NurZustand(2), "Neu erzeugter Steuerwert. Bitte noch bearbeiten!"},
      {oaSteuerwert, NurZustand(3), "Name des Steuerwertes ist kein gültiger Name!"},
      {oaSteuerwert, NurZustand(4), ""},
  };
  // The row number identifies a failing row, since rows carry no names.
  int zeile = 0;
  for (const auto& f : tabelle) {
    auto s = Neu(f.art);
    f.setzen(*s);
    EXPECT_EQ(s->Statustext(), f.text) << "row " << zeile;
    ++zeile;
  }
}

}  // namespace
