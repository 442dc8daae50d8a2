/*
 * Shows modal Qt message boxes, or, while the shared script state is active, answers them without
 * showing anything. Every box, beep and help call is recorded in one process-wide state. A test
 * queues answers, or the environment supplies them; each box takes the front one, and the recorded
 * vectors let the test check what was asked.
 */
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace platform::ui {
namespace {

// Shared by every function here. Answers are taken from the front; the record vectors only grow
// until clear().
struct ScriptState {
  bool active = false;
  QString logFile;
  std::deque<int> answers;
  std::vector<BoxRecord> boxes;
  std::vector<unsigned> beeps;
  std::vector<HelpRecord> help;
};

ScriptState& boxScript() {
  static ScriptState s;
  return s;
}

int defaultAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return IDOK;
    case Buttons::OkCancel:
      return IDOK;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
      return IDYES;
    case Buttons::CancelIgnore:
      return IDCANCEL;
  }
  return IDOK;
}

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return QMessageBox::Critical;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

int messageBox(QWidget* parent, const QString& caption, const QString& text, Buttons buttons,
               Icon icon) {
  ScriptState& s = boxScript();
  if (s.active) {
    int answer = defaultAnswer(buttons);
    if (!s.answers.empty()) {
      answer = s.answers.front();
      s.answers.pop_front();
    }
    // Recorded even without a log file, so tests that only call activate() can inspect boxes().
    s.boxes.push_back({caption, text, icon, buttons, answer});
    if (!s.logFile.isEmpty()) {
      QFile log(s.logFile);
      // The file is opened anew for each box. If it cannot be opened, the line is dropped but the
      // answer is still returned.
      if (log.open(QIODevice::Append)) {
        QString flat = text;
        // Only line breaks are turned into a literal backslash-n, so each box stays on one log
        // line.
        flat.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        // Example: an error box captioned "Fehler" with text "a" newline "b", answered 1, writes
        // "1|Fehler|a\nb|1", the icon as its enum index.
        log.write(QStringLiteral("%1|%2|%3|%4\n")
                      .arg(static_cast<int>(icon))
                      .arg(caption, flat)
                      .arg(answer)
                      .toUtf8());
      }
    }
    return answer;
  }

  QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parent);
  switch (buttons) {
    case Buttons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case Buttons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case Buttons::CancelIgnore:
      box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Ignore);
      break;
  }
  const int result = box.exec();
  // Any result not matched below, Cancel included, falls to default: a lone Ok counts as IDOK,
  // YesNo as IDNO, and every other set as IDCANCEL.
  int answer = IDCANCEL;
  switch (result) {
    case QMessageBox::Ok:
      answer = IDOK;
      break;
    case QMessageBox::Yes:
      answer = IDYES;
      break;
    case QMessageBox::No:
      answer = IDNO;
      break;
    case QMessageBox::Ignore:
      answer = IDIGNORE;
      break;
    default:
      answer = buttons == Buttons::Ok ? IDOK : buttons == Buttons::YesNo ? IDNO : IDCANCEL;
  }
  return answer;
}

void errorBox(QWidget* parent, const QString& caption, const QString& text) {
  messageBox(parent, caption, text, Buttons::Ok, Icon::Error);
}
void informationBox(QWidget* parent, const QString& caption, const QString& text) {
  messageBox(parent, caption, text, Buttons::Ok, Icon::Information);
}
void warningBox(QWidget* parent, const QString& caption, const QString& text) {
  messageBox(parent, caption, text, Buttons::Ok, Icon::Warning);
}
int confirmBox(QWidget* parent, const QString& caption, const QString& text, Buttons buttons) {
  return messageBox(parent, caption, text, buttons, Icon::Question);
}

void messageBeep(unsigned type) {
  // Beeps are recorded whether or not the script is active; only an inactive script makes a sound.
  boxScript().beeps.push_back(type);
  if (!boxScript().active) QApplication::beep();
}

void winHelp(QWidget* parent, const QString& helpFile, unsigned command, unsigned long data) {
  boxScript().help.push_back({helpFile, command, data});
  if (boxScript().active) return;
  messageBox(parent, QStringLiteral("Hilfe"),
             QStringLiteral("Die Hilfedatei \"%1\" ist nicht installiert.").arg(helpFile),
             Buttons::Ok, Icon::Information);
}

void Script::activate() { boxScript().active = true; }
void Script::activateFromEnvironment() {
  const QString log = qEnvironmentVariable("QUB_UI_LOG");
  if (log.isEmpty()) return;
  ScriptState& s = boxScript();
  s.active = true;
  s.logFile = log;
  // Entries are trimmed; one that is not a number is queued as 0 by toInt.
  for (const QString& a : qEnvironmentVariable("QUB_UI_ANSWERS").split(',', Qt::SkipEmptyParts))
    s.answers.push_back(a.trimmed().toInt());
}
bool Script::activeFromEnvironment() {
  // activate() alone sets active but no log file, so this stays false for it.
  return boxScript().active && !boxScript().logFile.isEmpty();
}
// Queued answers and records stay in place until clear().
void Script::deactivate() { boxScript().active = false; }
bool Script::active() { return boxScript().active; }
void Script::queueAnswer(int answer) { boxScript().answers.push_back(answer); }
const std::vector<BoxRecord>& Script::boxes() { return boxScript().boxes; }
const std::vector<unsigned>& Script::beeps() { return boxScript().beeps; }
const std::vector<HelpRecord>& Script::helpCalls() { return boxScript().help; }
void Script::clear() {
  ScriptState& s = boxScript();
  s.answers.clear();
  s.boxes.clear();
  s.beeps.clear();
  s.help.clear();
}

}  // namespace platform::ui
