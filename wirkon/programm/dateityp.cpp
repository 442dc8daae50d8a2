/*
 * Builds and installs the per-user desktop registration of the program's document type.
 * DateitypEintraege fills the MIME package and the desktop entry from resource templates,
 * inserting the escaped executable path and the icon path. DateitypRegistrieren writes both files
 * under the XDG data folder, sets the default-application line in mimeapps.list under the XDG
 * config folder, and refreshes the desktop caches only if everything succeeded.
 * DateitypKorrektRegistriert compares an Exec line with the one the desktop currently uses.
 */
#include "wirkon/programm/dateityp.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/desktop/defaultapps.h"
#include "platform/files/atomicfile.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/process/winexec.h"

namespace wirkon::programm {

namespace dateien = platform::files;

namespace {

constexpr const char* kDefaultApplications = "Default Applications";

// Reads a template from the Qt resources. A missing resource gives an empty string, which
// DateitypRegistrieren rejects.
std::string Vorlage(const char* name) {
  QFile f(QStringLiteral(":/wirkon/") + QString::fromLatin1(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

// The search resumes after the inserted text, so a replacement that contains the pattern cannot
// loop. Example: replacing "@A@" with "x@A@" in "@A@" finds nothing at position 4 and stops.
void Ersetzen(std::string& text, std::string_view was, std::string_view durch) {
  for (auto pos = text.find(was); pos != std::string::npos;
       pos = text.find(was, pos + durch.size()))
    text.replace(pos, was.size(), durch);
}

bool HatSteuerzeichen(const std::string& s) {
  // The cast keeps UTF-8 bytes of 0x80 and above from counting as control characters.
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A value of the string type of a desktop entry.
std::string Zeichenkette(const std::string& s) {
  std::string out;
  for (char c : s) {
    // Applied after ExecArgument, so a backslash in the path becomes two there and four in the
    // file.
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The Exec argument: quoted, with the characters the quoting reserves escaped, and "%" doubled.
std::string ExecArgument(const std::string& pfad) {
  std::string out = "\"";
  for (char c : pfad) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    // Doubling "%" keeps the path from being read as a field code; only the appended %f remains
    // one.
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string DatenHome() { return dateien::userXdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string KonfigHome() { return dateien::userXdgFolder("XDG_CONFIG_HOME", ".config"); }

bool Ablegen(const std::string& ordner, const std::string& name, const std::string& inhalt) {
  if (!dateien::makeFolder(ordner)) return false;
  std::error_code ec;
  // makeFolder alone is not trusted; the path must actually be a folder before the atomic write.
  if (!std::filesystem::is_directory(ordner, ec)) return false;
  return dateien::writeFileAtomic(dateien::join(ordner, name), inhalt);
}

void Aktualisieren(const char* programm, const std::string& ordner) {
  // The refresh is skipped when the tool is not on PATH. Its output is discarded, it is given up
  // to 30000 ms, and its outcome is ignored.
  const QString pfad = QStandardPaths::findExecutable(QString::fromLatin1(programm));
  if (pfad.isEmpty()) return;
  platform::process::StartOptions optionen;
  optionen.outputFile = "/dev/null";
  auto prozess = platform::process::start(pfad.toStdString(), {ordner}, optionen);
  if (prozess) prozess->wait(30000);
}

}  // namespace

TDateitypEintraege DateitypEintraege(const std::string& programmdatei,
                                     const std::string& programmordner) {
  TDateitypEintraege e;
  e.Mimedatei = Vorlage("wirkon-mime.xml");
  const std::string symbol = dateien::join(programmordner, "wirkon.png");
  // With a control character, Befehl and Desktopdatei stay empty while Mimedatei is filled, so
  // registration refuses.
  if (HatSteuerzeichen(programmdatei) || HatSteuerzeichen(symbol)) return e;
  e.Befehl = Zeichenkette(ExecArgument(programmdatei) + " %f");
  e.Symbol = Zeichenkette(symbol);
  e.Desktopdatei = Vorlage("wirkon.desktop.in");
  Ersetzen(e.Desktopdatei, "@WIRKON_EXEC@", e.Befehl);
  Ersetzen(e.Desktopdatei, "@WIRKON_ICON@", e.Symbol);
  return e;
}

std::optional<std::string> DateitypStandardbefehl() {
  return platform::desktop::defaultApplicationCommand(kMimeTyp);
}

bool DateitypKorrektRegistriert(const std::string& befehl) {
  const auto exec = DateitypStandardbefehl();
  // An empty Exec line never counts as registered, even if the default command is empty too.
  return exec && !befehl.empty() && *exec == befehl;
}

bool DateitypRegistrieren(const TDateitypEintraege& e) {
  if (e.Befehl.empty() || e.Mimedatei.empty() || e.Desktopdatei.empty()) return false;
  const std::string daten = DatenHome();
  const std::string konfig = KonfigHome();
  if (daten.empty() || konfig.empty()) return false;
  const std::string mime = dateien::join(daten, "mime");
  const std::string anwendungen = dateien::join(daten, "applications");
  bool ok = Ablegen(dateien::join(mime, "packages"), "wirkon.xml", e.Mimedatei);
  // The call comes before "&& ok", so the desktop entry is written even when the MIME package
  // failed.
  ok = Ablegen(anwendungen, kDesktopName, e.Desktopdatei) && ok;

  bool listeOk = dateien::makeFolder(konfig);
  if (listeOk) {
    dateien::IniFile liste(dateien::join(konfig, "mimeapps.list"));
    auto text = liste.load();
    // A new list gets the desktop's line ends.
    if (text && text->bytes().empty()) text = dateien::IniText("[Default Applications]\n");
    // writeValue sets only this type's key; the file's other lines stay as they were.
    listeOk = text &&
              text->writeValue(kDefaultApplications, kMimeTyp, std::string(kDesktopName) + ";") &&
              liste.save(*text);
  }
  ok = ok && listeOk;
  // The caches are refreshed only when all three files were written.
  if (ok) {
    Aktualisieren("update-mime-database", mime);
    Aktualisieren("update-desktop-database", anwendungen);
  }
  return ok;
}

}  // namespace wirkon::programm
