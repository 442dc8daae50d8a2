/*
 * Tests readAviHeaders, which parses an AVI file held in memory into AviHeaders, one entry per
 * stream with its header and format fields. The clips come from avifixture's riff writer. Fields
 * come back as stored, and the video frame size comes from the frame rectangle when one is set.
 * Any cut or mismatched file yields no result.
 */
#include "platform/video/riffheaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/video/aviclips.h"
#include "tests/support/testenv.h"

namespace {

using platform::video::AviHeaders;
using platform::video::readAviHeaders;

// Writes the clip and returns its bytes.
std::string riffClipBytes(const std::string& name, const std::vector<std::string>& args) {
  const std::string path = qubtest::scratchDir() + "/" + name;
  EXPECT_TRUE(aviclips::make(qubtest::binDir(), path, args)) << name;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RiffHeaders, ReadsEachStreamsFieldsAsTheFileHoldsThem) {
  const std::string bytes =
      riffClipBytes("a.avi", {"riff", "size=24x16", "frames=5", "scale=1000", "rate=15000",
                              "start=3", "length=8", "rect=2,1,22,13", "sound=22050"});
  const std::optional<AviHeaders> h = readAviHeaders(bytes);
  ASSERT_TRUE(h);
  ASSERT_EQ(h->streams.size(), 2u);
  EXPECT_EQ(h->firstStream("vids"), 0);
  EXPECT_EQ(h->firstStream("auds"), 1);
  // A type that no stream has gives -1.
  EXPECT_EQ(h->firstStream("txts"), -1);
  const auto& v = h->streams[0];
  EXPECT_EQ(v.scale, 1000u);
  EXPECT_EQ(v.rate, 15000u);
  EXPECT_EQ(v.start, 3u);
  EXPECT_EQ(v.length, 8u);
  EXPECT_EQ(v.formatWidth, 24);
  EXPECT_EQ(v.formatHeight, 16);
  EXPECT_EQ(v.frameWidth(), 20);  // the frame rectangle wins
  EXPECT_EQ(v.frameHeight(), 12);
  const auto& a = h->streams[1];
  EXPECT_EQ(a.type, "auds");
  EXPECT_EQ(a.sampleSize, 2u);
  // A scale of 2 over a rate of 44100 is 22050 blocks a second of 2-byte mono samples.
  EXPECT_EQ(a.scale, 2u);
  EXPECT_EQ(a.rate, 44100u);
  EXPECT_EQ(a.length, 7350u);  // 5 frames at 15 per second
  EXPECT_EQ(a.formatTag, 1);
  EXPECT_EQ(a.channels, 1);
  EXPECT_EQ(a.samplesPerSec, 22050u);
  EXPECT_EQ(a.blockAlign, 2);
  EXPECT_EQ(a.bitsPerSample, 16);
}

TEST(RiffHeaders, AnEmptyFrameRectangleGivesTheFormatsSize) {
  const std::optional<AviHeaders> h =
      readAviHeaders(riffClipBytes("b.avi", {"riff", "size=24x16", "frames=2"}));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->streams[0].frameWidth(), 24);
  EXPECT_EQ(h->streams[0].frameHeight(), 16);
}

// Every cut of the file at a chunk boundary, inside a chunk header or one byte short fails,
// and so does anything that is no AVI file.
TEST(RiffHeaders, RefusesCutAndForeignFiles) {
  const std::string whole = riffClipBytes("c.avi", {"riff", "size=8x8", "frames=3", "sound=8000"});
  ASSERT_TRUE(readAviHeaders(whole));
  // Every prefix is tried, from empty to one byte short, not only the chunk boundaries.
  for (std::size_t cut = 0; cut < whole.size(); ++cut)
    EXPECT_FALSE(readAviHeaders(std::string_view(whole).substr(0, cut))) << "cut at " << cut;
  std::string wave = whole;
  // Bytes 8 to 11 hold the RIFF form type.
  wave.replace(8, 4, "WAVE");
  EXPECT_FALSE(readAviHeaders(wave));
  std::string noStreamHeader = whole;
  noStreamHeader.replace(noStreamHeader.find("strh"), 4, "strx");
  EXPECT_FALSE(readAviHeaders(noStreamHeader));
  // A RIFF header claims a huge size, with nothing after the form type.
  EXPECT_FALSE(
      readAviHeaders(std::string("RIFF\xff\xff\xff\x7f"
                                 "AVI ",
                                 12)));
  // A file that does not exist gives no result.
  EXPECT_FALSE(platform::video::readAviHeadersFromFile(qubtest::scratchDir() + "/none.avi"));
}

}  // namespace
