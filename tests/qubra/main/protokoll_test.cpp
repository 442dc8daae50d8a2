// The main window's side of the run-time protocol, driven by a program that plays the core
// program through qubmess.dll.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/paths.h"
#include "platform/messages/clipboard.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messcom.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/runcontrol/laufattrappen.h"
#include "tests/support/testenv.h"

using namespace qubra;
using platform::Real48;

namespace {

class Protokoll : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Script::activate();
    qubtest::ordnerEinrichten();
    platform::messages::attachToQtEventLoop();
  }
  void TearDown() override { platform::messages::detachFromQtEventLoop(); }

  // The files a generated program with the scalar outputs x and v leaves.
  void zweiVariablen() {
    qubtest::writeFile(PfadKernarryInc,
                       "  a1: array[1..1     ] of real;\r\n  a2: array[1..1     ] of real;\r\n");
    const std::string dwk = "Standard\r\nx\r\nv\r\n";
    qubtest::writeFile(PfadTempDwk, dwk);
    qubtest::writeFile(PfadTempDw2, dwk);
  }

  // One output step with the block (x, v), as the core program sends it.
  static void schritt(Tqubraform& form, double x, double v) {
    namespace msg = platform::messages;
    std::string block(12, '\0');
    Real48::fromDouble(x).write(reinterpret_cast<std::uint8_t*>(block.data()));
    Real48::fromDouble(v).write(reinterpret_cast<std::uint8_t*>(block.data()) + 6);
    ASSERT_TRUE(msg::openClipboard(form.Handle()));
    msg::emptyClipboard();
    msg::setClipboardData(form.Zwischenablageformat, block);
    msg::closeClipboard();
    msg::sendMessage(form.Handle(), wm_qubra_getdata, 0, 0);
  }

  int laufen(Tqubraform& form, long steps) {
    auto kern = platform::process::start(qubtest::binDir() + "/kernsim",
                                         {std::to_string(form.Handle()), std::to_string(steps)});
    EXPECT_TRUE(kern);
    EXPECT_TRUE(qubtest::waitFor([&] { return !kern->running(); }, 20000));
    return *kern->wait(0);
  }
};

}  // namespace

TEST_F(Protokoll, OutputStepsFillTheTableAndAppendOnlyChangedRows) {
  TAusgabeWerte werte(true), verzeichnis(false);
  Ausgabewerte = &werte;
  Ausgabeverzeichnis = &verzeichnis;
  Datenzeile.fill(Real48());
  Tqubraform form;  // clears the previous project's files
  zweiVariablen();
  // The program's COM read is answered from the empty store of an assigned port.
  ComAblagen[1].Geraet = 1;
  EXPECT_EQ(laufen(form, 9), 0);  // slider and COM answers came before their requests returned

  // Steps give (k/2, 2*(k/2)) for k = 0..8: the first step is written although it equals the
  // zero row of before the run, then rows change at k = 2, 4, 6, 8.
  const auto values = platform::files::readFile(PfadValues);
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 5u * 3 * 6);
  for (int r = 0; r < 5; ++r) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(values->data()) + r * 18;
    EXPECT_EQ(Real48::fromBytes(row).toDouble(), 0.0);
    EXPECT_EQ(Real48::fromBytes(row + 6).toDouble(), r);
    EXPECT_EQ(Real48::fromBytes(row + 12).toDouble(), 2 * r);
  }
  EXPECT_EQ(werte.WertVon("v"), 8);
  EXPECT_EQ(Datenzeile[1].toDouble(), 4);
  EXPECT_EQ(Ausgabeanzahl, 2);
  EXPECT_EQ(KernFenster, 0u);  // the run ended
  EXPECT_FALSE(form.KernLaeuft);
  Ausgabewerte = Ausgabeverzeichnis = nullptr;
}

TEST_F(Protokoll, RowsOnChangeAndTheFirstAfterEmptyingAlways) {
  TAusgabeWerte werte(true), verzeichnis(false);
  Ausgabewerte = &werte;
  Ausgabeverzeichnis = &verzeichnis;
  Datenzeile.fill(Real48());
  Tqubraform form;
  zweiVariablen();
  werte.NeuLaden();
  namespace msg = platform::messages;
  struct Fall {
    const char* was;
    msg::UINT vorher;  // a message before the step (0: none)
    int anzahl;        // output variables of the run
    double x;
    std::size_t zeilen;  // rows in "values" after the step
  };
  const Fall faelle[] = {
      {"first row, equal to the zero row", 0, 2, 0, 1},
      {"identical output", 0, 2, 0, 1},
      {"changed", 0, 2, 1, 2},
      {"identical output", 0, 2, 1, 2},
      {"first after clearing, equal to the last", wm_qubra_cleargraf, 2, 1, 1},
      {"identical output", 0, 2, 1, 1},
      {"first after a new graph", wm_qubra_neugraf, 2, 1, 1},
      {"more than 255 outputs: no animation, no row", 0, 300, 5, 1},
      {"changed", 0, 2, 2, 2},
      {"more arguments than fields: rows keep the record's width", 0, 6, 3, 3},
  };
  // An output window that counts its animation steps.
  struct Fenster : qubtest::Fenster {
    int schritte = 0;
    void Animationsschritt() override { ++schritte; }
  } fenster;
  form.AusgabefensterListe.Hinzufuegen(&fenster);
  int schritte = 0;
  Wertezeilenfelder = 2;
  for (const Fall& f : faelle) {
    Ausgabeanzahl = f.anzahl;
    // A new graph is announced with a step of its own.
    schritte += (f.anzahl <= 255) + (f.vorher == wm_qubra_neugraf);
    if (f.vorher) msg::sendMessage(form.Handle(), f.vorher, 0, 0);
    ASSERT_NO_FATAL_FAILURE(schritt(form, f.x, 2 * f.x)) << f.was;
    const auto values = platform::files::readFile(PfadValues);
    ASSERT_TRUE(values) << f.was;
    EXPECT_EQ(values->size(), f.zeilen * 18) << f.was;
    EXPECT_EQ(Datenzeile[1].toDouble(), f.anzahl > 255 ? 1 : f.x) << f.was;
    EXPECT_EQ(fenster.schritte, schritte) << f.was;
  }
  form.AusgabefensterListe.AlleEntfernen();
  Ausgabewerte = Ausgabeverzeichnis = nullptr;
  Ausgabeanzahl = Wertezeilenfelder = 0;
}

TEST_F(Protokoll, GetdataWithoutABlockChangesNothing) {
  TAusgabeWerte werte(true);
  Ausgabewerte = &werte;
  Datenzeile.fill(Real48::fromDouble(3));
  Tqubraform form;
  zweiVariablen();
  platform::messages::sendMessage(form.Handle(), wm_qubra_getdata, 0, 0);
  EXPECT_EQ(Datenzeile[1].toDouble(), 3);
  EXPECT_FALSE(platform::files::existsIgnoreCase(PfadValues));
  Ausgabewerte = nullptr;
}

// "values" cannot be written: one message for the run, not one per step; each step returns, and
// once the file can be written again the rows go on.
TEST_F(Protokoll, SchreibfehlerEinmalGemeldetUndDerLaufGehtWeiter) {
  TAusgabeWerte werte(true);
  Ausgabewerte = &werte;
  Tqubraform form;
  zweiVariablen();
  werte.NeuLaden();
  Ausgabeanzahl = Wertezeilenfelder = 2;
  const auto schritt = [&](double x) { Protokoll::schritt(form, x, 0); };
  platform::ui::Script::clear();
  schritt(1);
  ASSERT_EQ(std::filesystem::file_size(PfadValues), 18u);
  // A folder in place of the file.
  std::filesystem::remove(PfadValues);
  std::filesystem::create_directory(PfadValues);
  schritt(2);
  schritt(3);
  ASSERT_EQ(platform::ui::Script::boxes().size(), 1u);
  EXPECT_EQ(
      platform::ui::Script::boxes()[0].text,
      QString::fromStdString("Die Datei \"" + PfadValues + "\" konnte nicht geschrieben werden."));
  EXPECT_EQ(Datenzeile[1].toDouble(), 3);  // the steps were taken
  std::filesystem::remove(PfadValues);
  schritt(4);
  EXPECT_EQ(std::filesystem::file_size(PfadValues), 18u);
  EXPECT_EQ(platform::ui::Script::boxes().size(), 1u);
  Ausgabewerte = nullptr;
  Ausgabeanzahl = Wertezeilenfelder = 0;
}
