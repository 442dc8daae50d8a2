/*
 * Keeps the whole menu tree and the toolbar button states as plain data, with no widgets. Every
 * entry is added once under a unique name with the name of its parent menu; entries are stored in
 * registration order in `punkte_`, and `index_` maps each name to its position. The constructor
 * builds the menus of both the development and the immediate-start mode. `MenueleisteAufbauen`
 * then picks which top-level menus form the bar for a window kind and moves the shortcut keys onto
 * the items of the active mode. `UpdateMenuItems` sets enabled, checked and down states from a
 * `TMenuelage` snapshot, and `LetzteDateienZeigen`, `ErstellungFreigaben` and `WirkonFreigaben`
 * change single groups of entries.
 */
#include "qubra/base/menuezustand.h"

#include <algorithm>
#include <stdexcept>

#include "qubra/base/lvutils.h"

namespace qubra {

namespace {

// Top-level menus of the development mode and of the immediate-start mode.
const char* const kEntwicklungsmenues[] = {"mdatei",
                                           "mbearbeiten_standard",
                                           "mBearbeiten_Editor",
                                           "mBearbeiten_RangeVars",
                                           "mBearbeiten_Ausgaben",
                                           "mOptionen_Editor",
                                           "mOptionen_RangeVars",
                                           "mEingaben",
                                           "mAusgaben_Standard",
                                           "mAusgaben_Ausgaben",
                                           "mAnimation_Ausgaben",
                                           "mVerbinden_Ausgaben"};
// `UpdateMenuItems` enables these immediate-start menus on `!P` alone, while the development menus
// above also need `!R`, so they stay usable while the core program runs.
const char* const kRuntimemenues[] = {"mdatei_runtime", "mBearbeiten_standard_runtime",
                                      "mBearbeiten_ausgaben_runtime", "mEingaben_runtime",
                                      "mAusgaben_ausgaben_runtime"};

// The fifteen drawing-element creation items.
const char* const kErzeugung[][2] = {
    {"mLinie", "Neue &Linie"},
    {"mRechteck", "Neues &Rechteck"},
    {"mDreieck", "Neues &Dreieck"},
    {"mKreis", "Neuer &Kreis"},
    {"mVektor", "Neuer &Vektor"},
    {"mBreitpfeil", "Neuer Breit&pfeil"},
    {"mFeder", "Neue &Feder"},
    {"mBitmap", "Neues &Bitmap"},
    {"mBenutzerdefiniertesBitmap", "Neues benut&zerdefiniertes Bitmap"},
    {"mUhr", "Neue &Uhr"},
    {"mText", "Neuer &Text"},
    {"mSkala", "Neue Sk&ala"},
    {"mVideo", "Neues V&ideo"},
    {"mRechteckkette", "Neue Rechte&ckkette"},
    {"mReihenvektor", "Neuer Rei&henvektor"},
};

// The same text is shared by the four items `mWirkonladen1`..`mWirkonladen4`, one in each form of
// the Bearbeiten menu. The loops that enable them count k from 1 to 4, so the numeric suffixes
// must stay 1..4.
const char* const kWirkonLaden = "&Wirkon laden";
const char* const kExternesKernprogramm = "E&xternes Kernprogramm übernehmen";

}  // namespace

// A duplicate name throws before anything is stored, so `index_` and `punkte_` stay in step. The
// index keeps a position, not an address, because `push_back` may move the vector's elements.
void TMenuemodell::neu(TMenuepunkt p) {
  if (index_.count(p.name)) throw std::logic_error("doppelter Menuepunkt " + p.name);
  index_.emplace(p.name, punkte_.size());
  punkte_.push_back(std::move(p));
}

// An empty `in` makes a top-level menu. `Hauptmenue` and `KuerzelWirksam` walk up the `menue`
// fields until they reach such an entry.
void TMenuemodell::menue(const std::string& name, const std::string& in, const std::string& text) {
  TMenuepunkt p;
  p.name = name;
  p.menue = in;
  p.text = text;
  p.istMenue = true;
  neu(std::move(p));
}

// `k` is the shortcut text stored with the item. `MenueleisteAufbauen` later overwrites it per
// mode and window kind.
void TMenuemodell::punkt(const std::string& name, const std::string& in, const std::string& text,
                         const std::string& k) {
  TMenuepunkt p;
  p.name = name;
  p.menue = in;
  p.text = text;
  p.kuerzel = k;
  neu(std::move(p));
}

// Unnamed separators get a generated name from one counter shared by all menus. For example, the
// first call `trenner("mdatei")` yields "mdatei_strich1" and the following
// `trenner("mModulladen")` yields "mModulladen_strich2". A name is given only where other code
// must find the separator again.
void TMenuemodell::trenner(const std::string& in, const std::string& name) {
  TMenuepunkt p;
  p.name = name.empty() ? in + "_strich" + std::to_string(++trennerZaehler_) : name;
  p.menue = in;
  p.istTrenner = true;
  neu(std::move(p));
}

// Call order sets the order of items within each menu. Parents are not checked when an item is
// added, but `Punkt` lookups while walking up the tree throw if a parent name was never
// registered.
TMenuemodell::TMenuemodell() {
  // ---- "&Datei", development mode ----
  menue("mdatei", "", "&Datei");
  punkt("mneu", "mdatei", "&Neu");
  punkt("moeffnen", "mdatei", "&Öffnen...");
  punkt("mspeichern", "mdatei", "&Speichern");
  punkt("mspeichernunter", "mdatei", "Speichern &unter...");
  punkt("mMitKernspeichernunter", "mdatei", "Mit &Kern speichern unter...");
  trenner("mdatei");
  menue("mModulspeichern", "mdatei", "&Modul speichern");
  punkt("mskernprogramm", "mModulspeichern", "Kernprogramm");
  punkt("msBereichsgrenzen", "mModulspeichern", "Bereichsgrenzen");
  punkt("msAktivesAusgabefenster", "mModulspeichern", "Aktives Ausgabefenster");
  punkt("msMessdaten", "mModulspeichern", "Meßdaten (QUBRA-Format)");
  punkt("msMessdatenexportieren", "mModulspeichern", "Meßdaten (CSV-Format)");
  punkt("msSerielleMessdaten", "mModulspeichern", "Serielle Meßdaten (QUBRA-Format)");
  punkt("msSerielleMessdatenExportieren", "mModulspeichern", "Serielle Meßdaten (CSV-Format)");
  menue("mModulladen", "mdatei", "Modul &laden");
  punkt("mlKernprogramm", "mModulladen", "Kernprogramm");
  punkt("mlBereichsgrenzen", "mModulladen", "Bereichsgrenzen");
  punkt("mlAusgabefenster", "mModulladen", "Ausgabefenster");
  punkt("mlMessdaten", "mModulladen", "Meßdaten");
  punkt("mlSerielleMessdaten", "mModulladen", "Serielle Meßdaten");
  trenner("mModulladen");
  punkt("mlAltesKernprogrammaktivieren", "mModulladen", "Letztes Kernprogramm aktivieren");
  punkt("mlAlteMessdatenaktivieren", "mModulladen", "Letzte Meßdaten aktivieren");
  punkt("mlAlteserielleMessdatenaktivieren", "mModulladen", "Letzte serielle Meßdaten aktivieren");
  trenner("mdatei");
  punkt("mProjektBemerkungeneditieren", "mdatei", "Pro&jekt-Bemerkungen editieren...");
  punkt("mProjektInfostarten", "mdatei", "Projekt-&Info starten...");
  punkt("mVideoclipstarten", "mdatei", "&Videoclip starten...");
  trenner("mdatei");
  punkt("mdrucken", "mdatei", "Aktives Fenster &drucken");
  punkt("mdruckereinrichten", "mdatei", "Drucker &einrichten...");
  punkt("mScreenshotspeichern", "mdatei", "S&creenshot speichern unter...");
  trenner("mdatei");
  punkt("mQUBRAEigenschaften", "mdatei", "QUBRA-Einstellungen...");
  punkt("mSerielleGeraetedefinieren", "mdatei", "Serielle &Geräte definieren...");
  punkt("mCASSYSEinstellungen", "mdatei", "CASSY-S-Einstellungen...");
  trenner("mdatei");
  // The F2 given here holds only until `MenueleisteAufbauen` assigns the mode's shortcuts.
  punkt("mmodus", "mdatei", "&Zum Sofortstart-Modus wechseln", "F2");
  // Named so that `LetzteDateienZeigen` can show it only when there are recent files.
  trenner("mdatei", "mdateistrich");
  // Five recent-file slots "mdatei1".."mdatei5" with placeholder texts "&1".."&5". They are hidden
  // below until `LetzteDateienZeigen` fills them.
  for (int k = 1; k <= 5; ++k)
    punkt("mdatei" + std::to_string(k), "mdatei", "&" + std::to_string(k));
  trenner("mdatei");
  punkt("mbeenden", "mdatei", "&Beenden", "Alt+F4");

  // ---- "&Datei", immediate-start mode ----
  menue("mdatei_runtime", "", "&Datei");
  punkt("moeffnen_runtime", "mdatei_runtime", "&Öffnen...");
  trenner("mdatei_runtime");
  punkt("mProjektInfostarten_runtime", "mdatei_runtime", "Projekt-&Info starten...");
  punkt("mVideoclipstarten_runtime", "mdatei_runtime", "&Videoclip starten...");
  trenner("mdatei_runtime");
  punkt("mDrucken_runtime", "mdatei_runtime", "Aktives Fenster &drucken");
  punkt("mDruckereinrichten_runtime", "mdatei_runtime", "Drucker &einrichten...");
  punkt("mScreenshotspeichern_runtime", "mdatei_runtime", "S&creenshot speichern unter...");
  trenner("mdatei_runtime");
  punkt("mQUBRAEinstellungen_runtime", "mdatei_runtime", "QUBRA-Einstellungen...");
  trenner("mdatei_runtime");
  punkt("mmodus_runtime", "mdatei_runtime", "&Zum Entwicklungs-Modus wechseln");
  trenner("mdatei_runtime", "mDateistrich_runtime");
  // These names use a capital D ("mDatei1_runtime"). The constructor's hiding loop and
  // `LetzteDateienZeigen` build the same spelling, so all three places must change together.
  for (int k = 1; k <= 5; ++k)
    punkt("mDatei" + std::to_string(k) + "_runtime", "mdatei_runtime", "&" + std::to_string(k));
  trenner("mdatei_runtime");
  punkt("mBeenden_runtime", "mdatei_runtime", "&Beenden");

  // ---- "&Bearbeiten" in its forms ----
  menue("mbearbeiten_standard", "", "&Bearbeiten");
  // The enabled state of this first copy also decides the `bwirkonladen` button in
  // `UpdateMenuItems`.
  punkt("mWirkonladen1", "mbearbeiten_standard", kWirkonLaden);
  punkt("mexterneskernprg1", "mbearbeiten_standard", kExternesKernprogramm);

  menue("mBearbeiten_Editor", "", "&Bearbeiten");
  punkt("mRueckgaengig", "mBearbeiten_Editor", "&Rückgängig", "Alt+Backspace");
  trenner("mBearbeiten_Editor");
  punkt("mAusschneiden1", "mBearbeiten_Editor", "&Ausschneiden", "Shift+Del");
  punkt("mKopieren1", "mBearbeiten_Editor", "&Kopieren", "Ctrl+Ins");
  punkt("mEinfuegen1", "mBearbeiten_Editor", "&Einfügen", "Shift+Ins");
  punkt("mLoeschen", "mBearbeiten_Editor", "&Löschen");
  punkt("mAllesloeschen", "mBearbeiten_Editor", "A&lles löschen", "Ctrl+Del");
  punkt("mallesauswaehlen", "mBearbeiten_Editor", "Alles ausw&ählen");
  trenner("mBearbeiten_Editor");
  punkt("mSuchennach", "mBearbeiten_Editor", "&Suchen nach...");
  punkt("mWeitersuchen", "mBearbeiten_Editor", "&Weitersuchen", "F3");
  punkt("mErsetzen", "mBearbeiten_Editor", "&Ersetzen...");
  trenner("mBearbeiten_Editor");
  punkt("mWirkonladen2", "mBearbeiten_Editor", kWirkonLaden);
  punkt("mexterneskernprg2", "mBearbeiten_Editor", kExternesKernprogramm);

  menue("mBearbeiten_RangeVars", "", "&Bearbeiten");
  menue("mVariablendefinieren", "mBearbeiten_RangeVars", "Variablen &definieren");
  punkt("mNeueVariabledefinieren", "mVariablendefinieren", "&Neue Variable definieren...");
  punkt("mSelbstdefinierteVariableeditieren", "mVariablendefinieren",
        "Selbstdefinierte Variable &editieren...");
  punkt("mSelbstdefinierteVariableloeschen", "mVariablendefinieren",
        "Selbstdefinierte Variable &löschen...");
  punkt("mVariablenlistebereinigen", "mBearbeiten_RangeVars", "&Variablenliste bereinigen");
  trenner("mBearbeiten_RangeVars");
  punkt("mWirkonladen4", "mBearbeiten_RangeVars", kWirkonLaden);
  punkt("mexterneskernprg4", "mBearbeiten_RangeVars", kExternesKernprogramm);

  menue("mBearbeiten_Ausgaben", "", "&Bearbeiten");
  punkt("mLoeschen_Ausgaben", "mBearbeiten_Ausgaben", "&Löschen", "Del");
  punkt("mAusschneiden2", "mBearbeiten_Ausgaben", "&Ausschneiden", "Shift+Del");
  punkt("mKopieren2", "mBearbeiten_Ausgaben", "&Kopieren", "Ctrl+Ins");
  punkt("mEinfuegen2", "mBearbeiten_Ausgaben", "&Einfügen", "Shift+Ins");
  punkt("mNeuzeichnen", "mBearbeiten_Ausgaben", "&Neu zeichnen", "F3");
  // The entry stays registered and can be looked up by name even while it is marked `verborgen`.
  // Its F3 is cleared or restored by `MenueleisteAufbauen`.
  Punkt("mNeuzeichnen").verborgen = true;
  trenner("mBearbeiten_Ausgaben");
  punkt("mWirkonladen3", "mBearbeiten_Ausgaben", kWirkonLaden);
  punkt("mexterneskernprg3", "mBearbeiten_Ausgaben", kExternesKernprogramm);

  menue("mBearbeiten_standard_runtime", "", "&Bearbeiten");
  punkt("mProjektBemerkungenansehen_runtime", "mBearbeiten_standard_runtime",
        "Pro&jekt-Bemerkungen ansehen");

  menue("mBearbeiten_ausgaben_runtime", "", "&Bearbeiten");
  punkt("mNeuzeichnen_runtime", "mBearbeiten_ausgaben_runtime", "&Neu zeichnen", "F3");
  // Same treatment as `mNeuzeichnen` in the development menu. Here F3 is given back only in the
  // immediate-start branch of `MenueleisteAufbauen`.
  Punkt("mNeuzeichnen_runtime").verborgen = true;
  punkt("mProjektBemerkungenansehen2_runtime", "mBearbeiten_ausgaben_runtime",
        "Pro&jekt-Bemerkungen ansehen");

  // ---- "&Optionen" ----
  menue("mOptionen_Editor", "", "&Optionen");
  punkt("mAutofunktionen", "mOptionen_Editor", "&Autofunktionen...");
  punkt("mTextueberpruefung", "mOptionen_Editor", "&Textüberprüfung");

  menue("mOptionen_RangeVars", "", "&Optionen");
  menue("mDatensatzwechseln", "mOptionen_RangeVars", "&Datensatz wechseln");
  punkt("mw1", "mDatensatzwechseln", "&1: Standard");
  punkt("mw2", "mDatensatzwechseln", "&2: Alternative 1");
  punkt("mw3", "mDatensatzwechseln", "&3: Alternative 2");
  // The three data-set choices carry check marks. Nothing in this file ticks them.
  for (const char* w : {"mw1", "mw2", "mw3"}) Punkt(w).ankreuzbar = true;
  punkt("mwDatensatzladen", "mOptionen_RangeVars", "Datensatz &laden...");
  punkt("mwaktuellenDatensatz", "mOptionen_RangeVars", "aktuellen Datensatz &speichern...");
  punkt("maktuellenDatensatzumben", "mOptionen_RangeVars", "&aktuellen Datensatz umbenennen...");
  trenner("mOptionen_RangeVars");
  // The two headings only introduce the indented target items below them.
  punkt("mDatensatzkopieren", "mOptionen_RangeVars", "aktuellen Datensatz &kopieren nach...");
  // The heading only labels the indented targets `mk1`..`mk3`, so it is greyed out while they stay
  // selectable.
  Punkt("mDatensatzkopieren").enabled = false;
  punkt("mk1", "mOptionen_RangeVars", "          1:Standard");
  punkt("mk2", "mOptionen_RangeVars", "          2:Alternative 1");
  punkt("mk3", "mOptionen_RangeVars", "          3:Alternative 2");
  punkt("mDatensatztauschen", "mOptionen_RangeVars", "aktuellen Datensatz &tauschen mit...");
  // Disabled for the same reason as the copy heading; `mt1`..`mt3` are the working entries.
  Punkt("mDatensatztauschen").enabled = false;
  punkt("mt1", "mOptionen_RangeVars", "          1:Standard");
  punkt("mt2", "mOptionen_RangeVars", "          2:Alternative 1");
  punkt("mt3", "mOptionen_RangeVars", "          3:Alternative 2");

  // ---- "&Eingaben" ----
  menue("mEingaben", "", "&Eingaben");
  punkt("mProgrammeditor", "mEingaben", "&Programmeditor", "F5");
  punkt("mKernprogrammErweiterung", "mEingaben", "&Kernprogramm-Erweiterung", "Ctrl+F5");
  punkt("mstartwerte", "mEingaben", "&Startwerte", "F6");
  punkt("mbereichsgrenzen", "mEingaben", "&Bereichsgrenzen", "F7");

  menue("mEingaben_runtime", "", "&Eingaben");
  punkt("mProgrammeditor_runtime", "mEingaben_runtime", "&Programmeditor");
  punkt("mKernprogrammErweiterung_Runtime", "mEingaben_runtime", "&Kernprogramm-Erweiterung");
  punkt("mStartwerte_runtime", "mEingaben_runtime", "&Startwerte");
  punkt("mBereichsgrenzen_runtime", "mEingaben_runtime", "&Bereichsgrenzen");

  // ---- "&Ausgaben" ----
  menue("mAusgaben_Standard", "", "&Ausgaben");
  punkt("mNeuesAusgabefenster1", "mAusgaben_Standard", "&Neues Ausgabefenster");
  punkt("mBildzwischenspeicher", "mAusgaben_Standard", "B&ildzwischenspeicher");

  menue("mAusgaben_Ausgaben", "", "&Ausgaben");
  punkt("mNeuesAusgabefenster2", "mAusgaben_Ausgaben", "&Neues Ausgabefenster");
  punkt("mBildzwischenspeicher2", "mAusgaben_Ausgaben", "B&ildzwischenspeicher");
  trenner("mAusgaben_Ausgaben");
  punkt("mEditieren_gr", "mAusgaben_Ausgaben", "&Editieren", "Ctrl+E");
  punkt("mAusgabefensterOptionen", "mAusgaben_Ausgaben", "Ausgabefenster-&Optionen...");
  punkt("mHintergrundbildexportieren", "mAusgaben_Ausgaben", "&Hintergrundbild exportieren...");
  punkt("mStempeln", "mAusgaben_Ausgaben", "&Stempeln...");
  trenner("mAusgaben_Ausgaben");
  punkt("mGitteranzeigen", "mAusgaben_Ausgaben", "Gi&tter anzeigen");
  punkt("mGitterEigenschaften", "mAusgaben_Ausgaben", "Gitter-Eigenscha&ften...");
  trenner("mAusgaben_Ausgaben");
  punkt("mgraphendatenimmerzeichnen", "mAusgaben_Ausgaben", "Graphen&daten immer zeichnen");
  punkt("mdialogfuergraphikdatenablage", "mAusgaben_Ausgaben", "&Dialog für Graphik-Datenablage");
  punkt("mGraphendatenimmeraktualisieren", "mAusgaben_Ausgaben",
        "&Graphendaten immer aktualisieren");

  menue("mAusgaben_ausgaben_runtime", "", "&Ausgaben");
  punkt("mstempeln_runtime", "mAusgaben_ausgaben_runtime", "&Stempeln...");
  punkt("mGraphendatenimmerzeichnen_runtime", "mAusgaben_ausgaben_runtime",
        "Graphen&daten immer zeichnen");

  // ---- "A&nimation" ----
  menue("mAnimation_Ausgaben", "", "A&nimation");
  // Registers the fifteen creation items from the table in table order, each able to show a check
  // mark.
  for (const auto& e : kErzeugung) {
    punkt(e[0], "mAnimation_Ausgaben", e[1]);
    Punkt(e[0]).ankreuzbar = true;
  }
  trenner("mAnimation_Ausgaben");
  menue("mSchieberSchalter", "mAnimation_Ausgaben", "S&chieber/Schalter/Taster");
  punkt("mSchieber", "mSchieberSchalter", "Neuer S&chieber");
  punkt("mSchalter", "mSchieberSchalter", "Neuer &Schalter");
  punkt("mTaster", "mSchieberSchalter", "Neuer &Taster");
  punkt("mGrossanzeige", "mAnimation_Ausgaben", "Neue Groß&anzeige");
  punkt("mGraphendarstellung", "mAnimation_Ausgaben", "Neues &Graphenfenster");
  punkt("mBalkendarstellung", "mAnimation_Ausgaben", "Neue &Balkendarstellung");
  punkt("mZeigerinstrument", "mAnimation_Ausgaben", "Neues &Zeigerinstrument");
  trenner("mAnimation_Ausgaben");
  punkt("mBeziehungenzeigen2", "mAnimation_Ausgaben", "Beziehungen &zeigen");
  punkt("mEditieren", "mAnimation_Ausgaben", "&Editieren");
  trenner("mAnimation_Ausgaben");
  punkt("manimationselementeuebersicht", "mAnimation_Ausgaben", "Elemente-&Übersicht...", "F8");
  punkt("mtoolleiste", "mAnimation_Ausgaben", "T&ool-Leiste...", "Ctrl+F8");

  // ---- "&Verbinden" (kept in the bar of the output window, not shown) ----
  menue("mVerbinden_Ausgaben", "", "&Verbinden");
  // The menu is hidden in the model as a whole. Its items are still registered and can be looked
  // up or enabled by name.
  Punkt("mVerbinden_Ausgaben").visible = false;
  punkt("mVerbindenFixiert", "mVerbinden_Ausgaben", "&fixiert");
  punkt("mVerbindenRelativ", "mVerbinden_Ausgaben", "&relativ");
  // Only the relative mode is hidden; the other four binding modes stay visible.
  Punkt("mVerbindenRelativ").visible = false;
  punkt("mVerbindenAbsolut", "mVerbinden_Ausgaben", "&absolut");
  punkt("mVerbindenKonstanteForm", "mVerbinden_Ausgaben", "&konstante Form");
  punkt("mVerbindenNachlaeufer", "mVerbinden_Ausgaben", "Nach&läufer");

  // ---- "&Prog-Lauf" ----
  menue("mprogLauf", "", "&Prog-Lauf");
  punkt("mstart_original", "mprogLauf", "Start als &Original", "F9");
  punkt("mstart_reproduktion", "mprogLauf", "Start als &Reproduktion", "F10");
  punkt("mstart_modell", "mprogLauf", "Start als &Modell", "F11");
  trenner("mprogLauf");
  punkt("mErneutstarten", "mprogLauf", "&Projekt aktivieren", "F12");

  // ---- "&Fenster" (the window list follows the items) ----
  menue("mfenster", "", "&Fenster");
  punkt("mueberlappend", "mfenster", "&Überlappend");
  punkt("mnebeneinander", "mfenster", "&Nebeneinander");
  trenner("mfenster");
  punkt("mAusgabefensterReihenfolgeaendern", "mfenster", "Ausgabefenster-&Reihenfolge ändern");
  punkt("mAusgabefensterReihenfolgewiederherstellen", "mfenster",
        "Ausgabefenster-Reihenfolge &wiederherstellen");

  // ---- "&Ebenen" (the layer window adds the layers after these entries) ----
  menue("mebenen", "", "&Ebenen");
  punkt("mEbenenFenster", "mebenen", "&Ebenen-Fenster...", "F4");
  trenner("mebenen", "mEbenenstrich");

  // ---- "&?" ----
  menue("mhilfe", "", "&?");
  punkt("mindex", "mhilfe", "Inde&x");
  punkt("mHilfeverwenden", "mhilfe", "&Hilfe verwenden");
  trenner("mhilfe");
  punkt("mInfoueber", "mhilfe", "&Info über...");

  // Check marks.
  for (const char* n : {"mBildzwischenspeicher", "mBildzwischenspeicher2", "mGitteranzeigen",
                        "mgraphendatenimmerzeichnen", "mGraphendatenimmerzeichnen_runtime",
                        "mdialogfuergraphikdatenablage", "mGraphendatenimmeraktualisieren"})
    Punkt(n).ankreuzbar = true;
  // State of the form: painting through the buffer, graph data kept up to date.
  Punkt("mBildzwischenspeicher").checked = Punkt("mBildzwischenspeicher2").checked = true;
  // The two buffer items and this update item start checked. `UpdateMenuItems` changes none of
  // these three marks.
  Punkt("mGraphendatenimmeraktualisieren").checked = true;
  // Hidden until the recent-file list fills them.
  for (const char* n : {"mdateistrich", "mDateistrich_runtime"}) Punkt(n).visible = false;
  // Both recent-file rows start hidden, in the development and the immediate-start menu alike.
  for (int k = 1; k <= 5; ++k) {
    Punkt("mdatei" + std::to_string(k)).visible = false;
    Punkt("mDatei" + std::to_string(k) + "_runtime").visible = false;
  }
  // Enabled by the main window's creation.
  for (const char* n : {"mspeichern", "mspeichernunter", "mskernprogramm", "msBereichsgrenzen",
                        "msAktivesAusgabefenster"})
    Punkt(n).enabled = false;
  // Disables all four copies of the two Bearbeiten items. `WirkonFreigaben` is what enables them
  // again.
  for (int k = 1; k <= 4; ++k) {
    Punkt("mWirkonladen" + std::to_string(k)).enabled = false;
    Punkt("mexterneskernprg" + std::to_string(k)).enabled = false;
  }

  // Creates every button state the model knows, with default `TKnopfzustand` values. `Knopf`
  // throws for any name not in this list, so a new button must be added here first.
  for (const char* b : {"bdrucken",
                        "boriginal",
                        "breproduktion",
                        "bmodell",
                        "berneutstarten",
                        "bstart",
                        "bpause",
                        "beinzelschritt",
                        "bstop",
                        "bladen",
                        "bspeichern",
                        "bbeenden",
                        "bmodus",
                        "bscreenshot",
                        "bwirkonladen",
                        "bausschneiden",
                        "bkopieren",
                        "beinfuegen",
                        "bgitteranzeigen",
                        "bAndereFenster",
                        "bEbenenGruppen",
                        "bEbenenGruppeHoch",
                        "bEbenenGruppeRunter",
                        "bAusgabefensterVorher",
                        "bAusgabefensterNachher",
                        "sgeschwindigkeit"})
    knoepfe_.emplace(b, TKnopfzustand{});
  // The reproduction start button starts pressed. Save starts disabled until
  // `ErstellungFreigaben`.
  knoepfe_["breproduktion"].down = true;
  knoepfe_["bspeichern"].enabled = false;
}

// Throws `std::out_of_range` for an unknown name instead of creating an entry. Use `PunktSuchen`
// when absence is expected.
TMenuepunkt& TMenuemodell::Punkt(std::string_view name) {
  const auto it = index_.find(name);
  if (it == index_.end()) throw std::out_of_range("unbekannter Menuepunkt " + std::string(name));
  return punkte_[it->second];
}

// Reuses the non-const lookup, which only reads, so a single lookup path serves both overloads.
const TMenuepunkt& TMenuemodell::Punkt(std::string_view name) const {
  return const_cast<TMenuemodell*>(this)->Punkt(name);
}

// Same lookup as `Punkt`, but returns nullptr instead of throwing for an unknown name.
const TMenuepunkt* TMenuemodell::PunktSuchen(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : &punkte_[it->second];
}

// Follows parent names up to the top-level menu. For example, "mNeueVariabledefinieren" leads to
// "mVariablendefinieren", then to "mBearbeiten_RangeVars", whose empty `menue` ends the walk, so
// that name is returned. For a top-level name the name itself comes back.
std::string TMenuemodell::Hauptmenue(std::string_view name) const {
  const TMenuepunkt* p = &Punkt(name);
  while (!p->menue.empty()) p = &Punkt(p->menue);
  return p->name;
}

// Linear search over the bar that `MenueleisteAufbauen` last built. Before the first build the bar
// is empty, so this is false for every menu.
bool TMenuemodell::InLeiste(std::string_view hauptmenue) const {
  return std::find(leiste_.begin(), leiste_.end(), hauptmenue) != leiste_.end();
}

// A shortcut counts only when every menu above the item is enabled and its top-level menu is in
// the current bar. The item's own enabled state is not tested. For example, `mWeitersuchen` passes
// only if `mBearbeiten_Editor` is enabled and in the bar, which in the development mode happens
// for window kind 2. A top-level name returns `InLeiste` of itself without any enabled check.
bool TMenuemodell::KuerzelWirksam(std::string_view name) const {
  const TMenuepunkt* p = &Punkt(name);
  while (!p->menue.empty()) {
    p = &Punkt(p->menue);
    if (!p->enabled) return false;
  }
  return InLeiste(p->name);
}

// Throws `std::out_of_range` for names outside the list built in the constructor.
TKnopfzustand& TMenuemodell::Knopf(std::string_view name) {
  const auto it = knoepfe_.find(name);
  if (it == knoepfe_.end()) throw std::out_of_range("unbekannter Knopf " + std::string(name));
  return it->second;
}

// Every call starts from the same base: the five editing and animation shortcuts are blanked, the
// slider submenu is disabled and the bar is emptied. Then the branch for the mode sets only what
// that mode needs, so results do not depend on earlier calls. An `art` outside 1..5 leaves the bar
// empty.
void TMenuemodell::MenueleisteAufbauen(std::uint8_t art, bool entwicklungsmodus) {
  Fensterart = art;
  for (const char* n : {"manimationselementeuebersicht", "mEbenenFenster", "mtoolleiste",
                        "mEditieren_gr", "mEditieren"})
    kuerzel(n, "");
  enabled("mSchieberSchalter", false);
  leiste_.clear();

  const char* const fensterbefehle[] = {"mnebeneinander", "mueberlappend",
                                        "mAusgabefensterReihenfolgeaendern",
                                        "mAusgabefensterReihenfolgewiederherstellen"};
  // The other mode's shortcuts are blanked before this mode's keys are set, so each of F2, F5..F7
  // and Alt+F4 ends up only on the development item. The window-arrangement commands are enabled
  // only in this mode.
  if (entwicklungsmodus) {
    for (const char* n :
         {"mmodus_runtime", "mBeenden_runtime", "mNeuzeichnen_runtime", "mProgrammeditor_runtime",
          "mKernprogrammErweiterung_Runtime", "mStartwerte_runtime", "mBereichsgrenzen_runtime"})
      kuerzel(n, "");
    kuerzel("mmodus", "F2");
    kuerzel("mbeenden", "Alt+F4");
    kuerzel("mProgrammeditor", "F5");
    kuerzel("mKernprogrammErweiterung", "Ctrl+F5");
    kuerzel("mstartwerte", "F6");
    kuerzel("mbereichsgrenzen", "F7");
    kuerzel("mWeitersuchen", "");
    kuerzel("mNeuzeichnen", "");
    for (const char* n : fensterbefehle) enabled(n, true);

    // For these kinds the clipboard, delete, redraw and find shortcuts are blanked; kind 2 then
    // gets the editor's Ctrl+X/C/V and F3 back. `mWeitersuchen` and `mNeuzeichnen` were already
    // blanked above, so listing them again changes nothing.
    if (art == 1 || art == 2 || art == 4 || art == 5) {
      for (const char* n :
           {"mAusschneiden1", "mLoeschen_Ausgaben", "mAusschneiden2", "mKopieren1", "mKopieren2",
            "mEinfuegen1", "mEinfuegen2", "mNeuzeichnen", "mWeitersuchen"})
        kuerzel(n, "");
      if (art == 2) {
        kuerzel("mAusschneiden1", "Ctrl+X");
        kuerzel("mKopieren1", "Ctrl+C");
        kuerzel("mEinfuegen1", "Ctrl+V");
        kuerzel("mWeitersuchen", "F3");
      }
    } else if (art == 3) {
      kuerzel("mLoeschen_Ausgaben", "Del");
      kuerzel("mAusschneiden2", "Ctrl+X");
      kuerzel("mKopieren2", "Ctrl+C");
      kuerzel("mEinfuegen2", "Ctrl+V");
      kuerzel("mNeuzeichnen", "F3");
      kuerzel("mEditieren_gr", "Ctrl+E");
      kuerzel("mEditieren", "Ctrl+Shift+E");
      kuerzel("manimationselementeuebersicht", "F8");
      kuerzel("mtoolleiste", "Ctrl+F8");
      kuerzel("mEbenenFenster", "F4");
      enabled("mSchieberSchalter", true);
    }

    // Kinds 1 and 5 share a bar. Only kind 3 shows the Animation, Verbinden and Ebenen menus, and
    // only kinds 2 and 4 show an Optionen menu.
    switch (art) {
      case 1:
      case 5:
        leiste_ = {"mdatei",    "mbearbeiten_standard",
                   "mEingaben", "mAusgaben_Standard",
                   "mprogLauf", "mfenster",
                   "mhilfe"};
        break;
      case 2:
        leiste_ = {"mdatei",
                   "mBearbeiten_Editor",
                   "mOptionen_Editor",
                   "mEingaben",
                   "mAusgaben_Standard",
                   "mprogLauf",
                   "mfenster",
                   "mhilfe"};
        break;
      case 3:
        leiste_ = {"mdatei",
                   "mBearbeiten_Ausgaben",
                   "mEingaben",
                   "mAusgaben_Ausgaben",
                   "mAnimation_Ausgaben",
                   "mVerbinden_Ausgaben",
                   "mprogLauf",
                   "mfenster",
                   "mebenen",
                   "mhilfe"};
        break;
      case 4:
        leiste_ = {"mdatei",
                   "mBearbeiten_RangeVars",
                   "mOptionen_RangeVars",
                   "mEingaben",
                   "mAusgaben_Standard",
                   "mprogLauf",
                   "mfenster",
                   "mhilfe"};
        break;
      // Any other kind keeps the bar empty, because it was cleared at the start.
      default:
        break;
    }
  } else {
    for (const char* n : {"mmodus", "mbeenden", "mNeuzeichnen", "mProgrammeditor",
                          "mKernprogrammErweiterung", "mstartwerte", "mbereichsgrenzen"})
      kuerzel(n, "");
    for (const char* n : fensterbefehle) enabled(n, false);
    kuerzel("mmodus_runtime", "F2");
    kuerzel("mBeenden_runtime", "Alt+F4");
    kuerzel("mNeuzeichnen_runtime", "F3");
    kuerzel("mProgrammeditor_runtime", "F5");
    kuerzel("mKernprogrammErweiterung_Runtime", "Ctrl+F5");
    kuerzel("mStartwerte_runtime", "F6");
    kuerzel("mBereichsgrenzen_runtime", "F7");
    // Kind 3 in this mode keeps F4 on `mEbenenFenster`, whose `mebenen` menu is part of the kind-3
    // bar below, and Ctrl+Shift+E on `mEditieren`.
    if (art == 3) {
      kuerzel("mEbenenFenster", "F4");
      kuerzel("mEditieren", "Ctrl+Shift+E");
    }

    // Every known kind except 3 shares a single reduced bar. Kind 3 adds the output menu and
    // `mebenen`.
    switch (art) {
      case 1:
      case 2:
      case 4:
      case 5:
        leiste_ = {"mdatei_runtime",    "mBearbeiten_standard_runtime",
                   "mEingaben_runtime", "mprogLauf",
                   "mfenster",          "mhilfe"};
        break;
      case 3:
        leiste_ = {"mdatei_runtime",    "mBearbeiten_ausgaben_runtime",
                   "mEingaben_runtime", "mAusgaben_ausgaben_runtime",
                   "mprogLauf",         "mfenster",
                   "mebenen",           "mhilfe"};
        break;
      default:
        break;
    }
  }
}

// Recomputes the states from the snapshot on each call. Some states are left untouched in certain
// cases (run buttons while R, slider while R without P), so those keep whatever they held before.
// K is true when a compiler is present or `ablaufmodus` differs from 255. The optional callback is
// called only inside the output-window block below.
void TMenuemodell::UpdateMenuItems(const TMenuelage& l, const std::function<void()>& ausgabeMenue) {
  const bool R = l.kernLaeuft, P = l.auswahl, D = l.entwicklung, M = l.kinder;
  const int n = l.ausgabefenster;
  const bool K = l.compilerVorhanden || l.ablaufmodus != 255;

  enabled("mnebeneinander", M && D && !R);
  enabled("mueberlappend", M && D && !R);
  enabled("mdrucken", M);
  enabled("mDrucken_runtime", M);
  // The print button needs child windows, is off during a selection, and is also off while the
  // core runs in the development mode.
  Knopf("bdrucken").enabled = M && !(D && R) && !P;
  enabled("mAusgabefensterReihenfolgeaendern", n >= 2 && D && !R && !P);
  enabled("mAusgabefensterReihenfolgewiederherstellen", n >= 2 && D && !R && !P);
  for (const char* p : {"mProjektInfostarten", "mVideoclipstarten", "mProjektInfostarten_runtime",
                        "mVideoclipstarten_runtime"})
    enabled(p, l.projektpfadGesetzt);

  // The four start buttons need K and no selection. `berneutstarten` is also shown pressed while
  // the core runs.
  for (const char* b : {"boriginal", "breproduktion", "bmodell", "berneutstarten"})
    Knopf(b).enabled = K && !P;
  Knopf("berneutstarten").down = R;
  for (const char* m :
       {"mstart_original", "mstart_reproduktion", "mstart_modell", "mErneutstarten"})
    enabled(m, K);

  // When the core is stopped, the run controls are disabled and released. While it runs, they are
  // left as they were.
  if (!R) {
    for (const char* b : {"bstart", "bpause", "beinzelschritt", "bstop"}) Knopf(b).enabled = false;
    Knopf("bstart").down = false;
    Knopf("bpause").down = false;
  }

  // Development menus lock while the core runs; immediate-start menus lock only during a
  // selection.
  for (const char* m : kEntwicklungsmenues) enabled(m, !R && !P);
  for (const char* m : kRuntimemenues) enabled(m, !P);
  for (const char* m : {"mprogLauf", "mebenen", "mfenster"}) enabled(m, !P);
  Knopf("bbeenden").enabled = !P;
  enabled("mhilfe", !P && !(D && R));
  Knopf("bladen").enabled = !P && !(D && R);
  Knopf("bspeichern").enabled = D && !R && !P;

  // The speed slider has three cases: idle (enabled), selection (disabled) and running without
  // selection (unchanged). For example, R=true and P=false skips both branches.
  if (!R && !P)
    Knopf("sgeschwindigkeit").enabled = true;
  else if (P)
    Knopf("sgeschwindigkeit").enabled = false;

  // Switching modes is blocked during a selection, and in the development mode when there is no
  // compiler and `ablaufmodus` is 255.
  const bool modus = !P && !(D && !l.compilerVorhanden && l.ablaufmodus == 255);
  Knopf("bmodus").enabled = modus;
  enabled("mmodus", modus);
  enabled("mmodus_runtime", modus);

  const bool ausgabeAktiv = l.aktivesKind == FensterartAusgabe;
  enabled("mScreenshotspeichern", !P && ausgabeAktiv);
  Knopf("bscreenshot").enabled = !P && ausgabeAktiv;
  // Follows the state `WirkonFreigaben` last gave `mWirkonladen1`, so that call must come before
  // this one to show up on the button.
  Knopf("bwirkonladen").enabled = Punkt("mWirkonladen1").enabled && !P;

  // The callback runs first and may enable the output clipboard items. If the active output window
  // is not in editing mode, they are then forced off, so this step has the final say.
  if (!l.absenderIstAusgabefenster && ausgabeAktiv) {
    if (ausgabeMenue) ausgabeMenue();
    if (!l.aktivesImEditiermodus)
      for (const char* m : {"mLoeschen_Ausgaben", "mAusschneiden2", "mKopieren2", "mEinfuegen2"})
        enabled(m, false);
  }

  // The clipboard buttons are reset, then copied from the enabled state of the matching menu
  // items. This step must stay after the output block above, which decides those items. Paste on
  // an output window also needs the current group to be visible.
  for (const char* b : {"bausschneiden", "bkopieren", "beinfuegen"}) Knopf(b).enabled = false;
  if (l.aktivesKind != 0 && !l.zeichnenGesperrt && !P && !R) {
    if (ausgabeAktiv) {
      Knopf("bausschneiden").enabled = Punkt("mAusschneiden2").enabled;
      Knopf("bkopieren").enabled = Punkt("mKopieren2").enabled;
      Knopf("beinfuegen").enabled = Punkt("mEinfuegen2").enabled && l.aktuelleGruppeSichtbar;
    } else if (l.aktivesKind == FensterartEditor) {
      Knopf("bausschneiden").enabled = Punkt("mAusschneiden1").enabled;
      Knopf("bkopieren").enabled = Punkt("mKopieren1").enabled;
      Knopf("beinfuegen").enabled = Punkt("mEinfuegen1").enabled;
    }
  }

  const bool Bz = l.bildzwischenspeicher;
  // The grid can be toggled only with the image buffer on, the core stopped, no selection, the
  // development mode, at least one output window, editing mode, and the first window in editing
  // mode. For example, n=0 leaves it disabled.
  const bool gitter = Bz && !R && !P && D && n > 0 && l.editiermodus && l.erstesImEditiermodus;
  enabled("mGitteranzeigen", gitter);
  // The check mark and the pressed state show the grid setting whenever the buffer is on, even
  // while toggling is disabled.
  Punkt("mGitteranzeigen").checked = Bz && l.gitterAnzeigen;
  Knopf("bgitteranzeigen").enabled = gitter;
  Knopf("bgitteranzeigen").down = Bz && l.gitterAnzeigen;
  enabled("mGitterEigenschaften", Bz);

  Knopf("bAndereFenster").enabled = n >= 2 && !P;
  // This must stay after the loop that enabled `mebenen` on `!P`, so that no output windows
  // overrides that.
  if (n == 0) enabled("mebenen", false);
  const bool aktuelles = n > 0 && l.aktuellesVorhanden;
  Knopf("bEbenenGruppen").enabled = aktuelles && l.ebenenAnzahl >= 2 && !P;
  Knopf("bEbenenGruppeHoch").enabled = !P && aktuelles && l.aktuelleEbene > 0;
  // With `ebenenAnzahl` 3 and `aktuelleEbene` 2, "down" is off (2 < 2 fails) and "up" is on (2 >
  // 0).
  Knopf("bEbenenGruppeRunter").enabled = !P && aktuelles && l.aktuelleEbene < l.ebenenAnzahl - 1;
  // With n=3 and `aktuellesAusgabefenster` 0, "Vorher" is on (0 < 2) and "Nachher" is off.
  Knopf("bAusgabefensterVorher").enabled = !P && aktuelles && l.aktuellesAusgabefenster < n - 1;
  Knopf("bAusgabefensterNachher").enabled = !P && aktuelles && l.aktuellesAusgabefenster > 0;
}

// `anzahl` is clamped to 0..5. Slot k shows `dateien[anzahl-k+1]`, so only indices 1..anzahl are
// read and index 0 never is. For example, with anzahl 3, slot 1 shows `dateien[3]`, slot 2
// `dateien[2]` and slot 3 `dateien[1]`. Slots above `anzahl` are hidden, and their text is left as
// before.
void TMenuemodell::LetzteDateienZeigen(const std::array<std::string, 6>& dateien, int anzahl) {
  anzahl = std::clamp(anzahl, 0, 5);
  // Both separators appear as soon as there is one file and vanish at zero.
  Punkt("mdateistrich").visible = Punkt("mDateistrich_runtime").visible = anzahl != 0;
  for (int k = 1; k <= 5; ++k) {
    TMenuepunkt& d = Punkt("mdatei" + std::to_string(k));
    TMenuepunkt& r = Punkt("mDatei" + std::to_string(k) + "_runtime");
    d.visible = r.visible = k <= anzahl;
    if (k > anzahl) continue;
    // The path as written: the file system tells names apart by case. An "&" in it is no
    // accelerator.
    std::string pfad;
    // Each "&" is doubled, so "A&B" becomes "A&&B". The label then reads, for example, "&1 A&&B",
    // where only the leading "&1" acts as an accelerator.
    for (char c : dateien[anzahl - k + 1]) pfad += c == '&' ? std::string("&&") : std::string(1, c);
    d.text = r.text = "&" + std::to_string(k) + " " + pfad;
  }
}

// Enables the save items and the save button that the constructor disabled, then sets the Wirkon
// items through `WirkonFreigaben`.
void TMenuemodell::ErstellungFreigaben(bool wirkon) {
  for (const char* n : {"mspeichern", "mspeichernunter", "mskernprogramm", "msBereichsgrenzen",
                        "msAktivesAusgabefenster"})
    enabled(n, true);
  Knopf("bspeichern").enabled = true;
  WirkonFreigaben(wirkon);
}

// Sets all four copies of both Bearbeiten items together, so whichever Bearbeiten menu is in the
// bar shows the same state.
void TMenuemodell::WirkonFreigaben(bool wirkon) {
  for (int k = 1; k <= 4; ++k) {
    enabled("mWirkonladen" + std::to_string(k), wirkon);
    enabled("mexterneskernprg" + std::to_string(k), wirkon);
  }
}

}  // namespace qubra
