#include "qubra/frame/spinedit.h"

#include <QLineEdit>

#include <algorithm>

#include "qubra/base/lvutils.h"

namespace qubra {

namespace {
constexpr int kSpinEditLaenge = 3;
}  // namespace

SpinEdit::SpinEdit(QWidget* parent, int minimum, int maximum, Typing typing)
    : QSpinBox(parent), typing_(typing) {
  setRange(minimum, maximum);
  lineEdit()->setMaxLength(kSpinEditLaenge);
}

QValidator::State SpinEdit::validate(QString& text, int&) const {
  if (text.size() > kSpinEditLaenge) return QValidator::Invalid;
  if (typing_ == Typing::DigitsOnly &&
      !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
    return QValidator::Invalid;
  return QValidator::Acceptable;
}

int SpinEdit::valueFromText(const QString& text) const {
  return std::clamp(TextAlsGanzzahl(text.toStdString()), minimum(), maximum());
}

}  // namespace qubra
