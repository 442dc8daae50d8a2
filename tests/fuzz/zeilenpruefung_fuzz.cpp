// The editors' line checks and editor.msg on outside text: every line of the input is checked,
// indented and repaired as the editors do, the structure check runs over all of them, the input
// is read as editor.msg, searched and replaced, and scanned for slider calls.
#include <sys/stat.h>

#include <string>

#include "qubra/coreprogram/editorhilfen.h"
#include "qubra/coreprogram/fehlendeschieber.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/zeilenpruefung.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra::coreprogram;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string msg = qubfuzz::scratch() + "/editor.msg";
  if (size > 20000) return 0;
  const std::string_view text = qubfuzz::bytes(data, size);

  qubfuzz::writeFile(msg, text);
  if (const auto m = EditormeldungLesen(msg); m && m->zeile < 0) qubfuzz::fault("negative line");
  if (zeilenLesen(msg)) qubfuzz::fault("editor.msg not deleted");

  const Zeilen zeilen = zeilenTeilen(text);
  TStrukturpruefung struktur;
  const Editorschalter alle{1, 1, 1, 1, 1};
  std::string vorige;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const std::string& z = zeilen[i];
    (void)ZeileSyntaxPruefen(z);
    (void)struktur.ZeileKontrollieren(z);
    const std::string eingerueckt = ZeileEinruecken(z, vorige);
    if (trimmen(eingerueckt) != trimmen(z)) qubfuzz::fault("indentation changed the text");
    const std::string naechste = i + 1 < zeilen.size() ? zeilen[i + 1] : std::string();
    const Zeilenabschluss r = ZeileAbschliessen(z, vorige, naechste, alle);
    if (r.zeile.size() > ZeileMaximallaenge && r.zeile != z) qubfuzz::fault("repair too long");
    if (z.size() > ZeileMaximallaenge && r.meldung != ZeileZuLangText)
      qubfuzz::fault("overlong line not reported");
    vorige = z;
  }
  (void)struktur.ZeileKontrollieren(TStrukturpruefung::Endmarke);
  if (struktur.Tiefe() > TStrukturpruefung::Stapelgroesse) qubfuzz::fault("stack overflow");

  (void)FehlendeSchieberSuchen(zeilen, {});
  if (!zeilen.empty()) {
    std::string ersetzt(text);
    const std::string muster = zeilen[0].substr(0, 3);
    const int n = AllesErsetzen(ersetzt, muster, muster + muster, {});
    if (n > 0 && ersetzt.size() != text.size() + static_cast<std::size_t>(n) * muster.size())
      qubfuzz::fault("replace count");
  }
  return 0;
}
