// The main window's routines of the menu bar and the commands it connects to its own items.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/messagebox.h"
#include "qubra/base/gitter.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/cassyeinstellungen.h"
#include "qubra/devices/qubraeingebegeraet.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/drucken.h"
#include "qubra/main/projektdokument.h"
#include "qubra/main/qubrain.h"
#include "qubra/main/screenshot.h"
#include "qubra/output/ausgabebefehle.h"

namespace qubra {

namespace ui = platform::ui;

// Rebuilds the menu model for window kind art and the current mode, records art in Fensterart,
// then has the bar match the model. It does nothing while the rebuild is locked or before the bar
// exists.
void Tqubraform::MenueleisteAufbauen(std::uint8_t art) {
  if (MenueaufbauGesperrt || !Menueleiste) return;
  // A maximised child is rebuilt around in its normal size, without painting.
  QMdiSubWindow* aktiv = mdi_->currentSubWindow();
  const bool maximiert = aktiv && aktiv->isMaximized();
  // The lock is restored to its earlier value rather than cleared, so a lock already held by a
  // caller is still held after the rebuild.
  const bool zeichnenVorher = ZeichnenGesperrt;
  if (maximiert) {
    ZeichnenGesperrt = true;
    aktiv->showNormal();
  }
  // The model is rebuilt before Fensterart is stored and before Abgleichen, so the visible bar is
  // only synced once the new model is complete.
  Menueleiste->Modell().MenueleisteAufbauen(art, Entwicklungsmodus);
  Fensterart = art;
  Menueleiste->Abgleichen();
  if (maximiert) {
    aktiv->showMaximized();
    ZeichnenGesperrt = zeichnenVorher;
  }
}

// Gathers a TMenuelage snapshot of the main window's state, lets the model set its items from it,
// then refreshes the bar, the palette, the status field and the caption in that order.
void Tqubraform::UpdateMenuItems(QObject* sender) {
  if (!Menueleiste) return;
  QMdiSubWindow* aktiv = mdi_->currentSubWindow();
  TAusgabefensterMenue* ausgabe = nullptr;

  TMenuelage l;
  // The core counts as running either while the flag is set or while a core window handle is held.
  l.kernLaeuft = KernLaeuft || KernFenster != 0;
  l.auswahl = Auswahlmodus != 0;
  l.entwicklung = Entwicklungsmodus;
  l.ausgabefenster = AusgabefensterListe.Anzahl();
  l.kinder = !mdi_->subWindowList().isEmpty();
  l.compilerVorhanden = CompilerVorhanden;
  l.ablaufmodus = Ablaufmodus;
  l.projektpfadGesetzt = !Projektpfad.empty();
  if (aktiv) {
    l.aktivesKind = FensterartVon(aktiv);
    if (l.aktivesKind == FensterartAusgabe) ausgabe = AusgabefensterMenueVon(aktiv);
  }
  // The sender counts as an output window if an output menu is found for it, or if it is a widget
  // whose window kind is the output kind.
  l.absenderIstAusgabefenster =
      sender && (AusgabefensterMenueVon(sender) ||
                 (sender->isWidgetType() &&
                  FensterartVon(static_cast<QWidget*>(sender)) == FensterartAusgabe));
  if (ausgabe) {
    l.aktivesImEditiermodus = ausgabe->ImEditiermodus();
    l.aktuelleGruppeSichtbar = ausgabe->AktuelleGruppeSichtbar();
  }
  l.zeichnenGesperrt = ZeichnenGesperrt;
  l.bildzwischenspeicher = Bildzwischenspeicher;
  l.gitterAnzeigen = Gitter.Anzeigen;
  l.editiermodus = Editiermodus;
  if (auto* erstes = AusgabefensterMenueVon(dynamic_cast<QObject*>(AusgabefensterListe.Element(0))))
    l.erstesImEditiermodus = erstes->ImEditiermodus();
  // The current index is used only when 0 <= index < count. With 3 windows, index 3 is skipped and
  // the current-window fields keep their defaults.
  if (AktuellesAusgabefenster >= 0 && AktuellesAusgabefenster < l.ausgabefenster) {
    l.aktuellesAusgabefenster = AktuellesAusgabefenster;
    if (auto* aktuelles = AusgabefensterMenueVon(
            dynamic_cast<QObject*>(AusgabefensterListe.Element(AktuellesAusgabefenster)))) {
      l.aktuellesVorhanden = true;
      l.ebenenAnzahl = aktuelles->Ebenenanzahl();
      l.aktuelleEbene = aktuelles->AktuelleEbene();
    }
  }

  // Status panel 0 is cleared before the model runs, so a text from the previous state does not
  // outlive it.
  if (QLabel* panel = Statuszeile(0)) panel->clear();
  std::function<void()> ausgabeMenue;
  // The output menu's refresh is handed over only when the active child is an output window;
  // otherwise the model gets an empty function.
  if (ausgabe) ausgabeMenue = [ausgabe] { ausgabe->AusgabeMenueAktualisieren(); };
  Menueleiste->Modell().UpdateMenuItems(l, ausgabeMenue);
  Menueleiste->Abgleichen();
  if (Menueleiste->PaletteAktualisieren) Menueleiste->PaletteAktualisieren();
  // While a project change is running, the status field is left as it is.
  if (!ProjektwechselLaeuft) Statusfeld()->Aktualisieren();
  if (Menueleiste->UeberschriftSetzen) Menueleiste->UeberschriftSetzen();
}

// ---- Commands of the main window's own ----

void HauptfensterbefehleVerbinden(Tqubraform& form) {
  TMenueleiste* m = form.Menueleiste;
  // Each item is looked up by name and bound to its command; befehl is copied into the slot, and
  // &form as the context object ends the connection with the form.
  auto verbinden = [&](const char* name, auto befehl) {
    QObject::connect(m->Aktion(name), &QAction::triggered, &form,
                     [&form, befehl] { befehl(form); });
  };
  ModusbefehleVerbinden(form);
  DokumentbefehleVerbinden(form);
  verbinden("mbeenden", [](Tqubraform& f) { f.mbeendenClick(); });
  verbinden("mBeenden_runtime", [](Tqubraform& f) { f.mbeendenClick(); });
  verbinden("mueberlappend", mueberlappendClick);
  verbinden("mnebeneinander", mnebeneinanderClick);
  // Both families of items exist four times, suffixed 1 to 4 ("mWirkonladen1" … "mWirkonladen4"),
  // and every copy runs the same command. The c_str of each temporary name is used only during the
  // call.
  for (int k = 1; k <= 4; ++k) {
    const std::string n = std::to_string(k);
    verbinden(("mWirkonladen" + n).c_str(), [](Tqubraform& f) { f.WirkonStarten(); });
    verbinden(("mexterneskernprg" + n).c_str(), [](Tqubraform& f) { f.WirkonUebernehmen(); });
  }
  verbinden("mdrucken", mdruckenClick);
  verbinden("mDrucken_runtime", mdruckenClick);
  verbinden("mdruckereinrichten", mdruckereinrichtenClick);
  verbinden("mDruckereinrichten_runtime", mdruckereinrichtenClick);
  verbinden("mScreenshotspeichern", mScreenshotspeichernClick);
  verbinden("mScreenshotspeichern_runtime", mScreenshotspeichernClick);
  // Both help items show the same notice naming the program title.
  for (const char* hilfe : {"mindex", "mHilfeverwenden"})
    verbinden(hilfe, [](Tqubraform& f) {
      ui::informationBox(&f, QString::fromStdString(Programmtitel),
                         QStringLiteral("Leider ist momentan für %1 noch keine aktuelle Hilfe "
                                        "verfügbar.")
                             .arg(QString::fromStdString(Programmtitel)));
    });
  verbinden("mBildzwischenspeicher", mBildzwischenspeicherClick);
  verbinden("mAusgabefensterReihenfolgeaendern",
            [](Tqubraform& f) { f.mAusgabefensterReihenfolgeaendernClick(); });
  verbinden("mAusgabefensterReihenfolgewiederherstellen",
            [](Tqubraform& f) { f.mAusgabefensterReihenfolgewiederherstellenClick(); });
  verbinden("mBildzwischenspeicher2", mBildzwischenspeicherClick);
  // The grid's flag is the main window's; its tool button runs this item.
  verbinden("mGitteranzeigen", [](Tqubraform& f) { GitterAnzeigenSetzen(f, !Gitter.Anzeigen); });
  // The device list is a modal dialog on the stack, destroyed when exec returns.
  verbinden("mSerielleGeraetedefinieren", [](Tqubraform& f) {
    TQubraEingebegeraetForm liste(&f);
    liste.exec();
  });
  // One dialog for the window's life: it is centred only the first time.
  verbinden("mCASSYSEinstellungen", [](Tqubraform& f) {
    // Reuse depends on the dialog carrying the object name "CassySEinstellungenForm"; the new one
    // is parented to the form, which owns it from then on.
    auto* einstellungen = dynamic_cast<TCassySEinstellungenForm*>(
        f.findChild<QDialog*>("CassySEinstellungenForm", Qt::FindDirectChildrenOnly));
    if (!einstellungen) einstellungen = new TCassySEinstellungenForm(&f);
    einstellungen->exec();
  });
}

}  // namespace qubra
