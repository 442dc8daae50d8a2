/*
 * Saves the active graphics child window as a BMP file. The click handler proposes a file name,
 * grabs the window's image before the save dialog opens, asks for a path and writes the encoded
 * bitmap to it atomically, reporting a failed write in an error box.
 */
#include "qubra/main/screenshot.h"

#include <QBuffer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QWidget>

#include <filesystem>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"

namespace qubra {

std::string ScreenshotVorschlag(const std::string& projektpfad, const std::string& titel) {
  // Example with the title "Graph": without a project the proposal is "Graph.bmp", otherwise
  // DateinameVorschlag builds it from the project path and "_Graph.bmp".
  if (projektpfad.empty()) return titel + ".bmp";
  return DateinameVorschlag(projektpfad, "_" + titel + ".bmp");
}

QImage ScreenshotAufnehmen(QWidget* client) {
  if (!client) return {};
  return client->grab().toImage();
}

// Returns false on a null image or a failed encoding; otherwise the whole bitmap goes out in one
// durable atomic write under the exact name chosen.
bool ScreenshotSpeichern(const QImage& bild, const std::string& pfad) {
  if (bild.isNull()) return false;
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  // Windows bitmaps know no alpha channel: 24 bits per pixel.
  if (!bild.convertToFormat(QImage::Format_RGB888).save(&puffer, "BMP")) return false;
  return platform::files::writeFileAtomic(pfad, std::string_view(bytes.constData(), bytes.size()),
                                          nullptr, platform::files::Durability::Durable,
                                          platform::files::TargetName::AsWritten);
}

void mScreenshotspeichernClick(Tqubraform& form) {
  QMdiSubWindow* sub = form.mdiArea()->currentSubWindow();
  auto* fenster = sub ? dynamic_cast<Tgedit*>(sub->widget()) : nullptr;
  // Only a Tgedit child can be captured; any other active child, or none, ends the command
  // silently.
  if (!fenster) return;
  const std::string vorschlag = ScreenshotVorschlag(form.Projektpfad, fenster->Titel());
  std::error_code ec;
  // The process's working directory moves to the project folder; a failure is held in ec and
  // ignored.
  if (!form.Projektverzeichnis.empty()) std::filesystem::current_path(form.Projektverzeichnis, ec);
  // What is shown now, before the dialog covers it.
  const QImage bild = ScreenshotAufnehmen(fenster);
  platform::ui::SaveFileCall aufruf;
  aufruf.caption = QStringLiteral("Screenshot speichern unter");
  aufruf.filter = QStringLiteral("Alle Dateien (*.*);;Bitmaps (*.bmp)");
  // Without a project the proposal is joined to the project folder; with one, it is used as it
  // stands.
  aufruf.initialFile = QString::fromStdString(
      form.Projektpfad.empty() ? platform::files::join(form.Projektverzeichnis, vorschlag)
                               : vorschlag);
  // Only the file name decides whether ".bmp" is added.
  aufruf.defaultSuffix = QStringLiteral("bmp");
  const std::optional<QString> wahl = platform::ui::saveFileDialog(&form, aufruf);
  if (!wahl) return;
  if (!ScreenshotSpeichern(bild, wahl->toStdString()))
    platform::ui::errorBox(&form, QString::fromStdString(Programmtitel),
                           QStringLiteral("Der Screenshot konnte nicht unter \"%1\" gespeichert "
                                          "werden.")
                               .arg(*wahl));
}

}  // namespace qubra
