#include "qubra/dialogs/bmpdialog.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "qubra/base/qubglob.h"
#include "qubra/frame/hauptfenster.h"

namespace qubra {

namespace {

QPointer<Tbmpdialog>& BmpdialogZeiger() {
  static QPointer<Tbmpdialog> dialog;
  return dialog;
}

constexpr int kRahmen = 3;
constexpr int kNetzMs = 2000;
constexpr int kSonstMs = 6000;

// The texts on the picture: where they stand and their largest size in pixels.
const QRect kTitelOrt(30, 150, 300, 60);
constexpr int kTitelPixel = 48;
const QRect kZeilenOrt(32, 210, 420, 30);
constexpr int kZeilenPixel = 16;

QLabel* Bildtext(QLabel* bild, const char* name, const QRect& ort, bool fett) {
  auto* l = new QLabel(bild);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(ort);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  l->setStyleSheet(QStringLiteral("color: white; background: transparent"));
  // A click on the text is a click on the picture.
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont schrift(QStringLiteral("Sans Serif"));
  schrift.setBold(fett);
  l->setFont(schrift);
  return l;
}

// The text in the largest size up to `pixel` that fits its place in the display's fonts.
void Einpassen(QLabel* l, const QString& text, int pixel) {
  l->setText(text);
  QFont schrift = l->font();
  for (; pixel > 6; --pixel) {
    schrift.setPixelSize(pixel);
    const QFontMetrics fm(schrift);
    if (fm.horizontalAdvance(text) <= l->contentsRect().width() &&
        fm.height() <= l->contentsRect().height())
      break;
  }
  l->setFont(schrift);
}

}  // namespace

QImage Splashbild() {
  QImage bild(kSplashBreite, kSplashHoehe, QImage::Format_RGB32);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient himmel(0, 0, 0, kSplashHoehe);
  himmel.setColorAt(0, QColor(10, 30, 90));
  himmel.setColorAt(1, QColor(0, 110, 160));
  p.fillRect(bild.rect(), himmel);
  // A pendulum and its path: what the program animates.
  const QPointF aufhaengung(360, 30);
  const QPointF koerper(410, 175);
  p.setPen(QPen(QColor(255, 255, 255, 90), 2, Qt::DashLine));
  p.drawArc(QRectF(aufhaengung.x() - 150, aufhaengung.y() - 150, 300, 300), -30 * 16, -120 * 16);
  p.setPen(QPen(QColor(230, 230, 230), 3));
  p.drawLine(aufhaengung, koerper);
  QRadialGradient kugel(koerper - QPointF(6, 6), 26);
  kugel.setColorAt(0, QColor(255, 220, 120));
  kugel.setColorAt(1, QColor(200, 90, 0));
  p.setBrush(kugel);
  p.setPen(Qt::NoPen);
  p.drawEllipse(koerper, 22, 22);
  return bild;
}

Tbmpdialog::Tbmpdialog(QWidget* eltern)
    : QDialog(eltern, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("bmpdialog"));
  auto* aussen = new QVBoxLayout(this);
  aussen->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame;
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(kRahmen);
  panel->setFixedSize(kSplashBreite + 2 * (kRahmen + 1), kSplashHoehe + 2 * (kRahmen + 1));
  auto* innen = new QVBoxLayout(panel);
  // The frame keeps its bevel free itself: the picture lies one pixel inside it all round.
  const int luft = std::max(0, kRahmen + 1 - panel->frameWidth());
  innen->setContentsMargins(luft, luft, luft, luft);
  Bild = new QLabel;
  Bild->setObjectName(QStringLiteral("Bild"));
  Bild->setPixmap(QPixmap::fromImage(Splashbild()));
  Bild->setFixedSize(kSplashBreite, kSplashHoehe);
  Bild->installEventFilter(this);
  Titel = Bildtext(Bild, "ltitel", kTitelOrt, true);
  Zeile = Bildtext(Bild, "lzeile", kZeilenOrt, false);
  TexteSetzen();
  innen->addWidget(Bild);
  aussen->addWidget(panel);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { Schliessen(); });
}

void Tbmpdialog::TexteSetzen() {
  Einpassen(Titel, QString::fromStdString(Programmtitel.empty() ? "QUBRA" : Programmtitel),
            kTitelPixel);
  Einpassen(Zeile, QStringLiteral("Modellbildung und Animation für den Physikunterricht"),
            kZeilenPixel);
}

void Tbmpdialog::Zeigen(std::function<void()> geschlossen) {
  geschlossen_ = std::move(geschlossen);
  TexteSetzen();
  show();
  raise();
}

void Tbmpdialog::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->geometry();
    move(r.left() + (r.width() - frameGeometry().width()) / 2,
         r.top() + (r.height() - frameGeometry().height()) / 2);
  }
  Timer1->start(Netzversion ? kNetzMs : kSonstMs);
}

bool Tbmpdialog::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt == Bild && ereignis->type() == QEvent::MouseButtonPress) {
    Schliessen();
    return true;
  }
  return QDialog::eventFilter(objekt, ereignis);
}

void Tbmpdialog::Schliessen() {
  Timer1->stop();
  done(1);
  close();
}

void Tbmpdialog::hideEvent(QHideEvent* ereignis) {
  QDialog::hideEvent(ereignis);
  // However it ends (Esc included), the main window must not wait any longer.
  Timer1->stop();
  std::function<void()> geschlossen = std::exchange(geschlossen_, nullptr);
  if (geschlossen) geschlossen();
}

Tbmpdialog* Bmpdialog() { return BmpdialogZeiger(); }

Tbmpdialog& BmpdialogAnbinden(THauptfenster& form) {
  // A window of its own: the main window is disabled while the splash shows, and a child would be
  // disabled with it and could not be clicked. It goes with the main window.
  auto* d = new Tbmpdialog(nullptr);
  // The main window waits hidden while the splash shows: the splash's end is not the program's.
  d->setAttribute(Qt::WA_QuitOnClose, false);
  QObject::connect(&form, &QObject::destroyed, d, [d] { delete d; });
  BmpdialogZeiger() = d;
  return *d;
}

void SplashscreenZeigen(std::function<void()> geschlossen) {
  if (Tbmpdialog* d = Bmpdialog())
    d->Zeigen(std::move(geschlossen));
  else if (geschlossen)
    geschlossen();
}

}  // namespace qubra
