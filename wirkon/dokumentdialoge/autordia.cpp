/*
 * Asks for the author and the remark of a document converted from the older format. Ausfuehren
 * empties both edits, runs the dialog modally, and returns the two texts only when the dialog was
 * accepted.
 */
#include "wirkon/dokumentdialoge/autordia.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "wirkon/files/files.h"

namespace wirkon::dokumentdialoge {

TAutorDialog::TAutorDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AutorDialog"));
  setWindowTitle(QStringLiteral("Projekt Daten"));
  auto* layout = new QVBoxLayout(this);
  Hinweis = new QLabel(QStringLiteral("Das Projekt wurde von Vesion 1.1 konvertiert. Sie können "
                                      "nun die neuen Informationen ergänzen. "),
                       this);
  Hinweis->setWordWrap(true);
  layout->addWidget(Hinweis);
  auto* felder = new QFormLayout;
  AutorFeld = new QLineEdit(this);
  AutorFeld->setObjectName(QStringLiteral("AutorFeld"));
  // Both edits cap typing at the file format's field lengths for author and description.
  AutorFeld->setMaxLength(files::kAutorLaenge);
  BemerkungFeld = new QLineEdit(this);
  BemerkungFeld->setObjectName(QStringLiteral("BemerkungFeld"));
  BemerkungFeld->setMaxLength(files::kBeschreibungLaenge);
  felder->addRow(QStringLiteral("Autor :"), AutorFeld);
  felder->addRow(QStringLiteral("Bemerkung :"), BemerkungFeld);
  layout->addLayout(felder);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  layout->addWidget(OKButton, 0, Qt::AlignRight);
  // OK is the only button; Escape or the close box reject the dialog, which Ausfuehren reports as
  // no value.
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

std::optional<std::pair<std::string, std::string>> TAutorDialog::Ausfuehren() {
  // Clearing first keeps a reused dialog from showing the previous document's entries.
  AutorFeld->clear();
  BemerkungFeld->clear();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return std::make_pair(AutorFeld->text().toStdString(), BemerkungFeld->text().toStdString());
}

}  // namespace wirkon::dokumentdialoge
