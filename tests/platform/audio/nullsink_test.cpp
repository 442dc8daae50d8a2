/*
 * Two tests drive an audio sink whose clock moves only when advanceClock is called: buffers queued
 * by write play as the clock passes their frames and are handed back, in order, through the
 * callback given to open. The first test checks pause, restart and a buffer written from inside
 * that callback. The second checks reset, writes refused before open or without a whole frame, and
 * a sink built with false that never opens.
 */
#include "platform/audio/nullsink.h"

#include <gtest/gtest.h>

namespace {

using platform::audio::AudioBuffer;
using platform::audio::NullSink;

// Each frame takes two bytes, each filled with the low byte of first, so nullSinkBuffer(30, 10)
// carries the 20 bytes that the first test's last check expects.
std::unique_ptr<AudioBuffer> nullSinkBuffer(std::int64_t first, int frames) {
  auto b = std::make_unique<AudioBuffer>();
  b->bytes.assign(std::size_t(frames) * 2, std::uint8_t(first));
  b->firstSample = first;
  b->sampleCount = frames;
  return b;
}

// 1000 frames per second: one millisecond plays one frame.
TEST(NullSink, PlaysOnItsClockAndReportsBuffersInOrder) {
  NullSink sink;
  std::vector<std::int64_t> done;
  ASSERT_TRUE(sink.open({1, 1000}, [&](std::unique_ptr<AudioBuffer> b) {
    done.push_back(b->firstSample);
    // A buffer written in reply waits for the next advance of the clock.
    if (b->firstSample == 0) sink.write(nullSinkBuffer(30, 10));
  }));
  EXPECT_FALSE(sink.open({1, 1000}, nullptr));  // already open
  sink.pause();
  sink.write(nullSinkBuffer(0, 10));
  sink.write(nullSinkBuffer(10, 20));
  sink.advanceClock(100);
  EXPECT_TRUE(done.empty());  // paused
  sink.restart();
  sink.advanceClock(9);
  EXPECT_TRUE(done.empty());
  sink.advanceClock(1);
  EXPECT_EQ(done, (std::vector<std::int64_t>{0}));
  EXPECT_EQ(sink.queued(), 2u);  // 10 and the one written in reply
  // Buffer 10 has 20 frames and ends 20 ms after buffer 0, and the reply buffer ends 10 ms after
  // that, so 29 ms reports only 10 and the next millisecond reports 30.
  sink.advanceClock(29);
  EXPECT_EQ(done, (std::vector<std::int64_t>{0, 10}));
  sink.advanceClock(1);
  EXPECT_EQ(done, (std::vector<std::int64_t>{0, 10, 30}));
  ASSERT_EQ(sink.written().size(), 3u);
  EXPECT_EQ(sink.written()[2].firstSample, 30);
  EXPECT_EQ(sink.written()[2].bytes.size(), 20u);
}

TEST(NullSink, ResetHandsBackWithoutReportingAndRefusesWhenNotOpen) {
  NullSink sink;
  int done = 0;
  EXPECT_FALSE(sink.write(nullSinkBuffer(0, 4)));
  ASSERT_TRUE(sink.open({2, 8000}, [&](std::unique_ptr<AudioBuffer>) { ++done; }));
  EXPECT_FALSE(sink.write(std::make_unique<AudioBuffer>()));  // not a whole frame
  sink.write(nullSinkBuffer(0, 4));
  sink.write(nullSinkBuffer(4, 4));
  const auto back = sink.reset();
  EXPECT_EQ(back.size(), 2u);
  EXPECT_EQ(sink.queued(), 0u);
  sink.advanceClock(1000);
  EXPECT_EQ(done, 0);
  sink.close();
  EXPECT_FALSE(sink.isOpen());

  NullSink none(false);
  EXPECT_FALSE(none.open({1, 8000}, nullptr));
  EXPECT_EQ(none.opens(), 0);
}

}  // namespace
