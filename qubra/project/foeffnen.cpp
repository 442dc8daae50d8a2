/*
 * A modal dialog for choosing a project file to open, showing for the typed or chosen file its
 * program version, remarks, preview and start options. Each change of the name field runs
 * edateiChange, which resets the option controls, reads the project's information into info_ and
 * sets the boxes from it. WirkonRegel and LadereihenfolgeRegel then decide what is enabled and
 * checked, and Symbole updates the pictures beside the controls. A search panel swaps the file
 * list for a list of projects whose remarks hold all the given words. The shared flag
 * beschaeftigt_ stops nested searches and swallows key presses in both lists.
 */
#include "qubra/project/foeffnen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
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
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/picture/picture.h"
#include "platform/ui/filepanel.h"
#include "platform/ui/placement.h"
#include "qubra/base/qubglob.h"
#include "qubra/base/statusbilder.h"
#include "qubra/project/dateiauswahl.h"

namespace qubra {

Toeffnenform* Oeffnenform = nullptr;

namespace {

namespace gdi = platform::gdi;

// The preview picture's size; the frame around it adds two pixels on each side, hence the label at
// (2, 2) and the +4 in width and height.
constexpr int kVorschaubreite = 200, kVorschauhoehe = 148;

// text is the filter list entry, maske goes to the file choice, erweiterung is shown after the
// search mask, and endungen decides how a typed name is read and which files a search takes.
struct Filter {
  const char* text;
  const char* maske;
  const char* erweiterung;
  std::vector<std::string> endungen;
};
// Entry 0 is applied at construction and again on every show.
const Filter kFilter[] = {
    {"Alle QUBRA-Projekte (*.prj; *.prv)", "*.prj;*.prv", ".prj/prv", {".prj", ".prv"}},
    {"QUBRA-Projekte ohne Wirkon (*.prj)", "*.prj", ".prj", {".prj"}},
    {"QUBRA-Projekte mit Wirkon (*.prv)", "*.prv", ".prv", {".prv"}},
    {"Alle Dateien (*.*)", "*.*", ".*", {".*"}},
};

QString U(const char* text) { return QString::fromUtf8(text); }

// One cell of a 16-pixel strip.
QPixmap Zelle(const gdi::Bitmap& streifen, int zelle, int breite) {
  // Cell 2 of a strip whose cells are 46 wide is the rectangle starting at x = 92.
  return QPixmap::fromImage(streifen.image().copy(zelle * breite, 0, breite, kStatusbildHoehe));
}

QLabel* Symbolfeld(QWidget* eltern, const char* name) {
  auto* l = new QLabel(eltern);
  l->setObjectName(U(name));
  return l;
}

}  // namespace

// Text is centred: a text of 120 × 16 pixels is drawn at (40, 66). An empty text leaves a plain
// white picture and needs no device context.
QImage LeereVorschau(const QString& text) {
  QImage bild(kVorschaubreite, kVorschauhoehe, QImage::Format_RGB32);
  bild.fill(Qt::white);
  if (text.isEmpty()) return bild;
  gdi::DeviceContext dc(bild);
  dc.setTextColor(gdi::color::black);
  const gdi::Size groesse = dc.getTextExtent(text);
  dc.textOut((kVorschaubreite - groesse.cx) / 2, (kVorschauhoehe - groesse.cy) / 2, text);
  return bild;
}

Toeffnenform::Toeffnenform(QWidget* hauptfenster) : QDialog(hauptfenster) {
  setObjectName(QStringLiteral("oeffnenform"));
  setWindowTitle(U("Projekt öffnen"));
  setModal(true);

  DateiauswahlAnlegen(this, kFilter);
  // The search results take the file list's place.
  cSucheDatei = new QListWidget(Dateiauswahl);
  cSucheDatei->setObjectName(QStringLiteral("cSucheDatei"));
  // Filled in the search's order: sorted without regard to case.
  cSucheDatei->hide();
  static_cast<QGridLayout*>(Dateiauswahl->layout())->addWidget(cSucheDatei, 2, 0);

  auto knopf = [this](const char* text, const char* name) {
    auto* k = new QPushButton(U(text), this);
    k->setObjectName(U(name));
    return k;
  };
  auto pruef = [this](const char* text, const char* name) {
    auto* k = new QCheckBox(U(text), this);
    k->setObjectName(U(name));
    return k;
  };
  boeffnen = knopf("OK", "boeffnen");
  boeffnen->setDefault(true);
  babbrechen = knopf("Abbrechen", "babbrechen");
  bSuchen = knopf("Suche", "bSuchen");
  // Checkable, because its toggled signal opens and closes the search panel.
  bSuchen->setCheckable(true);
  lqubraversion = new QLabel(U("QUBRA-Version:"), this);
  lqubraversion->setObjectName(QStringLiteral("lqubraversion"));
  cruntime = pruef("Sofortstart (mit compiliertem Kern)", "cruntime");
  cwirkon = pruef("Wirkon-Wirkungsgefüge", "cwirkon");
  rqubra_zuerst_laden = new QRadioButton(U("&QUBRA zuerst laden"), this);
  rqubra_zuerst_laden->setObjectName(QStringLiteral("rqubra_zuerst_laden"));
  rwirkon_zuerst_laden = new QRadioButton(U("Wirkon &zuerst laden"), this);
  rwirkon_zuerst_laden->setObjectName(QStringLiteral("rwirkon_zuerst_laden"));
  // Neither may be checked: exclusivity is kept by hand.
  for (QRadioButton* r : {rqubra_zuerst_laden, rwirkon_zuerst_laden}) {
    r->setAutoExclusive(false);
    // The filter turns a double-click on either of them into OK.
    r->installEventFilter(this);
  }
  cbeim_laden_fragen = pruef("beim Laden fragen", "cbeim_laden_fragen");
  iruntime = Symbolfeld(this, "iruntime");
  iwirkon = Symbolfeld(this, "iwirkon");
  iqubra_zuerst_laden = Symbolfeld(this, "iqubra_zuerst_laden");
  iwirkon_zuerst_laden = Symbolfeld(this, "iwirkon_zuerst_laden");
  ibeim_laden_fragen = Symbolfeld(this, "ibeim_laden_fragen");
  // Cells 0, 1 and 2 of the BildWasZuerstLaden strip, each 46 pixels wide, stand beside QUBRA
  // first, Wirkon first and ask on loading.
  iqubra_zuerst_laden->setPixmap(Zelle(BildWasZuerstLaden(), 0, 46));
  iwirkon_zuerst_laden->setPixmap(Zelle(BildWasZuerstLaden(), 1, 46));
  ibeim_laden_fragen->setPixmap(Zelle(BildWasZuerstLaden(), 2, 46));

  mBemerkungen = new QPlainTextEdit(this);
  mBemerkungen->setObjectName(QStringLiteral("mBemerkungen"));
  mBemerkungen->setReadOnly(true);
  bVorschau = new QFrame(this);
  bVorschau->setObjectName(QStringLiteral("bVorschau"));
  bVorschau->setFrameShape(QFrame::Box);
  iVorschau = new QLabel(bVorschau);
  iVorschau->setObjectName(QStringLiteral("iVorschau"));
  iVorschau->move(2, 2);
  bVorschau->setFixedWidth(kVorschaubreite + 4);

  pSuche = new QWidget(this);
  pSuche->setObjectName(QStringLiteral("pSuche"));
  eSucheBemerkungen = new QLineEdit(pSuche);
  eSucheBemerkungen->setObjectName(QStringLiteral("eSucheBemerkungen"));
  // The search mask starts at *, which matches every name; the extension label starts with filter
  // 0's text.
  eSucheDateimaske = new QLineEdit(QStringLiteral("*"), pSuche);
  eSucheDateimaske->setObjectName(QStringLiteral("eSucheDateimaske"));
  lSucheErweiterung = new QLabel(QStringLiteral(".prj/prv"), pSuche);
  lSucheErweiterung->setObjectName(QStringLiteral("lSucheErweiterung"));
  cSucheUnterverzeichnisse = new QCheckBox(U("Unterverzeichnisse durchsuchen"), pSuche);
  cSucheUnterverzeichnisse->setObjectName(QStringLiteral("cSucheUnterverzeichnisse"));
  bSucheStarten = new QPushButton(U("Suche starten"), pSuche);
  bSucheStarten->setObjectName(QStringLiteral("bSucheStarten"));

  // Layout: file choice and buttons, the project's information, remarks and preview, search.
  auto* haupt = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  oben->addWidget(Dateiauswahl, 1);
  auto* spalte = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(boeffnen), static_cast<QWidget*>(babbrechen),
                     static_cast<QWidget*>(bSuchen)})
    spalte->addWidget(w);
  spalte->addStretch(1);
  oben->addLayout(spalte);
  haupt->addLayout(oben);
  haupt->addWidget(lqubraversion);
  auto* info = new QGridLayout;
  const std::pair<QWidget*, QLabel*> zeilen[] = {{cruntime, iruntime},
                                                 {cwirkon, iwirkon},
                                                 {rqubra_zuerst_laden, iqubra_zuerst_laden},
                                                 {rwirkon_zuerst_laden, iwirkon_zuerst_laden},
                                                 {cbeim_laden_fragen, ibeim_laden_fragen}};
  int zeile = 0;
  // The picture goes in column 0 and the control in column 1, one row per option.
  for (auto [feld, symbol] : zeilen) {
    info->addWidget(symbol, zeile, 0);
    info->addWidget(feld, zeile++, 1);
  }
  haupt->addLayout(info);
  auto* mitte = new QGridLayout;
  mitte->addWidget(new QLabel(U("Projekt-Bemerkungen:"), this), 0, 0);
  mitte->addWidget(new QLabel(U("Projekt-Vorschau:"), this), 0, 1);
  mitte->addWidget(mBemerkungen, 1, 0);
  mitte->addWidget(bVorschau, 1, 1, Qt::AlignTop);
  haupt->addLayout(mitte);
  auto* suche = new QGridLayout(pSuche);
  suche->setContentsMargins(0, 0, 0, 0);
  suche->addWidget(
      new QLabel(U("Suchbegriffe durch Leerzeichen getrennt und UND-verknüpft"), pSuche), 0, 0, 1,
      3);
  suche->addWidget(eSucheBemerkungen, 1, 0, 1, 3);
  suche->addWidget(eSucheDateimaske, 2, 0);
  suche->addWidget(lSucheErweiterung, 2, 1);
  suche->addWidget(cSucheUnterverzeichnisse, 2, 2);
  suche->addWidget(bSucheStarten, 3, 2);
  haupt->addWidget(pSuche);
  // Hidden until the Suche button is toggled on.
  pSuche->hide();

  // Wiring.
  Dateiauswahl->NameGeaendert = [this] { edateiChange(); };
  Dateiauswahl->DateiGewaehlt = [this] { AlsOk(); };
  Dateiauswahl->OrdnerGeaendert = [this] { OrdnerAktualisiert(); };
  // These filters swallow key presses in both lists while beschaeftigt_ is set.
  cdatei->installEventFilter(this);
  cSucheDatei->installEventFilter(this);
  connect(cfilter, &QComboBox::activated, this, [this](int i) { cfilterChange(i); });
  connect(cSucheDatei, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* e) { edatei->setText(e->text()); });
  connect(cSucheDatei, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* e) {
    edatei->setText(e->text());
    AlsOk();
  });
  connect(boeffnen, &QPushButton::clicked, this, [this] { boeffnenClick(); });
  connect(babbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // A click on these boxes only restores the project's own value: they display the project's kind
  // and are not choices.
  for (QCheckBox* k : {cruntime, cwirkon})
    connect(k, &QCheckBox::clicked, this, [this, k] { InfoKnopfZuruecksetzen(k); });
  for (QRadioButton* r : {rqubra_zuerst_laden, rwirkon_zuerst_laden})
    connect(r, &QRadioButton::clicked, this, [this, r] { RadioGeklickt(r); });
  // LadereihenfolgeRegel sets this box back from info_, so a click here does not stay.
  connect(cbeim_laden_fragen, &QCheckBox::clicked, this, [this] { LadereihenfolgeRegel(); });
  connect(bSuchen, &QPushButton::toggled, this, [this](bool an) { SuchpanelUmschalten(an); });
  connect(bSucheStarten, &QPushButton::clicked, this, [this] { SucheStarten(); });
  // The results no longer match once the words or the mask change.
  for (QLineEdit* e : {eSucheBemerkungen, eSucheDateimaske})
    connect(e, &QLineEdit::textChanged, this, [this] { ErgebnisseLeeren(); });
  // Switching subfolders clears the list and searches again at once.
  connect(cSucheUnterverzeichnisse, &QCheckBox::toggled, this, [this] {
    ErgebnisseLeeren();
    SucheStarten();
  });

  // The extensions start with filter 0, the one FormShow selects as well.
  endungen_ = kFilter[0].endungen;
  VorschauZeigen(LeereVorschau({}));
  Symbole();
}

// The name field is read against the current folder and the selected filter's extensions, giving a
// file, a folder or nothing.
platform::ui::Eingabeort Toeffnenform::Eingabe() const {
  return platform::ui::EingabeDeuten(Dateiauswahl->Ordner(), edatei->text().toStdString(),
                                     endungen_);
}

// Empty unless the field names a file.
std::string Toeffnenform::Datei() const {
  const platform::ui::Eingabeort ort = Eingabe();
  return ort.Art == platform::ui::Eingabeort::Datei ? ort.Pfad : std::string();
}

// Gives 2 only when Wirkon first is checked; QUBRA first, ask on loading and nothing chosen all
// give 1.
int Toeffnenform::Ladereihenfolge() const { return rwirkon_zuerst_laden->isChecked() ? 2 : 1; }

void Toeffnenform::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Shows that the system causes, such as restoring from minimised, keep the dialog's state; only
  // a show by the program resets it.
  if (!e->spontaneous()) FormShow();
}

// Each show resets the dialog to filter 0, no list selection and the mask as name, so edateiChange
// finds no file and asks for one.
void Toeffnenform::FormShow() {
  if (parentWidget()) platform::ui::centerOver(*this, *parentWidget()->window());
  StartordnerZeigen();
  babbrechen->setFocus();
  cfilter->setCurrentIndex(0);
  cfilterChange(0);
  cdatei->setCurrentRow(-1);
  cdatei->clearSelection();
  edatei->setText(Dateiauswahl->Maske());
  edateiChange();
}

void Toeffnenform::OrdnerAktualisiert() {
  edatei->setText(Dateiauswahl->Maske());
  // A folder change puts the mask back into the name field, and an open search runs again in the
  // new folder.
  if (bSuchen->isChecked()) SucheStarten();
}

void Toeffnenform::cfilterChange(int index) {
  // An index outside the four filters is ignored.
  if (index < 0 || index >= static_cast<int>(std::size(kFilter))) return;
  const Filter& f = kFilter[index];
  lSucheErweiterung->setText(U(f.erweiterung));
  endungen_ = f.endungen;
  Dateiauswahl->MaskeSetzen(U(f.maske));
  OrdnerAktualisiert();
}

void Toeffnenform::VorschauZeigen(const QImage& bild) {
  iVorschau->setPixmap(QPixmap::fromImage(bild));
  iVorschau->resize(bild.size());
  // The frame's height follows the picture plus its two-pixel border.
  bVorschau->setFixedHeight(bild.height() + 4);
}

void Toeffnenform::edateiChange() {
  // A search may be running: it keeps its busy flag.
  const bool vorher = beschaeftigt_;
  beschaeftigt_ = true;
  // All five option controls start unchecked and disabled; only a readable project that records
  // its kind turns them back on.
  for (QAbstractButton* k : std::initializer_list<QAbstractButton*>{
           cruntime, cwirkon, rqubra_zuerst_laden, rwirkon_zuerst_laden, cbeim_laden_fragen}) {
    k->setChecked(false);
    k->setEnabled(false);
  }
  boeffnen->setEnabled(false);
  info_ = {};
  const QString name = edatei->text();
  // A name holding * is a mask and is never looked up as a path.
  const bool maske = name.contains(QLatin1Char('*'));
  const platform::ui::Eingabeort ort =
      maske ? platform::ui::Eingabeort{platform::ui::Eingabeort::Nichts, {}} : Eingabe();
  const std::string& pfad = ort.Pfad;
  // Nothing is read while the dialog is hidden, and the file must exist, with letter case ignored.
  if (!isVisible() || ort.Art != platform::ui::Eingabeort::Datei ||
      !platform::files::existsIgnoreCase(pfad)) {
    lqubraversion->setText(U("QUBRA-Version: Bitte eine Datei auswählen!"));
    mBemerkungen->clear();
    VorschauZeigen(LeereVorschau({}));
    // OK opens a folder typed, as a file dialog does.
    boeffnen->setEnabled(isVisible() && ort.Art == platform::ui::Eingabeort::Ordner);
  } else {
    info_ = ProjektInfoLesen(pfad, true);
    lqubraversion->setText(QString::fromStdString(ProjektinfoVersionstext(info_)));
    if (!info_.Gueltig()) {
      mBemerkungen->clear();
      VorschauZeigen(LeereVorschau({}));
    } else {
      boeffnen->setEnabled(true);
      QImage bild;
      // The stored preview is read as BMP; bytes that do not decode leave bild null, and the
      // no-preview text is shown instead.
      if (info_.Vorschau) bild = platform::picture::imageFromBytes(*info_.Vorschau, "BMP");
      // A transparent ground shows white, as pictures of the windows do.
      VorschauZeigen(bild.isNull() ? LeereVorschau(U("Keine Vorschau verfügbar!"))
                                   : platform::gdi::onWhite(std::move(bild)));
      mBemerkungen->setPlainText(info_.BemerkungenVorhanden
                                     ? QString::fromStdString(info_.Bemerkungen)
                                     : U("Keine Bemerkungen verfügbar!"));
      // The load-order boxes take the stored value (0 QUBRA first, 1 Wirkon first, 2 ask) only for
      // a project with a Wirkungsgefüge.
      if (info_.ArtVorhanden()) {
        cruntime->setChecked(info_.Sofortstart());
        cwirkon->setChecked(info_.Wirkungsgefuege());
        if (cwirkon->isChecked()) {
          rqubra_zuerst_laden->setChecked(info_.WasZuerstLaden == 0);
          rwirkon_zuerst_laden->setChecked(info_.WasZuerstLaden == 1);
          cbeim_laden_fragen->setChecked(info_.WasZuerstLaden == 2);
        }
        cruntime->setEnabled(true);
        cwirkon->setEnabled(true);
        WirkonRegel();
      }
    }
  }
  // The load-order rule runs only for an existing file that OK can open.
  if (boeffnen->isEnabled() && ort.Art == platform::ui::Eingabeort::Datei) LadereihenfolgeRegel();
  Symbole();
  beschaeftigt_ = vorher;
}

void Toeffnenform::InfoKnopfZuruecksetzen(QCheckBox* knopf) {
  knopf->setChecked(knopf == cruntime ? info_.Sofortstart() : info_.Wirkungsgefuege());
  Symbole();
}

void Toeffnenform::Symbole() {
  // Cell 0 of each 16-pixel strip is used when the box is checked and cell 1 otherwise; the
  // load-order pictures show only beside enabled controls.
  iruntime->setPixmap(Zelle(BildRuntime(), cruntime->isChecked() ? 0 : 1, 16));
  iwirkon->setPixmap(Zelle(BildWirkon(), cwirkon->isChecked() ? 0 : 1, 16));
  iqubra_zuerst_laden->setVisible(rqubra_zuerst_laden->isEnabled());
  iwirkon_zuerst_laden->setVisible(rwirkon_zuerst_laden->isEnabled());
  ibeim_laden_fragen->setVisible(cbeim_laden_fragen->isEnabled());
}

void Toeffnenform::WirkonRegel() {
  const bool wirkon = cwirkon->isChecked();
  rqubra_zuerst_laden->setEnabled(wirkon);
  // Wirkon first can be enabled only when WirkonVorhanden is also set.
  rwirkon_zuerst_laden->setEnabled(wirkon && WirkonVorhanden);
  cbeim_laden_fragen->setEnabled(wirkon);
  Symbole();
}

void Toeffnenform::LadereihenfolgeRegel() {
  const bool wirkon = info_.Wirkungsgefuege();
  // Unless asking is checked, the radios follow the stored order; for a project without a
  // Wirkungsgefüge both are cleared.
  if (!cbeim_laden_fragen->isChecked()) {
    rqubra_zuerst_laden->setChecked(wirkon && info_.WasZuerstLaden == 0);
    rwirkon_zuerst_laden->setChecked(wirkon && info_.WasZuerstLaden == 1);
  }
  const bool gewaehlt = rqubra_zuerst_laden->isChecked() || rwirkon_zuerst_laden->isChecked();
  // With asking checked, OK needs one radio chosen; otherwise it is on unless the name is a mask.
  // The decision uses the ask box as it stands before the next line resets it from info_.
  boeffnen->setEnabled(
      cbeim_laden_fragen->isChecked() ? gewaehlt : !edatei->text().contains(QLatin1Char('*')));
  cbeim_laden_fragen->setChecked(wirkon && info_.WasZuerstLaden == 2);
  // Without WirkonVorhanden, asking falls back to QUBRA first.
  if (cbeim_laden_fragen->isChecked() && !WirkonVorhanden) rqubra_zuerst_laden->setChecked(true);
  // Red marks asking that is on and enabled while neither radio is chosen. For example, a stored
  // value of 2 with WirkonVorhanden set leaves both radios clear, so both turn red and OK stays
  // off.
  const bool rot = cbeim_laden_fragen->isChecked() && cbeim_laden_fragen->isEnabled() &&
                   !rqubra_zuerst_laden->isChecked() && !rwirkon_zuerst_laden->isChecked();
  const QString farbe = rot ? QStringLiteral("color: red") : QString();
  rqubra_zuerst_laden->setStyleSheet(farbe);
  rwirkon_zuerst_laden->setStyleSheet(farbe);
}

void Toeffnenform::RadioGeklickt(QRadioButton* knopf) {
  // Exclusivity is kept by hand: the clicked radio stays checked, even if it was checked already,
  // and the other one is cleared.
  knopf->setChecked(true);
  (knopf == rqubra_zuerst_laden ? rwirkon_zuerst_laden : rqubra_zuerst_laden)->setChecked(false);
  LadereihenfolgeRegel();
}

void Toeffnenform::boeffnenClick() {
  // AlsOk also arrives from double-clicks, which bypass the button, so a disabled OK is checked
  // here too.
  if (!boeffnen->isEnabled()) return;
  const platform::ui::Eingabeort ort = Eingabe();
  // A typed folder is opened in the file choice instead of closing the dialog.
  if (ort.Art == platform::ui::Eingabeort::Ordner)
    Dateiauswahl->OrdnerSetzen(ort.Pfad);
  else
    accept();
}

void Toeffnenform::AlsOk() { boeffnenClick(); }

bool Toeffnenform::eventFilter(QObject* o, QEvent* e) {
  // Swallowed keys keep the lists from changing the name while edateiChange or a search runs.
  if (e->type() == QEvent::KeyPress && beschaeftigt_ && (o == cdatei || o == cSucheDatei))
    return true;
  if (e->type() == QEvent::MouseButtonDblClick &&
      (o == rqubra_zuerst_laden || o == rwirkon_zuerst_laden)) {
    AlsOk();
    // The event is consumed, so the radios' own handling of the double-click is skipped.
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void Toeffnenform::SuchpanelUmschalten(bool an) {
  pSuche->setVisible(an);
  cdatei->setVisible(!an);
  cSucheDatei->setVisible(an);
  if (an) {
    Dateiauswahl->DateinameBeschriftung->setText(U("Datei&name mit Sucheigenschaft:"));
    // While the panel is open, Enter starts the search; otherwise it opens the file.
    boeffnen->setDefault(false);
    bSucheStarten->setDefault(true);
    eSucheBemerkungen->setFocus();
    SucheStarten();
  } else {
    Dateiauswahl->DateinameBeschriftung->setText(U("Datei&name:"));
    const QListWidgetItem* gewaehlt = cdatei->currentItem();
    // Back in the file list, the name field takes the selected entry, or the mask when nothing is
    // selected.
    edatei->setText(gewaehlt && gewaehlt->isSelected() ? gewaehlt->text() : Dateiauswahl->Maske());
    bSucheStarten->setDefault(false);
    boeffnen->setDefault(true);
  }
  layout()->invalidate();
  // Recomputed so the dialog grows and shrinks with the panel.
  adjustSize();
}

void Toeffnenform::ErgebnisseLeeren() { cSucheDatei->clear(); }

void Toeffnenform::SucheStarten() {
  // Events are processed during a search, so clicks could start another one; the busy flag lets
  // only one run at a time.
  if (beschaeftigt_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  beschaeftigt_ = true;
  TProjektsuche suche;
  suche.Ordner = Dateiauswahl->Ordner();
  suche.Maske = eSucheDateimaske->text().toStdString();
  suche.Endungen = endungen_;
  suche.Unterordner = cSucheUnterverzeichnisse->isChecked();
  suche.Woerter = SuchwoerterTeilen(eSucheBemerkungen->text().toStdString());
  // The window stays alive while the search runs; closed, it ends the search.
  suche.Zwischendurch = [this] {
    QApplication::processEvents();
    // Once the dialog is hidden this returns false, which stops ProjekteSuchen.
    return isVisible();
  };
  const std::vector<std::string> treffer = ProjekteSuchen(suche);
  // The hits replace the list only once the search has finished.
  cSucheDatei->clear();
  for (const std::string& t : treffer) cSucheDatei->addItem(QString::fromStdString(t));
  beschaeftigt_ = false;
  QApplication::restoreOverrideCursor();
}

}  // namespace qubra
