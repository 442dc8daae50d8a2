#pragma once

// A headless main window in a fresh program folder: scripted boxes and the transport on Qt's
// event loop. Derived fixtures bind or show it after `Hauptfensterfixture::SetUp()`.

#include <gtest/gtest.h>

#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"

namespace qubtest {

class Hauptfensterfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    ordnerEinrichten();
    platform::messages::attachToQtEventLoop();
    form_ = std::make_unique<qubra::Tqubraform>();
  }
  void TearDown() override {
    form_.reset();
    platform::messages::detachFromQtEventLoop();
  }

  std::unique_ptr<qubra::Tqubraform> form_;
};

}  // namespace qubtest
