// The graph element (kind 31): a plot area inside an output window with up to 20 curves. Each
// curve plots one output variable over another with its own scale from the range limits. A run
// plots one point per curve and step; a redraw replots the current run from "values" and the
// chosen storage slots from their own files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qubra/elements/instrument.h"
#include "qubra/elements/punktverbindung.h"

namespace qubra {

class TGeditAblauf;

inline constexpr int Kurvenanzahl = 20;

// Plot types (`Darstellung`).
inline constexpr std::int16_t dsPunkte = 1;
inline constexpr std::int16_t dsKreuze = 2;
inline constexpr std::int16_t dsStaebe = 3;
inline constexpr std::int16_t dsKreise = 4;
inline constexpr std::int16_t dsRechtecke = 5;
inline constexpr std::int16_t dsDreiecke = 6;
inline constexpr std::int16_t dsLinien = 7;
inline constexpr std::int16_t dsLinienMitPunkten = 8;

// One curve.
struct TGraphenzuweisung {
  std::uint16_t XVariable = 0, YVariable = 0;
  TFarbe Farbe = 0;
  std::int32_t Groesse = 0;
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  // Pixels per unit, held as Real48 values (saturated, never infinite).
  double XMassstab = 0, YMassstab = 0;
  double XMessMin = 0, YMessMin = 0, XMessMax = 0, YMessMax = 0;
  double XVorher = 0, YVorher = 0;
  double YVorherGezeichnet = 0;
  std::uint8_t Aktiv = 0;
  // The last lookup found both variables; a curve plots only while it is active and known.
  std::uint8_t Bekannt = 1;
  std::string XBezug, YBezug;  // UTF-8
  std::string XName, YName;    // UTF-8, trimmed
  std::int16_t Darstellung = dsLinien;
  // Pixel offsets from P1; 32 bits, since values far outside the range reach 10^9.
  std::int32_t YAchseX = 0, XAchseY = 0;
  std::int32_t NullX = 0, NullY = 0;
  // The axis crossing in window coordinates: the graph's reference points.
  TPunkt Achsenkreuz;
};

// The graph's own fields, kept apart so that a clone copies them in one piece.
struct TGraphenfelder {
  std::array<std::uint8_t, Kurvenanzahl + 1> Verwenden{};  // 1..20
  std::uint8_t AutoskalierenX = 0, AutoskalierenY = 0;
  std::int16_t Dw2Zeilen = 0;
  std::uint8_t NurMarken = 0;
  std::uint8_t NeuerAbschnitt = 0;
  // Stored bytes the graph does not read, kept as read: the option bytes but the two autoscale
  // requests, the word after `Dw2Zeilen`, the byte after `NeuerAbschnitt` and the plotting
  // state of the three slots.
  std::array<std::uint8_t, 9> Optionsbytes{0, 0, 1, 0, 0, 0, 0, 0, 0};
  std::int16_t Reservewort = 0;
  std::uint8_t Reservebyte = 1;
  std::string Plotzustand = std::string(78, '\0');
  std::array<std::uint8_t, 5> Endbytes{1, 0, 0, 0, 0};
  std::array<TGraphenzuweisung, Kurvenanzahl + 1> Zuweisungen{};  // 1..20
  std::array<std::uint8_t, Kurvenanzahl + 1> AktivGesichert{};
  std::array<std::int16_t, Kurvenanzahl + 1> GemeinsameAchse{};
  // "Helv" 10 normal and 20 bold; shared with clones and freed with the last holder.
  std::shared_ptr<const platform::gdi::Font> Schrift, SchriftFett;
};

class TGraphenfenster : public TInstrument, public TGraphenfelder, public TAchsenskalierer {
 public:
  TGraphenfenster(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                  TElementfenster* fenster);

  void Zeichnen(DC& dc) override;
  // Direct painting: fills P1-P2 with the caller's pen and brush; then the marks go.
  void Ausradieren(DC& dc) override;
  void Bewegen(DC& dc) override;
  void MarkenZeichnen(DC& dc) override;
  void MarkenAusradieren(DC& dc) override;
  bool EigenschaftenZeigen() override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
  // 0 and 1 curve 1's axis crossing, 2..20 that curve's, nullptr above.
  TPunkt* PunktAdresse(std::uint8_t code) override;
  void RelNullpunkteNachfuehren() override;
  // The scale of a curve's axis for a point binding placed in the graph.
  double AchsenskalaErmitteln(const std::string& graphX, const std::string& graphY,
                              const std::string& variable, TPunkt& ursprung) override;

  // Reads the curve definition (`PfadGrafDat`) and the variables' limits. A read error after
  // the file opened leaves the curves as they were and reports the file.
  void GraphendateiLesen();
  // The same, keeping every curve's own on/off switch.
  void GraphendateiNeuLesen();
  // Replots the rows of `PfadValues`; with `nurPositionen` only the last positions follow.
  void DatenZeichnen(DC& dc, bool nurPositionen);
  void PositionenNachfuehren();
  // Origins, scales and axis positions of the active curves.
  void AchsenAnordnen();
  // Value to pixel offset from P1 for curve k.
  std::int32_t XPixel(int k, double x) const;
  std::int32_t YPixel(int k, double y) const;

  std::int32_t Breite() const { return P2.x - P1.x; }
  std::int32_t Hoehe() const { return P2.y - P1.y; }

 private:
  void DatenZeichnenIntern(DC* dc, bool nurPositionen);
  // Plots one point of curve k; `anfang`: the first point of a segment, `kreisAmAnfang`: type 8
  // draws its circle there.
  void PunktZeichnen(DC& dc, int k, double x, double y, bool anfang, bool kreisAmAnfang);
};

// What the graph uses of the main window and of later dialogs.
struct TGraphenhauptfenster {
  // Whether the main menu's "Graphen&daten immer zeichnen" carries its check mark.
  bool (*DatenImmerZeichnen)() = nullptr;
  // Axes, ticks and labels of the graph (drawn before the data); empty draws none.
  void (*AchsenZeichnen)(TGraphenfenster&, platform::gdi::DeviceContext&) = nullptr;
  // Shows the graph properties dialog without waiting; empty shows none.
  void (*EigenschaftsdialogZeigen)(TGraphenfenster&) = nullptr;
  // Whether that dialog shows; empty: never.
  bool (*EigenschaftsdialogSichtbar)() = nullptr;
  // Run after a window's element list changed (deletion, cut, paste, closing): the dialog lets
  // go of a graph that is gone.
  void (*ElementlisteGeaendert)() = nullptr;
};
extern TGraphenhauptfenster Graphenhauptfenster;

// The lines of a text file's contents, without their line ends ("\n" or "\r\n").
std::vector<std::string_view> TextzeilenVon(std::string_view text);
// Columns a..b (1-based) of a CP1252 line (graf.dat's fixed columns), trimmed.
std::string Spalten(std::string_view zeile, std::size_t a, std::size_t b);

// The graph's entries of the output window's paint and run passes.
void GraphenfensterAnbinden();
// Every graph of the window starts a new segment.
void GraphenNeuerAbschnitt(TGeditAblauf& ablauf);

}  // namespace qubra
