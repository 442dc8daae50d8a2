// The group and layer lists of a real output window without the form: a deleted group takes its
// elements through the delete command's repair (followers fixed, zero points dropped, master and
// graph references cleared, nothing left pointing at them), and the refusals at the limits.
#include "qubra/output/ebenenliste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

class Ebenenliste : public qubtest::Editierfixture {
 protected:
  Tgedit* DreiGruppen() {
    Tgedit* f = Fenster();
    f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("Weg"));
    f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("Rest"));
    return f;
  }
};

// Elements 0..4 in groups 0, 1, 2, 1, 2; group 1 (elements 1 and 3) goes.
TEST_F(Ebenenliste, GruppeLoeschenRepariertBezuege) {
  Tgedit* f = DreiGruppen();
  TGeditAblauf& a = f->Ablauf();
  std::vector<TAnimationselement*> e;
  const int gruppen[] = {0, 1, 2, 1, 2};
  for (int i = 0; i < 5; ++i) {
    e.push_back(Neu(*f, {10 + 50 * i, 10}, {40 + 50 * i, 40}, ("E" + std::to_string(i)).c_str()));
    e.back()->Gruppe = gruppen[i];
  }
  Folgt(*e[0], 1);  // a follower of a deleted element
  e[2]->VerbindungP1->Art = vaAbsolut;
  e[2]->VerbindungP1->AutoNullpunkt = 0;
  e[2]->VerbindungP1->BezugIndex = 3;  // its zero point relative to a deleted element
  Folgt(*e[4], 2);                     // a reference that moves down
  a.Masterelement = 3;
  a.BezugsGraphX = 1;
  a.BezugsGraphY = 4;
  e[2]->Ausgewaehlt = 1;
  e[3]->Ausgewaehlt = 1;
  f->Maus().AktuellesElement = e[3];
  f->Maus().GezogenerPunkt = &e[1]->P2;
  a.AktuelleGruppe = 2;

  ASSERT_TRUE(GruppeLoeschen(f->Maus(), 1));
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"E0", "E2", "E4"}));
  EXPECT_EQ(e[0]->VerbindungP1->Art, vaFixiert);
  EXPECT_EQ(e[0]->VerbindungP1->BezugIndex, -1);
  EXPECT_EQ(e[2]->VerbindungP1->Art, vaFixiert);
  EXPECT_EQ(e[2]->VerbindungP1->AutoNullpunkt, 1);
  EXPECT_EQ(e[2]->VerbindungP1->BezugIndex, -1);
  EXPECT_EQ(e[4]->VerbindungP1->Art, vaNachlaeufer);
  EXPECT_EQ(e[4]->VerbindungP1->BezugIndex, 1);
  EXPECT_EQ(a.Masterelement, -1);
  EXPECT_EQ(a.BezugsGraphX, -1);
  EXPECT_EQ(a.BezugsGraphY, 2);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  EXPECT_EQ(f->Maus().GezogenerPunkt, nullptr);
  // The others keep their selection; the later group comes down.
  EXPECT_TRUE(e[2]->Ausgewaehlt);
  EXPECT_EQ(e[2]->Gruppe, 1);
  EXPECT_EQ(e[4]->Gruppe, 1);
  EXPECT_EQ(a.Gruppen.Anzahl(), 2);
  EXPECT_EQ(a.Gruppen.ElementAls<TElementgruppe>(1)->Name, "Rest");
  EXPECT_EQ(a.AktuelleGruppe, 1);

  // What follows touches nothing that was freed: paint, a click, the delete command.
  SichtbarkeitAnwenden(f->Maus(), false);
  Klicken(f, {125, 25});
  f->ElementeLoeschen();
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"E0", "E4"}));
}

// A cut, then its emptied group deleted or moved: the paste cannot restore the old group numbers
// and pastes the copies into the current group instead.
TEST_F(Ebenenliste, SchnittNachGruppenaenderung) {
  const bool loeschen[] = {true, false};
  for (const bool l : loeschen) {
    SCOPED_TRACE(l ? "geloescht" : "verschoben");
    Tgedit* f = DreiGruppen();
    TAnimationselement* weg = Neu(*f, {10, 10}, {30, 30}, "Weg");
    weg->Gruppe = 1;
    TAnimationselement* rest = Neu(*f, {50, 10}, {70, 30}, "Rest");
    rest->Gruppe = 2;
    weg->Ausgewaehlt = 1;
    f->ElementeAusschneiden();
    ASSERT_EQ(form->Ausschneidefenster, &f->Ablauf());
    if (l)
      ASSERT_TRUE(GruppeLoeschen(f->Maus(), 1));
    else
      ASSERT_TRUE(GruppenTauschen(f->Maus(), 1, 2));
    EXPECT_EQ(form->Ausschneidefenster, nullptr);
    f->Ablauf().AktuelleGruppe = 0;
    f->ElementeEinfuegen();
    ASSERT_EQ(f->Elemente().Anzahl(), 2);
    EXPECT_EQ(An(*f, 0), rest);
    EXPECT_EQ(An(*f, 0)->Gruppe, 1);
    EXPECT_EQ(An(*f, 1)->Gruppe, 0);
    for (int i = 0; i < f->Elemente().Anzahl(); ++i) An(*f, i)->Ausgewaehlt = 0;
    Schliessen(f);
  }
}

TEST_F(Ebenenliste, GrenzenUndFalscheIndizes) {
  Tgedit* f = Fenster();
  TGeditAblauf& a = f->Ablauf();
  EXPECT_FALSE(GruppeLoeschen(f->Maus(), 0));  // the last group
  EXPECT_FALSE(EbeneLoeschen(f->Maus(), 0));   // the last layer
  const struct { int k, ziel; } faelle[] = {{0, 1}, {-1, 0}, {0, -1}, {0, 0}, {5, 4}};
  for (const auto& fall : faelle) {
    EXPECT_FALSE(GruppenTauschen(f->Maus(), fall.k, fall.ziel));
    EXPECT_FALSE(EbenenTauschen(f->Maus(), fall.k, fall.ziel));
  }
  EXPECT_FALSE(SichtbarkeitSpeichern(a, 1));
  EXPECT_FALSE(EbeneAnwenden(a, -1));
  EXPECT_FALSE(GruppeLoeschen(f->Maus(), 7));
  EXPECT_EQ(a.Gruppen.Anzahl(), 1);
  EXPECT_EQ(a.Ebenen.Anzahl(), 1);
  while (a.Gruppen.Anzahl() < 255) ASSERT_GE(GruppeAnfuegen(f->Maus(), NeuerGruppenname(a)), 0);
  EXPECT_EQ(GruppeAnfuegen(f->Maus(), "zu viel"), -1);
  EXPECT_EQ(a.Gruppen.ElementAls<TElementgruppe>(254)->Name, "Neue Gruppe 254");
  while (a.Ebenen.Anzahl() < TObjektliste::Kapazitaet) ASSERT_TRUE(EbeneEinfuegen(f->Maus(), "E"));
  EXPECT_FALSE(EbeneEinfuegen(f->Maus(), "zu viel"));
}

}  // namespace
}  // namespace qubra
