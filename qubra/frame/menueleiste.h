// The main window's menu bar as widgets: one QMenu per prepared menu and one QAction per item,
// named after the items, following the menu model (menuezustand.h). A shortcut is live only while
// its menu is in the bar and every menu on the way to it is enabled.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qubra/base/menuezustand.h"

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;
class QWidget;

namespace qubra {

class THauptfenster;

// Child windows tell the menu bar their kind (`Fensterart` values) through this tag on the
// MDI subwindow or on its widget. Untagged windows count as kind 1.
void FensterartSetzen(QWidget* fenster, std::uint8_t art);
std::uint8_t FensterartVon(const QWidget* fenster);

// What the menu state needs of an output window; the output windows implement it.
class TAusgabefensterMenue {
 public:
  virtual ~TAusgabefensterMenue() = default;
  virtual bool ImEditiermodus() const = 0;
  virtual bool AktuelleGruppeSichtbar() const = 0;
  virtual int Ebenenanzahl() const = 0;
  virtual int AktuelleEbene() const = 0;
  // Sets the window's own items of the main menu (creation tools, editing commands).
  virtual void AusgabeMenueAktualisieren() = 0;
  // Takes the main window's painting mode (buffered or direct) and repaints.
  virtual void BildzwischenspeicherUebernehmen(bool gepuffert) = 0;
};
// The interface of an MDI subwindow (or its widget, or a list item); nullptr when it has none.
TAusgabefensterMenue* AusgabefensterMenueVon(QObject* fenster);

class TMenueleiste : public QObject {
 public:
  // Builds every menu and item; `mdi` feeds the window list of "&Fenster".
  TMenueleiste(QMainWindow* fenster, QMdiArea* mdi);

  TMenuemodell& Modell() { return modell_; }
  const TMenuemodell& Modell() const { return modell_; }
  // The action of an item, or the menu action of a menu; nullptr for an unknown name.
  QAction* Aktion(std::string_view name) const;
  QMenu* Menue(std::string_view name) const;

  // Brings bar, captions, states, shortcuts and the tool buttons in line with the model.
  void Abgleichen();

  // While one is alive, Abgleichen only notes that the controls lag behind the model; the last
  // one to go brings them in line once. A project load shows and activates every window in
  // turn, and each activation would otherwise walk all of the main window's controls.
  class Zurueckhalten {
   public:
    explicit Zurueckhalten(TMenueleiste* leiste);
    ~Zurueckhalten();
    Zurueckhalten(const Zurueckhalten&) = delete;
    Zurueckhalten& operator=(const Zurueckhalten&) = delete;

   private:
    QPointer<TMenueleiste> leiste_;
  };

  // The layer entries of "&Ebenen" after its own items, in this order: caption, checked. A
  // choice calls `EbeneGewaehlt` with the entry's position.
  void EbenenlisteSetzen(const std::vector<std::pair<std::string, bool>>& eintraege);
  std::function<void(int)> EbeneGewaehlt;

  // Run at the end of every UpdateMenuItems, in this order, by the windows that own them:
  // the new-element palette refreshes its buttons, the main window sets its caption.
  std::function<void()> PaletteAktualisieren;
  std::function<void()> UeberschriftSetzen;

 private:
  void leisteSetzen();
  void knoepfeSetzen();
  void fensterlisteAufbauen();

  TMenuemodell modell_;
  QMainWindow* fenster_;
  QMdiArea* mdi_;
  std::map<std::string, QAction*, std::less<>> aktionen_;
  std::map<std::string, QMenu*, std::less<>> menues_;
  std::vector<std::string> leiste_;
  std::vector<QAction*> fensterliste_;
  std::vector<QAction*> ebenenliste_;
  int zurueckgehalten_ = 0;
  bool abgleichAusstehend_ = false;
};

// Window commands of the main window's own.
void mueberlappendClick(THauptfenster& form);
void mnebeneinanderClick(THauptfenster& form);
void mBildzwischenspeicherClick(THauptfenster& form);

}  // namespace qubra
