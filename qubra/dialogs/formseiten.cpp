/*
 * Builds the four simple shape pages of the element properties dialog and registers a factory for
 * each under its page name. Each constructor places its controls at fixed positions on the given
 * page widget and connects them to one handler. `Einrichten` shows the current element's values
 * without running that handler. The handler casts `dialog_.Element` to its shape kind and returns
 * while the dialog is updating or when the element is of another kind; otherwise it writes every
 * control's value into the element and calls `Neuzeichnen`. The triangle and vector buttons get
 * bitmap glyphs that are drawn here through a device context.
 */
#include "qubra/dialogs/formseiten.h"

#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/ui/textedits.h"
#include "qubra/base/lvutils.h"
#include "qubra/dialogs/seitenhelfer.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/frame/spinedit.h"

namespace qubra {

namespace gdi = platform::gdi;

namespace {

// A shape button: a toggle whose glyph the page draws itself.
QToolButton* Formknopf(QWidget* seite, const char* name, const QString& text, QRect ort) {
  return Glyphknopf(seite, name, text, nullptr, true, ort);
}

// The triangle buttons' glyph: half the button wide, the right angle at the lower left or the
// upper right.
void DreieckglyphSetzen(QToolButton* knopf, bool links) {
  // For the 116×48 triangle buttons this gives w = 54 and h = 44.
  const int w = knopf->width() / 2 - 4;
  const int h = knopf->height() - 4;
  // A button too small for a readable glyph gets none, and keeps any glyph it already had.
  if (w < 5 || h < 5) return;
  gdi::Bitmap bild(w, h, FarbeWeiss);
  {
    // The inner scope ends the device context before the bitmap's image is taken.
    gdi::DeviceContext dc(bild);
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeSchwarz));
    // The polyline repeats its first point to close the triangle. The corner (2, h-2) or (w-2, 2)
    // is the right angle.
    if (links)
      dc.polyline({{2, 2}, {w - 2, h - 2}, {2, h - 2}, {2, 2}});
    else
      dc.polyline({{2, 2}, {w - 2, 2}, {w - 2, h - 2}, {2, 2}});
  }
  GlyphSetzen(knopf, bild.image());
}

// The vector buttons' glyph: 80 pixels wide, the vector across the middle.
void VektorglyphSetzen(QToolButton* knopf, std::uint8_t pfeilart) {
  // Only the height follows the button. The width stays at 80, so the vector runs from x = 2 to x
  // = 79 at half height.
  const int h = knopf->height() - 4;
  if (h < 5) return;
  gdi::Bitmap bild(80, h, FarbeWeiss);
  {
    gdi::DeviceContext dc(bild);
    const TPunkt a{2, h / 2}, b{79, h / 2};
    // Art 2 gets the double vector with a grey fill. The flag passed for the others is true only
    // for art 0, which the page's group gives to "Normal mit Fuß".
    if (pfeilart == 2)
      DoppelvektorZeichnen(dc, a, b, RGBFarbe(128, 128, 128), FarbeSchwarz);
    else
      VektorZeichnen(dc, a, b, 1, FarbeSchwarz, pfeilart == 0, true);
  }
  GlyphSetzen(knopf, bild.image());
}

}  // namespace

// ---- Dreieck ----

TDreieckseite::TDreieckseite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  auto* l = new QLabel(QStringLiteral("Der rechte Winkel des Dreicks befindet sich:"), &seite);
  l->move(8, 8);
  bDreieckLinks = Formknopf(&seite, "bDreieckLinks", QStringLiteral("&Links"), {8, 30, 116, 48});
  bDreieckRechts =
      Formknopf(&seite, "bDreieckRechts", QStringLiteral("&Rechts"), {132, 30, 116, 48});
  // The group makes the two toggles exclusive, so exactly one stays pressed.
  auto* gruppe = new QButtonGroup(&seite);
  gruppe->addButton(bDreieckLinks);
  gruppe->addButton(bDreieckRechts);
  // Left is pressed until `Einrichten` shows the element's side.
  bDreieckLinks->setChecked(true);
  DreieckglyphSetzen(bDreieckLinks, true);
  DreieckglyphSetzen(bDreieckRechts, false);
  // Only `clicked` is connected, so the `setChecked` calls in `Einrichten` do not reach the
  // handler.
  for (QToolButton* b : {bDreieckLinks, bDreieckRechts})
    QObject::connect(b, &QToolButton::clicked, &seite, [this] { bDreieckWinkelClick(); });
}

// "Links" is the left end on screen: the stored flag counts from P1, which may lie right of P2.
void TDreieckseite::Einrichten() {
  auto* d = dynamic_cast<TDreieck*>(dialog_.Element);
  if (!d) return;
  // Example: flag 1 with P1.x = 10 and P2.x = 50 gives left. The same flag with P1.x = 50 and P2.x
  // = 10 gives right on screen.
  const bool links = (d->RechterWinkelLinks == 1 && d->P1.x <= d->P2.x) ||
                     (d->RechterWinkelLinks == 0 && d->P1.x > d->P2.x);
  (links ? bDreieckLinks : bDreieckRechts)->setChecked(true);
}

void TDreieckseite::bDreieckWinkelClick() {
  auto* d = dynamic_cast<TDreieck*>(dialog_.Element);
  // `Aktualisierung` keeps the handler out while the dialog itself is filling the controls.
  if (dialog_.Aktualisierung || !d) return;
  bool links = bDreieckLinks->isChecked();
  // When P2 lies left of P1 the screen side is mirrored back into the stored flag. Equal x values
  // count as not mirrored, the same as in `Einrichten`.
  if (d->P2.x < d->P1.x) links = !links;
  const std::uint8_t wert = links ? 1 : 0;
  // An unchanged flag causes no redraw.
  if (wert == d->RechterWinkelLinks) return;
  d->RechterWinkelLinks = wert;
  dialog_.Neuzeichnen();
}

// ---- Vektor ----

TVektorseite::TVektorseite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  auto* l = new QLabel(QStringLiteral("Darstellung:"), &seite);
  l->move(8, 6);
  bVektorNormal =
      Formknopf(&seite, "bVektorNormal", QStringLiteral("&Normal ohne Fuß"), {8, 24, 240, 26});
  bVektorNormalMitFuss = Formknopf(&seite, "bVektorNormalMitFuss",
                                   QStringLiteral("Normal mit &Fuß"), {8, 52, 240, 26});
  bVektorDoppelt = Formknopf(&seite, "bVektorDoppelt",
                             QStringLiteral("&Doppelt mit Fuß und Füllfarbe"), {8, 80, 240, 26});
  // The group ids are the `Pfeilart` values. These differ from the on-screen order: "Normal mit
  // Fuß" is 0, "Normal ohne Fuß" is 1 and "Doppelt" is 2.
  Pfeilarten = new QButtonGroup(&seite);
  Pfeilarten->addButton(bVektorNormalMitFuss, 0);
  Pfeilarten->addButton(bVektorNormal, 1);
  Pfeilarten->addButton(bVektorDoppelt, 2);
  bVektorNormalMitFuss->setChecked(true);
  // The renderers draw the glyphs with a thin solid pen.
  Stiftbreite = 1;
  Stiftart = 0;
  // The glyphs are drawn by id, so each button shows the form its id stands for.
  for (int art = 0; art <= 2; ++art) {
    auto* b = static_cast<QToolButton*>(Pfeilarten->button(art));
    VektorglyphSetzen(b, static_cast<std::uint8_t>(art));
    // Wide enough for the caption beside the glyph at the display's font.
    b->resize(std::max(b->width(), Glyphknopfbreite(*b)), b->height());
  }
  // `idClicked` comes only from user clicks, so `Einrichten` checking a button leaves the element
  // untouched.
  QObject::connect(Pfeilarten, &QButtonGroup::idClicked, &seite, [this] { bVektorNormalClick(); });
}

void TVektorseite::Einrichten() {
  auto* v = dynamic_cast<TVektor*>(dialog_.Element);
  if (!v) return;
  // A form no button stands for leaves every button up.
  if (QAbstractButton* b = Pfeilarten->button(v->Pfeilart)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group will not let its last checked button be unchecked, so exclusivity is lifted
  // while all buttons are cleared.
  Pfeilarten->setExclusive(false);
  for (QAbstractButton* b : Pfeilarten->buttons()) b->setChecked(false);
  Pfeilarten->setExclusive(true);
}

void TVektorseite::bVektorNormalClick() {
  auto* v = dynamic_cast<TVektor*>(dialog_.Element);
  // `checkedId` is -1 when no button is pressed. In that case the stored form is kept.
  if (dialog_.Aktualisierung || !v || Pfeilarten->checkedId() < 0) return;
  v->Pfeilart = static_cast<std::uint8_t>(Pfeilarten->checkedId());
  dialog_.Neuzeichnen();
}

// ---- Feder ----

TFederseite::TFederseite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  // Both spinners accept 1 to 999 and take digits only.
  eFederBreite = new SpinEdit(&seite, 1, 999, SpinEdit::Typing::DigitsOnly);
  eFederBreite->setObjectName(QStringLiteral("eFederBreite"));
  eFederBreite->setGeometry(140, 8, 80, 24);
  Seitenbeschriftung(QStringLiteral("&Breite:"), eFederBreite, &seite, {8, 12});
  eFederAnzahlStriche = new SpinEdit(&seite, 1, 999, SpinEdit::Typing::DigitsOnly);
  eFederAnzahlStriche->setObjectName(QStringLiteral("eFederAnzahlStriche"));
  eFederAnzahlStriche->setGeometry(140, 40, 80, 24);
  Seitenbeschriftung(QStringLiteral("An&zahl Striche:"), eFederAnzahlStriche, &seite, {8, 44});
  // A change in either spinner writes both values.
  for (SpinEdit* e : {eFederBreite, eFederAnzahlStriche})
    QObject::connect(e, &SpinEdit::valueChanged, &seite, [this] { eFederBreiteChange(); });
}

void TFederseite::Einrichten() {
  auto* f = dynamic_cast<TFeder*>(dialog_.Element);
  if (!f) return;
  // A value from a file outside the bounds shows clamped; it is written only with a change.
  const QSignalBlocker still1(eFederBreite), still2(eFederAnzahlStriche);
  eFederBreite->setValue(f->Breite);
  eFederAnzahlStriche->setValue(f->Striche);
}

void TFederseite::eFederBreiteChange() {
  auto* f = dynamic_cast<TFeder*>(dialog_.Element);
  if (dialog_.Aktualisierung || !f) return;
  // Both fields are written together, so the element always holds the two shown values.
  f->Breite = eFederBreite->value();
  f->Striche = eFederAnzahlStriche->value();
  dialog_.Neuzeichnen();
}

// ---- Text ----

TTextseite::TTextseite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  eTextText = new QLineEdit(&seite);
  eTextText->setObjectName(QStringLiteral("eTextText"));
  // The element holds 255 characters of the code page.
  platform::ui::restrictToCp1252(eTextText, 255);
  eTextText->setGeometry(100, 8, 148, 24);
  Seitenbeschriftung(QStringLiteral("&Text:"), eTextText, &seite, {8, 12});
  // The size range is 6 to 999, and 22 shows until `Einrichten` runs.
  eTextSchriftgroesse = new SpinEdit(&seite, 6, 999, SpinEdit::Typing::DigitsOnly);
  eTextSchriftgroesse->setObjectName(QStringLiteral("eTextSchriftgroesse"));
  eTextSchriftgroesse->setValue(22);
  eTextSchriftgroesse->setGeometry(100, 40, 64, 24);
  Seitenbeschriftung(QStringLiteral("&Schriftgröße:"), eTextSchriftgroesse, &seite, {8, 44});
  bTextFett = new QToolButton(&seite);
  bTextFett->setObjectName(QStringLiteral("bTextFett"));
  bTextFett->setText(QStringLiteral("&Fett"));
  bTextFett->setCheckable(true);
  QFont fett = bTextFett->font();
  fett.setBold(true);
  bTextFett->setFont(fett);
  bTextFett->setGeometry(176, 40, 72, 24);
  QObject::connect(eTextText, &QLineEdit::textChanged, &seite, [this] { eTextTextChange(); });
  QObject::connect(eTextSchriftgroesse, &SpinEdit::valueChanged, &seite,
                   [this] { eTextTextChange(); });
  QObject::connect(bTextFett, &QToolButton::clicked, &seite, [this] { eTextTextChange(); });
}

void TTextseite::Einrichten() {
  auto* t = dynamic_cast<TTextElement*>(dialog_.Element);
  if (!t) return;
  const QSignalBlocker still1(eTextText), still2(eTextSchriftgroesse);
  // A longer stored text is shown cut to 255 characters. It is written back cut only after an
  // edit.
  eTextText->setText(QString::fromStdString(t->Text).left(255));
  eTextSchriftgroesse->setValue(t->Schriftgroesse);
  // The bold button needs no blocker, because `setChecked` does not emit `clicked`.
  bTextFett->setChecked(t->Fett != 0);
}

void TTextseite::eTextTextChange() {
  auto* t = dynamic_cast<TTextElement*>(dialog_.Element);
  if (dialog_.Aktualisierung || !t) return;
  t->Text = eTextText->text().left(255).toStdString();
  // The size is stored twice, as text and as a number. For example, 22 becomes "22" and 22.
  const int groesse = std::clamp(eTextSchriftgroesse->value(), 6, 999);
  t->GroesseText = std::to_string(groesse);
  t->Schriftgroesse = static_cast<std::uint16_t>(groesse);
  t->Fett = bTextFett->isChecked() ? 1 : 0;
  dialog_.Neuzeichnen();
}

// ---- Binding ----

void FormseitenEintragen(TEigenschaftenteile& teile) {
  // Each key is a page name. Its factory builds that page's part on the widget the dialog hands
  // over.
  teile["tsdreieck"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TDreieckseite>(d, seite);
  };
  teile["tsVektor"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TVektorseite>(d, seite);
  };
  teile["tsFeder"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TFederseite>(d, seite);
  };
  teile["tsText"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TTextseite>(d, seite);
  };
}

}  // namespace qubra
