/*
 * Builds and runs the grid dialog. Each spin edit, radio button and colour choice writes straight
 * into the shared Gitter and redraws the output windows. Fuellen copies Gitter into the controls
 * while ruhig_ is set, so the change signals it causes write nothing, and it saves the values in
 * gemerkt_. done restores those saved fields on any result other than 1. There is one dialog per
 * main window, reached through a static QPointer that GitterformAnbinden sets.
 */
#include "qubra/dialogs/gitterform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "platform/ui/placement.h"
#include "qubra/dialogs/colorgrid.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/spinedit.h"
#include "qubra/output/ausgabebefehle.h"
#include "qubra/output/gedit.h"

namespace qubra {

namespace {

// A function-local static, so the pointer exists from the first call. Being a QPointer, it reads
// nullptr once the dialog object is destroyed.
QPointer<Tgitterform>& GitterformZeiger() {
  static QPointer<Tgitterform> dialog;
  return dialog;
}

QGroupBox* Gittergruppe(const char* titel, QLayout* inhalt) {
  auto* g = new QGroupBox(QString::fromUtf8(titel));
  g->setLayout(inhalt);
  return g;
}

// These are the limits of the width spin edit. Geaendert also raises any value it reads to
// kGitterweiteMin.
constexpr int kGitterweiteMin = 2;
constexpr int kGitterweiteMax = 9999;
// An origin spans the whole int32 range: its sign and ten digits.
constexpr int kUrsprungLaenge = 11;

}  // namespace

Tgitterform::Tgitterform(THauptfenster& form) : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("gitterform"));
  setWindowTitle(QStringLiteral("Gitter-Eigenschaften"));
  auto* aussen = new QVBoxLayout(this);

  auto* ursprung = new QGridLayout;
  // Makes one labelled spin edit in row `zeile` of the origin grid. Its value changes call
  // Geaendert, which ignores them while ruhig_ is set.
  auto spin = [this, ursprung](const char* name, const char* text, int min, int max, int laenge,
                               int zeile) {
    auto* s = new SpinEdit(this, min, max, SpinEdit::Typing::AnyText, laenge);
    s->setObjectName(QString::fromLatin1(name));
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setBuddy(s);
    ursprung->addWidget(l, zeile, 0);
    ursprung->addWidget(s, zeile, 1);
    connect(s, &QSpinBox::valueChanged, this, [this] { Geaendert(); });
    return s;
  };
  // The origin edits take the full int32 range. The longest value, -2147483648, has 11 characters,
  // which is what kUrsprungLaenge allows.
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  egitterursprungx = spin("egitterursprungx", "&x:", kMin, kMax, kUrsprungLaenge, 0);
  egitterursprungy = spin("egitterursprungy", "&y:", kMin, kMax, kUrsprungLaenge, 1);
  egitterweite = spin("egitterweite", "Weite:", kGitterweiteMin, kGitterweiteMax, 4, 2);
  aussen->addWidget(Gittergruppe(" Gitterursprung und -weite ", ursprung));

  auto* position = new QVBoxLayout;
  rhinterallenelementen = new QRadioButton(QStringLiteral("&hinter allen Elementen"));
  rhinterallenelementen->setObjectName(QStringLiteral("rhinterallenelementen"));
  rvorallenelementen = new QRadioButton(QStringLiteral("&vor allen Elementen"));
  rvorallenelementen->setObjectName(QStringLiteral("rvorallenelementen"));
  for (QRadioButton* r : {rhinterallenelementen, rvorallenelementen}) {
    position->addWidget(r);
    // toggled fires for both buttons of the pair, one turning off and one turning on. Reacting
    // only to the one turned on makes a switch call Geaendert once.
    connect(r, &QRadioButton::toggled, this, [this](bool an) {
      if (an) Geaendert();
    });
  }
  aussen->addWidget(Gittergruppe(" Gitterposition ", position));

  QVBoxLayout* farbe = FarbwahlSpalte(
      this, cgfarbe, banderefarbe, [this] { cgfarbeChange(); }, [this] { banderefarbeClick(); });
  aussen->addWidget(Gittergruppe(" Gitterfarbe ", farbe));

  OkAbbruchZeile(this, aussen, bok, babbruch);
  bok->setObjectName(QStringLiteral("bok"));
  babbruch->setObjectName(QStringLiteral("babbruch"));
  // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int Tgitterform::ShowModal() {
  // Filling first puts the values of this showing into gemerkt_, which done brings back on cancel.
  Fuellen();
  return exec();
}

void Tgitterform::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // Centres only on the first showing; later showings appear where the dialog was last left.
  if (!zentriert_) {
    zentriert_ = true;
    platform::ui::centerOver(*this, form_);
  }
}

void Tgitterform::Fuellen() {
  gemerkt_ = Gitter;
  // setValue and setChecked emit change signals. With ruhig_ set, Geaendert and cgfarbeChange
  // return at once, so filling neither changes Gitter nor redraws.
  ruhig_ = true;
  egitterursprungx->setValue(Gitter.UrsprungX);
  egitterursprungy->setValue(Gitter.UrsprungY);
  egitterweite->setValue(Gitter.Weite);
  (Gitter.VorElementen ? rvorallenelementen : rhinterallenelementen)->setChecked(true);
  cgfarbe->setSelectedColor(Gitter.Farbe);
  KnopffarbeSetzen(Gitter.Farbe);
  ruhig_ = false;
}

void Tgitterform::Geaendert() {
  if (ruhig_) return;
  Gitter.UrsprungX = egitterursprungx->value();
  Gitter.UrsprungY = egitterursprungy->value();
  // The width is never stored below kGitterweiteMin, whatever the spin edit yields.
  Gitter.Weite = std::max(egitterweite->value(), kGitterweiteMin);
  // Derived from the back button alone, so with neither button checked the grid counts as in
  // front.
  Gitter.VorElementen = !rhinterallenelementen->isChecked();
  NeuZeichnen();
}

void Tgitterform::cgfarbeChange() {
  // A negative index means no entry of the colour grid is selected, so there is no colour to take.
  if (ruhig_ || cgfarbe->selectedIndex() < 0) return;
  FarbeSetzen(cgfarbe->selectedColor());
}

void Tgitterform::banderefarbeClick() {
  // Farbdialog may return nullptr, and then nothing happens. Only a result of 1 takes the chosen
  // colour.
  TFarbdialog* d = Farbdialog();
  if (!d) return;
  d->setWindowTitle(QStringLiteral("Gitterfarbe auswählen"));
  d->GewaehlteFarbe = Gitter.Farbe;
  if (d->ShowModal() != 1) return;
  // The grid is set with ruhig_ on so that cgfarbeChange does not store the colour a second time;
  // FarbeSetzen then stores it once and redraws.
  ruhig_ = true;
  cgfarbe->setSelectedColor(d->GewaehlteFarbe);
  ruhig_ = false;
  FarbeSetzen(d->GewaehlteFarbe);
}

void Tgitterform::FarbeSetzen(TFarbe farbe) {
  Gitter.Farbe = farbe;
  KnopffarbeSetzen(farbe);
  NeuZeichnen();
}

void Tgitterform::KnopffarbeSetzen(TFarbe farbe) {
  QPalette p = banderefarbe->palette();
  // TFarbe keeps red in the low byte, then green, then blue. For example, 0x0000FF gives
  // QColor(255, 0, 0).
  p.setColor(QPalette::ButtonText, QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF));
  banderefarbe->setPalette(p);
}

void Tgitterform::NeuZeichnen() {
  // Redraws only while Gitter.Anzeigen is set. Of the output windows, only those that are Tgedit
  // are redrawn, as found by dynamic_cast.
  if (!Gitter.Anzeigen) return;
  for (int i = 0; i < form_.AusgabefensterListe.Anzahl(); ++i)
    if (auto* g = dynamic_cast<Tgedit*>(form_.AusgabefensterListe.Element(i))) g->Neuzeichnen();
}

void Tgitterform::done(int ergebnis) {
  // Any result other than 1, including Escape and closing the window (both reject with 0),
  // restores the five saved fields. Anzeigen is not among them and keeps its current value.
  if (ergebnis != 1) {
    Gitter.UrsprungX = gemerkt_.UrsprungX;
    Gitter.UrsprungY = gemerkt_.UrsprungY;
    Gitter.Weite = gemerkt_.Weite;
    Gitter.VorElementen = gemerkt_.VorElementen;
    Gitter.Farbe = gemerkt_.Farbe;
    NeuZeichnen();
  }
  QDialog::done(ergebnis);
}

Tgitterform* Gitterform() { return GitterformZeiger(); }

Tgitterform& GitterformAnbinden(THauptfenster& form) {
  auto* d = new Tgitterform(form);
  GitterformZeiger() = d;
  QPointer<Tgitterform> zeiger(d);
  // The service captures a QPointer copy, so once the dialog is destroyed the menu call does
  // nothing.
  Ausgabebefehlsdienste.GitterdialogZeigen = [zeiger] {
    if (zeiger) zeiger->ShowModal();
  };
  return *d;
}

}  // namespace qubra
