// The nine symbol kinds together: their registration for the object stream and the creation of
// a new symbol by kind.
#pragma once

#include <memory>

#include "wirkon/core/visobj.h"

namespace wirkon::symbols {

// Registers every symbol class under its class name; called once at program start (after
// core::VisobjKlassenRegistrieren).
void SymbolklassenRegistrieren();

// A new symbol of a kind with the editor's number n and its defaults; the text symbol ignores
// the size class. nullptr for the arrow and frame kinds.
std::unique_ptr<core::TSymbol> NeuesSymbol(core::TObjektart art,
                                           platform::gdi::DeviceContext* canvas, int n,
                                           core::TPoint position, core::TSymbolgroesse groesse);

}  // namespace wirkon::symbols
