// The menus of the editor window ("&Bearbeiten", "&Optionen", "&Kernprogramm", "&Hilfe") and the
// pop-up menus of a right click, with their commands on objects (TEditorbefehle), the editor
// options, the generator options and the list of all symbols.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>

#include "wirkon/editor/editorbefehle.h"
#include "wirkon/generator/kpoptionen.h"

class QAction;
class QMenu;
class QMenuBar;
class QPoint;

namespace wirkon::generator {
class TKPOptionenDialog;
}

namespace wirkon::editor {

class TEditorfenster;
class TListeAllerSymboleDialog;
class TOptionenDialog;

class TEditormenues : public QObject {
 public:
  // Adds the menus to the window's menu bar and takes the window's right click and double click.
  TEditormenues(TEditorfenster& fenster, QMenuBar* menue);

  TEditorbefehle Befehle;

  // The grid items' checks, enabled states and hints (after every grid change, also from
  // outside, e.g. when a document brings its own grid).
  void RastermenueAktualisieren();
  void OptionenEditor();
  void ListeallerSymbole();
  void OptionenKernprogrammerzeugung();

  // Call points: "&Anzeigen" shows the frame's text window; "&über Wirkon..." the about box.
  std::function<void()> TextfensterZeigen;
  std::function<void()> UeberWirkon;

  // The generator options that the commands use until the document commands supply the
  // document's own (Befehle.KPOptionen points here by default).
  generator::TKPOptionen StandardOptionen;

  QMenu* MenueBearbeiten;
  QAction* AktLoeschen;
  QAction* AktAllesAuswaehlen;
  QAction* AktListe;
  QMenu* MenueOptionen;
  QAction* AktEditor;
  QAction* AktRasterVerwenden;
  QAction* AktRasterAnzeigen;
  QMenu* MenueKernprogramm;
  QAction* AktAnzeigen;
  QAction* AktVorgaben;
  QMenu* MenueHilfe;
  QAction* AktInhalt;
  QAction* AktUeber;

  QMenu* SymbolPopUpMenu;
  std::array<QAction*, 3> SymbolGroessen{};
  QAction* SymbolEigenschaften;
  QAction* SymbolLoeschen;
  QMenu* TextSymbolPopUpMenu;
  QAction* TextEigenschaften;
  QAction* TextFett;
  QAction* TextKursiv;
  QAction* TextUnterstrichen;
  QAction* TextLoeschen;
  QMenu* PfeilPopUpMenu;
  std::array<QAction*, 3> PfeilGroessen{};
  QAction* EckpunktEinfuegen;
  QAction* EckpunktLoeschen;
  QAction* PfeilLoeschen;
  QMenu* MehrereSymbolePopUpMenu;
  std::array<QAction*, 3> MehrereGroessen{};
  QAction* MehrereAusrichten;
  QAction* MehrereLoeschen;
  QMenu* EditorPopUpMenu;
  QAction* Einstellungen;
  QAction* PopUpRasterVerwenden;
  QAction* PopUpRasterAnzeigen;
  QAction* PopUpAusrichten;
  QMenu* BoxPopUp;
  QAction* BoxVerankert;
  QAction* BoxEbeneVor;
  QAction* BoxEbeneZurueck;
  QAction* BoxGanzVor;
  QAction* BoxGanzZurueck;
  QAction* BoxNeuLaden;
  QAction* BoxProportionen;
  QAction* BoxEigenschaften;
  QAction* BoxLoeschen;
  QAction* BoxEditormenue;

  TOptionenDialog* OptionenDialog;
  TListeAllerSymboleDialog* ListeDialog;
  // The generator options dialog of "&Vorgaben ...": the program's, else made at first use.
  generator::TKPOptionenDialog* KPOptionenDialog = nullptr;

 private:
  // The command, then the window shows the logic's state.
  QAction* Befehl(QMenu* menue, const QString& text, std::function<void()> befehl);
  void Kontextmenue(core::TVisuellesObjekt* objekt, core::TPoint p, bool strg);
  void RahmenmenueSetzen(const TKontextmenue& m);

  TEditorfenster& fenster_;
};

}  // namespace wirkon::editor
