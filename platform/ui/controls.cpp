#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QRadioButton>

namespace platform::ui {

void setCheckedWithClick(QAbstractButton* button, bool checked) {
  if (button == nullptr || button->isChecked() == checked) return;
  button->setChecked(checked);
  if (button->isChecked() != checked) return;  // an exclusive group refused to clear it
  if (qobject_cast<QRadioButton*>(button) && !checked) return;
  Q_EMIT button->clicked(checked);
}

}  // namespace platform::ui
