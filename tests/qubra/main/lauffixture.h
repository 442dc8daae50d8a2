#pragma once

// A headless main window ready for runs of real core programs: scripted boxes, the run
// environment with the compiled runtime, the transport on Qt's event loop and a value table.
// Derived fixtures connect their services after `Lauffixture::SetUp()` when `!IsSkipped()`.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubtest {

class Lauffixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    laufumgebungEinrichten();
    qubra::ProjektwechselLaeuft = false;
    platform::messages::attachToQtEventLoop();
    werte_ = std::make_unique<qubra::TAusgabeWerte>(true);
    qubra::Ausgabewerte = werte_.get();
    form_ = std::make_unique<qubra::Tqubraform>();
  }
  // Counts the ends of runs (the range limits' autoscale at each end) and notes every opening
  // of the program editor.
  void EndenUndEditorMitschreiben() {
    auto& d = form_->Ablaufdienste;
    d.BereichsgrenzenAutoskalieren = [this] { ++enden_; };
    d.EditorOeffnen = [this](bool erweiterung) { editor_.push_back(erweiterung); };
  }
  // Waits until `enden` runs have ended and the core program is gone.
  bool endeAbwarten(int enden, int ms = 60000) {
    return waitFor([&] { return enden_ >= enden && !form_->KernLaeuft && !form_->KernProzess; },
                   ms);
  }
  // The core program's log, for the messages of failed waits.
  static std::string kernlog() { return lesen(qubra::Tempverzeichnis + "/kern.log"); }
  void TearDown() override {
    if (form_ && form_->KernProzess && form_->KernProzess->running()) form_->KernProzess->kill();
    form_.reset();
    platform::messages::detachFromQtEventLoop();
    qubra::Ausgabewerte = nullptr;
  }

  std::unique_ptr<qubra::TAusgabeWerte> werte_;
  std::unique_ptr<qubra::Tqubraform> form_;
  int enden_ = 0;
  std::vector<bool> editor_;
};

}  // namespace qubtest
