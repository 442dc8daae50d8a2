// The main window's status line: the text field on the left and, to its right, the three
// picture cells of the project's kind, painted where they stand.
#pragma once

#include <QWidget>

#include <functional>

#include "qubra/base/statusbilder.h"

class QLabel;

namespace qubra {

class TStatusfeld : public QWidget {
 public:
  explicit TStatusfeld(QWidget* parent = nullptr);

  QLabel* Text() const { return text_; }
  // Where the cells begin: the width less 90 pixels, or 40 without a model-editor document.
  int Textbreite() const;
  // Reads the project's kind anew; lays out the text field and repaints the cells.
  void Aktualisieren();
  // Supplies the project's kind; without it the cells show an ordinary project.
  std::function<TProjektart()> Projektart;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Anordnen();
  void Lesen();
  QLabel* text_;
  TProjektart art_;
};

}  // namespace qubra
