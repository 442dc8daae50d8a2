// Pictures from outside: the first byte picks the kind the file's extension names (bitmap, icon,
// JPEG, metafile) and whether it is kept at a reduced size, the rest are the file's bytes. A
// picture that loads has sides within the limit, keeps no more than it is shown at, and
// stretches to any size. The header read before a file is: a bitmap, icon or JPEG that loads
// declares its size there, and no less memory than the picture keeps. A bitmap or an icon loads the
// same each time. The bytes are also decoded as a user's picture is, their kind found from them: a
// PNG or GIF file decodes to no more than the size its header states. A JPEG file loads as its
// bytes do. How far each reader reads is told alike from the first bytes and from more of them.
#include <QGuiApplication>

#include <cstdlib>

#include "platform/picture/gifdecoder.h"
#include "platform/picture/picture.h"
#include "platform/picture/qtreaders.h"
#include "platform/picture/reach.h"
#include "tests/fuzz/fuzzhilfen.h"

using platform::picture::LoadResult;
using platform::picture::Picture;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    // Qt's icon reader is a plugin: a GUI application without a screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_bild";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return true;
  }();
  (void)bereit;
  if (size < 1) return 0;
  static const char* const endungen[] = {".bmp", ".ICO", ".jpg", ".jpeg", ".wmf"};
  const char* endung = endungen[data[0] % 5];
  // A smaller limit than the program's keeps every run fast; the checks are the same.
  constexpr int kGrenze = 2048;
  // As a frame keeps it: no larger than shown (here small, so that reductions happen).
  const QSize gezeigt = (data[0] / 5) % 2 ? QSize(40, 30) : QSize();
  Picture p;
  const std::string_view bytes = qubfuzz::bytes(data + 1, size - 1);
  const LoadResult r = p.loadFromBytes(bytes, endung, kGrenze, gezeigt);
  const std::optional<platform::picture::Header> kopf =
      platform::picture::readHeader(bytes, endung, gezeigt);
  if (r == LoadResult::Loaded) {
    QUBFUZZ_CHECK(kopf.has_value());
    QUBFUZZ_CHECK(kopf->size == QSize(p.width(), p.height()));
    QUBFUZZ_CHECK(kopf->memory >= static_cast<std::uint64_t>(p.image().sizeInBytes()));
  }
  // How far a reader reads, told from the first bytes as a packed picture's are: a whole file
  // never asks for more; first bytes that ask for more ask beyond what they hold, and once they
  // tell the reach, more bytes tell the same.
  {
    using platform::picture::pictureReach;
    QUBFUZZ_CHECK(pictureReach(bytes, true).need == 0);
    const std::size_t n = bytes.size() * data[0] / 255;
    const platform::picture::ReachAnswer vorne = pictureReach(bytes.substr(0, n), false);
    const platform::picture::ReachAnswer mehr = pictureReach(bytes, false);
    if (vorne.need) QUBFUZZ_CHECK(vorne.need > n);
    if (vorne.reach)
      QUBFUZZ_CHECK(mehr.reach && mehr.reach->bytes == vorne.reach->bytes &&
                    mehr.reach->size == vorne.reach->size &&
                    mehr.reach->tooCostly == vorne.reach->tooCostly);
  }
  std::optional<QSize> gesagt = platform::picture::pngSize(bytes);
  if (!gesagt) gesagt = platform::picture::gifSize(bytes);
  if (gesagt && gesagt->width() <= kGrenze && gesagt->height() <= kGrenze) {
    const QImage b = platform::picture::imageFromBytes(bytes);
    if (!b.isNull()) QUBFUZZ_CHECK(b.width() <= gesagt->width() && b.height() <= gesagt->height());
  }
  // A JPEG file reads as its bytes do: its header is found where libjpeg finds it.
  if (data[0] % 5 == 2 || data[0] % 5 == 3) {
    const std::string datei = qubfuzz::scratch() + "/bild" + endung;
    QUBFUZZ_CHECK(qubfuzz::writeFile(datei, bytes));
    Picture f;
    QUBFUZZ_CHECK(f.loadFromFile(datei, kGrenze, gezeigt) == r);
    QUBFUZZ_CHECK(f.image() == p.image());
  }
  QUBFUZZ_CHECK(r != LoadResult::CannotOpen);
  if (r != LoadResult::Loaded) {
    QUBFUZZ_CHECK(p.isEmpty());
    return 0;
  }
  QUBFUZZ_CHECK(p.width() >= 1 && p.height() >= 1 && p.width() <= kGrenze && p.height() <= kGrenze);
  if (gezeigt.isValid())
    QUBFUZZ_CHECK(p.image().width() <= gezeigt.width() && p.image().height() <= gezeigt.height());
  // A bitmap or an icon is the same at every load: no pixel comes from memory the decoder did not
  // fill (an icon's bitmap cut short in its colours, palette or mask included).
  if (data[0] % 5 <= 1) {
    Picture q;
    QUBFUZZ_CHECK(q.loadFromBytes(bytes, endung, kGrenze, gezeigt) == LoadResult::Loaded);
    QUBFUZZ_CHECK(q.image() == p.image());
  }
  const QImage s = p.stretched(37, 23);
  QUBFUZZ_CHECK(s.width() == 37 && s.height() == 23);
  return 0;
}
