// The labelling kinds: clock (23), whose hand follows a core-program variable, text (24), a line
// at P1, and scale (25), an axis with ticks and numbers for the coordinate scale of another
// element's point. The drawing conventions are those of grundformen.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/text/real48.h"
#include "qubra/elements/animationselement.h"

namespace qubra {

// ---- Kind 23 ----
// The face around P1 with radius `Zeigerlaenge`; P2's connection holds the hand variable and
// the value of a full turn (`XFaktor`).
class TUhr : public TAnimationselement {
 public:
  TUhr(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
       TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  // Within round(|P1 P2|) of P1: during a run that is the hand's length.
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  void Begrenzung(TRechteck& r) const override;
  // P1 alone; the hand is computed with the followers.
  void AbsolutRelativBerechnen() override;
  // P1 when it follows, then the hand end; P2 = P1 while the hand variable is unbound.
  void NachlaeuferBerechnen() override;
  void KonstanteFormAnwenden() override {}
  // The clone's hand connection is absolut, so that its variable is bound at the run start.
  std::unique_ptr<TAnimationselement> Klonen() const override;
};

// ---- Kind 24 ----
struct TTextFelder {
  std::string Text;
  std::string Schriftname = "Systemschrift";  // stored and cloned; drawing uses Arial
  std::string GroesseText = "22";
  std::uint16_t Schriftgroesse = 22;
  std::uint8_t Fett = 0;
};
class TTextElement : public TAnimationselement, public TTextFelder {
 public:
  TTextElement(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
               TElementfenster* fenster);
  // Writes the text at P1; P2 follows it (the width of the extent, the font height).
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  bool GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
};

// The handle of the kinds that show only P1: while selected, the handle square around P1 takes
// P1 with tool 2; anything else is no handle and changes nothing.
bool NurP1GriffTreffer(TAnimationselement& e, TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug);

// ---- Kind 25 ----

// Ticks lie about this many pixels apart on an x scale (`Pixel`) and never closer than this
// (`Mindestpixel`); the y scale has its own pair.
struct TSkalenabstand {
  double Pixel;
  double Mindestpixel;
};
inline constexpr TSkalenabstand XSkalenabstand{40, 0.4};
inline constexpr TSkalenabstand YSkalenabstand{30, 0.3};

// The power of ten taken out of the labels for the largest magnitude x: 10 .. 999.99 give 0,
// 1000 .. 9999 give 1, (1, 10) gives -1, 1 and (0.1, 1) give -2; 0 for 0 and non-finite x.
std::int32_t SkalenExponent(long double x);
// The tick step for `pixelProEinheit` (its magnitude) and a user spacing (0: automatic): at
// least the minimum pixels' worth, automatically 1, 2 or 5 times a power of ten near the pixels.
long double SkalenTeilung(long double pixelProEinheit, long double unterteilung,
                          TSkalenabstand abstand);

struct TSkaleneinheit {
  std::string Text;  // "*10", "*0.1", "*10e<n>" or empty
  long double Faktor = 1;
  std::int32_t Nachkommastellen = 0;
};
// The unit text and the label factor and decimals for the exponent and the largest magnitude.
TSkaleneinheit SkalenEinheit(std::int32_t exponent, long double groesster, long double teilung);

struct TSkalaFelder {
  std::string Bezugsname;
  std::uint8_t Bezugspunkt = 0;   // 0 P1, 1 P2, 2 a row vector's third point
  std::uint8_t KoordinateX = 1;   // 1 the x scale (horizontal axis), 0 the y scale
  platform::Real48 Unterteilung;  // 0: automatic
  std::uint8_t EinheitObenLinks = 1;
  std::uint8_t NullEnthalten = 0;
  std::uint8_t UnterteilungMehr = 0;
};

// The division and unit of the last drawing; fixed for the rest of a run by its first drawing.
struct TSkalenlauf {
  std::int32_t Schriftgroesse = 16;
  std::string XBeschriftung, YBeschriftung;
  std::int32_t Exponent = 0;
  std::int32_t Nachkommastellen = 0;
  long double Teilung = 0;
  long double Beschriftungsfaktor = 0;
  std::string Einheitentext;
  std::uint8_t TeilungFest = 0;
};

class TSkala : public TAnimationselement,
               public TSkalaFelder,
               public TSkalenlauf,
               public TSkalenbezug {
 public:
  TSkala(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
         TElementfenster* fenster);
  // Axis, ticks, labels and unit from the reference's connection; only the marks without one.
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  // The dotted frame, silver with a reference and red without, then the point marks.
  void MarkenZeichnen(DC& dc) override;
  void MarkenAusradieren(DC& dc) override;
  // In the strip of the axis and its labels, edges included.
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  // Releases the division fixed by the run.
  void StartzustandWiederherstellen() override;
  std::unique_ptr<TAnimationselement> Klonen() const override;

  const std::string& Bezugselementname() const override { return Bezugsname; }
  // Finds the reference element by name in the window's list and takes its labels.
  void BezugAktualisieren() override;

  // The reference point's connection while its element lives and the connection is absolut;
  // nullptr otherwise. Resolved anew on every call.
  const TPunktverbindung* Bezugsverbindung() const;
  // The point whose coordinates are the zero; nullptr: the connection's own zero point.
  const TPunkt* Nullpunktbezug() const;

 private:
  // The reference element's token and the point code it was found with.
  std::shared_ptr<const TElementanker> bezug_;
  std::uint8_t bezugscode_ = 0;
  void Achsezeichnen(DC& dc, const TPunktverbindung& v);
};

}  // namespace qubra
