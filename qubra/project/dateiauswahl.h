// The file panel of the project dialogs (open, save as): its controls under the names both
// dialogs give them.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <utility>

#include "platform/ui/filepanel.h"

namespace qubra {

inline void DateiauswahlBenennen(platform::ui::FilePanel& p) {
  for (auto [w, name] : {std::pair<QWidget*, const char*>{p.DateinameFeld, "edatei"},
                         {p.Dateiliste, "cdatei"},
                         {p.Ordnerliste, "cverzeichnis"},
                         {p.Ordneranzeige, "lordner"},
                         {p.Laufwerksliste, "claufwerk"},
                         {p.Filterliste, "cfilter"}})
    w->setObjectName(QString::fromLatin1(name));
}

}  // namespace qubra
