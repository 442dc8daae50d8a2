// The main window `Tqubraform`: an MDI frame that owns the output windows, receives the core
// program's messages and runs the program's life cycle from creation to shutdown.
#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/messages/types.h"
#include "platform/text/real48.h"
#include "qubra/main/lvutils.h"
#include "qubra/main/nachrichten.h"

class QMdiArea;
class QTimer;
class QLabel;

namespace platform::messages {
class NamedEvent;
}

namespace qubra {

namespace msg = platform::messages;
class TMenueleiste;

// Arguments of the command line as the program block and the main window read them.
struct Aufruf {
  std::vector<std::string> argumente;  // without the program name
  // Whether some argument equals the switch, compared without case.
  bool hat(std::string_view schalter) const;
  // The project: the first argument that is no known switch; empty when none.
  std::string projekt() const;
};
extern Aufruf Aufrufparameter;

// The run-start event of the program block, signalled at every activation of the main window.
extern platform::messages::NamedEvent* StartEreignis;

class Tqubraform : public QMainWindow {
 public:
  Tqubraform();
  ~Tqubraform() override;

  // The window's handle in the message transport.
  msg::HWND Handle() const { return handle_; }

  // Life cycle (run by the constructor, activation, closing and destruction).
  void FormCreate();
  void FormActivate();
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  void mbeendenClick();

  void TempdateienLoeschen();
  // Prepares the temp folder for compiling (runtime libraries, compiler driver, command files);
  // at creation and by the open and new-project commands.
  void TempverzeichnisVorbereiten();
  void AlleFensterSchliessen();
  static void DateiAnlegen(const std::string& name);

  // Message methods. The element commands, keys, stamping, run-button blinking, input
  // commits and autoscaling join them with the windows they act on.
  void WMProjektLaden();
  void WMGetdata();
  void WMStartmess(msg::WPARAM kernfenster);
  void WMEndmess();
  void WMCleargraf();
  void WMRschieber(msg::WPARAM schieber);
  void WMNeugraf();
  void WMMesswertAnfrage(msg::UINT message, msg::WPARAM wParam, msg::LPARAM lParam);
  void WMPiepenPause();
  // Sends a reply that carries a six-byte real to the core program.
  void RealAntwortSenden(msg::UINT message, platform::Real48 wert);


  // Menu bar for the kind of the active child window, and the item states (menueleiste.cpp).
  void MenueleisteAufbauen(std::uint8_t art);
  void UpdateMenuItems(QObject* sender = nullptr);
  TMenueleiste* Menueleiste = nullptr;

  // Fields of the form.
  TObjektliste AusgabefensterListe;  // holds windows it does not own
  std::int32_t AktivesAusgabefenster = -1;
  std::int32_t AktuellesAusgabefenster = -1;
  bool Bildzwischenspeicher = true;
  std::uint16_t Zwischenablageformat = 0;
  msg::HWND WirkonFenster = 0;
  std::string Modusname;
  std::string Projektdateiname;
  std::string Projektpfad;
  std::array<std::string, 6> LetzteDateien;  // 1..5 recent projects, 0 the project to open next
  int LetzteDateienAnzahl = 0;
  std::string Projektverzeichnis;
  QWidget* Bereichsgrenzenfenster = nullptr;
  QWidget* Startwertefenster = nullptr;
  QWidget* Editorfenster = nullptr;
  QWidget* Erweiterungsfenster = nullptr;
  bool ObenRechts = false;
  bool Entwicklungsmodus = true;
  std::uint8_t Fensterart = 1;
  bool GitterAnzeigen = false;
  std::uint8_t Sofortstartmodus = 255;
  bool MitWirkungsgefuege = false;
  std::uint8_t WasZuerstLaden = 0;
  TFarbe Elementnamenfarbe = 65280;
  TFarbe Markenfarbe = 16776960;
  bool BefehlslisteOffen = false;
  bool ZeigeBefehle = true;
  bool ZeigeMessbefehle = false;
  bool ZeigeVariablen = true;
  std::int32_t CursorProgramm = 0;
  std::int32_t CursorInitialisierung = 0;
  std::int32_t CursorAusgabe = 0;
  TObjektliste Elementablage;
  bool ProjektFrischGeladen = false;
  std::uint8_t Auswahlmodus = 0;
  QWidget* Ausschneidefenster = nullptr;
  TObjektliste* Ausschneideliste = nullptr;
  bool KernLaeuft = false;
  bool ErsteAktivierungErledigt = false;
  platform::Real48 Geschwindigkeitsfaktor = platform::Real48::fromDouble(1.0);
  // The project a hand-over asked for, whether it was opened or not (the open command reads
  // LetzteDateien[0]).
  std::string ZuletztUebergebenesProjekt;
  // Filled by the project-file commands: saving the open project, and opening a project by name.
  std::function<bool()> ProjektSpeichern;
  std::function<void(const std::string&)> ProjektOeffnen;
  // Filled by the device layer: saves the serial measured data before the temp folder is
  // cleaned up.
  std::function<void()> SerielleMessdatenSichern;

  QMdiArea* mdiArea() const { return mdi_; }
  QTimer* Timer() const { return timer_; }
  QLabel* Statuszeile(int panel) const;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  msg::LRESULT Fensterprozedur(msg::UINT message, msg::WPARAM wParam, msg::LPARAM lParam);
  bool WerteDateiFehlerGemeldet = false;
  void KernprogrammBeenden();
  void ProjektOeffnenAusUebergabe(const std::string& pfad, bool mitWirkon);

  msg::HWND handle_ = 0;
  QMdiArea* mdi_ = nullptr;
  QTimer* timer_ = nullptr;
  std::vector<QLabel*> panels_;
  bool zerstoert_ = false;
  bool schliessenErlaubt_ = false;
};

// The main window of this process (nullptr before it is created and after it is destroyed).
Tqubraform* qubraform();

}  // namespace qubra
