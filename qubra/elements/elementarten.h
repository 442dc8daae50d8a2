// The element kinds beyond the four plane shapes, the arrow kinds (pfeilformen.h), the clock,
// text and scale (uhrtextskala.h) and the picture kinds (bildelemente.h), as far as their stored
// fields and their constructors' defaults go: the row vector. It keeps its own fields in a plain
// struct, so that cloning copies them in one assignment; loading its tip picture belongs to its own
// unit, and until that exists the loading operations are the named call points below.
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
#include "qubra/elements/uhrtextskala.h"

namespace qubra {

using platform::Real48;

#define QUB_ELEMENTART(Klasse)                                                          \
  Klasse(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt, \
         TElementfenster* fenster);                                                     \
  std::unique_ptr<TAnimationselement> Klonen() const override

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

#undef QUB_ELEMENTART

// Creates an element of kind `typ` (12..30) with its constructor's defaults; a slider gets its
// control. The graph and the pointer and bar instruments (31 to 33) belong to the output
// module, which builds them itself. nullptr for an unknown kind.
std::unique_ptr<TAnimationselement> ElementErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                    TFarbe linienfarbe, TFarbe fuellfarbe,
                                                    bool ausgewaehlt, TElementfenster* fenster);

}  // namespace qubra
