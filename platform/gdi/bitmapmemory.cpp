/*
 * Allocates pixel memory for 32-bit images. Images of at least kHugePage bytes get their own
 * anonymous mapping, aligned to a 2 MiB boundary and advised for huge pages, and it is wrapped in
 * a QImage whose cleanup callback unmaps it. Smaller images, or cases where mapping or wrapping
 * fails, get an ordinary QImage. The Mapping record travels as the cleanup's info pointer, and
 * unmapBitmap frees it.
 */
#include "platform/gdi/bitmapmemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::gdi {

namespace {

// 2 MiB. It is both the alignment of large mappings and the image size from which newBitmap maps
// memory itself.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The start and rounded length of the kept, aligned part of the mapping, so cleanup unmaps exactly
// that range.
struct Mapping {
  void* start;
  std::size_t length;
};

// Cleanup callback given to QImage with a Mapping as its info; it is also called directly when
// QImage rejects the buffer.
void unmapBitmap(void* info) {
  auto* m = static_cast<Mapping*>(info);
  ::munmap(m->start, m->length);
  delete m;
}

// Maps `bytes` at a huge-page boundary, advised for huge pages; nullptr when that fails.
Mapping* mapAligned(std::size_t bytes) {
  // Rounded up to whole 4 KiB pages, e.g. 2,000,000 bytes becomes 489 pages, 2,002,944 bytes.
  const std::size_t length = (bytes + 4095) & ~std::size_t{4095};
  // One extra huge page is reserved so that an aligned start followed by length bytes always fits
  // inside the mapping.
  void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
  // The unaligned head and the unused tail are returned, leaving exactly [aligned, aligned +
  // length) mapped.
  if (aligned > base) ::munmap(raw, aligned - base);
  const std::uintptr_t end = base + length + kHugePage;
  if (end > aligned + length)
    ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  void* start = reinterpret_cast<void*>(aligned);
  ::madvise(start, length, MADV_HUGEPAGE);  // only advice: small pages serve as well
  return new Mapping{start, length};
}

}  // namespace

QImage newBitmap(int w, int h, QImage::Format format, unsigned fill) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Four bytes per pixel with no row padding, matching the 32-bit formats this function is for.
  const std::size_t bytesPerLine = static_cast<std::size_t>(w) * 4;
  const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(h);
  // Below one huge page the ordinary QImage allocator is used.
  if (bytes >= kHugePage) {
    if (Mapping* m = mapAligned(bytes)) {
      QImage image(static_cast<uchar*>(m->start), w, h, static_cast<qsizetype>(bytesPerLine),
                   format, unmapBitmap, m);
      // The buffer is filled here because the mapped memory is not yet initialised to `fill`.
      if (!image.isNull()) {
        image.fill(fill);
        return image;
      }
      unmapBitmap(m);  // a size QImage refuses: the plain image below says so as well
    }
  }
  QImage image(w, h, format);
  image.fill(fill);
  return image;
}

}  // namespace platform::gdi
