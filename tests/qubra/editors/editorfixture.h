#pragma once

// A headless main window of type H with its editors bound, shown (the real one past its first
// activation), and another child window to take the focus from an editor. The editors' own tests
// put the stand-in main window in its place; those of the real main window's handling name it.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/editorfenster.h"
#include "tests/qubra/frame/hauptfensterattrappe.h"
#include "tests/support/testenv.h"

namespace qubtest {

template <class H>
class EditorfixtureAuf : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    qubra::Programmverzeichnis = makeTempDir("prog");
    writeFile(qubra::Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
    qubra::Tempverzeichnis = makeTempDir("windows/QUBTemp");
    qubra::PfadeSetzen();
    qubra::CompilerVorhanden = true;
    qubra::ProjektwechselLaeuft = false;
    platform::messages::attachToQtEventLoop();
    form_ = std::make_unique<H>();
    qubra::EditorenAnbinden(*form_);
    Anbinden();
    form_->show();
    if constexpr (requires { form_->ErsteAktivierungErledigt; }) {
      ASSERT_TRUE(waitFor([&] { return form_->ErsteAktivierungErledigt; }));
    }
    platform::ui::Script::clear();
    anderes_ = form_->mdiArea()->addSubWindow(new QWidget);
    anderes_->show();
  }
  void TearDown() override {
    form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    platform::messages::detachFromQtEventLoop();
  }
  // What a test binds beside the editors, before the window shows.
  virtual void Anbinden() {}

  std::unique_ptr<H> form_;
  QMdiSubWindow* anderes_ = nullptr;
};

using Editorfixture = EditorfixtureAuf<Hauptfensterattrappe>;

}  // namespace qubtest
