// "Änderungen speichern ?" before every command that would drop a modified document.
#include <QAction>

#include "tests/wirkon/editor/dokumenthilfen.h"
#include "wirkon/editor/editordatei.h"

using namespace wirkon::editor;
using namespace wirkon::editor::test;

namespace {

// The four commands that would drop the current document.
enum class Befehl { Neu, Oeffnen, Zuletzt, Schliessen };
// The box answers; JaScheitert answers yes, but the save that follows is cancelled in its dialog.
enum class Antwort { Ja, Nein, Abbrechen, JaScheitert };

// The names are indexed by the enumerator's value, so their order must match the enum.
const char* Name(Befehl b) {
  static const char* namen[] = {"Neu", "Oeffnen", "Zuletzt", "Schliessen"};
  return namen[static_cast<int>(b)];
}
const char* Name(Antwort a) {
  static const char* namen[] = {"Ja", "Nein", "Abbrechen", "JaScheitert"};
  return namen[static_cast<int>(a)];
}

struct Frage {
  Befehl befehl;
  Antwort antwort;
};

// Google Test calls this to print the parameter in failure messages.
void PrintTo(const Frage& f, std::ostream* os) { *os << Name(f.befehl) << Name(f.antwort); }

class EditordateiFrage : public Dokumenttest, public ::testing::WithParamInterface<Frage> {};

// A opened and changed (B before it in the recent files); for a failing "Ja" the changed
// document is new, so that "Ja" opens the save dialog, which is cancelled.
TEST_P(EditordateiFrage, AsksAndGoesOnOnlyWhenNothingIsLost) {
  const auto [befehl, antwort] = GetParam();
  const std::string b = Datei("b.wkn", wirkon::files::test::Dokument(3));
  const std::string a = Datei("a.wkn", wirkon::files::test::Dokument(5));
  const int inA = Objektzahl(a);
  D().DateiOeffnen(b);
  // In the failing case the changed document is a new one after b, so yes needs the save dialog,
  // which the guard cancels; a is never saved.
  if (antwort == Antwort::JaScheitert) {
    M().NeuItem->trigger();
  } else {
    D().DateiOeffnen(a);
  }
  Aendern();
  const std::size_t geaendert = L().Diagramm->Anzahl();
  const std::string titel = Titel();
  ASSERT_TRUE(platform::ui::Script::boxes().empty());

  // Indexed by Antwort; JaScheitert answers yes like Ja.
  static const int codes[] = {platform::ui::IDYES, platform::ui::IDNO, platform::ui::IDCANCEL,
                              platform::ui::IDYES};
  platform::ui::Script::queueAnswer(codes[static_cast<int>(antwort)]);
  bool geschlossen = false;
  switch (befehl) {
    case Befehl::Neu:
      M().NeuItem->trigger();
      break;
    case Befehl::Oeffnen:
      M().OeffnenItem->trigger();
      break;
    case Befehl::Zuletzt:
      // b is entry 0 when it was the only file opened, and entry 1 after a was opened later.
      M().FileItems[antwort == Antwort::JaScheitert ? 0 : 1]->trigger();
      break;
    case Befehl::Schliessen:
      geschlossen = w->f->close();
      break;
  }

  const auto& boxen = platform::ui::Script::boxes();
  ASSERT_GE(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].text, QStringLiteral("Änderungen speichern ?"));
  EXPECT_EQ(boxen[0].buttons, platform::ui::Buttons::YesNoCancel);
  EXPECT_EQ(boxen.size(), 1u);

  const bool weiter = antwort == Antwort::Ja || antwort == Antwort::Nein;
  // Only a successful yes writes the added constant into a, giving one more object.
  EXPECT_EQ(Objektzahl(a), antwort == Antwort::Ja ? inA + 1 : inA);
  std::vector<std::string> dialoge;
  if (antwort == Antwort::JaScheitert) dialoge.push_back("SaveDialogPlus");
  if (befehl == Befehl::Oeffnen && weiter) dialoge.push_back("OpenDialogPlus");
  // The guard cancels every dialog, so the open dialog only shows up and never replaces anything.
  EXPECT_EQ(waechter.gezeigt, dialoge);

  bool ersetzt = false;
  switch (befehl) {
    case Befehl::Neu:
      ersetzt = Titel() == "NEU.WKN" && L().Diagramm->Anzahl() == 0;
      break;
    case Befehl::Oeffnen:
      ersetzt = false;  // the open dialog was cancelled
      break;
    case Befehl::Zuletzt:
      ersetzt = Titel() == b;
      break;
    case Befehl::Schliessen:
      ersetzt = geschlossen;
      break;
  }
  // The document is replaced only after yes or no, and never by Open.
  EXPECT_EQ(ersetzt, weiter && befehl != Befehl::Oeffnen);
  if (!ersetzt) {
    EXPECT_EQ(L().Diagramm->Anzahl(), geaendert);
    EXPECT_EQ(Titel(), titel);
    // Without a replacement the document stays as changed; only a successful save clears the
    // modified flag.
    EXPECT_EQ(L().DokumentGeaendert != 0, antwort != Antwort::Ja);
  }
}

// All 16 pairs of command and answer.
std::vector<Frage> AlleFragen() {
  std::vector<Frage> fragen;
  for (Befehl b : {Befehl::Neu, Befehl::Oeffnen, Befehl::Zuletzt, Befehl::Schliessen})
    for (Antwort a : {Antwort::Ja, Antwort::Nein, Antwort::Abbrechen, Antwort::JaScheitert})
      fragen.push_back({b, a});
  return fragen;
}

INSTANTIATE_TEST_SUITE_P(Editordatei, EditordateiFrage, ::testing::ValuesIn(AlleFragen()),
                         [](const auto& info) {
                           // Test names join both names, for example NeuAbbrechen.
                           return std::string(Name(info.param.befehl)) + Name(info.param.antwort);
                         });

}  // namespace
