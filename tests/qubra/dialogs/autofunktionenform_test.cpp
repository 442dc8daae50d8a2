// "&Autofunktionen..." on a headless main window with both editors: the boxes show the active
// editor's switches, OK writes them back, "Abbruch" keeps them, each editor keeps its own set.
#include "qubra/dialogs/autofunktionenform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/frame/menueleiste.h"
#include "tests/qubra/editors/editorfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace cp = coreprogram;
namespace ui = platform::ui;

const bool kAutoZurueckgesetzt = qubtest::beforeEachCase(&resetProgramState);

class Autofunktionen : public qubtest::Editorfixture {
 protected:
  void Anbinden() override { AutofunktionenAnbinden(*form_); }

  TEditorfenster* oeffnen(bool erweiterung) {
    form_->Menueleiste->Aktion(erweiterung ? "mKernprogrammErweiterung" : "mProgrammeditor")
        ->trigger();
    return dynamic_cast<TEditorfenster*>(
        (erweiterung ? form_->Erweiterungsfenster : form_->Editorfenster).data());
  }
  // Runs `bedienen` on the dialog once it shows; returns how often it showed.
  int Autofunktionen_(std::function<void(Tautofunktionenform&)> bedienen) {
    int gezeigt = 0;
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, [&] {
      // The dialog class has no meta object of its own: find it by its C++ type.
      auto* d = dynamic_cast<Tautofunktionenform*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      ++gezeigt;
      bedienen(*d);
    });
    warten.start();
    form_->Menueleiste->Aktion("mAutofunktionen")->trigger();
    return gezeigt;
  }
};

TEST_F(Autofunktionen, BoxenZeigenUndSchreibenDieSchalterDesAktivenEditors) {
  TEditorfenster* programm = oeffnen(false);
  TEditorfenster* erweiterung = oeffnen(true);
  ASSERT_TRUE(programm && erweiterung);
  programm->Schalter = {1, 0, 1, 0, 1};
  erweiterung->Schalter = {0, 1, 0, 1, 0};
  // Each box with its switch: I, S, A, F, K.
  struct Fall {
    const char* box;
    std::size_t schalter;
    const char* text;
  } const faelle[] = {{"cid_aindent", cp::SchalterI, "Automatisches &Einrücken"},
                      {"cid_acheck", cp::SchalterS, "Automatische &Zeilenkontrolle"},
                      {"cid_aassign", cp::SchalterA, "&Überprüfung der Wertzuweisungen"},
                      {"cid_aformat", cp::SchalterF, "Überprüfung des &Befehlsformates"},
                      {"cid_akompr", cp::SchalterK, "Automatische Zeilen&komprimierung"}};
  // The extension editor is active: its set is shown; "Abbruch" keeps it.
  EXPECT_EQ(Autofunktionen_([&](Tautofunktionenform& d) {
              EXPECT_EQ(d.windowTitle(), "Automatische Funktionen:");
              EXPECT_LE(
                  (d.frameGeometry().center() - form_->frameGeometry().center()).manhattanLength(),
                  2);
              for (const Fall& f : faelle) {
                auto* c = d.findChild<QCheckBox*>(f.box);
                ASSERT_TRUE(c) << f.box;
                EXPECT_EQ(c->text(), QString::fromUtf8(f.text));
                EXPECT_EQ(c->isChecked(), erweiterung->Schalter[f.schalter] == 1) << f.box;
                c->setChecked(!c->isChecked());
              }
              d.babbruch->click();
            }),
            1);
  EXPECT_EQ(erweiterung->Schalter, (cp::Editorschalter{0, 1, 0, 1, 0}));
  // The program editor active: OK writes the boxes into its own set only.
  // Its activation reads the switches of the saved program again: set them after it.
  form_->mdiArea()->setActiveSubWindow(programm->Unterfenster());
  programm->Schalter = {1, 0, 1, 0, 1};
  EXPECT_EQ(Autofunktionen_([&](Tautofunktionenform& d) {
              for (const Fall& f : faelle) {
                auto* c = d.findChild<QCheckBox*>(f.box);
                EXPECT_EQ(c->isChecked(), programm->Schalter[f.schalter] == 1) << f.box;
              }
              d.cid_akompr->setChecked(true);
              d.cid_acheck->setChecked(false);
              d.bok->click();
            }),
            1);
  EXPECT_EQ(programm->Schalter, (cp::Editorschalter{1, 1, 0, 0, 1}));
  EXPECT_EQ(erweiterung->Schalter, (cp::Editorschalter{0, 1, 0, 1, 0}));
}

TEST_F(Autofunktionen, OhneEditorKeinDialog) {
  EXPECT_EQ(Autofunktionen_([](Tautofunktionenform& d) { d.babbruch->click(); }), 0);
}

}  // namespace
}  // namespace qubra
