// An output-window module file from outside, read whole as "Ausgabefenster laden" reads it: the
// records, the background picture, the graph data and the build block, then the window made on
// a stand-in main window. Every input gives a defined code; only an accepted file makes a window
// (one), a refused one leaves graf.dat and the window list as they were.
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>

#include <string>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/qubsave.h"
#include "qubra/output/gedit.h"
#include "qubra/project/moduldateien.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "tests/qubra/project/projektfensterattrappe.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qubtest::Projektfensterattrappe* form = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    (void)qubfuzz::scratch();  // the runtime folder first, for Qt too
    static int argc = 1;
    static char name[] = "fuzz_ausgabefensterdatei";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    Tempverzeichnis = qubfuzz::scratch() + "/temp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    PfadeSetzen();
    platform::ui::Script::activate();
    // The question whether to append graph data is answered "no".
    DateimeldungAnzeigeSetzen([](const Dateimeldung&) { return false; });
    platform::messages::attachToQtEventLoop();
    AnimationselementGlobaleZuruecksetzen();
    auto* f = new qubtest::Projektfensterattrappe;
    f->resize(1000, 800);
    AusgabefensterAnbinden(*f);
    return f;
  }();
  platform::ui::Script::clear();
  std::string bytes(qubfuzz::bytes(data, size));
  qubfuzz::containerSizeFollowsInput(bytes, TDateikopf::kGroesse);
  const std::string pfad = qubfuzz::scratch() + "/fenster.qaf";
  if (!qubfuzz::writeFile(pfad, bytes)) return 0;
  if (!qubfuzz::writeFile(PfadGrafDat, "G0")) return 0;

  const int vorher = form->AusgabefensterListe.Anzahl();
  Tgedit* fenster = nullptr;
  const int code = AusgabefensterdateiLesen(pfad, *form, fenster, qubfuzz::scratch());
  QUBFUZZ_CHECK(code == 1 || code == 201 || code == 202);
  QUBFUZZ_CHECK((fenster != nullptr) == (code == 1));
  QUBFUZZ_CHECK(form->AusgabefensterListe.Anzahl() == vorher + (code == 1 ? 1 : 0));
  QUBFUZZ_CHECK(platform::files::readFile(PfadGrafDat) == std::optional<std::string>("G0"));
  if (fenster) {
    const QImage& bild = fenster->Ablauf().Hintergrundbild;
    QUBFUZZ_CHECK(bild.isNull() || bild.format() == QImage::Format_RGB32);
    delete fenster->Rahmen();
  }
  QUBFUZZ_CHECK(form->AusgabefensterListe.Anzahl() == vorher);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
