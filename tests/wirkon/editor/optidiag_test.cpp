/*
 * Drives the editor's options dialog through its widgets and checks what reaches the settings and
 * the diagram objects. Each test builds a small diagram with Symbol and Pfeil and opens the dialog
 * with MitDialog: the first callable triggers an action and the second works on the open dialog.
 * The checks then run after the dialog has closed. The font dialog is answered ahead of time with
 * CommonDialogScript::queueFont, so clicking SchriftAendern takes the queued choice. Strichbreite
 * reads the rendered editor image to measure arrow thickness in pixels.
 */
#include "wirkon/editor/optidiag.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "tests/wirkon/editor/befehlshilfen.h"
#include "wirkon/generator/kpoptionendialog.h"

using namespace wirkon::editor;
using namespace wirkon::editor::test;
namespace core = wirkon::core;

namespace {

class Optidiag : public Befehlsfixture {
 protected:
  // Opens "&Editor..." and runs the steps on the dialog.
  void Optionen(const std::function<void(TOptionenDialog&)>& schritte) {
    // The dialog reaches the steps as a plain QDialog; the cast relies on AktEditor opening a
    // TOptionenDialog.
    MitDialog([&] { M().AktEditor->trigger(); },
              [&](QDialog& d) { schritte(static_cast<TOptionenDialog&>(d)); });
  }
};

core::TFont Schrift(const char* name, int groesse, std::uint8_t stil) {
  core::TFont f;
  f.Name = name;
  f.SetSize(groesse);
  f.Style = stil;
  return f;
}

// Pixels that are not white across the middle of the first segment of a horizontal arrow.
int Strichbreite(const TEditor& e, const core::TPfeil* p) {
  // Measures at the midpoint of the first segment; the check below requires that segment to be
  // horizontal, so a vertical column of pixels crosses the line at right angles.
  const int x = (p->Pfad()[0].x + p->Pfad()[1].x) / 2;
  const int y = p->Pfad()[0].y;
  EXPECT_EQ(p->Pfad()[1].y, y);
  int n = 0;
  // Scans 17 pixels, from 8 above to 8 below the line, so a line drawn wider than that would be
  // undercounted.
  for (int i = y - 8; i <= y + 8; ++i)
    if (e.Bild.image().pixel(x, i) != qRgb(255, 255, 255)) ++n;
  return n;
}

}  // namespace

// The dialog shows the editor's settings, follows every change, and Cancel changes nothing.
TEST_F(Optidiag, ShowsTheSettingsFollowsChangesAndCancelKeepsAll) {
  // Grid use is left unset, so the dialog must open with its grid box cleared and the controls
  // that depend on it disabled.
  L().Schrift = Schrift("Arial", 12, core::TFont::fsBold | core::TFont::fsItalic);
  L().Rastergroesse = 12;
  L().Standardgroesse = core::sgMittel;
  auto* k = Symbol(core::oaKonstante, {100, 100});
  Optionen([](TOptionenDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Optionen - Editor"));
    EXPECT_EQ(d.SchriftPanel->text(), QStringLiteral("Liberation Sans 12 fett kursiv "));
    EXPECT_FALSE(d.RasterVerwendenBox->isChecked());
    EXPECT_FALSE(d.Rastergroesse->isEnabled());
    EXPECT_FALSE(d.RasterAnzeigenBox->isEnabled());
    EXPECT_EQ(d.Rastergroesse->value(), 12);
    EXPECT_EQ(d.Rastergroesse->minimum(), 2);
    EXPECT_EQ(d.Rastergroesse->maximum(), 32);
    EXPECT_EQ(d.Rastergroesse->singleStep(), 2);
    EXPECT_EQ(d.Rastergroesse->statusTip(), QStringLiteral("Größe des Rasters in Pixels"));
    EXPECT_TRUE(d.Mittel->isChecked());
    struct Fall {
      QRadioButton* knopf;
      const char* groesse;
    };
    // Each size button relabels both apply-to-all boxes with that size's word; Mittel comes last,
    // so the loop ends on the size the dialog opened with.
    for (const Fall& f :
         {Fall{d.Gross, "groß"}, Fall{d.Klein, "klein"}, Fall{d.Mittel, "mittel"}}) {
      f.knopf->click();
      EXPECT_EQ(d.AlleSymboleBox->text(),
                QStringLiteral("alle Symbole auf %1 ändern").arg(QString::fromUtf8(f.groesse)));
      EXPECT_EQ(d.AllePfeileBox->text(),
                QStringLiteral("alle Pfeildicken auf %1 ändern").arg(QString::fromUtf8(f.groesse)));
    }
    d.RasterVerwendenBox->click();
    EXPECT_TRUE(d.Rastergroesse->isEnabled());
    EXPECT_TRUE(d.RasterAnzeigenBox->isEnabled());
    d.Gross->click();
    d.AlleSymboleBox->click();
    d.AbbrechenBtn->click();
  });
  // Grid use, the default size, the symbol's size and the modified flag all keep their values from
  // before the dialog.
  EXPECT_EQ(L().RasterVerwenden, 0);
  EXPECT_EQ(L().Standardgroesse, core::sgMittel);
  EXPECT_EQ(k->Groesse, core::sgKlein);
  EXPECT_FALSE(L().DokumentGeaendert);
}

// OK takes over the grid, the size class (for all symbols and arrows when asked), and the font
// (for all symbols when asked); every arrow then draws 3 pixels wide.
TEST_F(Optidiag, OkAppliesEverythingAndMarksModified) {
  auto* a = Symbol(core::oaKonstante, {100, 100});
  auto* b = Symbol(core::oaFunktionsgroesse, {400, 100});
  auto* p = Pfeil(a, b);
  auto* t = Symbol(core::oaText, {200, 300});
  const int textbreite = t->Breite;
  EXPECT_EQ(Strichbreite(L(), p), 1);
  // Queued answer for the font dialog behind SchriftAendern: Arial, size 12, with the third field
  // true, which the later checks read as bold.
  ui::CommonDialogScript::queueFont(ui::FontChoice{QStringLiteral("Arial"), 12, true});
  Optionen([](TOptionenDialog& d) {
    d.RasterVerwendenBox->click();
    d.Rastergroesse->setValue(16);
    d.RasterAnzeigenBox->setChecked(false);
    d.Gross->click();
    d.AlleSymboleBox->click();
    d.AllePfeileBox->click();
    d.SchriftAendern->click();
    EXPECT_EQ(d.SchriftPanel->text(), QStringLiteral("Liberation Sans 12 fett "));
    d.SchriftFuerAlleBox->click();
    d.OKBtn->click();
  });
  EXPECT_TRUE(L().DokumentGeaendert);
  EXPECT_EQ(L().RasterVerwenden, 1);
  EXPECT_EQ(L().Rastergroesse, 16);
  EXPECT_EQ(L().RasterAnzeigen, 0);
  EXPECT_EQ(L().Standardgroesse, core::sgGross);
  EXPECT_EQ(L().Schrift, Schrift("Arial", 12, core::TFont::fsBold));
  // AlleSymboleBox switched both symbols to the large class, which shows in their widths; the text
  // symbol keeps its width.
  EXPECT_EQ(a->Breite, 56);
  EXPECT_EQ(b->Breite, 84);
  EXPECT_EQ(p->Groesse, core::sgGross);
  // AllePfeileBox set the arrow to the large class as well, and it now renders 3 pixels wide
  // instead of 1.
  EXPECT_EQ(Strichbreite(L(), p), 3);
  EXPECT_EQ(t->Breite, textbreite);
  for (auto* s : {a, b, t}) {
    EXPECT_EQ(s->NameFont, L().Schrift);
    EXPECT_EQ(s->BeschreibungFont, L().Schrift);
  }
  EXPECT_TRUE(M().AktRasterVerwenden->isChecked());
  EXPECT_TRUE(M().AktRasterAnzeigen->isEnabled());
  EXPECT_EQ(L().HoverObjekt, nullptr);
}

// Without the check boxes the objects keep their size and font; the editor menu's
// "Einstellungen" opens the same dialog.
TEST_F(Optidiag, UncheckedBoxesLeaveTheObjects) {
  auto* a = Symbol(core::oaKonstante, {100, 100});
  const core::TFont alt = a->NameFont;
  ui::CommonDialogScript::queueFont(ui::FontChoice{QStringLiteral("Arial"), 14});
  MitDialog(
      [&] {
        // Opens the same dialog through the editor menu's Einstellungen at a point, instead of
        // through AktEditor.
        Befehl({600, 600}, M().Einstellungen);
      },
      [](QDialog& d) {
        auto& o = static_cast<TOptionenDialog&>(d);
        o.Gross->click();
        o.SchriftAendern->click();
        o.OKBtn->click();
      });
  EXPECT_EQ(L().Standardgroesse, core::sgGross);
  EXPECT_EQ(L().Schrift.Size(), 14);
  // With neither apply-to-all box checked, the symbol keeps its size class and name font. The
  // defaults still change and the document counts as modified.
  EXPECT_EQ(a->Groesse, core::sgKlein);
  EXPECT_EQ(a->NameFont, alt);
  EXPECT_TRUE(L().DokumentGeaendert);
}

// "&Vorgaben ...": OK takes the dialog's record, Cancel keeps the editor's; neither changes the
// modified flag.
TEST_F(Optidiag, GeneratorOptionsLeaveTheModifiedFlag) {
  for (bool geaendert : {false, true}) {
    for (bool ok : {true, false}) {
      SCOPED_TRACE(::testing::Message() << geaendert << ok);
      // TearDown then SetUp gives each of the four combinations a fresh fixture, so options kept
      // by an earlier OK cannot carry into the next case.
      TearDown();
      SetUp();
      L().GeaendertSetzen(geaendert);
      const auto vorher = M().StandardOptionen;
      MitDialog([&] { M().AktVorgaben->trigger(); },
                [&](QDialog& d) {
                  auto& k = static_cast<wirkon::generator::TKPOptionenDialog&>(d);
                  k.EKommentare->click();
                  (ok ? k.OKBtn : k.AbbrechenBtn)->click();
                });
      // The comments setting differs from the copy taken before the dialog exactly when OK was
      // clicked.
      EXPECT_EQ(M().StandardOptionen.Kommentare() != vorher.Kommentare(), ok);
      EXPECT_EQ(L().DokumentGeaendert != 0, geaendert);
      EXPECT_EQ(M().Befehle.KPOptionen, &M().StandardOptionen);
    }
  }
}
