// A user picture assigned and mirrored through its page in the properties dialog, on a real
// output window, survives the project file: read back into an empty program, the element holds
// the same file and mirroring and the window shows the same pixels.
#include <QApplication>
#include <QImage>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/benutzerbitmapseite.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/elementarten.h"
#include "qubra/files/lzrw1.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

class BenutzerBitmapProjekt : public ::qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    ui::FileDialogScript::clear();
    TEigenschaftenteile teile;
    BenutzerBitmapseiteEintragen(teile);
    EigenschaftenformAnlegen(*form, teile);
  }
  void TearDown() override {
    ui::FileDialogScript::clear();
    Editierfixture::TearDown();
  }

  // The window's content after a full redraw.
  static QImage Gezeigt(Tgedit& f) {
    f.Neuzeichnen();
    QApplication::processEvents();
    return f.Ablauf().Arbeitsbitmap.copy();
  }
};

TEST_F(BenutzerBitmapProjekt, BildUeberstehtDasSpeichernUndLesen) {
  // No two pixels alike in a row or column, so that any mirroring or shift shows.
  const std::string datei = Programmverzeichnis + "/bild.bmp";
  QImage bild(9, 6, QImage::Format_RGB32);
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x) bild.setPixel(x, y, qRgb(20 * x, 40 * y, 200 - 10 * x));
  ASSERT_TRUE(bild.save(QString::fromStdString(datei), "BMP"));

  Tgedit* f = Fenster();
  ui::FileDialogScript::queueOpen(QString::fromStdString(datei));
  qubtest::Dialogbedienung bedienung([](Teigenschaftenform& dlg) {
    auto* s = dynamic_cast<TBenutzerBitmapseite*>(dlg.Teil(sBenutzerBitmap));
    ASSERT_NE(s, nullptr);
    s->bBenutzerBitmapHorizontalGespiegelt->click();
    dlg.bok->click();
  });
  f->Maus().Werkzeug = etBenutzerBitmap;
  Klicken(f, {60, 50});
  ASSERT_TRUE(bedienung.gelaufen());
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  auto* b = dynamic_cast<TBenutzerBitmap*>(An(*f, 0));
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->BildGeladen());
  ASSERT_EQ(b->Bild().image().convertToFormat(QImage::Format_RGB32), bild.mirrored(true, false));
  b->Ausgewaehlt = 0;
  const std::string name = b->Name;
  const QImage vorher = Gezeigt(*f);

  const std::string projekt = qubtest::makeTempDir("projekte") + "/bild.prj";
  ASSERT_EQ(ProjektdateiSchreiben(*form, projekt, true), 1);
  form->AusgabefensterListe.AlleEntfernen();
  form->TempdateienLoeschen();
  // The assigned file is gone too: the project alone brings the picture back.
  std::filesystem::remove(datei);
  ASSERT_EQ(ProjektdateiLesen(*form, projekt, false), 1);
  EXPECT_TRUE(ui::Script::boxes().empty());
  // As the open command and the switch to edit mode leave the program after reading.
  ZeichnenGesperrt = false;
  Editiermodus = true;

  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  auto* g = dynamic_cast<Tgedit*>(form->AusgabefensterListe.Element(0));
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->Elemente().Anzahl(), 1);
  auto* gelesen = dynamic_cast<TBenutzerBitmap*>(An(*g, 0));
  ASSERT_NE(gelesen, nullptr);
  EXPECT_EQ(gelesen->Name, name);
  EXPECT_EQ(gelesen->Dateiname, datei);
  EXPECT_EQ(gelesen->SpiegelnH, 1);
  EXPECT_EQ(gelesen->SpiegelnV, 0);
  ASSERT_TRUE(gelesen->BildGeladen());
  EXPECT_EQ(gelesen->Bild().image().convertToFormat(QImage::Format_RGB32),
            bild.mirrored(true, false));
  gelesen->Ausgewaehlt = 0;
  EXPECT_EQ(Gezeigt(*g), vorher);
}

}  // namespace
}  // namespace qubra
