// Pack then unpack: Good and Fast streams and single LZRW1/KH blocks give back their input.
#include "qubra/files/lzh.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/lzrw1kh.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view d = qubfuzz::bytes(data, size);
  // Both stream modes must unpack without an error message and give back exactly the input.
  for (TCompressMode m : {TCompressMode::Good, TCompressMode::Fast}) {
    const StromEntpackt e = StromEntpacken(StromPacken(d, m), "f");
    QUBFUZZ_CHECK(e.fehler.empty());
    QUBFUZZ_CHECK(e.daten == d);
  }
  const lzh::Entpackt l =
      lzh::LZHEntpacken(lzh::LZHPacken(d), static_cast<std::uint32_t>(d.size()));
  QUBFUZZ_CHECK(l.vollstaendig && l.daten == d);
  // A single block holds at most kMaxBlock bytes; shorter input is taken whole.
  const std::string_view block = d.substr(0, lzrw1kh::kMaxBlock);
  const std::string gepackt = lzrw1kh::BlockPacken(block);
  std::string aus;
  const auto n = lzrw1kh::BlockEntpacken(gepackt, aus, lzrw1kh::kMaxBlock);
  // The unpacked count must be present and equal the block's length.
  QUBFUZZ_CHECK(n && *n == block.size() && aus == block);
  return 0;
}
