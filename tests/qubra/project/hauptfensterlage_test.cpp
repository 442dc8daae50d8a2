// The main window's bounds through opening and saving a project, and its state when it is brought
// back from minimised, under a real window manager (tests/support/owndisplay.h): the manager
// keeps the maximised state and the frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/main/projektbefehlsanbindung.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/foeffnen.h"
#include "qubra/project/projektbefehle.h"
#include "qubra/project/projektsatz.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"
#include "tests/support/xwindows.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

// The settings block follows the file header.
constexpr std::size_t kEinstellungen = 44;

int I16(const std::string& b, std::size_t o) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(b[o]) |
                                   static_cast<std::uint8_t>(b[o + 1]) << 8);
}

struct Lage {
  int links, oben, breite, hoehe, maximiert;
  bool operator==(const Lage&) const = default;
};

Lage GespeicherteLage(const std::string& b) {
  namespace e = einstellung;
  if (b.size() < kEinstellungen + 9) return {};
  return {I16(b, kEinstellungen + e::Links), I16(b, kEinstellungen + e::Oben),
          I16(b, kEinstellungen + e::Breite), I16(b, kEinstellungen + e::Hoehe),
          static_cast<std::uint8_t>(b[kEinstellungen + e::Maximiert])};
}

std::ostream& operator<<(std::ostream& o, const Lage& l) {
  return o << l.links << "," << l.oben << " " << l.breite << "x" << l.hoehe << " maximiert "
           << l.maximiert;
}

class Hauptfensterlage : public qubtest::GestartetesHauptfenster {
 protected:
  void SetUp() override {
    GestartetesHauptfenster::SetUp();
    if (HasFatalFailure()) return;
    befehle_ = &ProjektbefehleVerbinden(*form_);
  }
  qubtest::XWindow Fenster() const {
    return qubtest::managedWindow(static_cast<std::uint32_t>(form_->winId()));
  }
  TProjektbefehle* befehle_ = nullptr;
};

TEST_F(Hauptfensterlage, AMaximisedWindowStaysSoThroughOpeningAndTheStoredBoundsHold) {
  // A normal frame at a known place, then maximised: that place is the one to store.
  form_->showNormal();
  ASSERT_TRUE(qubtest::waitFor([&] { return Fenster().id != 0 && !Fenster().maximized(); }));
  form_->windowHandle()->setFramePosition({40, 30});
  ASSERT_TRUE(qubtest::waitFor([&] {
    return Fenster().outer().topLeft() == QPoint(40, 30) && form_->pos() == QPoint(40, 30);
  }));
  const QSize normal = Fenster().client.size();
  form_->showMaximized();
  ASSERT_TRUE(qubtest::waitFor(
      [&] { return Fenster().maximized() && Fenster().outer() == qubtest::workArea(); }));
  const QRect voll = qubtest::workArea();

  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);  // the start's output window
  const std::string pfad = qubtest::makeTempDir("projekte") + "/fall.prj";
  form_->Projektpfad = pfad;
  form_->Projektdateiname = "fall.prj";
  ProjektGeaendert = true;
  ASSERT_TRUE(befehle_->Speichern());
  const Lage erste = GespeicherteLage(qubtest::lesen(pfad));
  EXPECT_EQ(erste, (Lage{40, 30, normal.width(), normal.height(), 1}));

  // Opened through the open dialog, then from the recent files, each time saved: maximised
  // throughout, the same bounds stored.
  for (const bool dialog : {true, false}) {
    SCOPED_TRACE(dialog ? "open dialog" : "recent file");
    ui::Script::clear();
    if (dialog) {
      QTimer::singleShot(0, form_.get(), [&] {
        ASSERT_TRUE(qubtest::waitFor([] { return Oeffnenform && Oeffnenform->isVisible(); }));
        Oeffnenform->Dateiauswahl->OrdnerSetzen(qubtest::scratchDir() + "/projekte");
        Oeffnenform->edatei->setText(QStringLiteral("fall.prj"));
        Oeffnenform->boeffnen->click();
        // Not taken: the case fails instead of waiting for ever.
        if (Oeffnenform->isVisible()) Oeffnenform->reject();
      });
      befehle_->Oeffnen(TOeffnenquelle::Dialog);
    } else {
      LetzteDateiEintragen(form_->LetzteDateien, form_->LetzteDateienAnzahl, pfad);
      befehle_->LetzteDateiOeffnen(1);
    }
    ASSERT_EQ(form_->Projektpfad, pfad);
    EXPECT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
    ASSERT_TRUE(qubtest::managerCaughtUp());  // it has answered whatever the opening asked of it
    const qubtest::XWindow x = Fenster();
    EXPECT_TRUE(x.maximized()) << x.state.join(' ').toStdString();
    EXPECT_EQ(x.outer(), voll);
    ProjektGeaendert = true;
    ASSERT_TRUE(befehle_->Speichern());
    EXPECT_EQ(GespeicherteLage(qubtest::lesen(pfad)), erste);
  }

  // Restored, the window takes the stored bounds.
  form_->showNormal();
  EXPECT_TRUE(qubtest::waitFor([&] {
    const qubtest::XWindow x = Fenster();
    return !x.maximized() && x.outer().topLeft() == QPoint(40, 30) && x.client.size() == normal;
  })) << Fenster().outer().x()
      << "," << Fenster().outer().y() << " " << Fenster().client.width() << "x"
      << Fenster().client.height();
}

// A second start and the model editor's new core program bring a minimised window back as it was
// before, maximised too. Under load the window manager's reports while minimising can make Qt
// forget the maximised state; the window manager's own answer decides.
TEST_F(Hauptfensterlage, AMinimisedMaximisedWindowComesBackMaximised) {
  const struct {
    const char* name;
    void (Tqubraform::*nachricht)();
  } faelle[] = {
      {"second start", &Tqubraform::WMProjektLaden},
      {"model editor's core program", &Tqubraform::WMWirkonKernprogramm},
  };
  const QString versteckt = QStringLiteral("_NET_WM_STATE_HIDDEN");
  form_->showMaximized();
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(qubtest::waitFor(
        [&] { return Fenster().maximized() && Fenster().outer() == qubtest::workArea(); }));
    // Asked again when a late report of the manager's from before has made Qt lose it.
    ASSERT_TRUE(qubtest::waitFor([&] {
      if (!form_->isMinimized()) form_->setWindowState(form_->windowState() | Qt::WindowMinimized);
      return Fenster().state.contains(versteckt) && form_->isMinimized();
    }));
    (form_.get()->*f.nachricht)();
    EXPECT_TRUE(qubtest::waitFor([&] {
      const qubtest::XWindow x = Fenster();
      return !x.state.contains(versteckt) && x.maximized() && x.outer() == qubtest::workArea() &&
             form_->isMaximized() && !form_->isMinimized();
    })) << Fenster().state.join(' ').toStdString();
  }
}

// Second starts hand their projects over, one after the other, to a minimised maximised window:
// the window ends in the state the last project brings, and its contents are laid out at the size
// the window has on the screen. Qt keeps the size it asked for last when the window manager keeps
// its own, and the rest of the window would stay undrawn.
TEST_F(Hauptfensterlage, HandOversToAMinimisedWindowLayItOutAtItsSize) {
  const QString versteckt = QStringLiteral("_NET_WM_STATE_HIDDEN");
  const QSize normal(948, 441);
  form_->showNormal();
  ASSERT_TRUE(qubtest::waitFor([&] { return Fenster().id != 0 && !Fenster().maximized(); }));
  form_->resize(normal);
  ASSERT_TRUE(qubtest::waitFor([&] { return Fenster().client.size() == normal; }));
  form_->windowHandle()->setFramePosition({40, 30});
  ASSERT_TRUE(qubtest::waitFor([&] { return Fenster().outer().topLeft() == QPoint(40, 30); }));
  const auto zustandNehmen = [&](bool maximiert) {
    if (maximiert)
      form_->showMaximized();
    else
      form_->showNormal();
    return qubtest::waitFor([&] {
      const qubtest::XWindow x = Fenster();
      return x.maximized() == maximiert && form_->isMaximized() == maximiert &&
             (maximiert ? x.outer() == qubtest::workArea() : x.client.size() == normal);
    });
  };
  // Each project is stored in the state its letter gives: maximised or normal.
  const std::string ordner = qubtest::makeTempDir("projekte");
  for (const char* folge : {"nnm", "nnn", "mmm"}) {
    SCOPED_TRACE(folge);
    std::vector<std::string> pfade;
    for (const char* z = folge; *z; ++z) {
      ASSERT_TRUE(zustandNehmen(*z == 'm'));
      pfade.push_back(ordner + "/" + folge + std::to_string(pfade.size()) + ".prj");
      form_->Projektpfad = pfade.back();
      form_->Projektdateiname = "fall.prj";
      ProjektGeaendert = true;
      ASSERT_TRUE(befehle_->Speichern());
    }
    ASSERT_TRUE(zustandNehmen(true));
    // Qt notes the hidden state itself, and may lose it to a late report of the manager's from
    // before, and the request with it: asked again then. The manager has minimised the window
    // once it is unmapped.
    ASSERT_TRUE(qubtest::waitFor([&] {
      if (!form_->isMinimized()) form_->setWindowState(form_->windowState() | Qt::WindowMinimized);
      const qubtest::XWindow x = Fenster();
      return x.state.contains(versteckt) && !x.viewable;
    }));
    // As fast as second starts come: each hands over once the one before has its answer.
    for (const std::string& pfad : pfade) {
      EinstellungSpeichern("Zu ladendes Projekt", pfad);
      form_->WMProjektLaden();
    }
    ASSERT_TRUE(qubtest::waitFor([&] { return form_->Projektpfad == pfade.back(); }));
    const bool maximiert = folge[2] == 'm';
    QMdiSubWindow* ausgabe = nullptr;
    const auto ausgelegt = [&] {
      const qubtest::XWindow x = Fenster();
      const QMdiArea& mdi = *form_->mdiArea();
      return x.viewable && !x.state.contains(versteckt) && x.maximized() == maximiert &&
             form_->isMaximized() == maximiert &&
             (!maximiert || x.outer() == qubtest::workArea()) && form_->size() == x.client.size() &&
             mdi.width() == x.client.width() &&
             (!ausgabe || ausgabe->size() == mdi.viewport()->size());
    };
    EXPECT_TRUE(qubtest::waitFor(ausgelegt))
        << Fenster().state.join(' ').toStdString() << " on the screen " << Fenster().client.width()
        << "x" << Fenster().client.height() << ", laid out " << form_->width() << "x"
        << form_->height();
    // An output window maximised in it fills the window too.
    ASSERT_GE(form_->AusgabefensterListe.Anzahl(), 1);
    ausgabe = qobject_cast<QMdiSubWindow*>(
        dynamic_cast<QWidget*>(form_->AusgabefensterListe.Element(0))->parentWidget());
    ASSERT_NE(ausgabe, nullptr);
    ausgabe->showMaximized();
    EXPECT_TRUE(qubtest::waitFor(ausgelegt))
        << "output window " << ausgabe->width() << "x" << ausgabe->height() << " in "
        << form_->mdiArea()->viewport()->width() << "x" << form_->mdiArea()->viewport()->height();
    ausgabe->showNormal();
  }
}

}  // namespace
}  // namespace qubra
