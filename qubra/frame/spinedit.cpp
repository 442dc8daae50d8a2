/*
 * A spin box whose typed text is limited to maxLength characters (digits only if asked), and whose
 * value is read through TextAlsGanzzahl and clamped into the range.
 */
#include "qubra/frame/spinedit.h"

#include <QLineEdit>

#include <algorithm>

#include "qubra/base/lvutils.h"

namespace qubra {

SpinEdit::SpinEdit(QWidget* parent, int minimum, int maximum, Typing typing, int maxLength)
    : QSpinBox(parent), typing_(typing), maxLength_(maxLength) {
  setRange(minimum, maximum);
  lineEdit()->setMaxLength(maxLength_);
}

QValidator::State SpinEdit::validate(QString& text, int&) const {
  if (text.size() > maxLength_) return QValidator::Invalid;
  if (typing_ == Typing::DigitsOnly &&
      !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
    return QValidator::Invalid;
  return QValidator::Acceptable;
}

int SpinEdit::valueFromText(const QString& text) const {
  // A value read below the minimum becomes the minimum, and one above the maximum becomes the
  // maximum.
  return std::clamp(TextAlsGanzzahl(text.toStdString()), minimum(), maximum());
}

}  // namespace qubra
