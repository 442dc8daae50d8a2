/*
 * Builds the editor options dialog from three group boxes and moves TEditoroptionen in and out of
 * it. Bearbeiten calls Laden to fill the controls, runs the dialog modally and, on OK, replaces
 * the options with Lesen. The font has no editing control of its own, so it lives in the Schrift
 * member between Laden, SchriftWaehlen and Lesen, and the label only shows it.
 * AnzeigeAktualisieren runs after each relevant toggle and recomputes enabled states and captions
 * from the current controls.
 */
#include "wirkon/editor/optidiag.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

#include "platform/ui/commondialogs.h"
#include "wirkon/dialoge/symboloptionen.h"
#include "wirkon/dialoge/textdiag.h"

namespace wirkon::editor {

namespace {
// Size words for the two apply-to-all captions, indexed by the size class that Lesen returns.
constexpr std::array<const char*, 3> kGroessenAnzeige{"klein", "mittel", "groß"};
}

TOptionenDialog::TOptionenDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionenDialog"));
  setWindowTitle(QStringLiteral("Optionen - Editor"));

  auto* raster = new QGroupBox(QStringLiteral("Raster"), this);
  RasterVerwendenBox = new QCheckBox(QStringLiteral("Raster verwenden"), raster);
  GroesseLabel = new QLabel(QStringLiteral("Größe"), raster);
  Rastergroesse = new QSpinBox(raster);
  // Grid size runs from 2 to 32 pixels, and the arrows move it in steps of 2.
  Rastergroesse->setRange(2, 32);
  Rastergroesse->setSingleStep(2);
  Rastergroesse->setToolTip(QStringLiteral("Größe des Rasters in Pixels"));
  Rastergroesse->setStatusTip(QStringLiteral("Größe des Rasters in Pixels"));
  RasterAnzeigenBox = new QCheckBox(QStringLiteral("Raster anzeigen"), raster);
  auto* rl = new QVBoxLayout(raster);
  rl->addWidget(RasterVerwendenBox);
  auto* gl = new QHBoxLayout;
  gl->addWidget(GroesseLabel);
  gl->addWidget(Rastergroesse);
  gl->addStretch(1);
  rl->addLayout(gl);
  rl->addWidget(RasterAnzeigenBox);

  auto* groesse = new QGroupBox(QStringLiteral("Symbolgröße"), this);
  Klein = new QRadioButton(QStringLiteral("klein"), groesse);
  Mittel = new QRadioButton(QStringLiteral("mittel"), groesse);
  Gross = new QRadioButton(QStringLiteral("groß"), groesse);
  AlleSymboleBox = new QCheckBox(groesse);
  AllePfeileBox = new QCheckBox(groesse);
  auto* sl = new QVBoxLayout(groesse);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(Klein);
  knoepfe->addWidget(Mittel);
  knoepfe->addWidget(Gross);
  sl->addLayout(knoepfe);
  sl->addWidget(AlleSymboleBox);
  sl->addWidget(AllePfeileBox);

  auto* schrift = new QGroupBox(QStringLiteral("Schrift"), this);
  SchriftPanel = new QLabel(schrift);
  SchriftPanel->setFrameShape(QFrame::Panel);
  SchriftPanel->setFrameShadow(QFrame::Sunken);
  SchriftAendern = new QPushButton(QStringLiteral("Schriftart ändern..."), schrift);
  SchriftFuerAlleBox =
      new QCheckBox(QStringLiteral("diese Schriftart für alle Symbole setzen"), schrift);
  auto* fl = new QVBoxLayout(schrift);
  fl->addWidget(SchriftPanel);
  fl->addWidget(SchriftAendern);
  fl->addWidget(SchriftFuerAlleBox);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  AbbrechenBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
  auto* bl = new QHBoxLayout;
  bl->addStretch(1);
  bl->addWidget(OKBtn);
  bl->addWidget(AbbrechenBtn);

  auto* l = new QVBoxLayout(this);
  l->addWidget(raster);
  l->addWidget(groesse);
  l->addWidget(schrift);
  l->addLayout(bl);

  // Only controls that change an enabled state or a caption are connected. A radio switch emits
  // toggled for both buttons, so the refresh may run twice over the same state.
  for (auto* k : {RasterVerwendenBox, AlleSymboleBox, AllePfeileBox})
    connect(k, &QCheckBox::toggled, this, [this] { AnzeigeAktualisieren(); });
  for (auto* k : {Klein, Mittel, Gross})
    connect(k, &QRadioButton::toggled, this, [this] { AnzeigeAktualisieren(); });
  connect(SchriftAendern, &QPushButton::clicked, this, [this] { SchriftWaehlen(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Any Standardgroesse other than sgGross or sgMittel selects Klein. The apply-to-all boxes and the
// font-for-all box start unchecked every time, whatever the options hold. The final refresh is
// needed because setChecked emits toggled only on a change, and Schrift is set without a signal.
void TOptionenDialog::Laden(const TEditoroptionen& o) {
  RasterVerwendenBox->setChecked(o.RasterVerwenden != 0);
  Rastergroesse->setValue(o.Rastergroesse);
  RasterAnzeigenBox->setChecked(o.RasterAnzeigen != 0);
  (o.Standardgroesse == core::sgGross    ? Gross
   : o.Standardgroesse == core::sgMittel ? Mittel
                                         : Klein)
      ->setChecked(true);
  AlleSymboleBox->setChecked(false);
  AllePfeileBox->setChecked(false);
  Schrift = o.Schrift;
  SchriftFuerAlleBox->setChecked(false);
  AnzeigeAktualisieren();
}

TEditoroptionen TOptionenDialog::Lesen() const {
  TEditoroptionen o;
  o.RasterVerwenden = RasterVerwendenBox->isChecked() ? 1 : 0;
  // The spin box keeps the value within 2 to 32, so the cast to int16 cannot overflow.
  o.Rastergroesse = static_cast<std::int16_t>(Rastergroesse->value());
  o.RasterAnzeigen = RasterAnzeigenBox->isChecked() ? 1 : 0;
  o.Standardgroesse = Gross->isChecked()    ? core::sgGross
                      : Mittel->isChecked() ? core::sgMittel
                                            : core::sgKlein;
  o.AlleSymbole = AlleSymboleBox->isChecked();
  o.AllePfeile = AllePfeileBox->isChecked();
  o.Schrift = Schrift;
  o.SchriftFuerAlle = SchriftFuerAlleBox->isChecked();
  return o;
}

// Turning the grid off only disables its controls; their values stay, and Lesen still returns
// them. Example: with Mittel chosen, the captions read "alle Symbole auf mittel ändern" and "alle
// Pfeildicken auf mittel ändern".
void TOptionenDialog::AnzeigeAktualisieren() {
  const bool raster = RasterVerwendenBox->isChecked();
  GroesseLabel->setEnabled(raster);
  Rastergroesse->setEnabled(raster);
  RasterAnzeigenBox->setEnabled(raster);
  const QString groesse = QString::fromUtf8(kGroessenAnzeige[Lesen().Standardgroesse]);
  AlleSymboleBox->setText(QStringLiteral("alle Symbole auf %1 ändern").arg(groesse));
  AllePfeileBox->setText(QStringLiteral("alle Pfeildicken auf %1 ändern").arg(groesse));
  SchriftPanel->setText(dialoge::Schriftbeschreibung(Schrift));
}

void TOptionenDialog::SchriftWaehlen() {
  // Cancelling the font dialog leaves Schrift and the panel unchanged; otherwise the new font is
  // built from the old one and the choice.
  if (auto wahl = platform::ui::chooseFont(this, dialoge::SchriftAlsWahl(Schrift))) {
    Schrift = dialoge::SchriftAusWahl(Schrift, *wahl);
    AnzeigeAktualisieren();
  }
}

bool TOptionenDialog::Bearbeiten(TEditoroptionen& optionen) {
  Laden(optionen);
  // On cancel, optionen is left untouched. On OK it is replaced as a whole, so any field Lesen
  // does not set takes TEditoroptionen's default, not the caller's value.
  if (exec() != QDialog::Accepted) return false;
  optionen = Lesen();
  return true;
}

}  // namespace wirkon::editor
