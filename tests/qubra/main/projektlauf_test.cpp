// An immediate-start project read from a file carries a kern.exe that nobody here can read: it is
// stored again by every save but never run. Whatever start follows the open, the run uses a
// program compiled here from the project's own text; without a compiler nothing runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/files/qubsave.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/projektdatei.h"
#include "qubra/project/projektsatz.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace ui = platform::ui;

const coreprogram::Zeilen kProgramm = {"x = 0",       "for i = 1 to 5 do", "begin",
                                       "  x = x + 2", "  Ausgabe(x)",      "end"};

class Projektlauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    form_->Ablaufdienste.BereichsgrenzenAutoskalieren = [this] { ++enden_; };
    marke_ = qubtest::scratchDir() + "/marke";
    projekt_ = qubtest::makeTempDir("projekte") + "/marke.prj";
  }

  // Saves an immediate-start project of the mode whose kern.exe is a marker: a program that
  // leaves a file when it runs.
  void markenprojektSpeichern(std::uint8_t modus) {
    coreprogram::zeilenSchreiben(PfadTempPkp, kProgramm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(kProgramm));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"x"}));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"x"}));
    ASSERT_TRUE(files::writeFileAtomic(PfadKernExe, "#!/bin/sh\ntouch '" + marke_ + "'\n"));
    ASSERT_EQ(::chmod(PfadKernExe.c_str(), 0755), 0);
    form_->Sofortstartmodus = modus;
    Ablaufmodus = modus;
    Startmodus = modus;
    ASSERT_EQ(ProjektdateiSchreiben(*form_, projekt_, true), 1);
  }
  // Opens it as the open command does: the project's temp files gone, the file read.
  void oeffnen() {
    form_->TempdateienLoeschen();
    ASSERT_EQ(ProjektdateiLesen(*form_, projekt_, true), 1);
    // The output list, which the range limits would give (the project has none).
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"x"}));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"x"}));
  }
  // The embedded kern.exe of the project file.
  std::string eingebettet() {
    ContainerLeser r;
    EXPECT_EQ(r.Oeffnen(projekt_, typname::Projekt), 1);
    TProjektdaten d;
    EXPECT_EQ(ProjektdatenLesen(r, d), 1);
    return d.KernExe.value_or("<keine>");
  }
  bool ausfuehrbar(const std::string& pfad) {
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 && (st.st_mode & 0111) != 0;
  }
  bool endeAbwarten(int enden) {
    return qubtest::waitFor(
        [&] { return enden_ >= enden && !form_->KernLaeuft && !form_->KernProzess; }, 60000);
  }

  int enden_ = 0;
  std::string marke_, projekt_;
};

TEST_F(Projektlauf, TheCarriedProgramNeverRunsTheProjectsOwnIsCompiled) {
  markenprojektSpeichern(2);
  const std::string marker = eingebettet();
  ASSERT_EQ(marker.substr(0, 2), "#!");
  struct Fall {
    const char* was;
    std::function<void()> starten;
    int modus;
  } faelle[] = {
      {"immediate-start mode: the project activated as the open command does",
       [&] {
         Ablaufmodus = Startmodus;
         form_->Modusname = "Reproduktion";
         form_->mErneutstartenClick();
       },
       2},
      {"development mode: the stored mode started", [&] { form_->mstart_reproduktionClick(); }, 2},
      {"development mode: another mode started", [&] { form_->mstart_modellClick(); }, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    oeffnen();
    EXPECT_EQ(Ablaufmodus, 2);
    EXPECT_TRUE(KernExeAusDatei);
    EXPECT_EQ(files::readFile(PfadKernExe), marker);  // carried as it came
    EXPECT_FALSE(ausfuehrbar(PfadKernExe));
    const int vorher = enden_;
    f.starten();
    ASSERT_TRUE(endeAbwarten(vorher + 1)) << qubtest::lesen(PfadTErr);
    EXPECT_FALSE(std::filesystem::exists(marke_));
    EXPECT_FALSE(KernExeAusDatei);
    EXPECT_EQ(Ablaufmodus, f.modus);
    EXPECT_EQ(files::readFile(PfadKernExe).value_or("").substr(0, 4),
              "\x7F"
              "ELF");
    EXPECT_EQ(qubtest::werteZeilen(1).size(), 5u);
  }

  // A save after the run carries the program compiled here; one straight after the open still
  // carries the project's own.
  ASSERT_EQ(ProjektdateiSchreiben(*form_, projekt_, true), 1);
  EXPECT_EQ(eingebettet(), files::readFile(PfadKernExe).value_or(""));
  markenprojektSpeichern(2);
  oeffnen();
  ASSERT_EQ(ProjektdateiSchreiben(*form_, projekt_, true), 1);
  EXPECT_EQ(eingebettet(), marker);
  oeffnen();
  EXPECT_EQ(form_->Sofortstartmodus, 2);
  EXPECT_FALSE(std::filesystem::exists(marke_));
}

TEST_F(Projektlauf, WithoutTheCompilerNothingRuns) {
  markenprojektSpeichern(1);
  oeffnen();
  CompilerVorhanden = false;
  ui::Script::clear();
  form_->mstart_modellClick();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Das Kernprogramm muss vor dem Start auf diesem Rechner compiliert werden, aber der "
            "Compiler \"fpc\" (Free Pascal) ist nicht vorhanden. Das Projekt kann deshalb nicht "
            "gestartet werden.");
  EXPECT_FALSE(form_->KernProzess);
  EXPECT_FALSE(form_->Timer()->isActive());
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(marke_));
}

}  // namespace
}  // namespace qubra
