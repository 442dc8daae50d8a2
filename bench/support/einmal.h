// Fixed iteration counts: a benchmark's own count, or 1 when its test run asks for one brief pass
// ($QUB_BENCH_EINMAL, set by the "bench" tests of ctest).
#pragma once

#include <cstdlib>

namespace qubbench {

inline int Wiederholungen(int anzahl) { return std::getenv("QUB_BENCH_EINMAL") ? 1 : anzahl; }

}  // namespace qubbench
