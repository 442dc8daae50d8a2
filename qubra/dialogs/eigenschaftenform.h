// The element properties dialog `Teigenschaftenform`: one modal dialog, made once, in which the
// user sets the name, the look, the bindings of the points and the settings of the kind of one
// drawing element (kinds 12 to 27). It edits the element live and redraws its window after each
// change; the opener keeps a backup and puts it back unless the dialog ends with OK. A page asks
// for a pick by setting the main window's Auswahlmodus and ending with 5; the opener lets the user
// pick and reopens the dialog in mode 6, which applies the pick.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qubra/base/lvutils.h"
#include "qubra/elements/eigenschaftendialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qubra {

class TAnimationselement;
class THauptfenster;
class TPunktverbindung;
class TfrPunktverbindung;
class Teigenschaftenform;

// ---- Pages ----

// The 17 pages in the page control's order.
enum TSeite : int {
  sDarstellung,
  sP1,
  sP2,
  sDreieck,
  sBenutzerBitmap,
  sFeder,
  sUhr,
  sText,
  sBreitpfeil,
  sBitmap,
  sRechteckkette,
  sRVP3,
  sVektor,
  sReihenvektor,
  sSkala,
  sVideo,
  sBreitpfeilNeu,
  Seitenanzahl
};

struct TSeitenbeschreibung {
  const char* name;   // the page's object name
  const char* text;   // its tab
  int breite, hoehe;  // the page control's size while it is shown; 0: sized by its frame
};
extern const std::array<TSeitenbeschreibung, Seitenanzahl> Seitentabelle;

// The pages a kind shows, in page order, and the one selected first; no page for a kind outside
// 12 to 27.
struct TSeitenwahl {
  std::vector<TSeite> seiten;
  TSeite gewaehlt = sDarstellung;
};
TSeitenwahl SeitenDerArt(std::uint8_t typ);

// A part of the dialog that another unit gives: what stands on one page, with its handlers. The
// dialog calls it at fixed points of a use; a page without a part stays empty.
class TEigenschaftenteil {
 public:
  virtual ~TEigenschaftenteil() = default;
  // Sets the page from the element: "Darstellung" when the dialog shows, a kind's page when the
  // dialog becomes active (with Aktualisierung 1).
  virtual void Einrichten() {}
  // The page was shown; the dialog has sized it.
  virtual void Gezeigt() {}
  // The variable names of temp.dwk (none without it), once per use before the kind buttons.
  virtual void VariablenlistenFuellen(const std::vector<std::string>&) {}
  // P1 and P2: on activation, the page's binding is absolute and its axes are checked.
  virtual void AchsenPruefen() {}
  // A pick ended: modes 1 to 3 go to the page P1 or P2 that is selected, 5 to the Skala page.
  // The picked element and point are the dialog's Auswahlelement and Auswahlpunkt.
  virtual void AuswahlAnwenden(std::uint8_t /*auswahlmodus*/) {}
  // The dialog is hidden.
  virtual void Verborgen() {}
  // Drawn over the output window after its elements while the dialog shows.
  virtual void UeberlagerungZeichnen(platform::gdi::DeviceContext&) {}
};

// Makes the part of a page on the page's widget.
using TTeilfabrik =
    std::function<std::unique_ptr<TEigenschaftenteil>(Teigenschaftenform&, QWidget& seite)>;
// The parts by the object name of their page ("tsdarstellung", "tsp1", "tsSkala", ...).
using TEigenschaftenteile = std::map<std::string, TTeilfabrik>;

// ---- The dialog ----

class Teigenschaftenform : public QDialog, public TEigenschaftendialog {
 public:
  Teigenschaftenform(QWidget* eltern, const TEigenschaftenteile& teile);
  ~Teigenschaftenform() override;

  // ---- TEigenschaftendialog ----
  int ShowModal() override;
  void UeberlagerungZeichnen(platform::gdi::DeviceContext& dc) override;

  // ---- For the pages ----
  // Checks the name and sets the OK button from it and the five validity flags; a valid name is
  // taken over (with the Skalas that name the element) unless Aktualisierung.
  void enameChange();
  // "Abbruch": the Skalas that name the element get the name back it had at showing; result 2.
  void babbruchClick();
  // Centres the dialog over the main window, the first time only.
  void Zentrieren();
  // Ends the dialog with 2 once the current event is handled (a video or picture page whose
  // element got nothing assigned).
  void SelbstBeenden();
  // Redraws the output window at once.
  void Neuzeichnen();
  // Shows page `s` and runs its show handler (size, then the part).
  void SeiteWaehlen(TSeite s);
  TEigenschaftenteil* Teil(TSeite s) const { return teile_[s].get(); }
  QWidget* Seite(TSeite s) const { return seiten_[s]; }
  bool SeiteSichtbar(TSeite s) const;
  // The step of the first activation after a show is still to come.
  bool AktivierungOffen() const { return aktivierungOffen_; }

  // ---- Fields ----
  std::uint8_t Aktualisierung = 0;
  std::uint8_t GeradeGezeigt = 0;
  std::uint8_t Zentriert = 0;
  std::uint8_t GemerktP1Gewaehlt = 0, GemerktSeite2Gewaehlt = 0, GemerktP2Gewaehlt = 0;
  // Page P2's binding and picked flag: P2's, for a row vector its P3's.
  TPunktverbindung* VerbindungSeite2 = nullptr;
  std::uint8_t* Seite2Gewaehlt = nullptr;
  std::uint8_t P1XGueltig = 1, P1YGueltig = 1, P2XGueltig = 1, P2YGueltig = 1;
  std::uint8_t SkalaBezugGueltig = 1;
  std::int16_t SkalaBezugselement = -1;
  TFarbe LetzteFuellfarbe = FarbeWeiss;

  // ---- Controls ----
  QLabel* lname;
  QLineEdit* ename;
  QTabWidget* pceigenschaften;
  TfrPunktverbindung *frP1, *frP2;
  // The Skala page's reference list, which the frames fill and a rename keeps up to date.
  QComboBox* cSkalaReferenzName;
  QPushButton *bok, *babbruch;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void hideEvent(QHideEvent* ereignis) override;
  void resizeEvent(QResizeEvent* ereignis) override;
  bool event(QEvent* ereignis) override;
  // Esc and the close box act as "Abbruch".
  void reject() override;

 private:
  void FormShow();
  void FormActivate();
  void FormHide();
  void FormResize();
  void SeiteGezeigt(int index);
  void SeiteEinpassen(int index);
  void SeitenEinrichten();
  void GewaehltMerken();
  void GewaehltZurueck();
  void AuswahlUebernehmen();
  void ArtknopfDruecken(TfrPunktverbindung& rahmen, const TPunktverbindung& v, bool seiteP1);
  void ModusknopfDruecken(TfrPunktverbindung& rahmen);
  void SkalennamenErsetzen(const std::string& alt, const std::string& neu);
  void ListennamenErsetzen(const std::string& name);
  // Sizes with the fixed size released for the moment.
  void GroesseAendern(const std::function<void()>& aendern);

  std::array<QWidget*, Seitenanzahl> seiten_{};
  std::array<std::unique_ptr<TEigenschaftenteil>, Seitenanzahl> teile_;
  QWidget* knopfzeile_;
  bool aktivierungOffen_ = false;
  bool gemerkt_ = false;
};

// The dialogs module's binding: makes the element properties dialog with the parts of its pages
// and installs it as `eigenschaftenform`, and makes the colour dialog, the automatic-functions
// dialog and the output-window options dialog; all go with the main window.
void DialogeAnbinden(THauptfenster& form);
// Makes the dialog with these parts and installs it (DialogeAnbinden, tests).
Teigenschaftenform& EigenschaftenformAnlegen(THauptfenster& form, const TEigenschaftenteile& teile);

}  // namespace qubra
