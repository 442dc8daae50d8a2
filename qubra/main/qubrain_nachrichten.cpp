// The main window's side of the run-time protocol: one method per message.
#include <QApplication>

#include "platform/messages/clipboard.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/devices/qubmessx.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/lvutils.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"

namespace qubra {

namespace ui = platform::ui;
using platform::Real48;

msg::LRESULT Tqubraform::Fensterprozedur(msg::UINT m, msg::WPARAM w, msg::LPARAM l) {
  switch (m) {
    case wm_qubra_projekt_laden:
      WMProjektLaden();
      return 0;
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
    case wm_qubra_getcomvalue:
    case wm_qubra_getimportvalue:
    case wm_qubra_GetSeriellMausValue:
    case wm_qubra_GetCassyValue:
      WMMesswertAnfrage(m, w, l);
      return 0;
    case wm_qubra_initcomdevice:
      // Only a running core program may have its instrument initialised.
      if (KernFenster != 0) ComGeraetInitialisieren(static_cast<int>(w));
      return 0;
    case wm_qubra_wirkon_fenster:
      WirkonFenster = static_cast<msg::HWND>(w);
      return 0;
    default:
      // Element commands, keys, stamping, device preparation and the messages with
      // no action are not handled here.
      return 0;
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
  if (Datenzeile == vorher) return;
  if (!DatenzeileAnhaengen(Ausgabeanzahl) && !lauf_.WerteDateiFehlerGemeldet) {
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

void Tqubraform::WMCleargraf() { WerteDateiLeeren(); }

void Tqubraform::WMNeugraf() {
  // Slot 0 carries the marker while the new graph is announced.
  Datenzeile[0] = NeugrafMarke;
  // The graphs' new section joins the step with the graph elements.
  Animationsschritte();
  WerteDateiLeeren();
  Datenzeile[0] = Real48();
}

void Tqubraform::WMRschieber(msg::WPARAM) {
  // No slot holds a slider element yet: the answer is 0.
  if (KernFenster == 0) return;
  const Real48 wert;
  msg::postMessage(static_cast<msg::HWND>(KernFenster), wm_qubra_gschieber, wert.wParam(),
                   static_cast<msg::LPARAM>(wert.lParam()));
}

void Tqubraform::RealAntwortSenden(msg::UINT message, Real48 wert) {
  if (KernFenster == 0) return;
  msg::sendMessage(static_cast<msg::HWND>(KernFenster), message, wert.wParam(),
                   static_cast<msg::LPARAM>(wert.lParam()));
}

void Tqubraform::WMMesswertAnfrage(msg::UINT message, msg::WPARAM, msg::LPARAM) {
  // A measured value that is not available goes back as 0, before the request returns.
  switch (message) {
    case wm_qubra_getcomvalue:
      RealAntwortSenden(wm_kern_getcomvalue_receive, Real48());
      break;
    case wm_qubra_getimportvalue:
      RealAntwortSenden(wm_kern_getimportvalue_receive, Real48());
      break;
    case wm_qubra_GetCassyValue:
      RealAntwortSenden(wm_kern_GetCassyValue_Receive, Real48());
      break;
    case wm_qubra_GetSeriellMausValue:
      if (KernFenster != 0)
        msg::sendMessage(static_cast<msg::HWND>(KernFenster), wm_kern_GetSeriellMausValue_Receive,
                         0, 0);
      break;
    default:
      break;
  }
}

void Tqubraform::WMPiepenPause() { ui::messageBeep(0); }

}  // namespace qubra
