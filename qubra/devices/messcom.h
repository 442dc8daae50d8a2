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
  // Appends a reading; one beyond the store's size is not kept.
  void Ablegen(const Wert& w) {
    Anlegen();
    if (Anzahl < kAblagegroesse) Werte[static_cast<std::size_t>(Anzahl++)] = w;
  }
  // The next recorded value in a replay; past the recorded ones the value is zero.
  Wert Wiedergeben() {
    Wert w{};
    if (Leseposition < kAblagegroesse && Leseposition < Anzahl && Werte)
      w = Werte[static_cast<std::size_t>(Leseposition)];
    ++Leseposition;
    return w;
  }
};

// Selects store `ablage` of a set and rewinds it; a recording run also empties it.
template <class Satz>
void AblageAuswaehlen(Satz& s, int ablage, bool aufnehmen) {
  s.Auswahl = static_cast<std::uint8_t>(ablage);
  auto& a = s.Ablagen[static_cast<std::size_t>(ablage)];
  if (aufnehmen) {
    a.Anlegen();
    a.Anzahl = 0;
  }
  a.Leseposition = 0;
}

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
  // The open project file's path ("" when none): a relative import file name lies in its folder.
  std::function<std::string()> Projektpfad;
  // A question with OK and Cancel (information box); true on OK. Empty: OK.
  std::function<bool(const std::string& text)> Rueckfrage;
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

// ---- Shared with the other device services ----
// The comment-free lines of the core program in which the keyword's first occurrence stands at
// the start or right after a blank: the text after the keyword, in the line's own spelling.
std::vector<std::string> Fundstellen(std::string_view schluessel);
// A reply to the core program's window; nothing when none is known.
void Antworten(platform::messages::UINT nachricht, platform::messages::WPARAM w,
               platform::messages::LPARAM l);
// A refused start: the error box, then the program editor.
void FehlerBeiVorbereitung(const std::string& text);
// A run error: the error box, Stop, no further replies, the program editor.
void FehlerImAblauf(const std::string& text);

// ---- Scans (each shows its own error) ----
bool ComGeraeteSuchen(int modus);
bool SerielleMaeuseSuchen(int modus);

// ---- Services of the core program's messages ----
void ComMesswertSenden(int port);
void ComAblageVorbereiten(int port, int ablage);
void MausAblageVorbereiten(int port, int ablage);
void MausMesswertSenden(int port);
void MausIntervallSetzen(int port, int intervall);

// The services as the main window's handlers reach them.
TMessdienste& Geraetedienste();

// Every global of this unit back to its start value.
void resetMesscom();

}  // namespace qubra
