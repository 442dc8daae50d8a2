/*
 * Turns the model editor's exchange files into the core program's fixed-column start-value files,
 * builds the editor's command line and runs the wait for its registration. The line helpers work
 * on 40-column and 20-column fields; StartwerteDateienSchreiben reads Var.tmp and temp.dat through
 * them and reports the first write failure as text.
 */
#include "qubra/main/wirkonverbindung.h"

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "qubra/coreprogram/textzeilen.h"

namespace qubra {

namespace files = platform::files;

namespace {

constexpr std::size_t kFeld = 40;

// Exactly 40 columns: a longer field would shift every later one.
std::string feld(std::string_view text) {
  // Cut to 40 and padded with spaces: "abc" becomes "abc" followed by 37 spaces.
  std::string f(text.substr(0, kFeld));
  f.resize(kFeld, ' ');
  return f;
}

void spalteSetzen(std::string& zeile, std::size_t spalte, std::string_view text) {
  // Columns count from 1 and the field is 20 wide: column 41 covers indexes 40 to 59, and a
  // shorter line is first padded with spaces to reach them.
  const std::size_t von = spalte - 1;
  if (zeile.size() < von + 20) zeile.resize(von + 20, ' ');
  std::string f(text);
  f.resize(20, ' ');
  zeile.replace(von, 20, f);
}

}  // namespace

std::string Schreibfehlermeldung(const std::string& pfad, const std::string& grund) {
  return "Die Datei \"" + pfad + "\" konnte nicht geschrieben werden" +
         (grund.empty() ? std::string(".") : " (" + grund + ").") +
         " Die bisherige Datei bleibt erhalten.";
}

std::optional<std::string> StartwertzeileAusVarTmp(std::string_view zeile) {
  const std::size_t a = zeile.find("||");
  if (a == std::string_view::npos) return std::nullopt;
  const std::string_view name = zeile.substr(0, a);
  std::string_view rest = zeile.substr(a + 2);
  std::string_view beschreibung = rest;
  std::string_view wert;
  // With only one "||" the value is empty and its three fields are blank; any text after a third
  // "||" is dropped.
  if (const std::size_t b = rest.find("||"); b != std::string_view::npos) {
    beschreibung = rest.substr(0, b);
    wert = rest.substr(b + 2);
    if (const std::size_t c = wert.find("||"); c != std::string_view::npos)
      wert = wert.substr(0, c);
  }
  const std::string w = feld(wert);
  // For "x||Laenge||5" the result is 200 characters: "x", "Laenge" and three times "5", each
  // padded to 40.
  return feld(name) + feld(beschreibung) + w + w + w;
}

std::string ZeitzeileMitGrenzen(std::string zeile) {
  // Only a line whose first 40 columns are "t" padded with spaces changes; columns 81 to 100 keep
  // their text, and a line shorter than 40 comes back untouched.
  if (zeile.size() < kFeld || zeile.compare(0, kFeld, feld("t")) != 0) return zeile;
  spalteSetzen(zeile, 41, "t0");
  spalteSetzen(zeile, 61, "tEnde");
  spalteSetzen(zeile, 101, "t0");
  spalteSetzen(zeile, 121, "tEnde");
  return zeile;
}

std::string StartwerteDateienSchreiben(const std::string& tempverzeichnis) {
  const std::string varDat = files::resolveExisting(files::join(tempverzeichnis, "var.dat"))
                                 .value_or(files::join(tempverzeichnis, "var.dat"));
  // The editor writes Var.tmp with every hand-over, empty when it gives no start values. A
  // missing one was used up since (a compile replaces var.dat through a file of that name):
  // the start values the project has are the ones to keep.
  const auto varTmp = files::resolveExisting(files::join(tempverzeichnis, "Var.tmp"));
  if (!varTmp) return {};
  coreprogram::Zeilen neu;
  // An unreadable Var.tmp counts as empty and gives an empty var.dat; lines without "||" are
  // skipped.
  for (const std::string& z : coreprogram::zeilenLesen(*varTmp).value_or(coreprogram::Zeilen{}))
    if (auto s = StartwertzeileAusVarTmp(z)) neu.push_back(*s);
  if (!coreprogram::zeilenSchreiben(varDat, neu)) return Schreibfehlermeldung(varDat, {});

  const auto tempDat = files::resolveExisting(files::join(tempverzeichnis, "temp.dat"));
  // A missing or unreadable temp.dat is no failure, and the file is rewritten only when some line
  // changed.
  if (!tempDat) return {};
  const auto alt = coreprogram::zeilenLesen(*tempDat);
  if (!alt) return {};
  coreprogram::Zeilen grenzen;
  grenzen.reserve(alt->size());
  for (const std::string& z : *alt) grenzen.push_back(ZeitzeileMitGrenzen(z));
  if (grenzen != *alt && !coreprogram::zeilenSchreiben(*tempDat, grenzen))
    return Schreibfehlermeldung(*tempDat, {});
  return {};
}

bool WirkonImProgrammverzeichnis(const std::string& programmverzeichnis) {
  return files::existsIgnoreCase(files::join(programmverzeichnis, "wirkon.exe")) ||
         files::existsIgnoreCase(files::join(programmverzeichnis, "wirkon"));
}

TWirkonaufruf WirkonAufruf(const std::string& programmverzeichnis, const std::string& projektpfad,
                           const std::string& tempverzeichnis, bool mitWirkungsgefuege) {
  TWirkonaufruf a;
  a.programm = files::join(programmverzeichnis, "wirkon");
  if (projektpfad.empty()) return a;
  if (mitWirkungsgefuege) {
    a.argumente.push_back(
        files::join(tempverzeichnis, files::changeExtension(files::nameOf(projektpfad), ".wkn")));
    return a;
  }
  if (projektpfad.size() < 3) return a;
  // The last three characters are replaced, so "/p/anlage.qub" looks for "/p/anlage.wkn", passed
  // only when found; a path under three characters gives no argument.
  const std::string dokument = projektpfad.substr(0, projektpfad.size() - 3) + "wkn";
  if (auto gefunden = files::resolveExisting(dokument)) a.argumente.push_back(*gefunden);
  return a;
}

TWirkonwarten WirkonAbwarten(const std::function<bool()>& registriert,
                             const std::function<bool()>& laeuft,
                             const std::function<bool()>& abgebrochen,
                             const std::function<void()>& runde,
                             const std::function<std::int64_t()>& uhrMs, std::int64_t grenzeMs) {
  const std::int64_t beginn = uhrMs();
  while (!registriert()) {
    // A process that ended may have registered just before, so registration is checked once more.
    if (!laeuft()) return registriert() ? TWirkonwarten::Registriert : TWirkonwarten::Beendet;
    if (abgebrochen()) return TWirkonwarten::Abgebrochen;
    // The limit counts from the call: with `beginn` 1000 and a limit of 30000 ms, the wait ends
    // when the clock reads 31000.
    if (uhrMs() - beginn >= grenzeMs) return TWirkonwarten::Zeitablauf;
    runde();
  }
  // Registered at entry returns here without calling `laeuft` or `runde`.
  return TWirkonwarten::Registriert;
}

}  // namespace qubra
