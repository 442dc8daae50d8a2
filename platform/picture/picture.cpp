#include "platform/picture/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files/paths.h"
#include "platform/picture/jpegdecoder.h"

namespace platform::picture {

namespace {

enum class Kind { None, Bitmap, Icon, Jpeg };

Kind kindOf(std::string_view extension) {
  std::string e(extension);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (e == ".bmp") return Kind::Bitmap;
  if (e == ".ico") return Kind::Icon;
  if (e == ".jpg" || e == ".jpeg") return Kind::Jpeg;
  return Kind::None;
}

bool sidesFit(QSize s, int maxSide) {
  return s.width() > 0 && s.height() > 0 && s.width() <= maxSide && s.height() <= maxSide;
}

std::uint32_t le(std::string_view b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Qt's reader shows a bitmap whose pixel data ends early with the rest left blank; the original
// refused it. The pixel data must be there in full: rows of the declared width and bit depth, or
// the declared image size of a compressed bitmap.
bool bitmapComplete(std::string_view b) {
  if (b.size() < 18 || b[0] != 'B' || b[1] != 'M') return false;
  const std::uint64_t offset = le(b, 10, 4);
  const std::uint32_t header = le(b, 14, 4);
  std::int64_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = 0, imageSize = 0;
  if (header == 12 && b.size() >= 26) {
    width = le(b, 18, 2);
    height = le(b, 20, 2);
    bits = le(b, 24, 2);
  } else if (header >= 40 && b.size() >= 38) {
    width = static_cast<std::int32_t>(le(b, 18, 4));
    height = static_cast<std::int32_t>(le(b, 22, 4));
    bits = le(b, 28, 2);
    compression = le(b, 30, 4);
    imageSize = le(b, 34, 4);
  } else {
    return false;
  }
  if (width <= 0 || height == 0 || bits == 0 || bits > 32) return false;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const bool plain = compression == 0 || compression == 3 || compression == 6;
  const std::uint64_t pixels = plain ? rowBytes * rows : imageSize;
  return offset + pixels <= b.size();
}

QImage readWithQt(std::string_view bytes, const char* format, int maxSide) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  // The declared size, where the reader knows it before decoding: no allocation from it.
  const QSize declared = reader.size();
  if (declared.isValid() && !sidesFit(declared, maxSide)) return {};
  QImage image = reader.read();
  if (image.isNull() || !sidesFit(image.size(), maxSide)) return {};
  return image;
}

}  // namespace

bool isPictureExtension(std::string_view extension) { return kindOf(extension) != Kind::None; }

LoadResult Picture::loadFromBytes(std::string_view bytes, std::string_view extension, int maxSide,
                                  QSize shownAtMost) {
  clear();
  QImage image;
  QSize size;
  switch (kindOf(extension)) {
    case Kind::None:
      return LoadResult::NotAPicture;
    case Kind::Bitmap:
      if (bitmapComplete(bytes)) image = readWithQt(bytes, "bmp", maxSide);
      break;
    case Kind::Icon:
      image = readWithQt(bytes, "ico", maxSide);
      break;
    case Kind::Jpeg:
      image = decodeJpeg(bytes, maxSide, shownAtMost, &size);
      break;
  }
  if (image.isNull()) return LoadResult::NotAPicture;
  size_ = size.isValid() && !size.isEmpty() ? size : image.size();
  if (shownAtMost.isValid() && !shownAtMost.isEmpty() &&
      (image.width() > shownAtMost.width() || image.height() > shownAtMost.height()))
    image = image.scaled(std::min(image.width(), shownAtMost.width()),
                         std::min(image.height(), shownAtMost.height()), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
  image_ = std::move(image);
  return LoadResult::Loaded;
}

LoadResult Picture::loadFromFile(std::string_view path, int maxSide, QSize shownAtMost) {
  clear();
  // As the original, the kind is chosen before the file is opened.
  const std::string extension = files::extensionOf(path);
  if (kindOf(extension) == Kind::None) return LoadResult::NotAPicture;
  const std::optional<std::string> resolved = files::resolveExisting(files::toNative(path));
  std::error_code ec;
  if (!resolved || std::filesystem::is_directory(*resolved, ec)) return LoadResult::CannotOpen;
  const std::optional<std::string> bytes = files::readFile(*resolved);
  if (!bytes) return LoadResult::CannotOpen;
  return loadFromBytes(*bytes, extension, maxSide, shownAtMost);
}

QImage Picture::stretched(int w, int h) const {
  if (w < 1 || h < 1) return {};
  QImage out(w, h, QImage::Format_RGB32);
  if (out.isNull()) return {};
  out.fill(Qt::white);
  if (!image_.isNull()) {
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(0, 0, w, h), image_);
  }
  return out;
}

}  // namespace platform::picture
