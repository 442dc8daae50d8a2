/*
 * Maps the main menu's items for new elements to the output window that should get them, and holds
 * the window's three ways of creating an element. A table pairs each item name with one of three
 * kinds of call, a number and a target window. `ErzeugungsbefehleAnbinden` connects each item
 * found in the menu bar to `ErzeugungsbefehlAusfuehren`, which finds the table entry and the
 * active or current window. A tool entry only chooses a creation tool for later drawing. A slider
 * or instrument entry builds the element at once and shows its properties dialog.
 */
#include "qubra/output/geditneu.h"

#include <QAction>

#include <array>
#include <memory>

#include "qubra/elements/elementnamen.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/schieber.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {

namespace {

// Which window an item acts on.
enum class TZielfenster : std::uint8_t { Aktiv, Aktuell };

// Picks which of the window's three creation methods an entry calls.
enum class TBefehlsart : std::uint8_t { Werkzeug, Schieber, Instrument };

// One table row: the menu item's name, how to create the element, and which window receives it.
struct TErzeugungsbefehl {
  std::string_view punkt;
  TBefehlsart art;
  std::int16_t wert;  // the kind, or the slider's subtype
  TZielfenster ziel;
};

// Only kinds that the window can create are here; the items of the other kinds follow the menu
// state and join this table with their kinds.
constexpr std::array<TErzeugungsbefehl, 22> Erzeugungsbefehle{{
    {"mLinie", TBefehlsart::Werkzeug, etLinie, TZielfenster::Aktiv},
    {"mRechteck", TBefehlsart::Werkzeug, etRechteck, TZielfenster::Aktiv},
    {"mDreieck", TBefehlsart::Werkzeug, etDreieck, TZielfenster::Aktuell},
    {"mKreis", TBefehlsart::Werkzeug, etKreis, TZielfenster::Aktuell},
    {"mVektor", TBefehlsart::Werkzeug, etVektor, TZielfenster::Aktuell},
    {"mBreitpfeil", TBefehlsart::Werkzeug, etBreitpfeilNeu, TZielfenster::Aktuell},
    {"mFeder", TBefehlsart::Werkzeug, etFeder, TZielfenster::Aktuell},
    {"mRechteckkette", TBefehlsart::Werkzeug, etRechteckkette, TZielfenster::Aktuell},
    {"mBitmap", TBefehlsart::Werkzeug, etBitmap, TZielfenster::Aktuell},
    {"mBenutzerdefiniertesBitmap", TBefehlsart::Werkzeug, etBenutzerBitmap, TZielfenster::Aktuell},
    {"mVideo", TBefehlsart::Werkzeug, etVideo, TZielfenster::Aktuell},
    {"mUhr", TBefehlsart::Werkzeug, etUhr, TZielfenster::Aktuell},
    {"mText", TBefehlsart::Werkzeug, etText, TZielfenster::Aktuell},
    {"mSkala", TBefehlsart::Werkzeug, etSkala, TZielfenster::Aktuell},
    {"mReihenvektor", TBefehlsart::Werkzeug, etReihenvektor, TZielfenster::Aktuell},
    {"mSchieber", TBefehlsart::Schieber, utSchieber, TZielfenster::Aktiv},
    {"mSchalter", TBefehlsart::Schieber, utSchalter, TZielfenster::Aktiv},
    {"mTaster", TBefehlsart::Schieber, utTaster, TZielfenster::Aktiv},
    {"mGrossanzeige", TBefehlsart::Instrument, etGrossanzeige, TZielfenster::Aktiv},
    {"mGraphendarstellung", TBefehlsart::Instrument, etGraphenfenster, TZielfenster::Aktiv},
    {"mBalkendarstellung", TBefehlsart::Instrument, etBalken, TZielfenster::Aktiv},
    {"mZeigerinstrument", TBefehlsart::Instrument, etZeiger, TZielfenster::Aktiv},
}};

}  // namespace

// Yields nullptr both for an index outside the list and for a list entry that is not a `Tgedit`.
Tgedit* AusgabefensterBei(THauptfenster& form, std::int32_t index) {
  // The list clamps its indexes; a stale index must not reach another window.
  if (index < 0 || index >= form.AusgabefensterListe.Anzahl()) return nullptr;
  return dynamic_cast<Tgedit*>(form.AusgabefensterListe.Element(index));
}

// Yields true whenever the name is in the table, even when no window takes the command, and false
// only for names the table lacks.
bool ErzeugungsbefehlAusfuehren(THauptfenster& form, std::string_view menuepunkt) {
  for (const TErzeugungsbefehl& b : Erzeugungsbefehle) {
    if (b.punkt != menuepunkt) continue;
    Tgedit* f =
        AusgabefensterBei(form, b.ziel == TZielfenster::Aktiv ? form.AktivesAusgabefenster
                                                              : form.AktuellesAusgabefenster);
    // An item that names no usable window still counts as handled and does nothing.
    if (!f) return true;
    switch (b.art) {
      case TBefehlsart::Werkzeug:
        f->NeuesElementWaehlen(static_cast<std::uint8_t>(b.wert));
        break;
      case TBefehlsart::Schieber:
        f->NeuerSchieberSchalterTaster(b.wert);
        break;
      case TBefehlsart::Instrument:
        f->NeuesInstrument(static_cast<std::uint8_t>(b.wert));
        break;
    }
    return true;
  }
  return false;
}

// Without a menu bar nothing is connected; items the bar does not have are skipped.
void ErzeugungsbefehleAnbinden(THauptfenster& form) {
  if (!form.Menueleiste) return;
  for (const TErzeugungsbefehl& b : Erzeugungsbefehle) {
    QAction* a = form.Menueleiste->Aktion(b.punkt);
    if (!a) continue;
    // The view points into the constant table, so the lambda's copy stays valid. Passing `&form`
    // as the context makes Qt drop the connection when the form is destroyed.
    const std::string_view punkt = b.punkt;
    QObject::connect(a, &QAction::triggered, &form,
                     [&form, punkt] { ErzeugungsbefehlAusfuehren(form, punkt); });
  }
}

// ---- The window's part ----

bool Tgedit::PlatzFuerNeuesElement() {
  // Nothing is created once the element list has reached its capacity; the user is told so.
  if (ablauf_.Elemente.Anzahl() < TObjektliste::Kapazitaet) return true;
  Meldung("Das Ausgabefenster kann höchstens 1000 Elemente aufnehmen.");
  return false;
}

void Tgedit::NeuesElementWaehlen(std::uint8_t typ) {
  // A full window would only refuse the element after it was drawn.
  if (!PlatzFuerNeuesElement()) return;
  // The current element is deselected and forgotten and the window redrawn, so the new tool starts
  // with no element current.
  if (TAnimationselement* e = maus_.AktuellesElement) e->Abwaehlen();
  maus_.AktuellesElement = nullptr;
  ablauf_.NeuZeichnen();
  maus_.Werkzeug = typ;
  // The `true` argument refreshes only the window's tool state.
  static_cast<TGeditUmgebung&>(*this).AusgabeMenueAktualisieren(true);
}

void Tgedit::NeuerSchieberSchalterTaster(std::int16_t untertyp) {
  if (!PlatzFuerNeuesElement()) return;
  ablauf_.AuswahlAufheben();
  // A slider spans 150 pixels wide, from x 150 to 300; a switch or button spans 80, from 150 to
  // 230. Every subtype runs from y 50 to 107.
  const TPunkt p2{untertyp == utSchieber ? 300 : 230, 107};
  auto e = std::make_unique<TSchieber>(TPunkt{150, 50}, p2, ablauf_.Linienfarbe, ablauf_.Fuellfarbe,
                                       true, this, untertyp, true);
  // The element joins the list only when its properties dialog returns true, and the list then
  // takes ownership through `release`. Otherwise the `unique_ptr` deletes it when the method ends.
  if (e->EigenschaftenZeigen()) {
    maus_.AktuellesElement = e.get();
    ablauf_.Elemente.Hinzufuegen(e.release());
  } else {
    maus_.AktuellesElement = nullptr;
  }
  ablauf_.NeuZeichnen();
  updateWindow();
  UebersichtAktualisieren();
}

void Tgedit::NeuesInstrument(std::uint8_t typ) {
  if (!PlatzFuerNeuesElement()) return;
  ablauf_.AuswahlAufheben();
  const TFarbe lf = ablauf_.Linienfarbe;
  const TFarbe ff = ablauf_.Fuellfarbe;
  std::unique_ptr<TAnimationselement> e;
  // An unknown kind returns here with the selection already cleared and no redraw.
  if (typ == etGrossanzeige)
    e = std::make_unique<TGrossanzeige>(TPunkt{150, 50}, TPunkt{300, 90}, lf, ff, true, this);
  else if (typ == etGraphenfenster)
    e = std::make_unique<TGraphenfenster>(TPunkt{100, 50}, TPunkt{399, 249}, lf, ff, true, this);
  else if (typ == etBalken)
    e = std::make_unique<TBalkendarstellung>(TPunkt{50, 150}, TPunkt{279, 219}, lf, ff, true, this);
  else if (typ == etZeiger)
    e = std::make_unique<TZeigerinstrument>(TPunkt{150, 50}, TPunkt{450, 175}, lf, ff, true, this);
  else
    return;
  // The element gets its name before its dialog opens.
  e->Name = ElementnameVergeben(*e);
  // The graph's dialog stays open without waiting: the graph joins at once.
  if (e->EigenschaftenZeigen()) {
    maus_.AktuellesElement = e.get();
    ablauf_.Elemente.Hinzufuegen(e.release());
  } else {
    maus_.AktuellesElement = nullptr;
  }
  invalidate(true);
  updateWindow();
  static_cast<TGeditUmgebung&>(*this).AusgabeMenueAktualisieren(false);
  // The overview lists the new instrument now, not at the next action.
  UebersichtAktualisieren();
}

}  // namespace qubra
