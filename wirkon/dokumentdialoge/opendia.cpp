/*
 * Builds the open dialog on the shared frame. Its information group gets the author, remark, dates
 * and a keyword list, filled as a preview. Each change of the name field runs Vorschau, which
 * reads the named file into a short-lived document object. OK or a double-click runs Bestaetigen,
 * which opens the file into a new object, and only on success keeps it in dokument_ and accepts.
 * Ausfuehren runs the dialog and hands that object over. showEvent relists the folder and applies
 * InfoZeigen each time the dialog is shown.
 */
#include "wirkon/dokumentdialoge/opendia.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"

namespace wirkon::dokumentdialoge {

namespace {

using platform::ui::qs;

}  // namespace

TOpenDialogPlus::TOpenDialogPlus(QWidget* parent)
    : TDateidialog(QStringLiteral("OpenDialogPlus"), qs("Wirkungsgefüge laden"), parent) {
  // Stretch below the buttons keeps them at the top of the column.
  Knoepfe->addStretch(1);
  auto* info = new QGridLayout(Informationen);
  AutorWert = new QLabel(Informationen);
  AutorWert->setObjectName(QStringLiteral("AutorWert"));
  Bemerkung = new QPlainTextEdit(Informationen);
  Bemerkung->setObjectName(QStringLiteral("Bemerkung"));
  Bemerkung->setReadOnly(true);
  Bemerkung->setMaximumHeight(60);
  ErstelltWert = new QLabel(Informationen);
  ErstelltWert->setObjectName(QStringLiteral("ErstelltWert"));
  GeaendertWert = new QLabel(Informationen);
  GeaendertWert->setObjectName(QStringLiteral("GeaendertWert"));
  Schlagwoerter = new QListWidget(Informationen);
  Schlagwoerter->setObjectName(QStringLiteral("Schlagwoerter"));
  Schlagwoerter->setMaximumHeight(80);
  info->addWidget(new QLabel(QStringLiteral("Autor :"), Informationen), 0, 0);
  info->addWidget(AutorWert, 0, 1);
  info->addWidget(new QLabel(QStringLiteral("Bemerkung :"), Informationen), 1, 0);
  info->addWidget(Bemerkung, 1, 1);
  info->addWidget(new QLabel(QStringLiteral("Erstellt :"), Informationen), 2, 0);
  info->addWidget(ErstelltWert, 2, 1);
  info->addWidget(new QLabel(qs("Geändert :"), Informationen), 3, 0);
  info->addWidget(GeaendertWert, 3, 1);
  info->addWidget(new QLabel(qs("Schlagwörter :"), Informationen), 0, 2);
  // The keywords sit in the third column and span the rows of the remark and both dates.
  info->addWidget(Schlagwoerter, 1, 2, 3, 1);

  Dateiauswahl->NameGeaendert = [this] { Vorschau(); };
  Dateiauswahl->DateiGewaehlt = [this] { Bestaetigen(); };
  connect(OKButton, &QPushButton::clicked, this, [this] { Bestaetigen(); });
}

TOpenDialogPlus::~TOpenDialogPlus() = default;

std::unique_ptr<files::TWKN_File> TOpenDialogPlus::Ausfuehren() {
  dokument_.reset();
  // Anything but accept, such as cancel or closing, returns nullptr.
  if (exec() != QDialog::Accepted) dokument_.reset();
  // Moving leaves dokument_ empty for the next run.
  return std::move(dokument_);
}

void TOpenDialogPlus::showEvent(QShowEvent* e) {
  // Runs before the base event, so the list and the group are current when the dialog appears.
  Dateiauswahl->Aktualisieren();
  InfoAnzeigen();
  QDialog::showEvent(e);
}

void TOpenDialogPlus::Vorschau() {
  const QString name = Dateiauswahl->DateinameFeld->text();
  // Masks such as the starting "*.WKN" name no file and get no preview.
  if (name.contains(QLatin1Char('*'))) return;
  // A document object of its own, freed at once: the preview leaves no file open.
  files::TWKN_File vorschau;
  vorschau.Oeffnen(Dateiauswahl->Pfad());
  // The title shows the name as typed, also when the open failed.
  Informationen->setTitle(QStringLiteral("Information zu ") + name);
  Schlagwoerter->clear();
  Bemerkung->clear();
  AutorWert->clear();
  ErstelltWert->clear();
  // Each failure puts its message into the remark field and leaves the author, creation date and
  // keywords empty.
  switch (vorschau.Status()) {
    case files::dsNichtGefunden:
      Bemerkung->setPlainText(qs("Fehler beim Öffnen der Datei!"));
      return;
    case files::dsKeinDokument:
      Bemerkung->setPlainText(qs("Datei ist kein .WKN-Datei!"));
      return;
    case files::dsBeschaedigt:
      Bemerkung->setPlainText(qs("Datei scheint beschädigt zu sein!"));
      return;
    case files::dsUnbekannteVersion:
      Bemerkung->setPlainText(qs("Datei wurde von einer unbekannten Wirkon-Version erstellt!"));
      return;
    case files::dsLesefehler:
      Bemerkung->setPlainText(qs("Lesefehler!"));
      return;
    default:
      break;
  }
  Bemerkung->setPlainText(QString::fromStdString(vorschau.Beschreibung));
  AutorWert->setText(QString::fromStdString(vorschau.Autor));
  // Date only, without the time of day.
  ErstelltWert->setText(Datumstext(vorschau.ErstelltAm, false));
  GeaendertWert->setText(Datumstext(vorschau.GeaendertAm, false));
  for (const auto& wort : vorschau.Schlagwoerter)
    Schlagwoerter->addItem(QString::fromStdString(wort));
}

void TOpenDialogPlus::Bestaetigen() {
  std::string name = Dateiauswahl->DateinameFeld->text().toStdString();
  // Only the name decides: folders often hold a dot.
  if (platform::files::extensionOf(platform::files::nameOf(name)).empty()) name += ".WKN";
  // A document object of its own: a failed open leaves the editor's document objects alone.
  auto dokument = std::make_unique<files::TWKN_File>();
  // Joined with the folder here rather than through Pfad(), because name may have gained ".WKN":
  // "plan" in /home/a opens /home/a/plan.WKN.
  dokument->Oeffnen(EingabePfad(Dateiauswahl->Ordner(), name));
  const char* fehler = nullptr;
  switch (dokument->Status()) {
    case files::dsNichtGefunden:
      fehler = "Ungültiger Dateiname oder Datei nicht gefunden!";
      break;
    case files::dsKeinDokument:
      fehler = "Keine Wirkon-Datei!";
      break;
    case files::dsBeschaedigt:
      fehler = "Datei ist beschädigt!";
      break;
    case files::dsOk:
      dokument_ = std::move(dokument);
      accept();
      return;
    case files::dsLesefehler:
      fehler = "Lesefehler baim Zugriff auf die Datei!";
      break;
    default:
      fehler = "Fehler beim Öffnen der Datei!";
      break;
  }
  // After a failure the dialog stays open for another name.
  platform::ui::errorBox(this, QStringLiteral("Fehler"), qs(fehler));
}

}  // namespace wirkon::dokumentdialoge
