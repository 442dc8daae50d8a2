// The element kinds beyond the four plane shapes, the arrow kinds (pfeilformen.h) and the picture
// kinds (bildelemente.h), as far as their stored fields and their constructors' defaults go:
// clock, text, scale, row vector, pointer instrument and bar display. Each kind keeps its own
// fields in a plain struct, so that cloning copies them in one assignment. Drawing and loading
// pictures belong to the kinds' own units; until they exist these kinds draw nothing and their
// loading operations are the named call points below.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/real48.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/pfeilformen.h"

namespace qubra {

using platform::Real48;

#define QUB_ELEMENTART(Klasse)                                                          \
  Klasse(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt, \
         TElementfenster* fenster);                                                     \
  std::unique_ptr<TAnimationselement> Klonen() const override

// ---- Kinds 23, 24 and 25 ----
class TUhr : public TAnimationselement {
 public:
  QUB_ELEMENTART(TUhr);
};

struct TTextFelder {
  std::string Text;
  std::string Schriftname = "Systemschrift";
  std::string GroesseText = "22";
  std::uint16_t Schriftgroesse = 22;
  std::uint8_t Fett = 0;
};
class TTextElement : public TAnimationselement, public TTextFelder {
 public:
  QUB_ELEMENTART(TTextElement);
};

struct TSkalaFelder {
  std::string Bezugsname;
  std::uint8_t Bezugspunkt = 0;
  std::uint8_t KoordinateX = 1;
  Real48 Unterteilung;  // 0: automatic
  std::uint8_t EinheitObenLinks = 1;
  std::uint8_t NullEnthalten = 0;
  std::uint8_t UnterteilungMehr = 0;
};
class TSkala : public TAnimationselement, public TSkalaFelder, public TSkalenbezug {
 public:
  QUB_ELEMENTART(TSkala);
  const std::string& Bezugselementname() const override { return Bezugsname; }
  // Rebinds the scale to its reference element, found by name. Call point of the scale kind.
  void BezugAktualisieren() override {}
};

// ---- Kind 26 ----
// One vector of a row: its stored flag, its connection kind, foot and tip.
struct TElt_Item {
  std::uint8_t Kennung = 0;
  std::uint8_t Art = vaFixiert;
  TPunkt Fuss, Spitze;
};

struct TReihenvektorFelder {
  std::uint8_t Anzahl = 4;
  std::string AnzahlText = "   4";
  TPunkt P3;
  std::uint8_t Vektorkette = 0;
  std::uint8_t WinkelSummieren = 0;
  std::vector<TElt_Item> Items;
  std::int16_t SSBreite = 1, FFBreite = 1, ResBreite = 1;
  TFarbe SSFarbe = 0, FFFarbe = 0, ResFarbe = 0;
  std::uint8_t SpitzeZuSpitze = 0, FussZuFuss = 0, ResVektor = 0;
  std::uint8_t FussZeichnen = 1, SpitzeZeichnen = 1;
  std::string Spitzenbilddatei;
  std::int16_t SpitzenbildBreite = 0, SpitzenbildHoehe = 0;
  std::uint8_t SpiegelnH = 0, SpiegelnV = 0, GespiegeltH = 0, GespiegeltV = 0;
  std::int16_t UrsprungX = 0, UrsprungY = 0;
};
class TReihenvektor : public TAnimationselement, public TReihenvektorFelder {
 public:
  QUB_ELEMENTART(TReihenvektor);
  ~TReihenvektor() override;
  void PunktHolen(TPunkt& p, std::uint8_t code) const override;
  TPunkt* PunktAdresse(std::uint8_t code) override;
  TPunktverbindung* Verbindung(std::uint8_t code) override;
  // The tip picture's file in the temp folder ("rv" + number + ".tmp").
  std::string Spitzenbilddateiname() const;
  // Loads the tip picture and mirrors it. Call point of the row-vector kind; until it is built
  // no picture is loaded (`SpitzenbildGeladen` stays false).
  virtual void SpitzenbildLaden() {}
  virtual bool SpitzenbildGeladen() const { return false; }

  TPunktverbindung* VerbindungP3;
  std::uint8_t P3Gewaehlt = 0;
  std::uint16_t Spitzenbildnummer;
};

// ---- Kinds 32 and 33 ----
struct TInstrumentvariable {
  std::string Variable;
  std::int16_t VariablenIndex = 0;
  std::array<std::uint8_t, 4> Reserve{};
  std::string VariablenText;
};

struct TZeigerFelder : TInstrumentvariable {
  std::int16_t MitteX = 0, BasisY = 0;
  std::array<std::int16_t, 121> SinTabelle{}, CosTabelle{};
};
class TZeigerinstrument : public TAnimationselement, public TZeigerFelder {
 public:
  QUB_ELEMENTART(TZeigerinstrument);
  // The scale centre and the needle offset tables from P1 and P2.
  void TabellenBerechnen();
};

inline constexpr std::size_t Balkenachsengroesse = 1085;
struct TBalkenFelder : TInstrumentvariable {
  std::int16_t Ausrichtung = 124;  // 124 horizontal, 125 vertical
  std::uint8_t Ueberlauf = 0, Farbwechsel = 0;
  TFarbe Balkenfarbe = 0;
  std::string Balkenfarbname = "schwarz";
  TFarbe Achsenfarbe = 0;
  std::string Achsenfarbname = "schwarz";
  // The axis state of the last drawing, kept as its bytes (recomputed before every drawing).
  std::string Achse = std::string(Balkenachsengroesse, '\0');
  std::int16_t Position1 = 0, Position2 = 0;
  std::uint8_t Beschriftung = 1;
};
class TBalkendarstellung : public TAnimationselement, public TBalkenFelder {
 public:
  QUB_ELEMENTART(TBalkendarstellung);
};

#undef QUB_ELEMENTART

// Creates an element of kind `typ` (12..33 but 28 and 31) with its constructor's defaults; a
// slider gets its control. The graph (31) belongs to the output module, which builds it
// itself. nullptr for an unknown kind.
std::unique_ptr<TAnimationselement> ElementErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                    TFarbe linienfarbe, TFarbe fuellfarbe,
                                                    bool ausgewaehlt, TElementfenster* fenster);

}  // namespace qubra
