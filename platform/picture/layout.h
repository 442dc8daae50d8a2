// Each picture format's layout as a file's first bytes hold it, read in this one place and asked
// by the decoders, by the reach of each reader (reach.h) and by the headers a picture declares
// (picture.h): the signatures that tell the kinds apart, a PNG file's header, an icon's directory
// and the picture its reader shows. A bitmap's headers are read by platform/files/bmpheader.h, a
// GIF file's screen by gifSize (gifdecoder.h), a JPEG file's frame by readJpegHeader
// (jpegdecoder.h).
#pragma once

#include <QSize>

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::picture {

inline constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);

// Whether `head` is the start of `signature`, or begins with it: a file's first bytes that may
// still be of the kind it marks.
bool startsAs(std::string_view head, std::string_view signature);

// The kind of picture that `bytes` hold, by the name imageFromBytes takes ("bmp", "jpeg", "png",
// "gif", "ico", "cur"); nullptr for bytes of a kind this program does not decode. An icon has no
// signature: its directory's first entry is checked as Qt's reader checks it.
const char* pictureFormat(std::string_view bytes);

// A PNG file's header chunk, which its first chunk must be.
struct PngHeader {
  QSize size;          // each side at most 2^30
  unsigned depth = 0;  // bits a sample, at most 16
  unsigned colourType = 0;
  bool interlaced = false;
};
// The size a PNG file's header states; nullopt when `head` holds none (its first 24 bytes).
std::optional<QSize> pngSize(std::string_view head);
// The whole header up to its interlace method (the first 29 bytes); nullopt when `head` holds
// none.
std::optional<PngHeader> pngHeader(std::string_view head);
inline constexpr std::uint64_t kPngHeaderBytes = 29;

// An icon or cursor file's directory as Qt's reader reads it, with its first entry: the picture
// the reader shows (it reads no other).
struct IconEntry {
  std::uint32_t type = 0;               // 1 icon, 2 cursor
  std::uint32_t count = 0;              // entries
  std::uint32_t width = 0, height = 0;  // the sides stated; 0 stands for 256 and more
  std::uint32_t reserved = 0, planes = 0, bitCount = 0;
  std::uint64_t length = 0, offset = 0;  // the picture's bytes and where they start
};
inline constexpr std::uint64_t kIconDirectoryBytes = 22;  // its header and first entry
// nullopt when `head` is shorter than kIconDirectoryBytes or is no directory Qt's reader reads.
std::optional<IconEntry> iconEntry(std::string_view head);

// What an icon's first picture decodes to, as its reader decodes it: a PNG file its own size, a
// bitmap the sides its directory states, a side stated as 0 taking the bitmap's own header's
// (1 to 256; the reader refuses others). The sides stated hold a PNG file's (0 holds any); one
// that states less tells no size for sure.
struct IconPicture {
  bool png = false;
  QSize size;                            // empty where it is not told for sure
  std::uint64_t bytesPerPixel = 4;       // a PNG file of 16-bit samples decodes to 8
  std::uint64_t offset = 0, length = 0;  // as the directory places it
};
struct IconPictureAnswer {
  // Above 0: the first bytes given end before the picture's own header; at least this many are
  // needed. Never set for a whole file.
  std::uint64_t need = 0;
  // Otherwise the picture; nullopt for an icon that shows none.
  std::optional<IconPicture> picture;
};
// For the first bytes of a file, `whole` when they are all of it.
IconPictureAnswer firstIconPicture(std::string_view head, bool whole);

}  // namespace platform::picture
