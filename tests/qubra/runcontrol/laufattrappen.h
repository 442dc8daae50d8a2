// Stand-ins that run-control tests share: an output window with sliders, and a core-program
// window of the test's own that records what it is sent.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/messages/window.h"
#include "qubra/base/lvutils.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

namespace qubtest {

struct Element : qubra::TListenobjekt {};

struct Fenster : qubra::TListenobjekt, qubra::TAusgabefensterAblauf {
  std::vector<std::pair<std::string, qubra::TListenobjekt*>> schieber;
  std::vector<bool> freigaben;
  int abschnitte = 0;
  std::vector<std::pair<std::string, qubra::TListenobjekt*>> Schieberelemente() const override {
    return schieber;
  }
  void SchieberFreigeben(bool unten) override { freigaben.push_back(unten); }
  void GraphenNeuerAbschnitt() override { ++abschnitte; }
};

// Records what run control sends and posts to the core program; `antwort` runs inside a sent
// message, as the core program's own messages back do.
struct Kernfenster {
  using Nachricht =
      std::tuple<platform::messages::UINT, platform::messages::WPARAM, platform::messages::LPARAM>;
  std::vector<Nachricht> nachrichten;
  std::function<void(platform::messages::UINT)> antwort;
  platform::messages::HWND handle = 0;
  Kernfenster() {
    handle = platform::messages::createWindow(
        "TKern", "",
        [this](platform::messages::HWND, platform::messages::UINT m, platform::messages::WPARAM w,
               platform::messages::LPARAM l) {
          nachrichten.emplace_back(m, w, l);
          if (antwort) antwort(m);
          return platform::messages::LRESULT{0};
        });
  }
  ~Kernfenster() { platform::messages::destroyWindow(handle); }
  int anzahl(platform::messages::UINT m) const {
    return static_cast<int>(std::count_if(nachrichten.begin(), nachrichten.end(),
                                          [m](const auto& n) { return std::get<0>(n) == m; }));
  }
};

}  // namespace qubtest
