/*
 * Implements the free text symbol. The constructor names the symbol and measures it.
 * GroesseBerechnen selects NameFont on the symbol's canvas, or on a 1×1 scratch image when it has
 * none, and stores the clamped text extent. On OK, the text dialog replaces the text and font and
 * the symbol is measured again.
 */
#include "wirkon/symbols/textsymb.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/gdi/devicecontext.h"
#include "wirkon/symbols/gdischrift.h"
#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

namespace {

// Saturates at the int16 bounds instead of wrapping, e.g. 40000 gives 32767 and -40000 gives
// -32768.
std::int16_t alsInt16(int v) {
  return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

TTextSymbol::TTextSymbol(platform::gdi::DeviceContext* canvas, int n, TPoint position)
    : TSymbolart(canvas, position, sgKlein) {
  Name = "Text" + std::to_string(n);
  GroesseBerechnen();
}

void TTextSymbol::GroesseBerechnen() {
  // Declared before ersatz so the image outlives the context drawn on it, since locals are
  // destroyed in reverse order.
  QImage ersatzbild;
  std::optional<platform::gdi::DeviceContext> ersatz;
  platform::gdi::DeviceContext* dc = Canvas;
  if (!dc) {
    ersatzbild = QImage(1, 1, QImage::Format_RGB32);
    dc = &ersatz.emplace(ersatzbild);
  }
  auto schrift = dc->use(GdiSchrift(NameFont));
  const platform::gdi::Size s = dc->getTextExtent(QString::fromStdString(Name));
  Breite = alsInt16(s.cx);
  Hoehe = alsInt16(s.cy);
}

std::string TTextSymbol::Statustext() const {
  std::string t = "Schriftart: " + Schriftfamilie(NameFont) + " " + std::to_string(NameFont.Size());
  if (NameFont.Style & TFont::fsBold) t += " fett";
  if (NameFont.Style & TFont::fsItalic) t += " kursiv";
  if (NameFont.Style & TFont::fsUnderline) t += " unterstrichen";
  return t;
}

void TTextSymbol::EigenschaftenBearbeiten(std::uint16_t, TVO_EinstellungsAenderung& aenderung) {
  // The old names are stored before the dialog can change them. Without a registered dialog the
  // result stays mrAbbrechen, and that result is what gets recorded.
  aenderung.AlterName = Name;
  aenderung.AlterAbgeleiteterName = AbgeleiteterName;
  int ergebnis = mrAbbrechen;
  if (const Textdialog* dialog = TextdialogSuchen()) {
    TTextDialogDaten daten{Name, NameFont};
    ergebnis = (*dialog)(daten);
    if (ergebnis == mrOK) {
      Name = std::move(daten.Text);
      NameFont = daten.Schrift;
      GroesseBerechnen();
    }
  }
  AenderungEintragen(*this, ergebnis, {}, aenderung);
}

}  // namespace wirkon::symbols
