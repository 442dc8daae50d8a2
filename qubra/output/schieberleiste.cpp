#include "qubra/output/schieberleiste.h"

#include <QSignalBlocker>

#include <algorithm>

#include "qubra/base/qubglob.h"
#include "qubra/elements/schieber.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/elementablage.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/instrumentdialoge.h"

namespace qubra {

namespace {

TSchieber* AlsSchieber(TListenobjekt* o) {
  auto* e = dynamic_cast<TSchieber*>(o);
  return e && e->Typ == etSchieber ? e : nullptr;
}

// Sent synchronously: every other window has aligned when this returns. The receivers' own
// changes do not come from the active window and so send nothing back.
void AndereFensterAbgleichen(const TVerweisliste& liste, const Tgedit* fenster, int index) {
  if (!GeditErweiterungen.SchieberAbgleichen) return;
  for (int i = 0; i < liste.Anzahl(); ++i) {
    auto* anderes = dynamic_cast<Tgedit*>(liste.Element(i));
    if (anderes && anderes != fenster)
      GeditErweiterungen.SchieberAbgleichen(anderes->Ablauf(), index);
  }
}

}  // namespace

void SchieberleisteGeaendert(TScrollvar& leiste) {
  TSchieber* element = leiste.Schieberelement;
  if (!element) return;
  auto* fenster = dynamic_cast<Tgedit*>(element->Fenster);
  if (!fenster) return;
  if (KernFenster == 0) fenster->Ablauf().SofortZeichnen(true);
  if (!GepuffertZeichnen()) element->Ausradieren(fenster->Ablauf().ArbeitsDC());
  THauptfenster* haupt = qubraform();
  if (!haupt) return;
  TVerweisliste& liste = haupt->AusgabefensterListe;
  const int index = liste.IndexVon(fenster);
  if (index < 0 || index != haupt->AktivesAusgabefenster) return;
  AndereFensterAbgleichen(liste, fenster, index);
}

void SchieberAbgleichen(TGeditAblauf& ziel, int quelle) {
  const TVerweisliste* fensterliste = Elementhauptfenster.Ausgabefenster;
  if (!fensterliste || quelle < 0 || quelle >= fensterliste->Anzahl()) return;
  auto* quellfenster = dynamic_cast<TElementfenster*>(fensterliste->Element(quelle));
  if (!quellfenster) return;
  TObjektliste& quellen = quellfenster->Elemente();
  for (int i = 0; i < ziel.Elemente.Anzahl(); ++i) {
    TSchieber* e = AlsSchieber(ziel.Elemente.Element(i));
    // A copy without a control has no position to take.
    if (!e || e->Variable.empty() || !e->Leiste) continue;
    for (int j = 0; j < quellen.Anzahl(); ++j) {
      TSchieber* s = AlsSchieber(quellen.Element(j));
      if (!s || s == e || !s->Leiste || s->UntertypNr != e->UntertypNr ||
          s->Variable != e->Variable)
        continue;
      // The element may be gone once the control's change handler has run.
      QPointer<TScrollvar> leiste = e->Leiste;
      const int v = std::max(std::min(s->Leiste->value(), leiste->maximum()), leiste->minimum());
      leiste->setValue(s->Horizontal == e->Horizontal ? v : leiste->maximum() - v);
      if (!leiste) break;
    }
  }
}

void SchieberleisteNeu(TAnimationselement& e, TGeditAblauf& /*fenster*/) {
  auto* s = AlsSchieber(&e);
  auto* fenster = s ? dynamic_cast<QWidget*>(s->Fenster) : nullptr;
  if (!fenster) return;
  // A copy comes without a control; one it had would belong to another element.
  if (s->Leiste && s->Leiste->Schieberelement == s) delete s->Leiste.data();
  s->Leiste = new TScrollvar(fenster);
  s->Leiste->hide();
  SchieberleisteEinrichten(s->Leiste, fenster, s, s->UntertypNr, s->Horizontal, s->LeisteLinks,
                           s->LeisteOben, s->LeisteBreite, s->LeisteHoehe);
  const QSignalBlocker ruhe(s->Leiste.data());
  s->Leiste->setRange(s->LeisteMin, s->LeisteMax);
  s->Leiste->setValue(s->LeistePosition);
}

void SchieberleistenAnbinden() {
  Schieberaenderung = SchieberleisteGeaendert;
  ElementablageErweiterungen.SchieberleisteNeu = SchieberleisteNeu;
  GeditErweiterungen.SchieberAbgleichen = SchieberAbgleichen;
  GeditErweiterungen.SchieberLeisteZeigen = [](TAnimationselement& e, bool gezeigt) {
    if (auto* s = dynamic_cast<TSchieber*>(&e); s && s->Leiste)
      s->Leiste->setVisible(gezeigt && s->Sichtbar);
  };
  InstrumentdialogeAnbinden();
}

// ---- Creation of missing sliders ----

void Tgedit::SchieberAnlegen(const coreprogram::TSchieberanlage& a) {
  auto* e = new TSchieber({a.links, a.oben}, {a.rechts, a.unten}, FarbeSchwarz, FarbeWeiss, false,
                          this, utSchieber, true);
  e->Name = a.name;
  e->Variable = a.variable;
  ablauf_.Elemente.Hinzufuegen(e);
  if (e->Leiste) e->Leiste->show();
}

void Tgedit::Neuzeichnen() { ablauf_.NeuZeichnen(); }

std::vector<std::pair<std::string, TListenobjekt*>> Tgedit::Schieberelemente() const {
  std::vector<std::pair<std::string, TListenobjekt*>> r;
  for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i)
    if (TSchieber* s = AlsSchieber(ablauf_.Elemente.Element(i))) r.emplace_back(s->Variable, s);
  return r;
}

void Tgedit::SchieberFreigeben(bool laufknopfUnten) {
  for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i)
    if (TSchieber* s = AlsSchieber(ablauf_.Elemente.Element(i)); s && s->Leiste)
      s->Leiste->setEnabled(!(s->NurVorAblauf && laufknopfUnten));
}

void Tgedit::SchieberFokussieren(TListenobjekt* element) {
  if (ablauf_.Elemente.IndexVon(element) < 0) return;
  // A hidden control would take the focus only later, whenever it is shown again.
  if (TSchieber* s = AlsSchieber(element); s && s->Leiste && s->Leiste->isVisible())
    s->Leiste->setFocus();
}

std::optional<double> Tgedit::SchieberLesen(TListenobjekt* element) {
  if (ablauf_.Elemente.IndexVon(element) < 0) return std::nullopt;
  TSchieber* e = AlsSchieber(element);
  if (!e) return 0.0;
  const std::int32_t p = e->Leiste ? e->Leiste->value() : e->Stellung;
  e->Stellung = e->StellungAusLeiste();
  const double wert = e->Wert(e->Stellung);
  if (e->UntertypNr != utTaster || !e->Leiste) return wert;
  // The push button springs back at the read, so it reads as pressed exactly once. The raw
  // position p is compared, as a vertical bar counts its steps from the other end.
  const int ruhe = e->GrundstellungLinks == e->Horizontal ? 0 : 1;
  QPointer<TScrollvar> leiste = e->Leiste;
  leiste->setValue(ruhe);
  if (leiste && leiste->Schieberelement == e) e->Stellung = e->StellungAusLeiste();
  if (ruhe == p) return wert;
  THauptfenster* haupt = qubraform();
  if (!haupt) return wert;
  TVerweisliste& liste = haupt->AusgabefensterListe;
  const int index = liste.IndexVon(this);
  if (index < 0) return wert;
  AndereFensterAbgleichen(liste, this, index);
  return wert;
}

}  // namespace qubra
