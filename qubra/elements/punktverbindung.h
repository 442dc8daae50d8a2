// The point connection of an element point: what the point follows on each output step, and the
// scaling of its two axes. This unit holds the connection's data; the arithmetic that turns
// values into pixels comes with the recomputation.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text/real48.h"
#include "qubra/main/lvutils.h"

namespace qubra {

// `Verbindungsart`
inline constexpr std::uint8_t vaFixiert = 0;
inline constexpr std::uint8_t vaAbsolut = 1;
inline constexpr std::uint8_t vaRelativ = 2;
inline constexpr std::uint8_t vaNachlaeufer = 3;
inline constexpr std::uint8_t vaKonstForm = 4;

// `Skalierungsart`, per axis
inline constexpr std::uint8_t saBereichsgrenzen = 0;
inline constexpr std::uint8_t saInGraph = 1;
inline constexpr std::uint8_t saWieX = 2;
inline constexpr std::uint8_t saFest = 3;
inline constexpr std::uint8_t saInBalken = 4;
inline constexpr std::uint8_t saWieY = 5;

class TPunktverbindung {
 public:
  TPunktverbindung() = default;  // Init
  virtual ~TPunktverbindung() = default;
  TPunktverbindung(const TPunktverbindung&) = delete;
  TPunktverbindung& operator=(const TPunktverbindung&) = delete;

  // Copies every stored field and the polar zero angle and reference names; the three run-time
  // addresses stay as they are, since they are set again before every run.
  void FelderUebernehmen(const TPunktverbindung& q);

  // The connection takes its point from another element (follower, or absolut with a relative
  // zero point): `BezugIndex` is then a reference.
  bool BezugIstReferenz() const;
  // The axis is scaled by a graph or bar element: the window index is then a reference.
  bool XFensterIstReferenz() const;
  bool YFensterIstReferenz() const;

  std::uint8_t Art = vaFixiert;
  std::string XVariable = "*";
  std::string YVariable = "*";
  std::uint8_t Reserviert[4] = {};
  const std::uint8_t* XWertZeiger = nullptr;
  const std::uint8_t* YWertZeiger = nullptr;
  std::int16_t NullpunktX = 0;
  std::int16_t NullpunktY = 0;
  std::uint8_t AutoNullpunkt = 1;
  platform::Real48 XSkala = platform::Real48::fromDouble(1.0);
  platform::Real48 YSkala = platform::Real48::fromDouble(1.0);
  platform::Real48 XFaktor = platform::Real48::fromDouble(1.0);
  platform::Real48 YFaktor = platform::Real48::fromDouble(1.0);
  std::int16_t XNummer = 0;
  std::int16_t YNummer = 0;
  const TPunkt* BezugPunktZeiger = nullptr;
  std::int16_t BezugIndex = -1;
  std::uint8_t BezugPunkt = 0;
  std::uint8_t Polar = 0;
  std::int16_t VersatzX = 0;
  std::int16_t VersatzY = 0;
  std::string XSkalierungsvariable = "*";
  std::uint8_t XSkalierung = saFest;
  std::string XGraphX = "*";
  std::string XGraphY;
  std::int16_t XFensterIndex = 0;
  std::string YSkalierungsvariable = "*";
  std::uint8_t YSkalierung = saFest;
  std::string YGraphX = "*";
  std::string YGraphY;
  std::int16_t YFensterIndex = 0;
  std::int16_t PolarNullwinkel = 0;
  std::string BezugName;
  std::string XFensterName;
  std::string YFensterName;
};

}  // namespace qubra
