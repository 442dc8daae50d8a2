// A shown editor window and mouse gestures on its drawing area, for the editor tests.
#pragma once

#include <QGuiApplication>
#include <QTest>

#include <memory>
#include <sstream>
#include <string>

#include "wirkon/boxes/boxes.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::editor::test {

using core::TPoint;

inline void KlassenRegistrieren() {
  core::VisobjKlassenRegistrieren();
  symbols::SymbolklassenRegistrieren();
  boxes::BoxesKlassenRegistrieren();
}

struct Fenster {
  Fenster() {
    KlassenRegistrieren();
    f = std::make_unique<TEditorfenster>();
    f->resize(1100, 900);
    f->show();
    [[maybe_unused]] bool sichtbar = QTest::qWaitForWindowExposed(f.get());
  }
  ~Fenster() {
    // Whatever a case left held, the buttons go up before the next case.
    if (f) QTest::mouseRelease(f->Image, Qt::LeftButton, {}, QPoint(1020, 760));
    f.reset();
  }
  TEditor& L() { return f->Logik(); }
  QWidget* B() { return f->Image; }

  void Druecken(TPoint p, Qt::MouseButton k = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(B(), k, m, QPoint(p.x, p.y));
  }
  void Loslassen(TPoint p, Qt::MouseButton k = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mouseRelease(B(), k, m, QPoint(p.x, p.y));
  }
  void Bewegen(TPoint p) { QTest::mouseMove(B(), QPoint(p.x, p.y)); }
  void Klick(TPoint p, Qt::KeyboardModifiers m = {}) {
    Bewegen(p);
    Druecken(p, Qt::LeftButton, m);
    Loslassen(p, Qt::LeftButton, m);
  }
  void Rechtsklick(TPoint p) {
    Bewegen(p);
    Druecken(p, Qt::RightButton);
    Loslassen(p, Qt::RightButton);
  }
  void Ziehen(TPoint von, TPoint nach, Qt::KeyboardModifiers m = {}) {
    Bewegen(von);
    Druecken(von, Qt::LeftButton, m);
    Bewegen(nach);
    Loslassen(nach, Qt::LeftButton, m);
  }
  void Werkzeug(QAbstractButton* knopf) { QTest::mouseClick(knopf, Qt::LeftButton); }

  // Places a symbol with its tool at p and returns it.
  core::TSymbol* Setzen(QAbstractButton* knopf, TPoint p) {
    Werkzeug(knopf);
    Klick(p);
    return dynamic_cast<core::TSymbol*>(L().Diagramm->Erstes);
  }

  std::unique_ptr<TEditorfenster> f;
};

// Kind, name and position of every object, arrows by their ends and path, frames by layer.
inline std::string Beschreibung(const core::TListeVisuellerObjekte& d, const boxes::TBoxList& r) {
  std::ostringstream s;
  for (auto* o = d.Erstes; o; o = o->Nachfolger) {
    s << o->ClassName() << ' ' << int(o->Art);
    if (auto* pfeil = dynamic_cast<core::TPfeil*>(o)) {
      s << ' ' << (pfeil->Quelle ? pfeil->Quelle->Name : "-") << "->"
        << (pfeil->Ziel ? pfeil->Ziel->Name : "-");
      for (auto p : pfeil->Pfad()) s << " (" << p.x << ',' << p.y << ')';
    } else if (auto* sym = dynamic_cast<core::TSymbol*>(o)) {
      s << ' ' << sym->Name << " @" << sym->X << ',' << sym->Y;
    }
    s << '\n';
  }
  for (int i = 0; i < r.Anzahl(); ++i) {
    auto* b = r.Rahmen(i);
    s << "Rahmen " << b->Ebene << " @" << b->X << ',' << b->Y << ' ' << b->Breite << 'x' << b->Hoehe
      << '\n';
  }
  return s.str();
}

}  // namespace wirkon::editor::test
