#include "platform/ui/textedits.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/text/cp1252.h"

namespace platform::ui {

namespace {

class Cp1252Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return isCp1252Text(input) ? Acceptable : Invalid;
  }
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

}  // namespace platform::ui
