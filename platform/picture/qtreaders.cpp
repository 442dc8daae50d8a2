#include "platform/picture/qtreaders.h"

#include <zlib.h>
#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace platform::picture {

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Bytes read as the parts given, one after the other, where they lie: no copy of a large file.
class PartsDevice final : public QIODevice {
 public:
  explicit PartsDevice(std::vector<std::string_view> parts) : parts_(std::move(parts)) {
    for (const std::string_view p : parts_) {
      starts_.push_back(total_);
      total_ += static_cast<qint64>(p.size());
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return false; }
  qint64 size() const override { return total_; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    qint64 at = pos(), done = 0;
    auto part = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) -
                                         starts_.begin());
    for (part = part == 0 ? 0 : part - 1; done < maxSize && part < parts_.size(); ++part) {
      const qint64 within = at - starts_[part];
      const qint64 left = static_cast<qint64>(parts_[part].size()) - within;
      if (left <= 0) continue;
      const qint64 n = std::min(left, maxSize - done);
      std::memcpy(data + done, parts_[part].data() + within, static_cast<std::size_t>(n));
      done += n;
      at += n;
    }
    return done;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::vector<std::string_view> parts_;
  std::vector<qint64> starts_;
  qint64 total_ = 0;
};

QImage readFrom(QIODevice& device, const char* format, int maxSide) {
  static const bool limitRaised = [] {
    if (QImageReader::allocationLimit() > 0 && QImageReader::allocationLimit() < kAllocationMb)
      QImageReader::setAllocationLimit(kAllocationMb);
    return true;
  }();
  (void)limitRaised;
  QImageReader reader(&device, format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull() || !sidesFit(image.size(), maxSide)) return {};
  return image;
}

// Image data that a PNG file's stream may hold after its rows (stray bytes of some encoder).
constexpr std::uint64_t kStrayBytes = 16 << 10;

// Rows beyond this belong to no image within kAllocationMb: the reader makes at least half a
// byte of image of each byte of rows (a filter byte and the rounding of a row against an image
// line of at least four bytes), with the reader's rounding to whole MB besides.
constexpr std::uint64_t kMostRowBytes = 2 * ((std::uint64_t{kAllocationMb} + 1) << 20) + 64;

// A PNG header's samples a pixel by its colour type; nullopt for a colour type that is none.
std::optional<std::uint64_t> pngChannels(const PngHeader& h) {
  switch (h.colourType) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return std::nullopt;
  }
}

// A PNG file's rows as its image data hold them: each row of each of an interlaced picture's
// passes, with its filter byte.
struct PngRows {
  std::uint64_t bytes = 0, count = 0;
};

// The rows of a PNG file of that header.
PngRows pngRows(const PngHeader& h) {
  // The most channels for a colour type the reader refuses anyway.
  const std::uint64_t depth = h.depth, channels = pngChannels(h).value_or(4);
  struct Pass {
    std::uint64_t x0, y0, dx, dy;
  };
  static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
  static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  const std::uint64_t w = static_cast<std::uint64_t>(h.size.width()),
                      rowsOf = static_cast<std::uint64_t>(h.size.height());
  PngRows total;
  for (const Pass& p :
       h.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
    if (w <= p.x0 || rowsOf <= p.y0) continue;  // a pass without pixels has no rows
    const std::uint64_t columns = (w - p.x0 + p.dx - 1) / p.dx,
                        rows = (rowsOf - p.y0 + p.dy - 1) / p.dy;
    // Sides of at most 2^30 and 64 bits a pixel: no product overflows.
    total.bytes += rows * (1 + (columns * channels * depth + 7) / 8);
    total.count += rows;
  }
  return total;
}

// What reading a PNG file costs besides inflating its rows, counted in the bytes of rows that
// cost as much: a picture of noise costs at least 14.5 instructions a byte of its rows and 700 a
// row, read, checked and shown (8-bit grey; colours and 16 bits cost more). The file may spend
// what four times its rows cost: its image data as they are read (an honest file spends its rows'
// bytes on them), each chunk's framing and the blocks of its stream; and a constant besides for
// headers, a few chunks and the blocks of small pictures, about a millisecond of work.
class PngBudget {
 public:
  explicit PngBudget(PngRows rows) {
    // Sides of at most 2^30 and 64 bits a pixel: a sum that does not fit needs more than any
    // image allowed.
    const std::uint64_t cost = rows.bytes + kRowCost * rows.count;
    most_ = cost > (kMost - kSlack) / 4 ? kMost : 4 * cost + kSlack;
  }
  // Whether what was spent, with `cost` besides, is still within.
  bool spend(std::uint64_t cost) {
    spent_ = cost > kMost - spent_ ? kMost : spent_ + cost;
    return spent_ <= most_;
  }

 private:
  static constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max(), kRowCost = 48,
                                 kSlack = 64 << 10;
  std::uint64_t most_ = 0, spent_ = 0;
};

// A chunk the reader is given costs it about 2,600 instructions besides its data (reading,
// checking and handing on its framing); one it skips, its framing.
constexpr std::uint64_t kChunkCost = 192, kSkippedChunkCost = 12;

// A PNG file's chunks that make its pixels, in their order, up to its end chunk or the first one
// cut short; nullopt once they cost more than `budget` allows: every chunk its framing, each
// chunk the reader is given its data and kChunkCost.
std::optional<std::vector<std::string_view>> pngImageChunks(std::string_view b, PngBudget& budget) {
  std::vector<std::string_view> parts{b.substr(0, kPngSignature.size())};
  for (std::size_t at = kPngSignature.size(); b.size() - at >= 12;) {
    const std::uint32_t length = be32(b, at);
    if (length > b.size() - at - 12) break;
    const std::string_view type = b.substr(at + 4, 4);
    std::uint64_t cost = kSkippedChunkCost;
    if (type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND") {
      parts.push_back(b.substr(at, 12 + std::size_t{length}));
      cost = std::uint64_t{length} + kChunkCost;
    }
    if (!budget.spend(cost)) return std::nullopt;
    if (type == "IEND") break;
    at += 12 + std::size_t{length};
  }
  return parts;
}

// What inflating spends on a deflate block besides what the block puts out, in the bytes of rows
// that PngBudget counts, in the check and in the reader together, as measured against a
// photo-like picture, whose rows cost about 13 ns a byte to show: reading a block's header and
// its end about 20 ns; a block that brings code tables 1.3 us however small, up to 1.3 us more
// for the code lengths it reads (316 at the most) and 12 ns for each code of its tables, whose
// entries (at least one a code) are counted. Each byte charged for a block stands for at most
// 11 ns of its work: its costliest kind within the budget keeps a picture within about three
// times what a photo-like one of the same rows costs, while the blocks zlib writes at its lowest
// memory level (a block with tables for every 127 codes, about 2.5 us each) leave a quarter of the
// budget unused.
// A stream of empty blocks puts out nothing while each costs its price.
constexpr std::uint64_t kBlockCost = 40, kTableBlockCost = 192;
std::uint64_t tableEntriesCost(unsigned long entries) {
  // At most 1,444: zlib's own bound on the entries of a block's tables.
  return std::min<std::uint64_t>(entries, 1444) * 3 / 4;
}

// Whether the block whose header begins with `bits` (its final flag, then its kind) brings code
// tables.
bool bringsTables(unsigned bits) { return ((bits >> 1) & 3) == 2; }

// Whether the image data of a PNG file's `chunks` inflate to no more than `most` bytes, in blocks
// that `budget` allows; what follows them is not inflated. Data that end early or are damaged are
// left to the reader.
bool pngDataWithin(const std::vector<std::string_view>& chunks, std::uint64_t most,
                   PngBudget& budget) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return true;
  unsigned char out[1 << 15];
  std::uint64_t inflated = 0;
  bool within = true, ended = false;
  // Whether the block being inflated brings code tables, whose entries are counted once the
  // block is done (or inflating stops in it).
  bool tables = false;
  const auto begin = [&](unsigned bits) {
    tables = bringsTables(bits);
    return budget.spend(tables ? kTableBlockCost : kBlockCost);
  };
  const auto finish = [&] {
    if (tables) within = budget.spend(tableEntriesCost(inflateCodesUsed(&z))) && within;
    tables = false;
  };
  // The last byte inflate took, and while the next block's header begins in data not given yet,
  // how many bits of that byte are unused.
  unsigned last = 0;
  int pending = -1;
  for (const std::string_view c : chunks) {
    if (ended || !within) break;
    if (c.substr(4, 4) != "IDAT" || c.size() == 12) continue;
    const std::string_view data = c.substr(8, c.size() - 12);
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    if (pending >= 0) {
      within = begin(last >> (8 - pending) | unsigned{in[0]} << pending);
      pending = -1;
    }
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(data.size());
    while (z.avail_in > 0 && within) {
      // One byte beyond the most is enough to know.
      const auto room = static_cast<uInt>(std::min<std::uint64_t>(sizeof out, most - inflated + 1));
      z.next_out = out;
      z.avail_out = room;
      // Stops at each block's start, where its header's first bits follow the unused ones (fewer
      // than eight) of the last byte taken.
      const int result = inflate(&z, Z_BLOCK);
      inflated += room - z.avail_out;
      if (z.next_in != in) last = z.next_in[-1];
      if (inflated > most) {
        within = false;
        break;
      }
      if (result != Z_OK) {
        ended = true;
        break;
      }
      if ((z.data_type & 128) && !(z.data_type & 64)) {
        finish();
        const int unused = z.data_type & 7;
        if (unused >= 3 || z.avail_in > 0)
          within =
              begin(last >> (8 - unused) | unsigned{z.avail_in > 0 ? *z.next_in : 0u} << unused) &&
              within;
        else
          pending = unused;
      }
    }
  }
  finish();
  inflateEnd(&z);
  return within;
}

}  // namespace

std::optional<std::uint64_t> pngImageRowBytes(std::string_view head) {
  const std::optional<PngHeader> h = pngHeader(head);
  if (!h) return std::nullopt;
  return pngRows(*h).bytes;
}

QImage readPng(std::string_view bytes, int maxSide, DecodeFailure* why) {
  tell(why, DecodeFailure::NotAPicture);
  const std::optional<PngHeader> header = pngHeader(bytes);
  if (!header || !sidesFit(header->size, maxSide)) return {};
  const PngRows rows = pngRows(*header);
  PngBudget budget(rows);
  std::optional<std::vector<std::string_view>> chunks = pngImageChunks(bytes, budget);
  if (!chunks) {
    tell(why, DecodeFailure::TooCostly);
    return {};
  }
  // The reader inflates the image data to their end: data that go on after the rows would cost
  // it up to a thousand times their bytes, and so would blocks that put out little or nothing.
  // Rows beyond any image allowed are not inflated at all.
  if (rows.bytes > kMostRowBytes) return {};
  if (!pngDataWithin(*chunks, rows.bytes + kStrayBytes, budget)) {
    tell(why, DecodeFailure::TooCostly);
    return {};
  }
  PartsDevice device(std::move(*chunks));
  QImage image = readFrom(device, "png", maxSide);
  if (!image.isNull()) tell(why, DecodeFailure::None);
  return image;
}

QImage readIcon(std::string_view bytes, int maxSide, DecodeFailure* why) {
  tell(why, DecodeFailure::NotAPicture);
  const std::optional<IconPicture> picture = firstIconPicture(bytes, true).picture;
  // A picture whose size its directory does not tell for sure is not decoded.
  if (!picture || !sidesFit(picture->size, maxSide)) return {};
  // Qt's reader takes the first picture: one in PNG form is read as a PNG file is.
  if (picture->png) return readPng(bytes.substr(picture->offset, picture->length), maxSide, why);
  QByteArray data = QByteArray::fromRawData(
      bytes.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImage image = readFrom(buffer, "ico", maxSide);
  if (!image.isNull()) tell(why, DecodeFailure::None);
  return image;
}

}  // namespace platform::picture
