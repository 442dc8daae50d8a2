// The value takeover's state follows its arrows.
#include "wirkon/symbols/wertuebe.h"

#include <gtest/gtest.h>

#include "tests/wirkon/symbols/testsymbole.h"

using namespace wirkon::core;
using namespace wirkon::symbols;
using namespace wirkon::symbols::test;

namespace {

// Checks how a value takeover's state, colour index and status text follow the arrows into and out
// of it, how szNeu holds until the properties dialog returns OK, and that loading keeps whatever
// state was stored. Each test gets a fresh diagram holding the takeover w, a constant k and a
// collector g. The dialog is replaced by a lambda through SymboldialogSetzen, and TearDown clears
// it so a stub never carries into the next test.
class Wertuebernahme : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the symbol classes before the first symbol is created.
    AllesRegistrieren();
    // Constructed directly rather than through Neu, so the pointer keeps the TWertUebernahme type
    // that Erwarte reads.
    w = Einfuegen(d, std::make_unique<TWertUebernahme>(nullptr, 1, TPoint{50, 50}, sgKlein));
    k = Einfuegen(d, Neu(oaKonstante, 1));
    g = Einfuegen(d, Neu(oaSammelgroesse, 1));
  }
  // Clears the stub, so a lambda that captured this test's locals is not called after they are
  // gone.
  void TearDown() override { SymboldialogSetzen(oaWertuebernahme, {}); }

  // Checks all three visible results together. In these tests, colour index 2 goes with szGueltig,
  // and 0 goes with every incomplete or new state.
  void Erwarte(TSymbolzustand zustand, int farbindex, const std::string& text) {
    EXPECT_EQ(w->Zustand, zustand);
    EXPECT_EQ(w->Farbindex, farbindex);
    EXPECT_EQ(w->Statustext(), text);
  }

  TListeVisuellerObjekte d;
  TWertUebernahme* w = nullptr;
  TSymbol* k = nullptr;
  TSymbol* g = nullptr;
};

const std::string kOhnePfeile =
    "Die Wertübernahme benötigt noch je einen Eingangs- und Ausgangspfeil!";
const std::string kOhneEingang = "Die Wertübernahme benötigt noch einen Eingangspfeil!";
const std::string kOhneAusgang = "Die Wertübernahme benötigt noch einen Ausgangspfeil!";
const std::string kGueltig =
    "Wertübernahme findet statt, wann immer Auslöser Nummer 1 gedrückt wird.";

TEST_F(Wertuebernahme, StateFollowsEveryArrowChangeWithoutItsDialog) {
  Erwarte(szOhnePfeile, 0, kOhnePfeile);
  TPfeil* ein = Pfeil(d, k, w);
  Erwarte(szOhneAusgangspfeil, 0, kOhneAusgang);  // drawn red
  TPfeil* aus = Pfeil(d, w, g);
  Erwarte(szGueltig, 2, kGueltig);
  // Deleting an arrow on its own updates the state, with no dialog involved.
  d.Loeschen(ein);
  Erwarte(szOhneEingangspfeil, 0, kOhneEingang);
  d.Loeschen(aus);
  Erwarte(szOhnePfeile, 0, kOhnePfeile);

  // Outgoing first, then incoming; deleting the source symbol takes its arrow along.
  Pfeil(d, w, g);
  Erwarte(szOhneEingangspfeil, 0, kOhneEingang);
  Pfeil(d, k, w);
  Erwarte(szGueltig, 2, kGueltig);
  d.Loeschen(k);
  Erwarte(szOhneEingangspfeil, 0, kOhneEingang);
}

TEST_F(Wertuebernahme, StateNewWaitsForTheDialog) {
  w->Zustand = szNeu;
  Pfeil(d, k, w);
  Pfeil(d, w, g);
  Erwarte(szNeu, 0, "Neu erzeugte Wertübernahme. Bitte noch bearbeiten!");

  // The stub reads antwort by reference, so changing it later changes what the next dialog call
  // returns.
  int antwort = mrAbbrechen;
  SymboldialogSetzen(oaWertuebernahme, [&](TSymbol&, std::uint16_t) { return antwort; });
  TVO_EinstellungsAenderung a;
  // Cancel leaves szNeu in place even though both arrows are present.
  w->EigenschaftenBearbeiten(0x0205, a);
  Erwarte(szNeu, 0, "Neu erzeugte Wertübernahme. Bitte noch bearbeiten!");

  antwort = mrOK;
  w->EigenschaftenBearbeiten(0x0205, a);
  Erwarte(szGueltig, 2, kGueltig);
}

TEST_F(Wertuebernahme, DialogOkSettlesTheStateFromTheArrows) {
  SymboldialogSetzen(oaWertuebernahme, [](TSymbol& s, std::uint16_t) {
    auto& wu = dynamic_cast<TWertUebernahme&>(s);
    wu.DurchBedingung = 1;
    wu.Bedingung = "t>3";
    return mrOK;
  });
  w->Zustand = szNeu;
  Pfeil(d, k, w);
  TVO_EinstellungsAenderung a;
  // OK settles the state from the arrows. With only the input arrow present, the result is a
  // missing output, not a valid state.
  w->EigenschaftenBearbeiten(0x0205, a);
  Erwarte(szOhneAusgangspfeil, 0, kOhneAusgang);
  EXPECT_EQ(a.NameGeaendert, 0);
  Pfeil(d, w, g);
  // With DurchBedingung set to 1, the status text names the condition instead of the trigger
  // number.
  Erwarte(szGueltig, 2, "Wertübernahme findet statt, wann immer t>3 gilt.");
}

TEST_F(Wertuebernahme, LoadingRestoresTheStoredStateAsItIs) {
  Pfeil(d, k, w);
  Pfeil(d, w, g);
  TObjectStream s;
  s.ObjektSchreiben(&d);
  TObjectStream r(s.Inhalt());
  auto geladen = r.BesitzLesen<TListeVisuellerObjekte>();
  // Takes the third entry of the loaded list and requires it to be the takeover. ASSERT stops the
  // test if the list order puts another object there.
  auto* wl = dynamic_cast<TWertUebernahme*>(geladen->Erstes->Nachfolger->Nachfolger);
  ASSERT_TRUE(wl);
  EXPECT_EQ(wl->Zustand, szGueltig);
  EXPECT_EQ(wl->Farbindex, 2);

  // A stored state that its arrows would not give stays until the next arrow change.
  TWertUebernahme ohnePfeile(nullptr, 3, TPoint{}, sgKlein);
  ohnePfeile.Zustand = szGueltig;
  ohnePfeile.Farbindex = 2;
  auto l = Durchlauf(ohnePfeile);
  EXPECT_EQ(l->Zustand, szGueltig);
  EXPECT_EQ(l->Farbindex, 2);
}

}  // namespace
