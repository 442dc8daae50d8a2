// The main window's side of the run-time protocol: one method per message.
#include <QApplication>

#include "platform/messages/clipboard.h"
#include "platform/messages/window.h"
#include "platform/ui/menutest.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/main/kernbefehle.h"
#include "qubra/main/qubrain.h"

namespace qubra {

namespace ui = platform::ui;
using platform::Real48;

msg::LRESULT Tqubraform::Fensterprozedur(msg::UINT m, msg::WPARAM w, msg::LPARAM l) {
  switch (m) {
    case wm_qubra_projekt_laden:
      WMProjektLaden();
      return aussenEnde_ ? kProjektLadenBeimEnde : 0;
    case msg::WM_CLOSE:
      close();
      return 0;
    case wm_qubra_getdata:
      WMGetdata();
      return 0;
    case wm_qubra_startmess:
      WMStartmess(w);
      return 0;
    case wm_qubra_endmess:
      lauf_.Endmeldung();
      return 0;
    case wm_qubra_ablaufbutton_blinken:
      WMAblaufbuttonBlinken(w, l);
      return 0;
    case wm_qubra_cleargraf:
      WMCleargraf();
      return 0;
    case wm_qubra_rschieber:
      WMRschieber(w);
      return 0;
    case wm_qubra_neugraf:
      WMNeugraf();
      return 0;
    case wm_qubra_piepen_pause:
      WMPiepenPause();
      return 0;
    case wm_qubra_autoskalieren:
      WMAutoskalieren();
      return 0;
    case wm_qubra_taste:
      WMTaste(w);
      return 0;
    case wm_qubra_eingaben_bestaetigen:
      WMEingabenBestaetigen();
      return 0;
    case wm_qubra_setzelinienfarbe:
    case wm_qubra_setzefuellfarbe:
    case wm_qubra_cleargraf_einen:
    case wm_qubra_setzesichtbar:
    case wm_qubra_setzeVideoFrame:
      WMElementbefehl(m, w, l);
      return 0;
    case wm_qubra_stempeln:
      WMStempeln(w);
      return 0;
    case wm_qubra_VideoIntervall:
      WMVideoIntervall(l);
      return 0;
    case wm_qubra_initcomdevice:
    case wm_qubra_getcomvalue:
    case wm_kern_vorb_seriell:
    case wm_qubra_getimportvalue:
    case wm_kern_vorb_import:
    case wm_kern_neue_zeile_import:
    case wm_kern_Vorb_SeriellMaus:
    case wm_qubra_GetSeriellMausValue:
    case wm_qubra_SetSeriellMausInterval:
    case wm_kern_Vorb_Cassy:
    case wm_qubra_SetCassyValue:
    case wm_qubra_GetCassyValue:
    case wm_qubra_Cassy_m_bereich:
    case wm_qubra_SetCassyInterval:
    case wm_qubra_SetReproCassy:
    case wm_qubra_SetAnzahlMessungenCassy:
    case wm_qubra_SetTriggerCassy:
      GeraetenachrichtWeitergeben(m, w, l);
      return 0;
    case wm_qubra_wirkon_fenster:
      WMWirkonFenster(w);
      return 0;
    case wm_qubra_wirkon_kernprogramm:
      WMWirkonKernprogramm();
      return 0;
    default: {
      // Keys, device preparation and the messages with no action are not handled here; tests of the
      // whole program name menu items.
      msg::LRESULT ergebnis = 0;
      ui::menuTestMessage(this, m, ergebnis);
      return ergebnis;
    }
  }
}

void Tqubraform::WMAutoskalieren() {
  // The windows commit in edit state and send nothing to the core program meanwhile.
  const auto kern = KernFenster;
  KernFenster = 0;
  Editiermodus = true;
  if (Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage)
    Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage();
  KernFenster = kern;
  Editiermodus = false;
}

void Tqubraform::WMGetdata() {
  if (Ausgabeanzahl > 255 || !Ausgabewerte) return;
  const auto vorher = Datenzeile;
  if (!msg::openClipboard(handle_)) return;
  const auto block = msg::getClipboardData(Zwischenablageformat);
  msg::closeClipboard();
  if (!block) return;
  DatenzeileAusBlock(*block);
  Animationsschritte();
  // The first row after "values" was emptied is always written, equal to the last or not.
  if (Datenzeile == vorher && !WerteDateiLeer()) return;
  if (!DatenzeileAnhaengen(Wertezeilenfelder) && !lauf_.WerteDateiFehlerGemeldet) {
    lauf_.WerteDateiFehlerGemeldet = true;
    ui::errorBox(this, QString::fromStdString(Programmtitel),
                 QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.")
                     .arg(QString::fromStdString(PfadValues)));
  }
}

void Tqubraform::Animationsschritte() {
  for (TAusgabefensterAblauf* f : AblaufFenster()) {
    try {
      f->Animationsschritt();
    } catch (const ERangeError&) {
      // A value outside an element's range spoils this window's step, not the run.
    }
  }
}

void Tqubraform::WMCleargraf() {
  for (TAusgabefensterAblauf* f : AblaufFenster()) f->GraphenLoeschen();
  WerteDateiLeeren();
}

void Tqubraform::WMNeugraf() {
  // Slot 0 carries the marker while the new graph is announced.
  Datenzeile[0] = NeugrafMarke;
  Animationsschritte();
  for (TAusgabefensterAblauf* f : AblaufFenster()) f->GraphenNeuerAbschnitt();
  WerteDateiLeeren();
  Datenzeile[0] = Real48();
}

void Tqubraform::WMElementbefehl(msg::UINT m, msg::WPARAM w, msg::LPARAM l) {
  TElementbefehl befehl;
  if (KernFenster == 0 || !ElementbefehlVon(m, befehl)) return;
  const std::vector<TAusgabefensterAblauf*> fenster = AblaufFenster();
  const int f = PlatzInListe(AdresseFenster(w), static_cast<int>(fenster.size()));
  if (f < 0) return;
  TAusgabefensterAblauf& ziel = *fenster[static_cast<std::size_t>(f)];
  const int e = PlatzInListe(AdresseElement(w), ziel.Elementanzahl());
  if (e < 0) return;
  // The core program rounds its real argument into lParam as a 32-bit integer.
  const auto wert = static_cast<std::int32_t>(l);
  const TElementbefehlsfehler fehler = ziel.Elementbefehl(befehl, e, wert);
  if (fehler == TElementbefehlsfehler::Keiner) return;
  ui::informationBox(
      this, QString::fromStdString(Programmtitel),
      QString::fromStdString(ElementbefehlMeldung(
          befehl, fehler, ziel.Elementnamen()[static_cast<std::size_t>(e)], ziel.Titel(), wert)));
  // The stop may close windows and free elements: nothing of them is touched after it.
  bstopClick();
}

void Tqubraform::WMStempeln(msg::WPARAM art) {
  if (art > 2) return;
  for (TAusgabefensterAblauf* f : AblaufFenster()) f->StempelnSetzen(static_cast<int>(art));
}

void Tqubraform::WMVideoIntervall(msg::LPARAM ms) {
  for (TAusgabefensterAblauf* f : AblaufFenster())
    f->VideoIntervallSetzen(static_cast<std::int32_t>(ms));
}

void Tqubraform::WMRschieber(msg::WPARAM schieber) {
  double wert = 0;
  const msg::WPARAM s = schieber & 0xFFFF;
  if (s >= 1 && s <= 20) {
    // A slot whose element is gone reads 0: no window holds it any more.
    if (TListenobjekt* element = Schiebertabelle[s].Element)
      for (TAusgabefensterAblauf* f : AblaufFenster())
        if (const std::optional<double> v = f->SchieberLesen(element)) {
          wert = *v;
          break;
        }
  }
  // The core program waits for exactly this answer: it is posted on every path.
  if (KernFenster == 0) return;
  const Real48 r = Real48::fromDouble(wert);
  msg::postMessage(static_cast<msg::HWND>(KernFenster), wm_qubra_gschieber, r.wParam(),
                   static_cast<msg::LPARAM>(r.lParam()));
}

void Tqubraform::GeraetenachrichtWeitergeben(msg::UINT m, msg::WPARAM w, msg::LPARAM l) {
  if (!Messdienste) return;
  TMessdienste& d = *Messdienste;
  const int wp = static_cast<int>(w);
  const int lp = static_cast<int>(l);
  switch (m) {
    case wm_qubra_initcomdevice:
      // Only a running core program may have its instrument initialised.
      if (KernFenster != 0) d.ComGeraetInitialisieren(static_cast<int>(w & 0xFF));
      break;
    case wm_qubra_getcomvalue:
      d.ComMesswertSenden(wp);
      break;
    case wm_kern_vorb_seriell:
      d.ComAblageVorbereiten(wp, lp);
      break;
    case wm_qubra_getimportvalue:
      d.ImportMesswertSenden(wp);
      break;
    case wm_kern_vorb_import:
      d.ImportAblageVorbereiten(lp);
      break;
    case wm_kern_neue_zeile_import:
      d.ImportZeileWeiterschalten(lp);
      break;
    case wm_kern_Vorb_SeriellMaus:
      d.MausAblageVorbereiten(wp, lp);
      break;
    case wm_qubra_GetSeriellMausValue:
      d.MausMesswertSenden(wp);
      break;
    case wm_qubra_SetSeriellMausInterval:
      d.MausIntervallSetzen(wp, lp);
      break;
    case wm_kern_Vorb_Cassy:
      d.CassyAblageVorbereiten(lp);
      break;
    case wm_qubra_SetCassyValue:
      d.CassyMessungDurchfuehren(lp);
      break;
    case wm_qubra_GetCassyValue:
      d.CassyMesswertSenden(lp);
      break;
    case wm_qubra_Cassy_m_bereich:
      d.CassyMessbereichSetzen(wp, lp);
      break;
    case wm_qubra_SetCassyInterval:
      d.CassyIntervallSetzen(wp, lp);
      break;
    case wm_qubra_SetReproCassy:
      d.CassyReproduktionSetzen(l == 1);
      break;
    case wm_qubra_SetAnzahlMessungenCassy:
      d.CassyMessungsanzahlSetzen(lp);
      break;
    case wm_qubra_SetTriggerCassy:
      // The level comes as a signed thousandth.
      d.CassyTriggerSetzen(wp, static_cast<double>(l) / 1000.0);
      break;
    default:
      break;
  }
}

void Tqubraform::WMPiepenPause() { ui::messageBeep(0); }

void Tqubraform::WMEingabenBestaetigen() {
  // Without waiting for the windows to close: the core program is blocked meanwhile.
  for (TEingabe e :
       {TEingabe::Editor, TEingabe::Erweiterung, TEingabe::Startwerte, TEingabe::Bereichsgrenzen})
    if (TEingabefenster* f = Eingabefenster(e)) f->OkDruecken();
}

}  // namespace qubra
