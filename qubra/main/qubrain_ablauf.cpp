// The main window's tool bar and its side of run control: the tool buttons, the run-control
// buttons and the speed track bar, their commands through the run logic's guard, and what the
// run logic asks of the window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <span>

#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/main/werkzeugleiste.h"
#include "qubra/main/werkzeugsymbole.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

namespace qubra {

namespace ui = platform::ui;

namespace {

using platform::ui::qs;

// Splits a hint at its first '|': the part before it becomes the tooltip and the rest the status
// tip. For example, "Pause|" gives the tooltip "Pause" and an empty status tip, and "a|b|c" gives
// "a" and "b|c". A null widget is ignored, so a name that finds no widget is harmless.
void hinweisSetzen(QWidget* w, const QString& hinweis) {
  if (!w) return;
  w->setToolTip(hinweis.section(QLatin1Char('|'), 0, 0));
  w->setStatusTip(hinweis.section(QLatin1Char('|'), 1));
}

// Buttons that a bevel separates from the one before them.
bool NachTrenner(std::string_view knopf) {
  // A separator is added before exactly these five names. Any other name is placed directly after
  // the previous item.
  for (const char* n : {"bmodus", "bAndereFenster", "bEbenenGruppen", "bdrucken", "bausschneiden"})
    if (knopf == n) return true;
  return false;
}

// The window and layer buttons, which have no menu twin.
void (Tqubraform::*Fensterknopf(std::string_view knopf))() {
  // Maps the button names to member functions. A name that is not in this table gets nullptr, and
  // such a button is created without any click handler.
  constexpr std::pair<std::string_view, void (Tqubraform::*)()> kKnoepfe[] = {
      {"bAndereFenster", &Tqubraform::bAndereFensterClick},
      {"bAusgabefensterVorher", &Tqubraform::bAusgabefensterVorherClick},
      {"bAusgabefensterNachher", &Tqubraform::bAusgabefensterNachherClick},
      {"bEbenenGruppen", &Tqubraform::bEbenenGruppenClick},
      {"bEbenenGruppeHoch", &Tqubraform::bEbenenGruppeHochClick},
      {"bEbenenGruppeRunter", &Tqubraform::bEbenenGruppeRunterClick},
  };
  for (const auto& [name, klick] : kKnoepfe)
    if (name == knopf) return klick;
  return nullptr;
}

}  // namespace

// Builds the bar in three blocks: the front buttons, a separator, the run-control group, another
// separator, then the back buttons. The tool bar named "Werkzeugleiste" must already exist,
// because it is used without a null check.
void Tqubraform::WerkzeugleisteAufbauen() {
  auto* leiste = findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
  auto knoepfe = [&](std::span<const TWerkzeugknopf> liste) {
    for (const TWerkzeugknopf& k : liste) {
      if (NachTrenner(k.name)) leiste->addSeparator();
      auto* b = new QToolButton(leiste);
      b->setObjectName(qs(std::string(k.name)));
      b->setCheckable(k.umschaltbar);
      const QString hinweis = qs(std::string(k.hinweis));
      b->setText(hinweis.section(QLatin1Char('|'), 0, 0));
      b->setIcon(Werkzeugsymbol(k.name));  // the text stays as the tooltip
      hinweisSetzen(b, hinweis);
      leiste->addWidget(b);
      // A button with a menu twin goes through WerkzeugknopfClick. The entry k is captured by
      // reference, so the lists returned by WerkzeugknoepfeVorne and WerkzeugknoepfeHinten must
      // live as long as the buttons do.
      if (!k.zwilling.empty())
        connect(b, &QToolButton::clicked, this, [this, &k] { WerkzeugknopfClick(k); });
      else if (void(Tqubraform::*klick)() = Fensterknopf(k.name))
        connect(b, &QToolButton::clicked, this, [this, klick] { (this->*klick)(); });
    }
  };
  knoepfe(WerkzeugknoepfeVorne());
  leiste->addSeparator();
  AblaufsteuerungAufbauen();
  leiste->addSeparator();
  knoepfe(WerkzeugknoepfeHinten());
}

// Zwilling chooses the menu item from the button, the development mode and the kind of the active
// subwindow, using 0 when there is none. An empty choice triggers nothing, but the button is still
// redrawn from the model.
void Tqubraform::WerkzeugknopfClick(const TWerkzeugknopf& knopf) {
  QMdiSubWindow* aktiv = mdi_->currentSubWindow();
  const std::string_view punkt =
      Zwilling(knopf, Entwicklungsmodus, aktiv ? FensterartVon(aktiv) : std::uint8_t{0});
  if (QAction* a = punkt.empty() ? nullptr : Menueleiste->Aktion(punkt)) a->trigger();
  // A button that toggled itself shows what the menu state made of the command.
  KnopfZeigen(std::string(knopf.name));
}

// Creates the run-control buttons, the speed bar and its labels. It then routes every click
// through Befehl so that a command can wait or be refused.
void Tqubraform::AblaufsteuerungAufbauen() {
  auto* leiste = findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
  auto knopf = [&](QToolButton*& b, const char* name, const QString& hinweis, bool umschaltbar) {
    b = new QToolButton(leiste);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(umschaltbar);
    b->setText(hinweis.section(QLatin1Char('|'), 0, 0));
    b->setIcon(Werkzeugsymbol(name));  // the text stays as the tooltip
    hinweisSetzen(b, hinweis);
    leiste->addWidget(b);
  };
  // Each hint ends in '|', so these buttons get a tooltip and an empty status tip.
  knopf(boriginal, "boriginal", QStringLiteral("Modus: Original|"), true);
  knopf(breproduktion, "breproduktion", QStringLiteral("Modus: Reproduktion|"), true);
  knopf(bmodell, "bmodell", QStringLiteral("Modus: Modell|"), true);
  knopf(berneutstarten, "berneutstarten", QStringLiteral("Projekt aktivieren|"), false);
  knopf(bstart, "bstart", QStringLiteral("Ablauf-Steuerung|"), true);
  knopf(bpause, "bpause", QStringLiteral("Pause|"), true);
  knopf(beinzelschritt, "beinzelschritt", QStringLiteral("Einzelschritt|"), false);
  knopf(bstop, "bstop", QStringLiteral("Stop|"), false);
  // The three mode buttons form an exclusive group, so checking one unchecks the others.
  // Reproduction starts checked, and this is done before any click handler is connected.
  auto* gruppe = new QButtonGroup(this);
  gruppe->setExclusive(true);
  for (QToolButton* b : {boriginal, breproduktion, bmodell}) gruppe->addButton(b);
  breproduktion->setChecked(true);

  sgeschwindigkeit = new QSlider(Qt::Horizontal, leiste);
  sgeschwindigkeit->setObjectName(QStringLiteral("sgeschwindigkeit"));
  // Range 10 to 30, starting at 20. This is the same value that Geschwindigkeitsposition reports
  // before the bar exists.
  sgeschwindigkeit->setRange(10, 30);
  sgeschwindigkeit->setValue(20);
  // At its own width the bar keeps its buttons in place at every window width.
  sgeschwindigkeit->setSizePolicy(QSizePolicy::Fixed,
                                  sgeschwindigkeit->sizePolicy().verticalPolicy());
  hinweisSetzen(sgeschwindigkeit, QStringLiteral("Reproduktions-Geschwindigkeit|"));
  lfaktor = new QLabel(QStringLiteral("Faktor:"), leiste);
  lfaktor->setObjectName(QStringLiteral("lfaktor"));
  lgeschwindigkeit = new QLabel(qs(GeschwindigkeitText(20)), leiste);
  lgeschwindigkeit->setObjectName(QStringLiteral("lgeschwindigkeit"));
  leiste->addWidget(lfaktor);
  leiste->addWidget(sgeschwindigkeit);
  leiste->addWidget(lgeschwindigkeit);

  // The widgets toggle themselves; the menu state keeps what they show. A click whose command
  // waits, or is refused, shows the state of the model meanwhile.
  auto verbinden = [this](QToolButton* b, std::function<void()> befehl) {
    // The checked state is read after Qt has already toggled the button, so unten is the state the
    // user asked for. For example, clicking an unchecked bpause gives unten = true.
    connect(b, &QToolButton::clicked, this, [this, b, befehl] {
      const std::string name = b->objectName().toStdString();
      const bool unten = b->isChecked();
      // Befehl returns whether the command ran at once. The deferred part writes the requested
      // state into the model first and then redraws, so the model stays the single source of what
      // the button shows.
      const bool sofort = Befehl(name, [this, b, name, unten, befehl] {
        if (b->isCheckable()) {
          Menueleiste->Modell().Knopf(name).down = unten;
          KnopfZeigen(name);
        }
        befehl();
      });
      // When the command waits or is refused, the button's own toggle is undone by redrawing it
      // from the model's current state.
      if (!sofort) KnopfZeigen(name);
    });
  };
  // The mode numbers do not follow the button order: original is 0, model is 1 and reproduction is
  // 2.
  verbinden(boriginal, [this] { lauf_.ModusknopfClick(0); });
  verbinden(breproduktion, [this] { lauf_.ModusknopfClick(2); });
  verbinden(bmodell, [this] { lauf_.ModusknopfClick(1); });
  verbinden(berneutstarten, [this] { lauf_.mErneutstartenClick(); });
  verbinden(bstart, [this] { lauf_.bstartClick(); });
  verbinden(bpause, [this] { lauf_.bpauseClick(); });
  verbinden(beinzelschritt, [this] { lauf_.beinzelschrittClick(); });
  verbinden(bstop, [this] { lauf_.bstopClick(); });
  connect(sgeschwindigkeit, &QSlider::valueChanged, this, [this] { sgeschwindigkeitChange(); });

  // Connects each menu item to its handler through a member-function pointer. Aktion(name) must
  // find the item for the connection to take effect.
  auto menue = [this](const char* name, void (Tqubraform::*befehl)()) {
    connect(Menueleiste->Aktion(name), &QAction::triggered, this,
            [this, befehl] { (this->*befehl)(); });
  };
  menue("mstart_original", &Tqubraform::mstart_originalClick);
  menue("mstart_modell", &Tqubraform::mstart_modellClick);
  menue("mstart_reproduktion", &Tqubraform::mstart_reproduktionClick);
  menue("mErneutstarten", &Tqubraform::mErneutstartenClick);
}

void Tqubraform::sgeschwindigkeitChange() {
  // The label follows the bar at once, while the run logic is told only through Befehl.
  lgeschwindigkeit->setText(qs(GeschwindigkeitText(sgeschwindigkeit->value())));
  // The position is read when the command runs, so a waiting command sends the latest one.
  Befehl("sgeschwindigkeit", [this] { lauf_.sgeschwindigkeitChange(); });
}

void Tqubraform::WMTaste(msg::WPARAM taste) {
  // Only the low 16 bits of the key word are used. For example, 0x1000D gives 13, which is Return.
  const int code = static_cast<int>(taste & 0xFFFF);
  Befehl("Taste", [this, code] { lauf_.WMTaste(code); });
}

namespace {

// The run-control key code of a Qt key; 0 for the others.
int Tastencode(int taste) {
  // Return and Enter both give 13, Shift gives 16, Escape 27 and Space 32. Every other key gives
  // 0, which FormKeyDown drops.
  switch (taste) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    default:
      return 0;
  }
}

bool IstEditierkuerzel(const QKeyEvent* e) {
  // The mask covers only Ctrl, Shift and Alt, and of these only Ctrl and Shift may be held.
  // Ctrl+Shift+E matches, Ctrl+Shift+Alt+E does not, and Meta is not checked.
  return e->key() == Qt::Key_E &&
         (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
             (Qt::ControlModifier | Qt::ShiftModifier);
}

}  // namespace

void Tqubraform::FormKeyDown(QKeyEvent* taste) {
  // Keys do nothing while a selection mode is set or while there is no core window.
  if (Auswahlmodus != 0 || KernFenster == 0) return;
  // Auto-repeats are dropped, so holding Space sends one code rather than a stream of them.
  if (const int code = Tastencode(taste->key()); code != 0 && !taste->isAutoRepeat())
    WMTaste(static_cast<msg::WPARAM>(code));
}

void Tqubraform::FormKeyPress(const QString& text) {
  // The character, when CP1252 has it, goes to the core program.
  if (Auswahlmodus != 0 || text.size() != 1 || KernFenster == 0) return;
  // Anything that does not give exactly one nonzero byte is dropped. That includes characters
  // CP1252 lacks and multi-character text.
  const std::string zeichen = platform::cp1252::fromUtf8(text.toStdString(), 0);
  if (zeichen.size() != 1 || zeichen[0] == 0) return;
  // The character is sent directly with KernSenden, not through Befehl. The cast through unsigned
  // char keeps a byte such as 0xE4 at 228 rather than letting it become negative.
  lauf_.KernSenden(wm_kern_taste_gedrueckt,
                   static_cast<msg::WPARAM>(static_cast<unsigned char>(zeichen[0])));
}

void Tqubraform::FormKeyUp(QKeyEvent* taste) {
  // The shortcut acts only on release, in development mode, during a run, and never on an
  // auto-repeat.
  if (KernFenster == 0 || !Entwicklungsmodus || !IstEditierkuerzel(taste) || taste->isAutoRepeat())
    return;
  // The order matters here: the stop button is shown pressed, the run is stopped, and only then is
  // the edit-mode menu command triggered.
  Befehl("Editierkuerzel", [this] {
    KnopfSetzen("bstop", true);
    lauf_.bstopClick();
    // The output windows go into edit mode through the menu command.
    if (QAction* a = Menueleiste->Aktion("mEditieren")) a->trigger();
  });
}

void Tqubraform::keyPressEvent(QKeyEvent* event) {
  // Every key press reaches both handlers: first the control-key path, then the character path.
  // After that, the base class gets the event.
  FormKeyDown(event);
  FormKeyPress(event->text());
  QMainWindow::keyPressEvent(event);
}

void Tqubraform::keyReleaseEvent(QKeyEvent* event) {
  FormKeyUp(event);
  QMainWindow::keyReleaseEvent(event);
}

bool Tqubraform::eventFilter(QObject* watched, QEvent* event) {
  // During a run Ctrl+Shift+E acts once, on release: its menu shortcut stays out.
  if (event->type() == QEvent::ShortcutOverride && KernFenster != 0 && Entwicklungsmodus &&
      IstEditierkuerzel(static_cast<QKeyEvent*>(event))) {
    // Accepting the override makes Qt deliver the key as a normal key instead of firing the menu
    // shortcut. Returning true ends this event here, and the release then reaches FormKeyUp.
    event->accept();
    return true;
  }
  // Outside edit mode the arrows step the speed bar: Left and Up one line step down, Right and
  // Down one up.
  if (watched == sgeschwindigkeit && event->type() == QEvent::KeyPress && !Editiermodus &&
      Auswahlmodus == 0) {
    const int taste = static_cast<QKeyEvent*>(event)->key();
    // The step is one singleStep. QSlider clamps setValue to 10 to 30, so Left at 10 leaves the
    // value unchanged and emits no valueChanged.
    const int schritt = taste == Qt::Key_Left || taste == Qt::Key_Up      ? -1
                        : taste == Qt::Key_Right || taste == Qt::Key_Down ? 1
                                                                          : 0;
    if (schritt != 0) {
      sgeschwindigkeit->setValue(sgeschwindigkeit->value() +
                                 schritt * sgeschwindigkeit->singleStep());
      return true;
    }
  }
  // sgeschwindigkeitKeyDown: in edit mode the keys belong to the active output window.
  if (watched == sgeschwindigkeit && event->type() == QEvent::KeyPress && Editiermodus &&
      AktivesAusgabefenster >= 0 && AktivesAusgabefenster < AusgabefensterListe.Anzahl()) {
    if (auto* f = dynamic_cast<QWidget*>(AusgabefensterListe.Element(AktivesAusgabefenster))) {
      // A copy is sent because the original stays with Qt's current dispatch. sendEvent is
      // synchronous, so the copy can be freed as soon as it returns. If the list entry is not a
      // QWidget, the key falls through to the base class.
      const std::unique_ptr<QEvent> kopie(event->clone());
      QApplication::sendEvent(f, kopie.get());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

std::vector<TAusgabefensterAblauf*> Tqubraform::AblaufFenster() const {
  // Returns the run-capable output windows in list order and skips entries of other types.
  std::vector<TAusgabefensterAblauf*> r;
  for (int i = 0; i < AusgabefensterListe.Anzahl(); ++i)
    if (auto* f = dynamic_cast<TAusgabefensterAblauf*>(AusgabefensterListe.Element(i)))
      r.push_back(f);
  return r;
}

// ---- What the run logic asks of the window ----

int Tqubraform::Geschwindigkeitsposition() const {
  return sgeschwindigkeit ? sgeschwindigkeit->value() : 20;
}

void Tqubraform::Statustext(const std::string& text) {
  // Writes to the first status panel, and only when that panel exists.
  if (QLabel* panel = Statuszeile(0)) panel->setText(qs(text));
}

TMenuemodell& Tqubraform::Menuemodell() { return Menueleiste->Modell(); }

void Tqubraform::MenuesAbgleichen() { Menueleiste->Abgleichen(); }

// Applies the model's state to the named widget. A name with no widget changes nothing, although
// the model is still queried.
void Tqubraform::KnopfZeigen(const std::string& name) {
  const TKnopfzustand& z = Menueleiste->Modell().Knopf(name);
  auto* w = findChild<QWidget*>(qs(name));
  if (!w) return;
  w->setEnabled(z.enabled);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // The blocker keeps the state change from emitting toggled and related signals, so showing a
    // state never starts a command.
    const QSignalBlocker sperre(b);
    // Checkable buttons show the down flag as checked. Plain buttons show it only as a pressed
    // look.
    if (b->isCheckable())
      b->setChecked(z.down);
    else
      b->setDown(z.down);
  }
  // The start button's icon follows the current run image every time it is redrawn.
  if (w == bstart) bstart->setIcon(Ablaufsymbol(Ablaufbild));
  // The labels of the speed track bar follow it.
  if (w == sgeschwindigkeit)
    for (QLabel* l : {lfaktor, lgeschwindigkeit}) l->setEnabled(z.enabled);
}

void Tqubraform::Hinweis(const std::string& name, const std::string& hinweis) {
  hinweisSetzen(findChild<QWidget*>(qs(name)), qs(hinweis));
}

int Tqubraform::Meldung(const std::string& text, ui::Buttons knoepfe, ui::Icon symbol) {
  return ui::messageBox(this, qs(Programmtitel), qs(text), knoepfe, symbol);
}

void Tqubraform::Warnung() { WarnungMelden(this, 0); }

TAusgabefensterAblauf* Tqubraform::AktivesAblauffenster() const {
  // Prefers the active output window and falls back to the current one. It returns nullptr for an
  // index out of range or for a window that is not run-capable.
  const int index = AktivesAusgabefenster >= 0 ? AktivesAusgabefenster : AktuellesAusgabefenster;
  return index >= 0 && index < AusgabefensterListe.Anzahl()
             ? dynamic_cast<TAusgabefensterAblauf*>(AusgabefensterListe.Element(index))
             : nullptr;
}

TEingabefenster* Tqubraform::Eingabefenster(TEingabe welches) const {
  QWidget* w = nullptr;
  // Maps each input kind to its window. The cast gives nullptr if that window is unset or is not
  // an input window.
  switch (welches) {
    case TEingabe::Bereichsgrenzen:
      w = Bereichsgrenzenfenster;
      break;
    case TEingabe::Startwerte:
      w = Startwertefenster;
      break;
    case TEingabe::Editor:
      w = Editorfenster;
      break;
    case TEingabe::Erweiterung:
      w = Erweiterungsfenster;
      break;
  }
  return dynamic_cast<TEingabefenster*>(w);
}

}  // namespace qubra
