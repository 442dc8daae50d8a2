// The Pascal text of the core-program template, from the files vorlage/*.pas (UTF-8), embedded
// byte for byte at build time.
#pragma once

#include <string_view>

namespace qubra::coreprogram::vorlagentexte {

extern const std::string_view vor_dem_ausgabesatz;
extern const std::string_view nach_dem_ausgabesatz;
extern const std::string_view bibliothek;
extern const std::string_view methoden_bis_kern;
extern const std::string_view rest;
extern const std::string_view startwertfunktionen;

}  // namespace qubra::coreprogram::vorlagentexte
