// A dialog centred from its show handler, before the window manager has framed it: where the
// manager puts the frame, title bar included (tests/support/owndisplay.h).
#include <gtest/gtest.h>

#include <QDialog>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>

#include "platform/ui/placement.h"
#include "tests/support/testenv.h"
#include "tests/support/xwindows.h"

namespace platform::ui {
namespace {

// Centres itself over its owner whenever it is shown, as the program's dialogs do.
class CentredDialog : public QDialog {
 public:
  explicit CentredDialog(const QWidget& owner) : owner_(owner) {}
  QPoint centredAt;  // the frame's place as centring computed it

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    centerOver(*this, owner_);
    centredAt = pos();
  }

 private:
  const QWidget& owner_;
};

TEST(Placement, ADialogCentredAsItShowsHasItsFrameThereAndOnTheScreen) {
  const QRect frei = qubtest::workArea();
  struct Fall {
    const char* was;
    QPoint owner;  // the owner's frame
    QSize dialog;  // the dialog's client area
  };
  const Fall faelle[] = {
      {"within the screen", frei.topLeft() + QPoint(200, 150), {300, 200}},
      // Taller than its owner at the top edge: centring puts it at the edge.
      {"owner at the top edge", frei.topLeft() + QPoint(300, 0), {300, 500}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    const auto ownerId = static_cast<std::uint32_t>(owner.winId());
    ASSERT_TRUE(qubtest::waitFor([&] { return !qubtest::managedWindow(ownerId).frame.isNull(); }));
    moveFrame(owner, f.owner);
    // Qt hears of the frame's place and of its decorations in separate events: the centring
    // reckons with both.
    ASSERT_TRUE(qubtest::waitFor([&] {
      const QRect rahmen = qubtest::managedWindow(ownerId).outer();
      return rahmen.topLeft() == f.owner && owner.frameGeometry() == rahmen;
    }));

    CentredDialog dialog(owner);
    dialog.resize(f.dialog);
    const QRect o = owner.frameGeometry();
    const QPoint erwartet(o.left() + (o.width() - f.dialog.width()) / 2,
                          std::max(frei.top(), o.top() + (o.height() - f.dialog.height()) / 2));
    // Shown first, and again after it was hidden and the window manager has let go of its frame.
    for (const char* mal : {"first", "again"}) {
      SCOPED_TRACE(mal);
      dialog.show();
      const auto id = static_cast<std::uint32_t>(dialog.winId());
      EXPECT_EQ(dialog.centredAt, erwartet);
      QRect rahmen;
      EXPECT_TRUE(qubtest::waitFor([&] {
        const qubtest::XWindow x = qubtest::managedWindow(id);
        rahmen = x.outer();
        return x.viewable && !x.frame.isNull() && rahmen.topLeft() == erwartet;
      })) << rahmen.x()
          << "," << rahmen.y() << " " << rahmen.width() << "x" << rahmen.height();
      EXPECT_TRUE(frei.contains(rahmen.topLeft()));
      dialog.hide();
      // Qt hears of the frame's release only after the server unmapped it; shown again before
      // that, the dialog would be centred with the decorations of its old frame.
      ASSERT_TRUE(qubtest::waitFor([&] {
        return !qubtest::managedWindow(id).viewable && dialog.frameGeometry() == dialog.geometry();
      }));
    }
  }
}

}  // namespace
}  // namespace platform::ui
