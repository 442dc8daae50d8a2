// The file layer's messages as the main program shows them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/messages/station.h"
#include "platform/ui/messagebox.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/main/programmblock.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace ui = platform::ui;

class Programmblock : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
  }
  void TearDown() override { ui::Script::deactivate(); }
};

TEST_F(Programmblock, DateimeldungenAlsBoxen) {
  struct {
    Dateimeldung meldung;
    ui::Icon icon;
    ui::Buttons knoepfe;
    std::vector<unsigned> toene;
  } faelle[] = {
      {{Meldungsart::Fehler, "Fehler", "Datei ist beschädigt"},
       ui::Icon::Error,
       ui::Buttons::Ok,
       {}},
      {{Meldungsart::Information, "Information", "neuer", true},
       ui::Icon::Information,
       ui::Buttons::Ok,
       {0}},
      {{Meldungsart::Frage, "Bestätigen", "Datei existiert bereits. Überschreiben?"},
       ui::Icon::Question,
       ui::Buttons::YesNo,
       {}},
  };
  for (const auto& f : faelle) {
    ui::Script::clear();
    DateimeldungAlsBox(f.meldung);
    ASSERT_EQ(ui::Script::boxes().size(), 1u) << f.meldung.text;
    const ui::BoxRecord& box = ui::Script::boxes()[0];
    EXPECT_EQ(box.caption.toStdString(), f.meldung.titel);
    EXPECT_EQ(box.text.toStdString(), f.meldung.text);
    EXPECT_EQ(box.icon, f.icon) << f.meldung.text;
    EXPECT_EQ(box.buttons, f.knoepfe) << f.meldung.text;
    EXPECT_EQ(ui::Script::beeps(), f.toene) << f.meldung.text;
  }
}

TEST_F(Programmblock, FrageGibtDieAntwort) {
  const Dateimeldung frage{Meldungsart::Frage, "Bestätigen", "Überschreiben?"};
  ui::Script::queueAnswer(ui::IDYES);
  EXPECT_TRUE(DateimeldungAlsBox(frage));
  ui::Script::queueAnswer(ui::IDNO);
  EXPECT_FALSE(DateimeldungAlsBox(frage));
}

// The station's box names why its folder was passed over as the temp folder's box does: a link,
// another user's folder, or one that others may write to (there or above it).
TEST_F(Programmblock, StationsmeldungNenntDenGrund) {
  using files::FolderRisk;
  const std::string station = "/lauf/qubwin", cache = "/heim/.cache/qubwin";
  const std::string nicht = " wird aus Sicherheitsgründen nicht benutzt. ";
  const std::string stattdessen = "QUBRA 2002 verwendet stattdessen den Ordner \"" + cache + "\".";
  struct {
    files::FolderCheck grund;
    std::string ordner;
    std::string text;
  } faelle[] = {
      {{FolderRisk::link, station},
       cache,
       "Der Ordner \"/lauf/qubwin\" für die Verbindung der Programme ist eine symbolische "
       "Verknüpfung; er" +
           nicht + stattdessen},
      {{FolderRisk::otherOwner, station},
       cache,
       "Der Ordner \"/lauf/qubwin\" für die Verbindung der Programme gehört einem anderen "
       "Benutzer; er" +
           nicht + stattdessen},
      {{FolderRisk::openToOthers, station},
       cache,
       "Andere Benutzer dürfen in den Ordner \"/lauf/qubwin\" für die Verbindung der Programme "
       "schreiben; er" +
           nicht + stattdessen},
      {{FolderRisk::openToOthers, "/lauf"},
       "",
       "Andere Benutzer dürfen in den Ordner \"/lauf\" über dem Ordner \"/lauf/qubwin\" für die "
       "Verbindung der Programme schreiben; der Ordner für die Verbindung der Programme" +
           nicht + "Ein privater Ordner dafür konnte nicht angelegt werden."},
      {{FolderRisk::otherOwner, "/lauf"},
       cache,
       "Der Ordner \"/lauf\" über dem Ordner \"/lauf/qubwin\" für die Verbindung der Programme "
       "gehört einem anderen Benutzer; der Ordner für die Verbindung der Programme" +
           nicht + stattdessen},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(StationsmeldungText({station, f.grund}, f.ordner, QStringLiteral("QUBRA 2002"))
                  .toStdString(),
              f.text);
  }
}

}  // namespace
}  // namespace qubra
