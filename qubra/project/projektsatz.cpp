/*
 * Reads everything after a project file's header into TProjektdaten and holds the settings block's
 * offset arithmetic. Projektleser follows the file's own order: the settings block, four sections,
 * the window records, then the counted blocks, each present only from the version that the
 * settings block yields. Counts from the settings block are validated before any store is read.
 * Every counted block lowers the reader's block counter, and the first failing step ends the whole
 * read.
 */
#include "qubra/project/projektsatz.h"

#include <algorithm>

#include "qubra/base/qubglob.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/qubsave.h"

namespace qubra {

namespace einstellung {
std::size_t ComAnzahl(int p, int a) {
  // The first-store counts of the four ports lie in a row: p 1 to 4 give offsets 14, 18, 22 and
  // 26.
  if (a == 1) return ComAnzahl1 + 4 * static_cast<std::size_t>(p - 1);
  // Stores 2 to 8 of all ports follow as 28 int32, seven per port. For example, p 1, a 2 gives 87,
  // and p 4, a 8 gives 87 + 4 x 27 = 195, whose four bytes end just before BefehlslisteOffen at
  // 199.
  return ComAnzahl2bis8 + 4 * static_cast<std::size_t>(7 * (p - 1) + (a - 2));
}
}  // namespace einstellung

TFensterlage LageLesen(const TSatz& s, std::size_t o) {
  return {s.I32(o), s.I32(o + 4), s.I32(o + 8), s.I32(o + 12), s.U8(o + 16)};
}

void LageSchreiben(TSatz& s, std::size_t o, const TFensterlage& l) {
  s.I32(o, l.left);
  s.I32(o + 4, l.top);
  s.I32(o + 8, l.width);
  s.I32(o + 12, l.height);
  s.U8(o + 16, l.flag);
}

std::vector<std::uint8_t> Bildnummern(const std::vector<TFensterdaten>& fenster) {
  std::vector<std::uint8_t> n;
  for (const TFensterdaten& f : fenster)
    if (f.Kopf.HintergrundbildZustand != 0) n.push_back(f.Kopf.Hintergrundbildnummer);
  std::sort(n.begin(), n.end());
  n.erase(std::unique(n.begin(), n.end()), n.end());
  return n;
}

namespace {

bool AnzahlGueltig(std::int32_t n) { return n >= 0 && n <= 65535; }

// Reads the whole file's items; false on damage (reported by the caller unless the window
// reader has done so).
class Projektleser {
 public:
  Projektleser(ContainerLeser& datei, TProjektdaten& aus) : r_(datei), d_(aus) {}

  // 1, or 201 (reported).
  int Lesen() {
    // The settings block must come first: its build number sets the version that gates each later
    // item, and its window count says how many records follow. Damage found by FensterdatenLesen
    // returns that reader's own code instead of being reported again.
    if (!Einstellungen()) return r_.BeschaedigtMelden();
    if (!KernprogrammAbschnittLesen(r_, d_.Kern) ||
        !BereichsgrenzenAbschnittLesen(r_, d_.Grenzen) ||
        !GraphendatenAbschnittLesen(r_, d_.GrafDat) || !MessdatenAbschnittLesen(r_, d_.Mestmp))
      return r_.BeschaedigtMelden();
    const int fenster = d_.Einstellungen.U8(einstellung::Fensteranzahl);
    d_.Fenster.resize(static_cast<std::size_t>(fenster));
    for (TFensterdaten& f : d_.Fenster)
      if (const int c = FensterdatenLesen(r_, d_.Version, f); c != ergebnisOk) return c;
    if (!Gezaehlt()) return r_.BeschaedigtMelden();
    return r_.Abschliessen();
  }

 private:
  bool Mindestens(std::uint16_t build, double version) const {
    return d_.Version.Mindestens(build, version);
  }

  bool Einstellungen() {
    const auto block = r_.BlockLesen();
    if (r_.Beschaedigt() || !block) return false;
    d_.Einstellungen = TSatz(*block, Einstellungsblockgroesse);
    const TSatz& s = d_.Einstellungen;
    r_.GespeicherteBuildnummerSetzen(s.U16(einstellung::Build));
    d_.Version = SatzversionVon(r_);
    if (Mindestens(0, 4.2)) {
      const std::uint8_t modus = s.U8(einstellung::Sofortstartmodus);
      // Only 0 to 2 and 255 are accepted; 3 to 254 count as damage.
      if (modus > 2 && modus != 255) return false;
    }
    if (Mindestens(8, 4.5)) {
      const std::int32_t spalten = s.I32(einstellung::Importspalten);
      if (spalten < 0 || spalten > GroessteImportspaltenanzahl) return false;
    }
    auto anzahlenGueltig = [&s](std::size_t o, int n) {
      for (int i = 0; i < n; ++i)
        if (!AnzahlGueltig(s.I32(o + 4 * static_cast<std::size_t>(i)))) return false;
      return true;
    };
    // Each group of counts is checked only for the versions that write it. The 128 CASSY counts
    // from 380 reach byte 891 and so also cover CassyZaehlAnzahl at 636, and the 32 mouse counts
    // from 251 end at byte 378.
    return (!Mindestens(0, 4.3) || anzahlenGueltig(einstellung::ComAnzahl1, 4)) &&
           (!Mindestens(20, 4.4) || anzahlenGueltig(einstellung::ComAnzahl2bis8, 28)) &&
           (!Mindestens(3, 4.91) || anzahlenGueltig(einstellung::MausAnzahl, 32)) &&
           (!Mindestens(11, 4.92) || anzahlenGueltig(einstellung::CassyMessAnzahl, 128));
  }

  // A counted embedded file.
  bool Datei(TEingebettet& aus) {
    if (!EingebettetLesen(r_, aus)) return false;
    --r_.Blockzaehler;
    return true;
  }

  // A counted store block of `n` values of `groesse` bytes (none when n is 0).
  bool Ablage(std::int32_t n, std::size_t groesse, std::string& aus) {
    // A zero count has no block in the file, so nothing is read and the counter is left unchanged.
    if (n == 0) return true;
    const auto b = r_.BlockLesen();
    const std::size_t bytes = static_cast<std::size_t>(n) * groesse;
    // A longer block is accepted and cut to n x groesse bytes; a shorter one is damage. For
    // example, 3 import values of 6 bytes need 18.
    if (r_.Beschaedigt() || !b || b->size() < bytes) return false;
    aus = std::string(b->substr(0, bytes));
    --r_.Blockzaehler;
    return true;
  }

  // Stores whose counts the settings block holds from `o` on, `gruppen` x 8 of them.
  template <class Gruppen>
  bool Ablagen(Gruppen& gruppen, std::size_t o, std::size_t groesse) {
    for (std::size_t g = 0; g < gruppen.size(); ++g)
      for (std::size_t a = 0; a < 8; ++a) {
        const std::int32_t n = d_.Einstellungen.I32(o + 4 * (8 * g + a));
        gruppen[g].Anzahl[a] = n;
        if (!Ablage(n, groesse, gruppen[g].Werte[a])) return false;
      }
    return true;
  }

  bool ComAblage(int p, int a) {
    const std::int32_t n = d_.Einstellungen.I32(einstellung::ComAnzahl(p, a));
    d_.Com[p - 1].Anzahl[a - 1] = n;
    return Ablage(n, ComWertgroesse, d_.Com[p - 1].Werte[a - 1]);
  }

  bool Importspalte(TAblagengruppe& spalte) {
    const auto kopf = r_.BlockLesen();
    // The column header is itself a counted block of at least 32 bytes, read as eight int32
    // counts, one per store.
    if (r_.Beschaedigt() || !kopf || kopf->size() < Importkopfgroesse) return false;
    --r_.Blockzaehler;
    const TSatz k(*kopf, Importkopfgroesse);
    for (std::size_t a = 0; a < 8; ++a) {
      spalte.Anzahl[a] = k.I32(4 * a);
      if (!AnzahlGueltig(spalte.Anzahl[a]) ||
          !Ablage(spalte.Anzahl[a], ImportWertgroesse, spalte.Werte[a]))
        return false;
    }
    return true;
  }

  bool Gezaehlt() {
    for (const std::uint8_t nummer : Bildnummern(d_.Fenster)) {
      d_.Bilder.emplace_back(nummer, std::nullopt);
      // The pictures come first, one per number in Bildnummern order, so the window records must
      // already have been read.
      if (!BildLesen(r_, d_.Bilder.back().second)) return false;
    }
    const TSatz& s = d_.Einstellungen;
    if (Mindestens(0, 4.2) && s.U8(einstellung::Sofortstartmodus) != 255 && !Datei(d_.KernExe))
      return false;
    if (Mindestens(0, 4.3))
      for (int p = 1; p <= 4; ++p)
        if (!ComAblage(p, 1)) return false;
    if (Mindestens(0, 4.4) && s.U8(einstellung::MitWirkungsgefuege) != 0 &&
        !Datei(d_.Wirkungsgefuege))
      return false;
    if (Mindestens(20, 4.4))
      for (int p = 1; p <= 4; ++p)
        for (int a = 2; a <= 8; ++a)
          if (!ComAblage(p, a)) return false;
    if (Mindestens(8, 4.5)) {
      d_.Import.resize(static_cast<std::size_t>(s.I32(einstellung::Importspalten)));
      for (TAblagengruppe& spalte : d_.Import)
        if (!Importspalte(spalte)) return false;
    }
    if (Mindestens(7, 4.9) && !Datei(d_.KernPas)) return false;
    if (Mindestens(11, 4.9)) {
      TEingebettet vorschau;
      // The preview is read only to keep the block order and the count; the project data keeps
      // none of it.
      if (!Datei(d_.Bemerkungen) || !Datei(vorschau)) return false;
    }
    if (Mindestens(3, 4.91) && !Ablagen(d_.Maus, einstellung::MausAnzahl, MausWertgroesse))
      return false;
    if (Mindestens(11, 4.92) &&
        (!Ablagen(d_.CassyMess, einstellung::CassyMessAnzahl, CassyWertgroesse) ||
         !Ablagen(d_.CassyZaehl, einstellung::CassyZaehlAnzahl, CassyWertgroesse)))
      return false;
    return true;
  }

  ContainerLeser& r_;
  TProjektdaten& d_;
};

}  // namespace

int ProjektdatenLesen(ContainerLeser& datei, TProjektdaten& aus) {
  return Projektleser(datei, aus).Lesen();
}

}  // namespace qubra
