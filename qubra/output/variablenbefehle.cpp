/*
 * Implements the self-defined variable dialogs and the range-limits window's commands that open
 * them. A command first calls `ListeUebernehmen`, then finds the dialog by object name (or creates
 * it) and runs it modally. When the variables change, it sets `Ablaufmodus` to 255 and reads the
 * window's list again. `Tnew_var` serves both new names and formula edits, chosen by `Bearbeiten`.
 * `Tfedit_var` opens it for a clicked name, and `Tfdel_var` deletes a clicked name after a yes/no
 * question.
 */
#include "qubra/output/variablenbefehle.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "platform/ui/screencursor.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/fqubrang_variablen.h"

namespace qubra {

namespace ui = platform::ui;

namespace {

using platform::ui::qs;

// The field's text as a `std::string` through `toStdString` (UTF-8).
std::string textVon(const QLineEdit* e) { return e->text().toStdString(); }

// Whitespace-only counts as empty. OK is enabled by `isEmpty` alone, so "  " enables OK but is
// then refused by the callers.
bool ohneText(const QString& s) { return s.trimmed().isEmpty(); }

// The dialogs live as children of the main window and are found there by name.
template <class D>
D* variablendialog(QWidget* hauptfenster, const QString& name) {
  // With no parent to search there is nothing to find or to parent a new dialog to.
  if (!hauptfenster) return nullptr;
  // `dynamic_cast` yields null when a child of that name is of another class. In that case, and
  // when none is found, a new dialog is made under `hauptfenster`. Its constructor sets the object
  // name, so later searches find it.
  auto* d = dynamic_cast<D*>(hauptfenster->findChild<QDialog*>(name));
  return d ? d : new D(hauptfenster);
}

void ueberHauptfenster(QDialog& d) {
  // The size is settled first so the centring uses the dialog's final size.
  d.adjustSize();
  if (QWidget* p = d.parentWidget()) ui::centerOver(d, *p->window());
}

}  // namespace

// ---- Tnew_var ----

Tnew_var::Tnew_var(QWidget* parent) : QDialog(parent) {
  // This object name is what `variablendialog` searches for.
  setObjectName(QStringLiteral("new_var"));
  setWindowTitle(QStringLiteral("Laufvariable definieren"));
  auto* l = new QVBoxLayout(this);
  auto* felder = new QHBoxLayout;
  auto* links = new QVBoxLayout;
  auto* nameText = new QLabel(QStringLiteral("&Variablenname:"));
  eid_var = new QLineEdit;
  eid_var->setObjectName(QStringLiteral("eid_var"));
  // 19 characters for the name, matching the limit the class comment states.
  eid_var->setMaxLength(19);
  nameText->setBuddy(eid_var);
  links->addWidget(nameText);
  links->addWidget(eid_var);
  auto* rechts = new QVBoxLayout;
  auto* formelText = new QLabel(QStringLiteral("&Berechnungsformel:"));
  eid_formula = new QLineEdit;
  eid_formula->setObjectName(QStringLiteral("eid_formula"));
  eid_formula->setMaxLength(90);
  // At least about 40 average characters wide, whatever the font.
  eid_formula->setMinimumWidth(eid_formula->fontMetrics().averageCharWidth() * 40);
  formelText->setBuddy(eid_formula);
  rechts->addWidget(formelText);
  rechts->addWidget(eid_formula);
  felder->addLayout(links);
  felder->addWidget(new QLabel(QStringLiteral("->")), 0, Qt::AlignBottom);
  felder->addLayout(rechts, 1);
  l->addLayout(felder);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  bok = new QPushButton(QStringLiteral("OK"));
  bok->setObjectName(QStringLiteral("bok"));
  bok->setDefault(true);
  // OK starts disabled; `eid_varChange` enables it once both fields hold text.
  bok->setEnabled(false);
  babbruch = new QPushButton(QStringLiteral("Abbruch"));
  babbruch->setObjectName(QStringLiteral("babbruch"));
  knoepfe->addWidget(bok);
  knoepfe->addWidget(babbruch);
  l->addLayout(knoepfe);
  // Both fields share one handler, so OK follows either edit.
  connect(eid_var, &QLineEdit::textChanged, this, [this] { eid_varChange(); });
  connect(eid_formula, &QLineEdit::textChanged, this, [this] { eid_varChange(); });
  connect(bok, &QPushButton::clicked, this, [this] { bokClick(); });
  connect(babbruch, &QPushButton::clicked, this, &QDialog::reject);
}

void Tnew_var::showEvent(QShowEvent* event) {
  // The fields are set up before Qt shows the dialog, so the first paint already shows the right
  // mode.
  FormShow();
  QDialog::showEvent(event);
}

void Tnew_var::FormShow() {
  // Mode 0 clears both fields. Mode 1 keeps the name and formula the caller has filled in and
  // locks the name, so only the formula can change.
  if (Bearbeiten == 0) {
    setWindowTitle(QStringLiteral("Neue Variable definieren"));
    eid_var->setEnabled(true);
    eid_formula->setEnabled(true);
    eid_var->clear();
    eid_formula->clear();
    eid_var->setFocus();
  } else {
    setWindowTitle(QStringLiteral("Selbstdefinierte Variable editieren"));
    eid_var->setEnabled(false);
    eid_formula->setEnabled(true);
    eid_formula->setFocus();
  }
  // Clearing or filling programmatically may leave the button stale, so its state is recomputed
  // from the fields as they now stand.
  eid_varChange();
  ueberHauptfenster(*this);
}

void Tnew_var::eid_varChange() {
  bok->setEnabled(!eid_var->text().isEmpty() && !eid_formula->text().isEmpty());
}

void Tnew_var::bokClick() {
  // The duplicate check runs only for new names. The message shows the name cut to 20 characters
  // and trimmed. The dialog is accepted either way.
  if (Bearbeiten == 0 && VariablennameVergeben(textVon(eid_var))) {
    const QString name = eid_var->text().left(20).trimmed();
    ui::informationBox(this, qs(Programmtitel),
                       QStringLiteral("Mindestens eine Variable mit dem Namen ") + name +
                           QStringLiteral(" existiert bereits! Damit das Projekt fehlerfrei "
                                          "gestartet werden kann, müssen alle Variablennamen "
                                          "eindeutig sein."));
  }
  accept();
}

// ---- The two lists ----

TVariablenlistendialog::TVariablenlistendialog(QWidget* parent, const char* name, const char* titel)
    : QDialog(parent) {
  setObjectName(QString::fromUtf8(name));
  setWindowTitle(QString::fromUtf8(titel));
  auto* l = new QVBoxLayout(this);
  mid_listbox = new QListWidget;
  mid_listbox->setObjectName(QStringLiteral("mid_listbox"));
  l->addWidget(mid_listbox);
  bfertig = new QPushButton(QStringLiteral("Schließen"));
  bfertig->setObjectName(QStringLiteral("bfertig"));
  l->addWidget(bfertig, 0, Qt::AlignHCenter);
  // A single click acts at once; there is no separate confirm button.
  connect(mid_listbox, &QListWidget::itemClicked, this, [this] { mid_listboxClick(); });
  connect(bfertig, &QPushButton::clicked, this, &QDialog::accept);
}

void TVariablenlistendialog::showEvent(QShowEvent* event) {
  // The list is refilled on every showing, so it reflects changes made since the last one.
  FormShow();
  ueberHauptfenster(*this);
  QDialog::showEvent(event);
}

Tfdel_var::Tfdel_var(QWidget* parent)
    : TVariablenlistendialog(parent, "fdel_var", "Variablen löschen") {}

void Tfdel_var::FormShow() {
  mid_listbox->clear();
  for (const std::string& n : SelbstdefinierteVariablen(false)) mid_listbox->addItem(qs(n));
}

void Tfdel_var::mid_listboxClick() {
  QListWidgetItem* eintrag = mid_listbox->currentItem();
  if (!eintrag) return;
  const QString name = eintrag->text();
  if (ui::messageBox(this, qs(Programmtitel),
                     QStringLiteral("Variable ") + name + QStringLiteral(" löschen?"),
                     ui::Buttons::YesNo, ui::Icon::Question) != ui::IDYES)
    return;
  // Without the variable the core program is generated anew.
  Ablaufmodus = 255;
  if (!SelbstdefinierteVariableEntfernen(name.toStdString())) return;
  // Deleting the item also removes it from the list widget; this happens only after a successful
  // removal.
  delete eintrag;
  // `Fenster` is a `QPointer`, so it is null once that window is gone.
  if (Fenster) Fenster->ListeNeuLesen();
}

Tfedit_var::Tfedit_var(QWidget* parent)
    : TVariablenlistendialog(parent, "fedit_var", "Variablen editieren") {}

void Tfedit_var::FormShow() {
  mid_listbox->clear();
  for (const std::string& n : SelbstdefinierteVariablen(true)) mid_listbox->addItem(qs(n));
}

void Tfedit_var::mid_listboxClick() {
  QListWidgetItem* eintrag = mid_listbox->currentItem();
  if (!eintrag) return;
  const std::string name = eintrag->text().toStdString();
  // This dialog's parent is the window it was made under, so the same `Tnew_var` is found and
  // reused there.
  Tnew_var* d = variablendialog<Tnew_var>(parentWidget(), QStringLiteral("new_var"));
  if (!d) return;
  // Mode and fields are set before `exec`, because `FormShow` in mode 1 keeps the fields as they
  // are.
  d->Bearbeiten = 1;
  d->eid_var->setText(qs(name));
  d->eid_formula->setText(qs(SelbstdefinierteFormel(name)));
  // A cancel, or a formula left blank or whitespace-only, leaves the stored formula untouched.
  if (d->exec() != QDialog::Accepted || ohneText(d->eid_formula->text())) return;
  Ablaufmodus = 255;
  if (SelbstdefinierteFormelErsetzen(name, textVon(d->eid_formula)) && Fenster)
    Fenster->ListeNeuLesen();
}

void VariablendialogeErzeugen(QWidget* hauptfenster) {
  // All three are parented to the main window, which owns and deletes them; later lookups find
  // them by object name.
  new Tnew_var(hauptfenster);
  new Tfdel_var(hauptfenster);
  new Tfedit_var(hauptfenster);
}

// ---- The commands of the range-limits window ----

void Tbereichsgrenzen::NeueVariableDefinieren() {
  // Runs before any dialog opens, and before the variable files can change.
  ListeUebernehmen();
  if (VariablenhoechstzahlErreicht()) {
    ui::informationBox(this, qs(Programmtitel),
                       QStringLiteral("Die Maximalanzahl für Ausgabevariablen ist bereits "
                                      "erreicht. Ggf. Variablenliste bereinigen!"));
    return;
  }
  // Searched under `form_`. If no `new_var` is found there, one is created with `form_` as parent.
  // `&form_` is never null, so `d` is not checked.
  Tnew_var* d = variablendialog<Tnew_var>(&form_, QStringLiteral("new_var"));
  // Reset to 0 because the same dialog may have been left in edit mode by `Tfedit_var`.
  d->Bearbeiten = 0;
  if (d->exec() != QDialog::Accepted) return;
  // The dialog's own OK check ignores whitespace, so it is checked again here with trimming.
  if (ohneText(d->eid_var->text()) || ohneText(d->eid_formula->text())) return;
  Ablaufmodus = 255;
  if (SelbstdefinierteVariableAnhaengen(textVon(d->eid_var), textVon(d->eid_formula)))
    ListeNeuLesen();
}

void Tbereichsgrenzen::SelbstdefinierteVariableEditieren() {
  ListeUebernehmen();
  Tfedit_var* d = variablendialog<Tfedit_var>(&form_, QStringLiteral("fedit_var"));
  // Set on every call so the list dialog re-reads this window's list, even if an earlier window
  // had used it.
  d->Fenster = this;
  d->exec();
}

void Tbereichsgrenzen::SelbstdefinierteVariableLoeschen() {
  ListeUebernehmen();
  Tfdel_var* d = variablendialog<Tfdel_var>(&form_, QStringLiteral("fdel_var"));
  d->Fenster = this;
  d->exec();
}

void Tbereichsgrenzen::VariablenlisteBereinigen() {
  // A wait cursor is set only if none is active, and reset only in that case, so an outer caller's
  // cursor survives.
  const bool eigenerCursor = !ui::screenCursorSet();
  if (eigenerCursor) ui::setScreenCursor(QCursor(Qt::WaitCursor));
  ListeUebernehmen();
  // Only a returned value rereads the list and passes the set on. `AusgabefensterBereinigen` is
  // called only if it holds a target.
  if (const auto bekannt = BereichsdateienBereinigen()) {
    ListeNeuLesen();
    if (AusgabefensterBereinigen) AusgabefensterBereinigen(form_, *bekannt);
  }
  if (eigenerCursor) ui::resetScreenCursor();
}

}  // namespace qubra
