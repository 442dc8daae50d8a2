#pragma once

// A headless main window in a fresh program folder: scripted boxes and the transport on Qt's
// event loop. Derived fixtures bind or show it after `Hauptfensterfixture::SetUp()`; those that
// need it as the program starts it derive from `GestartetesHauptfenster`.

#include <gtest/gtest.h>

#include <QSize>

#include <functional>
#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/elements/animationselement.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/support/testenv.h"

namespace qubtest {

// For a test that builds its own main window in a scope inside this object's lifetime.
// `ordner` sets up the program and temp folders; without it they hold only QUBRA.INI.
struct Hauptfensterumgebung {
  explicit Hauptfensterumgebung(const std::function<void()>& ordner = {}) {
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    platform::ui::FileDialogScript::clear();
    if (ordner)
      ordner();
    else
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

// The main window as the program starts it: the program's parts bound, shown at `groesse_` and
// through its first activation, without a splash screen.
class GestartetesHauptfenster : public ::testing::Test {
 protected:
  // The case's folders; the default holds only QUBRA.INI.
  virtual void OrdnerEinrichten() { ordnerEinrichten(); }

  void SetUp() override {
    umgebung_ = std::make_unique<Hauptfensterumgebung>([this] { OrdnerEinrichten(); });
    qubra::AnimationselementGlobaleZuruecksetzen();
    qubra::Aufrufparameter.argumente = {"/S"};
    form_ = std::make_unique<qubra::Tqubraform>();
    qubra::ProgrammteileAnbinden(*form_);
    form_->resize(groesse_);
    form_->show();
    ASSERT_TRUE(waitFor([this] { return form_->ErsteAktivierungErledigt; }));
  }
  void TearDown() override {
    if (form_) form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    qubra::AnimationselementGlobaleZuruecksetzen();
    umgebung_.reset();
    platform::ui::FileDialogScript::clear();
    platform::ui::Script::clear();
    platform::ui::Script::deactivate();
  }

  QSize groesse_{900, 700};
  std::unique_ptr<Hauptfensterumgebung> umgebung_;
  std::unique_ptr<qubra::Tqubraform> form_;
};

}  // namespace qubtest
