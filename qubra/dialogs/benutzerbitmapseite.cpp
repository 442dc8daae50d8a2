/*
 * Provides the user-bitmap page of the properties dialog: two buttons assign or export the
 * element's picture, and two toggles mirror it. The page works on dialog_.Element only when it is
 * a TBenutzerBitmap and does nothing otherwise. For an element that already has a picture,
 * Einrichten shows the stored mirroring. For one without a picture, it opens the file choice at
 * once and ends the dialog if no picture file exists afterwards. Assigning replaces the packed
 * picture in the temp folder and resets all mirroring. Mirroring flips the picture from its
 * present state to the state the toggles request. BenutzerBitmapseiteEintragen registers the
 * page's factory under "tsBenutzerBitmap".
 */
#include "qubra/dialogs/benutzerbitmapseite.h"

#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/dialogs/seitenhelfer.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/lzrw1.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

// A name whose file part has no "." is read with ".bmp".
std::string MitBmp(std::string name) {
  // Only the file part is checked, so a dot in a folder name does not count; "bild" becomes
  // "bild.bmp", while "x.png" stays as it is.
  if (DateinameErmitteln(name).find('.') == std::string::npos) name += ".bmp";
  return name;
}

bool Vorhanden(const std::string& datei) {
  // The error_code overload does not throw; when the check fails, the file counts as missing.
  std::error_code fehler;
  return fs::exists(datei, fehler);
}

// The page control's frame on either side of a page.
constexpr int Seitenrahmen = 2;

// Lays `links` and `rechts` side by side at `oben` across a row `breite` pixels wide, each wide
// enough for its label; what the labels leave is shared between the two.
void Zeile(int breite, int oben, QToolButton* links, QToolButton* rechts) {
  constexpr int Abstand = 4, Hoehe = 24;
  const int a = Glyphknopfbreite(*links), b = Glyphknopfbreite(*rechts);
  // Example: with a width of 200 and label widths of 60 and 80, rest is 200 - 12 - 140 = 48. The
  // left button gets x 4 and width 84; the right button gets x 92 and width 104, which leaves a
  // 4-pixel margin at 200. With an odd rest, the right button takes the extra pixel.
  const int rest = std::max(0, breite - 3 * Abstand - a - b);
  links->setGeometry(Abstand, oben, a + rest / 2, Hoehe);
  rechts->setGeometry(links->geometry().right() + 1 + Abstand, oben, b + rest - rest / 2, Hoehe);
}

}  // namespace

TBenutzerBitmapseite::TBenutzerBitmapseite(Teigenschaftenform& dialog, QWidget& seite)
    : dialog_(dialog) {
  bBenutzerBitmapZuweisen = Glyphknopf(&seite, "bBenutzerBitmapZuweisen",
                                       QStringLiteral("&Zuweisen"), "document-open", false, {});
  bBenutzerBitmapExportieren =
      Glyphknopf(&seite, "bBenutzerBitmapExportieren", QStringLiteral("&Exportieren"),
                 "document-save-as", false, {});
  bBenutzerBitmapHorizontalGespiegelt =
      Glyphknopf(&seite, "bBenutzerBitmapHorizontalGespiegelt",
                 QStringLiteral("&Horizontal gespiegelt"), "object-flip-horizontal", true, {});
  bBenutzerBitmapVertikalGespiegelt =
      Glyphknopf(&seite, "bBenutzerBitmapVertikalGespiegelt",
                 QStringLiteral("&Vertikal gespiegelt"), "object-flip-vertical", true, {});
  // The page is too narrow for the two toggles side by side: each row holds a button and a
  // toggle.
  const int breite = Seitentabelle[sBenutzerBitmap].breite - 2 * Seitenrahmen;
  // The two rows are 24 pixels high and start at 4 and 32, so they are 4 pixels apart.
  Zeile(breite, 4, bBenutzerBitmapZuweisen, bBenutzerBitmapHorizontalGespiegelt);
  Zeile(breite, 32, bBenutzerBitmapExportieren, bBenutzerBitmapVertikalGespiegelt);

  QObject::connect(bBenutzerBitmapZuweisen, &QToolButton::clicked, &seite,
                   [this] { bBenutzerBitmapZuweisenClick(); });
  QObject::connect(bBenutzerBitmapExportieren, &QToolButton::clicked, &seite,
                   [this] { bBenutzerBitmapExportierenClick(); });
  // Both toggles share one handler, which reads both of them, so either click applies the
  // mirroring on both axes.
  for (QToolButton* k : {bBenutzerBitmapHorizontalGespiegelt, bBenutzerBitmapVertikalGespiegelt})
    QObject::connect(k, &QToolButton::clicked, &seite,
                     [this] { bBenutzerBitmapHorizontalGespiegeltClick(); });
}

TBenutzerBitmap* TBenutzerBitmapseite::Benutzerbitmap() const {
  return dynamic_cast<TBenutzerBitmap*>(dialog_.Element);
}

void TBenutzerBitmapseite::Einrichten() {
  TBenutzerBitmap* b = Benutzerbitmap();
  if (!b) return;
  if (b->BildGeladen()) {
    // The toggles' signals are blocked while they take on the element's state.
    const QSignalBlocker h(bBenutzerBitmapHorizontalGespiegelt),
        v(bBenutzerBitmapVertikalGespiegelt);
    bBenutzerBitmapHorizontalGespiegelt->setChecked(b->SpiegelnH != 0);
    bBenutzerBitmapVertikalGespiegelt->setChecked(b->SpiegelnV != 0);
    return;
  }
  // A new element without a picture goes straight to the file choice, with the dialog centred
  // first.
  dialog_.Zentrieren();
  bBenutzerBitmapZuweisenClick();
  // If there is still no picture file after the choice, whether it was cancelled or failed, the
  // dialog ends itself.
  if (!Vorhanden(b->Bilddatei())) dialog_.SelbstBeenden();
}

void TBenutzerBitmapseite::bBenutzerBitmapZuweisenClick() {
  TBenutzerBitmap* b = Benutzerbitmap();
  // The picture is kept packed in the temp folder.
  if (!b || !TempordnerVorBefehl(&dialog_)) return;
  std::optional<QString> wahl;
  auto ergebnis = TBildersetzung::Ersetzt;
  std::optional<TBildauslassung> grund;
  // Whether a picture was loaded before only selects the wording of the too-large message.
  const bool bisheriges = b->BildGeladen();
  {
    // The hourglass lasts only for this block, so it is gone before any error box appears.
    const Sanduhr sanduhr;
    ui::OpenFileCall aufruf;
    aufruf.caption = QStringLiteral("Bitmap zuweisen");
    aufruf.filter = kBitmapfilter;
    aufruf.defaultSuffix = QStringLiteral("bmp");
    // The folder of the assigned file while it still exists, else the program's folder.
    const std::string ordner = VerzeichnisErmitteln(b->Dateiname);
    std::error_code fehler;
    // If the stored name is empty or its folder no longer exists, the dialog starts in the
    // program's folder.
    if (!b->Dateiname.empty() && !ordner.empty() && fs::is_directory(ordner, fehler))
      aufruf.initialFile = ui::qs(platform::files::join(ordner, DateinameErmitteln(b->Dateiname)));
    else
      aufruf.initialFile = ui::qs(Programmverzeichnis);
    wahl = ui::openFileDialog(&dialog_, aufruf);
    if (wahl) {
      const std::string datei = MitBmp(wahl->toStdString());
      ergebnis = Zuweisen(*b, datei, grund);
      if (ergebnis == TBildersetzung::Ersetzt) {
        // The stored file name is limited to 255 characters.
        b->Dateiname = datei.substr(0, 255);
        // The Gespiegelt fields describe the picture as it is now, and a newly loaded picture is
        // not mirrored.
        b->GespiegeltH = b->GespiegeltV = 0;
        // The picture shows unmirrored: the stored request follows it.
        b->SpiegelnH = b->SpiegelnV = 0;
        const QSignalBlocker h(bBenutzerBitmapHorizontalGespiegelt),
            v(bBenutzerBitmapVertikalGespiegelt);
        bBenutzerBitmapHorizontalGespiegelt->setChecked(false);
        bBenutzerBitmapVertikalGespiegelt->setChecked(false);
      }
    }
  }
  if (ergebnis == TBildersetzung::ZuGross)
    ui::errorBox(&dialog_, ui::qs(Programmtitel), ui::qs(BildZuGrossText("Ein Bild", bisheriges)));
  else if (ergebnis == TBildersetzung::Fehler)
    ui::errorBox(&dialog_, ui::qs(Programmtitel),
                 ui::qs(Ladefehlertext(grund, TBildart::Elementbild)));
  dialog_.Neuzeichnen();
  // If the choice was cancelled and there is still no picture file, the dialog's result is set to
  // cancel.
  if (!wahl && !Vorhanden(b->Bilddatei())) dialog_.setResult(TEigenschaftendialog::ErgebnisAbbruch);
}

TBildersetzung::TErgebnis TBenutzerBitmapseite::Zuweisen(TBenutzerBitmap& b,
                                                         const std::string& datei,
                                                         std::optional<TBildauslassung>& grund) {
  // The picture packed is the one shown: it is decoded once.
  TBildersetzung z = GepacktesBildErsetzen(datei, b.Bilddatei());
  // Only a replacement hands the new picture to the element; the reason is passed out in every
  // case.
  if (z.ergebnis == TBildersetzung::Ersetzt) b.BildSetzen(std::move(z.bild));
  grund = z.grund;
  return z.ergebnis;
}

void TBenutzerBitmapseite::bBenutzerBitmapExportierenClick() {
  TBenutzerBitmap* b = Benutzerbitmap();
  // Export does nothing unless a picture is loaded.
  if (!b || !b->BildGeladen()) return;
  BitmapExportieren(&dialog_, b->Bilddatei());
}

void TBenutzerBitmapseite::bBenutzerBitmapHorizontalGespiegeltClick() {
  TBenutzerBitmap* b = Benutzerbitmap();
  // While the dialog's Aktualisierung flag is set, clicks change nothing.
  if (dialog_.Aktualisierung || !b) return;
  {
    const Sanduhr sanduhr;
    b->SpiegelnH = bBenutzerBitmapHorizontalGespiegelt->isChecked() ? 1 : 0;
    b->SpiegelnV = bBenutzerBitmapVertikalGespiegelt->isChecked() ? 1 : 0;
    // BildSpiegeln gets the picture's present mirroring before the Gespiegelt fields take the
    // requested state; reversing this order would lose the state the picture is in.
    b->BildSpiegeln(b->GespiegeltH, b->GespiegeltV);
    b->GespiegeltH = b->SpiegelnH;
    b->GespiegeltV = b->SpiegelnV;
    dialog_.Neuzeichnen();
  }
}

void BenutzerBitmapseiteEintragen(TEigenschaftenteile& teile) {
  // The factory builds a fresh page each time it is called with the dialog and the page widget.
  teile["tsBenutzerBitmap"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TBenutzerBitmapseite>(d, seite);
  };
}

}  // namespace qubra
