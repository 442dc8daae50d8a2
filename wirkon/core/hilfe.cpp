/*
 * Keeps the help file path in one function-local string, defaulting to "wirkon.hlp", and opens
 * that file through the platform help call, either at a context number or at its contents.
 */
#include "wirkon/core/hilfe.h"

#include "platform/ui/messagebox.h"

namespace wirkon::core {

namespace {
constexpr unsigned kHelpContext = 1;
constexpr unsigned kHelpContents = 3;

// A function-local static, so the default path already exists on first use, whatever the order of
// static initialisation.
QString& Datei() {
  static QString d = QStringLiteral("wirkon.hlp");
  return d;
}
}  // namespace

void HilfedateiSetzen(const QString& pfad) { Datei() = pfad; }
QString Hilfedatei() { return Datei(); }

void HilfeKontext(QWidget* parent, unsigned long kontext) {
  platform::ui::winHelp(parent, Datei(), kHelpContext, kontext);
}

void HilfeInhalt(QWidget* parent) { platform::ui::winHelp(parent, Datei(), kHelpContents, 0); }

}  // namespace wirkon::core
