// What the program settings dialog needs of the main window beyond THauptfenster: whether it
// keeps to the top-right corner of the screen, and the move there.
#pragma once

namespace qubra {

class TEinstellungsfenster {
 public:
  virtual ~TEinstellungsfenster() = default;
  virtual bool StetsRechtsOben() const = 0;
  virtual void StetsRechtsObenSetzen(bool wert) = 0;
  // Moves the main window into the top-right corner now, when it keeps to it and is in its
  // normal state.
  virtual void Andocken() = 0;
};

}  // namespace qubra
