// The main window's window management: the stacking order of the output windows and its
// restoring, the window and layer buttons of the tool bar with their popups, and the caption.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "platform/ui/eventloop.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/frame/mdiactivation.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/ebenenform.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditaktivierung.h"

namespace qubra {

namespace ui = platform::ui;

namespace {

Tgedit* AusgabefensterAn(const TVerweisliste& liste, int i) {
  // Gives nullptr both for an index out of range and for an entry that is not a Tgedit, so callers
  // can pass indices unchecked.
  return i >= 0 && i < liste.Anzahl() ? dynamic_cast<Tgedit*>(liste.Element(i)) : nullptr;
}

// Raises the window's frame and makes it the active child.
void NachVorne(QMdiArea* mdi, Tgedit* f) {
  // A null window is ignored, which lets callers pass the lookup result straight in.
  if (f) showOpenInputWindow(mdi, f);
}

}  // namespace

void Tqubraform::resizeEvent(QResizeEvent* event) {
  // The base class handles the event first, and the docking and bar layout follow from the new
  // size.
  QMainWindow::resizeEvent(event);
  FormResize();
}

void Tqubraform::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  Andocken();
}

void Tqubraform::FormResize() {
  // Shows the three edit buttons only while the window is at least 53 pixels wider than the left
  // edge of "beinfuegen". For example, with that edge at 600 they appear from width 653 upward.
  Andocken();
  // Cut, copy and paste and the bevel before them go when "Einfügen|" would no longer fit.
  auto* leiste = findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
  if (!leiste) return;
  const bool zeigen = width() >= KnopfLinks("beinfuegen") + 53;
  const QList<QAction*> aktionen = leiste->actions();
  for (int i = 0; i < aktionen.size(); ++i) {
    const QWidget* w = leiste->widgetForAction(aktionen[i]);
    const QString name = w ? w->objectName() : QString();
    // The action just before "bausschneiden" is its separator, and it is hidden or shown together
    // with the three buttons.
    if (name == QLatin1String("bausschneiden") && i > 0) aktionen[i - 1]->setVisible(zeigen);
    if (name == QLatin1String("bausschneiden") || name == QLatin1String("bkopieren") ||
        name == QLatin1String("beinfuegen"))
      aktionen[i]->setVisible(zeigen);
  }
}

// Starts at the bar's x position plus the style's item margin and frame width, then adds each
// widget's size hint and the item spacing until it reaches the named one. An unknown name returns
// the edge after the last widget.
int Tqubraform::KnopfLinks(const char* knopf) const {
  auto* leiste = findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
  if (!leiste) return 0;
  // Hidden items count with their full width, so the edge stays where the full bar has it.
  const int abstand = leiste->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, leiste);
  int x = leiste->x() +
          leiste->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, leiste) +
          leiste->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, leiste);
  // Hidden buttons still count, so the threshold in FormResize does not move when they disappear.
  // Without this, the buttons could toggle back and forth around one width.
  for (QAction* a : leiste->actions()) {
    const QWidget* w = leiste->widgetForAction(a);
    if (!w) continue;
    if (w->objectName() == QLatin1String(knopf)) return x;
    x += w->sizeHint().width() + abstand;
  }
  return x;
}

void Tqubraform::SplashZeigen() {
  // The position is saved before hiding so the window can return to the same place.
  const QPoint lage = pos();
  SplashLaeuft = true;
  // A window manager keeps a corner of a window on the screen wherever the program moves it: the
  // window waits unmapped, and comes back where it was.
  hide();
  // Without a splash callback the flag is cleared at once, so the wait below ends immediately.
  if (SplashscreenZeigen)
    SplashscreenZeigen();
  else
    SplashLaeuft = false;
  // The window is disabled while events are processed until something clears SplashLaeuft. Only
  // then is it re-enabled, moved back and shown.
  setEnabled(false);
  ui::processEventsUntil([this] { return !SplashLaeuft; });
  setEnabled(true);
  move(lage);
  show();
}

std::vector<Tgedit*> Tqubraform::Ausgabefenster() const {
  // Output windows in list order; entries that are not Tgedit are left out.
  std::vector<Tgedit*> fenster;
  for (int i = 0; i < AusgabefensterListe.Anzahl(); ++i)
    if (Tgedit* f = AusgabefensterAn(AusgabefensterListe, i)) fenster.push_back(f);
  return fenster;
}

void Tqubraform::mAusgabefensterReihenfolgeaendernClick() {
  const std::vector<Tgedit*> fenster = Ausgabefenster();
  const int n = static_cast<int>(fenster.size());
  // With three or more windows, the order is set interactively by ReihenfolgeAendernBeginnen, and
  // only after OK.
  if (n >= 3) {
    const int antwort = ui::messageBox(
        this, ui::qs(Programmtitel),
        QStringLiteral("Um die Reihenfolge der Fenster zu ändern, zuerst das unterste, dann die "
                       "darüberliegenden bis zum obersten aktivieren. Dann speichern."),
        ui::Buttons::OkCancel, ui::Icon::Information);
    if (antwort != ui::IDOK) return;
    ProjektGeaendert = true;
    ReihenfolgeAendernBeginnen(*this);
    return;
  }
  // With fewer than three windows the flags are reset first. One window, or none, ends here with
  // no message.
  for (Tgedit* f : fenster) f->ReihenfolgeGesetzt = 0;
  if (n <= 1) return;
  const int antwort = ui::messageBox(
      this, ui::qs(Programmtitel),
      QStringLiteral("Die Reihenfolge der Fenster wurde vertauscht. Bitte speichern."),
      ui::Buttons::OkCancel, ui::Icon::Information);
  if (antwort != ui::IDOK) return;
  ProjektGeaendert = true;
  // Equal places (a reordering left unfinished) count in list order with the last on top, as
  // the restoring stacks them; so the two always change places.
  Tgedit* oben =
      fenster[1]->Speicherreihenfolge <= fenster[0]->Speicherreihenfolge ? fenster[1] : fenster[0];
  Tgedit* unten = oben == fenster[0] ? fenster[1] : fenster[0];
  oben->Speicherreihenfolge = 1;
  unten->Speicherreihenfolge = 0;
  for (Tgedit* f : fenster) f->ReihenfolgeGesetzt = 1;
  NachVorne(mdi_, unten);
}

void Tqubraform::mAusgabefensterReihenfolgewiederherstellenClick() {
  const std::vector<Tgedit*> fenster = Ausgabefenster();
  if (fenster.size() < 2) return;
  // From the largest place present: places left over from more windows stack below the rest.
  int groesster = 0;
  for (const Tgedit* f : fenster) groesster = std::max<int>(groesster, f->Speicherreihenfolge);
  // Works down from the largest place so that place 0 is raised last and ends on top. For example,
  // places {2,0,1} raise the windows in the order of places 2, 1, 0.
  for (int platz = groesster; platz >= 0; --platz)
    for (Tgedit* f : fenster)
      if (f->Speicherreihenfolge == platz) NachVorne(mdi_, f);
  ui::informationBox(
      this, ui::qs(Programmtitel),
      QStringLiteral("Die eingestellte Reihenfolge der Ausgabefenster wurde wiederhergestellt."));
}

void Tqubraform::bAndereFensterClick() {
  // The popup is rebuilt on every click. It lists the windows from the highest index down, each
  // labelled with its index plus one as the mnemonic, and the active subwindow is shown checked.
  pmAndereFenster->clear();
  const QMdiSubWindow* aktiv = mdi_->currentSubWindow();
  for (int i = AusgabefensterListe.Anzahl() - 1; i >= 0; --i) {
    Tgedit* f = AusgabefensterAn(AusgabefensterListe, i);
    if (!f) continue;
    QAction* a = pmAndereFenster->addAction(
        ui::qs("&" + std::to_string(i + 1) + ": " + LeerzeichenEntfernen(f->Titel())));
    a->setData(i);
    a->setCheckable(true);
    a->setChecked(aktiv && aktiv->widget() == f);
    connect(a, &QAction::triggered, this, [this, i] { AusgabefensterGewaehlt(i); });
  }
  KnopfmenueZeigen("bAndereFenster", pmAndereFenster);
}

void Tqubraform::AusgabefensterGewaehlt(int tag) {
  // The tag is a list index. An invalid index, or an entry that is not a Tgedit, raises nothing.
  NachVorne(mdi_, AusgabefensterAn(AusgabefensterListe, tag));
}

void Tqubraform::bAusgabefensterVorherClick() {
  // Vorher steps to the next higher index and Nachher to the next lower one, and only from a valid
  // current window. A step past either end is ignored by the lookup.
  if (AusgabefensterAn(AusgabefensterListe, AktuellesAusgabefenster))
    AusgabefensterGewaehlt(AktuellesAusgabefenster + 1);
}

void Tqubraform::bAusgabefensterNachherClick() {
  if (AusgabefensterAn(AusgabefensterListe, AktuellesAusgabefenster))
    AusgabefensterGewaehlt(AktuellesAusgabefenster - 1);
}

void Tqubraform::bEbenenGruppenClick() {
  // The menu is cleared even when there is no current window, so a stale layer list is never
  // shown.
  pmEbenenGruppen->clear();
  Tgedit* f = AusgabefensterAn(AusgabefensterListe, AktuellesAusgabefenster);
  if (!f) return;
  const TGeditAblauf& a = f->Ablauf();
  const int n = a.Ebenen.Anzahl();
  // The labels count down: with three layers, indices 0, 1 and 2 are numbered 3, 2 and 1. The data
  // and the handler still use the index.
  for (int p = 0; p < n; ++p) {
    QAction* item = pmEbenenGruppen->addAction(
        ui::qs("&" + std::to_string(n - p) + ": " +
               LeerzeichenEntfernen(a.Ebenen.ElementAls<TEbene>(p)->Name)));
    item->setData(p);
    item->setCheckable(true);
    item->setChecked(p == a.AktuelleEbene);
    connect(item, &QAction::triggered, this, [this, p] { EbeneGewaehlt(*this, p); });
  }
  KnopfmenueZeigen("bEbenenGruppen", pmEbenenGruppen);
}

void Tqubraform::bEbenenGruppeHochClick() {
  // Hoch passes the current layer minus one and Runter passes plus one. Both go to EbeneGewaehlt
  // unchecked.
  if (Tgedit* f = AusgabefensterAn(AusgabefensterListe, AktuellesAusgabefenster))
    EbeneGewaehlt(*this, f->Ablauf().AktuelleEbene - 1);
}

void Tqubraform::bEbenenGruppeRunterClick() {
  if (Tgedit* f = AusgabefensterAn(AusgabefensterListe, AktuellesAusgabefenster))
    EbeneGewaehlt(*this, f->Ablauf().AktuelleEbene + 1);
}

void Tqubraform::KnopfmenueZeigen(const char* knopf, QMenu* menue) {
  auto* b = findChild<QToolButton*>(QLatin1String(knopf));
  // A missing button or an empty menu shows nothing. Otherwise the popup opens at the button's
  // lower left corner, one pixel above its bottom edge.
  if (!b || menue->isEmpty()) return;
  menue->popup(b->mapToGlobal(QPoint(0, b->height() - 1)));
}

std::string Tqubraform::Ueberschrift() const {
  // Builds the caption as the title, then a network or reproduction-only note, then the project
  // path in brackets. In development edit mode it adds the name of the current element group when
  // that index is valid.
  std::string titel = Programmtitel;
  if (Netzversion)
    titel += NurReproduktion ? " (Netzversion; nur Reproduktion)" : " (Netzversion)";
  else if (NurReproduktion)
    titel += " (nur Reproduktion)";
  if (!Projektpfad.empty()) titel += " - [" + Projektpfad + "]";
  if (Entwicklungsmodus && Editiermodus) {
    const Tgedit* f = AusgabefensterAn(AusgabefensterListe, AktuellesAusgabefenster);
    if (f && f->ImEditiermodus()) {
      const TGeditAblauf& a = const_cast<Tgedit*>(f)->Ablauf();
      const int g = a.AktuelleGruppe;
      if (g >= 0 && g < a.Gruppen.Anzahl())
        titel += " (" + a.Gruppen.ElementAls<TElementgruppe>(g)->Name + ")";
    }
  }
  return titel;
}

void Tqubraform::UeberschriftSetzen() { setWindowTitle(ui::qs(Ueberschrift())); }

}  // namespace qubra
