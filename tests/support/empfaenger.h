// Who listens to a widget's signals: the sweeps over menus and buttons ask whether a command is
// connected beyond the widgets' own plumbing (a menu listens to each of its actions, an action
// group to its members, a tool bar's button to its action).
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace qubtest {

namespace detail {
// Reaches QObject's protected count through a pointer to member named in a derived class.
struct ReceiverCounter : QObject {
  static int count(const QObject* o, const char* signal) {
    return (o->*(&ReceiverCounter::receivers))(signal);
  }
};
}  // namespace detail

// Connections to `signal` (given as SIGNAL(name(args))).
inline int receiverCount(const QObject* o, const char* signal) {
  return detail::ReceiverCounter::count(o, signal);
}

// The receivers of the action's `triggered` that are not its widgets' or its group's: the action
// is taken out of every widget and group first (they drop their own connections then), so call
// this only on a window that the test throws away afterwards.
inline int ownTriggerReceivers(QAction* a) {
  std::vector<QPointer<QWidget>> widgets;
  for (QObject* o : a->associatedObjects())
    if (auto* w = qobject_cast<QWidget*>(o)) widgets.emplace_back(w);
  for (const QPointer<QWidget>& w : widgets)
    if (w) w->removeAction(a);
  if (QActionGroup* g = a->actionGroup()) g->removeAction(a);
  return receiverCount(a, SIGNAL(triggered(bool)));
}

}  // namespace qubtest
