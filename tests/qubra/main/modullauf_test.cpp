// The serial measured data of a real run through the module commands: a core program records
// the multimeter simulator in mode Original, the data are saved as a file, a fresh project loads
// them, and a run in mode Modell replays the same values.
#include <gtest/gtest.h>

#include <QAction>

#include <cstdlib>
#include <string>

#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/devices/qubmessx.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/modulbefehle.h"
#include "qubra/project/moduldateien.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/main/multimeter.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using coreprogram::Zeilen;
using qubtest::lesen;

// A run fixture that also binds the module file and module command handlers, so the menu items
// that save and load serial measured data act on the form's project.
class Modullauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
    ModuldateienAnbinden();
    // The lambda reads form_->Projektpfad each time a command asks, so it sees the path as it is
    // at that moment, not as it was when bound.
    ModulbefehleAnbinden(*form_, [this] { return form_->Projektpfad; });
    // Clears queued dialog answers so none carry over from an earlier case or into a later one.
    ui::FileDialogScript::clear();
  }
  void TearDown() override {
    unsetenv("QUBRA_COM2");
    ui::FileDialogScript::clear();
    Lauffixture::TearDown();
  }
  // Fails the case when the item is missing or disabled, so a command that never ran cannot pass
  // unnoticed.
  void Ausloesen(const char* punkt) {
    QAction* a = form_->Menueleiste->Aktion(punkt);
    ASSERT_TRUE(a && a->isEnabled()) << punkt;
    a->trigger();
  }
};

TEST_F(Modullauf, RecordedSerialDataReplayAfterLoadingThemIntoAFreshProject) {
  TGeraetedefinition d;
  d.Baudrate = 9;  // 19200
  d.Datenbits = 3;
  d.Sendekommando = "D?";
  d.Abfrageintervall = 20;
  ASSERT_TRUE(GeraetSchreiben("", "DMM", d));
  std::string terminal;
  auto sim = qubtest::Multimeter(terminal);
  ASSERT_TRUE(sim);
  setenv("QUBRA_COM2", terminal.c_str(), 1);
  // Waits for the first reading, then outputs ten.
  const Zeilen programm = {"Seriell(2, 'DMM')",
                           "Vorb_Seriell(2, 1)",
                           "repeat",
                           "  w = Mes_W_Seriell(2)",
                           "until w > 0",
                           "for i = 1 to 10 do",
                           "begin",
                           "  w = Mes_W_Seriell(2)",
                           "  Ausgabe(i, w)",
                           "end"};
  // The program, its work list and both variable lists go into the temp folder the form starts
  // runs from.
  coreprogram::zeilenSchreiben(PfadTempPkp, programm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
  coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"i", "w"}));
  coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"i", "w"}));

  form_->mstart_originalClick();
  // The end of one run has been counted; on a timeout the core log and error file go into the
  // message.
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  // The simulator exits with 0 once the run has closed its terminal.
  EXPECT_EQ(sim->wait(10000), 0);
  const auto original = qubtest::werteZeilen(2);
  ASSERT_EQ(original.size(), 10u);
  const int aufgenommen = ComAblagen[2].Ablagen[1].Anzahl;
  // At least eleven readings: the wait loop took at least one before the ten outputs.
  ASSERT_GE(aufgenommen, 11);

  // The save dialog gets the name without an extension; the load below opens it with .sdt added.
  const std::string datei = qubtest::makeTempDir("daten") + "/lauf";
  ui::FileDialogScript::queueSave(QString::fromStdString(datei));
  Ausloesen("msSerielleMessdaten");
  // A fresh project: no stores, no instrument.
  unsetenv("QUBRA_COM2");
  // Empties the device stores as a fresh project would have them; the assert shows the recorded
  // count is really gone before loading.
  MessgeraeteZuruecksetzen();
  ASSERT_EQ(ComAblagen[2].Ablagen[1].Anzahl, 0);
  ui::FileDialogScript::queueOpen(QString::fromStdString(datei + ".sdt"));
  Ausloesen("mlSerielleMessdaten");
  // Loading brings back exactly as many readings as were recorded.
  EXPECT_EQ(ComAblagen[2].Ablagen[1].Anzahl, aufgenommen);
  EXPECT_TRUE(ui::Script::boxes().empty());

  // Empties the values file so the rows read below come only from the Modell run.
  WerteDateiLeeren();
  form_->mstart_modellClick();
  // Two ends in all: the Original run's, counted above, and this one.
  ASSERT_TRUE(endeAbwarten(2)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty());
  const auto modell = qubtest::werteZeilen(2);
  ASSERT_EQ(modell.size(), 10u);
  // Replay hands back the recorded readings in order, so each Modell output equals the Original
  // run's value in the same row.
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(modell[k][2], original[k][2]) << k;
}

}  // namespace
}  // namespace qubra
