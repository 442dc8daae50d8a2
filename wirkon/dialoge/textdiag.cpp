/*
 * Shows and edits the text symbol's data. Bearbeiten copies the text into the edit and the font
 * into the working copy Schrift and the colour combo, runs the dialog modally, and copies both
 * back only on result 1. Schrift is changed in three places: the font dialog replaces it, the
 * colour combo writes its Color, and showEvent takes the combo's colour again before each showing.
 * showEvent also refreshes the panel that describes the font.
 */
#include "wirkon/dialoge/textdiag.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/commondialogs.h"
#include "wirkon/core/hilfe.h"
#include "wirkon/dialoge/colcombo.h"
#include "wirkon/dialoge/symboloptionen.h"
#include "wirkon/symbols/gdischrift.h"

namespace wirkon::dialoge {

using core::TFont;

// Builds the panel text as family, size and one German word for each set style bit, in a fixed
// order, each followed by a space. A bold italic 10-point font gives the family followed by " 10
// fett kursiv ", trailing space included.
QString Schriftbeschreibung(const TFont& s) {
  // The family that draws the text, not the Windows name that stands for it.
  QString t =
      QString::fromStdString(symbols::Schriftfamilie(s)) + ' ' + QString::number(s.Size()) + ' ';
  if (s.Style & TFont::fsBold) t += QStringLiteral("fett ");
  if (s.Style & TFont::fsItalic) t += QStringLiteral("kursiv ");
  if (s.Style & TFont::fsUnderline) t += QStringLiteral("unt. ");
  if (s.Style & TFont::fsStrikeOut) t += QStringLiteral("durchg. ");
  return t;
}

TTextDialog::TTextDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Eigenschaften des Textes"));
  setFixedSize(344, 203);
  // This default font stays until Bearbeiten assigns the symbol's font; the combo below starts on
  // black to match its Color.
  Schrift.Name = "MS Sans Serif";
  Schrift.SetSize(8);
  Schrift.Color = core::clBlack;
  Schrift.Style = TFont::fsBold;

  EText = new QLineEdit;
  TexteingabeBegrenzen(EText);
  SchriftartPanel = new QLabel;
  SchriftartPanel->setFrameShape(QFrame::Panel);
  SchriftartPanel->setFrameShadow(QFrame::Sunken);
  SchriftartAendern = new QPushButton(QStringLiteral("Schriftart ändern..."));
  Farbe = new TColorComboBox(this);
  Farbe->ItemHeight = 16;
  Farbe->SetSelectedColor(core::clBlack);
  OKBtn = new QPushButton(QStringLiteral("OK"));
  AbbrechenBtn = new QPushButton(QStringLiteral("Abbrechen"));
  HilfeBtn = new QPushButton(QStringLiteral("Hilfe"));
  OKBtn->setDefault(true);

  auto* raster = new QGridLayout;
  raster->addWidget(new QLabel(QStringLiteral("Text")), 0, 0);
  raster->addWidget(EText, 0, 1, 1, 2);
  raster->addWidget(new QLabel(QStringLiteral("Schriftart")), 1, 0);
  raster->addWidget(SchriftartPanel, 1, 1);
  raster->addWidget(SchriftartAendern, 1, 2);
  raster->addWidget(new QLabel(QStringLiteral("Farbe")), 2, 0);
  raster->addWidget(Farbe, 2, 1);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(OKBtn);
  knoepfe->addWidget(AbbrechenBtn);
  knoepfe->addWidget(HilfeBtn);
  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(raster);
  haupt->addLayout(knoepfe);

  // 1 and 2 are the two results Bearbeiten tests, so OK, Abbrechen and reject each land in one of
  // its two cases.
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });
  connect(AbbrechenBtn, &QPushButton::clicked, this, [this] { done(2); });
  connect(HilfeBtn, &QPushButton::clicked, this, [this] { core::HilfeKontext(this, 801); });
  connect(SchriftartAendern, &QPushButton::clicked, this, [this] {
    if (auto wahl = platform::ui::chooseFont(this, SchriftAlsWahl(Schrift))) {
      Schrift = SchriftAusWahl(Schrift, *wahl);
      BeschreibungAktualisieren();
    }
  });
  // The colour is kept in the font record, so picking a colour changes Schrift directly, and
  // Bearbeiten writes it back together with the font.
  Farbe->OnChange = [this](TCustomColorComboBox* box) { Schrift.Color = box->SelectedColor(); };
}

void TTextDialog::BeschreibungAktualisieren() {
  SchriftartPanel->setText(Schriftbeschreibung(Schrift));
}

void TTextDialog::showEvent(QShowEvent* e) {
  BeschreibungAktualisieren();
  // At show time the combo decides the colour, so a font assigned before showing takes on whatever
  // colour the combo holds.
  Schrift.Color = Farbe->SelectedColor();
  QDialog::showEvent(e);
}

int TTextDialog::Bearbeiten(symbols::TTextDialogDaten& daten) {
  EText->setText(QString::fromStdString(daten.Text));
  Schrift = daten.Schrift;
  Farbe->SetSelectedColor(Schrift.Color);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  // Any exec result other than 1 is reported as 2, so the caller only ever sees the two values.
  const int ergebnis = exec() == 1 ? 1 : 2;
  if (ergebnis == 1) {
    daten.Text = EText->text().toStdString();
    daten.Schrift = Schrift;
  }
  return ergebnis;
}

}  // namespace wirkon::dialoge
