// Display names of the element kinds and the one naming rule for new elements.
#pragma once

#include <cstdint>
#include <string>

namespace qubra {

class TAnimationselement;

// The kind's display name; a value that is no kind gives `bisher`, the result unchanged.
std::string ElementtypBezeichnung(std::uint8_t typ, std::string bisher = {});
// The element's display name: a kind-30 element by its subtype, every other by its kind;
// `bisher` for an unknown kind or subtype.
std::string ElementBezeichnung(const TAnimationselement& e, std::string bisher = {});
// The connection kind's display name; `bisher` for any other value.
std::string VerbindungsartBezeichnung(std::uint8_t art, std::string bisher = {});
// The display name, a blank and the smallest number from 1 that no element of any output
// window other than e bears.
std::string ElementnameVergeben(const TAnimationselement& e);
// The rule of the properties dialogs' name edit: not empty, and no element of any output window
// other than e bears exactly this name (case counts).
bool ElementnameGueltig(const std::string& name, const TAnimationselement* e);

}  // namespace qubra
