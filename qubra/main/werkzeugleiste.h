// The main window's tool bar as data: its buttons besides run control in their order, with hint,
// kind and the menu item each one stands for. The window builds the widgets from it
// (Tqubraform::WerkzeugleisteAufbauen); their states come from the menu model.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qubra {

struct TWerkzeugknopf {
  std::string_view name;
  std::string_view hinweis;  // tooltip "|" status text
  bool umschaltbar = false;  // stays down when pressed
  // The menu item the button runs in development mode and in immediate-start mode; empty when
  // the button has none (its click comes with its own command), "*" when it follows the kind of
  // the active child window (Zwilling).
  std::string_view zwilling;
  std::string_view zwillingSofortstart;
};

// Before the run-control buttons: file and program commands, the mode switch.
std::span<const TWerkzeugknopf> WerkzeugknoepfeVorne();
// After the speed track bar: grid, output windows, layers, printing, screenshot and, last, the
// editing buttons.
std::span<const TWerkzeugknopf> WerkzeugknoepfeHinten();

// The menu item a button runs now; empty when there is none. The editing buttons act on the
// active child window by its kind (`Fensterart`): an output window's items, or an editor's.
std::string_view Zwilling(const TWerkzeugknopf& knopf, bool entwicklungsmodus,
                          std::uint8_t aktivesKind);

}  // namespace qubra
