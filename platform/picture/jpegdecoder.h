// JPEG decoding through libjpeg. Errors inside the library end the decoding through a longjmp
// handler, so a damaged file is refused instead of ending the program.
#pragma once

#include <QImage>

#include <cstdint>
#include <string_view>

#include "platform/picture/decoding.h"

namespace platform::picture {

// Every scan of a file is a pass over all blocks of its components, empty or not, and a
// progressive file may hold thousands of them; real pictures have a few dozen at most. A file of
// more scans is refused as too costly once this many are decoded.
inline constexpr int kMaxJpegScans = 100;

// A scan works on every coefficient of its band in every block of its components, whatever its
// data holds: with arithmetic coding a scan that refines a million blocks takes a few bytes, and
// a band sent again is only a warning. Real encoders go over each coefficient two or three
// times; a file whose scans together go over the picture's coefficients more often than this is
// refused as too costly before the scan that passes it is decoded.
inline constexpr int kMaxJpegCoefficientPasses = 8;

// Every file an encoder writes sends each coefficient of a component in one first pass (a
// sequential scan, or a progressive band without earlier bits), as the format orders. A first
// pass sent again is decoded again at full cost while it may take far fewer bytes than the
// picture's own: in arithmetic coding about a bit for up to 33 binary decisions of a coefficient
// of the largest magnitude, with Huffman codes a copy of the scan for as much work again. A file
// that sends one is refused as too costly before that scan is decoded.

// Decodes a whole JPEG file into a 32-bit RGB image (CMYK as Adobe's programs write it). Data
// that ends before the picture does is filled by the library (grey), as Qt's reader shows such
// a file. Null when the bytes are no JPEG the library decodes, when a side is 0 or above
// `maxSide`, or when the file has more than kMaxJpegScans scans, more coefficient work than
// kMaxJpegCoefficientPasses allows or a first pass sent again; `why` says which.
// With a valid `atLeast` the library decodes at the smallest of its scales (1/1 to 1/8) that still
// gives each side at least its value (or the whole side when that is smaller); `fullSize` gets the
// picture's own size.
QImage decodeJpeg(std::string_view bytes, int maxSide, QSize atLeast = QSize(),
                  QSize* fullSize = nullptr, DecodeFailure* why = nullptr);

// What the frame header of a JPEG file declares, read from the file's first bytes.
struct JpegHeader {
  QSize size;
  int components = 0;
  // What decoding holds beside the image: a file of more than one scan (progressive, or its
  // components in scans of their own) keeps the whole picture's coefficients, 2 bytes each.
  std::uint64_t coefficientBytes = 0;
};
// Invalid (an empty size) when the bytes end before the frame header or are no JPEG.
JpegHeader readJpegHeader(std::string_view head);

// The scale decodeJpeg decodes a picture of that size at: 1, 2, 4 or 8 pixels to one.
int jpegScale(QSize full, QSize atLeast);

}  // namespace platform::picture
