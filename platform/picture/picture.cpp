#include "platform/picture/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files/bmpheader.h"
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

namespace {

constexpr int kAllocationMb = 320;

}  // namespace

QImage imageFromBytes(std::string_view bytes, const char* format) {
  const bool bitmap = format
                          ? std::string_view(format) == "BMP" || std::string_view(format) == "bmp"
                          : bytes.substr(0, 2) == "BM";
  if (bitmap && !files::bitmapComplete(bytes)) return {};
  // Qt refuses images above its allocation limit (128 MB by default); the callers bound the
  // pictures they decode themselves, at 256 MB.
  static const bool limitRaised = [] {
    if (QImageReader::allocationLimit() > 0 && QImageReader::allocationLimit() < kAllocationMb)
      QImageReader::setAllocationLimit(kAllocationMb);
    return true;
  }();
  (void)limitRaised;
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                     static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)), format);
  return image;
}

LoadResult Picture::loadFromBytes(std::string_view bytes, std::string_view extension, int maxSide,
                                  QSize shownAtMost) {
  clear();
  QImage image;
  QSize size;
  switch (kindOf(extension)) {
    case Kind::None:
      return LoadResult::NotAPicture;
    case Kind::Bitmap:
      if (files::bitmapComplete(bytes)) image = readWithQt(bytes, "bmp", maxSide);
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
