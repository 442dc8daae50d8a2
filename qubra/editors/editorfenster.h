// The program editor `Tewindow` (temp.pkp) and the extension editor `TeXwindow` (pages
// "Initialisierung", tempXI.pkp, and "Ausgabe", tempXA.pkp): MDI children of the main window
// that keep the texts in the temp folder, preprocess them when they lose the focus, repair and
// check finished lines, offer the command lists, find and replace, and restore the texts of
// their creation on Cancel. Both share one implementation; the extension editor has two pages.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/textedits.h"
#include "qubra/coreprogram/editorhilfen.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "qubra/coreprogram/zeilenpruefung.h"
#include "qubra/frame/mdiactivation.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

class QLabel;
class QListWidget;
class QMdiSubWindow;
class QPushButton;
class QTabWidget;
class QToolButton;
class QFrame;

namespace qubra {

class THauptfenster;
class TEditorfenster;
class TSuchdialog;

// The text control of a page: refuses characters that CP1252 cannot hold and hands the keys
// with a meaning of their own to its window.
class TEditortext : public platform::ui::Cp1252PlainTextEdit {
 public:
  TEditortext(TEditorfenster* fenster, int seite, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  TEditorfenster* fenster_;
  int seite_;
};

class TEditorfenster : public QWidget, public TEingabefenster {
 public:
  ~TEditorfenster() override;

  // The five switches I, K, S, A, F (1 = on).
  coreprogram::Editorschalter Schalter{1, 1, 1, 1, 1};

  bool Erweiterung() const { return seiten_.size() == 2; }
  int SeitenAnzahl() const { return static_cast<int>(seiten_.size()); }
  // The page being edited (the extension editor: 0 "Initialisierung", 1 "Ausgabe").
  int AktiveSeite() const;
  void SeiteWaehlen(int seite);
  TEditortext* Text(int seite) const { return seiten_[static_cast<std::size_t>(seite)].text; }
  TEditortext* AktiverText() const { return Text(AktiveSeite()); }
  QMdiSubWindow* Unterfenster() const { return unterfenster_; }
  bool EditierenErlaubt() const { return editierbar_; }

  // Operations of the form.
  void FormActivate();
  // Losing the focus (also the commit of OK): saves and preprocesses the texts; false when a
  // text could not be saved.
  bool Fokusverlust();
  void bOKClick();
  void bAbbruchClick();
  void OkDruecken() override { bOKClick(); }
  bool Ungespeichert() const override;

  // Selects the 0-based line of the page and scrolls it into view; a message that is not blank
  // is shown in a box after a beep. The line is clamped to the page's lines.
  void MeldungAnSeitenzeileZeigen(const std::string& meldung, int seite, int zeile);
  // The same with the page coded in the line: in the extension editor a line below 1000 is on
  // the page "Ausgabe", one of 1000 or more on "Initialisierung" at line - 1000.
  void MeldungAnZeileZeigen(const std::string& meldung, int zeile);
  // A pending editor.msg, shown at its line.
  void EditorMeldungZeigen();

  // The line checks of the window's own state (for the text check and the live editing).
  bool ZeileSyntaxPruefen(const std::string& zeile, int seite, int zeilennummer);
  bool ZeileKontrollieren(const std::string& zeile, int seite, int zeilennummer);
  std::string ZeileEinruecken(const std::string& zeile, const std::string& vorige) const {
    return coreprogram::ZeileEinruecken(zeile, vorige);
  }
  coreprogram::TStrukturpruefung& Strukturpruefung() { return struktur_; }
  // The text check over every page under the switches ("Initialisierung" and "Ausgabe" each,
  // whatever the first gave). A page's changes form one undo step; a finding is shown at its
  // line, else the caret goes to the start.
  void Textueberpruefung();

  // Key handling of the texts (true: the key was consumed).
  bool TasteGedrueckt(int seite, QKeyEvent* e);
  // After every change, key release and selection change: the main window's edit menu.
  void BearbeitenMenueAktualisieren();

  // The command panel ("Befehle &usw.") and its lists.
  void BefehlslisteUmschalten(bool offen);
  bool BefehlslisteOffen() const;
  void ListeFalten(int liste, bool offen);
  bool ListeOffen(int liste) const;
  // Double-click or Enter on entry `index` of list 0 (commands), 1 (measurement) or 2 (variables).
  void EintragEinfuegen(int liste, int index);
  QListWidget* Liste(int liste) const { return listen_[static_cast<std::size_t>(liste)].liste; }
  QToolButton* Faltknopf(int liste) const { return listen_[static_cast<std::size_t>(liste)].knopf; }

  // Find and replace on the active page.
  void SuchenDialogZeigen();
  void Weitersuchen();
  void ErsetzenDialogZeigen();
  // One search from the end of the selection; false (after a beep) when there is no hit.
  bool Suchen(const QString& muster, const coreprogram::Suchoptionen& o);
  // Replaces the next hit after the selection, or every hit; false (after a beep) when none.
  bool Ersetzen(const QString& muster, const QString& ersatz, const coreprogram::Suchoptionen& o,
                bool alle);
  TSuchdialog* Suchdialog() const { return suchdialog_; }
  TSuchdialog* Ersetzendialog() const { return ersetzendialog_; }

 protected:
  TEditorfenster(THauptfenster& form, bool erweiterung);
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct Seite {
    TEditortext* text = nullptr;
    // Names in the temp folder, joined at each use: the folder may have moved to the fallback.
    std::string datei;      // the text file
    std::string sicherung;  // its backup
    std::int32_t* cursor = nullptr;
  };
  struct Listenblock {
    QToolButton* knopf = nullptr;
    QLabel* beschriftung = nullptr;
    QListWidget* liste = nullptr;
    QFrame* trenner = nullptr;
    bool* offen = nullptr;
  };

  void aufbauen();
  void anordnen();
  void texteLaden();
  bool texteSpeichern();
  void vorverarbeiten();
  void schieberErzeugen();
  void cursorMerken();
  void listenknoepfeSetzen();
  // The width of the command panel.
  int panelbreite() const;
  std::string zeileText(int seite, int block) const;
  void zeileSetzen(int seite, int block, const std::string& zeile);
  void eingabeAbschliessen(int seite, bool mitUmbruch);
  void seiteUeberpruefen(int seite);

  THauptfenster& form_;
  QMdiSubWindow* unterfenster_ = nullptr;
  std::vector<Seite> seiten_;
  QTabWidget* seitenwahl_ = nullptr;
  QLabel* beschriftung_ = nullptr;
  QPushButton* bOK_ = nullptr;
  QPushButton* bAbbruch_ = nullptr;
  QPushButton* bbefehle_ = nullptr;
  QWidget* panel_ = nullptr;
  QFrame* panelTrenner_ = nullptr;
  std::array<Listenblock, 3> listen_;
  TSuchdialog* suchdialog_ = nullptr;
  TSuchdialog* ersetzendialog_ = nullptr;
  coreprogram::TStrukturpruefung struktur_;
  bool editierbar_ = false;
  MdiActivationTracker aktivierung_;
  bool schliesst_ = false;
  bool ok_ = false;

  friend class TEditortext;
  friend TEditorfenster* EditorErstellen(THauptfenster& form, bool erweiterung);
};

class Tewindow : public TEditorfenster {
 public:
  explicit Tewindow(THauptfenster& form) : TEditorfenster(form, false) {}
};

class TeXwindow : public TEditorfenster {
 public:
  explicit TeXwindow(THauptfenster& form) : TEditorfenster(form, true) {}
};

// Opens the program editor (or the extension editor): restores and shows it when it exists,
// else creates it; then activates it. A pending editor.msg is shown.
TEditorfenster* ProgrammeditorOeffnen(THauptfenster& form);
TEditorfenster* ErweiterungOeffnen(THauptfenster& form);

// Preprocesses the texts of the temp folder with the switches (or, without, the switch line of
// the previous temp.pwk) and runs the follow-up steps; the slider table takes the names.
void VorverarbeitenMitFolgeschritten(const std::optional<coreprogram::Editorschalter>& schalter);

// Looks for slider calls without a slider element and, after asking, has one made in every
// output window (through coreprogram::TSchieberfenster).
void FehlendeSchieberErzeugen(THauptfenster& form);

// Connects the editor commands of the menus (F5, Ctrl+F5, the edit menu and the text check) and
// run control's opening of an editor at a compile or run-time error.
void EditorenAnbinden(THauptfenster& form);

// The editor the main window's active child is, or nullptr.
TEditorfenster* AktiverEditor(THauptfenster& form);

}  // namespace qubra
