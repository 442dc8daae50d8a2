/*
 * Runs Qt's non-native open and save file dialogs, or, while Script::active() holds, logs each
 * call and takes the next queued answer from the shared FileScriptState instead. Both paths meet
 * before the default suffix is applied, so scripted and real answers are treated alike. For
 * saving, the overwrite question is asked for scripted answers too, and a refusal loops back to
 * another dialog or the next queued answer. An empty queue answers Cancel.
 */
#include "platform/ui/filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <deque>

#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

// Open and save answers are queued separately; each logged call is a full copy of the request.
struct FileScriptState {
  std::deque<std::optional<QString>> answers;
  std::vector<OpenFileCall> calls;
  std::deque<std::optional<QString>> saveAnswers;
  std::vector<SaveFileCall> saveCalls;
};

FileScriptState& fileScript() {
  static FileScriptState s;
  return s;
}

std::optional<QString> nextAnswer(std::deque<std::optional<QString>>& answers) {
  std::optional<QString> answer;
  if (!answers.empty()) {
    answer.swap(answers.front());
    answers.pop_front();
  }
  return answer;
}

// Shared setup: filters ignore case, and initialFile seeds either the folder, when it names one,
// or its folder plus a preselected name. A file whose folder is missing is still preselected by
// name.
void prepare(QFileDialog& d, const QString& filter, const QString& initialFile) {
  d.setOption(QFileDialog::DontUseNativeDialog);
  if (!filter.isEmpty()) d.setNameFilter(filter);
  d.setFilter(d.filter() & ~QDir::CaseSensitive);
  if (!initialFile.isEmpty()) {
    const QFileInfo start(QDir::fromNativeSeparators(initialFile));
    if (start.isDir()) {
      d.setDirectory(start.absoluteFilePath());
    } else {
      if (start.dir().exists()) d.setDirectory(start.absolutePath());
      d.selectFile(start.fileName());
    }
  }
}

// Only the file name decides: folders often hold a dot.
QString withSuffix(const QString& path, const QString& suffix) {
  // E.g. "dir.v2/report" with suffix "txt" becomes "dir.v2/report.txt", while "report.old" stays
  // as it is.
  if (suffix.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path;
  return path + QLatin1Char('.') + suffix;
}

std::optional<QString> run(QFileDialog& d) {
  // Cancel, or an accept with nothing selected, gives nullopt; otherwise only the first selected
  // file counts.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first();
}

}  // namespace

std::optional<QString> openFileDialog(QWidget* parent, const OpenFileCall& call) {
  if (Script::active()) {
    FileScriptState& s = fileScript();
    s.calls.push_back(call);
    const std::optional<QString> answer = nextAnswer(s.answers);
    if (!answer) return std::nullopt;
    return withSuffix(*answer, call.defaultSuffix);
  }
  QFileDialog d(parent, call.caption);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  // Qt adds it to a typed name without a dot in its file name before the existence check.
  d.setDefaultSuffix(call.defaultSuffix);
  prepare(d, call.filter, call.initialFile);
  // Index 0 is already shown first; an index past the list is ignored.
  if (const QStringList filters = d.nameFilters();
      call.selectedFilter > 0 && call.selectedFilter < filters.size())
    d.selectNameFilter(filters[call.selectedFilter]);
  return run(d);
}

std::optional<QString> saveFileDialog(QWidget* parent, const SaveFileCall& call) {
  // Repeats until a path is accepted or Cancel comes back; under the script each round logs a new
  // call.
  for (;;) {
    std::optional<QString> chosen;
    if (Script::active()) {
      FileScriptState& s = fileScript();
      s.saveCalls.push_back(call);
      chosen = nextAnswer(s.saveAnswers);
    } else {
      QFileDialog d(parent, call.caption);
      d.setAcceptMode(QFileDialog::AcceptSave);
      d.setFileMode(QFileDialog::AnyFile);
      // The question is asked below, after the default extension is in place.
      d.setOption(QFileDialog::DontConfirmOverwrite);
      prepare(d, call.filter, call.initialFile);
      chosen = run(d);
    }
    if (!chosen) return std::nullopt;
    // The suffix goes on before the existence check, so typing "report" is asked about when
    // "report.txt" exists.
    const QString path = withSuffix(*chosen, call.defaultSuffix);
    // Any answer but IDYES from the message box repeats the loop instead of returning the path.
    if (call.confirmOverwrite && QFileInfo::exists(path) &&
        messageBox(parent, call.caption,
                   QStringLiteral("%1 ist bereits vorhanden.\nMöchten Sie sie ersetzen?")
                       .arg(QDir::toNativeSeparators(path)),
                   Buttons::YesNo, Icon::Warning) != IDYES)
      continue;
    return path;
  }
}

void FileDialogScript::queueOpen(std::optional<QString> answer) {
  fileScript().answers.push_back(std::move(answer));
}
void FileDialogScript::queueSave(std::optional<QString> answer) {
  fileScript().saveAnswers.push_back(std::move(answer));
}
const std::vector<OpenFileCall>& FileDialogScript::openCalls() { return fileScript().calls; }
const std::vector<SaveFileCall>& FileDialogScript::saveCalls() { return fileScript().saveCalls; }
void FileDialogScript::clear() {
  fileScript().answers.clear();
  fileScript().calls.clear();
  fileScript().saveAnswers.clear();
  fileScript().saveCalls.clear();
}

}  // namespace platform::ui
