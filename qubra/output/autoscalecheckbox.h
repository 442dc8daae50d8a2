// The two-part autoscale box of a range-limits row: left an on/off box for autoscaling, right
// the mode glyph; a red interior marks a row locked against autoscaling. Painted through the
// GDI layer with its line rules, 26 x 13 pixels.
#pragma once

#include <QWidget>

#include <functional>

#include "platform/gdi/gdi.h"
#include "qubra/output/fqubrang.h"

namespace platform::gdi {
class DeviceContext;
}

namespace qubra {

// The four 3D colours and the window colour the box is drawn in.
struct TAutoScaleFarben {
  platform::gdi::ColorRef Schatten;         // button shadow
  platform::gdi::ColorRef DunklerSchatten;  // 3D dark shadow
  platform::gdi::ColorRef Licht;            // 3D light
  platform::gdi::ColorRef Glanz;            // button highlight
  platform::gdi::ColorRef Fenster;          // window background
};
// The colours of a widget's palette.
TAutoScaleFarben AutoScaleFarbenAus(const QWidget& w);

// Draws the box at (0, 0) of the context.
void AutoScaleCheckBoxZeichnen(platform::gdi::DeviceContext& dc, const TAutoScaleFarben& farben,
                               bool locked, bool autoScale, TAutoScaleMode mode);

class TAutoScaleCheckBox : public QWidget {
 public:
  static constexpr int Breite = 26;
  static constexpr int Hoehe = 13;

  explicit TAutoScaleCheckBox(QWidget* parent = nullptr);

  bool Locked() const { return locked_; }
  bool AutoScale() const { return autoScale_; }
  TAutoScaleMode Mode() const { return mode_; }
  void SetLocked(bool v);
  void SetAutoScale(bool v);
  void SetMode(TAutoScaleMode v);
  // The three properties as range-limit flags, and back.
  std::int32_t Flags() const { return FlagsAus(autoScale_, locked_, mode_); }
  void FlagsSetzen(std::int32_t flags);

  int Tag = 0;
  // After every mouse press on the box.
  std::function<void(TAutoScaleCheckBox*)> OnChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool locked_ = false;
  bool autoScale_ = false;
  TAutoScaleMode mode_ = cbNormal;
};

}  // namespace qubra
