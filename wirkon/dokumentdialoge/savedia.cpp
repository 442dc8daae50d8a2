/*
 * Builds the save dialog on the shared frame, with a version choice in the button column and
 * editable author and remark fields. Ausfuehren puts the dialog in the start folder, fills in the
 * dates and texts, and runs it modally. OK or a double-click runs Bestaetigen, which uses
 * SpeicherortDeuten to sort the name field's text into nothing, a folder to open, a missing folder
 * or a file. Only for a file does it create ziel_, prepared with path and version and carrying
 * author and remark, and accept; Ausfuehren hands ziel_ over. letzterName_ and startName_ carry
 * the name across folder changes.
 */
#include "wirkon/dokumentdialoge/savedia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"

namespace wirkon::dokumentdialoge {

namespace {

using platform::ui::qs;

}  // namespace

TSpeicherort SpeicherortDeuten(const std::string& ordner, const std::string& eingabe) {
  return platform::ui::EingabeDeuten(ordner, eingabe, {".wkn"});
}

TSaveDialogPlus::TSaveDialogPlus(QWidget* parent)
    : TDateidialog(QStringLiteral("SaveDialogPlus"), qs("Wirkungsgefüge speichern"), parent) {
  VersionSelector = new QComboBox(this);
  VersionSelector->setObjectName(QStringLiteral("VersionSelector"));
  // Index 0 writes format 5 and index 1 format 3 (see Bestaetigen).
  VersionSelector->addItems({QStringLiteral("1.5"), QStringLiteral("1.3 - 1.4b")});
  VersionSelector->setCurrentIndex(0);
  Knoepfe->addWidget(new QLabel(QStringLiteral("Version:"), this));
  Knoepfe->addWidget(VersionSelector);
  Knoepfe->addStretch(1);

  auto* info = new QGridLayout(Informationen);
  AutorFeld = new QLineEdit(Informationen);
  AutorFeld->setObjectName(QStringLiteral("AutorFeld"));
  // The fields cap input at the document's lengths for author and description.
  AutorFeld->setMaxLength(files::kAutorLaenge);
  BemerkungFeld = new QLineEdit(Informationen);
  BemerkungFeld->setObjectName(QStringLiteral("BemerkungFeld"));
  BemerkungFeld->setMaxLength(files::kBeschreibungLaenge);
  ErstelltWert = new QLabel(Informationen);
  ErstelltWert->setObjectName(QStringLiteral("ErstelltWert"));
  GeaendertWert = new QLabel(Informationen);
  GeaendertWert->setObjectName(QStringLiteral("GeaendertWert"));
  SchlagwoerterButton = new QPushButton(qs("Schlagwörter"), Informationen);
  SchlagwoerterButton->setObjectName(QStringLiteral("SchlagwoerterButton"));
  info->addWidget(new QLabel(QStringLiteral("Autor :"), Informationen), 0, 0);
  info->addWidget(AutorFeld, 0, 1, 1, 3);
  info->addWidget(new QLabel(QStringLiteral("Bemerkung :"), Informationen), 1, 0);
  info->addWidget(BemerkungFeld, 1, 1, 1, 3);
  info->addWidget(new QLabel(QStringLiteral("Erstellt :"), Informationen), 2, 0);
  info->addWidget(ErstelltWert, 2, 1);
  info->addWidget(new QLabel(qs("Geändert :"), Informationen), 2, 2);
  info->addWidget(GeaendertWert, 2, 3);
  info->addWidget(SchlagwoerterButton, 3, 3);

  // The name typed last comes back when another folder is listed.
  connect(Dateiauswahl->DateinameFeld, &QLineEdit::textEdited, this,
          [this](const QString& name) { letzterName_ = name; });
  Dateiauswahl->OrdnerGeaendert = [this] {
    // This restore fires textChanged but not textEdited, so letzterName_ keeps its value.
    if (!letzterName_.isEmpty()) Dateiauswahl->DateinameFeld->setText(letzterName_);
  };
  Dateiauswahl->DateiGewaehlt = [this] { Bestaetigen(); };
  connect(OKButton, &QPushButton::clicked, this, [this] { Bestaetigen(); });
  connect(SchlagwoerterButton, &QPushButton::clicked, this, [this] {
    if (SchlagwoerterAufruf) SchlagwoerterAufruf();
  });
}

TSaveDialogPlus::~TSaveDialogPlus() = default;

std::unique_ptr<files::TWKN_File> TSaveDialogPlus::Ausfuehren(const Speicherangaben& angaben) {
  ziel_.reset();
  // Both start as the name in the field, which a folder typed later brings back.
  startName_ = letzterName_ = Dateiauswahl->DateinameFeld->text();
  // Where the document lies, else the home folder (the program folder may not be writable).
  if (!Startordner || !Dateiauswahl->OrdnerSetzen(Startordner()))
    Dateiauswahl->OrdnerSetzen(QDir::homePath().toStdString());
  // Relists even when both OrdnerSetzen calls failed, so the file list is current for whatever
  // folder is still held.
  Dateiauswahl->Aktualisieren();
  ErstelltWert->setText(Datumstext(angaben.ErstelltAm, true));
  // Heute is shown as the changed date, with its time.
  GeaendertWert->setText(Datumstext(angaben.Heute, true));
  AutorFeld->setText(QString::fromStdString(angaben.Autor));
  BemerkungFeld->setText(QString::fromStdString(angaben.Beschreibung));
  InfoAnzeigen();
  // The name field has the focus with its name selected: what is typed replaces the name
  // instead of joining it.
  Dateiauswahl->DateinameFeld->setFocus();
  Dateiauswahl->DateinameFeld->selectAll();
  // Cancel, closing, the '*' error and a declined format warning all end here with nullptr.
  if (exec() != QDialog::Accepted) ziel_.reset();
  return std::move(ziel_);
}

void TSaveDialogPlus::Bestaetigen() {
  const std::string eingabe = Dateiauswahl->DateinameFeld->text().toStdString();
  // A '*' ends the whole dialog with reject, not only this attempt.
  if (eingabe.find('*') != std::string::npos) {
    platform::ui::errorBox(this, QStringLiteral("Fehler"),
                           qs("Ungültiger Dateiname ! Datei kann nicht gespeichert werden !"));
    reject();
    return;
  }
  const TSpeicherort ort = SpeicherortDeuten(Dateiauswahl->Ordner(), eingabe);
  switch (ort.Art) {
    // Nothing to do, and the dialog stays open.
    case TSpeicherort::Nichts:
      return;
    case TSpeicherort::Ordner:
      // A folder typed is opened, and the name from before comes back.
      letzterName_ = startName_;
      // OrdnerGeaendert puts letzterName_, just set back to the start name, into the field.
      Dateiauswahl->OrdnerSetzen(ort.Pfad);
      return;
    case TSpeicherort::OrdnerFehlt:
      platform::ui::errorBox(this, QStringLiteral("Fehler"),
                             qs("Der Ordner \"" + ort.Pfad + "\" existiert nicht!"));
      // The dialog stays open so the name can be corrected.
      return;
    case TSpeicherort::Datei:
      break;
  }
  // Index 1 ("1.3 - 1.4b") gives 3, and anything else gives 5.
  const std::uint8_t version = VersionSelector->currentIndex() == 1 ? 3 : 5;
  if (version == 3 &&
      platform::ui::messageBox(
          this, QStringLiteral("Warnung"),
          qs("Beim Export des Projektes in ein veraltetes Dateiformat gehen Informationen "
             "verloren(z.B. Rahmen und Symbolfarben). Trotzdem fortfahren?"),
          platform::ui::Buttons::YesNo, platform::ui::Icon::Warning) != platform::ui::IDYES) {
    // Answering no closes the dialog without a save target.
    reject();
    return;
  }
  ziel_ = std::make_unique<files::TWKN_File>();
  // ziel_ is set only here, right before accept.
  ziel_->Vorbereiten(ort.Pfad, version);
  ziel_->Autor = AutorFeld->text().toStdString();
  ziel_->Beschreibung = BemerkungFeld->text().toStdString();
  accept();
}

}  // namespace wirkon::dokumentdialoge
