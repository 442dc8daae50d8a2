#include "qubra/files/entpackbudget.h"

namespace qubra {

bool TEntpackbudget::SelbstNehmen(std::uint64_t n) {
  std::uint64_t rest = rest_.load();
  do {
    if (rest < n) return false;
  } while (!rest_.compare_exchange_weak(rest, rest - n));
  return true;
}

bool TEntpackbudget::Nehmen(std::uint64_t n) {
  if (!SelbstNehmen(n)) return false;
  if (oben_ && !oben_->Nehmen(n)) {
    rest_.fetch_add(n);
    return false;
  }
  return true;
}

namespace {

std::uint32_t Wort(std::string_view b, std::size_t pos, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i)
    v |= std::uint32_t(static_cast<std::uint8_t>(b[pos + i])) << (8 * i);
  return v;
}

}  // namespace

std::optional<TBmpMasse> BmpMasse(std::string_view bmp) {
  if (bmp.size() < 26 || bmp.substr(0, 2) != "BM") return std::nullopt;
  const std::uint32_t kopf = Wort(bmp, 14, 4);
  if (kopf == 12) return TBmpMasse{Wort(bmp, 18, 2), Wort(bmp, 20, 2)};
  if (kopf < 40) return std::nullopt;
  const auto hoehe = static_cast<std::int32_t>(Wort(bmp, 22, 4));
  const std::uint32_t betrag =
      hoehe < 0 ? 0u - static_cast<std::uint32_t>(hoehe) : static_cast<std::uint32_t>(hoehe);
  return TBmpMasse{Wort(bmp, 18, 4), betrag};
}

}  // namespace qubra
