// The main window's menu bar as the user sees it: menus per kind of active child window and mode,
// item states, and shortcuts that work only while their menu is in the bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/mdiactivation.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/support/testenv.h"

using namespace qubra;

namespace {

// An output window as the menu state sees it.
class Ausgabe : public QWidget, public TAusgabefensterMenue, public TListenobjekt {
 public:
  // Keeps the model so that AusgabeMenueAktualisieren can switch on this window's items when the
  // bar asks it to.
  explicit Ausgabe(TMenuemodell& m) : modell(m) {}
  bool ImEditiermodus() const override { return editiermodus; }
  bool AktuelleGruppeSichtbar() const override { return true; }
  // Two layers with layer 1 current; a later case's layers-up button depends on this.
  int Ebenenanzahl() const override { return 2; }
  int AktuelleEbene() const override { return 1; }
  // Counts each call, so a case can see whether the bar asked this window, and enables the three
  // editing items whenever it is asked.
  void AusgabeMenueAktualisieren() override {
    ++aufrufe;
    for (const char* n : {"mAusschneiden2", "mKopieren2", "mLoeschen_Ausgaben"})
      modell.Punkt(n).enabled = true;
  }
  void BildzwischenspeicherUebernehmen(bool gepuffert) override { puffer = gepuffert; }

  TMenuemodell& modell;
  // True by default so the editing items come on; a case switches it off to watch them go.
  bool editiermodus = true;
  int aufrufe = 0;
  // Stays -1 until the bar passes on a painting mode, then holds 0 or 1.
  int puffer = -1;
};

class Menueleiste : public ::testing::Test {
 protected:
  void SetUp() override {
    // The start keys run the start commands, which report a missing program in a box.
    platform::ui::Script::activate();
    // Writes the settings that the form reads when it is built: two recent files, which the File
    // menu lists in reverse, with Datei2 as &1 and Datei1 as &2.
    qubtest::ordnerEinrichten(
        "[QUBRA]\r\nLetzte Datei1=/p/alt.prj\r\nLetzte Datei2=/p/neu.prj\r\n");
    // Hooks the message pump into Qt's event loop before the form exists; TearDown detaches it
    // only after the form is gone.
    platform::messages::attachToQtEventLoop();
    // Set before the form is built, so the compiler-dependent items start from a known state.
    CompilerVorhanden = true;
    form = std::make_unique<Tqubraform>();
    form->show();
    // Makes the form the active window and runs the pending events, so its first activation is
    // done before any case begins.
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    // Cleared after the startup events, so every case starts with rebuilds of the bar allowed.
    MenueaufbauGesperrt = false;
  }
  void TearDown() override {
    // The list is emptied before the form goes, the same order the last case follows before its
    // own reset.
    if (form) form->AusgabefensterListe.AlleEntfernen();
    form.reset();
    platform::messages::detachFromQtEventLoop();
  }

  // A child window of the given kind, made the active one.
  QMdiSubWindow* kind(std::uint8_t art) {
    auto* w = new QWidget;
    w->resize(200, 100);
    QMdiSubWindow* sub = form->mdiArea()->addSubWindow(w);
    // The kind is set before activation so that the bar built on activation matches it, as the
    // first case's check of Fensterart expects.
    FensterartSetzen(sub, art);
    sub->show();
    form->mdiArea()->setActiveSubWindow(sub);
    // Runs the queued activation, so the bar is rebuilt before the caller inspects it.
    QApplication::processEvents();
    return sub;
  }

  // An output window in the list and active.
  Ausgabe* ausgabe() {
    auto* w = new Ausgabe(form->Menueleiste->Modell());
    // Also added to the output window list, because the layers menu and its F4 key depend on that
    // list not being empty.
    form->AusgabefensterListe.Hinzufuegen(w);
    QMdiSubWindow* sub = form->mdiArea()->addSubWindow(w);
    // Unlike kind(), this sets the kind on the widget itself rather than on its subwindow.
    FensterartSetzen(w, FensterartAusgabe);
    sub->show();
    form->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    return w;
  }

  // Captions of the menus shown in the bar, joined by "|".
  std::string leiste() const {
    std::string s;
    for (QAction* a : form->menuBar()->actions()) {
      // Hidden menus, such as the connection menu in the output window's bar, are left out of the
      // captions.
      if (!a->isVisible()) continue;
      if (!s.empty()) s += "|";
      s += a->text().toStdString();
    }
    return s;
  }
  QAction* aktion(const char* name) const { return form->Menueleiste->Aktion(name); }
  // True only when the key sequence sent to the form triggers the named action exactly once; a
  // shortcut that is off or not attached gives zero triggers.
  bool feuert(const char* name, const QKeySequence& k) {
    QSignalSpy spy(aktion(name), &QAction::triggered);
    QTest::keySequence(form.get(), k);
    return spy.count() == 1;
  }

  std::unique_ptr<Tqubraform> form;
};

}  // namespace

TEST_F(Menueleiste, BarPerKindOfChildAndMode) {
  const std::string dev1 = "&Datei|&Bearbeiten|&Eingaben|&Ausgaben|&Prog-Lauf|&Fenster|&?";
  const std::string dev2 =
      "&Datei|&Bearbeiten|&Optionen|&Eingaben|&Ausgaben|&Prog-Lauf|&Fenster|&?";
  const std::string dev3 =
      "&Datei|&Bearbeiten|&Eingaben|&Ausgaben|A&nimation|&Prog-Lauf|&Fenster|&Ebenen|&?";
  const std::string run = "&Datei|&Bearbeiten|&Eingaben|&Prog-Lauf|&Fenster|&?";
  const std::string run3 = "&Datei|&Bearbeiten|&Eingaben|&Ausgaben|&Prog-Lauf|&Fenster|&Ebenen|&?";
  struct Fall {
    const char* was;
    std::uint8_t art;  // 0: no child window
    bool entwicklung;
    std::string menues;
    std::vector<std::string> leisteModell;  // first and own Bearbeiten form
    const char* zeigt;                      // an item whose menu is in the bar
    const char* ohne;                       // an item whose menu is not
  } faelle[] = {
      {"no child",
       0,
       true,
       dev1,
       {"mdatei", "mbearbeiten_standard"},
       "mNeuesAusgabefenster1",
       "mLinie"},
      {"output window",
       3,
       true,
       dev3,
       {"mdatei", "mBearbeiten_Ausgaben"},
       "mLinie",
       "mAutofunktionen"},
      {"program editor",
       2,
       true,
       dev2,
       {"mdatei", "mBearbeiten_Editor"},
       "mAutofunktionen",
       "mLinie"},
      {"extension editor", 2, true, dev2, {"mdatei", "mBearbeiten_Editor"}, "mWeitersuchen", "mw1"},
      {"start values", 5, true, dev1, {"mdatei", "mbearbeiten_standard"}, "mstartwerte", "mw1"},
      {"range limits",
       4,
       true,
       dev2,
       {"mdatei", "mBearbeiten_RangeVars"},
       "mw1",
       "mAutofunktionen"},
      {"no child",
       0,
       false,
       run,
       {"mdatei_runtime", "mBearbeiten_standard_runtime"},
       "mDrucken_runtime",
       "mdrucken"},
      {"output window",
       3,
       false,
       run3,
       {"mdatei_runtime", "mBearbeiten_ausgaben_runtime"},
       "mstempeln_runtime",
       "mLinie"},
      {"program editor",
       2,
       false,
       run,
       {"mdatei_runtime", "mBearbeiten_standard_runtime"},
       "mProgrammeditor_runtime",
       "mAutofunktionen"},
      {"extension editor",
       2,
       false,
       run,
       {"mdatei_runtime", "mBearbeiten_standard_runtime"},
       "mStartwerte_runtime",
       "mWeitersuchen"},
      {"start values",
       5,
       false,
       run,
       {"mdatei_runtime", "mBearbeiten_standard_runtime"},
       "mmodus_runtime",
       "mstartwerte"},
      {"range limits",
       4,
       false,
       run,
       {"mdatei_runtime", "mBearbeiten_standard_runtime"},
       "mBereichsgrenzen_runtime",
       "mw1"},
  };
  // Cases run in one form, one after another, so each case first has to undo the state the
  // previous one left.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.was) + (f.entwicklung ? " development" : " immediate start"));
    // Closes the previous case's children and runs the events, so the next activation starts from
    // an empty area.
    form->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    form->Entwicklungsmodus = f.entwicklung;
    // With no child, the bar is built directly for FensterartKeines, which the form records as
    // kind 1.
    if (f.art == 0)
      form->MenueleisteAufbauen(FensterartKeines);
    else
      kind(f.art);
    form->UpdateMenuItems();
    EXPECT_EQ(form->Fensterart, f.art == 0 ? 1 : f.art);
    EXPECT_EQ(leiste(), f.menues);
    const auto& l = form->Menueleiste->Modell().Leiste();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], f.leisteModell[0]);
    EXPECT_EQ(l[1], f.leisteModell[1]);
    // The top menu of the zeigt item must be in the model's bar, and that of the ohne item,
    // checked further down, must not.
    EXPECT_TRUE(
        form->Menueleiste->Modell().InLeiste(form->Menueleiste->Modell().Hauptmenue(f.zeigt)));
    // Every live shortcut is on its action as the model names it.
    for (const TMenuepunkt& p : form->Menueleiste->Modell().Punkte()) {
      if (p.istMenue || p.istTrenner) continue;
      // Live means the item has a key and the model reports the key as working in the current bar;
      // any other action must carry no shortcut at all, so keys of absent menus cannot fire.
      const bool live = !p.kuerzel.empty() && form->Menueleiste->Modell().KuerzelWirksam(p.name);
      EXPECT_EQ(
          aktion(p.name.c_str())->shortcut().toString(QKeySequence::PortableText).toStdString(),
          live ? p.kuerzel : std::string())
          << p.name;
    }
    EXPECT_FALSE(
        form->Menueleiste->Modell().InLeiste(form->Menueleiste->Modell().Hauptmenue(f.ohne)));

    // Decisive states.
    const bool mitKind = f.art != 0;
    // Tiling needs a child and development mode, printing needs only a child, and saving a
    // screenshot needs an output window, while its runtime twin stays on in every case.
    EXPECT_EQ(aktion("mnebeneinander")->isEnabled(), mitKind && f.entwicklung);
    EXPECT_EQ(aktion("mdrucken")->isEnabled(), mitKind);
    EXPECT_EQ(aktion("mScreenshotspeichern")->isEnabled(), f.art == 3);
    EXPECT_EQ(aktion("mScreenshotspeichern_runtime")->isEnabled(), true);
    EXPECT_TRUE(aktion("mBildzwischenspeicher")->isChecked());
    EXPECT_TRUE(aktion("mBildzwischenspeicher2")->isChecked());
    EXPECT_EQ(aktion("mSchieberSchalter")->isEnabled(), f.art == 3 && f.entwicklung);
    EXPECT_FALSE(aktion("mProjektInfostarten")->isEnabled());  // no project path
    EXPECT_TRUE(aktion("mstart_modell")->isEnabled());
    // The hidden connection menu is in the output window's bar but not shown.
    EXPECT_EQ(form->menuBar()->actions().size(), static_cast<qsizetype>(l.size()));
    if (f.art == 3 && f.entwicklung) {
      // Ten entries against the nine captions of dev3: the connection menu is the one that is in
      // the model but hidden.
      EXPECT_EQ(l.size(), 10u);
      EXPECT_FALSE(aktion("mVerbinden_Ausgaben")->isVisible());
    }
  }
}

TEST_F(Menueleiste, ShortcutsFireOnlyWhileTheirMenuIsInTheBar) {
  kind(FensterartAusgabe);
  EXPECT_TRUE(feuert("mEditieren_gr", QKeySequence("Ctrl+E")));
  EXPECT_TRUE(feuert("mNeuzeichnen", QKeySequence("F3")));  // hidden item, live shortcut
  // The layers menu is off without output windows in the list, and its key with it.
  EXPECT_FALSE(feuert("mEbenenFenster", QKeySequence("F4")));
  EXPECT_FALSE(feuert("mKopieren2", QKeySequence("Ctrl+C")));  // no window in edit mode
  // Adding an output window to the list makes the bar ask it for its items, which switches
  // mKopieren2 on.
  Ausgabe* fenster = ausgabe();
  EXPECT_GE(fenster->aufrufe, 1);
  EXPECT_TRUE(feuert("mEbenenFenster", QKeySequence("F4")));
  EXPECT_TRUE(feuert("mKopieren2", QKeySequence("Ctrl+C")));
  // In this bar, Ctrl+C belongs to mKopieren2, so the editor's copy item stays silent.
  EXPECT_FALSE(feuert("mKopieren1", QKeySequence("Ctrl+C")));
  EXPECT_TRUE(feuert("mProgrammeditor", QKeySequence("F5")));
  EXPECT_TRUE(feuert("mstart_original", QKeySequence("F9")));

  // The program editor's bar: the output-window commands are out of reach.
  kind(FensterartEditor);
  EXPECT_FALSE(feuert("mEditieren_gr", QKeySequence("Ctrl+E")));
  EXPECT_FALSE(feuert("mEbenenFenster", QKeySequence("F4")));
  // F3 now reaches the editor's find-next, and the output window's redraw no longer fires on it.
  EXPECT_TRUE(feuert("mWeitersuchen", QKeySequence("F3")));
  EXPECT_FALSE(feuert("mNeuzeichnen", QKeySequence("F3")));
  EXPECT_TRUE(feuert("mKopieren1", QKeySequence("Ctrl+C")));
  EXPECT_FALSE(feuert("mKopieren2", QKeySequence("Ctrl+C")));

  // Immediate start: the runtime twins take the keys.
  form->Entwicklungsmodus = false;
  // The mode flag alone was changed; activating a new output window builds the runtime bar.
  kind(FensterartAusgabe);
  EXPECT_TRUE(feuert("mProgrammeditor_runtime", QKeySequence("F5")));
  EXPECT_FALSE(feuert("mProgrammeditor", QKeySequence("F5")));
  EXPECT_TRUE(feuert("mNeuzeichnen_runtime", QKeySequence("F3")));
  // F4 still works, because the output window added earlier is still in the list.
  EXPECT_TRUE(feuert("mEbenenFenster", QKeySequence("F4")));
  // The animation menu is not in this bar, so its edit command stays out of reach.
  EXPECT_FALSE(feuert("mEditieren", QKeySequence("Ctrl+Shift+E")));
  kind(FensterartStartwerte);
  // The start values bar has no redraw item, so F3 is dead here.
  EXPECT_FALSE(feuert("mNeuzeichnen_runtime", QKeySequence("F3")));
  // F2 switches back to the development mode.
  EXPECT_TRUE(feuert("mmodus_runtime", QKeySequence("F2")));
  // Triggering the mode command puts the form back into development mode.
  EXPECT_TRUE(form->Entwicklungsmodus);
}

TEST_F(Menueleiste, OutputWindowStateReachesItemsAndButtons) {
  // Actions named like tool buttons and parented to the form are found by object name and follow
  // the state of the item they stand for.
  auto* kopieren = new QAction(QStringLiteral("Kopieren|"), form.get());
  kopieren->setObjectName(QStringLiteral("bkopieren"));
  auto* hoch = new QAction(QStringLiteral("eine Ebene hoch|"), form.get());
  hoch->setObjectName(QStringLiteral("bEbenenGruppeHoch"));
  Ausgabe* w = ausgabe();
  // Index 0 of the output window list makes the newly added window the current one.
  form->AktuellesAusgabefenster = 0;
  form->UpdateMenuItems();
  EXPECT_TRUE(aktion("mKopieren2")->isEnabled());
  EXPECT_TRUE(kopieren->isEnabled());
  EXPECT_TRUE(hoch->isEnabled());  // layer 1 of 2
  EXPECT_TRUE(aktion("mScreenshotspeichern")->isEnabled());
  // Out of edit mode the window's editing items and the button go off.
  w->editiermodus = false;
  form->UpdateMenuItems();
  EXPECT_FALSE(aktion("mKopieren2")->isEnabled());
  EXPECT_FALSE(kopieren->isEnabled());
  // The window asking for itself is not asked again.
  const int vorher = w->aufrufe;
  // Passing the window as the caller skips its own AusgabeMenueAktualisieren, so its call count
  // stays the same.
  form->UpdateMenuItems(w);
  EXPECT_EQ(w->aufrufe, vorher);
  // The painting mode goes to every output window.
  aktion("mBildzwischenspeicher2")->trigger();
  // The item starts checked, so this trigger switched buffering off and the window received false.
  EXPECT_EQ(w->puffer, 0);
}

TEST_F(Menueleiste, DisabledMenusStopTheirShortcuts) {
  kind(FensterartAusgabe);
  // A core program runs in development mode: editing menus are off, the run menu stays.
  form->KernLaeuft = true;
  form->UpdateMenuItems();
  EXPECT_FALSE(aktion("mEingaben")->isEnabled());
  EXPECT_TRUE(aktion("mprogLauf")->isEnabled());
  EXPECT_TRUE(aktion("mfenster")->isEnabled());
  // Help is off as well while the core runs; the editor key is dead, but the start key still
  // fires.
  EXPECT_FALSE(aktion("mhilfe")->isEnabled());
  EXPECT_FALSE(feuert("mProgrammeditor", QKeySequence("F5")));
  EXPECT_TRUE(feuert("mstart_original", QKeySequence("F9")));
  // A pick is pending: nothing at all.
  form->KernLaeuft = false;
  // Any non-zero Auswahlmodus counts as a pending pick; every top menu goes off, the run menu
  // included.
  form->Auswahlmodus = 1;
  form->UpdateMenuItems();
  for (QAction* a : form->menuBar()->actions())
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  EXPECT_FALSE(feuert("mstart_original", QKeySequence("F9")));
  // Clearing the pick and updating brings F5 back.
  form->Auswahlmodus = 0;
  form->UpdateMenuItems();
  EXPECT_TRUE(feuert("mProgrammeditor", QKeySequence("F5")));
}

TEST_F(Menueleiste, CreationShowsRecentFilesAndEnablesFileItems) {
  EXPECT_TRUE(aktion("mdateistrich")->isVisible());
  // Datei2 of the settings is listed first.
  EXPECT_EQ(aktion("mdatei1")->text().toStdString(), "&1 /p/neu.prj");
  EXPECT_EQ(aktion("mdatei2")->text().toStdString(), "&2 /p/alt.prj");
  EXPECT_TRUE(aktion("mdatei2")->isVisible());
  // Only two recent files exist, so the third slot stays hidden.
  EXPECT_FALSE(aktion("mdatei3")->isVisible());
  EXPECT_EQ(aktion("mDatei1_runtime")->text().toStdString(), "&1 /p/neu.prj");
  EXPECT_TRUE(aktion("mspeichern")->isEnabled());
  EXPECT_TRUE(aktion("msAktivesAusgabefenster")->isEnabled());
  EXPECT_FALSE(aktion("mWirkonladen1")->isEnabled());  // no wirkon.exe in the program folder
  EXPECT_FALSE(aktion("mexterneskernprg3")->isEnabled());
  EXPECT_EQ(aktion("mWirkonladen1")->text().toStdString(), "&Wirkon laden");
}

TEST_F(Menueleiste, FirstActivationWithoutProjectGivesTheOutputWindowBar) {
  // The lock is set as if a rebuild were being held back; the first activation without a project
  // must lift it and build the output window's bar.
  MenueaufbauGesperrt = true;
  form->ErsteAktivierungErledigt = false;
  form->FormActivate();
  EXPECT_FALSE(MenueaufbauGesperrt);
  EXPECT_EQ(form->Fensterart, FensterartAusgabe);
  EXPECT_TRUE(form->Menueleiste->Modell().InLeiste("mAnimation_Ausgaben"));
}

TEST_F(Menueleiste, LockedRebuildKeepsTheBar) {
  kind(FensterartEditor);
  // With the lock set, activating an output window leaves both the editor's kind and its bar in
  // place.
  MenueaufbauGesperrt = true;
  kind(FensterartAusgabe);
  EXPECT_EQ(form->Fensterart, FensterartEditor);
  EXPECT_TRUE(form->Menueleiste->Modell().InLeiste("mBearbeiten_Editor"));
}

TEST_F(Menueleiste, MaximisedChildStaysMaximisedAcrossARebuild) {
  QMdiSubWindow* sub = kind(FensterartAusgabe);
  sub->showMaximized();
  ZeichnenGesperrt = false;
  // Rebuilding for the same kind must keep the child maximised and leave painting unlocked
  // afterwards.
  form->MenueleisteAufbauen(FensterartAusgabe);
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_FALSE(ZeichnenGesperrt);
}

// A minimised child comes back as it was before: maximised when it was, else normal; through its
// entry in the window list and as an input window opened again.
TEST_F(Menueleiste, AMinimisedChildComesBackInItsFormerState) {
  enum class Weg { Fensterliste, Eingabefenster };
  const struct {
    const char* name;
    Weg weg;
    bool maximiert;
  } faelle[] = {
      {"window list, maximised", Weg::Fensterliste, true},
      {"window list, normal", Weg::Fensterliste, false},
      {"input window, maximised", Weg::Eingabefenster, true},
      {"input window, normal", Weg::Eingabefenster, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A second window to switch to, so the minimised one is inactive before it is brought back.
    QMdiSubWindow* anderes = kind(FensterartAusgabe);
    QMdiSubWindow* sub = kind(FensterartEditor);
    sub->setWindowTitle(QStringLiteral("Minimiert"));
    if (f.maximiert) sub->showMaximized();
    sub->showMinimized();
    form->mdiArea()->setActiveSubWindow(anderes);
    ASSERT_TRUE(sub->isMinimized());
    if (f.weg == Weg::Fensterliste) {
      // The window list is filled when the menu is about to show, and the minimised child is its
      // second entry.
      QMenu* fenster = form->Menueleiste->Menue("mfenster");
      emit fenster->aboutToShow();
      QAction* eintrag = nullptr;
      for (QAction* a : fenster->actions())
        if (a->text() == QStringLiteral("&2 Minimiert")) eintrag = a;
      ASSERT_NE(eintrag, nullptr);
      eintrag->trigger();
    } else {
      // Brings the child back through the input-window helper instead of the window list.
      showOpenInputWindow(form->mdiArea(), sub->widget());
    }
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(sub->isMaximized(), f.maximiert);
    EXPECT_EQ(form->mdiArea()->activeSubWindow(), sub);
    // Both children are deleted, so the next case's entries are numbered from the start again.
    for (QMdiSubWindow* w : {anderes, sub}) delete w;
  }
}

TEST_F(Menueleiste, PaintingBufferCommandTogglesBothItems) {
  kind(FensterartAusgabe);
  // Buffering starts on, so the first trigger switches it off, clears both check marks and
  // disables the grid properties, and the second trigger restores all three.
  aktion("mBildzwischenspeicher2")->trigger();
  EXPECT_FALSE(form->Bildzwischenspeicher);
  EXPECT_FALSE(aktion("mBildzwischenspeicher")->isChecked());
  EXPECT_FALSE(aktion("mBildzwischenspeicher2")->isChecked());
  EXPECT_FALSE(aktion("mGitterEigenschaften")->isEnabled());
  aktion("mBildzwischenspeicher2")->trigger();
  EXPECT_TRUE(form->Bildzwischenspeicher);
  EXPECT_TRUE(aktion("mBildzwischenspeicher")->isChecked());
  EXPECT_TRUE(aktion("mGitterEigenschaften")->isEnabled());
}

TEST_F(Menueleiste, SerialDevicesCommandShowsTheDefinitionList) {
  QString titel;
  // Queued before the trigger, the timer runs inside the dialog's own event loop, records the
  // title and rejects the dialog, so trigger returns.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    titel = d->windowTitle();
    d->reject();
  });
  aktion("mSerielleGeraetedefinieren")->trigger();
  EXPECT_EQ(titel.toStdString(), "Serielle Geräte definieren");
}

TEST_F(Menueleiste, CheckMarksFollowTheModelNotTheClick) {
  // An item without its command keeps its mark when clicked.
  aktion("mGraphendatenimmeraktualisieren")->trigger();
  // The check mark is set by the model after the command, not by Qt's toggle: one item keeps its
  // mark and the other loses it.
  EXPECT_TRUE(aktion("mGraphendatenimmeraktualisieren")->isChecked());
  aktion("mgraphendatenimmerzeichnen")->trigger();
  EXPECT_FALSE(aktion("mgraphendatenimmerzeichnen")->isChecked());
}

TEST_F(Menueleiste, WindowCommandsArrangeTheChildren) {
  QMdiSubWindow* a = kind(FensterartAusgabe);
  QMdiSubWindow* b = kind(FensterartEditor);
  // Sized so that cascading and tiling have room to place both children apart.
  form->resize(800, 600);
  QApplication::processEvents();
  aktion("mueberlappend")->trigger();
  EXPECT_NE(a->pos(), b->pos());
  EXPECT_EQ(a->size(), b->size());
  // The window list of "&Fenster" names both children and marks the active one.
  QMenu* fenster = form->Menueleiste->Menue("mfenster");
  emit fenster->aboutToShow();
  int eintraege = 0;
  for (QAction* x : fenster->actions())
    if (x->text().startsWith('&') && x->text().at(1).isDigit()) {
      ++eintraege;
      EXPECT_EQ(x->isChecked(), x->text().endsWith(b->windowTitle()) && eintraege == 2);
    }
  EXPECT_EQ(eintraege, 2);
  // Tiling two children side by side puts them at the same height.
  aktion("mnebeneinander")->trigger();
  EXPECT_EQ(a->y(), b->y());
}

TEST_F(Menueleiste, ToolButtonsFoundByNameFollowTheState) {
  auto* knopf = new QAction(QStringLiteral("Speichern|"), form.get());
  knopf->setObjectName(QStringLiteral("bspeichern"));
  form->addAction(knopf);
  auto* label = new QLabel(form.get());
  label->setObjectName(QStringLiteral("lgeschwindigkeit"));
  // A dialog's control of the same name is the dialog's own.
  auto* dialog = new QDialog(form.get());
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setObjectName(QStringLiteral("bspeichern"));
  ok->setEnabled(false);
  std::string reihenfolge;
  // The hooks record that the palette is refreshed before the caption within a single update.
  form->Menueleiste->PaletteAktualisieren = [&] { reihenfolge += "P"; };
  form->Menueleiste->UeberschriftSetzen = [&] { reihenfolge += "U"; };
  form->UpdateMenuItems();
  EXPECT_EQ(reihenfolge, "PU");
  EXPECT_TRUE(knopf->isEnabled());
  EXPECT_TRUE(label->isEnabled());
  // The dialog's button keeps its own state, disabled here and still enabled after the later
  // update.
  EXPECT_FALSE(ok->isEnabled());
  form->Auswahlmodus = 2;
  form->UpdateMenuItems();
  EXPECT_FALSE(knopf->isEnabled());
  EXPECT_FALSE(label->isEnabled());
  EXPECT_TRUE(form->Statuszeile(0)->text().isEmpty());
  ok->setEnabled(true);
  form->UpdateMenuItems();
  EXPECT_TRUE(ok->isEnabled());
}

TEST_F(Menueleiste, AnotherTopLevelWindowKeepsTheChildsBar) {
  kind(FensterartEditor);
  QWidget dialog;
  dialog.show();
  // Another top-level window becoming active, and the form becoming active again, both leave the
  // editor's kind and bar in place.
  QApplication::setActiveWindow(&dialog);
  QApplication::processEvents();
  EXPECT_EQ(form->Fensterart, FensterartEditor);
  QApplication::setActiveWindow(form.get());
  QApplication::processEvents();
  EXPECT_EQ(form->Fensterart, FensterartEditor);
  EXPECT_TRUE(form->Menueleiste->Modell().InLeiste("mBearbeiten_Editor"));
}

TEST_F(Menueleiste, HeldBackControlsCatchUpWhenTheLastHoldEnds) {
  TMenueleiste& leiste = *form->Menueleiste;
  QAction* a = aktion("mAusschneiden2");
  const bool vorher = a->isEnabled();
  {
    // Holds nest: while any hold is alive, Abgleichen changes the model only, and the controls
    // catch up when the last hold ends.
    const TMenueleiste::Zurueckhalten aussen(&leiste);
    {
      const TMenueleiste::Zurueckhalten innen(&leiste);
      leiste.Modell().Punkt("mAusschneiden2").enabled = !vorher;
      leiste.Abgleichen();
      EXPECT_EQ(a->isEnabled(), vorher);
    }
    EXPECT_EQ(a->isEnabled(), vorher) << "an inner hold ends, the outer still holds";
  }
  EXPECT_EQ(a->isEnabled(), !vorher);
  // Without a pending change the end of a hold leaves the controls alone; a hold outliving its
  // menu bar ends quietly.
  a->setEnabled(vorher);
  { const TMenueleiste::Zurueckhalten h(&leiste); }
  EXPECT_EQ(a->isEnabled(), vorher);
  // This hold is still alive when the form is reset, and it is destroyed after the form at the end
  // of the case.
  const TMenueleiste::Zurueckhalten spaet(&leiste);
  leiste.Abgleichen();
  // As in TearDown, the list is emptied before the form goes; form is null afterwards, so TearDown
  // skips that step.
  form->AusgabefensterListe.AlleEntfernen();
  form.reset();
}
