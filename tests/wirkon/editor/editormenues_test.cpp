/*
 * Tests of the editor's pop-up and main menus. A right click picks the pop-up of the object under
 * the pointer and adjusts the selection. The items' checks and enabled states follow that object,
 * and each command changes its objects and marks the document modified or not. Table rows call
 * TearDown() and SetUp() so every row starts on a fresh window. Further tests cover deleting, the
 * grid items, hints in the status line and the main menu's items and shortcuts. Befehl
 * right-clicks at a point and triggers an item of the menu that opens.
 */
#include "wirkon/editor/editormenues.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>

#include <string>
#include <vector>

#include "tests/wirkon/boxes/rahmenhilfen.h"
#include "tests/wirkon/editor/befehlshilfen.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/textsymb.h"
#include "wirkon/symbols/wertuebe.h"

using namespace wirkon::editor;
using namespace wirkon::editor::test;
using wirkon::boxes::TPictureBox;
using wirkon::core::TPfeil;
namespace core = wirkon::core;

namespace {

class Editormenues : public Befehlsfixture {};

// One flag per action in the menu's order; any separators are entries too, so the rows below list
// every position.
std::vector<bool> Aktiv(const QMenu* m) {
  std::vector<bool> v;
  for (const QAction* a : m->actions()) v.push_back(a->isEnabled());
  return v;
}

// Indices of the checked items among three; only the middle one checked gives {1}.
std::vector<int> Haken(const std::array<QAction*, 3>& a) {
  std::vector<int> v;
  for (int i = 0; i < 3; ++i)
    if (a[i]->isChecked()) v.push_back(i);
  return v;
}

// Integer division truncates: {100, 100} and {401, 100} give {250, 100}.
TPoint Mitte(TPoint a, TPoint b) { return TPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A point on the first segment of the arrow, away from its symbols.
TPoint AufPfeil(const TPfeil* p) { return Mitte(p->Pfad()[0], p->Pfad()[1]); }

// Every call makes a new temporary folder, so equal names never collide.
std::string BildAnlegen(const std::string& name) {
  const std::string ordner = qubtest::makeTempDir("bilder");
  return wirkon::boxes::test::BildDatei(ordner + "/" + name, wirkon::boxes::test::Vierfarbig(),
                                        "BMP");
}

// The path is split after its last '/': "/tmp/x/v.bmp" gives Ordner "/tmp/x/" and Dateiname
// "v.bmp". Without a slash, rfind yields npos, npos + 1 is 0, and the whole path becomes
// Dateiname.
void BildSetzen(TPictureBox* r, const std::string& pfad) {
  const auto schnitt = pfad.rfind('/');
  r->BildAnlegen(1);
  r->Ordner = pfad.substr(0, schnitt + 1);
  r->Dateiname = pfad.substr(schnitt + 1);
  r->BildLaden("");
}

}  // namespace

// The frame menu by picture and anchoring: "Verankert" checked and everything else disabled for
// an anchored frame; reloading needs a picture, the proportions a valid one.
TEST_F(Editormenues, RightClickOnAFrameOpensTheFrameMenu) {
  enum Bild { keines, fehlt, gueltig };
  struct Fall {
    Bild bild;
    bool verankert;
    std::vector<bool> aktiv;
  };
  // Ten positions per row: without a picture positions 5 and 6 are off, a missing file leaves only
  // 6 off, a valid picture enables all, and anchoring leaves only the first on.
  const std::vector<Fall> faelle{
      {keines, false, {1, 1, 1, 1, 1, 0, 0, 1, 1, 1}},
      {fehlt, false, {1, 1, 1, 1, 1, 1, 0, 1, 1, 1}},
      {gueltig, false, std::vector<bool>(10, true)},
      {gueltig, true, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(::testing::Message() << f.bild << f.verankert);
    // Rebuilding the fixture gives each row a new window and an empty diagram.
    TearDown();
    SetUp();
    auto* r = Rahmen({300, 300});
    // The file is named inside a new empty folder, so the picture is set but its file is absent.
    if (f.bild == fehlt) BildSetzen(r, qubtest::makeTempDir("leer") + "/weg.bmp");
    if (f.bild == gueltig) BildSetzen(r, BildAnlegen("v.bmp"));
    r->Verankert = f.verankert;
    EXPECT_EQ(Rechtsklick({340, 330}), M().BoxPopUp);
    EXPECT_EQ(M().BoxVerankert->isChecked(), f.verankert);
    EXPECT_EQ(Aktiv(M().BoxPopUp), f.aktiv);
    // A right click on a frame never selects anything.
    EXPECT_EQ(L().Auswahl.Anzahl(), 0u);
  }
}

// The right click: which pop-up opens, what it shows, and how the selection follows.
TEST_F(Editormenues, RightClickOpensThePopUpOfWhatLiesUnderThePointer) {
  struct Fall {
    const char* name;
    std::function<TPoint(Editormenues&)> aufbau;  // returns where to click
    Qt::KeyboardModifiers tasten;
    // Pointer to the member of M() holding the pop-up that must open; it is read as M().*f.menue.
    QMenu* TEditormenues::*menue;
    std::function<void(Editormenues&)> pruefen;
  };
  const std::vector<Fall> faelle{
      {"unselected symbol becomes the only selected one",
       [](Editormenues& t) {
         auto* a = t.Symbol(core::oaKonstante, {100, 100});
         // The clicked symbol has size sgMittel, so its size item 1 is checked. The earlier
         // selection of a is dropped.
         t.Symbol(core::oaFunktionsgroesse, {300, 100}, core::sgMittel);
         a->Markieren();
         t.L().Auswahl.Hinzufuegen(a);
         return TPoint{300, 100};
       },
       {},
       &TEditormenues::SymbolPopUpMenu,
       [](Editormenues& t) {
         ASSERT_EQ(t.L().Auswahl.Anzahl(), 1u);
         auto* f = t.L().Auswahl.Erster->Objekt;
         EXPECT_EQ(f->Art, core::oaFunktionsgroesse);
         EXPECT_TRUE(f->Markiert);
         // Letztes is a: new objects go to the front of the list, as Setzen in the helpers relies
         // on.
         EXPECT_FALSE(t.L().Diagramm->Letztes->Markiert);
         EXPECT_EQ(Haken(t.M().SymbolGroessen), std::vector<int>{1});
       }},
      {"selected symbol without Ctrl keeps the selection",
       [](Editormenues& t) {
         auto* a = t.Symbol(core::oaKonstante, {100, 100}, core::sgGross);
         auto* b = t.Symbol(core::oaKonstante, {300, 100});
         for (auto* s : {a, b}) {
           s->Markieren();
           t.L().Auswahl.Hinzufuegen(s);
         }
         return TPoint{100, 100};
       },
       {},
       &TEditormenues::MehrereSymbolePopUpMenu,
       [](Editormenues& t) {
         EXPECT_EQ(t.L().Auswahl.Anzahl(), 2u);
         EXPECT_EQ(Haken(t.M().MehrereGroessen), std::vector<int>{2});
         // Aligning stays disabled while the grid is not used; the next row turns the grid on and
         // gets it enabled.
         EXPECT_FALSE(t.M().MehrereAusrichten->isEnabled());
       }},
      {"Ctrl adds a symbol: several, grid used",
       [](Editormenues& t) {
         auto* a = t.Symbol(core::oaKonstante, {100, 100});
         t.Symbol(core::oaKonstante, {300, 100}, core::sgMittel);
         a->Markieren();
         t.L().Auswahl.Hinzufuegen(a);
         t.L().RasterVerwenden = 1;
         return TPoint{300, 100};
       },
       Qt::ControlModifier, &TEditormenues::MehrereSymbolePopUpMenu,
       [](Editormenues& t) {
         EXPECT_EQ(t.L().Auswahl.Anzahl(), 2u);
         EXPECT_EQ(Haken(t.M().MehrereGroessen), std::vector<int>{1});
         EXPECT_TRUE(t.M().MehrereAusrichten->isEnabled());
       }},
      {"Ctrl removes a selected symbol: one left, its kind's menu",
       [](Editormenues& t) {
         // Ctrl on the selected b removes it, so one symbol remains and its kind's menu opens
         // instead of the one for several.
         auto* a = t.Symbol(core::oaKonstante, {100, 100});
         auto* b = t.Symbol(core::oaKonstante, {300, 100});
         for (auto* s : {a, b}) {
           s->Markieren();
           t.L().Auswahl.Hinzufuegen(s);
         }
         return TPoint{300, 100};
       },
       Qt::ControlModifier, &TEditormenues::SymbolPopUpMenu,
       [](Editormenues& t) {
         ASSERT_EQ(t.L().Auswahl.Anzahl(), 1u);
         EXPECT_EQ(t.L().Auswahl.Erster->Objekt, t.L().Diagramm->Letztes);
         EXPECT_FALSE(t.L().Diagramm->Erstes->Markiert);
       }},
      {"text symbol shows its styles",
       [](Editormenues& t) {
         auto* s = t.Symbol(core::oaText, {200, 200});
         // The style flags combine bitwise, and each text item's check follows its own flag.
         s->NameFont.Style = core::TFont::fsBold | core::TFont::fsUnderline;
         return TPoint{200, 200};
       },
       {},
       &TEditormenues::TextSymbolPopUpMenu,
       [](Editormenues& t) {
         EXPECT_TRUE(t.M().TextFett->isChecked());
         EXPECT_FALSE(t.M().TextKursiv->isChecked());
         EXPECT_TRUE(t.M().TextUnterstrichen->isChecked());
       }},
      {"arrow without corners",
       [](Editormenues& t) {
         auto* p = t.Pfeil(t.Symbol(core::oaKonstante, {100, 100}),
                           t.Symbol(core::oaFunktionsgroesse, {400, 100}));
         p->GroesseSetzen(core::sgMittel);
         return AufPfeil(p);
       },
       {},
       &TEditormenues::PfeilPopUpMenu,
       [](Editormenues& t) {
         EXPECT_EQ(Haken(t.M().PfeilGroessen), std::vector<int>{1});
         // Deleting a corner needs a corner; the arrow becomes the selection.
         EXPECT_FALSE(t.M().EckpunktLoeschen->isEnabled());
         EXPECT_EQ(t.L().Auswahl.Anzahl(), 1u);
       }},
      {"arrow with a corner",
       [](Editormenues& t) {
         // With a corner at {250, 200}, AufPfeil clicks between the arrow's start and that corner.
         auto* p = t.Pfeil(t.Symbol(core::oaKonstante, {100, 100}),
                           t.Symbol(core::oaFunktionsgroesse, {400, 100}), {{250, 200}});
         return AufPfeil(p);
       },
       {},
       &TEditormenues::PfeilPopUpMenu,
       [](Editormenues& t) {
         EXPECT_EQ(Haken(t.M().PfeilGroessen), std::vector<int>{0});
         EXPECT_TRUE(t.M().EckpunktLoeschen->isEnabled());
       }},
      {"empty space empties the selection",
       [](Editormenues& t) {
         auto* a = t.Symbol(core::oaKonstante, {100, 100});
         a->Markieren();
         t.L().Auswahl.Hinzufuegen(a);
         return TPoint{600, 600};
       },
       {},
       &TEditormenues::EditorPopUpMenu,
       [](Editormenues& t) {
         EXPECT_EQ(t.L().Auswahl.Anzahl(), 0u);
         EXPECT_FALSE(t.L().Diagramm->Erstes->Markiert);
       }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    const TPoint p = f.aufbau(*this);
    EXPECT_EQ(Rechtsklick(p, f.tasten), M().*f.menue);
    f.pruefen(*this);
    // A right click alone never marks the document modified.
    EXPECT_FALSE(L().DokumentGeaendert);
  }
}

// The commands of the pop-ups on the objects they concern, and whether they mark the document
// modified.
TEST_F(Editormenues, CommandsChangeWhatThePartSaysAndMarkTheDocument) {
  struct Fall {
    const char* name;
    std::function<void(Editormenues&)> ablauf;
    bool geaendert;
  };
  const std::vector<Fall> faelle{
      {"size on every selected object",
       [](Editormenues& t) {
         auto* a = t.Symbol(core::oaKonstante, {100, 100});
         auto* b = t.Symbol(core::oaFunktionsgroesse, {300, 100});
         auto* c = t.Symbol(core::oaKonstante, {500, 100});
         // The plain click selects a, and the Ctrl right click adds b. The size then applies to
         // both, and c keeps sgKlein.
         t.w->Klick(a->Mittelpunkt());
         t.Befehl(b->Mittelpunkt(), t.M().MehrereGroessen[2], Qt::ControlModifier);
         EXPECT_EQ(a->Groesse, core::sgGross);
         EXPECT_EQ(a->Breite, 56);
         EXPECT_EQ(b->Breite, 84);
         EXPECT_EQ(c->Groesse, core::sgKlein);
         EXPECT_EQ(t.L().HoverObjekt, t.L().Diagramm->ObjektAn(b->Mittelpunkt()));
       },
       true},
      {"bold resizes a text symbol",
       [](Editormenues& t) {
         auto* s = t.Symbol(core::oaText, {200, 200});
         s->Name = "Ein längerer Text";
         // The width is recomputed for the longer name before being measured; bold widens it, and
         // toggling back restores style 0 and the old width.
         static_cast<wirkon::symbols::TTextSymbol*>(s)->GroesseBerechnen();
         const int breite = s->Breite;
         t.Befehl(s->Mittelpunkt(), t.M().TextFett);
         EXPECT_EQ(s->NameFont.Style, core::TFont::fsBold);
         EXPECT_GT(s->Breite, breite);
         t.Befehl(s->Mittelpunkt(), t.M().TextFett);
         EXPECT_EQ(s->NameFont.Style, 0);
         EXPECT_EQ(s->Breite, breite);
       },
       true},
      {"corner inserted and deleted at the click point",
       [](Editormenues& t) {
         auto* p = t.Pfeil(t.Symbol(core::oaKonstante, {100, 100}),
                           t.Symbol(core::oaFunktionsgroesse, {400, 100}));
         const TPoint k = AufPfeil(p);
         // The corner lands exactly on the right-click point, which is also kept as KlickPunkt.
         // Deleting at that point removes it.
         t.Befehl(k, t.M().EckpunktEinfuegen);
         ASSERT_FALSE(p->Eckpunkte->Leer());
         EXPECT_EQ(p->Eckpunkte->Erster->Punkt(), k);
         EXPECT_EQ(t.L().KlickPunkt, k);
         t.Befehl(k, t.M().EckpunktLoeschen);
         EXPECT_TRUE(p->Eckpunkte->Leer());
       },
       true},
      {"select all takes the diagram without frames and does not mark modified",
       [](Editormenues& t) {
         // Select all takes the two symbols and the arrow, drops and unmarks the selected frame,
         // and does not mark the document modified.
         t.Pfeil(t.Symbol(core::oaKonstante, {100, 100}),
                 t.Symbol(core::oaFunktionsgroesse, {400, 100}));
         auto* r = t.Rahmen({300, 400});
         r->Markieren();
         t.L().Auswahl.Hinzufuegen(r);
         t.M().AktAllesAuswaehlen->trigger();
         EXPECT_EQ(t.L().Auswahl.Anzahl(), 3u);
         EXPECT_FALSE(t.L().Auswahl.Enthaelt(r));
         EXPECT_FALSE(r->Markiert);
         for (auto* o = t.L().Diagramm->Erstes; o; o = o->Nachfolger) EXPECT_TRUE(o->Markiert);
       },
       false},
      {"align the selection only",
       [](Editormenues& t) {
         // Off-grid positions. After aligning, X%12 + Y%12 is 0, which for non-negative
         // coordinates means both are multiples of 12. The unselected c keeps its place.
         auto* a = t.Symbol(core::oaKonstante, {100, 100});
         auto* b = t.Symbol(core::oaKonstante, {301, 103});
         auto* c = t.Symbol(core::oaKonstante, {501, 105});
         const TPoint alt{c->X, c->Y};
         t.L().RasterVerwenden = 1;
         t.M().RastermenueAktualisieren();
         t.w->Klick(a->Mittelpunkt());
         t.Befehl(b->Mittelpunkt(), t.M().MehrereAusrichten, Qt::ControlModifier);
         for (auto* s : {a, b}) EXPECT_EQ(s->X % 12 + s->Y % 12, 0);
         EXPECT_EQ((TPoint{c->X, c->Y}), alt);
       },
       true},
      {"align without a selection: the whole diagram",
       [](Editormenues& t) {
         auto* a = t.Symbol(core::oaKonstante, {101, 101});
         auto* b = t.Symbol(core::oaKonstante, {301, 103});
         t.L().RasterVerwenden = 1;
         t.M().RastermenueAktualisieren();
         t.Befehl({600, 600}, t.M().PopUpAusrichten);
         for (auto* s : {a, b}) EXPECT_EQ(s->X % 12 + s->Y % 12, 0);
       },
       true},
      {"a grid size of 0 aligns nothing",
       [](Editormenues& t) {
         // With a grid size of 0 the item is enabled, yet nothing moves and the document stays
         // unmodified.
         auto* a = t.Symbol(core::oaKonstante, {101, 101});
         const TPoint alt{a->X, a->Y};
         t.L().RasterVerwenden = 1;
         t.L().Rastergroesse = 0;
         t.M().RastermenueAktualisieren();
         ASSERT_TRUE(t.M().PopUpAusrichten->isEnabled());
         t.Befehl({600, 600}, t.M().PopUpAusrichten);
         EXPECT_EQ((TPoint{a->X, a->Y}), alt);
       },
       false},
      {"anchoring a frame, and the menu follows",
       [](Editormenues& t) {
         auto* r = t.Rahmen({300, 300});
         t.Befehl({340, 330}, t.M().BoxVerankert);
         EXPECT_EQ(r->Verankert, 1);
         EXPECT_FALSE(t.M().BoxLoeschen->isEnabled());
         EXPECT_TRUE(t.M().BoxVerankert->isChecked());
       },
       true},
      {"layer moves",
       [](Editormenues& t) {
         // Rahmen(0) is the frame made last. Forward on hinten swaps it with mitte; all the way
         // back and forward move vorn to the end and back; back on hinten restores the start.
         // Every frame's Ebene equals its index.
         auto* hinten = t.Rahmen({100, 300});
         auto* mitte = t.Rahmen({300, 300});
         auto* vorn = t.Rahmen({500, 300});
         auto& l = *t.L().Rahmenliste;
         auto reihe = [&] {
           return std::vector<TPictureBox*>{l.Rahmen(0), l.Rahmen(1), l.Rahmen(2)};
         };
         ASSERT_EQ(reihe(), (std::vector<TPictureBox*>{vorn, mitte, hinten}));
         t.Befehl({140, 330}, t.M().BoxEbeneVor);
         EXPECT_EQ(reihe(), (std::vector<TPictureBox*>{vorn, hinten, mitte}));
         t.Befehl({540, 330}, t.M().BoxGanzZurueck);
         EXPECT_EQ(reihe(), (std::vector<TPictureBox*>{hinten, mitte, vorn}));
         t.Befehl({540, 330}, t.M().BoxGanzVor);
         EXPECT_EQ(reihe(), (std::vector<TPictureBox*>{vorn, hinten, mitte}));
         t.Befehl({140, 330}, t.M().BoxEbeneZurueck);
         EXPECT_EQ(reihe(), (std::vector<TPictureBox*>{vorn, mitte, hinten}));
         for (int i = 0; i < 3; ++i) EXPECT_EQ(l.Rahmen(i)->Ebene, i);
       },
       true},
      {"layer 0 forward and the last layer back change nothing",
       [](Editormenues& t) {
         // vorn is already at index 0 and hinten at the last index, so neither move changes
         // anything.
         auto* hinten = t.Rahmen({100, 300});
         auto* vorn = t.Rahmen({300, 300});
         t.Befehl({340, 330}, t.M().BoxEbeneVor);
         t.Befehl({140, 330}, t.M().BoxEbeneZurueck);
         EXPECT_EQ(t.L().Rahmenliste->Rahmen(0), vorn);
         EXPECT_EQ(t.L().Rahmenliste->Rahmen(1), hinten);
       },
       false},
      {"reload takes the picture file again",
       [](Editormenues& t) {
         const std::string pfad = BildAnlegen("b.bmp");
         auto* r = t.Rahmen({300, 300});
         BildSetzen(r, pfad);
         ASSERT_EQ(r->BildGueltig, 1);
         // The file is rewritten as a 6x4 picture, and reloading must show width 6 without any
         // picture message.
         QImage gross(6, 4, QImage::Format_RGB32);
         gross.fill(Qt::blue);
         wirkon::boxes::test::BildDatei(pfad, gross, "BMP");
         t.Befehl({340, 330}, t.M().BoxNeuLaden);
         ASSERT_NE(r->Bildobjekt(), nullptr);
         EXPECT_EQ(r->Bildobjekt()->width(), 6);
         EXPECT_TRUE(t.bildmeldungen.empty());
       },
       true},
      {"reload of a picture that is gone reports it",
       [](Editormenues& t) {
         const std::string pfad = BildAnlegen("c.bmp");
         auto* r = t.Rahmen({300, 300});
         BildSetzen(r, pfad);
         // The picture file is deleted; reloading marks the picture invalid, reports it once and
         // still counts as a change.
         std::remove(pfad.c_str());
         t.Befehl({340, 330}, t.M().BoxNeuLaden);
         EXPECT_EQ(r->BildGueltig, 0);
         ASSERT_EQ(t.bildmeldungen.size(), 1u);
       },
       true},
      {"proportions of the picture",
       [](Editormenues& t) {
         // A 120x40 frame holding a square 40x40 picture: the proportions command makes width
         // equal height.
         auto* r = t.Rahmen({300, 300}, {120, 40});
         QImage bild(40, 40, QImage::Format_RGB32);
         bild.fill(Qt::red);
         const std::string pfad = qubtest::makeTempDir("quadrat") + "/q.bmp";
         wirkon::boxes::test::BildDatei(pfad, bild, "BMP");
         BildSetzen(r, pfad);
         t.Befehl({340, 320}, t.M().BoxProportionen);
         EXPECT_EQ(r->Breite, r->Hoehe);
       },
       true},
      {"deleting a selected frame",
       [](Editormenues& t) {
         auto* r = t.Rahmen({300, 300});
         t.w->Klick({340, 330});
         ASSERT_TRUE(t.L().Auswahl.Enthaelt(r));
         t.Befehl({340, 330}, t.M().BoxLoeschen);
         EXPECT_EQ(t.L().Rahmenliste->Anzahl(), 0);
         EXPECT_EQ(t.L().Auswahl.Anzahl(), 0u);
         EXPECT_EQ(t.L().HoverObjekt, nullptr);
       },
       true},
      {"frame properties on OK",
       [](Editormenues& t) {
         auto* r = t.Rahmen({300, 300});
         int aufrufe = 0;
         // The properties dialog is replaced: returning true counts as OK and changes the frame,
         // returning false (next row) leaves the document unmodified.
         t.M().Befehle.RahmendialogZeigen = [&](TPictureBox& b) {
           ++aufrufe;
           EXPECT_EQ(&b, r);
           b.Rahmenbreite = 7;
           return true;
         };
         t.Befehl({340, 330}, t.M().BoxEigenschaften);
         EXPECT_EQ(aufrufe, 1);
         EXPECT_EQ(r->Rahmenbreite, 7);
       },
       true},
      {"frame properties cancelled",
       [](Editormenues& t) {
         t.Rahmen({300, 300});
         t.M().Befehle.RahmendialogZeigen = [](TPictureBox&) { return false; };
         t.Befehl({340, 330}, t.M().BoxEigenschaften);
       },
       false},
      {"the editor menu from the frame menu",
       [](Editormenues& t) {
         t.Rahmen({300, 300});
         t.Befehl({340, 330}, t.M().BoxEditormenue);
         EXPECT_TRUE(t.M().EditorPopUpMenu->isVisible());
         // Hidden again so the menu does not stay open into the next row.
         t.M().EditorPopUpMenu->hide();
       },
       false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    f.ablauf(*this);
    EXPECT_EQ(L().DokumentGeaendert, f.geaendert ? 1 : 0);
  }
}

// Renaming in the formulas, a clash, and a text symbol emptied in its dialog.
TEST_F(Editormenues, PropertiesRenameTheIdentifierOrKeepTheOldName) {
  // Renaming a to b rewrites whole identifiers in the formulas of Funktions-, Sammel- and
  // Veraenderungsgroessen, while "ab" and "sin" stay. The Wertuebernahme condition and the
  // constant's formula keep "a".
  auto* a = Symbol(core::oaFunktionsgroesse, {100, 100});
  a->Name = "a";
  auto* f = Symbol(core::oaFunktionsgroesse, {300, 100});
  f->Formel = "a+ab*sin(a)";
  auto* s = Symbol(core::oaSammelgroesse, {500, 100});
  s->Formel = "a-1";
  auto* v = Symbol(core::oaVeraenderungsgroesse, {700, 100});
  v->Formel = "(a)";
  auto* u = Symbol(core::oaWertuebernahme, {100, 300});
  static_cast<wirkon::symbols::TWertUebernahme*>(u)->Bedingung = "a>1";
  auto* k = Symbol(core::oaKonstante, {300, 300});
  k->Formel = "a";
  std::string neuerName = "b";
  // neuerName is captured by reference, so the later change to "F9" applies to the dialog opened
  // by the double click.
  wirkon::symbols::SymboldialogSetzen(core::oaFunktionsgroesse, [&](TSymbol& sym, std::uint16_t) {
    sym.Name = neuerName;
    return wirkon::symbols::mrOK;
  });
  Befehl(a->Mittelpunkt(), M().SymbolEigenschaften);
  EXPECT_EQ(a->Name, "b");
  EXPECT_EQ(f->Formel, "b+ab*sin(b)");
  EXPECT_EQ(s->Formel, "b-1");
  EXPECT_EQ(v->Formel, "(b)");
  EXPECT_EQ(static_cast<wirkon::symbols::TWertUebernahme*>(u)->Bedingung, "a>1");
  EXPECT_EQ(k->Formel, "a");
  EXPECT_TRUE(L().DokumentGeaendert);
  // The hint is the mode's again, and then the symbol's under the pointer.
  EXPECT_EQ(L().Bildhinweis, a->Statustext());
  EXPECT_TRUE(ui::Script::boxes().empty());

  // A clash, through the double click.
  f->Name = "F9";
  neuerName = "F9";
  w->Bewegen(a->Mittelpunkt());
  QTest::mouseDClick(w->B(), Qt::LeftButton, {}, QPoint(a->Mittelpunkt().x, a->Mittelpunkt().y));
  EXPECT_EQ(a->Name, "b");
  EXPECT_EQ(f->Formel, "b+ab*sin(b)");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            QStringLiteral("Bezeichner schon vorhanden, verwende alten Bezeichner !"));
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
}

// An emptied (or blank) text symbol leaves the diagram, the selection, the hover object and
// the pop-up; later commands find nothing of it.
TEST_F(Editormenues, AnEmptiedTextSymbolIsDeleted) {
  // Both an empty and an all-blank text count as emptied.
  for (const char* text : {"", "   "}) {
    SCOPED_TRACE(text);
    TearDown();
    SetUp();
    auto* t = Symbol(core::oaText, {200, 200});
    const TPoint p = t->Mittelpunkt();
    auto* anderes = Symbol(core::oaKonstante, {400, 200});
    wirkon::symbols::TextdialogSetzen([&](wirkon::symbols::TTextDialogDaten& d) {
      d.Text = text;
      return wirkon::symbols::mrOK;
    });
    w->Klick(p);
    ASSERT_TRUE(L().Auswahl.Enthaelt(t));
    Befehl(p, M().TextEigenschaften);
    EXPECT_EQ(L().Diagramm->Anzahl(), 1u);
    EXPECT_EQ(L().Diagramm->Erstes, anderes);
    EXPECT_EQ(L().Auswahl.Anzahl(), 0u);
    EXPECT_EQ(L().HoverObjekt, nullptr);
    EXPECT_EQ(M().Befehle.Kontextobjekt(), nullptr);
    // The pop-up's items once more, as a stale menu would send them.
    for (QAction* a : {M().TextFett, M().TextEigenschaften, M().TextLoeschen}) a->trigger();
    EXPECT_EQ(L().Diagramm->Anzahl(), 1u);
  }
}

// Delete takes the selection with the arrows of its symbols; an anchored frame stays; nothing
// happens while the mouse is busy.
TEST_F(Editormenues, DeleteTakesTheSelectionWithItsArrowsAndKeepsAnchoredFrames) {
  auto* a = Symbol(core::oaKonstante, {100, 100});
  auto* b = Symbol(core::oaFunktionsgroesse, {400, 100});
  auto* c = Symbol(core::oaFunktionsgroesse, {400, 300});
  Pfeil(a, b);
  Pfeil(c, b);
  auto* r = Rahmen({600, 400});
  r->Verankert = 1;
  auto* frei = Rahmen({800, 400});
  // The drag catches a and b with both arrows into b; the two Ctrl clicks add both frames, six
  // objects in all.
  w->Ziehen({50, 50}, {450, 150});
  w->Klick({640, 430}, Qt::ControlModifier);
  w->Klick({840, 430}, Qt::ControlModifier);
  // Both symbols with both arrows, and the two frames.
  ASSERT_EQ(L().Auswahl.Anzahl(), 6u);
  // While the mode is emAngeklickt the delete item does nothing and nothing is marked modified.
  L().Modus = emAngeklickt;
  M().AktLoeschen->trigger();
  EXPECT_EQ(L().Diagramm->Anzahl(), 5u);
  EXPECT_FALSE(L().DokumentGeaendert);
  L().ModusSetzen(emBearbeiten);
  // a, b, both arrows and the free frame go; c and the anchored frame stay, the frame unmarked,
  // and the hint returns to editing mode.
  Befehl(a->Mittelpunkt(), M().MehrereLoeschen);
  ASSERT_EQ(L().Diagramm->Anzahl(), 1u);
  EXPECT_EQ(L().Diagramm->Erstes, c);
  EXPECT_TRUE(c->Ausgangspfeile->Erster == nullptr);
  ASSERT_EQ(L().Rahmenliste->Anzahl(), 1);
  EXPECT_EQ(L().Rahmenliste->Rahmen(0), r);
  EXPECT_FALSE(r->Markiert);
  EXPECT_EQ(L().Auswahl.Anzahl(), 0u);
  EXPECT_TRUE(L().DokumentGeaendert);
  EXPECT_EQ(L().Bildhinweis, kHinweisBearbeiten);
  (void)frei;
}

// A frame being resized stays while the mouse holds it: Del then deletes nothing, and the
// resize goes on to its end.
TEST_F(Editormenues, DeleteWaitsWhileAFrameIsResized) {
  auto* r = Rahmen({300, 300}, {80, 60});
  w->Klick({340, 330});
  ASSERT_TRUE(L().Auswahl.Enthaelt(r));
  // The bottom-right corner of an 80x60 frame is its resize handle; pressing there enters
  // emRahmengroesseAendern.
  const TPoint griff{r->X + r->Breite, r->Y + r->Hoehe};
  ASSERT_EQ(r->GriffAn(griff), wirkon::boxes::grUntenRechts);
  w->Bewegen(griff);
  w->Druecken(griff);
  ASSERT_EQ(L().Modus, emRahmengroesseAendern);
  // Delete during the resize leaves the frame. Releasing 20 to the right gives width 80 + 20 = 100
  // and ends the mode, after which delete works.
  M().AktLoeschen->trigger();
  ASSERT_EQ(L().Rahmenliste->Anzahl(), 1);
  w->Bewegen({griff.x + 20, griff.y + 10});
  w->Loslassen({griff.x + 20, griff.y + 10});
  EXPECT_EQ(r->Breite, 100);
  EXPECT_EQ(L().Modus, emBearbeiten);
  M().AktLoeschen->trigger();
  EXPECT_EQ(L().Rahmenliste->Anzahl(), 0);
}

// The grid items of the main menu and the editor pop-up: checks, enabled states and hints.
TEST_F(Editormenues, GridItemsFollowTheGridSettings) {
  struct Fall {
    std::uint8_t verwenden, anzeigen;
    QString hinweisVerwenden, hinweisAnzeigen;
  };
  // The "anzeigen" items follow the use switch: they are disabled and have no hint while the grid
  // is unused.
  const std::vector<Fall> faelle{
      {0, 0, QStringLiteral("Hilfsraster einschalten"), QString()},
      {0, 1, QStringLiteral("Hilfsraster einschalten"), QString()},
      {1, 0, QStringLiteral("Hilfsraster abschalten"), QStringLiteral("Hilfsraster anzeigen")},
      {1, 1, QStringLiteral("Hilfsraster abschalten"), QStringLiteral("Hilfsraster verbergen")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(::testing::Message() << int(f.verwenden) << int(f.anzeigen));
    L().RasterVerwenden = f.verwenden;
    L().RasterAnzeigen = f.anzeigen;
    M().RastermenueAktualisieren();
    for (QAction* a : {M().AktRasterVerwenden, M().PopUpRasterVerwenden})
      EXPECT_EQ(a->isChecked(), f.verwenden == 1);
    for (QAction* a : {M().AktRasterAnzeigen, M().PopUpRasterAnzeigen}) {
      EXPECT_EQ(a->isChecked(), f.anzeigen == 1);
      EXPECT_EQ(a->isEnabled(), f.verwenden == 1);
    }
    EXPECT_EQ(M().PopUpAusrichten->isEnabled(), f.verwenden == 1);
    EXPECT_EQ(M().AktRasterVerwenden->statusTip(), f.hinweisVerwenden);
    EXPECT_EQ(M().AktRasterAnzeigen->statusTip(), f.hinweisAnzeigen);
  }

  // The switches flip, mark modified and redraw the grid; the hint reaches the status line.
  L().RasterVerwenden = 0;
  L().RasterAnzeigen = 1;
  M().RastermenueAktualisieren();
  M().AktRasterVerwenden->trigger();
  EXPECT_EQ(L().RasterVerwenden, 1);
  EXPECT_TRUE(L().DokumentGeaendert);
  EXPECT_EQ(L().Bild.image().pixel(12, 12), qRgb(0, 0, 0));
  EXPECT_EQ(M().AktRasterVerwenden->statusTip(), QStringLiteral("Hilfsraster abschalten"));
  M().PopUpRasterAnzeigen->trigger();
  EXPECT_EQ(L().RasterAnzeigen, 0);
  EXPECT_EQ(L().Bild.image().pixel(12, 12), qRgb(255, 255, 255));
  EXPECT_FALSE(M().AktRasterAnzeigen->isChecked());
  // Hovering puts the item's tip in the status line after a space; hiding the menu restores the
  // mode's text.
  emit M().MenueOptionen->hovered(M().AktRasterAnzeigen);
  EXPECT_EQ(w->f->Statuszeile->text(), QStringLiteral(" Hilfsraster anzeigen"));
  emit M().MenueOptionen->aboutToHide();
  EXPECT_EQ(w->f->Statuszeile->text(), QStringLiteral(" Bearbeitungs-Modus"));
}

// The frame menu's hints reach the status line.
TEST_F(Editormenues, FrameItemsShowTheirHints) {
  emit M().BoxPopUp->hovered(M().BoxLoeschen);
  EXPECT_EQ(w->f->Statuszeile->text(), QStringLiteral(" Löscht den Rahmen"));
  // A disabled item shows no hint.
  M().BoxNeuLaden->setEnabled(false);
  emit M().BoxPopUp->hovered(M().BoxNeuLaden);
  EXPECT_EQ(w->f->Statuszeile->text(), QStringLiteral(" Bearbeitungs-Modus"));
  EXPECT_EQ(M().BoxNeuLaden->statusTip(),
            QStringLiteral("Läd das im Rahmen befindliche Bild neu."));
  EXPECT_EQ(M().BoxEditormenue->statusTip(), QStringLiteral("Weiter zum popup-Menü des Editors."));
}

// The main menu's items and shortcuts.
TEST_F(Editormenues, MainMenuHoldsTheItemsWithTheirShortcuts) {
  QStringList menues;
  for (QAction* a : w->f->Menue->actions()) menues << a->text();
  EXPECT_EQ(menues, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                                 QStringLiteral("&Optionen"), QStringLiteral("&Kernprogramm"),
                                 QStringLiteral("&Hilfe")}));
  EXPECT_EQ(M().AktLoeschen->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(M().AktAnzeigen->shortcut(), QKeySequence(Qt::Key_F6));
  EXPECT_EQ(M().AktVorgaben->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F9));
  EXPECT_EQ(M().AktInhalt->shortcut(), QKeySequence(Qt::Key_F1));

  int gezeigt = 0;
  // TextfensterZeigen is replaced by a counter; the help item records one help call with the UI
  // script.
  M().TextfensterZeigen = [&] { ++gezeigt; };
  M().AktAnzeigen->trigger();
  EXPECT_EQ(gezeigt, 1);
  M().AktInhalt->trigger();
  ASSERT_EQ(ui::Script::helpCalls().size(), 1u);

  // Del in the window deletes the selection.
  auto* a = Symbol(core::oaKonstante, {100, 100});
  w->Klick(a->Mittelpunkt());
  // The Delete key sent to the window removes the selected symbol.
  QTest::keyClick(w->f.get(), Qt::Key_Delete);
  EXPECT_EQ(L().Diagramm->Anzahl(), 0u);
}
