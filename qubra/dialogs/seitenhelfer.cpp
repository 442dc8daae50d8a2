/*
 * Builds and fills the controls that the property pages share: glyph buttons, captions, grid and
 * row layouts whose hidden widgets keep their room, width lists, and variable lists with their
 * text parsing. LinienglyphSetzen draws a line into a gdi bitmap and passes its image to
 * GlyphSetzen, which makes the background colour transparent. Each function that fills a list or
 * shows a text in it blocks the list's signals, so setting a list from an element never runs a
 * page's change handler. GanzzahlLesen tells a written zero from the zero that TextAlsGanzzahl
 * returns for a text that is no integer, and ListentextZeigen uses it to accept a nonzero integer.
 */
#include "qubra/dialogs/seitenhelfer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/textedits.h"
#include "platform/ui/utf8.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/bildexport.h"

namespace qubra {

namespace gdi = platform::gdi;

void GlyphSetzen(QAbstractButton* knopf, const QImage& bild) {
  if (bild.isNull()) {
    knopf->setIcon(QIcon());
    return;
  }
  // Converting first makes pixel() and setPixel() work on 32-bit values with alpha, whatever
  // format the source has.
  QImage glyph = bild.convertToFormat(QImage::Format_ARGB32);
  // The bottom-left pixel is taken as the background, and every pixel of exactly that colour
  // becomes 0, which is fully transparent in ARGB32. A line glyph on white therefore keeps only
  // its black line.
  const QRgb grund = glyph.pixel(0, glyph.height() - 1);
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (glyph.pixel(x, y) == grund) glyph.setPixel(x, y, 0);
  // The icon size follows the picture, so the glyph is drawn unscaled.
  knopf->setIconSize(glyph.size());
  knopf->setIcon(QIcon(QPixmap::fromImage(glyph)));
}

QToolButton* Glyphknopf(QWidget* seite, const char* name, const QString& text, const char* symbol,
                        bool schalter, QRect ort) {
  auto* k = new QToolButton(seite);
  k->setObjectName(QString::fromLatin1(name));
  k->setText(text);
  if (symbol) k->setIcon(QIcon::fromTheme(QString::fromLatin1(symbol)));
  k->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  k->setCheckable(schalter);
  k->setGeometry(ort);
  return k;
}

int Glyphknopfbreite(const QToolButton& k) {
  QString text = k.text();
  text.remove(QLatin1Char('&'));
  // Example: the caption "&Zuweisen" is measured as "Zuweisen"; with a 16-pixel icon the width is
  // that text's advance + 16 + 4 + 6.
  return k.fontMetrics().horizontalAdvance(text) + k.iconSize().width() + 4 + 2 * 3;
}

void LinienglyphSetzen(QAbstractButton* knopf, int breite, int stil) {
  if (breite == 0) {
    knopf->setIcon(QIcon());
    knopf->setText(QStringLiteral("keine"));
    return;
  }
  knopf->setText(QString());
  // With the glyph 4 pixels smaller than the button each way, a button under 5 pixels wide or high
  // gets no glyph, and its caption stays cleared.
  const int w = knopf->width() - 4;
  const int h = knopf->height() - 4;
  if (w < 1 || h < 1) {
    knopf->setIcon(QIcon());
    return;
  }
  // How far the wider pens keep from the ends: their caps reach beyond the line's end points.
  static constexpr std::array<std::pair<int, int>, 5> Einzug = {
      {{0, 0}, {0, 0}, {1, 1}, {1, 2}, {2, 2}}};
  // Widths above 4 use the last indent. Example: width 3 draws from x = 3 to x = w - 4.
  const auto [links, rechts] = Einzug[breite >= 1 && breite <= 4 ? breite : 4];
  const gdi::PenStyle art =
      stil >= 0 && stil <= 4 ? static_cast<gdi::PenStyle>(stil) : gdi::PenStyle::Solid;
  gdi::Bitmap bild(w, h, FarbeWeiss);
  {
    // The inner block ends the device context and its pen before the bitmap's image is read.
    gdi::DeviceContext dc(bild);
    auto stift = dc.use(gdi::Pen(art, breite, FarbeSchwarz));
    dc.moveTo(2 + links, h / 2);
    dc.lineTo(w - 2 - rechts, h / 2);
  }
  GlyphSetzen(knopf, bild.image());
}

void BreitenlisteFuellen(QComboBox* liste, std::int32_t wert, bool mitAuto) {
  // The blocker keeps the list's change signals silent while it is refilled and lifts at the end
  // of the function.
  const QSignalBlocker still(liste);
  liste->clear();
  if (mitAuto) liste->addItem(QStringLiteral("(auto)"));
  for (int i = 1; i <= 10; ++i) liste->addItem(QString::number(i));
  if (wert > 10) liste->addItem(QString::number(wert));
  // A value no entry has (0 without "(auto)", a negative one) selects nothing.
  int eintrag = -1;
  // Example: with "(auto)", the value 3 selects index 3, the entry "3"; without it, index 2. The
  // value 12 is appended after "10" and selected as the last entry.
  if (wert == 0 && mitAuto) eintrag = 0;
  if (wert >= 1 && wert <= 10) eintrag = wert - (mitAuto ? 0 : 1);
  if (wert > 10) eintrag = liste->count() - 1;
  liste->setCurrentIndex(eintrag);
}

void GanzzahlfilterSetzen(QComboBox* liste) {
  // Only an editable list has a line edit; for any other list nothing happens.
  if (QLineEdit* edit = liste->lineEdit()) platform::ui::restrictToIntegerKeys(edit);
}

QLabel* Seitenbeschriftung(const QString& text, QWidget* partner, QWidget* seite, QPoint ort) {
  auto* l = new QLabel(text, seite);
  l->setBuddy(partner);
  // The caption at a fixed place gets its text's size here, because no layout sizes it.
  l->adjustSize();
  l->move(ort);
  return l;
}

QLabel* Seitenbeschriftung(const QString& text, QWidget* partner, QWidget* seite) {
  auto* l = new QLabel(text, seite);
  l->setBuddy(partner);
  return l;
}

QGridLayout* Seitenraster(QWidget* traeger, QMargins rand) {
  auto* raster = new QGridLayout(traeger);
  raster->setContentsMargins(rand);
  raster->setHorizontalSpacing(6);
  raster->setVerticalSpacing(4);
  return raster;
}

void PlatzHalten(QWidget* w) {
  QSizePolicy p = w->sizePolicy();
  // A hidden widget still holds its cell or row space, so the layout does not shift when it is
  // shown.
  p.setRetainSizeWhenHidden(true);
  w->setSizePolicy(p);
}

QHBoxLayout* Reihe(std::initializer_list<QWidget*> teile, int abstand, int einzug) {
  auto* reihe = new QHBoxLayout;
  reihe->setContentsMargins(einzug, 0, 0, 0);
  reihe->setSpacing(abstand);
  for (QWidget* w : teile) {
    PlatzHalten(w);
    reihe->addWidget(w);
  }
  // The trailing stretch takes the row's spare width.
  reihe->addStretch();
  return reihe;
}

void Zelle(QGridLayout* raster, QWidget* w, int zeile, int spalte, int zeilen, int spalten) {
  PlatzHalten(w);
  raster->addWidget(w, zeile, spalte, zeilen, spalten, Qt::AlignLeft | Qt::AlignVCenter);
}

void RasterAbschliessen(QGridLayout* raster) {
  // Stretch goes to the empty column and row one past the last used ones, so the filled cells keep
  // their sizes.
  raster->setColumnStretch(raster->columnCount(), 1);
  raster->setRowStretch(raster->rowCount(), 1);
}

void BreiteSetzen(QWidget* w, int breite) {
  // The width never falls below the widget's minimum size hint.
  w->setFixedWidth(std::max(breite, w->minimumSizeHint().width()));
}

void ListenbreiteSetzen(QComboBox* liste, int breite, const QStringList& texte) {
  QStyleOptionComboBox opt;
  opt.initFrom(liste);
  opt.editable = liste->isEditable();
  const QFontMetrics masse = liste->fontMetrics();
  int text = 0;
  for (const QString& t : texte) text = std::max(text, masse.horizontalAdvance(t));
  // An editable list's line edit keeps 2 pixels either side of its text.
  const QSize inhalt(text + (opt.editable ? 4 : 0), masse.height());
  liste->setFixedWidth(std::max(
      breite, liste->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, inhalt, liste).width()));
}

void BeschriftungsbreiteSetzen(QLabel* l, const QStringList& texte) {
  const QFontMetrics masse = l->fontMetrics();
  int breite = 0;
  for (QString t : texte) {
    // A caption with a partner shows its mnemonic underlined, not as "&".
    if (l->buddy()) t.remove(QLatin1Char('&'));
    breite = std::max(breite, masse.horizontalAdvance(t));
  }
  l->setMinimumWidth(breite);
}

QString Konstantentext() {
  return QString::fromLatin1(KonstantEins.data(), static_cast<int>(KonstantEins.size()));
}

void NamenlisteEinrichten(QComboBox* liste) {
  liste->setEditable(true);
  liste->setInsertPolicy(QComboBox::NoInsert);
  // The 20-character limit matches the cut that Listentext makes.
  platform::ui::restrictToCp1252(liste->lineEdit(), 20);
}

void VariablenlisteFuellen(QComboBox* liste, const std::vector<std::string>& namen,
                           bool mitKonstant) {
  const QSignalBlocker still(liste);
  liste->clear();
  if (mitKonstant) liste->addItem(Konstantentext());
  for (const std::string& n : namen) liste->addItem(QString::fromStdString(n));
  // A list with no entries is hidden.
  liste->setVisible(liste->count() > 0);
}

bool ListenEintrag(const QComboBox* liste, std::string_view text) {
  // Only the searched text is passed through VariablennameAbtrennen; both sides are trimmed and
  // upper-cased the same way. An empty name never matches.
  const std::string gesucht = InGrossbuchstaben(LeerzeichenEntfernen(VariablennameAbtrennen(text)));
  if (gesucht.empty()) return false;
  for (int i = 0; i < liste->count(); ++i)
    if (InGrossbuchstaben(LeerzeichenEntfernen(liste->itemText(i).toStdString())) == gesucht)
      return true;
  return false;
}

void VariableZeigen(QComboBox* liste, const std::string& variable) {
  const QSignalBlocker still(liste);
  // Only a result above 0 shows the variable's own text; any other result selects the first entry.
  if (EintragSuchen(liste, VariablennameAbtrennen(variable)) > 0) {
    const QString text = QString::fromStdString(TextVorGleich(variable));
    const int eintrag = liste->findText(text);
    if (eintrag >= 0) liste->setCurrentIndex(eintrag);
    // An editable list shows the text even when findText finds no exact entry.
    if (liste->isEditable()) liste->setEditText(text);
  } else {
    liste->setCurrentIndex(liste->count() > 0 ? 0 : -1);
  }
}

void ListentextZeigen(QComboBox* liste, const std::string& text, const std::string* sonst) {
  const QSignalBlocker still(liste);
  const std::string getrimmt = LeerzeichenEntfernen(text);
  const auto zahl = GanzzahlLesen(getrimmt);
  // Example: " 5 " shows "5". "0", or a text that is neither an integer nor a listed name, falls
  // through to `sonst` or to the first entry.
  if (ListenEintrag(liste, getrimmt) || (zahl && *zahl != 0)) {
    liste->setEditText(QString::fromStdString(getrimmt));
  } else if (sonst) {
    liste->setEditText(QString::fromStdString(*sonst));
  } else {
    liste->setCurrentIndex(liste->count() > 0 ? 0 : -1);
    // An empty list also gets an empty edit text.
    if (liste->count() == 0) liste->setEditText(QString());
  }
}

std::string Listentext(const QComboBox* liste) {
  // Blanks are trimmed before the 20-character cut, so they never use up the limit.
  return liste->currentText().trimmed().left(20).toStdString();
}

std::optional<std::int32_t> GanzzahlLesen(std::string_view text) {
  // Any nonzero result is taken as it is.
  if (const std::int32_t wert = TextAlsGanzzahl(text); wert != 0) return wert;
  // 0 is also what any text that is no integer reads as: a zero must be written as one.
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  // Example: " -0x00" skips the blank, the sign and "0x", and then finds only zeros, giving 0. "$"
  // or "-" alone gives nothing, and "0" gives 0.
  if (text[i] == '+' || text[i] == '-') ++i;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
    ++i;
  else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X")
    i += 2;
  if (i >= text.size()) return std::nullopt;
  for (; i < text.size(); ++i)
    if (text[i] != '0') return std::nullopt;
  return 0;
}

void BitmapExportieren(QWidget* eltern, const std::string& gepackt) {
  namespace ui = platform::ui;
  ui::SaveFileCall aufruf;
  aufruf.caption = QStringLiteral("Bitmap exportieren");
  aufruf.filter = kBitmapfilter;
  // The save dialog opens at the program folder; GepacktesBildExportieren writes the file.
  aufruf.initialFile = ui::qs(Programmverzeichnis);
  aufruf.defaultSuffix = QStringLiteral("bmp");
  GepacktesBildExportieren(eltern, aufruf, gepackt, "Das Bitmap");
}

}  // namespace qubra
