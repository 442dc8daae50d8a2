/*
 * Draws and drives the two-cell autoscale box. AutoScaleFarbenAus turns a widget's palette into
 * the five GDI colours. AutoScaleCheckBoxZeichnen paints two sunken boxes, a cross in the left one
 * while autoscaling is on, and the mode glyph in the right one. TAutoScaleCheckBox holds the
 * locked, autoscale and mode state: every setter repaints, and paintEvent draws into a fresh 26 x
 * 13 image through a device context and then copies it onto the widget. A mouse press changes the
 * state by cell and button, then calls OnChanged.
 */
#include "qubra/output/autoscalecheckbox.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"

namespace qubra {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {

// Moves first, so each call draws a separate segment that does not join the previous pen position.
void linie(gdi::DeviceContext& dc, int x1, int y1, int x2, int y2) {
  dc.moveTo(x1, y1);
  dc.lineTo(x2, y2);
}

// One sunken box of 13 x 13 pixels at x offset o.
void kasten(gdi::DeviceContext& dc, const TAutoScaleFarben& f, int o, bool locked) {
  // Each selection replaces the previous pen. The four edges go outer top-left, inner top-left,
  // inner bottom-right, outer bottom-right, darkest first, which gives the sunken look.
  auto stift = [&](gdi::ColorRef c) { dc.select(gdi::Pen(gdi::PenStyle::Solid, 1, c)); };
  stift(f.Schatten);
  dc.moveTo(o, 11);
  dc.lineTo(o, 0);
  dc.lineTo(o + 12, 0);
  stift(f.DunklerSchatten);
  dc.moveTo(o + 1, 10);
  dc.lineTo(o + 1, 1);
  dc.lineTo(o + 11, 1);
  stift(f.Licht);
  dc.moveTo(o + 1, 11);
  dc.lineTo(o + 11, 11);
  dc.lineTo(o + 11, 0);
  stift(f.Glanz);
  dc.moveTo(o, 12);
  dc.lineTo(o + 12, 12);
  // Ending at -1 carries the right edge up through row 0, because a line leaves out its end point.
  dc.lineTo(o + 12, -1);
  // The interior starts inside both inner edges. It is red on a locked row and the palette's base
  // colour otherwise.
  dc.fillRect({o + 2, 2, o + 11, 11}, gdi::Brush(locked ? gdi::rgb(255, 0, 0) : f.Fenster));
}

// Only the red, green and blue parts are carried over; alpha is dropped.
gdi::ColorRef farbe(const QColor& c) { return gdi::rgb(c.red(), c.green(), c.blue()); }

}  // namespace

// The palette roles must stay in the struct's field order: Dark, Shadow, Midlight, Light, then
// Base.
TAutoScaleFarben AutoScaleFarbenAus(const QWidget& w) {
  const QPalette& p = w.palette();
  return {farbe(p.color(QPalette::Dark)), farbe(p.color(QPalette::Shadow)),
          farbe(p.color(QPalette::Midlight)), farbe(p.color(QPalette::Light)),
          farbe(p.color(QPalette::Base))};
}

void AutoScaleCheckBoxZeichnen(gdi::DeviceContext& dc, const TAutoScaleFarben& f, bool locked,
                               bool autoScale, TAutoScaleMode mode) {
  kasten(dc, f, 0, locked);
  // The second box starts at x 13, so the two boxes together fill the 26-pixel width.
  kasten(dc, f, 13, locked);
  dc.select(gdi::Pen(gdi::PenStyle::Solid, 1, gdi::color::black));
  if (autoScale) {
    // Three pixels thick: each diagonal with its neighbours one pixel above and below.
    for (int d = -1; d <= 1; ++d) {
      linie(dc, 3, 3 + d, 10, 10 + d);
      linie(dc, 3, 9 + d, 10, 2 + d);
    }
  }
  // The mode glyph is black while autoscaling is on and in the shadow colour otherwise, so it
  // looks greyed out.
  dc.select(gdi::Pen(gdi::PenStyle::Solid, 1, autoScale ? gdi::color::black : f.Schatten));
  // The segments form an "n", a closed "0" ring, or a plus with a bar below it. A mode value other
  // than these three draws no glyph.
  switch (mode) {
    case cbNormal:
      linie(dc, 17, 4, 17, 10);
      linie(dc, 18, 5, 19, 5);
      linie(dc, 19, 4, 21, 4);
      linie(dc, 21, 5, 21, 10);
      break;
    case cbZero:
      linie(dc, 18, 3, 21, 3);
      linie(dc, 21, 4, 21, 9);
      linie(dc, 20, 9, 17, 9);
      linie(dc, 17, 8, 17, 3);
      break;
    case cbPlusMinus:
      linie(dc, 19, 3, 19, 8);
      linie(dc, 17, 5, 22, 5);
      linie(dc, 17, 9, 22, 9);
      break;
  }
}

TAutoScaleCheckBox::TAutoScaleCheckBox(QWidget* parent) : QWidget(parent) {
  // The fixed size matches the image that paintEvent draws, so the image covers the whole widget.
  setFixedSize(Breite, Hoehe);
}

void TAutoScaleCheckBox::SetLocked(bool v) {
  locked_ = v;
  update();
}

void TAutoScaleCheckBox::SetAutoScale(bool v) {
  autoScale_ = v;
  update();
}

void TAutoScaleCheckBox::SetMode(TAutoScaleMode v) {
  mode_ = v;
  update();
}

// Decodes all three properties from one flag word and repaints once.
void TAutoScaleCheckBox::FlagsSetzen(std::int32_t flags) {
  locked_ = FlagLocked(flags);
  autoScale_ = FlagAutoScale(flags);
  mode_ = FlagMode(flags);
  update();
}

void TAutoScaleCheckBox::paintEvent(QPaintEvent*) {
  QImage bild(Breite, Hoehe, QImage::Format_RGB32);
  gdi::DeviceContext dc(bild);
  AutoScaleCheckBoxZeichnen(dc, AutoScaleFarbenAus(*this), locked_, autoScale_, mode_);
  QPainter p(this);
  p.drawImage(0, 0, bild);
}

void TAutoScaleCheckBox::mousePressEvent(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x());
  if (event->button() == Qt::LeftButton) {
    // A left press on the left cell toggles autoscaling. Switching it on for a locked row asks
    // first, and "No" leaves it off.
    if (x < 13) {
      bool an = !autoScale_;
      if (an && locked_)
        an = ui::messageBox(this, QString::fromStdString(Programmtitel),
                            QStringLiteral("Das Aktivieren der Autoskalierung für diese Variable "
                                           "könnte unerwünschte Folgen haben. Soll sie dennoch "
                                           "aktiviert werden?"),
                            ui::Buttons::YesNo, ui::Icon::Question) == ui::IDYES;
      SetAutoScale(an);
    } else if (autoScale_) {
      // A left press on the right cell steps the mode on, wrapping after three, but only while
      // autoscaling is on.
      SetMode(static_cast<TAutoScaleMode>((mode_ + 1) % 3));
    }
  } else if (event->button() == Qt::RightButton) {
    // A right press anywhere on the box toggles the lock.
    SetLocked(!locked_);
  }
  // Runs after every press, even a middle-button press or one that changed nothing.
  if (OnChanged) OnChanged(this);
}

// The second press of a double click is no press of its own.
void TAutoScaleCheckBox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace qubra
