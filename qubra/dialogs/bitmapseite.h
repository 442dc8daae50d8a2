// The page "Bitmap" of the element properties dialog: the thirty built-in pictures in a grid, one
// chosen by a click and written into the element at once, mirrored by two toggles.
#pragma once

#include <QWidget>

#include <functional>

#include "platform/gdi/gdiobjects.h"
#include "qubra/dialogs/bildvorschau.h"
#include "qubra/dialogs/eigenschaftenform.h"

class QToolButton;

namespace qubra {

class TBitmapElement;

// The paint box: shows what the grid draws; a left press chooses, a left double click confirms.
class TBildrasterfeld : public QWidget {
 public:
  TBildrasterfeld(TBildraster& raster, QWidget* eltern);
  // Draws the grid anew and shows it.
  void Neuzeichnen();
  // What the box shows now.
  const QImage& Bildpunkte() const { return bild_.image(); }

  std::function<void(int x, int y)> Gedrueckt;
  std::function<void()> Doppelklick;

 protected:
  void paintEvent(QPaintEvent* ereignis) override;
  void mousePressEvent(QMouseEvent* ereignis) override;
  void mouseDoubleClickEvent(QMouseEvent* ereignis) override;

 private:
  TBildraster& raster_;
  platform::gdi::Bitmap bild_;
};

class TBitmapseite : public TEigenschaftenteil {
 public:
  // Loads and measures the thirty pictures.
  TBitmapseite(Teigenschaftenform& dialog, QWidget& seite);

  // Follows the element: its picture's cell and its mirroring (Aktualisierung is 1).
  void Einrichten() override;

  // ---- Handlers ----
  void pBitmapBilderMouseDown(int x, int y);
  // Both toggles: the chosen picture, mirrored as they show, into the element.
  void bBitmapHorizontalGespiegeltClick();

  TBildraster Raster;

  // ---- Controls ----
  TBildrasterfeld* pBitmapBilder;
  QToolButton *bBitmapHorizontalGespiegelt, *bBitmapVertikalGespiegelt;

 private:
  TBitmapElement* Bitmap() const;

  Teigenschaftenform& dialog_;
};

// The part of the page "Bitmap", for DialogeAnbinden.
void BitmapseiteEintragen(TEigenschaftenteile& teile);

}  // namespace qubra
