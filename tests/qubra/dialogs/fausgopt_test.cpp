// The output-window options dialog on real output windows of an offscreen main window, opened as
// the user opens it and clicked as the user clicks: the title check, the window state and size,
// the background picture, and what "OK" and "Abbruch" leave in the window.
#include "qubra/dialogs/fausgopt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/files/entpackbudget.h"
#include "qubra/files/lzrw1.h"
#include "qubra/output/gedit.h"
#include "tests/platform/picture/bitmapfaelle.h"
#include "tests/platform/picture/scheibenbilder.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/qubra/output/geditfixture.h"
#include "tests/qubra/runcontrol/tempordnertausch.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

class Fausgopt : public qubtest::Geditfixture {
 protected:
  void SetUp() override {
    Geditfixture::SetUp();
    ui::FileDialogScript::clear();
    d = &AusgabefensterdialogAnbinden(*form);
    form->Projektverzeichnis = qubtest::makeTempDir("projekt");
  }
  void TearDown() override {
    ui::FileDialogScript::clear();
    Geditfixture::TearDown();
    EXPECT_EQ(Ausgabefensterdialog(), nullptr);  // the dialog went with the main window
    EXPECT_EQ(d_ausgabefenster, nullptr);
  }

  // A window with its title, at 500 x 350.
  Tgedit* Benannt(const std::string& titel) {
    Tgedit* f = Fenster();
    f->Ablauf().Titel = titel;
    f->TitelAktualisieren();
    f->Rahmen()->resize(500, 350);
    return f;
  }

  // `oeffnen` opens the dialog; `tun` acts in it, then OK (when it is enabled) or "Abbruch"
  // ends it. False when the dialog did not show.
  bool Bedienen(const std::function<void()>& oeffnen,
                const std::function<void(Td_ausgabefenster&)>& tun, bool ok) {
    bool gezeigt = false;
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, &warten, [&] {
      if (!d->isVisible()) return;
      warten.stop();
      gezeigt = true;
      if (tun) tun(*d);
      if (ok && d->bok->isEnabled()) QTest::mouseClick(d->bok, Qt::LeftButton);
      if (d->isVisible()) QTest::mouseClick(d->babbruch, Qt::LeftButton);
    });
    warten.start();
    oeffnen();
    EXPECT_FALSE(d->isVisible());
    return gezeigt;
  }
  bool Bedienen(Tgedit* f, const std::function<void(Td_ausgabefenster&)>& tun, bool ok) {
    return Bedienen([f] { f->AusgabefensterOptionen(); }, tun, ok);
  }

  // A BMP file of one colour, 7 x 5.
  static std::string Bitmap(const std::string& name, Qt::GlobalColor farbe) {
    QImage bild(7, 5, QImage::Format_RGB32);
    bild.fill(farbe);
    const std::string pfad = qubtest::scratchDir() + "/" + name;
    EXPECT_TRUE(bild.save(QString::fromStdString(pfad), "BMP"));
    return pfad;
  }
  // "&Zuweisen" with `datei` chosen (nullopt: the picture dialog cancelled).
  static void Zuweisen(Td_ausgabefenster& d, std::optional<std::string> datei) {
    ui::FileDialogScript::queueOpen(datei ? std::optional(QString::fromStdString(*datei))
                                          : std::nullopt);
    QTest::mouseClick(d.bzuweisen, Qt::LeftButton);
  }
  static void Ursprung(Td_ausgabefenster& d, int x, int y) {
    d.exursprung->setText(QString::number(x));
    d.eyursprung->setText(QString::number(y));
  }
  static QRgb Pixel(Tgedit* f, int x, int y) { return f->image().pixel(x, y) & 0xFFFFFF; }
  static std::string Gepackt(const Tgedit* f) { return Bilddateiname(f->Fensternummer, ".tmp"); }

  Td_ausgabefenster* d = nullptr;
};

// The picture is packed into the temp folder: with the folder swapped since it was held, the
// assignment refuses with the cause before the picture is chosen, and writes nothing there.
TEST_F(Fausgopt, ZuweisenLehntEinenGetauschtenTempordnerAb) {
  const std::string bmp = Bitmap("blau.bmp", Qt::blue);
  Tgedit* f = Benannt("Versuch");
  int n = 0;
  for (const qubtest::Tempordnertausch& t : qubtest::Tempordnertausche()) {
    SCOPED_TRACE(t.was);
    ui::Script::clear();
    ui::FileDialogScript::clear();
    const std::string temp = qubtest::GehaltenerTempordnerNeu("tausch" + std::to_string(++n));
    t.tauschen(temp);
    const auto dort = qubtest::Ordnerinhalt(temp);
    EXPECT_TRUE(Bedienen(
        f, [&](Td_ausgabefenster& dlg) { Zuweisen(dlg, bmp); }, true));
    EXPECT_TRUE(ui::FileDialogScript::openCalls().empty());
    EXPECT_TRUE(qubtest::TauschAbgelehnt(t, temp, dort));
    EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 0);
  }
}

// ---- Opening ----

// The menu item, a double click on empty space and a new window all open the dialog on their
// window, filled from it and centred on the main window the first time.
TEST_F(Fausgopt, OeffnenUeberMenueDoppelklickUndNeuesFenster) {
  struct Fall {
    const char* name;
    std::function<Tgedit*()> oeffnen;  // opens the dialog; the window it should edit
  };
  Tgedit* a = Benannt("Erstes");
  const std::vector<Fall> faelle = {
      {"Menue",
       [&] {
         form->Menueleiste->Aktion("mAusgabefensterOptionen")->trigger();
         return dynamic_cast<Tgedit*>(
             form->AusgabefensterListe.Element(form->AktivesAusgabefenster));
       }},
      {"Doppelklick",
       [&] {
         QTest::mouseDClick(a, Qt::LeftButton, {}, QPoint(30, 30));
         return a;
       }},
      {"Neues Ausgabefenster",
       [&] {
         form->Menueleiste->Aktion("mNeuesAusgabefenster1")->trigger();
         return dynamic_cast<Tgedit*>(
             form->AusgabefensterListe.Element(form->AusgabefensterListe.Anzahl() - 1));
       }},
  };
  bool erstesMal = true;
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Tgedit* erwartet = nullptr;
    Tgedit* bearbeitet = nullptr;
    QString titel;
    QPoint mitte;
    EXPECT_TRUE(Bedienen([&] { erwartet = fall.oeffnen(); },
                         [&](Td_ausgabefenster& dlg) {
                           bearbeitet = dlg.Fenster();
                           titel = dlg.etitel->text();
                           mitte = dlg.frameGeometry().center();
                         },
                         false));
    ASSERT_NE(erwartet, nullptr);
    EXPECT_EQ(bearbeitet, erwartet);
    EXPECT_EQ(titel.toStdString(), erwartet->Ablauf().Titel);
    if (erstesMal) {
      EXPECT_LE((mitte - form->frameGeometry().center()).manhattanLength(), 2);
    }
    erstesMal = false;
  }
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 2);
}

// A new window's options open with its title selected in the focused title field: what is typed
// replaces "Ausgaben 1".
TEST_F(Fausgopt, EinGetippterTitelErsetztDenDesNeuenFensters) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));  // as the user has it
  QString titel;
  EXPECT_TRUE(Bedienen([&] { form->Menueleiste->Aktion("mNeuesAusgabefenster1")->trigger(); },
                       [&](Td_ausgabefenster& dlg) {
                         // Without a window manager the main window, activated for its
                         // new window, may take the focus from the modal dialog.
                         ASSERT_TRUE(qubtest::waitFor([&] {
                           if (QApplication::activeWindow() == &dlg) return true;
                           dlg.activateWindow();
                           return false;
                         }));
                         ASSERT_EQ(QApplication::focusWidget(), dlg.etitel);
                         EXPECT_EQ(dlg.etitel->text(), QStringLiteral("Ausgaben 1"));
                         QTest::keyClicks(dlg.etitel, QStringLiteral("Bilder"));
                         titel = dlg.etitel->text();
                       },
                       true));
  EXPECT_EQ(titel, QStringLiteral("Bilder"));
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  EXPECT_EQ(dynamic_cast<Tgedit*>(form->AusgabefensterListe.Element(0))->Ablauf().Titel, "Bilder");
}

// ---- The edge cases ----

TEST_F(Fausgopt, Grenzfaelle) {
  struct Fall {
    const char* name;
    std::function<void(Td_ausgabefenster&, Tgedit*)> tun, pruefen;
  };
  const std::string bmp = Bitmap("rot.bmp", Qt::red);
  const std::vector<Fall> faelle = {
      {"Titel wie ein anderes Fenster",
       [](Td_ausgabefenster& dlg, Tgedit*) { dlg.etitel->setText(QStringLiteral("Anderes")); },
       [](Td_ausgabefenster& dlg, Tgedit* f) {
         EXPECT_TRUE(qubtest::Rot(dlg.ltitel));
         EXPECT_FALSE(dlg.bok->isEnabled());
         EXPECT_EQ(f->Ablauf().Titel, "Anderes");
       }},
      {"leerer Titel", [](Td_ausgabefenster& dlg, Tgedit*) { dlg.etitel->clear(); },
       [](Td_ausgabefenster& dlg, Tgedit*) {
         EXPECT_TRUE(qubtest::Rot(dlg.ltitel));
         EXPECT_FALSE(dlg.bok->isEnabled());
       }},
      {"eigener neuer Titel",
       [](Td_ausgabefenster& dlg, Tgedit*) { dlg.etitel->setText(QStringLiteral("anderes")); },
       [](Td_ausgabefenster& dlg, Tgedit* f) {
         EXPECT_FALSE(qubtest::Rot(dlg.ltitel));
         EXPECT_TRUE(dlg.bok->isEnabled());
         EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("anderes")));
       }},
      {"Sichtbar abgehakt",
       [&](Td_ausgabefenster& dlg, Tgedit* f) {
         Zuweisen(dlg, bmp);
         Ursprung(dlg, 10, 20);
         EXPECT_EQ(Pixel(f, 12, 22), 0xFF0000U);
         dlg.csichtbar->click();
       },
       [](Td_ausgabefenster& dlg, Tgedit* f) {
         EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 2);
         EXPECT_FALSE(f->Ablauf().Hintergrundbild.isNull());
         EXPECT_EQ(Pixel(f, 12, 22), 0xFFFFFFU);
         EXPECT_TRUE(dlg.csichtbar->isEnabled());
       }},
      {"Individuell 400 x 300",
       [](Td_ausgabefenster& dlg, Tgedit*) {
         dlg.ebreite->setValue(400);
         dlg.ehoehe->setValue(300);
         QTest::mouseClick(dlg.rindividuell, Qt::LeftButton);
       },
       [](Td_ausgabefenster& dlg, Tgedit* f) {
         EXPECT_EQ(f->Rahmen()->size(), QSize(400, 300));
         EXPECT_TRUE(dlg.ebreite->isEnabled());
       }},
      {"Ursprung weit ausserhalb",
       [&](Td_ausgabefenster& dlg, Tgedit*) {
         Zuweisen(dlg, bmp);
         dlg.exursprung->setText(QStringLiteral("-2147483648"));
         dlg.eyursprung->setText(QStringLiteral("99999999999"));
       },
       [](Td_ausgabefenster&, Tgedit* f) {
         EXPECT_EQ(f->Ablauf().HintergrundbildX, -2147483647 - 1);
         EXPECT_EQ(f->Ablauf().HintergrundbildY, 2147483647);
         for (const QPoint p : {QPoint(0, 0), QPoint(3, 3), QPoint(100, 100)})
           EXPECT_EQ(Pixel(f, p.x(), p.y()), 0xFFFFFFU);
       }},
      {"Bilddialog abgebrochen",
       [&](Td_ausgabefenster& dlg, Tgedit*) {
         Zuweisen(dlg, bmp);
         Ursprung(dlg, 10, 20);
         Zuweisen(dlg, std::nullopt);
       },
       [](Td_ausgabefenster& dlg, Tgedit* f) {
         EXPECT_EQ(dlg.exursprung->text(), QStringLiteral("0"));
         EXPECT_EQ(dlg.eyursprung->text(), QStringLiteral("0"));
         EXPECT_EQ(f->Ablauf().HintergrundbildX, 10);
         EXPECT_EQ(f->Ablauf().HintergrundbildY, 20);
         EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 1);
         EXPECT_TRUE(dlg.csichtbar->isChecked());
       }},
  };
  Benannt("Anderes");
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Tgedit* f = Benannt(fall.name);
    EXPECT_TRUE(Bedienen(
        f,
        [&](Td_ausgabefenster& dlg) {
          EXPECT_FALSE(qubtest::Rot(dlg.ltitel));
          EXPECT_TRUE(dlg.bok->isEnabled());
          fall.tun(dlg, f);
          fall.pruefen(dlg, f);
        },
        false));
    EXPECT_TRUE(ui::Script::boxes().empty());
  }
}

// ---- The background picture ----

TEST_F(Fausgopt, ZuweisenUndLoeschen) {
  const std::string bmp = Bitmap("blau.bmp", Qt::blue);
  Tgedit* f = Benannt("Versuch");
  EXPECT_TRUE(Bedienen(
      f,
      [&](Td_ausgabefenster& dlg) {
        EXPECT_FALSE(dlg.bloeschen->isEnabled());
        EXPECT_FALSE(dlg.csichtbar->isEnabled());
        // A name without a dot gets ".bmp"; the dialog starts in the project's folder.
        Zuweisen(dlg, platform::files::changeExtension(bmp, ""));
        ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 1U);
        const ui::OpenFileCall& aufruf = ui::FileDialogScript::openCalls()[0];
        EXPECT_EQ(aufruf.caption, QStringLiteral("Hintergrundbild zuweisen"));
        EXPECT_EQ(aufruf.initialFile.toStdString(), form->Projektverzeichnis + "/*.bmp");
        EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 1);
        EXPECT_EQ(f->Hintergrundbilddatei, bmp);
        EXPECT_EQ(
            f->Hintergrundbilddatum,
            dosTimeStamp(QFileInfo(QString::fromStdString(bmp)).lastModified().toSecsSinceEpoch()));
        EXPECT_NE(f->Hintergrundbilddatum, 0);
        EXPECT_EQ(f->Hintergrundbildart, 0);
        const auto gepackt = platform::files::readFile(Gepackt(f));
        ASSERT_TRUE(gepackt);
        EXPECT_EQ(VollstaendigEntpackt(*gepackt), platform::files::readFile(bmp));
        EXPECT_TRUE(dlg.csichtbar->isChecked());
        EXPECT_TRUE(dlg.bloeschen->isEnabled());
        EXPECT_TRUE(dlg.bexportieren->isEnabled());
        Ursprung(dlg, 30, 40);
        EXPECT_EQ(Pixel(f, 30, 40), 0x0000FFU);
        EXPECT_EQ(Pixel(f, 36, 44), 0x0000FFU);
        EXPECT_EQ(Pixel(f, 37, 44), 0xFFFFFFU);
        EXPECT_EQ(Pixel(f, 29, 40), 0xFFFFFFU);
        QTest::mouseClick(dlg.bexportieren, Qt::LeftButton);
        ASSERT_EQ(ui::FileDialogScript::saveCalls().size(), 1U);
        EXPECT_EQ(ui::FileDialogScript::saveCalls()[0].caption,
                  QStringLiteral("Hintergrundbild exportieren"));
      },
      true));
  EXPECT_EQ(f->Ablauf().HintergrundbildX, 30);
  EXPECT_TRUE(fs::exists(Gepackt(f)));

  EXPECT_TRUE(Bedienen(
      f,
      [&](Td_ausgabefenster& dlg) {
        EXPECT_TRUE(dlg.csichtbar->isChecked());
        EXPECT_EQ(dlg.exursprung->text(), QStringLiteral("30"));
        QTest::mouseClick(dlg.bloeschen, Qt::LeftButton);
        EXPECT_FALSE(fs::exists(Gepackt(f)));
        EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 0);
        EXPECT_TRUE(f->Ablauf().Hintergrundbild.isNull());
        EXPECT_EQ(Pixel(f, 30, 40), 0xFFFFFFU);
        EXPECT_FALSE(dlg.csichtbar->isEnabled());
        EXPECT_FALSE(dlg.exursprung->isEnabled());
        EXPECT_FALSE(dlg.bloeschen->isEnabled());
      },
      true));
  EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 0);
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// A chosen background picture with a transparent ground shows in the window, as the dialog edits
// it, the white window where it is transparent and its pixels as Qt shows them drawn on white
// where it is not or partly so (the ground showed black); one without transparency shows its
// pixels. The packed file is the file chosen.
TEST_F(Fausgopt, EinDurchsichtigerGrundZeigtDasWeisseFenster) {
  using namespace scheibenbilder;
  Tgedit* f = Benannt("Versuch");
  for (const Art& art : Arten(true)) {
    SCOPED_TRACE(art.was);
    const QImage aufWeiss = AufWeiss(art.bytes);
    ASSERT_EQ(aufWeiss.size(), QSize(kSeite, kSeite));
    const std::string datei = qubtest::scratchDir() + "/grund.bmp";
    qubtest::writeFile(datei, art.bytes);
    EXPECT_TRUE(Bedienen(
        f,
        [&](Td_ausgabefenster& dlg) {
          Zuweisen(dlg, datei);
          Ursprung(dlg, 30, 40);
          EXPECT_EQ(Abweichungen(f->image(), {30, 40}, aufWeiss, qRgb(255, 255, 255)), 0);
          const auto gepackt = platform::files::readFile(Gepackt(f));
          ASSERT_TRUE(gepackt);
          EXPECT_EQ(VollstaendigEntpackt(*gepackt), art.bytes);
        },
        false));
  }
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// What is not a picture the window can show: the box, no picture, state 0; a picture of another
// kind, whatever its name, says that only bitmaps are read. A cancel brings the former picture
// back.
TEST_F(Fausgopt, KeinBildGibtDieMeldung) {
  const std::string rot = Bitmap("rot.bmp", Qt::red);
  const std::string png = qubtest::scratchDir() + "/bild.png";
  QImage(7, 5, QImage::Format_RGB32).save(QString::fromStdString(png), "PNG");
  const std::string jpeg = qubtest::scratchDir() + "/foto.bmp";
  QImage(7, 5, QImage::Format_RGB32).save(QString::fromStdString(jpeg), "JPEG");
  const std::string ordner = qubtest::makeTempDir("ordner.bmp");
  const std::string text = qubtest::scratchDir() + "/text.bmp";
  qubtest::writeFile(text, "kein Bild\r\n");
  const std::string halb = qubtest::scratchDir() + "/halb.bmp";
  qubtest::writeFile(halb, platform::files::readFile(rot)->substr(0, 60));
  const std::string fehlt = qubtest::scratchDir() + "/fehlt.bmp";
  const std::string gesperrt = qubtest::scratchDir() + "/gesperrt.bmp";
  qubtest::writeFile(gesperrt, *platform::files::readFile(rot));
  fs::permissions(gesperrt, fs::perms::none);
  const bool sperreWirkt = !platform::files::readFile(gesperrt);  // not as root

  const QString keinBild = QStringLiteral("Fehler beim Laden des Bildes");
  const QString andereArt = QStringLiteral(
      "Fehler beim Laden des Bildes\nDiese Bildart wird als Hintergrundbild nicht gelesen, nur "
      "BMP.");
  const struct {
    std::string datei;
    QString meldung;
  } faelle[] = {{png, andereArt}, {jpeg, andereArt}, {ordner, keinBild},  {text, keinBild},
                {halb, keinBild}, {fehlt, keinBild}, {gesperrt, keinBild}};

  Tgedit* f = Benannt("Versuch");
  for (const auto& [datei, meldung] : faelle) {
    if (datei == gesperrt && !sperreWirkt) continue;
    SCOPED_TRACE(datei);
    ui::Script::clear();
    EXPECT_TRUE(Bedienen(
        f,
        [&](Td_ausgabefenster& dlg) {
          Zuweisen(dlg, rot);
          Zuweisen(dlg, datei);
          EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 0);
          EXPECT_TRUE(f->Ablauf().Hintergrundbild.isNull());
          EXPECT_FALSE(fs::exists(Gepackt(f)));
          EXPECT_FALSE(dlg.csichtbar->isEnabled());
          EXPECT_FALSE(dlg.csichtbar->isChecked());
          EXPECT_FALSE(dlg.bloeschen->isEnabled());
        },
        false));
    ASSERT_EQ(ui::Script::boxes().size(), 1U);
    EXPECT_EQ(ui::Script::boxes()[0].text, meldung);
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  }
  fs::permissions(gesperrt, fs::perms::owner_all);
}

// A bitmap that holds far more than its pixels need is refused with why, before it is packed:
// run-length data that go on for megabytes past its rows. One with a little or megabytes behind
// its pixels is assigned (the whole file packed; a read unpacks it no further than its reader
// reads).
TEST_F(Fausgopt, ABitmapHoldingFarMoreThanItsPixelsNeedIsRefusedWithWhy) {
  using namespace bitmapfaelle;
  const std::string rot = Bitmap("rot.bmp", Qt::red);
  const std::string ganz = *platform::files::readFile(rot);
  const std::string laeufe = LaufzeilenBis(64, 64, 8 << 20);
  const struct {
    const char* name;
    std::string bytes;
    bool zugewiesen;
  } faelle[] = {
      {"lauf.bmp",
       Datei(64, 64, 8, 1, Palette(252), laeufe, 54 + 1024,
             static_cast<std::uint32_t>(laeufe.size())),
       false},
      {"dahinter.bmp", ganz + std::string(8 << 20, '\0'), true},
      {"wenig_dahinter.bmp", ganz + std::string(1000, '\0'), true},
  };
  const QString meldung =
      QString::fromStdString(Ladefehlertext(TBildauslassung::Aufwand, TBildart::Hintergrundbild));
  Tgedit* f = Benannt("Versuch");
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const std::string datei = qubtest::scratchDir() + "/" + fall.name;
    qubtest::writeFile(datei, fall.bytes);
    ui::Script::clear();
    EXPECT_TRUE(Bedienen(
        f,
        [&](Td_ausgabefenster& dlg) {
          Zuweisen(dlg, datei);
          EXPECT_EQ(f->Ablauf().HintergrundbildZustand, fall.zugewiesen ? 1 : 0);
          EXPECT_EQ(fs::exists(Gepackt(f)), fall.zugewiesen);
        },
        false));
    if (fall.zugewiesen) {
      EXPECT_TRUE(ui::Script::boxes().empty());
      continue;
    }
    ASSERT_EQ(ui::Script::boxes().size(), 1U);
    EXPECT_EQ(ui::Script::boxes()[0].text, meldung);
  }
}

// A picture over the limit is refused with its message, before it is packed, and the window
// keeps the picture it has: one whose pixels are too many; a file longer than a packed file may
// state is refused by its size before it is read, named for holding far more than its picture
// needs (a small picture in a shorter long file shows: Bildelemente).
TEST_F(Fausgopt, APictureOverTheLimitIsRefusedAndTheWindowKeepsItsPicture) {
  const std::string blau = Bitmap("blau.bmp", Qt::blue);
  const std::string zuViele = qubtest::scratchDir() + "/zuviele.bmp";
  qubtest::writeFile(zuViele, qubtest::einBitBitmap(8193, 8192, 0xC80000));
  const std::string zuLang = qubtest::scratchDir() + "/zulang.bmp";
  {
    // Sparse: the size is there, the bytes are not written.
    qubtest::writeFile(zuLang, qubtest::einBitBitmap(8, 8, 0xC80000));
    fs::resize_file(zuLang, std::uint64_t{kGroessteEntpackteGroesse} + 1);
  }
  const QString zuGross = QStringLiteral(
      "Das Bild ist zu groß: Ein Hintergrundbild darf höchstens 67.108.864 Bildpunkte (8192 × "
      "8192) haben. Das bisherige Bild bleibt erhalten.");
  const QString zuVielDaten = QStringLiteral(
      "Fehler beim Laden des Bildes\nDie Datei enthält weit mehr Daten, als ein Bild dieser "
      "Größe braucht.");
  Tgedit* f = Benannt("Versuch");
  for (const std::string& datei : {zuViele, zuLang}) {
    SCOPED_TRACE(datei);
    const QString& meldung = datei == zuViele ? zuGross : zuVielDaten;
    ui::Script::clear();
    std::string vorher;
    EXPECT_TRUE(Bedienen(
        f,
        [&](Td_ausgabefenster& dlg) {
          Zuweisen(dlg, blau);
          vorher = platform::files::readFile(Gepackt(f)).value_or("");
          Zuweisen(dlg, datei);
          EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 1);
          EXPECT_EQ(f->Hintergrundbilddatei, blau);
          EXPECT_EQ(platform::files::readFile(Gepackt(f)), vorher);
          EXPECT_TRUE(dlg.csichtbar->isChecked());
          EXPECT_TRUE(dlg.bloeschen->isEnabled());
          EXPECT_EQ(Pixel(f, 0, 0), 0x0000FFU);
        },
        true));
    EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 1);
    EXPECT_EQ(f->Ablauf().Hintergrundbild.size(), QSize(7, 5));
    ASSERT_EQ(ui::Script::boxes().size(), 1U);
    EXPECT_EQ(ui::Script::boxes()[0].text, meldung);
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  }
}

// The background picture is checked and read through one open of the file chosen, its name in
// another case as well: a bitmap whose headers state it over the limit is refused before it is
// read (in another case its headers went unchecked, and it was read whole); a bitmap is taken with
// the date of the file opened (by the name as written the date was 0). What a file gains after
// the check is left out: Bildelemente.APictureIsReadFromTheOpenItWasCheckedOn.
TEST_F(Fausgopt, ThePictureIsCheckedAndReadThroughOneOpen) {
  const std::string blau = Bitmap("blau.bmp", Qt::blue);
  const std::string vorher = *platform::files::readFile(blau);
  const struct timespec zeit[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, blau.c_str(), zeit, 0), 0);
  const std::string gross = qubtest::scratchDir() + "/gross.bmp";
  qubtest::writeFile(gross, qubtest::einBitBitmap(8193, 8192, 0xC80000));
  Tgedit* f = Benannt("Versuch");
  EXPECT_TRUE(Bedienen(
      f,
      [&](Td_ausgabefenster& dlg) {
        Zuweisen(dlg, qubtest::scratchDir() + "/GROSS.BMP");
        EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 0);
        ASSERT_EQ(ui::Script::boxes().size(), 1U);
        EXPECT_EQ(ui::Script::boxes()[0].text,
                  QStringLiteral("Das Bild ist zu groß: Ein Hintergrundbild darf höchstens "
                                 "67.108.864 Bildpunkte (8192 × 8192) haben. Das bisherige Bild "
                                 "bleibt erhalten."));
        Zuweisen(dlg, qubtest::scratchDir() + "/BLAU.bmp");
        EXPECT_EQ(ui::Script::boxes().size(), 1U);
        EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 1);
        EXPECT_EQ(f->Ablauf().Hintergrundbild.size(), QSize(7, 5));
        EXPECT_EQ(DateiVollstaendigEntpackt(Gepackt(f)), vorher);
        EXPECT_EQ(f->Hintergrundbilddatum, dosTimeStamp(1000000000));
      },
      true));
}

// The largest picture as a 32-bit bitmap (a 256 MB file) assigned: the file is read once and
// freed before its picture is decoded, so that the assignment holds little more than the file
// or the picture with what it is unpacked from (it held the file twice beside them).
TEST_F(Fausgopt, TheLargestPictureIsReadOnceAndFreedBeforeItIsDecoded) {
  const std::string gross = qubtest::scratchDir() + "/gross.bmp";
  {
    std::string bmp = qubtest::bmpKopf(8192, 8192, 32, 8192u * 8192u * 4, {});
    bmp.resize(bmp.size() + std::size_t{8192} * 8192 * 4, '\x40');
    qubtest::writeFile(gross, bmp);
  }
  Tgedit* f = Benannt("Foto");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(
                  std::size_t{4} << 30,
                  [&] {
                    std::uint64_t zuwachs = 0;
                    bool gezeigt = false;
                    Bedienen(
                        f,
                        [&](Td_ausgabefenster& dlg) {
                          zuwachs = qubtest::peakResidentGrowth([&] { Zuweisen(dlg, gross); });
                          gezeigt = f->Ablauf().Hintergrundbild.size() == QSize(8192, 8192);
                        },
                        true);
                    std::fprintf(stderr, "peak growth %llu MB\n",
                                 static_cast<unsigned long long>(zuwachs >> 20));
                    return gezeigt && zuwachs <= kBildbudget + kGroessteBildbytes + (64u << 20);
                  }),
              ::testing::ExitedWithCode(0), "");
}

// State and size: "Abbruch" gives the window back as it was, OK keeps it; the edit mode and the
// run flag come back either way.
TEST_F(Fausgopt, ZustandAbbruchUndOk) {
  struct Fall {
    const char* name;
    QRadioButton* Td_ausgabefenster::*knopf;
    std::function<bool(QWidget*)> zustand;
  };
  const std::vector<Fall> faelle = {
      {"Maximiert", &Td_ausgabefenster::rmaximiert, [](QWidget* r) { return r->isMaximized(); }},
      {"Minimiert", &Td_ausgabefenster::rminimiert, [](QWidget* r) { return r->isMinimized(); }},
  };
  const std::string bmp = Bitmap("gruen.bmp", Qt::green);
  Tgedit* f = Benannt("Versuch");
  for (const Fall& fall : faelle) {
    for (const bool ok : {false, true}) {
      SCOPED_TRACE(std::string(fall.name) + (ok ? " OK" : " Abbruch"));
      f->Rahmen()->showNormal();
      f->Rahmen()->resize(500, 350);
      f->Ablauf().Titel = "Versuch";
      fs::remove(Gepackt(f));
      f->HintergrundbildFreigeben();
      f->Ablauf().HintergrundbildZustand = 0;
      Editiermodus = false;
      f->Ablauf().Laeuft = 1;
      bool waehrenddessen = false;
      EXPECT_TRUE(Bedienen(
          f,
          [&](Td_ausgabefenster& dlg) {
            waehrenddessen = Editiermodus && f->Ablauf().Laeuft == 0;
            QTest::mouseClick(dlg.*fall.knopf, Qt::LeftButton);
            EXPECT_TRUE(fall.zustand(f->Rahmen()));
            EXPECT_FALSE(dlg.ebreite->isEnabled());
            Zuweisen(dlg, bmp);
            dlg.etitel->setText(QStringLiteral("Neu"));
          },
          ok));
      EXPECT_TRUE(waehrenddessen);
      EXPECT_EQ(Editiermodus, false);
      EXPECT_EQ(f->Ablauf().Laeuft, 1);
      EXPECT_EQ(fall.zustand(f->Rahmen()), ok);
      EXPECT_EQ(f->Ablauf().HintergrundbildZustand, ok ? 1 : 0);
      EXPECT_EQ(f->Ablauf().Titel, ok ? "Neu" : "Versuch");
      if (!ok) {
        EXPECT_EQ(f->Rahmen()->size(), QSize(500, 350));
      }
    }
  }
  Editiermodus = true;
  f->Ablauf().Laeuft = 0;
}

// ---- Helpers ----

TEST_F(Fausgopt, DosZeitstempel) {
  struct Fall {
    QDateTime zeit;
    std::int32_t stempel;
  };
  const Fall faelle[] = {
      // 2024-03-15 13:45:31: the seconds in two-second steps.
      {QDateTime(QDate(2024, 3, 15), QTime(13, 45, 31)),
       static_cast<std::int32_t>((44u << 9 | 3u << 5 | 15u) << 16 | (13u << 11 | 45u << 5 | 15u))},
      {QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0)), static_cast<std::int32_t>(0x00210000)},
      {QDateTime(QDate(1975, 6, 1), QTime(12, 0, 0)), static_cast<std::int32_t>(0x00210000)},
  };
  for (const Fall& fall : faelle)
    EXPECT_EQ(dosTimeStamp(fall.zeit.toSecsSinceEpoch()), fall.stempel)
        << fall.zeit.toString().toStdString();
}

// A 1-bit bitmap with the old 12-byte core header, `breite` x 1, its pixel data in full.
std::string KernkopfBitmap(std::uint16_t breite) {
  std::string b = "BM" + std::string(8, '\0');
  const std::uint32_t zeile = (std::uint32_t{breite} + 31) / 32 * 4;
  for (std::uint32_t v : {32u, 12u}) b.append(reinterpret_cast<const char*>(&v), 4);
  for (std::uint16_t v : {breite, std::uint16_t{1}, std::uint16_t{1}, std::uint16_t{1}})
    b.append(reinterpret_cast<const char*>(&v), 2);
  b.append(6, '\0');  // two palette entries of three bytes
  return b + std::string(zeile, '\0');
}

TEST_F(Fausgopt, BmpVollstaendig) {
  const std::string ganz = *platform::files::readFile(Bitmap("ganz.bmp", Qt::red));
  std::string riesig = ganz;
  riesig[18] = '\x7F';  // width 127: far more pixel data than the file holds
  std::string ohneBreite = ganz;
  for (int i = 18; i < 22; ++i) ohneBreite[i] = 0;
  const struct {
    const char* name;
    std::string daten;
    bool ganz;
  } faelle[] = {
      {"ganz", ganz, true},
      {"ein Byte zu kurz", ganz.substr(0, ganz.size() - 1), false},
      {"nur die Koepfe", ganz.substr(0, 54), false},
      {"zu kurz fuer den Kopf", ganz.substr(0, 20), false},
      {"Breite zu gross", riesig, false},
      {"Breite 0", ohneBreite, false},
      {"Text", "kein Bild\r\n", false},
      {"leer", "", false},
      // The old core header's width is signed, as the decoder reads it: 40000 is none.
      {"Kernkopf breiter als 32767", KernkopfBitmap(40000), false},
      {"Kernkopf", KernkopfBitmap(2), true},
  };
  for (const auto& fall : faelle) EXPECT_EQ(BmpVollstaendig(fall.daten), fall.ganz) << fall.name;
}

TEST_F(Fausgopt, Ursprungswert) {
  const struct {
    const char* text;
    std::int32_t wert;
  } faelle[] = {{"0", 0},
                {"12", 12},
                {"-7", -7},
                {"+5", 5},
                {"", 0},
                {"-", 0},
                {"3.9", 3},
                {" 8 ", 8},
                {"x1", 0},
                {"9999999", 9999999},
                {"-99999999999", -2147483647 - 1}};
  for (const auto& fall : faelle)
    EXPECT_EQ(Ursprungswert(QString::fromLatin1(fall.text)), fall.wert) << fall.text;
}

}  // namespace
}  // namespace qubra
