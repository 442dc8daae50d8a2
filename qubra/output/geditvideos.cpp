#include "qubra/output/geditvideos.h"

#include <algorithm>

#include "platform/video/aviplayer.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/output/geditablauf.h"

namespace qubra {

namespace {

TVideo* AlsVideo(TAnimationselement* e) {
  return e && e->Typ == etVideo ? dynamic_cast<TVideo*>(e) : nullptr;
}

template <class F>
void JedesVideo(TGeditAblauf& a, F f) {
  for (int i = 0; i < a.Elemente.Anzahl(); ++i)
    if (TVideo* v = AlsVideo(a.Elemente.ElementAls<TAnimationselement>(i))) f(*v);
}

// Each shown video with frames: advanced when asked, its frame into the work bitmap, and the
// background's non-white pixels over it, so that pictures, grid and static elements lie in
// front of the video.
void VideosZeichnen(TGeditAblauf& a, bool weiterschalten) {
  JedesVideo(a, [&](TVideo& v) {
    if (v.Bildanzahl() <= 0 || !v.Sichtbar || !a.Gezeigt(v)) return;
    if (weiterschalten) v.Weiterschalten();
    v.FrameZeichnen(a.ArbeitsDC());
    a.TransparentKopieren(a.ArbeitsDC(), a.HintergrundDC(), v.Framerechteck());
  });
}

void VideosZuruecksetzen(TGeditAblauf& a) {
  JedesVideo(a, [](TVideo& v) { v.PositionSetzen(v.Startframe); });
}

void VideosFuerAblauf(TGeditAblauf& a) {
  JedesVideo(a, [](TVideo& v) {
    v.PositionSetzen(v.Startframe);
    v.Bildschritt = 1.0L;
  });
}

// `intervall`: milliseconds of model time per step; the player's `Delay`: milliseconds per
// frame. A delay below 1 (a rate above 1000 frames a second, or one the player could not
// compute) gives no step width: the video keeps its step.
void VideoIntervallSetzen(TGeditAblauf& a, long double intervall) {
  JedesVideo(a, [&](TVideo& v) {
    if (v.Bildanzahl() <= 0) return;
    const int delay = v.Player().Delay();
    if (delay < 1) return;
    v.Bildschritt = std::max(intervall / delay, 0.0L);
  });
}

}  // namespace

void GeditVideosAnbinden() {
  GeditErweiterungen.VideosZeichnen = VideosZeichnen;
  GeditErweiterungen.VideosZuruecksetzen = VideosZuruecksetzen;
  GeditErweiterungen.VideosFuerAblauf = VideosFuerAblauf;
  GeditErweiterungen.VideoIntervallSetzen = VideoIntervallSetzen;
  GeditErweiterungen.VideoFrameanzahl = [](TAnimationselement& e) -> std::int32_t {
    const TVideo* v = AlsVideo(&e);
    return v ? v->Bildanzahl() : 0;
  };
  GeditErweiterungen.VideoPositionSetzen = [](TAnimationselement& e, std::int32_t frame) {
    if (TVideo* v = AlsVideo(&e)) v->PositionSetzen(frame);
  };
}

}  // namespace qubra
