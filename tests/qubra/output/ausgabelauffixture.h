#pragma once

// A headless main window with its output windows bound, ready for runs of real core programs:
// the run fixture of the main window, shown, with the output windows in edit mode.

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/elements/animationselement.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubtest {

// The core program and temp.dat with these variable lines (each in all three data sets), and the
// working list made from them.
inline bool LaufdateienSchreiben(const Zeilen& programm, const std::vector<std::string>& dat) {
  qubra::coreprogram::zeilenSchreiben(qubra::PfadTempPkp, programm);
  qubra::coreprogram::zeilenSchreiben(qubra::PfadTempPwk, pwkAus(programm));
  writeFile(qubra::PfadTempDat, datMit(dat));
  qubra::AusgabevariablenErmitteln();
  return qubra::ArbeitslisteSchreiben();
}

// The core program's log and error file, for failure messages.
inline std::string KernLog() {
  return lesen(qubra::Tempverzeichnis + "/kern.log") + lesen(qubra::PfadTErr);
}

// Starts the run and waits until it has ended without a message.
inline void LaufAbwarten(qubra::Tqubraform& form) {
  namespace ui = platform::ui;
  form.mstart_modellClick();
  ASSERT_TRUE(waitFor([&] { return form.KernLaeuft || !ui::Script::boxes().empty(); }, 30000))
      << KernLog();
  ASSERT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
  ASSERT_TRUE(waitFor([&] { return !form.KernLaeuft && !form.KernProzess; }, 30000)) << KernLog();
}

class Ausgabelauffixture : public Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    form_->resize(900, 700);
    form_->show();
    qubra::AusgabefensterAnbinden(*form_);
    qubra::Editiermodus = true;
  }
  void TearDown() override {
    if (form_ && form_->KernProzess && form_->KernProzess->running()) form_->KernProzess->kill();
    if (form_) form_->AusgabefensterListe.AlleEntfernen();
    if (qubra::Ausgabeverzeichnis == verzeichnis_.get()) qubra::Ausgabeverzeichnis = nullptr;
    Lauffixture::TearDown();
    qubra::AnimationselementGlobaleZuruecksetzen();
  }

  // The program's table of output-variable names, read from the written run files as the program
  // reads it at its start: elements look their variables' numbers up in it.
  void AusgabeverzeichnisLaden() {
    verzeichnis_ = std::make_unique<qubra::TAusgabeWerte>(false);
    qubra::Ausgabeverzeichnis = verzeichnis_.get();
  }

  // A new output window, shown, painting through its picture buffer or not.
  template <class Fenster = qubra::Tgedit>
  Fenster* Ausgabefenster(bool gepuffert = true) {
    form_->Bildzwischenspeicher = gepuffert;
    auto* f = new Fenster(*form_);
    f->parentWidget()->show();
    QApplication::processEvents();
    return f;
  }

  // Saves the project as `name` in a fresh folder, forgets the windows and temp files and reads
  // it back: the one output window as read, or null.
  qubra::Tgedit* UeberProjektdateiNeuGelesen(const std::string& name) {
    const std::string projekt = makeTempDir("projekte") + "/" + name;
    EXPECT_EQ(qubra::ProjektdateiSchreiben(*form_, projekt, true), 1);
    form_->AusgabefensterListe.AlleEntfernen();
    form_->TempdateienLoeschen();
    EXPECT_EQ(qubra::ProjektdateiLesen(*form_, projekt, false), 1);
    // The reader holds painting back; the open command releases it after the read.
    qubra::ZeichnenGesperrt = false;
    EXPECT_TRUE(platform::ui::Script::boxes().empty());
    if (form_->AusgabefensterListe.Anzahl() != 1) {
      ADD_FAILURE() << form_->AusgabefensterListe.Anzahl() << " windows read";
      return nullptr;
    }
    return dynamic_cast<qubra::Tgedit*>(form_->AusgabefensterListe.Element(0));
  }

  std::unique_ptr<qubra::TAusgabeWerte> verzeichnis_;
};

}  // namespace qubtest
