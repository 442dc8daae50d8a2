/*
 * Scans the core program's lines for SERIELL and MAUS_SERIELL assignments, opens the COM-port
 * instruments and serial mice in mode 0, and answers the core program's value requests during a
 * run. Each port's TComAblagen or TMausAblagen set is shared by the scans, which mark it assigned
 * and rewind it, and by the services. The services record readings into the selected store while
 * Ablaufmodus is 0 and replay them otherwise. MessgeraeteVorbereiten runs the scans before a start
 * and MessgeraeteSchliessen releases the devices. Errors go through the Messumgebung seams, and a
 * run error also clears KernFenster so no later reply is sent.
 */
#include "qubra/devices/messcom.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/window.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/zeilennormierer.h"
#include "qubra/devices/cassymessung.h"
#include "qubra/devices/messimport.h"
#include "qubra/devices/mousemeasure.h"
#include "qubra/devices/qubmessx.h"

namespace qubra {

namespace msg = platform::messages;
using platform::Real48;

std::array<TComAblagen, 5> ComAblagen;
std::array<TMausAblagen, 5> MausAblagen;
TMessumgebung Messumgebung;

namespace {

// Port 0 becomes 1 and port 7 becomes 4; store 12 becomes 8.
int Port(int p) { return std::max(1, std::min(4, p)); }
int Ablage(int a) { return std::max(1, std::min(8, a)); }
std::string Zahl(int n) { return std::to_string(n); }

// Upper case of ASCII letters only, so that positions stay those of the line.
std::string Gross(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Only blanks and tabs are trimmed; an all-blank text gives an empty string.
std::string Getrimmt(std::string_view s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

}  // namespace

std::vector<std::string> Fundstellen(std::string_view schluessel) {
  std::vector<std::string> r;
  for (const std::string& roh : KernprogrammText()) {
    const std::string zeile = coreprogram::KommentareEntfernen(roh);
    // Searching the upper-cased copy matches the keyword in any letter case. Because the copy has
    // the same length, the position also fits the original line.
    const std::size_t p = Gross(zeile).find(schluessel);
    if (p == std::string::npos) continue;
    // Only the first occurrence counts. In "MAUS_SERIELL(2)" the search for "SERIELL" hits right
    // after '_', so the line is skipped and serial mice never count as COM instruments.
    if (p > 0 && zeile[p - 1] != ' ' && zeile[p - 1] != '\t') continue;
    r.push_back(zeile.substr(p + schluessel.size()));
  }
  return r;
}

namespace {

// The text between `auf` and the next `zu` from `ab` on; `ende` gets the position after it.
// Empty when either is missing.
std::string Zwischen(const std::string& s, std::size_t ab, char auf, char zu, std::size_t& ende) {
  ende = std::string::npos;
  const std::size_t a = ab < s.size() ? s.find(auf, ab) : std::string::npos;
  if (a == std::string::npos) return {};
  const std::size_t b = s.find(zu, a + 1);
  if (b == std::string::npos) return {};
  ende = b + 1;
  return s.substr(a + 1, b - a - 1);
}

}  // namespace

void Antworten(msg::UINT nachricht, msg::WPARAM w, msg::LPARAM l) {
  // With no core window nothing goes out, not even through the Antworten seam.
  if (KernFenster == 0) return;
  if (Messumgebung.Antworten) {
    Messumgebung.Antworten(nachricht, w, l);
    return;
  }
  msg::sendMessage(static_cast<msg::HWND>(KernFenster), nachricht, w, l);
}

void FehlerBeiVorbereitung(const std::string& text) {
  // Unlike FehlerImAblauf, this leaves KernFenster and the run untouched.
  if (Messumgebung.Fehlermeldung) Messumgebung.Fehlermeldung(text);
  if (Messumgebung.ProgrammeditorOeffnen) Messumgebung.ProgrammeditorOeffnen();
}

// The run ends: no reply goes out after this, whatever the Stop did.
void FehlerImAblauf(const std::string& text) {
  if (Messumgebung.Fehlermeldung) Messumgebung.Fehlermeldung(text);
  if (Messumgebung.StopDruecken) Messumgebung.StopDruecken();
  KernFenster = 0;
  if (Messumgebung.ProgrammeditorOeffnen) Messumgebung.ProgrammeditorOeffnen();
}

namespace {

template <class Satz>
void Auswaehlen(Satz& s, int ablage) {
  // Ablaufmodus 0 is the recording mode, so only then does selecting a store empty it.
  AblageAuswaehlen(s, ablage, Ablaufmodus == 0);
}

// The next value of the selected store: replayed, or the reading recorded.
template <class Satz, class Wert, class Lesen>
Wert Bedienen(Satz& s, Lesen lesen) {
  // A run that asks for a value before choosing a store uses store 1.
  if (s.Auswahl == 0) Auswaehlen(s, 1);
  auto& a = s.Ablagen[s.Auswahl];
  // In a replay the device is not read at all.
  if (Ablaufmodus != 0) return a.Wiedergeben();
  const Wert w = lesen();
  // The reading may have processed events: the store is looked up again.
  if (s.Auswahl != 0) s.Ablagen[s.Auswahl].Ablegen(w);
  return w;
}

template <class Satz>
void Vorbereiten(Satz& s) {
  // Marks the set assigned and rewinds every store without emptying it; emptying happens when a
  // recording run selects a store.
  s.Geraet = 1;
  s.Auswahl = 0;
  for (auto& a : s.Ablagen) a.Leseposition = 0;
}

void MaeuseFreigeben() {
  for (auto& m : MausAblagen) m.Maus.reset();
}

class TGeraetedienste final : public TMessdienste {
 public:
  // Each override forwards unchanged to the qubra free function of the same name.
  void ComGeraetInitialisieren(int port) override { qubra::ComGeraetInitialisieren(port); }
  void ComMesswertSenden(int port) override { qubra::ComMesswertSenden(port); }
  void ComAblageVorbereiten(int port, int ablage) override {
    qubra::ComAblageVorbereiten(port, ablage);
  }
  void ImportMesswertSenden(int spalte) override { qubra::ImportMesswertSenden(spalte); }
  void ImportAblageVorbereiten(int ablage) override { qubra::ImportAblageVorbereiten(ablage); }
  void ImportZeileWeiterschalten(int wert) override { qubra::ImportZeileWeiterschalten(wert); }
  void MausAblageVorbereiten(int port, int ablage) override {
    qubra::MausAblageVorbereiten(port, ablage);
  }
  void MausMesswertSenden(int port) override { qubra::MausMesswertSenden(port); }
  void MausIntervallSetzen(int port, int intervall) override {
    qubra::MausIntervallSetzen(port, intervall);
  }
  void CassyAblageVorbereiten(int ablage) override { qubra::CassyAblageVorbereiten(ablage); }
  void CassyMessungDurchfuehren(int kanaele) override { qubra::CassyMessungDurchfuehren(kanaele); }
  void CassyMesswertSenden(int kanal) override { qubra::CassyMesswertSenden(kanal); }
  void CassyMessbereichSetzen(int code, int kanal) override {
    qubra::CassyMessbereichSetzen(code, kanal);
  }
  void CassyIntervallSetzen(int modus, int intervall) override {
    qubra::CassyIntervallSetzen(modus, intervall);
  }
  void CassyReproduktionSetzen(bool an) override { qubra::CassyReproduktionSetzen(an); }
  void CassyMessungsanzahlSetzen(int anzahl) override { qubra::CassyMessungsanzahlSetzen(anzahl); }
  void CassyTriggerSetzen(int richtung, double pegel) override {
    qubra::CassyTriggerSetzen(richtung, pegel);
  }
};

}  // namespace

// ---- Scans ----

bool ComGeraeteSuchen(int modus) {
  // Everything opened and assigned before is released first, so a scan starts from no assignments.
  ComGeraeteFreigeben();
  for (auto& s : ComAblagen) s.Geraet = 0;
  // Without the file at PfadTempPkp there is nothing to scan, and the start is allowed.
  if (!platform::files::existsIgnoreCase(PfadTempPkp)) return true;
  for (const std::string& rest : Fundstellen("SERIELL")) {
    std::size_t ende = 0;
    // For a rest like " (2, 'X')" the port text is " 2" before the comma, and the alias "X" is the
    // quoted text after it. With no comma the alias search starts at the end and yields "".
    const std::string porttext = Zwischen(rest, 0, '(', ',', ende);
    const int port = TextAlsGanzzahl(Getrimmt(porttext));
    std::size_t nach = 0;
    const std::string alias =
        Zwischen(rest, ende == std::string::npos ? rest.size() : ende, '\'', '\'', nach);
    const std::string ungueltig = "Das serielle Gerät \"" + alias +
                                  "\" soll einem ungültigen COM-Port (" + Zahl(port) +
                                  ") zugewiesen werden! Bitte überprüfen.";
    if (port < 1 || port > 4) {
      FehlerBeiVorbereitung(ungueltig);
      return false;
    }
    auto& s = ComAblagen[static_cast<std::size_t>(port)];
    // A second assignment to the same port refuses the start.
    if (s.Geraet != 0) {
      FehlerBeiVorbereitung("Das serielle Gerät \"" + alias +
                            "\" soll dem bereits einem anderen Gerät zugewiesenen COM-Port " +
                            Zahl(port) + " zugewiesen werden! Bitte überprüfen.");
      return false;
    }
    Vorbereiten(s);
    // A mode other than 0 only records the assignments, without checking or opening devices.
    if (modus != 0) continue;
    const auto g = GeraetLesen(alias);
    if (!g || !g->Korrekt) {
      FehlerBeiVorbereitung("Das serielle Gerät \"" + alias +
                            "\" ist nicht korrekt eingerichtet! Bitte überprüfen.");
      return false;
    }
    if (!ComGeraetOeffnen(port, alias)) {
      // A port that cannot be opened is reported with the invalid-port text.
      FehlerBeiVorbereitung(ungueltig);
      return false;
    }
    ComGeraetInitialisieren(port);
  }
  return true;
}

bool SerielleMaeuseSuchen(int modus) {
  MaeuseFreigeben();
  for (auto& s : MausAblagen) s.Geraet = 0;
  for (const std::string& rest : Fundstellen("MAUS_SERIELL")) {
    std::size_t ende = 0;
    const int port = TextAlsGanzzahl(Getrimmt(Zwischen(rest, 0, '(', ')', ende)));
    const std::string ungueltig = "Die serielle Maus soll einem ungültigen COM-Port (" +
                                  Zahl(port) + ") zugewiesen werden! Bitte überprüfen.";
    if (port < 1 || port > 4) {
      FehlerBeiVorbereitung(ungueltig);
      return false;
    }
    auto& s = MausAblagen[static_cast<std::size_t>(port)];
    // Unlike COM instruments, a second mouse line for the same port is skipped without an error.
    if (s.Geraet != 0) continue;
    Vorbereiten(s);
    if (modus != 0) continue;
    s.Maus = std::make_unique<TMouseMeasure>(port, TMouseMeasure::kAnfragemodus);
    // A mouse whose port does not open is dropped before the start is refused.
    if (!s.Maus->Offen()) {
      s.Maus.reset();
      FehlerBeiVorbereitung(ungueltig);
      return false;
    }
  }
  return true;
}

// ---- Entry points ----

bool MessgeraeteVorbereiten(int modus) {
  // The CASSY-S run settings are reset before every scan.
  CassyLaufeinstellungenZuruecksetzen();
  // The && chain stops at the first failed scan, which has shown its own error; closing then
  // releases what earlier scans opened.
  const bool gut = ComGeraeteSuchen(modus) && SerielleMaeuseSuchen(modus) && ImportScan(modus) &&
                   CassyVorbereiten(modus);
  if (!gut) MessgeraeteSchliessen();
  return gut;
}

void MessgeraeteSchliessen() {
  try {
    // An exception while releasing COM devices is swallowed so the mice and CASSY-S are still
    // closed.
    ComGeraeteFreigeben();
  } catch (...) {
  }
  MaeuseFreigeben();
  CassySchliessen();
}

void SerielleAblagenZuruecksetzen() {
  for (auto& s : ComAblagen) {
    s.Auswahl = s.Geraet = 0;
    // Leeren also frees each store's value array.
    for (auto& a : s.Ablagen) a.Leeren();
  }
  for (auto& s : MausAblagen) {
    s.Auswahl = s.Geraet = 0;
    for (auto& a : s.Ablagen) a.Leeren();
  }
}

void SerielleMessdatenSichern(bool ohneFrage) {
  // With ohneFrage nothing is written; otherwise the seam writes only when some COM-port store
  // holds a value.
  if (ohneFrage) return;
  const bool daten = std::any_of(ComAblagen.begin(), ComAblagen.end(), [](const TComAblagen& s) {
    return std::any_of(s.Ablagen.begin(), s.Ablagen.end(),
                       [](const auto& a) { return a.Anzahl > 0; });
  });
  if (daten && Messumgebung.SerielleMessdatenSchreiben)
    Messumgebung.SerielleMessdatenSchreiben(Tempverzeichnis + "/smestmp.alt");
}

// ---- Services ----

void ComAblageVorbereiten(int port, int ablage) {
  port = Port(port);
  auto& s = ComAblagen[static_cast<std::size_t>(port)];
  if (s.Geraet == 0) {
    FehlerImAblauf("Für den COM-Port " + Zahl(port) +
                   " soll eine Ablage ausgewählt werden, obwohl ihm kein serielles Gerät "
                   "zugewiesen wurde! Bitte überprüfen.");
    return;
  }
  Auswaehlen(s, Ablage(ablage));
}

void ComMesswertSenden(int port) {
  // After FehlerImAblauf has cleared KernFenster, requests return at once without an error box.
  if (KernFenster == 0) return;
  port = Port(port);
  auto& s = ComAblagen[static_cast<std::size_t>(port)];
  if (s.Geraet == 0) {
    FehlerImAblauf("Am COM-Port " + Zahl(port) +
                   " soll ein Meßwert eingelesen werden, obwohl ihm kein serielles Gerät "
                   "zugewiesen wurde! Bitte überprüfen.");
    return;
  }
  const Real48 w = Bedienen<TComAblagen, Real48>(s, [port] { return ComMesswert(port); });
  // The Real48 is sent split across wParam and lParam of the reply.
  Antworten(wm_kern_getcomvalue_receive, w.wParam(), static_cast<msg::LPARAM>(w.lParam()));
}

void MausAblageVorbereiten(int port, int ablage) {
  port = Port(port);
  auto& s = MausAblagen[static_cast<std::size_t>(port)];
  if (s.Geraet == 0) {
    FehlerImAblauf("Für den COM-Port " + Zahl(port) +
                   " soll eine Ablage ausgewählt werden, obwohl ihm keine serielle Maus "
                   "zugewiesen wurde! Bitte überprüfen.");
    return;
  }
  Auswaehlen(s, Ablage(ablage));
}

void MausMesswertSenden(int port) {
  if (KernFenster == 0) return;
  port = Port(port);
  auto& s = MausAblagen[static_cast<std::size_t>(port)];
  if (s.Geraet == 0) {
    FehlerImAblauf("Am COM-Port " + Zahl(port) +
                   " soll ein Meßwert eingelesen werden, obwohl ihm keine serielle Maus "
                   "zugewiesen wurde! Bitte überprüfen.");
    return;
  }
  const TMausbewegung b = Bedienen<TMausAblagen, TMausbewegung>(s, [&s] {
    TMausbewegung m;
    // A missing mouse, or a read that fails or throws, records and answers a zero movement.
    if (!s.Maus) return m;
    try {
      if (!s.Maus->BewegungLesen(m.x, m.y)) m = {};
    } catch (...) {
      m = {};
    }
    return m;
  });
  Antworten(wm_kern_GetSeriellMausValue_Receive, static_cast<msg::WPARAM>(b.x), b.y);
}

void MausIntervallSetzen(int port, int intervall) {
  // A replay never touches the mouse, so the interval change is ignored there, and unassigned
  // ports are not reported then.
  if (Ablaufmodus != 0) return;
  port = Port(port);
  auto& s = MausAblagen[static_cast<std::size_t>(port)];
  if (s.Geraet == 0) {
    FehlerImAblauf("Für den COM-Port " + Zahl(port) +
                   " soll das Mess-Intervall geändert werden, obwohl ihm keine serielle Maus "
                   "zugewiesen wurde! Bitte überprüfen.");
    return;
  }
  if (s.Maus) s.Maus->AbtastintervallSetzen(intervall);
}

TMessdienste& Geraetedienste() {
  // The instance is created on first call and shared by every caller for the life of the process.
  static TGeraetedienste dienste;
  return dienste;
}

void resetMesscom() {
  MessgeraeteSchliessen();
  SerielleAblagenZuruecksetzen();
  // Assigning an empty environment clears every seam, so replies go back to SendMessage.
  Messumgebung = {};
}
// Registers resetMesscom during static initialization; the constant exists only to make that call.
const bool kMesscomZurueckgesetzt = registerReset(&resetMesscom);

}  // namespace qubra
