// The picture kinds: a built-in picture (20), the user's own picture (27), carried compressed in
// the temp folder, and a video (15), whose frames the output window draws from the element's
// player. A picture's size fixes P2; only P1 is a handle.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/openfile.h"
#include "platform/gdi/gdiobjects.h"
#include "qubra/elements/animationselement.h"
#include "qubra/files/entpackbudget.h"

namespace platform::video {
class FrameTimer;
class TDCAVIPlayer;
}  // namespace platform::video

namespace qubra {

// ---- Kind 15 ----
// Makes the frame timer of each new video's player; unset, the player keeps its precise timer.
// Tests put in timers they tick by hand.
extern std::function<std::unique_ptr<platform::video::FrameTimer>()> videoFrameTimerFactory;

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
  TVideo(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
         TElementfenster* fenster);
  ~TVideo() override;
  // Without frames the red hatched rectangle of the stored size; with frames only P2 follows
  // the player's size (the window draws the frame).
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  std::unique_ptr<TAnimationselement> Klonen() const override;

  // Opens `Dateiname` in the player, in its own size or stretched to `Breite` x `Hoehe`; true
  // when it has frames.
  bool VideoOeffnen();
  std::int32_t Bildanzahl() const;
  // The frame to show now, in the element and its player alike.
  void PositionSetzen(std::int32_t frame);
  // One step on: `Vorschauposition` += `Bildschritt` (held within int32), the player follows.
  void Weiterschalten();
  // Draws the player's current frame at P1; its rectangle on the window.
  void FrameZeichnen(DC& dc);
  platform::gdi::Rect Framerechteck() const;
  platform::video::TDCAVIPlayer& Player() { return *player_; }

 private:
  std::unique_ptr<platform::video::TDCAVIPlayer> player_;
};

// ---- Kind 20 ----
struct TBitmapFelder {
  std::int32_t Bildnummer = 1;
  std::uint8_t HorizontalGespiegelt = 0, VertikalGespiegelt = 0;
  std::uint8_t Bildbreite = 0, Bildhoehe = 0;
};
class TBitmapElement : public TAnimationselement, public TBitmapFelder {
 public:
  TBitmapElement(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                 TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  bool GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) override;
  std::unique_ptr<TAnimationselement> Klonen() const override;

  // Size of built-in picture 1..30 (0 x 0 outside).
  static std::pair<std::uint8_t, std::uint8_t> Bildgroesse(std::int32_t nummer);
  // Loads built-in picture `Bildnummer` (its low byte) and mirrors it as flagged; a number
  // without a picture loads an empty one.
  void BildLaden();
  const platform::gdi::Bitmap& Bild() const { return bild_; }

 private:
  platform::gdi::Bitmap bild_;
};

// ---- Kind 27 ----
struct TBenutzerBitmapFelder {
  std::string Dateiname;
  std::int16_t Bildbreite = 0, Bildhoehe = 0;
  std::uint8_t SpiegelnH = 0, SpiegelnV = 0;      // requested mirroring (stored)
  std::uint8_t GespiegeltH = 0, GespiegeltV = 0;  // mirroring of the loaded picture
};
// A packed picture unpacked to the 32-bit image a window or an element shows. It takes at most
// kGroessteBildbytes, its size learned before it is decoded; with `lesebudget` (a file read's
// budget) it also draws from that what it holds at once: the unpacked file, the decoded picture
// and what decoding holds beside it (a JPEG file's coefficients) while it is decoded, the picture
// alone when it is kept. A bitmap missing pixel data is no picture. Every kind is unpacked no
// further than its reader reads, as platform/picture tells it from the first bytes unpacked
// (reach.h): a bitmap's headers and pixel data and 1 MiB, a PNG file up to the end of its image
// data, a JPEG file up to its frame wherever its metadata put it and 4 bytes a sample and 1 MiB,
// a GIF file and an icon up to the end of their first picture. What follows (an animation's other
// frames, a preview, a second icon) is never unpacked, and the packed bytes are not changed; the
// bytes unpacked count against the read's budget. `nurBmp`: bytes of another kind are none.
struct TEntpacktesBild {
  QImage bild;
  // Why there is none: its size, memory, headers that understate its size or do not give it, and
  // so on; `Fehler` for any other failure. Empty packed bytes carry no picture and give none.
  std::optional<TBildauslassung> grund;
};
TEntpacktesBild BildEntpacken(std::string_view gepackt, TEntpackbudget* lesebudget, bool nurBmp);
// The same, the packed bytes given over: they are freed as soon as they are unpacked, before the
// picture is decoded.
TEntpacktesBild BildEntpackenUndFreigeben(std::string&& gepackt, TEntpackbudget* lesebudget,
                                          bool nurBmp);

// The picture packed in a user's picture file (its name found without case); empty when the file
// is missing, does not unpack whole, holds no picture, has a side longer than 32767 or is over
// the limit above. Within a file read it draws from the read's budget, and a picture left out
// for its size is told with the read's message.
platform::gdi::Bitmap GepacktesBildLaden(std::string_view datei);
// A picture file the teacher chose, opened once (its name found without case) and checked on that
// open: its size, and the headers in its first bytes (`nurBmp`: only a bitmap's state a size). A
// file whose first bytes state a picture over the limit is `ZuGross` and read no further; a file
// longer than a packed file may state (kGroessteEntpackteGroesse) is `Fehler` for `Aufwand`, the
// file holding far more than any picture needs; a missing or unreadable file, or no regular one,
// is `Fehler`. What follows its picture does not refuse it, however long it is. Its bytes come from
// the same open: what the file gains after it was opened, or another file put under its name, is
// left out.
class TGewaehlteBilddatei {
 public:
  enum TErgebnis { Geprueft, ZuGross, Fehler };
  TGewaehlteBilddatei(std::string_view datei, bool nurBmp);
  TGewaehlteBilddatei(const TGewaehlteBilddatei&) = delete;
  TGewaehlteBilddatei& operator=(const TGewaehlteBilddatei&) = delete;

  TErgebnis Ergebnis() const { return ergebnis_; }
  // Why its first bytes refuse it as a picture, where they tell: a kind that is not read, a
  // size over the limit; or a file too long to be packed.
  std::optional<TBildauslassung> Grund() const { return grund_; }
  // Its modification time, seconds since the epoch (0 when it did not open).
  std::int64_t Geaendert() const { return ein_.modified(); }
  // Its bytes up to the size checked, once; nullopt unless `Geprueft`, or on a read error.
  std::optional<std::string> Lesen();

 private:
  platform::files::OpenFile ein_;
  TErgebnis ergebnis_ = Fehler;
  std::optional<TBildauslassung> grund_;
  std::string bytes_;  // the first bytes checked
};

// Packs the picture file `quelle` into `ziel` only when it holds a picture that an element takes
// (as GepacktesBildLaden gives it): its size is learned before it is decoded, and the file is
// read through TGewaehlteBilddatei. It is read once: packed whole under `ziel` + ".neu", the
// packed bytes freed, then the picture decoded once from what its reader reads of what was read
// (as a read of the packed file decodes it), and ".neu" renamed onto `ziel`.
// On failure `ziel` stays as it was and no ".neu" file is left.
struct TBildersetzung {
  enum TErgebnis { Ersetzt, ZuGross, Fehler };
  TErgebnis ergebnis = Fehler;
  platform::gdi::Bitmap bild;  // the picture packed, when it was
  // Why it was not, where that is known (see Ladefehlertext).
  std::optional<TBildauslassung> grund;
};
TBildersetzung GepacktesBildErsetzen(const std::string& quelle, const std::string& ziel);
// The same from a file opened and checked before.
TBildersetzung GepacktesBildErsetzen(TGewaehlteBilddatei& quelle, const std::string& ziel);

class TBenutzerBitmap : public TAnimationselement, public TBenutzerBitmapFelder {
 public:
  TBenutzerBitmap(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                  TElementfenster* fenster);
  ~TBenutzerBitmap() override;
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  bool GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) override;
  // A clone has its own picture file and loads it unmirrored, then mirrors it to the flags.
  std::unique_ptr<TAnimationselement> Klonen() const override;

  // The element's own picture file in the temp folder ("bmp" + number + ".tmp").
  std::string Bilddatei() const;
  // Loads the picture file unmirrored (32 bits per pixel). A file that does not unpack whole,
  // holds no picture or one wider or higher than 32767 loads nothing, as a missing file does.
  void BildLaden();
  // Takes `bild` (unmirrored) as the loaded picture; nothing for an empty one.
  void BildSetzen(platform::gdi::Bitmap bild);
  // Mirrors the loaded picture from the state (h, v) to `SpiegelnH`/`SpiegelnV`; the caller
  // sets `GespiegeltH`/`GespiegeltV` afterwards. Nothing without a picture.
  void BildSpiegeln(std::uint8_t h, std::uint8_t v);
  bool BildGeladen() const { return !bild_.isNull(); }
  const platform::gdi::Bitmap& Bild() const { return bild_; }

  std::uint16_t Bildnummer;  // the temp file's number, unique per element

 private:
  platform::gdi::Bitmap bild_;
};

}  // namespace qubra
