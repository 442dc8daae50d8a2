/*
 * Shows the generated core program in a plain-text memo with a command menu and a status line.
 * Befehl creates each menu action and also attaches it to the window, and the actions are wired to
 * Speichern, InZwischenablageKopieren, Loeschen and the frame window's hooks. Speichern asks
 * DateiWaehlen for a path and hands it to SpeichernUnter. SpeichernUnter converts the lines from
 * Zeilen to CP1252, ends each with CR LF and writes them atomically. Because Strg+Z copies to the
 * clipboard, the memo's undo is switched off, and an event filter keeps the memo from claiming
 * that key.
 */
#include "wirkon/generator/textfenster.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "platform/files/atomicfile.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "wirkon/core/hilfe.h"

namespace wirkon::generator {

namespace {
// Adds the command to the menu and to the window. The WidgetWithChildrenShortcut context makes the
// key fire only while focus is in this window or one of its children. An empty key sequence leaves
// the command without a shortcut.
QAction* Befehl(QWidget* fenster, QMenu* menue, const QString& text, const QKeySequence& taste) {
  auto* a = menue->addAction(text);
  if (!taste.isEmpty()) a->setShortcut(taste);
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  fenster->addAction(a);
  return a;
}

bool IstStrgZ(const QKeyEvent* k) {
  // The keypad flag is masked out. Any other modifier besides Control fails the test, so
  // Ctrl+Shift+Z yields false.
  return k->key() == Qt::Key_Z && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
}  // namespace

TTextfenster::TTextfenster(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Kernprogramm"));

  Menue = new QMenuBar(this);
  auto* kp = Menue->addMenu(QStringLiteral("&Kernprogramm"));
  AktSpeichern = Befehl(this, kp, QStringLiteral("&Speichern"), QKeySequence(Qt::Key_F2));
  AktKopieren = Befehl(this, kp, QStringLiteral("in die &Zwischenablage kopieren"),
                       QKeySequence(Qt::CTRL | Qt::Key_Z));
  AktLoeschen = Befehl(this, kp, QStringLiteral("&Löschen"), {});
  AktEditor = Befehl(this, kp, QStringLiteral("&Editor"), QKeySequence(Qt::Key_F6));
  auto* hilfe = Menue->addMenu(QStringLiteral("&Hilfe"));
  AktInhalt = Befehl(this, hilfe, QStringLiteral("&Inhalt"), QKeySequence(Qt::Key_F1));
  AktUeber = Befehl(this, hilfe, QStringLiteral("Über Wirkon..."), {});

  ProgrammText = new QPlainTextEdit;
  // The TypeWriter hint lets Qt fall back to some fixed-width font when Courier is missing.
  QFont schrift(QStringLiteral("Courier"));
  schrift.setStyleHint(QFont::TypeWriter);
  schrift.setPixelSize(13);
  ProgrammText->setFont(schrift);
  // Without wrapping, each program line stays a single visual line, and the horizontal scroll bar
  // shows long ones.
  ProgrammText->setLineWrapMode(QPlainTextEdit::NoWrap);
  ProgrammText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ProgrammText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Strg+Z belongs to the clipboard command, so the memo keeps no undo of its own.
  ProgrammText->setUndoRedoEnabled(false);
  // Routes the memo's events through eventFilter below.
  ProgrammText->installEventFilter(this);

  auto* status = new QStatusBar;
  status->setSizeGripEnabled(false);
  StatusPanel = new QLabel(QStringLiteral(" Kein Kernprogramm vorhanden."));
  status->addWidget(StatusPanel, 1);

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  l->setMenuBar(Menue);
  l->addWidget(ProgrammText);
  l->addWidget(status);

  DateiWaehlen = KernprogrammDateiWaehlen;
  connect(AktSpeichern, &QAction::triggered, this, [this] { Speichern(); });
  connect(AktKopieren, &QAction::triggered, this, [this] { InZwischenablageKopieren(); });
  connect(AktLoeschen, &QAction::triggered, this, [this] { Loeschen(); });
  // The frame window's hooks may be unset; each one is checked before it is called.
  connect(AktEditor, &QAction::triggered, this, [this] {
    if (EditorZeigen) EditorZeigen();
  });
  connect(AktInhalt, &QAction::triggered, this, [this] { core::HilfeInhalt(this); });
  connect(AktUeber, &QAction::triggered, this, [this] {
    if (UeberZeigen) UeberZeigen();
  });
}

TZeilen TTextfenster::Zeilen() const {
  TZeilen z;
  const QTextDocument* d = ProgrammText->document();
  // An empty memo has no lines (the document always holds one empty block).
  if (d->isEmpty()) return z;
  // Each text block becomes one line, so text ending in a newline yields a trailing empty line.
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) z.push_back(b.text().toStdString());
  return z;
}

void TTextfenster::ZeilenSetzen(const TZeilen& zeilen) {
  QStringList l;
  l.reserve(static_cast<qsizetype>(zeilen.size()));
  for (const auto& z : zeilen) l << QString::fromStdString(z);
  // Replaces the whole text, and with undo disabled the old text cannot be restored. Example:
  // {"a", ""} becomes "a\n", which Zeilen reads back as {"a", ""}. Both {} and {""} become an
  // empty document, which Zeilen returns as {}.
  ProgrammText->setPlainText(l.join(QLatin1Char('\n')));
}

bool TTextfenster::SpeichernUnter(const QString& pfad) {
  std::string inhalt;
  // Every line, the last included, is followed by CR LF; an empty memo writes an empty file.
  for (const auto& z : Zeilen()) inhalt += platform::cp1252::fromUtf8(z) + "\r\n";
  std::string fehler;
  if (!platform::files::writeFileAtomic(pfad.toStdString(), inhalt, &fehler,
                                        platform::files::Durability::Durable,
                                        platform::files::TargetName::AsWritten)) {
    // The message shows the path with native separators together with the error text from
    // writeFileAtomic.
    platform::ui::errorBox(
        this, QStringLiteral("Fehler"),
        QStringLiteral("Datei %1 kann nicht erstellt werden (%2).")
            .arg(QDir::toNativeSeparators(pfad), QString::fromStdString(fehler)));
    return false;
  }
  return true;
}

bool TTextfenster::Speichern() {
  // Without a chooser, or when the choice is cancelled, the result is false and nothing is
  // written.
  const auto pfad = DateiWaehlen ? DateiWaehlen(this) : std::nullopt;
  return pfad && SpeichernUnter(*pfad);
}

void TTextfenster::InZwischenablageKopieren() {
  // After copying, the selection is dropped so the memo does not stay fully highlighted.
  ProgrammText->selectAll();
  ProgrammText->copy();
  QTextCursor c = ProgrammText->textCursor();
  c.clearSelection();
  ProgrammText->setTextCursor(c);
}

void TTextfenster::Loeschen() { ProgrammText->clear(); }

bool TTextfenster::event(QEvent* e) {
  // The caption is refreshed from the hook on every activation, so it follows the editor's current
  // name.
  if (e->type() == QEvent::WindowActivate && EditorTitel)
    setWindowTitle(QStringLiteral("Kernprogramm von ") + EditorTitel());
  return QWidget::event(e);
}

bool TTextfenster::eventFilter(QObject* o, QEvent* e) {
  // The memo claims Strg+Z as its undo key; let it go to the window's command instead.
  if (o == ProgrammText && e->type() == QEvent::ShortcutOverride &&
      IstStrgZ(static_cast<QKeyEvent*>(e))) {
    // Ignoring the override and returning true keeps the memo from taking the key, which leaves it
    // to the window's action.
    e->ignore();
    return true;
  }
  return QWidget::eventFilter(o, e);
}

std::optional<QString> KernprogrammDateiWaehlen(QWidget* parent) {
  QFileDialog d(parent, QStringLiteral("Kernprogramm speichern unter..."));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setNameFilter(QStringLiteral("Kernprogramm (*.KP)"));
  // Names like "modell.kp" are listed as well.
  d.setFilter(d.filter() & ~QDir::CaseSensitive);
  d.selectFile(QStringLiteral("NEU.KP"));
  // An accepted dialog with no selected file is treated like a cancel.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first();
}

}  // namespace wirkon::generator
