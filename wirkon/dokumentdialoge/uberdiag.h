// The about box: a picture with the version, and a page of general information.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace wirkon::dokumentdialoge {

class TUberDialog : public QDialog {
 public:
  explicit TUberDialog(QWidget* parent = nullptr);

  QTabBar* Reiter;
  QStackedWidget* Seiten;
  QLabel* Versionstext;
  QLabel* Allgemeines;
  QPushButton* OKButton;
  QPushButton* HilfeButton;
};

}  // namespace wirkon::dokumentdialoge
