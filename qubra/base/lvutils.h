// The list types of the main program, the palette and colour constants, and the small text,
// number, angle, point and colour routines that every unit uses. Text here is CP1252-free UTF-8
// in std::string; the routines that look at characters only treat ASCII specially, so UTF-8 text
// passes through unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class QComboBox;

namespace qubra {

// ---- List type ----

// Base of every item a list disposes; the destructor is the item's own `Done`.
class TListenobjekt {
 public:
  virtual ~TListenobjekt() = default;
};

// Raised when a list is full or a position outside 0..999 is touched.
class ERangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A list of items it does not own (windows that belong to their parent): taking items out or
// emptying the list never disposes them.
class TVerweisliste {
 public:
  static constexpr int Kapazitaet = 1000;

  TVerweisliste() = default;
  TVerweisliste(const TVerweisliste&) = delete;
  TVerweisliste& operator=(const TVerweisliste&) = delete;

  int Anzahl() const { return anzahl_; }
  void Hinzufuegen(TListenobjekt* p);
  void Einfuegen(int i, TListenobjekt* p);
  // Takes the item out without disposing it.
  void Entfernen(int i);
  // Clamped: nullptr when empty, the first item below 0, the last past the end.
  TListenobjekt* Element(int i) const;
  template <class T>
  T* ElementAls(int i) const {
    return static_cast<T*>(Element(i));
  }
  int IndexVon(const TListenobjekt* p) const;
  void Herausnehmen(TListenobjekt* p);
  // Empties the list without disposing.
  void AlleEntfernen();

 protected:
  TListenobjekt* eintraege_[Kapazitaet] = {};
  int anzahl_ = 0;
};

// The list that owns its items: it disposes them when it ends, on Loeschen and AlleFreigeben.
class TObjektliste : private TVerweisliste {
 public:
  using TVerweisliste::Kapazitaet;
  TObjektliste() = default;
  ~TObjektliste() { AlleFreigeben(); }

  using TVerweisliste::Anzahl;
  using TVerweisliste::Einfuegen;
  using TVerweisliste::Element;
  using TVerweisliste::ElementAls;
  using TVerweisliste::Entfernen;
  using TVerweisliste::Herausnehmen;
  using TVerweisliste::Hinzufuegen;
  using TVerweisliste::IndexVon;
  static void ElementFreigeben(TListenobjekt* p) { delete p; }
  // Takes p out (when present) and disposes it in any case.
  void Loeschen(TListenobjekt* p);
  // Disposes every item in order; the list is then empty.
  void AlleFreigeben();
};

// ---- Colours (COLORREF layout: red in the low byte) ----

using TFarbe = std::uint32_t;
constexpr TFarbe RGBFarbe(int r, int g, int b) {
  return static_cast<TFarbe>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RotAnteil(TFarbe c) { return c & 0xFF; }
constexpr int GruenAnteil(TFarbe c) { return (c >> 8) & 0xFF; }
constexpr int BlauAnteil(TFarbe c) { return (c >> 16) & 0xFF; }

constexpr TFarbe FarbeSchwarz = RGBFarbe(0, 0, 0);
constexpr TFarbe FarbeWeiss = RGBFarbe(255, 255, 255);
constexpr TFarbe FarbeBlau = RGBFarbe(0, 0, 255);
constexpr TFarbe FarbeRot = RGBFarbe(255, 0, 0);
constexpr TFarbe FarbeGruen = RGBFarbe(0, 127, 0);
constexpr TFarbe FarbeGelb = RGBFarbe(255, 255, 0);
constexpr TFarbe FarbeTuerkis = RGBFarbe(0, 255, 255);
constexpr TFarbe FarbeViolett = RGBFarbe(255, 0, 255);
// No fill: a shape with this fill colour is drawn hollow.
constexpr TFarbe Transparentfarbe = RGBFarbe(254, 254, 254);
constexpr TFarbe Fastschwarz = RGBFarbe(1, 1, 1);

// The 16 standard colours, in the order of the core program's colour constants 1..16.
inline constexpr std::array<TFarbe, 16> Standardfarben = {
    RGBFarbe(0, 0, 0),       RGBFarbe(128, 0, 0),   RGBFarbe(0, 128, 0),   RGBFarbe(128, 128, 0),
    RGBFarbe(0, 0, 128),     RGBFarbe(128, 0, 128), RGBFarbe(0, 128, 128), RGBFarbe(192, 192, 192),
    RGBFarbe(128, 128, 128), RGBFarbe(255, 0, 0),   RGBFarbe(0, 255, 0),   RGBFarbe(255, 255, 0),
    RGBFarbe(0, 0, 255),     RGBFarbe(255, 0, 255), RGBFarbe(0, 255, 255), RGBFarbe(255, 255, 255),
};

// Palette names, UTF-8, in palette order.
extern const char* const Palettennamen[8];

TFarbe PalettenFarbe(int i);
int PalettenIndex(TFarbe c);
// -1 outside 1..16.
std::int64_t FarbkonstanteAlsFarbe(int k);
void FarbenlisteFuellen(QComboBox* combo, TFarbe c);
void FarbenlisteMitAndere(QComboBox* combo, TFarbe c);
int EintragSuchen(const QComboBox* combo, std::string_view s);
void EintragWaehlen(QComboBox* combo, std::string_view s);

// Pen state shared by the shape routines.
extern int Stiftbreite;
extern int Stiftart;
extern int VorgabeLinienbreite;
extern int VorgabeLinienart;
// The pen globals back to their start values.
void resetLvutils();

// ---- Text ----

std::string LeerzeichenEntfernen(std::string_view s);
std::string InGrossbuchstaben(std::string_view s);
std::string InKleinbuchstaben(std::string_view s);
std::string VariablennameBereinigen(std::string_view s);
std::string VariablennameAbtrennen(std::string_view s);
std::string TextVorGleich(std::string_view s);
std::string TextFeld(std::string_view t, std::string_view s, int n);
// The same field as a part of `s`, not copied.
std::string_view TextFeldBereich(std::string_view t, std::string_view s, int n);
std::string LinksVonPfeil(std::string_view s);
std::string RechtsVonPfeil(std::string_view s);
std::string BoolAlsText(bool b);
bool TextAlsBool(std::string_view s);
std::string ZahltextNormieren(std::string_view s);

// ---- Numbers ----

std::string GanzzahlAlsText(std::int32_t v);
std::int32_t TextAlsGanzzahl(std::string_view s);
// The value rounded to Real48 precision; 0 for anything that is no number.
double TextAlsZahl(std::string_view s);
// The same, but nullopt for a text that is no number.
std::optional<double> ZahlLesen(std::string_view s);
bool TextIstZahl(std::string_view s);
std::string ZahlAlsText(double x, int stellen);
std::string ZahlKurzAlsText(double x);
std::int32_t ZahlAlsGanzzahl(double x);
std::int32_t QuotientAufrunden(double a, double b);
inline std::int32_t Minimum(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
inline std::int32_t Maximum(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
int Vorzeichen(double x);
inline std::uint16_t Handle16(std::uint32_t h) { return static_cast<std::uint16_t>(h & 0xFFFF); }

// ---- Geometry ----

struct TPunkt {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TPunkt&, const TPunkt&) = default;
};
struct TRechteck {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

double WinkelVon(double x, double y);
double WinkelNormieren(double w);
TPunkt PunktEntpacken(std::int32_t v);
std::int32_t PunktPacken(TPunkt p);
bool RechteckeBeruehren(const TRechteck& r1, const TRechteck& r2);

}  // namespace qubra
