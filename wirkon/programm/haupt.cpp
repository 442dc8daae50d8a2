/*
 * Runs the editor's main frame. It holds an MDI area for the child windows, a frame menu bar that
 * shows the active child's own menus, a native message window and a one-second timer. The
 * connection hooks stored by VerbindungSetzen are called from outside events: the timer calls
 * Finder, the native window passes qubra's message to QubraMeldung, and closing calls Schliessen.
 * Closing asks DarfSchliessen first unless AussenBeenden started it, and Geschlossen then runs
 * queued. ErstesZeigen runs queued once, after the first show.
 */
#include "wirkon/programm/haupt.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "platform/messages/window.h"
#include "platform/ui/menutest.h"
#include "wirkon/programm/verbindung.h"

namespace wirkon::programm {

namespace msg = platform::messages;

namespace {

// The menu bar a child window brings along (a direct child of it).
QMenuBar* EigeneMenueleiste(QWidget* kind) {
  // Only a menu bar that is a direct child counts, so bars nested deeper inside the child's
  // widgets are ignored. A null child gives null.
  return kind ? kind->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

THauptfenster::THauptfenster(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Hauptfenster"));
  setWindowTitle(QString::fromLatin1(kHauptfensterTitel));
  Mdi = new QMdiArea(this);
  Mdi->setObjectName(QStringLiteral("Mdi"));
  setCentralWidget(Mdi);

  DateiMenue = new QMenu(QStringLiteral("&Datei"), this);
  BeendenAktion = DateiMenue->addAction(QStringLiteral("&Beenden"));
  connect(BeendenAktion, &QAction::triggered, this, &QWidget::close);

  QUBRA_Finder = new QTimer(this);
  QUBRA_Finder->setObjectName(QStringLiteral("QUBRA_Finder"));
  QUBRA_Finder->setInterval(1000);
  connect(QUBRA_Finder, &QTimer::timeout, this, [this] {
    // The hook is read on every tick, so one stored later by VerbindungSetzen is used from then
    // on. Until then the ticks do nothing.
    if (verbindung_.Finder) verbindung_.Finder();
  });

  connect(Mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    // Another top-level window taking the focus keeps the menus as they are.
    if (!w && Mdi->currentSubWindow()) return;
    MenuesZusammenfuehren();
  });
  // Called once here so that the frame's Datei menu is present before any child window exists.
  MenuesZusammenfuehren();

  resize(780, 560);
  if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
    const QRect r = bildschirm->availableGeometry();
    // Centres the window on the primary screen's usable area. This comes after resize because the
    // centre depends on the size.
    move(r.center() - rect().center());
  }

  handle_ = msg::createWindow(kHauptfensterKlasse, kHauptfensterTitel,
                              [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM l) {
                                return Fensterprozedur(m, w, l);
                              });
  // The timer starts only after the native window exists.
  QUBRA_Finder->start();
}

THauptfenster::~THauptfenster() {
  if (handle_) msg::destroyWindow(handle_);
}

void THauptfenster::VerbindungSetzen(TVerbindungsaufrufe aufrufe) {
  verbindung_ = std::move(aufrufe);
  // Erstellt runs right after the hooks are stored, so it can already rely on them.
  if (verbindung_.Erstellt) verbindung_.Erstellt();
}

msg::LRESULT THauptfenster::Fensterprozedur(msg::UINT m, msg::WPARAM w, msg::LPARAM) {
  switch (m) {
    case msg::WM_CLOSE:
      // As "&Beenden"; queued, so that the sender is answered before the frame goes.
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
      return 0;
    case wm_wirkon_qubra_fenster:
      // The WPARAM is passed on to the hook as it came.
      if (verbindung_.QubraMeldung) verbindung_.QubraMeldung(w);
      return 0;
    default: {
      // Tests of the whole program name menu items.
      msg::LRESULT ergebnis = 0;
      platform::ui::menuTestMessage(this, m, ergebnis);
      return ergebnis;
    }
  }
}

QMdiSubWindow* THauptfenster::KindHinzufuegen(QWidget* kind) {
  auto* fenster = Mdi->addSubWindow(kind);
  // The child's own bar is hidden so that its menus appear only once, in the frame's bar, through
  // MenuesZusammenfuehren.
  if (QMenuBar* leiste = EigeneMenueleiste(kind)) leiste->hide();
  return fenster;
}

void THauptfenster::KindZeigen(QWidget* kind) {
  for (QMdiSubWindow* w : Mdi->subWindowList()) {
    // A widget that the MDI area does not hold is ignored.
    if (w->widget() != kind) continue;
    if (w->isMinimized()) w->showNormal();
    w->show();
    Mdi->setActiveSubWindow(w);
    return;
  }
}

void THauptfenster::MenuesZusammenfuehren() {
  QMdiSubWindow* aktiv = Mdi->activeSubWindow();
  QMenuBar* kindleiste = EigeneMenueleiste(aktiv ? aktiv->widget() : nullptr);
  QList<QAction*> kindmenues;
  if (kindleiste) kindmenues = kindleiste->actions();
  QMenuBar* leiste = menuBar();
  leiste->clear();
  bool ersetzt = false;
  // A child menu with the same text as the frame's Datei menu takes its place. Otherwise Datei
  // comes first, followed by the child's menus in their order.
  for (QAction* k : kindmenues) ersetzt = ersetzt || k->text() == DateiMenue->title();
  if (!ersetzt) leiste->addMenu(DateiMenue);
  for (QAction* k : kindmenues) leiste->addAction(k);
}

void THauptfenster::AussenBeenden() {
  // Setting the flag first makes closeEvent skip the DarfSchliessen check.
  aussenEnde_ = true;
  close();
}

void THauptfenster::closeEvent(QCloseEvent* e) {
  // Only a close that AussenBeenden did not start can be refused, and only when DarfSchliessen is
  // set and returns false.
  if (!aussenEnde_ && DarfSchliessen && !DarfSchliessen()) {
    e->ignore();
    return;
  }
  QUBRA_Finder->stop();
  if (verbindung_.Schliessen) verbindung_.Schliessen();
  e->accept();
  // Queued so that Geschlossen runs after the close event has finished.
  if (Geschlossen)
    QMetaObject::invokeMethod(
        this, [this] { Geschlossen(); }, Qt::QueuedConnection);
}

void THauptfenster::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // gezeigt_ limits this to the first show. The hook is checked again when the queued call runs.
  if (gezeigt_) return;
  gezeigt_ = true;
  if (ErstesZeigen)
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (ErstesZeigen) ErstesZeigen();
        },
        Qt::QueuedConnection);
}

}  // namespace wirkon::programm
