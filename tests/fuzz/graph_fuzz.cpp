// The graph's files from outside: the first byte chooses the input, the rest is its bytes.
// 0: the curve definition (graf.dat), 1: the data rows ("values"), 2: a storage slot's variable
// list. The definition is read, the axes laid out, the run and slot 1 replotted and one step
// plotted; every curve keeps a plot type 1..8 and numbers inside the data row.
#include <QGuiApplication>
#include <QImage>

#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/qubglob.h"
#include "qubra/output/graphenfenster.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;

namespace {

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
    // The graph's fonts need the application.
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
  const int wahl = data[0] % 3;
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
