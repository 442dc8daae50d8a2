// The tool window "Ebenen" (`Tebenenform`): the groups and layers of the main window's current
// output window, their visibility, and the layer entries of the main menu "&Ebenen". The list
// work is in ebenenliste.h; the form fills its controls from it and wires them to it.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace qubra {

class TGeditAblauf;
class Tgedit;
class THauptfenster;

class Tebenenform : public QWidget {
 public:
  // A tool window of the main window, on top of it; hidden until shown.
  explicit Tebenenform(THauptfenster& haupt);

  // ---- Controls ----
  QToolButton* bneuegruppe;      // "&Ebene": new layer
  QToolButton* bgruppeloeschen;  // "&Löschen": delete the current layer
  QToolButton* bgruppeaendern;   // "&Übernehmen": store the groups' visibility into the layer
  QLabel* Label1;
  QComboBox* cebenengruppe;  // the layers; typing renames the current one
  QToolButton* bEbenenGruppeHoch;
  QToolButton* bEbenenGruppeRunter;
  QToolButton* bneueebene;              // "&Gruppe": new group
  QToolButton* bebeneloeschen;          // "L&öschen": delete the selected group
  QToolButton* bGesamteEbeneMarkieren;  // "G&ruppe": a hit selects the element's whole group
  QListWidget* cebenen;                 // the groups, checked = shown
  QToolButton* bEbeneHoch;
  QToolButton* bEbeneRunter;
  QLineEdit* eEbene;  // in-place renaming of a group

  // ---- Form state ----
  std::string Ebenenname;
  std::uint8_t UebernehmenNoetig = 0;
  // Set while code fills the lists: the controls' handlers do nothing then.
  std::uint8_t Aufbauend = 0;

  // Rebuilds the lists and the menu entries from the current output window; hides the form
  // when there is no output window at all.
  void Aktualisieren();
  // Redraws the current window after a visibility change.
  void SichtbarkeitAnwenden();
  void KnoepfeAktualisieren();
  // Shows the form (placed at the main window's lower right the first time) or hides it.
  void Umschalten();
  // "G&ruppe" is down.
  bool GanzeGruppeWaehlen() const;

  // ---- Handlers ----
  // The combo box's layer becomes current and is applied.
  void cebenengruppeClick();
  void cebenengruppeChange();
  void cebenenClick();
  void cebenenClickCheck(int index);
  void bgruppeaendernClick();
  void bneueebeneClick();
  void bebeneloeschenClick();
  void bneuegruppeClick();
  void bgruppeloeschenClick();
  void bEbeneHochClick() { GruppeVerschieben(-1); }
  void bEbeneRunterClick() { GruppeVerschieben(1); }
  void bEbenenGruppeHochClick() { EbeneVerschieben(-1); }
  void bEbenenGruppeRunterClick() { EbeneVerschieben(1); }
  // Places `eEbene` over the selected group's entry and starts renaming it.
  void UmbenennenBeginnen();

 protected:
  bool eventFilter(QObject* objekt, QEvent* event) override;

 private:
  Tgedit* Aktuelles() const;
  // Development mode: the project counts as changed.
  void Geaendert();
  void EbenenmenueSetzen(const TGeditAblauf& a);
  void GruppenknoepfeSetzen(const TGeditAblauf& a);
  void GruppeVerschieben(int richtung);
  void EbeneVerschieben(int richtung);
  void eEbeneChange();
  void UeberschriftSetzen();

  THauptfenster& haupt_;
  bool platziert_ = false;
};

// The layer window of the main window; nullptr before `EbenenfensterAnbinden`.
Tebenenform* Ebenenfenster(const THauptfenster& form);

// A layer entry of "&Ebenen" (and the tool bar's layer popup and buttons): layer `tag` of the
// current output window becomes current and is applied. Nothing for a tag past the list.
void EbeneGewaehlt(THauptfenster& form, int tag);

// Creates the layer window and connects "&Ebenen-Fenster..." and the layer entries of "&Ebenen".
void EbenenfensterAnbinden(THauptfenster& form);

}  // namespace qubra
