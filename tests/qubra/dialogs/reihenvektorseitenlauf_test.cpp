// The user's road to a row vector driven by arrays: on page "P3" its tips bound to vx[N] and
// vy[N], on page "RV" its count to n, OK, the project saved and read back, and a real core
// program run: every step shows n vectors whose components follow the arrays.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/variablenscanner.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/reihenvektorseiten.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/output/ausgabebefehle.h"
#include "qubra/output/gedit.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

// An output window that notes, after each step, its first element's count and the x and y
// extent of each shown vector.
class Reihenmitschrift : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    const auto* r = Elemente().ElementAls<TReihenvektor>(0);
    anzahlen.push_back(r->Anzahl);
    std::vector<TPunkt> schritt;
    for (std::size_t k = 0; k < r->Anzahl; ++k) {
      const TElt_Item& i = r->Items[k];
      schritt.push_back(
          {i.Spitze.Position.x - i.Fuss.Position.x, i.Spitze.Position.y - i.Fuss.Position.y});
    }
    ausdehnungen.push_back(schritt);
  }
  std::vector<int> anzahlen;
  std::vector<std::vector<TPunkt>> ausdehnungen;
};

void Tippen(QComboBox* c, const QString& text) {
  c->setEditText(text);
  emit c->lineEdit()->textEdited(text);
}

class ReihenvektorseitenLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    DialogeAnbinden(*form_);
  }
};

TEST_F(ReihenvektorseitenLauf, VektorenFolgenDenFeldernNachDemSpeichern) {
  const qubtest::Zeilen programm = {"var vx: array[1..10] of real;",
                                    "var vy: array[1..10] of real;",
                                    "n = 0",
                                    "for k = 1 to 4 do",
                                    "begin",
                                    "  n = 2 + k",
                                    "  for i = 1 to 10 do",
                                    "  begin",
                                    "    vx[i] = i",
                                    "    vy[i] = 0",
                                    "  end",
                                    "  Ausgabe(vx, vy, n)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("vx"), qubtest::datZeile("vy"),
                 qubtest::datZeile("n", "", "0", "100", "", "0", "100", "0")}));
  // The array bounds, as the editor notes them when the program is saved.
  coreprogram::KernvariablenErmitteln(Tempverzeichnis);
  Tgedit* f = Ausgabefenster();
  auto* r = new TReihenvektor({60, 250}, {60, 230}, FarbeRot, FarbeWeiss, false, f);
  r->Name = "R";
  r->P3 = {560, 250};
  r->EndpunkteUebertragen();
  f->Elemente().Hinzufuegen(r);

  qubtest::EigenschaftenBedienen(*f, *r, 0, [](Teigenschaftenform& d) {
    d.pceigenschaften->setCurrentWidget(d.Seite(sRVP3));
    auto& p3 = *dynamic_cast<TRVP3seite*>(d.Teil(sRVP3));
    Tippen(p3.cRVX, QStringLiteral("vx[N]"));
    Tippen(p3.cRVY, QStringLiteral("vy[N]"));
    d.pceigenschaften->setCurrentWidget(d.Seite(sReihenvektor));
    auto& rv = *dynamic_cast<TReihenvektorseite*>(d.Teil(sReihenvektor));
    Tippen(rv.cRVAnzahl, QStringLiteral("n"));
    ASSERT_TRUE(d.bok->isEnabled());
    d.bok->click();
  });
  EXPECT_EQ(r->VerbindungP2->XVariable, "vx[N]");
  EXPECT_EQ(r->AnzahlText, "n");

  const std::string projekt = qubtest::makeTempDir("projekte") + "/reihe.prj";
  ASSERT_EQ(ProjektdateiSchreiben(*form_, projekt, true), 1);
  form_->AusgabefensterListe.AlleEntfernen();
  form_->TempdateienLoeschen();
  ASSERT_EQ(ProjektdateiLesen(*form_, projekt, false), 1);
  EXPECT_TRUE(platform::ui::Script::boxes().empty());
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  auto* g = dynamic_cast<Tgedit*>(form_->AusgabefensterListe.Element(0));
  ASSERT_NE(g, nullptr);
  auto* gelesen = g->Elemente().ElementAls<TReihenvektor>(0);
  ASSERT_NE(gelesen, nullptr);
  EXPECT_EQ(gelesen->VerbindungP2->Art, vaAbsolut);
  EXPECT_EQ(gelesen->VerbindungP2->XVariable, "vx[N]");
  EXPECT_EQ(gelesen->VerbindungP2->YVariable, "vy[N]");
  EXPECT_EQ(gelesen->AnzahlText, "n");

  // The project opens in run mode; the user switches to editing, so that the next start binds
  // the elements. The row vector as read runs in a window that notes it after every step.
  mEditieren_grClick(*form_);
  ASSERT_TRUE(Editiermodus);
  auto* m = Ausgabefenster<Reihenmitschrift>();
  g->Elemente().Herausnehmen(gelesen);
  gelesen->Fenster = m;
  m->Elemente().Hinzufuegen(gelesen);

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;

  ASSERT_EQ(m->anzahlen, (std::vector<int>{3, 4, 5, 6}));
  for (const std::vector<TPunkt>& schritt : m->ausdehnungen) {
    std::string t;
    for (const TPunkt& p : schritt) t += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    SCOPED_TRACE(t);
    // Vector k is k times as long as the first, all of them horizontal.
    ASSERT_FALSE(schritt.empty());
    EXPECT_GT(schritt[0].x, 0);
    for (std::size_t k = 0; k < schritt.size(); ++k) {
      EXPECT_NEAR(schritt[k].x, schritt[0].x * static_cast<int>(k + 1), 1) << k;
      EXPECT_EQ(schritt[k].y, 0) << k;
    }
  }
}

}  // namespace
}  // namespace qubra
