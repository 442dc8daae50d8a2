// CASSY-S in runs: the preparation finds the interface and its Sensor-CASSY modules, the
// services set ranges, intervals, counting and the continuous mode, measure with up to eight
// positions (inputs A and B each), record into the CASSY-S stores in mode Original and replay
// them in the other modes. Device failures become German run errors per position.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qubra {

class LinkClock;
class TCASSYSerial;

// ---- Run settings (back to their start by every preparation) ----
extern std::int32_t Messmodus;        // 0 interval mode ("i"), 1 continuous mode ("f")
extern std::int32_t Messungsanzahl;   // values of one continuous measurement, 1..16000
extern double Triggerpegel;           // volts
extern std::int32_t Triggerrichtung;  // 0 off, 1 rising, 2 falling, 3 both (acts as off)
// The link of the run: made by the preparation, freed at the end of the run.
extern std::shared_ptr<TCASSYSerial> CassyLink;

// The range byte sent for a range code (111..116, 121..124); 0 for any other code.
int CassyBereichsbyte(int code);

void CassyLaufeinstellungenZuruecksetzen();
// The CASSY-S scan of the preparation; false refuses the start (the error has been shown).
bool CassyVorbereiten(int modus);
void CassySchliessen();

// ---- Services of the core program's messages ----
void CassyAblageVorbereiten(int ablage);
void CassyMessbereichSetzen(int code, int kanal);
void CassyIntervallSetzen(int modus, int intervall);
void CassyMessungsanzahlSetzen(int anzahl);
void CassyTriggerSetzen(int richtung, double pegel);
void CassyReproduktionSetzen(bool an);
void CassyMessungDurchfuehren(int kanaele);
void CassyMesswertSenden(int kanal);

// The message for a module at position p that is no Sensor-CASSY.
std::string CassyNichtUnterstuetzt(int p);

// A new link to the interface over USB, else over "COM<port>", with the clock that the links of
// runs and of the connection test use; its time is the "now" of the counting modes. Tests put a
// clock of their own in (empty: the system's).
std::shared_ptr<TCASSYSerial> makeCassyLink(bool usb, int port);
void setCassyLinkClock(std::function<std::unique_ptr<LinkClock>()> uhr);

// Every global of this unit back to its start value (the link freed).
void resetCassymessung();

}  // namespace qubra
