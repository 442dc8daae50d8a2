// The instrument dialogs on a real main window: name check, placement and read-back.
#include "qubra/output/instrumentdialoge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <string>

#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/schieber.h"
#include "qubra/output/balkendarstellung.h"
#include "tests/qubra/output/geditfixture.h"

namespace qubra {
namespace {

// Each of the two windows of the main form gets one element. Names taken in another window count
// as clashes, so the display's dialog can be checked against "Schieber 1".
class Instrumentdialoge : public ::qubtest::Geditfixture {
 protected:
  void SetUp() override {
    Geditfixture::SetUp();
    f0 = Fenster();
    f1 = Fenster();
    anzeige = new TGrossanzeige({20, 20}, {120, 50}, FarbeSchwarz, FarbeWeiss, false, f0);
    anzeige->Name = "Anzeige 1";
    f0->Elemente().Hinzufuegen(anzeige);
    schieber =
        new TSchieber({20, 100}, {170, 157}, FarbeSchwarz, FarbeWeiss, false, f1, utSchieber, true);
    schieber->Name = "Schieber 1";
    f1->Elemente().Hinzufuegen(schieber);
  }

  void TearDown() override {
    // The shared dialogs are released before the base fixture tears down the windows they point
    // into.
    InstrumentdialogeFreigeben();
    Geditfixture::TearDown();
  }

  // Runs the element's dialog; `bedienen` acts on the showing dialog and closes it.
  static bool Bedienen(TAnimationselement& e, std::function<void()> bedienen) {
    // The zero-time timer fires only once the modal loop inside EigenschaftenZeigen processes
    // events, so bedienen sees the dialog open. It must click OK or Cancel, or the call never
    // returns. The tests expect true for OK and false for Cancel.
    QTimer::singleShot(0, bedienen);
    return e.EigenschaftenZeigen();
  }

  Tgedit *f0 = nullptr, *f1 = nullptr;
  TGrossanzeige* anzeige = nullptr;
  TSchieber* schieber = nullptr;
};

// A name label turns red when the name is rejected.
bool Rot(const QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(Qt::red); }

TEST_F(Instrumentdialoge, NamenspruefungAufAnhieb) {
  Tdlg_grossanzeige& d = dlg_grossanzeige();
  // With a clashing name filled in, the check already holds when the dialog shows, before any
  // edit.
  anzeige->Name = "Schieber 1";
  GrossanzeigeFuellen(d, *anzeige);
  d.Element = anzeige;
  d.show();
  EXPECT_FALSE(d.bok->isEnabled());
  EXPECT_TRUE(Rot(d.lname));
  struct Fall {
    const char* name;
    bool gueltig;
  };
  const Fall faelle[] = {
      {"Schieber 1", false}, {"Anzeige 1", true}, {"schieber 1", true}, {"", false}, {"Neu", true}};
  // The element gets its own name back, so "Anzeige 1" no longer clashes with itself.
  anzeige->Name = "Anzeige 1";
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    d.ename->setText(QString::fromUtf8(f.name));
    EXPECT_EQ(d.bok->isEnabled(), f.gueltig);
    EXPECT_EQ(Rot(d.lname), !f.gueltig);
  }
  d.hide();
}

TEST_F(Instrumentdialoge, NurBeimErstenMalZentriert) {
  Tdlg_schieberart& d = dlg_schieberart(utTaster);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Taster-Eigenschaften"));
  d.show();
  // Outer frames over outer frames.
  const QRect h = form->frameGeometry();
  const QRect r = d.frameGeometry();
  // The first show centres the outer frame on the main form's outer frame using integer halves,
  // and sets Platziert. Later shows keep wherever the user moved it.
  EXPECT_EQ(r.topLeft(), QPoint(h.left() + (h.width() - r.width()) / 2,
                                h.top() + (h.height() - r.height()) / 2));
  EXPECT_TRUE(d.Platziert);
  d.move(7, 9);
  d.hide();
  d.show();
  EXPECT_EQ(d.pos(), QPoint(7, 9));
  d.hide();
}

TEST_F(Instrumentdialoge, GrossanzeigeOkUndAbbruch) {
  // A two-variable list. The display's stored variable "zz" is not in it, so the combo opens on
  // the constant entry.
  qubtest::writeFile(PfadTempDwk, "Standard\r\nx                   \r\nyy                  \r\n");
  anzeige->Einstellungen.VariablenText = "zz";
  bool ok = Bedienen(*anzeige, [] {
    Tdlg_grossanzeige& d = dlg_grossanzeige();
    EXPECT_EQ(d.cid_ge_varliste->count(), 2);
    EXPECT_EQ(d.cid_ge_varliste->currentText(), QStringLiteral("[ konstant ]=1"));
    EXPECT_EQ(d.eid_gr_feldgr->text(), QStringLiteral("5"));
    d.cid_ge_varliste->setEditText(QStringLiteral("yy"));
    d.eid_gr_feldgr->setText(QStringLiteral("70000"));
    d.eid_gr_nachk->setText(QStringLiteral("-3"));
    d.eid_gr_einheit->setText(QStringLiteral("m/s"));
    d.eid_gr_komm->setText(QStringLiteral("Geschw."));
    d.cid_farbe->setCurrentIndex(3);
    d.rid_gr_nurzahl->setChecked(true);
    d.ename->setText(QStringLiteral("Tacho"));
    d.bok->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(anzeige->Name, "Tacho");
  EXPECT_EQ(anzeige->Einstellungen.VariablenText, "yy");
  EXPECT_EQ(anzeige->Variable, "yy");
  // 70000 saturates to the 16-bit maximum, and -3 decimals become 0 because that field accepts no
  // negatives. Choosing the number-only option stores Zuweisung 0.
  EXPECT_EQ(anzeige->Einstellungen.Feldgroesse, 32767);
  EXPECT_EQ(anzeige->Einstellungen.Nachkommastellen, 0);
  EXPECT_EQ(anzeige->Einstellungen.Einheit, "m/s");
  EXPECT_EQ(anzeige->Einstellungen.Kommentar, "Geschw.");
  EXPECT_EQ(anzeige->Einstellungen.Zuweisung, 0);
  EXPECT_EQ(anzeige->Linienfarbe, PalettenFarbe(3));
  // Reopened: the known variable shows; cancel keeps everything.
  ok = Bedienen(*anzeige, [] {
    Tdlg_grossanzeige& d = dlg_grossanzeige();
    // Once yy is stored, reopening selects it.
    EXPECT_EQ(d.cid_ge_varliste->currentText(), QStringLiteral("yy"));
    EXPECT_TRUE(d.rid_gr_nurzahl->isChecked());
    d.ename->setText(QStringLiteral("Anders"));
    d.babbruch->click();
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(anzeige->Name, "Tacho");
}

TEST_F(Instrumentdialoge, ZeigerOkUndAbbruch) {
  qubtest::writeFile(PfadTempDwk, "Standard\r\nx                   \r\nyy                  \r\n");
  TZeigerinstrument zeiger({150, 50}, {450, 175}, FarbeSchwarz, FarbeWeiss, false, f0);
  zeiger.Name = "Zeiger 1";
  zeiger.VariablenText = "zz";
  bool ok = Bedienen(zeiger, [] {
    Tdlg_zeigerinstrument& d = dlg_zeigerinstrument();
    EXPECT_EQ(d.cid_gr_varliste->count(), 2);
    EXPECT_EQ(d.cid_gr_varliste->currentText(), QStringLiteral("[ konstant ]=1"));
    EXPECT_EQ(d.ename->text(), QStringLiteral("Zeiger 1"));
    d.cid_gr_varliste->setEditText(QStringLiteral("yy"));
    d.ename->setText(QStringLiteral("Tacho"));
    d.bok->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(zeiger.Name, "Tacho");
  EXPECT_EQ(zeiger.VariablenText, "yy");
  EXPECT_EQ(zeiger.Variable, "yy");
  // Reopened: the known variable shows; the constant reads back as no variable; cancel keeps
  // everything.
  ok = Bedienen(zeiger, [] {
    Tdlg_zeigerinstrument& d = dlg_zeigerinstrument();
    EXPECT_EQ(d.cid_gr_varliste->currentText(), QStringLiteral("yy"));
    // The edit is cancelled, so the constant choice must not clear Variable yet.
    d.cid_gr_varliste->setEditText(QStringLiteral("[ konstant ]=1"));
    d.ename->setText(QStringLiteral("Anders"));
    d.babbruch->click();
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(zeiger.Name, "Tacho");
  EXPECT_EQ(zeiger.Variable, "yy");
  ok = Bedienen(zeiger, [] {
    dlg_zeigerinstrument().cid_gr_varliste->setEditText(QStringLiteral("[ konstant ]=1"));
    dlg_zeigerinstrument().bok->click();
  });
  EXPECT_TRUE(ok);
  // Confirming the constant entry stores no variable at all.
  EXPECT_EQ(zeiger.VariablenText, "");
  EXPECT_EQ(zeiger.Variable, "");
}

TEST_F(Instrumentdialoge, BalkenFarbenUndAusrichtung) {
  struct Fall {
    const char* was;
    TFarbe farbe;
    QString angezeigt;
  };
  const Fall faelle[] = {{"palette white is invisible", FarbeWeiss, QStringLiteral("unsichtbar")},
                         {"near-white is white", RGBFarbe(254, 254, 254), QStringLiteral("weiß")},
                         {"another colour is white", RGBFarbe(1, 2, 3), QStringLiteral("weiß")},
                         {"red", FarbeRot, QStringLiteral("rot")}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TBalkendarstellung b({50, 150}, {279, 219}, FarbeSchwarz, FarbeWeiss, false, f0);
    b.Balkenfarbe = f.farbe;
    Tdlg_balkendarstellung& d = dlg_balkendarstellung();
    BalkendarstellungFuellen(d, b);
    // The bar colour list has nine entries. Palette white shows as invisible. Any colour not in
    // the list, including near-white, shows as white and reads back as (254, 254, 254). Red
    // round-trips unchanged.
    EXPECT_EQ(d.cid_farbe->count(), 9);
    EXPECT_EQ(d.cid_farbe->currentText(), f.angezeigt);
    // Read back, the shown name gives the stored colour.
    BalkendarstellungLesen(d, b);
    EXPECT_EQ(b.Balkenfarbname, f.angezeigt.toStdString());
    EXPECT_EQ(b.Balkenfarbe, f.farbe == RGBFarbe(1, 2, 3) ? RGBFarbe(254, 254, 254) : f.farbe);
  }

  struct Groesse {
    const char* was;
    std::int16_t ausrichtung;
    int breite, hoehe;
    TPunkt p1, p2;
  };
  // From P1 (100, 100): a bar that does not lie along its longer side turns about its centre.
  const Groesse groessen[] = {
      {"horizontal 40 x 200 turns", Horizontalbalken, 40, 200, {19, 179}, {219, 219}},
      {"horizontal 200 x 40 stays", Horizontalbalken, 200, 40, {100, 100}, {299, 139}},
      {"vertical 40 x 200 stays", Vertikalbalken, 40, 200, {100, 100}, {139, 299}},
      {"vertical square turns", Vertikalbalken, 60, 60, {99, 99}, {159, 159}},
  };
  for (const Groesse& g : groessen) {
    SCOPED_TRACE(g.was);
    TBalkendarstellung b({100, 100}, {150, 150}, FarbeSchwarz, FarbeWeiss, false, f0);
    Tdlg_balkendarstellung& d = dlg_balkendarstellung();
    BalkendarstellungFuellen(d, b);
    // The width is shown inclusive: P2.x - P1.x + 1 = 150 - 100 + 1 = 51.
    EXPECT_EQ(d.ebreite->value(), 51);
    (g.ausrichtung == Vertikalbalken ? d.rid_vert : d.rid_hor)->setChecked(true);
    d.ebreite->setValue(g.breite);
    d.ehoehe->setValue(g.hoehe);
    BalkendarstellungLesen(d, b);
    EXPECT_EQ(b.Ausrichtung, g.ausrichtung);
    EXPECT_EQ(b.P1, g.p1);
    EXPECT_EQ(b.P2, g.p2);
  }
}

TEST_F(Instrumentdialoge, BalkenOkUndAbbruch) {
  qubtest::writeFile(PfadTempDwk, "Standard\r\nx                   \r\nyy                  \r\n");
  TBalkendarstellung b({50, 150}, {279, 219}, FarbeSchwarz, FarbeWeiss, false, f0);
  b.Name = "Balken 1";
  b.Variable = "yy";
  b.Achsenfarbe = FarbeBlau;
  b.Beschriftung = 0;
  bool ok = Bedienen(b, [] {
    Tdlg_balkendarstellung& d = dlg_balkendarstellung();
    EXPECT_EQ(d.cid_gr_varliste->currentText(), QStringLiteral("yy"));
    // The axis colour list has four entries, and index 3 reads back as red.
    EXPECT_EQ(d.cid_afarbe->count(), 4);
    EXPECT_EQ(d.cid_afarbe->currentText(), QStringLiteral("blau"));
    EXPECT_TRUE(d.rid_hor->isChecked());
    EXPECT_TRUE(d.rUntenLinks->isChecked());
    EXPECT_EQ(d.ehoehe->value(), 70);
    d.cid_afarbe->setCurrentIndex(3);
    d.cid_overflow_visible->setChecked(true);
    d.cid_changecolor->setChecked(true);
    // Choosing the top-right label position turns Beschriftung from 0 to 1. P2 stays put because
    // the size was not edited.
    d.rObenRechts->setChecked(true);
    d.cid_gr_varliste->setEditText(QStringLiteral("x"));
    d.bok->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(b.Variable, "x");
  EXPECT_EQ(b.Achsenfarbe, FarbeRot);
  EXPECT_EQ(b.Achsenfarbname, "rot");
  EXPECT_EQ(b.Ueberlauf, 1);
  EXPECT_EQ(b.Farbwechsel, 1);
  EXPECT_EQ(b.Beschriftung, 1);
  EXPECT_EQ(b.P2, (TPunkt{279, 219}));
  ok = Bedienen(b, [] {
    Tdlg_balkendarstellung& d = dlg_balkendarstellung();
    d.rid_vert->setChecked(true);
    d.cid_farbe->setCurrentIndex(8);
    d.babbruch->click();
  });
  EXPECT_FALSE(ok);
  // Cancel discards the orientation and colour changes.
  EXPECT_EQ(b.Ausrichtung, Horizontalbalken);
  EXPECT_EQ(b.Balkenfarbe, FarbeSchwarz);
  EXPECT_EQ(b.P2, (TPunkt{279, 219}));
}

TEST_F(Instrumentdialoge, DreiFormenDesSchiebers) {
  // Each subtype opens its own dialog. Only the slider has the unit and range fields
  // (eid_minwert), only the switch types have position texts, and rid_to_1 appears only where that
  // option exists.
  for (std::int16_t untertyp : {utSchieber, utSchalter, utTaster}) {
    SCOPED_TRACE(untertyp);
    auto* e =
        new TSchieber({300, 100}, {450, 157}, FarbeSchwarz, FarbeWeiss, false, f0, untertyp, true);
    // The window's element list owns each new slider.
    f0->Elemente().Hinzufuegen(e);
    const bool ok = Bedienen(*e, [untertyp] {
      Tdlg_schieberart& d = dlg_schieberart(untertyp);
      EXPECT_EQ(d.Untertyp, untertyp);
      EXPECT_EQ(d.ename->text().startsWith(untertyp == utSchieber   ? "Schieber "
                                           : untertyp == utSchalter ? "Schalter "
                                                                    : "Taster "),
                true);
      EXPECT_TRUE(d.rid_hor->isChecked());
      EXPECT_TRUE(d.rimmer->isChecked());
      d.eid_var->setText(QStringLiteral("v"));
      d.eid_gr_komm->setText(QStringLiteral("Spannung"));
      d.eid_gr_komm2->setText(QStringLiteral("zweite"));
      d.rid_vert->setChecked(true);
      d.rstart->setChecked(true);
      if (d.eid_minwert) {
        d.eid_gr_einheit->setText(QStringLiteral("V"));
        d.eid_minwert->setText(QStringLiteral("1"));
        d.eid_maxwert->setText(QStringLiteral("100"));
        d.eid_gd_scale_x->setText(QStringLiteral("40.5"));
        d.rid_logarith->setChecked(true);
      }
      if (d.estellung0) {
        EXPECT_EQ(d.estellung0->text(), QStringLiteral("0"));
        d.estellung0->setText(QStringLiteral("aus"));
        d.estellung1->setText(QStringLiteral("an"));
      }
      if (d.rid_to_1) d.rid_to_1->setChecked(true);
      d.bok->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(e->Variable, "v");
    EXPECT_EQ(e->Anzeigename, "Spannung");
    EXPECT_EQ(e->Anzeigename2, "zweite");
    EXPECT_EQ(e->Horizontal, 0);
    EXPECT_EQ(e->NurVorAblauf, 1);
    EXPECT_EQ(e->Leiste->orientation(), Qt::Vertical);
    EXPECT_TRUE(e->Leiste->isVisibleTo(f0));
    if (untertyp == utSchieber) {
      EXPECT_EQ(e->Einheit, "V");
      EXPECT_EQ(e->Minimum, 1);
      EXPECT_EQ(e->Maximum, 100);
      // "40.5" steps read back as 40, in line with Zahl16 rounding halves to even.
      EXPECT_EQ(e->Stufen, 40);
      EXPECT_EQ(e->Linear, 0);
      EXPECT_EQ(e->Leiste->maximum(), 40);
    } else {
      EXPECT_EQ(e->Stellung0Text, "aus");
      EXPECT_EQ(e->Stellung1Text, "an");
      EXPECT_EQ(e->Leiste->maximum(), 1);
    }
    if (untertyp == utTaster) {
      EXPECT_EQ(e->GrundstellungLinks, 0);
      // Right rest position in a vertical push button: position 0 is Stellung 1.
      EXPECT_EQ(e->Leiste->value(), 0);
    }
    const std::string name = e->Name;
    EXPECT_FALSE(Bedienen(*e, [untertyp] {
      Tdlg_schieberart& d = dlg_schieberart(untertyp);
      EXPECT_TRUE(d.rid_vert->isChecked());
      d.eid_var->setText(QStringLiteral("w"));
      d.babbruch->click();
    }));
    EXPECT_EQ(e->Variable, "v");
    EXPECT_EQ(e->Name, name);
  }
}

TEST_F(Instrumentdialoge, Zahlen16Bit) {
  struct Fall {
    const char* text;
    bool abNull;
    std::int16_t zahl;
  };
  // Text that is not a number gives 0. Values clamp to the 16-bit range, 1e300 included, and
  // abNull clamps negatives to 0. Halves round to even (2.5 to 2, 3.5 to 4), and surrounding
  // spaces are ignored.
  const Fall faelle[] = {{"abc", false, 0}, {"70000", false, 32767}, {"-70000", false, -32768},
                         {"-3", true, 0},   {"-3", false, -3},       {"2.5", false, 2},
                         {"3.5", false, 4}, {"1e300", false, 32767}, {" 12 ", false, 12}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(Zahl16(QString::fromUtf8(f.text), f.abNull), f.zahl);
  }
}

}  // namespace
}  // namespace qubra
