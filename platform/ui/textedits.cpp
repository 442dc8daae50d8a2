#include "platform/ui/textedits.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QValidator>
#include <QVariant>

#include <utility>

#include "platform/text/cp1252.h"
#include "platform/ui/appfilter.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

class Cp1252Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return isCp1252Text(input) ? Acceptable : Invalid;
  }
};

class NumberKeyFilter : public QObject {
 public:
  NumberKeyFilter(QObject* parent, bool decimalPoint)
      : QObject(parent), decimalPoint_(decimalPoint) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        return dropKey(*edit, *static_cast<QKeyEvent*>(event));
      case QEvent::ContextMenu:
        showMenuWithoutPaste(*edit, *static_cast<QContextMenuEvent*>(event));
        return true;
      case QEvent::MouseButtonRelease:
        // The release of the middle button pastes the selection.
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
      default:
        return false;
    }
  }

 private:
  // True when the key must not reach the edit.
  bool dropKey(QLineEdit& edit, const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Copy) ||
        key.matches(QKeySequence::Cut))
      return true;
    switch (key.key()) {
      case Qt::Key_Backspace:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
        return false;
      default:
        break;
    }
    const QString text = key.text();
    if (text.isEmpty()) return (key.modifiers() & Qt::ControlModifier) && key.key() <= 0xFF;
    if (text.size() != 1) return true;
    const QChar c = text.front();
    if (decimalPoint_ && (c == QLatin1Char(',') || c == QLatin1Char('.'))) {
      if (!edit.isReadOnly()) edit.insert(QStringLiteral("."));
      return true;
    }
    return !(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char('+') && c != QLatin1Char('-');
  }

  // Qt names the standard menu's actions only from 6.5 on; before, the paste action is the one
  // that shows the paste shortcut.
  static bool isPasteAction(const QAction& a) {
    if (a.objectName() == QLatin1String("edit-paste")) return true;
    const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return !shortcut.isEmpty() && a.text().endsWith(QLatin1Char('\t') + shortcut);
  }

  static void showMenuWithoutPaste(QLineEdit& edit, const QContextMenuEvent& event) {
    QMenu* menu = edit.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* a : menu->actions()) {
      if (!isPasteAction(*a)) continue;
      a->setEnabled(false);
      QObject::disconnect(a, nullptr, &edit, nullptr);
    }
    menu->popup(event.globalPos());
  }

  bool decimalPoint_;
};

void restrictKeys(QLineEdit* edit, bool decimalPoint) {
  edit->setAcceptDrops(false);
  edit->installEventFilter(new NumberKeyFilter(edit, decimalPoint));
}

// Set on an edit that lost the focus to another window or a popup while its own window stayed
// open: the focus coming back is no new entry.
constexpr char kKeepsFocus[] = "platform_ui_keeps_focus";
// Set on the widget that focusKeepingCaret gives the focus to, until the focus is there.
constexpr char kKeepsCaret[] = "platform_ui_keeps_caret";

class FocusSelector : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;  // windows get focus events too
    auto& w = *static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::FocusIn:
        focusIn(w, static_cast<QFocusEvent*>(event)->reason());
        break;
      case QEvent::FocusOut:
        focusOut(w, static_cast<QFocusEvent*>(event)->reason());
        break;
      case QEvent::Hide:
        // A window shown again is entered anew.
        if (w.isWindow())
          for (QWidget* c : w.findChildren<QWidget*>())
            for (const char* name : {kKeepsFocus, kKeepsCaret})
              if (c->property(name).isValid()) c->setProperty(name, QVariant());
        pageHidden(w);
        break;
      case QEvent::Show:
        pageShown(w);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static bool isEdit(const QWidget& w) {
    if (qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w))
      return true;
    auto* combo = qobject_cast<const QComboBox*>(&w);
    return combo != nullptr && combo->lineEdit() != nullptr;
  }

  static bool isReturn(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  }

  // A page of a tab widget or stacked widget.
  static bool isPage(const QWidget& w) {
    const QWidget* parent = w.parentWidget();
    if (w.isWindow() || parent == nullptr) return false;
    auto* stack = qobject_cast<const QStackedLayout*>(parent->layout());
    return stack != nullptr && stack->indexOf(&w) >= 0;
  }

  // A stack that hides the page holding the focus shows the next page and moves the focus into
  // it, all in one call: the page hidden, the page shown, then the focus. Only the page itself is
  // hidden; the pages inside it and those of a window that closes are not.
  void pageHidden(QWidget& w) {
    if (!w.isHidden() || !isPage(w) || !w.isAncestorOf(QApplication::focusWidget())) return;
    leftPage_ = &w;
    enteredPage_ = nullptr;
    // Nothing of this switch is left for a later focus.
    QMetaObject::invokeMethod(
        this,
        [this] {
          leftPage_ = nullptr;
          enteredPage_ = nullptr;
        },
        Qt::QueuedConnection);
  }

  void pageShown(QWidget& w) {
    if (leftPage_ == nullptr || &w == leftPage_ || w.parentWidget() != leftPage_->parentWidget())
      return;
    leftPage_ = nullptr;
    enteredPage_ = &w;
  }

  static void focusOut(QWidget& w, Qt::FocusReason reason) {
    if (!isEdit(w)) return;
    w.setProperty(kKeepsFocus,
                  isReturn(reason) && w.window()->isVisible() ? QVariant(true) : QVariant());
  }

  void focusIn(QWidget& w, Qt::FocusReason reason) {
    // The focus the stack moves into the page it shows comes back to what the user left there.
    const QPointer<QWidget> page = std::exchange(enteredPage_, nullptr);
    const bool switched =
        page != nullptr && reason == Qt::OtherFocusReason && page->isAncestorOf(&w);
    if (!isEdit(w)) return;
    const bool kept = w.property(kKeepsFocus).isValid();
    if (kept) w.setProperty(kKeepsFocus, QVariant());
    const bool caret = w.property(kKeepsCaret).isValid();
    if (caret) w.setProperty(kKeepsCaret, QVariant());
    if (caret || switched || reason == Qt::MouseFocusReason || (kept && isReturn(reason))) return;
    if (auto* e = qobject_cast<QLineEdit*>(&w)) {
      e->selectAll();
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(&w)) {
      s->selectAll();
    } else if (auto* c = qobject_cast<QComboBox*>(&w)) {
      c->lineEdit()->selectAll();
    }
  }

  // The page a switch left with the focus in it, until the stack shows the next one; then that
  // page, until the focus comes.
  QPointer<QWidget> leftPage_;
  QPointer<QWidget> enteredPage_;
};

}  // namespace

bool isCp1252Text(const QString& text) {
  for (char32_t cp : text.toUcs4()) {
    // Two different fallbacks tell a real byte from a missing one.
    if (cp1252::fromCodePoint(cp, 0) != cp1252::fromCodePoint(cp, 1)) return false;
  }
  return true;
}

void restrictToCp1252(QLineEdit* edit, int maxLength) {
  edit->setMaxLength(maxLength);
  edit->setValidator(new Cp1252Validator(edit));
}

void Cp1252PlainTextEdit::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && !event->text().isEmpty() && !isCp1252Text(event->text())) {
    messageBeep();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void Cp1252PlainTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source && source->hasText() && !isCp1252Text(source->text())) {
    messageBeep();
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

void restrictToNumberKeys(QLineEdit* edit) { restrictKeys(edit, true); }

void restrictToIntegerKeys(QLineEdit* edit) { restrictKeys(edit, false); }

QObject* selectEditsOnFocus(QApplication& app) {
  return installFilterOnce<FocusSelector>(app, "platform_ui_focus_selector");
}

void focusKeepingCaret(QWidget* edit) {
  // The focus goes to the end of the proxy chain, and that widget gets the focus event.
  QWidget* target = edit;
  while (target->focusProxy() != nullptr) target = target->focusProxy();
  if (target->hasFocus()) return;
  target->setProperty(kKeepsCaret, true);
  target->setFocus(Qt::OtherFocusReason);
  // Without the rule nobody takes the mark off.
  if (target->hasFocus()) target->setProperty(kKeepsCaret, QVariant());
}

}  // namespace platform::ui
