/*
 * Tests the text listing that SymbolListe makes of a diagram, the dialog that shows and saves it,
 * and the file writers ListeSchreiben and BitmapSchreiben. Vollliste builds one fixed diagram
 * whose listing must equal kGolden line for line; other tests take kGolden and replace one part of
 * it with Ersetzt, or build small diagrams of their own. Text joins a listing into one string so
 * it can be compared with such raw text. The window test routes the save dialog and the overwrite
 * question through scripted answers queued before the command is triggered.
 */
#include "wirkon/editor/listdiag.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/editor/befehlshilfen.h"
#include "tests/wirkon/symbols/testsymbole.h"
#include "wirkon/editor/diagrammbild.h"

using namespace wirkon::editor;
using namespace wirkon::symbols;
using namespace wirkon::symbols::test;
namespace ui = platform::ui;

namespace {

// Every kind, every measurement type, both output modes, takeovers by number and by condition
// and one without arrows, an invalid symbol; in chain order as listed.
struct Vollliste {
  // Builds into its own member, which is constructed before this body runs.
  Vollliste() : Vollliste(eigene) {}
  // Takes any diagram, so the window test can fill the window's own diagram.
  explicit Vollliste(TListeVisuellerObjekte& d) {
    AllesRegistrieren();
    // Each symbol starts valid with both output flags off, stays owned by symbole until inserted,
    // and the raw pointer lets the caller set more fields.
    auto neu = [&](TObjektart art, const std::string& name, const std::string& formel = {}) {
      auto s = Neu(art);
      s->Name = name;
      s->Formel = formel;
      s->Zustand = szGueltig;
      s->Ausgeben = 0;
      s->AbgeleitetenAusgeben = 0;
      auto* roh = s.get();
      symbole.push_back(std::move(s));
      return roh;
    };
    auto* k1 = neu(oaKonstante, "K1", "5");
    // Output on adds the output line under K2 in kGolden.
    neu(oaKonstante, "K2", "2*K1")->Ausgeben = 1;
    auto* f1 = neu(oaFunktionsgroesse, "F1", "K1+1");
    // The invalid state adds the line on formula and value to F1's entry.
    f1->Zustand = szFormelUngueltig;
    auto* s1 = neu(oaSammelgroesse, "S1", "F1");
    // S1 is listed by its derived name: "dS1 = F1", then the start value line and the line for the
    // derived output.
    s1->AbgeleiteterName = "dS1";
    s1->AbgeleitetenAusgeben = 1;
    Als<TSammelGroesse>(*s1).Startwert = "10";
    auto* v1 = neu(oaVeraenderungsgroesse, "V1", "S1/2");
    // One channel per measurement type; kGolden shows "x" for M2 listed as channel 1 and no
    // channel line for M3 and M6.
    const char* kanaele[] = {"2", "x", "", "3", "1", ""};
    // Types 0 to 5 each once; range 2 shows as "0.1V" in M4's voltage line.
    for (std::uint8_t art = 0; art < 6; ++art) {
      auto& m = Als<TMesswert>(*neu(oaMesswert, "M" + std::to_string(art + 1)));
      m.Messart = art;
      m.Messbereich = 2;
      m.Kanal = kanaele[art];
    }
    // Relay flag 0 lists bit pattern output, while 1 with a condition lists the relay line for
    // ST2.
    Als<TSteuerwert>(*neu(oaSteuerwert, "ST1")).RelaisSchalten = 0;
    auto& st2 = Als<TSteuerwert>(*neu(oaSteuerwert, "ST2"));
    st2.RelaisSchalten = 1;
    st2.Bedingung = "M1>5";
    auto& w1 = Als<TWertUebernahme>(*neu(oaWertuebernahme, "W1"));
    // Number 3 matches A1, so W1's entry names a trigger with number 3.
    w1.Ausloesernummer = 3;
    auto& w2 = Als<TWertUebernahme>(*neu(oaWertuebernahme, "W2"));
    w2.DurchBedingung = 1;
    w2.Bedingung = "t>1";
    // Kept so a test can change W3's state after construction.
    w3 = &Als<TWertUebernahme>(*neu(oaWertuebernahme, "W3"));
    auto& a1 = Als<TAusloeser>(*neu(oaAusloeser, "A1"));
    a1.Taste = "x";
    a1.Ausloesernummer = 3;
    auto* t1 = neu(oaText, "T1");
    t1->NameFont.Name = "Arial";
    t1->NameFont.SetSize(12);
    // Inserting puts a symbol in front: the last one first.
    for (auto i = symbole.rbegin(); i != symbole.rend(); ++i) d.Einfuegen(std::move(*i));
    // These arrows make W1 take K1's value into F1 and W2 take S1's into V1, as kGolden lists
    // them.
    Pfeil(d, k1, &w1);
    Pfeil(d, &w1, f1);
    Pfeil(d, s1, &w2);
    Pfeil(d, &w2, v1);
    // Set after the arrows are drawn; W3 has no arrows and is listed with the missing-arrows line.
    for (auto* w : {&w1, &w2}) w->Zustand = szGueltig;
    w3->Zustand = szOhnePfeile;
  }
  TListeVisuellerObjekte eigene;
  std::vector<std::unique_ptr<TSymbol>> symbole;
  TWertUebernahme* w3 = nullptr;
};

// 2+1+1+1+6+2+3+1+1 gives the 18 symbols; separator lines hold a single space, and the text ends
// with a newline because Text adds one after every line.
constexpr const char* kGolden = R"(Datei modell.wkn
 
  enthält insgesamt 18 Symbole:
 
 2 Konstanten:
     K1:
          K1 = 5
     K2:
          K2 = 2*K1
          Wird in QUBRA ausgegeben.
 
 1 Funktionsgröße:
     F1:
          F1 = K1+1
          Die Formel, bzw. der Wert des Symbols sind ungültig.
 
 1 Sammelgröße:
     S1:
          dS1 = F1
          Startwert: S1 = 10
          Veränderung wird in QUBRA ausgegeben.
 
 1 Veränderungsgröße:
     V1:
          V1 = S1/2
 
 6 Messwerte:
     M1:
          Es werden die Impulse eines Zählrades gezählt.
          Messung wird auf Kanal 2 durchgeführt.
     M2:
          Es wird mit dem Sonar-Meter gemessen.
          Messung wird auf Kanal 1 durchgeführt.
     M3:
          Es wird eine Mausmessung durchgeführt.
     M4:
          Es wird eine Spannung im Messbereich 0.1V gemessen.
          Messung wird auf Kanal 3 durchgeführt.
     M5:
          Es werden (einkanalig) Impulse gezählt.
          Messung wird auf Kanal 1 durchgeführt.
     M6:
          Es wird ein Bitmuster eingelesen.
 
 2 Steuerwerte:
     ST1:
          Es wird ein Bitmuster ausgegeben.
     ST2:
          ein Relais wird eingeschaltet, wann immer M1>5 gilt. Sonst wird das Relais ausgeschaltet.
 
 3 Wertübernahmen:
     W1:
          Es wird F1 auf den Wert von K1 gesetzt, wann immer
          ein Ausloeser mit der Nummer 3 betätigt wird.
     W2:
          Es wird V1 auf den Wert von S1 gesetzt, wann immer
          die Bedingung t>1 wahr ist.
     W3:
          Dieser Wertübernahme fehlen Ein- und Ausgangspfeil.
 
 1 Auslöser:
     A1:
          Bei Betätigung der Taste "x" werden alle Wertübernahmen ausgelöst,
          die der Nummer 3 zugeordnet sind.
 
 1 Textsymbol:
     T1:
          Schriftart: Liberation Sans 12
)";

// Appends a newline after each line, so {"a","b"} gives "a\nb\n".
std::string Text(const std::vector<std::string>& zeilen) {
  std::string t;
  for (const auto& z : zeilen) t += z + "\n";
  return t;
}

// Replaces only the first match; if alt is missing the test fails and t comes back unchanged.
std::string Ersetzt(std::string t, const std::string& alt, const std::string& neu) {
  const auto i = t.find(alt);
  EXPECT_NE(i, std::string::npos) << alt;
  if (i != std::string::npos) t.replace(i, alt.size(), neu);
  return t;
}

}  // namespace

TEST(Listdiag, EveryKindIsListedAsTheGoldenText) {
  Vollliste v;
  EXPECT_EQ(Text(SymbolListe(v.eigene, "modell.wkn")), kGolden);
}

// A file may claim the valid state for a takeover without arrows: it is listed without the
// takeover line (nothing to name), and without a state line.
TEST(Listdiag, ATakeoverWithoutArrowsListsNoTakeoverLine) {
  Vollliste v;
  // Valid state without arrows: W3 keeps its name line and nothing else.
  v.w3->Zustand = szGueltig;
  EXPECT_EQ(
      Text(SymbolListe(v.eigene, "modell.wkn")),
      Ersetzt(kGolden, "     W3:\n          Dieser Wertübernahme fehlen Ein- und Ausgangspfeil.\n",
              "     W3:\n"));
}

// Values from damaged files name nothing past the tables.
TEST(Listdiag, ValuesPastTheTablesListNoTypeLine) {
  AllesRegistrieren();
  TListeVisuellerObjekte d;
  // Einfuegen puts each symbol in front, so MA, inserted last, is listed first among the
  // measurements.
  auto& st = Als<TSteuerwert>(*Einfuegen(d, Neu(oaSteuerwert)));
  st.Name = "ST";
  st.Zustand = szGueltig;
  // Relay flag 2, range 4 and type 6 lie past the tables: no type line, yet the channel lines
  // remain.
  st.RelaisSchalten = 2;
  auto& m2 = Als<TMesswert>(*Einfuegen(d, Neu(oaMesswert)));
  m2.Name = "MB";
  m2.Zustand = szGueltig;
  m2.Messart = maSpannung;
  m2.Messbereich = 4;
  m2.Kanal = "2";
  auto& m = Als<TMesswert>(*Einfuegen(d, Neu(oaMesswert)));
  m.Name = "MA";
  m.Zustand = szGueltig;
  m.Messart = 6;
  m.Kanal = "7";
  EXPECT_EQ(Text(SymbolListe(d, "x.wkn")),
            "Datei x.wkn\n \n  enthält insgesamt 3 Symbole:\n \n 2 Messwerte:\n     MA:\n"
            "          Messung wird auf Kanal 7 durchgeführt.\n     MB:\n"
            "          Messung wird auf Kanal 2 durchgeführt.\n \n 1 Steuerwert:\n     ST:\n");
}

TEST(Listdiag, EmptyAndSingleDiagrams) {
  AllesRegistrieren();
  TListeVisuellerObjekte d;
  // An empty diagram gives exactly three lines and no kind sections.
  EXPECT_EQ(SymbolListe(d, "NEU.WKN"),
            (std::vector<std::string>{"Datei NEU.WKN", " ", "  Es sind keine Symbole gesetzt."}));
  auto* k = Einfuegen(d, Neu(oaKonstante));
  k->Name = "K";
  k->Formel = "1";
  k->Zustand = szGueltig;
  k->Ausgeben = 0;
  // One symbol uses the singular wording for both the count and the kind heading.
  EXPECT_EQ(
      Text(SymbolListe(d, "a.wkn")),
      "Datei a.wkn\n \n  enthält nur ein Symbol:\n \n 1 Konstante:\n     K:\n          K = 1\n");
}

namespace {
class ListdiagFenster : public wirkon::editor::test::Befehlsfixture {};
}  // namespace

// "Liste aller Symbole..." shows the list of the window's diagram; "Speichern als..." writes it
// in CP1252 with CR LF, replacing a file only after the question.
TEST_F(ListdiagFenster, TheWindowShowsAndSavesTheList) {
  // The window's diagram is filled, so the command lists it under the name set below.
  Vollliste v(*L().Diagramm);
  L().Diagramm->CanvasSetzen(&L().Canvas);
  M().Befehle.Dokumentname = [] { return std::string("modell.wkn"); };

  const std::string ordner = qubtest::makeTempDir("liste");
  const std::string pfad = ordner + "/liste.TXT";
  // An existing file makes the overwrite question appear, answered yes below.
  qubtest::writeFile(pfad, "alt");
  // The chosen name has no suffix; defaultSuffix "TXT" turns it into liste.TXT.
  ui::FileDialogScript::queueSave(QString::fromStdString(ordner + "/liste"));
  ui::Script::queueAnswer(ui::IDYES);
  QString gezeigt;
  MitDialog([&] { M().AktListe->trigger(); },
            [&](QDialog& d) {
              auto* l = static_cast<TListeAllerSymboleDialog*>(&d);
              EXPECT_EQ(d.windowTitle(), QStringLiteral("Liste aller Symbole"));
              EXPECT_TRUE(l->EMemo->isReadOnly());
              gezeigt = l->EMemo->toPlainText();
              l->SpeichernKnopf->click();
              d.accept();
            });
  // The memo holds the text without the final newline.
  EXPECT_EQ(gezeigt.toStdString() + "\n", kGolden);
  ASSERT_EQ(ui::FileDialogScript::saveCalls().size(), 1u);
  const auto& aufruf = ui::FileDialogScript::saveCalls()[0];
  EXPECT_EQ(aufruf.caption, QStringLiteral("Liste speichern als..."));
  EXPECT_EQ(aufruf.initialFile, QStringLiteral("EineList.txt"));
  EXPECT_EQ(aufruf.filter, QStringLiteral("Texte (*.TXT)"));
  EXPECT_EQ(aufruf.defaultSuffix, QStringLiteral("TXT"));
  EXPECT_TRUE(aufruf.confirmOverwrite);
  // Exactly one message box: the overwrite question.
  ASSERT_EQ(ui::Script::boxes().size(), 1u);

  std::string erwartet;
  // Each line is converted to CP1252 and ended with CR LF.
  for (const auto& z : SymbolListe(*L().Diagramm, "modell.wkn"))
    erwartet += platform::cp1252::fromUtf8(z) + "\r\n";
  const std::string inhalt = platform::files::readFile(pfad).value_or("<fehlt>");
  EXPECT_EQ(inhalt, erwartet);
  EXPECT_NE(inhalt.find("1 Funktionsgr\xF6\xDF"
                        "e:\r\n"),
            std::string::npos);
  // Saving the list does not mark the diagram as changed.
  EXPECT_FALSE(L().DokumentGeaendert);
}

// The list and the diagram's picture go to exactly the name chosen: beside "Liste.TXT" the name
// "liste.TXT" is another file, and the other one keeps its bytes.
TEST(Listdiag, ANameDifferingInCaseIsAnotherFile) {
  const std::string ordner = qubtest::makeTempDir("schreibung");
  QImage bild(4, 3, QImage::Format_RGB32);
  bild.fill(Qt::white);
  const struct {
    const char* anderer;
    const char* name;
    std::function<bool(const std::string&)> schreiben;
  } faelle[] = {
      {"Liste.TXT", "liste.TXT",
       [](const std::string& p) { return ListeSchreiben({"a"}, p, nullptr); }},
      {"BILD.BMP", "Bild.BMP", [&](const std::string& p) { return BitmapSchreiben(bild, p); }},
  };
  // Each case first writes "alt" to the other name, then checks that only the chosen name got new
  // bytes.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    qubtest::writeFile(ordner + "/" + f.anderer, "alt");
    ASSERT_TRUE(f.schreiben(ordner + "/" + f.name));
    EXPECT_EQ(platform::files::readFile(ordner + "/" + f.anderer), "alt");
    ASSERT_TRUE(std::filesystem::exists(ordner + "/" + f.name));
    EXPECT_NE(platform::files::readFile(ordner + "/" + f.name), "alt");
  }
}

// A write that cannot happen leaves the file as it was and says so.
TEST(Listdiag, AFailedWriteKeepsTheFile) {
  const std::string ordner = qubtest::makeTempDir("nichtda");
  std::string fehler;
  // A missing folder makes the write fail and fills the error text.
  EXPECT_FALSE(ListeSchreiben({"a"}, ordner + "/fehlt/liste.txt", &fehler));
  EXPECT_FALSE(fehler.empty());
  // The same error string is passed again; a successful write returns true.
  EXPECT_TRUE(ListeSchreiben({"ä", "b"}, ordner + "/l.txt", &fehler));
  EXPECT_EQ(platform::files::readFile(ordner + "/l.txt").value_or("<fehlt>"), "\xE4\r\nb\r\n");
}
