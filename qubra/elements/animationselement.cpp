/*
 * Holds the shared behaviour of every animation element and the globals the elements use of the
 * main window and the properties dialog. An element owns its two point connections and keeps start
 * copies of its points and colours, which StartzustandMerken and StartzustandWiederherstellen swap
 * with the live values. EigenschaftendialogAusfuehren shows the dialog modally and, each time the
 * dialog asks for a pick, lets the output window take clicks until the pick ends, then reopens the
 * dialog with the pick's result. ReferenzenTauschen and ElementEntfernt rewrite the list positions
 * stored in connections whenever the list is reordered or shrinks.
 */
#include "qubra/elements/animationselement.h"

#include "platform/ui/eventloop.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/elements/eigenschaftendialog.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/elementnamen.h"

namespace qubra {

TElementhauptfenster Elementhauptfenster;

bool GepuffertZeichnen() {
  // A main window that has not set the pointer counts as buffered.
  return !Elementhauptfenster.Bildzwischenspeicher || *Elementhauptfenster.Bildzwischenspeicher;
}
TEigenschaftendialog* eigenschaftenform = nullptr;

void AnimationselementGlobaleZuruecksetzen() {
  // Brings every pointer and callback back to empty, so nothing of a former main window stays
  // reachable.
  Elementhauptfenster = TElementhauptfenster{};
  eigenschaftenform = nullptr;
}

TAnimationselement::TAnimationselement(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                                       bool ausgewaehlt, TElementfenster* fenster)
    : Fenster(fenster),
      Linienbreite(static_cast<std::uint8_t>(VorgabeLinienbreite)),
      Linienart(static_cast<std::uint8_t>(VorgabeLinienart)),
      P1(p1),
      P2(p2),
      P1Start(p1),
      P2Start(p2),
      VerbindungP1(new TPunktverbindung),
      VerbindungP2(new TPunktverbindung),
      Ausgewaehlt(ausgewaehlt ? 1 : 0),
      Linienfarbe(linienfarbe),
      Fuellfarbe(fuellfarbe),
      StartLinienfarbe(linienfarbe),
      StartFuellfarbe(fuellfarbe),
      Gruppe(fenster ? fenster->AktuelleGruppe() : 0) {
  // -1 marks an empty reference: a new element is bound to no other element.
  VerbindungP1->BezugIndex = -1;
  VerbindungP1->PolarNullwinkel = 0;
  VerbindungP2->BezugIndex = -1;
  VerbindungP2->PolarNullwinkel = 0;
}

TAnimationselement::~TAnimationselement() {
  // References holding the anchor see a null element from now on; the connections are owned and
  // deleted here.
  Anker->Element = nullptr;
  delete VerbindungP1;
  delete VerbindungP2;
}

// The base has no shape: it draws and erases nothing.
void TAnimationselement::Zeichnen(DC&) {}
void TAnimationselement::Ausradieren(DC&) {}

// Ausradieren works on P1 and P2, so the start points are put in for the call and the current
// points put back afterwards.
void TAnimationselement::AnStartpositionAusradieren(DC& dc) {
  const TPunkt p1 = P1, p2 = P2;
  P1 = P1Start;
  P2 = P2Start;
  Ausradieren(dc);
  P1 = p1;
  P2 = p2;
}

void TAnimationselement::Abwaehlen() {
  Ausgewaehlt = 0;
  P1Gewaehlt = 0;
  P2Gewaehlt = 0;
  NullpunktP1Gewaehlt = 0;
  NullpunktP2Gewaehlt = 0;
}

bool TAnimationselement::PunktGewaehlt() const { return P1Gewaehlt != 0 || P2Gewaehlt != 0; }

// A normalised rectangle whatever the order of the points: P1 (10,5) and P2 (2,8) give left 2,
// right 10, top 5, bottom 8.
void TAnimationselement::Begrenzung(TRechteck& r) const {
  r.left = Minimum(P1.x, P2.x);
  r.right = Maximum(P1.x, P2.x);
  r.top = Minimum(P1.y, P2.y);
  r.bottom = Maximum(P1.y, P2.y);
}

namespace {

std::uint8_t AktuellerAuswahlmodus() {
  // Without a main window nobody could end a pick: it counts as cancelled.
  return Elementhauptfenster.Auswahlmodus ? *Elementhauptfenster.Auswahlmodus : amAbgebrochen;
}

bool WaehltElementpunkt(std::uint8_t modus) {
  return modus == amRelativerNullpunkt || modus == amNachlaeuferziel || modus == amSkalabezug;
}

// The cross as screen cursor for as long as the user picks a point of an element.
class Kreuzcursor {
 public:
  // Scoped: the standard cursor comes back when the object ends, even if the wait is left early.
  Kreuzcursor() { BildschirmcursorSetzen(crKreuz); }
  ~Kreuzcursor() { BildschirmcursorSetzen(crStandard); }
  Kreuzcursor(const Kreuzcursor&) = delete;
  Kreuzcursor& operator=(const Kreuzcursor&) = delete;
};

}  // namespace

bool AuswahlNimmt(std::uint8_t modus, std::uint8_t typ) {
  // Kinds 12 to 27 are the drawing kinds. A graph window (31) is taken only in mode
  // amRelativerNullpunkt, so mode 2 with kind 31 is true, while mode 3 with kind 31 is false.
  const bool zeichnung = typ >= etLinie && typ <= etBenutzerBitmap;
  if (modus == amRelativerNullpunkt) return zeichnung || typ == etGraphenfenster;
  return zeichnung;
}

bool TAnimationselement::EigenschaftenZeigen() {
  // A pending cut is dropped before the dialog can change the element.
  if (Elementhauptfenster.AusschneidenVerwerfen) Elementhauptfenster.AusschneidenVerwerfen();
  if (!eigenschaftenform) return false;
  Ausgewaehlt = 1;
  return EigenschaftendialogAusfuehren(TEigenschaftendialog::ModusBearbeiten) ==
         TEigenschaftendialog::ErgebnisOK;
}

int TAnimationselement::EigenschaftendialogAusfuehren(std::uint8_t modus) {
  TEigenschaftendialog* dialog = eigenschaftenform;
  if (!dialog) return 0;
  dialog->Modus = modus;
  dialog->Element = this;
  dialog->Fenster = Fenster;
  int ergebnis = dialog->ShowModal();
  // Each pick request closes the dialog with ErgebnisWaehlen; any other result ends the loop and
  // is returned.
  while (ergebnis == TEigenschaftendialog::ErgebnisWaehlen) {
    // Without an output window no click could end the pick, so it counts as cancelled.
    if (!Fenster && Elementhauptfenster.Auswahlmodus)
      *Elementhauptfenster.Auswahlmodus = amAbgebrochen;
    if (Fenster) {
      // The current element is kept so it can be made current again once a picked element has been
      // read.
      TAnimationselement* gemerkt = Fenster->AktuellesElement();
      const std::uint8_t start = AktuellerAuswahlmodus();
      {
        std::optional<Kreuzcursor> kreuz;
        // The absolute zero point is picked with the window's own tool, and element points with
        // the cross cursor, which lasts until the block closes after the wait.
        if (start == amAbsoluterNullpunkt)
          Fenster->AbsolutenNullpunktWaehlen();
        else if (WaehltElementpunkt(start))
          kreuz.emplace();
        // A mode that no click can end (cancel, or none at all) ends the wait at once.
        platform::ui::processEventsUntil([this] {
          const std::uint8_t m = AktuellerAuswahlmodus();
          // This pick ends when the window's tool falls back to 0.
          if (m == amAbsoluterNullpunkt) return Fenster->Werkzeug() == 0;
          if (WaehltElementpunkt(m)) {
            const TAnimationselement* e = Fenster->AktuellesElement();
            return e && e->PunktGewaehlt();
          }
          return true;
        });
      }
      // Whatever the pick gave, the dialog is reopened in its after-pick mode.
      dialog->Modus = TEigenschaftendialog::ModusNachAuswahl;
      std::uint8_t ende = AktuellerAuswahlmodus();
      TAnimationselement* gewaehlt = Fenster->AktuellesElement();
      // An element that the dialog's list lacks would be bound in place of another: such a pick
      // counts as cancelled.
      if (WaehltElementpunkt(ende) && gewaehlt && !AuswahlNimmt(ende, gewaehlt->Typ) &&
          Elementhauptfenster.Auswahlmodus) {
        *Elementhauptfenster.Auswahlmodus = amAbgebrochen;
        ende = amAbgebrochen;
      }
      if (WaehltElementpunkt(ende) && gewaehlt) {
        // The dialog learns the picked element as its position in the window's list, narrowed to
        // 16 bits.
        dialog->Auswahlelement = static_cast<std::int16_t>(Fenster->Elemente().IndexVon(gewaehlt));
        dialog->Auswahlpunkt = gewaehlt->GewaehlterPunktcode();
        Fenster->AuswahlAufheben();
        Fenster->AktuellesElementSetzen(gemerkt);
      } else if (ende != amAbsoluterNullpunkt) {
        Fenster->AuswahlAufheben();
        Ausgewaehlt = 1;
        Fenster->AktuellesElementSetzen(gemerkt);
      }
    } else {
      dialog->Modus = TEigenschaftendialog::ModusNachAuswahl;
    }
    ergebnis = dialog->ShowModal();
  }
  return ergebnis;
}

void TAnimationselement::StartzustandMerken() {
  // Both calls also make the element visible again.
  Sichtbar = 1;
  StartLinienfarbe = Linienfarbe;
  StartFuellfarbe = Fuellfarbe;
  P1Start = P1;
  P2Start = P2;
}

void TAnimationselement::StartzustandWiederherstellen() {
  Sichtbar = 1;
  Linienfarbe = StartLinienfarbe;
  Fuellfarbe = StartFuellfarbe;
  P1 = P1Start;
  P2 = P2Start;
}

// Builds only the base shape; each kind adds its own fields on top of GrunddatenKopieren.
std::unique_ptr<TAnimationselement> TAnimationselement::Klonen() const {
  auto kopie = std::make_unique<TAnimationselement>(P1, P2, Linienfarbe, Fuellfarbe,
                                                    Ausgewaehlt != 0, Fenster);
  GrunddatenKopieren(kopie.get());
  return kopie;
}

void TAnimationselement::GrunddatenKopieren(TAnimationselement* kopie) const {
  if (!kopie) return;
  kopie->Fenster = Fenster;
  kopie->P1 = P1;
  kopie->P2 = P2;
  kopie->P1Start = P1Start;
  kopie->P2Start = P2Start;
  kopie->P1Alt = P1Alt;
  kopie->P2Alt = P2Alt;
  kopie->Linienfarbe = Linienfarbe;
  kopie->Fuellfarbe = Fuellfarbe;
  kopie->KettenLiniendicke = KettenLiniendicke;
  kopie->Zeigerlaenge = Zeigerlaenge;
  kopie->Linienbreite = Linienbreite;
  kopie->Linienart = Linienart;
  kopie->Typ = Typ;
  // The clone gets a fresh name rather than the source's, comes selected with no point picked, and
  // joins the window's current group.
  kopie->Name = ElementnameVergeben(*kopie);
  kopie->Ausgewaehlt = 1;
  kopie->P1Gewaehlt = 0;
  kopie->P2Gewaehlt = 0;
  kopie->NullpunktP1Gewaehlt = 0;
  kopie->NullpunktP2Gewaehlt = 0;
  kopie->ReihenvektorPolar = ReihenvektorPolar;
  kopie->Stempel = Stempel;
  kopie->ImBildhintergrund = ImBildhintergrund;
  kopie->KopieQuellindex = KopieQuellindex;
  kopie->KopieQuellname = KopieQuellname;
  // The values are copied into the clone's own connections, so the two elements never share a
  // connection.
  kopie->VerbindungP1->FelderUebernehmen(*VerbindungP1);
  kopie->VerbindungP2->FelderUebernehmen(*VerbindungP2);
  if (Fenster) kopie->Gruppe = Fenster->AktuelleGruppe();
}

void VerbindungsreferenzenErsetzen(TPunktverbindung& c, std::int32_t a, std::int32_t b) {
  // Positions are kept in 16 bits; b is narrowed.
  const auto neu = static_cast<std::int16_t>(b);
  // An index is rewritten only where the connection really uses it as a reference.
  if (c.BezugIstReferenz() && c.BezugIndex == a) c.BezugIndex = neu;
  if (c.XFensterIstReferenz() && c.XFensterIndex == a) c.XFensterIndex = neu;
  if (c.YFensterIstReferenz() && c.YFensterIndex == a) c.YFensterIndex = neu;
}

void TAnimationselement::ReferenzenErsetzen(std::int32_t a, std::int32_t b) {
  VerbindungsreferenzenErsetzen(*VerbindungP1, a, b);
  VerbindungsreferenzenErsetzen(*VerbindungP2, a, b);
}

void TAnimationselement::ReferenzErsetzen(std::int32_t a, std::int32_t b) {
  ReferenzenErsetzen(a, b);
}
void TAnimationselement::ReferenzErsetzen2(std::int32_t a, std::int32_t b) {
  ReferenzenErsetzen(a, b);
}

void ReferenzenTauschen(TObjektliste& elemente, std::int32_t a, std::int32_t b) {
  for (int i = 0; i < elemente.Anzahl(); ++i) {
    auto* e = elemente.ElementAls<TAnimationselement>(i);
    if (!e) continue;
    // The references to a are parked first, otherwise the second step would turn them back. With
    // a=2 and b=5: 2 becomes 32767, then 5 becomes 2, then 32767 becomes 5.
    e->ReferenzErsetzen(a, Parkwert);
    e->ReferenzErsetzen2(b, a);
    e->ReferenzErsetzen(Parkwert, b);
  }
}

// A reference to the removed position a makes the point fixed; a reference to a higher position
// moves down one place. With a=3, a reference point 3 becomes -1, 5 becomes 4 and 1 stays as it
// is.
void VerbindungElementEntfernt(TPunktverbindung& verbindung, std::int32_t a) {
  TPunktverbindung* const c = &verbindung;
  // Both scaling references are judged by the connection as it was, so that they stay right
  // even when the point has just lost its reference point.
  const bool xSkaliert = c->XFensterIstReferenz();
  const bool ySkaliert = c->YFensterIstReferenz();
  if (c->BezugIstReferenz()) {
    if (c->BezugIndex == a) {
      c->Art = vaFixiert;
      c->AutoNullpunkt = 1;
      c->BezugIndex = -1;
    } else if (c->BezugIndex > a) {
      --c->BezugIndex;
    }
  }
  // A point that loses one of its scaling windows is fixed, and both of its scalings are set to
  // fixed.
  if (xSkaliert) {
    if (c->XFensterIndex == a) {
      c->Art = vaFixiert;
      c->XSkalierung = saFest;
      c->YSkalierung = saFest;
    } else if (c->XFensterIndex > a) {
      --c->XFensterIndex;
    }
  }
  if (ySkaliert) {
    if (c->YFensterIndex == a) {
      c->Art = vaFixiert;
      c->XSkalierung = saFest;
      c->YSkalierung = saFest;
    } else if (c->YFensterIndex > a) {
      --c->YFensterIndex;
    }
  }
}

void TAnimationselement::ElementEntfernt(std::int32_t a) {
  VerbindungElementEntfernt(*VerbindungP1, a);
  VerbindungElementEntfernt(*VerbindungP2, a);
}

// Any code other than 0 or 1 leaves p unchanged.
void TAnimationselement::PunktHolen(TPunkt& p, std::uint8_t code) const {
  if (code == 0)
    p = P1;
  else if (code == 1)
    p = P2;
}

TPunkt* TAnimationselement::PunktAdresse(std::uint8_t code) {
  if (code == 0) return &P1;
  if (code == 1) return &P2;
  return nullptr;
}

TPunktverbindung* TAnimationselement::Verbindung(std::uint8_t code) {
  if (code == 1) return VerbindungP1;
  if (code == 2) return VerbindungP2;
  return nullptr;
}

std::string TAnimationselement::Punktbeschriftung(std::uint8_t code) const {
  return "P" + std::to_string(code);
}

}  // namespace qubra
