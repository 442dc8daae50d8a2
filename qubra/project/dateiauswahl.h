// The file panel of the project dialogs (open, save as): its controls as the dialog's fields,
// under the names both dialogs give them.
#pragma once

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <system_error>
#include <utility>

#include "platform/files/paths.h"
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

// The first of the folders that exists, else the home folder.
inline std::string DialogStartordner(std::initializer_list<std::string> ordner) {
  for (const std::string& o : ordner) {
    std::error_code fehler;
    if (!o.empty() && std::filesystem::is_directory(platform::files::toNative(o), fehler)) return o;
  }
  return QDir::homePath().toStdString();
}

struct TDateiauswahlfelder {
  platform::ui::FilePanel* Dateiauswahl = nullptr;
  QLineEdit* edatei = nullptr;
  QListWidget* cdatei = nullptr;
  QListWidget* cverzeichnis = nullptr;
  QLabel* lordner = nullptr;
  QComboBox* claufwerk = nullptr;
  QComboBox* cfilter = nullptr;

  // The folder each showing starts from: the current project's (empty without a project), else
  // the folder of the project used last, else the home folder. A folder that is gone counts as
  // none.
  std::function<std::string()> Startordner;
  std::function<std::string()> ZuletztGenutzt;

  // Shows the start folder in the panel.
  void StartordnerZeigen() {
    const std::string start =
        DialogStartordner({Startordner ? Startordner() : std::string(),
                           ZuletztGenutzt ? ZuletztGenutzt() : std::string()});
    if (!Dateiauswahl->OrdnerSetzen(start)) Dateiauswahl->Aktualisieren();
  }

  // Makes the panel in `dialog`, showing the first of `filter` (each with `text` and `maske`)
  // and listing them all.
  template <class Filter, std::size_t N>
  void DateiauswahlAnlegen(QWidget* dialog, const Filter (&filter)[N]) {
    Dateiauswahl = new platform::ui::FilePanel(QString::fromUtf8(filter[0].maske),
                                               QString::fromUtf8(filter[0].text), dialog);
    edatei = Dateiauswahl->DateinameFeld;
    cdatei = Dateiauswahl->Dateiliste;
    cverzeichnis = Dateiauswahl->Ordnerliste;
    lordner = Dateiauswahl->Ordneranzeige;
    claufwerk = Dateiauswahl->Laufwerksliste;
    cfilter = Dateiauswahl->Filterliste;
    DateiauswahlBenennen(*Dateiauswahl);
    cfilter->clear();
    for (const Filter& f : filter) cfilter->addItem(QString::fromUtf8(f.text));
  }
};

}  // namespace qubra
