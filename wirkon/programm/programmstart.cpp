#include "wirkon/programm/programmstart.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/station.h"
#include "platform/text/cp1252.h"
#include "platform/ui/exitsignals.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"
#include "wirkon/boxes/boxdialog.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/visobj.h"
#include "wirkon/dialoge/kobediag.h"
#include "wirkon/dialoge/konstoptionendia.h"
#include "wirkon/dialoge/symboldialogeinstallieren.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/files/files.h"
#include "wirkon/generator/konsistenzdialog.h"
#include "wirkon/generator/kperzeugtdialog.h"
#include "wirkon/generator/kpoptionendialog.h"
#include "wirkon/generator/textfenster.h"
#include "wirkon/programm/expertendialg.h"
#include "wirkon/programm/haupt.h"
#include "wirkon/programm/qoptdia.h"
#include "wirkon/programm/verbindung.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::programm {

namespace msg = platform::messages;
namespace ui = platform::ui;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

void KlassenRegistrieren() {
  core::VisobjKlassenRegistrieren();
  symbols::SymbolklassenRegistrieren();
  boxes::BoxesKlassenRegistrieren();
}

}  // namespace

TProgramm::TProgramm(TStartwerte start)
    : Registrierung(start.Registrierung), start_(std::move(start)) {
  QApplication::setApplicationName(QStringLiteral("Wirkon"));
  // The constant dialog offers the settings' list itself.
  dialoge::VordefinierteKonstantenBinden(&Einstellungen.Konstanten);
  KlassenRegistrieren();
  for (const std::string& a : start_.Argumente) {
    if (a.empty()) continue;
    Kommandozeilendatei = QFileInfo(qs(a)).absoluteFilePath().toStdString();
    break;
  }
  Dateityp = DateitypEintraege(start_.Programmdatei, start_.Programmordner);

  // The forms, each once, in their order. The forms of the editor's object commands, the
  // document dialogs and the link's options dialog take
  // their places here as they come.
  ErstelltAm = files::todayLocal();
  Uebergabe = std::make_unique<TUebergabe>(*this);
  hauptfenster_ = std::make_unique<THauptfenster>();
  Hauptfenster = hauptfenster_.get();
  Verbindung = std::make_unique<TQubraVerbindung>(Hauptfenster->Handle());
  Hauptfenster->VerbindungSetzen(
      {[this] { Verbindung->Erstellt(); }, [this] { Verbindung->Finder(); },
       [this](msg::WPARAM w) { Verbindung->QubraMeldung(w); }, [this] { Verbindung->Abmelden(); }});
  Erstellt(Hauptfenster);
  // Place of "Optionen - Editor" and "Über Wirkon".
  KPOptionenDialog = std::make_unique<generator::TKPOptionenDialog>();
  Erstellt(KPOptionenDialog.get());
  // Place of "Liste aller Symbole".
  KonsistenzDialog = std::make_unique<generator::TKonsistenzDialog>();
  Erstellt(KonsistenzDialog.get());
  KPErzeugtDialog = std::make_unique<generator::TKPErzeugtDialog>();
  Erstellt(KPErzeugtDialog.get());

  Textfenster = new generator::TTextfenster;
  Textfenster->setObjectName(QStringLiteral("Textfenster"));
  TextfensterRahmen = Hauptfenster->KindHinzufuegen(Textfenster);
  TextfensterRahmen->showMinimized();
  Textfenster->EditorZeigen = [this] { EditorZeigen(); };
  Textfenster->EditorTitel = [this] { return Editorfenster->windowTitle(); };
  KPErzeugtDialog->Textfenster = Textfenster;
  TextfensterZuordnen();
  Erstellt(Textfenster);

  EditorfensterErstellen();
  // Place of the start dialog.
  Konstantenbearbeiten = std::make_unique<dialoge::TKonstantenbearbeiten>();
  Erstellt(Konstantenbearbeiten.get());
  dialoge::KonstantenListeneditorSetzen(
      [this](QWidget*) { Konstantenbearbeiten->Bearbeiten(Einstellungen.Konstanten); });

  // Places of the open and save dialogs, the information and author dialogs and the keyword
  // dialog, whose creation opens the command line's document; it opens here until that dialog
  // exists.
  if (!Kommandozeilendatei.empty()) {
    const std::string datei = Kommandozeilendatei;
    Kommandozeilendatei.clear();
    DateiOeffnen(datei);
  }
  ExpertenDialog = std::make_unique<TExpertenDialg>(*this);
  Erstellt(ExpertenDialog.get());
  Editorfenster->ExperteAufruf = [this] { ExpertenDialog->exec(); };
  dialoge::SymboldialogeInstallieren();
  for (QWidget* dialog :
       std::initializer_list<QWidget*>{dialoge::Symboldialoge().FktgrOptionen.get(),
                                       dialoge::Symboldialoge().KonstOptionen.get(),
                                       dialoge::Symboldialoge().SammelOptionen.get(),
                                       dialoge::Symboldialoge().VeraendeOptionen.get(),
                                       dialoge::Symboldialoge().MesswOptionen.get(),
                                       dialoge::Symboldialoge().SteuerwertOptionen.get(),
                                       dialoge::Symboldialoge().WertuOptionen.get(),
                                       dialoge::Symboldialoge().AuslOptionen.get()})
    Erstellt(dialog);
  // The measured-value dialog checks channels against the diagram shown.
  dialoge::Symboldialoge().MesswOptionen->DiagrammSetzen(Editorfenster->Logik().Diagramm.get());
  RahmenDialog = std::make_unique<boxes::TBoxDiag>();
  Erstellt(RahmenDialog.get());
  QOptDia = std::make_unique<TQOptDia>(Einstellungen);
  QOptDia->PfadeNeuBilden = [this] { AustauschpfadeSetzen(); };
  Erstellt(QOptDia.get());
}

TProgramm::~TProgramm() {
  dialoge::SymboldialogeEntfernen();
  dialoge::KonstantenListeneditorSetzen({});
  dialoge::VordefinierteKonstantenBinden(nullptr);
  hauptfenster_.reset();
}

void TProgramm::Erstellt(QWidget* form) {
  const QString titel = form->windowTitle();
  Formen.push_back(titel.isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : titel);
}

void TProgramm::EditorfensterErstellen() {
  Editorfenster = new editor::TEditorfenster;
  Editorfenster->setWindowTitle(QStringLiteral("NEU.WKN"));
  EditorRahmen = Hauptfenster->KindHinzufuegen(Editorfenster);
  EditorRahmen->showMaximized();
  Erstellt(Editorfenster);
  MenueAnbinden();

  IniNameLesen(Einstellungen, Registrierung);
  if (EinstellungenLesen(Einstellungen, start_.Programmordner) == Leseergebnis::Fehler)
    ui::errorBox(nullptr, kFehlerTitel, QStringLiteral("Fehler beim Lesen der .ini-Datei..."));
  AustauschpfadeSetzen();

  if (!DateitypKorrektRegistriert(Dateityp.Befehl)) {
    const int antwort = ui::messageBox(
        nullptr, kInformationTitel,
        QStringLiteral("Wirkon ist nicht korrekt als Programm zum Öffnen von .wkn-Dateien "
                       "registriert. Soll dies jetzt korrigiert werden?"),
        ui::Buttons::YesNo, ui::Icon::Information);
    if (antwort == ui::IDYES) {
      if (DateitypRegistrieren(Dateityp))
        ui::informationBox(nullptr, kInformationTitel,
                           QStringLiteral("Registrierung erfolgreich!"));
      else
        ui::errorBox(nullptr, kFehlerTitel, QStringLiteral("Registrierung fehlgeschlagen!"));
    }
  }
}

bool TProgramm::DateiOeffnen(const std::string& pfad) {
  auto dokument = std::make_unique<files::TWKN_File>();
  dokument->Oeffnen(pfad);
  const auto fehler = [](const char* text) {
    ui::errorBox(nullptr, kFehlerTitel, QString::fromUtf8(text));
    return false;
  };
  switch (dokument->Status()) {
    case files::dsNichtGefunden:
      return fehler("Ungültiger Dateiname oder Datei nicht gefunden!");
    case files::dsKeinDokument:
      return fehler("Datei ist keine Wirkon-Datei!");
    case files::dsBeschaedigt:
      return fehler("Datei ist beschädigt!");
    case files::dsOk:
      break;
    case files::dsLesefehler:
      return fehler("Zugriffsfehler beim Lesen der Datei!");
    default:
      return fehler("Fehler beim Öffnen der Datei!");
  }
  dokument->Laden();
  switch (dokument->Status()) {
    case files::dsOk:
      break;
    case files::dsBeschaedigt:
      return fehler("Datei ist beschädigt!");
    case files::dsLesefehler:
      return fehler("Zugriffsfehler beim Lesen der Datei!");
    default:
      return fehler("Fehler beim Öffnen der Datei!");
  }
  auto& logik = Editorfenster->Logik();
  logik.RasterVerwenden = dokument->RasterVerwenden;
  logik.RasterAnzeigen = dokument->RasterAnzeigen;
  logik.Rastergroesse = dokument->Rastergroesse;
  logik.Standardgroesse = dokument->Standardgroesse;
  logik.Schrift = dokument->Schrift();
  for (std::size_t i = 0; i < logik.Namenszaehler.size(); ++i)
    logik.Namenszaehler[i] = static_cast<std::uint16_t>(dokument->Namenszaehler[i]);
  Editorfenster->DokumentSetzen(std::move(dokument->Objekte), std::move(dokument->Rahmenliste));
  logik.GeaendertSetzen(false);
  const std::string ordnerUndName = dokument->Ordner + dokument->Dateiname;
  Editorfenster->setWindowTitle(qs(ordnerUndName));
  Einstellungen.Dokumentordner = dokument->Ordner;
  Dokumentname = dokument->Dateiname;
  ErstelltAm = dokument->ErstelltAm;
  Optionen = dokument->Optionen;
  Schlagwoerter = dokument->Schlagwoerter;
  ZuletztGeoeffnetEintragen(Einstellungen, ordnerUndName);
  Dokument = std::move(dokument);
  return true;
}

void TProgramm::AustauschpfadeSetzen() {
  Austauschpfade = AustauschpfadeBilden(Einstellungen.Austauschordner);
  const std::string standard = StandardAustauschordner();
  if (platform::cp1252::equalsIgnoreCase(platform::cp1252::fromUtf8(Einstellungen.Austauschordner),
                                         platform::cp1252::fromUtf8(standard)) &&
      !platform::files::existsIgnoreCase(standard))
    platform::files::makePrivateFolder(standard.substr(0, standard.size() - 1));
}

void TProgramm::MenueAnbinden() {
  // The editor's menu bar and its menus, as far as the editor window has them already.
  auto* leiste = Editorfenster->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!leiste) {
    leiste = new QMenuBar(Editorfenster);
    leiste->hide();
  }
  const auto menue = [leiste](const QString& titel) {
    for (QAction* a : leiste->actions())
      if (a->menu() && a->text() == titel) return a->menu();
    return leiste->addMenu(titel);
  };
  const auto befehl = [this](QMenu* m, const QString& text, const QKeySequence& taste,
                             std::function<void()> tun) {
    QAction* a = m->addAction(text);
    if (!taste.isEmpty()) a->setShortcut(taste);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Editorfenster->addAction(a);
    QObject::connect(a, &QAction::triggered, Editorfenster, std::move(tun));
    return a;
  };
  QMenu* kp = menue(QStringLiteral("&Kernprogramm"));
  AktErzeugen = befehl(kp, QStringLiteral("&Erzeugen und Transfer"), QKeySequence(Qt::Key_F9),
                       [this] { Uebergabe->ErzeugenUndTransfer(); });
  AktErzeugenInfo =
      befehl(kp, QStringLiteral("Erzeugen und Transfer mit &Information"),
             QKeySequence(Qt::CTRL | Qt::Key_F9), [this] { Uebergabe->ErzeugenMitInformation(); });
  AktAufruf = befehl(kp, QStringLiteral("Aufruf QUBRA-Projekt und Erzeugen etc."),
                     QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F9),
                     [this] { Uebergabe->AufrufQubraProjekt(); });
  AktAnzeigen = befehl(kp, QStringLiteral("&Anzeigen"), QKeySequence(Qt::Key_F6),
                       [this] { TextfensterZeigen(); });
  AktQubraOptionen = befehl(menue(QStringLiteral("&Optionen")), QStringLiteral("QUBRA"), {},
                            [this] { QOptDia->exec(); });
  Editorfenster->ErzeugenAufruf = [this] { Uebergabe->ErzeugenUndTransfer(); };
}

void TProgramm::TextfensterZuordnen() { Ausgabeziel = Textfenster; }

void TProgramm::EditorZeigen() { Hauptfenster->KindZeigen(Editorfenster); }

void TProgramm::TextfensterZeigen() { Hauptfenster->KindZeigen(Textfenster); }

bool TProgramm::EinstellungenSichern() {
  std::string fehler;
  if (EinstellungenSchreiben(Einstellungen, start_.Programmordner, Registrierung, &fehler))
    return true;
  ui::errorBox(nullptr, kFehlerTitel, QStringLiteral("Fehler beim Schreiben der .ini-Datei..."));
  return false;
}

int WirkonProgramm(int argc, char** argv) {
  QApplication app(argc, argv);
  // The program ends with its frame window, not with whichever window closes last.
  QApplication::setQuitOnLastWindowClosed(false);
  ui::installGermanTranslation(app);
  ui::Script::activateFromEnvironment();
  msg::removeStaleSockets();
  msg::attachToQtEventLoop();

  TStartwerte start;
  start.Programmdatei =
      QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toStdString();
  start.Programmordner = platform::files::folderOf(start.Programmdatei);
  for (int i = 1; i < argc; ++i) start.Argumente.emplace_back(argv[i]);

  {
    // Ended from outside (kill, logout) as by "&Beenden"; a signal that comes while the forms
    // are still being created ends the program once they are.
    THauptfenster* rahmen = nullptr;
    bool endeVerlangt = false;
    const ui::ExitSignals signale([&](int) {
      if (rahmen)
        rahmen->close();
      else
        endeVerlangt = true;
    });
    TProgramm programm(std::move(start));
    rahmen = programm.Hauptfenster;
    QObject::connect(&app, &QGuiApplication::commitDataRequest, rahmen,
                     [rahmen] { rahmen->close(); });
    rahmen->Geschlossen = [] { QCoreApplication::quit(); };
    rahmen->show();
    if (endeVerlangt) QMetaObject::invokeMethod(rahmen, &QWidget::close, Qt::QueuedConnection);
    app.exec();
    programm.EinstellungenSichern();
  }
  msg::detachFromQtEventLoop();
  return 0;
}

}  // namespace wirkon::programm
