/*
 * Holds the program-wide state (temp-file paths, run flags, window places) and the services built
 * on it: resetting that state, deriving the temp-file paths, reading and writing the key=value
 * settings file, deleting temp files, and looking up range limits in the run's files. Every
 * settings write goes through one routine that rereads the file under a folder lock and then
 * replaces or appends the key. It can also write only while the key still holds an expected value,
 * and EinstellungNehmen builds a take-and-free loop on that compare-and-write. The path globals
 * stay empty until PfadeSetzen runs after both base folders are set. resetProgramState restores
 * every global here and then runs the resets other units registered.
 */
#include "qubra/base/qubglob.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/files/accounts.h"
#include "platform/files/atomicfile.h"
#include "platform/files/folderlock.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"

namespace qubra {

namespace files = platform::files;

// Both stay empty until set elsewhere; PfadeSetzen and Einstellungsdateiname join file names onto
// them, and TempverzeichnisLeeren does nothing while Tempverzeichnis is empty.
std::string Programmverzeichnis;
std::string Tempverzeichnis;

std::string PfadEditorMsg, PfadRangeMsg, PfadVarMsg, PfadKernExe, PfadTpcstartBat, PfadTErr,
    PfadTempPkp, PfadTempXIPkp, PfadTempXAPkp, PfadTempPwk, PfadTempDat, PfadRangeTmp, PfadRange2tp,
    PfadTempDwk, PfadTempDw2, PfadVarDat, PfadVarTmp, PfadKernarryInc, PfadKerninitInc,
    PfadKernvarsInc, PfadValues, PfadGrafDat, PfadGrafTmp, PfadHilfedatei, PfadMestmp, PfadDatLst,
    PfadLstLst, PfadBemerkungen;
// Indexed by store number 1 to 4: PfadeSetzen fills only those, so element 0 stays empty and
// AblageBelegt refuses 0.
std::string PfadVal[5];
std::string PfadDat[5];
std::string PfadLst[5];

std::uint8_t Ablaufmodus = 255;
bool KernExeAusDatei = false;
std::uint8_t Startmodus = 255;
std::uint32_t KernFenster = 0;
bool ProjektGeaendert = false;
bool ProjektwechselLaeuft = false;
bool Editiermodus = false;
bool MenueaufbauGesperrt = false;
bool ZeichnenGesperrt = false;
bool GraphdatenNeuZeichnen = false;
std::int32_t ReihenfolgeZaehler = -1;
bool AblageRollierend = true;
bool GraphenZeichnen[5] = {true, true, true, true, true};
std::int32_t Ablagenummer = 0;
bool AblagedialogZeigen = false;
bool AblageZeichnenVorgabe[5] = {};
bool VorErstemStart = true;
std::uint16_t LetzteBitmapNr = 0;
std::uint16_t LetzteReihenvektorNr = 0;
std::int32_t Timerintervall = 50;
bool ElementzeichnenAussetzen = false;
std::uint8_t Stempelmaske = 0;
TSchieberEintrag Schiebertabelle[21];
std::int32_t ErweiterungSeite = 0;
double Projektdateiversion = 0;

// Caption of the error boxes this file shows.
std::string Programmtitel = "QUBRA 2002";
// While set, the settings writers store nothing and report success, and EinstellungNehmen returns
// what it read without freeing the key.
bool Netzversion = false;
bool CompilerVorhanden = false;
bool WirkonVorhanden = false;
bool FarbtiefeAutomatisch = false;
std::int32_t Farbtiefe = 16;

TFensterlage LageHauptfenster, LageBereichsgrenzen, LageStartwerte, LageEditor, LageErweiterung;

namespace {
// A settings file that cannot be written is reported once per run.
bool gEinstellungFehlerGemeldet = false;
}  // namespace

// The start values are those of the definitions above.
void resetQubglob() {
  // Each value set here must match its definition above; a global added above needs its line here
  // too, or a reset would carry over the previous run's value.
  Programmverzeichnis.clear();
  Tempverzeichnis.clear();
  for (std::string* p :
       {&PfadEditorMsg, &PfadRangeMsg, &PfadVarMsg,      &PfadKernExe,     &PfadTpcstartBat,
        &PfadTErr,      &PfadTempPkp,  &PfadTempXIPkp,   &PfadTempXAPkp,   &PfadTempPwk,
        &PfadTempDat,   &PfadRangeTmp, &PfadRange2tp,    &PfadTempDwk,     &PfadTempDw2,
        &PfadVarDat,    &PfadVarTmp,   &PfadKernarryInc, &PfadKerninitInc, &PfadKernvarsInc,
        &PfadValues,    &PfadGrafDat,  &PfadGrafTmp,     &PfadHilfedatei,  &PfadMestmp,
        &PfadDatLst,    &PfadLstLst,   &PfadBemerkungen})
    p->clear();
  // Index 0 is cleared as well, although PfadeSetzen never fills it.
  for (int i = 0; i < 5; ++i) {
    PfadVal[i].clear();
    PfadDat[i].clear();
    PfadLst[i].clear();
    GraphenZeichnen[i] = true;
  }
  Ablaufmodus = 255;
  KernExeAusDatei = false;
  Startmodus = 255;
  KernFenster = 0;
  ProjektGeaendert = false;
  ProjektwechselLaeuft = false;
  Editiermodus = false;
  MenueaufbauGesperrt = false;
  ZeichnenGesperrt = false;
  GraphdatenNeuZeichnen = false;
  ReihenfolgeZaehler = -1;
  AblageRollierend = true;
  Ablagenummer = 0;
  AblagedialogZeigen = false;
  for (bool& v : AblageZeichnenVorgabe) v = false;
  VorErstemStart = true;
  LetzteBitmapNr = 0;
  LetzteReihenvektorNr = 0;
  Timerintervall = 50;
  ElementzeichnenAussetzen = false;
  Stempelmaske = 0;
  for (TSchieberEintrag& e : Schiebertabelle) e = TSchieberEintrag{};
  ErweiterungSeite = 0;
  Projektdateiversion = 0;
  Programmtitel = "QUBRA 2002";
  Netzversion = false;
  CompilerVorhanden = false;
  WirkonVorhanden = false;
  FarbtiefeAutomatisch = false;
  Farbtiefe = 16;
  for (TFensterlage* l :
       {&LageHauptfenster, &LageBereichsgrenzen, &LageStartwerte, &LageEditor, &LageErweiterung})
    *l = TFensterlage{};
  // Cleared so that the next run reports a failing settings write once again.
  gEinstellungFehlerGemeldet = false;
}

namespace {
// The resets of the units above this folder, in the order they registered.
std::vector<void (*)()>& registrierteResets() {
  // A function-local static is built on first use, so registerReset calls from other units' static
  // initialisers find it ready whatever order the units initialise in.
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

// Returns true so that a unit can call it as the initialiser of a static bool; a reset registered
// twice is kept twice and runs twice.
bool registerReset(void (*reset)()) {
  registrierteResets().push_back(reset);
  return true;
}

// This folder's own resets come first, then the registered ones in registration order.
void resetProgramState() {
  resetQubglob();
  resetLvutils();
  resetAusgabewerte();
  for (void (*reset)() : registrierteResets()) reset();
}

// Must run after Tempverzeichnis and Programmverzeichnis are set, because every path is joined
// onto one of them; only the help file lies in the program folder. Besides the paths it restores
// the rolling store, the graph flags and the project-change flag.
void PfadeSetzen() {
  auto t = [](const char* name) { return files::join(Tempverzeichnis, name); };
  PfadEditorMsg = t("editor.msg");
  PfadRangeMsg = t("range.msg");
  PfadVarMsg = t("var.msg");
  PfadKernExe = t("kern.exe");
  PfadTpcstartBat = t("tpcstart.bat");
  PfadTErr = t("t.err");
  PfadTempPkp = t("temp.pkp");
  PfadTempXIPkp = t("tempXI.pkp");
  PfadTempXAPkp = t("tempXA.pkp");
  PfadTempPwk = t("temp.pwk");
  PfadTempDat = t("temp.dat");
  PfadRangeTmp = t("range.tmp");
  PfadRange2tp = t("range.2tp");
  PfadTempDwk = t("temp.dwk");
  PfadTempDw2 = t("temp.dw2");
  PfadVarDat = t("var.dat");
  PfadVarTmp = t("var.tmp");
  PfadKernarryInc = t("kernarry.inc");
  PfadKerninitInc = t("kerninit.inc");
  PfadKernvarsInc = t("kernvars.inc");
  PfadValues = t("values");
  PfadGrafDat = t("graf.dat");
  PfadGrafTmp = t("graf.tmp");
  PfadHilfedatei = files::join(Programmverzeichnis, "qubhlp.hlp");
  PfadMestmp = t("MESTMP");
  PfadDatLst = t("dat_lst");
  PfadLstLst = t("lst_lst");
  PfadBemerkungen = t("Bemerkungen.txt");
  // Stores 1 to 4 get val_N, dat_N and lst_N; e.g. i = 2 gives val_2, dat_2 and lst_2 in the temp
  // folder.
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    PfadVal[i] = t(("val_" + n).c_str());
    PfadDat[i] = t(("dat_" + n).c_str());
    PfadLst[i] = t(("lst_" + n).c_str());
  }
  AblageRollierend = true;
  for (bool& g : GraphenZeichnen) g = true;
  ProjektwechselLaeuft = false;
}

// ---- Settings file ----

namespace {

// Lines of a CP1252 text file as UTF-8, without their line ends.
std::vector<std::string> zeilenLesen(const std::string& datei, bool* vorhanden = nullptr) {
  std::vector<std::string> lines;
  const auto content = files::readFile(datei);
  // When readFile returns nothing, the result is no lines and *vorhanden is false, so callers can
  // tell a missing file from an empty one.
  if (vorhanden) *vorhanden = content.has_value();
  if (!content) return lines;
  const std::string text = platform::cp1252::toUtf8(*content);
  std::size_t pos = 0;
  // Splits on "\n" and drops one trailing "\r", so CRLF and LF files read alike; a final line end
  // adds no empty line, e.g. "a\r\nb\r\n" gives "a" and "b", while empty lines inside are kept.
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

// Key of a settings line, or nullopt when the line has no "=".
std::optional<std::string_view> schluesselVon(std::string_view line) {
  // The key is everything before the first "=", untrimmed, so a line " Netz=1" has the key "
  // Netz"; a section header like "[QUBRA]" has no key.
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return line.substr(0, eq);
}

}  // namespace

std::string Einstellungsdateiname() { return files::join(Programmverzeichnis, "QUBRA.INI"); }

// Takes the first line whose key matches exactly (case and spaces count) and returns its text up
// to the next "=", e.g. "A=1=2" read for "A" gives "1"; with no such line the default comes back.
// The whole file is read on each call.
std::string EinstellungLesen(const std::string& datei, std::string_view key,
                             std::string_view dflt) {
  for (const std::string& line : zeilenLesen(datei)) {
    const auto k = schluesselVon(line);
    if (!k || *k != key) continue;
    const std::string_view rest = std::string_view(line).substr(k->size() + 1);
    return std::string(rest.substr(0, rest.find('=')));
  }
  return std::string(dflt);
}

namespace {

// Anders: the key no longer held the expected value, so nothing was written.
enum class Schreibergebnis { Geschrieben, Anders, Fehler };

// EinstellungSchreiben, and with `bisher` only while the key still holds that value (a missing key
// holds none).
Schreibergebnis schreiben(const std::string& datei, std::string_view key, std::string_view value,
                          std::optional<std::string_view> bisher) {
  // A line break would smuggle in a line of its own, e.g. "Netz=1".
  if (key.find_first_of("\r\n") != std::string_view::npos ||
      value.find_first_of("\r\n") != std::string_view::npos)
    return Schreibergebnis::Fehler;
  // Every program that writes the file re-reads it under this lock, so that no write puts back a
  // copy read before another program wrote its key (a hand-over of a second start among them).
  const files::FolderLock sperre(files::folderOf(datei));
  // No value holds a line break: the default stands for a missing key.
  if (bisher && EinstellungLesen(datei, key, "\n") != *bisher) return Schreibergebnis::Anders;
  // A missing file is created with the "[QUBRA]" header line ahead of the key.
  bool vorhanden = false;
  std::vector<std::string> lines = zeilenLesen(datei, &vorhanden);
  if (!vorhanden) lines = {"[QUBRA]"};
  const std::string neu = std::string(key) + "=" + std::string(value);
  // The first line with the key is replaced in place and any later duplicates of it are dropped,
  // e.g. "[QUBRA]", "A=1", "B=2", "A=3" written with A=9 becomes "[QUBRA]", "A=9", "B=2"; a new
  // key is appended at the very end.
  bool ersetzt = false;
  std::vector<std::string> out;
  out.reserve(lines.size() + 1);
  for (std::string& line : lines) {
    const auto k = schluesselVon(line);
    if (k && *k == key) {
      if (!ersetzt) out.push_back(neu);
      ersetzt = true;
    } else {
      out.push_back(std::move(line));
    }
  }
  if (!ersetzt) out.push_back(neu);
  std::string text;
  // Every line is ended with CRLF and the text is converted back to CP1252; writeFileAtomic's
  // result alone decides between Geschrieben and Fehler.
  for (const std::string& line : out) text += line + "\r\n";
  return files::writeFileAtomic(datei, platform::cp1252::fromUtf8(text))
             ? Schreibergebnis::Geschrieben
             : Schreibergebnis::Fehler;
}

// Counts Anders as success as well; only Fehler shows the error box, and only the first time until
// resetQubglob clears the flag.
bool gespeichert(Schreibergebnis ergebnis) {
  if (ergebnis != Schreibergebnis::Fehler) return true;
  // Said once per run; the program goes on with what it read.
  if (!gEinstellungFehlerGemeldet) {
    gEinstellungFehlerGemeldet = true;
    platform::ui::errorBox(nullptr, QString::fromStdString(Programmtitel),
                           QStringLiteral("Die Einstellungsdatei \"%1\" konnte nicht geschrieben "
                                          "werden. Die Einstellungen werden nicht gespeichert.")
                               .arg(QString::fromStdString(Einstellungsdateiname())));
  }
  return false;
}

}  // namespace

// Unlike the Einstellung functions below, it takes any file, ignores Netzversion and shows no box;
// it is true only when the file was written.
bool EinstellungSchreiben(const std::string& datei, std::string_view key, std::string_view value) {
  return schreiben(datei, key, value, std::nullopt) == Schreibergebnis::Geschrieben;
}

std::string Einstellung(std::string_view key, std::string_view dflt) {
  return EinstellungLesen(Einstellungsdateiname(), key, dflt);
}

// With Netzversion nothing is written and true is returned, so callers carry on as if the value
// had been stored.
bool EinstellungSpeichern(std::string_view key, std::string_view value) {
  if (Netzversion) return true;
  return gespeichert(schreiben(Einstellungsdateiname(), key, value, std::nullopt));
}

// Writes only while the key still holds `bisher`; when it holds another value nothing changes and
// the result is still true.
bool EinstellungSpeichernFalls(std::string_view key, std::string_view bisher,
                               std::string_view value) {
  if (Netzversion) return true;
  return gespeichert(schreiben(Einstellungsdateiname(), key, value, bisher));
}

// Three-way form of the compare-and-write: Getauscht when written, Anders when the key held
// another value or Netzversion is set, Fehler when the write failed (after the one-time box).
Einstellungstausch EinstellungTauschen(std::string_view key, std::string_view bisher,
                                       std::string_view value) {
  if (Netzversion) return Einstellungstausch::Anders;
  const Schreibergebnis ergebnis = schreiben(Einstellungsdateiname(), key, value, bisher);
  if (!gespeichert(ergebnis)) return Einstellungstausch::Fehler;
  return ergebnis == Schreibergebnis::Geschrieben ? Einstellungstausch::Getauscht
                                                  : Einstellungstausch::Anders;
}

// Takes a value out of the settings: returns what the key held and sets it back to `frei`, e.g.
// with "P1" stored and frei empty it returns "P1" and leaves the key empty. A free or missing key
// returns `frei` without writing; a failing write also returns `frei`.
std::string EinstellungNehmen(std::string_view key, std::string_view frei) {
  const std::string datei = Einstellungsdateiname();
  // Loops until a swap succeeds: each Anders means another writer changed the key between this
  // read and the locked check.
  for (;;) {
    std::string wert = EinstellungLesen(datei, key, frei);
    if (wert == frei || Netzversion) return wert;
    // Freed only while the key still holds what was read, which the write checks under the lock:
    // a value taken back or written since then is looked at again.
    switch (EinstellungTauschen(key, wert, frei)) {
      case Einstellungstausch::Getauscht:
        return wert;
      case Einstellungstausch::Anders:
        continue;
      case Einstellungstausch::Fehler:
        return std::string(frei);
    }
  }
}

// Key under which a project to load is handed over: the plain key for the folder's owner, or when
// the owner cannot be found; for any other account the account number is appended, e.g. "Zu
// ladendes Projekt 1001", giving each account its own entry.
std::string UebergabeSchluessel() {
  // The folder's owner stays, however often the settings file is replaced by whoever wrote last.
  const uid_t konto = files::userAccount();
  const std::optional<uid_t> besitzer = files::ownerOf(Programmverzeichnis);
  if (!besitzer || *besitzer == konto) return "Zu ladendes Projekt";
  return "Zu ladendes Projekt " + std::to_string(konto);
}

// A path with a line break cannot be stored as a settings value, since schreiben refuses it, so it
// is refused here with a message that shows the breaks as spaces.
bool ProjektpfadZulaessig(const std::string& pfad) {
  if (pfad.find_first_of("\r\n") == std::string::npos) return true;
  std::string gezeigt = pfad;
  std::replace_if(
      gezeigt.begin(), gezeigt.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  platform::ui::errorBox(nullptr, QString::fromStdString(Programmtitel),
                         QStringLiteral("Der Projektpfad \"%1\" enthält einen Zeilenumbruch. Das "
                                        "Projekt kann nicht geöffnet werden.")
                             .arg(QString::fromStdString(gezeigt)));
  return false;
}

// ---- Files ----

void DateiLoeschen(const std::string& name) {
  // A name resolveExisting does not find is left alone, and a folder is never removed here.
  const auto resolved = files::resolveExisting(name);
  if (!resolved) return;
  struct stat st;
  if (::lstat(resolved->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  // A link, a pipe or a device: only the name goes, whatever it leads to keeps its content.
  if (!S_ISREG(st.st_mode)) {
    ::unlink(resolved->c_str());
    return;
  }
  // O_NOFOLLOW makes the open fail instead of following a link put in the name's place after
  // lstat; O_NONBLOCK keeps a FIFO there from blocking the open.
  const int fd = ::open(resolved->c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Every file deleted here is one of the program's own, in its temp folder: one whose mode
    // refuses writing (a copy of a read-only file, left by an older run) goes all the same, as
    // the folder allows. One that is locked (a program running from it) stays.
    if (errno == EACCES) ::unlink(resolved->c_str());
    return;
  }
  // The content is emptied only when no other name shares it; it is removed all the same.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) (void)::ftruncate(fd, 0);
  ::close(fd);
  ::unlink(resolved->c_str());
}

namespace {

// Removes the files (not the folders) of `ordner`.
void DateienLoeschen(const std::string& ordner) {
  // Names are collected first and the folder closed before any deletion, so removals do not
  // disturb the readdir walk. Regular files go through DateiLoeschen, links are only unlinked, and
  // subfolders and other kinds stay.
  DIR* dir = ::opendir(ordner.c_str());
  if (!dir) return;
  // Files have no hidden or system attribute here: a leading dot is part of a name (the model
  // diagram kept without a project is ".wkn"), so every file goes.
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    const std::string_view n = e->d_name;
    if (n != "." && n != "..") names.emplace_back(n);
  }
  ::closedir(dir);
  for (const std::string& n : names) {
    const std::string path = files::join(ordner, n);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      DateiLoeschen(path);
    else if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      ::unlink(path.c_str());
  }
}

}  // namespace

// Empties the temp folder, then the project-copy subfolder, which rmdir removes only once nothing
// is left in it; the subfolder is skipped when missing or when the name is a link rather than a
// folder.
void TempverzeichnisLeeren() {
  if (Tempverzeichnis.empty()) return;
  DateienLoeschen(Tempverzeichnis);
  const std::string kopien = files::join(Tempverzeichnis, kProjektkopieordner);
  struct stat st;
  if (::lstat(kopien.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  DateienLoeschen(kopien);
  ::rmdir(kopien.c_str());
}

// True whenever resolveExisting finds the name, whether or not the file can be opened.
bool DateiVorhandenOderGesperrt(const std::string& name) {
  return files::resolveExisting(name).has_value();
}

// A store counts as occupied only when its val, dat and lst files all exist as regular files;
// numbers outside 1 to 4 never are.
bool AblageBelegt(int ablage) {
  if (ablage < 1 || ablage > 4) return false;
  for (const std::string* pfad : {&PfadVal[ablage], &PfadDat[ablage], &PfadLst[ablage]}) {
    const auto r = files::resolveExisting(*pfad);
    std::error_code ec;
    if (!r || !std::filesystem::is_regular_file(*r, ec)) return false;
  }
  return true;
}

// Both the pwk and the dwk temp files must be readable by this process.
bool KernprogrammdateienVorhanden() {
  auto lesbar = [](const std::string& p) {
    const auto r = files::resolveExisting(p);
    return r && ::access(r->c_str(), R_OK) == 0;
  };
  return lesbar(PfadTempPwk) && lesbar(PfadTempDwk);
}

// The three program parts in a fixed order, tempXI, tempXA, then temp; a missing part adds
// nothing.
std::vector<std::string> KernprogrammText() {
  std::vector<std::string> all;
  for (const std::string* p : {&PfadTempXIPkp, &PfadTempXAPkp, &PfadTempPkp}) {
    auto lines = zeilenLesen(*p);
    all.insert(all.end(), lines.begin(), lines.end());
  }
  return all;
}

// A missing var.dat counts as valid. Each non-blank line is checked in columns 161 to 200 (40
// characters from index 160); an empty or absent field passes, any other must satisfy TextIstZahl.
bool StartwerteSindZahlen() {
  bool vorhanden = false;
  const auto lines = zeilenLesen(PfadVarDat, &vorhanden);
  if (!vorhanden) return true;
  for (const std::string& utf8 : lines) {
    // Columns count CP1252 characters.
    const std::string line = platform::cp1252::fromUtf8(utf8);
    if (LeerzeichenEntfernen(line).empty()) continue;
    const std::string feld = line.size() > 160 ? LeerzeichenEntfernen(line.substr(160, 40)) : "";
    if (!feld.empty() && !TextIstZahl(feld)) return false;
  }
  return true;
}

// ---- Text ----

std::string TextInGrossbuchstaben(std::string_view s) { return InGrossbuchstaben(s); }

// Outside single quotes, $, % and ? become spaces and the UTF-8 umlauts become two letters, e.g.
// "Größe$" gives "Groeße " with ß kept; inside quotes every byte stays. Each quote mark is kept
// and toggles the quoted state.
std::string BezeichnerNormieren(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 4);
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\'') {
      quoted = !quoted;
      out.push_back(c);
      continue;
    }
    if (!quoted) {
      if (c == '$' || c == '%' || c == '?') {
        out.push_back(' ');
        continue;
      }
      // Only two-byte sequences starting with 0xC3 are examined; on a replacement i skips the
      // second byte, any other such pair is copied byte by byte.
      if (c == '\xC3' && i + 1 < s.size()) {
        const char* repl = nullptr;
        switch (static_cast<unsigned char>(s[i + 1])) {
          case 0x84:
          case 0xA4:
            repl = "ae";
            break;  // Ä ä
          case 0x96:
          case 0xB6:
            repl = "oe";
            break;  // Ö ö
          case 0x9C:
          case 0xBC:
            repl = "ue";
            break;  // Ü ü
          default:
            break;
        }
        if (repl) {
          out += repl;
          ++i;
          continue;
        }
      }
    }
    out.push_back(c);
  }
  return out;
}

namespace {

// Fixed columns count CP1252 characters; `from` is 1-based.
std::string spalten(const std::string& cpLine, std::size_t from, std::size_t to) {
  // Columns are 1-based and inclusive and clipped to the line, e.g. spalten(line, 21, 40) is
  // line.substr(20, 20); a line shorter than `from` gives an empty string.
  if (cpLine.size() < from) return {};
  return cpLine.substr(from - 1, to - from + 1);
}

// The name is columns 1 to 20, cut at the first "=", with spaces removed and upper-cased, the same
// form BereichsgrenzenSuchen builds from the searched name.
std::string nameAusSpalten(const std::string& cpLine) {
  std::string n = spalten(cpLine, 1, 20);
  n = n.substr(0, n.find('='));
  return InGrossbuchstaben(LeerzeichenEntfernen(n));
}

// temp.dwk's lines as the look-up compares them (at most 256).
struct TBereichszeile {
  std::string name, bezug, text;
  double unten, oben;
};

struct TBereichsdateien {
  std::optional<std::vector<TBereichszeile>> grenzen;
  // The names of dat_lst's and temp.dw2's lines; nullopt when the file is missing.
  std::optional<std::vector<std::string>> datLst, dw2;
};

// Only the first 256 lines count; each yields the name from columns 1-20, the reference name from
// 21-40, the lower and upper limits from 41-60 and 61-80, and keeps the whole CP1252 line for the
// caption.
std::vector<TBereichszeile> BereichszeilenBilden(const std::vector<std::string>& utf8Lines) {
  std::vector<TBereichszeile> zeilen;
  for (std::size_t k = 0; k < utf8Lines.size() && k < 256; ++k) {
    const std::string line = platform::cp1252::fromUtf8(utf8Lines[k]);
    zeilen.push_back({nameAusSpalten(line),
                      InGrossbuchstaben(LeerzeichenEntfernen(spalten(line, 21, 40))), line,
                      TextAlsZahl(LeerzeichenEntfernen(spalten(line, 41, 60))),
                      TextAlsZahl(LeerzeichenEntfernen(spalten(line, 61, 80)))});
  }
  return zeilen;
}

std::optional<std::vector<TBereichszeile>> BereichszeilenLesen() {
  bool vorhanden = false;
  const auto lines = zeilenLesen(PfadTempDwk, &vorhanden);
  if (!vorhanden) return std::nullopt;
  return BereichszeilenBilden(lines);
}

std::optional<std::vector<std::string>> ZeilennamenLesen(const std::string& datei) {
  bool vorhanden = false;
  const auto lines = zeilenLesen(datei, &vorhanden);
  if (!vorhanden) return std::nullopt;
  std::vector<std::string> namen;
  namen.reserve(lines.size());
  for (const std::string& line : lines)
    namen.push_back(nameAusSpalten(platform::cp1252::fromUtf8(line)));
  return namen;
}

TBereichsdateien BereichsdateienLesen() {
  return {BereichszeilenLesen(), ZeilennamenLesen(PfadDatLst), ZeilennamenLesen(PfadTempDw2)};
}

// Held while a `TBereichsdateienFesthalten` lives.
std::optional<TBereichsdateien> festgehalteneBereichsdateien;

// The line of `name`, 0 when it has none, -1 when the file is missing.
int zeileMitName(const std::optional<std::vector<std::string>>& namen, const std::string& name) {
  if (!namen) return -1;
  for (std::size_t k = 0; k < namen->size(); ++k)
    if ((*namen)[k] == name) return static_cast<int>(k);
  return 0;
}

}  // namespace

// Only the outermost holder reads the three files and only it drops them again, so nested holders
// share one snapshot and lookups made meanwhile read no file.
TBereichsdateienFesthalten::TBereichsdateienFesthalten()
    : aeusserer_(!festgehalteneBereichsdateien) {
  if (aeusserer_) festgehalteneBereichsdateien = BereichsdateienLesen();
}

TBereichsdateienFesthalten::~TBereichsdateienFesthalten() {
  if (aeusserer_) festgehalteneBereichsdateien.reset();
}

// An empty name or "[ konstant ]" is reported found at once, with no limits or number set.
// Otherwise the name part before "=" is looked up in temp.dwk's lines.
TBereichsgrenzenFund BereichsgrenzenSuchen(std::string_view nameUtf8, int maxBezeichnung) {
  TBereichsgrenzenFund f;
  const std::string name = platform::cp1252::fromUtf8(nameUtf8);
  if (name.empty() || name == "[ konstant ]") {
    f.gefunden = true;
    return f;
  }
  const std::string gesucht =
      InGrossbuchstaben(LeerzeichenEntfernen(name.substr(0, name.find('='))));

  std::optional<TBereichsdateien> gelesen;
  if (!festgehalteneBereichsdateien) gelesen = BereichsdateienLesen();
  const TBereichsdateien& dateien = gelesen ? *gelesen : *festgehalteneBereichsdateien;
  if (dateien.grenzen) {
    const std::vector<TBereichszeile>& zeilen = *dateien.grenzen;
    std::size_t k = 0;
    bool treffer = false;
    for (; k < zeilen.size(); ++k)
      if (zeilen[k].name == gesucht) {
        treffer = true;
        break;
      }
    // The number is the place after the header line.
    if (treffer) {
      f.gefunden = true;
      f.nummer = static_cast<std::uint16_t>(k);
      // The caption is columns 80 to 99 of the line, cut to maxBezeichnung characters unless that
      // is negative.
      std::string text = spalten(zeilen[k].text, 80, 99);
      if (maxBezeichnung >= 0 && text.size() > static_cast<std::size_t>(maxBezeichnung))
        text.resize(maxBezeichnung);
      f.bezeichnung = platform::cp1252::toUtf8(text);
      if (zeilen[k].bezug.empty()) {
        f.unten = zeilen[k].unten;
        f.oben = zeilen[k].oben;
      } else {
        // A line with a reference takes the limits of the first of the first 255 lines with that
        // name; a reference naming no line leaves f's limits as they were.
        for (std::size_t j = 0; j < zeilen.size() && j < 255; ++j)
          if (zeilen[j].name == zeilen[k].bezug) {
            f.unten = zeilen[j].unten;
            f.oben = zeilen[j].oben;
            break;
          }
      }
    }
  }
  // Equal limits are widened to -1..1, e.g. 0 and 0 become -1 and 1.
  if (f.unten == f.oben) {
    f.unten = -1;
    f.oben = 1;
  }
  // The stored graph data and the run's copy decide the number when they exist.
  for (const auto* namen : {&dateien.datLst, &dateien.dw2}) {
    const int zeile = zeileMitName(*namen, gesucht);
    if (zeile >= 0) f.nummer = static_cast<std::uint16_t>(zeile);
  }
  return f;
}

// ---- Small services ----

void WarnungMelden(QWidget*, int) { platform::ui::messageBeep(0); }

// The help path is set by PfadeSetzen and is empty before it runs.
void HilfeZeigen(QWidget* fenster, unsigned long kontext) {
  constexpr unsigned kHelpContext = 1;
  platform::ui::winHelp(fenster, QString::fromStdString(PfadHilfedatei), kHelpContext, kontext);
}

// Fixed at 32, whatever the platform.
int WindowsBits() { return 32; }

}  // namespace qubra
