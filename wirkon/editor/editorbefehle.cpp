/*
 * Carries out the editor's object commands on a borrowed TEditor. A right click stores the pressed
 * object in kontext_ and adjusts the selection; later pop-up commands get that object back through
 * Kontextobjekt, which returns it only while the diagram or the frame list still holds it. Most
 * commands then follow one order: clear the hover highlight, change the selection, diagram or
 * frame list, mark the document changed, redraw, and refresh the mouse state. Frame commands run
 * through AmRahmen, which skips anchored frames, and arrow commands run through AmPfeil, which
 * uses the press position the editor stored in KlickPunkt.
 */
#include "wirkon/editor/editorbefehle.h"

#include <algorithm>

#include "wirkon/core/pfeile.h"
#include "wirkon/editor/listdiag.h"
#include "wirkon/symbols/symboldialoge.h"
#include "wirkon/symbols/textsymb.h"

namespace wirkon::editor {

using core::TVisuellesObjekt;

namespace {

// True when every character is a space; an empty string is also true, because all_of over an empty
// range is true, so a text symbol whose name was emptied is removed as well.
bool NurBlanks(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace

// kontext_ may point at an object that was deleted after the right press, so it is never
// dereferenced here. It is searched in the diagram first, then compared with each frame of
// Rahmenliste by index.
TVisuellesObjekt* TEditorbefehle::Kontextobjekt() const {
  if (!kontext_) return nullptr;
  // Compared by address before anything is read: the object may have gone since the press.
  if (editor_.Diagramm->Enthaelt(kontext_)) return kontext_;
  for (int i = 0; i < editor_.Rahmenliste->Anzahl(); ++i)
    if (editor_.Rahmenliste->Rahmen(i) == kontext_) return kontext_;
  return nullptr;
}

// Nullptr for a context object that is gone or is not a frame, so the frame commands need no kind
// check of their own.
boxes::TPictureBox* TEditorbefehle::KontextRahmen() const {
  auto* o = Kontextobjekt();
  return o && o->Art == core::oaRahmen ? static_cast<boxes::TPictureBox*>(o) : nullptr;
}

// Clearing the pointer as well means a command that deletes objects leaves no HoverObjekt pointing
// into freed memory.
void TEditorbefehle::HoverAufheben() {
  if (editor_.HoverObjekt) editor_.HoverObjekt->HervorhebungAufheben();
  editor_.HoverObjekt = nullptr;
}

// An anchored frame disables the picture items. Example: an unanchored frame with HatBild 1 and
// BildGueltig 0 gives BildNeuLaden true and Proportionen false.
TKontextmenue TEditorbefehle::Rahmenmenue(const boxes::TPictureBox& r) {
  TKontextmenue m;
  m.Menue = puBox;
  m.Verankert = r.Verankert != 0;
  m.BildNeuLaden = !m.Verankert && r.HatBild != 0;
  m.Proportionen = !m.Verankert && r.HatBild != 0 && r.BildGueltig != 0;
  return m;
}

// kontext_ is set before any branch, so frames and empty space also replace the previous context
// object.
TKontextmenue TEditorbefehle::RechtsKlick(TVisuellesObjekt* objekt, bool strg) {
  kontext_ = objekt;
  TKontextmenue m;
  if (!objekt) {
    editor_.Auswahl.AlleMarkierungenAufheben();
    editor_.Auswahl.Leeren();
    m.Menue = puEditor;
    return m;
  }
  // A right click on a frame leaves the selection as it is.
  if (objekt->Art == core::oaRahmen) return Rahmenmenue(*static_cast<boxes::TPictureBox*>(objekt));
  auto& auswahl = editor_.Auswahl;
  // Ctrl toggles the object's membership. Without Ctrl, a click on an object that is already
  // selected keeps the whole selection, so the menu can act on several objects; a click on any
  // other object makes it the only one selected.
  if (strg) {
    if (auswahl.Enthaelt(objekt)) {
      objekt->MarkierungAufheben();
      auswahl.Entfernen(objekt);
    } else {
      objekt->Markieren();
      auswahl.Hinzufuegen(objekt);
    }
  } else if (!auswahl.Enthaelt(objekt)) {
    auswahl.AlleMarkierungenAufheben();
    auswahl.Leeren();
    objekt->Markieren();
    auswahl.Hinzufuegen(objekt);
  }
  // Only sizes up to kLetzteSymbolgroesse check a menu item; larger values give -1. Text symbols
  // override this with -1 below.
  m.Groesse = objekt->Groesse <= core::kLetzteSymbolgroesse ? objekt->Groesse : -1;
  // Several selected objects win over the object's kind, so the menu of several objects opens even
  // when an arrow or a text symbol was clicked.
  if (auswahl.Anzahl() > 1) {
    m.Menue = puMehrere;
    m.AmRasterAusrichten = editor_.RasterVerwenden != 0;
  } else if (objekt->Art == core::oaPfeil) {
    auto* p = static_cast<core::TPfeil*>(objekt);
    m.Menue = puPfeil;
    // Enabled only when the corner list exists and holds at least one point.
    m.EckpunktLoeschen = p->Eckpunkte && !p->Eckpunkte->Leer();
  } else if (objekt->Art == core::oaText) {
    auto* s = static_cast<core::TSymbol*>(objekt);
    m.Menue = puTextSymbol;
    m.Groesse = -1;
    m.Fett = s->NameFont.Style & core::TFont::fsBold;
    m.Kursiv = s->NameFont.Style & core::TFont::fsItalic;
    m.Unterstrichen = s->NameFont.Style & core::TFont::fsUnderline;
  } else {
    m.Menue = puSymbol;
  }
  return m;
}

// Works on every selected object rather than on the context object alone.
void TEditorbefehle::GroesseSetzen(core::TSymbolgroesse groesse) {
  HoverAufheben();
  Geaendert();
  editor_.Auswahl.GroesseSetzen(groesse);
  editor_.Neuzeichnen();
  editor_.MauszustandAktualisieren();
}

void TEditorbefehle::SchriftstilUmschalten(std::uint8_t stil) {
  // Does nothing unless the context object still exists and is a text symbol.
  auto* s = dynamic_cast<symbols::TTextSymbol*>(Kontextobjekt());
  if (!s) return;
  s->HervorhebungAufheben();
  // XOR toggles only the given bit, so calling the command twice with the same bit restores the
  // style. The size is then recomputed from the new font.
  s->NameFont.Style ^= stil;
  s->GroesseBerechnen();
  HoverAufheben();
  editor_.Neuzeichnen();
  Geaendert();
  editor_.MauszustandAktualisieren();
}

void TEditorbefehle::TextsymbolEntfernen(core::TSymbol* symbol) {
  // Every reference goes before the object: the selection, the hover object, the pop-up's.
  if (editor_.Auswahl.Enthaelt(symbol)) {
    symbol->MarkierungAufheben();
    editor_.Auswahl.Entfernen(symbol);
  }
  if (editor_.HoverObjekt == symbol) editor_.HoverObjekt = nullptr;
  if (kontext_ == symbol) kontext_ = nullptr;
  // This is the last step; symbol must not be used after it.
  editor_.Diagramm->Loeschen(symbol);
}

void TEditorbefehle::Eigenschaften(TVisuellesObjekt* objekt) {
  // Arrows have no properties dialog, and a null object is ignored.
  if (!objekt || objekt->Art == core::oaPfeil) return;
  if (objekt->Art == core::oaRahmen) {
    auto* r = static_cast<boxes::TPictureBox*>(objekt);
    // An anchored frame cannot be changed, whichever dialog is installed.
    const bool ok = !r->Verankert &&
                    (RahmendialogZeigen ? RahmendialogZeigen(*r) : r->EigenschaftenBearbeiten());
    // Only a dialog that reports OK redraws and marks the document changed.
    if (ok) {
      editor_.Neuzeichnen();
      Geaendert();
    }
  } else if (auto* s = dynamic_cast<core::TSymbol*>(objekt)) {
    s->HervorhebungAufheben();
    // Without generator options, the default version word is passed to the symbol dialog.
    const std::uint16_t versionswort =
        KPOptionen ? KPOptionen->Versionswort() : generator::TKPOptionen::StandardVersionswort;
    core::TVO_EinstellungsAenderung a;
    s->EigenschaftenBearbeiten(versionswort, a);
    if (a.Geaendert == symbols::mrOK) Geaendert();
    // The dialog has already written the new names into s. If the new name is taken, both names
    // are reset from the values in a and the message is shown. Otherwise every changed name is
    // renamed across the diagram with the same version word.
    if (a.NameGeaendert || a.AbgeleiteterNameGeaendert) {
      auto& d = *editor_.Diagramm;
      if (d.NameVergeben(*s)) {
        if (Fehlermeldung) Fehlermeldung(kNameVorhanden);
        s->Name = a.AlterName;
        s->AbgeleiteterName = a.AlterAbgeleiteterName;
      } else {
        if (a.NameGeaendert) d.BezeichnerUmbenennen(a.AlterName, a.NeuerName, versionswort);
        if (a.AbgeleiteterNameGeaendert)
          d.BezeichnerUmbenennen(a.AlterAbgeleiteterName, a.NeuerAbgeleiteterName, versionswort);
      }
    }
    // A text symbol whose name is all blanks is deleted. Because TextsymbolEntfernen also clears
    // HoverObjekt, the HoverAufheben that follows does not touch it.
    if (s->Art == core::oaText && NurBlanks(s->Name)) TextsymbolEntfernen(s);
  } else {
    // An object that is neither a frame nor a symbol returns without a redraw.
    return;
  }
  HoverAufheben();
  editor_.Bildhinweis = kHinweisBearbeiten;
  editor_.Neuzeichnen();
  editor_.MauszustandAktualisieren();
}

void TEditorbefehle::ObjektLoeschen() {
  // In these modes the command does nothing. In every other mode, all selected objects are
  // unmarked and deleted from the diagram.
  switch (editor_.Modus) {
    case emMarkierungsrahmen:
    case emPfeilZiehen:
    case emVerschieben:
    case emAngeklickt:
    // The frame being resized would be left behind by the mouse handling.
    case emRahmengroesseAendern:
      return;
    default:
      break;
  }
  HoverAufheben();
  editor_.Auswahl.AlleMarkierungenAufheben();
  editor_.Auswahl.AlleLoeschen(*editor_.Diagramm);
  // The context object may have been one of the deleted objects.
  kontext_ = nullptr;
  Geaendert();
  // Only mode 0 resets the hint; other modes keep their own.
  if (editor_.Modus == emBearbeiten) editor_.Bildhinweis = kHinweisBearbeiten;
  editor_.Neuzeichnen();
  editor_.MauszustandAktualisieren();
}

// Switches to mode 0 first, then selects every object in the diagram. It does not mark the
// document changed.
void TEditorbefehle::Allesauswaehlen() {
  editor_.ModusSetzen(emBearbeiten);
  // A frame selected before keeps no mark it could never lose.
  editor_.Auswahl.AlleMarkierungenAufheben();
  editor_.Auswahl.AlleUebernehmen(*editor_.Diagramm);
  editor_.Auswahl.AlleMarkieren();
}

void TEditorbefehle::AmRasterAusrichten() {
  const int g = editor_.Rastergroesse;
  // A grid size of 0 or below does nothing. This command does not check RasterVerwenden.
  if (g <= 0) return;
  // The selection is aligned when it has any objects; otherwise the whole diagram is. Example: g
  // 12 snaps positions to multiples of 12.
  if (editor_.Auswahl.Anzahl() > 0)
    editor_.Auswahl.AmRasterAusrichten(g);
  else
    editor_.Diagramm->AmRasterAusrichten(g);
  Geaendert();
  editor_.Neuzeichnen();
}

template <class F>
void TEditorbefehle::AmPfeil(F befehl) {
  // Runs the command only when the context object is an arrow that still exists. The lambdas pass
  // the press position stored in KlickPunkt.
  auto* o = Kontextobjekt();
  if (!o || o->Art != core::oaPfeil) return;
  o->HervorhebungAufheben();
  befehl(*static_cast<core::TPfeil*>(o));
  Geaendert();
  editor_.Neuzeichnen();
}

void TEditorbefehle::EckpunktEinfuegen() {
  AmPfeil([&](core::TPfeil& p) { p.EckpunktEinfuegen(editor_.KlickPunkt); });
}

void TEditorbefehle::EckpunktLoeschen() {
  AmPfeil([&](core::TPfeil& p) { p.EckpunktLoeschen(editor_.KlickPunkt); });
}

void TEditorbefehle::VerankertUmschalten() {
  auto* r = KontextRahmen();
  if (!r) return;
  // The one frame command allowed on anchored frames, since it is how a frame is unanchored. It
  // does not redraw.
  r->Verankert = r->Verankert ? 0 : 1;
  Geaendert();
}

template <class F>
void TEditorbefehle::AmRahmen(F befehl) {
  auto* r = KontextRahmen();
  // The menu offers nothing but "Verankert" for an anchored frame.
  if (!r || r->Verankert || !befehl(*r)) return;
  Geaendert();
  editor_.Neuzeichnen();
}

void TEditorbefehle::EineEbeneNachVorne() {
  AmRahmen([&](boxes::TPictureBox& r) {
    // Ebene is the frame's index in Rahmenliste. Example: Ebene 3 swaps with 2; a frame at 0 is
    // already in front and returns false.
    if (r.Ebene == 0) return false;
    editor_.Rahmenliste->Tauschen(r.Ebene, r.Ebene - 1);
    return true;
  });
}

void TEditorbefehle::EineEbeneNachHinten() {
  AmRahmen([&](boxes::TPictureBox& r) {
    // The last index is Anzahl() - 1. Example: with 5 frames, a frame at Ebene 4 returns false.
    if (r.Ebene >= editor_.Rahmenliste->Anzahl() - 1) return false;
    editor_.Rahmenliste->Tauschen(r.Ebene, r.Ebene + 1);
    return true;
  });
}

void TEditorbefehle::GanzNachVorne() {
  AmRahmen([&](boxes::TPictureBox& r) {
    editor_.Rahmenliste->NachVorne(r.Ebene);
    return true;
  });
}

void TEditorbefehle::GanzNachHinten() {
  AmRahmen([&](boxes::TPictureBox& r) {
    editor_.Rahmenliste->NachHinten(r.Ebene);
    return true;
  });
}

void TEditorbefehle::RahmenEigenschaften() {
  auto* r = KontextRahmen();
  // Checks the anchor itself before calling Eigenschaften, which refuses anchored frames again.
  if (!r || r->Verankert) return;
  Eigenschaften(r);
}

void TEditorbefehle::ProportionenWiederherstellen() {
  AmRahmen([](boxes::TPictureBox& r) {
    r.ProportionenWiederherstellen();
    return true;
  });
}

void TEditorbefehle::BildNeuLaden() {
  AmRahmen([&](boxes::TPictureBox& r) {
    // The document's folder is preferred; without one the program folder is searched.
    const std::string ordner = Dokumentordner ? Dokumentordner() : std::string();
    r.BildLaden(ordner.empty() ? Programmordner : ordner);
    return true;
  });
}

void TEditorbefehle::RahmenLoeschen() {
  auto* r = KontextRahmen();
  if (!r || r->Verankert) return;
  // Unmarks the frame, removes it from the selection, and clears the hover and context pointers
  // before it is deleted by its index.
  if (editor_.Auswahl.Enthaelt(r)) {
    r->MarkierungAufheben();
    editor_.Auswahl.Entfernen(r);
  }
  HoverAufheben();
  kontext_ = nullptr;
  editor_.Rahmenliste->RahmenLoeschen(r->Ebene);
  editor_.MauszustandAktualisieren();
  Geaendert();
  editor_.Neuzeichnen();
}

void TEditorbefehle::RasterVerwendenUmschalten() {
  // Grid switches count as document changes because Schreiben stores them in the file.
  editor_.RasterVerwenden = editor_.RasterVerwenden ? 0 : 1;
  Geaendert();
  editor_.Neuzeichnen();
}

void TEditorbefehle::RasterAnzeigenUmschalten() {
  editor_.RasterAnzeigen = editor_.RasterAnzeigen ? 0 : 1;
  Geaendert();
  editor_.Neuzeichnen();
}

TRastermenue TEditorbefehle::Rastermenue() const {
  TRastermenue m;
  m.Verwenden = editor_.RasterVerwenden != 0;
  m.Anzeigen = editor_.RasterAnzeigen != 0;
  m.AnzeigenAktiv = m.Verwenden;
  m.AusrichtenAktiv = m.Verwenden;
  // The hint of "Raster anzeigen" is set only while the grid is in use; otherwise it stays empty,
  // as the menu item is disabled.
  m.HinweisVerwenden = m.Verwenden ? "Hilfsraster abschalten" : "|Hilfsraster einschalten";
  if (m.AnzeigenAktiv)
    m.HinweisAnzeigen = m.Anzeigen ? "Hilfsraster verbergen" : "|Hilfsraster anzeigen";
  return m;
}

TEditoroptionen TEditorbefehle::Optionen() const {
  TEditoroptionen o;
  o.RasterVerwenden = editor_.RasterVerwenden;
  o.Rastergroesse = editor_.Rastergroesse;
  o.RasterAnzeigen = editor_.RasterAnzeigen;
  o.Standardgroesse = editor_.Standardgroesse;
  o.Schrift = editor_.Schrift;
  return o;
}

void TEditorbefehle::OptionenUebernehmen(const TEditoroptionen& o) {
  // Marks the document changed even when nothing differs. Standardgroesse becomes both the size of
  // all symbols and the width of all arrows, each only when its option is set.
  Geaendert();
  editor_.RasterVerwenden = o.RasterVerwenden;
  editor_.Rastergroesse = o.Rastergroesse;
  editor_.RasterAnzeigen = o.RasterAnzeigen;
  editor_.Standardgroesse = o.Standardgroesse;
  const auto groesse = static_cast<core::TSymbolgroesse>(o.Standardgroesse);
  if (o.AlleSymbole) editor_.Diagramm->SymbolgroesseSetzen(groesse);
  if (o.AllePfeile) editor_.Diagramm->PfeildickeSetzen(groesse);
  HoverAufheben();
  editor_.Schrift = o.Schrift;
  if (o.SchriftFuerAlle) editor_.Diagramm->SchriftSetzen(editor_.Schrift);
  editor_.Neuzeichnen();
}

std::vector<std::string> TEditorbefehle::SymbolListe() const {
  // "NEU.WKN" stands in as the name when no name callback is installed.
  return editor::SymbolListe(*editor_.Diagramm,
                             Dokumentname ? Dokumentname() : std::string("NEU.WKN"));
}

}  // namespace wirkon::editor
