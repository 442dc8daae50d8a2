// A point connection's stored block from a project file, then a value for its variables: the
// block is read into both connections of an element that another element follows, and the
// preparation of a run and a few data rows run over it. Texts stay within 20 characters, a
// block written back reads back to the same bytes, and no computation traps or overflows.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementfenster.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;

namespace {

using Fenster = TFensterattrappe;

void TextPruefen(const std::string& utf8) {
  QUBFUZZ_CHECK(platform::cp1252::fromUtf8(utf8).size() <= 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    qubfuzz::scratch();
    platform::ui::Script::activate();
    return true;
  }();
  (void)bereit;
  platform::ui::Script::clear();

  std::array<std::uint8_t, Verbindungsblockgroesse> block{};
  std::memcpy(block.data(), data, std::min(size, block.size()));
  std::array<std::uint8_t, 6> wert{};
  if (size > block.size())
    std::memcpy(wert.data(), data + block.size(), std::min<std::size_t>(size - block.size(), 6));

  Fenster fenster;
  auto* e = new TAnimationselement({100, 200}, {-300, 400}, FarbeRot, FarbeBlau, false, &fenster);
  auto* folger = new TAnimationselement({1, 2}, {3, 4}, FarbeRot, FarbeBlau, false, &fenster);
  e->Typ = block[0] % 2 ? etUhr : etLinie;
  fenster.liste.Hinzufuegen(e);
  fenster.liste.Hinzufuegen(folger);
  for (TPunktverbindung* v : {e->VerbindungP1, e->VerbindungP2}) {
    v->BlockLesen(block);
    for (const std::string* t :
         {&v->XVariable, &v->YVariable, &v->XSkalierungsvariable, &v->XGraphX, &v->XGraphY,
          &v->YSkalierungsvariable, &v->YGraphX, &v->YGraphY})
      TextPruefen(*t);
    v->XWertZeiger = v->YWertZeiger = wert.data();
  }
  std::array<std::uint8_t, Verbindungsblockgroesse> einmal{}, zweimal{};
  e->VerbindungP1->BlockSchreiben(einmal);
  TPunktverbindung wieder;
  wieder.BlockLesen(einmal);
  wieder.BlockSchreiben(zweimal);
  QUBFUZZ_CHECK(einmal == zweimal);

  folger->VerbindungP1->Art = vaNachlaeufer;
  folger->VerbindungP1->BezugIndex = 0;
  folger->VerbindungP1->BezugPunkt = block[94];
  for (int i = 0; i < 2; ++i) {
    auto* el = fenster.liste.ElementAls<TAnimationselement>(i);
    el->KonstanteFormMerken();
    el->BezugsversatzMerken(fenster.liste);
  }
  e->SkalierungBerechnen();
  e->PolarwerteUebernehmen();
  for (int schritt = 0; schritt < 3; ++schritt) ElementeNeuBerechnen(fenster.liste);
  TPunkt ende;
  e->VerbindungP1->ZeigerendeBerechnen(e->P1.x, ende);
  e->RelNullpunkteNachfuehren();
  e->KonstanteUebernehmen();
  QUBFUZZ_CHECK(e->InBerechnung == 0 && folger->InBerechnung == 0);
  return 0;
}
