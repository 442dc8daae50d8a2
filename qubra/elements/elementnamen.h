// Display names of the element kinds and the one naming rule for new elements.
#pragma once

#include <cstdint>
#include <string>

namespace qubra {

class TAnimationselement;

// The kind's display name; empty for a value that is no kind.
std::string ElementtypBezeichnung(std::uint8_t typ);
// The element's display name: a kind-30 element by its subtype, every other by its kind.
std::string ElementBezeichnung(const TAnimationselement& e);
// The display name, a blank and the smallest number from 1 that no element of any output
// window other than e bears.
std::string ElementnameVergeben(const TAnimationselement& e);

}  // namespace qubra
