// The transport served by the Qt event loop.
#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "platform/messages/qtpump.h"
#include "tests/platform/messages/peerfixture.h"

namespace msgtest {
namespace {

TEST_F(PeerTest, QtLoopServesSentAndPostedMessagesOnTheGuiThread) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  attachToQtEventLoop();
  bool inLoop = false;
  std::vector<bool> onGuiThread;
  std::vector<bool> insideLoop;
  QEventLoop loop;
  on[peer::kPong] = [&](WPARAM w, LPARAM) -> LRESULT {
    onGuiThread.push_back(QThread::currentThread() == qApp->thread());
    insideLoop.push_back(inLoop);
    if (w == 2) loop.quit();
    return 0;
  };
  // Posted to the peer; its sent and posted answer arrive while only Qt's loop runs.
  ASSERT_TRUE(postMessage(b, peer::kPing, 0, 0));
  // An own posted message is dispatched by the loop as well.
  ASSERT_TRUE(postMessage(self, WM_USER + 99, 0, 0));
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  inLoop = true;  // nothing but the Qt loop runs from here on
  loop.exec();
  inLoop = false;
  detachFromQtEventLoop();
  EXPECT_EQ(onGuiThread, (std::vector<bool>{true, true}));
  EXPECT_EQ(insideLoop, (std::vector<bool>{true, true}));
  EXPECT_EQ(count(WM_USER + 99), 1u);
}

TEST_F(PeerTest, QtLoopDeliversTimers) {
  attachToQtEventLoop();
  QEventLoop loop;
  on[WM_TIMER] = [&](WPARAM, LPARAM) -> LRESULT {
    loop.quit();
    return 0;
  };
  setTimer(self, 3, 10);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  detachFromQtEventLoop();
  EXPECT_GE(count(WM_TIMER), 1u);
}

}  // namespace
}  // namespace msgtest
