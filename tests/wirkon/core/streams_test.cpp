/*
 * Tests the object stream's byte format and its error handling. A nil pointer is one zero byte, a
 * new object is tag 1 with a 32-bit number and a length-prefixed class name, and a back-reference
 * is tag 2 with a number. Text is cut to 255 bytes, and the tests also cover the font record, file
 * opening, the nesting limit and cleanup after failed loads. The helpers Bytes, Int32, Text and
 * Neu build the expected streams byte by byte so whole outputs can be compared, and Fehlertext
 * reads one object and returns its exception message.
 */
#include "wirkon/core/streams.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/testenv.h"
#include "tests/wirkon/core/testobjekte.h"
#include "wirkon/core/zustream.h"

using namespace wirkon::core;
using namespace wirkon::core::test;

namespace {

class Stream : public ::testing::Test {
 protected:
  // Runs before every test of the fixture; reading a new object looks its class name up among the
  // registered classes, so built-in and test classes must be registered before any stream is read.
  void SetUp() override { KlassenRegistrieren(); }
};

// Each value is cast to char, so the values 0 to 255 each become exactly one byte.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// Little-endian, lowest byte first: Int32(3) gives 03 00 00 00, and Int32(-5) gives FB FF FF FF.
std::string Int32(std::int32_t v) {
  return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF});
}

// One length byte, then the raw bytes; the length is the byte count cast to char, so this only
// encodes strings of up to 255 bytes correctly.
std::string Text(const std::string& ascii) { return static_cast<char>(ascii.size()) + ascii; }

// The expected start of a new object: tag 1, its number, its class name.
std::string Neu(std::int32_t nummer, const std::string& klasse) {
  return Bytes({1}) + Int32(nummer) + Text(klasse);
}

// Only EStreamError is caught; any other exception leaves the test, and a read that throws nothing
// yields "kein Fehler".
std::string Fehlertext(const std::string& daten) {
  TObjectStream s(daten);
  try {
    s.ObjektLesen();
  } catch (const EStreamError& e) {
    return e.what();
  }
  return "kein Fehler";
}

}  // namespace

TEST_F(Stream, NilIsTheSingleByteZero) {
  TObjectStream w;
  w.ObjektSchreiben(nullptr);
  EXPECT_EQ(w.Inhalt(), Bytes({0}));
  TObjectStream r(Bytes({0}));
  EXPECT_EQ(r.ObjektLesen(), nullptr);
}

// The arrow is reached from a's outgoing list and from b's incoming list. Numbers are handed out
// in write order: list 1, element 2, arrow 3, its corner list 4, second list 5, element 6. The
// second time the arrow appears, only tag 2 and number 3 are written.
TEST_F(Stream, ArrowSharedByTwoListsIsWrittenOnceThenReferenced) {
  TTestSymbol a({0, 0}, oaKonstante, "a"), b({100, 0}, oaFunktionsgroesse, "b");
  TPfeil pfeil(&a, sgKlein, nullptr, {0, 0});
  pfeil.ZielSetzen(&b);

  TObjectStream w;
  // The reader at the second stream must be set to the same version, or it would expect bytes that
  // were never written.
  w.FormatversionSetzen(3);  // no colour bytes
  w.ObjektSchreiben(a.Ausgangspfeile.get());
  w.ObjektSchreiben(b.Eingangspfeile.get());

  // The arrow's body as written: two zero bytes, the oaPfeil kind byte and a new empty corner list
  // numbered 4, closed by a zero byte.
  std::string pfeilDaten = Bytes({0, 0, oaPfeil}) + Neu(4, "TListeVonEckpunkten") + Bytes({0});
  std::string erwartet = Neu(1, "TListeVonPfeilen") + Neu(2, "TPfeilInListe") + Neu(3, "TPfeil") +
                         pfeilDaten + Bytes({0}) +  // end of the first list
                         Neu(5, "TListeVonPfeilen") + Neu(6, "TPfeilInListe") + Bytes({2}) +
                         Int32(3) + Bytes({0});  // back-reference to the arrow
  EXPECT_EQ(w.Inhalt(), erwartet);

  TObjectStream r(w.Inhalt());
  r.FormatversionSetzen(3);
  auto eins = r.BesitzLesen<TListeVonPfeilen>();
  auto zwei = r.BesitzLesen<TListeVonPfeilen>();
  ASSERT_TRUE(eins && zwei && eins->Erster && zwei->Erster);
  EXPECT_NE(eins->Erster->Pfeil, nullptr);
  EXPECT_EQ(eins->Erster->Pfeil, zwei->Erster->Pfeil);  // one shared arrow object
  // The arrow itself has no owner here: the stream frees it and reports it as stray.
  EXPECT_THROW(r.WaisenPruefen(), EStreamError);
}

TEST_F(Stream, ReferenceErrorsCarryTheirMessages) {
  // Tag 2 with a number never defined.
  EXPECT_EQ(Fehlertext(Bytes({2}) + Int32(7)), "Ungültige Objekt-ID");
  // A misspelt class name.
  EXPECT_EQ(Fehlertext(Neu(1, "TPfiel")), "Klasse nicht registriert");
  // Names compare exactly.
  EXPECT_EQ(Fehlertext(Neu(1, "tpfeil")), "Klasse nicht registriert");
  // A back-reference to an object defined before resolves.
  TObjectStream s(Neu(1, "TEckpunkt") + Int32(0) + Bytes({2}) + Int32(1));
  // The eckpunkt body is the four bytes of Int32(0); the second read resolves tag 2 with number 1
  // to this same pointer.
  TStreamableObject* e = s.ObjektLesen();
  EXPECT_EQ(s.ObjektLesen(), e);
}

// Tag 9 is handled like tag 1, and the number -5 is kept exactly as read, so the back-reference -5
// finds the object. The body 0x00020001 reads as x 1 from the low 16 bits and y 2 from the high 16
// bits.
TEST_F(Stream, AnyOtherTagIsANewObjectAndNumbersAreTakenAsRead) {
  TObjectStream s(Bytes({9}) + Int32(-5) + Text("TEckpunkt") + Int32(0x00020001) + Bytes({2}) +
                  Int32(-5));
  auto* e = dynamic_cast<TEckpunkt*>(s.ObjektLesen());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Punkt(), (TPoint{1, 2}));
  EXPECT_EQ(s.ObjektLesen(), e);
}

// 300 characters give a length byte of 255 and 255 bytes of text; "Größe" is 7 bytes in UTF-8 but
// is written as 5. That makes 1 + 255 + 1 + 5 = 262 bytes, with the second length byte at index
// 256.
TEST_F(Stream, TextIsCutTo255Characters) {
  TObjectStream w;
  w.TextSchreiben(std::string(300, 'x'));
  w.TextSchreiben("Größe");
  std::string daten = w.Inhalt();
  ASSERT_EQ(daten.size(), 1u + 255u + 1u + 5u);
  EXPECT_EQ(static_cast<unsigned char>(daten[0]), 255);
  EXPECT_EQ(static_cast<unsigned char>(daten[256]), 5);  // CP1252: one byte per character
  TObjectStream r(daten);
  EXPECT_EQ(r.TextLesen(), std::string(255, 'x'));
  EXPECT_EQ(r.TextLesen(), "Größe");
  // A length byte of zero reads as an empty string.
  TObjectStream leer(Bytes({0}));
  EXPECT_EQ(leer.TextLesen(), "");
}

// The record is 41 bytes: the first two bytes come before the face name, the name's length byte is
// at index 2, and the name occupies indices 3 to 33. The last byte holds the style, 5 here.
TEST_F(Stream, FontRecord) {
  TFont f;
  f.Name = "Ein sehr langer Schriftname über 31 Zeichen";
  f.SetSize(12);
  f.Color = 0x00123456;
  f.Style = TFont::fsBold | TFont::fsUnderline;
  TObjectStream w;
  SchriftSchreiben(w, f);
  std::string daten = w.Inhalt();
  ASSERT_EQ(daten.size(), 41u);
  EXPECT_EQ(static_cast<unsigned char>(daten[2]), 31);  // face name cut to 31
  EXPECT_EQ(daten.substr(3, 31), std::string("Ein sehr langer Schriftname \xFC"
                                             "be"));
  EXPECT_EQ(static_cast<unsigned char>(daten[40]), 5);

  TObjectStream r(daten);
  TFont g = SchriftLesen(r);
  EXPECT_EQ(g.Name, "Ein sehr langer Schriftname übe");
  EXPECT_EQ(g.Size(), 12);
  EXPECT_EQ(g.Height(), -16);
  EXPECT_EQ(g.Color, 0x00123456u);
  EXPECT_EQ(g.Style, 5);

  // The size decides over a stored height that does not fit it.
  daten[0] = static_cast<char>(-40);
  // Overwrites the first two bytes, little-endian, with the 16-bit value -40 (bytes D8 FF);
  // reading still gives -16, the height that follows from size 12.
  daten[1] = static_cast<char>(-1);
  TObjectStream r2(daten);
  EXPECT_EQ(SchriftLesen(r2).Height(), -16);
}

TEST_F(Stream, FileStreamsAndTheirOpenErrors) {
  std::string pfad = qubtest::scratchDir() + "/Graph.bin";
  {
    // The block ends before reading starts, so this writing stream is destroyed before the file is
    // opened again.
    TObjectStream w(pfad, TObjectStream::Modus::Schreiben);
    w.Int32Schreiben(-2);
    w.TextSchreiben("ok");
  }
  // Opening resolves the name without regard to case.
  TObjectStream r(qubtest::scratchDir() + "/graph.BIN", TObjectStream::Modus::Lesen);
  EXPECT_EQ(r.Int32Lesen(), -2);
  EXPECT_EQ(r.TextLesen(), "ok");
  // Both values have been consumed, so one more byte lies past the end of the data and reading it
  // throws.
  EXPECT_THROW(r.ByteLesen(), EDateiBeschaedigt);

  // A missing file throws EFOpenError on opening; a file in a folder that does not exist throws
  // EFCreateError on creation.
  EXPECT_THROW(TObjectStream(qubtest::scratchDir() + "/fehlt.bin", TObjectStream::Modus::Lesen),
               EFOpenError);
  EXPECT_THROW(
      TObjectStream(qubtest::scratchDir() + "/kein/ordner.bin", TObjectStream::Modus::Schreiben),
      EFCreateError);
}

// Each list header opens a new list whose first element is the next header, giving 5000 levels of
// nesting; the reader must stop at a smaller depth and throw EDateiBeschaedigt.
TEST_F(Stream, DeeplyNestedObjectsAreRefusedWithoutExhaustingTheStack) {
  std::string daten;
  for (int i = 1; i <= 5000; ++i) daten += Neu(i, "TListeVonEckpunkten");
  TObjectStream s(daten);
  EXPECT_THROW(s.ObjektLesen(), EDateiBeschaedigt);
}

// The first element, a TEckpunkt, loads; the second is a TListeVonPfeilen, the wrong class. The
// list is then freed, and number 1 no longer maps to any object.
TEST_F(Stream, AnObjectWhoseLoadFailsIsFreedAndForgotten) {
  // A corner list whose second element is of the wrong class.
  std::string daten = Neu(1, "TListeVonEckpunkten") + Neu(2, "TEckpunkt") + Int32(0) +
                      Neu(3, "TListeVonPfeilen") + Bytes({0}) + Bytes({0});
  TObjectStream s(daten);
  EXPECT_THROW(s.ObjektLesen(), EStreamError);
  EXPECT_EQ(s.Objekttabelle().ObjektZuNummer(1), nullptr);
}

// NeuAufnehmen numbers from 1 upward and NummerVon(nullptr) is 0. Aufnehmen with a number already
// in use still adds an entry, making 3, but lookup returns the first entry, and a number never
// used gives nullptr.
TEST(ObjectList, NumbersAndLookups) {
  TEckpunkt a, b;
  TObjectList t;
  EXPECT_EQ(t.NeuAufnehmen(&a), 1);
  EXPECT_EQ(t.NeuAufnehmen(&b), 2);
  EXPECT_EQ(t.LetzteNummer, 2);
  EXPECT_EQ(t.NummerVon(&b), 2);
  EXPECT_EQ(t.NummerVon(nullptr), 0);
  t.Aufnehmen(2, &a);  // a later duplicate number: the first entry wins
  EXPECT_EQ(t.ObjektZuNummer(2), &b);
  EXPECT_EQ(t.ObjektZuNummer(3), nullptr);
  EXPECT_EQ(t.Anzahl(), 3u);
}
