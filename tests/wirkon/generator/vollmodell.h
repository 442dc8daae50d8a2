// One diagram with every kind of symbol: slider constant and slider start value, a rate chain
// R1 -> R2, a conditional and a slider function quantity, takeovers by trigger and by
// condition, relay and bit-pattern control values, and the six measurement types.
#pragma once

#include "tests/wirkon/generator/modell.h"

namespace wirkon::generator::test {

// Every symbol named in a formula gets an arrow into the symbol that uses it. For example, F1
// reads M1, dR2 and M4, and has arrows from M1, R2 and M4. W1 and W2 sit on the path into S1 and
// S2. M2, M3, M5, M6, A1 and ST1 have no arrows.
inline void Vollmodell(Modell& m) {
  auto* k1 = m.Konstante("K1", "3");
  auto* k2 = m.Konstante("K2", "Schieber(K2)");
  auto* s1 = m.Sammel("S1", "K1*F1", "0");
  auto* s2 = m.Sammel("S2", "F2-K2", "Schieber(S2)");
  // Only S1 and R1 request derived output, and only M1 has plain output set, so output options act
  // on a mixed set.
  s1->AbgeleitetenAusgeben = 1;
  auto* r1 = m.Rate("R1", "S2*t");
  auto* r2 = m.Rate("R2", "dR1");
  r1->AbgeleitetenAusgeben = 1;
  auto* f1 = m.Funktion("F1", "0; if M1>1 then F1:=dR2+M4");
  auto* f2 = m.Funktion("F2", "Schieber (F2)");
  auto* mz = m.Mess("M1", maZaehlrad, "1");
  mz->Ausgeben = 1;
  m.Mess("M2", maSonar, "2");
  m.Mess("M3", maMaus, "1");
  auto* mu = m.Mess("M4", maSpannung, "2", 1);
  m.Mess("M5", maImpulse, "3");
  m.Mess("M6", maBitmuster, "1");
  auto* w1 = m.Uebernahme("W1", 1);
  auto* w2 = m.Uebernahme("W2", 0, "t>5");
  m.Ausloeser("A1", "a", 1);
  m.Steuer("ST1", "S1>2");
  auto* st2 = m.Steuer("ST2");
  m.Pfeil(k1, s1);
  m.Pfeil(s2, r1);
  m.Pfeil(r1, r2);
  m.Pfeil(r2, f1);
  m.Pfeil(mz, f1);
  m.Pfeil(mu, f1);
  m.Pfeil(f1, s1);
  m.Pfeil(f1, w1);
  m.Pfeil(w1, s1);
  m.Pfeil(k1, w2);
  m.Pfeil(w2, s2);
  m.Pfeil(f2, s2);
  m.Pfeil(k2, s2);
  m.Pfeil(s2, st2);
}

// integration 0, 1, 2 matches the prefixes euler, ev and rk in datei, and differentiation 0, 1, 2
// matches the suffixes dq, qn and fn.
struct Variante {
  const char* datei;
  int integration, differentiation;
  bool pseudo = false, nurAlle = false, ohneStartwerte = false;
};

// The first nine entries are every integration × differentiation pair. Three pseudo variants with
// Euler follow, then two with nurAlle and two with ohneStartwerte, 16 in all.
inline constexpr Variante kVarianten[] = {{"euler_dq", 0, 0},
                                          {"euler_qn", 0, 1},
                                          {"euler_fn", 0, 2},
                                          {"ev_dq", 1, 0},
                                          {"ev_qn", 1, 1},
                                          {"ev_fn", 1, 2},
                                          {"rk_dq", 2, 0},
                                          {"rk_qn", 2, 1},
                                          {"rk_fn", 2, 2},
                                          {"pseudo_dq", 0, 0, true},
                                          {"pseudo_qn", 0, 1, true},
                                          {"pseudo_fn", 0, 2, true},
                                          {"rk_dq_nuralle", 2, 0, false, true},
                                          {"euler_qn_nuralle", 0, 1, false, true},
                                          {"euler_dq_ohnestartwerte", 0, 0, false, false, true},
                                          {"ev_fn_ohnestartwerte", 1, 2, false, false, true}};

inline TKPOptionen OptionenFuer(const Variante& v) {
  TKPOptionen o = Optionen(v.integration, v.differentiation, v.pseudo);
  o.AusgabeNurAlleSetzen(v.nurAlle ? 1 : 0);
  // The flag is inverted: ohneStartwerte true sets start values to 0, the default false sets 1.
  o.StartwerteSetzen(v.ohneStartwerte ? 0 : 1);
  return o;
}

}  // namespace wirkon::generator::test
