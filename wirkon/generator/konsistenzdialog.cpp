/*
 * A dialog that shows the generator's error counts and lets the user start or cancel a generation.
 * The caller fills the public counts and Erzeugbar, either directly or through Uebernehmen, and
 * sets the text of EKPMoeglichLabel. On every show and every window activation, Anzeigen turns
 * these fields into label texts, colours and button state. The dialog ends with 1 for
 * "Kernprogramm erzeugen" and with 2 for Abbrechen, closing or Escape.
 */
#include "wirkon/generator/konsistenzdialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wirkon/core/hilfe.h"
#include "wirkon/generator/kp_erzeuger.h"

namespace wirkon::generator {

namespace {
constexpr unsigned long kKonsistenzHilfe = 2001;
const QColor kMaroon(128, 0, 0);
const QColor kRot(255, 0, 0);

// Shows the count with its text, e.g. "3 Zirkelbezüge", in the given colour, or in black when the
// count is 0.
void Zeile(QLabel* label, int anzahl, const QString& text, const QColor& farbe) {
  label->setText(QString::number(anzahl) + text);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, anzahl > 0 ? farbe : QColor(Qt::black));
  label->setPalette(p);
}
}  // namespace

TKonsistenzDialog::TKonsistenzDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Konsistenzprüfung"));

  auto* fehler = new QGroupBox(QStringLiteral("Es traten folgende Fehler auf:"));
  USLabel = new QLabel;
  ZBLabel = new QLabel;
  ZLLabel = new QLabel;
  SYLabel = new QLabel;
  WULabel = new QLabel;
  {
    auto* l = new QVBoxLayout(fehler);
    for (auto* label : {USLabel, ZBLabel, ZLLabel, SYLabel, WULabel}) l->addWidget(label);
  }
  auto* moeglich = new QGroupBox(QStringLiteral("Kernprogrammerzeugung ist... "));
  EKPMoeglichLabel = new QLabel;
  (new QVBoxLayout(moeglich))->addWidget(EKPMoeglichLabel);

  KPBtn = new QPushButton(QStringLiteral("Kernprogramm erzeugen"));
  AbbrechenBtn = new QPushButton(QStringLiteral("Abbrechen"));
  HilfeBtn = new QPushButton(QStringLiteral("Hilfe"));
  // These are the result codes the caller reads: 1 means generate, 2 means do not.
  connect(KPBtn, &QPushButton::clicked, this, [this] { done(1); });
  connect(AbbrechenBtn, &QPushButton::clicked, this, [this] { done(2); });
  connect(HilfeBtn, &QPushButton::clicked, this,
          [this] { core::HilfeKontext(this, kKonsistenzHilfe); });

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(KPBtn);
  knoepfe->addWidget(AbbrechenBtn);
  knoepfe->addWidget(HilfeBtn);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(fehler);
  haupt->addWidget(moeglich);
  haupt->addLayout(knoepfe);
}

void TKonsistenzDialog::Uebernehmen(const TKP_Erzeuger& e) {
  UngueltigeSymbole = e.UngueltigeSymbole;
  Zirkelbezuege = e.Zirkelbezuege;
  Zeitlogikfehler = e.Zeitlogikfehler;
  Syntaxfehler = e.Syntaxfehler;
  Wertuebernahmefehler = e.Wertuebernahmefehler;
  // Erzeugbar is copied as it is; only the value 1 enables generation.
  Erzeugbar = e.Erzeugbar;
}

void TKonsistenzDialog::Anzeigen() {
  Zeile(USLabel, UngueltigeSymbole, QStringLiteral(" ungültige Symbole"), kMaroon);
  Zeile(ZBLabel, Zirkelbezuege, QStringLiteral(" Zirkelbezüge"), kRot);
  Zeile(ZLLabel, Zeitlogikfehler, QStringLiteral(" mal falsche Zeitlogik"), kRot);
  Zeile(SYLabel, Syntaxfehler, QStringLiteral(" Syntaxfehler"), kMaroon);
  Zeile(WULabel, Wertuebernahmefehler, QStringLiteral(" Wertübernahmefehler"), kRot);
  // Only Erzeugbar == 1 enables the button; otherwise Abbrechen becomes the default button, so
  // Enter cancels.
  KPBtn->setEnabled(Erzeugbar == 1);
  KPBtn->setDefault(Erzeugbar == 1);
  AbbrechenBtn->setDefault(Erzeugbar != 1);
  if (Erzeugbar == 1) KPBtn->setFocus();
}

void TKonsistenzDialog::showEvent(QShowEvent* e) {
  Anzeigen();
  QDialog::showEvent(e);
}

bool TKonsistenzDialog::event(QEvent* e) {
  // The dialog also refreshes on activation, so fields changed while it was inactive show when it
  // returns.
  if (e->type() == QEvent::WindowActivate) Anzeigen();
  return QDialog::event(e);
}

}  // namespace wirkon::generator
