// The main window's close in a real display: the window manager's close (a real close event)
// asks whether to save the changed project, and a second start hands a project over while the
// close waits for the teacher. Only one question is ever shown, and each answer goes to the
// question it was meant for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/xwindows.h"

namespace qubra {
namespace {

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

struct Fall {
  const char* name;
  Ankunft ankunft;
  std::deque<int> antworten;
  bool speichernGelingt;
  // The project opens in place of the close; else after it, with its own question.
  bool anStelleDesSchliessens;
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

  // Starts the second start of `projekt`; `ende` runs once it has ended.
  void ZweiterStart(const std::string& projekt, std::function<void()> ende) {
    auto p = process::start(Programmverzeichnis + "/qubra", {projekt});
    ASSERT_TRUE(p);
    zweiter_ = std::move(*p);
    endeMelder_ =
        std::make_unique<QSocketNotifier>(zweiter_->endDescriptor(), QSocketNotifier::Read);
    QObject::connect(endeMelder_.get(), &QSocketNotifier::activated, endeMelder_.get(),
                     [this, ende = std::move(ende)] {
                       endeMelder_->setEnabled(false);
                       status_ = zweiter_->wait(0);
                       ende();
                     });
  }

  std::optional<process::Process> zweiter_;
  std::unique_ptr<QSocketNotifier> endeMelder_;
  std::optional<int> status_;
};

// The window manager's close while the project is changed asks whether to save it; a second
// start hands a project over while the close waits for the teacher (at its question or in its
// save). The start has its answer at once, no second question shows on top of the close's, and
// the hand-over goes on as one that came before the close: the close's "Abbrechen" or a failed
// save keeps the program and then opens the project with its own question; "Nein", or a save,
// opens it in place of the close.
TEST_P(Qubraform, AHandOverWaitsForTheClosesQuestionAndThenGoesOnAsOneThatCameBefore) {
  const Fall& f = GetParam();
  const std::string projekt = qubtest::scratchDir() + "/p1.prj";
  form_->Projektpfad = qubtest::scratchDir() + "/Offen.prj";
  ProjektGeaendert = true;
  std::vector<std::string> geoeffnet;
  form_->ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
  bool zweiterGestartet = false, zweiterFertig = false;
  int boxenAmEndeDesStarts = -1;
  const auto sichtbareBoxen = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++n;
    return n;
  };
  ui::Script::deactivate();
  // The teacher answers once the second start has ended.
  Lehrer lehrer(f.antworten, [&] { return !zweiterGestartet || zweiterFertig; });
  const auto starten = [&] {
    zweiterGestartet = true;
    ZweiterStart(projekt, [&] {
      zweiterFertig = true;
      boxenAmEndeDesStarts = sichtbareBoxen();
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
  ASSERT_TRUE(qubtest::askManagerToClose(id));
  ASSERT_TRUE(qubtest::waitFor(
      [&] {
        return zweiterFertig && lehrer.AlleAntwortenGegeben() && sichtbareBoxen() == 0 &&
               !form_->Lauf().Vorgemerkt("Projekt laden") && !form_->Lauf().Beschaeftigt();
      },
      30000))
      << "boxes shown: " << lehrer.boxen.size();

  EXPECT_EQ(status_, std::optional<int>(0));
  if (f.ankunft == Ankunft::WaehrendDerFrage) {
    EXPECT_EQ(boxenAmEndeDesStarts, 1) << "the start ended while the close's question was open";
  }
  std::vector<int> gezeigt;
  for (const Lehrer::Box& b : lehrer.boxen) {
    EXPECT_EQ(b.text, kFrage);
    gezeigt.push_back(b.gezeigt);
  }
  EXPECT_EQ(gezeigt, std::vector<int>(f.anStelleDesSchliessens ? 1 : 2, 1))
      << "each question alone on the screen";
  EXPECT_EQ(lehrer.ueberzaehlig, 0);
  EXPECT_EQ(geoeffnet, std::vector<std::string>{projekt});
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
        Fall{"WaehrendDesSpeicherns", Ankunft::WaehrendDesSpeicherns, {ui::IDYES}, true, true}),
    FallName);

}  // namespace
}  // namespace qubra
