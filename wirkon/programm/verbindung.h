// The link's registration with qubra: the frame window announces itself to the main window
// (class Tqubraform) at its creation, on every tick of the finder timer that finds another
// one, and on qubra's own announcement; it signs off when it closes. The messages are the
// ones both programs fix, as wirkon's own constants.
#pragma once

#include <string>
#include <vector>

#include "platform/messages/types.h"

namespace wirkon::programm {

namespace msg = platform::messages;

inline constexpr msg::UINT wm_qubra_wirkon_kernprogramm = msg::WM_USER + 100;  // 1124
inline constexpr msg::UINT wm_wirkon_qubra_fenster = msg::WM_USER + 101;       // 1125
inline constexpr msg::UINT wm_qubra_wirkon_fenster = msg::WM_USER + 102;       // 1126
inline constexpr const char* kQubraKlasse = "Tqubraform";

class TQubraVerbindung {
 public:
  // `rahmen`: the frame window's handle, sent with 1126.
  explicit TQubraVerbindung(msg::HWND rahmen) : rahmen_(rahmen) {}

  // At the frame's creation: look for qubra and register with the one found.
  void Erstellt();
  // Every tick of QUBRA_Finder: a different result becomes QubraFenster and is registered with.
  void Finder();
  // Message 1125: qubra's handle (0 when it closes).
  void QubraMeldung(msg::WPARAM fenster);
  // "&Beenden" and every close of the frame: sign off.
  void Abmelden();
  // Whether a qubra is registered; one whose window has gone is forgotten here, so that a
  // hand-over is not taken for delivered.
  bool Registriert();
  // Message 1124 to the registered qubra; false when none is registered.
  bool KernprogrammMelden();

  msg::HWND QubraFenster = 0;

 private:
  msg::HWND rahmen_;
};

}  // namespace wirkon::programm
