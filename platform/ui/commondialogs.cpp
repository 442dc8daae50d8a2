/*
 * Shows the colour and font dialogs, or, while Script::active() holds, logs each call's starting
 * value and returns the next answer queued through CommonDialogScript instead. Both paths share
 * one function-local DialogScriptState, whose queues are consumed first in, first out. An empty
 * queue answers nullopt, the same as Cancel, and clear resets the queues and the logs together.
 */
#include "platform/ui/commondialogs.h"

#include <QColorDialog>
#include <QFontDialog>

#include <deque>

#include "platform/gdi/fontmap.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

struct DialogScriptState {
  std::deque<std::optional<gdi::ColorRef>> colors;
  std::deque<std::optional<FontChoice>> fonts;
  std::vector<gdi::ColorRef> colorCalls;
  std::vector<FontChoice> fontCalls;
};

DialogScriptState& dialogScript() {
  static DialogScriptState s;
  return s;
}

// Moves the front answer out by swap before pop_front destroys its slot; an empty queue leaves the
// result nullopt.
template <class T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& queue) {
  std::optional<T> a;
  if (!queue.empty()) {
    a.swap(queue.front());
    queue.pop_front();
  }
  return a;
}

QFont toQFont(const FontChoice& f) {
  QFont q(gdi::substituteFace(f.face));
  // A point size of 0 or less leaves QFont's default size in place.
  if (f.pointSize > 0) q.setPointSize(f.pointSize);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  return q;
}

}  // namespace

std::optional<gdi::ColorRef> chooseColor(QWidget* parent, gdi::ColorRef initial) {
  if (Script::active()) {
    dialogScript().colorCalls.push_back(initial);
    return nextAnswer(dialogScript().colors);
  }
  const QColor c = QColorDialog::getColor(
      QColor(gdi::getR(initial), gdi::getG(initial), gdi::getB(initial)), parent);
  // Cancel gives an invalid QColor; only red, green and blue pass through the dialog.
  if (!c.isValid()) return std::nullopt;
  return gdi::rgb(c.red(), c.green(), c.blue());
}

std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) {
  if (Script::active()) {
    dialogScript().fontCalls.push_back(initial);
    return nextAnswer(dialogScript().fonts);
  }
  QFontDialog dialog(parent);
  dialog.setCurrentFont(toQFont(initial));
  // What the dialog shows may differ from what it was given (the nearest installed style), so
  // an unchanged choice is recognised against what it showed.
  const QFont shown = dialog.currentFont();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QFont q = dialog.selectedFont();
  // Here `initial` comes back untouched, so a face that substituteFace replaced for display keeps
  // its own name instead of the substitute's family.
  if (q == shown) return initial;
  FontChoice f = initial;
  f.face = q.family();
  // A pixel-sized font reports -1 here, so the starting size is kept.
  f.pointSize = q.pointSize() > 0 ? q.pointSize() : initial.pointSize;
  f.bold = q.bold();
  f.italic = q.italic();
  f.underline = q.underline();
  f.strikeOut = q.strikeOut();
  return f;
}

void CommonDialogScript::queueColor(std::optional<gdi::ColorRef> answer) {
  dialogScript().colors.push_back(answer);
}
void CommonDialogScript::queueFont(std::optional<FontChoice> answer) {
  dialogScript().fonts.push_back(std::move(answer));
}
const std::vector<gdi::ColorRef>& CommonDialogScript::colorCalls() {
  return dialogScript().colorCalls;
}
const std::vector<FontChoice>& CommonDialogScript::fontCalls() { return dialogScript().fontCalls; }
void CommonDialogScript::clear() { dialogScript() = DialogScriptState{}; }

}  // namespace platform::ui
