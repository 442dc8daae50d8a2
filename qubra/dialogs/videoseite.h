// The page "Video" of the element properties dialog: the AVI file of a video element (offered for
// copying into the project's folder), its rate and length, a preview to step, play and scrub
// through, the start frame and the shown size. A new video that gets no file ends the dialog
// with 2, so that its opener drops it.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "qubra/dialogs/eigenschaftenform.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;

namespace qubra {

class SpinEdit;
class TVideo;

// ---- The page's texts and positions (frames: the player's frame count, delay: its
// milliseconds per frame, p: the preview position) ----

// A delay below 1 gives no rate: rate and times show "-" as without frames.
std::string VideoRatentext(std::int32_t frames, std::int32_t delay);
std::string VideoLaengentext(std::int32_t frames, std::int32_t delay);
std::string VideoFrametext(std::int32_t frames, std::int32_t delay, long double p);
// The track bar (0 to 100) for p; 0 without frames.
int VideoZaehlerstand(std::int32_t frames, long double p);
// The frame for the track bar's position: 100 is the last frame.
long double VideoZaehlerframe(std::int32_t frames, int stand);

class TVideoseite : public TEigenschaftenteil {
 public:
  TVideoseite(Teigenschaftenform& dialog, QWidget& seite);

  // Set-up when the dialog becomes active; a video without frames asks for its file at once and
  // ends the dialog with 2 when it still has none.
  void Einrichten() override;
  // The preview stops and goes back to the start frame.
  void Verborgen() override;

  // ---- Handlers ----
  void bVideoZuweisenClick();
  void cVideoOriginalgroesseClick();
  void bPlayClick();
  void VideoTimerTimer();
  void bStepZurueckClick();
  void bStepVorClick();
  void bRewindClick();
  void tbVideoCounterChange();
  void bVideoStartFrameUebernehmenClick();

  // ---- Controls ----
  QLabel* lVideo;
  QPushButton* bVideoZuweisen;
  QLabel *lFPS, *lFrames, *lFrame;
  QToolButton *bPlay, *bStepZurueck, *bStepVor, *bRewind;
  QSlider* tbVideoCounter;
  QLabel* lVideoStartFrame;
  SpinEdit* eVideoStartFrame;
  QPushButton* bVideoStartFrameUebernehmen;
  QCheckBox* cVideoOriginalgroesse;
  QLabel *lVideoBreite, *lVideoHoehe;
  SpinEdit *eVideoBreite, *eVideoHoehe;
  // Runs only while `bPlay` is down, and only follows the player, which plays on its own timer.
  QTimer* VideoTimer;

 private:
  TVideo* Video() const;
  std::int32_t Frames() const;
  std::int32_t Delay() const;
  // The preview stops: `bPlay` up, the timer and the player stopped.
  void VorschauStoppen();
  // After p changed: the frame text, the track bar (unless `zaehler` is false), the step
  // buttons, the player's position (unless `position` is false) and the window at once.
  void VorschauAktualisieren(bool zaehler, bool position);
  // The three labels with their texts, enabled with frames.
  void TexteSetzen();
  // The size edits show the player's size (nothing written).
  void GroesseZeigen();
  // A chosen file with frames: offered for the project's folder, then the preview from frame 0.
  void VideoUebernehmen(const std::string& gewaehlt);
  // The page as it is without frames.
  void OhneFrames();
  bool Aktualisierung() const;

  Teigenschaftenform& dialog_;
};

// The part of the page "Video", for DialogeAnbinden.
void VideoseiteEintragen(TEigenschaftenteile& teile);

}  // namespace qubra
