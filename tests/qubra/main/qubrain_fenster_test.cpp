// The main window's window management in the real main window: the output windows' stacking
// order, the window and layer buttons with their popups, the caption, the status line, docking
// and the tool bar at narrow widths.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/base/statusbilder.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/qubrain.h"
#include "qubra/main/statusfeld.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/main/neuesausgabefenster.h"
#include "tests/support/testenv.h"

using namespace qubra;
namespace ui = platform::ui;

namespace {

// The main window as the program block binds it, shown, with `n` output windows.
class QubrainFenster : public qubtest::Hauptfensterfixture {
 protected:
  void SetUp() override {
    Hauptfensterfixture::SetUp();
    Aufrufparameter.argumente = {"/S"};  // no splash screen to wait for
    ProgrammteileAnbinden(*form_);
    form_->resize(900, 700);
    form_->show();
    ASSERT_TRUE(qubtest::waitFor([&] { return form_->ErsteAktivierungErledigt; }));
  }
  void TearDown() override {
    form_->AusgabefensterListe.AlleEntfernen();
    Hauptfensterfixture::TearDown();
  }

  // Windows up to `n` in all (a fresh start has one).
  std::vector<Tgedit*> fenster(int n) {
    while (form_->AusgabefensterListe.Anzahl() < n) qubtest::NeuesAusgabefensterMitOk(*form_);
    std::vector<Tgedit*> f;
    for (int i = 0; i < form_->AusgabefensterListe.Anzahl(); ++i)
      f.push_back(dynamic_cast<Tgedit*>(form_->AusgabefensterListe.Element(i)));
    return f;
  }
  void aktivieren(Tgedit* f) {
    form_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
  }
  Tgedit* oben() const {
    QMdiSubWindow* s = form_->mdiArea()->currentSubWindow();
    return s ? dynamic_cast<Tgedit*>(s->widget()) : nullptr;
  }
  std::vector<int> plaetze(const std::vector<Tgedit*>& f) const {
    std::vector<int> p;
    for (const Tgedit* g : f) p.push_back(g->Speicherreihenfolge);
    return p;
  }
  void knopf(const char* name) {
    auto* b = form_->findChild<QToolButton*>(QLatin1String(name));
    ASSERT_NE(b, nullptr) << name;
    b->setEnabled(true);
    b->click();
  }
  static std::vector<std::string> texte(const QMenu* m) {
    std::vector<std::string> t;
    for (const QAction* a : m->actions())
      t.push_back(a->text().toStdString() + (a->isChecked() ? " *" : ""));
    return t;
  }
};

const QString kVertauscht =
    QStringLiteral("Die Reihenfolge der Fenster wurde vertauscht. Bitte speichern.");
const QString kErfolg = QStringLiteral("Die Reihenfolge der Fenster wurde erfolgreich geändert.");
const QString kWiederhergestellt =
    QStringLiteral("Die eingestellte Reihenfolge der Ausgabefenster wurde wiederhergestellt.");

}  // namespace

// Reordering: one window changes nothing; two exchange places (also equal ones, the last
// counting as on top) and the new top comes to the front; three take their places from the
// activations, bottom first, with one success box.
TEST_F(QubrainFenster, ReorderingByWindowCount) {
  struct Fall {
    int n;
    std::vector<int> vorher;
    int bestaetigungen;
    std::vector<int> nachher;
    int obenIndex;  // -1: not checked
    std::vector<QString> boxen;
  };
  const Fall faelle[] = {
      {1, {0}, 1, {0}, -1, {}},
      {2, {1, 0}, 2, {1, 0}, 1, {kVertauscht, kVertauscht}},
      {2, {0, 1}, 1, {1, 0}, 1, {kVertauscht}},
      {2, {0, 0}, 1, {0, 1}, 0, {kVertauscht}},
  };
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.n);
    SCOPED_TRACE(c.vorher.size() > 1 ? c.vorher[1] : -1);
    ui::Script::clear();
    // The cases go up in window count; each tops the windows up.
    const std::vector<Tgedit*> f = fenster(c.n);
    ASSERT_EQ(static_cast<int>(f.size()), c.n);
    for (std::size_t i = 0; i < f.size(); ++i)
      f[i]->Speicherreihenfolge = static_cast<std::uint8_t>(c.vorher[i]);
    ProjektGeaendert = false;
    for (int k = 0; k < c.bestaetigungen; ++k)
      form_->Menueleiste->Aktion("mAusgabefensterReihenfolgeaendern")->trigger();
    EXPECT_EQ(plaetze(f), c.nachher);
    if (c.obenIndex >= 0) {
      EXPECT_EQ(oben(), f[c.obenIndex]);
    }
    EXPECT_EQ(ProjektGeaendert, !c.boxen.empty());
    std::vector<QString> boxen;
    for (const auto& b : ui::Script::boxes()) boxen.push_back(b.text);
    EXPECT_EQ(boxen, c.boxen);
  }
}

// Cancel leaves two windows as they are.
TEST_F(QubrainFenster, CancelKeepsTheOrder) {
  std::vector<Tgedit*> f = fenster(2);
  f[0]->Speicherreihenfolge = 1;
  f[1]->Speicherreihenfolge = 0;
  ui::Script::queueAnswer(ui::IDCANCEL);
  ProjektGeaendert = false;
  form_->mAusgabefensterReihenfolgeaendernClick();
  EXPECT_EQ(plaetze(f), (std::vector<int>{1, 0}));
  EXPECT_FALSE(ProjektGeaendert);
}

// Three windows activated bottom to top get 2, 1, 0; activating one again meanwhile changes
// nothing; the success box comes once, after the third.
TEST_F(QubrainFenster, ThreeWindowsTakeTheirPlacesFromTheActivations) {
  std::vector<Tgedit*> f = fenster(3);
  aktivieren(f[0]);
  ui::Script::clear();
  form_->mAusgabefensterReihenfolgeaendernClick();
  aktivieren(f[1]);
  aktivieren(f[0]);
  aktivieren(f[1]);
  EXPECT_EQ(ReihenfolgeZaehler, 1);
  aktivieren(f[2]);
  EXPECT_EQ(plaetze(f), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(ReihenfolgeZaehler, -1);
  ASSERT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(ui::Script::boxes()[1].text, kErfolg);
}

// Restoring stacks the windows from the largest place present up to place 0, equal places in
// list order: the last of them ends on top.
TEST_F(QubrainFenster, RestoringEndsWithPlaceZeroOnTop) {
  struct Fall {
    std::vector<int> plaetze;
    int obenIndex;
  };
  const Fall faelle[] = {{{0, 0, 0}, 2}, {{3, 2, 4}, 1}, {{0, 2, 1}, 0}};
  std::vector<Tgedit*> f = fenster(3);
  for (const Fall& c : faelle) {
    ui::Script::clear();
    for (std::size_t i = 0; i < f.size(); ++i)
      f[i]->Speicherreihenfolge = static_cast<std::uint8_t>(c.plaetze[i]);
    aktivieren(f[c.obenIndex == 0 ? 1 : 0]);
    form_->Menueleiste->Aktion("mAusgabefensterReihenfolgewiederherstellen")->trigger();
    EXPECT_EQ(oben(), f[c.obenIndex]) << c.plaetze[0] << c.plaetze[1] << c.plaetze[2];
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].text, kWiederhergestellt);
  }
}

// The six window and layer buttons, each pressed once.
TEST_F(QubrainFenster, WindowAndLayerButtons) {
  std::vector<Tgedit*> f = fenster(3);
  TGeditAblauf& a = f[1]->Ablauf();
  a.Ebenen.Hinzufuegen(new TEbene("  Zweite "));
  a.Ebenen.Hinzufuegen(new TEbene("Dritte"));
  f[2]->Ablauf().Titel = " C ";
  f[0]->Ablauf().Titel = "A";
  f[1]->Ablauf().Titel = "B";
  struct Fall {
    const char* knopf;
    int vorherEbene;
    Tgedit* oben;
    int ebene;
    std::vector<std::string> menue;  // the popup's items, checked ones marked
  };
  const Fall faelle[] = {
      {"bAusgabefensterVorher", 0, f[2], -1, {}},
      {"bAusgabefensterNachher", 0, f[0], -1, {}},
      {"bEbenenGruppeHoch", 1, f[1], 0, {}},
      {"bEbenenGruppeRunter", 1, f[1], 2, {}},
      {"bAndereFenster", 0, f[1], -1, {"&3: C", "&2: B *", "&1: A"}},
      {"bEbenenGruppen", 2, f[1], 2, {"&3: Standardebene", "&2: Zweite", "&1: Dritte *"}},
  };
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.knopf);
    aktivieren(f[1]);
    ASSERT_EQ(form_->AktuellesAusgabefenster, 1);
    a.AktuelleEbene = c.vorherEbene;
    knopf(c.knopf);
    EXPECT_EQ(oben(), c.oben);
    if (c.ebene >= 0) {
      EXPECT_EQ(a.AktuelleEbene, c.ebene);
    }
    QMenu* m = std::string(c.knopf) == "bAndereFenster"   ? form_->pmAndereFenster
               : std::string(c.knopf) == "bEbenenGruppen" ? form_->pmEbenenGruppen
                                                          : nullptr;
    if (m) {
      EXPECT_EQ(texte(m), c.menue);
      m->close();
    }
  }
}

// A choice of the window popup shows a minimised window again; a layer choice applies it.
TEST_F(QubrainFenster, PopupChoicesShowTheWindowAndTheLayer) {
  std::vector<Tgedit*> f = fenster(2);
  f[0]->parentWidget()->showMinimized();
  aktivieren(f[1]);
  knopf("bAndereFenster");
  QAction* erstes = form_->pmAndereFenster->actions().back();
  EXPECT_EQ(erstes->data().toInt(), 0);
  erstes->trigger();
  form_->pmAndereFenster->close();
  EXPECT_EQ(oben(), f[0]);
  EXPECT_FALSE(f[0]->parentWidget()->isMinimized());

  f[0]->Ablauf().Ebenen.Hinzufuegen(new TEbene("Zweite"));
  form_->Entwicklungsmodus = true;
  ProjektGeaendert = false;
  knopf("bEbenenGruppen");
  form_->pmEbenenGruppen->actions().at(1)->trigger();
  form_->pmEbenenGruppen->close();
  EXPECT_EQ(f[0]->Ablauf().AktuelleEbene, 1);
  EXPECT_TRUE(ProjektGeaendert);
}

// Buttons clicked in code where they have no target, and layers past the list: nothing.
TEST_F(QubrainFenster, ButtonsWithoutTargetDoNothing) {
  std::vector<Tgedit*> f = fenster(1);
  for (const int aktuelles : {-1, 5}) {
    form_->AktuellesAusgabefenster = aktuelles;
    for (const char* k : {"bAusgabefensterVorher", "bAusgabefensterNachher", "bEbenenGruppen",
                          "bEbenenGruppeHoch", "bEbenenGruppeRunter", "bAndereFenster"})
      knopf(k);
    form_->pmAndereFenster->close();
    EXPECT_TRUE(form_->pmEbenenGruppen->isEmpty());
  }
  form_->AktuellesAusgabefenster = 0;
  f[0]->Ablauf().AktuelleEbene = 0;
  knopf("bEbenenGruppeHoch");
  knopf("bEbenenGruppeRunter");
  EXPECT_EQ(f[0]->Ablauf().AktuelleEbene, 0);
}

// The caption: title, network and reproduction marks, project path, and the current group of
// an output window in edit mode.
TEST_F(QubrainFenster, Caption) {
  std::vector<Tgedit*> f = fenster(1);
  struct Fall {
    bool netz;
    std::uint8_t repro;
    std::string pfad;
    bool entwicklung, editiermodus, fensterImEditiermodus;
    std::int32_t aktuelles;
    std::string erwartet;
  };
  const std::string t = Programmtitel;
  const std::string gruppe =
      " (" + f[0]->Ablauf().Gruppen.ElementAls<TElementgruppe>(0)->Name + ")";
  const std::string lang(255, 'x');
  const Fall faelle[] = {
      {true, 0, "", false, true, true, 0, t + " (Netzversion)"},
      {false, 1, "", false, true, true, 0, t + " (nur Reproduktion)"},
      {true, 1, "", false, true, true, 0, t + " (Netzversion; nur Reproduktion)"},
      {true, 0, "/p/a.prj", false, true, true, 0, t + " (Netzversion) - [/p/a.prj]"},
      {false, 0, lang, false, true, true, 0, t + " - [" + lang + "]"},
      {false, 0, "", true, true, true, 0, t + gruppe},
      {false, 0, "", true, false, true, 0, t},
      {false, 0, "", true, true, false, 0, t},
      {false, 0, "", true, true, true, -1, t},
      {false, 0, "", true, true, true, 3, t},
  };
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.erwartet);
    Netzversion = c.netz;
    NurReproduktion = c.repro;
    form_->Projektpfad = c.pfad;
    form_->Entwicklungsmodus = c.entwicklung;
    Editiermodus = c.editiermodus;
    f[0]->Ablauf().Editiermodus = c.fensterImEditiermodus;
    form_->AktuellesAusgabefenster = c.aktuelles;
    form_->UeberschriftSetzen();
    EXPECT_EQ(form_->windowTitle().toStdString(), c.erwartet);
  }
  Netzversion = false;
  NurReproduktion = 0;
}

// Outside edit mode the arrows step the focused speed bar, Up and Left down, Down and Right up.
TEST_F(QubrainFenster, SpeedBarArrows) {
  Editiermodus = false;
  for (const auto& [taste, wert] : {std::pair{Qt::Key_Left, 19}, std::pair{Qt::Key_Up, 19},
                                    std::pair{Qt::Key_Right, 21}, std::pair{Qt::Key_Down, 21}}) {
    form_->sgeschwindigkeit->setValue(20);
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
    QApplication::sendEvent(form_->sgeschwindigkeit, &druck);
    EXPECT_EQ(form_->sgeschwindigkeit->value(), wert) << taste;
  }
}

// The splash screen's wait: the main window out of sight and disabled until the splash screen
// clears the flag, then back at its place.
TEST_F(QubrainFenster, SplashKeepsTheWindowAwayUntilItCloses) {
  form_->move(120, 80);
  ASSERT_TRUE(qubtest::waitFor([&] { return form_->x() == 120; }));
  bool gezeigtWaehrend = true;
  bool freiWaehrend = true;
  form_->SplashscreenZeigen = [&] {
    QTimer::singleShot(0, form_.get(), [&] {
      gezeigtWaehrend = form_->isVisible();
      freiWaehrend = form_->isEnabled();
      form_->SplashLaeuft = false;
    });
  };
  form_->SplashZeigen();
  EXPECT_FALSE(gezeigtWaehrend);
  EXPECT_FALSE(freiWaehrend);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->pos(), QPoint(120, 80));
}

namespace {

QImage Zellbild(const platform::gdi::Bitmap& bild, int zelle, int breite) {
  return bild.image()
      .copy(zelle * breite, 0, breite, kStatusbildHoehe)
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The status line's cells as the window paints them: the kind of project, the model-editor
// document and what loads first, right of a text field 90 or 40 pixels short of the line.
TEST_F(QubrainFenster, StatusCellsShowTheProjectKind) {
  struct Fall {
    std::uint8_t sofort;
    bool wirkon;
    std::uint8_t zuerst;
    int runtime, wirkonZelle, zuerstZelle;  // -1: empty
  };
  const Fall faelle[] = {
      {0, false, 0, 0, 1, -1}, {255, false, 2, 1, 1, -1}, {255, true, 0, 1, 0, 0},
      {0, true, 1, 0, 0, 1},   {255, true, 2, 1, 0, 2},   {255, true, 3, 1, 0, -1},
  };
  TStatusfeld* feld = form_->Statusfeld();
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message() << int(c.sofort) << " " << c.wirkon << " " << int(c.zuerst));
    form_->Sofortstartmodus = c.sofort;
    form_->MitWirkungsgefuege = c.wirkon;
    form_->WasZuerstLaden = c.zuerst;
    form_->UpdateMenuItems();
    const int w = feld->Textbreite();
    EXPECT_EQ(w, feld->width() - (c.wirkon ? 90 : 40));
    EXPECT_EQ(form_->Statuszeile(0)->width(), w);
    const QImage bild = feld->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage hintergrund = bild.copy(w, 0, 1, 1);
    EXPECT_EQ(bild.copy(w + 3, 3, 16, 16), Zellbild(BildRuntime(), c.runtime, 16));
    EXPECT_EQ(bild.copy(w + 23, 3, 16, 16), Zellbild(BildWirkon(), c.wirkonZelle, 16));
    if (c.zuerstZelle >= 0) {
      EXPECT_EQ(bild.copy(w + 43, 3, 46, 16), Zellbild(BildWasZuerstLaden(), c.zuerstZelle, 46));
    } else if (c.wirkon) {
      QImage leer(46, 16, QImage::Format_RGB32);
      leer.fill(hintergrund.pixel(0, 0));
      EXPECT_EQ(bild.copy(w + 43, 3, 46, 16), leer);
    }
  }
  // While a project changes nothing is drawn; afterwards the cells show the new kind without a
  // menu update.
  ProjektwechselLaeuft = true;
  form_->Sofortstartmodus = 0;
  form_->MitWirkungsgefuege = false;
  const QImage waehrend = feld->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ProjektwechselLaeuft = false;
  const int w = feld->Textbreite();
  QImage leer(16, 16, QImage::Format_RGB32);
  leer.fill(waehrend.pixel(w, 0));
  EXPECT_EQ(waehrend.copy(w + 3, 3, 16, 16), leer);
  const QImage danach = feld->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(feld->Textbreite(), feld->width() - 40);
  EXPECT_EQ(danach.copy(feld->Textbreite() + 3, 3, 16, 16), Zellbild(BildRuntime(), 0, 16));
}

// Set to stay top right, the window jumps back there after every move; otherwise it stays.
TEST_F(QubrainFenster, DockingJumpsBackTopRight) {
  const QRect frei = form_->screen()->availableGeometry();
  for (const bool obenRechts : {false, true}) {
    SCOPED_TRACE(obenRechts);
    form_->ObenRechts = obenRechts;
    const QPoint ziel(frei.left() + (obenRechts ? 50 : 30), frei.top() + 40);
    form_->move(ziel);
    // The move events arrive from the window system; the docking answers one of them.
    ASSERT_TRUE(qubtest::waitFor([&] {
      const QRect g = form_->frameGeometry();
      return obenRechts ? g.right() == frei.right() : g.topLeft() == ziel;
    }));
    if (obenRechts) {
      EXPECT_EQ(form_->frameGeometry().top(), frei.top());
    }
  }
  form_->ObenRechts = false;
}

// Cut, copy and paste and their bevel go below the width that "Einfügen|" needs and come back
// above it; the window keeps room for the screenshot button.
TEST_F(QubrainFenster, EditButtonsVanishWhenNarrow) {
  auto* leiste = form_->findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
  ASSERT_NE(leiste, nullptr);
  auto sichtbar = [&](const char* name) {
    return form_->findChild<QToolButton*>(QLatin1String(name))->isVisible();
  };
  const int schwelle = form_->KnopfLinks("beinfuegen") + 53;
  EXPECT_EQ(form_->minimumWidth(), form_->KnopfLinks("bscreenshot") + 53);
  for (const int breite : {schwelle + 200, schwelle - 1, schwelle, form_->minimumWidth()}) {
    SCOPED_TRACE(breite);
    form_->resize(breite, form_->height());
    ASSERT_TRUE(qubtest::waitFor([&] { return form_->width() == breite; }));
    QApplication::processEvents();
    const bool da = breite >= schwelle;
    for (const char* k : {"bausschneiden", "bkopieren", "beinfuegen"})
      EXPECT_EQ(sichtbar(k), da) << k;
    EXPECT_TRUE(sichtbar("bscreenshot"));
    if (breite == schwelle + 200) {
      // The edges reckoned from the full bar are those it shows.
      for (const char* k : {"bscreenshot", "beinfuegen"}) {
        auto* b = form_->findChild<QToolButton*>(QLatin1String(k));
        EXPECT_EQ(b->mapTo(form_.get(), QPoint(0, 0)).x(), form_->KnopfLinks(k)) << k;
      }
    }
  }
}
