// A budget of unpacked bytes for one task (a project read, a preview): the pictures a file
// carries are unpacked only while the bytes they take fit, however many the file holds and
// however many threads unpack them.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qubra {

class TEntpackbudget {
 public:
  // `oben`, when given, is the task's budget that this one (one picture's) also draws from.
  explicit TEntpackbudget(std::uint64_t bytes, TEntpackbudget* oben = nullptr)
      : rest_(bytes), oben_(oben) {}
  TEntpackbudget(const TEntpackbudget&) = delete;
  TEntpackbudget& operator=(const TEntpackbudget&) = delete;

  // Takes n bytes from this budget and the one above it; false, with nothing taken, when either
  // has fewer left. Safe from several threads.
  bool Nehmen(std::uint64_t n);
  std::uint64_t Rest() const { return rest_.load(); }

 private:
  bool SelbstNehmen(std::uint64_t n);

  std::atomic<std::uint64_t> rest_;
  TEntpackbudget* oben_;
};

// The headers a BMP file may have in front of its pixels: file header, the largest info header
// and a full palette.
constexpr std::uint32_t kBmpKoepfe = 14u + 124u + 1024u;

struct TBmpMasse {
  std::uint32_t Breite = 0;
  std::uint32_t Hoehe = 0;  // without its sign (a top-down picture states it negative)
  // The bytes the picture takes at 32 bits per pixel, as a window holds it.
  std::uint64_t Bytes() const { return std::uint64_t{Breite} * Hoehe * 4; }
};
// Width and height as a BMP file states them (an old core header included), read before the
// picture is decoded; nullopt for bytes that are no BMP file.
std::optional<TBmpMasse> BmpMasse(std::string_view bmp);

}  // namespace qubra
