// The window options with their backup, and the export of the background picture, on real
// output windows with a scripted options dialog that edits the window as the real one does.
#include "qubra/output/fensteroptionen.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QMdiSubWindow>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/lzrw1.h"
#include "qubra/output/gedit.h"
#include "tests/platform/picture/scheibenbilder.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/qubra/output/geditfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

// The options dialog: records what it was filled with and runs the test's edits while shown; at
// its show it saves and sets the edit mode and the window's run flag as the real one does.
class Skriptdialog : public TAusgabefensterdialog {
 public:
  void Fuellen(Tgedit& fenster, const TAnzeige& anzeige) override {
    Fenster = &fenster;
    Anzeigen.push_back(anzeige);
  }
  int ShowModal() override {
    ++Gezeigt;
    gesichert_ = {Editiermodus, Fenster->Ablauf().Laeuft};
    Editiermodus = true;
    Fenster->Ablauf().Laeuft = 0;
    if (Bearbeiten) Bearbeiten();
    return Antwort;
  }
  TGesichert Gesichert() const override { return gesichert_; }
  Tgedit* Fenster = nullptr;
  std::vector<TAnzeige> Anzeigen;
  int Gezeigt = 0;
  int Antwort = 2;
  std::function<void()> Bearbeiten;

 private:
  TGesichert gesichert_;
};

std::string Lesen(const std::string& pfad) {
  return platform::files::readFile(pfad).value_or(std::string("<fehlt>"));
}

bool Da(const std::string& pfad) {
  std::error_code fehler;
  return fs::exists(pfad, fehler);
}

class Fensteroptionen : public qubtest::Geditfixture {
 protected:
  void SetUp() override {
    Geditfixture::SetUp();
    d_ausgabefenster = &dialog;
    ui::FileDialogScript::clear();
    DateimeldungAnzeigeSetzen([this](const Dateimeldung& m) {
      meldungen.push_back(m.text);
      if (fragen.empty()) return false;
      const bool ja = fragen.front();
      fragen.erase(fragen.begin());
      return ja;
    });
    ProjektGeaendert = false;
  }
  void TearDown() override {
    d_ausgabefenster = nullptr;
    DateimeldungAnzeigeSetzen({});
    ui::FileDialogScript::clear();
    Geditfixture::TearDown();
  }

  static QWidget* Rahmen(Tgedit& f) { return f.parentWidget(); }
  static std::string Gepackt(const Tgedit& f) { return Bilddateiname(f.Fensternummer, ".tmp"); }
  static std::string Sicherung(const Tgedit& f) { return Bilddateiname(f.Fensternummer, ".tm_"); }

  // A BMP file of one colour.
  std::string Bitmap(const std::string& name, Qt::GlobalColor farbe) {
    QImage bild(7, 5, QImage::Format_RGB32);
    bild.fill(farbe);
    const std::string pfad = qubtest::scratchDir() + "/" + name;
    EXPECT_TRUE(bild.save(QString::fromStdString(pfad), "BMP"));
    return pfad;
  }
  // What the dialog's "&Zuweisen" does: the picture packed into bild<n>.tmp and loaded.
  void Zuweisen(Tgedit& f, Qt::GlobalColor farbe, std::int32_t datum) {
    const std::string datei = Bitmap(std::to_string(datum) + ".bmp", farbe);
    DateiPacken(datei, Gepackt(f));
    ASSERT_TRUE(f.HintergrundbildLaden());
    f.Ablauf().HintergrundbildZustand = 1;
    f.Hintergrundbilddatei = datei;
    f.Hintergrundbilddatum = datum;
    f.Hintergrundbildart = 0;
  }
  // And "L&öschen".
  static void Loeschen(Tgedit& f) {
    fs::remove(Gepackt(f));
    f.HintergrundbildFreigeben();
    f.Ablauf().HintergrundbildZustand = 0;
  }
  static QRgb Farbe(Tgedit& f) {
    const QImage& b = f.Ablauf().Hintergrundbild;
    return b.isNull() ? 0 : b.pixel(0, 0) & 0xFFFFFF;
  }

  Skriptdialog dialog;
  std::vector<std::string> meldungen;
  std::vector<bool> fragen;
};

// ---- Decoding ----

// A bitmap cut short is no picture, as a window's background or as an element's picture: decoded
// again and again it is the same each time and never shows memory its missing rows would fill.
TEST(Bilddekodierung, ABitmapCutShortIsNoPictureOnAnyPath) {
  QImage ganz(64, 64, QImage::Format_RGB32);
  ganz.fill(qRgb(10, 120, 30));
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(ganz.convertToFormat(QImage::Format_RGB888).save(&puffer, "BMP"));
  const std::string voll = bytes.toStdString();
  ASSERT_EQ(voll.size(), 54u + 64 * 64 * 3);
  const struct {
    const char* was;
    std::string bmp;
    bool bild;
  } faelle[] = {
      {"whole", voll, true},
      {"one row of 64", voll.substr(0, 54 + 64 * 3), false},
      {"one byte short", voll.substr(0, voll.size() - 1), false},
      {"the headers only", voll.substr(0, 54), false},
  };
  const std::string datei = qubtest::scratchDir() + "/bmp1.tmp";
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.was);
    const std::string gepackt = StromPacken(fall.bmp, TCompressMode::Good);
    ASSERT_TRUE(platform::files::writeFileAtomic(datei, gepackt));
    std::vector<QImage> hintergrund, element;
    for (int i = 0; i < 4; ++i) {
      hintergrund.push_back(HintergrundbildAusGepacktem(gepackt).bild);
      element.push_back(GepacktesBildLaden(datei).image());
    }
    for (const std::vector<QImage>* bilder : {&hintergrund, &element}) {
      EXPECT_EQ(!bilder->front().isNull(), fall.bild);
      for (const QImage& b : *bilder) EXPECT_EQ(b, bilder->front());
      if (fall.bild) {
        EXPECT_EQ(bilder->front().pixel(63, 63), qRgb(10, 120, 30));
      }
    }
  }
}

// The largest picture with pixels of noise (its packed file as large as the picture), in
// either kind of stream: the packed file is freed once unpacked, and the unpacked bytes are not
// moved as they grow, so that the load holds little more than the unpacked file and the picture
// decoded from it (it held the packed file beside them, or the unpacked bytes twice).
TEST_F(Fensteroptionen, TheLargestPictureIsLoadedWithoutItsPackedFileBesideIt) {
  Tgedit* f = Fenster();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const TCompressMode art : {TCompressMode::Good, TCompressMode::Fast}) {
    SCOPED_TRACE(art == TCompressMode::Good ? "Good" : "Fast");
    EXPECT_EXIT(qubtest::runWithinAddressLimit(
                    std::size_t{4} << 30,
                    [&] {
                      {
                        const std::string gepackt =
                            StromPacken(qubtest::rauschbitmap(8192, 8192), art);
                        if (gepackt.size() <= kGroessteBildbytes ||
                            !platform::files::writeFileAtomic(Gepackt(*f), gepackt))
                          return false;
                      }
                      bool geladen = false;
                      const std::uint64_t zuwachs =
                          qubtest::peakResidentGrowth([&] { geladen = f->HintergrundbildLaden(); });
                      std::fprintf(stderr, "peak growth %llu MB\n",
                                   static_cast<unsigned long long>(zuwachs >> 20));
                      return geladen && f->Ablauf().Hintergrundbild.size() == QSize(8192, 8192) &&
                             zuwachs <= kBildbudget + kGroessteBildbytes + (64u << 20);
                    }),
                ::testing::ExitedWithCode(0), "");
  }
}

// ---- Options ----

// A background picture with a transparent ground shows the white window where it is transparent,
// and its pixels as Qt shows them drawn on white where it is not or partly so (the ground showed
// as the black the file stores beneath it): loaded as the options dialog and a window file load
// it, and decoded as a project's read decodes it. One without transparency shows its pixels.
TEST_F(Fensteroptionen, EinDurchsichtigerGrundZeigtDasWeisseFenster) {
  using namespace scheibenbilder;
  for (const Art& art : Arten(true)) {
    SCOPED_TRACE(art.was);
    const QImage aufWeiss = AufWeiss(art.bytes);
    ASSERT_EQ(aufWeiss.size(), QSize(kSeite, kSeite));
    Tgedit* f = Fenster();
    const std::string roh = qubtest::scratchDir() + "/grund.bmp";
    qubtest::writeFile(roh, art.bytes);
    DateiPacken(roh, Gepackt(*f));
    ASSERT_TRUE(f->HintergrundbildLaden());
    f->Ablauf().HintergrundbildZustand = 1;
    f->Ablauf().HintergrundbildX = 30;
    f->Ablauf().HintergrundbildY = 20;
    f->Ablauf().NeuZeichnen();
    EXPECT_EQ(Abweichungen(f->image(), {30, 20}, aufWeiss, qRgb(255, 255, 255)), 0);
    EXPECT_EQ(f->Ablauf().Hintergrundbild, aufWeiss);
    EXPECT_EQ(
        HintergrundbildAusGepacktem(StromPacken(art.bytes, TCompressMode::Good), nullptr).bild,
        aufWeiss);
    Loeschen(*f);
  }
}

TEST_F(Fensteroptionen, DerDialogZeigtDenZustandDesFensters) {
  Tgedit* f = Fenster();
  f->Ablauf().Titel = "Pendel";
  Rahmen(*f)->resize(410, 270);
  f->AusgabefensterOptionen();
  Zuweisen(*f, Qt::red, 1);
  f->Ablauf().HintergrundbildZustand = 2;  // hidden
  f->Ablauf().HintergrundbildX = 12;
  f->Ablauf().HintergrundbildY = -3;
  Rahmen(*f)->showMaximized();
  f->AusgabefensterOptionen();

  ASSERT_EQ(dialog.Anzeigen.size(), 2U);
  const auto& ohne = dialog.Anzeigen[0];
  EXPECT_EQ(ohne.Titel, "Pendel");
  EXPECT_EQ(ohne.Zustand, 9);
  EXPECT_EQ(ohne.Breite, 410);
  EXPECT_EQ(ohne.Hoehe, 270);
  EXPECT_FALSE(ohne.BildSichtbar);
  EXPECT_FALSE(ohne.BildSichtbarFrei);
  EXPECT_FALSE(ohne.BildFrei);
  const auto& mit = dialog.Anzeigen[1];
  EXPECT_EQ(mit.Zustand, 3);
  EXPECT_FALSE(mit.BildSichtbar);
  EXPECT_TRUE(mit.BildSichtbarFrei);
  EXPECT_TRUE(mit.BildFrei);
  EXPECT_EQ(mit.BildX, 12);
  EXPECT_EQ(mit.BildY, -3);
}

// The edit mode and the run flag that the dialog set for its duration come back on every result.
TEST_F(Fensteroptionen, EditiermodusUndLaufKommenZurueck) {
  struct Fall {
    int antwort;
    bool editiermodus;
    std::uint8_t laeuft;
  };
  for (const Fall fall :
       {Fall{1, false, 1}, Fall{2, false, 1}, Fall{1, true, 0}, Fall{2, true, 0}}) {
    SCOPED_TRACE(testing::Message() << fall.antwort << fall.editiermodus);
    Tgedit* f = Fenster();
    Editiermodus = fall.editiermodus;
    f->Ablauf().Laeuft = fall.laeuft;
    bool waehrenddessen = false;
    dialog.Antwort = fall.antwort;
    dialog.Bearbeiten = [&] { waehrenddessen = Editiermodus && f->Ablauf().Laeuft == 0; };
    f->AusgabefensterOptionen();
    EXPECT_EQ(dialog.Fenster, f);
    EXPECT_TRUE(waehrenddessen);
    EXPECT_EQ(Editiermodus, fall.editiermodus);
    EXPECT_EQ(f->Ablauf().Laeuft, fall.laeuft);
  }
}

// Whatever the dialog did to the picture, a cancel brings back the one of the opening.
TEST_F(Fensteroptionen, AbbruchStelltFensterUndBildWiederHer) {
  struct Fall {
    const char* name;
    std::function<void(Tgedit&)> bild;
  };
  const std::vector<Fall> faelle = {
      {"zugewiesen", [this](Tgedit& f) { Zuweisen(f, Qt::blue, 2); }},
      {"geloescht", [](Tgedit& f) { Loeschen(f); }},
      {"geloescht und neu",
       [this](Tgedit& f) {
         Loeschen(f);
         Zuweisen(f, Qt::green, 3);
       }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Tgedit* f = Fenster();
    TGeditAblauf& a = f->Ablauf();
    a.Titel = "Versuch";
    f->TitelAktualisieren();
    Rahmen(*f)->resize(420, 260);
    Zuweisen(*f, Qt::red, 1);
    a.HintergrundbildX = 5;
    a.HintergrundbildY = 6;
    const std::string datei = f->Hintergrundbilddatei;
    const std::string gepackt = Lesen(Gepackt(*f));
    const QString beschriftung = f->windowTitle();

    dialog.Bearbeiten = [&] {
      a.Titel = "Anders";
      f->TitelAktualisieren();
      Rahmen(*f)->showMaximized();
      a.HintergrundbildX = 40;
      a.HintergrundbildZustand = 2;
      fall.bild(*f);
    };
    f->AusgabefensterOptionen();

    EXPECT_EQ(a.Titel, "Versuch");
    EXPECT_EQ(f->windowTitle(), beschriftung);
    EXPECT_FALSE(Rahmen(*f)->isMaximized());
    EXPECT_EQ(Rahmen(*f)->size(), QSize(420, 260));
    EXPECT_EQ(f->Fensterzustand, 9);
    EXPECT_EQ(a.HintergrundbildX, 5);
    EXPECT_EQ(a.HintergrundbildY, 6);
    EXPECT_EQ(a.HintergrundbildZustand, 1);
    EXPECT_EQ(f->Hintergrundbilddatei, datei);
    EXPECT_EQ(f->Hintergrundbilddatum, 1);
    EXPECT_EQ(Farbe(*f), 0xFF0000U);
    EXPECT_EQ(Lesen(Gepackt(*f)), gepackt);
    EXPECT_FALSE(Da(Sicherung(*f)));
    EXPECT_FALSE(Da(Bilddateiname(f->Fensternummer, ".bmp")));
    EXPECT_FALSE(ProjektGeaendert);
    EXPECT_TRUE(ui::Script::boxes().empty());
  }
}

TEST_F(Fensteroptionen, AbbruchOhneBildVerwirftDasZugewiesene) {
  Tgedit* f = Fenster();
  dialog.Bearbeiten = [&] { Zuweisen(*f, Qt::blue, 2); };
  f->AusgabefensterOptionen();
  EXPECT_TRUE(f->Ablauf().Hintergrundbild.isNull());
  EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 0);
  EXPECT_EQ(f->Hintergrundbilddatei, "");
  EXPECT_FALSE(Da(Gepackt(*f)));
}

TEST_F(Fensteroptionen, NachOkBringtEinAbbruchKeinAltesBildZurueck) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  dialog.Antwort = 1;
  dialog.Bearbeiten = [&] { Loeschen(*f); };
  f->AusgabefensterOptionen();
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_TRUE(f->Ablauf().Hintergrundbild.isNull());
  EXPECT_FALSE(Da(Sicherung(*f)));

  // A backup left behind from before (a crash) counts no more than the removed one.
  Zuweisen(*f, Qt::red, 1);
  platform::files::writeFileAtomic(Sicherung(*f), Lesen(Gepackt(*f)));
  Loeschen(*f);
  dialog.Antwort = 2;
  dialog.Bearbeiten = [&] { Zuweisen(*f, Qt::blue, 2); };
  f->AusgabefensterOptionen();
  EXPECT_EQ(dialog.Gezeigt, 2);
  EXPECT_TRUE(f->Ablauf().Hintergrundbild.isNull());
  EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 0);
  EXPECT_FALSE(Da(Gepackt(*f)));
  EXPECT_FALSE(Da(Sicherung(*f)));
}

TEST_F(Fensteroptionen, OhneSicherungOeffnetDerDialogNicht) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  // The backup cannot be written (as on a full disk): its name is taken by a folder.
  fs::create_directories(Sicherung(*f) + "/belegt");
  const std::string gepackt = Lesen(Gepackt(*f));
  f->AusgabefensterOptionen();
  EXPECT_EQ(dialog.Gezeigt, 0);
  ASSERT_EQ(ui::Script::boxes().size(), 1U);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_TRUE(ui::Script::boxes()[0].text.contains(QStringLiteral("nicht gesichert")));
  EXPECT_EQ(Lesen(Gepackt(*f)), gepackt);
  EXPECT_EQ(Farbe(*f), 0xFF0000U);
}

TEST_F(Fensteroptionen, EineUnlesbareSicherungLaesstDasFensterOhneBild) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  const std::string kaputt(300, '\x5A');
  dialog.Bearbeiten = [&] {
    Zuweisen(*f, Qt::blue, 2);
    platform::files::writeFileAtomic(Sicherung(*f), kaputt);
  };
  f->AusgabefensterOptionen();
  ASSERT_EQ(ui::Script::boxes().size(), 1U);
  EXPECT_EQ(ui::Script::boxes()[0].text, QStringLiteral("Fehler beim Laden des Bildes"));
  EXPECT_TRUE(f->Ablauf().Hintergrundbild.isNull());
  // The file is the window's state at the opening, as far as it goes: it stays.
  EXPECT_EQ(Lesen(Gepackt(*f)), kaputt);
  EXPECT_FALSE(Da(Sicherung(*f)));
}

// ---- Export ----

class Bildexport : public Fensteroptionen {
 protected:
  std::string ErwartetesBild(Tgedit& f) {
    const std::string ziel = qubtest::scratchDir() + "/erwartet.bmp";
    DateiEntpacken(Gepackt(f), ziel);
    return Lesen(ziel);
  }
};

TEST_F(Bildexport, DieDateiIstDasEntpackteBild) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  form->Projektverzeichnis = qubtest::makeTempDir("projekte");
  form->Projektdateiname = "pendel.alt.prj";
  const std::string ziel = form->Projektverzeichnis + "/pendel.bmp";
  ui::FileDialogScript::queueSave(QString::fromStdString(ziel));
  f->HintergrundbildExportieren();

  ASSERT_EQ(ui::FileDialogScript::saveCalls().size(), 1U);
  const ui::SaveFileCall& aufruf = ui::FileDialogScript::saveCalls()[0];
  EXPECT_EQ(aufruf.caption, QStringLiteral("Hintergrundbild exportieren"));
  EXPECT_EQ(aufruf.initialFile.toStdString(), ziel);
  EXPECT_EQ(Lesen(ziel), ErwartetesBild(*f));
  EXPECT_FALSE(QImage(QString::fromStdString(ziel)).isNull());
  EXPECT_TRUE(meldungen.empty());
  EXPECT_TRUE(ui::Script::boxes().empty());
}

TEST_F(Bildexport, OhneProjektSchlaegtDerDialogBmpVor) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  form->Projektverzeichnis = qubtest::makeTempDir("projekte");
  form->Projektdateiname.clear();
  f->HintergrundbildExportieren();
  ASSERT_EQ(ui::FileDialogScript::saveCalls().size(), 1U);
  EXPECT_EQ(ui::FileDialogScript::saveCalls()[0].initialFile.toStdString(),
            form->Projektverzeichnis + "/*.bmp");
}

TEST_F(Bildexport, EinNameOhnePunktBekommtBmpAuchImOrdnerMitPunkt) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  const std::string ordner = qubtest::makeTempDir("bilder.neu");
  ui::FileDialogScript::queueSave(QString::fromStdString(ordner + "/bild"));
  f->HintergrundbildExportieren();
  EXPECT_EQ(Lesen(ordner + "/bild.bmp"), ErwartetesBild(*f));
  EXPECT_FALSE(Da(ordner + "/bild"));
}

TEST_F(Bildexport, UeberschreibenFragtZuerst) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  const std::string ziel = qubtest::makeTempDir("ziel") + "/da.bmp";
  qubtest::writeFile(ziel, "vorher");
  // No: the dialog again, then cancelled; the file stays.
  fragen = {false};
  ui::FileDialogScript::queueSave(QString::fromStdString(ziel));
  ui::FileDialogScript::queueSave(std::nullopt);
  f->HintergrundbildExportieren();
  EXPECT_EQ(ui::FileDialogScript::saveCalls().size(), 2U);
  ASSERT_EQ(meldungen.size(), 1U);
  EXPECT_EQ(meldungen[0], "Datei existiert bereits. Überschreiben?");
  EXPECT_EQ(Lesen(ziel), "vorher");
  // Yes: replaced.
  fragen = {true};
  ui::FileDialogScript::queueSave(QString::fromStdString(ziel));
  f->HintergrundbildExportieren();
  EXPECT_EQ(Lesen(ziel), ErwartetesBild(*f));
}

// "bild.bmp" beside "Bild.bmp" is another file: written without a question, the other one kept
// byte for byte.
TEST_F(Bildexport, EinNameInAndererSchreibungIstEineAndereDatei) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  const std::string ordner = qubtest::makeTempDir("ziel");
  qubtest::writeFile(ordner + "/Bild.bmp", "vorher");
  fragen = {true};  // taken only if the question comes
  ui::FileDialogScript::queueSave(QString::fromStdString(ordner + "/bild.bmp"));
  f->HintergrundbildExportieren();
  EXPECT_TRUE(meldungen.empty());
  EXPECT_EQ(Lesen(ordner + "/Bild.bmp"), "vorher");
  ASSERT_TRUE(Da(ordner + "/bild.bmp"));
  EXPECT_EQ(Lesen(ordner + "/bild.bmp"), ErwartetesBild(*f));
}

TEST_F(Bildexport, EinFehlgeschlagenerExportLaesstDasZielStehen) {
  Tgedit* f = Fenster();
  Zuweisen(*f, Qt::red, 1);
  const std::string ziel = qubtest::makeTempDir("ziel") + "/da.bmp";
  qubtest::writeFile(ziel, "vorher");
  const std::string gepackt = Lesen(Gepackt(*f));
  // A foreign file, and a stream cut in half that would unpack to a part of the picture.
  for (const std::string& inhalt :
       {std::string(200, '\x5A'), gepackt.substr(0, gepackt.size() / 2)}) {
    ui::Script::clear();
    qubtest::writeFile(Gepackt(*f), inhalt);
    fragen = {true};
    ui::FileDialogScript::queueSave(QString::fromStdString(ziel));
    f->HintergrundbildExportieren();
    EXPECT_EQ(Lesen(ziel), "vorher");
    ASSERT_EQ(ui::Script::boxes().size(), 1U);
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
    EXPECT_TRUE(ui::Script::boxes()[0].text.contains(QStringLiteral("unverändert")));
  }
}

}  // namespace
}  // namespace qubra
