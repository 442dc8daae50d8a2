/*
 * Builds the OK/Abbruch row of small dialogs and recolours dialog captions; the buttons end the
 * dialog through QDialog::done, so exec gives 1 for OK and 2 for Abbruch.
 */
#include "qubra/frame/dialogknoepfe.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace qubra {

void OkAbbruchZeile(QDialog* dialog, QBoxLayout* aussen, QPushButton*& ok, QPushButton*& abbruch,
                    bool zentriert) {
  auto* knoepfe = new QHBoxLayout;
  ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  abbruch = new QPushButton(QStringLiteral("Abbruch"));
  // The leading stretch pushes the buttons right; with zentriert the trailing stretch balances it,
  // so the pair sits in the middle.
  knoepfe->addStretch();
  knoepfe->addWidget(ok);
  if (zentriert) {
    // OK ends 7 pixels left of the middle, "Abbruch" begins 8 right of it.
    const int breite = std::max({75, ok->sizeHint().width(), abbruch->sizeHint().width()});
    ok->setFixedWidth(breite);
    abbruch->setFixedWidth(breite);
    knoepfe->setSpacing(15);
  }
  knoepfe->addWidget(abbruch);
  if (zentriert) knoepfe->addStretch();
  aussen->addLayout(knoepfe);
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
  QObject::connect(abbruch, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
}

void BeschriftungRot(QLabel* label, bool rot) {
  QPalette p = label->palette();
  // Uses the dialog's own text colour, so turning red off needs no colour stored earlier.
  const QWidget* eltern = label->window();
  p.setColor(QPalette::WindowText,
             rot ? QColor(Qt::red) : eltern->palette().color(QPalette::WindowText));
  label->setPalette(p);
}

}  // namespace qubra
