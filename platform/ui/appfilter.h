// An application-wide event filter that is installed once, however often it is asked for.
#pragma once

#include <QApplication>
#include <QLatin1String>

namespace platform::ui {

// The filter named `name`: made and installed at the first call, the same one after.
template <typename Filter>
QObject* installFilterOnce(QApplication& app, const char* name) {
  if (auto* da = app.findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
    return da;
  auto* filter = new Filter(&app);
  filter->setObjectName(QLatin1String(name));
  app.installEventFilter(filter);
  return filter;
}

}  // namespace platform::ui
