/*
 * Implements the commands an output window runs on its elements, apart from the clipboard. The
 * `Tgedit` methods at the end forward to free functions that take the window's `TGeditMaus`. Menu
 * state works in two stages: `MenuezustandSetzen` gathers the global and per-window flags into a
 * `TAusgabemenuelage`, and `AusgabemenueSetzen` turns them into enabled states. The popup works
 * the same way: `popelementePopup` computes a `TElementpopup`, and `ElementpopupSetzen` applies it
 * to the menu that `popelemente` builds once. Properties dialogs run inside `MitSicherung`, which
 * puts a clone back in the element's list slot when the dialog is cancelled.
 */
#include "qubra/output/geditbefehle.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include <functional>
#include <memory>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiobjects.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/eigenschaftendialog.h"
#include "qubra/elements/elementarten.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/frame/stempeldialog.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/elementablage.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditneu.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace gdi = platform::gdi;

// One table drives three things: enabling the creation items (`AusgabemenueSetzen`), their check
// marks (`WerkzeugpunkteSetzen`) and the screen cursor (`MenuezustandSetzen` via
// `WerkzeugeintragVon`). A new tool needs an entry here, and the bound 15 must match the header's
// declaration.
const TWerkzeugeintrag Werkzeugtabelle[15] = {
    {etLinie, "mLinie", 3000},
    {etRechteck, "mRechteck", 3002},
    {etDreieck, "mDreieck", 3013},
    {etVideo, "mVideo", 3017},
    {etBreitpfeilNeu, "mBreitpfeil", 3005},
    {etVektor, "mVektor", 3004},
    {etFeder, "mFeder", 3006},
    {etRechteckkette, "mRechteckkette", 3012},
    {etBitmap, "mBitmap", 3007},
    {etKreis, "mKreis", 3003},
    {etUhr, "mUhr", 3008},
    {etText, "mText", 3009},
    {etSkala, "mSkala", 3016},
    {etReihenvektor, "mReihenvektor", 3011},
    {etBenutzerBitmap, "mBenutzerdefiniertesBitmap", 3014},
};

// Linear search that returns the first matching entry. A value with no entry, including 0 (no
// tool), gives nullptr.
const TWerkzeugeintrag* WerkzeugeintragVon(std::int32_t werkzeug) {
  for (const TWerkzeugeintrag& w : Werkzeugtabelle)
    if (w.werkzeug == werkzeug) return &w;
  return nullptr;
}

namespace {}  // namespace

// ---- Menu state ----

void AusgabemenueSetzen(TMenuemodell& m, const TAusgabemenuelage& l) {
  // Example: global edit on, window edit on, group visible and no project change gives all three
  // flags true. Global edit on but the window not in edit mode enables only the instruments, if
  // the group is visible. Global edit off leaves all three false.
  bool erzeugen = false, uebersicht = false, instrumente = false;
  if (l.editiermodus) {
    if (l.fensterEditiermodus) {
      erzeugen = l.gruppeSichtbar && !l.projektwechsel;
      uebersicht = true;
      instrumente = erzeugen;
    } else {
      instrumente = l.gruppeSichtbar;
    }
  }
  auto frei = [&m](const char* name, bool wert) { m.Punkt(name).enabled = wert; };
  // The global edit command is offered only while the global edit mode is off.
  frei("mEditieren_gr", !l.editiermodus);
  for (const char* n : {"mSchieberSchalter", "mGrossanzeige", "mGraphendarstellung",
                        "mBalkendarstellung", "mZeigerinstrument"})
    frei(n, instrumente);
  // Delete, cut and copy need at least one selected element, no project change running and drawing
  // not locked.
  const bool auswahl = l.ausgewaehlt > 0 && !l.projektwechsel && !l.zeichnenGesperrt;
  for (const char* n : {"mLoeschen_Ausgaben", "mAusschneiden2", "mKopieren2"}) frei(n, auswahl);
  // Paste needs a non-empty element store and a visible current group.
  frei("mEinfuegen2", !l.ablageLeer && !l.projektwechsel && l.gruppeSichtbar);
  // The window's edit item stays enabled while the window is out of edit mode, or right after a
  // project was loaded.
  frei("mEditieren", !l.fensterEditiermodus || l.projektFrischGeladen);
  for (const TWerkzeugeintrag& w : Werkzeugtabelle) frei(w.punkt, erzeugen);
  frei("manimationselementeuebersicht", uebersicht);
}

// When `werkzeug` matches an entry, exactly that item ends up checked; any other value clears
// every tool item.
void WerkzeugpunkteSetzen(TMenuemodell& m, std::int32_t werkzeug) {
  for (const TWerkzeugeintrag& w : Werkzeugtabelle)
    m.Punkt(w.punkt).checked = w.werkzeug == werkzeug;
}

// Only the element fields change; no redraw happens here. `MenuezustandSetzen` calls this only in
// window edit mode, with no tool chosen and no project change running.
void StiftUebernehmen(TGeditMaus& fenster) {
  TGeditAblauf& a = fenster.Ablauf();
  for (int i = 0; i < a.Elemente.Anzahl(); ++i) {
    TAnimationselement* e = ElementAn(a.Elemente, i);
    if (!e->Ausgewaehlt) continue;
    e->Fuellfarbe = a.Fuellfarbe;
    e->Linienfarbe = a.Linienfarbe;
    e->Linienbreite = a.Linienbreite;
    e->Linienart = a.Linienart;
  }
}

// ---- Properties ----

namespace {

// Puts `sicherung` in the place of `e`, which is disposed; the connections that took their point
// from `e` take it from the backup.
void SicherungEinsetzen(TGeditMaus& fenster, TAnimationselement* e,
                        std::unique_ptr<TAnimationselement> sicherung) {
  TObjektliste& l = fenster.Ablauf().Elemente;
  const int i = l.IndexVon(e);
  // An element no longer in the list leaves everything as it is; the backup is destroyed when
  // `sicherung` goes out of scope.
  if (i < 0) return;
  // The picked points carry over, so the restored element shows the same handles as the one it
  // replaces.
  sicherung->P1Gewaehlt = e->P1Gewaehlt;
  sicherung->P2Gewaehlt = e->P2Gewaehlt;
  if (auto* r = dynamic_cast<TReihenvektor*>(e))
    if (auto* k = dynamic_cast<TReihenvektor*>(sicherung.get())) k->P3Gewaehlt = r->P3Gewaehlt;
  // The connections that refer to `e` are collected before `e` is deleted; after that their
  // `Bezugselement` can no longer be matched. Codes 1 to 3 are the three connection slots asked of
  // each element.
  std::vector<TPunktverbindung*> bezuege;
  for (int k = 0; k < l.Anzahl(); ++k) {
    TAnimationselement* x = ElementAn(l, k);
    if (x == e) continue;
    for (std::uint8_t code = 1; code <= 3; ++code)
      if (TPunktverbindung* v = x->Verbindung(code); v && v->Bezugselement() == e)
        bezuege.push_back(v);
  }
  // Clears `AktuellesElement`, and `GezogenerPunkt` if it points into `e`, so the mouse code keeps
  // no pointer into the deleted element.
  fenster.ElementEntsorgt(e);
  // The closed dialog must not keep the disposed element as its own.
  if (eigenschaftenform && eigenschaftenform->Element == e) eigenschaftenform->Element = nullptr;
  // Removal and insertion use the same index, so the backup takes `e`'s place in the drawing order
  // and every index-based reference stays valid.
  l.Entfernen(i);
  delete e;
  TAnimationselement* b = sicherung.release();
  l.Einfuegen(i, b);
  // Each collected connection is rebound to the backup's anchor and to the same point number
  // (`BezugPunkt`) on the backup.
  for (TPunktverbindung* v : bezuege) v->BezugSetzen(b->Anker, b->PunktAdresse(v->BezugPunkt));
  fenster.AktuellesElement = b;
  b->SkalierungBerechnen();
  b->AbhaengigeSkalenAktualisieren(l);
}

}  // namespace

bool MitSicherung(TGeditMaus& fenster, const std::function<bool(TAnimationselement&)>& zeigen) {
  TAnimationselement* e = fenster.AktuellesElement;
  if (!e) return false;
  std::unique_ptr<TAnimationselement> sicherung;
  // Kinds from 28 up get no clone, so a cancel leaves whatever their dialog changed. A clone that
  // fails (null) also means no restore.
  if (e->Typ < 28) {
    sicherung = ElementKlonen(*e);
    if (sicherung) {
      // Group and name are set on the clone explicitly, so the restored element keeps both.
      sicherung->Gruppe = e->Gruppe;
      sicherung->Name = e->Name;
    }
  }
  // The dialog edits the original element; the clone holds its state from before the dialog.
  const bool ok = zeigen(*e);
  if (ok)
    sicherung.reset();
  else if (sicherung)
    SicherungEinsetzen(fenster, e, std::move(sicherung));
  return ok;
}

// Nothing happens without a current element, or when `TempordnerVorBefehl` refuses. The
// environment is passed to it as a `QWidget`.
void pmEigenschaftenClick(TGeditMaus& fenster) {
  // The dialog works on a copy of the element: a picture element's copy copies its picture file.
  if (!fenster.AktuellesElement ||
      !TempordnerVorBefehl(dynamic_cast<QWidget*>(&fenster.Umgebung())))
    return;
  // The dialog's result is not used; the redraw and the overview refresh run after OK and after
  // cancel alike.
  MitSicherung(fenster, [](TAnimationselement& e) { return e.EigenschaftenZeigen(); });
  fenster.Ablauf().NeuZeichnen();
  fenster.Umgebung().UebersichtAktualisieren();
}

void Doppelklick(TGeditMaus& fenster) {
  TGeditUmgebung& u = fenster.Umgebung();
  // Only in development mode, global edit mode and with no pick pending.
  if (!u.Entwicklungsmodus() || !Editiermodus || u.Auswahlmodus() != amKeiner) return;
  // Resetting the tool leaves nothing for the release that follows the double click to finish.
  fenster.Werkzeug = 0;
  TAnimationselement* e = fenster.AktuellesElement;
  if (!e) {
    u.AusgabefensterOptionen();
    return;
  }
  const TObjektliste& l = fenster.Ablauf().Elemente;
  // Every other element is deselected, so the dialog concerns only the current one.
  for (int i = 0; i < l.Anzahl(); ++i)
    if (ElementAn(l, i) != e) ElementAn(l, i)->Abwaehlen();
  pmEigenschaftenClick(fenster);
}

// ---- Popup menu ----

std::optional<TElementpopup> popelementePopup(TGeditMaus& fenster) {
  const int n = fenster.AnzahlAusgewaehlt();
  // With nothing selected there is no state, and the menu keeps its previous one.
  if (n == 0) return std::nullopt;
  const TGeditAblauf& a = fenster.Ablauf();
  const TAnimationselement* e = fenster.AktuellesElement;
  // -1 when there is no current element or it is no longer in the list; both order items are then
  // disabled.
  const int i = e ? a.Elemente.IndexVon(e) : -1;
  TElementpopup p;
  // The stamp item is hidden for instruments.
  p.stempelnSichtbar = !(e && Instrument(*e));
  p.stempelnFrei = n == 1;
  p.stempelnAngekreuzt = e && e->Stempel != 0;
  p.eigenschaftenFrei = n == 1;
  // Example: with three elements and the current one at index 2, "back" is enabled and "forward"
  // is not.
  p.nachhintenFrei = n == 1 && i > 0;
  p.nachvorneFrei = n == 1 && i >= 0 && i < a.Elemente.Anzahl() - 1;
  // Moving to a group only makes sense when there are at least two groups.
  p.gruppeFrei = a.Gruppen.Anzahl() > 1;
  for (int g = 0; g < a.Gruppen.Anzahl(); ++g) {
    // Group 0 reads "&1: " plus its name with spaces removed. The tag is the group index, which
    // the submenu's trigger handler passes to `ZuGruppeVerschieben`.
    TPopupgruppe s{g, "&" + std::to_string(g + 1) + ": " +
                          LeerzeichenEntfernen(a.Gruppen.ElementAls<TElementgruppe>(g)->Name)};
    // With one element selected, its own group is shown checked and disabled, so it cannot be
    // chosen as the target.
    if (n == 1 && e && e->Gruppe == g) {
      s.checked = true;
      s.enabled = false;
    }
    p.gruppen.push_back(std::move(s));
  }
  return p;
}

void ElementpopupSetzen(QMenu& menue, const TElementpopup& z) {
  auto aktion = [&menue](const char* name) { return menue.findChild<QAction*>(name); };
  // Actions are found by the object names `popelemente` gives them; an action that is not found is
  // skipped.
  if (QAction* s = aktion("pmStempeln")) {
    s->setVisible(z.stempelnSichtbar);
    s->setEnabled(z.stempelnFrei);
    s->setChecked(z.stempelnAngekreuzt);
  }
  if (QAction* a = aktion("pmEigenschaften")) a->setEnabled(z.eigenschaftenFrei);
  if (QAction* a = aktion("pmNachhinten")) a->setEnabled(z.nachhintenFrei);
  if (QAction* a = aktion("pmNachvorne")) a->setEnabled(z.nachvorneFrei);
  auto* gruppen = menue.findChild<QMenu*>("pmVerschiebenzuEbene");
  if (!gruppen) return;
  // The group items are rebuilt on every call, because the number of groups and their names can
  // change between popups.
  gruppen->clear();
  gruppen->menuAction()->setEnabled(z.gruppeFrei);
  for (const TPopupgruppe& g : z.gruppen) {
    QAction* a = gruppen->addAction(QString::fromStdString(g.text));
    a->setData(g.tag);
    a->setCheckable(true);
    a->setChecked(g.checked);
    a->setEnabled(g.enabled);
  }
}

void pmStempelnClick(TGeditMaus& fenster, bool warAngekreuzt) {
  TAnimationselement* e = fenster.AktuellesElement;
  if (!e) return;
  // The item toggles the stamp: a checked item clears it to 0, an unchecked one sets it to 1.
  e->Stempel = warAngekreuzt ? 0 : 1;
  fenster.Ablauf().NeuZeichnen();
  fenster.Umgebung().UebersichtAuswahlAktualisieren();
}

// ---- Stamping and relations ----

void StempelnEinstellen(TGeditMaus& fenster) {
  TGeditAblauf& a = fenster.Ablauf();
  Td_stempeln& d = d_stempeln();
  // The dialog is preloaded from the window's current stamping settings.
  d.cid_stempeln_ein->setChecked(a.Stempeln != 0);
  d.Schritt = a.Stempelschritt;
  // Only a dialog result of 1 applies the new settings.
  if (d.ShowModal() != 1) return;
  a.Stempeln = d.cid_stempeln_ein->isChecked() ? 1 : 0;
  const std::int32_t schritt = TextAlsGanzzahl(d.cid_stempelschritt->text().toStdString());
  // Example: "0" or "-3" gives a step of 1, and "5" gives 5.
  a.Stempelschritt = schritt <= 0 ? 1 : schritt;
  a.NeuZeichnen();
  fenster.Umgebung().Aktualisieren();
}

void BeziehungenZeigen(TGeditMaus& fenster) {
  TGeditAblauf& a = fenster.Ablauf();
  TGeditUmgebung& u = fenster.Umgebung();
  const TObjektliste& l = a.Elemente;
  for (int i = 0; i < l.Anzahl(); ++i) {
    TAnimationselement* e = ElementAn(l, i);
    // Every element is selected, whatever its group or visibility.
    e->Ausgewaehlt = 1;
    // A zero point counts as the element's own when its connection is absolute, has no automatic
    // zero point and has no reference element (`BezugIndex` -1).
    const auto eigen = [](const TPunktverbindung& v) {
      return v.Art == vaAbsolut && v.AutoNullpunkt == 0 && v.BezugIndex == -1;
    };
    if (eigen(*e->VerbindungP1)) e->NullpunktP1Gewaehlt = 1;
    if (eigen(*e->VerbindungP2)) e->NullpunktP2Gewaehlt = 1;
  }
  // The window is repainted with the new selection before the lines are drawn over it.
  u.Invalidieren();
  u.Aktualisieren();
  // In buffered mode the drawing goes to the work DC, which is then copied to the window.
  // Otherwise it goes straight to a window DC. If neither is available, only the selection
  // changes.
  const bool gepuffert = a.Bildzwischenspeicher != 0;
  std::unique_ptr<gdi::DeviceContext> fensterDC;
  if (!gepuffert) fensterDC = u.FensterDC();
  gdi::DeviceContext* dc = gepuffert ? &a.ArbeitsDC() : fensterDC.get();
  if (!dc) return;
  {
    // The block limits the dotted red pen to the follower lines.
    auto stift = dc->use(gdi::Pen(gdi::PenStyle::Dot, 1, FarbeRot));
    for (int i = 0; i < l.Anzahl(); ++i) ElementAn(l, i)->NachlaeuferLinienZeichnen(*dc);
  }
  for (int i = 0; i < l.Anzahl(); ++i) {
    ElementAn(l, i)->MarkenZeichnen(*dc);
    ElementAn(l, i)->NullpunktLinienZeichnen(*dc, 1);
  }
  // Only the buffered path needs this copy; the unbuffered drawing is already on the window.
  if (gepuffert) u.AufFensterKopieren({0, 0, u.Breite(), u.Hoehe()});
}

void GeditbefehleAnbinden(THauptfenster& form) {
  // Without a menu bar nothing is connected.
  if (!form.Menueleiste) return;
  auto verbinden = [&form](const char* punkt, void (Tgedit::*befehl)()) {
    if (QAction* a = form.Menueleiste->Aktion(punkt))
      QObject::connect(a, &QAction::triggered, &form, [&form, befehl] {
        // The output window is looked up when the action fires, so each command goes to the window
        // active at that moment. If none is active, nothing happens.
        if (Tgedit* f = AusgabefensterBei(form, form.AktivesAusgabefenster)) (f->*befehl)();
      });
  };
  // Both stamping items open the same dialog.
  verbinden("mStempeln", &Tgedit::StempelnEinstellen);
  verbinden("mstempeln_runtime", &Tgedit::StempelnEinstellen);
  verbinden("mBeziehungenzeigen2", &Tgedit::BeziehungenZeigen);
  verbinden("mVerbindenFixiert", &Tgedit::VerbindenFixiert);
  verbinden("mVerbindenRelativ", &Tgedit::VerbindenRelativ);
  verbinden("mVerbindenAbsolut", &Tgedit::VerbindenAbsolut);
  verbinden("mVerbindenKonstanteForm", &Tgedit::VerbindenKonstanteForm);
  verbinden("mVerbindenNachlaeufer", &Tgedit::VerbindenNachlaeufer);
}

// ---- The window's part ----

void Tgedit::pmEigenschaftenClick() { qubra::pmEigenschaftenClick(maus_); }
void Tgedit::pmStempelnClick(bool warAngekreuzt) { qubra::pmStempelnClick(maus_, warAngekreuzt); }
void Tgedit::pmBereichsgrenzenClick() {
  // Area limits are edited on the main window, after the temporary folder check.
  if (TempordnerVorBefehl(this)) mbereichsgrenzenClick(haupt_);
}
void Tgedit::StempelnEinstellen() { qubra::StempelnEinstellen(maus_); }
void Tgedit::BeziehungenZeigen() { qubra::BeziehungenZeigen(maus_); }
void Tgedit::Doppelklick() { qubra::Doppelklick(maus_); }

void Tgedit::Verbinden(std::uint8_t modus) {
  TAnimationselement* e = maus_.AktuellesElement;
  // Kinds from 28 up cannot be connected this way.
  if (!e || e->Typ >= 28) return;
  // The dialog opens with the connection mode, and only `ErgebnisOK` keeps the change. Any other
  // result restores the backup.
  const bool ok = MitSicherung(maus_, [modus](TAnimationselement& x) {
    return x.EigenschaftendialogAusfuehren(modus) == TEigenschaftendialog::ErgebnisOK;
  });
  // Redraws after OK and after cancel; the menu state is refreshed only after OK.
  ablauf_.NeuZeichnen();
  if (ok) AusgabeMenueAktualisieren(false);
}

QMenu* Tgedit::popelemente() {
  // The menu is built on the first call and found again by its object name on later calls.
  if (auto* m = findChild<QMenu*>(QStringLiteral("popelemente"), Qt::FindDirectChildrenOnly))
    return m;
  auto* m = new QMenu(this);
  m->setObjectName(QStringLiteral("popelemente"));
  auto punkt = [m](const char* name, const QString& text) {
    QAction* a = m->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  connect(punkt("pmEigenschaften", QStringLiteral("&Eigenschaften")), &QAction::triggered, this,
          [this] { pmEigenschaftenClick(); });
  QAction* stempeln = punkt("pmStempeln", QStringLiteral("&Stempeln"));
  stempeln->setCheckable(true);
  // Triggering has toggled the item already: it was checked when it is no longer.
  connect(stempeln, &QAction::triggered, this, [this](bool an) { pmStempelnClick(an == false); });
  m->addSeparator();
  connect(punkt("pmAusschneiden", QStringLiteral("&Ausschneiden")), &QAction::triggered, this,
          [this] { ElementeAusschneiden(); });
  connect(punkt("pmKopieren", QStringLiteral("&Kopieren")), &QAction::triggered, this,
          [this] { ElementeKopieren(); });
  auto* gruppen = new QMenu(QStringLiteral("Vers&chieben zu Gruppe"), m);
  gruppen->setObjectName(QStringLiteral("pmVerschiebenzuEbene"));
  m->addMenu(gruppen);
  // Each group sub-item carries its group index as data, set by `ElementpopupSetzen`.
  connect(gruppen, &QMenu::triggered, this,
          [this](QAction* a) { ZuGruppeVerschieben(a->data().toInt()); });
  connect(punkt("pmNachhinten", QStringLiteral("Eins nach &hinten")), &QAction::triggered, this,
          [this] { pmNachhintenClick(); });
  connect(punkt("pmNachvorne", QStringLiteral("Eins nach &vorne")), &QAction::triggered, this,
          [this] { pmNachvorneClick(); });
  m->addSeparator();
  connect(punkt("pmBereichsgrenzen", QStringLiteral("&Bereichsgrenzen")), &QAction::triggered, this,
          [this] { pmBereichsgrenzenClick(); });
  return m;
}

void Tgedit::popelementePopup() {
  // With nothing selected the menu keeps its previous state.
  if (const std::optional<TElementpopup> z = qubra::popelementePopup(maus_))
    ElementpopupSetzen(*popelemente(), *z);
}

void Tgedit::ElementmenueOeffnen(TPunkt ort) {
  QMenu* m = popelemente();
  popelementePopup();
  // The click point is in window coordinates and is mapped to screen coordinates for `popup`.
  m->popup(mapToGlobal(QPoint(ort.x, ort.y)));
}

namespace {

// The element items, the tool's check mark and the screen cursor; the main window's own
// update is the caller's.
void MenuezustandSetzen(THauptfenster& haupt, TGeditMaus& m, bool elementeUebernehmen) {
  TGeditAblauf& a = m.Ablauf();
  const bool fensterEdit = a.Editiermodus != 0;
  // The window's pen goes to the selected elements only when asked, in window edit mode, with no
  // tool chosen and no project change running.
  if (fensterEdit && elementeUebernehmen && m.Werkzeug == 0 && !ProjektwechselLaeuft)
    StiftUebernehmen(m);
  // Without a menu bar only the pen transfer above has happened.
  if (!haupt.Menueleiste) return;
  TMenuemodell& modell = haupt.Menueleiste->Modell();
  TAusgabemenuelage l;
  l.editiermodus = Editiermodus;
  l.fensterEditiermodus = fensterEdit;
  const int g = a.AktuelleGruppe;
  // A group index outside the list counts as hidden.
  l.gruppeSichtbar =
      g >= 0 && g < a.Gruppen.Anzahl() && a.Gruppen.ElementAls<TElementgruppe>(g)->Sichtbar != 0;
  l.projektwechsel = ProjektwechselLaeuft;
  l.zeichnenGesperrt = ZeichnenGesperrt;
  l.projektFrischGeladen = haupt.ProjektFrischGeladen;
  l.ausgewaehlt = m.AnzahlAusgewaehlt();
  l.ablageLeer = haupt.Elementablage.Anzahl() == 0;
  AusgabemenueSetzen(modell, l);
  // Out of window edit mode, the tool check marks and the cursor are left as they are.
  if (!fensterEdit) return;
  WerkzeugpunkteSetzen(modell, m.Werkzeug);
  // A tool's cursor comes first. Otherwise the standard cursor is set only with no tool and no
  // pick pending; any other state leaves the cursor unchanged.
  if (const TWerkzeugeintrag* w = WerkzeugeintragVon(m.Werkzeug))
    BildschirmcursorSetzen(w->cursor);
  else if (m.Werkzeug == 0 && haupt.Auswahlmodus == amKeiner)
    BildschirmcursorSetzen(crStandard);
}

}  // namespace

// This overload sets only the element items. It neither checks `qubraform()` nor calls
// `UpdateMenuItems`.
void Tgedit::AusgabeMenueAktualisieren() { MenuezustandSetzen(haupt_, maus_, false); }

void Tgedit::AusgabeMenueAktualisieren(bool elementeUebernehmen) {
  // A window that outlives its main window (its destruction) has no menus to set.
  if (qubraform() != &haupt_) return;
  MenuezustandSetzen(haupt_, maus_, elementeUebernehmen);
  haupt_.UpdateMenuItems(this);
}

}  // namespace qubra
