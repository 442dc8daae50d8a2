/*
 * One class builds either the find or the replace dialog, depending on its flag. The replace
 * variant adds a replacement field and two buttons. Every button forwards the fields' texts and
 * the two options to the owning editor's Suchen or Ersetzen. The dialog is not modal, and Cancel
 * only hides it, so the editor can keep and reuse one instance of each kind.
 */
#include "qubra/editors/editordialoge.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qubra/editors/editorfenster.h"

namespace qubra {

namespace {
// The least size of the dialog, and also the size that Platzieren centres by.
constexpr int Breite = 368;
constexpr int Hoehe = 127;
}  // namespace

TSuchdialog::TSuchdialog(TEditorfenster* editor, bool ersetzen) : QDialog(editor), editor_(editor) {
  setObjectName(ersetzen ? QStringLiteral("ersetzendialog") : QStringLiteral("suchendialog"));
  setWindowTitle(ersetzen ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen"));
  setModal(false);
  auto* g = new QGridLayout(this);
  // A label's "&" marks the key that reaches its field; without the field it would show.
  auto* suchen = new QLabel(QStringLiteral("&Suchen nach:"), this);
  g->addWidget(suchen, 0, 0);
  suchtext_ = new QLineEdit(this);
  suchtext_->setObjectName(QStringLiteral("suchtext"));
  suchen->setBuddy(suchtext_);
  g->addWidget(suchtext_, 0, 1);
  // The grid row for the check boxes: row 1 for find, row 2 for replace after the increment below.
  // The button column spans zeile + 1 rows.
  int zeile = 1;
  if (ersetzen) {
    auto* ersetzen = new QLabel(QStringLiteral("Ersetzen &durch:"), this);
    g->addWidget(ersetzen, zeile, 0);
    ersatztext_ = new QLineEdit(this);
    ersatztext_->setObjectName(QStringLiteral("ersatztext"));
    ersetzen->setBuddy(ersatztext_);
    g->addWidget(ersatztext_, zeile++, 1);
  }
  grossKlein_ = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung"), this);
  ganzesWort_ = new QCheckBox(QStringLiteral("&Nur ganzes Wort"), this);
  g->addWidget(ganzesWort_, zeile, 0);
  g->addWidget(grossKlein_, zeile, 1);
  auto* knoepfe = new QVBoxLayout;
  // Every button has auto-default switched off, so Enter never presses whichever button has the
  // focus. Only "Weitersuchen" is made the default, so Enter searches again. Each button calls its
  // member function through the pointer it was given.
  auto knopf = [&](const QString& text, const char* name, void (TSuchdialog::*aktion)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, aktion] { (this->*aktion)(); });
    knoepfe->addWidget(b);
    return b;
  };
  knopf(QStringLiteral("&Weitersuchen"), "bweitersuchen", &TSuchdialog::WeitersuchenClick)
      ->setDefault(true);
  if (ersetzen) {
    knopf(QStringLiteral("&Ersetzen"), "bersetzen", &TSuchdialog::ErsetzenClick);
    knopf(QStringLiteral("&Alle ersetzen"), "balleersetzen", &TSuchdialog::AllesErsetzenClick);
  }
  auto* abbruch = new QPushButton(QStringLiteral("Abbrechen"), this);
  abbruch->setAutoDefault(false);
  // Cancel only hides the dialog; the editor keeps the object and shows it again later.
  connect(abbruch, &QPushButton::clicked, this, &QDialog::hide);
  knoepfe->addWidget(abbruch);
  knoepfe->addStretch();
  g->addLayout(knoepfe, 0, 2, zeile + 1, 1);
}

coreprogram::Suchoptionen TSuchdialog::Optionen() const {
  return {grossKlein_->isChecked(), ganzesWort_->isChecked()};
}

void TSuchdialog::Platzieren(const QWidget* hauptfenster) {
  // Each dimension takes the larger of the fixed size and the size hint, e.g. a hint of 300×150
  // gives 368×150.
  resize(std::max(Breite, sizeHint().width()), std::max(Hoehe, sizeHint().height()));
  if (!hauptfenster) return;
  const QRect h = hauptfenster->frameGeometry();
  // Centring uses the fixed 368×127, not the actual size. Example: a main window at 0,0 that is
  // 1000×700 puts the dialog at 316,286.
  move(h.left() + (h.width() - Breite) / 2, h.top() + (h.height() - Hoehe) / 2);
}

void TSuchdialog::WeitersuchenClick() { editor_->Suchen(suchtext_->text(), Optionen()); }

// ersatztext_ exists only in the replace variant; these two handlers are connected only there.
void TSuchdialog::ErsetzenClick() {
  editor_->Ersetzen(suchtext_->text(), ersatztext_->text(), Optionen(), false);
}

void TSuchdialog::AllesErsetzenClick() {
  editor_->Ersetzen(suchtext_->text(), ersatztext_->text(), Optionen(), true);
}

}  // namespace qubra
