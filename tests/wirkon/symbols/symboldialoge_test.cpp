// The change record around the kinds' dialogs, and renaming through the diagram.
#include "wirkon/symbols/symboldialoge.h"

#include <gtest/gtest.h>

#include "tests/wirkon/symbols/testsymbole.h"
#include "wirkon/core/syntax.h"

using namespace wirkon::core;
using namespace wirkon::symbols;
using namespace wirkon::symbols::test;

namespace {

// Each test starts from AllesRegistrieren, and TearDown installs an empty symbol dialog for every
// kind in kAlleArten and an empty text dialog, so a scripted dialog never reaches the next test;
// WithoutAnInstalledDialogNothingChanges depends on that reset.
class Dialoge : public ::testing::Test {
 protected:
  void SetUp() override { AllesRegistrieren(); }
  void TearDown() override {
    for (TObjektart art : kAlleArten) SymboldialogSetzen(art, {});
    TextdialogSetzen({});
  }
};

// A scripted dialog: on OK it writes a new name (and, where the kind derives one, "d" + name),
// as the real dialogs do; on any other result it writes nothing.
struct Skript {
  // The result the scripted dialog returns; only mrOK makes it write any field, so mrAbbrechen
  // also tests that nothing is written on cancel.
  int ergebnis = mrOK;
  // Whether the scripted dialog writes Name; false for the kinds whose record must never report a
  // name change.
  bool nameFeld = true;
  bool abgeleitet = false;
  // Counts calls, so the test can check that EigenschaftenBearbeiten opens the dialog exactly
  // once.
  int aufrufe = 0;
  // The version word the dialog last received, checked against the one passed to
  // EigenschaftenBearbeiten.
  std::uint16_t versionswort = 0;

  // The lambda captures this, so the Skript must outlive every call of the dialog it installs.
  Symboldialog Dialog() {
    return [this](TSymbol& s, std::uint16_t vw) {
      ++aufrufe;
      versionswort = vw;
      if (ergebnis == mrOK) {
        if (nameFeld) s.Name = "Neu";
        if (abgeleitet) s.AbgeleiteterName = "dNeu";
        // Beschreibung is written on OK for every kind, giving a field to check after both
        // results, even for kinds with no name field.
        s.Beschreibung = "geändert";
      }
      return ergebnis;
    };
  }
};

// One row per kind: whether its dialog writes a name and a derived name; in the table only the
// stock and the rate derive one, and the takeover and the trigger write no name.
struct Erwartung {
  TObjektart art;
  bool nameFeld;
  bool abgeleitet;
};

TEST_F(Dialoge, ChangeRecordForOkAndCancelPerKind) {
  const Erwartung tabelle[] = {
      {oaKonstante, true, false},       {oaFunktionsgroesse, true, false},
      {oaSammelgroesse, true, true},    {oaVeraenderungsgroesse, true, true},
      {oaMesswert, true, false},        {oaSteuerwert, true, false},
      {oaWertuebernahme, false, false}, {oaAusloeser, false, false},
  };
  for (const auto& e : tabelle) {
    for (int ergebnis : {mrOK, mrAbbrechen}) {
      SCOPED_TRACE(std::to_string(e.art) + "/" + std::to_string(ergebnis));
      // Aggregate order is ergebnis, nameFeld, abgeleitet; aufrufe and versionswort start at 0 for
      // each pass.
      Skript skript{ergebnis, e.nameFeld, e.abgeleitet};
      SymboldialogSetzen(e.art, skript.Dialog());
      // The default names are captured before the dialog runs, to compare with the record's old
      // and new names.
      auto s = Neu(e.art, 4);
      const std::string altName = s->Name, altAbg = s->AbgeleiteterName;

      TVO_EinstellungsAenderung a;
      // The prefilled junk shows that EigenschaftenBearbeiten sets NeuerName on every call instead
      // of keeping what an earlier call left.
      a.NeuerName = "Reste eines früheren Aufrufs";
      s->EigenschaftenBearbeiten(0x0205, a);

      EXPECT_EQ(skript.aufrufe, 1);
      EXPECT_EQ(skript.versionswort, 0x0205);
      // Geaendert holds the dialog's raw result, while Akzeptiert below is 1 only for mrOK.
      EXPECT_EQ(a.Geaendert, ergebnis);
      if (ergebnis == mrOK) {
        EXPECT_EQ(a.Akzeptiert, 1);
        EXPECT_EQ(a.NameGeaendert, e.nameFeld ? 1 : 0);
        EXPECT_EQ(a.AbgeleiteterNameGeaendert, e.abgeleitet ? 1 : 0);
        EXPECT_EQ(a.AlterName, altName);
        // Without a name field NeuerName falls back to the old name and NameGeaendert stays 0, so
        // a caller can read both names whatever the kind.
        EXPECT_EQ(a.NeuerName, e.nameFeld ? "Neu" : altName);
        EXPECT_EQ(a.AlterAbgeleiteterName, altAbg);
        EXPECT_EQ(a.NeuerAbgeleiteterName, e.abgeleitet ? "dNeu" : altAbg);
        EXPECT_EQ(s->Beschreibung, "geändert");
      } else {
        // On cancel the record reports no change and both new names equal the old ones, overriding
        // the prefilled NeuerName.
        EXPECT_EQ(a.Akzeptiert, 0);
        EXPECT_EQ(a.NameGeaendert, 0);
        EXPECT_EQ(a.AbgeleiteterNameGeaendert, 0);
        EXPECT_EQ(a.AlterName, altName);
        EXPECT_EQ(a.NeuerName, altName);
        EXPECT_EQ(a.AlterAbgeleiteterName, altAbg);
        EXPECT_EQ(a.NeuerAbgeleiteterName, altAbg);
        EXPECT_NE(s->Beschreibung, "geändert");
      }
    }
  }
}

// The text dialog works on a TTextDialogDaten copy: edits made in it reach the symbol only on OK,
// which also resizes the symbol to the new text.
TEST_F(Dialoge, TextSymbolTakesTextAndFontOnOkOnly) {
  auto t = Neu(oaText, 2);
  const auto altBreite = t->Breite;
  // Keeps a copy of what the dialog was given, before the lambda edits it.
  TTextDialogDaten gesehen;
  TextdialogSetzen([&](TTextDialogDaten& d) {
    gesehen = d;
    d.Text = "Ein viel längerer Text";
    d.Schrift.Style = TFont::fsBold;
    return mrAbbrechen;
  });
  // The same record a is reused by the second call below, so those checks also show that each call
  // rewrites it.
  TVO_EinstellungsAenderung a;
  t->EigenschaftenBearbeiten(0x0205, a);
  // The dialog sees the symbol's Name as its text and NameFont as its font.
  EXPECT_EQ(gesehen.Text, "Text2");
  EXPECT_EQ(gesehen.Schrift, t->NameFont);
  EXPECT_EQ(t->Name, "Text2");
  EXPECT_EQ(t->NameFont.Style, 0);
  EXPECT_EQ(a.Geaendert, mrAbbrechen);
  EXPECT_EQ(a.Akzeptiert, 0);
  EXPECT_EQ(a.NeuerName, "Text2");

  TextdialogSetzen([&](TTextDialogDaten& d) {
    d.Text = "Ein viel längerer Text";
    d.Schrift.Style = TFont::fsBold;
    return mrOK;
  });
  t->EigenschaftenBearbeiten(0x0205, a);
  EXPECT_EQ(t->Name, "Ein viel längerer Text");
  EXPECT_EQ(t->NameFont.Style, TFont::fsBold);
  EXPECT_GT(t->Breite, altBreite);  // resized to the new text
  EXPECT_EQ(a.Geaendert, mrOK);
  EXPECT_EQ(a.Akzeptiert, 1);
  // A changed text is not reported as a name change, so the renaming steps after a dialog never
  // touch formulas for a text symbol, though NeuerName carries the new text.
  EXPECT_EQ(a.NameGeaendert, 0);
  EXPECT_EQ(a.AbgeleiteterNameGeaendert, 0);
  EXPECT_EQ(a.AlterName, "Text2");
  EXPECT_EQ(a.NeuerName, "Ein viel längerer Text");
}

// Every kind, with the empty dialogs left by the fixture: the call reports mrAbbrechen and leaves
// every field as Felder prints it.
TEST_F(Dialoge, WithoutAnInstalledDialogNothingChanges) {
  for (TObjektart art : kAlleArten) {
    auto s = Neu(art);
    const std::string vorher = Felder(*s);
    TVO_EinstellungsAenderung a;
    s->EigenschaftenBearbeiten(0x0205, a);
    EXPECT_EQ(a.Geaendert, mrAbbrechen) << int(art);
    EXPECT_EQ(a.Akzeptiert, 0);
    EXPECT_EQ(a.NeuerName, s->Name);
    EXPECT_EQ(Felder(*s), vorher);
  }
}

// The editor's steps after a symbol's dialog (the editor commands): on a changed name without
// a clash, rename the identifier in the diagram's formulas.
void Umbenennen(TListeVisuellerObjekte& d, TSymbol& s, std::uint16_t vw) {
  TVO_EinstellungsAenderung a;
  s.EigenschaftenBearbeiten(vw, a);
  // ASSERT_FALSE returns from this void helper on failure, so a name clash ends the renaming
  // before any formula is touched.
  ASSERT_FALSE(d.NameVergeben(s));
  // The name and the derived name are renamed by separate calls, e.g. S1 to A and then dS1 to dA.
  if (a.NameGeaendert) d.BezeichnerUmbenennen(a.AlterName, a.NeuerName, vw);
  if (a.AbgeleiteterNameGeaendert)
    d.BezeichnerUmbenennen(a.AlterAbgeleiteterName, a.NeuerAbgeleiteterName, vw);
}

TEST_F(Dialoge, RenamingAStockUpdatesFormulasAndConditionalParts) {
  TListeVisuellerObjekte d;
  // Einfuegen hands back a pointer to the symbol now held by the diagram; the pointers stay valid
  // while d lives.
  auto* s1 = Einfuegen(d, Neu(oaSammelgroesse, 1));
  s1->Formel = "F1-S1";
  auto laden = [](TObjektart art, int n, const std::string& formel) {
    auto s = Neu(art, n);
    s->Formel = formel;
    return Durchlauf(*s);  // derives the function quantity's parts
  };
  auto* f1 = Einfuegen(d, laden(oaFunktionsgroesse, 1, "0; if S1 > 5 then F1:=dS1*2"));
  auto* f2 = Einfuegen(d, laden(oaFunktionsgroesse, 2, "S1+dS1+S10"));
  auto* v1 = Einfuegen(d, laden(oaVeraenderungsgroesse, 1, "dS1*s1"));
  auto* w1 = Einfuegen(d, Neu(oaWertuebernahme, 1));
  Als<TWertUebernahme>(*w1).Bedingung = "S1>1";
  // Confirms that f1's text was split into Wenn, Dann and Sonst before the rename, so the parts
  // can be checked for renaming too.
  ASSERT_EQ(Als<TFunktionsGroesse>(*f1).Berechnungsart, baBedingung);

  // The stock dialog derives "d" + name.
  SymboldialogSetzen(oaSammelgroesse, [](TSymbol& s, std::uint16_t) {
    s.Name = "A";
    s.AbgeleiteterName = "d" + s.Name;
    return mrOK;
  });
  Umbenennen(d, *s1, kStandardVersionswort);

  EXPECT_EQ(s1->AbgeleiteterName, "dA");
  // The stock's own formula is renamed as well: "F1-S1" becomes "F1-A", while F1 is kept.
  EXPECT_EQ(s1->Formel, "F1-A");
  auto& f = Als<TFunktionsGroesse>(*f1);
  EXPECT_EQ(f.Formel, "0; if A > 5 then F1:=dA*2");
  EXPECT_EQ(f.Wenn, "A > 5");
  EXPECT_EQ(f.Dann, "dA*2");
  EXPECT_EQ(f.Sonst, "0");
  // S10 stays: only whole identifiers are replaced, and Gleichung is renamed along with Formel.
  EXPECT_EQ(f2->Formel, "A+dA+S10");
  EXPECT_EQ(Als<TFunktionsGroesse>(*f2).Gleichung, "A+dA+S10");
  // "dS1*s1" becomes "dA*A": the lower-case s1 is matched too, so identifiers are compared without
  // regard to case.
  EXPECT_EQ(v1->Formel, "dA*A");
  EXPECT_EQ(Als<TWertUebernahme>(*w1).Bedingung, "S1>1");  // conditions are not renamed

  // Confirming the function quantity's dialog rebuilds Formel from its parts, as the dialog
  // does: the old name does not come back.
  SymboldialogSetzen(oaFunktionsgroesse, [](TSymbol& s, std::uint16_t) {
    auto& fg = Als<TFunktionsGroesse>(s);
    // With Sonst "0", Wenn "A > 5", Name "F1" and Dann "dA*2" this builds "0; if A > 5 then
    // F1:=dA*2", the same text the rename produced.
    s.Formel = fg.Sonst + "; if " + fg.Wenn + " then " + s.Name + ":=" + fg.Dann;
    return mrOK;
  });
  // F1's name is not changed here, so Umbenennen renames nothing; the check is only that
  // rebuilding from the renamed parts brings no S1 back.
  Umbenennen(d, *f1, kStandardVersionswort);
  EXPECT_EQ(f1->Formel, "0; if A > 5 then F1:=dA*2");
}

// With kVersionOhneSyntax, BezeichnerErsetzen puts kVersionsfehler into Formel and into each of
// the four parts instead of renaming.
TEST_F(Dialoge, RenamingUnderALaterVersionWordMarksEveryPart) {
  auto neu = Neu(oaFunktionsgroesse);
  neu->Formel = "0; if a > 5 then F1:=a";
  auto f = Durchlauf(*neu);
  f->BezeichnerErsetzen("a", "b", kVersionOhneSyntax);
  auto& fg = Als<TFunktionsGroesse>(*f);
  for (const std::string* t : {&f->Formel, &fg.Wenn, &fg.Dann, &fg.Sonst, &fg.Gleichung})
    EXPECT_EQ(*t, kVersionsfehler);
}

}  // namespace
