#include "platform/ui/filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <deque>

#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

struct FileScriptState {
  std::deque<std::optional<QString>> answers;
  std::vector<OpenFileCall> calls;
};

FileScriptState& state() {
  static FileScriptState s;
  return s;
}

}  // namespace

std::optional<QString> openFileDialog(QWidget* parent, const OpenFileCall& call) {
  if (Script::active()) {
    FileScriptState& s = state();
    s.calls.push_back(call);
    std::optional<QString> answer;
    if (!s.answers.empty()) {
      answer.swap(s.answers.front());
      s.answers.pop_front();
    }
    return answer;
  }
  QFileDialog d(parent, call.caption);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontUseNativeDialog);
  if (!call.filter.isEmpty()) d.setNameFilter(call.filter);
  d.setFilter(d.filter() & ~QDir::CaseSensitive);
  if (!call.initialFile.isEmpty()) {
    const QFileInfo start(QDir::fromNativeSeparators(call.initialFile));
    if (start.isDir()) {
      d.setDirectory(start.absoluteFilePath());
    } else {
      if (start.dir().exists()) d.setDirectory(start.absolutePath());
      d.selectFile(start.fileName());
    }
  }
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first();
}

void FileDialogScript::queueOpen(std::optional<QString> answer) {
  state().answers.push_back(std::move(answer));
}
const std::vector<OpenFileCall>& FileDialogScript::openCalls() { return state().calls; }
void FileDialogScript::clear() {
  state().answers.clear();
  state().calls.clear();
}

}  // namespace platform::ui
