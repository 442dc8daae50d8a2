/*
 * Drives a real editor window through its mouse helpers and checks the editor's mode, selection,
 * positions, status line and cursor after each step. The first test builds a whole diagram by
 * mouse, saves it, loads it into a second window and compares both the description and the
 * rendered image. Most other tests are tables: some give each case a fresh window and name it with
 * SCOPED_TRACE, while others run their steps in order on one window, so each step starts from the
 * state the previous one left. The local helpers turn symbols into click points and find a frame's
 * handle by scanning pixels.
 */
#include "wirkon/editor/editor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>

#include <functional>
#include <vector>

#include "platform/files/paths.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/editor/editorhilfen.h"
#include "wirkon/files/files.h"

using namespace wirkon::editor;
using namespace wirkon::editor::test;
using wirkon::core::TSymbol;

namespace {

// The point every click or drag uses to hit a symbol.
TPoint Mitte(const TSymbol* s) { return s->Mittelpunkt(); }

// The symbol's stored X and Y, which the move assertions compare, as opposed to the click point
// Mitte.
TPoint Lage(const TSymbol* s) { return TPoint{s->X, s->Y}; }

// A frame made by dragging with the frame tool.
wirkon::boxes::TPictureBox* RahmenAufziehen(Fenster& w, TPoint von, TPoint nach) {
  // Switching back to the cursor tool afterwards makes later drags move or resize instead of
  // making another frame; Rahmen(0) is the new frame only because every caller starts with no
  // frame.
  w.Werkzeug(w.f->CreateBoxButton);
  w.Ziehen(von, nach);
  w.Werkzeug(w.f->CursorButton);
  return w.L().Rahmenliste->Rahmen(0);
}

// A point on the frame's handle.
TPoint GriffPunkt(const wirkon::boxes::TPictureBox& r, std::uint8_t griff) {
  // Scans a band 12 pixels wide around the frame's rectangle, row by row, and returns the first
  // pixel where GriffAn reports the wanted handle, so a handle lying just outside the rectangle is
  // still found.
  for (int y = r.Y - 12; y < r.Y + r.Hoehe + 12; ++y)
    for (int x = r.X - 12; x < r.X + r.Breite + 12; ++x)
      if (r.GriffAn(TPoint{x, y}) == griff) return TPoint{x, y};
  // The test goes on after ADD_FAILURE; the default point then makes the following drag and size
  // checks fail as well.
  ADD_FAILURE() << "kein Griff " << int(griff);
  return TPoint{};
}

}  // namespace

TEST(Editorfenster, AWholeDiagramDrawnWithTheMouseSurvivesWritingAndReading) {
  Fenster w;
  auto* f = w.f.get();
  struct Platz {
    QAbstractButton* knopf;
    TPoint p;
  };
  // One button per kind, so s[i] follows this order: s[2] is the stock, s[3] the rate, and s[4] to
  // s[7] are the four symbols at y 40 that the selection frame later covers.
  const std::vector<Platz> plaetze{
      {f->KonstantenButton, {30, 30}},       {f->FunktionsgroessenButton, {200, 40}},
      {f->SammelgroessenButton, {400, 240}}, {f->VeraenderungsgroessenButton, {300, 200}},
      {f->MesswertButton, {500, 40}},        {f->SteuerwertButton, {600, 40}},
      {f->WertuebernahmeButton, {700, 40}},  {f->AusloeserButton, {800, 40}},
      {f->TextButton, {100, 400}},
  };
  std::vector<TSymbol*> s;
  for (const auto& platz : plaetze) s.push_back(w.Setzen(platz.knopf, platz.p));
  ASSERT_EQ(w.L().Diagramm->Anzahl(), 9u);
  for (auto* symbol : s) ASSERT_NE(symbol, nullptr);
  // The stock's reference point is the mouse point.
  EXPECT_EQ(s[2]->Referenzpunkt(), (TPoint{400, 240}));
  // The first constant placed gets the number 1 in its name.
  EXPECT_EQ(s[0]->Name, "K1");

  // Arrow constant -> function with two corners; the constant refuses it on the way.
  w.Werkzeug(f->WirkungspfeilButton);
  // A click on a symbol starts an arrow; the clicks on empty space that follow add corners.
  w.Klick(Mitte(s[0]));
  EXPECT_EQ(w.L().Modus, emPfeilZiehen);
  w.Klick({100, 120});
  w.Klick({180, 120});
  // Clicking back on the arrow's own source is refused, so drawing goes on; the click on the
  // function then finishes the arrow and returns to emPfeilanfang.
  w.Klick(Mitte(s[0]));
  EXPECT_EQ(w.L().Modus, emPfeilZiehen);
  w.Klick(Mitte(s[1]));
  EXPECT_EQ(w.L().Modus, emPfeilanfang);
  // Function -> rate with two corners.
  w.Klick(Mitte(s[1]));
  w.Klick({250, 150});
  w.Klick({280, 150});
  w.Klick(Mitte(s[3]));
  // A third one ended with the right button.
  w.Klick(Mitte(s[1]));
  w.Klick({600, 150});
  w.Klick({620, 150});
  w.Rechtsklick({640, 150});
  EXPECT_EQ(w.L().Modus, emPfeilanfang);
  EXPECT_EQ(w.L().NeuerPfeil, nullptr);
  ASSERT_EQ(w.L().Diagramm->Anzahl(), 11u);
  w.Werkzeug(f->CursorButton);

  // Selection by click, Ctrl-click and selection frame.
  w.Klick(Mitte(s[0]));
  w.Klick(Mitte(s[1]), Qt::ControlModifier);
  EXPECT_EQ(w.L().Auswahl.Anzahl(), 2u);
  // The selection frame from (480,20) to (900,100) covers exactly s[4] to s[7]; it replaces the
  // earlier selection, which gives 4 and not 6.
  w.Ziehen({480, 20}, {900, 100});
  EXPECT_EQ(w.L().Auswahl.Anzahl(), 4u);
  for (int i : {4, 5, 6, 7}) EXPECT_TRUE(w.L().Auswahl.Enthaelt(s[i])) << i;

  // Moved without grid, then the constant alone with grid 12.
  w.Ziehen(Mitte(s[4]), {Mitte(s[4]).x + 3, Mitte(s[4]).y + 100});
  for (int i : {4, 5, 6, 7}) EXPECT_EQ(s[i]->Y, 140) << i;
  EXPECT_EQ(s[4]->X, 503);
  // With the grid on, the constant at (30,30) dragged by (37,41) would reach (67,71) if unsnapped;
  // instead it lands on (60,60), a multiple of 12 on each axis. The click first selects the
  // constant alone, so the other four do not move.
  w.L().RasterVerwenden = 1;
  w.Klick(Mitte(s[0]));
  w.Ziehen(Mitte(s[0]), {Mitte(s[0]).x + 37, Mitte(s[0]).y + 41});
  EXPECT_EQ(Lage(s[0]), (TPoint{60, 60}));
  // The grid is turned off again so that the frame sizes below change by single pixels.
  w.L().RasterVerwenden = 0;

  // A frame dragged, resized with and without Ctrl, a resize cancelled.
  auto* r = RahmenAufziehen(w, {100, 500}, {220, 580});
  ASSERT_NE(r, nullptr);
  const TPoint lage{r->X, r->Y};
  const int b0 = r->Breite, h0 = r->Hoehe;
  EXPECT_GT(b0, 100);
  auto ecke = GriffPunkt(*r, wirkon::boxes::grUntenRechts);
  // A plain drag of the lower right handle adds exactly the offset (30,10) to the width and
  // height.
  w.Ziehen(ecke, {ecke.x + 30, ecke.y + 10});
  EXPECT_EQ(r->Breite, b0 + 30);
  EXPECT_EQ(r->Hoehe, h0 + 10);
  const double verhaeltnis = double(r->Breite) / r->Hoehe;
  ecke = GriffPunkt(*r, wirkon::boxes::grUntenRechts);
  // With Ctrl held, the offset (40,2) would distort the shape, but the width-to-height ratio stays
  // within 0.05 of its value before the drag.
  w.Ziehen(ecke, {ecke.x + 40, ecke.y + 2}, Qt::ControlModifier);
  EXPECT_NEAR(double(r->Breite) / r->Hoehe, verhaeltnis, 0.05);
  const int b1 = r->Breite, h1 = r->Hoehe;
  ecke = GriffPunkt(*r, wirkon::boxes::grUntenRechts);
  w.Bewegen(ecke);
  // A press on the handle enters emRahmengroesseAendern; the right button, pressed after a 50
  // pixel move, cancels the resize and brings back the size and position from before the press.
  w.Druecken(ecke);
  EXPECT_EQ(w.L().Modus, emRahmengroesseAendern);
  w.Bewegen({ecke.x + 50, ecke.y + 50});
  w.Druecken({ecke.x + 50, ecke.y + 50}, Qt::RightButton);
  w.Loslassen({ecke.x + 50, ecke.y + 50});
  EXPECT_EQ(w.L().Modus, emBearbeiten);
  EXPECT_EQ(r->Breite, b1);
  EXPECT_EQ(r->Hoehe, h1);
  EXPECT_EQ((TPoint{r->X, r->Y}), lage);

  // Nothing selected or hovered, so that both pictures show the bare diagram.
  w.Klick({1000, 700});
  ASSERT_EQ(w.L().Auswahl.Anzahl(), 0u);
  const std::string vorher = Beschreibung(*w.L().Diagramm, *w.L().Rahmenliste);

  const std::string ordner = qubtest::makeTempDir("editor");
  const std::string pfad = platform::files::join(ordner, "zeichnung.wkn");
  {
    wirkon::files::TWKN_File datei;
    // TWKN_File saves its own Objekte and Rahmenliste, so the editor's lists are swapped in for
    // the save. They are swapped back before the status assertion, so the window keeps its diagram
    // even if the assertion returns early.
    std::swap(datei.Objekte, w.L().Diagramm);
    std::swap(datei.Rahmenliste, w.L().Rahmenliste);
    datei.Vorbereiten(pfad, 5);
    datei.Speichern();
    std::swap(datei.Objekte, w.L().Diagramm);
    std::swap(datei.Rahmenliste, w.L().Rahmenliste);
    ASSERT_EQ(datei.Status(), wirkon::files::dsOk);
  }
  // Reading takes two steps, Oeffnen and then Laden, and each one is checked through Status.
  wirkon::files::TWKN_File gelesen;
  gelesen.Oeffnen(pfad);
  ASSERT_EQ(gelesen.Status(), wirkon::files::dsOk);
  gelesen.Laden();
  ASSERT_EQ(gelesen.Status(), wirkon::files::dsOk);
  Fenster zweites;
  zweites.f->DokumentSetzen(std::move(gelesen.Objekte), std::move(gelesen.Rahmenliste));
  EXPECT_EQ(Beschreibung(*zweites.L().Diagramm, *zweites.L().Rahmenliste), vorher);
  // The first window is redrawn so that both images come from a fresh redraw before they are
  // compared pixel for pixel.
  w.L().Neuzeichnen();
  EXPECT_TRUE(zweites.L().Bild.image() == w.L().Bild.image());
}

namespace {

// One table row: the name shown by SCOPED_TRACE and the steps and checks it runs on a fresh
// window.
struct Randfall {
  const char* was;
  std::function<void(Fenster&)> pruefen;
};

// Three constants in a row, the first two selected.
std::vector<TSymbol*> DreiKonstanten(Fenster& w) {
  // Constants at x 100, 200 and 300 on y 100; a click and then a Ctrl-click leave s[0] and s[1]
  // selected and s[2] unselected.
  std::vector<TSymbol*> s;
  for (int x : {100, 200, 300}) s.push_back(w.Setzen(w.f->KonstantenButton, {x, 100}));
  w.Werkzeug(w.f->CursorButton);
  w.Klick(Mitte(s[0]));
  w.Klick(Mitte(s[1]), Qt::ControlModifier);
  return s;
}

}  // namespace

TEST(Editorfenster, EdgeCasesOfTheMouseHandling) {
  const std::vector<Randfall> faelle{
      {"Strg auf dem einzigen gewaehlten Objekt",
       [](Fenster& w) {
         auto* k = w.Setzen(w.f->KonstantenButton, {100, 100});
         w.Werkzeug(w.f->CursorButton);
         w.Klick(Mitte(k));
         w.Bewegen(Mitte(k));
         // A Ctrl-press on the only selected object deselects it and stays in emBearbeiten, so the
         // following 40 pixel drag moves nothing.
         w.Druecken(Mitte(k), Qt::LeftButton, Qt::ControlModifier);
         EXPECT_EQ(w.L().Modus, emBearbeiten);
         EXPECT_EQ(w.L().Auswahl.Anzahl(), 0u);
         w.Bewegen({Mitte(k).x + 40, Mitte(k).y});
         w.Loslassen({Mitte(k).x + 40, Mitte(k).y});
         EXPECT_EQ(Lage(k), (TPoint{100, 100}));
       }},
      {"Druecken und Loslassen auf einem von mehreren",
       [](Fenster& w) {
         auto s = DreiKonstanten(w);
         // A plain press and release on one of two selected objects narrows the selection to that
         // one and clears the mark on the other.
         w.Klick(Mitte(s[1]));
         EXPECT_EQ(w.L().Auswahl.Anzahl(), 1u);
         EXPECT_TRUE(w.L().Auswahl.Enthaelt(s[1]));
         EXPECT_EQ(s[0]->Markiert, 0);
       }},
      {"Druecken und Ziehen von mehreren",
       [](Fenster& w) {
         auto s = DreiKonstanten(w);
         // Dragging one of the two selected constants by (10,50) moves both of them; s[2] was not
         // selected and stays where it was.
         w.Ziehen(Mitte(s[1]), {Mitte(s[1]).x + 10, Mitte(s[1]).y + 50});
         EXPECT_EQ(Lage(s[0]), (TPoint{110, 150}));
         EXPECT_EQ(Lage(s[1]), (TPoint{210, 150}));
         EXPECT_EQ(Lage(s[2]), (TPoint{300, 100}));
         EXPECT_EQ(w.L().DokumentGeaendert, 1);
       }},
      {"4 und 5 Pixel",
       [](Fenster& w) {
         auto* k = w.Setzen(w.f->KonstantenButton, {100, 100});
         w.Werkzeug(w.f->CursorButton);
         const TPoint m = Mitte(k);
         w.Bewegen(m);
         w.Druecken(m);
         // The step of (4,-4) is over 5 pixels in straight distance, yet it still counts as a
         // click. A step of 5 on x starts the move, and the symbol then follows the whole 5
         // pixels, from 100 to 105.
         w.Bewegen({m.x + 4, m.y - 4});
         EXPECT_EQ(w.L().Modus, emAngeklickt);
         EXPECT_EQ(Lage(k), (TPoint{100, 100}));
         w.Bewegen({m.x + 5, m.y});
         EXPECT_EQ(w.L().Modus, emVerschieben);
         EXPECT_EQ(Lage(k), (TPoint{105, 100}));
         w.Loslassen({m.x + 5, m.y});
       }},
      {"Ablage teilweise ausserhalb",
       [](Fenster& w) {
         auto s = DreiKonstanten(w);
         w.Bewegen(Mitte(s[0]));
         w.Druecken(Mitte(s[0]));
         // A drag of -120 would put s[0] at x -20, partly off the area. While dragging, an
         // override cursor is shown; on release both selected symbols return to their start and
         // the cursor is removed.
         w.Bewegen({Mitte(s[0]).x - 120, Mitte(s[0]).y});
         EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
         w.Loslassen({Mitte(s[0]).x - 120, Mitte(s[0]).y});
         EXPECT_EQ(Lage(s[0]), (TPoint{100, 100}));
         EXPECT_EQ(Lage(s[1]), (TPoint{200, 100}));
         EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
       }},
      {"Konstante am rechten Rand",
       [](Fenster& w) {
         // A press at x 1010, near the right edge, places nothing and shows the forbidden cursor
         // until release. The name counter and the modified flag stay at 0, so a refused placement
         // uses up no number.
         w.Werkzeug(w.f->KonstantenButton);
         const TPoint p{1010, 100};
         w.Bewegen(p);
         w.Druecken(p);
         EXPECT_EQ(w.L().Diagramm->Anzahl(), 0u);
         ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
         EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
         w.Loslassen(p);
         EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
         EXPECT_EQ(w.L().Namenszaehler[0], 0);
         EXPECT_EQ(w.L().DokumentGeaendert, 0);
       }},
      {"besetzte Position",
       [](Fenster& w) {
         // Placing on an occupied position is refused, and the name counter at index 1 is not
         // advanced.
         w.Setzen(w.f->KonstantenButton, {100, 100});
         w.Setzen(w.f->FunktionsgroessenButton, {100, 100});
         EXPECT_EQ(w.L().Diagramm->Anzahl(), 1u);
         EXPECT_EQ(w.L().Namenszaehler[1], 0);
       }},
      {"Pfeil von der eigenen Quelle abgewiesen",
       [](Fenster& w) {
         auto* fg = w.Setzen(w.f->FunktionsgroessenButton, {100, 100});
         w.Werkzeug(w.f->WirkungspfeilButton);
         w.Klick(Mitte(fg));
         // A click 2 pixels beside the source's centre still hits the source itself, so the arrow
         // is neither finished nor added.
         w.Klick({Mitte(fg).x + 2, Mitte(fg).y});
         EXPECT_EQ(w.L().Modus, emPfeilZiehen);
         EXPECT_EQ(w.L().Diagramm->Anzahl(), 1u);
       }},
      {"Rechtsklick beim Pfeilziehen, dann ein neuer Pfeil",
       [](Fenster& w) {
         auto* fg = w.Setzen(w.f->FunktionsgroessenButton, {100, 100});
         auto* v = w.Setzen(w.f->VeraenderungsgroessenButton, {300, 100});
         w.Werkzeug(w.f->WirkungspfeilButton);
         w.Klick(Mitte(fg));
         // A right click while drawing discards the arrow but keeps the arrow tool
         // (emPfeilanfang), so the next two clicks make a complete arrow: 2 objects, then 3.
         w.Rechtsklick({200, 300});
         EXPECT_EQ(w.L().Modus, emPfeilanfang);
         EXPECT_EQ(w.L().Diagramm->Anzahl(), 2u);
         w.Klick(Mitte(fg));
         w.Klick(Mitte(v));
         EXPECT_EQ(w.L().Diagramm->Anzahl(), 3u);
       }},
      {"Eckpunkt auf leerer Flaeche",
       [](Fenster& w) {
         auto* fg = w.Setzen(w.f->FunktionsgroessenButton, {100, 100});
         w.Werkzeug(w.f->WirkungspfeilButton);
         w.Klick(Mitte(fg));
         // A click on empty space becomes a corner at exactly the clicked point.
         w.Klick({200, 300});
         ASSERT_NE(w.L().NeuerPfeil, nullptr);
         EXPECT_EQ(w.L().NeuerPfeil->LetzterPunkt(), (TPoint{200, 300}));
       }},
      {"Doppelklick auf ein Symbol",
       [](Fenster& w) {
         auto s = DreiKonstanten(w);
         std::vector<wirkon::core::TVisuellesObjekt*> aufrufe;
         // The hook captures the local vector by reference, so it is reset at the end of the case
         // before that vector goes away.
         w.L().EigenschaftenAufruf = [&](wirkon::core::TVisuellesObjekt& o) {
           aufrufe.push_back(&o);
         };
         w.Bewegen(Mitte(s[2]));
         // The double click on the unselected s[2] calls the properties hook once for s[2]. It
         // leaves the symbol unmoved, the mode at emBearbeiten and KlickIgnorieren at 0.
         QTest::mouseDClick(w.B(), Qt::LeftButton, {}, QPoint(Mitte(s[2]).x, Mitte(s[2]).y));
         ASSERT_EQ(aufrufe.size(), 1u);
         EXPECT_EQ(aufrufe[0], s[2]);
         EXPECT_EQ(Lage(s[2]), (TPoint{300, 100}));
         EXPECT_EQ(w.L().Modus, emBearbeiten);
         EXPECT_EQ(w.L().KlickIgnorieren, 0);
         w.L().EigenschaftenAufruf = nullptr;
       }},
  };
  // Each case runs on its own window, which is destroyed at the end of the loop step.
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.was);
    Fenster w;
    fall.pruefen(w);
  }
}

// A grid size of 0 or below from a document acts as grid use off; the size is kept.
TEST(Editorfenster, AnUnusableGridSizeSnapsNothing) {
  // With grid use on and a size of 0 or -12, nothing snaps. Placing at (133,217) keeps that point,
  // the drag by (37,41) gives (170,258), and the frame grows by exactly (7,5). The stored size
  // itself is left unchanged.
  for (int g : {0, -12}) {
    SCOPED_TRACE(g);
    Fenster w;
    w.L().RasterVerwenden = 1;
    w.L().RasterAnzeigen = 1;
    w.L().Rastergroesse = static_cast<std::int16_t>(g);
    auto* k = w.Setzen(w.f->KonstantenButton, {133, 217});
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Lage(k), (TPoint{133, 217}));
    w.Werkzeug(w.f->CursorButton);
    w.Klick(Mitte(k));
    w.Ziehen(Mitte(k), {Mitte(k).x + 37, Mitte(k).y + 41});
    EXPECT_EQ(Lage(k), (TPoint{170, 258}));
    auto* r = RahmenAufziehen(w, {400, 400}, {503, 481});
    ASSERT_NE(r, nullptr);
    const int b = r->Breite, h = r->Hoehe;
    const auto ecke = GriffPunkt(*r, wirkon::boxes::grUntenRechts);
    w.Ziehen(ecke, {ecke.x + 7, ecke.y + 5});
    EXPECT_EQ(r->Breite, b + 7);
    EXPECT_EQ(r->Hoehe, h + 5);
    EXPECT_EQ(w.L().Rastergroesse, g);
    // No grid dots on the empty part of the area.
    EXPECT_EQ(w.L().Bild.image().pixel(0, 0), QColor(Qt::white).rgb());
  }
}

// The grid is on with the size the window starts with, which the checks treat as 12.
TEST(Editorfenster, GridTwelveSnapsThePointerWhilePlacing) {
  Fenster w;
  w.L().RasterVerwenden = 1;
  w.Werkzeug(w.f->KonstantenButton);
  w.Bewegen({100, 100});
  w.Bewegen({137, 150});
  w.Druecken({137, 150});
  w.Loslassen({137, 150});
  auto* k = dynamic_cast<TSymbol*>(w.L().Diagramm->Erstes);
  ASSERT_NE(k, nullptr);
  // The placed constant lies on a multiple of 12 on both axes, within 12 of the pointer's x of
  // 137.
  EXPECT_EQ(k->X % 12, 0);
  EXPECT_EQ(k->Y % 12, 0);
  EXPECT_LE(std::abs(k->X - 137), 12);
  // The hand's movement is not lost: after the same way back the pointer is where it began.
  w.Bewegen({100, 100});
  // The pointer position the editor keeps is snapped too: going back to (100,100) gives (96,96), a
  // multiple of 12 on each axis.
  EXPECT_EQ((TPoint{w.L().LetzteX, w.L().LetzteY}), (TPoint{96, 96}));
}

// The steps run in order on one window. After each step the test checks the mode, the status text
// (the leading space included), the cursor shape, and that the cursor tool is checked only in
// emBearbeiten and emMarkierungsrahmen.
TEST(Editorfenster, ModesShowTheirHintAndCursor) {
  struct Schritt {
    const char* was;
    std::function<void(Fenster&)> tun;
    TEditorModus modus;
    const char* hinweis;  // the status line
    Qt::CursorShape cursor;
  };
  const std::vector<Schritt> schritte{
      {"Bearbeiten", [](Fenster& w) { w.Werkzeug(w.f->CursorButton); }, emBearbeiten,
       " Bearbeitungs-Modus", Qt::ArrowCursor},
      {"Konstante", [](Fenster& w) { w.Werkzeug(w.f->KonstantenButton); }, emSymbolSetzen,
       " LINKS: Konstante setzen, RECHTS: Bearbeitungsmodus", Qt::BitmapCursor},
      {"rechts",
       [](Fenster& w) {
         w.Rechtsklick({500, 500});
       },
       emBearbeiten, " Bearbeitungs-Modus", Qt::ArrowCursor},
      {"Pfeil", [](Fenster& w) { w.Werkzeug(w.f->WirkungspfeilButton); }, emPfeilanfang,
       " LINKS auf Symbol: Wirkungs-Pfeil-Anfang setzen, RECHTS: Bearbeitungsmodus.",
       Qt::ArrowCursor},
      {"Pfeil rechts",
       [](Fenster& w) {
         w.Rechtsklick({500, 500});
       },
       emBearbeiten, " Bearbeitungs-Modus", Qt::ArrowCursor},
      {"Rahmen", [](Fenster& w) { w.Werkzeug(w.f->CreateBoxButton); }, emRahmenErzeugen,
       " Klicken und Ziehen, um einen neuen Rahmen zu erzeugen", Qt::BitmapCursor},
      {"Rahmen druecken",
       [](Fenster& w) {
         w.Bewegen({500, 500});
         w.Druecken({500, 500});
         w.Bewegen({560, 540});
       },
       emRahmenAufziehen,
       " Größe des Rahmens durch Ziehen festlegen; mit der rechten Maustaste abbrechen",
       Qt::BitmapCursor},
      {"Rahmen rechts",
       [](Fenster& w) {
         // The right button during a frame drag cancels it, back to emRahmenErzeugen; the later
         // release finds no frame being drawn and changes nothing.
         w.Druecken({560, 540}, Qt::RightButton);
       },
       emRahmenErzeugen, " Klicken und Ziehen, um einen neuen Rahmen zu erzeugen",
       Qt::BitmapCursor},
      {"Rahmen loslassen ohne Ersteller",
       [](Fenster& w) {
         w.Loslassen({560, 540});
       },
       emRahmenErzeugen, " Klicken und Ziehen, um einen neuen Rahmen zu erzeugen",
       Qt::BitmapCursor},
      {"Rahmen rechts",
       [](Fenster& w) {
         w.Rechtsklick({500, 500});
       },
       emBearbeiten, " Bearbeitungs-Modus", Qt::ArrowCursor},
      {"Markierungsrahmen",
       [](Fenster& w) {
         w.Bewegen({600, 600});
         // A press on empty space in edit mode starts a selection frame, not a picture frame.
         w.Druecken({600, 600});
       },
       emMarkierungsrahmen, " Bearbeitungs-Modus", Qt::ArrowCursor},
      {"Markierungsrahmen los",
       [](Fenster& w) {
         w.Loslassen({650, 650});
       },
       emBearbeiten, " Bearbeitungs-Modus", Qt::ArrowCursor},
  };
  Fenster w;
  for (const auto& s : schritte) {
    SCOPED_TRACE(s.was);
    s.tun(w);
    EXPECT_EQ(w.L().Modus, s.modus);
    EXPECT_EQ(w.f->Statuszeile->text().toStdString(), s.hinweis);
    EXPECT_EQ(w.B()->cursor().shape(), s.cursor);
    EXPECT_EQ(w.f->CursorButton->isChecked(),
              s.modus == emBearbeiten || s.modus == emMarkierungsrahmen);
  }
  // None of the steps leaves a frame behind: the frame drag was cancelled, and the selection frame
  // is not a frame.
  EXPECT_EQ(w.L().Rahmenliste->Anzahl(), 0);
}

// Each tool and each step of drawing an arrow shows its own picture: the sign of the kind being
// placed, the arrow's start over a sender, a corner over empty space, its end over a receiver.
TEST(Editorfenster, EachMouseModeShowsItsOwnPicture) {
  Fenster w;
  TSymbol* k = w.Setzen(w.f->KonstantenButton, {100, 100});
  TSymbol* fg = w.Setzen(w.f->FunktionsgroessenButton, {400, 100});
  ASSERT_NE(k, nullptr);
  ASSERT_NE(fg, nullptr);
  // The constant serves as the arrow's sender and the function as its receiver.
  const TPoint quelle = Mitte(k), ziel = Mitte(fg);
  struct Fall {
    const char* zeichen;  // empty: the frame's box
    std::function<void(Fenster&)> tun;
  };
  // Turns a pointer to a tool button member into a step that picks that tool.
  auto werkzeug = [](QToolButton* TEditorfenster::*knopf) {
    return [knopf](Fenster& w) { w.Werkzeug(w.f.get()->*knopf); };
  };
  const std::vector<Fall> faelle{
      {"K", werkzeug(&TEditorfenster::KonstantenButton)},
      {"F", werkzeug(&TEditorfenster::FunktionsgroessenButton)},
      {"S", werkzeug(&TEditorfenster::SammelgroessenButton)},
      {"V", werkzeug(&TEditorfenster::VeraenderungsgroessenButton)},
      {"M", werkzeug(&TEditorfenster::MesswertButton)},
      {"St", werkzeug(&TEditorfenster::SteuerwertButton)},
      {"W", werkzeug(&TEditorfenster::WertuebernahmeButton)},
      {"A", werkzeug(&TEditorfenster::AusloeserButton)},
      {"T", werkzeug(&TEditorfenster::TextButton)},
      {"",
       [](Fenster& w) {
         // A right click first leaves the previous tool, and then the frame tool is picked.
         w.Rechtsklick({700, 600});
         w.Werkzeug(w.f->CreateBoxButton);
       }},
      {"\u25b7",
       [quelle](Fenster& w) {
         w.Rechtsklick({700, 600});
         w.Werkzeug(w.f->WirkungspfeilButton);
         w.Bewegen(quelle);
       }},
      {"\u25cb",
       [quelle](Fenster& w) {
         // The click on the sender starts the arrow, so hovering over empty space then shows the
         // corner's picture.
         w.Klick(quelle);
         w.Bewegen({250, 300});
       }},
      {"\u25c1", [ziel](Fenster& w) { w.Bewegen(ziel); }},
  };
  // The cases build on each other in this order; each cursor image is compared with the image
  // ZeichenCursor makes for the case's sign.
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.zeichen);
    fall.tun(w);
    const QCursor cursor = w.B()->cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().toImage(),
              ZeichenCursor(QString::fromUtf8(fall.zeichen)).pixmap().toImage());
  }
  // The last case only hovered over the receiver, so the arrow is still being drawn.
  EXPECT_EQ(w.L().Modus, emPfeilZiehen);
}

// Documents the mouse never made: objects across the edge or on top of each other, an anchored
// frame; the other button during a drag; the window closed in the middle of a move.
TEST(Editorfenster, UnusualDocumentsAndEventsLeaveNothingHalfMoved) {
  // Builds the document directly: a constant at x 1010 across the edge, a constant at (300,300)
  // overlapped by a function at (305,305), and an anchored frame from (100,100) to (500,500).
  auto dokument = [](Fenster& w) {
    auto d = std::make_unique<wirkon::core::TListeVisuellerObjekte>();
    auto r = std::make_unique<wirkon::boxes::TBoxList>();
    d->Einfuegen(wirkon::symbols::NeuesSymbol(wirkon::core::oaKonstante, nullptr, 1, {1010, 100},
                                              wirkon::core::sgKlein));
    d->Einfuegen(wirkon::symbols::NeuesSymbol(wirkon::core::oaKonstante, nullptr, 2, {300, 300},
                                              wirkon::core::sgKlein));
    d->Einfuegen(wirkon::symbols::NeuesSymbol(wirkon::core::oaFunktionsgroesse, nullptr, 3,
                                              {305, 305}, wirkon::core::sgKlein));
    r->RahmenErzeugen(nullptr, {100, 100}, {500, 500})->Verankert = 1;
    w.f->DokumentSetzen(std::move(d), std::move(r));
  };
  // Looks a symbol up by name in the diagram list; it records a failure and returns null when no
  // symbol has that name.
  auto symbol = [](Fenster& w, const char* name) -> TSymbol* {
    for (auto* o = w.L().Diagramm->Erstes; o; o = o->Nachfolger)
      if (auto* s = dynamic_cast<TSymbol*>(o); s && s->Name == name) return s;
    ADD_FAILURE() << name;
    return nullptr;
  };
  {
    SCOPED_TRACE("across the edge: a move ends where it began");
    Fenster w;
    dokument(w);
    auto* k = symbol(w, "K1");
    ASSERT_NE(k, nullptr);
    // Dragging the constant that lies across the edge by (3,20) is not kept: it ends at its start,
    // with its moving flag cleared.
    w.Ziehen({1015, 110}, {1018, 130});
    EXPECT_EQ(Lage(k), (TPoint{1010, 100}));
    EXPECT_EQ(k->WirdVerschoben, 0);
    EXPECT_EQ(w.L().Modus, emBearbeiten);
  }
  {
    SCOPED_TRACE("overlapping, the right button during the drag");
    Fenster w;
    dokument(w);
    w.Bewegen({310, 310});
    w.Druecken({310, 310});
    w.Bewegen({340, 320});
    // The right button pressed during the drag does not interrupt it; the move ends only with the
    // left release.
    w.Druecken({340, 320}, Qt::RightButton);
    EXPECT_EQ(w.L().Modus, emVerschieben);
    w.Loslassen({340, 320}, Qt::RightButton);
    w.Loslassen({340, 320});
    EXPECT_EQ(w.L().Modus, emBearbeiten);
    ASSERT_EQ(w.L().Auswahl.Anzahl(), 1u);
    auto* bewegt = w.L().Auswahl.Erster->Objekt;
    EXPECT_EQ(bewegt->WirdVerschoben, 0);
    // Whichever overlapping symbol was taken, it starts on x 300 or 305, so a shift by the 30
    // pixels of the drag keeps X a multiple of 5.
    EXPECT_EQ(static_cast<TSymbol*>(bewegt)->X % 5, 0);
  }
  {
    SCOPED_TRACE("an anchored frame: no handle, no move, no size change");
    Fenster w;
    dokument(w);
    auto* r = w.L().Rahmenliste->Rahmen(0);
    const int x = r->X, y = r->Y, b = r->Breite, h = r->Hoehe;
    // The anchored frame reports no handle at its inner corner, so a drag starting there neither
    // resizes nor moves it.
    EXPECT_EQ(r->GriffAn({x + b - 1, y + h - 1}), wirkon::boxes::grKeiner);
    w.Ziehen({x + b - 2, y + h - 2}, {x + b + 40, y + h + 30});
    EXPECT_EQ((wirkon::core::TRect{r->X, r->Y, r->Breite, r->Hoehe}),
              (wirkon::core::TRect{x, y, b, h}));
    EXPECT_EQ(w.L().Modus, emBearbeiten);
  }
  {
    SCOPED_TRACE("the window closed during a move");
    Fenster w;
    dokument(w);
    w.Bewegen({310, 310});
    w.Druecken({310, 310});
    w.Bewegen({340, 320});
    ASSERT_EQ(w.L().Modus, emVerschieben);
    // Destroying the window in the middle of a move must not leave the override cursor set.
    w.f.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}
