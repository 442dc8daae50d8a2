// A second instance that ends empties the shared temp folder: the start commands of the main
// window then name the file that run control finds gone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace msg = platform::messages;
namespace ui = platform::ui;

// A start in the first instance says which file is gone instead of waiting for a compile that
// never began.
class FehlendeTempdatei : public ::testing::Test {
 protected:
  // The scripted boxes are switched on before the window is built, so every message the start
  // shows is recorded instead of shown; the global `Ausgabewerte` points at `werte_` for the
  // fixture's lifetime, and the transport is attached to Qt's event loop before the window that
  // receives messages exists.
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    qubtest::laufumgebungEinrichten();
    ProjektwechselLaeuft = false;
    msg::attachToQtEventLoop();
    werte_ = std::make_unique<TAusgabeWerte>(true);
    Ausgabewerte = werte_.get();
    form_ = std::make_unique<Tqubraform>();
  }
  // The window goes first, while the transport is still attached; the global is then cleared
  // because `werte_` dies with the fixture.
  void TearDown() override {
    form_.reset();
    msg::detachFromQtEventLoop();
    Ausgabewerte = nullptr;
  }
  void projekt() {
    const coreprogram::Zeilen programm = {"x = 1", "Ausgabe(x)"};
    coreprogram::zeilenSchreiben(PfadTempPkp, programm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"x"}));
  }
  // The expected refusal text: %1 the missing file, %2 the temp folder, %3 what the core program
  // cannot be, as in meldung("qubmess.dll", "gestartet").
  QString meldung(const char* datei, const char* wozu) const {
    return QStringLiteral(
               "Die Datei \"%1\" fehlt im temporären Ordner \"%2\". Das Kernprogramm kann "
               "deshalb nicht %3 werden. Bitte starten Sie QUBRA 2002 neu.")
        .arg(datei, QString::fromStdString(Tempverzeichnis), wozu);
  }
  // A refused start leaves the window enabled, no compile poll running and no core process.
  void nachDemStart() {
    EXPECT_TRUE(form_->isEnabled());
    EXPECT_FALSE(form_->Timer()->isActive());
    EXPECT_FALSE(form_->KernProzess);
  }
  std::unique_ptr<TAusgabeWerte> werte_;
  std::unique_ptr<Tqubraform> form_;
};

TEST_F(FehlendeTempdatei, UebersetzenNenntDieFehlendeDatei) {
  // When the whole folder is emptied, tpcw.exe is the file reported, so it is the one named among
  // all missing files.
  struct {
    const char* entfernt;  // nullptr: the whole folder emptied as the other instance does
    const char* gemeldet;
  } faelle[] = {{nullptr, "tpcw.exe"}, {"tpcw.exe", "tpcw.exe"}, {"qubmath.dll", "qubmath.dll"}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.gemeldet);
    ui::Script::clear();
    // Each case first refills the temp folder, so only the file of that case is missing.
    form_->TempverzeichnisVorbereiten();
    if (f.entfernt)
      std::filesystem::remove(Tempverzeichnis + "/" + f.entfernt);
    else
      TempverzeichnisLeeren();
    projekt();
    // A mode of 255 that stays 255 shows the refusal leaves the run mode untouched.
    Ablaufmodus = 255;
    form_->mstart_modellClick();
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].text, meldung(f.gemeldet, "compiliert"));
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
    EXPECT_EQ(Ablaufmodus, 255);
    nachDemStart();
  }
}

TEST_F(FehlendeTempdatei, SchnellstartNenntDieFehlendeBibliothek) {
  projekt();
  // An empty but executable core program is enough for this start to get past the program's own
  // check and on to its library.
  qubtest::writeFile(PfadKernExe, "");
  ::chmod(PfadKernExe.c_str(), 0700);
  std::filesystem::remove(Tempverzeichnis + "/qubmess.dll");
  Ablaufmodus = 1;
  form_->Modusname = "Modell";
  form_->mstart_modellClick();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text, meldung("qubmess.dll", "gestartet"));
  nachDemStart();
}

}  // namespace
}  // namespace qubra
