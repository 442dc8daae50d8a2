/*
 * Parses an AVI's stream headers from a ByteSource, either memory or a file read with pread.
 * readAviHeaders walks the top-level chunks of the RIFF "AVI " chunk and reads the first "hdrl"
 * list whole. parseHeaderList checks every nested list and builds one AviStreamHeader per "strl"
 * list. Any size that runs past its parent, any short read, or any "strl" without a stream header
 * yields nullopt for the whole file.
 */
#include "platform/video/riffheaders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::video {

namespace {

// The header list is read whole; real ones are a few kilobytes.
constexpr std::uint32_t kMaxHeaderList = 1 << 20;
// Nesting of lists inside the header list ("hdrl" > "strl" > ...).
constexpr int kMaxDepth = 4;

// The caller must ensure at + 4 <= b.size().
std::uint32_t le32(std::string_view b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t le16(std::string_view b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  bool read(std::uint64_t offset, std::size_t size, std::string& out) const override {
    // The bounds are compared by subtraction, so offset + size can never overflow.
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    out.assign(bytes_.substr(offset, size));
    return true;
  }

 private:
  std::string_view bytes_;
};

class FileSource : public ByteSource {
 public:
  // size_ stays 0 when opening fails, fstat fails or the path is not a regular file, so every
  // non-empty read fails.
  explicit FileSource(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
      size_ = std::uint64_t(st.st_size);
  }
  ~FileSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::uint64_t size() const override { return size_; }
  bool read(std::uint64_t offset, std::size_t size, std::string& out) const override {
    if (offset > size_ || size > size_ - offset) return false;
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
      // Short reads are continued. A return of 0 (end of file) or an error fails the read.
      const ssize_t n = ::pread(fd_, out.data() + done, size - done, off_t(offset + done));
      if (n <= 0) return false;
      done += std::size_t(n);
    }
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

struct Chunk {
  std::string_view id;
  std::string_view body;
};

// The chunks of a list body, each padded to an even size; false when one runs past the body
// (a missing pad byte after the last one is allowed).
bool chunksOf(std::string_view body, std::vector<Chunk>& out) {
  // For an 11-byte body with one 3-byte chunk, at becomes 8 + 3 + 1 = 12, past the end, which ends
  // the loop: the missing pad byte is accepted.
  std::size_t at = 0;
  while (at < body.size()) {
    if (body.size() - at < 8) return false;
    const std::uint32_t size = le32(body, at + 4);
    if (size > body.size() - at - 8) return false;
    out.push_back({body.substr(at, 4), body.substr(at + 8, size)});
    at += 8 + std::size_t(size) + (size & 1);
  }
  return true;
}

bool readStreamHeader(std::string_view strh, AviStreamHeader& s) {
  // 48 bytes reach sampleSize at offset 44. The frame rectangle at 48..55 is read only when
  // present.
  if (strh.size() < 48) return false;
  s.type.assign(strh.substr(0, 4));
  s.scale = le32(strh, 20);
  s.rate = le32(strh, 24);
  s.start = le32(strh, 28);
  s.length = le32(strh, 32);
  s.sampleSize = le32(strh, 44);
  if (strh.size() >= 56) {
    s.frameLeft = std::int16_t(le16(strh, 48));
    s.frameTop = std::int16_t(le16(strh, 50));
    s.frameRight = std::int16_t(le16(strh, 52));
    s.frameBottom = std::int16_t(le16(strh, 54));
  }
  return true;
}

void readFormat(std::string_view strf, AviStreamHeader& s) {
  if (s.type == "vids" && strf.size() >= 12) {
    s.hasFormat = true;
    s.formatWidth = std::int32_t(le32(strf, 4));
    const std::int32_t h = std::int32_t(le32(strf, 8));
    // The sign of the height only gives the row order; INT32_MIN has no size.
    s.formatHeight = h == INT32_MIN ? 0 : std::abs(h);
  } else if (s.type == "auds" && strf.size() >= 14) {
    s.hasFormat = true;
    // Bytes 8..11, which lie between samplesPerSec and blockAlign, are skipped.
    s.formatTag = le16(strf, 0);
    s.channels = le16(strf, 2);
    s.samplesPerSec = le32(strf, 4);
    s.blockAlign = le16(strf, 12);
    if (strf.size() >= 16) s.bitsPerSample = le16(strf, 14);
  }
}

// Every list below the header list must be well-formed too.
bool listsWellFormed(std::string_view body, int depth) {
  std::vector<Chunk> chunks;
  // Recursion stops past kMaxDepth. Any list shorter than its 4-byte type fails.
  if (depth > kMaxDepth || !chunksOf(body, chunks)) return false;
  for (const Chunk& c : chunks)
    if (c.id == "LIST" && (c.body.size() < 4 || !listsWellFormed(c.body.substr(4), depth + 1)))
      return false;
  return true;
}

std::optional<AviHeaders> parseHeaderList(std::string_view hdrl) {
  std::vector<Chunk> chunks;
  if (!chunksOf(hdrl, chunks)) return std::nullopt;
  AviHeaders headers;
  for (const Chunk& c : chunks) {
    if (c.id != "LIST") continue;
    if (c.body.size() < 4) return std::nullopt;
    // Each list is checked before its type is looked at, so even lists that are not "strl" must be
    // well-formed.
    if (!listsWellFormed(c.body.substr(4), 2)) return std::nullopt;
    if (c.body.substr(0, 4) != "strl") continue;
    std::vector<Chunk> parts;
    // The result can be ignored here, because listsWellFormed has just shown that this body splits
    // cleanly.
    chunksOf(c.body.substr(4), parts);
    AviStreamHeader s;
    bool haveHeader = false;
    for (const Chunk& p : parts) {
      if (p.id == "strh" && !haveHeader) {
        if (!readStreamHeader(p.body, s)) return std::nullopt;
        haveHeader = true;
      } else if (p.id == "strf" && haveHeader && !s.hasFormat) {
        readFormat(p.body, s);
      }
    }
    if (!haveHeader) return std::nullopt;
    headers.streams.push_back(std::move(s));
  }
  return headers;
}

}  // namespace

std::int32_t AviStreamHeader::frameWidth() const {
  // The rectangle is used only when both sides are positive. Right 320 with top and bottom both 0
  // gives height 0, so the format's width and height apply instead.
  const std::int32_t w = std::int32_t(frameRight) - frameLeft;
  const std::int32_t h = std::int32_t(frameBottom) - frameTop;
  return w > 0 && h > 0 ? w : formatWidth;
}

std::int32_t AviStreamHeader::frameHeight() const {
  const std::int32_t w = std::int32_t(frameRight) - frameLeft;
  const std::int32_t h = std::int32_t(frameBottom) - frameTop;
  return w > 0 && h > 0 ? h : formatHeight;
}

int AviHeaders::firstStream(std::string_view type) const {
  // Returns the index of the first stream of that type, or -1 when there is none.
  for (std::size_t i = 0; i < streams.size(); ++i)
    if (streams[i].type == type) return int(i);
  return -1;
}

std::optional<AviHeaders> readAviHeaders(const ByteSource& source) {
  std::string b;
  if (!source.read(0, 12, b) || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "AVI ") != 0)
    return std::nullopt;
  // The RIFF chunk must lie in the file whole; its pad byte may be missing.
  const std::uint64_t end = 8 + std::uint64_t(le32(b, 4));
  if (end > source.size() || end < 12) return std::nullopt;
  std::optional<AviHeaders> headers;
  std::uint64_t at = 12;
  while (at < end) {
    if (end - at < 8 || !source.read(at, 8, b)) return std::nullopt;
    const std::uint32_t size = le32(b, 4);
    if (size > end - at - 8) return std::nullopt;
    // Only the first "hdrl" list is read. Later chunks are still walked so their sizes are
    // checked, and a file without "hdrl" returns an empty result.
    if (!headers && b.compare(0, 4, "LIST") == 0 && size >= 4) {
      std::string type;
      if (!source.read(at + 8, 4, type)) return std::nullopt;
      if (type == "hdrl") {
        if (size > kMaxHeaderList) return std::nullopt;
        std::string body;
        // The body skips the 4-byte list type, hence size - 4.
        if (!source.read(at + 12, size - 4, body)) return std::nullopt;
        headers = parseHeaderList(body);
        if (!headers) return std::nullopt;
      }
    }
    // The pad byte may carry at one past end, which ends the loop.
    at += 8 + std::uint64_t(size) + (size & 1);
  }
  return headers;
}

std::optional<AviHeaders> readAviHeaders(std::string_view bytes) {
  return readAviHeaders(MemorySource(bytes));
}

std::optional<AviHeaders> readAviHeadersFromFile(const std::string& path) {
  const FileSource source(path);
  // An empty file or one that cannot be opened reports size 0 and is rejected here.
  if (source.size() == 0) return std::nullopt;
  return readAviHeaders(source);
}

}  // namespace platform::video
