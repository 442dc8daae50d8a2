#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

namespace platform::ui {
namespace {

TEST(Controls, SettingInCodeRunsTheClickOnChangeOnly) {
  QWidget w;
  auto* a = new QRadioButton("a", &w);
  auto* b = new QRadioButton("b", &w);
  auto* box = new QCheckBox("c", &w);
  box->setEnabled(false);
  int klicksA = 0, klicksB = 0, klicksBox = 0;
  QObject::connect(a, &QAbstractButton::clicked, [&] { ++klicksA; });
  QObject::connect(b, &QAbstractButton::clicked, [&] { ++klicksB; });
  QObject::connect(box, &QAbstractButton::clicked, [&] { ++klicksBox; });

  setCheckedWithClick(a, true);
  setCheckedWithClick(a, true);  // no change, no click
  EXPECT_EQ(klicksA, 1);
  setCheckedWithClick(b, true);  // checks b, clears a without a click for a
  EXPECT_TRUE(b->isChecked());
  EXPECT_FALSE(a->isChecked());
  EXPECT_EQ(klicksA, 1);
  EXPECT_EQ(klicksB, 1);

  setCheckedWithClick(box, true);  // disabled, still set and clicked
  setCheckedWithClick(box, false);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(klicksBox, 2);
}

}  // namespace
}  // namespace platform::ui
