// The spin edit of the program's dialogs, read as the class library read its edit: up to three
// characters typed (or as many as the dialog allows), the value read clamped to the range (text
// that is no number reads as its leading number, empty text as 0), so a caller never sees a value
// outside the range.
#pragma once

#include <QSpinBox>

class QLineEdit;

namespace qubra {

class SpinEdit : public QSpinBox {
 public:
  // What may be typed: any text (the caller decides what text that is no number means), or
  // digits only.
  enum class Typing { AnyText, DigitsOnly };

  SpinEdit(QWidget* parent, int minimum, int maximum, Typing typing, int maxLength = 3);
  QLineEdit* edit() const { return lineEdit(); }

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;

 private:
  Typing typing_;
  int maxLength_;
};

}  // namespace qubra
