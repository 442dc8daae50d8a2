// The main window's run control against a core-program window of the test's own: the start
// message with its slider check, the run-control button and its blinking, the mode buttons and
// a start without a program.
#include <gtest/gtest.h>

#include <QSlider>
#include <fstream>
#include <iterator>
#include <QToolButton>

#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/main/ablaufsteuerung.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace msg = platform::messages;
namespace ui = platform::ui;

struct Element : TListenobjekt {};

struct Fenster : TListenobjekt, TAusgabefensterAblauf {
  std::vector<std::pair<std::string, TListenobjekt*>> schieber;
  std::vector<bool> freigaben;
  int abschnitte = 0;
  std::vector<std::pair<std::string, TListenobjekt*>> Schieberelemente() const override { return schieber; }
  void SchieberFreigeben(bool unten) override { freigaben.push_back(unten); }
  void GraphenNeuerAbschnitt() override { ++abschnitte; }
};

// Records what the main window sends and posts to the core program.
struct Kernfenster {
  std::vector<std::tuple<msg::UINT, msg::WPARAM, msg::LPARAM>> nachrichten;
  msg::HWND handle = 0;
  Kernfenster() {
    handle = msg::createWindow("TKern", "", [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM l) {
      nachrichten.emplace_back(m, w, l);
      return msg::LRESULT{0};
    });
  }
  ~Kernfenster() { msg::destroyWindow(handle); }
  int anzahl(msg::UINT m) const {
    return static_cast<int>(std::count_if(nachrichten.begin(), nachrichten.end(),
                                          [m](const auto& n) { return std::get<0>(n) == m; }));
  }
};

class AblaufNachrichten : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    Programmverzeichnis = qubtest::makeTempDir("prog");
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    PfadeSetzen();
    CompilerVorhanden = true;
    ProjektwechselLaeuft = false;
    msg::attachToQtEventLoop();
    form_ = std::make_unique<Tqubraform>();
    form_->AusgabefensterListe.Hinzufuegen(&fenster_);
    form_->AktivesAusgabefenster = 0;
    // The creation's broadcast to stray core programs reaches the test's window too.
    qubtest::waitFor([&] { return kern_.anzahl(wm_terminateKern) == 1; }, 2000);
    kern_.nachrichten.clear();
  }
  void TearDown() override {
    form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    msg::detachFromQtEventLoop();
  }

  std::unique_ptr<Tqubraform> form_;
  Fenster fenster_;
  Element geschw_;
  Kernfenster kern_;
};

TEST_F(AblaufNachrichten, StartmeldungBindetSchieberUndStartetDenKern) {
  coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}v:=schieber(1{geschw})", "{P   2}h:=schieber(2{h})",
                                             "{P   3}ausgabe(v,h)"});
  fenster_.schieber = {{"GESCHW", &geschw_}};
  form_->SchieberNamenLesen();
  AblagedialogZeigen = false;
  AblageRollierend = true;
  Ablagenummer = 4;
  Ablaufmodus = 2;
  form_->Modusname = "Reproduktion";
  ui::Script::queueAnswer(ui::IDOK);
  form_->WMStartmess(kern_.handle);

  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Im aktuellen Ausgabefenster fehlen folgende Schieber:  \"h\"  \n"
            "Beim Programmlauf werden diese Schieber durch den Wert 0 ersetzt.");
  EXPECT_EQ(Schiebertabelle[1].Element, &geschw_);
  EXPECT_EQ(Schiebertabelle[2].Element, nullptr);
  EXPECT_EQ(Ablagenummer, 1);
  EXPECT_TRUE(form_->KernLaeuft);
  EXPECT_EQ(KernFenster, static_cast<std::uint32_t>(kern_.handle));
  // Mode 2 hands the track-bar position over; a program without run-control commands gets
  // the run-control button pressed.
  ASSERT_GE(kern_.nachrichten.size(), 2u);
  EXPECT_EQ(kern_.nachrichten[0], std::make_tuple(wm_kerngeschwindigkeit, msg::WPARAM{20}, msg::LPARAM{0}));
  EXPECT_EQ(kern_.nachrichten[1], std::make_tuple(wm_kern_startknopf, msg::WPARAM{1}, msg::LPARAM{0}));
  EXPECT_TRUE(form_->KnopfUnten("bstart"));
  EXPECT_EQ(fenster_.freigaben, std::vector<bool>{true});
  EXPECT_EQ(fenster_.abschnitte, 1);
  EXPECT_TRUE(form_->bstop->isEnabled());
  EXPECT_TRUE(form_->sgeschwindigkeit->isEnabled());
  ASSERT_TRUE(qubtest::waitFor([&] { return kern_.anzahl(wm_KernStarten) == 1; }));

  // The speed follows the track bar while the program runs.
  form_->sgeschwindigkeit->setValue(25);
  EXPECT_EQ(kern_.nachrichten.back(), std::make_tuple(wm_kerngeschwindigkeit, msg::WPARAM{25}, msg::LPARAM{0}));

  form_->WMEndmess();
  EXPECT_EQ(kern_.anzahl(wm_terminateKern), 1);
  EXPECT_FALSE(form_->KernLaeuft);
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_EQ(fenster_.freigaben.back(), false);
  EXPECT_FALSE(form_->bstop->isEnabled());

  // Cancel at the question ends the core program that has just started.
  ui::Script::clear();
  ui::Script::queueAnswer(ui::IDCANCEL);
  Ablaufmodus = 1;
  form_->WMStartmess(kern_.handle);
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(kern_.anzahl(wm_terminateKern), 2);
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_FALSE(form_->KernLaeuft);
  EXPECT_EQ(Ablagenummer, 2);  // without the start dialog a refused start keeps the slot counted on
  qubtest::waitFor([] { return false; }, 50);
  EXPECT_EQ(kern_.anzahl(wm_KernStarten), 1);
}

TEST_F(AblaufNachrichten, ProgrammMitAblaufbefehlenWartetAufDenStartknopf) {
  coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}repeat until ablauf_start", "{P   2}ausgabe(x)"});
  form_->SchieberNamenLesen();
  Ablaufmodus = 1;
  form_->WMStartmess(kern_.handle);
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(kern_.anzahl(wm_kern_startknopf), 0);
  EXPECT_FALSE(form_->KnopfUnten("bstart"));
  // Modes 0 and 1 are not paced by the track bar.
  EXPECT_FALSE(form_->sgeschwindigkeit->isEnabled());

  // The program asks for the button: it blinks with the hint of the request.
  auto blinken = [&](msg::LPARAM l) { msg::sendMessage(form_->Handle(), wm_qubra_ablaufbutton_blinken, 1, l); };
  blinken(0);
  EXPECT_TRUE(form_->blinktimer->isActive());
  EXPECT_EQ(form_->bstart->toolTip(), "Ablauf starten");
  blinken(0);
  EXPECT_EQ(form_->bstart->toolTip(), "Ablauf neu starten");
  blinken(1);
  EXPECT_EQ(form_->bstart->toolTip(), "Ablauf rücksetzen");
  EXPECT_EQ(form_->Startzaehler, 3);
  form_->blinktimerTimer();
  EXPECT_EQ(form_->Ablaufbild, "ABLAUF_WARTEN");
  form_->blinktimerTimer();
  EXPECT_EQ(form_->Ablaufbild, "ABLAUF_NORMAL");

  form_->bstart->click();
  EXPECT_TRUE(form_->KnopfUnten("bstart"));
  EXPECT_EQ(kern_.nachrichten.back(), std::make_tuple(wm_kern_startknopf, msg::WPARAM{1}, msg::LPARAM{0}));
  EXPECT_FALSE(form_->blinktimer->isActive());
  EXPECT_EQ(form_->bstart->toolTip(), "Ablauf-Steuerung");
  // A click cannot release it.
  form_->bstart->click();
  EXPECT_TRUE(form_->KnopfUnten("bstart"));
  EXPECT_TRUE(form_->bstart->isChecked());
  EXPECT_EQ(kern_.anzahl(wm_kern_startknopf), 1);
  form_->WMEndmess();
}

TEST_F(AblaufNachrichten, ModusknoepfeUndStartOhneProgramm) {
  EXPECT_TRUE(form_->KnopfUnten("breproduktion"));
  form_->bmodell->click();  // idle: only selects the mode
  EXPECT_TRUE(form_->KnopfUnten("bmodell"));
  EXPECT_FALSE(form_->KnopfUnten("breproduktion"));
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_FALSE(form_->Timer()->isActive());

  // "Projekt aktivieren" starts the selected mode; without temp.pkp nothing can be compiled.
  form_->mErneutstartenClick();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Das Kernprogramm konnte nicht compiliert werden! Das Projekt kann deswegen nicht gestartet werden.");
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_FALSE(form_->Timer()->isActive());
  EXPECT_FALSE(form_->KernProzess);
  EXPECT_TRUE(form_->bmodell->isEnabled());
  // The element list was written for the core program even so.
  EXPECT_EQ(coreprogram::zeilenLesen(Tempverzeichnis + "/elemente.tmp"),
            std::optional<coreprogram::Zeilen>(coreprogram::Zeilen{"Ausgabefenster__", ""}));
}


// The report of the compiler leads to the window that holds the faulty line.
TEST_F(AblaufNachrichten, CompilerberichtOeffnetDasFensterDerFehlerzeile) {
  std::vector<std::string> geoeffnet;
  auto& d = form_->Ablaufdienste;
  d.EditorOeffnen = [&](bool x) { geoeffnet.push_back(x ? "erweiterung" : "editor"); };
  d.BereichsgrenzenOeffnen = [&] { geoeffnet.push_back("bereichsgrenzen"); };
  d.StartwerteOeffnen = [&](int k) { geoeffnet.push_back("startwerte " + std::to_string(k)); };
  struct Fall {
    std::string terr;
    std::string fenster;
    std::string datei, inhalt;
    QString box;
  } faelle[] = {
      {"x\r\nkern.pas(9,3) Error: Type mismatch\r\n{R   5}  a:=b;\r\n", "bereichsgrenzen", "range.msg",
       "Error: Type mismatch\r\n", "Die 5. Zeile der Bereichsgrenzen ist fehlerhaft! Bitte korrigieren."},
      {"x\r\nError: bad\r\n{V   3}x:=;\r\n", "startwerte 3", "var.msg",
       "Unvollst\xE4ndige Variablendefinition in den Startwerten!\r\n   3 . Variable: Error: bad\r\n",
       "Der neue Wert in der 3. Zeile der Startwerte ist fehlerhaft! Bitte korrigieren."},
      {"x\r\nError: y\r\n{PI  7}ab\r\n         ^\r\n", "erweiterung", "editor.msg",
       "{I  7}Error: y: \rab<<-?->>\r\n", QString()},
      {"x\r\nError: z\r\nohne Marke\r\n", "", "", "", "Es ist ein allgemeiner Fehler aufgetreten."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.terr);
    geoeffnet.clear();
    ui::Script::clear();
    Ablaufmodus = 1;
    form_->Modusname = "Modell";
    qubtest::writeFile(PfadTErr, f.terr);
    EXPECT_FALSE(form_->CompilerergebnisAuswerten());
    EXPECT_EQ(geoeffnet, f.fenster.empty() ? std::vector<std::string>{} : std::vector<std::string>{f.fenster});
    if (!f.datei.empty()) {
      EXPECT_EQ(Ablaufmodus, 255);
      std::ifstream in(Tempverzeichnis + "/" + f.datei, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), f.inhalt);
    }
    EXPECT_TRUE(form_->Modusname.empty());
    ASSERT_EQ(ui::Script::boxes().size(), f.box.isEmpty() ? 0u : 1u);
    if (!f.box.isEmpty()) {
      EXPECT_EQ(ui::Script::boxes()[0].text, f.box);
    }
  }
  qubtest::writeFile(PfadTErr, "tpcw\r\nfertig\r\n");
  EXPECT_TRUE(form_->CompilerergebnisAuswerten());
}

// Starts that cannot get as far as a compile leave the main window usable and poll nothing.
TEST_F(AblaufNachrichten, StartOhneUebersetzungBleibtBedienbar) {
  coreprogram::zeilenSchreiben(PfadTempPkp, {"x = (1", "Ausgabe(x)"});
  coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}{Editor-Einstellungen=I1K1S1A1F1}", "{P   1}x:=(1",
                                             "{P   2}ausgabe(x)"});
  coreprogram::zeilenSchreiben(PfadTempDwk, {"Standard", "x"});
  std::vector<bool> editor;
  form_->Ablaufdienste.EditorOeffnen = [&](bool x) { editor.push_back(x); };
  // The generator finds the open bracket: its message, at the program editor.
  form_->mstart_modellClick();
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_FALSE(form_->Timer()->isActive());
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_EQ(editor, std::vector<bool>{false});
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);

  // A sound program, but the compiler driver is missing from the temp folder.
  ui::Script::clear();
  coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}{Editor-Einstellungen=I1K1S1A1F1}", "{P   1}x:=1",
                                             "{P   2}ausgabe(x)"});
  form_->mstart_originalClick();
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_FALSE(form_->Timer()->isActive());
  EXPECT_EQ(Ablaufmodus, 255);
  // It says which file is missing instead of waiting for a compile that never began.
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith(QStringLiteral("Die Datei \"tpcw.exe\" fehlt")));
  EXPECT_TRUE(form_->KnopfUnten("boriginal"));
}

}  // namespace
}  // namespace qubra
