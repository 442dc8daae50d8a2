// The device layer as the main window's message handlers see it: every device message of the
// core program is passed on to one of these services with its parameters. The device layer
// provides the real one; tests put a recording one in its place.
#pragma once

#include <cstdint>

namespace qubra {

class TMessdienste {
 public:
  virtual ~TMessdienste() = default;
  // COM-port instruments and their stores.
  virtual void ComGeraetInitialisieren(int port) = 0;
  virtual void ComMesswertSenden(int port) = 0;
  virtual void ComAblageVorbereiten(int port, int ablage) = 0;
  // Imported data files.
  virtual void ImportMesswertSenden(int spalte) = 0;
  virtual void ImportAblageVorbereiten(int ablage) = 0;
  virtual void ImportZeileWeiterschalten(int wert) = 0;
  // Serial mice.
  virtual void MausAblageVorbereiten(int port, int ablage) = 0;
  virtual void MausMesswertSenden(int port) = 0;
  virtual void MausIntervallSetzen(int port, int intervall) = 0;
  // CASSY-S.
  virtual void CassyAblageVorbereiten(int ablage) = 0;
  virtual void CassyMessungDurchfuehren(int kanaele) = 0;
  virtual void CassyMesswertSenden(int kanal) = 0;
  virtual void CassyMessbereichSetzen(int code, int kanal) = 0;
  virtual void CassyIntervallSetzen(int modus, int intervall) = 0;
  virtual void CassyReproduktionSetzen(bool nurReproduktion) = 0;
  virtual void CassyMessungsanzahlSetzen(int anzahl) = 0;
  virtual void CassyTriggerSetzen(int richtung, double pegel) = 0;
};

}  // namespace qubra
