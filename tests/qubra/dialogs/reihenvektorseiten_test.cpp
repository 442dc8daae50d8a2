// The row vector's pages "P3" and "RV" on the real dialog over a real output window with the
// variables a, b and n in the working list: the count and the chain, the widths held within
// their fields, the colour lists with "andere", the page "Darstellung" following, the binding of
// the tip, the tip picture (assigned, mirrored, exported, a failed assignment, deleted), and a
// row vector from a file with odd values that the dialog shows without writing anything.
#include "qubra/dialogs/reihenvektorseiten.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/real48.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/colorgrid.h"
#include "qubra/dialogs/darstellungsseite.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/dialogs/verbindungsseite.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/files/entpackbudget.h"
#include "qubra/files/lzrw1.h"
#include "qubra/frame/spinedit.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/geditablauf.h"
#include "tests/platform/picture/scheibenbilder.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/output/editierfixture.h"
#include "tests/qubra/runcontrol/tempordnertausch.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace fs = std::filesystem;
using platform::Real48;
using platform::ui::CommonDialogScript;
using platform::ui::FileDialogScript;
using qubtest::Waehlen;

constexpr TFarbe kAnders = RGBFarbe(10, 120, 200);

std::string Lesen(const std::string& datei) {
  std::ifstream ein(datei, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), {}};
}

// The user types into an editable list.
void Tippen(QComboBox* c, const QString& text) {
  // setEditText does not emit textEdited, which Qt emits only for edits made by the user, so the
  // signal is emitted by hand to run whatever is connected to it, just as typing would.
  c->setEditText(text);
  emit c->lineEdit()->textEdited(text);
}

// Same as for the editable list: setText alone leaves textEdited silent, so it is emitted here to
// make the change look typed.
void Tippen(QLineEdit* e, const QString& text) {
  e->setText(text);
  emit e->textEdited(text);
}

// The colour of the glyph's middle.
TFarbe Glyphfarbe(const QToolButton* b) {
  // Renders the button's icon at the button's icon size and samples the centre pixel, so the check
  // holds only if the colour glyph covers the middle of the icon; the QRgb is turned back into a
  // TFarbe for comparison with element fields.
  const QImage g = b->icon().pixmap(b->iconSize()).toImage();
  return platform::gdi::fromQRgb(g.pixel(g.width() / 2, g.height() / 2));
}

// Each test opens the real properties form over the fixture's output window, so SetUp must
// register the Darstellung, Verbindung and Reihenvektor parts into one list before the form is
// built from it, and the colour dialog is created on that form afterwards.
class Reihenvektorseiten : public qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    TEigenschaftenteile teile;
    DarstellungsseiteEintragen(teile);
    VerbindungsseitenEintragen(teile);
    ReihenvektorseitenEintragen(teile);
    EigenschaftenformAnlegen(*form, teile);
    FarbdialogAnlegen(*form);
    f = Fenster();
    std::vector<std::string> zeilen;
    // One data-file line per variable a, b and n; these names are what the P3 page's lists offer
    // and what the binding tests choose or type.
    for (const char* v : {"a", "b", "n"}) zeilen.push_back(qubtest::datZeile(v, "", "0", "10"));
    qubtest::writeFile(PfadTempDat, qubtest::datMit(zeilen));
    // ASSERT inside SetUp ends the test before its body runs if the working list cannot be
    // written.
    ASSERT_TRUE(ArbeitslisteSchreiben());
  }
  void TearDown() override {
    // The scripted common and file dialogs are cleared after the base teardown so queued answers
    // and recorded calls never reach the next test; the form pointer must be null by then, which
    // shows the dialog was torn down.
    Editierfixture::TearDown();
    CommonDialogScript::clear();
    FileDialogScript::clear();
    EXPECT_EQ(eigenschaftenform, nullptr);
  }

  // P3 is set after construction and EndpunkteUebertragen is called so the items are laid out with
  // it; the window's element list takes the pointer, and the tests release it with AlleFreigeben
  // or Loeschen so each case starts with one row vector.
  TReihenvektor* Reihe() {
    auto* r = new TReihenvektor({60, 200}, {60, 160}, FarbeSchwarz, FarbeWeiss, false, f);
    r->Name = "R";
    r->P3 = {300, 200};
    r->EndpunkteUebertragen();
    f->Elemente().Hinzufuegen(r);
    return r;
  }
  // Opens the row vector's properties on page "RV" (or `seite`) and runs `bedienen`; cancelled
  // afterwards unless `bedienen` pressed OK.
  void Oeffnen(TReihenvektor& r, const std::function<void(Teigenschaftenform&)>& bedienen,
               TSeite seite = sReihenvektor) {
    // The page is made current before `bedienen` runs, so the widgets it drives belong to the page
    // on show, as they would for a user.
    qubtest::EigenschaftenBedienen(*f, r, 0, [&](Teigenschaftenform& d) {
      d.pceigenschaften->setCurrentWidget(d.Seite(seite));
      bedienen(d);
    });
  }
  // Returns the part registered under sReihenvektor, cast to its page type; P3 and Darstellung
  // below do the same for their keys.
  static TReihenvektorseite& RV(Teigenschaftenform& d) {
    return *dynamic_cast<TReihenvektorseite*>(d.Teil(sReihenvektor));
  }
  static TRVP3seite& P3(Teigenschaftenform& d) { return *dynamic_cast<TRVP3seite*>(d.Teil(sRVP3)); }
  static TDarstellungsseite& Darstellung(Teigenschaftenform& d) {
    return *dynamic_cast<TDarstellungsseite*>(d.Teil(sDarstellung));
  }

  // A picture of 3 x 2 pixels of six colours in the program folder.
  void SpitzenbildAnlegen() {
    // Six distinct colours let each mirror step be identified by the one pixel at (0, 0).
    original = QImage(3, 2, QImage::Format_RGB32);
    const QRgb farben[] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                           qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    // Pixel i goes to column i % 3 and row i / 3; for example i = 4 lands at (1, 1) and holds
    // cyan.
    for (int i = 0; i < 6; ++i) original.setPixel(i % 3, i / 3, farben[i]);
    quelle = Programmverzeichnis + "/spitze.bmp";
    // ASSERT here ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test as well.
    ASSERT_TRUE(original.save(QString::fromStdString(quelle), "BMP"));
  }
  static QRgb Pixel(const TReihenvektor& r, int x, int y) {
    // The alpha byte is masked off so a picture read back from BMP and the picture made in memory
    // are compared by RGB alone.
    return r.Spitzenbild.image().pixel(x, y) & 0xFFFFFF;
  }
  QRgb Original(int x, int y) const { return original.pixel(x, y) & 0xFFFFFF; }
  // True only if all six picture controls are visible; one hidden control makes it false, so
  // EXPECT_FALSE on it shows that at least one is hidden, not that all are.
  static bool Bildsteuerung(const TReihenvektorseite& s) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             s.bRVBitmapLoeschen, s.bRVBitmapExportieren, s.bRVHorizontalGespiegelt,
             s.bRVVertikalGespiegelt, s.lRVBitmapXUrsprung, s.eRVBitmapYUrsprung})
      if (w->isHidden()) return false;
    return true;
  }

  // The output window of the fixture; the original picture and its saved path are kept beside it
  // for the tip-picture tests.
  Tgedit* f = nullptr;
  QImage original;
  std::string quelle;
};

// ---- Count and chain ----

TEST_F(Reihenvektorseiten, AnzahlAusDemEingegebenenText) {
  struct Fall {
    const char* text;
    std::size_t anzahl;
  };
  // From six vectors: a number is held within 1 to 250; 0 and a name keep the count, as does a
  // number too long for an integer.
  const Fall faelle[] = {{"300", 250}, {"0", 6}, {"-5", 1},
                         {"n", 6},     {"9", 9}, {"12345678901234567890", 6}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.text);
    TReihenvektor* r = Reihe();
    Oeffnen(*r, [&](Teigenschaftenform& d) {
      TReihenvektorseite& s = RV(d);
      // A new row vector shows a count of 4.
      EXPECT_EQ(s.cRVAnzahl->currentText(), QStringLiteral("4"));
      Tippen(s.cRVAnzahl, QStringLiteral("6"));
      ASSERT_EQ(r->ElementAnzahl(), 6u);
      Tippen(s.cRVAnzahl, QString::fromLatin1(fall.text));
      EXPECT_EQ(r->ElementAnzahl(), fall.anzahl);
      EXPECT_EQ(r->Anzahl, fall.anzahl);
      EXPECT_EQ(r->AnzahlText, fall.text);
      // Without chain the first vector ends in the point labelled "P3".
      EXPECT_EQ(r->Items[0].Spitze.Position, r->P2);
      d.bok->click();
    });
    // The count typed before OK must still hold once the dialog has closed.
    EXPECT_EQ(r->ElementAnzahl(), fall.anzahl);
    // All elements are released so the next case again has a single row vector.
    f->Elemente().AlleFreigeben();
  }
}

TEST_F(Reihenvektorseiten, KetteBautDieReiheNeuAuf) {
  // With "n" the name keeps the count of 5 typed just before, so both cases build a chain of five.
  for (const char* anzahl : {"5", "n"}) {
    SCOPED_TRACE(anzahl);
    TReihenvektor* r = Reihe();
    Oeffnen(*r, [&](Teigenschaftenform& d) {
      TReihenvektorseite& s = RV(d);
      Tippen(s.cRVAnzahl, QStringLiteral("5"));
      Tippen(s.cRVAnzahl, QString::fromLatin1(anzahl));
      // The resulting-vector box stays hidden while there is no chain.
      EXPECT_TRUE(s.cRVResVektor->isHidden());
      s.cRVVektorkette->click();
      EXPECT_EQ(r->Vektorkette, 1);
      ASSERT_EQ(r->ElementAnzahl(), 5u);
      // Head to tail from P1.
      EXPECT_EQ(r->Items[0].Fuss.Position, r->P1);
      // Each later vector must start at the previous vector's tip.
      for (std::size_t k = 1; k < 5; ++k)
        EXPECT_EQ(r->Items[k].Fuss.Position, r->Items[k - 1].Spitze.Position) << k;
      // The resulting vector's box shows with the chain, its width and colour with the box.
      EXPECT_FALSE(s.cRVResVektor->isHidden());
      // The width list stays hidden until the resulting-vector box is ticked.
      EXPECT_TRUE(s.cRVResVektorBreite->isHidden());
      s.cRVResVektor->click();
      EXPECT_EQ(r->ResVektor, 1);
      for (QWidget* w : std::initializer_list<QWidget*>{s.cRVResVektorBreite, s.cRVResVektorFarbe,
                                                        s.bRVResVektorFarbe})
        EXPECT_FALSE(w->isHidden());

      // A second click turns the chain off, and the row is laid out side by side again.
      s.cRVVektorkette->click();
      EXPECT_EQ(r->Vektorkette, 0);
      ASSERT_EQ(r->ElementAnzahl(), 5u);
      EXPECT_EQ(r->Items[0].Spitze.Position, r->P2);
      // Side by side from P1 to P3 again.
      EXPECT_EQ(r->Items[0].Fuss.Position, r->P1);
      EXPECT_EQ(r->Items[4].Fuss.Position, r->P3);
      for (QWidget* w : std::initializer_list<QWidget*>{s.cRVResVektor, s.cRVResVektorBreite,
                                                        s.cRVResVektorFarbe})
        EXPECT_TRUE(w->isHidden());
      // The two lines' controls follow their boxes.
      EXPECT_TRUE(s.cRVSSBreite->isHidden());
      // The width list for the tip-to-tip line shows only once that box is ticked; the
      // foot-to-foot colour stays hidden until its own box is clicked.
      s.cRVSpitzeZuSpitze->click();
      EXPECT_EQ(r->SpitzeZuSpitze, 1);
      EXPECT_FALSE(s.cRVSSBreite->isHidden());
      EXPECT_TRUE(s.cRVFFFarbe->isHidden());
      s.cRVFussZuFuss->click();
      EXPECT_FALSE(s.bRVFFFarbe->isHidden());
      d.bok->click();
    });
    f->Elemente().AlleFreigeben();
  }
}

// ---- Widths ----

TEST_F(Reihenvektorseiten, BreitenBleibenImFeld) {
  struct Fall {
    const char* name;
    // A pointer to member picks the page's list for each case, and `feld` reads the element field
    // it writes, so a single loop covers all four widths.
    QComboBox* TReihenvektorseite::*liste;
    QString text;
    std::function<int(const TReihenvektor&)> feld;
    int erwartet;
  };
  const auto linie = [](const TReihenvektor& r) { return int{r.Linienbreite}; };
  const auto ss = [](const TReihenvektor& r) { return int{r.SSBreite}; };
  const auto ff = [](const TReihenvektor& r) { return int{r.FFBreite}; };
  const auto res = [](const TReihenvektor& r) { return int{r.ResBreite}; };
  // The line width is held within 0 to 255, the tip-to-tip and foot-to-foot widths within 0 to
  // 32767, and the resulting width bottoms at 0; text that is no integer, such as "+", gives 0.
  // Note that a count of "-5" gives 1, but a width of "-5" gives 0.
  const Fall faelle[] = {
      {"line 300", &TReihenvektorseite::CRVBreite, "300", linie, 255},
      {"line -5", &TReihenvektorseite::CRVBreite, "-5", linie, 0},
      {"line 12", &TReihenvektorseite::CRVBreite, "12", linie, 12},
      {"line, no integer", &TReihenvektorseite::CRVBreite, "+", linie, 0},
      {"tip to tip 40000", &TReihenvektorseite::cRVSSBreite, "40000", ss, 32767},
      {"tip to tip -5", &TReihenvektorseite::cRVSSBreite, "-5", ss, 0},
      {"foot to foot 40000", &TReihenvektorseite::cRVFFBreite, "40000", ff, 32767},
      {"foot to foot 7", &TReihenvektorseite::cRVFFBreite, "7", ff, 7},
      {"resulting -40000", &TReihenvektorseite::cRVResVektorBreite, "-40000", res, 0},
      {"resulting 300", &TReihenvektorseite::cRVResVektorBreite, "300", res, 300},
  };
  TReihenvektor* r = Reihe();
  Oeffnen(*r, [&](Teigenschaftenform& d) {
    TReihenvektorseite& s = RV(d);
    // The width list starts its items at "0", and a new row vector shows a width of 1.
    EXPECT_EQ(s.CRVBreite->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(s.CRVBreite->currentText(), QStringLiteral("1"));
    // All cases run in one dialog, one after another; each typed text replaces the last, so each
    // result depends only on its own text.
    for (const Fall& fall : faelle) {
      SCOPED_TRACE(fall.name);
      Tippen(s.*fall.liste, fall.text);
      EXPECT_EQ(fall.feld(*r), fall.erwartet);
    }
    d.bok->click();
  });
}

TEST_F(Reihenvektorseiten, DarstellungFolgtBreiteUndFarbe) {
  TReihenvektor* r = Reihe();
  Oeffnen(*r, [&](Teigenschaftenform& d) {
    TReihenvektorseite& s = RV(d);
    TDarstellungsseite& dar = Darstellung(d);
    dar.bliniendicke->click();
    // The Darstellung page works on the same width list object as the row vector page, not on a
    // copy.
    EXPECT_EQ(dar.CRVBreite, s.CRVBreite);
    struct Fall {
      QString breite;
      bool breitenzeile, stilzeile;
      int knopf;
    };
    // A width of 7 hides both the width row and the style row; 2 shows the width row with button 2
    // checked; 1 shows both rows with button 1 checked. A knopf of -1 skips the button check.
    for (const Fall& fall :
         {Fall{"7", false, false, -1}, Fall{"2", true, false, 2}, Fall{"1", true, true, 1}}) {
      SCOPED_TRACE(fall.breite.toStdString());
      Tippen(s.CRVBreite, fall.breite);
      EXPECT_EQ(!dar.bliniendicke->isHidden(), fall.breitenzeile);
      EXPECT_EQ(!dar.blinienart->isHidden(), fall.stilzeile);
      if (fall.knopf >= 0) {
        EXPECT_EQ(dar.Breitenknoepfe->checkedId(), fall.knopf);
      }
    }
    // The width row was hidden while pressed: the colour row took its place.
    EXPECT_TRUE(dar.blinienfarbe->isChecked());
    // Picking "rot" in the list must reach the element, the Darstellung colour grid and both
    // colour glyphs.
    Waehlen(s.cRVFarbe, QStringLiteral("rot"));
    EXPECT_EQ(r->Linienfarbe, FarbeRot);
    EXPECT_EQ(dar.cgfarbe->selectedIndex(), ColorGrid::indexOf(FarbeRot));
    EXPECT_EQ(Glyphfarbe(dar.blinienfarbe), FarbeRot);
    EXPECT_EQ(Glyphfarbe(s.bRVFarbe), FarbeRot);
    // A dashed line hides the wide widths and the row vector's width list.
    d.pceigenschaften->setCurrentWidget(d.Seite(sDarstellung));
    dar.blinienart->click();
    dar.bdash->click();
    // A dashed line hides the row vector's width list, and choosing solid shows it again.
    EXPECT_TRUE(s.CRVBreite->isHidden());
    dar.bsolid->click();
    EXPECT_FALSE(s.CRVBreite->isHidden());
    d.bok->click();
  });
}

// Back on the page by its tab, the focus returns to the width box the user left there, and the
// page shows the width the page "Darstellung" set meanwhile: the caret after it, nothing selected,
// so a digit typed goes on after the width.
TEST_F(Reihenvektorseiten, BreiteNachDemSeitenwechselMitDerSchreibmarkeDahinter) {
  TReihenvektor* r = Reihe();
  Oeffnen(*r, [&](Teigenschaftenform& d) {
    // Without a window manager the main window may keep the focus from the modal dialog.
    ASSERT_TRUE(qubtest::waitFor([&] {
      // Retries activateWindow until the dialog is the active window, so the focus checks below
      // hold without a window manager.
      if (QApplication::activeWindow() == &d) return true;
      d.activateWindow();
      return false;
    }));
    TReihenvektorseite& s = RV(d);
    TDarstellungsseite& dar = Darstellung(d);
    QTabBar* reiter = d.pceigenschaften->tabBar();
    // Clicks the tab's centre with a real mouse event, so the tab bar's own handling runs, then
    // asserts that the page has changed.
    const auto klicken = [&](TSeite seite) {
      const int i = d.pceigenschaften->indexOf(d.Seite(seite));
      QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(i).center());
      ASSERT_EQ(d.pceigenschaften->currentIndex(), i);
    };
    s.CRVBreite->setFocus(Qt::MouseFocusReason);
    // The caret is put at 0 first, so a caret found at 1 later proves it was moved after the text
    // rather than kept.
    s.CRVBreite->lineEdit()->setCursorPosition(0);
    klicken(sDarstellung);
    ASSERT_FALSE(s.CRVBreite->hasFocus());
    dar.bliniendicke->click();
    // bdick sets the width to 3 while the row vector page is out of view.
    dar.bdick->click();
    ASSERT_EQ(r->Linienbreite, 3);
    klicken(sReihenvektor);
    ASSERT_TRUE(s.CRVBreite->hasFocus());
    EXPECT_EQ(s.CRVBreite->currentText(), QStringLiteral("3"));
    // Position 1 is the length of "3", that is, just after the width, with no selection that a
    // typed key would replace.
    EXPECT_EQ(s.CRVBreite->lineEdit()->cursorPosition(), 1);
    EXPECT_FALSE(s.CRVBreite->lineEdit()->hasSelectedText());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
    // "0" typed after "3" gives 30, which lies within 0 to 255, so the element takes it unchanged.
    EXPECT_EQ(s.CRVBreite->currentText(), QStringLiteral("30"));
    EXPECT_EQ(r->Linienbreite, 30);
    d.bok->click();
  });
}

// ---- Colours ----

TEST_F(Reihenvektorseiten, FarblistenUndAndereFarbe) {
  struct Fall {
    const char* titel;
    QComboBox* TReihenvektorseite::*liste;
    QToolButton* TReihenvektorseite::*knopf;
    // The title is the caption the colour dialog must show for that list; the list, the button and
    // the element field are picked by member pointers.
    TFarbe TReihenvektor::*feld;
  };
  const Fall faelle[] = {
      {"Farbe für Einzelvektor auswählen", &TReihenvektorseite::cRVFarbe,
       &TReihenvektorseite::bRVFarbe, &TReihenvektor::Linienfarbe},
      {"Farbe für resultierenden Vektor auswählen", &TReihenvektorseite::cRVResVektorFarbe,
       &TReihenvektorseite::bRVResVektorFarbe, &TReihenvektor::ResFarbe},
      {"Farbe für Linie von Spitze zu Spitze auswählen", &TReihenvektorseite::cRVSSFarbe,
       &TReihenvektorseite::bRVSSFarbe, &TReihenvektor::SSFarbe},
      {"Farbe für Linie von Fuß zu Fuß auswählen", &TReihenvektorseite::cRVFFFarbe,
       &TReihenvektorseite::bRVFFFarbe, &TReihenvektor::FFFarbe},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.titel);
    TReihenvektor* r = Reihe();
    Oeffnen(*r, [&](Teigenschaftenform& d) {
      TReihenvektorseite& s = RV(d);
      QComboBox* liste = s.*fall.liste;
      TFarbe& farbe = r->*fall.feld;
      Waehlen(liste, QStringLiteral("blau"));
      EXPECT_EQ(farbe, FarbeBlau);
      // "andere", cancelled: the colour stays and the list shows it again.
      CommonDialogScript::clear();
      Waehlen(liste, QStringLiteral("andere"));
      ASSERT_EQ(CommonDialogScript::colorCalls().size(), 1u);
      // The colour dialog is opened with the current colour, blue.
      EXPECT_EQ(CommonDialogScript::colorCalls().back(), FarbeBlau);
      EXPECT_EQ(Farbdialog()->windowTitle(), QString::fromUtf8(fall.titel));
      EXPECT_EQ(farbe, FarbeBlau);
      EXPECT_EQ(liste->currentText(), QStringLiteral("blau"));
      // "andere", a colour outside the palette.
      CommonDialogScript::queueColor(kAnders);
      Waehlen(liste, QStringLiteral("andere"));
      EXPECT_EQ(farbe, kAnders);
      // For a colour outside the palette the list shows its entry at index 8 and the glyph shows
      // the exact colour.
      EXPECT_EQ(liste->currentIndex(), 8);
      EXPECT_EQ(Glyphfarbe(s.*fall.knopf), kAnders);
      // The button with a palette colour: the list selects its entry.
      CommonDialogScript::queueColor(FarbeGruen);
      (s.*fall.knopf)->click();
      EXPECT_EQ(farbe, FarbeGruen);
      EXPECT_EQ(liste->currentText(), QStringLiteral("grün"));
      // Only the single-vector colour is mirrored in the Darstellung colour grid.
      if (fall.liste == &TReihenvektorseite::cRVFarbe) {
        EXPECT_EQ(Darstellung(d).cgfarbe->selectedIndex(), ColorGrid::indexOf(FarbeGruen));
      }
      d.bok->click();
    });
    // After OK the field keeps the last colour chosen, green.
    EXPECT_EQ(r->*fall.feld, FarbeGruen);
    f->Elemente().AlleFreigeben();
  }
}

// ---- Page "P3" ----

TEST_F(Reihenvektorseiten, P3ZeigtDieBindung) {
  struct Fall {
    const char* name;
    std::string x, y;
    std::uint8_t polar;
    QString zeigtX, zeigtY, faktorX;
  };
  // The KonstantEins text is what the lists show for an axis that is unbound or bound to a name
  // not in the working list.
  const QString konstant = QString::fromLatin1(KonstantEins.data(), KonstantEins.size());
  // With "*" both axes show the constant and the factor shows "1" even though XSkala is 2.5; "b"
  // and "17" are shown as they stand with the factor given as "2.500"; an unknown name "zz" and
  // "0" both show the constant, while the factor still shows 2.500.
  const Fall faelle[] = {
      {"unbound", "*", "*", 0, konstant, konstant, "1"},
      {"listed and an integer", "b", "17", 1, "b", "17", "2.500"},
      {"unknown names", "zz", "0", 0, konstant, konstant, "2.500"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    TReihenvektor* r = Reihe();
    TPunktverbindung& v = *r->VerbindungP2;
    v.XVariable = fall.x;
    v.YVariable = fall.y;
    v.XSkala = Real48::fromDouble(2.5);
    r->ReihenvektorPolar = fall.polar;
    // Art is kept so the test can check that merely showing the page leaves the binding unchanged.
    const std::uint8_t art = v.Art;
    Oeffnen(
        *r,
        [&](Teigenschaftenform& d) {
          TRVP3seite& s = P3(d);
          EXPECT_EQ(s.cRVX->currentText(), fall.zeigtX);
          EXPECT_EQ(s.cRVY->currentText(), fall.zeigtY);
          EXPECT_EQ(s.eRVFaktorX->text(), fall.faktorX);
          EXPECT_EQ(s.rRVPolar->isChecked(), fall.polar == 1);
          // The x label reads r-component when ReihenvektorPolar is set, and x-component
          // otherwise.
          EXPECT_EQ(s.lRVx->text(),
                    fall.polar ? QStringLiteral("r-K&omponente") : QStringLiteral("x-K&omponente"));
          // Shown, nothing written.
          EXPECT_EQ(v.XVariable, fall.x);
          EXPECT_EQ(v.Art, art);
          d.bok->click();
        },
        sRVP3);
    f->Elemente().AlleFreigeben();
  }
}

TEST_F(Reihenvektorseiten, P3SchreibtDieBindung) {
  TReihenvektor* r = Reihe();
  Oeffnen(
      *r,
      [&](Teigenschaftenform& d) {
        TRVP3seite& s = P3(d);
        TPunktverbindung& v = *r->VerbindungP2;
        Waehlen(s.cRVX, QStringLiteral("a"));
        // Choosing a listed name sets the binding's kind to vaAbsolut as well as the name.
        EXPECT_EQ(v.Art, vaAbsolut);
        EXPECT_EQ(v.XVariable, "a");
        // Surrounding spaces are trimmed from typed names and factors: " b " gives "b" and " 0.5"
        // gives 0.5.
        Tippen(s.cRVY, QStringLiteral(" b "));
        Tippen(s.eRVFaktorX, QStringLiteral("2"));
        Tippen(s.eRVFaktorY, QStringLiteral(" 0.5"));
        EXPECT_EQ(v.YVariable, "b");
        EXPECT_EQ(v.XSkala.toDouble(), 2.0);
        EXPECT_EQ(v.YSkala.toDouble(), 0.5);
        EXPECT_EQ(r->ReihenvektorPolar, 0);
        s.rRVPolar->click();
        s.cRVWinkelSummieren->click();
        EXPECT_EQ(r->ReihenvektorPolar, 1);
        EXPECT_EQ(r->WinkelSummieren, 1);
        EXPECT_EQ(s.lRVx->text(), QStringLiteral("r-K&omponente"));
        EXPECT_EQ(s.lRVy->text(), QStringLiteral("phi-Ko&mponente"));
        // Free text such as "vx[N]" is stored just as typed, with no check against the working
        // list.
        Tippen(s.cRVX, QStringLiteral("vx[N]"));
        EXPECT_EQ(v.XVariable, "vx[N]");
        // Going back to cartesian clears ReihenvektorPolar but leaves WinkelSummieren at 1, and
        // both the typed name and the summing survive OK.
        s.rRVKartesisch->click();
        EXPECT_EQ(r->ReihenvektorPolar, 0);
        EXPECT_EQ(s.lRVy->text(), QStringLiteral("y-Ko&mponente"));
        d.bok->click();
      },
      sRVP3);
  EXPECT_EQ(r->VerbindungP2->XVariable, "vx[N]");
  EXPECT_EQ(r->WinkelSummieren, 1);
}

// ---- Tip picture ----

// The tip picture is packed into the temp folder: with the folder swapped while the dialog is
// open, the assignment refuses with the cause before the picture is chosen, and writes nothing
// there.
TEST_F(Reihenvektorseiten, SpitzenbildZuweisenLehntEinenGetauschtenTempordnerAb) {
  ASSERT_NO_FATAL_FAILURE(SpitzenbildAnlegen());
  int n = 0;
  // Each kind of swap gets its own freshly held temp folder, and the swap happens while the dialog
  // is open.
  for (const qubtest::Tempordnertausch& t : qubtest::Tempordnertausche()) {
    SCOPED_TRACE(t.was);
    const std::string temp = qubtest::GehaltenerTempordnerNeu("tausch" + std::to_string(++n));
    TReihenvektor* r = Reihe();
    // The index is kept so that, after the dialog closes, the element is read by its place in the
    // list rather than through the pointer held before.
    const int index = f->Elemente().IndexVon(r);
    platform::ui::Script::clear();
    FileDialogScript::clear();
    FileDialogScript::queueOpen(QString::fromStdString(quelle));
    std::map<std::string, std::optional<std::string>> dort;
    Oeffnen(*r, [&](Teigenschaftenform& d) {
      t.tauschen(temp);
      // The folder's contents are recorded before the click, so TauschAbgelehnt can tell that
      // nothing was written there.
      dort = qubtest::Ordnerinhalt(temp);
      RV(d).bRVBitmapZuweisen->click();
      // The refusal comes before the file dialog opens, so no open call is recorded.
      EXPECT_TRUE(FileDialogScript::openCalls().empty());
    });
    EXPECT_TRUE(qubtest::TauschAbgelehnt(t, temp, dort));
    r = static_cast<TReihenvektor*>(An(*f, index));
    EXPECT_TRUE(r->Spitzenbilddatei.empty());
    // The element is removed so the next swap starts with a single row vector.
    f->Elemente().Loeschen(r);
  }
}

TEST_F(Reihenvektorseiten, SpitzenbildZuweisenSpiegelnExportierenLoeschen) {
  ASSERT_NO_FATAL_FAILURE(SpitzenbildAnlegen());
  TReihenvektor* r = Reihe();
  Oeffnen(*r, [&](Teigenschaftenform& d) {
    TReihenvektorseite& s = RV(d);
    // The name of the packed copy of the picture; it must exist only while a picture is assigned.
    const std::string datei = r->Spitzenbilddateiname();
    EXPECT_FALSE(Bildsteuerung(s));
    // Named without extension: looked for with ".bmp".
    FileDialogScript::queueOpen(QString::fromStdString(Programmverzeichnis + "/spitze"));
    s.bRVBitmapZuweisen->click();
    // The first assignment starts in the program folder and uses this caption.
    EXPECT_EQ(FileDialogScript::openCalls().back().caption, QStringLiteral("Bitmap zuweisen"));
    EXPECT_EQ(FileDialogScript::openCalls().back().initialFile,
              QString::fromStdString(Programmverzeichnis));
    // The stored name is the chosen file with ".bmp" added, which is the source path.
    EXPECT_EQ(r->Spitzenbilddatei, quelle);
    EXPECT_TRUE(fs::exists(datei));
    EXPECT_TRUE(Bildsteuerung(s));
    ASSERT_TRUE(r->SpitzenbildGeladen());
    EXPECT_EQ(r->SpitzenbildBreite, 3);
    EXPECT_EQ(r->SpitzenbildHoehe, 2);
    EXPECT_EQ(Pixel(*r, 0, 0), Original(0, 0));

    struct Schritt {
      QToolButton* knopf;
      int h, v;
      int ox, oy;  // the original pixel now at (0, 0)
    };
    // The mirror flags toggle: a horizontal flip of the 3-pixel width moves x 2 to 0, giving (2,
    // 0); a vertical flip then gives (2, 1); and a second horizontal flip undoes the first, giving
    // (0, 1).
    for (const Schritt& schritt : {Schritt{s.bRVHorizontalGespiegelt, 1, 0, 2, 0},
                                   Schritt{s.bRVVertikalGespiegelt, 1, 1, 2, 1},
                                   Schritt{s.bRVHorizontalGespiegelt, 0, 1, 0, 1}}) {
      schritt.knopf->click();
      EXPECT_EQ(r->SpiegelnH, schritt.h);
      EXPECT_EQ(r->SpiegelnV, schritt.v);
      EXPECT_EQ(r->GespiegeltH, schritt.h);
      EXPECT_EQ(r->GespiegeltV, schritt.v);
      EXPECT_EQ(Pixel(*r, 0, 0), Original(schritt.ox, schritt.oy));
    }

    // The export is the assigned file, not the mirrored picture.
    FileDialogScript::queueSave(QString::fromStdString(Programmverzeichnis + "/aus"));
    s.bRVBitmapExportieren->click();
    EXPECT_EQ(FileDialogScript::saveCalls().back().caption, QStringLiteral("Bitmap exportieren"));
    // A name saved without an extension gets ".bmp", and its bytes equal the source file, so the
    // mirror steps are not written out.
    EXPECT_EQ(Lesen(Programmverzeichnis + "/aus.bmp"), Lesen(quelle));

    // A file that holds no picture: the box, and the old file, name and picture stay.
    const std::string kaputt = Programmverzeichnis + "/kaputt.bmp";
    // A file that starts like a BMP but holds no picture.
    qubtest::writeFile(kaputt, "BM kein Bild");
    const std::string vorher = Lesen(datei);
    FileDialogScript::queueOpen(QString::fromStdString(kaputt));
    s.bRVBitmapZuweisen->click();
    // The file dialog now starts at the last assigned file rather than the program folder.
    EXPECT_EQ(FileDialogScript::openCalls().back().initialFile, QString::fromStdString(quelle));
    ASSERT_FALSE(platform::ui::Script::boxes().empty());
    EXPECT_EQ(platform::ui::Script::boxes().back().text,
              QStringLiteral("Fehler beim Laden des Bildes"));
    EXPECT_EQ(Lesen(datei), vorher);
    // The packed file keeps its former bytes and no ".neu" file is left beside it.
    EXPECT_FALSE(fs::exists(datei + ".neu"));
    EXPECT_EQ(r->Spitzenbilddatei, quelle);
    EXPECT_TRUE(r->SpitzenbildGeladen());
    // (0, 1) is still at (0, 0), so the last mirror state survives the failed load.
    EXPECT_EQ(Pixel(*r, 0, 0), Original(0, 1));
    EXPECT_TRUE(Bildsteuerung(s));

    // A picture of a kind that is not read: the box says so, and what stays, stays.
    const std::string xpm = Programmverzeichnis + "/bild.xpm";
    QImage klein(4, 4, QImage::Format_RGB32);
    klein.fill(Qt::green);
    // XPM is written by Qt here, but it is not among the kinds the assignment reads.
    ASSERT_TRUE(klein.save(QString::fromStdString(xpm), "XPM"));
    FileDialogScript::queueOpen(QString::fromStdString(xpm));
    s.bRVBitmapZuweisen->click();
    ASSERT_FALSE(platform::ui::Script::boxes().empty());
    EXPECT_EQ(platform::ui::Script::boxes().back().text,
              QStringLiteral("Fehler beim Laden des Bildes\nDiese Bildart wird nicht gelesen, nur "
                             "BMP, JPEG, PNG, GIF und ICO."));
    EXPECT_EQ(Lesen(datei), vorher);
    EXPECT_EQ(r->Spitzenbilddatei, quelle);
    EXPECT_EQ(Pixel(*r, 0, 0), Original(0, 1));

    // The origin goes into the element.
    s.eRVBitmapXUrsprung->setValue(5);
    // The spin edit writes the origin straight into the element.
    EXPECT_EQ(r->UrsprungX, 5);

    // Deleting removes the packed file, the name and the picture, resets the origin to 0, clears
    // the mirror button and hides the picture controls.
    s.bRVBitmapLoeschen->click();
    EXPECT_FALSE(Bildsteuerung(s));
    EXPECT_FALSE(fs::exists(datei));
    EXPECT_TRUE(r->Spitzenbilddatei.empty());
    EXPECT_FALSE(r->SpitzenbildGeladen());
    EXPECT_EQ(r->UrsprungX, 0);
    EXPECT_FALSE(s.bRVHorizontalGespiegelt->isChecked());
    // The next assignment starts in the program folder again; cancelled, nothing changes.
    FileDialogScript::queueOpen(std::nullopt);
    s.bRVBitmapZuweisen->click();
    EXPECT_EQ(FileDialogScript::openCalls().back().initialFile,
              QString::fromStdString(Programmverzeichnis));
    EXPECT_FALSE(Bildsteuerung(s));
    d.bok->click();
  });
  EXPECT_TRUE(r->Spitzenbilddatei.empty());
}

// A chosen tip picture with a transparent ground of every kind shows at every tip, as the dialog
// edits it, the colour of the filled element behind it where it is transparent and its pixels as
// Qt shows them drawn on white where it is not or partly so (the ground showed black); one without
// transparency shows its pixels. The packed file is the file chosen.
TEST_F(Reihenvektorseiten, EinDurchsichtigerGrundZeigtWasDahinterLiegt) {
  using namespace scheibenbilder;
  // A blue filled rectangle lies behind the tips, so a transparent pixel must show blue.
  f->Elemente().Hinzufuegen(
      new TRechteckelement({20, 100}, {400, 240}, FarbeBlau, FarbeBlau, false, f));
  TReihenvektor* r = Reihe();
  // No lines of its own.
  r->Linienfarbe = PalettenFarbe(1);
  for (const Art& art : Arten()) {
    SCOPED_TRACE(art.was);
    const QImage aufWeiss = AufWeiss(art.bytes);
    // AufWeiss must yield the full kSeite square, or the pixel comparison below would be
    // meaningless.
    ASSERT_EQ(aufWeiss.size(), QSize(scheibenbilder::kSeite, scheibenbilder::kSeite));
    const std::string datei = Programmverzeichnis + "/scheibe" + art.endung;
    // Each kind is written under its own extension, so the loader sees the kind it is meant to.
    qubtest::writeFile(datei, art.bytes);
    Oeffnen(*r, [&](Teigenschaftenform& d) {
      FileDialogScript::queueOpen(QString::fromStdString(datei));
      RV(d).bRVBitmapZuweisen->click();
      ASSERT_TRUE(r->SpitzenbildGeladen());
      // A count of 4 means there are four tips to check.
      ASSERT_EQ(r->Anzahl, 4);
      // Without the marks of the selection and the dialog's lines to the point, which lie over
      // a tip.
      const auto ueberlagerung = std::exchange(GeditErweiterungen.DialogUeberlagerung, nullptr);
      r->Ausgewaehlt = 0;
      f->Ablauf().NeuZeichnen();
      for (const TElt_Item& item : r->Items) {
        const TPunkt s = item.Spitze.Position;
        // Compares the window's image at each tip with the picture drawn on white, with blue given
        // as the colour expected where the picture is transparent.
        EXPECT_EQ(Abweichungen(f->image(), {s.x, s.y}, aufWeiss, qRgb(0, 0, 255)), 0)
            << s.x << "," << s.y;
      }
      r->Ausgewaehlt = 1;
      GeditErweiterungen.DialogUeberlagerung = ueberlagerung;
      // Unpacking the packed file must give back the very bytes that were chosen.
      EXPECT_EQ(DateiVollstaendigEntpackt(r->Spitzenbilddateiname()), art.bytes);
      d.bok->click();
    });
  }
}

TEST_F(Reihenvektorseiten, NeuesSpitzenbildStehtUngespiegelt) {
  ASSERT_NO_FATAL_FAILURE(SpitzenbildAnlegen());
  TReihenvektor* r = Reihe();
  Oeffnen(*r, [&](Teigenschaftenform& d) {
    TReihenvektorseite& s = RV(d);
    FileDialogScript::queueOpen(QString::fromStdString(quelle));
    s.bRVBitmapZuweisen->click();
    // The vertical mirror moves (0, 1) to (0, 0) before the second assignment.
    s.bRVVertikalGespiegelt->click();
    EXPECT_EQ(Pixel(*r, 0, 0), Original(0, 1));
    FileDialogScript::queueOpen(QString::fromStdString(quelle));
    s.bRVBitmapZuweisen->click();
    // A fresh assignment of the same file shows the picture unmirrored, with the button and both
    // flags cleared.
    EXPECT_EQ(Pixel(*r, 0, 0), Original(0, 0));
    EXPECT_FALSE(s.bRVVertikalGespiegelt->isChecked());
    EXPECT_EQ(r->SpiegelnV, 0);
    EXPECT_EQ(r->GespiegeltV, 0);
    d.bok->click();
  });
}

// A tip picture over the limit is refused with the limit's message, and the former one stays:
// one whose pixels are too many; a file longer than a packed file may state is refused, named for
// holding far more than its picture needs.
TEST_F(Reihenvektorseiten, EinSpitzenbildUeberDerGrenzeWirdAbgelehnt) {
  ASSERT_NO_FATAL_FAILURE(SpitzenbildAnlegen());
  const std::string zuViele = Programmverzeichnis + "/zuviele.bmp";
  // 8193 × 8192 is 8192 pixels more than the 8192 × 8192 limit of 67,108,864 pixels.
  qubtest::writeFile(zuViele, qubtest::einBitBitmap(8193, 8192, 0xC80000));
  const std::string zuLang = Programmverzeichnis + "/zulang.bmp";
  qubtest::writeFile(zuLang, qubtest::einBitBitmap(8, 8, 0xC80000));
  // resize_file pads the small bitmap with zero bytes to one byte past kGroessteEntpackteGroesse.
  fs::resize_file(zuLang, std::uint64_t{kGroessteEntpackteGroesse} + 1);
  TReihenvektor* r = Reihe();
  Oeffnen(*r, [&](Teigenschaftenform& d) {
    TReihenvektorseite& s = RV(d);
    // A valid picture is assigned first, so a former picture exists for the refusals to keep.
    FileDialogScript::queueOpen(QString::fromStdString(quelle));
    s.bRVBitmapZuweisen->click();
    const std::string vorher = Lesen(r->Spitzenbilddateiname());
    for (const std::string& datei : {zuViele, zuLang}) {
      SCOPED_TRACE(datei);
      // Clearing the recorded boxes makes each refusal show exactly one box.
      platform::ui::Script::clear();
      FileDialogScript::queueOpen(QString::fromStdString(datei));
      s.bRVBitmapZuweisen->click();
      ASSERT_EQ(platform::ui::Script::boxes().size(), 1U);
      EXPECT_EQ(platform::ui::Script::boxes()[0].text,
                datei == zuViele
                    ? QStringLiteral("Das Bild ist zu groß: Ein Bild darf höchstens 67.108.864 "
                                     "Bildpunkte (8192 × 8192) haben. Das bisherige Bild bleibt "
                                     "erhalten.")
                    : QStringLiteral("Fehler beim Laden des Bildes\nDie Datei enthält weit mehr "
                                     "Daten, als ein Bild dieser Größe braucht."));
      EXPECT_EQ(Lesen(r->Spitzenbilddateiname()), vorher);
      EXPECT_EQ(r->Spitzenbilddatei, quelle);
      // The far corner pixel shows that the former picture is still loaded.
      EXPECT_EQ(Pixel(*r, 2, 1), Original(2, 1));
    }
    d.bok->click();
  });
}

// ---- Odd values from a file ----

TEST_F(Reihenvektorseiten, UngewoehnlicheWerteWerdenGezeigtNichtGeschrieben) {
  struct Fall {
    const char* name;
    // `setzen` puts values on the element as a file might hold them, and `pruefen` checks what the
    // pages show.
    std::function<void(TReihenvektor&)> setzen;
    std::function<void(TReihenvektorseite&, TDarstellungsseite&)> pruefen;
  };
  const Fall faelle[] = {
      {"count 0",
       [](TReihenvektor& r) {
         r.Anzahl = 0;
         r.AnzahlText = "0";
       },
       [](TReihenvektorseite& s, TDarstellungsseite&) {
         // A count of 0 shows as 4, while the element keeps 0.
         EXPECT_EQ(s.cRVAnzahl->currentText(), QStringLiteral("4"));
       }},
      {"count 300", [](TReihenvektor& r) { r.AnzahlText = " 300"; },
       [](TReihenvektorseite& s, TDarstellungsseite&) {
         // " 300" shows trimmed, yet AnzahlText keeps its leading space after OK.
         EXPECT_EQ(s.cRVAnzahl->currentText(), QStringLiteral("300"));
       }},
      {"a wide dashed line",
       [](TReihenvektor& r) {
         r.Linienbreite = 7;
         r.Linienart = 2;
       },
       [](TReihenvektorseite& s, TDarstellungsseite& dar) {
         EXPECT_EQ(s.CRVBreite->currentText(), QStringLiteral("7"));
         // A width of 7 with a dashed line shows the width, but the list and the width row on the
         // Darstellung page are hidden.
         EXPECT_TRUE(s.CRVBreite->isHidden());
         EXPECT_TRUE(dar.bliniendicke->isHidden());
       }},
      {"colours outside the palette", [](TReihenvektor& r) { r.Linienfarbe = r.SSFarbe = kAnders; },
       [](TReihenvektorseite& s, TDarstellungsseite&) {
         // Colours outside the palette show as "andere", at index 8, with the glyph in the exact
         // colour.
         EXPECT_EQ(s.cRVFarbe->currentText(), QStringLiteral("andere"));
         EXPECT_EQ(s.cRVSSFarbe->currentIndex(), 8);
         EXPECT_EQ(Glyphfarbe(s.bRVFarbe), kAnders);
       }},
      {"a picture name without its file",
       [](TReihenvektor& r) {
         r.Spitzenbilddatei = "weg.bmp";
         r.SpiegelnH = 1;
       },
       [](TReihenvektorseite& s, TDarstellungsseite&) {
         // With a name but no file, the picture controls stay hidden except for the assign button.
         EXPECT_TRUE(s.bRVBitmapLoeschen->isHidden());
         EXPECT_TRUE(s.bRVHorizontalGespiegelt->isHidden());
         EXPECT_FALSE(s.bRVBitmapZuweisen->isHidden());
       }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    TReihenvektor* r = Reihe();
    fall.setzen(*r);
    // A copy of the element's fields taken before the dialog, to compare against after OK.
    const TReihenvektorFelder vorher = *r;
    const TFarbe linienfarbe = r->Linienfarbe;
    const std::uint8_t linienbreite = r->Linienbreite;
    Oeffnen(*r, [&](Teigenschaftenform& d) {
      fall.pruefen(RV(d), Darstellung(d));
      // Both other pages are made current so their show code runs too, and it must write nothing
      // either.
      d.pceigenschaften->setCurrentWidget(d.Seite(sRVP3));
      d.pceigenschaften->setCurrentWidget(d.Seite(sDarstellung));
      d.bok->click();
    });
    // After OK every field listed here must be as it was before, even the ones the pages showed in
    // another form.
    EXPECT_EQ(r->Anzahl, vorher.Anzahl);
    EXPECT_EQ(r->AnzahlText, vorher.AnzahlText);
    EXPECT_EQ(r->ElementAnzahl(), vorher.Items.size());
    EXPECT_EQ(r->Linienbreite, linienbreite);
    EXPECT_EQ(r->Linienfarbe, linienfarbe);
    EXPECT_EQ(r->SSFarbe, vorher.SSFarbe);
    EXPECT_EQ(r->Spitzenbilddatei, vorher.Spitzenbilddatei);
    EXPECT_EQ(r->SpiegelnH, vorher.SpiegelnH);
    // The P3 binding stays unbound, since visiting its page writes nothing.
    EXPECT_EQ(r->VerbindungP2->XVariable, "*");
    f->Elemente().AlleFreigeben();
  }
}

}  // namespace
}  // namespace qubra
