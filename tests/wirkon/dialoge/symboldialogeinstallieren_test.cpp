// The real properties dialogs, installed into the symbols' seam and driven inside their modal
// loops: a symbol's EigenschaftenBearbeiten opens them as the editor does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/ui/commondialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/support/textfit.h"
#include "tests/wirkon/dialoge/symboldialogtest.h"
#include "wirkon/core/streams.h"
#include "wirkon/core/syntax.h"
#include "wirkon/dialoge/colcombo.h"
#include "wirkon/dialoge/symboldialogeinstallieren.h"
#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/funktion.h"
#include "wirkon/symbols/konstant.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/steuerwe.h"
#include "wirkon/symbols/symboldialoge.h"
#include "wirkon/symbols/symbolklassen.h"
#include "wirkon/symbols/textsymb.h"
#include "wirkon/symbols/veraende.h"
#include "wirkon/symbols/wertuebe.h"

namespace wirkon::dialoge {
namespace {

using namespace wirkon::core;
using platform::ui::CommonDialogScript;
using platform::ui::Script;
using symbols::TAusloeser;
using symbols::TKonstante;
using symbols::TMesswert;
using symbols::TSteuerwert;
using symbols::TTextSymbol;
using symbols::TWertUebernahme;

// Fixture giving one accessor per installed dialog; each dereferences the dialog pointer held by
// Symboldialoge().
class SymboldialogeInstallieren : public test::Symboldialogtest {
 protected:
  TKonstOptionen& K() { return *Symboldialoge().KonstOptionen; }
  TWertuOptionen& W() { return *Symboldialoge().WertuOptionen; }
  TAuslOptionen& A() { return *Symboldialoge().AuslOptionen; }
  TTextDialog& T() { return *Symboldialoge().TextDialog; }
  TMesswOptionen& M() { return *Symboldialoge().MesswOptionen; }
  TSteuerwertOptionen& S() { return *Symboldialoge().SteuerwertOptionen; }
  TFktgrOptionen& F() { return *Symboldialoge().FktgrOptionen; }
  TSammelOptionen& SG() { return *Symboldialoge().SammelOptionen; }
  TVeraendeOptionen& V() { return *Symboldialoge().VeraendeOptionen; }
};

using test::Bearbeiten;
using test::Datensatz;
using test::Durchlauf;
using test::FokusVerlassen;
using test::Neu;

// Every page of `bereich` (and every page inside it) shown in turn; the texts of the dialog that
// do not fit are collected.
void SeitenweisePruefen(QWidget& dialog, QWidget& bereich, std::set<std::string>& fehler) {
  // Stacked widgets below bereich with no stacked widget between them and bereich; findChildren
  // also returns nested stacks, which the recursion reaches page by page instead.
  QList<QStackedWidget*> oberste;
  for (QStackedWidget* s : bereich.findChildren<QStackedWidget*>()) {
    bool innen = false;
    // Walks the parents up to bereich, and any stacked widget on the way marks s as inner.
    for (QWidget* p = s->parentWidget(); p && p != &bereich; p = p->parentWidget())
      innen = innen || qobject_cast<QStackedWidget*>(p) != nullptr;
    if (!innen) oberste << s;
  }
  // No stack left means a leaf page; processing events first lets layout settle before the clipped
  // texts are measured. The set keeps a text that fails on several visits only once.
  if (oberste.isEmpty()) {
    QApplication::processEvents();
    for (const std::string& f : qubtest::clippedTexts(dialog)) fehler.insert(f);
    return;
  }
  // Each page is made current and then searched, so inner stacks are visited under each page of
  // their outer stack; each stack is left on its last page.
  for (QStackedWidget* s : oberste)
    for (int i = 0; i < s->count(); ++i) {
      s->setCurrentIndex(i);
      SeitenweisePruefen(dialog, *s->widget(i), fehler);
    }
}

// Constant dialog cases: the steps before OK, the version word it opens with, and the state,
// farbindex and formula OK must give.
TEST_F(SymboldialogeInstallieren, ConstantEdgeCases) {
  struct Fall {
    const char* was;
    std::function<void(TKonstOptionen&)> schritte;
    std::uint16_t versionswort;
    int zustand;
    int farbindex;
    std::string formel;
  };
  // Traced from the table: "1,5" becomes "1.5" only when focus leaves the field; kept as typed it
  // gives state 4. An invalid name gives state 3 even with an invalid value as well, and under
  // kVersionOhneSyntax "2x" is accepted.
  const Fall faelle[] = {
      {"confirmed unchanged", [](TKonstOptionen&) {}, kStandardVersionswort, 0, 2, "1"},
      {"1,5 becomes 1.5 when the field is left",
       [](TKonstOptionen& d) {
         d.WertEdit->setText("1,5");
         FokusVerlassen(d.WertEdit);
         EXPECT_EQ(d.WertEdit->text(), "1.5");
       },
       kStandardVersionswort, 0, 2, "1.5"},
      {"1,5 kept while the field is not left",
       [](TKonstOptionen& d) { d.WertEdit->setText("1,5"); }, kStandardVersionswort, 4, 0, "1,5"},
      {"value abc", [](TKonstOptionen& d) { d.WertEdit->setText("abc"); }, kStandardVersionswort, 4,
       0, "abc"},
      {"name 2x", [](TKonstOptionen& d) { d.NameEdit->setText("2x"); }, kStandardVersionswort, 3, 0,
       "1"},
      {"name 2x and value abc: the name wins",
       [](TKonstOptionen& d) {
         d.NameEdit->setText("2x");
         d.WertEdit->setText("abc");
       },
       kStandardVersionswort, 3, 0, "abc"},
      {"name 2x under version word 0x0300", [](TKonstOptionen& d) { d.NameEdit->setText("2x"); },
       kVersionOhneSyntax, 0, 2, "1"},
      {"output in QUBRA", [](TKonstOptionen& d) { d.Ausgabe->click(); }, kStandardVersionswort, 0,
       1, "1"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    auto k = Neu<TKonstante>(oaKonstante, 1);
    // A new constant starts as new, so even "confirmed unchanged" must turn it valid.
    ASSERT_EQ(k->Zustand, szNeu);
    auto a = Bearbeiten<TKonstOptionen>(
        *k, K(),
        [&](TKonstOptionen& d) {
          f.schritte(d);
          d.OKBtn->click();
        },
        f.versionswort);
    EXPECT_EQ(a.Geaendert, 1);
    EXPECT_EQ(k->Zustand, f.zustand);
    EXPECT_EQ(k->Farbindex, f.farbindex);
    EXPECT_EQ(k->Formel, f.formel);
    // For a number the value and the formula end up as the same text.
    EXPECT_EQ(k->Wert, f.formel);
    // The dialog keeps the version word it was last opened with.
    EXPECT_EQ(K().Versionswort(), f.versionswort);
  }
}

TEST_F(SymboldialogeInstallieren, ConstantAsSliderKeepsItsNumber) {
  auto k = Neu<TKonstante>(oaKonstante, 1);
  Bearbeiten<TKonstOptionen>(*k, K(), [](TKonstOptionen& d) {
    EXPECT_TRUE(d.WertEdit->isEnabled());
    // Choosing the slider disables the value field and its label; the formula becomes the slider
    // call, while Wert keeps "1".
    d.alsSchieber->click();
    EXPECT_FALSE(d.WertEdit->isEnabled());
    EXPECT_FALSE(d.WertLabel->isEnabled());
    d.OKBtn->click();
  });
  EXPECT_EQ(k->Formel, "Schieber (K1);");
  EXPECT_EQ(k->Wertart, symbols::waSchieber);
  EXPECT_EQ(k->Wert, "1");
  EXPECT_EQ(k->Zustand, szGueltig);

  Bearbeiten<TKonstOptionen>(*k, K(), [](TKonstOptionen& d) {
    EXPECT_TRUE(d.alsSchieber->isChecked());
    EXPECT_FALSE(d.WertEdit->isEnabled());
    EXPECT_EQ(d.WertEdit->text(), "1");
    // Back to a number, the formula is rebuilt from the kept Wert "1".
    d.alsSchieber->click();
    EXPECT_TRUE(d.WertEdit->isEnabled());
    d.OKBtn->click();
  });
  EXPECT_EQ(k->Formel, "1");
  EXPECT_EQ(k->Wertart, symbols::waZahl);
}

// A slider read from a file has no number; looking at its dialog keeps it valid.
TEST_F(SymboldialogeInstallieren, ALoadedSliderConfirmedUnchangedStaysValid) {
  auto k = Neu<TKonstante>(oaKonstante, 1);
  Bearbeiten<TKonstOptionen>(*k, K(), [](TKonstOptionen& d) {
    d.alsSchieber->click();
    d.OKBtn->click();
  });
  // The copy read back from the stream is a slider with an empty Wert.
  auto gelesen = Durchlauf(*k);
  auto& r = static_cast<TKonstante&>(*gelesen);
  ASSERT_EQ(r.Wertart, symbols::waSchieber);
  ASSERT_EQ(r.Wert, "");
  ASSERT_EQ(r.Zustand, szGueltig);
  Bearbeiten<TKonstOptionen>(r, K(), [](TKonstOptionen& d) { d.OKBtn->click(); });
  EXPECT_EQ(r.Zustand, szGueltig);
  EXPECT_EQ(r.Farbindex, 2);
  EXPECT_EQ(r.Formel, "Schieber (K1);");
  // Switched back to a number, the empty value is checked again.
  Bearbeiten<TKonstOptionen>(r, K(), [](TKonstOptionen& d) {
    // Switching the loaded slider back to a number checks the empty value, which makes the formula
    // invalid.
    d.alsSchieber->click();
    d.OKBtn->click();
  });
  EXPECT_EQ(r.Wertart, symbols::waZahl);
  EXPECT_EQ(r.Zustand, szFormelUngueltig);
}

TEST_F(SymboldialogeInstallieren, CaptionFollowsTheNameField) {
  auto k = Neu<TKonstante>(oaKonstante, 3);
  Bearbeiten<TKonstOptionen>(*k, K(), [](TKonstOptionen& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Eigenschaften der Konstante \"K3\"");
    d.NameEdit->setText("Masse");
    EXPECT_EQ(d.windowTitle().toStdString(), "Eigenschaften der Konstante \"Masse\"");
    // The name field accepts at most 255 characters.
    EXPECT_EQ(d.NameEdit->maxLength(), 255);
    d.AbbrechenBtn->click();
  });
}

// Reopened for the same symbol, a dialog shows the page last shown; opened for another symbol, it
// shows page 0.
TEST_F(SymboldialogeInstallieren, AnotherSymbolShowsTheFirstPageTheSameKeepsIt) {
  auto k1 = Neu<TKonstante>(oaKonstante, 1);
  auto k2 = Neu<TKonstante>(oaKonstante, 2);
  int seite = -1;
  auto merken = [&](TKonstOptionen& d) {
    seite = d.Seiten->currentIndex();
    d.Seiten->setCurrentIndex(1);
    d.OKBtn->click();
  };
  // The first opening shows page 0; merken then leaves page 1 current for the next opening.
  Bearbeiten<TKonstOptionen>(*k1, K(), merken);
  EXPECT_EQ(seite, 0);
  Bearbeiten<TKonstOptionen>(*k1, K(), merken);
  EXPECT_EQ(seite, 1);
  Bearbeiten<TKonstOptionen>(*k2, K(), merken);
  EXPECT_EQ(seite, 0);

  auto a1 = Neu<TAusloeser>(oaAusloeser, 1);
  Bearbeiten<TAuslOptionen>(*a1, A(), [](TAuslOptionen& d) {
    d.Seiten->setCurrentIndex(1);
    d.AbbrechenBtn->click();  // the page stays after Abbrechen too
  });
  Bearbeiten<TAuslOptionen>(*a1, A(), [&](TAuslOptionen& d) {
    seite = d.Seiten->currentIndex();
    d.AbbrechenBtn->click();
  });
  EXPECT_EQ(seite, 1);
}

TEST_F(SymboldialogeInstallieren, TriggerAsksBeforeAnUnusualKey) {
  auto a = Neu<TAusloeser>(oaAusloeser, 1);
  Bearbeiten<TAuslOptionen>(*a, A(), [&](TAuslOptionen& d) {
    d.TasteEdit->lineEdit()->clear();
    // The key field holds one character, so of "xyz" only "x" stays.
    QTest::keyClicks(d.TasteEdit->lineEdit(), "xyz");
    EXPECT_EQ(d.TasteEdit->currentText(), "x");
    d.TasteEdit->setEditText("A");
    // "A" raises the question; No keeps the dialog open, and the stored key is still "a".
    Script::queueAnswer(platform::ui::IDNO);
    d.OKBtn->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(a->Taste, "a");
    d.TasteEdit->setEditText("");
    Script::queueAnswer(platform::ui::IDNO);
    d.OKBtn->click();
    EXPECT_TRUE(d.isVisible());
    // Yes to the same "A" closes the dialog and stores the capital letter.
    d.TasteEdit->setEditText("A");
    Script::queueAnswer(platform::ui::IDYES);
    d.OKBtn->click();
    EXPECT_FALSE(d.isVisible());
  });
  // Boxes are not cleared between these openings, so the count of 3 covers "A", the empty key and
  // "A" again.
  ASSERT_EQ(Script::boxes().size(), 3u);
  EXPECT_EQ(Script::boxes()[0].text.toStdString(),
            "Die gewählte Taste ist nicht zulässig! Trotzdem fortfahren?");
  EXPECT_EQ(Script::boxes()[0].icon, platform::ui::Icon::Warning);
  EXPECT_EQ(Script::boxes()[0].buttons, platform::ui::Buttons::YesNo);
  EXPECT_EQ(Script::boxes()[1].text.toStdString(),
            "Es ist keine Taste gewählt! Trotzdem fortfahren?");
  EXPECT_EQ(a->Taste, "A");
  EXPECT_EQ(a->Zustand, szGueltig);
  EXPECT_EQ(a->Farbindex, 2);

  // A usual key asks nothing; an empty one confirmed stores no key.
  Bearbeiten<TAuslOptionen>(*a, A(), [](TAuslOptionen& d) {
    d.TasteEdit->setEditText("q");
    // Button index 2 stores trigger number 3, the index plus one.
    d.Nummer[2]->click();
    d.OKBtn->click();
  });
  // Still 3 boxes: the key "q" asked nothing.
  EXPECT_EQ(Script::boxes().size(), 3u);
  EXPECT_EQ(a->Taste, "q");
  EXPECT_EQ(a->Ausloesernummer, 3);
  Bearbeiten<TAuslOptionen>(*a, A(), [](TAuslOptionen& d) {
    d.TasteEdit->setEditText("");
    d.OKBtn->click();  // the script answers Yes
  });
  EXPECT_EQ(a->Taste, "");
}

TEST_F(SymboldialogeInstallieren, ValueTakeoverByTriggerOrCondition) {
  auto w = Neu<TWertUebernahme>(oaWertuebernahme, 1);
  Bearbeiten<TWertuOptionen>(*w, W(), [](TWertuOptionen& d) {
    EXPECT_TRUE(d.DurchAusloeser->isChecked());
    EXPECT_TRUE(d.Nummer[0]->isChecked());
    EXPECT_FALSE(d.BedingungEdit->isEnabled());
    d.DurchBedingung->click();
    EXPECT_TRUE(d.BedingungEdit->isEnabled());
    // By condition, every trigger number button is disabled.
    for (QRadioButton* n : d.Nummer) EXPECT_FALSE(n->isEnabled());
    // A disabled button checked from code is not written: Ausloesernummer stays 1.
    d.Nummer[1]->setChecked(true);
    d.BedingungEdit->setText("x > 1,5 und");  // neither checked nor converted
    d.OKBtn->click();
  });
  EXPECT_EQ(w->DurchBedingung, 1);
  EXPECT_EQ(w->Bedingung, "x > 1,5 und");
  EXPECT_EQ(w->Ausloesernummer, 1);
  EXPECT_EQ(w->Zustand, szOhnePfeile);  // the arrows decide
  // A takeover by condition is drawn with farbindex 0.
  EXPECT_EQ(w->Farbindex, 0);

  Bearbeiten<TWertuOptionen>(*w, W(), [](TWertuOptionen& d) {
    EXPECT_TRUE(d.DurchBedingung->isChecked());
    EXPECT_FALSE(d.Nummer[0]->isEnabled());
    d.DurchAusloeser->click();
    d.Nummer[2]->click();
    // Typed after switching back to the trigger, this text is not stored; the earlier condition
    // stays.
    d.BedingungEdit->setText("anders");
    d.OKBtn->click();
  });
  EXPECT_EQ(w->DurchBedingung, 0);
  EXPECT_EQ(w->Ausloesernummer, 3);
  EXPECT_EQ(w->Bedingung, "x > 1,5 und");
}

// Cancelling by button, Escape or close box, after changing every kind of control, leaves the
// stored bytes as they were.
TEST_F(SymboldialogeInstallieren, CancelLeavesEveryByte) {
  // The three ways a dialog is closed without OK.
  enum Weg { Knopf, Escape, Schliessen };
  auto beenden = [](QDialog& d, QPushButton* abbrechen, Weg weg) {
    switch (weg) {
      case Knopf:
        abbrechen->click();
        break;
      case Escape:
        QTest::keyClick(&d, Qt::Key_Escape);
        break;
      case Schliessen:
        d.close();
        break;
    }
  };
  // Changes the controls every options dialog shares: background colour, size, own colours and
  // page. The colour is queued before the click so the picker returns it.
  auto rahmenAendern = [](TSymbolOptionen& d) {
    CommonDialogScript::queueColor(RGB(1, 2, 3));
    d.HintergrundfarbeBtn->click();
    d.Mittel->click();
    d.StandardsVerwenden->click();
    d.Seiten->setCurrentIndex(1);
  };
  // Each way gets fresh symbols and fresh snapshots, so one way's changes cannot hide another's.
  for (Weg weg : {Knopf, Escape, Schliessen}) {
    SCOPED_TRACE(weg);
    auto k = Neu<TKonstante>(oaKonstante, 1);
    auto w = Neu<TWertUebernahme>(oaWertuebernahme, 1);
    auto a = Neu<TAusloeser>(oaAusloeser, 1);
    auto t = Neu<TTextSymbol>(oaText, 1);
    auto m = Neu<TMesswert>(oaMesswert, 1);
    auto st = Neu<TSteuerwert>(oaSteuerwert, 1);
    auto f = Neu<symbols::TFunktionsGroesse>(oaFunktionsgroesse, 1);
    auto sg = Neu<symbols::TSammelGroesse>(oaSammelgroesse, 1);
    auto v = Neu<symbols::TVeraenderungsGroesse>(oaVeraenderungsgroesse, 1);
    const std::string vk = Datensatz(*k), vw = Datensatz(*w), va = Datensatz(*a),
                      vt = Datensatz(*t), vm = Datensatz(*m), vst = Datensatz(*st),
                      vf = Datensatz(*f), vsg = Datensatz(*sg), vv = Datensatz(*v);
    Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) {
      rahmenAendern(d);
      d.NameEdit->setText("Neu");
      d.BedingungRadio->click();
      d.Eingabe->Taste("7")->click();
      d.NameGruppe->Schalter->click();
      beenden(d, d.AbbrechenBtn, weg);
    });
    Bearbeiten<TSammelOptionen>(*sg, SG(), [&](TSammelOptionen& d) {
      rahmenAendern(d);
      d.SchieberCheck->click();
      d.Eingabe->Taste("sin")->click();
      d.AbgeleitetenAusgabe->click();
      beenden(d, d.AbbrechenBtn, weg);
    });
    Bearbeiten<TVeraendeOptionen>(*v, V(), [&](TVeraendeOptionen& d) {
      rahmenAendern(d);
      d.NameEdit->setText("x");
      d.GleichungEdit->setText("t");
      d.AbgeleiteterNameGruppe->Knopf(bpOben)->click();
      beenden(d, d.AbbrechenBtn, weg);
    });
    // Cancel reports Geaendert as 2 and Akzeptiert as 0, while OK elsewhere in this file reports
    // 1.
    auto ak = Bearbeiten<TKonstOptionen>(*k, K(), [&](TKonstOptionen& d) {
      rahmenAendern(d);
      d.NameEdit->setText("Neu");
      d.WertEdit->setText("7");
      d.alsSchieber->click();
      d.NameGruppe->Knopf(bpOben)->click();
      CommonDialogScript::queueFont(platform::ui::FontChoice{"Arial", 14, true});
      d.NameGruppe->SchriftartAendern->click();
      beenden(d, d.AbbrechenBtn, weg);
    });
    Bearbeiten<TWertuOptionen>(*w, W(), [&](TWertuOptionen& d) {
      rahmenAendern(d);
      d.DurchBedingung->click();
      d.BedingungEdit->setText("t > 2");
      beenden(d, d.AbbrechenBtn, weg);
    });
    Bearbeiten<TAuslOptionen>(*a, A(), [&](TAuslOptionen& d) {
      rahmenAendern(d);
      d.TasteEdit->setEditText("k");
      d.BeschreibungGruppe->Schalter->click();
      beenden(d, d.AbbrechenBtn, weg);
    });
    auto am = Bearbeiten<TMesswOptionen>(*m, M(), [&](TMesswOptionen& d) {
      rahmenAendern(d);
      d.NameEdit->setText("Weg");
      d.KanalEdit->setText("2");
      d.Spannungsmessung->click();
      d.Bereich[2]->click();
      d.Ausgabe->click();
      d.NameGruppe->Knopf(bpLinks)->click();
      beenden(d, d.AbbrechenBtn, weg);
    });
    Bearbeiten<TSteuerwertOptionen>(*st, S(), [&](TSteuerwertOptionen& d) {
      rahmenAendern(d);
      d.RelaisSchalten->click();
      d.BedingungEdit->setText("M1>2");
      d.BeschreibungGruppe->Knopf(bpRechts)->click();
      beenden(d, d.AbbrechenBtn, weg);
    });
    auto at = Bearbeiten<TTextDialog>(*t, T(), [&](TTextDialog& d) {
      d.EText->setText("anders");
      QTest::keyClick(d.Farbe, Qt::Key_Down);
      CommonDialogScript::queueFont(platform::ui::FontChoice{"Arial", 14, true});
      d.SchriftartAendern->click();
      beenden(d, d.AbbrechenBtn, weg);
    });
    EXPECT_EQ(ak.Geaendert, 2);
    EXPECT_EQ(ak.Akzeptiert, 0);
    EXPECT_EQ(at.Geaendert, 2);
    EXPECT_EQ(Datensatz(*k), vk);
    EXPECT_EQ(Datensatz(*w), vw);
    EXPECT_EQ(Datensatz(*a), va);
    EXPECT_EQ(Datensatz(*t), vt);
    EXPECT_EQ(am.Geaendert, 2);
    // Although "Weg" was typed, the record's new name stays the old "M1".
    EXPECT_EQ(am.NeuerName, "M1");
    EXPECT_EQ(Datensatz(*m), vm);
    EXPECT_EQ(Datensatz(*st), vst);
    EXPECT_EQ(Datensatz(*f), vf);
    EXPECT_EQ(Datensatz(*sg), vsg);
    EXPECT_EQ(Datensatz(*v), vv);
  }
}

TEST_F(SymboldialogeInstallieren, OkKeepsWhatWasChosenThroughTheStream) {
  auto k = Neu<TKonstante>(oaKonstante, 1);
  // Consumed in click order: the first by the background button, the second by the frame button.
  CommonDialogScript::queueColor(RGB(10, 20, 30));
  CommonDialogScript::queueColor(RGB(40, 50, 60));
  CommonDialogScript::queueFont(platform::ui::FontChoice{"Arial", 12, true, false, true});
  auto a = Bearbeiten<TKonstOptionen>(*k, K(), [](TKonstOptionen& d) {
    d.NameEdit->setText("Masse");
    d.BeschreibungEdit->setText("Körpermasse");
    d.WertEdit->setText("2.5");
    d.Ausgabe->click();
    d.HintergrundfarbeBtn->click();
    d.RahmenfarbeBtn->click();
    d.StandardsVerwenden->click();
    d.Gross->click();
    d.NameGruppe->Knopf(bpRechts)->click();
    d.BeschreibungGruppe->Knopf(bpOben)->click();
    d.BeschreibungGruppe->Schalter->click();
    d.BeschreibungGruppe->SchriftartAendern->click();
    EXPECT_EQ(d.BeschreibungGruppe->SchriftPanel->text(), "Arial");
    d.OKBtn->click();
  });
  // The rename as the editor's seam reports it.
  EXPECT_EQ(a.Geaendert, 1);
  EXPECT_EQ(a.Akzeptiert, 1);
  EXPECT_EQ(a.NameGeaendert, 1);
  EXPECT_EQ(a.AbgeleiteterNameGeaendert, 0);
  EXPECT_EQ(a.AlterName, "K1");
  EXPECT_EQ(a.NeuerName, "Masse");
  // One entry per picker opened, here clWhite and then clBlack, in click order.
  EXPECT_EQ(platform::ui::CommonDialogScript::colorCalls(),
            (std::vector<platform::gdi::ColorRef>{clWhite, clBlack}));

  auto gelesen = Durchlauf(*k);
  auto& r = static_cast<TKonstante&>(*gelesen);
  EXPECT_EQ(Datensatz(r), Datensatz(*k));
  EXPECT_EQ(r.Name, "Masse");
  EXPECT_EQ(r.Beschreibung, "Körpermasse");
  EXPECT_EQ(r.Formel, "2.5");
  EXPECT_EQ(r.Wert, "2.5");
  EXPECT_EQ(r.Ausgeben, 1);
  EXPECT_EQ(r.Farbindex, 1);
  EXPECT_EQ(r.Hintergrundfarbe, RGB(10, 20, 30));
  EXPECT_EQ(r.Rahmenfarbe, RGB(40, 50, 60));
  EXPECT_EQ(r.EigeneFarben, 1);
  EXPECT_EQ(r.Groesse, sgGross);
  EXPECT_EQ(r.Breite, k->Breite);
  EXPECT_EQ(r.NamePosition, bpRechts);
  EXPECT_EQ(r.BeschreibungPosition, bpOben);
  EXPECT_EQ(r.BeschreibungZeigen, 0);  // a new constant shows it; the click cleared it
  EXPECT_EQ(r.BeschreibungFont.Name, "Arial");
  EXPECT_EQ(r.BeschreibungFont.Size(), 12);
  // The font choice arrives as bold and underlined.
  EXPECT_EQ(r.BeschreibungFont.Style, TFont::fsBold | TFont::fsUnderline);
  // The name font was not touched, so it equals a default TFont.
  EXPECT_EQ(r.NameFont, TFont());

  // The trigger and the takeover too.
  auto t = Neu<TAusloeser>(oaAusloeser, 1);
  Bearbeiten<TAuslOptionen>(*t, A(), [](TAuslOptionen& d) {
    d.BeschreibungEdit->setText("Start");
    d.TasteEdit->setEditText("s");
    // Button index 3 stores trigger number 4.
    d.Nummer[3]->click();
    d.Mittel->click();
    d.BeschreibungGruppe->Knopf(bpLinks)->click();
    d.OKBtn->click();
  });
  auto gelesenerAusloeser = Durchlauf(*t);
  auto& tr = static_cast<TAusloeser&>(*gelesenerAusloeser);
  EXPECT_EQ(tr.Beschreibung, "Start");
  EXPECT_EQ(tr.Taste, "s");
  EXPECT_EQ(tr.Ausloesernummer, 4);
  EXPECT_EQ(tr.Groesse, sgMittel);
  EXPECT_EQ(tr.BeschreibungPosition, bpLinks);
}

// Values no dialog writes: the dialog shows what fits; Cancel keeps the bytes, OK applies the
// last value of each row.
TEST_F(SymboldialogeInstallieren, StoredValuesNoDialogWrites) {
  // Bytes no button shows: positions 7 and 9, size 5, an EigeneFarben of 5 and an empty font name.
  auto k = Neu<TKonstante>(oaKonstante, 1);
  k->NamePosition = 7;
  k->BeschreibungPosition = 9;
  k->Groesse = static_cast<TSymbolgroesse>(5);
  k->Hintergrundfarbe = 0x02123456;
  k->Rahmenfarbe = 0x80000008;
  k->NameFont.Name = "";
  k->EigeneFarben = 5;
  const std::string vorher = Datensatz(*k);
  auto keinerGeprueft = [](TKonstOptionen& d) {
    for (auto p : {bpMitte, bpOben, bpUnten, bpRechts, bpLinks})
      EXPECT_FALSE(d.NameGruppe->Knopf(p)->isChecked());
    for (auto p : {bpOben, bpUnten, bpRechts, bpLinks})
      EXPECT_FALSE(d.BeschreibungGruppe->Knopf(p)->isChecked());
    for (auto* g : {d.Klein, d.Mittel, d.Gross}) EXPECT_FALSE(g->isChecked());
    EXPECT_FALSE(d.StandardsVerwenden->isChecked());
    EXPECT_EQ(d.NameGruppe->SchriftPanel->text(), "");
  };
  Bearbeiten<TKonstOptionen>(*k, K(), [&](TKonstOptionen& d) {
    keinerGeprueft(d);
    d.AbbrechenBtn->click();
  });
  EXPECT_EQ(Datensatz(*k), vorher);
  Bearbeiten<TKonstOptionen>(*k, K(), [&](TKonstOptionen& d) {
    keinerGeprueft(d);
    d.OKBtn->click();
  });
  // Traced: position 7 becomes bpMitte, 9 becomes bpUnten, and size 5 becomes sgGross, with the
  // width recomputed from it. The colours and the empty font name are kept, and EigeneFarben 5
  // becomes 1.
  EXPECT_EQ(k->NamePosition, bpMitte);
  EXPECT_EQ(k->BeschreibungPosition, bpUnten);
  EXPECT_EQ(k->Groesse, sgGross);
  EXPECT_EQ(k->Breite, Symbolgroesse(oaKonstante, sgGross)->Breite);
  EXPECT_EQ(k->Hintergrundfarbe, 0x02123456u);
  EXPECT_EQ(k->Rahmenfarbe, 0x80000008u);
  EXPECT_EQ(k->NameFont.Name, "");
  EXPECT_EQ(k->EigeneFarben, 1);

  auto a = Neu<TAusloeser>(oaAusloeser, 1);
  // Shown as "x", with no number button checked; OK writes "x", number 4 and bpLinks.
  a->Taste = "xy";
  a->Ausloesernummer = 9;
  a->BeschreibungPosition = 0;  // the trigger has no Mitte
  Bearbeiten<TAuslOptionen>(*a, A(), [](TAuslOptionen& d) {
    EXPECT_EQ(d.TasteEdit->currentText(), "x");
    for (QRadioButton* n : d.Nummer) EXPECT_FALSE(n->isChecked());
    EXPECT_EQ(d.BeschreibungGruppe->Knopf(bpMitte), nullptr);
    d.OKBtn->click();
  });
  EXPECT_EQ(a->Taste, "x");
  EXPECT_EQ(a->Ausloesernummer, 4);
  EXPECT_EQ(a->BeschreibungPosition, bpLinks);
}

// Opened for a new symbol at the default font, every page of every dialog shows each text
// whole; the keypad's keys draw their labels in the dialog's own font.
TEST_F(SymboldialogeInstallieren, EveryPageShowsItsTextsWhole) {
  // Collects clipped texts over every page, then requires each push button to carry text, keep the
  // dialog's font and have every character in that font. reject() then closes the dialog.
  const auto pruefen = [](QDialog& d) {
    std::set<std::string> fehler;
    SeitenweisePruefen(d, d, fehler);
    for (const std::string& f : fehler) ADD_FAILURE() << d.windowTitle().toStdString() << ": " << f;
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
      EXPECT_FALSE(b->text().isEmpty()) << b->accessibleName().toStdString();
      EXPECT_FALSE(b->testAttribute(Qt::WA_SetFont)) << b->text().toStdString();
      const QFontMetrics fm(b->font());
      for (const QChar c : b->text()) EXPECT_TRUE(fm.inFont(c)) << b->text().toStdString();
    }
    d.reject();
  };
  // Neu without a type parameter makes the symbol of this art; the decltype picks Bearbeiten's
  // dialog type from the accessor's reference.
  const auto mitSymbol = [&](TObjektart art, auto& dialog) {
    auto s = Neu(art, 1);
    Bearbeiten<std::remove_reference_t<decltype(dialog)>>(*s, dialog, [&](auto& d) { pruefen(d); });
  };
  mitSymbol(oaKonstante, K());
  mitSymbol(oaFunktionsgroesse, F());
  mitSymbol(oaSammelgroesse, SG());
  mitSymbol(oaVeraenderungsgroesse, V());
  mitSymbol(oaMesswert, M());
  mitSymbol(oaSteuerwert, S());
  mitSymbol(oaWertuebernahme, W());
  mitSymbol(oaAusloeser, A());
  mitSymbol(oaText, T());
}

TEST_F(SymboldialogeInstallieren, LabelPagesOfferThePositionsEachKindDraws) {
  // One letter per position button the group has; Knopf returns nullptr for a missing one.
  auto positionen = [](TBeschriftungsgruppe* g) {
    std::string s;
    for (auto [p, n] :
         {std::pair{bpMitte, "M"}, {bpOben, "O"}, {bpUnten, "U"}, {bpRechts, "R"}, {bpLinks, "L"}})
      if (g->Knopf(p)) s += n;
    return s;
  };
  EXPECT_EQ(positionen(K().NameGruppe), "MOURL");
  EXPECT_EQ(positionen(K().BeschreibungGruppe), "OURL");
  EXPECT_EQ(positionen(W().BeschreibungGruppe), "OURL");
  EXPECT_EQ(positionen(A().BeschreibungGruppe), "OURL");
  for (TBeschriftungsgruppe* g :
       {M().NameGruppe, M().BeschreibungGruppe, S().NameGruppe, S().BeschreibungGruppe})
    EXPECT_EQ(positionen(g), "OURL");
  EXPECT_EQ(positionen(F().NameGruppe), "MOURL");
  EXPECT_EQ(positionen(F().BeschreibungGruppe), "OURL");
  EXPECT_EQ(positionen(SG().NameGruppe), "MOUR");
  EXPECT_EQ(positionen(SG().AbgeleiteterNameGruppe), "MOUL");
  EXPECT_EQ(positionen(SG().BeschreibungGruppe), "OURL");
  EXPECT_EQ(positionen(V().NameGruppe), "MOUL");
  EXPECT_EQ(positionen(V().AbgeleiteterNameGruppe), "MOUR");
  EXPECT_EQ(positionen(V().BeschreibungGruppe), "OURL");
}

TEST_F(SymboldialogeInstallieren, HelpByVisiblePage) {
  auto k = Neu<TKonstante>(oaKonstante, 1);
  auto w = Neu<TWertUebernahme>(oaWertuebernahme, 1);
  auto a = Neu<TAusloeser>(oaAusloeser, 1);
  auto t = Neu<TTextSymbol>(oaText, 1);
  auto beideSeiten = [](TSymbolOptionen& d) {
    d.Seiten->setCurrentIndex(0);
    d.HilfeBtn->click();
    d.Seiten->setCurrentIndex(1);
    d.HilfeBtn->click();
    d.AbbrechenBtn->click();
  };
  Bearbeiten<TKonstOptionen>(*k, K(), beideSeiten);
  Bearbeiten<TWertuOptionen>(*w, W(), beideSeiten);
  Bearbeiten<TAuslOptionen>(*a, A(), beideSeiten);
  auto m = Neu<TMesswert>(oaMesswert, 1);
  auto st = Neu<TSteuerwert>(oaSteuerwert, 1);
  Bearbeiten<TMesswOptionen>(*m, M(), beideSeiten);
  Bearbeiten<TSteuerwertOptionen>(*st, S(), beideSeiten);
  // Dialogs with three pages, plus a click on the second tab of their label pages where there is
  // one.
  auto alleSeiten = [](TSymbolOptionen& d, QTabWidget* unterseiten) {
    for (int i = 0; i < 3; ++i) {
      d.Seiten->setCurrentIndex(i);
      d.HilfeBtn->click();
    }
    if (unterseiten) {
      unterseiten->setCurrentIndex(1);
      d.HilfeBtn->click();
    }
    d.AbbrechenBtn->click();
  };
  auto f = Neu(oaFunktionsgroesse, 1);
  auto sg = Neu(oaSammelgroesse, 1);
  auto v = Neu(oaVeraenderungsgroesse, 1);
  Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) { alleSeiten(d, nullptr); });
  Bearbeiten<TSammelOptionen>(*sg, SG(),
                              [&](TSammelOptionen& d) { alleSeiten(d, d.Beschriftungsseiten); });
  Bearbeiten<TVeraendeOptionen>(
      *v, V(), [&](TVeraendeOptionen& d) { alleSeiten(d, d.Beschriftungsseiten); });
  Bearbeiten<TTextDialog>(*t, T(), [](TTextDialog& d) {
    d.HilfeBtn->click();
    d.AbbrechenBtn->click();
  });
  std::vector<unsigned long> kontexte;
  for (const auto& h : Script::helpCalls()) {
    EXPECT_EQ(h.command, 1u);
    kontexte.push_back(h.data);
  }
  // One context per Help click, in click order: two for each two-page dialog, three for functions,
  // four for the dialogs with label tabs and one for the text dialog.
  EXPECT_EQ(kontexte, (std::vector<unsigned long>{401,  402,  701,  702,  601,  602, 1201, 1202,
                                                  1301, 1302, 301,  302,  303,  901, 902,  903,
                                                  904,  1101, 1102, 1103, 1104, 801}));
}

TEST_F(SymboldialogeInstallieren, SizesAndPlaces) {
  struct Fall {
    TObjektart art;
    QDialog* dialog;
    QSize groesse;
    QString titel;
  };
  const Fall faelle[] = {
      {oaKonstante, &K(), {516, 452}, "Eigenschaften der Konstante \"K1\""},
      {oaWertuebernahme, &W(), {431, 383}, "Eigenschaften der Wertübernahme"},
      {oaAusloeser, &A(), {386, 356}, "Eigenschaften des Auslösers"},
      {oaMesswert, &M(), {470, 430}, "Eigenschaften des Messwerts \"M1\""},
      {oaSteuerwert, &S(), {431, 400}, "Eigenschaften des Steuerwerts \"ST1\""},
      {oaFunktionsgroesse, &F(), {435, 374}, "Eigenschaften der Funktionsgröße \"F1\""},
      {oaSammelgroesse, &SG(), {504, 405}, "Eigenschaften der Sammelgröße \"S1\""},
      {oaVeraenderungsgroesse, &V(), {501, 373}, "Eigenschaften der Veränderungsgröße \"V1\""},
      {oaText, &T(), {344, 203}, "Eigenschaften des Textes"},
  };
  // Dialogs opening at fixed places; any art not listed here must open centred on the primary
  // screen.
  const std::map<TObjektart, QPoint> plaetze = {
      {oaKonstante, {277, 148}},     {oaWertuebernahme, {419, 263}},
      {oaAusloeser, {240, 238}},     {oaMesswert, {260, 160}},
      {oaSteuerwert, {280, 180}},    {oaFunktionsgroesse, {445, 176}},
      {oaSammelgroesse, {171, 265}}, {oaVeraenderungsgroesse, {185, 106}}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.titel.toStdString());
    auto s = Neu(f.art, 1);
    Bearbeiten<QDialog>(*s, *f.dialog, [&](QDialog& d) {
      // The form's size, larger where the controls need more room at the default font.
      EXPECT_EQ(d.size(), f.groesse.expandedTo(d.minimumSizeHint()));
      EXPECT_EQ(d.windowTitle(), f.titel);
      if (auto p = plaetze.find(f.art); p != plaetze.end()) {
        EXPECT_EQ(d.pos(), p->second);
      } else {
        const QPoint mitte = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Within the window frame's margins.
        EXPECT_LE((d.frameGeometry().center() - mitte).manhattanLength(), 8);
      }
      d.reject();
    });
  }
}

TEST_F(SymboldialogeInstallieren, TextDialogTextFontAndColour) {
  auto t = Neu<TTextSymbol>(oaText, 1);
  t->NameFont.Color = RGB(255, 0, 0);
  const auto breite = t->Breite;
  Bearbeiten<TTextDialog>(*t, T(), [](TTextDialog& d) {
    EXPECT_EQ(d.EText->text(), "Text1");
    // Red shows as "Rot" in the colour box.
    EXPECT_EQ(d.Farbe->currentText(), "Rot");
    EXPECT_EQ(d.SchriftartPanel->text(), "Liberation Sans 8 ");
    CommonDialogScript::queueFont(platform::ui::FontChoice{"Arial", 12, true});
    d.SchriftartAendern->click();
    // The panel reports this text after the choice, while NameFont.Name stores "Arial".
    EXPECT_EQ(d.SchriftartPanel->text(), "Liberation Sans 12 fett ");
    QTest::keyClick(d.Farbe, Qt::Key_Down);
    EXPECT_EQ(d.Schrift.Color, RGB(0, 255, 0));
    d.EText->setText("Ein längerer Text");
    d.OKBtn->click();
  });
  // The first font picker is handed the current colour, red.
  EXPECT_EQ(CommonDialogScript::fontCalls().at(0).color, RGB(255, 0, 0));
  EXPECT_EQ(t->Name, "Ein längerer Text");
  EXPECT_EQ(t->NameFont.Name, "Arial");
  EXPECT_EQ(t->NameFont.Style, TFont::fsBold);
  EXPECT_EQ(t->NameFont.Color, RGB(0, 255, 0));
  EXPECT_GT(t->Breite, breite);

  // Confirmed untouched, a font with a system colour and an odd height stores the same bytes.
  t->NameFont.Color = 0x80000008;
  // Height changed and size recomputed before the snapshot, so that only OK's own writes could
  // change the bytes.
  t->NameFont.SetHeight(-13);
  t->GroesseBerechnen();
  const std::string vorher = Datensatz(*t);
  Bearbeiten<TTextDialog>(*t, T(), [](TTextDialog& d) {
    EXPECT_EQ(d.Farbe->currentText(), "Schwarz");
    d.OKBtn->click();
  });
  EXPECT_EQ(Datensatz(*t), vorher);
}

TEST_F(SymboldialogeInstallieren, PredefinedConstantsFillTheFieldsAndGrow) {
  VordefinierteKonstanten() = {"Lichtgeschwindigkeit c=299792458", "g=9.81", "Pi pi"};
  // The stub editor appends "neu n=1"; the dialog must then show the grown list.
  KonstantenListeneditorSetzen([](QWidget*) { VordefinierteKonstanten().push_back("neu n=1"); });
  auto k = Neu<TKonstante>(oaKonstante, 1);
  std::vector<std::string> felder;
  Bearbeiten<TKonstOptionen>(*k, K(), [&](TKonstOptionen& d) {
    // Traced from the fields below: "Lichtgeschwindigkeit c=299792458" splits into description,
    // name and value, "g=9.81" has no description, and "Pi pi" has no value.
    ASSERT_EQ(d.KonstantenListe->count(), 3);
    for (int zeile : {0, 1, 2}) {
      d.KonstantenListe->setCurrentRow(zeile);
      felder.push_back(d.BeschreibungEdit->text().toStdString() + "|" +
                       d.NameEdit->text().toStdString() + "|" + d.WertEdit->text().toStdString());
    }
    d.NameEdit->setText("h");
    d.BeschreibungEdit->setText("Planck");
    d.WertEdit->setText("6.626e-34");
    // Appends an entry built as description, space, then name=value from the current fields.
    d.InListeUebernehmen->click();
    EXPECT_EQ(d.KonstantenListe->count(), 4);
    EXPECT_EQ(d.KonstantenListe->item(3)->text(), "Planck h=6.626e-34");
    d.ListeBearbeiten->click();
    EXPECT_EQ(d.KonstantenListe->count(), 5);
    d.OKBtn->click();
  });
  EXPECT_EQ(felder,
            (std::vector<std::string>{"Lichtgeschwindigkeit|c|299792458", "|g|9.81", "Pi|pi|"}));
  // The global list holds both additions in order, and OK keeps the name and formula typed last.
  EXPECT_EQ(VordefinierteKonstanten(),
            (std::vector<std::string>{"Lichtgeschwindigkeit c=299792458", "g=9.81", "Pi pi",
                                      "Planck h=6.626e-34", "neu n=1"}));
  EXPECT_EQ(k->Name, "h");
  EXPECT_EQ(k->Formel, "6.626e-34");
}

}  // namespace
}  // namespace wirkon::dialoge
