// The edit-mode commands of the main window around real runs of core programs: Ctrl+Shift+E stops
// a run for editing, Ctrl+E after a run reloads the range table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/ausgabebefehle.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using qubtest::datZeile;
using qubtest::lesen;

// An output window that counts its steps and what the edit-mode commands run on it.
class Zaehlend : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    ++schritte;
    Tgedit::Animationsschritt();
  }
  void EditierenEinschalten() override {
    ++editierenEin;
    Tgedit::EditierenEinschalten();
  }
  void BereichstabelleLaden() override {
    ++tabelleLaden;
    Tgedit::BereichstabelleLaden();
  }
  int schritte = 0, editierenEin = 0, tabelleLaden = 0;
};

class AusgabebefehleLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
  }
  void Programm(const qubtest::Zeilen& programm, const std::vector<std::string>& variablen) {
    std::vector<std::string> zeilen;
    for (const std::string& v : variablen)
      zeilen.push_back(datZeile(v, "", "0", "10", "", "0", "10", "0"));
    ASSERT_TRUE(qubtest::LaufdateienSchreiben(programm, zeilen));
  }
  Zaehlend* AktivesFenster() {
    auto* f = Ausgabefenster<Zaehlend>(true);
    form_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    QApplication::processEvents();
    return f;
  }
  bool LaufEnde() {
    return qubtest::waitFor([&] { return enden_ > 0 && !form_->KernLaeuft && !form_->KernProzess; },
                            30000);
  }
  std::string Log() { return lesen(Tempverzeichnis + "/kern.log") + lesen(PfadTErr); }
};

// During a run Ctrl+E is out of reach; Ctrl+Shift+E stops the run and switches edit mode on once.
TEST_F(AusgabebefehleLauf, StrgUmschaltEHaeltDenLaufZumEditierenAn) {
  Programm({"x = 0", "for j = 1 to 30000 do", "begin", "  for i = 1 to 30000 do", "  begin",
            "    x = x + 1", "    Ausgabe(x)", "  end", "end"},
           {"x"});
  Zaehlend* f = AktivesFenster();
  form_->mstart_modellClick();
  ASSERT_TRUE(
      qubtest::waitFor([&] { return f->schritte > 0 || !ui::Script::boxes().empty(); }, 30000))
      << Log();
  ASSERT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
  ASSERT_FALSE(Editiermodus);
  const bool geaendert = ProjektGeaendert;
  QTest::keySequence(form_.get(), QKeySequence(QStringLiteral("Ctrl+E")));
  EXPECT_FALSE(Editiermodus);
  EXPECT_EQ(ProjektGeaendert, geaendert);
  EXPECT_TRUE(form_->KernLaeuft);

  QTest::keyClick(form_.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(LaufEnde()) << Log();
  EXPECT_EQ(enden_, 1);
  EXPECT_EQ(f->editierenEin, 1);
  EXPECT_EQ(f->tabelleLaden, 1);
  EXPECT_TRUE(Editiermodus);
  EXPECT_TRUE(f->ImEditiermodus());
  EXPECT_EQ(f->Ablauf().Laeuft, 0);
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// Ctrl+E after a run reads the range table again: variables added since the run reach the
// window.
TEST_F(AusgabebefehleLauf, EditierenLaedtDieBereichstabelleNeu) {
  Programm({"x = 0", "for i = 1 to 3 do", "begin", "  x = x + 1", "  Ausgabe(x)", "end"}, {"x"});
  Zaehlend* f = AktivesFenster();
  form_->mstart_modellClick();
  ASSERT_TRUE(LaufEnde()) << Log();
  ASSERT_FALSE(Editiermodus);
  ASSERT_EQ(f->Ablauf().Variablenanzahl, 1);

  Programm({"x = 0", "y = 0", "z = 0", "for i = 1 to 3 do", "begin", "  x = x + 1",
            "  Ausgabe(x, y, z)", "end"},
           {"x", "y", "z"});
  form_->UpdateMenuItems();
  QTest::keySequence(form_.get(), QKeySequence(QStringLiteral("Ctrl+E")));
  EXPECT_TRUE(Editiermodus);
  EXPECT_EQ(f->tabelleLaden, 1);
  EXPECT_EQ(f->Ablauf().Variablenanzahl, 3);
  // Only the windows' display left the run; their own edit mode is the animation menu's.
  EXPECT_FALSE(f->ImEditiermodus());
  EXPECT_EQ(f->editierenEin, 0);
}

}  // namespace
}  // namespace qubra
