// A teacher's day through the real programs: the main window bound as the program binds it, in
// the test process; core programs compiled by fpc; the multimeter simulator on a terminal; a
// second qubra that hands a project over. The teacher types a falling body with friction and a
// slider, lets the program create the missing slider, adds a graph and a pointer instrument
// through the menus and their dialogs, and runs it; measures with a COM device and replays;
// saves, reopens and saves again; saves for immediate start and prints the running window.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/messages/qtpump.h"
#include "platform/process/winexec.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/devicedialog.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/qubraeingebegeraet.h"
#include "qubra/dialogs/feigengraph.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/schieber.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/projektbefehlsanbindung.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/output/instrumentdialoge.h"
#include "qubra/output/zeigerinstrument.h"
#include "qubra/project/fspeichern.h"
#include "qubra/project/modulbefehle.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/main/multimeter.h"
#include "tests/support/testenv.h"
#include "tests/support/zelleneditor.h"
#include "tests/wirkon/programm/wirkonprozess.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/core/visobj.h"
#include "wirkon/files/files.h"
#include "wirkon/symbols/formelmuster.h"
#include "wirkon/symbols/funktion.h"
#include "wirkon/symbols/konstant.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/symbolklassen.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace ui = platform::ui;
using qubtest::lesen;

// The falling body with friction as the teacher types it: the friction factor from a slider,
// held for the run-control button before the first step and after the twentieth.
const std::vector<std::string> kFallMitReibung = {
    "t = 0",
    "v = 0",
    "dt = 0.1",
    "repeat until ablauf_start",
    "for i = 1 to 40 do",
    "begin",
    "k = schieber(k)",
    "v = v + (9.81 - k * v / 10) * dt",
    "t = t + dt",
    "Ausgabe(t, v, k)",
    "if i = 20 then repeat until ablauf_start",
    "end",
};

// Waits for the instrument's first reading, then outputs every reading until it is stopped.
const std::vector<std::string> kMessen = {
    "Seriell(2, 'DMM')",    "Vorb_Seriell(2, 1)", "n = 0",       "repeat",
    "w = Mes_W_Seriell(2)", "until w > 0",        "repeat",      "n = n + 1",
    "w = Mes_W_Seriell(2)", "Ausgabe(n, w)",      "until false",
};

// The run of that program computed here: t, v and k of each step for the slider's value of
// each step.
std::vector<std::vector<double>> FallErwartet(const std::vector<double>& k) {
  std::vector<std::vector<double>> r;
  double t = 0, v = 0;
  for (double ki : k) {
    v = v + (9.81 - ki * v / 10) * 0.1;
    t = t + 0.1;
    r.push_back({t, v, ki});
  }
  return r;
}

// The falling body as a diagram of the model editor, saved as a document: the friction factor k
// a slider constant, the acceleration a = 9.81 - k * v / 10 and the stock v that grows by a * dt,
// from t = 0 in steps of 0.1 to 3.
void FallAlsDokument(const std::string& pfad) {
  namespace core = wirkon::core;
  namespace sym = wirkon::symbols;
  [[maybe_unused]] static const bool registriert = [] {
    core::VisobjKlassenRegistrieren();
    sym::SymbolklassenRegistrieren();
    wirkon::boxes::BoxesKlassenRegistrieren();
    return true;
  }();
  wirkon::files::TWKN_File w;
  w.Objekte = std::make_unique<core::TListeVisuellerObjekte>();
  int n = 0;
  auto symbol = [&](core::TObjektart art, const char* name) {
    ++n;
    auto neu = sym::NeuesSymbol(art, nullptr, n, {120 * n, 80}, core::sgKlein);
    neu->Name = name;
    neu->Zustand = core::szGueltig;
    neu->Farbindex = 1;
    core::TSymbol* roh = neu.get();
    w.Objekte->Einfuegen(std::move(neu));
    return roh;
  };
  auto* k = static_cast<sym::TKonstante*>(symbol(core::oaKonstante, "k"));
  k->Formel = "Schieber(k)";
  k->Wertart = sym::waSchieber;
  auto* a = static_cast<sym::TFunktionsGroesse*>(symbol(core::oaFunktionsgroesse, "a"));
  a->Formel = "9.81 - k * v / 10";
  auto* v = static_cast<sym::TSammelGroesse*>(symbol(core::oaSammelgroesse, "v"));
  v->AbgeleiteterName = "dv";
  v->Formel = "a * dt";
  v->Startwert = "0";
  v->Wertart = sym::waZahl;
  for (auto [von, nach] : {std::pair<core::TSymbol*, core::TSymbol*>{k, a}, {v, a}, {a, v}}) {
    auto pfeil = std::make_unique<core::TPfeil>(von, core::sgKlein, nullptr, von->Mittelpunkt());
    pfeil->ZielSetzen(nach);
    w.Objekte->Einfuegen(std::move(pfeil));
  }
  w.Optionen.dtSetzen("0.1");
  w.Optionen.tEndeSetzen("3");
  w.Vorbereiten(pfad, 5);
  w.Speichern();
  ASSERT_EQ(w.Status(), wirkon::files::dsOk);
}

// The names in the first output statement of a program text.
std::vector<std::string> Ausgabenamen(const std::string& text) {
  std::vector<std::string> namen;
  const auto a = text.find("Ausgabe(");
  if (a == std::string::npos) return namen;
  const auto e = text.find(')', a);
  std::string name;
  for (char c : text.substr(a + 8, e - a - 8)) {
    if (c == ',') {
      namen.push_back(name);
      name.clear();
    } else if (c != ' ') {
      name += c;
    }
  }
  namen.push_back(name);
  return namen;
}

// Ends a program the test started when the test leaves it running (a failed step).
class Prozesswache {
 public:
  explicit Prozesswache(std::optional<platform::process::Process>& p) : p_(p) {}
  ~Prozesswache() {
    if (p_ && p_->running()) p_->kill();
  }
  Prozesswache(const Prozesswache&) = delete;
  Prozesswache& operator=(const Prozesswache&) = delete;

 private:
  std::optional<platform::process::Process>& p_;
};

// Runs `bedienen` on the modal dialog of type D once it shows (made before whatever opens it;
// serves one showing).
template <class D>
class Modalbedienung {
 public:
  explicit Modalbedienung(std::function<void(D&)> bedienen) : bedienen_(std::move(bedienen)) {
    warten_.setInterval(0);
    QObject::connect(&warten_, &QTimer::timeout, &warten_, [this] {
      auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      warten_.stop();
      gelaufen_ = true;
      bedienen_(*d);
    });
    warten_.start();
  }
  bool gelaufen() const { return gelaufen_; }

 private:
  std::function<void(D&)> bedienen_;
  QTimer warten_;
  bool gelaufen_ = false;
};

class Lehrertag : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
    ui::Script::activate();
    ui::Script::clear();
    ui::FileDialogScript::clear();
    qubtest::laufumgebungEinrichten();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::attachToQtEventLoop();
    werte_ = std::make_unique<TAusgabeWerte>(true);
    verzeichnis_ = std::make_unique<TAusgabeWerte>(false);
    Ausgabewerte = werte_.get();
    Ausgabeverzeichnis = verzeichnis_.get();
    Aufrufparameter.argumente = {"/S"};
    form_ = std::make_unique<Tqubraform>();
    // As the program binds its parts.
    ProgrammteileAnbinden(*form_);
    ModulbefehleAnbinden(*form_, [this] { return form_->Projektpfad; });
    ProjektbefehleVerbinden(*form_);
    form_->resize(1000, 760);
    form_->show();
    ASSERT_TRUE(qubtest::waitFor([&] { return form_->ErsteAktivierungErledigt; }));
    ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
    ordner_ = qubtest::makeTempDir("projekte");
    form_->Projektverzeichnis = ordner_;
  }
  void TearDown() override {
    unsetenv("QUBRA_COM2");
    unsetenv("QUBRA_DRUCKDATEI");
    if (form_ && form_->KernProzess && form_->KernProzess->running()) form_->KernProzess->kill();
    if (Speichernform && Speichernform->isVisible()) Speichernform->reject();
    form_.reset();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::detachFromQtEventLoop();
    Ausgabewerte = Ausgabeverzeichnis = nullptr;
    ui::Script::clear();
    ui::Script::deactivate();
  }

  void Ausloesen(const char* punkt) {
    QAction* a = form_->Menueleiste->Aktion(punkt);
    ASSERT_NE(a, nullptr) << punkt;
    ASSERT_TRUE(a->isEnabled()) << punkt;
    a->trigger();
  }
  static std::vector<std::string> Boxen() {
    std::vector<std::string> t;
    for (const ui::BoxRecord& b : ui::Script::boxes()) t.push_back(b.text.toStdString());
    return t;
  }
  static std::string Log() { return lesen(Tempverzeichnis + "/kern.log") + lesen(PfadTErr); }
  Tgedit* Fenster() const { return dynamic_cast<Tgedit*>(form_->AusgabefensterListe.Element(0)); }
  // The output window becomes the active child, as a click into it makes it.
  void FensterAktivieren() {
    Tgedit* f = Fenster();
    ASSERT_NE(f, nullptr);
    for (QMdiSubWindow* s : form_->mdiArea()->subWindowList())
      if (s->widget() == f || s->isAncestorOf(f)) form_->mdiArea()->setActiveSubWindow(s);
    ASSERT_TRUE(qubtest::waitFor([&] { return form_->AktivesAusgabefenster == 0; }));
  }
  template <class T>
  T* Element() const {
    Tgedit* f = Fenster();
    if (!f) return nullptr;
    for (int i = 0; i < f->Elemente().Anzahl(); ++i)
      if (auto* e = dynamic_cast<T*>(f->Elemente().Element(i))) return e;
    return nullptr;
  }

  // Types the program into the program editor line by line and closes it with OK; the missing
  // slider is offered and created.
  void ProgrammTippen(const std::vector<std::string>& programm, const char* schieber) {
    Ausloesen("mProgrammeditor");
    auto* e = dynamic_cast<TEditorfenster*>(form_->Editorfenster.data());
    ASSERT_NE(e, nullptr);
    for (const std::string& z : programm) {
      QTest::keyClicks(e->Text(0), QString::fromStdString(z));
      QTest::keyClick(e->Text(0), Qt::Key_Return);
    }
    ASSERT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
    e->findChild<QPushButton*>("bOK")->click();
    ASSERT_TRUE(qubtest::waitFor([&] { return form_->Editorfenster.isNull(); }));
    if (!schieber) {
      EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
      return;
    }
    EXPECT_EQ(Boxen(),
              std::vector<std::string>{
                  std::string("Für folgende Variablen waren keine Schieber definiert: ") +
                  schieber + ". Bitte die Eigenschaften der neu erstellten Schieber überprüfen!"});
    ui::Script::clear();
    auto* s = Element<TSchieber>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Variable, schieber);
    EXPECT_EQ(s->Name, std::string("Schieber_") + schieber);
    ASSERT_TRUE(s->Leiste);
    EXPECT_TRUE(s->Leiste->isVisible());
  }

  // Enters the limits of the variables in the range-limits window (F7) and confirms it.
  void GrenzenEintragen(const std::vector<std::vector<const char*>>& grenzen) {
    Ausloesen("mbereichsgrenzen");
    Tbereichsgrenzen* b = nullptr;
    ASSERT_TRUE(qubtest::waitFor([&] { return (b = BereichsgrenzenfensterVon(*form_)); }));
    for (const auto& g : grenzen) {
      int zeile = -1;
      for (int r = 0; r < b->sggrenzen->rowCount(); ++r)
        if (b->sggrenzen->item(r, 0) && b->sggrenzen->item(r, 0)->text().trimmed() == g[0])
          zeile = r;
      ASSERT_GE(zeile, 0) << g[0];
      for (int spalte : {3, 4}) {
        QLineEdit* e = qubtest::zellenEditor(b->sggrenzen, zeile, spalte);
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, g[spalte - 2]);
      }
    }
    b->bOK->click();
    ASSERT_TRUE(qubtest::waitFor([&] { return !BereichsgrenzenfensterVon(*form_); }));
    EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
  }

  // "Graphendarstellung" from the menu: one curve of `y` over `x` in red.
  TGraphenfenster* GraphAnlegen(const char* x, const char* y) {
    FensterAktivieren();
    Ausloesen("mGraphendarstellung");
    Tgrapheneigenschaftenform* d = Grapheneigenschaftenform(*form_);
    EXPECT_TRUE(d && d->isVisible());
    if (!d || !d->isVisible()) return nullptr;
    d->bneu->click();
    d->cx->setCurrentIndex(d->cx->findText(QString::fromLatin1(x)));
    d->cy->setCurrentIndex(d->cy->findText(QString::fromLatin1(y)));
    EXPECT_EQ(d->cx->currentText(), x);
    EXPECT_EQ(d->cy->currentText(), y);
    d->cfarbe->setCurrentIndex(3);
    emit d->cfarbe->activated(3);
    d->bok->click();
    EXPECT_FALSE(d->isVisible());
    auto* g = Element<TGraphenfenster>();
    EXPECT_NE(g, nullptr);
    if (g) {
      EXPECT_EQ(g->Zuweisungen[1].Aktiv, 1);
    }
    return g;
  }

  // "Zeigerinstrument" from the menu, showing `variable`.
  TZeigerinstrument* ZeigerAnlegen(const char* variable) {
    FensterAktivieren();
    Modalbedienung<Tdlg_zeigerinstrument> bedienung([&](Tdlg_zeigerinstrument& d) {
      const int i = d.cid_gr_varliste->findText(QString::fromLatin1(variable));
      EXPECT_GE(i, 0);
      d.cid_gr_varliste->setCurrentIndex(i);
      d.bok->click();
      if (d.isVisible()) d.reject();
    });
    Ausloesen("mZeigerinstrument");
    EXPECT_TRUE(bedienung.gelaufen());
    auto* z = Element<TZeigerinstrument>();
    EXPECT_NE(z, nullptr);
    if (z) {
      EXPECT_EQ(z->Variable, variable);
    }
    return z;
  }

  // The falling body typed, its slider created, limits entered, graph and pointer made.
  void FallEinrichten() {
    ProgrammTippen(kFallMitReibung, "k");
    GrenzenEintragen({{"t", "0", "4"}, {"v", "0", "20"}, {"k", "0", "10"}});
    graph_ = GraphAnlegen("t", "v");
    zeiger_ = ZeigerAnlegen("v");
    schieber_ = Element<TSchieber>();
    ASSERT_TRUE(graph_ && zeiger_ && schieber_);
  }

  // "Serielle &Geräte definieren...": a new instrument "DMM" at 19200 baud, 8 data bits, asked
  // with "D?" every 20 ms.
  void GeraetDefinieren() {
    int zeilen = -1;
    Modalbedienung<TQubraEingebegeraetForm> liste([&](TQubraEingebegeraetForm& l) {
      Modalbedienung<TDeviceDialog> neu([](TDeviceDialog& d) {
        QTest::keyClicks(d.EAlias, "DMM");
        QTest::keyClicks(d.ESendekommando, "D?");
        d.EAbfrageintervall->setText("20");
        d.CBBaudrate->setCurrentText("19200");
        d.CBDatenbits->setCurrentText("8");
        d.OKBtn->click();
        if (d.isVisible()) d.reject();
      });
      l.NeuBtn->click();
      EXPECT_TRUE(neu.gelaufen());
      zeilen = l.Liste->topLevelItemCount();
      if (zeilen == 1) {
        EXPECT_EQ(l.Liste->topLevelItem(0)->text(0), "DMM");
      }
      l.SchliessenBtn->click();
    });
    Ausloesen("mSerielleGeraetedefinieren");
    ASSERT_TRUE(liste.gelaufen());
    EXPECT_EQ(zeilen, 1);
    const auto d = GeraetLesen("DMM");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Korrekt);
    EXPECT_EQ(d->Definition.Sendekommando, "D?");
    EXPECT_EQ(Baudraten[static_cast<std::size_t>(d->Definition.Baudrate)], 19200);
  }

  // "Speichern unter" (or with the core program, `punkt`) into the projects' folder; a leading
  // "!" in the name asks for immediate start.
  void SpeichernUnter(const char* punkt, std::string name) {
    const bool sofort = name.front() == '!';
    if (sofort) name.erase(0, 1);
    Modalbedienung<Tspeichernform> bedienung([&](Tspeichernform& d) {
      // The teacher goes to the folder of the day's projects.
      d.Dateiauswahl->OrdnerSetzen(ordner_);
      d.edatei->setText(QString::fromStdString(name));
      if (sofort) d.cruntime->setChecked(true);
      d.bspeichern->click();
      if (d.isVisible()) d.reject();  // refused: the step fails below instead of hanging
    });
    Ausloesen(punkt);
    ASSERT_TRUE(bedienung.gelaufen());
    ASSERT_EQ(form_->Projektpfad, files::join(ordner_, name)) << Boxen().size() << Log();
    EXPECT_FALSE(ProjektGeaendert);
  }
  // "Neu" with everything deleted: no project, no window.
  void Schliessen() {
    ui::Script::clear();
    ui::Script::queueAnswer(ui::IDYES);
    Ausloesen("mneu");
    EXPECT_EQ(Boxen(), std::vector<std::string>{"Wollen Sie tatsächlich alle Daten löschen ?"});
    ui::Script::clear();
    ASSERT_TRUE(form_->Projektpfad.empty());
    ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 0);
  }
  // A second qubra started with the project hands it over to this main window and ends.
  void UeberZweitesQubraOeffnen(const std::string& projekt) {
    platform::process::StartOptions o;
    o.outputFile = qubtest::scratchDir() + "/zweites-qubra.txt";
    auto zweites =
        platform::process::start(files::join(Programmverzeichnis, "qubra"), {"/S", projekt}, o);
    ASSERT_TRUE(zweites);
    const Prozesswache wache(zweites);
    ASSERT_TRUE(qubtest::waitFor([&] { return !zweites->running(); }, 20000));
    EXPECT_EQ(zweites->wait(0), 0) << lesen(o.outputFile);
    ASSERT_TRUE(qubtest::waitFor([&] { return form_->Projektpfad == projekt; }))
        << lesen(o.outputFile);
  }

  // Waits until the program holds for the run-control button with this hint.
  bool Wartet(const char* hinweis) {
    return qubtest::waitFor([&] { return form_->bstart->toolTip() == QString::fromUtf8(hinweis); },
                            60000);
  }
  bool LaufZuEnde() {
    return qubtest::waitFor([&] { return !form_->KernLaeuft && !form_->KernProzess; }, 60000);
  }
  // Pixels of the colour inside the graph's rectangle of the window's picture.
  int GraphPixel(TFarbe farbe) {
    const QImage& bild = Fenster()->Ablauf().Arbeitsbitmap;
    int n = 0;
    for (int y = graph_->P1.y; y <= graph_->P2.y && y < bild.height(); ++y)
      for (int x = graph_->P1.x; x <= graph_->P2.x && x < bild.width(); ++x)
        if (platform::gdi::fromQRgb(bild.pixel(x, y)) == farbe) ++n;
    return n;
  }
  // The values file's rows against the computed run, from row `ab` on.
  static void ZeilenPruefen(const std::vector<std::vector<double>>& erwartet, std::size_t ab = 0) {
    const auto zeilen = qubtest::werteZeilen(3);
    ASSERT_EQ(zeilen.size(), erwartet.size());
    for (std::size_t i = ab; i < zeilen.size(); ++i)
      for (int s = 0; s < 3; ++s)
        ASSERT_NEAR(zeilen[i][s + 1], erwartet[i][s], 1e-6) << "step " << i + 1 << " column " << s;
  }

  std::unique_ptr<TAusgabeWerte> werte_, verzeichnis_;
  std::unique_ptr<Tqubraform> form_;
  std::string ordner_;
  TGraphenfenster* graph_ = nullptr;
  TZeigerinstrument* zeiger_ = nullptr;
  TSchieber* schieber_ = nullptr;
};

// Typed, completed through menus and dialogs, run in mode Modell: while the program holds for
// the run-control button its glyph alternates; the slider moved in the hold changes the rest of
// the run, and the values file, the graph and the pointer follow.
TEST_F(Lehrertag, FallMitReibungImModell) {
  FallEinrichten();
  if (HasFatalFailure()) return;
  const TFarbe rot = PalettenFarbe(3);
  const int leer = GraphPixel(rot);

  Ausloesen("mstart_modell");
  ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
  // The glyph alternates while the program holds: two pictures, each seen again.
  std::vector<QImage> bilder;
  int wechsel = 0;
  ASSERT_TRUE(qubtest::waitFor([&] {
    const QImage b = form_->bstart->icon().pixmap(16, 16).toImage();
    if (bilder.empty() || b != bilder.back()) {
      bilder.push_back(b);
      ++wechsel;
    }
    return wechsel >= 4;
  }));
  EXPECT_NE(bilder[0], bilder[1]);
  EXPECT_EQ(bilder[0], bilder[2]);
  EXPECT_EQ(bilder[1], bilder[3]);
  EXPECT_TRUE(qubtest::werteZeilen(3).empty());

  // The button: twenty steps with the slider at rest.
  QTest::mouseClick(form_->bstart, Qt::LeftButton);
  ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
  std::vector<double> k(20, 0.0);
  ZeilenPruefen(FallErwartet(k));
  const auto haelfte = FallErwartet(k);
  EXPECT_NEAR(zeiger_->LetzterWert.toDouble(), haelfte.back()[1], 1e-6);
  EXPECT_NEAR(graph_->Zuweisungen[1].XVorher, haelfte.back()[0], 1e-6);
  EXPECT_NEAR(graph_->Zuweisungen[1].YVorher, haelfte.back()[1], 1e-6);
  const int halb = GraphPixel(rot);
  EXPECT_GT(halb, leer + 20);

  // The slider to its end: friction 10 for the rest.
  schieber_->Leiste->setFocus();
  QTest::keyClick(schieber_->Leiste, Qt::Key_End);
  EXPECT_EQ(schieber_->WertAusLeiste(), 10);
  QTest::mouseClick(form_->bstart, Qt::LeftButton);
  ASSERT_TRUE(LaufZuEnde()) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
  k.resize(40, 10.0);
  const auto ganz = FallErwartet(k);
  ZeilenPruefen(ganz);
  EXPECT_NEAR(zeiger_->LetzterWert.toDouble(), ganz.back()[1], 1e-6);
  EXPECT_NEAR(graph_->Zuweisungen[1].YVorher, ganz.back()[1], 1e-6);
  EXPECT_GT(GraphPixel(rot), halb + 20);
}

// A COM instrument defined in its dialog measures in mode Original against the simulator until
// the stop button; Reproduktion then gives the recorded values again, in order.
TEST_F(Lehrertag, MessgeraetOriginalUndReproduktion) {
  GeraetDefinieren();
  if (HasFatalFailure()) return;
  std::string pfad;
  auto sim = qubtest::Multimeter(pfad);
  ASSERT_TRUE(sim);
  const Prozesswache wache(sim);
  setenv("QUBRA_COM2", pfad.c_str(), 1);
  ProgrammTippen(kMessen, nullptr);
  if (HasFatalFailure()) return;

  Ausloesen("mstart_original");
  ASSERT_TRUE(qubtest::waitFor([] { return qubtest::werteZeilen(2).size() >= 30; }, 60000))
      << Log();
  QTest::mouseClick(form_->bstop, Qt::LeftButton);
  ASSERT_TRUE(LaufZuEnde()) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
  EXPECT_FALSE(ComGeraete[2]);  // closed at the end of the run
  const auto original = qubtest::werteZeilen(2);
  ASSERT_GE(original.size(), 30u);
  // Readings of the simulator ("<n>,25 V"), never falling.
  for (std::size_t i = 0; i < original.size(); ++i) {
    EXPECT_EQ(original[i][1], i + 1.0);
    EXPECT_GE(original[i][2], 1.25);
    if (i > 0) {
      EXPECT_GE(original[i][2], original[i - 1][2]);
    }
  }
  EXPECT_GT(original.back()[2], original.front()[2]);

  // Without the instrument: the recording.
  unsetenv("QUBRA_COM2");
  Ausloesen("mstart_reproduktion");
  ASSERT_TRUE(
      qubtest::waitFor([&] { return qubtest::werteZeilen(2).size() >= original.size(); }, 60000))
      << Log();
  QTest::mouseClick(form_->bstop, Qt::LeftButton);
  ASSERT_TRUE(LaufZuEnde()) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
  EXPECT_EQ(Ablaufmodus, 2);
  const auto wieder = qubtest::werteZeilen(2);
  ASSERT_GE(wieder.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) ASSERT_EQ(wieder[i], original[i]) << i;
}

// Saved, closed, opened again by a second qubra, saved again: the same bytes, with the slider,
// graph and pointer back. Saved for immediate start and reopened, it starts by itself in the
// runtime menus and prints its window.
TEST_F(Lehrertag, SpeichernOeffnenSofortstartDrucken) {
  FallEinrichten();
  if (HasFatalFailure()) return;
  SpeichernUnter("mspeichernunter", "tag.prj");
  if (HasFatalFailure()) return;
  const std::string tag = files::join(ordner_, "tag.prj");
  const std::string bytes = lesen(tag);
  ASSERT_FALSE(bytes.empty());
  Schliessen();
  if (HasFatalFailure()) return;

  UeberZweitesQubraOeffnen(tag);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  ASSERT_TRUE(Element<TSchieber>() && Element<TGraphenfenster>() && Element<TZeigerinstrument>());
  EXPECT_EQ(Element<TSchieber>()->Variable, "k");
  EXPECT_EQ(Element<TZeigerinstrument>()->Variable, "v");
  const TGraphenzuweisung& kurve = Element<TGraphenfenster>()->Zuweisungen[1];
  EXPECT_EQ(kurve.Aktiv, 1);
  EXPECT_EQ(kurve.XName, "t");
  EXPECT_EQ(kurve.YName, "v");
  SpeichernUnter("mspeichernunter", "wieder.prj");
  if (HasFatalFailure()) return;
  const std::string wieder = lesen(files::join(ordner_, "wieder.prj"));
  EXPECT_EQ(wieder.size(), bytes.size());
  EXPECT_TRUE(wieder == bytes);

  // For immediate start: compiled first and carried in the project.
  SpeichernUnter("mMitKernspeichernunter", "!sofort.prj");
  if (HasFatalFailure()) return;
  EXPECT_EQ(form_->Sofortstartmodus, 2);
  Schliessen();
  if (HasFatalFailure()) return;
  ui::Script::clear();
  Ausloesen("mdatei1");
  ASSERT_EQ(form_->Projektpfad, files::join(ordner_, "sofort.prj"));
  EXPECT_FALSE(form_->Entwicklungsmodus);
  ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
  // The carried kern.exe is kept for the next save but never run: the start compiled the
  // project's own text, which holds for the program that was saved.
  EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];

  const std::string pdf = qubtest::makeTempDir("druck") + "/fenster.pdf";
  setenv("QUBRA_DRUCKDATEI", pdf.c_str(), 1);
  FensterAktivieren();
  ui::Script::clear();
  Ausloesen("mDrucken_runtime");
  EXPECT_EQ(Boxen(), std::vector<std::string>{
                         "Soll das aktive Ausgabefenster \"" +
                         form_->mdiArea()->currentSubWindow()->windowTitle().toStdString() +
                         "\" gedruckt werden?"});
  EXPECT_EQ(lesen(pdf).substr(0, 5), "%PDF-");

  // It runs: twenty steps with the slider at rest, as typed.
  QTest::mouseClick(form_->bstart, Qt::LeftButton);
  ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
  ZeilenPruefen(FallErwartet(std::vector<double>(20, 0.0)));
  QTest::mouseClick(form_->bstop, Qt::LeftButton);
  ASSERT_TRUE(LaufZuEnde()) << Log();
}

// The same model drawn in the model editor: the real wirkon hands it over through its menu item,
// the main window creates its slider, and a run in mode Modell gives the typed program's values
// (the editor's program outputs before it integrates: one row more, at t = 0).
TEST_F(Lehrertag, WirkonUebergibtDasModell) {
  const std::string dokument = qubtest::makeTempDir("modelle") + "/fall.wkn";
  FallAlsDokument(dokument);
  if (HasFatalFailure()) return;
  const std::string ordner = qubtest::makeProgramFolder("wirkonprog", {"wirkon", "wirkon.png"});
  qubtest::Wirkonprozess wirkon(ordner + "/wirkon", {dokument});
  const Prozesswache wache(wirkon.prozess);
  ASSERT_NE(wirkon.rahmen, 0);
  wirkon.Menue("&Erzeugen und Transfer");
  TSchieber* s = nullptr;
  ASSERT_TRUE(qubtest::waitFor([&] { return (s = Element<TSchieber>()) != nullptr; }, 20000))
      << lesen(std::getenv("QUB_UI_LOG"));
  EXPECT_EQ(s->Variable, "k");
  EXPECT_EQ(Boxen(), std::vector<std::string>{"Für folgende Variablen waren keine Schieber "
                                              "definiert: k. Bitte die Eigenschaften der neu "
                                              "erstellten Schieber überprüfen!"});
  ui::Script::clear();
  const std::string programm = lesen(PfadTempPkp);
  EXPECT_EQ(programm, lesen(Tempverzeichnis + "/Wirkon.txt"));
  const auto namen = Ausgabenamen(programm);
  const auto spalte = [&](const char* name) {
    return static_cast<std::size_t>(std::find(namen.begin(), namen.end(), name) - namen.begin());
  };
  ASSERT_LT(spalte("t"), namen.size()) << programm;
  ASSERT_LT(spalte("v"), namen.size()) << programm;

  // Friction 3: thirty clicks near the bar's far end, each a step of 0.1 (in edit mode the
  // window takes the keys).
  const QRect r = s->Leiste->rect();
  for (int i = 0; i < 30; ++i)
    QTest::mouseClick(s->Leiste, Qt::LeftButton, {}, QPoint(r.width() - 20, r.height() / 2));
  ASSERT_EQ(s->WertAusLeiste(), 3);

  FensterAktivieren();
  Ausloesen("mstart_modell");
  const auto getippt = FallErwartet(std::vector<double>(20, 3.0));
  const int breite = static_cast<int>(namen.size());
  ASSERT_TRUE(
      qubtest::waitFor([&] { return qubtest::werteZeilen(breite).size() > getippt.size(); }, 60000))
      << Log();
  ASSERT_TRUE(LaufZuEnde()) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
  const auto zeilen = qubtest::werteZeilen(breite);
  ASSERT_GE(zeilen.size(), getippt.size() + 1);
  EXPECT_EQ(zeilen[0][spalte("t") + 1], 0);
  EXPECT_EQ(zeilen[0][spalte("v") + 1], 0);
  for (std::size_t i = 0; i < getippt.size(); ++i) {
    EXPECT_NEAR(zeilen[i + 1][spalte("t") + 1], getippt[i][0], 1e-6) << i;
    EXPECT_NEAR(zeilen[i + 1][spalte("v") + 1], getippt[i][1], 1e-6) << i;
  }
  ::kill(wirkon.prozess->pid(), SIGTERM);
  EXPECT_EQ(wirkon.Ende(), 0);
}

// A long session: mode switches, a paused and single-stepped run stopped, a paused run left
// behind by "Neu" and the project opened again from the recent list, a compile error, a run
// stepped to its end. Every run after each of them brings all its rows.
TEST_F(Lehrertag, EveryRunOfALongSessionBringsItsRows) {
  FallEinrichten();
  if (HasFatalFailure()) return;
  // A whole run: the button at the start and after step 20.
  auto lauf = [&](const char* punkt, const char* nach) {
    SCOPED_TRACE(nach);
    ui::Script::clear();
    Ausloesen(punkt);
    ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
    QTest::mouseClick(form_->bstart, Qt::LeftButton);
    ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
    QTest::mouseClick(form_->bstart, Qt::LeftButton);
    ASSERT_TRUE(LaufZuEnde()) << Log();
    EXPECT_TRUE(ui::Script::boxes().empty()) << Boxen()[0];
    EXPECT_EQ(qubtest::werteZeilen(3).size(), 40u) << Log();
  };
  // A run paused after step 20 and moved on by single steps until a row has come (a step
  // held for the button may take one of them).
  auto angehalten = [&] {
    ui::Script::clear();
    Ausloesen("mstart_original");
    ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
    QTest::mouseClick(form_->bstart, Qt::LeftButton);
    ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
    QTest::mouseClick(form_->bstart, Qt::LeftButton);
    QTest::mouseClick(form_->bpause, Qt::LeftButton);
    const std::size_t bisher = qubtest::werteZeilen(3).size();
    bool weiter = false;
    for (int schritt = 0; schritt < 3 && !weiter; ++schritt) {
      QTest::mouseClick(form_->beinzelschritt, Qt::LeftButton);
      weiter = qubtest::waitFor([&] { return qubtest::werteZeilen(3).size() > bisher; }, 2000);
    }
    ASSERT_TRUE(weiter) << Log();
    EXPECT_LT(qubtest::werteZeilen(3).size(), 40u);
    EXPECT_TRUE(form_->KernLaeuft);
  };
  lauf("mstart_original", "the first run");
  SpeichernUnter("mspeichernunter", "serie.prj");
  if (HasFatalFailure()) return;

  // To the immediate-start mode, which starts the project, and back.
  Ausloesen("mmodus");
  ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
  Ausloesen("mmodus_runtime");
  ASSERT_TRUE(LaufZuEnde()) << Log();
  ASSERT_TRUE(form_->Entwicklungsmodus);
  lauf("mstart_original", "mode switches");
  lauf("mstart_modell", "mode switches, another mode");

  angehalten();
  if (HasFatalFailure()) return;
  QTest::mouseClick(form_->bstop, Qt::LeftButton);
  ASSERT_TRUE(LaufZuEnde()) << Log();
  lauf("mstart_original", "a paused run stopped");

  // "Neu" leaves the paused run alone; opening the project again ends it.
  angehalten();
  if (HasFatalFailure()) return;
  Schliessen();
  if (HasFatalFailure()) return;
  Ausloesen("mdatei1");
  ASSERT_EQ(form_->Projektpfad, files::join(ordner_, "serie.prj"));
  ASSERT_TRUE(LaufZuEnde()) << Log();
  lauf("mstart_original", "a paused run, Neu and the recent list");

  // A compile error, then the program as it was.
  Ausloesen("mProgrammeditor");
  auto* e = dynamic_cast<TEditorfenster*>(form_->Editorfenster.data());
  ASSERT_NE(e, nullptr);
  const QString programm = e->Text(0)->toPlainText();
  e->Text(0)->setPlainText(programm + "\nx = = 1\n");
  e->findChild<QPushButton*>("bOK")->click();
  ASSERT_TRUE(qubtest::waitFor([&] { return form_->Editorfenster.isNull(); }));
  ui::Script::clear();
  Ausloesen("mstart_original");
  ASSERT_TRUE(qubtest::waitFor([&] { return !form_->Editorfenster.isNull(); }, 60000)) << Log();
  EXPECT_FALSE(form_->KernProzess);
  e = dynamic_cast<TEditorfenster*>(form_->Editorfenster.data());
  ASSERT_NE(e, nullptr);
  e->Text(0)->setPlainText(programm);
  e->findChild<QPushButton*>("bOK")->click();
  ASSERT_TRUE(qubtest::waitFor([&] { return form_->Editorfenster.isNull(); }));
  lauf("mstart_original", "a compile error");

  // Single steps to the end of the run.
  angehalten();
  if (HasFatalFailure()) return;
  // Steps only while the run lasts: a step given after its end would start the next run.
  ASSERT_TRUE(qubtest::waitFor(
      [&] {
        if (form_->KernLaeuft && form_->beinzelschritt->isEnabled())
          QTest::mouseClick(form_->beinzelschritt, Qt::LeftButton);
        return !form_->KernLaeuft && !form_->KernProzess;
      },
      60000))
      << Log();
  EXPECT_EQ(qubtest::werteZeilen(3).size(), 40u);
  lauf("mstart_original", "a run stepped to its end");
  lauf("mstart_modell", "a run stepped to its end, another mode");
}

}  // namespace
}  // namespace qubra
