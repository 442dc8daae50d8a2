/*
 * Helpers for the element commands that arrive as messages: clamping a place into a list, mapping
 * a message number to its TElementbefehl, and composing the German error text shown when a command
 * does not suit the element it targets.
 */
#include "qubra/main/kernbefehle.h"

#include <algorithm>

#include "qubra/base/nachrichten.h"

namespace qubra {

int PlatzInListe(int platz, int anzahl) {
  // An empty list gives -1; otherwise the place is clamped. For example, with 5 entries, 7 becomes
  // 4 and -3 becomes 0.
  if (anzahl <= 0) return -1;
  return std::clamp(platz, 0, anzahl - 1);
}

// befehl is written only when the result is true; for any other message it is left unchanged.
bool ElementbefehlVon(platform::messages::UINT nachricht, TElementbefehl& befehl) {
  switch (nachricht) {
    case wm_qubra_setzelinienfarbe:
      befehl = TElementbefehl::Linienfarbe;
      return true;
    case wm_qubra_setzefuellfarbe:
      befehl = TElementbefehl::Fuellfarbe;
      return true;
    case wm_qubra_cleargraf_einen:
      befehl = TElementbefehl::GrafLoeschen;
      return true;
    case wm_qubra_setzesichtbar:
      befehl = TElementbefehl::Sichtbar;
      return true;
    case wm_qubra_setzeVideoFrame:
      befehl = TElementbefehl::VideoFrame;
      return true;
    default:
      return false;
  }
}

std::string ElementbefehlMeldung(TElementbefehl befehl, TElementbefehlsfehler fehler,
                                 const std::string& name, const std::string& titel,
                                 std::int32_t wert) {
  const std::string element = "\"" + name + "\" vom Ausgabefenster \"" + titel + "\"";
  // Used only by the two colour commands.
  const std::string farbkind = befehl == TElementbefehl::Fuellfarbe ? "Füllfarbe" : "Linienfarbe";
  switch (befehl) {
    case TElementbefehl::Linienfarbe:
    case TElementbefehl::Fuellfarbe:
      // Only FalscheFarbe reports the value. Any other error for a colour command gives the
      // message about elements drawn into the background.
      if (fehler == TElementbefehlsfehler::FalscheFarbe)
        return "Dem Ausgabe-Element " + element + " sollte die " + farbkind + " " +
               std::to_string(wert) +
               " zugewiesen werden. Es sind aber nur Farbkonstanten zwischen 1 und 16 erlaubt.";
      return "Dem Ausgabe-Element " + element + " sollte eine " + farbkind +
             " zugewiesen werden. Dies ist jedoch nicht bei Graphen, Zeigerinstrumenten, Skalen, "
             "Videos und Animationselementen möglich, die in den Hintergrund gezeichnet werden!";
    case TElementbefehl::GrafLoeschen:
      return "Der Befehl \"Graf_loeschen\" wurde für das Element " + element +
             " aufgerufen. Dies ist jedoch nur bei Grafen möglich!";
    case TElementbefehl::Sichtbar:
      return "Das Ausgabe-Element " + element +
             " sollte (un-)sichtbar gemacht werden. Dies ist jedoch nur bei Animationselementen "
             "möglich, die nicht in den Hintergrund gezeichnet werden!";
    case TElementbefehl::VideoFrame:
      return "Der Befehl \"Video_Frame\" wurde für das Element " + element +
             " aufgerufen. Dies ist jedoch nur bei Videos möglich!";
  }
  // Reached only for a value outside the enumeration.
  return {};
}

}  // namespace qubra
