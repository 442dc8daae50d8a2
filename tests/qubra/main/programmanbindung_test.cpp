// The sweep over the main window as the program binds it: every command of the menus and the
// tool bar reaches a handler, and every hook and service entry that lower units leave to the
// units above them is filled.
#include "qubra/main/programmanbindung.h"

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "qubra/devices/messcom.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/editors/varwindow.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/schieber.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/ausgabebefehle.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/elementablage.h"
#include "qubra/output/fensteroptionen.h"
#include "qubra/output/fqubrang_variablen.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/geditmaus.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/output/zeigerinstrument.h"
#include "qubra/project/foeffnen.h"
#include "qubra/project/fspeichern.h"
#include "qubra/project/moduldateien.h"
#include "qubra/project/projektdatei.h"
#include "qubra/runcontrol/laufsteuerung.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/runcontrol/tempordnertausch.h"
#include "tests/support/empfaenger.h"

using namespace qubra;

namespace {

// Adding an entry to one of these makes the sweep below fail to compile until it is listed.
constexpr std::size_t kFunktion = sizeof(std::function<void()>);
// Size of a plain function pointer, for the structs that hold raw pointers rather than
// std::function.
constexpr std::size_t kZeiger = sizeof(void (*)());
// Each assert pins a struct to its member count times the member size: TAblaufdienste's twelve
// std::functions are the twelve Ablaufdienste entries checked in JedeSchnittstelleIstGefuellt.
static_assert(sizeof(TAblaufdienste) == 12 * kFunktion);
// Five entries: KernAltSchreiben, EditorSichern, Vorverarbeiten, ArbeitslisteSchreiben and
// SchieberAnbieten.
static_assert(sizeof(THauptfenster::TWirkondienste) == 5 * kFunktion);
// Three: the two Ladereihenfolge entries checked as filled plus WirkonStarten, which must stay
// empty.
static_assert(sizeof(TProjektdateidienste) == 3 * kFunktion);
// Seven: six entries checked as filled plus Antworten, which must stay empty.
static_assert(sizeof(TMessumgebung) == 7 * kFunktion);
// Fourteen raw pointers, one for each GeditErweiterungen entry of the sweep.
static_assert(sizeof(TGeditErweiterungen) == 14 * kZeiger);
// Five pointers, matching the five GeditMausErweiterungen entries.
static_assert(sizeof(TGeditMausErweiterungen) == 5 * kZeiger);
// Two pointers: SchieberleisteNeu and SkalaBezugsname.
static_assert(sizeof(TElementablageErweiterungen) == 2 * kZeiger);
// A single std::function, GitterdialogZeigen.
static_assert(sizeof(TAusgabebefehlsdienste) == 1 * kFunktion);
// Five pointers, matching the five Graphenhauptfenster entries.
static_assert(sizeof(TGraphenhauptfenster) == 5 * kZeiger);
// Six pointer-sized members checked against nullptr plus one std::function, AusschneidenVerwerfen,
// checked through bool().
static_assert(sizeof(TElementhauptfenster) == 6 * sizeof(void*) + kFunktion);

// Items that run nothing by design: the two disabled headings of "&Optionen" that introduce the
// target items below them.
const std::vector<std::string> kUeberschriften = {"mDatensatzkopieren", "mDatensatztauschen"};

// Linear search over a list of two names.
bool IstUeberschrift(const std::string& name) {
  return std::find(kUeberschriften.begin(), kUeberschriften.end(), name) != kUeberschriften.end();
}

// Binds the whole program to the fixture's main window before each case, after emptying the global
// hook tables so that only this binding can fill them.
class Programmanbindung : public qubtest::Hauptfensterfixture {
 protected:
  void SetUp() override {
    // Whatever an earlier case in this process bound must not count.
    Projektdateidienste = {};
    GeditErweiterungen = {};
    GeditMausErweiterungen = {};
    ElementablageErweiterungen = {};
    Ausgabebefehlsdienste = {};
    Graphenhauptfenster = {};
    Elementhauptfenster = {};
    EbenenfensterAktualisieren = nullptr;
    Schieberaenderung = nullptr;
    SchieberDialogZeigen = nullptr;
    GrossanzeigeDialogZeigen = nullptr;
    ZeigerinstrumentDialogZeigen = nullptr;
    BalkendarstellungDialogZeigen = nullptr;
    AusgabefensterBereinigen = nullptr;
    Hauptfensterfixture::SetUp();
    // Binding needs the form, so it runs after the base fixture has created form_.
    ProgrammAnbinden(*form_);
  }
  void TearDown() override {
    // Closes every output window the case opened while form_ still exists, before the base fixture
    // tears the form down.
    form_->AusgabefensterListe.AlleEntfernen();
    Hauptfensterfixture::TearDown();
  }
};

// Each item of the bound window must have a receiver beyond those of a bar nobody bound.
TEST_F(Programmanbindung, JederMenuepunktFuehrtEinenBefehlAus) {
  // An unbound menu bar on throwaway windows gives each item's baseline: the receivers the bar
  // connects by itself.
  QMainWindow leer;
  QMdiArea leerMdi;
  TMenueleiste ungebunden(&leer, &leerMdi);

  std::vector<std::string> offen;
  int gezaehlt = 0;
  // Menus and separators carry no command; headings must be disabled instead of connected.
  for (const TMenuepunkt& p : form_->Menueleiste->Modell().Punkte()) {
    if (p.istMenue || p.istTrenner) continue;
    if (IstUeberschrift(p.name)) {
      EXPECT_FALSE(p.enabled) << p.name;
      continue;
    }
    ++gezaehlt;
    QAction* gebunden = form_->Menueleiste->Aktion(p.name);
    ASSERT_NE(gebunden, nullptr) << p.name;
    // A bound item needs strictly more trigger receivers than the same item in the unbound bar;
    // equal counts mean binding added no handler.
    if (qubtest::ownTriggerReceivers(gebunden) <=
        qubtest::ownTriggerReceivers(ungebunden.Aktion(p.name)))
      offen.push_back(p.name);
  }
  // The floor keeps an empty or cut-short menu model from letting the sweep pass with nothing
  // checked.
  EXPECT_GT(gezaehlt, 150);
  // Comparing with an empty list prints the name of each unhandled item on failure.
  EXPECT_EQ(offen, std::vector<std::string>{});
}

// The controls the menu state drives are the tool bar's, and each of them is handled.
TEST_F(Programmanbindung, JederWerkzeugknopfHatEinenEmpfaenger) {
  // The bar is found by its object name; without it nothing below can be checked.
  auto* leiste = form_->findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
  ASSERT_NE(leiste, nullptr);
  std::vector<std::string> namen;
  for (QWidget* w : leiste->findChildren<QWidget*>()) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) continue;  // the bar's own overflow
    // Only tool buttons and sliders count as controls; other widget kinds among the bar's children
    // are left out.
    if (qobject_cast<QToolButton*>(w) || qobject_cast<QAbstractSlider*>(w))
      namen.push_back(w->objectName().toStdString());
  }
  std::vector<std::string> erwartet;
  for (const auto& [name, zustand] : form_->Menueleiste->Modell().Knoepfe())
    erwartet.push_back(name);
  // The found names are sorted, so the comparison holds only if Knoepfe also yields its names in
  // sorted order.
  std::sort(namen.begin(), namen.end());
  EXPECT_EQ(namen, erwartet);

  std::vector<std::string> offen;
  for (const std::string& name : erwartet) {
    QObject* w = leiste->findChild<QObject*>(QString::fromStdString(name));
    ASSERT_NE(w, nullptr) << name;
    // A slider is handled through valueChanged(int), a button through clicked(bool); no receiver
    // on that signal leaves the control unhandled.
    const int n = qobject_cast<QAbstractSlider*>(w)
                      ? qubtest::receiverCount(w, SIGNAL(valueChanged(int)))
                      : qubtest::receiverCount(w, SIGNAL(clicked(bool)));
    if (n == 0) offen.push_back(name);
  }
  EXPECT_EQ(offen, std::vector<std::string>{});
}

// One interface slot of the sweep: its printable name and whether the bound program filled it.
struct Eintrag {
  const char* name;
  bool gesetzt;
};

// Collects the names of unset entries in list order, so a failure names exactly the empty slots.
std::vector<std::string> Leer(const std::vector<Eintrag>& eintraege) {
  std::vector<std::string> leer;
  for (const Eintrag& e : eintraege)
    if (!e.gesetzt) leer.push_back(e.name);
  return leer;
}

TEST_F(Programmanbindung, JedeSchnittstelleIstGefuellt) {
  const TAblaufdienste& a = form_->Lauf().Ablaufdienste;
  const THauptfenster::TWirkondienste& w = form_->Wirkondienste;
  const TMenueleiste& m = *form_->Menueleiste;
  const TGeditErweiterungen& g = GeditErweiterungen;
  const TGeditMausErweiterungen& gm = GeditMausErweiterungen;
  const TGraphenhauptfenster& gh = Graphenhauptfenster;
  const TElementhauptfenster& eh = Elementhauptfenster;
  // std::function slots are tested with bool(), raw pointer slots against nullptr, so each entry
  // uses the test that fits the member sizes asserted at the top.
  const std::vector<Eintrag> eintraege = {
      {"Ablaufdienste.DoppelteVariablenPruefen", bool(a.DoppelteVariablenPruefen)},
      {"Ablaufdienste.GeraeteVorbereiten", bool(a.GeraeteVorbereiten)},
      {"Ablaufdienste.GeraeteSchliessen", bool(a.GeraeteSchliessen)},
      {"Ablaufdienste.EditorOeffnen", bool(a.EditorOeffnen)},
      {"Ablaufdienste.MeldungAnEditorzeile", bool(a.MeldungAnEditorzeile)},
      {"Ablaufdienste.BereichsgrenzenOeffnen", bool(a.BereichsgrenzenOeffnen)},
      {"Ablaufdienste.StartwerteOeffnen", bool(a.StartwerteOeffnen)},
      {"Ablaufdienste.ZumEntwicklungsModus", bool(a.ZumEntwicklungsModus)},
      {"Ablaufdienste.StartdialogZeigen", bool(a.StartdialogZeigen)},
      {"Ablaufdienste.BereichsgrenzenAutoskalieren", bool(a.BereichsgrenzenAutoskalieren)},
      {"Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage",
       bool(a.BereichsgrenzenAutoskalierenAufAnfrage)},
      {"Ablaufdienste.ElementuebersichtVerbergen", bool(a.ElementuebersichtVerbergen)},
      {"Wirkondienste.KernAltSchreiben", bool(w.KernAltSchreiben)},
      {"Wirkondienste.EditorSichern", bool(w.EditorSichern)},
      {"Wirkondienste.Vorverarbeiten", bool(w.Vorverarbeiten)},
      {"Wirkondienste.ArbeitslisteSchreiben", bool(w.ArbeitslisteSchreiben)},
      {"Wirkondienste.SchieberAnbieten", bool(w.SchieberAnbieten)},
      {"Projektdateidienste.LadereihenfolgeFragen",
       bool(Projektdateidienste.LadereihenfolgeFragen)},
      {"Projektdateidienste.LadereihenfolgeGewaehlt",
       bool(Projektdateidienste.LadereihenfolgeGewaehlt)},
      {"Messumgebung.Fehlermeldung", bool(Messumgebung.Fehlermeldung)},
      {"Messumgebung.StopDruecken", bool(Messumgebung.StopDruecken)},
      {"Messumgebung.ProgrammeditorOeffnen", bool(Messumgebung.ProgrammeditorOeffnen)},
      {"Messumgebung.Projektpfad", bool(Messumgebung.Projektpfad)},
      {"Messumgebung.Rueckfrage", bool(Messumgebung.Rueckfrage)},
      {"Messumgebung.SerielleMessdatenSchreiben", bool(Messumgebung.SerielleMessdatenSchreiben)},
      {"GeditErweiterungen.VideosZeichnen", g.VideosZeichnen != nullptr},
      {"GeditErweiterungen.VideosZuruecksetzen", g.VideosZuruecksetzen != nullptr},
      {"GeditErweiterungen.VideosFuerAblauf", g.VideosFuerAblauf != nullptr},
      {"GeditErweiterungen.GraphDatenZeichnen", g.GraphDatenZeichnen != nullptr},
      {"GeditErweiterungen.GraphenFuerAblauf", g.GraphenFuerAblauf != nullptr},
      {"GeditErweiterungen.SkalaBezugAktualisieren", g.SkalaBezugAktualisieren != nullptr},
      {"GeditErweiterungen.SchieberLeisteZeigen", g.SchieberLeisteZeigen != nullptr},
      {"GeditErweiterungen.GraphBereicheUebernehmen", g.GraphBereicheUebernehmen != nullptr},
      {"GeditErweiterungen.SchieberAbgleichen", g.SchieberAbgleichen != nullptr},
      {"GeditErweiterungen.VideoIntervallSetzen", g.VideoIntervallSetzen != nullptr},
      {"GeditErweiterungen.VideoFrameanzahl", g.VideoFrameanzahl != nullptr},
      {"GeditErweiterungen.VideoPositionSetzen", g.VideoPositionSetzen != nullptr},
      {"GeditErweiterungen.BalkenfarbeSetzen", g.BalkenfarbeSetzen != nullptr},
      {"GeditErweiterungen.DialogUeberlagerung", g.DialogUeberlagerung != nullptr},
      {"GeditMausErweiterungen.ElementErzeugen", gm.ElementErzeugen != nullptr},
      {"GeditMausErweiterungen.Ausdehnung", gm.Ausdehnung != nullptr},
      {"GeditMausErweiterungen.ReihenvektorAusdehnung", gm.ReihenvektorAusdehnung != nullptr},
      {"GeditMausErweiterungen.ReihenvektorVerschieben", gm.ReihenvektorVerschieben != nullptr},
      {"GeditMausErweiterungen.PunktlagenUebernehmen", gm.PunktlagenUebernehmen != nullptr},
      {"ElementablageErweiterungen.SchieberleisteNeu",
       ElementablageErweiterungen.SchieberleisteNeu != nullptr},
      {"ElementablageErweiterungen.SkalaBezugsname",
       ElementablageErweiterungen.SkalaBezugsname != nullptr},
      {"Ausgabebefehlsdienste.GitterdialogZeigen", bool(Ausgabebefehlsdienste.GitterdialogZeigen)},
      {"Graphenhauptfenster.DatenImmerZeichnen", gh.DatenImmerZeichnen != nullptr},
      {"Graphenhauptfenster.AchsenZeichnen", gh.AchsenZeichnen != nullptr},
      {"Graphenhauptfenster.EigenschaftsdialogZeigen", gh.EigenschaftsdialogZeigen != nullptr},
      {"Graphenhauptfenster.EigenschaftsdialogSichtbar", gh.EigenschaftsdialogSichtbar != nullptr},
      {"Graphenhauptfenster.ElementlisteGeaendert", gh.ElementlisteGeaendert != nullptr},
      {"Elementhauptfenster.Ausgabefenster", eh.Ausgabefenster != nullptr},
      {"Elementhauptfenster.Auswahlmodus", eh.Auswahlmodus != nullptr},
      {"Elementhauptfenster.AusschneidenVerwerfen", bool(eh.AusschneidenVerwerfen)},
      {"Elementhauptfenster.Bildzwischenspeicher", eh.Bildzwischenspeicher != nullptr},
      {"Elementhauptfenster.Elementnamenfarbe", eh.Elementnamenfarbe != nullptr},
      {"Elementhauptfenster.Markenfarbe", eh.Markenfarbe != nullptr},
      {"Elementhauptfenster.KernLaeuft", eh.KernLaeuft != nullptr},
      {"eigenschaftenform", eigenschaftenform != nullptr},
      {"d_ausgabefenster", d_ausgabefenster != nullptr},
      {"Oeffnenform", Oeffnenform != nullptr},
      {"Speichernform", Speichernform != nullptr},
      {"Menueleiste.EbeneGewaehlt", bool(m.EbeneGewaehlt)},
      {"Menueleiste.PaletteAktualisieren", bool(m.PaletteAktualisieren)},
      {"Menueleiste.UeberschriftSetzen", bool(m.UeberschriftSetzen)},
      {"EbenenfensterAktualisieren", bool(EbenenfensterAktualisieren)},
      {"ProjektSpeichern", bool(form_->ProjektSpeichern)},
      {"ProjektOeffnen", bool(form_->ProjektOeffnen)},
      {"SplashscreenZeigen", bool(form_->SplashscreenZeigen)},
      {"ErstesAusgabefenster", bool(form_->ErstesAusgabefenster)},
      {"SerielleMessdatenSichern", bool(form_->SerielleMessdatenSichern)},
      {"Messdienste", form_->Messdienste != nullptr},
      {"Schieberaenderung", bool(Schieberaenderung)},
      {"SchieberDialogZeigen", bool(SchieberDialogZeigen)},
      {"GrossanzeigeDialogZeigen", bool(GrossanzeigeDialogZeigen)},
      {"ZeigerinstrumentDialogZeigen", bool(ZeigerinstrumentDialogZeigen)},
      {"BalkendarstellungDialogZeigen", bool(BalkendarstellungDialogZeigen)},
      {"AusgabefensterBereinigen", bool(AusgabefensterBereinigen)},
  };
  // Every slot in the list must be filled; an empty result means binding left none open.
  EXPECT_EQ(Leer(eintraege), std::vector<std::string>{});

  // Seams for tests with a built-in fallback that the program uses: they stay empty.
  const std::vector<Eintrag> naehte = {
      // The main window's own start of the model editor.
      {"Projektdateidienste.WirkonStarten", bool(Projektdateidienste.WirkonStarten)},
      // The transport's SendMessage to the core program's window.
      {"Messumgebung.Antworten", bool(Messumgebung.Antworten)},
      // The monotonic clock.
      {"WirkonUhr", bool(form_->WirkonUhr)},
      // The video player's own precise timer.
      {"videoFrameTimerFactory", bool(videoFrameTimerFactory)},
  };
  // With the list above these account, for example, for all three Projektdateidienste slots and
  // all seven Messumgebung slots counted at the top.
  for (const Eintrag& e : naehte) EXPECT_FALSE(e.gesetzt) << e.name;
}

// A temp folder swapped since it was held: each command that reads or writes its files refuses
// with the box that names the cause, writes nothing into the swapped folder, and leaves the open
// project as it was; the next command works in the fallback folder.
TEST_F(Programmanbindung, BefehleMitTempdateienLehnenEinenGetauschtenTempordnerAb) {
  // A project file with known contents, to show afterwards that no refused command rewrote it.
  const std::string projekt = qubtest::makeTempDir("projekt") + "/modell.prj";
  qubtest::writeFile(projekt, "Projekt\r\n");
  // Each menu command enables its item before triggering it, so the menu's current state cannot
  // keep the command from running.
  const auto menue = [this](const char* punkt) {
    return [this, punkt] {
      QAction* a = form_->Menueleiste->Aktion(punkt);
      ASSERT_NE(a, nullptr) << punkt;
      a->setEnabled(true);
      a->trigger();
    };
  };
  struct Befehl {
    std::string name;
    std::function<void()> ausfuehren;
  };
  // Two paths that bypass the menu: opening a project directly, and saving on close, which must
  // report failure.
  std::vector<Befehl> befehle = {
      {"open at the start or on hand-over", [&] { form_->ProjektOeffnen(projekt); }},
      {"save on closing", [&] { EXPECT_FALSE(form_->ProjektSpeichern()); }},
  };
  // The menu commands that read or write temp files; each is paired below with every kind of swap.
  for (const char* punkt : {"mneu",
                            "moeffnen",
                            "mspeichern",
                            "mspeichernunter",
                            "mMitKernspeichernunter",
                            "mdatei1",
                            "mskernprogramm",
                            "msBereichsgrenzen",
                            "msAktivesAusgabefenster",
                            "msMessdaten",
                            "msMessdatenexportieren",
                            "msSerielleMessdaten",
                            "msSerielleMessdatenExportieren",
                            "mlKernprogramm",
                            "mlBereichsgrenzen",
                            "mlAusgabefenster",
                            "mlMessdaten",
                            "mlSerielleMessdaten",
                            "mlAltesKernprogrammaktivieren",
                            "mlAlteMessdatenaktivieren",
                            "mlAlteserielleMessdatenaktivieren",
                            "mProgrammeditor",
                            "mKernprogrammErweiterung",
                            "mstartwerte",
                            "mbereichsgrenzen",
                            "mWirkonladen1"})
    befehle.push_back({punkt, menue(punkt)});
  // A command that went on would wait in the open or save dialog: without them it returns.
  const auto oeffnen = Oeffnenform;
  const auto speichern = Speichernform;
  // Saved here and put back after the loop.
  Oeffnenform = nullptr;
  Speichernform = nullptr;
  // n numbers the held temp folders, so each pass of the nested loops gets a folder of its own.
  int n = 0;
  for (const Befehl& b : befehle)
    for (const qubtest::Tempordnertausch& t : qubtest::Tempordnertausche()) {
      // Each failure in this pass names the command and the kind of swap.
      SCOPED_TRACE(b.name + ", " + t.was);
      platform::ui::Script::clear();
      const std::string temp = qubtest::GehaltenerTempordnerNeu("tausch" + std::to_string(++n));
      // The program's own temp program file gets known contents, which must survive the refused
      // command.
      qubtest::writeFile(PfadTempPkp, "eigen\r\n");
      // An open, changed project, so the checks can show that a refusal leaves path, name and
      // changed flag as they were.
      form_->Projektpfad = projekt;
      form_->Projektdateiname = "modell.prj";
      ProjektGeaendert = true;
      // Counted before the command, to show the refusal opened no window.
      const int fenster = static_cast<int>(form_->mdiArea()->subWindowList().size());
      // The folder is swapped first, then a foreign temp.pkp is planted and the contents captured,
      // so TauschAbgelehnt can tell whether the command wrote into it.
      t.tauschen(temp);
      qubtest::writeFile(temp + "/temp.pkp", "fremd\r\n");
      const auto dort = qubtest::Ordnerinhalt(temp);

      b.ausfuehren();

      EXPECT_TRUE(qubtest::TauschAbgelehnt(t, temp, dort));
      const auto& boxen = platform::ui::Script::boxes();
      // The first box must be an error, the one that names the cause.
      EXPECT_TRUE(!boxen.empty() && boxen[0].icon == platform::ui::Icon::Error);
      EXPECT_EQ(platform::files::readFile(PfadTempPkp), "eigen\r\n");
      EXPECT_EQ(form_->Projektpfad, projekt);
      EXPECT_TRUE(ProjektGeaendert);
      EXPECT_EQ(platform::files::readFile(projekt), "Projekt\r\n");
      // The window count is unchanged, so the refused command left no new window behind.
      EXPECT_EQ(form_->mdiArea()->subWindowList().size(), fenster);
    }
  // Puts the dialogs back for the cases that run after this one in the same process.
  Oeffnenform = oeffnen;
  Speichernform = speichern;
}

// The input windows commit to the temp folder on OK and restore from it on cancel: with the
// folder swapped since they opened, each refuses with the cause and stays open with what it
// shows, and nothing is written into the swapped folder; the next try works in the fallback.
TEST_F(Programmanbindung, OffeneEingabefensterLehnenEinenGetauschtenTempordnerAb) {
  // One window case: the menu item that opens it, a member pointer to the form's QPointer that
  // tracks it, and the button to press.
  struct Fenster {
    const char* was;
    const char* punkt;
    QPointer<QWidget> THauptfenster::*fenster;
    std::function<void(QWidget*)> knopf;
  } faelle[] = {
      {"program editor, OK", "mProgrammeditor", &THauptfenster::Editorfenster,
       [](QWidget* w) { dynamic_cast<TEditorfenster&>(*w).bOKClick(); }},
      {"program editor, cancel", "mProgrammeditor", &THauptfenster::Editorfenster,
       [](QWidget* w) { dynamic_cast<TEditorfenster&>(*w).bAbbruchClick(); }},
      {"start values, OK", "mstartwerte", &THauptfenster::Startwertefenster,
       [](QWidget* w) { dynamic_cast<Tvarwindow&>(*w).bokClick(); }},
      {"start values, cancel", "mstartwerte", &THauptfenster::Startwertefenster,
       [](QWidget* w) { dynamic_cast<Tvarwindow&>(*w).bAbbruchClick(); }},
      {"range limits, OK", "mbereichsgrenzen", &THauptfenster::Bereichsgrenzenfenster,
       [](QWidget* w) { dynamic_cast<Tbereichsgrenzen&>(*w).bOKClick(); }},
      {"range limits, cancel", "mbereichsgrenzen", &THauptfenster::Bereichsgrenzenfenster,
       [](QWidget* w) { dynamic_cast<Tbereichsgrenzen&>(*w).bAbbruchClick(); }},
  };
  // Both flags are set once, before any window opens, and hold for every case of the loop.
  form_->Entwicklungsmodus = true;
  CompilerVorhanden = true;
  int n = 0;
  for (const Fenster& f : faelle)
    for (const qubtest::Tempordnertausch& t : qubtest::Tempordnertausche()) {
      SCOPED_TRACE(std::string(f.was) + ", " + t.was);
      platform::ui::Script::clear();
      const std::string temp = qubtest::GehaltenerTempordnerNeu("fenster" + std::to_string(++n));
      // Creates the temp files, empty, before the window opens.
      for (const std::string* p : {&PfadTempPkp, &PfadTempPwk, &PfadVarDat, &PfadTempDat})
        qubtest::writeFile(*p, "");
      form_->Menueleiste->Aktion(f.punkt)->setEnabled(true);
      // The item is enabled first, so the menu's state cannot keep the window from opening.
      form_->Menueleiste->Aktion(f.punkt)->trigger();
      // Reads the form's QPointer through the member pointer; null means the item opened no
      // window.
      QWidget* w = (form_.get()->*f.fenster).data();
      ASSERT_NE(w, nullptr);
      // The swap happens after the window opened, so the window still holds the old folder; the
      // foreign files and the captured listing show whether a button wrote into the swapped one.
      t.tauschen(temp);
      for (const char* name : {"temp.pkp", "var.dat", "temp.dat"})
        qubtest::writeFile(temp + "/" + name, "fremd\r\n");
      const auto dort = qubtest::Ordnerinhalt(temp);

      // The first press meets the swapped folder and must be refused.
      f.knopf(w);

      EXPECT_TRUE(qubtest::TauschAbgelehnt(t, temp, dort));
      // The same live pointer means the window stayed open, since a QPointer turns null once its
      // object is destroyed.
      const bool offen = (form_.get()->*f.fenster).data() == w;
      EXPECT_TRUE(offen) << "the window stays open";
      // With the window gone the second press cannot run.
      if (!offen) continue;
      // The second press works in the fallback folder and closes the window.
      f.knopf(w);
      EXPECT_EQ((form_.get()->*f.fenster).data(), nullptr);
      // Exactly one box over both presses: the refusal; the press that worked adds none.
      EXPECT_EQ(platform::ui::Script::boxes().size(), 1u);
      // Runs pending deleteLater calls, so the closed window is really destroyed before the next
      // case opens a new one.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
