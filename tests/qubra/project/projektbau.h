// Project files built from their layout, as a version of the program wrote them: the settings
// block given, the sections, window records and pictures, then the counted items that the
// version knew, with the stores the settings name filled. For tests of old versions and for
// the fuzz corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/real48.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/qubsave.h"
#include "qubra/project/projektsatz.h"

namespace qubtest {

struct Projektbau {
  double version = 4.93;
  std::uint16_t build = 8;  // also written into the settings block
  qubra::TSatz einstellungen{qubra::Einstellungsblockgroesse};
  std::vector<qubra::TFensterdaten> fenster;  // the window count is taken from here
  std::vector<std::string> bilder;
  std::string kernExe = std::string(
                            "\x7F"
                            "ELF\x02\x01\x01",
                            7) +
                        std::string(40, 'k');
  std::string bemerkungen = "Bemerkung";
  std::string vorschau;
  int zusatz = 0;  // further counted blocks of a newer version

  std::string bauen() const {
    using namespace qubra;
    namespace e = einstellung;
    const TSatzversion v{platform::Real48::rounded(version), build};
    TSatz s = einstellungen;
    s.U16(e::Build, build);
    s.U8(e::Fensteranzahl, static_cast<std::uint8_t>(fenster.size()));
    ContainerSchreiber w(typname::Projekt, 0);
    w.Kopf().Version = platform::Real48::fromDouble(version);
    w.BlockSchreiben(s.Bytes());
    for (int i = 0; i < 7; ++i) w.BlockSchreiben("");  // the sections, all files empty
    for (const TFensterdaten& f : fenster) FensterdatenSchreiben(w, f);
    for (const std::string& b : bilder) w.BlockSchreiben(b);
    int bloecke = 0;
    auto block = [&](const std::string& b) {
      w.BlockSchreiben(b);
      ++bloecke;
    };
    auto ablage = [&](std::int32_t n, std::size_t groesse) {
      if (n > 0) block(std::string(static_cast<std::size_t>(n) * groesse, '\x81'));
    };
    auto ablagen = [&](std::size_t o, int anzahl, std::size_t groesse) {
      for (int i = 0; i < anzahl; ++i) ablage(s.I32(o + 4 * static_cast<std::size_t>(i)), groesse);
    };
    if (v.Mindestens(0, 4.2) && s.U8(e::Sofortstartmodus) != 255) block(kernExe);
    if (v.Mindestens(0, 4.3))
      for (int p = 1; p <= 4; ++p) ablage(s.I32(e::ComAnzahl(p, 1)), ComWertgroesse);
    if (v.Mindestens(0, 4.4) && s.U8(e::MitWirkungsgefuege) != 0) block("WKN");
    if (v.Mindestens(20, 4.4))
      for (int p = 1; p <= 4; ++p)
        for (int a = 2; a <= 8; ++a) ablage(s.I32(e::ComAnzahl(p, a)), ComWertgroesse);
    if (v.Mindestens(8, 4.5))
      for (std::int32_t c = 0; c < s.I32(e::Importspalten); ++c) {
        TSatz k(Importkopfgroesse);
        k.I32(0, 1);
        block(k.Bytes());
        ablage(1, ImportWertgroesse);
      }
    if (v.Mindestens(7, 4.9)) block("program kern;");
    if (v.Mindestens(11, 4.9)) {
      // The remarks' offset goes into the settings block, as the writer does it.
      s.I32(e::Bemerkungsposition, static_cast<std::int32_t>(w.Position()));
      w.Ueberschreiben(TDateikopf::kGroesse + 2 + 4, s.Bytes());
      block(bemerkungen);
      block(vorschau);
    }
    if (v.Mindestens(3, 4.91)) ablagen(e::MausAnzahl, 32, MausWertgroesse);
    if (v.Mindestens(11, 4.92)) ablagen(e::CassyMessAnzahl, 128, CassyWertgroesse);
    for (int i = 0; i < zusatz; ++i) block("neu");
    w.Kopf().Blockanzahl = static_cast<std::uint16_t>(bloecke);
    return w.Inhalt();
  }
};

}  // namespace qubtest
