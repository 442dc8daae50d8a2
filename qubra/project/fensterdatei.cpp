/*
 * Moves an output window between its live state and the records of a container file. Writing
 * copies the frame's geometry and state, the run fields of the window's Ablauf, its
 * background-picture fields, its layers and its groups into a TFensterdaten, has ElementeAnfuegen
 * add the elements, and hands the whole to FensterdatenSchreiben. Reading goes the other way in
 * two steps: FensterdatenLesen fills the records, then FensterErzeugen builds a Tgedit, lets
 * FensterAufbauen read the elements into it, and copies the adjusted head, layers and groups back.
 * HintergrundbildLaden unpacks a background picture on its own, drawing on a read's budget when
 * one is given.
 */
#include "qubra/project/fensterdatei.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>

#include "platform/ui/messagebox.h"
#include "qubra/elements/animationselement.h"
#include "qubra/files/entpackbudget.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/gedit.h"
#include "qubra/project/elementsaetze.h"

namespace qubra {

namespace {

// Geometry and state are those of the frame holding the window, or of the window itself when it
// has no parent.
QWidget* Rahmen(Tgedit& f) { return f.parentWidget() ? f.parentWidget() : &f; }

}  // namespace

QSize GroessteFenstergroesse() {
  const QScreen* schirm = QGuiApplication::primaryScreen();
  const QSize desktop = schirm ? schirm->virtualSize() : QSize(1024, 768);
  // Without a primary screen 1024×768 is assumed, so the limit is then 2048×1536.
  return desktop * 2;
}

void FensterSchreiben(ContainerSchreiber& datei, Tgedit& f) {
  TGeditAblauf& a = f.Ablauf();
  TFensterdaten d;
  TFensterkopf& k = d.Kopf;
  const QWidget* rahmen = Rahmen(f);
  k.Titel = a.Titel;
  k.Links = static_cast<std::int16_t>(rahmen->x());
  k.Oben = static_cast<std::int16_t>(rahmen->y());
  k.Breite = static_cast<std::uint16_t>(rahmen->width());
  k.Hoehe = static_cast<std::uint16_t>(rahmen->height());
  // Stored state codes are 2 for minimised, 3 for maximised and 9 for anything else;
  // FensterErzeugen moves and shows only 9 and 2.
  k.Fensterzustand = rahmen->isMinimized() ? 2 : (rahmen->isMaximized() ? 3 : 9);
  k.Linienfarbe = static_cast<std::int32_t>(a.Linienfarbe);
  k.Fuellfarbe = static_cast<std::int32_t>(a.Fuellfarbe);
  k.Stempeln = a.Stempeln;
  k.Stempelschritt = static_cast<std::int16_t>(a.Stempelschritt);
  k.Hintergrundbilddatei = f.Hintergrundbilddatei;
  k.Hintergrundbilddatum = f.Hintergrundbilddatum;
  k.Hintergrundbildnummer = f.Hintergrundbildnummer;
  std::error_code fehler;
  // The error_code overload reports a failed check as not existing, so in that case too the live
  // window's state is cleared before it is stored.
  if (!std::filesystem::exists(Bilddateiname(f.Fensternummer, ".tmp"), fehler))
    a.HintergrundbildZustand = 0;
  k.HintergrundbildZustand = a.HintergrundbildZustand;
  k.Hintergrundbildart = f.Hintergrundbildart;
  k.HintergrundbildX = static_cast<std::int16_t>(a.HintergrundbildX);
  k.HintergrundbildY = static_cast<std::int16_t>(a.HintergrundbildY);
  k.BezugsGraphX = a.BezugsGraphX;
  k.BezugsGraphY = a.BezugsGraphY;
  k.Masterelement = a.Masterelement;
  k.Masterpunkt = a.Masterpunkt;
  k.AktuelleEbene = a.AktuelleEbene;
  k.AktuelleGruppe = a.AktuelleGruppe;
  for (int i = 0; i < a.Ebenen.Anzahl(); ++i) {
    const auto* e = a.Ebenen.ElementAls<TEbene>(i);
    d.Ebenen.push_back({e->Name, e->Sichtbar});
  }
  for (int i = 0; i < a.Gruppen.Anzahl(); ++i) {
    const auto* g = a.Gruppen.ElementAls<TElementgruppe>(i);
    d.Gruppen.push_back({g->Name, g->Sichtbar});
  }
  // The elements come last because ElementeAnfuegen picks the current group from the layers and
  // groups already in d.
  ElementeAnfuegen(d, a.Elemente);
  FensterdatenSchreiben(datei, d);
}

Tgedit* FensterLesen(ContainerLeser& datei, THauptfenster& haupt, const std::string& dateiordner) {
  const TSatzversion v = SatzversionVon(datei);
  TFensterdaten d;
  if (FensterdatenLesen(datei, v, d) != 1) return nullptr;
  return FensterErzeugen(d, v, haupt, dateiordner);
}

Tgedit* FensterErzeugen(const TFensterdaten& d, const TSatzversion& v, THauptfenster& haupt,
                        const std::string& dateiordner) {
  // Counted before the new window is created; FensterAufbauen's title rule takes it as the number
  // of windows already open.
  const int offen = haupt.AusgabefensterListe.Anzahl();
  auto* f = new Tgedit(haupt);
  TGeditAblauf& a = f->Ablauf();
  // The pictures of the window's elements are told under its title.
  if (TBilderlesung* lesung = TBilderlesung::Aktuelle()) lesung->FensterSetzen(d.Kopf.Titel);
  // From here on the head comes from w, so the reading rules' adjustments reach the window rather
  // than the raw record.
  const TGelesenesFenster w = FensterAufbauen(d, v, *f, offen, dateiordner);
  const TFensterkopf& k = w.Kopf;
  a.Titel = k.Titel;
  QWidget* rahmen = Rahmen(*f);
  const QSize grenze = GroessteFenstergroesse();
  // A stored 60000 × 400 on a 1920 × 1080 desktop becomes 3840 × 400.
  rahmen->resize(std::min<int>(k.Breite, grenze.width()), std::min<int>(k.Hoehe, grenze.height()));
  f->Fensterzustand = k.Fensterzustand;
  a.Linienfarbe = static_cast<TFarbe>(k.Linienfarbe);
  a.Fuellfarbe = static_cast<TFarbe>(k.Fuellfarbe);
  a.Stempeln = k.Stempeln;
  a.Stempelschritt = k.Stempelschritt;
  f->Hintergrundbilddatei = k.Hintergrundbilddatei;
  f->Hintergrundbilddatum = k.Hintergrundbilddatum;
  f->Hintergrundbildnummer = k.Hintergrundbildnummer;
  a.HintergrundbildZustand = k.HintergrundbildZustand;
  f->Hintergrundbildart = k.Hintergrundbildart;
  a.HintergrundbildX = k.HintergrundbildX;
  a.HintergrundbildY = k.HintergrundbildY;
  a.BezugsGraphX = k.BezugsGraphX;
  a.BezugsGraphY = k.BezugsGraphY;
  a.Masterelement = k.Masterelement;
  a.Masterpunkt = k.Masterpunkt;
  // Layers the window already holds are freed, then the read ones are added in stored order; the
  // current layer and group are set only after both lists have been rebuilt.
  a.Ebenen.AlleFreigeben();
  for (const TEbenensatz& e : w.Ebenen) {
    auto* ebene = new TEbene(e.Name);
    ebene->Sichtbar = e.Sichtbar;
    a.Ebenen.Hinzufuegen(ebene);
  }
  a.Gruppen.AlleFreigeben();
  for (const TGruppensatz& g : w.Gruppen) {
    auto* gruppe = new TElementgruppe(g.Name);
    gruppe->Sichtbar = g.Sichtbar;
    a.Gruppen.Hinzufuegen(gruppe);
  }
  a.AktuelleEbene = k.AktuelleEbene;
  a.AktuelleGruppe = k.AktuelleGruppe;
  f->TitelAktualisieren();
  // A maximised window (3) is neither moved nor shown here.
  if (k.Fensterzustand == 9 || k.Fensterzustand == 2) {
    rahmen->move(k.Links, k.Oben);
    if (k.Fensterzustand == 2)
      rahmen->showMinimized();
    else
      rahmen->showNormal();
  }
  return f;
}

void HintergrundbildLaden(Tgedit& f, TBilderlesung* lesung) {
  // Only plain bitmaps are unpacked here; a picture that cannot be unpacked leaves none.
  if (f.Hintergrundbildart != 0) {
    platform::ui::messageBeep(0);
    return;
  }
  // Set by the loader when it leaves the picture out, or below when memory runs out; it is
  // reported only within a read.
  std::optional<TBildauslassung> grund;
  try {
    f.HintergrundbildLaden(lesung ? &lesung->Budget() : nullptr, &grund);
  } catch (const std::bad_alloc&) {
    // A failed allocation frees whatever part of the picture was made and counts as a picture left
    // out for lack of memory.
    f.HintergrundbildFreigeben();
    grund = TBildauslassung::Speicher;
  }
  if (grund && lesung) lesung->Auslassen(f.Ablauf().Titel, TBildart::Hintergrundbild, *grund);
}

}  // namespace qubra
