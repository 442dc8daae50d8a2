// The mode switch of the main window with real compiles: to the immediate-start mode the project
// compiles and runs as Reproduktion (or, compiled already, is activated), its menus, glyph and
// hint follow; a compile error, formula start values and an input window that refuses its OK
// keep the development mode; going back ends the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QToolButton>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/editors/varwindow.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using coreprogram::Zeilen;

const Zeilen kEndlosschleife = {"n = 0", "repeat", "  n = n + 1", "  Ausgabe(n)", "until false"};

class QubrainModus : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    EditorenAnbinden(*form_);
    StartwerteAnbinden(*form_);
    EndenUndEditorMitschreiben();
    // As after a project's load, which frees the menu bar's rebuilding.
    MenueaufbauGesperrt = false;
  }
  void projekt(const Zeilen& programm) {
    coreprogram::zeilenSchreiben(PfadTempPkp, programm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"n"}));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"n"}));
  }
  bool laeuft() { return KernFenster != 0 && form_->KernLaeuft; }
  QString modushinweis() {
    return form_->findChild<QToolButton*>(QStringLiteral("bmodus"))->toolTip();
  }
  bool inLeiste(const char* menue) { return form_->Menueleiste->Modell().InLeiste(menue); }
  // The development mode as the menus, the mode button and the flag show it.
  void entwicklungPruefen() {
    EXPECT_TRUE(form_->Entwicklungsmodus);
    EXPECT_EQ(modushinweis(), "zum Sofortstart-Modus wechseln");
    EXPECT_TRUE(inLeiste("mdatei"));
    EXPECT_FALSE(inLeiste("mdatei_runtime"));
  }
};

TEST_F(QubrainModus, UebersetztStartetReproduktionUndKehrtZurueck) {
  projekt(kEndlosschleife);
  form_->mmodusClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft(); }, 60000)) << kernlog();
  EXPECT_FALSE(form_->Entwicklungsmodus);
  EXPECT_EQ(Startmodus, 2);
  EXPECT_EQ(form_->Modusname, "Reproduktion");
  EXPECT_EQ(modushinweis(), "zum Entwicklungs-Modus wechseln");
  EXPECT_TRUE(inLeiste("mdatei_runtime"));
  EXPECT_FALSE(inLeiste("mdatei"));
  EXPECT_TRUE(ui::Script::boxes().empty());

  // Back: the run ends first.
  form_->mmodusClick();
  EXPECT_FALSE(form_->KernLaeuft);
  EXPECT_EQ(KernFenster, 0u);
  entwicklungPruefen();
  ASSERT_TRUE(endeAbwarten(1));

  // Compiled already: the switch activates the project without compiling it again.
  std::filesystem::remove(PfadTErr);
  form_->mmodusClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft(); }, 60000)) << kernlog();
  EXPECT_FALSE(std::filesystem::exists(PfadTErr));
  EXPECT_FALSE(form_->Entwicklungsmodus);
  form_->mmodusClick();
  entwicklungPruefen();
}

TEST_F(QubrainModus, UebersetzungsfehlerBleibtImEntwicklungsmodus) {
  projekt({"n = 1", "y = sqrt(n, 2)", "Ausgabe(n)"});
  ui::Script::queueAnswer(ui::IDOK);
  form_->mmodusClick();
  entwicklungPruefen();
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_EQ(editor_, std::vector<bool>{false});
  // The compiler's message goes to the editor; the one box is the switch's.
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes().back().text,
            "Das Kernprogramm konnte nicht compiliert werden! Es kann deswegen nicht in den "
            "Sofortstart-Modus gewechselt werden.");
  EXPECT_EQ(ui::Script::boxes().back().icon, ui::Icon::Error);
}

// Start values with a formula: Yes opens them and keeps the mode, Cancel does nothing, No
// switches.
TEST_F(QubrainModus, FormelnInDenStartwerten) {
  projekt(kEndlosschleife);
  coreprogram::zeilenSchreiben(PfadVarDat, {qubtest::startwertzeile("n", "0", "0", "2*3")});
  struct Fall {
    int antwort;
    bool startwerteOffen;
    bool gewechselt;
  };
  for (const Fall f : {Fall{ui::IDYES, true, false}, Fall{ui::IDCANCEL, false, false},
                       Fall{ui::IDNO, false, true}}) {
    ui::Script::clear();
    ui::Script::queueAnswer(f.antwort);
    form_->mmodusClick();
    ASSERT_FALSE(ui::Script::boxes().empty());
    EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith("Die Startwerte enthalten"));
    EXPECT_EQ(!form_->Startwertefenster.isNull(), f.startwerteOffen) << f.antwort;
    EXPECT_EQ(!form_->Entwicklungsmodus, f.gewechselt) << f.antwort;
    if (form_->Startwertefenster) {
      form_->Startwertefenster->close();
      ASSERT_TRUE(qubtest::waitFor([&] { return form_->Startwertefenster.isNull(); }));
    }
  }
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft(); }, 60000)) << kernlog();
}

// An input window that refuses its OK keeps the development mode, and compiles nothing.
TEST_F(QubrainModus, VerweigertesOkStopptDenWechsel) {
  projekt(kEndlosschleife);
  struct Editor : QWidget, TEingabefenster {
    int ok = 0;
    void OkDruecken() override { ++ok; }
  };
  auto* editor = new Editor;
  form_->Editorfenster = editor;
  form_->Lauf().Eingabefrist = 20;
  form_->mmodusClick();
  EXPECT_GE(editor->ok, 1);
  EXPECT_TRUE(form_->Entwicklungsmodus);
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_FALSE(form_->Timer()->isActive());
  delete editor;
}

}  // namespace
}  // namespace qubra
