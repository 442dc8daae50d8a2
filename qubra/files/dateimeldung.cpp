/*
 * Keeps the file layer's single display function in a function-local static. Installing one swaps
 * it in and returns the previous one, so callers can restore it.
 */
#include "qubra/files/dateimeldung.h"

#include <utility>

namespace qubra {
namespace {
DateimeldungZeigen& anzeige() {
  static DateimeldungZeigen a;
  return a;
}
}  // namespace

DateimeldungZeigen DateimeldungAnzeigeSetzen(DateimeldungZeigen neu) {
  return std::exchange(anzeige(), std::move(neu));
}

bool DateimeldungMelden(const Dateimeldung& meldung) {
  return anzeige() ? anzeige()(meldung) : false;
}

}  // namespace qubra
