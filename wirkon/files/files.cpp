/*
 * Reads and writes model editor documents in two steps. Oeffnen reads the header, the information
 * block and the keywords into locals, takes them over only when all of them arrived, and remembers
 * the path, version and reader variant. Laden reopens that path and skips those parts. It then
 * reads the settings, font record, options, name counters, padding, object graph and frames into
 * locals, and again takes them over only at the end. Speichern builds the whole document in a
 * memory stream and then hands its bytes to a FileSink from the injected factory; binary numbers
 * are little-endian and texts sit in fixed-size fields.
 */
#include "wirkon/files/files.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/shortstring.h"
#include "wirkon/core/streams.h"
#include "wirkon/symbols/messwert.h"

namespace wirkon::files {

namespace {

using core::EDateiBeschaedigt;
using core::TObjectStream;
using Autortext = platform::ShortString<kAutorLaenge>;
using Beschreibungstext = platform::ShortString<kBeschreibungLaenge>;
using Schlagwort = platform::ShortString<kSchlagwortLaenge>;

// These are header bytes 1 to 3; byte 0 is 3, and bytes 4 and 5 hold the version word.
constexpr char kKennung[] = "WKN";
// Offsets in the information block: a 4-byte info word, then two 8-byte dates, hence 4, 12 and 20
// before the two text fields.
constexpr std::size_t kOfsInfowort = 0;
constexpr std::size_t kOfsErstellt = 4;
constexpr std::size_t kOfsGeaendert = 12;
constexpr std::size_t kOfsAutor = 20;
constexpr std::size_t kOfsBeschreibung = 51;
// Only the first 10 of Namenszaehler's 11 entries are stored; Laden leaves the last one as it was.
constexpr std::size_t kGespeicherteZaehler = 10;
constexpr std::size_t kFuellGroesse = 256;

// Options bytes a document stores, by reader variant.
std::size_t Optionslaenge(std::uint8_t variante) {
  if (variante == 0) return 1289;
  if (variante == 1) return 1545;
  return generator::TKPOptionen::Groesse;
}

// The object stream's format version of a reader variant.
int Formatversion(std::uint8_t variante) {
  // Variant 0 reads format 1, variants 1 and 2 read format 2, and variants 3 to 5 read their own
  // number.
  if (variante == 0) return 1;
  return variante <= 2 ? 2 : variante;
}

template <class T>
T LittleEndian(const std::uint8_t* p) {
  // Byte i lands at bits 8i to 8i+7 of an unsigned value, so bytes 0x34, 0x12 give 0x1234; the
  // cast back to T restores the sign.
  std::make_unsigned_t<T> u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    u |=
        static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(p[i]) << (8 * i));
  return static_cast<T>(u);
}

template <class T>
void LittleEndianSetzen(std::uint8_t* p, T v) {
  auto u = static_cast<std::make_unsigned_t<T>>(v);
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

double DatumLesen(const std::uint8_t* p) {
  // A date is the raw bit pattern of a double, stored little-endian.
  return std::bit_cast<double>(LittleEndian<std::uint64_t>(p));
}
void DatumSetzen(std::uint8_t* p, double d) {
  LittleEndianSetzen(p, std::bit_cast<std::uint64_t>(d));
}

// Writes a text into its fixed field; a text the field already holds keeps the field's bytes,
// a changed one gets a zero tail (no remains of the text before).
template <class Text>
void TextfeldSetzen(std::uint8_t* feld, const std::string& utf8) {
  const Text neu = Text::fromUtf8(utf8);
  // The comparison is made on the converted text, so input that converts to what the field holds
  // leaves the field untouched.
  if (Text::read(feld, Text::storedSize) == neu) return;
  neu.write(feld);
}

// Skips n bytes that must all be there.
void Ueberspringen(TObjectStream& s, std::size_t n) {
  std::uint8_t puffer[1024];
  while (n > 0) {
    // At most 1024 bytes go into each read: n = 2500 reads 1024, 1024 and 452.
    const std::size_t k = std::min(n, sizeof puffer);
    s.LesenGenau(puffer, k);
    n -= k;
  }
}

class AtomicFileSink : public FileSink {
 public:
  // A document is saved under exactly its name, never over one whose name differs in case.
  explicit AtomicFileSink(const std::string& path)
      : file_(path, platform::files::Durability::Durable, platform::files::TargetName::AsWritten) {}
  // Reports whether the atomic file came into being; write and commit pass straight through to it.
  bool created() const override { return file_.ok(); }
  bool write(std::string_view bytes) override { return file_.write(bytes); }
  bool commit() override { return file_.commit(); }

 private:
  platform::files::AtomicFile file_;
};

// The stored font record of a font.
TWKN_File::Schriftsatz SchriftsatzVon(const core::TFont& font) {
  TObjectStream w;
  core::SchriftSchreiben(w, font);
  const std::string bytes = w.Inhalt();
  TWKN_File::Schriftsatz satz{};
  // The record is the first satz.size() bytes that the font writer produced.
  std::memcpy(satz.data(), bytes.data(), satz.size());
  return satz;
}

}  // namespace

double todayLocal() {
  const std::time_t jetzt = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&jetzt, &t);
  using namespace std::chrono;
  // Takes the local calendar date, drops the time of day and counts days from 30 December 1899: 31
  // December 1899 gives 1, 1 January 1900 gives 2.
  const sys_days tag = year{t.tm_year + 1900} / month(static_cast<unsigned>(t.tm_mon + 1)) /
                       day(static_cast<unsigned>(t.tm_mday));
  return static_cast<double>((tag - sys_days{year{1899} / December / 30}).count());
}

std::unique_ptr<FileSink> atomicFileSink(const std::string& path) {
  return std::make_unique<AtomicFileSink>(path);
}

TWKN_File::TWKN_File()
    : Objekte(std::make_unique<core::TListeVisuellerObjekte>()),
      Rahmenliste(std::make_unique<boxes::TBoxList>()),
      clock_(todayLocal),
      sinkFactory_(atomicFileSink),
      schrift_(SchriftsatzVon(core::TFont())) {
  Objekte->RahmenlisteSetzen(Rahmenliste.get());
}

// Members are destroyed in reverse order of declaration, which would free Rahmenliste first;
// resetting Objekte here frees the diagram while the list still exists.
TWKN_File::~TWKN_File() {
  // The diagram consults the frame list while it is freed.
  Objekte.reset();
}

std::uint8_t TWKN_File::Status() {
  const std::uint8_t status = Dateistatus;
  // Geoeffnet decides the reset value: 0 gives dsNichtsGeoeffnet, anything else gives dsOk.
  Dateistatus = Geoeffnet == 0 ? dsNichtsGeoeffnet : dsOk;
  return status;
}

core::TFont TWKN_File::Schrift() const {
  // Decoded anew on each call from the stored record.
  TObjectStream r(std::string(schrift_.begin(), schrift_.end()));
  return core::SchriftLesen(r);
}

void TWKN_File::SchriftSetzen(const core::TFont& font) {
  if (Schrift() == font) return;
  schrift_ = SchriftsatzVon(font);
}

void TWKN_File::Oeffnen(const std::string& dateiname) {
  // Laden reads only what this call opens successfully.
  lesePfad_.clear();
  leseVersion_ = 0;
  try {
    TObjectStream s(dateiname, TObjectStream::Modus::Lesen);
    // The header is byte 3, the identifier, then the version word low byte first; only its low
    // byte, kopf[4], is the format version.
    std::array<std::uint8_t, kKopfGroesse> kopf{};
    if (s.Lesen(kopf.data(), kopf.size()) != kopf.size() || kopf[0] != 3 ||
        std::memcmp(kopf.data() + 1, kKennung, 3) != 0) {
      Dateistatus = dsKeinDokument;
      return;
    }
    const std::uint8_t version = kopf[4];
    if (version < 1 || version > 5) {
      Dateistatus = dsUnbekannteVersion;
      return;
    }

    std::array<std::uint8_t, kInfoGroesse> info{};
    std::uint8_t variante = 0;
    double erstellt = 0, geaendert = 0;
    std::vector<std::string> schlagwoerter;
    decltype(schlagwortsaetze_) saetze;
    // Version 1 has no information block: variant 0, dates 0, no keywords, and Info stays all
    // zero.
    if (version > 1) {
      if (s.Lesen(info.data(), info.size()) != info.size()) {
        Dateistatus = dsBeschaedigt;
        return;
      }
      if (version == 2) {
        const auto unterversion = LittleEndian<std::int32_t>(info.data() + kOfsInfowort);
        if (unterversion < 5 || unterversion > 12) {
          Dateistatus = dsUnbekannteVersion;
          return;
        }
        // Sub-versions 5 to 9 read as variant 1, and 10 to 12 read as variant 2.
        variante = unterversion <= 9 ? 1 : 2;
      } else {
        variante = version;
      }
      // Variant 1 documents are read with no keyword list and keep dates of 0.
      if (variante != 1) {
        // Keywords: a count below 0 or beyond the file means a damaged document.
        std::uint8_t zahl[2];
        if (s.Lesen(zahl, 2) != 2) {
          Dateistatus = dsBeschaedigt;
          return;
        }
        const auto n = LittleEndian<std::int16_t>(zahl);
        if (n < 0) {
          Dateistatus = dsBeschaedigt;
          return;
        }
        for (int i = 0; i < n; ++i) {
          std::array<std::uint8_t, kSchlagwortLaenge + 1> satz{};
          if (s.Lesen(satz.data(), satz.size()) != satz.size()) {
            Dateistatus = dsBeschaedigt;
            return;
          }
          schlagwoerter.push_back(Schlagwort::read(satz.data(), satz.size()).toUtf8());
          saetze.push_back(satz);
        }
        erstellt = DatumLesen(info.data() + kOfsErstellt);
        geaendert = DatumLesen(info.data() + kOfsGeaendert);
        if (variante == 2) {
          // Shifts the older reckoning onto days since 30 December 1899.
          erstellt -= kDatumsversatz;
          geaendert -= kDatumsversatz;
        }
      }
    }

    // Everything arrived: take it over.
    Kopf = kopf;
    Info = info;
    Variante = variante;
    // The name as the folder spells it: a later save writes exactly that name.
    const std::string gelesen =
        platform::files::resolveExisting(dateiname).value_or(platform::files::toNative(dateiname));
    Dateiname = platform::files::nameOf(gelesen);
    const std::string ordner = platform::files::folderOf(gelesen);
    // A separator is appended unless one is present: "docs" becomes "docs/", and an empty folder
    // stays empty.
    Ordner = ordner.empty() || ordner.ends_with('/') ? ordner : ordner + '/';
    Autor = Autortext::read(info.data() + kOfsAutor, Autortext::storedSize).toUtf8();
    Beschreibung =
        Beschreibungstext::read(info.data() + kOfsBeschreibung, Beschreibungstext::storedSize)
            .toUtf8();
    ErstelltAm = erstellt;
    GeaendertAm = geaendert;
    Schlagwoerter = std::move(schlagwoerter);
    schlagwortsaetze_ = std::move(saetze);
    Geoeffnet = 1;
    Dateistatus = dsOk;
    // Only from this point on may Laden read this file.
    lesePfad_ = dateiname;
    leseVersion_ = version;
    leseVariante_ = variante;
  } catch (const core::EFOpenError&) {
    // A file that cannot be opened counts as not found; a read that throws counts as a read error.
    Dateistatus = dsNichtGefunden;
  } catch (const core::EReadError&) {
    Dateistatus = dsLesefehler;
  }
}

void TWKN_File::Laden() {
  // Laden needs a successful Oeffnen first, because Vorbereiten and failed opens clear lesePfad_.
  if (Dateistatus == dsNichtsGeoeffnet || lesePfad_.empty()) {
    Dateistatus = dsNichtsZuLesen;
    return;
  }
  try {
    TObjectStream s(lesePfad_, TObjectStream::Modus::Lesen);
    const std::uint8_t variante = leseVariante_;
    // Set before anything is read, from the variant that Oeffnen found.
    s.FormatversionSetzen(Formatversion(variante));

    // Header, information and keywords were read by Oeffnen; they must still be there.
    Ueberspringen(s, kKopfGroesse);
    if (leseVersion_ > 1) {
      Ueberspringen(s, kInfoGroesse);
      // The count decides how many keyword slots of kSchlagwortLaenge + 1 bytes to skip.
      const std::int16_t n = s.Int16Lesen();
      if (n < 0) throw EDateiBeschaedigt();
      Ueberspringen(s, static_cast<std::size_t>(n) * (kSchlagwortLaenge + 1));
    }

    const std::int16_t breite = s.Int16Lesen();
    const std::int16_t hoehe = s.Int16Lesen();
    const std::uint8_t rasterVerwenden = s.ByteLesen();
    const std::uint8_t rasterAnzeigen = s.ByteLesen();
    const std::int16_t rastergroesse = s.Int16Lesen();
    const std::uint8_t standardgroesse = s.ByteLesen();
    // Everything up to the diagram goes into locals, and the fields change only after all of it
    // succeeded.
    Schriftsatz schrift;
    s.LesenGenau(schrift.data(), schrift.size());
    // Bytes a shorter stored record lacks come from the defaults.
    generator::TKPOptionen optionen;
    const std::size_t optionslaenge = Optionslaenge(variante);
    s.LesenGenau(optionen.Roh().data(), optionslaenge);
    if (optionslaenge < generator::TKPOptionen::Groesse) optionen.PseudoSetzen(0);
    std::array<std::int16_t, kGespeicherteZaehler> zaehler{};
    for (auto& z : zaehler) z = s.Int16Lesen();
    // Padding, skipped unread; Speichern writes the bytes 1 to 255 and then 0 there.
    Ueberspringen(s, kFuellGroesse);

    auto objekte = s.BesitzLesen<core::TListeVisuellerObjekte>();
    if (!objekte) throw EDateiBeschaedigt();  // no writer stores a document without diagram
    s.WaisenPruefen();
    // In variant 0 documents, the measurement kind maImpulse is mapped onto maBitmuster.
    if (variante == 0)
      for (auto* o = objekte->Erstes; o; o = o->Nachfolger)
        if (auto* m = dynamic_cast<symbols::TMesswert*>(o); m && m->Messart == symbols::maImpulse)
          m->Messart = symbols::maBitmuster;

    // The frames come last: their list replaces its frames only when all of them arrived, and
    // nothing after them can fail.
    if (variante == 5)
      Rahmenliste->Laden(s, Ordner, canvas_);
    else
      Rahmenliste->Leeren();

    Breite = breite;
    Hoehe = hoehe;
    RasterVerwenden = rasterVerwenden;
    RasterAnzeigen = rasterAnzeigen;
    Rastergroesse = rastergroesse;
    Standardgroesse = standardgroesse;
    schrift_ = schrift;
    Optionen = optionen;
    std::copy(zaehler.begin(), zaehler.end(), Namenszaehler.begin());
    // The new diagram gets the frame list before it replaces the old one, and that assignment
    // frees the old diagram while the list still exists.
    objekte->RahmenlisteSetzen(Rahmenliste.get());
    Objekte = std::move(objekte);
    Dateistatus = dsOk;
  } catch (const core::EFOpenError&) {
    Dateistatus = dsLesefehler;
  } catch (const core::EReadError&) {
    Dateistatus = dsLesefehler;
  } catch (const EDateiBeschaedigt&) {
    Dateistatus = dsBeschaedigt;
  }
}

void TWKN_File::Vorbereiten(const std::string& dateiname, std::uint8_t version) {
  Dateiname = platform::files::nameOf(dateiname);
  const std::string ordner = platform::files::folderOf(platform::files::toNative(dateiname));
  Ordner = ordner.empty() || ordner.ends_with('/') ? ordner : ordner + '/';
  // The version is taken as given here; Speichern refuses anything but 3 and 5.
  Variante = version;
  Dateistatus = dsOk;
  Geoeffnet = 1;
  // Clearing the read path makes a later Laden report dsNichtsZuLesen.
  lesePfad_.clear();
  leseVersion_ = 0;
}

void TWKN_File::Speichern() {
  std::uint16_t versionswort;
  std::int32_t infowort;
  // Only variants 3 and 5 are written; their version words give the header bytes 3, 1 and 5, 1.
  if (Variante == 3) {
    versionswort = 0x0103;
    infowort = kInfowortVersion3;
  } else if (Variante == 5) {
    versionswort = 0x0105;
    infowort = 0;
  } else {
    Dateistatus = dsVersionNichtSchreibbar;
    return;
  }

  TObjectStream w;
  w.FormatversionSetzen(Variante);
  const std::uint8_t kopf[kKopfGroesse] = {3,
                                           'W',
                                           'K',
                                           'N',
                                           static_cast<std::uint8_t>(versionswort & 0xFF),
                                           static_cast<std::uint8_t>(versionswort >> 8)};
  w.Schreiben(kopf, sizeof kopf);

  // The information block as read, with the fields a save writes anew.
  std::array<std::uint8_t, kInfoGroesse> info = Info;
  LittleEndianSetzen(info.data() + kOfsInfowort, infowort);
  DatumSetzen(info.data() + kOfsErstellt, ErstelltAm);
  // The changed date comes from the injected clock, which is todayLocal by default.
  DatumSetzen(info.data() + kOfsGeaendert, clock_());
  TextfeldSetzen<Autortext>(info.data() + kOfsAutor, Autor);
  TextfeldSetzen<Beschreibungstext>(info.data() + kOfsBeschreibung, Beschreibung);
  w.Schreiben(info.data(), info.size());

  // The count is capped at 32767 so it fits its 16-bit field, and keywords beyond that are
  // dropped.
  const std::size_t n = std::min<std::size_t>(Schlagwoerter.size(), 32767);
  w.Int16Schreiben(static_cast<std::int16_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    std::array<std::uint8_t, kSchlagwortLaenge + 1> satz{};
    // Keyword i starts from slot i as read, so an unchanged keyword keeps its stored bytes; a new
    // keyword starts from zeros.
    if (i < schlagwortsaetze_.size()) satz = schlagwortsaetze_[i];
    TextfeldSetzen<Schlagwort>(satz.data(), Schlagwoerter[i]);
    w.Schreiben(satz.data(), satz.size());
  }

  w.Int16Schreiben(Breite);
  w.Int16Schreiben(Hoehe);
  w.ByteSchreiben(RasterVerwenden);
  w.ByteSchreiben(RasterAnzeigen);
  w.Int16Schreiben(Rastergroesse);
  w.ByteSchreiben(Standardgroesse);
  w.Schreiben(schrift_.data(), schrift_.size());
  // The full options record is written; for variants 3 and 5, Laden also reads Optionslaenge =
  // TKPOptionen::Groesse bytes.
  w.Schreiben(Optionen.Roh().data(), Optionen.Roh().size());
  for (std::size_t i = 0; i < kGespeicherteZaehler; ++i) w.Int16Schreiben(Namenszaehler[i]);
  std::uint8_t fuellung[kFuellGroesse];
  // The padding bytes are 1, 2, … 255, and then 256 wraps to 0.
  for (std::size_t i = 0; i < kFuellGroesse; ++i) fuellung[i] = static_cast<std::uint8_t>(i + 1);
  w.Schreiben(fuellung, sizeof fuellung);
  const core::TListeVisuellerObjekte leer;
  // Without a diagram an empty list is written, because Laden treats a missing diagram as damage.
  w.ObjektSchreiben(Objekte ? Objekte.get() : &leer);
  if (Variante == 5) Rahmenliste->Speichern(w);

  // The sink is created only after the whole document is in memory.
  std::unique_ptr<FileSink> ziel = sinkFactory_(Pfad());
  if (!ziel || !ziel->created()) {
    Dateistatus = dsNichtAngelegt;
    return;
  }
  if (!ziel->write(w.Inhalt()) || !ziel->commit()) {
    Dateistatus = dsSchreibfehler;
    return;
  }
  // The status becomes dsOk only after both the write and the commit succeeded.
  Dateistatus = dsOk;
}

}  // namespace wirkon::files
