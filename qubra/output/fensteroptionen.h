// The output window's options dialog with the backup that a cancel restores, and the export of
// the window's background picture. The window's part of both is in `Tgedit`
// (fensteroptionen.cpp); the dialog itself is built by its own unit and reached through
// `TAusgabefensterdialog`.
#pragma once

#include <cstdint>
#include <string>

namespace qubra {

class Tgedit;

// What `AusgabefensterOptionen` uses of the options dialog `Td_ausgabefenster`. While it shows,
// the dialog edits the window it was filled for live (title, size and state, the background
// picture and its offset); filling it changes nothing. At its show it saves the edit mode and
// the window's run flag and sets them (true, 0); the opener puts them back afterwards.
class TAusgabefensterdialog {
 public:
  // The values of the dialog's controls.
  struct TAnzeige {
    std::string Titel;
    // The state radio buttons by the window's codes: 9 normal, 2 minimised, 3 maximised.
    std::int32_t Zustand = 9;
    int Breite = 0, Hoehe = 0;
    bool BildSichtbar = false, BildSichtbarFrei = false;
    std::int32_t BildX = 0, BildY = 0;
    // The offset edits and the buttons "L&öschen" and "&Exportieren".
    bool BildFrei = false;
  };

  // What the dialog saved at its show.
  struct TGesichert {
    bool Editiermodus = false;
    std::uint8_t Laeuft = 0;
  };

  virtual ~TAusgabefensterdialog() = default;
  // Sets the window to edit and the controls, with the dialog's live changes suppressed. A new
  // window may not be the active one yet, so the window is given.
  virtual void Fuellen(Tgedit& fenster, const TAnzeige& anzeige) = 0;
  // Modal; 1 OK, anything else cancel.
  virtual int ShowModal() = 0;
  // The edit mode and run flag as they were when the dialog showed last.
  virtual TGesichert Gesichert() const = 0;
};

// The dialog, created once by its unit; nullptr while there is none (the command does nothing).
extern TAusgabefensterdialog* d_ausgabefenster;

}  // namespace qubra
