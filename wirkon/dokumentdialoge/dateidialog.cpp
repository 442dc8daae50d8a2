/*
 * Builds the frame shared by the open and save dialogs: a FilePanel for *.WKN files beside a
 * column of OK, cancel, help and the check box, with the group below. Cancel rejects and help
 * opens the help contents here, while OK is left for the derived dialogs to connect. InfoZeigen
 * keeps the check box state between showings: a click stores it and shows or hides the group, and
 * InfoAnzeigen applies the stored value again. Datumstext turns a day count with a fraction into
 * German date text.
 */
#include "wirkon/dokumentdialoge/dateidialog.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "wirkon/core/hilfe.h"

namespace wirkon::dokumentdialoge {

TDateidialog::TDateidialog(const QString& name, const QString& titel, QWidget* parent)
    : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(titel);
  auto* layout = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  Dateiauswahl =
      new FilePanel(QStringLiteral("*.WKN"), QStringLiteral("Wirkon Dateien (*.WKN)"), this);
  oben->addWidget(Dateiauswahl, 1);
  Knoepfe = new QVBoxLayout;
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  // Default button, so Enter in the dialog presses OK.
  OKButton->setDefault(true);
  AbbrechenButton = new QPushButton(QStringLiteral("Abbrechen"), this);
  AbbrechenButton->setObjectName(QStringLiteral("AbbrechenButton"));
  HilfeButton = new QPushButton(QStringLiteral("&Hilfe"), this);
  HilfeButton->setObjectName(QStringLiteral("HilfeButton"));
  ZeigeInfo = new QCheckBox(QStringLiteral("Zeige Info"), this);
  ZeigeInfo->setObjectName(QStringLiteral("ZeigeInfo"));
  for (QWidget* w : {static_cast<QWidget*>(OKButton), static_cast<QWidget*>(AbbrechenButton),
                     static_cast<QWidget*>(HilfeButton), static_cast<QWidget*>(ZeigeInfo)})
    Knoepfe->addWidget(w);
  oben->addLayout(Knoepfe);
  layout->addLayout(oben);
  Informationen = new QGroupBox(QStringLiteral("Informationen"), this);
  Informationen->setObjectName(QStringLiteral("Informationen"));
  layout->addWidget(Informationen);

  connect(AbbrechenButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HilfeButton, &QPushButton::clicked, this, [this] { core::HilfeInhalt(this); });
  // clicked fires only on user clicks, so the setChecked in InfoAnzeigen does not come back here.
  connect(ZeigeInfo, &QCheckBox::clicked, this, [this](bool an) {
    InfoZeigen = an ? 1 : 0;
    GruppeZeigen(an);
  });
}

void TDateidialog::InfoAnzeigen() {
  ZeigeInfo->setChecked(InfoZeigen != 0);
  GruppeZeigen(InfoZeigen != 0);
}

void TDateidialog::GruppeZeigen(bool zeigen) {
  Informationen->setVisible(zeigen);
  // The dialog ends just below the group, or just above it while the group is hidden.
  layout()->invalidate();
  adjustSize();
}

QString Datumstext(double datum, bool mitZeit) {
  const double tage = std::floor(datum);
  // Example: 2.75 has floor 2, which is 01.01.1900.
  const QDate tag = QDate(1899, 12, 30).addDays(static_cast<qint64>(tage));
  // A value without a time of day shows the date alone.
  if (!mitZeit || datum == tage) return tag.toString(QStringLiteral("dd.MM.yyyy"));
  // The fraction in milliseconds: 0.75 of a day rounds to 64800000, which is 18:00:00. A fraction
  // that rounds to a full day wraps to 00:00:00 through the modulo.
  const auto ms = static_cast<int>(std::lround((datum - tage) * 86400000.0)) % 86400000;
  return QDateTime(tag, QTime(0, 0).addMSecs(ms)).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

}  // namespace wirkon::dokumentdialoge
