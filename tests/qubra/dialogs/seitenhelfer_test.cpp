// The helpers of the properties pages: the line glyphs of every width and style, the width
// lists with and without "(auto)", and the integer key filter on an editable list.
#include "qubra/dialogs/seitenhelfer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace qubra {
namespace {

// The button's glyph as drawn: black pixels are the line, the rest is left out.
QImage Glyph(const QToolButton& b) {
  return b.icon().pixmap(b.iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool Schwarz(const QImage& g, int x, int y) {
  return qAlpha(g.pixel(x, y)) == 255 && (g.pixel(x, y) & 0xFFFFFF) == 0;
}

struct Ausdehnung {
  int links = 1000, rechts = -1, oben = 1000, unten = -1;
};
Ausdehnung Schwarzbereich(const QImage& g) {
  Ausdehnung a;
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x)
      if (Schwarz(g, x, y)) {
        a.links = std::min(a.links, x);
        a.rechts = std::max(a.rechts, x);
        a.oben = std::min(a.oben, y);
        a.unten = std::max(a.unten, y);
      }
  return a;
}

TEST(Seitenhelfer, LinienglyphJederBreite) {
  struct Fall {
    int breite;
    int einzugLinks, einzugRechts;  // from x = 2 and from x = width - 2
  };
  const Fall faelle[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 2}, {4, 2, 2}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.breite);
    QToolButton b;
    b.setText(QStringLiteral("x"));
    b.resize(64, 26);
    LinienglyphSetzen(&b, f.breite, 0);
    EXPECT_TRUE(b.text().isEmpty());
    const QImage g = Glyph(b);
    ASSERT_EQ(g.size(), QSize(60, 22));
    // The line runs through the middle row, no thicker than its pen, within its ends.
    const Ausdehnung a = Schwarzbereich(g);
    EXPECT_TRUE(Schwarz(g, 30, 11));
    EXPECT_LE(a.unten - a.oben + 1, f.breite + 1);
    EXPECT_GE(a.unten - a.oben + 1, f.breite);
    EXPECT_LE(a.oben, 11);
    EXPECT_GE(a.unten, 11);
    EXPECT_GE(a.links, 2 + f.einzugLinks - f.breite / 2);
    EXPECT_LE(a.links, 2 + f.einzugLinks);
    EXPECT_LE(a.rechts, 60 - 2 - f.einzugRechts + f.breite / 2);
    EXPECT_GE(a.rechts, 60 - 3 - f.einzugRechts);
    // The ground is left out.
    EXPECT_EQ(qAlpha(g.pixel(0, 0)), 0);
  }
  // Width 0 is the caption "keine" without a glyph.
  QToolButton b;
  b.resize(64, 26);
  LinienglyphSetzen(&b, 1, 0);
  LinienglyphSetzen(&b, 0, 0);
  EXPECT_EQ(b.text(), QStringLiteral("keine"));
  EXPECT_TRUE(b.icon().isNull());
}

TEST(Seitenhelfer, LinienglyphJedesStilsUnterscheidbar) {
  // The middle row of each style: solid is unbroken, the four others broken, all different;
  // a style outside 0..4 draws solid.
  std::set<std::vector<bool>> muster;
  for (int stil = 0; stil <= 5; ++stil) {
    SCOPED_TRACE(stil);
    QToolButton b;
    b.resize(84, 26);
    LinienglyphSetzen(&b, 1, stil == 5 ? 200 : stil);
    const QImage g = Glyph(b);
    std::vector<bool> zeile;
    for (int x = 2; x < g.width() - 2; ++x) zeile.push_back(Schwarz(g, x, 11));
    const bool unterbrochen = std::find(zeile.begin(), zeile.end() - 1, false) != zeile.end() - 1;
    EXPECT_EQ(unterbrochen, stil >= 1 && stil <= 4);
    EXPECT_TRUE(zeile.front());
    muster.insert(zeile);
  }
  EXPECT_EQ(muster.size(), 5u);
}

std::vector<std::string> Eintraege(const QComboBox& c) {
  std::vector<std::string> e;
  for (int i = 0; i < c.count(); ++i) e.push_back(c.itemText(i).toStdString());
  return e;
}

TEST(Seitenhelfer, BreitenlisteFuellen) {
  const std::vector<std::string> zehn = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  const auto mit = [&zehn](std::vector<std::string> vorn, std::vector<std::string> hinten) {
    vorn.insert(vorn.end(), zehn.begin(), zehn.end());
    vorn.insert(vorn.end(), hinten.begin(), hinten.end());
    return vorn;
  };
  struct Fall {
    std::int32_t wert;
    bool mitAuto;
    std::vector<std::string> eintraege;
    QString gezeigt;
  };
  const Fall faelle[] = {
      {0, true, mit({"(auto)"}, {}), "(auto)"},
      {5, true, mit({"(auto)"}, {}), "5"},
      {12, true, mit({"(auto)"}, {"12"}), "12"},
      {0, false, mit({}, {}), ""},
      {5, false, mit({}, {}), "5"},
      {12, false, mit({}, {"12"}), "12"},
      {-3, true, mit({"(auto)"}, {}), ""},
  };
  for (const bool editierbar : {true, false})
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::to_string(f.wert) + (f.mitAuto ? " auto" : "") +
                   (editierbar ? " editable" : ""));
      QComboBox c;
      c.setEditable(editierbar);
      // What the list held before goes.
      c.addItem(QStringLiteral("alt"));
      int aenderungen = 0;
      QObject::connect(&c, &QComboBox::currentIndexChanged, [&] { ++aenderungen; });
      BreitenlisteFuellen(&c, f.wert, f.mitAuto);
      EXPECT_EQ(Eintraege(c), f.eintraege);
      EXPECT_EQ(c.currentText(), f.gezeigt);
      EXPECT_EQ(aenderungen, 0);
    }
}

TEST(Seitenhelfer, GanzzahlfilterAufEinerListe) {
  QComboBox c;
  c.setEditable(true);
  GanzzahlfilterSetzen(&c);
  c.setEditText(QString());
  for (QChar z : QStringLiteral("(a1,2.b-3)")) {
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(z));
    QApplication::sendEvent(c.lineEdit(), &druck);
  }
  EXPECT_EQ(c.currentText(), QStringLiteral("12-3"));
  // A list without an edit takes no text; the call leaves it alone.
  QComboBox liste;
  GanzzahlfilterSetzen(&liste);
  EXPECT_EQ(liste.lineEdit(), nullptr);
}

}  // namespace
}  // namespace qubra
