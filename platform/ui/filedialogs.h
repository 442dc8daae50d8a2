// The open-file dialog in the original's terms (GetOpenFileName with "path and file must
// exist"), and its test script: while the message-box script is active (messagebox.h) it shows
// nothing and takes a queued answer instead, and every call is logged.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace platform::ui {

struct OpenFileCall {
  QString caption;
  QString filter;       // Qt's form: "Text (*.txt);;Alle (*)"
  QString initialFile;  // the name the dialog started with (may hold a folder)
};

// Shows the dialog; the chosen existing file, or nullopt when cancelled. Filters match names
// without regard to case.
std::optional<QString> openFileDialog(QWidget* parent, const OpenFileCall& call);

// Answers under the script. With none queued the dialog answers Cancel.
class FileDialogScript {
 public:
  static void queueOpen(std::optional<QString> answer);
  static const std::vector<OpenFileCall>& openCalls();
  static void clear();
};

}  // namespace platform::ui
