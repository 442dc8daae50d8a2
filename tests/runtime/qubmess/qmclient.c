/* A core program in miniature, in plain C over qubmess.dll loaded by name:
 * qmclient <test window> <folder of qubmess.dll> */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/qubmess/qubmess.h"

#define STEP (QM_WM_USER + 40)      /* sent to us: output step; gives the main side's result + 1 */
#define GETDATA (QM_WM_USER + 41)   /* we send it after filling the clipboard */
#define ASK (QM_WM_USER + 42)       /* sent to us: we send REQUEST, the reply comes inside it */
#define REQUEST (QM_WM_USER + 43)
#define ANSWER (QM_WM_USER + 44)    /* the reply message sent to us */
#define SLIDER (QM_WM_USER + 46)    /* posted to us: read a slider like rschieber/gschieber */
#define RSCHIEBER (QM_WM_USER + 48)
#define GSCHIEBER (QM_WM_USER + 47)
#define SLIDERVALUE (QM_WM_USER + 49)
#define READY (QM_WM_USER + 1)
#define TIMERTEST (QM_WM_USER + 50) /* sent: a 10 ms timer must tick; gives 1 */
#define EVENTTEST (QM_WM_USER + 51) /* sent: set the event named "qm-ereignis" */
#define QUIT (QM_WM_USER + 52)
#define FIND (QM_WM_USER + 53)      /* sent: FindWindow("TMSGTEST") */
#define ECHO (QM_WM_USER + 54)      /* posted to us: we post ECHOED with the same parameters */
#define ECHOED (QM_WM_USER + 55)

/* Filled by LOAD from the library's qm_-prefixed exports; they stay null until main has loaded all
   of them, so proc can only work once main has reached its message loop. */
static uint16_t (*CreateWindowP)(const char*, const char*, qm_wndproc);
static int32_t (*DestroyWindowP)(uint16_t);
static uint16_t (*FindWindowP)(const char*, const char*);
static int32_t (*SendMessageP)(uint16_t, uint16_t, uint16_t, int32_t);
static int32_t (*PostMessageP)(uint16_t, uint16_t, uint16_t, int32_t);
static int32_t (*GetMessageP)(qm_msg*, uint16_t, uint16_t, uint16_t);
static int32_t (*TranslateMessageP)(const qm_msg*);
static int32_t (*DispatchMessageP)(const qm_msg*);
static void (*PostQuitMessageP)(int32_t);
static uint16_t (*SetTimerP)(uint16_t, uint16_t, uint32_t);
static int32_t (*KillTimerP)(uint16_t, uint16_t);
static uint16_t (*RegisterClipboardFormatP)(const char*);
static int32_t (*OpenClipboardP)(uint16_t);
static int32_t (*CloseClipboardP)(void);
static int32_t (*EmptyClipboardP)(void);
static int32_t (*SetClipboardDataP)(uint16_t, const void*, uint32_t);
static int32_t (*CreateEventP)(const char*, int32_t, int32_t, int32_t*);
static int32_t (*SetEventP)(int32_t);
static int32_t (*CloseHandleP)(int32_t);

/* mainWindow is the test's window from argv[1], and self is the window created here. answerW and
   answerL hold the payload of the last ANSWER. ASK resets them to zero before each request. */
static uint16_t mainWindow;
static uint16_t self;
static uint16_t answerW;
static int32_t answerL;

/* Window procedure for self. For a sent message, its return value is what the sender's SendMessage
   gets back. */
static int32_t proc(uint16_t hwnd, uint16_t msg, uint16_t wParam, int32_t lParam) {
  (void)hwnd;
  switch (msg) {
    case STEP: {
      unsigned char block[1536];
      /* Byte i is (i*13 + lParam) cut to 8 bits. For example, lParam 9 gives byte 0 = 9 and byte 1
         = 22. The test rebuilds the same pattern to check the block. */
      for (int i = 0; i < 1536; ++i) block[i] = (unsigned char)(i * 13 + lParam);
      /* The test registers "CF_QUBRA" in upper case and expects to read this block under its own
         id. */
      uint16_t cf = RegisterClipboardFormatP("cf_qubra");
      /* A failed open gives -1, which the test's expected 41 rejects. */
      if (!OpenClipboardP(self)) return -1;
      EmptyClipboardP();
      SetClipboardDataP(cf, block, sizeof block);
      CloseClipboardP();
      /* GETDATA is sent only after CloseClipboard, so the main side can open the clipboard itself.
         Its result comes back raised by one: the test's handler returns 40, and the test expects
         41. */
      return SendMessageP(mainWindow, GETDATA, 0, 0) + 1;
    }
    /* The main side answers REQUEST by sending ANSWER back to us while REQUEST is still pending.
       proc is therefore re-entered for ANSWER before SendMessageP returns. Any result other than 5
       means the exchange failed and gives -1. */
    case ASK:
      answerW = 0;
      answerL = 0;
      if (SendMessageP(mainWindow, REQUEST, wParam, lParam) != 5) return -1;
      return answerL + answerW; /* the reply has arrived before the request returned */
    case ANSWER:
      /* The parameters arrive already cut to 16 bits. The test sends wParam 0x10081 and lParam -5,
         so ASK returns 0x81 + (-5) = 124. */
      answerW = wParam;
      answerL = lParam;
      return 0;
    case SLIDER: {
      qm_msg m;
      /* wParam 3 is added by the test's handler to its slider value. GetMessage is filtered to
         GSCHIEBER alone, so the unrelated WM_USER+99 that the test posts first stays queued and is
         not consumed here. */
      SendMessageP(mainWindow, RSCHIEBER, 3, 0);
      /* Any result but 1 (quit or failure) abandons the read without posting a value. */
      if (GetMessageP(&m, self, GSCHIEBER, GSCHIEBER) != 1) return 0;
      PostMessageP(mainWindow, SLIDERVALUE, m.wParam, m.lParam);
      return 0;
    }
    case TIMERTEST: {
      qm_msg m;
      /* Timer id 7 with 10 ms. The wait accepts only WM_TIMER, and ok also requires that the tick
         carries id 7. */
      SetTimerP(self, 7, 10);
      int ok = GetMessageP(&m, self, QM_WM_TIMER, QM_WM_TIMER) == 1 && m.wParam == 7;
      KillTimerP(self, 7);
      return ok;
    }
    case EVENTTEST: {
      int32_t existed = 0;
      /* existed must come back set, so the test has to create "qm-ereignis" before sending
         EVENTTEST. CloseHandle runs on every path. */
      int32_t ev = CreateEventP("qm-ereignis", 0, 0, &existed);
      int32_t ok = ev && existed && SetEventP(ev);
      CloseHandleP(ev);
      return ok;
    }
    case FIND:
      /* The test compares this result with its own window, created with class "TMsgTest". */
      return FindWindowP("TMSGTEST", NULL);
    case ECHO:
      PostMessageP(mainWindow, ECHOED, wParam, lParam);
      return 0;
    case QUIT:
      /* Quit code 5 becomes the WM_QUIT wParam, and main returns it as the exit code. The test
         waits for exactly 5. */
      PostQuitMessageP(5);
      return 0;
    default:
      return 0;
  }
}

/* Resolves qm_<name> into <name>P. The store goes through void** so the object pointer from dlsym
   lands in a function pointer. Any missing symbol ends the program with 4. */
#define LOAD(name)                                               \
  do {                                                           \
    *(void**)(&name##P) = dlsym(lib, "qm_" #name);               \
    if (!name##P) {                                              \
      fprintf(stderr, "missing qm_%s\n", #name);                 \
      return 4;                                                  \
    }                                                            \
  } while (0)

int main(int argc, char** argv) {
  /* Exit codes: 2 too few arguments, 3 library not loaded, 4 missing export, 5 window not created,
     6 GetMessage error, otherwise the quit code. */
  if (argc < 3) return 2;
  char path[4096];
  snprintf(path, sizeof path, "%s/qubmess.dll", argv[2]);
  void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "%s\n", dlerror());
    return 3;
  }
  LOAD(CreateWindow);
  LOAD(DestroyWindow);
  LOAD(FindWindow);
  LOAD(SendMessage);
  LOAD(PostMessage);
  LOAD(GetMessage);
  LOAD(TranslateMessage);
  LOAD(DispatchMessage);
  LOAD(PostQuitMessage);
  LOAD(SetTimer);
  LOAD(KillTimer);
  LOAD(RegisterClipboardFormat);
  LOAD(OpenClipboard);
  LOAD(CloseClipboard);
  LOAD(EmptyClipboard);
  LOAD(SetClipboardData);
  LOAD(CreateEvent);
  LOAD(SetEvent);
  LOAD(CloseHandle);
  /* Base 0 accepts decimal or 0x-prefixed hex. The test passes decimal. */
  mainWindow = (uint16_t)strtoul(argv[1], NULL, 0);
  self = CreateWindowP("TKernFenster", "Kern", proc);
  if (!self) return 5;
  /* READY carries our handle in wParam. The test's pump loop takes kern from it. */
  PostMessageP(mainWindow, READY, self, 0);
  qm_msg m;
  int32_t rc;
  /* A filter of 0,0,0 takes every message. The loop ends on 0 (WM_QUIT) or any other non-1 result. */
  while ((rc = GetMessageP(&m, 0, 0, 0)) == 1) {
    TranslateMessageP(&m);
    DispatchMessageP(&m);
  }
  DestroyWindowP(self);
  /* m still holds the WM_QUIT message here, so its wParam is the code given to PostQuitMessage. */
  return rc == 0 ? (int)m.wParam : 6;
}
