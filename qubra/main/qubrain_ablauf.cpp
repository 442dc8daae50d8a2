// Run control of the main window: the start commands, the quick start, the poll of the
// compiler's report, the start and end of a run, stop, pause, single step, speed and the
// run-control button.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"
#include "platform/ui/eventloop.h"
#include "platform/ui/messagebox.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/main/ablaufsteuerung.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/menueleiste.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"
#include "qubra/main/tempordner.h"
#include "qubra/main/werkzeugsymbole.h"

namespace qubra {

namespace files = platform::files;
namespace process = platform::process;
namespace ui = platform::ui;

bool PollAktiv = false;

namespace {

// How long the main window waits for a core program to take the stop.
constexpr int Stopfrist = 2000;

const char* const kModusknopf[3] = {"boriginal", "bmodell", "breproduktion"};
const char* const kStartpunkt[3] = {"mstart_original", "mstart_modell", "mstart_reproduktion"};
const char* const kModusname[3] = {"Original", "Modell", "Reproduktion"};

QString qs(const std::string& s) { return QString::fromStdString(s); }

void hinweisSetzen(QWidget* w, const QString& hinweis) {
  if (!w) return;
  w->setToolTip(hinweis.section(QLatin1Char('|'), 0, 0));
  w->setStatusTip(hinweis.section(QLatin1Char('|'), 1));
}

void kopieren(const std::string& von, const std::string& nach) {
  const auto quelle = files::resolveExisting(von);
  if (!quelle) return;
  std::error_code ec;
  std::filesystem::copy_file(*quelle, files::resolveExisting(nach).value_or(nach),
                             std::filesystem::copy_options::overwrite_existing, ec);
}

// Bytes as the file holds them (the messages are CP1252 already).
void meldungSchreiben(const std::string& pfad, const std::string& text) {
  files::writeFileAtomic(pfad, text + "\r\n");
}

}  // namespace

// ---- Controls ----

void Tqubraform::AblaufsteuerungAufbauen() {
  auto* leiste = findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
  auto knopf = [&](QToolButton*& b, const char* name, const QString& hinweis, bool umschaltbar) {
    b = new QToolButton(leiste);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(umschaltbar);
    b->setText(hinweis.section(QLatin1Char('|'), 0, 0));
    b->setIcon(Werkzeugsymbol(name));  // the text stays as the tooltip
    hinweisSetzen(b, hinweis);
    leiste->addWidget(b);
  };
  knopf(boriginal, "boriginal", QStringLiteral("Modus: Original|"), true);
  knopf(breproduktion, "breproduktion", QStringLiteral("Modus: Reproduktion|"), true);
  knopf(bmodell, "bmodell", QStringLiteral("Modus: Modell|"), true);
  knopf(berneutstarten, "berneutstarten", QStringLiteral("Projekt aktivieren|"), false);
  knopf(bstart, "bstart", QStringLiteral("Ablauf-Steuerung|"), true);
  knopf(bpause, "bpause", QStringLiteral("Pause|"), true);
  knopf(beinzelschritt, "beinzelschritt", QStringLiteral("Einzelschritt|"), false);
  knopf(bstop, "bstop", QStringLiteral("Stop|"), false);
  auto* gruppe = new QButtonGroup(this);
  gruppe->setExclusive(true);
  for (QToolButton* b : {boriginal, breproduktion, bmodell}) gruppe->addButton(b);
  breproduktion->setChecked(true);

  sgeschwindigkeit = new QSlider(Qt::Horizontal, leiste);
  sgeschwindigkeit->setObjectName(QStringLiteral("sgeschwindigkeit"));
  sgeschwindigkeit->setRange(10, 30);
  sgeschwindigkeit->setValue(20);
  lfaktor = new QLabel(QStringLiteral("Faktor:"), leiste);
  lfaktor->setObjectName(QStringLiteral("lfaktor"));
  lgeschwindigkeit = new QLabel(qs(GeschwindigkeitText(20)), leiste);
  lgeschwindigkeit->setObjectName(QStringLiteral("lgeschwindigkeit"));
  leiste->addWidget(lfaktor);
  leiste->addWidget(sgeschwindigkeit);
  leiste->addWidget(lgeschwindigkeit);

  // The widgets toggle themselves; the menu state keeps what they show.
  auto verbinden = [this](QToolButton* b, auto befehl) {
    connect(b, &QToolButton::clicked, this, [this, b, befehl] {
      const std::string name = b->objectName().toStdString();
      if (b->isCheckable()) Menueleiste->Modell().Knopf(name).down = b->isChecked();
      (this->*befehl)();
    });
  };
  verbinden(boriginal, &Tqubraform::boriginalClick);
  verbinden(breproduktion, &Tqubraform::breproduktionClick);
  verbinden(bmodell, &Tqubraform::bmodellClick);
  verbinden(berneutstarten, &Tqubraform::mErneutstartenClick);
  verbinden(bstart, &Tqubraform::bstartClick);
  verbinden(bpause, &Tqubraform::bpauseClick);
  verbinden(beinzelschritt, &Tqubraform::beinzelschrittClick);
  verbinden(bstop, &Tqubraform::bstopClick);
  connect(sgeschwindigkeit, &QSlider::valueChanged, this, [this] { sgeschwindigkeitChange(); });

  auto menue = [this](const char* name, void (Tqubraform::*befehl)()) {
    connect(Menueleiste->Aktion(name), &QAction::triggered, this, [this, befehl] { (this->*befehl)(); });
  };
  menue("mstart_original", &Tqubraform::mstart_originalClick);
  menue("mstart_modell", &Tqubraform::mstart_modellClick);
  menue("mstart_reproduktion", &Tqubraform::mstart_reproduktionClick);
  menue("mErneutstarten", &Tqubraform::mErneutstartenClick);

  connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
  StopTimer = new QTimer(this);
  StopTimer->setInterval(Stopfrist);
  connect(StopTimer, &QTimer::timeout, this, [this] {
    // No answer to the stop: the core program is ended here.
    if (KernProzess && KernProzess->running()) KernProzess->kill();
    WMEndmess();
  });
  blinktimer = new QTimer(this);
  blinktimer->setInterval(300);
  connect(blinktimer, &QTimer::timeout, this, [this] { blinktimerTimer(); });
  prozesswaechter_ = new QTimer(this);
  prozesswaechter_->setInterval(250);
  connect(prozesswaechter_, &QTimer::timeout, this, [this] { ProzessPruefen(); });
}

bool Tqubraform::KnopfUnten(const char* name) const {
  const auto& knoepfe = Menueleiste->Modell().Knoepfe();
  const auto k = knoepfe.find(std::string_view(name));
  return k != knoepfe.end() && k->second.down;
}

void Tqubraform::KnopfSetzen(const char* name, bool unten) {
  Menueleiste->Modell().Knopf(name).down = unten;
  if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) {
    const QSignalBlocker sperre(b);
    if (b->isCheckable())
      b->setChecked(unten);
    else
      b->setDown(unten);
  }
}

void Tqubraform::KnopfFreigeben(const char* name, bool frei) {
  Menueleiste->Modell().Knopf(name).enabled = frei;
  if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(frei);
}

std::vector<TAusgabefensterAblauf*> Tqubraform::AblaufFenster() const {
  std::vector<TAusgabefensterAblauf*> r;
  for (int i = 0; i < AusgabefensterListe.Anzahl(); ++i)
    if (auto* f = dynamic_cast<TAusgabefensterAblauf*>(AusgabefensterListe.Element(i))) r.push_back(f);
  return r;
}

// ---- Start ----

void Tqubraform::Starten(int m) {
  if (m < 0 || m > 2) return;
  for (int i = 0; i < 3; ++i) KnopfSetzen(kModusknopf[i], i == m);
  if (Ablaufdienste.ElementuebersichtVerbergen) Ablaufdienste.ElementuebersichtVerbergen();
  if (m == 0 || m == 1) setEnabled(false);

  auto bestaetigen = [this](QWidget*& fenster) {
    auto* e = dynamic_cast<TEingabefenster*>(fenster);
    if (!e) return;
    e->OkDruecken();
    ui::processEventsUntil([&fenster] { return fenster == nullptr; }, 5000);
  };
  bestaetigen(Bereichsgrenzenfenster);
  bestaetigen(Startwertefenster);
  bestaetigen(Editorfenster);
  bestaetigen(Erweiterungsfenster);

  if (KernFenster != 0 || KernLaeuft) {
    LaufendenKernBeenden();
    UpdateMenuItems();
    if (KernFenster != 0) {
      setEnabled(true);
      return;
    }
  }

  KnopfFreigeben("berneutstarten", false);
  for (int i = 0; i < 3; ++i) {
    Menueleiste->Modell().Punkt(kStartpunkt[i]).enabled = false;
    KnopfFreigeben(kModusknopf[i], false);
  }
  Menueleiste->Abgleichen();
  StartAbgebrochen = false;
  kompilierungGestartet_ = false;

  if (m == 2) {
    EingabenUebernehmen();
    Geschwindigkeitsfaktor = platform::Real48::fromDouble(GeschwindigkeitsfaktorAus(sgeschwindigkeit->value()));
  }

  bool dateienBereit = false;
  if (!Schnellstart(m, dateienBereit)) {
    [&] {
      if (m == 0 || m == 1) {
        Statuszeile(0)->setText(qs("Kernprogramm wird umgesetzt, Ablauf als " + std::string(kModusname[m]) +
                                   " - Bitte warten..."));
        EingabenUebernehmen();
      }
      if (!KernprogrammdateienVorhanden()) {
        WarnungMelden(this, 0);
        setEnabled(true);
        return;
      }
      if (!KernEndenFragen()) {
        setEnabled(true);
        return;
      }
      if (m == 2)
        Statuszeile(0)->setText(QStringLiteral("Kernprogramm wird umgesetzt, Ablauf als Reproduktion - Bitte warten..."));
      SchieberNamenLesen();
      if (dateienBereit)
        for (TAusgabefensterAblauf* f : AblaufFenster()) {
          f->GraphenNeuerAbschnitt();
          f->LaeuftSetzen(false);
          f->StartAnzeigeVorbereiten();
        }
      Modusname = kModusname[m];
      Startmodus = static_cast<std::uint8_t>(m);
      if (Ablaufmodus == 255) {
        static const coreprogram::Kernvorlage vorlage;
        coreprogram::Generatorumgebung u;
        u.tempverzeichnis = Tempverzeichnis;
        u.vorlage = &vorlage;
        u.genaueFehlerbehandlung = GenaueFehlerbehandlung;
        u.meldungZeigen = [this](const coreprogram::Meldung& meldung) { GeneratormeldungZeigen(meldung); };
        u.compilerStarten = [this] {
          return TempdateienPruefen(this, true) && coreprogram::CompilerStarten(Tempverzeichnis);
        };
        kompilierungGestartet_ = coreprogram::KernprogrammUmsetzen(u, true);
        // Without a compile under way nothing would ever finish the start.
        if (!kompilierungGestartet_) {
          setEnabled(true);
          return;
        }
      }
      Ablaufmodus = static_cast<std::uint8_t>(m);
      QCoreApplication::processEvents();
      PollAktiv = false;
      timer_->start();
    }();
  }

  if (Startmodus != 255) Menueleiste->Modell().Punkt("mErneutstarten").enabled = true;
  if (Ablaufmodus == 255) Statuszeile(0)->clear();
  // A start that launched nothing and waits for nothing leaves the main window usable.
  if (!timer_->isActive() && !(KernProzess && KernProzess->running())) {
    setEnabled(true);
    UpdateMenuItems();
  }
  Menueleiste->Abgleichen();
}

void Tqubraform::GeneratormeldungZeigen(const coreprogram::Meldung& meldung) {
  setEnabled(true);
  if (meldung.ort.art == 'V') {
    if (Ablaufdienste.StartwerteOeffnen) Ablaufdienste.StartwerteOeffnen(meldung.ort.nummer);
  } else if (Ablaufdienste.EditorOeffnen) {
    Ablaufdienste.EditorOeffnen(meldung.ort.abschnitt != ' ');
  }
  ui::errorBox(this, qs(Programmtitel), qs(meldung.text));
}

bool Tqubraform::Schnellstart(int m, bool& dateienBereit) {
  ElementlisteSchreiben();
  if ((Ablaufdienste.DoppelteVariablenPruefen && !Ablaufdienste.DoppelteVariablenPruefen()) ||
      (Ablaufdienste.GeraeteVorbereiten && !Ablaufdienste.GeraeteVorbereiten(m))) {
    Ablaufmodus = 255;
    setEnabled(true);
    UpdateMenuItems();
    return true;
  }
  if (!files::existsIgnoreCase(PfadTempPkp)) {
    if (m == 0 && Ablaufdienste.GeraeteSchliessen) Ablaufdienste.GeraeteSchliessen();
    Ablaufmodus = 255;
    setEnabled(true);
    ui::errorBox(this, qs(Programmtitel),
                 QStringLiteral("Das Kernprogramm konnte nicht compiliert werden! Das Projekt kann "
                                "deswegen nicht gestartet werden."));
    UpdateMenuItems();
    return true;
  }
  dateienBereit = true;
  EingabenUebernehmen();
  if (m != Ablaufmodus) return false;
  if (Modusname.empty()) return false;
  if (!KernEndenFragen()) return true;
  QCoreApplication::processEvents();
  if (!files::existsIgnoreCase(PfadKernExe)) {
    setEnabled(true);
    return true;
  }
  SchieberNamenLesen();
  for (TAusgabefensterAblauf* f : AblaufFenster()) {
    f->GraphenNeuerAbschnitt();
    f->LaeuftSetzen(false);
    f->StartAnzeigeVorbereiten();
  }
  dateienBereit = false;
  Startmodus = static_cast<std::uint8_t>(m);
  if (KernExeStarten(m)) Ablaufmodus = static_cast<std::uint8_t>(m);
  return true;
}

void Tqubraform::TimerTimer() {
  if (StartAbgebrochen) {
    timer_->stop();
    return;
  }
  if (PollAktiv) return;
  PollAktiv = true;
  // Without a compile of its own the start reuses kern.exe at once: the report of the last
  // compile is gone with the end of the last run.
  if (!kompilierungGestartet_ || CompilerergebnisAuswerten()) {
    timer_->stop();
    setEnabled(true);
    activateWindow();
    if (Schiebertabelle[1].Element)
      for (TAusgabefensterAblauf* f : AblaufFenster()) f->SchieberFokussieren(Schiebertabelle[1].Element);
    if (KernExeStarten(Ablaufmodus)) QCoreApplication::processEvents();
  }
  PollAktiv = false;
}

bool Tqubraform::KernExeStarten(int modus) {
  if (!TempdateienPruefen(this, false)) return false;
  process::StartOptions o;
  o.outputFile = coreprogram::dateiIn(Tempverzeichnis, "kern.log");
  const std::string pfad = files::resolveExisting(PfadKernExe).value_or(PfadKernExe);
  auto p = process::start(pfad,
                          KernArgumente(handle_, modus, sgeschwindigkeit->value(), StartwerteSindZahlen(),
                                        CassyAutostart != 0),
                          o);
  if (!p) return false;
  KernProzess = std::move(*p);
  endeBehandelt_ = false;
  prozesswaechter_->start();
  return true;
}

void Tqubraform::ProzessPruefen() {
  if (!KernProzess) {
    prozesswaechter_->stop();
    return;
  }
  if (KernProzess->running()) return;
  KernProzess.reset();
  prozesswaechter_->stop();
  // A core program that is gone without its end message (killed, crashed) ends the run here.
  if (KernFenster != 0 || KernLaeuft) {
    WMEndmess();
  } else if (!timer_->isActive() && !isEnabled()) {
    setEnabled(true);
    UpdateMenuItems();
  }
}

bool Tqubraform::CompilerergebnisAuswerten() {
  const Compilerergebnis r = CompilerergebnisLesen(coreprogram::zeilenLesen(PfadTErr));
  if (r.stand == Compilerergebnis::Stand::Offen) return false;
  if (r.stand == Compilerergebnis::Stand::Fehlerfrei) return true;
  timer_->stop();
  setEnabled(true);
  auto zurEntwicklung = [this] {
    Ablaufmodus = 255;
    if (!Entwicklungsmodus && Ablaufdienste.ZumEntwicklungsModus) Ablaufdienste.ZumEntwicklungsModus();
  };
  const QString k = QString::number(r.zeile);
  switch (r.quelle) {
    case 'P':
      meldungSchreiben(PfadEditorMsg, r.meldung);
      zurEntwicklung();
      if (Ablaufdienste.EditorOeffnen) Ablaufdienste.EditorOeffnen(r.erweiterung);
      break;
    case 'R':
      meldungSchreiben(PfadRangeMsg, r.meldung);
      zurEntwicklung();
      if (Ablaufdienste.BereichsgrenzenOeffnen) Ablaufdienste.BereichsgrenzenOeffnen();
      if (r.zeile != 0)
        ui::errorBox(this, qs(Programmtitel),
                     QStringLiteral("Die %1. Zeile der Bereichsgrenzen ist fehlerhaft! Bitte korrigieren.").arg(k));
      break;
    case 'V':
      meldungSchreiben(PfadVarMsg, r.meldung);
      zurEntwicklung();
      if (Ablaufdienste.StartwerteOeffnen) Ablaufdienste.StartwerteOeffnen(r.zeile);
      ui::errorBox(this, qs(Programmtitel),
                   QStringLiteral("Der neue Wert in der %1. Zeile der Startwerte ist fehlerhaft! Bitte korrigieren.").arg(k));
      break;
    default:
      ui::errorBox(this, qs(Programmtitel), QStringLiteral("Es ist ein allgemeiner Fehler aufgetreten."));
      break;
  }
  if (r.modusnameLoeschen) Modusname.clear();
  return false;
}

void Tqubraform::EingabenUebernehmen() {
  auto ok = [](QWidget*& fenster, bool warten) {
    auto* e = dynamic_cast<TEingabefenster*>(fenster);
    if (!e) return;
    e->OkDruecken();
    if (warten) ui::processEventsUntil([&fenster] { return fenster == nullptr; }, 5000);
  };
  ok(Startwertefenster, false);
  ok(Bereichsgrenzenfenster, false);
  ok(Editorfenster, true);
  ok(Erweiterungsfenster, true);
  QDir::setCurrent(qs(Programmverzeichnis));
}

bool Tqubraform::KernEndenFragen() {
  if (KernFenster == 0) return true;
  if (ui::confirmBox(this, qs(Programmtitel),
                     QStringLiteral("Kernprogramm läuft noch. Soll es beendet werden, um ein neues zu starten?"),
                     ui::Buttons::YesNo) != ui::IDYES)
    return false;
  SofortBeendenSenden();
  KernFenster = 0;
  return true;
}

void Tqubraform::ElementlisteSchreiben() {
  std::vector<const TAusgabefensterAblauf*> fenster;
  for (TAusgabefensterAblauf* f : AblaufFenster()) fenster.push_back(f);
  coreprogram::zeilenSchreiben(coreprogram::dateiIn(Tempverzeichnis, "elemente.tmp"), ElementlisteZeilen(fenster));
}

void Tqubraform::SchieberNamenLesen() {
  for (auto& e : Schiebertabelle) e = {};
  const auto pwk = coreprogram::zeilenLesen(PfadTempPwk);
  if (!pwk) return;
  const auto namen = SchiebernamenAus(*pwk);
  for (int s = 1; s <= 20; ++s) Schiebertabelle[s].Name = namen[s - 1];
}

bool Tqubraform::SchieberPruefen() {
  for (auto& e : Schiebertabelle) e.Element = nullptr;
  const int index = AktivesAusgabefenster >= 0 ? AktivesAusgabefenster : AktuellesAusgabefenster;
  auto* aktiv = index >= 0 && index < AusgabefensterListe.Anzahl()
                    ? dynamic_cast<TAusgabefensterAblauf*>(AusgabefensterListe.Element(index))
                    : nullptr;
  // Without an output window there is nothing to bind and nothing to show.
  if (!aktiv) return true;
  for (const auto& [name, element] : aktiv->Schieberelemente())
    for (int s = 1; s <= 20; ++s)
      if (!Schiebertabelle[s].Name.empty() && platform::cp1252::equalsIgnoreCase(Schiebertabelle[s].Name, name))
        Schiebertabelle[s].Element = element;
  QString fehlende;
  for (int s = 1; s <= 20; ++s)
    if (!Schiebertabelle[s].Name.empty() && !Schiebertabelle[s].Element)
      fehlende += QStringLiteral(" \"%1\"  ").arg(qs(Schiebertabelle[s].Name));
  if (fehlende.isEmpty()) return true;
  return ui::messageBox(this, qs(Programmtitel),
                        QStringLiteral("Im aktuellen Ausgabefenster fehlen folgende Schieber: ") + fehlende +
                            QStringLiteral("\nBeim Programmlauf werden diese Schieber durch den Wert 0 ersetzt."),
                        ui::Buttons::OkCancel, ui::Icon::Error) == ui::IDOK;
}

void Tqubraform::SchieberFreigeben(bool laufknopfUnten) {
  if (ProjektwechselLaeuft) return;
  for (TAusgabefensterAblauf* f : AblaufFenster()) f->SchieberFreigeben(laufknopfUnten);
}

void Tqubraform::StartknopfPruefen() {
  const auto pwk = coreprogram::zeilenLesen(PfadTempPwk).value_or(Zeilen{});
  if (StartknopfDruecken(pwk)) {
    KernSenden(wm_kern_startknopf, 1);
    KnopfSetzen("bstart", true);
  } else {
    KnopfSetzen("bstart", false);
  }
  SchieberFreigeben(KnopfUnten("bstart"));
}

void Tqubraform::AblaufanzeigeSetzen(bool wert) {
  for (TAusgabefensterAblauf* f : AblaufFenster()) f->LaeuftSetzen(wert);
}

// ---- Start and end messages ----

void Tqubraform::WMStartmess(msg::WPARAM kernfenster) {
  Startzaehler = 0;
  endeBehandelt_ = false;
  for (TAusgabefensterAblauf* f : AblaufFenster()) f->ErstellungAbbrechen();
  KernFenster = kernfenster & 0xFFFF;
  const auto kern = static_cast<msg::HWND>(KernFenster);
  if (Ablaufmodus == 2) KernSenden(wm_kerngeschwindigkeit, static_cast<msg::WPARAM>(sgeschwindigkeit->value()));
  Statuszeile(0)->setText(qs("Start des Programmes als " + Modusname));
  if (Ausgabewerte) Ausgabewerte->NeuLaden();

  auto ablehnen = [&] {
    SendenMitFrist(kern, wm_terminateKern);
    KernFenster = 0;
    UpdateMenuItems();
    setEnabled(true);
  };
  bool weitergezaehlt = false;
  if (AblageRollierend && Ablagenummer >= 1) {
    weitergezaehlt = true;
    if (++Ablagenummer == 5) Ablagenummer = 1;
  }
  const bool mitDialog = AblagedialogZeigen && DateiVorhandenOderGesperrt(PfadValues) &&
                         DateiVorhandenOderGesperrt(PfadTempDwk) && DateiVorhandenOderGesperrt(PfadGrafDat);
  if (mitDialog) {
    const bool ok = !Ablaufdienste.StartdialogZeigen || Ablaufdienste.StartdialogZeigen();
    if (!ok || !SchieberPruefen()) {
      if (weitergezaehlt && --Ablagenummer == 0) Ablagenummer = 4;
      ablehnen();
      return;
    }
    GraphenZeichnen[0] = true;
    if (Ablagenummer >= 1 && Ablagenummer <= 4) {
      kopieren(PfadValues, PfadVal[Ablagenummer]);
      kopieren(PfadTempDw2, PfadDat[Ablagenummer]);
      kopieren(PfadGrafDat, PfadLst[Ablagenummer]);
    }
  } else {
    for (int i = 1; i <= 4; ++i) GraphenZeichnen[i] = false;
    if (!SchieberPruefen()) {
      ablehnen();
      return;
    }
    GraphenZeichnen[0] = true;
  }

  WerteDateiLeeren();
  WerteDateiFehlerGemeldet = false;
  for (TAusgabefensterAblauf* f : AblaufFenster()) f->GraphenNeuerAbschnitt();

  if (Ablaufmodus <= 2) Menueleiste->Modell().Punkt(kStartpunkt[Ablaufmodus]).enabled = true;
  if (!mitDialog && (Ablaufmodus == 0 || Ablaufmodus == 1)) {
    KnopfFreigeben("sgeschwindigkeit", false);
    lfaktor->setEnabled(false);
    lgeschwindigkeit->setEnabled(false);
  }

  KnopfFreigeben("bstart", true);
  StartknopfPruefen();
  for (const char* b : {"bpause", "bstop", "beinzelschritt"}) KnopfFreigeben(b, true);
  UpdateMenuItems();
  msg::postMessage(kern, wm_KernStarten, 0, 0);

  setEnabled(true);
  kopieren(PfadTempDwk, PfadTempDw2);
  if (ElementzeichnenAussetzen && Editiermodus) {
    for (TAusgabefensterAblauf* f : AblaufFenster()) f->FuerAblaufVorbereiten();
    ElementzeichnenAussetzen = false;
    Editiermodus = false;
  }

  Ausgabeanzahl = coreprogram::AusgabevariablenZaehlen(Tempverzeichnis);
  VorErstemStart = false;
  UpdateMenuItems();
  KernLaeuft = true;

  if (isMinimized()) {
    KnopfSetzen("bpause", true);
    KernSenden(wm_kernpause);
  }
}

void Tqubraform::WMEndmess() {
  endeBehandelt_ = true;
  StopTimer->stop();
  WMAblaufbuttonBlinken(2, 1);
  SchieberFreigeben(false);
  StartAbgebrochen = true;

  if (KernFenster != 0) {
    const auto kern = static_cast<msg::HWND>(KernFenster);
    KernFenster = 0;
    SendenMitFrist(kern, wm_terminateKern);
  }
  KernFenster = 0;
  if (Ablaufdienste.GeraeteSchliessen) Ablaufdienste.GeraeteSchliessen();

  if (!ProjektwechselLaeuft) {
    Editiermodus = false;
    for (TAusgabefensterAblauf* f : AblaufFenster()) f->EditiermodusVerlassen();
  }
  ProjektFrischGeladen = false;
  CompilerergebnisAuswerten();
  UpdateMenuItems();
  if (!ProjektwechselLaeuft && Ablaufdienste.BereichsgrenzenAutoskalieren) Ablaufdienste.BereichsgrenzenAutoskalieren();
  KernLaeuft = false;
  // The controls show the idle state.
  UpdateMenuItems();
  setEnabled(true);
}

// ---- Stop ----

bool Tqubraform::KernSenden(msg::UINT nachricht, msg::WPARAM w) {
  if (KernFenster == 0) return true;
  // A core program that never reads its messages must not hold the main window: after the
  // fallback time the main window goes on (its answer is dropped).
  msg::LRESULT ergebnis = 0;
  return msg::sendMessageTimeout(static_cast<msg::HWND>(KernFenster), nachricht, w, 0, Stopfrist,
                                 ergebnis);
}

void Tqubraform::SendenMitFrist(msg::HWND ziel, msg::UINT nachricht) {
  if (ziel == 0) return;
  msg::LRESULT ergebnis = 0;
  if (msg::sendMessageTimeout(ziel, nachricht, 0, 0, Stopfrist, ergebnis)) return;
  // Not taken within the fallback time: the core program hangs, so it is ended.
  if (KernProzess && KernProzess->running()) KernProzess->kill();
}

void Tqubraform::SofortBeendenSenden() {
  SendenMitFrist(static_cast<msg::HWND>(KernFenster), wm_fastterminateKern);
}

void Tqubraform::LaufendenKernBeenden() {
  if (KernFenster == 0) {
    // Nobody can answer: the run is over on this side.
    if (KernLaeuft) WMEndmess();
    return;
  }
  StopTimer->start();
  SofortBeendenSenden();
  ui::processEventsUntil([this] { return !KernLaeuft; }, Stopfrist + 1000);
  if (KernLaeuft || KernFenster != 0) WMEndmess();
}

void Tqubraform::bstopClick() {
  CassyDauermessung = false;
  KnopfSetzen("bpause", false);
  KnopfSetzen("bstop", false);
  LaufendenKernBeenden();
  UpdateMenuItems();
  KernFenster = 0;
}

void Tqubraform::mErneutstartenClick() {
  if (KernFenster != 0 || KernLaeuft) {
    LaufendenKernBeenden();
    UpdateMenuItems();
    if (KernFenster != 0) return;
  }
  for (int i = 0; i < 3; ++i)
    if (KnopfUnten(kModusknopf[i])) {
      Starten(i);
      return;
    }
}

void Tqubraform::ModusknopfClick(int m) {
  for (int i = 0; i < 3; ++i) KnopfSetzen(kModusknopf[i], i == m);
  if (KernFenster != 0 || KernLaeuft) Starten(m);
}

// ---- Run interaction ----

void Tqubraform::bstartClick() {
  if (!KnopfUnten("bstart")) {
    KnopfSetzen("bstart", true);  // a click cannot release it
    return;
  }
  KernSenden(wm_kern_startknopf, 1);
  WMAblaufbuttonBlinken(0, 0);
  UpdateMenuItems();
  SchieberFreigeben(true);
}

void Tqubraform::bpauseClick() {
  KernSenden(wm_kernpause);
}

void Tqubraform::beinzelschrittClick() {
  KernSenden(wm_kerneinzelschritt);
  KnopfSetzen("beinzelschritt", false);
  KnopfSetzen("bpause", true);
}

void Tqubraform::sgeschwindigkeitChange() {
  const int position = sgeschwindigkeit->value();
  KernSenden(wm_kerngeschwindigkeit, static_cast<msg::WPARAM>(position));
  lgeschwindigkeit->setText(qs(GeschwindigkeitText(position)));
}

void Tqubraform::WMAblaufbuttonBlinken(msg::WPARAM w, msg::LPARAM l) {
  if (w == 1) {
    blinktimer->start();
    KnopfSetzen("bstart", false);
    hinweisSetzen(bstart, l == 1            ? QStringLiteral("Ablauf rücksetzen|")
                          : Startzaehler > 0 ? QStringLiteral("Ablauf neu starten|")
                                             : QStringLiteral("Ablauf starten|"));
    ++Startzaehler;
  } else {
    Blinkphase = false;
    blinktimer->stop();
    Ablaufbild = "ABLAUF_NORMAL";
    hinweisSetzen(bstart, QStringLiteral("Ablauf-Steuerung|"));
  }
  if (w == 0 || l == 0) SchieberFreigeben(KnopfUnten("bstart"));
}

void Tqubraform::blinktimerTimer() {
  Ablaufbild = Blinkphase ? "ABLAUF_NORMAL" : "ABLAUF_WARTEN";
  Blinkphase = !Blinkphase;
}

}  // namespace qubra
