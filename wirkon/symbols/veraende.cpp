/*
 * Sets up the rate symbol together with its status line, its arrow acceptance and its property
 * dialog, which may change both the name and the derived name.
 */
#include "wirkon/symbols/veraende.h"

#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

TVeraenderungsGroesse::TVeraenderungsGroesse(platform::gdi::DeviceContext* canvas, int n,
                                             TPoint position, TSymbolgroesse groesse)
    : TSymbolart(canvas, position, groesse) {
  TSymbol::GroesseSetzen(groesse);
  Name = "V" + std::to_string(n);
  AbgeleiteterName = "d" + Name;
  Beschreibung = "Veränderungsgröße";
  // The name and the derived name sit in the middle (boMitte) and the description below (boUnten).
  // By default only the name is output.
  NamePosition = 0;
  AbgeleiteterNamePosition = 0;
  BeschreibungPosition = 4;
  FormelZeigen = 0;
  BeschreibungZeigen = 0;
  Ausgeben = 1;
  AbgeleitetenAusgeben = 0;
}

std::string TVeraenderungsGroesse::Statustext() const {
  switch (Zustand) {
    case szGueltig: {
      // E.g. V1 with formula x and both output flags set gives "Differenziert V1 = x, V1, dV1
      // werden in QUBRA ausgegeben."; with only Ausgeben set it ends ", V1 wird in QUBRA
      // ausgegeben."
      std::string t = "Differenziert " + Name + " = " + Formel;
      if (Ausgeben) t += ", " + Name;
      if (AbgeleitetenAusgeben) t += ", " + AbgeleiteterName;
      if (Ausgeben || AbgeleitetenAusgeben)
        t += std::string(Ausgeben && AbgeleitetenAusgeben ? " werden" : " wird") +
             " in QUBRA ausgegeben.";
      return t;
    }
    case szNeu:
      return "Neu erzeugte Veränderungsgröße. Bitte noch bearbeiten!";
    case szNameUngueltig:
      return "Name der Veränderungsgröße ist kein gültiger Name!";
    case szFormelUngueltig:
      return "Formel zur Berechnung ist ungültig!";
    default:
      return {};
  }
}

bool TVeraenderungsGroesse::NimmtPfeilAn(const TSymbol& quelle) const {
  // Compares addresses, so an arrow whose source is this very symbol is refused even where the
  // common rule would allow it.
  return TSymbol::NimmtPfeilAn(quelle) && &quelle != this;
}

void TVeraenderungsGroesse::EigenschaftenBearbeiten(std::uint16_t versionswort,
                                                    TVO_EinstellungsAenderung& aenderung) {
  DialogMitAenderung(*this, versionswort, {.Name = true, .AbgeleiteterName = true}, aenderung);
}

}  // namespace wirkon::symbols
