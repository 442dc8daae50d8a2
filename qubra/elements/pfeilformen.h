// The arrow and stretched kinds: vector (17), wide arrows (16 and the older 22), spring (18) and
// rectangle chain (19). A wide arrow's width and a chain's link count can follow core-program
// variables; the drawing conventions are those of grundformen.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/region.h"
#include "platform/text/real48.h"
#include "qubra/elements/animationselement.h"

namespace qubra {

// ---- Kinds 22 and 16 ----
struct TBreitpfeilFelder {
  std::string BreiteVariable = "*";
  std::int16_t BreiteVariablenNummer = 0;
  // The width variable's value in the run's output values; nullptr when it names none.
  const std::uint8_t* BreiteWert = nullptr;
  platform::Real48 BreiteFaktor = platform::Real48::fromDouble(1.0);
  platform::Real48 Laenge = platform::Real48::fromDouble(70.0);
  std::uint8_t Drehpunkt = 0;
  platform::Real48 BreiteSkala = platform::Real48::fromDouble(0.0);
  platform::Real48 Breite = platform::Real48::fromDouble(20.0);
  std::int32_t Editierbreite = 20;
  std::uint8_t LaengeFest = 1;  // kind 16 only
};

// What kinds 16 and 22 share: the width from its variable, the step, erasing with the edit
// width, the hit region and the run start and end.
class TBreitpfeilBasis : public TAnimationselement, public TBreitpfeilFelder {
 public:
  using TAnimationselement::TAnimationselement;
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  void Bewegen(DC& dc) override;
  // In the region of the edit width, at least 1 pixel wide.
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  void Begrenzung(TRechteck& r) const override;
  void StartzustandMerken() override;
  void StartzustandWiederherstellen() override;
  void EditiermodusBeginnen() override;
  void VariablenBinden() override;

  // round(value × `BreiteFaktor` × `BreiteSkala`), held to int32.
  std::int32_t BreiteBerechnen() const;

 protected:
  // The kind's renderer with the given colours and width.
  virtual void Pfeilzeichnen(DC& dc, TFarbe fuellfarbe, TFarbe linienfarbe, double breite) = 0;
  virtual platform::gdi::Region Pfeilregion(double breite,
                                            const platform::gdi::Rect& grenze) const = 0;
  // Kind 16 keeps the width computed with both points fixed; kind 22 keeps the one before.
  virtual bool FesteBreiteMerken() const = 0;
  void KlonfelderKopieren(TBreitpfeilBasis& kopie) const;
};

// Kind 22: the older wide arrow, whose tip is P1 plus the components of its P2 connection.
class TBreitpfeil : public TBreitpfeilBasis {
 public:
  TBreitpfeil(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
              TElementfenster* fenster);
  void AbsolutRelativBerechnen() override;
  void NachlaeuferBerechnen() override;
  void KonstanteFormAnwenden() override {}
  void StartzustandMerken() override;
  std::unique_ptr<TAnimationselement> Klonen() const override;

 protected:
  void Pfeilzeichnen(DC& dc, TFarbe fuellfarbe, TFarbe linienfarbe, double breite) override;
  platform::gdi::Region Pfeilregion(double breite,
                                    const platform::gdi::Rect& grenze) const override;
  bool FesteBreiteMerken() const override { return false; }
};

// Kind 16: the wide arrow of the menu and the palette.
class TBreitpfeilNeu : public TBreitpfeilBasis {
 public:
  TBreitpfeilNeu(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                 TElementfenster* fenster);
  std::unique_ptr<TAnimationselement> Klonen() const override;

 protected:
  void Pfeilzeichnen(DC& dc, TFarbe fuellfarbe, TFarbe linienfarbe, double breite) override;
  platform::gdi::Region Pfeilregion(double breite,
                                    const platform::gdi::Rect& grenze) const override;
  bool FesteBreiteMerken() const override { return true; }
};

// ---- Kind 17 ----
struct TVektorFelder {
  std::uint8_t Pfeilart = 0;  // 0 with foot, 1 without foot, 2 double with fill
};
class TVektor : public TAnimationselement, public TVektorFelder {
 public:
  // P2 is held absolutely, with its zero point on the vector's own foot.
  TVektor(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
          TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
};

// ---- Kinds 18 and 19 ----
struct TFederFelder {
  std::int32_t Breite = 10;  // half the zigzag's width
  std::int32_t Striche = 10;
};
class TFeder : public TAnimationselement, public TFederFelder {
 public:
  TFeder(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
         TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  // Closer to the axis than `Breite`.
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
};

// The most links a chain draws.
inline constexpr std::int32_t GroessteGliederzahl = 250;

struct TRechteckketteFelder {
  std::int32_t Rechteckbreite = 1;
  std::int32_t Rechtecklaenge = 50;
  std::int32_t Anzahl = 3;
  std::uint8_t RechteckbreiteAuto = 1;
  std::uint8_t LiniendickeAuto = 1;
  std::uint8_t Kettenbyte = 1;  // stored and cloned, read by nothing
  platform::Real48 HalbschrittX, HalbschrittY;
  platform::Real48 Laengenfaktor = platform::Real48::fromDouble(1.0);
  std::string AnzahlText;
  // The count variable's value in the run's output values; nullptr when it names none.
  const std::uint8_t* AnzahlWert = nullptr;
  std::int32_t StartAnzahl = 0;
};
class TRechteckkette : public TAnimationselement, public TRechteckketteFelder {
 public:
  TRechteckkette(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                 TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  // With the geometry of the last drawing, in a pen one pixel wider.
  void Ausradieren(DC& dc) override;
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  void AbsolutRelativBerechnen() override;
  void StartzustandMerken() override;
  void StartzustandWiederherstellen() override;
  void VariablenBinden() override;
  std::unique_ptr<TAnimationselement> Klonen() const override;

  // Recomputes the links from P1, P2 and the count.
  void GliederBerechnen();
  // The links drawn: `Anzahl` held to 0 .. 250.
  std::int32_t Gliederzahl() const;

 private:
  // The link count of the last drawing; -1 before the first one.
  std::int32_t gezeichnet_ = -1;
};

// How far a spring (18), rectangle chain (19) or wide arrow (16) reaches beyond its points while
// it is drawn, resized or moved; 0 for the other kinds.
std::int32_t Ziehausdehnung(const TAnimationselement& e);

}  // namespace qubra
