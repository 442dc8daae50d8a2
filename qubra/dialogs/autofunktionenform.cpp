/*
 * Builds a modal dialog with five check boxes, one for each editor switch, and ties it to the main
 * window's "mAutofunktionen" menu action. SchalterZeigen copies a switch set into the boxes, and
 * Schalter reads the boxes back into a new set. Bearbeiten wraps exec in these two calls, so an
 * editor's switches change only when OK is pressed. AutofunktionenAnbinden makes a single dialog
 * owned by the main window and reuses it each time the action fires.
 */
#include "qubra/dialogs/autofunktionenform.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/placement.h"
#include "qubra/coreprogram/zeilenpruefung.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"

namespace qubra {

namespace cp = coreprogram;

Tautofunktionenform::Tautofunktionenform(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("autofunktionenform"));
  setWindowTitle(QStringLiteral("Automatische Funktionen:"));
  auto* l = new QVBoxLayout(this);
  auto* panel = new QGroupBox;
  auto* boxen = new QVBoxLayout(panel);
  // Each box is added to the panel's layout and named after its field, so it can be found by
  // object name.
  auto box = [boxen](const char* name, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text));
    c->setObjectName(QString::fromLatin1(name));
    boxen->addWidget(c);
    return c;
  };
  cid_aindent = box("cid_aindent", "Automatisches &Einrücken");
  cid_acheck = box("cid_acheck", "Automatische &Zeilenkontrolle");
  cid_aassign = box("cid_aassign", "&Überprüfung der Wertzuweisungen");
  cid_aformat = box("cid_aformat", "Überprüfung des &Befehlsformates");
  cid_akompr = box("cid_akompr", "Automatische Zeilen&komprimierung");
  l->addWidget(panel);
  // The buttons exist only once OkAbbruchZeile has filled bok and babbruch, which is why they are
  // named after this call.
  OkAbbruchZeile(this, l, bok, babbruch);
  bok->setObjectName(QStringLiteral("bok"));
  babbruch->setObjectName(QStringLiteral("babbruch"));
}

void Tautofunktionenform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The size is fitted again and the dialog is centred over the parent's top-level window each
  // time it is shown.
  adjustSize();
  if (QWidget* p = parentWidget()) platform::ui::centerOver(*this, *p->window());
}

void Tautofunktionenform::SchalterZeigen(const cp::Editorschalter& s) {
  cid_aindent->setChecked(cp::schalterAn(s, cp::SchalterI));
  cid_acheck->setChecked(cp::schalterAn(s, cp::SchalterS));
  cid_aassign->setChecked(cp::schalterAn(s, cp::SchalterA));
  cid_aformat->setChecked(cp::schalterAn(s, cp::SchalterF));
  cid_akompr->setChecked(cp::schalterAn(s, cp::SchalterK));
}

cp::Editorschalter Tautofunktionenform::Schalter() const {
  // The braces zero every entry, so any switch other than these five comes back as 0 and
  // overwrites the editor's value on OK.
  cp::Editorschalter s{};
  s[cp::SchalterI] = cid_aindent->isChecked() ? 1 : 0;
  s[cp::SchalterS] = cid_acheck->isChecked() ? 1 : 0;
  s[cp::SchalterA] = cid_aassign->isChecked() ? 1 : 0;
  s[cp::SchalterF] = cid_aformat->isChecked() ? 1 : 0;
  s[cp::SchalterK] = cid_akompr->isChecked() ? 1 : 0;
  return s;
}

void Tautofunktionenform::Bearbeiten(TEditorfenster& editor) {
  SchalterZeigen(editor.Schalter);
  if (exec() == QDialog::Accepted) editor.Schalter = Schalter();
}

void AutofunktionenAnbinden(THauptfenster& form) {
  // The dialog is made before the menu checks and is parented to the main window, so Qt deletes it
  // with that window even when no action gets connected.
  auto* d = new Tautofunktionenform(&form);
  if (!form.Menueleiste) return;
  QAction* a = form.Menueleiste->Aktion("mAutofunktionen");
  if (!a) return;
  // With d as the context, the connection ends when the dialog is destroyed.
  QObject::connect(a, &QAction::triggered, d, [&form, d] {
    // The program editor first, then, on its own, the extension editor.
    if (auto* e = dynamic_cast<Tewindow*>(AktiverEditor(form))) d->Bearbeiten(*e);
    if (auto* e = dynamic_cast<TeXwindow*>(AktiverEditor(form))) d->Bearbeiten(*e);
  });
}

}  // namespace qubra
