/*
 * Builds the borderless splash dialog, which ends in one of three ways: its single-shot timer runs
 * out, the dialog is clicked, or the small label at the right edge is clicked. The timer is
 * started in showEvent, so the delay counts from each showing and not from construction. Clicks on
 * the label are caught by an event filter installed on that label; the filter first runs
 * ExperteFreigeben, when it is set, and then accepts. Wirkonbild draws the picture that the about
 * box also uses.
 */
#include "wirkon/dokumentdialoge/startdia.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace wirkon::dokumentdialoge {

// Draws on a 160 x 100 white pixmap: a pale yellow circle at the left, a horizontal line from the
// circle to a pale blue square, and two short strokes ending at the square's left edge that form
// an arrowhead.
QPixmap Wirkonbild() {
  QPixmap bild(160, 100);
  bild.fill(Qt::white);
  QPainter maler(&bild);
  maler.setRenderHint(QPainter::Antialiasing);
  maler.setPen(QPen(Qt::black, 2));
  maler.setBrush(QColor(255, 255, 192));
  maler.drawEllipse(QRect(10, 35, 30, 30));
  maler.setBrush(QColor(192, 224, 255));
  maler.drawRect(QRect(110, 30, 40, 40));
  maler.drawLine(40, 50, 110, 50);
  maler.drawLine(100, 44, 110, 50);
  maler.drawLine(100, 56, 110, 50);
  return bild;
}

TStartDialog::TStartDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("StartDialog"));
  auto* layout = new QHBoxLayout(this);
  Bild = new QLabel(this);
  Bild->setPixmap(Wirkonbild());
  layout->addWidget(Bild);
  auto* texte = new QVBoxLayout;
  Produktname = new QLabel(this);
  Produktname->setObjectName(QStringLiteral("Produktname"));
  Produktname->setTextFormat(Qt::RichText);
  Produktname->setText(
      QStringLiteral("<span style=\"font-size:28pt;font-weight:bold\">Wir"
                     "<span style=\"color:#c40000\">kon</span></span>"));
  Versionstext = new QLabel(QStringLiteral("Version 1.5d"), this);
  Versionstext->setObjectName(QStringLiteral("Versionstext"));
  Versionstext->setStyleSheet(QStringLiteral("color: rgb(196,0,0)"));
  texte->addWidget(Produktname);
  texte->addWidget(Versionstext);
  layout->addLayout(texte);
  ExperteLabel = new QLabel(QStringLiteral("F"), this);
  ExperteLabel->setObjectName(QStringLiteral("ExperteLabel"));
  ExperteLabel->setFont(QFont(QStringLiteral("Symbol"), 6));
  // The label gets no handler of its own; its presses reach eventFilter below instead.
  ExperteLabel->installEventFilter(this);
  layout->addWidget(ExperteLabel, 0, Qt::AlignRight | Qt::AlignBottom);

  // The timer accepts the dialog exactly as a click does, so the caller cannot tell which of the
  // two closed it.
  Zeitgeber = new QTimer(this);
  Zeitgeber->setSingleShot(true);
  Zeitgeber->setInterval(kStartdialogDauerMs);
  connect(Zeitgeber, &QTimer::timeout, this, &QDialog::accept);
}

// Starting the timer here, and not in the constructor, restarts the countdown each time the dialog
// is shown.
void TStartDialog::showEvent(QShowEvent* e) {
  Zeitgeber->start();
  QDialog::showEvent(e);
}

void TStartDialog::mousePressEvent(QMouseEvent*) { accept(); }

// Returning true consumes the press, so it never reaches the label or the dialog's
// mousePressEvent. Other objects and other events go on to the base class filter.
bool TStartDialog::eventFilter(QObject* objekt, QEvent* e) {
  if (objekt == ExperteLabel && e->type() == QEvent::MouseButtonPress) {
    if (ExperteFreigeben) ExperteFreigeben();
    accept();
    return true;
  }
  return QDialog::eventFilter(objekt, e);
}

}  // namespace wirkon::dokumentdialoge
