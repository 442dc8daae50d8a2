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
// data holds: with arithmetic coding a scan that refines a million blocks takes a few bytes.
// Real encoders go over each coefficient two or three times, deep scripts up to eight times; a
// file whose scans together go over the picture's coefficients more often than this is
// refused as too costly before the scan that passes it is decoded.
inline constexpr int kMaxJpegCoefficientPasses = 8;

// Every file an encoder writes sends the bits of each coefficient of a component once and from
// the top down, as the format orders: a first pass (a sequential scan, or a progressive band
// without earlier bits), then a refinement for each bit below it. A scan that sends a first pass
// or a refinement again, or refines bits not sent, is decoded at full cost (libjpeg at most warns)
// while it may take far fewer bytes than the picture's own: in arithmetic coding about a bit for
// up to 33 binary decisions of a coefficient of the largest magnitude, with Huffman codes a copy
// of a scan for as much work again. A file that holds one is refused as too costly before any of
// its scans is decoded: its scan headers are read ahead.

// Decodes a whole JPEG file into a 32-bit RGB image (CMYK as Adobe's programs write it). Data
// that ends before the picture does is filled by the library (grey), as Qt's reader shows such
// a file. Null when the bytes are no JPEG the library decodes, when a side is 0 or above
// `maxSide`, or when the file has more than kMaxJpegScans scans, more coefficient work than
// kMaxJpegCoefficientPasses allows or a scan that sends a coefficient's bits again or out of
// their order; `why` says which.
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
