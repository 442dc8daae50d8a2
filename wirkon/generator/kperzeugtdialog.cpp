/*
 * Builds the report dialog shown after generation. The save and copy buttons forward to
 * Textfenster only when it is set, OK closes with result 1, and Help opens context help 2002. The
 * length label is filled in showEvent from Zeilenanzahl, so the caller must set it before showing
 * the dialog.
 */
#include "wirkon/generator/kperzeugtdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wirkon/core/hilfe.h"
#include "wirkon/generator/textfenster.h"

namespace wirkon::generator {

namespace {
constexpr unsigned long kErzeugtHilfe = 2002;
}

TKPErzeugtDialog::TKPErzeugtDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Kernprogramm erzeugt:"));
  auto* text = new QLabel(QStringLiteral("Das Kernprogramm für QUBRA wurde erzeugt."));
  LaengeLabel = new QLabel;
  SpeichernBtn = new QPushButton(QStringLiteral("Speichern unter..."));
  KopierenBtn = new QPushButton(QStringLiteral("in die Zwischenablage kopieren"));
  OKBtn = new QPushButton(QStringLiteral("OK"));
  HilfeBtn = new QPushButton(QStringLiteral("Hilfe"));
  OKBtn->setDefault(true);
  connect(SpeichernBtn, &QPushButton::clicked, this, [this] {
    if (Textfenster) Textfenster->Speichern();
  });
  connect(KopierenBtn, &QPushButton::clicked, this, [this] {
    if (Textfenster) Textfenster->InZwischenablageKopieren();
  });
  // Result 1 is the value returned by exec once OK is pressed.
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });
  connect(HilfeBtn, &QPushButton::clicked, this,
          [this] { core::HilfeKontext(this, kErzeugtHilfe); });

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(OKBtn);
  knoepfe->addWidget(HilfeBtn);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(text);
  haupt->addWidget(LaengeLabel);
  haupt->addWidget(SpeichernBtn);
  haupt->addWidget(KopierenBtn);
  haupt->addLayout(knoepfe);
}

void TKPErzeugtDialog::showEvent(QShowEvent* e) {
  // Read at each show, so a changed Zeilenanzahl is picked up the next time the dialog opens.
  LaengeLabel->setText(QStringLiteral("Länge: %1 Zeilen.").arg(Zeilenanzahl));
  QDialog::showEvent(e);
}

}  // namespace wirkon::generator
