#include "qubra/main/programmblock.h"

#include <QApplication>

#include <memory>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/text/cp1252.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;

bool FarbtiefeAutomatisch = false;
std::int32_t Farbtiefe = 16;

int QubraProgramm(int argc, char** argv, void (*anbinden)(Tqubraform&)) {
  QApplication app(argc, argv);
  ui::installGermanTranslation(app);
  ui::Script::activateFromEnvironment();
  Aufrufparameter.argumente.clear();
  for (int i = 1; i < argc; ++i) Aufrufparameter.argumente.emplace_back(argv[i]);

  // 1. Wait until a first instance has finished its first activation.
  std::unique_ptr<msg::NamedEvent> startEreignis =
      msg::NamedEvent::create("QUBRA_Start_Event", false, true);
  if (startEreignis) startEreignis->wait(10000);
  StartEreignis = startEreignis.get();

  // 2. Look for a running instance.
  const bool mehrfachstartErlaubt = Aufrufparameter.hat("/DEBUG") || Aufrufparameter.hat("/MEHRERE");
  msg::HWND laufendeInstanz = msg::findWindow("Tqubraform");
  if (mehrfachstartErlaubt) laufendeInstanz = 0;

  // 3. Title and program folder.
  Programmtitel = "QUBRA 2002";
  QApplication::setApplicationName(QString::fromStdString(Programmtitel));
  Programmverzeichnis = QCoreApplication::applicationDirPath().toStdString();
  const QString titel = QString::fromStdString(Programmtitel);

  // 4. The core program's runtime libraries must lie beside the program.
  for (const char* dll : {"qubmess.dll", "qubmath.dll"}) {
    if (!files::existsIgnoreCase(files::join(Programmverzeichnis, dll))) {
      ui::errorBox(nullptr, titel,
                   QStringLiteral("Die für %1 notwendige Datei \"%2\" konnte nicht gefunden werden. "
                                  "Bitte installieren Sie %1 neu.")
                       .arg(titel, QString::fromLatin1(dll)));
      if (startEreignis) startEreignis->set();
      return 1;
    }
  }

  // 5. The temp folder.
  const std::string windows = files::windowsFolder();
  Tempverzeichnis = files::join(windows.empty() ? std::string("/tmp") : windows, "QUBTemp");
  if (!files::makeFolder(Tempverzeichnis, 0700))
    ui::errorBox(nullptr, titel,
                 QStringLiteral("Der temporäre Ordner \"%1\" konnte nicht angelegt werden.")
                     .arg(QString::fromStdString(Tempverzeichnis)));

  // 6.-8. Network mode and compiler.
  Netzversion = Einstellung("Netz", "0") == "1";
  EinstellungSpeichern("TempDir", Tempverzeichnis);
  // Compiling needs our driver beside the program and Free Pascal on the machine.
  CompilerVorhanden = coreprogram::CompilerPruefen(Programmverzeichnis);
  if (Aufrufparameter.hat("/NETZ") && !Netzversion) {
    const int antwort = ui::confirmBox(
        nullptr, titel,
        QStringLiteral("Der Parameter \"/Netz\" wird von dieser QUBRA-Version nicht mehr "
                       "unterstützt. Stattdessen wird dieser Eintrag jetzt in der QUBRA.ini-Datei "
                       "gespeichert. Soll %1 ab jetzt immer in der Netzversion starten?")
            .arg(titel));
    if (antwort == ui::IDYES) {
      EinstellungSchreiben(Einstellungsdateiname(), "Netz", "1");
      Netzversion = true;
    }
  }

  // 9.-10. Hand the project over to the running instance and end.
  const std::string startprojekt = Aufrufparameter.projekt();
  if (laufendeInstanz != 0) {
    std::string wirkonZusatz;
    for (const std::string& a : Aufrufparameter.argumente)
      wirkonZusatz = platform::cp1252::equalsIgnoreCase(a, "/WIRKON") ? " /WIRKON" : "";
    if (!startprojekt.empty() && !Netzversion)
      EinstellungSchreiben(Einstellungsdateiname(), "Zu ladendes Projekt", startprojekt + wirkonZusatz);
    msg::sendMessage(laufendeInstanz, wm_qubra_projekt_laden, 0, 0);
    if (startEreignis) startEreignis->set();
    return 0;
  }

  // 11.-13. Paths, the output-value tables and the colour depth.
  Timerintervall = 50;
  PfadeSetzen();
  TAusgabeWerte ausgabewerte(true);
  TAusgabeWerte ausgabeverzeichnis(false);
  Ausgabewerte = &ausgabewerte;
  Ausgabeverzeichnis = &ausgabeverzeichnis;
  std::string farbtiefeWechsel = Einstellung("Automatischer_Farbtiefenwechsel", "");
  if (farbtiefeWechsel.empty()) {
    const int antwort = ui::confirmBox(
        nullptr, titel,
        QStringLiteral("Soll bei jedem Start von %1 die Farbtiefe automatisch (momentan auf 16 Bit) "
                       "umgestellt werden, damit %1 schneller läuft? Nach dem Beenden von %1 wird "
                       "jeweils die ursprüngliche Farbtiefe wieder eingestellt.")
            .arg(titel));
    farbtiefeWechsel = antwort == ui::IDYES ? "1" : "0";
  }
  FarbtiefeAutomatisch = farbtiefeWechsel == "1";
  const std::string farbtiefe = Einstellung("Farbtiefe", "16");
  Farbtiefe = TextAlsGanzzahl(farbtiefe);
  EinstellungSpeichern("Automatischer_Farbtiefenwechsel", farbtiefeWechsel);
  EinstellungSpeichern("Farbtiefe", farbtiefe);

  // 14.-15. The forms and the message loop.
  msg::attachToQtEventLoop();
  int result = 0;
  {
    Tqubraform form;
    if (anbinden) anbinden(form);
    form.show();
    result = app.exec();
  }
  msg::detachFromQtEventLoop();
  StartEreignis = nullptr;
  Ausgabewerte = Ausgabeverzeichnis = nullptr;
  return result;
}

}  // namespace qubra
