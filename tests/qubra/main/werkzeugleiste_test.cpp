// The main window's tool bar: every button of the menu state as a widget with its hint, icon and
// state, and the menu item each button runs.
#include "qubra/main/werkzeugleiste.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using platform::ui::qs;

class Werkzeugleiste : public qubtest::Hauptfensterfixture {
 protected:
  void TearDown() override {
    Hauptfensterfixture::TearDown();
    platform::ui::Script::deactivate();
  }

  const TWerkzeugknopf* Knopf(const std::string& name) const {
    for (const auto liste : {WerkzeugknoepfeVorne(), WerkzeugknoepfeHinten()})
      for (const TWerkzeugknopf& k : liste)
        if (k.name == name) return &k;
    return nullptr;
  }
  // A child window of that kind, active.
  void Kind(std::uint8_t art) {
    auto* w = new QWidget;
    FensterartSetzen(w, art);
    QMdiSubWindow* sub = form_->mdiArea()->addSubWindow(w);
    sub->show();
    form_->mdiArea()->setActiveSubWindow(sub);
  }
};

// Every button of the menu state is a widget that shows the state the model gives it; the tool
// buttons carry a hint and an icon.
TEST_F(Werkzeugleiste, JederKnopfZeigtSeinenZustand) {
  TMenuemodell& m = form_->Menueleiste->Modell();
  for (const auto& [name, zustand] : m.Knoepfe()) {
    SCOPED_TRACE(name);
    auto* w = form_->findChild<QWidget*>(qs(name));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->toolTip().isEmpty());
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (b) {
      EXPECT_FALSE(b->icon().isNull());
    }
    // One button down at a time: the mode buttons are one exclusive group.
    for (const auto& [anderer, z] : m.Knoepfe()) m.Knopf(anderer).down = false;
    for (const bool frei : {false, true}) {
      m.Knopf(name).enabled = frei;
      m.Knopf(name).down = frei;
      form_->Menueleiste->Abgleichen();
      EXPECT_EQ(w->isEnabled(), frei);
      if (b) {
        EXPECT_EQ(b->isCheckable() ? b->isChecked() : b->isDown(), frei);
      }
    }
  }
  // The hints as the buttons' texts say them.
  EXPECT_EQ(form_->findChild<QWidget*>(QStringLiteral("bEbenenGruppeHoch"))->toolTip(),
            QStringLiteral("eine Ebene hoch"));
  EXPECT_EQ(form_->findChild<QWidget*>(QStringLiteral("bdrucken"))->toolTip(),
            QStringLiteral("Aktives Fenster drucken"));
}

// A click runs the button's menu item, in the mode and for the active child window that choose
// it; the window and layer buttons run none yet.
TEST_F(Werkzeugleiste, KlickLoestDenMenuezwillingAus) {
  struct Fall {
    const char* knopf;
    bool entwicklung;
    std::uint8_t kind;  // 0: no child window
    const char* punkt;  // empty: no item runs
  };
  const Fall faelle[] = {
      {"bladen", true, 0, "moeffnen"},
      {"bladen", false, 0, "moeffnen_runtime"},
      {"bspeichern", true, 0, "mspeichern"},
      {"bwirkonladen", true, 0, "mWirkonladen1"},
      {"bwirkonladen", false, 0, "mWirkonladen1"},
      {"bbeenden", true, 0, "mbeenden"},
      {"bbeenden", false, 0, "mBeenden_runtime"},
      {"bmodus", true, 0, "mmodus"},
      {"bmodus", false, 0, "mmodus_runtime"},
      {"bdrucken", true, FensterartAusgabe, "mdrucken"},
      {"bdrucken", false, FensterartAusgabe, "mDrucken_runtime"},
      {"bscreenshot", true, FensterartAusgabe, "mScreenshotspeichern"},
      {"bscreenshot", false, FensterartAusgabe, "mScreenshotspeichern_runtime"},
      {"bgitteranzeigen", true, FensterartAusgabe, "mGitteranzeigen"},
      {"bausschneiden", true, FensterartAusgabe, "mAusschneiden2"},
      {"bkopieren", true, FensterartAusgabe, "mKopieren2"},
      {"beinfuegen", true, FensterartAusgabe, "mEinfuegen2"},
      {"bausschneiden", true, FensterartEditor, "mAusschneiden1"},
      {"bkopieren", true, FensterartEditor, "mKopieren1"},
      {"beinfuegen", true, FensterartEditor, "mEinfuegen1"},
      {"bkopieren", true, FensterartBereichsgrenzen, ""},
      {"bAndereFenster", true, FensterartAusgabe, ""},
      {"bAusgabefensterVorher", true, FensterartAusgabe, ""},
      {"bAusgabefensterNachher", true, FensterartAusgabe, ""},
      {"bEbenenGruppen", true, FensterartAusgabe, ""},
      {"bEbenenGruppeHoch", true, FensterartAusgabe, ""},
      {"bEbenenGruppeRunter", true, FensterartAusgabe, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.knopf) + (f.entwicklung ? " D " : " S ") + std::to_string(f.kind));
    form_ = std::make_unique<Tqubraform>();
    form_->Entwicklungsmodus = f.entwicklung;
    if (f.kind) Kind(f.kind);
    ASSERT_NE(Knopf(f.knopf), nullptr);
    EXPECT_EQ(Zwilling(*Knopf(f.knopf), f.entwicklung, f.kind), std::string(f.punkt));

    // Only the items' triggering is watched here, not their commands.
    TMenuemodell& m = form_->Menueleiste->Modell();
    std::vector<std::string> ausgeloest;
    for (const TMenuepunkt& p : m.Punkte()) {
      if (p.istMenue || p.istTrenner) continue;
      m.Punkt(p.name).enabled = true;
      QAction* a = form_->Menueleiste->Aktion(p.name);
      QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
      QObject::connect(a, &QAction::triggered,
                       [&ausgeloest, name = p.name] { ausgeloest.push_back(name); });
    }
    m.Knopf(f.knopf).enabled = true;
    form_->Menueleiste->Abgleichen();
    auto* b = form_->findChild<QToolButton*>(QString::fromLatin1(f.knopf));
    ASSERT_NE(b, nullptr);
    b->click();
    const std::vector<std::string> erwartet =
        *f.punkt ? std::vector<std::string>{f.punkt} : std::vector<std::string>{};
    EXPECT_EQ(ausgeloest, erwartet);
    // A toggling button shows the menu state, which nothing changed here.
    if (b->isCheckable()) {
      EXPECT_FALSE(b->isChecked());
    }
  }
}

// The run-control buttons, the mode buttons and the speed bar lie amid the tool bar: the file
// buttons before them, the editing buttons last.
TEST_F(Werkzeugleiste, Reihenfolge) {
  auto* leiste = form_->findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
  ASSERT_NE(leiste, nullptr);
  auto links = [&](const char* name) {
    const QList<QAction*> aktionen = leiste->actions();
    for (qsizetype i = 0; i < aktionen.size(); ++i)
      if (QWidget* w = leiste->widgetForAction(aktionen[i]);
          w && w->objectName() == QLatin1String(name))
        return static_cast<int>(i);
    ADD_FAILURE() << name;
    return -1;
  };
  const char* const reihe[] = {"bladen",         "bspeichern",          "bbeenden",
                               "bmodus",         "boriginal",           "bstart",
                               "bstop",          "sgeschwindigkeit",    "bgitteranzeigen",
                               "bAndereFenster", "bEbenenGruppeRunter", "bdrucken",
                               "bscreenshot",    "bausschneiden",       "beinfuegen"};
  for (std::size_t i = 1; i < std::size(reihe); ++i)
    EXPECT_LT(links(reihe[i - 1]), links(reihe[i])) << reihe[i];
}

}  // namespace
}  // namespace qubra
