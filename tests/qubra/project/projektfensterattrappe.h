// A main window for the project file's tests in the real one's place: an MDI frame with the menu
// bar and the speed track bar, run control on a window of its own, and nothing of the main
// window's life cycle.
#pragma once

#include <QMdiArea>
#include <QSlider>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages/types.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/menuezustand.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/project/projektfenster.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubtest {

class Projektfensterattrappe : public qubra::TProjektfenster, private qubra::TLauffenster {
  qubra::TLaufsteuerung lauf_{*this};

 public:
  Projektfensterattrappe() {
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    Menueleiste = new qubra::TMenueleiste(this, mdi_);
    sgeschwindigkeit = new QSlider(Qt::Horizontal, this);
    sgeschwindigkeit->setRange(10, 30);
    sgeschwindigkeit->setValue(20);
  }

  // As the main window names it.
  bool& GenaueFehlerbehandlung = lauf_.GenaueFehlerbehandlung;

  QMdiArea* mdiArea() const override { return mdi_; }
  void MenueleisteAufbauen(std::uint8_t art) override {
    Menueleiste->Modell().MenueleisteAufbauen(art, Entwicklungsmodus);
    Menueleiste->Abgleichen();
  }
  void UpdateMenuItems(QObject*) override { Menueleiste->Abgleichen(); }
  qubra::TLaufsteuerung& Lauf() override { return lauf_; }
  std::vector<qubra::TAusgabefensterAblauf*> AblaufFenster() const override { return {}; }
  void mErneutstartenClick() override {}
  void FormKeyDown(QKeyEvent*) override {}
  void FormKeyPress(const QString&) override {}
  void FormKeyUp(QKeyEvent*) override {}
  bool KnopfUnten(const char* name) const override { return lauf_.KnopfUnten(name); }
  void KnopfSetzen(const char* name, bool unten) override { lauf_.KnopfSetzen(name, unten); }
  void WirkonStarten() override {}

 private:
  platform::messages::HWND Hauptfenster() const override { return 0; }
  void Freigeben(bool) override {}
  bool Freigegeben() const override { return true; }
  void Statustext(const std::string&) override {}
  void MenuesAktualisieren() override {}
  qubra::TMenuemodell& Menuemodell() override { return Menueleiste->Modell(); }
  void MenuesAbgleichen() override { Menueleiste->Abgleichen(); }
  int Meldung(const std::string&, platform::ui::Buttons, platform::ui::Icon) override { return 0; }
  qubra::TAusgabefensterAblauf* AktivesAblauffenster() const override { return nullptr; }

  QMdiArea* mdi_ = nullptr;
};

}  // namespace qubtest
