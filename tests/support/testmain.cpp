// Test entry: a fresh scratch environment, then a headless QApplication with German texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ui/translations.h"

namespace qubtest {
void setUpScratch();
void tearDownScratch();
const std::string& scratchDir();
}  // namespace qubtest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qubtest::setUpScratch();
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Programs that tests start never wait for a person at a message box.
  ::setenv("QUB_UI_LOG", (qubtest::scratchDir() + "/boxes.log").c_str(), 0);
  int result = 0;
  {
    QApplication app(argc, argv);
    platform::ui::installGermanTranslation(app);
    result = RUN_ALL_TESTS();
  }
  qubtest::tearDownScratch();
  return result;
}
