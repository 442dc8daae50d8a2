#include "qubra/output/geditaktivierung.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/ebenenform.h"
#include "qubra/output/elementablage.h"
#include "qubra/output/gedit.h"

namespace qubra {

namespace {

Tgedit* AusgabefensterVon(QMdiSubWindow* w) {
  return w ? dynamic_cast<Tgedit*>(w->widget()) : nullptr;
}

}  // namespace

void AusgabefensterAktivierungVerfolgen(THauptfenster& form) {
  // One connection for all output windows, made before any child window exists: the old
  // window's deactivation always runs before the new one's activation, and before the
  // activation of other kinds of child window, whatever order the windows were created in.
  auto aktiv = std::make_shared<QPointer<Tgedit>>();
  QObject::connect(form.mdiArea(), &QMdiArea::subWindowActivated, &form,
                   [&form, aktiv](QMdiSubWindow* w) {
                     // No active child: the main window lost the focus (a dialog, a menu,
                     // another program), or the last child closed.
                     if (!w) return;
                     Tgedit* neu = AusgabefensterVon(w);
                     Tgedit* alt = aktiv->data();
                     if (neu == alt) return;
                     *aktiv = neu;
                     // A closed window has left the list; it is past deactivating.
                     if (alt && form.AusgabefensterListe.IndexVon(alt) >= 0) alt->FormDeactivate();
                     if (neu) neu->FormActivate();
                   });
}

void ReihenfolgeAendernBeginnen(THauptfenster& form) {
  TVerweisliste& liste = form.AusgabefensterListe;
  for (int i = 0; i < liste.Anzahl(); ++i)
    if (auto* f = dynamic_cast<Tgedit*>(liste.Element(i))) f->ReihenfolgeGesetzt = 0;
  ReihenfolgeZaehler = liste.Anzahl();
  if (Tgedit* f = AusgabefensterVon(form.mdiArea()->currentSubWindow())) {
    ReihenfolgeZaehler = liste.Anzahl() - 1;
    f->Speicherreihenfolge = static_cast<std::uint8_t>(ReihenfolgeZaehler);
    f->ReihenfolgeGesetzt = 1;
  }
}

void AusgabefensterknoepfeSetzen(THauptfenster& form) {
  if (!form.Menueleiste) return;
  TMenuemodell& m = form.Menueleiste->Modell();
  const int n = form.AusgabefensterListe.Anzahl();
  const int k = form.AktuellesAusgabefenster;
  const bool frei = form.Auswahlmodus == 0 && k >= 0 && k < n;
  // "hoch" shows the window after the current one, "runter" the one before it.
  m.Knopf("bAusgabefensterVorher").enabled = frei && k < n - 1;
  m.Knopf("bAusgabefensterNachher").enabled = frei && k > 0;
  form.Menueleiste->Abgleichen();
}

// ---- The window's part ----

void Tgedit::FormActivate() {
  Tebenenform* ebenen = Ebenenfenster(haupt_);
  // A visibility change not yet stored goes into the layer of the window left.
  if (ebenen && ebenen->UebernehmenNoetig &&
      haupt_.AusgabefensterListe.IndexVon(this) != haupt_.AktuellesAusgabefenster)
    ebenen->bgruppeaendernClick();
  ablauf_.AnzeigeVorbereitet = 0;
  if (ReihenfolgeZaehler > 0 && !ReihenfolgeGesetzt) {
    --ReihenfolgeZaehler;
    Speicherreihenfolge = static_cast<std::uint8_t>(ReihenfolgeZaehler);
    ReihenfolgeGesetzt = 1;
    if (ReihenfolgeZaehler == 0) {
      ReihenfolgeZaehler = -1;
      platform::ui::informationBox(
          this, QString::fromStdString(Programmtitel),
          QStringLiteral("Die Reihenfolge der Fenster wurde erfolgreich geändert."));
    }
  }
  haupt_.MenueleisteAufbauen(FensterartAusgabe);
  VorgabeLinienbreite = ablauf_.Linienbreite;
  VorgabeLinienart = ablauf_.Linienart;
  ablauf_.BereichstabelleLaden();
  if (!ProjektwechselLaeuft) haupt_.AktivesAusgabefenster = Fensternummer;
  const std::int32_t vorher = haupt_.AktuellesAusgabefenster;
  haupt_.AktuellesAusgabefenster = haupt_.AktivesAusgabefenster;
  UebersichtAktualisieren();
  static_cast<TGeditUmgebung&>(*this).AusgabeMenueAktualisieren(false);
  const bool gewechselt = haupt_.AktuellesAusgabefenster != vorher;
  if (ebenen) {
    // The layer window shows another window's lists: nothing of them waits to be stored.
    if (gewechselt) ebenen->UebernehmenNoetig = 0;
    ebenen->Aktualisieren();
  }
  AusgabefensterknoepfeSetzen(haupt_);
  // A cut belongs to the window it was made in.
  if (gewechselt) AusschneidenVerwerfen(*this);
}

void Tgedit::FormDeactivate() {
  if (ReihenfolgeZaehler > 0) ReihenfolgeGesetzt = 1;
  // No selection counts for the menu state while the window is left.
  const bool projektwechsel = ProjektwechselLaeuft;
  ProjektwechselLaeuft = true;
  static_cast<TGeditUmgebung&>(*this).AusgabeMenueAktualisieren(false);
  ProjektwechselLaeuft = projektwechsel;
  haupt_.AktuellesAusgabefenster = haupt_.AktivesAusgabefenster;
  AusgabefensterknoepfeSetzen(haupt_);
  UebersichtAktualisieren();
}

}  // namespace qubra
