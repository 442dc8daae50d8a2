/*
 * Keeps the handle of the one qubra window that this frame is registered with. Creation, each
 * finder tick and qubra's own announcement set QubraFenster, and the frame's handle goes out with
 * 1126. Signing off sends 1126 with 0 and clears the handle. KernprogrammMelden sends 1124 only
 * after Registriert has dropped a handle whose window is gone.
 */
#include "wirkon/programm/verbindung.h"

#include "platform/messages/window.h"

namespace wirkon::programm {

void TQubraVerbindung::Erstellt() {
  QubraFenster = msg::findWindow(kQubraKlasse);
  if (QubraFenster != 0) msg::sendMessage(QubraFenster, wm_qubra_wirkon_fenster, rahmen_, 0);
}

void TQubraVerbindung::Finder() {
  const msg::HWND gefunden = msg::findWindow(kQubraKlasse);
  // A tick that finds the same window, or none again, sends nothing.
  if (gefunden == QubraFenster) return;
  QubraFenster = gefunden;
  if (QubraFenster != 0) msg::sendMessage(QubraFenster, wm_qubra_wirkon_fenster, rahmen_, 0);
}

void TQubraVerbindung::QubraMeldung(msg::WPARAM fenster) {
  const msg::HWND vorher = QubraFenster;
  QubraFenster = static_cast<msg::HWND>(fenster);
  // A 0 from qubra clears the handle without a message, and a repeated handle is not announced
  // again.
  if (QubraFenster != 0 && QubraFenster != vorher)
    msg::sendMessage(QubraFenster, wm_qubra_wirkon_fenster, rahmen_, 0);
}

void TQubraVerbindung::Abmelden() {
  if (QubraFenster == 0) return;
  msg::sendMessage(QubraFenster, wm_qubra_wirkon_fenster, 0, 0);
  QubraFenster = 0;
}

bool TQubraVerbindung::Registriert() {
  if (QubraFenster != 0 && !msg::isWindow(QubraFenster)) QubraFenster = 0;
  return QubraFenster != 0;
}

bool TQubraVerbindung::KernprogrammMelden() {
  if (!Registriert()) return false;
  msg::sendMessage(QubraFenster, wm_qubra_wirkon_kernprogramm, 0, 0);
  return true;
}

}  // namespace wirkon::programm
