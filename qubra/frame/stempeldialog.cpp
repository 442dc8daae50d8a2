/*
 * Builds the stamping dialog: a check box, a labelled spin edit for a step of 1 to 999, and an
 * OK/cancel row, with the dialog's size fixed to its contents. Each time it is shown or becomes
 * active it is centred over the main window again and the spin edit is reloaded from Schritt, so
 * Schritt must be set before showing it. d_stempeln keeps one instance for as long as its parent
 * lives.
 */
#include "qubra/frame/stempeldialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/placement.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"

namespace qubra {

Td_stempeln::Td_stempeln(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("d_stempeln"));
  setWindowTitle(QStringLiteral("Stempeln"));
  auto* aussen = new QVBoxLayout(this);
  auto* raster = new QGridLayout;
  cid_stempeln_ein = new QCheckBox(QStringLiteral("&Stempeln"));
  cid_stempelschritt = new SpinEdit(this, 1, 999, SpinEdit::Typing::AnyText);
  auto* l = new QLabel(QStringLiteral("Schritt&weite:"));
  l->setBuddy(cid_stempelschritt);
  raster->addWidget(cid_stempeln_ein, 0, 0, 1, 2);
  raster->addWidget(l, 1, 0);
  raster->addWidget(cid_stempelschritt, 1, 1);
  aussen->addLayout(raster);
  OkAbbruchZeile(this, aussen, bok, babbruch);
  // The dialog cannot be resized and fits its contents exactly.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int Td_stempeln::ShowModal() { return exec(); }

void Td_stempeln::Vorbereiten() {
  if (const QWidget* h = qubraform()) platform::ui::centerOver(*this, *h);
  cid_stempelschritt->setValue(Schritt);
}

void Td_stempeln::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  Vorbereiten();
}

void Td_stempeln::changeEvent(QEvent* ereignis) {
  QDialog::changeEvent(ereignis);
  // A step typed in and not yet confirmed is replaced by Schritt again whenever the dialog is
  // reactivated.
  if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) Vorbereiten();
}

Td_stempeln& d_stempeln() {
  // The main window owns it; a new main window (tests) gets a new one.
  static QPointer<Td_stempeln> dialog;
  if (!dialog) dialog = new Td_stempeln(qubraform());
  return *dialog;
}

}  // namespace qubra
