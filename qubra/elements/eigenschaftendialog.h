// The caller's side of the element properties dialog. The dialog edits its element live; the
// caller sets the fields, shows it and reads the result.
#pragma once

#include <cstdint>

namespace platform::gdi {
class DeviceContext;
}

namespace qubra {

class TAnimationselement;
class TElementfenster;

class TEigenschaftendialog {
 public:
  // Results of ShowModal.
  static constexpr int ErgebnisOK = 1;
  static constexpr int ErgebnisAbbruch = 2;
  static constexpr int ErgebnisWaehlen = 5;
  // Modus: 0 opened for editing; 1 to 5 by the "&Verbinden" commands, which press the kind
  // button of each picked point (5 makes it a follower of the window's master point first);
  // 6 reopened after a pick.
  static constexpr std::uint8_t ModusBearbeiten = 0;
  static constexpr std::uint8_t ModusFixiert = 1;
  static constexpr std::uint8_t ModusRelativ = 2;
  static constexpr std::uint8_t ModusAbsolut = 3;
  static constexpr std::uint8_t ModusKonstanteForm = 4;
  static constexpr std::uint8_t ModusNachlaeufer = 5;
  static constexpr std::uint8_t ModusNachAuswahl = 6;

  virtual ~TEigenschaftendialog() = default;

  // Modal; 1 OK, 5 a pick was asked for (the dialog has set the main window's Auswahlmodus
  // first), anything else cancel.
  virtual int ShowModal() = 0;
  // Draws the dialog's overlay (point markers, reference labels, names) over an output window
  // while the dialog shows; output windows call it after their elements.
  virtual void UeberlagerungZeichnen(platform::gdi::DeviceContext& dc) = 0;

  std::uint8_t Modus = ModusBearbeiten;
  TAnimationselement* Element = nullptr;
  TElementfenster* Fenster = nullptr;
  // Set by the caller after a pick: the picked element's list position and its point code
  // (0 P1, 1 P2, 2 P3).
  std::int16_t Auswahlelement = 0;
  std::uint8_t Auswahlpunkt = 0;
};

}  // namespace qubra
