#pragma once

// An output window that compares what it shows after each animation step with a fresh drawing of
// its elements on white, pixel by pixel.

#include <QImage>

#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/lvutils.h"
#include "qubra/elements/animationselement.h"
#include "qubra/output/gedit.h"

namespace qubtest {

class Vergleichsfenster : public qubra::Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    abweichungen.push_back(AbweichendePixel());
    Notieren();
  }
  // Per step, the pixels that differ from the fresh drawing.
  std::vector<int> abweichungen;

 protected:
  // Rows the comparison leaves out.
  virtual bool Ausgenommen(int /*y*/) const { return false; }
  // Takes note of what a test wants to know of the step just shown.
  virtual void Notieren() {}

 private:
  int AbweichendePixel() {
    namespace gdi = platform::gdi;
    QImage soll(image().size(), QImage::Format_RGB32);
    soll.fill(gdi::toQRgb(qubra::FarbeWeiss));
    gdi::DeviceContext dc(soll);
    for (int i = 0; i < Elemente().Anzahl(); ++i)
      Elemente().ElementAls<qubra::TAnimationselement>(i)->Zeichnen(dc);
    int abweichend = 0;
    const QImage ist = image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < soll.height(); ++y)
      for (int x = 0; x < soll.width(); ++x)
        abweichend +=
            !Ausgenommen(y) && (ist.pixel(x, y) & 0xFFFFFF) != (soll.pixel(x, y) & 0xFFFFFF);
    return abweichend;
  }
};

}  // namespace qubtest
