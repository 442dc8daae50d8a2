// The frame list of a model document from outside: loaded, drawn, hit-tested and edited at every
// handle; saving and loading what was saved gives the same bytes.
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

#include "platform/gdi/devicecontext.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/streams.h"

using namespace wirkon::boxes;
using wirkon::core::EStreamError;
using wirkon::core::TObjectStream;

namespace {

// Serializes a frame list into a fresh stream and returns its bytes; the round trip below compares
// two of these results.
std::string speichern(const TBoxList& l) {
  TObjectStream w;
  l.Speichern(w);
  return w.Inhalt();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Runs once per process: the offscreen platform is set only if none is set already, and the
  // application object is never deleted, so it outlives every input; argc and argv are static
  // because Qt keeps referring to them. Picture messages go to a lambda that drops them.
  static const bool bereit = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_rahmen";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    BildmeldungSetzen([](const std::string&) {});
    return true;
  }();
  (void)bereit;
  // Static, so every input draws into the same image through the same device context.
  static QImage bild(kZeichenbreite, kZeichenhoehe, QImage::Format_RGB32);
  static platform::gdi::DeviceContext dc(bild);
  const std::string& ordner = qubfuzz::scratch();

  TBoxList liste;
  try {
    TObjectStream r{std::string(qubfuzz::bytes(data, size))};
    liste.Laden(r, ordner, &dc);
  } catch (const EStreamError&) {
    // A load that throws must leave the list empty.
    QUBFUZZ_CHECK(liste.Anzahl() == 0);
    return 0;
  }
  // Round trip: the saved bytes must load again and save to exactly the same bytes.
  const std::string eins = speichern(liste);
  TBoxList zweit;
  try {
    TObjectStream r{eins};
    zweit.Laden(r, ordner, &dc);
  } catch (const EStreamError&) {
    qubfuzz::fault("a saved frame list does not load");
  }
  QUBFUZZ_CHECK(speichern(zweit) == eins);

  bild.fill(Qt::white);
  for (int i = 0; i < liste.Anzahl(); ++i) {
    TPictureBox* r = liste.Rahmen(i);
    QUBFUZZ_CHECK(r->Ebene == i);
    r->Markieren();
    r->Hervorheben();
  }
  liste.AllesZeichnen();
  // Only the first four frames are edited: each of handles 1 to 8 is resized (flag set for even
  // handles), then the frame is moved, snapped, restored and given a border width 0 to 10.
  for (int i = 0; i < liste.Anzahl() && i < 4; ++i) {
    TPictureBox* r = liste.Rahmen(i);
    r->GriffAn({r->X, r->Y});
    r->Umgebungsrechteck();
    r->SchneidetRechteck({0, 0, 1023, 767});
    for (std::uint8_t g = 1; g <= 8; ++g) {
      r->GroesseAendernBeginnen(g, g % 2 == 0);
      r->GroesseAendern(-7 * g, 5 * g);
      r->GroesseAendern(1000, -1000);
      r->GroesseAendernBeenden();
    }
    r->VerschiebenBeginnen({r->X, r->Y});
    r->Verschieben(13, -17);
    r->VerschiebenBeenden();
    r->AmRasterAusrichten(8);
    r->ProportionenWiederherstellen();
    r->RahmenbreiteSetzen(i % 11);
  }
  liste.AllesZeichnen();
  if (liste.Anzahl() > 1) {
    liste.NachHinten(0);
    liste.NachVorne(liste.Anzahl() - 1);
    liste.Tauschen(0, 1);
  }
  // This runs on an empty list too; after reordering and deleting, every frame's Ebene must still
  // equal its index.
  liste.RahmenLoeschen(0);
  for (int i = 0; i < liste.Anzahl(); ++i) QUBFUZZ_CHECK(liste.Rahmen(i)->Ebene == i);
  return 0;
}
