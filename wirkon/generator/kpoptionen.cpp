/*
 * Keeps the generator options as the raw stored record. The constructor writes the defaults, and
 * AusBytes loads stored bytes. The version word is kept in little-endian order. Method bytes are
 * clamped to valid enumerators when read as effective values. The six texts are length-prefixed
 * CP1252 strings, converted to and from UTF-8.
 */
#include "wirkon/generator/kpoptionen.h"

#include <algorithm>

#include "platform/text/cp1252.h"

namespace wirkon::generator {

TKPOptionen::TKPOptionen() {
  // Bytes not set here stay zero from bytes_{}: Euler, difference quotient, end by t > tEnde, no
  // pseudo and no output interval.
  TextBytesSetzen(TKPText::t0, "0");
  TextBytesSetzen(TKPText::dt, "0.1");
  TextBytesSetzen(TKPText::tEnde, "10");
  TextBytesSetzen(TKPText::Bedingung, "t > 10");
  TextBytesSetzen(TKPText::Zeitschritte, "10");
  TextBytesSetzen(TKPText::Ablage, "1");
  KommentareSetzen(1);
  ReserviertSetzen(1);
  StartwerteSetzen(1);
  VersionswortSetzen(StandardVersionswort);
}

TKPOptionen TKPOptionen::AusBytes(const std::uint8_t* daten, std::size_t anzahl) {
  TKPOptionen o;
  // Wipes the defaults the constructor wrote, so a short source leaves zeros rather than defaults.
  o.bytes_.fill(0);
  // Source bytes beyond Groesse are ignored.
  std::copy_n(daten, std::min(anzahl, Groesse), o.bytes_.begin());
  return o;
}

std::uint16_t TKPOptionen::Versionswort() const {
  // Low byte first. Example: 0x0205 is stored as 05 then 02.
  return static_cast<std::uint16_t>(bytes_[OfsVersionswort] | (bytes_[OfsVersionswort + 1] << 8));
}

void TKPOptionen::VersionswortSetzen(std::uint16_t v) {
  bytes_[OfsVersionswort] = static_cast<std::uint8_t>(v & 0xFF);
  bytes_[OfsVersionswort + 1] = static_cast<std::uint8_t>(v >> 8);
}

TIntegrationsverfahren TKPOptionen::IntegrationWirksam() const {
  const auto v = Integration();
  // Example: a stored 3 is read as ivEuler.
  return v <= ivRungeKutta ? static_cast<TIntegrationsverfahren>(v) : ivEuler;
}

TDifferentiationsverfahren TKPOptionen::DifferentiationWirksam() const {
  const auto v = Differentiation();
  return v <= dvFuenfpunkteNaeherung ? static_cast<TDifferentiationsverfahren>(v)
                                     : dvDifferenzenquotient;
}

bool TKPOptionen::PseudoWirksam() const { return Pseudo() != 0 && IntegrationWirksam() == ivEuler; }

std::size_t TKPOptionen::TextOffset(TKPText feld) {
  switch (feld) {
    case TKPText::t0:
      return OfsT0;
    case TKPText::dt:
      return OfsDt;
    case TKPText::tEnde:
      return OfsTEnde;
    case TKPText::Bedingung:
      return OfsBedingung;
    case TKPText::Zeitschritte:
      return OfsZeitschritte;
    case TKPText::Ablage:
      return OfsAblage;
  }
  // An enum value outside the six fields falls back to t0's offset.
  return OfsT0;
}

std::string TKPOptionen::TextBytes(TKPText feld) const {
  const std::size_t ofs = TextOffset(feld);
  // Every text field has 255 character bytes, so any length byte stays inside it.
  return std::string(reinterpret_cast<const char*>(bytes_.data() + ofs + 1), bytes_[ofs]);
}

void TKPOptionen::TextBytesSetzen(TKPText feld, std::string_view cp1252) {
  const std::size_t ofs = TextOffset(feld);
  // Example: 300 bytes are cut to 255, which becomes the length byte.
  const std::size_t n = std::min<std::size_t>(cp1252.size(), TextFeldGroesse - 1);
  bytes_[ofs] = static_cast<std::uint8_t>(n);
  // Bytes after the new text are not cleared.
  std::copy_n(cp1252.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(ofs + 1));
}

std::string TKPOptionen::Text(TKPText feld) const {
  return platform::cp1252::toUtf8(TextBytes(feld));
}

void TKPOptionen::TextSetzen(TKPText feld, std::string_view utf8) {
  TextBytesSetzen(feld, platform::cp1252::fromUtf8(utf8));
}

}  // namespace wirkon::generator
