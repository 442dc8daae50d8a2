// The page "Video" on the real dialog (offscreen) over a real output window with a video element
// whose clip is written by tools/avifixture: the texts, the preview driven by hand-ticked timers,
// assigning files (good, bad, typed without extension, copied into the project's folder), the
// size, the start frame through saving and reading the project, and a new video from the menu.
#include "qubra/dialogs/videoseite.h"

#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/video/aviplayer.h"
#include "qubra/dialogs/verbindungsseite.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/frame/spinedit.h"
#include "qubra/project/projektdatei.h"
#include "tests/platform/video/aviclips.h"
#include "tests/platform/video/playerrig.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

constexpr TPunkt kOrt{20, 30};
constexpr int kBreite = 64, kHoehe = 48;

std::string T(const QLabel* l) { return l->text().toStdString(); }

// The bytes of the file of exactly that name.
std::string Inhalt(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(datei), {});
}

// ---- Texts and positions ----

TEST(Videoseite, TexteUndZaehler) {
  struct Fall {
    std::int32_t frames, delay;
    long double p;
    const char *rate, *laenge, *frame;
  };
  const Fall faelle[] = {
      {100, 40, 0, "25 Frames pro Sek.", "100 Frames; 3.96s", "Frame 0; 0.00s"},
      {100, 40, 17, "25 Frames pro Sek.", "100 Frames; 3.96s", "Frame 17; 0.68s"},
      {1, 67, 0, "15 Frames pro Sek.", "1 Frames; 0.00s", "Frame 0; 0.00s"},
      // Above 2000 frames a second the player reports 0, for an unusable rate -1.
      {10, 0, 3, "- Frames pro Sek.", "10 Frames; - s", "Frame 3; - s"},
      {10, -1, 3, "- Frames pro Sek.", "10 Frames; - s", "Frame 3; - s"},
      {0, 40, 0, "- Frames pro Sek.", "- Frames; - s", "Frame -; - s"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.frames) + " frames, delay " + std::to_string(f.delay));
    EXPECT_EQ(VideoRatentext(f.frames, f.delay), f.rate);
    EXPECT_EQ(VideoLaengentext(f.frames, f.delay), f.laenge);
    EXPECT_EQ(VideoFrametext(f.frames, f.delay, f.p), f.frame);
  }
  // Track bar 100 is the last frame, not one past it.
  EXPECT_EQ(VideoZaehlerframe(100, 100), 99);
  EXPECT_EQ(VideoZaehlerframe(100, 50), 50);
  EXPECT_EQ(VideoZaehlerframe(1, 100), 0);
  EXPECT_EQ(VideoZaehlerframe(0, 30), 0);
  EXPECT_EQ(VideoZaehlerstand(100, 99), 99);
  EXPECT_EQ(VideoZaehlerstand(3, 2), 67);
  EXPECT_EQ(VideoZaehlerstand(0, 5), 0);
  EXPECT_EQ(VideoZaehlerstand(10, 150), 100);
}

// ---- On the dialog ----

class VideoseiteDialog : public qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    // Every player ticks by hand.
    videoFrameTimerFactory = [this] {
      uhren_.push_back(std::make_shared<playertest::TimerState>());
      return std::make_unique<playertest::HandTimer>(uhren_.back());
    };
    TEigenschaftenteile teile;
    VerbindungsseitenEintragen(teile);
    VideoseiteEintragen(teile);
    EigenschaftenformAnlegen(*form, teile);
    ui::FileDialogScript::clear();
    f = Fenster();
    ordner = qubtest::makeTempDir("videos");
  }
  void TearDown() override {
    Editierfixture::TearDown();
    videoFrameTimerFactory = nullptr;
    ui::FileDialogScript::clear();
  }

 public:
  std::string Clip(const std::string& name, const std::vector<std::string>& args) {
    const std::string pfad = ordner + "/" + name;
    EXPECT_TRUE(aviclips::make(qubtest::binDir(), pfad, args)) << pfad;
    return pfad;
  }
  // 100 frames at 25 a second: 40 ms a frame.
  std::string Film(const std::string& name = "film.avi") {
    return Clip(name, {"riff", "size=64x48", "frames=100", "rate=25"});
  }

  TVideo* Video(const std::string& datei, std::int32_t startframe = 0) {
    auto* v = new TVideo(kOrt, kOrt, FarbeSchwarz, FarbeWeiss, false, f);
    v->Name = "Film";
    v->Dateiname = datei;
    v->Startframe = startframe;
    v->VideoOeffnen();
    v->PositionSetzen(startframe);
    f->Elemente().Hinzufuegen(v);
    return v;
  }
  TVideo* Erstes() { return dynamic_cast<TVideo*>(An(*f, 0)); }

  // Opens the element's properties and acts on the page; cancelled unless `bedienen` ends it.
  void Bedienen(const std::function<void(Teigenschaftenform&, TVideoseite&, TVideo&)>& bedienen) {
    qubtest::EigenschaftenBedienen(*f, *An(*f, 0), 0, [&](Teigenschaftenform& d) {
      ASSERT_EQ(d.pceigenschaften->currentWidget(), d.Seite(sVideo));
      auto* s = dynamic_cast<TVideoseite*>(d.Teil(sVideo));
      auto* v = dynamic_cast<TVideo*>(d.Element);
      ASSERT_NE(s, nullptr);
      ASSERT_NE(v, nullptr);
      bedienen(d, *s, *v);
    });
  }

  // The frame number the window shows at the video's place, redrawn.
  int Gezeigt() {
    f->Ablauf().NeuZeichnen();
    return aviclips::frameNumber(f->Ablauf().Arbeitsbitmap, kOrt.x, kOrt.y, kBreite, kHoehe);
  }

  // One tick of every running player timer.
  void PlayerTicken(int n = 1) {
    for (int i = 0; i < n; ++i)
      for (const auto& u : std::vector<std::shared_ptr<playertest::TimerState>>(uhren_))
        if (u->active) u->tick();
  }
  int LaufendeUhren() const {
    int n = 0;
    for (const auto& u : uhren_) n += u->active;
    return n;
  }

  Tgedit* f = nullptr;
  std::string ordner;
  std::vector<std::shared_ptr<playertest::TimerState>> uhren_;
};

// The set-up from an element with frames, and a stored start frame beyond the clip, shown clamped
// and not written.
TEST_F(VideoseiteDialog, EinrichtenMitFrames) {
  Video(Film(), 250);
  bool gelaufen = false;
  Bedienen([&](Teigenschaftenform& d, TVideoseite& s, TVideo& v) {
    gelaufen = true;
    EXPECT_FALSE(d.SeiteSichtbar(sDarstellung));
    EXPECT_TRUE(d.SeiteSichtbar(sP1));
    EXPECT_EQ(T(s.lVideo), "Dateiname: film.avi");
    EXPECT_EQ(T(s.lFPS), "25 Frames pro Sek.");
    EXPECT_EQ(T(s.lFrames), "100 Frames; 3.96s");
    EXPECT_EQ(T(s.lFrame), "Frame 99; 3.96s");
    EXPECT_EQ(s.eVideoStartFrame->maximum(), 99);
    EXPECT_EQ(s.eVideoStartFrame->value(), 99);
    EXPECT_EQ(s.tbVideoCounter->value(), 99);
    EXPECT_TRUE(s.bPlay->isEnabled());
    EXPECT_FALSE(s.bStepZurueck->isEnabled());
    EXPECT_FALSE(s.bRewind->isEnabled());
    EXPECT_FALSE(s.bStepVor->isEnabled());
    EXPECT_TRUE(s.cVideoOriginalgroesse->isChecked());
    EXPECT_FALSE(s.eVideoBreite->isEnabled());
    EXPECT_EQ(s.eVideoBreite->value(), kBreite);
    EXPECT_EQ(s.eVideoHoehe->value(), kHoehe);
    EXPECT_EQ(v.Startframe, 250);
    EXPECT_EQ(Gezeigt(), 99);
    EXPECT_TRUE(ui::FileDialogScript::openCalls().empty());
    // Every control fits on the page as the dialog sizes it.
    const QWidget* seite = d.Seite(sVideo);
    for (const QWidget* w : seite->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_TRUE(seite->rect().contains(w->geometry()))
          << w->objectName().toStdString() << " " << w->geometry().bottom() << " in "
          << seite->height();
  });
  EXPECT_TRUE(gelaufen);
  EXPECT_EQ(Erstes()->Startframe, 250);
}

// The edge cases, each on a fresh window with the 100-frame clip at frame 0.
struct TRandfall {
  const char* name;
  std::function<void(VideoseiteDialog&, TVideoseite&, TVideo&)> pruefen;
};

class VideoseiteRandfaelle : public VideoseiteDialog,
                             public ::testing::WithParamInterface<TRandfall> {};

const TRandfall kRandfaelle[] = {
    {"PlayAmLetztenFrameBeginntBeiNull",
     [](VideoseiteDialog& t, TVideoseite& s, TVideo& v) {
       s.tbVideoCounter->setValue(100);
       ASSERT_EQ(v.Vorschauposition, 99);
       s.bPlay->click();
       EXPECT_TRUE(s.bPlay->isChecked());
       EXPECT_EQ(v.Vorschauposition, 0);
       EXPECT_EQ(v.Player().Position(), 0);
       EXPECT_TRUE(v.Player().Active());
       EXPECT_EQ(t.LaufendeUhren(), 1);
       EXPECT_TRUE(s.VideoTimer->isActive());
       EXPECT_EQ(s.VideoTimer->interval(), 40);
     }},
    {"Zaehler100ZeigtFrame99",
     [](VideoseiteDialog& t, TVideoseite& s, TVideo& v) {
       s.tbVideoCounter->setValue(100);
       EXPECT_EQ(v.Vorschauposition, 99);
       EXPECT_EQ(T(s.lFrame), "Frame 99; 3.96s");
       EXPECT_FALSE(s.bStepVor->isEnabled());
       EXPECT_TRUE(s.bStepZurueck->isEnabled());
       EXPECT_TRUE(s.bRewind->isEnabled());
       EXPECT_EQ(t.Gezeigt(), 99);
     }},
    {"RateUndLaenge",
     [](VideoseiteDialog&, TVideoseite& s, TVideo&) {
       EXPECT_EQ(T(s.lFPS), "25 Frames pro Sek.");
       EXPECT_EQ(T(s.lFrames), "100 Frames; 3.96s");
       EXPECT_EQ(T(s.lFrame), "Frame 0; 0.00s");
     }},
    {"OhneEndungWirdAviGeoeffnet",
     [](VideoseiteDialog& t, TVideoseite& s, TVideo& v) {
       const std::string zweiter =
           t.Clip("zweiter.avi", {"riff", "size=64x48", "frames=30", "rate=10"});
       ui::FileDialogScript::queueOpen(QString::fromStdString(t.ordner + "/zweiter"));
       s.bVideoZuweisen->click();
       ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 1u);
       const ui::OpenFileCall& aufruf = ui::FileDialogScript::openCalls()[0];
       EXPECT_EQ(aufruf.caption, QStringLiteral("Video zuweisen"));
       EXPECT_EQ(aufruf.defaultSuffix, QStringLiteral("avi"));
       EXPECT_EQ(aufruf.selectedFilter, 1);
       EXPECT_EQ(aufruf.filter, QStringLiteral("Alle Dateien (*.*);;AVI-Videos (*.avi)"));
       EXPECT_EQ(aufruf.initialFile.toStdString(), t.ordner + "/film.avi");
       EXPECT_EQ(v.Dateiname, zweiter);
       EXPECT_EQ(v.Bildanzahl(), 30);
       EXPECT_EQ(T(s.lVideo), "Dateiname: zweiter.avi");
       EXPECT_EQ(T(s.lFrames), "30 Frames; 2.90s");
       EXPECT_EQ(s.eVideoStartFrame->maximum(), 29);
       EXPECT_TRUE(ui::Script::boxes().empty());
     }},
    {"UebernehmenBeiFrame17",
     [](VideoseiteDialog& t, TVideoseite& s, TVideo& v) {
       for (int i = 0; i < 17; ++i) s.bStepVor->click();
       EXPECT_EQ(t.Gezeigt(), 17);
       s.bVideoStartFrameUebernehmen->click();
       EXPECT_EQ(v.Startframe, 17);
       EXPECT_EQ(s.eVideoStartFrame->value(), 17);
       s.bRewind->click();
       EXPECT_EQ(t.Gezeigt(), 0);
       EXPECT_EQ(v.Startframe, 17);
     }},
};

TEST_P(VideoseiteRandfaelle, AufDerSeite) {
  Video(Film());
  Bedienen(
      [this](Teigenschaftenform&, TVideoseite& s, TVideo& v) { GetParam().pruefen(*this, s, v); });
}

INSTANTIATE_TEST_SUITE_P(Faelle, VideoseiteRandfaelle, ::testing::ValuesIn(kRandfaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// Playing: the player plays on its own timer, the page's timer only follows it; at the last
// frame the preview stops there. The steps keep p within the clip.
TEST_F(VideoseiteDialog, AbspielenUndSchritte) {
  Video(Film());
  Bedienen([this](Teigenschaftenform&, TVideoseite& s, TVideo& v) {
    s.bPlay->click();
    PlayerTicken(5);
    EXPECT_EQ(v.Player().Position(), 5);
    s.VideoTimerTimer();
    EXPECT_EQ(v.Vorschauposition, 5);
    EXPECT_EQ(T(s.lFrame), "Frame 5; 0.20s");
    EXPECT_EQ(s.tbVideoCounter->value(), 5);
    EXPECT_TRUE(s.bStepZurueck->isEnabled());
    EXPECT_TRUE(s.bStepVor->isEnabled());
    EXPECT_TRUE(s.bPlay->isChecked());
    EXPECT_EQ(Gezeigt(), 5);

    // The player ends one past the last frame; the preview shows the last.
    PlayerTicken(200);
    s.VideoTimerTimer();
    EXPECT_EQ(v.Vorschauposition, 99);
    EXPECT_EQ(v.Player().Position(), 99);
    EXPECT_FALSE(s.bPlay->isChecked());
    EXPECT_FALSE(s.VideoTimer->isActive());
    EXPECT_EQ(LaufendeUhren(), 0);
    EXPECT_FALSE(s.bStepVor->isEnabled());
    EXPECT_EQ(s.tbVideoCounter->value(), 99);
    EXPECT_EQ(Gezeigt(), 99);

    // A step while playing stops the preview first.
    s.bRewind->click();
    s.bPlay->click();
    PlayerTicken(3);
    s.VideoTimerTimer();
    s.bStepZurueck->click();
    EXPECT_FALSE(s.bPlay->isChecked());
    EXPECT_EQ(LaufendeUhren(), 0);
    EXPECT_EQ(v.Vorschauposition, 2);

    struct Schritt {
      QToolButton* knopf;
      int p;
      bool zurueck, vor, rewind;
    };
    const Schritt schritte[] = {
        {s.bStepZurueck, 1, true, true, true},   {s.bStepZurueck, 0, false, true, false},
        {s.bStepZurueck, 0, false, true, false}, {s.bStepVor, 1, true, true, true},
        {s.bRewind, 0, false, true, false},
    };
    for (const Schritt& c : schritte) {
      SCOPED_TRACE(c.knopf->objectName().toStdString() + " to " + std::to_string(c.p));
      // A disabled button takes no click, as for the user.
      c.knopf->click();
      EXPECT_FALSE(c.knopf->isChecked());
      EXPECT_EQ(v.Vorschauposition, c.p);
      EXPECT_EQ(v.Player().Position(), c.p);
      EXPECT_EQ(s.bStepZurueck->isEnabled(), c.zurueck);
      EXPECT_EQ(s.bStepVor->isEnabled(), c.vor);
      EXPECT_EQ(s.bRewind->isEnabled(), c.rewind);
      EXPECT_EQ(s.tbVideoCounter->value(), c.p);
    }
    s.tbVideoCounter->setValue(100);
    s.bStepVor->click();
    EXPECT_EQ(v.Vorschauposition, 99);
    s.bStepZurueck->click();
    EXPECT_EQ(v.Vorschauposition, 98);
  });
}

// Hiding the dialog stops the preview and goes back to the start frame.
TEST_F(VideoseiteDialog, VerbergenGehtZumStartframe) {
  Video(Film(), 12);
  Bedienen([this](Teigenschaftenform& d, TVideoseite& s, TVideo&) {
    s.tbVideoCounter->setValue(50);
    s.bPlay->click();
    PlayerTicken(2);
    d.bok->click();
  });
  TVideo* v = Erstes();
  EXPECT_EQ(v->Vorschauposition, 12);
  EXPECT_EQ(v->Player().Position(), 12);
  EXPECT_FALSE(v->Player().Active());
  EXPECT_EQ(LaufendeUhren(), 0);
  EXPECT_EQ(Gezeigt(), 12);
}

// "Originalgröße" off: the player is stretched to the edits' size.
TEST_F(VideoseiteDialog, GestreckteGroesse) {
  Video(Film());
  // Room for the stretched video.
  f->parentWidget()->resize(700, 600);
  QApplication::processEvents();
  Bedienen([this](Teigenschaftenform& d, TVideoseite& s, TVideo& v) {
    s.tbVideoCounter->setValue(20);
    s.cVideoOriginalgroesse->click();
    EXPECT_TRUE(s.eVideoBreite->isEnabled());
    EXPECT_TRUE(s.lVideoHoehe->isEnabled());
    s.eVideoBreite->setValue(400);
    s.eVideoHoehe->setValue(300);
    EXPECT_EQ(v.Originalgroesse, 0);
    EXPECT_EQ(v.Breite, 400);
    EXPECT_EQ(v.Hoehe, 300);
    EXPECT_EQ(v.Player().Width(), 400);
    EXPECT_EQ(v.Player().Height(), 300);
    EXPECT_TRUE(v.Player().Stretch());
    EXPECT_EQ(s.eVideoBreite->value(), 400);
    EXPECT_EQ(s.eVideoHoehe->value(), 300);
    f->Ablauf().NeuZeichnen();
    EXPECT_EQ(aviclips::frameNumber(f->Ablauf().Arbeitsbitmap, kOrt.x, kOrt.y, 400, 300), 20);
    d.bok->click();
  });
  TVideo* v = Erstes();
  EXPECT_EQ(v->Originalgroesse, 0);
  EXPECT_EQ(v->Player().Width(), 400);
  // Another file keeps the chosen size, and the page shows it so.
  const std::string zweiter = Clip("zweiter.avi", {"riff", "size=32x24", "frames=5"});
  Bedienen([&](Teigenschaftenform&, TVideoseite& s, TVideo& v) {
    ui::FileDialogScript::queueOpen(QString::fromStdString(zweiter));
    s.bVideoZuweisen->click();
    ASSERT_EQ(v.Bildanzahl(), 5);
    EXPECT_FALSE(s.cVideoOriginalgroesse->isChecked());
    EXPECT_TRUE(s.eVideoBreite->isEnabled());
    EXPECT_EQ(s.eVideoBreite->value(), 400);
    EXPECT_EQ(s.eVideoHoehe->value(), 300);
    EXPECT_EQ(v.Player().Width(), 400);
  });
  // Back to the original size.
  Bedienen([](Teigenschaftenform& d, TVideoseite& s, TVideo& v) {
    EXPECT_FALSE(s.cVideoOriginalgroesse->isChecked());
    EXPECT_EQ(s.eVideoBreite->value(), 400);
    s.cVideoOriginalgroesse->click();
    EXPECT_EQ(v.Originalgroesse, 1);
    EXPECT_EQ(s.eVideoBreite->value(), kBreite);
    EXPECT_EQ(s.eVideoHoehe->value(), kHoehe);
    EXPECT_FALSE(s.eVideoBreite->isEnabled());
    d.bok->click();
  });
}

// A clip above 2000 frames a second: no rate, no times, and play does not start.
TEST_F(VideoseiteDialog, ZuSchnellerClip) {
  Video(Clip("schnell.avi", {"riff", "size=64x48", "frames=10", "rate=3000"}));
  Bedienen([this](Teigenschaftenform&, TVideoseite& s, TVideo& v) {
    ASSERT_EQ(v.Bildanzahl(), 10);
    EXPECT_EQ(v.Player().Delay(), 0);
    EXPECT_EQ(T(s.lFPS), "- Frames pro Sek.");
    EXPECT_EQ(T(s.lFrames), "10 Frames; - s");
    EXPECT_EQ(T(s.lFrame), "Frame 0; - s");
    s.bPlay->click();
    EXPECT_FALSE(s.bPlay->isChecked());
    EXPECT_FALSE(s.VideoTimer->isActive());
    EXPECT_FALSE(v.Player().Active());
    s.bStepVor->click();
    EXPECT_EQ(T(s.lFrame), "Frame 1; - s");
    EXPECT_EQ(Gezeigt(), 1);
  });
}

// Files without frames: the box, the previous file again at its frame, the dialog again; cancel
// keeps the previous file.
TEST_F(VideoseiteDialog, UngueltigeDateien) {
  const std::string film = Film();
  struct Fall {
    const char* name;
    std::function<std::string(VideoseiteDialog&)> machen;
  };
  const Fall faelle[] = {
      {"Text",
       [](VideoseiteDialog& t) {
         const std::string p = t.ordner + "/text.avi";
         std::ofstream(p) << "kein Video\n";
         return p;
       }},
      {"Abgeschnitten",
       [&film](VideoseiteDialog& t) {
         const std::string p = t.ordner + "/kaputt.avi";
         fs::copy_file(film, p, fs::copy_options::overwrite_existing);
         fs::resize_file(p, 300);
         return p;
       }},
      {"Ordner",
       [](VideoseiteDialog& t) {
         const std::string p = t.ordner + "/ordner.avi";
         fs::create_directories(p);
         return p;
       }},
      {"Unlesbar",
       [](VideoseiteDialog& t) {
         const std::string p = t.Clip("gesperrt.avi", {"riff", "size=8x8", "frames=3"});
         fs::permissions(p, fs::perms::none);
         return p;
       }},
  };
  Video(film);
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // Root reads every file.
    if (std::string(fall.name) == "Unlesbar" && geteuid() == 0) continue;
    const std::string schlecht = fall.machen(*this);
    ui::Script::clear();
    ui::FileDialogScript::clear();
    Bedienen([&](Teigenschaftenform&, TVideoseite& s, TVideo& v) {
      s.tbVideoCounter->setValue(30);
      ui::FileDialogScript::queueOpen(QString::fromStdString(schlecht));
      ui::FileDialogScript::queueOpen(std::nullopt);
      s.bVideoZuweisen->click();
      ASSERT_EQ(ui::Script::boxes().size(), 1u);
      EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
                "Die Datei \"" + schlecht + "\" ist kein gültiges AVI-Video!");
      EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
      ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 2u);
      // The second dialog starts at the previous file.
      EXPECT_EQ(ui::FileDialogScript::openCalls()[1].initialFile.toStdString(), film);
      EXPECT_EQ(v.Dateiname, film);
      EXPECT_EQ(v.Bildanzahl(), 100);
      EXPECT_EQ(v.Player().Position(), 30);
      EXPECT_EQ(Gezeigt(), 30);
      EXPECT_EQ(T(s.lVideo), "Dateiname: film.avi");
    });
  }
}

// A saved project: a file from outside its folder is offered for copying; one whose name is
// there already is used from where it was chosen, unasked; one whose name differs only in case is
// another file, and the copy goes beside it under the chosen name; a failed copy says so and keeps
// the chosen path.
TEST_F(VideoseiteDialog, InsProjektverzeichnisKopieren) {
  enum Vorhanden { keine, gleich, andereSchreibung };  // a file already in the project's folder
  struct Fall {
    const char* name;
    Vorhanden vorhanden;
    bool ordnerFehlt;
    int antwort;
    bool gefragt, kopiert;
    const char* meldung;  // the box after the question
  };
  const Fall faelle[] = {
      {"Ja", keine, false, ui::IDYES, true, true, nullptr},
      {"Nein", keine, false, ui::IDNO, true, false, nullptr},
      {"SchonDa", gleich, false, ui::IDYES, false, false, nullptr},
      {"AndereSchreibung", andereSchreibung, false, ui::IDYES, true, true, nullptr},
      {"KopierenMisslingt", keine, true, ui::IDYES, true, false,
       "Das Video konnte nicht in das Projektverzeichnis kopiert werden."},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const std::string projekt = qubtest::makeTempDir(std::string("projekt") + fall.name);
    form->Projektverzeichnis = fall.ordnerFehlt ? projekt + "/fehlt" : projekt;
    form->Projektpfad = form->Projektverzeichnis + "/versuch.prj";
    const std::string quelle = Clip(std::string("Clip") + fall.name + ".avi",
                                    {"riff", "size=64x48", "frames=20", "rate=25"});
    const std::string name = fs::path(quelle).filename().string();
    const std::string ziel = projekt + "/" + name;
    // Another clip that was there before, of that name or of it in other case.
    std::string anderer;
    if (fall.vorhanden != keine) {
      anderer = fall.vorhanden == gleich ? ziel : projekt + "/" + InKleinbuchstaben(name);
      std::ofstream(anderer) << "x";
    }
    f->Elemente().AlleFreigeben();
    Video(Film());
    ui::Script::clear();
    ui::FileDialogScript::clear();
    ui::Script::queueAnswer(fall.antwort);
    Bedienen([&](Teigenschaftenform& d, TVideoseite& s, TVideo& v) {
      ui::FileDialogScript::queueOpen(QString::fromStdString(quelle));
      s.bVideoZuweisen->click();
      std::vector<std::string> texte;
      for (const ui::BoxRecord& b : ui::Script::boxes()) texte.push_back(b.text.toStdString());
      std::vector<std::string> erwartet;
      if (fall.gefragt)
        erwartet.push_back("Soll das zugewiesene Video \"" + name +
                           "\" in das Verzeichnis des aktuellen Projekts (\"" +
                           form->Projektverzeichnis + "\") kopiert werden?");
      if (fall.meldung) erwartet.push_back(fall.meldung);
      EXPECT_EQ(texte, erwartet);
      EXPECT_EQ(v.Dateiname, fall.kopiert ? ziel : quelle);
      EXPECT_EQ(fs::exists(ziel), fall.kopiert || fall.vorhanden == gleich);
      if (fall.kopiert) {
        EXPECT_TRUE(Inhalt(ziel) == Inhalt(quelle)) << "the copy differs from the clip";
      }
      // The clip that was there is left as it was.
      if (!anderer.empty()) {
        EXPECT_EQ(Inhalt(anderer), "x");
      }
      // The player keeps the file it opened.
      EXPECT_EQ(v.Player().FileName(), quelle);
      EXPECT_EQ(v.Bildanzahl(), 20);
      EXPECT_EQ(T(s.lVideo), "Dateiname: " + name);
      d.bok->click();
    });
  }
}

// "&Übernehmen" at frame 17, OK, the project saved and read back: the window shows frame 17.
TEST_F(VideoseiteDialog, StartframeUeberstehtDasProjekt) {
  const std::string projekt = qubtest::makeTempDir("projekt");
  form->Projektverzeichnis = projekt;
  form->Projektpfad = projekt + "/film.prj";
  // Without frames the dialog asks for the file as it becomes active.
  Video("");
  ui::Script::queueAnswer(ui::IDYES);
  ui::FileDialogScript::queueOpen(QString::fromStdString(Film()));
  Bedienen([&](Teigenschaftenform& d, TVideoseite& s, TVideo& v) {
    ASSERT_EQ(v.Dateiname, projekt + "/film.avi");
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    s.tbVideoCounter->setValue(17);
    s.bVideoStartFrameUebernehmen->click();
    s.bStepVor->click();
    d.bok->click();
  });
  EXPECT_EQ(Gezeigt(), 17);
  EXPECT_EQ(Erstes()->Startframe, 17);

  ASSERT_EQ(ProjektdateiSchreiben(*form, form->Projektpfad, true), 1);
  form->AusgabefensterListe.AlleEntfernen();
  form->TempdateienLoeschen();
  f = nullptr;
  ASSERT_EQ(ProjektdateiLesen(*form, form->Projektpfad, false), 1);
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  f = dynamic_cast<Tgedit*>(form->AusgabefensterListe.Element(0));
  ASSERT_NE(f, nullptr);
  TVideo* v = Erstes();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Startframe, 17);
  EXPECT_EQ(v->Dateiname, projekt + "/film.avi");
  EXPECT_EQ(v->Player().Position(), 17);
  // Reading leaves drawing locked for whoever shows the project afterwards.
  ZeichnenGesperrt = false;
  EXPECT_EQ(Gezeigt(), 17);
}

// "Neues V&ideo": the new element's dialog asks for the file at once; without one it ends with 2
// and the element is dropped, with one it is kept.
TEST_F(VideoseiteDialog, NeuesVideoAusDemMenue) {
  struct Fall {
    const char* name;
    bool mitDatei;
  };
  for (const Fall fall : {Fall{"Abbruch", false}, Fall{"MitDatei", true}}) {
    SCOPED_TRACE(fall.name);
    f->Elemente().AlleFreigeben();
    ui::FileDialogScript::clear();
    form->Projektverzeichnis = ordner;
    if (fall.mitDatei) ui::FileDialogScript::queueOpen(QString::fromStdString(Film()));
    auto* d = dynamic_cast<Teigenschaftenform*>(eigenschaftenform);
    ASSERT_NE(d, nullptr);
    std::unique_ptr<qubtest::Dialogbedienung> ok;
    if (fall.mitDatei)
      ok = std::make_unique<qubtest::Dialogbedienung>([](Teigenschaftenform& dlg) {
        ASSERT_TRUE(dlg.bok->isEnabled());
        dlg.bok->click();
      });
    form->Menueleiste->Aktion("mVideo")->trigger();
    ASSERT_EQ(f->Werkzeug(), etVideo);
    Klicken(f, {60, 70});
    ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 1u);
    EXPECT_EQ(ui::FileDialogScript::openCalls()[0].initialFile.toStdString(), ordner + "/*.avi");
    EXPECT_EQ(d->result(), fall.mitDatei ? 1 : 2);
    EXPECT_FALSE(d->isVisible());
    ASSERT_EQ(f->Elemente().Anzahl(), fall.mitDatei ? 1 : 0);
    if (fall.mitDatei) {
      EXPECT_TRUE(ok->gelaufen());
      EXPECT_EQ(Erstes()->Dateiname, ordner + "/film.avi");
      EXPECT_EQ(Erstes()->Bildanzahl(), 100);
    }
  }
}

}  // namespace
}  // namespace qubra
