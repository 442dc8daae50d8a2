#include "platform/desktop/shellopen.h"

#include <QMimeDatabase>
#include <QString>
#include <QStringList>

#include "platform/desktop/defaultapps.h"
#include "platform/files/paths.h"
#include "platform/process/winexec.h"

namespace platform::desktop {

std::string findExecutable(const std::string& file) {
  const auto path = files::resolveExisting(file);
  if (!path) return {};
  const QMimeDatabase types;
  const QMimeType type = types.mimeTypeForFile(QString::fromStdString(*path));
  // A list may name the type by one of its aliases.
  QStringList names = {type.name()};
  names += type.aliases();
  for (const QString& name : names)
    if (auto entry = defaultApplication(name.toStdString())) return *entry;
  return {};
}

unsigned openWithDefault(const std::string& file) {
  unsigned code = process::kFileNotFound;
  // The process is given up at once: it is reaped whenever it ends.
  process::start("xdg-open", {file}, {}, &code);
  return code;
}

}  // namespace platform::desktop
