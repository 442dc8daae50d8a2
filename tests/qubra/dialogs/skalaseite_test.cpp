// The page "Skala" on the real dialog (offscreen), over a window with a line bound absolutely at
// P2, a fixed rectangle, a text, a row vector, a polar-bound circle and the scale: the reference
// lists, the check that holds OK back, what each control writes, and the pick in the window.
#include "qubra/dialogs/skalaseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdiobjects.h"
#include "platform/text/real48.h"
#include "qubra/dialogs/verbindungsseite.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/uhrtextskala.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

using platform::Real48;
using qubtest::Rot;
using qubtest::Waehlen;

// The scale lies at x 80 .. 240 with its axis at y 150; the line's P2 is its zero at x 160.
constexpr int Achse = 150;

void AbsolutBinden(TPunktverbindung& v, TPunkt nullpunkt) {
  v.Art = vaAbsolut;
  v.XVariable = v.YVariable = "[ konstant ]";
  v.AutoNullpunkt = 0;
  v.BezugIndex = -1;
  v.XSkala = v.YSkala = Real48::fromDouble(2);
  v.NullpunktX = static_cast<std::int16_t>(nullpunkt.x);
  v.NullpunktY = static_cast<std::int16_t>(nullpunkt.y);
}

std::vector<QString> Eintraege(const QComboBox* c) {
  std::vector<QString> e;
  for (int i = 0; i < c->count(); ++i) e.push_back(c->itemText(i));
  return e;
}

class Skalaseite : public ::qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    TEigenschaftenteile teile;
    VerbindungsseitenEintragen(teile);
    SkalaseiteEintragen(teile);
    EigenschaftenformAnlegen(*form, teile);
    f = Fenster();
    linie = Element(etLinie, {60, 200}, {160, 230}, "L");
    AbsolutBinden(*linie->VerbindungP2, linie->P2);
    Element(etRechteck, {300, 20}, {360, 60}, "R");
    Element(etText, {300, 100}, {340, 120}, "T");
    rv = static_cast<TReihenvektor*>(Element(etReihenvektor, {400, 20}, {480, 60}, "RV"));
    AbsolutBinden(*rv->VerbindungP3, {440, 40});
    AbsolutBinden(*rv->VerbindungP2, rv->P2);
    kreis = Element(etKreis, {400, 100}, {440, 140}, "K");
    AbsolutBinden(*kreis->VerbindungP1, kreis->P1);
    kreis->VerbindungP1->Polar = 1;
    skala = static_cast<TSkala*>(Element(etSkala, {80, 140}, {240, 160}, "S"));
    skala->Bezugsname = "L";
    skala->Bezugspunkt = 1;
    skala->BezugAktualisieren();
  }
  void TearDown() override {
    Editierfixture::TearDown();
    EXPECT_EQ(eigenschaftenform, nullptr);
  }

  TAnimationselement* Element(std::uint8_t typ, TPunkt p1, TPunkt p2, const std::string& name) {
    auto e = ElementErzeugen(typ, p1, p2, FarbeSchwarz, FarbeWeiss, false, f);
    e->Name = name;
    TAnimationselement* roh = e.release();
    f->Elemente().Hinzufuegen(roh);
    return roh;
  }

  // Opens the scale's dialog on its page and runs `bedienen`; reads the scale back afterwards,
  // since Abbruch puts the opener's backup in its place.
  void Oeffnen(const std::function<void(Teigenschaftenform&, TSkalaseite&)>& bedienen) {
    const int index = f->Elemente().IndexVon(skala);
    qubtest::EigenschaftenBedienen(*f, *skala, 0, [&](Teigenschaftenform& dlg) {
      dlg.pceigenschaften->setCurrentWidget(dlg.Seite(sSkala));
      auto* seite = dynamic_cast<TSkalaseite*>(dlg.Teil(sSkala));
      ASSERT_NE(seite, nullptr);
      bedienen(dlg, *seite);
    });
    skala = static_cast<TSkala*>(An(*f, index));
  }

  static bool Sichtbar(const QWidget* w) { return w->isVisibleTo(w->window()); }

  // The columns on the row just above the axis where a tick is drawn.
  // The tick columns inside the scale's ends, where a selected scale draws its frame; read from
  // the window's work bitmap, which may be larger than the window shows.
  std::vector<int> Striche() {
    f->Ablauf().NeuZeichnen();
    std::vector<int> x;
    for (int i = 81; i < 240; ++i)
      if (platform::gdi::fromQRgb(f->Ablauf().Arbeitsbitmap.pixel(i, Achse - 3)) == FarbeSchwarz)
        x.push_back(i);
    return x;
  }

  Tgedit* f = nullptr;
  TAnimationselement* linie = nullptr;
  TReihenvektor* rv = nullptr;
  TAnimationselement* kreis = nullptr;
  TSkala* skala = nullptr;
};

TEST_F(Skalaseite, ReferenzlisteUndPunkte) {
  Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
    // The page's size, larger where the font needs more room: every control lies on the page.
    EXPECT_GE(dlg.pceigenschaften->width(), 473);
    EXPECT_GE(dlg.pceigenschaften->height(), 205);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QWidget* seite = dlg.Seite(sSkala);
    for (const QWidget* w : seite->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_TRUE(seite->rect().contains(w->geometry())) << w->objectName().toStdString();
    EXPECT_EQ(Eintraege(s.cSkalaReferenzName),
              (std::vector<QString>{"[ keines ]", "L", "R", "T", "RV", "K", "S"}));
    EXPECT_EQ(s.cSkalaReferenzName->currentText(), QStringLiteral("L"));
    EXPECT_EQ(s.cSkalaReferenzPunkt->currentText(), QStringLiteral("P2"));
    EXPECT_EQ(dlg.SkalaBezugselement, 0);
    EXPECT_EQ(dlg.SkalaBezugGueltig, 1);
    EXPECT_TRUE(dlg.bok->isEnabled());
  });
}

// The cases of one opening: the stored reference, what the page shows, what the user then picks
// in the point list, and what the scale holds after OK.
TEST_F(Skalaseite, Randfaelle) {
  struct Fall {
    const char* fall;
    std::string name;
    std::uint8_t code, koordinateX;
    std::vector<QString> punkte;
    int eintrag;  // selected point entry, -1 none
    bool richtung, optionen;
    const char* waehlen;  // point entry the user picks, nullptr none
    std::uint8_t codeDanach, koordinateXDanach;
  };
  const Fall faelle[] = {
      {"Text nur P1", "T", 0, 1, {"P1"}, 0, false, false, nullptr, 0, 1},
      {"Reihenvektor P2 ist Code 2", "RV", 2, 1, {"P1", "P2", "P3"}, 1, true, true, nullptr, 2, 1},
      {"Reihenvektor P3 gewaehlt", "RV", 2, 1, {"P1", "P2", "P3"}, 1, true, true, "P3", 1, 1},
      // The first point's binding is fixed: checked, it hides the options until P2 is chosen.
      {"Reihenvektor P2 gewaehlt", "RV", 0, 1, {"P1", "P2", "P3"}, 0, false, false, "P2", 2, 1},
      {"polar zeigt r", "K", 0, 0, {"P1", "P2"}, 0, false, true, "P1", 0, 1},
      {"kartesisch y", "L", 1, 0, {"P1", "P2"}, 1, true, true, nullptr, 1, 0},
      // From a file: a name no element has, a code above 2, a point the text lacks.
      {"unbekannter Name", "X", 1, 1, {}, -1, false, false, nullptr, 1, 1},
      {"Code 3", "L", 3, 1, {"P1", "P2"}, -1, false, false, nullptr, 3, 1},
      {"Text mit Code 1", "T", 1, 1, {"P1"}, -1, false, false, nullptr, 1, 1},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    skala->Bezugsname = fall.name;
    skala->Bezugspunkt = fall.code;
    skala->KoordinateX = fall.koordinateX;
    Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
      EXPECT_EQ(Eintraege(s.cSkalaReferenzPunkt), fall.punkte);
      EXPECT_EQ(s.cSkalaReferenzPunkt->currentIndex(), fall.eintrag);
      EXPECT_EQ(Sichtbar(s.xSkalaRichtung), fall.richtung);
      EXPECT_EQ(Sichtbar(s.xSkalaOptionen), fall.optionen);
      EXPECT_EQ(Sichtbar(s.cSkalaAutomatischeUnterteilung), fall.optionen);
      if (fall.name == "K") {
        EXPECT_TRUE(s.rSkalaXR->isChecked());
        EXPECT_EQ(s.rSkalaXR->text(), QStringLiteral("r"));
      }
      if (fall.waehlen) Waehlen(s.cSkalaReferenzPunkt, QString::fromUtf8(fall.waehlen));
      dlg.bok->click();
    });
    EXPECT_EQ(skala->Bezugspunkt, fall.codeDanach);
    EXPECT_EQ(skala->KoordinateX, fall.koordinateXDanach);
    EXPECT_EQ(skala->Bezugsname, fall.name);
  }
}

// The reference point's binding decides: only absolute carries a scale.
TEST_F(Skalaseite, SkalaBezugPruefen) {
  skala->Unterteilung = Real48::fromDouble(5);  // the spacing shows with the options
  for (const std::uint8_t art : {vaAbsolut, vaFixiert, vaRelativ, vaNachlaeufer}) {
    for (const bool polar : {false, true}) {
      SCOPED_TRACE(std::to_string(art) + (polar ? " polar" : " kartesisch"));
      linie->VerbindungP2->Art = art;
      linie->VerbindungP2->Polar = polar;
      const bool absolut = art == vaAbsolut;
      Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
        EXPECT_EQ(Rot(s.lSkalaReferenzPunkt), !absolut);
        EXPECT_EQ(dlg.SkalaBezugGueltig, absolut);
        EXPECT_EQ(dlg.bok->isEnabled(), absolut);
        EXPECT_EQ(Sichtbar(s.xSkalaRichtung), absolut && !polar);
        EXPECT_EQ(Sichtbar(s.rSkalaYP), absolut && !polar);
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 s.cSkalaAutomatischeUnterteilung, s.xSkalaOptionen, s.xSkalaEinheitPosition,
                 s.lSkalaStrichAbstand, s.eSkalaStrichAbstand})
          EXPECT_EQ(Sichtbar(w), absolut) << w->metaObject()->className();
        EXPECT_TRUE(Sichtbar(s.cSkalaReferenzPunkt));
        EXPECT_EQ(s.xSkalaRichtung->title(), polar ? QStringLiteral(" &Koordinate (polar): ")
                                                   : QStringLiteral(" &Koordinate (kartesisch): "));
        EXPECT_EQ(s.rSkalaYP->text(), polar ? QStringLiteral("p") : QStringLiteral("y"));
        // Another point of the same element may be usable: OK follows at once.
        Waehlen(s.cSkalaReferenzPunkt, QStringLiteral("P1"));
        EXPECT_EQ(dlg.SkalaBezugGueltig, 0);
        EXPECT_FALSE(dlg.bok->isEnabled());
        Waehlen(s.cSkalaReferenzName, QStringLiteral("RV"));
        Waehlen(s.cSkalaReferenzPunkt, QStringLiteral("P2"));
        EXPECT_EQ(dlg.SkalaBezugGueltig, 1);
        EXPECT_TRUE(dlg.bok->isEnabled());
        EXPECT_FALSE(Rot(s.lSkalaReferenzPunkt));
      });
      EXPECT_EQ(skala->Bezugsname, "L");  // cancelled
    }
  }
}

// "[ keines ]" hides the options and empties the name; the flag keeps its value.
TEST_F(Skalaseite, KeinesBehaeltGueltigkeit) {
  for (const std::uint8_t art : {vaAbsolut, vaFixiert}) {
    SCOPED_TRACE(int(art));
    linie->VerbindungP2->Art = art;
    Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
      Waehlen(s.cSkalaReferenzName, QStringLiteral("[ keines ]"));
      EXPECT_EQ(dlg.SkalaBezugselement, -1);
      EXPECT_EQ(s.cSkalaReferenzPunkt->count(), 0);
      EXPECT_FALSE(Sichtbar(s.cSkalaReferenzPunkt));
      EXPECT_FALSE(Sichtbar(s.xSkalaOptionen));
      EXPECT_FALSE(Sichtbar(s.xSkalaRichtung));
      EXPECT_FALSE(Sichtbar(s.eSkalaStrichAbstand));
      EXPECT_EQ(dlg.SkalaBezugGueltig, art == vaAbsolut);
      EXPECT_EQ(skala->Bezugsname, "");
      EXPECT_EQ(skala->Bezugspunkt, 1);
    });
  }
}

// Every control once, then the fields and the ticks the scale draws.
TEST_F(Skalaseite, SchreibtJedesFeld) {
  skala->Bezugsname.clear();
  skala->Bezugspunkt = 0;
  skala->BezugAktualisieren();
  EXPECT_EQ(Striche(), std::vector<int>{});
  Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
    Waehlen(s.cSkalaReferenzName, QStringLiteral("L"));
    EXPECT_EQ(skala->Bezugsname, "L");
    EXPECT_EQ(skala->Bezugspunkt, 0);
    EXPECT_FALSE(dlg.bok->isEnabled());  // P1 is fixed
    Waehlen(s.cSkalaReferenzPunkt, QStringLiteral("P2"));
    EXPECT_EQ(skala->Bezugspunkt, 1);
    EXPECT_TRUE(dlg.bok->isEnabled());
    EXPECT_EQ(Striche(), (std::vector<int>{120, 160, 200}));

    s.cSkalaAutomatischeUnterteilung->click();
    EXPECT_TRUE(Sichtbar(s.eSkalaStrichAbstand));
    s.eSkalaStrichAbstand->setText(QStringLiteral("10"));
    EXPECT_EQ(skala->Unterteilung.toDouble(), 10.0);
    EXPECT_EQ(Striche(), (std::vector<int>{100, 120, 140, 160, 180, 200, 220}));
    s.rSkalaYP->click();
    EXPECT_EQ(skala->KoordinateX, 0);
    s.rSkalaXR->click();
    EXPECT_EQ(skala->KoordinateX, 1);
    s.rSkalaObenLinks->click();
    EXPECT_EQ(skala->EinheitObenLinks, 1);
    s.rSkalaUntenRechts->click();
    EXPECT_EQ(skala->EinheitObenLinks, 0);
    s.cSkalaNullZeichnen->click();
    EXPECT_EQ(skala->NullEnthalten, 1);
    s.cSkalaUnterteilungMehrZeichnen->click();
    EXPECT_EQ(skala->UnterteilungMehr, 1);
    s.bSkalaElementnamenZeigen->click();
    EXPECT_TRUE(s.bSkalaElementnamenZeigen->isChecked());
    dlg.bok->click();
  });
  EXPECT_EQ(skala->Bezugsname, "L");
  EXPECT_EQ(skala->Bezugspunkt, 1);
  EXPECT_EQ(skala->Unterteilung.toDouble(), 10.0);
  EXPECT_EQ(skala->NullEnthalten, 1);
  EXPECT_EQ(skala->UnterteilungMehr, 1);
  EXPECT_EQ(Striche(), (std::vector<int>{100, 120, 140, 160, 180, 200, 220}));

  // Opened again, the page shows what was stored; the names toggle is up.
  Oeffnen([&](Teigenschaftenform&, TSkalaseite& s) {
    EXPECT_FALSE(s.cSkalaAutomatischeUnterteilung->isChecked());
    EXPECT_EQ(s.eSkalaStrichAbstand->text(), QStringLiteral("10.000"));
    EXPECT_TRUE(s.rSkalaUntenRechts->isChecked());
    EXPECT_TRUE(s.cSkalaNullZeichnen->isChecked());
    EXPECT_TRUE(s.cSkalaUnterteilungMehrZeichnen->isChecked());
    EXPECT_FALSE(s.bSkalaElementnamenZeigen->isChecked());
  });
}

// The names toggle shows every element's name over the window while the page shows.
TEST_F(Skalaseite, ElementnamenAufWunsch) {
  const auto nameVonR = [&] {
    f->Ablauf().NeuZeichnen();
    f->updateWindow();
    for (int y = 4; y < 20; ++y)
      for (int x = 300; x < 361; ++x)
        if (f->pixel(x, y) == RGBFarbe(0, 255, 0)) return true;
    return false;
  };
  Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
    EXPECT_FALSE(nameVonR());
    s.bSkalaElementnamenZeigen->click();
    EXPECT_TRUE(nameVonR());
    dlg.pceigenschaften->setCurrentWidget(dlg.Seite(sDarstellung));
    EXPECT_FALSE(nameVonR());
    dlg.pceigenschaften->setCurrentWidget(dlg.Seite(sSkala));
    s.bSkalaElementnamenZeigen->click();
    EXPECT_FALSE(nameVonR());
  });
}

TEST_F(Skalaseite, UnterteilungsAbstand) {
  struct Fall {
    const char* text;
    bool automatisch;
    double unterteilung;
  };
  for (const Fall fall : {Fall{"2.5", false, 2.5}, Fall{"abc", false, 0}, Fall{"7", true, 0}}) {
    SCOPED_TRACE(fall.text);
    skala->Unterteilung = Real48::fromDouble(4);
    Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
      EXPECT_FALSE(s.cSkalaAutomatischeUnterteilung->isChecked());
      s.eSkalaStrichAbstand->setText(QString::fromUtf8(fall.text));
      if (fall.automatisch) s.cSkalaAutomatischeUnterteilung->click();
      EXPECT_EQ(Sichtbar(s.eSkalaStrichAbstand), !fall.automatisch);
      EXPECT_EQ(Sichtbar(s.lSkalaStrichAbstand), !fall.automatisch);
      dlg.bok->click();
    });
    EXPECT_EQ(skala->Unterteilung.toDouble(), fall.unterteilung);
  }
}

TEST_F(Skalaseite, AbbruchGibtDieSkalaZurueck) {
  const TSkalaFelder vorher = *skala;
  Oeffnen([&](Teigenschaftenform&, TSkalaseite& s) {
    Waehlen(s.cSkalaReferenzName, QStringLiteral("RV"));
    Waehlen(s.cSkalaReferenzPunkt, QStringLiteral("P2"));
    s.cSkalaAutomatischeUnterteilung->click();
    s.eSkalaStrichAbstand->setText(QStringLiteral("3"));
    s.rSkalaYP->click();
    s.rSkalaObenLinks->click();
    s.cSkalaNullZeichnen->click();
    EXPECT_EQ(skala->Bezugsname, "RV");
  });
  EXPECT_EQ(skala->Bezugsname, vorher.Bezugsname);
  EXPECT_EQ(skala->Bezugspunkt, vorher.Bezugspunkt);
  EXPECT_EQ(skala->KoordinateX, vorher.KoordinateX);
  EXPECT_EQ(skala->Unterteilung, vorher.Unterteilung);
  EXPECT_EQ(skala->EinheitObenLinks, vorher.EinheitObenLinks);
  EXPECT_EQ(skala->NullEnthalten, vorher.NullEnthalten);
  EXPECT_EQ(skala->UnterteilungMehr, vorher.UnterteilungMehr);
  EXPECT_EQ(Striche(), (std::vector<int>{120, 160, 200}));
}

TEST_F(Skalaseite, LangerNameUngekuerzt) {
  const std::string lang(30, 'n');
  linie->Name = lang;
  skala->Bezugsname.clear();
  Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
    Waehlen(s.cSkalaReferenzName, QString::fromStdString(lang));
    Waehlen(s.cSkalaReferenzPunkt, QStringLiteral("P2"));
    dlg.bok->click();
  });
  EXPECT_EQ(skala->Bezugsname, lang);
  EXPECT_EQ(Striche(), (std::vector<int>{120, 160, 200}));
}

// Renaming the reference in its own dialog renames the scale's reference in the same window.
TEST_F(Skalaseite, UmbenennenDesBezugs) {
  qubtest::EigenschaftenBedienen(*f, *linie, 0, [](Teigenschaftenform& dlg) {
    dlg.ename->setText(QStringLiteral("Neu"));
    dlg.bok->click();
  });
  EXPECT_EQ(skala->Bezugsname, "Neu");
  Oeffnen([&](Teigenschaftenform&, TSkalaseite& s) {
    EXPECT_EQ(s.cSkalaReferenzName->currentText(), QStringLiteral("Neu"));
  });
}

// "&Wählen", then a click on the line's P2 handle in the window.
TEST_F(Skalaseite, WaehlenImFenster) {
  skala->Bezugsname = "T";
  skala->Bezugspunkt = 0;
  bool geklickt = false;
  QTimer fensterwahl;
  fensterwahl.setInterval(0);
  QObject::connect(&fensterwahl, &QTimer::timeout, &fensterwahl, [&] {
    const auto* d = dynamic_cast<const Teigenschaftenform*>(eigenschaftenform);
    if (form->Auswahlmodus != amSkalabezug || (d && d->isVisible())) return;
    fensterwahl.stop();
    // The first click selects the line, the second picks its P2 handle.
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(110, 215));
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(160, 230));
    geklickt = true;
  });
  std::unique_ptr<qubtest::Dialogbedienung> wieder;
  Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
    EXPECT_FALSE(dlg.bok->isEnabled());  // the text's P1 is fixed
    wieder = std::make_unique<qubtest::Dialogbedienung>([&](Teigenschaftenform& d) {
      auto& seite = *dynamic_cast<TSkalaseite*>(d.Teil(sSkala));
      EXPECT_EQ(seite.cSkalaReferenzName->currentText(), QStringLiteral("L"));
      EXPECT_EQ(seite.cSkalaReferenzPunkt->currentText(), QStringLiteral("P2"));
      EXPECT_EQ(d.SkalaBezugGueltig, 1);
      EXPECT_TRUE(d.bok->isEnabled());
      EXPECT_EQ(skala->Ausgewaehlt, 1);
      d.bok->click();
    });
    fensterwahl.start();
    s.bSkalaWaehlen->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(skala->Ausgewaehlt, 0);
  });
  EXPECT_TRUE(geklickt);
  ASSERT_TRUE(wieder && wieder->gelaufen());
  EXPECT_EQ(skala->Bezugsname, "L");
  EXPECT_EQ(skala->Bezugspunkt, 1);
  EXPECT_EQ(form->Auswahlmodus, amKeiner);
  EXPECT_EQ(linie->P2Gewaehlt, 0);
}

// What a pick reports is applied as the lists show it: a row vector's code 2 is its "P2".
TEST_F(Skalaseite, AuswahlAnwenden) {
  struct Fall {
    int element;
    std::uint8_t punkt;
    const char* name;
    int eintrag;
    std::uint8_t code;
  };
  const Fall faelle[] = {{3, 2, "RV", 1, 2},
                         {3, 1, "RV", 2, 1},
                         {0, 1, "L", 1, 1},
                         {2, 0, "T", 0, 0},
                         {2, 1, "T", -1, 0}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::string(fall.name) + " " + std::to_string(fall.punkt));
    skala->Bezugsname = "K";
    skala->Bezugspunkt = 0;
    Oeffnen([&](Teigenschaftenform& dlg, TSkalaseite& s) {
      dlg.Auswahlelement = static_cast<std::int16_t>(fall.element);
      dlg.Auswahlpunkt = fall.punkt;
      s.AuswahlAnwenden(amSkalabezug);
      EXPECT_EQ(s.cSkalaReferenzName->currentText(), QString::fromUtf8(fall.name));
      EXPECT_EQ(s.cSkalaReferenzPunkt->currentIndex(), fall.eintrag);
      EXPECT_EQ(skala->Bezugsname, fall.name);
      EXPECT_EQ(skala->Bezugspunkt, fall.code);
    });
  }
}

}  // namespace
}  // namespace qubra
