// The layer window on real output windows of a headless main window: naming new groups and
// layers, deleting a group with its elements after the question, the layer entries of
// "&Ebenen", a layer choice that sets the groups and redraws, hiding that deselects, moves,
// renaming, the window change, and the call points (F4, "G&ruppe", "&Einfügen").
#include "qubra/output/ebenenform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "qubra/frame/menueleiste.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

// Fixture over a headless main window: E() reaches the layer window of form, MitGruppen rebuilds
// an output window's group and layer lists, and the other helpers read those lists back or act as
// the user on the window's widgets.
class Ebenenform : public qubtest::Editierfixture {
 protected:
  Tebenenform& E() { return *Ebenenfenster(*form); }
  // A window with these groups (all shown) and layers (each showing every group).
  Tgedit* MitGruppen(const std::vector<std::string>& gruppen,
                     const std::vector<std::string>& ebenen = {"Standardebene"}) {
    Tgedit* f = Fenster();
    TGeditAblauf& a = f->Ablauf();
    // Releasing all groups and layers first leaves the lists holding exactly the given names, in
    // the given order.
    a.Gruppen.AlleFreigeben();
    for (const std::string& g : gruppen) a.Gruppen.Hinzufuegen(new TElementgruppe(g));
    a.Ebenen.AlleFreigeben();
    for (const std::string& e : ebenen) {
      auto* ebene = new TEbene(e);
      // Every byte set to 1 means this layer shows every group.
      ebene->Sichtbar.fill(1);
      a.Ebenen.Hinzufuegen(ebene);
    }
    a.AktuelleGruppe = a.AktuelleEbene = 0;
    // Aktualisieren reloads the window's list and combo box, which the tests read right after.
    E().Aktualisieren();
    return f;
  }
  std::vector<std::string> Listeneintraege() {
    std::vector<std::string> t;
    for (int i = 0; i < E().cebenen->count(); ++i)
      t.push_back(E().cebenen->item(i)->text().toStdString());
    return t;
  }
  std::vector<std::string> Gruppennamen(Tgedit& f) {
    std::vector<std::string> t;
    for (int i = 0; i < f.Ablauf().Gruppen.Anzahl(); ++i)
      t.push_back(f.Ablauf().Gruppen.ElementAls<TElementgruppe>(i)->Name);
    return t;
  }
  // The layer entries of "&Ebenen" after its own item and separator.
  std::vector<QAction*> Menueeintraege() {
    const auto alle = form->Menueleiste->Menue("mebenen")->actions();
    // With three layers the result holds three actions, with "&3: A" first.
    return {alle.begin() + 2, alle.end()};
  }
  static TEbene* Ebene(Tgedit& f, int i) { return f.Ablauf().Ebenen.ElementAls<TEbene>(i); }
  static TElementgruppe* Gruppe(Tgedit& f, int i) {
    return f.Ablauf().Gruppen.ElementAls<TElementgruppe>(i);
  }
  // The work bitmap's colour inside an element.
  static QRgb Pixel(Tgedit& f, TPunkt p) { return f.Ablauf().Arbeitsbitmap.pixel(p.x, p.y); }
  // The user picks layer k in the combo box.
  void EbeneImFeldWaehlen(int k) {
    E().cebenengruppe->setCurrentIndex(k);
    // setCurrentIndex alone does not emit activated, since Qt sends that signal only on user
    // interaction, so it is emitted by hand to reach the window's handler.
    emit E().cebenengruppe->activated(k);
  }
  // The user clicks the check box of group k.
  void Ankreuzen(int k, bool an) {
    E().cebenen->item(k)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
  }
};

// The new name takes the lowest n for which "Neue Gruppe n" is missing, whatever the list order:
// with 2 and 1 present the next is 3, and with 1 and 3 present it is 2.
TEST_F(Ebenenform, NeueGruppeFuelltDieErsteLueckeUndWirdUmbenannt) {
  const struct {
    std::vector<std::string> vorhanden;
    const char* neu;
  } faelle[] = {
      {{"Neue Gruppe 1", "Neue Gruppe 3"}, "Neue Gruppe 2"},
      {{"Standardgruppe"}, "Neue Gruppe 1"},
      {{"Neue Gruppe 2", "Neue Gruppe 1"}, "Neue Gruppe 3"},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.neu);
    Tgedit* f = MitGruppen(fall.vorhanden);
    // Cleared so that the later check proves the click itself marked the project as changed.
    ProjektGeaendert = false;
    E().bneueebene->click();
    // The new group is appended, so its index is the old count.
    const int n = static_cast<int>(fall.vorhanden.size());
    ASSERT_EQ(f->Ablauf().Gruppen.Anzahl(), n + 1);
    EXPECT_EQ(Gruppe(*f, n)->Name, fall.neu);
    EXPECT_EQ(Gruppe(*f, n)->Sichtbar, 1);
    EXPECT_EQ(Listeneintraege().back(), fall.neu);
    EXPECT_EQ(E().cebenen->item(n)->checkState(), Qt::Checked);
    EXPECT_EQ(f->Ablauf().AktuelleGruppe, n);
    EXPECT_TRUE(E().bgruppeaendern->isEnabled());
    EXPECT_TRUE(E().bebeneloeschen->isEnabled());
    EXPECT_TRUE(ProjektGeaendert);
    // The in-place editor stands ready with the name; typing renames list entry and group.
    ASSERT_FALSE(E().eEbene->isHidden());
    EXPECT_EQ(E().eEbene->text().toStdString(), fall.neu);
    // Typing replaces the name rather than adding to it, and the group, the list entry and the
    // window title follow each keystroke before Return is pressed.
    QTest::keyClicks(E().eEbene, "Rad");
    EXPECT_EQ(Gruppe(*f, n)->Name, "Rad");
    EXPECT_EQ(Listeneintraege().back(), "Rad");
    EXPECT_EQ(E().windowTitle().toStdString(), "Rad");
    QTest::keyClick(E().eEbene, Qt::Key_Return);
    EXPECT_TRUE(E().eEbene->isHidden());
    // Closing the window lets the next case start from its own window.
    Schliessen(f);
  }
}

TEST_F(Ebenenform, HoechstensZweihundertfuenfundfuenfzigGruppen) {
  // 254 groups plus the one the click adds reach the limit of 255, after which the button is
  // disabled.
  Tgedit* f = MitGruppen(std::vector<std::string>(254, "G"));
  EXPECT_TRUE(E().bneueebene->isEnabled());
  E().bneueebene->click();
  EXPECT_EQ(f->Ablauf().Gruppen.Anzahl(), 255);
  EXPECT_FALSE(E().bneueebene->isEnabled());
  // Called directly, the handler refuses as well.
  E().bneueebeneClick();
  EXPECT_EQ(f->Ablauf().Gruppen.Anzahl(), 255);
  EXPECT_EQ(E().cebenen->count(), 255);
}

// Group 1 of three: asked only when it holds elements; on Yes its elements go, group 2's come
// down to 1, the layers keep their bytes by position.
TEST_F(Ebenenform, GruppeLoeschenMitIhrenElementen) {
  const struct {
    const char* was;
    bool mitElementen;
    int antwort;
    bool geloescht;
  } faelle[] = {
      {"mit Elementen, Ja", true, ui::IDYES, true},
      {"mit Elementen, Nein", true, ui::IDNO, false},
      {"leer, ohne Frage", false, 0, true},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.was);
    ui::Script::clear();
    Tgedit* f = MitGruppen({"A", "B", "C"});
    // The distinct bytes 10, 11 and 12 in layer 0 would reveal any shift; they still read 10, 11,
    // 12 at the end, both after a deletion and after No.
    for (int j = 0; j < 3; ++j) Ebene(*f, 0)->Sichtbar[static_cast<std::size_t>(j)] = 10 + j;
    TAnimationselement* a0 = Neu(*f, {10, 10}, {30, 30}, "a0");
    TAnimationselement* c = Neu(*f, {50, 10}, {70, 30}, "c");
    c->Gruppe = 2;
    c->Ausgewaehlt = 1;
    if (fall.mitElementen) {
      Neu(*f, {90, 10}, {110, 30}, "b1")->Gruppe = 1;
      Neu(*f, {130, 10}, {150, 30}, "b2")->Gruppe = 1;
    }
    // Only the cases that expect a question queue an answer; the empty group gets none and must
    // show no box.
    if (fall.antwort) ui::Script::queueAnswer(fall.antwort);
    // Row 1 is group B, the middle one.
    E().cebenen->setCurrentRow(1);
    E().bebeneloeschen->click();
    if (fall.mitElementen) {
      ASSERT_EQ(ui::Script::boxes().size(), 1u);
      EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
                "Die Gruppe \"B\" enthält Elemente. Soll sie und damit auch ihre Elemente "
                "wirklich gelöscht werden?");
      EXPECT_EQ(ui::Script::boxes()[0].buttons, ui::Buttons::YesNo);
    } else {
      EXPECT_TRUE(ui::Script::boxes().empty());
    }
    if (fall.geloescht) {
      EXPECT_EQ(Gruppennamen(*f), (std::vector<std::string>{"A", "C"}));
      EXPECT_EQ(Listeneintraege(), (std::vector<std::string>{"A", "C"}));
      EXPECT_EQ(Namen(*f), (std::vector<std::string>{"a0", "c"}));
      // c was in group 2; with B gone, its index drops to 1.
      EXPECT_EQ(c->Gruppe, 1);
      EXPECT_EQ(a0->Gruppe, 0);
      // The other elements keep their selection.
      EXPECT_EQ(c->Ausgewaehlt, 1);
      // Index 1 stays current and now names C, which the window title shows.
      EXPECT_EQ(f->Ablauf().AktuelleGruppe, 1);
      EXPECT_EQ(E().cebenen->currentRow(), 1);
      EXPECT_EQ(E().windowTitle().toStdString(), "C");
      EXPECT_TRUE(E().bgruppeaendern->isEnabled());
    } else {
      EXPECT_EQ(Gruppennamen(*f), (std::vector<std::string>{"A", "B", "C"}));
      EXPECT_EQ(f->Elemente().Anzahl(), 4);
      EXPECT_EQ(c->Gruppe, 2);
    }
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(Ebene(*f, 0)->Sichtbar[static_cast<std::size_t>(j)], 10 + j);
    for (int i = f->Elemente().Anzahl() - 1; i >= 0; --i) An(*f, i)->Ausgewaehlt = 0;
    Schliessen(f);
  }
}

TEST_F(Ebenenform, LetzteGruppeUndLetzteEbeneBleiben) {
  Tgedit* f = MitGruppen({"Nur"}, {"Eine"});
  // With a single group and a single layer, both delete buttons are disabled, and calling their
  // handlers directly changes nothing and asks nothing.
  EXPECT_FALSE(E().bebeneloeschen->isEnabled());
  EXPECT_FALSE(E().bgruppeloeschen->isEnabled());
  E().bebeneloeschenClick();
  E().bgruppeloeschenClick();
  EXPECT_EQ(f->Ablauf().Gruppen.Anzahl(), 1);
  EXPECT_EQ(f->Ablauf().Ebenen.Anzahl(), 1);
  EXPECT_TRUE(ui::Script::boxes().empty());
  // While a pick is pending no group goes either.
  MitGruppen({"A", "B"});
  // With amAbsoluterNullpunkt set, the deletion handler leaves both groups of the new window in
  // place.
  form->Auswahlmodus = amAbsoluterNullpunkt;
  E().bebeneloeschenClick();
  form->Auswahlmodus = amKeiner;
  EXPECT_EQ(Ebenenfenster(*form)->cebenen->count(), 2);
}

TEST_F(Ebenenform, EbenenImMenueUndIhreWahl) {
  Tgedit* f = MitGruppen({"G0", "G1"}, {"A", "B", "C"});
  Ebene(*f, 1)->Sichtbar[0] = 0;  // B hides G0
  std::vector<std::string> texte;
  for (QAction* a : Menueeintraege()) texte.push_back(a->text().toStdString());
  // Entries count down from the number of layers: with three layers, A at index 0 gets "&3" and C
  // at index 2 gets "&1".
  EXPECT_EQ(texte, (std::vector<std::string>{"&3: A", "&2: B", "&1: C"}));
  // Only the current layer's entry, index 0 here, is checked.
  EXPECT_TRUE(Menueeintraege()[0]->isChecked());
  EXPECT_FALSE(Menueeintraege()[1]->isChecked());

  TAnimationselement* e = Neu(*f, {10, 10}, {40, 40}, "e");
  f->Ablauf().NeuZeichnen();
  // Point (25, 25) lies inside the element's 10..40 square, so its colour tells whether the
  // element is drawn.
  EXPECT_EQ(Pixel(*f, {25, 25}), qRgb(0, 0, 255));
  ProjektGeaendert = false;
  // Entry 1 is layer B, which hides G0 and with it e.
  Menueeintraege()[1]->trigger();
  EXPECT_EQ(f->Ablauf().AktuelleEbene, 1);
  EXPECT_EQ(Gruppe(*f, 0)->Sichtbar, 0);
  EXPECT_EQ(E().cebenen->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(E().cebenengruppe->currentText().toStdString(), "B");
  EXPECT_EQ(E().Ebenenname, "B");
  EXPECT_TRUE(ProjektGeaendert);
  // The window shows the layer at once: the hidden element is gone from the picture.
  EXPECT_EQ(Pixel(*f, {25, 25}), qRgb(255, 255, 255));
  // Hiding e's group also deselects e.
  EXPECT_FALSE(e->Ausgewaehlt);
  ASSERT_EQ(Menueeintraege().size(), 3u);
  EXPECT_TRUE(Menueeintraege()[1]->isChecked());
  // The title counts layers from 1, so index 1 shows as "Ebene 2".
  EXPECT_NE(f->windowTitle().indexOf(QStringLiteral("Ebene 2: B")), -1);

  // A tag past the list changes nothing.
  EbeneGewaehlt(*form, 3);
  EbeneGewaehlt(*form, -1);
  EXPECT_EQ(f->Ablauf().AktuelleEbene, 1);

  // The window closed, its layers leave the menu.
  Schliessen(f);
  // Closing the only window removes every layer entry from the menu.
  EXPECT_EQ(Menueeintraege().size(), 0u);
}

TEST_F(Ebenenform, NeueEbeneObenMitDenHaekchen) {
  Tgedit* f = MitGruppen({"G0", "G1", "G2"}, {"Neue Ebene 1", "X"});
  f->Ablauf().AktuelleEbene = 1;
  E().Aktualisieren();
  // Unchecking G1 in layer X leaves an "&Übernehmen" pending; the new layer takes the check marks
  // as they stand, so its bytes read 1, 0, 1.
  Ankreuzen(1, false);
  EXPECT_TRUE(E().bgruppeaendern->isEnabled());
  // bneuegruppe adds a layer at index 0 and names it with the lowest free number, which is 2 here
  // because "Neue Ebene 1" exists.
  E().bneuegruppe->click();
  ASSERT_EQ(f->Ablauf().Ebenen.Anzahl(), 3);
  EXPECT_EQ(Ebene(*f, 0)->Name, "Neue Ebene 2");
  EXPECT_EQ(Ebene(*f, 0)->Sichtbar[0], 1);
  EXPECT_EQ(Ebene(*f, 0)->Sichtbar[1], 0);
  EXPECT_EQ(Ebene(*f, 0)->Sichtbar[2], 1);
  EXPECT_EQ(f->Ablauf().AktuelleEbene, 0);
  EXPECT_EQ(E().cebenengruppe->currentIndex(), 0);
  EXPECT_EQ(E().cebenengruppe->itemText(0).toStdString(), "Neue Ebene 2");
  EXPECT_EQ(E().Ebenenname, "Neue Ebene 2");
  // The new layer matches the check marks, so nothing is left to apply.
  EXPECT_FALSE(E().bgruppeaendern->isEnabled());
  EXPECT_TRUE(E().bgruppeloeschen->isEnabled());
  // At index 0 the layer cannot move up; the tool buttons of the menu bar model follow the
  // window's own buttons.
  EXPECT_FALSE(E().bEbenenGruppeHoch->isEnabled());
  EXPECT_TRUE(E().bEbenenGruppeRunter->isEnabled());
  EXPECT_FALSE(form->Menueleiste->Modell().Knopf("bEbenenGruppeHoch").enabled);
  EXPECT_TRUE(form->Menueleiste->Modell().Knopf("bEbenenGruppeRunter").enabled);
  // There are now three layers, so the top menu entry is "&3".
  EXPECT_EQ(Menueeintraege()[0]->text().toStdString(), "&3: Neue Ebene 2");
}

TEST_F(Ebenenform, EbeneWaehlenSetztGruppenUndZeichnetNeu) {
  Tgedit* f = MitGruppen({"G0", "G1"}, {"Alle", "Ohne G1"});
  // Layer 1 hides G1, the group of e, so choosing that layer turns (25, 25) white.
  Ebene(*f, 1)->Sichtbar[1] = 0;
  TAnimationselement* e = Neu(*f, {10, 10}, {40, 40}, "e");
  e->Gruppe = 1;
  f->Ablauf().NeuZeichnen();
  Ankreuzen(0, false);
  EXPECT_TRUE(E().bgruppeaendern->isEnabled());
  // Choosing a layer replaces the check marks with that layer's bytes and redraws, so the pending
  // unchecked G0 no longer counts.
  EbeneImFeldWaehlen(1);
  EXPECT_EQ(Gruppe(*f, 0)->Sichtbar, 1);
  EXPECT_EQ(Gruppe(*f, 1)->Sichtbar, 0);
  EXPECT_EQ(E().cebenen->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(E().cebenen->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Pixel(*f, {25, 25}), qRgb(255, 255, 255));
  EXPECT_FALSE(E().bgruppeaendern->isEnabled());
  EbeneImFeldWaehlen(0);
  EXPECT_EQ(Pixel(*f, {25, 25}), qRgb(0, 0, 255));
  EXPECT_FALSE(E().bgruppeaendern->isEnabled());
  Ankreuzen(1, false);
  EXPECT_TRUE(E().bgruppeaendern->isEnabled());

  // "&Übernehmen" stores the check marks into the current layer, not a namesake.
  Ebene(*f, 1)->Name = "Alle";
  E().bgruppeaendern->click();
  EXPECT_EQ(Ebene(*f, 0)->Sichtbar[1], 0);
  EXPECT_EQ(Ebene(*f, 1)->Sichtbar[1], 0);
  EXPECT_EQ(Ebene(*f, 1)->Sichtbar[0], 1);
  EXPECT_FALSE(E().bgruppeaendern->isEnabled());
}

// Hiding a group deselects its elements; a hidden current group takes "&Einfügen" away.
TEST_F(Ebenenform, VerbergenWaehltAbUndSperrtEinfuegen) {
  Tgedit* f = MitGruppen({"G0", "G1"});
  TAnimationselement* a = Neu(*f, {10, 10}, {40, 40}, "a");
  TAnimationselement* b = Neu(*f, {60, 10}, {90, 40}, "b");
  b->Gruppe = 1;
  a->Ausgewaehlt = b->Ausgewaehlt = 1;
  // After the copy, "&Einfügen" is enabled.
  f->ElementeKopieren();
  QAction* einfuegen = form->Menueleiste->Aktion("mEinfuegen2");
  EXPECT_TRUE(einfuegen->isEnabled());
  ProjektGeaendert = false;
  // Unchecking G1 also makes it the current group and row, which is why "&Einfügen" turns off.
  Ankreuzen(1, false);
  EXPECT_EQ(Gruppe(*f, 1)->Sichtbar, 0);
  EXPECT_EQ(f->Ablauf().AktuelleGruppe, 1);
  EXPECT_EQ(E().cebenen->currentRow(), 1);
  EXPECT_FALSE(b->Ausgewaehlt);
  EXPECT_TRUE(a->Ausgewaehlt);
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_FALSE(einfuegen->isEnabled());
  // Selecting row 0 makes the visible G0 current and enables "&Einfügen" again; row 1 turns it off
  // once more.
  E().cebenen->setCurrentRow(0);
  EXPECT_EQ(f->Ablauf().AktuelleGruppe, 0);
  EXPECT_TRUE(einfuegen->isEnabled());
  E().cebenen->setCurrentRow(1);
  EXPECT_FALSE(einfuegen->isEnabled());
}

// A move exchanges names, visibility, the elements' groups and every layer's two bytes; the
// selection goes with the group.
TEST_F(Ebenenform, GruppeVerschieben) {
  const struct {
    int von;
    bool hoch;
    int nach;
  } faelle[] = {{1, true, 0}, {1, false, 2}, {0, true, -1}, {2, false, -1}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(testing::Message() << fall.von << (fall.hoch ? " hoch" : " runter"));
    Tgedit* f = MitGruppen({"G0", "G1", "G2"}, {"L0", "L1"});
    Gruppe(*f, 1)->Sichtbar = 0;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) Ebene(*f, i)->Sichtbar[static_cast<std::size_t>(j)] = 10 * i + j;
    std::vector<TAnimationselement*> e;
    for (int j = 0; j < 3; ++j) {
      e.push_back(Neu(*f, {10 + 40 * j, 10}, {30 + 40 * j, 30}, "e"));
      e.back()->Gruppe = j;
    }
    E().Aktualisieren();
    E().cebenen->setCurrentRow(fall.von);
    QToolButton* knopf = fall.hoch ? E().bEbeneHoch : E().bEbeneRunter;
    EXPECT_EQ(knopf->isEnabled(), fall.nach >= 0);
    if (fall.hoch)
      E().bEbeneHochClick();
    else
      E().bEbeneRunterClick();
    std::vector<std::string> namen = {"G0", "G1", "G2"};
    // gruppe[j] is the group element j should end in, and also the old index whose layer byte now
    // sits at j: moving row 1 up gives {1, 0, 2}, so layer 1 reads 11, 10, 12.
    std::vector<int> gruppe = {0, 1, 2};
    if (fall.nach >= 0) {
      std::swap(namen[fall.von], namen[fall.nach]);
      std::swap(gruppe[fall.von], gruppe[fall.nach]);
    }
    EXPECT_EQ(Gruppennamen(*f), namen);
    EXPECT_EQ(Listeneintraege(), namen);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(e[j]->Gruppe, gruppe[j]) << j;
      // G1 is hidden, so its unchecked state travels with its name.
      EXPECT_EQ(Gruppe(*f, j)->Sichtbar, namen[j] == "G1" ? 0 : 1) << j;
      EXPECT_EQ(E().cebenen->item(j)->checkState(), namen[j] == "G1" ? Qt::Unchecked : Qt::Checked);
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Ebene(*f, i)->Sichtbar[static_cast<std::size_t>(j)], 10 * i + gruppe[j]);
    }
    // Without a move, the selection stays on the starting row.
    const int jetzt = fall.nach >= 0 ? fall.nach : fall.von;
    EXPECT_EQ(E().cebenen->currentRow(), jetzt);
    EXPECT_EQ(f->Ablauf().AktuelleGruppe, jetzt);
    Schliessen(f);
  }
}

TEST_F(Ebenenform, EbeneVerschiebenUndLoeschen) {
  Tgedit* f = MitGruppen({"G0"}, {"A", "B", "C"});
  Ebene(*f, 1)->Sichtbar[0] = 0;
  // The current layer A at index 0 moves down: B and its byte 0 come to index 0, and A stays
  // current at index 1.
  E().bEbenenGruppeRunterClick();
  EXPECT_EQ(Ebene(*f, 0)->Name, "B");
  EXPECT_EQ(Ebene(*f, 1)->Name, "A");
  EXPECT_EQ(Ebene(*f, 0)->Sichtbar[0], 0);
  EXPECT_EQ(f->Ablauf().AktuelleEbene, 1);
  EXPECT_EQ(E().cebenengruppe->currentText().toStdString(), "A");
  EXPECT_EQ(E().cebenengruppe->itemText(0).toStdString(), "B");
  EXPECT_TRUE(E().bEbenenGruppeHoch->isEnabled());
  E().bEbenenGruppeHochClick();
  // The first click moves A back to index 0; the second finds it at the top and changes nothing.
  E().bEbenenGruppeHochClick();  // at the top: nothing
  EXPECT_EQ(Ebene(*f, 0)->Name, "A");
  EXPECT_EQ(f->Ablauf().AktuelleEbene, 0);

  // Deleting B (index 1) after Yes makes C current and applies it; No keeps everything.
  EbeneImFeldWaehlen(1);
  ui::Script::queueAnswer(ui::IDNO);
  E().bgruppeloeschen->click();
  EXPECT_EQ(f->Ablauf().Ebenen.Anzahl(), 3);
  ui::Script::queueAnswer(ui::IDYES);
  E().bgruppeloeschen->click();
  ASSERT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(ui::Script::boxes()[1].text.toStdString(),
            "Soll die Ebene \"B\" wirklich gelöscht werden?");
  ASSERT_EQ(f->Ablauf().Ebenen.Anzahl(), 2);
  // C moves up to index 1, becomes current and is applied, so G0, which C shows, is visible.
  EXPECT_EQ(Ebene(*f, 1)->Name, "C");
  EXPECT_EQ(f->Ablauf().AktuelleEbene, 1);
  EXPECT_EQ(E().Ebenenname, "C");
  EXPECT_EQ(Gruppe(*f, 0)->Sichtbar, 1);
  EXPECT_EQ(Menueeintraege().size(), 2u);
}

TEST_F(Ebenenform, EbeneUmbenennenImFeld) {
  Tgedit* f = MitGruppen({"G0"}, {"A", "B"});
  // Typing into the combo box's line edit renames the current layer, index 0, with each keystroke.
  E().cebenengruppe->setFocus();
  E().cebenengruppe->lineEdit()->selectAll();
  QTest::keyClicks(E().cebenengruppe->lineEdit(), "Mond");
  EXPECT_EQ(Ebene(*f, 0)->Name, "Mond");
  EXPECT_EQ(Ebene(*f, 1)->Name, "B");
  EXPECT_EQ(E().Ebenenname, "Mond");
  // There are two layers, so layer 0's entry is "&2".
  EXPECT_EQ(Menueeintraege()[0]->text().toStdString(), "&2: Mond");
  // Choosing another entry renames nothing.
  EbeneImFeldWaehlen(1);
  EXPECT_EQ(Ebene(*f, 0)->Name, "Mond");
  EXPECT_EQ(Ebene(*f, 1)->Name, "B");
  // Past 255 characters and characters CP1252 lacks are refused while typing.
  E().cebenengruppe->lineEdit()->selectAll();
  // Of the 300 typed x, 255 are taken and the 45 past the limit are refused.
  QTest::keyClicks(E().cebenengruppe->lineEdit(), QString(300, QLatin1Char('x')));
  EXPECT_EQ(Ebene(*f, 1)->Name, std::string(255, 'x'));
  E().cebenengruppe->lineEdit()->selectAll();
  for (const QChar c : QString::fromUtf8("aΩb")) {
    // Each character arrives as a key press carrying only its text, as typed input would; Ω is not
    // in CP1252 and is dropped, leaving "ab".
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(E().cebenengruppe->lineEdit(), &druck);
  }
  EXPECT_EQ(Ebene(*f, 1)->Name, "ab");
}

// The switch of the current window takes a pending "&Übernehmen" into the layer of the window
// left and loads the lists of the new one.
TEST_F(Ebenenform, FensterwechselUebernimmtUndLaedt) {
  Tgedit* erstes = MitGruppen({"G0", "G1"});
  Tgedit* zweites = MitGruppen({"H0"}, {"Z"});
  // processEvents lets the activation reach the main window, which then records the first window
  // as current.
  form->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(erstes->parentWidget()));
  QApplication::processEvents();
  ASSERT_EQ(form->AktuellesAusgabefenster, erstes->Fensternummer);
  EXPECT_EQ(Listeneintraege(), (std::vector<std::string>{"G0", "G1"}));
  Ankreuzen(1, false);
  // Unchecking G1 leaves a change not yet applied to the first window's layer.
  ASSERT_TRUE(E().UebernehmenNoetig);
  form->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(zweites->parentWidget()));
  QApplication::processEvents();
  // Leaving the first window wrote the unchecked G1 into its layer 0.
  EXPECT_EQ(Ebene(*erstes, 0)->Sichtbar[1], 0);
  EXPECT_EQ(Listeneintraege(), (std::vector<std::string>{"H0"}));
  EXPECT_EQ(E().cebenengruppe->currentText().toStdString(), "Z");
  EXPECT_FALSE(E().bgruppeaendern->isEnabled());
  // The last window gone, the form hides.
  E().Umschalten();
  ASSERT_TRUE(E().isVisible());
  Schliessen(zweites);
  Schliessen(erstes);
  EXPECT_FALSE(E().isVisible());
}

TEST_F(Ebenenform, WaehrendProjektwechselNichts) {
  Tgedit* f = MitGruppen({"G0", "G1"});
  // While this flag is set, each handler called below leaves groups, selection and visibility as
  // they are and asks nothing.
  ProjektwechselLaeuft = true;
  E().bneueebeneClick();
  E().cebenen->setCurrentRow(1);
  E().cebenenClickCheck(1);
  E().bebeneloeschenClick();
  ProjektwechselLaeuft = false;
  EXPECT_EQ(Gruppennamen(*f), (std::vector<std::string>{"G0", "G1"}));
  EXPECT_EQ(f->Ablauf().AktuelleGruppe, 0);
  EXPECT_EQ(Gruppe(*f, 1)->Sichtbar, 1);
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// F4 shows and hides the form, also typed in the form; "G&ruppe" down makes a click select the
// element's whole group.
TEST_F(Ebenenform, AufrufstellenF4UndGanzeGruppe) {
  Tgedit* f = MitGruppen({"G0", "G1"});
  ASSERT_FALSE(E().isVisible());
  // F4 on the main window shows the form, F4 typed into the form's combo box hides it, and the
  // menu action shows it again.
  QTest::keySequence(form.get(), QKeySequence(QStringLiteral("F4")));
  EXPECT_TRUE(E().isVisible());
  QTest::keySequence(E().cebenengruppe, QKeySequence(QStringLiteral("F4")));
  EXPECT_FALSE(E().isVisible());
  form->Menueleiste->Aktion("mEbenenFenster")->trigger();
  EXPECT_TRUE(E().isVisible());

  TAnimationselement* a = Neu(*f, {10, 10}, {40, 40}, "a");
  TAnimationselement* b = Neu(*f, {100, 10}, {130, 40}, "b");
  TAnimationselement* c = Neu(*f, {200, 10}, {230, 40}, "c");
  // a and b share group 1, while c keeps its starting group.
  a->Gruppe = b->Gruppe = 1;
  f->Ablauf().NeuZeichnen();
  ASSERT_TRUE(E().bGesamteEbeneMarkieren->isEnabled());
  const struct {
    bool unten;
    bool bAuch;
  } faelle[] = {{false, false}, {true, true}};
  for (const auto& fall : faelle) {
    // With the button up, a click at (25, 25) selects only a; with it down, b from a's group is
    // selected too, and c never is.
    E().bGesamteEbeneMarkieren->setChecked(fall.unten);
    Klicken(f, {25, 25});
    EXPECT_TRUE(a->Ausgewaehlt);
    EXPECT_EQ(b->Ausgewaehlt != 0, fall.bAuch);
    EXPECT_FALSE(c->Ausgewaehlt);
    // The selection is cleared between cases so that each starts with nothing selected.
    f->AuswahlAufheben();
  }
}

}  // namespace
}  // namespace qubra
