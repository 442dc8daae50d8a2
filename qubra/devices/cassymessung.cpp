/*
 * Runs the core program's CASSY-S measurements. CassyVorbereiten opens the shared CassyLink and
 * marks positions as connected. The setters store mode, ranges, interval, count and trigger in
 * CassyAblagen and the globals. CassyMessungDurchfuehren then takes one reading per position into
 * the selected store and moves its read position on: single reads in interval mode, a recorder run
 * in continuous mode. CassyMesswertSenden answers with the value at that read position. Device
 * failures arrive as ECASSYError and become run errors. With Ablaufmodus non-zero, the measuring
 * functions leave the device alone and the stores are not cleared.
 */
#include "qubra/devices/cassymessung.h"

#include <algorithm>
#include <string>

#include "platform/ui/eventloop.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/cassyserial.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"

namespace qubra {

namespace msg = platform::messages;
using platform::Real48;

// A value of 1 is the continuous mode, which uses the recorder; any other value takes single
// readings.
std::int32_t Messmodus = 0;
std::int32_t Messungsanzahl = 1000;
double Triggerpegel = 0;
std::int32_t Triggerrichtung = 0;
// This is the run's link. It stays empty when no link was made, and CassySchliessen resets it.
std::shared_ptr<TCASSYSerial> CassyLink;

namespace {

// These are the mode codes. CassyMessbereichSetzen tells them apart from range codes by
// CassyModuscode.
constexpr int kCassyModusVoltmeter = 110;
constexpr int kCassyModusAmperemeter = 120;
constexpr int kCassyModusZaehlen = 140;
constexpr int kCassyModusVorRueck = 160;
// The recorder's interval field is 16 bits of 10 µs units.
constexpr std::int32_t kCassyIntervallMax = 65535;
// How long the recorder wait sleeps in the event loop between two polls.
constexpr int kCassyAbfrageMs = 10;

// When set, this factory gives each new link its clock. setCassyLinkClock sets it and
// resetCassymessung clears it.
std::function<std::unique_ptr<LinkClock>()> cassyUhr;

// Milliseconds on the run link's clock (monotonic). Without a link no counter is read, so no
// time is kept.
std::int64_t CassyJetzt() { return CassyLink ? CassyLink->clock().nowMs() : 0; }

bool CassyZaehlmodus(int modus) {
  return modus == kCassyModusZaehlen || modus == kCassyModusVorRueck;
}

bool CassyModuscode(int code) {
  return code == kCassyModusVoltmeter || code == kCassyModusAmperemeter || CassyZaehlmodus(code);
}

// Position (1..8) and input (0 A, 1 B) of a channel from 1 up.
int CassyPosition(int kanal) { return std::clamp((kanal - 1) / 2 + 1, 1, kCassyPositionen); }
// Odd channels are input A and even ones input B. For example, channel 3 is position 2, input A.
int CassyEingang(int kanal) { return kanal % 2 == 1 ? 0 : 1; }
// Inputs of position p that take part in a measurement of k channels.
int CassyEingaenge(int p, int k) { return std::clamp(k - 2 * p + 2, 1, 2); }

std::string CassyOrt(int p, int eingang) {
  return "an Position " + std::to_string(p) + ", Eingang " + std::to_string(eingang + 1);
}

void CassyMessfehler(int p, int eingang) {
  FehlerImAblauf("Beim Messen mit dem CASSY-S-Gerät " + CassyOrt(p, eingang) +
                 " ist ein Fehler aufgetreten! Bitte überprüfen.");
}

// The run's link; a run without one fails as a device that does not answer.
TCASSYSerial& CassyGeraet() {
  if (!CassyLink) throw ECASSYError("No CASSY");
  return *CassyLink;
}

void CassyZaehlerStarten(TCassyAblagen& c, int p, int eingang, std::int64_t jetzt) {
  CassyGeraet().ZaehlerEinstellen(p, eingang, 1, true, 0);
  // The counter reading and the time are reset together with the start, so the next reading counts
  // from here.
  c.LetzterZaehlerstand[static_cast<std::size_t>(eingang)] = 0;
  c.LetzteZeit[static_cast<std::size_t>(eingang)] = jetzt;
}

// Counts since the last reading; per interval when one is set (two readings within one ms
// count as one ms apart).
double CassyZaehlwert(std::int64_t differenz, const TCassyAblagen& c, std::int64_t letzteZeit,
                      std::int64_t jetzt) {
  // Intervall is in 10 µs units, so Intervall/100 is milliseconds. For example, 50 counts in 200
  // ms with Intervall 100000 (1 s) give 50/200*1000 = 250 counts per interval. With Intervall 0,
  // the raw difference is returned.
  if (c.Intervall == 0) return static_cast<double>(differenz);
  const std::int64_t dauer = std::max<std::int64_t>(1, jetzt - letzteZeit);
  return static_cast<double>(differenz) / static_cast<double>(dauer) * c.Intervall / 100.0;
}

void CassyHaelfte(TCassywert& w, int eingang, double wert) {
  (eingang == 0 ? w.A : w.B) = Real48::fromDouble(wert);
}

// One reading of the interval mode at position p; false after a run error.
bool CassyEinzelmessung(int p, int k, std::int64_t jetzt) {
  TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
  // eingang is declared outside the try so that an error message names the input being read.
  int eingang = 0;
  try {
    TCassywert w;
    if (c.Modus == kCassyModusZaehlen) {
      for (eingang = 0; eingang < 2; ++eingang) {
        const auto e = static_cast<std::size_t>(eingang);
        // Only counters started by CassyMessbereichSetzen are read. A half that is not read stays
        // as a fresh TCassywert has it.
        if (c.ZaehlerGestartet[e] == 0) continue;
        const std::int32_t stand = CassyGeraet().ZaehlerStand(p, eingang);
        const std::int64_t differenz = static_cast<std::int64_t>(stand) - c.LetzterZaehlerstand[e];
        CassyHaelfte(w, eingang, CassyZaehlwert(differenz, c, c.LetzteZeit[e], jetzt));
        c.LetzterZaehlerstand[e] = stand;
        c.LetzteZeit[e] = jetzt;
      }
      c.Zaehlwerte[c.Auswahl].Ablegen(w);
    } else if (c.Modus == kCassyModusVorRueck) {
      if (c.ZaehlerGestartet[0] != 0) {
        eingang = 0;
        const std::int32_t a = CassyGeraet().ZaehlerStand(p, 0);
        eingang = 1;
        const std::int32_t b = CassyGeraet().ZaehlerStand(p, 1);
        // The result is the counts of A minus the counts of B since the last reading, stored as
        // the same value in both halves.
        const std::int64_t differenz = (static_cast<std::int64_t>(a) - c.LetzterZaehlerstand[0]) -
                                       (static_cast<std::int64_t>(b) - c.LetzterZaehlerstand[1]);
        const double wert = CassyZaehlwert(differenz, c, c.LetzteZeit[0], jetzt);
        CassyHaelfte(w, 0, wert);
        CassyHaelfte(w, 1, wert);
        c.LetzterZaehlerstand = {a, b};
        c.LetzteZeit = {jetzt, jetzt};
      }
      c.Zaehlwerte[c.Auswahl].Ablegen(w);
    } else {
      // CassyEingaenge decides how many inputs are read, and each input gets the range byte of its
      // own stored code.
      for (eingang = 0; eingang < CassyEingaenge(p, k); ++eingang) {
        const int bereich =
            CassyBereichsbyte(c.Messbereichscode[static_cast<std::size_t>(eingang)]);
        CassyHaelfte(w, eingang, CassyGeraet().EingangLesen(p, eingang, bereich));
      }
      c.Messwerte[c.Auswahl].Ablegen(w);
    }
  } catch (const ECASSYError&) {
    CassyMessfehler(p, eingang);
    return false;
  }
  return true;
}

// The recording of position p after a continuous measurement, appended to the value store;
// false after a run error.
bool CassyAufzeichnungHolen(int p, int k) {
  TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
  TAblage<TCassywert>& a = c.Messwerte[c.Auswahl];
  a.Anlegen();
  // New values are appended after the current count. Values beyond kAblagegroesse are dropped, and
  // Anzahl ends as the longest of the inputs.
  const std::int32_t anfang = a.Anzahl;
  int eingang = 0;
  try {
    for (eingang = 0; eingang < CassyEingaenge(p, k); ++eingang) {
      TCASSYSerial& link = CassyGeraet();
      // Asks for up to Messungsanzahl values of this input; n is the number that actually came.
      const int n = link.RecorderLesen(p, eingang, 1, Messungsanzahl, 0);
      const int bereich = CassyBereichsbyte(c.Messbereichscode[static_cast<std::size_t>(eingang)]);
      for (int i = 0; i < n && anfang + i < kAblagegroesse; ++i)
        CassyHaelfte(a.Werte[static_cast<std::size_t>(anfang + i)], eingang,
                     TCASSYSerial::RohAlsWert(link.Werte()[i], bereich));
      a.Anzahl = std::max(a.Anzahl, std::min(anfang + n, kAblagegroesse));
    }
  } catch (const ECASSYError&) {
    CassyMessfehler(p, eingang);
    return false;
  }
  return true;
}

// Configures and starts the recorders of positions 1..letzte and waits, serving events, until
// position 1 has recorded everything. False when Stop or Esc ended the wait, the run freed the
// link meanwhile, or the device failed (a run error then).
bool CassyAufzeichnen(int letzte) {
  CassyDauermessung = true;
  int p = 1;
  try {
    // The trigger direction is mapped to the device's codes, and the level is converted with the
    // range of position 1, input A.
    const int code = Triggerrichtung == 1 ? 9 : Triggerrichtung == 2 ? 8 : 0;
    const int roh = TCASSYSerial::WertAlsRoh(
        Triggerpegel, CassyBereichsbyte(CassyAblagen[1].Messbereichscode[0]));
    for (p = 1; p <= letzte; ++p) {
      const std::int32_t intervall =
          std::clamp(CassyAblagen[static_cast<std::size_t>(p)].Intervall, 0, kCassyIntervallMax);
      CassyGeraet().RecorderEinstellen(p, Messungsanzahl, roh, code, intervall / 100000.0);
    }
    // p is set back to 1 so that an error during the start or the wait names position 1.
    p = 1;
    // Only position 1's recorder is started, and only it is polled.
    CassyGeraet().RecorderStarten(1);
    // Events served during the wait may free the link. The weak pointer notices this, and the link
    // is fetched anew on each pass.
    const std::weak_ptr<TCASSYSerial> wache = CassyLink;
    for (;;) {
      TCASSYSerial& link = CassyGeraet();
      // The wait is done when position 1 has recorded Messungsanzahl values or its Recorderzustand
      // is 2.
      if (link.RecorderZustand(1) >= Messungsanzahl || link.Recorderzustand == 2) break;
      const auto vorbei = [&wache] { return !CassyDauermessung || wache.expired(); };
      platform::ui::processEventsUntil(vorbei, kCassyAbfrageMs);
      if (vorbei()) {
        CassyDauermessung = false;
        return false;
      }
    }
  } catch (const ECASSYError&) {
    CassyDauermessung = false;
    CassyMessfehler(p, 0);
    return false;
  }
  CassyDauermessung = false;
  return true;
}

}  // namespace

// Gives the device's range byte for a range code; codes 121 to 124 are the current ranges. Any
// other code, the mode codes included, gives 0, which CassyMessbereichSetzen treats as no range.
int CassyBereichsbyte(int code) {
  switch (code) {
    case 111:
      return 8;
    case 112:
      return 40;
    case 113:
      return 72;
    case 114:
      return 104;
    case 115:
      return 64;
    case 116:
      return 96;
    case 121:
      return 144;
    case 122:
      return 176;
    case 123:
      return 208;
    case 124:
      return 240;
    default:
      return 0;
  }
}

void CassyLaufeinstellungenZuruecksetzen() {
  NurReproduktion = 0;
  Messmodus = 0;
  Messungsanzahl = 1000;
  CassyDauermessung = false;
  Triggerpegel = 0;
  Triggerrichtung = 0;
}

bool CassyVorbereiten(int modus) {
  // Any earlier link is freed first, so each preparation starts with a fresh one.
  CassySchliessen();
  bool gefunden = false;
  // Counts the program's uses of CASSY_S. An occurrence followed by "_" belongs to a longer name
  // and does not count.
  for (const std::string& rest : Fundstellen("CASSY_S"))
    if (rest.empty() || rest[0] != '_') gefunden = true;
  if (modus == 0) CassyAutostart = 0;
  // If CASSY_S is unused, autostart is off and modus is 0, no link is made and preparation
  // succeeds.
  if (!gefunden && !CassyAutostartEin && modus == 0) return true;

  CassyLink = makeCassyLink(CassyUeberUSB, CassyComPort);
  for (int p = 1; p <= kCassyPositionen; ++p) {
    TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
    c.Auswahl = 0;
    c.Intervall = 0;
    c.ZaehlerGestartet = {0, 0};
    for (auto& a : c.Messwerte) a.Leseposition = 0;
    for (auto& a : c.Zaehlwerte) a.Leseposition = 0;
    // With modus non-zero, every position is taken as connected without asking the device.
    if (modus != 0) {
      c.Angeschlossen = 1;
      continue;
    }
    const std::uint8_t typ = CassyLink->ModulTyp(p);
    if (typ == 1) {
      c.Angeschlossen = 1;
    } else if (typ != 0) {
      FehlerBeiVorbereitung(CassyNichtUnterstuetzt(p));
      return false;
    } else if (p == 1 && gefunden) {
      FehlerBeiVorbereitung("Es ist kein CASSY-S-Gerät angeschlossen! Bitte überprüfen.");
      return false;
    }
  }
  // The run's autostart is on only when the setting is on and a type-1 module sits at position 1.
  if (modus == 0) CassyAutostart = CassyAutostartEin && CassyLink->Modultyp(1) == 1 ? 1 : 0;
  return true;
}

void CassySchliessen() { CassyLink.reset(); }

void CassyAblageVorbereiten(int ablage) {
  // The store number is clamped to 1..8, so 0 gives 1 and 9 gives 8. Auswahl is therefore never 0
  // after this call.
  const auto nummer = static_cast<std::size_t>(std::clamp(ablage, 1, 8));
  for (int p = 1; p <= kCassyPositionen; ++p) {
    TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
    if (c.Angeschlossen == 0) continue;
    c.Auswahl = static_cast<std::uint8_t>(nummer);
    for (TAblage<TCassywert>* a : {&c.Messwerte[nummer], &c.Zaehlwerte[nummer]}) {
      // With Ablaufmodus 0, the measured and counted stores of that number are created afresh and
      // emptied. Otherwise they are only read again from the start.
      if (Ablaufmodus == 0) {
        a->Anlegen();
        a->Anzahl = 0;
      }
      a->Leseposition = 0;
    }
  }
}

void CassyMessbereichSetzen(int code, int kanal) {
  const std::int64_t jetzt = CassyJetzt();
  // Channel 0 with a mode code sets the mode of every connected position, and the count modes also
  // start their counters.
  if (CassyModuscode(code) && kanal == 0) {
    for (int p = 1; p <= kCassyPositionen; ++p) {
      TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
      if (c.Angeschlossen == 0) continue;
      c.Modus = code;
      if (!CassyZaehlmodus(code)) continue;
      int eingang = 0;
      try {
        for (eingang = 0; eingang < 2; ++eingang) {
          // The ZaehlerGestartet flag keeps a repeated mode call from restarting a counter. The
          // flag is set even when Ablaufmodus is non-zero.
          if (c.ZaehlerGestartet[static_cast<std::size_t>(eingang)] != 0) continue;
          c.ZaehlerGestartet[static_cast<std::size_t>(eingang)] = 1;
          if (Ablaufmodus == 0) {
            if (code == kCassyModusZaehlen) {
              CassyZaehlerStarten(c, p, eingang, jetzt);
            } else {
              // In forward/backward mode, both counters are started at each unstarted input's
              // turn, so their readings share one time.
              CassyZaehlerStarten(c, p, 0, jetzt);
              CassyZaehlerStarten(c, p, 1, jetzt);
            }
          }
          // Intervall goes back to 0, so counts are reported raw until CassyIntervallSetzen sets
          // an interval.
          c.Intervall = 0;
        }
      } catch (const ECASSYError&) {
        CassyMessfehler(p, eingang);
        return;
      }
    }
    return;
  }
  // No input belongs to a channel below 1.
  if (kanal < 1) return;
  const int p = CassyPosition(kanal);
  const int eingang = CassyEingang(kanal);
  TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
  const std::string fuer = "Für das CASSY-S-Gerät " + CassyOrt(p, eingang) + " soll ";
  if (c.Angeschlossen == 0) {
    FehlerImAblauf(fuer +
                   "ein Meßbereich ausgewählt werden, obwohl es nicht angeschlossen ist! Bitte "
                   "überprüfen.");
    return;
  }
  // A mode, or a code that is no range: the range byte would be undefined.
  if (CassyBereichsbyte(code) == 0) {
    FehlerImAblauf(fuer +
                   "ein ungültiger Meßbereich ausgewählt werden! Zulässig sind U100V, U30V, "
                   "U10V, U3V, U1V, U300mV, I3A, I1A, I300mA, I100mA. Bitte überprüfen.");
    return;
  }
  // Current ranges are allowed only on input A. For example, code 121 for channel 4 (position 2,
  // input B) is refused.
  if (code >= 121 && eingang == 1) {
    FehlerImAblauf(fuer +
                   "für einen anderen Eingang als 1 (A) ein Strom-Meßbereich ausgewählt werden! "
                   "Strom-Meßbereiche sind aber nur für Eingang 1 (A) zulässig. Bitte "
                   "überprüfen.");
    return;
  }
  // The range is only stored here; it takes effect at the next reading.
  c.Messbereichscode[static_cast<std::size_t>(eingang)] = code;
}

void CassyIntervallSetzen(int modus, int intervall) {
  const std::int64_t jetzt = CassyJetzt();
  // Messmodus is taken over even when the interval is then refused.
  Messmodus = modus;
  // The interval is in 10 µs units, and interval mode needs at least 1000 (10 ms). A value of 500
  // is refused with "5ms". Continuous mode needs at least 1 unit.
  if (modus != 1 && intervall < 1000) {
    FehlerImAblauf(
        "Für ein CASSY-S-Gerät soll ein Mess-Intervall kleiner als 10ms gewählt werden (" +
        std::to_string(intervall / 100) + "ms). Bitte überprüfen.");
    return;
  }
  if (modus == 1 && intervall < 1) {
    FehlerImAblauf(
        "Für ein CASSY-S-Gerät soll für den fortlaufenden Modus ein Mess-Intervall kleiner als "
        "10µs gewählt werden (" +
        std::to_string(static_cast<std::int64_t>(intervall) * 10) + "µs). Bitte überprüfen.");
    return;
  }
  // With Ablaufmodus non-zero, the interval is neither stored nor are the counters restarted.
  if (Ablaufmodus != 0) return;
  for (int p = 1; p <= kCassyPositionen; ++p) {
    TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
    // The interval is set on every position, connected or not. In count modes both counters
    // restart, so the next per-interval value is measured from now.
    c.Intervall = intervall;
    if (!CassyZaehlmodus(c.Modus)) continue;
    int eingang = 0;
    try {
      for (eingang = 0; eingang < 2; ++eingang) CassyZaehlerStarten(c, p, eingang, jetzt);
    } catch (const ECASSYError&) {
      CassyMessfehler(p, eingang);
      return;
    }
  }
}

void CassyMessungsanzahlSetzen(int anzahl) {
  if (Messmodus != 1) {
    FehlerImAblauf(
        "Es sollte die Anzahl von Messwerten gesetzt werden, obwohl nicht der fortlaufende "
        "Messmodus aktiv ist.");
    return;
  }
  // Out-of-range counts are clamped, so 0 gives 1 and 20000 gives 16000.
  Messungsanzahl = std::clamp(anzahl, 1, 16000);
}

void CassyTriggerSetzen(int richtung, double pegel) {
  Triggerrichtung = richtung;
  // Both values are only stored; CassyAufzeichnen uses them at its next recording.
  Triggerpegel = pegel;
}

void CassyReproduktionSetzen(bool an) {
  if (an && Messmodus != 1) {
    FehlerImAblauf(
        "Es sollte in den Reproduktions-Modus gewechselt werden, obwohl nicht der fortlaufende "
        "Messmodus aktiv ist.");
    return;
  }
  NurReproduktion = an ? 1 : 0;
  for (int p = 1; p <= kCassyPositionen; ++p) {
    TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
    // Positions without a selected store are skipped. Turning replay off with Ablaufmodus 0
    // empties and recreates the selected stores.
    if (c.Auswahl == 0) continue;
    for (TAblage<TCassywert>* a : {&c.Messwerte[c.Auswahl], &c.Zaehlwerte[c.Auswahl]}) {
      a->Leseposition = 0;
      if (!an && Ablaufmodus == 0) {
        a->Leeren();
        a->Anlegen();
      }
    }
  }
}

void CassyMessungDurchfuehren(int kanaele) {
  if (KernFenster == 0) return;
  // No input belongs to a channel count below 1: nothing is measured.
  if (kanaele < 1) return;
  // One time is taken for all positions, so the count values of one call share it.
  const std::int64_t jetzt = CassyJetzt();
  const int letzte = CassyPosition(kanaele);
  // Continuous mode records once, for positions 1..letzte, before the loop. A failed or stopped
  // recording ends the call before any read position moves.
  if (NurReproduktion == 0 && Messmodus == 1 && Ablaufmodus == 0 && !CassyAufzeichnen(letzte))
    return;
  for (int p = 1; p <= letzte; ++p) {
    TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
    if (c.Angeschlossen == 0) {
      FehlerImAblauf("Mit dem CASSY-S-Gerät an Position " + std::to_string(p) +
                     " soll eine Messung durchgeführt werden, obwohl es nicht angeschlossen "
                     "ist! Bitte überprüfen.");
      return;
    }
    // A position without a store gets store 1 prepared, which prepares it for every connected
    // position.
    if (c.Auswahl == 0) CassyAblageVorbereiten(1);
    if (NurReproduktion == 0) {
      if (Messmodus == 1) {
        if (CassyZaehlmodus(c.Modus)) {
          FehlerImAblauf("Mit dem CASSY-S-Gerät an Position " + std::to_string(p) + ", Eingang " +
                         std::to_string(kanaele) +
                         " soll gezählt werden, obwohl der fortlaufendene Messmodus aktiv ist! "
                         "Bitte überprüfen.");
          return;
        }
        if (Ablaufmodus == 0 && !CassyAufzeichnungHolen(p, kanaele)) return;
      } else if (Ablaufmodus == 0 && !CassyEinzelmessung(p, kanaele, jetzt)) {
        return;
      }
    }
    // The read position moves on in the store of the current mode, in replay mode too, where no
    // new value is taken. Replay therefore steps through the stored values one per call.
    auto& ablagen = CassyZaehlmodus(c.Modus) ? c.Zaehlwerte : c.Messwerte;
    ++ablagen[c.Auswahl].Leseposition;
  }
}

void CassyMesswertSenden(int kanal) {
  if (KernFenster == 0) return;
  Real48 wert;
  // A channel below 1, no selected store, or a read position out of range all answer with a
  // default Real48. Only an unconnected position gives an error, and then no answer is sent.
  if (kanal >= 1) {
    const int p = CassyPosition(kanal);
    const int eingang = CassyEingang(kanal);
    const TCassyAblagen& c = CassyAblagen[static_cast<std::size_t>(p)];
    if (c.Angeschlossen == 0) {
      FehlerImAblauf("Von dem CASSY-S-Gerät " + CassyOrt(p, eingang) +
                     " soll ein Meßwert gelesen werden, obwohl es nicht angeschlossen ist! Bitte "
                     "überprüfen.");
      return;
    }
    if (c.Auswahl != 0) {
      const auto& a = (CassyZaehlmodus(c.Modus) ? c.Zaehlwerte : c.Messwerte)[c.Auswahl];
      // Leseposition counts from 1, so position 1 reads Werte[0], and it must lie within what was
      // stored.
      if (a.Werte && a.Leseposition >= 1 && a.Leseposition <= kAblagegroesse &&
          a.Leseposition - 1 < a.Anzahl) {
        const TCassywert& w = a.Werte[static_cast<std::size_t>(a.Leseposition - 1)];
        wert = eingang == 0 ? w.A : w.B;
      }
    }
  }
  // The value is sent as the wParam/lParam pair of the reply message.
  Antworten(wm_kern_GetCassyValue_Receive, wert.wParam(), static_cast<msg::LPARAM>(wert.lParam()));
}

std::string CassyNichtUnterstuetzt(int p) {
  const std::string n = std::to_string(p);
  return "Das CASSY-S-Gerät an der Position " + n + " wird von " + Programmtitel +
         " nicht unterstützt! Bitte schließen Sie ein Sensor-CASSY-S an Position " + n + " an.";
}

std::shared_ptr<TCASSYSerial> makeCassyLink(bool usb, int port) {
  auto link = std::make_shared<TCASSYSerial>();
  // When a clock factory is set, the new link gets its clock from it.
  if (cassyUhr) link->setClock(cassyUhr());
  // A serial link is given the port by name; port 3 gives "COM3".
  if (usb)
    link->SetUSB(true);
  else
    link->SetCommPort("COM" + std::to_string(port));
  return link;
}

void setCassyLinkClock(std::function<std::unique_ptr<LinkClock>()> uhr) {
  cassyUhr = std::move(uhr);
}

void resetCassymessung() {
  CassySchliessen();
  CassyLaufeinstellungenZuruecksetzen();
  // The clock factory is cleared as well, so later links are made without one.
  cassyUhr = nullptr;
}
// The constant only holds registerReset's result; its initialisation is what registers the reset.
const bool kCassymessungZurueckgesetzt = registerReset(&resetCassymessung);

}  // namespace qubra
