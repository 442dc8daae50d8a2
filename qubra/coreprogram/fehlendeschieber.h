// Slider calls of the core program whose variable no slider element serves yet: found in the
// text, offered to the user, and named; the elements themselves are made by whoever installs
// the creation (the output windows), once per output window.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qubra::coreprogram {

// The variables of «schieber(...)» calls (lower case, in order of appearance, each once) that
// are not in `vorhandene` (the variables of the slider elements). Names compare by their first
// 20 characters in lower case, as the slider slots keep them and a slider element shows them;
// only ASCII is case-folded.
std::vector<std::string> FehlendeSchieberSuchen(const std::vector<std::string>& text,
                                                const std::vector<std::string>& vorhandene);

// The question before the sliders are made (UTF-8).
std::string FehlendeSchieberFrage(const std::vector<std::string>& variablen);

// "Schieber_" + variable, or with " " + n (n from 2) when an element has that name already.
std::string SchiebernameVergeben(const std::string& variable,
                                 const std::vector<std::string>& elementnamen);

// One slider element to make in every output window.
struct TSchieberanlage {
  std::string name;
  std::string variable;
  int links = 0, oben = 0, rechts = 0, unten = 0;
};

// What an output window offers for the creation: it makes a slider element (the slider form of
// kind 30, the constructor's defaults otherwise) with the name, variable and rectangle, appends
// it to its element list and shows its control; and it repaints. The output windows implement
// it; a window that does not is left out.
class TSchieberfenster {
 public:
  virtual ~TSchieberfenster() = default;
  virtual void SchieberAnlegen(const TSchieberanlage& anlage) = 0;
  virtual void Neuzeichnen() = 0;
};

struct TSchieberumgebung {
  bool programmVorhanden = false;         // temp.pkp exists
  std::vector<std::string> text;          // KernprogrammText()
  std::vector<std::string> schieber;      // variables of the slider elements of every window
  std::vector<std::string> elementnamen;  // names of the elements of every window
  std::function<bool(const std::string&)> fragen;  // true on OK
  // Makes the slider in every output window; then the windows repaint.
  std::function<void(const TSchieberanlage&)> anlegen;
  std::function<void()> neuzeichnen;
};

// The whole run: search, ask, name and make. Returns the sliders that were to be made.
std::vector<TSchieberanlage> FehlendeSchieberErzeugen(const TSchieberumgebung& u);

}  // namespace qubra::coreprogram
