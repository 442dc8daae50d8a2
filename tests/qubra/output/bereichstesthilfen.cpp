/*
 * Builds the fixed-width text lines and the binary value file that the range-limit tests feed in,
 * and gives each test its own temp folder. One padding helper fills every field to its column
 * width, the line builders join such fields, crlf joins the lines, and laufdatenSchreiben writes
 * to the file paths held in qubra.
 */
#include "tests/qubra/output/bereichstesthilfen.h"

#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/fqubrang.h"
#include "tests/support/testenv.h"

namespace qubtest {

namespace {
// Pads with blanks up to n characters; a longer text comes back whole, so an oversized field
// shifts every field after it.
std::string f(const std::string& s, std::size_t n) {
  return s.size() < n ? s + std::string(n - s.size(), ' ') : s;
}
}  // namespace

std::string datZeile(const std::string& name, const std::string& bezug, const std::string& unten,
                     const std::string& oben, const std::string& bezeichnung,
                     const std::string& links, const std::string& rechts, const std::string& flags,
                     const std::string& langtext) {
  // With every field fitting, the line is 8 × 20 + 90 = 250 characters.
  return f(name, 20) + f(bezug, 20) + f(unten, 20) + f(oben, 20) + f(bezeichnung, 20) +
         f(links, 20) + f(rechts, 20) + f(flags, 20) + f(langtext, 90);
}

std::string f20(const std::string& s) { return f(s, 20); }

std::string dwkZeile(const std::string& name, const std::string& bezug, const std::string& unten,
                     const std::string& oben, const std::string& bezeichnung,
                     const std::string& lang) {
  // The 60 blanks stand where datZeile has links, rechts and flags, so both kinds of line are 250
  // characters long.
  return f(name, 20) + f(bezug, 20) + f(unten, 20) + f(oben, 20) + f(bezeichnung, 20) +
         std::string(60, ' ') + f(lang, 90);
}

std::string crlf(const std::vector<std::string>& zeilen) {
  std::string t;
  for (const auto& z : zeilen) t += z + "\r\n";
  return t;
}

std::string datMit(const std::vector<std::string>& zeilen, const std::string& aktiv) {
  std::vector<std::string> z = {"Standard", "Alternative 1", "Alternative 2", aktiv};
  // Each variable line goes in three times in a row, one copy per set.
  for (const auto& v : zeilen)
    for (int s = 0; s < 3; ++s) z.push_back(v);
  return crlf(z);
}

void laufdatenSchreiben(const std::vector<std::string>& variablen,
                        const std::vector<std::vector<double>>& zeilen) {
  std::vector<std::string> dw2 = {"Standard"};
  for (const auto& v : variablen) dw2.push_back(f(v, 20));
  writeFile(qubra::PfadTempDw2, crlf(dw2));
  std::string werte;
  for (const auto& z : zeilen) {
    std::uint8_t b[6];
    // Each row starts with a default-constructed Real48 in its first 6 bytes, so a row of two
    // values takes 18 bytes.
    platform::Real48().write(b);
    werte.append(reinterpret_cast<const char*>(b), 6);
    for (double w : z) {
      platform::Real48::fromDouble(w).write(b);
      werte.append(reinterpret_cast<const char*>(b), 6);
    }
  }
  writeFile(qubra::PfadValues, werte);
}

void bereichsumgebungEinrichten() {
  platform::ui::Script::activate();
  platform::ui::Script::clear();
  // The counter gives each call a folder name not used before in this process (lauf1/QUBTemp,
  // lauf2/QUBTemp, …), so no test sees the files of an earlier one.
  static int nummer = 0;
  qubra::Tempverzeichnis = makeTempDir("lauf" + std::to_string(++nummer) + "/QUBTemp");
  qubra::Programmverzeichnis = scratchDir();
  qubra::PfadeSetzen();
  qubra::BereichsgrenzenZuruecksetzenFuerTest();
}

}  // namespace qubtest
