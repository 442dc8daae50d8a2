/*
 * Runs the output-window options dialog, which edits the window live, and undoes its edits on
 * cancel; also loads, frees and exports the window's packed background picture.
 * AusgabefensterOptionen fills the dialog and backs up the picture file next to it. It then notes
 * the title, state, size and picture settings and shows the dialog modally. On cancel it puts all
 * of these back and restores the picture from the backup. HintergrundbildLaden unpacks the
 * window-numbered ".tmp" file into the run's background image.
 */
#include "qubra/output/fensteroptionen.h"

#include <QImage>
#include <QMdiSubWindow>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/lzrw1.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/bildexport.h"
#include "qubra/output/fqubrang_datensaetze.h"
#include "qubra/output/gedit.h"

namespace qubra {

namespace fs = std::filesystem;
namespace files = platform::files;
namespace ui = platform::ui;

TAusgabefensterdialog* d_ausgabefenster = nullptr;

namespace {

using platform::ui::qs;

// A window's background is a bitmap only, however it is unpacked.
constexpr bool kHintergrundNurBmp = true;

// Minimised is checked before maximised; every other frame state reports the normal code 9.
std::int32_t Zustandscode(const QWidget* rahmen) {
  if (rahmen->isMinimized()) return 2;
  return rahmen->isMaximized() ? 3 : 9;
}

}  // namespace

// An MDI sub-window's frame when the window has a parent, otherwise the window itself; state and
// size are read from and applied to this widget.
QWidget* Tgedit::Rahmen() { return parentWidget() ? parentWidget() : this; }

void Tgedit::HintergrundbildFreigeben() { ablauf_.Hintergrundbild = QImage(); }

TEntpacktesBild HintergrundbildAusGepacktem(std::string_view gepackt, TEntpackbudget* budget) {
  return BildEntpacken(gepackt, budget, kHintergrundNurBmp);
}

// Returns whether a picture resulted: a missing or unreadable file leaves a null image. When
// `grund` is given, it receives the unpacker's reason for leaving a picture out.
bool Tgedit::HintergrundbildLaden(TEntpackbudget* budget, std::optional<TBildauslassung>* grund) {
  const auto pfad = files::resolveExisting(Bilddateiname(Fensternummer, ".tmp"));
  auto gepackt = pfad ? files::readFile(*pfad) : std::nullopt;
  TEntpacktesBild e;
  // The packed file is freed once unpacked: it is not held beside the picture it decodes to.
  if (gepackt) e = BildEntpackenUndFreigeben(std::move(*gepackt), budget, kHintergrundNurBmp);
  // Any previous picture is replaced even when nothing was loaded.
  ablauf_.Hintergrundbild = std::move(e.bild);
  if (grund) *grund = e.grund;
  return !ablauf_.Hintergrundbild.isNull();
}

void Tgedit::AusgabefensterOptionen() {
  TAusgabefensterdialog* dialog = d_ausgabefenster;
  if (!dialog) return;
  QWidget* rahmen = Rahmen();
  TGeditAblauf& a = ablauf_;

  TAusgabefensterdialog::TAnzeige anzeige;
  anzeige.Titel = a.Titel;
  anzeige.Zustand = Zustandscode(rahmen);
  anzeige.Breite = rahmen->width();
  anzeige.Hoehe = rahmen->height();
  // State 1 alone checks the box; any non-zero state enables it. For example, state 2 gives an
  // unchecked but enabled box.
  anzeige.BildSichtbar = a.HintergrundbildZustand == 1;
  anzeige.BildSichtbarFrei = a.HintergrundbildZustand != 0;
  anzeige.BildX = a.HintergrundbildX;
  anzeige.BildY = a.HintergrundbildY;
  anzeige.BildFrei = a.HintergrundbildZustand != 0;
  dialog->Fuellen(*this, anzeige);

  // The backup differs from the picture only in its extension, so a rename can restore it.
  const std::string bild = Bilddateiname(Fensternummer, ".tmp");
  const std::string sicherung = Bilddateiname(Fensternummer, ".tm_");
  std::error_code fehler;
  if (fs::exists(bild, fehler)) {
    // Without the backup a cancel could not bring the picture back.
    if (DateiKopieren(bild, sicherung) != ergebnisOk) {
      fs::remove(sicherung, fehler);
      ui::errorBox(this, qs(Programmtitel),
                   QStringLiteral("Das Hintergrundbild konnte nicht gesichert werden (ist der "
                                  "Datenträger voll?). Die Ausgabefenster-Optionen werden nicht "
                                  "geöffnet."));
      return;
    }
  } else {
    // An older backup belongs to a picture that the window no longer has.
    fs::remove(sicherung, fehler);
  }

  // Snapshot taken before the dialog shows, because the dialog changes the window live.
  const std::string titel = a.Titel;
  const std::int32_t zustand = anzeige.Zustand;
  const QSize groesse = rahmen->size();
  const std::int32_t bildX = a.HintergrundbildX, bildY = a.HintergrundbildY;
  const std::uint8_t bildzustand = a.HintergrundbildZustand;
  const std::string datei = Hintergrundbilddatei;
  const std::int32_t datum = Hintergrundbilddatum;
  const std::uint8_t art = Hintergrundbildart;

  const int ergebnis = dialog->ShowModal();
  const TAusgabefensterdialog::TGesichert gesichert = dialog->Gesichert();
  // OK keeps the live edits as they are; only the project is marked changed.
  if (ergebnis == 1) {
    ProjektGeaendert = true;
    UebersichtAktualisieren();
    // The next dialog starts from the picture the window has then.
    fs::remove(sicherung, fehler);
  } else {
    a.Titel = titel;
    TitelAktualisieren();
    // A normal frame is first shown normal so that the saved size applies to its normal geometry.
    if (zustand == 9) {
      if (Zustandscode(rahmen) != 9) rahmen->showNormal();
      rahmen->resize(groesse);
    } else if (zustand == 2) {
      if (!rahmen->isMinimized()) rahmen->showMinimized();
    } else if (!rahmen->isMaximized()) {
      rahmen->showMaximized();
    }
    Fensterzustand = zustand;
    a.HintergrundbildX = bildX;
    a.HintergrundbildY = bildY;
    a.HintergrundbildZustand = bildzustand;
    Hintergrundbilddatei = datei;
    Hintergrundbilddatum = datum;
    Hintergrundbildart = art;
    // A backup exists only if the window had a picture at opening; renaming it back overwrites
    // whatever picture the dialog left. If the rename or the reload fails, the picture is freed.
    if (fs::exists(sicherung, fehler)) {
      fs::rename(sicherung, bild, fehler);
      if (fehler || !HintergrundbildLaden()) {
        HintergrundbildFreigeben();
        ui::errorBox(this, qs(Programmtitel), QStringLiteral("Fehler beim Laden des Bildes"));
      }
    } else {
      // Without a backup the window had no picture at opening, so a picture added in the dialog is
      // deleted.
      fs::remove(bild, fehler);
      HintergrundbildFreigeben();
    }
    // Edit mode is set for the resize and redraw; the value the dialog saved overwrites it
    // afterwards.
    Editiermodus = true;
    a.FormResize();
    a.NeuZeichnen();
  }
  // What the dialog set for its duration, on every result.
  Editiermodus = gesichert.Editiermodus;
  a.Laeuft = gesichert.Laeuft;
}

void Tgedit::HintergrundbildExportieren() {
  ui::SaveFileCall aufruf;
  aufruf.caption = QStringLiteral("Hintergrundbild exportieren");
  aufruf.filter = QStringLiteral("Bitmaps (*.bmp);;Alle Dateien (*)");
  aufruf.initialFile =
      qs(files::join(haupt_.Projektverzeichnis,
                     DateinameVorschlag(files::nameOf(haupt_.Projektdateiname), ".bmp")));
  // The dialog looks at the file name only: folders often hold a dot.
  aufruf.defaultSuffix = QStringLiteral("bmp");
  GepacktesBildExportieren(this, aufruf, Bilddateiname(Fensternummer, ".tmp"),
                           "Das Hintergrundbild");
}

}  // namespace qubra
