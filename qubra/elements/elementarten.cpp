#include "qubra/elements/elementarten.h"

#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/schieber.h"

namespace qubra {

std::unique_ptr<TAnimationselement> ElementErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                    TFarbe lf, TFarbe ff, bool ausgewaehlt,
                                                    TElementfenster* f) {
  switch (typ) {
    case etLinie:
      return std::make_unique<TLinie>(p1, p2, lf, ff, ausgewaehlt, f);
    case etRechteck:
      return std::make_unique<TRechteckelement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etDreieck:
      return std::make_unique<TDreieck>(p1, p2, lf, ff, ausgewaehlt, f);
    case etVideo:
      return std::make_unique<TVideo>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBreitpfeilNeu:
      return std::make_unique<TBreitpfeilNeu>(p1, p2, lf, ff, ausgewaehlt, f);
    case etVektor:
      return std::make_unique<TVektor>(p1, p2, lf, ff, ausgewaehlt, f);
    case etFeder:
      return std::make_unique<TFeder>(p1, p2, lf, ff, ausgewaehlt, f);
    case etRechteckkette:
      return std::make_unique<TRechteckkette>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBitmap:
      return std::make_unique<TBitmapElement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etKreis:
      return std::make_unique<TKreis>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBreitpfeil:
      return std::make_unique<TBreitpfeil>(p1, p2, lf, ff, ausgewaehlt, f);
    case etUhr:
      return std::make_unique<TUhr>(p1, p2, lf, ff, ausgewaehlt, f);
    case etText:
      return std::make_unique<TTextElement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etSkala:
      return std::make_unique<TSkala>(p1, p2, lf, ff, ausgewaehlt, f);
    case etReihenvektor:
      return std::make_unique<TReihenvektor>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBenutzerBitmap:
      return std::make_unique<TBenutzerBitmap>(p1, p2, lf, ff, ausgewaehlt, f);
    case etGrossanzeige:
      return std::make_unique<TGrossanzeige>(p1, p2, lf, ff, ausgewaehlt, f);
    case etSchieber:
      return std::make_unique<TSchieber>(p1, p2, lf, ff, ausgewaehlt, f, utSchieber, true);
    default:
      return nullptr;
  }
}

}  // namespace qubra
