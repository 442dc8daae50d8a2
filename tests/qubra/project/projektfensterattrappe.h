// A main window for the project file's tests in the real one's place: the frame's stand-in with
// the project's part of the main window (run-mode buttons, the speed track bar) added.
#pragma once

#include <QSlider>

#include "qubra/project/projektfenster.h"
#include "tests/qubra/frame/hauptfensterattrappe.h"

namespace qubtest {

class Projektfensterattrappe : public HauptfensterattrappeAuf<qubra::TProjektfenster> {
 public:
  Projektfensterattrappe() {
    sgeschwindigkeit = new QSlider(Qt::Horizontal, this);
    sgeschwindigkeit->setRange(10, 30);
    sgeschwindigkeit->setValue(20);
  }

  // As the main window names it.
  bool& GenaueFehlerbehandlung = lauf_.GenaueFehlerbehandlung;

  bool KnopfUnten(const char* name) const override { return lauf_.KnopfUnten(name); }
  void KnopfSetzen(const char* name, bool unten) override { lauf_.KnopfSetzen(name, unten); }
  void WirkonStarten() override {}
};

}  // namespace qubtest
