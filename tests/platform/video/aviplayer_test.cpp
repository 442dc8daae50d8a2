/*
 * Tests the AVI player's opening, timing, seeking, drawing and playing with clips written by
 * avifixture. Each case uses a Rig whose timer is ticked by hand and whose sound sink records what
 * it is given. Frames are identified by the bit pattern each clip paints, which
 * aviclips::frameNumber reads back after drawing. Damaged files are made by patching bytes of a
 * good clip inside its stream-header (strh) and format (strf) bodies.
 */
#include "platform/video/aviplayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tests/platform/video/playerrig.h"
#include "tests/support/testenv.h"

namespace {

using playertest::Rig;

// Writes the clip and returns its path for SetFileName. A failed write is reported, and the path
// is returned anyway.
std::string playerClip(const std::string& name, const std::vector<std::string>& args) {
  const std::string path = qubtest::scratchDir() + "/" + name;
  EXPECT_TRUE(aviclips::make(qubtest::binDir(), path, args)) << name;
  return path;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites the four bytes at `at` with v, little-endian. The string must already hold those
// bytes.
void put32At(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

TEST(DCAVIPlayer, OpensWithTheStreamsHeaderFields) {
  Rig r;
  // Before any file is opened, the player reports 100 x 50 and no frames.
  EXPECT_EQ(r.player->Width(), 100);
  EXPECT_EQ(r.player->Height(), 50);
  EXPECT_EQ(r.player->FrameCount(), 0);
  int opened = 0;
  r.player->OnOpen = [&] { ++opened; };
  r.player->SetFileName(
      playerClip("a.avi", {"riff", "size=24x16", "frames=12", "scale=1000", "rate=15000"}));
  EXPECT_TRUE(r.player->IsOpen());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(r.player->FrameCount(), 12);
  EXPECT_EQ(r.player->Width(), 24);  // AutoSize
  EXPECT_EQ(r.player->Height(), 16);
  // 1000 * 1000 / 15000 = 66.67 ms, rounded to 67.
  EXPECT_EQ(r.player->Delay(), 67);
  EXPECT_EQ(r.player->StartFrame(), 0);
  EXPECT_EQ(r.player->StopFrame(), 11);
  EXPECT_EQ(r.player->Position(), 0);
  // Opening shows frame 0 without any SetPosition.
  EXPECT_EQ(r.shown(), 0);
}

TEST(DCAVIPlayer, DelayIsMillisecondsPerFrameRounded) {
  struct Case {
    const char* scale;
    const char* rate;
    int delay;
  };
  // Delay is 1000 * scale / rate, rounded to nearest: 1000 / 15 = 66.67 gives 67, 1000 / 2000 =
  // 0.5 gives 1, 1000 / 3000 = 0.33 gives 0, 3000 / 2 = 1500, and 1001000 / 30000 = 33.37 gives
  // 33.
  const Case cases[] = {{"scale=1", "rate=15", 67},  {"scale=1000", "rate=30000", 33},
                        {"scale=1", "rate=2000", 1}, {"scale=1", "rate=3000", 0},
                        {"scale=3", "rate=2", 1500}, {"scale=1001", "rate=30000", 33}};
  int i = 0;
  for (const Case& c : cases) {
    Rig r;
    r.player->SetFileName(playerClip("d" + std::to_string(i++) + ".avi",
                                     {"riff", "size=8x8", "frames=2", c.scale, c.rate}));
    EXPECT_EQ(r.player->Delay(), c.delay) << c.scale << " " << c.rate;
  }
}

TEST(DCAVIPlayer, PositionIsClampedToTheStream) {
  Rig r;
  r.player->SetPosition(500);
  EXPECT_EQ(r.player->Position(), 500);  // nothing to clamp to without a file
  r.player->SetFileName(playerClip("c.avi", {"riff", "size=8x8", "frames=100"}));
  r.player->SetPosition(500);
  // 100 frames run from 0 to 99, so 500 is clamped to 99 and the picture drawn is frame 99.
  EXPECT_EQ(r.player->Position(), 99);
  EXPECT_EQ(r.shown(), 99);
  r.player->SetPosition(-3);
  EXPECT_EQ(r.player->Position(), 0);
  // The stop frame is clamped to the last frame as well.
  r.player->SetStopFrame(1000);
  EXPECT_EQ(r.player->StopFrame(), 99);
  r.player->SetStartFrame(-1);
  EXPECT_EQ(r.player->StartFrame(), 0);
}

// Play (0, 9, Count) on 10 frames with sound, ticked by hand: the tick that finds the position
// at 9 goes back to 0 and restarts the sound, until the last pass stops one past frame 9.
TEST(DCAVIPlayer, PlaysARangeWithRepetitions) {
  struct Case {
    int count, ticks;
    bool active;
    int position, soundStarts;
  };
  // Each case gives Count, ticks, whether the player is still active, the final position and the
  // sink's opens. Count 2 over 20 ticks ends one past frame 9 after two sound starts, while 19
  // ticks leave it on 9 and still active. Counts 0 and -1 keep looping, with one sound start per
  // pass: 25 ticks reach position 5 in the third pass.
  const Case cases[] = {{2, 20, false, 10, 2},
                        {1, 10, false, 10, 1},
                        {2, 19, true, 9, 2},
                        {0, 25, true, 5, 3},
                        {-1, 30, true, 0, 4}};
  const std::string clip = playerClip("p.avi", {"riff", "size=8x8", "frames=10", "sound=22050"});
  for (const Case& c : cases) {
    SCOPED_TRACE("Count " + std::to_string(c.count) + ", " + std::to_string(c.ticks) + " ticks");
    Rig r;
    r.player->SetFileName(clip);
    int starts = 0, stops = 0;
    r.player->OnStart = [&] { ++starts; };
    r.player->OnStop = [&] { ++stops; };
    r.player->Play(0, 9, c.count);
    EXPECT_TRUE(r.player->Active());
    // The timer runs at the clip's 67 ms delay.
    EXPECT_EQ(r.timer->period, 67);
    for (int i = 0; i < c.ticks; ++i) {
      const std::size_t before = r.sink->written().size();
      r.tick();
      // The tenth tick is the wrap. It is checked only in cases that tick past it.
      if (i == 9 && c.ticks > 10) {
        EXPECT_EQ(r.player->Position(), 0);
        ASSERT_GT(r.sink->written().size(), before);
        EXPECT_EQ(r.sink->written()[before].firstSample, 0);  // the sound starts over
        EXPECT_EQ(r.sink->queued(), 8u);
      }
    }
    EXPECT_EQ(r.player->Active(), c.active);
    // The player and the timer must agree on whether playing goes on.
    EXPECT_EQ(r.timer->active, c.active);
    EXPECT_EQ(r.player->Position(), c.position);
    EXPECT_EQ(r.sink->opens(), c.soundStarts);
    EXPECT_EQ(r.sink->isOpen(), c.active);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, c.active ? 0 : 1);
    if (!c.active) {
      EXPECT_EQ(r.shown(), -1);  // one past the last frame shows nothing
    }
  }
}

TEST(DCAVIPlayer, ADelayBelowOneStartsNoTimer) {
  Rig r;
  r.player->SetFileName(playerClip("f.avi", {"riff", "size=8x8", "frames=4", "rate=3000"}));
  r.player->Play(0, 3, 1);
  EXPECT_TRUE(r.player->Active());
  // A zero delay never starts the timer, yet the player counts as active until Stop.
  EXPECT_EQ(r.timer->starts, 0);
  r.player->Stop();
  EXPECT_FALSE(r.player->Active());
}

TEST(DCAVIPlayer, SettingThePositionOrAnotherFileStopsOrRestartsPlaying) {
  Rig r;
  const std::string a = playerClip("a.avi", {"riff", "size=8x8", "frames=10"});
  const std::string b = playerClip("b.avi", {"riff", "size=24x16", "frames=6"});
  r.player->SetFileName(a);
  r.player->Play(2, 8, 0);
  r.ticks(3);
  // Playing starts at 2, and three ticks advance it to 5.
  EXPECT_EQ(r.player->Position(), 5);
  // Setting the position while playing stops it, timer included.
  r.player->SetPosition(7);
  EXPECT_FALSE(r.player->Active());
  EXPECT_FALSE(r.timer->active);

  int closed = 0;
  r.player->OnClose = [&] { ++closed; };
  r.player->Play(0, 9, 0);
  r.player->SetFileName(b);  // playing goes on in the new file, over its whole range
  // Replacing the file closes the old one exactly once.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(r.player->Active());
  EXPECT_EQ(r.player->FrameCount(), 6);
  EXPECT_EQ(r.player->StopFrame(), 5);
  EXPECT_EQ(r.player->Width(), 24);
  // An empty name closes the file and stops playing.
  r.player->SetFileName("");
  EXPECT_FALSE(r.player->Active());
  EXPECT_EQ(r.player->FrameCount(), 0);
  EXPECT_EQ(closed, 2);
}

TEST(DCAVIPlayer, AutoSizeHoldsTheFrameSize) {
  Rig r;
  r.player->SetAutoSize(false);
  // Without AutoSize, these bounds survive the opening of a file.
  r.player->SetBounds(50, 40);
  r.player->SetFileName(playerClip("s.avi", {"riff", "size=24x16", "frames=2"}));
  EXPECT_EQ(r.player->Width(), 50);
  EXPECT_EQ(r.player->Height(), 40);
  // Turning AutoSize on snaps to the 24 x 16 frame, and later size changes are ignored.
  r.player->SetAutoSize(true);
  EXPECT_EQ(r.player->Width(), 24);
  r.player->SetWidth(77);
  EXPECT_EQ(r.player->Width(), 24);
  EXPECT_EQ(r.player->Height(), 16);
}

// Frame k is the stream's k-th sample: empty chunks repeat the frame before them, samples
// before the stream's start have no frame, and files without an index seek as well.
TEST(DCAVIPlayer, ShowsEachFrameExactly) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> expected;  // per position, -1 nothing drawn
  };
  // With empty=3,4, frames 3 and 4 repeat frame 2. With start=3 and length=8, positions 0 to 2
  // show nothing and 3 to 7 show frames 0 to 4. With noindex and empty=1, seeking still works and
  // position 1 shows frame 0.
  const Case cases[] = {
      {"raw.avi", {"codec=rawvideo", "size=16x16", "frames=6"}, {0, 1, 2, 3, 4, 5}},
      {"mjpeg.avi", {"codec=mjpeg", "size=32x32", "frames=6"}, {0, 1, 2, 3, 4, 5}},
      {"empty.avi", {"riff", "size=16x16", "frames=7", "empty=3,4"}, {0, 1, 2, 2, 2, 5, 6}},
      {"start.avi",
       {"riff", "size=16x16", "frames=5", "start=3", "length=8"},
       {-1, -1, -1, 0, 1, 2, 3, 4}},
      {"noindex.avi", {"riff", "size=16x16", "frames=6", "noindex", "empty=1"}, {0, 0, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.player->SetFileName(playerClip(c.name, c.args));
    ASSERT_EQ(r.player->FrameCount(), int(c.expected.size()));
    // Forward, then backward, then jumping about.
    std::vector<int> order;
    for (int k = 0; k < int(c.expected.size()); ++k) order.push_back(k);
    for (int k = int(c.expected.size()) - 1; k >= 0; --k) order.push_back(k);
    // The third pass jumps back from the end towards the middle. With 6 frames it visits 5, 4 and
    // 3.
    for (int k = 0; k < int(c.expected.size()); k += 2)
      order.push_back(int(c.expected.size()) - 1 - k / 2);
    for (int k : order) {
      r.player->SetPosition(k);
      EXPECT_EQ(r.shown(), c.expected[std::size_t(k)]) << "position " << k;
    }
  }
}

// MPEG-4 with a key frame every 10: any frame reached by a jump equals the frame decoded in
// sequence; the next frame costs one decode, a jump at most the way from its key frame.
TEST(DCAVIPlayer, JumpsInAnMpeg4ClipEqualSequentialDecoding) {
  Rig r;
  // With gop=10, the key frames are 0, 10, 20 and so on.
  r.player->SetFileName(playerClip("m.avi", {"codec=mpeg4", "size=64x48", "frames=60", "gop=10"}));
  ASSERT_EQ(r.player->FrameCount(), 60);
  std::vector<QImage> sequence;
  for (int k = 0; k < 60; ++k) {
    r.player->SetPosition(k);
    // Counted after SetPosition, so only the decodes made while drawing are measured.
    const std::int64_t before = r.player->decodes();
    sequence.push_back(r.drawn());
    if (k > 0) {
      EXPECT_EQ(r.player->decodes() - before, 1) << "frame " << k;
    }
    EXPECT_EQ(aviclips::frameNumber(sequence.back(), 0, 0, 64, 48), k);
  }
  // A fixed seed makes the jumps the same on every run.
  std::mt19937 random(72);
  for (int i = 0; i < 50; ++i) {
    const int k = int(random() % 60);
    r.player->SetPosition(k);
    const std::int64_t before = r.player->decodes();
    EXPECT_TRUE(r.drawn() == sequence[std::size_t(k)]) << "frame " << k;
    // A jump to k may decode from its key frame k - k % 10 up to k. For k = 37 that allows 8
    // decodes, frames 30 to 37.
    EXPECT_LE(r.player->decodes() - before, k % 10 + 1) << "frame " << k;
  }
}

TEST(DCAVIPlayer, DrawsTheFrameAtItsPlaceExactOrStretched) {
  Rig r;
  r.player->SetFileName(playerClip("r.avi", {"codec=rawvideo", "size=16x16", "frames=8"}));
  r.player->SetPosition(5);
  // A white canvas larger than the frame shows any pixel the draw touches outside its place.
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    platform::gdi::DeviceContext dc(img);
    // Unstretched, the 16 x 16 frame lands at (7, 3). Pixels 7 to 22 by 3 to 18 must match the
    // pattern exactly, and all others stay white.
    r.player->DrawFrame(dc, 7, 3);
  }
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 7 && x < 23 && y >= 3 && y < 19;
      const QRgb want =
          inside ? aviclips::patternColour(5, x - 7, y - 3, 16, 16) : qRgb(255, 255, 255);
      ASSERT_EQ(img.pixel(x, y), want) << x << "," << y;
    }

  r.player->SetAutoSize(false);
  r.player->SetStretch(true);
  // Stretching to 32 x 24 doubles the width and scales the height by 1.5.
  r.player->SetBounds(32, 24);
  img.fill(Qt::white);
  {
    platform::gdi::DeviceContext dc(img);
    r.player->DrawFrame(dc, 4, 2);
  }
  int far = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 4 && x < 36 && y >= 2 && y < 26;
      if (!inside) {
        ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
        continue;
      }
      const QRgb want = aviclips::patternColour(5, x - 4, y - 2, 32, 24);
      const QRgb got = img.pixel(x, y);
      const int d =
          std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                    std::abs(qBlue(got) - qBlue(want))});
      // Only the pixels at cell edges may blend.
      if (d > 8) ++far;
      // 220 is the widest channel gap between the two pattern colours (red 240 against 20), so a
      // pixel blended between them stays within it.
      ASSERT_LE(d, 220) << x << "," << y;
    }
  // Blending is allowed on at most four full-height columns and four full-width rows.
  EXPECT_LE(far, 4 * 24 + 4 * 32);
  // The cell centres still read as frame 5 after scaling.
  EXPECT_EQ(aviclips::frameNumber(img, 4, 2, 32, 24), 5);
}

// Damaged and foreign files leave the player closed, without a message and without a crash.
TEST(DCAVIPlayer, StaysClosedOnBadFiles) {
  const std::string good = playerClip("g.avi", {"riff", "size=16x16", "frames=4", "sound=8000"});
  const std::string bytes = fileBytes(good);
  // Offsets from each body's start: in strh the rate is at 24 and the length at 32, and the
  // handler at 4. In strf the width is at 4, the height at 8 and the compression at 16, as the
  // cases below patch them.
  const std::size_t strh = bytes.find("strh") + 8;
  const std::size_t strf = bytes.find("strf") + 8;
  struct Case {
    std::string name;
    std::string bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"text.avi", "Dies ist kein Video.\r\n"});
  cases.push_back({"leer.avi", ""});
  // A file only one byte short must already fail to open.
  cases.push_back({"kurz.avi", bytes.substr(0, bytes.size() - 1)});
  cases.push_back({"halb.avi", bytes.substr(0, bytes.size() / 2)});
  {
    std::string b = bytes;
    put32At(b, strh + 24, 0);  // rate 0
    cases.push_back({"rate0.avi", b});
  }
  {
    std::string b = bytes;
    b.replace(strh + 4, 4, "QQQQ");  // a codec FFmpeg lacks
    b.replace(strf + 16, 4, "QQQQ");
    cases.push_back({"codec.avi", b});
  }
  {
    std::string b = bytes;
    put32At(b, strf + 4, 40000);  // wider than any picture
    cases.push_back({"breit.avi", b});
  }
  {
    std::string b = bytes;
    put32At(b, strf + 4, 16000);  // 16000 x 16000 x 4 bytes
    put32At(b, strf + 8, 16000);
    cases.push_back({"gross.avi", b});
  }
  {
    std::string b = bytes;
    put32At(b, strh + 32, 0x80000000u);  // a length beyond the frame numbers
    cases.push_back({"lang.avi", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = qubtest::scratchDir() + "/" + c.name;
    putFileBytes(path, c.bytes);
    Rig r;
    r.player->SetFileName(path);
    EXPECT_FALSE(r.player->IsOpen());
    EXPECT_EQ(r.player->FrameCount(), 0);
    // Play on a closed file does nothing, and drawing shows nothing.
    r.player->Play(0, 3, 1);
    EXPECT_FALSE(r.player->Active());
    EXPECT_EQ(r.shown(), -1);
  }
  Rig missing;
  missing.player->SetFileName(qubtest::scratchDir() + "/fehlt.avi");
  // A missing file opens nothing.
  EXPECT_EQ(missing.player->FrameCount(), 0);
  Rig noVideo;
  // A clip with a sound stream but no video stream has no frames.
  noVideo.player->SetFileName(playerClip("ton.avi", {"riff", "novideo", "frames=4", "sound=8000"}));
  EXPECT_EQ(noVideo.player->FrameCount(), 0);
}

TEST(DCAVIPlayer, FindsTheFileWithoutRegardToCase) {
  Rig r;
  // The clip is written as Film.AVI and opened as film.avi.
  playerClip("Film.AVI", {"riff", "size=8x8", "frames=3"});
  r.player->SetFileName(qubtest::scratchDir() + "/film.avi");
  EXPECT_EQ(r.player->FrameCount(), 3);
}

// A name is a file's name, never a stream FFmpeg would open otherwise ("pipe:0" is standard
// input).
TEST(DCAVIPlayer, TakesEveryNameForALocalFile) {
  playerClip("pipe:0", {"riff", "size=8x8", "frames=3"});
  const std::filesystem::path before = std::filesystem::current_path();
  // The name is resolved from the scratch folder. The working directory is restored right after
  // opening, so later tests see the old one.
  std::filesystem::current_path(qubtest::scratchDir());
  Rig r;
  r.player->SetFileName("pipe:0");
  std::filesystem::current_path(before);
  EXPECT_EQ(r.player->FrameCount(), 3);
}

}  // namespace
