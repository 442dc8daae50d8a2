// The point connection of an element point: what the point follows on each output step, and the
// scaling of its two axes; the arithmetic that turns variable values into pixels, its stored
// form, and what scaling elements and scales give it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/real48.h"
#include "qubra/base/lvutils.h"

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

// Special names of the variable fields.
inline constexpr std::string_view KeineVariable = "*";
inline constexpr std::string_view Konstant = "[ konstant ]";
inline constexpr std::string_view KonstantEins = "[ konstant ]=1";

// Bytes of a connection's stored block, from `Art` to `YFensterIndex`.
inline constexpr std::size_t Verbindungsblockgroesse = 232;

class TAnimationselement;
class TAusgabeWerte;

// An element's lifetime token. A reference taken before a run keeps it, so an element deleted
// since then reads as gone instead of leaving a dangling address.
struct TElementanker {
  TAnimationselement* Element = nullptr;
};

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
  // Absolut with a zero point taken from an element's point.
  bool HatRelativenNullpunkt() const {
    return Art == vaAbsolut && AutoNullpunkt == 0 && BezugIndex != -1;
  }

  // Binds an absolut or relativ connection to the variables of `tabelle` (nullptr: none); the
  // other kinds only drop their value addresses. Without argument: the run's output values.
  void VariablenBinden();
  void VariablenBinden(const TAusgabeWerte* tabelle);
  // Computes P from the connection (P is input and result). A reference that is not resolved
  // leaves P where it is.
  void PunktBerechnen(TPunkt& p) const;
  // The clock hand's end relative to the clock centre.
  void ZeigerendeBerechnen(std::int32_t laenge, TPunkt& ende) const;

  // The reference point, resolved before a run: the element's token and the point's address.
  void BezugSetzen(std::shared_ptr<const TElementanker> anker, const TPunkt* punkt);
  void BezugLoesen();
  // The referenced element and its point while that element lives; nullptr otherwise.
  TAnimationselement* Bezugselement() const { return BezugAnker ? BezugAnker->Element : nullptr; }
  const TPunkt* Bezugspunkt() const { return Bezugselement() ? BezugPunktZeiger : nullptr; }

  // The stored block: the three addresses and the four reserved bytes are written as 0 and not
  // read; a text longer than 20 characters is cut to 20.
  void BlockSchreiben(std::span<std::uint8_t, Verbindungsblockgroesse> block) const;
  void BlockLesen(std::span<const std::uint8_t, Verbindungsblockgroesse> block);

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
  std::shared_ptr<const TElementanker> BezugAnker;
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

// The value held as a Real48 (as Real48::rounded), quick enough for every step.
double AlsReal48(double v);
// A computed coordinate: held as a Real48, limited to -2147483647 .. 2147483647 and rounded to
// the nearest integer, halves to even.
std::int32_t KoordinateRunden(long double wert);
// A 16-bit zero point or offset: rounded as above and clamped to -32768 .. 32767.
std::int16_t Auf16Bit(long double wert);
// Point + offset without overflow: limited like a computed coordinate.
std::int32_t KoordinateVersetzt(std::int32_t a, std::int32_t b);

// The 1-based number of an output variable (the table's name lookup); 0 when absent or without
// a variable directory.
std::int16_t VariablenNummer(std::string_view name);
// The output variable a connection's or count's text binds to: the first of the table whose
// cleaned name matches the text's, case ignored; 0 without a table or a bare name.
int GebundeneVariable(const TAusgabeWerte* tabelle, const std::string& variable);

// A graph (kind 31) or bar display (kind 33) gives a point placed in it the scale of its axis
// for `variable` (a graph for its curve of graphX and graphY) and the pixel origin of the axes.
class TAchsenskalierer {
 public:
  virtual ~TAchsenskalierer() = default;
  virtual double AchsenskalaErmitteln(const std::string& graphX, const std::string& graphY,
                                      const std::string& variable, TPunkt& ursprung) = 0;
};

// A Skala element: it names the element it takes its reference from and refreshes it.
class TSkalenbezug {
 public:
  virtual ~TSkalenbezug() = default;
  virtual const std::string& Bezugselementname() const = 0;
  virtual void BezugAktualisieren() = 0;
};

}  // namespace qubra
