/*
 * Builds the floating palette of new elements: one checkable button per entry of
 * `Palettenknoepfe`, plus the overview button. A click puts the main window and the active output
 * window into edit mode, then runs the creation command named in the table, then refreshes the
 * buttons. `KnoepfeAktualisieren` takes the enabled states from `Palettenfreigabe`, and marks a
 * button down when its table cursor equals the current screen cursor. `NeueElementeAnbinden`
 * creates the palette once, finds it later by object name, and hooks it to the menu bar's refresh
 * and toggle action.
 */
#include "qubra/output/neueelementeform.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolButton>

#include <optional>

#include "qubra/base/qubglob.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/ausgabebefehle.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditneu.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

// x and y place each 20×20 button in two columns (x 0 or 20). The four instruments have cursor 0,
// so they never show a down state and get a drawn glyph instead of a cursor picture.
const std::array<TPalettenknopf, 19> Palettenknoepfe{{
    {"bGrossanzeige", 0, 1, "Neue Großanzeige", 0, "mGrossanzeige"},
    {"bBalkendarstellung", 20, 1, "Neue Balkendarstellung", 0, "mBalkendarstellung"},
    {"bGraphendarstellung", 0, 21, "Neues Graphenfenster", 0, "mGraphendarstellung"},
    {"bZeigerinstrument", 20, 21, "Neues Zeigerinstrument", 0, "mZeigerinstrument"},
    {"blinie", 0, 43, "Neue Linie", 3000, "mLinie"},
    {"brechteck", 0, 63, "Neues Rechteck", 3002, "mRechteck"},
    {"bdreieck", 0, 83, "Neues Dreieck", 3013, "mDreieck"},
    {"bkreis", 0, 103, "Neuer Kreis", 3003, "mKreis"},
    {"bvektor", 0, 123, "Neuer Vektor", 3004, "mVektor"},
    {"bbreitpfeil", 0, 143, "Neuer Breitpfeil", 3005, "mBreitpfeil"},
    {"bfeder", 0, 163, "Neue Feder", 3006, "mFeder"},
    {"bbitmap", 0, 183, "Neues Bitmap", 3007, "mBitmap"},
    {"bbenutzerbitmap", 20, 43, "Neues benutzerdefiniertes Bitmap", 3014,
     "mBenutzerdefiniertesBitmap"},
    {"buhr", 20, 63, "Neue Uhr", 3008, "mUhr"},
    {"btext", 20, 83, "Neuer Text", 3009, "mText"},
    {"bskala", 20, 103, "Neue Skala", 3016, "mSkala"},
    {"bVideo", 20, 123, "Neues Video", 3017, "mVideo"},
    {"brechteckkette", 20, 143, "Neue Rechteckkette", 3012, "mRechteckkette"},
    {"breihenvektor", 20, 163, "Neuer Reihenvektor", 3011, "mReihenvektor"},
}};

TPalettenfreigabe Palettenfreigabe(const TPalettenlage& l) {
  TPalettenfreigabe f;
  // The overview needs an active output window, a stopped kernel and no pending pick. Creating
  // also needs the current group shown: an active window with its group hidden enables only the
  // overview.
  f.uebersicht = l.ausgabefensterAktiv && !l.kernLaeuft && l.auswahlmodus == 0;
  f.erzeugen = f.uebersicht && l.gruppeSichtbar;
  return f;
}

namespace {

// The instruments and the overview have no cursor: their glyphs are drawn here.
QPixmap Instrumentglyphe(std::string_view name) {
  // The pixmap is filled transparent first, so pixels the painter leaves alone show the button's
  // background.
  QPixmap bild(16, 16);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setPen(Qt::black);
  if (name == "bGrossanzeige") {
    p.drawRect(1, 3, 13, 9);
    p.drawText(QRect(1, 3, 14, 10), Qt::AlignCenter, QStringLiteral("8.8"));
  } else if (name == "bBalkendarstellung") {
    p.fillRect(2, 8, 3, 6, Qt::blue);
    p.fillRect(6, 4, 3, 10, Qt::blue);
    p.fillRect(10, 10, 3, 4, Qt::blue);
    p.drawLine(1, 14, 14, 14);
  } else if (name == "bGraphendarstellung") {
    p.drawLine(2, 1, 2, 14);
    p.drawLine(2, 14, 15, 14);
    p.setPen(Qt::red);
    p.drawPolyline(QPolygon({QPoint(3, 12), QPoint(6, 5), QPoint(9, 9), QPoint(14, 2)}));
  } else if (name == "bZeigerinstrument") {
    // Qt arc angles are in sixteenths of a degree: the arc starts at 30° and spans 120°.
    p.drawArc(1, 3, 14, 20, 30 * 16, 120 * 16);
    p.setPen(Qt::red);
    p.drawLine(8, 13, 12, 5);
  } else {
    // `bUebersicht`, and any other name, gets four horizontal lines at y = 3, 6, 9 and 12.
    for (int y = 3; y <= 12; y += 3) p.drawLine(2, y, 13, y);
  }
  return bild;
}

// The sign of a creation cursor, the lower right quarter of its picture.
QPixmap Werkzeugglyphe(int cursor) {
  const std::optional<QCursor> c = Werkzeugcursor(cursor);
  // A cursor number with no cursor gives an empty pixmap, so the button has no icon.
  if (!c) return {};
  return c->pixmap().copy(15, 15, 16, 16);
}

QToolButton* Palettenknopf(QWidget* form, const char* name, const char* hinweis, QRect ort) {
  auto* b = new QToolButton(form);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoRaise(true);
  b->setCheckable(true);
  b->setGeometry(ort);
  b->setIconSize(QSize(16, 16));
  // "short|long": the long hint goes to the status line.
  const QString text = QString::fromUtf8(hinweis);
  b->setToolTip(text);
  b->setStatusTip(text);
  return b;
}

}  // namespace

Tneueelementeform::Tneueelementeform(THauptfenster& haupt)
    : QWidget(&haupt, Qt::Tool | Qt::WindowStaysOnTopHint), haupt_(haupt) {
  setObjectName(QStringLiteral("neueelementeform"));
  // The size holds the grid: the lowest element buttons end at 183 + 20 = 203, and the 40-wide
  // overview button spans 205 to 225.
  setFixedSize(46, 226);
  for (std::size_t i = 0; i < Palettenknoepfe.size(); ++i) {
    const TPalettenknopf& k = Palettenknoepfe[i];
    QToolButton* b = Palettenknopf(this, k.name, k.hinweis, QRect(k.x, k.y, 20, 20));
    b->setIcon(QIcon(k.cursor ? Werkzeugglyphe(k.cursor) : Instrumentglyphe(k.name)));
    // The captured index ties the button to its table entry; `Knoepfe` is filled at the same
    // index, and `Knopf` relies on that.
    connect(b, &QToolButton::clicked, this, [this, i] { KnopfClick(i); });
    Knoepfe[i] = b;
  }
  bUebersicht = Palettenknopf(this, "bUebersicht", "Elemente-Übersicht...", QRect(0, 205, 40, 20));
  bUebersicht->setIcon(QIcon(Instrumentglyphe("bUebersicht")));
  connect(bUebersicht, &QToolButton::clicked, this, [this] {
    // Edit mode comes first. The callback may be unset, and the buttons are refreshed in either
    // case.
    EditiermodusSicherstellen();
    if (UebersichtUmschalten) UebersichtUmschalten();
    KnoepfeAktualisieren();
  });
}

QToolButton* Tneueelementeform::Knopf(std::string_view name) const {
  if (name == "bUebersicht") return bUebersicht;
  for (std::size_t i = 0; i < Palettenknoepfe.size(); ++i)
    if (name == Palettenknoepfe[i].name) return Knoepfe[i];
  return nullptr;
}

void Tneueelementeform::KnopfClick(std::size_t i) {
  EditiermodusSicherstellen();
  ErzeugungsbefehlAusfuehren(haupt_, Palettenknoepfe[i].menuepunkt);
  // The down state follows the tool the command armed (or not: a full window, a cancel).
  KnoepfeAktualisieren();
}

void Tneueelementeform::EditiermodusSicherstellen() {
  // The main window's edit mode is switched first, because the output window's check needs it. `f`
  // is null when the active MDI child is no output window.
  if (!Editiermodus) mEditieren_grClick(haupt_);
  Tgedit* f = AusgabefensterBei(haupt_, haupt_.AktivesAusgabefenster);
  if (f && !f->ImEditiermodus()) mEditierenClick(haupt_);
}

void Tneueelementeform::KnoepfeAktualisieren() {
  // During a project change the states stay as they are, but the palette still hides once no
  // output window remains.
  if (!ProjektwechselLaeuft) {
    Tgedit* f = AusgabefensterBei(haupt_, haupt_.AktivesAusgabefenster);
    const TPalettenfreigabe frei =
        Palettenfreigabe({f != nullptr, f && f->AktuelleGruppeSichtbar(), haupt_.Lauf().KernLaeuft,
                          haupt_.Auswahlmodus});
    const int cursor = Bildschirmcursor();
    for (std::size_t i = 0; i < Palettenknoepfe.size(); ++i) {
      Knoepfe[i]->setEnabled(frei.erzeugen);
      // Entries with cursor 0 are never checked, even when the screen cursor itself is 0.
      Knoepfe[i]->setChecked(Palettenknoepfe[i].cursor != 0 && Palettenknoepfe[i].cursor == cursor);
    }
    bUebersicht->setEnabled(frei.uebersicht);
  }
  if (haupt_.AusgabefensterListe.Anzahl() == 0) hide();
}

void Tneueelementeform::Umschalten() {
  if (isVisible()) {
    hide();
    return;
  }
  // Placement happens only on the first show, so later toggles keep wherever the user moved the
  // palette.
  if (!platziert_) {
    platziert_ = true;
    // Below the main window's title, menu and tool bars.
    const QRect h = haupt_.frameGeometry();
    const int statuszeile = haupt_.statusBar() ? haupt_.statusBar()->height() : 0;
    const int menue = haupt_.menuBar() ? haupt_.menuBar()->height() : 0;
    // Example: frame top 100, frame height 630, status bar 20, window height 600, menu 22. `innen`
    // is 578, so y = 100 + 630 + 20 − 578 + 6 = 178.
    const int innen = haupt_.height() - menue;
    move(h.left() + 4, h.top() + h.height() + statuszeile - innen + 6);
  }
  show();
  KnoepfeAktualisieren();
}

Tneueelementeform* NeueElementePalette(const THauptfenster& form) {
  // The search finds only a direct child with the object name the constructor sets.
  return form.findChild<Tneueelementeform*>(QStringLiteral("neueelementeform"),
                                            Qt::FindDirectChildrenOnly);
}

void NeueElementeAnbinden(THauptfenster& form) {
  // A second call finds the existing palette and does nothing more.
  if (NeueElementePalette(form)) return;
  auto* p = new Tneueelementeform(form);
  // Without a menu bar the palette exists but is neither refreshed nor toggled from the menu.
  if (!form.Menueleiste) return;
  form.Menueleiste->PaletteAktualisieren = [p] { p->KnoepfeAktualisieren(); };
  if (QAction* a = form.Menueleiste->Aktion("mtoolleiste"))
    QObject::connect(a, &QAction::triggered, p, [p] { p->Umschalten(); });
}

}  // namespace qubra
