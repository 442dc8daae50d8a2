// AVI files from outside: our RIFF header reader, and for files it accepts the player on top
// (FFmpeg's decoding of the streams, frame lookup, drawing and the sound's buffers). The input
// is the file.
#include <string>

#include "platform/video/riffheaders.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "tests/platform/video/playerrig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::video::AviHeaders;
  const std::string_view bytes = qubfuzz::bytes(data, size);
  const std::optional<AviHeaders> headers = platform::video::readAviHeaders(bytes);
  if (!headers) return 0;
  const int v = headers->firstStream("vids");
  QUBFUZZ_CHECK(v < int(headers->streams.size()));
  if (v < 0) return 0;

  static const std::string path = qubfuzz::scratch() + "/fuzz.avi";
  QUBFUZZ_CHECK(qubfuzz::writeFile(path, bytes));
  playertest::Rig r;
  r.player->SetFileName(path);
  const auto& h = headers->streams[std::size_t(v)];
  if (!r.player->IsOpen()) {
    QUBFUZZ_CHECK(r.player->FrameCount() == 0);
    return 0;
  }
  QUBFUZZ_CHECK(r.player->FrameCount() == int(h.length));
  QUBFUZZ_CHECK(r.player->Width() == h.frameWidth() && r.player->Height() == h.frameHeight());
  const int n = std::min(r.player->FrameCount(), 8);
  for (int k : {n - 1, 0, 1, n / 2}) {
    r.player->SetPosition(k);
    r.drawn();
  }
  r.player->SetAutoSize(false);
  r.player->SetStretch(true);
  r.player->SetBounds(9, 5);
  r.drawn();
  r.player->Play(0, n - 1, 1);
  for (int i = 0; i <= n; ++i) {
    r.tick();
    r.sink->advanceClock(40);
  }
  r.player->Stop();
  QUBFUZZ_CHECK(r.sink->queued() == 0);
  return 0;
}
