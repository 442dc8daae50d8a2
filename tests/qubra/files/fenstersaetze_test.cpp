// The plain window records: framing, counts and the checks against damaged runs. Also built with
// the address and undefined-behaviour sanitizers, where a run cut at every offset and every
// count field changed must give 201 or the defined result.
#include "qubra/files/fenstersaetze.h"

#include <gtest/gtest.h>

#include <string>

#include "qubra/files/qubsave.h"
#include "tests/qubra/files/meldungsprotokoll.h"

namespace qubra {
namespace {

const TSatzversion kAktuell{4.93, 8};

TElementsatz Satz(std::uint8_t code, int posten = 0) {
  TElementsatz e;
  e.Satz = TSatz(Satzgroesse(code));
  e.Satz.U8(0, code);
  if (code == tcReihenvektor) e.Satz.U8(satz::RvAnzahl, static_cast<std::uint8_t>(posten));
  if (code == tcGraphenfenster)
    for (int i = 0; i < posten; ++i) e.Satz.U8(satz::GrNutzung + 2 * i, 1);
  for (int i = 0; i < posten; ++i)
    e.Posten.emplace_back(code == tcGraphenfenster ? Zuweisungssatzgroesse : Postengroesse);
  if (code == tcBenutzerBitmap) e.Bild = std::string("BILD");
  e.Zusatz = TSatz(Zusatzgroesse);
  e.Zusatz->I32(0, 1);
  return e;
}

// A window with two layers, two groups and one element of each further-record shape.
TFensterdaten Beispiel() {
  TFensterdaten d;
  d.Kopf.Titel = "Fall";
  d.Kopf.Fensterzustand = 9;
  d.Ebenen = {{"A", {}}, {"B", {}}};
  d.Gruppen = {{"G1", 1}, {"G2", 0}};
  d.Elemente.push_back(Satz(tcLinie));
  TElementsatz rv = Satz(tcReihenvektor, 3);
  rv.Satz.Kurz(satz::RvBildname, 255, "spitze.bmp");
  rv.Bild = std::string("RV");
  d.Elemente.push_back(rv);
  d.Elemente.push_back(Satz(tcGraphenfenster, 2));
  d.Elemente.push_back(Satz(tcBenutzerBitmap));
  d.Elemente.push_back(Satz(77));
  return d;
}

std::string Datei(const TFensterdaten& d) {
  ContainerSchreiber w(typname::Ausgabefenster, 0);
  FensterdatenSchreiben(w, d);
  return w.Inhalt();
}

int Lesen(std::string bytes, TFensterdaten& aus, const TSatzversion& v = kAktuell) {
  ContainerLeser r;
  // The header's size follows the bytes, so that a cut run reaches the record reader.
  if (bytes.size() >= TDateikopf::kGroesse) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(n >> (8 * i));
  }
  if (r.DatenOeffnen(std::move(bytes), typname::Ausgabefenster) != 1) return 201;
  return FensterdatenLesen(r, v, aus);
}

TEST(Fenstersaetze, RunReadsBackAsWritten) {
  qubtest::Meldungsprotokoll protokoll;
  const TFensterdaten d = Beispiel();
  const std::string bytes = Datei(d);
  TFensterdaten e;
  ASSERT_EQ(Lesen(bytes, e), 1);
  EXPECT_EQ(e.Kopf.Titel, "Fall");
  EXPECT_EQ(e.Kopf.Satzanzahl, 4);
  EXPECT_EQ(e.Kopf.Elementanzahl, 5);
  ASSERT_EQ(e.Ebenen.size(), 2u);
  EXPECT_EQ(e.Gruppen[1].Name, "G2");
  EXPECT_EQ(e.Gruppen[1].Sichtbar, 0);
  ASSERT_EQ(e.Elemente.size(), 5u);
  EXPECT_EQ(e.Elemente[1].Posten.size(), 3u);
  EXPECT_EQ(e.Elemente[1].Bild, "RV");
  EXPECT_EQ(e.Elemente[2].Posten.size(), 2u);
  EXPECT_EQ(e.Elemente[3].Bild, "BILD");
  EXPECT_EQ(e.Elemente[4].Satz.Groesse(), 748u);
  for (const auto& el : e.Elemente) EXPECT_EQ(el.Zusatz->I32(0), 1);
  EXPECT_EQ(Datei(e), bytes);
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST(Fenstersaetze, HeadAndRecordSizes) {
  qubtest::Meldungsprotokoll protokoll;
  const std::string bytes = Datei(Beispiel());
  // Header 38, then the head's length at 40 and the head itself at 44.
  auto i32 = [&](std::size_t o) {
    return static_cast<std::int32_t>(std::uint8_t(bytes[o]) | std::uint8_t(bytes[o + 1]) << 8 |
                                     std::uint8_t(bytes[o + 2]) << 16 |
                                     std::uint8_t(bytes[o + 3]) << 24);
  };
  EXPECT_EQ(i32(40), 574);
  EXPECT_EQ(std::uint8_t(bytes[44 + 2]), 4);  // title length
  EXPECT_EQ(bytes.substr(44 + 3, 4), "Fall");
  EXPECT_EQ(i32(44 + 558), 2);
  EXPECT_EQ(i32(44 + 566), 2);
  // Each frame starts at the next multiple of 4.
  const std::size_t ebene = 44 + 576;
  EXPECT_EQ(i32(ebene), 512);
  EXPECT_EQ(i32(ebene + 516), 512);
  EXPECT_EQ(i32(ebene + 2 * 516), 257);
  constexpr std::size_t groessen[] = {748, 748, 981, 752,  794,  750,  748, 802,  748,  1057, 1300,
                                      872, 963, 866, 1281, 1927, 1004, 749, 1015, 1019, 803};
  for (std::uint8_t c = 0; c < Typcodeanzahl; ++c) EXPECT_EQ(Satzgroesse(c), groessen[c]);
  EXPECT_EQ(TypcodeVonElementtyp(28), 255);
  EXPECT_EQ(TypcodeVonElementtyp(16), tcBreitpfeilNeu);
}

TEST(Fenstersaetze, DamagedCountsGive201AndAMessage) {
  struct Fall {
    const char* name;
    void (*aendern)(TFensterdaten&);
  };
  const Fall faelle[] = {
      {"over 1000 elements", [](TFensterdaten& d) { d.Kopf.Elementanzahl = 1001; }},
      {"256 groups", [](TFensterdaten& d) { d.Kopf.Gruppenanzahl = 256; }},
      {"negative layer count", [](TFensterdaten& d) { d.Kopf.Ebenenanzahl = -1; }},
      {"count at 0 below layers and groups", [](TFensterdaten& d) { d.Kopf.Satzanzahl = 3; }},
      {"row vector without items",
       [](TFensterdaten& d) { d.Elemente[1].Satz.U8(satz::RvAnzahl, 0); }},
      {"further records below the reader's",
       [](TFensterdaten& d) { d.Elemente[2].Satz.U16(satz::Folgesaetze, 2); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    qubtest::Meldungsprotokoll protokoll;
    // Written, then the count patched in the bytes (the writer itself writes true counts).
    TFensterdaten d = Beispiel();
    std::string bytes = Datei(d);
    TFensterdaten gelesen;
    ASSERT_EQ(Lesen(bytes, gelesen), 1);
    f.aendern(gelesen);
    // Patch the head and element records in place by re-serialising without the count fix-up.
    ContainerSchreiber w(typname::Ausgabefenster, 0);
    w.BlockSchreiben(gelesen.Kopf.Schreiben().Bytes());
    for (const auto& e : gelesen.Ebenen) {
      TSatz s(Ebenensatzgroesse);
      s.Kurz(0, 255, e.Name);
      w.BlockSchreiben(s.Bytes());
    }
    for (const auto& g : gelesen.Gruppen) {
      TSatz s(Gruppensatzgroesse);
      s.Kurz(0, 255, g.Name);
      w.BlockSchreiben(s.Bytes());
    }
    for (const auto& e : gelesen.Elemente) {
      w.BlockSchreiben(e.Satz.Bytes());
      for (const auto& p : e.Posten) w.BlockSchreiben(p.Bytes());
      if (e.Bild) w.BlockSchreiben(*e.Bild);
      if (e.Zusatz) w.BlockSchreiben(e.Zusatz->Bytes());
    }
    TFensterdaten aus;
    EXPECT_EQ(Lesen(w.Inhalt(), aus), 201);
    ASSERT_FALSE(protokoll.texte().empty());
    EXPECT_EQ(protokoll.texte().back(), "Datei ist beschädigt");
  }
}

TEST(Fenstersaetze, LargerCountAtZeroSkipsThatManyRecords) {
  qubtest::Meldungsprotokoll protokoll;
  TFensterdaten d = Beispiel();
  d.Elemente.resize(1);
  ContainerSchreiber w(typname::Ausgabefenster, 0);
  TFensterkopf k = d.Kopf;
  k.Satzanzahl = 6;  // two layers, two groups, two records of a newer version
  k.Ebenenanzahl = 2;
  k.Gruppenanzahl = 2;
  k.Elementanzahl = 1;
  w.BlockSchreiben(k.Schreiben().Bytes());
  for (int i = 0; i < 4; ++i) w.BlockSchreiben(TSatz(Ebenensatzgroesse).Bytes());
  w.BlockSchreiben("neu");
  w.BlockSchreiben("neuer");
  TElementsatz e = Satz(tcKreis);
  e.Satz.U16(satz::Folgesaetze, 1);
  w.BlockSchreiben(e.Satz.Bytes());
  w.BlockSchreiben(e.Zusatz->Bytes());
  TFensterdaten aus;
  ASSERT_EQ(Lesen(w.Inhalt(), aus), 1);
  ASSERT_EQ(aus.Elemente.size(), 1u);
  EXPECT_EQ(aus.Elemente[0].Code(), tcKreis);
}

TEST(Fenstersaetze, RowVectorTakesAPictureOnlyWhenTheCountLeavesRoom) {
  qubtest::Meldungsprotokoll protokoll;
  // A writer that lost the picture file still wrote the name: items + extension only.
  TFensterdaten d;
  TElementsatz rv = Satz(tcReihenvektor, 2);
  rv.Satz.Kurz(satz::RvBildname, 255, "weg.bmp");
  d.Elemente = {rv, Satz(tcLinie)};
  TFensterdaten aus;
  ASSERT_EQ(Lesen(Datei(d), aus), 1);
  EXPECT_FALSE(aus.Elemente[0].Bild);
  ASSERT_TRUE(aus.Elemente[0].Zusatz);
  EXPECT_EQ(aus.Elemente[0].Zusatz->I32(0), 1);
  EXPECT_EQ(aus.Elemente[1].Code(), tcLinie);
}

TEST(Fenstersaetze, OldRunsHaveNoLayersAndNoExtension) {
  qubtest::Meldungsprotokoll protokoll;
  // Before 4.7 the head's layer and group counts are not read: the count at 0 is skipped whole.
  TFensterdaten d;
  d.Kopf.Ebenenanzahl = 9999;
  TElementsatz e = Satz(tcRechteck);
  e.Zusatz.reset();
  d.Elemente = {e, e};
  ContainerSchreiber w(typname::Ausgabefenster, 0);
  TFensterkopf k;
  k.Ebenenanzahl = 9999;
  k.Gruppenanzahl = -4;
  k.Elementanzahl = 2;
  w.BlockSchreiben(k.Schreiben().Bytes());
  for (const auto& el : d.Elemente) w.BlockSchreiben(el.Satz.Bytes());
  TFensterdaten aus;
  ASSERT_EQ(Lesen(w.Inhalt(), aus, {4.6, 0}), 1);
  EXPECT_EQ(aus.Elemente.size(), 2u);
  EXPECT_FALSE(aus.Elemente[0].Zusatz);
}

TEST(Fenstersaetze, ShortRecordsReadAsZeroWithinTheirBlock) {
  TSatz s(std::string_view("\x09\x01\x00", 3), Satzgroesse(tcText));
  EXPECT_EQ(s.Groesse(), 1057u);
  EXPECT_EQ(s.U16(1), 1);
  EXPECT_EQ(s.I32(1053), 0);
  EXPECT_EQ(s.Text(489, 256), "");
  // A length byte above the field and a text without its zero are cut at their field.
  TSatz t(30);
  t.U8(0, 200);
  t.Roh(1, std::string(29, 'x'));
  EXPECT_EQ(t.Kurz(0, 20), std::string(20, 'x'));
  EXPECT_EQ(t.Text(1, 5), "xxxxx");
  EXPECT_EQ(t.I32(28), 0x7878);
}

TEST(Fenstersaetze, CutAtEveryOffsetAndEveryCountChangedNeverCrashes) {
  qubtest::Meldungsprotokoll protokoll;
  const std::string bytes = Datei(Beispiel());
  for (std::size_t n = TDateikopf::kGroesse; n < bytes.size(); ++n) {
    TFensterdaten aus;
    EXPECT_EQ(Lesen(bytes.substr(0, n), aus), 201) << n;
  }
  // Every int16 and int32 count field of the head, and each element's counts, set to extremes.
  std::vector<std::size_t> zaehler = {44 + 0, 44 + 281, 44 + 558, 44 + 566};
  const std::size_t erstesElement = 44 + 576 + 2 * 516 + 2 * 264 + 4;
  zaehler.push_back(erstesElement + 1);
  for (const std::size_t o : zaehler) {
    for (const std::uint32_t wert : {0u, 1u, 255u, 1000u, 1001u, 0x7FFFu, 0xFFFFu, 0xFFFFFFFFu}) {
      std::string b = bytes;
      for (int i = 0; i < 4 && o + i < b.size(); ++i) b[o + i] = static_cast<char>(wert >> (8 * i));
      TFensterdaten aus;
      const int code = Lesen(b, aus);
      EXPECT_TRUE(code == 1 || code == 201) << o << " " << wert;
    }
  }
}

}  // namespace
}  // namespace qubra
