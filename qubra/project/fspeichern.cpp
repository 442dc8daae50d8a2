/*
 * The "Projekt speichern unter" dialog and the helpers it uses. The constructor builds and wires
 * the controls once. FormShow refills them from the main window (TProjektfenster) on every
 * programmatic show. WirkonRegel and edateiChange keep the filter, load-order radios, symbols and
 * the OK button consistent with the model-document choice and the typed name. bspeichernClick
 * fixes the extension, asks before overwriting, writes the remarks, compiles or checks start
 * values for an immediate start, places the model document, and only then sets the main window's
 * fields and accepts. The caller writes the project file itself.
 */
#include "qubra/project/fspeichern.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/filepanel.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "platform/ui/textedits.h"
#include "qubra/base/qubglob.h"
#include "qubra/base/statusbilder.h"
#include "qubra/editors/varwindow.h"
#include "qubra/files/bemerkungsdatei.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/project/dateiauswahl.h"
#include "qubra/project/projektdatei.h"
#include "qubra/project/projektfenster.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

// Null until the main window creates the dialog; the code here never sets it.
Tspeichernform* Speichernform = nullptr;

namespace {

namespace files = platform::files;
namespace ui = platform::ui;

// The preview height, 148, appears again in the holder's minimum height and in the white
// placeholder.
constexpr int kSpeichernVorschaubreite = 200;

struct Speicherfilter {
  const char* text;
  const char* maske;
};
// The order matters: WirkonRegel picks index 1 (.prv) when a model document goes with the project
// and index 0 (.prj) otherwise, and FormShow starts at 0.
const Speicherfilter kSpeicherfilter[] = {
    {"QUBRA-Projekt ohne Wirkon (*.prj)", "*.prj"},
    {"QUBRA-Projekt mit Wirkon (*.prv)", "*.prv"},
    {"Alle Dateien (*.*)", "*.*"},
};

QString Utf(const std::string& text) { return QString::fromStdString(text); }

// One cell of a 16-pixel strip of the status pictures.
QPixmap Streifenzelle(const platform::gdi::Bitmap& streifen, int zelle, int breite) {
  // Cell `zelle` starts at x = zelle * breite; for example, cell 2 of the 46-wide load-order strip
  // covers x 92 to 137.
  return QPixmap::fromImage(streifen.image().copy(zelle * breite, 0, breite, kStatusbildHoehe));
}

QLabel* Symbol(QWidget* eltern, const char* name) {
  auto* l = new QLabel(eltern);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

QRadioButton* Radio(QWidget* eltern, const char* text, const char* name) {
  auto* r = new QRadioButton(QString::fromUtf8(text), eltern);
  r->setObjectName(QString::fromLatin1(name));
  return r;
}

// False for an empty path, a path that does not resolve, or a folder; the error_code overload
// keeps is_regular_file from throwing.
bool IstDatei(const std::string& pfad) {
  if (pfad.empty()) return false;
  const auto gefunden = files::resolveExisting(pfad);
  std::error_code fehler;
  return gefunden && std::filesystem::is_regular_file(*gefunden, fehler);
}

}  // namespace

// For example, "C:\a.b\proj" with a document gives "C:\a.b\proj.prv", because the dot at index 4
// lies before the last part, which starts at index 7. "archiv.tar" without one gives "archiv.prj".
std::string ProjektdateinameMitEndung(const std::string& name, bool mitWirkungsgefuege) {
  // Only the last part counts: folders often hold a dot.
  const std::size_t trenner = name.find_last_of("/\\");
  const std::size_t anfang = trenner == std::string::npos ? 0 : trenner + 1;
  std::string ohne = name;
  const std::size_t punkt = name.rfind('.');
  if (punkt != std::string::npos && punkt >= anfang) ohne.resize(punkt);
  return ohne + (mitWirkungsgefuege ? ".prv" : ".prj");
}

bool DieselbeDatei(const std::string& a, const std::string& b) {
  const auto pa = files::resolveExisting(a), pb = files::resolveExisting(b);
  if (!pa || !pb) return false;
  std::error_code fehler;
  // Any filesystem error counts as "not the same file".
  return std::filesystem::equivalent(*pa, *pb, fehler) && !fehler;
}

// Kein returns empty whatever DateiLoeschen does, since its result is not looked at.
std::string WirkungsgefuegeBereitstellen(TWirkonwahl wahl, const std::string& alterPfad,
                                         const std::string& neuerPfad, const std::string& fremd) {
  if (wahl == TWirkonwahl::Kein) {
    DateiLoeschen(Wirkungsgefuegedatei(alterPfad));
    return {};
  }
  const std::string quelle = wahl == TWirkonwahl::Aktuell ? Wirkungsgefuegedatei(alterPfad) : fremd;
  const std::string ziel = Wirkungsgefuegedatei(neuerPfad);
  // A copy onto itself would read what it is replacing.
  if (DieselbeDatei(quelle, ziel)) return {};
  // The temp folder's copy is the program's own, writable whatever the chosen document's mode.
  switch (ArbeitskopieAnlegen(quelle, ziel)) {
    case ergebnisOk:
      return {};
    case ergebnisQuelleFehlt:
      return "Das Wirkungsgefüge \"" + quelle + "\" ist nicht vorhanden.";
    // Any other result of ArbeitskopieAnlegen is reported as a failed copy.
    default:
      return "Das Wirkungsgefüge \"" + quelle + "\" konnte nicht nach \"" + ziel +
             "\" kopiert werden.";
  }
}

// Each widget gets a Qt parent, so the dialog owns and deletes them all.
Tspeichernform::Tspeichernform(TProjektfenster& form) : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("speichernform"));
  setWindowTitle(QStringLiteral("Projekt speichern unter"));
  setModal(true);

  // This creates Dateiauswahl, edatei and cfilter from TDateiauswahlfelder, so it must come before
  // they are laid out and connected below.
  DateiauswahlAnlegen(this, kSpeicherfilter);

  bspeichern = new QPushButton(QStringLiteral("OK"), this);
  bspeichern->setObjectName(QStringLiteral("bspeichern"));
  bspeichern->setDefault(true);
  babbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  babbrechen->setObjectName(QStringLiteral("babbrechen"));

  auto* memo = new ui::Cp1252PlainTextEdit(this);
  memo->setObjectName(QStringLiteral("mBemerkungen"));
  mBemerkungen = memo;
  // The frame keeps the picture's height; a tall picture is cut by the holder, not the dialog.
  auto* vorschauhalter = new QWidget(this);
  // The extra 4 pixels are the frame's 2-pixel border on each side; VorschauZeigen sizes the frame
  // the same way, and the label sits at (2,2).
  vorschauhalter->setFixedWidth(kSpeichernVorschaubreite + 4);
  vorschauhalter->setMinimumHeight(148 + 4);
  bVorschau = new QFrame(vorschauhalter);
  bVorschau->setObjectName(QStringLiteral("bVorschau"));
  bVorschau->setFrameShape(QFrame::Box);
  iVorschau = new QLabel(bVorschau);
  iVorschau->setObjectName(QStringLiteral("iVorschau"));
  iVorschau->move(2, 2);

  cruntime = new QCheckBox(QStringLiteral("&Sofortstart (mit compiliertem Kern)"), this);
  cruntime->setObjectName(QStringLiteral("cruntime"));
  iruntime = Symbol(this, "iruntime");

  gwirkon = new QGroupBox(QStringLiteral(" Wirkon-Wirkungsgefüge        "), this);
  gwirkon->setObjectName(QStringLiteral("gwirkon"));
  iwirkon = Symbol(gwirkon, "iwirkon");
  rkeinwirkon = Radio(gwirkon, "&kein Wirkungsgefüge", "rkeinwirkon");
  raktuelleswirkon = Radio(gwirkon, "&aktuelles Wirkungsgefüge", "raktuelleswirkon");
  rfremdeswirkon = Radio(gwirkon, "&fremdes Wirkungsgefüge", "rfremdeswirkon");
  efremdeswirkon = new QLineEdit(gwirkon);
  efremdeswirkon->setObjectName(QStringLiteral("efremdeswirkon"));
  bdurchsuchen = new QPushButton(QStringLiteral("&Durchsuchen"), gwirkon);
  bdurchsuchen->setObjectName(QStringLiteral("bdurchsuchen"));
  // The load order is a choice of its own inside the group: each choice is a button group, as
  // automatic exclusivity would span the nested radios as well.
  auto* laden = new QWidget(gwirkon);
  rqubra_zuerst_laden = Radio(laden, "&QUBRA zuerst laden", "rqubra_zuerst_laden");
  rwirkon_zuerst_laden = Radio(laden, "Wirkon &zuerst laden", "rwirkon_zuerst_laden");
  rbeim_laden_fragen = Radio(laden, "beim Laden &fragen", "rbeim_laden_fragen");
  // This is only a default; FormShow replaces it with the main window's WasZuerstLaden when that
  // is 0 to 2.
  rqubra_zuerst_laden->setChecked(true);
  for (const auto& wahl :
       {std::initializer_list<QRadioButton*>{rkeinwirkon, raktuelleswirkon, rfremdeswirkon},
        {rqubra_zuerst_laden, rwirkon_zuerst_laden, rbeim_laden_fragen}}) {
    auto* gruppe = new QButtonGroup(this);
    for (QRadioButton* r : wahl) gruppe->addButton(r);
  }
  iqubra_zuerst_laden = Symbol(laden, "iqubra_zuerst_laden");
  iwirkon_zuerst_laden = Symbol(laden, "iwirkon_zuerst_laden");
  ibeim_laden_fragen = Symbol(laden, "ibeim_laden_fragen");
  // Cells 0, 1 and 2 of the 46-pixel strip match WasZuerstLaden 0, 1 and 2, as used in FormShow
  // and bspeichernClick.
  iqubra_zuerst_laden->setPixmap(Streifenzelle(BildWasZuerstLaden(), 0, 46));
  iwirkon_zuerst_laden->setPixmap(Streifenzelle(BildWasZuerstLaden(), 1, 46));
  ibeim_laden_fragen->setPixmap(Streifenzelle(BildWasZuerstLaden(), 2, 46));

  // Layout: file choice and buttons; remarks and preview; immediate start; model document.
  auto* haupt = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  oben->addWidget(Dateiauswahl, 1);
  auto* knoepfe = new QVBoxLayout;
  knoepfe->addWidget(bspeichern);
  knoepfe->addWidget(babbrechen);
  knoepfe->addStretch(1);
  oben->addLayout(knoepfe);
  haupt->addLayout(oben);
  auto* mitte = new QGridLayout;
  auto* bemerkungen = new QLabel(QStringLiteral("Projekt-Bemerkungen:"), this);
  bemerkungen->setBuddy(mBemerkungen);
  mitte->addWidget(bemerkungen, 0, 0);
  mitte->addWidget(new QLabel(QStringLiteral("Projekt-Vorschau: aktives Ausgabefenster"), this), 0,
                   1);
  mitte->addWidget(mBemerkungen, 1, 0);
  mitte->addWidget(vorschauhalter, 1, 1);
  haupt->addLayout(mitte, 1);
  auto* sofort = new QHBoxLayout;
  sofort->addWidget(iruntime);
  sofort->addWidget(cruntime, 1);
  haupt->addLayout(sofort);
  auto* gruppe = new QGridLayout(gwirkon);
  gruppe->addWidget(iwirkon, 0, 2, Qt::AlignRight);
  gruppe->addWidget(rkeinwirkon, 0, 0, 1, 2);
  gruppe->addWidget(raktuelleswirkon, 1, 0, 1, 2);
  gruppe->addWidget(rfremdeswirkon, 2, 0, 1, 2);
  gruppe->addWidget(efremdeswirkon, 3, 0, 1, 2);
  gruppe->addWidget(bdurchsuchen, 3, 2);
  auto* reihenfolge = new QGridLayout(laden);
  reihenfolge->setContentsMargins(0, 0, 0, 0);
  int zeile = 0;
  for (auto [radio, symbol] :
       {std::pair<QRadioButton*, QLabel*>{rqubra_zuerst_laden, iqubra_zuerst_laden},
        {rwirkon_zuerst_laden, iwirkon_zuerst_laden},
        {rbeim_laden_fragen, ibeim_laden_fragen}}) {
    reihenfolge->addWidget(symbol, zeile, 0);
    reihenfolge->addWidget(radio, zeile++, 1);
  }
  reihenfolge->setColumnStretch(1, 1);
  gruppe->addWidget(laden, 4, 0, 1, 3);
  haupt->addWidget(gwirkon);

  // Wiring.
  Dateiauswahl->NameGeaendert = [this] { edateiChange(); };
  Dateiauswahl->DateiGewaehlt = [this] { AlsOk(); };
  Dateiauswahl->OrdnerGeaendert = [this] { edatei->setText(Dateiauswahl->Maske()); };
  // activated fires only on user choice, so WirkonRegel and FormShow call FilterSetzen themselves
  // after setCurrentIndex.
  connect(cfilter, &QComboBox::activated, this, [this](int i) { FilterSetzen(i); });
  connect(bspeichern, &QPushButton::clicked, this, [this] { bspeichernClick(); });
  connect(babbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(cruntime, &QCheckBox::toggled, this, [this] { Symbole(); });
  for (QRadioButton* r : {rkeinwirkon, raktuelleswirkon, rfremdeswirkon})
    connect(r, &QRadioButton::clicked, this, [this] { WirkonRegel(); });
  // textEdited does not fire for setText or clear, so bdurchsuchenClick calls efremdeswirkonChange
  // itself, and FormShow's clear does not select the foreign option.
  connect(efremdeswirkon, &QLineEdit::textEdited, this, [this] { efremdeswirkonChange(); });
  connect(bdurchsuchen, &QPushButton::clicked, this, [this] { bdurchsuchenClick(); });

  // This is a placeholder until FormShow shows the main window's preview.
  QImage weiss(kSpeichernVorschaubreite, 148, QImage::Format_RGB32);
  weiss.fill(Qt::white);
  VorschauZeigen(weiss);
  Symbole();
}

std::string Tspeichernform::Datei() const { return Dateiauswahl->Pfad(); }

void Tspeichernform::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous shows come from the window system, such as restoring the window; refilling then
  // would discard the user's edits.
  if (!e->spontaneous()) FormShow();
}

void Tspeichernform::FormShow() {
  platform::ui::centerOver(*this, form_);
  // A confirmation from an earlier use must not carry over.
  ueberschreiben_ = false;
  // As the open dialog: the program folder is no place for projects.
  StartordnerZeigen();
  babbrechen->setFocus();
  // The filter is set before edatei so that Maske() already reflects it; WirkonRegel below may
  // switch it to the .prv filter.
  cfilter->setCurrentIndex(0);
  FilterSetzen(0);
  // Stays off until WirkonRegel's edateiChange call decides.
  bspeichern->setEnabled(false);
  edatei->setText(form_.Projektpfad.empty() ? Dateiauswahl->Maske()
                                            : Utf(files::nameOf(form_.Projektpfad)));

  // Immediate start is possible when a run mode already exists (not 255) or a compiler can make
  // one.
  cruntime->setEnabled(Ablaufmodus != 255 || CompilerVorhanden);
  cruntime->setChecked(form_.Sofortstartmodus != 255);
  const std::uint8_t was = form_.WasZuerstLaden;
  // Values above 2 leave the previous radio checked.
  if (was <= 2)
    (was == 0   ? rqubra_zuerst_laden
     : was == 1 ? rwirkon_zuerst_laden
                : rbeim_laden_fragen)
        ->setChecked(true);

  // "Current document" is offered only when the project's document file exists as a regular file.
  raktuelleswirkon->setEnabled(IstDatei(Wirkungsgefuegedatei(form_.Projektpfad)));
  (form_.MitWirkungsgefuege ? raktuelleswirkon : rkeinwirkon)->setChecked(true);
  efremdeswirkon->clear();
  WirkonRegel();

  // The remarks come from the temp folder's remarks file, which bspeichernClick writes back.
  mBemerkungen->setPlainText(Utf(BemerkungenLesen(PfadBemerkungen)));
  VorschauZeigen(Vorschau(form_));
}

void Tspeichernform::FilterSetzen(int index) {
  // An out-of-range index, such as -1 from an empty selection, is ignored.
  if (index < 0 || index >= static_cast<int>(std::size(kSpeicherfilter))) return;
  Dateiauswahl->MaskeSetzen(QString::fromLatin1(kSpeicherfilter[index].maske));
}

TWirkonwahl Tspeichernform::Wirkonwahl() const {
  if (raktuelleswirkon->isChecked()) return TWirkonwahl::Aktuell;
  if (rfremdeswirkon->isChecked()) return TWirkonwahl::Fremd;
  return TWirkonwahl::Kein;
}

// The load order only matters with a document. The disabled radios are hidden by Symbole and
// skipped when bspeichernClick stores WasZuerstLaden.
void Tspeichernform::WirkonRegel() {
  const bool mit = !rkeinwirkon->isChecked();
  for (QRadioButton* r : {rqubra_zuerst_laden, rwirkon_zuerst_laden, rbeim_laden_fragen})
    r->setEnabled(mit);
  const int filter = mit ? 1 : 0;
  cfilter->setCurrentIndex(filter);
  FilterSetzen(filter);
  Symbole();
  // The document choice can change whether OK is allowed.
  edateiChange();
}

void Tspeichernform::edateiChange() {
  // Skipped while hidden, since FormShow re-runs the check through WirkonRegel.
  if (!isVisible()) return;
  const QString name = edatei->text();
  // An empty name would save a file called ".prj".
  if (name.isEmpty()) {
    bspeichern->setEnabled(false);
    return;
  }
  // A foreign document must name an existing regular file before OK is offered.
  if (rfremdeswirkon->isChecked() && !IstDatei(efremdeswirkon->text().toStdString())) {
    bspeichern->setEnabled(false);
    return;
  }
  // A name still holding '*', such as the mask "*.prj", is not a file to save.
  bspeichern->setEnabled(!name.contains(QLatin1Char('*')));
}

void Tspeichernform::efremdeswirkonChange() {
  rfremdeswirkon->setChecked(true);
  WirkonRegel();
}

// The suggested name is a .wkn name in the project folder. Cancelling leaves the field and choice
// unchanged.
void Tspeichernform::bdurchsuchenClick() {
  ui::SaveFileCall aufruf;
  aufruf.caption = QStringLiteral("Fremdes Wirkungsgefüge auswählen");
  aufruf.filter = QStringLiteral("Wirkon-Wirkungsgefüge (*.wkn);;Alle Dateien (*)");
  aufruf.defaultSuffix = QStringLiteral("wkn");
  aufruf.initialFile = Utf(files::join(
      form_.Projektverzeichnis, files::nameOf(DateinameVorschlag(form_.Projektpfad, ".wkn"))));
  const auto wahl = ui::saveFileDialog(this, aufruf);
  if (!wahl) return;
  efremdeswirkon->setText(*wahl);
  efremdeswirkonChange();
}

void Tspeichernform::bspeichernClick() {
  // Enter on the default button or AlsOk may arrive while OK is disabled.
  if (!bspeichern->isEnabled()) return;
  const TWirkonwahl wahl = Wirkonwahl();
  // The name is rewritten so Datei() yields the final target; for example, "modell" with a
  // document becomes "modell.prv".
  edatei->setText(
      Utf(ProjektdateinameMitEndung(edatei->text().toStdString(), wahl != TWirkonwahl::Kein)));
  const std::string ziel = Datei();
  const QString titel = Utf(Programmtitel);
  // The old file stays until the caller's write has replaced it whole.
  ueberschreiben_ = false;
  // Only the file of exactly this name is replaced: "fall.prj" is not "Fall.prj".
  if (files::existsAsWritten(ziel)) {
    if (ui::confirmBox(
            this, titel,
            QStringLiteral("Die Datei \"%1\" existiert bereits. Überschreiben?").arg(Utf(ziel))) !=
        ui::IDYES)
      return;
    ueberschreiben_ = true;
  }
  std::string fehler;
  // The remarks are written first, so a later failure returns with them already saved in the temp
  // folder.
  if (!BemerkungenSchreiben(PfadBemerkungen, mBemerkungen->toPlainText().toStdString(), &fehler)) {
    ui::errorBox(
        this, titel,
        QStringLiteral("Die Projekt-Bemerkungen konnten nicht in \"%1\" gespeichert werden: %2")
            .arg(Utf(PfadBemerkungen), Utf(fehler)));
    return;
  }
  // A disabled checkbox counts as unchecked, even if it shows a tick.
  const bool sofortstart = cruntime->isEnabled() && cruntime->isChecked();
  if (sofortstart) {
    // Compilation runs only when there is no mode yet; the second test sees whether compiling
    // produced one.
    if (Ablaufmodus == 255) form_.Lauf().Kompilieren();
    if (Ablaufmodus == 255) {
      ui::errorBox(this, titel,
                   QStringLiteral("Das Kernprogramm konnte nicht compiliert werden! Das Projekt "
                                  "wurde deswegen nicht gespeichert."));
      reject();
      return;
    }
    if (!StartwerteSindZahlen()) {
      const int antwort = ui::confirmBox(
          this, titel,
          QStringLiteral("Die Startwerte enthalten neben reinen Zahlen auch Formeln und/oder "
                         "Variablenbezüge. Zum Bearbeiten der Startwerte im Sofortstart-Modus sind "
                         "allerdings nur Zahlen erlaubt. Startwerte jetzt ändern?"),
          ui::Buttons::YesNoCancel);
      // Yes closes the dialog and opens the start-value editor without saving; No saves anyway;
      // Cancel, or any other answer, keeps the dialog open.
      if (antwort == ui::IDYES) {
        reject();
        mstartwerteClick(form_);
        return;
      }
      if (antwort != ui::IDNO) return;
    }
  }
  // The document is placed before the main window's fields are set, so a copy failure changes none
  // of them.
  const std::string dokument = WirkungsgefuegeBereitstellen(wahl, form_.Projektpfad, ziel,
                                                            efremdeswirkon->text().toStdString());
  if (!dokument.empty()) {
    ui::errorBox(this, titel, Utf(dokument));
    return;
  }
  // 255 marks the project as not an immediate-start project, as FormShow reads it back.
  form_.Sofortstartmodus = sofortstart ? Ablaufmodus : 255;
  form_.MitWirkungsgefuege = wahl != TWirkonwahl::Kein;
  const QRadioButton* reihenfolge[] = {rqubra_zuerst_laden, rwirkon_zuerst_laden,
                                       rbeim_laden_fragen};
  // The index is the stored value: 0 QUBRA first, 1 Wirkon first, 2 ask. With no document all
  // three radios are disabled, so WasZuerstLaden keeps its old value.
  for (std::uint8_t i = 0; i < 3; ++i)
    if (reihenfolge[i]->isEnabled() && reihenfolge[i]->isChecked()) form_.WasZuerstLaden = i;
  accept();
}

void Tspeichernform::AlsOk() {
  // A file picked in the list saves only when the current input already allows OK.
  if (bspeichern->isEnabled()) bspeichernClick();
}

void Tspeichernform::VorschauZeigen(const QImage& bild) {
  iVorschau->setPixmap(QPixmap::fromImage(bild));
  iVorschau->resize(bild.size());
  // The frame grows with the picture; the fixed-width holder clips anything wider.
  bVorschau->setFixedSize(bild.width() + 4, bild.height() + 4);
}

void Tspeichernform::Symbole() {
  // Cell 0 of each strip shows "on": immediate start checked, or some document chosen.
  iruntime->setPixmap(Streifenzelle(BildRuntime(), cruntime->isChecked() ? 0 : 1, 16));
  iwirkon->setPixmap(Streifenzelle(BildWirkon(), rkeinwirkon->isChecked() ? 1 : 0, 16));
  iqubra_zuerst_laden->setVisible(rqubra_zuerst_laden->isEnabled());
  iwirkon_zuerst_laden->setVisible(rwirkon_zuerst_laden->isEnabled());
  ibeim_laden_fragen->setVisible(rbeim_laden_fragen->isEnabled());
}

}  // namespace qubra
