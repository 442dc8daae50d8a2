// The pages "Dreieck", "Vektor", "Feder" and "Text" on the real dialog over a real output window:
// their glyphs, the set-up from each element (values from files included), what each control
// writes and draws, and Abbruch giving every field back.
#include "qubra/dialogs/formseiten.h"

#include <QApplication>
#include <QButtonGroup>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <set>
#include <string>

#include "qubra/elements/grundformen.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/frame/spinedit.h"
#include "tests/qubra/dialogs/seitenfixture.h"

namespace qubra {
namespace {

// Fill colour of the triangles and vectors whose drawn pixels are compared with it; the default
// colour of the other elements plays no part in the checks.
constexpr TFarbe kGelb = RGBFarbe(255, 255, 0);

// Draws the button's icon at its icon size and converts it to ARGB32, so pixel() carries alpha in
// its top byte for Schwarz and the qAlpha checks.
QImage Glyph(const QToolButton* b) {
  return b->icon().pixmap(b->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
}
// Only a fully opaque pure black pixel counts; a transparent pixel whose RGB is 0 does not, which
// is why the empty corner is checked by its alpha separately.
bool Schwarz(const QImage& g, int x, int y) {
  return qAlpha(g.pixel(x, y)) == 255 && (g.pixel(x, y) & 0xFFFFFF) == 0;
}

// Returns the dialog's page for s as T; when the page is not a T the failure is recorded and the
// null pointer is still dereferenced.
template <class T>
T& Teil(Teigenschaftenform& d, TSeite s) {
  auto* t = dynamic_cast<T*>(d.Teil(s));
  EXPECT_NE(t, nullptr);
  return *t;
}

// Typed as the keyboard delivers it.
void Tippen(QWidget* w, const QString& text) {
  // Each character goes as its own KeyPress with Key_unknown and the character as text, so the
  // edit's own key handling, including any refusal, runs as for real typing, unlike setText.
  for (QChar z : text) {
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(z));
    QApplication::sendEvent(w, &druck);
  }
}

// Builds on the page fixture's window f and its Element, Oeffnen and An helpers; adds the picture
// helpers the tests compare against.
class Formseiten : public qubtest::Seitenfixture {
 protected:
  // The window as the dialog leaves it: the element selected, no point picked.
  QImage Vorher(TAnimationselement* e) {
    // Selecting first makes the reference carry the same selection marks the dialog's redraws
    // show, so an equal picture after the dialog means nothing was left changed.
    e->Ausgewaehlt = 1;
    return Bild();
  }
  // Redraws the window and copies the working bitmap, so later redraws cannot alter the image
  // already returned.
  QImage Bild() {
    f->Ablauf().NeuZeichnen();
    return f->Ablauf().Arbeitsbitmap.copy();
  }
};

TEST_F(Formseiten, DreieckUndVektorGlyphen) {
  Element(etDreieck, {40, 40}, {140, 100}, "D");
  Oeffnen(0, [](Teigenschaftenform& d) {
    auto& s = Teil<TDreieckseite>(d, sDreieck);
    for (const bool links : {true, false}) {
      SCOPED_TRACE(links ? "Links" : "Rechts");
      const QToolButton* b = links ? s.bDreieckLinks : s.bDreieckRechts;
      const QImage g = Glyph(b);
      // The glyph takes half the button's width and its full height, each less 4: a 60 by 30
      // button gives a 26 by 26 glyph.
      ASSERT_EQ(g.size(), QSize(b->width() / 2 - 4, b->height() - 4));
      const int w = g.width(), h = g.height();
      // The two legs meet at the right angle; the opposite corner stays empty.
      if (links) {
        EXPECT_TRUE(Schwarz(g, 2, h / 2));
        EXPECT_TRUE(Schwarz(g, w / 2, h - 2));
        EXPECT_FALSE(Schwarz(g, w - 4, 4));
      } else {
        EXPECT_TRUE(Schwarz(g, w - 2, h / 2));
        EXPECT_TRUE(Schwarz(g, w / 2, 2));
        EXPECT_FALSE(Schwarz(g, 4, h - 4));
      }
      // The corner at (2, 2) is black in both orientations, while (0, 0) stays fully transparent,
      // so the glyph's background is not painted.
      EXPECT_TRUE(Schwarz(g, 2, 2));
      EXPECT_EQ(qAlpha(g.pixel(0, 0)), 0);
    }
  });
  f->Elemente().AlleFreigeben();
  Element(etVektor, {40, 40}, {140, 100}, "V");
  Oeffnen(0, [](Teigenschaftenform& d) {
    auto& s = Teil<TVektorseite>(d, sVektor);
    // Whole pixel vectors go into a set; three entries at the end prove the three buttons draw
    // three different glyphs.
    std::set<std::vector<QRgb>> glyphen;
    for (QToolButton* b : {s.bVektorNormal, s.bVektorNormalMitFuss, s.bVektorDoppelt}) {
      const QImage g = Glyph(b);
      ASSERT_EQ(g.width(), 80);
      ASSERT_EQ(g.height(), b->height() - 4);
      const int mitte = g.height() / 2;
      // The shaft crosses the middle at x 40 for the single-ended forms; the double form is exempt
      // there.
      EXPECT_TRUE(Schwarz(g, 40, mitte) || b == s.bVektorDoppelt);
      int grau = 0;
      std::vector<QRgb> pixel;
      for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
          pixel.push_back(g.pixel(x, y));
          grau += (g.pixel(x, y) & 0xFFFFFF) == 0x808080 && qAlpha(g.pixel(x, y)) == 255;
        }
      EXPECT_EQ(grau > 0, b == s.bVektorDoppelt);
      glyphen.insert(pixel);
    }
    EXPECT_EQ(glyphen.size(), 3u);
  });
}

TEST_F(Formseiten, DreieckLinksIstDasLinkeEndeAmSchirm) {
  struct Fall {
    const char* name;
    TPunkt p1, p2;
    std::uint8_t winkel;
    bool linksUnten;          // which button is down
    bool klickLinks;          // the button clicked then
    std::uint8_t winkelDann;  // the flag written
  };
  // Which button shows down depends on the flag and on which point lies left: flag 1 puts Links
  // down when P1 is left, Rechts down when P2 is left; flag 5 is treated like 0.
  const Fall faelle[] = {
      {"P1 left, flag 1", {40, 40}, {140, 100}, 1, true, false, 0},
      {"P1 left, flag 0", {40, 40}, {140, 100}, 0, false, true, 1},
      {"P2 left of P1, flag 1", {140, 40}, {40, 100}, 1, false, true, 0},
      {"P2 left of P1, flag 0", {140, 40}, {40, 100}, 0, true, false, 1},
      {"flag 5 from a file", {40, 40}, {140, 100}, 5, false, true, 1},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // The box spans x 40 to 140 and y 40 to 100, so the probes at x 45 and 135 on row 70 lie just
    // inside either end.
    auto* dr = static_cast<TDreieck*>(Element(etDreieck, fall.p1, fall.p2, "D", kGelb));
    dr->RechterWinkelLinks = fall.winkel;
    const QImage vorher = Vorher(dr);
    Oeffnen(0, [&](Teigenschaftenform& d) {
      auto& s = Teil<TDreieckseite>(d, sDreieck);
      EXPECT_EQ(s.bDreieckLinks->isChecked(), fall.linksUnten);
      EXPECT_EQ(s.bDreieckRechts->isChecked(), !fall.linksUnten);
      // The button already down writes nothing.
      (fall.linksUnten ? s.bDreieckLinks : s.bDreieckRechts)->click();
      // Worked case: flag 5 shows Rechts down, and clicking that button leaves the flag at 0
      // rather than 5.
      EXPECT_EQ(dr->RechterWinkelLinks, fall.winkel == 5 ? 0 : fall.winkel);
      // Back to the case's flag so the second click is judged from the value the file gave.
      dr->RechterWinkelLinks = fall.winkel;
      (fall.klickLinks ? s.bDreieckLinks : s.bDreieckRechts)->click();
      EXPECT_EQ(dr->RechterWinkelLinks, fall.winkelDann);
      // On screen the right angle now lies at the clicked end.
      const int innen = fall.klickLinks ? 45 : 135, aussen = fall.klickLinks ? 135 : 45;
      EXPECT_EQ(platform::gdi::fromQRgb(Bild().pixel(innen, 70)), kGelb);
      EXPECT_EQ(platform::gdi::fromQRgb(Bild().pixel(aussen, 70)), FarbeWeiss);
    });
    // The dialog is ended without OK here, so the element at index 0 holds its original flag and
    // the picture equals the reference again.
    EXPECT_EQ(static_cast<TDreieck*>(An(*f, 0))->RechterWinkelLinks, fall.winkel);
    EXPECT_EQ(Bild(), vorher);
    f->Elemente().AlleFreigeben();
  }
}

TEST_F(Formseiten, VektorFormen) {
  struct Fall {
    std::uint8_t pfeilart;
    // Member pointer to the button expected down; value 7 maps to none, so no button shows
    // checked.
    QToolButton* TVektorseite::*unten;  // nullptr: none
  };
  const Fall faelle[] = {{0, &TVektorseite::bVektorNormalMitFuss},
                         {1, &TVektorseite::bVektorNormal},
                         {2, &TVektorseite::bVektorDoppelt},
                         {7, nullptr}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.pfeilart);
    auto* v = static_cast<TVektor*>(Element(etVektor, {40, 70}, {160, 70}, "V", kGelb));
    v->Pfeilart = fall.pfeilart;
    Oeffnen(0, [&](Teigenschaftenform& d) {
      auto& s = Teil<TVektorseite>(d, sVektor);
      for (QToolButton* b : {s.bVektorNormal, s.bVektorNormalMitFuss, s.bVektorDoppelt})
        EXPECT_EQ(b->isChecked(), fall.unten && b == s.*fall.unten);
      // Opening alone writes nothing: even the unknown 7 stays as read.
      EXPECT_EQ(v->Pfeilart, fall.pfeilart);
      // Each form draws differently and is written as its value.
      std::set<std::vector<QRgb>> bilder;
      for (const auto& [knopf, wert] :
           {std::pair{s.bVektorNormalMitFuss, 0}, std::pair{s.bVektorNormal, 1},
            std::pair{s.bVektorDoppelt, 2}}) {
        knopf->click();
        EXPECT_EQ(v->Pfeilart, wert);
        // The crop from (30, 50), 140 by 40, covers the vector from x 40 to 160 on row 70 with
        // room for its heads.
        const QImage b = Bild().copy(30, 50, 140, 40);
        bilder.insert(
            std::vector<QRgb>(reinterpret_cast<const QRgb*>(b.constBits()),
                              reinterpret_cast<const QRgb*>(b.constBits()) + b.sizeInBytes() / 4));
      }
      EXPECT_EQ(bilder.size(), 3u);
    });
    // After the dialog the element has its first value again, 7 included.
    EXPECT_EQ(static_cast<TVektor*>(An(*f, 0))->Pfeilart, fall.pfeilart);
    f->Elemente().AlleFreigeben();
  }
}

TEST_F(Formseiten, FederUndTextAusDateienUndJedeAenderung) {
  // Values outside the edits' bounds show clamped and are written only with the first change.
  struct Fall {
    std::int32_t breite, striche;
    int breiteGezeigt, stricheGezeigt;
  };
  // The edits show values between 1 and 999: width 1500 shows 999 and -4 shows 1, stroke count 0
  // shows 1.
  const Fall federn[] = {{10, 12, 10, 12}, {1500, 0, 999, 1}, {-4, 999, 1, 999}};
  for (const bool ok : {true, false})
    for (const Fall& fall : federn) {
      SCOPED_TRACE(std::to_string(fall.breite) + (ok ? " OK" : " Abbruch"));
      auto* fe = static_cast<TFeder*>(Element(etFeder, {40, 70}, {200, 70}, "F"));
      fe->Breite = fall.breite;
      fe->Striche = fall.striche;
      const QImage vorher = Vorher(fe);
      Oeffnen(0, [&](Teigenschaftenform& d) {
        auto& s = Teil<TFederseite>(d, sFeder);
        EXPECT_EQ(s.eFederBreite->value(), fall.breiteGezeigt);
        EXPECT_EQ(s.eFederAnzahlStriche->value(), fall.stricheGezeigt);
        EXPECT_EQ(fe->Breite, fall.breite);
        EXPECT_EQ(fe->Striche, fall.striche);
        // Changing the stroke count writes both fields, so width 1500 becomes the shown 999 though
        // only the strokes were changed.
        s.eFederAnzahlStriche->setValue(5);
        EXPECT_EQ(fe->Breite, fall.breiteGezeigt);
        EXPECT_EQ(fe->Striche, 5);
        EXPECT_NE(Bild(), vorher);
        s.eFederBreite->setValue(30);
        EXPECT_EQ(fe->Breite, 30);
        if (ok) d.bok->click();
      });
      const auto* danach = static_cast<const TFeder*>(An(*f, 0));
      // OK keeps 30 and 5; without OK the file's values return, out-of-range ones such as 1500 and
      // 0 included.
      EXPECT_EQ(danach->Breite, ok ? 30 : fall.breite);
      EXPECT_EQ(danach->Striche, ok ? 5 : fall.striche);
      if (!ok) {
        EXPECT_EQ(Bild(), vorher);
      }
      f->Elemente().AlleFreigeben();
    }

  struct Textfall {
    std::uint16_t groesse;
    int gezeigt;
  };
  // Size 0 shows as 6 and 40000 as 999; 22 shows unchanged.
  for (const Textfall& fall : {Textfall{22, 22}, Textfall{0, 6}, Textfall{40000, 999}}) {
    SCOPED_TRACE(fall.groesse);
    auto* t = static_cast<TTextElement*>(Element(etText, {40, 60}, {100, 80}, "T"));
    t->Text = "Alt";
    t->Schriftgroesse = fall.groesse;
    t->GroesseText = std::to_string(fall.groesse);
    t->Fett = 1;
    const QImage vorher = Vorher(t);
    Oeffnen(0, [&](Teigenschaftenform& d) {
      auto& s = Teil<TTextseite>(d, sText);
      EXPECT_EQ(s.eTextText->text(), QStringLiteral("Alt"));
      EXPECT_EQ(s.eTextSchriftgroesse->value(), fall.gezeigt);
      EXPECT_TRUE(s.bTextFett->isChecked());
      EXPECT_EQ(t->Schriftgroesse, fall.groesse);
      // A character outside the code page is refused; the text is written as typed.
      s.eTextText->setFocus();
      s.eTextText->end(false);
      Tippen(s.eTextText, QString::fromUtf8("ö€✓!"));
      EXPECT_EQ(s.eTextText->text(), QString::fromUtf8("Altö€!"));
      EXPECT_EQ(t->Text, "Altö€!");
      // Typing also writes the shown size: for 40000 the element then holds 999 and the text
      // "999".
      EXPECT_EQ(t->Schriftgroesse, fall.gezeigt);
      EXPECT_EQ(t->GroesseText, std::to_string(fall.gezeigt));
      EXPECT_NE(Bild(), vorher);
      s.eTextSchriftgroesse->setValue(30);
      EXPECT_EQ(t->Schriftgroesse, 30);
      EXPECT_EQ(t->GroesseText, "30");
      s.bTextFett->click();
      EXPECT_EQ(t->Fett, 0);
    });
    const auto* danach = static_cast<const TTextElement*>(An(*f, 0));
    EXPECT_EQ(danach->Text, "Alt");
    EXPECT_EQ(danach->Schriftgroesse, fall.groesse);
    EXPECT_EQ(danach->Fett, 1);
    EXPECT_EQ(Bild(), vorher);
    f->Elemente().AlleFreigeben();
  }
  // A text longer than the element holds shows its first 255 characters.
  auto* t = static_cast<TTextElement*>(Element(etText, {40, 60}, {100, 80}, "T"));
  // 300 characters, more than the edit shows.
  t->Text = std::string(300, 'x');
  Oeffnen(0, [&](Teigenschaftenform& d) {
    auto& s = Teil<TTextseite>(d, sText);
    EXPECT_EQ(s.eTextText->text().size(), 255);
    // Full: a further character is refused; the first change writes what the edit holds.
    s.eTextText->end(false);
    Tippen(s.eTextText, QStringLiteral("y"));
    // At 255 characters the typed 'y' is refused and nothing is written, so the element still has
    // all 300.
    EXPECT_EQ(t->Text, std::string(300, 'x'));
    QKeyEvent zurueck(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(s.eTextText, &zurueck);
    // The backspace is the first change: the edit's 255 characters less one are written, dropping
    // the 45 it never showed.
    EXPECT_EQ(t->Text, std::string(254, 'x'));
  });
}

}  // namespace
}  // namespace qubra
