/*
 * Sets up the editor window and connects it to its drawing logic. A tool palette of checkable
 * actions sets the logic's mode, and the drawing area hands mouse presses, moves, releases and
 * double clicks to the logic. After each event or command, Anzeigen copies the logic's state back
 * to the widgets: the image, the area cursor, the application-wide override cursor, the status
 * line and the checked tool. A status line shows short|long hints. It normally shows the logic's
 * image hint, and a menu or button hint replaces it only while one is being hovered.
 */
#include "wirkon/editor/editorfenster.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

#include "wirkon/dialoge/symboldialogeinstallieren.h"
#include "wirkon/editor/dateimenue.h"
#include "wirkon/editor/editormenues.h"
#include "wirkon/editor/werkzeugbilder.h"

namespace wirkon::editor {

namespace {

// One symbol tool of the palette. Its object name, its "short|long" hint, the object kind it
// places, and the status hint it gives the logic while the tool is active.
struct Symbolwerkzeug {
  const char* name;
  const char* hinweis;
  core::TObjektart art;
  const char* bildhinweis;
};

// Order matters: the constructor maps entries 0 to 8 one by one to the named button members. It
// also inserts the arrow tool just before the Messwert entry.
constexpr std::array<Symbolwerkzeug, 9> kSymbolwerkzeuge{{
    {"KonstantenButton", "Konstante|Konstante setzten", core::oaKonstante,
     "|LINKS: Konstante setzen, RECHTS: Bearbeitungsmodus"},
    {"FunktionsgroessenButton", "Funktionsgröße|Funktionsgröße setzten", core::oaFunktionsgroesse,
     "|LINKS: Funktionsgröße setzen, RECHTS: Bearbeitungsmodus."},
    {"SammelgroessenButton", "Sammelgröße|Sammelgröße setzten", core::oaSammelgroesse,
     "|LINKS: Sammelgröße setzen, RECHTS: Bearbeitungsmodus."},
    {"VeraenderungsgroessenButton", "Veränderungsgröße|Veränderungsgröße setzten",
     core::oaVeraenderungsgroesse, "|LINKS: Veränderungsgröße setzen, RECHTS: Bearbeitungsmodus."},
    {"MesswertButton", "Messwert|Messwertübername setzen", core::oaMesswert,
     "|LINKS: Messwert setzen, RECHTS: Bearbeitungsmodus."},
    {"SteuerwertButton", "Steuerwert|Steuerwert setzen", core::oaSteuerwert,
     "|LINKS: Steuerwert setzen, RECHTS: Bearbeitungsmodus."},
    {"WertuebernahmeButton", "Wertübernahme|Wertübername setzen", core::oaWertuebernahme,
     "|LINKS: Wertübernahme setzen, RECHTS: Bearbeitungsmodus."},
    {"AusloeserButton", "Auslöser für Wertübernahme|Auslöser für Wertübername plazieren",
     core::oaAusloeser, "|LINKS: Auslöser setzen, RECHTS: Bearbeitungsmodus."},
    {"TextButton", "Text|Text einfügen", core::oaText,
     "|LINKS: Text setzen, RECHTS: Bearbeitungsmodus."},
}};

// The text before the first '|'. A hint without '|' is returned whole, and a hint starting with
// '|' gives "".
QString KurzerHinweis(const QString& hinweis) { return hinweis.section(QLatin1Char('|'), 0, 0); }

// The event position is a floating point; it is rounded to whole pixels of the drawing area.
core::TPoint Punkt(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  return core::TPoint{p.x(), p.y()};
}

// The sign beside the cross of each own cursor, by cursor number (the frame cursor draws a box).
constexpr std::array<const char*, crBox> kCursorzeichen{
    "", "K", "F", "S", "V", "M", "St", "W", "A", "T", "\u25b7", "\u25cb", "\u25c1"};

}  // namespace

// For example, "Rahmen|Rahmen einfügen" gives "Rahmen einfügen". The image hints of the symbol
// tools start with '|', so they give the whole text after it.
QString LangerHinweis(const QString& hinweis) {
  const auto i = hinweis.indexOf(QLatin1Char('|'));
  return i < 0 ? hinweis : hinweis.mid(i + 1);
}

// The editor's own cursors: a cross with the sign of what the press will do.
QCursor ZeichenCursor(const QString& zeichen) {
  // The cross is drawn at x = 8 and y = 8 over pixels 0 to 16. The hot spot (8, 8) is therefore
  // the crossing, and the sign sits below and right of it.
  QPixmap bild(32, 32);
  bild.fill(Qt::transparent);
  QPainter maler(&bild);
  maler.setPen(Qt::black);
  maler.drawLine(8, 0, 8, 16);
  maler.drawLine(0, 8, 16, 8);
  if (zeichen.isEmpty()) {
    // A 14 x 10 box from (14, 14), used for an empty sign.
    maler.drawRect(14, 14, 14, 10);
  } else {
    QFont f = maler.font();
    f.setPixelSize(12);
    maler.setFont(f);
    // 12-pixel text centred in the square from (11, 11) to the cursor's lower right corner.
    maler.drawText(QRect(11, 11, 21, 21), Qt::AlignCenter, zeichen);
  }
  return QCursor(bild, 8, 8);
}

// Size cursors map to Qt's shapes. Numbers from crKonstante up to crBox take the sign table, crBox
// gets the box, and every other number gets the arrow.
QCursor EditorCursor(int nummer) {
  switch (nummer) {
    case crNoDrop:
      return QCursor(Qt::ForbiddenCursor);
    case crGroesseNWSO:
      return QCursor(Qt::SizeFDiagCursor);
    case crGroesseNS:
      return QCursor(Qt::SizeVerCursor);
    case crGroesseWO:
      return QCursor(Qt::SizeHorCursor);
    case crGroesseNOSW:
      return QCursor(Qt::SizeBDiagCursor);
    default:
      if (nummer >= crKonstante && nummer < crBox)
        return ZeichenCursor(QString::fromUtf8(kCursorzeichen[nummer]));
      if (nummer == crBox) return ZeichenCursor({});
      return QCursor(Qt::ArrowCursor);
  }
}

TZeichenflaeche::TZeichenflaeche(TEditorfenster& fenster) : fenster_(fenster) {
  setObjectName(QStringLiteral("Image"));
  // A fixed size, so the scroll area scrolls a drawing area that never changes with the window.
  setFixedSize(boxes::kZeichenbreite, boxes::kZeichenhoehe);
  // Without mouse tracking, move events would only arrive while a button is held.
  setMouseTracking(true);
}

void TZeichenflaeche::paintEvent(QPaintEvent*) {
  QPainter maler(this);
  // All drawing happens in the logic's image; the widget only copies it at the origin.
  maler.drawImage(0, 0, fenster_.logik_.Bild.image());
}

void TZeichenflaeche::mousePressEvent(QMouseEvent* e) {
  // Only left and right presses reach the logic, with Ctrl as a flag. Anzeigen then shows whatever
  // the press changed.
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  fenster_.logik_.MausGedrueckt(e->button() == Qt::LeftButton,
                                e->modifiers().testFlag(Qt::ControlModifier), Punkt(e));
  fenster_.Anzeigen();
}

void TZeichenflaeche::mouseMoveEvent(QMouseEvent* e) {
  // Moves are passed on with or without a button held, so the logic can update cursors and hints.
  fenster_.logik_.MausBewegt(Punkt(e));
  fenster_.Anzeigen();
}

void TZeichenflaeche::mouseReleaseEvent(QMouseEvent* e) {
  // Mirrors the press: other buttons are dropped, so each release the logic sees matches a press
  // it saw.
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  fenster_.logik_.MausLosgelassen(e->button() == Qt::LeftButton,
                                  e->modifiers().testFlag(Qt::ControlModifier), Punkt(e));
  fenster_.Anzeigen();
}

// The double click comes in place of the second press: the double click first, then the
// press, which the double click told to be ignored.
void TZeichenflaeche::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) fenster_.logik_.Doppelklick(Punkt(e));
  mousePressEvent(e);
}

TEditorfenster::TEditorfenster(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Editorfenster"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // A tool bar: what the window's width does not hold goes into its overflow menu.
  Mauspalette = new QToolBar(this);
  Mauspalette->setObjectName(QStringLiteral("Mauspalette"));
  Mauspalette->setMovable(false);
  Mauspalette->setFloatable(false);
  Mauspalette->setIconSize(kWerkzeugbildgroesse);
  werkzeuge_ = new QActionGroup(this);
  // Exclusive, so checking one tool unchecks the one before.
  werkzeuge_->setExclusive(true);

  CursorButton = Werkzeug("CursorButton", QStringLiteral("Bearbeiten|Objekte bearbeiten"),
                          Bearbeitenbild(), [this] { logik_.ModusSetzen(emBearbeiten); });
  std::array<QToolButton*, 9> symbolknoepfe{};
  for (std::size_t i = 0; i < kSymbolwerkzeuge.size(); ++i) {
    const auto& w = kSymbolwerkzeuge[i];
    // The arrow tool is added at this point, so the palette order is cursor, the four quantities,
    // arrow, then the remaining symbols and the frame tool.
    if (w.art == core::oaMesswert)
      WirkungspfeilButton =
          Werkzeug("WirkungspfeilButton", QStringLiteral("Wirkungspfeil|Wirkungspfeil ziehen"),
                   Pfeilbild(), [this] { logik_.ModusSetzen(emPfeilanfang); });
    symbolknoepfe[i] =
        Werkzeug(w.name, QString::fromUtf8(w.hinweis), Symbolwerkzeugbild(w.art), [this, &w] {
          logik_.SymbolArt = w.art;
          logik_.ModusSetzen(emSymbolSetzen);
          logik_.Bildhinweis = w.bildhinweis;
        });
  }
  KonstantenButton = symbolknoepfe[0];
  FunktionsgroessenButton = symbolknoepfe[1];
  SammelgroessenButton = symbolknoepfe[2];
  VeraenderungsgroessenButton = symbolknoepfe[3];
  MesswertButton = symbolknoepfe[4];
  SteuerwertButton = symbolknoepfe[5];
  WertuebernahmeButton = symbolknoepfe[6];
  AusloeserButton = symbolknoepfe[7];
  TextButton = symbolknoepfe[8];
  CreateBoxButton = Werkzeug("CreateBoxButton", QStringLiteral("Rahmen|Rahmen einfügen"),
                             Rahmenbild(), [this] { logik_.ModusSetzen(emRahmenErzeugen); });

  Mauspalette->addSeparator();
  ErzeugenAktion = Mauspalette->addAction(QStringLiteral("Kernprogramm erzeugen"));
  ErzeugenAktion->setObjectName(QStringLiteral("ErzeugenButton"));
  ErzeugenAktion->setStatusTip(QStringLiteral("Kernprogramm erzeugen und an QUBRA übergeben"));
  // The generate action is neither checkable nor in the tool group, so it does not change the
  // checked tool. It does nothing while no call point is set.
  connect(ErzeugenAktion, &QAction::triggered, this, [this] {
    if (ErzeugenAufruf) ErzeugenAufruf();
  });
  ErzeugenButton = Knopf(ErzeugenAktion);
  ExperteAktion = Mauspalette->addAction(QStringLiteral("Experte"));
  ExperteAktion->setObjectName(QStringLiteral("Experte"));
  ExperteAktion->setVisible(false);
  connect(ExperteAktion, &QAction::triggered, this, [this] {
    if (ExperteAufruf) ExperteAufruf();
  });
  Experte = Knopf(ExperteAktion);
  layout->addWidget(Mauspalette);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  Image = new TZeichenflaeche(*this);
  ScrollBox->setWidget(Image);
  // Stretch 1 gives the scroll area all the height the palette and status line leave.
  layout->addWidget(ScrollBox, 1);

  Statuszeile = new QLabel(this);
  Statuszeile->setObjectName(QStringLiteral("Statuszeile"));
  layout->addWidget(Statuszeile);
  Menue = new QMenuBar(this);
  layout->setMenuBar(Menue);
  // The menus are added to the bar here, before the file menu exists.
  Befehle = new TEditormenues(*this, Menue);

  logik_.ZeigerVersetzen = [](int dx, int dy) {
    // Only a display that lets programs move the pointer; elsewhere the logic carries the
    // correction itself.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    // Moves the real pointer by the logic's offset and reports true, so the logic does not correct
    // the position itself.
    QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
    return true;
  };
  // Starts the logic and the measured-value dialog with no diagram or frames handed over, in edit
  // mode.
  DokumentSetzen(nullptr, nullptr);
  logik_.ModusSetzen(emBearbeiten);
  Datei = std::make_unique<TDateimenue>(*this);
  // "&Datei" leads the menu bar.
  const auto vorhandene = Menue->actions();
  // Inserting before the first action puts the file menu in front of the menus made above. An
  // empty bar gives nullptr, which appends it.
  Menue->insertMenu(vorhandene.isEmpty() ? nullptr : vorhandene.first(), Datei->Menue);
  Anzeigen();
}

TEditorfenster::~TEditorfenster() {
  // The override cursor is application-wide and would outlive the window if left set.
  if (overrideAktiv_) QGuiApplication::restoreOverrideCursor();
  auto& dialoge = dialoge::Symboldialoge();
  // The diagram belongs to logic_, which dies with the window, so the dialog must not keep its
  // pointer.
  if (dialoge.MesswOptionen) dialoge.MesswOptionen->DiagrammSetzen(nullptr);
}

QToolButton* TEditorfenster::Werkzeug(const char* name, const QString& hinweis, const QIcon& bild,
                                      std::function<void()> modus) {
  // Text and tooltip take the short hint and the status line takes the long one. Each triggered
  // tool runs its mode setter and then Anzeigen.
  QAction* aktion = Mauspalette->addAction(bild, KurzerHinweis(hinweis));
  aktion->setObjectName(QString::fromLatin1(name));
  aktion->setToolTip(KurzerHinweis(hinweis));
  aktion->setStatusTip(LangerHinweis(hinweis));
  aktion->setCheckable(true);
  werkzeuge_->addAction(aktion);
  connect(aktion, &QAction::triggered, this, [this, modus = std::move(modus)] {
    modus();
    Anzeigen();
  });
  return Knopf(aktion);
}

QToolButton* TEditorfenster::Knopf(QAction* aktion) const {
  // The tool bar makes one button per action. The button gets the action's object name, so it can
  // be found by that name.
  auto* knopf = qobject_cast<QToolButton*>(Mauspalette->widgetForAction(aktion));
  knopf->setObjectName(aktion->objectName());
  return knopf;
}

void TEditorfenster::DokumentSetzen(std::unique_ptr<core::TListeVisuellerObjekte> diagramm,
                                    std::unique_ptr<boxes::TBoxList> rahmen) {
  logik_.DokumentSetzen(std::move(diagramm), std::move(rahmen));
  // The measured-value dialog checks channels against the open diagram.
  auto& dialoge = dialoge::Symboldialoge();
  // The dialog gets a raw pointer into the diagram that logic_ now owns. DokumentSetzen and the
  // destructor replace or clear it.
  if (dialoge.MesswOptionen) dialoge.MesswOptionen->DiagrammSetzen(logik_.Diagramm.get());
  Anzeigen();
}

void TEditorfenster::Anzeigen() {
  Image->setCursor(EditorCursor(logik_.Cursor));
  BildschirmcursorZeigen();
  // The leading space keeps the text off the label's edge. Only the long part of the image hint is
  // shown.
  Statuszeile->setText(QStringLiteral(" ") +
                       LangerHinweis(QString::fromStdString(logik_.Bildhinweis)));
  // The logic can return to edit mode by itself, so this checks the cursor tool to keep the
  // palette in step.
  if (logik_.Modus == emBearbeiten) CursorButton->defaultAction()->setChecked(true);
  Image->update();
}

// The screen cursor is one application override cursor, replaced and never stacked.
void TEditorfenster::BildschirmcursorZeigen() {
  const int soll = logik_.Bildschirmcursor;
  // crStandard removes the override. The first other cursor sets one, and a different cursor
  // replaces it. The same number again leaves it alone.
  if (soll == crStandard) {
    if (overrideAktiv_) QGuiApplication::restoreOverrideCursor();
    overrideAktiv_ = false;
  } else if (!overrideAktiv_) {
    QGuiApplication::setOverrideCursor(EditorCursor(soll));
    overrideAktiv_ = true;
  } else if (overrideCursor_ != soll) {
    QGuiApplication::changeOverrideCursor(EditorCursor(soll));
  }
  overrideCursor_ = soll;
}

bool TEditorfenster::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    const auto tip = static_cast<QStatusTipEvent*>(e)->tip();
    // An empty tip, sent when a menu closes or the hovered item has no hint, brings back the image
    // hint instead of clearing the line.
    Statuszeile->setText(tip.isEmpty()
                             ? QStringLiteral(" ") +
                                   LangerHinweis(QString::fromStdString(logik_.Bildhinweis))
                             : QStringLiteral(" ") + tip);
    // Handled here, so the tip does not travel on to the parent widgets.
    return true;
  }
  return QWidget::event(e);
}

}  // namespace wirkon::editor
