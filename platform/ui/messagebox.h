// Modal German message boxes in the original's terms (button sets, icons, answer codes), and a
// script that tests use instead of a person: queued answers, every box logged.
#pragma once

#include <QString>

#include <deque>
#include <vector>

class QWidget;

namespace platform::ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, CancelIgnore };
enum class Icon { None, Error, Information, Warning, Question };

// Answer codes as the original returned them.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDIGNORE = 5;
constexpr int IDNO = 7;

struct BoxRecord {
  QString caption;
  QString text;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  int answer = 0;
};

// Shows a modal box and returns the answer code. Under a script it shows nothing.
int messageBox(QWidget* parent, const QString& caption, const QString& text,
               Buttons buttons = Buttons::Ok, Icon icon = Icon::None);

// Shorthands for the system's four kinds of box.
void errorBox(QWidget* parent, const QString& caption, const QString& text);
void informationBox(QWidget* parent, const QString& caption, const QString& text);
void warningBox(QWidget* parent, const QString& caption, const QString& text);
int confirmBox(QWidget* parent, const QString& caption, const QString& text,
               Buttons buttons = Buttons::YesNo);

// MessageBeep and WinHelp: recorded; help shows a note, since no help file is installed.
void messageBeep(unsigned type = 0);
void winHelp(QWidget* parent, const QString& helpFile, unsigned command, unsigned long data);

struct HelpRecord {
  QString file;
  unsigned command = 0;
  unsigned long data = 0;
};

// Test script. While active, boxes are not shown: each takes the next queued answer (or, when
// none is queued, the default: OK, Yes, or Cancel for Cancel/Ignore) and is logged.
class Script {
 public:
  static void activate();
  static void deactivate();
  static bool active();
  static void queueAnswer(int answer);
  static const std::vector<BoxRecord>& boxes();
  static const std::vector<unsigned>& beeps();
  static const std::vector<HelpRecord>& helpCalls();
  static void clear();
  // For tests that drive a whole program: when $QUB_UI_LOG names a file, activates the script,
  // takes the answers from $QUB_UI_ANSWERS (numbers separated by ",") and appends every box to
  // the file as one line "icon|caption|text|answer" (UTF-8; line breaks in the text as "\n").
  static void activateFromEnvironment();
  // Active and logging to the file of $QUB_UI_LOG: a whole program under test.
  static bool activeFromEnvironment();
};

}  // namespace platform::ui
