// The blocks of the core program: each writes a fixed kind of statement for a group of symbols.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "wirkon/core/pfeile.h"
#include "wirkon/generator/kp_erzeuger.h"
#include "wirkon/generator/kp_text.h"
#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/formelmuster.h"
#include "wirkon/symbols/konstant.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/steuerwe.h"
#include "wirkon/symbols/wertuebe.h"

namespace wirkon::generator {

using core::TSymbol;
using symbols::Kanalnummer;

namespace {

// Calls f once for each node from Erster along Nachfolger, casting the node's Objekt to a symbol,
// so every list passed here must hold only symbols; an empty list gives no call.
template <class F>
void Jedes(const core::TListeAufVisuelleObjekte& liste, F f) {
  for (auto* n = liste.Erster; n; n = n->Nachfolger) f(*static_cast<const TSymbol*>(n->Objekt));
}

// Copies the symbol pointers in list order into a vector, so that Messwerte can merge several
// Messart lists and index into them.
std::vector<const TSymbol*> Alle(const core::TListeAufVisuelleObjekte& liste) {
  std::vector<const TSymbol*> v;
  Jedes(liste, [&](const TSymbol& s) { v.push_back(&s); });
  return v;
}

bool Leer(const core::TListeAufVisuelleObjekte& liste) { return liste.Erster == nullptr; }

std::string Zahl(long long n) { return std::to_string(n); }

// Only the first outgoing arrow counts. The result is null when there is no arrow list, the list
// is empty or its first node carries no arrow, so a symbol with several outgoing arrows is judged
// by the first alone.
const TSymbol* ErstesZiel(const TSymbol& s) {
  if (!s.Ausgangspfeile || !s.Ausgangspfeile->Erster) return nullptr;
  return s.Ausgangspfeile->Erster->Pfeil ? s.Ausgangspfeile->Erster->Pfeil->Ziel : nullptr;
}

// Mirror of ErstesZiel for the first incoming arrow; it returns null in the same three cases.
const TSymbol* ErsteQuelle(const TSymbol& s) {
  if (!s.Eingangspfeile || !s.Eingangspfeile->Erster) return nullptr;
  return s.Eingangspfeile->Erster->Pfeil ? s.Eingangspfeile->Erster->Pfeil->Quelle : nullptr;
}

// A slider-mode function quantity: its slider call keeps the quantity's own name.
bool IstSchieberFunktion(const TSymbol& s) {
  // A conditional definition is never treated as a slider, even when its text would pass
  // IstSchieberText.
  return s.Art == core::oaFunktionsgroesse && !symbols::BedingungZerlegen(s.Formel) &&
         symbols::IstSchieberText(s.Formel);
}

// In a delayed conditional definition "Sonst; if Wenn then N:=Dann" the target N stands in
// front of ":=", which the identifier replacement does not separate from it; the target becomes
// the array element as well, else the branch would set the plain variable.
std::string BedingtesZielSetzen(std::string formel, const std::string& ziel) {
  // The cast to unsigned char keeps tolower defined for bytes above 127, such as those of UTF-8
  // umlauts.
  auto klein = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  // Case-insensitive search for `was` from position `ab`; only the formula side is lowered, so
  // each pattern passed here must already be lower case.
  auto finden = [&](std::string_view was, std::size_t ab) {
    for (std::size_t i = ab; i + was.size() <= formel.size(); ++i) {
      bool gleich = true;
      for (std::size_t j = 0; j < was.size() && gleich; ++j)
        gleich = klein(formel[i + j]) == was[j];
      if (gleich) return i;
    }
    return std::string::npos;
  };
  // A formula without ';' is not in the "Sonst; if ... then N:=..." form and comes back unchanged.
  const auto semikolon = formel.find(';');
  if (semikolon == std::string::npos) return formel;
  // The search starts at the semicolon, so an "if" in the part before it is never taken; each
  // later step starts after the previous find, and a miss passes npos down the chain.
  const auto wenn = finden("if", semikolon);
  const auto dann = wenn == std::string::npos ? wenn : finden("then ", wenn + 2);
  const auto zuweisung = dann == std::string::npos ? dann : formel.find(":=", dann + 5);
  if (zuweisung == std::string::npos) return formel;
  // Replaces everything between "then " and ":=" with the target. Example: "0; if x>1 then N:=5"
  // with ziel "Z" finds ';' at 1, "if" at 3, "then " at 10 and ":=" at 16, so replace(15, 1, "Z")
  // gives "0; if x>1 then Z:=5".
  formel.replace(dann + 5, zuweisung - (dann + 5), ziel);
  return formel;
}

// Counts code points, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx), so an umlaut
// counts once toward the 80-character limit in WertelistenShiften_QN.
std::size_t Zeichen(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Every range code above 2 falls to the default text "0.01".
const char* Messbereichtext(std::uint8_t bereich) {
  switch (bereich) {
    case 0:
      return "10";
    case 1:
      return "1";
    case 2:
      return "0.1";
    default:
      return "0.01";
  }
}

}  // namespace

// Constants are never given an array in Initialisierungsblock, so at every k they are read by
// their plain name; all other kinds go through Feld.
std::string TKP_Erzeuger::Vergangen(const TSymbol& s, int k) const {
  if (s.Art == core::oaKonstante) return s.Name;
  return Feld(s.Name, k);
}

// ---- set-up and loop ----

void TKP_Erzeuger::Initialisierungsblock() {
  // The largest delay level sets the sizes of the past-value arrays declared below.
  const int m = MaxVerzoegerung;
  // Five-point differentiation reads further back than the central difference, so some arrays get
  // two more entries.
  const bool fn = Optionen.DifferentiationWirksam() == dvFuenfpunkteNaeherung;
  ZeileSchreiben("uses Qub_math;");
  if (MitWertelisten()) {
    Kommentar("// Variablendefinitionen:");
    Jedes(Funktionsgroessenliste,
          [&](const TSymbol& s) { ZeileSchreiben("dim " + Feld(s.Name, m) + ";"); });
    Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
      // A stock below the deepest level needs entries up to m only. One at level m is integrated
      // from its element m+1, so it gets m+1 entries, or m+3 under five-point differentiation.
      const int n = s.Verzoegerungsstufe == m ? (fn ? m + 3 : m + 1) : m;
      ZeileSchreiben("dim " + Feld(s.Name, n) + ";");
      ZeileSchreiben("dim " + Feld(s.AbgeleiteterName, n) + ";");
    });
    Jedes(Veraenderungsgroessenliste, [&](const TSymbol& s) {
      // The rate's own array must reach what its difference reads: i+2 (central) or i+4
      // (five-point) for i up to m-1, so m+1 or m+3.
      ZeileSchreiben("dim " + Feld(s.Name, fn ? m + 3 : m + 1) + ";");
      ZeileSchreiben("dim " + Feld(s.AbgeleiteterName, m) + ";");
    });
    Jedes(Messwertliste, [&](const TSymbol& s) {
      // Under Runge-Kutta the measured values are shifted one element further (from m to m+1, see
      // WertelistenShiften_QN), so their array gets m+1 entries.
      ZeileSchreiben("dim " +
                     Feld(s.Name, Optionen.IntegrationWirksam() == ivRungeKutta ? m + 1 : m) + ";");
    });
    // Only trigger numbers marked in AusloeserBenutzt get an array.
    for (int n = 1; n <= 4; ++n)
      if (AusloeserBenutzt[n]) ZeileSchreiben("dim " + Feld("Ausloeser" + Zahl(n), m) + ";");
  }
  ZeileSchreiben("begin");
  if (Optionen.Startwerte()) {
    Kommentar("// QUBRA-Startwerte übernehmen:");
    ZeileSchreiben("Startwerte;");
  }
  Kommentar("// Zeit:");
  // With Startwerte on, t0, dt, tEnde and the storage come from the hand-over, so they are not
  // assigned here.
  if (!Optionen.Startwerte()) {
    ZeileSchreiben("t0:=" + Optionen.t0() + ";");
    ZeileSchreiben("dt:=" + Optionen.dt() + ";");
    ZeileSchreiben("tEnde:=" + Optionen.tEnde() + ";");
    ZeileSchreiben("mdat__ablage:=" + Optionen.Ablage() + ";");
  }
  // t0 always holds the start time (its own line or the hand-over), so only an exact zero
  // may be written as a number.
  ZeileSchreiben(IstZahlNull(Optionen.t0()) ? "t:=0;" : "t:=t0;");
  if (!Leer(Konstantenliste)) Kommentar("// Konstanten:");
  // Without Startwerte each constant is set from its formula. With it, only slider-valued
  // constants get a line, which reads the slider into the constant's own name.
  Jedes(Konstantenliste, [&](const TSymbol& s) {
    if (!Optionen.Startwerte()) {
      std::string z = s.Name + ":=" + s.Formel + ";";
      if (Optionen.Kommentare()) z += " // " + s.Beschreibung;
      ZeileSchreiben(z);
    } else if (static_cast<const symbols::TKonstante&>(s).Wertart == symbols::waSchieber) {
      ZeileSchreiben(s.Name + ":= Schieber (" + s.Name + ");");
    }
  });
  if (!Leer(Sammelgroessenliste)) Kommentar("// Startwerte für Sammelgrößen:");
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const auto& start = static_cast<const symbols::TSammelGroesse&>(s).Startwert;
    // Same rule for start values: always written without Startwerte, otherwise only when the start
    // value is a slider.
    if (!Optionen.Startwerte() || StartwertIstSchieber(start))
      ZeileSchreiben(s.Name + ":=" + start + ";");
  });
  // Copies each start value into the stock's element at its own delay level, which is where that
  // level's formulas read the stock.
  if (MitWertelisten())
    Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
      ZeileSchreiben(Feld(s.Name, s.Verzoegerungsstufe) + ":=" + s.Name + ";");
    });
  // Index__ counts passes for the thinned output in AusgabeBefehl; it must start at 0 so the first
  // pass writes.
  if (Optionen.AusgabeNurAlle()) {
    Kommentar("// interne Variable: Index für die Ausgabe:");
    ZeileSchreiben("Index__:=0;");
  }

  const bool mess = !Leer(Messwertliste);
  // Writes the storage preparation for each measuring kind present, so a diagram with several
  // kinds gets several vorb lines; nothing is written when there are no measured values.
  auto ablage = [&] {
    if (!mess) return;
    Kommentar("// Ablage für Messwerte vorbereiten:");
    ZeileSchreiben("vorb(mdat__ablage);");
  };
  auto vorbereiten = [&] {
    Kommentar("// Messvorbereitungen:");
    ZeileSchreiben("s_folg('i', dt);");
  };
  const auto& maus = Messartlisten[symbols::maMaus];
  const auto& zaehlrad = Messartlisten[symbols::maZaehlrad];
  // The three places that call vorbereiten (mouse without wheel, wheel, and neither at the end)
  // exclude one another, so s_folg is written exactly once whenever some measured value exists.
  if (!Leer(maus)) {
    ZeileSchreiben("mauszaehlen;");
    ablage();
    if (Leer(zaehlrad)) vorbereiten();
  }
  if (!Leer(zaehlrad)) {
    ZeileSchreiben("zaehlen;");
    ZeileSchreiben("vor_rueck;");
    ablage();
    vorbereiten();
  }
  if (!Leer(Messartlisten[symbols::maImpulse])) {
    ZeileSchreiben("zaehlen;");
    ablage();
  }
  if (!Leer(Messartlisten[symbols::maSpannung])) {
    ZeileSchreiben("u_meter;");
    Jedes(Messartlisten[symbols::maSpannung], [&](const TSymbol& s) {
      const auto& w = static_cast<const symbols::TMesswert&>(s);
      ZeileSchreiben(std::string("m_bereich(") + Messbereichtext(w.Messbereich) + ", " +
                     Zahl(Kanalnummer(w.Kanal)) + ");");
    });
    ablage();
  }
  if (!Leer(Messartlisten[symbols::maSonar])) {
    // All sonar values share one sonar call sized by the largest channel number among them; n
    // starts at 0.
    long long n = 0;
    Jedes(Messartlisten[symbols::maSonar], [&](const TSymbol& s) {
      n = std::max(n, Kanalnummer(static_cast<const symbols::TMesswert&>(s).Kanal));
    });
    ZeileSchreiben("zählen;");
    ZeileSchreiben("sonar(" + Zahl(n) + ");");
    ablage();
  }
  // Bit-pattern input gets no storage preparation here.
  if (!Leer(Messartlisten[symbols::maBitmuster])) ZeileSchreiben("bit_ein;");
  if (mess && Leer(maus) && Leer(zaehlrad)) vorbereiten();
}

// Opens the loop body and indents it; EndeRepeat must follow to undo the indentation.
void TKP_Erzeuger::StartRepeat() {
  ZeileSchreiben("repeat");
  Einruecken();
}

void TKP_Erzeuger::EndeRepeat() {
  Ausruecken();
  std::string bedingung = Optionen.AbbruchDurchBedingung() ? Optionen.Bedingung() : "t>tEnde";
  // With arrays the stop condition is read m steps back, like the output, so t in it becomes
  // (t-m*dt).
  if (MitWertelisten()) bedingung = VerzoegerteBezeichner(bedingung, MaxVerzoegerung, false);
  ZeileSchreiben("until " + bedingung + ";");
  ZeileSchreiben("end;");
}

// ---- measuring, triggers, takeovers ----

void TKP_Erzeuger::Messwerte(const std::vector<const TSymbol*>& werte, std::string_view s) {
  auto kanal = [](const TSymbol* w) {
    return Kanalnummer(static_cast<const symbols::TMesswert*>(w)->Kanal);
  };
  // A single value on channel 0 or 1 uses the plain mes/mes_w pair. From channel 2 on it uses the
  // channel form: channel 3 gives "mes_p(3);" then "X:=mes_wp(3);".
  if (werte.size() == 1) {
    const long long n = kanal(werte[0]);
    if (n < 2) {
      ZeileSchreiben("mes;");
      ZeileSchreiben(werte[0]->Name + std::string(s) + ":=mes_w;");
    } else {
      ZeileSchreiben("mes_p(" + Zahl(n) + ");");
      ZeileSchreiben(werte[0]->Name + std::string(s) + ":=mes_wp(" + Zahl(n) + ");");
    }
    return;
  }
  // With several values one mes_p call uses the largest channel, then each value reads its own
  // channel: channels 2 and 5 give "mes_p(5);", then reads of mes_wp(2) and mes_wp(5). `werte`
  // must not be empty.
  long long groesste = kanal(werte[0]);
  for (const auto* w : werte) groesste = std::max(groesste, kanal(w));
  ZeileSchreiben("mes_p(" + Zahl(groesste) + ");");
  for (const auto* w : werte)
    ZeileSchreiben(w->Name + std::string(s) + ":=mes_wp(" + Zahl(kanal(w)) + ");");
}

void TKP_Erzeuger::Messblock() {
  // In the array modes the fresh measurement goes into element 0, the newest value.
  const std::string s = MitWertelisten() ? "___[0]" : "";
  if (!Leer(Messwertliste)) Kommentar("// Messungen:");
  // Wheel, sonar and impulse values share one "zaehlen;" and one read sequence, in that order.
  std::vector<const TSymbol*> zaehler = Alle(Messartlisten[symbols::maZaehlrad]);
  for (const auto* w : Alle(Messartlisten[symbols::maSonar])) zaehler.push_back(w);
  for (const auto* w : Alle(Messartlisten[symbols::maImpulse])) zaehler.push_back(w);
  if (!zaehler.empty()) {
    ZeileSchreiben("zaehlen;");
    Messwerte(zaehler, s);
  }
  if (!Leer(Messartlisten[symbols::maSpannung])) {
    ZeileSchreiben("u_meter;");
    Messwerte(Alle(Messartlisten[symbols::maSpannung]), s);
  }
  if (!Leer(Messartlisten[symbols::maMaus])) {
    ZeileSchreiben("mauszaehlen;");
    ZeileSchreiben("mes;");
    // Mouse values always use the channel read after a single "mes;", even when there is only one.
    Jedes(Messartlisten[symbols::maMaus], [&](const TSymbol& w) {
      ZeileSchreiben(w.Name + s + ":=mes_wp(" +
                     Zahl(Kanalnummer(static_cast<const symbols::TMesswert&>(w).Kanal)) + ");");
    });
  }
  if (!Leer(Messartlisten[symbols::maBitmuster])) {
    ZeileSchreiben("bit_ein;");
    Messwerte(Alle(Messartlisten[symbols::maBitmuster]), s);
  }
}

void TKP_Erzeuger::Ausloeserblock() {
  if (!Leer(Ausloeserliste)) Kommentar("// Auslöser:");
  // With arrays the trigger's newest element is used; otherwise the name gets a "%" suffix.
  auto wert = [&](long long n) {
    return MitWertelisten() ? Feld("Ausloeser" + Zahl(n), 0) : "Ausloeser" + Zahl(n) + "%";
  };
  // Each used trigger is cleared on every pass and then set to 1 by every trigger symbol whose key
  // matches, so several symbols may share one number.
  for (int n = 1; n <= 4; ++n)
    if (AusloeserBenutzt[n]) ZeileSchreiben(wert(n) + ":=0;");
  Jedes(Ausloeserliste, [&](const TSymbol& s) {
    const auto& a = static_cast<const symbols::TAusloeser&>(s);
    ZeileSchreiben("if taste=" + TastenKonstante(a.Taste) + " then " + wert(a.Ausloesernummer) +
                   ":=1;");
  });
}

void TKP_Erzeuger::WertuebernahmeSchreiben(const TSymbol& w) {
  // The takeover copies its first source into its first target; if either arrow is missing,
  // nothing is written.
  const TSymbol* x = ErstesZiel(w);
  const TSymbol* y = ErsteQuelle(w);
  if (!x || !y) return;
  const auto& wu = static_cast<const symbols::TWertUebernahme&>(w);
  // Both sides are read at the target's delay level, so the copy happens in the same past step the
  // target is computed in.
  const int k = x->Verzoegerungsstufe;
  const int n = wu.Ausloesernummer;
  if (MitWertelisten()) {
    const std::string zuweisung = Vergangen(*x, k) + ":=" + Vergangen(*y, k) + ";";
    if (wu.AusgeloestDurchBedingung()) {
      ZeileSchreiben("if " + VerzoegerteBezeichner(wu.Bedingung, k, false) + " then " + zuweisung);
    } else {
      ZeileSchreiben("if Ausloeser" + Zahl(n) + "___[" + Zahl(k) + "]=1 then " + zuweisung);
      // The largest level at which a trigger is tested decides how far WertelistenShiften_QN
      // shifts its array, so every takeover must be written before that block runs. Numbers
      // outside 1 to 4 are not recorded.
      if (n >= 1 && n <= 4) AusloeserVerzoegerung[n] = std::max(AusloeserVerzoegerung[n], k);
    }
  } else {
    const std::string zuweisung = x->Name + ":=" + y->Name + ";";
    if (wu.AusgeloestDurchBedingung())
      ZeileSchreiben("if " + wu.Bedingung + " then " + zuweisung);
    else
      ZeileSchreiben("if Ausloeser" + Zahl(n) + "%=1 then " + zuweisung);
  }
}

void TKP_Erzeuger::WertuebernahmeFuerSammelgroessen() {
  auto anSammelgroesse = [](const TSymbol& w) {
    const TSymbol* x = ErstesZiel(w);
    return x && x->Art == core::oaSammelgroesse;
  };
  bool eine = false;
  // A first pass decides whether the heading is needed, so the comment appears only when a
  // takeover into a stock will follow.
  Jedes(Wertuebernahmeliste, [&](const TSymbol& w) { eine = eine || anSammelgroesse(w); });
  if (eine) Kommentar("// Wertübernahmen für Sammelgrößen:");
  Jedes(Wertuebernahmeliste, [&](const TSymbol& w) {
    if (!anSammelgroesse(w)) return;
    const TSymbol* y = ErsteQuelle(w);
    // Takeovers fed by a function quantity or a rate are skipped here, because WertuebernahmenNach
    // writes them right after their source is computed.
    if (y && (y->Art == core::oaFunktionsgroesse || y->Art == core::oaVeraenderungsgroesse)) return;
    WertuebernahmeSchreiben(w);
  });
}

void TKP_Erzeuger::WertuebernahmenNach(const TSymbol& q) {
  // Takeovers that target q are written after q's own assignment, so when one fires it overrides
  // the value just computed.
  if (q.Eingangspfeile)
    for (auto* n = q.Eingangspfeile->Erster; n; n = n->Nachfolger)
      if (n->Pfeil && n->Pfeil->Quelle && n->Pfeil->Quelle->Art == core::oaWertuebernahme)
        WertuebernahmeSchreiben(*n->Pfeil->Quelle);
  // Takeovers fed by q into a stock; these are the ones WertuebernahmeFuerSammelgroessen leaves
  // out.
  if (q.Ausgangspfeile)
    for (auto* n = q.Ausgangspfeile->Erster; n; n = n->Nachfolger) {
      const TSymbol* w = n->Pfeil ? n->Pfeil->Ziel : nullptr;
      if (!w || w->Art != core::oaWertuebernahme) continue;
      const TSymbol* x = ErstesZiel(*w);
      if (x && x->Art == core::oaSammelgroesse) WertuebernahmeSchreiben(*w);
    }
}

// ---- calculation ----

void TKP_Erzeuger::EbeneSchreiben(int k, bool mitWU, const Ebenenform& form) {
  // Function quantities come first, in calculation order, then rates; only symbols at level k are
  // written.
  auto berechnen = [&](const TSymbol& s) {
    if (s.Verzoegerungsstufe != k) return;
    ZeileSchreiben(form.wert(s) + ":=" + form.formel(s) + ";");
    if (mitWU) WertuebernahmenNach(s);
  };
  Jedes(Funktionsgroessenliste, berechnen);
  Jedes(Veraenderungsgroessenliste, berechnen);
  std::vector<const TSymbol*> stocks;
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    if (s.Verzoegerungsstufe == k) stocks.push_back(&s);
  });
  auto aenderung = [&](const TSymbol& s) {
    ZeileSchreiben(form.aenderung(s) + ":=" + form.formel(s) + ";");
  };
  // Without Pseudo-Euler only the changes are computed here, and the stocks are stepped later in
  // an integration block.
  if (!Optionen.PseudoWirksam()) {
    for (const auto* s : stocks) aenderung(*s);
    return;
  }
  // Pseudo-Euler: each stock steps at once; the pairs are written in reversed order.
  auto paar = [&](const TSymbol& s) {
    aenderung(s);
    ZeileSchreiben(form.schritt(s));
  };
  // Stocks are taken in swapped pairs: five stocks give the order 1, 0, 3, 2, 4, with the odd last
  // one written alone.
  std::size_t i = 0;
  for (; i + 1 < stocks.size(); i += 2) {
    paar(*stocks[i + 1]);
    paar(*stocks[i]);
  }
  if (i < stocks.size()) paar(*stocks[i]);
}

void TKP_Erzeuger::EbeneDQ(int k, bool mitWU) {
  // With thinned output the change goes to the name with a "_" suffix, leaving the plain derived
  // name to AusgabeBefehl's difference; every integration block uses the same suffix.
  const std::string u = Optionen.AusgabeNurAlle() ? "_" : "";
  EbeneSchreiben(
      k, mitWU,
      {[](const TSymbol& s) { return s.Name; }, [](const TSymbol& s) { return s.Formel; },
       [&](const TSymbol& s) { return s.AbgeleiteterName + u; },
       [&](const TSymbol& s) {
         return s.Name + ":=" + s.Name + "+" + s.AbgeleiteterName + u + ";";
       }});
}

// Saves each rate before the new pass so Berechnungsblock_DQ can form the difference quotient from
// it.
void TKP_Erzeuger::VG_Merken_DQ() {
  Jedes(Veraenderungsgroessenliste,
        [&](const TSymbol& s) { ZeileSchreiben(s.Name + "___ALT:=" + s.Name + ";"); });
}

void TKP_Erzeuger::Berechnungsblock_DQ(bool mitWU) {
  Kommentar("// Berechnungen :");
  EbeneDQ(0, mitWU);
  // Level i+1 is computed only from t0+(i+1)*dt on, once a saved value exists, and after the
  // differences of the rates at level i that it reads.
  for (int i = 0; i < MaxVerzoegerung; ++i) {
    ZeileSchreiben("if t>=" + Optionen.t0() + "+" + Zahl(i + 1) + "*dt then");
    Einruecken();
    ZeileSchreiben("begin");
    Einruecken();
    Kommentar("// Differenz bilden:");
    Jedes(Veraenderungsgroessenliste, [&](const TSymbol& s) {
      if (s.Verzoegerungsstufe == i)
        ZeileSchreiben(s.AbgeleiteterName + ":=" + s.Name + "-" + s.Name + "___ALT;");
    });
    Kommentar("// Berechnungen :");
    EbeneDQ(i + 1, mitWU);
    Ausruecken();
    ZeileSchreiben("end;");
    Ausruecken();
  }
}

void TKP_Erzeuger::EbeneMitWertelisten(int k, bool mitWU, bool mitteln) {
  EbeneSchreiben(k, mitWU,
                 {[&](const TSymbol& s) { return Feld(s.Name, k); },
                  [&](const TSymbol& s) {
                    // A slider call keeps the quantity's own name, so its text is not rewritten to
                    // past values.
                    if (IstSchieberFunktion(s)) return s.Formel;
                    std::string f = VerzoegerteBezeichner(s.Formel, k, mitteln);
                    if (s.Art == core::oaFunktionsgroesse && symbols::BedingungZerlegen(s.Formel))
                      f = BedingtesZielSetzen(std::move(f), Feld(s.Name, k));
                    return f;
                  },
                  [&](const TSymbol& s) { return Feld(s.AbgeleiteterName, k); },
                  [&](const TSymbol& s) {
                    return Feld(s.Name, k) + ":=" + Feld(s.Name, k + 1) + "+" +
                           Feld(s.AbgeleiteterName, k + 1) + ";";
                  }});
}

void TKP_Erzeuger::BerechnungsblockMitWertelisten(bool fn, bool mitWU, bool mitteln) {
  const char* kommentar = fn ? "// Berechnungen:" : "// Berechnungen :";
  Kommentar(kommentar);
  EbeneMitWertelisten(0, mitWU, mitteln);
  for (int i = 0; i < MaxVerzoegerung; ++i) {
    // The guard waits until the difference's oldest element has been filled: i+2 for the central
    // difference, i+4 for five-point. For i=0 QN writes "t>=t0+2*dt".
    ZeileSchreiben("if t>=" + Optionen.t0() + "+" + Zahl(i + (fn ? 4 : 2)) + "*dt then");
    Einruecken();
    ZeileSchreiben("begin");
    Einruecken();
    Jedes(Veraenderungsgroessenliste, [&](const TSymbol& s) {
      if (s.Verzoegerungsstufe != i) return;
      const std::string& n = s.Name;
      if (fn)
        // Per step, like the other differences (N:=N+D integrates per step too).
        ZeileSchreiben(Feld(s.AbgeleiteterName, i + 1) + ":=1/12*(" + Feld(n, i + 4) + "- 8*" +
                       Feld(n, i + 3) + "+ 8*" + Feld(n, i + 1) + "-" + Feld(n, i) + ");");
      else
        ZeileSchreiben(Feld(s.AbgeleiteterName, i + 1) + ":=0.5*(" + Feld(n, i) + "-" +
                       Feld(n, i + 2) + ");");
    });
    Kommentar(kommentar);
    EbeneMitWertelisten(i + 1, mitWU, mitteln);
    Ausruecken();
    ZeileSchreiben("end;");
    Ausruecken();
  }
}

void TKP_Erzeuger::Berechnungsblock_QN(bool mitWU, bool mitteln) {
  BerechnungsblockMitWertelisten(false, mitWU, mitteln);
}

void TKP_Erzeuger::Berechnungsblock_FN(bool mitWU, bool mitteln) {
  BerechnungsblockMitWertelisten(true, mitWU, mitteln);
}

void TKP_Erzeuger::Vorberechnung(std::string_view kommentar) {
  Kommentar(kommentar);
  // Writes only the takeovers after each level's quantities, with no formulas, repeating the
  // comment once per level.
  for (int k = 0; k <= MaxVerzoegerung; ++k) {
    if (k > 0) Kommentar(kommentar);
    auto uebernahmen = [&](const TSymbol& s) {
      if (s.Verzoegerungsstufe == k) WertuebernahmenNach(s);
    };
    Jedes(Funktionsgroessenliste, uebernahmen);
    Jedes(Veraenderungsgroessenliste, uebernahmen);
  }
}

void TKP_Erzeuger::Vorberechnung_QN() { Vorberechnung("// Berechnungen :"); }
void TKP_Erzeuger::Vorberechnung_FN() { Vorberechnung("// Berechnungen:"); }

// ---- output and control ----

void TKP_Erzeuger::AusgabeBefehl() {
  std::string liste = "t";
  // Walks all objects in drawing order, not the sorted lists, so the output columns follow the
  // diagram; arrows, takeovers, triggers, texts and frames carry no value.
  for (auto* o = Objekte ? Objekte->Erstes : nullptr; o; o = o->Nachfolger) {
    if (o->Art == core::oaPfeil || o->Art == core::oaWertuebernahme ||
        o->Art == core::oaAusloeser || o->Art == core::oaText || o->Art == core::oaRahmen)
      continue;
    const auto& s = static_cast<const TSymbol&>(*o);
    if (s.Ausgeben) liste += "," + s.Name;
    if ((s.Art == core::oaSammelgroesse || s.Art == core::oaVeraenderungsgroesse) &&
        s.AbgeleitetenAusgeben)
      liste += "," + s.AbgeleiteterName;
  }
  // With thinned output the statement runs only when Index__ is 0, and each stock's derived value
  // is its change since the last output, taken from the saved __alt value.
  const bool alle = Optionen.AusgabeNurAlle() != 0;
  if (alle) {
    ZeileSchreiben("if Index__=0 then");
    Einruecken();
    ZeileSchreiben("begin");
    Einruecken();
    Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
      if (s.AbgeleitetenAusgeben)
        ZeileSchreiben(s.AbgeleiteterName + ":=" + s.Name + "-" + s.Name + "__alt;");
    });
  }
  ZeileSchreiben("Ausgabe(" + liste + ");");
  if (alle) {
    Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
      if (s.AbgeleitetenAusgeben) ZeileSchreiben(s.Name + "__alt:=" + s.Name + ";");
    });
    Ausruecken();
    ZeileSchreiben("end;");
    Ausruecken();
    ZeileSchreiben("Index__:=Index__+1;");
    // Index__ wraps at Zeitschritte; with 10, every tenth pass writes.
    ZeileSchreiben("if Index__>=" + Optionen.Zeitschritte() + " then Index__:=0;");
  }
}

void TKP_Erzeuger::AusgabeblockMitWertelisten(int zeitversatz) {
  const int m = MaxVerzoegerung;
  // Each output variable takes the oldest element m, so the output lags by m steps and t is moved
  // back by zeitversatz to match, then restored.
  auto kopie = [&](const std::string& x) { ZeileSchreiben(x + ":=" + Feld(x, m) + ";"); };
  Kommentar("// Ausgabeblock:");
  Jedes(Messwertliste, [&](const TSymbol& s) {
    if (s.Ausgeben) kopie(s.Name);
  });
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    // The thinned output's difference reads the plain stock value.
    if (s.Ausgeben || (Optionen.AusgabeNurAlle() && s.AbgeleitetenAusgeben)) kopie(s.Name);
    if (s.AbgeleitetenAusgeben) kopie(s.AbgeleiteterName);
  });
  Jedes(Funktionsgroessenliste, [&](const TSymbol& s) {
    if (s.Ausgeben) kopie(s.Name);
  });
  Jedes(Veraenderungsgroessenliste, [&](const TSymbol& s) {
    if (s.Ausgeben) kopie(s.Name);
    if (s.AbgeleitetenAusgeben) kopie(s.AbgeleiteterName);
  });
  if (m > 0) ZeileSchreiben("t:=t-" + Zahl(zeitversatz) + "*dt;");
  AusgabeBefehl();
  if (m > 0) ZeileSchreiben("t:=t+" + Zahl(zeitversatz) + "*dt;");
}

void TKP_Erzeuger::Ausgabeblock_QN() { AusgabeblockMitWertelisten(MaxVerzoegerung); }
// Five-point output lags two steps more, matching the later start of its differences.
void TKP_Erzeuger::Ausgabeblock_FN() { AusgabeblockMitWertelisten(MaxVerzoegerung + 2); }

void TKP_Erzeuger::Steuerblock() {
  // A diagram without control values gets no steering block at all.
  if (Leer(Steuerwertliste)) return;
  const int m = MaxVerzoegerung;
  Kommentar("// steuern:");
  // Steering waits m steps so the delayed values it reads exist.
  if (m > 0) {
    ZeileSchreiben("if t>=" + Optionen.t0() + "+" + Zahl(m) + "*dt then");
    Einruecken();
    ZeileSchreiben("begin");
    Einruecken();
  }
  bool bitmuster = false;
  Jedes(Steuerwertliste, [&](const TSymbol& s) {
    const auto& st = static_cast<const symbols::TSteuerwert&>(s);
    // Non-relay control values are handled in a second pass: one "bit_aus;" for all of them, then
    // one ausg per value with a first source.
    if (!st.SchaltetRelais()) {
      bitmuster = true;
      return;
    }
    const std::string bedingung =
        MitWertelisten() ? VerzoegerteBezeichner(st.Bedingung, m, false) : st.Bedingung;
    ZeileSchreiben("if " + bedingung + " then relais(1)");
    ZeileSchreiben("  else relais(0);");
  });
  if (bitmuster) ZeileSchreiben("bit_aus;");
  Jedes(Steuerwertliste, [&](const TSymbol& s) {
    if (static_cast<const symbols::TSteuerwert&>(s).SchaltetRelais()) return;
    const TSymbol* q = ErsteQuelle(s);
    if (q) ZeileSchreiben("ausg(" + (MitWertelisten() ? Vergangen(*q, m) : q->Name) + ");");
  });
  if (m > 0) {
    Ausruecken();
    ZeileSchreiben("end;");
    Ausruecken();
  }
}

// ---- integration without past-value arrays ----

void TKP_Erzeuger::Integrationsblock() {
  Kommentar("// Integrieren:");
  ZeileSchreiben("t:=t+dt;");
  // Under Pseudo-Euler the stocks were already stepped in EbeneSchreiben, so only time advances.
  if (Optionen.PseudoWirksam()) return;
  const std::string u = Optionen.AusgabeNurAlle() ? "_" : "";
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    ZeileSchreiben(s.Name + ":=" + s.Name + "+" + s.AbgeleiteterName + u + ";");
  });
}

// Saves each stock and its change; the Heun (EV) and Runge-Kutta blocks later read these ___ALT
// values.
void TKP_Erzeuger::SG_Merken() {
  const std::string u = Optionen.AusgabeNurAlle() ? "_" : "";
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    ZeileSchreiben(s.Name + "___ALT:=" + s.Name + ";");
    ZeileSchreiben(s.AbgeleiteterName + "___ALT:=" + s.AbgeleiteterName + u + ";");
  });
}

void TKP_Erzeuger::Integrationsblock_DQ_EV() {
  Kommentar("// Integrieren:");
  const std::string u = Optionen.AusgabeNurAlle() ? "_" : "";
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const std::string& d = s.AbgeleiteterName;
    // Uses the mean of the saved and the new change: a saved change of 2 and a new one of 4 add 3
    // to the saved stock.
    ZeileSchreiben(s.Name + ":=" + s.Name + "___ALT+0.5*(" + d + u + "+" + d + "___ALT);");
  });
}

// Each Runge-Kutta stage restarts from the saved stock: f="0.5*" with z=true sets S:=S___ALT+0.5*D
// at the half step.
void TKP_Erzeuger::Integrationsblock_rk(std::string_view f, bool z) {
  Kommentar("// Integrieren (Runge-Kutta, Zwischenschritt):");
  if (z) ZeileSchreiben("t:=t+0.5*dt;");
  const std::string u = Optionen.AusgabeNurAlle() ? "_" : "";
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    ZeileSchreiben(s.Name + ":=" + s.Name + "___ALT+" + std::string(f) + s.AbgeleiteterName + u +
                   ";");
  });
}

void TKP_Erzeuger::SG_Merken_rk(int j) {
  const std::string u = Optionen.AusgabeNurAlle() ? "_" : "";
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const std::string& d = s.AbgeleiteterName;
    // Keeps stage j's change for the final combination in Integrationsblock_rk4 and
    // Integrationsblock_rk4_QN.
    ZeileSchreiben(d + "___rk" + Zahl(j) +
                   ":=" + (MitWertelisten() ? Feld(d, s.Verzoegerungsstufe) : d + u) + ";");
  });
}

void TKP_Erzeuger::MW_Merken(bool neu) {
  const std::string s = MitWertelisten() ? "___[0]" : "";
  Jedes(Messwertliste, [&](const TSymbol& w) {
    ZeileSchreiben(w.Name + (neu ? "___NEU" : "___ALT") + ":=" + w.Name + s + ";");
  });
}

// The half-step stages use the mean of the last and the new measurement; MW_Zurueckholen restores
// the new one for the final stage.
void TKP_Erzeuger::MW_Mitteln() {
  Jedes(Messwertliste, [&](const TSymbol& w) {
    ZeileSchreiben(w.Name + ":=0.5*(" + w.Name + "___ALT+" + w.Name + "___NEU);");
  });
}

void TKP_Erzeuger::MW_Zurueckholen() {
  Jedes(Messwertliste,
        [&](const TSymbol& w) { ZeileSchreiben(w.Name + ":=" + w.Name + "___NEU;"); });
}

void TKP_Erzeuger::Integrationsblock_rk4() {
  Kommentar("// Integrieren (Runge-Kutta, letzter Schritt):");
  const std::string u = Optionen.AusgabeNurAlle() ? "_" : "";
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const std::string& d = s.AbgeleiteterName;
    // Combines the four changes with weights 1, 2, 2, 1 over 6: the saved one, the two stored
    // stages and the current one.
    ZeileSchreiben(s.Name + ":=" + s.Name + "___ALT" + "+(1/6)*(" + d + "___ALT+" + "2*" + d +
                   "___rk2+2*" + d + "___rk3+" + d + u + ");");
  });
}

// ---- integration and shifting with past-value arrays ----

void TKP_Erzeuger::Integrationsblock_QN() {
  Kommentar("// Integrieren:");
  ZeileSchreiben("t:=t+dt;");
  if (Optionen.PseudoWirksam()) return;
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const int d = s.Verzoegerungsstufe;
    // The stock at level d is the previous stock at d+1 plus the change stored at d+1.
    ZeileSchreiben(Feld(s.Name, d) + ":=" + Feld(s.Name, d + 1) + "+" +
                   Feld(s.AbgeleiteterName, d + 1) + ";");
  });
}

void TKP_Erzeuger::Integrationsblock_QN_EV() {
  Kommentar("// Integrieren:");
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const int d = s.Verzoegerungsstufe;
    const std::string& D = s.AbgeleiteterName;
    // Heun form with arrays: the mean of the changes at d and d+1 is added to the stock at d+1.
    ZeileSchreiben(Feld(s.Name, d) + ":=" + Feld(s.Name, d + 1) + "+0.5*(" + Feld(D, d) + "+" +
                   Feld(D, d + 1) + ");");
  });
}

void TKP_Erzeuger::Integrationsblock_rk_QN(std::string_view f, bool z) {
  Kommentar("// Integrieren (Runge-Kutta, Zwischenschritt):");
  if (z) ZeileSchreiben("t:=t+0.5*dt;");
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const int d = s.Verzoegerungsstufe;
    // The stage reads the stock one step back at d+1 and the current change at d.
    ZeileSchreiben(Feld(s.Name, d) + ":=" + Feld(s.Name, d + 1) + "+" + std::string(f) +
                   Feld(s.AbgeleiteterName, d) + ";");
  });
}

void TKP_Erzeuger::Integrationsblock_rk4_QN() {
  Kommentar("// Integrieren (Runge-Kutta, letzter Schritt):");
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const int d = s.Verzoegerungsstufe;
    const std::string& D = s.AbgeleiteterName;
    // Same weights as Integrationsblock_rk4; the element at d+1 is the first change and the one at
    // d the last.
    ZeileSchreiben(Feld(s.Name, d) + ":=" + Feld(s.Name, d + 1) + "+(1/6)*(" + Feld(D, d + 1) +
                   "+" + "2*" + D + "___rk2+2*" + D + "___rk3+" + Feld(D, d) + ");");
  });
}

void TKP_Erzeuger::WertelistenShiften_QN() {
  const int m = MaxVerzoegerung;
  Kommentar("// Ablagen weiterschieben:");
  // X[k+1]:=X[k] for k from `von` down to `bis`, joined into lines of at most 80 characters.
  auto schieben = [&](const std::string& x, int von, int bis) {
    std::string zeile;
    // Copies from the oldest element down so nothing is overwritten before it is read: von 2, bis
    // 0 gives X[3]:=X[2]; X[2]:=X[1]; X[1]:=X[0].
    for (int k = von; k >= bis; --k) {
      const std::string stueck = Feld(x, k + 1) + ":=" + Feld(x, k) + "; ";
      // A piece that would push the line past 80 code points starts a new line; a single piece
      // longer than 80 is still written on its own line.
      if (Zeichen(zeile) + Zeichen(stueck) <= 80) {
        zeile += stueck;
      } else {
        if (!zeile.empty()) ZeileSchreiben(zeile);
        zeile = stueck;
      }
    }
    if (!zeile.empty()) ZeileSchreiben(zeile);
  };
  Jedes(Funktionsgroessenliste, [&](const TSymbol& s) {
    // A function quantity at the deepest level m has no older element to keep and is not shifted.
    if (s.Verzoegerungsstufe < m) schieben(s.Name, m - 1, s.Verzoegerungsstufe);
  });
  Jedes(Messwertliste, [&](const TSymbol& s) {
    // Measured values are written into element 0, so they are shifted from 0; under Runge-Kutta
    // one element further.
    schieben(s.Name, Optionen.IntegrationWirksam() == ivRungeKutta ? m : m - 1, 0);
  });
  Jedes(Sammelgroessenliste, [&](const TSymbol& s) {
    const int d = s.Verzoegerungsstufe;
    // A stock at level m only moves its value and change to m+1, where the integration reads them.
    if (d < m) {
      schieben(s.Name, m - 1, d);
      schieben(s.AbgeleiteterName, m - 1, d);
    } else {
      ZeileSchreiben(Feld(s.Name, m + 1) + ":=" + Feld(s.Name, m) + ";");
      ZeileSchreiben(Feld(s.AbgeleiteterName, m + 1) + ":=" + Feld(s.AbgeleiteterName, m) + ";");
    }
  });
  Jedes(Veraenderungsgroessenliste, [&](const TSymbol& s) {
    const int d = s.Verzoegerungsstufe;
    // A rate's own array is shifted to m+1, or to m+3 under five-point, covering the deepest
    // element its difference reads; its derived array starts at d+1, where the difference writes
    // it.
    schieben(s.Name, Optionen.DifferentiationWirksam() == dvFuenfpunkteNaeherung ? m + 2 : m, d);
    schieben(s.AbgeleiteterName, m - 1, d + 1);
  });
  for (int n = 1; n <= 4; ++n) {
    if (!AusloeserBenutzt[n]) continue;
    const std::string a = "Ausloeser" + Zahl(n);
    // Each trigger is shifted only up to the deepest level at which a takeover tested it; with
    // none recorded the level is 0 and no line is written.
    for (int k = AusloeserVerzoegerung[n] - 1; k >= 0; --k)
      ZeileSchreiben(Feld(a, k + 1) + ":=" + Feld(a, k) + ";");
  }
}

}  // namespace wirkon::generator
