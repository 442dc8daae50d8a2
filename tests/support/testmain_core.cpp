// Test entry for tests of code without Qt: the same fresh scratch environment, no application.
#include <gtest/gtest.h>

#include "tests/support/testentry.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qubtest::setUpScratch();
  const int result = RUN_ALL_TESTS();
  qubtest::tearDownScratch();
  return result;
}
