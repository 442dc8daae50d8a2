// "&Neues Ausgabefenster" in the real main window opens the new window's options dialog; tests
// that only want the window answer it with OK.
#pragma once

#include <QObject>
#include <QPushButton>
#include <QTimer>

#include "qubra/dialogs/fausgopt.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"

namespace qubtest {

// Runs the menu item and clicks OK in the options dialog once it shows; returns the window the
// dialog edited (nullptr when it never showed).
inline qubra::Tgedit* NeuesAusgabefensterMitOk(qubra::Tqubraform& form) {
  qubra::Tgedit* bearbeitet = nullptr;
  QTimer warten;
  warten.setInterval(0);
  QObject::connect(&warten, &QTimer::timeout, &warten, [&] {
    qubra::Td_ausgabefenster* d = qubra::Ausgabefensterdialog();
    if (!d || !d->isVisible()) return;
    warten.stop();
    bearbeitet = d->Fenster();
    d->bok->click();
  });
  warten.start();
  form.Menueleiste->Aktion("mNeuesAusgabefenster2")->trigger();
  return bearbeitet;
}

}  // namespace qubtest
