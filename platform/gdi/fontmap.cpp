/*
 * Turns a logical font (face name, height, weight, style) into a QFont. substituteFace looks the
 * face up in a fixed table, then among installed families, and otherwise falls back to the
 * sans-serif substitute. makeQFont calls it, then turns the height into a pixel size, using a cell
 * ratio that cellRatio measures once per family and style and caches. Faces in the symbol encoding
 * get their Latin letters swapped for Greek ones by mapSymbolText.
 */
#include "platform/gdi/fontmap.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace platform::gdi {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");
const QString kSymbols = QStringLiteral("DejaVu Sans");

struct Substitute {
  const char* face;
  const QString* family;
};

const Substitute kTable[] = {
    {"arial", &kSans},       {"helv", &kSans},         {"ms sans serif", &kSans},
    {"small fonts", &kSans}, {"system", &kSans},       {"times new roman", &kSerif},
    {"tms rmn", &kSerif},    {"courier new", &kMono},  {"courier", &kMono},
    {"symbol", &kSymbols},   {"wingdings", &kSymbols},
};

// (ascent + descent) per pixel of character height, per family.
double cellRatio(const QFont& base) {
  static QHash<QString, double> cache;
  // The key covers family, bold and italic, so each style combination is measured once.
  const QString key = base.family() + (base.bold() ? "/b" : "") + (base.italic() ? "/i" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  QFont probe(base);
  // Measuring at 1000 pixels keeps rounding error out of the ratio.
  probe.setPixelSize(1000);
  QFontMetricsF fm(probe);
  double ratio = (fm.ascent() + fm.descent()) / 1000.0;
  // Implausible metrics fall back to 1.0, so a positive height is then used as the pixel size
  // unchanged.
  if (ratio <= 0.5 || ratio > 3.0) ratio = 1.0;
  cache.insert(key, ratio);
  return ratio;
}

}  // namespace

QString substituteFace(const QString& face) {
  const QString key = face.trimmed().toLower();
  for (const Substitute& s : kTable)
    if (key == QLatin1String(s.face)) return *s.family;
  if (!key.isEmpty()) {
    // Misses are cached too, as empty strings, so an unknown face searches the font database only
    // once.
    static QHash<QString, QString> installed;
    auto it = installed.find(key);
    if (it == installed.end()) {
      QString found;
      const QStringList families = QFontDatabase::families();
      for (const QString& f : families)
        if (f.compare(face.trimmed(), Qt::CaseInsensitive) == 0) found = f;
      it = installed.insert(key, found);
    }
    if (!it->isEmpty()) return *it;
  }
  return kSans;
}

bool isSymbolFace(const QString& face) {
  return face.trimmed().compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0;
}

QString mapSymbolText(const QString& text) {
  // Greek letters of the symbol encoding, A..Z and a..z.
  static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
  static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    // Each table has 26 letters in alphabet order, so u - 'A' indexes 0..25; for example, 'C'
    // gives index 2. All other characters pass through unchanged.
    if (u >= 'A' && u <= 'Z')
      c = QChar(upper[u - 'A']);
    else if (u >= 'a' && u <= 'z')
      c = QChar(lower[u - 'a']);
  }
  return out;
}

QFont makeQFont(const QString& face, int height, int weight, bool italic, bool underline,
                bool strikeOut) {
  QFont f(substituteFace(face));
  f.setStyleStrategy(
      QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::PreferMatch));
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setKerning(false);
  // A weight of 0 (don't care) becomes 400; other weights are clamped into 100..900.
  f.setWeight(QFont::Weight(std::clamp(weight == 0 ? 400 : weight, 100, 900)));
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeOut);
  // Example: a height of -11 gives 11 pixels. A height of 23 with a ratio of 1.15 gives
  // lround(20.0) = 20 pixels. A height of 0 gives 13 pixels.
  int pixels;
  if (height < 0)
    pixels = -height;
  else if (height > 0)
    pixels = int(std::lround(height / cellRatio(f)));
  else
    pixels = 13;
  f.setPixelSize(std::max(pixels, 1));
  return f;
}

}  // namespace platform::gdi
