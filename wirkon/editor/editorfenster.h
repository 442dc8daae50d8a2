// The editor window: the tool palette, the 1024 x 768 drawing area in a scroll area and the
// status line around the drawing logic of TEditor.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "wirkon/editor/editor.h"

class QAction;
class QActionGroup;
class QIcon;
class QLabel;
class QMenuBar;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace wirkon::editor {

class TDateimenue;
class TEditorfenster;
class TEditormenues;

// The drawing area: shows the editor's image and passes the mouse on.
class TZeichenflaeche : public QWidget {
 public:
  explicit TZeichenflaeche(TEditorfenster& fenster);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TEditorfenster& fenster_;
};

class TEditorfenster : public QWidget {
 public:
  explicit TEditorfenster(QWidget* parent = nullptr);
  ~TEditorfenster() override;

  TEditor& Logik() { return logik_; }
  // Takes over a document's diagram and frames and shows them.
  void DokumentSetzen(std::unique_ptr<core::TListeVisuellerObjekte> diagramm,
                      std::unique_ptr<boxes::TBoxList> rahmen);
  // Shows the logic's state: drawing, cursors, hint, the tool button of the mode.
  void Anzeigen();

  // Call points: the code generator's button and the freestyle dialog's button.
  std::function<void()> ErzeugenAufruf;
  std::function<void()> ExperteAufruf;

  // The menu "&Datei" with the document commands and dialogs.
  std::unique_ptr<TDateimenue> Datei;

  // The tool palette; the tools are its checkable actions, one of them checked, each shown by
  // a button of the tool bar (in its overflow menu when the window is narrow).
  QToolBar* Mauspalette;
  QToolButton* CursorButton;
  QToolButton* KonstantenButton;
  QToolButton* FunktionsgroessenButton;
  QToolButton* SammelgroessenButton;
  QToolButton* VeraenderungsgroessenButton;
  QToolButton* WirkungspfeilButton;
  QToolButton* MesswertButton;
  QToolButton* SteuerwertButton;
  QToolButton* WertuebernahmeButton;
  QToolButton* AusloeserButton;
  QToolButton* TextButton;
  QToolButton* CreateBoxButton;
  QAction* ErzeugenAktion;
  QToolButton* ErzeugenButton;
  // Hidden until the start dialog unlocks it.
  QAction* ExperteAktion;
  QToolButton* Experte;
  QScrollArea* ScrollBox;
  TZeichenflaeche* Image;
  QLabel* Statuszeile;
  QMenuBar* Menue;
  // The menus and pop-ups with the commands on objects.
  TEditormenues* Befehle;

 protected:
  bool event(QEvent* e) override;

 private:
  friend class TZeichenflaeche;
  // A tool of the palette: its action with icon, tooltip and status hint, which sets the mode.
  QToolButton* Werkzeug(const char* name, const QString& hinweis, const QIcon& bild,
                        std::function<void()> modus);
  QToolButton* Knopf(QAction* aktion) const;
  void BildschirmcursorZeigen();

  TEditor logik_;
  QActionGroup* werkzeuge_;
  bool overrideAktiv_ = false;
  int overrideCursor_ = crStandard;
};

// The long part of a hint "short|long" (the whole text without "|").
QString LangerHinweis(const QString& hinweis);
// The Qt cursor of an editor cursor number.
QCursor EditorCursor(int nummer);
// An own cursor: the cross with this sign beside it, or with a small box for an empty sign.
QCursor ZeichenCursor(const QString& zeichen);

}  // namespace wirkon::editor
