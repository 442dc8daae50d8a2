#pragma once

#include <QMetaObject>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace qubra {

struct TFensterlage;

// Follows the activation of one MDI child for an input window. Another child becoming active is
// a switch away; a null activation is none (the window's own boxes and dialogs take the focus
// from the whole main window, not from the child).
class MdiActivationTracker {
 public:
  MdiActivationTracker() = default;
  MdiActivationTracker(const MdiActivationTracker&) = delete;
  MdiActivationTracker& operator=(const MdiActivationTracker&) = delete;
  ~MdiActivationTracker();

  // `child` is the widget inside the MDI sub-window; the callbacks run on the context's thread
  // and stop with the context.
  void track(QMdiArea* mdi, QWidget* child, std::function<void()> activated,
             std::function<void()> deactivated);
  // Closing: no activation or deactivation is reported from now on.
  void stop();
  bool active() const { return active_; }

 private:
  bool active_ = false;
  bool stopped_ = false;
  QMetaObject::Connection connection_;
};

// Before an input window opens: a maximised or minimised output window that is the current child
// goes back to its normal state, so it does not cover the input window.
void restoreCoveringOutputWindow(QMdiArea* mdi);

// Shows the sub-window of an input window that is already open (restored when minimised) and
// makes it the active child.
void showOpenInputWindow(QMdiArea* mdi, QWidget* child);

// From now on marks on each child of `mdi` whether it was maximised when it was minimised: the
// sub-window itself forgets that.
void followMinimisedChildren(QMdiArea* mdi);

// Brings a minimised child back to the state it had before it was minimised (followed by
// followMinimisedChildren): maximised when it was, else normal. Others are left as they are.
void restoreMinimisedChild(QMdiSubWindow* sub);

// Remembers the place and size of a window's frame (the sub-window when there is one).
void rememberPlacement(TFensterlage& lage, const QWidget* frame);

}  // namespace qubra
