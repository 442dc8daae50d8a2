// The file panel of the project dialogs (open, save as): its controls as the dialog's fields,
// under the names both dialogs give them.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cstddef>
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

struct TDateiauswahlfelder {
  platform::ui::FilePanel* Dateiauswahl = nullptr;
  QLineEdit* edatei = nullptr;
  QListWidget* cdatei = nullptr;
  QListWidget* cverzeichnis = nullptr;
  QLabel* lordner = nullptr;
  QComboBox* claufwerk = nullptr;
  QComboBox* cfilter = nullptr;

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
