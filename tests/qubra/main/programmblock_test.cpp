// The file layer's messages as the main program shows them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/main/programmblock.h"

namespace qubra {
namespace {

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

}  // namespace
}  // namespace qubra
