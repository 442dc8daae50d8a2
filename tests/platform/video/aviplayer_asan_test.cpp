// The player over damaged files and its sound buffers, built with the address and
// undefined-behaviour sanitizers over the video and audio modules.
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <fstream>
#include <iterator>

#include "platform/video/aviplayer.h"
#include "tests/platform/video/playerrig.h"
#include "tests/support/testenv.h"

namespace {

using playertest::Rig;

// Writes the clip through avifixture into the scratch folder and returns its whole contents. A
// failed write is reported, but the test goes on with whatever bytes the file holds, which may be
// none.
std::string asanClip(const std::string& name, const std::vector<std::string>& args) {
  const std::string path = qubtest::scratchDir() + "/" + name;
  EXPECT_TRUE(aviclips::make(qubtest::binDir(), path, args)) << name;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the four bytes at `at` as a little-endian unsigned 32-bit number, the byte order of RIFF
// sizes. The caller must keep at + 4 inside the string.
std::uint32_t asanLe32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// Where chunks and their bodies begin, lists followed into.
void chunkBoundaries(const std::string& b, std::size_t from, std::size_t to,
                     std::vector<std::size_t>& out) {
  std::size_t at = from;
  // Stops once fewer than the 8 bytes of an id and a size remain before `to`.
  while (at + 8 <= to) {
    // Records both the chunk's start and its body's start, so one cut lands on each.
    out.push_back(at);
    out.push_back(at + 8);
    const std::size_t size = asanLe32(b, at + 4);
    const std::string id = b.substr(at, 4);
    // The RIFF chunk and lists recurse past their 4-byte type, up to the chunk's declared end or
    // the enclosing end, whichever comes first. A size below 4 leaves no type to skip.
    if ((id == "RIFF" || id == "LIST") && size >= 4)
      chunkBoundaries(b, at + 12, std::min(to, at + 8 + size), out);
    // A body of odd size is followed by a pad byte. Example: an id at 12 with size 5 puts the next
    // chunk at 12 + 8 + 5 + 1 = 26.
    at += 8 + size + (size & 1);
  }
}

// Opens the bytes, and when they open draws, jumps, plays with sound and stops.
void exercise(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  Rig r;
  r.player->SetFileName(path);
  // A file that does not open must report no frames, and nothing else is tried on it.
  if (!r.player->IsOpen()) {
    EXPECT_EQ(r.player->FrameCount(), 0);
    return;
  }
  // At most 12 frames are used, so a mutated length cannot make the loops long.
  const int n = std::min(r.player->FrameCount(), 12);
  // Visits the first, the last, the second and the middle frame, then one 3 past the end. With n =
  // 12 that is 0, 11, 1, 6, 15.
  for (int k : {0, n - 1, 1, n / 2, n + 3}) {
    r.player->SetPosition(k);
    r.drawn();
  }
  r.player->SetAutoSize(false);
  r.player->SetStretch(true);
  r.player->SetBounds(13, 7);
  r.drawn();
  r.player->Play(0, n - 1, 2);
  // 2n + 2 ticks, each moving the sound clock by 30 ms, run past both passes asked of Play.
  for (int i = 0; i < 2 * n + 2; ++i) {
    r.tick();
    r.sink->advanceClock(30);
  }
  r.player->Stop();
}

TEST(DCAVIPlayer, FilesCutAtEveryChunkBoundaryStayClosed) {
  const std::string whole =
      asanClip("g.avi", {"codec=mpeg4", "size=32x16", "frames=4", "gop=2", "sound=8000"});
  std::vector<std::size_t> cuts;
  chunkBoundaries(whole, 0, whole.size(), cuts);
  // Guards that the walk found the clip's chunks before any cut is tried.
  ASSERT_GT(cuts.size(), 20u);
  for (std::size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::string path = qubtest::scratchDir() + "/cut.avi";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
    Rig r;
    r.player->SetFileName(path);
    EXPECT_FALSE(r.player->IsOpen());
    EXPECT_EQ(r.player->FrameCount(), 0);
  }
}

// Every 32-bit field of every stream header and format set to values at the edges.
TEST(DCAVIPlayer, MutatedHeaderFieldsNeitherCrashNorLeak) {
  const std::vector<std::vector<std::string>> clips = {
      {"riff", "size=16x8", "frames=5", "empty=2", "sound=8000"},
      {"codec=mpeg4", "size=32x16", "frames=5", "gop=2", "sound=8000"}};
  // Edge values for each field: zero, one, a value past 16 bits, the largest and smallest signed
  // 32-bit values, and all bits set.
  const std::uint32_t values[] = {0, 1, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  int clip = 0;
  for (const auto& args : clips) {
    const std::string whole = asanClip("m" + std::to_string(clip++) + ".avi", args);
    std::vector<std::size_t> fields;
    for (const char* id : {"strh", "strf"})
      for (std::size_t at = whole.find(id); at != std::string::npos; at = whole.find(id, at + 4)) {
        const std::size_t size = asanLe32(whole, at + 4);
        // Only the first 56 bytes of each body are mutated, one 4-byte field at a time.
        for (std::size_t f = 0; f + 4 <= std::min<std::size_t>(size, 56); f += 4)
          fields.push_back(at + 8 + f);
      }
    ASSERT_GT(fields.size(), 30u);
    for (std::size_t f : fields)
      for (std::uint32_t v : values) {
        SCOPED_TRACE(args[0] + ": field at " + std::to_string(f) + " := " + std::to_string(v));
        std::string b = whole;
        // Writes v little-endian over the four bytes at f.
        for (int i = 0; i < 4; ++i) b[f + i] = char((v >> (8 * i)) & 0xFF);
        exercise(qubtest::scratchDir() + "/mut.avi", b);
      }
  }
  // A single recoverable leak check after all mutations, so the test reports leaks instead of
  // ending the process.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

TEST(DCAVIPlayer, StoppingTheSoundFreesEveryBuffer) {
  const std::string bytes = asanClip("s.avi", {"riff", "size=8x8", "frames=10", "sound=22050"});
  {
    Rig r;
    r.player->SetFileName(qubtest::scratchDir() + "/s.avi");
    r.player->Play(0, 9, 2);
    for (int i = 0; i < 12; ++i) {  // across the restart of the second pass
      r.tick();
      r.sink->advanceClock(50);
    }
    // While the sound plays, the sink holds 8 queued buffers.
    EXPECT_EQ(r.sink->queued(), 8u);
    r.player->Stop();
    EXPECT_EQ(r.sink->queued(), 0u);
    // This playback is left running, so destroying the Rig must free its buffers before the leak
    // check.
    r.player->Play(0, 9, 1);  // and once more, left to the destructor
  }
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
