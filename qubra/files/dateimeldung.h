// The message boxes of the file layer. The layer shows nothing itself: the program installs the
// function that shows a message (the main program: a message box, with the beep before it),
// tests install one that records. Without one, messages go nowhere and questions are declined.
#pragma once

#include <functional>
#include <string>

namespace qubra {

enum class Meldungsart { Fehler, Information, Frage };

struct Dateimeldung {
  Meldungsart art = Meldungsart::Fehler;
  std::string titel;    // UTF-8 caption: "Fehler", "Information", "Bestätigen"
  std::string text;     // UTF-8, for the message box
  bool mitTon = false;  // MessageBeep(0) before the box
};

// The answer counts for questions only (Yes/No): true for Yes.
using DateimeldungZeigen = std::function<bool(const Dateimeldung&)>;

// Installs the function (an empty one removes it) and returns the one it replaces.
DateimeldungZeigen DateimeldungAnzeigeSetzen(DateimeldungZeigen anzeige);

// Shows the message through the installed function; false when none is installed.
bool DateimeldungMelden(const Dateimeldung& meldung);

}  // namespace qubra
