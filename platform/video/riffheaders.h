// Our own reading of an AVI file's RIFF headers: per stream the fields that playing relies on,
// exactly as the file holds them (FFmpeg reduces scale and rate and reorders nothing we need).
// The file must be whole: a RIFF chunk or any chunk in it that runs past its parent counts as a
// damaged file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::video {

struct AviStreamHeader {
  std::string type;  // "vids", "auds", ...
  std::uint32_t scale = 0;
  std::uint32_t rate = 0;
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  std::uint32_t sampleSize = 0;
  // The frame rectangle (left, top, right, bottom); empty in most files.
  std::int16_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  bool hasFormat = false;
  // Video format: the bitmap's width and height (the height's sign only gives the row order).
  std::int32_t formatWidth = 0;
  std::int32_t formatHeight = 0;
  // Sound format.
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;

  // The frame rectangle's size, or the format's when the rectangle is empty.
  std::int32_t frameWidth() const;
  std::int32_t frameHeight() const;
};

struct AviHeaders {
  std::vector<AviStreamHeader> streams;  // in the file's order (FFmpeg's stream numbers)
  // The first stream of a type, or -1.
  int firstStream(std::string_view type) const;
};

// Reads `size` bytes at `offset` into `out`; false when they are not all there.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() const = 0;
  virtual bool read(std::uint64_t offset, std::size_t size, std::string& out) const = 0;
};

// The headers, or nullopt for anything that is not a whole, well-formed AVI file.
std::optional<AviHeaders> readAviHeaders(const ByteSource& source);
std::optional<AviHeaders> readAviHeaders(std::string_view bytes);
std::optional<AviHeaders> readAviHeadersFromFile(const std::string& path);

}  // namespace platform::video
