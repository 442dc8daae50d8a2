// The part every symbol class declares alike: the class name its stream entries carry and the
// one object kind it accepts when loaded. `Klasse` gives its Klassenname.
#pragma once

#include <cstdint>

#include "wirkon/core/visobj.h"

namespace wirkon::symbols {

template <class Klasse, core::TObjektart ArtDerKlasse>
class TSymbolart : public core::TSymbol {
 public:
  const char* ClassName() const override { return Klasse::Klassenname; }

 protected:
  TSymbolart() = default;  // CreateLeer
  TSymbolart(platform::gdi::DeviceContext* canvas, core::TPoint position,
             core::TSymbolgroesse groesse)
      : core::TSymbol(canvas, position, ArtDerKlasse, groesse) {}

  bool ArtZulaessig(std::uint8_t art) const override { return art == ArtDerKlasse; }
};

}  // namespace wirkon::symbols
