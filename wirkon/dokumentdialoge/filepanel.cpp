/*
 * Builds the file choice widget and the helpers around it. The panel keeps the current folder in
 * ordner_ as a cleaned absolute path. OrdnerSetzen is the way in: it relists both lists through
 * Aktualisieren and then calls OrdnerGeaendert. The file list shows the files matching the mask,
 * and the folder list shows subfolders behind an entry for the parent. Clicks feed the name field,
 * and its changes and double-clicks reach the owner through the std::function hooks. Pfad and
 * EingabePfad turn the typed name into a path from that folder. TDateidialog's frame and
 * Datumstext are defined here as well.
 */
#include "wirkon/dokumentdialoge/filepanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

#include "platform/files/paths.h"
#include "wirkon/core/hilfe.h"

namespace wirkon::dokumentdialoge {

namespace {

// Parent folder entry of the folder list; OrdnerEintragGewaehlt recognises it by this text.
constexpr char kHoeher[] = "[..]";

}  // namespace

FilePanel::FilePanel(const QString& maske, const QString& filter, QWidget* parent)
    : QWidget(parent), maske_(maske) {
  auto* raster = new QGridLayout(this);
  raster->setContentsMargins(0, 0, 0, 0);

  DateinameFeld = new QLineEdit(this);
  DateinameFeld->setObjectName(QStringLiteral("DateinameFeld"));
  // The name starts as the mask. This runs before the connects below, so no NameGeaendert fires
  // for it.
  DateinameFeld->setText(maske);
  Dateiliste = new QListWidget(this);
  Dateiliste->setObjectName(QStringLiteral("Dateiliste"));
  Ordneranzeige = new QLabel(this);
  Ordneranzeige->setObjectName(QStringLiteral("Ordneranzeige"));
  Ordnerliste = new QListWidget(this);
  Ordnerliste->setObjectName(QStringLiteral("Ordnerliste"));
  Laufwerksliste = new QComboBox(this);
  Laufwerksliste->setObjectName(QStringLiteral("Laufwerksliste"));
  for (const QFileInfo& wurzel : QDir::drives()) Laufwerksliste->addItem(wurzel.absolutePath());
  Filterliste = new QComboBox(this);
  Filterliste->setObjectName(QStringLiteral("Filterliste"));
  Filterliste->addItem(filter);

  // Each label names its control: the "&" marks the key that reaches it (and is not shown).
  const auto beschriftung = [this](const char* text, QWidget* feld) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setBuddy(feld);
    return l;
  };
  raster->addWidget(beschriftung("Datei&name:", DateinameFeld), 0, 0);
  raster->addWidget(DateinameFeld, 1, 0);
  raster->addWidget(Dateiliste, 2, 0);
  raster->addWidget(beschriftung("Dateityp:", Filterliste), 3, 0);
  raster->addWidget(Filterliste, 4, 0);
  raster->addWidget(beschriftung("&Verzeichnisse:", Ordnerliste), 0, 1);
  raster->addWidget(Ordneranzeige, 1, 1);
  raster->addWidget(Ordnerliste, 2, 1);
  raster->addWidget(beschriftung("&Laufwerke:", Laufwerksliste), 3, 1);
  raster->addWidget(Laufwerksliste, 4, 1);

  // Each hook is checked before it is called, so an owner may leave any of them unset.
  connect(DateinameFeld, &QLineEdit::textChanged, this, [this] {
    if (NameGeaendert) NameGeaendert();
  });
  connect(Dateiliste, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* e) { DateinameFeld->setText(e->text()); });
  connect(Dateiliste, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* e) {
    DateinameFeld->setText(e->text());
    if (DateiGewaehlt) DateiGewaehlt();
  });
  connect(Ordnerliste, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* e) { OrdnerEintragGewaehlt(e); });
  // A root that is not a folder at this moment leaves everything as it was, since OrdnerSetzen
  // then returns false.
  connect(Laufwerksliste, &QComboBox::activated, this,
          [this](int i) { OrdnerSetzen(Laufwerksliste->itemText(i).toStdString()); });

  // The hooks are still empty here, so the first listing calls no OrdnerGeaendert.
  OrdnerSetzen(QDir::currentPath().toStdString());
}

bool FilePanel::OrdnerSetzen(const std::string& ordner) {
  const QFileInfo info(QString::fromStdString(platform::files::toNative(ordner)));
  // Empty or not a folder: returns false, and ordner_, the lists and the hook stay untouched.
  if (ordner.empty() || !info.isDir()) return false;
  // Absolute and cleaned, so "/home/a/../b" is kept as "/home/b".
  ordner_ = QDir::cleanPath(info.absoluteFilePath()).toStdString();
  // Lists first and then the hook, so the owner sees the lists of the new folder.
  Aktualisieren();
  if (OrdnerGeaendert) OrdnerGeaendert();
  return true;
}

void FilePanel::Aktualisieren() {
  const QDir ordner(QString::fromStdString(ordner_));
  Ordneranzeige->setText(QString::fromStdString(ordner_));
  Dateiliste->clear();
  // Without QDir::CaseSensitive the mask matches "modell.wkn" as well as "MODELL.WKN".
  Dateiliste->addItems(
      ordner.entryList({maske_}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
  Ordnerliste->clear();
  // No "[..]" at a root, where there is nothing above.
  if (!ordner.isRoot()) Ordnerliste->addItem(QString::fromLatin1(kHoeher));
  Ordnerliste->addItems(
      ordner.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

std::string FilePanel::Pfad() const {
  return EingabePfad(ordner_, DateinameFeld->text().toStdString());
}

void FilePanel::OrdnerEintragGewaehlt(QListWidgetItem* eintrag) {
  QDir ordner(QString::fromStdString(ordner_));
  if (eintrag->text() == QLatin1String(kHoeher)) {
    // cdUp needs no check, because "[..]" is only listed below a root.
    ordner.cdUp();
  } else if (!ordner.cd(eintrag->text())) {
    // cd fails for a folder that has gone since the listing, and the panel then stays where it
    // was.
    return;
  }
  // Goes through OrdnerSetzen, so the path is cleaned, both lists are rebuilt and OrdnerGeaendert
  // is called.
  OrdnerSetzen(ordner.absolutePath().toStdString());
}

TDateidialog::TDateidialog(const QString& name, const QString& titel, QWidget* parent)
    : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(titel);
  auto* layout = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  Dateiauswahl =
      new FilePanel(QStringLiteral("*.WKN"), QStringLiteral("Wirkon Dateien (*.WKN)"), this);
  // The file choice takes the spare width (stretch 1), while the column of buttons and check box
  // keeps its own width.
  oben->addWidget(Dateiauswahl, 1);
  Knoepfe = new QVBoxLayout;
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  AbbrechenButton = new QPushButton(QStringLiteral("Abbrechen"), this);
  AbbrechenButton->setObjectName(QStringLiteral("AbbrechenButton"));
  HilfeButton = new QPushButton(QStringLiteral("&Hilfe"), this);
  HilfeButton->setObjectName(QStringLiteral("HilfeButton"));
  ZeigeInfo = new QCheckBox(QStringLiteral("Zeige Info"), this);
  ZeigeInfo->setObjectName(QStringLiteral("ZeigeInfo"));
  for (QWidget* w : {static_cast<QWidget*>(OKButton), static_cast<QWidget*>(AbbrechenButton),
                     static_cast<QWidget*>(HilfeButton), static_cast<QWidget*>(ZeigeInfo)})
    Knoepfe->addWidget(w);
  oben->addLayout(Knoepfe);
  layout->addLayout(oben);
  Informationen = new QGroupBox(QStringLiteral("Informationen"), this);
  Informationen->setObjectName(QStringLiteral("Informationen"));
  layout->addWidget(Informationen);

  connect(AbbrechenButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HilfeButton, &QPushButton::clicked, this, [this] { core::HilfeInhalt(this); });
  connect(ZeigeInfo, &QCheckBox::clicked, this, [this](bool an) {
    InfoZeigen = an ? 1 : 0;
    GruppeZeigen(an);
  });
}

void TDateidialog::InfoAnzeigen() {
  ZeigeInfo->setChecked(InfoZeigen != 0);
  GruppeZeigen(InfoZeigen != 0);
}

void TDateidialog::GruppeZeigen(bool zeigen) {
  Informationen->setVisible(zeigen);
  // The dialog ends just below the group, or just above it while the group is hidden.
  layout()->invalidate();
  adjustSize();
}

std::string EingabePfad(const std::string& ordner, const std::string& eingabe) {
  const std::filesystem::path typed(platform::files::toNative(eingabe));
  // An absolute input ignores the folder: "/tmp/x.wkn" stays as typed. Example: folder "/home/a"
  // with "../b/" joins to "/home/a/../b/", normalizes to "/home/b/" and returns "/home/b".
  const std::filesystem::path pfad =
      typed.is_absolute() ? typed : std::filesystem::path(ordner) / typed;
  std::string normal = pfad.lexically_normal().string();
  // Drops a trailing separator but keeps "/" itself, whose size is 1.
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

QString Datumstext(double datum, bool mitZeit) {
  const double tage = std::floor(datum);
  const QDate tag = QDate(1899, 12, 30).addDays(static_cast<qint64>(tage));
  // With mitZeit the time is always shown, as 00:00:00 for a whole day count.
  if (!mitZeit) return tag.toString(QStringLiteral("dd.MM.yyyy"));
  // 0.5 of a day gives 43200000 ms, which is 12:00:00. A fraction that rounds to a full day wraps
  // to 0 through the modulo.
  const auto ms = static_cast<int>(std::lround((datum - tage) * 86400000.0)) % 86400000;
  return QDateTime(tag, QTime(0, 0).addMSecs(ms)).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

}  // namespace wirkon::dokumentdialoge
