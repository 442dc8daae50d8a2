/*
 * Drives Free Pascal as a Turbo-Pascal-style command-line compiler and writes its result as short
 * report lines for run control. aufrufBilden feeds configuration-file switches and the command
 * line through argumentAnwenden into one Aufruf. ausfuehren then either maps a fault address (/F)
 * to a source line through suchadresse, addr2line and adressbericht, or runs fpc with
 * fpcArgumente, capturing its output in a private Ausgabedatei. From that output
 * ersteFehlermeldung picks one message, aufDeutsch swaps in fpc's German text where the message
 * files allow, and fehlerbericht or erfolgsbericht builds the lines. berichtSchreiben finally
 * writes them to stdout or atomically to the report file.
 */
#include "runtime/tpcw/compilertreiber.h"

#include <elf.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "platform/text/cp1252.h"

namespace tpcw {

namespace files = platform::files;
namespace process = platform::process;
namespace cp1252 = platform::cp1252;

namespace {

constexpr const char* Banner = "TPCW  Free Pascal im Turbo-Pascal-Modus";

// ASCII only: CP1252 letters pass unchanged, which is enough for the switch letters.
char gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Strips spaces, tabs, CR and LF at both ends; an all-blank input gives an empty string.
std::string trimmen(std::string_view s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(a, b - a + 1));
}

// Splits on ';', trims each part and drops empty ones, so "a;;b;" gives two folders. The loop runs
// while a <= size so a part after the last ';' is still read; a = e + 1 then steps past the end.
std::vector<std::string> ordnerliste(std::string_view wert) {
  std::vector<std::string> out;
  std::size_t a = 0;
  while (a <= wert.size()) {
    auto e = wert.find(';', a);
    if (e == std::string_view::npos) e = wert.size();
    std::string teil = trimmen(wert.substr(a, e - a));
    if (!teil.empty()) out.push_back(files::toNative(teil));
    a = e + 1;
  }
  return out;
}

bool istDatei(const std::string& pfad) {
  struct stat st;
  return ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endetMitPas(std::string_view s) {
  return s.size() >= 4 && cp1252::equalsIgnoreCase(s.substr(s.size() - 4), ".pas");
}

std::string cp(std::string_view utf8) { return cp1252::fromUtf8(utf8); }

// A private file beside `ordner` for a child's output; removed by the destructor.
class Ausgabedatei {
 public:
  // Tries the given folder (the working folder for an empty one) first, then $TMPDIR or /tmp.
  // mkstemp creates the file for its owner only and rewrites the XXXXXX in muster; the descriptor
  // is closed at once and only the path is kept. When both tries fail pfad_ stays empty, and every
  // caller checks for that.
  explicit Ausgabedatei(const std::string& ordner) {
    std::string muster = files::join(ordner.empty() ? std::string(".") : ordner, ".tpcw-XXXXXX");
    int fd = ::mkstemp(muster.data());
    if (fd < 0) {
      const char* tmp = std::getenv("TMPDIR");
      muster = files::join(tmp && *tmp ? tmp : "/tmp", ".tpcw-XXXXXX");
      fd = ::mkstemp(muster.data());
    }
    if (fd >= 0) {
      ::close(fd);
      pfad_ = muster;
    }
  }
  ~Ausgabedatei() {
    if (!pfad_.empty()) ::unlink(pfad_.c_str());
  }
  Ausgabedatei(const Ausgabedatei&) = delete;
  Ausgabedatei& operator=(const Ausgabedatei&) = delete;
  const std::string& pfad() const { return pfad_; }
  // A missing or unreadable file reads as empty text.
  std::string inhalt() const { return files::readFile(pfad_).value_or(std::string()); }

 private:
  std::string pfad_;
};

// Splits on LF and drops one trailing CR, so CR LF and LF files give the same lines. A final
// newline adds no empty line, and an unreadable file gives no lines at all.
Zeilen quelltextLesen(const std::string& pfad) {
  Zeilen z;
  const auto inhalt = files::readFile(pfad);
  if (!inhalt) return z;
  std::size_t a = 0;
  while (a < inhalt->size()) {
    auto e = inhalt->find('\n', a);
    if (e == std::string::npos) e = inhalt->size();
    std::string zeile = inhalt->substr(a, e - a);
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    z.push_back(std::move(zeile));
    a = e + 1;
  }
  return z;
}

// "Error: ..." whatever kind fpc gave (run control reads the message from the word "Error").
std::string alsError(const std::string& text) {
  // Only a leading "Fatal: " or "Error: " is replaced, so "Fatal: Can't open file" becomes "Error:
  // Can't open file"; text with neither gets the prefix added.
  for (std::string_view art : {"Fatal: ", "Error: "})
    if (text.rfind(art, 0) == 0) return "Error: " + text.substr(art.size());
  return "Error: " + text;
}

// Gives "file(12,5) " with both numbers, "file(12) " without a column, and nothing when the
// message names no file; the trailing space separates it from the text.
std::string ort(const Compilermeldung& m) {
  if (m.datei.empty()) return {};
  std::string s = m.datei;
  if (m.zeile > 0) {
    s += "(" + std::to_string(m.zeile);
    if (m.spalte > 0) s += "," + std::to_string(m.spalte);
    s += ")";
  }
  return s + " ";
}

// Column 1 and anything below put the caret first; column 5 gives four spaces, then '^'.
std::string zeiger(int spalte) {
  return std::string(static_cast<std::size_t>(spalte > 1 ? spalte - 1 : 0), ' ') + "^";
}

}  // namespace

// Arguments are applied in order of arrival, so a later switch overwrites an earlier one and lists
// such as /U are replaced, not appended. A '>' alone sets berichtErwartet, and the next argument,
// whatever it is, becomes the report path.
void argumentAnwenden(Aufruf& a, std::string_view argument) {
  std::string arg(argument);
  if (a.berichtErwartet) {
    a.berichtErwartet = false;
    a.bericht = files::toNative(arg);
    return;
  }
  if (arg.empty()) return;
  if (arg[0] == '>') {
    const std::string pfad = trimmen(arg.substr(1));
    if (pfad.empty())
      a.berichtErwartet = true;
    else
      a.bericht = files::toNative(pfad);
    return;
  }
  const bool schalterform = (arg[0] == '/' || arg[0] == '-') && arg.size() >= 2;
  // A Linux path starts with "/" too. A switch is one of the known letters whose value fits it:
  // a folder switch's value is absolute, an existing folder or a plain name; /Q stands alone.
  const char b = schalterform ? gross(arg[1]) : '\0';
  const std::string wert = schalterform ? arg.substr(2) : std::string();
  bool alsSchalter = schalterform;
  if (schalterform && arg[0] == '/' && arg.find('/', 1) != std::string::npos) {
    struct stat st;
    const bool ordnerwert =
        !wert.empty() &&
        (wert[0] == '/' || (::stat(wert.c_str(), &st) == 0 && S_ISDIR(st.st_mode)));
    alsSchalter = (b == 'T' || b == 'U' || b == 'I' || b == 'R') && ordnerwert;
  }
  // A switch-shaped argument is still the source when it ends in .pas or names an existing file,
  // so "/Qtest.pas" is compiled rather than read as /Q.
  if (alsSchalter && (endetMitPas(arg) || istDatei(arg))) alsSchalter = false;
  if (!alsSchalter) {
    // A second source is recorded in fehler and the first one stays.
    if (!a.quelle.empty()) {
      a.fehler.push_back("Mehr als eine Quelldatei angegeben: \"" + arg + "\".");
      return;
    }
    a.quelle = files::toNative(arg);
    // Only a name with no extension that is not an existing file gets ".pas": "prog" becomes
    // "prog.pas", while "prog.inc" stays as it is.
    if (files::extensionOf(a.quelle).empty() && !istDatei(a.quelle)) a.quelle += ".pas";
    return;
  }
  switch (b) {
    case 'T':
      a.konfigurationsordner = files::toNative(trimmen(wert));
      break;
    case 'U':
      a.units = ordnerliste(wert);
      break;
    case 'I':
      a.includes = ordnerliste(wert);
      break;
    case 'R':
      a.ressourcen = ordnerliste(wert);
      break;
    // /Q and /Q+ turn quiet mode on and /Q- turns it off; any other value is an unknown switch.
    case 'Q':
      if (wert.empty() || wert == "+" || wert == "-")
        a.leise = wert != "-";
      else
        a.fehler.push_back("Unbekannter Schalter \"" + arg + "\".");
      break;
    case 'F': {
      // /F<segment>:<offset> or /F<offset>, hexadecimal offset.
      std::string hex = wert;
      // Everything up to the first ':' is dropped, then an optional 0x: "/F0001:02A4" gives 0x2A4
      // and "/F0x1F" gives 0x1F. At most 16 hex digits are accepted, so stoull cannot overflow 64
      // bits.
      if (const auto k = hex.find(':'); k != std::string::npos) hex = hex.substr(k + 1);
      hex = trimmen(hex);
      if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex = hex.substr(2);
      const bool gueltig = !hex.empty() && hex.size() <= 16 &&
                           hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
      if (gueltig)
        a.fehleradresse = std::stoull(hex, nullptr, 16);
      else
        a.fehler.push_back("Ungültige Fehleradresse \"" + arg + "\".");
      break;
    }
    default:
      a.fehler.push_back("Unbekannter Schalter \"" + arg + "\".");
      break;
  }
}

// Lines split at CR or LF; blank lines and lines starting with ';' are skipped. Each remaining
// trimmed line is one whole argument, converted from CP1252 to UTF-8 before argumentAnwenden sees
// it.
std::vector<std::string> konfigurationLesen(std::string_view inhalt) {
  std::vector<std::string> out;
  std::size_t a = 0;
  while (a < inhalt.size()) {
    auto e = inhalt.find_first_of("\r\n", a);
    if (e == std::string_view::npos) e = inhalt.size();
    std::string zeile = trimmen(inhalt.substr(a, e - a));
    if (!zeile.empty() && zeile[0] != ';') out.push_back(cp1252::toUtf8(zeile));
    a = e + 1;
  }
  return out;
}

// The command line is applied twice: first alone, only to learn the /T folder, then after the
// configuration, so its switches win. Of tpcw.cfg in the working folder, the /T folder and
// eigenerOrdner, only the first that resolves to a regular file is used, even when it cannot be
// read.
Aufruf aufrufBilden(const std::vector<std::string>& argumente, const std::string& eigenerOrdner) {
  Aufruf nurBefehlszeile;
  for (const auto& arg : argumente) argumentAnwenden(nurBefehlszeile, arg);

  std::vector<std::string> orte = {"tpcw.cfg"};
  if (!nurBefehlszeile.konfigurationsordner.empty())
    orte.push_back(files::join(nurBefehlszeile.konfigurationsordner, "tpcw.cfg"));
  if (!eigenerOrdner.empty()) orte.push_back(files::join(eigenerOrdner, "tpcw.cfg"));

  Aufruf a;
  for (const auto& ort : orte) {
    const auto pfad = files::resolveExisting(ort);
    if (!pfad || !istDatei(*pfad)) continue;
    if (const auto inhalt = files::readFile(*pfad)) {
      for (const auto& schalter : konfigurationLesen(*inhalt)) argumentAnwenden(a, schalter);
      // A source named in the configuration would clash with the command line's.
      a.quelle.clear();
    }
    break;
  }
  for (const auto& arg : argumente) argumentAnwenden(a, arg);
  if (a.berichtErwartet) a.fehler.push_back("Nach \">\" fehlt der Name der Ausgabedatei.");
  return a;
}

// Fixed options come first, then each unit folder as both -Fu and -Fl, each include folder as -Fi,
// the source's own folder as the unit output folder, the program path, and the source last.
std::vector<std::string> fpcArgumente(const Aufruf& a, const std::string& programm) {
  // -vq: the message numbers, by which the German texts are found.
  std::vector<std::string> args = {"-Mtp", "-O1", "-gl", "-Xs-", "-dVER15", "-vei", "-vq"};
  for (const auto& u : a.units) {
    args.push_back("-Fu" + u);
    args.push_back("-Fl" + u);
  }
  for (const auto& i : a.includes) args.push_back("-Fi" + i);
  const std::string ordner = files::folderOf(a.quelle);
  if (!ordner.empty()) args.push_back("-FU" + ordner);
  args.push_back("-o" + programm);
  args.push_back(a.quelle);
  return args;
}

// Returns the first Error or Fatal line that names a file; failing that, the first without a
// place; failing that, the first summary line. For example, "prog.pas(12,5) Error: (3000) Illegal
// expression" gives datei prog.pas, zeile 12, spalte 5, nummer 3000 and text "Error: Illegal
// expression".
std::optional<Compilermeldung> ersteFehlermeldung(std::string_view ausgabe) {
  std::optional<Compilermeldung> ohneOrt, zusammenfassung;
  std::size_t a = 0;
  while (a < ausgabe.size()) {
    auto e = ausgabe.find('\n', a);
    if (e == std::string_view::npos) e = ausgabe.size();
    std::string zeile(ausgabe.substr(a, e - a));
    a = e + 1;
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();

    Compilermeldung m;
    std::size_t textAnfang = 0;
    // "file(L,C) Kind: text" or "file(L) Kind: text"
    const auto auf = zeile.find('(');
    const auto zu = zeile.find(") ");
    // The '(' must come before the first space, so a message whose text merely contains
    // parentheses is not read as a place; inside them only digits and commas are allowed.
    if (auf != std::string::npos && zu != std::string::npos && auf < zu && auf > 0 &&
        zeile.find(' ') > auf) {
      const std::string zahlen = zeile.substr(auf + 1, zu - auf - 1);
      if (!zahlen.empty() && zahlen.find_first_not_of("0123456789,") == std::string::npos) {
        m.datei = zeile.substr(0, auf);
        const auto komma = zahlen.find(',');
        m.zeile = std::atoi(zahlen.substr(0, komma).c_str());
        if (komma != std::string::npos) m.spalte = std::atoi(zahlen.substr(komma + 1).c_str());
        textAnfang = zu + 2;
      }
    }
    std::string text = zeile.substr(textAnfang);
    if (text.rfind("Error: ", 0) != 0 && text.rfind("Fatal: ", 0) != 0) continue;
    // "Error: (5000) Identifier ...": the number is kept apart, the text reads as without -vq.
    if (text.size() > 9 && text[7] == '(') {
      const auto schluss = text.find(") ", 8);
      const std::string ziffern =
          schluss == std::string::npos ? std::string() : text.substr(8, schluss - 8);
      if (!ziffern.empty() && ziffern.size() <= 5 &&
          ziffern.find_first_not_of("0123456789") == std::string::npos) {
        m.nummer = std::atoi(ziffern.c_str());
        text.erase(7, schluss + 2 - 7);
      }
    }
    m.text = text;
    // Summary lines are kept only as a last resort, so a real error anywhere later in the output
    // still wins over them.
    const bool summe = text.find("There were ") != std::string::npos ||
                       text.find("Compilation aborted") != std::string::npos ||
                       text.find("returned an error exitcode") != std::string::npos;
    if (summe) {
      if (!zusammenfassung) zusammenfassung = m;
    } else if (!m.datei.empty()) {
      return m;
    } else if (!ohneOrt) {
      ohneOrt = m;
    }
  }
  if (ohneOrt) return ohneOrt;
  return zusammenfassung;
}

// Accepts lines of the form name=NNNNN_K_text: a name of lowercase letters, digits and '_',
// exactly five digits, '_', any run of capitals, '_', then the text. All other lines are skipped.
// emplace keeps the first text when a number repeats.
Meldungstexte meldungsdateiLesen(std::string_view inhalt) {
  Meldungstexte texte;
  std::size_t a = 0;
  while (a < inhalt.size()) {
    auto e = inhalt.find('\n', a);
    if (e == std::string_view::npos) e = inhalt.size();
    std::string_view zeile = inhalt.substr(a, e - a);
    a = e + 1;
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    // "sym_e_id_not_found=05000_E_Identifier not found "$1"": name, number, kind, text.
    const auto gleich = zeile.find('=');
    if (gleich == 0 || gleich == std::string_view::npos) continue;
    const std::string_view name = zeile.substr(0, gleich);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string_view::npos)
      continue;
    std::string_view rest = zeile.substr(gleich + 1);
    if (rest.size() < 6 || rest[5] != '_' ||
        rest.substr(0, 5).find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const int nummer = std::atoi(std::string(rest.substr(0, 5)).c_str());
    rest.remove_prefix(6);
    const auto art = rest.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (art == std::string_view::npos || rest[art] != '_') continue;
    texte.emplace(nummer, std::string(rest.substr(art + 1)));
  }
  return texte;
}

namespace {

// '$' followed by 1 to 9; "$0" and a '$' at the very end are literal text.
bool istPlatzhalter(std::string_view vorlage, std::size_t i) {
  return i + 1 < vorlage.size() && vorlage[i] == '$' && vorlage[i + 1] >= '1' &&
         vorlage[i + 1] <= '9';
}

// The placeholders' values of `text` under `vorlage`; nullopt when the text does not fit. A
// placeholder takes the shortest text up to the next literal part, the last one all up to the
// final part; two placeholders without text between them cannot be told apart.
std::optional<std::map<int, std::string>> platzhalterWerte(std::string_view text,
                                                           std::string_view vorlage) {
  // teile[k] is the literal text before placeholder k, and the last entry is the text after the
  // final placeholder, so teile always has one more entry than platzhalter. For example, the
  // template Identifier not found "$1" splits into Identifier not found " and ", and the text
  // Identifier not found "foo" gives {1: foo}.
  std::vector<std::string> teile(1);
  std::vector<int> platzhalter;
  for (std::size_t i = 0; i < vorlage.size(); ++i) {
    if (istPlatzhalter(vorlage, i)) {
      platzhalter.push_back(vorlage[i + 1] - '0');
      teile.emplace_back();
      ++i;
    } else {
      teile.back() += vorlage[i];
    }
  }
  if (text.substr(0, teile[0].size()) != teile[0]) return std::nullopt;
  std::size_t pos = teile[0].size();
  if (platzhalter.empty()) {
    if (pos != text.size()) return std::nullopt;
    return std::map<int, std::string>{};
  }
  std::map<int, std::string> werte;
  for (std::size_t k = 0; k < platzhalter.size(); ++k) {
    const std::string& danach = teile[k + 1];
    std::size_t ende;
    if (k + 1 == platzhalter.size()) {
      if (text.size() < pos + danach.size() || text.substr(text.size() - danach.size()) != danach)
        return std::nullopt;
      ende = text.size() - danach.size();
    } else {
      // Two adjacent placeholders leave an empty separator, which would match at pos and give the
      // first placeholder nothing, so the text is refused.
      if (danach.empty()) return std::nullopt;
      ende = text.find(danach, pos);
      if (ende == std::string_view::npos) return std::nullopt;
    }
    const std::string wert(text.substr(pos, ende - pos));
    const auto [stelle, neu] = werte.emplace(platzhalter[k], wert);
    // A placeholder that appears twice in the template must take the same value both times.
    if (!neu && stelle->second != wert) return std::nullopt;
    pos = ende + danach.size();
  }
  return werte;
}

}  // namespace

// Returns m unchanged at every failing step: no number, a number missing from either file, no ": "
// in the text, an English template that does not fit, or a German placeholder absent from the
// English one. The kind prefix such as "Error: " is kept as fpc wrote it.
Compilermeldung aufDeutsch(const Compilermeldung& m, const Meldungstexte& englisch,
                           const Meldungstexte& deutsch) {
  const auto en = englisch.find(m.nummer);
  const auto de = deutsch.find(m.nummer);
  if (m.nummer <= 0 || en == englisch.end() || de == deutsch.end()) return m;
  const auto doppelpunkt = m.text.find(": ");
  if (doppelpunkt == std::string::npos) return m;
  const std::string art = m.text.substr(0, doppelpunkt + 2);
  const auto werte = platzhalterWerte(std::string_view(m.text).substr(art.size()), en->second);
  if (!werte) return m;
  // The German template becomes CP1252 first; the values are fpc's bytes as they stand.
  const std::string vorlage = cp(de->second);
  std::string text;
  for (std::size_t i = 0; i < vorlage.size(); ++i) {
    if (!istPlatzhalter(vorlage, i)) {
      text += vorlage[i];
      continue;
    }
    const auto wert = werte->find(vorlage[i + 1] - '0');
    if (wert == werte->end()) return m;
    text += wert->second;
    ++i;
  }
  Compilermeldung deutscheMeldung = m;
  deutscheMeldung.text = art + text;
  return deutscheMeldung;
}

// Reads the digits just before " lines compiled", so "123 lines compiled, 0.1 sec" gives 123. It
// returns -1 when the phrase or its digits are missing, and the caller then counts the source
// lines instead.
long uebersetzteZeilen(std::string_view ausgabe) {
  const auto p = ausgabe.find(" lines compiled");
  if (p == std::string_view::npos) return -1;
  auto b = p;
  while (b > 0 && ausgabe[b - 1] >= '0' && ausgabe[b - 1] <= '9') --b;
  if (b == p) return -1;
  return std::atol(std::string(ausgabe.substr(b, p - b)).c_str());
}

// A marker is seven characters at the line's start: "{P" or "{R" followed by ' ', 'I' or 'X' and a
// three-character field, or "{V" with a four-character field, then '}'. Each field, trimmed, must
// be nonempty ASCII letters and digits; "{PI 12}" and "{V  A1}" both qualify.
bool hatZeilenmarke(std::string_view z) {
  if (z.size() < 7 || z[0] != '{' || z[6] != '}') return false;
  const char art = z[1];
  auto feldOk = [](std::string_view f) {
    const std::string t = trimmen(f);
    if (t.empty()) return false;
    for (char c : t)
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return false;
    return true;
  };
  if (art == 'P' || art == 'R')
    return (z[2] == ' ' || z[2] == 'I' || z[2] == 'X') && feldOk(z.substr(3, 3));
  if (art == 'V') return feldOk(z.substr(2, 4));
  return false;
}

// Two lines: the banner and, for example, "PROG.PAS: 120 Zeilen, 0.4 Sekunden." with one decimal.
Zeilen erfolgsbericht(std::string_view quellname, long zeilen, double sekunden) {
  char zeit[32];
  std::snprintf(zeit, sizeof zeit, "%.1f", sekunden);
  return {Banner, std::string(files::nameOf(quellname)) + ": " + std::to_string(zeilen) +
                      " Zeilen, " + zeit + " Sekunden."};
}

// The source line is shown only when the message names the compiled source's file (case ignored)
// and that line exists; otherwise the place and text appear twice, the second time indented.
Zeilen fehlerbericht(const Compilermeldung& m, std::string_view quellname,
                     const Zeilen& quelltext) {
  const bool inQuelle =
      !m.datei.empty() &&
      cp1252::equalsIgnoreCase(files::nameOf(m.datei), files::nameOf(quellname)) && m.zeile >= 1 &&
      static_cast<std::size_t>(m.zeile) <= quelltext.size();
  Compilermeldung anzeige = m;
  anzeige.text = alsError(m.text);
  if (!inQuelle) return {Banner, ort(anzeige) + anzeige.text, "  " + ort(anzeige) + anzeige.text};
  const std::string& zeile = quelltext[static_cast<std::size_t>(m.zeile) - 1];
  // The column is fpc's word: one past the line's end points just after it.
  const int spalte =
      static_cast<int>(std::min(static_cast<std::size_t>(std::max(m.spalte, 0)), zeile.size() + 1));
  // A marked line is shown as it stands. An unmarked line is indented two spaces, so the caret
  // moves two places to stay under the same character.
  if (hatZeilenmarke(zeile)) return {Banner, ort(anzeige) + anzeige.text, zeile, zeiger(spalte)};
  // A line of the template or another unmarked line: shown, but not as a marker.
  return {Banner, ort(anzeige) + anzeige.text, "  " + zeile, zeiger(spalte + 2)};
}

Zeilen allgemeinerFehler(std::string_view meldung) {
  const std::string text = cp(meldung);
  return {Banner, "Error: " + text, "  " + text};
}

// With no line in range, the report says the address was not found. Otherwise it names the line
// and shows it, indented when unmarked, with a caret in the first place.
Zeilen adressbericht(std::string_view quellname, std::optional<int> zeile,
                     const Zeilen& quelltext) {
  const std::string name = files::nameOf(quellname);
  if (!zeile || *zeile < 1 || static_cast<std::size_t>(*zeile) > quelltext.size())
    return {Banner, name + ": Error: Target address not found."};
  const std::string& text = quelltext[static_cast<std::size_t>(*zeile) - 1];
  return {Banner, name + "(" + std::to_string(*zeile) + "): Target address found.",
          hatZeilenmarke(text) ? text : "  " + text, "^"};
}

// Only 64-bit ELF files are examined; anything else, a short read or an address below 5 returns
// the address unchanged. In the first PT_LOAD segment whose file bytes cover address - 5 through
// address, a byte of 0xE8 at address - 5 makes the result address - 1.
std::uint64_t suchadresse(const std::string& programm, std::uint64_t adresse) {
  if (adresse < 5) return adresse;
  std::ifstream f(programm, std::ios::binary);
  Elf64_Ehdr kopf{};
  if (!f.read(reinterpret_cast<char*>(&kopf), sizeof kopf)) return adresse;
  if (std::string_view(reinterpret_cast<const char*>(kopf.e_ident), 4) !=
          "\x7f"
          "ELF" ||
      kopf.e_ident[EI_CLASS] != ELFCLASS64 || kopf.e_phentsize != sizeof(Elf64_Phdr))
    return adresse;
  const std::uint64_t gesucht = adresse - 5;
  for (int i = 0; i < kopf.e_phnum; ++i) {
    Elf64_Phdr ph{};
    f.seekg(static_cast<std::streamoff>(kopf.e_phoff + static_cast<std::uint64_t>(i) * sizeof ph));
    if (!f.read(reinterpret_cast<char*>(&ph), sizeof ph)) return adresse;
    if (ph.p_type != PT_LOAD || gesucht < ph.p_vaddr || adresse > ph.p_vaddr + ph.p_filesz)
      continue;
    f.seekg(static_cast<std::streamoff>(ph.p_offset + (gesucht - ph.p_vaddr)));
    char byte = 0;
    if (f.get(byte) && static_cast<unsigned char>(byte) == 0xE8) return adresse - 1;
    return adresse;
  }
  return adresse;
}

// Walks $PATH the way a shell does: an empty entry means the working folder, and the first
// regular, executable file wins. Without PATH nothing is found.
std::string programmSuchen(std::string_view name) {
  const char* pfad = std::getenv("PATH");
  if (!pfad) return {};
  std::string_view rest(pfad);
  while (true) {
    const auto e = rest.find(':');
    std::string ordner(rest.substr(0, e));
    if (ordner.empty()) ordner = ".";
    const std::string kandidat = files::join(ordner, name);
    if (istDatei(kandidat) && ::access(kandidat.c_str(), X_OK) == 0) return kandidat;
    if (e == std::string_view::npos) break;
    rest = rest.substr(e + 1);
  }
  return {};
}

// Runs addr2line -e on the program with the hex address, output going to a private file beside the
// program, and waits at most 30 seconds. Its first line, with any " (discriminator N)" tail
// dropped, such as "/src/prog.pas:42", gives 42. The line counts only when the file name matches
// the source's, so an address in a unit yields nullopt.
std::optional<int> quellzeileZuAdresse(const std::string& programm, std::uint64_t adresse,
                                       std::string_view quellname) {
  const std::string werkzeug = programmSuchen("addr2line");
  if (werkzeug.empty() || !istDatei(programm)) return std::nullopt;
  Ausgabedatei ausgabe(files::folderOf(programm));
  if (ausgabe.pfad().empty()) return std::nullopt;
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(adresse));
  process::StartOptions optionen;
  optionen.outputFile = ausgabe.pfad();
  auto kind = process::start(werkzeug, {"-e", programm, hex}, optionen);
  if (!kind) return std::nullopt;
  if (!kind->wait(30000)) {
    kind->kill();
    kind->wait();
    return std::nullopt;
  }
  std::string zeile = ausgabe.inhalt();
  zeile = zeile.substr(0, zeile.find('\n'));
  if (const auto d = zeile.find(" (discriminator"); d != std::string::npos) zeile.resize(d);
  const auto k = zeile.rfind(':');
  if (k == std::string::npos) return std::nullopt;
  const std::string datei = zeile.substr(0, k);
  const int nummer = std::atoi(zeile.c_str() + k + 1);
  if (nummer <= 0 || !cp1252::equalsIgnoreCase(files::nameOf(datei), files::nameOf(quellname)))
    return std::nullopt;
  return nummer;
}

// Runs fpc -PB and takes the first line of its output as an absolute path. Links are resolved with
// realpath, and the "msg" subfolder of that binary's folder is returned when it exists; otherwise
// the result is empty.
std::string meldungsordner(const std::string& fpc, const std::string& ablage) {
  Ausgabedatei ausgabe(ablage);
  if (ausgabe.pfad().empty()) return {};
  process::StartOptions optionen;
  optionen.outputFile = ausgabe.pfad();
  auto kind = process::start(fpc, {"-PB"}, optionen);
  if (!kind) return {};
  if (!kind->wait(30000)) {
    kind->kill();
    kind->wait();
    return {};
  }
  std::string compiler = ausgabe.inhalt();
  compiler = trimmen(compiler.substr(0, compiler.find('\n')));
  if (compiler.empty() || compiler[0] != '/') return {};
  char echt[PATH_MAX];
  if (!::realpath(compiler.c_str(), echt)) return {};
  const std::string ordner = files::join(files::folderOf(echt), "msg");
  struct stat st;
  return ::stat(ordner.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ordner : std::string();
}

// The checks run in order: recorded switch errors first (only the first is reported), then a
// missing or unfound source. With /F nothing is compiled, and the existing program is searched for
// the address.
Zeilen ausfuehren(const Aufruf& a, int sekundenGrenze) {
  if (!a.fehler.empty()) return allgemeinerFehler(a.fehler.front());
  if (a.quelle.empty()) return allgemeinerFehler("Es wurde keine Quelldatei angegeben.");
  const auto quelle = files::resolveExisting(a.quelle);
  if (!quelle || !istDatei(*quelle))
    return allgemeinerFehler("Die Quelldatei \"" + a.quelle + "\" wurde nicht gefunden.");
  Aufruf aufruf = a;
  aufruf.quelle = *quelle;
  // The program path is the source with extension .exe, so prog.pas gives prog.exe; fpc is given
  // it with -o.
  const std::string programm = files::changeExtension(*quelle, ".exe");

  if (a.fehleradresse) {
    // When the program does not exist, the unresolved path is kept, and quellzeileZuAdresse then
    // gives nullopt through its istDatei check.
    const std::string ziel = files::resolveExisting(programm).value_or(programm);
    const auto zeile =
        quellzeileZuAdresse(ziel, suchadresse(ziel, *a.fehleradresse), files::nameOf(*quelle));
    return adressbericht(*quelle, zeile, quelltextLesen(*quelle));
  }

  const std::string fpc = programmSuchen("fpc");
  if (fpc.empty())
    return allgemeinerFehler("Der Compiler \"fpc\" (Free Pascal) wurde nicht gefunden.");

  // A failed compile must not leave an older program behind.
  ::unlink(programm.c_str());
  Ausgabedatei ausgabe(files::folderOf(*quelle));
  if (ausgabe.pfad().empty())
    return allgemeinerFehler("Im Ordner der Quelldatei kann nicht geschrieben werden.");
  process::StartOptions optionen;
  optionen.outputFile = ausgabe.pfad();
  optionen.workDir = files::folderOf(*quelle);
  const auto beginn = std::chrono::steady_clock::now();
  unsigned fehlercode = 0;
  auto kind = process::start(fpc, fpcArgumente(aufruf, programm), optionen, &fehlercode);
  if (!kind) return allgemeinerFehler("Der Compiler \"fpc\" konnte nicht gestartet werden.");
  // sekundenGrenze is converted to milliseconds. On a timeout the child is killed and waited for,
  // and any partial program is removed.
  const auto ende = kind->wait(sekundenGrenze * 1000);
  if (!ende) {
    kind->kill();
    kind->wait();
    ::unlink(programm.c_str());
    return allgemeinerFehler("Der Compiler hat nach " + std::to_string(sekundenGrenze) +
                             " Sekunden nicht geendet und wurde abgebrochen.");
  }
  const double sekunden =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
  const std::string text = ausgabe.inhalt();
  // An error line wins over the exit code: a message is reported even when fpc ended with 0, and a
  // nonzero code becomes a general error only when no message was found.
  if (auto meldung = ersteFehlermeldung(text)) {
    // The German program shows fpc's German text where fpc has one.
    if (meldung->nummer > 0) {
      const std::string ordner = meldungsordner(fpc, files::folderOf(*quelle));
      if (!ordner.empty()) {
        const auto lesen = [&](const char* name) {
          return meldungsdateiLesen(files::readFile(files::join(ordner, name)).value_or(""));
        };
        // The English file supplies the template that fits fpc's text, and the German one the text
        // that replaces it.
        meldung = aufDeutsch(*meldung, lesen("errore.msg"), lesen("errordu.msg"));
      }
    }
    return fehlerbericht(*meldung, *quelle, quelltextLesen(*quelle));
  }
  if (*ende != 0)
    return allgemeinerFehler("Der Compiler endete mit dem Code " + std::to_string(*ende) + ".");
  if (!istDatei(programm)) return allgemeinerFehler("Der Compiler hat kein Programm erzeugt.");
  long zeilen = uebersetzteZeilen(text);
  // Without a count in fpc's output, the number of source lines read from the file is reported
  // instead.
  if (zeilen < 0) zeilen = static_cast<long>(quelltextLesen(*quelle).size());
  return erfolgsbericht(*quelle, zeilen, sekunden);
}

// Each line ends with CR LF. Without a report path the text goes to stdout, and the result is true
// only when the whole write and the flush both succeed; with a path, writeFileAtomic replaces the
// file as a whole.
bool berichtSchreiben(const Aufruf& a, const Zeilen& bericht) {
  std::string text;
  for (const auto& z : bericht) text += z + "\r\n";
  if (a.bericht.empty()) {
    const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && ok;
  }
  // Run control polls for the report: it must appear whole, never half written.
  return files::writeFileAtomic(a.bericht, text);
}

}  // namespace tpcw
