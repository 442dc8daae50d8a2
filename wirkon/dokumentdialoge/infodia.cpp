/*
 * Builds the modal information dialog: a titled group holding the author, a read-only description
 * and the creation and change dates, then the fixed version text and OK. Fuellen writes a
 * Dokumentangaben into the controls. Zeigen fills the dialog and then runs it modally, so the
 * texts come from the values passed last.
 */
#include "wirkon/dokumentdialoge/infodia.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "wirkon/dokumentdialoge/dateidialog.h"

namespace wirkon::dokumentdialoge {

TInfoDialog::TInfoDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InfoDialog"));
  setWindowTitle(QStringLiteral("Projekt Information"));
  auto* layout = new QVBoxLayout(this);
  Informationen = new QGroupBox(this);
  Informationen->setObjectName(QStringLiteral("Informationen"));
  auto* gruppe = new QVBoxLayout(Informationen);
  AutorText = new QLabel(Informationen);
  AutorText->setObjectName(QStringLiteral("AutorText"));
  Beschreibung = new QPlainTextEdit(Informationen);
  Beschreibung->setObjectName(QStringLiteral("Beschreibung"));
  // The description is shown here, not edited.
  Beschreibung->setReadOnly(true);
  ErstelltText = new QLabel(Informationen);
  ErstelltText->setObjectName(QStringLiteral("ErstelltText"));
  GeaendertText = new QLabel(Informationen);
  GeaendertText->setObjectName(QStringLiteral("GeaendertText"));
  for (QWidget* w : {static_cast<QWidget*>(AutorText), static_cast<QWidget*>(Beschreibung),
                     static_cast<QWidget*>(ErstelltText), static_cast<QWidget*>(GeaendertText)})
    gruppe->addWidget(w);
  layout->addWidget(Informationen);
  Versionstext = new QLabel(QString::fromLatin1(kVersionstext), this);
  Versionstext->setObjectName(QStringLiteral("Versionstext"));
  layout->addWidget(Versionstext);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  // OK sits at the right edge and, as the default button, also answers Enter.
  layout->addWidget(OKButton, 0, Qt::AlignRight);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TInfoDialog::Fuellen(const Dokumentangaben& a) {
  Informationen->setTitle(QStringLiteral("Informationen zu ") +
                          QString::fromStdString(a.Dokumentname));
  AutorText->setText(QStringLiteral("Autor : ") + QString::fromStdString(a.Autor));
  Beschreibung->setPlainText(QString::fromStdString(a.Beschreibung));
  // Dates with their time of day: ErstelltAm 1.5 reads "Erstellt : 31.12.1899 12:00:00".
  ErstelltText->setText(QStringLiteral("Erstellt : ") + Datumstext(a.ErstelltAm, true));
  GeaendertText->setText(QString::fromUtf8("Geändert : ") + Datumstext(a.GeaendertAm, true));
}

void TInfoDialog::Zeigen(const Dokumentangaben& angaben) {
  Fuellen(angaben);
  // Blocks until OK or closing ends the dialog.
  exec();
}

}  // namespace wirkon::dokumentdialoge
