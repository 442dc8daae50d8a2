// The graph's files from outside: the first byte chooses the input, the rest is its bytes.
// 0: the curve definition (graf.dat), 1: the data rows ("values"), 2: a storage slot's variable
// list, 3: the working list (temp.dwk) that autoscaling rewrites. The definition is read, the
// axes laid out and drawn, the run and slot 1 replotted and one step plotted; every curve keeps
// a plot type 1..8 and numbers inside the data row. Rewriting the working list keeps every line
// but the variable's byte for byte.
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/graphenachsen.h"
#include "qubra/output/graphenfenster.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;

namespace {

std::string lesen(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string feld(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

const std::string kListe = "Standard\r\n" + feld("t") + feld("") + feld("0") + feld("10") + "\r\n" +
                           feld("x") + feld("") + feld("-1E30") + feld("1E-30") + "\r\n" +
                           feld("v") + feld("t") + feld("") + feld("") + "\r\n";
const std::string kGraf = feld("t") + feld("x") + feld("Linien") + feld("rot") + "\r\n" +
                          feld("x") + feld("v") + feld("L. m. P.") + feld("blau") + "\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  platform::ui::Script::activate();
  platform::ui::Script::clear();
  static const bool bereit = [] {
    // The graph's fonts need the application: a GUI application without a screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_graph";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    Tempverzeichnis = qubfuzz::scratch();
    Programmverzeichnis = qubfuzz::scratch();
    PfadeSetzen();
    return true;
  }();
  (void)bereit;
  const std::string_view rest = qubfuzz::bytes(data + 1, size - 1);
  const int wahl = data[0] % 4;
  if (wahl == 3) {
    const std::string liste(rest);
    qubfuzz::writeFile(PfadTempDwk, liste);
    const int variable = data[0] / 4;
    const bool ersetzt = ArbeitslisteGrenzenErsetzen(variable, -1.5e13, 2.5e-7);
    const std::string neu = lesen(PfadTempDwk);
    if (!ersetzt) {
      QUBFUZZ_CHECK(neu == liste);
      return 0;
    }
    // The lines before the variable's are the same bytes.
    std::size_t anfang = 0;
    for (int i = 0; i < variable; ++i) anfang = liste.find('\n', anfang) + 1;
    QUBFUZZ_CHECK(neu.compare(0, anfang, liste, 0, anfang) == 0);
    QUBFUZZ_CHECK(neu.substr(anfang + 40, 40).find("-1.5E13") == 0);
    return 0;
  }
  qubfuzz::writeFile(PfadTempDwk, kListe);
  qubfuzz::writeFile(PfadTempDw2, kListe);
  qubfuzz::writeFile(PfadGrafDat, wahl == 0 ? rest : std::string_view(kGraf));
  qubfuzz::writeFile(PfadValues, wahl == 1 ? rest : std::string_view("\0\0\0\0\0\0", 6));
  static const std::string kNullzeilen(4096, '\0');
  qubfuzz::writeFile(PfadVal[1], wahl == 1 ? rest : std::string_view(kNullzeilen));
  qubfuzz::writeFile(PfadLst[1], kGraf);
  qubfuzz::writeFile(PfadDat[1], wahl == 2 ? rest : std::string_view(kListe));
  GraphdatenNeuZeichnen = true;
  GraphenZeichnen[0] = GraphenZeichnen[1] = true;

  TFensterattrappe fenster;
  QImage bild(200, 150, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(bild);
  TGraphenfenster graph({10, 10}, {190, 140}, 0, 0xFFFFFF, false, &fenster);
  for (int k = 1; k <= Kurvenanzahl; ++k) graph.Zuweisungen[k].Aktiv = 1;
  graph.GraphendateiLesen();
  for (int k = 1; k <= Kurvenanzahl; ++k) graph.Zuweisungen[k].Aktiv = 1;
  graph.Zeichnen(dc);
  AchsenZeichnen(graph, dc);
  graph.DatenZeichnen(dc, false);
  graph.Bewegen(dc);
  for (int k = 1; k <= Kurvenanzahl; ++k) {
    const TGraphenzuweisung& z = graph.Zuweisungen[k];
    QUBFUZZ_CHECK(z.Darstellung >= 1 && z.Darstellung <= 8);
    QUBFUZZ_CHECK(!z.Bekannt || (z.XVariable <= 255 && z.YVariable <= 255));
  }
  // The slot's borrowed paths are given back.
  QUBFUZZ_CHECK(PfadTempDw2.find("temp.dw2") != std::string::npos);
  QUBFUZZ_CHECK(PfadValues.find("values") != std::string::npos);
  return 0;
}
