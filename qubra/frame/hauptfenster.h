// The main window as the program's windows and dialogs see it: an MDI frame with its menu bar, the
// list of output windows and the state that the windows share with it. The main window
// (qubra/main) derives from it and implements the rest; a window reaches nothing else of it.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qubra/base/lvutils.h"

class QKeyEvent;
class QMdiArea;

namespace qubra {

class TAusgabefensterAblauf;
class TLaufsteuerung;
class TMenueleiste;

class THauptfenster : public QMainWindow {
 public:
  // The new window is the main window of this process (qubraform()) until it is destroyed.
  THauptfenster();
  ~THauptfenster() override;

  virtual QMdiArea* mdiArea() const = 0;
  // Menu bar for the kind of the active child window, and the item states.
  virtual void MenueleisteAufbauen(std::uint8_t art) = 0;
  virtual void UpdateMenuItems(QObject* sender = nullptr) = 0;
  // The state and the commands of runs.
  virtual TLaufsteuerung& Lauf() = 0;
  // The output windows that take part in runs, in list order.
  virtual std::vector<TAusgabefensterAblauf*> AblaufFenster() const = 0;
  virtual void mErneutstartenClick() = 0;
  // The main window's key handlers, which output windows pass keys on to.
  virtual void FormKeyDown(QKeyEvent* taste) = 0;
  virtual void FormKeyPress(const QString& zeichen) = 0;
  virtual void FormKeyUp(QKeyEvent* taste) = 0;

  TMenueleiste* Menueleiste = nullptr;
  TVerweisliste AusgabefensterListe;  // holds windows it does not own
  std::int32_t AktivesAusgabefenster = -1;
  std::int32_t AktuellesAusgabefenster = -1;
  bool Bildzwischenspeicher = true;
  bool Entwicklungsmodus = true;
  std::string Projektdateiname;
  std::string Projektverzeichnis;
  // The open project's file; empty while none is open.
  std::string Projektpfad;
  // The open input windows; empty when closed (also when a window is gone without saying so).
  QPointer<QWidget> Bereichsgrenzenfenster;
  QPointer<QWidget> Startwertefenster;
  QPointer<QWidget> Editorfenster;
  QPointer<QWidget> Erweiterungsfenster;
  // The program editor's panel and its cursor places.
  bool BefehlslisteOffen = false;
  bool ZeigeBefehle = true;
  bool ZeigeMessbefehle = false;
  bool ZeigeVariablen = true;
  std::int32_t CursorProgramm = 0;
  std::int32_t CursorInitialisierung = 0;
  std::int32_t CursorAusgabe = 0;
  // The output windows' element names and marks, the pick in progress and the element clipboard.
  TFarbe Elementnamenfarbe = 65280;
  TFarbe Markenfarbe = 16776960;
  std::uint8_t Auswahlmodus = 0;
  TObjektliste Elementablage;
  bool ProjektFrischGeladen = false;
  // The element clipboard's cut state: the output window of the last cut (its painting state,
  // nullptr none) and copies of that window's list as it was before the cut.
  const void* Ausschneidefenster = nullptr;
  std::unique_ptr<TObjektliste> Ausschneideliste;
  // Filled by the editor and project layers for the take-over of the model editor's program:
  // kern.alt written (false: nothing may change), the open editor's text saved, the new text
  // preprocessed with its follow-up steps, temp.dwk rewritten, missing sliders offered.
  struct TWirkondienste {
    std::function<bool(const std::string&)> KernAltSchreiben;
    std::function<void()> EditorSichern;
    std::function<void()> Vorverarbeiten;
    std::function<void()> ArbeitslisteSchreiben;
    std::function<void()> SchieberAnbieten;
  } Wirkondienste;
};

// The main window of this process (nullptr before it is created and after it is destroyed).
THauptfenster* qubraform();

}  // namespace qubra
