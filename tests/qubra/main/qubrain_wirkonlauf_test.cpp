// A program handed over by the model editor is run: the take-over leaves everything the start
// needs, and the run reads the start values that came with it.
#include <gtest/gtest.h>

#include "platform/files/paths.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/moduldateien.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace ui = platform::ui;
using qubtest::lesen;

class Wirkonlauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    EditorenAnbinden(*form_);
    ModuldateienAnbinden();
  }
  // The run has ended on both sides (the wait includes compiling on a loaded machine).
  bool endeAbwarten() {
    return qubtest::waitFor(
        [&] { return !form_->Timer()->isActive() && !form_->KernLaeuft && !form_->KernProzess; },
        60000);
  }
};

// As the editor writes it: the time runs from its start value in steps of dt.
const std::string kProgramm =
    "// Kernprogramm erzeugt durch Wirkon\r\n"
    "t:=0;\r\n"
    "n:=0;\r\n"
    "repeat\r\n"
    "  n:=n+1;\r\n"
    "  t:=t+dt;\r\n"
    "  Ausgabe(t, dt)\r\n"
    "until n=5;\r\n";

TEST_F(Wirkonlauf, StartAlsOriginalRunsTheHandedOverProgram) {
  qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", kProgramm);
  qubtest::writeFile(Tempverzeichnis + "/Var.tmp", "dt||Zeitschritt||0.25\r\n");
  qubtest::writeFile(Tempverzeichnis + "/projekt_.wkn", "WKN5");
  msg::sendMessage(form_->Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
  ASSERT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
  ASSERT_EQ(files::readFile(PfadTempPkp), kProgramm);

  form_->mstart_originalClick();
  ASSERT_TRUE(endeAbwarten()) << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
  EXPECT_EQ(Ablaufmodus, 0);
  const auto zeilen = qubtest::werteZeilen(2);
  ASSERT_EQ(zeilen.size(), 5u) << lesen(PfadTErr);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(zeilen[i][1], 0.25 * (i + 1)) << i;
    EXPECT_EQ(zeilen[i][2], 0.25) << i;  // dt from Var.tmp
  }
}

// The compile uses up the editor's Var.tmp; taking the program over again keeps the start values
// the project has, and the program still compiles and runs with them.
TEST_F(Wirkonlauf, ASecondTakeOverKeepsTheStartValues) {
  qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", kProgramm);
  qubtest::writeFile(Tempverzeichnis + "/Var.tmp", "dt||Zeitschritt||0.25\r\n");
  for (int uebernahme = 1; uebernahme <= 2; ++uebernahme) {
    SCOPED_TRACE(uebernahme);
    msg::sendMessage(form_->Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
    form_->mstart_originalClick();
    ASSERT_TRUE(endeAbwarten()) << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
    EXPECT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
    EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/Var.tmp"));
    const auto zeilen = qubtest::werteZeilen(2);
    ASSERT_EQ(zeilen.size(), 5u) << lesen(PfadTErr);
    EXPECT_EQ(zeilen[4][1], 1.25);
    EXPECT_EQ(zeilen[4][2], 0.25);
  }
}

}  // namespace
}  // namespace qubra
