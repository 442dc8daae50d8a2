// The element kinds beyond the four plane shapes, the arrow kinds (pfeilformen.h), the clock,
// text and scale (uhrtextskala.h) and the row vector (reihenvektor.h), as far as their stored
// fields and their constructors' defaults go: video and pictures. Each kind keeps its
// own fields in a plain struct, so that cloning copies them in one assignment. Drawing, loading
// pictures and playing video belong to the kinds' own units; until they exist these kinds draw
// nothing and their loading operations are the named call points below.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/real48.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/elements/uhrtextskala.h"

namespace qubra {

using platform::Real48;

#define QUB_ELEMENTART(Klasse)                                                          \
  Klasse(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt, \
         TElementfenster* fenster);                                                     \
  std::unique_ptr<TAnimationselement> Klonen() const override

// ---- Kind 15 ----
struct TVideoFelder {
  std::string Dateiname;
  std::int32_t Breite = 0, Hoehe = 0;
  std::uint8_t Originalgroesse = 1;
  long double Vorschauposition = 0;  // the current frame
  long double Bildschritt = 0;
  std::int32_t Startframe = 0;
};
class TVideo : public TAnimationselement, public TVideoFelder {
 public:
  QUB_ELEMENTART(TVideo);
  // Opens `Dateiname` in the element's player; true when it has frames. Call point of the video
  // kind: until it is built no video opens. `Bildanzahl` is the open stream's frame count.
  virtual bool VideoOeffnen() { return false; }
  virtual std::int32_t Bildanzahl() const { return 0; }
};

// ---- Kinds 20 and 27 ----
struct TBitmapFelder {
  std::int32_t Bildnummer = 1;
  std::uint8_t HorizontalGespiegelt = 0, VertikalGespiegelt = 0;
  std::uint8_t Bildbreite = 0, Bildhoehe = 0;
};
class TBitmapElement : public TAnimationselement, public TBitmapFelder {
 public:
  QUB_ELEMENTART(TBitmapElement);
  // Size of built-in picture 1..30 (0 x 0 outside).
  static std::pair<std::uint8_t, std::uint8_t> Bildgroesse(std::int32_t nummer);
  // Loads built-in picture `Bildnummer`, mirrored as flagged. Call point of the picture kind.
  virtual void BildLaden() {}
};

struct TBenutzerBitmapFelder {
  std::string Dateiname;
  std::int16_t Bildbreite = 0, Bildhoehe = 0;
  std::uint8_t SpiegelnH = 0, SpiegelnV = 0;      // requested mirroring (stored)
  std::uint8_t GespiegeltH = 0, GespiegeltV = 0;  // mirroring of the loaded picture
};
class TBenutzerBitmap : public TAnimationselement, public TBenutzerBitmapFelder {
 public:
  QUB_ELEMENTART(TBenutzerBitmap);
  ~TBenutzerBitmap() override;
  // The element's own picture file in the temp folder ("bmp" + number + ".tmp").
  std::string Bilddatei() const;
  // Loads the picture file and mirrors it to `SpiegelnH`/`SpiegelnV`. Call point of the
  // picture kind; until it is built no picture is loaded.
  virtual void BildLaden() {}
  virtual void BildSpiegeln(std::uint8_t h, std::uint8_t v) {
    GespiegeltH = h;
    GespiegeltV = v;
  }
  std::uint16_t Bildnummer;  // the temp file's number, unique per element
};

#undef QUB_ELEMENTART

// Creates an element of kind `typ` (12..30) with its constructor's defaults; a slider gets its
// control. The graph and the pointer and bar instruments (31 to 33) belong to the output
// module, which builds them itself. nullptr for an unknown kind.
std::unique_ptr<TAnimationselement> ElementErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                    TFarbe linienfarbe, TFarbe fuellfarbe,
                                                    bool ausgewaehlt, TElementfenster* fenster);

}  // namespace qubra
