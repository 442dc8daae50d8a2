/*
 * Implements Tgedit, an output window in the main window's MDI area that shows animation elements.
 * The window enters haupt_.AusgabefensterListe, where its position is its window number; closing
 * removes it and renumbers the later windows together with their picture files in the temp folder.
 * Drawing and element state live in ablauf_, while maus_ gets the translated Qt mouse and key
 * events. Keys the editing hands on reach the main window through taste_, which holds the event
 * being handled. AusgabefensterAnbinden wires the main window's state and the element hooks into
 * the global tables the element code calls.
 */
#include "qubra/output/gedit.h"

#include <QAction>
#include <QChildEvent>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <filesystem>

#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/ebenenform.h"
#include "qubra/output/elementablage.h"
#include "qubra/output/elementbefehle.h"
#include "qubra/output/elementuebersicht.h"
#include "qubra/output/elementvariablen.h"
#include "qubra/output/fqubrang_variablen.h"
#include "qubra/output/geditaktivierung.h"
#include "qubra/output/geditbefehle.h"
#include "qubra/output/geditneu.h"
#include "qubra/output/geditvideos.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/output/neueelementeform.h"
#include "qubra/output/schieberleiste.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

namespace gdi = platform::gdi;
namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {

using platform::ui::qs;

// Errors are ignored. A missing source leaves the target alone; otherwise an existing target is
// removed first, so the rename can take its name.
void Umbenennen(const std::string& von, const std::string& nach) {
  std::error_code fehler;
  if (!fs::exists(von, fehler)) return;
  fs::remove(nach, fehler);
  fs::rename(von, nach, fehler);
}

}  // namespace

std::string Bilddateiname(int fensternummer, const char* endung) {
  // E.g. window 2 with ".bmp" gives "bild2.bmp" in Tempverzeichnis.
  return (fs::path(Tempverzeichnis) / ("bild" + std::to_string(fensternummer) + endung)).string();
}

// ablauf_ draws on this window through its TAusgabeflaeche base; maus_ is built from ablauf_, so
// ablauf_ must exist first.
Tgedit::Tgedit(THauptfenster& haupt)
    : WindowSurface(nullptr),
      haupt_(haupt),
      ablauf_(static_cast<TAusgabeflaeche&>(*this)),
      maus_(ablauf_, *this) {
  setObjectName(QStringLiteral("gedit"));
  FensterartSetzen(this, FensterartAusgabe);
  // Closing deletes the widget, and the destructor then takes it off the list if it is still
  // there.
  setAttribute(Qt::WA_DeleteOnClose);
  setBackground(gdi::color::white);
  setFocusPolicy(Qt::StrongFocus);
  // The cursor follows the handles under the mouse without a button held.
  setMouseTracking(true);
  // All painting goes through ablauf_.FormPaint.
  setPaintHandler([this](gdi::DeviceContext& dc, const gdi::Rect&) { ablauf_.FormPaint(dc); });

  // The list position is the window's number; the save order starts there too.
  Fensternummer = static_cast<std::uint16_t>(haupt_.AusgabefensterListe.Anzahl());
  Speicherreihenfolge = static_cast<std::uint8_t>(Fensternummer);
  haupt_.AusgabefensterListe.Hinzufuegen(this);
  VorgabeLinienbreite = 1;
  VorgabeLinienart = 0;
  Stiftbreite = 1;
  Stiftart = 0;
  ablauf_.Titel = "Ausgaben " + std::to_string(Fensternummer + 1);
  // A new window starts with the main window's picture-buffer setting.
  ablauf_.Bildzwischenspeicher = haupt_.Bildzwischenspeicher ? 1 : 0;

  auto* sub = haupt_.mdiArea()->addSubWindow(this);
  sub->setGeometry(0, 0, 600, 300);
  // During a project change the active window stays as it is.
  if (!ProjektwechselLaeuft) haupt_.AktivesAusgabefenster = Fensternummer;
  haupt_.AktuellesAusgabefenster = haupt_.AktivesAusgabefenster;
  if (Tebenenform* e = Ebenenfenster(haupt_)) e->Aktualisieren();
  TitelAktualisieren();
  UebersichtAktualisieren();
}

Tgedit::~Tgedit() {
  // A window destroyed without closing leaves the list all the same, unless the main window is
  // already gone.
  if (qubraform() != &haupt_) return;
  AblageLoesen();
  // IndexVon is negative once FormClose has already removed the window.
  const int i = haupt_.AusgabefensterListe.IndexVon(this);
  if (i >= 0) haupt_.AusgabefensterListe.Entfernen(i);
}

void Tgedit::TitelAktualisieren() {
  const QString text = qs(ablauf_.Beschriftung());
  setWindowTitle(text);
  // The MDI frame shows the title, so it is set there too.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(text);
}

std::vector<std::string> Tgedit::Elementnamen() const {
  std::vector<std::string> namen;
  // Every entry of Elemente is read as a TAnimationselement.
  for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i)
    namen.push_back(ablauf_.Elemente.ElementAls<TAnimationselement>(i)->Name);
  return namen;
}

void Tgedit::GraphenNeuerAbschnitt() { qubra::GraphenNeuerAbschnitt(ablauf_); }

TElementbefehlsfehler Tgedit::Elementbefehl(TElementbefehl befehl, int element, std::int32_t wert) {
  return qubra::Elementbefehl(ablauf_, befehl, element, wert);
}

void Tgedit::GraphenLoeschen() { qubra::GraphenLoeschen(ablauf_); }

void Tgedit::StempelnSetzen(int art) { qubra::StempelnSetzen(ablauf_, art); }

void Tgedit::VideoIntervallSetzen(std::int32_t ms) {
  // Until a video module sets the hook, the call does nothing.
  if (GeditErweiterungen.VideoIntervallSetzen)
    GeditErweiterungen.VideoIntervallSetzen(ablauf_, static_cast<long double>(ms));
}

void Tgedit::FuerAblaufVorbereiten() {
  ablauf_.ElementeFuerAblaufVorbereiten();
  AusgabeMenueAktualisieren(false);
  // The background is built with the run flag off; only then is the window marked running.
  ablauf_.Laeuft = 0;
  ablauf_.AblaufhintergrundAufbauen();
  ablauf_.Laeuft = 1;
}

void Tgedit::ErstellungAbbrechen() {
  maus_.ErstellungAbbrechen();
  ablauf_.AuswahlAufheben();
}

void Tgedit::BereichsgrenzenUebernehmen() {
  // Applied as outside a run, whatever the window's run flag says; the flag stays as it was.
  const std::uint8_t laeuft = ablauf_.Laeuft;
  // Loading the range table and drawing the background see a stopped window.
  ablauf_.Laeuft = 0;
  ablauf_.BereichstabelleLaden();
  ablauf_.HintergrundZeichnen(ablauf_.HintergrundDC(), true);
  ablauf_.BereicheGeaendert = 1;
  ablauf_.BereicheUebernehmen();
  ablauf_.Laeuft = laeuft;
}

bool Tgedit::GanzeGruppeWaehlen() const {
  const Tebenenform* e = Ebenenfenster(haupt_);
  return e && e->GanzeGruppeWaehlen();
}

void Tgedit::MenuesAktualisieren() {
  // A window that outlives its main window (its destruction) has no menus to update.
  if (qubraform() == &haupt_) haupt_.UpdateMenuItems();
}

bool Tgedit::AktuelleGruppeSichtbar() const {
  const int g = ablauf_.AktuelleGruppe;
  return g >= 0 && g < ablauf_.Gruppen.Anzahl() &&
         ablauf_.Gruppen.ElementAls<TElementgruppe>(g)->Sichtbar != 0;
}

void Tgedit::BildzwischenspeicherUebernehmen(bool gepuffert) {
  ablauf_.Bildzwischenspeicher = gepuffert ? 1 : 0;
  // Switching the buffer rebuilds the work bitmap and redraws; Laeuft stays 0 afterwards.
  ablauf_.Laeuft = 0;
  ablauf_.ArbeitsbitmapNeu();
  ablauf_.NeuZeichnen();
}

bool Tgedit::Verborgen() const {
  const QWidget* w = parentWidget() ? parentWidget() : this;
  // A minimized frame or a zero height counts as hidden.
  return w->isMinimized() || height() == 0;
}

std::unique_ptr<gdi::DeviceContext> Tgedit::FensterDC() {
  // An empty window has no DC; callers get nullptr.
  if (width() <= 0 || height() <= 0) return nullptr;
  return std::make_unique<gdi::WindowDC>(*this);
}

void Tgedit::RechteckeKopieren(const QImage& bild, const std::vector<QRect>& rechtecke) {
  if (width() <= 0 || height() <= 0) return;
  copyRects(bild, rechtecke);
}

void Tgedit::JetztZeichnen() {
  if (ZeichnenGesperrt) return;
  {
    gdi::WindowDC dc(*this);
    ablauf_.FormPaint(dc);
  }
  // The scoped DC is released before validate and repaint run.
  validate();
  repaint();
}

void Tgedit::resizeEvent(QResizeEvent* event) {
  WindowSurface::resizeEvent(event);
  ablauf_.FormResize();
}

bool Tgedit::FormClose() {
  // The properties dialog still waits on a pick in this window.
  if (haupt_.Auswahlmodus != amKeiner) return false;
  // A running window may not close, except during a project change.
  if (ablauf_.Laeuft && !ProjektwechselLaeuft) {
    ui::informationBox(this, qs(Programmtitel),
                       QStringLiteral("Ausgabefenster dürfen nur geschlossen werden, wenn das "
                                      "Editieren der Animationselemente (Animation -> Editieren) "
                                      "eingeschaltet ist."));
    return false;
  }
  if (ablauf_.Elemente.Anzahl() > 0 && !ProjektwechselLaeuft) {
    const int antwort =
        ui::messageBox(this, qs(Programmtitel),
                       QStringLiteral("Möchten Sie das aktuelle Ausgabefenster separat speichern?"),
                       ui::Buttons::YesNoCancel, ui::Icon::Question);
    // Only No closes; Yes and Cancel keep the window. A confirmed close marks the project changed.
    if (antwort != ui::IDNO) return false;
    ProjektGeaendert = true;
  }
  std::error_code fehler;
  // The window's .tmp picture is removed; its .bmp is left.
  fs::remove(Bilddateiname(Fensternummer, ".tmp"), fehler);
  // No element of the closing window stays current in the editing.
  maus_.AktuellesElement = nullptr;
  // A chosen creation tool's screen cursor would outlive the window.
  if (WerkzeugeintragVon(maus_.Werkzeug)) BildschirmcursorSetzen(crStandard);
  maus_.Werkzeug = 0;
  AblageLoesen();
  // The menu bar is rebuilt, and no output window is active or current afterwards.
  haupt_.MenueleisteAufbauen(1);
  haupt_.AktivesAusgabefenster = -1;
  haupt_.AktuellesAusgabefenster = -1;
  TVerweisliste& liste = haupt_.AusgabefensterListe;
  if (const int i = liste.IndexVon(this); i >= 0) liste.Entfernen(i);
  // Runs through the remaining windows in list order. E.g. closing window 1 of 0, 1, 2 moves the
  // bild2 files to bild1 and makes window 2 number 1.
  for (int i = 0; i < liste.Anzahl(); ++i) {
    auto* f = dynamic_cast<Tgedit*>(liste.Element(i));
    if (!f) continue;
    if (f->Fensternummer > Fensternummer) {
      // Ascending order: the number below is free by the time a file moves into it.
      Umbenennen(Bilddateiname(f->Fensternummer, ".tmp"),
                 Bilddateiname(f->Fensternummer - 1, ".tmp"));
      Umbenennen(Bilddateiname(f->Fensternummer, ".bmp"),
                 Bilddateiname(f->Fensternummer - 1, ".bmp"));
      --f->Fensternummer;
    }
    // The save order closes its gap separately, since it can differ from the number.
    if (f->Speicherreihenfolge > Speicherreihenfolge) --f->Speicherreihenfolge;
  }
  // The menus of the remaining windows refresh once they exist.
  if (Tebenenform* e = Ebenenfenster(haupt_)) e->Aktualisieren();
  return true;
}

void Tgedit::closeEvent(QCloseEvent* event) {
  const bool zu = FormClose();
  // Also a window that has left the list: the overview lets go of its elements.
  UebersichtAktualisieren();
  // A refused close ignores the event, so the window stays open.
  if (zu)
    event->accept();
  else
    event->ignore();
}

void Tgedit::AblageLoesen() {
  // A pending cut from this window is dropped first.
  if (haupt_.Ausschneidefenster == &ablauf_) AusschneidenVerwerfen(*this);
  // Copies on the clipboard outlive their window; pasting gives them a window again.
  TObjektliste& ablage = haupt_.Elementablage;
  for (int i = 0; i < ablage.Anzahl(); ++i) {
    auto* e = ablage.ElementAls<TAnimationselement>(i);
    // Only the back pointer is cleared; the copies stay in the clipboard list.
    if (e->Fenster == static_cast<TElementfenster*>(this)) e->Fenster = nullptr;
  }
}

void Tgedit::AbsolutenNullpunktWaehlen() {
  // Selects tool 8 and shows the origin cursor for it.
  maus_.Werkzeug = 8;
  CursorZeigen(crNullpunkt);
}

// ---- Editing commands ----

void Tgedit::ElementeKopieren() { qubra::ElementeKopieren(maus_); }
void Tgedit::ElementeAusschneiden() { qubra::ElementeAusschneiden(maus_); }
void Tgedit::ElementeEinfuegen() { qubra::ElementeEinfuegen(maus_); }
void Tgedit::ElementeLoeschen() { qubra::ElementeLoeschen(maus_); }
void Tgedit::pmNachvorneClick() { qubra::pmNachvorneClick(maus_); }
void Tgedit::pmNachhintenClick() { qubra::pmNachhintenClick(maus_); }
void Tgedit::ZuGruppeVerschieben(std::int32_t gruppe) { qubra::ZuGruppeVerschieben(maus_, gruppe); }

// ---- What the editing uses of the window and the main window ----

bool Tgedit::Entwicklungsmodus() const { return haupt_.Entwicklungsmodus; }
std::uint8_t Tgedit::Auswahlmodus() const { return haupt_.Auswahlmodus; }
void Tgedit::AuswahlmodusSetzen(std::uint8_t modus) { haupt_.Auswahlmodus = modus; }
TObjektliste& Tgedit::Elementablage() { return haupt_.Elementablage; }
// Returned as references, so the editing changes the main window's fields directly.
const void*& Tgedit::Ausschneidefenster() { return haupt_.Ausschneidefenster; }
std::unique_ptr<TObjektliste>& Tgedit::Ausschneideliste() { return haupt_.Ausschneideliste; }

void Tgedit::CursorZeigen(int form) {
  // Shapes 0–4 are resize cursors; 3 and 4 share the backward diagonal.
  switch (form) {
    case 0:
      setCursor(Qt::SizeVerCursor);
      break;
    case 1:
      setCursor(Qt::SizeHorCursor);
      break;
    case 2:
      setCursor(Qt::SizeFDiagCursor);
      break;
    case 3:
    case 4:
      setCursor(Qt::SizeBDiagCursor);
      break;
    case crNullpunkt:
      BildschirmcursorSetzen(crNullpunkt);
      break;
    default:
      // Any other code resets both the widget cursor and the screen cursor.
      unsetCursor();
      BildschirmcursorSetzen(crStandard);
      break;
  }
}

void Tgedit::RechteckInvalidieren(const TRechteck& r, bool loeschen) {
  // The rectangle's edges are passed on as given.
  invalidateRect({r.left, r.top, r.right, r.bottom}, loeschen);
}

void Tgedit::AufFensterKopieren(const TRechteck& r) {
  if (ZeichnenGesperrt || width() <= 0 || height() <= 0) return;
  gdi::WindowDC dc(*this);
  // Copies the same rectangle from the work bitmap to the same place on the window.
  dc.bitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, ablauf_.ArbeitsDC(), r.left, r.top,
            gdi::Rop3::SrcCopy);
}

void Tgedit::Piepen() { ui::messageBeep(0); }

void Tgedit::Meldung(const std::string& text) {
  ui::informationBox(this, qs(Programmtitel), qs(text));
}

// ---- Events ----

namespace {

unsigned Umschaltzustand(Qt::KeyboardModifiers m) {
  unsigned u = 0;
  // Maps the Qt modifiers onto the editing's shift-state bits.
  if (m & Qt::ShiftModifier) u |= ssUmschalt;
  if (m & Qt::ControlModifier) u |= ssStrg;
  if (m & Qt::AltModifier) u |= ssAlt;
  return u;
}

TMaustaste Taste(Qt::MouseButton b) {
  if (b == Qt::RightButton) return TMaustaste::Rechts;
  if (b == Qt::LeftButton) return TMaustaste::Links;
  // Any other button counts as the middle one.
  return TMaustaste::Mitte;
}

int Tastencode(int qt) {
  switch (qt) {
    case Qt::Key_Left:
      return vkLinks;
    case Qt::Key_Up:
      return vkOben;
    case Qt::Key_Right:
      return vkRechts;
    case Qt::Key_Down:
      return vkUnten;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Escape:
      return vkEscape;
    default:
      // Other keys pass on with their Qt code.
      return qt;
  }
}

}  // namespace

TPunkt Tgedit::Mausort(const QMouseEvent* event) const {
  const QPoint p = event->position().toPoint();
  // Unconfined, the point may lie outside the window. Confined, e.g. x=−5 becomes 0 and x=width+3
  // becomes width−1.
  if (!begrenzt_) return {p.x(), p.y()};
  return {std::clamp(p.x(), 0, std::max(width() - 1, 0)),
          std::clamp(p.y(), 0, std::max(height() - 1, 0))};
}

void Tgedit::mousePressEvent(QMouseEvent* event) {
  // The button, the point and the modifiers go to the editing; begrenzt_ decides whether Mausort
  // confines the point.
  maus_.FormMouseDown(Taste(event->button()), Mausort(event), Umschaltzustand(event->modifiers()));
  event->accept();
}

void Tgedit::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click arrives as this event: the command first, then the
  // press, which finds the double click noted.
  if (event->button() == Qt::LeftButton) maus_.FormDblClick();
  mousePressEvent(event);
}

void Tgedit::mouseMoveEvent(QMouseEvent* event) {
  maus_.FormMouseMove(Mausort(event));
  event->accept();
}

void Tgedit::mouseReleaseEvent(QMouseEvent* event) {
  const TPunkt p = Mausort(event);
  maus_.FormMouseUp(Taste(event->button()), p);
  // The confinement ends with the left release, whatever the editing made of it.
  if (event->button() == Qt::LeftButton) begrenzt_ = false;
  event->accept();
}

void Tgedit::contextMenuEvent(QContextMenuEvent* event) {
  // The right press opened the popup or the options already.
  event->accept();
}

void Tgedit::keyPressEvent(QKeyEvent* event) {
  // taste_ holds the event during the call, so the Hauptfenster* handlers can forward it; the
  // rollback restores it afterwards.
  const QScopedValueRollback<QKeyEvent*> inHand(taste_, event);
  // A key the editing took is not looked at further.
  if (maus_.FormKeyDown(Tastencode(event->key()), Umschaltzustand(event->modifiers()))) {
    event->accept();
    return;
  }
  // The main window takes the event's text; the editing sees plain ASCII only.
  const QString text = event->text();
  // A non-ASCII character arrives as '\0'. Keys with no text, or with several characters, produce
  // no key press.
  if (text.size() == 1)
    maus_.FormKeyPress(text[0].unicode() < 128 ? static_cast<char>(text[0].unicode()) : '\0');
  event->accept();
}

void Tgedit::keyReleaseEvent(QKeyEvent* event) {
  const QScopedValueRollback<QKeyEvent*> inHand(taste_, event);
  maus_.FormKeyUp(Tastencode(event->key()), Umschaltzustand(event->modifiers()));
  event->accept();
}

void Tgedit::HauptfensterTasteRunter(int, unsigned) {
  // Outside a key event there is nothing to forward.
  if (taste_) haupt_.FormKeyDown(taste_);
}

void Tgedit::HauptfensterTastendruck(char zeichen) {
  // Without a current event the character alone is passed on.
  haupt_.FormKeyPress(taste_ ? taste_->text() : QString(QLatin1Char(zeichen)));
}

void Tgedit::HauptfensterTasteHoch(int, unsigned) {
  if (taste_) haupt_.FormKeyUp(taste_);
}

void Tgedit::childEvent(QChildEvent* event) {
  // Key preview: the window sees the keys of its controls (sliders) first.
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
  WindowSurface::childEvent(event);
}

bool Tgedit::eventFilter(QObject* objekt, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* taste = static_cast<QKeyEvent*>(event);
    const QScopedValueRollback<QKeyEvent*> inHand(taste_, taste);
    // Takes the same path as keyPressEvent, so the editing sees a control's key first.
    if (maus_.FormKeyDown(Tastencode(taste->key()), Umschaltzustand(taste->modifiers())))
      return true;
    const QString text = taste->text();
    if (text.size() == 1)
      maus_.FormKeyPress(text[0].unicode() < 128 ? static_cast<char>(text[0].unicode()) : '\0');
    // The control alone gets the key: one it leaves does not go on to the window, which has
    // seen it already (a run-control key must act once).
    static_cast<QObject*>(objekt)->event(event);
    event->accept();
    return true;
  }
  // Other events go to the base filter.
  return WindowSurface::eventFilter(objekt, event);
}

Tgedit* NeuesAusgabefenster(THauptfenster& form) {
  auto* f = new Tgedit(form);
  // Shows the MDI subwindow the constructor created.
  f->parentWidget()->show();
  return f;
}

void mNeuesAusgabefenster1Click(THauptfenster& form) {
  Tgedit* f = NeuesAusgabefenster(form);
  // The new window follows the main window's buffer setting, and the menu check mark is set to
  // match.
  if ((f->Ablauf().Bildzwischenspeicher != 0) != form.Bildzwischenspeicher)
    f->BildzwischenspeicherUebernehmen(form.Bildzwischenspeicher);
  if (form.Menueleiste) {
    form.Menueleiste->Modell().Punkt("mBildzwischenspeicher").checked = form.Bildzwischenspeicher;
    form.Menueleiste->Abgleichen();
  }
  f->AusgabefensterOptionen();
}

void AusgabefensterAnbinden(THauptfenster& form) {
  // The element code reaches the main window's list and settings through these pointers, so they
  // are valid only while form exists.
  Elementhauptfenster.Ausgabefenster = &form.AusgabefensterListe;
  Elementhauptfenster.Auswahlmodus = &form.Auswahlmodus;
  Elementhauptfenster.Bildzwischenspeicher = &form.Bildzwischenspeicher;
  Elementhauptfenster.Elementnamenfarbe = &form.Elementnamenfarbe;
  Elementhauptfenster.Markenfarbe = &form.Markenfarbe;
  Elementhauptfenster.KernLaeuft = &form.Lauf().KernLaeuft;
  Elementhauptfenster.AusschneidenVerwerfen = [&form] {
    form.Ausschneidefenster = nullptr;
    form.Ausschneideliste.reset();
  };
  // A static pointer lets the captureless lambda reach the main window; the latest call wins.
  static THauptfenster* haupt = nullptr;
  haupt = &form;
  Graphenhauptfenster.DatenImmerZeichnen = [] {
    return haupt->Menueleiste &&
           haupt->Menueleiste->Modell().Punkt("mgraphendatenimmerzeichnen").checked;
  };
  // The drawing kinds beyond the four basic shapes: only an armed creation tool asks for one.
  GeditMausErweiterungen.ElementErzeugen = [](std::uint8_t typ, TPunkt p1, TPunkt p2, TFarbe lf,
                                              TFarbe ff, TElementfenster* f) {
    // Types outside etVideo..etBenutzerBitmap give no element.
    if (typ < etVideo || typ > etBenutzerBitmap) return std::unique_ptr<TAnimationselement>();
    return ElementErzeugen(typ, p1, p2, lf, ff, true, f);
  };
  GeditMausErweiterungen.Ausdehnung = Ziehausdehnung;
  GeditMausErweiterungen.ReihenvektorAusdehnung = [](const TAnimationselement& e) {
    const auto* r = dynamic_cast<const TReihenvektor*>(&e);
    // An element that is not a TReihenvektor gets a margin of 10 on each side.
    if (!r) return TRechteck{10, 10, 10, 10};
    const std::int32_t a = r->UrsprungX, b = r->UrsprungY;
    // Each side reaches at least 10 beyond the origin. E.g. origin (4, −20) with a 30×8 tip image
    // gives left 10, top 20, right 34 and bottom 10.
    return TRechteck{std::max(10, -a), std::max(10, -b), std::max(10, a + r->SpitzenbildBreite),
                     std::max(10, b + r->SpitzenbildHoehe)};
  };
  GeditMausErweiterungen.ReihenvektorVerschieben = [](TAnimationselement& e, std::int32_t dx,
                                                      std::int32_t dy) {
    if (auto* r = dynamic_cast<TReihenvektor*>(&e)) r->MitVerschieben(dx, dy);
  };
  GeditMausErweiterungen.PunktlagenUebernehmen = [](TAnimationselement& e) {
    if (auto* r = dynamic_cast<TReihenvektor*>(&e)) r->PunktlagenUebernehmen();
  };
  GeditErweiterungen.SkalaBezugAktualisieren = [](TAnimationselement& e) {
    if (auto* skala = dynamic_cast<TSkala*>(&e)) skala->BezugAktualisieren();
  };
  ElementablageErweiterungen.SkalaBezugsname = [](TAnimationselement& e) -> std::string* {
    auto* skala = dynamic_cast<TSkala*>(&e);
    return skala ? &skala->Bezugsname : nullptr;
  };
  GeditErweiterungen.BalkenfarbeSetzen = [](TAnimationselement& e, TFarbe farbe) {
    if (auto* b = dynamic_cast<TBalkendarstellung*>(&e)) b->Balkenfarbe = farbe;
  };
  GraphenfensterAnbinden();
  GeditVideosAnbinden();
  SchieberleistenAnbinden();
  // This sets the output-window hook the tidy-up calls.
  AusgabefensterBereinigen = AusgabefensterVariablenBereinigen;
  ErzeugungsbefehleAnbinden(form);
  AusgabefensterAktivierungVerfolgen(form);
  GeditbefehleAnbinden(form);
  AusgabebefehleAnbinden(form);
  EbenenfensterAnbinden(form);
  NeueElementeAnbinden(form);
  ElementuebersichtAnbinden(form);
  // Both new-window menu items run the same handler.
  if (form.Menueleiste)
    for (const char* punkt : {"mNeuesAusgabefenster1", "mNeuesAusgabefenster2"})
      QObject::connect(form.Menueleiste->Aktion(punkt), &QAction::triggered, &form,
                       [&form] { mNeuesAusgabefenster1Click(form); });
}

}  // namespace qubra
