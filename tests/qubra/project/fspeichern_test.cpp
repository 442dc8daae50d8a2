// "Projekt speichern unter" on a headless main window with the program's parts bound and real
// output windows, boxes and the file dialog answered by script: the file-name and extension
// rules, the preview against the one the project file carries, the model-document choices in the
// temp folder, the overwrite question that leaves the old file to the caller's write, the remarks,
// and the immediate start with its compile, its failures and the start-values question.
#include "qubra/project/fspeichern.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/filepanel.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/files/lzrw1.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "qubra/project/projektdatei.h"
#include "qubra/project/projektinfo.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/dateirechte.h"
#include "tests/support/kontozugriff.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

const bool kSpeichernZurueckgesetzt = qubtest::beforeEachCase(&resetProgramState);

std::string Lesen(const std::string& pfad) {
  return platform::files::readFile(pfad).value_or("<fehlt>");
}

ino_t Inode(const std::string& pfad) {
  struct stat st {};
  return ::stat(pfad.c_str(), &st) == 0 ? st.st_ino : 0;
}

QImage Bild(const QLabel& l) { return l.pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

// The preview a saved project carries.
QImage GespeicherteVorschau(const std::string& pfad) {
  const TProjektinfo info = ProjektInfoLesen(pfad, true);
  EXPECT_TRUE(info.Gueltig());
  QImage bild;
  if (info.Vorschau)
    bild.loadFromData(reinterpret_cast<const uchar*>(info.Vorschau->data()),
                      static_cast<int>(info.Vorschau->size()), "BMP");
  return bild.convertToFormat(QImage::Format_RGB32);
}

const coreprogram::Zeilen kProgramm = {"n = 1", "Ausgabe(n)"};

class Speichernform : public qubtest::GestartetesHauptfenster {
 protected:
  void OrdnerEinrichten() override { qubtest::laufumgebungEinrichten(); }
  void SetUp() override {
    GestartetesHauptfenster::SetUp();
    ordner_ = qubtest::makeTempDir("projekte");
    form_->Projektverzeichnis = ordner_;
    // A new project's dialog starts in the folder of the project used last.
    form_->LetzteDateien[1] = ordner_ + "/zuletzt.prj";
    form_->LetzteDateienAnzahl = 1;
    dialog_ = qubra::Speichernform;
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    if (dialog_ && dialog_->isVisible()) dialog_->reject();
    GestartetesHauptfenster::TearDown();
  }

  void Zeigen() {
    dialog_->setResult(0);
    dialog_->show();
    ASSERT_TRUE(dialog_->isVisible());
  }
  void Name(const char* name) { dialog_->edatei->setText(QString::fromUtf8(name)); }
  void Ok() {
    ASSERT_TRUE(dialog_->bspeichern->isEnabled());
    QTest::mouseClick(dialog_->bspeichern, Qt::LeftButton);
  }
  // A click on a check box's or radio button's box (the wide rest of it takes no clicks).
  static void Klicken(QAbstractButton* knopf) {
    QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2));
  }
  bool Angenommen() const {
    return !dialog_->isVisible() && dialog_->result() == QDialog::Accepted;
  }
  bool Abgelehnt() const { return !dialog_->isVisible() && dialog_->result() == QDialog::Rejected; }
  static std::vector<std::string> Boxen() {
    std::vector<std::string> t;
    for (const ui::BoxRecord& b : ui::Script::boxes()) t.push_back(b.text.toStdString());
    return t;
  }
  // An output window of this client size, current.
  Tgedit* Fenster(int breite, int hoehe) {
    auto* f = new Tgedit(*form_);
    QWidget* sub = f->parentWidget();
    sub->show();
    QApplication::processEvents();
    sub->resize(sub->size() + QSize(breite, hoehe) - f->size());
    QApplication::processEvents();
    EXPECT_EQ(f->size(), QSize(breite, hoehe));
    form_->AktuellesAusgabefenster = form_->AusgabefensterListe.Anzahl() - 1;
    return f;
  }
  // A red background picture on the window's left half, with its file in the temp folder as a
  // loaded project has it.
  Tgedit* RoteHaelfte(Tgedit* f) {
    QImage bild(300, 300, QImage::Format_RGB32);
    bild.fill(Qt::red);
    const std::string bmp = Tempverzeichnis + "/quelle.bmp";
    bild.save(QString::fromStdString(bmp), "BMP");
    DateiPacken(bmp, Bilddateiname(f->Fensternummer, ".tmp"));
    fs::remove(bmp);
    TGeditAblauf& a = f->Ablauf();
    a.Hintergrundbild = bild;
    a.HintergrundbildZustand = 1;
    a.NeuZeichnen();
    return f;
  }
  void FensterSchliessen() {
    while (form_->AusgabefensterListe.Anzahl() > 0)
      delete form_->AusgabefensterListe.ElementAls<Tgedit>(0)->parentWidget();
    form_->AktuellesAusgabefenster = -1;
  }
  void Programm() {
    coreprogram::zeilenSchreiben(PfadTempPkp, kProgramm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(kProgramm));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"n"}));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"n"}));
  }
  std::string Wkn(const std::string& name) { return Tempverzeichnis + "/" + name + ".wkn"; }

  Tspeichernform* dialog_ = nullptr;
  std::string ordner_;
};

TEST(SpeichernEndung, ModelChoiceGivesTheExtensionOfTheLastPart) {
  struct Fall {
    const char* name;
    const char* ohne;
    const char* mit;
  };
  const Fall faelle[] = {
      {"fall", "fall.prj", "fall.prv"},
      {"fall.prj", "fall.prj", "fall.prv"},
      {"fall.prv", "fall.prj", "fall.prv"},
      {"v1.2/fall", "v1.2/fall.prj", "v1.2/fall.prv"},
      {"fall.v2.prj", "fall.v2.prj", "fall.v2.prv"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(ProjektdateinameMitEndung(f.name, false), f.ohne);
    EXPECT_EQ(ProjektdateinameMitEndung(f.name, true), f.mit);
  }
}

// What each showing starts from: the main window's values.
TEST_F(Speichernform, ShowingStartsFromTheMainWindow) {
  struct Fall {
    const char* name;
    std::string projektpfad;
    std::uint8_t ablauf, sofort, was;
    bool compiler, mitWirkon, wknDa;
    // Expected:
    const char* edatei;
    bool runtimeFrei, runtimeAn;
    const char* radio;
    bool aktuellFrei;
    const char* wirkonRadio;
  };
  const std::string p = ordner_ + "/Pendel.prv";
  const Fall faelle[] = {
      {"new project", "", 255, 255, 0, false, false, false, "*.prj", false, false,
       "rqubra_zuerst_laden", false, "rkeinwirkon"},
      {"compiler only", p, 255, 255, 1, true, true, true, "Pendel.prv", true, false,
       "rwirkon_zuerst_laden", true, "raktuelleswirkon"},
      {"immediate start, its document gone", p, 2, 2, 2, false, true, false, "Pendel.prv", true,
       true, "rbeim_laden_fragen", false, "raktuelleswirkon"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    form_->Projektpfad = f.projektpfad;
    Ablaufmodus = f.ablauf;
    CompilerVorhanden = f.compiler;
    form_->Sofortstartmodus = f.sofort;
    form_->WasZuerstLaden = f.was;
    form_->MitWirkungsgefuege = f.mitWirkon;
    fs::remove(Wkn("Pendel"));
    if (f.wknDa) qubtest::writeFile(Wkn("Pendel"), "wkn");
    dialog_->efremdeswirkon->setText(QStringLiteral("/alt.wkn"));
    Zeigen();
    EXPECT_EQ(dialog_->windowTitle(), "Projekt speichern unter");
    EXPECT_EQ(dialog_->lordner->text().toStdString(), ordner_ + "/");
    EXPECT_EQ(dialog_->edatei->text().toStdString(), f.edatei);
    EXPECT_EQ(dialog_->bspeichern->isEnabled(), f.projektpfad != "");
    EXPECT_EQ(dialog_->cruntime->isEnabled(), f.runtimeFrei);
    EXPECT_EQ(dialog_->cruntime->isChecked(), f.runtimeAn);
    EXPECT_TRUE(dialog_->findChild<QRadioButton*>(QString::fromLatin1(f.radio))->isChecked());
    EXPECT_EQ(dialog_->raktuelleswirkon->isEnabled(), f.aktuellFrei);
    EXPECT_TRUE(dialog_->findChild<QRadioButton*>(QString::fromLatin1(f.wirkonRadio))->isChecked());
    EXPECT_TRUE(dialog_->efremdeswirkon->text().isEmpty());
    // The load order and the filter follow the model-document choice.
    const bool mit = !dialog_->rkeinwirkon->isChecked();
    EXPECT_EQ(dialog_->rwirkon_zuerst_laden->isEnabled(), mit);
    EXPECT_EQ(dialog_->iwirkon_zuerst_laden->isVisibleTo(dialog_), mit);
    EXPECT_EQ(dialog_->cfilter->currentIndex(), mit ? 1 : 0);
    dialog_->reject();
  }
  EXPECT_TRUE(Boxen().empty());
}

// Each showing starts in the project's folder, else the folder of the project used last, else
// the home folder, as the open dialog does; never in the program folder, and a folder that is
// gone counts as none.
TEST_F(Speichernform, StartsInTheProjectsFolderElseTheLastElseHome) {
  const std::string zuletzt = qubtest::makeTempDir("zuletzt");
  const std::string heim = QDir::homePath().toStdString();
  struct Fall {
    const char* name;
    std::string projektpfad, zuletzt, start;
  };
  const Fall faelle[] = {
      {"the project's folder", ordner_ + "/Pendel.prj", zuletzt + "/alt.prj", ordner_},
      {"a new project", "", zuletzt + "/alt.prj", zuletzt},
      {"the project's folder is gone", ordner_ + "/weg/Pendel.prj", zuletzt + "/alt.prj", zuletzt},
      {"a new project, nothing used yet", "", "", heim},
      {"a new project, the last folder gone", "", zuletzt + "/weg/alt.prj", heim},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // As after the start.
    form_->Projektverzeichnis = Programmverzeichnis;
    form_->Projektpfad = f.projektpfad;
    form_->LetzteDateien[1] = f.zuletzt.empty() ? "N/A" : f.zuletzt;
    form_->LetzteDateienAnzahl = f.zuletzt.empty() ? 0 : 1;
    Zeigen();
    EXPECT_EQ(dialog_->Dateiauswahl->Ordner(), f.start);
    EXPECT_EQ(dialog_->lordner->text().toStdString(), f.start + "/");
    dialog_->reject();
  }
}

// The file-name rule: a mask or an empty name, and a foreign document that is no file, keep OK
// disabled; typing the foreign path chooses it.
TEST_F(Speichernform, OkNeedsANameAndAnExistingForeignDocument) {
  form_->Projektpfad = ordner_ + "/fall.prj";
  const std::string fremd = ordner_ + "/modell.wkn";
  qubtest::writeFile(fremd, "fremd");
  Zeigen();
  struct Fall {
    const char* name;
    std::string fremdpfad;  // typed into the foreign document's field; "-" leaves it alone
    bool ok;
  };
  const Fall faelle[] = {
      {"fall", "-", true},      {"*.prj", "-", false},
      {"", "-", false},         {"fall", ordner_ + "/fehlt.wkn", false},
      {"fall", ordner_, false}, {"fall", fremd, true},
      {"f*ll", fremd, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.name) + " " + f.fremdpfad);
    Name(f.name);
    if (f.fremdpfad != "-") {
      dialog_->efremdeswirkon->clear();
      QTest::keyClicks(dialog_->efremdeswirkon, QString::fromStdString(f.fremdpfad));
      EXPECT_TRUE(dialog_->rfremdeswirkon->isChecked());
      EXPECT_EQ(dialog_->cfilter->currentIndex(), 1);
    }
    EXPECT_EQ(dialog_->bspeichern->isEnabled(), f.ok);
  }
}

TEST_F(Speichernform, BrowsingProposesTheProjectsDocumentName) {
  struct Fall {
    std::string projektpfad;
    std::string vorschlag;
  };
  const Fall faelle[] = {
      {ordner_ + "/Fall.prj", ordner_ + "/Fall.wkn"},
      {ordner_ + "/fall.v2.prj", ordner_ + "/fall.wkn"},
      {"", ordner_ + "/*.wkn"},
  };
  const std::string fremd = ordner_ + "/anders.wkn";
  qubtest::writeFile(fremd, "anders");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.projektpfad);
    ui::FileDialogScript::clear();
    form_->Projektpfad = f.projektpfad;
    Zeigen();
    Name("neu");
    ui::FileDialogScript::queueSave(QString::fromStdString(fremd));
    QTest::mouseClick(dialog_->bdurchsuchen, Qt::LeftButton);
    ASSERT_EQ(ui::FileDialogScript::saveCalls().size(), 1u);
    const ui::SaveFileCall& aufruf = ui::FileDialogScript::saveCalls()[0];
    EXPECT_EQ(aufruf.caption, "Fremdes Wirkungsgefüge auswählen");
    EXPECT_EQ(aufruf.defaultSuffix, "wkn");
    EXPECT_TRUE(aufruf.filter.startsWith("Wirkon-Wirkungsgefüge (*.wkn)"));
    EXPECT_EQ(aufruf.initialFile.toStdString(), f.vorschlag);
    EXPECT_EQ(dialog_->efremdeswirkon->text().toStdString(), fremd);
    EXPECT_TRUE(dialog_->rfremdeswirkon->isChecked());
    EXPECT_TRUE(dialog_->bspeichern->isEnabled());
    dialog_->reject();
  }
}

// The three model-document choices in the temp folder, and what they set on the main window.
TEST_F(Speichernform, ModelDocumentChoicesInTheTempFolder) {
  struct Fall {
    const char* name;
    QRadioButton* Tspeichernform::*radio;
    const char* datei;
    std::string neu;  // the new document's bytes; "<fehlt>" when there is none
    bool altDa;
    bool mit;
  };
  const Fall faelle[] = {
      {"none: the old one deleted", &Tspeichernform::rkeinwirkon, "neu.prj", "<fehlt>", false,
       false},
      {"current: copied to the new name", &Tspeichernform::raktuelleswirkon, "neu.prv", "alt", true,
       true},
      {"foreign: copied to the new name", &Tspeichernform::rfremdeswirkon, "neu.prv", "fremd", true,
       true},
  };
  const std::string fremd = ordner_ + "/fremd.wkn";
  qubtest::writeFile(fremd, "fremd");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove(Wkn("neu"));
    qubtest::writeFile(Wkn("alt"), "alt");
    form_->Projektpfad = ordner_ + "/alt.prv";
    form_->MitWirkungsgefuege = true;
    form_->WasZuerstLaden = 0;
    Zeigen();
    Name("neu.prj");
    Klicken(dialog_->*f.radio);
    if (f.radio == &Tspeichernform::rfremdeswirkon)
      QTest::keyClicks(dialog_->efremdeswirkon, QString::fromStdString(fremd));
    // A load order is taken only while a document goes with the project.
    Klicken(dialog_->rbeim_laden_fragen);
    Ok();
    ASSERT_TRUE(Angenommen());
    EXPECT_EQ(dialog_->edatei->text(), f.datei);
    EXPECT_EQ(dialog_->Datei(), ordner_ + "/" + f.datei);
    EXPECT_FALSE(dialog_->Ueberschreiben());
    EXPECT_EQ(Lesen(Wkn("neu")), f.neu);
    EXPECT_EQ(fs::exists(Wkn("alt")), f.altDa);
    EXPECT_EQ(form_->MitWirkungsgefuege, f.mit);
    EXPECT_EQ(form_->WasZuerstLaden, f.mit ? 2 : 0);
    EXPECT_EQ(form_->Sofortstartmodus, 255);
    EXPECT_FALSE(fs::exists(dialog_->Datei()));
  }
  EXPECT_TRUE(Boxen().empty());
}

// A foreign document that is the new name's document already (by another spelling or another
// link) is left as it is; one that vanished before OK is reported with the dialog open.
TEST_F(Speichernform, ForeignDocumentOntoItselfOrGone) {
  form_->Projektpfad = ordner_ + "/fall.prj";
  const std::string eigen = Wkn("fall");
  const std::string link = ordner_ + "/verweis.wkn";
  struct Fall {
    const char* name;
    std::string fremd;
  };
  const Fall faelle[] = {
      {"the same path", eigen},
      {"another case", Tempverzeichnis + "/FALL.WKN"},
      {"a hard link", link},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove(eigen);
    fs::remove(link);
    qubtest::writeFile(eigen, "eigenes");
    fs::create_hard_link(eigen, link);
    const ino_t vorher = Inode(eigen);
    Zeigen();
    Name("fall");
    QTest::keyClicks(dialog_->efremdeswirkon, QString::fromStdString(f.fremd));
    Ok();
    ASSERT_TRUE(Angenommen());
    // A copy would have replaced the file by a new one.
    EXPECT_EQ(Inode(eigen), vorher);
    EXPECT_EQ(Lesen(eigen), "eigenes");
  }

  const std::string weg = ordner_ + "/weg.wkn";
  qubtest::writeFile(weg, "weg");
  Zeigen();
  Name("fall");
  QTest::keyClicks(dialog_->efremdeswirkon, QString::fromStdString(weg));
  fs::remove(weg);
  Ok();
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(Boxen(),
            std::vector<std::string>{"Das Wirkungsgefüge \"" + weg + "\" ist nicht vorhanden."});
}

// A foreign document from a CD (0444 in a 0555 folder), and the current document copied on from
// that copy: the temp folder's copies are the program's own, writable, and "none" removes them.
TEST_F(Speichernform, ModelDocumentCopiesAreTheProgramsWhateverTheDocumentsMode) {
  const std::string cd = ordner_ + "/cd";
  ASSERT_TRUE(fs::create_directory(cd));
  const std::string fremd = cd + "/Modell.wkn";
  qubtest::writeFile(fremd, "fremd");
  const qubtest::Schreibschutz schutz({cd, fremd});
  const qubtest::AlsKonto konto({Tempverzeichnis});
  EXPECT_EQ(WirkungsgefuegeBereitstellen(TWirkonwahl::Fremd, ordner_ + "/alt.prj",
                                         ordner_ + "/eins.prv", fremd),
            "");
  EXPECT_EQ(WirkungsgefuegeBereitstellen(TWirkonwahl::Aktuell, ordner_ + "/eins.prv",
                                         ordner_ + "/zwei.prv", ""),
            "");
  for (const char* name : {"eins", "zwei"}) {
    EXPECT_EQ(Lesen(Wkn(name)), "fremd") << name;
    EXPECT_EQ(qubtest::rechteVon(Wkn(name)).modus, 0644u) << name;
  }
  EXPECT_EQ(WirkungsgefuegeBereitstellen(TWirkonwahl::Kein, ordner_ + "/zwei.prv",
                                         ordner_ + "/drei.prj", ""),
            "");
  EXPECT_FALSE(fs::exists(Wkn("zwei")));
  EXPECT_TRUE(Boxen().empty());
}

// The preview: none, a window of 600 x 300 (buffered and painting directly), minimised, without
// client width; the dialog shows what the saved project carries.
TEST_F(Speichernform, PreviewIsThePictureTheProjectCarries) {
  struct Fall {
    const char* name;
    std::function<void()> vorher;
    QSize groesse;
    bool rotLinks;  // the window's picture: red on the left half
  };
  auto roteHaelfte = [this] { return RoteHaelfte(Fenster(600, 300)); };
  const Fall faelle[] = {
      {"no window", [] {}, {200, 148}, false},
      {"600 x 300", roteHaelfte, {200, 100}, true},
      {"painting directly",
       [&] { roteHaelfte()->Ablauf().Bildzwischenspeicher = 0; },
       {200, 100},
       true},
      {"minimised",
       [&] {
         roteHaelfte();
         form_->AusgabefensterListe.ElementAls<Tgedit>(0)->parentWidget()->showMinimized();
         QApplication::processEvents();
       },
       {200, 148},
       false},
      {"no client width",
       [this] {
         Tgedit* f = Fenster(600, 300);
         f->resize(0, 300);
       },
       {200, 148},
       false},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    FensterSchliessen();
    f.vorher();
    Zeigen();
    const QImage gezeigt = Bild(*dialog_->iVorschau);
    EXPECT_EQ(gezeigt.size(), f.groesse);
    EXPECT_EQ(dialog_->bVorschau->height(), f.groesse.height() + 4);
    EXPECT_EQ(gezeigt.pixel(90, 2) == qRgb(255, 0, 0), f.rotLinks);
    EXPECT_EQ(gezeigt.pixel(50, 50) == qRgb(255, 0, 0), f.rotLinks);
    EXPECT_NE(gezeigt.pixel(150, 50), qRgb(255, 0, 0));
    if (form_->AusgabefensterListe.Anzahl() > 0) {
      EXPECT_EQ(form_->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Bildzwischenspeicher,
                std::string(f.name) == "painting directly" ? 0 : 1);
    }
    Name(("p" + std::to_string(++n)).c_str());
    Ok();
    ASSERT_TRUE(Angenommen());
    ASSERT_EQ(ProjektdateiSchreiben(*form_, dialog_->Datei(), dialog_->Ueberschreiben()), 1);
    EXPECT_EQ(GespeicherteVorschau(dialog_->Datei()), gezeigt);
  }
  EXPECT_TRUE(Boxen().empty());
}

// An existing target: No keeps the dialog open; Yes (here after a double click on the file) leaves
// the old file in place for the caller, whose write replaces it without asking again.
TEST_F(Speichernform, OverwriteIsAskedOnceAndTheOldFileStays) {
  const std::string ziel = ordner_ + "/fall.prj";
  qubtest::writeFile(ziel, "altes Projekt");
  const std::string frage = "Die Datei \"" + ziel + "\" existiert bereits. Überschreiben?";
  Zeigen();
  Name("fall");

  ui::Script::queueAnswer(ui::IDNO);
  Ok();
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(Boxen(), std::vector<std::string>{frage});
  EXPECT_EQ(Lesen(ziel), "altes Projekt");

  // A double click on the file acts as OK.
  ui::Script::clear();
  QListWidget& liste = *dialog_->cdatei;
  const auto treffer = liste.findItems(QStringLiteral("fall.prj"), Qt::MatchExactly);
  ASSERT_EQ(treffer.size(), 1);
  const QPoint mitte = liste.visualItemRect(treffer[0]).center();
  QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, mitte);
  EXPECT_EQ(dialog_->edatei->text(), "fall.prj");
  ui::Script::queueAnswer(ui::IDYES);
  QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, mitte);
  ASSERT_TRUE(Angenommen());
  EXPECT_EQ(dialog_->edatei->text(), "fall.prj");
  EXPECT_TRUE(dialog_->Ueberschreiben());
  EXPECT_EQ(Lesen(ziel), "altes Projekt");
  ASSERT_EQ(ProjektdateiSchreiben(*form_, dialog_->Datei(), dialog_->Ueberschreiben()), 1);
  EXPECT_TRUE(ProjektInfoLesen(ziel, false).Gueltig());
  EXPECT_EQ(Boxen(), std::vector<std::string>{frage});
}

// The remarks round-trip through Bemerkungen.txt byte for byte; the memo refuses what CP1252
// cannot hold.
TEST_F(Speichernform, RemarksRoundTripByteForByte) {
  const std::string bytes = "Fallr\xF6hre mit \xC4ther\r\n\r\nMa\xDF: 3 \x80\r\n";
  qubtest::writeFile(PfadBemerkungen, bytes);
  Zeigen();
  const QString text = QStringLiteral("Fallröhre mit Äther\n\nMaß: 3 €\n");
  EXPECT_EQ(dialog_->mBemerkungen->toPlainText(), text);
  dialog_->mBemerkungen->setFocus();
  dialog_->mBemerkungen->moveCursor(QTextCursor::End);
  QKeyEvent omega(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("Ω"));
  QApplication::sendEvent(dialog_->mBemerkungen, &omega);
  EXPECT_EQ(dialog_->mBemerkungen->toPlainText(), text);
  Name("fall");
  Ok();
  ASSERT_TRUE(Angenommen());
  EXPECT_EQ(Lesen(PfadBemerkungen), bytes);
}

// Immediate start with a compiled program: the start-values question's three answers.
TEST_F(Speichernform, FormulaStartValuesAsked) {
  coreprogram::zeilenSchreiben(PfadVarDat, {qubtest::startwertzeile("n", "0", "0", "2*3")});
  struct Fall {
    int antwort;
    bool offen, angenommen, startwerte;
  };
  for (const Fall f : {Fall{ui::IDYES, false, false, true}, Fall{ui::IDCANCEL, true, false, false},
                       Fall{ui::IDNO, false, true, false}}) {
    SCOPED_TRACE(f.antwort);
    ui::Script::clear();
    Ablaufmodus = 1;
    form_->Sofortstartmodus = 255;
    Zeigen();
    Name("fall");
    Klicken(dialog_->cruntime);
    ui::Script::queueAnswer(f.antwort);
    Ok();
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith("Die Startwerte enthalten"));
    EXPECT_EQ(ui::Script::boxes()[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(dialog_->isVisible(), f.offen);
    EXPECT_EQ(Angenommen(), f.angenommen);
    EXPECT_EQ(!form_->Startwertefenster.isNull(), f.startwerte);
    EXPECT_EQ(form_->Sofortstartmodus, f.angenommen ? 1 : 255);
    if (form_->Startwertefenster) {
      form_->Startwertefenster->close();
      ASSERT_TRUE(qubtest::waitFor([&] { return form_->Startwertefenster.isNull(); }));
    }
    if (dialog_->isVisible()) dialog_->reject();
  }
}

// A compiler that ends without a report: the box, Cancel, nothing saved, and the wait ends.
TEST_F(Speichernform, CompilerWithoutReportCancels) {
  Programm();
  CompilerVorhanden = true;
  Ablaufmodus = 255;
  form_->Lauf().CompilerStarten = [this] {
    form_->Lauf().CompilerProzess = platform::process::start("/bin/sh", {"-c", "exit 0"});
    return form_->Lauf().CompilerProzess.has_value();
  };
  Zeigen();
  Name("fall");
  Klicken(dialog_->cruntime);
  ASSERT_TRUE(dialog_->cruntime->isChecked());
  Ok();
  EXPECT_TRUE(Abgelehnt());
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_EQ(form_->Sofortstartmodus, 255);
  EXPECT_EQ(Boxen(), std::vector<std::string>{"Das Kernprogramm konnte nicht compiliert werden! "
                                              "Das Projekt wurde deswegen nicht gespeichert."});
  EXPECT_FALSE(fs::exists(ordner_ + "/fall.prj"));
}

class SpeichernformKompilieren : public Speichernform {
 protected:
  void SetUp() override {
    if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
    Speichernform::SetUp();
  }
};

// Without a compiled program the immediate start compiles first, without running it: the project
// is stored as an immediate-start project in run mode 2.
TEST_F(SpeichernformKompilieren, ImmediateStartCompilesFirst) {
  Programm();
  Ablaufmodus = 255;
  Zeigen();
  Name("fall");
  Klicken(dialog_->cruntime);
  Ok();
  ASSERT_TRUE(Angenommen()) << Lesen(PfadTErr);
  EXPECT_EQ(Ablaufmodus, 2);
  EXPECT_EQ(form_->Sofortstartmodus, 2);
  EXPECT_TRUE(fs::exists(PfadKernExe));
  // Compiled, not run.
  QApplication::processEvents();
  EXPECT_FALSE(form_->Timer()->isActive());
  EXPECT_FALSE(form_->KernProzess.has_value());
  ASSERT_EQ(ProjektdateiSchreiben(*form_, dialog_->Datei(), dialog_->Ueberschreiben()), 1);
  const TProjektinfo info = ProjektInfoLesen(dialog_->Datei(), false);
  EXPECT_TRUE(info.Sofortstart());
  EXPECT_EQ(info.Sofortstartmodus, 2);
  EXPECT_TRUE(Boxen().empty());
}

// A syntax error: the compiler's report goes to the user, then the dialog's box; nothing saved.
TEST_F(SpeichernformKompilieren, SyntaxErrorCancels) {
  Programm();
  const coreprogram::Zeilen fehlerhaft = {"n = 1", "y = sqrt(n, 2)", "Ausgabe(n)"};
  coreprogram::zeilenSchreiben(PfadTempPkp, fehlerhaft);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(fehlerhaft));
  Ablaufmodus = 255;
  Zeigen();
  Name("fall");
  Klicken(dialog_->cruntime);
  Ok();
  EXPECT_TRUE(Abgelehnt());
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_EQ(form_->Sofortstartmodus, 255);
  ASSERT_FALSE(Boxen().empty());
  EXPECT_EQ(Boxen().back(),
            "Das Kernprogramm konnte nicht compiliert werden! Das Projekt wurde deswegen nicht "
            "gespeichert.");
  EXPECT_FALSE(fs::exists(ordner_ + "/fall.prj"));
}

}  // namespace
}  // namespace qubra
