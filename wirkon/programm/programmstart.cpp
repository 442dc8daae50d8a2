/*
 * Builds and runs the whole program. WirkonProgramm sets up the application object and the message
 * pump, collects the start values and creates one TProgramm. The TProgramm constructor creates the
 * frame window, the link, the dialogs, the text window and the editor window in a fixed order and
 * wires them together through callbacks. While the editor window is created, the registry is
 * chosen, the settings are read and handed to the editor's document, and the registration of the
 * document type is checked. The event loop runs until the frame's Geschlossen callback quits it;
 * then the settings are taken back from the document and written.
 */
#include "wirkon/programm/programmstart.h"
#include "wirkon/editor/editordatei.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>
#include <memory>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/station.h"
#include "platform/ui/captionfit.h"
#include "platform/ui/eventloop.h"
#include "platform/ui/exitsignals.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/textedits.h"
#include "platform/ui/translations.h"
#include "platform/ui/uifont.h"
#include "platform/ui/utf8.h"
#include "platform/ui/windowstate.h"
#include "wirkon/boxes/boxdialog.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/visobj.h"
#include "wirkon/dialoge/kobediag.h"
#include "wirkon/dialoge/konstoptionendia.h"
#include "wirkon/dialoge/symboldialogeinstallieren.h"
#include "wirkon/dokumentdialoge/scwodiag.h"
#include "wirkon/dokumentdialoge/startdia.h"
#include "wirkon/editor/dateimenue.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/editor/editormenues.h"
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

using platform::ui::qs;

// The settings that the document commands keep live in the editor's document while the program
// runs: handed over once they are read, taken back before they are written (the keyword
// dialog's overview included).
void EinstellungenInsDokument(const TEinstellungen& e, editor::TDateimenue& datei) {
  // Each setting goes into the document field of the same name; InfoZeigen becomes 1 or 0 there,
  // so true arrives as 1.
  editor::TEditordatei& d = datei.Logik;
  d.StandardAutor = e.StandardAutor;
  d.StandardOrdner = e.StandardOrdner;
  d.Dokumentordner = e.Dokumentordner;
  d.InfoZeigen = e.InfoZeigen ? 1 : 0;
  d.StandardSchlagwoerter = e.StandardSchlagwoerter;
  // The recently opened list is copied element by element from the start of the document's list,
  // which must hold at least as many entries as the settings' list.
  std::copy(e.ZuletztGeoeffnet.begin(), e.ZuletztGeoeffnet.end(), d.ZuletztGeoeffnet.begin());
  // The hook is optional; when it is set, the list shown is rebuilt from the entries just copied.
  if (d.ZuletztAnzeigen) d.ZuletztAnzeigen();
}

void EinstellungenAusDokument(editor::TDateimenue& datei, TEinstellungen& e) {
  const editor::TEditordatei& d = datei.Logik;
  e.StandardAutor = d.StandardAutor;
  e.StandardOrdner = d.StandardOrdner;
  e.Dokumentordner = d.Dokumentordner;
  // Any nonzero value counts as true, which undoes the 1/0 mapping used on the way in.
  e.InfoZeigen = d.InfoZeigen != 0;
  // The keywords come from the keyword dialog's overview and not from the document's
  // StandardSchlagwoerter field, so edits made in that dialog are what gets stored.
  e.StandardSchlagwoerter = datei.Schlagwortdialog()->Uebersicht();
  std::copy(d.ZuletztGeoeffnet.begin(), d.ZuletztGeoeffnet.end(), e.ZuletztGeoeffnet.begin());
}

// Runs from the constructor before the frame or any form exists, so the class families of core,
// symbols and boxes are known before any document can be read.
void KlassenRegistrieren() {
  core::VisobjKlassenRegistrieren();
  symbols::SymbolklassenRegistrieren();
  boxes::BoxesKlassenRegistrieren();
}

}  // namespace

// Registrierung starts on an empty path and is replaced in EditorfensterErstellen once
// RegistrierungWaehlen has picked the location.
TProgramm::TProgramm(TStartwerte start) : Registrierung(std::string()), start_(std::move(start)) {
  QApplication::setApplicationName(QStringLiteral("Wirkon"));
  // Every window and dialog shows the program's icon.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/wirkon/wirkon.png")));
  // The constant dialog offers the settings' list itself.
  dialoge::VordefinierteKonstantenBinden(&Einstellungen.Konstanten);
  KlassenRegistrieren();
  // The document named on the command line, as an absolute path.
  std::string kommandozeilendatei;
  // Only the first non-empty argument counts. For example, with the arguments "", "a.wkn" and
  // "b.wkn", "a.wkn" is made absolute against the current folder and "b.wkn" is ignored.
  for (const std::string& a : start_.Argumente) {
    if (a.empty()) continue;
    kommandozeilendatei = QFileInfo(qs(a)).absoluteFilePath().toStdString();
    break;
  }
  // The entries for the .wkn type are derived from the executable's path and folder;
  // EditorfensterErstellen later checks them with DateitypKorrektRegistriert.
  Dateityp = DateitypEintraege(start_.Programmdatei, start_.Programmordner);

  // The forms, each once, in their order. The forms of the editor's object commands, the
  // document dialogs and the link's options dialog take
  // their places here as they come.
  Uebergabe = std::make_unique<TUebergabe>(*this);
  // The frame is owned by hauptfenster_, and Hauptfenster is the raw pointer the rest of the
  // program uses.
  hauptfenster_ = std::make_unique<THauptfenster>();
  Hauptfenster = hauptfenster_.get();
  // The link can only be made after the frame, because it takes the frame's handle, which may be 0
  // when no handle was free.
  Verbindung = std::make_unique<TQubraVerbindung>(Hauptfenster->Handle());
  // The four hooks follow the order of TVerbindungsaufrufe: created, finder tick, message 1125 and
  // close. Each hook reaches the link through this, so the link must exist for as long as the
  // frame can fire them.
  Hauptfenster->VerbindungSetzen(
      {[this] { Verbindung->Erstellt(); }, [this] { Verbindung->Finder(); },
       [this](msg::WPARAM w) { Verbindung->QubraMeldung(w); }, [this] { Verbindung->Abmelden(); }});
  // Each form is recorded in Formen right after it is made, so the list keeps the order of
  // creation.
  Erstellt(Hauptfenster);
  // Place of "Optionen - Editor" and "Über Wirkon".
  KPOptionenDialog = std::make_unique<generator::TKPOptionenDialog>();
  Erstellt(KPOptionenDialog.get());
  // Place of "Liste aller Symbole".
  KonsistenzDialog = std::make_unique<generator::TKonsistenzDialog>();
  Erstellt(KonsistenzDialog.get());
  KPErzeugtDialog = std::make_unique<generator::TKPErzeugtDialog>();
  Erstellt(KPErzeugtDialog.get());

  // The text window is made before the editor window because DokumentAnbinden sets its UeberZeigen
  // hook.
  Textfenster = new generator::TTextfenster;
  Textfenster->setObjectName(QStringLiteral("Textfenster"));
  TextfensterRahmen = Hauptfenster->KindHinzufuegen(Textfenster);
  // The text window starts minimized inside the MDI area.
  TextfensterRahmen->showMinimized();
  Textfenster->EditorZeigen = [this] { EditorZeigen(); };
  // Editorfenster is still null at this point; the lambda reads it only when it is called, after
  // EditorfensterErstellen has run.
  Textfenster->EditorTitel = [this] { return Editorfenster->windowTitle(); };
  KPErzeugtDialog->Textfenster = Textfenster;
  // Generation writes into the text window from the start; KPErzeugtDialog also gets the same
  // window.
  TextfensterZuordnen();
  Erstellt(Textfenster);

  // The command line's document is handed on here and is stored in the document only at the end of
  // EditorfensterErstellen.
  EditorfensterErstellen(std::move(kommandozeilendatei));
  Konstantenbearbeiten = std::make_unique<dialoge::TKonstantenbearbeiten>();
  Erstellt(Konstantenbearbeiten.get());
  // The constant list editor is a global hook that edits the settings' own constant list; the
  // destructor clears it again.
  dialoge::KonstantenListeneditorSetzen(
      [this](QWidget*) { Konstantenbearbeiten->Bearbeiten(Einstellungen.Konstanten); });

  // The document dialogs; the keyword dialog's creation opens the command line's document.
  Editorfenster->Datei->Programmstart();
  // The expert dialog gets the whole program and is opened modally through the editor's
  // ExperteAufruf.
  ExpertenDialog = std::make_unique<TExpertenDialg>(*this);
  Erstellt(ExpertenDialog.get());
  Editorfenster->ExperteAufruf = [this] { ExpertenDialog->exec(); };
  // The symbol dialogs must be installed before the loop below reads them through Symboldialoge().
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
  // The frame dialog is registered globally for the boxes; the destructor unregisters it before
  // the unique_ptr frees it.
  RahmenDialog = std::make_unique<boxes::TBoxDiag>();
  Erstellt(RahmenDialog.get());
  boxes::BoxDiagSetzen(RahmenDialog.get());
  // The dialog edits Einstellungen by reference; after OK it rebuilds the exchange paths through
  // PfadeNeuBilden.
  QOptDia = std::make_unique<TQOptDia>(Einstellungen);
  QOptDia->PfadeNeuBilden = [this] { AustauschpfadeSetzen(); };
  Erstellt(QOptDia.get());
}

// The body runs before any member is destroyed, so the global hooks into the symbol dialogs, the
// box dialog and the constant list are removed while those objects still exist.
TProgramm::~TProgramm() {
  boxes::BoxDiagSetzen(nullptr);
  dialoge::SymboldialogeEntfernen();
  dialoge::KonstantenListeneditorSetzen({});
  dialoge::VordefinierteKonstantenBinden(nullptr);
  // The frame is destroyed before the other members, while the link that its hooks call still
  // exists.
  hauptfenster_.reset();
}

// Records the caption, or the class name when the caption is empty. TQOptDia sets "QUBRA-Optionen"
// in its constructor and is listed under that; an untitled dialog is listed under its metaObject's
// class name.
void TProgramm::Erstellt(QWidget* form) {
  const QString titel = form->windowTitle();
  Formen.push_back(titel.isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : titel);
}

void TProgramm::EditorfensterErstellen(std::string kommandozeilendatei) {
  // A new editor window starts as "NEU.WKN" and maximized. Its menus and document hooks are bound
  // before the settings are read, so the settings can go into a document that is already wired.
  Editorfenster = new editor::TEditorfenster;
  Editorfenster->setWindowTitle(QStringLiteral("NEU.WKN"));
  EditorRahmen = Hauptfenster->KindHinzufuegen(Editorfenster);
  EditorRahmen->showMaximized();
  Erstellt(Editorfenster);
  MenueAnbinden();
  DokumentAnbinden();

  // The registry only where no other user could have planted its values.
  const TRegistrierungswahl registrierung = RegistrierungWaehlen(start_.Registrierung);
  // The registry is replaced by the chosen path. A refusal only shows its reason in a box, and the
  // program continues with the path that was chosen.
  Registrierung = platform::files::Registry(registrierung.Pfad);
  if (!registrierung.Ablehnung.empty())
    ui::errorBox(nullptr, kFehlerTitel, qs(registrierung.Ablehnung));
  // The INI name is read using the registry just chosen before EinstellungenLesen reads the
  // settings; a result of Fehler only shows a box, and the start continues with whatever was read.
  IniNameLesen(Einstellungen, Registrierung);
  if (EinstellungenLesen(Einstellungen, start_.Programmordner) == Leseergebnis::Fehler)
    ui::errorBox(nullptr, kFehlerTitel, QStringLiteral("Fehler beim Lesen der .ini-Datei..."));
  // The exchange paths are built from the folder in the settings before the settings go to the
  // document.
  AustauschpfadeSetzen();
  EinstellungenInsDokument(Einstellungen, *Editorfenster->Datei);

  // When the check fails, only Yes tries the registration, and its result is reported in a box; No
  // leaves the registration as it is.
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
  // The document named on the command line is stored in the document last, after all the settings;
  // the parameter was moved in for this step.
  Datei().Kommandozeilendatei = std::move(kommandozeilendatei);
}

void TProgramm::DokumentAnbinden() {
  editor::TDateimenue& datei = *Editorfenster->Datei;
  editor::TEditormenues& menues = *Editorfenster->Befehle;
  // The frame's size is the one a document stores; "&Beenden" and the end close the frame.
  datei.Logik.Fenstergroesse = [this] {
    return std::pair<int, int>{Hauptfenster->width(), Hauptfenster->height()};
  };
  // A size with a zero or negative side is ignored. For example, 0 by 600 keeps the current frame
  // size, while 800 by 600 is applied.
  datei.Logik.FenstergroesseSetzen = [this](int breite, int hoehe) {
    if (breite > 0 && hoehe > 0) ui::takeStoredSize(*Hauptfenster, {breite, hoehe});
  };
  // "&Beenden" only closes the frame; the question about unsaved changes then comes through
  // DarfSchliessen.
  datei.BeendenAufruf = [this] { Hauptfenster->close(); };
  Hauptfenster->DarfSchliessen = [this] { return Datei().SchliessenErlaubt(); };
  // The start dialog runs modally when the frame is first shown, after the loop has started, and
  // not during construction.
  Hauptfenster->ErstesZeigen = [this] { Editorfenster->Datei->StartDialog->exec(); };
  menues.UeberWirkon = [this] { Editorfenster->Datei->UeberZeigen(); };
  // The text window's "Über Wirkon..." is the editor's about box.
  Textfenster->UeberZeigen = [this] { Editorfenster->Datei->UeberZeigen(); };
  menues.TextfensterZeigen = [this] { TextfensterZeigen(); };
  // The pointer refers to the options stored in the document, so it stays valid only as long as
  // the document does.
  menues.Befehle.KPOptionen = &datei.Logik.Optionen;
  menues.Befehle.Dokumentname = [this] { return Datei().Dokumentname; };
  menues.Befehle.Dokumentordner = [this] { return Datei().Dokumentordner; };
}

// Editorfenster is only set once EditorfensterErstellen has run; before that this call
// dereferences null.
editor::TEditordatei& TProgramm::Datei() const { return Editorfenster->Datei->Logik; }

void TProgramm::AustauschpfadeSetzen() {
  // The choice also makes the default folder, private, when it is missing.
  TAustauschordner genutzt = GenutzterAustauschordner(Einstellungen.Austauschordner);
  GehaltenerAustauschordner = std::move(genutzt.Ordner);
  Austauschpfade = AustauschpfadeBilden(genutzt.Pfad);
}

void TProgramm::AustauschordnerSichern() {
  // With no valid held folder, the whole choice is made again from the settings.
  if (!GehaltenerAustauschordner.valid()) {
    AustauschpfadeSetzen();
    return;
  }
  // An unchanged held folder keeps the current paths as they are.
  if (GehaltenerAustauschordner.unchanged()) return;
  // Nothing goes where the path leads now.
  platform::files::TempFolderChoice c = platform::files::chooseTempFolder();
  GehaltenerAustauschordner = std::move(c.folder);
  Austauschpfade = AustauschpfadeBilden(c.path.empty() ? std::string() : c.path + "/");
}

void TProgramm::MenueAnbinden() {
  // The link's items join the editor window's own menus.
  const auto befehl = [this](QMenu* m, const QString& text, const QKeySequence& taste,
                             std::function<void()> tun) {
    QAction* a = m->addAction(text);
    // An empty key sequence leaves the item without a shortcut, as for "QUBRA".
    if (!taste.isEmpty()) a->setShortcut(taste);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Editorfenster->addAction(a);
    QObject::connect(a, &QAction::triggered, Editorfenster, std::move(tun));
    return a;
  };
  // "&Vorgaben ..." edits through the dialog made at the start.
  Editorfenster->Befehle->KPOptionenDialog = KPOptionenDialog.get();
  QMenu* kp = Editorfenster->Befehle->MenueKernprogramm;
  // The three Kernprogramm items are F9, Ctrl+F9 and Shift+Ctrl+F9.
  AktErzeugen = befehl(kp, QStringLiteral("&Erzeugen und Transfer"), QKeySequence(Qt::Key_F9),
                       [this] { Uebergabe->ErzeugenUndTransfer(); });
  AktErzeugenInfo =
      befehl(kp, QStringLiteral("Erzeugen und Transfer mit &Information"),
             QKeySequence(Qt::CTRL | Qt::Key_F9), [this] { Uebergabe->ErzeugenMitInformation(); });
  AktAufruf = befehl(kp, QStringLiteral("Aufruf QUBRA-Projekt und Erzeugen etc."),
                     QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F9),
                     [this] { Uebergabe->AufrufQubraProjekt(); });
  // "&Anzeigen" is the editor's own item.
  AktAnzeigen = Editorfenster->Befehle->AktAnzeigen;
  AktQubraOptionen = befehl(Editorfenster->Befehle->MenueOptionen, QStringLiteral("QUBRA"), {},
                            [this] { QOptDia->exec(); });
  // The editor's own generate call leads to the same transfer as F9.
  Editorfenster->ErzeugenAufruf = [this] { Uebergabe->ErzeugenUndTransfer(); };
}

void TProgramm::TextfensterZuordnen() { Ausgabeziel = Textfenster; }

void TProgramm::EditorZeigen() { Hauptfenster->KindZeigen(Editorfenster); }

void TProgramm::TextfensterZeigen() { Hauptfenster->KindZeigen(Textfenster); }

// The settings are first taken back from the document, so changes made there are written. A failed
// write shows a box and returns false.
bool TProgramm::EinstellungenSichern() {
  EinstellungenAusDokument(*Editorfenster->Datei, Einstellungen);
  std::string fehler;
  if (EinstellungenSchreiben(Einstellungen, start_.Programmordner, Registrierung, &fehler))
    return true;
  ui::errorBox(nullptr, kFehlerTitel, QStringLiteral("Fehler beim Schreiben der .ini-Datei..."));
  return false;
}

int WirkonProgramm(int argc, char** argv) {
  // Constructing the QApplication must come before any form; TProgramm's constructor needs it.
  QApplication app(argc, argv);
  // The program ends with its frame window, not with whichever window closes last.
  QApplication::setQuitOnLastWindowClosed(false);
  ui::installGermanTranslation(app);
  ui::keepCaptionsWhole(app);
  ui::hintApplicationFontFully(app);
  ui::selectEditsOnFocus(app);
  ui::Script::activateFromEnvironment();
  // Stale sockets are removed before the message pump is attached to the Qt loop.
  msg::removeStaleSockets();
  msg::attachToQtEventLoop();

  TStartwerte start;
  // canonicalFilePath resolves links, so the program folder is the real one, where qubra is also
  // looked for.
  start.Programmdatei =
      QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toStdString();
  start.Programmordner = platform::files::folderOf(start.Programmdatei);
  // argv[0] is skipped, so Argumente holds only what follows the program's name.
  for (int i = 1; i < argc; ++i) start.Argumente.emplace_back(argv[i]);

  {
    // Ended from outside (kill, logout) as by "&Beenden", but without the question about
    // saving; a signal that comes while the forms are still being created ends the program once
    // they are. Nobody may be there to answer: the dialog or box open then and every later one
    // is cancelled.
    THauptfenster* rahmen = nullptr;
    bool endeVerlangt = false;
    std::unique_ptr<ui::ModalLoopsEnd> boxenEnde;
    // The handler captures rahmen, endeVerlangt and boxenEnde by reference. Each signal creates a
    // new ModalLoopsEnd, so the box open at that moment, and every later one, is cancelled.
    const ui::ExitSignals signale([&](int) {
      boxenEnde = std::make_unique<ui::ModalLoopsEnd>();
      // While TProgramm is still being built, rahmen is null, so the request is only noted in
      // endeVerlangt.
      if (rahmen)
        rahmen->AussenBeenden();
      else
        endeVerlangt = true;
    });
    TProgramm programm(std::move(start));
    // From here on, a signal reaches the frame directly.
    rahmen = programm.Hauptfenster;
    // When the session manager asks for the data to be committed, the frame is closed as an
    // ordinary close.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, rahmen,
                     [rahmen] { rahmen->close(); });
    // Only the frame's close ends the event loop.
    rahmen->Geschlossen = [] { QCoreApplication::quit(); };
    rahmen->show();
    // A signal that came during construction is acted on through a queued call, which runs inside
    // the loop after the frame has been shown.
    if (endeVerlangt)
      QMetaObject::invokeMethod(rahmen, &THauptfenster::AussenBeenden, Qt::QueuedConnection);
    app.exec();
    // The settings are saved after the loop ends and before the program object is destroyed at the
    // end of the scope; the result is not checked.
    programm.EinstellungenSichern();
  }
  // The message pump is detached only after TProgramm and its windows have been destroyed.
  msg::detachFromQtEventLoop();
  return 0;
}

}  // namespace wirkon::programm
