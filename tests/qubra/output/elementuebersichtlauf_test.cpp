// The element overview and the palette on the shown main window around a real core program: F8
// and Ctrl+F8 typed into the main window toggle them, and the start of a run hides the overview
// while the palette stays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/elementuebersicht.h"
#include "qubra/output/gedit.h"
#include "qubra/output/neueelementeform.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

class ElementuebersichtLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
  }
  // An active output window with the main window's menus set for it.
  Tgedit* AktivesFenster() {
    Tgedit* f = Ausgabefenster();
    form_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    QApplication::processEvents();
    form_->UpdateMenuItems();
    return f;
  }
  Tanimationselementeuebersichtform& U() { return *Elementuebersicht(*form_); }
  Tneueelementeform& P() { return *NeueElementePalette(*form_); }
  void Taste(Qt::KeyboardModifiers m) {
    QTest::keyClick(form_.get(), Qt::Key_F8, m);
    QApplication::processEvents();
  }
};

TEST_F(ElementuebersichtLauf, F8UndStrgF8SchaltenUm) {
  AktivesFenster();
  ASSERT_FALSE(U().isVisible());
  ASSERT_FALSE(P().isVisible());
  Taste(Qt::NoModifier);
  EXPECT_TRUE(U().isVisible());
  EXPECT_FALSE(P().isVisible());
  Taste(Qt::ControlModifier);
  EXPECT_TRUE(P().isVisible());
  EXPECT_TRUE(P().bUebersicht->isChecked());
  Taste(Qt::NoModifier);
  EXPECT_FALSE(U().isVisible());
  EXPECT_FALSE(P().bUebersicht->isChecked());
  Taste(Qt::ControlModifier);
  EXPECT_FALSE(P().isVisible());
  EXPECT_TRUE(U().isHidden());
}

TEST_F(ElementuebersichtLauf, StartVerbirgtDieUebersicht) {
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      {"x = 0", "for i = 1 to 3 do", "begin", "  x = x + 1", "  Ausgabe(x)", "end"},
      {qubtest::datZeile("x", "", "0", "10", "", "0", "10", "0")}));
  AktivesFenster();
  Taste(Qt::NoModifier);
  Taste(Qt::ControlModifier);
  ASSERT_TRUE(U().isVisible());
  ASSERT_TRUE(P().isVisible());

  form_->mstart_modellClick();
  EXPECT_FALSE(U().isVisible());
  EXPECT_FALSE(P().bUebersicht->isChecked());
  ASSERT_TRUE(endeAbwarten(1)) << kernlog();
  ASSERT_TRUE(platform::ui::Script::boxes().empty())
      << platform::ui::Script::boxes()[0].text.toStdString();
  EXPECT_FALSE(U().isVisible());
  EXPECT_TRUE(P().isVisible());
}

}  // namespace
}  // namespace qubra
