#include "qubra/elements/punktverbindung.h"

#include <algorithm>

namespace qubra {

void TPunktverbindung::FelderUebernehmen(const TPunktverbindung& q) {
  Art = q.Art;
  XVariable = q.XVariable;
  YVariable = q.YVariable;
  std::copy(std::begin(q.Reserviert), std::end(q.Reserviert), std::begin(Reserviert));
  NullpunktX = q.NullpunktX;
  NullpunktY = q.NullpunktY;
  AutoNullpunkt = q.AutoNullpunkt;
  XSkala = q.XSkala;
  YSkala = q.YSkala;
  XFaktor = q.XFaktor;
  YFaktor = q.YFaktor;
  XNummer = q.XNummer;
  YNummer = q.YNummer;
  BezugIndex = q.BezugIndex;
  BezugPunkt = q.BezugPunkt;
  Polar = q.Polar;
  VersatzX = q.VersatzX;
  VersatzY = q.VersatzY;
  XSkalierungsvariable = q.XSkalierungsvariable;
  XSkalierung = q.XSkalierung;
  XGraphX = q.XGraphX;
  XGraphY = q.XGraphY;
  XFensterIndex = q.XFensterIndex;
  YSkalierungsvariable = q.YSkalierungsvariable;
  YSkalierung = q.YSkalierung;
  YGraphX = q.YGraphX;
  YGraphY = q.YGraphY;
  YFensterIndex = q.YFensterIndex;
  PolarNullwinkel = q.PolarNullwinkel;
  BezugName = q.BezugName;
  XFensterName = q.XFensterName;
  YFensterName = q.YFensterName;
}

bool TPunktverbindung::BezugIstReferenz() const {
  return Art == vaNachlaeufer || (Art == vaAbsolut && AutoNullpunkt == 0 && BezugIndex != -1);
}

static bool SkaliertInElement(std::uint8_t art, std::uint8_t skalierung) {
  return art == vaAbsolut && (skalierung == saInGraph || skalierung == saInBalken);
}

bool TPunktverbindung::XFensterIstReferenz() const { return SkaliertInElement(Art, XSkalierung); }
bool TPunktverbindung::YFensterIstReferenz() const { return SkaliertInElement(Art, YSkalierung); }

}  // namespace qubra
