// Real core programs that measure: compiled through the whole road, run in mode Original against
// the multimeter simulator, replayed in mode Modell, and the device errors of a start and a run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/mousemeasure.h"
#include "qubra/devices/qubmessx.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/main/multimeter.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using coreprogram::Zeilen;
using qubtest::lesen;

class Messlauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
  }
  void TearDown() override {
    unsetenv("QUBRA_COM2");
    Lauffixture::TearDown();
  }

  void projekt(const Zeilen& programm, const std::vector<std::string>& variablen) {
    coreprogram::zeilenSchreiben(PfadTempPkp, programm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit(variablen));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit(variablen));
  }
  bool endeAbwarten(int enden, int ms = 60000) {
    return qubtest::waitFor(
        [&] { return enden_ >= enden && !form_->KernLaeuft && !form_->KernProzess; }, ms);
  }
  std::vector<QString> boxtexte() const {
    std::vector<QString> r;
    for (const auto& b : ui::Script::boxes()) r.push_back(b.text);
    return r;
  }
  std::string kernlog() const { return lesen(Tempverzeichnis + "/kern.log"); }
};

using qubtest::Multimeter;

// Waits for the first reading, then outputs twenty.
const Zeilen kMultimeter = {"Seriell(2, 'DMM')",
                            "Vorb_Seriell(2, 1)",
                            "repeat",
                            "  w = Mes_W_Seriell(2)",
                            "until w > 0",
                            "for i = 1 to 20 do",
                            "begin",
                            "  w = Mes_W_Seriell(2)",
                            "  Ausgabe(i, w)",
                            "end"};

TEST_F(Messlauf, OriginalMeasuresTheInstrumentAndModellReplaysIt) {
  TGeraetedefinition d;
  d.Baudrate = 9;  // 19200
  d.Datenbits = 3;
  d.Sendekommando = "D?";
  d.Abfrageintervall = 20;
  ASSERT_TRUE(GeraetSchreiben("", "DMM", d));
  std::string pfad;
  auto sim = Multimeter(pfad);
  ASSERT_TRUE(sim);
  setenv("QUBRA_COM2", pfad.c_str(), 1);
  projekt(kMultimeter, {"i", "w"});

  form_->mstart_originalClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty()) << boxtexte()[0].toStdString();
  EXPECT_FALSE(ComGeraete[2]);     // closed at the end of the run
  EXPECT_EQ(sim->wait(10000), 0);  // the simulator saw its terminal closed
  const auto original = qubtest::werteZeilen(2);
  ASSERT_EQ(original.size(), 20u);
  // Every output is a reading of the simulator ("<n>,25 V"), and the last twenty recorded.
  const auto& a = ComAblagen[2].Ablagen[1];
  ASSERT_GE(a.Anzahl, 21);
  for (int k = 0; k < 20; ++k) {
    const double w = original[k][2];
    EXPECT_GE(w, 1.25);
    EXPECT_EQ(w - std::floor(w), 0.25) << w;
    if (k > 0) {
      EXPECT_GE(w, original[k - 1][2]);
    }
    EXPECT_EQ(w, a.Werte[static_cast<std::size_t>(a.Anzahl - 20 + k)].toDouble()) << k;
  }

  // Modell: the same program, no instrument; the last three values were never recorded.
  unsetenv("QUBRA_COM2");
  ComAblagen[2].Ablagen[1].Anzahl -= 3;
  WerteDateiLeeren();
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(2)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty());
  const auto modell = qubtest::werteZeilen(2);
  ASSERT_EQ(modell.size(), 20u);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(modell[k][2], k < 17 ? original[k][2] : 0.0) << k;
}

TEST_F(Messlauf, DeviceErrorsRefuseTheStartOrEndTheRun) {
  // Preparation: the start is refused, no core program runs, the editor opens.
  projekt({"Seriell(7, 'DMM')", "Ausgabe(1)"}, {"x"});
  form_->mstart_modellClick();
  EXPECT_FALSE(form_->KernProzess);
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_EQ(boxtexte(), std::vector<QString>{QStringLiteral(
                            "Das serielle Gerät \"DMM\" soll einem ungültigen COM-Port (7) "
                            "zugewiesen werden! Bitte überprüfen.")});
  EXPECT_EQ(editor_, std::vector<bool>{false});
  EXPECT_TRUE(form_->isEnabled());

  // A run: the program reads a port without an instrument while it waits for the answer.
  ui::Script::clear();
  editor_.clear();
  projekt(
      {"x = 0", "repeat", "  x = x + 1", "  Ausgabe(x)", "  w = Mes_W_Seriell(3)", "until false"},
      {"x"});
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  EXPECT_EQ(boxtexte(),
            std::vector<QString>{QStringLiteral(
                "Am COM-Port 3 soll ein Meßwert eingelesen werden, obwohl ihm kein serielles "
                "Gerät zugewiesen wurde! Bitte überprüfen.")});
  EXPECT_EQ(editor_, std::vector<bool>{false});
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_TRUE(form_->isEnabled());
}

// The serial mouse through a program that plays the core program over qubmess.dll: the pairs
// it got in mode Original come back in the same order in mode Modell.
class Mauslauf : public qubtest::Hauptfensterfixture {
 protected:
  void SetUp() override {
    Hauptfensterfixture::SetUp();
    qubtest::writeFile(PfadTempPkp, "Maus_Seriell(3)\r\n");
  }
  void TearDown() override {
    Hauptfensterfixture::TearDown();
    unsetenv("QUBRA_COM3");
  }

  // The lines the stand-in printed for `anfragen` requests of COM3 (`intervall` 0: request
  // mode); its exit code must be 0.
  std::vector<std::string> laufen(int anfragen, int intervall) {
    platform::process::StartOptions o;
    o.outputFile = qubtest::scratchDir() + "/kernsim" + std::to_string(++laeufe_) + ".txt";
    std::vector<std::string> args = {std::to_string(form_->Handle()), "0", "2", "maus", "3",
                                     std::to_string(anfragen)};
    if (intervall) args.push_back(std::to_string(intervall));
    auto kern = platform::process::start(qubtest::binDir() + "/kernsim", args, o);
    EXPECT_TRUE(kern);
    if (!kern) return {};
    EXPECT_TRUE(qubtest::waitFor([&] { return !kern->running(); }, 20000));
    EXPECT_EQ(kern->wait(0), 0);
    std::vector<std::string> zeilen;
    std::istringstream in(lesen(o.outputFile));
    for (std::string z; std::getline(in, z);) zeilen.push_back(z);
    return zeilen;
  }

  // Records with a simulated mouse that sent `pakete` movements of (5, -3), then replays.
  void aufnehmenUndWiedergeben(int intervall) {
    platform::process::StartOptions o;
    o.outputFile = qubtest::scratchDir() + "/maus.txt";
    auto sim =
        platform::process::start(qubtest::binDir() + "/comsim", {"maus", "10", "5", "-3"}, o);
    ASSERT_TRUE(sim);
    std::string pfad;
    ASSERT_TRUE(qubtest::waitFor([&] {
      const auto t = platform::files::readFile(o.outputFile);
      if (!t || t->find('\n') == std::string::npos) return false;
      pfad = t->substr(0, t->find('\n'));
      return true;
    }));
    setenv("QUBRA_COM3", pfad.c_str(), 1);
    Ablaufmodus = 0;
    ASSERT_TRUE(MessgeraeteVorbereiten(0));
    ASSERT_TRUE(MausAblagen[3].Maus);
    ASSERT_TRUE(qubtest::waitFor([] { return MausAblagen[3].Maus->Meldungen() >= 10; }));
    const auto original = laufen(4, intervall);
    EXPECT_FALSE(MausAblagen[3].Maus);  // freed at the end of the run
    EXPECT_EQ(sim->wait(10000), 0);
    ASSERT_EQ(original.size(), 4u);
    const auto& a = MausAblagen[3].Ablagen[1];
    ASSERT_EQ(a.Anzahl, 4);
    int summe = 0;
    for (int k = 0; k < 4; ++k) {
      // The core program sees 16 bits of x.
      EXPECT_EQ(original[k], std::to_string(static_cast<std::int16_t>(a.Werte[k].x)) + " " +
                                 std::to_string(a.Werte[k].y));
      summe += std::abs(a.Werte[k].x);
    }
    // Sampling starts with the first request: the packets sent before it are gone.
    EXPECT_EQ(summe > 0, intervall == 0);

    Ablaufmodus = 1;
    ASSERT_TRUE(MessgeraeteVorbereiten(1));
    auto wiedergabe = laufen(6, intervall);
    ASSERT_EQ(wiedergabe.size(), 6u);
    EXPECT_EQ(std::vector(wiedergabe.begin(), wiedergabe.begin() + 4), original);
    EXPECT_EQ(wiedergabe[4], "0 0");
    EXPECT_EQ(wiedergabe[5], "0 0");
    EXPECT_TRUE(ui::Script::boxes().empty());
  }

  int laeufe_ = 0;
};

TEST_F(Mauslauf, RequestModeRecordsAndReplaysInOrder) { aufnehmenUndWiedergeben(0); }

TEST_F(Mauslauf, SamplingModeRecordsAndReplaysInOrder) { aufnehmenUndWiedergeben(20); }

}  // namespace
}  // namespace qubra
