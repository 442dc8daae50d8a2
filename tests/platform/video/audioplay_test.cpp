/*
 * Tests a video player's sound playback through a test rig whose null sink records each buffer
 * written (its first sample, sample count and bytes) and advances a fake clock on request. Each
 * test makes an AVI clip, plays a range of frames and then checks the sink: the sound format, how
 * many buffers are queued, whether the buffers follow on from the right start sample, and what
 * happens when sound is switched off and on, when playback stops, and when there is no device.
 */
#include "platform/video/audioplay.h"

#include <gtest/gtest.h>

#include "tests/platform/video/playerrig.h"
#include "tests/support/testenv.h"

namespace {

using playertest::Rig;

// Writes the clip into the scratch directory from `args`. A failed build only records a test
// failure, so the path is still returned and the test goes on to fail later.
std::string soundClip(const std::string& name, const std::vector<std::string>& args) {
  const std::string path = qubtest::scratchDir() + "/" + name;
  EXPECT_TRUE(aviclips::make(qubtest::binDir(), path, args)) << name;
  return path;
}

// The fixture's sound: sample s holds s mod 32768, 16-bit little-endian mono.
std::vector<std::uint8_t> samplesOf(std::int64_t first, std::int64_t count) {
  std::vector<std::uint8_t> b;
  for (std::int64_t s = first; s < first + count; ++s) {
    // Low byte first, then high byte. For example, sample 40000 gives 40000 % 32768 = 7232 =
    // 0x1C40, which is stored as bytes 0x40 and 0x1C.
    b.push_back(std::uint8_t(s % 32768 & 0xFF));
    b.push_back(std::uint8_t(s % 32768 >> 8));
  }
  return b;
}

// Checks that the records follow each other from `first` and hold the stream's samples.
void expectContiguous(const std::vector<platform::audio::NullSink::Record>& records,
                      std::size_t from, std::int64_t first) {
  std::int64_t next = first;
  for (std::size_t i = from; i < records.size(); ++i) {
    const auto& rec = records[i];
    // An ASSERT here returns from this helper at the first gap, so one break does not flood the
    // log with every later buffer.
    ASSERT_EQ(rec.firstSample, next) << "buffer " << i;
    ASSERT_EQ(rec.bytes, samplesOf(rec.firstSample, rec.sampleCount)) << "buffer " << i;
    next += rec.sampleCount;
  }
}

// Play (2, 9, 1) at 15 frames per second: frame 2 begins at 133 ms, sample 2932 of 22050 per
// second; frame 9 at 600 ms, sample 13230. Buffers of 2048 bytes hold 1024 samples.
TEST(AudioPlay, PlaysTheFramesSamplesWithEightBuffersInFlight) {
  const std::vector<std::string> riff = {"riff", "size=8x8", "frames=10", "sound=22050"};
  const std::vector<std::string> ffmpeg = {"codec=rawvideo", "size=8x8", "frames=10",
                                           "sound=22050"};
  // The counter gives each container format's clip its own file name.
  int i = 0;
  for (const auto& args : {riff, ffmpeg}) {
    SCOPED_TRACE(args[0]);
    Rig r;
    r.player->SetFileName(soundClip("s" + std::to_string(i++) + ".avi", args));
    r.player->Play(2, 9, 1);
    EXPECT_EQ(r.sink->format(), (platform::audio::PcmFormat{1, 22050}));
    EXPECT_FALSE(r.sink->paused());
    ASSERT_EQ(r.sink->written().size(), 8u);
    EXPECT_EQ(r.sink->queued(), 8u);
    EXPECT_EQ(r.sink->written()[0].firstSample, 2932);
    for (const auto& rec : r.sink->written()) EXPECT_EQ(rec.sampleCount, 1024);
    expectContiguous(r.sink->written(), 0, 2932);

    // 1024 samples at 22050 per second last about 46.4 ms, so 47 ms is just past the end of the
    // first buffer.
    r.sink->advanceClock(47);  // one buffer played, one more read
    EXPECT_EQ(r.sink->written().size(), 9u);
    EXPECT_EQ(r.sink->queued(), 8u);

    // Drains in steps of 100 ms, with at most 100 steps, so a player that never empties cannot
    // hang the test.
    for (int n = 0; n < 100 && r.sink->queued() > 0; ++n) r.sink->advanceClock(100);
    EXPECT_EQ(r.sink->queued(), 0u);
    expectContiguous(r.sink->written(), 0, 2932);
    const auto& last = r.sink->written().back();
    EXPECT_EQ(last.firstSample + last.sampleCount, 13230);
    // 13230 - 2932 = 10298, and 10298 % 1024 = 58, so the last buffer holds the 58 samples left
    // over.
    EXPECT_EQ(last.sampleCount, (13230 - 2932) % 1024);
  }
}

TEST(AudioPlay, SoundSwitchedOffStopsAndSwitchedOnResumesAtThePosition) {
  Rig r;
  r.player->SetFileName(soundClip("t.avi", {"riff", "size=8x8", "frames=10", "sound=22050"}));
  r.player->Play(0, 9, 0);
  r.ticks(4);
  r.player->SetPlaySound(false);
  EXPECT_FALSE(r.sink->isOpen());
  EXPECT_EQ(r.sink->queued(), 0u);
  EXPECT_TRUE(r.player->Active());
  r.ticks(2);
  const std::size_t before = r.sink->written().size();
  r.player->SetPlaySound(true);
  ASSERT_TRUE(r.sink->isOpen());
  ASSERT_GT(r.sink->written().size(), before);
  // Six ticks after frame 0 is frame 6, and 0.4 s × 22050 = 8820.
  EXPECT_EQ(r.sink->written()[before].firstSample, 8820);  // frame 6: 400 ms
  for (int n = 0; n < 100 && r.sink->queued() > 0; ++n) r.sink->advanceClock(100);
  expectContiguous(r.sink->written(), before, 8820);
  EXPECT_EQ(r.sink->written().back().firstSample + r.sink->written().back().sampleCount, 13230);
}

TEST(AudioPlay, StopHandsBackAndFreesEveryBuffer) {
  Rig r;
  r.player->SetFileName(soundClip("u.avi", {"riff", "size=8x8", "frames=10", "sound=22050"}));
  r.player->Play(0, 9, 1);
  // After 120 ms of playing, the buffers handed back have been refilled, so eight are in flight
  // again just before the stop.
  r.sink->advanceClock(120);
  EXPECT_EQ(r.sink->queued(), 8u);
  r.player->Stop();
  EXPECT_FALSE(r.sink->isOpen());
  EXPECT_EQ(r.sink->queued(), 0u);
  const std::size_t written = r.sink->written().size();
  r.sink->advanceClock(1000);  // nothing comes back after the stop
  EXPECT_EQ(r.sink->written().size(), written);
}

TEST(AudioPlay, WithoutADeviceTheVideoPlaysSilently) {
  // The rig built with false has no audio device, so the sink is never opened while the frames
  // still advance.
  Rig r(false);
  r.player->SetFileName(soundClip("v.avi", {"riff", "size=8x8", "frames=10", "sound=22050"}));
  r.player->Play(0, 9, 1);
  EXPECT_TRUE(r.player->Active());
  r.ticks(5);
  EXPECT_EQ(r.player->Position(), 5);
  EXPECT_EQ(r.sink->opens(), 0);
  EXPECT_TRUE(r.sink->written().empty());
}

}  // namespace
