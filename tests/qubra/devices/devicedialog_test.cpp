/*
 * Tests the device-definition dialog and the device list form by scripting them on the Qt event
 * loop. Skript queues steps with a zero-delay timer, so they run inside the modal loop that
 * Bearbeiten or exec starts. ImModalen does the same for a dialog that a button opens from within
 * an open one. ui::Script records every message box and hands out queued answers. Before each
 * case, program state is reset and the program folder is a fresh temporary directory, so no case
 * sees another's device file.
 */
#include "qubra/devices/devicedialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/qubraeingebegeraet.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

// The const bool's initializer registers this hook at static initialization. It then runs before
// every case and leaves message boxes scripted, with an empty record.
const bool kReset = qubtest::beforeEachCase([] {
  resetProgramState();
  Programmverzeichnis = qubtest::makeTempDir("prog");
  ui::Script::activate();
  ui::Script::clear();
});

// Runs `schritte` on the dialog once it is shown modally.
template <typename Dialog>
void Skript(Dialog* d, std::function<void(Dialog&)> schritte) {
  // A zero-delay timer fires only once control returns to an event loop, here the modal loop of
  // Bearbeiten or exec, so the steps see the dialog already shown. With d as the context object,
  // Qt drops the call if d is destroyed first.
  QTimer::singleShot(0, d, [d, schritte] { schritte(*d); });
}

// The same for the modal dialog that a button of an open dialog shows.
void ImModalen(std::function<void(TDeviceDialog&)> schritte) {
  // There is no context object, so the dialog is looked up when the timer fires. This must be
  // queued before the click that opens the dialog, because the click blocks in the nested modal
  // loop and the timer fires there. ASSERT_NE leaves only this lambda.
  QTimer::singleShot(0, [schritte] {
    auto* d = dynamic_cast<TDeviceDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    schritte(*d);
  });
}

// Each row is rendered as "col0|col1|col2", for example "Zähler|F|N" for alias, company and name
// as the later test enters them.
std::vector<std::string> Zeilen(const TQubraEingebegeraetForm& f) {
  std::vector<std::string> out;
  for (int i = 0; i < f.Liste->topLevelItemCount(); ++i) {
    const auto* z = f.Liste->topLevelItem(i);
    out.push_back((z->text(0) + "|" + z->text(1) + "|" + z->text(2)).toStdString());
  }
  return out;
}

// The stored indices are shown as list texts: Baudrate 13 as 115200, Stopbits 1 as 1.5, Datenbits
// 3 as 8 and Paritaet 4 as Space.
TEST(DeviceDialog, FillsTheControlsAndWritesOnOk) {
  TGeraetedefinition d;
  d.Firma = "Grätz";
  d.Name = "M 3";
  d.Baudrate = 13;
  d.Stopbits = 1;
  d.Datenbits = 3;
  d.Paritaet = 4;
  d.InitText = "I";
  d.Datenformat = "verborgen";
  d.Sendekommando = "D?";
  d.Abfrageintervall = 500;
  TDeviceDialog dlg;
  std::string gezeigt;
  Skript<TDeviceDialog>(&dlg, [&](TDeviceDialog& x) {
    gezeigt = (x.windowTitle() + "|" + x.EAlias->text() + "|" + x.EFirma->text() + "|" +
               x.CBBaudrate->currentText() + "|" + x.CBStopbits->currentText() + "|" +
               x.CBDatenbits->currentText() + "|" + x.CBParitaet->currentText() + "|" +
               x.EAbfrageintervall->text())
                  .toStdString();
    EXPECT_FALSE(x.EDatenformat->isVisible());
    x.EAlias->setText("Neu");
    x.OKBtn->click();
  });
  // Returns only after the scripted OK closes the dialog; true means it was accepted.
  ASSERT_TRUE(dlg.Bearbeiten("Serielles Gerät bearbeiten", "Alt", d));
  EXPECT_EQ(gezeigt, "Serielles Gerät bearbeiten|Alt|Grätz|115200|1.5|8|Space|500");
  // The definition is saved under the new alias "Neu" and reads back equal as a whole, including
  // the hidden Datenformat.
  EXPECT_EQ(GeraetLesen("Neu")->Definition, d);  // the hidden format field is kept
}

// An empty alias, one containing '=', one starting with '[' and one of only spaces keep OK
// disabled; "Gut" enables it.
TEST(DeviceDialog, OkNeedsAnAliasThatCanBeFoundAgain) {
  TDeviceDialog dlg;
  std::vector<std::string> zustand;
  Skript<TDeviceDialog>(&dlg, [&](TDeviceDialog& x) {
    for (const char* alias : {"", "a=b", "[x", " ", "Gut"}) {
      x.EAlias->setText(QString::fromUtf8(alias));
      zustand.push_back(std::string(alias) + (x.OKBtn->isEnabled() ? "+" : "-"));
    }
    // The field separator cannot be typed into a text.
    x.EFirma->setText("ok");
    // The inserted "ÿ" is rejected, so the text stays "ok".
    x.EFirma->insert(QString::fromUtf8("ÿ"));
    zustand.push_back(x.EFirma->text().toStdString());
    x.AbbrechenBtn->click();
  });
  // Cancel makes Bearbeiten return false and no device file is created.
  EXPECT_FALSE(dlg.Bearbeiten("Serielles Gerät hinzufügen", "", {}));
  EXPECT_EQ(zustand, (std::vector<std::string>{"-", "a=b-", "[x-", " -", "Gut+", "ok"}));
  EXPECT_FALSE(platform::files::existsIgnoreCase(Geraetedateiname()));
}

// Parity 9 lies outside the list, so OK stays disabled until a valid index is chosen; index 1 is
// then saved.
TEST(DeviceDialog, AStoredIndexOutsideItsListMustBeChosenAgain) {
  TGeraetedefinition d;
  d.Paritaet = 9;
  TDeviceDialog dlg;
  std::string vorher, nachher;
  Skript<TDeviceDialog>(&dlg, [&](TDeviceDialog& x) {
    vorher = x.OKBtn->isEnabled() ? "an" : "aus";
    x.CBParitaet->setCurrentIndex(1);
    nachher = x.OKBtn->isEnabled() ? "an" : "aus";
    x.OKBtn->click();
  });
  EXPECT_TRUE(dlg.Bearbeiten("Serielles Gerät bearbeiten", "A", d));
  EXPECT_EQ(vorher + nachher, "ausan");
  EXPECT_EQ(GeraetLesen("A")->Definition.Paritaet, 1);
}

TEST(DeviceDialog, ABadIntervalOrAnUnwritableFileKeepsTheDialogOpen) {
  qubtest::writeFile(qubtest::scratchDir() + "/datei", "");
  TDeviceDialog dlg;
  bool offen1 = false, offen2 = false;
  std::string programmordner = Programmverzeichnis;
  // Three clicks: a bad interval, then a failing write, then success. Each of the first two leaves
  // the dialog open and shows one box.
  Skript<TDeviceDialog>(&dlg, [&](TDeviceDialog& x) {
    x.EAlias->setText("A");
    x.EAbfrageintervall->setText("1,5");
    x.OKBtn->click();
    offen1 = x.isVisible();
    x.EAbfrageintervall->setText("15");
    // This path is the plain file written above, so it cannot serve as a folder and writing the
    // device file fails.
    Programmverzeichnis = qubtest::scratchDir() + "/datei";  // a folder that cannot be one
    x.OKBtn->click();
    offen2 = x.isVisible() && x.EAlias->text() == "A";
    Programmverzeichnis = programmordner;
    x.OKBtn->click();
  });
  EXPECT_TRUE(dlg.Bearbeiten("Serielles Gerät hinzufügen", "", {}));
  EXPECT_TRUE(offen1);
  EXPECT_TRUE(offen2);
  const auto& boxen = ui::Script::boxes();
  ASSERT_EQ(boxen.size(), 2u);
  EXPECT_EQ(boxen[0].text.toStdString(), "\"1,5\" ist kein gültiger ganzzahliger Wert.");
  // rfind with position 0 only matches at the start, so this is a prefix test.
  EXPECT_EQ(boxen[1].text.toStdString().rfind("Die Gerätedatei ", 0), 0u);
  EXPECT_EQ(GeraetLesen("A")->Definition.Abfrageintervall, 15);
}

// Rows come back ordered by alias, not by insertion: Bzähler, added second, is row 0. Renaming
// Zähler to Alpha moves it first.
TEST(QubraEingebegeraetForm, NewEditRenameAndDelete) {
  TQubraEingebegeraetForm f;
  std::vector<std::string> schritte;
  Skript<TQubraEingebegeraetForm>(&f, [&](TQubraEingebegeraetForm& x) {
    // With nothing selected, both Edit and Delete are disabled.
    schritte.push_back(x.BearbeitenBtn->isEnabled() || x.LoeschenBtn->isEnabled() ? "an" : "aus");
    ImModalen([](TDeviceDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), "Serielles Gerät hinzufügen");
      d.EAlias->setText("Zähler");
      d.EFirma->setText("F");
      d.EName->setText("N");
      d.OKBtn->click();
    });
    // The click blocks in the new dialog's modal loop until the queued steps press OK.
    x.NeuBtn->click();
    ImModalen([](TDeviceDialog& d) {
      d.EAlias->setText("Bzähler");
      d.OKBtn->click();
    });
    x.NeuBtn->click();
    schritte.push_back(Zeilen(x)[0] + " " + Zeilen(x)[1]);
    // Row 1 is Zähler, so GewaehlterAlias gives "Zähler" and Edit becomes enabled.
    x.Liste->topLevelItem(1)->setSelected(true);
    schritte.push_back(x.GewaehlterAlias() + (x.BearbeitenBtn->isEnabled() ? " an" : " aus"));
    ImModalen([](TDeviceDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), "Serielles Gerät bearbeiten");
      d.EAlias->setText("Alpha");
      d.OKBtn->click();
    });
    x.BearbeitenBtn->click();
    schritte.push_back(Zeilen(x)[0] + " " + Zeilen(x)[1]);
    x.Liste->topLevelItem(0)->setSelected(true);
    // The first confirmation is answered No and nothing is deleted; the second is answered Yes.
    // Both boxes are recorded, which is why two boxes are expected and the first names "Alpha".
    ui::Script::queueAnswer(ui::IDNO);
    x.LoeschenBtn->click();
    x.Liste->topLevelItem(0)->setSelected(true);
    ui::Script::queueAnswer(ui::IDYES);
    x.LoeschenBtn->click();
    schritte.push_back(Zeilen(x)[0] + " " + std::to_string(Zeilen(x).size()));
    x.SchliessenBtn->click();
  });
  f.exec();
  EXPECT_EQ(schritte, (std::vector<std::string>{"aus", "Bzähler|| Zähler|F|N", "Zähler an",
                                                "Alpha|F|N Bzähler||", "Bzähler|| 1"}));
  ASSERT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "Wollen Sie das serielle Gerät \"Alpha\" wirklich löschen?");
  // The stored list also holds only Bzähler.
  EXPECT_EQ(GeraeteListe(), std::vector<std::string>{"Bzähler"});
}

}  // namespace
}  // namespace qubra
