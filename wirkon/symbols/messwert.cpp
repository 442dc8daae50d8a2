/*
 * Builds, loads, saves and describes a measured value, and provides the whole-number reading that
 * the channel checks and the generator share. After TSymbol's fields the stream holds Messart and
 * Messbereich as one byte each, then Kanal as text, in the same order for both directions.
 * Statustext picks its phrase by Messart and appends the voltage range only for maSpannung.
 */
#include "wirkon/symbols/messwert.h"

#include <array>
#include <cctype>
#include <string_view>

#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

namespace {

// Indexed by TMessart. The voltage phrase is left open so that the range and " Volt gemessen." can
// follow it.
constexpr std::array<std::string_view, 6> kMessarttexte = {
    "Es werden die Impulse eines Zählrades gezählt.",
    "Es wird eine Strecke per Sonarmeter gemessen.",
    "Es wird eine Mausmessung vorgenommen.",
    "Es wird eine Spannung im Messbereich ",
    "Es werden Impulse gezählt.",
    "Ein Bitmuster wird eingelesen.",
};

constexpr std::array<std::string_view, 4> kMessbereiche = {"10", "1", "0.1", "0.01"};

}  // namespace

std::string MessbereichText(std::uint8_t messbereich) {
  // Any index of 4 or above gives an empty text; for example, 1 gives "1" and 7 gives "".
  return messbereich < kMessbereiche.size() ? std::string(kMessbereiche[messbereich])
                                            : std::string();
}

std::optional<long long> AlsGanzzahl(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negativ = false;
  // Only one sign is taken: "-12" gives -12, while "--1" fails at the second sign.
  if (i < n && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
  // An empty text, an all-blank text or a lone sign gives nullopt.
  if (i == n) return std::nullopt;
  long long wert = 0;
  for (; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    wert = wert * 10 + (text[i] - '0');
    // The check runs after each digit, so wert never overflows; "2147483648" stops here, and a
    // trailing blank fails as a non-digit.
    if (wert > 0x7FFFFFFFLL) return std::nullopt;  // beyond a Longint
  }
  return negativ ? -wert : wert;
}

// A blank or non-numeric channel counts as 1; for example, "" and "A2" both give 1.
long long Kanalnummer(std::string_view kanal) { return AlsGanzzahl(kanal).value_or(1); }

TMesswert::TMesswert(platform::gdi::DeviceContext* canvas, int n, TPoint position,
                     TSymbolgroesse groesse)
    : TSymbolart(canvas, position, groesse) {
  TSymbol::GroesseSetzen(groesse);
  Name = "M" + std::to_string(n);
  Beschreibung = "Messwert";
  NamePosition = 2;
  BeschreibungPosition = 4;
  Messart = maZaehlrad;
  Messbereich = 0;
}

void TMesswert::Laden(TObjectStream& s) {
  TSymbol::Laden(s);
  Messart = s.ByteLesen();
  Messbereich = s.ByteLesen();
  Kanal = s.TextLesen();
}

void TMesswert::Speichern(TObjectStream& s) const {
  TSymbol::Speichern(s);
  s.ByteSchreiben(Messart);
  s.ByteSchreiben(Messbereich);
  s.TextSchreiben(Kanal);
}

std::string TMesswert::Statustext() const {
  switch (Zustand) {
    case szGueltig: {
      std::string t = "Messwert " + Name + ". ";
      // An unknown Messart adds no phrase, so only the name part remains.
      if (Messart < kMessarttexte.size()) t += kMessarttexte[Messart];
      if (Messart == maSpannung) t += MessbereichText(Messbereich) + " Volt gemessen.";
      if (Ausgeben) t += " Wird in QUBRA ausgegeben.";
      return t;
    }
    case szNeu:
      return "Neu erzeugter Messwert. Bitte noch bearbeiten!";
    case szNameUngueltig:
      return "Name des Messwertes ist kein gültiger Name!";
    default:
      return {};
  }
}

void TMesswert::EigenschaftenBearbeiten(std::uint16_t versionswort,
                                        TVO_EinstellungsAenderung& aenderung) {
  DialogMitAenderung(*this, versionswort, {.Name = true}, aenderung);
}

}  // namespace wirkon::symbols
