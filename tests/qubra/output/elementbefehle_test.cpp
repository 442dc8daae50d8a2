// The core program's element and window commands on a real output window, offscreen: which
// kinds take which command, what the colour constants give, the slider's control, the video
// frame's limits, the pixels of a cleared graph in both painting modes, stamping, and the main
// window's decoding of the element address.
#include "qubra/output/elementbefehle.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <limits>
#include <memory>
#include <vector>

#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "qubra/main/kernbefehle.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/output/geditfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace msg = platform::messages;
namespace ui = platform::ui;
using F = TElementbefehlsfehler;

// Fixture over a real output window: it saves the global GeditErweiterungen hooks in SetUp and
// puts them back in TearDown, so a hook a test installs cannot reach later tests, and it sets
// KernFenster to 0 at both ends.
class Elementbefehle : public qubtest::Geditfixture {
 protected:
  void SetUp() override {
    Geditfixture::SetUp();
    // KernFenster 0 is the state the address test below treats as outside a run, where commands
    // are ignored.
    KernFenster = 0;
    erweiterungen_ = GeditErweiterungen;
  }
  void TearDown() override {
    GeditErweiterungen = erweiterungen_;
    KernFenster = 0;
    Geditfixture::TearDown();
  }

  // Sets the form's Bildzwischenspeicher flag before the base fixture makes the window, so the new
  // window gets the chosen painting mode: buffered when true, direct when false.
  Tgedit* Fenster(bool gepuffert = true) {
    form->Bildzwischenspeicher = gepuffert;
    return Geditfixture::Fenster();
  }
  // An element of kind `typ`, drawn on top unless `imHintergrund`.
  TAnimationselement* Element(Tgedit& f, std::uint8_t typ, bool imHintergrund = false) {
    // Each element is a black line from (20, 40) to (200, 40) with white fill, whatever kind is
    // asked for. Only Typ is changed afterwards, so the commands judge the element by Typ alone.
    // The pixel (100, 40) lies on this line.
    auto* e = new TLinie({20, 40}, {200, 40}, FarbeSchwarz, FarbeWeiss, false, &f);
    e->Typ = typ;
    e->ImBildhintergrund = imHintergrund ? 1 : 0;
    // Appended at the end, so its place in the list is Anzahl() - 1.
    f.Elemente().Hinzufuegen(e);
    return e;
  }

  // The hooks as they were before the test, restored in TearDown.
  TGeditErweiterungen erweiterungen_;
};

// Captureless lambdas installed as hooks record their calls in these globals.
TFarbe balkenfarbe = 0;
int balkenAufrufe = 0;

TEST_F(Elementbefehle, FarbenNachArtUndKonstante) {
  struct Fall {
    std::uint8_t typ;
    bool imHintergrund;
    TElementbefehl befehl;
    std::int32_t konstante;
    F fehler;
    TFarbe linie, fuellung, balken;  // afterwards
  };
  // The table expects constant 3 to give this green, 10 to give red, 1 to give black, and 16 to
  // leave a white fill white.
  const TFarbe gruen = RGBFarbe(0, 128, 0);
  // Only 1 to 16 are accepted, so 0, 17, -1 and the int32 maximum give FalscheFarbe. A
  // Grossanzeige takes a fill colour into its line colour. A bar leaves both colours untouched and
  // hands the colour to the BalkenfarbeSetzen hook.
  const std::vector<Fall> faelle = {
      {etLinie, false, TElementbefehl::Linienfarbe, 3, F::Keiner, gruen, FarbeWeiss, 0},
      {etLinie, false, TElementbefehl::Fuellfarbe, 16, F::Keiner, FarbeSchwarz, FarbeWeiss, 0},
      {etLinie, false, TElementbefehl::Fuellfarbe, 10, F::Keiner, FarbeSchwarz, RGBFarbe(255, 0, 0),
       0},
      {etGrossanzeige, false, TElementbefehl::Fuellfarbe, 3, F::Keiner, gruen, FarbeWeiss, 0},
      {etBalken, false, TElementbefehl::Fuellfarbe, 3, F::Keiner, FarbeSchwarz, FarbeWeiss, gruen},
      {etBalken, false, TElementbefehl::Linienfarbe, 1, F::Keiner, FarbeSchwarz, FarbeWeiss,
       RGBFarbe(0, 0, 0)},
      {etLinie, false, TElementbefehl::Linienfarbe, 0, F::FalscheFarbe, FarbeSchwarz, FarbeWeiss,
       0},
      {etLinie, false, TElementbefehl::Linienfarbe, 17, F::FalscheFarbe, FarbeSchwarz, FarbeWeiss,
       0},
      {etLinie, false, TElementbefehl::Fuellfarbe, -1, F::FalscheFarbe, FarbeSchwarz, FarbeWeiss,
       0},
      {etLinie, false, TElementbefehl::Fuellfarbe, std::numeric_limits<std::int32_t>::max(),
       F::FalscheFarbe, FarbeSchwarz, FarbeWeiss, 0},
      {etLinie, true, TElementbefehl::Linienfarbe, 3, F::FalscheArt, FarbeSchwarz, FarbeWeiss, 0},
      {etGraphenfenster, false, TElementbefehl::Linienfarbe, 3, F::FalscheArt, FarbeSchwarz,
       FarbeWeiss, 0},
      {etZeiger, false, TElementbefehl::Fuellfarbe, 3, F::FalscheArt, FarbeSchwarz, FarbeWeiss, 0},
      {etSkala, false, TElementbefehl::Linienfarbe, 3, F::FalscheArt, FarbeSchwarz, FarbeWeiss, 0},
      {etVideo, false, TElementbefehl::Fuellfarbe, 3, F::FalscheArt, FarbeSchwarz, FarbeWeiss, 0},
      // A wrong kind is named before a wrong constant.
      {etZeiger, false, TElementbefehl::Linienfarbe, 17, F::FalscheArt, FarbeSchwarz, FarbeWeiss,
       0},
  };
  // Records the colour a bar is given and counts the calls.
  GeditErweiterungen.BalkenfarbeSetzen = [](TAnimationselement&, TFarbe farbe) {
    balkenfarbe = farbe;
    ++balkenAufrufe;
  };
  Tgedit* f = Fenster();
  // Every case adds a fresh element to the same window, so the list grows and each command
  // addresses the newest element.
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(::testing::Message() << int(fall.typ) << " " << fall.konstante);
    // Reset for each case so one case's hook call cannot satisfy the next.
    balkenfarbe = 0;
    balkenAufrufe = 0;
    TAnimationselement* e = Element(*f, fall.typ, fall.imHintergrund);
    const int platz = f->Elemente().Anzahl() - 1;
    EXPECT_EQ(f->Elementbefehl(fall.befehl, platz, fall.konstante), fall.fehler);
    EXPECT_EQ(e->Linienfarbe, fall.linie);
    EXPECT_EQ(e->Fuellfarbe, fall.fuellung);
    EXPECT_EQ(balkenfarbe, fall.balken);
    // The bar hook runs exactly once for a bar command that succeeds, and never otherwise.
    EXPECT_EQ(balkenAufrufe, fall.typ == etBalken && fall.fehler == F::Keiner ? 1 : 0);
  }
}

// Each show flag the SchieberLeisteZeigen hook receives, in call order.
std::vector<bool> leisteGezeigt;

// A slider's own Sichtbar follows the command, but its bar is shown only while its group is
// visible too. Showing it while the first group is hidden sets Sichtbar to 1 yet reports false to
// the bar hook.
TEST_F(Elementbefehle, SchieberFolgtSeinerGruppe) {
  GeditErweiterungen.SchieberLeisteZeigen = [](TAnimationselement&, bool gezeigt) {
    leisteGezeigt.push_back(gezeigt);
  };
  leisteGezeigt.clear();
  Tgedit* f = Fenster();
  TAnimationselement* schieber = Element(*f, etSchieber, true);
  // The group at index 0, checked here as the slider's group.
  auto* gruppe = f->Ablauf().Gruppen.ElementAls<TElementgruppe>(0);

  EXPECT_EQ(f->Elementbefehl(TElementbefehl::Sichtbar, 0, 0), F::Keiner);
  EXPECT_EQ(schieber->Sichtbar, 0);
  gruppe->Sichtbar = 0;
  EXPECT_EQ(f->Elementbefehl(TElementbefehl::Sichtbar, 0, 1), F::Keiner);
  EXPECT_EQ(schieber->Sichtbar, 1);
  gruppe->Sichtbar = 1;
  // The core program rounds its argument: 256 shows like 1.
  EXPECT_EQ(f->Elementbefehl(TElementbefehl::Sichtbar, 0, 256), F::Keiner);
  EXPECT_EQ(schieber->Sichtbar, 1);
  // Hide gives false, show under a hidden group gives false, and show under a visible group gives
  // true.
  EXPECT_EQ(leisteGezeigt, (std::vector<bool>{false, false, true}));
}

// Graphs, pointers, bars and elements drawn into the background all refuse Sichtbar with
// FalscheArt, and their Sichtbar stays 1.
TEST_F(Elementbefehle, SichtbarNurFuerBewegteElemente) {
  Tgedit* f = Fenster();
  for (auto [typ, hintergrund] : std::vector<std::pair<std::uint8_t, bool>>{
           {etGraphenfenster, false}, {etZeiger, false}, {etBalken, false}, {etLinie, true}}) {
    TAnimationselement* e = Element(*f, typ, hintergrund);
    EXPECT_EQ(f->Elementbefehl(TElementbefehl::Sichtbar, f->Elemente().Anzahl() - 1, 0),
              F::FalscheArt);
    EXPECT_EQ(e->Sichtbar, 1);
  }
}

// In direct painting mode (no buffer), hiding an element paints its spot back to the window's
// white, as checked at a pixel on the line.
TEST_F(Elementbefehle, VerbergenRadiertImDirektenZeichnenAus) {
  Tgedit* f = Fenster(false);
  TAnimationselement* linie = Element(*f, etLinie);
  {
    gdi::WindowDC dc(*f);
    linie->Zeichnen(dc);
  }
  f->validate();
  // Precondition: the line really was drawn black at (100, 40) before it is hidden.
  ASSERT_EQ(gdi::fromQRgb(f->image().pixel(100, 40)), FarbeSchwarz);
  EXPECT_EQ(f->Elementbefehl(TElementbefehl::Sichtbar, 0, 0), F::Keiner);
  EXPECT_EQ(gdi::fromQRgb(f->image().pixel(100, 40)), FarbeWeiss);
  EXPECT_EQ(linie->Sichtbar, 0);
}

std::vector<std::int32_t> positionen;
std::int32_t frames = 0;

// The frame is clamped to 0..frames-1. With 10 frames, -3 becomes 0, 4 and 9 pass unchanged, and
// 10 and 1000000000 both become 9.
TEST_F(Elementbefehle, VideoFrameInSeinenGrenzen) {
  GeditErweiterungen.VideoFrameanzahl = [](TAnimationselement&) { return frames; };
  GeditErweiterungen.VideoPositionSetzen = [](TAnimationselement&, std::int32_t p) {
    positionen.push_back(p);
  };
  positionen.clear();
  Tgedit* f = Fenster();
  Element(*f, etVideo);
  // Set after the element is added: the hook reads the global when the command runs.
  frames = 10;
  for (std::int32_t frame : {-3, 4, 9, 10, 1000000000})
    EXPECT_EQ(f->Elementbefehl(TElementbefehl::VideoFrame, 0, frame), F::Keiner);
  EXPECT_EQ(positionen, (std::vector<std::int32_t>{0, 4, 9, 9, 9}));
  // No frames: the range 0..-1 is empty.
  frames = 0;
  // With no frames the command still reports no error, but the position hook is not called, so the
  // count stays at 5.
  EXPECT_EQ(f->Elementbefehl(TElementbefehl::VideoFrame, 0, 3), F::Keiner);
  EXPECT_EQ(positionen.size(), 5u);
  Element(*f, etLinie);
  // A line at place 1 refuses both video and graph commands.
  EXPECT_EQ(f->Elementbefehl(TElementbefehl::VideoFrame, 1, 3), F::FalscheArt);
  EXPECT_EQ(f->Elementbefehl(TElementbefehl::GrafLoeschen, 1, 0), F::FalscheArt);
}

// A graph from (100, 100) to (300, 200) with something drawn over its area.
TGraphenfenster* Graph(Tgedit& f, gdi::DeviceContext& dc) {
  // The red fill covers all of 0..500 x 0..400, so any pixel that clearing does not reach stays
  // red.
  auto* g = new TGraphenfenster({100, 100}, {300, 200}, FarbeSchwarz, FarbeWeiss, false, &f);
  f.Elemente().Hinzufuegen(g);
  dc.fillRect({0, 0, 500, 400}, gdi::Brush(FarbeRot));
  return g;
}

// In buffered mode, clearing repaints the graph's area in the background bitmap. The blue 150 x
// 300 picture at offset (50, 60) covers x 50..199, so it shows where it overlaps the area and
// white fills the rest.
TEST_F(Elementbefehle, GrafLoeschenGepuffertMitBildImVersatz) {
  Tgedit* f = Fenster(true);
  TGeditAblauf& a = f->Ablauf();
  TGraphenfenster* g = Graph(*f, a.HintergrundDC());
  QImage bild(150, 300, QImage::Format_RGB32);
  bild.fill(gdi::toQRgb(FarbeBlau));
  a.Hintergrundbild = bild;
  a.HintergrundbildZustand = 1;
  a.HintergrundbildX = 50;
  a.HintergrundbildY = 60;
  // Reset so that the 1 checked at the end comes from the clear itself.
  g->NeuerAbschnitt = 0;
  EXPECT_EQ(f->Elementbefehl(TElementbefehl::GrafLoeschen, 0, 0), F::Keiner);
  auto px = [&](int x, int y) { return gdi::fromQRgb(a.Hintergrundbitmap.pixel(x, y)); };
  EXPECT_EQ(px(150, 150), FarbeBlau);   // under the picture
  EXPECT_EQ(px(250, 150), FarbeWeiss);  // right of the picture's end at 200
  // The cleared rectangle reaches past the graph's corner at (300, 200): (304, 214) turns white,
  // while (94, 150) and (200, 215) just outside stay red.
  EXPECT_EQ(px(304, 214), FarbeWeiss);  // the area's far corner
  EXPECT_EQ(px(94, 150), FarbeRot);     // left of the area
  EXPECT_EQ(px(200, 215), FarbeRot);    // below the area
  EXPECT_EQ(g->NeuerAbschnitt, 1);
}

// GraphenLoeschen in direct mode clears the graph of the visible group and leaves the graph in the
// hidden group 1 alone, including its NeuerAbschnitt.
TEST_F(Elementbefehle, GrafenLoeschenDirektUndVerborgeneGruppe) {
  Tgedit* f = Fenster(false);
  // FensterDC may return null, hence the assert before drawing.
  std::unique_ptr<gdi::DeviceContext> dc = f->Ablauf().FensterDC();
  ASSERT_TRUE(dc);
  TGraphenfenster* g = Graph(*f, *dc);
  auto* zweiter = new TGraphenfenster({320, 100}, {400, 200}, FarbeSchwarz, FarbeWeiss, false, f);
  f->Elemente().Hinzufuegen(zweiter);
  f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("Verborgen"));
  f->Ablauf().Gruppen.ElementAls<TElementgruppe>(1)->Sichtbar = 0;
  zweiter->Gruppe = 1;
  g->NeuerAbschnitt = zweiter->NeuerAbschnitt = 0;
  f->GraphenLoeschen();
  f->validate();
  auto px = [&](int x, int y) { return gdi::fromQRgb(f->image().pixel(x, y)); };
  EXPECT_EQ(px(250, 150), FarbeWeiss);
  EXPECT_EQ(px(360, 150), FarbeRot);  // hidden group: untouched
  EXPECT_EQ(g->NeuerAbschnitt, 1);
  EXPECT_EQ(zweiter->NeuerAbschnitt, 0);
}

// The stamping message switches stamping for both windows. Argument 1 turns it on and 0 turns it
// off, 3 changes nothing, and 2 only zeroes both counters while leaving the on/off state as it
// was.
TEST_F(Elementbefehle, StempelnZaehlerNeuOhneUmschalten) {
  Tgedit* a = Fenster();
  Tgedit* b = Fenster();
  // Window a starts with stamping off and b with it on, with different counts, so each effect is
  // visible separately.
  b->Ablauf().Stempeln = 1;
  a->Ablauf().Stempelzaehler = 5;
  b->Ablauf().Stempelzaehler = 7;
  // Set as during a run before the messages arrive.
  KernFenster = 1;
  msg::sendMessage(form->Handle(), wm_qubra_stempeln, 2, 0);
  EXPECT_EQ(a->Ablauf().Stempeln, 0);
  EXPECT_EQ(b->Ablauf().Stempeln, 1);
  EXPECT_EQ(a->Ablauf().Stempelzaehler, 0);
  EXPECT_EQ(b->Ablauf().Stempelzaehler, 0);
  msg::sendMessage(form->Handle(), wm_qubra_stempeln, 1, 0);
  EXPECT_EQ(a->Ablauf().Stempeln, 1);
  msg::sendMessage(form->Handle(), wm_qubra_stempeln, 3, 0);
  EXPECT_EQ(a->Ablauf().Stempeln, 1);
  msg::sendMessage(form->Handle(), wm_qubra_stempeln, 0, 0);
  EXPECT_EQ(b->Ablauf().Stempeln, 0);
}

std::vector<long double> intervalle;

// One VideoIntervall message calls the interval hook once for each of the two windows, with the
// message's 20 ms.
TEST_F(Elementbefehle, VideoIntervallFuerJedesFenster) {
  GeditErweiterungen.VideoIntervallSetzen = [](TGeditAblauf&, long double ms) {
    intervalle.push_back(ms);
  };
  intervalle.clear();
  Fenster();
  Fenster();
  msg::sendMessage(form->Handle(), wm_qubra_VideoIntervall, 2, 20);
  EXPECT_EQ(intervalle, (std::vector<long double>{20, 20}));
}

// The message packs the window place times 256 plus the element place. A place past the end means
// the last one, as PlatzInListe shows. So 3 * 256 + 7 with two windows and two elements addresses
// b1.
TEST_F(Elementbefehle, AdresseUeberDasEndeMeintDasLetzte) {
  // No window: nothing happens.
  KernFenster = 1;
  msg::sendMessage(form->Handle(), wm_qubra_setzelinienfarbe, 0, 3);
  Tgedit* a = Fenster();
  Tgedit* b = Fenster();
  TAnimationselement* erstes = Element(*a, etLinie);
  // High byte 1 is the second window b, which has no elements yet, so nothing changes.
  msg::sendMessage(form->Handle(), wm_qubra_setzelinienfarbe, 1 * 256 + 0, 3);  // no elements
  TAnimationselement* b0 = Element(*b, etLinie);
  TAnimationselement* b1 = Element(*b, etLinie);
  msg::sendMessage(form->Handle(), wm_qubra_setzelinienfarbe, 3 * 256 + 7, 2);
  // Constant 2 gives this dark red, only on the last element.
  EXPECT_EQ(b1->Linienfarbe, RGBFarbe(128, 0, 0));
  EXPECT_EQ(b0->Linienfarbe, FarbeSchwarz);
  // Outside a run nothing happens.
  KernFenster = 0;
  // With KernFenster 0 this would address erstes, but it stays black.
  msg::sendMessage(form->Handle(), wm_qubra_setzelinienfarbe, 0, 3);
  EXPECT_EQ(erstes->Linienfarbe, FarbeSchwarz);
  // None of these messages raised a message box.
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// PlatzInListe(n, anzahl) gives n clamped to anzahl - 1, or -1 for an empty list: (3, 2) gives 1
// and (255, 300) keeps 255.
TEST(Kernbefehle, PlatzInListe) {
  EXPECT_EQ(PlatzInListe(0, 0), -1);
  EXPECT_EQ(PlatzInListe(5, 0), -1);
  EXPECT_EQ(PlatzInListe(0, 2), 0);
  EXPECT_EQ(PlatzInListe(3, 2), 1);
  EXPECT_EQ(PlatzInListe(255, 300), 255);
}

// Kind errors share the suffix `art`. Colour errors name the rejected value and share the suffix
// `konst`. The other commands have texts of their own.
TEST(Kernbefehle, Meldungstexte) {
  const std::string el = "Dem Ausgabe-Element \"Kugel\" vom Ausgabefenster \"Ausgaben 1\" ";
  const std::string art =
      " zugewiesen werden. Dies ist jedoch nicht bei Graphen, Zeigerinstrumenten, Skalen, Videos "
      "und Animationselementen möglich, die in den Hintergrund gezeichnet werden!";
  const std::string konst =
      " zugewiesen werden. Es sind aber nur Farbkonstanten zwischen 1 und "
      "16 erlaubt.";
  struct Fall {
    TElementbefehl befehl;
    F fehler;
    std::int32_t wert;
    std::string text;
  };
  const std::vector<Fall> faelle = {
      {TElementbefehl::Linienfarbe, F::FalscheArt, 3, el + "sollte eine Linienfarbe" + art},
      {TElementbefehl::Linienfarbe, F::FalscheFarbe, 17, el + "sollte die Linienfarbe 17" + konst},
      {TElementbefehl::Fuellfarbe, F::FalscheArt, 3, el + "sollte eine Füllfarbe" + art},
      {TElementbefehl::Fuellfarbe, F::FalscheFarbe, -1, el + "sollte die Füllfarbe -1" + konst},
      {TElementbefehl::GrafLoeschen, F::FalscheArt, 0,
       "Der Befehl \"Graf_loeschen\" wurde für das Element \"Kugel\" vom Ausgabefenster "
       "\"Ausgaben 1\" aufgerufen. Dies ist jedoch nur bei Grafen möglich!"},
      {TElementbefehl::Sichtbar, F::FalscheArt, 1,
       "Das Ausgabe-Element \"Kugel\" vom Ausgabefenster \"Ausgaben 1\" sollte (un-)sichtbar "
       "gemacht werden. Dies ist jedoch nur bei Animationselementen möglich, die nicht in den "
       "Hintergrund gezeichnet werden!"},
      {TElementbefehl::VideoFrame, F::FalscheArt, 4,
       "Der Befehl \"Video_Frame\" wurde für das Element \"Kugel\" vom Ausgabefenster "
       "\"Ausgaben 1\" aufgerufen. Dies ist jedoch nur bei Videos möglich!"},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(ElementbefehlMeldung(f.befehl, f.fehler, "Kugel", "Ausgaben 1", f.wert), f.text);
}

}  // namespace
}  // namespace qubra
