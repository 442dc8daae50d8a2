// The menu model without widgets: shortcuts per kind and mode, and the state rules of the items
// and tool buttons.
#include <gtest/gtest.h>

#include "qubra/base/menuezustand.h"
#include "tests/qubra/base/programstate.h"

using namespace qubra;

namespace {

// Both helpers go through Punkt, which throws std::out_of_range for an unknown name.
std::string kuerzel(const TMenuemodell& m, const char* name) { return m.Punkt(name).kuerzel; }
bool an(const TMenuemodell& m, const char* name) { return m.Punkt(name).enabled; }

}  // namespace

// A top-level menu is an istMenue item with no parent menu; separators are skipped. All 21 of them
// must carry an '&' mnemonic in their caption.
TEST(Menuemodell, NamesAreUniqueAndCaptionsCarryMnemonics) {
  TMenuemodell m;
  int menues = 0;
  for (const TMenuepunkt& p : m.Punkte()) {
    if (p.istTrenner) continue;
    if (p.istMenue && p.menue.empty()) {
      ++menues;
      EXPECT_NE(p.text.find('&'), std::string::npos) << p.name;
    }
  }
  EXPECT_EQ(menues, 21);
  EXPECT_EQ(m.Punkt("mhilfe").text, "&?");
  EXPECT_EQ(m.Punkt("mAnimation_Ausgaben").text, "A&nimation");
  EXPECT_EQ(m.Punkt("mbereichsgrenzen").text, "&Bereichsgrenzen");
  // The leading blanks of the caption are kept as written.
  EXPECT_EQ(m.Punkt("mk2").text, "          2:Alternative 1");
  // Hauptmenue climbs from a nested item to its top-level menu: mSchalter reaches
  // mAnimation_Ausgaben through mSchieberSchalter.
  EXPECT_EQ(m.Hauptmenue("mk2"), "mOptionen_RangeVars");
  EXPECT_EQ(m.Hauptmenue("mSchalter"), "mAnimation_Ausgaben");
  EXPECT_THROW(m.Punkt("gibtsnicht"), std::out_of_range);
}

// Each row gives a window kind, the development flag and the expected shortcut texts. An empty
// text means the item must have no shortcut in that bar, even where another kind's bar gave it
// one.
TEST(Menuemodell, ShortcutsPerKindAndMode) {
  struct Fall {
    std::uint8_t art;
    bool entwicklung;
    std::vector<std::pair<const char*, const char*>> kuerzel;
  } faelle[] = {
      {1,
       true,
       {{"mmodus", "F2"},
        {"mbeenden", "Alt+F4"},
        {"mProgrammeditor", "F5"},
        {"mKernprogrammErweiterung", "Ctrl+F5"},
        {"mstartwerte", "F6"},
        {"mbereichsgrenzen", "F7"},
        {"mAusschneiden1", ""},
        {"mWeitersuchen", ""},
        {"mNeuzeichnen", ""},
        {"mEditieren_gr", ""},
        {"mmodus_runtime", ""},
        {"mstart_original", "F9"},
        {"mErneutstarten", "F12"}}},
      {2,
       true,
       {{"mAusschneiden1", "Ctrl+X"},
        {"mKopieren1", "Ctrl+C"},
        {"mEinfuegen1", "Ctrl+V"},
        {"mWeitersuchen", "F3"},
        {"mNeuzeichnen", ""},
        {"mLoeschen_Ausgaben", ""},
        {"mRueckgaengig", "Alt+Backspace"},
        {"mAllesloeschen", "Ctrl+Del"}}},
      {3,
       true,
       {{"mLoeschen_Ausgaben", "Del"},
        {"mAusschneiden2", "Ctrl+X"},
        {"mKopieren2", "Ctrl+C"},
        {"mEinfuegen2", "Ctrl+V"},
        {"mNeuzeichnen", "F3"},
        {"mEditieren_gr", "Ctrl+E"},
        {"mEditieren", "Ctrl+Shift+E"},
        {"manimationselementeuebersicht", "F8"},
        {"mtoolleiste", "Ctrl+F8"},
        {"mEbenenFenster", "F4"},
        {"mWeitersuchen", ""}}},
      {4, true, {{"mAusschneiden2", ""}, {"mEbenenFenster", ""}, {"mProgrammeditor", "F5"}}},
      {1,
       false,
       {{"mmodus_runtime", "F2"},
        {"mBeenden_runtime", "Alt+F4"},
        {"mNeuzeichnen_runtime", "F3"},
        {"mProgrammeditor_runtime", "F5"},
        {"mKernprogrammErweiterung_Runtime", "Ctrl+F5"},
        {"mStartwerte_runtime", "F6"},
        {"mBereichsgrenzen_runtime", "F7"},
        {"mmodus", ""},
        {"mbeenden", ""},
        {"mEbenenFenster", ""},
        {"mEditieren", ""}}},
      {3,
       false,
       {{"mEbenenFenster", "F4"},
        {"mEditieren", "Ctrl+Shift+E"},
        {"mEditieren_gr", ""},
        {"manimationselementeuebersicht", ""},
        {"mProgrammeditor", ""}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.art) + (f.entwicklung ? " development" : " immediate start"));
    TMenuemodell m;
    // A previous bar of the other kind must not leave its keys behind where the rules clear them.
    m.MenueleisteAufbauen(f.art == 3 ? 2 : 3, !f.entwicklung);
    // Fensterart records the kind that was built last, and the checks below read the shortcuts
    // this build left.
    m.MenueleisteAufbauen(f.art, f.entwicklung);
    EXPECT_EQ(m.Fensterart, f.art);
    for (const auto& [name, k] : f.kuerzel) EXPECT_EQ(kuerzel(m, name), k) << name;
  }
}

// Bar sizes per kind and mode are 10 and 8 for kind 3, and 8 and 6 for kind 2, in development and
// immediate start. Kind 7 builds an empty bar in which no shortcut works, though Fensterart still
// stores 7.
TEST(Menuemodell, BarsAndWindowCommandsPerMode) {
  TMenuemodell m;
  m.MenueleisteAufbauen(3, true);
  EXPECT_EQ(m.Leiste().size(), 10u);
  EXPECT_TRUE(an(m, "mSchieberSchalter"));
  EXPECT_TRUE(an(m, "mueberlappend"));
  m.MenueleisteAufbauen(2, true);
  EXPECT_EQ(m.Leiste().size(), 8u);
  EXPECT_FALSE(an(m, "mSchieberSchalter"));
  m.MenueleisteAufbauen(3, false);
  EXPECT_EQ(m.Leiste().size(), 8u);
  EXPECT_FALSE(an(m, "mueberlappend"));
  EXPECT_FALSE(an(m, "mAusgabefensterReihenfolgewiederherstellen"));
  m.MenueleisteAufbauen(2, false);
  EXPECT_EQ(m.Leiste().size(), 6u);
  m.MenueleisteAufbauen(7, true);
  EXPECT_TRUE(m.Leiste().empty());
  EXPECT_FALSE(m.KuerzelWirksam("mstart_original"));
  EXPECT_EQ(m.Fensterart, 7);
}

// A shortcut works only while its item sits in the current bar and every menu above it is enabled.
// Switching off mSchieberSchalter silences mSchalter, and switching off the top menu silences
// mLinie.
TEST(Menuemodell, ShortcutLiveOnlyInTheBarAndThroughEnabledMenus) {
  TMenuemodell m;
  m.MenueleisteAufbauen(3, true);
  EXPECT_TRUE(m.KuerzelWirksam("mSchalter"));  // in a submenu
  m.Punkt("mSchieberSchalter").enabled = false;
  EXPECT_FALSE(m.KuerzelWirksam("mSchalter"));
  EXPECT_TRUE(m.KuerzelWirksam("mLinie"));
  m.Punkt("mAnimation_Ausgaben").enabled = false;
  EXPECT_FALSE(m.KuerzelWirksam("mLinie"));
  EXPECT_FALSE(m.KuerzelWirksam("mAutofunktionen"));
}

namespace {

// This state is the common baseline: a compiler is present, there is one output window, and the
// active child is that output window, in edit mode and current at index 0. Each case copies it and
// changes only the fields it tests.
TMenuelage ruhe() {
  TMenuelage l;
  l.compilerVorhanden = true;
  l.ausgabefenster = 1;
  l.kinder = true;
  l.aktivesKind = FensterartAusgabe;
  l.aktivesImEditiermodus = true;
  l.aktuellesVorhanden = true;
  l.aktuellesAusgabefenster = 0;
  return l;
}

}  // namespace

// R is kernLaeuft, P is auswahl and D is entwicklung. Any P turns off all three groups. R with D
// turns off the development menus and help, while R without D keeps help on.
TEST(Menuemodell, TopLevelMenusByRunAndPick) {
  const char* entwicklung[] = {"mdatei",
                               "mBearbeiten_Ausgaben",
                               "mOptionen_Editor",
                               "mEingaben",
                               "mAusgaben_Standard",
                               "mAnimation_Ausgaben",
                               "mVerbinden_Ausgaben"};
  const char* immer[] = {"mprogLauf",
                         "mfenster",
                         "mebenen",
                         "mdatei_runtime",
                         "mBearbeiten_ausgaben_runtime",
                         "mAusgaben_ausgaben_runtime"};
  struct Fall {
    bool R, P, D;
    bool entw, imm, hilfe;
  } faelle[] = {
      {false, false, true, true, true, true},   {true, false, true, false, true, false},
      {false, true, true, false, false, false}, {true, false, false, false, true, true},
      {true, true, false, false, false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.R) + std::to_string(f.P) + std::to_string(f.D));
    TMenuemodell m;
    TMenuelage l = ruhe();
    l.kernLaeuft = f.R;
    l.auswahl = f.P;
    l.entwicklung = f.D;
    m.UpdateMenuItems(l);
    for (const char* n : entwicklung) EXPECT_EQ(an(m, n), f.entw) << n;
    for (const char* n : immer) EXPECT_EQ(an(m, n), f.imm) << n;
    EXPECT_EQ(an(m, "mhilfe"), f.hilfe);
    EXPECT_EQ(m.Knopf("bladen").enabled, f.hilfe);
    EXPECT_EQ(m.Knopf("bbeenden").enabled, !f.P);
    EXPECT_EQ(m.Knopf("bspeichern").enabled, f.D && !f.R && !f.P);
    EXPECT_EQ(m.Knopf("bdrucken").enabled, !(f.D && f.R) && !f.P);
    EXPECT_EQ(m.Knopf("bmodus").enabled, !f.P);
    EXPECT_EQ(m.Knopf("boriginal").enabled, !f.P);
    EXPECT_TRUE(an(m, "mstart_original"));  // enabled by K alone
    // The restart button shows as pressed exactly while a run goes on.
    EXPECT_EQ(m.Knopf("berneutstarten").down, f.R);
  }
}

// Starting needs a compiler or an ablaufmodus other than 255. The mode switch goes off only when
// neither holds and development is on: the row with no compiler, mode 255 and no development still
// keeps it on.
TEST(Menuemodell, WithoutCompiledProgramOrCompilerNothingStarts) {
  struct Fall {
    bool compiler;
    std::uint8_t ablauf;
    bool D;
    bool start, modus;
  } faelle[] = {
      {false, 255, true, false, false},
      {false, 255, false, false, true},
      {false, 2, true, true, true},
      {true, 255, true, true, true},
  };
  for (const Fall& f : faelle) {
    TMenuemodell m;
    TMenuelage l = ruhe();
    l.compilerVorhanden = f.compiler;
    l.ablaufmodus = f.ablauf;
    l.entwicklung = f.D;
    m.UpdateMenuItems(l);
    for (const char* b : {"boriginal", "breproduktion", "bmodell", "berneutstarten"})
      EXPECT_EQ(m.Knopf(b).enabled, f.start) << b;
    for (const char* i :
         {"mstart_original", "mstart_reproduktion", "mstart_modell", "mErneutstarten"})
      EXPECT_EQ(an(m, i), f.start) << i;
    EXPECT_EQ(m.Knopf("bmodus").enabled, f.modus);
    EXPECT_EQ(an(m, "mmodus"), f.modus);
    EXPECT_EQ(an(m, "mmodus_runtime"), f.modus);
  }
}

// While running, UpdateMenuItems leaves the run buttons and the speed bar as they were set, a
// disabled speed bar included. Once stopped, the run buttons are disabled and released, and the
// speed bar comes back until auswahl turns it off.
TEST(Menuemodell, RunButtonsAndSpeedBar) {
  TMenuemodell m;
  TMenuelage l = ruhe();
  m.Knopf("bstart").down = m.Knopf("bpause").down = true;
  l.kernLaeuft = true;
  m.UpdateMenuItems(l);  // while running they stay as run control set them
  EXPECT_TRUE(m.Knopf("bstart").down);
  EXPECT_TRUE(m.Knopf("bstop").enabled);
  m.Knopf("sgeschwindigkeit").enabled = false;
  m.UpdateMenuItems(l);
  EXPECT_FALSE(m.Knopf("sgeschwindigkeit").enabled);
  l.kernLaeuft = false;
  m.UpdateMenuItems(l);
  for (const char* b : {"bstart", "bpause", "beinzelschritt", "bstop"})
    EXPECT_FALSE(m.Knopf(b).enabled);
  EXPECT_FALSE(m.Knopf("bstart").down);
  EXPECT_FALSE(m.Knopf("bpause").down);
  EXPECT_TRUE(m.Knopf("sgeschwindigkeit").enabled);
  l.auswahl = true;
  m.UpdateMenuItems(l);
  EXPECT_FALSE(m.Knopf("sgeschwindigkeit").enabled);
}

// The callback counts how often the output window's own state is refreshed.
TEST(Menuemodell, OutputWindowItemsAndClipboardButtons) {
  TMenuemodell m;
  TMenuelage l = ruhe();
  int aufrufe = 0;
  auto ausgabe = [&] { ++aufrufe; };
  // Not in edit mode: the window's editing items go off, and so do the buttons.
  l.aktivesImEditiermodus = false;
  m.UpdateMenuItems(l, ausgabe);
  EXPECT_EQ(aufrufe, 1);
  for (const char* i : {"mLoeschen_Ausgaben", "mAusschneiden2", "mKopieren2", "mEinfuegen2"})
    EXPECT_FALSE(an(m, i)) << i;
  EXPECT_FALSE(m.Knopf("bkopieren").enabled);
  // In edit mode they keep what the window set; paste needs the current group shown.
  for (const char* i : {"mLoeschen_Ausgaben", "mAusschneiden2", "mKopieren2", "mEinfuegen2"})
    m.Punkt(i).enabled = true;
  l.aktivesImEditiermodus = true;
  l.aktuelleGruppeSichtbar = false;
  m.UpdateMenuItems(l, ausgabe);
  EXPECT_TRUE(m.Knopf("bausschneiden").enabled);
  EXPECT_TRUE(m.Knopf("bkopieren").enabled);
  EXPECT_FALSE(m.Knopf("beinfuegen").enabled);
  // Asked by the output window itself: its own state is not run again.
  l.absenderIstAusgabefenster = true;
  m.UpdateMenuItems(l, ausgabe);
  // The count stays at 2, because the third call came from the output window itself.
  EXPECT_EQ(aufrufe, 2);
  // The editor's items drive the buttons for an editor.
  l.aktivesKind = FensterartEditor;
  m.Punkt("mKopieren1").enabled = false;
  m.UpdateMenuItems(l, ausgabe);
  EXPECT_TRUE(m.Knopf("bausschneiden").enabled);
  EXPECT_FALSE(m.Knopf("bkopieren").enabled);
  EXPECT_FALSE(an(m, "mScreenshotspeichern"));
  // Nothing while painting is locked, a run goes on, or for the start values.
  for (int fall = 0; fall < 3; ++fall) {
    TMenuelage x = l;
    if (fall == 0) x.zeichnenGesperrt = true;
    if (fall == 1) x.kernLaeuft = true;
    if (fall == 2) x.aktivesKind = FensterartStartwerte;
    m.UpdateMenuItems(x, ausgabe);
    EXPECT_FALSE(m.Knopf("bausschneiden").enabled) << fall;
  }
}

// The grid item needs edit mode, the first window in edit mode and the image buffer. Without the
// buffer it is both disabled and unchecked, while the grid button's pressed state follows
// gitterAnzeigen alone.
TEST(Menuemodell, GridWindowsAndLayers) {
  TMenuemodell m;
  TMenuelage l = ruhe();
  l.editiermodus = true;
  l.erstesImEditiermodus = true;
  l.gitterAnzeigen = true;
  m.UpdateMenuItems(l);
  EXPECT_TRUE(an(m, "mGitteranzeigen"));
  EXPECT_TRUE(m.Punkt("mGitteranzeigen").checked);
  EXPECT_TRUE(m.Knopf("bgitteranzeigen").down);
  l.bildzwischenspeicher = false;
  m.UpdateMenuItems(l);
  EXPECT_FALSE(an(m, "mGitteranzeigen"));
  EXPECT_FALSE(m.Punkt("mGitteranzeigen").checked);
  EXPECT_FALSE(an(m, "mGitterEigenschaften"));
  l.bildzwischenspeicher = true;
  l.erstesImEditiermodus = false;
  m.UpdateMenuItems(l);
  EXPECT_FALSE(an(m, "mGitteranzeigen"));
  EXPECT_TRUE(m.Knopf("bgitteranzeigen").down);

  // Three output windows, the middle one current, with three layers on the last.
  l.ausgabefenster = 3;
  l.aktuellesAusgabefenster = 1;
  l.ebenenAnzahl = 3;
  l.aktuelleEbene = 2;
  m.UpdateMenuItems(l);
  EXPECT_TRUE(m.Knopf("bAndereFenster").enabled);
  EXPECT_TRUE(m.Knopf("bAusgabefensterVorher").enabled);
  EXPECT_TRUE(m.Knopf("bAusgabefensterNachher").enabled);
  EXPECT_TRUE(m.Knopf("bEbenenGruppen").enabled);
  EXPECT_TRUE(m.Knopf("bEbenenGruppeHoch").enabled);
  EXPECT_FALSE(m.Knopf("bEbenenGruppeRunter").enabled);
  EXPECT_TRUE(an(m, "mAusgabefensterReihenfolgeaendern"));
  // With index 2 current, bAusgabefensterVorher goes off and bAusgabefensterNachher stays on; a
  // single layer turns off every layer-group button.
  l.aktuellesAusgabefenster = 2;
  l.ebenenAnzahl = 1;
  l.aktuelleEbene = 0;
  m.UpdateMenuItems(l);
  EXPECT_FALSE(m.Knopf("bAusgabefensterVorher").enabled);
  EXPECT_TRUE(m.Knopf("bAusgabefensterNachher").enabled);
  EXPECT_FALSE(m.Knopf("bEbenenGruppen").enabled);
  EXPECT_FALSE(m.Knopf("bEbenenGruppeHoch").enabled);
  // No output window at all: no layers menu, no reordering.
  l.ausgabefenster = 0;
  l.aktuellesVorhanden = false;
  m.UpdateMenuItems(l);
  EXPECT_FALSE(an(m, "mebenen"));
  EXPECT_FALSE(m.Knopf("bAndereFenster").enabled);
  EXPECT_FALSE(an(m, "mAusgabefensterReihenfolgeaendern"));
  EXPECT_FALSE(an(m, "mGitteranzeigen"));
}

// ErstellungFreigaben(true) makes the model-editor items available. The video item also needs
// projektpfadGesetzt, and auswahl turns bwirkonladen off. Passing false keeps those items off,
// while save-as stays on.
TEST(Menuemodell, ProjectPathAndModelEditorItems) {
  TMenuemodell m;
  TMenuelage l = ruhe();
  m.ErstellungFreigaben(true);
  m.UpdateMenuItems(l);
  EXPECT_FALSE(an(m, "mVideoclipstarten_runtime"));
  EXPECT_TRUE(m.Knopf("bwirkonladen").enabled);
  l.projektpfadGesetzt = true;
  l.auswahl = true;
  m.UpdateMenuItems(l);
  EXPECT_TRUE(an(m, "mProjektInfostarten"));
  EXPECT_TRUE(an(m, "mVideoclipstarten_runtime"));
  EXPECT_FALSE(m.Knopf("bwirkonladen").enabled);
  TMenuemodell ohne;
  ohne.ErstellungFreigaben(false);
  ohne.UpdateMenuItems(ruhe());
  EXPECT_FALSE(an(ohne, "mWirkonladen4"));
  EXPECT_FALSE(an(ohne, "mexterneskernprg2"));
  EXPECT_FALSE(ohne.Knopf("bwirkonladen").enabled);
  EXPECT_TRUE(an(ohne, "mspeichernunter"));
}

// Slot 0 is not used and the count is 3, so the slots are listed newest first: mdatei1 shows slot
// 3 and mdatei3 shows slot 1. The runtime items mirror these, items past the count are hidden, and
// a count of 0 also hides the separator.
TEST(Menuemodell, RecentFiles) {
  TMenuemodell m;
  std::array<std::string, 6> d = {"", "c:\\a.prj", "c:\\b.prj", "c:\\c.prj", "N/A", "N/A"};
  m.LetzteDateienZeigen(d, 3);
  EXPECT_TRUE(m.Punkt("mdateistrich").visible);
  EXPECT_EQ(m.Punkt("mdatei1").text, "&1 c:\\c.prj");
  EXPECT_EQ(m.Punkt("mdatei3").text, "&3 c:\\a.prj");
  EXPECT_EQ(m.Punkt("mDatei2_runtime").text, "&2 c:\\b.prj");
  EXPECT_FALSE(m.Punkt("mdatei4").visible);
  m.LetzteDateienZeigen(d, 0);
  EXPECT_FALSE(m.Punkt("mdateistrich").visible);
  EXPECT_FALSE(m.Punkt("mdatei1").visible);
}
