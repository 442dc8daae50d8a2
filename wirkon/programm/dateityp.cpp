#include "wirkon/programm/dateityp.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/process/winexec.h"

namespace wirkon::programm {

namespace dateien = platform::files;

namespace {

constexpr const char* kDefaultApplications = "Default Applications";

std::string Vorlage(const char* name) {
  QFile f(QStringLiteral(":/wirkon/") + QString::fromLatin1(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

void Ersetzen(std::string& text, std::string_view was, std::string_view durch) {
  for (auto pos = text.find(was); pos != std::string::npos;
       pos = text.find(was, pos + durch.size()))
    text.replace(pos, was.size(), durch);
}

bool HatSteuerzeichen(const std::string& s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A value of the string type of a desktop entry.
std::string Zeichenkette(const std::string& s) {
  std::string out;
  for (char c : s) {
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
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::vector<std::string> Ordnerliste(const char* variable, const char* standard) {
  const char* wert = std::getenv(variable);
  std::string liste = wert && *wert ? wert : standard;
  std::vector<std::string> ordner;
  std::size_t start = 0;
  while (start <= liste.size()) {
    const auto ende = liste.find(':', start);
    const std::string teil = liste.substr(start, ende == std::string::npos ? ende : ende - start);
    if (!teil.empty() && teil[0] == '/') ordner.push_back(teil);
    if (ende == std::string::npos) break;
    start = ende + 1;
  }
  return ordner;
}

std::string DatenHome() { return dateien::userXdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string KonfigHome() { return dateien::userXdgFolder("XDG_CONFIG_HOME", ".config"); }

// The folders of desktop entries, the user's first.
std::vector<std::string> Anwendungsordner() {
  std::vector<std::string> ordner;
  if (const std::string home = DatenHome(); !home.empty())
    ordner.push_back(dateien::join(home, "applications"));
  for (const std::string& d : Ordnerliste("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    ordner.push_back(dateien::join(d, "applications"));
  return ordner;
}

// mimeapps.list files in the XDG order of precedence.
std::vector<std::string> Zuordnungslisten() {
  std::vector<std::string> listen;
  if (const std::string home = KonfigHome(); !home.empty())
    listen.push_back(dateien::join(home, "mimeapps.list"));
  for (const std::string& d : Ordnerliste("XDG_CONFIG_DIRS", "/etc/xdg"))
    listen.push_back(dateien::join(d, "mimeapps.list"));
  for (const std::string& d : Anwendungsordner())
    listen.push_back(dateien::join(d, "mimeapps.list"));
  return listen;
}

std::optional<dateien::IniText> Lesen(const std::string& pfad) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(pfad, ec)) return std::nullopt;
  auto bytes = dateien::readFile(pfad);
  if (!bytes) return std::nullopt;
  return dateien::IniText(std::move(*bytes));
}

std::string Getrimmt(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.erase(s.begin());
  while (!s.empty() && blank(s.back())) s.pop_back();
  return s;
}

std::vector<std::string> Teile(const std::string& liste) {
  std::vector<std::string> teile;
  std::size_t start = 0;
  while (start < liste.size()) {
    auto ende = liste.find(';', start);
    if (ende == std::string::npos) ende = liste.size();
    const std::string teil = Getrimmt(liste.substr(start, ende - start));
    if (!teil.empty()) teile.push_back(teil);
    start = ende + 1;
  }
  return teile;
}

std::optional<std::string> Desktopdatei(const std::string& id) {
  if (id.find('/') != std::string::npos) return std::nullopt;
  for (const std::string& ordner : Anwendungsordner()) {
    const std::string pfad = dateien::join(ordner, id);
    std::error_code ec;
    if (std::filesystem::is_regular_file(pfad, ec)) return pfad;
  }
  return std::nullopt;
}

// The desktop entry that opens the type: the default of the first mimeapps.list naming one that
// exists, else the first entry (by folder, then name) that lists the type.
std::optional<std::string> Standardanwendung() {
  for (const std::string& liste : Zuordnungslisten()) {
    const auto ini = Lesen(liste);
    if (!ini) continue;
    const auto wert = ini->readValue(kDefaultApplications, kMimeTyp);
    if (!wert) continue;
    for (const std::string& id : Teile(*wert))
      if (auto pfad = Desktopdatei(id)) return pfad;
  }
  for (const std::string& ordner : Anwendungsordner()) {
    std::error_code ec;
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(ordner, ec))
      if (e.path().extension() == ".desktop") namen.push_back(e.path().string());
    std::sort(namen.begin(), namen.end());
    for (const std::string& pfad : namen) {
      const auto ini = Lesen(pfad);
      if (!ini) continue;
      const auto typen = ini->readValue("Desktop Entry", "MimeType");
      if (!typen) continue;
      const auto t = Teile(*typen);
      if (std::find(t.begin(), t.end(), kMimeTyp) != t.end()) return pfad;
    }
  }
  return std::nullopt;
}

bool Ablegen(const std::string& ordner, const std::string& name, const std::string& inhalt) {
  if (!dateien::makeFolder(ordner)) return false;
  std::error_code ec;
  if (!std::filesystem::is_directory(ordner, ec)) return false;
  return dateien::writeFileAtomic(dateien::join(ordner, name), inhalt);
}

void Aktualisieren(const char* programm, const std::string& ordner) {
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
  if (HatSteuerzeichen(programmdatei) || HatSteuerzeichen(symbol)) return e;
  e.Befehl = Zeichenkette(ExecArgument(programmdatei) + " %f");
  e.Symbol = Zeichenkette(symbol);
  e.Desktopdatei = Vorlage("wirkon.desktop.in");
  Ersetzen(e.Desktopdatei, "@WIRKON_EXEC@", e.Befehl);
  Ersetzen(e.Desktopdatei, "@WIRKON_ICON@", e.Symbol);
  return e;
}

std::optional<std::string> DateitypStandardbefehl() {
  const auto pfad = Standardanwendung();
  if (!pfad) return std::nullopt;
  const auto ini = Lesen(*pfad);
  if (!ini) return std::nullopt;
  const auto exec = ini->readValue("Desktop Entry", "Exec");
  if (!exec) return std::nullopt;
  return Getrimmt(*exec);
}

bool DateitypKorrektRegistriert(const std::string& befehl) {
  const auto exec = DateitypStandardbefehl();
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
  ok = Ablegen(anwendungen, kDesktopName, e.Desktopdatei) && ok;

  bool listeOk = dateien::makeFolder(konfig);
  if (listeOk) {
    dateien::IniFile liste(dateien::join(konfig, "mimeapps.list"));
    auto text = liste.load();
    // A new list gets the desktop's line ends.
    if (text && text->bytes().empty()) text = dateien::IniText("[Default Applications]\n");
    listeOk = text &&
              text->writeValue(kDefaultApplications, kMimeTyp, std::string(kDesktopName) + ";") &&
              liste.save(*text);
  }
  ok = ok && listeOk;
  if (ok) {
    Aktualisieren("update-mime-database", mime);
    Aktualisieren("update-desktop-database", anwendungen);
  }
  return ok;
}

}  // namespace wirkon::programm
