/*
 * Tests the open-project dialog Toeffnenform against project files that qubtest::Projektbau builds
 * in a fresh temporary folder. Each test shows the dialog, selects files by real mouse clicks or
 * typed text, and checks what the dialog shows: version line, remarks, preview, load-order
 * buttons, filters, start folder and the remarks search. The fixture sends every file message into
 * a vector and scripts message boxes, and TearDown fails the test if any message or box appeared,
 * so every case here must run silently.
 */
#include "qubra/project/foeffnen.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/filepanel.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/project/projektsatz.h"
#include "tests/platform/picture/scheibenbilder.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace e = einstellung;
namespace fs = std::filesystem;

// Solid red picture in the same RGB32 format that Bild returns, so a preview decoded from it
// compares equal pixel for pixel.
QImage Rot(int breite, int hoehe) {
  QImage bild(breite, hoehe, QImage::Format_RGB32);
  bild.fill(Qt::red);
  return bild;
}

// Encodes the picture as BMP bytes in memory; converting to RGB888 first gives three bytes a
// pixel, which the cut preview in ShowsWhatEachFileHolds counts on.
std::string Bmp(const QImage& bild) {
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  bild.convertToFormat(QImage::Format_RGB888).save(&puffer, "BMP");
  return bytes.toStdString();
}

// What one test project holds; the defaulted constructor lets a brace list give only the leading
// fields, so {4.9, 10} changes version and build and keeps the rest.
struct Art {
  Art(double v = 4.93, std::uint16_t b = 8, std::uint8_t m = 255, std::uint8_t w = 0,
      std::uint8_t z = 0, std::string text = "Ein Pendel", std::string bild = "")
      : version(v),
        build(b),
        modus(m),
        wirkon(w),
        was(z),
        bemerkungen(std::move(text)),
        vorschau(std::move(bild)) {}
  double version;
  std::uint16_t build;
  // These three go into the settings Sofortstartmodus, MitWirkungsgefuege and WasZuerstLaden, the
  // inputs of the load-order examination.
  std::uint8_t modus, wirkon, was;
  std::string bemerkungen, vorschau;
};

// Builds the bytes of a project file from an Art; zusatz is set to 200 for every project here.
std::string Projekt(const Art& a) {
  qubtest::Projektbau b;
  b.version = a.version;
  b.build = a.build;
  b.einstellungen.U8(e::Sofortstartmodus, a.modus);
  b.einstellungen.U8(e::MitWirkungsgefuege, a.wirkon);
  b.einstellungen.U8(e::WasZuerstLaden, a.was);
  b.bemerkungen = a.bemerkungen;
  b.vorschau = a.vorschau;
  b.zusatz = 200;
  return b.bauen();
}

// Texts in list order, so comparing against a QStringList also checks the sort order.
QStringList Eintraege(const QListWidget& liste) {
  QStringList e;
  for (int i = 0; i < liste.count(); ++i) e << liste.item(i)->text();
  return e;
}

// Converted to RGB32 so an expected image compares with format and pixels; a label without a
// pixmap yields a null image.
QImage Bild(const QLabel& l) { return l.pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

// The red marking is found through the style sheet text, not through pixel colours.
bool Rotbeschriftet(const QRadioButton& r) {
  return r.styleSheet().contains(QStringLiteral("red"));
}

class Oeffnenform : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    ordner = qubtest::makeTempDir("projekte");
    Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
    // A global read while a file is examined; the load-order test changes it per case before
    // selecting.
    WirkonVorhanden = true;
    // The handler records the text and returns false; the previous handler is kept and restored in
    // TearDown.
    vorher = DateimeldungAnzeigeSetzen([this](const Dateimeldung& m) {
      meldungen.push_back(m.text);
      return false;
    });
    form = std::make_unique<Toeffnenform>(nullptr);
    // The dialog starts in the temporary folder, so only the files written by Datei are listed.
    form->Startordner = [this] { return ordner; };
  }
  void TearDown() override {
    // The dialog goes first so messages raised while it is destroyed still reach the recording
    // handler.
    form.reset();
    DateimeldungAnzeigeSetzen(vorher);
    WirkonVorhanden = false;
    // Any recorded message or unanswered scripted box counts as a failure of the test.
    EXPECT_TRUE(meldungen.empty());
    EXPECT_TRUE(platform::ui::Script::boxes().empty());
  }

  std::string Datei(const std::string& name, const std::string& bytes) {
    const std::string p = ordner + "/" + name;
    qubtest::writeFile(p, bytes);
    return p;
  }
  // Waiting for exposure means the widgets are laid out, so visualItemRect and click positions are
  // valid.
  void Zeigen() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // Selects through a real click on the item's centre, which runs the dialog's selection handling;
  // scrolling first keeps the rectangle inside the viewport, and the exact match must hit one
  // item.
  void Waehlen(const char* name) {
    QListWidget& liste = *form->cdatei;
    const auto treffer = liste.findItems(QString::fromUtf8(name), Qt::MatchExactly);
    ASSERT_EQ(treffer.size(), 1) << name;
    liste.scrollToItem(treffer[0]);
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {},
                      liste.visualItemRect(treffer[0]).center());
  }

  std::string ordner;
  std::vector<std::string> meldungen;
  DateimeldungZeigen vorher;
  std::unique_ptr<Toeffnenform> form;
};

TEST_F(Oeffnenform, ShowsWhatEachFileHolds) {
  const QImage rot = Rot(200, 100);
  // The short preview keeps 54 + 200 * 3 bytes, the BMP header and one row of 200 three-byte
  // pixels, so the decoder meets a picture whose declared rows are missing.
  const std::string gepackt = StromPacken(Bmp(rot), TCompressMode::Good);
  // The preview cut after its first row: no preview, never rows of memory it did not fill.
  const std::string kurz = StromPacken(Bmp(rot).substr(0, 54 + 200 * 3), TCompressMode::Good);
  // A valid container whose type is not a project: it must be refused as no project file rather
  // than as a damaged one.
  ContainerSchreiber kern(typname::Kernprogramm, 0);
  kern.BlockSchreiben(std::string(2000, 'k'));
  // A preview with a transparent ground shows it white, its partly transparent pixels drawn on
  // white (the ground showed black).
  const std::string scheibe = scheibenbilder::BmpMitAlpha(scheibenbilder::Scheibe());
  // keine is the placeholder expected where a file has no usable preview; weiss, with no text, is
  // expected where the file could not be examined at all.
  const QImage keine = LeereVorschau(QString::fromUtf8("Keine Vorschau verfügbar!"));
  const QImage weiss = LeereVorschau({});
  struct Fall {
    const char* name;
    std::string bytes;
    const char* version;
    const char* bemerkungen;
    QImage vorschau;
    bool ok;
  };
  // alt.prj (4.90, build 10) shows no remarks and the placeholder; kaputt.prj differs from a good
  // project only by one appended byte.
  const Fall faelle[] = {
      {"alt.prj", Projekt({4.9, 10}), "QUBRA-Version: 4.90", "Keine Bemerkungen verfügbar!", keine,
       true},
      {"neu.prj", Projekt({4.9, 11, 255, 0, 0, "Schiefer\r\nWurf", gepackt}), "QUBRA-Version: 4.90",
       "Schiefer\r\nWurf", rot, true},
      {"ohnebild.prj", Projekt({4.93, 8, 255, 0, 0, "B", "kein Bild"}), "QUBRA-Version: 4.93", "B",
       keine, true},
      {"kurzbild.prj", Projekt({4.93, 8, 255, 0, 0, "K", kurz}), "QUBRA-Version: 4.93", "K", keine,
       true},
      {"scheibe.prj", Projekt({4.93, 8, 255, 0, 0, "S", StromPacken(scheibe, TCompressMode::Good)}),
       "QUBRA-Version: 4.93", "S", scheibenbilder::AufWeiss(scheibe), true},
      {"kaputt.prj", Projekt({4.93, 8}) + "x", "QUBRA-Version: Die Projekt-Datei ist beschädigt!",
       "", weiss, false},
      {"fall.prj", kern.Inhalt(), "QUBRA-Version: Keine gültige Projekt-Datei!", "", weiss, false},
  };
  for (const Fall& f : faelle) {
    const std::string p = Datei(f.name, f.bytes);
    // Read-only files: the examination must work without write access, and the mode is checked
    // again after each selection.
    ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
  }
  Zeigen();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Waehlen(f.name);
    EXPECT_EQ(form->edatei->text(), QString::fromUtf8(f.name));
    EXPECT_EQ(form->lqubraversion->text(), QString::fromUtf8(f.version));
    EXPECT_EQ(
        form->mBemerkungen->toPlainText(),
        QString::fromUtf8(f.bemerkungen).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(Bild(*form->iVorschau), f.vorschau);
    // The preview button is expected to be four pixels taller than the picture it shows.
    EXPECT_EQ(form->bVorschau->height(), f.vorschau.height() + 4);
    EXPECT_EQ(form->boeffnen->isEnabled(), f.ok);
    struct stat st;
    ASSERT_EQ(::stat((ordner + "/" + f.name).c_str(), &st), 0);
    // Selecting a file must not change its permissions.
    EXPECT_EQ(st.st_mode & 0777, 0444u);
  }
  // Examining files, including packed previews, leaves nothing behind in the temporary folder.
  EXPECT_TRUE(fs::is_empty(Tempverzeichnis));
}

TEST_F(Oeffnenform, TheLoadOrderFollowsTheFileAndTheUsersChoice) {
  struct Fall {
    const char* name;
    Art art;
    bool wirkonDa;
    // After the examination:
    bool runtime, wirkon, qubraZuerst, wirkonZuerst, fragen, wirkonZuerstFrei, rot, ok;
    // After a click on "Wirkon zuerst laden" (when free) or else "QUBRA zuerst laden":
    bool okDanach;
    // The value Ladereihenfolge returns after the click; in these cases it is 2 only when "Wirkon
    // zuerst laden" was clicked.
    int reihenfolge;
  };
  // First case traced: modus 255, wirkon 1 and was 2 with Wirkon present leave both order buttons
  // unchecked and red, "beim Laden fragen" checked and OK disabled; clicking "Wirkon zuerst laden"
  // enables OK and gives order 2. Without Wirkon the same file preselects QUBRA first yet keeps OK
  // disabled until QUBRA first is clicked.
  const Fall faelle[] = {
      {"frage",
       {4.93, 8, 255, 1, 2},
       true,
       false,
       true,
       false,
       false,
       true,
       true,
       true,
       false,
       true,
       2},
      {"frage_ohne_wirkon",
       {4.93, 8, 255, 1, 2},
       false,
       false,
       true,
       true,
       false,
       true,
       false,
       false,
       false,
       true,
       1},
      {"wirkon_zuerst",
       {4.93, 8, 1, 1, 1},
       true,
       true,
       true,
       false,
       true,
       false,
       true,
       false,
       true,
       true,
       2},
      {"qubra_zuerst",
       {4.93, 8, 255, 1, 0},
       true,
       false,
       true,
       true,
       false,
       false,
       true,
       false,
       true,
       true,
       1},
      {"ohne_dokument",
       {4.93, 8, 0, 0, 2},
       true,
       true,
       false,
       false,
       false,
       false,
       false,
       false,
       true,
       true,
       1},
      {"vor_4_4",
       {4.3, 0, 0, 1, 2},
       true,
       false,
       false,
       false,
       false,
       false,
       false,
       false,
       true,
       true,
       1},
  };
  for (const Fall& f : faelle) Datei(std::string(f.name) + ".prj", Projekt(f.art));
  Zeigen();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Set before the selection, because the examination reads it when the file is chosen.
    WirkonVorhanden = f.wirkonDa;
    Waehlen((std::string(f.name) + ".prj").c_str());
    EXPECT_EQ(form->cruntime->isChecked(), f.runtime);
    EXPECT_EQ(form->cwirkon->isChecked(), f.wirkon);
    EXPECT_EQ(form->rqubra_zuerst_laden->isChecked(), f.qubraZuerst);
    EXPECT_EQ(form->rwirkon_zuerst_laden->isChecked(), f.wirkonZuerst);
    EXPECT_EQ(form->cbeim_laden_fragen->isChecked(), f.fragen);
    EXPECT_EQ(form->rwirkon_zuerst_laden->isEnabled(), f.wirkonZuerstFrei);
    EXPECT_EQ(form->iwirkon_zuerst_laden->isVisible(), f.wirkonZuerstFrei);
    EXPECT_EQ(form->iqubra_zuerst_laden->isVisible(), f.wirkon);
    EXPECT_EQ(Rotbeschriftet(*form->rqubra_zuerst_laden), f.rot);
    EXPECT_EQ(Rotbeschriftet(*form->rwirkon_zuerst_laden), f.rot);
    EXPECT_EQ(form->boeffnen->isEnabled(), f.ok);
    QRadioButton* r = f.wirkonZuerstFrei ? form->rwirkon_zuerst_laden : form->rqubra_zuerst_laden;
    // A disabled button is left alone; the click at x 5 lands on the button's left end.
    if (r->isEnabled()) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(5, r->height() / 2));
    EXPECT_EQ(form->boeffnen->isEnabled(), f.okDanach);
    // After any choice the red marking is gone, also in cases that never had it.
    EXPECT_FALSE(Rotbeschriftet(*form->rqubra_zuerst_laden));
    EXPECT_EQ(form->Ladereihenfolge(), f.reihenfolge);
  }
}

// The runtime and Wirkon boxes only report what the file holds: a click must change neither the
// check state nor the icon beside it.
TEST_F(Oeffnenform, TheInformationBoxesCannotBeChanged) {
  Datei("sofort.prj", Projekt({4.93, 8, 1, 1, 0}));
  Datei("normal.prj", Projekt({4.93, 8, 255, 0, 0}));
  Zeigen();
  for (const char* name : {"sofort.prj", "normal.prj"}) {
    SCOPED_TRACE(name);
    Waehlen(name);
    for (QCheckBox* k : {form->cruntime, form->cwirkon}) {
      const bool vorher = k->isChecked();
      const QImage symbol = Bild(k == form->cruntime ? *form->iruntime : *form->iwirkon);
      QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(5, k->height() / 2));
      EXPECT_EQ(k->isChecked(), vorher);
      EXPECT_EQ(Bild(k == form->cruntime ? *form->iruntime : *form->iwirkon), symbol);
    }
  }
  // After the last file the runtime icon still holds a picture, so the comparisons above were not
  // between two empty images.
  EXPECT_NE(Bild(*form->iruntime), QImage());
}

TEST_F(Oeffnenform, FiltersSetTheMaskAndTheSearchExtension) {
  // The content is no project; only the names matter for the list, and b.PRV shows that the masks
  // match regardless of case.
  for (const char* name : {"a.prj", "b.PRV", "c.txt"}) Datei(name, "x");
  struct Fall {
    int index;
    const char* maske;
    const char* erweiterung;
    QStringList dateien;
  };
  const Fall faelle[] = {
      {1, "*.prj", ".prj", {"a.prj"}},
      {2, "*.prv", ".prv", {"b.PRV"}},
      {3, "*.*", ".*", {"a.prj", "b.PRV", "c.txt"}},
      {0, "*.prj;*.prv", ".prj/prv", {"a.prj", "b.PRV"}},
  };
  Zeigen();
  // Index 0, the combined mask, is active when the dialog first shows.
  EXPECT_EQ(form->edatei->text(), QStringLiteral("*.prj;*.prv"));
  EXPECT_EQ(form->lordner->text().toStdString(), ordner + "/");
  EXPECT_FALSE(form->boeffnen->isEnabled());
  EXPECT_EQ(form->cfilter->count(), 4);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.index);
    form->cfilter->setCurrentIndex(f.index);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // dialog's filter handler.
    emit form->cfilter->activated(f.index);
    EXPECT_EQ(form->edatei->text(), QString::fromUtf8(f.maske));
    EXPECT_EQ(form->lSucheErweiterung->text(), QString::fromUtf8(f.erweiterung));
    EXPECT_EQ(Eintraege(*form->cdatei), f.dateien);
    EXPECT_EQ(form->lqubraversion->text(),
              QString::fromUtf8("QUBRA-Version: Bitte eine Datei auswählen!"));
    // A filter change clears the selection, so OK goes off and the version line asks for a file.
    EXPECT_FALSE(form->boeffnen->isEnabled());
  }
}

TEST_F(Oeffnenform, DoubleClicksActAsOkAndTheCallerGetsFolderAndName) {
  Datei("gut.prj", Projekt({}));
  Datei("frage.prj", Projekt({4.93, 8, 255, 1, 2}));
  Datei("kaputt.prj", Projekt({}) + "x");
  struct Fall {
    const char* name;
    bool radio;  // a double click on "Wirkon zuerst laden" instead of the list
    bool angenommen;
    int reihenfolge;
  };
  const Fall faelle[] = {
      {"gut.prj", false, true, 1},
      {"kaputt.prj", false, false, 1},
      {"frage.prj", false, false, 1},
      {"frage.prj", true, true, 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.name) + (f.radio ? " radio" : ""));
    // A new dialog per case, so an acceptance or a chosen order does not carry into the next case.
    form = std::make_unique<Toeffnenform>(nullptr);
    form->Startordner = [this] { return ordner; };
    Zeigen();
    QSignalSpy angenommen(form.get(), &QDialog::accepted);
    Waehlen(f.name);
    if (f.radio) {
      QRadioButton* r = form->rwirkon_zuerst_laden;
      // The single click chooses the order first; the double click on the button then accepts. A
      // double click on frage.prj in the list is refused because no order was chosen yet.
      QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(5, r->height() / 2));
      QTest::mouseDClick(r, Qt::LeftButton, {}, QPoint(5, r->height() / 2));
    } else {
      QListWidget& l = *form->cdatei;
      const auto e = l.findItems(QString::fromUtf8(f.name), Qt::MatchExactly).front();
      QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(e).center());
    }
    EXPECT_EQ(angenommen.count(), f.angenommen ? 1 : 0);
    EXPECT_EQ(form->isVisible(), !f.angenommen);
    // The chosen path is reported even when the dialog was not accepted.
    EXPECT_EQ(form->Datei(), ordner + "/" + f.name);
    EXPECT_EQ(form->Ladereihenfolge(), f.reihenfolge);
  }
}

// What a text typed into "Dateiname" leads to: a folder (relative, absolute, in another case)
// is opened by OK; a path or a name without extension is examined and opened; a path into a
// missing folder keeps OK disabled.
TEST_F(Oeffnenform, TypedFoldersAndPathsAreOpened) {
  fs::create_directories(ordner + "/unter/tiefer");
  Datei("Wurf.prj", Projekt({}));
  Datei("Beide.prj", Projekt({}));
  Datei("Beide.prv", Projekt({}));
  Datei("Nur.prv", Projekt({}));
  Datei("unter/Kreis.prv", Projekt({}));
  const std::string unter = ordner + "/unter";
  // A relative path that leaves the folder and comes back into it by name.
  const std::string zurueck = "../" + fs::path(ordner).filename().string() + "/Wurf.prj";
  struct Fall {
    std::string eingabe;
    bool ok;             // OK enabled
    bool info;           // the file is examined (version shown)
    std::string ordner;  // after OK: the folder shown ("" = the dialog was accepted)
    std::string datei;   // after OK: the file opened
  };
  // "UNTER/" finds the folder in another case and with a trailing slash; "Beide" opens the .prj
  // before the .prv; "Nur" falls back to the .prv; blank text keeps OK disabled.
  const Fall faelle[] = {
      {"unter", true, false, unter, ""},
      {"UNTER/", true, false, unter, ""},
      {unter + "/tiefer", true, false, unter + "/tiefer", ""},
      {"unter/Kreis.prv", true, true, "", unter + "/Kreis.prv"},
      {unter + "/Kreis.prv", true, true, "", unter + "/Kreis.prv"},
      {zurueck, true, true, "", ordner + "/Wurf.prj"},
      {"Wurf", true, true, "", ordner + "/Wurf.prj"},
      {"Beide", true, true, "", ordner + "/Beide.prj"},
      {"Nur", true, true, "", ordner + "/Nur.prv"},
      {"Fehlt", false, false, ordner, ""},
      {"fehlt/Wurf.prj", false, false, ordner, ""},
      {"  ", false, false, ordner, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.eingabe);
    form = std::make_unique<Toeffnenform>(nullptr);
    form->Startordner = [this] { return ordner; };
    Zeigen();
    QSignalSpy angenommen(form.get(), &QDialog::accepted);
    // setText alone triggers the examination; no key or click is needed for OK and the version
    // line to change.
    form->edatei->setText(QString::fromStdString(f.eingabe));
    EXPECT_EQ(form->boeffnen->isEnabled(), f.ok);
    EXPECT_EQ(form->lqubraversion->text() == "QUBRA-Version: Bitte eine Datei auswählen!", !f.info)
        << form->lqubraversion->text().toStdString();
    // Clicking a disabled OK does nothing, so those cases stay open in the start folder.
    QTest::mouseClick(form->boeffnen, Qt::LeftButton);
    EXPECT_EQ(angenommen.count(), f.ordner.empty() ? 1 : 0);
    if (f.ordner.empty()) {
      EXPECT_EQ(form->Datei(), f.datei);
    } else {
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(form->Dateiauswahl->Ordner(), f.ordner);
      EXPECT_EQ(form->lordner->text().toStdString(), f.ordner + "/");
      // A folder opened shows its files under the mask again.
      if (f.ok) {
        // Only an opened folder resets the name box to the mask; a disabled OK left the typed
        // text.
        EXPECT_EQ(form->edatei->text(), "*.prj;*.prv");
      }
    }
  }
}

// Each showing starts in the current project's folder, else the folder of the project used last,
// else the home folder; a folder that is gone counts as none.
TEST_F(Oeffnenform, StartsInTheProjectsFolderElseTheLastElseHome) {
  const std::string letzter = qubtest::makeTempDir("letzter");
  const std::string heim = qubtest::makeTempDir("heim");
  // The home fallback is read from HOME, which is saved here and restored at the end of the test.
  const char* vorher = std::getenv("HOME");
  const std::string alt = vorher ? vorher : "";
  ::setenv("HOME", heim.c_str(), 1);
  struct Fall {
    std::string projekt, zuletzt, start;
  };
  const Fall faelle[] = {
      {ordner, letzter, ordner},           {"", letzter, letzter},
      {ordner + "/weg", letzter, letzter}, {"", "", heim},
      {"", letzter + "/weg", heim},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.projekt + " | " + f.zuletzt);
    // The lambdas hold f by reference, which stays valid because the dialog is shown within the
    // same iteration.
    form->Startordner = [&f] { return f.projekt; };
    form->ZuletztGenutzt = [&f] { return f.zuletzt; };
    Zeigen();
    EXPECT_EQ(form->Dateiauswahl->Ordner(), f.start);
    // Hidden so the next show counts as a new showing and chooses its start folder again.
    form->hide();
  }
  vorher ? ::setenv("HOME", alt.c_str(), 1) : ::unsetenv("HOME");
}

TEST_F(Oeffnenform, TheSearchFindsProjectsByTheirRemarks) {
  fs::create_directories(ordner + "/sub");
  Datei("Wurf.prj", Projekt({4.93, 8, 255, 0, 0, "Schiefer\r\nWurf"}));
  Datei("nurwurf.prj", Projekt({4.93, 8, 255, 0, 0, "Wurf"}));
  Datei("sub/tief.prv", Projekt({4.93, 8, 255, 0, 0, "wurf schief"}));
  Datei("alt.prj", Projekt({4.9, 10}));
  // A link from sub back to its parent makes a loop; the subfolder search must still end and list
  // tief.prv once.
  fs::create_directory_symlink("..", ordner + "/sub/schleife");
  Zeigen();
  form->bSuchen->click();
  EXPECT_TRUE(form->pSuche->isVisible());
  EXPECT_TRUE(form->cSucheDatei->isVisible());
  EXPECT_FALSE(form->cdatei->isVisible());
  EXPECT_EQ(form->Dateiauswahl->DateinameBeschriftung->text(),
            QStringLiteral("Datei&name mit Sucheigenschaft:"));
  EXPECT_TRUE(form->bSucheStarten->isDefault());
  // No words: every project of the folder.
  EXPECT_EQ(Eintraege(*form->cSucheDatei), (QStringList{"alt.prj", "nurwurf.prj", "Wurf.prj"}));
  // Any change of the words or the mask clears the results; the subfolder box searches again.
  form->eSucheBemerkungen->setText(QStringLiteral("wurf schief"));
  EXPECT_EQ(form->cSucheDatei->count(), 0);
  form->bSucheStarten->click();
  EXPECT_EQ(form->cSucheDatei->count(), 1);
  form->eSucheDateimaske->setText(QStringLiteral("w*"));
  EXPECT_EQ(form->cSucheDatei->count(), 0);
  // With mask w* only Wurf.prj qualifies: nurwurf.prj and tief.prv do not start with w.
  form->cSucheUnterverzeichnisse->setChecked(true);
  EXPECT_EQ(Eintraege(*form->cSucheDatei), (QStringList{"Wurf.prj"}));
  form->eSucheDateimaske->setText(QStringLiteral("*"));
  struct Fall {
    const char* woerter;
    bool unter;
    QStringList treffer;
  };
  // All words must occur, ignoring case and order, as parts of words: "Schiefer\r\nWurf" holds
  // wurf and schief, "Wurf" lacks schief, so "wurf" alone adds nurwurf.prj. alt.prj has no remarks
  // and matches only with no words.
  const Fall faelle[] = {
      {"wurf schief", false, {"Wurf.prj"}},
      {"wurf schief", true, {"sub/tief.prv", "Wurf.prj"}},
      {"wurf", true, {"nurwurf.prj", "sub/tief.prv", "Wurf.prj"}},
      {"keins", true, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.woerter);
    form->eSucheBemerkungen->setText(QString::fromUtf8(f.woerter));
    form->cSucheUnterverzeichnisse->setChecked(f.unter);
    form->bSucheStarten->click();
    EXPECT_EQ(Eintraege(*form->cSucheDatei), f.treffer);
    // The start click returns only after the search has finished.
    EXPECT_FALSE(form->Beschaeftigt());
  }
  // A result chosen: its path relative to the search folder.
  form->eSucheBemerkungen->setText(QStringLiteral("wurf schief"));
  form->bSucheStarten->click();
  QListWidget& l = *form->cSucheDatei;
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(0)).center());
  // A result is named relative to the search folder, while Datei returns the full path.
  EXPECT_EQ(form->edatei->text(), QStringLiteral("sub/tief.prv"));
  EXPECT_EQ(form->Datei(), ordner + "/sub/tief.prv");
  EXPECT_TRUE(form->boeffnen->isEnabled());
  // A second click on the search button restores the file list, the plain label and OK as default
  // button.
  form->bSuchen->click();
  EXPECT_FALSE(form->pSuche->isVisible());
  EXPECT_TRUE(form->cdatei->isVisible());
  EXPECT_EQ(form->Dateiauswahl->DateinameBeschriftung->text(), QStringLiteral("Datei&name:"));
  EXPECT_TRUE(form->boeffnen->isDefault());
}

// The window keeps taking events while a search runs; keys in the lists wait for its end.
TEST_F(Oeffnenform, KeysInTheListsAreIgnoredWhileASearchRuns) {
  for (const char* name : {"a.prj", "b.prj", "c.prj"}) Datei(name, Projekt(Art()));
  Zeigen();
  Waehlen("a.prj");
  ASSERT_EQ(form->cdatei->currentRow(), 0);
  // Posted, not sent, so the key waits in the event queue until something processes events.
  auto runter = [this] {
    QCoreApplication::postEvent(form->cdatei,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
  };
  runter();
  form->eSucheBemerkungen->setText(QStringLiteral("pendel"));
  // The search processes events while it runs, so the key posted before it is delivered during the
  // search; the unchanged row shows it was dropped. "pendel" matches the default remarks "Ein
  // Pendel" of all three files.
  form->SucheStarten();
  EXPECT_EQ(form->cdatei->currentRow(), 0);
  EXPECT_EQ(form->cSucheDatei->count(), 3);
  // Without a search the same key moves on.
  runter();
  // Outside a search the queued key is delivered normally and moves the selection one row down.
  QCoreApplication::processEvents();
  EXPECT_EQ(form->cdatei->currentRow(), 1);
}

}  // namespace
}  // namespace qubra
