/*
 * Turns the user's core program lines (temp.pwk), the output field lines (temp.dwk) and the start
 * values (var.dat) into the parts of kern.pas, then joins those parts with a template.
 * Generator::lauf checks the input, then runs the start values and three passes over the lines in
 * a fixed order, filling one GenerierteTeile. The first pass enters assigned names, the second the
 * extension's declarations. The third writes body, procedures, globals and units, replacing each
 * output statement by a block that fills the output record. KernprogrammUmsetzen reads and writes
 * the temp directory files around this and starts the compiler.
 */
#include "qubra/coreprogram/generator.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/coreprogram/deklarationen.h"
#include "qubra/coreprogram/zeilenmarke.h"
#include "qubra/coreprogram/zeilennormierer.h"

namespace qubra::coreprogram {

namespace {

// Longest name an output variable may have; eingabePruefen rejects longer ones.
constexpr std::size_t AusgabenameLaenge = 20;
constexpr int HoechsteFeldzahl = 255;

Zeilenmarke ortVon(const std::string& z) {
  return zeilenmarkeLesen(z).value_or(Zeilenmarke{'P', ' ', 0});
}

Meldung meldung(const std::string& zeile, std::string text) {
  return {ortVon(zeile), std::move(text)};
}

// "f" + number, with one blank after a one-digit number.
std::string feldname(int nummer) {
  // 5 gives "f5 " and 12 gives "f12", so the names of fields 1 to 99 take three characters.
  return kette({"f", std::to_string(nummer), nummer < 10 ? " " : ""});
}

// Messages are UTF-8 while program text is CP1252, so names quoted in messages pass through this.
std::string utf8(std::string_view cp1252) { return platform::cp1252::toUtf8(cp1252); }

// An output statement: keyword (with its "("), the matching ")" (npos when missing).
struct Ausgabeaufruf {
  std::size_t wort = 0;
  std::size_t auf = 0;
  std::size_t zu = std::string::npos;
};

// Calls `f(i, c)` for the characters of `z` from `ab` on that stand outside quotes and brace
// comments, until it returns true. True when the line ends inside a quote.
template <class F>
bool ausserhalbVonTextUndKommentar(const std::string& z, std::size_t ab, F f) {
  // Quotes are only seen outside comments, and braces only outside quotes. The "{" that opens a
  // comment is still passed to f; the "}" that closes it is not. A doubled quote toggles twice, so
  // the text goes on. An early stop always happens outside text, so it returns false.
  bool imText = false, imKommentar = false;
  for (std::size_t i = ab; i < z.size(); ++i) {
    const char c = z[i];
    if (imKommentar) {
      imKommentar = c != '}';
      continue;
    }
    if (c == '\'') imText = !imText;
    if (imText) continue;
    if (c == '{') imKommentar = true;
    if (f(i, c)) break;
  }
  return imText;
}

// The matching ")" of the "(" at `auf`, outside quotes and brace comments.
std::size_t schliessendeKlammer(const std::string& z, std::size_t auf) {
  // Scanning starts on the "(" itself, so depth is 1 after it, and the ")" that brings it back to
  // 0 is the match; square brackets are not counted.
  int tiefe = 0;
  std::size_t zu = std::string::npos;
  ausserhalbVonTextUndKommentar(z, auf, [&](std::size_t i, char c) {
    if (c == '(') ++tiefe;
    if (c == ')' && --tiefe == 0) zu = i;
    return zu != std::string::npos;
  });
  return zu;
}

// "output(" before "ausgabe(" before "sortie("; a keyword that ends a longer name (a user's
// procedure "meineausgabe(x)") is no output statement.
std::optional<Ausgabeaufruf> ausgabeFinden(const std::string& zeile) {
  // Each keyword is tried over the whole line before the next, so a line holding both «ausgabe(»
  // and «output(» is taken as its output( call wherever that stands.
  for (std::string_view wort : {"output(", "ausgabe(", "sortie("}) {
    std::size_t von = 0;
    while (true) {
      const auto p = zeile.find(wort, von);
      if (p == std::string::npos) break;
      // The first occurrence not preceded by a name character is taken; an occurrence inside a
      // longer name is skipped by searching on from the next position.
      if (p == 0 || !istNamenszeichen(zeile[p - 1])) {
        Ausgabeaufruf a;
        a.wort = p;
        a.auf = p + wort.size() - 1;
        a.zu = schliessendeKlammer(zeile, a.auf);
        return a;
      }
      von = p + 1;
    }
  }
  return std::nullopt;
}

// «,a,b,c,»: the arguments normalised, without blanks and subscripts.
std::string argumentliste(const std::string& zeile, const Ausgabeaufruf& a) {
  std::string text;
  if (a.zu != std::string::npos) {
    text = zeile.substr(a.auf + 1, a.zu - a.auf - 1);
  } else {
    text = zeile.substr(a.auf + 1);
    // Without a closing bracket, the rest of the line less its last two characters is taken.
    text = text.size() >= 2 ? text.substr(0, text.size() - 2) : std::string();
  }
  text = bezeichnerNormieren(text);
  std::string r = ",";
  int tiefe = 0;
  // Everything from "[" to the matching "]" is dropped, brackets included, and so is every blank:
  // «ausgabe(x, y[i+1], z)» gives «,x,y,z,».
  for (char c : text) {
    if (c == '[') ++tiefe;
    if (tiefe == 0 && c != ' ') r += c;
    if (c == ']' && tiefe > 0) --tiefe;
  }
  return r + ",";
}

std::vector<std::string> listenNamen(const std::string& liste) {
  std::vector<std::string> namen;
  // Starts behind the leading comma; empty pieces between two commas are skipped, and the trailing
  // comma is what closes the last name.
  std::size_t a = 1;
  while (a < liste.size()) {
    const auto k = liste.find(',', a);
    if (k == std::string::npos) break;
    if (k > a) namen.push_back(liste.substr(a, k - a));
    a = k + 1;
  }
  return namen;
}

class Generator {
 public:
  // Only a reference to the inputs is kept, so the Generator must not outlive them; lauf moves its
  // result out and is run once per Generator.
  explicit Generator(const Generatoreingaben& e) : e_(e) {}

  GenerierteTeile lauf() {
    // The input check runs first, and eintragen and ausgabeblock only set a message when none is
    // set, so the first error found is the one reported.
    t_.meldung = eingabePruefen(e_.pwk);
    t_.unitliste = "uses WinTypes, WinProcs, WObjects, pqubmes, strings ";
    t_.globalliste.push_back("{P   0}var begin_of_globals:boolean;");
    // zustand_ 1 means the user wrote the kern procedure header; 0 means the whole text is the
    // body, which durchgang1 and durchgang3 wrap in begin…end with the initialisation calls.
    for (const auto& z : e_.pwk)
      if (enthaelt(z, "procedure kern;") || enthaelt(z, "procedure core;")) zustand_ = 1;
    startwerte();
    // Without var.dat, startwerte leaves prozedurliste empty and these fixed procedures are used.
    if (t_.prozedurliste.empty()) {
      t_.prozedurliste = {
          "PROCEDURE Nullwerte; BEGIN",
          "fillchar (begin_of_locals, ofs(end_of_locals) -ofs(begin_of_locals) ,0);",
          "fillchar (begin_of_globals,ofs(end_of_globals)-ofs(begin_of_globals),0);",
          "END; {$IFNDEF VER15}Neue Compilerversion?!{$ENDIF}", "PROCEDURE Startwerte; BEGIN END;"};
    }
    // The order matters: the table must hold the assigned names and the extension's declarations
    // before the third pass looks up the sizes of output variables.
    durchgang1();
    durchgang2();
    durchgang3();
    t_.tabelle.doppelteStreichen();
    t_.lokalliste = impliziteDeklarationen(t_.tabelle);
    const auto imp = t_.tabelle.implizite();
    // When "dt" is among the implicit real or integer variables, {$define dt} turns on the {$ifdef
    // dt} line of each output block.
    t_.dtDefinieren = std::count(imp.reelle.begin(), imp.reelle.end(), "dt") > 0 ||
                      std::count(imp.ganzzahlige.begin(), imp.ganzzahlige.end(), "dt") > 0;
    t_.unitliste += ";";
    return std::move(t_);
  }

 private:
  void eintragen(const std::string& name, std::int32_t anzahl, const Zeilenmarke& ort) {
    // tabelle.eintragen fails when the table is full; only the first such failure is reported.
    if (t_.tabelle.eintragen(name, anzahl) || t_.meldung) return;
    t_.meldung = Meldung{ort, "Zu viele Variablen: Das Kernprogramm darf höchstens " +
                                  std::to_string(VariablentabelleGroesse) +
                                  " verschiedene Variablen verwenden. \"" + utf8(trimmen(name)) +
                                  "\" kann nicht mehr aufgenommen werden."};
  }

  void startwerte() {
    // Builds Startwerte from var.dat. The branch chosen by startwerte_einlesen = 0 assigns the
    // values the file holds now; the other reads them at run time with lese_startwert.
    if (!e_.varDat) return;
    Zeilen& p = t_.prozedurliste;
    p = {"{P   0} PROCEDURE Nullwerte; BEGIN",
         "{P   0} fillchar (begin_of_locals, ofs(end_of_locals) -ofs(begin_of_locals) ,0);",
         "{P   0} fillchar (begin_of_globals,ofs(end_of_globals)-ofs(begin_of_globals),0);",
         "{P   0} END; {$IFNDEF VER15}Neue Compilerversion?!{$ENDIF}",
         "{P   0} PROCEDURE Startwerte;",
         "const entry_vars=40;",
         "var source:text;"};
    p.insert(p.end(), e_.startwertFunktionen.begin(), e_.startwertFunktionen.end());
    p.push_back("begin");
    p.push_back("if startwerte_einlesen=0 then begin");
    Zeilen varTmp, laufzeit;
    int k = 0;
    for (const auto& zeile : *e_.varDat) {
      // Blank lines are skipped and not counted, so the mark V k numbers only the non-blank lines.
      if (trimmen(zeile).empty()) continue;
      ++k;
      const std::string marke = zeilenmarkeSchreiben({'V', ' ', k});
      std::string feld = spalten(zeile, 1, 40);
      feld.resize(40, ' ');
      // Array elements (a "[" in columns 1–40) are not entered as variables.
      if (!enthaelt(feld, "["))
        eintragen(klein(trimmen(bezeichnerNormieren(trimmen(feld)))), 1, {'V', ' ', k});
      const std::string variable = bezeichnerNormieren(feld);
      std::string wert;
      // The value is the first non-blank of columns 161–200, 121–160 and 81–120, tried in that
      // order and kept untrimmed.
      for (auto [von, bis] : {std::pair{161, 200}, std::pair{121, 160}, std::pair{81, 120}}) {
        const std::string w =
            spalten(zeile, static_cast<std::size_t>(von), static_cast<std::size_t>(bis));
        if (!trimmen(w).empty()) {
          wert = w;
          break;
        }
      }
      if (!wert.empty()) p.push_back(marke + " " + variable + " := " + wert + ";");
      std::string neu = spalten(zeile, 1, 120);
      neu.resize(120, ' ');
      std::string w40 = wert;
      w40.resize(40, ' ');
      // The rewritten line keeps columns 1–120, puts the chosen value into 121–160 and keeps
      // 161–200; it later replaces var.dat.
      varTmp.push_back(neu + w40 + spalten(zeile, 161, 200));
      // The run-time branch reads one value per non-blank line in file order, so var.dat must keep
      // that order.
      laufzeit.push_back(marke + " " + variable + " :=lese_startwert;");
    }
    p.push_back("end else begin");
    p.push_back("assign(source,td+'/var.dat');");
    p.push_back("reset(source);");
    p.insert(p.end(), laufzeit.begin(), laufzeit.end());
    p.push_back("close(source);");
    p.push_back("end;");
    p.push_back("END;");
    t_.varTmp = std::move(varTmp);
  }

  // Implicit variables: the name before each ":=".
  void durchgang1() {
    // Each name left of a ":=" is entered as one element, reported at the line's mark.
    for (const auto& zeile : e_.pwk)
      for (const auto& name : zugewieseneNamen(zeile)) eintragen(name, 1, ortVon(zeile));
    if (zustand_ == 0) {
      t_.rumpfliste.insert(t_.rumpfliste.end(),
                           {"{P   0}begin", "{P   0}nullwerte;", "{P   0}startwerte;",
                            "{P   0}kern_initialisierung;"});
    }
  }

  void deklarationenEintragen(const std::string& zeile) {
    const std::string text = ohneMarke(zeile);
    if (beginntMit(text, "var ")) {
      for (const auto& d : varDeklarationen(text)) eintragen(d.name, d.anzahl, ortVon(zeile));
    } else if (beginntMit(text, "dim ")) {
      for (const auto& d : dimUmwandeln(text).deklarationen)
        eintragen(d.name, d.anzahl, ortVon(zeile));
    }
  }

  // Declarations of the extensions, so that output statements earlier in the text know them.
  void durchgang2() {
    bool an = false;
    // Runs from the first line with the kern_initialisierung header to the end of the text.
    for (const auto& zeile : e_.pwk) {
      if (enthaelt(zeile, "procedure kern_initialisierung;")) an = true;
      if (an) deklarationenEintragen(zeile);
    }
  }

  void durchgang3() {
    // Lines go to the body until a procedure header after kern's begin redirects them to
    // prozedurliste.
    Zeilen* ziel = &t_.rumpfliste;
    for (const auto& zeile : e_.pwk) {
      const std::string marke = markeVon(zeile);
      const std::string text = ohneMarke(zeile);
      const auto ausgabe = ausgabeFinden(zeile);
      // The branches are exclusive: a line with an output statement is not looked at for units or
      // declarations.
      if (ausgabe) {
        ausgabeblock(zeile, *ausgabe, *ziel);
      } else if (enthaelt(zeile, "use ") || enthaelt(zeile, "uses ")) {
        std::string rest = zeile;
        if (!rest.empty() && rest.back() == ';') rest.pop_back();
        const auto p = rest.find("uses ");
        // The unit names behind the keyword are appended: «uses crt;» adds «,crt».
        rest = p != std::string::npos ? rest.substr(p + 5) : rest.substr(rest.find("use ") + 4);
        t_.unitliste += "," + rest;
      } else if (enthaelt(zeile, "var ")) {
        for (const auto& d : varDeklarationen(zeile)) eintragen(d.name, d.anzahl, ortVon(zeile));
        t_.globalliste.push_back(bezeichnerNormieren(zeile));
      } else if (enthaelt(zeile, "type ") || enthaelt(zeile, "const ")) {
        std::string z = zeile;
        // Each ":=" loses its colon: «const n:=5;» becomes «const n=5;».
        for (auto p = z.find(":="); p != std::string::npos; p = z.find(":=", p)) z.erase(p, 1);
        t_.globalliste.push_back(bezeichnerNormieren(z));
      } else if (enthaelt(zeile, "dim ")) {
        const auto u = dimUmwandeln(text);
        for (const auto& d : u.deklarationen) eintragen(d.name, d.anzahl, ortVon(zeile));
        t_.globalliste.push_back(marke + u.varZeile);
      } else if (enthaelt(zeile, "procedure kern;") || enthaelt(zeile, "procedure core;")) {
        // the template writes the header
      } else if (enthaelt(zeile, "procedure ") || enthaelt(zeile, "function ")) {
        // With zustand_ -2 (kern's begin seen), this line and the later ones go to prozedurliste.
        // With -1 (kern header seen, begin not yet), a header sets 1, which ends the wait for that
        // begin.
        if (zustand_ == -2) {
          ziel = &t_.prozedurliste;
          zustand_ = 1;
        } else if (zustand_ == -1) {
          zustand_ = 1;
        }
        std::string name;
        const std::string kopf = kopfTypisieren(zeile, name);
        // The name is kept so that returnErsetzen can rewrite the following lines. It is entered
        // with a "?" suffix, the same form anzahlVon is asked with.
        funktionsname_ = name;
        if (!name.empty()) eintragen(name + "?", 1, ortVon(zeile));
        ziel->push_back(bezeichnerNormieren(kopf));
      } else if (text != ";") {
        ziel->push_back(bezeichnerNormieren(returnErsetzen(zeile, funktionsname_)));
      }

      // Checked after the line is placed, so the initialisation calls follow the first line
      // containing begin after the kern header.
      if (enthaelt(zeile, "procedure kern;") || enthaelt(zeile, "procedure core;")) zustand_ = -1;
      if (zustand_ == -1 && enthaelt(zeile, "begin")) {
        ziel->insert(ziel->end(),
                     {"{P   0}nullwerte;", "{P   0}startwerte;", "{P   0}kern_initialisierung;"});
        zustand_ = -2;
      }
    }
    // Closes the begin added in durchgang1 when no kern procedure was written.
    if (zustand_ == 0) t_.rumpfliste.push_back("{P   0}end;");
  }

  // The output step in place of the statement; the text around the call stays, and the block is
  // one compound statement, so «if k mod 10 = 0 then ausgabe(x)» outputs only every tenth time.
  void ausgabeblock(const std::string& zeile, const Ausgabeaufruf& a, Zeilen& ziel) {
    const std::string marke = markeVon(zeile);
    // vorher is the text between the mark and the keyword, e.g. «if k mod 10 = 0 then ». nachher
    // is what follows the ")", e.g. «;», and it goes behind the closing end.
    const std::string vorher = zeile.substr(std::min(zeile.size(), MarkenLaenge),
                                            a.wort > MarkenLaenge ? a.wort - MarkenLaenge : 0);
    const std::string nachher = a.zu == std::string::npos ? std::string() : zeile.substr(a.zu + 1);
    const std::string liste = argumentliste(zeile, a);

    if (!trimmen(vorher).empty()) ziel.push_back(marke + vorher);
    ziel.push_back(marke + "begin");
    ziel.push_back("{P   0}Kern_Erweiterung;");
    ziel.push_back("{P   0}Nachrichten_auswerten (Taste);");
    // Without temp.dwk, the block only calls the extension and the message handling.
    if (e_.dwk) {
      // The field list is rebuilt for every output statement, so the list kept is that of the last
      // statement in the text.
      t_.feldliste.clear();
      for (std::size_t i = 1; i < e_.dwk->size() && static_cast<int>(i) <= HoechsteFeldzahl; ++i) {
        const Ausgabefeld f = ausgabefeld((*e_.dwk)[i], liste);
        const std::string& quelle = f.quelle;
        // A formula is evaluated into ausg_wert; a field whose variable is not among this
        // statement's arguments outputs 0.
        if (f.formel)
          ziel.push_back("{R   0}ausg_wert:=" + *f.formel + ";");
        else if (quelle == "ausg_wert")
          ziel.push_back("{R   0}ausg_wert:=0;");
        const int nummer = static_cast<int>(i);
        const std::string feld = feldname(nummer);
        ziel.push_back("{P   0}zuweisung(ausgabe." + feld + "," + quelle + ", sizeof(ausgabe." +
                       feld + "), sizeof(" + quelle + "));");
        std::int32_t anzahl = 1;
        if (quelle != "ausg_wert") {
          // The element count of an array variable comes from the table; a count of 0 or less
          // means its bounds could not be read as numbers.
          anzahl = t_.tabelle.anzahlVon(quelle + "?").value_or(1);
          if (anzahl <= 0 && !t_.meldung)
            t_.meldung = meldung(zeile, "Die Feldgrenzen der Ausgabevariablen \"" + utf8(quelle) +
                                            "\" sind keine Zahlen: Die Größe des Feldes kann "
                                            "nicht bestimmt werden.");
        }
        t_.feldliste.push_back(feldzeile(nummer, anzahl));
      }
      ziel.push_back(
          "{$ifdef dt}if not VideoIntervallGesetzt__ then VideoIntervall__ := dt;{$endif}");
      ziel.push_back("{P   0}uebergeben;");
      // After the record is handed over, the window is told that data are ready, and the procedure
      // is left when pgm_ablauf is pl_exit.
      ziel.push_back("{P   0}sendmessage(qubra_hwindow, wm_qubra_getdata, 0, 0);");
      ziel.push_back("{P   0}IF pgm_ablauf=pl_exit THEN Exit;");
    }
    ziel.push_back(marke + "end" + nachher);
  }

  const Generatoreingaben& e_;
  GenerierteTeile t_;
  // 0: no kern header; 1: header present, or a header seen after it; -1: from «procedure kern;» to
  // its begin; -2: after that begin, until the next header.
  int zustand_ = 0;
  std::string funktionsname_;
};

}  // namespace

// Splits the line at ";" and takes, from each piece with ":=", the name characters that end right
// before its first ":=": «a:=1; b[2]:=3; x.y:=4» gives a and y. Lines starting with type or const
// assign nothing.
std::vector<std::string> zugewieseneNamen(const std::string& zeile) {
  std::vector<std::string> namen;
  const std::string text = ohneMarke(zeile);
  if (beginntMit(text, "type ") || beginntMit(text, "const ")) return namen;
  std::size_t a = 0;
  while (a <= text.size()) {
    const auto semi = text.find(';', a);
    const std::string stueck = text.substr(a, semi == std::string::npos ? semi : semi - a);
    // Past the end, a stops the loop after the piece behind the last ";".
    a = semi == std::string::npos ? text.size() + 1 : semi + 1;
    const auto zuw = stueck.find(":=");
    if (zuw == std::string::npos) continue;
    const std::string vor = trimmen(stueck.substr(0, zuw));
    if (enthaelt(vor, "[")) continue;
    std::size_t b = vor.size();
    while (b > 0) {
      const char c = vor[b - 1];
      // Lower-case ASCII, digits, "_", "$", "%", "?" and high-byte name characters make a name;
      // any other character, upper-case ASCII included, ends it.
      const bool nz = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
                      c == '%' || c == '?' ||
                      (istNamenszeichen(c) && static_cast<unsigned char>(c) >= 0x80);
      if (!nz) break;
      --b;
    }
    const std::string name = vor.substr(b);
    if (!name.empty()) namen.push_back(umlauteAbbilden(name));
  }
  return namen;
}

std::optional<std::string> ausgabeArgumente(const std::string& zeile) {
  const auto a = ausgabeFinden(zeile);
  if (!a) return std::nullopt;
  return argumentliste(zeile, *a);
}

Ausgabefeld ausgabefeld(const std::string& dz, const std::string& liste) {
  Ausgabefeld f;
  f.quelle = "ausg_wert";
  // Columns 1–20 hold the name field; an "=" in it makes the field a self-defined formula.
  const std::string kopf = spalten(dz, 1, 20);
  if (const auto gleich = kopf.find('='); gleich != std::string::npos) {
    // A self-defined variable: its formula is the rest of the name field and columns 161-250,
    // joined as written.
    f.formel = rechtsTrimmen(bezeichnerNormieren(kopf.substr(gleich + 1) + spalten(dz, 161, 250)));
    return f;
  }
  std::string name = trimmen(kopf);
  // Percent signs are removed before the name is compared.
  name.erase(std::remove(name.begin(), name.end(), '%'), name.end());
  name = klein(trimmen(bezeichnerNormieren(name)));
  // A named variable is used only when this statement outputs it; otherwise the field stays
  // ausg_wert.
  if (!name.empty() && enthaelt(liste, "," + name + ",")) f.quelle = name;
  return f;
}

// The same field lines as ausgabeblock builds, without its messages.
Zeilen ausgabeFeldliste(const Zeilen& dwk, const std::string& liste,
                        const Variablentabelle& tabelle) {
  Zeilen felder;
  for (std::size_t i = 1; i < dwk.size() && static_cast<int>(i) <= HoechsteFeldzahl; ++i) {
    const Ausgabefeld f = ausgabefeld(dwk[i], liste);
    std::int32_t anzahl = 1;
    if (f.quelle != "ausg_wert") anzahl = tabelle.anzahlVon(f.quelle + "?").value_or(1);
    felder.push_back(feldzeile(static_cast<int>(i), anzahl));
  }
  return felder;
}

std::string feldzeile(int nummer, std::int32_t anzahl) {
  // Field 3 with 10 elements gives "f3 " followed by the count right-aligned in six columns.
  return kette(
      {feldname(nummer), ": array[1..", rechtsbuendig(std::to_string(anzahl), 6), "] of real;"});
}

// Brackets are tracked on one stack across lines, from behind the mark and outside quotes and
// comments; the first problem found is returned.
std::optional<Meldung> eingabePruefen(const Zeilen& pwk) {
  struct Offen {
    char zeichen;
    std::size_t zeile;
  };
  std::vector<Offen> offen;
  // The message points at the line of the oldest open bracket.
  auto fehlendeSchliessende = [&]() {
    return meldung(pwk[offen.front().zeile],
                   "Eine öffnende Klammer wird nicht wieder geschlossen.");
  };
  for (std::size_t n = 0; n < pwk.size(); ++n) {
    const std::string& zeile = pwk[n];
    std::optional<Meldung> fehler;
    const bool offenerText =
        ausserhalbVonTextUndKommentar(zeile, MarkenLaenge, [&](std::size_t, char c) {
          if (c == '(' || c == '[') offen.push_back({c, n});
          if (c == ')' || c == ']') {
            if (offen.empty() || offen.back().zeichen != (c == ')' ? '(' : '['))
              fehler = meldung(zeile, "Zu dieser schließenden Klammer fehlt die öffnende Klammer.");
            else
              offen.pop_back();
          }
          // A ";" while a bracket is still open counts as a missing close.
          if (!fehler && c == ';' && !offen.empty()) fehler = fehlendeSchliessende();
          return fehler.has_value();
        });
    if (fehler) return fehler;
    // A quote still open at the end of a line is an error, since quotes do not span lines.
    if (offenerText)
      return meldung(zeile,
                     "Eine Zeichenkette ist nicht abgeschlossen: Es fehlt das Hochkomma "
                     "an ihrem Ende.");
    if (const auto a = ausgabeFinden(zeile)) {
      for (const auto& name : listenNamen(argumentliste(zeile, *a)))
        if (name.size() > AusgabenameLaenge)
          return meldung(zeile, "Der Name der Ausgabevariablen \"" + utf8(name) +
                                    "\" ist zu lang: Ausgabevariablen dürfen höchstens 20 Zeichen "
                                    "lang sein.");
    }
  }
  // Brackets still open after the last line.
  if (!offen.empty()) return fehlendeSchliessende();
  return std::nullopt;
}

GenerierteTeile kernprogrammGenerieren(const Generatoreingaben& eingaben) {
  return Generator(eingaben).lauf();
}

// The parts follow in a fixed order. With genau false the program line gets the {$n+} switch, and
// dtDefinieren puts {$define dt} before everything.
Zeilen kernPasZusammensetzen(const GenerierteTeile& t, const KernVorlage& v, bool genau) {
  Zeilen p;
  auto dazu = [&p](const Zeilen& z) { p.insert(p.end(), z.begin(), z.end()); };
  if (t.dtDefinieren) p.push_back("{$define dt}");
  p.push_back(genau ? "program Kernprogramm;" : "{$n+}program Kernprogramm;");
  p.push_back(t.unitliste);
  dazu(v.vorDemAusgabesatz());
  dazu(t.feldliste);
  dazu(v.nachDemAusgabesatz());
  dazu(t.globalliste);
  dazu(v.bibliothek());
  dazu(v.methodenBisKern());
  p.push_back("{P   0}procedure kern;");
  p.push_back("{P   0}procedure kern_initialisierung;forward;");
  p.push_back("{P   0}procedure kern_erweiterung;forward;");
  dazu(t.lokalliste);
  dazu(t.prozedurliste);
  dazu(t.rumpfliste);
  dazu(v.rest());
  return p;
}

bool KernprogrammUmsetzen(const Generatorumgebung& u, bool mitCompilieren) {
  const auto pfad = [&u](std::string_view name) { return dateiIn(u.tempverzeichnis, name); };
  dateiLoeschen(pfad("t.err"));

  Generatoreingaben e;
  // A missing temp.pwk is created empty and generation runs on no lines; temp.dwk and var.dat may
  // be missing.
  if (auto pwk = zeilenLesen(pfad("temp.pwk")))
    e.pwk = std::move(*pwk);
  else
    zeilenSchreiben(pfad("temp.pwk"), {});
  e.dwk = zeilenLesen(pfad("temp.dwk"));
  e.varDat = zeilenLesen(pfad("var.dat"));
  if (u.vorlage) e.startwertFunktionen = u.vorlage->startwertFunktionen();

  GenerierteTeile teile = kernprogrammGenerieren(e);

  // var.dat is replaced only when var.tmp was written. Each path falls back to the plain one when
  // resolveExisting finds none, and a failed rename is ignored through ec.
  if (teile.varTmp && zeilenSchreiben(pfad("var.tmp"), *teile.varTmp)) {
    const std::string ziel =
        platform::files::resolveExisting(pfad("var.dat")).value_or(pfad("var.dat"));
    std::error_code ec;
    std::filesystem::rename(
        platform::files::resolveExisting(pfad("var.tmp")).value_or(pfad("var.tmp")), ziel, ec);
  }

  std::optional<Meldung> fehler = teile.meldung;
  if (mitCompilieren && u.vorlage) {
    Zeilen programm = kernPasZusammensetzen(teile, *u.vorlage, u.genaueFehlerbehandlung);
    dateiLoeschen(pfad("kern.exe"));
    // Element commands are expanded only when generation found no error, and kern.pas is written
    // even when there is one.
    if (!fehler) fehler = elementbefehleErweitern(programm);
    zeilenSchreiben(pfad("kern.pas"), programm);
  }
  // kernarry.inc is written on every run, compiling or not.
  zeilenSchreiben(pfad("kernarry.inc"), teile.feldliste);

  // Returns true only when compiling was asked for, no error occurred, a template exists and
  // starting the compiler reports success.
  if (!mitCompilieren) return false;
  if (fehler) {
    if (u.meldungZeigen) u.meldungZeigen(*fehler);
    return false;
  }
  if (!u.vorlage) return false;
  return u.compilerStarten ? u.compilerStarten() : false;
}

int AusgabevariablenZaehlen(const std::string& tempverzeichnis) {
  // The record holds each variable once, however many output statements name it.
  std::set<std::string> variablen;
  for (const auto& zeile : zeilenLesen(dateiIn(tempverzeichnis, "temp.pwk")).value_or(Zeilen{}))
    if (const auto a = ausgabeFinden(zeile))
      for (const std::string& name : listenNamen(argumentliste(zeile, *a)))
        variablen.insert(klein(name));
  // The result is the larger of the number of distinct output names, lower-cased, and the lines of
  // temp.dw2 less its first; a missing file counts as none.
  const auto dw2 = zeilenLesen(dateiIn(tempverzeichnis, "temp.dw2"));
  const int felder = dw2 && !dw2->empty() ? static_cast<int>(dw2->size()) - 1 : 0;
  return std::max(static_cast<int>(variablen.size()), felder);
}

int Ausgabefelder(const std::string& tempverzeichnis) {
  return AusgabefelderDatei(dateiIn(tempverzeichnis, "temp.dw2"));
}

int AusgabefelderDatei(const std::string& dw2) {
  const auto zeilen = zeilenLesen(dw2);
  if (!zeilen || zeilen->empty()) return 0;
  // The first line is no field, and the count is capped at 255; a missing or empty file gives 0.
  return std::min(static_cast<int>(zeilen->size()) - 1, HoechsteFeldzahl);
}

}  // namespace qubra::coreprogram
