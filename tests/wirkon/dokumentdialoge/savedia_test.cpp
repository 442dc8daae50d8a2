/*
 * Tests the save dialog through a fixture that points its start folder at the temporary folder and
 * runs it with Lauf. Lauf schedules the given steps on a zero-delay timer, rejects the dialog if
 * they left it open, and returns Ausfuehren's prepared target or nullptr. Speicherangaben hands in
 * author, description, creation and change dates, which the dialog shows and the user may
 * overwrite. SpeicherortDeuten and Datumstext are tested on their own: one reads a typed text
 * relative to a folder, the other formats a day number.
 */
#include "wirkon/dokumentdialoge/savedia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "tests/wirkon/dokumentdialoge/dialoghilfen.h"

using namespace wirkon::dokumentdialoge;
using namespace wirkon::dokumentdialoge::test;

namespace {

class SaveDialogPlus : public Dialogtest {
 protected:
  void SetUp() override {
    Dialogtest::SetUp();
    // Startordner is a callback, so each test can point it elsewhere; here it returns the
    // fixture's folder.
    d.Startordner = [this] { return ordner; };
  }
  // Runs the dialog; `schritte` act on it while it is shown and close it.
  std::unique_ptr<wirkon::files::TWKN_File> Lauf(const std::function<void()>& schritte,
                                                 const Speicherangaben& angaben = {}) {
    // The steps are captured by reference, which holds because Ausfuehren blocks until the dialog
    // closes.
    QTimer::singleShot(0, &d, [&] {
      schritte();
      if (d.isVisible()) d.reject();
    });
    return d.Ausfuehren(angaben);
  }
  // Typed key by key; the test keyboard knows no umlauts, so such texts are set whole.
  void Tippen(QLineEdit* feld, const char* text) {
    const QString t = QString::fromUtf8(text);
    feld->clear();
    // The Latin-1 bytes equal the UTF-8 input only for plain ASCII. In "Ärger", Ä takes two bytes
    // in UTF-8 but one in Latin-1, so that text is set whole.
    if (t.toLatin1() == QByteArray(text))
      QTest::keyClicks(feld, t);
    else
      feld->setText(t);
  }

  TSaveDialogPlus d;
};

TEST_F(SaveDialogPlus, OkPreparesATargetWithNameVersionAuthorAndDescription) {
  struct Fall {
    const char* name;
    int version;  // index in the version list
    const char* datei;
    std::uint8_t variante;
  };
  // A name without an extension gets .wkn, and a name with one keeps it as typed. Version index 1
  // writes variant 3, while index 0, shown as 1.5, writes variant 5.
  const Fall faelle[] = {
      {"modell", 0, "modell.wkn", 5},
      {"modell.WKN", 0, "modell.WKN", 5},
      {"alt.v1", 0, "alt.v1", 5},
      {"alt", 1, "alt.wkn", 3},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    platform::ui::Script::clear();
    // The queued yes answers the older-format question; cases with variant 5 show no box and leave
    // the answer unused.
    platform::ui::Script::queueAnswer(platform::ui::IDYES);
    auto ziel = Lauf(
        [&] {
          EXPECT_EQ(d.VersionSelector->currentText(), QStringLiteral("1.5"));
          d.VersionSelector->setCurrentIndex(f.version);
          Tippen(d.Dateiauswahl->DateinameFeld, f.name);
          Tippen(d.AutorFeld, "Ärger");
          Tippen(d.BemerkungFeld, "Ölpreis");
          QTest::mouseClick(d.OKButton, Qt::LeftButton);
        },
        {"Vorher", "alt", 45000.25, 46000});
    // The dialog is reused, so the version is reset for the next case's check that it starts at
    // 1.5.
    d.VersionSelector->setCurrentIndex(0);
    ASSERT_NE(ziel, nullptr);
    EXPECT_EQ(ziel->Pfad(), platform::files::join(ordner, f.datei));
    EXPECT_EQ(ziel->Variante, f.variante);
    EXPECT_EQ(ziel->Autor, "Ärger");
    EXPECT_EQ(ziel->Beschreibung, "Ölpreis");
    // Only the older format asks.
    EXPECT_EQ(platform::ui::Script::boxes().size(), f.variante == 3 ? 1u : 0u);
  }
}

TEST_F(SaveDialogPlus, TheOlderFormatAsksAndNoCancels) {
  // Answering no to the warning ends the run with no target and the dialog closed.
  platform::ui::Script::queueAnswer(platform::ui::IDNO);
  auto ziel = Lauf([&] {
    d.VersionSelector->setCurrentIndex(1);
    Tippen(d.Dateiauswahl->DateinameFeld, "alt");
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(ziel, nullptr);
  ASSERT_EQ(platform::ui::Script::boxes().size(), 1u);
  const auto& box = platform::ui::Script::boxes()[0];
  EXPECT_EQ(box.icon, platform::ui::Icon::Warning);
  EXPECT_EQ(box.buttons, platform::ui::Buttons::YesNo);
  EXPECT_EQ(box.text.toStdString(),
            "Beim Export des Projektes in ein veraltetes Dateiformat gehen Informationen "
            "verloren(z.B. Rahmen und Symbolfarben). Trotzdem fortfahren?");
}

TEST_F(SaveDialogPlus, ANameWithAStarIsRefusedAndTheDialogCancels) {
  auto ziel = Lauf([&] {
    Tippen(d.Dateiauswahl->DateinameFeld, "*.wkn");
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(ziel, nullptr);
  // A star in the name gives an error box and closes the dialog, and no file is created in the
  // folder.
  EXPECT_EQ(Boxen(), "Ungültiger Dateiname ! Datei kann nicht gespeichert werden !");
  EXPECT_TRUE(std::filesystem::is_empty(ordner));
}

// What OK makes of a typed text, seen from the dialog's folder.
TEST_F(SaveDialogPlus, ATypedTextIsAFileAFolderOrNothing) {
  // Expected paths are built from the cleaned folder, which is the form SpeicherortDeuten returns.
  const std::string o = QDir::cleanPath(QString::fromStdString(ordner)).toStdString();
  std::filesystem::create_directory(o + "/Sub");
  Datei("da.wkn", "x");
  using A = TSpeicherort;
  const struct {
    const char* eingabe;
    A::Deutung art;
    std::string pfad;
  } faelle[] = {
      {"  ", A::Nichts, ""},
      {"x", A::Datei, o + "/x.wkn"},
      {"da.wkn", A::Datei, o + "/da.wkn"},
      {"sub\\y.txt", A::Datei, o + "/Sub/y.txt"},
      {"./a/../b", A::Datei, o + "/b.wkn"},
      {"sub", A::Ordner, o + "/Sub"},
      {"SUB/", A::Ordner, o + "/Sub"},
      {"..", A::Ordner, QDir::cleanPath(QString::fromStdString(o + "/..")).toStdString()},
      {"neu/", A::OrdnerFehlt, o + "/neu"},
      {"neu/x.wkn", A::OrdnerFehlt, o + "/neu"},
      {"/gibt/es/nicht", A::OrdnerFehlt, "/gibt/es"},
  };
  // Blanks give Nichts, and a bare name gets .wkn. A backslash is a separator, and both sub and
  // SUB/ find the folder Sub. ./a/../b collapses to b.wkn. A missing folder gives OrdnerFehlt with
  // that folder's path, so /gibt/es/nicht points at /gibt/es.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.eingabe);
    const TSpeicherort ort = SpeicherortDeuten(o, f.eingabe);
    EXPECT_EQ(ort.Art, f.art);
    EXPECT_EQ(ort.Pfad, f.pfad);
  }
}

// The dialog opens with the name selected in the focused name field: typing replaces it.
TEST_F(SaveDialogPlus, TypingReplacesTheNameItOpensWith) {
  // The preset name is selected when the dialog opens with focus in the field, so the first key
  // press replaces it, giving Lehrer.wkn.
  d.Dateiauswahl->DateinameFeld->setText(QStringLiteral("zerfall.wkn"));
  auto ziel = Lauf([&] {
    auto* feld = d.Dateiauswahl->DateinameFeld;
    EXPECT_EQ(d.focusWidget(), feld);
    QTest::keyClicks(feld, QStringLiteral("Lehrer"));
    EXPECT_EQ(feld->text(), QStringLiteral("Lehrer"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
  });
  ASSERT_NE(ziel, nullptr);
  EXPECT_EQ(ziel->Pfad(), platform::files::join(ordner, "Lehrer.wkn"));
}

// Each label reaches its field by its key: the "&" marks the key and is not shown.
TEST_F(SaveDialogPlus, LabelsWithAKeyNameTheirFields) {
  int mitTaste = 0;
  // Only labels containing an & are counted, and each must have a buddy.
  for (const QLabel* l : d.findChildren<QLabel*>()) {
    if (!l->text().contains(QLatin1Char('&'))) continue;
    ++mitTaste;
    EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
  }
  EXPECT_EQ(mitTaste, 3);  // "Datei&name:", "&Verzeichnisse:", "&Laufwerke:"
}

// Without a folder of the document, or when it is gone, the dialog starts in the home folder.
TEST_F(SaveDialogPlus, WithoutTheDocumentsFolderItStartsAtHome) {
  // Both an empty start folder and one that does not exist fall back to the cleaned home folder.
  for (const std::string& start : {std::string(), ordner + "/weg"}) {
    SCOPED_TRACE(start);
    d.Startordner = [&] { return start; };
    std::string gezeigt;
    Lauf([&] { gezeigt = d.Dateiauswahl->Ordner(); });
    EXPECT_EQ(gezeigt, QDir::cleanPath(QDir::homePath()).toStdString());
  }
}

TEST_F(SaveDialogPlus, ShowsTheDocumentAndItsFolder) {
  Datei("da.wkn", Musterdokument());
  const std::string anderer = qubtest::makeTempDir("anderer");
  // The chooser is moved elsewhere first, to show that Ausfuehren goes back to the start folder.
  d.Dateiauswahl->OrdnerSetzen(anderer);
  d.InfoZeigen = 0;
  Lauf(
      [&] {
        EXPECT_EQ(d.Dateiauswahl->Ordner(),
                  QDir::cleanPath(QString::fromStdString(ordner)).toStdString());
        EXPECT_EQ(d.Dateiauswahl->Dateiliste->count(), 1);
        EXPECT_EQ(d.AutorFeld->text(), QStringLiteral("Jörg"));
        EXPECT_EQ(d.BemerkungFeld->text(), QStringLiteral("Beschreibung"));
        // 45000.25 shows with its time, 06:00:00, a quarter day past midnight.
        EXPECT_EQ(d.ErstelltWert->text(), QStringLiteral("15.03.2023 06:00:00"));
        EXPECT_EQ(d.GeaendertWert->text(), QStringLiteral("23.06.2023"));  // today: no time
        EXPECT_FALSE(d.Informationen->isVisible());
        EXPECT_EQ(d.AutorFeld->maxLength(), 30);
        EXPECT_EQ(d.BemerkungFeld->maxLength(), 160);
      },
      {"Jörg", "Beschreibung", 45000.25, 45100});
}

// A date value with a time shows it; one without (the fraction 0) shows the date alone.
TEST(Dateidialog, ADateWithoutATimeShowsTheDateAlone) {
  struct Fall {
    double datum;
    bool mitZeit;
    const char* text;
  };
  // The fraction is the time of day: 0.25 is 06:00:00 and 1/86400 is one second, and day 0 is
  // 30.12.1899. With mitZeit false even 45100.75 shows no time, and a zero fraction shows none
  // either.
  const Fall faelle[] = {
      {45100.0, true, "23.06.2023"},
      {45100.25, true, "23.06.2023 06:00:00"},
      {45100.0 + 1.0 / 86400, true, "23.06.2023 00:00:01"},
      {45100.75, false, "23.06.2023"},
      {0.0, true, "30.12.1899"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(Datumstext(f.datum, f.mitZeit).toStdString(), f.text);
  }
}

TEST_F(SaveDialogPlus, TheTypedNameComesBackInAnotherFolderAndAClickTakesAFile) {
  Datei("da.wkn", Musterdokument());
  std::filesystem::create_directory(platform::files::join(ordner, "sub"));
  Lauf([&] {
    auto* feld = d.Dateiauswahl->DateinameFeld;
    Tippen(feld, "meins");
    auto* dateiliste = d.Dateiauswahl->Dateiliste;
    // A click on the listed file copies its name into the field; moving to another folder then
    // brings back the name typed before, meins.
    QTest::mouseClick(dateiliste->viewport(), Qt::LeftButton, {},
                      dateiliste->visualItemRect(dateiliste->item(0)).center());
    EXPECT_EQ(feld->text(), QStringLiteral("da.wkn"));
    d.Dateiauswahl->OrdnerSetzen(platform::files::join(ordner, "sub"));
    EXPECT_EQ(feld->text(), QStringLiteral("meins"));
  });
}

}  // namespace
