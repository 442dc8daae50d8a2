#include "qubra/output/bildexport.h"

#include <optional>

#include "platform/files/atomicfile.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/lzrw1.h"

namespace qubra {

void GepacktesBildExportieren(QWidget* eltern, const platform::ui::SaveFileCall& aufruf,
                              const std::string& gepackt, const std::string& was) {
  namespace ui = platform::ui;
  std::string ziel;
  for (;;) {
    const auto wahl = ui::saveFileDialog(eltern, aufruf);
    if (!wahl) return;
    ziel = wahl->toStdString();
    // A file name without "." gets the default suffix, as the desktop's dialog gives it.
    if (!aufruf.defaultSuffix.isEmpty() && DateinameErmitteln(ziel).find('.') == std::string::npos)
      ziel += "." + aufruf.defaultSuffix.toStdString();
    // Asks before an existing file is replaced; the file itself stays as it is until then.
    if (ZieldateiPruefen(ziel, false) == ergebnisOk) break;
  }
  const auto inhalt = DateiVollstaendigEntpackt(gepackt);
  if (!inhalt || !platform::files::writeFileAtomic(ziel, *inhalt, nullptr,
                                                   platform::files::Durability::Durable,
                                                   platform::files::TargetName::AsWritten))
    ui::errorBox(eltern, ui::qs(Programmtitel),
                 ui::qs(was + " konnte nicht nach " + ziel +
                        " exportiert werden. Eine vorhandene Datei ist unverändert."));
}

}  // namespace qubra
