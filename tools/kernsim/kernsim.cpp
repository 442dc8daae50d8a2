// kernsim <main window> <steps> [<variables> [com|maus <port> <requests> [<interval>]]]
// Announces itself with wm_qubra_startmess, waits for wm_KernStarten, then sends <steps> output
// steps of <variables> scalars (default 2): variable j of step k is (j + 1) * (k / 2), so every
// value repeats once. After the first step it reads slider 1 and a COM value and checks that
// both answers arrived before the request returned. With "com" or "maus" it then selects store 1
// of the port (a mouse with the sampling interval when given) and sends <requests> value
// requests of the port, printing each answer on a line ("<value>" or "<x> <y>"). Ends with
// wm_qubra_endmess and waits for wm_terminateKern. Exit code 0 when everything answered as it
// should.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/real48.h"
#include "qubra/base/nachrichten.h"
#include "runtime/qubmess/qubmess.h"

namespace {

// The main window's numbers, as the core program's template declares them.
using qubra::wm_fastterminateKern;
using qubra::wm_kern_getcomvalue_receive;
using qubra::wm_kern_GetSeriellMausValue_Receive;
using qubra::wm_kern_vorb_seriell;
using qubra::wm_kern_Vorb_SeriellMaus;
using qubra::wm_KernStarten;
using qubra::wm_qubra_endmess;
using qubra::wm_qubra_getcomvalue;
using qubra::wm_qubra_getdata;
using qubra::wm_qubra_GetSeriellMausValue;
using qubra::wm_qubra_gschieber;
using qubra::wm_qubra_rschieber;
using qubra::wm_qubra_SetSeriellMausInterval;
using qubra::wm_qubra_startmess;
using qubra::wm_terminateKern;

struct Api {
  decltype(&qm_CreateWindow) CreateWindow;
  decltype(&qm_SendMessage) SendMessage;
  decltype(&qm_PostMessage) PostMessage;
  decltype(&qm_GetMessage) GetMessage;
  decltype(&qm_PeekMessage) PeekMessage;
  decltype(&qm_DispatchMessage) DispatchMessage;
  decltype(&qm_RegisterClipboardFormat) RegisterClipboardFormat;
  decltype(&qm_OpenClipboard) OpenClipboard;
  decltype(&qm_EmptyClipboard) EmptyClipboard;
  decltype(&qm_SetClipboardData) SetClipboardData;
  decltype(&qm_CloseClipboard) CloseClipboard;
  decltype(&qm_PostQuitMessage) PostQuitMessage;
};
Api api;

bool gestartet = false, beenden = false, comAntwort = false, mausAntwort = false;
uint16_t antwortW = 0;
int32_t antwortL = 0;

int32_t wndproc(uint16_t hwnd, uint16_t msg, uint16_t w, int32_t l) {
  (void)hwnd;
  if (msg == wm_KernStarten) gestartet = true;
  if (msg == wm_terminateKern || msg == wm_fastterminateKern) {
    beenden = true;
    api.PostQuitMessage(0);
  }
  if (msg == wm_kern_getcomvalue_receive) comAntwort = true;
  if (msg == wm_kern_GetSeriellMausValue_Receive) mausAntwort = true;
  if (msg == wm_kern_getcomvalue_receive || msg == wm_kern_GetSeriellMausValue_Receive) {
    antwortW = w;
    antwortL = l;
  }
  return 0;
}

template <class F>
void load(void* lib, F& f, const char* name) {
  f = reinterpret_cast<F>(::dlsym(lib, name));
  if (!f) {
    std::fprintf(stderr, "kernsim: %s missing\n", name);
    std::exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const auto main = static_cast<uint16_t>(std::strtoul(argv[1], nullptr, 0));
  const long steps = std::strtol(argv[2], nullptr, 10);
  const int vars = argc > 3 ? std::atoi(argv[3]) : 2;

  // Loaded by name from the program folder, as the core program does.
  std::string self = argv[0];
  const std::string dir = self.substr(0, self.rfind('/'));
  const char* binDir = std::getenv("QUB_BIN_DIR");
  std::string path = std::string(binDir ? binDir : dir) + "/qubmess.dll";
  void* lib = ::dlopen(path.c_str(), RTLD_NOW);
  if (!lib) {
    std::fprintf(stderr, "kernsim: %s\n", ::dlerror());
    return 3;
  }
  load(lib, api.CreateWindow, "qm_CreateWindow");
  load(lib, api.SendMessage, "qm_SendMessage");
  load(lib, api.PostMessage, "qm_PostMessage");
  load(lib, api.GetMessage, "qm_GetMessage");
  load(lib, api.PeekMessage, "qm_PeekMessage");
  load(lib, api.DispatchMessage, "qm_DispatchMessage");
  load(lib, api.RegisterClipboardFormat, "qm_RegisterClipboardFormat");
  load(lib, api.OpenClipboard, "qm_OpenClipboard");
  load(lib, api.EmptyClipboard, "qm_EmptyClipboard");
  load(lib, api.SetClipboardData, "qm_SetClipboardData");
  load(lib, api.CloseClipboard, "qm_CloseClipboard");
  load(lib, api.PostQuitMessage, "qm_PostQuitMessage");

  const uint16_t self_ = api.CreateWindow("TKern", "kern", wndproc);
  const uint16_t format = api.RegisterClipboardFormat("cf_qubra");
  if (!self_ || !format) return 4;
  api.PostMessage(main, wm_qubra_startmess, self_, 0);
  qm_msg m;
  while (!gestartet && !beenden && api.GetMessage(&m, 0, 0, 0)) api.DispatchMessage(&m);
  if (beenden) return 5;

  int fehler = 0;
  std::vector<uint8_t> block(6 * vars);
  for (long k = 0; k < steps && !beenden; ++k) {
    for (int j = 0; j < vars; ++j)
      platform::Real48::fromDouble((j + 1) * static_cast<double>(k / 2))
          .write(block.data() + 6 * j);
    if (!api.OpenClipboard(self_)) return 6;
    api.EmptyClipboard();
    api.SetClipboardData(format, block.data(), static_cast<uint32_t>(block.size()));
    api.CloseClipboard();
    api.SendMessage(main, wm_qubra_getdata, 0, 0);
    if (k == 0) {
      api.SendMessage(main, wm_qubra_rschieber, 1, 0);
      // The slider value was posted before the request returned.
      if (!api.PeekMessage(&m, self_, wm_qubra_gschieber, wm_qubra_gschieber, 1)) fehler |= 1;
      api.SendMessage(main, wm_qubra_getcomvalue, 1, 0);
      if (!comAntwort) fehler |= 2;
    }
  }
  if (argc > 6 && !beenden) {
    const bool maus = std::string(argv[4]) == "maus";
    const auto port = static_cast<uint16_t>(std::atoi(argv[5]));
    const long anfragen = std::strtol(argv[6], nullptr, 10);
    api.SendMessage(main, maus ? wm_kern_Vorb_SeriellMaus : wm_kern_vorb_seriell, port, 1);
    if (maus && argc > 7)
      api.SendMessage(main, wm_qubra_SetSeriellMausInterval, port, std::atoi(argv[7]));
    for (long k = 0; k < anfragen && !beenden; ++k) {
      comAntwort = mausAntwort = false;
      api.SendMessage(main, maus ? wm_qubra_GetSeriellMausValue : wm_qubra_getcomvalue, port, 0);
      if (!(maus ? mausAntwort : comAntwort)) {
        fehler |= 4;
        break;
      }
      if (maus)
        std::printf("%d %d\n", static_cast<int16_t>(antwortW), antwortL);
      else
        std::printf(
            "%.17g\n",
            platform::Real48::fromMessage(antwortW, static_cast<uint32_t>(antwortL)).toDouble());
    }
    std::fflush(stdout);
  }
  api.PostMessage(main, wm_qubra_endmess, 0, 0);
  while (!beenden && api.GetMessage(&m, 0, 0, 0)) api.DispatchMessage(&m);
  return fehler ? 10 + fehler : 0;
}
