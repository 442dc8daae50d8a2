// Packed pictures from outside, unpacked for display: a user bitmap's file and a window's
// background picture, several at once on their own threads as a project read unpacks them. The
// first byte gives the number of pictures (1 to 4); the rest is cut into that many equal parts.
// A picture shown is within the largest side, a background picture in the display's format, and
// a picture unpacked beside others is the same as one unpacked alone.
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "qubra/elements/bildelemente.h"
#include "qubra/output/gedit.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_gepacktesbild";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return true;
  }();
  (void)bereit;
  if (size < 1) return 0;
  const std::size_t anzahl = data[0] % 4 + 1;
  const std::string_view rest = qubfuzz::bytes(data + 1, size - 1);
  std::vector<std::string_view> teile;
  for (std::size_t i = 0; i < anzahl; ++i)
    teile.push_back(rest.substr(rest.size() * i / anzahl,
                                rest.size() * (i + 1) / anzahl - rest.size() * i / anzahl));

  const std::string pfad = qubfuzz::scratch() + "/bmp1.tmp";
  if (!qubfuzz::writeFile(pfad, teile[0])) return 0;
  const platform::gdi::Bitmap bitmap = GepacktesBildLaden(pfad);
  if (!bitmap.isNull())
    QUBFUZZ_CHECK(bitmap.width() > 0 && bitmap.width() <= 32767 && bitmap.height() > 0 &&
                  bitmap.height() <= 32767);
  // A picture is the same at every decode: no pixel comes from memory it did not fill.
  QUBFUZZ_CHECK(bitmap.image() == GepacktesBildLaden(pfad).image());

  std::vector<std::future<QImage>> nebeneinander;
  for (const std::string_view t : teile)
    nebeneinander.push_back(
        std::async(std::launch::async, [t] { return HintergrundbildAusGepacktem(t).bild; }));
  for (std::size_t i = 0; i < anzahl; ++i) {
    const QImage bild = nebeneinander[i].get();
    QUBFUZZ_CHECK(bild.isNull() || bild.format() == QImage::Format_RGB32);
    QUBFUZZ_CHECK(bild == HintergrundbildAusGepacktem(teile[i]).bild);
  }
  return 0;
}
