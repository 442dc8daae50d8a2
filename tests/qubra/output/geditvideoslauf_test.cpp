// Real core programs without dt drive a video element of a buffered output window: the frame
// each step shows (read from the work bitmap's pixels), the step width from the program's
// interval, the commanded frame, the start frame after the run, and a background picture that
// lies in front of the video.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "platform/video/aviplayer.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/platform/video/aviclips.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

constexpr TPunkt kOrt{20, 30};
constexpr int kBreite = 64, kHoehe = 48;

// An output window that reads the frame its work bitmap shows after each step.
class Videofenster : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    frames.push_back(Gezeigt());
  }
  int Gezeigt() {
    return aviclips::frameNumber(Ablauf().Arbeitsbitmap, kOrt.x, kOrt.y, kBreite, kHoehe);
  }
  std::vector<int> frames;
};

class GeditVideosLauf : public qubtest::Ausgabelauffixture {
 protected:
  // The program's loop around these lines, six output steps of x.
  void Programm(const std::vector<std::string>& vorher, const std::vector<std::string>& imSchritt) {
    qubtest::Zeilen programm = vorher;
    for (const char* z : {"x = 0", "for i = 1 to 6 do", "begin", "  x = i"}) programm.push_back(z);
    for (const std::string& z : imSchritt) programm.push_back("  " + z);
    programm.push_back("  Ausgabe(x)");
    programm.push_back("end");
    ASSERT_TRUE(qubtest::LaufdateienSchreiben(
        programm, {qubtest::datZeile("x", "", "0", "10", "", "0", "10", "0")}));
  }
  std::string Clip(const std::string& rate) {
    const std::string pfad = qubtest::scratchDir() + "/film.avi";
    EXPECT_TRUE(aviclips::make(qubtest::binDir(), pfad,
                               {"riff", "size=64x48", "frames=60", "rate=" + rate}));
    return pfad;
  }
  TVideo* Video(Tgedit* f, const std::string& datei, std::int32_t startframe) {
    auto* v = new TVideo(kOrt, kOrt, FarbeSchwarz, FarbeWeiss, false, f);
    v->Name = "Film";
    v->Dateiname = datei;
    v->Startframe = startframe;
    EXPECT_TRUE(v->VideoOeffnen());
    f->Elemente().Hinzufuegen(v);
    return v;
  }
};

struct TVideofall {
  const char* name;
  std::vector<std::string> vorher, imSchritt;
  const char* rate;  // 10: 100 ms a frame; 3000: below 1 ms, the player's Delay is 0
  std::int32_t startframe;
  std::vector<int> frames;
};

const TVideofall kVideofaelle[] = {
    {"OhneDt", {}, {}, "10", 0, {1, 2, 3, 4, 5, 6}},
    {"AbStartframe", {}, {}, "10", 5, {6, 7, 8, 9, 10, 11}},
    {"DoppeltesDelay", {"Video_Intervall(0.2)"}, {}, "10", 0, {2, 4, 6, 8, 10, 12}},
    {"DelayNull", {"Video_Intervall(0.2)"}, {}, "3000", 0, {1, 2, 3, 4, 5, 6}},
    {"VideoFrame25",
     {},
     {"if i = 3 then Video_Frame('Film', 25)"},
     "10",
     0,
     {1, 2, 26, 27, 28, 29}},
    {"Grenzen",
     {"Video_Intervall(0)"},
     {"if i = 2 then Video_Frame('Film', -3)", "if i = 4 then Video_Frame('Film', 1000000000)"},
     "10",
     10,
     {10, 0, 0, 59, 59, 59}},
};

class GeditVideosFaelle : public GeditVideosLauf,
                          public ::testing::WithParamInterface<TVideofall> {};

// Without dt the video advances one frame a step; the program's interval sets the frames per
// step from the player's milliseconds per frame, unless the player has none; a commanded frame
// is clamped to the stream and the next step continues from it. After the run, edit mode shows
// the start frame.
TEST_P(GeditVideosFaelle, FrameJeSchritt) {
  const TVideofall& fall = GetParam();
  Programm(fall.vorher, fall.imSchritt);
  auto* f = Ausgabefenster<Videofenster>(true);
  TVideo* v = Video(f, Clip(fall.rate), fall.startframe);
  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;
  EXPECT_EQ(f->frames, fall.frames) << qubtest::KernLog();
  f->EditierenEinschalten();
  EXPECT_EQ(v->Player().Position(), fall.startframe);
  EXPECT_EQ(f->Gezeigt(), fall.startframe);
}

INSTANTIATE_TEST_SUITE_P(Faelle, GeditVideosFaelle, ::testing::ValuesIn(kVideofaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the background is not white, it lies in front of the video; elsewhere the frame shows.
TEST_F(GeditVideosLauf, HintergrundbildVorDemVideo) {
  Programm({}, {});
  auto* f = Ausgabefenster<Videofenster>(true);
  Video(f, Clip("10"), 0);
  QImage hintergrund(200, 200, QImage::Format_RGB32);
  hintergrund.fill(Qt::white);
  // Covers the video's left half.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < kOrt.x + kBreite / 2; ++x) hintergrund.setPixel(x, y, qRgb(0, 128, 0));
  f->Ablauf().Hintergrundbild = hintergrund;
  f->Ablauf().HintergrundbildZustand = 1;
  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;
  const QImage& bild = f->Ablauf().Arbeitsbitmap;
  for (int x : {kOrt.x + 2, kOrt.x + kBreite / 2 - 1})
    EXPECT_EQ(bild.pixel(x, kOrt.y + kHoehe / 2) & 0xFFFFFF, qRgb(0, 128, 0) & 0xFFFFFFu);
  // The right half shows the last frame (6): bit 1 set, bits 3 and 2 ... as the pattern holds.
  for (int c : {2, 3}) {
    const QRgb p = bild.pixel(kOrt.x + (2 * c + 1) * kBreite / 8, kOrt.y + kHoehe / 8);
    EXPECT_EQ(p & 0xFFFFFF,
              aviclips::patternColour(6, (2 * c + 1) * kBreite / 8, kHoehe / 8, kBreite, kHoehe) &
                  0xFFFFFFu);
  }
}

}  // namespace
}  // namespace qubra
