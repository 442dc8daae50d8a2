// A real core program that reads an import file: compiled through the whole road, run in mode
// Original with the file in the project's folder, replayed in mode Modell without it, refused
// in mode Original without it, and replayed again from a saved and reopened project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/devices/messimport.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using coreprogram::Zeilen;
using qubtest::lesen;

const Zeilen kImportprogramm = {"Import('Daten.TXT')",
                                "for i = 1 to 4 do",
                                "begin",
                                "  Mes_P_Import",
                                "  a = Mes_W_Import(1)",
                                "  b = Mes_WP_Import (2)",
                                "  Ausgabe(i, a, b)",
                                "end"};

class Importlauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
    ordner_ = qubtest::makeTempDir("projekte") + "/versuch.neu";
    std::filesystem::create_directory(ordner_);
    form_->Projektpfad = ordner_ + "/versuch.prj";
  }

  static void programmSchreiben() {
    coreprogram::zeilenSchreiben(PfadTempPkp, kImportprogramm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(kImportprogramm));
    ausgabelisteSchreiben();
  }
  // The output list, which the range limits would give.
  static void ausgabelisteSchreiben() {
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"i", "a", "b"}));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"i", "a", "b"}));
  }
  // The values a and b of every output, as pairs.
  static std::vector<std::vector<double>> werte() {
    std::vector<std::vector<double>> r;
    for (const auto& z : qubtest::werteZeilen(3)) r.push_back({z[1], z[2], z[3]});
    return r;
  }

  std::string ordner_;
};

TEST_F(Importlauf, OriginalReadsTheFileAndTheStoresReplayWithoutIt) {
  qubtest::writeFile(ordner_ + "/daten.txt", "1.5;10\r\n2.5;20\r\n3.5;30\r\n4.5;40\r\n");
  programmSchreiben();

  // The first measurement point only starts the counter: the outputs follow the rows from the
  // first.
  form_->mstart_originalClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty());
  const std::vector<std::vector<double>> original = {
      {1, 1.5, 10}, {2, 2.5, 20}, {3, 3.5, 30}, {4, 4.5, 40}};
  EXPECT_EQ(werte(), original);
  EXPECT_EQ(ImportSpalten, 2);
  EXPECT_EQ(ImportAblagen[2].Ablagen[1].Anzahl, 4);

  // Modell without the file: the stores, and 0 past their end.
  std::filesystem::remove(ordner_ + "/daten.txt");
  for (int c = 1; c <= 2; ++c) ImportAblagen[c].Ablagen[1].Anzahl = 3;
  const std::vector<std::vector<double>> wiederholt = {
      {1, 1.5, 10}, {2, 2.5, 20}, {3, 3.5, 30}, {4, 0, 0}};
  WerteDateiLeeren();
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(2)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(werte(), wiederholt);

  // Original without the file refuses the start and opens the editor.
  form_->mstart_originalClick();
  EXPECT_FALSE(form_->KernProzess);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "Die Meßdaten-Import-Datei \"" + ordner_ +
                "/Daten.TXT\" konnte nicht gefunden werden. Bitte überprüfen!");
  EXPECT_EQ(editor_, std::vector<bool>{false});

  // Saved and opened again in a reset program, still without the file.
  const std::string projekt = form_->Projektpfad;
  ASSERT_EQ(ProjektdateiSchreiben(*form_, projekt, true), 1);
  MessgeraeteZuruecksetzen();
  form_->TempdateienLoeschen();
  ASSERT_EQ(ImportSpalten, 0);
  ASSERT_EQ(ProjektdateiLesen(*form_, projekt, true), 1);
  ausgabelisteSchreiben();
  EXPECT_EQ(ImportSpalten, 2);
  ui::Script::clear();
  WerteDateiLeeren();
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(3)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(ImportZustand, 2);
  EXPECT_EQ(werte(), wiederholt);
}

}  // namespace
}  // namespace qubra
