// The main window's close in a real display: the window manager's close (a real close event)
// or "&Beenden" asks whether to save the changed project, and second starts hand projects over
// while the close waits for the teacher. Only one question is ever shown, each answer goes to the
// question it was meant for, and every project opens. And the real program behind another
// program's window, with a dialog open while second starts hand projects over: it comes to the
// front with its dialog on top, and an end from outside opens none of the projects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/menutest.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/main/uebergabeschritte.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/support/menuseam.h"
#include "tests/support/testenv.h"
#include "tests/support/xwindows.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace process = platform::process;
namespace ui = platform::ui;

const char* const kFrage = "Wollen Sie die Änderungen des aktuellen Projektes speichern ?";

// The message boxes as the teacher sees them: each one logged as it shows, with how many boxes
// were on the screen then, and answered in turn once nothing else is under way (`bereit`).
class Lehrer : public QObject {
 public:
  struct Box {
    std::string text;
    int gezeigt = 0;  // boxes on the screen while it showed, itself included
  };
  Lehrer(std::deque<int> antworten, std::function<bool()> bereit)
      : antworten_(std::move(antworten)), bereit_(std::move(bereit)) {
    qApp->installEventFilter(this);
  }
  ~Lehrer() override { qApp->removeEventFilter(this); }

  // Runs once, as the first box shows.
  std::function<void()> beiDerErstenBox;
  std::vector<Box> boxen;
  // Answers given after the queued ones ran out.
  int ueberzaehlig = 0;

  // Answers the box on top, if the teacher is ready, then looks again.
  void Antworten() {
    if (!bereit_()) return;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    int antwort = ui::IDCANCEL;
    if (antworten_.empty())
      ++ueberzaehlig;
    else {
      antwort = antworten_.front();
      antworten_.pop_front();
    }
    const QMessageBox::StandardButton knopf = antwort == ui::IDYES  ? QMessageBox::Yes
                                              : antwort == ui::IDNO ? QMessageBox::No
                                                                    : QMessageBox::Cancel;
    if (QAbstractButton* b = box->button(knopf)) b->click();
    qubtest::runAfterEarlierTimers(this, [this] { Antworten(); });
  }
  bool AlleAntwortenGegeben() const { return antworten_.empty(); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* box = qobject_cast<QMessageBox*>(o);
    if (!box) return false;
    int sichtbar = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++sichtbar;
    boxen.push_back({box->text().toStdString(), sichtbar});
    // Once its own loop runs.
    qubtest::runAfterEarlierTimers(this, [this] {
      if (beiDerErstenBox) std::exchange(beiDerErstenBox, nullptr)();
      Antworten();
    });
    return false;
  }

 private:
  std::deque<int> antworten_;
  std::function<bool()> bereit_;
};

enum class Ankunft { WaehrendDerFrage, WaehrendDesSpeicherns };
// The window manager's close, or "&Beenden" of the file menu.
enum class Schliessen { Fenstermanager, Beenden };

struct Fall {
  const char* name;
  Ankunft ankunft;
  std::deque<int> antworten;
  bool speichernGelingt;
  // The first project opens in place of the close; else after it, with its own question.
  bool anStelleDesSchliessens;
  // Second starts one after the other, each with a project of its own.
  int starts = 1;
  Schliessen weg = Schliessen::Fenstermanager;
};

std::string FallName(const ::testing::TestParamInfo<Fall>& info) { return info.param.name; }
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

// The main window as the program starts it, in a program folder with the real program for the
// second start.
class Qubraform : public qubtest::GestartetesHauptfenster,
                  public ::testing::WithParamInterface<Fall> {
 protected:
  void OrdnerEinrichten() override {
    Programmverzeichnis =
        qubtest::makeProgramFolder("prog", {"qubra", "qubmess.dll", "qubmath.dll"});
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI",
                       "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    PfadeSetzen();
  }
  void TearDown() override {
    ProjektGeaendert = false;
    if (zweiter_ && zweiter_->running()) zweiter_->kill();
    GestartetesHauptfenster::TearDown();
  }

  // Starts the second starts of `projekte` one after the other, each once the one before has
  // ended; `beiJedemEnde` runs as each has ended, `ende` once the last has.
  void ZweiteStarts(std::deque<std::string> projekte, std::function<void()> beiJedemEnde,
                    std::function<void()> ende) {
    if (projekte.empty()) return ende();
    auto p = process::start(Programmverzeichnis + "/qubra", {projekte.front()});
    ASSERT_TRUE(p);
    projekte.pop_front();
    zweiter_ = std::move(*p);
    endeMelder_ =
        std::make_unique<QSocketNotifier>(zweiter_->endDescriptor(), QSocketNotifier::Read);
    QObject::connect(
        endeMelder_.get(), &QSocketNotifier::activated, endeMelder_.get(),
        [this, projekte = std::move(projekte), beiJedemEnde = std::move(beiJedemEnde),
         ende = std::move(ende)]() mutable {
          endeMelder_->setEnabled(false);
          status_.push_back(zweiter_->wait(0));
          beiJedemEnde();
          // Not from inside the notifier that is replaced.
          qubtest::runAfterEarlierTimers(form_.get(), [this, projekte = std::move(projekte),
                                                       beiJedemEnde = std::move(beiJedemEnde),
                                                       ende = std::move(ende)]() mutable {
            ZweiteStarts(std::move(projekte), std::move(beiJedemEnde), std::move(ende));
          });
        });
  }

  std::optional<process::Process> zweiter_;
  std::unique_ptr<QSocketNotifier> endeMelder_;
  std::vector<std::optional<int>> status_;
};

// The window manager's close (or "&Beenden") while the project is changed asks whether to save
// it; second starts hand projects over while the close waits for the teacher (at its question or
// in its save). Each start has its answer at once, no second question shows on top of the
// close's, and the hand-overs go on as ones that came before the close: the close's "Abbrechen"
// or a failed save keeps the program and then opens the first project with its own question;
// "Nein", or a save, opens it in place of the close. Those after it open in turn, none is lost,
// and the program stays.
TEST_P(Qubraform, AHandOverWaitsForTheClosesQuestionAndThenGoesOnAsOneThatCameBefore) {
  const Fall& f = GetParam();
  std::deque<std::string> projekte;
  for (int n = 1; n <= f.starts; ++n)
    projekte.push_back(qubtest::scratchDir() + "/p" + std::to_string(n) + ".prj");
  form_->Projektpfad = qubtest::scratchDir() + "/Offen.prj";
  ProjektGeaendert = true;
  std::vector<std::string> geoeffnet;
  // As an open does: the project is the open one, unchanged.
  form_->ProjektOeffnen = [&](const std::string& pfad) {
    geoeffnet.push_back(pfad);
    form_->Projektpfad = pfad;
    ProjektGeaendert = false;
  };
  bool zweiterGestartet = false, zweiterFertig = false;
  std::vector<int> boxenAmEndeDerStarts;
  const auto sichtbareBoxen = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++n;
    return n;
  };
  ui::Script::deactivate();
  // The teacher answers once the second starts have ended.
  Lehrer lehrer(f.antworten, [&] { return !zweiterGestartet || zweiterFertig; });
  const auto starten = [&] {
    zweiterGestartet = true;
    ZweiteStarts(
        projekte, [&] { boxenAmEndeDerStarts.push_back(sichtbareBoxen()); },
        [&] {
          zweiterFertig = true;
          qubtest::runAfterEarlierTimers(&lehrer, [&] { lehrer.Antworten(); });
        });
  };
  int gespeichert = 0;
  form_->ProjektSpeichern = [&] {
    ++gespeichert;
    if (f.ankunft == Ankunft::WaehrendDesSpeicherns && !zweiterGestartet) {
      starten();
      qubtest::waitFor([&] { return zweiterFertig; }, 30000);
    }
    return f.speichernGelingt;
  };
  if (f.ankunft == Ankunft::WaehrendDerFrage) lehrer.beiDerErstenBox = starten;

  const auto id = static_cast<std::uint32_t>(form_->winId());
  ASSERT_TRUE(qubtest::waitFor([&] { return qubtest::managedWindow(id).id != 0; }));
  if (f.weg == Schliessen::Fenstermanager)
    ASSERT_TRUE(qubtest::askManagerToClose(id));
  else
    QTimer::singleShot(0, form_.get(), [this] { form_->mbeendenClick(); });
  ASSERT_TRUE(qubtest::waitFor(
      [&] {
        return zweiterFertig && lehrer.AlleAntwortenGegeben() && sichtbareBoxen() == 0 &&
               !form_->Lauf().Vorgemerkt("Projekt laden") && !form_->Lauf().Beschaeftigt();
      },
      30000))
      << "boxes shown: " << lehrer.boxen.size();

  EXPECT_EQ(status_, std::vector<std::optional<int>>(projekte.size(), 0));
  if (f.ankunft == Ankunft::WaehrendDerFrage) {
    EXPECT_EQ(boxenAmEndeDerStarts, std::vector<int>(projekte.size(), 1))
        << "each start ended while the close's question was open";
  }
  std::vector<int> gezeigt;
  for (const Lehrer::Box& b : lehrer.boxen) {
    EXPECT_EQ(b.text, kFrage);
    gezeigt.push_back(b.gezeigt);
  }
  EXPECT_EQ(gezeigt, std::vector<int>(f.anStelleDesSchliessens ? 1 : 2, 1))
      << "each question alone on the screen";
  EXPECT_EQ(lehrer.ueberzaehlig, 0);
  EXPECT_EQ(geoeffnet, std::vector<std::string>(projekte.begin(), projekte.end()));
  EXPECT_EQ(gespeichert, f.antworten.front() == ui::IDYES ? 1 : 0);
  EXPECT_TRUE(form_->isVisible()) << "the program stays";
  EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
}

INSTANTIATE_TEST_SUITE_P(
    Antworten, Qubraform,
    ::testing::Values(
        Fall{"Abbrechen", Ankunft::WaehrendDerFrage, {ui::IDCANCEL, ui::IDNO}, true, false},
        Fall{"Nein", Ankunft::WaehrendDerFrage, {ui::IDNO}, true, true},
        Fall{"JaDasSpeichernMisslingt",
             Ankunft::WaehrendDerFrage,
             {ui::IDYES, ui::IDNO},
             false,
             false},
        Fall{"JaGespeichert", Ankunft::WaehrendDerFrage, {ui::IDYES}, true, true},
        Fall{"WaehrendDesSpeicherns", Ankunft::WaehrendDesSpeicherns, {ui::IDYES}, true, true},
        Fall{"DreiNein", Ankunft::WaehrendDerFrage, {ui::IDNO}, true, true, 3},
        Fall{"DreiBeendenNein",
             Ankunft::WaehrendDerFrage,
             {ui::IDNO},
             true,
             true,
             3,
             Schliessen::Beenden},
        Fall{"DreiBeendenAbbrechen",
             Ankunft::WaehrendDerFrage,
             {ui::IDCANCEL, ui::IDNO},
             true,
             false,
             3,
             Schliessen::Beenden},
        Fall{"DreiWaehrendDesSpeicherns",
             Ankunft::WaehrendDesSpeicherns,
             {ui::IDYES},
             true,
             true,
             3}),
    FallName);

// ---- The real program: second starts while one of its dialogs holds it ----

using qubtest::menuepunkt;

using qubtest::unterDenLetztenDateien;

// Whether window `oben` lies above window `unten` in the manager's stack.
bool Darueber(std::uint32_t oben, std::uint32_t unten) {
  const std::vector<std::uint32_t> stapel = qubtest::stackingOrder();
  const auto o = std::find(stapel.begin(), stapel.end(), oben);
  const auto u = std::find(stapel.begin(), stapel.end(), unten);
  return o != stapel.end() && u != stapel.end() && o > u;
}

// Whether `signal` was sent to the process and is not yet taken by its handler.
bool SignalAnstehend(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string zeile; std::getline(status, zeile);)
    if (zeile.rfind("ShdPnd:", 0) == 0 || zeile.rfind("SigPnd:", 0) == 0)
      if ((std::stoull(zeile.substr(7), nullptr, 16) >> (signal - 1)) & 1) return true;
  return false;
}

// Whether the process is stopped (SIGSTOP).
bool Angehalten(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string zeile;
  std::getline(stat, zeile);
  const auto klammer = zeile.rfind(')');
  return klammer != std::string::npos && zeile.size() > klammer + 2 && zeile[klammer + 2] == 'T';
}

// The real program in a program folder of its own with three projects for second starts, after
// its first activation, with "Projekt öffnen" open and a window of another program in front of
// both, which has the focus. Whatever fails, the program does not outlive the case.
class QubraProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    msg::attachToQtEventLoop();
    // A fresh folder for each program a case starts.
    const std::string nummer = std::to_string(++programme_);
    prog_ = qubtest::programmOrdner("prog" + nummer);
    const std::string ordner = qubtest::makeTempDir("projekte" + nummer);
    projekte_.clear();
    // Ordinary projects: opening one starts no run.
    qubtest::Projektbau bau;
    bau.einstellungen.U8(einstellung::Sofortstartmodus, 255);
    for (int n = 1; n <= 3; ++n) {
      projekte_.push_back(ordner + "/b" + std::to_string(n) + ".prj");
      qubtest::writeFile(projekte_.back(), bau.bauen());
    }
    auto p = process::start(prog_ + "/qubra", {"/S"});
    ASSERT_TRUE(p);
    qubra_ = std::move(*p);
    ASSERT_TRUE(qubtest::waitFor([&] { return (fenster_ = msg::findWindow("Tqubraform")) != 0; }));
    // Its first activation made var.dat.
    ASSERT_TRUE(qubtest::waitFor([&] {
      return std::filesystem::exists(qubtest::scratchDir() + "/windows/QUBTemp/var.dat");
    }));
    ASSERT_TRUE(qubtest::waitFor(
        [&] { return msg::sendMessage(fenster_, menuepunkt("&Öffnen..."), 0, 0) == 1; }));
    ASSERT_TRUE(qubtest::waitFor(
        [&] { return msg::sendMessage(fenster_, menuepunkt("Projekt öffnen"), 0, 0) == 1; }));
    ASSERT_TRUE(qubtest::waitFor([&] {
      haupt_ = dialog_ = 0;
      for (const qubtest::XWindow& w : qubtest::managedWindows()) {
        if (w.pid != qubra_->pid() || !w.viewable) continue;
        if (w.title == QStringLiteral("Projekt öffnen"))
          dialog_ = w.id;
        else if (w.title.startsWith(QStringLiteral("QUBRA")))
          haupt_ = w.id;
      }
      return haupt_ != 0 && dialog_ != 0;
    }));
    // The dialog's own activation is taken before the other window comes, so that it cannot
    // arrive after it and take the focus back.
    ASSERT_TRUE(qubtest::waitFor([&] { return qubtest::activeWindow() == dialog_; }));
    davor_ = std::make_unique<QWidget>();
    davor_->setWindowTitle(QStringLiteral("Davor"));
    davor_->resize(1200, 900);
    davor_->show();
    const auto davor = static_cast<std::uint32_t>(davor_->winId());
    ASSERT_TRUE(qubtest::waitFor([&] { return qubtest::managedWindow(davor).viewable; }));
    // Asked again each second: an activation that the program asked for before, taken late on a
    // busy machine, may still put its dialog back in front once.
    QElapsedTimer seitBitte;
    ASSERT_TRUE(qubtest::waitFor([&] {
      if (qubtest::activeWindow() == davor && Darueber(davor, dialog_) && Darueber(davor, haupt_))
        return true;
      if (!seitBitte.isValid() || seitBitte.elapsed() > 1000) {
        seitBitte.start();
        EXPECT_TRUE(qubtest::askManagerToActivate(davor));
      }
      return false;
    })) << Lage();
  }
  std::string Lage() const {
    std::string s = "active " + std::to_string(qubtest::activeWindow()) + " davor " +
                    std::to_string(davor_ ? davor_->winId() : 0) + " dialog " +
                    std::to_string(dialog_) + " haupt " + std::to_string(haupt_) + " stack";
    for (const std::uint32_t w : qubtest::stackingOrder()) s += " " + std::to_string(w);
    for (const qubtest::XWindow& w : qubtest::managedWindows())
      s += "\n" + std::to_string(w.id) + " pid " + std::to_string(w.pid) + " " +
           w.title.toStdString() + (w.viewable ? " viewable" : "");
    return s;
  }
  void TearDown() override {
    davor_.reset();
    if (qubra_ && qubra_->running()) {
      qubra_->kill();
      qubra_->wait(10000);
    }
    msg::detachFromQtEventLoop();
  }

  // A second start of `projekt`; it ends with 0 once the program has its project.
  void ZweiterStart(const std::string& projekt) {
    auto p = process::start(prog_ + "/qubra", {projekt});
    ASSERT_TRUE(p);
    struct Beenden {
      process::Process& p;
      ~Beenden() {
        if (p.running()) p.kill();
      }
    } beenden{*p};
    ASSERT_TRUE(qubtest::waitFor([&] { return !p->running(); }, 30000)) << projekt;
    EXPECT_EQ(p->wait(0), 0) << projekt;
  }

  int programme_ = 0;
  std::string prog_;
  std::vector<std::string> projekte_;
  std::optional<process::Process> qubra_;
  msg::HWND fenster_ = 0;
  std::uint32_t haupt_ = 0, dialog_ = 0;
  std::unique_ptr<QWidget> davor_;
};

// A second start while the open dialog holds the program, which lies behind another program's
// window: the program comes to the front as the start hands over, its dialog on top of it and in
// the focus, while the project waits for the dialog. Once the dialog is cancelled, it opens.
TEST_F(QubraProgram, ASecondStartBringsTheProgramWithItsDialogToTheFront) {
  ASSERT_NO_FATAL_FAILURE(ZweiterStart(projekte_[0]));
  const auto davor = static_cast<std::uint32_t>(davor_->winId());
  EXPECT_TRUE(qubtest::waitFor([&] {
    return qubtest::activeWindow() == dialog_ && Darueber(dialog_, haupt_) &&
           Darueber(haupt_, davor);
  })) << "active "
      << qubtest::activeWindow() << ", dialog " << dialog_;
  EXPECT_FALSE(unterDenLetztenDateien(prog_, projekte_[0])) << "it waits for the dialog";

  ASSERT_EQ(msg::sendMessage(fenster_, menuepunkt("Abbrechen"), 0, 0), 1);
  EXPECT_TRUE(qubtest::waitFor([&] { return unterDenLetztenDateien(prog_, projekte_[0]); }, 20000));
  ASSERT_EQ(::kill(qubra_->pid(), SIGTERM), 0);
  EXPECT_EQ(qubra_->wait(10000), 0);
}

// An end from outside while three double-clicked projects wait behind the open dialog: the
// program ends within a second, with none of them opened, the settings key free and the temp
// folder empty, whichever way the end comes: SIGTERM, SIGHUP, both at once (the process held
// while they are sent, as at the end of a session), or a second SIGTERM after the first was
// taken.
TEST_F(QubraProgram, AnEndFromOutsideOpensNoWaitingProjectAndEndsAtOnce) {
  struct Fall {
    const char* name;
    std::vector<int> signale;
    bool zugleich;
  };
  const Fall faelle[] = {
      {"SIGTERM", {SIGTERM}, false},
      {"SIGHUP", {SIGHUP}, false},
      {"SIGTERM and SIGHUP at once", {SIGTERM, SIGHUP}, true},
      {"a second SIGTERM", {SIGTERM, SIGTERM}, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    if (&f != faelle) {
      // A fresh program for each row.
      TearDown();
      SetUp();
      ASSERT_FALSE(HasFatalFailure());
    }
    for (const std::string& projekt : projekte_) ASSERT_NO_FATAL_FAILURE(ZweiterStart(projekt));
    for (const std::string& projekt : projekte_)
      ASSERT_FALSE(unterDenLetztenDateien(prog_, projekt)) << "waits: " << projekt;

    const pid_t pid = qubra_->pid();
    QElapsedTimer uhr;
    uhr.start();
    if (f.zugleich) {
      ASSERT_EQ(::kill(pid, SIGSTOP), 0);
      ASSERT_TRUE(qubtest::waitFor([&] { return Angehalten(pid); }));
      uhr.restart();
      for (const int signal : f.signale) ASSERT_EQ(::kill(pid, signal), 0);
      ASSERT_EQ(::kill(pid, SIGCONT), 0);
    } else {
      for (std::size_t i = 0; i < f.signale.size(); ++i) {
        // Taken by the program, so that the next one is a second signal.
        if (i > 0) qubtest::waitFor([&] { return !SignalAnstehend(pid, f.signale[i - 1]); });
        ASSERT_EQ(::kill(pid, f.signale[i]), 0);
      }
    }
    const std::optional<int> status = qubra_->wait(qubtest::scaledMs(5000));
    const qint64 dauer = uhr.elapsed();
    if (f.signale.size() == 2 && !f.zugleich)
      EXPECT_TRUE(status == 0 || status == 128 + SIGTERM) << status.value_or(-1);
    else
      EXPECT_EQ(status, std::optional<int>(0));
    EXPECT_LT(dauer, qubtest::scaledMs(1000));
    for (const std::string& projekt : projekte_)
      EXPECT_FALSE(unterDenLetztenDateien(prog_, projekt)) << "opened: " << projekt;
    EXPECT_EQ(EinstellungLesen(prog_ + "/QUBRA.INI", "Zu ladendes Projekt", ""), "N/A");
    std::error_code fehlt;
    EXPECT_TRUE(std::filesystem::is_empty(qubtest::scratchDir() + "/windows/QUBTemp", fehlt));
    EXPECT_EQ(files::readFile(qubtest::scratchDir() + "/boxes.log").value_or(""), "");
  }
}

}  // namespace
}  // namespace qubra
