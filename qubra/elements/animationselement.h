// The animation element: the base of every kind an output window shows. Its operations are
// virtual and kept in one order for every kind; where an operation's base does nothing yet, the
// kinds or the recomputation, marks and connection editing give it its body.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "qubra/base/lvutils.h"
#include "qubra/elements/punktverbindung.h"

namespace platform::gdi {
class DeviceContext;
}

namespace qubra {

class TElementfenster;
class TEigenschaftendialog;

// `TElementtyp`: the kind codes (there is no 28; 29 and above are instruments).
inline constexpr std::uint8_t etLinie = 12;
inline constexpr std::uint8_t etRechteck = 13;
inline constexpr std::uint8_t etDreieck = 14;
inline constexpr std::uint8_t etVideo = 15;
inline constexpr std::uint8_t etBreitpfeilNeu = 16;
inline constexpr std::uint8_t etVektor = 17;
inline constexpr std::uint8_t etFeder = 18;
inline constexpr std::uint8_t etRechteckkette = 19;
inline constexpr std::uint8_t etBitmap = 20;
inline constexpr std::uint8_t etKreis = 21;
inline constexpr std::uint8_t etBreitpfeil = 22;
inline constexpr std::uint8_t etUhr = 23;
inline constexpr std::uint8_t etText = 24;
inline constexpr std::uint8_t etSkala = 25;
inline constexpr std::uint8_t etReihenvektor = 26;
inline constexpr std::uint8_t etBenutzerBitmap = 27;
inline constexpr std::uint8_t etGrossanzeige = 29;
inline constexpr std::uint8_t etSchieber = 30;
inline constexpr std::uint8_t etGraphenfenster = 31;
inline constexpr std::uint8_t etZeiger = 32;
inline constexpr std::uint8_t etBalken = 33;

// The main window's pick modes (`Tqubraform.Auswahlmodus`).
inline constexpr std::uint8_t amKeiner = 0;
inline constexpr std::uint8_t amAbsoluterNullpunkt = 1;
inline constexpr std::uint8_t amRelativerNullpunkt = 2;
inline constexpr std::uint8_t amNachlaeuferziel = 3;
inline constexpr std::uint8_t amAbgebrochen = 4;
inline constexpr std::uint8_t amSkalabezug = 5;

// Whether a pick in mode 2, 3 or 5 may take an element of kind `typ`: the dialog's lists hold the
// kinds 12 to 27, for a relative zero point graph windows too.
bool AuswahlNimmt(std::uint8_t modus, std::uint8_t typ);

// Record of the relative parameters of a connection.
struct TRelativParameter {
  std::string XVariable, YVariable;
  platform::Real48 XFaktor, YFaktor;
};

// Record of the absolute parameters of a connection.
struct TAbsolutParameter {
  std::string XVariable, YVariable;
  platform::Real48 XFaktor, YFaktor;
  std::string XSkalierungsvariable;
  std::uint8_t XSkalierung = saFest;
  std::string XGraphX, XGraphY;
  std::string YSkalierungsvariable;
  std::uint8_t YSkalierung = saFest;
  std::string YGraphX, YGraphY;
};

class TAnimationselement : public TListenobjekt {
 public:
  using DC = platform::gdi::DeviceContext;

  // Init
  TAnimationselement(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                     TElementfenster* fenster);
  TAnimationselement(const TAnimationselement&) = delete;
  TAnimationselement& operator=(const TAnimationselement&) = delete;

  // ---- Operations in slot order ----

  ~TAnimationselement() override;  // Done
  virtual void Zeichnen(DC& dc);
  virtual void Ausradieren(DC& dc);
  virtual void AnStartpositionAusradieren(DC& dc);
  // Per-step recomputation (its own unit gives the bodies).
  virtual void Bewegen(DC& dc);
  virtual void AnzahlAnpassen() {}
  virtual void Reserviert() {}
  virtual void AbsolutRelativBerechnen();
  virtual void NachlaeuferBerechnen();
  virtual void KonstanteFormAnwenden();
  virtual void KonstanteFormMerken();
  virtual void ZusatzpunktNachfuehren() {}
  virtual void EndpunkteUebertragen() {}
  virtual void ElementeVerteilen() {}
  virtual void NachZiehenAnpassen() {}
  virtual void SchrittNachbereiten() {}
  virtual void ZiehbildZeichnen(DC& dc) { Zeichnen(dc); }
  virtual void ZiehbildAusradieren(DC& dc) { Ausradieren(dc); }
  // Selection marks, hits and dragging (the marks unit gives the bodies).
  virtual void MarkenZeichnen(DC& dc);
  virtual void Abwaehlen();
  virtual bool PunktGewaehlt() const;
  virtual void MarkenAusradieren(DC& dc);
  // 0 hit, 255 none.
  virtual std::uint8_t Treffer(DC& dc, TPunkt p);
  virtual bool ImRechteck(DC& dc, const TRechteck& r);
  virtual bool GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug);
  virtual void Verschieben(DC& dc, std::int32_t dx, std::int32_t dy);
  // `groesseAendern`: Shift alone held while the arrow keys move the selection; the drawing
  // kinds ignore it.
  virtual void Ziehen(DC& dc, std::int32_t dx, std::int32_t dy, bool groesseAendern = false);
  virtual void Begrenzung(TRechteck& r) const;
  // Opens the properties dialog, with picking; true when it closed with OK.
  virtual bool EigenschaftenZeigen();
  virtual void StartzustandMerken();
  virtual void StartzustandWiederherstellen();
  virtual void EditiermodusBeginnen() {}
  virtual void VariablenBinden();
  virtual std::unique_ptr<TAnimationselement> Klonen() const;
  virtual void ReferenzErsetzen(std::int32_t a, std::int32_t b);
  virtual void ReferenzErsetzen2(std::int32_t a, std::int32_t b);
  // Connection editing of the properties dialog (the connection unit gives the bodies).
  virtual void RelativParameterLesen(TRelativParameter& r);
  virtual void RelativParameterSetzen(const TRelativParameter& r);
  virtual void AbsolutParameterLesen(TAbsolutParameter& r);
  virtual void GewaehlteVerbindung(TPunktverbindung*& v);
  virtual void KonstanteFormSetzen();
  virtual void NachlaeuferSetzen(std::int16_t index, std::uint8_t code);
  virtual void P2IstGewaehlt(bool& gewaehlt) const;
  virtual void AbsNullpunktSetzen(TPunkt a, TPunkt b);
  virtual void RelNullpunktSetzen(std::int32_t index, std::uint8_t code);
  virtual void ElementEntfernt(std::int32_t a);
  // Marks drawn for the references (the marks unit gives the bodies).
  virtual void NachlaeuferLinienZeichnen(DC& dc);
  // Modus 0 the picked points, 1 both, 2 P1 only, 3 P2 only.
  virtual void NullpunktLinienZeichnen(DC& dc, std::uint8_t modus);
  virtual void NachlaeuferBezugZeichnen(DC& dc);
  virtual void NamenZeichnen(DC& dc);
  // P1 for code 0, P2 for code 1; any other code leaves p as it is.
  virtual void PunktHolen(TPunkt& p, std::uint8_t code) const;
  virtual void BezugsversatzMerken(const TObjektliste& liste);
  // P1 for code 0, P2 for code 1, nullptr otherwise.
  virtual TPunkt* PunktAdresse(std::uint8_t code);
  // VerbindungP1 for code 1, VerbindungP2 for code 2, nullptr otherwise.
  virtual TPunktverbindung* Verbindung(std::uint8_t code);
  virtual void RelNullpunkteNachfuehren();
  virtual void KonstanteUebernehmen();

  // ---- Outside the slot order ----

  // Shows the properties dialog in `modus` (0 to 5) for this element and runs the picks it asks
  // for, reopening it in mode 6 after each; the last result, 0 without a dialog.
  int EigenschaftendialogAusfuehren(std::uint8_t modus);
  // The subtype that names a kind-30 element (505, 506, 507); 0 for every other kind.
  virtual std::int32_t Untertyp() const { return 0; }
  // The code of the picked point as a pick reports it: 0 P1, 1 P2.
  virtual std::uint8_t GewaehlterPunktcode() const { return P1Gewaehlt ? 0 : 1; }
  // The label that the marker of the point bound by Verbindung(code) shows: "P" + code.
  virtual std::string Punktbeschriftung(std::uint8_t code) const;
  // The common part of every Klonen: fills `kopie` from this element.
  void GrunddatenKopieren(TAnimationselement* kopie) const;
  // Before a run: scales and zero points of the connections (P1, P2 and a third one), then the
  // polar constants from the position.
  void SkalierungBerechnen();
  void PolarwerteUebernehmen();
  // Refreshes every Skala element of the list that takes its reference from this element.
  void AbhaengigeSkalenAktualisieren(const TObjektliste& liste);
  // Per data row: the positions at the start of the step, and the points that depend on this
  // element's other point once that point has its final place.
  void PositionMerken();
  void EigenbezugBerechnen();

  // ---- Fields ----

  TElementfenster* Fenster;
  std::uint8_t Linienbreite;
  std::uint8_t Linienart;
  TPunkt P1;
  TPunkt P1Zwischenposition;
  TPunkt P2;
  TPunkt P2Zwischenposition;
  TPunkt P1Start, P2Start;
  TPunkt P1Alt, P2Alt;
  TPunktverbindung* VerbindungP1;
  TPunktverbindung* VerbindungP2;
  std::uint8_t Stempel = 0;
  std::uint8_t ReihenvektorPolar = 0;
  std::uint8_t P1Gewaehlt = 0, P2Gewaehlt = 0;
  std::uint8_t Ausgewaehlt;
  TFarbe Linienfarbe, Fuellfarbe;
  TFarbe StartLinienfarbe, StartFuellfarbe;
  std::int16_t KettenLiniendicke = 2;
  std::int32_t Zeigerlaenge = 0;
  std::uint8_t Typ = 0;
  std::uint8_t NullpunktP1Gewaehlt = 0, NullpunktP2Gewaehlt = 0;
  std::string Name = "N/A";
  std::uint8_t ImBildhintergrund = 1;
  std::uint8_t InBerechnung = 0;
  std::uint8_t Sichtbar = 1;
  std::int32_t Gruppe;
  std::int32_t KopieQuellindex = -1;
  std::string KopieQuellname;
  // References to this element's points hold this token; it forgets the element when it ends.
  const std::shared_ptr<TElementanker> Anker = std::make_shared<TElementanker>(TElementanker{this});

 private:
  void ReferenzenErsetzen(std::int32_t a, std::int32_t b);
};

// Kinds from 29 on are instruments (big display, slider, pointer, bar, ...).
inline bool Instrument(const TAnimationselement& e) { return e.Typ > 28; }

// The element at position i of a list of elements.
inline TAnimationselement* ElementAn(const TObjektliste& l, int i) {
  return l.ElementAls<TAnimationselement>(i);
}

// A reference value that no list position and no empty reference (-1) uses; an exchange parks
// the references of one position there.
constexpr std::int32_t Parkwert = 32767;

// One connection's part of `ReferenzErsetzen` and `ElementEntfernt`, for the kinds with a third
// connection.
void VerbindungsreferenzenErsetzen(TPunktverbindung& c, std::int32_t a, std::int32_t b);
void VerbindungElementEntfernt(TPunktverbindung& c, std::int32_t a);

// Exchanges positions a and b in every reference of the list's elements (the list itself is
// reordered by the caller).
void ReferenzenTauschen(TObjektliste& elemente, std::int32_t a, std::int32_t b);

// ---- What the elements use of the main window ----

struct TElementhauptfenster {
  // The list of output windows (items that are TElementfenster); nullptr: none.
  const TVerweisliste* Ausgabefenster = nullptr;
  // The pick mode the properties dialog sets and the output window ends.
  std::uint8_t* Auswahlmodus = nullptr;
  // Forgets a pending cut: the cut-source window and the kept clones.
  std::function<void()> AusschneidenVerwerfen;
  // The painting mode `Bildzwischenspeicher` (buffered); nullptr counts as buffered.
  const bool* Bildzwischenspeicher = nullptr;
  // Text colours of element names and point labels; nullptr: the settings' defaults.
  const TFarbe* Elementnamenfarbe = nullptr;
  const TFarbe* Markenfarbe = nullptr;
  // A core program runs; nullptr: none runs.
  const bool* KernLaeuft = nullptr;
};
extern TElementhauptfenster Elementhauptfenster;

// Whether the main window paints through its picture buffer.
bool GepuffertZeichnen();

// The element properties dialog, created once by the program; nullptr: none.
extern TEigenschaftendialog* eigenschaftenform;

// Start values of this unit's globals.
void AnimationselementGlobaleZuruecksetzen();

}  // namespace qubra
