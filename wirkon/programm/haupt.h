// The frame window THauptfenster: the MDI frame that holds the editor window and the text
// window, merges the active child's menus into its own, and carries the link's finder timer and
// its window handle for the messages with qubra.
#pragma once

#include <QMainWindow>

#include <functional>

#include "platform/messages/types.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace wirkon::programm {

inline constexpr const char* kHauptfensterKlasse = "THauptfenster";
inline constexpr const char* kHauptfensterTitel = "Wirkon 1.5d";

// Where the link with qubra hooks into the frame window; unset hooks do nothing.
struct TVerbindungsaufrufe {
  std::function<void()> Erstellt;  // the frame window and its handle exist
  std::function<void()> Finder;    // every tick of QUBRA_Finder (1000 ms)
  std::function<void(platform::messages::WPARAM)> QubraMeldung;  // message 1125
  std::function<void()> Schliessen;  // "&Beenden" and every close of the frame
};

class THauptfenster : public QMainWindow {
 public:
  explicit THauptfenster(QWidget* parent = nullptr);
  ~THauptfenster() override;

  // The frame's handle in the window station (class THauptfenster); 0 when none was free.
  platform::messages::HWND Handle() const { return handle_; }

  // Adds a child window to the MDI area; its own menu bar (when it has one) is merged into the
  // frame's while it is active.
  QMdiSubWindow* KindHinzufuegen(QWidget* kind);
  // Shows the child and makes it the active one.
  void KindZeigen(QWidget* kind);
  // The frame's menus followed by the active child's; a child menu of the same caption takes
  // the frame's menu's place.
  void MenuesZusammenfuehren();

  // Set once the link exists; then "Erstellt" runs at once.
  void VerbindungSetzen(TVerbindungsaufrufe aufrufe);

  // Ended from outside (a signal, the end of the session): closes as "&Beenden" does, but
  // without asking: nobody may be there to answer, and the program must end. A modified
  // document is given up unsaved.
  void AussenBeenden();

  // Asked before the frame closes (the editor's question about unsaved changes); false keeps it
  // open.
  std::function<bool()> DarfSchliessen;
  // Runs after the frame has closed (the program ends).
  std::function<void()> Geschlossen;
  // Runs once, when the frame is first shown (the start dialog).
  std::function<void()> ErstesZeigen;

  QMdiArea* Mdi;
  QMenu* DateiMenue;
  QAction* BeendenAktion;
  QTimer* QUBRA_Finder;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  platform::messages::LRESULT Fensterprozedur(platform::messages::UINT m,
                                              platform::messages::WPARAM w,
                                              platform::messages::LPARAM l);

  platform::messages::HWND handle_ = 0;
  TVerbindungsaufrufe verbindung_;
  bool gezeigt_ = false;
  bool aussenEnde_ = false;
};

}  // namespace wirkon::programm
