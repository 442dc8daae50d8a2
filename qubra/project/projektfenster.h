// What the project file and its dialogs need of the main window beyond what every window sees of
// it: the settings block's fields, the run-control buttons that hold the run
// mode, the speed track bar and the start of the model editor. The main window implements it; the
// project file's tests put a stand-in in its place.
#pragma once

#include <cstdint>
#include <string>

#include "qubra/frame/hauptfenster.h"

class QSlider;

namespace qubra {

class TProjektfenster : public THauptfenster {
 public:
  // State of a run-control button as the menu state holds it.
  virtual bool KnopfUnten(const char* name) const = 0;
  virtual void KnopfSetzen(const char* name, bool unten) = 0;
  // Starts the model editor with the project's diagram.
  virtual void WirkonStarten() = 0;

  std::uint8_t Sofortstartmodus = 255;
  bool MitWirkungsgefuege = false;
  std::uint8_t WasZuerstLaden = 0;
  // The speed track bar; nullptr while the window has none.
  QSlider* sgeschwindigkeit = nullptr;
};

}  // namespace qubra
