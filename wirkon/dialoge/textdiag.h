// The text symbol's properties dialog: the text, its font and the font's colour.
#pragma once

#include <QDialog>
#include <QString>

#include "wirkon/core/zustream.h"
#include "wirkon/symbols/symboldialoge.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace wirkon::dialoge {

class TColorComboBox;

// "MS Sans Serif 8 fett ": name, size, then "fett ", "kursiv ", "unt. ", "durchg. " by style.
QString Schriftbeschreibung(const core::TFont& schrift);

class TTextDialog : public QDialog {
 public:
  explicit TTextDialog(QWidget* parent = nullptr);

  // Shows the symbol's text and font centred on the screen; on OK (1) the data take the text and
  // the dialog's font. Returns 1 or 2.
  int Bearbeiten(symbols::TTextDialogDaten& daten);

  void reject() override { done(2); }

  // The dialog's font ("MS Sans Serif" 8, black, bold until a symbol's font is assigned).
  core::TFont Schrift;

  QLineEdit* EText;
  QLabel* SchriftartPanel;
  QPushButton* SchriftartAendern;
  TColorComboBox* Farbe;
  QPushButton* OKBtn;
  QPushButton* AbbrechenBtn;
  QPushButton* HilfeBtn;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BeschreibungAktualisieren();
};

}  // namespace wirkon::dialoge
