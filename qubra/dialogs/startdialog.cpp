/*
 * Builds the dialog for the graph-data storage slots and exchanges its state with the globals
 * AblageRollierend, Ablagenummer, AblageZeichnenVorgabe and GraphenZeichnen. Each show loads the
 * globals into the controls through FormShow. A click in the exclusive save group recomputes the
 * drawing boxes through ZeichenboxZustand. Closing with result 1 writes the choices back. The
 * binding keeps the dialog behind a QPointer and gives run control a callable that shows it only
 * while the dialog still exists.
 */
#include "qubra/dialogs/startdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/placement.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/gedit.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

namespace {

QPointer<Tstartdialog>& StartdialogZeiger() {
  // QPointer becomes null on its own when the dialog is destroyed, so Startdialog() never returns
  // a dangling pointer.
  static QPointer<Tstartdialog> dialog;
  return dialog;
}

template <class Knopf>
Knopf* Benannt(Knopf* k, const QString& name) {
  k->setObjectName(name);
  return k;
}

}  // namespace

// For example, a slot not in use but chosen to receive the run, with a stored choice of true,
// gives {true, true}. A slot neither in use nor chosen gives {false, false}, whatever the stored
// choice.
TZeichenbox ZeichenboxZustand(bool belegt, bool gewaehlt, bool vorgabe) {
  const bool frei = belegt || gewaehlt;
  return {frei, frei && vorgabe};
}

Tstartdialog::Tstartdialog(THauptfenster& form) : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("startdialog"));
  setWindowTitle(QStringLiteral("Kernprogramm ist nun startbereit"));
  auto* aussen = new QVBoxLayout(this);
  aussen->addWidget(
      new QLabel(QStringLiteral("Mit dem neuen Versuchsstart wird der aktuelle\n"
                                "Graphen-Speicher gelöscht!\n"
                                "Sie können die alten Graphik-Daten in einer der\n"
                                "4 Ablagen retten.")));

  auto* raster = new QGridLayout;
  raster->addWidget(new QLabel(QStringLiteral("Bisher belegt:")), 1, 0);
  raster->addWidget(new QLabel(QStringLiteral("letzten Durchlauf\nablegen in:")), 2, 0);
  lzeichnen = new QLabel(QStringLiteral("Graphen aus Ablage\nzusätzlich darstellen:"));
  lzeichnen->setObjectName(QStringLiteral("lzeichnen"));
  raster->addWidget(lzeichnen, 3, 0);
  gruppe_ = new QButtonGroup(this);
  gruppe_->setExclusive(true);
  // Columns 1 to 4 are the slots and row 0 holds their numbers. Each save button's id is its slot
  // number, which leaves id 0 for "not store".
  for (int i = 1; i <= 4; ++i) {
    const QString n = QString::number(i);
    auto* kopf = new QLabel(n);
    raster->addWidget(kopf, 0, i, Qt::AlignHCenter);
    cid_used[i] = Benannt(new QCheckBox, QStringLiteral("cid_used_") + n);
    // The in-use boxes only display state: FormShow sets them from AblageBelegt.
    cid_used[i]->setEnabled(false);
    rid_save[i] = Benannt(new QRadioButton, QStringLiteral("rid_save_") + n);
    cid_graphzeichnen[i] = Benannt(new QCheckBox, QStringLiteral("cid_graphzeichnen_") + n);
    raster->addWidget(cid_used[i], 1, i, Qt::AlignHCenter);
    raster->addWidget(rid_save[i], 2, i, Qt::AlignHCenter);
    raster->addWidget(cid_graphzeichnen[i], 3, i, Qt::AlignHCenter);
    gruppe_->addButton(rid_save[i], i);
  }
  auto* panel = new QGroupBox(QStringLiteral("Graphik-Datenablage:"));
  panel->setLayout(raster);
  aussen->addWidget(panel);

  rid_clear = Benannt(new QRadioButton(QStringLiteral("&Durchlauf nicht ablegen")),
                      QStringLiteral("rid_clear"));
  gruppe_->addButton(rid_clear, 0);
  cid_roll = Benannt(new QCheckBox(QStringLiteral("&rollierend Ablage wechseln")),
                     QStringLiteral("cid_roll"));
  aussen->addWidget(rid_clear);
  aussen->addWidget(cid_roll);
  // One exclusive group: a click on any of the five leaves it the only one checked.
  connect(gruppe_, &QButtonGroup::buttonClicked, this, [this] { ZeichenboxenAktualisieren(); });

  OkAbbruchZeile(this, aussen, bok, babbruch);
  BeschriftungRot(lzeichnen, true);
  // The dialog takes the size of its layout and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int Tstartdialog::ShowModal() {
  // A start holds the main window disabled, and a dialog it owns would be disabled with it: the
  // window is enabled while the modal dialog keeps its input anyway.
  const bool frei = form_.isEnabled();
  // The main window's enabled state is put back as it was after exec returns, whatever the result.
  form_.setEnabled(true);
  const int ergebnis = exec();
  form_.setEnabled(frei);
  return ergebnis;
}

void Tstartdialog::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  FormShow();
}

void Tstartdialog::FormShow() {
  platform::ui::centerOver(*this, form_);
  cid_roll->setChecked(AblageRollierend);
  for (int i = 1; i <= 4; ++i) cid_used[i]->setChecked(AblageBelegt(i));
  // An Ablagenummer outside 1 to 4, such as 0, selects "not store".
  if (Ablagenummer >= 1 && Ablagenummer <= 4)
    rid_save[Ablagenummer]->setChecked(true);
  else
    rid_clear->setChecked(true);
  ZeichenboxenAktualisieren();
}

void Tstartdialog::done(int ergebnis) {
  // Only result 1 writes the choices back; any other result leaves the globals untouched.
  if (ergebnis == 1) OkAusfuehren();
  QDialog::done(ergebnis);
}

void Tstartdialog::ZeichenboxenAktualisieren() {
  for (int i = 1; i <= 4; ++i) {
    const TZeichenbox z = ZeichenboxZustand(cid_used[i]->isChecked(), rid_save[i]->isChecked(),
                                            AblageZeichnenVorgabe[i]);
    cid_graphzeichnen[i]->setEnabled(z.frei);
    cid_graphzeichnen[i]->setChecked(z.an);
  }
}

bool Tstartdialog::GraphVorhanden() const {
  for (int i = 0; i < form_.AusgabefensterListe.Anzahl(); ++i) {
    auto* g = dynamic_cast<Tgedit*>(form_.AusgabefensterListe.Element(i));
    if (!g) continue;
    TObjektliste& elemente = g->Elemente();
    for (int j = 0; j < elemente.Anzahl(); ++j) {
      auto* e = elemente.ElementAls<TAnimationselement>(j);
      if (e && e->Typ == etGraphenfenster) return true;
    }
  }
  return false;
}

void Tstartdialog::OkAusfuehren() {
  AblageRollierend = cid_roll->isChecked();
  Ablagenummer = 0;
  // At most one save button is checked because the group is exclusive; when none is, Ablagenummer
  // stays 0, meaning not stored.
  for (int i = 1; i <= 4; ++i)
    if (rid_save[i]->isChecked()) Ablagenummer = i;
  // Without a graph the former drawing choices stay.
  if (!GraphVorhanden()) return;
  for (int i = 1; i <= 4; ++i) {
    GraphenZeichnen[i] = cid_graphzeichnen[i]->isChecked();
    AblageZeichnenVorgabe[i] = GraphenZeichnen[i];
  }
}

Tstartdialog* Startdialog() { return StartdialogZeiger(); }

Tstartdialog& StartdialogAnbinden(THauptfenster& form) {
  auto* d = new Tstartdialog(form);
  StartdialogZeiger() = d;
  QPointer<Tstartdialog> zeiger(d);
  // The callable captures the QPointer, so it returns false when the dialog is gone or was not
  // closed with 1.
  form.Lauf().Ablaufdienste.StartdialogZeigen = [zeiger] {
    return zeiger && zeiger->ShowModal() == 1;
  };
  return *d;
}

}  // namespace qubra
