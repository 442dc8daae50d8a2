// Test entry: every case in a fresh scratch environment (see testenv), under a headless
// QApplication with German texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ui/translations.h"

namespace qubtest {
void setUpScratch();
void tearDownScratch();
}  // namespace qubtest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qubtest::setUpScratch();
  int result = 0;
  {
    QApplication app(argc, argv);
    platform::ui::installGermanTranslation(app);
    result = RUN_ALL_TESTS();
  }
  qubtest::tearDownScratch();
  return result;
}
