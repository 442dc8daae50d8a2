// The frame shared by the symbols' properties dialogs: the page control, the groups "Farben"
// and "Symbolgröße", the label page with its position buttons and fonts, and the buttons.
//
// A dialog is created once and reused: Bearbeiten fills the controls from the symbol, runs
// modally and writes back only on OK (modal result 1); Abbrechen, Escape and the close box
// answer 2 and leave the symbol untouched. The kinds supply their own page contents and the
// steps marked virtual.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/commondialogs.h"
#include "wirkon/core/visobj.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QButtonGroup;

namespace wirkon::dialoge {

using core::TColor;

inline constexpr int mrOK = 1;
inline constexpr int mrAbbrechen = 2;

// Label positions as the symbols store them.
enum TBeschriftungsposition : std::uint8_t {
  bpMitte = 0,
  bpLinks = 1,
  bpOben = 2,
  bpRechts = 3,
  bpUnten = 4,
};

// How OK reads a label's position: the first checked button in this order gives its value;
// with none of them checked, `Sonst`.
struct TPositionsreihe {
  std::vector<TBeschriftungsposition> Reihenfolge;
  std::uint8_t Sonst = 0;
};
std::uint8_t PositionLesen(const TPositionsreihe& reihe,
                           const std::function<bool(TBeschriftungsposition)>& geprueft);

// The rows of the description position: constant and function quantity, and every other kind.
extern const TPositionsreihe kBeschreibungKonstante;
extern const TPositionsreihe kBeschreibungSonst;

// A label font as the font dialog shows it, and back. A choice equal to what the font showed
// keeps the font record as it was, so an untouched font stores the same bytes.
platform::ui::FontChoice SchriftAlsWahl(const core::TFont& schrift);
core::TFont SchriftAusWahl(const core::TFont& alt, const platform::ui::FontChoice& wahl);

// Edits of the dialogs hold what the symbols' short strings can.
void TexteingabeBegrenzen(QLineEdit* edit);
// A number field: "," becomes "." when the edit loses the focus.
void KommaBeimVerlassen(QLineEdit* edit);

// The symbols' texts in the dialogs' fields, and back.
inline QString QS(const std::string& s) { return QString::fromStdString(s); }
inline std::string Std(const QString& s) { return s.toStdString(); }

// One label's group on the page "Beschriftung": the position buttons the kind draws, the font
// panel with "Schriftart ändern" and, where the label has one, a check box ("anzeigen").
class TBeschriftungsgruppe : public QGroupBox {
 public:
  TBeschriftungsgruppe(const QString& titel, const std::vector<TBeschriftungsposition>& positionen,
                       TPositionsreihe lesereihe, const QString& schalter, QWidget* parent);

  // Checks the button of the stored position; none when the kind has no such button.
  void PositionSetzen(std::uint8_t position);
  std::uint8_t Position() const;
  // nullptr when the kind does not draw the label there.
  QRadioButton* Knopf(TBeschriftungsposition position) const;

  void SchriftSetzen(const core::TFont& schrift);
  const core::TFont& Schrift() const { return schrift_; }

  QLabel* SchriftPanel;
  QPushButton* SchriftartAendern;
  QCheckBox* Schalter = nullptr;

 private:
  void SchriftWaehlen();

  std::map<TBeschriftungsposition, QRadioButton*> knoepfe_;
  QButtonGroup* gruppe_;
  TPositionsreihe lesereihe_;
  core::TFont schrift_;
};

// The fixed parts of a kind's form.
struct TDialogform {
  QString Titel;                             // the form caption
  QSize Client;                              // client size
  QPoint Platz;                              // screen position the form opens at
  QString ErsteSeite;                        // "Allgemeines" or "Algemeines"
  std::vector<unsigned long> Hilfekontexte;  // by page
};

class TSymbolOptionen : public QDialog {
 public:
  // Fills the controls from the symbol, remembers it and the version word, runs modally and on
  // OK writes the controls back. Returns mrOK or mrAbbrechen; a symbol of another kind is not
  // edited (mrAbbrechen).
  int Bearbeiten(core::TSymbol& symbol, std::uint16_t versionswort);

  void reject() override { done(mrAbbrechen); }

  QTabWidget* Seiten;
  QWidget* Allgemeines;
  QWidget* Beschriftung;
  QGroupBox* Farben;
  QPushButton* HintergrundfarbeBtn;
  QPushButton* RahmenfarbeBtn;
  QFrame* HintergrundBox;
  QFrame* RahmenBox;
  QCheckBox* StandardsVerwenden;
  QGroupBox* Symbolgroesse;
  QRadioButton* Klein;
  QRadioButton* Mittel;
  QRadioButton* Gross;
  QPushButton* OKBtn;
  QPushButton* AbbrechenBtn;
  QPushButton* HilfeBtn;

  TColor Hintergrundfarbe() const { return hintergrund_; }
  TColor Rahmenfarbe() const { return rahmen_; }
  // The symbol edited last and the version word it was opened with.
  const core::TSymbol* Symbol() const { return symbol_; }
  std::uint16_t Versionswort() const { return versionswort_; }

 protected:
  TSymbolOptionen(TDialogform form, QWidget* parent);

  virtual bool ArtPasst(const core::TSymbol& symbol) const = 0;
  // For another symbol than the last one: the first page (and sub-pages where a kind has them).
  virtual void SeitenZuruecksetzen();
  // The kind's own controls from the symbol.
  virtual void Fuellen(const core::TSymbol& symbol) = 0;
  // Caption and labels that follow the name field.
  virtual void BeschriftungenAktualisieren() {}
  // The kind's fields from the controls, state included.
  virtual void Schreiben(core::TSymbol& symbol) = 0;
  // The OK button; ends the dialog with mrOK unless a kind's check keeps it open.
  virtual void OKGeklickt() { done(mrOK); }
  // The help context of the visible page.
  virtual unsigned long Hilfekontext() const;
  void showEvent(QShowEvent* e) override;

  // The groups "Farben" and "Symbolgröße" from / into the symbol.
  void FarbenUndGroesseFuellen(const core::TSymbol& symbol);
  void FarbenUndGroesseSchreiben(core::TSymbol& symbol) const;
  // The groups "Farben" and "Symbolgröße" side by side in a group "Darstellung".
  QWidget* DarstellungsgruppeAnlegen();
  // Puts the name groups and the description group of the page "Beschriftung" on its sub-pages
  // "Name" and "Beschreibung".
  QTabWidget* BeschriftungsunterseitenAnlegen(const std::vector<QWidget*>& namensgruppen,
                                              QWidget* beschreibung);
  // Adds a label group to the page "Beschriftung".
  TBeschriftungsgruppe* BeschriftungsgruppeAnlegen(
      const QString& titel, const std::vector<TBeschriftungsposition>& positionen,
      TPositionsreihe lesereihe, const QString& schalter = {});

  TDialogform form_;

 private:
  void FarbeWaehlen(QFrame* box, TColor& farbe);
  static void FarbeZeigen(QFrame* box, TColor farbe);

  TColor hintergrund_ = core::clWhite;
  TColor rahmen_ = core::clBlack;
  core::TSymbol* symbol_ = nullptr;
  std::uint16_t versionswort_ = 0;
};

}  // namespace wirkon::dialoge
