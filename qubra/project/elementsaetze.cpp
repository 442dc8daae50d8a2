/*
 * Converts animation elements to and from fixed-layout byte records. ElementsatzBilden lays out a
 * common part (kind code, 16-bit points, two point connections, colours), then a kind-specific
 * tail, then the name, background and line bytes at offsets that depend on the kind. It also fills
 * an extension record and, for some kinds, item records and an embedded picture. ElementAusSatz
 * reverses this: it gates each field on the file's version, fills in defaults where older files
 * lack a field, and finally applies NachLesen's ordered conversion rules to the connections.
 * FensterAufbauen builds a window from its read data (layers, groups, elements), then checks
 * cross-element references and recomputes each element's derived values; ElementeAnfuegen collects
 * the records for writing.
 */
#include "qubra/project/elementsaetze.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <span>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/elementnamen.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/schieber.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {

namespace {

namespace fs = std::filesystem;
namespace o = satz;

// A video's current frame as its record keeps it: rounded and held within int32.
std::int32_t Framenummer(long double v) {
  // NaN becomes frame 0. The value is clamped before llround, so llround never sees a value
  // outside int32: 3.5 gives 4, and 1e12 gives 2147483647.
  if (std::isnan(v)) return 0;
  return static_cast<std::int32_t>(std::llround(std::clamp<long double>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// ---- Connections ----

void VerbindungSchreiben(TSatz& s, std::size_t o, const TPunktverbindung& v) {
  // Zero-initialised, so any byte BlockSchreiben leaves alone is written as zero.
  std::array<std::uint8_t, Verbindungsblockgroesse> b{};
  v.BlockSchreiben(b);
  s.Roh(o, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

void VerbindungLesen(const TSatz& s, std::size_t o, TPunktverbindung& v) {
  const std::string roh = s.Roh(o, Verbindungsblockgroesse);
  std::array<std::uint8_t, Verbindungsblockgroesse> b{};
  std::copy(roh.begin(), roh.end(), b.begin());
  v.BlockLesen(b);
  // The reference is resolved after the whole block is in place. Value pointers never come from a
  // file: they start out null after every read.
  v.BezugLoesen();
  v.XWertZeiger = v.YWertZeiger = nullptr;
}

// The x factor of a range-scaled absolut axis is stored scaled by 465 / 600.
bool XFaktorregel(const TPunktverbindung& v) {
  // The rule applies only to absolute connections with range-scaled x, and then only when x has a
  // variable or an automatic zero point.
  return v.Art == vaAbsolut && v.XSkalierung == saBereichsgrenzen &&
         (v.XVariable != Konstant || v.AutoNullpunkt != 0);
}

// Applied to the copy, never to the element. A factor of 600 is stored as 600 * 465 / 600 = 465;
// FaktorregelRueckwaerts multiplies by 600 / 465 and gets 600 back, up to Real48 rounding.
void KopieMitFaktorregel(const TPunktverbindung& v, TPunktverbindung& k) {
  k.FelderUebernehmen(v);
  if (XFaktorregel(v))
    k.XFaktor = Real48::fromDouble(
        static_cast<double>(static_cast<long double>(v.XFaktor.toDouble()) * 465 / 600));
}

void FaktorregelRueckwaerts(TPunktverbindung& v) {
  // Same condition as on writing, so a factor scaled on the way out is scaled back on the way in.
  if (XFaktorregel(v))
    v.XFaktor = Real48::fromDouble(
        static_cast<double>(static_cast<long double>(v.XFaktor.toDouble()) * 600 / 465));
}

double Spanne(const std::string& variable) {
  // The absolute distance between the range's limits: lower -5 and upper 15 give 20. Equal limits
  // give 0, which callers test before dividing.
  const TBereichsgrenzenFund f = BereichsgrenzenSuchen(variable, 20);
  return std::fabs(f.oben - f.unten);
}

// The Vektor's P2 as older readers take it: scales in place of factors, zero points cleared.
void VektorkopieUmrechnen(TPunktverbindung& k) {
  // This changes only the copy that goes into the common slot. The element's own P2 is written
  // unchanged at 748.
  k.XSkala = k.XFaktor;
  k.YSkala = k.YFaktor;
  if (k.Art == vaAbsolut) {
    k.BezugIndex = -1;
    k.VersatzX = k.VersatzY = 0;
    for (const bool x : {true, false}) {
      std::string& variable = x ? k.XVariable : k.YVariable;
      std::string& bereich = x ? k.XSkalierungsvariable : k.YSkalierungsvariable;
      Real48& skala = x ? k.XSkala : k.YSkala;
      const Real48 faktor = x ? k.XFaktor : k.YFaktor;
      // An axis with a variable or an automatic zero point has its scale multiplied by 372 over
      // its range span: scale 2 with span 10 gives 74.4. A span of 0 leaves the scale as it is.
      if (variable != Konstant || k.AutoNullpunkt != 0) {
        const double spanne = Spanne(bereich);
        if (spanne != 0) skala = Real48::fromDouble(skala.toDouble() * 372 / spanne);
      } else {
        // A constant axis without an automatic zero point is written as KonstantEins, with its
        // factor as its scale.
        variable = std::string(KonstantEins);
        bereich = std::string(KonstantEins);
        skala = faktor;
      }
      (x ? k.XSkalierung : k.YSkalierung) = saFest;
    }
    k.AutoNullpunkt = 1;
  }
  // Zero points are cleared for every kind of connection, and any remaining Konstant becomes
  // KonstantEins; step 5 of NachLesen turns these back.
  k.NullpunktX = k.NullpunktY = 0;
  if (k.XVariable == Konstant) k.XVariable = std::string(KonstantEins);
  if (k.YVariable == Konstant) k.YVariable = std::string(KonstantEins);
}

// ---- Kind layouts: name, background byte, line width and style (0: not stored) ----

struct TLage {
  // Byte offsets inside the record. A zero means that field is not stored for the kind: the line
  // bytes are then neither written nor read, and the background byte is left to the constructor on
  // reading.
  std::size_t name, hintergrund, breite, art;
};

TLage Lage(std::uint8_t code) {
  switch (code) {
    case tcLinie:
    case tcRechteck:
    case tcKreis:
    case tcUhr:
      // For these four kinds, line width and style sit right after the common part, at 489 and
      // 490, with the name at 491.
      return {491, 747, 489, 490};
    case tcVektor:
      return {492, 980, 490, 491};
    case tcFeder:
      return {495, 751, 493, 494};
    case tcRechteckkette:
      return {516, 772, 0, 0};
    case tcBitmap:
      return {493, 749, 0, 0};
    case tcBreitpfeil:
      return {545, 801, 543, 544};
    case tcBreitpfeilNeu:
      return {540, 796, 538, 539};
    case tcText:
      return {800, 1056, 0, 0};
    case tcReihenvektor:
      return {772, 1290, 0, 0};
    // The kinds from here to tcBalken store a name but no background byte.
    case tcGrossanzeige:
      return {616, 0, 0, 0};
    case tcSchieber:
      return {583, 0, 0, 0};
    case tcGraphenfenster:
      return {610, 0, 0, 0};
    case tcZeiger:
      return {1025, 0, 0, 0};
    case tcBalken:
      return {1670, 0, 0, 0};
    case tcBenutzerBitmap:
      return {747, 1003, 0, 0};
    case tcDreieck:
      return {492, 748, 490, 491};
    case tcSkala:
      return {491, 747, 489, 490};
    case tcVideo:
      return {754, 1010, 0, 0};
    // Unknown codes also get a name and background offset, so even the substitute rectangle read
    // for them has a name.
    default:
      return {491, 747, 0, 0};
  }
}

// The instrument kinds share this block: a 20-character name at 489, the index at 510, four
// reserve bytes at 512 to 515 and the text at 516.
void InstrumentvariableSchreiben(TSatz& s, const TInstrumentvariable& v) {
  s.Kurz(489, 20, v.Variable);
  s.I16(510, v.VariablenIndex);
  s.Roh(512, std::string(v.Reserve.begin(), v.Reserve.end()));
  s.Text(516, 21, v.VariablenText);
}

void InstrumentvariableLesen(const TSatz& s, TInstrumentvariable& v) {
  v.Variable = s.Kurz(489, 20);
  v.VariablenIndex = s.I16(510);
  // The four reserve bytes are taken one by one into the fixed array.
  for (std::size_t i = 0; i < 4; ++i) v.Reserve[i] = s.U8(512 + i);
  // The dialog's text is rewritten from the variable name.
  v.VariablenText = v.Variable;
}

// From 528 on the two layouts differ. The new one stores LaengeFest at 528 and puts the width far
// out at 797; the old one has no LaengeFest, puts Drehpunkt at 528 and the width at 535.
void BreitpfeilSchreiben(TSatz& s, const TBreitpfeilFelder& f, bool neu) {
  s.Kurz(489, 20, f.BreiteVariable);
  s.R48(516, f.BreiteFaktor);
  s.R48(522, f.Laenge);
  if (neu) {
    s.U8(528, f.LaengeFest);
    s.U8(529, f.Drehpunkt);
    s.R48(530, f.BreiteSkala);
    s.I16(536, static_cast<std::int16_t>(f.Editierbreite));
    s.R48(797, f.Breite);
  } else {
    s.U8(528, f.Drehpunkt);
    s.R48(529, f.BreiteSkala);
    s.R48(535, f.Breite);
    s.I16(541, static_cast<std::int16_t>(f.Editierbreite));
  }
}

void BreitpfeilLesen(const TSatz& s, TBreitpfeilFelder& f, bool neu, const TSatzversion& v) {
  f.BreiteVariable = s.Kurz(489, 20);
  f.BreiteFaktor = s.R48(516);
  f.Laenge = s.R48(522);
  if (neu) {
    f.LaengeFest = s.U8(528);
    f.Drehpunkt = s.U8(529);
    f.BreiteSkala = s.R48(530);
    f.Editierbreite = s.I16(536);
    // Files before 4.93/1 have no width at 797, so it defaults to 20.
    f.Breite = v.Mindestens(1, 4.93) ? s.R48(797) : Real48::fromDouble(20.0);
  } else {
    f.Drehpunkt = s.U8(528);
    f.BreiteSkala = s.R48(529);
    f.Breite = s.R48(535);
    f.Editierbreite = s.I16(541);
  }
}

// ---- Graph assignments: the curve as stored, 1151 bytes ----

void ZuweisungSchreiben(TSatz& s, const TGraphenzuweisung& z) {
  // The 13 Real48 values lie at 12 + 6i, so the last one, at i = 12, takes bytes 84 to 89. Doubles
  // are narrowed to Real48 here.
  s.U16(0, z.XVariable);
  s.U16(2, z.YVariable);
  s.I32(4, static_cast<std::int32_t>(z.Farbe));
  s.I32(8, z.Groesse);
  const double werte[] = {
      z.XMin,     z.YMin,     z.XMax,     z.YMax,    z.XMassstab, z.YMassstab,        z.XMessMin,
      z.YMessMin, z.XMessMax, z.YMessMax, z.XVorher, z.YVorher,   z.YVorherGezeichnet};
  for (std::size_t i = 0; i < std::size(werte); ++i)
    s.R48(12 + 6 * i, Real48::fromDouble(werte[i]));
  // 90 to 107: three slots the graph does not use, written as zero.
  s.U8(108, z.Aktiv);
  // Each name field spans 256 bytes: 109, 365, 621 and 877 in turn, ending at 1132.
  s.Kurz(109, 255, z.XBezug);
  s.Kurz(365, 255, z.YBezug);
  s.Kurz(621, 255, z.XName);
  s.Kurz(877, 255, z.YName);
  s.I16(1133, z.Darstellung);
  // The axis positions are narrowed to 16 bits. The two 32-bit crossing coordinates at 1143 and
  // 1147 end at byte 1150, which gives the record's 1151 bytes.
  s.I16(1135, Auf16Bit(z.YAchseX));
  s.I16(1137, Auf16Bit(z.XAchseY));
  s.I16(1139, Auf16Bit(z.NullX));
  s.I16(1141, Auf16Bit(z.NullY));
  s.I32(1143, z.Achsenkreuz.x);
  s.I32(1147, z.Achsenkreuz.y);
}

TGraphenzuweisung ZuweisungLesen(const TSatz& s) {
  TGraphenzuweisung z;
  z.XVariable = s.U16(0);
  z.YVariable = s.U16(2);
  z.Farbe = static_cast<TFarbe>(s.I32(4));
  z.Groesse = s.I32(8);
  double* werte[] = {&z.XMin,
                     &z.YMin,
                     &z.XMax,
                     &z.YMax,
                     &z.XMassstab,
                     &z.YMassstab,
                     &z.XMessMin,
                     &z.YMessMin,
                     &z.XMessMax,
                     &z.YMessMax,
                     &z.XVorher,
                     &z.YVorher,
                     &z.YVorherGezeichnet};
  // Bytes 90 to 107 are skipped on reading as well.
  for (std::size_t i = 0; i < std::size(werte); ++i) *werte[i] = s.R48(12 + 6 * i).toDouble();
  z.Aktiv = s.U8(108);
  z.XBezug = s.Kurz(109, 255);
  z.YBezug = s.Kurz(365, 255);
  z.XName = s.Kurz(621, 255);
  z.YName = s.Kurz(877, 255);
  z.Darstellung = s.I16(1133);
  z.YAchseX = s.I16(1135);
  z.XAchseY = s.I16(1137);
  z.NullX = s.I16(1139);
  z.NullY = s.I16(1141);
  z.Achsenkreuz = TPunkt{s.I32(1143), s.I32(1147)};
  return z;
}

// ---- Writing the kind tail ----

void SchwanzSchreiben(const TAnimationselement& e, std::uint8_t code, TSatz& s, TElementsatz& es) {
  // The switch runs on the kind code, not on the element's type, and each case writes at fixed
  // offsets after the common part. es.Posten receives the per-item records (row-vector items,
  // graph assignments) and es.Bild the picture bytes. Kinds without a case store no tail.
  switch (code) {
    case tcVektor: {
      const auto& v = static_cast<const TVektor&>(e);
      s.U8(489, v.Pfeilart);
      TPunktverbindung k;
      // The vector's full P2, with only the factor rule applied, goes here at 748. The common slot
      // gets the converted copy instead, and the reader takes 748 from 4.4/17 on.
      KopieMitFaktorregel(*e.VerbindungP2, k);
      VerbindungSchreiben(s, 748, k);
      break;
    }
    case tcFeder: {
      const auto& f = static_cast<const TFeder&>(e);
      s.I16(489, static_cast<std::int16_t>(f.Breite));
      s.I16(491, static_cast<std::int16_t>(f.Striche));
      break;
    }
    case tcRechteckkette: {
      const auto& r = static_cast<const TRechteckkette&>(e);
      s.I16(489, static_cast<std::int16_t>(r.Rechteckbreite));
      s.I16(491, static_cast<std::int16_t>(r.Rechtecklaenge));
      s.I16(493, static_cast<std::int16_t>(r.Anzahl));
      s.U8(495, r.RechteckbreiteAuto);
      s.U8(496, r.LiniendickeAuto);
      s.U8(497, r.Kettenbyte);
      s.R48(498, r.HalbschrittX);
      s.R48(504, r.HalbschrittY);
      s.R48(510, r.Laengenfaktor);
      s.Kurz(773, 20, r.AnzahlText);
      break;
    }
    case tcBitmap: {
      const auto& b = static_cast<const TBitmapElement&>(e);
      s.I16(489, static_cast<std::int16_t>(b.Bildnummer));
      s.U8(491, b.HorizontalGespiegelt);
      s.U8(492, b.VertikalGespiegelt);
      break;
    }
    case tcBreitpfeil:
      BreitpfeilSchreiben(s, static_cast<const TBreitpfeil&>(e), false);
      break;
    case tcBreitpfeilNeu:
      BreitpfeilSchreiben(s, static_cast<const TBreitpfeilNeu&>(e), true);
      break;
    case tcText: {
      const auto& t = static_cast<const TTextElement&>(e);
      s.Text(489, 256, t.Text);
      s.Text(745, 26, t.Schriftname);
      s.Text(771, 26, t.GroesseText);
      s.U16(797, t.Schriftgroesse);
      s.U8(799, t.Fett);
      break;
    }
    case tcReihenvektor: {
      const auto& r = static_cast<const TReihenvektor&>(e);
      // The item count as a single byte; the items themselves go out as separate records below.
      s.U8(489, static_cast<std::uint8_t>(r.Items.size()));
      s.Kurz(490, 20, r.AnzahlText);
      // P3 is written both as 16 bits here and as 32 bits at 1292/1296. From 4.9/21 on the reader
      // takes the 32-bit pair.
      s.I16(511, static_cast<std::int16_t>(r.P3.x));
      s.I16(513, static_cast<std::int16_t>(r.P3.y));
      TPunktverbindung k;
      KopieMitFaktorregel(*r.VerbindungP3, k);
      // The row vector's factor rule goes onto P3 in its own tail slot; its P2 goes into the
      // common slot unchanged.
      VerbindungSchreiben(s, 515, k);
      s.U8(747, r.Vektorkette);
      s.U8(748, r.WinkelSummieren);
      s.I16(749, r.SSBreite);
      s.I16(751, r.FFBreite);
      s.I16(753, r.ResBreite);
      s.I32(755, static_cast<std::int32_t>(r.SSFarbe));
      s.I32(759, static_cast<std::int32_t>(r.FFFarbe));
      s.I32(763, static_cast<std::int32_t>(r.ResFarbe));
      s.U8(767, r.SpitzeZuSpitze);
      s.U8(768, r.FussZuFuss);
      s.U8(769, r.ResVektor);
      s.U8(770, r.FussZeichnen);
      s.U8(771, r.SpitzeZeichnen);
      s.U8(1291, r.Linienart);
      // Name and picture travel together: without the picture file the name is not stored.
      const auto bild = r.Spitzenbilddatei.empty()
                            ? std::nullopt
                            : platform::files::readFile(r.Spitzenbilddateiname());
      s.Kurz(1028, 255, bild ? r.Spitzenbilddatei : std::string());
      s.U8(1284, r.SpiegelnH);
      s.U8(1285, r.SpiegelnV);
      s.I16(1286, r.UrsprungX);
      s.I16(1288, r.UrsprungY);
      s.I32(1292, r.P3.x);
      s.I32(1296, r.P3.y);
      // One record per item: the two id bytes at 0 and 1, the packed foot point at 47 and the
      // packed tip point at 197.
      for (const TElt_Item& item : r.Items) {
        TSatz p(Postengroesse);
        p.U8(0, item.Kennung);
        p.U8(1, item.Art);
        p.I32(47, PunktPacken(item.Fuss.Position));
        p.I32(197, PunktPacken(item.Spitze.Position));
        es.Posten.push_back(std::move(p));
      }
      // The picture is embedded only when its file could be read, which matches the name written
      // at 1028.
      if (bild) es.Bild = *bild;
      break;
    }
    case tcZeiger: {
      const auto& z = static_cast<const TZeigerinstrument&>(e);
      InstrumentvariableSchreiben(s, z);
      s.I16(537, z.MitteX);
      s.I16(539, z.BasisY);
      // Two tables of 121 16-bit entries: sine at 541 to 782 and cosine at 783 to 1024. The name
      // then follows at 1025.
      for (std::size_t i = 0; i < 121; ++i) {
        s.I16(541 + 2 * i, z.SinTabelle[i]);
        s.I16(783 + 2 * i, z.CosTabelle[i]);
      }
      break;
    }
    case tcBalken: {
      const auto& b = static_cast<const TBalkendarstellung&>(e);
      InstrumentvariableSchreiben(s, b);
      s.I16(537, b.Ausrichtung);
      s.U8(539, b.Ueberlauf);
      s.U8(540, b.Farbwechsel);
      s.I32(541, static_cast<std::int32_t>(b.Balkenfarbe));
      s.Kurz(545, 15, b.Balkenfarbname);
      s.I32(561, static_cast<std::int32_t>(b.Achsenfarbe));
      s.Kurz(565, 15, b.Achsenfarbname);
      s.Roh(581, b.Achse.Bytes());
      s.I16(1666, b.Position1);
      s.I16(1668, b.Position2);
      s.U8(1926, b.Beschriftung);
      break;
    }
    case tcBenutzerBitmap: {
      const auto& b = static_cast<const TBenutzerBitmap&>(e);
      s.Kurz(489, 255, b.Dateiname);
      s.U8(745, b.SpiegelnH);
      s.U8(746, b.SpiegelnV);
      // A picture file that cannot be read is stored as an empty picture, not as none.
      es.Bild = platform::files::readFile(b.Bilddatei()).value_or(std::string());
      break;
    }
    case tcDreieck:
      s.U8(489, static_cast<const TDreieck&>(e).RechterWinkelLinks);
      break;
    case tcSkala: {
      const auto& k = static_cast<const TSkala&>(e);
      s.Kurz(748, 255, k.Bezugsname);
      s.U8(1004, k.Bezugspunkt);
      s.U8(1005, k.KoordinateX);
      s.R48(1006, k.Unterteilung);
      s.U8(1012, k.EinheitObenLinks);
      s.U8(1013, k.NullEnthalten);
      s.U8(1014, k.UnterteilungMehr);
      break;
    }
    case tcVideo: {
      const auto& v = static_cast<const TVideo&>(e);
      s.Kurz(489, 255, v.Dateiname);
      s.I32(745, v.Breite);
      s.I32(749, v.Hoehe);
      s.U8(753, v.Originalgroesse);
      // The preview position is a long double; it is stored rounded and held within int32.
      s.I32(1011, Framenummer(v.Vorschauposition));
      s.I32(1015, v.Startframe);
      break;
    }
    case tcGrossanzeige: {
      const auto& g = static_cast<const TGrossanzeige&>(e);
      s.Kurz(489, 20, g.Variable);
      s.I16(510, g.VariablenIndex);
      s.Text(516, 21, g.Einstellungen.VariablenText);
      s.I16(537, g.Einstellungen.Feldgroesse);
      s.I16(539, g.Einstellungen.Nachkommastellen);
      s.Text(541, 11, g.Einstellungen.Einheit);
      s.Text(552, 51, g.Einstellungen.Kommentar);
      s.U8(603, g.Einstellungen.Zuweisung);
      s.I16(604, Auf16Bit(g.Zahlposition.x));
      s.I16(606, Auf16Bit(g.Zahlposition.y));
      // The aspect ratio is a double, narrowed to Real48.
      s.R48(610, Real48::fromDouble(g.Seitenverhaeltnis));
      break;
    }
    case tcSchieber: {
      const auto& t = static_cast<const TSchieber&>(e);
      s.I16(489, Auf16Bit(t.LeisteLinks));
      s.I16(491, Auf16Bit(t.LeisteOben));
      s.I16(493, Auf16Bit(t.LeisteBreite));
      s.I16(495, Auf16Bit(t.LeisteHoehe));
      s.I16(497, t.UntertypNr);
      s.U8(499, t.Horizontal);
      s.U8(500, t.Linear);
      s.U8(501, t.GrundstellungLinks);
      s.I16(502, t.Stufen);
      s.Text(504, 21, t.Variable);
      s.Text(525, 21, t.Anzeigename);
      s.Text(546, 13, t.Einheit);
      s.R48(559, Real48::fromDouble(t.Minimum));
      s.R48(565, Real48::fromDouble(t.Maximum));
      s.I16(571, t.Gespeichertes571);
      // A vertical control stores its position counted from the other end.
      const std::int32_t stellung = t.StellungAusLeiste();
      // With 10 steps, a vertical control at position 3 is stored as 7, and SchieberLesen turns 7
      // back into 10 - 7 = 3.
      s.I16(573, Auf16Bit(t.Horizontal ? stellung : t.Stufen - stellung));
      s.I16(575, Auf16Bit(t.Beschriftungsbreite));
      s.I16(577, Auf16Bit(t.RandLinks));
      s.I16(579, Auf16Bit(t.RandRechts));
      s.I16(581, Auf16Bit(t.Schriftgroesse));
      s.Text(839, 21, t.Anzeigename2);
      s.Text(860, 51, t.Stellung0Text);
      s.Text(911, 51, t.Stellung1Text);
      s.U8(962, t.NurVorAblauf);
      break;
    }
    case tcGraphenfenster: {
      const auto& g = static_cast<const TGraphenfenster&>(e);
      // The use flags for curves 1 to Kurvenanzahl lie at 489 onward, one byte per curve.
      for (int k = 1; k <= Kurvenanzahl; ++k) s.U8(488 + k, g.Verwenden[k]);
      for (std::size_t i = 0; i < 7; ++i) s.U8(509 + i, g.Optionsbytes[i]);
      s.U8(516, g.AutoskalierenX);
      s.U8(517, g.AutoskalierenY);
      s.U8(518, g.Optionsbytes[7]);
      s.U8(519, g.Optionsbytes[8]);
      s.I16(520, g.Dw2Zeilen);
      s.I16(522, g.Reservewort);
      s.U8(524, g.NurMarken);
      s.U8(525, g.NeuerAbschnitt);
      s.U8(526, g.Reservebyte);
      // The plot state is cut to 78 bytes, filling 527 to 604.
      s.Roh(527, g.Plotzustand.substr(0, 78));
      for (std::size_t i = 0; i < 5; ++i) s.U8(605 + i, g.Endbytes[i]);
      // Only curves in use get a record, in curve order. SchwanzLesen hands the records out to
      // curves in use in that same order, so their position in the list stands in for the curve
      // number.
      for (int k = 1; k <= Kurvenanzahl; ++k) {
        if (!g.Verwenden[k]) continue;
        TSatz z(Zuweisungssatzgroesse);
        ZuweisungSchreiben(z, g.Zuweisungen[k]);
        // The common-axis value follows the assignment, right after its Zuweisungsgroesse bytes.
        z.I16(Zuweisungsgroesse, g.GemeinsameAchse[k]);
        es.Posten.push_back(std::move(z));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

std::unique_ptr<TAnimationselement> ElementartErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                       TFarbe lf, TFarbe ff, bool ausgewaehlt,
                                                       TElementfenster* f) {
  // Graph windows and the two instrument kinds have their own factories; every other type goes
  // through ElementErzeugen.
  if (typ == etGraphenfenster)
    return std::make_unique<TGraphenfenster>(p1, p2, lf, ff, ausgewaehlt, f);
  if (typ == etZeiger || typ == etBalken)
    return AnzeigeinstrumentErzeugen(typ, p1, p2, lf, ff, ausgewaehlt, f);
  return ElementErzeugen(typ, p1, p2, lf, ff, ausgewaehlt, f);
}

TElementsatz ElementsatzBilden(const TAnimationselement& e) {
  const std::uint8_t code = TypcodeVonElementtyp(e.Typ);
  TElementsatz es;
  // The record's size depends on the kind code; its first byte holds the code, which
  // ElementAusSatz reads back to choose the kind.
  TSatz s(Satzgroesse(code));
  s.U8(0, code);
  // The common part keeps only 16-bit points. The full 32-bit points go into the extension at 8 to
  // 23 and are read from 4.9/21 on.
  s.I16(o::P1X, static_cast<std::int16_t>(e.P1.x));
  s.I16(o::P1Y, static_cast<std::int16_t>(e.P1.y));
  s.I16(o::P2X, static_cast<std::int16_t>(e.P2.x));
  s.I16(o::P2Y, static_cast<std::int16_t>(e.P2.y));
  TPunktverbindung k1, k2;
  KopieMitFaktorregel(*e.VerbindungP1, k1);
  // P2 is written in one of three ways: the converted copy for the vector, unchanged for the row
  // vector (its factor rule applies to P3 in the tail), and with the factor rule for every other
  // kind.
  if (code == tcVektor) {
    k2.FelderUebernehmen(*e.VerbindungP2);
    VektorkopieUmrechnen(k2);
  } else if (code == tcReihenvektor) {
    k2.FelderUebernehmen(*e.VerbindungP2);
  } else {
    KopieMitFaktorregel(*e.VerbindungP2, k2);
  }
  VerbindungSchreiben(s, o::VerbindungP1, k1);
  VerbindungSchreiben(s, o::VerbindungP2, k2);
  s.U8(o::Stempel, e.Stempel);
  s.U8(o::Behalten, e.ReihenvektorPolar);
  s.I32(o::Linienfarbe, static_cast<std::int32_t>(e.Linienfarbe));
  s.I32(o::Fuellfarbe, static_cast<std::int32_t>(e.Fuellfarbe));
  // This slot holds the line width for row vectors and the chain line thickness for every other
  // kind. The row-vector reader takes its width back from it.
  s.I16(o::Kettenlinie, code == tcReihenvektor ? e.Linienbreite : e.KettenLiniendicke);
  s.I16(o::Zweitwert, static_cast<std::int16_t>(e.Zeigerlaenge));
  SchwanzSchreiben(e, code, s, es);
  const TLage l = Lage(code);
  // The line, name and background bytes come after the tail, at the kind's offsets from Lage.
  if (l.breite) s.U8(l.breite, e.Linienbreite);
  if (l.art) s.U8(l.art, e.Linienart);
  s.Kurz(l.name, 255, e.Name);
  if (l.hintergrund) s.U8(l.hintergrund, e.ImBildhintergrund);
  TSatz z(Zusatzgroesse);
  z.I32(0, e.Gruppe);
  z.I16(4, e.VerbindungP1->PolarNullwinkel);
  // The second polar zero angle comes from P3 for row vectors and from P2 otherwise, the same
  // connection DritteVerbindung gives on reading.
  z.I16(6, (code == tcReihenvektor ? *static_cast<const TReihenvektor&>(e).VerbindungP3
                                   : *e.VerbindungP2)
               .PolarNullwinkel);
  z.I32(8, e.P1.x);
  z.I32(12, e.P1.y);
  z.I32(16, e.P2.x);
  z.I32(20, e.P2.y);
  es.Satz = std::move(s);
  es.Zusatz = std::move(z);
  return es;
}

// ---- Reading ----

namespace {

bool Fixiert(const TAnimationselement& e, bool beide) {
  // With beide set, both connections must be fixed; without it, P1 alone decides.
  return e.VerbindungP1->Art == vaFixiert && (!beide || e.VerbindungP2->Art == vaFixiert);
}

void VideoMelden(const std::string& datei, const std::string& element) {
  DateimeldungMelden({Meldungsart::Fehler, "Fehler",
                      "Das Video \"" + datei + "\" für das Animationselement \"" + element +
                          "\" wurde weder im Projektverzeichnis noch in dessen "
                          "Unterverzeichnissen gefunden und kann daher nicht dargestellt werden."});
}

// The stored name's part after the last "\" or "/", in the folder of the file being read, else
// found below that folder.
void VideoSuchen(TVideo& v, const std::string& ordner) {
  // An element with no stored file name gets neither a search nor a message.
  if (v.Dateiname.empty()) return;
  // Without the folder of the file there is nowhere to look.
  if (ordner.empty()) {
    VideoMelden(v.Dateiname, v.Name);
    return;
  }
  const std::size_t schnitt = v.Dateiname.find_last_of("\\/");
  // Only the part after the last separator is kept: "C:\x\film.avi" read from folder "/p" is
  // looked for as "/p/film.avi".
  const std::string name =
      schnitt == std::string::npos ? v.Dateiname : v.Dateiname.substr(schnitt + 1);
  std::string pfad = (fs::path(ordner) / name).string();
  // Until the file is found, the element keeps the joined path cut to 255 characters; only when it
  // is found does it get the full path and an open video.
  v.Dateiname = pfad.substr(0, 255);
  std::error_code fehler;
  // An empty name, as from a stored name ending in a separator, is reported like a missing file.
  // Otherwise the folder is checked first, then DateiSuchen.
  if (name.empty() || (!fs::is_regular_file(pfad, fehler) && !DateiSuchen(pfad))) {
    VideoMelden(name, v.Name);
    return;
  }
  v.Dateiname = pfad;
  v.VideoOeffnen();
}

void SchieberLesen(const TSatz& s, const TSatzversion& v, TSchieber& t) {
  t.LeisteLinks = s.I16(489);
  t.LeisteOben = s.I16(491);
  t.LeisteBreite = s.I16(493);
  t.LeisteHoehe = s.I16(495);
  t.UntertypNr = s.I16(497);
  t.Horizontal = s.U8(499);
  t.Linear = s.U8(500);
  t.GrundstellungLinks = s.U8(501);
  t.Stufen = s.I16(502);
  t.Variable = s.Text(504, 21);
  t.Anzeigename = s.Text(525, 21);
  t.Einheit = s.Text(546, 13);
  t.Minimum = s.R48(559).toDouble();
  t.Maximum = s.R48(565).toDouble();
  // Any subtype other than the slider is forced to 1 step with a maximum of 1.0, whatever the file
  // holds.
  if (t.UntertypNr != utSchieber) {
    t.Stufen = 1;
    t.Maximum = 1.0;
  }
  t.Gespeichertes571 = s.I16(571);
  const std::int16_t gespeichert = s.I16(573);
  // This reverses the write: a vertical control stores Stufen minus its position.
  t.Stellung = t.Horizontal ? gespeichert : t.Stufen - gespeichert;
  t.Beschriftungsbreite = s.I16(575);
  t.Schriftgroesse = s.I16(581);
  // The texts exist from 4.4/14. Older files get an empty second name and "0" and "1" as the
  // position texts.
  const bool texte = v.Mindestens(14, 4.4);
  t.Anzeigename2 = texte ? s.Text(839, 21) : std::string();
  t.Stellung0Text = texte ? s.Text(860, 51) : std::string("0");
  t.Stellung1Text = texte ? s.Text(911, 51) : std::string("1");
  t.NurVorAblauf = v.Mindestens(2, 4.6) ? s.U8(962) : 0;
  // Without a control widget only the fields are set.
  if (!t.Leiste) return;
  SchieberleisteEinrichten(t.Leiste, t.Leiste->parentWidget(), &t, t.UntertypNr, t.Horizontal,
                           t.LeisteLinks, t.LeisteOben, t.LeisteBreite, t.LeisteHoehe);
  // Signals stay blocked while range and value are set, so loading fires no change handlers.
  const QSignalBlocker ruhe(t.Leiste.data());
  // The range runs at least to 1, even when the stored step count is 0 or negative.
  t.Leiste->setRange(0, std::max<int>(t.Stufen, 1));
  t.Leiste->setValue(t.Horizontal ? t.Stellung : t.Stufen - t.Stellung);
}

void SchwanzLesen(const TSatz& s, const TElementsatz& es, const TSatzversion& v,
                  TAnimationselement& e) {
  // The first byte selects the kind again, and each case mirrors SchwanzSchreiben's offsets, with
  // version gates for fields older files lack.
  switch (s.U8(0)) {
    case tcVektor: {
      auto& t = static_cast<TVektor&>(e);
      t.Pfeilart = s.U8(489);
      // Older vectors keep P2 only in the common slot; ElementAusSatz converts it later with
      // AlteVektorverbindung.
      if (v.Mindestens(17, 4.4)) VerbindungLesen(s, 748, *e.VerbindungP2);
      break;
    }
    case tcFeder: {
      auto& f = static_cast<TFeder&>(e);
      f.Breite = s.I16(489);
      f.Striche = s.I16(491);
      break;
    }
    case tcRechteckkette: {
      auto& r = static_cast<TRechteckkette&>(e);
      r.Rechteckbreite = s.I16(489);
      r.Rechtecklaenge = s.I16(491);
      r.Anzahl = s.I16(493);
      r.RechteckbreiteAuto = s.U8(495);
      r.LiniendickeAuto = s.U8(496);
      r.Kettenbyte = s.U8(497);
      r.HalbschrittX = s.R48(498);
      r.HalbschrittY = s.R48(504);
      r.Laengenfaktor = s.R48(510);
      // Before 4.4/23 the count text is made from the number: 12 becomes "12".
      r.AnzahlText = v.Mindestens(23, 4.4) ? s.Kurz(773, 20) : std::to_string(r.Anzahl);
      break;
    }
    case tcBitmap: {
      auto& b = static_cast<TBitmapElement&>(e);
      b.Bildnummer = s.I16(489);
      b.HorizontalGespiegelt = s.U8(491);
      b.VertikalGespiegelt = s.U8(492);
      // The picture's size is looked up from its number before the picture is loaded.
      std::tie(b.Bildbreite, b.Bildhoehe) = TBitmapElement::Bildgroesse(b.Bildnummer);
      b.BildLaden();
      break;
    }
    case tcBreitpfeil:
      BreitpfeilLesen(s, static_cast<TBreitpfeil&>(e), false, v);
      break;
    case tcBreitpfeilNeu:
      BreitpfeilLesen(s, static_cast<TBreitpfeilNeu&>(e), true, v);
      break;
    case tcText: {
      auto& t = static_cast<TTextElement&>(e);
      t.Text = s.Text(489, 256);
      t.Schriftname = s.Text(745, 26);
      t.GroesseText = s.Text(771, 26);
      t.Schriftgroesse = s.U16(797);
      t.Fett = s.U8(799);
      break;
    }
    case tcReihenvektor: {
      auto& r = static_cast<TReihenvektor&>(e);
      // The row vector's line width comes from the shared slot, where ElementsatzBilden put it.
      r.Linienbreite = static_cast<std::uint8_t>(s.I16(o::Kettenlinie));
      r.AnzahlText = s.Kurz(490, 20);
      r.P3 =
          v.Mindestens(21, 4.9) ? TPunkt{s.I32(1292), s.I32(1296)} : TPunkt{s.I16(511), s.I16(513)};
      VerbindungLesen(s, 515, *r.VerbindungP3);
      r.Vektorkette = s.U8(747);
      r.WinkelSummieren = s.U8(748);
      r.SSBreite = s.I16(749);
      r.FFBreite = s.I16(751);
      r.ResBreite = s.I16(753);
      r.SSFarbe = static_cast<TFarbe>(s.I32(755));
      r.FFFarbe = static_cast<TFarbe>(s.I32(759));
      r.ResFarbe = static_cast<TFarbe>(s.I32(763));
      r.SpitzeZuSpitze = s.U8(767);
      r.FussZuFuss = s.U8(768);
      r.ResVektor = s.U8(769);
      r.FussZeichnen = s.U8(770);
      r.SpitzeZeichnen = s.U8(771);
      if (v.Mindestens(5, 4.4)) {
        r.Spitzenbilddatei = s.Kurz(1028, 255);
        r.SpiegelnH = s.U8(1284);
        r.SpiegelnV = s.U8(1285);
        r.UrsprungX = s.I16(1286);
        r.UrsprungY = s.I16(1288);
      }
      // Before 4.4/29 the line style stays as the constructor set it.
      r.Linienart = v.Mindestens(29, 4.4) ? s.U8(1291) : r.Linienart;
      // A row vector holds 1 to 250 items: surplus stored items are dropped, and without any
      // the constructor's first one stays.
      if (!es.Posten.empty()) r.Items.clear();
      for (const TSatz& p : es.Posten) {
        // Stored items beyond GroessteVektorzahl are dropped.
        if (r.Items.size() == GroessteVektorzahl) break;
        r.Items.push_back(
            {p.U8(0), p.U8(1), PunktEntpacken(p.I32(47)), PunktEntpacken(p.I32(197))});
      }
      // With no stored items the list ends up with exactly one entry.
      if (es.Posten.empty()) r.Items.resize(1);
      r.Anzahl = r.AnzahlAlt = r.StartAnzahl = static_cast<std::uint8_t>(r.Items.size());
      // A name without an embedded picture is dropped, so the picture file is written and loaded
      // only when both are present.
      if (!es.Bild) r.Spitzenbilddatei.clear();
      if (es.Bild && !r.Spitzenbilddatei.empty()) {
        platform::files::writeFileAtomic(r.Spitzenbilddateiname(), *es.Bild, nullptr,
                                         platform::files::Durability::Scratch);
        r.SpitzenbildLaden();
        r.SpitzenbildSpiegeln(false, false);
      }
      // The flags for the mirroring now in effect are set to the stored mirroring after the
      // picture has been loaded.
      r.GespiegeltH = r.SpiegelnH;
      r.GespiegeltV = r.SpiegelnV;
      break;
    }
    case tcZeiger: {
      auto& z = static_cast<TZeigerinstrument&>(e);
      InstrumentvariableLesen(s, z);
      z.MitteX = s.I16(537);
      z.BasisY = s.I16(539);
      for (std::size_t i = 0; i < 121; ++i) {
        z.SinTabelle[i] = s.I16(541 + 2 * i);
        z.CosTabelle[i] = s.I16(783 + 2 * i);
      }
      break;
    }
    case tcBalken: {
      auto& b = static_cast<TBalkendarstellung&>(e);
      InstrumentvariableLesen(s, b);
      b.Ausrichtung = s.I16(537);
      b.Ueberlauf = s.U8(539);
      b.Farbwechsel = s.U8(540);
      b.Balkenfarbe = static_cast<TFarbe>(s.I32(541));
      b.Balkenfarbname = s.Kurz(545, 15);
      b.Achsenfarbe = static_cast<TFarbe>(s.I32(561));
      b.Achsenfarbname = s.Kurz(565, 15);
      b.Achse.BytesLesen(s.Roh(581, Balkenachsengroesse));
      b.Position1 = s.I16(1666);
      b.Position2 = s.I16(1668);
      // Before 4.7/6 the labels are on.
      b.Beschriftung = v.Mindestens(6, 4.7) ? s.U8(1926) : 1;
      break;
    }
    case tcBenutzerBitmap: {
      auto& b = static_cast<TBenutzerBitmap&>(e);
      b.Dateiname = s.Kurz(489, 255);
      b.SpiegelnH = s.U8(745);
      b.SpiegelnV = s.U8(746);
      // The picture is extracted only when the file carries one; loading and the mirror reset
      // happen either way.
      if (es.Bild)
        platform::files::writeFileAtomic(b.Bilddatei(), *es.Bild, nullptr,
                                         platform::files::Durability::Scratch);
      b.BildLaden();
      b.BildSpiegeln(0, 0);
      b.GespiegeltH = b.SpiegelnH;
      b.GespiegeltV = b.SpiegelnV;
      break;
    }
    case tcDreieck:
      static_cast<TDreieck&>(e).RechterWinkelLinks = s.U8(489);
      break;
    case tcSkala: {
      auto& k = static_cast<TSkala&>(e);
      k.Bezugsname = s.Kurz(748, 255);
      k.Bezugspunkt = s.U8(1004);
      k.KoordinateX = s.U8(1005);
      k.Unterteilung = s.R48(1006);
      // Older files get 1 for EinheitObenLinks and 0 for the two bytes added in 4.8/8.
      k.EinheitObenLinks = v.Mindestens(4, 4.8) ? s.U8(1012) : 1;
      k.NullEnthalten = v.Mindestens(8, 4.8) ? s.U8(1013) : 0;
      k.UnterteilungMehr = v.Mindestens(8, 4.8) ? s.U8(1014) : 0;
      break;
    }
    case tcVideo: {
      auto& t = static_cast<TVideo&>(e);
      t.Dateiname = s.Kurz(489, 255);
      // The frame position and start frame are not read here. ElementAusSatz reads them after
      // VideoSuchen has opened the video.
      t.Breite = s.I32(745);
      t.Hoehe = s.I32(749);
      t.Originalgroesse = s.U8(753);
      break;
    }
    case tcGrossanzeige: {
      auto& g = static_cast<TGrossanzeige&>(e);
      g.Variable = s.Kurz(489, 20);
      g.VariablenIndex = s.I16(510);
      // The dialog's text follows the name; the stored font reference means nothing here.
      g.Einstellungen.VariablenText = g.Variable;
      g.Einstellungen.Feldgroesse = s.I16(537);
      g.Einstellungen.Nachkommastellen = s.I16(539);
      g.Einstellungen.Einheit = s.Text(541, 11);
      g.Einstellungen.Kommentar = s.Text(552, 51);
      g.Einstellungen.Zuweisung = s.U8(603);
      g.Zahlposition = TPunkt{s.I16(604), s.I16(606)};
      g.Seitenverhaeltnis = s.R48(610).toDouble();
      break;
    }
    case tcSchieber:
      SchieberLesen(s, v, static_cast<TSchieber&>(e));
      break;
    case tcGraphenfenster: {
      auto& g = static_cast<TGraphenfenster&>(e);
      for (int k = 1; k <= Kurvenanzahl; ++k) g.Verwenden[k] = s.U8(488 + k);
      for (std::size_t i = 0; i < 7; ++i) g.Optionsbytes[i] = s.U8(509 + i);
      // The autoscale requests are not taken from a file.
      g.AutoskalierenX = g.AutoskalierenY = 0;
      g.Optionsbytes[7] = s.U8(518);
      g.Optionsbytes[8] = s.U8(519);
      g.Dw2Zeilen = s.I16(520);
      g.Reservewort = s.I16(522);
      g.NurMarken = s.U8(524);
      g.NeuerAbschnitt = s.U8(525);
      g.Reservebyte = s.U8(526);
      g.Plotzustand = s.Roh(527, 78);
      for (std::size_t i = 0; i < 5; ++i) g.Endbytes[i] = s.U8(605 + i);
      // Each stored assignment fills the next one in use.
      std::size_t naechster = 0;
      // The loop stops when the records run out, so curves in use beyond that keep their
      // constructed assignments.
      for (int k = 1; k <= Kurvenanzahl && naechster < es.Posten.size(); ++k) {
        if (!g.Verwenden[k]) continue;
        const TSatz& z = es.Posten[naechster++];
        g.Zuweisungen[k] = ZuweisungLesen(z);
        g.GemeinsameAchse[k] = z.I16(Zuweisungsgroesse);
      }
      break;
    }
    default:
      break;
  }
}

TPunktverbindung* DritteVerbindung(TAnimationselement& e) {
  // The connection in the third slot: P3 for row vectors, P2 for every other kind.
  return e.Typ == etReihenvektor ? static_cast<TReihenvektor&>(e).VerbindungP3 : e.VerbindungP2;
}

void KonstantNullpunkt(TPunktverbindung& v, TPunkt p) {
  // Only absolute connections with neither an automatic zero point nor a reference are changed;
  // each constant axis then takes the point's coordinate as its zero point.
  if (v.Art != vaAbsolut || v.AutoNullpunkt != 0 || v.BezugIndex != -1) return;
  if (v.XVariable == Konstant) v.NullpunktX = Auf16Bit(p.x);
  if (v.YVariable == Konstant) v.NullpunktY = Auf16Bit(p.y);
}

// The rules after a kind's reader, in their order.
void NachLesen(TAnimationselement& e, const TSatzversion& v, std::uint8_t code) {
  // The steps work on the connections in sequence, and later steps see earlier changes. For a
  // vector, step 3 turns fixed scaling into range scaling, and step 4 then applies the reverse
  // factor rule to that same P2, which is the third connection.
  const bool vektor = code == tcVektor;
  const bool rv = code == tcReihenvektor;
  TPunktverbindung& p1 = *e.VerbindungP1;
  TPunktverbindung& p2 = *e.VerbindungP2;
  TPunktverbindung& dritte = *DritteVerbindung(e);
  // alle holds P1 and P2, and also P3 for row vectors; steps 1 and 9 go over all of them.
  std::vector<TPunktverbindung*> alle{&p1, &p2};
  if (rv) alle.push_back(&dritte);
  const bool vor41 = !v.Mindestens(0, 4.1);
  // 1.
  if (vor41) {
    // Files before 4.1: absolute connections lose their reference, except a vector's P2 with fixed
    // x scaling, and the element is given a new name.
    for (TPunktverbindung* c : alle)
      if (c->Art == vaAbsolut && !(vektor && c == &p2 && c->XSkalierung == saFest))
        c->BezugIndex = -1;
    e.Name = ElementnameVergeben(e);
  }
  // 2.
  if (code == tcSchieber && !v.Mindestens(14, 4.4)) e.Name = ElementnameVergeben(e);
  // 3.
  if (vektor && p2.Art == vaAbsolut) {
    // Step 3: fixed scaling on the vector's absolute P2 becomes range scaling.
    if (p2.XSkalierung == saFest) p2.XSkalierung = saBereichsgrenzen;
    if (p2.YSkalierung == saFest) p2.YSkalierung = saBereichsgrenzen;
  }
  // 4.
  FaktorregelRueckwaerts(p1);
  // For kinds other than the row vector the third connection is P2. A row vector's P2 is left
  // alone here, since it was written without the rule.
  FaktorregelRueckwaerts(dritte);
  // 5.
  if (vektor) {
    // Step 5 reverses VektorkopieUmrechnen's replacement of Konstant by KonstantEins.
    if (p2.XVariable == KonstantEins) p2.XVariable = std::string(Konstant);
    if (p2.YVariable == KonstantEins) p2.YVariable = std::string(Konstant);
  }
  // 6.
  if (vor41 && vektor) {
    for (const bool x : {true, false}) {
      if ((x ? p2.XVariable : p2.YVariable) != Konstant) continue;
      // Step 6: a constant axis with a non-zero span has its scale divided by the span and
      // multiplied by 480 for x or 372 for y. A y scale of 5 with span 10 gives 186, and the
      // factor is set to the same value.
      const double spanne = Spanne(x ? p2.XSkalierungsvariable : p2.YSkalierungsvariable);
      if (spanne == 0) continue;
      Real48& skala = x ? p2.XSkala : p2.YSkala;
      skala = Real48::fromDouble(skala.toDouble() / spanne * (x ? 480 : 372));
      (x ? p2.XFaktor : p2.YFaktor) = skala;
    }
  }
  // 7.
  if (vor41) {
    // Step 7 covers P1 and the third connection; a vector's P2 is left out. Constant axes without
    // an automatic zero point get a factor of 0.
    for (TPunktverbindung* c : {&p1, vektor ? nullptr : &dritte}) {
      if (!c || c->Art != vaAbsolut || c->AutoNullpunkt != 0) continue;
      if (c->XVariable == Konstant) c->XFaktor = Real48::fromDouble(0.0);
      if (c->YVariable == Konstant) c->YFaktor = Real48::fromDouble(0.0);
    }
  }
  // 8.
  if (!v.Mindestens(35, 4.4)) {
    // Step 8, before 4.4/35: the zero points of constant axes are taken from the element's points.
    KonstantNullpunkt(p1, e.P1);
    TPunkt p;
    e.PunktHolen(p, rv ? 2 : 1);
    KonstantNullpunkt(dritte, p);
  }
  // 9.
  if (!v.Mindestens(15, 4.7))
    for (TPunktverbindung* c : alle) c->Polar = 0;
}

// The vector of files before 4.4/17 keeps its P2 in the converted copy at 243.
void AlteVektorverbindung(TAnimationselement& e, int index) {
  TPunktverbindung& c = *e.VerbindungP2;
  // Only absolute connections with at least one fixed-scaled axis are converted.
  if (c.Art != vaAbsolut) return;
  if (c.XSkalierung != saFest && c.YSkalierung != saFest) return;
  const std::uint8_t gespeichertAuto = c.AutoNullpunkt;
  c.AutoNullpunkt = 0;
  // The connection is tied to the element's own list position, with an offset of P2 - P1: P1 (10,
  // 20) and P2 (40, 60) give (30, 40).
  c.BezugIndex = static_cast<std::int16_t>(index);
  c.BezugPunkt = 0;
  c.VersatzX = Auf16Bit(std::int64_t{e.P2.x} - e.P1.x);
  c.VersatzY = Auf16Bit(std::int64_t{e.P2.y} - e.P1.y);
  // Kept as old files were read: the x test asks for an automatic zero point, the y test for
  // none.
  if (c.XSkalierung == saFest && (c.XVariable != Konstant || gespeichertAuto != 0)) {
    c.XSkalierungsvariable = c.XVariable;
    const double spanne = Spanne(c.XSkalierungsvariable);
    // Scale times span over 480: a scale of 96 with span 10 gives 2. The y axis uses 372 in the
    // same way.
    c.XSkala = Real48::fromDouble(c.XSkala.toDouble() * spanne / 480);
    c.XFaktor = c.XSkala;
  }
  if (c.YSkalierung == saFest && (c.YVariable != Konstant || gespeichertAuto == 0)) {
    c.YSkalierungsvariable = c.YVariable;
    const double spanne = Spanne(c.YSkalierungsvariable);
    c.YSkala = Real48::fromDouble(c.YSkala.toDouble() * spanne / 372);
    c.YFaktor = c.YSkala;
  }
}

}  // namespace

std::unique_ptr<TAnimationselement> ElementAusSatz(const TElementsatz& es, const TSatzversion& v,
                                                   TElementfenster* fenster, int index,
                                                   const std::string& dateiordner) {
  const TSatz& s = es.Satz;
  const std::uint8_t code = es.Code();
  // Codes at or above Typcodeanzahl are read as a black and red rectangle with width 1 and style
  // 2; their stored colours are not used.
  const bool bekannt = code < Typcodeanzahl;
  const TPunkt p1{s.I16(o::P1X), s.I16(o::P1Y)};
  const TPunkt p2{s.I16(o::P2X), s.I16(o::P2Y)};
  const auto lf = static_cast<TFarbe>(s.I32(o::Linienfarbe));
  const auto ff = static_cast<TFarbe>(s.I32(o::Fuellfarbe));
  // The element is made from the 16-bit points first; from 4.9/21 on, the extension's 32-bit
  // points replace them further down.
  std::unique_ptr<TAnimationselement> e =
      bekannt ? ElementartErzeugen(ElementtypVonCode(code), p1, p2, lf, ff, false, fenster)
              : std::make_unique<TRechteckelement>(p1, p2, FarbeSchwarz, FarbeRot, false, fenster);
  // The start copies are set along with the current values, so the element starts where the file
  // put it.
  e->P1 = e->P1Start = p1;
  e->P2 = e->P2Start = p2;
  VerbindungLesen(s, o::VerbindungP1, *e->VerbindungP1);
  VerbindungLesen(s, o::VerbindungP2, *e->VerbindungP2);
  e->Stempel = s.U8(o::Stempel);
  e->ReihenvektorPolar = s.U8(o::Behalten);
  if (bekannt) {
    e->Linienfarbe = e->StartLinienfarbe = lf;
    e->Fuellfarbe = e->StartFuellfarbe = ff;
  }
  e->KettenLiniendicke = s.I16(o::Kettenlinie);
  e->Zeigerlaenge = s.I16(o::Zweitwert);
  const TLage l = Lage(code);
  if (!bekannt) {
    e->Linienbreite = 1;
    e->Linienart = 2;
  } else if (!v.Mindestens(0, 2.51) && (code == tcLinie || code == tcRechteck || code == tcFeder ||
                                        code == tcKreis || code == tcBreitpfeil || code == tcUhr ||
                                        code == tcSkala || code == tcBreitpfeilNeu)) {
    e->Linienbreite = 1;
    e->Linienart = 0;
  } else {
    if (l.breite) e->Linienbreite = s.U8(l.breite);
    if (l.art) e->Linienart = s.U8(l.art);
  }
  e->Name = s.Kurz(l.name, 255);
  // The tail is read after the common bytes, so a tail can override them, as the row vector does
  // with its line width.
  if (bekannt) SchwanzLesen(s, es, v, *e);
  if (code == tcVektor) {
    const bool stil0 = static_cast<TVektor&>(*e).Pfeilart == 0;
    // Vectors before 2.51, and vectors with arrow style 0 before 4.1, get width 2 and style 0,
    // overriding what was read above.
    if (!v.Mindestens(0, 2.51) || (!v.Mindestens(0, 4.1) && stil0)) {
      e->Linienbreite = 2;
      e->Linienart = 0;
    }
    if (!v.Mindestens(17, 4.4)) AlteVektorverbindung(*e, index);
  }
  // The background byte.
  if (code == tcVideo) {
    e->ImBildhintergrund = 0;
  } else if (l.hintergrund && v.Mindestens(21, 4.4)) {
    e->ImBildhintergrund = s.U8(l.hintergrund);
  } else if (l.hintergrund) {
    switch (code) {
      case tcText:
      case tcBitmap:
      case tcBenutzerBitmap:
        e->ImBildhintergrund = Fixiert(*e, false) ? 1 : 0;
        break;
      case tcVektor:
      case tcBreitpfeil:
      case tcBreitpfeilNeu:
      case tcReihenvektor:
        e->ImBildhintergrund = 0;
        break;
      default:
        e->ImBildhintergrund = Fixiert(*e, true) ? 1 : 0;
    }
  }
  // The extension.
  e->Gruppe = 0;
  e->VerbindungP1->PolarNullwinkel = 0;
  DritteVerbindung(*e)->PolarNullwinkel = 0;
  if (es.Zusatz && v.Mindestens(1, 4.7)) {
    const TSatz& z = *es.Zusatz;
    e->Gruppe = z.I32(0);
    // The polar angles come from 4.8/8 on; from 4.9/21 on the 32-bit points replace the 16-bit
    // ones.
    if (v.Mindestens(8, 4.8)) {
      e->VerbindungP1->PolarNullwinkel = z.I16(4);
      DritteVerbindung(*e)->PolarNullwinkel = z.I16(6);
    }
    if (v.Mindestens(21, 4.9)) {
      e->P1 = e->P1Start = TPunkt{z.I32(8), z.I32(12)};
      e->P2 = e->P2Start = TPunkt{z.I32(16), z.I32(20)};
    }
  }
  if (code == tcSchieber) {
    // The control's margins follow from the element's rectangle and the control's.
    auto& t = static_cast<TSchieber&>(*e);
    // This runs after the extension, so it uses the final points. P1.x 100, control left 110,
    // width 200 and P2.x 330 give margins of 10 and 20.
    t.RandLinks = t.LeisteLinks - t.P1.x;
    t.RandRechts = t.P2.x - t.LeisteLinks - t.LeisteBreite;
  }
  if (code == tcVideo) {
    auto& t = static_cast<TVideo&>(*e);
    // The video is found and opened first, so its frame count is known before the stored position
    // is applied; a video with no frames keeps its position.
    VideoSuchen(t, dateiordner);
    if (v.Mindestens(1, 4.91)) {
      if (t.Bildanzahl() > 0) t.PositionSetzen(s.I32(1011));
      t.Startframe = s.I32(1015);
    }
  }
  // The conversion rules run last, after every field has been read and every version default
  // applied.
  NachLesen(*e, v, code);
  return e;
}

// ---- Windows ----

namespace {

bool IndexGueltig(std::int32_t i, int n) { return i >= 0 && i < n; }

void ReferenzenPruefen(TAnimationselement& e, int n, int gruppen) {
  // Connections 1 to 3 are checked; kinds that return null for one of them are skipped.
  for (std::uint8_t code = 1; code <= 3; ++code) {
    TPunktverbindung* c = e.Verbindung(code);
    if (!c) continue;
    // References outside the final element count become -1; a group outside the group list becomes
    // 0.
    if (c->BezugIndex != -1 && !IndexGueltig(c->BezugIndex, n)) c->BezugIndex = -1;
    if (!IndexGueltig(c->XFensterIndex, n)) c->XFensterIndex = -1;
    if (!IndexGueltig(c->YFensterIndex, n)) c->YFensterIndex = -1;
  }
  if (!IndexGueltig(e.Gruppe, gruppen)) e.Gruppe = 0;
}

std::int32_t ErsteSichtbareGruppe(const std::vector<TGruppensatz>& g, std::int32_t aktuell) {
  // The current group is kept when it is valid and visible, otherwise the first visible one is
  // taken. With none visible, the current group is returned unchanged.
  if (IndexGueltig(aktuell, static_cast<int>(g.size())) && g[aktuell].Sichtbar) return aktuell;
  for (std::size_t i = 0; i < g.size(); ++i)
    if (g[i].Sichtbar) return static_cast<std::int32_t>(i);
  return aktuell;
}

// "Ausgaben " followed by an integer.
bool StandardTitel(const std::string& t) {
  static const std::string kopf = "Ausgaben ";
  // "Ausgaben 3" and "Ausgaben -2" pass; "Ausgaben ", "Ausgaben +" and "Ausgaben x" do not.
  if (t.size() <= kopf.size() || t.compare(0, kopf.size(), kopf) != 0) return false;
  std::size_t i = kopf.size();
  if (t[i] == '+' || t[i] == '-') ++i;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

}  // namespace

TGelesenesFenster FensterAufbauen(const TFensterdaten& d, const TSatzversion& v,
                                  TElementfenster& fenster, int offeneFenster,
                                  const std::string& dateiordner) {
  TGelesenesFenster w;
  w.Kopf = d.Kopf;
  TFensterkopf& k = w.Kopf;
  // A standard title is renumbered by the count of open windows: with 2 open it becomes "Ausgaben
  // 3". Other titles are kept.
  if (StandardTitel(k.Titel)) k.Titel = "Ausgaben " + std::to_string(offeneFenster + 1);
  if (!v.Mindestens(0, 4.1)) {
    // Before 4.1 the header's graph and master references are cleared.
    k.BezugsGraphX = k.BezugsGraphY = k.Masterelement = -1;
    k.Masterpunkt = 0;
  }
  // The defaults, one visible standard layer and one standard group, stay for files before 4.7 and
  // for files with no stored layers or groups.
  TEbenensatz standard;
  standard.Name = "Standardebene";
  standard.Sichtbar[0] = 1;
  w.Ebenen = {standard};
  w.Gruppen = {{"Standardgruppe", 1}};
  k.AktuelleEbene = 0;
  std::int32_t gruppe = 0;
  if (v.Mindestens(0, 4.7)) {
    if (!d.Ebenen.empty()) {
      const auto n = static_cast<std::int32_t>(d.Ebenen.size());
      // From 4.9/1 layers are stored in order. Older files store them reversed, so the list is
      // turned around and the index mirrored: with 3 layers, current 0 becomes 2.
      if (v.Mindestens(1, 4.9)) {
        w.Ebenen = d.Ebenen;
        k.AktuelleEbene = d.Kopf.AktuelleEbene;
      } else {
        w.Ebenen.assign(d.Ebenen.rbegin(), d.Ebenen.rend());
        k.AktuelleEbene = n - 1 - d.Kopf.AktuelleEbene;
      }
      if (!IndexGueltig(k.AktuelleEbene, n)) k.AktuelleEbene = 0;
    }
    if (!d.Gruppen.empty()) {
      w.Gruppen = d.Gruppen;
      gruppe = d.Kopf.AktuelleGruppe;
      if (!IndexGueltig(gruppe, static_cast<int>(w.Gruppen.size()))) gruppe = 0;
      gruppe = ErsteSichtbareGruppe(w.Gruppen, gruppe);
    }
  }
  k.AktuelleGruppe = gruppe;

  // Every element looks up its variables' ranges: the range files are read once for all.
  const TBereichsdateienFesthalten bereichsdateien;
  TObjektliste& liste = fenster.Elemente();
  for (const TElementsatz& es : d.Elemente)
    liste.Hinzufuegen(ElementAusSatz(es, v, &fenster, liste.Anzahl(), dateiordner).release());
  const int n = liste.Anzahl();
  const auto gruppen = static_cast<int>(w.Gruppen.size());
  // References are checked only once every element exists, against the final count.
  for (int i = 0; i < n; ++i)
    ReferenzenPruefen(*liste.ElementAls<TAnimationselement>(i), n, gruppen);
  for (std::int32_t* r : {&k.BezugsGraphX, &k.BezugsGraphY, &k.Masterelement})
    if (!IndexGueltig(*r, n)) *r = -1;
  // Zero points, constants and scaling are computed per element, in this order.
  for (int i = 0; i < n; ++i) {
    auto* e = liste.ElementAls<TAnimationselement>(i);
    e->RelNullpunkteNachfuehren();
    e->KonstanteUebernehmen();
    e->SkalierungBerechnen();
  }
  // Scale references are updated in a separate pass, after every element has its scaling.
  for (int i = 0; i < n; ++i)
    if (auto* skala = dynamic_cast<TSkalenbezug*>(liste.ElementAls<TAnimationselement>(i)))
      skala->BezugAktualisieren();
  return w;
}

void ElementeAnfuegen(TFensterdaten& d, const TObjektliste& elemente) {
  // Before writing, the current group is moved to a visible one where there is one.
  d.Kopf.AktuelleGruppe = ErsteSichtbareGruppe(d.Gruppen, d.Kopf.AktuelleGruppe);
  for (int i = 0; i < elemente.Anzahl(); ++i) {
    const auto* e = elemente.ElementAls<TAnimationselement>(i);
    // Types below etLinie, type 28 and types whose code is 255 get no record.
    if (e->Typ < etLinie || e->Typ == 28 || TypcodeVonElementtyp(e->Typ) == 255) continue;
    d.Elemente.push_back(ElementsatzBilden(*e));
  }
}

}  // namespace qubra
