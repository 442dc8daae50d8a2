/*
 * Builds the rows of the element overview for one output window. The elements' list positions
 * either stay in list order or are sorted by one key text per element (kind label, element name or
 * group name) through `Uebersichtsreihenfolge`. Each position then becomes one row of display
 * texts. Group names come from the window's group list, and the P1/P2 columns from the element's
 * connections.
 */
#include "qubra/output/uebersichtszeilen.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>

#include "platform/ui/utf8.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementnamen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/geditablauf.h"

namespace qubra {

namespace {

// A group number outside the window's group list, negative ones included, gives an empty name
// rather than a lookup.
std::string Gruppenname(const TGeditAblauf& a, std::int32_t g) {
  if (g < 0 || g >= a.Gruppen.Anzahl()) return {};
  return a.Gruppen.ElementAls<TElementgruppe>(g)->Name;
}

// The label of the connection kind stored under `code`, or an empty text when the element has no
// connection there.
std::string Verbindungstext(TAnimationselement& e, std::uint8_t code) {
  const TPunktverbindung* v = e.Verbindung(code);
  return v ? VerbindungsartBezeichnung(v->Art) : std::string();
}

}  // namespace

// Example with keys {"b", "A", "a"}: the texts are "b||0", "A||1", "a||2". Without case, "a||1" <
// "a||2" < "b||0", so the result is {1, 2, 0}.
std::vector<int> Uebersichtsreihenfolge(const std::vector<std::string>& schluessel) {
  std::vector<QString> texte;
  texte.reserve(schluessel.size());
  for (std::size_t i = 0; i < schluessel.size(); ++i)
    texte.push_back(platform::ui::qs(schluessel[i] + "||" + std::to_string(i)));
  // The collator is built once per call and reused for every comparison of the sort.
  QCollator vergleich{QLocale(QLocale::German, QLocale::Germany)};
  vergleich.setCaseSensitivity(Qt::CaseInsensitive);
  vergleich.setNumericMode(false);
  // Sorting starts from the identity permutation, so the result is a permutation of 0..n-1 and
  // never the keys themselves.
  std::vector<int> reihe(schluessel.size());
  for (std::size_t i = 0; i < reihe.size(); ++i) reihe[i] = static_cast<int>(i);
  // Keys that compare equal (only case differs) keep their list order.
  std::stable_sort(reihe.begin(), reihe.end(),
                   [&](int a, int b) { return vergleich.compare(texte[a], texte[b]) < 0; });
  return reihe;
}

std::vector<TUebersichtszeile> Uebersichtszeilen(const TGeditAblauf& ablauf,
                                                 TUebersichtsordnung ordnung) {
  const TObjektliste& l = ablauf.Elemente;
  const int n = l.Anzahl();
  std::vector<int> reihe(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) reihe[static_cast<std::size_t>(i)] = i;
  // Position order skips building keys and collating, and keeps the list order as it is.
  if (ordnung != TUebersichtsordnung::Position) {
    std::vector<std::string> schluessel;
    schluessel.reserve(reihe.size());
    for (int i = 0; i < n; ++i) {
      const TAnimationselement& e = *ElementAn(l, i);
      switch (ordnung) {
        case TUebersichtsordnung::Typ:
          schluessel.push_back(ElementBezeichnung(e));
          break;
        case TUebersichtsordnung::Name:
          schluessel.push_back(e.Name);
          break;
        // Reached only for `Gruppe`; `Position` never gets here.
        default:
          schluessel.push_back(Gruppenname(ablauf, e.Gruppe));
          break;
      }
    }
    reihe = Uebersichtsreihenfolge(schluessel);
  }
  std::vector<TUebersichtszeile> zeilen;
  zeilen.reserve(reihe.size());
  for (const int i : reihe) {
    TAnimationselement& e = *ElementAn(l, i);
    TUebersichtszeile z;
    // The list position, not the row number, so a selected row can be mapped back to its element
    // after sorting.
    z.element = i;
    z.typ = ElementBezeichnung(e);
    z.name = e.Name;
    z.gruppe = Gruppenname(ablauf, e.Gruppe);
    // Every kind numbered 28 or above gets "-" and no connection lookup at all.
    if (e.Typ >= 28) {
      z.p1 = z.p2 = "-";
    } else {
      z.p1 = Verbindungstext(e, 1);
      // Codes 1 and 2 for ordinary elements; a row vector shows code 3 in the second column
      // instead.
      z.p2 = Verbindungstext(e, e.Typ == etReihenvektor ? 3 : 2);
    }
    zeilen.push_back(std::move(z));
  }
  return zeilen;
}

}  // namespace qubra
