#include "platform/audio/alsasink.h"

#include <gtest/gtest.h>

#include "tests/support/testenv.h"

namespace {

using platform::audio::AlsaSink;
using platform::audio::AudioBuffer;

TEST(AlsaSink, ADeviceThatDoesNotExistDoesNotOpen) {
  AlsaSink sink("qub_no_such_device");
  EXPECT_FALSE(sink.open({1, 22050}, nullptr));
  EXPECT_FALSE(sink.isOpen());
  EXPECT_FALSE(sink.write(std::make_unique<AudioBuffer>()));
}

// ALSA's null device takes everything at once: every buffer comes back, from the event loop,
// in the order written.
TEST(AlsaSink, ReportsEachBufferOnTheEventLoop) {
  AlsaSink sink("null");
  std::vector<std::int64_t> done;
  ASSERT_TRUE(sink.open({2, 22050},
                        [&](std::unique_ptr<AudioBuffer> b) { done.push_back(b->firstSample); }));
  sink.pause();
  for (int i = 0; i < 8; ++i) {
    auto b = std::make_unique<AudioBuffer>();
    b->bytes.assign(2048, 0);
    b->firstSample = i;
    ASSERT_TRUE(sink.write(std::move(b)));
  }
  sink.restart();
  EXPECT_TRUE(done.empty());  // never from inside a call
  ASSERT_TRUE(qubtest::waitFor([&] { return done.size() == 8; }));
  EXPECT_EQ(done, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7}));

  // Buffers that the reset hands back are not reported later.
  auto b = std::make_unique<AudioBuffer>();
  b->bytes.assign(2048, 0);
  b->firstSample = 99;
  sink.write(std::move(b));
  EXPECT_EQ(sink.reset().size(), 1u);
  sink.close();
  qubtest::runEventsFor(20);
  EXPECT_EQ(done.size(), 8u);
}

}  // namespace
