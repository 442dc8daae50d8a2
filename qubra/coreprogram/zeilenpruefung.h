// The editors' checks of single lines of core-program text: the syntax check of a finished
// line, the structure check that follows constructs over many lines, the indentation, and the
// repair of a finished line under the five editor switches. Lines are CP1252, as the temp files
// hold them. The checks give their message; the editor window shows it at the line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qubra/coreprogram/vorverarbeitung.h"

namespace qubra::coreprogram {

// Longest line the repairs work on; a longer line, or a longer repair, stays as typed.
inline constexpr std::size_t ZeileMaximallaenge = 255;
// The syntax check's text for such a line (UTF-8).
inline constexpr const char* ZeileZuLangText = "Zeile zu lang: höchstens 255 Zeichen erlaubt!";

// The message of the syntax check (UTF-8): empty when the line passes, else the collected texts
// of the pattern, bracket and quote tests.
std::string ZeileSyntaxPruefen(std::string_view zeile);

// The new leading blanks of a line finished after `vorige`.
std::string ZeileEinruecken(std::string_view zeile, std::string_view vorige);

// Structure check over consecutive lines: a stack of open constructs that survives from one
// line to the next.
class TStrukturpruefung {
 public:
  // The end mark fed after the last line of a text.
  static constexpr const char* Endmarke = "allestrukturenabgearbeitet";
  static constexpr std::size_t Stapelgroesse = 255;

  // Empties the stack (before a whole text is checked).
  void Zuruecksetzen();
  // The message of the first finding in the line (UTF-8); empty when it passes.
  std::string ZeileKontrollieren(std::string_view zeile);
  std::size_t Tiefe() const { return tiefe_; }

 private:
  enum Konstrukt : std::uint8_t {
    Keins,
    Begin,
    If,
    Then,
    For,
    To,
    While,
    Repeat,
    Case,
    Of,
    CaseElse,
    RundAuf,
    EckigAuf,
    Var
  };
  Konstrukt oben() const { return tiefe_ ? stapel_[tiefe_ - 1] : Keins; }
  Konstrukt holen() { return tiefe_ ? stapel_[--tiefe_] : Keins; }
  // Pushes `k`; a message when the stack is full or an expression is open.
  std::string legen(Konstrukt k);

  std::array<Konstrukt, Stapelgroesse> stapel_{};
  std::size_t tiefe_ = 0;
  int offeneKlammern_ = 0;
};

// A finished line after the repairs of the switches K, A, F, the syntax check (S) and the
// indentation (I), in this order.
struct Zeilenabschluss {
  std::string zeile;    // the line to write back
  std::string meldung;  // the syntax check's message (UTF-8), empty when it passed or S is off
  bool geaendert = false;
};
// Switch indices into Editorschalter.
enum : std::size_t { SchalterI = 0, SchalterK = 1, SchalterS = 2, SchalterA = 3, SchalterF = 4 };
bool schalterAn(const Editorschalter& schalter, std::size_t welcher);
// True when at least one switch is on.
bool irgendeinSchalterAn(const Editorschalter& schalter);
Zeilenabschluss ZeileAbschliessen(std::string_view zeile, std::string_view vorige,
                                  std::string_view naechste, const Editorschalter& schalter);

// The text check over a whole text under the switches: each line repaired (K, A, F, with F's
// repair of the line before), checked by the structure check (S) and indented (I); the check
// stops at the first finding, and with S on a text whose lines all passed gets the end mark.
// Lines over the maximal length, or repaired past it, stay as they stand.
struct Textpruefung {
  Zeilen zeilen;          // the text after the check
  bool ok = true;         // no finding
  std::size_t zeile = 0;  // the finding's line (the line count for the end mark)
  std::string meldung;    // its message (UTF-8)
};
Textpruefung TextUeberpruefen(Zeilen zeilen, const Editorschalter& schalter,
                              TStrukturpruefung& struktur);

// The switches the "Editor-Einstellungen" line of temp.pwk sets (every switch on unless the
// character after its letter is "0"); all on without such a line.
Editorschalter schalterAusPwk(const Zeilen& pwk);

// A message of editor.msg: the section (' ' program, 'I' initialisation, 'X' output), the
// 0-based line and the text (UTF-8; its second line after a line break).
struct Editormeldung {
  char abschnitt = ' ';
  int zeile = 0;
  std::string text;
};
// Reads the first two lines of editor.msg and deletes the file; nullopt when there is none or
// its number does not convert. A number of 0 gives line 0.
std::optional<Editormeldung> EditormeldungLesen(const std::string& pfad);

}  // namespace qubra::coreprogram
