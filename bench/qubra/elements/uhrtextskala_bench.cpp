// One scale drawn as in every run step: 25 labelled ticks with its unit and name; and one clock
// whose hand follows a changing value.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdlib>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/uhrtextskala.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;

namespace {

void SkalaZeichnen(benchmark::State& state) {
  TFensterattrappe fenster;
  auto* bezug = new TLinie({10, 10}, {20, 20}, FarbeSchwarz, FarbeSchwarz, false, &fenster);
  bezug->Name = "L";
  bezug->VerbindungP1->Art = vaAbsolut;
  bezug->VerbindungP1->XSkala = platform::Real48::fromDouble(2);  // a tick every 40 pixels
  bezug->VerbindungP1->NullpunktX = 20;
  bezug->VerbindungP1->XSkalierungsvariable = "x";
  fenster.liste.Hinzufuegen(bezug);
  auto* skala = new TSkala({20, 100}, {980, 120}, FarbeSchwarz, FarbeWeiss, false, &fenster);
  skala->Bezugsname = "L";
  fenster.liste.Hinzufuegen(skala);
  skala->BezugAktualisieren();
  QImage bild(1000, 200, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(bild);
  for (auto _ : state) {
    skala->Ausradieren(dc);
    skala->Zeichnen(dc);
  }
}
BENCHMARK(SkalaZeichnen)->Unit(benchmark::kMicrosecond);

// The baseline: a plain QPainter erasing the band and drawing the same 25 ticks and labels.
void QPainterSkala(benchmark::State& state) {
  QImage bild(1000, 200, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&bild);
    p.fillRect(QRect(20, 100, 961, 21), Qt::white);
    p.drawLine(20, 100, 980, 100);
    for (int i = 0; i < 25; ++i) {
      const int x = 20 + 40 * i;
      p.drawLine(x, 100, x, 108);
      p.drawText(QRect(x - 20, 108, 40, 12), Qt::AlignHCenter, QString::number(i));
    }
  }
}
BENCHMARK(QPainterSkala)->Unit(benchmark::kMicrosecond);

void UhrZeichnen(benchmark::State& state) {
  TFensterattrappe fenster;
  TUhr uhr({100, 100}, {100, 40}, FarbeSchwarz, FarbeGelb, false, &fenster);
  std::uint8_t wert[6];
  uhr.VerbindungP2->XWertZeiger = wert;
  uhr.VerbindungP2->XFaktor = platform::Real48::fromDouble(60);
  QImage bild(200, 200, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(bild);
  double t = 0;
  for (auto _ : state) {
    platform::Real48::fromDouble(t).write(wert);
    t += 0.25;
    uhr.Ausradieren(dc);
    uhr.NachlaeuferBerechnen();
    uhr.Zeichnen(dc);
  }
}
BENCHMARK(UhrZeichnen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The labels' fonts need the application.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
