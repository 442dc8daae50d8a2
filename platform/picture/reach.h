// How far each picture reader of this program reads a file, told from the file's first bytes
// (their layout as layout.h reads it), for a caller that holds only a prefix (a packed picture
// unpacked no further than its reader reads). What lies before the picture (a PNG file's
// texts, a JPEG file's metadata, a GIF file's comments) is walked by its lengths, bounded by the
// file's own size; what follows the first picture (an animation's other frames, a preview, a
// second icon) is never read.
#pragma once

#include <QSize>

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::picture {

// What a reader reads of a file and what the file decodes to.
struct Reach {
  const char* format = nullptr;  // as pictureFormat names it: "bmp", "png", "jpeg", "gif", "ico"
  // The most bytes the reader reads, from the file's start; the file may end before.
  std::uint64_t bytes = 0;
  // The size the picture decodes to; empty when its headers do not give it for sure.
  QSize size;
  std::uint64_t beside = 0;  // what decoding holds beside the image (a JPEG file's coefficients)
  // What the reader needs after those bytes where they end before the file does: a PNG file's
  // end chunk after its image data, where an animation's frames or texts follow them (an icon's
  // first picture too).
  std::string_view closing;
  // Its reader refuses what it reads as far more than the pixels need: a PNG file's image data
  // beyond twice its rows, which it would inflate to their end; a bitmap's run-length data stated
  // longer than it walks.
  bool tooCostly = false;
};

struct ReachAnswer {
  // Above 0: the first bytes given end before what tells the reach; at least this many are
  // needed. Never set for a whole file.
  std::uint64_t need = 0;
  // Otherwise the reach; nullopt for bytes that are no picture of the kind.
  std::optional<Reach> reach;
};

// Each for the first bytes of a file, `whole` when they are the whole file.
// A bitmap: its largest headers, palette and pixel data with little besides (bitmapFileBound).
ReachAnswer bitmapReach(std::string_view head, bool whole);
// A PNG file: up to the end of its image data, the last chunk its reader is given (an animation's
// frames and the texts after the image are not), the data themselves no further than twice the
// rows they inflate to and a megabyte (more are too costly).
ReachAnswer pngReach(std::string_view head, bool whole);
// A JPEG file: up to its frame header, wherever its metadata put it, then 4 bytes a sample for
// its scans and a megabyte; its first scan's header at least.
ReachAnswer jpegReach(std::string_view head, bool whole);
// A GIF file: up to the end of its first picture's data, the one its reader shows.
ReachAnswer gifReach(std::string_view head, bool whole);
// An icon or cursor: up to the end of its first picture, the one its reader shows (a PNG file's
// reach, a bitmap of up to 256 x 256 with its mask), that picture's size as firstIconPicture
// tells it; nullopt for an icon that shows none.
ReachAnswer iconReach(std::string_view head, bool whole);
// The reach of the kind `head` is (pictureFormat); nullopt for bytes of another kind.
ReachAnswer pictureReach(std::string_view head, bool whole);

}  // namespace platform::picture
