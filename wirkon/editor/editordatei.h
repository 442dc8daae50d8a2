// The document side of the editor window: new, open, save and save under a name, the recently
// used files, the question before unsaved changes are lost and the diagram as a bitmap. The
// dialogs are call points (the window's file menu sets them), so tests drive this class alone.
//
// The diagram and the frame list have one owner, the editor. A document object (the current one,
// a save target) holds them only while a load hands them over or a save writes them.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wirkon/editor/editor.h"
#include "wirkon/files/files.h"
#include "wirkon/generator/kpoptionen.h"

class QWidget;

namespace wirkon::editor {

inline constexpr char kNeuesDokument[] = "NEU.WKN";
inline constexpr std::size_t kZuletztAnzahl = 5;

class TEditordatei {
 public:
  explicit TEditordatei(TEditor& editor);
  ~TEditordatei();
  TEditordatei(const TEditordatei&) = delete;
  TEditordatei& operator=(const TEditordatei&) = delete;

  // Asks "Änderungen speichern ?" for a modified document; false when the user cancelled.
  bool AenderungenSichern();
  void Neu();
  // Asks, then runs the open dialog and takes the opened document over.
  void Oeffnen();
  // Opens a document by name (recent files, command line).
  void DateiOeffnen(const std::string& dateiname);
  // Loads an opened document and takes it into the editor; it becomes the current document.
  bool DokumentUebernehmen(std::unique_ptr<files::TWKN_File> dokument);
  void Speichern();
  void SpeichernUnter();
  // Writes the editor's document through a save target; true when it was written.
  bool DokumentSpeichern(files::TWKN_File& ziel);
  // Writes the creation date, frame size, grid, size class, font, options, name counters,
  // keywords and diagram (and the frames when `mitRahmen`) through a save target; its status
  // tells how it went. Nothing else changes.
  void Schreiben(files::TWKN_File& ziel, bool mitRahmen = true);
  void ZuletztGeoeffnetEintragen(const std::string& pfad);
  // The recent-file item k (0 to 4): asks, then opens the entry.
  void ZuletztOeffnen(std::size_t k);
  // Whether the window may close (asks before unsaved changes are lost).
  bool SchliessenErlaubt();
  // Opens the document named on the command line once, and forgets it.
  void KommandozeilendateiOeffnen();
  // The diagram's bounding rectangle (grown by 2, clipped to the drawing area) on white, 20
  // pixels from the left and top edges, 41 pixels wider and higher than the rectangle.
  QImage DiagrammBild() const;
  // Saves the diagram's picture as a Windows bitmap; false (with the write-error message, an
  // existing file kept) when it could not be written.
  bool BildSpeichern(const std::string& pfad);

  // The current document object: documents are opened and loaded through it, and it is the
  // save target of "&Speichern". Empty until a document was opened or saved.
  files::TWKN_File* Dokument() const { return dokument_.get(); }

  // Document fields of the editor window.
  std::string Dokumentname = kNeuesDokument;
  std::string Dokumentordner;
  double ErstelltAm = 0;
  double GeaendertAm = 0;
  std::string Autor;
  std::string Beschreibung;
  generator::TKPOptionen Optionen;
  std::uint8_t AutorNachfragen = 0;
  std::vector<std::string> Schlagwoerter;  // the document's keywords
  // Settings of the editor's INI file, read and written by the editor settings.
  std::string StandardAutor;
  std::string StandardOrdner;
  std::uint8_t InfoZeigen = 1;
  std::array<std::string, kZuletztAnzahl> ZuletztGeoeffnet;
  std::vector<std::string> StandardSchlagwoerter;
  std::string Kommandozeilendatei;

  // Call points. The dialogs: the open dialog started in a folder ("" keeps its own) gives the
  // opened document; the save dialog gives a prepared save target; the author dialog gives
  // author and description. nullptr / nullopt: cancelled.
  std::function<std::unique_ptr<files::TWKN_File>(const std::string& startordner)> OeffnenDialog;
  std::function<std::unique_ptr<files::TWKN_File>()> SpeichernDialog;
  std::function<std::optional<std::pair<std::string, std::string>>()> AutorDialog;
  // The editor's diagram and frames are replaced (the window also updates what refers to them).
  std::function<void(std::unique_ptr<core::TListeVisuellerObjekte>,
                     std::unique_ptr<boxes::TBoxList>)>
      DiagrammSetzen;
  // The window caption, the recent-file items, the scroll box back to (0, 0), showing the
  // editor's state again.
  std::function<void(const std::string&)> TitelSetzen;
  std::function<void()> ZuletztAnzeigen;
  std::function<void()> ScrollZuruecksetzen;
  std::function<void()> Anzeigen;
  // The frame window's size, as a document stores it.
  std::function<std::pair<int, int>()> Fenstergroesse;
  std::function<void(int breite, int hoehe)> FenstergroesseSetzen;
  // Today as a date value.
  std::function<double()> Heute;
  // The parent of the message boxes.
  QWidget* Elternfenster = nullptr;

 private:
  void Fehler(const char* text) const;
  // "Änderungen speichern ?" with Yes, No, Cancel; the box's answer.
  int SpeichernFragen() const;

  TEditor& editor_;
  std::unique_ptr<files::TWKN_File> dokument_;
};

// A folder ending in two separators loses one (a root written with a doubled separator).
std::string OrdnerKuerzen(std::string ordner);

}  // namespace wirkon::editor
