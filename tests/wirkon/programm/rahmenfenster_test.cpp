// The frame window with the size a document stores, under a real window manager
// (tests/support/owndisplay.h), which decides the frame and the maximised state.
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"
#include "tests/support/xwindows.h"
#include "tests/wirkon/files/dokumente.h"
#include "wirkon/editor/editordatei.h"
#include "wirkon/programm/haupt.h"
#include "wirkon/programm/programmstart.h"

namespace wirkon::programm {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

std::string Dokument(QSize groesse) {
  const std::string ordner = qubtest::makeTempDir("modelle");
  files::test::AllesRegistrieren();
  files::TWKN_File w;
  files::test::DokumentFuellen(w, 3, 1, 0, ordner);
  w.Breite = static_cast<std::int16_t>(groesse.width());
  w.Hoehe = static_cast<std::int16_t>(groesse.height());
  w.Vorbereiten(ordner + "/fall.wkn", 5);
  w.Speichern();
  EXPECT_EQ(w.Status(), files::dsOk);
  return ordner + "/fall.wkn";
}

// The client size of a maximised window: what a document saved from a maximised frame stores.
QSize MaximierteGroesse() {
  QWidget probe;
  probe.showMaximized();
  const auto id = static_cast<std::uint32_t>(probe.winId());
  EXPECT_TRUE(qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return x.maximized() && x.outer() == qubtest::workArea();
  }));
  return qubtest::managedWindow(id).client.size();
}

// A start of the program from its folder with `argumente` on its command line; a box asking
// something is answered No.
TStartwerte Startwerte(std::vector<std::string> argumente) {
  fs::create_directories(qubtest::scratchDir() + "/prog");
  ui::Script::activate();
  ui::Script::clear();
  ui::Script::queueAnswer(ui::IDNO);
  TStartwerte start;
  start.Programmordner = qubtest::scratchDir() + "/prog";
  start.Programmdatei = start.Programmordner + "/wirkon";
  start.Argumente = std::move(argumente);
  return start;
}

TEST(Programmstart, TheFrameTakesTheDocumentsSizeAndFitsTheScreen) {
  const QSize maximiert = MaximierteGroesse();
  const QRect frei = qubtest::workArea();
  struct Fall {
    const char* was;
    QSize gespeichert;
    bool maximiertErwartet;
    QSize client;  // expected client size of a frame that is not maximised; empty: any
  };
  const Fall faelle[] = {
      {"saved maximised: maximised again", maximiert, true, {}},
      {"larger than the screen: maximised", frei.size() + QSize(8, 8), true, {}},
      {"too high only: shrunk to the screen", {800, frei.height()}, false, {}},
      {"small: as stored", {800, 600}, false, {800, 600}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TProgramm p(Startwerte({Dokument(f.gespeichert)}));
    p.Hauptfenster->ErstesZeigen = nullptr;  // no splash
    p.Hauptfenster->show();
    const auto id = static_cast<std::uint32_t>(p.Hauptfenster->winId());
    // Settled: the frame decorated, and maximised where it is to be. The answers are judged as
    // read together: a later read may catch the window manager between its frame and its state.
    qubtest::XWindow x;
    EXPECT_TRUE(qubtest::waitFor([&] {
      x = qubtest::managedWindow(id);
      return x.id != 0 && !x.frame.isNull() && x.maximized() == f.maximiertErwartet &&
             frei.contains(x.outer()) && (f.client.isEmpty() || x.client.size() == f.client);
    }));
    EXPECT_TRUE(frei.contains(x.outer())) << x.outer().x() << "," << x.outer().y() << " "
                                          << x.outer().width() << "x" << x.outer().height();
    EXPECT_EQ(x.maximized(), f.maximiertErwartet) << x.state.join(' ').toStdString();
    if (!f.client.isEmpty()) {
      EXPECT_EQ(x.client.size(), f.client);
    }
  }
}

// A frame that is maximised already keeps its own normal size for its restore when a document
// saved maximised opens in it.
TEST(Programmstart, EinMaximierterRahmenGibtBeimErstenWiederherstellenSeineGroesse) {
  const QSize maximiert = MaximierteGroesse();
  TProgramm p(Startwerte({}));
  p.Hauptfenster->ErstesZeigen = nullptr;  // no splash
  const QSize normal(700, 500);
  p.Hauptfenster->resize(normal);
  p.Hauptfenster->show();
  const auto id = static_cast<std::uint32_t>(p.Hauptfenster->winId());
  // Each time until the program too has heard what the window manager did, as before a user's
  // next command.
  ASSERT_TRUE(qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return x.id != 0 && !x.frame.isNull() && x.client.size() == normal &&
           p.Hauptfenster->frameGeometry() == x.outer();
  }));
  p.Hauptfenster->showMaximized();
  ASSERT_TRUE(qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return x.maximized() && x.outer() == qubtest::workArea() &&
           p.Hauptfenster->geometry() == x.client;
  }));

  p.Datei().DateiOeffnen(Dokument(maximiert));
  EXPECT_TRUE(p.Hauptfenster->isMaximized());
  p.Hauptfenster->showNormal();
  EXPECT_TRUE(qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return !x.maximized() && x.client.size() == normal;
  })) << qubtest::managedWindow(id).state.join(' ').toStdString()
      << " " << qubtest::managedWindow(id).client.width() << "x"
      << qubtest::managedWindow(id).client.height();
}

// A document saved maximised, named on the command line or opened through "Öffnen": the frame
// shows maximised at the size of that state, and each restore gives it its own normal size,
// clearly smaller than the work area, on the screen; that size stays for the next.
struct MaximiertGespeichert {
  const char* was;
  bool kommandozeile;  // the document named on the command line
  bool oeffnen;        // the document opened through "Öffnen" in the shown frame
};

void WiederherstellenPruefen(const MaximiertGespeichert& f, QSize maximiert) {
  const QSize eigene(780, 560);  // the frame's own size
  const std::string dokument = Dokument(maximiert);
  TProgramm p(Startwerte(f.kommandozeile ? std::vector<std::string>{dokument}
                                         : std::vector<std::string>{}));
  p.Hauptfenster->ErstesZeigen = nullptr;  // no splash
  p.Hauptfenster->show();
  const auto id = static_cast<std::uint32_t>(p.Hauptfenster->winId());
  qubtest::XWindow x;
  const auto Rechteck = [](const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  };
  // What the server and the manager say, and where the program believes its window is.
  const auto Beschreibung = [&] {
    return x.state.join(' ').toStdString() + " client " + Rechteck(x.client) + " outer " +
           Rechteck(x.outer()) + " work area " + Rechteck(qubtest::workArea()) + "; program " +
           Rechteck(p.Hauptfenster->geometry()) + " frame " +
           Rechteck(p.Hauptfenster->frameGeometry());
  };
  // Each time until the program too has heard what the window manager did, as before a user's
  // next command, and until the manager has dealt with all that the program asked of it: a state
  // seen while a request of the program is still on its way is no answer yet, and the next
  // command would race with that request.
  const auto Eingeschwungen = [&](const std::function<bool()>& zustand) {
    return qubtest::waitFor([&] { return zustand() && qubtest::managerCaughtUp() && zustand(); });
  };
  const auto Normal = [&] {
    return Eingeschwungen([&] {
      x = qubtest::managedWindow(id);
      return x.id != 0 && !x.maximized() && !x.frame.isNull() && x.client.size() == eigene &&
             p.Hauptfenster->geometry() == x.client;
    });
  };
  const auto Maximiert = [&] {
    return Eingeschwungen([&] {
      x = qubtest::managedWindow(id);
      return x.maximized() && x.outer() == qubtest::workArea() &&
             p.Hauptfenster->geometry() == x.client;
    });
  };
  ASSERT_TRUE(f.kommandozeile ? Maximiert() : Normal()) << Beschreibung();
  if (f.oeffnen) {
    p.Datei().DateiOeffnen(dokument);
    ASSERT_TRUE(Maximiert()) << Beschreibung();
  }
  EXPECT_EQ(x.client.size(), maximiert);

  for (int mal = 1; mal <= 2; ++mal) {
    SCOPED_TRACE(mal);
    p.Hauptfenster->showNormal();
    ASSERT_TRUE(Normal()) << Beschreibung();
    EXPECT_TRUE(qubtest::workArea().contains(x.outer())) << Beschreibung();
    p.Hauptfenster->showMaximized();
    ASSERT_TRUE(Maximiert()) << Beschreibung();
  }
}

TEST(Programmstart, EinMaximiertGespeichertesDokumentGibtBeimWiederherstellenDieEigeneGroesse) {
  const QSize maximiert = MaximierteGroesse();
  const MaximiertGespeichert faelle[] = {
      {"command line", true, false},
      {"Oeffnen", false, true},
      {"command line, then Oeffnen while maximised", true, true},
  };
  for (const MaximiertGespeichert& f : faelle) {
    SCOPED_TRACE(f.was);
    WiederherstellenPruefen(f, maximiert);
  }
}

}  // namespace
}  // namespace wirkon::programm
