// The element properties dialog driven as the user drives it: acting once the modal dialog is set
// up, opening it from an element's popup, picking list entries, reading a label's colour.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/output/gedit.h"

namespace qubtest {

inline bool Rot(const QLabel* l) {
  return l->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// The user picks the entry with this text.
inline void Waehlen(QComboBox* c, const QString& text) {
  const int i = c->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  c->setCurrentIndex(i);
  emit c->activated(i);
}

// Runs `bedienen` once the properties dialog is shown and set up, then cancels the dialog unless
// `bedienen` closed it. Made before whatever opens the dialog, it serves one opening.
class Dialogbedienung {
 public:
  explicit Dialogbedienung(std::function<void(qubra::Teigenschaftenform&)> bedienen)
      : bedienen_(std::move(bedienen)) {
    warten_.setInterval(0);
    QObject::connect(&warten_, &QTimer::timeout, &warten_, [this] {
      auto* d = dynamic_cast<qubra::Teigenschaftenform*>(qubra::eigenschaftenform);
      if (!d || !d->isVisible() || d->AktivierungOffen()) return;
      warten_.stop();
      gelaufen_ = true;
      bedienen_(*d);
      if (d->isVisible()) d->babbruch->click();
    });
    warten_.start();
  }
  bool gelaufen() const { return gelaufen_; }

 private:
  std::function<void(qubra::Teigenschaftenform&)> bedienen_;
  QTimer warten_;
  bool gelaufen_ = false;
};

// The user opens the properties of `e` from its popup, with its point `punkt` picked (1 P1, 2 P2,
// 3 P3), and `bedienen` acts on the dialog. Abbruch puts the opener's backup in the element's
// place: read the element from the window's list again afterwards.
inline void EigenschaftenBedienen(qubra::Tgedit& f, qubra::TAnimationselement& e, int punkt,
                                  std::function<void(qubra::Teigenschaftenform&)> bedienen) {
  e.Ausgewaehlt = 1;
  e.P1Gewaehlt = punkt == 1;
  e.P2Gewaehlt = punkt == 2;
  if (auto* rv = dynamic_cast<qubra::TReihenvektor*>(&e)) rv->P3Gewaehlt = punkt == 3;
  f.AktuellesElementSetzen(&e);
  Dialogbedienung bedienung(std::move(bedienen));
  f.popelemente()->findChild<QAction*>(QStringLiteral("pmEigenschaften"))->trigger();
  EXPECT_TRUE(bedienung.gelaufen());
}

}  // namespace qubtest
