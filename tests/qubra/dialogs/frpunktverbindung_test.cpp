// The point-connection frame as a real widget (offscreen): its kind buttons and groups, the rules
// between its controls, its lists from temp.dwk and a window's elements, the key filter of its
// factor edits, its page sizing and its glyphs.
#include "qubra/dialogs/frpunktverbindung.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/text/cp1252.h"
#include "platform/ui/controls.h"
#include "qubra/dialogs/verbindungslisten.h"
#include "qubra/elements/elementmarken.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/fqubrang.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/output/geditfixture.h"
#include "tests/support/textfit.h"

namespace qubra {
namespace {

using Namen = std::vector<std::string>;

// Collects every item text of the combo box in index order, as UTF-8, so a whole list can be
// checked against an expected vector in one assertion. An empty box gives an empty vector.
Namen Eintraege(const QComboBox* c) {
  Namen n;
  for (int i = 0; i < c->count(); ++i) n.push_back(c->itemText(i).toStdString());
  return n;
}

// Uses the widget's own hidden flag, not isVisible, so a control counts as shown even while its
// group, or the frame around it, is hidden. The show/hide rules can then be checked per control
// whichever kind group is on screen.
bool Sichtbar(const QWidget* w) { return !w->isHidden(); }

// Each test gets a fresh, shown frame and a fake window whose element list feeds the frame's
// element lists.
class frPunktverbindung : public ::qubtest::Geditfixture {
 protected:
  void SetUp() override {
    Geditfixture::SetUp();
    // The frame is shown so that geometry, clipping and visibility queries see a live widget.
    // Tests that need a clean frame per case replace rahmen themselves.
    rahmen = std::make_unique<TfrPunktverbindung>();
    rahmen->show();
  }
  void TearDown() override {
    // The frame goes first, reversing the order of SetUp.
    rahmen.reset();
    Geditfixture::TearDown();
  }

  // An element of kind `typ` named `name` in the window's list.
  void Element(int typ, const std::string& name) {
    // Corner points and colours are fixed; the list tests read only Typ and Name. The fake window
    // is passed as the element's window.
    auto* e = new TAnimationselement({10, 10}, {20, 20}, FarbeSchwarz, FarbeWeiss, false, &fenster);
    // Typ is a byte field, so the int kind is narrowed explicitly.
    e->Typ = static_cast<std::uint8_t>(typ);
    e->Name = name;
    fenster.liste.Hinzufuegen(e);
  }

  // temp.dwk as the range limits write it for these variables.
  static void Arbeitsliste(const std::vector<std::string>& variablen) {
    // One data line per variable, wrapped into the temp data file, which ArbeitslisteSchreiben
    // turns into temp.dwk. The ASSERT inside this void helper ends only the helper on failure, not
    // the calling test.
    std::vector<std::string> zeilen;
    for (const auto& v : variablen) zeilen.push_back(qubtest::datZeile(v));
    qubtest::writeFile(PfadTempDat, qubtest::datMit(zeilen));
    ASSERT_TRUE(ArbeitslisteSchreiben());
  }

  // The user types a new text into an axis list.
  static void Eintippen(QComboBox* c, const QString& text) {
    // Clearing and typing happen through key events on the list's line edit, the way a user would
    // do it. The frame must then react through its own connections, with no handler called by
    // hand.
    c->lineEdit()->selectAll();
    QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(c->lineEdit(), text);
  }

  // The fake window whose element list VerbindungslistenFuellen reads.
  TFensterattrappe fenster;
  // Tests reassign this to start a case from a new frame; the old one is destroyed then.
  std::unique_ptr<TfrPunktverbindung> rahmen;
};

// Checks the defaults (fixiert pressed, background fixed) and that each kind button is the only
// pressed button and shows exactly its own group.
TEST_F(frPunktverbindung, ArtknoepfeZeigenGenauIhreGruppe) {
  TfrPunktverbindung& r = *rahmen;
  EXPECT_GE(r.width(), 620);
  EXPECT_GE(r.height(), 230);
  EXPECT_TRUE(r.bfixiert->isChecked());
  EXPECT_TRUE(r.cFixiertBildhintergrund->isChecked());
  struct Fall {
    QToolButton* knopf;
    QGroupBox* gruppe;
  };
  // babsolut and bRelativZu share the group xabsolut, so six buttons map onto five groups.
  const Fall faelle[] = {{r.babsolut, r.xabsolut},   {r.bnachlaeufer, r.xnachlaeufer},
                         {r.brelativ, r.xrelativ},   {r.bkonstanteform, r.xKonstanteForm},
                         {r.bRelativZu, r.xabsolut}, {r.bfixiert, r.xFixiert}};
  const std::vector<QToolButton*> knoepfe = {r.bfixiert,   r.babsolut,       r.brelativ,
                                             r.bRelativZu, r.bkonstanteform, r.bnachlaeufer};
  // Every group is laid out at the same spot, the fixed group's x and y 8, so switching kinds
  // swaps groups in place.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.knopf->text().toStdString());
    f.knopf->click();
    for (QGroupBox* g : {r.xFixiert, r.xabsolut, r.xrelativ, r.xKonstanteForm, r.xnachlaeufer})
      EXPECT_EQ(Sichtbar(g), g == f.gruppe) << g->title().toStdString();
    for (QToolButton* k : knoepfe) EXPECT_EQ(k->isChecked(), k == f.knopf);
    EXPECT_EQ(f.gruppe->geometry().topLeft(), QPoint(r.xFixiert->x(), 8));
    // Every text fits at the desktop's font. The boxes' captions carry a blank at either end,
    // whose width the style leaves out of the caption's room.
    for (const std::string& zeile : qubtest::clippedTexts(r)) {
      // rfind at position 0 is a prefix test: only lines that start with "QGroupBox" are skipped,
      // and any other clipped text fails the test.
      if (zeile.rfind("QGroupBox", 0) == 0) continue;
      ADD_FAILURE() << zeile;
    }
    // This replaces the skipped check: the group must be at least as wide as its caption with the
    // blanks trimmed.
    EXPECT_GE(f.gruppe->width(),
              f.gruppe->fontMetrics().horizontalAdvance(f.gruppe->title().trimmed()));
  }
  // A handler run in code presses its button too.
  r.bnachlaeuferClick();
  // Called as a plain method, not through a click, the handler must still set the button's checked
  // state and show its group.
  EXPECT_TRUE(r.bnachlaeufer->isChecked());
  EXPECT_TRUE(Sichtbar(r.xnachlaeufer));
}

// Within the shared group, switching from Absolut to RelativZu hides exactly the ten zero-point
// controls and nothing else.
TEST_F(frPunktverbindung, RelativZuVerbirgtGenauDieNullpunktsteuerung) {
  TfrPunktverbindung& r = *rahmen;
  r.babsolut->click();
  // findChildren searches recursively, so this collects every hidden descendant of xabsolut,
  // nested ones included.
  const auto verborgen = [&] {
    std::set<QWidget*> v;
    for (QWidget* w : r.xabsolut->findChildren<QWidget*>())
      if (w->isHidden()) v.insert(w);
    return v;
  };
  const std::set<QWidget*> vorher = verborgen();
  r.bRelativZu->click();
  std::set<QWidget*> neu;
  // Set difference: only controls hidden by the switch count. Those already hidden under Absolut
  // are left out.
  for (QWidget* w : verborgen())
    if (!vorher.count(w)) neu.insert(w);
  const std::set<QWidget*> zehn = {
      r.bAbsolutNullpunktLoeschen, r.bevelAbsolut1,   r.bAbsolutAbsNullpunktSetzen,
      r.bAbsolutRelNullpunkt,      r.bevelAbsolut2,   r.labsolutrelnullpunkt,
      r.cAbsolutRelNullpunkt,      r.bAbsolutWaehlen, r.lAbsolutRelNullpunktPunkt,
      r.cAbsolutRelNullpunktPunkt};
  // Comparing the sets fails on any extra or any missing control.
  EXPECT_EQ(neu, zehn);
  EXPECT_TRUE(Sichtbar(r.bAbsolutElementnamenZeigen));
  // "Absolut" brings all ten back.
  r.babsolut->click();
  // The class name in the message identifies which of the ten stayed hidden.
  for (QWidget* w : zehn) EXPECT_TRUE(Sichtbar(w)) << w->metaObject()->className();
}

// Table of axis texts per coordinate system. In cartesian mode a variable shows the factor and
// alternative scaling, a constant hides both, an offset shows the factor captioned "Pixel". In
// polar mode y never gets alternative scaling, phi-null appears only with two variables, and
// offsets hide both factors while the captions still change.
TEST_F(frPunktverbindung, Beschriftungsregel) {
  struct Fall {
    const char* name;
    QString x, y;
    bool polar;
    bool faktorX;
    QString captionX;
    bool alternativeX;
    bool faktorY;
    QString captionY;
    bool alternativeY;
    bool phiNull;
  };
  // The axis list's two special entries: the constant and the pixel offset.
  const QString k = QStringLiteral("[ konstant ]"), v = QStringLiteral("[ Versatz ]");
  const Fall faelle[] = {
      {"variables", "x", "v[2]", false, true, "Fak&tor:", true, true, "Fakt&or:", true, false},
      {"constants", k, k, false, false, "Fak&tor:", false, false, "Fakt&or:", false, false},
      {"offsets", v, v, false, true, "&Pixel:", false, true, "Pix&el:", false, false},
      {"empty", "", "", false, false, "Fak&tor:", false, false, "Fakt&or:", false, false},
      {"polar variables", "x", "v", true, true, "Fak&tor:", true, true, "Fakt&or:", false, true},
      {"polar constant", "x", k, true, true, "Fak&tor:", true, false, "Fakt&or:", false, false},
      {"polar offsets", v, v, true, false, "&Pixel:", false, false, "Pix&el:", false, false},
      {"polar empty", "", "", true, false, "Fak&tor:", false, false, "Fakt&or:", false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // A new frame per case keeps the system, texts and factors of the previous case from leaking
    // in.
    rahmen = std::make_unique<TfrPunktverbindung>();
    TfrPunktverbindung& r = *rahmen;
    r.show();
    r.babsolut->click();
    // Before any switch of system, the axis captions end in a colon.
    EXPECT_EQ(r.lx->text(), QStringLiteral("&x:"));
    EXPECT_EQ(r.ly->text(), QStringLiteral("&y:"));
    // Every case first goes to polar; cartesian cases then switch back, so cartesian mode is
    // checked after a round trip.
    r.rPolar->click();
    if (!f.polar) r.rKartesisch->click();
    r.cAbsolutX->setEditText(f.x);
    r.cAbsolutY->setEditText(f.y);
    // Both texts are set first and the handler is called once, so the rules are judged with both
    // axes already in place.
    r.cAbsolutXChange();
    EXPECT_EQ(Sichtbar(r.labsolutfaktorx), f.faktorX);
    EXPECT_EQ(Sichtbar(r.eAbsolutFaktorX), f.faktorX);
    EXPECT_EQ(r.labsolutfaktorx->text(), f.captionX);
    EXPECT_EQ(Sichtbar(r.lAbsolutAlternativeSkalierungX), f.alternativeX);
    EXPECT_EQ(Sichtbar(r.cAbsolutAlternativeSkalierungX), f.alternativeX);
    EXPECT_EQ(Sichtbar(r.pX), f.alternativeX);
    EXPECT_EQ(Sichtbar(r.labsolutfaktory), f.faktorY);
    EXPECT_EQ(Sichtbar(r.eAbsolutFaktorY), f.faktorY);
    EXPECT_EQ(r.labsolutfaktory->text(), f.captionY);
    EXPECT_EQ(Sichtbar(r.lAbsolutAlternativeSkalierungY), f.alternativeY);
    EXPECT_EQ(Sichtbar(r.cAbsolutAlternativeSkalierungY), f.alternativeY);
    EXPECT_EQ(Sichtbar(r.pY), f.alternativeY);
    EXPECT_EQ(Sichtbar(r.lAbsolutPhiNull), f.phiNull);
    EXPECT_EQ(Sichtbar(r.eAbsolutPhiNull), f.phiNull);
    // After a switch of system the captions carry no colon: "&r"/"&phi" in polar, "&x"/"&y" after
    // returning.
    EXPECT_EQ(r.lx->text(), f.polar ? QStringLiteral("&r") : QStringLiteral("&x"));
    EXPECT_EQ(r.ly->text(), f.polar ? QStringLiteral("&phi") : QStringLiteral("&y"));
    // At least as wide as given, wider where "[ konstant ]" needs it.
    EXPECT_GE(r.cAbsolutY->width(), f.polar ? 67 : 76);
    // Going polar checks the y range radio.
    if (f.polar) {
      EXPECT_TRUE(r.rAbsolutYBereich->isChecked());
    }
  }
}

// Leaving a pixel offset resets the factor to 1.000. Leaving a plain factor keeps it.
TEST_F(frPunktverbindung, PixelVerlassenSetztFaktorZurueck) {
  TfrPunktverbindung& r = *rahmen;
  r.babsolut->click();
  // Typing the offset entry turns the caption to "&Pixel:".
  Eintippen(r.cAbsolutX, QStringLiteral("[ Versatz ]"));
  EXPECT_EQ(r.labsolutfaktorx->text(), QStringLiteral("&Pixel:"));
  r.eAbsolutFaktorX->setText(QStringLiteral("37.000"));
  // Pixel to variable: the caption returns to "Fak&tor:" and 37.000 becomes 1.000.
  Eintippen(r.cAbsolutX, QStringLiteral("x"));
  EXPECT_EQ(r.labsolutfaktorx->text(), QStringLiteral("Fak&tor:"));
  EXPECT_EQ(r.eAbsolutFaktorX->text(), QStringLiteral("1.000"));
  // A factor that was no pixel offset stays.
  r.eAbsolutFaktorX->setText(QStringLiteral("2.500"));
  // Variable to variable: the caption does not change, so 2.500 stays.
  Eintippen(r.cAbsolutX, QStringLiteral("v"));
  EXPECT_EQ(r.eAbsolutFaktorX->text(), QStringLiteral("2.500"));
}

// In the relative group each factor follows only its own axis: a variable shows it, "[ 0 ]" or
// empty text hides it.
TEST_F(frPunktverbindung, RelativeFaktorenFolgenIhrerAchse) {
  TfrPunktverbindung& r = *rahmen;
  r.brelativ->click();
  struct Fall {
    QString dx, dy;
    bool faktorDx, faktorDy;
  };
  const Fall faelle[] = {
      {"x", "[ 0 ]", true, false}, {"[ 0 ]", "y", false, true}, {"", "", false, false}};
  // The cases run on one frame in sequence, so each one also checks that the last is undone. Dx is
  // shown for "x", then hidden again for "[ 0 ]".
  for (const Fall& f : faelle) {
    Eintippen(r.cRelativDx, f.dx);
    Eintippen(r.cRelativDy, f.dy);
    EXPECT_EQ(Sichtbar(r.lRelativFaktorDx), f.faktorDx);
    EXPECT_EQ(Sichtbar(r.eRelativFaktorDx), f.faktorDx);
    EXPECT_EQ(Sichtbar(r.lRelativFaktorDy), f.faktorDy);
    EXPECT_EQ(Sichtbar(r.eRelativFaktorDy), f.faktorDy);
  }
  // Shown, never editable.
  for (QWidget* w :
       {static_cast<QWidget*>(r.lRelativFaktorDx), static_cast<QWidget*>(r.eRelativFaktorDx),
        static_cast<QWidget*>(r.lRelativFaktorDy), static_cast<QWidget*>(r.eRelativFaktorDy)})
    EXPECT_FALSE(w->isEnabled());
  // The relative factor shows two decimals, where the absolute factors show three.
  EXPECT_EQ(r.eRelativFaktorDx->text(), QStringLiteral("1.00"));
}

// Each "wie" radio hides the other while checked. Checking another range radio brings it back.
TEST_F(frPunktverbindung, WieKnoepfeVerbergenEinander) {
  TfrPunktverbindung& r = *rahmen;
  r.babsolut->click();
  r.rAbsolutXWieY->click();
  EXPECT_FALSE(Sichtbar(r.rAbsolutYWieX));
  r.rAbsolutXBereich->click();
  EXPECT_TRUE(Sichtbar(r.rAbsolutYWieX));
  r.rAbsolutYWieX->click();
  EXPECT_FALSE(Sichtbar(r.rAbsolutXWieY));
  // Choosing an in-window checks "in", which brings "wie y" back.
  r.cAbsolutYInChange();
  EXPECT_TRUE(r.rAbsolutYIn->isChecked());
  EXPECT_TRUE(Sichtbar(r.rAbsolutXWieY));
}

// Relative zero point shows the four reference controls; setting an absolute one unchecks it and
// hides them. Waehlen acts as relative and also shows the delete button; delete hides them again.
TEST_F(frPunktverbindung, NullpunktKnoepfe) {
  TfrPunktverbindung& r = *rahmen;
  r.babsolut->click();
  const std::vector<QWidget*> bezug = {r.labsolutrelnullpunkt, r.cAbsolutRelNullpunkt,
                                       r.lAbsolutRelNullpunktPunkt, r.cAbsolutRelNullpunktPunkt};
  r.bAbsolutRelNullpunkt->click();
  EXPECT_TRUE(r.bAbsolutRelNullpunkt->isChecked());
  for (QWidget* w : bezug) EXPECT_TRUE(Sichtbar(w));
  r.bAbsolutAbsNullpunktSetzen->click();
  EXPECT_FALSE(r.bAbsolutRelNullpunkt->isChecked());
  for (QWidget* w : bezug) EXPECT_FALSE(Sichtbar(w));
  // Hidden by hand first, so the check below proves that Waehlen shows it itself.
  r.bAbsolutNullpunktLoeschen->hide();
  r.bAbsolutWaehlen->click();
  EXPECT_TRUE(r.bAbsolutRelNullpunkt->isChecked());
  EXPECT_FALSE(r.bAbsolutAbsNullpunktSetzen->isChecked());
  for (QWidget* w : bezug) EXPECT_TRUE(Sichtbar(w));
  EXPECT_TRUE(Sichtbar(r.bAbsolutNullpunktLoeschen));
  r.bAbsolutNullpunktLoeschen->click();
  EXPECT_FALSE(r.bAbsolutRelNullpunkt->isChecked());
  for (QWidget* w : bezug) EXPECT_FALSE(Sichtbar(w));
}

// The axis lists show "[ konstant ]" whole, in either coordinate system, and no control of the
// group lies over another.
TEST_F(frPunktverbindung, AchsenlistenZeigenIhrenTextGanzUndNichtsUeberlappt) {
  // Three variables, so the axis lists hold entries beyond the constant.
  Arbeitsliste({"x", "v[2]", "w"});
  TfrPunktverbindung& r = *rahmen;
  // nullptr: the frame fills its lists with no scale list.
  r.VerbindungslistenFuellen(fenster.liste, nullptr);
  r.babsolut->click();
  // Shows the four reference controls, so they take part in the overlap check.
  r.bAbsolutRelNullpunkt->click();
  for (QRadioButton* system : {r.rPolar, r.rKartesisch}) {
    SCOPED_TRACE(system->text().toStdString());
    system->click();
    for (QComboBox* achse : {r.cAbsolutX, r.cAbsolutY})
      achse->setEditText(QString::fromUtf8(Konstant.data(), Konstant.size()));
    // Lets pending layout and resize events run before clipping and geometry are measured.
    QApplication::processEvents();
    for (const std::string& zeile : qubtest::clippedTexts(r)) {
      if (zeile.rfind("QGroupBox", 0) == 0) continue;  // their captions' blanks, as above
      ADD_FAILURE() << zeile;
    }
    std::vector<QWidget*> teile;
    // Only the group's direct, visible children. Nested widgets report geometry in their own
    // parent's coordinates and would not compare.
    for (QWidget* w : r.xabsolut->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) teile.push_back(w);
    // Each unordered pair once; any intersection fails, naming both controls.
    for (std::size_t i = 0; i < teile.size(); ++i)
      for (std::size_t j = i + 1; j < teile.size(); ++j)
        EXPECT_FALSE(teile[i]->geometry().intersects(teile[j]->geometry()))
            << teile[i]->metaObject()->className() << " " << teile[i]->objectName().toStdString()
            << " / " << teile[j]->metaObject()->className() << " "
            << teile[j]->objectName().toStdString();
  }
}

// Clicking the label toggles the alternative scaling box and shows the "wie" list with an entry
// picked from the axis text.
TEST_F(frPunktverbindung, AlternativeSkalierungUeberIhrLabel) {
  Arbeitsliste({"x", "v[2]", "w"});
  TfrPunktverbindung& r = *rahmen;
  r.VerbindungslistenFuellen(fenster.liste, nullptr);
  r.babsolut->click();
  struct Fall {
    QString achse;
    QString gewaehlt;
  };
  // The work list yields x, v, w. "v[2]=4" picks "v", the name before its index; "W" picks "w", so
  // case does not matter; an unknown name falls back to "x", the first entry.
  const Fall faelle[] = {{"v[2]=4", "v"}, {"W", "w"}, {"unbekannt", "x"}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.achse.toStdString());
    Eintippen(r.cAbsolutX, fall.achse);
    ASSERT_TRUE(Sichtbar(r.lAbsolutAlternativeSkalierungX));
    // Index 2 ("w") is preset, so each expected entry shows that the click chose it rather than
    // keeping the old one.
    r.cAbsolutXWie->setCurrentIndex(2);
    QTest::mouseClick(r.lAbsolutAlternativeSkalierungX, Qt::LeftButton);
    EXPECT_TRUE(r.cAbsolutAlternativeSkalierungX->isChecked());
    EXPECT_TRUE(Sichtbar(r.cAbsolutXWie));
    EXPECT_EQ(r.cAbsolutXWie->currentText(), fall.gewaehlt);
    // A second click unticks the box and hides the list.
    QTest::mouseClick(r.lAbsolutAlternativeSkalierungX, Qt::LeftButton);
    EXPECT_FALSE(r.cAbsolutAlternativeSkalierungX->isChecked());
    EXPECT_FALSE(Sichtbar(r.cAbsolutXWie));
  }
  // The y label works alike; polar coordinates clear and hide the y box.
  Eintippen(r.cAbsolutY, QStringLiteral("w"));
  QTest::mouseClick(r.lAbsolutAlternativeSkalierungY, Qt::LeftButton);
  EXPECT_TRUE(r.cAbsolutAlternativeSkalierungY->isChecked());
  EXPECT_EQ(r.cAbsolutYWie->currentText(), QStringLiteral("w"));
  // Polar mode unticks and hides the y box and its list.
  r.rPolar->click();
  EXPECT_FALSE(r.cAbsolutAlternativeSkalierungY->isChecked());
  EXPECT_FALSE(Sichtbar(r.cAbsolutAlternativeSkalierungY));
  EXPECT_FALSE(Sichtbar(r.cAbsolutYWie));
}

// The factor edits take only number keys. Typing "-1,5e+2.x" gives "-1.5+2.": the comma becomes a
// point, and 'e' and 'x' are dropped.
TEST_F(frPunktverbindung, FaktorfelderNehmenNurZahlentasten) {
  TfrPunktverbindung& r = *rahmen;
  r.babsolut->click();
  // The clipboard holds "99", so an accepted Ctrl+V would visibly change the text.
  QApplication::clipboard()->setText(QStringLiteral("99"));
  for (QLineEdit* e :
       {r.eAbsolutFaktorX, r.eAbsolutFaktorY, r.eRelativFaktorDx, r.eRelativFaktorDy}) {
    e->setEnabled(
        true);  // the relative ones are disabled for good; the filter is theirs all the same
    // Enabled and shown, so the key events reach the edit at all.
    e->show();
    e->clear();
    QTest::keyClicks(e, QStringLiteral("-1,5e+2.x"));
    // The paste must be refused, leaving the typed text unchanged.
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), QStringLiteral("-1.5+2."));
    // Backspace passes the filter and removes the trailing point.
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("-1.5+2"));
    // Drops are off too, so nothing can enter the edit that way.
    EXPECT_FALSE(e->acceptDrops());
  }
}

TEST_F(frPunktverbindung, ListenAusArbeitslisteUndFenster) {
  // The bytes the case below calls "bytes without a character". The expected name is their cp1252
  // conversion, so the reader must keep such bytes, not drop them.
  const std::string undefiniert = "\x81\x8D\x8F\x90\x9D";
  struct Fall {
    const char* name;
    bool vonBereichsgrenzen;
    const char* dwk;  // nullptr: no file
    Namen variablen;
  };
  // A name of 310 characters; the expected entry is "langername" plus ten x, so names are cut to
  // 20 characters.
  const std::string lang = "langername" + std::string(300, 'x');
  const std::string undef = "Satz\r\n" + undefiniert + "abc\r\n";
  const std::string langeDatei = "Satz\r\n" + lang + "\r\n";
  // The first line of temp.dwk is never a name. "y=5" gives "y", since text from '=' is cut, and
  // the range-limit variables x, v[2], w come out as x, v, w.
  const Fall faelle[] = {
      {"no temp.dwk", false, nullptr, {}},
      {"written by the range limits", true, nullptr, {"x", "v", "w"}},
      {"empty", false, "", {}},
      {"only its first line", false, "Standard\r\n", {}},
      {"short lines", false, "Standard\r\nab\r\ny=5\r\n", {"ab", "y"}},
      {"a line far longer", false, langeDatei.c_str(), {"langernamexxxxxxxxxx"}},
      {"bytes without a character",
       false,
       undef.c_str(),
       {platform::cp1252::toUtf8(undefiniert + "abc")}},
  };
  Element(12, "Linie 1");  // the edited element itself
  Element(30, "Schieber");
  Element(26, "RV");
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // A file left by the previous case is removed. The result is ignored because the file may not
    // exist.
    std::remove(PfadTempDwk.c_str());
    if (fall.vonBereichsgrenzen) Arbeitsliste({"x", "v[2]", "w"});
    if (fall.dwk) qubtest::writeFile(PfadTempDwk, fall.dwk);
    rahmen = std::make_unique<TfrPunktverbindung>();
    TfrPunktverbindung& r = *rahmen;
    // A local box as the scale list, so its filling can be checked.
    QComboBox skala;
    r.VerbindungslistenFuellen(fenster.liste, &skala);
    // The axis lists lead with "[ konstant ]" and the relative lists with "[ 0 ]", then the
    // variables in file order. The "wie" lists hold only the variables and are hidden when there
    // are none.
    Namen achse = {"[ konstant ]"}, relativ = {"[ 0 ]"};
    achse.insert(achse.end(), fall.variablen.begin(), fall.variablen.end());
    relativ.insert(relativ.end(), fall.variablen.begin(), fall.variablen.end());
    EXPECT_EQ(Eintraege(r.cAbsolutX), achse);
    EXPECT_EQ(Eintraege(r.cAbsolutY), achse);
    EXPECT_EQ(Eintraege(r.cRelativDx), relativ);
    EXPECT_EQ(Eintraege(r.cRelativDy), relativ);
    EXPECT_EQ(Eintraege(r.cAbsolutXWie), fall.variablen);
    EXPECT_EQ(Eintraege(r.cAbsolutYWie), fall.variablen);
    EXPECT_EQ(Sichtbar(r.cAbsolutXWie), !fall.variablen.empty());
    EXPECT_EQ(Sichtbar(r.cAbsolutYWie), !fall.variablen.empty());
    EXPECT_TRUE(Sichtbar(r.cAbsolutX));
    // No graph window, no bar display: the in-window choice is hidden on both axes.
    for (QWidget* w : {static_cast<QWidget*>(r.cAbsolutXIn), static_cast<QWidget*>(r.cAbsolutYIn),
                       static_cast<QWidget*>(r.rAbsolutXIn), static_cast<QWidget*>(r.rAbsolutYIn)})
      EXPECT_FALSE(Sichtbar(w));
    // With no in-window element, the in-list's current index maps to element 0.
    EXPECT_EQ(InFensterlistenElement(fenster.liste, r.cAbsolutXIn->currentIndex()), 0);
    // The edited element is in its own lists; the slider in none.
    EXPECT_EQ(Eintraege(r.cNachlaeuferElement), (Namen{"Linie 1", "RV"}));
    EXPECT_EQ(Eintraege(r.cAbsolutRelNullpunkt), (Namen{"Linie 1", "RV"}));
    // The first element is preselected.
    EXPECT_EQ(r.cNachlaeuferElement->currentIndex(), 0);
    // The scale list leads with "[ keines ]", then the same elements, and is shown.
    EXPECT_EQ(Eintraege(&skala), (Namen{"[ keines ]", "Linie 1", "RV"}));
    EXPECT_EQ(skala.currentIndex(), 0);
    EXPECT_TRUE(Sichtbar(&skala));
  }
}

TEST_F(frPunktverbindung, FensterMitGraphUndBalken) {
  // Balken, Graph and Anzeige are the element names this test then expects in its lists.
  Element(33, "Balken");
  Element(31, "Graph");
  Element(29, "Anzeige");
  TfrPunktverbindung& r = *rahmen;
  QComboBox skala;
  r.VerbindungslistenFuellen(fenster.liste, &skala);
  // Both in-lists hold Balken and Graph in list order; Anzeige is left out.
  EXPECT_EQ(Eintraege(r.cAbsolutXIn), (Namen{"Balken", "Graph"}));
  EXPECT_EQ(Eintraege(r.cAbsolutYIn), (Namen{"Balken", "Graph"}));
  for (QWidget* w : {static_cast<QWidget*>(r.cAbsolutXIn), static_cast<QWidget*>(r.cAbsolutYIn),
                     static_cast<QWidget*>(r.rAbsolutXIn), static_cast<QWidget*>(r.rAbsolutYIn)})
    EXPECT_TRUE(Sichtbar(w));
  // Only the graph serves as zero-point reference.
  EXPECT_EQ(Eintraege(r.cAbsolutRelNullpunkt), (Namen{"Graph"}));
  // No element qualifies for the follower list, so it is empty and hidden.
  EXPECT_TRUE(Eintraege(r.cNachlaeuferElement).empty());
  EXPECT_FALSE(Sichtbar(r.cNachlaeuferElement));
  EXPECT_FALSE(Sichtbar(&skala));  // "[ keines ]" alone
  // A graph window's zero-point points are the x assignments of the moment.
  r.cAbsolutXGraph->addItems({QStringLiteral("t -> x"), QStringLiteral("t -> v")});
  // Copies the current x-assignment entries, in order, into the zero-point point list.
  r.RelNullpunktPunkteFuellen(31);
  EXPECT_EQ(Eintraege(r.cAbsolutRelNullpunktPunkt), (Namen{"t -> x", "t -> v"}));
  // A new fill empties the assignment lists.
  r.VerbindungslistenFuellen(fenster.liste, nullptr);
  EXPECT_EQ(r.cAbsolutXGraph->count(), 0);
}

// A row vector's points are P1 to P3. Punktcode maps a list index to a code that differs from the
// position (P2 → 2, P3 → 1), and Punkteintrag maps a code back to its index.
TEST_F(frPunktverbindung, ReihenvektorAlsZiel) {
  TfrPunktverbindung& r = *rahmen;
  r.NachlaeuferPunkteFuellen(etReihenvektor);
  ASSERT_EQ(Eintraege(r.cNachlaeuferPunkt), (Namen{"P1", "P2", "P3"}));
  EXPECT_EQ(Punktcode(etReihenvektor, r.cNachlaeuferPunkt->findText(QStringLiteral("P2"))), 2);
  EXPECT_EQ(Punktcode(etReihenvektor, r.cNachlaeuferPunkt->findText(QStringLiteral("P3"))), 1);
  r.RelNullpunktPunkteFuellen(etReihenvektor);
  EXPECT_EQ(r.cAbsolutRelNullpunktPunkt->itemText(Punkteintrag(etReihenvektor, 2)),
            QStringLiteral("P2"));
  // A text element has only P1, and the refill replaces the three earlier entries.
  r.NachlaeuferPunkteFuellen(etText);
  EXPECT_EQ(Eintraege(r.cNachlaeuferPunkt), (Namen{"P1"}));
}

TEST_F(frPunktverbindung, SeiteNachSichtbarerGruppe) {
  QDialog dialog;
  QTabWidget seiten(&dialog);
  TfrPunktverbindung& r = *rahmen;
  // Checked beforehand; SeiteZeigen must uncheck it.
  r.bNachlaeuferElementnamenZeigen->setChecked(true);
  r.bnachlaeufer->click();
  r.SeiteZeigen(seiten, dialog);
  // The page width follows the right edge of the visible group, measured from Gruppenlinks, plus
  // 116. The height is the frame's height plus 28, but never under 258.
  const int schmal = r.xnachlaeufer->geometry().right() + 1 - Gruppenlinks + 116;
  EXPECT_EQ(seiten.size(), QSize(schmal, std::max(258, r.height() + 28)));
  // The dialog adds 16 to the page width and 76 to its height.
  EXPECT_EQ(dialog.size(), QSize(schmal + 16, seiten.height() + 76));
  EXPECT_FALSE(r.bNachlaeuferElementnamenZeigen->isChecked());
  r.babsolut->click();
  // After the kind changes, SeiteAnpassen refits the page and dialog to the wider absolute group,
  // keeping the height relation.
  r.SeiteAnpassen(seiten, dialog);
  const int breit = r.xabsolut->geometry().right() + 1 - Gruppenlinks + 116;
  EXPECT_EQ(seiten.width(), breit);
  EXPECT_EQ(dialog.width(), breit + 16);
  EXPECT_EQ(seiten.height() + 76, dialog.height());
  EXPECT_GE(breit, 512 + 116);
}

TEST_F(frPunktverbindung, GlyphenSindDieMarkenDesAusgabefensters) {
  Tgedit* f = Fenster();
  struct Fall {
    QToolButton* knopf;
    std::uint8_t art;
  };
  TfrPunktverbindung& r = *rahmen;
  // RelativZu has the same mark as Absolut.
  const Fall faelle[] = {{r.bfixiert, vaFixiert},         {r.brelativ, vaRelativ},
                         {r.babsolut, vaAbsolut},         {r.bRelativZu, vaAbsolut},
                         {r.bkonstanteform, vaKonstForm}, {r.bnachlaeufer, vaNachlaeufer}};
  const TPunkt p{40, 50};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.knopf->text().toStdString());
    // A white background, so only the mark's pixels differ.
    f->image().fill(Qt::white);
    {
      // The device context lives only in this block and is destroyed before any pixel is read.
      auto dc = f->Leinwand();
      PunktmarkeZeichnen(*dc, f, fall.art, false, "P1", p, false);
    }
    // The icon at 7×7 is compared pixel by pixel against the 7×7 square centred on p, from (37,47)
    // to (43,53).
    const QImage glyphe = fall.knopf->icon().pixmap(QSize(7, 7)).toImage();
    ASSERT_EQ(glyphe.size(), QSize(7, 7));
    int schwarz = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        const auto bildpunkt = f->pixel(p.x - 3 + x, p.y - 3 + y);
        EXPECT_EQ(platform::gdi::fromQRgb(glyphe.pixel(x, y)), bildpunkt) << x << "," << y;
        if (bildpunkt == platform::gdi::color::black) ++schwarz;
      }
    // More than four black pixels, so two blank images cannot pass the comparison.
    EXPECT_GT(schwarz, 4);
  }
}

}  // namespace
}  // namespace qubra
