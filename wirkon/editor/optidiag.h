// The editor options dialog "Optionen - Editor": grid use, size and display, the size class of
// new symbols (optionally applied to all symbols and arrows), and the default label font
// (optionally applied to all symbols).
#pragma once

#include <QDialog>

#include "wirkon/editor/editorbefehle.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace wirkon::editor {

class TOptionenDialog : public QDialog {
 public:
  explicit TOptionenDialog(QWidget* parent = nullptr);

  // Shows the options modally; on OK they take what the dialog shows and true is returned.
  bool Bearbeiten(TEditoroptionen& optionen);

  // Controls from / into the options.
  void Laden(const TEditoroptionen& o);
  TEditoroptionen Lesen() const;
  // Enabled states, the two captions by the chosen size and the font panel.
  void AnzeigeAktualisieren();
  // "Schriftart ändern...".
  void SchriftWaehlen();

  core::TFont Schrift;

  QCheckBox* RasterVerwendenBox;
  QLabel* GroesseLabel;
  QSpinBox* Rastergroesse;
  QCheckBox* RasterAnzeigenBox;
  QRadioButton* Klein;
  QRadioButton* Mittel;
  QRadioButton* Gross;
  QCheckBox* AlleSymboleBox;
  QCheckBox* AllePfeileBox;
  QLabel* SchriftPanel;
  QPushButton* SchriftAendern;
  QCheckBox* SchriftFuerAlleBox;
  QPushButton* OKBtn;
  QPushButton* AbbrechenBtn;
};

}  // namespace wirkon::editor
