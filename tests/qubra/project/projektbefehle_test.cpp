// The project commands on a headless main window with the program's parts bound: items
// triggered, boxes and the open and save-as dialogs answered by script. The recent-file list in
// the menus and QUBRA.INI, the save question, unreadable and foreign files, a new project, the
// round trip through save as and open, the version questions and failed saves.
#include "qubra/project/projektbefehle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/devices/messcom.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/projektbefehlsanbindung.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "qubra/project/elementsaetze.h"
#include "qubra/project/foeffnen.h"
#include "qubra/project/fspeichern.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/files/meldungsprotokoll.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/support/dateigrenze.h"
#include "tests/support/dateirechte.h"
#include "tests/support/kontozugriff.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

const bool kBefehleZurueckgesetzt = qubtest::beforeEachCase(&resetProgramState);

TLetzteDateien Liste(std::vector<std::string> eintraege) {
  TLetzteDateien d;
  d.fill("N/A");
  for (std::size_t i = 0; i < eintraege.size(); ++i) d[i + 1] = eintraege[i];
  return d;
}

// The offset of the first byte in which two files differ (or the shorter one's end); -1 when
// they are equal.
long ErsteAbweichung(const std::string& a, const std::string& b) {
  if (a == b) return -1;
  const auto paar = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<long>(paar.first - a.begin());
}

TEST(LetzteDateien, TheNewestIsTheLastEntryAndNoPathStandsTwice) {
  struct Fall {
    const char* name;
    std::vector<std::string> vorher;
    const char* pfad;
    std::vector<std::string> nachher;
  };
  const Fall faelle[] = {
      {"into an empty list", {}, "/p/a.prj", {"/p/a.prj"}},
      {"appended", {"/p/a.prj", "/p/b.prj"}, "/p/c.prj", {"/p/a.prj", "/p/b.prj", "/p/c.prj"}},
      {"entry 3 of five moves to the end",
       {"/1", "/2", "/3", "/4", "/5"},
       "/3",
       {"/1", "/2", "/4", "/5", "/3"}},
      {"a sixth drops the oldest",
       {"/1", "/2", "/3", "/4", "/5"},
       "/6",
       {"/2", "/3", "/4", "/5", "/6"}},
      {"the same path in other case is another project",
       {"/p/A.prj", "/q"},
       "/P/a.PRJ",
       {"/p/A.prj", "/q", "/P/a.PRJ"}},
      {"the newest again", {"/1", "/2"}, "/2", {"/1", "/2"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TLetzteDateien d = Liste(f.vorher);
    int anzahl = static_cast<int>(f.vorher.size());
    LetzteDateiEintragen(d, anzahl, f.pfad);
    EXPECT_EQ(anzahl, static_cast<int>(f.nachher.size()));
    EXPECT_EQ(d, Liste(f.nachher));
  }
}

// The file system tells names apart by case: the list keeps and shows every path as written,
// and only the same path, its separators aside, is the same project.
TEST(LetzteDateien, PathsAreShownAndComparedAsWritten) {
  struct Fall {
    const char* name;
    std::vector<std::string> geoeffnet;  // in this order
    std::vector<std::string> eintraege;
    std::vector<std::string> punkte;  // "mdatei1" ..
  };
  const Fall faelle[] = {
      {"names differing in case",
       {"/tmp/x/Fall.prj", "/tmp/x/fall.prj"},
       {"/tmp/x/Fall.prj", "/tmp/x/fall.prj"},
       {"&1 /tmp/x/fall.prj", "&2 /tmp/x/Fall.prj"}},
      {"folders differing in case",
       {"/tmp/A/p.prj", "/tmp/a/p.prj", "/tmp/A/p.prj"},
       {"/tmp/a/p.prj", "/tmp/A/p.prj"},
       {"&1 /tmp/A/p.prj", "&2 /tmp/a/p.prj"}},
      {"umlauts in both cases",
       {"/home/l/Übung/Öl.prj", "/home/l/übung/öl.prj"},
       {"/home/l/Übung/Öl.prj", "/home/l/übung/öl.prj"},
       {"&1 /home/l/übung/öl.prj", "&2 /home/l/Übung/Öl.prj"}},
      {"the same path with the other separator",
       {"/tmp/x/a.prj", "/tmp/b.prj", "\\tmp\\x\\a.prj"},
       {"/tmp/b.prj", "\\tmp\\x\\a.prj"},
       {"&1 \\tmp\\x\\a.prj", "&2 /tmp/b.prj"}},
      {"an ampersand is no accelerator", {"/tmp/a&b.prj"}, {"/tmp/a&b.prj"}, {"&1 /tmp/a&&b.prj"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TLetzteDateien d = Liste({});
    int anzahl = 0;
    for (const std::string& pfad : f.geoeffnet) LetzteDateiEintragen(d, anzahl, pfad);
    EXPECT_EQ(d, Liste(f.eintraege));
    TMenuemodell menue;
    menue.LetzteDateienZeigen(d, anzahl);
    for (std::size_t k = 0; k < f.punkte.size(); ++k) {
      EXPECT_EQ(menue.Punkt("mdatei" + std::to_string(k + 1)).text, f.punkte[k]);
      EXPECT_EQ(menue.Punkt("mDatei" + std::to_string(k + 1) + "_runtime").text, f.punkte[k]);
    }
  }
}

TEST(LetzteDateien, RemovingLeavesTheRestInOrder) {
  TLetzteDateien d = Liste({"/1", "/2", "/3"});
  int anzahl = 3;
  LetzteDateiEntfernen(d, anzahl, "/2");
  EXPECT_EQ(anzahl, 2);
  EXPECT_EQ(d, Liste({"/1", "/3"}));
  LetzteDateiEntfernen(d, anzahl, "/fehlt");
  EXPECT_EQ(anzahl, 2);
}

class Projektbefehle : public qubtest::GestartetesHauptfenster {
 protected:
  void OrdnerEinrichten() override { qubtest::laufumgebungEinrichten(); }
  void SetUp() override {
    GestartetesHauptfenster::SetUp();
    befehle_ = &ProjektbefehleVerbinden(*form_);
    ordner_ = qubtest::makeTempDir("projekte");
    form_->Projektverzeichnis = ordner_;
  }
  void TearDown() override {
    if (Oeffnenform && Oeffnenform->isVisible()) Oeffnenform->reject();
    GestartetesHauptfenster::TearDown();
  }

  void Ausloesen(const char* punkt) {
    QAction* a = form_->Menueleiste->Aktion(punkt);
    ASSERT_NE(a, nullptr) << punkt;
    a->trigger();
  }
  static std::vector<std::string> Boxen() {
    std::vector<std::string> t;
    for (const ui::BoxRecord& b : ui::Script::boxes()) t.push_back(b.text.toStdString());
    return t;
  }
  // A project of the current state (the empty output window of the start) in the case's folder.
  std::string Projekt(const std::string& name) {
    const std::string pfad = platform::files::join(ordner_, name);
    EXPECT_EQ(ProjektdateiSchreiben(*form_, pfad, true), 1);
    return pfad;
  }
  void ListeSetzen(const std::vector<std::string>& eintraege) {
    form_->LetzteDateien = Liste(eintraege);
    form_->LetzteDateienAnzahl = static_cast<int>(eintraege.size());
  }
  // The recent entries 1..5 (entry 0 is the open command's own).
  TLetzteDateien Eintraege() const {
    TLetzteDateien d = form_->LetzteDateien;
    d[0] = "N/A";
    return d;
  }
  // An output window of the main window, shown.
  Tgedit* Fenster(const std::string& titel) {
    auto* f = new Tgedit(*form_);
    f->Ablauf().Titel = titel;
    f->parentWidget()->show();
    f->parentWidget()->setGeometry(10 + 40 * f->Fensternummer, 10, 320, 240);
    QApplication::processEvents();
    return f;
  }
  // A 40 x 30 picture of one colour as the window's background, packed as a read leaves it.
  static void Bild(Tgedit* f, QRgb farbe) {
    QImage b(40, 30, QImage::Format_RGB32);
    b.fill(farbe);
    const std::string bmp = Tempverzeichnis + "/quelle.bmp";
    b.save(QString::fromStdString(bmp), "BMP");
    DateiPacken(bmp, Bilddateiname(f->Fensternummer, ".tmp"));
    fs::remove(bmp);
    f->Ablauf().Hintergrundbild = b;
    f->Ablauf().HintergrundbildZustand = 1;
    f->Hintergrundbilddatei = "farbe.bmp";
    f->Hintergrundbilddatum = 7;
  }
  std::string Text(const char* punkt) const {
    return form_->Menueleiste->Modell().Punkt(punkt).text;
  }
  // The open dialog, when it comes, is cancelled; counts its showings.
  void DialogAbbrechen() {
    QTimer::singleShot(0, form_.get(), [this] {
      if (!Oeffnenform || !Oeffnenform->isVisible()) return;
      ++dialoge_;
      Oeffnenform->reject();
    });
  }

  // The save-as dialog, at its showings in turn: the file name to save under, or "" to cancel.
  void SpeichernAntworten(std::vector<std::string> namen) {
    speichernNamen_ = std::move(namen);
    naechsteSpeicherantwort();
  }
  void naechsteSpeicherantwort() {
    QTimer::singleShot(0, form_.get(), [this] {
      if (!Speichernform || !Speichernform->isVisible()) {
        naechsteSpeicherantwort();
        return;
      }
      ++speicherdialoge_;
      const std::string name = speichernNamen_.empty() ? "" : speichernNamen_.front();
      if (!speichernNamen_.empty()) speichernNamen_.erase(speichernNamen_.begin());
      if (name.empty()) {
        Speichernform->reject();
        return;
      }
      // The user goes to the case's folder first.
      Speichernform->Dateiauswahl->OrdnerSetzen(ordner_);
      // A leading "!" asks for an immediate-start project.
      const bool sofortstart = name.front() == '!';
      Speichernform->edatei->setText(QString::fromStdString(name.substr(sofortstart ? 1 : 0)));
      if (sofortstart) Speichernform->cruntime->setChecked(true);
      Speichernform->bspeichern->click();
      if (!speichernNamen_.empty()) naechsteSpeicherantwort();
    });
  }

  TProjektbefehle* befehle_ = nullptr;
  std::vector<std::string> speichernNamen_;
  int speicherdialoge_ = 0;
  std::string ordner_;
  int dialoge_ = 0;
};

TEST_F(Projektbefehle, RecentEntryOpensAndBecomesTheFirstItem) {
  for (const bool netz : {false, true}) {
    SCOPED_TRACE(netz ? "network" : "local");
    const std::string a = Projekt(netz ? "netz.prj" : "lokal.prj");
    ListeSetzen({"/x/1.prj", "/x/2.prj", a, "/x/4.prj", "/x/5.prj"});
    const std::string ini = qubtest::lesen(Einstellungsdateiname());
    Netzversion = netz;
    ProjektGeaendert = false;
    Ausloesen("mdatei3");
    Netzversion = false;
    EXPECT_TRUE(Boxen().empty()) << Boxen().front();
    EXPECT_EQ(form_->Projektpfad, a);
    EXPECT_EQ(form_->LetzteDateienAnzahl, 5);
    EXPECT_EQ(Eintraege(), Liste({"/x/1.prj", "/x/2.prj", "/x/4.prj", "/x/5.prj", a}));
    EXPECT_EQ(Text("mdatei1"), "&1 " + a);
    EXPECT_EQ(Text("mDatei1_runtime"), "&1 " + a);
    EXPECT_EQ(Text("mdatei5"), "&5 /x/1.prj");
    if (netz) {
      EXPECT_EQ(qubtest::lesen(Einstellungsdateiname()), ini);
    } else {
      EXPECT_EQ(Einstellung("Letzte Datei5", ""), a);
      EXPECT_EQ(Einstellung("Letzte Datei3", ""), "/x/4.prj");
    }
    EXPECT_FALSE(ProjektGeaendert);
    EXPECT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  }
}

TEST_F(Projektbefehle, HandedOverSixthProjectDropsTheOldest) {
  const std::string a = Projekt("sechs.prj");
  ListeSetzen({"/x/1.prj", "/x/2.prj", "/x/3.prj", "/x/4.prj", "/x/5.prj"});
  // A name without extension finds the project of that name.
  befehle_->OeffnenAusUebergabe(platform::files::join(ordner_, "sechs"));
  EXPECT_EQ(form_->Projektpfad, a);
  EXPECT_EQ(Eintraege(), Liste({"/x/2.prj", "/x/3.prj", "/x/4.prj", "/x/5.prj", a}));
  EXPECT_EQ(Einstellung("Letzte Datei1", ""), "/x/2.prj");
}

TEST_F(Projektbefehle, VanishedRecentEntryGivesTheBoxAndChangesNothing) {
  const std::string a = Projekt("da.prj");
  const std::string weg = platform::files::join(ordner_, "weg.prj");
  ListeSetzen({a, weg});
  Ausloesen("mdatei1");
  EXPECT_EQ(Boxen(), std::vector<std::string>{"Das gewünschte Projekt wurde nicht gefunden. Bitte "
                                              "evtl. richtige Diskette oder CD-ROM einlegen."});
  EXPECT_TRUE(form_->Projektpfad.empty());
  EXPECT_EQ(Eintraege(), Liste({a, weg}));
}

TEST_F(Projektbefehle, DamagedProjectLeavesAnEmptyOneThatSavesNowhere) {
  const std::string a = Projekt("kaputt.prj");
  const std::string inhalt = qubtest::lesen(a);
  ASSERT_TRUE(platform::files::writeFileAtomic(a, inhalt.substr(0, inhalt.size() / 2)));
  ListeSetzen({a});
  form_->Projektpfad = platform::files::join(ordner_, "vorher.prj");
  form_->UeberschriftSetzen();
  qubtest::Meldungsprotokoll meldungen;
  Ausloesen("mdatei1");
  // The caption names no project any more; the empty project is in the development mode.
  EXPECT_EQ(form_->windowTitle(), QString::fromStdString(Programmtitel));
  EXPECT_TRUE(form_->Entwicklungsmodus);
  ASSERT_EQ(meldungen.meldungen().size(), 1u);
  EXPECT_EQ(meldungen.meldungen()[0].art, Meldungsart::Fehler);
  EXPECT_TRUE(Boxen().empty());
  EXPECT_TRUE(form_->Projektpfad.empty());
  EXPECT_EQ(form_->AusgabefensterListe.Anzahl(), 0);
  EXPECT_EQ(form_->LetzteDateienAnzahl, 1);
  EXPECT_EQ(qubtest::lesen(a), inhalt.substr(0, inhalt.size() / 2));
}

TEST_F(Projektbefehle, ForeignOrOldFileGivesTheBoxThenTheDialog) {
  qubtest::Projektbau alt;
  alt.version = 2.4;
  const struct {
    const char* name;
    std::string inhalt;
  } faelle[] = {
      {"text", "kein Projekt\r\n"},
      {"a 2.4 project", alt.bauen()},
      {"another program's file", std::string(400, 'x')},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string fremd = platform::files::join(ordner_, "fremd.prj");
    ASSERT_TRUE(platform::files::writeFileAtomic(fremd, f.inhalt));
    Aufrufparameter.argumente = {"/S", fremd};
    ui::Script::clear();
    dialoge_ = 0;
    DialogAbbrechen();
    befehle_->OeffnenAusUebergabe(fremd);
    ASSERT_EQ(Boxen().size(), 1u);
    EXPECT_EQ(Boxen()[0], "Die Datei \"" + fremd + "\" ist keine gültige " + Programmtitel +
                              "-Datei.\nDie Parameterliste ist: /S " + fremd);
    EXPECT_EQ(dialoge_, 1);
    EXPECT_TRUE(form_->Projektpfad.empty());
    EXPECT_EQ(form_->LetzteDateienAnzahl, 0);
    EXPECT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  }
}

// New elements of a project without windows, or of the empty project a failed read leaves, get
// the plain pen, whatever the window before had.
TEST_F(Projektbefehle, OpenGivesNewElementsThePlainPen) {
  form_->AusgabefensterListe.AlleEntfernen();
  const std::string leer = Projekt("leer.prj");
  const std::string kaputt = platform::files::join(ordner_, "kaputt.prj");
  ASSERT_TRUE(platform::files::writeFileAtomic(kaputt, qubtest::lesen(leer).substr(0, 200)));
  for (const std::string& pfad : {leer, kaputt}) {
    SCOPED_TRACE(pfad);
    VorgabeLinienbreite = 3;
    VorgabeLinienart = 2;
    ListeSetzen({pfad});
    Ausloesen("mdatei1");
    EXPECT_EQ(VorgabeLinienbreite, 1);
    EXPECT_EQ(VorgabeLinienart, 0);
  }
}

TEST_F(Projektbefehle, ImmediateStartMenuOpensLikeTheDevelopmentMenu) {
  const std::string a = Projekt("sofort.prj");
  ListeSetzen({a});
  DialogAbbrechen();
  Ausloesen("moeffnen_runtime");
  EXPECT_EQ(dialoge_, 1);
  EXPECT_TRUE(form_->Projektpfad.empty());
  Ausloesen("mDatei1_runtime");
  EXPECT_EQ(form_->Projektpfad, a);
  EXPECT_EQ(Eintraege(), Liste({a}));
}

TEST_F(Projektbefehle, SaveQuestionOfOpen) {
  struct Fall {
    const char* name;
    int antwort;
    bool geoeffnet;
  };
  // Without a save that succeeds (save as cancelled), "Ja" must not give the changes up.
  const Fall faelle[] = {
      {"cancel", ui::IDCANCEL, false},
      {"yes, save as cancelled", ui::IDYES, false},
      {"no", ui::IDNO, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string a = Projekt(std::string(f.name) + ".prj");
    form_->Projektpfad.clear();
    ListeSetzen({a});
    ProjektGeaendert = true;
    ui::Script::clear();
    ui::Script::queueAnswer(f.antwort);
    speicherdialoge_ = 0;
    if (f.antwort == ui::IDYES) SpeichernAntworten({""});
    Ausloesen("mdatei1");
    EXPECT_EQ(speicherdialoge_, f.antwort == ui::IDYES ? 1 : 0);
    EXPECT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
    EXPECT_EQ(Boxen(), std::vector<std::string>{
                           "Wollen Sie die Änderungen des aktuellen Projektes speichern ?"});
    EXPECT_EQ(form_->Projektpfad, f.geoeffnet ? a : "");
    EXPECT_EQ(ProjektGeaendert, !f.geoeffnet);
  }
}

TEST_F(Projektbefehle, NewProjectAsksThenEmptiesEverything) {
  const std::string a = Projekt("alt.prj");
  ListeSetzen({a});
  Ausloesen("mdatei1");
  ASSERT_EQ(form_->Projektpfad, a);
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);

  ProjektGeaendert = true;
  ui::Script::clear();
  ui::Script::queueAnswer(ui::IDNO);
  ui::Script::queueAnswer(ui::IDNO);
  Ausloesen("mneu");
  EXPECT_EQ(Boxen(), (std::vector<std::string>{
                         "Wollen Sie die Änderungen des aktuellen Projektes speichern ?",
                         "Wollen Sie tatsächlich alle Daten löschen ?"}));
  EXPECT_EQ(form_->Projektpfad, a);
  EXPECT_TRUE(ProjektGeaendert);

  ui::Script::clear();
  ui::Script::queueAnswer(ui::IDNO);
  ui::Script::queueAnswer(ui::IDYES);
  Ausloesen("mneu");
  EXPECT_TRUE(form_->Projektpfad.empty());
  EXPECT_TRUE(form_->Projektdateiname.empty());
  EXPECT_EQ(form_->AusgabefensterListe.Anzahl(), 0);
  EXPECT_FALSE(ProjektGeaendert);
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_TRUE(form_->GenaueFehlerbehandlung);
  EXPECT_EQ(qubtest::lesen(PfadVarDat), "");
  EXPECT_EQ(Eintraege(), Liste({a}));
}

TEST_F(Projektbefehle, SaveAsNewOpenSaveAsGivesTheSameBytes) {
  // Two windows, a picture in the first and every element kind in the second; range limits,
  // start values, remarks, the model document, COM and mouse stores.
  form_->AusgabefensterListe.AlleEntfernen();
  Tgedit* bildfenster = Fenster("Bild");
  Tgedit* elemente = Fenster("Elemente");
  Bild(bildfenster, qRgb(0, 0, 200));
  for (std::uint8_t typ = 0; typ <= 33; ++typ) {
    auto el = ElementartErzeugen(typ, {10, 20}, {80, 60}, 0, 0xFFFFFF, false, elemente);
    if (!el || TypcodeVonElementtyp(typ) == 255) continue;
    el->Name = "E" + std::to_string(typ);
    elemente->Ablauf().Elemente.Hinzufuegen(el.release());
  }
  const int arten = elemente->Ablauf().Elemente.Anzahl();
  ASSERT_GT(arten, 15);
  ComAblagen[2].Ablagen[1].Anlegen();
  for (int i = 0; i < 100; ++i)
    ComAblagen[2].Ablagen[1].Werte[i] = platform::Real48::fromDouble(i * 0.5);
  ComAblagen[2].Ablagen[1].Anzahl = 100;
  MausAblagen[1].Ablagen[3].Anlegen();
  for (int i = 0; i < 50; ++i) MausAblagen[1].Ablagen[3].Werte[i] = TMausbewegung{i, -i};
  MausAblagen[1].Ablagen[3].Anzahl = 50;
  const std::string grenzen = qubtest::datMit({qubtest::datZeile("x", "", "-5", "5")});
  ASSERT_TRUE(platform::files::writeFileAtomic(PfadTempDat, grenzen));
  const std::string startwerte = std::string("g") + std::string(39, ' ') + "Fallbeschleunigung" +
                                 std::string(22, ' ') + "9.81" + std::string(36, ' ') + "9.81" +
                                 std::string(36, ' ') + "9.81" + std::string(36, ' ') + "\r\n";
  ASSERT_TRUE(platform::files::writeFileAtomic(PfadVarDat, startwerte));
  ASSERT_TRUE(platform::files::writeFileAtomic(PfadBemerkungen, "Ein Fall \xC3\xBC\r\n"));
  form_->MitWirkungsgefuege = true;
  ASSERT_TRUE(platform::files::writeFileAtomic(Tempverzeichnis + "/start.wkn", "WKN-Dokument"));

  // The state as a read leaves it (a fresh start has not prepared the editor's texts).
  ListeSetzen({Projekt("start.prj")});
  Ausloesen("mdatei1");
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 2);
  ProjektGeaendert = true;
  SpeichernAntworten({"a.prv"});
  Ausloesen("mspeichernunter");
  // A project with its model document takes the extension ".prv".
  const std::string a = platform::files::join(ordner_, "a.prv");
  ASSERT_EQ(form_->Projektpfad, a);
  EXPECT_FALSE(ProjektGeaendert);
  EXPECT_EQ(form_->Projektdateiname, "a.prv");
  // Save as takes the previous project's entry out.
  EXPECT_EQ(Eintraege(), Liste({a}));
  const std::string bytesA = qubtest::lesen(a);
  ASSERT_FALSE(bytesA.empty());

  ui::Script::queueAnswer(ui::IDYES);
  Ausloesen("mneu");
  ASSERT_TRUE(form_->Projektpfad.empty());
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 0);
  ASSERT_EQ(ComAblagen[2].Ablagen[1].Anzahl, 0);
  ListeSetzen({a});
  ui::Script::clear();
  Ausloesen("mdatei1");
  ASSERT_EQ(form_->Projektpfad, a);
  EXPECT_TRUE(Boxen().empty()) << Boxen().front();
  // What the project holds is back.
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 2);
  int elementzahl = 0;
  for (int i = 0; i < 2; ++i) {
    Tgedit* f = form_->AusgabefensterListe.ElementAls<Tgedit>(i);
    elementzahl += f->Ablauf().Elemente.Anzahl();
    if (f->Ablauf().Titel == "Bild") {
      EXPECT_EQ(f->Ablauf().Hintergrundbild.pixel(5, 5), qRgb(0, 0, 200));
    }
  }
  EXPECT_EQ(elementzahl, arten);
  EXPECT_EQ(ComAblagen[2].Ablagen[1].Anzahl, 100);
  EXPECT_EQ(ComAblagen[2].Ablagen[1].Werte[99], platform::Real48::fromDouble(49.5));
  EXPECT_EQ(MausAblagen[1].Ablagen[3].Anzahl, 50);
  EXPECT_EQ(MausAblagen[1].Ablagen[3].Werte[49].x, 49);
  EXPECT_NE(qubtest::lesen(PfadTempDat).find(qubtest::datZeile("x", "", "-5", "5")),
            std::string::npos);
  EXPECT_EQ(qubtest::lesen(PfadVarDat), startwerte);
  EXPECT_EQ(qubtest::lesen(PfadBemerkungen), "Ein Fall \xC3\xBC\r\n");
  EXPECT_TRUE(form_->MitWirkungsgefuege);
  EXPECT_EQ(qubtest::lesen(Tempverzeichnis + "/a.wkn"), "WKN-Dokument");

  SpeichernAntworten({"b.prv"});
  Ausloesen("mspeichernunter");
  const std::string b = platform::files::join(ordner_, "b.prv");
  ASSERT_EQ(form_->Projektpfad, b);
  EXPECT_EQ(ErsteAbweichung(qubtest::lesen(b), bytesA), -1);
  EXPECT_EQ(Eintraege(), Liste({b}));

  form_->Projektpfad = a;
  ProjektGeaendert = true;
  ui::Script::clear();
  Ausloesen("mspeichern");
  EXPECT_EQ(ErsteAbweichung(qubtest::lesen(a), bytesA), -1);
  EXPECT_FALSE(ProjektGeaendert);
  EXPECT_TRUE(Boxen().empty()) << Boxen().front();
}

// Every command that replaces the project leaves the new project's windows and nothing of the
// old ones: not in the MDI area, not in "Fenster", not after a child closes.
TEST_F(Projektbefehle, ReplacingTheProjectLeavesOnlyItsWindows) {
  QMdiArea* mdi = form_->mdiArea();
  // The new project: the start window and one more, under titles of their own.
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  Tgedit* start = form_->AusgabefensterListe.ElementAls<Tgedit>(0);
  start->Ablauf().Titel = "Neu 1";
  start->TitelAktualisieren();
  Fenster("Neu 2");
  const std::string neu = Projekt("neu.prj");

  // The frames of the list's windows, in list order.
  const auto rahmen = [this] {
    std::vector<QMdiSubWindow*> r;
    for (int i = 0; i < form_->AusgabefensterListe.Anzahl(); ++i)
      r.push_back(qobject_cast<QMdiSubWindow*>(
          form_->AusgabefensterListe.ElementAls<Tgedit>(i)->parentWidget()));
    return r;
  };
  const auto titel = [this] {
    std::vector<std::string> t;
    for (int i = 0; i < form_->AusgabefensterListe.Anzahl(); ++i)
      t.push_back(form_->AusgabefensterListe.ElementAls<Tgedit>(i)->Ablauf().Titel);
    return t;
  };
  // The entries of "Fenster" as the menu shows them when it opens.
  const auto fenstermenue = [this] {
    QMenu* m = form_->Menueleiste->Menue("mfenster");
    emit m->aboutToShow();
    static const QRegularExpression eintrag(QStringLiteral("^&\\d+ "));
    std::vector<std::string> t;
    for (const QAction* a : m->actions())
      if (eintrag.match(a->text()).hasMatch()) t.push_back(a->text().toStdString());
    return t;
  };
  const auto erwarteteEintraege = [](const std::vector<QMdiSubWindow*>& r) {
    std::vector<std::string> t;
    for (std::size_t i = 0; i < r.size(); ++i)
      t.push_back(QStringLiteral("&%1 %2").arg(i + 1).arg(r[i]->windowTitle()).toStdString());
    return t;
  };
  const auto aufgeraeumt = [] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  };

  enum class Weg { Dialog, LetzteDatei, Wirkon, Neu };
  const struct {
    const char* name;
    Weg weg;
    std::vector<std::string> titel;
  } faelle[] = {
      {"open dialog", Weg::Dialog, {"Neu 1", "Neu 2"}},
      {"recent entry", Weg::LetzteDatei, {"Neu 1", "Neu 2"}},
      {"the model editor's call", Weg::Wirkon, {"Neu 1", "Neu 2"}},
      {"new", Weg::Neu, {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The previous project: what is open, and one window more.
    Fenster("Alt");
    std::vector<QPointer<QWidget>> alte;
    for (QMdiSubWindow* sub : mdi->subWindowList()) {
      alte.emplace_back(sub);
      alte.emplace_back(sub->widget());
    }
    form_->Projektpfad = platform::files::join(ordner_, "alt.prj");
    ProjektGeaendert = false;
    ui::Script::clear();
    switch (f.weg) {
      case Weg::Dialog:
        QTimer::singleShot(0, form_.get(), [this] {
          ASSERT_TRUE(qubtest::waitFor([] { return Oeffnenform && Oeffnenform->isVisible(); }));
          Oeffnenform->Dateiauswahl->OrdnerSetzen(ordner_);
          Oeffnenform->edatei->setText(QStringLiteral("neu.prj"));
          Oeffnenform->boeffnen->click();
          // Not taken: the case fails instead of waiting for ever.
          if (Oeffnenform->isVisible()) Oeffnenform->reject();
        });
        Ausloesen("moeffnen");
        break;
      case Weg::LetzteDatei:
        ListeSetzen({neu});
        Ausloesen("mdatei1");
        break;
      case Weg::Wirkon:
        // The model editor starts a second program with the project, which hands it over.
        EinstellungSpeichern("Zu ladendes Projekt", neu + " /WIRKON");
        form_->WMProjektLaden();
        // It opens after the answer to the second start.
        ASSERT_TRUE(
            qubtest::waitFor([this] { return !form_->Lauf().Vorgemerkt("Projekt laden"); }));
        break;
      case Weg::Neu:
        ui::Script::queueAnswer(ui::IDYES);
        Ausloesen("mneu");
        break;
    }
    aufgeraeumt();
    EXPECT_EQ(Boxen().size(), f.weg == Weg::Neu ? 1u : 0u);
    EXPECT_EQ(form_->Projektpfad, f.weg == Weg::Neu ? "" : neu);
    EXPECT_EQ(titel(), f.titel);
    for (std::size_t i = 0; i < alte.size(); ++i) EXPECT_TRUE(alte[i].isNull()) << i;
    std::vector<QMdiSubWindow*> r = rahmen();
    EXPECT_EQ(mdi->subWindowList(QMdiArea::CreationOrder).toVector(),
              QVector<QMdiSubWindow*>(r.begin(), r.end()));
    EXPECT_EQ(mdi->viewport()->findChildren<QMdiSubWindow*>().size(), r.size());
    EXPECT_EQ(fenstermenue(), erwarteteEintraege(r));
    if (r.empty()) continue;

    // Closing a child leaves the other new one, active, and brings nothing back.
    r.front()->close();
    aufgeraeumt();
    r = rahmen();
    ASSERT_EQ(r.size(), f.titel.size() - 1);
    EXPECT_EQ(mdi->subWindowList(QMdiArea::CreationOrder).toVector(),
              QVector<QMdiSubWindow*>(r.begin(), r.end()));
    EXPECT_EQ(mdi->currentSubWindow(), r.front());
    EXPECT_EQ(fenstermenue(), erwarteteEintraege(r));
  }
}

// With buffered painting an opened window shows its elements at once, before any paint event:
// its work bitmap is made again once the read is over.
TEST_F(Projektbefehle, OpenedWindowShowsItsElements) {
  form_->Bildzwischenspeicher = true;
  form_->AusgabefensterListe.AlleEntfernen();
  Tgedit* f = Fenster("Rechteck");
  auto el = ElementartErzeugen(etRechteck, {20, 20}, {120, 90}, 0, 0x0000FF, false, f);
  ASSERT_TRUE(el);
  el->Name = "R";
  f->Ablauf().Elemente.Hinzufuegen(el.release());
  ListeSetzen({Projekt("rechteck.prj")});
  Ausloesen("mdatei1");
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  f = form_->AusgabefensterListe.ElementAls<Tgedit>(0);
  EXPECT_EQ(f->pixel(60, 50), 0x0000FFu);
}

// Outside edit mode too; painted directly a window shows no picture.
TEST_F(Projektbefehle, OpenedBufferedWindowShowsItsPicture) {
  form_->Bildzwischenspeicher = true;
  Editiermodus = false;
  form_->AusgabefensterListe.AlleEntfernen();
  Bild(Fenster("Bild"), qRgb(0, 128, 255));
  ListeSetzen({Projekt("bild.prj")});
  Ausloesen("mdatei1");
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  EXPECT_EQ(form_->AusgabefensterListe.ElementAls<Tgedit>(0)->pixel(5, 5),
            platform::gdi::fromQRgb(qRgb(0, 128, 255)));
}

// A read activates every window in turn with the menu bar held back; at its end every item and
// tool button stands as a fresh alignment with the model leaves it.
TEST_F(Projektbefehle, ReadLeavesItemsAndButtonsInLineWithTheModel) {
  form_->AusgabefensterListe.AlleEntfernen();
  for (const char* titel : {"A", "B", "C"}) Fenster(titel);
  const std::string pfad = Projekt("drei.prj");
  form_->AusgabefensterListe.AlleEntfernen();
  QApplication::processEvents();
  const auto zustand = [this] {
    std::vector<std::string> z;
    for (const QAction* a : form_->findChildren<QAction*>())
      z.push_back(a->objectName().toStdString() + (a->isEnabled() ? " an" : " aus") +
                  (a->isChecked() ? " x" : "") + (a->isVisible() ? "" : " verborgen") + " " +
                  a->text().toStdString());
    for (const QAbstractButton* b : form_->findChildren<QAbstractButton*>())
      z.push_back(b->objectName().toStdString() + (b->isEnabled() ? " an" : " aus") +
                  (b->isChecked() ? " x" : "") + (b->isDown() ? " unten" : ""));
    return z;
  };
  const auto leer = zustand();
  ASSERT_EQ(ProjektdateiLesen(*form_, pfad, true), 1);
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 3);
  const auto geoeffnet = zustand();
  EXPECT_NE(geoeffnet, leer);
  form_->Menueleiste->Abgleichen();
  EXPECT_EQ(zustand(), geoeffnet);
}

// The copies that save writes and open reads lie apart from the windows' picture files.
TEST_F(Projektbefehle, AProjectNamedLikeAWindowPictureKeepsThePicture) {
  Tgedit* f = form_->AusgabefensterListe.ElementAls<Tgedit>(0);
  Bild(f, qRgb(200, 0, 0));
  const std::string bild = Bilddateiname(0, ".tmp");
  const std::string gepackt = qubtest::lesen(bild);
  SpeichernAntworten({"bild0.prj"});
  Ausloesen("mspeichernunter");
  const std::string pfad = platform::files::join(ordner_, "bild0.prj");
  ASSERT_EQ(form_->Projektpfad, pfad);
  EXPECT_EQ(qubtest::lesen(bild), gepackt);

  ui::Script::queueAnswer(ui::IDYES);
  Ausloesen("mneu");
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 0);
  Ausloesen("mdatei1");
  ASSERT_EQ(form_->Projektpfad, pfad);
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  f = form_->AusgabefensterListe.ElementAls<Tgedit>(0);
  EXPECT_EQ(qubtest::lesen(Bilddateiname(f->Fensternummer, ".tmp")), gepackt);
  EXPECT_EQ(f->Ablauf().Hintergrundbild.pixel(5, 5), qRgb(200, 0, 0));
}

TEST_F(Projektbefehle, SaveAsksAboutOtherVersions) {
  struct Fall {
    const char* name;
    double version;
    int antwort;  // 0: no question
    bool geschrieben;
    int dialoge;
  };
  const Fall faelle[] = {
      {"older", 4.93, 0, true, 0},
      {"newer, yes", 5.0, ui::IDYES, true, 0},
      {"newer, no", 5.0, ui::IDNO, false, 1},
      {"newer, cancel", 5.0, ui::IDCANCEL, false, 0},
      {"2.4, yes", 2.4, ui::IDYES, true, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string pfad = platform::files::join(ordner_, "version.prj");
    ASSERT_TRUE(platform::files::writeFileAtomic(pfad, "alt"));
    form_->Projektpfad = pfad;
    Projektdateiversion = f.version;
    ProjektGeaendert = true;
    ui::Script::clear();
    speicherdialoge_ = 0;
    if (f.antwort) ui::Script::queueAnswer(f.antwort);
    if (f.dialoge) SpeichernAntworten({""});
    Ausloesen("mspeichern");
    std::vector<std::string> fragen;
    if (f.version == 5.0)
      fragen.push_back(
          "Diese Datei hat QUBRA 5.00-Format. Durch Überschreiben können Optionen der neuen "
          "Version verloren- gehen. Dennoch überschreiben?");
    if (f.version == 2.4)
      fragen.push_back(
          "Diese Datei hat QUBRA 2.40-Format. Durch Überschrieben kann QUBRA 2.40 sie nicht mehr "
          "laden. Dennoch überschreiben?");
    EXPECT_EQ(Boxen(), fragen);
    EXPECT_EQ(qubtest::lesen(pfad) != "alt", f.geschrieben);
    EXPECT_EQ(ProjektGeaendert, !f.geschrieben);
    EXPECT_EQ(speicherdialoge_, f.dialoge);
  }
}

// Closing the main window with changes saves through the same command: a cancelled save as keeps
// the program open, a written project lets it close.
TEST_F(Projektbefehle, ClosingWithChangesSavesThroughTheCommand) {
  const std::string pfad = platform::files::join(ordner_, "schliessen.prj");
  ASSERT_TRUE(platform::files::writeFileAtomic(pfad, "alt"));
  Projektdateiversion = Programmversion().toDouble();
  ProjektGeaendert = true;
  ui::Script::queueAnswer(ui::IDYES);
  SpeichernAntworten({""});
  EXPECT_FALSE(form_->FormCloseQuery());
  EXPECT_EQ(speicherdialoge_, 1);
  EXPECT_TRUE(ProjektGeaendert);

  form_->Projektpfad = pfad;
  ui::Script::clear();
  ui::Script::queueAnswer(ui::IDYES);
  EXPECT_TRUE(form_->FormCloseQuery());
  EXPECT_NE(qubtest::lesen(pfad), "alt");
  EXPECT_FALSE(ProjektGeaendert);
  EXPECT_EQ(speicherdialoge_, 1);
}

// A save failing half-way keeps the old file and offers save as; cancelling that leaves the
// project modified, and the open that asked for the save does not go on.
TEST_F(Projektbefehle, FailedSaveKeepsTheFileAndOffersSaveAs) {
  SpeichernAntworten({"voll.prj"});
  Ausloesen("mspeichernunter");
  const std::string a = platform::files::join(ordner_, "voll.prj");
  ASSERT_EQ(form_->Projektpfad, a);
  const std::string vorher = qubtest::lesen(a);
  const std::string anderes = Projekt("anderes.prj");
  const std::string kNichtGespeichert =
      "Das Projekt kann nicht gespeichert werden, weil nicht genügend Platz vorhanden oder der "
      "Datenträger nicht beschreibbar ist!";
  const std::string kFrage = "Wollen Sie die Änderungen des aktuellen Projektes speichern ?";
  const struct {
    const char* name;
    const char* punkt;
    std::vector<std::string> boxen;
  } faelle[] = {
      {"save", "mspeichern", {kNichtGespeichert}},
      {"yes to the question of open", "mdatei1", {kFrage, kNichtGespeichert}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    form_->Projektpfad = a;
    ListeSetzen({anderes});
    ProjektGeaendert = true;
    ui::Script::clear();
    ui::Script::queueAnswer(ui::IDYES);
    speicherdialoge_ = 0;
    SpeichernAntworten({""});
    qubtest::MitDateigrenze(static_cast<rlim_t>(vorher.size() / 2), [&] {
      Ausloesen(f.punkt);
      return 0;
    });
    EXPECT_EQ(qubtest::lesen(a), vorher);
    EXPECT_EQ(Boxen(), f.boxen);
    EXPECT_EQ(speicherdialoge_, 1);
    EXPECT_TRUE(ProjektGeaendert);
    EXPECT_EQ(form_->Projektpfad, a);
    EXPECT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  }
}

// A project from a CD (0444 in a 0555 folder), read through a copy in the temp folder's folder of
// project copies that is the program's own: its save fails only at the project itself, with the
// one box of that and save-as, which writes it into the teacher's folder under its name; another
// project of that name, opened later, is saved in place. No copy stays behind. (The settings file
// stays root's in this case: network mode writes nothing to it.)
TEST_F(Projektbefehle, AProjectFromACdIsSavedElsewhereAndOneOfItsNameInPlace) {
  const std::string cd = qubtest::makeTempDir("cd"), andere = qubtest::makeTempDir("andere");
  const std::string vonCd = cd + "/pa.prj", anderes = andere + "/pa.prj";
  ASSERT_EQ(ProjektdateiSchreiben(*form_, vonCd, true), 1);
  ASSERT_EQ(ProjektdateiSchreiben(*form_, anderes, true), 1);
  const qubtest::Schreibschutz schutz({cd, vonCd});
  const qubtest::AlsKonto konto({Tempverzeichnis, ordner_, andere});
  Netzversion = true;
  const std::string kopien = Tempverzeichnis + "/" + kProjektkopieordner;

  befehle_->OeffnenAusUebergabe(vonCd);
  EXPECT_EQ(form_->Projektpfad, vonCd);
  EXPECT_TRUE(fs::is_empty(kopien));
  ui::Script::clear();
  // A second showing, which only a failed save-as brings, is cancelled.
  SpeichernAntworten({"pa.prj", ""});
  befehle_->mspeichernClick();
  EXPECT_EQ(Boxen(), std::vector<std::string>{"Das Projekt kann nicht gespeichert werden, weil "
                                              "nicht genügend Platz vorhanden oder der "
                                              "Datenträger nicht beschreibbar ist!"});
  const std::string eigenes = platform::files::join(ordner_, "pa.prj");
  EXPECT_EQ(form_->Projektpfad, eigenes);
  EXPECT_GE(DateiversionLesen(eigenes), 2.5);
  EXPECT_EQ(speicherdialoge_, 1);

  befehle_->OeffnenAusUebergabe(anderes);
  EXPECT_EQ(form_->Projektpfad, anderes);
  ui::Script::clear();
  const ino_t vorher = qubtest::rechteVon(anderes).inode;
  speicherdialoge_ = 0;
  SpeichernAntworten({""});
  befehle_->mspeichernClick();
  EXPECT_TRUE(Boxen().empty()) << Boxen().front();
  EXPECT_NE(qubtest::rechteVon(anderes).inode, vorher);
  EXPECT_EQ(speicherdialoge_, 0);
  EXPECT_TRUE(fs::is_empty(kopien));
}

// A read-only copy of the project's name that an older run left in the folder of project copies
// blocks neither the open nor the save.
TEST_F(Projektbefehle, AReadOnlyCopyLeftByAnOlderRunBlocksNoSave) {
  const std::string pfad = Projekt("pa.prj");
  const std::string kopien = Tempverzeichnis + "/" + kProjektkopieordner;
  ASSERT_TRUE(fs::create_directories(kopien));
  qubtest::writeFile(kopien + "/pa.tmp", "ein altes Projekt");
  const qubtest::Schreibschutz alt({kopien + "/pa.tmp"});
  const qubtest::AlsKonto konto({Tempverzeichnis, ordner_});
  Netzversion = true;
  ui::Script::clear();
  befehle_->OeffnenAusUebergabe(pfad);
  EXPECT_EQ(form_->Projektpfad, pfad);
  const ino_t vorher = qubtest::rechteVon(pfad).inode;
  // Save-as, which only a failed save brings, is cancelled.
  SpeichernAntworten({""});
  befehle_->mspeichernClick();
  EXPECT_TRUE(Boxen().empty()) << Boxen().front();
  EXPECT_NE(qubtest::rechteVon(pfad).inode, vorher);
  EXPECT_EQ(speicherdialoge_, 0);
  EXPECT_TRUE(fs::is_empty(kopien));
}

// A confirmed target whose write fails half-way stays as it was; the writer reports it and the
// dialog comes again.
TEST_F(Projektbefehle, ConfirmedSaveAsFailingHalfWayKeepsTheOldFile) {
  const std::size_t groesse = qubtest::lesen(Projekt("mass.prj")).size();
  const std::string ziel = platform::files::join(ordner_, "ziel.prj");
  ASSERT_TRUE(platform::files::writeFileAtomic(ziel, "altes Projekt"));
  ProjektGeaendert = true;
  ui::Script::queueAnswer(ui::IDYES);  // overwrite
  SpeichernAntworten({"ziel.prj", ""});
  qubtest::Meldungsprotokoll meldungen;
  qubtest::MitDateigrenze(static_cast<rlim_t>(groesse / 2), [&] {
    Ausloesen("mspeichernunter");
    return 0;
  });
  EXPECT_EQ(qubtest::lesen(ziel), "altes Projekt");
  // The writer has said why; only the overwrite question is the dialog's.
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(Boxen()[0], "Die Datei \"" + ziel + "\" existiert bereits. Überschreiben?");
  ASSERT_EQ(meldungen.meldungen().size(), 1u);
  EXPECT_EQ(meldungen.meldungen()[0].art, Meldungsart::Fehler);
  // The message names the file the user chose, not the copy written on the way.
  const std::string& text = meldungen.meldungen()[0].text;
  EXPECT_EQ(text.rfind("Die Datei " + ziel + " konnte nicht geschrieben werden", 0), 0u) << text;
  EXPECT_EQ(text.find(Tempverzeichnis), std::string::npos) << text;
  EXPECT_EQ(speicherdialoge_, 2);
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_TRUE(form_->Projektpfad.empty());
  EXPECT_EQ(form_->LetzteDateienAnzahl, 0);
}

// The file system tells names apart by case: save as "fall.prj" beside "Fall.prj" writes that
// new file without asking and leaves the other one byte for byte; the caption and the recent list
// name the file written. Only the file of exactly the chosen name is asked about and replaced.
TEST_F(Projektbefehle, SaveAsWritesTheNameAsWritten) {
  struct Fall {
    const char* vorhanden;  // the other project in the folder
    const char* eingabe;    // typed into the save-as dialog
    const char* datei;      // the file that must hold the saved project
    bool frage;
  };
  const Fall faelle[] = {
      {"Fall.prj", "fall.prj", "fall.prj", false},
      {"Fall.prj", "fall", "fall.prj", false},
      {"FALL.PRJ", "Fall.PRJ", "Fall.prj", false},
      {"fall.prj", "fall.prj", "fall.prj", true},
  };
  int nummer = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.vorhanden) + " / " + f.eingabe);
    ordner_ = qubtest::makeTempDir("kurs" + std::to_string(++nummer));
    const std::string anderes = platform::files::join(ordner_, f.vorhanden);
    qubtest::writeFile(anderes, "anderes Projekt");
    const std::string ziel = platform::files::join(ordner_, f.datei);
    form_->Projektpfad.clear();
    ListeSetzen({});
    ProjektGeaendert = true;
    ui::Script::clear();
    // Taken only if the question comes.
    ui::Script::queueAnswer(ui::IDYES);
    SpeichernAntworten({f.eingabe});
    Ausloesen("mspeichernunter");
    EXPECT_EQ(Boxen(), f.frage ? std::vector<std::string>{"Die Datei \"" + ziel +
                                                          "\" existiert bereits. Überschreiben?"}
                               : std::vector<std::string>{});
    if (!f.frage) {
      EXPECT_EQ(qubtest::lesen(anderes), "anderes Projekt");
    }
    EXPECT_GE(DateiversionLesen(ziel), 2.5);
    std::vector<std::string> dateien;
    for (const auto& e : fs::directory_iterator(ordner_))
      dateien.push_back(e.path().filename().string());
    std::sort(dateien.begin(), dateien.end());
    std::vector<std::string> erwartet{f.vorhanden, f.datei};
    if (f.frage) erwartet.pop_back();
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(dateien, erwartet);
    EXPECT_FALSE(ProjektGeaendert);
    EXPECT_EQ(form_->Projektpfad, ziel);
    EXPECT_EQ(form_->LetzteDateien[1], ziel);
    EXPECT_TRUE(form_->windowTitle().contains(QString::fromStdString(f.datei)))
        << form_->windowTitle().toStdString();
  }
}

// A project shared in a class folder (0664, the class's group) keeps its rights when it is saved
// over, in place or through save as, also under the common umask 022; it is replaced whole, not
// rewritten in place.
TEST_F(Projektbefehle, SavingOverASharedProjectKeepsItsModeAndGroup) {
  const qubtest::Umaske umaske(022);
  for (const char* punkt : {"mspeichern", "mspeichernunter"}) {
    SCOPED_TRACE(punkt);
    const std::string pfad = platform::files::join(ordner_, "geteilt.prj");
    ASSERT_TRUE(platform::files::writeFileAtomic(pfad, "altes Projekt"));
    const qubtest::Rechte vorher = qubtest::gemeinsamMachen(pfad);
    form_->Projektpfad = pfad;
    form_->Projektdateiname = "geteilt.prj";
    ProjektGeaendert = true;
    ui::Script::clear();
    if (std::string_view(punkt) == "mspeichernunter") {
      ui::Script::queueAnswer(ui::IDYES);  // overwrite
      SpeichernAntworten({"geteilt.prj"});
    }
    Ausloesen(punkt);
    EXPECT_FALSE(ProjektGeaendert);
    EXPECT_EQ(qubtest::lesen(pfad).find("altes Projekt"), std::string::npos);
    const qubtest::Rechte nachher = qubtest::rechteVon(pfad);
    EXPECT_EQ(nachher.modus, 0664u);
    EXPECT_EQ(nachher.gruppe, vorher.gruppe);
    EXPECT_NE(nachher.inode, vorher.inode);
  }
}

// Without a compiler an immediate-start save cannot make its core program: the box, no file.
TEST_F(Projektbefehle, ImmediateStartSaveWithoutCompilerSaysSo) {
  const struct {
    const char* punkt;
    const char* box;
  } faelle[] = {
      {"mMitKernspeichernunter",
       "Compilierung des Kernprogramms nicht möglich, da kein Compiler vorhanden ist!"},
      {"mspeichern",
       "Das Kernprogramm konnte nicht compiliert werden! Das Projekt wurde deswegen nicht "
       "gespeichert."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.punkt);
    const std::string pfad = platform::files::join(ordner_, "ohne.prj");
    ASSERT_TRUE(platform::files::writeFileAtomic(pfad, "alt"));
    form_->Projektpfad = pfad;
    form_->Sofortstartmodus = 2;
    Ablaufmodus = 255;
    CompilerVorhanden = false;
    ProjektGeaendert = true;
    ui::Script::clear();
    speicherdialoge_ = 0;
    Ausloesen(f.punkt);
    EXPECT_EQ(Boxen(), std::vector<std::string>{f.box});
    EXPECT_EQ(speicherdialoge_, 0);
    EXPECT_EQ(qubtest::lesen(pfad), "alt");
    EXPECT_TRUE(ProjektGeaendert);
  }
}

// Start values with a formula cannot be edited in the immediate-start mode: the question, whose
// Yes opens them, No saves anyway and Cancel does nothing.
TEST_F(Projektbefehle, ImmediateStartSaveAsksAboutFormulaStartValues) {
  const std::string frage =
      "Die Startwerte enthalten neben reinen Zahlen auch Formeln und/oder Variablenbezüge. Zum "
      "Bearbeiten der Startwerte im Sofortstart-Modus sind allerdings nur Zahlen erlaubt. "
      "Startwerte jetzt ändern?";
  const auto zeile = [](const std::string& name, const std::string& wert) {
    std::string z = name;
    z.resize(160, ' ');
    z += wert;
    z.resize(200, ' ');
    return z + "\r\n";
  };
  const struct {
    const char* name;
    const char* punkt;
    const char* wert;
    int antwort;  // 0: no question
    int startwerte;
    bool geschrieben;
    int dialoge;
  } faelle[] = {
      {"save, yes", "mspeichern", "2*g", ui::IDYES, 1, false, 0},
      {"save, no", "mspeichern", "2*g", ui::IDNO, 0, true, 0},
      {"save, cancel", "mspeichern", "2*g", ui::IDCANCEL, 0, false, 0},
      {"save, numbers", "mspeichern", "9.81", 0, 0, true, 0},
      {"save as, yes", "mMitKernspeichernunter", "g", ui::IDYES, 1, false, 0},
      {"save as, no", "mMitKernspeichernunter", "g", ui::IDNO, 0, false, 1},
      {"save as, cancel", "mMitKernspeichernunter", "g", ui::IDCANCEL, 0, false, 0},
      {"save as, numbers", "mMitKernspeichernunter", "1000", 0, 0, false, 1},
  };
  int startwerte = 0;
  QObject::connect(form_->Menueleiste->Aktion("mstartwerte"), &QAction::triggered, form_.get(),
                   [&startwerte] { ++startwerte; });
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string pfad = platform::files::join(ordner_, "formel.prj");
    ASSERT_TRUE(platform::files::writeFileAtomic(pfad, "alt"));
    ASSERT_TRUE(platform::files::writeFileAtomic(PfadKernExe,
                                                 "\x7F"
                                                 "ELF kern"));
    ASSERT_TRUE(
        platform::files::writeFileAtomic(PfadVarDat, zeile("g", "9.81") + zeile("h", f.wert)));
    form_->Projektpfad = pfad;
    form_->Sofortstartmodus = 2;
    Ablaufmodus = 2;
    Projektdateiversion = Programmversion().toDouble();
    ProjektGeaendert = true;
    ui::Script::clear();
    if (f.antwort) ui::Script::queueAnswer(f.antwort);
    speicherdialoge_ = 0;
    startwerte = 0;
    if (f.dialoge) SpeichernAntworten({""});
    Ausloesen(f.punkt);
    EXPECT_EQ(Boxen(), f.antwort ? std::vector<std::string>{frage} : std::vector<std::string>{});
    EXPECT_EQ(startwerte, f.startwerte);
    EXPECT_EQ(qubtest::lesen(pfad) != "alt", f.geschrieben);
    EXPECT_EQ(speicherdialoge_, f.dialoge);
    if (form_->Startwertefenster) form_->Startwertefenster->close();
  }
}

// An immediate-start project saved with its compiled core program opens in the immediate-start
// mode and runs.
TEST_F(Projektbefehle, ImmediateStartProjectOpensRunning) {
  if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
  const coreprogram::Zeilen programm = {"n = 1", "Ausgabe(n)"};
  coreprogram::zeilenSchreiben(PfadTempPkp, programm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
  coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"n"}));
  coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"n"}));
  Ablaufmodus = 255;
  SpeichernAntworten({"!sofort.prj"});
  Ausloesen("mMitKernspeichernunter");
  const std::string pfad = platform::files::join(ordner_, "sofort.prj");
  ASSERT_EQ(form_->Projektpfad, pfad) << qubtest::lesen(PfadTErr);
  EXPECT_EQ(form_->Sofortstartmodus, 2);

  ui::Script::queueAnswer(ui::IDYES);
  Ausloesen("mneu");
  ASSERT_TRUE(form_->Projektpfad.empty());
  ASSERT_EQ(form_->Sofortstartmodus, 255);
  const std::string leer = Projekt("leer.prj");
  Ausloesen("mdatei1");
  EXPECT_EQ(form_->Projektpfad, pfad);
  EXPECT_FALSE(form_->Entwicklungsmodus);
  EXPECT_EQ(Ablaufmodus, Startmodus);
  ASSERT_TRUE(qubtest::waitFor([] { return KernFenster != 0; }, 30000));

  // Opening another project while the core program runs ends that first.
  ASSERT_TRUE(form_->Lauf().KernLaeuft);
  ListeSetzen({leer});
  Ausloesen("mDatei1_runtime");
  EXPECT_EQ(form_->Projektpfad, leer);
  EXPECT_FALSE(form_->Lauf().KernLaeuft);
  EXPECT_TRUE(form_->Entwicklungsmodus);
  EXPECT_TRUE(qubtest::waitFor([] { return KernFenster == 0; }, 10000));
}

// A core program that does not compile: the compiler's report, and nothing is saved.
TEST_F(Projektbefehle, ImmediateStartSaveWithAFailingCompileSavesNothing) {
  if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
  const coreprogram::Zeilen fehlerhaft = {"n = 1", "y = sqrt(n, 2)", "Ausgabe(n)"};
  const std::string kNichtCompiliert =
      "Das Kernprogramm konnte nicht compiliert werden! Das Projekt wurde deswegen nicht "
      "gespeichert.";
  for (const char* punkt : {"mMitKernspeichernunter", "mspeichern"}) {
    SCOPED_TRACE(punkt);
    coreprogram::zeilenSchreiben(PfadTempPkp, fehlerhaft);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(fehlerhaft));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"n", "y"}));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit({"n", "y"}));
    const std::string pfad = platform::files::join(ordner_, "fehler.prj");
    ASSERT_TRUE(platform::files::writeFileAtomic(pfad, "alt"));
    form_->Projektpfad = pfad;
    form_->Sofortstartmodus = 2;
    Ablaufmodus = 255;
    ProjektGeaendert = true;
    ui::Script::clear();
    speicherdialoge_ = 0;
    Ausloesen(punkt);
    EXPECT_EQ(speicherdialoge_, 0);
    EXPECT_EQ(qubtest::lesen(pfad), "alt");
    EXPECT_EQ(Ablaufmodus, 255);
    EXPECT_TRUE(ProjektGeaendert);
    // The compiler's report comes first; "&Speichern" adds why it saved nothing.
    ASSERT_FALSE(Boxen().empty());
    EXPECT_NE(Boxen().front(), kNichtCompiliert);
    EXPECT_EQ(Boxen().back() == kNichtCompiliert, std::string(punkt) == "mspeichern");
  }
}

}  // namespace
}  // namespace qubra
