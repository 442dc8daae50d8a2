// Compile errors of real core programs through the main window's run control, shown by the real
// editors: the start compiles with fpc, and the error's line opens its editor, page and line.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBlock>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace msg = platform::messages;
namespace ui = platform::ui;
using coreprogram::Zeilen;

class Editorlauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    EditorenAnbinden(*form_);
  }

  void projekt(const Zeilen& programm, const Zeilen& init, const std::vector<std::string>& v) {
    coreprogram::zeilenSchreiben(PfadTempPkp, programm);
    coreprogram::zeilenSchreiben(PfadTempXIPkp, init);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm, init));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit(v));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit(v));
  }
  // The start has come to its end: the compile's poll stopped, or the generator refused.
  bool gestartet() {
    form_->mstart_modellClick();
    return qubtest::waitFor([&] { return !form_->Timer()->isActive(); }, 60000);
  }
  static QString auswahl(TEditorfenster* e, int seite) {
    return e->Text(seite)->textCursor().selectedText();
  }
};

Zeilen zwoelfZeilen(const std::string& zwoelfte) {
  Zeilen z;
  for (int i = 1; i <= 11; ++i) z.push_back("x = " + std::to_string(i));
  z.push_back(zwoelfte);
  z.push_back("Ausgabe(x)");
  return z;
}

TEST_F(Editorlauf, UebersetzungsfehlerInZeile12DesProgramms) {
  projekt(zwoelfZeilen("y = sqrt(x, 2)"), {}, {"x"});
  ASSERT_TRUE(gestartet());
  auto* e = dynamic_cast<TEditorfenster*>(form_->Editorfenster.data());
  ASSERT_NE(e, nullptr) << qubtest::lesen(PfadTErr);
  EXPECT_EQ(form_->mdiArea()->activeSubWindow(), e->Unterfenster());
  EXPECT_EQ(e->Text(0)->textCursor().blockNumber(), 11);
  EXPECT_EQ(auswahl(e, 0), "y = sqrt(x, 2)");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith("Error"))
      << ui::Script::boxes()[0].text.toStdString();
  EXPECT_TRUE(ui::Script::boxes()[0].text.contains("<<-?->>"));
  EXPECT_EQ(Ablaufmodus, 255);
}

TEST_F(Editorlauf, UebersetzungsfehlerInZeile3DerInitialisierung) {
  projekt(zwoelfZeilen("y = 12"), {"a = 1", "b = 2", "c = sqrt(a, 2)"}, {"x"});
  ASSERT_TRUE(gestartet());
  auto* e = dynamic_cast<TEditorfenster*>(form_->Erweiterungsfenster.data());
  ASSERT_NE(e, nullptr) << qubtest::lesen(PfadTErr);
  EXPECT_TRUE(form_->Editorfenster.isNull());
  EXPECT_EQ(e->AktiveSeite(), 0);
  EXPECT_EQ(e->Text(0)->textCursor().blockNumber(), 2);
  EXPECT_EQ(auswahl(e, 0), "c = sqrt(a, 2)");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_TRUE(ui::Script::boxes()[0].text.contains("<<-?->>"));
}

// A fault the generator finds itself is shown at its line as well.
TEST_F(Editorlauf, GeneratormeldungAnIhrerZeile) {
  projekt({"x = 1", "y = (1", "Ausgabe(x)"}, {}, {"x"});
  ASSERT_TRUE(gestartet());
  auto* e = dynamic_cast<TEditorfenster*>(form_->Editorfenster.data());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Text(0)->textCursor().blockNumber(), 1);
  EXPECT_EQ(auswahl(e, 0), "y = (1");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
  EXPECT_TRUE(form_->isEnabled());
}

// The text check over a program with a misindented block and an open "if": compressed and
// indented, the open "if" reported at the last line, undone in one step; mended, the program
// compiles and runs.
TEST_F(Editorlauf, TextueberpruefungUndStartAlsModell) {
  projekt({"x = 0", "Ausgabe(x)"}, {}, {"x"});
  form_->Menueleiste->Aktion("mProgrammeditor")->trigger();
  auto* e = dynamic_cast<TEditorfenster*>(form_->Editorfenster.data());
  ASSERT_NE(e, nullptr);
  const QString alt = "begin\n      x  =  x  +  1\nend\nAusgabe(x)\nif x > 4 then";
  e->Text(0)->setPlainText(alt);
  ui::Script::clear();
  form_->Menueleiste->Aktion("mTextueberpruefung")->trigger();
  EXPECT_EQ(e->Text(0)->toPlainText().toStdString(),
            "begin\n  x:=x+1;\nend;\nAusgabe (x)\nif x>4 then");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text, "Programm unvollständig");
  EXPECT_EQ(e->Text(0)->textCursor().blockNumber(), 4);
  e->Text(0)->undo();
  EXPECT_EQ(e->Text(0)->toPlainText(), alt);

  e->Text(0)->setPlainText(alt + "\nx = 0");
  ui::Script::clear();
  form_->Menueleiste->Aktion("mTextueberpruefung")->trigger();
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(e->Text(0)->textCursor().position(), 0);
  e->bOKClick();
  EndenUndEditorMitschreiben();
  ASSERT_TRUE(gestartet());
  EXPECT_TRUE(ui::Script::boxes().empty()) << qubtest::lesen(PfadTErr);
  EXPECT_TRUE(editor_.empty());
  EXPECT_TRUE(
      qubtest::waitFor([&] { return form_->KernProzess && form_->KernProzess->running(); }));
}

}  // namespace
}  // namespace qubra
