// The shared colour dialog `TFarbdialog`: made once by the module's binding and reused. The
// caller sets `GewaehlteFarbe` and the caption, shows it modally and on 1 (OK) reads
// `GewaehlteFarbe` back; any other result is cancel. A colour is chosen in the colour field or the
// grey strip (click or drag), by typing its components or with a preset button.
#pragma once

#include <QDialog>
#include <QImage>

#include <array>

#include "platform/gdi/surface.h"
#include "qubra/base/lvutils.h"

class QPushButton;
class QToolButton;

namespace qubra {

class SpinEdit;
class THauptfenster;

// The two pictures, computed once: the colour field (the hue once round from left to right,
// pale at the top, full colour in the middle, black at the bottom) and the grey strip (black at
// the left to white at the right).
constexpr int kFarbfeldSeite = 175;
constexpr int kGraustreifenHoehe = 20;
QImage FarbfeldBild();
QImage GraustreifenBild();

class TFarbdialog;

// A field of the dialog that picks with the left mouse button: a press starts dragging, every
// move while it is held picks, the release picks and ends the drag.
class TFarbwahlfeld : public platform::gdi::WindowSurface {
 public:
  TFarbwahlfeld(TFarbdialog& dialog, QImage bild, QWidget* eltern);
  const QImage& Bild() const { return bild_; }

 protected:
  void mousePressEvent(QMouseEvent* ereignis) override;
  void mouseMoveEvent(QMouseEvent* ereignis) override;
  void mouseReleaseEvent(QMouseEvent* ereignis) override;

 private:
  TFarbdialog& dialog_;
  QImage bild_;
};

class TFarbdialog : public QDialog {
 public:
  explicit TFarbdialog(QWidget* eltern);

  // Modal; 1 OK, 2 cancel. Under the box script it shows nothing, logs its start colour and
  // takes the colour queued for the colour dialog (none queued: cancel).
  int ShowModal();

  // Windows colour: red in the low byte, then green, then blue.
  TFarbe GewaehlteFarbe = FarbeSchwarz;

  TFarbwahlfeld* Farbfeld = nullptr;
  TFarbwahlfeld* swfeld = nullptr;
  platform::gdi::WindowSurface* farbauswahl = nullptr;
  SpinEdit* zrot = nullptr;
  SpinEdit* zgruen = nullptr;
  SpinEdit* zblau = nullptr;
  // The presets, light colours first (bhtuerkis .. bhgruen), then the dark ones.
  std::array<QToolButton*, 12> Vorgaben{};
  QPushButton* bok = nullptr;
  QPushButton* babbruch = nullptr;

  // Called by the fields.
  void Ziehbeginn(TFarbwahlfeld& feld, QPoint p);
  void Ziehen(TFarbwahlfeld& feld, QPoint p);
  void Ziehende(TFarbwahlfeld& feld, QPoint p);

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void done(int ergebnis) override;

 private:
  void Vorbereiten();
  // Draws the field's picture and, when a position is picked, picks there again.
  void FeldMalen(TFarbwahlfeld& feld, platform::gdi::DeviceContext& dc);
  void Waehlen(TFarbwahlfeld& feld, platform::gdi::DeviceContext& dc, int x, int y);
  void Waehlen(TFarbwahlfeld& feld, QPoint p);
  void BilderZeichnen();
  void FeldchenMalen(TFarbe farbe);
  void DrehfelderSetzen(TFarbe farbe);
  void DrehfeldGeaendert();
  void AusDrehfeldern();
  void VorgabeGedrueckt(int index);
  void OkAktualisieren();

  std::array<QImage, 12> glyphen_;
  TFarbe feldchenfarbe_ = FarbeSchwarz;  // what the swatch shows
  QPoint wahl_{-1, -1};
  bool ziehen_ = false;
  bool laden_ = false;
};

// The dialog of the running main window (nullptr before the binding made it and after the main
// window, which owns it, is gone).
TFarbdialog* Farbdialog();
// Makes the dialog with `form` as its owner (DialogeAnbinden, tests).
TFarbdialog& FarbdialogAnlegen(THauptfenster& form);

}  // namespace qubra
