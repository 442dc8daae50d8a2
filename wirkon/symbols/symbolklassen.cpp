/*
 * Registers the nine symbol classes with the object stream and creates a fresh symbol of a given
 * kind with its editor number and default settings. NeuesSymbol maps each listed kind to the
 * constructor of its class. For most kinds it passes canvas, number, position and size class. The
 * text symbol's constructor takes no size class.
 */
#include "wirkon/symbols/symbolklassen.h"

#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/funktion.h"
#include "wirkon/symbols/konstant.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/steuerwe.h"
#include "wirkon/symbols/textsymb.h"
#include "wirkon/symbols/veraende.h"
#include "wirkon/symbols/wertuebe.h"

namespace wirkon::symbols {

using namespace core;

void SymbolklassenRegistrieren() {
  RegisterClass<TKonstante>();
  RegisterClass<TFunktionsGroesse>();
  RegisterClass<TSammelGroesse>();
  RegisterClass<TVeraenderungsGroesse>();
  RegisterClass<TMesswert>();
  RegisterClass<TSteuerwert>();
  RegisterClass<TWertUebernahme>();
  RegisterClass<TAusloeser>();
  RegisterClass<TTextSymbol>();
}

std::unique_ptr<TSymbol> NeuesSymbol(TObjektart art, platform::gdi::DeviceContext* canvas, int n,
                                     TPoint position, TSymbolgroesse groesse) {
  // Each symbol kind creates exactly one class. Ownership of the new symbol passes to the caller
  // through the unique_ptr.
  switch (art) {
    case oaKonstante:
      return std::make_unique<TKonstante>(canvas, n, position, groesse);
    case oaFunktionsgroesse:
      return std::make_unique<TFunktionsGroesse>(canvas, n, position, groesse);
    case oaSammelgroesse:
      return std::make_unique<TSammelGroesse>(canvas, n, position, groesse);
    case oaVeraenderungsgroesse:
      return std::make_unique<TVeraenderungsGroesse>(canvas, n, position, groesse);
    case oaMesswert:
      return std::make_unique<TMesswert>(canvas, n, position, groesse);
    case oaSteuerwert:
      return std::make_unique<TSteuerwert>(canvas, n, position, groesse);
    case oaWertuebernahme:
      return std::make_unique<TWertUebernahme>(canvas, n, position, groesse);
    case oaAusloeser:
      return std::make_unique<TAusloeser>(canvas, n, position, groesse);
    case oaText:
      return std::make_unique<TTextSymbol>(canvas, n, position);
    // Arrows and frames are not created here. They fall out of the switch and yield nullptr, as
    // does any kind value the switch does not list.
    case oaPfeil:
    case oaRahmen:
      break;
  }
  return nullptr;
}

}  // namespace wirkon::symbols
