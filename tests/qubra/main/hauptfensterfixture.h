#pragma once

// A headless main window in a fresh program folder: scripted boxes and the transport on Qt's
// event loop. Derived fixtures bind or show it after `Hauptfensterfixture::SetUp()`.

#include <gtest/gtest.h>

#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"

namespace qubtest {

// For a test that builds its own main window in a scope inside this object's lifetime.
struct Hauptfensterumgebung {
  Hauptfensterumgebung() {
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    platform::ui::FileDialogScript::clear();
    ordnerEinrichten();
    platform::messages::attachToQtEventLoop();
  }
  ~Hauptfensterumgebung() { platform::messages::detachFromQtEventLoop(); }
  Hauptfensterumgebung(const Hauptfensterumgebung&) = delete;
  Hauptfensterumgebung& operator=(const Hauptfensterumgebung&) = delete;
};

class Hauptfensterfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    umgebung_ = std::make_unique<Hauptfensterumgebung>();
    form_ = std::make_unique<qubra::Tqubraform>();
  }
  void TearDown() override {
    form_.reset();
    umgebung_.reset();
  }

  std::unique_ptr<Hauptfensterumgebung> umgebung_;

  std::unique_ptr<qubra::Tqubraform> form_;
};

}  // namespace qubtest
