#include "wirkon/programm/einstellungen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/registry.h"
#include "platform/files/windowsfolder.h"
#include "platform/text/cp1252.h"

namespace wirkon::programm {

namespace dateien = platform::files;
namespace cp1252 = platform::cp1252;

namespace {

constexpr const char* kHaupt = "Haupt";
constexpr const char* kPref = "Pref";
constexpr const char* kDateien = "Dateien";
constexpr const char* kKonstanten = "Konstanten";
// "Schlagwörter" in the file's code page.
const std::string kSchlagwoerter = cp1252::fromUtf8("Schlagwörter");

// A text of at most `laenge` characters of the file's code page.
std::string Gekuerzt(const std::string& cp, int laenge) {
  return cp1252::toUtf8(std::string_view(cp).substr(0, static_cast<std::size_t>(laenge)));
}

std::string Text(const dateien::IniText& ini, std::string_view section, std::string_view key,
                 int laenge = 255 * 255) {
  return Gekuerzt(ini.readValue(section, key).value_or(std::string()), laenge);
}

// As the class library read integers: a number in the whole value, else the default.
int Ganzzahl(const dateien::IniText& ini, std::string_view section, std::string_view key,
             int standard) {
  const auto wert = ini.readValue(section, key);
  if (!wert || wert->empty()) return standard;
  std::string_view s(*wert);
  if (s.front() == '+') s.remove_prefix(1);
  int n = 0;
  const auto [ende, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || ende != s.data() + s.size()) return standard;
  return n;
}

bool Wahrheitswert(const dateien::IniText& ini, std::string_view section, std::string_view key,
                   bool standard) {
  return Ganzzahl(ini, section, key, standard ? 1 : 0) != 0;
}

// A counted list: `Anzahl`, then prefix + 1 ... n. The count is held to the keys the section
// has, so a damaged count neither loops for long nor invents entries.
std::vector<std::string> Liste(const dateien::IniText& ini, std::string_view section,
                               std::string_view praefix) {
  int anzahl = Ganzzahl(ini, section, "Anzahl", 0);
  if (anzahl < 0) anzahl = 0;
  const auto schluessel = static_cast<int>(ini.keys(section).size());
  if (anzahl > schluessel) anzahl = schluessel;
  std::vector<std::string> liste;
  liste.reserve(static_cast<std::size_t>(anzahl));
  for (int i = 1; i <= anzahl; ++i)
    liste.push_back(Text(ini, section, std::string(praefix) + std::to_string(i)));
  return liste;
}

void Schreiben(dateien::IniText& ini, std::string_view section, std::string_view key,
               const std::string& utf8) {
  // Only line breaks could not be stored; a value never holds one here but a pasted one.
  std::string wert = cp1252::fromUtf8(utf8);
  for (char& c : wert)
    if (c == '\r' || c == '\n') c = ' ';
  ini.writeValue(section, key, wert);
}

void ListeSchreiben(dateien::IniText& ini, std::string_view section, std::string_view praefix,
                    const std::vector<std::string>& liste) {
  ini.writeValue(section, "Anzahl", std::to_string(liste.size()));
  for (std::size_t i = 0; i < liste.size(); ++i)
    Schreiben(ini, section, std::string(praefix) + std::to_string(i + 1), liste[i]);
}

}  // namespace

std::string StandardAustauschordner() {
  // qubra's own choice, so both meet in one private folder.
  const dateien::TempFolderChoice c = dateien::chooseTempFolder();
  if (!c.path.empty()) return c.path + "/";
  return c.wanted.empty() ? std::string() : c.wanted + "/";
}

namespace {

enum class Wegzustand { Sicher, Fehlt, Unsicher, Unerreichbar };

// What an entry that cannot be looked at is: not there (yet), or there for others only (a folder
// on the way this user may not pass, as another account's private folder).
Wegzustand Verfehlt() { return errno == ENOENT ? Wegzustand::Fehlt : Wegzustand::Unerreichbar; }

// Whether another user could change where `pfad` (absolute) leads: every folder in which one of
// its parts is looked up must be safe for the user's own entries. `Fehlt` when the folder is not
// there (yet) and nobody else could make it; `Unerreichbar` when this user cannot look.
Wegzustand WegPruefen(const std::string& pfad) {
  std::vector<std::string> ordner = {"/"};
  for (std::size_t ende = pfad.find('/', 1); ende != std::string::npos;
       ende = pfad.find('/', ende + 1))
    ordner.push_back(pfad.substr(0, ende));
  struct stat st;
  for (const std::string& o : ordner) {
    // A link that leads nowhere yet could come to lead anywhere.
    if (::stat(o.c_str(), &st) != 0)
      return ::lstat(o.c_str(), &st) == 0 ? Wegzustand::Unsicher : Verfehlt();
    if (!dateien::isSafeForOwnEntries(o)) return Wegzustand::Unsicher;
  }
  if (::lstat(pfad.c_str(), &st) != 0) return Verfehlt();
  return ::stat(pfad.c_str(), &st) == 0 ? Wegzustand::Sicher : Wegzustand::Unsicher;
}

}  // namespace

TAustauschordner GenutzterAustauschordner(const std::string& eingestellt) {
  dateien::TempFolderChoice c = dateien::chooseTempFolder();
  TAustauschordner ersatz{c.path.empty() ? std::string() : c.path + "/", std::move(c.folder)};
  const auto ohneTrenner = [](std::string o) {
    while (o.size() > 1 && (o.back() == '/' || o.back() == '\\')) o.pop_back();
    return o;
  };
  if (eingestellt.empty()) return ersatz;
  if (c.fallback && !c.wanted.empty() &&
      cp1252::equalsIgnoreCase(cp1252::fromUtf8(ohneTrenner(eingestellt)),
                               cp1252::fromUtf8(ohneTrenner(c.wanted))))
    return ersatz;
  std::string pfad = ohneTrenner(dateien::toNative(eingestellt));
  if (pfad.front() != '/') {
    std::error_code ec;
    pfad = std::filesystem::absolute(pfad, ec).lexically_normal().string();
    if (ec) return ersatz;
    pfad = ohneTrenner(pfad);
  }
  switch (WegPruefen(pfad)) {
    case Wegzustand::Unsicher:
    case Wegzustand::Unerreichbar:
      return ersatz;
    case Wegzustand::Fehlt:
      return {eingestellt, {}};
    case Wegzustand::Sicher:
      break;
  }
  // "/." follows a link as its last part: the folder is held where the link leads now.
  dateien::HeldFolder ordner(pfad + "/.");
  // The folder must take this user's files, as qubra's own temp folder must.
  if (!ordner.valid() || ::access(ordner.path().c_str(), W_OK | X_OK) != 0) return ersatz;
  std::string genutzt = ordner.path() + "/";
  return {std::move(genutzt), std::move(ordner)};
}

TRegistrierungswahl RegistrierungWaehlen(const std::string& gewollt) {
  const dateien::RegistryChoice c = dateien::chooseRegistry(gewollt);
  TRegistrierungswahl w{c.path, {}};
  if (!c.foreign) return w;
  const std::string ordner = "\"" + c.refusal.where + "\"";
  const std::string ursache = c.refusal.risk == dateien::FolderRisk::otherOwner
                                  ? "Der Ordner " + ordner + " gehört einem anderen Benutzer"
                                  : "Andere Benutzer dürfen in den Ordner " + ordner + " schreiben";
  const std::string ersatz =
      c.path.empty() ? std::string("Ein privater Ordner dafür konnte nicht angelegt werden.")
                     : "Wirkon verwendet stattdessen die Registrierung \"" + c.path + "\".";
  w.Ablehnung = ursache + "; die Registrierung \"" + c.wanted +
                "\" wird aus Sicherheitsgründen nicht benutzt. " + ersatz;
  return w;
}

std::string GueltigerIniName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    return kStandardIniName;
  return name;
}

std::string IniPfad(const std::string& programmordner, const TEinstellungen& e) {
  std::string ordner = programmordner;
  if (ordner.empty() || ordner.back() != '/') ordner += '/';
  return ordner + GueltigerIniName(e.IniDateiname);
}

void IniNameLesen(TEinstellungen& e, dateien::Registry& registry) {
  if (!registry.keyExists(kRegistrierschluessel))
    registry.writeString(kRegistrierschluessel, kIniWert, kStandardIniName);
  std::string name = registry.readString(kRegistrierschluessel, kIniWert).value_or(std::string());
  // Whoever wrote the value must not choose a file outside the program folder.
  if (GueltigerIniName(name) != name) {
    registry.writeString(kRegistrierschluessel, kIniWert, kStandardIniName);
    name = kStandardIniName;
  }
  e.IniDateiname = name;
}

Leseergebnis EinstellungenLesen(TEinstellungen& e, const std::string& programmordner) {
  const std::string pfad = IniPfad(programmordner, e);
  dateien::IniFile datei(pfad);
  const bool vorhanden = dateien::existsIgnoreCase(pfad);
  const auto ini = datei.load();
  if (!ini) {
    e.Austauschordner = StandardAustauschordner();
    e.Konstanten.clear();
    e.StandardSchlagwoerter.clear();
    e.StandardOrdner.clear();
    e.Dokumentordner.clear();
    e.StandardAutor.clear();
    e.ZuletztGeoeffnet = {};
    return Leseergebnis::Fehler;
  }
  e.StandardAutor = Text(*ini, kHaupt, "Autor", kAutorLaenge);
  e.StandardOrdner = Text(*ini, kHaupt, "Pfad", kPfadLaenge);
  e.InfoZeigen = Wahrheitswert(*ini, kPref, "LS_Info", true);
  const auto temp = ini->readValue(kPref, "QUBRA_temp");
  e.Austauschordner = temp ? cp1252::toUtf8(*temp) : StandardAustauschordner();
  for (int i = 0; i < 5; ++i)
    e.ZuletztGeoeffnet[static_cast<std::size_t>(i)] =
        Text(*ini, kDateien, "Datei" + std::to_string(i + 1), kPfadLaenge);
  e.StillerImport = Wahrheitswert(*ini, kPref, "S-Imp", true);
  e.Qubra99Bevorzugen = Wahrheitswert(*ini, kPref, "QUBRA99", true);
  e.Konstanten = Liste(*ini, kKonstanten, "K_");
  e.StandardSchlagwoerter = Liste(*ini, kSchlagwoerter, "S_");
  e.Dokumentordner = e.StandardOrdner;
  return vorhanden ? Leseergebnis::Gelesen : Leseergebnis::Fehlt;
}

bool EinstellungenSchreiben(const TEinstellungen& e, const std::string& programmordner,
                            dateien::Registry& registry, std::string* fehler) {
  dateien::IniFile datei(IniPfad(programmordner, e));
  // Read again under the folder's lock: what another program wrote into the file since this
  // one read it stays.
  const bool geschrieben = datei.update([&e](dateien::IniText& ini) {
    Schreiben(ini, kHaupt, "Autor", e.StandardAutor);
    Schreiben(ini, kHaupt, "Pfad", e.Dokumentordner);
    Schreiben(ini, kPref, "QUBRA_Temp", e.Austauschordner);
    ini.writeValue(kPref, "LS_Info", e.InfoZeigen ? "1" : "0");
    for (std::size_t i = 0; i < e.ZuletztGeoeffnet.size(); ++i)
      Schreiben(ini, kDateien, "Datei" + std::to_string(i + 1), e.ZuletztGeoeffnet[i]);
    ini.writeValue(kPref, "S-Imp", e.StillerImport ? "1" : "0");
    ini.writeValue(kPref, "QUBRA99", e.Qubra99Bevorzugen ? "1" : "0");
    ListeSchreiben(ini, kKonstanten, "K_", e.Konstanten);
    ListeSchreiben(ini, kSchlagwoerter, "S_", e.StandardSchlagwoerter);
    return true;
  });
  if (!geschrieben) {
    if (fehler) *fehler = datei.error();
    return false;
  }
  registry.writeString(kRegistrierschluessel, kIniWert, GueltigerIniName(e.IniDateiname));
  return true;
}

}  // namespace wirkon::programm
