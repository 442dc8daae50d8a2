/*
 * Maps tool-button control names to freedesktop icon names and builds their icons, setting up Qt's
 * icon theme search once before the first themed lookup. When the theme lacks an icon, the lookup
 * falls back to an SVG in the program's resources named after the icon name.
 */
#include "qubra/main/werkzeugsymbole.h"

#include <QDir>
#include <QStandardPaths>

#include <utility>

namespace qubra {

namespace {

constexpr std::pair<std::string_view, std::string_view> kSymbole[] = {
    {"boriginal", "media-record"},
    {"breproduktion", "media-playlist-repeat"},
    {"bmodell", "accessories-calculator"},
    {"berneutstarten", "view-refresh"},
    {"bstart", "media-playback-start"},
    {"bpause", "media-playback-pause"},
    {"beinzelschritt", "media-skip-forward"},
    {"bstop", "media-playback-stop"},
    {"bladen", "document-open"},
    {"bspeichern", "document-save"},
    {"bbeenden", "application-exit"},
    {"bscreenshot", "camera-photo"},
    {"bwirkonladen", "applications-science"},
    {"bmodus", "system-run"},
    {"bdrucken", "document-print"},
    {"bgitteranzeigen", "view-grid-symbolic"},
    {"bAndereFenster", "preferences-system-windows"},
    {"bAusgabefensterVorher", "go-next"},
    {"bAusgabefensterNachher", "go-previous"},
    {"bEbenenGruppen", "view-restore"},
    {"bEbenenGruppeHoch", "go-up"},
    {"bEbenenGruppeRunter", "go-down"},
    {"bausschneiden", "edit-cut"},
    {"bkopieren", "edit-copy"},
    {"beinfuegen", "edit-paste"},
};

}  // namespace

std::string_view Symbolname(std::string_view knopf) {
  // Linear search; the first matching entry wins, and an unknown name gives empty.
  for (const auto& [name, symbol] : kSymbole)
    if (name == knopf) return symbol;
  return {};
}

QIcon Werkzeugsymbol(std::string_view knopf) {
  const std::string_view symbol = Symbolname(knopf);
  // An unknown button returns before the setup below, so only a call for a known button runs it.
  if (symbol.empty()) return {};
  // A session without an icon theme of its own uses Adwaita; a desktop theme lacking a name
  // falls back to it.
  static const bool thema = [] {
    // Without a desktop platform (offscreen) Qt searches no system folder for themes.
    QStringList pfade = QIcon::themeSearchPaths();
    for (const QString& daten :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
      const QString pfad = daten + QStringLiteral("/icons");
      // Each existing "<data folder>/icons" not yet searched is appended, keeping Qt's own paths
      // first.
      if (!pfade.contains(pfad) && QDir(pfad).exists()) pfade << pfad;
    }
    QIcon::setThemeSearchPaths(pfade);
    // An empty name and "hicolor" both count as no theme.
    auto ohne = [](const QString& t) { return t.isEmpty() || t == QLatin1String("hicolor"); };
    if (ohne(QIcon::themeName()))
      QIcon::setThemeName(QStringLiteral("Adwaita"));
    else if (ohne(QIcon::fallbackThemeName()))
      QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    return true;
  }();
  (void)thema;
  // The view need not end in a null character, so its size is passed; "bstart" gives
  // "media-playback-start", with ":/symbole/media-playback-start.svg" as the fallback.
  const QString name = QString::fromLatin1(symbol.data(), static_cast<qsizetype>(symbol.size()));
  return QIcon::fromTheme(name, QIcon(QStringLiteral(":/symbole/%1.svg").arg(name)));
}

QIcon Modussymbol(bool entwicklungsmodus) {
  if (entwicklungsmodus) return Werkzeugsymbol("bmodus");
  (void)Werkzeugsymbol("bmodus");  // sets the theme up
  // Outside development mode the glyph is another icon name with its own resource fallback, looked
  // up only after the setup call above.
  return QIcon::fromTheme(QStringLiteral("accessories-text-editor"),
                          QIcon(QStringLiteral(":/symbole/accessories-text-editor.svg")));
}

QIcon Ablaufsymbol(std::string_view bild) {
  if (bild == "ABLAUF_WARTEN") return QIcon(QStringLiteral(":/symbole/ablauf-warten.svg"));
  // Every name but "ABLAUF_WARTEN" gives the start button's icon.
  return Werkzeugsymbol("bstart");
}

}  // namespace qubra
