// Cross-cutting state of the main program: folders, temp-folder paths, run flags, window
// placements, the settings file QUBRA.INI and the small shared routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace qubra {

class TListenobjekt;

// ---- Folders and temp-folder paths ----

extern std::string Programmverzeichnis;  // folder of the executable, no trailing separator
extern std::string Tempverzeichnis;      // Windows folder + "/QUBTemp"

extern std::string PfadEditorMsg, PfadRangeMsg, PfadVarMsg, PfadKernExe, PfadTpcstartBat, PfadTErr,
    PfadTempPkp, PfadTempXIPkp, PfadTempXAPkp, PfadTempPwk, PfadTempDat, PfadRangeTmp, PfadRange2tp,
    PfadTempDwk, PfadTempDw2, PfadVarDat, PfadVarTmp, PfadKernarryInc, PfadKerninitInc,
    PfadKernvarsInc, PfadValues, PfadGrafDat, PfadGrafTmp, PfadHilfedatei, PfadMestmp, PfadDatLst,
    PfadLstLst, PfadBemerkungen;
extern std::string PfadVal[5];  // 1..4
extern std::string PfadDat[5];  // 1..4
extern std::string PfadLst[5];  // 1..4

// ---- Run state and shared flags ----

extern std::uint8_t Ablaufmodus;  // 0 Original, 1 Modell, 2 Reproduktion, 255 none
// The kern.exe in the temp folder came with a project file and was not compiled here: it is
// never run (nobody can read what it does), and the next start compiles the project's program.
extern bool KernExeAusDatei;
extern std::uint8_t Startmodus;
extern std::uint32_t KernFenster;  // window handle of the running core program, 0 when none
extern bool ProjektGeaendert;
extern bool ProjektwechselLaeuft;
extern bool Editiermodus;
extern bool MenueaufbauGesperrt;
extern bool ZeichnenGesperrt;
extern bool GraphdatenNeuZeichnen;
extern std::int32_t ReihenfolgeZaehler;
extern bool AblageRollierend;
extern bool GraphenZeichnen[5];
extern std::int32_t Ablagenummer;
extern bool AblagedialogZeigen;
// The start dialog's last drawing choice per storage slot (1..4), shown again next time.
extern bool AblageZeichnenVorgabe[5];
extern bool VorErstemStart;
extern std::uint16_t LetzteBitmapNr;
extern std::uint16_t LetzteReihenvektorNr;
extern std::int32_t Timerintervall;
extern std::int32_t ErweiterungSeite;
// Format version of the opened project file, and of the project after every save.
extern double Projektdateiversion;
// Keeps directly painting output windows from drawing their elements during the run-start
// preparation.
extern bool ElementzeichnenAussetzen;
// The stamp mask of the current animation step: an element with one of these bits in its
// `Stempel` leaves its old image.
extern std::uint8_t Stempelmaske;

// The slider calls of the core program: slot 1..20 (0 unused) with the variable name and the
// slider, switch or push-button element bound to it (nullptr when none).
struct TSchieberEintrag {
  std::string Name;
  TListenobjekt* Element = nullptr;
};
extern TSchieberEintrag Schiebertabelle[21];

// Installation and title.
extern std::string Programmtitel;
extern bool Netzversion;
extern bool CompilerVorhanden;
extern bool WirkonVorhanden;
// The colour-depth keys as the start read them (the display is never switched).
extern bool FarbtiefeAutomatisch;
extern std::int32_t Farbtiefe;

struct TFensterlage {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::uint8_t flag = 0;
};
extern TFensterlage LageHauptfenster, LageBereichsgrenzen, LageStartwerte, LageEditor,
    LageErweiterung;

// Builds every temp-folder path from Tempverzeichnis and Programmverzeichnis.
void PfadeSetzen();

// Every global of this unit back to its start value.
void resetQubglob();
// Every global of the program (all units of the main program and its devices) back to its start
// value, as at program start: those of this folder and those of every unit that registered its
// reset.
void resetProgramState();
// Registers the reset of a unit's globals with resetProgramState (at static initialisation, from
// the unit's own source), so that this folder needs to know no unit above it. Returns true.
bool registerReset(void (*reset)());

// ---- Settings file ----

// Path of QUBRA.INI in the program folder (an existing file of another case is used).
std::string Einstellungsdateiname();

// Value of the first line whose key (text before the first "=") equals `key` byte for byte:
// the text between the first and a second "=". `dflt` when the file or the key is missing.
std::string EinstellungLesen(const std::string& datei, std::string_view key, std::string_view dflt);
// Replaces the first line of the key, removes further ones, appends when missing; rewrites the
// whole file atomically (a new file starts with "[QUBRA]"). False when it could not be written.
// The read and the write happen under the lock of the file's folder (FolderLock), which all
// writers of the file take: a key another process wrote meanwhile is kept.
// A key or value with a line break would make a line of its own: nothing is written then (false).
bool EinstellungSchreiben(const std::string& datei, std::string_view key, std::string_view value);

// The same on QUBRA.INI; writing does nothing in network mode (true).
std::string Einstellung(std::string_view key, std::string_view dflt);
bool EinstellungSpeichern(std::string_view key, std::string_view value);
// As EinstellungSpeichern, but only while the key still holds `bisher`, checked and written in
// one step under the file's lock: a value another program wrote since it was read stays. True
// also when the key held another value (nothing written).
bool EinstellungSpeichernFalls(std::string_view key, std::string_view bisher,
                               std::string_view value);
// What came of a write that depends on the key's value.
enum class Einstellungstausch {
  Getauscht,  // the key held the expected value and holds the new one now
  Anders,     // it held another value (or none): nothing written
  Fehler,     // the file could not be written (reported as EinstellungSpeichern does)
};
// As EinstellungSpeichernFalls, telling which came of it: whoever swaps a value out of the key
// knows that no other program has taken it. In network mode nothing is written (Anders).
Einstellungstausch EinstellungTauschen(std::string_view key, std::string_view bisher,
                                       std::string_view value);
// Takes the key's value and leaves `frei` in its place: the value returned is the one freed,
// compared and freed in one step under the file's lock, so that of the programs that take or
// swap out the same value exactly one has it. `frei` when the key held it or is missing, or when
// the file could not be written. In network mode the value is only read.
std::string EinstellungNehmen(std::string_view key, std::string_view frei);

// The key of the settings file through which this account's second starts hand a project over
// to its running program. Teachers of a class who share one program folder share its settings
// file, but each account's starts reach only its own programs: the folder's owner keeps "Zu
// ladendes Projekt", every other account has a key of its own, named after its account number
// ("Zu ladendes Projekt 2003"), so that no account's start, first start or close writes, takes
// or frees another's hand-over. Whoever writes, swaps, takes or frees the hand-over names it
// through this.
std::string UebergabeSchluessel();

// A project path from outside (command line, hand-over) must be one line: otherwise an error
// box says so and the result is false.
bool ProjektpfadZulaessig(const std::string& pfad);

// ---- Files ----

// Truncates and removes one of the program's own files (the temp folder's); silent when it is
// missing or locked (a program runs from it). A file that has other names keeps its content, and
// of a link only the link goes. A file whose mode refuses writing is removed without truncation.
void DateiLoeschen(const std::string& name);
// The temp folder's folder of the copies that opening and saving a project read and write.
constexpr const char* kProjektkopieordner = "projektkopie";
// Deletes every file of the temp folder, and the folder of project copies with its files.
void TempverzeichnisLeeren();
bool DateiVorhandenOderGesperrt(const std::string& name);
// Storage slot `ablage` (1..4) is in use: val_i, dat_i and lst_i all exist as files (names
// resolved without case); a folder in a file's place does not count.
bool AblageBelegt(int ablage);
bool KernprogrammdateienVorhanden();
// Lines of tempXI.pkp, tempXA.pkp and temp.pkp (those that exist), in that order.
std::vector<std::string> KernprogrammText();
bool StartwerteSindZahlen();

// ---- Text ----

std::string TextInGrossbuchstaben(std::string_view s);
std::string BezeichnerNormieren(std::string_view s);

struct TBereichsgrenzenFund {
  bool gefunden = false;
  std::uint16_t nummer = 0;
  std::string bezeichnung;
  double unten = -1;
  double oben = 1;
};
TBereichsgrenzenFund BereichsgrenzenSuchen(std::string_view name, int maxBezeichnung);

// While one lives, `BereichsgrenzenSuchen` reads temp.dwk, dat_lst and temp.dw2 once instead of
// at every call: for a run of look-ups during which nobody writes them (a project's elements
// being read). Nested ones share the outermost's reading.
class TBereichsdateienFesthalten {
 public:
  TBereichsdateienFesthalten();
  ~TBereichsdateienFesthalten();
  TBereichsdateienFesthalten(const TBereichsdateienFesthalten&) = delete;
  TBereichsdateienFesthalten& operator=(const TBereichsdateienFesthalten&) = delete;

 private:
  bool aeusserer_;
};

// ---- Small services ----

void WarnungMelden(QWidget* fenster, int nummer);
void HilfeZeigen(QWidget* fenster, unsigned long kontext);
int WindowsBits();

}  // namespace qubra
