// The open-file and save-file dialogs in the original's terms (GetOpenFileName with "path and
// file must exist", GetSaveFileName with a default extension and the overwrite question), and
// their test script: while the message-box script is active (messagebox.h) they show nothing
// and take queued answers instead, and every call is logged.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace platform::ui {

struct OpenFileCall {
  QString caption;
  QString filter;         // Qt's form: "Text (*.txt);;Alle (*)"
  QString initialFile;    // the name the dialog started with (may hold a folder)
  QString defaultSuffix;  // appended (after a dot) to a file name without one, before it must exist
  int selectedFilter = 0;  // the filter shown first, counted from 0
};

// Shows the dialog; the chosen existing file, or nullopt when cancelled. Filters match names
// without regard to case. Under the script the default suffix is added to the queued answer.
std::optional<QString> openFileDialog(QWidget* parent, const OpenFileCall& call);

struct SaveFileCall {
  QString caption;
  QString filter;         // Qt's form, as above
  QString initialFile;    // the name the dialog started with (may hold a folder)
  QString defaultSuffix;  // appended (after a dot) to a file name without extension
  bool confirmOverwrite = false;
};

// Shows the dialog; the chosen file with the default extension, or nullopt when cancelled. With
// confirmOverwrite an existing file is asked about through a message box; "Nein" goes back to
// the dialog (under the script: to the next queued answer).
std::optional<QString> saveFileDialog(QWidget* parent, const SaveFileCall& call);

// Answers under the script. With none queued a dialog answers Cancel.
class FileDialogScript {
 public:
  static void queueOpen(std::optional<QString> answer);
  static void queueSave(std::optional<QString> answer);
  static const std::vector<OpenFileCall>& openCalls();
  static const std::vector<SaveFileCall>& saveCalls();
  static void clear();
};

}  // namespace platform::ui
