// The overview's rows: the sort order as a table of keys, and the rows of a real window's
// elements (kinds, groups, the row vector's third connection, instruments, damaged names).
#include "qubra/output/uebersichtszeilen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qubra/elements/elementarten.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/reihenvektor.h"
#include "tests/qubra/output/geditfixture.h"

namespace qubra {
namespace {

// Each case gives the keys and the expected order as indices into them; for example "Linie",
// "Kreis", "Rechteck" yields 1, 0, 2 because Kreis sorts first. Eleven equal keys come back in the
// order of their indices read as text, so index 10 falls between 1 and 2. In the umlaut case,
// Übersicht sorts before Ufer and Uhr, as if Ü were U.
TEST(Uebersichtszeilen, ReihenfolgeNachSchluesseln) {
  struct Fall {
    const char* was;
    std::vector<std::string> schluessel;
    std::vector<int> reihe;
  };
  const std::vector<Fall> faelle = {
      {"empty", {}, {}},
      {"kind names", {"Linie", "Kreis", "Rechteck"}, {1, 0, 2}},
      {"case does not count", {"b", "A", "c", "B"}, {1, 0, 3, 2}},
      {"umlauts sort as German", {"Zeiger", "Übersicht", "Uhr", "Ufer"}, {1, 3, 2, 0}},
      {"equal keys: numbers as text",
       std::vector<std::string>(11, "Linie"),
       {0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"a longer key after its prefix", {"Linie 10", "Linie 1", "Linie 2"}, {1, 0, 2}},
      {"empty key first", {"x", ""}, {1, 0}},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Uebersichtsreihenfolge(f.schluessel), f.reihe) << f.was;
}

// Builds elements in a real output window supplied by the fixture, so the rows come from a live
// element list and group list.
class UebersichtszeilenFenster : public qubtest::Geditfixture {
 protected:
  // Creates an element of the given kind and sets its name and group number. It then adds the
  // element to the window's list and releases it from the unique_ptr, so it is not deleted when
  // this returns.
  TAnimationselement* Neu(Tgedit& f, std::uint8_t typ, const std::string& name, int gruppe = 0) {
    auto e = ElementErzeugen(typ, {10, 10}, {60, 60}, FarbeRot, FarbeBlau, false, &f);
    e->Name = name;
    e->Gruppe = gruppe;
    f.Elemente().Hinzufuegen(e.get());
    return e.release();
  }
  // Collects the row names in order, so a whole sort order can be compared in one expectation.
  static std::vector<std::string> Namen(const std::vector<TUebersichtszeile>& z) {
    std::vector<std::string> n;
    for (const auto& r : z) n.push_back(r.name);
    return n;
  }
};

TEST_F(UebersichtszeilenFenster, OrdnungenUndSpalten) {
  Tgedit* f = Fenster();
  // Group 0 already exists, and its name is read below as the standard. The new "Achsen" group
  // becomes number 1, which is the group l2 is given.
  f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("Achsen"));
  TAnimationselement* l2 = Neu(*f, etLinie, "Linie 2", 1);
  Neu(*f, etKreis, "Kreis 1");
  TAnimationselement* l1 = Neu(*f, etLinie, "Linie 1");
  Neu(*f, etGrossanzeige, "Anzeige");
  // Only these two connections change kind. Every other connection keeps its default, which the
  // row shows as "fixiert". The display element has no connections, so both of its columns show
  // "-".
  l2->VerbindungP1->Art = vaAbsolut;
  l1->VerbindungP2->Art = vaRelativ;
  const std::string standard = f->Ablauf().Gruppen.ElementAls<TElementgruppe>(0)->Name;

  struct Fall {
    TUebersichtsordnung ordnung;
    std::vector<std::string> namen;
  };
  const std::vector<Fall> faelle = {
      {TUebersichtsordnung::Position, {"Linie 2", "Kreis 1", "Linie 1", "Anzeige"}},
      {TUebersichtsordnung::Typ, {"Anzeige", "Kreis 1", "Linie 2", "Linie 1"}},
      {TUebersichtsordnung::Name, {"Anzeige", "Kreis 1", "Linie 1", "Linie 2"}},
      {TUebersichtsordnung::Gruppe, {"Linie 2", "Kreis 1", "Linie 1", "Anzeige"}},
  };
  for (const Fall& fall : faelle) {
    const auto zeilen = Uebersichtszeilen(f->Ablauf(), fall.ordnung);
    EXPECT_EQ(Namen(zeilen), fall.namen) << static_cast<int>(fall.ordnung);
    // Each row's element number must lead back to the element carrying the row's name, so it
    // indexes the window's element list in every order.
    for (const auto& z : zeilen) EXPECT_EQ(ElementAn(f->Elemente(), z.element)->Name, z.name);
  }
  // Checks the columns in position order, where row i is the i-th element added.
  const auto zeilen = Uebersichtszeilen(f->Ablauf(), TUebersichtsordnung::Position);
  ASSERT_EQ(zeilen.size(), 4u);
  EXPECT_EQ(zeilen[0].typ, "Linie");
  EXPECT_EQ(zeilen[0].gruppe, "Achsen");
  EXPECT_EQ(zeilen[0].p1, "absolut");
  EXPECT_EQ(zeilen[0].p2, "fixiert");
  EXPECT_EQ(zeilen[1].typ, "Kreis");
  EXPECT_EQ(zeilen[1].gruppe, standard);
  EXPECT_EQ(zeilen[2].p2, "relativ");
  EXPECT_EQ(zeilen[3].p1, "-");
  EXPECT_EQ(zeilen[3].p2, "-");
}

TEST_F(UebersichtszeilenFenster, ReihenvektorZeigtDritteVerbindungUnterP2) {
  Tgedit* f = Fenster();
  auto* r = static_cast<TReihenvektor*>(Neu(*f, etReihenvektor, "Reihe"));
  Neu(*f, etKreis, "Kreis");
  r->VerbindungP2->Art = vaRelativ;
  r->VerbindungP3->Art = vaNachlaeufer;
  for (const auto o : {TUebersichtsordnung::Position, TUebersichtsordnung::Typ,
                       TUebersichtsordnung::Name, TUebersichtsordnung::Gruppe}) {
    const auto zeilen = Uebersichtszeilen(f->Ablauf(), o);
    ASSERT_EQ(zeilen.size(), 2u);
    const auto& z = zeilen[0].name == "Reihe" ? zeilen[0] : zeilen[1];
    EXPECT_EQ(z.p2, "Nachläufer") << static_cast<int>(o);
  }
}

// An empty window yields no rows. Then 1000 circles are added: even numbers are named "gleich" and
// odd numbers get a 255-character name. Every seventh circle is given group 5, which does not
// exist. Each order must list every element exactly once, with none lost or doubled among the
// equal keys.
TEST_F(UebersichtszeilenFenster, LeeresFensterLangeUndGleicheNamenTausendElemente) {
  Tgedit* f = Fenster();
  EXPECT_TRUE(Uebersichtszeilen(f->Ablauf(), TUebersichtsordnung::Name).empty());
  const std::string lang(255, 'x');
  for (int i = 0; i < 1000; ++i) Neu(*f, etKreis, i % 2 ? lang : "gleich", i % 7 == 0 ? 5 : 0);
  for (const auto o : {TUebersichtsordnung::Position, TUebersichtsordnung::Typ,
                       TUebersichtsordnung::Name, TUebersichtsordnung::Gruppe}) {
    const auto zeilen = Uebersichtszeilen(f->Ablauf(), o);
    ASSERT_EQ(zeilen.size(), 1000u);
    std::vector<bool> gesehen(1000);
    for (const auto& z : zeilen) gesehen[static_cast<std::size_t>(z.element)] = true;
    EXPECT_EQ(std::count(gesehen.begin(), gesehen.end(), true), 1000);
  }
  // A group number past the list (a damaged file) shows no group name.
  EXPECT_EQ(Uebersichtszeilen(f->Ablauf(), TUebersichtsordnung::Position)[0].gruppe, "");
}

}  // namespace
}  // namespace qubra
