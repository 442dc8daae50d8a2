// The page "Benutzerdefiniertes Bitmap" on the real dialog (offscreen) over a real output window:
// a new element drawn with the mouse asks for its picture, a failing assignment keeps the former
// picture and file, mirroring, and the export of the assigned file.
#include "qubra/dialogs/benutzerbitmapseite.h"

#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/grundformen.h"
#include "qubra/files/lzrw1.h"
#include "qubra/output/geditablauf.h"
#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/scheibenbilder.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/qubra/output/editierfixture.h"
#include "tests/qubra/runcontrol/tempordnertausch.h"
#include "tests/support/testenv.h"
#include "tests/support/textfit.h"

namespace qubra {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

std::string Lesen(const std::string& datei) {
  std::ifstream ein(datei, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(ein), {});
}

class BenutzerBitmapseite : public ::qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    ui::FileDialogScript::clear();
    TEigenschaftenteile teile;
    BenutzerBitmapseiteEintragen(teile);
    EigenschaftenformAnlegen(*form, teile);
    f = Fenster();
    Bilddatei = Programmverzeichnis + "/bild.bmp";
    // A picture that shows a mirroring: a black pixel at the top left.
    QImage bild(7, 5, QImage::Format_RGB32);
    bild.fill(Qt::white);
    bild.setPixel(0, 0, qRgb(0, 0, 0));
    bild.setPixel(6, 4, qRgb(255, 0, 0));
    ASSERT_TRUE(bild.save(QString::fromStdString(Bilddatei), "BMP"));
    original = Lesen(Bilddatei);
  }
  void TearDown() override {
    ui::FileDialogScript::clear();
    Editierfixture::TearDown();
    EXPECT_EQ(eigenschaftenform, nullptr);
    EXPECT_EQ(Bildschirmcursor(), crStandard);
  }

  // An element in the window that already has the picture of `Bilddatei`.
  TBenutzerBitmap* MitBild() {
    auto* b = new TBenutzerBitmap({40, 40}, {41, 41}, FarbeSchwarz, FarbeWeiss, false, f);
    b->Name = "U";
    DateiPacken(Bilddatei, b->Bilddatei());
    b->BildLaden();
    b->Dateiname = Bilddatei;
    f->Elemente().Hinzufuegen(b);
    return b;
  }

  // Opens the dialog of `b`, runs `bedienen` on its page and ends with OK unless it ended itself;
  // gives the element in b's place afterwards.
  TBenutzerBitmap* Oeffnen(
      TBenutzerBitmap* b,
      const std::function<void(Teigenschaftenform&, TBenutzerBitmapseite&)>& bedienen) {
    const int index = f->Elemente().IndexVon(b);
    qubtest::EigenschaftenBedienen(*f, *b, 0, [&](Teigenschaftenform& dlg) {
      auto* seite = dynamic_cast<TBenutzerBitmapseite*>(dlg.Teil(sBenutzerBitmap));
      ASSERT_NE(seite, nullptr);
      bedienen(dlg, *seite);
      if (dlg.isVisible()) dlg.bok->click();
    });
    return static_cast<TBenutzerBitmap*>(An(*f, index));
  }

  // Assigning `datei` to an element with a picture is refused with `meldung`: the element keeps
  // its picture, its packed file byte for byte and its name.
  void ZuweisenAbgelehnt(const std::string& datei, const QString& meldung) {
    SCOPED_TRACE(datei);
    TBenutzerBitmap* b = MitBild();
    const std::string gepackt = Lesen(b->Bilddatei());
    const QImage bild = b->Bild().image();
    ui::Script::clear();
    ui::FileDialogScript::queueOpen(QString::fromStdString(datei));
    b = Oeffnen(b, [&](Teigenschaftenform&, TBenutzerBitmapseite& s) {
      s.bBenutzerBitmapZuweisen->click();
      ASSERT_EQ(ui::Script::boxes().size(), 1U);
      EXPECT_EQ(ui::Script::boxes()[0].text, meldung);
      EXPECT_EQ(b->Bild().image(), bild);
      EXPECT_EQ(b->Dateiname, Bilddatei);
    });
    EXPECT_EQ(Lesen(b->Bilddatei()), gepackt);
    EXPECT_FALSE(fs::exists(b->Bilddatei() + ".neu"));
    EXPECT_EQ(b->Bild().image(), bild);
    EXPECT_EQ(b->Dateiname, Bilddatei);
    f->Elemente().Loeschen(b);
  }

  Tgedit* f = nullptr;
  std::string Bilddatei;
  std::string original;
};

// Drawn with the mouse, the new element asks for its picture as the dialog becomes active.
TEST_F(BenutzerBitmapseite, NeuMitDerMaus) {
  struct Fall {
    const char* fall;
    std::optional<QString> antwort;  // the open dialog's answer; nullopt cancels
    bool bleibt;
  };
  const Fall faelle[] = {
      {"abgebrochen", std::nullopt, false},
      // Typed without extension: read with ".bmp".
      {"ohne Erweiterung", QString::fromStdString(Programmverzeichnis + "/bild"), true},
      {"mit Erweiterung", QString::fromStdString(Bilddatei), true},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    ui::FileDialogScript::clear();
    ui::FileDialogScript::queueOpen(fall.antwort);
    std::optional<qubtest::Dialogbedienung> ok;
    if (fall.bleibt)
      ok.emplace([](Teigenschaftenform& dlg) {
        EXPECT_EQ(dlg.pceigenschaften->currentWidget(), dlg.Seite(sBenutzerBitmap));
        auto* s = dynamic_cast<TBenutzerBitmapseite*>(dlg.Teil(sBenutzerBitmap));
        EXPECT_FALSE(s->bBenutzerBitmapHorizontalGespiegelt->isChecked());
        EXPECT_FALSE(s->bBenutzerBitmapVertikalGespiegelt->isChecked());
        dlg.bok->click();
      });
    const int vorher = f->Elemente().Anzahl();
    f->Maus().Werkzeug = etBenutzerBitmap;
    Klicken(f, {60, 60});
    ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 1U);
    const ui::OpenFileCall& aufruf = ui::FileDialogScript::openCalls()[0];
    EXPECT_EQ(aufruf.caption, QStringLiteral("Bitmap zuweisen"));
    EXPECT_EQ(aufruf.initialFile, QString::fromStdString(Programmverzeichnis));
    if (!fall.bleibt) {
      EXPECT_EQ(f->Elemente().Anzahl(), vorher);
      continue;
    }
    ASSERT_EQ(f->Elemente().Anzahl(), vorher + 1);
    auto* b = dynamic_cast<TBenutzerBitmap*>(An(*f, vorher));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->BildGeladen());
    EXPECT_EQ(b->Dateiname, Bilddatei);
    EXPECT_EQ(b->Bildbreite, 7);
    EXPECT_EQ(b->Bildhoehe, 5);
    ASSERT_TRUE(DateiVollstaendigEntpackt(b->Bilddatei()));
    EXPECT_EQ(*DateiVollstaendigEntpackt(b->Bilddatei()), original);
  }
}

// The page at its size shows its four buttons whole: each label within its button, each button
// within the page, none over another.
TEST_F(BenutzerBitmapseite, DieKnoepfeZeigenIhreTexteGanz) {
  TBenutzerBitmap* b = MitBild();
  b = Oeffnen(b, [](Teigenschaftenform& dlg, TBenutzerBitmapseite& s) {
    EXPECT_EQ(dlg.pceigenschaften->size(), QSize(256, 88));
    QWidget* seite = dlg.Seite(sBenutzerBitmap);
    ASSERT_TRUE(seite->isVisible());
    EXPECT_EQ(qubtest::clippedTexts(*seite), std::vector<std::string>{});
    const QToolButton* knoepfe[] = {s.bBenutzerBitmapZuweisen, s.bBenutzerBitmapExportieren,
                                    s.bBenutzerBitmapHorizontalGespiegelt,
                                    s.bBenutzerBitmapVertikalGespiegelt};
    for (const QToolButton* k : knoepfe) {
      SCOPED_TRACE(k->text().toStdString());
      EXPECT_FALSE(k->icon().isNull());  // the label is measured beside its glyph
      EXPECT_TRUE(seite->rect().contains(k->geometry()));
      for (const QToolButton* anderer : knoepfe)
        if (anderer != k) {
          EXPECT_FALSE(k->geometry().intersects(anderer->geometry()));
        }
    }
  });
  f->Elemente().Loeschen(b);
}

// A second assignment that fails keeps the former picture, its packed file byte for byte and its
// name, and says so.
TEST_F(BenutzerBitmapseite, ZuweisenMisslingt) {
  const std::string text = Programmverzeichnis + "/text.txt";
  qubtest::writeFile(text, "kein Bild\r\n");
  const std::string ordner = Programmverzeichnis + "/ordner";
  fs::create_directories(ordner);
  const std::string leer = Programmverzeichnis + "/leer.bmp";
  qubtest::writeFile(leer, "");
  for (const std::string& datei : {text, ordner, leer, Programmverzeichnis + "/fehlt.bmp"})
    ZuweisenAbgelehnt(datei, QStringLiteral("Fehler beim Laden des Bildes"));
}

// A picture over the limit is refused with the limit's message, and the element keeps its
// picture, file and name: one whose pixels are too many. A file longer than a packed file may
// state is refused by its size before it is read, named for holding far more than its picture
// needs (a small picture in a shorter long file shows: Bildelemente).
TEST_F(BenutzerBitmapseite, APictureOverTheLimitIsRefusedWithItsMessage) {
  const std::string zuViele = Programmverzeichnis + "/zuviele.bmp";
  qubtest::writeFile(zuViele, qubtest::einBitBitmap(8193, 8192, 0xC80000));
  const std::string zuLang = Programmverzeichnis + "/zulang.png";
  {
    // Sparse: the size is there, the bytes are not written.
    QImage klein(4, 4, QImage::Format_RGB32);
    klein.fill(Qt::red);
    ASSERT_TRUE(klein.save(QString::fromStdString(zuLang), "PNG"));
    fs::resize_file(zuLang, std::uint64_t{kGroessteEntpackteGroesse} + 1);
  }
  ZuweisenAbgelehnt(zuViele, QStringLiteral("Das Bild ist zu groß: Ein Bild darf höchstens "
                                            "67.108.864 Bildpunkte (8192 × 8192) haben. Das "
                                            "bisherige Bild bleibt erhalten."));
  ZuweisenAbgelehnt(zuLang, QStringLiteral("Fehler beim Laden des Bildes\nDie Datei enthält weit "
                                           "mehr Daten, als ein Bild dieser Größe braucht."));
}

// A picture refused for what it is says why below the box's text: a kind that is not read, with
// the kinds that are; a file that holds far more than its pixels need; a side longer than an
// element takes. The element keeps its picture, file and name.
TEST_F(BenutzerBitmapseite, ARefusedPictureSaysWhy) {
  QImage farbig(16, 16, QImage::Format_RGB32);
  farbig.fill(Qt::blue);
  QImage lang(32768, 1, QImage::Format_RGB32);
  lang.fill(Qt::blue);
  const struct {
    const char* name;
    std::string bytes;
    const char* grund;
  } faelle[] = {
      {"bild.xpm", bilddateien::Kodiert(farbig.convertToFormat(QImage::Format_Indexed8), "XPM"),
       "Diese Bildart wird nicht gelesen, nur BMP, JPEG, PNG, GIF und ICO."},
      {"bild.png",
       bilddateien::MitChunks(bilddateien::Kodiert(farbig, "PNG"), {},
                              bilddateien::Chunk("IDAT", std::string(2 << 20, '\0'))),
       "Die Datei enthält weit mehr Daten, als ein Bild dieser Größe braucht."},
      {"lang.png", bilddateien::Kodiert(lang, "PNG"),
       "Eine Seite ist länger als 32.767 Bildpunkte."},
  };
  for (const auto& fall : faelle) {
    const std::string datei = Programmverzeichnis + "/" + fall.name;
    qubtest::writeFile(datei, fall.bytes);
    ZuweisenAbgelehnt(
        datei, QStringLiteral("Fehler beim Laden des Bildes\n") + QString::fromUtf8(fall.grund));
  }
}

// The largest picture with pixels of noise (a 256 MB file that packs to its own size) assigned:
// read once, packed, the packed bytes freed, then decoded once from what was read, so that the
// assignment holds little more than the file beside its packed bytes or beside its picture (it
// held the packed file, the unpacked one and the picture at once, and decoded it twice).
TEST_F(BenutzerBitmapseite, TheLargestPictureIsReadOnceAndDecodedOnce) {
  const std::string gross = Programmverzeichnis + "/gross.bmp";
  qubtest::writeFile(gross, qubtest::rauschbitmap(8192, 8192));
  TBenutzerBitmap* b = MitBild();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(
                  std::size_t{4} << 30,
                  [&] {
                    std::uint64_t zuwachs = 0;
                    ui::FileDialogScript::queueOpen(QString::fromStdString(gross));
                    b = Oeffnen(b, [&](Teigenschaftenform&, TBenutzerBitmapseite& s) {
                      zuwachs =
                          qubtest::peakResidentGrowth([&] { s.bBenutzerBitmapZuweisen->click(); });
                    });
                    std::fprintf(stderr, "peak growth %llu MB\n",
                                 static_cast<unsigned long long>(zuwachs >> 20));
                    return b->Bild().image().size() == QSize(8192, 8192) && b->Dateiname == gross &&
                           ui::Script::boxes().empty() &&
                           zuwachs <= kBildbudget + kGroessteBildbytes + (64u << 20);
                  }),
              ::testing::ExitedWithCode(0), "");
}

// A picture element's picture is packed in the temp folder, and the properties dialog works on a
// copy of the element: with the folder swapped since it was held, opening the dialog and the
// assignment in the open dialog refuse with the cause, write nothing there, and the element keeps
// its picture.
TEST_F(BenutzerBitmapseite, EinGetauschterTempordnerWirdAbgelehnt) {
  struct Fall {
    const char* was;
    bool vorDemOeffnen;  // swapped before the dialog opens, else before the assignment
  } faelle[] = {{"opening the properties", true}, {"assigning a picture", false}};
  int n = 0;
  for (const Fall& fall : faelle)
    for (const qubtest::Tempordnertausch& t : qubtest::Tempordnertausche()) {
      SCOPED_TRACE(std::string(fall.was) + ", " + t.was);
      const std::string temp = qubtest::GehaltenerTempordnerNeu("tausch" + std::to_string(++n));
      TBenutzerBitmap* b = MitBild();
      const int index = f->Elemente().IndexVon(b);
      const QImage bild = b->Bild().image();
      ui::Script::clear();
      ui::FileDialogScript::clear();
      ui::FileDialogScript::queueOpen(QString::fromStdString(Bilddatei));
      std::map<std::string, std::optional<std::string>> dort;
      const auto tauschen = [&] {
        t.tauschen(temp);
        dort = qubtest::Ordnerinhalt(temp);
      };
      if (fall.vorDemOeffnen) tauschen();
      b->Ausgewaehlt = 1;
      f->AktuellesElementSetzen(b);
      qubtest::Dialogbedienung bedienung([&](Teigenschaftenform& dlg) {
        if (!fall.vorDemOeffnen) tauschen();
        auto* seite = dynamic_cast<TBenutzerBitmapseite*>(dlg.Teil(sBenutzerBitmap));
        ASSERT_NE(seite, nullptr);
        seite->bBenutzerBitmapZuweisen->click();
        EXPECT_TRUE(ui::FileDialogScript::openCalls().empty());
      });
      f->popelemente()->findChild<QAction*>(QStringLiteral("pmEigenschaften"))->trigger();
      EXPECT_EQ(bedienung.gelaufen(), !fall.vorDemOeffnen);
      EXPECT_TRUE(qubtest::TauschAbgelehnt(t, temp, dort));
      b = static_cast<TBenutzerBitmap*>(An(*f, index));
      EXPECT_EQ(b->Bild().image(), bild);
      f->Elemente().Loeschen(b);
    }
}

// Mirroring changes the loaded picture; the export gives the assigned file as it was.
TEST_F(BenutzerBitmapseite, SpiegelnUndExportieren) {
  TBenutzerBitmap* b = MitBild();
  const QImage bild = b->Bild().image();
  const std::string ziel = Programmverzeichnis + "/aus";
  ui::FileDialogScript::queueSave(QString::fromStdString(ziel));
  b = Oeffnen(b, [&](Teigenschaftenform&, TBenutzerBitmapseite& s) {
    s.bBenutzerBitmapHorizontalGespiegelt->click();
    s.bBenutzerBitmapVertikalGespiegelt->click();
    s.bBenutzerBitmapVertikalGespiegelt->click();
    EXPECT_EQ(b->Bild().image(), bild.mirrored(true, false));
    s.bBenutzerBitmapExportieren->click();
  });
  EXPECT_EQ(b->SpiegelnH, 1);
  EXPECT_EQ(b->SpiegelnV, 0);
  EXPECT_EQ(b->GespiegeltH, 1);
  EXPECT_EQ(b->GespiegeltV, 0);
  ASSERT_EQ(ui::FileDialogScript::saveCalls().size(), 1U);
  EXPECT_EQ(ui::FileDialogScript::saveCalls()[0].caption, QStringLiteral("Bitmap exportieren"));
  EXPECT_EQ(Lesen(ziel + ".bmp"), original);
}

// A new assignment shows the picture unmirrored, and the stored mirroring follows, so that the
// saved element reads back as it showed.
TEST_F(BenutzerBitmapseite, ZuweisenNachSpiegeln) {
  TBenutzerBitmap* b = MitBild();
  const QImage bild = b->Bild().image();
  ui::FileDialogScript::queueOpen(QString::fromStdString(Bilddatei));
  b = Oeffnen(b, [&](Teigenschaftenform&, TBenutzerBitmapseite& s) {
    s.bBenutzerBitmapVertikalGespiegelt->click();
    s.bBenutzerBitmapZuweisen->click();
    EXPECT_FALSE(s.bBenutzerBitmapVertikalGespiegelt->isChecked());
  });
  EXPECT_EQ(b->Bild().image(), bild);
  EXPECT_EQ(b->SpiegelnV, 0);
  EXPECT_EQ(b->GespiegeltV, 0);
  const auto klon = b->Klonen();
  EXPECT_EQ(static_cast<TBenutzerBitmap&>(*klon).Bild().image(), bild);
}

// A chosen picture with a transparent ground of every kind shows in the window, as the dialog
// edits it, the colour of the filled element behind it where it is transparent and its pixels as
// Qt shows them drawn on white where it is not or partly so (the ground showed black); one without
// transparency shows its pixels. The packed file is the file chosen.
TEST_F(BenutzerBitmapseite, EinDurchsichtigerGrundZeigtWasDahinterLiegt) {
  using namespace scheibenbilder;
  f->Elemente().Hinzufuegen(
      new TRechteckelement({20, 20}, {200, 100}, FarbeBlau, FarbeBlau, false, f));
  TBenutzerBitmap* b = MitBild();
  for (const Art& art : Arten()) {
    SCOPED_TRACE(art.was);
    const QImage aufWeiss = AufWeiss(art.bytes);
    ASSERT_EQ(aufWeiss.size(), QSize(kSeite, kSeite));
    const std::string datei = Programmverzeichnis + "/scheibe" + art.endung;
    qubtest::writeFile(datei, art.bytes);
    ui::FileDialogScript::queueOpen(QString::fromStdString(datei));
    b = Oeffnen(b, [&](Teigenschaftenform&, TBenutzerBitmapseite& s) {
      s.bBenutzerBitmapZuweisen->click();
      // Without the marks of the selection and the dialog's lines to the point, which lie over
      // the picture's corner.
      const auto ueberlagerung = std::exchange(GeditErweiterungen.DialogUeberlagerung, nullptr);
      b->Ausgewaehlt = 0;
      f->Ablauf().NeuZeichnen();
      EXPECT_EQ(Abweichungen(f->image(), {40, 40}, aufWeiss, qRgb(0, 0, 255)), 0);
      b->Ausgewaehlt = 1;
      GeditErweiterungen.DialogUeberlagerung = ueberlagerung;
    });
    EXPECT_EQ(b->Dateiname, datei);
    EXPECT_EQ(DateiVollstaendigEntpackt(b->Bilddatei()), art.bytes);
  }
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// The open dialog starts at the assigned file while its folder exists, else in the program's
// folder; cancelled, it changes nothing of an element that has its picture.
TEST_F(BenutzerBitmapseite, Startordner) {
  struct Fall {
    const char* fall;
    std::string dateiname, start;
  };
  const Fall faelle[] = {
      {"Ordner da", Bilddatei, Bilddatei},
      {"Ordner fort", Programmverzeichnis + "/fort/bild.bmp", Programmverzeichnis},
      {"leer", "", Programmverzeichnis},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    TBenutzerBitmap* b = MitBild();
    b->Dateiname = fall.dateiname;
    ui::FileDialogScript::clear();
    b = Oeffnen(b, [&](Teigenschaftenform& dlg, TBenutzerBitmapseite& s) {
      s.bBenutzerBitmapZuweisen->click();
      EXPECT_TRUE(dlg.isVisible());
    });
    ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 1U);
    EXPECT_EQ(ui::FileDialogScript::openCalls()[0].initialFile, QString::fromStdString(fall.start));
    EXPECT_TRUE(b->BildGeladen());
    EXPECT_EQ(b->Dateiname, fall.dateiname);
    f->Elemente().Loeschen(b);
  }
}

}  // namespace
}  // namespace qubra
