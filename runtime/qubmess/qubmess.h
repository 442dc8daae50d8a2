/* qubmess.dll: the window-message runtime of the core program.
 *
 * A plain C ABI (cdecl) over the session's message transport, loaded by name ("qubmess.dll")
 * by kern.exe. All strings are NUL-terminated CP1252. Types follow the 16-bit window system
 * the core program was written for: window handles, message numbers and wParam are 16 bits,
 * lParam and results 32 bits. A wParam wider than 16 bits sent by another program arrives
 * with its low 16 bits; message numbers above 0xFFFF never reach the core program.
 *
 * Booleans are int32_t, nonzero for true. Every call belongs to the thread that first used
 * the library; only qm_PostMessage to a window of the same process may come from other threads.
 */
#ifndef QUBMESS_H
#define QUBMESS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QUBMESS_BUILD)
#define QM_API __attribute__((visibility("default")))
#else
#define QM_API
#endif

#define QM_HWND_BROADCAST 0xFFFF
#define QM_WM_DESTROY 0x0002
#define QM_WM_QUIT 0x0012
#define QM_WM_TIMER 0x0113
#define QM_WM_USER 0x0400
#define QM_PM_NOREMOVE 0
#define QM_PM_REMOVE 1
#define QM_WAIT_OBJECT_0 0
#define QM_WAIT_TIMEOUT 0x102
#define QM_WAIT_FAILED (-1)

/* The window procedure: called for messages sent to the window (also from other processes,
 * while this process is inside qm_SendMessage, qm_GetMessage, qm_PeekMessage or
 * qm_WaitMessage) and by qm_DispatchMessage for posted ones. */
typedef int32_t (*qm_wndproc)(uint16_t hwnd, uint16_t msg, uint16_t wParam, int32_t lParam);

/* A message as qm_GetMessage / qm_PeekMessage give it. Fixed offsets, 20 bytes, the same
 * whether the Pascal side declares it packed or aligned. */
typedef struct qm_msg {
  uint16_t hwnd;     /* offset 0 */
  uint16_t message;  /* 2 */
  uint16_t wParam;   /* 4 */
  uint16_t reserved; /* 6, 0 */
  int32_t lParam;    /* 8 */
  uint32_t time;     /* 12, milliseconds of the monotonic clock */
  int16_t ptX;       /* 16, 0 */
  int16_t ptY;       /* 18, 0 */
} qm_msg;

/* Windows. A window is top-level: found by qm_FindWindow, reached by broadcasts.
 * qm_CreateWindow gives 0 when no handle is free. qm_DestroyWindow calls the procedure with
 * WM_DESTROY, then drops the window, its queued messages and timers. */
QM_API uint16_t qm_CreateWindow(const char* className, const char* title, qm_wndproc proc);
QM_API int32_t qm_DestroyWindow(uint16_t hwnd);
QM_API int32_t qm_IsWindow(uint16_t hwnd);
QM_API int32_t qm_SetWindowText(uint16_t hwnd, const char* title);
/* Class (and title, unless NULL) compared without case; 0 when none. */
QM_API uint16_t qm_FindWindow(const char* className, const char* title);

/* Messages. qm_SendMessage waits for the result; 0 for an unknown or dead window or when the
 * receiver ends meanwhile. QM_HWND_BROADCAST posts to every top-level window instead. */
QM_API int32_t qm_SendMessage(uint16_t hwnd, uint16_t msg, uint16_t wParam, int32_t lParam);
QM_API int32_t qm_PostMessage(uint16_t hwnd, uint16_t msg, uint16_t wParam, int32_t lParam);
/* Filters: hwnd 0 any window; msgMin = msgMax = 0 any message. Returns 0 for WM_QUIT, else 1. */
QM_API int32_t qm_GetMessage(qm_msg* msg, uint16_t hwnd, uint16_t msgMin, uint16_t msgMax);
QM_API int32_t qm_PeekMessage(qm_msg* msg, uint16_t hwnd, uint16_t msgMin, uint16_t msgMax,
                              uint16_t removeFlags);
/* Waits for a message at most timeoutMs (-1: no limit); nonzero when one is there. */
QM_API int32_t qm_WaitMessage(int32_t timeoutMs);
QM_API int32_t qm_TranslateMessage(const qm_msg* msg); /* nothing to translate: 0 */
QM_API int32_t qm_DispatchMessage(const qm_msg* msg);
QM_API void qm_PostQuitMessage(int32_t exitCode);

/* Timers: WM_TIMER with wParam = id every elapseMs. With hwnd 0 a new id is returned. */
QM_API uint16_t qm_SetTimer(uint16_t hwnd, uint16_t id, uint32_t elapseMs);
QM_API int32_t qm_KillTimer(uint16_t hwnd, uint16_t id);

/* Registered names: the same number (0xC000..) for the same name, compared without case, in
 * every process of the session; 0 on failure. */
QM_API uint16_t qm_RegisterWindowMessage(const char* name);
QM_API uint16_t qm_RegisterClipboardFormat(const char* name);

/* The shared clipboard. Open fails while another process has it open; the others need it
 * open. qm_GetClipboardData copies at most bufSize bytes and returns the size of the data
 * (-1 when the format is not there); call it with bufSize 0 to learn the size. */
QM_API int32_t qm_OpenClipboard(uint16_t hwnd);
QM_API int32_t qm_CloseClipboard(void);
QM_API int32_t qm_EmptyClipboard(void);
QM_API int32_t qm_SetClipboardData(uint16_t format, const void* data, uint32_t size);
QM_API int32_t qm_GetClipboardData(uint16_t format, void* buffer, uint32_t bufSize);
QM_API int32_t qm_IsClipboardFormatAvailable(uint16_t format);

/* Named events (e.g. "QUBRA_Start_Event"). qm_CreateEvent creates or opens; the handle is
 * nonzero, 0 on failure; *alreadyExisted (may be NULL) tells whether it was opened.
 * qm_WaitForSingleObject gives QM_WAIT_OBJECT_0, QM_WAIT_TIMEOUT or QM_WAIT_FAILED;
 * timeoutMs -1 waits without limit. */
QM_API int32_t qm_CreateEvent(const char* name, int32_t manualReset, int32_t initialState,
                              int32_t* alreadyExisted);
QM_API int32_t qm_SetEvent(int32_t event);
QM_API int32_t qm_ResetEvent(int32_t event);
QM_API int32_t qm_WaitForSingleObject(int32_t event, int32_t timeoutMs);
QM_API int32_t qm_CloseHandle(int32_t event);

#ifdef __cplusplus
}
#endif

#endif /* QUBMESS_H */
