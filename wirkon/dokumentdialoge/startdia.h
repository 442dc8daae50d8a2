// The splash dialog at program start: picture, product name and version; any click closes it,
// and so does a timer. A small hidden-in-plain-sight label unlocks the expert button.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <functional>

class QLabel;
class QTimer;

namespace wirkon::dokumentdialoge {

inline constexpr int kStartdialogDauerMs = 5000;

// The picture of the splash and the about box: a small causal diagram.
QPixmap Wirkonbild();

class TStartDialog : public QDialog {
 public:
  explicit TStartDialog(QWidget* parent = nullptr);

  // The label at the right edge was clicked: the editor shows its button Experte.
  std::function<void()> ExperteFreigeben;

  QLabel* Bild;
  QLabel* Produktname;
  QLabel* Versionstext;
  QLabel* ExperteLabel;
  QTimer* Zeitgeber;

 protected:
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* objekt, QEvent* e) override;
};

}  // namespace wirkon::dokumentdialoge
