#include "wirkon/programm/einstellungen.h"

#include <charconv>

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
  // qubra's temp folder, wherever qubra chose it.
  if (const std::string temp = dateien::chooseTempFolder().path; !temp.empty()) return temp + "/";
  std::string windows = dateien::windowsFolderPath();
  if (windows.empty()) windows = "/tmp";
  return dateien::join(windows, "QUBTemp") + "/";
}

std::string IniPfad(const std::string& programmordner, const TEinstellungen& e) {
  std::string ordner = programmordner;
  if (ordner.empty() || ordner.back() != '/') ordner += '/';
  return ordner + e.IniDateiname;
}

void IniNameLesen(TEinstellungen& e, dateien::Registry& registry) {
  if (!registry.keyExists(kRegistrierschluessel))
    registry.writeString(kRegistrierschluessel, kIniWert, kStandardIniName);
  std::string name = registry.readString(kRegistrierschluessel, kIniWert).value_or(std::string());
  if (name.empty()) {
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
  auto ini = datei.load();
  if (!ini) {
    if (fehler) *fehler = datei.error();
    return false;
  }
  Schreiben(*ini, kHaupt, "Autor", e.StandardAutor);
  Schreiben(*ini, kHaupt, "Pfad", e.Dokumentordner);
  Schreiben(*ini, kPref, "QUBRA_Temp", e.Austauschordner);
  ini->writeValue(kPref, "LS_Info", e.InfoZeigen ? "1" : "0");
  for (std::size_t i = 0; i < e.ZuletztGeoeffnet.size(); ++i)
    Schreiben(*ini, kDateien, "Datei" + std::to_string(i + 1), e.ZuletztGeoeffnet[i]);
  ini->writeValue(kPref, "S-Imp", e.StillerImport ? "1" : "0");
  ini->writeValue(kPref, "QUBRA99", e.Qubra99Bevorzugen ? "1" : "0");
  ListeSchreiben(*ini, kKonstanten, "K_", e.Konstanten);
  ListeSchreiben(*ini, kSchlagwoerter, "S_", e.StandardSchlagwoerter);
  if (!datei.save(*ini)) {
    if (fehler) *fehler = datei.error();
    return false;
  }
  registry.writeString(kRegistrierschluessel, kIniWert, e.IniDateiname);
  return true;
}

}  // namespace wirkon::programm
