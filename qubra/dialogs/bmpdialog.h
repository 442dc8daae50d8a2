// The splash screen `Tbmpdialog`: a borderless picture on top of everything, centred on the
// screen, that closes itself after 2 s in network mode and 6 s otherwise, or at once when the
// picture is clicked. The main window waits for it at the first activation.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QTimer;

namespace qubra {

class THauptfenster;

constexpr int kSplashBreite = 485;
constexpr int kSplashHoehe = 290;

// The picture, drawn once; its texts are labels on it, sized for the display's fonts.
QImage Splashbild();

class Tbmpdialog : public QDialog {
 public:
  explicit Tbmpdialog(QWidget* eltern);

  // Shows the splash without waiting; `geschlossen` runs when it closes.
  void Zeigen(std::function<void()> geschlossen);

  QLabel* Bild = nullptr;
  QLabel* Titel = nullptr;  // the program's title
  QLabel* Zeile = nullptr;  // the line below it
  QTimer* Timer1 = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void hideEvent(QHideEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void TexteSetzen();
  void Schliessen();
  std::function<void()> geschlossen_;
};

// The dialog of the running main window (nullptr before the binding and after the main window).
Tbmpdialog* Bmpdialog();
Tbmpdialog& BmpdialogAnbinden(THauptfenster& form);
// Shows the splash screen of the running main window; `geschlossen` runs when it closes (at once
// when there is none).
void SplashscreenZeigen(std::function<void()> geschlossen);

}  // namespace qubra
