// The library is loaded by file name, as the core program does.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/support/testenv.h"

TEST(Qubmath, LoadsByNameAndConvertsBothWays) {
  void* lib = ::dlopen((qubtest::binDir() + "/qubmath.dll").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  using ToReal48 = void (*)(double, std::uint8_t*);
  using ToDouble = double (*)(const std::uint8_t*);
  auto to48 = reinterpret_cast<ToReal48>(::dlsym(lib, "qubmath_double_to_real48"));
  auto toD = reinterpret_cast<ToDouble>(::dlsym(lib, "qubmath_real48_to_double"));
  ASSERT_TRUE(to48 && toD);
  std::uint8_t b[6];
  to48(4.93, b);
  const std::uint8_t want[6] = {0x83, 0x29, 0x5C, 0x8F, 0xC2, 0x1D};
  EXPECT_EQ(0, std::memcmp(b, want, 6));
  EXPECT_NEAR(toD(want), 4.93, 1e-11);
  // Only the C ABI is exported.
  EXPECT_EQ(::dlsym(lib, "_ZN8platform6Real4810fromDoubleEd"), nullptr);
  ::dlclose(lib);
}
