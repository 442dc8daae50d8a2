/*
 * Reads and writes one window's records in a container. The order is a fixed-size head, then layer
 * and group records, then for each element a record sized by its type code followed by its further
 * records. TSatz wraps each record as a fixed-length byte string with little-endian field access
 * that tolerates offsets past its end. FensterdatenLesen reads the head, checks its counts and
 * reads layers and groups only from version 4.7 on. It then hands each element to ElementLesen,
 * which uses PflichtFolgesaetze and the version gates to split the element's further records into
 * items, picture, extension and skipped ones. FensterdatenSchreiben writes the same order, taking
 * every count from the lists rather than from the stored head.
 */
#include "qubra/files/fenstersaetze.h"

#include <algorithm>

#include "platform/text/cp1252.h"
#include "qubra/files/qubsave.h"

namespace qubra {

namespace {

namespace cp1252 = platform::cp1252;

// Bytes and kinds per code; the further records are described by PflichtFolgesaetze.
struct TCodeangabe {
  std::uint8_t typ;
  std::size_t groesse;
};
// Indexed by stored type code. For example, code 10 (tcReihenvektor) maps to kind 26 and a
// 1300-byte record, and code 13 (tcGraphenfenster) maps to kind 31 and 866 bytes.
constexpr TCodeangabe kCodes[Typcodeanzahl] = {
    {12, 748},  {13, 748},  {17, 981},  {18, 752},  {19, 794},  {20, 750},  {21, 748},
    {22, 802},  {23, 748},  {24, 1057}, {26, 1300}, {29, 872},  {30, 963},  {31, 866},
    {32, 1281}, {33, 1927}, {27, 1004}, {14, 749},  {25, 1015}, {15, 1019}, {16, 803}};
// Record size taken for any code at or above Typcodeanzahl.
constexpr std::size_t kPlatzhaltergroesse = 748;

}  // namespace

std::size_t Satzgroesse(std::uint8_t code) {
  return code < Typcodeanzahl ? kCodes[code].groesse : kPlatzhaltergroesse;
}

std::uint8_t ElementtypVonCode(std::uint8_t code) {
  return code < Typcodeanzahl ? kCodes[code].typ : 0;
}

// Linear search over the table. Each kind appears in it once, so the first match is the only one;
// a kind absent from it, such as 0, gives 255.
std::uint8_t TypcodeVonElementtyp(std::uint8_t typ) {
  for (std::uint8_t c = 0; c < Typcodeanzahl; ++c)
    if (kCodes[c].typ == typ) return c;
  return 255;
}

// For example, Mindestens(1, 4.7) is false for a 4.7 file of build 0 and true for build 1. Any
// file of a higher version passes whatever its build.
bool TSatzversion::Mindestens(std::uint16_t build, double version) const {
  // Both sides as the file holds them, so that a version given in code compares alike.
  const double grenze = platform::Real48::rounded(version);
  const double datei = platform::Real48::rounded(Version);
  return datei > grenze || (datei == grenze && Build >= build);
}

TSatzversion SatzversionVon(const ContainerLeser& datei) {
  return {datei.Version(), datei.GespeicherteBuildnummer()};
}

// ---- TSatz ----

TSatz::TSatz(std::string_view bytes, std::size_t groesse)
    : b_(bytes.substr(0, std::min(bytes.size(), groesse))) {
  // Pads a short input with zeros; the constructor's substr has already cut a long one. A 10-byte
  // block with groesse 748 gains 738 zero bytes.
  b_.resize(groesse, '\0');
}

std::uint8_t TSatz::U8(std::size_t o) const {
  return o < b_.size() ? static_cast<std::uint8_t>(b_[o]) : 0;
}

std::uint16_t TSatz::U16(std::size_t o) const {
  // Little-endian. A read at the last byte gets 0 as its high byte because U8 returns 0 past the
  // end.
  return static_cast<std::uint16_t>(U8(o) | U8(o + 1) << 8);
}

std::int32_t TSatz::I32(std::size_t o) const {
  // Combines two U16 reads and then reinterprets the result as signed, so bytes FF FF FF FF read
  // as -1.
  return static_cast<std::int32_t>(std::uint32_t(U16(o)) | std::uint32_t(U16(o + 2)) << 16);
}

platform::Real48 TSatz::R48(std::size_t o) const {
  std::uint8_t b[6];
  for (std::size_t i = 0; i < 6; ++i) b[i] = U8(o + i);
  return platform::Real48::fromBytes(b);
}

// Always returns exactly n bytes, with zeros wherever the record ends first.
std::string TSatz::Roh(std::size_t o, std::size_t n) const {
  if (o >= b_.size()) return std::string(n, '\0');
  std::string r = b_.substr(o, n);
  r.resize(n, '\0');
  return r;
}

std::string TSatz::Kurz(std::size_t o, std::size_t n) const {
  // The length byte is clamped to n. With n = 250, a stored length of 255 reads only 250
  // characters.
  const std::size_t laenge = std::min<std::size_t>(U8(o), n);
  return cp1252::toUtf8(Roh(o + 1, laenge));
}

std::string TSatz::Text(std::size_t o, std::size_t n) const {
  std::string r = Roh(o, n);
  // When there is no zero, find returns npos, and min keeps all n bytes.
  r.resize(std::min(r.find('\0'), n));
  return cp1252::toUtf8(r);
}

void TSatz::U8(std::size_t o, std::uint8_t v) {
  if (o < b_.size()) b_[o] = static_cast<char>(v);
}

void TSatz::U16(std::size_t o, std::uint16_t v) {
  U8(o, static_cast<std::uint8_t>(v));
  U8(o + 1, static_cast<std::uint8_t>(v >> 8));
}

void TSatz::I32(std::size_t o, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  U16(o, static_cast<std::uint16_t>(u));
  U16(o + 2, static_cast<std::uint16_t>(u >> 16));
}

void TSatz::R48(std::size_t o, const platform::Real48& v) {
  std::uint8_t b[6];
  v.write(b);
  Roh(o, std::string_view(reinterpret_cast<const char*>(b), 6));
}

void TSatz::Roh(std::size_t o, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) U8(o + i, static_cast<std::uint8_t>(bytes[i]));
}

// The cut to n applies to CP1252 bytes after conversion. All n + 1 bytes are cleared first, so
// characters left from a longer old value do not remain behind the new length byte.
void TSatz::Kurz(std::size_t o, std::size_t n, std::string_view utf8) {
  std::string b = cp1252::fromUtf8(utf8);
  b.resize(std::min(b.size(), n));
  Roh(o, std::string(n + 1, '\0'));
  U8(o, static_cast<std::uint8_t>(b.size()));
  Roh(o + 1, b);
}

void TSatz::Text(std::size_t o, std::size_t n, std::string_view utf8) {
  std::string b = cp1252::fromUtf8(utf8);
  b.resize(std::min(b.size(), n - 1));
  // The cleared field supplies the terminating zero, since b is at most n - 1 bytes long.
  Roh(o, std::string(n, '\0'));
  Roh(o, b);
}

// ---- Head ----

TFensterkopf TFensterkopf::Lesen(const TSatz& s) {
  TFensterkopf k;
  k.Satzanzahl = s.U16(0);
  // string[255] at offset 2 spans bytes 2 to 257, so the next field starts at 258. Likewise
  // string[250] at 283 ends at 533, and the last I32 at 570 ends at 574, which is
  // Fensterkopfgroesse.
  k.Titel = s.Kurz(2, 255);
  k.Links = s.I16(258);
  k.Oben = s.I16(260);
  k.Breite = s.U16(262);
  k.Hoehe = s.U16(264);
  k.Fensterzustand = s.I32(266);
  k.Linienfarbe = s.I32(270);
  k.Fuellfarbe = s.I32(274);
  k.Stempeln = s.U8(278);
  k.Stempelschritt = s.I16(279);
  k.Elementanzahl = s.U16(281);
  k.Hintergrundbilddatei = s.Kurz(283, 250);
  k.Hintergrundbilddatum = s.I32(534);
  k.Hintergrundbildnummer = s.U8(538);
  k.HintergrundbildZustand = s.U8(539);
  k.Hintergrundbildart = s.U8(540);
  k.HintergrundbildX = s.I16(541);
  k.HintergrundbildY = s.I16(543);
  k.BezugsGraphX = s.I32(545);
  k.BezugsGraphY = s.I32(549);
  k.Masterelement = s.I32(553);
  k.Masterpunkt = s.U8(557);
  k.Ebenenanzahl = s.I32(558);
  k.AktuelleEbene = s.I32(562);
  k.Gruppenanzahl = s.I32(566);
  k.AktuelleGruppe = s.I32(570);
  return k;
}

TSatz TFensterkopf::Schreiben() const {
  TSatz s(Fensterkopfgroesse);
  s.U16(0, Satzanzahl);
  s.Kurz(2, 255, Titel);
  s.I16(258, Links);
  s.I16(260, Oben);
  s.U16(262, Breite);
  s.U16(264, Hoehe);
  s.I32(266, Fensterzustand);
  s.I32(270, Linienfarbe);
  s.I32(274, Fuellfarbe);
  s.U8(278, Stempeln);
  s.I16(279, Stempelschritt);
  s.U16(281, Elementanzahl);
  s.Kurz(283, 250, Hintergrundbilddatei);
  s.I32(534, Hintergrundbilddatum);
  s.U8(538, Hintergrundbildnummer);
  s.U8(539, HintergrundbildZustand);
  s.U8(540, Hintergrundbildart);
  s.I16(541, HintergrundbildX);
  s.I16(543, HintergrundbildY);
  s.I32(545, BezugsGraphX);
  s.I32(549, BezugsGraphY);
  s.I32(553, Masterelement);
  s.U8(557, Masterpunkt);
  s.I32(558, Ebenenanzahl);
  s.I32(562, AktuelleEbene);
  s.I32(566, Gruppenanzahl);
  s.I32(570, AktuelleGruppe);
  return s;
}

// ---- Further records ----

int PflichtFolgesaetze(const TSatz& satz) {
  // For a graph window, the count is the number of nonzero bytes among the 20 use flags, for
  // example flags 1,0,3,0,… give 2. For a user bitmap, the 1 is its picture.
  switch (satz.U8(0)) {
    case tcReihenvektor:
      return satz.U8(satz::RvAnzahl);
    case tcBenutzerBitmap:
      return 1;
    case tcGraphenfenster: {
      int n = 0;
      for (std::size_t i = 0; i < 20; ++i) n += satz.U8(satz::GrNutzung + i) != 0;
      return n;
    }
    default:
      return 0;
  }
}

// ---- Reading ----

namespace {

// The next record: nullopt when its frame runs past the end of the file; an empty or skipped
// (over-long) block reads as no bytes.
std::optional<std::string_view> Naechster(ContainerLeser& datei) {
  const auto b = datei.BlockLesen();
  if (datei.Beschaedigt()) return std::nullopt;
  return b ? *b : std::string_view{};
}

bool ElementLesen(ContainerLeser& datei, const TSatzversion& v, TElementsatz& e) {
  const auto block = Naechster(datei);
  if (!block) return false;
  // An empty block gets code 0 and a zero-filled record, which means a further-record count of 0.
  const std::uint8_t code = block->empty() ? 0 : static_cast<std::uint8_t>((*block)[0]);
  e.Satz = TSatz(*block, Satzgroesse(code));
  int rest = e.Satz.U16(satz::Folgesaetze);
  // The extension exists only from version 4.7 build 1 on.
  const bool mitZusatz = v.Mindestens(1, 4.7);
  const int pflicht = PflichtFolgesaetze(e.Satz);
  if (code == tcReihenvektor) {
    const int n = e.Satz.U8(satz::RvAnzahl);
    // The row-vector count is checked against 1..250 before any item is read.
    if (n < 1 || n > GroessteReihenvektoranzahl) return false;
  }
  // The placeholder of an unknown kind takes the extension only when there is one.
  const bool bekannt = code < Typcodeanzahl;
  // For example, a row vector with 3 items in a 4.7 build 1 file needs at least 4 further records.
  // An unknown code needs none.
  if (rest < pflicht + (mitZusatz && bekannt ? 1 : 0)) return false;
  const std::size_t postengroesse =
      code == tcGraphenfenster ? Zuweisungssatzgroesse : Postengroesse;
  // A user bitmap's one required record is its picture, which is read below with DateiLesen and
  // counted off there.
  if (code == tcReihenvektor || code == tcGraphenfenster) {
    for (int i = 0; i < pflicht; ++i) {
      const auto p = Naechster(datei);
      if (!p) return false;
      e.Posten.emplace_back(*p, postengroesse);
    }
    rest -= pflicht;
  }
  // A tip picture only when its name is set and the count leaves room for it beside the
  // extension (a writer that lost the picture still wrote the name).
  const bool rvBild =
      code == tcReihenvektor && e.Satz.U8(satz::RvBildname) != 0 && rest >= 1 + (mitZusatz ? 1 : 0);
  if (code == tcBenutzerBitmap || rvBild) {
    // The picture is read with DateiLesen, not as a plain block.
    const auto bild = datei.DateiLesen();
    if (datei.Beschaedigt()) return false;
    e.Bild = bild ? std::string(*bild) : std::string();
    --rest;
  }
  // If, for example, 1 record remains after a row vector's items and no picture was taken, that
  // record is the extension.
  if (mitZusatz && rest > 0) {
    const auto z = Naechster(datei);
    if (!z) return false;
    e.Zusatz = TSatz(*z, Zusatzgroesse);
    --rest;
  }
  // Whatever remains is counted and then read and discarded. The checks above keep rest from going
  // below 0.
  e.Uebersprungen = static_cast<std::uint16_t>(rest);
  for (; rest > 0; --rest)
    if (!Naechster(datei)) return false;
  return true;
}

}  // namespace

int FensterdatenLesen(ContainerLeser& datei, const TSatzversion& v, TFensterdaten& aus) {
  // Cleared first so that nothing from an earlier call survives a partial read.
  aus = TFensterdaten{};
  const auto kopf = Naechster(datei);
  if (!kopf) return datei.BeschaedigtMelden();
  aus.Kopf = TFensterkopf::Lesen(TSatz(*kopf, Fensterkopfgroesse));
  int saetze = aus.Kopf.Satzanzahl;
  // Older files do not interpret the counted records at all; every one of them is skipped below.
  if (v.Mindestens(0, 4.7)) {
    const std::int32_t ebenen = aus.Kopf.Ebenenanzahl, gruppen = aus.Kopf.Gruppenanzahl;
    // The sum is taken in 64 bits so that two large int32 counts cannot overflow before being
    // compared with saetze.
    if (ebenen < 0 || gruppen < 0 || gruppen > GroessteGruppenanzahl ||
        std::int64_t{ebenen} + gruppen > saetze)
      return datei.BeschaedigtMelden();
    for (std::int32_t i = 0; i < ebenen; ++i) {
      const auto b = Naechster(datei);
      if (!b) return datei.BeschaedigtMelden();
      const TSatz s(*b, Ebenensatzgroesse);
      TEbenensatz e;
      e.Name = s.Kurz(0, 255);
      // The 256 visibility bytes occupy offsets 256..511, filling the 512-byte layer record.
      for (std::size_t g = 0; g < 256; ++g) e.Sichtbar[g] = s.U8(256 + g);
      aus.Ebenen.push_back(std::move(e));
    }
    for (std::int32_t i = 0; i < gruppen; ++i) {
      const auto b = Naechster(datei);
      if (!b) return datei.BeschaedigtMelden();
      const TSatz s(*b, Gruppensatzgroesse);
      aus.Gruppen.push_back({s.Kurz(0, 255), s.U8(256)});
    }
    // Only counted records beyond the layers and groups remain to be skipped.
    saetze -= ebenen + gruppen;
  }
  for (; saetze > 0; --saetze)
    if (!Naechster(datei)) return datei.BeschaedigtMelden();
  // The element count is rejected before any element is read.
  if (aus.Kopf.Elementanzahl > GroessteElementanzahl) return datei.BeschaedigtMelden();
  for (int i = 0; i < aus.Kopf.Elementanzahl; ++i) {
    TElementsatz e;
    if (!ElementLesen(datei, v, e)) return datei.BeschaedigtMelden();
    aus.Elemente.push_back(std::move(e));
  }
  // 1 means success. Every failure returns whatever BeschaedigtMelden gives.
  return 1;
}

// ---- Writing ----

void FensterdatenSchreiben(ContainerSchreiber& datei, const TFensterdaten& d) {
  TFensterkopf k = d.Kopf;
  k.Ebenenanzahl = static_cast<std::int32_t>(d.Ebenen.size());
  k.Gruppenanzahl = static_cast<std::int32_t>(d.Gruppen.size());
  // The head counts exactly the layers and groups written, so a reader finds no extra records to
  // skip.
  k.Satzanzahl = static_cast<std::uint16_t>(d.Ebenen.size() + d.Gruppen.size());
  k.Elementanzahl = static_cast<std::uint16_t>(d.Elemente.size());
  datei.BlockSchreiben(k.Schreiben().Bytes());
  for (const TEbenensatz& e : d.Ebenen) {
    TSatz s(Ebenensatzgroesse);
    s.Kurz(0, 255, e.Name);
    for (std::size_t g = 0; g < 256; ++g) s.U8(256 + g, e.Sichtbar[g]);
    datei.BlockSchreiben(s.Bytes());
  }
  for (const TGruppensatz& g : d.Gruppen) {
    TSatz s(Gruppensatzgroesse);
    s.Kurz(0, 255, g.Name);
    s.U8(256, g.Sichtbar);
    datei.BlockSchreiben(s.Bytes());
  }
  for (const TElementsatz& e : d.Elemente) {
    TSatz satz = e.Satz;
    // Uebersprungen is not written back, so further records that were skipped on reading are
    // dropped. Items, picture and extension are written in the order ElementLesen reads them.
    const std::size_t folge = e.Posten.size() + (e.Bild ? 1 : 0) + (e.Zusatz ? 1 : 0);
    satz.U16(satz::Folgesaetze, static_cast<std::uint16_t>(folge));
    datei.BlockSchreiben(satz.Bytes());
    for (const TSatz& p : e.Posten) datei.BlockSchreiben(p.Bytes());
    if (e.Bild) datei.BlockSchreiben(*e.Bild);
    if (e.Zusatz) datei.BlockSchreiben(e.Zusatz->Bytes());
  }
}

}  // namespace qubra
