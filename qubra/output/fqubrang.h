// The range limits of the core program's output variables: temp.dat with its three data sets,
// the working list temp.dwk with every bound evaluated, the list and grid that the range-limits
// window and the other callers edit, autoscaling from "values", the discovery of output
// variables and the duplicate check before a start. Everything works without the window.
//
// Files are CP1252 with CR LF; lines are cut at 255 characters when read. The list and the grid
// hold UTF-8 (converted at the file boundary; columns count CP1252 characters).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/real48.h"

namespace qubra {

class THauptfenster;

inline constexpr int MaxBereichsvariablen = 255;

enum TAutoScaleMode : std::int32_t { cbNormal = 0, cbZero = 1, cbPlusMinus = 2 };

// Flags = Locked * 128 + AutoScale + Mode * 256.
bool FlagAutoScale(std::int32_t flags);
bool FlagLocked(std::int32_t flags);
TAutoScaleMode FlagMode(std::int32_t flags);
std::int32_t FlagsAus(bool autoScale, bool locked, TAutoScaleMode mode);

// A grid of text cells with six columns and one header row, addressed like the window's
// string grid: Zelle(spalte, zeile).
class TTextgitter {
 public:
  static constexpr int Spalten = 6;
  TTextgitter() : zellen_(2) {}
  int Zeilenanzahl() const { return static_cast<int>(zellen_.size()); }
  void ZeilenanzahlSetzen(int n);
  const std::string& Zelle(int spalte, int zeile) const;
  void ZelleSetzen(int spalte, int zeile, std::string text);

 private:
  std::vector<std::array<std::string, Spalten>> zellen_;
};

// The active data set as read from temp.dat; index 0 is unused everywhere.
struct TGrenzen {
  std::string Links;   // manual lower bound, at most 20 characters
  std::string Rechts;  // manual upper bound
};
struct TBereichsgrenzenliste {
  std::array<std::string, 4> Datensatzname;
  std::array<std::string, MaxBereichsvariablen + 1> Variable;
  std::array<std::string, MaxBereichsvariablen + 1> Bezeichnung;
  std::array<std::int32_t, MaxBereichsvariablen + 1> Flags{};
  std::array<TGrenzen, MaxBereichsvariablen + 1> Grenzen;
};

// State shared by every list: the active data set (0 = not yet known) and the number of rows
// the last reading found.
struct TBereichsgrenzenstand {
  std::int32_t AktiverDatensatz = 0;
  std::int32_t GefundeneZeilen = 0;
};
extern TBereichsgrenzenstand Bereichsgrenzenstand;
void BereichsgrenzenZuruecksetzenFuerTest();

// What reading and committing do with the range-limits window when there is one.
class TBereichsgrenzenFenster {
 public:
  virtual ~TBereichsgrenzenFenster() = default;
  virtual void InitialisierungSetzen(bool /*an*/) {}
  // Data-set menu and caption after the names and the active number were read.
  virtual void DatensatzAnzeigen(const TBereichsgrenzenliste& /*liste*/) {}
  // The row's autoscale box takes the flags; the box's normalised flags come back.
  virtual std::int32_t AutoskalierungSetzen(int /*zeile*/, std::int32_t flags) { return flags; }
  // Boxes of rows 1..gefunden shown, the others hidden, height limits and box places set.
  virtual void ZeilenAnzeigen(int /*gefunden*/) {}
};

// What the commit asks of every output window: reload the range table from temp.dwk and apply
// the new limits (the window keeps its run flag as it was).
class TBereichsgrenzenNutzer {
 public:
  virtual ~TBereichsgrenzenNutzer() = default;
  virtual void BereichsgrenzenUebernehmen() = 0;
};

// ---- temp.dat, the list and the grid ----

void BereichsdateiLesen(TBereichsgrenzenFenster* fenster, TBereichsgrenzenliste& liste,
                        TTextgitter& gitter);
// False (after an error box; temp.dat unchanged) when the file could not be replaced.
bool BereichsdateiSchreiben(TBereichsgrenzenFenster* fenster, const TBereichsgrenzenliste& liste,
                            const TTextgitter& gitter);
// temp.dat, then temp.dwk, then the value directory and every output window.
void AenderungenUebernehmen(TBereichsgrenzenFenster* fenster, const TBereichsgrenzenliste& liste,
                            const TTextgitter& gitter);

// Replaces a file of the range limits atomically (lines ended by CR LF); a failure keeps the old
// file and is reported in an error box.
bool BereichsdateiErsetzen(const std::string& pfad, const std::vector<std::string>& zeilen);

// temp.dat's lines made whole for appending: the header gets its four lines, and a short last
// group is completed with its first line, so that new lines stay in step.
void BereichszeilenVervollstaendigen(std::vector<std::string>& zeilen);

// Rewrites temp.dwk from temp.dat; false (after an error box) when it could not be written.
bool ArbeitslisteSchreiben();

// Creates temp.dat when it is missing and appends the core program's output variables that it
// does not hold yet.
void AusgabevariablenErmitteln();
// The output variables of the core program's lines (temp.pwk, CP1252), in the order of their
// first output statement, each once (names compared by their first 20 characters without case).
std::vector<std::string> AusgabevariablenFinden(const std::vector<std::string>& pwk);

// ---- Bounds ----

// Replaces the core program's constants (temp.pwk) and start values (var.dat) in a bound.
std::string KonstantenEinsetzen(std::string_view text);
// The same over lines already read (nullopt: the file is missing); texts are CP1252.
std::string KonstantenEinsetzen(std::string_view text,
                                const std::optional<std::vector<std::string>>& pwk,
                                const std::optional<std::vector<std::string>>& varDat);

inline constexpr const char* FalscherAusdruck = "falscher Ausdruck";
// Evaluates a bound in the fixed operator order; a number text or "falscher Ausdruck".
std::string AusdruckBerechnen(std::string_view text);

// A bound text as a number: nullopt when it is no number or lies beyond Real48.
std::optional<double> GrenzeAlsZahl(std::string_view text);

// The 20-decimal form of the working list, cut to 19 characters; an exponent form where that
// would not read back to the same Real48.
std::string GrenzeAlsText(platform::Real48 x);
// The autoscaled form: 10 decimals, cut to 20, trailing zeros dropped; likewise.
std::string AutoskalierteGrenzeAlsText(platform::Real48 x);
// The shortest text with exponent that reads back to the same Real48 (at most 19 characters).
std::string KurzeExponentform(platform::Real48 x);

// ---- Autoscaling ----

// Minimum and maximum of every entry of "values" for rows of n + 1 entries, read in one pass.
class TWertespannen {
 public:
  explicit TWertespannen(int n) : n_(n) {}
  // Widens (or, for the first value, sets) minimum and maximum; false when the entry has none.
  bool Spanne(int eintrag, platform::Real48& minimum, platform::Real48& maximum);

 private:
  void lesen();
  int n_;
  bool gelesen_ = false;
  struct Spanne_ {
    bool da = false;
    double min = 0, max = 0;
  };
  std::vector<Spanne_> spannen_;
};

// Minimum and maximum of one entry over all rows of "values" (n variables per row).
void WerteMinMaxErmitteln(int eintrag, int n, platform::Real48& minimum, platform::Real48& maximum);
void BereichRunden(platform::Real48& minimum, platform::Real48& maximum);
// Entry number of a variable in the rows of "values": its line in temp.dw2 (0: none).
int WerteEintrag(std::string_view variableUtf8);

// Sets the row's bounds in grid columns 3 and 4 (`spannen` may be shared between rows).
void VariableAutoskalieren(int zeile, TBereichsgrenzenliste& liste, TTextgitter& gitter,
                           TWertespannen* spannen = nullptr);
// The rows flagged for autoscaling, committed when one was autoscaled or `immer`; the number of
// rows autoscaled.
int BereichsgrenzenAutoskalieren(bool immer);

// ---- Start check and messages ----

// False when a run must not start because of duplicate variables (the user cancelled).
bool DoppelteVariablenPruefen();
void BereichsmeldungZeigen();
void MitteilungZeigen(const std::string& textUtf8);

// ---- The shared range table ----

struct TBereichstabelle {
  std::array<std::string, 257> Name;  // UTF-8, at most 20 characters
  std::array<platform::Real48, 256> Reserve{};
  std::array<platform::Real48, 256> Minimum{};
  std::array<platform::Real48, 256> Maximum{};
};
// Fills the table from temp.dwk (at most 255 variables); the number of variables read.
int BereichstabelleFuellen(TBereichstabelle& tabelle);

// The variable names of temp.dwk for the dialogs' lists: of every line after the first, the name
// part of columns 1 to 20, trimmed (UTF-8); empty when the file cannot be read.
std::vector<std::string> DwkVariablen();

// Connects the main window's run control to the range limits (duplicate check, autoscaling at
// the end of a run and on the core program's request), and the range-limits window.
void BereichsgrenzenAnbinden(THauptfenster& form);

}  // namespace qubra
