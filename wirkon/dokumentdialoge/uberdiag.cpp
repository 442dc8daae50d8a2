/*
 * Builds the about box. A tab bar with two tabs drives a stacked widget with two pages in the same
 * order, so each tab index is also its page index. The first page shows the shared picture above
 * the version text. The second page shows a word-wrapped description of the model editor. OK
 * accepts the dialog; Hilfe opens the help contents with the dialog as parent and leaves the
 * dialog open.
 */
#include "wirkon/dokumentdialoge/uberdiag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "wirkon/core/hilfe.h"
#include "wirkon/dokumentdialoge/infodia.h"
#include "wirkon/dokumentdialoge/startdia.h"

namespace wirkon::dokumentdialoge {

TUberDialog::TUberDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UberDialog"));
  setWindowTitle(QStringLiteral("Über Wirkon"));
  auto* layout = new QVBoxLayout(this);
  Reiter = new QTabBar(this);
  Reiter->setObjectName(QStringLiteral("Reiter"));
  Reiter->addTab(QStringLiteral("Wirkon"));
  Reiter->addTab(QStringLiteral("Allgemeines"));
  layout->addWidget(Reiter);
  Seiten = new QStackedWidget(this);
  auto* seite1 = new QWidget(Seiten);
  auto* s1 = new QVBoxLayout(seite1);
  auto* bild = new QLabel(seite1);
  bild->setPixmap(Wirkonbild());
  s1->addWidget(bild, 0, Qt::AlignHCenter);
  // The constant is read as Latin-1, so any byte in it is taken as one Latin-1 character.
  Versionstext = new QLabel(QString::fromLatin1(kVersionstext), seite1);
  Versionstext->setObjectName(QStringLiteral("Versionstext"));
  s1->addWidget(Versionstext, 0, Qt::AlignHCenter);
  Seiten->addWidget(seite1);
  Allgemeines = new QLabel(
      QStringLiteral("Der Modelleditor zeichnet Wirkungsgefüge aus Konstanten, Funktionsgrößen, "
                     "Sammel- und Veränderungsgrößen, Messwerten und Steuerwerten und erzeugt "
                     "daraus ein Kernprogramm für QUBRA."),
      Seiten);
  Allgemeines->setObjectName(QStringLiteral("Allgemeines"));
  Allgemeines->setWordWrap(true);
  // This is the second page, at index 1, which matches the tab "Allgemeines".
  Seiten->addWidget(Allgemeines);
  layout->addWidget(Seiten);
  // Tabs and pages are added in the same order, and the tab's index is passed on as the page
  // index. A tab without a page at the same index would show the wrong page.
  connect(Reiter, &QTabBar::currentChanged, Seiten, &QStackedWidget::setCurrentIndex);

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  // The default button, so pressing Enter closes the box.
  OKButton->setDefault(true);
  HilfeButton = new QPushButton(QStringLiteral("Hilfe"), this);
  HilfeButton->setObjectName(QStringLiteral("HilfeButton"));
  knoepfe->addWidget(OKButton);
  knoepfe->addWidget(HilfeButton);
  layout->addLayout(knoepfe);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  // Runs the help command with the dialog as its parent. Nothing about the dialog itself changes.
  connect(HilfeButton, &QPushButton::clicked, this, [this] { core::HilfeInhalt(this); });
}

}  // namespace wirkon::dokumentdialoge
