#include "qubra/output/gedit.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include <filesystem>

#include "platform/ui/messagebox.h"
#include "qubra/elements/animationselement.h"
#include "qubra/main/menueleiste.h"
#include "qubra/main/menuezustand.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/elementbefehle.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {

namespace gdi = platform::gdi;
namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

void Umbenennen(const std::string& von, const std::string& nach) {
  std::error_code fehler;
  if (!fs::exists(von, fehler)) return;
  fs::remove(nach, fehler);
  fs::rename(von, nach, fehler);
}

}  // namespace

std::string Bilddateiname(int fensternummer, const char* endung) {
  return (fs::path(Tempverzeichnis) / ("bild" + std::to_string(fensternummer) + endung)).string();
}

Tgedit::Tgedit(Tqubraform& haupt)
    : WindowSurface(nullptr), haupt_(haupt), ablauf_(static_cast<TAusgabeflaeche&>(*this)) {
  setObjectName(QStringLiteral("gedit"));
  setAttribute(Qt::WA_DeleteOnClose);
  setBackground(gdi::color::white);
  setFocusPolicy(Qt::StrongFocus);
  setPaintHandler([this](gdi::DeviceContext& dc, const gdi::Rect&) { ablauf_.FormPaint(dc); });

  // The list position is the window's number; the save order starts there too.
  Fensternummer = static_cast<std::uint16_t>(haupt_.AusgabefensterListe.Anzahl());
  Speicherreihenfolge = static_cast<std::uint8_t>(Fensternummer);
  haupt_.AusgabefensterListe.Hinzufuegen(this);
  VorgabeLinienbreite = 1;
  VorgabeLinienart = 0;
  Stiftbreite = 1;
  Stiftart = 0;
  ablauf_.Titel = "Ausgaben " + std::to_string(Fensternummer + 1);
  ablauf_.Bildzwischenspeicher = haupt_.Bildzwischenspeicher ? 1 : 0;

  auto* sub = haupt_.mdiArea()->addSubWindow(this);
  sub->setGeometry(0, 0, 600, 300);
  if (!ProjektwechselLaeuft) haupt_.AktivesAusgabefenster = Fensternummer;
  haupt_.AktuellesAusgabefenster = haupt_.AktivesAusgabefenster;
  // The element overview and the layer window refresh here once they exist.
  TitelAktualisieren();
}

Tgedit::~Tgedit() {
  // A window destroyed without closing leaves the list all the same, unless the main window is
  // already gone.
  if (qubraform() != &haupt_) return;
  const int i = haupt_.AusgabefensterListe.IndexVon(this);
  if (i >= 0) haupt_.AusgabefensterListe.Entfernen(i);
}

void Tgedit::TitelAktualisieren() {
  const QString text = qs(ablauf_.Beschriftung());
  setWindowTitle(text);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(text);
}

std::vector<std::string> Tgedit::Elementnamen() const {
  std::vector<std::string> namen;
  for (int i = 0; i < ablauf_.Elemente.Anzahl(); ++i)
    namen.push_back(ablauf_.Elemente.ElementAls<TAnimationselement>(i)->Name);
  return namen;
}

void Tgedit::GraphenNeuerAbschnitt() { qubra::GraphenNeuerAbschnitt(ablauf_); }

TElementbefehlsfehler Tgedit::Elementbefehl(TElementbefehl befehl, int element, std::int32_t wert) {
  return qubra::Elementbefehl(ablauf_, befehl, element, wert);
}

void Tgedit::GraphenLoeschen() { qubra::GraphenLoeschen(ablauf_); }

void Tgedit::StempelnSetzen(int art) { qubra::StempelnSetzen(ablauf_, art); }

void Tgedit::VideoIntervallSetzen(std::int32_t ms) {
  if (GeditErweiterungen.VideoIntervallSetzen)
    GeditErweiterungen.VideoIntervallSetzen(ablauf_, static_cast<long double>(ms));
}

void Tgedit::FuerAblaufVorbereiten() {
  ablauf_.ElementeFuerAblaufVorbereiten();
  // The window's menu state for run display joins with its commands.
  ablauf_.Laeuft = 0;
  ablauf_.AblaufhintergrundAufbauen();
  ablauf_.Laeuft = 1;
}

bool Tgedit::AktuelleGruppeSichtbar() const {
  const int g = ablauf_.AktuelleGruppe;
  return g >= 0 && g < ablauf_.Gruppen.Anzahl() &&
         ablauf_.Gruppen.ElementAls<TElementgruppe>(g)->Sichtbar != 0;
}

void Tgedit::BildzwischenspeicherUebernehmen(bool gepuffert) {
  ablauf_.Bildzwischenspeicher = gepuffert ? 1 : 0;
  ablauf_.Laeuft = 0;
  ablauf_.ArbeitsbitmapNeu();
  ablauf_.NeuZeichnen();
}

bool Tgedit::Verborgen() const {
  const QWidget* w = parentWidget() ? parentWidget() : this;
  return w->isMinimized() || height() == 0;
}

std::unique_ptr<gdi::DeviceContext> Tgedit::FensterDC() {
  if (width() <= 0 || height() <= 0) return nullptr;
  return std::make_unique<gdi::WindowDC>(*this);
}

void Tgedit::JetztZeichnen() {
  if (ZeichnenGesperrt) return;
  {
    gdi::WindowDC dc(*this);
    ablauf_.FormPaint(dc);
  }
  validate();
  repaint();
}

void Tgedit::resizeEvent(QResizeEvent* event) {
  WindowSurface::resizeEvent(event);
  ablauf_.FormResize();
}

bool Tgedit::FormClose() {
  // The properties dialog still waits on a pick in this window.
  if (haupt_.Auswahlmodus != amKeiner) return false;
  if (ablauf_.Laeuft && !ProjektwechselLaeuft) {
    ui::informationBox(this, qs(Programmtitel),
                       QStringLiteral("Ausgabefenster dürfen nur geschlossen werden, wenn das "
                                      "Editieren der Animationselemente (Animation -> Editieren) "
                                      "eingeschaltet ist."));
    return false;
  }
  if (ablauf_.Elemente.Anzahl() > 0 && !ProjektwechselLaeuft) {
    const int antwort =
        ui::messageBox(this, qs(Programmtitel),
                       QStringLiteral("Möchten Sie das aktuelle Ausgabefenster separat speichern?"),
                       ui::Buttons::YesNoCancel, ui::Icon::Question);
    if (antwort != ui::IDNO) return false;
    ProjektGeaendert = true;
  }
  std::error_code fehler;
  fs::remove(Bilddateiname(Fensternummer, ".tmp"), fehler);
  Aktuelles = nullptr;
  WerkzeugNr = 0;
  haupt_.MenueleisteAufbauen(1);
  haupt_.AktivesAusgabefenster = -1;
  haupt_.AktuellesAusgabefenster = -1;
  TVerweisliste& liste = haupt_.AusgabefensterListe;
  if (const int i = liste.IndexVon(this); i >= 0) liste.Entfernen(i);
  for (int i = 0; i < liste.Anzahl(); ++i) {
    auto* f = dynamic_cast<Tgedit*>(liste.Element(i));
    if (!f) continue;
    if (f->Fensternummer > Fensternummer) {
      // Ascending order: the number below is free by the time a file moves into it.
      Umbenennen(Bilddateiname(f->Fensternummer, ".tmp"),
                 Bilddateiname(f->Fensternummer - 1, ".tmp"));
      Umbenennen(Bilddateiname(f->Fensternummer, ".bmp"),
                 Bilddateiname(f->Fensternummer - 1, ".bmp"));
      --f->Fensternummer;
    }
    if (f->Speicherreihenfolge > Speicherreihenfolge) --f->Speicherreihenfolge;
  }
  // The menus of the remaining windows and the layer window refresh once they exist.
  return true;
}

void Tgedit::closeEvent(QCloseEvent* event) {
  if (FormClose())
    event->accept();
  else
    event->ignore();
}

void AusgabefensterAnbinden(Tqubraform& form) {
  Elementhauptfenster.Ausgabefenster = &form.AusgabefensterListe;
  Elementhauptfenster.Auswahlmodus = &form.Auswahlmodus;
  Elementhauptfenster.Bildzwischenspeicher = &form.Bildzwischenspeicher;
  Elementhauptfenster.Elementnamenfarbe = &form.Elementnamenfarbe;
  Elementhauptfenster.Markenfarbe = &form.Markenfarbe;
  static Tqubraform* haupt = nullptr;
  haupt = &form;
  Graphenhauptfenster.DatenImmerZeichnen = [] {
    return haupt->Menueleiste &&
           haupt->Menueleiste->Modell().Punkt("mgraphendatenimmerzeichnen").checked;
  };
  GraphenfensterAnbinden();
}

}  // namespace qubra
