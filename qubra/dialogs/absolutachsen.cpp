/*
 * Turns the controls of the point-connection frame's absolute group into the texts and binding
 * fields they stand for, without touching widgets. Assignment entries are built from graf.dat
 * lines as "x -> y" texts, and ZuordnungZerlegen splits them back into a pair. AchseSchreiben and
 * VersatzSchreiben build the fields stored for one axis. AchseImFensterPasst compares an axis's
 * name part with such an entry. Every function is free and keeps no state between calls.
 */
#include "qubra/dialogs/absolutachsen.h"

#include <optional>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/text/shortstring.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/verbindungslisten.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {

namespace {

constexpr std::string_view Pfeil = " -> ";

// The UTF-8 text goes through a 20-character short string and back, so anything past 20 characters
// is dropped.
std::string Kurz20(std::string_view utf8) {
  return platform::ShortString<20>::fromUtf8(utf8).toUtf8();
}

}  // namespace

std::vector<std::string> ZuordnungenAus(std::string_view grafDat) {
  std::vector<std::string> eintraege;
  // Both columns are lower-cased on the file's own bytes before they are converted to UTF-8.
  for (std::string_view zeile : TextzeilenVon(grafDat))
    eintraege.push_back(platform::cp1252::toUtf8(InKleinbuchstaben(Spalten(zeile, 1, 20))) +
                        std::string(Pfeil) +
                        platform::cp1252::toUtf8(InKleinbuchstaben(Spalten(zeile, 21, 40))));
  return eintraege;
}

std::vector<std::string> GrafDatZuordnungen() {
  const std::optional<std::string> inhalt = platform::files::readFile(PfadGrafDat);
  return inhalt ? ZuordnungenAus(*inhalt) : std::vector<std::string>{};
}

std::string Balkeneintrag(std::string_view variable) {
  return InKleinbuchstaben(LeerzeichenEntfernen(variable));
}

TGraphpaar ZuordnungZerlegen(std::string_view eintrag) {
  const std::size_t p = eintrag.find(Pfeil);
  if (p == std::string_view::npos) return {Kurz20(LeerzeichenEntfernen(eintrag)), {}};
  // Pfeil is four characters long, so p + 3 starts at the arrow's trailing blank, which the
  // trimming then drops.
  return {Kurz20(LeerzeichenEntfernen(eintrag.substr(0, p))),
          Kurz20(LeerzeichenEntfernen(eintrag.substr(p + 3)))};
}

TAchsenfelder AchseSchreiben(const TAchsenwahl& w) {
  // Any text that is not a variable writes the constant marker with a default factor, no
  // alternative and fixed scaling; the factor and alternative controls are ignored then.
  if (!AchseIstVariable(w.Text))
    return {std::string(Konstant), platform::Real48(), std::string(KeineVariable), saFest};
  TAchsenfelder f;
  f.Variable = Kurz20(w.Text);
  f.Faktor = platform::Real48::fromDouble(TextAlsZahl(w.Faktor));
  f.AltVariable = Kurz20(w.Wie);
  switch (w.Skalierung) {
    case TSkalierungswahl::Bereich:
      f.Skalierung = saBereichsgrenzen;
      break;
    case TSkalierungswahl::ImFenster:
      f.Skalierung = w.Graph ? saInGraph : saInBalken;
      break;
    // "Like the other axis" means like x when this is the y axis, and like y when it is the x
    // axis.
    case TSkalierungswahl::WieAndere:
      f.Skalierung = w.YAchse ? saWieX : saWieY;
      break;
  }
  return f;
}

std::string VersatzText(std::int32_t koordinate, std::int16_t nullpunkt) {
  // The subtraction is done in 64 bits, so even the lowest 32-bit coordinate minus a positive zero
  // point cannot overflow; for example, 100 and 40 give 60 with three decimals.
  return ZahlAlsText(static_cast<double>(std::int64_t{koordinate} - nullpunkt), 3);
}

TVersatzfelder VersatzSchreiben(std::string_view faktor, std::int16_t nullpunkt) {
  TVersatzfelder f;
  f.Faktor = platform::Real48::fromDouble(TextAlsZahl(faktor));
  // The coordinate is rounded from the stored Real48 value, not from the text, so it matches the
  // factor that is actually written.
  f.Koordinate = KoordinateVersetzt(KoordinateRunden(f.Faktor.toDouble()), nullpunkt);
  return f;
}

std::string Skalierungsname(std::string_view text) {
  return InGrossbuchstaben(VariablennameAbtrennen(text));
}

bool AchseImFensterPasst(std::string_view skalierungstext, std::string_view eintrag, bool graph) {
  const std::string s = Skalierungsname(skalierungstext);
  // For a bar display, the whole entry is the variable; for a graph, either side of the arrow may
  // match.
  if (!graph) return s == InGrossbuchstaben(LeerzeichenEntfernen(eintrag));
  return s == InGrossbuchstaben(LeerzeichenEntfernen(LinksVonPfeil(eintrag))) ||
         s == InGrossbuchstaben(LeerzeichenEntfernen(RechtsVonPfeil(eintrag)));
}

}  // namespace qubra
