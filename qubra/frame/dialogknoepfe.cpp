#include "qubra/frame/dialogknoepfe.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace qubra {

void OkAbbruchZeile(QDialog* dialog, QBoxLayout* aussen, QPushButton*& ok, QPushButton*& abbruch) {
  auto* knoepfe = new QHBoxLayout;
  ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  abbruch = new QPushButton(QStringLiteral("Abbruch"));
  knoepfe->addStretch();
  knoepfe->addWidget(ok);
  knoepfe->addWidget(abbruch);
  aussen->addLayout(knoepfe);
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
  QObject::connect(abbruch, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
}

}  // namespace qubra
