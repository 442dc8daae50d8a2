// The model editor's documents (.wkn): the header with identifier and format version, the
// document information, the editor settings kept with the diagram, the generator options, the
// name counters, the object graph of the diagram and, in the newest format, the picture
// frames. Five format versions are read; versions 3 and 5 are written.
//
// Every failure is a status code. A load takes everything over or nothing: on any failure the
// objects read so far are freed and the fields keep what they held. Writing replaces the file
// atomically, so a failed save leaves the previous document as it was.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wirkon/boxes/boxes.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/zustream.h"
#include "wirkon/generator/kpoptionen.h"

namespace platform::gdi {
class DeviceContext;
}

namespace wirkon::files {

enum TDateistatus : std::uint8_t {
  dsNichtGefunden = 0,  // file not found or cannot be opened
  dsKeinDokument = 1,   // not a document of this kind
  dsBeschaedigt = 2,    // damaged (too short)
  dsOk = 3,
  dsNichtsGeoeffnet = 5,  // nothing opened
  dsUnbekannteVersion = 6,
  dsLesefehler = 7,
  dsNichtsZuLesen = 8,
  dsNichtAngelegt = 9,  // the file cannot be created
  dsSchreibfehler = 10,
  dsVersionNichtSchreibbar = 11,
};

// Reader variants: 0 version 1, 1 version 2 up to sub-version 9, 2 version 2 from sub-version
// 10, 3 to 5 the versions 3 to 5; 6 after construction.
inline constexpr std::uint8_t kKeineVariante = 6;

inline constexpr std::size_t kKopfGroesse = 6;
inline constexpr std::size_t kInfoGroesse = 212;
inline constexpr std::size_t kSchlagwortLaenge = 26;
inline constexpr int kAutorLaenge = 30;
inline constexpr int kBeschreibungLaenge = 160;
// Date value of 1 January 0001 in the older reckoning of version-2 documents.
inline constexpr double kDatumsversatz = 693594;
inline constexpr std::int32_t kInfowortVersion3 = 984293;

// The changed date of a save: today as a date value (days since 30 December 1899), local
// date, no time.
using Clock = std::function<double()>;
double todayLocal();

// Where a save's bytes go. The default replaces the file of exactly the document's name through
// platform::files::AtomicFile.
class FileSink {
 public:
  virtual ~FileSink() = default;
  // The temporary file could be created.
  virtual bool created() const = 0;
  virtual bool write(std::string_view bytes) = 0;
  // Puts the bytes in place of the file; false leaves the old file as it was.
  virtual bool commit() = 0;
};
using FileSinkFactory = std::function<std::unique_ptr<FileSink>(const std::string& path)>;
std::unique_ptr<FileSink> atomicFileSink(const std::string& path);

class TWKN_File {
 public:
  // Status 5, empty names and texts, not opened, variant 6, dates 0, no keywords, the default
  // font and options, an empty diagram and an empty frame list.
  TWKN_File();
  virtual ~TWKN_File();
  TWKN_File(const TWKN_File&) = delete;
  TWKN_File& operator=(const TWKN_File&) = delete;

  // Returns the status and resets it: 3, or 5 while nothing is opened.
  virtual std::uint8_t Status();

  // Reads header and information (preview and first step of a load); the file is closed
  // again. On failure only the status changes.
  void Oeffnen(const std::string& dateiname);
  // Reads the whole document that the last successful Oeffnen opened (else status 8).
  // "Ungültige Objekt-ID" and "Klasse nicht registriert" end the load as an EStreamError.
  void Laden();
  // Names and version of a save target; status 3, opened.
  void Vorbereiten(const std::string& dateiname, std::uint8_t version);
  // Writes the document in the version Variante (3 or 5).
  void Speichern();

  // Injected services: today's date and the file layer of a save.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  void setFileSinkFactory(FileSinkFactory factory) { sinkFactory_ = std::move(factory); }
  // The drawing surface for the frames of a load (may be nullptr).
  void setCanvas(platform::gdi::DeviceContext* canvas) { canvas_ = canvas; }

  // The default label font, decoded from and encoded into its stored record. Setting a font
  // that the record already holds keeps the record's bytes.
  core::TFont Schrift() const;
  void SchriftSetzen(const core::TFont& font);
  using Schriftsatz = std::array<std::uint8_t, core::kSchriftsatzGroesse>;
  const Schriftsatz& SchriftsatzRoh() const { return schrift_; }

  // The path of the document: Ordner + Dateiname.
  std::string Pfad() const { return Ordner + Dateiname; }

  std::string Dateiname;
  std::string Ordner;  // with its trailing separator, empty for the current folder
  std::string Autor;
  std::string Beschreibung;
  std::uint8_t Dateistatus = dsNichtsGeoeffnet;
  std::uint8_t Variante = kKeineVariante;
  std::uint8_t Geoeffnet = 0;
  std::array<std::uint8_t, kKopfGroesse> Kopf{};
  std::array<std::uint8_t, kInfoGroesse> Info{};
  std::vector<std::string> Schlagwoerter;
  double ErstelltAm = 0;
  double GeaendertAm = 0;
  std::int16_t Breite = 0;
  std::int16_t Hoehe = 0;
  std::int16_t Rastergroesse = 0;
  std::uint8_t RasterVerwenden = 0;
  std::uint8_t RasterAnzeigen = 0;
  std::unique_ptr<core::TListeVisuellerObjekte> Objekte;
  generator::TKPOptionen Optionen;
  std::uint8_t Standardgroesse = 0;
  std::unique_ptr<boxes::TBoxList> Rahmenliste;
  std::array<std::int16_t, 11> Namenszaehler{};

 private:
  Clock clock_;
  FileSinkFactory sinkFactory_;
  platform::gdi::DeviceContext* canvas_ = nullptr;
  Schriftsatz schrift_{};
  // The keyword slots as read: a keyword written unchanged keeps its stored bytes.
  std::vector<std::array<std::uint8_t, kSchlagwortLaenge + 1>> schlagwortsaetze_;
  // The file, format version and reader variant of the last successful Oeffnen; Laden reads
  // only that.
  std::string lesePfad_;
  int leseVersion_ = 0;
  std::uint8_t leseVariante_ = kKeineVariante;
};

}  // namespace wirkon::files
