// The text window of the generated core program: an editable memo that the next generation
// replaces, with commands to save it, copy it to the clipboard and clear it. The frame window
// hosts it as a child window (created minimized at program start).
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "wirkon/generator/kp_erzeuger.h"

class QAction;
class QLabel;
class QMenuBar;
class QPlainTextEdit;

namespace wirkon::generator {

class TTextfenster : public QWidget {
 public:
  explicit TTextfenster(QWidget* parent = nullptr);

  // The memo's lines: what Erzeugen wrote is put in with ZeilenSetzen (replacing everything).
  TZeilen Zeilen() const;
  void ZeilenSetzen(const TZeilen& zeilen);

  // "&Speichern" (F2): asks for a file, then writes the lines in CP1252, each ended by CR LF.
  // False when cancelled or the write failed (the error is shown; the file stays as it was).
  bool Speichern();
  // Writes the lines to a file; false (and an error box) on failure.
  bool SpeichernUnter(const QString& pfad);
  // "in die &Zwischenablage kopieren" (Strg+Z).
  void InZwischenablageKopieren();
  // "&Löschen".
  void Loeschen();

  // Hooks of the frame window: the editor window's caption, "&Editor" (F6) and "Über Wirkon...".
  std::function<QString()> EditorTitel;
  std::function<void()> EditorZeigen;
  std::function<void()> UeberZeigen;
  // The save dialog; replaced in tests. Returns the chosen path, or nothing when cancelled.
  std::function<std::optional<QString>(QWidget*)> DateiWaehlen;

  QMenuBar* Menue;
  QPlainTextEdit* ProgrammText;
  QLabel* StatusPanel;
  QAction* AktSpeichern;
  QAction* AktKopieren;
  QAction* AktLoeschen;
  QAction* AktEditor;
  QAction* AktInhalt;
  QAction* AktUeber;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The save dialog "Kernprogramm speichern unter..." (default "NEU.KP", "*.KP" without regard
// to case, overwrite prompt, existing folder only).
std::optional<QString> KernprogrammDateiWaehlen(QWidget* parent);

}  // namespace wirkon::generator
