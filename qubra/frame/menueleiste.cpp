/*
 * Builds the main window's menus and actions from the menu model's items, then keeps them in line
 * with the model. The constructor walks the items in model order: it makes a QMenu for each menu
 * item and a QAction for each other item, and files each under the item's name. Abgleichen then
 * pushes captions, states, shortcuts, the bar's top-level menus and the named tool buttons into
 * the widgets, unless a Zurueckhalten guard is alive, in which case it only marks itself as
 * pending. The window list of "mfenster" is rebuilt each time that menu is about to open, and the
 * layer list of "mebenen" each time EbenenlisteSetzen is called.
 */
#include "qubra/frame/menueleiste.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

#include "platform/ui/utf8.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/mdiactivation.h"

namespace qubra {

namespace {

// Name of the dynamic Qt property holding the window kind as an int, set on a subwindow or on its
// widget.
constexpr const char* kFensterart = "Fensterart";

using platform::ui::qs;

}  // namespace

void FensterartSetzen(QWidget* fenster, std::uint8_t art) {
  // A null window is ignored. The kind is stored widened to int because QVariant has no uint8
  // overload here.
  if (fenster) fenster->setProperty(kFensterart, static_cast<int>(art));
}

std::uint8_t FensterartVon(const QWidget* fenster) {
  if (!fenster) return FensterartKeines;
  QVariant v = fenster->property(kFensterart);
  // The subwindow's own tag is read first, so it wins over a tag on its widget.
  if (!v.isValid())
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(fenster); sub && sub->widget())
      v = sub->widget()->property(kFensterart);
  // Without a tag on either object the result is FensterartKeines. A stored int outside 0..255 is
  // truncated by the cast.
  return v.isValid() ? static_cast<std::uint8_t>(v.toInt()) : std::uint8_t{FensterartKeines};
}

TAusgabefensterMenue* AusgabefensterMenueVon(QObject* fenster) {
  if (!fenster) return nullptr;
  // The object itself may implement the interface; otherwise the widget inside an MDI subwindow is
  // tried. Any other object gives nullptr.
  if (auto* a = dynamic_cast<TAusgabefensterMenue*>(fenster)) return a;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(fenster))
    return dynamic_cast<TAusgabefensterMenue*>(sub->widget());
  return nullptr;
}

TMenueleiste::TMenueleiste(QMainWindow* fenster, QMdiArea* mdi)
    : QObject(fenster), fenster_(fenster), mdi_(mdi) {
  setObjectName(QStringLiteral("Hauptmenue"));
  // A minimised child comes back as it was: from the window list, or opened again.
  if (mdi_) followMinimisedChildren(mdi_);
  // Each item's parent menu must come earlier in the model: menues_.at throws std::out_of_range
  // for a name not yet created.
  for (const TMenuepunkt& p : modell_.Punkte()) {
    QMenu* oben = p.menue.empty() ? nullptr : menues_.at(p.menue);
    if (p.istMenue) {
      // Top-level menus are parented to the main window but not added to the bar here;
      // leisteSetzen does that from the model's bar list.
      auto* m = new QMenu(qs(p.text), oben ? static_cast<QWidget*>(oben) : fenster);
      m->setObjectName(qs(p.name));
      m->menuAction()->setObjectName(qs(p.name));
      menues_.emplace(p.name, m);
      // The menu's own action is filed under the menu's name too, so Aktion finds menus and
      // Abgleichen can set their caption and enabled state.
      aktionen_.emplace(p.name, m->menuAction());
      if (oben) oben->addMenu(m);
      continue;
    }
    QAction* a;
    if (p.istTrenner) {
      a = oben->addSeparator();
    } else {
      // Actions are owned by this object, not by their menu.
      a = new QAction(qs(p.text), this);
      if (p.verborgen)
        fenster->addAction(a);  // not shown; its shortcut still works (see Abgleichen)
      else
        oben->addAction(a);
      // Qt toggles a checkable action before its handler runs; the model decides the mark.
      const std::string name = p.name;
      connect(a, &QAction::triggered, this,
              [this, a, name] { a->setChecked(modell_.Punkt(name).checked); });
    }
    a->setObjectName(qs(p.name));
    aktionen_.emplace(p.name, a);
  }
  // Rebuilt on every opening, so the list always reflects the subwindows as they are at that
  // moment.
  connect(menues_.at("mfenster"), &QMenu::aboutToShow, this, [this] { fensterlisteAufbauen(); });
  // The first sync puts the bar, states and shortcuts in place before the window is shown.
  Abgleichen();
}

QAction* TMenueleiste::Aktion(std::string_view name) const {
  // The std::less<> comparator lets a string_view be looked up without building a std::string.
  const auto it = aktionen_.find(name);
  return it == aktionen_.end() ? nullptr : it->second;
}

QMenu* TMenueleiste::Menue(std::string_view name) const {
  const auto it = menues_.find(name);
  return it == menues_.end() ? nullptr : it->second;
}

void TMenueleiste::leisteSetzen() {
  // Nothing changes unless the model's bar list differs. On the first call leiste_ is empty, so
  // nothing is removed.
  if (leiste_ == modell_.Leiste()) return;
  QMenuBar* bar = fenster_->menuBar();
  // All old top-level menus are taken off and the new list is appended in model order. For
  // example, going from {a, c} to {a, b, c} removes a and c, then adds a, b and c.
  for (const std::string& m : leiste_) bar->removeAction(menues_.at(m)->menuAction());
  leiste_ = modell_.Leiste();
  for (const std::string& m : leiste_) bar->addAction(menues_.at(m)->menuAction());
}

void TMenueleiste::Abgleichen() {
  // While any guard is alive the sync only marks itself as pending; the outermost guard's
  // destructor runs it later.
  if (zurueckgehalten_ > 0) {
    abgleichAusstehend_ = true;
    return;
  }
  abgleichAusstehend_ = false;
  leisteSetzen();
  for (const TMenuepunkt& p : modell_.Punkte()) {
    QAction* a = aktionen_.at(p.name);
    if (p.istTrenner) {
      // Separators only take their visibility.
      a->setVisible(p.visible);
      continue;
    }
    a->setText(qs(p.text));
    a->setEnabled(p.enabled);
    // Hidden items live on the main window, not in a menu. Their visibility is left untouched
    // because an invisible QAction's shortcut stops working.
    if (!p.verborgen) a->setVisible(p.visible);
    a->setCheckable(p.ankreuzbar);
    if (p.ankreuzbar) a->setChecked(p.checked);
    if (p.istMenue) continue;
    // An empty key text, or a shortcut the model does not treat as live (see KuerzelWirksam),
    // gives an empty sequence, which removes the shortcut.
    const bool wirksam = !p.kuerzel.empty() && modell_.KuerzelWirksam(p.name);
    const QKeySequence k = wirksam
                               ? QKeySequence::fromString(qs(p.kuerzel), QKeySequence::PortableText)
                               : QKeySequence();
    // Comparing first avoids re-registering a shortcut that has not changed on every sync.
    if (a->shortcut() != k) a->setShortcut(k);
  }
  knoepfeSetzen();
}

TMenueleiste::Zurueckhalten::Zurueckhalten(TMenueleiste* leiste) : leiste_(leiste) {
  // Guards nest: each one raises the count, so only the last to go ends the hold.
  if (leiste_) ++leiste_->zurueckgehalten_;
}

TMenueleiste::Zurueckhalten::~Zurueckhalten() {
  // With two guards the count goes 2→1 and returns, then 1→0 and runs the pending sync. A menu bar
  // destroyed meanwhile leaves the QPointer null, and nothing runs.
  if (!leiste_ || --leiste_->zurueckgehalten_ > 0) return;
  if (leiste_->abgleichAusstehend_) leiste_->Abgleichen();
}

void TMenueleiste::knoepfeSetzen() {
  // One walk over the main window's objects, however many buttons: with many output windows
  // and their elements' controls a search per button cost more than the rest of an activation.
  QHash<QString, const std::string*> knoepfe;
  // Maps each object name the model knows to that model entry's name string, so each object needs
  // a single hash lookup.
  for (const auto& [name, z] : modell_.Knoepfe()) knoepfe.insert(qs(name), &name);
  // QPointer, because a handler triggered by an earlier change may delete an object later in the
  // list.
  std::vector<std::pair<QPointer<QObject>, const std::string*>> treffer;
  // findChildren is recursive, so controls nested at any depth under the main window are found.
  for (QObject* o : fenster_->findChildren<QObject*>())
    if (const auto k = knoepfe.constFind(o->objectName()); k != knoepfe.constEnd())
      treffer.emplace_back(o, k.value());
  // A control's handler may remove another control.
  for (const auto& [zeiger, n] : treffer) {
    QObject* o = zeiger.data();
    if (!o) continue;
    const std::string& name = *n;
    const TKnopfzustand& z = modell_.Knoepfe().at(name);
    // A dialog of the main window may name a control of its own alike ("bspeichern").
    if (auto* w = qobject_cast<QWidget*>(o); w && w->window() != fenster_) continue;
    if (auto* a = qobject_cast<QAction*>(o)) {
      // Names that belong to menu-bar items are left to Abgleichen, so a tool-button state never
      // overrides a menu item's state.
      if (menues_.count(name) || aktionen_.count(name)) continue;
      a->setEnabled(z.enabled);
      if (a->isCheckable()) a->setChecked(z.down);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      b->setEnabled(z.enabled);
      // A checkable button shows the state as its check mark; any other button shows it as a
      // held-down look.
      if (b->isCheckable())
        b->setChecked(z.down);
      else
        b->setDown(z.down);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      // Other widgets only follow the enabled state.
      w->setEnabled(z.enabled);
    }
  }
  // The labels of the speed track bar follow it.
  const bool geschwindigkeit = modell_.Knoepfe().at("sgeschwindigkeit").enabled;
  for (const char* l : {"lfaktor", "lgeschwindigkeit"})
    if (auto* w = fenster_->findChild<QWidget*>(QString::fromLatin1(l)))
      w->setEnabled(geschwindigkeit);
}

void TMenueleiste::fensterlisteAufbauen() {
  QMenu* m = menues_.at("mfenster");
  // The previous entries, including their leading separator, are removed and deleted outright.
  // This runs from aboutToShow, not from inside one of their own triggers.
  for (QAction* a : fensterliste_) {
    m->removeAction(a);
    delete a;
  }
  fensterliste_.clear();
  if (!mdi_) return;
  // Numbering follows creation order, so a window keeps its place in the list when another one is
  // activated.
  const auto fenster = mdi_->subWindowList(QMdiArea::CreationOrder);
  // Without subwindows no separator is added either.
  if (fenster.isEmpty()) return;
  fensterliste_.push_back(m->addSeparator());
  int nr = 0;
  for (QMdiSubWindow* sub : fenster) {
    // Hidden windows are left out unless minimised. For example, with A visible, B hidden and C
    // minimised the list reads "&1 A", "&2 C".
    if (!sub->isVisible() && !sub->isMinimized()) continue;
    ++nr;
    // The leading & makes the number the entry's keyboard mnemonic.
    auto* a = new QAction(QStringLiteral("&%1 %2").arg(nr).arg(sub->windowTitle()), m);
    a->setCheckable(true);
    a->setChecked(sub == mdi_->currentSubWindow());
    // The subwindow is the connection's context, so the connection ends when that window is
    // destroyed.
    connect(a, &QAction::triggered, sub, [this, sub] {
      // Restores a minimised child before activating it, so it comes back as it was.
      restoreMinimisedChild(sub);
      mdi_->setActiveSubWindow(sub);
    });
    m->addAction(a);
    fensterliste_.push_back(a);
  }
}

void TMenueleiste::EbenenlisteSetzen(const std::vector<std::pair<std::string, bool>>& eintraege) {
  QMenu* m = menues_.at("mebenen");
  // A choice rebuilds the list from inside the chosen entry's trigger: it goes later.
  for (QAction* a : ebenenliste_) {
    m->removeAction(a);
    // Deletion is deferred until control returns to the event loop.
    a->deleteLater();
  }
  ebenenliste_.clear();
  for (const auto& [text, angekreuzt] : eintraege) {
    auto* a = new QAction(qs(text), m);
    a->setCheckable(true);
    a->setChecked(angekreuzt);
    // The position is taken before push_back, so the first entry reports 0.
    const int nummer = static_cast<int>(ebenenliste_.size());
    connect(a, &QAction::triggered, this, [this, nummer] {
      // Without a handler set, a choice does nothing.
      if (EbeneGewaehlt) EbeneGewaehlt(nummer);
    });
    m->addAction(a);
    ebenenliste_.push_back(a);
  }
}

// ---- Window commands ----

void mueberlappendClick(THauptfenster& form) {
  QMdiArea* mdi = form.mdiArea();
  const QRect flaeche = mdi->viewport()->rect();
  // Each window is offset from the previous one by a title bar plus a frame, so every title stays
  // visible.
  const int schritt = mdi->style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                      mdi->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  // Each window gets three quarters of the viewport, at least 100 by 60 pixels. For example, an
  // 800×600 viewport gives 600×450.
  const int breite = std::max(flaeche.width() * 3 / 4, 100);
  const int hoehe = std::max(flaeche.height() * 3 / 4, 60);
  int i = 0;
  // Bottom of the stack first, so the active window ends up in front at the last place.
  for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::StackingOrder)) {
    // Minimised and hidden windows keep their place.
    if (sub->isMinimized() || !sub->isVisible()) continue;
    if (sub->isMaximized()) sub->showNormal();
    int x = i * schritt, y = i * schritt;
    // A window that would cross the viewport's edge starts the cascade again at the top left. With
    // 600×450 windows in an 800×600 viewport and a step of 30, the eighth window (x = 210) would
    // reach 810, so it is placed at 0,0 and the next one at 30,30.
    if (x + breite > flaeche.width() || y + hoehe > flaeche.height()) {
      i = 0;
      x = y = 0;
    }
    sub->setGeometry(x, y, breite, hoehe);
    // Raising in stacking order leaves the window that was on top in front once more.
    sub->raise();
    ++i;
  }
}

// Qt's own tiling arranges the subwindows.
void mnebeneinanderClick(THauptfenster& form) { form.mdiArea()->tileSubWindows(); }

void mBildzwischenspeicherClick(THauptfenster& form) {
  // Both menu items for the setting carry the same mark.
  form.Bildzwischenspeicher = !form.Bildzwischenspeicher;
  TMenuemodell& m = form.Menueleiste->Modell();
  m.Punkt("mBildzwischenspeicher").checked = form.Bildzwischenspeicher;
  m.Punkt("mBildzwischenspeicher2").checked = form.Bildzwischenspeicher;
  // List entries without the output-window interface are skipped.
  for (int i = 0; i < form.AusgabefensterListe.Anzahl(); ++i)
    if (auto* a =
            AusgabefensterMenueVon(dynamic_cast<QObject*>(form.AusgabefensterListe.Element(i))))
      a->BildzwischenspeicherUebernehmen(form.Bildzwischenspeicher);
  // Brings the menu widgets in line with the changed model.
  form.UpdateMenuItems(nullptr);
}

}  // namespace qubra
