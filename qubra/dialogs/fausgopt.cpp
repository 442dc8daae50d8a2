/*
 * Implements the output-window options dialog, which edits one `Tgedit`'s title, window state and
 * background picture live. `Fuellen` names the window and loads the controls, and `beschaeftigt_`
 * stays set meanwhile so the change handlers do not write back. On show, `FormShow` saves the
 * editing mode and run flag in `gesichert_`, then forces editing mode and stops the run. Each
 * handler writes to the window and redraws it. Assigning a picture checks and reads the file,
 * packs a complete bitmap into a temporary file and then loads it. The helpers `dosTimeStamp` and
 * `Ursprungswert` are defined here too.
 */
#include "qubra/dialogs/fausgopt.h"

#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/files/atomicfile.h"
#include "platform/files/bmpheader.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/ui/controls.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "platform/ui/screencursor.h"
#include "platform/ui/textedits.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/files/lzrw1.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/gedit.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

// The same self-clearing pointer pattern as the colour dialog: null once the dialog is deleted.
QPointer<Td_ausgabefenster>& AusgabefensterdialogZeiger() {
  static QPointer<Td_ausgabefenster> dialog;
  return dialog;
}

// Sets the object name and returns the widget, so creating and naming fit in one expression.
template <class T>
T* Benannt(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// The label's mnemonic moves focus to `fuer`.
QLabel* Beschriftung(const QString& text, QWidget* fuer, const char* name) {
  auto* l = Benannt(new QLabel(text), name);
  l->setBuddy(fuer);
  return l;
}

// The stored picture file name holds 250 characters.
constexpr int kBilddateiLaenge = 250;
// Room for every 32-bit offset with its sign.
constexpr int kUrsprungStellen = 11;

}  // namespace

// Packs local time into the DOS form: the date in the high 16 bits (years since 1980 shifted by 9,
// month by 5, day) and the time in the low 16 bits (hour by 11, minute by 5, seconds halved). For
// example, 10:30:44 gives 10<<11 | 30<<5 | 22 = 21462. An invalid time gives 0.
std::int32_t dosTimeStamp(std::int64_t seconds) {
  const QDateTime zeit = QDateTime::fromSecsSinceEpoch(seconds);
  if (!zeit.isValid()) return 0;
  const QDate tag = zeit.date();
  const QTime uhr = zeit.time();
  if (tag.year() < 1980) return (1 << 5 | 1) << 16;  // 1 January 1980, midnight
  // Years beyond the 7-bit range are held at 127.
  const int jahr = std::min(tag.year() - 1980, 127);
  const std::uint32_t datum = static_cast<std::uint32_t>(jahr << 9 | tag.month() << 5 | tag.day());
  const std::uint32_t zeitwort =
      static_cast<std::uint32_t>(uhr.hour() << 11 | uhr.minute() << 5 | uhr.second() / 2);
  return static_cast<std::int32_t>(datum << 16 | zeitwort);
}

bool BmpVollstaendig(std::string_view daten) { return platform::files::bitmapComplete(daten); }

// Reads an optional sign, then leading ASCII digits, and ignores the rest. For example, " -12abc"
// gives -12, "+" or "" gives 0, and "99999999999" is clamped to 2147483647.
std::int32_t Ursprungswert(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  const int ziffern = i;
  while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
  if (i == ziffern) return 0;
  bool ok = false;
  const qlonglong wert = t.left(i).toLongLong(&ok);
  // A parse failure gives 0 rather than a partial value.
  if (!ok) return 0;
  return static_cast<std::int32_t>(std::clamp<qlonglong>(
      wert, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Td_ausgabefenster::Td_ausgabefenster(THauptfenster& form) : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("d_ausgabefenster"));
  setWindowTitle(QStringLiteral("Ausgabefenster-Optionen"));
  auto* aussen = new QVBoxLayout(this);

  etitel = Benannt(new QLineEdit, "etitel");
  // The title is limited to 255 characters that cp1252 can hold.
  ui::restrictToCp1252(etitel, 255);
  ltitel = Beschriftung(QStringLiteral("&Titel:"), etitel, "ltitel");
  auto* titelzeile = new QHBoxLayout;
  titelzeile->addWidget(ltitel);
  titelzeile->addWidget(etitel, 1);
  aussen->addLayout(titelzeile);

  auto* groesse = new QGroupBox(QStringLiteral("Fenstergröße"));
  auto* gl = new QGridLayout(groesse);
  rmaximiert = Benannt(new QRadioButton(QStringLiteral("Maximier&t")), "rmaximiert");
  rindividuell = Benannt(new QRadioButton(QStringLiteral("&Individuell:")), "rindividuell");
  rminimiert = Benannt(new QRadioButton(QStringLiteral("&Minimiert")), "rminimiert");
  ebreite = Benannt(new QSpinBox, "ebreite");
  ehoehe = Benannt(new QSpinBox, "ehoehe");
  // Width and height stay within 1 to 9999.
  for (QSpinBox* s : {ebreite, ehoehe}) s->setRange(1, 9999);
  lbreite = Beschriftung(QStringLiteral("&Breite:"), ebreite, "lbreite");
  lhoehe = Beschriftung(QStringLiteral("&Höhe:"), ehoehe, "lhoehe");
  gl->addWidget(rmaximiert, 0, 0);
  gl->addWidget(rindividuell, 1, 0);
  gl->addWidget(lbreite, 1, 1);
  gl->addWidget(ebreite, 1, 2);
  gl->addWidget(lhoehe, 2, 1);
  gl->addWidget(ehoehe, 2, 2);
  gl->addWidget(rminimiert, 3, 0);
  aussen->addWidget(groesse);

  auto* bildgruppe = new QGroupBox(QStringLiteral("Hintergrundbild"));
  auto* bl = new QGridLayout(bildgruppe);
  bzuweisen = Benannt(new QPushButton(QStringLiteral("&Zuweisen")), "bzuweisen");
  bloeschen = Benannt(new QPushButton(QStringLiteral("L&öschen")), "bloeschen");
  bexportieren = Benannt(new QPushButton(QStringLiteral("&Exportieren")), "bexportieren");
  csichtbar = Benannt(new QCheckBox(QStringLiteral("&Sichtbar")), "csichtbar");
  exursprung = Benannt(new QLineEdit, "exursprung");
  eyursprung = Benannt(new QLineEdit, "eyursprung");
  for (QLineEdit* e : {exursprung, eyursprung}) {
    ui::restrictToNumberKeys(e);
    // 11 characters fit a sign and every 32-bit value, and also keep `toLongLong` within range.
    e->setMaxLength(kUrsprungStellen);
  }
  lxursprung = Beschriftung(QStringLiteral("&x-Ursprung:"), exursprung, "lxursprung");
  lyursprung = Beschriftung(QStringLiteral("&y-Ursprung:"), eyursprung, "lyursprung");
  bl->addWidget(bzuweisen, 0, 0);
  bl->addWidget(bloeschen, 1, 0);
  bl->addWidget(bexportieren, 2, 0);
  bl->addWidget(csichtbar, 0, 1, 1, 2);
  bl->addWidget(lxursprung, 1, 1);
  bl->addWidget(exursprung, 1, 2);
  bl->addWidget(lyursprung, 2, 1);
  bl->addWidget(eyursprung, 2, 2);
  aussen->addWidget(bildgruppe);

  OkAbbruchZeile(this, aussen, bok, babbruch);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Every size control goes through `GroesseClick`, and every picture control through
  // `BildChange`.
  connect(etitel, &QLineEdit::textChanged, this, [this] { etitelChange(); });
  for (QRadioButton* r : {rmaximiert, rindividuell, rminimiert})
    connect(r, &QRadioButton::clicked, this, [this] { GroesseClick(); });
  for (QSpinBox* s : {ebreite, ehoehe})
    connect(s, &QSpinBox::valueChanged, this, [this] { GroesseClick(); });
  connect(bzuweisen, &QPushButton::clicked, this, [this] { bzuweisenClick(); });
  connect(bloeschen, &QPushButton::clicked, this, [this] { bloeschenClick(); });
  connect(bexportieren, &QPushButton::clicked, this, [this] {
    if (Tgedit* f = Fenster()) f->HintergrundbildExportieren();
  });
  connect(csichtbar, &QCheckBox::clicked, this, [this] { BildChange(); });
  for (QLineEdit* e : {exursprung, eyursprung})
    connect(e, &QLineEdit::textChanged, this, [this] { BildChange(); });
}

Td_ausgabefenster::~Td_ausgabefenster() {
  // Clears the global only when it still names this dialog.
  if (d_ausgabefenster == this) d_ausgabefenster = nullptr;
}

// ---- Opening ----

void Td_ausgabefenster::Fuellen(Tgedit& fenster, const TAnzeige& anzeige) {
  fenster_ = &fenster;
  waechter_ = &fenster;
  // The `setText`, `setValue` and click calls below fire the handlers. While this is set, those
  // handlers only update enabling and validity and write nothing to the window.
  beschaeftigt_ = true;
  etitel->setText(ui::qs(anzeige.Titel));
  ebreite->setValue(anzeige.Breite);
  ehoehe->setValue(anzeige.Hoehe);
  // Zustand 3 is maximised and 2 minimised; any other value counts as individual.
  ui::setCheckedWithClick(anzeige.Zustand == 3   ? rmaximiert
                          : anzeige.Zustand == 2 ? rminimiert
                                                 : rindividuell,
                          true);
  ui::setCheckedWithClick(csichtbar, anzeige.BildSichtbar);
  exursprung->setText(QString::number(anzeige.BildX));
  eyursprung->setText(QString::number(anzeige.BildY));
  BildsteuerungFreigeben(anzeige.BildFrei);
  // Set after the group enabling, so the check box keeps its own flag.
  csichtbar->setEnabled(anzeige.BildSichtbarFrei);
  beschaeftigt_ = false;
}

int Td_ausgabefenster::ShowModal() {
  // What the opener gets back when the dialog never showed.
  if (Tgedit* f = Fenster()) gesichert_ = {Editiermodus, f->Ablauf().Laeuft};
  return exec();
}

void Td_ausgabefenster::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  FormShow();
}

void Td_ausgabefenster::FormShow() {
  // Centred over the main window on the first show only.
  if (!zentriert_) {
    ui::centerOver(*this, form_);
    zentriert_ = true;
  }
  Tgedit* f = Fenster();
  if (!f) return;
  // The state before this show, which the opener restores.
  gesichert_ = {Editiermodus, f->Ablauf().Laeuft};
  Editiermodus = true;
  // While the dialog shows, the window is in editing mode and its run is stopped.
  f->Ablauf().Laeuft = 0;
  const bool bild = f->Ablauf().HintergrundbildZustand != 0;
  BildsteuerungFreigeben(bild);
  // Validated on every show, because another window may have taken the title meanwhile.
  TitelPruefen();
}

// ---- Title ----

void Td_ausgabefenster::etitelChange() {
  Tgedit* f = Fenster();
  // The window's title follows each keystroke, but only after loading.
  if (!beschaeftigt_ && f) {
    f->Ablauf().Titel = etitel->text().toStdString();
    f->TitelAktualisieren();
  }
  TitelPruefen();
}

void Td_ausgabefenster::TitelPruefen() {
  const std::string titel = etitel->text().toStdString();
  // A title is valid when it is non-empty and no other output window has exactly the same text;
  // the comparison is case-sensitive.
  bool gueltig = !titel.empty();
  for (int i = 0; gueltig && i < form_.AusgabefensterListe.Anzahl(); ++i) {
    auto* g = dynamic_cast<Tgedit*>(form_.AusgabefensterListe.Element(i));
    if (g && g != Fenster() && g->Ablauf().Titel == titel) gueltig = false;
  }
  BeschriftungRot(ltitel, !gueltig);
  bok->setEnabled(gueltig);
}

// ---- Size ----

void Td_ausgabefenster::GroesseClick() {
  // The width and height fields are live only for an individual size.
  const bool individuell = rindividuell->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lbreite), static_cast<QWidget*>(ebreite),
                     static_cast<QWidget*>(lhoehe), static_cast<QWidget*>(ehoehe)})
    w->setEnabled(individuell);
  Tgedit* f = Fenster();
  if (beschaeftigt_ || !f) return;
  QWidget* rahmen = f->Rahmen();
  if (rmaximiert->isChecked()) {
    rahmen->showMaximized();
    // Fensterzustand codes: 3 maximised, 9 individual, 2 minimised.
    f->Fensterzustand = 3;
  } else if (individuell) {
    rahmen->showNormal();
    rahmen->resize(ebreite->value(), ehoehe->value());
    f->Fensterzustand = 9;
  } else if (rminimiert->isChecked()) {
    rahmen->showMinimized();
    f->Fensterzustand = 2;
  }
  const bool editiermodus = Editiermodus;
  // `FormResize` runs in editing mode, and the caller's mode is then restored.
  Editiermodus = true;
  f->Ablauf().FormResize();
  Editiermodus = editiermodus;
}

// ---- Background picture ----

void Td_ausgabefenster::BildsteuerungFreigeben(bool frei) {
  // `bzuweisen` is not in the list, so a picture can always be assigned.
  for (QWidget* w : {static_cast<QWidget*>(csichtbar), static_cast<QWidget*>(exursprung),
                     static_cast<QWidget*>(eyursprung), static_cast<QWidget*>(lxursprung),
                     static_cast<QWidget*>(lyursprung), static_cast<QWidget*>(bloeschen),
                     static_cast<QWidget*>(bexportieren)})
    w->setEnabled(frei);
}

Td_ausgabefenster::TZuweisung Td_ausgabefenster::BildZuweisen(
    const std::string& datei, std::optional<TBildauslassung>& grund) {
  Tgedit* f = Fenster();
  // The packed copy goes to the window's temporary picture file, named by its window number.
  const std::string bild = Bilddateiname(f->Fensternummer, ".tmp");
  // A wait cursor is set only when none is set yet, and it is reset on every return.
  const bool eigenerCursor = !ui::screenCursorSet();
  if (eigenerCursor) ui::setScreenCursor(QCursor(Qt::WaitCursor));
  // One open of the file: its size and headers checked, then read once and packed from these
  // bytes, which are freed before the picture is decoded.
  TGewaehlteBilddatei gewaehlt(datei, true);
  if (gewaehlt.Ergebnis() == TGewaehlteBilddatei::ZuGross) {
    if (eigenerCursor) ui::resetScreenCursor();
    return TZuweisung::ZuGross;
  }
  grund = gewaehlt.Grund();
  // A failed check with a known reason is refused before anything is read.
  if (gewaehlt.Ergebnis() == TGewaehlteBilddatei::Fehler && grund) {
    if (eigenerCursor) ui::resetScreenCursor();
    return TZuweisung::Abgelehnt;
  }
  std::string inhalt = gewaehlt.Lesen().value_or(std::string());
  // A file that is no whole bitmap is not packed: it would load as a part of a picture or none.
  bool gepackt = false;
  if (BmpVollstaendig(inhalt)) {
    const std::string strom = StromPacken(inhalt, TCompressMode::Good);
    std::string().swap(inhalt);
    gepackt = platform::files::writeFileAtomic(bild, strom);
  } else if (bool zuLang = false; !platform::files::bitmapLayout(inhalt, &zuLang) && zuLang) {
    grund = TBildauslassung::Aufwand;
  }
  std::string().swap(inhalt);
  bool geladen = false;
  // The picture is loaded only when it was packed and written and the chosen name ends in .bmp,
  // compared case-insensitively.
  if (gepackt && platform::cp1252::equalsIgnoreCase(platform::files::extensionOf(datei), ".bmp")) {
    f->HintergrundbildFreigeben();
    geladen = f->HintergrundbildLaden(nullptr, &grund);
  }
  if (eigenerCursor) ui::resetScreenCursor();
  if (!geladen) {
    // No state that names a picture the window cannot show.
    std::error_code fehler;
    fs::remove(bild, fehler);
    return TZuweisung::Fehler;
  }
  // State 1 is a visible picture. The source file name is cut to 250 characters and its
  // modification time stored as a DOS timestamp.
  f->Ablauf().HintergrundbildZustand = 1;
  f->Hintergrundbilddatei = QString::fromStdString(datei).left(kBilddateiLaenge).toStdString();
  f->Hintergrundbilddatum = dosTimeStamp(gewaehlt.Geaendert());
  f->Hintergrundbildart = 0;
  return TZuweisung::Zugewiesen;
}

void Td_ausgabefenster::bzuweisenClick() {
  Tgedit* f = Fenster();
  // The background picture is kept packed in the temp folder.
  if (!f || !TempordnerVorBefehl(this)) return;
  // The check box and origin fields reset below are written while busy, so `BildChange` does not
  // run.
  beschaeftigt_ = true;
  ui::OpenFileCall aufruf;
  aufruf.caption = QStringLiteral("Hintergrundbild zuweisen");
  aufruf.filter = QStringLiteral("Bitmaps (*.bmp);;Alle Dateien (*)");
  aufruf.initialFile = ui::qs(platform::files::join(form_.Projektverzeichnis, "*.bmp"));
  aufruf.defaultSuffix = QStringLiteral("bmp");
  if (const auto wahl = ui::openFileDialog(this, aufruf)) {
    std::optional<TBildauslassung> grund;
    switch (BildZuweisen(wahl->toStdString(), grund)) {
      case TZuweisung::Zugewiesen:
        break;
      case TZuweisung::Fehler:
        // A failed load leaves the window without any picture.
        f->HintergrundbildFreigeben();
        f->Ablauf().HintergrundbildZustand = 0;
        ui::errorBox(this, ui::qs(Programmtitel),
                     ui::qs(Ladefehlertext(grund, TBildart::Hintergrundbild)));
        break;
      case TZuweisung::ZuGross:
        ui::errorBox(this, ui::qs(Programmtitel),
                     ui::qs(BildZuGrossText("Ein Hintergrundbild", true)));
        break;
      case TZuweisung::Abgelehnt:
        ui::errorBox(this, ui::qs(Programmtitel),
                     ui::qs(Ladefehlertext(grund, TBildart::Hintergrundbild)));
        break;
    }
  }
  // The controls are reset even when the file dialog is cancelled.
  const bool bild = f->Ablauf().HintergrundbildZustand != 0;
  ui::setCheckedWithClick(csichtbar, f->Ablauf().HintergrundbildZustand == 1);
  BildsteuerungFreigeben(bild);
  exursprung->setText(QStringLiteral("0"));
  eyursprung->setText(QStringLiteral("0"));
  beschaeftigt_ = false;
  f->Ablauf().NeuZeichnen();
}

void Td_ausgabefenster::bloeschenClick() {
  Tgedit* f = Fenster();
  if (!f) return;
  beschaeftigt_ = true;
  std::error_code fehler;
  // The temporary file is removed, and a missing file is ignored.
  fs::remove(Bilddateiname(f->Fensternummer, ".tmp"), fehler);
  f->HintergrundbildFreigeben();
  f->Ablauf().HintergrundbildZustand = 0;
  BildsteuerungFreigeben(false);
  beschaeftigt_ = false;
  f->Ablauf().NeuZeichnen();
}

void Td_ausgabefenster::BildChange() {
  Tgedit* f = Fenster();
  if (beschaeftigt_ || !f) return;
  TGeditAblauf& a = f->Ablauf();
  // 1 means shown, 2 means present but hidden (check box enabled), and 0 means no picture.
  a.HintergrundbildZustand = csichtbar->isChecked() ? 1 : csichtbar->isEnabled() ? 2 : 0;
  a.HintergrundbildX = Ursprungswert(exursprung->text());
  a.HintergrundbildY = Ursprungswert(eyursprung->text());
  a.NeuZeichnen();
}

// ---- Binding ----

Td_ausgabefenster* Ausgabefensterdialog() { return AusgabefensterdialogZeiger(); }

// Sets both the guarded pointer and the global `d_ausgabefenster`; the destructor clears the
// global again.
Td_ausgabefenster& AusgabefensterdialogAnbinden(THauptfenster& form) {
  auto* d = new Td_ausgabefenster(form);
  AusgabefensterdialogZeiger() = d;
  d_ausgabefenster = d;
  return *d;
}

}  // namespace qubra
