/*
 * Builds the table of the core program's output variables and looks up their values, which sit in
 * one block of 6-byte Real48 values. Init reads each variable's element count from kernarry.inc,
 * its name from temp.dwk and its array bounds from kernvars.inc and then kerninit.inc, and places
 * the variables one after another in the block. Each output step copies its block in through
 * WerteUebernehmen. DatenzeileAusBlock then puts every variable's first value into the shared data
 * row, and DatenzeileAnhaengen appends that row to "values" through a single descriptor.
 * WerteDateiLeeren truncates that file and resetAusgabewerte closes it.
 */
#include "qubra/base/ausgabewerte.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"

namespace qubra {

namespace files = platform::files;
using platform::Real48;

// Filled by DatenzeileAusBlock, written out by DatenzeileAnhaengen, and set back to default Real48
// values by resetAusgabewerte.
std::array<Real48, 256> Datenzeile{};
const Real48 NeugrafMarke(Real48::Bytes{0x22, 0x51, 0xD1, 0x2F, 0x59, 0x3E});
TAusgabeWerte* Ausgabewerte = nullptr;
TAusgabeWerte* Ausgabeverzeichnis = nullptr;
std::int32_t Ausgabeanzahl = 0;
std::int32_t Wertezeilenfelder = 0;

namespace {

// "values" stays open while rows are appended, one write each; it is opened anew when its path
// changed or the file was removed or replaced meanwhile (its open inode has no name left).
struct WerteDatei {
  // -1 while no file is open.
  int fd = -1;
  // The path fd was opened with; gueltig compares it with PfadValues so that a changed path forces
  // a reopen.
  std::string pfad;
  // Emptied and no row written since: the next row is written even when it equals the last.
  bool leer = true;

  // Clearing pfad as well keeps gueltig false until oeffnen succeeds again.
  void schliessen() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    pfad.clear();
  }
  // The caller's flags are added: O_TRUNC from WerteDateiLeeren, none from DatenzeileAnhaengen.
  // O_APPEND puts every write at the file's current end. On failure fd stays -1 and pfad stays
  // empty.
  bool oeffnen(int flags) {
    schliessen();
    fd = ::open(PfadValues.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | flags, 0600);
    if (fd >= 0) pfad = PfadValues;
    return fd >= 0;
  }
  // A link count of 0 means the open file was deleted or renamed over, so rows would go to a file
  // nobody can read.
  bool gueltig() const {
    struct stat st {};
    return fd >= 0 && pfad == PfadValues && ::fstat(fd, &st) == 0 && st.st_nlink > 0;
  }
};

// WerteDatei has no destructor, so the descriptor is closed only through schliessen.
WerteDatei& werteDatei() {
  static WerteDatei d;
  return d;
}

}  // namespace

// Closing the file makes the next appended row reopen "values" at whatever PfadValues names by
// then.
void resetAusgabewerte() {
  werteDatei().schliessen();
  werteDatei().leer = true;
  Datenzeile.fill(Real48());
  Ausgabewerte = nullptr;
  Ausgabeverzeichnis = nullptr;
  Ausgabeanzahl = 0;
  Wertezeilenfelder = 0;
}

namespace {

// Lines of a CP1252 text file (kept as CP1252: columns count characters).
std::vector<std::string> zeilen(const std::string& datei) {
  // A missing or unreadable file gives no lines. A final '\n' adds no empty line, and empty lines
  // inside the file are kept; "a\r\nb\n" gives {"a", "b"}.
  std::vector<std::string> out;
  const auto content = files::readFile(datei);
  if (!content) return out;
  std::size_t pos = 0;
  while (pos < content->size()) {
    std::size_t end = content->find('\n', pos);
    if (end == std::string::npos) end = content->size();
    std::string line = content->substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    pos = end + 1;
  }
  return out;
}

// TextAlsGanzzahl gives 0 for any text that is not an integer, so an unreadable field counts as 0.
std::int32_t zahl(std::string_view s) { return TextAlsGanzzahl(LeerzeichenEntfernen(s)); }

}  // namespace

TAusgabeWerte::TAusgabeWerte(bool mitWerten) : mitWerten_(mitWerten) { Init(); }

void TAusgabeWerte::NeuLaden() { Init(); }

void TAusgabeWerte::Init() {
  // Counts from kernarry.inc: the number after "[1..". The generator pads it to six places but
  // writes a longer one whole; a number beyond 32 bits reads as 0.
  Anzahl.fill(0);
  // Line k gives the count of variable k+1. For "...[1..000012] of ..." the text after "[1.." is
  // cut at its first non-digit, and zahl("000012") gives 12. If no digit follows, the count is 0.
  const auto arry = zeilen(PfadKernarryInc);
  for (std::size_t k = 0; k < arry.size() && k < MaxVariablen; ++k) {
    const auto p = arry[k].find("[1..");
    if (p == std::string::npos) continue;
    const std::string_view rest = std::string_view(arry[k]).substr(p + 4);
    const std::size_t anfang = std::min(rest.find_first_not_of(' '), rest.size());
    const std::size_t ende = std::min(rest.find_first_not_of("0123456789", anfang), rest.size());
    Anzahl[k + 1] = std::max<std::int32_t>(0, zahl(rest.substr(0, ende)));
  }

  // The value block and where each variable starts in it.
  std::int64_t summe = 0;
  // Kept in 64 bits: 255 counts of up to INT32_MAX each cannot overflow it.
  for (int i = 1; i <= MaxVariablen; ++i) summe += Anzahl[i];
  block_.clear();
  Groesse = 0;
  // A table without values keeps an empty block and Groesse 0, so every element lookup finds
  // nothing.
  if (mitWerten_) {
    // Held within 32 bits; elements past the block's end read as 0.
    constexpr std::int64_t kGroesste = INT32_MAX - INT32_MAX % 6;
    // Counts 3 and 1 give summe 4 and Groesse 24. Zero variables still give 6 bytes. The upper
    // limit is a multiple of 6, so the block always ends on a whole element.
    Groesse = static_cast<std::int32_t>(std::clamp<std::int64_t>(6 * summe, 6, kGroesste));
    block_.assign(static_cast<std::size_t>(Groesse), 0);
  }
  // Prefix sums over Anzahl, where Anzahl[0] is 0: counts 3 and 1 give Werte[1]=0, Werte[2]=18 and
  // Werte[3]=24. After clamping, these offsets can lie past the block, which ElementAdresse
  // checks.
  Werte[0] = 0;
  for (int i = 1; i <= MaxVariablen; ++i) Werte[i] = Werte[i - 1] + 6 * std::int64_t{Anzahl[i - 1]};

  // Names from temp.dwk, after its header line.
  for (auto& n : Namen) n.clear();
  const auto dwk = zeilen(PfadTempDwk);
  for (std::size_t k = 1; k < dwk.size() && k <= MaxVariablen; ++k)
    Namen[k] = platform::cp1252::toUtf8(LeerzeichenEntfernen(dwk[k].substr(0, 20)));

  // Array bounds from the declarations; kerninit.inc wins over kernvars.inc.
  for (auto& d : Dimensionen) d = TDimensionen{};
  // Both files are read in this order, so a match in kerninit.inc overwrites one from
  // kernvars.inc.
  for (const std::string* datei : {&PfadKernvarsInc, &PfadKerninitInc}) {
    for (const std::string& roh : zeilen(*datei)) {
      const std::string line = LeerzeichenEntfernen(roh);
      // After trimming, "var " must start at column 7. The first seven characters are not checked,
      // and the declarations follow, separated by ';'.
      if (line.size() < 11 || line.compare(7, 4, "var ") != 0) continue;
      std::string_view rest = std::string_view(line).substr(11);
      while (!rest.empty()) {
        const auto semi = rest.find(';');
        const std::string_view decl = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
        const auto colon = decl.find(':');
        // Text without ':', such as the empty part after a final ';', declares nothing.
        if (colon == std::string_view::npos) continue;
        // The added space lets a name at the end of the list pass the test below for the character
        // that follows it.
        const std::string namen = std::string(decl.substr(0, colon)) + " ";
        std::string typ = LeerzeichenEntfernen(decl.substr(colon + 1));
        // A type that is not an array leaves every anzahl at 0, which marks a scalar.
        TDimensionen dim;
        if (InKleinbuchstaben(typ).rfind("array", 0) == 0) {
          const auto open = typ.find('[');
          std::string_view b = open == std::string::npos ? std::string_view{}
                                                         : std::string_view(typ).substr(open + 1);
          int n = 0;
          // "array[1..3, 0..4] of real" gives bounds (1,3) and (0,4), lengths 3 and 5, and n=2. At
          // most 10 dimensions are read, and reading stops at ']' or at a part without "..".
          while (!b.empty() && b.front() != ']' && n < 10) {
            const auto dots = b.find("..");
            if (dots == std::string_view::npos) break;
            const std::int32_t lo = zahl(b.substr(0, dots));
            b = b.substr(dots + 2);
            const auto end = b.find_first_of(",]");
            const std::int32_t hi = zahl(b.substr(0, end));
            dim.untergrenzen.werte[n] = lo;
            dim.obergrenzen.werte[n] = hi;
            // Bounds come from the program text: the length may not fit 32 bits.
            const std::int64_t laenge = std::int64_t{hi} - lo + 1;
            dim.laengen.werte[n] =
                static_cast<std::int32_t>(std::clamp<std::int64_t>(laenge, INT32_MIN, INT32_MAX));
            ++n;
            if (end == std::string_view::npos) break;
            b = b.substr(end);
            if (b.front() == ',') b = b.substr(1);
          }
          dim.laengen.anzahl = dim.untergrenzen.anzahl = dim.obergrenzen.anzahl = n;
        }
        const std::string namenKlein = InKleinbuchstaben(namen);
        for (int i = 1; i <= MaxVariablen; ++i) {
          // Namen holds UTF-8, so each name is converted back to CP1252 to match the file's text.
          const std::string name =
              InKleinbuchstaben(platform::cp1252::fromUtf8(LeerzeichenEntfernen(Namen[i])));
          if (name.empty()) continue;
          for (auto p = namenKlein.find(name); p != std::string::npos;
               p = namenKlein.find(name, p + 1)) {
            const char next =
                p + name.size() < namenKlein.size() ? namenKlein[p + name.size()] : '\0';
            // A hit counts only when a space, comma or dot follows it, so "x" is not found inside
            // "xy, z".
            if (next == ' ' || next == ',' || next == '.') {
              // A variable found in several declarations keeps the last one; break only ends the
              // search in the current declaration.
              Dimensionen[i] = dim;
              break;
            }
          }
        }
      }
    }
  }
}

void TAusgabeWerte::WerteUebernehmen(std::string_view block) {
  if (block_.empty()) return;
  std::memcpy(block_.data(), block.data(), std::min(block.size(), block_.size()));
}

const std::uint8_t* TAusgabeWerte::ElementAdresse(int i, std::int64_t a) const {
  // KeinElement (-1) and any index at or past the variable's count give nullptr, and so does a
  // table without values.
  if (i < 1 || i > MaxVariablen || a < 0 || a >= Anzahl[i] || block_.empty()) return nullptr;
  const std::int64_t offset = Werte[i] + 6 * a;
  // Needed because Groesse can be clamped below the full size of all elements; such elements read
  // as no value.
  if (offset + 6 > static_cast<std::int64_t>(block_.size())) return nullptr;
  return block_.data() + offset;
}

double TAusgabeWerte::ElementWert(int i, std::int64_t a) const {
  const std::uint8_t* p = ElementAdresse(i, a);
  return p ? Real48::fromBytes(p).toDouble() : 0.0;
}

// Names are compared in upper case and only up to '[' or '='. If two variables share a name, the
// later index wins; 0 means none was found.
int TAusgabeWerte::VariablenIndex(std::string_view name) const {
  const std::string gesucht = InGrossbuchstaben(VariablennameAbtrennen(name));
  int found = 0;
  for (int i = 1; i <= MaxVariablen; ++i)
    if (!Namen[i].empty() && InGrossbuchstaben(VariablennameAbtrennen(Namen[i])) == gesucht)
      found = i;
  return found;
}

// Only text before '=' is read. "A[2, 3] = 5" gives {2, 3, 0, ...}, and a subscript that is not a
// number reads as 0.
void TAusgabeWerte::IndizesLesen(std::string_view text, TIndexliste& indizes) {
  indizes.fill(0);
  text = text.substr(0, text.find('='));
  const auto open = text.find('[');
  if (open == std::string_view::npos) return;
  std::string_view rest = text.substr(open + 1);
  rest = rest.substr(0, rest.find(']'));
  for (int n = 0; n < 10 && !rest.empty(); ++n) {
    const auto comma = rest.find(',');
    indizes[n] = zahl(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
}

// Row-major order: with bounds [1..3, 0..4], the subscripts (2,3) give (2-1)*5 + (3-0) = 8.
std::int32_t TAusgabeWerte::LinearerIndex(int i, const TIndexliste& indizes) const {
  if (i < 1 || i > MaxVariablen) return 0;
  const TDimensionen& d = Dimensionen[i];
  if (d.laengen.anzahl == 0 || Anzahl[i] == 0) return 0;
  std::int64_t index = 0;
  for (int n = 0; n < d.laengen.anzahl; ++n) {
    if (indizes[n] < d.untergrenzen.werte[n] || indizes[n] > d.obergrenzen.werte[n])
      return KeinElement;
    index = (n == 0 ? 0 : index * d.laengen.werte[n]) + std::int64_t{indizes[n]} -
            d.untergrenzen.werte[n];
    // The index only grows from here; one past 32 bits names no element a record can hold, and
    // stopping there keeps the product inside 64 bits.
    if (index > INT32_MAX) return KeinElement;
  }
  return static_cast<std::int32_t>(index);
}

double TAusgabeWerte::Wert(int i, const TIndexliste& indizes) const {
  return ElementWert(i, LinearerIndex(i, indizes));
}

const std::uint8_t* TAusgabeWerte::ElementAdresseIndiziert(int i,
                                                           const TIndexliste& indizes) const {
  return ElementAdresse(i, LinearerIndex(i, indizes));
}

double TAusgabeWerte::WertVon(std::string_view text) const {
  const std::uint8_t* p = AdresseVon(text);
  return p ? Real48::fromBytes(p).toDouble() : 0.0;
}

// Subscripts are read only when the variable has more than one element; otherwise all of them stay
// 0.
const std::uint8_t* TAusgabeWerte::AdresseVon(std::string_view text) const {
  const int i = VariablenIndex(text);
  if (i == 0) return nullptr;
  TIndexliste indizes{};
  if (Anzahl[i] > 1) IndizesLesen(text, indizes);
  return ElementAdresseIndiziert(i, indizes);
}

// Dimensions the variable does not have stay 0.
void TAusgabeWerte::Untergrenzen(int i, TIndexliste& indizes) const {
  indizes.fill(0);
  if (i < 1 || i > MaxVariablen) return;
  const TDimensionen& d = Dimensionen[i];
  for (int n = 0; n < d.untergrenzen.anzahl; ++n) indizes[n] = d.untergrenzen.werte[n];
}

// Ausgabewerte must be set before the first output step. Slot 0 always gets Real48(), because
// ElementAdresse rejects variable 0, and any other variable without element 0 gets Real48() as
// well.
void DatenzeileAusBlock(std::string_view block) {
  Ausgabewerte->WerteUebernehmen(block);
  for (int i = 0; i <= 255; ++i) {
    const std::uint8_t* p = Ausgabewerte->ElementAdresse(i, 0);
    Datenzeile[i] = p ? Real48::fromBytes(p) : Real48();
  }
}

bool DatenzeileAnhaengen(std::int32_t n) {
  // The clamp keeps the row within the 256-entry buffer: n=3 writes slots 0 to 3, which is 24
  // bytes.
  n = std::clamp(n, 0, 255);
  std::uint8_t row[256 * 6];
  for (int i = 0; i <= n; ++i) Datenzeile[i].write(row + 6 * i);
  WerteDatei& datei = werteDatei();
  // The file is reopened without truncation, so the rows already in it stay.
  if (!datei.gueltig() && !datei.oeffnen(0)) return false;
  // Unbuffered: the row is in the file when the step returns, before any end of run.
  const std::size_t size = 6 * static_cast<std::size_t>(n + 1);
  // A short write counts as a failure, and any part of the row that was written stays in the file.
  if (::write(datei.fd, row, size) == static_cast<ssize_t>(size)) {
    datei.leer = false;
    return true;
  }
  datei.schliessen();  // the next row tries a fresh open
  return false;
}

void WerteDateiLeeren() {
  // The file is truncated even when it is already open. If opening fails, leer is set anyway and
  // the next row tries a plain open.
  werteDatei().oeffnen(O_TRUNC);
  werteDatei().leer = true;
}

// leer turns false with the first complete row written after emptying or after resetAusgabewerte.
bool WerteDateiLeer() { return werteDatei().leer; }

}  // namespace qubra
