#include "platform/video/videodecoder.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>

#include "tests/platform/video/aviclips.h"
#include "tests/support/testenv.h"

namespace {

using platform::video::VideoDecoder;

// Pictures whose rows are no multiple of 16 pixels, in the planar formats FFmpeg's scaler
// converts in blocks: the bytes the allocator gives beyond the image stay as they were. The
// allocator reads the next block's header for the usable size, so a write past the first
// picture already shows there.
TEST(VideoDecoder, ConvertingLeavesTheMemoryAfterTheImageAlone) {
  struct Case {
    const char* codec;
    const char* size;
  } cases[] = {{"mpeg4", "size=24x16"}, {"mpeg4", "size=8x8"}, {"mjpeg", "size=40x8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codec) + " " + c.size);
    const std::string path = qubtest::scratchDir() + "/tight.avi";
    ASSERT_TRUE(aviclips::make(qubtest::binDir(), path,
                               {std::string("codec=") + c.codec, c.size, "frames=3", "gop=1"}));
    VideoDecoder d;
    ASSERT_TRUE(d.open(path, 0, 0, 3));
    const QImage* first = d.frame(0);
    ASSERT_NE(first, nullptr);
    auto* bits = const_cast<uchar*>(first->constBits());
    const std::size_t size = std::size_t(first->sizeInBytes());
    const std::size_t usable = malloc_usable_size(bits);
    ASSERT_GT(usable, size);
    std::memset(bits + size, 0x5A, usable - size);
    const QImage* second = d.frame(1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->constBits(), bits);
    for (std::size_t i = size; i < usable; ++i) EXPECT_EQ(bits[i], 0x5A) << "byte " << i - size;
  }
}

}  // namespace
