/*
 * Shows the project's remarks file in a plain-text memo that can be edited only while the main
 * window is in development mode. ShowModal reloads the file and sets the read-only state and title
 * before each exec. done saves on OK and closes only after the save succeeds. BemerkungenAnbinden
 * makes one dialog per main window, keeps it in a guarded pointer for ProjektBemerkungenForm, and
 * opens it from up to three menu actions.
 */
#include "qubra/dialogs/bemerkungenform.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "platform/ui/textedits.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/bemerkungsdatei.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"

namespace qubra {

namespace {

// A QPointer resets itself to null when the dialog is deleted with the main window, so
// ProjektBemerkungenForm returns nullptr after that.
QPointer<TProjektBemerkungenForm>& BemerkungenZeiger() {
  static QPointer<TProjektBemerkungenForm> dialog;
  return dialog;
}

}  // namespace

TProjektBemerkungenForm::TProjektBemerkungenForm(THauptfenster& form)
    : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("ProjektBemerkungenForm"));
  auto* aussen = new QVBoxLayout(this);
  mBemerkungen = new platform::ui::Cp1252PlainTextEdit;
  mBemerkungen->setObjectName(QStringLiteral("mBemerkungen"));
  // Lines are shown as they are in the file, with no wrapping, and both scroll bars stay visible.
  mBemerkungen->setLineWrapMode(QPlainTextEdit::NoWrap);
  mBemerkungen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mBemerkungen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* l = new QLabel(QStringLiteral("Projekt-Bemerkungen:"));
  l->setBuddy(mBemerkungen);
  aussen->addWidget(l);
  aussen->addWidget(mBemerkungen);
  OkAbbruchZeile(this, aussen, bok, babbruch);
  bok->setObjectName(QStringLiteral("bok"));
  babbruch->setObjectName(QStringLiteral("babbruch"));
  resize(420, 300);
}

int TProjektBemerkungenForm::ShowModal() {
  // The file is read again on every showing, so edits that were cancelled are gone the next time
  // the dialog opens.
  mBemerkungen->setPlainText(QString::fromStdString(BemerkungenLesen(PfadBemerkungen)));
  const bool editierbar = form_.Entwicklungsmodus;
  mBemerkungen->setReadOnly(!editierbar);
  setWindowTitle(editierbar ? QStringLiteral("Projekt-Bemerkungen editieren")
                            : QStringLiteral("Projekt-Bemerkungen ansehen"));
  return exec();
}

void TProjektBemerkungenForm::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // The dialog is centred only on its first showing; after that it stays where the user moved it.
  if (!zentriert_) {
    zentriert_ = true;
    platform::ui::centerOver(*this, form_);
  }
}

void TProjektBemerkungenForm::done(int ergebnis) {
  // The value 1 is QDialog::Accepted; outside development mode, OK only closes the dialog and
  // writes nothing.
  if (ergebnis == 1 && form_.Entwicklungsmodus) {
    std::string fehler;
    if (!BemerkungenSchreiben(PfadBemerkungen, mBemerkungen->toPlainText().toStdString(),
                              &fehler)) {
      // The text is not lost: the dialog stays open with it.
      platform::ui::errorBox(
          this, QString::fromStdString(Programmtitel),
          QStringLiteral("Die Projekt-Bemerkungen konnten nicht in \"%1\" gespeichert werden: %2")
              .arg(QString::fromStdString(PfadBemerkungen), QString::fromStdString(fehler)));
      return;
    }
    // The project is marked changed only after the file has been written successfully.
    ProjektGeaendert = true;
  }
  QDialog::done(ergebnis);
}

TProjektBemerkungenForm* ProjektBemerkungenForm() { return BemerkungenZeiger(); }

TProjektBemerkungenForm& BemerkungenAnbinden(THauptfenster& form) {
  auto* d = new TProjektBemerkungenForm(form);
  BemerkungenZeiger() = d;
  // Without a menu bar, the dialog is still made and returned; menu items that are not found are
  // skipped.
  if (form.Menueleiste)
    for (const char* punkt : {"mProjektBemerkungeneditieren", "mProjektBemerkungenansehen_runtime",
                              "mProjektBemerkungenansehen2_runtime"})
      if (QAction* a = form.Menueleiste->Aktion(punkt))
        QObject::connect(a, &QAction::triggered, d, [d] { d->ShowModal(); });
  return *d;
}

}  // namespace qubra
