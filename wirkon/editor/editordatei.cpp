/*
 * Creates, opens and saves documents for the editor and keeps the recent files list. Opening goes
 * through DokumentUebernehmen, which loads a TWKN_File, copies its header into this class and the
 * editor, hands the diagram and frames to the editor, and keeps the file object as dokument_ for
 * later saves. Saving goes through DokumentSpeichern and Schreiben, which fill the target's header
 * and lend the editor's lists to it for the write through Leihe. Commands that replace the
 * document first call AenderungenSichern, and the editor's DokumentGeaendert flag tells afterwards
 * whether a save went through.
 */
#include "wirkon/editor/editordatei.h"

#include <algorithm>
#include <exception>

#include "platform/text/shortstring.h"
#include "platform/ui/messagebox.h"
#include "wirkon/editor/diagrammbild.h"

namespace wirkon::editor {

namespace {

// Shared by the file write and the picture export.
constexpr char kSchreibfehler[] =
    "Fehler beim Schreiben der Datei; möglicherweise ist auf dem Datenträger kein freier Platz "
    "mehr vorhanden!";

// The message of an open or load that failed; nullptr when it succeeded.
const char* Oeffnungsfehler(std::uint8_t status) {
  // Any status without its own text gets the general open message.
  switch (status) {
    case files::dsOk:
      return nullptr;
    case files::dsNichtGefunden:
      return "Ungültiger Dateiname oder Datei nicht gefunden!";
    case files::dsKeinDokument:
      return "Datei ist keine Wirkon-Datei!";
    case files::dsBeschaedigt:
      return "Datei ist beschädigt!";
    case files::dsLesefehler:
      return "Zugriffsfehler beim Lesen der Datei!";
    default:
      return "Fehler beim Öffnen der Datei!";
  }
}

template <std::size_t N>
std::string Gekuerzt(const std::string& text) {
  // Passing the text through a fixed-length ShortString<N> cuts it to what that type holds.
  return platform::ShortString<N>::fromUtf8(text).toUtf8();
}

// Clamping before narrowing keeps out-of-range values from wrapping: -5 becomes 0 and 40000
// becomes 32767.
std::int16_t Groesse16(int wert) { return static_cast<std::int16_t>(std::clamp(wert, 0, 32767)); }

// Lends the editor's diagram (and frames) to a save target for the time of a write; they go back
// to the editor whatever the write does.
class Leihe {
 public:
  // The constructor swaps the lists in and the destructor swaps them back, so the editor gets its
  // lists back even if the write throws. During the write the editor holds the target's previous
  // lists.
  Leihe(TEditor& editor, files::TWKN_File& ziel, bool mitRahmen)
      : editor_(editor), ziel_(ziel), mitRahmen_(mitRahmen) {
    Tauschen();
  }
  ~Leihe() { Tauschen(); }
  Leihe(const Leihe&) = delete;
  Leihe& operator=(const Leihe&) = delete;

 private:
  void Tauschen() {
    std::swap(editor_.Diagramm, ziel_.Objekte);
    // Without mitRahmen the frames stay with the editor.
    if (mitRahmen_) std::swap(editor_.Rahmenliste, ziel_.Rahmenliste);
  }
  TEditor& editor_;
  files::TWKN_File& ziel_;
  bool mitRahmen_;
};

}  // namespace

std::string OrdnerKuerzen(std::string ordner) {
  const auto n = ordner.size();
  const auto trenner = [](char c) { return c == '/' || c == '\\'; };
  // Drops one separator when the folder ends with two: "a//" becomes "a/", and "a///" becomes
  // "a//". Strings shorter than two characters are returned unchanged.
  if (n >= 2 && trenner(ordner[n - 1]) && trenner(ordner[n - 2])) ordner.pop_back();
  return ordner;
}

TEditordatei::TEditordatei(TEditor& editor) : Heute(files::todayLocal), editor_(editor) {
  // Heute is the date source for both dates, here and in Neu.
  ErstelltAm = GeaendertAm = Heute();
}

TEditordatei::~TEditordatei() = default;

void TEditordatei::Fehler(const char* text) const {
  platform::ui::errorBox(Elternfenster, QStringLiteral("Fehler"), QString::fromUtf8(text));
}

int TEditordatei::SpeichernFragen() const {
  return platform::ui::confirmBox(Elternfenster, QStringLiteral("Bestätigung"),
                                  QStringLiteral("Änderungen speichern ?"),
                                  platform::ui::Buttons::YesNoCancel);
}

// True means the caller may go on. Cancel gives false; No gives true without saving; Yes saves.
bool TEditordatei::AenderungenSichern() {
  if (!editor_.DokumentGeaendert) return true;
  const int antwort = SpeichernFragen();
  if (antwort == platform::ui::IDCANCEL) return false;
  if (antwort != platform::ui::IDYES) return true;
  Speichern();
  // A save that failed or was cancelled keeps the document: going on would lose it.
  return !editor_.DokumentGeaendert;
}

void TEditordatei::Neu() {
  if (!AenderungenSichern()) return;
  editor_.ModusSetzen(emBearbeiten);
  // The installed callback is preferred over setting the editor's document directly.
  if (DiagrammSetzen)
    DiagrammSetzen(nullptr, nullptr);
  else
    editor_.DokumentSetzen(nullptr, nullptr);
  Dokumentname = kNeuesDokument;
  Dokumentordner = StandardOrdner;
  Autor = Gekuerzt<files::kAutorLaenge>(StandardAutor);
  Beschreibung.clear();
  Schlagwoerter.clear();
  if (TitelSetzen) TitelSetzen(Dokumentname);
  // Only the first ten name counters are reset, the same ten that a load copies.
  std::fill(editor_.Namenszaehler.begin(), editor_.Namenszaehler.begin() + 10, 0);
  editor_.GeaendertSetzen(false);
  if (ScrollZuruecksetzen) ScrollZuruecksetzen();
  ErstelltAm = GeaendertAm = Heute();
  AutorNachfragen = 0;
  editor_.Neuzeichnen();
  if (Anzeigen) Anzeigen();
}

void TEditordatei::Oeffnen() {
  // Without an open dialog, nothing happens after the save question.
  if (!AenderungenSichern() || !OeffnenDialog) return;
  if (auto dokument = OeffnenDialog(Dokumentordner)) DokumentUebernehmen(std::move(dokument));
}

void TEditordatei::DateiOeffnen(const std::string& dateiname) {
  auto dokument = std::make_unique<files::TWKN_File>();
  // Open sets the status. A failure shows its message and the editor keeps its document.
  dokument->Oeffnen(dateiname);
  if (const char* fehler = Oeffnungsfehler(dokument->Status()))
    Fehler(fehler);
  else
    DokumentUebernehmen(std::move(dokument));
}

bool TEditordatei::DokumentUebernehmen(std::unique_ptr<files::TWKN_File> dokument) {
  if (!dokument) return false;
  // The editor's canvas is attached before Laden.
  dokument->setCanvas(&editor_.Canvas);
  try {
    dokument->Laden();
  } catch (const std::exception& e) {
    // A stream error ends the load; the editor keeps its document.
    platform::ui::errorBox(Elternfenster, QStringLiteral("Fehler"), QString::fromUtf8(e.what()));
    return false;
  }
  // The status is checked again after the load, since Laden can also report failure through it.
  if (const char* fehler = Oeffnungsfehler(dokument->Status())) {
    Fehler(fehler);
    return false;
  }

  // Only a document of the first format asks for its author at the next save.
  AutorNachfragen = dokument->Variante == 0 ? 1 : 0;
  Schlagwoerter = dokument->Schlagwoerter;
  ErstelltAm = dokument->ErstelltAm;
  GeaendertAm = dokument->GeaendertAm;
  Autor = Gekuerzt<files::kAutorLaenge>(dokument->Autor);
  Beschreibung = Gekuerzt<files::kBeschreibungLaenge>(dokument->Beschreibung);

  if (FenstergroesseSetzen) FenstergroesseSetzen(dokument->Breite, dokument->Hoehe);
  editor_.RasterVerwenden = dokument->RasterVerwenden;
  editor_.RasterAnzeigen = dokument->RasterAnzeigen;
  editor_.Rastergroesse = dokument->Rastergroesse;
  editor_.Standardgroesse = dokument->Standardgroesse;
  editor_.Schrift = dokument->Schrift();
  for (std::size_t i = 0; i < 10; ++i)
    editor_.Namenszaehler[i] = static_cast<std::uint16_t>(dokument->Namenszaehler[i]);
  Optionen = dokument->Optionen;

  // The editor owns diagram and frames from now on; the document object keeps empty lists.
  auto diagramm = std::move(dokument->Objekte);
  auto rahmen = std::move(dokument->Rahmenliste);
  dokument->Objekte = std::make_unique<core::TListeVisuellerObjekte>();
  dokument->Rahmenliste = std::make_unique<boxes::TBoxList>();
  // The file object keeps empty, linked lists so it can still serve as a save target; Leihe swaps
  // the editor's lists into these members during a write.
  dokument->Objekte->RahmenlisteSetzen(dokument->Rahmenliste.get());
  if (DiagrammSetzen)
    DiagrammSetzen(std::move(diagramm), std::move(rahmen));
  else
    editor_.DokumentSetzen(std::move(diagramm), std::move(rahmen));

  Dokumentordner = OrdnerKuerzen(dokument->Ordner);
  Dokumentname = dokument->Dateiname;
  if (TitelSetzen) TitelSetzen(Dokumentordner + Dokumentname);
  // From here on, the loaded file object is the target of Speichern.
  dokument_ = std::move(dokument);

  editor_.GeaendertSetzen(false);
  if (ScrollZuruecksetzen) ScrollZuruecksetzen();
  // The old hover pointer may point into the replaced diagram.
  editor_.HoverObjekt = nullptr;
  editor_.Neuzeichnen();
  editor_.ModusSetzen(emBearbeiten);
  ZuletztGeoeffnetEintragen(Dokumentordner + Dokumentname);
  if (Anzeigen) Anzeigen();
  return true;
}

void TEditordatei::Speichern() {
  // A new document, or one never loaded or saved as, asks for a target.
  if (Dokumentname == kNeuesDokument || !dokument_) {
    SpeichernUnter();
    return;
  }
  if (AutorNachfragen) {
    if (AutorDialog) {
      if (auto angaben = AutorDialog()) {
        Autor = Gekuerzt<files::kAutorLaenge>(angaben->first);
        Beschreibung = Gekuerzt<files::kBeschreibungLaenge>(angaben->second);
      }
    }
    // The author is asked for only once: the flag is cleared even without a dialog or when the
    // dialog returns no data.
    AutorNachfragen = 0;
  }
  DokumentSpeichern(*dokument_);
}

void TEditordatei::SpeichernUnter() {
  if (!SpeichernDialog) return;
  auto ziel = SpeichernDialog();
  // A target that failed is dropped; the current document object stays the save target.
  if (ziel && DokumentSpeichern(*ziel)) dokument_ = std::move(ziel);
  // Redraws whether or not a target was chosen.
  editor_.Neuzeichnen();
  if (Anzeigen) Anzeigen();
}

void TEditordatei::Schreiben(files::TWKN_File& ziel, bool mitRahmen) {
  // Only ErstelltAm of the dates is written here. A missing size callback stores 0 by 0.
  ziel.ErstelltAm = ErstelltAm;
  const auto [breite, hoehe] = Fenstergroesse ? Fenstergroesse() : std::pair<int, int>{0, 0};
  ziel.Breite = Groesse16(breite);
  ziel.Hoehe = Groesse16(hoehe);
  ziel.RasterVerwenden = editor_.RasterVerwenden;
  ziel.RasterAnzeigen = editor_.RasterAnzeigen;
  ziel.Rastergroesse = editor_.Rastergroesse;
  ziel.Standardgroesse = editor_.Standardgroesse;
  ziel.SchriftSetzen(editor_.Schrift);
  ziel.Optionen = Optionen;
  // Copies as many counters as the target holds.
  for (std::size_t i = 0; i < ziel.Namenszaehler.size(); ++i)
    ziel.Namenszaehler[i] = static_cast<std::int16_t>(editor_.Namenszaehler[i]);
  ziel.Schlagwoerter = Schlagwoerter;
  // The loan lasts to the end of the function, so Speichern writes the editor's lists.
  const Leihe leihe(editor_, ziel, mitRahmen);
  ziel.Speichern();
}

bool TEditordatei::DokumentSpeichern(files::TWKN_File& ziel) {
  Schreiben(ziel);
  switch (ziel.Status()) {
    case files::dsOk:
      break;
    case files::dsNichtAngelegt:
      Fehler("Fehler beim Anlegen der Datei; möglicherweise ist der Datenträger schreibgeschützt!");
      return false;
    case files::dsVersionNichtSchreibbar:
      Fehler("Interner Fehler (Dateien dieser Versionsnummer können nicht geschrieben werden).");
      return false;
    default:
      Fehler(kSchreibfehler);
      return false;
  }
  // Only a write that succeeded takes the target's name and folder and clears the changed flag,
  // which AenderungenSichern and SchliessenErlaubt read.
  Dokumentname = ziel.Dateiname;
  Dokumentordner = OrdnerKuerzen(ziel.Ordner);
  ZuletztGeoeffnetEintragen(Dokumentordner + Dokumentname);
  if (TitelSetzen) TitelSetzen(Dokumentordner + Dokumentname);
  editor_.GeaendertSetzen(false);
  editor_.ModusSetzen(emBearbeiten);
  return true;
}

void TEditordatei::ZuletztGeoeffnetEintragen(const std::string& pfad) {
  auto& z = ZuletztGeoeffnet;
  // z[0] is the newest entry; opening it again changes nothing.
  if (pfad == z[0]) return;
  // Entries 2 to 4 move to the front; anything else pushes the oldest entry out.
  std::size_t bis = z.size() - 1;
  // Example: with [A,B,C,D,E], opening C gives bis 2 and the list becomes [C,A,B,D,E]; a new path
  // F gives [F,A,B,C,D].
  for (std::size_t i = 1; i + 1 < z.size(); ++i)
    if (z[i] == pfad) bis = i;
  for (std::size_t j = bis; j > 0; --j) z[j] = z[j - 1];
  z[0] = pfad;
  if (ZuletztAnzeigen) ZuletztAnzeigen();
}

void TEditordatei::ZuletztOeffnen(std::size_t k) {
  // An index out of range or an empty entry is ignored.
  if (k >= ZuletztGeoeffnet.size() || ZuletztGeoeffnet[k].empty()) return;
  if (!AenderungenSichern()) return;
  // The path is copied because opening rewrites ZuletztGeoeffnet, which would change a reference
  // to the entry during the call.
  const std::string pfad = ZuletztGeoeffnet[k];
  DateiOeffnen(pfad);
}

bool TEditordatei::SchliessenErlaubt() {
  if (!editor_.DokumentGeaendert) return true;
  const int antwort = SpeichernFragen();
  if (antwort == platform::ui::IDCANCEL) return false;
  if (antwort != platform::ui::IDYES) return true;
  // This path shows no author dialog.
  if (Dokumentname != kNeuesDokument && dokument_)
    DokumentSpeichern(*dokument_);
  else
    SpeichernUnter();
  return !editor_.DokumentGeaendert;
}

void TEditordatei::KommandozeilendateiOeffnen() {
  if (Kommandozeilendatei.empty()) return;
  // Clearing after the move leaves a defined empty string, so the file is opened only once.
  const std::string name = std::move(Kommandozeilendatei);
  Kommandozeilendatei.clear();
  DateiOeffnen(name);
}

QImage TEditordatei::DiagrammBild() const {
  return Diagrammbild(*editor_.Diagramm, editor_.Bild.image());
}

bool TEditordatei::BildSpeichern(const std::string& pfad) {
  // A failed picture write shows the same message as a failed document write.
  if (BitmapSchreiben(DiagrammBild(), pfad)) return true;
  Fehler(kSchreibfehler);
  return false;
}

}  // namespace wirkon::editor
