#include "qubra/main/screenshot.h"

#include <QBuffer>
#include <QPixmap>
#include <QWidget>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"

namespace qubra {

std::string ScreenshotVorschlag(const std::string& projektpfad, const std::string& titel) {
  if (projektpfad.empty()) return titel + ".bmp";
  return projektpfad.substr(0, projektpfad.find('.')) + "_" + titel + ".bmp";
}

std::string ScreenshotName(const std::string& gewaehlt) {
  if (platform::files::nameOf(gewaehlt).find('.') != std::string::npos) return gewaehlt;
  return gewaehlt + ".bmp";
}

QImage ScreenshotAufnehmen(QWidget* client) {
  if (!client) return {};
  return client->grab().toImage();
}

bool ScreenshotSpeichern(const QImage& bild, const std::string& pfad) {
  if (bild.isNull()) return false;
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  // Windows bitmaps know no alpha channel: 24 bits per pixel.
  if (!bild.convertToFormat(QImage::Format_RGB888).save(&puffer, "BMP")) return false;
  return platform::files::writeFileAtomic(pfad, std::string_view(bytes.constData(), bytes.size()));
}

}  // namespace qubra
