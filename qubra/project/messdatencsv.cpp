/*
 * Turns measured data into CSV text and writes it to a file. MestmpAufbauLesen parses the MESTMP
 * header into a TMestmpAufbau, and MessdatenCsvErzeugen uses that layout to write one block of
 * rows per data type. SerielleMessdatenCsvErzeugen walks the global COM and mouse stores instead.
 * Both generators pass their text through a CsvPuffer, which hands it on in pieces to a callback.
 * The two ...Schreiben functions supply that callback through CsvDateiSchreiben, which streams the
 * pieces into an atomic file and commits it only when every write succeeded.
 */
#include "qubra/project/messdatencsv.h"

#include <algorithm>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messcom.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/project/abschnitte.h"

namespace qubra {

namespace {

constexpr const char* kZeilenende = "\r\n";

// Little-endian reads that give 0 for bytes past the end.
std::uint32_t CsvWertLesen(std::string_view d, std::uint64_t pos, int breite) {
  // The check compares the remaining size rather than pos + breite, so it cannot overflow. For a
  // 10-byte view, pos 9 with breite 2 gives 0.
  if (pos > d.size() || d.size() - pos < static_cast<std::uint64_t>(breite)) return 0;
  std::uint32_t v = 0;
  // Bytes are taken from the highest address down, so the bytes 34 12 at pos read as 0x1234.
  for (int i = breite - 1; i >= 0; --i)
    v = v << 8 | static_cast<std::uint8_t>(d[static_cast<std::size_t>(pos) + i]);
  return v;
}

// Collects the text in pieces of about a megabyte, so that a large export is never held whole.
class CsvPuffer {
 public:
  explicit CsvPuffer(const std::function<void(std::string_view)>& ausgabe) : ausgabe_(ausgabe) {}
  // The destructor hands on whatever is left, so the last piece arrives when the generator that
  // owns the buffer returns.
  ~CsvPuffer() { Leeren(); }
  CsvPuffer& operator<<(std::string_view t) {
    text_ += t;
    return *this;
  }
  // Only whole lines are handed on.
  void Zeilenende() {
    text_ += kZeilenende;
    // Flushing happens only here, after a line end, so each piece holds whole lines. 1 << 20 is
    // 1048576 bytes.
    if (text_.size() >= (1u << 20)) Leeren();
  }
  // A line of text from outside the file's encoding (UTF-8).
  void Zeile(std::string_view utf8) {
    *this << platform::cp1252::fromUtf8(utf8);
    Zeilenende();
  }
  // The line so far without its last character (the trailing ","), then the line end.
  void LetztesZeichenErsetzen() {
    // On an empty buffer nothing is removed, and only the line end is added.
    if (!text_.empty()) text_.pop_back();
    Zeilenende();
  }
  void Leeren() {
    if (!text_.empty()) ausgabe_(text_);
    text_.clear();
  }

 private:
  // Only a reference to the callback is kept, so the callback must outlive the buffer.
  const std::function<void(std::string_view)>& ausgabe_;
  std::string text_;
};

void CsvKopf(CsvPuffer& p, const std::string& titel) {
  p.Zeile("%%identifier,sid");
  p.Zeile("%%title," + titel);
  p.Zeile("%%filedescription,erzeugt von QUBRA");
}

// The target checked, then the text written whole and renamed over it.
int CsvDateiSchreiben(
    const std::string& pfad, bool ohneFrage, const std::string& anzeigename,
    const std::function<void(const std::function<void(std::string_view)>&)>& erzeugen) {
  // A refusal or failure of the check is returned as its own code, before any file is opened.
  if (const int c = ZieldateiPruefen(pfad, ohneFrage); c != ergebnisOk) return c;
  platform::files::AtomicFile datei(pfad, platform::files::Durability::Durable,
                                    platform::files::TargetName::AsWritten);
  // The generator runs even when the file could not be opened. gut then stays false, and every
  // piece is dropped.
  bool gut = datei.ok();
  // Once a write fails, && short-circuits, and no later piece is written.
  erzeugen([&](std::string_view t) { gut = gut && datei.write(t); });
  // commit is reached only when every write succeeded. Otherwise the message names anzeigename, or
  // pfad when that is empty.
  if (!gut || !datei.commit()) {
    DateimeldungMelden({Meldungsart::Fehler, "Fehler",
                        "Die Datei " + (anzeigename.empty() ? pfad : anzeigename) +
                            " konnte nicht geschrieben werden (" + datei.error() + ")."});
    return ergebnisSchreibgeschuetzt;
  }
  return ergebnisOk;
}

// Whether any store of the set holds a value.
template <class Satz>
bool HatWerte(const Satz& s) {
  // Store 0 is skipped, and only stores from index 1 on are counted.
  return std::any_of(s.Ablagen.begin() + 1, s.Ablagen.end(),
                     [](const auto& a) { return GespeicherteAnzahl(a) > 0; });
}

}  // namespace

TMestmpAufbau MestmpAufbauLesen(std::string_view d) {
  TMestmpAufbau a;
  std::uint64_t pos = 0;
  // Five 16-bit block sizes are read at offsets 0, 2, 4, 6 and 8, and pos ends at 10.
  for (std::size_t t = 0; t < 5; ++t, pos += 2)
    a.Blockgroesse[t] = static_cast<std::uint16_t>(CsvWertLesen(d, pos, 2));
  for (std::size_t t = 0; t < 5; ++t) {
    std::uint32_t n = CsvWertLesen(d, pos, 2);
    pos += 2;
    // Example: with every block size 100, a count of 1 for type 0 gives 8 channels and Anfang 12.
    // The next count is then read at 12 + 8 * 100 = 812.
    if (n == 1) n = 8;
    a.Kanaele[t] = n;
    a.Anfang[t] = pos;
    // The offsets are 64-bit. An offset past the end of the file is kept and simply reads as 0.
    pos += static_cast<std::uint64_t>(n) * a.Blockgroesse[t];
    if (n > 0) ++a.TypenMitKanaelen;
    a.GroessteKanalzahl = std::max(a.GroessteKanalzahl, n);
  }
  return a;
}

void MessdatenCsvErzeugen(std::string_view mestmp, const std::string& titel,
                          const std::function<void(std::string_view)>& ausgabe) {
  static const char* const kKommentar[5] = {
      "%%comment, Zaehldaten vorhanden", "%%comment, U_meter-Daten vorhanden",
      "%%comment, Maus-Daten vorhanden", "%%comment, Bit-Aus-Daten vorhanden",
      "%%comment, Bit-Ein-daten vorhanden"};
  CsvPuffer p(ausgabe);
  CsvKopf(p, titel);
  const TMestmpAufbau a = MestmpAufbauLesen(mestmp);
  // The second value is the number of types with channels times the block size of type 0. Two such
  // types and a block size of 200 give 400.
  p.Zeile("%%datasize," + std::to_string(a.GroessteKanalzahl) + "," +
          std::to_string(static_cast<std::uint32_t>(a.TypenMitKanaelen) * a.Blockgroesse[0]));
  for (std::size_t t = 0; t < 5; ++t)
    if (a.Kanaele[t] > 0) p.Zeile(kKommentar[t]);
  for (std::size_t t = 0; t < 5; ++t) {
    if (a.Kanaele[t] == 0) continue;
    // Voltmeter data are signed 32-bit samples, all others unsigned 16-bit. Every type has the
    // rows of type 1; a sample past its channel's block, or a channel the type lacks, is 0.
    const bool spannung = t == 1;
    const int breite = spannung ? 4 : 2;
    // This is the number of samples per channel of this type. A 400-byte voltmeter block holds 100
    // samples.
    const std::uint32_t proKanal = a.Blockgroesse[t] / static_cast<std::uint32_t>(breite);
    // Every type's row count comes from the block size of type 0. With Blockgroesse[0] 200, each
    // type gets 100 rows, and any row at or beyond proKanal prints 0.
    for (std::uint32_t r = 0; r < a.Zeilen(); ++r) {
      for (std::uint32_t c = 0; c < a.GroessteKanalzahl; ++c) {
        std::uint32_t w = 0;
        // Example: type 1 with block size 400, row 3 and channel 2 reads 4 bytes at Anfang[1] +
        // 800 + 12.
        if (c < a.Kanaele[t] && r < proKanal)
          w = CsvWertLesen(mestmp,
                           a.Anfang[t] + static_cast<std::uint64_t>(c) * a.Blockgroesse[t] +
                               static_cast<std::uint64_t>(r) * breite,
                           breite);
        // The cast reads the 32-bit word as signed, so 0xFFFFFFFF prints as -1.
        p << (spannung ? std::to_string(static_cast<std::int32_t>(w)) : std::to_string(w));
        // Commas go only between columns, so these rows carry no trailing comma.
        if (c + 1 < a.GroessteKanalzahl) p << ",";
      }
      p.Zeilenende();
    }
  }
}

void SerielleMessdatenCsvErzeugen(const std::string& titel,
                                  const std::function<void(std::string_view)>& ausgabe) {
  std::vector<std::size_t> comPorts, mausPorts;
  std::int32_t zeilen = 0;
  // Ports 1 to 4 and stores 1 to 8 are visited. Index 0 of either is not exported.
  for (std::size_t port = 1; port <= 4; ++port) {
    if (HatWerte(ComAblagen[port])) comPorts.push_back(port);
    if (HatWerte(MausAblagen[port])) mausPorts.push_back(port);
    // zeilen is the length of the longest store of any port, COM or mouse. Every exported column
    // is padded with 0 up to that length.
    for (std::size_t n = 1; n <= 8; ++n)
      zeilen = std::max({zeilen, GespeicherteAnzahl(ComAblagen[port].Ablagen[n]),
                         GespeicherteAnzahl(MausAblagen[port].Ablagen[n])});
  }
  CsvPuffer p(ausgabe);
  CsvKopf(p, titel);
  // There are eight columns per COM port and sixteen per mouse port, because each mouse store
  // gives an x and a y column. Two COM ports and one mouse port give 32.
  p.Zeile("%%datasize," + std::to_string(8 * comPorts.size() + 16 * mausPorts.size()) + "," +
          std::to_string(zeilen));
  for (const std::size_t port : comPorts)
    p.Zeile("%%comment, Com-Port " + std::to_string(port) + "-Daten vorhanden");
  for (const std::size_t port : mausPorts)
    p.Zeile("%%comment, Com-Port " + std::to_string(port) + "-Mausdaten (x; y) vorhanden");
  for (std::int32_t i = 0; i < zeilen; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Columns run store by store, and within a store port by port, so the ports of one store sit
    // next to each other.
    for (std::size_t n = 1; n <= 8; ++n)
      for (const std::size_t port : comPorts) {
        const auto& a = ComAblagen[port].Ablagen[n];
        if (i < GespeicherteAnzahl(a))
          p << ZahlAlsText(a.Werte[index].toDouble(), 255) << ",";
        else
          p << "0,";
      }
    for (std::size_t n = 1; n <= 8; ++n)
      for (const std::size_t port : mausPorts) {
        const auto& a = MausAblagen[port].Ablagen[n];
        if (i < GespeicherteAnzahl(a))
          p << std::to_string(a.Werte[index].x) << "," << std::to_string(a.Werte[index].y) << ",";
        else
          p << "0, 0,";
      }
    // Each value was written with a trailing comma, and this drops the last one before the line
    // end.
    p.LetztesZeichenErsetzen();
  }
}

int MessdatenCsvSchreiben(const std::string& pfad, bool ohneFrage, const std::string& titel,
                          const std::string& anzeigename) {
  // A missing or unreadable MESTMP becomes an empty string, which parses to all zeros. The export
  // then holds only the three header lines and %%datasize,0,0.
  const auto datei = platform::files::resolveExisting(PfadMestmp);
  const std::string mestmp =
      datei ? platform::files::readFile(*datei).value_or(std::string()) : std::string();
  // The whole of MESTMP is held in memory; only the CSV text is streamed.
  return CsvDateiSchreiben(pfad, ohneFrage, anzeigename, [&](const auto& ausgabe) {
    MessdatenCsvErzeugen(mestmp, titel, ausgabe);
  });
}

int SerielleMessdatenCSVSchreiben(const std::string& pfad, bool ohneFrage, const std::string& titel,
                                  const std::string& anzeigename) {
  return CsvDateiSchreiben(pfad, ohneFrage, anzeigename, [&](const auto& ausgabe) {
    SerielleMessdatenCsvErzeugen(titel, ausgabe);
  });
}

}  // namespace qubra
