// The pages "P2/Uhr", "P2/Breitpfeil", "Breitpfeil" and "Rechteckkette" on the real dialog over a
// real output window with the variables t, v and w in the working list: the set-up from each
// element (the clock bound on opening), what each control writes and draws, the number and
// integer filters, and Abbruch giving every field back.
#include "qubra/dialogs/pfeilseiten.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

#include "platform/text/real48.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/frame/spinedit.h"
#include "tests/qubra/dialogs/seitenfixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"

namespace qubra {
namespace {

using platform::Real48;
using qubtest::Waehlen;

// Looks up the dialog's page for s and casts it to T; a page of another type fails the check.
template <class T>
T& Teil(Teigenschaftenform& d, TSeite s) {
  auto* t = dynamic_cast<T*>(d.Teil(s));
  EXPECT_NE(t, nullptr);
  return *t;
}

// The user empties the field and types the text key by key.
void Eintippen(QWidget* w, const QString& text) {
  // Only a line edit has its text selected first, so the backspace that follows clears it.
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  QKeyEvent weg(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
  QApplication::sendEvent(w, &weg);
  for (QChar z : text) {
    // Each character goes in as its own key press carrying that text, so the field's input filter
    // sees it as typed and may drop it.
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(z));
    QApplication::sendEvent(w, &druck);
  }
}

std::string Text(const QComboBox* c) { return c->currentText().toStdString(); }

class Pfeilseiten : public qubtest::Seitenfixture {
 protected:
  void SetUp() override {
    Seitenfixture::SetUp();
    std::vector<std::string> zeilen;
    // Rows for t, v and w go into the temp data file before the working list is written, so the
    // variable combo boxes offer exactly these three.
    for (const char* v : {"t", "v", "w"}) zeilen.push_back(qubtest::datZeile(v, "", "0", "10"));
    qubtest::writeFile(PfadTempDat, qubtest::datMit(zeilen));
    ASSERT_TRUE(ArbeitslisteSchreiben());
  }
  QImage Bild(TAnimationselement* e = nullptr) {
    // The element is drawn marked as selected; the whole sequence is redrawn and the working
    // bitmap copied, so later drawing cannot alter the picture.
    if (e) e->Ausgewaehlt = 1;
    f->Ablauf().NeuZeichnen();
    return f->Ablauf().Arbeitsbitmap.copy();
  }
};

// ---- P2/Uhr ----

TEST_F(Pfeilseiten, UhrWirdBeimOeffnenGebunden) {
  struct Fall {
    const char* name;
    std::string variable;
    double faktor;
    std::string gezeigt, gebunden;
    const char* vollkreis;
  };
  // "*" and the unlisted "q" both show and bind the constant, but only "*" sets the full turn to
  // 60 while "q" keeps 2.5; "w=3" binds the part before =.
  const Fall faelle[] = {
      {"unbound: the constant, a full turn of 60", "*", 1, std::string(KonstantEins),
       std::string(KonstantEins), "60.000"},
      {"bound to t", "t", 12, "t", "t", "12.000"},
      {"a variable no longer listed", "q", 2.5, std::string(KonstantEins),
       std::string(KonstantEins), "2.500"},
      {"the name part before =", "w=3", 0, "w", "w", "0.000"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // The clock is the only element, so An(*f, 0) finds it, or its restored copy, after the
    // dialog.
    auto* u = static_cast<TUhr*>(Element(etUhr, {100, 100}, {100, 60}, "U"));
    TPunktverbindung& v = *u->VerbindungP2;
    v.Art = vaFixiert;
    v.XVariable = fall.variable;
    v.XFaktor = Real48::fromDouble(fall.faktor);
    Oeffnen(0, [&](Teigenschaftenform& d) {
      auto& s = Teil<TUhrseite>(d, sUhr);
      EXPECT_EQ(Text(s.cUhrGekoppeltAn), fall.gezeigt);
      EXPECT_EQ(s.cUhrGekoppeltAn->itemText(0).toStdString(), std::string(KonstantEins));
      // The list holds the constant and then the three listed variables.
      EXPECT_EQ(s.cUhrGekoppeltAn->count(), 4);
      EXPECT_EQ(s.eUhrVollkreis->text().toStdString(), fall.vollkreis);
      // Opening alone switches the binding from vaFixiert to vaAbsolut and writes the bound name
      // into it.
      EXPECT_EQ(v.Art, vaAbsolut);
      EXPECT_EQ(v.XVariable, fall.gebunden);
      EXPECT_EQ(v.XFaktor.toDouble(), fall.variable == "*" ? 60.0 : fall.faktor);
    });
    // Abbruch gives the clock's variable and turn back (its copy's hand binding is absolute).
    const TPunktverbindung& zurueck = *An(*f, 0)->VerbindungP2;
    EXPECT_EQ(zurueck.XVariable, fall.variable);
    EXPECT_EQ(zurueck.XFaktor.toDouble(), fall.faktor);
    // Freeing every element puts the next case's clock at index 0 again.
    f->Elemente().AlleFreigeben();
  }
}

TEST_F(Pfeilseiten, UhrVariableUndVollkreis) {
  auto* u = static_cast<TUhr*>(Element(etUhr, {100, 100}, {100, 60}, "U"));
  Oeffnen(0, [&](Teigenschaftenform& d) {
    auto& s = Teil<TUhrseite>(d, sUhr);
    TPunktverbindung& v = *u->VerbindungP2;
    // Choosing a variable writes it into the binding at once.
    Waehlen(s.cUhrGekoppeltAn, QStringLiteral("v"));
    EXPECT_EQ(v.XVariable, "v");
    struct Fall {
      QString getippt, gezeigt;
      double faktor;
    };
    // The filter turns a comma into a point and drops letters: "1a2" becomes 12 and the trailing e
    // of "-3.5e" goes. Every key writes the factor while the variable stays v.
    for (const Fall& fall : {Fall{"2,5", "2.5", 2.5}, Fall{"1a2", "12", 12}, Fall{"0", "0", 0},
                             Fall{"-3.5e", "-3.5", -3.5}}) {
      SCOPED_TRACE(fall.getippt.toStdString());
      Eintippen(s.eUhrVollkreis, fall.getippt);
      EXPECT_EQ(s.eUhrVollkreis->text(), fall.gezeigt);
      EXPECT_EQ(v.XFaktor.toDouble(), fall.faktor);
      EXPECT_EQ(v.XVariable, "v");
    }
    // A typed name is taken as it stands, at most 20 characters.
    s.cUhrGekoppeltAn->setEditText(QStringLiteral("neu"));
    EXPECT_EQ(v.XVariable, "neu");
    Eintippen(s.cUhrGekoppeltAn->lineEdit(), QString(30, QLatin1Char('z')));
    EXPECT_EQ(v.XVariable, std::string(20, 'z'));
    Waehlen(s.cUhrGekoppeltAn, QStringLiteral("t"));
    // OK keeps the element edited in place, so the last choice t and the last factor -3.5 remain.
    d.bok->click();
  });
  EXPECT_EQ(An(*f, 0), u);
  EXPECT_EQ(u->VerbindungP2->XVariable, "t");
  EXPECT_EQ(u->VerbindungP2->XFaktor.toDouble(), -3.5);
}

// ---- Wide arrows ----

TEST_F(Pfeilseiten, BreitpfeileEinrichtenUndSchreiben) {
  struct Breitenfall {
    std::string variable, gezeigt;
  };
  // A listed variable and a plain number show as they stand; the unlisted abc and the text 0 show
  // the constant.
  const Breitenfall breiten[] = {{"w", "w"},
                                 {"12", "12"},
                                 {"abc", std::string(KonstantEins)},
                                 {"0", std::string(KonstantEins)}};
  // Both types share TBreitpfeilseite; etBreitpfeil adds the x and y component fields, and
  // etBreitpfeilNeu has the fixed-length box instead.
  for (const std::uint8_t typ : {etBreitpfeil, etBreitpfeilNeu})
    for (const Breitenfall& fall : breiten) {
      const bool komponenten = typ == etBreitpfeil;
      SCOPED_TRACE((komponenten ? "P2/Breitpfeil, width " : "Breitpfeil, width ") + fall.variable);
      auto* p = static_cast<TBreitpfeilBasis*>(Element(typ, {60, 100}, {200, 100}, "B", FarbeBlau));
      p->BreiteVariable = fall.variable;
      p->BreiteFaktor = Real48::fromDouble(2);
      // A stored width of 1500 shows as 1000 and a length of 33.6 as 34; showing leaves the
      // element's 1500 alone.
      p->Editierbreite = 1500;
      p->Laenge = Real48::fromDouble(33.6);
      // Drehpunkt 1 selects the centre radio button and 0 selects the foot.
      p->Drehpunkt = 1;
      p->LaengeFest = 0;
      p->VerbindungP2->XVariable = "t";
      // "*" shows as the constant in the y component.
      p->VerbindungP2->YVariable = "*";
      p->VerbindungP2->XSkala = Real48::fromDouble(0.5);
      p->VerbindungP2->YSkala = Real48::fromDouble(3);
      const QImage vorher = Bild(p);
      Oeffnen(0, [&](Teigenschaftenform& d) {
        auto& s = Teil<TBreitpfeilseite>(d, komponenten ? sBreitpfeil : sBreitpfeilNeu);
        EXPECT_EQ(Text(s.cBreite), fall.gezeigt);
        EXPECT_EQ(s.eFaktorBreite->text(), QStringLiteral("2.000"));
        EXPECT_EQ(s.eEditierbreite->value(), 1000);
        EXPECT_EQ(s.eLaenge->value(), 34);
        EXPECT_TRUE(s.rDrehungMitte->isChecked());
        EXPECT_EQ(p->Editierbreite, 1500);
        if (komponenten) {
          EXPECT_EQ(Text(s.cBreitpfeilXKomponente), "t");
          EXPECT_EQ(Text(s.cBreitpfeilYKomponente), std::string(KonstantEins));
          EXPECT_EQ(s.eBreitpfeilFaktorX->text(), QStringLiteral("0.500"));
          EXPECT_EQ(s.eBreitpfeilFaktorY->text(), QStringLiteral("3.000"));
          // Showing leaves the component binding fixed; only a component change switches it to
          // absolute.
          EXPECT_EQ(p->VerbindungP2->Art, vaFixiert);
        } else {
          EXPECT_FALSE(s.cBreitpfeilNeuLaenge->isChecked());
        }
        // One change writes every control; the edit width is clamped then.
        s.eEditierbreite->setValue(40);
        EXPECT_EQ(p->Editierbreite, 40);
        EXPECT_EQ(p->Breite.toDouble(), 40);
        EXPECT_EQ(p->Laenge.toDouble(), 34);
        // The change redraws the arrow, so the picture now differs.
        EXPECT_NE(Bild(), vorher);
        Waehlen(s.cBreite, QStringLiteral("v"));
        EXPECT_EQ(p->BreiteVariable, "v");
        // "0,25x" becomes 0.25: the comma turns into a point and the letter is dropped.
        Eintippen(s.eFaktorBreite, QStringLiteral("0,25x"));
        EXPECT_EQ(s.eFaktorBreite->text(), QStringLiteral("0.25"));
        EXPECT_EQ(p->BreiteFaktor.toDouble(), 0.25);
        s.rDrehungFuss->click();
        EXPECT_EQ(p->Drehpunkt, 0);
        s.eLaenge->setValue(90);
        EXPECT_EQ(p->Laenge.toDouble(), 90);
        if (komponenten) {
          // Choosing a y component makes the binding absolute and keeps x as t; changing the x
          // factor leaves the y factor at 3.
          Waehlen(s.cBreitpfeilYKomponente, QStringLiteral("w"));
          EXPECT_EQ(p->VerbindungP2->Art, vaAbsolut);
          EXPECT_EQ(p->VerbindungP2->XVariable, "t");
          EXPECT_EQ(p->VerbindungP2->YVariable, "w");
          Eintippen(s.eBreitpfeilFaktorX, QStringLiteral("4"));
          EXPECT_EQ(p->VerbindungP2->XSkala.toDouble(), 4);
          EXPECT_EQ(p->VerbindungP2->YSkala.toDouble(), 3);
        } else {
          s.cBreitpfeilNeuLaenge->click();
          EXPECT_EQ(p->LaengeFest, 1);
        }
      });
      // After Abbruch, the element at index 0 is the restored one: every field set above is back,
      // and the picture equals the one taken before opening.
      const auto* zurueck = static_cast<const TBreitpfeilBasis*>(An(*f, 0));
      EXPECT_EQ(zurueck->BreiteVariable, fall.variable);
      EXPECT_EQ(zurueck->BreiteFaktor.toDouble(), 2);
      EXPECT_EQ(zurueck->Editierbreite, 1500);
      EXPECT_EQ(zurueck->Drehpunkt, 1);
      if (!komponenten) {
        EXPECT_EQ(zurueck->LaengeFest, 0);
      }
      EXPECT_EQ(zurueck->VerbindungP2->Art, vaFixiert);
      EXPECT_EQ(zurueck->VerbindungP2->YVariable, "*");
      EXPECT_EQ(Bild(), vorher);
      f->Elemente().AlleFreigeben();
    }
}

// ---- Rechteckkette ----

TEST_F(Pfeilseiten, RechteckketteEinrichten) {
  struct Fall {
    const char* name;
    std::string anzahlText;
    std::int32_t anzahl;
    std::uint8_t dickeAuto, breiteAuto;
    std::int16_t dicke;
    std::int32_t breite;
    std::string anzahlGezeigt, dickeGezeigt, breiteGezeigt;
  };
  // A listed name shows as itself, while an empty text, an unlisted name or 0 shows the stored
  // count; " 12 " shows trimmed. Set auto flags show "(auto)" in place of the widths.
  const Fall faelle[] = {
      {"a listed variable, automatic widths", "v", 3, 1, 1, 4, 9, "v", "(auto)", "(auto)"},
      {"no text: the count", "", 7, 0, 0, 3, 5, "7", "3", "5"},
      {"a name no longer listed: the count", "q", 3, 0, 0, 12, 40, "3", "12", "40"},
      {"an integer text", " 12 ", 3, 1, 0, 2, 2, "12", "(auto)", "2"},
      {"the text 0: the count", "0", 5, 0, 1, 0, 3, "5", "(auto)", "(auto)"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    auto* k = static_cast<TRechteckkette*>(Element(etRechteckkette, {40, 70}, {280, 70}, "K"));
    k->AnzahlText = fall.anzahlText;
    k->Anzahl = fall.anzahl;
    k->LiniendickeAuto = fall.dickeAuto;
    k->RechteckbreiteAuto = fall.breiteAuto;
    k->KettenLiniendicke = fall.dicke;
    k->Rechteckbreite = fall.breite;
    k->Laengenfaktor = Real48::fromDouble(0.75);
    Oeffnen(0, [&](Teigenschaftenform& d) {
      auto& s = Teil<TRechteckketteseite>(d, sRechteckkette);
      EXPECT_EQ(Text(s.crechteckketteanzahl), fall.anzahlGezeigt);
      EXPECT_EQ(s.crechteckketteanzahl->count(), 3);  // the variables only
      EXPECT_EQ(Text(s.cRechteckketteLiniendicke), fall.dickeGezeigt);
      EXPECT_EQ(Text(s.cRechteckketteRechteckBreite), fall.breiteGezeigt);
      EXPECT_EQ(s.eRechteckketteFaktorLaenge->text(), QStringLiteral("0.750"));
      // Showing sets the chain's line, nothing else.
      EXPECT_EQ(k->Linienbreite, 1);
      EXPECT_EQ(k->Anzahl, fall.anzahl);
      EXPECT_EQ(k->AnzahlText, fall.anzahlText);
      // An automatic line width follows the links.
      if (!fall.dickeAuto) {
        EXPECT_EQ(k->KettenLiniendicke, fall.dicke);
      }
    });
    f->Elemente().AlleFreigeben();
  }
}

TEST_F(Pfeilseiten, RechteckketteJedeAenderung) {
  struct Fall {
    const char* name;
    std::function<void(TRechteckketteseite&)> tun;
    std::function<void(const TRechteckkette&)> pruefen;
  };
  // Every case starts from a chain of 3 links with fixed line width 1 and rectangle width 6,
  // spanning 240 pixels from x 40 to 280.
  const Fall faelle[] = {
      {"a name keeps the count",
       [](TRechteckketteseite& s) { Waehlen(s.crechteckketteanzahl, QStringLiteral("w")); },
       [](const TRechteckkette& k) {
         // A name, chosen or typed, is stored as the count text while the count stays 3.
         EXPECT_EQ(k.Anzahl, 3);
         EXPECT_EQ(k.AnzahlText, "w");
       }},
      {"a typed name keeps the count",
       [](TRechteckketteseite& s) { Eintippen(s.crechteckketteanzahl->lineEdit(), "n"); },
       [](const TRechteckkette& k) {
         EXPECT_EQ(k.Anzahl, 3);
         EXPECT_EQ(k.AnzahlText, "n");
       }},
      {"12 sets the count, the links recomputed",
       [](TRechteckketteseite& s) { Eintippen(s.crechteckketteanzahl->lineEdit(), "12"); },
       [](const TRechteckkette& k) {
         EXPECT_EQ(k.Anzahl, 12);
         EXPECT_EQ(k.AnzahlText, "12");
         // Half a step is 240 / 12 / 2 = 10 pixels.
         EXPECT_EQ(k.HalbschrittX.toDouble(), 10.0);  // 240 pixels, 12 links
         EXPECT_EQ(k.Rechtecklaenge, 13);             // 240 * 0.6666 / 12
       }},
      {"a negative count is 0",
       [](TRechteckketteseite& s) { Eintippen(s.crechteckketteanzahl->lineEdit(), "-4"); },
       [](const TRechteckkette& k) {
         // A negative number stores 0 as the count but keeps "-4" as the text.
         EXPECT_EQ(k.Anzahl, 0);
         EXPECT_EQ(k.AnzahlText, "-4");
       }},
      {"factor 2 is limited to 1.5",
       [](TRechteckketteseite& s) { Eintippen(s.eRechteckketteFaktorLaenge, "2"); },
       [](const TRechteckkette& k) {
         EXPECT_EQ(k.Laengenfaktor.toDouble(), 1.5);
         EXPECT_EQ(k.Rechtecklaenge, 80);  // 240 * 0.6666 / 3 * 1.5
       }},
      {"a factor with a comma",
       [](TRechteckketteseite& s) {
         Eintippen(s.eRechteckketteFaktorLaenge, "0,5");
         // The comma becomes a point in the field as well.
         EXPECT_EQ(s.eRechteckketteFaktorLaenge->text(), QStringLiteral("0.5"));
       },
       [](const TRechteckkette& k) { EXPECT_EQ(k.Laengenfaktor.toDouble(), 0.5); }},
      {"(auto) sets both flags",
       [](TRechteckketteseite& s) {
         Waehlen(s.cRechteckketteLiniendicke, QStringLiteral("(auto)"));
         Waehlen(s.cRechteckketteRechteckBreite, QStringLiteral("(auto)"));
       },
       [](const TRechteckkette& k) {
         EXPECT_EQ(k.LiniendickeAuto, 1);
         EXPECT_EQ(k.RechteckbreiteAuto, 1);
         EXPECT_EQ(k.Rechteckbreite, 19);    // 53 * 0.35
         EXPECT_EQ(k.KettenLiniendicke, 2);  // sqrt(19) / 2
       }},
      {"fixed widths, letters refused",
       [](TRechteckketteseite& s) {
         Waehlen(s.cRechteckketteLiniendicke, QStringLiteral("4"));
         Eintippen(s.cRechteckketteRechteckBreite->lineEdit(), "a2x5");
         // Letters are dropped as they are typed, so "a2x5" leaves 25.
         EXPECT_EQ(Text(s.cRechteckketteRechteckBreite), "25");
       },
       [](const TRechteckkette& k) {
         EXPECT_EQ(k.LiniendickeAuto, 0);
         EXPECT_EQ(k.KettenLiniendicke, 4);
         EXPECT_EQ(k.RechteckbreiteAuto, 0);
         EXPECT_EQ(k.Rechteckbreite, 25);
       }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    auto* k = static_cast<TRechteckkette*>(Element(etRechteckkette, {40, 70}, {280, 70}, "K"));
    k->Anzahl = 3;
    k->AnzahlText = "3";
    k->LiniendickeAuto = 0;
    k->RechteckbreiteAuto = 0;
    k->KettenLiniendicke = 1;
    k->Rechteckbreite = 6;
    // Computing the links first makes the picture taken before opening match the chain as set.
    k->GliederBerechnen();
    const QImage vorher = Bild(k);
    Oeffnen(0, [&](Teigenschaftenform& d) {
      auto& s = Teil<TRechteckketteseite>(d, sRechteckkette);
      fall.tun(s);
      fall.pruefen(*k);
      // Every case changes the drawing.
      EXPECT_NE(Bild(), vorher);
    });
    // Abbruch gives back the count, its text, the factor, the flag and the width, and the picture
    // as it was.
    const auto* zurueck = static_cast<const TRechteckkette*>(An(*f, 0));
    EXPECT_EQ(zurueck->Anzahl, 3);
    EXPECT_EQ(zurueck->AnzahlText, "3");
    EXPECT_EQ(zurueck->Laengenfaktor.toDouble(), 1.0);
    EXPECT_EQ(zurueck->LiniendickeAuto, 0);
    EXPECT_EQ(zurueck->Rechteckbreite, 6);
    EXPECT_EQ(Bild(), vorher);
    f->Elemente().AlleFreigeben();
  }
}

}  // namespace
}  // namespace qubra
