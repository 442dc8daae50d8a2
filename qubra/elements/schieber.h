// The slider element (kind 30) in its three forms, slider, switch and push button: a scroll-bar
// control in the output window whose position the running core program reads, with end labels
// and a caption that shows the value. The control belongs to the element and goes with it.
#pragma once

#include <QPointer>
#include <QScrollBar>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/gdi/gdiobjects.h"
#include "qubra/elements/instrument.h"

namespace qubra {

inline constexpr std::int16_t utSchieber = 505;
inline constexpr std::int16_t utSchalter = 506;
inline constexpr std::int16_t utTaster = 507;

class TSchieber;

// `TScrollvar`: the scroll bar with its element. A click in the bar pages by `LargeChange`, the
// arrows step by the small change; the thumb stays small and a click never jumps the thumb to
// the mouse. The control takes the focus when clicked, so the arrow keys move it.
class TScrollvar : public QScrollBar {
 public:
  explicit TScrollvar(QWidget* parent);
  TSchieber* Schieberelement = nullptr;
  void LargeChangeSetzen(int schritt) { large_ = schritt; }
  int LargeChange() const { return large_; }

 protected:
  // The arrow keys step, the page keys page, in either orientation.
  void keyPressEvent(QKeyEvent* ereignis) override;

 private:
  int large_ = 1;
};

class TSchieber : public TInstrument {
 public:
  // With `mitSteuerelement` the element makes its control, invisible, in the window.
  TSchieber(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
            TElementfenster* fenster, std::int16_t untertyp, bool mitSteuerelement);
  ~TSchieber() override;

  void Zeichnen(DC& dc) override;
  // Invalidates P1-P2 with erasing: the window's next paint draws the element anew.
  void Ausradieren(DC& dc) override;
  void Bewegen(DC& dc) override { Zeichnen(dc); }
  bool EigenschaftenZeigen() override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
  std::int32_t Untertyp() const override { return UntertypNr; }

  // The value caption alone, with the position taken from the control.
  void WertTextZeichnen(DC& dc);
  // The step that the control shows (counted from the other end for a vertical control);
  // `Stellung` when there is no control.
  std::int32_t StellungAusLeiste() const;
  // The value at the control's position, as the core program reads it.
  double WertAusLeiste() const { return Wert(StellungAusLeiste()); }
  // The value of a step: a slider's scale between `Minimum` and `Maximum`, a switch's or push
  // button's step itself. Fewer than one step count as one; a logarithmic scale without two
  // non-zero limits of one sign is linear. Held as Real48.
  double Wert(std::int32_t stellung) const;
  // The value text after the name: ": " and the value (a slider's with a blank after it), or
  // the name of the switch's or push button's position.
  std::string WertText(std::int32_t stellung) const;
  // The labels of the bar's left (0) and right (1) end; a push button marks its rest position
  // with asterisks.
  std::pair<std::string, std::string> Endbeschriftungen() const;
  // The dialog's OK after its fields were read back (`horizontalVorher`: the orientation when
  // the dialog opened): rest position, range, orientation swap and the control set up again.
  void DialogUebernehmen(std::uint8_t horizontalVorher);

  std::int32_t LeisteLinks, LeisteOben, LeisteBreite, LeisteHoehe;
  std::int16_t UntertypNr;
  std::uint8_t Horizontal = 1;
  std::uint8_t Linear = 1;
  std::uint8_t GrundstellungLinks = 1;
  std::int16_t Stufen;
  std::string Variable;     // up to 20 characters
  std::string Anzeigename;  // up to 20 characters
  std::string Einheit;      // up to 12 characters
  double Minimum, Maximum;  // Real48 values
  platform::gdi::Font Schrift, Schriftbeschreibung;
  QPointer<TScrollvar> Leiste;
  std::int32_t Stellung = 0;
  std::int32_t Beschriftungsbreite = 0;
  std::int32_t RandLinks = 5, RandRechts = 5;
  std::int32_t Schriftgroesse = 10;
  std::int32_t Beschriftungshoehe = 10;
  std::string Anzeigename2;                              // up to 20 characters
  std::string Stellung0Text = "0", Stellung1Text = "1";  // up to 50 characters each
  std::int32_t LeisteMin = 0, LeisteMax = 0, LeistePosition = 0;
  std::uint8_t NurVorAblauf = 0;
  // The stored word before the position; its meaning is unknown, so it is kept as read.
  std::int16_t Gespeichertes571 = 0;
};

// Sets the control up for the element: bounds, orientation, the switch's and push button's
// steps (small and large change 100 on 0..1) and its change handler.
void SchieberleisteEinrichten(TScrollvar* leiste, QWidget* fenster, TSchieber* element,
                              std::int16_t untertyp, std::uint8_t horizontal, std::int32_t links,
                              std::int32_t oben, std::int32_t breite, std::int32_t hoehe);

// What the output windows install: the control's change handler, and the properties dialog
// of kind 30 (fills from the element, shows modally, reads the fields back on OK: true).
extern std::function<void(TScrollvar&)> Schieberaenderung;
extern std::function<bool(TSchieber&)> SchieberDialogZeigen;

}  // namespace qubra
