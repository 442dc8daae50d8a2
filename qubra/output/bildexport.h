// Exporting a picture kept packed in the temp folder: the file the user assigned, unpacked whole
// into a file the user names, byte for byte.
#pragma once

#include <string>

#include "platform/ui/filedialogs.h"

class QWidget;

namespace qubra {

// Asks for the target with `aufruf` (a bare file name gets its default suffix; asking before an
// existing file is replaced) and writes the
// whole unpacked content of `gepackt` there atomically. When that fails, the error box says that
// `was` ("Das Hintergrundbild") could not be exported; an existing target stays unchanged.
void GepacktesBildExportieren(QWidget* eltern, const platform::ui::SaveFileCall& aufruf,
                              const std::string& gepackt, const std::string& was);

}  // namespace qubra
