// The generator options: one fixed record of 1546 bytes that documents store and the
// generator copies. Kept as raw bytes with accessors at fixed offsets, so a copy keeps every
// byte, also those after the end of a text that nobody interprets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "wirkon/core/syntax.h"

namespace wirkon::generator {

enum TIntegrationsverfahren : std::uint8_t {
  ivEuler = 0,
  ivEulerVerbessert = 1,
  ivRungeKutta = 2,
};

enum TDifferentiationsverfahren : std::uint8_t {
  dvDifferenzenquotient = 0,
  dvQuadratischeNaeherung = 1,
  dvFuenfpunkteNaeherung = 2,
};

// The six text fields (short strings of 256 bytes: length byte and up to 255 characters).
enum class TKPText : std::uint8_t { t0, dt, tEnde, Bedingung, Zeitschritte, Ablage };

class TKPOptionen {
 public:
  static constexpr std::size_t Groesse = 1546;
  using Bytes = std::array<std::uint8_t, Groesse>;

  // Offsets of the fields.
  static constexpr std::size_t OfsIntegration = 0;
  static constexpr std::size_t OfsDifferentiation = 1;
  static constexpr std::size_t OfsT0 = 2;
  static constexpr std::size_t OfsDt = 258;
  static constexpr std::size_t OfsAbbruch = 514;
  static constexpr std::size_t OfsTEnde = 515;
  static constexpr std::size_t OfsBedingung = 771;
  static constexpr std::size_t OfsKommentare = 1027;
  static constexpr std::size_t OfsReserviert = 1028;
  static constexpr std::size_t OfsStartwerte = 1029;
  static constexpr std::size_t OfsVersionswort = 1030;
  static constexpr std::size_t OfsAusgabeNurAlle = 1032;
  static constexpr std::size_t OfsZeitschritte = 1033;
  static constexpr std::size_t OfsAblage = 1289;
  static constexpr std::size_t OfsPseudo = 1545;
  static constexpr std::size_t TextFeldGroesse = 256;

  static constexpr std::uint16_t StandardVersionswort = 0x0205;
  // From this version word on every check passes and replaced formulas become an error text.
  static constexpr std::uint16_t VersionswortFehlerAb = core::kVersionOhneSyntax;

  // The defaults of a new editor.
  TKPOptionen();
  // The record from stored bytes; a shorter source leaves the remaining bytes zero.
  static TKPOptionen AusBytes(const std::uint8_t* daten, std::size_t anzahl);

  const Bytes& Roh() const { return bytes_; }
  Bytes& Roh() { return bytes_; }

  // Stored values, as they stand.
  std::uint8_t Integration() const { return bytes_[OfsIntegration]; }
  std::uint8_t Differentiation() const { return bytes_[OfsDifferentiation]; }
  std::uint8_t Abbruch() const { return bytes_[OfsAbbruch]; }
  std::uint8_t Kommentare() const { return bytes_[OfsKommentare]; }
  std::uint8_t Reserviert() const { return bytes_[OfsReserviert]; }
  std::uint8_t Startwerte() const { return bytes_[OfsStartwerte]; }
  std::uint16_t Versionswort() const;
  std::uint8_t AusgabeNurAlle() const { return bytes_[OfsAusgabeNurAlle]; }
  std::uint8_t Pseudo() const { return bytes_[OfsPseudo]; }

  void IntegrationSetzen(std::uint8_t v) { bytes_[OfsIntegration] = v; }
  void DifferentiationSetzen(std::uint8_t v) { bytes_[OfsDifferentiation] = v; }
  void AbbruchSetzen(std::uint8_t v) { bytes_[OfsAbbruch] = v; }
  void KommentareSetzen(std::uint8_t v) { bytes_[OfsKommentare] = v; }
  void ReserviertSetzen(std::uint8_t v) { bytes_[OfsReserviert] = v; }
  void StartwerteSetzen(std::uint8_t v) { bytes_[OfsStartwerte] = v; }
  void VersionswortSetzen(std::uint16_t v);
  void AusgabeNurAlleSetzen(std::uint8_t v) { bytes_[OfsAusgabeNurAlle] = v; }
  void PseudoSetzen(std::uint8_t v) { bytes_[OfsPseudo] = v; }

  // Values as dialog and generator use them: a method byte above 2 counts as 0, an end byte
  // other than 1 means "t > tEnde", and Pseudo counts only together with Euler.
  TIntegrationsverfahren IntegrationWirksam() const;
  TDifferentiationsverfahren DifferentiationWirksam() const;
  bool AbbruchDurchBedingung() const { return Abbruch() == 1; }
  bool PseudoWirksam() const;
  bool Versionsfehler() const { return Versionswort() >= VersionswortFehlerAb; }

  // Texts in UTF-8. Setting writes the length byte and the characters only (cut to 255
  // CP1252 bytes); the bytes after the new text keep what they held.
  std::string Text(TKPText feld) const;
  void TextSetzen(TKPText feld, std::string_view utf8);
  // The stored CP1252 bytes of a text.
  std::string TextBytes(TKPText feld) const;
  void TextBytesSetzen(TKPText feld, std::string_view cp1252);

  std::string t0() const { return Text(TKPText::t0); }
  std::string dt() const { return Text(TKPText::dt); }
  std::string tEnde() const { return Text(TKPText::tEnde); }
  std::string Bedingung() const { return Text(TKPText::Bedingung); }
  std::string Zeitschritte() const { return Text(TKPText::Zeitschritte); }
  std::string Ablage() const { return Text(TKPText::Ablage); }
  void t0Setzen(std::string_view s) { TextSetzen(TKPText::t0, s); }
  void dtSetzen(std::string_view s) { TextSetzen(TKPText::dt, s); }
  void tEndeSetzen(std::string_view s) { TextSetzen(TKPText::tEnde, s); }
  void BedingungSetzen(std::string_view s) { TextSetzen(TKPText::Bedingung, s); }
  void ZeitschritteSetzen(std::string_view s) { TextSetzen(TKPText::Zeitschritte, s); }
  void AblageSetzen(std::string_view s) { TextSetzen(TKPText::Ablage, s); }

  static std::size_t TextOffset(TKPText feld);

  friend bool operator==(const TKPOptionen&, const TKPOptionen&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace wirkon::generator
