/*
 * Implements the path and file helpers on POSIX calls. Copies go through
 * platform::files::AtomicFile, with the private kopieren shared by both copy functions. The target
 * checks probe with open() and report through the file layer's message boxes. DateiSuchen walks
 * subfolders recursively. The path pieces come from string searches for "\" or "/" alone and never
 * touch the disk.
 */
#include "qubra/files/dateihilfen.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/files/dateimeldung.h"

namespace qubra {
namespace {

namespace files = platform::files;

bool istTrenner(char c) { return c == '\\' || c == '/'; }

std::size_t letzterTrenner(std::string_view pfad) { return pfad.find_last_of("\\/"); }

// stat follows symbolic links, so a link to a regular file counts as one. `st` is filled only on
// success.
bool istRegulaereDatei(const std::string& pfad, struct stat* st = nullptr) {
  struct stat s;
  if (::stat(pfad.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return false;
  if (st) *st = s;
  return true;
}

// Confirmation and error boxes of the file helpers.
bool ueberschreibenBestaetigt() {
  // Returns the user's Yes. With no display installed, DateimeldungMelden gives false, so
  // overwriting counts as declined.
  return DateimeldungMelden(
      {Meldungsart::Frage, "Bestätigen", "Datei existiert bereits. Überschreiben?"});
}

void schreibgeschuetztMelden() {
  DateimeldungMelden({Meldungsart::Fehler, "Fehler", "Datei ist schreibgeschützt"});
}

// Opens (creating when missing) for writing; `kuerzen` truncates. -1 on failure.
int zumSchreibenOeffnen(const std::string& pfad, bool kuerzen) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  if (kuerzen) flags |= O_TRUNC;
  // The umask reduces 0666. Without O_TRUNC, an existing file keeps its content.
  return ::open(pfad.c_str(), flags, 0666);
}

void suchenIn(const std::string& ordner, const std::string& name, std::size_t tiefe,
              std::string& treffer) {
  // A folder chain deeper than any real tree is a loop or hostile input: stop there.
  if (tiefe > 64 || !treffer.empty()) return;
  std::vector<std::string> eintraege;
  // An empty folder stands for the current directory. A folder that cannot be opened yields no
  // entries, which quietly ends this branch.
  if (DIR* dir = ::opendir(ordner.empty() ? "." : ordner.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") eintraege.push_back(n);
    }
    ::closedir(dir);
  }
  // Sorting makes the result independent of readdir's order: the first hit in name order wins.
  std::sort(eintraege.begin(), eintraege.end());
  for (const std::string& eintrag : eintraege) {
    const std::string unterordner = files::join(ordner.empty() ? "." : ordner, eintrag);
    struct stat st;
    // lstat does not follow links, so a symbolic link to a folder is skipped. This also keeps the
    // walk out of link loops.
    if (::lstat(unterordner.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    const std::string kandidat = files::join(unterordner, name);
    // Checks the name directly inside this subfolder, then descends into it before the next
    // sibling. With folders a and b, a/sub/name is found before b/name.
    if (auto vorhanden = files::resolveExisting(kandidat)) {
      treffer = *vorhanden;
      return;
    }
    suchenIn(unterordner, name, tiefe + 1, treffer);
    if (!treffer.empty()) return;
  }
}

int kopieren(std::string_view quelle, std::string_view ziel, files::TargetName zielname,
             bool arbeitskopie) {
  const auto quellpfad = files::resolveExisting(quelle);
  struct stat st;
  // The source must exist (found without regard to case) and be a regular file. `st` keeps its
  // mode for the copy.
  if (!quellpfad || !istRegulaereDatei(*quellpfad, &st)) return ergebnisQuelleFehlt;
  const auto inhalt = files::readFile(*quellpfad);
  // An unreadable source counts as a failed copy (2), not as a missing one (200).
  if (!inhalt) return ergebnisKopierfehler;
  // A working copy is read and removed again by this run: waiting for the disk gains nothing.
  files::AtomicFile datei(std::string(ziel),
                          arbeitskopie ? files::Durability::Scratch : files::Durability::Durable,
                          zielname);
  if (arbeitskopie)
    // Never read-only: a copy the program could not write or empty would block the saves that
    // go through its name and the clean-up.
    datei.setMode((st.st_mode & 0777) | S_IRUSR | S_IWUSR);
  else
    // A file replaced keeps its own mode and group (a project shared in a class folder stays
    // writable for the colleagues); a new copy takes the source's (a copied program stays
    // executable).
    datei.setModeIfNew(st.st_mode);
  // Both writing and committing must succeed; otherwise the result is 2.
  if (!datei.write(*inhalt) || !datei.commit()) return ergebnisKopierfehler;
  return ergebnisOk;
}

}  // namespace

int DateiKopieren(std::string_view quelle, std::string_view ziel, files::TargetName zielname) {
  return kopieren(quelle, ziel, zielname, false);
}

int ArbeitskopieAnlegen(std::string_view quelle, std::string_view ziel) {
  return kopieren(quelle, ziel, files::TargetName::AnyCase, true);
}

int ZieldateiAnlegen(std::string_view pfad, bool ohneFrage) {
  const std::string p = files::writeTarget(pfad);
  // Only an existing regular file triggers the question. A folder of that name is not asked about
  // and then fails at open with 101.
  if (!ohneFrage && istRegulaereDatei(p) && !ueberschreibenBestaetigt()) return ergebnisAbgelehnt;
  // Truncates now, before the caller writes anything: once 1 is returned, the old content is gone.
  const int fd = zumSchreibenOeffnen(p, true);
  if (fd < 0) {
    schreibgeschuetztMelden();
    return ergebnisSchreibgeschuetzt;
  }
  ::close(fd);
  return ergebnisOk;
}

int ZieldateiPruefen(std::string_view pfad, bool ohneFrage) {
  const std::string p = files::writeTarget(pfad);
  const bool vorhanden = istRegulaereDatei(p);
  if (!ohneFrage && vorhanden && !ueberschreibenBestaetigt()) return ergebnisAbgelehnt;
  struct stat st;
  const bool irgendetwas = ::stat(p.c_str(), &st) == 0;
  // If something other than a regular file exists at the path (a folder, say), no open is tried
  // and the target counts as not writable.
  const int fd = irgendetwas && !vorhanden ? -1 : zumSchreibenOeffnen(p, false);
  if (fd < 0) {
    schreibgeschuetztMelden();
    return ergebnisSchreibgeschuetzt;
  }
  ::close(fd);
  // The atomic replacement needs a writable folder as well.
  const std::string ordner = files::folderOf(p);
  // Tests the folder for the calling process. An empty folder part means the current directory.
  if (::access(ordner.empty() ? "." : ordner.c_str(), W_OK) != 0) {
    // A file that the open above created is removed, so the check leaves nothing behind. An
    // existing file stays.
    if (!vorhanden) ::unlink(p.c_str());
    schreibgeschuetztMelden();
    return ergebnisSchreibgeschuetzt;
  }
  if (!vorhanden) ::unlink(p.c_str());
  return ergebnisOk;
}

void LeereDateiAnlegen(std::string_view pfad) {
  // The case-blind check means an existing "X.TXT" stops "x.txt" from being created. Opening
  // without O_TRUNC leaves any file that appeared meanwhile intact.
  if (files::existsIgnoreCase(pfad)) return;
  const int fd = zumSchreibenOeffnen(files::toNative(pfad), false);
  if (fd >= 0) ::close(fd);
}

std::int64_t DateigroesseErmitteln(std::string_view pfad) {
  const auto p = files::resolveExisting(pfad);
  struct stat st;
  if (!p || !istRegulaereDatei(*p, &st)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool GleicherProjektpfad(std::string_view a, std::string_view b) {
  return files::toNative(a) == files::toNative(b);
}

std::string VerzeichnisErmitteln(std::string_view pfad) {
  const auto pos = letzterTrenner(pfad);
  // "a\b/c.txt" gives "a\b". "/x" gives "", because the separator is at position 0.
  if (pos == std::string_view::npos) return {};
  return std::string(pfad.substr(0, pos));
}

std::string DateinameErmitteln(std::string_view pfad) {
  const auto pos = letzterTrenner(pfad);
  // "c:\dir\" gives an empty name.
  return std::string(pos == std::string_view::npos ? pfad : pfad.substr(pos + 1));
}

std::string DateinameOhneErweiterung(std::string_view pfad) {
  std::string name = DateinameErmitteln(pfad);
  const auto punkt = name.rfind('.');
  // "archiv.tar.gz" gives "archiv.tar". ".profil" gives "".
  if (punkt != std::string::npos) name.resize(punkt);
  return name;
}

std::string DateinameVorschlag(std::string_view pfad, std::string_view endung) {
  if (pfad.empty()) return "*" + std::string(endung);
  const std::string name = DateinameErmitteln(pfad);
  // The folder prefix is kept exactly as written, its trailing separator included.
  const std::string ordner(pfad.substr(0, pfad.size() - name.size()));
  const auto punkt = name.find('.');
  // "bericht.v2.txt" with ".dat" gives "bericht.dat". A name without a dot just gets the extension
  // appended.
  return ordner + (punkt == std::string::npos ? name : name.substr(0, punkt)) + std::string(endung);
}

std::string ErweiterungErmitteln(std::string_view pfad) {
  const auto punkt = pfad.rfind('.');
  // The search runs over the whole path, so "bild.bmp" gives ".bmp" but "ordner.v1/datei" gives
  // ".v1/datei".
  if (punkt == std::string_view::npos || punkt == 0) return std::string(pfad);
  return std::string(pfad.substr(punkt));
}

char LaufwerkErmitteln(std::string_view pfad) {
  // "d:\x" gives 'd'. Any ":" counts, so "x:y" gives 'x'.
  if (!pfad.empty() && pfad.find(':') != std::string_view::npos) return pfad.front();
  return 'c';
}

bool DateiSuchen(std::string& pfad, std::size_t maxLaenge) {
  const std::string ordner = VerzeichnisErmitteln(pfad);
  const std::string name = DateinameErmitteln(pfad);
  if (name.empty()) return false;
  std::string treffer;
  // "/datei" has an empty folder part but begins at the root, so the search starts at "/". A bare
  // name searches the current directory.
  suchenIn(
      files::toNative(ordner.empty() && !pfad.empty() && istTrenner(pfad.front()) ? "/" : ordner),
      name, 0, treffer);
  if (treffer.empty()) return false;
  // Paths are short strings: the limit counts CP1252 characters.
  std::string kurz = platform::cp1252::fromUtf8(treffer);
  // Cutting the UTF-8 bytes could split a character. Cutting the CP1252 form cuts whole
  // characters, which are then converted back.
  if (kurz.size() > maxLaenge) kurz.resize(maxLaenge);
  pfad = platform::cp1252::toUtf8(kurz);
  return true;
}

}  // namespace qubra
