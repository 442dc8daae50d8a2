// A picture loaded by file name, as the original class library's picture object did: the kind
// follows the file's extension (compared without case). Windows bitmaps (".bmp") are read by
// this program's own decoder, icons (".ico") by Qt's reader, JPEG files (".jpg", ".jpeg") by
// libjpeg (one whose scans cost far more than its pixels, as decodeJpeg bounds them, is no valid
// picture). Metafiles (".wmf", ".emf") are not read on Linux: like any other extension they are
// no valid picture.
#pragma once

#include <QImage>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/picture/decoding.h"
#include "platform/picture/layout.h"

namespace platform::picture {

// Largest side of a picture that is read; larger ones are no valid picture.
inline constexpr int kMaxSide = 16384;

enum class LoadResult {
  Loaded,
  NotAPicture,  // unknown extension, metafile, damaged, truncated or too large
  CannotOpen,   // a picture extension, but the file cannot be read
  OverLimit,    // reading and decoding it would take more memory than allowed
};

// What a picture file declares in its first bytes, before the rest is read.
struct Header {
  QSize size;                // the picture's own size
  std::uint64_t memory = 0;  // what its decoding takes at most, the file's bytes not counted
};
// The header of the kind the extension names, for a picture kept no larger than `shownAtMost`
// (as loadFromBytes keeps it); nullopt when `head` does not hold it whole.
std::optional<Header> readHeader(std::string_view head, std::string_view extension,
                                 QSize shownAtMost = QSize());

class Picture {
 public:
  // Reads the file (its name resolved without regard to case). On failure the picture is empty.
  // `shownAtMost`, when valid, is the largest size the picture is ever shown at: a larger picture
  // keeps only an image reduced to it, each side on its own (a JPEG file is decoded at a reduced
  // scale already), so a huge picture holds little memory; width() and height() still give the
  // picture's own size.
  // The file is read once, its header first, and no further than its reader reads (reach.h):
  // what follows the picture (megabytes after a JPEG file's end or a bitmap's pixels, an icon's
  // other pictures) is not read. A picture whose header declares a side beyond `maxSide` is no
  // valid picture, and one whose bytes read and decoding together need more than `memoryLimit`
  // gives OverLimit; neither is read further.
  LoadResult loadFromFile(std::string_view path, int maxSide = kMaxSide,
                          QSize shownAtMost = QSize(),
                          std::uint64_t memoryLimit = std::numeric_limits<std::uint64_t>::max());
  // The same for bytes already read; `extension` with its dot (".JPG").
  LoadResult loadFromBytes(std::string_view bytes, std::string_view extension,
                           int maxSide = kMaxSide, QSize shownAtMost = QSize());

  bool isEmpty() const { return image_.isNull(); }
  // The picture's own size, also when a reduced image is kept.
  int width() const { return size_.width(); }
  int height() const { return size_.height(); }
  // The image kept: the picture, or its reduction to the largest size it is shown at.
  const QImage& image() const { return image_; }
  void clear() {
    image_ = QImage();
    size_ = QSize(0, 0);
  }

  // The picture stretched onto a white w x h image (transparent parts show the white); a null
  // image for an empty side.
  QImage stretched(int w, int h) const;

 private:
  QImage image_;
  QSize size_{0, 0};
};

// Bytes decoded as a picture of `format` (nullptr: the kind found from the bytes, pictureFormat): a
// bitmap by decodeBitmap (one that is not whole gives a null image, where Qt would leave pixels as
// uninitialised memory), a JPEG file by decodeJpeg, a GIF file by readGif (gifdecoder.h), PNG
// files and icons by Qt's readers as far as their pixels need (qtreaders.h). Any other kind
// (SVG, XPM and the like, whose parsing no pixel count bounds) gives a null image. Images of up
// to kAllocationMb are decoded: the callers bound the pictures they decode. `why` says why there
// is no image.
QImage imageFromBytes(std::string_view bytes, const char* format = nullptr,
                      DecodeFailure* why = nullptr);

// Whether the extension (with its dot, any case) names a kind that is read.
bool isPictureExtension(std::string_view extension);

// The bytes that loads by file name have read from picture files in this process, so far.
std::uint64_t fileBytesRead();

}  // namespace platform::picture
