/*
 * Builds a file-picking panel from a name field, a file list, a folder list and drive and filter
 * combo boxes in one grid, all kept in step with the current folder held in ordner_. OrdnerSetzen
 * is the one way the folder changes: it normalises the path, refills both lists through
 * Aktualisieren and then calls OrdnerGeaendert; double clicks in the folder list and drive choices
 * go through it. The free functions MaskenTeilen, EingabePfad and EingabeDeuten turn masks and
 * typed text into lists and paths, the last one sorting an entry into Nichts, Ordner, OrdnerFehlt
 * or Datei.
 */
#include "platform/ui/filepanel.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "platform/files/folderlock.h"
#include "platform/files/paths.h"

namespace platform::ui {

namespace {

// The first entry of the folder list, for going up one level; OrdnerEintragGewaehlt recognises it
// by its text.
constexpr char kHoeher[] = "[..]";

}  // namespace

FilePanel::FilePanel(const QString& maske, const QString& filter, QWidget* parent)
    : QWidget(parent), maske_(maske), masken_(MaskenTeilen(maske)) {
  auto* raster = new QGridLayout(this);
  raster->setContentsMargins(0, 0, 0, 0);

  DateinameFeld = new QLineEdit(this);
  DateinameFeld->setObjectName(QStringLiteral("DateinameFeld"));
  // Set before textChanged is connected, so this starting text calls no NameGeaendert.
  DateinameFeld->setText(maske);
  Dateiliste = new QListWidget(this);
  Dateiliste->setObjectName(QStringLiteral("Dateiliste"));
  Ordneranzeige = new QLabel(this);
  Ordneranzeige->setObjectName(QStringLiteral("Ordneranzeige"));
  Ordnerliste = new QListWidget(this);
  Ordnerliste->setObjectName(QStringLiteral("Ordnerliste"));
  Laufwerksliste = new QComboBox(this);
  Laufwerksliste->setObjectName(QStringLiteral("Laufwerksliste"));
  // Each filesystem root becomes one entry; on a single-root system that is just "/".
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
  DateinameBeschriftung = beschriftung("Datei&name:", DateinameFeld);
  raster->addWidget(DateinameBeschriftung, 0, 0);
  raster->addWidget(DateinameFeld, 1, 0);
  raster->addWidget(Dateiliste, 2, 0);
  raster->addWidget(beschriftung("Dateityp:", Filterliste), 3, 0);
  raster->addWidget(Filterliste, 4, 0);
  raster->addWidget(beschriftung("&Verzeichnisse:", Ordnerliste), 0, 1);
  raster->addWidget(Ordneranzeige, 1, 1);
  raster->addWidget(Ordnerliste, 2, 1);
  raster->addWidget(beschriftung("&Laufwerke:", Laufwerksliste), 3, 1);
  raster->addWidget(Laufwerksliste, 4, 1);

  connect(DateinameFeld, &QLineEdit::textChanged, this, [this] {
    if (NameGeaendert) NameGeaendert();
  });
  // A single click only copies the name into the field; a double click also reports the choice
  // through DateiGewaehlt.
  connect(Dateiliste, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* e) { DateinameFeld->setText(e->text()); });
  connect(Dateiliste, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* e) {
    DateinameFeld->setText(e->text());
    if (DateiGewaehlt) DateiGewaehlt();
  });
  connect(Ordnerliste, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* e) { OrdnerEintragGewaehlt(e); });
  connect(Laufwerksliste, &QComboBox::activated, this,
          [this](int i) { OrdnerSetzen(Laufwerksliste->itemText(i).toStdString()); });

  OrdnerSetzen(QDir::currentPath().toStdString());
}

bool FilePanel::OrdnerSetzen(const std::string& ordner) {
  const QFileInfo info(QString::fromStdString(platform::files::toNative(ordner)));
  // An empty or non-folder path is refused with nothing changed; true only when the folder was
  // switched.
  if (ordner.empty() || !info.isDir()) return false;
  // cleanPath drops "." and ".." parts and a trailing slash, e.g. "/home/u/../v/" becomes
  // "/home/v".
  ordner_ = QDir::cleanPath(info.absoluteFilePath()).toStdString();
  Aktualisieren();
  if (OrdnerGeaendert) OrdnerGeaendert();
  return true;
}

void FilePanel::Aktualisieren() {
  const QDir ordner(QString::fromStdString(ordner_));
  QString anzeige = QString::fromStdString(ordner_);
  // The shown folder always ends in "/", e.g. "/home/v/", and the root stays "/".
  if (!anzeige.endsWith(QLatin1Char('/'))) anzeige += QLatin1Char('/');
  Ordneranzeige->setText(anzeige);
  Dateiliste->clear();
  // Without QDir::CaseSensitive the mask matches "modell.wkn" as well as "MODELL.WKN".
  QStringList dateien =
      ordner.entryList(masken_, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  // The writers' lock of a settings file in the folder is no file of the user's.
  dateien.removeIf(
      [](const QString& name) { return platform::files::isFolderLockName(name.toStdString()); });
  // Hidden files are listed too, sorted by name regardless of case.
  Dateiliste->addItems(dateien);
  Ordnerliste->clear();
  // The root gets no [..] entry, so cdUp is never asked to leave it.
  if (!ordner.isRoot()) Ordnerliste->addItem(QString::fromLatin1(kHoeher));
  Ordnerliste->addItems(
      ordner.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void FilePanel::MaskeSetzen(const QString& maske) {
  maske_ = maske;
  // The masks are split again and the lists refilled in place; the folder stays and
  // OrdnerGeaendert is not called.
  masken_ = MaskenTeilen(maske);
  Aktualisieren();
}

std::string FilePanel::Pfad() const {
  // Built from the current folder and whatever the field holds now, not from a list selection.
  return EingabePfad(ordner_, DateinameFeld->text().toStdString());
}

void FilePanel::OrdnerEintragGewaehlt(QListWidgetItem* eintrag) {
  QDir ordner(QString::fromStdString(ordner_));
  if (eintrag->text() == QLatin1String(kHoeher)) {
    ordner.cdUp();
  } else if (!ordner.cd(eintrag->text())) {
    return;
  }
  OrdnerSetzen(ordner.absolutePath().toStdString());
}

QStringList MaskenTeilen(const QString& maske) {
  QStringList teile;
  // E.g. "*.wkn; *.txt;;" gives "*.wkn" and "*.txt": parts are trimmed and empty ones dropped.
  for (const QString& teil : maske.split(QLatin1Char(';'))) {
    const QString t = teil.trimmed();
    if (!t.isEmpty()) teile << t;
  }
  return teile;
}

std::string EingabePfad(const std::string& ordner, const std::string& eingabe) {
  // A typed absolute path replaces the folder; otherwise it is joined on. E.g. folder "/home/u"
  // and "../v/a.txt" gives "/home/v/a.txt"; a trailing "/" is cut except for the bare root.
  const std::filesystem::path typed(platform::files::toNative(eingabe));
  const std::filesystem::path pfad =
      typed.is_absolute() ? typed : std::filesystem::path(ordner) / typed;
  std::string normal = pfad.lexically_normal().string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace platform::ui

namespace platform::ui {

Eingabeort EingabeDeuten(const std::string& ordner, const std::string& eingabe,
                         const std::vector<std::string>& endungen) {
  namespace files = platform::files;
  // Empty or all-space input gives Nichts.
  if (eingabe.find_first_not_of(' ') == std::string::npos) return {Eingabeort::Nichts, {}};
  const std::string pfad = EingabePfad(ordner, eingabe);
  const auto istOrdner = [](const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  };
  // A name typed in another case finds the folder that is there.
  const auto vorhanden = [&](const std::string& p) -> std::optional<std::string> {
    const auto gefunden = files::resolveExisting(p);
    return gefunden && istOrdner(*gefunden) ? gefunden : std::nullopt;
  };
  // A trailing separator makes the entry a folder request even when nothing is there, so it ends
  // as OrdnerFehlt rather than a file.
  const bool endetMitTrenner = eingabe.back() == '/' || eingabe.back() == '\\';
  if (endetMitTrenner || vorhanden(pfad)) {
    if (const auto gefunden = vorhanden(pfad)) return {Eingabeort::Ordner, *gefunden};
    return {Eingabeort::OrdnerFehlt, pfad};
  }
  // Otherwise the last part is a file name whose folder must exist; the folder is found regardless
  // of case.
  const std::string zielordner = files::folderOf(pfad);
  const auto gefunden = vorhanden(zielordner);
  if (!gefunden) return {Eingabeort::OrdnerFehlt, zielordner};
  const std::string name = files::nameOf(pfad);
  // Only the name decides: folders often hold a dot.
  if (!files::extensionOf(name).empty()) return {Eingabeort::Datei, files::join(*gefunden, name)};
  std::string erste;
  // Each extension is tried in order, skipping ".*", and the first existing file wins; with none
  // existing the first candidate is returned, or the bare name when the list is empty or holds
  // only ".*". E.g. "modell" with ".wkn" and ".txt" and only modell.txt present gives modell.txt.
  for (const std::string& endung : endungen) {
    if (endung == ".*") continue;
    const std::string kandidat = files::join(*gefunden, name + endung);
    if (files::existsIgnoreCase(kandidat)) return {Eingabeort::Datei, kandidat};
    if (erste.empty()) erste = kandidat;
  }
  return {Eingabeort::Datei, erste.empty() ? files::join(*gefunden, name) : erste};
}

}  // namespace platform::ui
