/*
 * Builds the program's info dialog and the three text lines it shows. The constructor lays out an
 * icon beside labels for the version, the last change and the system, then two word-wrapped credit
 * boxes and a centred close button. ShowModal sets the title and refills the labels each time it
 * runs, so the texts reflect the moment of showing. There is one dialog per main window, kept in a
 * static QPointer, and HauptInfoAnbinden connects the menu action that it looks up by name.
 */
#include "qubra/dialogs/hauptinfo.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "platform/ui/placement.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"

namespace qubra {

namespace {

// Being a QPointer, it reads nullptr once the dialog is destroyed, which is what HauptInfo returns
// then.
QPointer<Thaupt_info>& HauptInfoZeiger() {
  static QPointer<Thaupt_info> dialog;
  return dialog;
}

// A group box without a title holding one word-wrapped label, so long credits break into lines
// inside the fixed-size dialog.
QGroupBox* Dankrahmen(const char* text) {
  auto* rahmen = new QGroupBox;
  auto* l = new QVBoxLayout(rahmen);
  auto* t = new QLabel(QString::fromUtf8(text));
  t->setWordWrap(true);
  l->addWidget(t);
  return rahmen;
}

}  // namespace

QString Versionszeile() {
  return QString::fromStdString(Programmtitel) + QStringLiteral(" - Version ") +
         QString::fromStdString(ZahlAlsText(Programmversion().toDouble(), 2)) +
         QStringLiteral(" Build ") + QString::number(Buildnummer);
}

QString Aenderungszeile(const QDateTime& zeit) {
  // The formats give day.month.year and a 24-hour time, taken from the QDateTime as it is given.
  return QStringLiteral(" am ") + zeit.toString(QStringLiteral("dd.MM.yyyy")) +
         QStringLiteral(" um ") + zeit.toString(QStringLiteral("hh:mm:ss")) +
         QStringLiteral(" Uhr");
}

QString Betriebssystemzeile() {
  return QSysInfo::prettyProductName() + QStringLiteral(" - Version ") + QSysInfo::kernelVersion();
}

Thaupt_info::Thaupt_info(THauptfenster& form) : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("haupt_info"));
  auto* aussen = new QVBoxLayout(this);
  auto* kopf = new QHBoxLayout;
  auto* symbol = new QLabel;
  symbol->setObjectName(QStringLiteral("isymbol"));
  // Takes the application's window icon at 32 pixels. If no icon is set, the pixmap is null.
  symbol->setPixmap(QApplication::windowIcon().pixmap(32));
  kopf->addWidget(symbol, 0, Qt::AlignTop);
  auto* zeilen = new QVBoxLayout;
  auto zeile = [zeilen](const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    zeilen->addWidget(l);
    return l;
  };
  lversion = zeile("lversion");
  zeilen->addWidget(new QLabel(QStringLiteral("Zuletzt aktualisiert:")));
  ldatum = zeile("ldatum");
  zeilen->addWidget(new QLabel(QStringLiteral("Betriebssystem:")));
  lbetriebssystem = zeile("lbetriebssystem");
  kopf->addLayout(zeilen, 1);
  aussen->addLayout(kopf);
  aussen->addWidget(
      Dankrahmen("Modellbildung, Simulation und Animation für den Physikunterricht: ein "
                 "Kernprogramm rechnet, Animationen, Graphen und Instrumente zeigen es."));
  aussen->addWidget(
      Dankrahmen("Wirkungsgefüge zeichnet der Modelleditor Wirkon und übergibt das daraus "
                 "erzeugte Kernprogramm an QUBRA."));
  bschliessen = new QPushButton(QStringLiteral("Schließen"));
  bschliessen->setObjectName(QStringLiteral("bschliessen"));
  bschliessen->setDefault(true);
  // Closing rejects, so ShowModal returns 0 for this button, just as for Escape.
  connect(bschliessen, &QPushButton::clicked, this, &QDialog::reject);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  knoepfe->addWidget(bschliessen);
  knoepfe->addStretch(1);
  aussen->addLayout(knoepfe);
  // The dialog takes its layout's size hint and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int Thaupt_info::ShowModal() {
  setWindowTitle(QStringLiteral("Info über ") + QString::fromStdString(Programmtitel));
  lversion->setText(Versionszeile());
  // The change time is the modification time of the running program's file, as the file system
  // reports it.
  ldatum->setText(
      Aenderungszeile(QFileInfo(QCoreApplication::applicationFilePath()).lastModified()));
  lbetriebssystem->setText(Betriebssystemzeile());
  return exec();
}

void Thaupt_info::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // Centres over the main window on every showing, not only the first.
  platform::ui::centerOver(*this, form_);
}

Thaupt_info* HauptInfo() { return HauptInfoZeiger(); }

Thaupt_info& HauptInfoAnbinden(THauptfenster& form) {
  auto* d = new Thaupt_info(form);
  HauptInfoZeiger() = d;
  // Without a menu bar, or without an action named mInfoueber, the dialog is still made, but
  // nothing opens it.
  if (form.Menueleiste)
    if (QAction* a = form.Menueleiste->Aktion("mInfoueber"))
      QObject::connect(a, &QAction::triggered, d, [d] { d->ShowModal(); });
  return *d;
}

}  // namespace qubra
