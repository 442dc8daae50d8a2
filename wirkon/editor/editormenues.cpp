/*
 * Builds the editor's menu bar menus and its right-click pop-ups, and sends every command to the
 * editor commands object bound to the window's logic. Each action is made through Befehl, so the
 * window calls Anzeigen after the command runs. The logic asks for a pop-up through
 * KontextmenueAufruf. RechtsKlick's answer then picks the pop-up and its check and enable states
 * before it is shown at the click. Grid state is shown twice, in the options menu and in the
 * editor pop-up, and RastermenueAktualisieren keeps both in step after every change. Menu hints
 * are forwarded as status tip events to the window's status line.
 */
#include "wirkon/editor/editormenues.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>

#include "platform/ui/messagebox.h"
#include "wirkon/core/hilfe.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/editor/listdiag.h"
#include "wirkon/editor/optidiag.h"
#include "wirkon/generator/kpoptionendialog.h"

namespace wirkon::editor {

namespace {

// Index i is the symbol size value that the size items pass to GroesseSetzen.
constexpr std::array<const char*, 3> kGroessen{"klein", "mittlere Größe", "groß"};

void Checkbar(QAction* a, bool an) {
  a->setCheckable(true);
  a->setChecked(an);
}

// Checks only the item whose index equals groesse. A value outside 0 to 2 leaves all three
// unchecked.
void GroessenSetzen(const std::array<QAction*, 3>& a, int groesse) {
  for (int i = 0; i < 3; ++i) Checkbar(a[i], i == groesse);
}

}  // namespace

TEditormenues::TEditormenues(TEditorfenster& fenster, QMenuBar* menue)
    : QObject(&fenster), Befehle(fenster.Logik()), fenster_(fenster) {
  // The commands edit this object's default options until something sets the pointer elsewhere.
  Befehle.KPOptionen = &StandardOptionen;
  // The trailing "/" lets names be appended directly to the folder.
  Befehle.Programmordner = QCoreApplication::applicationDirPath().toStdString() + "/";
  Befehle.Fehlermeldung = [this](const std::string& text) {
    platform::ui::errorBox(&fenster_, QStringLiteral("Fehler"), QString::fromStdString(text));
  };
  OptionenDialog = new TOptionenDialog(&fenster_);
  ListeDialog = new TListeAllerSymboleDialog(&fenster_);

  auto& b = Befehle;
  MenueBearbeiten = menue->addMenu(QStringLiteral("&Bearbeiten"));
  AktLoeschen = Befehl(MenueBearbeiten, QStringLiteral("&Löschen"), [&b] { b.ObjektLoeschen(); });
  AktLoeschen->setShortcut(QKeySequence(Qt::Key_Delete));
  AktAllesAuswaehlen =
      Befehl(MenueBearbeiten, QStringLiteral("Alles ausw&ählen"), [&b] { b.Allesauswaehlen(); });
  AktListe = Befehl(MenueBearbeiten, QStringLiteral("Liste aller Symbole..."),
                    [this] { ListeallerSymbole(); });

  MenueOptionen = menue->addMenu(QStringLiteral("&Optionen"));
  AktEditor = Befehl(MenueOptionen, QStringLiteral("&Editor..."), [this] { OptionenEditor(); });
  // Both grid toggles refresh the menu afterwards, because two menus show the same state.
  auto rasterVerwenden = [this] {
    Befehle.RasterVerwendenUmschalten();
    RastermenueAktualisieren();
  };
  auto rasterAnzeigen = [this] {
    Befehle.RasterAnzeigenUmschalten();
    RastermenueAktualisieren();
  };
  AktRasterVerwenden = Befehl(MenueOptionen, QStringLiteral("&Raster verwenden"), rasterVerwenden);
  AktRasterAnzeigen = Befehl(MenueOptionen, QStringLiteral("Raster an&zeigen"), rasterAnzeigen);

  MenueKernprogramm = menue->addMenu(QStringLiteral("&Kernprogramm"));
  AktAnzeigen = Befehl(MenueKernprogramm, QStringLiteral("&Anzeigen"), [this] {
    if (TextfensterZeigen) TextfensterZeigen();
  });
  AktAnzeigen->setShortcut(QKeySequence(Qt::Key_F6));
  AktVorgaben = Befehl(MenueKernprogramm, QStringLiteral("&Vorgaben ..."),
                       [this] { OptionenKernprogrammerzeugung(); });
  AktVorgaben->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F9));

  MenueHilfe = menue->addMenu(QStringLiteral("&Hilfe"));
  AktInhalt =
      Befehl(MenueHilfe, QStringLiteral("&Inhalt"), [this] { core::HilfeInhalt(&fenster_); });
  AktInhalt->setShortcut(QKeySequence(Qt::Key_F1));
  AktUeber = Befehl(MenueHilfe, QStringLiteral("&über Wirkon..."), [this] {
    if (UeberWirkon) UeberWirkon();
  });
  // These shortcuts only fire with focus inside the editor window. Adding them to the window gives
  // them that window as their context.
  for (QAction* a : {AktLoeschen, AktAnzeigen, AktVorgaben, AktInhalt}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    fenster_.addAction(a);
  }

  auto groessen = [this, &b](QMenu* m, std::array<QAction*, 3>& a) {
    for (int i = 0; i < 3; ++i)
      a[i] = Befehl(m, QString::fromUtf8(kGroessen[i]),
                    [&b, i] { b.GroesseSetzen(static_cast<core::TSymbolgroesse>(i)); });
  };
  // Both act on the context object from the commands, not on the item's own menu.
  auto eigenschaften = [&b] { b.Eigenschaften(b.Kontextobjekt()); };
  auto loeschen = [&b] { b.ObjektLoeschen(); };

  SymbolPopUpMenu = new QMenu(&fenster_);
  groessen(SymbolPopUpMenu, SymbolGroessen);
  SymbolEigenschaften = Befehl(SymbolPopUpMenu, QStringLiteral("Eigenschaften"), eigenschaften);
  SymbolLoeschen = Befehl(SymbolPopUpMenu, QStringLiteral("Löschen"), loeschen);

  TextSymbolPopUpMenu = new QMenu(&fenster_);
  TextEigenschaften = Befehl(TextSymbolPopUpMenu, QStringLiteral("Eigenschaften"), eigenschaften);
  TextFett = Befehl(TextSymbolPopUpMenu, QStringLiteral("Fett"),
                    [&b] { b.SchriftstilUmschalten(core::TFont::fsBold); });
  TextKursiv = Befehl(TextSymbolPopUpMenu, QStringLiteral("Kursiv"),
                      [&b] { b.SchriftstilUmschalten(core::TFont::fsItalic); });
  TextUnterstrichen = Befehl(TextSymbolPopUpMenu, QStringLiteral("Unterstrichen"),
                             [&b] { b.SchriftstilUmschalten(core::TFont::fsUnderline); });
  TextLoeschen = Befehl(TextSymbolPopUpMenu, QStringLiteral("Löschen"), loeschen);

  PfeilPopUpMenu = new QMenu(&fenster_);
  groessen(PfeilPopUpMenu, PfeilGroessen);
  EckpunktEinfuegen =
      Befehl(PfeilPopUpMenu, QStringLiteral("Eckpunkt einfügen"), [&b] { b.EckpunktEinfuegen(); });
  EckpunktLoeschen =
      Befehl(PfeilPopUpMenu, QStringLiteral("Eckpunkt löschen"), [&b] { b.EckpunktLoeschen(); });
  PfeilLoeschen = Befehl(PfeilPopUpMenu, QStringLiteral("Ganzen Pfeil löschen"), loeschen);

  MehrereSymbolePopUpMenu = new QMenu(&fenster_);
  groessen(MehrereSymbolePopUpMenu, MehrereGroessen);
  MehrereAusrichten = Befehl(MehrereSymbolePopUpMenu, QStringLiteral("Am Raster ausrichten"),
                             [&b] { b.AmRasterAusrichten(); });
  MehrereLoeschen = Befehl(MehrereSymbolePopUpMenu, QStringLiteral("Löschen"), loeschen);

  EditorPopUpMenu = new QMenu(&fenster_);
  Einstellungen =
      Befehl(EditorPopUpMenu, QStringLiteral("Einstellungen"), [this] { OptionenEditor(); });
  PopUpRasterVerwenden =
      Befehl(EditorPopUpMenu, QStringLiteral("Raster verwenden"), rasterVerwenden);
  PopUpRasterAnzeigen = Befehl(EditorPopUpMenu, QStringLiteral("Raster anzeigen"), rasterAnzeigen);
  PopUpAusrichten = Befehl(EditorPopUpMenu, QStringLiteral("am Raster ausrichten"),
                           [&b] { b.AmRasterAusrichten(); });

  BoxPopUp = new QMenu(&fenster_);
  struct Rahmenbefehl {
    // A reference to the member pointer, so the loop below fills the named members.
    QAction*& aktion;
    const char* text;
    const char* hinweis;
    std::function<void()> befehl;
  };
  const Rahmenbefehl rahmenbefehle[] = {
      {BoxVerankert, "Verankert",
       "Ist ein Rahmen verankert, so kann er weder verändert noch gelöscht werden.",
       [this] {
         Befehle.VerankertUmschalten();
         // The anchor's check and the other items' enabled state change with the toggle, so the
         // pop-up is rebuilt from the frame's new state.
         if (auto* r = dynamic_cast<boxes::TPictureBox*>(Befehle.Kontextobjekt()))
           RahmenmenueSetzen(TEditorbefehle::Rahmenmenue(*r));
       }},
      {BoxEbeneVor, "eine Ebene nach vorne", "Setzt den Rahmen eine Ebene nach vorne",
       [&b] { b.EineEbeneNachVorne(); }},
      {BoxEbeneZurueck, "eine Ebene nach hinten", "Setzt den Rahmen eine Ebene nach hinten.",
       [&b] { b.EineEbeneNachHinten(); }},
      {BoxGanzVor, "ganz nach vorne", "Setzt den Rahmen ganz nach vorne.",
       [&b] { b.GanzNachVorne(); }},
      {BoxGanzZurueck, "ganz nach hinten", "Setzt den Rahmen ganz nach hinten.",
       [&b] { b.GanzNachHinten(); }},
      {BoxNeuLaden, "Bild neu laden", "Läd das im Rahmen befindliche Bild neu.",
       [&b] { b.BildNeuLaden(); }},
      {BoxProportionen, "Proportionen wiederherstellen",
       "Versucht, die ursprünglichen Proportionen des Bildes wiederherzustellen.",
       [&b] { b.ProportionenWiederherstellen(); }},
      {BoxEigenschaften, "Eigenschaften", "Die Eigenschaften der Box bearbeiten",
       [&b] { b.RahmenEigenschaften(); }},
      {BoxLoeschen, "Löschen", "Löscht den Rahmen", [&b] { b.RahmenLoeschen(); }},
      {BoxEditormenue, "Editormenü", "Weiter zum popup-Menü des Editors.",
       [this] { EditorPopUpMenu->popup(QCursor::pos()); }},
  };
  for (const auto& r : rahmenbefehle) {
    r.aktion = Befehl(BoxPopUp, QString::fromUtf8(r.text), r.befehl);
    r.aktion->setStatusTip(LangerHinweis(QString::fromUtf8(r.hinweis)));
  }
  BoxVerankert->setCheckable(true);

  // A menu is a window of its own: its hints would stop there. Send them to the editor window,
  // whose status line shows them, and give the line back to the image hint when it closes.
  for (QMenu* m :
       {MenueBearbeiten, MenueOptionen, MenueKernprogramm, MenueHilfe, SymbolPopUpMenu,
        TextSymbolPopUpMenu, PfeilPopUpMenu, MehrereSymbolePopUpMenu, EditorPopUpMenu, BoxPopUp}) {
    connect(m, &QMenu::hovered, this, [this](QAction* a) {
      // A disabled item sends an empty tip. The window then shows the image hint rather than a
      // hint for a command that cannot run.
      QStatusTipEvent hinweis(a->isEnabled() ? a->statusTip() : QString());
      QCoreApplication::sendEvent(&fenster_, &hinweis);
    });
    connect(m, &QMenu::aboutToHide, this, [this] {
      QStatusTipEvent hinweis{QString()};
      QCoreApplication::sendEvent(&fenster_, &hinweis);
    });
  }

  auto& logik = fenster_.Logik();
  // The logic opens pop-ups through this call point with the object under the click (possibly
  // nullptr), the point and Ctrl.
  logik.KontextmenueAufruf = [this](core::TVisuellesObjekt* o, core::TPoint p, bool strg) {
    Kontextmenue(o, p, strg);
  };
  logik.EigenschaftenAufruf = [this](core::TVisuellesObjekt& o) { Befehle.Eigenschaften(&o); };
  RastermenueAktualisieren();
}

QAction* TEditormenues::Befehl(QMenu* menue, const QString& text, std::function<void()> befehl) {
  QAction* a = menue->addAction(text);
  // The wrapper runs the command and then refreshes the window, so no command needs to call
  // Anzeigen itself.
  connect(a, &QAction::triggered, this, [this, befehl = std::move(befehl)] {
    befehl();
    fenster_.Anzeigen();
  });
  return a;
}

void TEditormenues::RahmenmenueSetzen(const TKontextmenue& m) {
  BoxVerankert->setChecked(m.Verankert);
  // An anchored frame keeps only its anchor toggle usable.
  for (QAction* a : BoxPopUp->actions())
    if (a != BoxVerankert) a->setEnabled(!m.Verankert);
  // These two are set from their own flags after the loop, whatever the anchor state.
  BoxNeuLaden->setEnabled(m.BildNeuLaden);
  BoxProportionen->setEnabled(m.Proportionen);
}

void TEditormenues::Kontextmenue(core::TVisuellesObjekt* objekt, core::TPoint p, bool strg) {
  const TKontextmenue m = Befehle.RechtsKlick(objekt, strg);
  // Falls back to the editor pop-up. puEditor keeps it with no state to set.
  QMenu* menue = EditorPopUpMenu;
  switch (m.Menue) {
    case puBox:
      RahmenmenueSetzen(m);
      menue = BoxPopUp;
      break;
    case puSymbol:
      GroessenSetzen(SymbolGroessen, m.Groesse);
      menue = SymbolPopUpMenu;
      break;
    case puTextSymbol:
      Checkbar(TextFett, m.Fett);
      Checkbar(TextKursiv, m.Kursiv);
      Checkbar(TextUnterstrichen, m.Unterstrichen);
      menue = TextSymbolPopUpMenu;
      break;
    case puPfeil:
      GroessenSetzen(PfeilGroessen, m.Groesse);
      EckpunktLoeschen->setEnabled(m.EckpunktLoeschen);
      menue = PfeilPopUpMenu;
      break;
    case puMehrere:
      GroessenSetzen(MehrereGroessen, m.Groesse);
      MehrereAusrichten->setEnabled(m.AmRasterAusrichten);
      menue = MehrereSymbolePopUpMenu;
      break;
    case puEditor:
      break;
  }
  // p is in drawing area pixels; mapping through Image turns it into the screen point for the
  // pop-up.
  menue->popup(fenster_.Image->mapToGlobal(QPoint(p.x, p.y)));
}

void TEditormenues::RastermenueAktualisieren() {
  const TRastermenue m = Befehle.Rastermenue();
  for (QAction* a : {AktRasterVerwenden, PopUpRasterVerwenden}) Checkbar(a, m.Verwenden);
  for (QAction* a : {AktRasterAnzeigen, PopUpRasterAnzeigen}) {
    Checkbar(a, m.Anzeigen);
    // Showing the grid can be disabled while its check still shows the stored state.
    a->setEnabled(m.AnzeigenAktiv);
  }
  PopUpAusrichten->setEnabled(m.AusrichtenAktiv);
  // Only the menu bar items get status hints; the pop-up copies get none.
  AktRasterVerwenden->setStatusTip(LangerHinweis(QString::fromStdString(m.HinweisVerwenden)));
  AktRasterAnzeigen->setStatusTip(LangerHinweis(QString::fromStdString(m.HinweisAnzeigen)));
}

void TEditormenues::OptionenEditor() {
  TEditoroptionen o = Befehle.Optionen();
  // The dialog edits a copy. Cancel returns before anything is taken over.
  if (!OptionenDialog->Bearbeiten(o)) return;
  Befehle.OptionenUebernehmen(o);
  RastermenueAktualisieren();
  fenster_.Anzeigen();
}

void TEditormenues::ListeallerSymbole() { ListeDialog->Zeigen(Befehle.SymbolListe()); }

void TEditormenues::OptionenKernprogrammerzeugung() {
  // The program hands over the dialog it made at its start; an editor alone makes its own once.
  if (!KPOptionenDialog) KPOptionenDialog = new generator::TKPOptionenDialog(&fenster_);
  // With no options object set, the dialog is made but not shown.
  if (Befehle.KPOptionen) generator::VorgabenBearbeiten(*KPOptionenDialog, *Befehle.KPOptionen);
  fenster_.Anzeigen();
}

}  // namespace wirkon::editor
