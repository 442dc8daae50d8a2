// The 16-colour grid of the settings, grid and appearance dialogs: the standard colours
// (Standardfarben) in a 4 x 4 grid, row by row. A left click chooses a cell; a colour set in code
// selects its cell, or none when it is not one of the 16. Every change of the selection, by a click
// or in code, calls the change handler; a dialog that moves the selection itself keeps its handler
// quiet.
#pragma once

#include <QWidget>

#include <functional>

#include "qubra/base/lvutils.h"

class QPushButton;
class QVBoxLayout;

namespace qubra {

class ColorGrid : public QWidget {
 public:
  explicit ColorGrid(QWidget* parent = nullptr);

  // The cell of a colour, -1 when it is none of the 16.
  static int indexOf(TFarbe farbe);

  // The selected cell, -1 none; its colour (black when none is selected).
  int selectedIndex() const { return selected_; }
  TFarbe selectedColor() const;
  // Selects the cell of the colour (none when it is not one of the 16).
  void setSelectedColor(TFarbe farbe);
  void setSelectedIndex(int index);

  // Called after every change of the selection.
  std::function<void()> onChange;

  // The cell under a point of the widget, -1 outside.
  int cellAt(QPoint p) const;
  QRect cellRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int selected_ = -1;
};

// The grid with "Andere Fa&rbe" below it, named `cgfarbe` and `banderefarbe`, calling `geaendert`
// on a change of the selection and `andere` on the button.
QVBoxLayout* FarbwahlSpalte(QWidget* eigner, ColorGrid*& gitter, QPushButton*& andereFarbe,
                            std::function<void()> geaendert, std::function<void()> andere);

}  // namespace qubra
