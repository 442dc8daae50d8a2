#include "qubra/dialogs/waszuerstladen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "platform/files/paths.h"
#include "qubra/base/statusbilder.h"
#include "qubra/frame/hauptfenster.h"

namespace qubra {

namespace {

QPointer<Twas_zuerst_ladenform>& WasZuerstZeiger() {
  static QPointer<Twas_zuerst_ladenform> dialog;
  return dialog;
}

constexpr int kZellenbreite = 46;
constexpr int kMindestbreite = 181;

// A flat button with the cell of the load-order strip on its right.
QPushButton* Ladeknopf(const char* name, const char* text, int zelle) {
  auto* k = new QPushButton(QString::fromUtf8(text));
  k->setObjectName(QString::fromLatin1(name));
  k->setFlat(true);
  k->setLayoutDirection(Qt::RightToLeft);
  const QImage bild =
      BildWasZuerstLaden().image().copy(zelle * kZellenbreite, 0, kZellenbreite, kStatusbildHoehe);
  k->setIcon(QIcon(QPixmap::fromImage(bild)));
  k->setIconSize(QSize(kZellenbreite, kStatusbildHoehe));
  return k;
}

}  // namespace

Twas_zuerst_ladenform::Twas_zuerst_ladenform(THauptfenster& form)
    : QDialog(&form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), form_(form) {
  setObjectName(QStringLiteral("was_zuerst_ladenform"));
  setWindowTitle(QStringLiteral("Projekt wird geöffnet"));
  auto* aussen = new QVBoxLayout(this);
  lprojekt = new QLabel;
  lprojekt->setObjectName(QStringLiteral("lprojekt"));
  aussen->addWidget(lprojekt);
  auto* linie = new QFrame;
  linie->setFrameShape(QFrame::HLine);
  linie->setFrameShadow(QFrame::Sunken);
  aussen->addWidget(linie);
  bqubra_zuerst_laden = Ladeknopf("bqubra_zuerst_laden", "&QUBRA zuerst laden", 0);
  bwirkon_zuerst_laden = Ladeknopf("bwirkon_zuerst_laden", "&Wirkon zuerst laden", 1);
  aussen->addWidget(bqubra_zuerst_laden);
  aussen->addWidget(bwirkon_zuerst_laden);
  connect(bqubra_zuerst_laden, &QPushButton::clicked, this, [this] { done(1); });
  connect(bwirkon_zuerst_laden, &QPushButton::clicked, this, [this] { done(2); });
}

int Twas_zuerst_ladenform::ShowModal() { return exec() == 2 ? 2 : 1; }

void Twas_zuerst_ladenform::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  if (!verschoben_ && form_.isVisible()) {
    verschoben_ = true;
    // A window manager keeps a corner of a window on the screen wherever the program moves it:
    // the main window waits unmapped. Left alone meanwhile, it is mapped again where the window
    // manager last put it, also at a place a project has just asked for.
    form_.hide();
  }
  // The label's width with room on both sides, and never narrower than the buttons need.
  const int breite = std::max(
      {lprojekt->sizeHint().width() + 16, kMindestbreite, layout()->minimumSize().width()});
  setFixedWidth(breite);
  adjustSize();
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->geometry();
    move(r.left() + (r.width() - frameGeometry().width()) / 2,
         r.top() + (r.height() - frameGeometry().height()) / 2);
  }
}

void Twas_zuerst_ladenform::hideEvent(QHideEvent* ereignis) {
  QDialog::hideEvent(ereignis);
  if (!verschoben_) return;
  verschoben_ = false;
  // Qt's record of the window may be older than the place last asked for (a project's, just
  // before the question): mapped again, the window would be sent back there.
  if (const QWindow* nativ = form_.windowHandle();
      nativ && form_.windowState() == Qt::WindowNoState)
    form_.setGeometry(nativ->geometry());
  form_.show();
}

Twas_zuerst_ladenform* WasZuerstLadenForm() { return WasZuerstZeiger(); }

Twas_zuerst_ladenform& WasZuerstLadenAnbinden(THauptfenster& form) {
  auto* d = new Twas_zuerst_ladenform(form);
  // The main window waits hidden while the question shows: the question's end is not the
  // program's.
  d->setAttribute(Qt::WA_QuitOnClose, false);
  WasZuerstZeiger() = d;
  return *d;
}

int WasZuerstLadenFragen(const std::string& pfad) {
  Twas_zuerst_ladenform* d = WasZuerstLadenForm();
  if (!d) return 1;
  d->lprojekt->setText(QStringLiteral("Projekt: ") +
                       QString::fromStdString(platform::files::nameOf(pfad)));
  return d->ShowModal();
}

}  // namespace qubra
