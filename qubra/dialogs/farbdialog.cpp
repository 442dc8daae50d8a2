/*
 * Builds the shared colour dialog and keeps its controls in step. Two picking fields show
 * precomputed pictures: a hue field and a grey strip. Beside them sit a swatch, three spin boxes
 * for the components and twelve preset buttons. A pick in a field, a typed component and a preset
 * all end the same way: they set `GewaehlteFarbe`, paint the swatch, set the spin boxes and call
 * `OkAktualisieren`. `laden_` keeps the spin boxes' change handler out while code sets them. One
 * dialog is held through a `QPointer`, which `FarbdialogAnlegen` fills and which clears itself
 * once the owning main window deletes the dialog.
 */
#include "qubra/dialogs/farbdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/gdi/gdiobjects.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/spinedit.h"

namespace qubra {

namespace gdi = platform::gdi;

namespace {

// A preset: `name` becomes the button's object name, and `farbe` fills its icon.
struct TFarbvorgabe {
  const char* name;
  TFarbe farbe;
};

// Light colours, then dark ones; bdblau is the palette's blue, the same as bhblau.
constexpr std::array<TFarbvorgabe, 12> kFarbvorgaben{{
    {"bhtuerkis", RGBFarbe(0, 255, 255)},
    {"bhblau", RGBFarbe(0, 0, 255)},
    {"bhrosa", RGBFarbe(255, 0, 255)},
    {"bhrot", RGBFarbe(255, 0, 0)},
    {"bhgelb", RGBFarbe(255, 255, 0)},
    {"bhgruen", RGBFarbe(0, 255, 0)},
    {"bdtuerkis", RGBFarbe(0, 128, 128)},
    {"bdblau", RGBFarbe(0, 0, 255)},
    {"bdrosa", RGBFarbe(128, 0, 128)},
    {"bdrot", RGBFarbe(128, 0, 0)},
    {"bdgelb", RGBFarbe(128, 128, 0)},
    {"bdgruen", RGBFarbe(0, 127, 0)},
}};

// Side in pixels of each preset's square icon.
constexpr int kGlyphSeite = 16;
// How much of the full colour the palest (top) row of the colour field shows.
constexpr double kBlassesterAnteil = 0.2;

// A function-local static, so the pointer exists before the first use; `QPointer` turns null when
// the dialog is destroyed.
QPointer<TFarbdialog>& FarbdialogZeiger() {
  static QPointer<TFarbdialog> dialog;
  return dialog;
}

// The full colour of a hue in [0, 6): red, yellow, green, cyan, blue, magenta, back to red.
std::array<double, 3> VolleFarbe(double h) {
  // `sektor` picks which channel rises or falls, and `f` is the position inside it. For example, h
  // = 1.5 gives sektor 1 and f 0.5, so {0.5, 1, 0}, halfway from yellow to green.
  const int sektor = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  switch (sektor) {
    case 0:
      return {1, f, 0};
    case 1:
      return {1 - f, 1, 0};
    case 2:
      return {0, 1, f};
    case 3:
      return {0, 1 - f, 1};
    case 4:
      return {f, 0, 1};
    default:
      return {1, 0, 1 - f};
  }
}

// Maps [0, 1] to 0..255 with rounding and clamps anything outside. For example, 0.5 gives
// lround(127.5) = 128, and 1.2 gives 255.
int Byte(double v) { return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255); }

}  // namespace

// With the side 175, `mitte` is 87 and `unten` is 174. At y = 0 a channel that is 0 in the full
// colour becomes 1 - 0.2 = 0.8, so byte 204. At y = 87 the full colour shows. Below the middle,
// the full colour is scaled down linearly and reaches black at y = 174.
QImage FarbfeldBild() {
  QImage bild(kFarbfeldSeite, kFarbfeldSeite, QImage::Format_RGB32);
  const int mitte = (kFarbfeldSeite - 1) / 2;
  const int unten = kFarbfeldSeite - 1;
  for (int x = 0; x < kFarbfeldSeite; ++x) {
    // x runs 0..174, so the hue stays below 6 and sweeps once round.
    const auto voll = VolleFarbe(6.0 * x / kFarbfeldSeite);
    for (int y = 0; y < kFarbfeldSeite; ++y) {
      std::array<int, 3> k{};
      for (int i = 0; i < 3; ++i) {
        double v;
        if (y <= mitte) {
          // Pale at the top: the full colour mixed with white.
          const double anteil = kBlassesterAnteil + (1 - kBlassesterAnteil) * y / mitte;
          v = 1 - anteil * (1 - voll[i]);
        } else {
          v = voll[i] * (unten - y) / (unten - mitte);
        }
        k[i] = Byte(v);
      }
      bild.setPixel(x, y, qRgb(k[0], k[1], k[2]));
    }
  }
  return bild;
}

QImage GraustreifenBild() {
  QImage bild(kFarbfeldSeite, kGraustreifenHoehe, QImage::Format_RGB32);
  for (int x = 0; x < kFarbfeldSeite; ++x) {
    // Spreads 0..255 over the columns with rounding: x = 0 gives 0, x = 87 gives 128, x = 174
    // gives 255.
    const int g = (x * 255 + (kFarbfeldSeite - 1) / 2) / (kFarbfeldSeite - 1);
    for (int y = 0; y < kGraustreifenHoehe; ++y) bild.setPixel(x, y, qRgb(g, g, g));
  }
  return bild;
}

// ---- The picking fields ----

TFarbwahlfeld::TFarbwahlfeld(TFarbdialog& dialog, QImage bild, QWidget* eltern)
    : WindowSurface(eltern), dialog_(dialog), bild_(std::move(bild)) {
  // The field is exactly the picture's size, so mouse positions are picture pixels; `Waehlen`
  // still clamps, since a drag can leave the field.
  setFixedSize(bild_.size());
}

void TFarbwahlfeld::mousePressEvent(QMouseEvent* ereignis) {
  if (ereignis->button() == Qt::LeftButton) dialog_.Ziehbeginn(*this, ereignis->pos());
}

void TFarbwahlfeld::mouseMoveEvent(QMouseEvent* ereignis) {
  if (ereignis->buttons() & Qt::LeftButton) dialog_.Ziehen(*this, ereignis->pos());
}

void TFarbwahlfeld::mouseReleaseEvent(QMouseEvent* ereignis) {
  if (ereignis->button() == Qt::LeftButton) dialog_.Ziehende(*this, ereignis->pos());
}

// ---- The dialog ----

TFarbdialog::TFarbdialog(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("Farbdialog"));
  setWindowTitle(QStringLiteral("Farbdialog"));
  // Stays above other windows while shown.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* aussen = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  auto* felder = new QVBoxLayout;
  Farbfeld = new TFarbwahlfeld(*this, FarbfeldBild(), this);
  Farbfeld->setObjectName(QStringLiteral("Farbfeld"));
  swfeld = new TFarbwahlfeld(*this, GraustreifenBild(), this);
  swfeld->setObjectName(QStringLiteral("swfeld"));
  for (TFarbwahlfeld* f : {Farbfeld, swfeld}) {
    // Every repaint goes through `FeldMalen`, so a field that is painted again also draws its pick
    // again.
    f->setPaintHandler([this, f](gdi::DeviceContext& dc, const gdi::Rect&) { FeldMalen(*f, dc); });
    felder->addWidget(f);
  }
  felder->addStretch();
  oben->addLayout(felder);

  auto* rechts = new QVBoxLayout;
  rechts->addWidget(new QLabel(QStringLiteral("Gewählte Farbe")));
  farbauswahl = new gdi::WindowSurface(this);
  farbauswahl->setObjectName(QStringLiteral("farbauswahl"));
  farbauswahl->setFixedSize(72, 33);
  // The swatch repaints from `feldchenfarbe_`, not from `GewaehlteFarbe`.
  farbauswahl->setPaintHandler([this](gdi::DeviceContext& dc, const gdi::Rect&) {
    dc.fillRect(farbauswahl->clientRect(), gdi::Brush(feldchenfarbe_));
  });
  rechts->addWidget(farbauswahl);
  auto* werte = new QGridLayout;
  int zeile = 0;
  for (auto [feld, text, name] :
       {std::tuple{&zrot, "&Rot:", "zrot"}, std::tuple{&zgruen, "&Grün:", "zgruen"},
        std::tuple{&zblau, "&Blau:", "zblau"}}) {
    *feld = new SpinEdit(this, 0, 255, SpinEdit::Typing::DigitsOnly);
    (*feld)->setObjectName(QString::fromLatin1(name));
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setBuddy(*feld);
    werte->addWidget(l, zeile, 0);
    werte->addWidget(*feld, zeile, 1);
    ++zeile;
    // `valueChanged` redraws live but is ignored while `laden_` is set; `editingFinished` only
    // writes the colour back.
    connect(*feld, &QSpinBox::valueChanged, this, [this] { DrehfeldGeaendert(); });
    connect(*feld, &QSpinBox::editingFinished, this, [this] { AusDrehfeldern(); });
  }
  rechts->addLayout(werte);
  auto* vorgaben = new QGridLayout;
  for (int i = 0; i < static_cast<int>(kFarbvorgaben.size()); ++i) {
    QImage glyphe(kGlyphSeite, kGlyphSeite, QImage::Format_RGB32);
    glyphe.fill(gdi::toQRgb(kFarbvorgaben[i].farbe));
    // The icon image is kept, so that `VorgabeGedrueckt` reads the preset colour back from its
    // pixels.
    glyphen_[i] = glyphe;
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(kFarbvorgaben[i].name));
    b->setAutoRaise(true);
    b->setIcon(QPixmap::fromImage(glyphe));
    b->setIconSize(glyphe.size());
    connect(b, &QToolButton::clicked, this, [this, i] { VorgabeGedrueckt(i); });
    Vorgaben[i] = b;
    // The left column holds the light colours, the right one the dark ones.
    vorgaben->addWidget(b, i % 6, i / 6);
  }
  rechts->addLayout(vorgaben);
  rechts->addStretch();
  oben->addLayout(rechts);
  aussen->addLayout(oben);
  OkAbbruchZeile(this, aussen, bok, babbruch);
  // The dialog takes its layout's size and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int TFarbdialog::ShowModal() {
  if (platform::ui::Script::active()) {
    const auto antwort = platform::ui::chooseColor(this, GewaehlteFarbe);
    // No colour queued is read as cancel, and `GewaehlteFarbe` is left unchanged.
    if (!antwort) return 2;
    GewaehlteFarbe = *antwort;
    return 1;
  }
  return exec();
}

void TFarbdialog::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  Vorbereiten();
}

void TFarbdialog::done(int ergebnis) {
  // On OK the result is always the three spin boxes' values, whichever path set them last.
  if (ergebnis == 1) AusDrehfeldern();
  QDialog::done(ergebnis);
}

void TFarbdialog::Vorbereiten() {
  // Centred over the main window on every show, whenever one exists.
  if (const QWidget* h = qubraform()) platform::ui::centerOver(*this, *h);
  // Clears the last use's pick and any drag left open, so repaints show the bare pictures.
  wahl_ = QPoint(-1, -1);
  ziehen_ = false;
  BilderZeichnen();
  FeldchenMalen(GewaehlteFarbe);
  // Showing leaves the OK button as the last use left it.
  DrehfelderSetzen(GewaehlteFarbe);
}

void TFarbdialog::BilderZeichnen() {
  for (TFarbwahlfeld* f : {Farbfeld, swfeld}) {
    // Draws at once through a window DC instead of waiting for a paint event; this also erases any
    // cross-hair.
    gdi::WindowDC dc = f->getDC();
    dc.bitBlt(0, 0, f->Bild().width(), f->Bild().height(), f->Bild(), 0, 0, gdi::Rop3::SrcCopy);
  }
}

void TFarbdialog::FeldchenMalen(TFarbe farbe) {
  // Only the low 24 bits (red, green, blue) reach the swatch.
  feldchenfarbe_ = farbe & 0xFFFFFF;
  gdi::WindowDC dc = farbauswahl->getDC();
  dc.fillRect(farbauswahl->clientRect(), gdi::Brush(feldchenfarbe_));
}

void TFarbdialog::DrehfelderSetzen(TFarbe farbe) {
  // Set in code: the change handler stays out of it.
  laden_ = true;
  zrot->setValue(RotAnteil(farbe));
  zgruen->setValue(GruenAnteil(farbe));
  zblau->setValue(BlauAnteil(farbe));
  laden_ = false;
}

void TFarbdialog::FeldMalen(TFarbwahlfeld& feld, gdi::DeviceContext& dc) {
  if (wahl_ != QPoint(-1, -1))
    Waehlen(feld, dc, wahl_.x(), wahl_.y());
  else
    dc.bitBlt(0, 0, feld.Bild().width(), feld.Bild().height(), feld.Bild(), 0, 0,
              gdi::Rop3::SrcCopy);
}

void TFarbdialog::Waehlen(TFarbwahlfeld& feld, gdi::DeviceContext& dc, int x, int y) {
  const QImage& bild = feld.Bild();
  // A drag past the edge picks the edge pixel: x = -5 becomes 0, and x = 200 becomes 174.
  x = std::clamp(x, 0, bild.width() - 1);
  y = std::clamp(y, 0, bild.height() - 1);
  // Repaints the picture first, which erases the previous cross-hair.
  dc.bitBlt(0, 0, bild.width(), bild.height(), bild, 0, 0, gdi::Rop3::SrcCopy);
  // The colour comes from the picture, never from a cross-hair drawn over it.
  const TFarbe farbe = gdi::fromQRgb(bild.pixel(x, y));
  FeldchenMalen(farbe);
  DrehfelderSetzen(farbe);
  {
    // Four short arms in a 3-pixel pen, with a gap around the point so the picked pixel stays
    // visible.
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 3, FarbeSchwarz));
    dc.moveTo(x - 8, y);
    dc.lineTo(x - 4, y);
    dc.moveTo(x + 6, y);
    dc.lineTo(x + 10, y);
    dc.moveTo(x + 1, y - 9);
    dc.lineTo(x + 1, y - 5);
    dc.moveTo(x + 1, y + 5);
    dc.lineTo(x + 1, y + 9);
  }
  // Remembered so that `FeldMalen` can redraw the pick after a repaint.
  wahl_ = QPoint(x, y);
  GewaehlteFarbe = farbe;
  OkAktualisieren();
}

void TFarbdialog::Waehlen(TFarbwahlfeld& feld, QPoint p) {
  gdi::WindowDC dc = feld.getDC();
  Waehlen(feld, dc, p.x(), p.y());
}

void TFarbdialog::Ziehbeginn(TFarbwahlfeld& feld, QPoint p) {
  ziehen_ = true;
  Waehlen(feld, p);
}

void TFarbdialog::Ziehen(TFarbwahlfeld& feld, QPoint p) {
  // Moves only count after a press in a field.
  if (ziehen_) Waehlen(feld, p);
}

void TFarbdialog::Ziehende(TFarbwahlfeld& feld, QPoint p) {
  // A release without a matching press is ignored.
  if (!ziehen_) return;
  Waehlen(feld, p);
  ziehen_ = false;
}

void TFarbdialog::DrehfeldGeaendert() {
  if (laden_) return;
  // A typed colour matches no point of the fields, so the pictures are drawn without the
  // cross-hair.
  BilderZeichnen();
  // The colour is read before the swatch is painted, so the swatch shows the new value.
  AusDrehfeldern();
  FeldchenMalen(GewaehlteFarbe);
  OkAktualisieren();
}

void TFarbdialog::AusDrehfeldern() {
  GewaehlteFarbe = RGBFarbe(zrot->value(), zgruen->value(), zblau->value());
}

void TFarbdialog::VorgabeGedrueckt(int index) {
  // Pixel (2, 2) lies inside the solid icon and holds the preset's colour.
  const TFarbe farbe = gdi::fromQRgb(glyphen_[index].pixel(2, 2));
  FeldchenMalen(farbe);
  GewaehlteFarbe = farbe;
  DrehfelderSetzen(farbe);
  OkAktualisieren();
}

// OK is off only when the colour is exactly `Fastschwarz`.
void TFarbdialog::OkAktualisieren() { bok->setEnabled(GewaehlteFarbe != Fastschwarz); }

TFarbdialog* Farbdialog() { return FarbdialogZeiger(); }

// The main window is the parent and deletes the dialog; each call replaces the pointer with the
// new dialog.
TFarbdialog& FarbdialogAnlegen(THauptfenster& form) {
  auto* d = new TFarbdialog(&form);
  FarbdialogZeiger() = d;
  return *d;
}

}  // namespace qubra
