/*
 * Turns the diagram's objects into an indented plain-text listing, shows it in a read-only dialog
 * and saves it to a file. SymbolListe writes a header with the count of non-arrow objects, then
 * one section per kind in kArten order. Each section lists every symbol's name, followed by lines
 * from Einzelheiten, which hands measured values, control values and takeovers to their own
 * helpers. Schreiber gathers the lines with their indentation, and the dialog keeps the lines
 * given to Zeigen so that SpeichernAls writes exactly those through ListeSchreiben.
 */
#include "wirkon/editor/listdiag.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string_view>

#include "platform/files/atomicfile.h"
#include "platform/text/cp1252.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/gdischrift.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/steuerwe.h"
#include "wirkon/symbols/wertuebe.h"

namespace wirkon::editor {

namespace {

using core::TObjektart;
using core::TSymbol;

// One section heading: a section with exactly one symbol uses einzahl, e.g. " 1 Konstante:", and
// any other count uses mehrzahl.
struct Artname {
  TObjektart art;
  const char* einzahl;
  const char* mehrzahl;
};

// The kinds in the order the list shows them.
constexpr std::array<Artname, 9> kArten{{
    {core::oaKonstante, "Konstante", "Konstanten"},
    {core::oaFunktionsgroesse, "Funktionsgröße", "Funktionsgrößen"},
    {core::oaSammelgroesse, "Sammelgröße", "Sammelgrößen"},
    {core::oaVeraenderungsgroesse, "Veränderungsgröße", "Veränderungsgrößen"},
    {core::oaMesswert, "Messwert", "Messwerte"},
    {core::oaSteuerwert, "Steuerwert", "Steuerwerte"},
    {core::oaWertuebernahme, "Wertübernahme", "Wertübernahmen"},
    {core::oaAusloeser, "Auslöser", "Auslöser"},
    {core::oaText, "Textsymbol", "Textsymbole"},
}};

// Type lines indexed by the Messart value; the voltage entry stays empty because Messwert writes
// that case with its range, and a Messart of 6 or more gets no type line.
constexpr std::array<const char*, 6> kMessarten{
    "Es werden die Impulse eines Zählrades gezählt.",
    "Es wird mit dem Sonar-Meter gemessen.",
    "Es wird eine Mausmessung durchgeführt.",
    "",  // the voltage, with its range
    "Es werden (einkanalig) Impulse gezählt.",
    "Es wird ein Bitmuster eingelesen.",
};

class Schreiber {
 public:
  // Indents by five blanks per level: Zeile(2, "x") stores ten blanks and then x, while level 0
  // adds none.
  void Zeile(int ebene, std::string_view text) {
    zeilen.push_back(std::string(static_cast<std::size_t>(5 * ebene), ' ') + std::string(text));
  }
  std::vector<std::string> zeilen;
};

// Writes the type line, then the channel line for every kind except mouse and bit pattern, even
// when the type line was skipped.
void Messwert(Schreiber& w, const symbols::TMesswert& m) {
  if (m.Messart == symbols::maSpannung) {
    // A damaged file may hold a range past the four that exist: then no type line.
    const std::string bereich = symbols::MessbereichText(m.Messbereich);
    if (!bereich.empty())
      w.Zeile(2, "Es wird eine Spannung im Messbereich " + bereich + "V gemessen.");
  } else if (m.Messart < kMessarten.size()) {
    w.Zeile(2, kMessarten[m.Messart]);
  }
  if (m.Messart != symbols::maMaus && m.Messart != symbols::maBitmuster)
    w.Zeile(2, "Messung wird auf Kanal " + std::to_string(symbols::Kanalnummer(m.Kanal)) +
                   " durchgeführt.");
}

// RelaisSchalten 0 gives the bit pattern line and 1 the relay line with its condition; any other
// value writes nothing.
void Steuerwert(Schreiber& w, const symbols::TSteuerwert& s) {
  if (s.RelaisSchalten == 0) {
    w.Zeile(2, "Es wird ein Bitmuster ausgegeben.");
  } else if (s.RelaisSchalten == 1) {
    w.Zeile(2, "ein Relais wird eingeschaltet, wann immer " + s.Bedingung +
                   " gilt. Sonst wird das Relais ausgeschaltet.");
  }
}

// Only valid takeovers are described. The variable that is set is the target of the first outgoing
// arrow, and the value comes from the source of the first incoming one.
void Wertuebernahme(Schreiber& w, const symbols::TWertUebernahme& u) {
  if (u.Zustand != core::szGueltig) return;
  // A file may claim the valid state for a takeover that lacks an arrow: then there is
  // nothing to name, and the line is left out.
  const core::TPfeil* aus =
      u.Ausgangspfeile && u.Ausgangspfeile->Erster ? u.Ausgangspfeile->Erster->Pfeil : nullptr;
  const core::TPfeil* ein =
      u.Eingangspfeile && u.Eingangspfeile->Erster ? u.Eingangspfeile->Erster->Pfeil : nullptr;
  if (!aus || !aus->Ziel || !ein || !ein->Quelle) return;
  w.Zeile(2, "Es wird " + aus->Ziel->Name + " auf den Wert von " + ein->Quelle->Name +
                 " gesetzt, wann immer");
  // DurchBedingung 1 names the condition; every other value names the trigger number instead.
  if (u.DurchBedingung == 1)
    w.Zeile(2, "die Bedingung " + u.Bedingung + " wahr ist.");
  else
    w.Zeile(
        2, "ein Ausloeser mit der Nummer " + std::to_string(u.Ausloesernummer) + " betätigt wird.");
}

// Writes the kind's own lines, then, for every kind but text, the output flags and the state.
// Where the object's class does not match its Art, the dynamic_cast fails and only the shared
// lines follow.
void Einzelheiten(Schreiber& w, const TSymbol& s) {
  switch (s.Art) {
    case core::oaKonstante:
    case core::oaFunktionsgroesse:
    case core::oaVeraenderungsgroesse:
      w.Zeile(2, s.Name + " = " + s.Formel);
      break;
    case core::oaSammelgroesse:
      // The formula line pairs AbgeleiteterName with the formula, while the start value line uses
      // Name.
      w.Zeile(2, s.AbgeleiteterName + " = " + s.Formel);
      if (auto* sg = dynamic_cast<const symbols::TSammelGroesse*>(&s))
        w.Zeile(2, "Startwert: " + s.Name + " = " + sg->Startwert);
      break;
    case core::oaMesswert:
      if (auto* m = dynamic_cast<const symbols::TMesswert*>(&s)) Messwert(w, *m);
      break;
    case core::oaSteuerwert:
      if (auto* st = dynamic_cast<const symbols::TSteuerwert*>(&s)) Steuerwert(w, *st);
      break;
    case core::oaWertuebernahme:
      if (auto* u = dynamic_cast<const symbols::TWertUebernahme*>(&s)) Wertuebernahme(w, *u);
      break;
    case core::oaAusloeser:
      if (auto* a = dynamic_cast<const symbols::TAusloeser*>(&s)) {
        w.Zeile(2, "Bei Betätigung der Taste \"" + a->Taste +
                       "\" werden alle Wertübernahmen ausgelöst,");
        w.Zeile(2, "die der Nummer " + std::to_string(a->Ausloesernummer) + " zugeordnet sind.");
      }
      break;
    case core::oaText:
      w.Zeile(2, "Schriftart: " + symbols::Schriftfamilie(s.NameFont) + " " +
                     std::to_string(s.NameFont.Size()));
      // Text symbols return here, so they get no output or state lines.
      return;
    default:
      break;
  }
  if (s.Ausgeben) w.Zeile(2, "Wird in QUBRA ausgegeben.");
  if (s.AbgeleitetenAusgeben) w.Zeile(2, "Veränderung wird in QUBRA ausgegeben.");
  const std::string_view zustand = core::Zustandstext(s.Zustand);
  // Valid symbols, and states whose text is empty, add no state line.
  if (s.Zustand != core::szGueltig && !zustand.empty()) w.Zeile(2, zustand);
}

}  // namespace

// Example: a diagram named A with two constants and one trigger gives "Datei A", " ", "  enthält
// insgesamt 3 Symbole:", then " ", " 2 Konstanten:", each constant's name at level 1 and its
// formula at level 2, and likewise " 1 Auslöser:".
std::vector<std::string> SymbolListe(const core::TListeVisuellerObjekte& diagramm,
                                     std::string_view dokumentname) {
  Schreiber w;
  w.Zeile(0, "Datei " + std::string(dokumentname));
  w.Zeile(0, " ");
  // Counts every object but arrows, whatever its kind, for the header line.
  std::size_t n = 0;
  for (auto* o = diagramm.Erstes; o; o = o->Nachfolger)
    if (o->Art != core::oaPfeil) ++n;
  if (n == 0)
    w.Zeile(0, "  Es sind keine Symbole gesetzt.");
  else if (n == 1)
    w.Zeile(0, "  enthält nur ein Symbol:");
  else
    w.Zeile(0, "  enthält insgesamt " + std::to_string(n) + " Symbole:");

  // Sections follow kArten, not diagram order, and within a section symbols keep diagram order.
  // The list is walked once per kind, and kinds with no symbols get no heading.
  for (const Artname& art : kArten) {
    std::vector<const TSymbol*> symbole;
    for (auto* o = diagramm.Erstes; o; o = o->Nachfolger)
      if (o->Art == art.art)
        if (auto* s = dynamic_cast<const TSymbol*>(o)) symbole.push_back(s);
    if (symbole.empty()) continue;
    w.Zeile(0, " ");
    w.Zeile(0, " " + std::to_string(symbole.size()) + " " +
                   (symbole.size() == 1 ? art.einzahl : art.mehrzahl) + ":");
    for (const TSymbol* s : symbole) {
      w.Zeile(1, s->Name + ":");
      Einzelheiten(w, *s);
    }
  }
  return w.zeilen;
}

bool ListeSchreiben(const std::vector<std::string>& zeilen, const std::string& pfad,
                    std::string* fehler) {
  std::string inhalt;
  // Each line is converted from UTF-8 to CP1252 and ended by CR LF, whatever the platform.
  for (const auto& z : zeilen) inhalt += platform::cp1252::fromUtf8(z) + "\r\n";
  platform::files::AtomicFile datei(pfad, platform::files::Durability::Durable,
                                    platform::files::TargetName::AsWritten);
  // Short-circuit order: write runs only if the file opened, and commit runs only if write
  // succeeded.
  if (datei.ok() && datei.write(inhalt) && datei.commit()) return true;
  if (fehler) *fehler = datei.error();
  return false;
}

TListeAllerSymboleDialog::TListeAllerSymboleDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ListeAllerSymboleDialog"));
  setWindowTitle(QStringLiteral("Liste aller Symbole"));
  EMemo = new QPlainTextEdit(this);
  EMemo->setObjectName(QStringLiteral("EMemo"));
  EMemo->setReadOnly(true);
  // No wrapping keeps each line on one row, so the five-blank indentation stays readable.
  EMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  SpeichernKnopf = new QPushButton(QStringLiteral("Speichern als..."), this);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  knoepfe->addWidget(SpeichernKnopf);
  knoepfe->addWidget(OKBtn);
  auto* l = new QVBoxLayout(this);
  l->addWidget(EMemo, 1);
  l->addLayout(knoepfe);
  resize(520, 420);
  connect(SpeichernKnopf, &QPushButton::clicked, this, [this] { SpeichernAls(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Keeps a copy of the lines because SpeichernAls writes these, not the memo's text, which is
// joined with plain newlines.
void TListeAllerSymboleDialog::Zeigen(const std::vector<std::string>& zeilen) {
  zeilen_ = zeilen;
  QStringList l;
  for (const auto& z : zeilen) l << QString::fromStdString(z);
  EMemo->setPlainText(l.join(QLatin1Char('\n')));
  exec();
}

bool TListeAllerSymboleDialog::SpeichernAls() {
  const auto pfad = platform::ui::saveFileDialog(
      this, {QStringLiteral("Liste speichern als..."), QStringLiteral("Texte (*.TXT)"),
             QStringLiteral("EineList.txt"), QStringLiteral("TXT"), true});
  // A cancelled file dialog returns false without a message.
  if (!pfad) return false;
  std::string fehler;
  if (ListeSchreiben(zeilen_, pfad->toStdString(), &fehler)) return true;
  // Shows the path with native separators, together with the reason ListeSchreiben reported.
  platform::ui::errorBox(this, QStringLiteral("Fehler"),
                         QStringLiteral("Datei %1 kann nicht erstellt werden (%2).")
                             .arg(QDir::toNativeSeparators(*pfad), QString::fromStdString(fehler)));
  return false;
}

}  // namespace wirkon::editor
