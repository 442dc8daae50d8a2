// The measurement services of a run: before a start the core program's device lines are
// scanned and, in mode Original, its COM-port instruments and serial mice opened; during the run
// its value requests are answered, in mode Original from the devices (and recorded into the
// stores of the open project), in the other modes from those stores.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages/types.h"
#include "platform/text/real48.h"
#include "qubra/base/messdienste.h"

namespace qubra {

class TMouseMeasure;

// A store holds at most this many values; a reading beyond it is answered but not kept.
constexpr std::int32_t kAblagegroesse = 65535;

template <class Wert>
struct TAblage {
  std::int32_t Anzahl = 0;
  std::int32_t Leseposition = 0;
  // kAblagegroesse slots, allocated on first use and kept until the stores are reset.
  std::unique_ptr<Wert[]> Werte;

  void Anlegen() {
    if (!Werte) Werte = std::make_unique<Wert[]>(kAblagegroesse);
  }
  void Leeren() {
    Anzahl = 0;
    Leseposition = 0;
    Werte.reset();
  }
};

struct TMausbewegung {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const TMausbewegung&, const TMausbewegung&) = default;
};

// One COM port's stores (index 1..8; 0 unused).
struct TComAblagen {
  std::array<TAblage<platform::Real48>, 9> Ablagen;
  std::uint8_t Auswahl = 0;  // selected store, 0: none yet in this run
  std::uint8_t Geraet = 0;   // 1: the core program assigns an instrument to the port
};

struct TMausAblagen {
  std::array<TAblage<TMausbewegung>, 9> Ablagen;
  std::uint8_t Auswahl = 0;
  std::uint8_t Geraet = 0;  // 1: the core program assigns a serial mouse to the port
  std::unique_ptr<TMouseMeasure> Maus;
};

// COM1..COM4 (index 1..4; 0 unused).
extern std::array<TComAblagen, 5> ComAblagen;
extern std::array<TMausAblagen, 5> MausAblagen;

// What the services need of the main window and of later units. An empty entry does nothing
// (a scan seam succeeds).
struct TMessumgebung {
  // An error box with OK.
  std::function<void(const std::string& text)> Fehlermeldung;
  // The main window's Stop button.
  std::function<void()> StopDruecken;
  // The program editor, activated (it reloads temp.pkp).
  std::function<void()> ProgrammeditorOeffnen;
  // A reply to the core program's window; default the transport's SendMessage to KernFenster.
  std::function<void(platform::messages::UINT, platform::messages::WPARAM,
                     platform::messages::LPARAM)>
      Antworten;
  // Seam of the imported data files: finds the import file the core program names (own
  // messages); false refuses the start.
  std::function<bool(int modus)> ImportScan;
  // Seam of the serial measured-data files: writes the COM and mouse stores to the file without
  // asking.
  std::function<void(const std::string& datei)> SerielleMessdatenSchreiben;
};
extern TMessumgebung Messumgebung;

// ---- Entry points of the main window ----
// False refuses the start (the error has been shown, the program editor opened).
bool MessgeraeteVorbereiten(int modus);
void MessgeraeteSchliessen();
// Empties the COM and mouse stores and their assignments (part of MessgeraeteZuruecksetzen).
void SerielleAblagenZuruecksetzen();
void SerielleMessdatenSichern(bool ohneFrage);

// ---- Scans (each shows its own error) ----
bool ComGeraeteSuchen(int modus);
bool SerielleMaeuseSuchen(int modus);

// ---- Services of the core program's messages ----
void ComMesswertSenden(int port);
void ComAblageVorbereiten(int port, int ablage);
void MausAblageVorbereiten(int port, int ablage);
void MausMesswertSenden(int port);
void MausIntervallSetzen(int port, int intervall);

// ---- Shared by the device services ----
// The comment-free lines of the core program in which the keyword's first occurrence (upper
// case) stands at the start or right after a blank: the text after it, as the line spells it.
std::vector<std::string> Fundstellen(std::string_view schluessel);
// A reply to the core program's window; nothing without one.
void Antworten(platform::messages::UINT nachricht, platform::messages::WPARAM w,
               platform::messages::LPARAM l);
// The error box of a refused start (the editor opens), and of a run (Stop, no further replies,
// the editor opens).
void FehlerBeiVorbereitung(const std::string& text);
void FehlerImAblauf(const std::string& text);

// The services as the main window's handlers reach them.
TMessdienste& Geraetedienste();

// Every global of this unit back to its start value.
void resetMesscom();

}  // namespace qubra
