// Real output windows on a headless main window for the editing tests: windows that record what
// they copy to the screen, a properties dialog that answers by script, and element helpers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/eigenschaftendialog.h"
#include "qubra/elements/grundformen.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/elementablage.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/output/geditfixture.h"
#include "tests/support/testenv.h"

namespace qubtest {

// An output window that notes every rectangle it copies from its work bitmap to the screen.
class Aufzeichnungsfenster : public qubra::Tgedit {
 public:
  using Tgedit::Tgedit;
  std::vector<qubra::TRechteck> ausgeschrieben;

 protected:
  void AufFensterKopieren(const qubra::TRechteck& r) override {
    ausgeschrieben.push_back(r);
    Tgedit::AufFensterKopieren(r);
  }
};

// The properties dialog: counts its calls and answers OK or cancel.
class Dialogattrappe : public qubra::TEigenschaftendialog {
 public:
  int ShowModal() override {
    ++aufrufe;
    return antwort;
  }
  void UeberlagerungZeichnen(platform::gdi::DeviceContext&) override {}
  int aufrufe = 0;
  int antwort = ErgebnisOK;
};

// The output-window fixture with the element hooks cleared and the scripted properties dialog.
class Editierfixture : public Geditfixture {
 protected:
  void SetUp() override {
    qubra::GeditMausErweiterungen = {};
    qubra::ElementablageErweiterungen = {};
    Geditfixture::SetUp();
    writeFile(qubra::Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
    qubra::eigenschaftenform = &dialog;
  }
  void TearDown() override {
    for (int i = form->AusgabefensterListe.Anzahl() - 1; i >= 0; --i)
      if (auto* f = dynamic_cast<qubra::Tgedit*>(form->AusgabefensterListe.Element(i)))
        f->Ablauf().Laeuft = 0;
    Geditfixture::TearDown();
    qubra::GeditMausErweiterungen = {};
    qubra::ElementablageErweiterungen = {};
  }

  Aufzeichnungsfenster* Fenster(bool gepuffert = true) {
    form->Bildzwischenspeicher = gepuffert;
    auto* f = new Aufzeichnungsfenster(*form);
    f->parentWidget()->show();
    QApplication::processEvents();
    return f;
  }
  // Closes the window the way the user does, with "No" to saving it separately.
  void Schliessen(qubra::Tgedit* f) {
    platform::ui::Script::queueAnswer(platform::ui::IDNO);
    QPointer<QWidget> sub = f->parentWidget();
    sub->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  template <class T = qubra::TRechteckelement>
  T* Neu(qubra::Tgedit& f, qubra::TPunkt p1, qubra::TPunkt p2, const char* name) {
    auto* e = new T(p1, p2, qubra::FarbeSchwarz, qubra::FarbeBlau, false, &f);
    e->Name = name;
    f.Elemente().Hinzufuegen(e);
    return e;
  }
  static qubra::TAnimationselement* An(qubra::Tgedit& f, int i) {
    return f.Elemente().ElementAls<qubra::TAnimationselement>(i);
  }
  static std::vector<std::string> Namen(qubra::Tgedit& f) { return f.Elementnamen(); }
  static void Folgt(qubra::TAnimationselement& e, int ziel) {
    e.VerbindungP1->Art = qubra::vaNachlaeufer;
    e.VerbindungP1->BezugIndex = static_cast<std::int16_t>(ziel);
  }

  // The mouse as QTest sends it to the window.
  static QPoint Q(qubra::TPunkt p) { return {p.x, p.y}; }
  static void Druecken(QWidget* w, qubra::TPunkt p, Qt::KeyboardModifiers m = {},
                       Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(w, b, m, Q(p));
  }
  static void Bewegen(QWidget* w, qubra::TPunkt p) { QTest::mouseMove(w, Q(p)); }
  static void Loslassen(QWidget* w, qubra::TPunkt p, Qt::KeyboardModifiers m = {},
                        Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(w, b, m, Q(p));
  }
  static void Klicken(QWidget* w, qubra::TPunkt p, Qt::KeyboardModifiers m = {},
                      Qt::MouseButton b = Qt::LeftButton) {
    Druecken(w, p, m, b);
    Loslassen(w, p, m, b);
  }

  Dialogattrappe dialog;
};

}  // namespace qubtest
