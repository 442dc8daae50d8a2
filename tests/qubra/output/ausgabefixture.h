/*
 * Sets up, for each test, a shown main window with its output windows bound, and takes it down
 * again. SetUp turns on scripted message boxes, makes fresh program and temp folders, sets the
 * paths and resets the animation globals before the form is created, so the form starts from that
 * state. TearDown runs the same steps in reverse order.
 */
#pragma once

// A real main window, offscreen, with the output windows' bindings: for tests on real output
// windows and their dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>

#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/elements/animationselement.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/main/programstate.h"
#include "tests/support/testenv.h"

namespace qubra::qubtest_ausgabe {

class Ausgabefixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    Programmverzeichnis = qubtest::makeTempDir("prog");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    PfadeSetzen();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::attachToQtEventLoop();
    form = std::make_unique<Tqubraform>();
    form->resize(1000, 800);
    form->show();
    AusgabefensterAnbinden(*form);
    QApplication::processEvents();
    Editiermodus = true;
  }
  void TearDown() override {
    // The output values pointer is cleared and the output windows are removed while the form still
    // exists.
    Ausgabewerte = nullptr;
    form->AusgabefensterListe.AlleEntfernen();
    form.reset();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::detachFromQtEventLoop();
    platform::ui::Script::clear();
    platform::ui::Script::deactivate();
  }

  Tgedit* Fenster() {
    auto* f = new Tgedit(*form);
    f->parentWidget()->show();
    QApplication::processEvents();
    return f;
  }

  std::unique_ptr<Tqubraform> form;
};

}  // namespace qubra::qubtest_ausgabe
