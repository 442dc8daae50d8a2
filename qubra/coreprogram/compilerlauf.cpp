#include "qubra/coreprogram/compilerlauf.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "platform/text/cp1252.h"
#include "qubra/files/dateihilfen.h"

namespace qubra::coreprogram {

namespace files = platform::files;
namespace process = platform::process;

namespace {

// Quoted for the shell line of a command file, always (paths may hold blanks or quotes).
std::string quoten(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  return out + "'";
}

// A folder path with its final separator.
std::string mitTrenner(const std::string& ordner) {
  const std::string n = files::toNative(ordner);
  return !n.empty() && n.back() == '/' ? n : n + "/";
}

std::string ohneTrenner(const std::string& ordner) {
  std::string n = files::toNative(ordner);
  while (n.size() > 1 && n.back() == '/') n.pop_back();
  return n;
}

bool istRegulaer(const std::string& pfad) {
  struct stat st;
  return ::lstat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The visible regular files of a folder.
std::vector<std::string> dateienIn(const std::string& ordner) {
  std::vector<std::string> namen;
  DIR* dir = ::opendir(ordner.c_str());
  if (!dir) return namen;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    if (istRegulaer(files::join(ordner, e->d_name))) namen.emplace_back(e->d_name);
  }
  ::closedir(dir);
  return namen;
}

bool schreiben(const std::string& pfad, const std::string& utf8) {
  return files::writeFileAtomic(pfad, platform::cp1252::fromUtf8(utf8));
}

}  // namespace

bool bleibtErhalten(const std::string& dateiname) {
  const std::string g = gross(dateiname);
  for (const char* name : {"MESTMP.ALT", "SMESTMP.ALT", "WIRKON.TXT", "VAR.TMP", "KERN.EXE"})
    if (g == name) return true;
  return g.size() >= 4 && g.compare(g.size() - 4, 4, ".WKN") == 0;
}

void TempverzeichnisVorbereiten(const Compilerumgebung& u, bool allesLoeschen) {
  const std::string temp = ohneTrenner(u.tempverzeichnis);
  if (temp.empty()) return;
  if (allesLoeschen) {
    for (const auto& name : dateienIn(temp)) ::unlink(files::join(temp, name).c_str());
    return;
  }
  // Keep the last measured data (MESTMP as mestmp.alt, and the serial data).
  if (const auto mestmp = files::resolveExisting(files::join(temp, "MESTMP"));
      mestmp && ::access(mestmp->c_str(), R_OK) == 0)
    DateiKopieren(*mestmp, files::join(temp, "mestmp.alt"));
  if (u.serielleMessdatenSichern) u.serielleMessdatenSichern();

  // Remove every other file of the temp folder.
  for (const auto& name : dateienIn(temp))
    if (!bleibtErhalten(name)) ::unlink(files::join(temp, name).c_str());

  LaufdateienBereitstellen(u);
}

void LaufdateienBereitstellen(const Compilerumgebung& u) {
  // A failed copy is not reported here: the compiler start checks for the driver.
  const std::string temp = ohneTrenner(u.tempverzeichnis);
  const std::string programm = ohneTrenner(u.programmverzeichnis);
  if (temp.empty()) return;
  // Writable copies of the installation's files, read-only as they may be there: the temp
  // folder is emptied of them at the end.
  for (const char* name : {"qubmess.dll", "qubmath.dll"})
    ArbeitskopieAnlegen(files::join(programm, name), files::join(temp, name));
  if (!u.compilerVorhanden) return;
  ArbeitskopieAnlegen(files::join(programm, "tpcw.exe"), files::join(temp, "tpcw.exe"));
  BefehlsdateienSchreiben(temp, programm);
}

std::string tpcstartZeile(const std::string& tempverzeichnis,
                          const std::string& programmverzeichnis) {
  const std::string temp = ohneTrenner(tempverzeichnis);
  const std::string programm = mitTrenner(programmverzeichnis);
  return kette({quoten(files::join(temp, "tpcw.exe")), " ", quoten("/T" + programm), " ",
                quoten(files::join(temp, "kern.pas")), " ", quoten("/U" + programm), " /q ",
                quoten(">" + files::join(temp, "t.err"))});
}

Zeilen tpcwKonfiguration(const std::string& tempverzeichnis,
                         const std::string& programmverzeichnis) {
  const std::string programm = mitTrenner(programmverzeichnis);
  return {"/T" + programm, "/U" + programm, "/I" + mitTrenner(tempverzeichnis), "/R" + programm};
}

std::string pifInhalt() {
  // What the hidden compiler run needs: no window, closed at its end, started in the folder of
  // its command file. The platform's command-file runner works that way already; the file
  // records it beside the command files.
  return "[Programminformation]\r\n"
         "Fenster=verborgen\r\n"
         "Fenster schliessen=ja\r\n"
         "Arbeitsordner=Ordner der Befehlsdatei\r\n";
}

bool BefehlsdateienSchreiben(const std::string& tempverzeichnis,
                             const std::string& programmverzeichnis) {
  const std::string temp = ohneTrenner(tempverzeichnis);
  bool ok = schreiben(files::join(temp, "tpcstart.bat"),
                      tpcstartZeile(temp, programmverzeichnis) + "\r\n");
  ok = schreiben(files::join(temp, "tpcsuch.pif"), pifInhalt()) && ok;
  std::string cfg;
  for (const auto& z : tpcwKonfiguration(temp, programmverzeichnis)) cfg += z + "\r\n";
  ok = schreiben(files::join(temp, "tpcw.cfg"), cfg) && ok;
  ok = schreiben(files::join(temp, "tpcstart.pif"), pifInhalt()) && ok;
  return ok;
}

bool CompilerStarten(const std::string& tempverzeichnis, process::Process* lauf) {
  const std::string temp = ohneTrenner(tempverzeichnis);
  const auto bat = files::resolveExisting(files::join(temp, "tpcstart.bat"));
  const auto treiber = files::resolveExisting(files::join(temp, "tpcw.exe"));
  if (!bat || !treiber || ::access(treiber->c_str(), X_OK) != 0 || !AusfuehrenErlaubt(temp))
    return false;
  process::StartOptions optionen;
  optionen.workDir = temp;
  // The compiler and the linker below the driver can then be ended with it.
  optionen.ownGroup = true;
  unsigned code = 0;
  auto gestartet = process::winExecProcess(process::quoteArgument(*bat), &code, optionen);
  if (!gestartet || code <= 32) return false;
  if (lauf) *lauf = std::move(*gestartet);
  return true;
}

std::string FehlendeTempdatei(const std::string& tempverzeichnis, bool mitTreiber) {
  const std::string temp = ohneTrenner(tempverzeichnis);
  for (const char* name : {"tpcw.exe", "qubmess.dll", "qubmath.dll"}) {
    if (!mitTreiber && std::string_view(name) == "tpcw.exe") continue;
    const auto pfad = files::resolveExisting(files::join(temp, name));
    if (!pfad || !istRegulaer(*pfad)) return name;
  }
  return {};
}

bool FpcVorhanden() {
  const char* pfad = std::getenv("PATH");
  if (!pfad) return false;
  std::string_view rest(pfad);
  while (true) {
    const auto e = rest.find(':');
    const std::string ordner(rest.substr(0, e));
    const std::string kandidat = files::join(ordner.empty() ? "." : ordner, "fpc");
    struct stat st;
    if (::stat(kandidat.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(kandidat.c_str(), X_OK) == 0)
      return true;
    if (e == std::string_view::npos) return false;
    rest = rest.substr(e + 1);
  }
}

bool CompilerPruefen(const std::string& programmverzeichnis) {
  return files::existsIgnoreCase(files::join(programmverzeichnis, "tpcw.exe")) && FpcVorhanden();
}

bool AusfuehrenErlaubt(const std::string& ordner) {
  struct statvfs sv;
  if (::statvfs(ordner.c_str(), &sv) != 0) return false;
  return (sv.f_flag & ST_NOEXEC) == 0 && ::access(ordner.c_str(), X_OK) == 0;
}

}  // namespace qubra::coreprogram
