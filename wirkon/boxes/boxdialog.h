// The frame properties dialog "Eigenschaften des Rahmens": border width and colour, and either a
// coloured area or a picture file. It fills its controls from a frame and writes them back on
// OK only. The colour dialog, the open dialog and the warnings go through platform/ui.
#pragma once

#include <QDialog>

#include "wirkon/core/zustream.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace wirkon::boxes {

class TPictureBox;

class TBoxDiag : public QDialog {
 public:
  explicit TBoxDiag(QWidget* parent = nullptr);

  // Fills the controls from the frame that OK will change.
  void RahmenZeigen(TPictureBox& rahmen);
  // OK: writes the controls into the frame. False when a warning was answered with No: the
  // dialog stays open and the frame is unchanged.
  bool Uebernehmen();

  void accept() override;

  core::TColor Rahmenfarbe() const { return rahmenfarbe_; }
  core::TColor Flaechenfarbe() const { return flaechenfarbe_; }
  // The up-down control's position (0 to 9).
  int Breitenposition() const { return position_; }

  QLineEdit* FrameWidth;
  QToolButton* BreiteHoch;
  QToolButton* BreiteRunter;
  QFrame* FrameColorBox;
  QPushButton* RahmenfarbeKnopf;
  QRadioButton* FarbigeFlaeche;
  QRadioButton* BildKnopf;
  QStackedWidget* Inhalt;
  QFrame* BoxColorBox;
  QPushButton* FlaechenfarbeKnopf;
  QLineEdit* FilenameEdit;
  QPushButton* Durchsuchen;
  QPushButton* OK;
  QPushButton* Abbrechen;
  QPushButton* Hilfe;

 private:
  void BreiteGeaendert(const QString& text);
  void PositionSetzen(int position);
  void FarbeWaehlen(core::TColor& farbe, QFrame* feld);
  void DateiSuchen();

  TPictureBox* rahmen_ = nullptr;
  core::TColor rahmenfarbe_ = 0;
  core::TColor flaechenfarbe_ = 0;
  int position_ = 0;
  QString letzteBreite_ = QStringLiteral("0");
};

// The program's one frame dialog, which every frame's properties use (nullptr: none set).
void BoxDiagSetzen(TBoxDiag* dialog);
// Shows the dialog for the frame, modally; true when it closed with OK.
bool BoxDiagZeigen(TPictureBox& rahmen);

}  // namespace wirkon::boxes
