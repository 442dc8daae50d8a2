/*
 * Checks and repairs single lines of core-program text for the editors. ZeileSyntaxPruefen runs
 * three independent tests on one line, and ZeileEinruecken derives a line's indentation from the
 * line before it. TStrukturpruefung keeps a stack of open constructs across the lines of a text,
 * so Zuruecksetzen must come before the first line and the end mark after the last.
 * ZeileAbschliessen and TextUeberpruefen chain the normaliser's repairs (compress, assignments,
 * statement format) with these checks under the editor switches, and leave a line as it stood once
 * a step would push it past ZeileMaximallaenge. EditormeldungLesen reads the message file and then
 * deletes it.
 */
#include "qubra/coreprogram/zeilenpruefung.h"

#include <vector>

#include "platform/text/cp1252.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/zeilenmarke.h"
#include "qubra/coreprogram/zeilennormierer.h"

namespace qubra::coreprogram {

namespace {

bool istKleinbuchstabe(char c) { return c >= 'a' && c <= 'z'; }
bool istBuchstabe(char c) { return istKleinbuchstabe(c) || (c >= 'A' && c <= 'Z'); }
bool istAlnum(char c) { return istBuchstabe(c) || (c >= '0' && c <= '9'); }
bool istOperator(char c) { return std::string_view("*+-/<=>").find(c) != std::string_view::npos; }

// Each statement piece is framed with "|" on both sides before it is matched, so "|" stands for
// the start or end of a statement. "|=" is a statement that begins with "=", "until|" is an until
// with nothing after it, and "()" is an empty bracket pair. The piece is lowercased and compressed
// first, so blanks survive only between words, as in "if then".
constexpr std::array<std::string_view, 20> Syntaxmuster = {
    "(=", "=)",   "|=",   ":=)", "(:=", "until|", "if then", "()", ")(", "(|",
    "|)", "and|", "|and", "or|", "|or", "(<",     "(>",      "<)", ">)", "while|"};

// Whether the first occurrence of the pattern in the framed piece counts as an error.
bool musterFehler(std::string_view stueck, std::string_view muster) {
  const auto p = stueck.find(muster);
  if (p == std::string_view::npos) return false;
  // When an end of the pattern is a letter, it must not touch a lowercase letter. For example,
  // "|for|" contains "or|" at position 2, but the "f" before it means this is no error.
  if (istBuchstabe(muster.front()) && p > 0 && istKleinbuchstabe(stueck[p - 1])) return false;
  const auto hinter = p + muster.size();
  if (istBuchstabe(muster.back()) && hinter < stueck.size() && istKleinbuchstabe(stueck[hinter]))
    return false;
  return true;
}

bool musterTest(std::string_view zeile) {
  const std::string text = ZeileKomprimieren(KommentareEntfernen(zeile));
  std::size_t anfang = 0;
  while (true) {
    // Each piece between semicolons is tested on its own, including the piece after the last ";".
    // An empty piece becomes "||", which no pattern matches.
    const auto semi = text.find(';', anfang);
    const std::string stueck =
        "|" + klein(trimmen(std::string_view(text).substr(anfang, semi - anfang))) + "|";
    for (std::string_view m : Syntaxmuster)
      if (musterFehler(stueck, m)) return false;
    if (semi == std::string::npos) return true;
    anfang = semi + 1;
  }
}

bool klammerTest(std::string_view zeile) {
  const std::string text = KommentareEntfernen(zeile);
  int rund = 0, eckig = 0;
  bool rundVerdorben = false, eckigVerdorben = false;
  // Round and square brackets are counted separately, so "([)]" passes. A closing bracket that
  // drops its count below zero spoils that kind for the whole line, so ")(" fails even though its
  // count ends at zero.
  for (char c : text) {
    if (c == '(') ++rund;
    if (c == '[') ++eckig;
    if (c == ')' && --rund < 0) rundVerdorben = true;
    if (c == ']' && --eckig < 0) eckigVerdorben = true;
  }
  return !rundVerdorben && !eckigVerdorben && rund == 0 && eckig == 0;
}

bool anfuehrungTest(std::string_view zeile) {
  const std::string text = KommentareEntfernen(zeile);
  std::size_t n = 0;
  // Quotes are counted only after comments are removed, and the line passes with an even count. A
  // doubled quote inside a string adds two, so it keeps the parity.
  for (char c : text) n += c == '\'';
  return n % 2 == 0;
}

std::size_t fuehrendeLeerzeichen(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  return n;
}

bool endetMit(std::string_view s, std::string_view ende) {
  return s.size() >= ende.size() && s.substr(s.size() - ende.size()) == ende;
}

// Words separated at blanks and ";", each with the separator that follows it (0 at the end).
struct Wort {
  std::string_view text;
  char danach;
};
// The loop runs one step past the end to close the last word, which gets '\0'. Runs of separators
// give no empty words. Example: "a; b" gives {"a", ';'} and {"b", '\0'}.
std::vector<Wort> woerter(std::string_view s) {
  std::vector<Wort> r;
  std::size_t a = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && s[i] != ' ' && s[i] != ';') continue;
    if (i > a) r.push_back({s.substr(a, i - a), i < s.size() ? s[i] : '\0'});
    a = i + 1;
  }
  return r;
}

// "case" opens only when a blank follows it. "until" closes only when a blank follows it or when
// "(" follows directly.
bool oeffnet(const Wort& w) {
  return w.text == "begin" || w.text == "repeat" || (w.text == "case" && w.danach == ' ');
}
bool schliesst(const Wort& w) {
  return w.text == "end" || (w.text == "until" && w.danach == ' ') ||
         w.text.substr(0, 6) == "until(";
}

}  // namespace

std::string ZeileSyntaxPruefen(std::string_view zeile) {
  // A line over the maximum gets only the length message, and none of the three tests run.
  if (zeile.size() > ZeileMaximallaenge) return ZeileZuLangText;
  std::string meldung;
  if (!musterTest(zeile)) meldung += "Fehler im Syntax! ";
  if (!klammerTest(zeile)) meldung += "Klammer nicht korrekt! ";
  if (!anfuehrungTest(zeile)) meldung += "Stringausdruck nicht korrekt!";
  return meldung;
}

std::string ZeileEinruecken(std::string_view zeile, std::string_view vorige) {
  // The previous line is compared without comments, compressed and lowercased. If it is empty or
  // only a comment, this line comes back untouched, its own blanks included.
  const std::string vor = trimmen(ZeileKomprimieren(klein(KommentareEntfernen(vorige))));
  if (vor.empty()) return std::string(zeile);
  int einzug = static_cast<int>(fuehrendeLeerzeichen(vorige));
  // A continuation line carries 7 extra blanks on an even base. So an odd indent marks the
  // previous line as a continuation, and 7 is taken off to find its base: 9 blanks give 2.
  if (einzug % 2 != 0) einzug -= 7;
  // A previous line that ends in an operator, or in or/and/mod/div after a blank or ")", continues
  // on this line, so 7 is added back.
  bool fortgesetzt = istOperator(vor.back());
  for (std::string_view e : {" or", ")or", " and", ")and", " mod", ")mod", " div", ")div"})
    fortgesetzt = fortgesetzt || endetMit(vor, e);
  if (fortgesetzt) einzug += 7;

  const std::string ohneEinzug = klein(zeile.substr(fuehrendeLeerzeichen(zeile)));
  bool fortsetzung = !ohneEinzug.empty() && istOperator(ohneEinzug.front());
  for (std::string_view a : {"or ", "or(", "and ", "and(", "mod ", "mod(", "div ", "div("})
    fortsetzung = fortsetzung || beginntMit(ohneEinzug, a);
  // The parity test stops a second 7 when the previous line's ending has already added one. With
  // base 2 and both conditions true, the result is 9, not 16.
  if (fortsetzung && einzug % 2 == 0) einzug += 7;

  int zaehler = 0;
  // The appended ";" makes the separator of the previous line's last word ";", so a "case" or
  // "until" at its very end is not counted. Each opening word adds 2, and each closing word takes
  // 2 off only while the count is positive, so a previous line that only closes does not move this
  // line back.
  const std::string vorRahmen = " " + vor + ";";
  for (const Wort& w : woerter(vorRahmen)) {
    if (oeffnet(w)) zaehler += 2;
    if (schliesst(w) && zaehler > 0) zaehler -= 2;
  }
  einzug += zaehler;

  int zweiter = 0;
  // The appended blank lets a final "until" close. A closing word in this line takes 2 off the
  // indent unless an opening word earlier in the same line matches it. With a positive indent,
  // "end" alone moves back 2, while "begin x end" keeps the indent.
  const std::string selbst = " " + klein(KommentareEntfernen(zeile)) + " ";
  for (const Wort& w : woerter(selbst)) {
    if (oeffnet(w) && einzug > 0) zweiter += 2;
    if (schliesst(w)) {
      if (zweiter > 0)
        zweiter -= 2;
      else
        einzug -= 2;
    }
  }
  // A negative result gives no blanks. The line's own leading blanks are replaced, and the rest is
  // kept as typed, not lowercased.
  std::string r(static_cast<std::size_t>(einzug > 0 ? einzug : 0), ' ');
  r += zeile.substr(fuehrendeLeerzeichen(zeile));
  return r;
}

// ---- Structure check ----

void TStrukturpruefung::Zuruecksetzen() {
  tiefe_ = 0;
  offeneKlammern_ = 0;
}

std::string TStrukturpruefung::legen(Konstrukt k) {
  // On a full stack nothing is pushed.
  if (tiefe_ >= Stapelgroesse) return "Struktur zu komplex";
  const Konstrukt vorher = oben();
  // The construct is pushed before the expression test, so it is on the stack even when the
  // message below is returned.
  stapel_[tiefe_++] = k;
  // Only brackets may open inside an open round or square bracket; any keyword construct there is
  // refused.
  if (k != RundAuf && k != EckigAuf && (vorher == RundAuf || vorher == EckigAuf))
    return "Unzulässige Struktur innerhalb Ausdruck";
  return {};
}

std::string TStrukturpruefung::ZeileKontrollieren(std::string_view zeile) {
  const std::string text = KommentareEntfernen(zeile);
  std::size_t i = 0;
  while (i < text.size()) {
    // A token is a run of ASCII letters and digits, ":=" as one token, or else a single character,
    // blanks included. Tokens are lowercased before they are compared. The end mark consists only
    // of letters, so it arrives as one token.
    std::size_t j = i + 1;
    if (istAlnum(text[i])) {
      while (j < text.size() && istAlnum(text[j])) ++j;
    } else if (text[i] == ':' && j < text.size() && text[j] == '=') {
      ++j;
    }
    const std::string t = klein(std::string_view(text).substr(i, j - i));
    i = j;
    std::string m;
    if (t == "repeat") {
      m = legen(Repeat);
    } else if (t == "begin") {
      m = legen(Begin);
    } else if (t == "while") {
      m = legen(While);
    } else if (t == "case") {
      m = legen(Case);
    } else if (t == "for") {
      m = legen(For);
    } else if (t == "if") {
      m = legen(If);
    } else if (t == "var") {
      m = legen(Var);
    } else if (t == "(" || t == "[") {
      m = legen(t == "(" ? RundAuf : EckigAuf);
      ++offeneKlammern_;
    } else if (t == "end") {
      // "end" pops whatever is on top and accepts a begin, a case's "of" or a case's else part.
      const Konstrukt k = holen();
      if (k != Begin && k != Of && k != CaseElse) m = "end ohne begin/case";
    } else if (t == "then") {
      // "then" replaces the if on the stack with a then. A later ";" outside brackets, or an
      // "else", removes it.
      if (holen() == If)
        m = legen(Then);
      else
        m = "then ohne if";
    } else if (t == "else") {
      // Inside a case, "else" turns the of entry into CaseElse so that the case's "end" still
      // closes it.
      if (oben() == Of) {
        stapel_[tiefe_ - 1] = CaseElse;
      } else if (holen() != Then) {
        m = "else ohne then";
      }
    } else if (t == "to" || t == "downto") {
      if (holen() == For)
        m = legen(To);
      else
        m = "to/downto ohne for";
    } else if (t == "do") {
      // "do" pops a to or while and pushes nothing, so the statement after it leaves nothing open.
      const Konstrukt k = holen();
      if (k != To && k != While) m = "do ohne for/while";
    } else if (t == "until") {
      if (holen() != Repeat) m = "until ohne repeat";
    } else if (t == "of") {
      // An "of" with var on top belongs to a declaration, such as "array of", and changes nothing.
      if (oben() != Var) {
        if (holen() == Case)
          m = legen(Of);
        else
          m = "of ohne case";
      }
    } else if (t == ")" || t == "]") {
      // A closing bracket pops the top entry. On a mismatch the message is returned, and the
      // popped entry is gone.
      if (holen() == (t == ")" ? RundAuf : EckigAuf))
        --offeneKlammern_;
      else
        m = t == ")" ? ") ohne (" : "] ohne [";
    } else if (t == ";") {
      // A ";" at bracket depth zero ends an open then, or an open var declaration.
      if (offeneKlammern_ == 0 && oben() == Then)
        holen();
      else if (oben() == Var)
        holen();
    } else if (t == ",") {
      if (offeneKlammern_ == 0 && oben() != Var) m = "',' außerhalb Argumentliste";
    } else if (t == ":") {
      if (oben() != Var && oben() != Of) m = "':' außerhalb Case-Liste";
    } else if (t == Endmarke) {
      // The end mark passes only when the stack is empty.
      if (tiefe_ != 0) m = "Programm unvollständig";
    }
    // The check stops at the first message. The tokens after it are not examined, and the stack
    // stays as it was at that point.
    if (!m.empty()) return m;
  }
  return {};
}

// ---- A finished line ----

bool schalterAn(const Editorschalter& schalter, std::size_t welcher) {
  // A switch counts as on only with the value 1.
  return schalter[welcher] == 1;
}

bool irgendeinSchalterAn(const Editorschalter& schalter) {
  for (std::size_t k = 0; k < schalter.size(); ++k)
    if (schalterAn(schalter, k)) return true;
  return false;
}

Zeilenabschluss ZeileAbschliessen(std::string_view zeile, std::string_view vorige,
                                  std::string_view naechste, const Editorschalter& schalter) {
  Zeilenabschluss r;
  std::string z(zeile);
  // A line that is already too long gets no repairs and no indentation, and the syntax check gives
  // only the length message.
  bool zuLang = z.size() > ZeileMaximallaenge;
  auto schritt = [&](std::string neu) {
    // A repair that would make the line too long is not made: the line stays as typed.
    if (neu.size() > ZeileMaximallaenge) {
      zuLang = true;
      // Going back to the line as typed also drops this call's earlier repairs, and zuLang then
      // skips every later step.
      z = std::string(zeile);
    } else {
      z = std::move(neu);
    }
  };
  if (!zuLang && schalterAn(schalter, SchalterK)) schritt(ZeileKomprimieren(z));
  if (!zuLang && schalterAn(schalter, SchalterA)) schritt(WertzuweisungenUeberpruefen(z));
  if (!zuLang && schalterAn(schalter, SchalterF))
    schritt(BefehlsformatUeberpruefen(z, vorige, naechste).zeile);
  // The syntax check sees the repaired line before the indentation is applied.
  if (schalterAn(schalter, SchalterS)) r.meldung = zuLang ? ZeileZuLangText : ZeileSyntaxPruefen(z);
  if (!zuLang && schalterAn(schalter, SchalterI)) schritt(ZeileEinruecken(z, vorige));
  r.zeile = std::move(z);
  // geaendert compares the result with the line as typed.
  r.geaendert = r.zeile != zeile;
  return r;
}

Textpruefung TextUeberpruefen(Zeilen zeilen, const Editorschalter& schalter,
                              TStrukturpruefung& struktur) {
  Textpruefung r;
  // With every switch off, the text comes back unchanged and the structure check is not reset.
  if (!irgendeinSchalterAn(schalter)) {
    r.zeilen = std::move(zeilen);
    return r;
  }
  struktur.Zuruecksetzen();
  const bool s = schalterAn(schalter, SchalterS);
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    // vorige is the previous line as already repaired and indented in the last pass, while
    // naechste is still unrepaired.
    const std::string vorige = i > 0 ? zeilen[i - 1] : std::string();
    const std::string naechste = i + 1 < zeilen.size() ? zeilen[i + 1] : std::string();
    const std::string original = zeilen[i];
    std::string z = original;
    bool zuLang = z.size() > ZeileMaximallaenge;
    auto schritt = [&](std::string neu) {
      if (neu.size() > ZeileMaximallaenge) {
        zuLang = true;
        z = original;
      } else {
        z = std::move(neu);
      }
    };
    if (!zuLang && schalterAn(schalter, SchalterK)) schritt(ZeileKomprimieren(z));
    if (!zuLang && schalterAn(schalter, SchalterA)) schritt(WertzuweisungenUeberpruefen(z));
    if (!zuLang && schalterAn(schalter, SchalterF)) {
      Befehlsformat f = BefehlsformatUeberpruefen(z, vorige, naechste);
      schritt(std::move(f.zeile));
      // F may also rewrite the previous line. It is written back only within the maximum length,
      // and the indentation below then measures against it.
      if (i > 0 && f.vorige.size() <= ZeileMaximallaenge) zeilen[i - 1] = std::move(f.vorige);
    }
    if (s) {
      // A line that is too long gets the length message, which is not empty. So the check stops at
      // that line, and the structure stack never sees it.
      r.meldung = zuLang ? std::string(ZeileZuLangText) : struktur.ZeileKontrollieren(z);
      r.ok = r.meldung.empty();
    }
    if (!zuLang && schalterAn(schalter, SchalterI))
      schritt(ZeileEinruecken(z, i > 0 ? zeilen[i - 1] : std::string()));
    zeilen[i] = std::move(z);
    // r.ok changes only under S, so without S every line is handled. After a finding, the later
    // lines stay unrepaired.
    if (!r.ok) {
      r.zeile = i;
      r.zeilen = std::move(zeilen);
      return r;
    }
  }
  if (s) {
    r.meldung = struktur.ZeileKontrollieren(TStrukturpruefung::Endmarke);
    r.ok = r.meldung.empty();
    // Here zeile is the line count, so a finding from the end mark points just after the last
    // line.
    r.zeile = zeilen.size();
  }
  r.zeilen = std::move(zeilen);
  return r;
}

Editorschalter schalterAusPwk(const Zeilen& pwk) {
  const std::string zeile = schalterzeileAus(pwk);
  // The switches are in the order I, K, S, A, F, which matches the letters below and the indices
  // SchalterI to SchalterF.
  Editorschalter s{1, 1, 1, 1, 1};
  const std::string_view buchstaben = "IKSAF";
  const auto p = zeile.find("Editor-Einstellungen");
  if (p == std::string::npos) return s;
  const std::string_view rest = std::string_view(zeile).substr(p);
  for (std::size_t k = 0; k < buchstaben.size(); ++k) {
    // Each letter is searched from just after the key word, and only its first occurrence counts.
    // A "0" directly after it turns that switch off.
    const auto b = rest.find(buchstaben[k], std::string_view("Editor-Einstellungen").size());
    if (b != std::string_view::npos && b + 1 < rest.size() && rest[b + 1] == '0') s[k] = 0;
  }
  return s;
}

// ---- editor.msg ----

std::optional<Editormeldung> EditormeldungLesen(const std::string& pfad) {
  const auto zeilen = zeilenLesen(pfad);
  if (!zeilen) return std::nullopt;
  // The file is deleted once it has been read, even when it is empty or its number does not
  // convert.
  dateiLoeschen(pfad);
  if (zeilen->empty()) return std::nullopt;
  const std::string& erste = (*zeilen)[0];
  const auto nummer = markenfeldLesen(spalten(erste, 3, 5));
  if (!nummer) return std::nullopt;
  Editormeldung m;
  // The section character is at index 1; a line too short for it gives a blank.
  m.abschnitt = erste.size() >= 2 ? erste[1] : ' ';
  m.zeile = *nummer > 0 ? *nummer - 1 : 0;
  std::string text = spalten(erste, 7, erste.size());
  // The second line is appended after "\n" only when it is not blank. The joined CP1252 text is
  // then converted to UTF-8.
  if (zeilen->size() > 1 && !trimmen((*zeilen)[1]).empty()) text += "\n" + (*zeilen)[1];
  m.text = platform::cp1252::toUtf8(text);
  return m;
}

}  // namespace qubra::coreprogram
