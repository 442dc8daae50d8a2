// The list editor of the predefined constants, driven as the user drives it: the edits, the
// three buttons, a click on an entry, OK and Cancel.
#include "wirkon/dialoge/kobediag.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"

namespace wirkon::dialoge {
namespace {

using Liste = std::vector<std::string>;

// Fills description, name and value from UTF-8 text.
void Felder(TKonstantenbearbeiten& d, const char* beschreibung, const char* name,
            const char* wert) {
  d.EBeschreibung->setText(QString::fromUtf8(beschreibung));
  d.EName->setText(QString::fromUtf8(name));
  d.EWert->setText(QString::fromUtf8(wert));
}

void Klicken(TKonstantenbearbeiten& d, int zeile) {
  QListWidget* l = d.AuswahlListe;
  // Clicks the centre of row `zeile` in the viewport, so the selection goes through the mouse as
  // the user's would.
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(zeile)).center());
}

std::vector<std::string> Felder(const TKonstantenbearbeiten& d) {
  return {d.EBeschreibung->text().toStdString(), d.EName->text().toStdString(),
          d.EWert->text().toStdString()};
}

// Runs Bearbeiten on `liste`; `schritte` act inside the modal loop and must close the dialog.
bool Bearbeiten(TKonstantenbearbeiten& d, Liste& liste,
                const std::function<void(TKonstantenbearbeiten&)>& schritte) {
  bool lief = false;
  // The zero timer fires only once d.Bearbeiten has entered its modal loop; `lief` shows the steps
  // ran at all.
  QTimer::singleShot(0, &d, [&] {
    lief = true;
    schritte(d);
    // A dialog left open would block the test, so it is closed after recording the failure.
    if (d.isVisible()) {
      ADD_FAILURE() << "the steps left the dialog open";
      d.reject();
    }
  });
  const bool ok = d.Bearbeiten(liste);
  EXPECT_TRUE(lief);
  return ok;
}

TEST(TKonstantenbearbeiten, ANewLineIsComposedAndAClickSplitsItAgain) {
  TKonstantenbearbeiten d;
  Liste liste = {"Lichtgeschwindigkeit c=299792458"};
  EXPECT_TRUE(Bearbeiten(d, liste, [](TKonstantenbearbeiten& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Konstantenliste bearbeiten"));
    Felder(d, "Erdbeschleunigung", "g", "9.81");
    // A new line is composed as description, blank, name, "=" and value, e.g. "Erdbeschleunigung
    // g=9.81".
    d.ENeu->click();
    // A description with a blank splits at its first blank.
    Felder(d, "Masse Erde", "mE", "5.97e24");
    d.ENeu->click();
    // Clearing the fields first shows that the click alone fills them back.
    Felder(d, "", "", "");
    Klicken(d, 1);
    EXPECT_EQ(Felder(d), (std::vector<std::string>{"Erdbeschleunigung", "g", "9.81"}));
    Klicken(d, 2);
    // "Masse Erde mE" splits at its first blank, so "Erde" moves into the name field.
    EXPECT_EQ(Felder(d), (std::vector<std::string>{"Masse", "Erde mE", "5.97e24"}));
    d.OKBtn->click();
  }));
  EXPECT_EQ(liste, (Liste{"Lichtgeschwindigkeit c=299792458", "Erdbeschleunigung g=9.81",
                          "Masse Erde mE=5.97e24"}));
}

TEST(TKonstantenbearbeiten, CancelKeepsTheListAndOkTakesTheListBoxInOrder) {
  TKonstantenbearbeiten d;
  const Liste vorher = {"a x=1", "b y=2", "c z=3"};
  Liste liste = vorher;
  EXPECT_FALSE(Bearbeiten(d, liste, [](TKonstantenbearbeiten& d) {
    Felder(d, "neu", "n", "4");
    d.ENeu->click();
    d.CancelBtn->click();
  }));
  // Cancel returns false and leaves the list as it was, though a line had been added.
  EXPECT_EQ(liste, vorher);

  // The list box starts from the list again; change the second, delete the first.
  EXPECT_TRUE(Bearbeiten(d, liste, [](TKonstantenbearbeiten& d) {
    EXPECT_EQ(d.AuswahlListe->count(), 3);
    Klicken(d, 1);
    d.EWert->setText(QStringLiteral("20"));
    d.EBearbeiten->click();
    Klicken(d, 0);
    d.ELoeschen->click();
    d.OKBtn->click();
  }));
  EXPECT_EQ(liste, (Liste{"b y=20", "c z=3"}));
}

TEST(TKonstantenbearbeiten, ChangeAndDeleteNeedASelection) {
  TKonstantenbearbeiten d;
  Liste liste = {"a x=1", "b y=2"};
  EXPECT_TRUE(Bearbeiten(d, liste, [](TKonstantenbearbeiten& d) {
    Felder(d, "neu", "n", "4");
    // With no entry selected both buttons leave the list as it was.
    d.EBearbeiten->click();
    d.ELoeschen->click();
    d.OKBtn->click();
  }));
  EXPECT_EQ(liste, (Liste{"a x=1", "b y=2"}));
}

// Hand-edited lines show their parts as the constant dialog splits them; long lines and umlauts
// come back unchanged.
TEST(TKonstantenbearbeiten, OddLinesAreShownAndKept) {
  const std::string lang =
      "Dichte-\u00fcber-\u00c4ther " + std::string(200, 'r') + "=" + std::string(36, '1');
  // In CP-1252 each umlaut is one byte, so the line is exactly 255 bytes.
  ASSERT_EQ(platform::cp1252::fromUtf8(lang).size(), 255u);
  struct Fall {
    std::string zeile;
    std::vector<std::string> teile;
  } faelle[] = {
      {"g=9.81", {"", "g", "9.81"}},
      {"Erdbeschleunigung g", {"Erdbeschleunigung", "g", ""}},
      {"ohneAlles", {"", "ohneAlles", ""}},
      {"Gr\u00f6\u00dfe a=b=c", {"Gr\u00f6\u00dfe", "a", "b=c"}},
      {lang, {"Dichte-\u00fcber-\u00c4ther", std::string(200, 'r'), std::string(36, '1')}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.zeile);
    TKonstantenbearbeiten d;
    Liste liste = {f.zeile};
    EXPECT_TRUE(Bearbeiten(d, liste, [&](TKonstantenbearbeiten& d) {
      Klicken(d, 0);
      EXPECT_EQ(Felder(d), f.teile);
      d.OKBtn->click();
    }));
    // Only clicking and OK must give the line back byte for byte.
    EXPECT_EQ(liste, Liste{f.zeile});
  }
}

TEST(TKonstantenbearbeiten, HelpIsCalledWithItsContext) {
  // Help calls are recorded rather than shown while the script is active; it is cleared and
  // deactivated afterwards so later tests start without it.
  platform::ui::Script::clear();
  platform::ui::Script::activate();
  TKonstantenbearbeiten d;
  d.HilfeBtn->click();
  ASSERT_EQ(platform::ui::Script::helpCalls().size(), 1u);
  EXPECT_EQ(platform::ui::Script::helpCalls()[0].data, 401u);
  platform::ui::Script::deactivate();
  platform::ui::Script::clear();
}

}  // namespace
}  // namespace wirkon::dialoge
