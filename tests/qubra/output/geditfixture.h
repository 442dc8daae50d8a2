#pragma once

// An offscreen main window with the output windows bound to it, for tests of output windows
// without a core program: scripted boxes, fresh program and temp folders, the transport on Qt's
// event loop and edit mode on.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/support/testenv.h"

namespace qubtest {

class Geditfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    qubra::Programmverzeichnis = makeTempDir("prog");
    qubra::Tempverzeichnis = makeTempDir("windows/QUBTemp");
    qubra::PfadeSetzen();
    qubra::AnimationselementGlobaleZuruecksetzen();
    platform::messages::attachToQtEventLoop();
    form = std::make_unique<qubra::Tqubraform>();
    form->resize(1000, 800);
    form->show();
    qubra::AusgabefensterAnbinden(*form);
    QApplication::processEvents();
    qubra::Editiermodus = true;
  }
  void TearDown() override {
    qubra::Ausgabewerte = nullptr;
    form->AusgabefensterListe.AlleEntfernen();
    form.reset();
    qubra::AnimationselementGlobaleZuruecksetzen();
    platform::messages::detachFromQtEventLoop();
    platform::ui::Script::clear();
    platform::ui::Script::deactivate();
  }

  // A new output window, shown.
  qubra::Tgedit* Fenster() {
    auto* f = new qubra::Tgedit(*form);
    f->parentWidget()->show();
    QApplication::processEvents();
    return f;
  }

  std::unique_ptr<qubra::Tqubraform> form;
};

}  // namespace qubtest
