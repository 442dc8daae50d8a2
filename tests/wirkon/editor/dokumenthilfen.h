// What the tests of the document commands share: the real editor window with its file menu,
// scripted message boxes, a guard that acts on every dialog that shows up, and documents on disk.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/editor/editorhilfen.h"
#include "tests/wirkon/files/dokumente.h"
#include "wirkon/editor/dateimenue.h"

namespace wirkon::editor::test {

// Every dialog that is shown runs the next queued step inside its modal loop and is closed with
// cancel afterwards if the step left it open; with no step queued it is just cancelled. The names
// of the dialogs shown are kept in order.
class Dialogwaechter : public QObject {
 public:
  Dialogwaechter() { qApp->installEventFilter(this); }
  ~Dialogwaechter() override { qApp->removeEventFilter(this); }
  void Schritt(std::function<void(QDialog&)> schritt) { schritte_.push_back(std::move(schritt)); }
  std::vector<std::string> gezeigt;

 protected:
  bool eventFilter(QObject* objekt, QEvent* e) override {
    auto* dialog = qobject_cast<QDialog*>(objekt);
    if (dialog && e->type() == QEvent::Show) {
      gezeigt.push_back(dialog->objectName().toStdString());
      std::function<void(QDialog&)> schritt;
      if (!schritte_.empty()) {
        schritt = std::move(schritte_.front());
        schritte_.pop_front();
      }
      QPointer<QDialog> d(dialog);
      QTimer::singleShot(0, dialog, [d, schritt] {
        if (schritt) schritt(*d);
        if (d && d->isVisible()) d->reject();
      });
    }
    return false;
  }

 private:
  std::deque<std::function<void(QDialog&)>> schritte_;
};

class Dokumenttest : public ::testing::Test {
 public:
  void SetUp() override {
    files::test::AllesRegistrieren();
    platform::ui::Script::clear();
    platform::ui::Script::activate();
    w = std::make_unique<Fenster>();
  }
  void TearDown() override {
    w.reset();
    platform::ui::Script::deactivate();
    platform::ui::Script::clear();
  }

  TDateimenue& M() { return *w->f->Datei; }
  TEditordatei& D() { return M().Logik; }
  TEditor& L() { return w->L(); }
  std::string Pfad(const std::string& name) const { return platform::files::join(ordner, name); }
  std::string Datei(const std::string& name, const std::string& bytes) const {
    qubtest::writeFile(Pfad(name), bytes);
    return Pfad(name);
  }
  // The texts of the boxes shown so far, separated by "|".
  static std::string Boxen() {
    std::string s;
    for (const auto& b : platform::ui::Script::boxes())
      s += (s.empty() ? "" : "|") + b.text.toStdString();
    return s;
  }
  // A constant placed with the mouse: the document is modified.
  core::TSymbol* Aendern(TPoint p = {600, 500}) { return w->Setzen(w->f->KonstantenButton, p); }
  std::string Titel() const { return w->f->windowTitle().toStdString(); }

  std::string ordner = qubtest::makeTempDir("modelle");
  Dialogwaechter waechter;
  std::unique_ptr<Fenster> w;
};

// Number of diagram objects of a document on disk (-1 when it does not load).
inline int Objektzahl(const std::string& pfad) {
  files::TWKN_File d;
  d.Oeffnen(pfad);
  if (d.Status() != files::dsOk) return -1;
  d.Laden();
  if (d.Status() != files::dsOk) return -1;
  return static_cast<int>(d.Objekte->Anzahl());
}

}  // namespace wirkon::editor::test
