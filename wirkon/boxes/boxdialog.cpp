/*
 * Builds the frame properties dialog in code and carries values between it and one TPictureBox.
 * RahmenZeigen copies a frame's colours, width and picture choice into the controls and keeps a
 * pointer to the frame. From then on only the dialog's own copies (rahmenfarbe_, flaechenfarbe_,
 * position_) and the edits change. OK runs accept, which calls Uebernehmen to write them into the
 * frame and closes only when that succeeds. BoxDiagZeigen uses the dialog set with BoxDiagSetzen,
 * or makes one for the call when none is set.
 */
#include "wirkon/boxes/boxdialog.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "platform/picture/picture.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/hilfe.h"

namespace wirkon::boxes {

namespace ui = platform::ui;
using platform::picture::LoadResult;
using platform::picture::Picture;

namespace {

// TColor keeps red in the low byte, then green, then blue; the top byte is ignored. For example,
// 0x00FF8000 gives rgb(0, 128, 255).
void FarbfeldSetzen(QFrame* feld, core::TColor farbe) {
  feld->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                          .arg(farbe & 0xFF)
                          .arg((farbe >> 8) & 0xFF)
                          .arg((farbe >> 16) & 0xFF));
}

// A fixed 40 by 20 framed box whose colour FarbfeldSetzen fills in later.
QFrame* Farbfeld(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::Box);
  f->setFixedSize(40, 20);
  return f;
}

// Warning with Ja and Nein; true for Ja.
bool Fortfahren(QWidget* parent, const char* text) {
  // Any answer other than IDYES, including closing the box, counts as Nein.
  return ui::messageBox(parent, QStringLiteral("Warnung"), QString::fromUtf8(text),
                        ui::Buttons::YesNo, ui::Icon::Warning) == ui::IDYES;
}

}  // namespace

// Every widget gets the dialog or one of its groups as parent, so Qt deletes them together with
// the dialog.
TBoxDiag::TBoxDiag(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Eigenschaften des Rahmens"));
  auto* haupt = new QVBoxLayout(this);

  auto* umrandung = new QGroupBox(QStringLiteral("Umrandung"), this);
  auto* ul = new QHBoxLayout(umrandung);
  ul->addWidget(new QLabel(QStringLiteral("Breite:"), umrandung));
  FrameWidth = new QLineEdit(umrandung);
  FrameWidth->setObjectName(QStringLiteral("FrameWidth"));
  FrameWidth->setFixedWidth(30);
  ul->addWidget(FrameWidth);
  auto* updown = new QVBoxLayout;
  updown->setSpacing(0);
  BreiteHoch = new QToolButton(umrandung);
  BreiteHoch->setArrowType(Qt::UpArrow);
  BreiteRunter = new QToolButton(umrandung);
  BreiteRunter->setArrowType(Qt::DownArrow);
  updown->addWidget(BreiteHoch);
  updown->addWidget(BreiteRunter);
  ul->addLayout(updown);
  FrameColorBox = Farbfeld(umrandung);
  FrameColorBox->setObjectName(QStringLiteral("FrameColorBox"));
  ul->addWidget(FrameColorBox);
  RahmenfarbeKnopf = new QPushButton(QStringLiteral("Farbe"), umrandung);
  ul->addWidget(RahmenfarbeKnopf);
  haupt->addWidget(umrandung);

  auto* inhalt = new QGroupBox(QStringLiteral("Inhalt"), this);
  auto* il = new QVBoxLayout(inhalt);
  auto* wahl = new QHBoxLayout;
  FarbigeFlaeche = new QRadioButton(QStringLiteral("Farbige Fläche"), inhalt);
  BildKnopf = new QRadioButton(QStringLiteral("Bild"), inhalt);
  wahl->addWidget(FarbigeFlaeche);
  wahl->addWidget(BildKnopf);
  il->addLayout(wahl);
  Inhalt = new QStackedWidget(inhalt);
  auto* flaeche = new QWidget(Inhalt);
  auto* fl = new QHBoxLayout(flaeche);
  BoxColorBox = Farbfeld(flaeche);
  BoxColorBox->setObjectName(QStringLiteral("BoxColorBox"));
  fl->addWidget(BoxColorBox);
  FlaechenfarbeKnopf = new QPushButton(QStringLiteral("Farbe"), flaeche);
  fl->addWidget(FlaechenfarbeKnopf);
  fl->addStretch();
  auto* bild = new QWidget(Inhalt);
  auto* bl = new QHBoxLayout(bild);
  bl->addWidget(new QLabel(QStringLiteral("Datei:"), bild));
  FilenameEdit = new QLineEdit(bild);
  FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
  FilenameEdit->setMinimumWidth(220);
  bl->addWidget(FilenameEdit);
  Durchsuchen = new QPushButton(QStringLiteral("Durchsuchen"), bild);
  bl->addWidget(Durchsuchen);
  // The page order matters: index 0 is the coloured area and index 1 is the picture. RahmenZeigen
  // and the two radio buttons switch pages by these numbers.
  Inhalt->addWidget(flaeche);
  Inhalt->addWidget(bild);
  il->addWidget(Inhalt);
  haupt->addWidget(inhalt);

  auto* knoepfe = new QHBoxLayout;
  OK = new QPushButton(QStringLiteral("OK"), this);
  OK->setDefault(true);
  Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  Hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
  knoepfe->addStretch();
  knoepfe->addWidget(OK);
  knoepfe->addWidget(Abbrechen);
  knoepfe->addWidget(Hilfe);
  haupt->addLayout(knoepfe);

  // Each text change passes through BreiteGeaendert, including PositionSetzen's setText. When
  // BreiteGeaendert puts back the last width, it is called again with a single digit, which is
  // accepted, so the chain stops there.
  connect(FrameWidth, &QLineEdit::textChanged, this,
          [this](const QString& t) { BreiteGeaendert(t); });
  // PositionSetzen clamps the value, so the up arrow at 9 leaves the width at 9 and the down arrow
  // at 0 leaves it at 0.
  connect(BreiteHoch, &QToolButton::clicked, this, [this] { PositionSetzen(position_ + 1); });
  connect(BreiteRunter, &QToolButton::clicked, this, [this] { PositionSetzen(position_ - 1); });
  // Only the dialog's copy of the colour changes here; the frame gets it on OK.
  connect(RahmenfarbeKnopf, &QPushButton::clicked, this,
          [this] { FarbeWaehlen(rahmenfarbe_, FrameColorBox); });
  connect(FlaechenfarbeKnopf, &QPushButton::clicked, this,
          [this] { FarbeWaehlen(flaechenfarbe_, BoxColorBox); });
  connect(FarbigeFlaeche, &QRadioButton::clicked, this, [this] { Inhalt->setCurrentIndex(0); });
  connect(BildKnopf, &QRadioButton::clicked, this, [this] { Inhalt->setCurrentIndex(1); });
  connect(Durchsuchen, &QPushButton::clicked, this, [this] { DateiSuchen(); });
  // OK goes to the overridden accept, so the values are written before the dialog closes.
  connect(OK, &QPushButton::clicked, this, &TBoxDiag::accept);
  connect(Abbrechen, &QPushButton::clicked, this, &TBoxDiag::reject);
  connect(Hilfe, &QPushButton::clicked, this, [this] { core::HilfeInhalt(this); });
}

// The frame is kept by address and written on OK, so it has to outlive the dialog's use. Each call
// replaces the frame of the shared dialog.
void TBoxDiag::RahmenZeigen(TPictureBox& rahmen) {
  rahmen_ = &rahmen;
  rahmenfarbe_ = rahmen.Rahmenfarbe;
  flaechenfarbe_ = rahmen.Hintergrundfarbe;
  FarbfeldSetzen(FrameColorBox, rahmenfarbe_);
  FarbfeldSetzen(BoxColorBox, flaechenfarbe_);
  // Any HatBild other than 1 shows the coloured-area choice and its page.
  ui::setCheckedWithClick(rahmen.HatBild == 1 ? BildKnopf : FarbigeFlaeche, true);
  Inhalt->setCurrentIndex(rahmen.HatBild == 1 ? 1 : 0);
  // The up-down control keeps its position within 0 to 9 and shows it in the edit.
  PositionSetzen(rahmen.Rahmenbreite);
  FilenameEdit->setText(QString::fromStdString(rahmen.Bildpfad()));
}

// For example, 12 gives 9 and shows "9", and -1 gives 0.
void TBoxDiag::PositionSetzen(int position) {
  position_ = std::clamp(position, 0, 9);
  FrameWidth->setText(QString::number(position_));
}

// Only one digit is a width; anything else brings back the last one.
void TBoxDiag::BreiteGeaendert(const QString& text) {
  // Only one ASCII digit is accepted. "7" sets the width to 7, while "", "12" or "a" bring back
  // letzteBreite_. position_ is set directly here, without setText, so the edit is not written
  // again.
  if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
    letzteBreite_ = text;
    position_ = text[0].unicode() - '0';
    return;
  }
  FrameWidth->setText(letzteBreite_);
}

// An empty result (the colour dialog was cancelled) leaves both the colour and the swatch
// unchanged.
void TBoxDiag::FarbeWaehlen(core::TColor& farbe, QFrame* feld) {
  if (auto neu = ui::chooseColor(this, farbe)) {
    farbe = *neu;
    FarbfeldSetzen(feld, farbe);
  }
}

// The dialog starts from the name in the edit; cancelling it leaves the edit unchanged.
void TBoxDiag::DateiSuchen() {
  const auto name = ui::openFileDialog(
      this, {QStringLiteral("Öffnen"),
             QStringLiteral("Alle (*.jpg *.jpeg *.bmp *.ico);;JPEG-Grafikdatei (*.jpg *.jpeg);;"
                            "Bitmaps (*.bmp);;Symbole (*.ico)"),
             FilenameEdit->text(), QString()});
  if (name) FilenameEdit->setText(*name);
}

bool TBoxDiag::Uebernehmen() {
  // With no frame shown there is nothing to write, and OK still closes.
  if (!rahmen_) return true;
  TPictureBox& r = *rahmen_;
  // With the picture chosen, a file is loaded only when the name differs, is empty, or the frame
  // has no picture yet. Otherwise the existing picture is kept, and only the border colour and
  // width below are written.
  if (BildKnopf->isChecked()) {
    const std::string text = FilenameEdit->text().toStdString();
    // A frame that shows no picture yet loads the named one even when the name is the one it
    // remembers.
    if (text != r.Bildpfad() || text.empty() || r.HatBild != 1) {
      // The new picture is loaded before the frame is touched, so answering Nein to either warning
      // returns with the frame unchanged.
      auto neu = std::make_unique<Picture>();
      const LoadResult ergebnis = neu->loadFromFile(text, platform::picture::kMaxSide,
                                                    QSize(kZeichenbreite, kZeichenhoehe));
      // Only these two results ask. Any other result that is not Loaded goes on silently and
      // stores the name with the picture marked not valid.
      if (ergebnis == LoadResult::NotAPicture &&
          !Fortfahren(this,
                      "Der angegebene Dateiname verweist auf keine gültige Bilddatei.Trotzdem "
                      "fortfahren?"))
        return false;
      if (ergebnis == LoadResult::CannotOpen &&
          !Fortfahren(this,
                      "Die angegebene Datei konnte nicht geöffnet werden. Trotzdem fortfahren?"))
        return false;
      const bool geladen = ergebnis == LoadResult::Loaded;
      // The name is split at the last slash or backslash. "C:\bilder\a.jpg" gives Ordner
      // "C:\bilder\" and Dateiname "a.jpg"; a bare name gives an empty Ordner.
      const auto trenner = text.find_last_of("/\\");
      // HatBild must be 1 before BildErsetzen, which ignores the picture otherwise.
      r.BildAnlegen(1);
      r.Ordner = trenner == std::string::npos ? std::string() : text.substr(0, trenner + 1);
      r.Dateiname = trenner == std::string::npos ? text : text.substr(trenner + 1);
      r.BildGueltigSetzen(geladen ? 1 : 0);
      r.BildErsetzen(std::move(neu));
      // BildGueltigSetzen rebuilt the bitmap from the old picture, so it is built again from the
      // new one. An unloaded picture keeps BildGueltig at 0 and so has no bitmap.
      if (geladen) r.BitmapErneuern();
    }
  } else {
    // Switching to the area drops the frame's picture. The area colour is written only in this
    // branch.
    r.BildAnlegen(0);
    r.Hintergrundfarbe = flaechenfarbe_;
  }
  r.Rahmenfarbe = rahmenfarbe_;
  // The width is written in both branches. RahmenbreiteSetzen may move the frame to keep its
  // border inside the drawing area.
  r.RahmenbreiteSetzen(position_);
  return true;
}

// When Uebernehmen returns false, the dialog stays open so the input can be corrected.
void TBoxDiag::accept() {
  if (Uebernehmen()) QDialog::accept();
}

namespace {
// Not owned here; BoxDiagSetzen only stores the pointer.
TBoxDiag* gesetzterDialog = nullptr;
}  // namespace

void BoxDiagSetzen(TBoxDiag* dialog) { gesetzterDialog = dialog; }

bool BoxDiagZeigen(TPictureBox& rahmen) {
  // Without the program's dialog (a frame edited outside the program) one is made for the call.
  std::unique_ptr<TBoxDiag> eigener;
  TBoxDiag* d = gesetzterDialog;
  if (!d) {
    eigener = std::make_unique<TBoxDiag>();
    d = eigener.get();
  }
  d->RahmenZeigen(rahmen);
  // exec blocks until the dialog closes. A dialog made for the call is destroyed on return, while
  // the shared dialog keeps pointing at this frame.
  return d->exec() == QDialog::Accepted;
}

}  // namespace wirkon::boxes
