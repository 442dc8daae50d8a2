// Edits whose text ends up in the system's short strings, which hold CP1252 bytes: characters
// the code page cannot hold are refused as they are typed or pasted, and the length is capped.
// Number and integer edits take only the keys of a number. Every single-line edit selects its
// text as it gets the focus other than by a click, unless the program gives it the focus to go on
// at the caret it set or a page switch moves the focus back into it.
#pragma once

#include <QPlainTextEdit>
#include <QString>

class QApplication;
class QLineEdit;
class QObject;
class QWidget;

namespace platform::ui {

// True when every character of the text has a CP1252 byte.
bool isCp1252Text(const QString& text);

// Refuses input with characters outside CP1252 and caps the edit at `maxLength` characters.
// Text set in code is taken as it is.
void restrictToCp1252(QLineEdit* edit, int maxLength = 255);

// The multi-line form: typed or pasted text with a character outside CP1252 is refused with a
// beep while the edit is editable. Text set in code is taken as it is.
class Cp1252PlainTextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

// The key filter of number edits: digits, "+" and "-" pass, "," and "." both insert ".",
// Backspace passes; every other character key is dropped, the keys for copying, cutting and
// pasting included. Keys without a character (cursor keys, Delete) and the dialog keys (Tab,
// Return, Escape) keep their use. The other ways of pasting (the context menu's "Paste", the
// selection's middle click, dropping text) are refused likewise. Text set in code is taken as
// it is.
void restrictToNumberKeys(QLineEdit* edit);

// The key filter of integer edits: the same without the decimal point ("," and "." are dropped).
void restrictToIntegerKeys(QLineEdit* edit);

// The class library's rule that an edit selects its whole text when it gets the focus other than
// by a mouse click: by Tab or Backtab, as its window's first focus, by a shortcut or in code, so
// that what is typed replaces the text. An edit that gets the focus back because its window is
// active again or a popup closed keeps its selection, as it never left; so does an edit that gets
// it because a tab widget or stacked widget changed its page while the focus was on the page it
// hid (Qt then moves the focus into the page it shows, to the edit the user left there or its
// first one), whether the user clicked the tab, pressed Ctrl+Tab or the program set the page. Holds
// for every single-line edit, those of spin boxes and editable combo boxes included. Gives the
// application's one event filter that does it; deleting it ends the rule.
QObject* selectEditsOnFocus(QApplication& app);

// Gives the edit the focus with the caret and selection the program has just set, where the rule
// above would select the whole text: for keys and lists that write into a field and hand it the
// focus back. An edit whose window is not active yet keeps them when the window gets active.
void focusKeepingCaret(QWidget* edit);

}  // namespace platform::ui
